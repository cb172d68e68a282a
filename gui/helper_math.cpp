/*
 * Rounds, wraps and interpolates numbers, applies the same arithmetic to points, sizes and
 * colours, and implements the bounded value types. ClampBetween, which accepts its bounds in
 * either order, underlies the interpolation, the point clamping and the bounded types. Those types
 * nest: rectangles hold points, points hold scalars, and a range set on a rectangle reaches the
 * scalars, which clamp their values again. Ranges should therefore be set before values, because a
 * value is cut to the range in force when it is assigned.
 */
#include "helper_math.h"

#include <algorithm>
#include <cmath>

namespace Helper {

namespace {


// The cast cuts toward zero, so half is added away from zero: 2.5 gives 3 and -2.5 gives -3.
int RoundDouble(double v) { return v >= 0.0 ? int(v + 0.5) : int(v - 0.5); }

// Rises from 0 to 1 at t = 0.5 and falls back to 0 at t = 1, so 0.25 and 0.75 both give 0.5.
// Outside that span the weight is 0.
float TriangleWeight(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t <= 0.5f) return 2.0f * t;
    return 1.0f - (std::min(t, 1.0f) - 0.5f) * 2.0f;
}

}  // namespace

int RoundToInt(float v) { return v >= 0.0f ? int(v + 0.5f) : int(v - 0.5f); }

float RoundToDecimals(float v, unsigned n) {
    if (n > 8) return v;
    if (n == 0) return float(RoundToInt(v));
    float p = 1.0f;
    for (unsigned i = 0; i < n; ++i) p *= 10.0f;
    const float scaled = v * p;
    return std::trunc(scaled >= 0.0f ? scaled + 0.5f : scaled - 0.5f) / p;
}

float LogBase(float base, float value) {
    // Values below 1 give 0 like an unusable base, so the result is never negative.
    if (base > 1.0f && value >= 1.0f) return std::log(value) / std::log(base);
    return 0.0f;
}

// Unlike ClampBetween, reversed bounds are not swapped: such a range contains nothing.
bool IsInRange(int value, int min, int max) { return min <= max && value >= min && value <= max; }

bool IsIndexInRange(int index, int count) { return index >= 0 && index <= count - 1; }

// The tolerance is absolute. Above 16 neighbouring floats lie further apart than it, so there only
// identical values compare equal.
bool FloatEqual(float a, float b) { return std::fabs(a - b) < kFloatTolerance; }

// The clamp stops a t outside 0..1 from overshooting: 10 to 20 at t = 1.5 computes 25 and returns
// 20. It also works when a is the larger end.
int InterpolateInt(const int& a, const int& b, float t) {
    const float v = float(a) + float(b - a) * t;
    return ClampBetween(RoundToInt(v), a, b);
}

unsigned short InterpolateUShort(const unsigned short& a, const unsigned short& b, float t) {
    const float v = float(a) + float(int(b) - int(a)) * t;
    return (unsigned short)ClampBetween(RoundToInt(v), int(a), int(b));
}

// Starts at a, reaches b at t = 0.5 and returns to a at t = 1; 0 and 100 at t = 0.75 give 50.
int TriangleBlend(int a, int b, float t) {
    const float v = float(a) + float(b - a) * TriangleWeight(t);
    return ClampBetween(RoundToInt(v), a, b);
}

// Adds whole turns: -30 gets one and becomes 330, while 750 gets minus two and becomes 30. The
// last clamp keeps rounding errors inside 0..360.
float WrapAngle360(float angle) {
    if (angle < 0.0f) {
        angle += std::ceil(-angle / 360.0f) * 360.0f;
    } else if (angle > 360.0f) {
        angle += std::floor((360.0f - angle) / 360.0f) * 360.0f;
    } else if (angle == 360.0f) {
        angle = 0.0f;
    }
    return std::clamp(angle, 0.0f, 360.0f);
}

float WrappedRatio(float a, float b, float offset) {
    // Written as a negated test so that NaN also ends here, as do zero and negative inputs.
    if (!(a > 0.0f && b > 0.0f)) return 0.0f;
    float r = a / b;
    // Only a positive offset wraps: 3 / 4 with offset 0.5 gives 1.25 and returns 0.25. Without
    // one, a ratio above 1 is cut to 1.
    if (offset > 0.0f) {
        const float x = a / b + offset;
        r = x - std::floor(x);
    }
    return std::clamp(r, 0.0f, 1.0f);
}

