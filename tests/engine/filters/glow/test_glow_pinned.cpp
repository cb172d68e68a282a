// The glow gradient field and the path drivers (Kirlian glow, soft blur, liquify, fire, smoke)
// pinned bit for bit: each case on an odd-sized photo-like picture gives the recorded output hash
// on 1 thread and on 8 threads, in place and with two buffers, at every vector level. The widths
// leave every kind of row tail after groups of sixteen pixels; the window rows come both from the
// field's own radius and from a wider circle (as the drivers pass them), and some windows reach
// past the picture on every side.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../filter_test_util.h"
#include "../pin_runner.h"
#include "../pin_test_util.h"
#include "filters/glow/mp_glowfield.h"
#include "framework/mp_drivers.h"

namespace {

struct GlowFieldPinCase {
    const char* name;
    int w, h;
    int radius;      // field radius
    int rowsRadius;  // radius of the circular window rows
};

const GlowFieldPinCase kGlowFieldPinCases[] = {
    {"Small", 37, 23, 3, 3},
    {"Wide", 83, 9, 2, 2},
    {"Medium", 61, 17, 5, 5},
    {"WiderRows", 61, 17, 3, 12},
    {"PastThePicture", 29, 13, 14, 14},
    {"NarrowColumn", 5, 41, 4, 4},
};
constexpr size_t kGlowFieldPinCount = sizeof(kGlowFieldPinCases) / sizeof(kGlowFieldPinCases[0]);

// Recorded hashes (two buffers, in place), in table order.
const uint64_t kGlowFieldPinHashes[][2] = {
    {0x14241c3ec4c118c9ull, 0x14241c3ec4c118c9ull},  // Small
    {0xaf735ca6aee8963bull, 0xaf735ca6aee8963bull},  // Wide
    {0xb8147eac83ff1ea3ull, 0xb8147eac83ff1ea3ull},  // Medium
    {0x72046937dbde1fbbull, 0x72046937dbde1fbbull},  // WiderRows
    {0xcb2b2a0f2882b2e0ull, 0xcb2b2a0f2882b2e0ull},  // PastThePicture
    {0xa1b6ad6ded3191c4ull, 0xa1b6ad6ded3191c4ull},  // NarrowColumn
};

enum class GlowDriver { Kirlian, Soft, Fluid, Fire, Smoke };

struct GlowDriverPinCase {
    const char* name;
    GlowDriver driver;
    int w, h;
    float psf;  // preview factor: sets the field radius
    float opacity;
    float cohesion = 0.5f;  // Kirlian glow: 0.5 and no unrest trace straight streaks
    float unrest = 0.0f;
    bool region = false;  // soft blur and liquify: a centre region, which shortens the paths it weighs
};

const GlowDriverPinCase kGlowDriverPinCases[] = {
    {"KirlianSmall", GlowDriver::Kirlian, 37, 23, 1.0f, 100.0f},
    {"KirlianShortRadius", GlowDriver::Kirlian, 61, 17, 0.3f, 100.0f},
    {"KirlianPastThePicture", GlowDriver::Kirlian, 23, 11, 1.0f, 100.0f},
    {"KirlianOpacity60", GlowDriver::Kirlian, 37, 23, 0.5f, 60.0f},
    {"KirlianWide", GlowDriver::Kirlian, 71, 19, 1.0f, 100.0f},
    {"KirlianBent", GlowDriver::Kirlian, 37, 23, 1.0f, 100.0f, 0.8f, 0.6f},
    {"KirlianCohesion", GlowDriver::Kirlian, 61, 17, 0.5f, 100.0f, 0.2f, 0.0f},
    {"KirlianUnrest", GlowDriver::Kirlian, 71, 19, 1.0f, 100.0f, 0.5f, 0.7f},
    {"KirlianFloatPositions", GlowDriver::Kirlian, 32767, 5, 1.0f, 100.0f, 0.8f, 0.6f},
    {"SoftSmall", GlowDriver::Soft, 37, 23, 1.0f, 100.0f},
    {"SoftShortRadius", GlowDriver::Soft, 61, 17, 0.3f, 100.0f},
    {"SoftPastThePicture", GlowDriver::Soft, 23, 11, 1.0f, 100.0f},
    {"SoftWide", GlowDriver::Soft, 71, 19, 1.0f, 100.0f},
    {"FluidSmall", GlowDriver::Fluid, 37, 23, 1.0f, 100.0f},
    {"FluidShortRadius", GlowDriver::Fluid, 61, 17, 0.3f, 100.0f},
    {"FluidWide", GlowDriver::Fluid, 71, 19, 1.0f, 100.0f},
    {"SoftRegion", GlowDriver::Soft, 37, 23, 1.0f, 100.0f, 0.5f, 0.0f, true},
    {"FluidRegion", GlowDriver::Fluid, 61, 17, 1.0f, 100.0f, 0.5f, 0.0f, true},
    {"FireSmall", GlowDriver::Fire, 37, 23, 1.0f, 100.0f},
    {"FireShortRadius", GlowDriver::Fire, 61, 17, 0.3f, 100.0f},
    {"FireOpacity60", GlowDriver::Fire, 37, 23, 0.5f, 60.0f},
    {"FireWide", GlowDriver::Fire, 71, 19, 1.0f, 100.0f},
    {"SmokeSmall", GlowDriver::Smoke, 37, 23, 1.0f, 100.0f},
    {"SmokeShortRadius", GlowDriver::Smoke, 61, 17, 0.3f, 100.0f},
    {"SmokeWide", GlowDriver::Smoke, 71, 19, 1.0f, 100.0f},
};
constexpr size_t kGlowDriverPinCount = sizeof(kGlowDriverPinCases) / sizeof(kGlowDriverPinCases[0]);

// Recorded hashes (two buffers, in place), in table order.
const uint64_t kGlowDriverPinHashes[][2] = {
    {0x35cc3f13f95df98full, 0x35cc3f13f95df98full},  // KirlianSmall
    {0x548847b478510559ull, 0x548847b478510559ull},  // KirlianShortRadius
    {0x5c2fb7f8e56aafd3ull, 0x5c2fb7f8e56aafd3ull},  // KirlianPastThePicture
    {0xe1198cab557c1fefull, 0xe1198cab557c1fefull},  // KirlianOpacity60
    {0x983eabe7cc7a5a05ull, 0x983eabe7cc7a5a05ull},  // KirlianWide
    {0x55e99240e43ff63eull, 0x55e99240e43ff63eull},  // KirlianBent
    {0x29565c9fa51c97a9ull, 0x29565c9fa51c97a9ull},  // KirlianCohesion
    {0x4bee4672ae529deaull, 0x4bee4672ae529deaull},  // KirlianUnrest
    {0x39435123a7df3f18ull, 0x39435123a7df3f18ull},  // KirlianFloatPositions
    {0x79293a96fb79220full, 0x79293a96fb79220full},  // SoftSmall
    {0x8182fba4e90aba91ull, 0x8182fba4e90aba91ull},  // SoftShortRadius
    {0xf20a078b85aeb9d8ull, 0xf20a078b85aeb9d8ull},  // SoftPastThePicture
    {0xc6320d82ad20eeb4ull, 0xc6320d82ad20eeb4ull},  // SoftWide
    {0x20b7a5963b5cc31cull, 0x20b7a5963b5cc31cull},  // FluidSmall
    {0x18741fa0b6f8d7e9ull, 0x18741fa0b6f8d7e9ull},  // FluidShortRadius
    {0x990d9d1e37ac9f41ull, 0x990d9d1e37ac9f41ull},  // FluidWide
    {0xc6d7d293cfcc56d8ull, 0xc6d7d293cfcc56d8ull},  // SoftRegion
    {0x5ee6c31bb5d0ed28ull, 0x5ee6c31bb5d0ed28ull},  // FluidRegion
    {0xb4b96f3c0a641847ull, 0xb4b96f3c0a641847ull},  // FireSmall
    {0xcc3d1083e2030826ull, 0xcc3d1083e2030826ull},  // FireShortRadius
    {0x03cebf5d061e133aull, 0x03cebf5d061e133aull},  // FireOpacity60
    {0xe042fa0f25d5d9afull, 0xe042fa0f25d5d9afull},  // FireWide
    {0x7a24ce8374f0a030ull, 0x7a24ce8374f0a030ull},  // SmokeSmall
    {0x5abab2d3469b19fdull, 0x5abab2d3469b19fdull},  // SmokeShortRadius
    {0xa2cb7fa4174b843bull, 0xa2cb7fa4174b843bull},  // SmokeWide
};

Params GlowDriverPinParams(const GlowDriverPinCase& pc) {
    Params p = FilterParams();
    p.previewscalingfactor = pc.psf;
    switch (pc.driver) {
        case GlowDriver::Soft:
        case GlowDriver::Fluid: {
            const bool soft = pc.driver == GlowDriver::Soft;
            p.p[0][0] = soft ? 0.4f : 0.35f;
            p.p[1][0] = soft ? 0.495f : 0.748f;
            p.p[2][0] = soft ? 0.25f : 0.95f;
            p.p[3][1] = pc.opacity;
            if (pc.region) CentreRegion(&p, 4);
            break;
        }
        case GlowDriver::Kirlian:
        case GlowDriver::Fire:
        case GlowDriver::Smoke: {
            static const float kValues[3][7] = {{0.4f, 0.5f, 0.35f, 1.0f, 1.0f, 0.5f, 0.0f},
                                                {0.25f, 0.5f, 0.4f, 0.5f, 0.5f, 0.5f, 0.0f},
                                                {0.25f, 0.5f, 0.75f, 0.5f, 0.4f, 0.7f, 0.0f}};
            static const float kColours[3][3] = {{1.0f, 1.0f, 1.0f}, {0.7f, 0.22f, 0.05f}, {0.1f, 0.1f, 0.1f}};
            const int i = pc.driver == GlowDriver::Kirlian ? 0 : pc.driver == GlowDriver::Fire ? 1 : 2;
            for (int k = 0; k < 7; ++k) p.p[k][0] = kValues[i][k];
            for (int k = 0; k < 3; ++k) p.p[7][2 + k] = kColours[i][k];
            if (pc.driver == GlowDriver::Kirlian) p.p[5][0] = pc.cohesion, p.p[6][0] = pc.unrest;
            p.p[8][1] = pc.opacity;
            break;
        }
    }
    MP_CalcCircularKernelRows(std::max((int)(25.0f * p.unit_kernel_multiplier), 1), &p);
    return p;
}

// Window rows of an even radius (and rows wider than the field's radius) reach past the entries
// the field's radius fills. Before every run the tables hold the widest radius's weights, as an
// earlier run may leave them: the recorded pictures (those of a fresh process) must not change.
void GlowPinDirtyWeights() { MP_FillGradientWeights(500); }

// Each field case's picture on every path against its recorded hashes.
void CheckGlowFieldPins(const GlowFieldPinCase* cases, size_t count, PinHashTable& hashes) {
    for (size_t k = 0; k < count; ++k) {
        const auto& pc = cases[k];
        const std::vector<u16> src = PinGradientPicture(pc.w, pc.h, 5119u);
        Params p = FilterParams();
        MP_CalcCircularKernelRows(pc.rowsRadius, &p);
        const size_t n = (size_t)pc.w * pc.h;
        std::vector<u16> first, firstInPlace;
        ASSERT_TRUE(PinEveryPath(
            pc.name,
            [&](std::vector<u16>* out, std::vector<u16>* inPlace) {
                std::vector<float> plane(n);
                out->assign(n * 3, 1);
                Params q = p;
                GlowPinDirtyWeights();
                if (MP_GlowGradientField(pc.w, pc.h, src.data(), out->data(), plane.data(), pc.radius, &q) !=
                    MP_SUCCESS)
                    return false;
                *inPlace = src;
                q = p;
                GlowPinDirtyWeights();
                return MP_GlowGradientField(pc.w, pc.h, inPlace->data(), inPlace->data(), plane.data(), pc.radius,
                                            &q) == MP_SUCCESS;
            },
            &first, &firstInPlace));
        hashes.Check(k, pc.name, first, firstInPlace);
    }
}

// Each soft blur or liquify case on every path against its recorded hashes (the case numbered
// blendModeCase with a blend mode).
void CheckSoftAndFluidPins(const GlowDriverPinCase* cases, size_t count, PinHashTable& hashes,
                           int blendModeCase = -1) {
    static const FilterDriver kDrivers[] = {MP_calcPixelSoftKirlian, MP_calcPixelFluidKirlian};
    for (size_t k = 0; k < count; ++k) {
        const auto& pc = cases[k];
        const std::vector<u16> src = PinGradientPicture(pc.w, pc.h, 2207u);
        Params p = GlowDriverPinParams(pc);
        if ((int)k == blendModeCase) p.p[3][0] = 3.0f;
        std::vector<u16> first, firstInPlace;
        ASSERT_TRUE(PinRunEveryPath(pc.name, kDrivers[pc.driver == GlowDriver::Fluid], pc.w, pc.h, src, p,
                                    GlowPinDirtyWeights, &first, &firstInPlace));
        EXPECT_NE(first, src) << pc.name << " must change the picture";
        hashes.Check(k, pc.name, first, firstInPlace);
    }
}

class GlowPinned : public PinFixture {};


// Runs `driver` on every path with each trace task's own accumulator and then with one shared by
// all tasks (as on large pictures): both must change the picture and give case k's hashes.
void PinWithBothAccumulators(PinHashTable& hashes, size_t k, const char* name, FilterDriver driver, int w, int h,
                             const std::vector<u16>& src, const Params& p) {
    const size_t own = MP_GlowOwnAccumulatorBytes;
    for (size_t budget : {own, (size_t)0}) {
        MP_GlowOwnAccumulatorBytes = budget;
        std::vector<u16> first, firstInPlace;
        const bool ran = PinRunEveryPath(name, driver, w, h, src, p, GlowPinDirtyWeights, &first, &firstInPlace);
        MP_GlowOwnAccumulatorBytes = own;
        ASSERT_TRUE(ran) << name;
        EXPECT_NE(first, src) << name << " must change the picture";
        hashes.Check(k, name, first, firstInPlace);
    }
}

}  // namespace

