/*
 * Sizes, draws and converts for the widget layer with free functions that keep no state between
 * calls. Sizing and zoom limits follow the engine's screen width at each call. The drawing
 * functions work on the caller's painter and bracket their changes with save and restore, which
 * lets the shadowed figures call the plain ones twice, first with a shadow pen and then with the
 * figure pen. The image functions write into the caller's QImage and return false when they reject
 * their input, before changing a pixel.
 */
#include "gui_helpers.h"
#include "helper_math.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStringList>
#include <QThread>
#include <algorithm>
#include <cmath>

#include "gui_common.h"
#include "core/mp_settings.h"

namespace GUI {

using Helper::RoundToInt;

// The extern declaration in the header gives this constant external linkage; a namespace-scope
// const would otherwise be private to its source file.
const QColor kShadowColor(0x2E, 0x2E, 0x2E);

// Grows a size by a quarter from 3840 pixels of screen width and by a twelfth from 2560, times
// factor. With factor 1, a size of 120 becomes 150, 130 or, on smaller screens, stays 120; factor
// 0 leaves it unscaled on every screen.
int ScaleForScreen(int size, float factor) {
    float k = 0.0f;
    if (MP_UI_GetScreenWidth() >= 3840)
        k = 0.25f;
    else if (MP_UI_GetScreenWidth() >= 2560)
        k = 1.0f / 12.0f;
    return RoundToInt(static_cast<float>(size) + static_cast<float>(size) * k * factor);
}

float GetMaxZoomFactor() {
    if (MP_UI_GetScreenWidth() >= 3840) return 20.0f;
    if (MP_UI_GetScreenWidth() >= 2560) return 15.0f;
    return 10.0f;
}

float GetMinZoomFactor() { return 1.0f; }

int SpacingSize(int size) { return size; }

// Both dimensions must be strictly larger. A 100 x 80 rectangle does not exceed 100 x 60, as the
// widths are equal, but RectCoversSize accepts it. The edge comparisons reject empty rectangles in
// both functions.
bool RectExceedsSize(const QRect& r, const QSize& s) {
    return r.left() <= r.right() && r.top() <= r.bottom() && r.width() > s.width() && r.height() > s.height();
}

bool RectCoversSize(const QRect& r, const QSize& s) {
    return r.left() <= r.right() && r.top() <= r.bottom() && r.width() >= s.width() && r.height() >= s.height();
}

bool IsPixmapValid(const QPixmap* pixmap) { return pixmap && !pixmap->isNull(); }
bool IsLeftButton(Qt::MouseButton button) { return button == Qt::LeftButton; }
bool IsRightButton(Qt::MouseButton button) { return button == Qt::RightButton; }
bool HasLeftButton(Qt::MouseButtons buttons) { return buttons.testFlag(Qt::LeftButton); }

QString Translate(const QString& context, const QString& key) {
    if (context.isEmpty() || key.isEmpty()) return QString();
    // Qt reads translation contexts and keys as UTF-8, so German keys keep their umlauts.
    const QByteArray c = context.toUtf8(), k = key.toUtf8();
    // The byte arrays are named locals because translate() reads through their raw pointers.
    // Without a matching translation Qt returns the key itself.
    return QCoreApplication::translate(c.constData(), k.constData());
}

QString TranslateParts(const QString& context, const QString& text, const QString& separator, const QString& joiner) {
    if (context.isEmpty() || text.isEmpty() || separator.isEmpty()) return QString();
    // Empty parts are kept, so the joiner count matches the separator count: splitting "a||b" at
    // "|" gives three parts, and the middle one adds nothing but its joiner.
    const QStringList parts = text.split(separator, Qt::KeepEmptyParts, Qt::CaseSensitive);
    QString result;
    for (int i = 0; i < parts.size(); ++i) {
        if (i > 0 && !joiner.isEmpty()) result += joiner;
        result += Translate(context, parts[i]);
    }
    return result;
}

// Here n counts the characters kept from text, without the separator, so the result can be longer
// than n. "abcdefgh" with n = 5 and "..." gives "ab" + "..." + "fgh"; an odd n favours the end.
QString ElideMiddle(const QString& text, const QString& separator, int n) {
    if (text.length() <= n) return text;
    if (n < 2) return QString();
    return text.left(n / 2) + separator + text.right(n - n / 2);
}

QString ElideTextToWidth(const QString& text, const QString& separator, const QFont& font, int width) {
    const QFontMetrics metrics(font);
    // Two average character widths are held back as a margin: at width 100 and an average of 7,
    // the text may take 86 pixels.
    const int available = width - 2 * metrics.averageCharWidth();
    if (available < 1) return QString();
    // Starts at the full length, where ElideMiddle returns the text uncut, and drops one kept
    // character per round, so the first string that fits keeps the most text. Each round measures
    // a new string, so long texts in narrow places cost the most.
    for (int n = static_cast<int>(text.length()); n >= 0; --n) {
        const QString elided = ElideMiddle(text, separator, n);
        if (metrics.horizontalAdvance(elided) <= available) return elided;
    }
    return QString();
}

namespace {

// Qt's arcs count sixteenths of a degree.
int ArcAngle(float degrees) { return RoundToInt(degrees * 16.0f); }

// The painter's pen in the shadow colour, its width replaced when penWidth is above 0.
QPen ShadowPen(const QPainter& painter, int penWidth) {
    QPen pen = painter.pen();
    pen.setColor(kShadowColor);
    if (penWidth > 0) pen.setWidth(penWidth);
    return pen;
}

// The painter's pen in its own colour; a penWidth of 0 or less keeps its width too.
QPen FigurePen(const QPainter& painter, int penWidth) {
    QPen pen = painter.pen();
    if (penWidth > 0) pen.setWidth(penWidth);
    return pen;
}

QRect CircleSquare(const QPoint& centre, int radius) {
    // A QRect built from two corners includes both, so the square is 2 * radius + 1 wide: 11 for
    // radius 5. CircleRectF gives exactly 2 * radius.
    return QRect(QPoint(centre.x() - radius, centre.y() - radius), QPoint(centre.x() + radius, centre.y() + radius));
}

QRectF CircleRectF(const QPointF& centre, float radius) {
    return QRectF(centre.x() - radius, centre.y() - radius, 2.0 * radius, 2.0 * radius);
}

QPointF RoundedPoint(const QPointF& p) {
    return QPointF(RoundToInt(static_cast<float>(p.x())), RoundToInt(static_cast<float>(p.y())));
}

}  // namespace

void DrawRectOutline(QPainter& painter, const QRect& rect, const QColor& color) {
    if (!rect.isValid()) return;
    painter.save();
    painter.setPen(QPen(color));
    painter.setBrush(Qt::NoBrush);
    // With a one-pixel pen drawRect covers one pixel more than the rectangle's width and height;
    // the shrink keeps the outline inside rect.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.restore();
}

void DrawBevelRect(QPainter& painter, const QRect& rect, const QColor& topLeft, const QColor& bottomRight) {
    if (!rect.isValid()) return;
    painter.save();
    painter.setPen(QPen(bottomRight));
    painter.drawLine(rect.topRight(), rect.bottomRight());
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    // Drawn second, so the topLeft colour takes the two shared corners, top right and bottom left.
    painter.setPen(QPen(topLeft));
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.drawLine(rect.topLeft(), rect.bottomLeft());
    painter.restore();
}

void DrawPolygon(QPainter& painter, const QPoint* points, unsigned count) {
    if (!points || count == 0) return;
    painter.save();
    painter.drawPolygon(points, static_cast<int>(count), Qt::OddEvenFill);
    painter.restore();
}

// Takes start and span in whole degrees and scales them to Qt's sixteenths, so 90 becomes 1440.
// Angles begin at three o'clock, and positive spans run counter-clockwise.
void DrawArc(QPainter& painter, const QPoint& centre, int radius, int start, int span) {
    if (radius <= 0) return;
    painter.save();
    painter.drawArc(CircleSquare(centre, radius), start * 16, span * 16);
    painter.restore();
}

void DrawCircle(QPainter& painter, const QPoint& centre, int radius) {
    if (radius <= 0) return;
    painter.save();
    painter.drawEllipse(CircleSquare(centre, radius));
    painter.restore();
}

void DrawCircleF(QPainter& painter, const QPointF& centre, float radius) {
    if (radius <= 0.0f) return;
    painter.save();
    painter.drawEllipse(CircleRectF(centre, radius));
    painter.restore();
}

void DrawArcF(QPainter& painter, const QPointF& centre, float radius, float start, float span) {
    if (radius <= 0.0f) return;
    painter.save();
    painter.drawArc(CircleRectF(centre, radius), ArcAngle(start), ArcAngle(span));
    painter.restore();
}

void DrawCrossF(QPainter& painter, const QPointF& centre, float size) {
    // The centre is rounded to whole coordinates, while the arms reach half of size to each side
    // and may end on fractions. Size 10 at (20.4, 30.6) is centred on (20, 31) and spans x from 15
    // to 25.
    const QPointF c = RoundedPoint(centre);
    const qreal h = size / 2.0f;
    painter.save();
    painter.drawLine(QPointF(c.x() - h, c.y() - h), QPointF(c.x() + h, c.y() + h));
    painter.drawLine(QPointF(c.x() + h, c.y() - h), QPointF(c.x() - h, c.y() + h));
    painter.restore();
}

void DrawPlusF(QPainter& painter, const QPointF& centre, float size) {
    const QPointF c = RoundedPoint(centre);
    const qreal h = size / 2.0f;
    painter.save();
    painter.drawLine(QPointF(c.x() - h, c.y()), QPointF(c.x() + h, c.y()));
    painter.drawLine(QPointF(c.x(), c.y() - h), QPointF(c.x(), c.y() + h));
    painter.restore();
}

void DrawShadowedLine(QPainter& painter, const QLine& line, int penWidth) {
    painter.save();
    // Both pens derive from the painter's current pen, so the figure pen must be copied before the
    // shadow pen replaces it. The other shadowed figures keep the same order.
    const QPen figure = FigurePen(painter, penWidth);
    painter.setPen(ShadowPen(painter, penWidth));
    painter.drawLine(line.translated(1, 1));
    painter.setPen(figure);
    painter.drawLine(line);
    painter.restore();
}

void DrawShadowedArc(QPainter& painter, const QPoint& centre, int radius, int start, int span, int penWidth) {
    if (radius <= 0) return;
    painter.save();
    const QPen figure = FigurePen(painter, penWidth);
    painter.setPen(ShadowPen(painter, penWidth));
    // DrawArc saves and restores the painter itself, so the pens set here stay in force around the
    // calls.
    DrawArc(painter, centre + QPoint(1, 1), radius, start, span);
    painter.setPen(figure);
    DrawArc(painter, centre, radius, start, span);
    painter.restore();
}

void DrawShadowedRectArc(QPainter& painter, const QRect& rect, int start, int span, int penWidth) {
    painter.save();
    const QPen figure = FigurePen(painter, penWidth);
    painter.setPen(ShadowPen(painter, penWidth));
    painter.drawArc(rect.translated(1, 1), start * 16, span * 16);
    painter.setPen(figure);
    painter.drawArc(rect, start * 16, span * 16);
    painter.restore();
}

void DrawShadowedCross(QPainter& painter, const QPointF& centre, float size, int penWidth) {
    painter.save();
    const QPen figure = FigurePen(painter, penWidth);
    painter.setPen(ShadowPen(painter, penWidth));
    DrawCrossF(painter, centre + QPointF(1, 1), size);
    painter.setPen(figure);
    DrawCrossF(painter, centre, size);
    painter.restore();
}

void DrawShadowedPlus(QPainter& painter, const QPointF& centre, float size, int penWidth) {
    painter.save();
    const QPen figure = FigurePen(painter, penWidth);
    painter.setPen(ShadowPen(painter, penWidth));
    DrawPlusF(painter, centre + QPointF(1, 1), size);
    painter.setPen(figure);
    DrawPlusF(painter, centre, size);
    painter.restore();
}

void DrawShadowedCircle(QPainter& painter, const QPoint& centre, int radius, int penWidth) {
    if (radius <= 0) return;
    painter.save();
    const QPen figure = FigurePen(painter, penWidth);
    painter.setPen(ShadowPen(painter, penWidth));
    DrawCircle(painter, centre + QPoint(1, 1), radius);
    painter.setPen(figure);
    DrawCircle(painter, centre, radius);
    painter.restore();
}

bool PaintCheckerboard(QImage& image, int n, const QColor& base, const QColor& square) {
    if (image.isNull() || n < 1 || !base.isValid() || !square.isValid()) return false;
    QPainter painter(&image);
    // Source mode replaces pixels instead of blending, so translucent colours land with their own
    // alpha.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(image.rect(), base);
    const float longer = static_cast<float>(std::max(image.width(), image.height()));
    // Cells are square and at least 16 pixels, so fewer than n may fit: 100 pixels with n = 10
    // gives cells of 16, and columns from the eighth on start outside and are skipped.
    const float c = std::max(longer / static_cast<float>(n), 16.0f);
    for (int i = 0; i < n; ++i) {
        // Even rows start at column 1 and odd rows at column 0, which leaves the top left cell in
        // the base colour.
        for (int j = (i % 2 == 0) ? 1 : 0; j < n; j += 2) {
            const float x = static_cast<float>(j) * c, y = static_cast<float>(i) * c;
            if (x >= static_cast<float>(image.width()) || y >= static_cast<float>(image.height())) continue;
            // The last column and row are one pixel larger, so rounding leaves no uncovered strip
            // at the far edge.
            const float w = c + (j == n - 1 ? 1.0f : 0.0f);
            const float h = c + (i == n - 1 ? 1.0f : 0.0f);
            painter.fillRect(QRectF(x, y, w, h), square);
        }
    }
    return true;
}

bool PaintColorWheel(QImage& image, float margin, float innerRadius, SSaturationRange saturation, float value,
                     bool clear, bool opaque) {
    if (innerRadius < 0.0f) innerRadius = 0.0f;
    if (margin < 0.0f) margin = 0.0f;
    const float satOuter = std::clamp(saturation.fOuter, 0.0f, 1.0f);
    const float satInner = std::clamp(saturation.fInner, 0.0f, 1.0f);
    if (image.isNull()) return false;
    // The outer radius is half the shorter side, rounded, less the margin: a 200 x 100 image with
    // margin 5 gives 45.
    const float R =
        static_cast<float>(RoundToInt(static_cast<float>(std::min(image.width(), image.height())) / 2.0f)) - margin;
    if (!(R > 0.0f) || R < innerRadius) return false;
    // Runs only after the checks. Without clear, pixels outside the ring keep their previous
    // content.
    if (clear) image.fill(QColor(0, 0, 0, opaque ? 255 : 0));
    const int cx = RoundToInt(static_cast<float>(image.width()) / 2.0f);
    const int cy = RoundToInt(static_cast<float>(image.height()) / 2.0f);
    // The inner saturation may be the larger one; std::clamp needs its bounds in order.
    const float satLow = std::min(satOuter, satInner), satHigh = std::max(satOuter, satInner);
    const float ring = R - innerRadius;
    const float v = std::clamp(value, 0.0f, 1.0f);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const float dx = static_cast<float>(x - cx), dy = static_cast<float>(y - cy);
            const float d = std::sqrt(dx * dx + dy * dy);
            if (d < innerRadius || d > R) continue;
            // Stretches the ring to 0..R, so that t runs from 0 at the inner edge to 1 at the
            // outer. With R = 45 and innerRadius = 15, a distance of 30 gives r = 22.5 and t =
            // 0.5. A ring without width takes the outer saturation.
            float r = ring > 0.0f ? (d - innerRadius) / ring * R : R;
            r = std::clamp(r, 0.0f, R);
            const float t = std::clamp(r / R, 0.0f, 1.0f);
            float a = 0.0f;
            if (std::fabs(dx) > 1e-12f || std::fabs(dy) > 1e-12f)
                a = static_cast<float>(std::atan2(static_cast<double>(y - cy), static_cast<double>(cx - x)) *
                                       57.29577951308232);
            // Puts hue 0 at the top and lets it grow clockwise. Straight above the centre a is
            // -90, wrapped to 270, and 360 - 270 - 90 = 0; to the right a is 180, which gives 90
            // degrees, or hue 0.25.
            const float hue =
                std::clamp(Helper::WrapAngle360(360.0f - Helper::WrapAngle360(a) - 90.0f) / 360.0f, 0.0f, 1.0f);
            const float s = std::clamp(satInner + (satOuter - satInner) * t, satLow, satHigh);
            image.setPixelColor(x, y, QColor::fromHsvF(hue, s, v, 1.0f));
        }
    }
    return true;
}

// Returns false only for a null image; one whose pixel layout is not handled stays unchanged and
// still gives true.
bool ConvertImageToGrey(QImage& image) {
    if (image.isNull()) return false;
    // Only 32-bit pixels; a narrow 24-bit image can also have rows of 4 x width bytes.
    if (image.depth() != 32 || image.bytesPerLine() != 4 * image.width()) return true;
    for (int y = 0; y < image.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            // The weights add up to 32, so the shift by 5 divides by their sum and white stays
            // 255. Red 200, green 100, blue 0 gives 3800 >> 5 = 118.
            const int g = (11 * qRed(p) + 16 * qGreen(p) + 5 * qBlue(p)) >> 5;
            line[x] = qRgba(g, g, g, qAlpha(p));
        }
    }
    return true;
}

void SleepProcessingEvents(unsigned ms, bool processEvents) {
    // Blocks the thread for the whole time; events wait until afterwards. Their handlers then run
    // inside this call, so callers must expect state to change before it returns.
    QThread::msleep(ms);
    if (processEvents && QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace GUI
