// The geometry painter's view: pixel conversions, hit tests, handles, mouse editing and drawing
// of the geometries, the list operations on them and the rendering of the image with the
// region weights.
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>

#include "core/mp_display.h"
#include "core/mp_image_views.h"
#include "gui/gui_common.h"
#include "gui/gui_helpers.h"
#include "gui/gui_pixmap.h"
#include "modules/tools/geometry_painter.h"

namespace {

constexpr int kGeoViewMargin = CGeometryLabel::kMargin;
// Milliseconds, the unit AdvancePhase adds, so one pulse of the unselected centre markers lasts
// two seconds.
constexpr float kGeoPhasePeriod = 2000.0f;

// Corners are inclusive, so a rectangle of a single pixel passes here, while the pixel conversions
// below reject it because their width X2 - X1 is then 0.
bool GeoRectValid(const Helper::CBoundedRect& r) { return r.X1() <= r.X2() && r.Y1() <= r.Y2(); }
bool GeoRectContains(const Helper::CBoundedRect& r, const QPoint& p) {
    return p.x() >= r.X1() && p.x() <= r.X2() && p.y() >= r.Y1() && p.y() <= r.Y2();
}
// The cast truncates, so a test such as "< 31" accepts distances up to just below 31, and "<= r"
// accepts them up to just below r + 1.
int GeoDistance(const QPoint& a, const QPoint& b) { return int(Helper::Distance(QPointF(a), QPointF(b))); }

}  // namespace

// ---- handles ------------------------------------------------------------------------------

void CGeometryHandle::Reset() {
    m_bVisible = m_bHovered = m_bDragging = false;
    m_Position = QPoint(0, 0);
    m_DragOffset = QPoint(0, 0);
}

CGeometryHandles::CGeometryHandles(CGeometry* geometry) : m_pGeometry(geometry) {
    // Sums of the direction bits: 3 is left and top, 6 top and right, 12 right and bottom, 9 left
    // and bottom. Paint tells corners from edges by these same sums.
    static const unsigned bits[8] = {3, 6, 12, 9, 1, 2, 4, 8};
    for (int i = 0; i < 8; ++i) {
        m_aHandles[i].m_pSet = this;
        m_aHandles[i].m_uiBits = bits[i];
    }
}

void CGeometryHandles::Reset() {
    for (CGeometryHandle& h : m_aHandles) h.Reset();
}

// ---- values -------------------------------------------------------------------------------

void SGeometryValues::Clear() {
    kind = CGeometry::eEMPTY;
    for (Helper::CBoundedFloat* v : {&radiusX, &radiusY, &hardness, &exponent, &strength, &centreX, &centreY})
        v->SetValue(0.0f);
}

// The order must match the argument order of the picker's getGeometry and setGeometry, because
// WriteToPicker passes the eight numbers straight on. A kind other than positive or negative is
// written as 0.
void SGeometryValues::ToRecord(float* out) const {
    out[0] = kind == CGeometry::ePOSITIVE ? 1.0f : (kind == CGeometry::eNEGATIVE ? 2.0f : 0.0f);
    out[1] = radiusX.GetValue();
    out[2] = radiusY.GetValue();
    out[3] = hardness.GetValue();
    out[4] = exponent.GetValue();
    out[5] = strength.GetValue();
    out[6] = centreX.GetValue();
    out[7] = centreY.GetValue();
}

// ---- one geometry ---------------------------------------------------------------------------

CGeometry::CGeometry(unsigned index, CGeometryLabel* owner)
    : QObject(owner), m_uiIndex(index), m_pOwner(owner), m_Handles(this) {}

// Resets the interaction state together with the values, so a reused slot inherits no selection or
// drag. The handles become invisible and stay so until PlaceHandles runs for the slot again.
void CGeometry::Clear() {
    m_eState = eIDLE;
    m_MoveOffset = QPoint(0, 0);
    m_Values.Clear();
    m_Handles.Reset();
}

void CGeometry::LoadFromPicker(const HDRPositionPicker* picker) {
    // Clearing comes before the null test, so loading without a picker leaves an empty slot
    // instead of the previous region.
    Clear();
    if (!picker) return;
    float v[8] = {};
    picker->getGeometry(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], int(m_uiIndex));
    // The finite test must come first, since converting NaN or infinity to int is undefined. The
    // number is rounded to the nearest kind: 1.2 reads as positive, while 3 matches no kind and
    // makes the slot empty.
    const int kind = std::isfinite(v[0]) ? Helper::RoundToInt(v[0]) : 0;
    m_Values.kind = kind == 1 ? ePOSITIVE : (kind == 2 ? eNEGATIVE : eEMPTY);
    Helper::CBoundedFloat* values[7] = {&m_Values.radiusX,  &m_Values.radiusY,  &m_Values.hardness, &m_Values.exponent,
                                        &m_Values.strength, &m_Values.centreX, &m_Values.centreY};
    // A value that is not a number reads as 0 (a clamp would keep it).
    for (int i = 0; i < 7; ++i) values[i]->SetValue(std::isnan(v[i + 1]) ? 0.0f : v[i + 1]);
}

