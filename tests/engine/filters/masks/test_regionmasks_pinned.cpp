// The geometric and colour-region mask operators pinned bit for bit: each case on an odd-sized
// picture of every hue gives the recorded hash of its shown picture and its new current mask on
// 1 thread and on 8 threads, in place and with two buffers, at every vector level (the sanitizer
// builds run fewer of these; see TestThreadCounts and TestSimdLevels).
#include <gtest/gtest.h>

#include <immintrin.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "../filter_test_util.h"
#include "../pin_test_util.h"
#include "mask_pin_util.h"
#include "core/mp_buffers.h"
#include "core/mp_helpers.h"
#include "core/mp_simd_level.h"
#include "filters/masks/mp_mask_pow.h"
#include "filters/masks/mp_regionmasks.h"
#include "filters/masks/mp_regionmasks_lanes.h"
#include "framework/mp_drivers.h"

namespace {

struct RegionPinCase {
    const char* name;
    FilterDriver driver;
    void (*setup)(Params*);
    int w, h;
};

// Line band: extent, the two points, "Maske glätten" (none), invert and show in slots 1 and 2.
void regionPinLine(Params* p, float extent, float x1, float y1, float x2, float y2) {
    p->p[0][0] = extent;
    p->p[2][0] = 0.7f;
    p->p[3][0] = x1, p->p[3][1] = y1, p->p[3][2] = x2, p->p[3][3] = y2;
}
// Vignette: radius, centre; show in slot 2.
void regionPinVignette(Params* p, float radius, float cx, float cy) {
    p->p[0][0] = radius;
    p->p[2][0] = 0.7f;
    p->p[3][0] = cx, p->p[3][1] = cy;
}
// Exponential vignette: radius, exponent slider, centre, strength; show in slot 3.
void regionPinExpVignette(Params* p, float radius, float exponent, float cx, float cy) {
    p->p[0][0] = radius;
    p->p[1][0] = exponent;
    p->p[3][0] = 0.7f;
    p->p[4][0] = cx, p->p[4][1] = cy;
    p->p[5][0] = 0.6f;
}
// Colour regions: tolerance, "Maske glätten", horizon; show in slot 3.
void regionPinColour(Params* p, float tolerance, float radius, float horizon) {
    p->p[0][0] = tolerance;
    p->p[1][0] = radius;
    p->p[3][0] = 0.7f;
    p->p[4][0] = 0.5f, p->p[4][1] = horizon;
}

const RegionPinCase kRegionPinCases[] = {
    {"Gradient", MP_calcPixelMaskGradient, [](Params* p) { regionPinLine(p, 0.5f, 0.1f, 0.5f, 0.9f, 0.5f); }, 97, 75},
    {"GradientSlanted", MP_calcPixelMaskGradient,
     [](Params* p) { regionPinLine(p, 0.2f, 0.2f, 0.1f, 0.7f, 0.95f), p->p[1][0] = 0.9f; }, 83, 61},
    {"GradientWide", MP_calcPixelMaskGradient, [](Params* p) { regionPinLine(p, 1.0f, 0.0f, 0.3f, 1.0f, 0.8f); }, 13,
     40},
    {"GradientOnePoint", MP_calcPixelMaskGradient, [](Params* p) { regionPinLine(p, 0.4f, 0.4f, 0.6f, 0.4f, 0.6f); },
     37, 29},
    {"GradientBeyond", MP_calcPixelMaskGradient, [](Params* p) { regionPinLine(p, 1.4f, 0.3f, 0.0f, 0.6f, 1.0f); }, 61,
     47},
    {"GradientNarrow", MP_calcPixelMaskGradient, [](Params* p) { regionPinLine(p, 0.15f, 0.0f, 0.0f, 1.0f, 1.0f); },
     150, 33},
    {"GradientVertical", MP_calcPixelMaskGradient, [](Params* p) { regionPinLine(p, 0.6f, 0.45f, 0.1f, 0.45f, 0.9f); },
     101, 43},
    {"Vignette", MP_calcPixelMaskVignette, [](Params* p) { regionPinVignette(p, 0.5f, 0.5f, 0.5f); }, 97, 75},
    {"VignetteOffCentre", MP_calcPixelMaskVignette, [](Params* p) { regionPinVignette(p, 0.2f, 0.8f, 0.3f); }, 83, 61},
    {"VignetteNarrow", MP_calcPixelMaskVignette,
     [](Params* p) { regionPinVignette(p, 0.7f, 0.4f, 0.5f), p->p[1][0] = 0.9f; }, 13, 40},
    {"ExpVignette", MP_calcPixelMaskExpVignette, [](Params* p) { regionPinExpVignette(p, 0.5f, 0.5f, 0.5f, 0.5f); },
     97, 75},
    {"ExpVignetteSquare", MP_calcPixelMaskExpVignette,
     [](Params* p) { regionPinExpVignette(p, 0.3f, 1.0f, 0.3f, 0.6f); }, 83, 61},
    {"ExpVignetteStrength", MP_CalcExpVignetteMaskWithStrength,
     [](Params* p) { regionPinExpVignette(p, 0.6f, 0.0f, 0.5f, 0.4f); }, 61, 47},
    {"Skin", MP_calcPixelMaskSkin, [](Params* p) { regionPinColour(p, 0.5f, 0.0f, 0.5f); }, 97, 75},
    {"SkinTight", MP_calcPixelMaskSkin, [](Params* p) { regionPinColour(p, 0.0f, 0.0f, 0.5f); }, 83, 61},
    {"SkinWide", MP_calcPixelMaskSkin, [](Params* p) { regionPinColour(p, 1.0f, 0.1f, 0.5f); }, 150, 33},
    {"SkinBeyond", MP_calcPixelMaskSkin, [](Params* p) { regionPinColour(p, 1.3f, 0.0f, 0.5f); }, 61, 47},
    {"ProtectSkin", MP_calcPixelMaskProtectSkin, [](Params* p) { regionPinColour(p, 0.6f, 0.0f, 0.5f); }, 13, 40},
    {"Sky", MP_calcPixelMaskSky, [](Params* p) { regionPinColour(p, 0.5f, 0.0f, 0.5f); }, 97, 75},
    {"SkyHigh", MP_calcPixelMaskSky, [](Params* p) { regionPinColour(p, 1.0f, 0.1f, 0.9f); }, 83, 61},
    {"SkyTight", MP_calcPixelMaskSky, [](Params* p) { regionPinColour(p, 0.0f, 0.0f, 1.0f); }, 45, 40},
    {"Grass", MP_calcPixelMaskGrass, [](Params* p) { regionPinColour(p, 0.5f, 0.0f, 0.5f); }, 97, 75},
    {"GrassTight", MP_calcPixelMaskGrass, [](Params* p) { regionPinColour(p, 0.0f, 0.0f, 0.5f); }, 83, 61},
    {"GrassWide", MP_calcPixelMaskGrass, [](Params* p) { regionPinColour(p, 1.0f, 0.1f, 0.5f); }, 150, 33},
};
constexpr size_t kRegionPinCount = sizeof(kRegionPinCases) / sizeof(kRegionPinCases[0]);

// Every hue across, saturation down, brightness in diagonal bands, with noise; every fifth row
// plain noise, a black and a white corner.
std::vector<u16> regionPinPicture(int w, int h) {
    std::vector<u16> v((size_t)w * h * 3);
    uint32_t r = 4711;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            u16* p = &v[((size_t)y * w + x) * 3];
            if (y % 5 == 4) {
                for (int k = 0; k < 3; ++k) p[k] = (u16)((r = r * 1664525u + 1013904223u) >> 16);
                continue;
            }
            float c[3];
            const float val = 0.05f + 0.95f * (float)((x + 2 * y) % 23) / 22.0f;
            MP_HSVToRGB((float)x / (float)w, (float)y / (float)h, val, &c[0], &c[1], &c[2]);
            for (int k = 0; k < 3; ++k) {
                r = r * 1664525u + 1013904223u;
                p[k] = (u16)std::clamp((int)(c[k] * 65535.0f) + (int)(r >> 24) - 128, 0, 65535);
            }
        }
    for (int k = 0; k < 3; ++k) v[k] = 0, v[v.size() - 1 - k] = 65535;
    return v;
}

