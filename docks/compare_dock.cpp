/*
 * Renders a before and an after image into one view divided by a movable split line, with a
 * luminance strip whose two thresholds feed the same render. The mouse handlers of both labels
 * only change their own state and emit SigUpdate; the dock answers with UpdateCompare(), which
 * renders both labels anew, sets the enabled state of the buttons and repaints. Render() has to
 * store the image rectangle before the line can be placed, since the line geometry, the hit tests
 * and the painting all read it from m_State. The split position is kept as a fraction of the
 * line's travel, so it survives a change of size.
 */
#include "docks/compare_dock.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <iostream>

#include "core/mp_compare_views.h"
#include "core/mp_display.h"
#include "core/mp_settings.h"
#include "core/mp_widget_render.h"
#include "gui_buttons.h"
#include "gui_helpers.h"
#include "gui/gui_pixmap.h"

namespace {

// The key is looked up at run time in the context "CCompareDockWidget", so the literals passed in
// are marked with QT_TRANSLATE_NOOP under that same context; a different context there would leave
// the tip untranslated.
QString CompareToolTip(const char* key) {
    return "<H4><p>" + QCoreApplication::translate("CCompareDockWidget", key) + "</p></H4><p></p>";
}

// The alpha byte is forced to 255, so the colour is opaque whatever the top byte of the grid
// colour holds.
QColor GridColor(int level) { return QColor::fromRgb(QRgb(MP_UI_GetGridColor(level)) | 0xFF000000u); }

// The distance reported when the split line has no length. It is larger than any hover tolerance,
// so such a line can't be hovered.
constexpr float kNoLine = 3.4028235e38f;

// The split position's margin from the image edges: 10 pixels straight, 20 along a diagonal.
float SplitMargin(int mode) { return mode >= 3 ? 20.0f : 10.0f; }

}  // namespace

// ---- Split view ------------------------------------------------------------------------------

CCompareLabel::CCompareLabel(ICompareDockHost& host, QWidget* parent) : GUI::CBaseLabel(parent), m_rHost(host) {
    // Without tracking, Qt sends move events only while a button is down, and the line could not
    // light up under a free pointer.
    setMouseTracking(true);
    setMinimumSize(100, 100);
    // Ignored keeps the pixmap's size hint out of the layout; otherwise each rendered pixmap could
    // influence the size that the next one is rendered for.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    ClearState();
}

// Mode 0 and the empty rectangle mean that there is no split line: TravelLength() gives 0 until a
// mode from 1 to 4 is set and Render() has stored a rectangle.
void CCompareLabel::ClearState() {
    m_State.hovered = false;
    m_State.dragging = false;
    m_State.compareMode = 0;
    m_State.grabOffset = QPoint(0, 0);
    m_State.splitPosition.SetRange(0.0f, 1.0f);
    m_State.splitPosition.SetValue(0.0f);
    m_State.imageRect.SetValue(0, 0, 0, 0);
}

// Every use of the line's geometry for painting or the mouse is guarded by this. It is false after
// ClearState() and when Render() finds the fitted image too small.
bool CCompareLabel::HasUsableRect() const {
    const Helper::CBoundedRect& r = m_State.imageRect;
    return r.X2() - r.X1() > 0 && r.Y2() - r.Y1() > 0;
}

// The distance in pixels that the line covers as the split position goes from 0 to 1. For a
// diagonal it is the distance between the two corners off that diagonal, measured at right angles
// to it: with w = 300 and h = 400 it is 2 * 300 * 400 / 500 = 480.
float CCompareLabel::TravelLength() const {
    if (!HasUsableRect()) return 0.0f;
    const float w = float(m_State.imageRect.X2() - m_State.imageRect.X1());
    const float h = float(m_State.imageRect.Y2() - m_State.imageRect.Y1());
    switch (m_State.compareMode) {
        case 1: return w;
        case 2: return h;
        case 3:
        case 4: return 2.0f * w * h / std::sqrt(w * w + h * h);
        default: return 0.0f;
    }
}

