// The crop window's selection model (limits, handles, mouse and keyboard edits, the overlay with
// helper lines, golden spiral and centre marking) and its image view.
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QShortcut>
#include <algorithm>
#include <cmath>

#include "app/shortcut_table.h"
#include "core/mp_settings.h"
#include "gui/gui_helpers.h"
#include "app/crop_subtitle.h"
#include "modules/tools/crop_window.h"

namespace {

int CropRound(float v) { return Helper::RoundToInt(v); }

// The handles in table order: id and which corner/edge position they take.
const int kCropHandleIds[CCropSelection::kHandleCount] = {3, 6, 12, 9, 2, 8, 1, 4, 16};

// Corner ids are the sum of two edge bits: 3 is left 1 plus top 2, 6 is top 2 plus right 4, 12 is
// right 4 plus bottom 8, 9 is left 1 plus bottom 8. OnMouseMove tests these bits, so a corner drag
// moves two edges.
bool CropIsCorner(int id) { return id == 3 || id == 6 || id == 12 || id == 9; }

}  // namespace

// Leaves iId and pOwner alone, because the model's constructor sets them once and they must
// survive a reset.
void SCropHandle::Reset() {
    bEnabled = bHovered = bActive = false;
    pntPos = pntGrab = QPoint();
}

// ---- the model ------------------------------------------------------------------------------

CCropSelection::CCropSelection(const SCropData* data, int lw) : m_pData(data), m_iLw(std::max(lw, 3)) {
    // The slot number ties an id to its position: UpdateHandles lists its points in the same order
    // as kCropHandleIds, so the two tables must change together.
    for (int i = 0; i < kHandleCount; ++i) {
        m_aHandles[i].pOwner = this;
        m_aHandles[i].iId = kCropHandleIds[i];
    }
    Reset();
}

// SetDisplayRect returns early while a display rect is present, so clearing it here is what lets a
// new one in.
void CCropSelection::Reset() {
    m_Display = Helper::CBoundedRect();
    m_Initial = Helper::CBoundedRect();
    m_Selection = Helper::CBoundedRect();
    m_fRatioMin = m_fRatioMax = 1.0f;
    // -1 means that no spiral direction has been chosen yet, so the next paint decides by the
    // plain ratio, without hysteresis.
    m_iSpiralOrientation = -1;
    m_DrawnX.clear();
    m_DrawnY.clear();
    for (SCropHandle& h : m_aHandles) h.Reset();
}

bool CCropSelection::SameValues(const Helper::CBoundedRect& a, const Helper::CBoundedRect& b) {
    return a.X1() == b.X1() && a.Y1() == b.Y1() && a.X2() == b.X2() && a.Y2() == b.Y2();
}

QRect CCropSelection::SelectionRect() const {
    return QRect(QPoint(m_Selection.X1(), m_Selection.Y1()), QPoint(m_Selection.X2(), m_Selection.Y2()));
}

// Takes effect only while the model has no display rect, so repeated calls can't overwrite a
// selection the user has already edited.
void CCropSelection::SetDisplayRect(const Helper::CBoundedRect& r) {
    if (HasDisplayRect()) return;
    m_Display = r;
    // The incoming right and bottom edges are exclusive, the model's are inclusive: 10 to 110
    // becomes 10 to 109. This has to happen before InitialRect, which derives the first selection
    // from m_Display.
    m_Display.SetValue(r.X1(), r.Y1(), r.X2() - 1, r.Y2() - 1);
    m_Display.LimitRangesToValue();
    m_Initial = InitialRect(m_Display);
    m_Selection = m_Initial;
    const int m = MinSide();
    const int w = r.X2() - r.X1(), h = r.Y2() - r.Y1();
    // The extreme width to height ratios a crop can reach, from the sizes before the one pixel
    // cut. With a MinSide() of 20 and a 200 x 100 area they are 20 / 100 = 0.2 and 200 / 20 = 10.
    // A side below one pixel gives 0 instead of a division by zero.
    m_fRatioMin = h >= 1 ? float(m) / float(h) : 0.0f;
    m_fRatioMax = w >= 1 ? float(w) / float(m) : 0.0f;
}

Helper::CBoundedRect CCropSelection::InitialRect(const Helper::CBoundedRect& d) const {
    const float r = Aspect();
    const float H = float(d.Y2() - d.Y1());
    // An aspect that isn't positive means a free ratio, which starts with the whole area; an area
    // without height takes the same way out before W / H divides by it.
    if (!(r > 0.0f) || !(H > 0.0f)) return d;
    const float W = float(std::max(d.X2() - d.X1(), 0));
    float w, h;
    if (W / H >= r) {
        w = H * r;
        h = H;
    } else {
        w = W;
        h = W / r;
    }
    const float ox = std::max((W - w) / 2.0f, 0.0f), oy = std::max((H - h) / 2.0f, 0.0f);
    Helper::CBoundedRect result = d;
    result.SetValue(CropRound(float(d.X1()) + ox), CropRound(float(d.Y1()) + oy), CropRound(float(d.X1()) + w + ox),
                    CropRound(float(d.Y1()) + h + oy));
    return result;
}

