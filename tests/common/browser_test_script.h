// Scripts a choice in the modal variant browser: once its modal run has started, the mouse goes
// to the cell of the k-th shown entry and double-clicks it there, as a user would.
#pragma once

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTimer>

#include "modules/auxiliary/hdr_algorithm_browser.h"

// The centre of the k-th grid cell as the last frame placed it.
inline QPoint BrowserTestCellCentre(const HDRAlgorithmBrowser& b, int k) {
    const int columns = b.grid().width(), rows = b.grid().height();
    const float col = float(k % columns), row = float(k / columns);
    const float x = (((col + 0.5f) / float(columns) + b.xShown() - 1.0f) * b.zoomShown() + 0.5f) * float(b.viewSize().width());
    const float y = (((row + 0.5f) / float(rows) + b.yShown() - 1.0f) * b.zoomShown() + 0.5f) * float(b.viewSize().height());
    return QPoint(int(x), int(y));
}

inline void BrowserTestSendMouse(HDRAlgorithmBrowser& b, QEvent::Type type, QPoint at, Qt::MouseButton button,
                                 Qt::MouseButtons buttons) {
    QWidget* target = b.view()->viewport();
    QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

// Hovers the k-th cell, lets one frame find the entry under the mouse.
inline void BrowserTestHover(HDRAlgorithmBrowser& b, int k) {
    BrowserTestSendMouse(b, QEvent::MouseMove, BrowserTestCellCentre(b, k), Qt::NoButton, Qt::NoButton);
    b.calcView();
}

// After the modal run has started: hover cell k and double-click it.
inline void BrowserTestScriptDoubleClick(HDRAlgorithmBrowser* b, int k) {
    QTimer::singleShot(0, b, [b, k] {
        if (!b->isVisible()) return BrowserTestScriptDoubleClick(b, k);  // not open yet
        BrowserTestHover(*b, k);
        BrowserTestSendMouse(*b, QEvent::MouseButtonDblClick, BrowserTestCellCentre(*b, k), Qt::LeftButton,
                             Qt::LeftButton);
        if (b->isVisible()) b->cancel();  // missed: end the run (result -2) instead of hanging
    });
}
