// The saturation mask operator pinned bit for bit: at levels on both sides of the middle (power
// exponents from 5 down to 0.001) and with the luminance term off, added and subtracted, on a
// picture with every 16-bit value in red and on a gradient picture, its shown picture and new
// current mask give the recorded hashes on 1 and 8 threads, in place and with two buffers, at
// every vector level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "../filter_test_util.h"
#include "../pin_test_util.h"
#include "core/mp_simd_level.h"
#include "mask_pin_util.h"
#include "core/mp_buffers.h"
#include "framework/mp_frame.h"
#include "filters/masks/mp_masks.h"
#include "framework/mp_drivers.h"

namespace {

struct SaturationPinCase {
    const char* name;
    float level, amount;
    bool everyValue;  // 256 x 256 pixels with every value, else the 97 x 75 gradient picture
};

const SaturationPinCase kSaturationPinCases[] = {
    {"Middle", 0.5f, 0.5f, true},        {"Low", 0.0f, 0.5f, true},          {"LowAdd", 0.2f, 0.95f, true},
    {"HighSubtract", 0.8f, 0.05f, true}, {"Top", 1.0f, 0.5f, true},          {"GradientLow", 0.1f, 0.7f, false},
    {"GradientMiddle", 0.5f, 0.3f, false}, {"GradientHigh", 0.9f, 0.5f, false},
};

std::vector<u16> SaturationPinPicture(const SaturationPinCase& pc, int* w, int* h) {
    if (!pc.everyValue) {
        *w = 97, *h = 75;
        return PinGradientPicture(*w, *h, 29);
    }
    *w = *h = 256;
    std::vector<u16> v((size_t)65536 * 3);
    PinEveryValuePixels(v);
    // Greys and black among them.
    for (int i = 0; i < 256; ++i) std::fill_n(&v[(size_t)(i * 256 + 7) * 3], 3, (u16)(i * 257));
    return v;
}

// Recorded hashes (two buffers, in place), in table order, taken from the plain per-pixel
// implementation.
const uint64_t kSaturationPinHashes[][2] = {
    {0x69a55ab92603a59eull, 0xa812bc5f86aea15bull},  // Middle
    {0x1cbc27592f2df3e6ull, 0x4801afe214768978ull},  // Low
    {0xa8d0d2c8f1eb14f3ull, 0x3618165660ebeaf7ull},  // LowAdd
    {0xe3b38811abf7078aull, 0x368c3d32cf9d8756ull},  // HighSubtract
    {0x1468a123696aa0a6ull, 0xd614ee14a5e8e2e7ull},  // Top
    {0x357a196f8c43916eull, 0x5c4260ad03f88922ull},  // GradientLow
    {0xfe52b4bb02c2e27aull, 0x92c21926bcd3712eull},  // GradientMiddle
    {0x4f9ce2d4defe640full, 0x430162909c0fc6d5ull},  // GradientHigh
};

using MaskOperatorsPinned = MaskPinFixture;

}  // namespace

TEST_F(MaskOperatorsPinned, SaturationEqualsTheRecordedOutputsOnEveryPath) {
    const size_t count = sizeof kSaturationPinCases / sizeof kSaturationPinCases[0];
    PinHashTable hashes(kSaturationPinHashes, count);
    for (size_t k = 0; k < count; ++k) {
        const auto& pc = kSaturationPinCases[k];
        int w = 0, h = 0;
        const std::vector<u16> src = SaturationPinPicture(pc, &w, &h);
        Params p = FilterParams();
        p.previewscalingfactor = 0.1f;
        p.p[0][0] = pc.level;
        p.p[1][0] = 0.0f;  // no smoothing
        p.p[2][0] = pc.amount;
        p.p[4][0] = 0.7f;  // show
        std::vector<u16> first, firstInPlace;
        MaskPinEveryPath(pc.name, MP_calcPixelMaskSaturation, w, h, src, p, &first, &firstInPlace);
        const std::vector<u16> picture(first.begin(), first.begin() + (ptrdiff_t)src.size());
        EXPECT_NE(picture, src) << pc.name << " must show its mask";
        hashes.Check(k, pc.name, first, firstInPlace);
    }
}

// The saturation operator at the level's middle, where the vector rows leave out the power for
// most pixels and set the rest aside: on wide rows of random colours (dozens of pixels set aside
// a row), with the luminance term off, added and subtracted, every level, thread count and buffer
// layout gives the plain loops' picture and mask, with the library's powf(b, 1) taken as b and
// with those pixels set aside.
TEST_F(MaskOperatorsPinned, SaturationAtTheMiddleEqualsThePlainLoops) {
    const int w = 4099, h = 9;
    std::vector<u16> src((size_t)w * h * 3);
    uint32_t r = 97u;
    for (u16& v : src) v = (u16)((r = r * 1664525u + 1013904223u) >> 16);
    std::fill_n(src.begin() + 3 * 100, 3 * 50, (u16)0);       // black
    std::fill_n(src.begin() + 3 * 5000, 3 * 50, (u16)30000);  // grey
    for (float amount : {0.5f, 0.9f, 0.1f}) {
        Params p = FilterParams();
        p.previewscalingfactor = 0.1f;
        p.p[0][0] = 0.5f;
        p.p[1][0] = 0.0f;
        p.p[2][0] = amount;
        p.p[4][0] = 0.7f;
        MP_SimdLevelLimit = MP_SimdLevel::Scalar;
        const std::vector<u16> plain = MaskPinRun(MP_calcPixelMaskSaturation, w, h, src, p, false);
        const std::vector<u16> plainInPlace = MaskPinRun(MP_calcPixelMaskSaturation, w, h, src, p, true);
        MP_SimdLevelLimit = MP_SimdLevel::AVX512;
        for (bool unitPower : {true, false}) {
            MP_MaskAllowUnitPower = unitPower;
            std::vector<u16> first, firstInPlace;
            MaskPinEveryPath("Middle", MP_calcPixelMaskSaturation, w, h, src, p, &first, &firstInPlace);
            EXPECT_EQ(first, plain) << "amount " << amount << ", unit power " << unitPower;
            EXPECT_EQ(firstInPlace, plainInPlace) << "in place, amount " << amount << ", unit power " << unitPower;
        }
        MP_MaskAllowUnitPower = true;
    }
}