// With the image's own ratio the selection is compared with its starting rectangle, so a rounding
// difference from the display area doesn't count as a crop. With other ratios the starting
// rectangle itself counts as a crop when it is smaller than the display area.
bool CCropSelection::IsCropped() const {
    if (!HasDisplayRect()) return false;
    if (m_pData && m_pData->aspect.eRatio == CAspectRatio::eIMAGE) return !SameValues(m_Selection, m_Initial);
    return !SameValues(m_Selection, m_Display);
}

// The borders belong to the selection. An uncropped selection contains no point, so it can't be
// hovered for moving, and a double click on it resets nothing.
bool CCropSelection::Contains(const QPoint& p) const {
    return IsCropped() && p.x() >= m_Selection.X1() && p.x() <= m_Selection.X2() && p.y() >= m_Selection.Y1() &&
           p.y() <= m_Selection.Y2();
}

// Gives the selection's edges as fractions of the display area, independent of the window size.
// With a display of 10..109 and a selection of 10..59 the right edge is 49 / 99, about 0.495.
// Without a crop, or with an area that has no extent, the result is the full 0..1 square.
Helper::CBoundedRectF CCropSelection::GetRelativeRect() const {
    Helper::CBoundedRectF r;
    r.SetValue(0.0f, 0.0f, 1.0f, 1.0f);
    if (!IsCropped()) return r;
    const float dw = float(m_Display.X2() - m_Display.X1()), dh = float(m_Display.Y2() - m_Display.Y1());
    if (!(dw > 0.0f) || !(dh > 0.0f)) return r;
    r.SetValue(float(m_Selection.X1() - m_Display.X1()) / dw, float(m_Selection.Y1() - m_Display.Y1()) / dh,
               float(m_Selection.X2() - m_Display.X1()) / dw, float(m_Selection.Y2() - m_Display.Y1()) / dh);
    return r;
}

// The inverse of GetRelativeRect. m_Size is read as the right and bottom edges, not as width and
// height, so both corners are measured from the display's top left.
void CCropSelection::SetRelativeRect(const Helper::CBoundedRectF& rel) {
    if (!HasDisplayRect()) return;
    const float dw = float(m_Display.X2() - m_Display.X1()), dh = float(m_Display.Y2() - m_Display.Y1());
    m_Selection.SetValue(m_Display.X1() + CropRound(dw * rel.m_Position.m_X.m_fValue),
                         m_Display.Y1() + CropRound(dh * rel.m_Position.m_Y.m_fValue),
                         m_Display.X1() + CropRound(dw * rel.m_Size.m_X.m_fValue),
                         m_Display.Y1() + CropRound(dh * rel.m_Size.m_Y.m_fValue));
}

QPoint CCropSelection::Centre() const {
    return QPoint((m_Selection.X1() + m_Selection.X2()) / 2, (m_Selection.Y1() + m_Selection.Y2()) / 2);
}

// Moves the handles to the current selection and decides which can be used. MoveBy and OnMouseMove
// end with this call; SetDisplayRect and SetRelativeRect leave it to whoever calls them.
void CCropSelection::UpdateHandles() {
    if (!HasDisplayRect()) return;
    const int x1 = m_Selection.X1(), y1 = m_Selection.Y1(), x2 = m_Selection.X2(), y2 = m_Selection.Y2();
    const int cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
    const QPoint positions[kHandleCount] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {cx, y1},
                                            {cx, y2}, {x1, cy}, {x2, cy}, {cx, cy}};
    const int m = MinSide();
    const bool wide = x2 - x1 >= m, high = y2 - y1 >= m;
    for (int i = 0; i < kHandleCount; ++i) {
        SCropHandle& h = m_aHandles[i];
        h.pntPos = positions[i];
        if (h.iId == eMOVE)
            h.bEnabled = true;
        else if (CropIsCorner(h.iId))
            h.bEnabled = !(Aspect() > 0.0f) && wide && high;
        else if (h.iId == eLEFT || h.iId == eRIGHT)
            h.bEnabled = wide;
        else
            h.bEnabled = high;
    }
}

bool CCropSelection::IsDragging() const {
    for (const SCropHandle& h : m_aHandles)
        if (h.bEnabled && h.bActive) return true;
    return false;
}

// Hover is frozen while a button is down or the handle is dragged, so passing over other handles
// during a drag doesn't select them. Edge and corner handles react within three line widths of
// their point, 12 pixels for a width of 4; the move handle reacts anywhere in the cropped
// selection.
void CCropSelection::UpdateHover(SCropHandle& h, const QPoint& mouse, Qt::MouseButtons buttons) {
    if (!h.bEnabled || h.bActive || buttons != Qt::NoButton) return;
    if (h.iId == eMOVE)
        h.bHovered = Contains(mouse);
    else
        h.bHovered = Helper::Distance(QPointF(mouse), QPointF(h.pntPos)) <= float(3 * m_iLw);
}

