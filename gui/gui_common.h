// Small pieces shared by the whole widget layer: log lines, screen classes, tool-tip text and
// the few numeric rules the widgets round, clamp and index with.
#pragma once

#include <QString>

class QAbstractSlider;
class QWheelEvent;

namespace GUI {

// One plain log line on standard output (flushed, so it lands in the start-up log in order).
void LogLine(const QString& text);

// Screen classes by the engine's screen width: wide from 2560 pixels, large from 3840.
bool IsWideScreen();
bool IsLargeScreen();
// Extra width of panels by screen class: 60 below 2560, 140 from 2560, 250 from 3840.
int ScreenExtraWidth();

// Rich tool-tip text: "<H4><p>" + text + "</p></H4><p></p>".
QString ToolTipText(const QString& text);

// The wheel over a focused slider whose page step is 0 (which would cap Qt's own wheel
// handling at nothing): one single step per wheel notch, in the wheel's direction.
void StepSliderByWheel(QAbstractSlider* slider, QWheelEvent* event);


}  // namespace GUI