TEST_F(GlowPinned, FieldEqualsTheRecordedOneOnEveryPath) {
    PinHashTable hashes(kGlowFieldPinHashes, kGlowFieldPinCount);
    CheckGlowFieldPins(kGlowFieldPinCases, kGlowFieldPinCount, hashes);
}

TEST_F(GlowPinned, PathDriversEqualTheRecordedOnesOnEveryPath) {
    PinHashTable hashes(kGlowDriverPinHashes, kGlowDriverPinCount);
    for (size_t k = 0; k < kGlowDriverPinCount; ++k) {
        const auto& pc = kGlowDriverPinCases[k];
        const std::vector<u16> src = PinGradientPicture(pc.w, pc.h, 2207u);
        const Params p = GlowDriverPinParams(pc);
        std::vector<u16> first, firstInPlace;
        static const FilterDriver kDrivers[] = {MP_calcPixelKirlian, MP_calcPixelSoftKirlian,
                                                MP_calcPixelFluidKirlian, MP_calcPixelFire, MP_calcPixelSmoke};
        ASSERT_TRUE(PinRunEveryPath(pc.name, kDrivers[(int)pc.driver], pc.w, pc.h, src, p, GlowPinDirtyWeights,
                                    &first, &firstInPlace));
        EXPECT_NE(first, src) << pc.name << " must change the picture";
        hashes.Check(k, pc.name, first, firstInPlace);
        if (pc.driver == GlowDriver::Soft || pc.driver == GlowDriver::Fluid) continue;
        // The trace tasks sharing one accumulator (as on large pictures) give the same picture.
        const size_t own = MP_GlowOwnAccumulatorBytes;
        MP_GlowOwnAccumulatorBytes = 0;
        const bool ran = PinRunEveryPath(pc.name, kDrivers[(int)pc.driver], pc.w, pc.h, src, p, GlowPinDirtyWeights,
                                         &first, &firstInPlace);
        MP_GlowOwnAccumulatorBytes = own;
        ASSERT_TRUE(ran);
        hashes.Check(k, pc.name, first, firstInPlace);
    }
}

