// The integer bounded point and rectangle: clamping with bounds in either order, the range
// operations and the rectangle made from a reference and a relative rectangle.
#include <gtest/gtest.h>

#include <climits>
#include <type_traits>

#include "helper_math.h"

namespace {

using Helper::CBoundedPoint;
using Helper::CBoundedRect;
using Helper::CBoundedRectF;

struct RectValues {
    int x1, y1, x2, y2;
};
// Takes the expected corners as one value so that callers can write them as a braced list. A
// mismatch is reported per coordinate and the test goes on.
void ExpectRect(const CBoundedRect& r, RectValues v) {
    EXPECT_EQ(r.X1(), v.x1);
    EXPECT_EQ(r.Y1(), v.y1);
    EXPECT_EQ(r.X2(), v.x2);
    EXPECT_EQ(r.Y2(), v.y2);
}

TEST(BoundedRect, PlainValueTypesStartAtZero) {
    static_assert(std::is_trivially_copyable_v<CBoundedRect> && !std::is_polymorphic_v<CBoundedRect>);
    // Six ints for two axes leave three per axis: the value and its two bounds. A rectangle is two
    // such points, so each corner carries its own ranges.
    static_assert(sizeof(CBoundedPoint) == 6 * sizeof(int) && sizeof(CBoundedRect) == 12 * sizeof(int));
    CBoundedPoint p;
    EXPECT_EQ(p.GetValue(), QPoint(0, 0));
    p.SetValue(7, -7);  // bounds 0 and 0
    EXPECT_EQ(p.GetValue(), QPoint(0, 0));
    CBoundedRect r;
    r.SetValue(5, 5, 50, 50);
    ExpectRect(r, {0, 0, 0, 0});
}

TEST(BoundedRect, SettersClampWithBoundsInEitherOrder) {
    // Bounds 10 and 2 mean the range 2 to 10, so a request of 20 gives 10 and -5 gives 2. Equal
    // bounds pin the value, and the INT_MIN and INT_MAX rows check the ends of the int range.
    const struct {
        int first, second, request, expected;
    } cases[] = {
        {2, 10, 20, 10}, {2, 10, -5, 2}, {10, 2, 20, 10}, {10, 2, -5, 2}, {10, 2, 6, 6},
        {-3, -3, 4, -3}, {INT_MIN, INT_MAX, INT_MIN, INT_MIN}, {INT_MAX, 0, INT_MAX, INT_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << ".." << c.second << " <- " << c.request);
        CBoundedRect r;
        r.SetHorizontalRange({c.first, c.second});
        // The vertical range gets the same bounds swapped, so each row tests both orders at once.
        r.SetVerticalRange({c.second, c.first});
        r.SetX1(c.request);
        r.SetY1(c.request);
        r.SetX2(c.request);
        r.SetY2(c.request);
        ExpectRect(r, {c.expected, c.expected, c.expected, c.expected});
        r.SetValue(c.request, c.request, c.request, c.request);
        ExpectRect(r, {c.expected, c.expected, c.expected, c.expected});
    }
}

TEST(BoundedRect, RangeChangesReclampAndFullRangeTakesTheBounds) {
    CBoundedRect r;
    r.SetHorizontalRange({0, 640});
    r.SetVerticalRange({480, 0});
    r.SetValue(100, 200, 600, 400);
    r.SetHorizontalRange({150, 500});  // both x values move into the new range
    ExpectRect(r, {150, 200, 500, 400});
    r.SetToFullRange();  // first bound for x1/y1, second for x2/y2, whatever their order
    ExpectRect(r, {150, 480, 500, 0});
}

TEST(BoundedRect, LimitRangesToValueFreezesTheFrame) {
    CBoundedRect r;
    r.SetHorizontalRange({0, 1000});
    r.SetVerticalRange({0, 1000});
    r.SetValue(4, 6, 100, 80);
    // Each axis range now spans the two corners, 4 to 100 in x and 6 to 80 in y, and both corners
    // share it. Below, y1 = 90 stops at 80 and y2 = -1 at 6, so y1 ends up greater than y2:
    // clamping does not put the corners in order.
    r.LimitRangesToValue();
    ExpectRect(r, {4, 6, 100, 80});
    r.SetX1(0);
    r.SetX2(200);
    r.SetY1(90);
    r.SetY2(-1);
    ExpectRect(r, {4, 80, 100, 6});
    CBoundedRect copy;
    copy.CopyFrom(r);
    copy.SetX1(0);
    EXPECT_EQ(copy.X1(), 4);  // the bounds travel with the copy
}

TEST(BoundedRect, RelativeRectangleOfAReference) {
    auto relative = [](float l, float t, float rr, float b) {
        CBoundedRectF f;
        f.SetValue(l, t, rr, b);
        return f;
    };
    // The ranges must be set before the value, since a new rectangle has bounds 0 and 0 and would
    // clamp every coordinate to 0.
    auto reference = [](RectValues v, std::pair<int, int> xr, std::pair<int, int> yr) {
        CBoundedRect r;
        r.SetHorizontalRange(xr);
        r.SetVerticalRange(yr);
        r.SetValue(v.x1, v.y1, v.x2, v.y2);
        return r;
    };
    // The relative values are fractions of the reference's width and height, added to its x1 and
    // y1. In the offset case the width is 5, so x1 is 10 + 0.5 * 5 = 12.5, rounded to 13, and x2
    // is 10 + 0.7 * 5 = 13.5, rounded to 14. A negative width counts as 0, which puts both x
    // values on the reference's x1 of 50.
    const struct {
        const char* name;
        CBoundedRect ref;
        CBoundedRectF rel;
        RectValues expected;
    } cases[] = {
        {"quarter in", reference({0, 0, 640, 480}, {0, 640}, {0, 480}), relative(0.125f, 0, 0.875f, 1),
         {80, 0, 560, 480}},
        {"offset reference, halves round away from zero", reference({10, 20, 15, 25}, {0, 100}, {0, 100}),
         relative(0.5f, 0.1f, 0.7f, 1), {13, 21, 14, 25}},
        {"x2 below x1 gives zero width", reference({50, 0, 40, 100}, {0, 100}, {0, 100}), relative(0.2f, 0.5f, 1, 1),
         {50, 50, 50, 100}},
        {"extreme range does not overflow",
         reference({INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {INT_MIN, INT_MAX}, {INT_MAX, INT_MIN}), relative(0, 0, 1, 1),
         {INT_MIN, INT_MIN, INT_MAX, INT_MAX}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CBoundedRect r(c.ref, c.rel);
        ExpectRect(r, c.expected);
        // The result takes over the reference's bounds in their given order, and its bottom-right
        // corner gets them from the reference's top-left corner.
        EXPECT_EQ(r.m_TopLeft.m_X.m_iFirst, c.ref.m_TopLeft.m_X.m_iFirst);
        EXPECT_EQ(r.m_BottomRight.m_Y.m_iSecond, c.ref.m_TopLeft.m_Y.m_iSecond);
    }
    // Only the reference's x1 and y1 ranges count: results beyond them are clamped.
    CBoundedRect narrow = reference({0, 0, 100, 100}, {0, 100}, {0, 100});
    // Only the top-left ranges are narrowed here; the bottom-right ones stay at 0 to 100. The
    // result's x2 of 100 still drops to 50, and the reversed y bounds 70 and 20 turn 0 into 20 and
    // 100 into 70.
    narrow.m_TopLeft.m_X.SetRange(0, 50);
    narrow.m_TopLeft.m_Y.SetRange(70, 20);
    ExpectRect(CBoundedRect(narrow, relative(0, 0, 1, 1)), {0, 20, 50, 70});
}

}  // namespace
