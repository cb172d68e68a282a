// The sixteen-lane atan2f, atanf, sinf, cosf and powf against the C library lane by lane: the same bits
// on dense spreads of arguments (every branch of the reductions, zeros, both signs), and the
// checks callers use to choose them report a match on this library.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/mp_math_lanes.h"
#include "core/mp_simd_level.h"

namespace {

float mathLanesFloat(unsigned bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

bool mathLanesSame(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

enum class MathLanesFunction { Atan, Sin, Cos };

float mathLanesOne(MathLanesFunction f, float x) {
    return f == MathLanesFunction::Atan ? atanf(x) : f == MathLanesFunction::Sin ? sinf(x) : cosf(x);
}

// Every `step`-th float from `from` to `to` (bit patterns), sixteen at a time through the lanes
// of f, against the library; the first mismatches are reported.
MP_SAMPLER_AVX512 int mathLanesSweep(MathLanesFunction f, unsigned from, unsigned to, unsigned step) {
    alignas(64) float in[16], out[16];
    int bad = 0;
    for (unsigned u = from; u < to;) {
        for (int k = 0; k < 16; ++k, u += step) in[k] = mathLanesFloat(u < to ? u : from);
        const __m512 x = _mm512_load_ps(in);
        _mm512_store_ps(out, f == MathLanesFunction::Atan ? MP_AtanNonNegative16(x)
                                                          : MP_SinCosLanes16(x, f == MathLanesFunction::Cos));
        for (int k = 0; k < 16; ++k)
            if (!mathLanesSame(out[k], mathLanesOne(f, in[k])) && ++bad <= 5)
                ADD_FAILURE() << std::hexfloat << in[k] << ": " << out[k] << " instead of " << mathLanesOne(f, in[k]);
    }
    return bad;
}

// MP_Atan2Lanes16 over the given pairs (y row, x row) against atan2f.
MP_SAMPLER_AVX512 int mathLanesAtan2(const float* y16, const float* x16) {
    alignas(64) float out[16];
    _mm512_store_ps(out, MP_Atan2Lanes16(_mm512_loadu_ps(y16), _mm512_loadu_ps(x16)));
    int bad = 0;
    for (int k = 0; k < 16; ++k)
        if (!mathLanesSame(out[k], atan2f(y16[k], x16[k])) && ++bad <= 5)
            ADD_FAILURE() << std::hexfloat << y16[k] << ", " << x16[k] << ": " << out[k];
    return bad;
}

class MathLanes : public ::testing::Test {
protected:
    void SetUp() override {
        if (!MP_CpuHasAVX512()) GTEST_SKIP() << "no AVX-512";
    }
};

}  // namespace

TEST_F(MathLanes, ChecksFindTheLibrarysBits) {
    EXPECT_TRUE(MP_Atan2LanesMatchLibrary());
    EXPECT_TRUE(MP_SinCosLanesMatchLibrary());
    EXPECT_TRUE(MP_PowLanesMatchLibrary());
}

TEST_F(MathLanes, AtanOfNonNegativeFloatsHasTheLibrarysBits) {
    if (!MP_Atan2LanesMatchLibrary()) GTEST_SKIP() << "another library";
    EXPECT_EQ(mathLanesSweep(MathLanesFunction::Atan, 0u, 0x7f800000u, 331u), 0);
}

TEST_F(MathLanes, AtanNextToEveryRangeBoundaryHasTheLibrarysBits) {
    if (!MP_Atan2LanesMatchLibrary()) GTEST_SKIP() << "another library";
    // Every float within 2^16 steps of the edges where a lane's quotient changes its numerator
    // and denominator (7/16, 11/16, 19/16, 39/16) or the polynomial is left out (2^-29, 2^25).
    for (unsigned edge : {0x3ee00000u, 0x3f300000u, 0x3f980000u, 0x401c0000u, 0x31000000u, 0x4c000000u})
        EXPECT_EQ(mathLanesSweep(MathLanesFunction::Atan, edge - 0x10000u, edge + 0x10000u, 1u), 0) << std::hex << edge;
}

TEST_F(MathLanes, Atan2OfEveryQuadrantHasTheLibrarysBits) {
    if (!MP_Atan2LanesMatchLibrary()) GTEST_SKIP() << "another library";
    // Pixel offsets from a centre with a fraction, whole ones, zeros, x = 1 and steep pairs.
    const float xs[] = {0.0f, -0.0f, 1.0f, -1.0f, 0.25f, -0.5f, 3.0f, -7.0f, 1500.625f, -2999.5f, 1e-20f, -1e-20f};
    const float ys[] = {0.0f, -0.0f, 1.0f, 2.5f, -3.0f, 640.0f, -0.375f, 4e20f, 1e-25f};
    float y16[16], x16[16];
    int bad = 0;
    for (float ys0 : ys)
        for (float xs0 : xs)
            for (int row = -40; row <= 40; ++row) {
                for (int k = 0; k < 16; ++k) {
                    y16[k] = ys0 + (float)row * 0.75f;
                    x16[k] = xs0 - (float)(k * 37 + row);
                    if (k == 0) x16[k] = xs0;
                    if (k == 1) y16[k] = ys0;
                }
                bad += mathLanesAtan2(y16, x16);
            }
    EXPECT_EQ(bad, 0);
}

TEST_F(MathLanes, SineAndCosineHaveTheLibrarysBits) {
    if (!MP_SinCosLanesMatchLibrary()) GTEST_SKIP() << "another library";
    // Up to 2^9 (past the library's fast range of 120), both signs.
    for (unsigned sign : {0u, 0x80000000u}) {
        const unsigned from = sign, to = sign + 0x44000000u;
        EXPECT_EQ(mathLanesSweep(MathLanesFunction::Sin, from, to, 97u), 0);
        EXPECT_EQ(mathLanesSweep(MathLanesFunction::Cos, from, to, 97u), 0);
    }
}

// MP_PowLanes16 of the given bases and exponents against powf.
MP_SAMPLER_AVX512 int mathLanesPow(const float* x16, const float* y16) {
    alignas(64) float out[16];
    _mm512_store_ps(out, MP_PowLanes16(_mm512_loadu_ps(x16), _mm512_loadu_ps(y16)));
    int bad = 0;
    for (int k = 0; k < 16; ++k) {
        const float want = powf(x16[k], y16[k]);
        if (!mathLanesSame(out[k], want) && !(std::isnan(want) && std::isnan(out[k])) && ++bad <= 5)
            ADD_FAILURE() << std::hexfloat << x16[k] << " ^ " << y16[k] << ": " << out[k] << " instead of " << want;
    }
    return bad;
}

TEST_F(MathLanes, PowersHaveTheLibrarysBits) {
    if (!MP_PowLanesMatchLibrary()) GTEST_SKIP() << "another library";
    // Bases of (0, 1] and beyond, zeros, negatives and tiny ones, against exponents near 1, 0.75,
    // large and negative ones (overflow and underflow go the library's way).
    const float exps[] = {0.75f, 0.94f, 1.0f, 1.0625f, 2.5f, -1.5f, 40.0f, -40.0f, 0.0f};
    float x16[16], y16[16];
    int bad = 0;
    for (unsigned u = 0x00000001u; u < 0x7f800000u; u += 16u * 4099u)
        for (float e : exps) {
            for (int k = 0; k < 16; ++k) {
                const unsigned bits = u + (unsigned)k * 4099u;
                std::memcpy(&x16[k], &bits, sizeof bits);
                y16[k] = k == 7 ? -e : e;
            }
            if ((u >> 12) % 5 == 0) x16[3] = -x16[3], x16[9] = 0.0f;
            bad += mathLanesPow(x16, y16);
        }
    EXPECT_EQ(bad, 0);
}

namespace {

// Every float of [lo, hi) (bit patterns, every `step`-th) divided by d through the lanes and by
// the division; the number of differing quotients (the first ones reported).
MP_SAMPLER_AVX512 long mathLanesDivideSweep(float d, unsigned lo, unsigned hi, unsigned step) {
    const float r = 1.0f / d;
    alignas(64) float in[16], out[16];
    long bad = 0;
    for (unsigned long u = lo; u < hi;) {
        for (int k = 0; k < 16; ++k, u += step) in[k] = mathLanesFloat((unsigned)(u < hi ? u : lo));
        _mm512_store_ps(out, MP_DivideByConstant16(_mm512_load_ps(in), d, r));
        for (int k = 0; k < 16; ++k) {
            const float q = in[k] / d;
            if (!mathLanesSame(out[k], q) && ++bad <= 5)
                ADD_FAILURE() << std::hexfloat << in[k] << " / " << d << ": " << out[k] << " instead of " << q;
        }
    }
    return bad;
}

}  // namespace

TEST_F(MathLanes, DivisionByTheConstantDivisorsHasTheDivisionsBits) {
    for (float d : {6.0f, 180.0f, 360.0f}) {
        // Every float of [1, 2), both signs: that binade decides every other one.
        EXPECT_EQ(mathLanesDivideSweep(d, 0x3f800000u, 0x40000000u, 1), 0) << d;
        EXPECT_EQ(mathLanesDivideSweep(d, 0xbf800000u, 0xc0000000u, 1), 0) << d;
        // A spread over the whole range the lanes promise, zero included.
        EXPECT_EQ(mathLanesDivideSweep(d, 0x0d800000u, 0x71800000u, 4099), 0) << d;
        EXPECT_EQ(mathLanesDivideSweep(d, 0u, 1u, 1), 0) << d;
    }
}