// Places the line in widget coordinates: it takes the centred line of the mode, moves it along its
// normal by the split position, rounds the ends and cuts them back to the image rectangle. An
// unknown mode gives a line of zero length.
QLine CCompareLabel::SplitLine() const {
    const Helper::CBoundedRect& r = m_State.imageRect;
    const int x1 = r.X1(), y1 = r.Y1(), x2 = r.X2(), y2 = r.Y2();
    const float w = float(x2 - x1), h = float(y2 - y1);
    const float cx = float(x1) + w * 0.5f, cy = float(y1) + h * 0.5f;
    QLineF base;
    switch (m_State.compareMode) {
        case 1: base = QLineF(cx, y1, cx, y2); break;
        case 2: base = QLineF(x1, cy, x2, cy); break;
        case 3: base = QLineF(x2, y1, x1, y2); break;
        case 4: base = QLineF(x1, y1, x2, y2); break;
        default: base = QLineF(0, 0, 0, 0); break;
    }
    const float length = TravelLength();
    const QPointF mid = base.center();
    // normalVector() turns the direction (dx, dy) into (dy, -dx), which decides where position 0
    // lies: at the left edge in mode 1, the bottom edge in mode 2, the upper left corner in mode 3
    // and the lower left corner in mode 4.
    QLineF normal = base.normalVector();
    normal.translate(mid - normal.p1());
    if (normal.length() > 0.0) normal.setLength(length * 0.5f);
    // The normal runs through the midpoint, from mid - n * L / 2 to mid + n * L / 2.
    normal.setP1(mid - (normal.p2() - mid));
    // The margin keeps the line within reach at the ends: in mode 1 with a travel of 200, position
    // 0.02 would give t = 4 and is held at 10, while 0.25 gives 50. A travel too short for two
    // margins puts the line in the middle, because std::clamp must not get a lower bound above its
    // upper one.
    const float margin = SplitMargin(m_State.compareMode);
    float t;
    if (length <= 2.0f * margin)
        t = length * 0.5f;
    else
        t = std::clamp(m_State.splitPosition.GetValue() * length, margin, length - margin);
    const QPointF unit = normal.length() > 0.0 ? normal.unitVector().p2() - normal.unitVector().p1() : QPointF();
    const QPointF target = normal.p1() + unit * t;
    const QLineF moved = base.translated(target - mid);
    int ax = Helper::RoundToInt(float(moved.x1())), ay = Helper::RoundToInt(float(moved.y1()));
    int bx = Helper::RoundToInt(float(moved.x2())), by = Helper::RoundToInt(float(moved.y2()));
    // The slopes are taken once from the uncut line, so cutting one end does not tilt the other. A
    // vertical or horizontal line gets slope 0 instead of a division by zero.
    const int dx = bx - ax, dy = by - ay;
    const float slopeYX = dx != 0 ? float(dy) / float(dx) : 0.0f;
    const float slopeXY = dy != 0 ? float(dx) / float(dy) : 0.0f;
    // Slides an end along the line to the edge it has passed. With slopeYX = -0.5, an end 10
    // pixels right of x2 moves back to x2 and its y grows by 5. A shifted diagonal always needs
    // this, as its ends leave the rectangle.
    auto clip = [&](int& x, int& y) {
        if (x < x1) {
            y += int(-float(x - x1) * slopeYX);
            x = x1;
        }
        if (y < y1) {
            x += int(-float(y - y1) * slopeXY);
            y = y1;
        }
        if (x > x2) {
            y += int(-float(x - x2) * slopeYX);
            x = x2;
        }
        if (y > y2) {
            x += int(-float(y - y2) * slopeXY);
            y = y2;
        }
    };
    clip(ax, ay);
    clip(bx, by);
    return QLine(ax, ay, bx, by);
}

// Signed distance from the point to the endless line through both ends, positive on the side where
// the split position is smaller. In mode 1 it is line x minus point x, so a point 20 pixels to the
// right gives -20, and subtracting distance / TravelLength() from the position brings the line to
// the point.
float CCompareLabel::DistanceToLine(const QPoint& p) const {
    const QLine line = SplitLine();
    const float dx = float(line.x1() - line.x2()), dy = float(line.y1() - line.y2());
    const float len = std::sqrt(dx * dx + dy * dy);
    if (len == 0.0f) return kNoLine;
    return (float(line.y1() - p.y()) * dx - float(line.x1() - p.x()) * dy) / len;
}

// Taken from the cut line, so for a shifted diagonal it is the middle of the visible part. It
// serves as the reference point for a grab.
QPoint CCompareLabel::SplitMidpoint() const {
    const QLine line = SplitLine();
    return QPoint(Helper::RoundToInt(float(line.x1() + line.x2()) * 0.5f),
                  Helper::RoundToInt(float(line.y1() + line.y2()) * 0.5f));
}