// Both bounds belong to the range, so the period is max - min + 1: in 0..9, 12 becomes 2 and -1
// becomes 9. With max below min the period is not positive, wrapping is skipped and min is
// returned. The 64-bit arithmetic holds even the full int range.
int WrapIntoRange(int value, int min, int max) {
    const int64_t p = int64_t(max) - min + 1;
    int64_t v = value;
    if (p > 0) {
        if (v < min) {
            v += ((int64_t(min) - v + p - 1) / p) * p;  // ceiling of (min - value) / p
        } else if (v > max) {
            v -= ((v - max + p - 1) / p) * p;  // floor of (max - value) / p, a negative count
        }
    }
    return int(std::max<int64_t>(min, std::min<int64_t>(max, v)));
}

QString FormatMemorySize(uint64_t bytes) {
    float value = float(bytes) / 1048576.0f;
    QString unit = QStringLiteral("MB");
    // The switch comes at 1000 MB although a GB counts 1024, which keeps the number below four
    // digits before the point: 1000 MB is 0.98 GB and shows as "1 GB".
    if (!(value < 1000.0f)) {
        value /= 1024.0f;
        unit = QStringLiteral("GB");
    }
    value = RoundToDecimals(value, 1);
    return QStringLiteral("%1 %2").arg(QString::number(double(value), 'g', 6), unit);
}

// Without rounding the fraction is cut toward zero: -0.7 becomes 0 rather than -1.
QPoint ToPoint(const QPointF& p, bool round) {
    if (round) return QPoint(RoundDouble(p.x()), RoundDouble(p.y()));
    return QPoint(int(p.x()), int(p.y()));
}

QPoint MinPoint(const QPoint& a, const QPoint& b) { return QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())); }

QPoint MaxPoint(const QPoint& a, const QPoint& b) { return QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())); }

// Each axis is clamped by itself, so a and b can be any two opposite corners.
QPoint ClampPoint(const QPoint& p, const QPoint& a, const QPoint& b) {
    return QPoint(ClampBetween(p.x(), a.x(), b.x()), ClampBetween(p.y(), a.y(), b.y()));
}

QPointF ClampPointF(const QPointF& p, const QPointF& a, const QPointF& b) {
    return QPointF(ClampBetween(p.x(), a.x(), b.x()), ClampBetween(p.y(), a.y(), b.y()));
}

// QRect edges are inclusive, so a rectangle wholly outside does not become empty but shrinks to
// the nearest edge: 20..30 in bounds 0..9 becomes 9..9, one pixel wide.
void ClampRectToRect(QRect& r, const QRect& bounds) {
    const int left = ClampBetween(r.left(), bounds.left(), bounds.right());
    const int right = ClampBetween(r.right(), bounds.left(), bounds.right());
    const int top = ClampBetween(r.top(), bounds.top(), bounds.bottom());
    const int bottom = ClampBetween(r.bottom(), bounds.top(), bounds.bottom());
    r.setCoords(left, top, right, bottom);
}

bool IsPointInSize(const QPoint& p, const QSize& size) {
    return p.x() >= 0 && p.x() <= size.width() - 1 && p.y() >= 0 && p.y() <= size.height() - 1;
}

// Only the size of r counts, its position is ignored; p is measured from the rectangle's own
// corner. The upper edge is excluded.
bool IsPointInSizeF(const QRectF& r, const QPointF& p) {
    return r.width() > 0 && r.height() > 0 && p.x() >= 0 && p.x() < r.width() && p.y() >= 0 && p.y() < r.height();
}

float SquaredDistance(const QPointF& a, const QPointF& b) {
    const float dx = float(b.x() - a.x());
    const float dy = float(b.y() - a.y());
    return dx * dx + dy * dy;
}

float Distance(const QPointF& a, const QPointF& b) { return std::sqrt(SquaredDistance(a, b)); }

bool PointFEqual(const QPointF& a, const QPointF& b) {
    return FloatEqual(float(a.x()), float(b.x())) && FloatEqual(float(a.y()), float(b.y()));
}

float AngleBetweenPoints(const QPointF& a, const QPointF& b) {
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    if (std::fabs(dx) <= 1e-12 && std::fabs(dy) <= 1e-12) return 0.0f;
    // Screen y grows downward, so dy is negated: a b straight above a gives 90 degrees. Coincident
    // points have no direction and returned 0 above.
    return WrapAngle360(float(std::atan2(-dy, dx)) * kDegreesPerRadian);
}