// Kirlian streaks that do not move (no base velocity) at the smallest preview factor: every
// sample of a streak lands on its start pixel, and the longest streaks have more samples than
// a lane sums on one pixel before it adds them to the accumulator.
TEST_F(GlowPinned, KirlianStreaksThatStayPutEqualTheRecordedOnes) {
    static const GlowDriverPinCase kCases[] = {
        {"KirlianStillSmall", GlowDriver::Kirlian, 37, 23, 0.001f, 100.0f},
        {"KirlianStillWide", GlowDriver::Kirlian, 71, 19, 0.001f, 100.0f},
    };
    static const uint64_t kHashes[][2] = {
        {0xf8a1d7e49b7c5971ull, 0xf8a1d7e49b7c5971ull},  // KirlianStillSmall
        {0xb92991d774185720ull, 0xb92991d774185720ull},  // KirlianStillWide
    };
    constexpr size_t kCount = sizeof(kCases) / sizeof(kCases[0]);
    PinHashTable hashes(kHashes, kCount);
    for (size_t k = 0; k < kCount; ++k) {
        const auto& pc = kCases[k];
        const std::vector<u16> src = PinGradientPicture(pc.w, pc.h, 2207u);
        Params p = GlowDriverPinParams(pc);
        p.p[2][0] = 1.0f;  // the strongest glow: the fewest samples a run may hold
        p.p[4][0] = 0.5f;  // no base velocity
        PinWithBothAccumulators(hashes, k, pc.name, MP_calcPixelKirlian, pc.w, pc.h, src, p);
    }
}