// Recorded hashes (two buffers, in place), in table order, taken from the plain per-pixel
// implementation.
const uint64_t kRegionPinHashes[][2] = {
    {0x6826a69c10598dc6ull, 0x454805921866b088ull},  // Gradient
    {0xb17e77532371a51eull, 0x7399e2dfd298a5ddull},  // GradientSlanted
    {0x903f475c609767c1ull, 0x7bd74beb1411502dull},  // GradientWide
    {0xb6ec99d503450b09ull, 0x64ac3c8eb5e7a515ull},  // GradientOnePoint
    {0x225e6a083d0a4be5ull, 0x784e53251b6d9a48ull},  // GradientBeyond
    {0x441836136d807288ull, 0x919e300b165d500cull},  // GradientNarrow
    {0xf317332533d71fcfull, 0x82263797b7bcf3f8ull},  // GradientVertical
    {0x1ded31d6014ad0c9ull, 0xda0be4f85b11a866ull},  // Vignette
    {0x2c8c2f37751f0236ull, 0x5d8e8723b49d9d18ull},  // VignetteOffCentre
    {0x9453acadb85285f9ull, 0xed917ca9efa6b668ull},  // VignetteNarrow
    {0xe555ca4a87b73d67ull, 0x9d085eb6e4aae8a7ull},  // ExpVignette
    {0xf8ccf2b0caf82625ull, 0x659ff2c557e43025ull},  // ExpVignetteSquare
    {0x8108d32de7a1b7ccull, 0xb1eae74ce41257c4ull},  // ExpVignetteStrength
    {0x55b0c2e99abcf6cbull, 0x72713012b169520full},  // Skin
    {0x88796a4dfe6b80d9ull, 0x079a8f9964dc9a47ull},  // SkinTight
    {0xd0996fd264960facull, 0x14f982fef9fb1fc7ull},  // SkinWide
    {0xc1b367b2499b33f3ull, 0xfbf6088708908482ull},  // SkinBeyond
    {0x7e29eaf3ab303fceull, 0x6eca88e99f7ec8e8ull},  // ProtectSkin
    {0xdff9b8ad06dfaaf8ull, 0x1d132368299491bfull},  // Sky
    {0x2d837fe99c06ec04ull, 0x3f63afbe7a02d271ull},  // SkyHigh
    {0xdc05383f59814622ull, 0x19e789c92baf9123ull},  // SkyTight
    {0x45aa678667dd5af7ull, 0x034dd2ae6edd67e4ull},  // Grass
    {0xf60640d1edfffbbfull, 0xa9cf4c9b5df42947ull},  // GrassTight
    {0xd083bfcebf536364ull, 0xb6b9102dcec7010bull},  // GrassWide
};