// Mode 1 keeps the width, mode 2 keeps the height, and other modes shrink one side so the result
// fits inside size. For 1600 x 1000 at 4:3 the ratio 1.6 exceeds 1.33, so the width drops to about
// 1333. Empty input returns size unchanged.
QSizeF AdjustSizeFToAspectRatio(const QSizeF& size, const QSizeF& aspect, int mode) {
    if (size.width() <= 0 || size.height() <= 0 || aspect.width() <= 0 || aspect.height() <= 0) return size;
    const float r = float(aspect.width()) / float(aspect.height());
    const float s = float(size.width()) / float(size.height());
    float w = float(size.width());
    float h = float(size.height());
    if (mode == 1) {
        h = w / r;
    } else if (mode == 2) {
        w = r * h;
    } else if (s > r) {
        w = r * h;
    } else if (r > s) {
        h = w / r;
    }
    return QSizeF(w, h);
}

// Same modes in whole pixels, rounded only at the end: 100 x 100 at 16:9 gives 100 x 56.
QSize AdjustSizeToAspectRatio(const QSize& size, const QSize& aspect, int mode) {
    if (size.width() <= 0 || size.height() <= 0 || aspect.width() <= 0 || aspect.height() <= 0) return size;
    const float r = float(aspect.width()) / float(aspect.height());
    const float s = float(size.width()) / float(size.height());
    double w = size.width();
    double h = size.height();
    if (mode == 1) {
        h = w / r;
    } else if (mode == 2) {
        w = r * h;
    } else if (s > r) {
        w = r * h;
    } else if (r > s) {
        h = w / r;
    }
    return QSize(RoundDouble(w), RoundDouble(h));
}

QColor InterpolateColor(const QColor& a, const QColor& b, float t) {
    return QColor(InterpolateInt(a.red(), b.red(), t), InterpolateInt(a.green(), b.green(), t),
                  InterpolateInt(a.blue(), b.blue(), t), InterpolateInt(a.alpha(), b.alpha(), t));
}

QColor BlendColorsTriangle(const QColor& a, const QColor& b, float t) {
    return QColor(TriangleBlend(a.red(), b.red(), t), TriangleBlend(a.green(), b.green(), t),
                  TriangleBlend(a.blue(), b.blue(), t), TriangleBlend(a.alpha(), b.alpha(), t));
}

