/*
 * Writes flushed UTF-8 log lines, sorts the screen into width classes, wraps tool-tip text and
 * turns wheel movement into slider steps.
 */
#include "gui_common.h"

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <utility>

#include <QAbstractSlider>
#include <QWheelEvent>

#include "core/mp_settings.h"

namespace GUI {

void LogLine(const QString& text) {
    const QByteArray line = text.toUtf8();
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

bool IsWideScreen() { return MP_UI_GetScreenWidth() >= 2560; }
bool IsLargeScreen() { return MP_UI_GetScreenWidth() >= 3840; }

// The large class is tested first, because a screen of 3840 pixels also counts as wide.
int ScreenExtraWidth() {
    if (IsLargeScreen()) return 250;
    if (IsWideScreen()) return 140;
    return 60;
}

void StepSliderByWheel(QAbstractSlider* slider, QWheelEvent* event) {
    const QPoint angle = event->angleDelta();
    const int delta = angle.y() != 0 ? angle.y() : angle.x();
    int notches = delta / 120;
    // A delta below one notch of 120 still gives one step: 30 makes one step, 240 makes two.
    if (notches == 0 && delta != 0) notches = delta > 0 ? 1 : -1;
    const auto action = notches > 0 ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub;
    for (int i = 0; i < std::abs(notches); ++i) slider->triggerAction(action);
    event->accept();
}

QString ToolTipText(const QString& text) { return "<H4><p>" + text + "</p></H4><p></p>"; }

}  // namespace GUI