// Empty slots are written too, with kind 0. That is how a deleted region disappears from the
// picker.
void CGeometry::WriteToPicker(HDRPositionPicker* picker) const {
    if (!picker) return;
    float v[8];
    m_Values.ToRecord(v);
    picker->setGeometry(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], int(m_uiIndex));
}

void CGeometry::SetDefaults(bool positive) {
    // Clear also sets the state to idle, so a caller that wants the new region selected has to set
    // the state after this call.
    Clear();
    m_Values.kind = positive ? ePOSITIVE : eNEGATIVE;
    // A radius of a quarter around the middle makes the box cover the central half of the image in
    // each direction.
    m_Values.radiusX.SetValue(0.25f);
    m_Values.radiusY.SetValue(0.25f);
    m_Values.hardness.SetValue(0.5f);
    m_Values.exponent.SetValue(0.5f);
    m_Values.strength.SetValue(1.0f);
    m_Values.centreX.SetValue(0.5f);
    m_Values.centreY.SetValue(0.5f);
}

QColor CGeometry::Color() const {
    if (m_Values.kind == ePOSITIVE) return QColor(128, 255, 128);
    if (m_Values.kind == eNEGATIVE) return QColor(255, 128, 128);
    return QColor(0, 0, 0);
}

QPoint CGeometry::CentrePixel() const {
    const Helper::CBoundedRect& i = m_pOwner->ImageRect();
    // The width is the distance between the inclusive corners, not the pixel count, so 0 maps to
    // X1 and 1 exactly to X2. With X1 = 6 and X2 = 406, w is 400 and a centre of 0.25 lands on 6 +
    // 100 = 106.
    const int w = i.X2() - i.X1(), h = i.Y2() - i.Y1();
    if (w <= 0 || h <= 0) return QPoint(0, 0);
    const int x = i.X1() + Helper::RoundToInt(float(w) * m_Values.centreX.GetValue());
    const int y = i.Y1() + Helper::RoundToInt(float(h) * m_Values.centreY.GetValue());
    return QPoint(std::clamp(x, i.X1(), i.X2()), std::clamp(y, i.Y1(), i.Y2()));
}

// The returned point holds two lengths, not a position: x is the horizontal and y the vertical
// radius, each limited to the image extent.
QPoint CGeometry::RadiusPixel() const {
    const Helper::CBoundedRect& i = m_pOwner->ImageRect();
    const int w = i.X2() - i.X1(), h = i.Y2() - i.Y1();
    if (w <= 0 || h <= 0) return QPoint(0, 0);
    return QPoint(std::clamp(Helper::RoundToInt(float(w) * m_Values.radiusX.GetValue()), 0, w),
                  std::clamp(Helper::RoundToInt(float(h) * m_Values.radiusY.GetValue()), 0, h));
}

QRect CGeometry::BoundingRect() const {
    const Helper::CBoundedRect& i = m_pOwner->ImageRect();
    if (i.X2() - i.X1() <= 0 || i.Y2() - i.Y1() <= 0) return QRect();
    const QPoint c = CentrePixel(), r = RadiusPixel();
    // Each side is clipped to the image on its own, so the box need not be symmetric about the
    // centre. With the image from 6 to 406, a centre at 46 and a radius of 100, the box runs from
    // 6 to 146.
    return QRect(QPoint(std::clamp(c.x() - r.x(), i.X1(), i.X2()), std::clamp(c.y() - r.y(), i.Y1(), i.Y2())),
                 QPoint(std::clamp(c.x() + r.x(), i.X1(), i.X2()), std::clamp(c.y() + r.y(), i.Y1(), i.Y2())));
}

// Inverse of CentrePixel, using the same X2 - X1 divisor: pixel 106 in an image from 6 to 406
// gives 100 / 400 = 0.25. A degenerate image leaves the stored centre unchanged and avoids a
// division by zero.
void CGeometry::SetCentreFromPixel(const QPoint& p) {
    const Helper::CBoundedRect& i = m_pOwner->ImageRect();
    const int w = i.X2() - i.X1(), h = i.Y2() - i.Y1();
    if (w <= 0 || h <= 0) return;
    m_Values.centreX.SetValue(float(p.x() - i.X1()) / float(w));
    m_Values.centreY.SetValue(float(p.y() - i.Y1()) / float(h));
}

void CGeometry::SetRadiusFromPixel(const QPoint& r) {
    const Helper::CBoundedRect& i = m_pOwner->ImageRect();
    const int w = i.X2() - i.X1(), h = i.Y2() - i.Y1();
    if (w <= 0 || h <= 0) return;
    m_Values.radiusX.SetValue(std::max(float(r.x()) / float(w), 0.0f));
    m_Values.radiusY.SetValue(std::max(float(r.y()) / float(h), 0.0f));
}

void CGeometry::WriteRegion(float* table) const {
    if (!table) return;
    // Mode 2 writes every region, otherwise only a hovered or selected one is written. A skipped
    // slot is left untouched, so the caller must zero the table beforehand.
    if (m_pOwner->Painter()->DisplayMode() == 2 || (m_eState >= eHOVERED && m_eState <= eRESIZING))
        m_Values.ToRecord(table + 8 * m_uiIndex);
}