// Straight Kirlian streaks where they end early or run long: pictures smaller than a step has
// lanes (a few pixels, a column, a row), a wide one, the catalogue defaults on a larger picture,
// streaks fast enough to leave the picture within a step or two (and velocities past the
// fixed-point range), and slow streaks whose runs on one pixel pass the samples a lane may sum.
TEST_F(GlowPinned, KirlianStreaksOfEveryLengthEqualTheRecordedOnes) {
    struct Case {
        GlowDriverPinCase pc;
        float glow = 0.35f;  // glow strength
        float pull = 1.0f;   // sets the base velocity: 0.5 none, 1 the catalogue's
    };
    static const Case kCases[] = {
        {{"KirlianFewPixels", GlowDriver::Kirlian, 5, 3, 1.0f, 100.0f}},
        {{"KirlianOneColumn", GlowDriver::Kirlian, 1, 29, 1.0f, 100.0f}},
        {{"KirlianOneRow", GlowDriver::Kirlian, 61, 1, 1.0f, 100.0f}},
        {{"KirlianWide601", GlowDriver::Kirlian, 601, 5, 1.0f, 100.0f}},
        {{"KirlianDefaultsLarger", GlowDriver::Kirlian, 173, 115, 1.0f, 100.0f}},
        {{"KirlianFast", GlowDriver::Kirlian, 61, 17, 1.0f, 100.0f}, 0.35f, -2.0f},
        {{"KirlianFastBackwards", GlowDriver::Kirlian, 61, 17, 1.0f, 100.0f}, 0.35f, 3.0f},
        {{"KirlianPastFixedPoint", GlowDriver::Kirlian, 37, 23, 1.0f, 100.0f}, 0.35f, -2.0e5f},
        {{"KirlianSlowLongRuns", GlowDriver::Kirlian, 37, 23, 0.001f, 100.0f}, 1.0f, 0.499f},
        {{"KirlianStrongGlow", GlowDriver::Kirlian, 71, 19, 0.01f, 60.0f}, 1.0f, 0.0f},
    };
    static const uint64_t kHashes[][2] = {
        {0x0863643fffc75cedull, 0x0863643fffc75cedull},  // KirlianFewPixels
        {0x1547869956b74abaull, 0x1547869956b74abaull},  // KirlianOneColumn
        {0x9c75c14133a684bbull, 0x9c75c14133a684bbull},  // KirlianOneRow
        {0xd11731e2714d53aeull, 0xd11731e2714d53aeull},  // KirlianWide601
        {0x870de221cae72c97ull, 0x870de221cae72c97ull},  // KirlianDefaultsLarger
        {0xd88dd55029fe654bull, 0xd88dd55029fe654bull},  // KirlianFast
        {0xdc6aa3cbeef2a395ull, 0xdc6aa3cbeef2a395ull},  // KirlianFastBackwards
        {0x1fa60fcbf80d685eull, 0x1fa60fcbf80d685eull},  // KirlianPastFixedPoint
        {0x9640c92c57a3610bull, 0x9640c92c57a3610bull},  // KirlianSlowLongRuns
        {0x96a85f4f164b0248ull, 0x96a85f4f164b0248ull},  // KirlianStrongGlow
    };
    constexpr size_t kCount = sizeof(kCases) / sizeof(kCases[0]);
    PinHashTable hashes(kHashes, kCount);
    for (size_t k = 0; k < kCount; ++k) {
        const auto& pc = kCases[k].pc;
        const std::vector<u16> src = PinGradientPicture(pc.w, pc.h, 2207u);
        Params p = GlowDriverPinParams(pc);
        p.p[2][0] = kCases[k].glow;
        p.p[4][0] = kCases[k].pull;
        PinWithBothAccumulators(hashes, k, pc.name, MP_calcPixelKirlian, pc.w, pc.h, src, p);
    }
}

