// Screen and wheel-event queries of the user interface.
#pragma once

#include <QPoint>
#include <QRect>

class QWheelEvent;

namespace GUI {

QRect GetScreenGeometry();           // the primary screen; empty without a screen
QRect GetAvailableScreenGeometry();  // the primary screen without task bars
int GetWheelDelta(const QWheelEvent* event);
QPoint GetWheelPos(const QWheelEvent* event);

}  // namespace GUI