// Derives the handle positions from the current values and image rectangle, and hides handles that
// have too little room. Hover and drag flags are left alone, so code that acts on them has to test
// m_bVisible first.
void CGeometry::PlaceHandles() {
    const QRect b = BoundingRect();
    const Helper::CBoundedRect& i = m_pOwner->ImageRect();
    const QPoint c = CentrePixel();
    const bool valid = b.isValid() && GeoRectValid(i);
    for (CGeometryHandle& h : m_Handles.m_aHandles) {
        if (!valid) {
            h.m_bVisible = false;
            continue;
        }
        int hx, hy;
        bool okX, okY;
        if (h.m_uiBits & CGeometryHandle::eLEFT) {
            hx = b.left();
            // An edge needs 10 pixels between itself and the centre, or 22 when it lies on the
            // image border. With the centre at 20, a left edge at 6 is 14 pixels away: too close
            // if the image starts at 6, enough if the edge lies inside the image.
            okX = c.x() - b.left() >= (b.left() == i.X1() ? 22 : 10);
        } else if (h.m_uiBits & CGeometryHandle::eRIGHT) {
            hx = b.right();
            okX = b.right() - c.x() >= (b.right() == i.X2() ? 22 : 10);
        } else {
            // A top or bottom handle sits in the centre's column, between two corners. It shows
            // only if at least one half of the box is 43 pixels wide: halves of 20 and 50 pass,
            // two halves of 40 do not.
            hx = c.x();
            okX = std::max(c.x() - b.left(), b.right() - c.x()) >= 43;
        }
        if (h.m_uiBits & CGeometryHandle::eTOP) {
            hy = b.top();
            okY = c.y() - b.top() >= (b.top() == i.Y1() ? 22 : 10);
        } else if (h.m_uiBits & CGeometryHandle::eBOTTOM) {
            hy = b.bottom();
            okY = b.bottom() - c.y() >= (b.bottom() == i.Y2() ? 22 : 10);
        } else {
            // The same rule turned by 90 degrees, for the left and right handles in the centre's
            // row.
            hy = c.y();
            okY = std::max(c.y() - b.top(), b.bottom() - c.y()) >= 43;
        }
        h.m_Position = QPoint(hx, hy);
        h.m_bVisible = okX && okY;
    }
}

// Only idle or hovered geometries react to the centre; a selected one is handled through its box
// and handles. The outer rectangle adds the margin around the image, so a centre on the image
// border can be reached from slightly outside.
bool CGeometry::CentreHover(const QPoint& p) const {
    return GeoRectContains(m_pOwner->OuterRect(), p) && (m_eState == eIDLE || m_eState == eHOVERED) &&
           GeoDistance(p, CentrePixel()) < 31;
}

bool CGeometry::BoxOrHandle(const QPoint& p) const {
    const QRect b = BoundingRect();
    if (b.isValid() && b.contains(p)) return true;
    // Handles sit on the edges of the box, so part of their hit circle lies outside it. Without
    // this test, a press there would deselect the geometry instead of starting a resize.
    for (const CGeometryHandle& h : m_Handles.m_aHandles)
        if (h.m_bVisible && h.m_bHovered) return true;
    return false;
}

// Returns the distance to the nearest thing a handle must not be confused with: the centre, for
// edge handles only, and the visible handles in the same row or column. A corner with no such
// neighbour keeps INT_MAX.
int CGeometry::HandleSpacing(const CGeometryHandle& handle) const {
    const QPoint c = CentrePixel();
    const unsigned bits = handle.m_uiBits;
    int m = INT_MAX;
    if (bits == CGeometryHandle::eLEFT || bits == CGeometryHandle::eRIGHT)
        m = std::abs(handle.m_Position.x() - c.x());
    else if (bits == CGeometryHandle::eTOP || bits == CGeometryHandle::eBOTTOM)
        m = std::abs(handle.m_Position.y() - c.y());
    if (m < 1) m = 0;
    constexpr unsigned kVertical = CGeometryHandle::eTOP | CGeometryHandle::eBOTTOM;
    constexpr unsigned kHorizontal = CGeometryHandle::eLEFT | CGeometryHandle::eRIGHT;
    for (const CGeometryHandle& o : m_Handles.m_aHandles) {
        if (&o == &handle || !o.m_bVisible) continue;
        // Equal vertical bits mean the same row, where the x distance counts; equal horizontal
        // bits mean the same column, where the y distance counts. For a centred box of 200 by 100,
        // the left handle is 100 from the centre, 200 from the right handle and 50 from its
        // corners, which gives 50.
        if ((o.m_uiBits & kVertical) == (bits & kVertical))
            m = std::min(m, std::abs(handle.m_Position.x() - o.m_Position.x()));
        if ((o.m_uiBits & kHorizontal) == (bits & kHorizontal))
            m = std::min(m, std::abs(handle.m_Position.y() - o.m_Position.y()));
    }
    return m;
}