// Fire and smoke on pictures so small that a trace task has fewer start pixels than a step has
// lanes (two or three columns, a row, a few pixels), and fire on a picture too wide for fixed-point positions
// (the flames then read the field unscaled by the cohesion).
TEST_F(GlowPinned, FireAndSmokeOnTinyAndVeryWidePicturesEqualTheRecordedOnes) {
    static const GlowDriverPinCase kCases[] = {
        {"FireFewPixels", GlowDriver::Fire, 5, 3, 1.0f, 100.0f},
        {"FireTwoColumns", GlowDriver::Fire, 2, 17, 1.0f, 100.0f},
        {"FireOneRow", GlowDriver::Fire, 61, 1, 1.0f, 100.0f},
        {"FireFloatPositions", GlowDriver::Fire, 32767, 3, 1.0f, 100.0f},
        {"SmokeFewPixels", GlowDriver::Smoke, 5, 3, 1.0f, 100.0f},
        {"SmokeThreeColumns", GlowDriver::Smoke, 3, 19, 1.0f, 100.0f},
        {"SmokeOneRow", GlowDriver::Smoke, 61, 1, 1.0f, 100.0f},
    };
    static const uint64_t kHashes[][2] = {
        {0xdf2f82c431bee6ceull, 0xdf2f82c431bee6ceull},  // FireFewPixels
        {0xca85d7d3609601fbull, 0xca85d7d3609601fbull},  // FireTwoColumns
        {0x2a5e06af4d85d8bdull, 0x2a5e06af4d85d8bdull},  // FireOneRow
        {0xba050a17a54c4c3cull, 0xba050a17a54c4c3cull},  // FireFloatPositions
        {0xb65ad8fe8e5ef229ull, 0xb65ad8fe8e5ef229ull},  // SmokeFewPixels
        {0xbb8e3551fb41750bull, 0xbb8e3551fb41750bull},  // SmokeThreeColumns
        {0xaedbdbee62456283ull, 0xaedbdbee62456283ull},  // SmokeOneRow
    };
    constexpr size_t kCount = sizeof(kCases) / sizeof(kCases[0]);
    PinHashTable hashes(kHashes, kCount);
    for (size_t k = 0; k < kCount; ++k) {
        const auto& pc = kCases[k];
        const std::vector<u16> src = PinGradientPicture(pc.w, pc.h, 2207u);
        const Params p = GlowDriverPinParams(pc);
        const FilterDriver driver = pc.driver == GlowDriver::Fire ? MP_calcPixelFire : MP_calcPixelSmoke;
        std::vector<u16> first, firstInPlace;
        ASSERT_TRUE(PinRunEveryPath(pc.name, driver, pc.w, pc.h, src, p, GlowPinDirtyWeights, &first, &firstInPlace));
        EXPECT_NE(first, src) << pc.name << " must change the picture";
        hashes.Check(k, pc.name, first, firstInPlace);
    }
}