using RegionMasksPinned = MaskPinFixture;

}  // namespace

TEST_F(RegionMasksPinned, OutputsEqualTheRecordedOnesOnEveryPath) {
    PinHashTable hashes(kRegionPinHashes, kRegionPinCount);
    for (size_t k = 0; k < kRegionPinCount; ++k) {
        const auto& pc = kRegionPinCases[k];
        const std::vector<u16> src = regionPinPicture(pc.w, pc.h);
        Params p = FilterParams();
        pc.setup(&p);
        std::vector<u16> first, firstInPlace;
        MaskPinEveryPath(pc.name, pc.driver, pc.w, pc.h, src, p, &first, &firstInPlace);
        const std::vector<u16> picture(first.begin(), first.begin() + (ptrdiff_t)src.size());
        EXPECT_NE(picture, src) << pc.name << " must show its mask";
        const std::vector<u16> mask(first.begin() + (ptrdiff_t)src.size(), first.end());
        const std::vector<u16> start = MaskPinStart(pc.w, pc.h);
        EXPECT_NE(mask, start) << pc.name << " must change the mask";
        EXPECT_GT(std::count_if(mask.begin(), mask.end(), [](u16 m) { return m > 0; }), (ptrdiff_t)(mask.size() / 20))
            << pc.name << " must select part of the picture";
        hashes.Check(k, pc.name, first, firstInPlace);
    }
}

// The region operators with the mask not shown (inverted or not): their median, inversion and
// intersection go straight into the current mask (hashes taken from the separate passes).
const RegionPinCase kRegionUnshownCases[] = {
    {"Skin", MP_calcPixelMaskSkin, [](Params* p) { regionPinColour(p, 0.5f, 0.0f, 0.5f), p->p[3][0] = 0.0f; }, 97, 75},
    {"SkinInverted", MP_calcPixelMaskSkin,
     [](Params* p) { regionPinColour(p, 0.7f, 0.0f, 0.5f), p->p[2][0] = 1.0f, p->p[3][0] = 0.0f; }, 83, 61},
    {"ProtectSkin", MP_calcPixelMaskProtectSkin,
     [](Params* p) { regionPinColour(p, 0.6f, 0.0f, 0.5f), p->p[3][0] = 0.0f; }, 13, 40},
    {"Sky", MP_calcPixelMaskSky, [](Params* p) { regionPinColour(p, 0.5f, 0.0f, 0.7f), p->p[3][0] = 0.0f; }, 150, 33},
    {"GrassInverted", MP_calcPixelMaskGrass,
     [](Params* p) { regionPinColour(p, 0.4f, 0.0f, 0.5f), p->p[2][0] = 1.0f, p->p[3][0] = 0.0f; }, 61, 47},
    {"GrassSmoothed", MP_calcPixelMaskGrass,
     [](Params* p) { regionPinColour(p, 0.4f, 0.05f, 0.5f), p->p[3][0] = 0.0f; }, 97, 75},
    {"Gradient", MP_calcPixelMaskGradient,
     [](Params* p) { regionPinLine(p, 0.5f, 0.2f, 0.1f, 0.7f, 0.95f), p->p[2][0] = 0.0f; }, 97, 75},
    {"GradientInverted", MP_calcPixelMaskGradient,
     [](Params* p) { regionPinLine(p, 0.3f, 0.1f, 0.5f, 0.9f, 0.5f), p->p[1][0] = 1.0f, p->p[2][0] = 0.0f; }, 83, 61},
    // Level lines through a row's centre (v = 0 there, where the rounding of each column's
    // distance across decides), with power lanes and, beyond extent 1, without.
    {"GradientLevel", MP_calcPixelMaskGradient,
     [](Params* p) { regionPinLine(p, 0.4f, 0.13f, 0.5f, 0.71f, 0.5f), p->p[2][0] = 0.0f; }, 61, 60},
    {"GradientLevelBeyond", MP_calcPixelMaskGradient,
     [](Params* p) { regionPinLine(p, 1.4f, 0.2f, 0.5f, 0.85f, 0.5f), p->p[1][0] = 1.0f, p->p[2][0] = 0.0f; }, 45,
     40},
    {"Vignette", MP_calcPixelMaskVignette,
     [](Params* p) { regionPinVignette(p, 0.5f, 0.4f, 0.6f), p->p[2][0] = 0.0f; }, 61, 47},
    {"ExpVignetteInverted", MP_calcPixelMaskExpVignette,
     [](Params* p) { regionPinExpVignette(p, 0.4f, 0.5f, 0.5f, 0.5f), p->p[2][0] = 1.0f, p->p[3][0] = 0.0f; }, 45,
     40},
};
constexpr size_t kRegionUnshownCount = sizeof(kRegionUnshownCases) / sizeof(kRegionUnshownCases[0]);
const uint64_t kRegionUnshownHashes[][2] = {
    {0x59cd07f659893a6cull, 0x67b9c68ee83051c7ull},  // Skin
    {0x5a121452e50ed91eull, 0xbbcccfae0dc9c940ull},  // SkinInverted
    {0xaf5fb043705e6943ull, 0xd19e5b00cae94332ull},  // ProtectSkin
    {0xe2bf392a8b330fc3ull, 0x87c58f2aaa8be0d1ull},  // Sky
    {0x1ec5965546a1febcull, 0x85880710822a7aebull},  // GrassInverted
    {0x8f33953dadbfb41dull, 0x637d599af513ac36ull},  // GrassSmoothed
    {0xbc3242d28e228710ull, 0x6d600fd28bf9d5c7ull},  // Gradient
    {0xaa86fbd16443ad09ull, 0xc16d412845175773ull},  // GradientInverted
    {0x3a4f4a7b1747a395ull, 0xdd9f501f91d6b4b1ull},  // GradientLevel
    {0x265bb86488d46e4dull, 0xa56db7d3a833b68eull},  // GradientLevelBeyond
    {0x74d11b3a0a54f763ull, 0x4009be2326866b68ull},  // Vignette
    {0x1870e5310b892393ull, 0x42b5b574a0c90558ull},  // ExpVignetteInverted
};

