// Shared pieces of the widget tests: the application object, screen classes, slider geometry
// and a helper that answers the next modal dialog.
#pragma once

#include <QApplication>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>
#include <functional>

#include "core/mp_settings.h"

namespace TestSupport {

// Sets the engine's screen width for the lifetime of the object (fonts and sizes follow it).
class CScreenWidthScope {
public:
    explicit CScreenWidthScope(int width) : m_iOld(MP_UI_GetScreenWidth()) { MP_SetFixedSettings(4, width, 1080); }
    ~CScreenWidthScope() { MP_SetFixedSettings(4, m_iOld, 1080); }

private:
    int m_iOld;
};

// Rectangle of a slider's sub-control as its style lays it out.
inline QRect SliderSubControl(const QSlider* slider, QStyle::SubControl control) {
    struct SAccess : QSlider {
        using QSlider::initStyleOption;
    };
    QStyleOptionSlider option;
    (slider->*(&SAccess::initStyleOption))(&option);
    return slider->style()->subControlRect(QStyle::CC_Slider, &option, control, slider);
}

// Runs action on the next modal widget once it is shown (polling the event loop).
inline void OnNextModal(std::function<void(QWidget*)> action) {
    auto* timer = new QTimer();
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, action]() {
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible()) {
            timer->stop();
            timer->deleteLater();
            action(modal);
        }
    });
    timer->start();
}

// A wheel turn over the widget as the window system delivers it (propagates when ignored).
inline bool SendWheel(QWidget* widget, int angleDeltaY, QPoint position = QPoint()) {
    if (position.isNull()) position = widget->rect().center();
    QWheelEvent event(QPointF(position), QPointF(widget->mapToGlobal(position)), QPoint(), QPoint(0, angleDeltaY),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&event);
    return QApplication::instance()->notify(widget, &event) && event.isAccepted();
}

// Folder for test artefacts (LUMORA_TEST_OUTPUT, else the working folder).
QString ArtifactFolder();

// Captures the log lines written on standard output while it lives.
class CLogCapture {
public:
    CLogCapture();
    ~CLogCapture();
    QString Text();

private:
    bool m_bActive;
    QString m_sText;
};

}  // namespace TestSupport