// Kirlian, fire and smoke with fewer accumulator copies than threads: the trace runs on as many
// tasks as there are copies (or, on many threads, all of them share one), and the sums are
// integers, so every split gives the picture of one copy a thread. A budget of none leaves one
// task on 2 threads and sharing on 8; two fire copies leave 3 fire or Kirlian tasks (7 smoke
// ones) on 8 threads.
TEST_F(GlowPinned, TracesWithFewerCopiesThanThreadsEqualOneCopyAThread) {
    const size_t own = MP_GlowOwnAccumulatorBytes;
    for (const auto& pc : kGlowDriverPinCases) {
        if (pc.driver == GlowDriver::Soft || pc.driver == GlowDriver::Fluid) continue;
        const FilterDriver driver = pc.driver == GlowDriver::Fire    ? MP_calcPixelFire
                                    : pc.driver == GlowDriver::Smoke ? MP_calcPixelSmoke
                                                                     : MP_calcPixelKirlian;
        const std::vector<u16> src = PinGradientPicture(pc.w, pc.h, 2207u);
        const Params p = GlowDriverPinParams(pc);
        const size_t fireCopy = ((size_t)pc.w * pc.h * 3 + 1) * sizeof(u64);
        for (MP_SimdLevel level : TestSimdLevels()) {
            MP_SimdLevelLimit = level;
            SetThreads(8);
            GlowPinDirtyWeights();
            const std::vector<u16> all = RunDriver(driver, pc.w, pc.h, src, p);
            for (size_t budget : {(size_t)0, 2 * fireCopy})
                for (int threads : {1, 2, 8}) {
                    SetThreads(threads);
                    MP_GlowOwnAccumulatorBytes = budget;
                    GlowPinDirtyWeights();
                    int rc = 1;
                    const std::vector<u16> out = RunDriver(driver, pc.w, pc.h, src, p, &rc);
                    GlowPinDirtyWeights();
                    const std::vector<u16> inPlace = RunDriverInPlace(driver, pc.w, pc.h, src, p);
                    MP_GlowOwnAccumulatorBytes = own;
                    EXPECT_EQ(rc, MP_SUCCESS);
                    EXPECT_EQ(out, all) << pc.name << " level " << (int)level << " budget " << budget << " on "
                                        << threads << " threads";
                    EXPECT_EQ(inPlace, all) << pc.name << " in place, level " << (int)level << " budget "
                                            << budget << " on " << threads << " threads";
                }
        }
    }
}