TEST_F(RegionMasksPinned, UnshownMasksEqualTheRecordedOnesOnEveryPath) {
    PinHashTable hashes(kRegionUnshownHashes, kRegionUnshownCount);
    for (size_t k = 0; k < kRegionUnshownCount; ++k) {
        const auto& pc = kRegionUnshownCases[k];
        const std::vector<u16> src = regionPinPicture(pc.w, pc.h);
        Params p = FilterParams();
        pc.setup(&p);
        std::vector<u16> first, firstInPlace;
        MaskPinEveryPath(pc.name, pc.driver, pc.w, pc.h, src, p, &first, &firstInPlace);
        const std::vector<u16> mask(first.begin() + (ptrdiff_t)src.size(), first.end());
        EXPECT_NE(mask, MaskPinStart(pc.w, pc.h)) << pc.name << " must change the mask";
        hashes.Check(k, pc.name, first, firstInPlace);
    }
}

namespace {
// The operator's mask at every vector level against the plain loops' (the first run, returned),
// the work mask cleared before each vector run so that a sample never written shows.
std::vector<u16> expectRegionLevelsGivePlain(FilterDriver driver, int w, int h, const std::vector<u16>& src,
                                              const Params& p, float setting) {
    MP_SimdLevelLimit = MP_SimdLevel::Scalar;
    const std::vector<u16> plain = MaskPinRun(driver, w, h, src, p, false);
    for (MP_SimdLevel l : TestSimdLevels()) {
        MP_SimdLevelLimit = l;
        MP_AllocMaskCache(w, h, 1);
        std::fill_n(MP_GetMaskCacheGrey16B(), (size_t)w * h, (u16)12345);
        EXPECT_EQ(MaskPinRun(driver, w, h, src, p, false), plain) << "level " << (int)l << " setting " << setting;
    }
    MP_SimdLevelLimit = MP_SimdLevel::AVX512;
    return plain;
}
}  // namespace

// The powers of the line band and the colour regions on a larger picture of every hue, over the
// range of their exponents, masks not shown: every vector level gives the plain loops' masks.
TEST_F(RegionMasksPinned, PowersEqualThePlainLoopsOverTheirExponents) {
    const int w = 331, h = 203;
    const std::vector<u16> src = regionPinPicture(w, h);
    struct Run {
        FilterDriver driver;
        void (*setup)(Params*, float);
    } runs[] = {
        {MP_calcPixelMaskGradient, [](Params* p, float s) { regionPinLine(p, s, 0.2f, 0.1f, 0.7f, 0.95f), p->p[2][0] = 0.0f; }},
        {MP_calcPixelMaskSkin, [](Params* p, float s) { regionPinColour(p, s, 0.0f, 0.6f), p->p[3][0] = 0.0f; }},
        {MP_calcPixelMaskSky, [](Params* p, float s) { regionPinColour(p, s, 0.0f, 0.6f), p->p[3][0] = 0.0f; }},
        {MP_calcPixelMaskGrass, [](Params* p, float s) { regionPinColour(p, s, 0.0f, 0.6f), p->p[3][0] = 0.0f; }},
    };
    for (const Run& run : runs)
        for (float s : {0.0f, 0.3f, 0.65f, 1.0f}) {
            Params p = FilterParams();
            run.setup(&p, s);
            expectRegionLevelsGivePlain(run.driver, w, h, src, p, s);
        }
}