bool CGeometry::HandleHover(const CGeometryHandle& handle, const QPoint& p) const {
    // Just under half the spacing keeps neighbouring hit circles apart: a spacing of 50 gives a
    // radius of 24. The limits take over below a spacing of 24, where the radius stays at 10, and
    // from 62 on, where it stays at 30.
    const int r = std::clamp(HandleSpacing(handle) / 2 - 1, 10, 30);
    return GeoDistance(p, handle.m_Position) <= r;
}

void CGeometry::PressSelected(const QPoint& p, Qt::MouseButton button, bool skipOutsideTest) {
    if (button != Qt::LeftButton) return;
    // The press that has just selected the geometry skips this test. The centre can be hit up to
    // about 30 pixels away, which may lie outside a small box, and the geometry would be
    // deselected at once.
    if (!skipOutsideTest && !BoxOrHandle(p)) {
        m_eState = eIDLE;
        return;
    }
    bool dragging = false;
    for (CGeometryHandle& h : m_Handles.m_aHandles) {
        if (!h.m_bVisible || !h.m_bHovered) continue;
        h.m_bDragging = true;
        // Remembering where the handle was gripped keeps it from jumping to the mouse position on
        // the first move.
        h.m_DragOffset = p - h.m_Position;
        dragging = true;
    }
    if (dragging) {
        m_eState = eRESIZING;
    } else {
        m_eState = eMOVING;
        // The grip offset for moving: with the centre at 200 and a press at 207 the offset is 7,
        // so moving the mouse to 250 puts the centre at 243.
        m_MoveOffset = p - CentrePixel();
    }
}

void CGeometry::MousePress(const QPoint& p, Qt::MouseButton button) {
    if (m_eState == eHOVERED && button == Qt::LeftButton) {
        // DeselectAll also resets this geometry, so its own state is set afterwards, and the
        // signal follows once exactly this one is selected. PressSelected comes last, so the same
        // press can already start a move.
        m_pOwner->DeselectAll();
        m_eState = eSELECTED;
        emit SigSelectionChanged();
        PressSelected(p, button, true);
    } else if (m_eState == eSELECTED) {
        PressSelected(p, button, false);
    }
}

void CGeometry::MouseMove(const QPoint& p, Qt::MouseButtons buttons) {
    if (m_eState == eIDLE || m_eState == eHOVERED) {
        // Hover changes only while no button is held, so dragging one geometry across another's
        // centre does not highlight the other.
        if (buttons == Qt::NoButton) m_eState = CentreHover(p) ? eHOVERED : eIDLE;
    } else if (m_eState == eMOVING) {
        SetCentreFromPixel(p - m_MoveOffset);
    } else if (m_eState == eSELECTED || m_eState == eRESIZING) {
        if (!GeoRectValid(m_pOwner->ImageRect())) return;
        for (CGeometryHandle& h : m_Handles.m_aHandles) {
            if (!h.m_bVisible) continue;
            // For a dragged handle this is the position the handle should take, with the grip
            // offset removed.
            const QPoint d = p - h.m_DragOffset;
            if (h.m_bDragging) {
                // Both radii are read anew, so an edge handle changes one of them and passes the
                // other on, while a corner handle changes both. The centre stays fixed, so the
                // opposite edge moves as well.
                const QPoint c = CentrePixel(), r = RadiusPixel();
                int rx = r.x(), ry = r.y();
                if (h.m_uiBits & CGeometryHandle::eLEFT)
                    rx = std::max(c.x() - d.x(), 11);
                else if (h.m_uiBits & CGeometryHandle::eRIGHT)
                    rx = std::max(d.x() - c.x(), 11);
                if (h.m_uiBits & CGeometryHandle::eTOP)
                    ry = std::max(c.y() - d.y(), 11);
                else if (h.m_uiBits & CGeometryHandle::eBOTTOM)
                    ry = std::max(d.y() - c.y(), 11);
                SetRadiusFromPixel(QPoint(rx, ry));
            } else if (buttons == Qt::NoButton) {
                h.m_bHovered = GeoRectContains(m_pOwner->OuterRect(), d) && HandleHover(h, d);
            }
        }
    }
}

void CGeometry::MouseRelease(const QPoint& p, Qt::MouseButton button, Qt::MouseButtons buttons) {
    if (button == Qt::LeftButton) {
        for (CGeometryHandle& h : m_Handles.m_aHandles) {
            if (!h.m_bVisible) continue;
            h.m_bHovered = h.m_bDragging = false;
            h.m_DragOffset = QPoint(0, 0);
        }
    }
    bool finished = false;
    if (m_eState == eMOVING && button == Qt::LeftButton) {
        m_MoveOffset = QPoint(0, 0);
        m_eState = eSELECTED;
        finished = true;
    } else if (m_eState == eRESIZING) {
        m_eState = eSELECTED;
        finished = true;
    }
    // The state is no longer moving or resizing for a finished drag, so this call does not shift
    // the geometry again; it recomputes the hover flags cleared above at the release position.
    MouseMove(p, buttons);
    // Emitted last, when state and flags are settled, and once per drag instead of on each move. A
    // plain click on a centre counts as well, because the press already entered the moving state.
    if (finished) emit SigUpdateGeometry();
}