// Colours whose mask value at the level's middle lies on a step of the 16-bit mask: their base
// (the feature raised from the level's floor) and its neighbouring floats give different values,
// so the vector rows must take their power. With `upper`, only those whose own value is the upper
// neighbour's (the lower neighbour's is one less).
namespace {
std::vector<u16> SaturationStepColours(size_t count, bool upper = false) {
    const float floor = ((1.0f - 0.5f) * 0.99f + 0.01f) * 0.0001f;
    std::vector<u16> colours;
    uint32_t r = 11u;
    while (colours.size() < 3 * count) {
        u16 c[3];
        for (u16& v : c) v = (u16)((r = r * 1664525u + 1013904223u) >> 16);
        const float mx = (float)std::max({c[0], c[1], c[2]}) * MP_SAMPLE_SCALE;
        const float mn = (float)std::min({c[0], c[1], c[2]}) * MP_SAMPLE_SCALE;
        if (mx == 0.0f || mx - mn <= 0.0f) continue;
        const float base = floor + (1.0f - floor) * std::min((mx - mn) / mx, 1.0f);
        const int below = (int)(std::nextafter(base, 0.0f) * 65535.0f), above = (int)(std::nextafter(base, 2.0f) * 65535.0f);
        if (below != above && (!upper || (int)(base * 65535.0f) == above)) colours.insert(colours.end(), c, c + 3);
    }
    return colours;
}
}  // namespace

// The saturation operator's vector rows at the level's middle and below it, on pictures whose
// runs end at every place of a step of four blocks and of a chunk of 64 (one pixel, a few blocks,
// a chunk and a few blocks, two chunks and a pixel), every third pixel one whose value lies on a
// step of the mask; and a picture of such pixels alone, each of whose value is its upper
// neighbour's (the mask's range must not take the lower one): every level, thread count and buffer
// layout gives the plain loops' picture and mask, with the library's powf(b, 1) taken as b and
// with the pixels beside a step set aside.
TEST_F(MaskOperatorsPinned, SaturationRunsOfEveryLengthEqualThePlainLoops) {
    struct Case {
        int w, h;
        int every;  // every so many pixels one on a step
    };
    const Case cases[] = {{1, 3, 3}, {37, 3, 3}, {83, 2, 3}, {1093, 3, 3}, {2049, 2, 3}, {67, 5, 1}};
    for (const Case& c : cases) {
        // Random colours, every so many pixels one on a step.
        std::vector<u16> src((size_t)c.w * c.h * 3);
        uint32_t r = 7u + (uint32_t)c.w;
        for (u16& v : src) v = (u16)((r = r * 1664525u + 1013904223u) >> 16);
        const std::vector<u16> steps = SaturationStepColours(97, c.every == 1);
        for (size_t i = 0; i < (size_t)c.w * c.h; i += (size_t)c.every)
            std::copy_n(&steps[3 * (i % 97)], 3, &src[3 * i]);
        for (float level : {0.5f, 0.3f}) {
            Params p = FilterParams();
            p.previewscalingfactor = 0.1f;
            p.p[0][0] = level;
            p.p[1][0] = 0.0f;
            p.p[2][0] = 0.8f;
            p.p[4][0] = 0.7f;
            MP_SimdLevelLimit = MP_SimdLevel::Scalar;
            const std::vector<u16> plain = MaskPinRun(MP_calcPixelMaskSaturation, c.w, c.h, src, p, false);
            const std::vector<u16> plainInPlace = MaskPinRun(MP_calcPixelMaskSaturation, c.w, c.h, src, p, true);
            MP_SimdLevelLimit = MP_SimdLevel::AVX512;
            // With the library's powf(b, 1) taken as b and with the pixels beside a step set aside.
            for (bool unitPower : {true, false}) {
                MP_MaskAllowUnitPower = unitPower;
                std::vector<u16> first, firstInPlace;
                MaskPinEveryPath("Runs", MP_calcPixelMaskSaturation, c.w, c.h, src, p, &first, &firstInPlace);
                EXPECT_EQ(first, plain) << c.w << " x " << c.h << ", level " << level << ", unit power " << unitPower;
                EXPECT_EQ(firstInPlace, plainInPlace)
                    << "in place, " << c.w << " x " << c.h << ", level " << level << ", unit power " << unitPower;
            }
            MP_MaskAllowUnitPower = true;
        }
    }
}
