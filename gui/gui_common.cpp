#include "gui_common.h"

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <utility>

#include <QAbstractSlider>
#include <QWheelEvent>

#include "mp_settings.h"

namespace GUI {

void LogLine(const QString& text) {
    const QByteArray line = text.toUtf8();
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

bool IsWideScreen() { return MP_UI_GetScreenWidth() >= 2560; }
bool IsLargeScreen() { return MP_UI_GetScreenWidth() >= 3840; }

int ScreenExtraWidth() {
    if (IsLargeScreen()) return 250;
    if (IsWideScreen()) return 140;
    return 60;
}

void StepSliderByWheel(QAbstractSlider* slider, QWheelEvent* event) {
    const QPoint angle = event->angleDelta();
    const int delta = angle.y() != 0 ? angle.y() : angle.x();
    int notches = delta / 120;
    if (notches == 0 && delta != 0) notches = delta > 0 ? 1 : -1;
    const auto action = notches > 0 ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub;
    for (int i = 0; i < std::abs(notches); ++i) slider->triggerAction(action);
    event->accept();
}

QString ToolTipText(const QString& text) { return "<H4><p>" + text + "</p></H4><p></p>"; }

namespace Detail {

int RoundToInt(float v) { return static_cast<int>(v >= 0.0f ? v + 0.5f : v - 0.5f); }

bool IsIndexInRange(int index, int count) { return index >= 0 && index <= count - 1; }

int InterpolateInt(int a, int b, float t) {
    const float v = static_cast<float>(a) + static_cast<float>(b - a) * t;
    return ClampIntoRange(RoundToInt(v), a, b);
}

float WrapAngle360(float a) {
    if (a < 0.0f) {
        a += std::ceil(-a / 360.0f) * 360.0f;
    } else if (a > 360.0f) {
        a += std::floor((360.0f - a) / 360.0f) * 360.0f;
    } else if (a == 360.0f) {
        a = 0.0f;
    }
    return a < 0.0f ? 0.0f : (a > 360.0f ? 360.0f : a);
}

int ClampIntoRange(int v, int lo, int hi) {
    if (lo > hi) std::swap(lo, hi);
    return v < lo ? lo : (v > hi ? hi : v);
}

}  // namespace Detail
}  // namespace GUI