// Only a handle that an earlier mouse move marked as hovered can be grabbed. Several may become
// active at once, such as an edge and the move handle; OnMouseMove settles which one counts.
void CCropSelection::OnMousePress(const QPoint& pos, Qt::MouseButton button) {
    m_LastMouse = pos;
    if (!HasDisplayRect() || button != Qt::LeftButton) return;
    for (SCropHandle& h : m_aHandles) {
        if (!h.bEnabled || !h.bHovered) continue;
        // Keeps the distance between pointer and handle so that the handle doesn't jump: pressed
        // at 104 on a handle at 100, the offset is 4, and a move to 110 puts the handle at 106.
        h.pntGrab = pos - h.pntPos;
        h.bActive = true;
    }
}

void CCropSelection::OnMouseRelease(const QPoint& pos, Qt::MouseButton button, Qt::MouseButtons buttons) {
    m_LastMouse = pos;
    if (!HasDisplayRect() || button != Qt::LeftButton) return;
    for (SCropHandle& h : m_aHandles) {
        if (!h.bEnabled) continue;
        h.pntGrab = QPoint();
        // bActive must be cleared before UpdateHover, which skips active handles; otherwise the
        // handle under the pointer would not light up again after the drag.
        h.bHovered = h.bActive = false;
        if (buttons == Qt::NoButton) UpdateHover(h, pos, buttons);
    }
}

void CCropSelection::OnLeave() {
    if (!HasDisplayRect()) return;
    for (SCropHandle& h : m_aHandles) {
        if (!h.bEnabled) continue;
        h.bHovered = h.bActive = false;
        h.pntGrab = QPoint();
    }
}

// Computes how far each edge may travel while the opposite edge stays put or, with centre crop,
// mirrors it. Ranges respect the minimum side and the display area.
CCropSelection::SEdgeRanges CCropSelection::EdgeRanges() const {
    const Helper::CBoundedRect& D = m_Display;
    const int x1 = m_Selection.X1(), y1 = m_Selection.Y1(), x2 = m_Selection.X2(), y2 = m_Selection.Y2();
    const float m = float(MinSide());
    const QPoint c = Centre();
    SEdgeRanges r;
    if (!CenterCrop()) {
        // The left edge may go from the display border up to one minimum side before the right
        // edge; the other three follow the same pattern.
        r.left = {D.X1(), CropRound(float(x2) - m)};
        r.right = {CropRound(float(x1) + m), D.X2()};
        r.top = {D.Y1(), CropRound(float(y2) - m)};
        r.bottom = {CropRound(float(y1) + m), D.Y2()};
    } else {
        const float h = m / 2.0f;
        // An edge may go no further out than the mirrored one has room for. With a display of
        // 0..199 and a centre at 80, the right edge ends at 2 * 80 - 0 = 160, although the display
        // goes on to 199.
        r.left = {2 * c.x() - D.X2(), CropRound(float(c.x()) - h)};
        r.right = {CropRound(float(c.x()) + h), 2 * c.x() - D.X1()};
        r.top = {2 * c.y() - D.Y2(), CropRound(float(c.y()) - h)};
        r.bottom = {CropRound(float(c.y()) + h), 2 * c.y() - D.Y1()};
    }
    // Brings limits beyond the display back to its border. If x2 is 15 and the minimum side 20,
    // the left edge's upper limit of -5 becomes 0, which leaves it the range 0..0.
    const auto clampX = [&D](SRange& s) {
        s.lo = std::clamp(s.lo, D.X1(), D.X2());
        s.hi = std::clamp(s.hi, D.X1(), D.X2());
    };
    const auto clampY = [&D](SRange& s) {
        s.lo = std::clamp(s.lo, D.Y1(), D.Y2());
        s.hi = std::clamp(s.hi, D.Y1(), D.Y2());
    };
    clampX(r.left);
    clampX(r.right);
    clampY(r.top);
    clampY(r.bottom);
    const float a = Aspect();
    if (CenterCrop() && a > 0.0f) {
        // W1 and H1 are the smallest reachable width and height, W2 and H2 the largest. They are
        // taken before the ranges change, so for each limit at most one direction is tightened.
        const float W1 = float(r.right.lo - r.left.hi), W2 = float(r.right.hi - r.left.lo);
        const float H1 = float(r.bottom.lo - r.top.hi), H2 = float(r.bottom.hi - r.top.lo);
        const float cx = float(c.x()), cy = float(c.y());
        // Width and height must reach their limits together. With W1 = H1 = 20 and aspect 2, a
        // height of 20 needs a width of 40, so the inner limits move to the centre plus and minus
        // 20.
        if (H1 > W1 / a) {
            r.right.lo = CropRound(cx + H1 * a / 2.0f);
            r.left.hi = CropRound(cx - H1 * a / 2.0f);
        }
        // The same for the largest size: W2 = 160 with aspect 2 would need a height of 80, so with
        // H2 = 60 the width is held to 120.
        if (W2 / a > H2) {
            r.right.hi = CropRound(cx + H2 * a / 2.0f);
            r.left.lo = CropRound(cx - H2 * a / 2.0f);
        }
        if (W1 / a > H1) {
            r.bottom.lo = CropRound(cy + W1 / a / 2.0f);
            r.top.hi = CropRound(cy - W1 / a / 2.0f);
        }
        if (H2 > W2 / a) {
            r.bottom.hi = CropRound(cy + W2 / a / 2.0f);
            r.top.lo = CropRound(cy - W2 / a / 2.0f);
        }
        clampX(r.left);
        clampX(r.right);
        clampY(r.top);
        clampY(r.bottom);
    }
    return r;
}