// Fits the image into the label, stores its rectangle, and renders both sources into one pixmap of
// the label's size. Missing or empty images, or two of different sizes, return early and leave the
// previous pixmap and rectangle as they were. A null strip stands for the default thresholds.
void CCompareLabel::Render(int m, bool flip, bool grey, const CLuminanceLabel* strip) {
    const SCompareSources sources = m_rHost.CompareSources();
    const SCompareImage& a = sources.before;
    const SCompareImage& b = sources.after;
    if (!a.data || !b.data || a.width != b.width || a.height != b.height || a.width < 1 || a.height < 1) return;
    const QRect contents = contentsRect();
    const int W = contents.width(), H = contents.height();
    if (W < 1 || H < 1) return;

    float left = 0, top = 0, right = 0, bottom = 0;
    MP_UI_CalcFitRect(W, H, a.width, a.height, &left, &top, &right, &bottom);
    Helper::CBoundedRectF relative;
    relative.SetValue(left, top, right, bottom);
    Helper::CBoundedRect reference;
    reference.SetHorizontalRange({0, W});
    reference.SetVerticalRange({0, H});
    reference.SetToFullRange();
    const Helper::CBoundedRect fitted(reference, relative);

    // This is a reference into m_State, so SplitLine() below already works with the new rectangle.
    // It is emptied first so that an image fitted to less than 10 pixels in either direction
    // leaves no stale rectangle behind.
    Helper::CBoundedRect& rect = m_State.imageRect;
    rect.SetValue(0, 0, 0, 0);
    if (fitted.X2() - fitted.X1() >= 10 && fitted.Y2() - fitted.Y1() >= 10) {
        rect.CopyFrom(fitted);
        // The right and bottom edges become inclusive, as the hit tests and the clip rectangle in
        // paintEvent() expect: a fitted span of 0 to 200 is kept as 0 to 199.
        rect.SetX2(rect.X2() - 1);
        rect.SetY2(rect.Y2() - 1);
        rect.LimitRangesToValue();
    }

    m_Buffer.tCreate(uint32_t(W) * uint32_t(H), Helper::eCP_ON_CREATE);
    quint32* pixels = m_Buffer.HandleClearPolicy();

    // The renderer gets the line's ends as fractions of the image rectangle, not as widget pixels:
    // with X1 = 0 and X2 = 199, a line at x = 50 becomes 50 / 199, about 0.25.
    Helper::CBoundedPointF from, to;
    if (HasUsableRect()) {
        const QLine line = SplitLine();
        const float w = float(rect.X2() - rect.X1()), h = float(rect.Y2() - rect.Y1());
        from.SetValue(float(line.x1() - rect.X1()) / w, float(line.y1() - rect.Y1()) / h);
        to.SetValue(float(line.x2() - rect.X1()) / w, float(line.y2() - rect.Y1()) / h);
    }
    // The gamma flag for the after image is dropped in post-processing mode, while the before
    // image follows the gamma view alone.
    const int gammaA = sources.gammaView ? 1 : 0;
    const int gammaB = sources.gammaView && !sources.postProcessingMode ? 1 : 0;
    const float lo = strip ? strip->Low() : CLuminanceLabel::kDefaultLow;
    const float hi = strip ? strip->High() : CLuminanceLabel::kDefaultHigh;
    MP_UI_RenderScaledView(W, H, pixels, a.width, a.height, a.data, b.data, gammaA, gammaB,
                           float(from.GetValue().x()), float(from.GetValue().y()), float(to.GetValue().x()),
                           float(to.GetValue().y()), flip ? 1 : 0, lo, hi, m, grey ? 0 : 1);

    // This QImage constructor wraps the buffer without copying it, so m_Buffer must stay alive and
    // unchanged while the image is in use. Rows are packed, hence W * 4 bytes a line.
    const QImage image(reinterpret_cast<const uchar*>(pixels), W, H, W * 4, QImage::Format_ARGB32);
    ThreadSafePixmap pixmap(&image);
    setPixmap(pixmap.pixmap());
}