// Hues of small chromas (one to a few steps between the largest and smallest sample, where the
// hue's roundings weigh most) and fine hue steps at larger chromas, over tolerances that move the
// hue windows' edges across them: every vector level gives the plain loops' masks.
TEST_F(RegionMasksPinned, HueWindowEdgesEqualThePlainLoops) {
    const int w = 256, h = 48;
    std::vector<u16> src((size_t)w * h * 3);
    uint32_t r = 99;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            r = r * 1664525u + 1013904223u;
            const int top = 600 + (int)(r >> 16) % 64000;
            // Rows 0..23: chroma 1..24 steps, every share of it; rows 24..: chroma 2000 + 97 y,
            // shares in fine steps.
            const int chroma = y < 24 ? y + 1 : 2000 + 97 * y;
            const int mid = top - chroma + (x * (chroma + 1) / w);
            const int low = top - chroma;
            u16* px = &src[((size_t)y * w + x) * 3];
            const int order = (x + y) % 6;  // the six orders of the samples
            const int v[3] = {top, mid, low};
            static const int kOrders[6][3] = {{0, 1, 2}, {1, 0, 2}, {2, 0, 1}, {2, 1, 0}, {1, 2, 0}, {0, 2, 1}};
            for (int k = 0; k < 3; ++k) px[k] = (u16)v[kOrders[order][k]];
        }
    const FilterDriver drivers[] = {MP_calcPixelMaskSkin, MP_calcPixelMaskSky, MP_calcPixelMaskGrass};
    for (FilterDriver driver : drivers)
        for (int k = 0; k <= 20; ++k) {
            Params p = FilterParams();
            regionPinColour(&p, 0.05f * (float)k, 0.0f, 1.0f);
            p.p[3][0] = 0.0f;
            expectRegionLevelsGivePlain(driver, w, h, src, p, 0.05f * (float)k);
        }
}

// Rows longer than the vector path's list of blocks near the hue window (more than 64 such
// blocks of sixteen a row), odd numbers of such blocks, runs of greys and near-greys (chroma 0 to
// 2, whose hue is 0 or anywhere) between runs of hues inside the windows: every vector level
// gives the plain loops' masks. Colours come in runs of four pixels and rows in threes, which the
// median keeps.
TEST_F(RegionMasksPinned, LongRowsAndGreysEqualThePlainLoops) {
    const int w = 2101, h = 12;
    std::vector<u16> src((size_t)w * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int kind = y / 3, run = x / 4;
            uint32_t r = (uint32_t)(run * 7919 + kind * 104729) * 2654435761u;
            auto next = [&r]() { return r = r * 1664525u + 1013904223u, (int)(r >> 16); };
            u16* px = &src[((size_t)y * w + x) * 3];
            // Kind 3: runs of sixteen of kinds 0, 1 and 2 in turn.
            const int k = kind == 3 ? x / 16 % 3 : kind;
            if (k == 0) {  // any colour
                for (int c = 0; c < 3; ++c) px[c] = (u16)next();
            } else if (k == 1) {  // greys, near-greys, black and white
                const int v = next() % 65534, d = next() % 3;
                px[0] = (u16)v, px[1] = (u16)(v + (d == 1)), px[2] = (u16)(v + (d == 2));
                if (run % 5 == 0) px[0] = px[1] = px[2] = (u16)(run % 2 ? 65535 : 0);
            } else {  // hues 0.02 to 0.75 in turn (skin, grass and sky), saturated and bright
                float c[3];
                const float hue = 0.02f + 0.73f * (float)(run % 97) / 96.0f;
                MP_HSVToRGB(hue, 0.3f + 0.6f * (float)(run % 7) / 6.0f, 0.4f + 0.5f * (float)(run % 3) / 2.0f, &c[0],
                            &c[1], &c[2]);
                for (int i = 0; i < 3; ++i) px[i] = (u16)(c[i] * 65535.0f);
            }
        }
    const FilterDriver drivers[] = {MP_calcPixelMaskSkin, MP_calcPixelMaskSky, MP_calcPixelMaskGrass};
    for (FilterDriver driver : drivers)
        for (float tolerance : {0.0f, 0.45f, 0.8f, 1.0f}) {
            Params p = FilterParams();
            regionPinColour(&p, tolerance, 0.0f, 1.0f);
            p.p[3][0] = 0.0f;
            const std::vector<u16> plain = expectRegionLevelsGivePlain(driver, w, h, src, p, tolerance);
            EXPECT_GT(std::count_if(plain.end() - w * h, plain.end(), [](u16 m) { return m > 0; }), w / 2)
                << "tolerance " << tolerance;
        }
}