// Adjusts p (x1, y1, x2, y2) to the aspect after an edge was dragged: the other axis is recomputed
// around the selection's centre. Needs a positive aspect, since it divides by it.
void CCropSelection::FitToAspect(int p[4], int id, const SEdgeRanges&) const {
    const float r = Aspect();
    const Helper::CBoundedRect& D = m_Display;
    const QPoint c = Centre();
    const float hMin = float(MinSide()) / 2.0f;
    const bool centre = CenterCrop();
    if (id & (eLEFT | eRIGHT)) {
        // The half height can't exceed the distance from the centre to the nearer border. That may
        // be below half the minimum side, which is why the clamp orders its two limits first.
        const float hMax = float(std::min(c.y() - D.Y1(), D.Y2() - c.y()));
        float half = float(p[2] - p[0] + 1) / (2.0f * r);
        half = Helper::ClampBetween(half, std::min(hMin, hMax), std::max(hMin, hMax));
        p[1] = CropRound(float(c.y()) - half);
        p[3] = CropRound(float(c.y()) + half);
        // The height may have been clamped, so the dragged edge is taken back to match. With
        // aspect 2, a display height of 0..99, a centre at 50 and a width of 0..199, the half
        // height of 50 is cut to 49, the rows become 1..99, and the right edge moves to 99 * 2 =
        // 198. With centre crop the dragged pair stays, as EdgeRanges has already limited it.
        if (!centre) {
            const float h = float(p[3] - p[1] + 1);
            if (id & eLEFT)
                p[0] = CropRound(float(p[2]) - h * r);
            else
                p[2] = CropRound(float(p[0]) + h * r);
        }
    } else if (id & (eTOP | eBOTTOM)) {
        const float hMax = float(std::min(c.x() - D.X1(), D.X2() - c.x()));
        float half = float(CropRound(r * 0.5f * float(p[3] - p[1] + 1)));
        half = Helper::ClampBetween(half, std::min(hMin, hMax), std::max(hMin, hMax));
        p[0] = CropRound(float(c.x()) - half);
        p[2] = CropRound(float(c.x()) + half);
        if (!centre) {
            const float w = float(p[2] - p[0] + 1);
            if (id & eTOP)
                p[1] = CropRound(float(p[3]) - w / r);
            else
                p[3] = CropRound(float(p[1]) + w / r);
        }
    }
}

void CCropSelection::OnMouseMove(const QPoint& pos, Qt::MouseButtons buttons) {
    m_LastMouse = pos;
    if (!HasDisplayRect()) return;
    SCropHandle* dragged = nullptr;
    for (SCropHandle& h : m_aHandles)
        if (h.bEnabled && h.bActive) {
            // The first active handle in table order wins. The move handle is last, so a corner or
            // edge grabbed inside the selection resizes it instead of moving it.
            dragged = &h;
            break;
        }
    if (!dragged) {
        for (SCropHandle& h : m_aHandles) UpdateHover(h, pos, buttons);
        return;
    }
    // Removes the grab offset and keeps the handle's point inside the display, even when the
    // pointer leaves it.
    const QPoint p = Helper::ClampPoint(pos - dragged->pntGrab, QPoint(m_Display.X1(), m_Display.Y1()),
                                        QPoint(m_Display.X2(), m_Display.Y2()));
    if (dragged->iId == eMOVE) {
        MoveBy(p.x() - dragged->pntPos.x(), p.y() - dragged->pntPos.y());
        return;
    }
    const SEdgeRanges ranges = EdgeRanges();
    const SRange* edgeRange[4] = {&ranges.left, &ranges.top, &ranges.right, &ranges.bottom};
    int v[4] = {m_Selection.X1(), m_Selection.Y1(), m_Selection.X2(), m_Selection.Y2()};
    const QPoint c = Centre();
    const int centreOf[4] = {c.x(), c.y(), c.x(), c.y()};
    const int coordinate[4] = {p.x(), p.y(), p.x(), p.y()};
    const int bits[4] = {eLEFT, eTOP, eRIGHT, eBOTTOM};
    for (int k = 0; k < 4; ++k) {
        if (!(dragged->iId & bits[k])) continue;
        v[k] = Helper::ClampBetween(coordinate[k], edgeRange[k]->lo, edgeRange[k]->hi);
        if (CenterCrop()) {
            // Edges are ordered left, top, right, bottom, so two steps on is the opposite one. It
            // is mirrored at the centre: with the centre at 100, a left edge at 30 puts the right
            // edge at 170.
            const int o = (k + 2) % 4;
            v[o] = Helper::ClampBetween(2 * centreOf[k] - v[k], edgeRange[o]->lo, edgeRange[o]->hi);
        }
    }
    if (Aspect() > 0.0f) FitToAspect(v, dragged->iId, ranges);
    // FitToAspect rounds and recomputes edges, so each one is held to its range again before it is
    // stored.
    for (int k = 0; k < 4; ++k) v[k] = Helper::ClampBetween(v[k], edgeRange[k]->lo, edgeRange[k]->hi);
    m_Selection.SetValue(v[0], v[1], v[2], v[3]);
    UpdateHandles();
}

