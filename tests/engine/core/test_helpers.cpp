/*
 * Checks the engine's small building blocks against known values: numeric helpers, colour
 * conversions, colour membership functions, the random generator and three kinds of lookup table.
 * The conversions are also run there and back, and the generator's jump function is compared with
 * plain drawing. The zoom table, the response table and the random seed are shared engine state,
 * so a test must seed or calculate before it reads. Kernel rows are written into a caller's Params
 * record instead, which lets one test fill the record with junk first and fold the results into a
 * single digest.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "mp_engine.h"

namespace {

TEST(MathHelpers, ClampAndSign) {
    EXPECT_EQ(MP_ClampF(5, 10, 1), 10);  // the lower bound is tested first
    EXPECT_EQ(MP_ClampF(0.5f, 0, 1), 0.5f);
    EXPECT_EQ(MP_ClampI(5, 10, 1), 10);
    EXPECT_EQ(MP_ClampI(20, 0, 9), 9);
    EXPECT_EQ(MP_SignF(0.0f), 0.0f);
    EXPECT_EQ(MP_SignF(-3.0f), -1.0f);
    EXPECT_FLOAT_EQ(MP_Log2(8.0f), 3.0f);
    EXPECT_FLOAT_EQ(MP_LogBase(100.0f, 10.0f), 2.0f);
    // The expected 4 is the smaller of the two scale factors, 400 / 100 = 4 and 300 / 50 = 6, so
    // the result is a fit factor and not a width to height ratio.
    EXPECT_FLOAT_EQ(MP_CalcAspectRatio(100, 50, 400, 300), 4.0f);
    float zero[3] = {0, 0, 0};
    MP_Vec3 n = MP_NormalizeVec3(zero);
    // A zero vector has no direction; the call answers with about 1 / sqrt(3) here instead of the
    // NaN that dividing by a zero length would give.
    EXPECT_FLOAT_EQ(n.v[0], 0.57734996f);
    float v[3] = {3, 0, 4};
    n = MP_NormalizeVec3(v);
    EXPECT_FLOAT_EQ(n.v[0], 0.6f);
    // The input array itself is normalised as well: its length is 5, so 4 becomes 0.8.
    EXPECT_FLOAT_EQ(v[2], 0.8f);
}

TEST(ColourSpaces, KnownValues) {
    float h, s, v;
    MP_RGBToHSV(1, 0, 0, &h, &s, &v);
    EXPECT_NEAR(h, 0, 1e-6);
    EXPECT_FLOAT_EQ(s, 1);
    EXPECT_FLOAT_EQ(v, 1);
    MP_RGBToHSV(0, 0, 0, &h, &s, &v);
    EXPECT_EQ(h + s + v, 0.0f);
    float r, g, b;
    // Hue 1 is a full turn and must come out as the same red as hue 0.
    MP_HSVToRGB(1.0f, 1, 1, &r, &g, &b);
    EXPECT_FLOAT_EQ(r, 1);
    EXPECT_FLOAT_EQ(g, 0);
    EXPECT_FLOAT_EQ(b, 0);
    float l;
    // A grey has no hue and no saturation, so both must be exactly 0 while the lightness carries
    // the value.
    MP_RGBToHSL(0.5f, 0.5f, 0.5f, &h, &s, &l);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(s, 0);
    EXPECT_FLOAT_EQ(l, 0.5f);
    MP_HSLToRGB(0, 1, 0.5f, &r, &g, &b);
    EXPECT_NEAR(r, 1, 1e-6);
    EXPECT_NEAR(g, 0, 1e-6);
    EXPECT_NEAR(b, 0, 1e-6);
}

TEST(ColourSpaces, RoundTrips) {
    for (int i = 0; i < 1000; ++i) {
        // 37, 53 and 71 share no factor with 101, so each channel runs through all levels from
        // 0.00 to 1.00, each in its own order.
        float r = (float)((i * 37) % 101) / 100.0f;
        float g = (float)((i * 53) % 101) / 100.0f;
        float b = (float)((i * 71) % 101) / 100.0f;
        float h, s, v, r2, g2, b2;
        MP_RGBToHSV(r, g, b, &h, &s, &v);
        MP_HSVToRGB(h, s, v, &r2, &g2, &b2);
        ASSERT_NEAR(r, r2, 1e-5) << r << " " << g << " " << b;
        ASSERT_NEAR(g, g2, 1e-5);
        ASSERT_NEAR(b, b2, 1e-5);
        float l;
        MP_RGBToHSL(r, g, b, &h, &s, &l);
        MP_HSLToRGB(h, s, l, &r2, &g2, &b2);
        ASSERT_NEAR(r, r2, 1e-5) << r << " " << g << " " << b;
        ASSERT_NEAR(g, g2, 1e-5);
        ASSERT_NEAR(b, b2, 1e-5);
    }
}

TEST(ColourSpaces, ColourWheel) {
    float r, g, b;
    MP_CalcColorWheel(0.5f, 0.5f, &r, &g, &b);  // centre: white
    EXPECT_EQ(r + g + b, 3.0f);
    MP_CalcColorWheel(0.0f, 0.0f, &r, &g, &b);  // corner: outside the disc
    EXPECT_EQ(r + g + b, 0.0f);
    MP_CalcColorWheel(0.5f, 0.25f, &r, &g, &b);  // straight up, half way out: red hue, s = v = 0.5
    EXPECT_NEAR(r, 0.5f, 1e-5);
    EXPECT_NEAR(g, 0.25f, 1e-5);
    EXPECT_NEAR(b, 0.25f, 1e-5);
    MP_CalcColorWheel(0.75f, 0.5f, &r, &g, &b);  // to the right: hue 90, yellow-green
    // With s = v = 0.5 and hue 90, halfway between yellow and green, red is 0.5 * (1 - 0.5 * 0.5)
    // = 0.375, green is v and blue is 0.5 * (1 - 0.5) = 0.25.
    EXPECT_NEAR(r, 0.375f, 1e-5);
    EXPECT_NEAR(g, 0.5f, 1e-5);
    EXPECT_NEAR(b, 0.25f, 1e-5);
}

TEST(Memberships, Skin) {
    // The last argument must not lower the peak: full membership holds at 0, 0.5 and 1.
    for (float t : {0.0f, 0.5f, 1.0f}) EXPECT_NEAR(MP_CalcSkinMembership(0.083f, 0.35f, 1.0f, t), 1.0f, 1e-5);
    EXPECT_EQ(MP_CalcSkinMembership(0.083f, 0.0f, 1.0f, 0.5f), 0.0f);
    EXPECT_EQ(MP_CalcSkinMembership(0.5f, 0.35f, 1.0f, 0.5f), 0.0f);
}

TEST(Memberships, SkyAndGrass) {
    EXPECT_NEAR(MP_CalcSkyMembership(0.6f, 0.7f, 1.0f, 0.0f), 1.0f, 1e-5);
    // Each zero case changes one argument of the full-membership call, so it shows that this
    // argument alone can rule a colour out.
    EXPECT_EQ(MP_CalcSkyMembership(0.6f, 0.7f, 0.05f, 0.0f), 0.0f);
    EXPECT_EQ(MP_CalcSkyMembership(0.2f, 0.7f, 1.0f, 0.0f), 0.0f);
    EXPECT_NEAR(MP_CalcGrassMembership(0.31f, 1.0f, 1.0f, 0.0f), 1.0f, 1e-5);
    EXPECT_EQ(MP_CalcGrassMembership(0.31f, 0.01f, 1.0f, 0.0f), 0.0f);
    EXPECT_EQ(MP_CalcGrassMembership(0.9f, 1.0f, 1.0f, 0.0f), 0.0f);
}

TEST(Random, SequencesAreReproducible) {
    MP_SetRandomSeed(1);
    // These are the values rand() of the Microsoft C runtime gives for seed 1. The first is (1 *
    // 214013 + 2531011) >> 16 = 2745024 >> 16 = 41.
    EXPECT_EQ(MP_Random(), 41);
    EXPECT_EQ(MP_Random(), 18467);
    EXPECT_EQ(MP_Random(), 6334);
    MP_SetRandomSeedSlot(3, 1);
    MP_SetRandomSeedSlot(4, 1);
    EXPECT_EQ(MP_RandomSlot(3), 41);
    EXPECT_EQ(MP_RandomSlot(3), 18467);
    EXPECT_EQ(MP_RandomSlot(4), 41);  // slots are independent
    // Stepping keeps only the 15-bit result as the new state.
    MP_SetRandomSeed(1);
    MP_StepRandom();  // state becomes 41
    // From state 41 the next state is 11305544, and its upper bits give 172, not the 18467 that
    // follows when the full state is kept.
    u32 s = 41u * 214013u + 2531011u;
    EXPECT_EQ(MP_Random(), (int)((s >> 16) & 0x7FFF));
}

// Jumping ahead lands where drawing one by one does, across long runs and the wrap of the state.
TEST(Random, AdvanceMatchesDrawingOneByOne) {
    for (u32 seed : {0u, 1u, 305419896u, 0xFFFFFFFFu}) {
        u32 own = seed;
        MP_SetRandomSeed(seed);
        for (u64 steps = 0; steps <= 5000; ++steps) {
            // The jump is compared before the draw of the same round, so step 0 must return the
            // seed itself. All short jumps are checked, then only multiples of 997 up to 4985.
            if (steps % 997 == 0 || steps < 70) {
                EXPECT_EQ(MP_RandomAdvance(seed, steps), own) << seed << " " << steps;
            }
            // This draw also moves own forward, so it has to run in every round, checked or not,
            // to keep both generators in step.
            EXPECT_EQ(MP_RandomFrom(own), MP_Random());
        }
    }
    // A jump of 2^32 draws is the full period of the state.
    EXPECT_EQ(MP_RandomAdvance(12345u, (u64)1 << 32), 12345u);
}

TEST(ZoomTable, Modes) {
    MP_UI_CalcZoomTable(1);
    EXPECT_EQ(MP_ZoomTable[0], 0);
    // Mode 1 is linear with the fraction dropped: 128 * 16384 / 255 = 8224.1.
    EXPECT_EQ(MP_ZoomTable[128], 8224);
    EXPECT_EQ(MP_ZoomTable[255], 16384);
    MP_UI_CalcZoomTable(4);
    EXPECT_EQ(MP_ZoomTable[0], 0);
    EXPECT_EQ(MP_ZoomTable[255], 16384);
    EXPECT_LT(MP_ZoomTable[64], 64 * 16384 / 255);  // the sine curve starts slower
    // Mode 7 must clear the table and not leave the curve of mode 4 in it.
    MP_UI_CalcZoomTable(7);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(MP_ZoomTable[i], 0);
    // The table is global, so the linear mode is put back for whatever runs next.
    MP_UI_CalcZoomTable(1);
}

TEST(ResponseTable, Strengths) {
    MP_Init("", 8, 1, 1);
    MP_CalcHDRResponseTable(0.5f);  // b = 1: linear, clamped
    // The index is the signed sample plus 32768. The top entry is 32767 / 32768 * 32767, just
    // above 32766, and truncation makes it 32766; the bottom one is exactly -32767.
    EXPECT_EQ(MP_HDRResponseTable[32768 + 32767], 32766);
    EXPECT_EQ(MP_HDRResponseTable[32768 + 0], 0);
    EXPECT_EQ(MP_HDRResponseTable[0], -32767);
    MP_CalcHDRResponseTable(0.25f);  // b = 0.5: |x|^0.75 * sign * 0.5
    float x = 16384.0f / 32768.0f;
    // For x = 0.5 this is 0.5946 * 0.5 * 32767, about 9741.7, cut to 9741. Truncation goes toward
    // zero, so the negative side mirrors it as -9741.
    EXPECT_EQ(MP_HDRResponseTable[32768 + 16384], (i16)(int)(powf(x, 0.75f) * 0.5f * 32767.0f));
    EXPECT_EQ(MP_HDRResponseTable[32768 - 16384], (i16)(int)(-powf(x, 0.75f) * 0.5f * 32767.0f));
}

TEST(KernelRows, SuperquadricRows) {
    Params params;
    MP_ClearParams(&params);
    params.kernel_exponent = 4.0f;
    MP_CalcCircularKernelRows(0, &params);
    // Index 500 is the centre row; a row at distance d from it sits at 500 - d and 500 + d.
    EXPECT_EQ(params.lx[500], 1);
    EXPECT_EQ(params.lx_max, 1);
    MP_CalcCircularKernelRows(10, &params);
    EXPECT_EQ(params.lx[500], 11);  // the centre row is the full radius, made odd
    EXPECT_EQ(params.lx[490], params.lx[510]);
    EXPECT_EQ(params.lx[510] % 2, 1);
    EXPECT_EQ(params.lx[489], 0);
    EXPECT_EQ(params.lx_max, 11);
    // Radius 501 no longer fits the 500 rows on either side of the centre: the maximum is still
    // reported, but every row is empty.
    MP_CalcCircularKernelRows(501, &params);
    EXPECT_EQ(params.lx_max, 501);
    for (int i = 0; i < 1001; ++i) ASSERT_EQ(params.lx[i], 0);
}

// The row widths of every radius and exponent keep their digest, whatever record the call gets
// (rows left from another radius) and whether the same radius and exponent came just before.
TEST(KernelRows, EveryRadiusAndExponentKeepsItsDigest) {
    const int radii[] = {-5, 0, 1, 2, 3, 7, 10, 49, 50, 100, 250, 499, 500, 501, 1000};
    const float exponents[] = {0.0f, 0.5f, 1.0f, 2.0f, 4.0f, 7.25f, -1.0f, NAN};
    uint64_t h = 1469598103934665603ull;
    // Folds a value in byte by byte, lowest first, with the xor and multiply step of FNV-1a, so
    // the digest does not depend on the byte order of the machine.
    auto fold = [&h](int v) {
        for (int b = 0; b < 4; ++b) h = (h ^ (uint64_t)((unsigned)v >> (8 * b) & 0xffu)) * 1099511628211ull;
    };
    Params params;
    MP_ClearParams(&params);
    u32 fill = 7;
    // The second pass takes the radii in reverse, so each call follows a different neighbour. The
    // digest depends on this order and on both lists; changing either needs a new expected value.
    for (int pass = 0; pass < 2; ++pass)
        for (float e : exponents)
            for (int i = 0; i < 15; ++i)
                for (int again = 0; again < 2; ++again) {
                    // Every row gets junk before each call, so a row the call failed to write
                    // would end up in the digest.
                    for (i16& v : params.lx) v = (i16)(fill = fill * 31u + 3u);
                    params.lx_max = (i16)fill;
                    params.kernel_exponent = e;
                    MP_CalcCircularKernelRows(radii[pass == 0 ? i : 14 - i], &params);
                    for (i16 v : params.lx) fold(v);
                    fold(params.lx_max);
                }
    EXPECT_EQ(h, 0x678a504386804933ull) << std::hex << h;
}

TEST(KernelRows, ScaleRadius) {
    Params params;
    MP_ClearParams(&params);
    params.cpu_loopstep_mulitplier = 0.4f;
    // A multiplier below 1 does not enlarge the radius, although 10 / 0.4 would be 25; the larger
    // one below shrinks it to 3.
    EXPECT_EQ(MP_ScaleRadius(1, 10, &params), 11);
    params.cpu_loopstep_mulitplier = 4.9f;
    EXPECT_EQ(MP_ScaleRadius(1, 10, &params), 3);
}

}  // namespace
