/*
 * Checks a six-knot cubic spline along three routes that must agree: direct point evaluation,
 * coefficients stored in a Params record and then evaluated, and a 65536-entry table. The helpers
 * unpack a Curve into the engine's twelve float arguments, so the tests mostly compare one route
 * with another or probe ends, clamping and write limits. A second group covers the curve table
 * built from a variable number of control points. Two engine globals are touched: the SIMD level
 * limit, which has to be put back after use, and the shared curve table, which one test
 * overwrites.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <vector>

#include "core/mp_simd_level.h"
#include "mp_engine.h"
#include "../../common/test_simd_levels.h"

namespace {

// Control points counted from 0, while the coefficient record counts from 1: y[0] ends up in a[1].
// The engine replaces x[0] and x[5] with fixed knots at -0.01 and 1.01, so only x[1] to x[4] shape
// the curve.
struct Curve {
    float x[6];
    float y[6];
};

float at(const Curve& c, float x, int clamp) {
    return MP_cubicSpline(x, c.x[0], c.x[1], c.x[2], c.x[3], c.x[4], c.x[5], c.y[0], c.y[1], c.y[2],
                          c.y[3], c.y[4], c.y[5], clamp);
}

std::vector<float> table(const Curve& c, int first = 0, int last = 65536, float fill = -7.0f) {
    std::vector<float> t(65536, fill);
    MP_FillSplineLUT(first, last, t.data(), c.x[0], c.x[1], c.x[2], c.x[3], c.x[4], c.x[5], c.y[0],
                     c.y[1], c.y[2], c.y[3], c.y[4], c.y[5]);
    return t;
}

const Curve kIdentity{{0, 0.25f, 0.5f, 0.75f, 1, 1}, {0, 0.25f, 0.5f, 0.75f, 1, 1}};
const Curve kOvershoot{{0, 0.2f, 0.4f, 0.6f, 0.8f, 1}, {0, 1, 0, 1, 0, 1}};
const Curve kTone{{0, 0.2f, 0.45f, 0.6f, 0.85f, 1}, {0.1f, 0.15f, 0.5f, 0.62f, 0.9f, 0.95f}};

}  // namespace

TEST(Spline, PassesThroughItsKnots) {
    for (const Curve* c : {&kIdentity, &kOvershoot, &kTone}) {
        // Only the inner knots are looped over, because the outer two do not sit at the x given in
        // the curve.
        for (int k = 1; k <= 4; ++k) EXPECT_NEAR(at(*c, c->x[k], 0), c->y[k], 2e-6f) << k;
        EXPECT_NEAR(at(*c, -0.01f, 0), c->y[0], 1e-6f);  // the fixed outer knots
        EXPECT_EQ(at(*c, 1.01f, 0), c->y[5]);            // at or beyond 1.01: y6
        EXPECT_EQ(at(*c, 5.0f, 0), c->y[5]);
    }
}

TEST(Spline, OuterControlPointXIsIgnored) {
    Curve moved = kTone;
    // 0.3 and 0.4 fall between the inner knots 0.2 and 0.45, so using them anywhere would bend the
    // curve and break the exact equality.
    moved.x[0] = 0.3f;
    moved.x[5] = 0.4f;
    for (float x : {0.0f, 0.1f, 0.5f, 0.99f}) EXPECT_EQ(at(moved, x, 1), at(kTone, x, 1));
}

TEST(Spline, IdentityTable) {
    const std::vector<float> t = table(kIdentity);
    // A straight line from (-0.01, 0) to (0.25, 0.25) would give 0.01 * 0.25 / 0.26 = 0.0096 at x
    // = 0; the spline runs close to that.
    EXPECT_NEAR(t[0], 0.0094f, 0.0003f);  // the first knot lies at -0.01
    EXPECT_NEAR(t[32768], 0.5f, 0.0002f);
    EXPECT_EQ(t[65535], 1.0f);
    // Below the upper knots (1 and 1.01, both at 1) the curve follows the diagonal.
    for (int i = 0; i < 45000; i += 4096) EXPECT_NEAR(t[i], (float)i / 65535.0f, 0.01f);
}

TEST(Spline, EqualValuesGiveAConstant) {
    const Curve flat{{0, 0.2f, 0.4f, 0.6f, 0.8f, 1}, {0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f}};
    EXPECT_EQ(at(flat, 0.77f, 0), 0.3f);
    for (float v : table(flat)) ASSERT_FLOAT_EQ(v, 0.3f);
    // Without building the spline even out-of-range values come back unclamped.
    const Curve high{{0, 0.2f, 0.4f, 0.6f, 0.8f, 1}, {1.5f, 1.5f, 1.5f, 1.5f, 1.5f, 1.5f}};
    EXPECT_EQ(at(high, 0.5f, 1), 1.5f);
}

TEST(Spline, ClampOnlyWhenAsked) {
    // Both start at the opposite extreme, so the final checks pass only if real samples went below
    // 0 and above 1. Without such swings the clamp check would prove nothing.
    float lo = 1, hi = 0;
    for (int i = 0; i <= 1000; ++i) {
        const float x = (float)i / 1000.0f;
        lo = std::min(lo, at(kOvershoot, x, 0));
        hi = std::max(hi, at(kOvershoot, x, 0));
        const float c = at(kOvershoot, x, 1);
        // A NaN fails both comparisons and is therefore rejected too.
        ASSERT_TRUE(c >= 0.0f && c <= 1.0f);
    }
    EXPECT_LT(lo, 0.0f);
    EXPECT_GT(hi, 1.0f);
    for (float v : table(kOvershoot)) ASSERT_TRUE(v >= 0.0f && v <= 1.0f);
}

TEST(Spline, TableMatchesThePointEvaluation) {
    const std::vector<float> t = table(kTone);
    // The position uses the same rounded 1/65535 factor as the other table comparison. Dividing by
    // 65535 instead could round differently and upset the exact equality. Clamping is on because
    // the table is clamped.
    for (int i = 0; i < 65536; i += 997) EXPECT_EQ(t[i], at(kTone, (float)i * 1.5259022e-5f, 1)) << i;
}

TEST(Spline, TableWritesOnlyItsRange) {
    const std::vector<float> t = table(kTone, 100, 200);
    for (int i = 0; i < 65536; ++i) {
        if (i >= 100 && i < 200)
            ASSERT_NE(t[i], -7.0f) << i;
        else
            ASSERT_EQ(t[i], -7.0f) << i;
    }
    // A range beyond the table is limited to it; an empty or reversed range writes nothing.
    const std::vector<float> all = table(kTone, -50, 70000);
    // The buffer holds exactly 65536 floats, so limiting -50..70000 to the table is what keeps the
    // writes inside it.
    EXPECT_NE(all[0], -7.0f);
    EXPECT_NE(all[65535], -7.0f);
    for (float v : table(kTone, 300, 300)) ASSERT_EQ(v, -7.0f);
    for (float v : table(kTone, 500, 100)) ASSERT_EQ(v, -7.0f);
    // Nothing is asserted here; the test passes if a null table is accepted and the call returns.
    MP_FillSplineLUT(0, 10, nullptr, 0, .2f, .4f, .6f, .8f, 1, 0, .2f, .4f, .6f, .8f, 1);
}

// The table equals the curve evaluated entry by entry (the coefficients' evaluation, clamped),
// bit for bit, for ordered, unordered, coincident and out-of-range knots and any band of entries,
// at every vector level; also equal values at, above and below the clamp's range, and with a
// knot that is not finite.
TEST(Spline, TableEqualsThePerEntryCurve) {
    const float nan = std::nanf(""), inf = std::numeric_limits<float>::infinity();
    const Curve curves[] = {kIdentity,
                            kOvershoot,
                            kTone,
                            {{0, 0.7f, 0.3f, 0.9f, 0.1f, 1}, {0.2f, 0.9f, 0.1f, 0.8f, 0.3f, 0.6f}},  // unordered
                            {{0, 0.4f, 0.4f, 0.4f, 0.8f, 1}, {0, 0.3f, 0.5f, 0.9f, 0.7f, 1}},        // coincident
                            {{0, -0.5f, 0.2f, 1.5f, 3.0f, 1}, {1, 0, 1, 0, 1, 0}},                    // outside 0..1
                            {{0, 0.2f, 0.4f, 0.6f, 0.8f, 1}, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}},   // flat
                            {{0, 0.2f, nan, 0.6f, 0.8f, 1}, {0, 0.3f, 0.5f, 0.9f, 0.7f, 1}},          // a NaN knot
                            {{0, 1e-7f, 2e-7f, 0.99998f, 0.99999f, 1}, {0, 1, 0, 1, 0, 1}},           // knots between entries
                            {{0, 0.2f, 0.4f, 0.6f, 0.8f, 1}, {1.5f, 1.5f, 1.5f, 1.5f, 1.5f, 1.5f}},   // flat above 1
                            {{0, 0.2f, 0.4f, 0.6f, 0.8f, 1}, {1, 1, 1, 1, 1, 1}},                     // flat at 1
                            {{0, 0.2f, 0.2f, 0.6f, 0.8f, 1}, {0, 0, 0, 0, 0, 0}},                     // flat at 0
                            {{0, 0.2f, 0.4f, 0.6f, 0.8f, 1}, {-0.0f, -0.0f, -0.0f, -0.0f, -0.0f, -0.0f}},
                            {{0, 0.2f, 0.4f, 0.6f, 0.8f, 1}, {-0.2f, -0.2f, -0.2f, -0.2f, -0.2f, -0.2f}},
                            {{0, 0.2f, nan, 0.6f, 0.8f, 1}, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}},     // flat, a NaN knot
                            {{0, 0.2f, 0.4f, inf, 0.8f, 1}, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}},     // flat, an infinite knot
                            {{0, 0.2f, 0.4f, 0.6f, 0.8f, 1}, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.25f}}};  // all but the last
    // Half-open bands. Lengths such as 1, 6 and 17 leave remainders after whole vectors, and
    // starts such as 1 and 3 are unaligned. Entries 13107 and 52428 are 65535 * 0.2 and 65535 *
    // 0.8, right at knots of several curves.
    const int ranges[][2] = {{0, 65536}, {0, 1}, {1, 7}, {3, 20}, {300, 40001}, {13107, 13108}, {52428, 65536}};
    auto p = std::make_unique<Params>();
    MP_ClearParams(p.get());
    for (size_t n = 0; n < std::size(curves); ++n) {
        const Curve& c = curves[n];
        // The record is reused for all curves, so the coefficients must be replaced before the
        // reference curve is evaluated.
        MP_cubicSplineCoefficients(c.x[0], c.x[1], c.x[2], c.x[3], c.x[4], c.x[5], c.y[0], c.y[1], c.y[2],
                                   c.y[3], c.y[4], c.y[5], p.get());
        std::vector<float> curve(65536);
        for (int i = 0; i < 65536; ++i) {
            const float v = MP_cubicSplineFromCoefficients((float)i * 1.5259022e-5f, p.get());
            // The order of the comparisons matters: NaN fails v > 0 and becomes 0, and -0.0
            // becomes +0.0. std::clamp would let both through, and the bitwise comparison would
            // then see a difference.
            curve[i] = v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
        }
        for (const auto& r : ranges)
            for (MP_SimdLevel level : TestSimdLevels()) {
                MP_SimdLevelLimit = level;
                const std::vector<float> t = table(c, r[0], r[1]);
                // The limit is global, so it is raised again before the comparison; the early
                // return in FAIL then cannot leave later tests at a lower level.
                MP_SimdLevelLimit = MP_SimdLevel::AVX512;
                for (int i = 0; i < 65536; ++i) {
                    const float want = i >= r[0] && i < r[1] ? curve[i] : -7.0f;
                    // Compares bits, since == would treat -0.0 and +0.0 as equal.
                    if (std::memcmp(&t[i], &want, sizeof(float)) == 0) continue;
                    FAIL() << "curve " << n << " level " << (int)level << " range " << r[0] << ".." << r[1]
                           << " entry " << i << ": " << t[i] << " vs " << want;
                }
            }
    }
}

TEST(Spline, CoefficientsReproduceTheCurve) {
    auto p = std::make_unique<Params>();
    MP_ClearParams(p.get());
    const Curve& c = kTone;
    MP_cubicSplineCoefficients(c.x[0], c.x[1], c.x[2], c.x[3], c.x[4], c.x[5], c.y[0], c.y[1], c.y[2],
                               c.y[3], c.y[4], c.y[5], p.get());
    EXPECT_EQ(p->a[0], 0.0f);
    EXPECT_EQ(p->b[0], 0.0f);
    EXPECT_EQ(p->c[0], 0.0f);
    EXPECT_EQ(p->d[0], 0.0f);
    EXPECT_EQ(p->xp[0], -0.02f);
    EXPECT_EQ(p->xp[1], -0.01f);
    EXPECT_EQ(p->xp[6], 1.01f);
    // With b, c and d zero the last segment is the constant a[6], which is y[5], here 0.95.
    EXPECT_EQ(p->b[6], 0.0f);
    EXPECT_EQ(p->c[6], 0.0f);
    EXPECT_EQ(p->d[6], 0.0f);
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(p->a[k], c.y[k - 1]);
    EXPECT_EQ(p->c[1], 0.0f);  // natural end condition
    // Runs from -0.02 to 1.02 so that positions beyond both fixed outer knots are compared as
    // well.
    for (int i = -20; i <= 1020; ++i) {
        const float x = (float)i / 1000.0f;
        EXPECT_EQ(MP_cubicSplineFromCoefficients(x, p.get()), at(c, x, 0)) << x;
    }
    MP_cubicSplineCoefficients(0, .2f, .4f, .6f, .8f, 1, 0, 0, 0, 0, 0, 0, nullptr);
}

TEST(Spline, CurveLUTIsTheEngineTable) {
    // Writes the engine's shared table and leaves this identity curve in it afterwards.
    MP_FillSplineLUT(0, MP_CURVELUT_SIZE, MP_CurveLUT, 0, 0.25f, 0.5f, 0.75f, 1, 1, 0, 0.25f, 0.5f,
                     0.75f, 1, 1);
    EXPECT_EQ(MP_CurveLUT[65535], 1.0f);
    EXPECT_NEAR(MP_CurveLUT[32768], 0.5f, 0.0002f);
}

// ---- Curve table through any number of control points ----

TEST(CurveTable, StraightLineGivesThePositions) {
    const float xs[] = {0.0f, 0.2f, 0.5f, 0.7f, 1.0f};
    std::vector<float> out(101, -1.0f);
    MP_CalcCurveTable(0.0f, 1.0f, 100, out.data(), 5, xs, xs);
    float x = 0.0f;
    for (int i = 0; i <= 100; ++i, x += 0.01f) EXPECT_NEAR(out[i], x, 2e-6f) << i;
}

TEST(CurveTable, PassesThroughControlPoints) {
    const float xs[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    const float ys[] = {0.1f, 0.6f, 0.3f, 0.9f, 0.4f};
    float out[5];
    // Four steps of 0.25 put each of the five outputs on a control point, so no interpolated value
    // is involved.
    MP_CalcCurveTable(0.0f, 1.0f, 4, out, 5, xs, ys);
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(out[i], ys[i], 1e-6f);
}

TEST(CurveTable, LuminanceCurveOfTenPoints) {
    float xs[10], ys[10];
    for (int i = 0; i < 10; ++i) {
        xs[i] = 0.111f * (float)i;
        ys[i] = 0.5f + 0.4f * std::sin((float)i);
    }
    // 0.111 * 9 is only 0.999; the last point is moved so that the points span the whole table.
    xs[9] = 1.0f;
    // One element more than the 65536 values written, as a guard against writing past the end.
    std::vector<float> out(65537, -1.0f);
    MP_CalcCurveTable(0.0f, 1.0f, 65535, out.data(), 10, xs, ys);
    EXPECT_EQ(out[65536], -1.0f);  // n + 1 values only
    EXPECT_NEAR(out[0], ys[0], 1e-6f);
    EXPECT_NEAR(out[65535], ys[9], 1e-3f);  // the accumulated position ends within float steps of 1
    for (int i = 0; i <= 65535; ++i) ASSERT_TRUE(std::isfinite(out[i]) && out[i] >= 0.0f) << i;
}

TEST(CurveTable, DipBelowZeroIsCut) {
    const float xs[] = {0.0f, 0.3f, 0.35f, 1.0f};
    // The steep rise between 0.3 and 0.35 makes the spline swing below 0 before it and above 1
    // after it.
    const float ys[] = {0.0f, 0.0f, 1.0f, 1.0f};
    std::vector<float> out(201);
    MP_CalcCurveTable(0.0f, 1.0f, 200, out.data(), 4, xs, ys);
    float lowest = 1.0f;
    for (float v : out) lowest = std::min(lowest, v);
    EXPECT_EQ(lowest, 0.0f);
    EXPECT_GT(*std::max_element(out.begin(), out.end()), 1.0f);  // not cut above
}

TEST(CurveTable, CoincidentPointsAndBadArguments) {
    // Two points share x = 0.5, an interval of zero width; dividing by it unguarded would spread
    // infinities or NaN into the table.
    const float xs[] = {0.0f, 0.5f, 0.5f, 1.0f};
    const float ys[] = {0.0f, 0.4f, 0.6f, 1.0f};
    std::vector<float> out(65, -1.0f);
    MP_CalcCurveTable(0.0f, 1.0f, 64, out.data(), 4, xs, ys);
    for (float v : out) EXPECT_TRUE(std::isfinite(v));

    // Eight values fit n = 7, so each call is wrong in one argument only: negative n, too few
    // points, too many points, null positions, null output. The arrays hold four points, so a
    // count of 501 has to be refused before any are read.
    std::vector<float> untouched(8, -1.0f);
    MP_CalcCurveTable(0.0f, 1.0f, -1, untouched.data(), 4, xs, ys);
    MP_CalcCurveTable(0.0f, 1.0f, 7, untouched.data(), 1, xs, ys);
    MP_CalcCurveTable(0.0f, 1.0f, 7, untouched.data(), 501, xs, ys);
    MP_CalcCurveTable(0.0f, 1.0f, 7, untouched.data(), 4, nullptr, ys);
    MP_CalcCurveTable(0.0f, 1.0f, 7, nullptr, 4, xs, ys);
    for (float v : untouched) EXPECT_EQ(v, -1.0f);

    // A step computed as (0.5 - 0.5) / 0 would be NaN, hence the finiteness check.
    float one = -1.0f;
    MP_CalcCurveTable(0.5f, 0.5f, 0, &one, 4, xs, ys);  // n = 0: one value at xStart
    EXPECT_TRUE(std::isfinite(one));
}