void CGeometry::Paint(QPainter& painter, float phase) const {
    const QPoint c = CentrePixel();
    const QRect b = BoundingRect();
    const bool active = m_eState >= eHOVERED && m_eState <= eRESIZING;
    const bool difference = m_eState >= eSELECTED && m_eState <= eRESIZING;
    if (active && b.isValid()) {
        // Bounding box: two pairs of edges, each with a dash pattern scaled to its first edge.
        painter.save();
        painter.setBrush(Qt::NoBrush);
        // White in difference mode inverts what lies below, which keeps the lines of a selected
        // geometry visible on bright and dark image parts. A hovered one gets plain white lines.
        if (difference) painter.setCompositionMode(QPainter::CompositionMode_Difference);
        QPen pen(Qt::white, 1, Qt::CustomDashLine);
        const auto drawPair = [&](QPoint a1, QPoint a2, QPoint b1, QPoint b2) {
            const qreal length = std::max(std::abs(a2.x() - a1.x()), std::abs(a2.y() - a1.y()));
            // A pattern of zeros would draw nothing sensible: at least one pixel each.
            pen.setDashPattern({std::max<qreal>(length / 64, 1), std::max<qreal>(length / 32, 1)});
            painter.setPen(pen);
            painter.drawLine(a1, a2);
            painter.drawLine(b1, b2);
        };
        // The lines of both pairs start at the top-left and the bottom-right corner, so the dash
        // pattern is the same when the box is turned by 180 degrees.
        drawPair(b.topLeft(), b.topRight(), b.bottomRight(), b.bottomLeft());
        drawPair(b.topLeft(), b.bottomLeft(), b.bottomRight(), b.topRight());
        painter.restore();

        painter.save();
        painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
        if (difference) painter.setCompositionMode(QPainter::CompositionMode_Difference);
        // Four separate lines starting at the centre, because a clipped box can have arms of
        // different lengths; the dots still begin at the centre in each direction.
        painter.drawLine(c, QPoint(b.left(), c.y()));
        painter.drawLine(c, QPoint(b.right(), c.y()));
        painter.drawLine(c, QPoint(c.x(), b.top()));
        painter.drawLine(c, QPoint(c.x(), b.bottom()));
        painter.restore();
    }

    // Centre marker; unselected markers pulse, fill and ring half a period apart.
    QColor ring, fill;
    if (active) {
        ring = Qt::black;
        fill = Color();
    } else {
        const float t = Helper::WrappedRatio(phase, kGeoPhasePeriod, 0.0f);
        const float t2 = Helper::WrappedRatio(phase, kGeoPhasePeriod, 0.5f);
        fill = Helper::BlendColorsTriangle(QColor(64, 64, 64), Color(), t);
        ring = Helper::BlendColorsTriangle(QColor(0, 0, 0), QColor(128, 128, 128), t2);
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    // Drawn from the largest to the smallest, so each circle leaves a rim of the previous one
    // visible.
    painter.setBrush(ring);
    GUI::DrawCircle(painter, c, 6);
    painter.setBrush(fill);
    GUI::DrawCircle(painter, c, 5);
    painter.setBrush(fill.lighter(120));
    GUI::DrawCircle(painter, c, 3);

    // The caller's painter arrives in Source mode. The sign below is drawn at 40 percent opacity
    // and is meant to blend with the marker, hence SourceOver.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setOpacity(0.4);
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    painter.drawLine(c.x() - 3, c.y(), c.x() + 3, c.y());
    // The horizontal stroke is common to both kinds; the vertical one turns the minus of a
    // negative region into the plus of a positive one.
    if (m_Values.kind == ePOSITIVE) painter.drawLine(c.x(), c.y() - 3, c.x(), c.y() + 3);
    painter.setOpacity(1.0);

    // Handles are drawn only where they can be used: not on a hovered geometry, and not while one
    // is being moved.
    if (m_eState != eSELECTED && m_eState != eRESIZING) return;
    // The outline of the top-left corner handle relative to its position, with its arms reaching 9
    // pixels right and down into the box. The other corners mirror it through sx and sy: the point
    // (9, -1) becomes (-9, -1) at the top-right corner.
    static const int kCornerX[11] = {-1, 7, 9, 9, 7, 3, 3, 1, -1, -3, -3};
    static const int kCornerY[11] = {-3, -3, -1, 1, 3, 3, 7, 9, 9, 7, -1};
    static const int kBarX[8] = {-9, -7, 7, 9, 9, 7, -7, -9};
    static const int kBarY[8] = {-1, -3, -3, -1, 1, 3, 3, 1};
    for (const CGeometryHandle& h : m_Handles.m_aHandles) {
        if (!h.m_bVisible) continue;
        painter.setBrush(h.m_bHovered ? QColor(255, 255, 255) : QColor(160, 160, 160));
        painter.setPen(QPen(QColor(32, 32, 32), 1, Qt::SolidLine));
        const int hx = h.m_Position.x(), hy = h.m_Position.y();
        QPoint points[11];
        unsigned count = 0;
        const unsigned bits = h.m_uiBits;
        int sx = 0, sy = 0;
        if ((bits & 3) == 3) sx = 1, sy = 1;
        else if ((bits & 6) == 6) sx = -1, sy = 1;
        else if ((bits & 12) == 12) sx = -1, sy = -1;
        else if ((bits & 9) == 9) sx = 1, sy = -1;
        if (sx != 0) {
            for (int k = 0; k < 11; ++k) points[k] = QPoint(hx + sx * kCornerX[k], hy + sy * kCornerY[k]);
            count = 11;
        } else if (bits == 1 || bits == 4) {  // vertical bar: the horizontal one turned
            for (int k = 0; k < 8; ++k) points[k] = QPoint(hx + kBarY[k], hy + kBarX[k]);
            count = 8;
        } else if (bits == 2 || bits == 8) {
            for (int k = 0; k < 8; ++k) points[k] = QPoint(hx + kBarX[k], hy + kBarY[k]);
            count = 8;
        }
        if (count) GUI::DrawPolygon(painter, points, count);
    }
}

// ---- the view -----------------------------------------------------------------------------

CGeometryLabel::CGeometryLabel(CGeometryPainter* painter) : GUI::CBaseLabel(painter), m_pPainter(painter) {
    for (int i = 0; i < kCount; ++i) {
        m_apGeometries[i] = new CGeometry(unsigned(i), this);
        connect(m_apGeometries[i], &CGeometry::SigUpdateGeometry, painter, &CGeometryPainter::OnUpdateGeometry);
        connect(m_apGeometries[i], &CGeometry::SigSelectionChanged, painter, &CGeometryPainter::OnSelectionChanged);
    }
    // Without tracking, Qt sends move events only while a button is held, and hover is evaluated
    // only when none is.
    setMouseTracking(true);
    // Clear goes through all the geometry pointers, so it has to follow the loop that creates
    // them.
    Clear();
}

CGeometryLabel::~CGeometryLabel() {
    // The geometries are also children of this label; deleting a QObject removes it from its
    // parent, so the base destructor does not delete them a second time.
    for (CGeometry*& g : m_apGeometries) {
        delete g;
        g = nullptr;
    }
    m_DisplayBuffer.Destroy();
}

void CGeometryLabel::SetRecordedImageSize(int width, int height) {
    m_iImageWidth = std::max(width, 0);
    m_iImageHeight = std::max(height, 0);
}

void CGeometryLabel::AdvancePhase(float ms) {
    if (!HasPixmap()) return;
    // The phase wraps within the period: 1990 plus 33 milliseconds gives 23.
    m_fPhase = std::fmod(m_fPhase + ms, kGeoPhasePeriod);
    // Written as a negated comparison so that NaN, for which every comparison is false, is reset
    // to 0 along with negative values.
    if (!(m_fPhase > 0.0f)) m_fPhase = 0.0f;
}

// Fits the image into the label, updates the rectangles and handles, then renders into the display
// buffer and turns that into the pixmap. Whenever a step fails, the function returns early and the
// previous pixmap stays on display.
void CGeometryLabel::UpdateImage() {
    int width = 0, height = 0;
    const quint16* image = m_pPainter->CurrentImage(width, height);
    // The host's image must have exactly the recorded size; one of another size is not rendered.
    if (m_iImageWidth < 1 || m_iImageHeight < 1 || !image || width != m_iImageWidth || height != m_iImageHeight)
        return;
    const QRect contents = contentsRect();
    const int cw = contents.width(), ch = contents.height();
    if (cw <= 2 * kGeoViewMargin || ch <= 2 * kGeoViewMargin) return;

    m_OuterRect.SetHorizontalRange({0, cw - 1});
    m_OuterRect.SetVerticalRange({0, ch - 1});
    const int aw = cw - 2 * kGeoViewMargin, ah = ch - 2 * kGeoViewMargin;
    float l = 0.0f, t = 0.0f, r = 1.0f, b = 1.0f;
    MP_UI_CalcFitRectF(aw, ah, width, height, &l, &t, &r, &b);

    Helper::CBoundedRect reference;
    // Inclusive bounds in label coordinates: with aw = 400 the range is 6 to 405, which is 400
    // pixels.
    reference.SetHorizontalRange({kGeoViewMargin, aw + kGeoViewMargin - 1});
    reference.SetVerticalRange({kGeoViewMargin, ah + kGeoViewMargin - 1});
    reference.SetToFullRange();
    Helper::CBoundedRectF relative;
    relative.SetValue(l, t, r, b);
    m_ImageRect = Helper::CBoundedRect(reference, relative);
    m_ImageRect.LimitRangesToValue();

    // The margin always fits, since the image rectangle starts at 6 at the earliest. For a label
    // 412 wide, X2 is at most 405, and 405 + 6 = 411 is the last column.
    m_OuterRect.SetValue(m_ImageRect.X1() - kGeoViewMargin, m_ImageRect.Y1() - kGeoViewMargin,
                         m_ImageRect.X2() + kGeoViewMargin, m_ImageRect.Y2() + kGeoViewMargin);
    m_OuterRect.LimitRangesToValue();

    // Has to follow the new image rectangle, from which the handle positions are computed, and
    // precede the next paint or hit test.
    for (CGeometry* g : m_apGeometries)
        if (g->IsUsed()) g->PlaceHandles();

    const float* table = nullptr;
    int count = 0;
    if (m_pPainter->IsMouseInside() && m_pPainter->DisplayMode() != 0) {
        // WriteRegion skips regions that are not to be shown, so records of an earlier rendering
        // would remain without this.
        std::memset(m_afRegionTable, 0, sizeof(m_afRegionTable));
        for (CGeometry* g : m_apGeometries) g->WriteRegion(m_afRegionTable);
        table = m_afRegionTable;
        count = kCount * 8;
    }
    m_bRenderedWithTable = table != nullptr;

    try {
        m_DisplayBuffer.tCreate(uint32_t(aw) * uint32_t(ah), Helper::eCP_ON_CREATE);
    } catch (const std::bad_alloc&) {
        GUI::LogLine(QStringLiteral("CGeometryLabel::UpdateImage() -> Display buffer not available"));
        return;
    }
    unsigned int* buffer = m_DisplayBuffer.HandleClearPolicy();
    if (!buffer) return;
    if (MP_UI_RenderMaskView(aw, ah, buffer, width, height, image, table, count, m_pPainter->DisplayStrength()) != 1)
        return;
    // This QImage wraps the buffer without copying it, so the buffer must stay allocated and
    // unchanged while the image is in use. Rows are 4 * aw bytes with no padding.
    const QImage view(reinterpret_cast<const uchar*>(buffer), aw, ah, 4 * aw, QImage::Format_ARGB32);
    ThreadSafePixmap pixmap(&view);
    m_Pixmap = pixmap.m_Pixmap;
}

void CGeometryLabel::paintEvent(QPaintEvent*) {
    if (!HasPixmap()) return;
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // The pixmap covers only the area inside the margins, so it is shifted by the margin to line
    // up with the label coordinates of the image rectangle and the mouse.
    painter.drawPixmap(kGeoViewMargin, kGeoViewMargin, m_Pixmap);
    // The markers and boxes appear only while the mouse is inside the painter; otherwise the image
    // is shown alone.
    if (!m_pPainter->IsMouseInside()) return;
    for (CGeometry* g : m_apGeometries) {
        if (!g->IsUsed()) continue;
        // Paint changes opacity, pen and composition mode; restoring them gives the next geometry
        // the same starting state.
        painter.save();
        g->Paint(painter, m_fPhase);
        painter.restore();
    }
}

void CGeometryLabel::mousePressEvent(QMouseEvent* event) {
    if (HasPixmap()) {
        const QPoint p = event->position().toPoint();
        // All used geometries see the same press. A hovered centre wins over an already selected
        // geometry in any slot order, because MousePress deselects the rest; among several hovered
        // centres the lowest slot wins, as the others are idle by the time their turn comes.
        for (CGeometry* g : m_apGeometries)
            if (g->IsUsed()) g->MousePress(p, event->button());
        emit SigUpdate();
    }
    GUI::CBaseLabel::mousePressEvent(event);
}

void CGeometryLabel::mouseMoveEvent(QMouseEvent* event) {
    if (HasPixmap()) {
        const QPoint p = event->position().toPoint();
        for (CGeometry* g : m_apGeometries)
            if (g->IsUsed()) g->MouseMove(p, event->buttons());
        emit SigUpdate();
    }
    GUI::CBaseLabel::mouseMoveEvent(event);
}

void CGeometryLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (HasPixmap()) {
        const QPoint p = event->position().toPoint();
        for (CGeometry* g : m_apGeometries)
            if (g->IsUsed()) g->MouseRelease(p, event->button(), event->buttons());
        emit SigUpdate();
    }
    GUI::CBaseLabel::mouseReleaseEvent(event);
}

