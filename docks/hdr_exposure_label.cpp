/*
 * Sizes a framed picture label by screen width and turns mouse events into signals. A press emits
 * clicked first and changes the highlight afterwards, so slots still see the old state.
 * setHighlighted changes the highlight from outside without a signal.
 */
#include "docks/hdr_exposure_label.h"

#include <QEnterEvent>
#include <QMouseEvent>

#include "core/mp_settings.h"
#include "gui_style.h"

int ExposureScreenAddition() {
    const int width = MP_UI_GetScreenWidth();
    if (width >= 3840) return 250;
    if (width >= 2560) return 140;
    return 60;
}

QSize HDRExposureLabel::DefaultSize() {
    // Integer arithmetic throughout: on a 1920-pixel screen half is 30 and 30 * 3 / 4 gives 22, so
    // the label is 134 x 82.
    const int half = ExposureScreenAddition() / 2;
    return QSize(half + 104, half * 3 / 4 + 60);
}

HDRExposureLabel::HDRExposureLabel(QWidget* parent, Qt::WindowFlags flags) : QLabel(parent, flags) {
    setFixedSize(DefaultSize());
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
}

void HDRExposureLabel::setHighlighted(bool on) {
    if (!m_bHighlightEnabled) return;
    updateStyle(on);
    m_bHighlighted = on;
}

// Draws the frame only; the callers keep m_bHighlighted in step. With the default m_iBorderWidth
// of 2 a highlighted frame is 4 pixels wide against 1, inside the same fixed label size.
void HDRExposureLabel::updateStyle(bool highlighted) {
    QString style;
    if (highlighted)
        style = QString("QLabel { border-radius: STYLE_BORDERRADIUS; border-style: solid; border-width: %1px; "
                        "border-color: #STYLE_SELECTCOLOR; background: #STYLE_BACKGROUND; }")
                    .arg(m_iBorderWidth + 2);
    else
        style = QString("QLabel { border-radius: STYLE_BORDERRADIUS-2; border-style: solid; border-width: %1px; "
                        "border-color: qlineargradient(x1: 0, y1: 0, x2: 1, y2: 1, stop: 0 #STYLE_BORDERCOLOR+2, "
                        "stop: 1 #STYLE_BORDERCOLOR+3); background: #STYLE_BACKGROUND; }")
                    .arg(1);
    // The program's style resolver (the default style until the main window installs its own).
    setStyleSheet(GUI::ResolveStyleTokens(style));
}

void HDRExposureLabel::mousePressEvent(QMouseEvent* event) {
    QLabel::mousePressEvent(event);
    if (m_bIgnoreClicks) return;
    // Read before the signal goes out, so the toggle starts from the state at the press. If a slot
    // calls setHighlighted on this label, the result is overwritten below.
    const bool old = m_bHighlighted;
    emit clicked();
    const bool now = (old && m_bKeepHighlight) ? true : !old;
    if (m_bHighlightEnabled) {
        updateStyle(now);
        m_bHighlighted = now;
    }
}

void HDRExposureLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    QWidget::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

void HDRExposureLabel::enterEvent(QEnterEvent* event) {
    emit entered();
    QWidget::enterEvent(event);
}

void HDRExposureLabel::leaveEvent(QEvent* event) {
    emit left();
    QWidget::leaveEvent(event);
}