// The colour regions' median taken into the current mask on pictures of one and two rows or
// columns, and widths around the 32-sample steps of the vector rows (edge columns, the part
// left over), on bands of one row and more: every level and thread count gives the plain loops'
// masks (the first run is the plain one).
TEST_F(RegionMasksPinned, MediansIntoTheMaskAtSmallSizesEqualThePlainLoops) {
    struct Size {
        int w, h;
    } const sizes[] = {{1, 1}, {1, 6}, {2, 2}, {7, 1}, {33, 2}, {34, 3}, {35, 9}, {64, 4}, {66, 17}};
    const RegionPinCase cases[] = {
        {"Skin", MP_calcPixelMaskSkin, [](Params* p) { regionPinColour(p, 0.8f, 0.0f, 0.5f), p->p[3][0] = 0.0f; }, 0,
         0},
        {"ProtectSkinInverted", MP_calcPixelMaskProtectSkin,
         [](Params* p) { regionPinColour(p, 0.6f, 0.0f, 0.5f), p->p[2][0] = 1.0f, p->p[3][0] = 0.0f; }, 0, 0},
        {"SkyInverted", MP_calcPixelMaskSky,
         [](Params* p) { regionPinColour(p, 0.9f, 0.0f, 0.8f), p->p[2][0] = 1.0f, p->p[3][0] = 0.0f; }, 0, 0},
        {"Grass", MP_calcPixelMaskGrass, [](Params* p) { regionPinColour(p, 1.0f, 0.0f, 0.5f), p->p[3][0] = 0.0f; },
         0, 0},
    };
    for (const Size& s : sizes) {
        // Hues across a wider picture, cut to the size (so that narrow pictures still vary).
        const std::vector<u16> wide = regionPinPicture(97, std::max(s.h, 5));
        std::vector<u16> src((size_t)s.w * s.h * 3);
        for (int y = 0; y < s.h; ++y)
            for (int x = 0; x < s.w; ++x)
                for (int k = 0; k < 3; ++k)
                    src[((size_t)y * s.w + x) * 3 + k] = wide[((size_t)y * 97 + (x * 7 + y * 13) % 97) * 3 + k];
        for (const RegionPinCase& pc : cases) {
            Params p = FilterParams();
            pc.setup(&p);
            std::vector<u16> first, firstInPlace;
            const std::string name = std::string(pc.name) + " " + std::to_string(s.w) + "x" + std::to_string(s.h);
            MaskPinEveryPath(name.c_str(), pc.driver, s.w, s.h, src, p, &first, &firstInPlace);
        }
    }
}

// Pictures grey but for a few region-coloured columns at the right edge, or two or three columns
// inside, rows of them only in part of the picture: the median sees regions next to wide runs of
// zeros, where the vector rows skip their work, at every level and thread count as the plain
// loops do.
TEST_F(RegionMasksPinned, LoneColumnsNextToZerosEqualThePlainLoops) {
    const u16 kColours[3][3] = {{60000, 40000, 30000}, {15000, 30000, 60000}, {10000, 50000, 10000}};
    const FilterDriver drivers[3] = {MP_calcPixelMaskSkin, MP_calcPixelMaskSky, MP_calcPixelMaskGrass};
    struct Case {
        int w, h, from, to;  // region columns from..to - 1
    } const cases[] = {{34, 9, 32, 34}, {35, 7, 33, 35}, {50, 8, 47, 50}, {97, 12, 95, 97}, {130, 6, 128, 130},
                       {97, 12, 47, 49}, {130, 6, 63, 66}};
    for (const Case& c : cases)
        for (int k = 0; k < 3; ++k) {
            std::vector<u16> src((size_t)c.w * c.h * 3, 20000);
            for (int y = 2; y < c.h - 1; ++y)
                for (int x = c.from; x < c.to; ++x)
                    for (int i = 0; i < 3; ++i) src[((size_t)y * c.w + x) * 3 + i] = kColours[k][i];
            Params p = FilterParams();
            regionPinColour(&p, 0.5f, 0.0f, 1.0f);
            p.p[3][0] = 0.0f;
            std::vector<u16> first, firstInPlace;
            const std::string name = std::to_string(k) + " " + std::to_string(c.w) + "x" + std::to_string(c.h) +
                                     " columns " + std::to_string(c.from);
            MaskPinEveryPath(name.c_str(), drivers[k], c.w, c.h, src, p, &first, &firstInPlace);
            const std::vector<u16> mask(first.begin() + (ptrdiff_t)src.size(), first.end());
            const std::vector<u16> start = MaskPinStart(c.w, c.h);
            int changed = 0;
            for (size_t i = 0; i < mask.size(); ++i) changed += mask[i] != 0 && mask[i] != start[i];
            EXPECT_GT(changed, 0) << name << " must keep part of its region";
        }
}

