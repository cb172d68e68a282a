// Drawing and sizing helpers shared by widgets, image views and module windows: the screen-width
// sizing rule, zoom limits, shadowed overlay drawing for markers over photographs, checkerboards,
// colour wheels, grey display images, translation and elision of texts, mouse-button tests.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLine>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QPainter;

namespace GUI {

// Sizing.
int ScaleForScreen(int size, float factor);
float GetMaxZoomFactor();
float GetMinZoomFactor();
int SpacingSize(int size);
bool RectExceedsSize(const QRect& r, const QSize& s);
bool RectCoversSize(const QRect& r, const QSize& s);

// Tests.
bool IsPixmapValid(const QPixmap* pixmap);
bool IsLeftButton(Qt::MouseButton button);
bool IsRightButton(Qt::MouseButton button);
bool HasLeftButton(Qt::MouseButtons buttons);

// Text.
QString Translate(const QString& context, const QString& key);
QString TranslateParts(const QString& context, const QString& text, const QString& separator, const QString& joiner);
QString ElideMiddle(const QString& text, const QString& separator, int n);
QString ElideTextToWidth(const QString& text, const QString& separator, const QFont& font, int width);

// Drawing with the painter's current pen; the painter's state is kept. Shadowed figures are
// drawn first in dark grey offset by (1, 1), then in the current pen.
extern const QColor kShadowColor;
void DrawRectOutline(QPainter& painter, const QRect& rect, const QColor& color);
void DrawBevelRect(QPainter& painter, const QRect& rect, const QColor& topLeft, const QColor& bottomRight);
void DrawPolygon(QPainter& painter, const QPoint* points, unsigned count);
void DrawArc(QPainter& painter, const QPoint& centre, int radius, int start, int span);
void DrawCircle(QPainter& painter, const QPoint& centre, int radius);
void DrawCircleF(QPainter& painter, const QPointF& centre, float radius);
void DrawArcF(QPainter& painter, const QPointF& centre, float radius, float start, float span);
void DrawCrossF(QPainter& painter, const QPointF& centre, float size);
void DrawPlusF(QPainter& painter, const QPointF& centre, float size);
void DrawShadowedLine(QPainter& painter, const QLine& line, int penWidth);
void DrawShadowedArc(QPainter& painter, const QPoint& centre, int radius, int start, int span, int penWidth);
void DrawShadowedRectArc(QPainter& painter, const QRect& rect, int start, int span, int penWidth);
void DrawShadowedCross(QPainter& painter, const QPointF& centre, float size, int penWidth);
void DrawShadowedPlus(QPainter& painter, const QPointF& centre, float size, int penWidth);
void DrawShadowedCircle(QPainter& painter, const QPoint& centre, int radius, int penWidth);

// Images.
struct SSaturationRange {
    float fOuter;
    float fInner;
};
bool PaintCheckerboard(QImage& image, int n, const QColor& base, const QColor& square);
bool PaintColorWheel(QImage& image, float margin, float innerRadius, SSaturationRange saturation, float value,
                     bool clear, bool opaque);
bool ConvertImageToGrey(QImage& image);

// Sleeps on the calling thread, then processes pending events when asked.
void SleepProcessingEvents(unsigned ms, bool processEvents);

}  // namespace GUI