// Fields of pictures one pixel wide or one pixel high: every window keeps only its centre column
// (or row), whose weight is 0, so the weight sum is 0 and the gradient is the plain sum. A wide
// row also runs the whole-window groups with that sum.
TEST_F(GlowPinned, FieldWithoutWeightsEqualsTheRecordedOne) {
    static const GlowFieldPinCase kCases[] = {
        {"OneColumn", 1, 19, 3, 3},
        {"OneRow", 53, 1, 3, 3},
    };
    static const uint64_t kHashes[][2] = {
        {0xde6789a510756871ull, 0xde6789a510756871ull},  // OneColumn
        {0x6085dffcea8d3327ull, 0x6085dffcea8d3327ull},  // OneRow
    };
    constexpr size_t kCount = sizeof(kCases) / sizeof(kCases[0]);
    PinHashTable hashes(kHashes, kCount);
    CheckGlowFieldPins(kCases, kCount, hashes);
}

// The soft blur and liquify below full opacity (the mix of the path means over the source) and
// with a blend mode, on odd widths.
TEST_F(GlowPinned, SoftAndFluidMixesEqualTheRecordedOnes) {
    static const GlowDriverPinCase kCases[] = {
        {"SoftOpacity60", GlowDriver::Soft, 37, 23, 1.0f, 60.0f},
        {"FluidOpacity35", GlowDriver::Fluid, 61, 17, 1.0f, 35.0f},
        {"SoftBlendMode3", GlowDriver::Soft, 23, 11, 1.0f, 80.0f},
    };
    static const uint64_t kHashes[][2] = {
        {0x4f0850714c5bdd70ull, 0x4f0850714c5bdd70ull},  // SoftOpacity60
        {0xc9e9ca64020843ceull, 0xc9e9ca64020843ceull},  // FluidOpacity35
        {0x63a8aa807249b988ull, 0x63a8aa807249b988ull},  // SoftBlendMode3
    };
    constexpr size_t kCount = sizeof(kCases) / sizeof(kCases[0]);
    PinHashTable hashes(kHashes, kCount);
    CheckSoftAndFluidPins(kCases, kCount, hashes, 2);
}

// Pictures long enough in the traced direction that one thread traces them in several passes
// (liquify goes over columns, the soft blur over rows), so that paths on both sides of a pass
// boundary are pinned.
TEST_F(GlowPinned, SoftAndFluidOverSeveralTracePassesEqualTheRecordedOnes) {
    static const GlowDriverPinCase kCases[] = {
        {"FluidManyColumns", GlowDriver::Fluid, 259, 9, 1.0f, 100.0f},
        {"SoftManyRows", GlowDriver::Soft, 7, 67, 1.0f, 100.0f},
    };
    static const uint64_t kHashes[][2] = {
        {0x83920eca5b41c0caull, 0x83920eca5b41c0caull},  // FluidManyColumns
        {0x46719a7cfe0b1276ull, 0x46719a7cfe0b1276ull},  // SoftManyRows
    };
    constexpr size_t kCount = sizeof(kCases) / sizeof(kCases[0]);
    PinHashTable hashes(kHashes, kCount);
    CheckSoftAndFluidPins(kCases, kCount, hashes);
}

// The soft blur and liquify on pictures narrower or lower than a row of lanes (a trace task may
// have fewer paths than lanes, or none) and on a wide one whose rows end past groups of lanes.
TEST_F(GlowPinned, SoftAndFluidOnNarrowAndWidePicturesEqualTheRecordedOnes) {
    static const GlowDriverPinCase kCases[] = {
        {"SoftOneColumn", GlowDriver::Soft, 1, 29, 1.0f, 100.0f},
        {"SoftFiveWide", GlowDriver::Soft, 5, 19, 1.0f, 100.0f},
        {"FluidOneRow", GlowDriver::Fluid, 29, 1, 1.0f, 100.0f},
        {"FluidFiveHigh", GlowDriver::Fluid, 17, 5, 1.0f, 100.0f},
        {"SoftWide601", GlowDriver::Soft, 601, 5, 1.0f, 70.0f},
        {"FluidWide601", GlowDriver::Fluid, 601, 5, 1.0f, 100.0f},
    };
    static const uint64_t kHashes[][2] = {
        {0xbd9301bd3d639bf9ull, 0xbd9301bd3d639bf9ull},  // SoftOneColumn
        {0xe1e9ea3352ac30c6ull, 0xe1e9ea3352ac30c6ull},  // SoftFiveWide
        {0x2ae231c79c8664ffull, 0x2ae231c79c8664ffull},  // FluidOneRow
        {0xd262cca9f44524e5ull, 0xd262cca9f44524e5ull},  // FluidFiveHigh
        {0x4a63d00c03f1f100ull, 0x4a63d00c03f1f100ull},  // SoftWide601
        {0x3b65b95510d1610dull, 0x3b65b95510d1610dull},  // FluidWide601
    };
    constexpr size_t kCount = sizeof(kCases) / sizeof(kCases[0]);
    PinHashTable hashes(kHashes, kCount);
    CheckSoftAndFluidPins(kCases, kCount, hashes);
}