void CGeometryLabel::leaveEvent(QEvent* event) {
    if (HasPixmap()) {
        // No further moves arrive once the mouse is gone, so a highlighted handle would otherwise
        // stay lit. Drags are not touched.
        for (CGeometry* g : m_apGeometries)
            for (CGeometryHandle& h : g->m_Handles.m_aHandles) h.m_bHovered = false;
        emit SigUpdate();
    }
    GUI::CBaseLabel::leaveEvent(event);
}

// ---- list operations ------------------------------------------------------------------------

void CGeometryLabel::DeselectAll() {
    // Emits nothing; the callers select another geometry afterwards and announce that themselves.
    for (CGeometry* g : m_apGeometries)
        if (g->m_eState != CGeometry::eIDLE) g->m_eState = CGeometry::eIDLE;
}

int CGeometryLabel::SelectedIndex() const {
    // Moving and resizing count as selected. The selecting functions here call DeselectAll first,
    // so the first hit is the only one.
    for (int i = 0; i < kCount; ++i)
        if (m_apGeometries[i]->IsSelectedState()) return i;
    return -1;
}

int CGeometryLabel::FreeSlot() const {
    for (int i = 0; i < kCount; ++i)
        if (!m_apGeometries[i]->IsUsed()) return i;
    return -1;
}