// The colour regions keep their column tables and zero-block marks between runs; after the
// scratch memory is given back a run makes them again and gives the same mask, over changing
// picture sizes.
TEST_F(RegionMasksPinned, RunsAfterTheKeptTablesAreReleasedGiveTheSameMasks) {
    const FilterDriver drivers[3] = {MP_calcPixelMaskSkin, MP_calcPixelMaskSky, MP_calcPixelMaskGrass};
    const int sizes[][2] = {{130, 9}, {61, 17}, {131, 10}};
    for (int k = 0; k < 3; ++k)
        for (const auto& size : sizes) {
            const int w = size[0], h = size[1];
            const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 17);
            Params p = FilterParams();
            regionPinColour(&p, 0.5f, 0.0f, 1.0f);
            p.p[3][0] = 0.0f;
            const std::vector<u16> kept = MaskPinRun(drivers[k], w, h, src, p, false);
            MP_UI_ReleaseScratchBuffer();
            EXPECT_EQ(MaskPinRun(drivers[k], w, h, src, p, false), kept) << k << " " << w << " x " << h;
        }
}

// Every 16-bit value of the largest sample, with the two others at fixed shares of it that put
// the hue inside the region's window (skin red, grass green, sky blue largest): every vector
// level gives the plain loops' masks over the whole range of samples.
TEST_F(RegionMasksPinned, EverySampleValueEqualsThePlainLoops) {
    const int w = 256, h = 256;
    struct Case {
        FilterDriver driver;
        int largest;         // channel holding every value
        float share[3];      // the channels' shares of it
    } cases[] = {
        {MP_calcPixelMaskSkin, 0, {1.0f, 0.5f, 0.3f}},
        {MP_calcPixelMaskGrass, 1, {0.3f, 1.0f, 0.2f}},
        {MP_calcPixelMaskSky, 2, {0.2f, 0.6f, 1.0f}},
    };
    for (const Case& c : cases) {
        std::vector<u16> src((size_t)w * h * 3);
        for (int i = 0; i < w * h; ++i)
            for (int k = 0; k < 3; ++k)
                src[(size_t)i * 3 + k] = k == c.largest ? (u16)i : (u16)((float)i * c.share[k]);
        Params p = FilterParams();
        regionPinColour(&p, 0.5f, 0.0f, 1.0f);
        p.p[3][0] = 0.0f;
        const std::vector<u16> plain = expectRegionLevelsGivePlain(c.driver, w, h, src, p, 0.5f);
        EXPECT_GT(std::count_if(plain.end() - w * h, plain.end(), [](u16 m) { return m > 0; }), w * h / 2)
            << "channel " << c.largest;
    }
}

// Rows of one colour each, the colours stepping finely through the regions' windows, and rows
// of a level line: a row whose power lies near a step of the 16-bit scale has that in every
// block, so the vector rows settle many such lanes at once and more than once a row. Every
// level gives the plain loops' masks.
TEST_F(RegionMasksPinned, RowsOfOneValueEqualThePlainLoops) {
    const int w = 600, h = 160;
    std::vector<u16> src((size_t)w * h * 3);
    for (int y = 0; y < h; ++y) {
        float c[3];
        const int kind = y % 3;  // skin, grass and sky hues in turn
        const float hue = kind == 0 ? 0.09f : kind == 1 ? 0.31f : 0.6f;
        MP_HSVToRGB(hue, 0.15f + 0.8f * (float)y / (float)h, 0.45f + 0.5f * (float)(y % 7) / 6.0f, &c[0], &c[1],
                    &c[2]);
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < 3; ++k) src[((size_t)y * w + x) * 3 + k] = (u16)(c[k] * 65535.0f);
    }
    const FilterDriver drivers[] = {MP_calcPixelMaskSkin, MP_calcPixelMaskSky, MP_calcPixelMaskGrass};
    for (FilterDriver driver : drivers)
        for (float tolerance : {0.0f, 0.5f, 1.0f}) {
            Params p = FilterParams();
            regionPinColour(&p, tolerance, 0.0f, 1.0f);
            p.p[3][0] = 0.0f;
            expectRegionLevelsGivePlain(driver, w, h, src, p, tolerance);
        }
    for (float extent : {0.0f, 0.4f, 1.0f}) {
        Params p = FilterParams();
        regionPinLine(&p, extent, 0.1f, 0.5f, 0.9f, 0.5f);
        p.p[2][0] = 0.0f;
        expectRegionLevelsGivePlain(MP_calcPixelMaskGradient, w, h, src, p, extent);
    }
}

namespace {
// MP_PowFloatBounds16 of sixteen x and one g, as floats low and high per lane.
__attribute__((target("avx512f,avx512bw,avx512vl,avx512dq"))) __mmask16 regionPinPowBounds(const float* x, float g,
                                                                                            float* low, float* high) {
    __m512 lo, hi;
    const __mmask16 in = MP_PowFloatBounds16(_mm512_loadu_ps(x), _mm512_set1_ps(g), &lo, &hi);
    _mm512_storeu_ps(low, lo);
    _mm512_storeu_ps(high, hi);
    return in;
}
}  // namespace