// Draws the stored pixmap and puts the split line and the frame on top. The line is worked out
// again from m_State and is not part of the pixmap, so its colour can follow the hover state.
void CCompareLabel::paintEvent(QPaintEvent*) {
    const QPixmap pix = pixmap();
    if (pix.isNull()) return;
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawPixmap(0, 0, pix);
    if (!HasUsableRect()) return;
    const Helper::CBoundedRect& r = m_State.imageRect;
    // Keeps the antialiased, three pixel wide line from spilling over the image's edge.
    painter.setClipRect(QRect(QPoint(r.X1(), r.Y1()), QPoint(r.X2(), r.Y2())));
    const QLine line = SplitLine();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The line is a wide outer stroke under a thin core, one grid colour level apart; hovering
    // lifts both by a level, from 0 and 1 to 1 and 2.
    const int outer = m_State.hovered ? 1 : 0;
    painter.setPen(QPen(GridColor(outer), 3, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(line);
    painter.setPen(QPen(GridColor(outer + 1), 1, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(line);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(GridColor(1), 1));
    // With a one pixel pen drawRect() reaches one pixel beyond the given width, so X2 - X1 puts
    // the right side exactly on the inclusive X2. The second frame lies one pixel further in on
    // each side.
    painter.drawRect(QRect(r.X1(), r.Y1(), r.X2() - r.X1(), r.Y2() - r.Y1()));
    painter.setPen(QPen(GridColor(0), 1));
    painter.drawRect(QRect(r.X1() + 1, r.Y1() + 1, r.X2() - r.X1() - 2, r.Y2() - r.Y1() - 2));
}

// The distance is measured to the endless line, so the rectangle test is needed to rule out points
// beyond its ends. The line reacts up to 13 pixels to either side.
void CCompareLabel::UpdateHover(const QPoint& p) {
    const Helper::CBoundedRect& r = m_State.imageRect;
    const bool inside = p.x() >= r.X1() && p.x() <= r.X2() && p.y() >= r.Y1() && p.y() <= r.Y2();
    m_State.hovered = inside && std::fabs(DistanceToLine(p)) < 13.0f;
}

// While dragging, the line follows the pointer; otherwise hovering is updated only with no button
// held, so a press that began elsewhere does not light up the line in passing.
void CCompareLabel::mouseMoveEvent(QMouseEvent* event) {
    if (!pixmap().isNull()) {
        if (HasUsableRect()) {
            const QPoint p = event->position().toPoint();
            const float length = TravelLength();
            if (m_State.dragging) {
                if (length > 0.0f)
                    m_State.splitPosition.SetValue(m_State.splitPosition.GetValue() -
                                                   DistanceToLine(p - m_State.grabOffset) / length);
            } else if (event->buttons() == Qt::NoButton) {
                UpdateHover(p);
            }
        }
        emit SigUpdate();
    }
    GUI::CBaseLabel::mouseMoveEvent(event);
}

void CCompareLabel::mousePressEvent(QMouseEvent* event) {
    if (!pixmap().isNull()) {
        const QPoint p = event->position().toPoint();
        const Helper::CBoundedRect& r = m_State.imageRect;
        const bool inside = p.x() >= r.X1() && p.x() <= r.X2() && p.y() >= r.Y1() && p.y() <= r.Y2();
        if (HasUsableRect() && inside && event->button() == Qt::LeftButton) {
            if (m_State.hovered) {
                // The offset from the line's middle is taken off the pointer in each later move,
                // so a line grabbed some pixels off its centre does not jump when the drag begins.
                m_State.grabOffset = p - SplitMidpoint();
                m_State.dragging = true;
            } else {
                // A press away from the line brings the line to the pointer. Hovering is then
                // tested again, since the margin can hold the line back: in a diagonal mode a
                // press right in the corner leaves it 20 pixels away, more than the 13 allowed,
                // and no drag starts.
                const float length = TravelLength();
                if (length > 0.0f)
                    m_State.splitPosition.SetValue(m_State.splitPosition.GetValue() - DistanceToLine(p) / length);
                UpdateHover(p);
                if (m_State.hovered) {
                    m_State.grabOffset = p - SplitMidpoint();
                    m_State.dragging = true;
                }
            }
        }
        emit SigUpdate();
    }
    GUI::CBaseLabel::mousePressEvent(event);
}

void CCompareLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (!pixmap().isNull()) {
        if (HasUsableRect() && event->button() == Qt::LeftButton) {
            m_State.hovered = false;
            m_State.dragging = false;
            m_State.grabOffset = QPoint(0, 0);
            // Moves during a press do not update hovering, so it is worked out here for the place
            // where the button came up.
            UpdateHover(event->position().toPoint());
        }
        emit SigUpdate();
    }
    GUI::CBaseLabel::mouseReleaseEvent(event);
}

void CCompareLabel::leaveEvent(QEvent* event) {
    if (!pixmap().isNull()) {
        if (HasUsableRect()) {
            // Leaving the label also ends a drag, so coming back does not resume it.
            m_State.hovered = false;
            m_State.dragging = false;
            m_State.grabOffset = QPoint(0, 0);
        }
        emit SigUpdate();
    }
    GUI::CBaseLabel::leaveEvent(event);
}

// ---- Luminance strip -------------------------------------------------------------------------

CLuminanceLabel::CLuminanceLabel(QWidget* parent) : GUI::CBaseLabel(parent) {
    setMouseTracking(true);
    // Handle 0 is the low threshold and handle 1 the high one. The ranges are set before
    // ResetThresholds() stores the first values.
    for (SHandle& h : m_Handles) {
        h.strip = this;
        h.value.SetRange(0.0f, 1.0f);
    }
    ResetThresholds();
}

void CLuminanceLabel::ResetThresholds() {
    m_Handles[0].value.SetValue(kDefaultLow);
    m_Handles[1].value.SetValue(kDefaultHigh);
    for (SHandle& h : m_Handles) {
        h.hovered = false;
        h.pressed = false;
        h.grabOffset = 0;
    }
}

// Sets one threshold and pushes the other away to keep them 0.05 apart: with high at 0.42, setting
// low to 0.4 moves high to 0.45. At the ends the limits 0 and 1 win, so low = 0.98 leaves only
// 0.02; the drag code avoids this by limiting its value first.
void CLuminanceLabel::SetThreshold(int i, float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    if (i == 0) {
        m_Handles[0].value.SetValue(v);
        m_Handles[1].value.SetValue(std::min(std::max(High(), v + 0.05f), 1.0f));
    } else {
        m_Handles[1].value.SetValue(v);
        m_Handles[0].value.SetValue(std::max(std::min(Low(), v - 0.05f), 0.0f));
    }
}

// Maps a threshold to a pixel with 4 pixels left free on both sides for the triangles: at width
// 208, 0.5 gives 200 * 0.5 + 4 = 104, and 1.0 gives 204, held at 203. The inner std::max keeps the
// clamp's bounds in order on a very narrow label.
int CLuminanceLabel::HandleX(float v) const {
    const int w = width();
    const int x = Helper::RoundToInt(float(w - 8) * v + 4.0f);
    return std::clamp(x, 4, std::max(4, w - 5));
}

// Renders the bar for the area that paintEvent() draws it into; the 8 and 15 here must match the
// rectangle there, or the bar is scaled. On false the previous pixmap stays.
bool CLuminanceLabel::RenderStrip(int m) {
    const int w = width() - 8, h = height() - 15;
    if (w < 1 || h < 1) return false;
    m_Buffer.tCreate(uint32_t(w) * uint32_t(h), Helper::eCP_ON_CREATE);
    quint32* pixels = m_Buffer.HandleClearPolicy();
    if (!MP_UI_RenderLuminanceBar(pixels, w, h, Low(), High(), m, 2)) return false;
    const QImage image(reinterpret_cast<const uchar*>(pixels), w, h, w * 4, QImage::Format_ARGB32);
    ThreadSafePixmap pixmap(&image);
    setPixmap(pixmap.pixmap());
    return true;
}

// A disabled strip shows only the bar and a darkened frame. An enabled one also gets thin marks at
// the default thresholds and the two handles, the high one last and so on top where they overlap.
void CLuminanceLabel::paintEvent(QPaintEvent*) {
    const QPixmap pix = pixmap();
    if (pix.isNull()) return;
    const int w = width(), h = height();
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawPixmap(QRect(4, 8, w - 8, h - 15), pix);
    const bool enabled = isEnabled();
    if (enabled) {
        painter.setPen(QPen(QColor(192, 0, 255), 1));
        painter.drawLine(HandleX(kDefaultLow), 8, HandleX(kDefaultLow), h - 8);
        painter.setPen(QPen(QColor(255, 192, 0), 1));
        painter.drawLine(HandleX(kDefaultHigh), 8, HandleX(kDefaultHigh), h - 8);
    }
    QColor frame = GridColor(1);
    if (!enabled) frame = frame.darker(255);
    painter.setPen(QPen(frame, 1));
    painter.setBrush(Qt::NoBrush);
    // The corners are inclusive and drawRect() adds one pixel, so the frame falls on the bar's
    // outermost pixels, up to w - 5 and h - 8.
    painter.drawRect(QRect(QPoint(4, 8), QPoint(w - 6, h - 9)));
    if (!enabled) return;
    for (const SHandle& handle : m_Handles) {
        const int x = HandleX(handle.value.GetValue());
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(handle.hovered ? QColor(255, 0, 0) : QColor(192, 0, 0), 1));
        painter.drawLine(x, 9, x, h - 8);
        painter.setRenderHint(QPainter::Antialiasing, true);
        const QColor outline = GridColor(handle.hovered ? 1 : 0);
        const QColor fill = GridColor(handle.hovered ? 2 : 1);
        // Each handle has a triangle below and one above the bar, their tips pointing at its line.
        // The fill is drawn without a pen, then the three sides are drawn one by one, the modulo
        // closing the last side to the first corner.
        for (const QPolygon& triangle : {QPolygon({QPoint(x, h - 8), QPoint(x - 4, h - 1), QPoint(x + 4, h - 1)}),
                                         QPolygon({QPoint(x, 7), QPoint(x - 4, 0), QPoint(x + 4, 0)})}) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(fill);
            painter.drawPolygon(triangle);
            painter.setPen(QPen(outline, 1));
            for (int i = 0; i < 3; ++i) painter.drawLine(triangle[i], triangle[(i + 1) % 3]);
        }
    }
}