// Shifts the selection without changing its size and stops at the display border. For a display of
// 0..199 and a selection of 150..190, a step of 20 would give 170..210; it ends at 159..199. Used
// by both the mouse drag and the keyboard shortcuts.
void CCropSelection::MoveBy(int dx, int dy) {
    if ((dx == 0 && dy == 0) || !Valid(m_Selection) || !HasDisplayRect()) return;
    const Helper::CBoundedRect& D = m_Display;
    const int w = std::max(m_Selection.X2() - m_Selection.X1(), 0);
    const int h = std::max(m_Selection.Y2() - m_Selection.Y1(), 0);
    int x1 = m_Selection.X1() + dx, x2 = m_Selection.X2() + dx;
    int y1 = m_Selection.Y1() + dy, y2 = m_Selection.Y2() + dy;
    if (x1 < D.X1()) {
        x1 = D.X1();
        x2 = x1 + w;
    }
    if (y1 < D.Y1()) {
        y1 = D.Y1();
        y2 = y1 + h;
    }
    if (x2 > D.X2()) {
        x2 = D.X2();
        x1 = x2 - w;
    }
    if (y2 > D.Y2()) {
        y2 = D.Y2();
        y1 = y2 - h;
    }
    m_Selection.SetValue(x1, y1, x2, y2);
    UpdateHandles();
}

// ---- painting -------------------------------------------------------------------------------

int CCropSelection::UpdateSpiralOrientation() {
    // Picks 1 (first split across the height) for tall selections and 0 (first split across the
    // width) for wide ones. A band of 0.95 to 1.05 keeps the last choice, so a nearly square
    // selection doesn't make the spiral flip during a drag: at 1.02, a 1 stays 1.
    const float h = float(m_Selection.Y2() - m_Selection.Y1());
    const float r = h > 0.0f ? float(m_Selection.X2() - m_Selection.X1()) / h : 1.0f;
    int o;
    if (m_iSpiralOrientation == 1)
        o = r <= 1.05f ? 1 : 0;
    else if (m_iSpiralOrientation == 0)
        o = r < 0.95f ? 1 : 0;
    else
        o = r < 1.0f ? 1 : 0;
    m_iSpiralOrientation = o;
    return o;
}

void CCropSelection::PaintOverlay(QPainter& painter) {
    if (!HasDisplayRect()) return;
    painter.save();
    // The colour is packed with red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7.
    const int grid = MP_UI_GetGridColor(1);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setPen(QPen(QColor((grid >> 16) & 255, (grid >> 8) & 255, grid & 255), 1, Qt::DashDotLine));
    painter.setBrush(Qt::NoBrush);
    const int x1 = m_Selection.X1(), y1 = m_Selection.Y1(), x2 = m_Selection.X2(), y2 = m_Selection.Y2();
    painter.drawLine(x1, y1, x2, y1);
    painter.drawLine(x2, y1, x2, y2);
    painter.drawLine(x2, y2, x1, y2);
    painter.drawLine(x1, y2, x1, y1);
    painter.restore();
    PaintHelpers(painter);
    // Handles are drawn last, above the helper lines, and are hidden during a drag so that they
    // don't cover the edge being placed.
    if (!IsDragging())
        for (const SCropHandle& h : m_aHandles) PaintHandle(painter, h);
}