int CGeometryLabel::CountUsed() const {
    int n = 0;
    for (const CGeometry* g : m_apGeometries) n += g->IsUsed() ? 1 : 0;
    return n;
}

void CGeometryLabel::AddGeometry(bool positive) {
    const int slot = FreeSlot();
    // With all 32 slots in use nothing happens, and the current selection is kept.
    if (slot < 0) return;
    DeselectAll();
    CGeometry* g = m_apGeometries[slot];
    g->SetDefaults(positive);
    g->m_eState = CGeometry::eSELECTED;
    emit g->SigSelectionChanged();
}

void CGeometryLabel::DuplicateSelected() {
    // Both indices are taken before DeselectAll, after which the selected one could no longer be
    // found.
    const int selected = SelectedIndex(), slot = FreeSlot();
    if (selected < 0 || slot < 0) return;
    DeselectAll();
    CGeometry* g = m_apGeometries[slot];
    g->Clear();
    // Only the values are copied; state and handles belong to the slot. The copy is then placed in
    // the middle of the image, whatever the position of its source.
    g->m_Values = m_apGeometries[selected]->m_Values;
    g->m_Values.centreX.SetValue(0.5f);
    g->m_Values.centreY.SetValue(0.5f);
    g->m_eState = CGeometry::eSELECTED;
    emit g->SigSelectionChanged();
}