// The float bounds of x^g over floats x from 2^-124 to 2 (a dense sweep, and every float near
// 1) for exponents over 2^-10..1: powf lies between them; against the double lanes (within
// about 2^-28 of x^g) the lower bound's next float stays below x^g and the upper bound above it
// with room for the argued error; and they are at most 16 units of 2^-24 apart.
TEST(RegionMaskPowBounds, HoldPowfAndTheArguedError) {
    if (!MP_CpuHasAVX512()) GTEST_SKIP() << "no AVX-512";
    std::vector<float> xs;
    for (uint32_t b = 0x01800000u; b <= 0x40000000u; b += 4099u) xs.push_back(std::bit_cast<float>(b));
    for (uint32_t b = std::bit_cast<uint32_t>(0.999f); b <= std::bit_cast<uint32_t>(1.001f); ++b)
        xs.push_back(std::bit_cast<float>(b));
    xs.push_back(0x1p-124f), xs.push_back(2.0f), xs.push_back(1.0f), xs.push_back(0.5f);
    while (xs.size() % 16) xs.push_back(1.0f);
    int checked = 0;
    for (float g : {0x1p-10f, 0.15f, 0.25f, 0.333f, 0.4375f, 0.625f, 0.7213f, 0.85f, 0.99999994f, 1.0f}) {
        for (size_t i = 0; i < xs.size(); i += 16) {
            float low[16], high[16];
            ASSERT_EQ(regionPinPowBounds(&xs[i], g, low, high), 0xFFFF);
            MP_PowD lo, hi;
            MP_PowD x0, x1;
            for (int k = 0; k < 8; ++k) x0[k] = xs[i + k], x1[k] = xs[i + 8 + k];
            MP_PowLanes(x0, g, &lo);
            MP_PowLanes(x1, g, &hi);
            for (int k = 0; k < 16; ++k) {
                const double ref = k < 8 ? lo[k] : hi[k - 8];
                const float pf = powf(xs[i + k], g);
                const double above = std::nextafter(low[k], INFINITY);
                const bool ok = low[k] <= pf && pf <= high[k] && above <= ref * (1.0 - 0x1p-27) &&
                                high[k] >= ref * (1.0 + 0x1p-24) && (double)high[k] <= (double)low[k] * (1.0 + 0x1p-20);
                if (!ok) {
                    ADD_FAILURE() << "x " << xs[i + k] << " g " << g << " low " << low[k] << " high " << high[k]
                                  << " powf " << pf << " ref " << ref;
                    return;
                }
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 1000000);
}

namespace {
// MP_RegionPowFloatBounds8 of eight x and one g, as floats low and high per lane.
__attribute__((target("avx2,fma"))) int regionPinPowBounds8(const float* x, float g, float* low, float* high) {
    __m256 lo, hi;
    const __m256 in = MP_RegionPowFloatBounds8(_mm256_loadu_ps(x), _mm256_set1_ps(g), &lo, &hi);
    _mm256_storeu_ps(low, lo);
    _mm256_storeu_ps(high, hi);
    return _mm256_movemask_ps(in);
}
}  // namespace

// The eight-lane bounds of the AVX2 rows over the same floats and exponents: powf and the
// double lanes' power lie between them, and they are at most 24 units of 2^-24 apart.
TEST(RegionMaskPowBounds, EightLanesHoldPowf) {
    if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma")) GTEST_SKIP() << "no AVX2 with FMA";
    std::vector<float> xs;
    for (uint32_t b = 0x01800000u; b <= 0x40000000u; b += 4099u) xs.push_back(std::bit_cast<float>(b));
    for (uint32_t b = std::bit_cast<uint32_t>(0.999f); b <= std::bit_cast<uint32_t>(1.001f); ++b)
        xs.push_back(std::bit_cast<float>(b));
    xs.push_back(0x1p-124f), xs.push_back(2.0f), xs.push_back(1.0f), xs.push_back(0.5f);
    while (xs.size() % 8) xs.push_back(1.0f);
    int checked = 0;
    for (float g : {0x1p-10f, 0.15f, 0.25f, 0.333f, 0.4375f, 0.625f, 0.7213f, 0.85f, 0.99999994f, 1.0f}) {
        for (size_t i = 0; i < xs.size(); i += 8) {
            float low[8], high[8];
            ASSERT_EQ(regionPinPowBounds8(&xs[i], g, low, high), 0xFF);
            MP_PowD x0, ref;
            for (int k = 0; k < 8; ++k) x0[k] = xs[i + k];
            MP_PowLanes(x0, g, &ref);
            for (int k = 0; k < 8; ++k) {
                const float pf = powf(xs[i + k], g);
                const bool ok = low[k] <= pf && pf <= high[k] && low[k] < ref[k] && ref[k] < high[k] &&
                                (double)high[k] <= (double)low[k] * (1.0 + 24 * 0x1p-24);
                if (!ok) {
                    ADD_FAILURE() << "x " << xs[i + k] << " g " << g << " low " << low[k] << " high " << high[k]
                                  << " powf " << pf << " ref " << ref[k];
                    return;
                }
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 1000000);
}