void CCropSelection::PaintHelpers(QPainter& painter) {
    if (!m_pData) return;
    const SCropData& d = *m_pData;
    const int x1 = m_Selection.X1(), y1 = m_Selection.Y1(), x2 = m_Selection.X2(), y2 = m_Selection.Y2();
    // Below 120 pixels on the shorter side the centre circle gives way to helper lines, and the
    // diagonals are left out.
    const bool large = std::min(x2 - x1, y2 - y1) >= 120;
    const QPoint c(CropRound(float(x1 + x2) / 2.0f), CropRound(float(y1 + y2) / 2.0f));
    if (d.bCenterMarking && (d.iHelperLines == 0 || large)) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setBrush(Qt::NoBrush);
        const QRect circle(QPoint(c.x() - 6, c.y() - 6), QPoint(c.x() + 6, c.y() + 6));
        // A 5 pixel dark ring under a 3 pixel white one leaves a dark rim of 1 pixel on both
        // sides, so the circle shows on bright and dark images.
        painter.setPen(QPen(QColor(46, 46, 46), 5));
        painter.drawEllipse(circle);
        painter.setPen(QPen(Qt::white, 3));
        painter.drawEllipse(circle);
        painter.restore();
    }
    if (d.bCenterCrop && large) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setOpacity(0.5);
        const QPoint corners[4] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
        // The dark pass must finish for all four diagonals before the thin white one, which would
        // otherwise be partly covered.
        for (int pass = 0; pass < 2; ++pass) {
            painter.setPen(pass == 0 ? QPen(QColor(46, 46, 46), 3) : QPen(Qt::white, 1));
            for (const QPoint& k : corners) {
                const QPointF v = QPointF(c - k);
                const float len = std::sqrt(float(v.x() * v.x() + v.y() * v.y()));
                // Each diagonal leaves 18 pixels free at the corner and at the centre; at 36 or
                // less nothing would remain, and the test also avoids dividing by a zero length.
                if (len <= 36.0f) continue;
                const QPointF u = v / len;
                painter.drawLine(QPointF(k) + u * 18.0, QPointF(c) - u * 18.0);
            }
        }
        painter.restore();
    }
    if (d.iHelperLines == 1 && d.fHelperPosition > 0.0f) {
        // Lines are placed at the position and at its mirror image: 0.33 on a width of 300 gives
        // 99 and 201. The limits keep them at least a tenth away from the borders.
        const float a = std::clamp(d.fHelperPosition, 0.1f, 0.9f), b = std::clamp(1.0f - d.fHelperPosition, 0.1f, 0.9f);
        const int w = x2 - x1, h = y2 - y1;
        painter.save();
        painter.setPen(QPen(Qt::lightGray, 1, Qt::DashLine));
        for (float f : {a, b}) {
            GUI::DrawShadowedLine(painter, QLine(x1 + CropRound(float(w) * f), y1, x1 + CropRound(float(w) * f), y2), 1);
            GUI::DrawShadowedLine(painter, QLine(x1, y1 + CropRound(float(h) * f), x2, y1 + CropRound(float(h) * f)), 1);
        }
        painter.restore();
    } else if (d.iHelperLines == 2 && Valid(m_Selection)) {
        const int q = UpdateSpiralOrientation();
        // The lists hold the sides drawn during one paint. Left over from the previous one, they
        // would suppress lines that have to be drawn again.
        m_DrawnX.clear();
        m_DrawnY.clear();
        PaintSpiralStep(painter, q, x1, y1, x2, y2, 0);
    }
}

// Draws the sides of a rectangle unless a line with the same coordinate was drawn in this spiral,
// since overlapping dots would merge into a denser line. Just the coordinate is compared, not the
// span.
void CCropSelection::PaintDottedSides(QPainter& painter, int x1, int y1, int x2, int y2) {
    painter.save();
    painter.setPen(QPen(Qt::gray, 1, Qt::DotLine));
    if (!m_DrawnY.contains(y1)) {
        painter.drawLine(x1, y1, x2, y1);
        m_DrawnY.append(y1);
    }
    if (!m_DrawnX.contains(x2)) {
        painter.drawLine(x2, y1, x2, y2);
        m_DrawnX.append(x2);
    }
    if (!m_DrawnY.contains(y2)) {
        painter.drawLine(x1, y2, x2, y2);
        m_DrawnY.append(y2);
    }
    if (!m_DrawnX.contains(x1)) {
        painter.drawLine(x1, y1, x1, y2);
        m_DrawnX.append(x1);
    }
    painter.restore();
}

// Cuts the rectangle into a part that gets a quarter arc and a rest, then repeats on the rest with
// the next direction. Ends when a side is under 5 pixels or at depth 32.
void CCropSelection::PaintSpiralStep(QPainter& painter, int q, int x1, int y1, int x2, int y2, int depth) {
    if (!m_pData) return;
    const float t = m_pData->fHelperPosition;
    if (x1 > x2 || y1 > y2 || !(t > 0.0f) || depth >= 32 || std::min(x2 - x1 + 1, y2 - y1 + 1) < 5) return;
    const float a = std::clamp(t, 0.1f, 0.9f), b = std::clamp(1.0f - t, 0.1f, 0.9f);
    const bool fx = m_pData->bHelperFlipX, fy = m_pData->bHelperFlipY;
    const bool vertical = q == 0 || q == 2;
    float f;
    bool firstIsSquare;
    // The arc's part gets the share b whichever side it lies on. With a position of 0.38 and a
    // width of 1000, q = 0 splits at 620 and takes the left part; flipped in x, it splits at 380
    // and takes the right part, again 620 wide.
    switch (q) {
        case 0: f = fx ? a : b; firstIsSquare = !fx; break;
        case 1: f = fy ? a : b; firstIsSquare = !fy; break;
        case 2: f = fx ? b : a; firstIsSquare = fx; break;
        default: f = fy ? b : a; firstIsSquare = fy; break;
    }
    int s[4], rest[4];  // x1, y1, x2, y2
    if (vertical) {
        const int split = std::clamp(x1 + CropRound(float(std::max(x2 - x1, 0)) * f), x1, x2);
        const int first[4] = {x1, y1, split, y2}, second[4] = {split, y1, x2, y2};
        std::copy(firstIsSquare ? first : second, (firstIsSquare ? first : second) + 4, s);
        std::copy(firstIsSquare ? second : first, (firstIsSquare ? second : first) + 4, rest);
    } else {
        const int split = std::clamp(y1 + CropRound(float(std::max(y2 - y1, 0)) * f), y1, y2);
        const int first[4] = {x1, y1, x2, split}, second[4] = {x1, split, x2, y2};
        std::copy(firstIsSquare ? first : second, (firstIsSquare ? first : second) + 4, s);
        std::copy(firstIsSquare ? second : first, (firstIsSquare ? second : first) + 4, rest);
    }
    if (s[0] > s[2] || s[1] > s[3]) return;
    PaintDottedSides(painter, rest[0], rest[1], rest[2], rest[3]);
    PaintDottedSides(painter, s[0], s[1], s[2], s[3]);
    // Flipping changes which quarter of the ellipse is needed. Both flips turn it by two; a flip
    // in x swaps 0 with 1 and 2 with 3, a flip in y swaps 0 with 3 and 1 with 2.
    int d = 0;
    if (fx && fy)
        d = 2;
    else if (fx)
        d = (q % 2 == 0) ? 1 : -1;
    else if (fy)
        d = (q % 2 == 0) ? -1 : 1;
    // Adding 4 keeps the index in 0..3, since a negative remainder stays negative in C++: q = 0
    // with d = -1 gives 3.
    const int Q = ((q + d) % 4 + 4) % 4;
    const int w = s[2] - s[0] + 1, h = s[3] - s[1] + 1;
    // The ellipse is twice as large as the part, so one quarter of it fills the part. The shifts
    // choose the corner that becomes its centre: without a shift (Q = 0) that is the bottom right
    // one, and the arc is the upper left quarter, starting at 90 degrees.
    static const int kShiftX[4] = {0, -1, -1, 0}, kShiftY[4] = {0, 0, -1, -1};
    static const int kStart[4] = {90, 0, 270, 180};
    QRect ellipse(s[0] + kShiftX[Q] * w, s[1] + kShiftY[Q] * h, CropRound(2.0f * float(w)), CropRound(2.0f * float(h)));
    ellipse.adjust(0, 0, -1, -1);
    painter.save();
    painter.setPen(QPen(Qt::lightGray, 1, Qt::DashLine));
    GUI::DrawShadowedRectArc(painter, ellipse, kStart[Q], 90, 1);
    painter.restore();
    PaintSpiralStep(painter, (q + 1) % 4, rest[0], rest[1], rest[2], rest[3], depth + 1);
}