void CLuminanceLabel::mousePressEvent(QMouseEvent* event) {
    if (!pixmap().isNull()) {
        const int mx = int(event->position().x());
        // Hovering was settled by the moves before the press. With handles at 100 and 110 and the
        // pointer at 105 both count as hovered and both become pressed; the move handler then
        // drags the first, the low one.
        for (SHandle& h : m_Handles) {
            if (h.hovered && event->button() == Qt::LeftButton) {
                h.pressed = true;
                h.grabOffset = HandleX(h.value.GetValue()) - mx;
            }
        }
        emit SigUpdate();
    }
    GUI::CBaseLabel::mousePressEvent(event);
}

void CLuminanceLabel::mouseMoveEvent(QMouseEvent* event) {
    if (!pixmap().isNull()) {
        const int mx = int(event->position().x());
        int pressed = -1;
        for (int i = 0; i < 2; ++i)
            if (m_Handles[i].pressed) {
                pressed = i;
                break;
            }
        if (pressed < 0) {
            if (event->buttons() == Qt::NoButton)
                for (SHandle& h : m_Handles) h.hovered = std::abs(mx - HandleX(h.value.GetValue())) < 9;
        } else {
            const int w = width();
            // Undoes HandleX(): at width 208 a handle at x = 104 gives 100 / 200 = 0.5. The width
            // test avoids dividing by zero at a width of 8.
            const int x = std::clamp(m_Handles[pressed].grabOffset + mx, 4, std::max(4, w - 5));
            const float relative = w > 8 ? float(x - 4) / float(w - 8) : 0.0f;
            // Stopping low at 0.95 and high at 0.05 leaves SetThreshold() room to keep the full
            // gap by moving the other handle.
            const float v = pressed == 0 ? std::clamp(relative, 0.0f, 0.95f) : std::clamp(relative, 0.05f, 1.0f);
            SetThreshold(pressed, v);
        }
        emit SigUpdate();
    }
    GUI::CBaseLabel::mouseMoveEvent(event);
}

void CLuminanceLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (!pixmap().isNull()) {
        const int mx = int(event->position().x());
        if (event->button() == Qt::LeftButton)
            for (SHandle& h : m_Handles) {
                h.pressed = false;
                h.grabOffset = 0;
                h.hovered = std::abs(mx - HandleX(h.value.GetValue())) < 9;
            }
        emit SigUpdate();
    }
    GUI::CBaseLabel::mouseReleaseEvent(event);
}

// Puts the hovered handle back to its default, the low one if both are hovered. This goes through
// SetThreshold(), so the other handle can be pushed along.
void CLuminanceLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!pixmap().isNull()) {
        for (int i = 0; i < 2; ++i)
            if (m_Handles[i].hovered) {
                SetThreshold(i, i == 0 ? kDefaultLow : kDefaultHigh);
                emit SigUpdate();
                break;
            }
    }
    GUI::CBaseLabel::mouseDoubleClickEvent(event);
}

void CLuminanceLabel::leaveEvent(QEvent* event) {
    if (!pixmap().isNull()) {
        for (SHandle& h : m_Handles) {
            h.hovered = false;
            h.pressed = false;
            h.grabOffset = 0;
        }
        emit SigUpdate();
    }
    GUI::CBaseLabel::leaveEvent(event);
}

// ---- Dock ------------------------------------------------------------------------------------