// Sum of the channel differences, 0 to 765; alpha does not count.
int ColorDistance(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

QColor NormalizeColor(const QColor& c) {
    if (c.spec() != QColor::Rgb) return c;
    const float r = c.redF(), g = c.greenF(), b = c.blueF();
    const float m = std::max(r, std::max(g, b));
    if (m <= 0.0f) return c;
    const float f = 1.0f / m;
    QColor out;
    out.setRgbF(std::clamp(r * f, 0.0f, 1.0f), std::clamp(g * f, 0.0f, 1.0f), std::clamp(b * f, 0.0f, 1.0f),
                c.alphaF());
    return out;
}

void CBoundedFloat::SetValue(float value) { m_fValue = ClampBetween(value, m_fMin, m_fMax); }

// Clamps the current value again: 0.8 becomes 0.5 in 0..0.5, and widening the range later does not
// bring 0.8 back.
void CBoundedFloat::SetRange(float min, float max) {
    m_fMin = min;
    m_fMax = max;
    SetValue(m_fValue);
}

void CBoundedPointF::SetValue(float x, float y) {
    m_X.SetValue(x);
    m_Y.SetValue(y);
}

void CBoundedRectF::SetValue(float x, float y, float width, float height) {
    m_Position.SetValue(x, y);
    m_Size.SetValue(width, height);
}

QRectF CBoundedRectF::GetValue() const {
    return QRectF(m_Position.m_X.m_fValue, m_Position.m_Y.m_fValue, m_Size.m_X.m_fValue, m_Size.m_Y.m_fValue);
}

void CBoundedInt::SetRange(int first, int second) {
    m_iFirst = first;
    m_iSecond = second;
    SetValue(m_iValue);
}

void CBoundedPoint::SetValue(int x, int y) {
    m_X.SetValue(x);
    m_Y.SetValue(y);
}

namespace {

// origin + round(extent x fraction), half away from zero, clamped into the bounds; the sum is taken
// in 64 bits so that extreme ranges cannot overflow.
int RelativeCoordinate(const CBoundedInt& bounds, int origin, int64_t extent, float fraction) {
    const float scaled = float(extent) * fraction;
    int64_t offset = 0;
    // An infinite or NaN product leaves the offset at 0, since it has no integer value.
    if (std::isfinite(scaled)) {
        // Just below 2^63, because converting a larger float to int64_t is undefined.
        const float limit = 9.0e18f;
        const float rounded = scaled >= 0.0f ? std::min(scaled + 0.5f, limit) : std::max(scaled - 0.5f, -limit);
        offset = int64_t(rounded);
    }
    const int64_t lo = std::min(bounds.m_iFirst, bounds.m_iSecond);
    const int64_t hi = std::max(bounds.m_iFirst, bounds.m_iSecond);
    // Far beyond the int range yet small enough that adding origin cannot overflow; the bounds are
    // ints, so the final cast loses nothing.
    const int64_t limit = int64_t(1) << 40;
    return int(std::clamp<int64_t>(int64_t(origin) + std::clamp<int64_t>(offset, -limit, limit), lo, hi));
}

}  // namespace

CBoundedRect::CBoundedRect(const CBoundedRect& reference, const CBoundedRectF& relative) {
    SetHorizontalRange({reference.m_TopLeft.m_X.m_iFirst, reference.m_TopLeft.m_X.m_iSecond});
    SetVerticalRange({reference.m_TopLeft.m_Y.m_iFirst, reference.m_TopLeft.m_Y.m_iSecond});
    const int64_t w = std::max<int64_t>(int64_t(reference.X2()) - reference.X1(), 0);
    const int64_t h = std::max<int64_t>(int64_t(reference.Y2()) - reference.Y1(), 0);
    const float r0 = relative.m_Position.m_X.m_fValue, r1 = relative.m_Position.m_Y.m_fValue;
    const float r2 = relative.m_Size.m_X.m_fValue, r3 = relative.m_Size.m_Y.m_fValue;
    m_TopLeft.m_X.m_iValue = RelativeCoordinate(m_TopLeft.m_X, reference.X1(), w, r0);
    m_TopLeft.m_Y.m_iValue = RelativeCoordinate(m_TopLeft.m_Y, reference.Y1(), h, r1);
    m_BottomRight.m_X.m_iValue = RelativeCoordinate(m_BottomRight.m_X, reference.X1(), w, r2);
    m_BottomRight.m_Y.m_iValue = RelativeCoordinate(m_BottomRight.m_Y, reference.Y1(), h, r3);
}

// Each coordinate is clamped alone; nothing stops x1 from ending up above x2.
void CBoundedRect::SetValue(int x1, int y1, int x2, int y2) {
    SetX1(x1);
    SetY1(y1);
    SetX2(x2);
    SetY2(y2);
}

// Both edges share the range, and SetRange clamps their current values into it.
void CBoundedRect::SetHorizontalRange(const std::pair<int, int>& range) {
    m_TopLeft.m_X.SetRange(range.first, range.second);
    m_BottomRight.m_X.SetRange(range.first, range.second);
}

void CBoundedRect::SetVerticalRange(const std::pair<int, int>& range) {
    m_TopLeft.m_Y.SetRange(range.first, range.second);
    m_BottomRight.m_Y.SetRange(range.first, range.second);
}

// Written directly without clamping, since a bound always lies in its own range.
void CBoundedRect::SetToFullRange() {
    m_TopLeft.m_X.m_iValue = m_TopLeft.m_X.m_iFirst;
    m_TopLeft.m_Y.m_iValue = m_TopLeft.m_Y.m_iFirst;
    m_BottomRight.m_X.m_iValue = m_BottomRight.m_X.m_iSecond;
    m_BottomRight.m_Y.m_iValue = m_BottomRight.m_Y.m_iSecond;
}

// The values stay as they are, being the new bounds themselves, but from here the edges can only
// move inward: with x 10..50, SetX1(5) gives 10. Setting new ranges lifts this.
void CBoundedRect::LimitRangesToValue() {
    SetHorizontalRange({X1(), X2()});
    SetVerticalRange({Y1(), Y2()});
}

}  // namespace Helper