void CCropSelection::PaintHandle(QPainter& painter, const SCropHandle& h) const {
    if (!h.bEnabled || h.iId == eMOVE) return;
    // Sizes are multiples of the line width. The constructor's minimum of 3 keeps 2 - L and L - 2
    // apart, so the bevelled ends don't collapse into a point.
    const int L = m_iLw, px = h.pntPos.x(), py = h.pntPos.y();
    QPoint pts[11];
    unsigned n = 0;
    if (CropIsCorner(h.iId)) {
        // The L shape is described for the top left corner, with arms reaching 3 * L inwards; the
        // signs mirror it for the other three.
        const int sx = (h.iId == 3 || h.iId == 9) ? 1 : -1;
        const int sy = (h.iId == 3 || h.iId == 6) ? 1 : -1;
        const int uv[11][2] = {{2 - L, -L},        {3 * L - 2, -L},     {3 * L, 2 - L},     {3 * L, L - 2},
                               {3 * L - 2, L},     {L, L},              {L, 3 * L - 2},     {L - 2, 3 * L},
                               {2 - L, 3 * L},     {-L, 3 * L - 2},     {-L, 2 - L}};
        for (const auto& p : uv) pts[n++] = QPoint(px + sx * p[0], py + sy * p[1]);
    } else if (h.iId == eTOP || h.iId == eBOTTOM) {
        // A flat bar with bevelled ends, 6 * L by 2 * L, so 24 x 8 pixels for L = 4. The left and
        // right handles use the same bar upright.
        const int uv[8][2] = {{-3 * L, 2 - L}, {2 - 3 * L, -L}, {3 * L - 2, -L}, {3 * L, 2 - L},
                              {3 * L, L - 2},  {3 * L - 2, L},  {2 - 3 * L, L},  {-3 * L, L - 2}};
        for (const auto& p : uv) pts[n++] = QPoint(px + p[0], py + p[1]);
    } else {
        const int uv[8][2] = {{-L, 2 - 3 * L}, {2 - L, -3 * L}, {L - 2, -3 * L}, {L, 2 - 3 * L},
                              {L, 3 * L - 2},  {L - 2, 3 * L},  {2 - L, 3 * L},  {-L, 3 * L - 2}};
        for (const auto& p : uv) pts[n++] = QPoint(px + p[0], py + p[1]);
    }
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (h.bHovered) {
        painter.setPen(QPen(QColor(64, 64, 64), 1, Qt::SolidLine));
        painter.setBrush(Qt::white);
    } else {
        painter.setPen(QPen(QColor(32, 32, 32), 1, Qt::SolidLine));
        painter.setBrush(QColor(160, 160, 160));
    }
    GUI::DrawPolygon(painter, pts, n);
    painter.restore();
}

// ---- the view -------------------------------------------------------------------------------

CCropLabel::CCropLabel(CCropWindow* window) : GUI::CBaseLabel(window), m_pWindow(window) {
    // Without tracking, Qt sends move events only while a button is held; no handle would become
    // hovered, and so none could be grabbed.
    setMouseTracking(true);
    // The model keeps a pointer to the window's working data, so it sees changed settings without
    // being told, and the data must outlive it.
    m_pModel = new CCropSelection(&window->WorkingData(), window->LineWidth());
    ClearDisplayRect();
}