CCompareDockWidget::CCompareDockWidget(ICompareDockHost& host, QWidget* parent, Qt::WindowFlags flags)
    : QDockWidget(parent, flags) {
    m_sTitle = tr("Compare Window");
    setWindowTitle(m_sTitle);
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    setContentsMargins(0, 0, 0, 0);
    UpdateSizeConstraints(false);

    const int side = GUI::ScaleForScreen(26, 1.0f);
    auto* inner = new QWidget(this);
    auto* column = new QVBoxLayout(inner);
    auto spacer = [] { return new QSpacerItem(0, 1, QSizePolicy::MinimumExpanding, QSizePolicy::Fixed); };
    // Takes the untranslated tip key, which CompareToolTip() translates; the literals at the calls
    // are therefore only marked for translation.
    auto button = [&](const char* tip, bool checkable) {
        auto* b = new GUI::CPushButton(inner);
        b->setFixedSize(side, side);
        b->setCheckable(checkable);
        b->setChecked(false);
        b->setToolTip(CompareToolTip(tip));
        return b;
    };

    auto* orientationRow = new QHBoxLayout();
    orientationRow->addItem(spacer());
    m_pOrientationGroup = new QButtonGroup(this);
    m_pOrientationGroup->setExclusive(true);
    static const char* const kOrientationTips[4] = {
        QT_TRANSLATE_NOOP("CCompareDockWidget", "tooltip Compare Window Vertikal"),
        QT_TRANSLATE_NOOP("CCompareDockWidget", "tooltip Compare Window Horizontal"),
        QT_TRANSLATE_NOOP("CCompareDockWidget", "tooltip Compare Window Diagonal1"),
        QT_TRANSLATE_NOOP("CCompareDockWidget", "tooltip Compare Window Diagonal2")};
    // The group ids 0 to 3 are also the index into m_pOrientation and the icon names; the compare
    // mode is the id plus one.
    for (int i = 0; i < 4; ++i) {
        m_pOrientation[i] = button(kOrientationTips[i], true);
        m_pOrientationGroup->addButton(m_pOrientation[i], i);
        orientationRow->addWidget(m_pOrientation[i], 0, Qt::AlignCenter);
    }
    // idPressed comes from a press by the user and not from setChecked(), so Reset() can check a
    // button without running the slot, but must set the mode itself.
    connect(m_pOrientationGroup, &QButtonGroup::idPressed, this, &CCompareDockWidget::OnOrientationChanged);
    orientationRow->addSpacing(10);
    m_pFlipButton = button(QT_TRANSLATE_NOOP("CCompareDockWidget", "tooltip Compare Window Buffer Flip"), true);
    m_pFlipButton->setIcon(QIcon::fromTheme("CompareBufferFlip", QIcon()));
    connect(m_pFlipButton, &QPushButton::toggled, this, &CCompareDockWidget::OnFlipSide);
    orientationRow->addWidget(m_pFlipButton, 0, Qt::AlignCenter);
    orientationRow->addItem(spacer());
    column->addLayout(orientationRow);

    m_pCompareLabel = new CCompareLabel(host, inner);
    connect(m_pCompareLabel, &CCompareLabel::SigUpdate, this, &CCompareDockWidget::OnUpdate);
    column->addWidget(m_pCompareLabel);

    auto* luminanceRow = new QHBoxLayout();
    luminanceRow->addItem(spacer());
    m_pLuminanceToggle =
        button(QT_TRANSLATE_NOOP("CCompareDockWidget", "tooltip Compare Window Luminance Toggle"), true);
    m_pLuminanceToggle->setIcon(QIcon::fromTheme("CompareLuminanceSelectOnOff", QIcon()));
    connect(m_pLuminanceToggle, &QPushButton::toggled, this, &CCompareDockWidget::OnLuminanceEnable);
    luminanceRow->addWidget(m_pLuminanceToggle, 0, Qt::AlignRight);
    m_pLuminanceModeButton =
        button(QT_TRANSLATE_NOOP("CCompareDockWidget", "tooltip Compare Window Luminance Mode"), false);
    connect(m_pLuminanceModeButton, &QPushButton::pressed, this, &CCompareDockWidget::OnLuminanceMode);
    luminanceRow->addWidget(m_pLuminanceModeButton, 0, Qt::AlignRight);
    m_pLuminanceLabel = new CLuminanceLabel(inner);
    m_pLuminanceLabel->setFixedHeight(side - 1);
    m_pLuminanceLabel->setMinimumWidth(side);
    m_pLuminanceLabel->setMaximumWidth(20 * side);
    m_pLuminanceLabel->setToolTip(
        CompareToolTip(QT_TRANSLATE_NOOP("CCompareDockWidget", "tooltip Compare Window Luminance Thresholds")));
    connect(m_pLuminanceLabel, &CLuminanceLabel::SigUpdate, this, &CCompareDockWidget::OnUpdate);
    luminanceRow->addWidget(m_pLuminanceLabel, 1, Qt::AlignBottom);
    luminanceRow->addItem(spacer());
    column->addLayout(luminanceRow);

    setWidget(inner);
    // Comes last because it uses the labels, the buttons and their icons, which must all exist by
    // then.
    Reset();
}

QString CCompareDockWidget::OrientationIconName(int i) const {
    static const char* const kNames[4] = {"CompareVertikal", "CompareHorizontal", "CompareDiagonal1",
                                          "CompareDiagonal2"};
    if (i < 0 || i > 3) return QString();
    return QString(kNames[i]) + (m_bFlip ? "Flipped" : "");
}

QString CCompareDockWidget::LuminanceModeIconName() const {
    return QString("CompareLuminanceSelect%1").arg(m_iLuminanceMode + 1);
}

void CCompareDockWidget::UpdateIcons() {
    for (int i = 0; i < 4; ++i) m_pOrientation[i]->setIcon(QIcon::fromTheme(OrientationIconName(i), QIcon()));
    m_pLuminanceModeButton->setIcon(QIcon::fromTheme(LuminanceModeIconName(), QIcon()));
}

// Goes back to a vertical split in the middle with default thresholds and all options off, and
// also lifts an update lock. Nothing is rendered here, and the image rectangle stays empty until
// the next UpdateCompare().
void CCompareDockWidget::Reset() {
    m_pCompareLabel->ClearState();
    m_pLuminanceLabel->ResetThresholds();
    m_pOrientation[0]->setChecked(true);
    // ClearState() has left the mode and the position at 0, so both are set after it.
    m_pCompareLabel->State().compareMode = 1;
    m_pCompareLabel->State().splitPosition.SetValue(0.5f);
    // The toggles are cleared without running their slots: the flags are set below.
    const bool flipBlocked = m_pFlipButton->blockSignals(true);
    const bool toggleBlocked = m_pLuminanceToggle->blockSignals(true);
    m_pFlipButton->setChecked(false);
    m_pLuminanceToggle->setChecked(false);
    m_pFlipButton->blockSignals(flipBlocked);
    m_pLuminanceToggle->blockSignals(toggleBlocked);
    m_bFlip = false;
    m_bLuminance = false;
    m_bGrey = false;
    m_bUpdateLocked = false;
    m_iLuminanceMode = 0;
    UpdateIcons();
}