// Fire and smoke where the traces run long and move: a large picture (flames and particles take
// up to a width of steps and the lanes take new starts while others still run), a strong wind (they
// cross columns), a centre region in slot 9 (fewer and shorter starts), a 601-wide one and a blend
// mode in the combo, the strongest cohesion (fire) and swirl (smoke); each with own accumulators
// and with one the tasks share.
TEST_F(GlowPinned, FireAndSmokeWithLongMovingTracesEqualTheRecordedOnes) {
    struct Case {
        const char* name;
        GlowDriver driver;
        int w, h;
        float wind;  // slot 4 (fire) or 3 (smoke); 0.5 is still air
        bool region;
        float blendMode;
        float slot5 = -1.0f;  // fire's cohesion, smoke's swirl (below 0: the table's value)
    };
    static const Case kCases[] = {
        {"FireLarge", GlowDriver::Fire, 151, 131, 0.5f, false, 0.0f},
        {"FireWindy", GlowDriver::Fire, 61, 47, 0.95f, false, 0.0f},
        {"FireRegion", GlowDriver::Fire, 37, 23, 0.5f, true, 0.0f},
        {"FireWide601", GlowDriver::Fire, 601, 11, 0.2f, false, 0.0f},
        {"FireBlendMode3", GlowDriver::Fire, 37, 23, 0.5f, false, 3.0f},
        {"SmokeLarge", GlowDriver::Smoke, 151, 131, 0.5f, false, 0.0f},
        {"SmokeWindy", GlowDriver::Smoke, 61, 47, 0.05f, false, 0.0f},
        {"SmokeRegion", GlowDriver::Smoke, 37, 23, 0.5f, true, 0.0f},
        {"SmokeWide601", GlowDriver::Smoke, 601, 11, 0.8f, false, 0.0f},
        {"FireCohesion", GlowDriver::Fire, 61, 47, 0.5f, false, 0.0f, 1.0f},
        {"SmokeSwirl", GlowDriver::Smoke, 151, 131, 0.5f, false, 0.0f, 1.0f},
    };
    static const uint64_t kHashes[][2] = {
        {0x5111aaf063b14adeull, 0x5111aaf063b14adeull},  // FireLarge
        {0x922e1127634f1b2eull, 0x922e1127634f1b2eull},  // FireWindy
        {0x023e91a12b8997cdull, 0x023e91a12b8997cdull},  // FireRegion
        {0xd6223b2cfc12059cull, 0xd6223b2cfc12059cull},  // FireWide601
        {0x0ccca2797e6eb1b1ull, 0x0ccca2797e6eb1b1ull},  // FireBlendMode3
        {0xa56411d1c806aeb0ull, 0xa56411d1c806aeb0ull},  // SmokeLarge
        {0x3721df9a68eaae69ull, 0x3721df9a68eaae69ull},  // SmokeWindy
        {0x58a2785abfac39adull, 0x58a2785abfac39adull},  // SmokeRegion
        {0xfba29276c6594635ull, 0xfba29276c6594635ull},  // SmokeWide601
        {0x75cc5e0787d0cdddull, 0x75cc5e0787d0cdddull},  // FireCohesion
        {0x02145f8f613eb8a7ull, 0x02145f8f613eb8a7ull},  // SmokeSwirl
    };
    constexpr size_t kCount = sizeof(kCases) / sizeof(kCases[0]);
    PinHashTable hashes(kHashes, kCount);
    for (size_t k = 0; k < kCount; ++k) {
        const Case& cs = kCases[k];
        const GlowDriverPinCase pc{cs.name, cs.driver, cs.w, cs.h, 1.0f, 100.0f};
        const std::vector<u16> src = PinGradientPicture(pc.w, pc.h, 2207u);
        Params p = GlowDriverPinParams(pc);
        const bool fire = cs.driver == GlowDriver::Fire;
        p.p[fire ? 4 : 3][0] = cs.wind;
        if (cs.region) CentreRegion(&p, 9);
        if (cs.slot5 >= 0.0f) p.p[5][0] = cs.slot5;
        p.p[8][0] = cs.blendMode;
        PinWithBothAccumulators(hashes, k, pc.name, fire ? MP_calcPixelFire : MP_calcPixelSmoke, pc.w, pc.h, src, p);
    }
}