void CGeometryLabel::DeleteSelected() {
    const int selected = SelectedIndex();
    if (selected < 0) return;
    DeselectAll();
    // Moves the later regions down by one to close the gap: with slots 0 to 3 used and 1 deleted,
    // 2 goes to 1 and 3 to 2, and slot 3 becomes empty. Clearing each slot first drops the handle
    // state of the region it held before.
    for (int i = selected; i < kCount - 1; ++i) {
        m_apGeometries[i]->Clear();
        m_apGeometries[i]->m_Values = m_apGeometries[i + 1]->m_Values;
    }
    m_apGeometries[kCount - 1]->Clear();
    // The highest used slot becomes the new selection, slot 2 in that example; with no region
    // left, nothing is selected.
    for (int i = kCount - 1; i >= 0; --i) {
        if (!m_apGeometries[i]->IsUsed()) continue;
        m_apGeometries[i]->m_eState = CGeometry::eSELECTED;
        emit m_apGeometries[i]->SigSelectionChanged();
        break;
    }
}

// Swaps the two kinds and leaves an empty slot empty, so it can be applied to any index. It emits
// no signal, which leaves writing the change back to the caller.
void CGeometryLabel::InvertGeometry(int index) {
    if (index < 0 || index >= kCount) return;
    SGeometryValues& v = m_apGeometries[index]->m_Values;
    if (v.kind == CGeometry::ePOSITIVE)
        v.kind = CGeometry::eNEGATIVE;
    else if (v.kind == CGeometry::eNEGATIVE)
        v.kind = CGeometry::ePOSITIVE;
}

void CGeometryLabel::SelectGeometry(int index) {
    // Checked before DeselectAll, so a request for an unused slot keeps the current selection.
    if (index < 0 || index >= kCount || !m_apGeometries[index]->IsUsed()) return;
    DeselectAll();
    m_apGeometries[index]->m_eState = CGeometry::eSELECTED;
    emit m_apGeometries[index]->SigSelectionChanged();
}

// Steps by slot index and wraps at the highest used slot: with 3 as the last, next from 3 gives 0
// and previous from 0 gives 3. Without a selection, s is -1, so next starts at slot 0 and previous
// at the last. A step onto an unused slot is refused by SelectGeometry, so stepping relies on the
// used slots being contiguous.
void CGeometryLabel::SelectOther(bool next) {
    int last = -1;
    for (int i = 0; i < kCount; ++i)
        if (m_apGeometries[i]->IsUsed()) last = i;
    if (last < 0) return;
    const int s = SelectedIndex();
    int i;
    if (next) {
        i = s + 1;
        if (i > last) i = 0;
    } else {
        i = s - 1;
        if (i < 0 || s < 0) i = last;
    }
    SelectGeometry(i);
}

SGeometryValues CGeometryLabel::GetSelectedValues() const {
    const int s = SelectedIndex();
    if (s >= 0) return m_apGeometries[s]->m_Values;
    // Without a selection the caller gets an empty record, recognisable by its kind, instead of an
    // error.
    SGeometryValues cleared;
    cleared.Clear();
    return cleared;
}

void CGeometryLabel::Clear() {
    // The recorded size, the phase and the pixmap are kept; the rectangles are computed again by
    // the next successful UpdateImage.
    for (CGeometry* g : m_apGeometries) g->Clear();
    m_OuterRect = Helper::CBoundedRect();
    m_ImageRect = Helper::CBoundedRect();
    std::memset(m_afRegionTable, 0, sizeof(m_afRegionTable));
}
