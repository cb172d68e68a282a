// Math, geometry, colour and bounded-value helpers of the user interface. Stateless, never throw.
#pragma once

#include <QColor>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <cstdint>
#include <utility>

namespace Helper {

constexpr float kFloatTolerance = 1.1920929e-6f;  // ten times the single-precision epsilon
constexpr float kDegreesPerRadian = 57.29578f;

// Numbers.
// v clamped between the two bounds, whichever order they have.
template <typename T>
T ClampBetween(T v, T a, T b) {
    const T lo = a < b ? a : b;
    const T hi = a < b ? b : a;
    return v < lo ? lo : (v > hi ? hi : v);
}
int RoundToInt(float v);  // half away from zero
float RoundToDecimals(float v, unsigned n);
float LogBase(float base, float value);
bool IsInRange(int value, int min, int max);
bool IsIndexInRange(int index, int count);
bool FloatEqual(float a, float b);
int InterpolateInt(const int& a, const int& b, float t);
unsigned short InterpolateUShort(const unsigned short& a, const unsigned short& b, float t);
int TriangleBlend(int a, int b, float t);
float WrapAngle360(float angle);
float WrappedRatio(float a, float b, float offset);
int WrapIntoRange(int value, int min, int max);
QString FormatMemorySize(uint64_t bytes);

// Points, sizes and rectangles.
QPoint ToPoint(const QPointF& p, bool round);
QPoint MinPoint(const QPoint& a, const QPoint& b);
QPoint MaxPoint(const QPoint& a, const QPoint& b);
QPoint ClampPoint(const QPoint& p, const QPoint& a, const QPoint& b);
QPointF ClampPointF(const QPointF& p, const QPointF& a, const QPointF& b);
void ClampRectToRect(QRect& r, const QRect& bounds);
bool IsPointInSize(const QPoint& p, const QSize& size);
bool IsPointInSizeF(const QRectF& r, const QPointF& p);
float SquaredDistance(const QPointF& a, const QPointF& b);
float Distance(const QPointF& a, const QPointF& b);
bool PointFEqual(const QPointF& a, const QPointF& b);
float AngleBetweenPoints(const QPointF& a, const QPointF& b);  // degrees, y axis up
QSizeF AdjustSizeFToAspectRatio(const QSizeF& size, const QSizeF& aspect, int mode);
QSize AdjustSizeToAspectRatio(const QSize& size, const QSize& aspect, int mode);

// Colours.
QColor InterpolateColor(const QColor& a, const QColor& b, float t);
QColor BlendColorsTriangle(const QColor& a, const QColor& b, float t);
int ColorDistance(const QColor& a, const QColor& b);
QColor NormalizeColor(const QColor& c);

// A float kept between two bounds (in either order) on every assignment.
class CBoundedFloat {
public:
    CBoundedFloat() = default;
    explicit CBoundedFloat(float value) { SetValue(value); }
    void SetValue(float value);
    void SetRange(float min, float max);
    float GetValue() const { return m_fValue; }

    float m_fValue = 0.0f;
    float m_fMin = 0.0f;
    float m_fMax = 1.0f;
};

class CBoundedPointF {
public:
    CBoundedPointF() = default;
    CBoundedPointF(float x, float y) { SetValue(x, y); }
    void SetValue(float x, float y);
    void Reset() { SetValue(0.0f, 0.0f); }
    QPointF GetValue() const { return QPointF(m_X.m_fValue, m_Y.m_fValue); }

    CBoundedFloat m_X;
    CBoundedFloat m_Y;
};

// Position and size, each value in its own range; nothing ties x + width to the range.
class CBoundedRectF {
public:
    CBoundedRectF() = default;
    void SetValue(float x, float y, float width, float height);
    QRectF GetValue() const;

    CBoundedPointF m_Position;
    CBoundedPointF m_Size;
};

// An integer kept between two bounds (in either order) on every assignment.
class CBoundedInt {
public:
    void SetValue(int value) { m_iValue = ClampBetween(value, m_iFirst, m_iSecond); }
    void SetRange(int first, int second);
    int GetValue() const { return m_iValue; }

    int m_iValue = 0;
    int m_iFirst = 0;
    int m_iSecond = 0;
};

// The integer companion of CBoundedPointF: each coordinate in its own range (all 0 at first).
class CBoundedPoint {
public:
    CBoundedPoint() = default;
    void SetValue(int x, int y);
    QPoint GetValue() const { return QPoint(m_X.m_iValue, m_Y.m_iValue); }

    CBoundedInt m_X;
    CBoundedInt m_Y;
};

// Rectangle of inclusive pixel positions (x1 = 0, x2 = 9 is ten pixels wide), each of its four
// coordinates clamped into its own range on every assignment; all values and bounds 0 at first.
// Users take it as usable only when x2 - x1 > 0 and y2 - y1 > 0.
class CBoundedRect {
public:
    CBoundedRect() = default;
    // The rectangle at the relative left, top, right and bottom (the four values of `relative` in
    // storage order) of the reference rectangle, in the reference's x1 and y1 ranges.
    CBoundedRect(const CBoundedRect& reference, const CBoundedRectF& relative);

    void SetX1(int v) { m_TopLeft.m_X.SetValue(v); }
    void SetY1(int v) { m_TopLeft.m_Y.SetValue(v); }
    void SetX2(int v) { m_BottomRight.m_X.SetValue(v); }
    void SetY2(int v) { m_BottomRight.m_Y.SetValue(v); }
    void SetValue(int x1, int y1, int x2, int y2);
    void SetHorizontalRange(const std::pair<int, int>& range);  // bounds of x1 and x2
    void SetVerticalRange(const std::pair<int, int>& range);    // bounds of y1 and y2
    void SetToFullRange();       // x1, y1 to their first bound, x2, y2 to their second
    void LimitRangesToValue();   // the current values become the ranges
    void CopyFrom(const CBoundedRect& other) { *this = other; }

    int X1() const { return m_TopLeft.m_X.m_iValue; }
    int Y1() const { return m_TopLeft.m_Y.m_iValue; }
    int X2() const { return m_BottomRight.m_X.m_iValue; }
    int Y2() const { return m_BottomRight.m_Y.m_iValue; }

    CBoundedPoint m_TopLeft;
    CBoundedPoint m_BottomRight;
};

}  // namespace Helper