CCropLabel::~CCropLabel() { delete m_pModel; }

void CCropLabel::ClearDisplayRect() { m_DisplayRect = Helper::CBoundedRect(); }

// Takes fractions of the label's area inside a margin of two line widths, the offset at which
// paintEvent draws the preview. m_DisplayRect changes with each call, while the model keeps its
// own rect until it is reset.
void CCropLabel::SetDisplayRect(float left, float top, float right, float bottom) {
    const int lw = m_pWindow->LineWidth();
    Helper::CBoundedRect reference;
    reference.SetHorizontalRange({2 * lw, width() - 2 * lw});
    reference.SetVerticalRange({2 * lw, height() - 2 * lw});
    reference.SetToFullRange();
    Helper::CBoundedRectF relative;
    relative.SetValue(left, top, right, bottom);
    m_DisplayRect = Helper::CBoundedRect(reference, relative);
    m_pModel->SetDisplayRect(m_DisplayRect);
}

void CCropLabel::SetPreview(const QPixmap& pixmap) {
    m_Pixmap = pixmap;
    update();
}

void CCropLabel::SetUpShortcuts(CShortcutTable* table) {
    if (!table) return;
    table->SetGroup(QStringLiteral("CropWindow"));
    static const char* const kActions[4] = {"moveLeft", "moveRight", "moveUp", "moveDown"};
    for (int variant = 0; variant < 3; ++variant) {
        for (int direction = 0; direction < 4; ++direction) {
            QShortcut* s = table->CreateShortcut(this, QLatin1String(kActions[direction]), variant);
            if (!s) continue;
            // Packs direction and step size into one number, which OnMoveSelection takes apart
            // again with % 4 and / 4.
            const int id = direction + 4 * variant;
            // One key press makes exactly one step; holding the key doesn't repeat it.
            s->setAutoRepeat(false);
            connect(s, &QShortcut::activated, this, [this, id] { OnMoveSelection(id); });
            m_apShortcuts[id] = s;
        }
    }
}

// For id 6, 6 / 4 = 1 selects the step of 5 and 6 % 4 = 2 the direction up, so the selection moves
// by -5 in y.
void CCropLabel::OnMoveSelection(int iIdx) {
    if (!HasPreview() || iIdx < 0 || iIdx > 11) return;
    static const int kSteps[3] = {1, 5, 10};
    const int step = kSteps[iIdx / 4];
    const int dx[4] = {-step, step, 0, 0}, dy[4] = {0, 0, -step, step};
    m_pModel->MoveBy(dx[iIdx % 4], dy[iIdx % 4]);
    emit SigUpdate(0);
}

void CCropLabel::mousePressEvent(QMouseEvent* event) {
    if (HasPreview()) {
        m_pModel->OnMousePress(event->position().toPoint(), event->button());
        emit SigUpdate(3);
    }
    GUI::CBaseLabel::mousePressEvent(event);
}

void CCropLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (HasPreview()) {
        m_pModel->OnMouseRelease(event->position().toPoint(), event->button(), event->buttons());
        emit SigUpdate(3);
    }
    GUI::CBaseLabel::mouseReleaseEvent(event);
}

void CCropLabel::mouseMoveEvent(QMouseEvent* event) {
    if (HasPreview()) {
        m_pModel->OnMouseMove(event->position().toPoint(), event->buttons());
        emit SigUpdate(0);
    }
    GUI::CBaseLabel::mouseMoveEvent(event);
}

void CCropLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    if (HasPreview()) {
        // A double click inside the crop discards it. Model and label are cleared together, and
        // the next SetDisplayRect call starts again from the initial selection.
        if (m_pModel->Contains(event->position().toPoint())) {
            m_pModel->Reset();
            ClearDisplayRect();
        }
        emit SigUpdate(3);
    }
    GUI::CBaseLabel::mouseDoubleClickEvent(event);
}

void CCropLabel::leaveEvent(QEvent* event) {
    if (HasPreview()) {
        m_pModel->OnLeave();
        emit SigUpdate(3);
    }
    GUI::CBaseLabel::leaveEvent(event);
}

void CCropLabel::paintEvent(QPaintEvent*) {
    if (!HasPreview()) return;
    QPainter painter(this);
    // Source mode copies the preview's pixels, including their transparency, instead of blending
    // them with the background.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const int lw = m_pWindow->LineWidth();
    painter.drawPixmap(2 * lw, 2 * lw, m_Pixmap);
    if (m_pWindow->Mode() == 0 && CCropSelection::Valid(m_DisplayRect)) {
        // The crop is applied as fractions to the label's own display rect, so the subtitle is
        // placed within the selected part.
        const Helper::CBoundedRect r(m_DisplayRect, m_pModel->GetRelativeRect());
        PaintCropSubtitle(painter, QRect(r.X1(), r.Y1(), r.X2() - r.X1(), r.Y2() - r.Y1()), m_pWindow->WorkingData(), true);
    }
    // Blending must be back on before the overlay: the centre circle is antialiased and doesn't
    // set a mode of its own.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    m_pModel->PaintOverlay(painter);
}