// The result tells whether the dock was visible, not whether it rendered: with updates locked it
// still returns true.
bool CCompareDockWidget::Refresh() {
    if (!isVisible()) return false;
    UpdateCompare();
    return true;
}

// The lock is a flag and not a counter, so one unlock ends any number of locks. Updates asked for
// while locked are dropped; a single render makes up for them on unlocking if update is true and
// the dock is visible.
void CCompareDockWidget::SetUpdateLocked(bool locked, bool update) {
    if (locked == m_bUpdateLocked) return;
    m_bUpdateLocked = locked;
    if (!m_bUpdateLocked && update && isVisible()) UpdateCompare();
    std::cout << "CCompareDockWidget::SetUpdateLocked(): " << (m_bUpdateLocked ? 1 : 0) << std::endl;
}

// The side grows with the screen width: 342 below 2560 pixels, 422 below 3840, and 532 from there
// on. A docked window is fixed to that square, a floating one has it only as its minimum, and
// raising the maximum again undoes an earlier setFixedSize().
void CCompareDockWidget::UpdateSizeConstraints(bool adjust) {
    const int screen = MP_UI_GetScreenWidth();
    const int k = screen < 2560 ? 60 : (screen < 3840 ? 140 : 250);
    const int side = 282 + k;
    if (isFloating()) {
        setMinimumSize(side, side);
        setMaximumSize(16777215, 16777215);
        if (adjust) adjustSize();
    } else {
        setFixedSize(side, side);
    }
}

// The one place where both labels are rendered. Render() must run before HasUsableRect() is asked,
// as it stores the rectangle that decides whether the orientation and flip buttons make sense. The
// strip and its mode button depend only on the luminance toggle.
void CCompareDockWidget::UpdateCompare() {
    if (m_bUpdateLocked) return;
    ++m_iRenderCount;
    const int m = EngineLuminanceMode();
    setWindowTitle(m_sTitle);
    m_pLuminanceLabel->RenderStrip(m);
    m_pCompareLabel->Render(m, m_bFlip, m_bGrey, m_pLuminanceLabel);
    const bool usable = m_pCompareLabel->HasUsableRect();
    for (GUI::CPushButton* b : m_pOrientation) b->setEnabled(usable);
    m_pFlipButton->setEnabled(usable);
    m_pLuminanceModeButton->setEnabled(m_bLuminance);
    m_pLuminanceLabel->setEnabled(m_bLuminance);
    m_pLuminanceToggle->setEnabled(true);
    repaint();
}

void CCompareDockWidget::OnUpdate() { UpdateCompare(); }

// A press on the orientation already chosen also lands here and moves the split back to the
// middle.
void CCompareDockWidget::OnOrientationChanged(int iOrientationId) {
    if (iOrientationId >= 0 && iOrientationId <= 3) {
        m_pCompareLabel->State().compareMode = iOrientationId + 1;
        m_pCompareLabel->State().splitPosition.SetValue(0.5f);
    }
    UpdateCompare();
}

void CCompareDockWidget::OnFlipSide(bool bChecked) {
    // The flag must be set before UpdateIcons(), because the orientation icon names take their
    // "Flipped" ending from it.
    m_bFlip = bChecked;
    UpdateIcons();
    UpdateCompare();
}

void CCompareDockWidget::OnGreyEnable(bool bChecked) {
    m_bGrey = bChecked;
    UpdateCompare();
}

void CCompareDockWidget::OnLuminanceEnable(bool bChecked) {
    m_bLuminance = bChecked;
    UpdateCompare();
}

void CCompareDockWidget::OnLuminanceMode() {
    // Steps through 0, 1, 2 and back to 0, which matches the icon names ending in 1 to 3.
    m_iLuminanceMode = (m_iLuminanceMode + 1) % 3;
    UpdateIcons();
    UpdateCompare();
}

void CCompareDockWidget::resizeEvent(QResizeEvent* event) {
    // The pixmaps are made for the size the labels have at that moment, so a resize asks for new
    // ones.
    UpdateCompare();
    QDockWidget::resizeEvent(event);
}

void CCompareDockWidget::closeEvent(QCloseEvent* event) {
    emit SigClosed();
    QDockWidget::closeEvent(event);
}

void CCompareDockWidget::showEvent(QShowEvent* event) {
    // The dock may have been docked or floated since the last call, and Refresh() skips a hidden
    // dock, so both its size limits and its picture are brought up to date on showing.
    UpdateSizeConstraints(false);
    UpdateCompare();
    QDockWidget::showEvent(event);
}
