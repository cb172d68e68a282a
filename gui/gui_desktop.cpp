/*
 * Answers queries about the primary screen and wheel events, giving an empty rectangle, zero or
 * the origin when there is no screen or event.
 */
#include "gui_desktop.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWheelEvent>

namespace GUI {

QRect GetScreenGeometry() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

QRect GetAvailableScreenGeometry() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

int GetWheelDelta(const QWheelEvent* event) {
    if (!event) return 0;
    const QPoint delta = event->angleDelta();
    // Vertical movement wins; horizontal movement counts only when the vertical part is zero.
    return delta.y() != 0 ? delta.y() : delta.x();
}

QPoint GetWheelPos(const QWheelEvent* event) { return event ? event->position().toPoint() : QPoint(); }

}  // namespace GUI
