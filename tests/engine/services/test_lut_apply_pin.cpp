// Applying a colour table to an image, pinned bit for bit against the plain per-pixel definition
// (trilinear interpolation, red step first, then green, then blue; the blend mode over the input
// colour; clamp and truncation to 16 bits) over a table of table sizes, image widths, blend
// modes and table contents, at 1 and 8 threads, with and without the vector loops.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "../filters/pin_test_util.h"
#include "../image_test_util.h"
#include "core/mp_blend.h"
#include "core/mp_simd_level.h"
#include "framework/mp_frame.h"
#include "services/mp_lut.h"
#include "test_threads.h"

namespace {

// The definition, one pixel after the other.
void LutPinReference(int width, int height, int n, const float* lut, int blendMode, u16* image) {
    const float kScale = 1.5259022e-5f;
    auto clamp01 = [](float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; };
    const float top = (float)(n - 1);
    for (size_t i = 0; i < (size_t)width * height; ++i) {
        u16* px = image + i * 3;
        float v[3] = {px[0] * kScale, px[1] * kScale, px[2] * kScale};
        int lo[3], hi[3];
        float f[3];
        for (int k = 0; k < 3; ++k) {
            const float u = v[k] * top;
            const int t = (int)u;
            lo[k] = t < n - 1 ? t : n - 1;
            hi[k] = lo[k] + 1 < n - 1 ? lo[k] + 1 : n - 1;
            f[k] = u - (float)t;
        }
        auto node = [&](int ir, int ig, int ib) { return lut + (((size_t)ib * n + ig) * n + ir) * 3; };
        float out[3];
        for (int ch = 0; ch < 3; ++ch) {
            float c[2][2];
            for (int gi = 0; gi < 2; ++gi)
                for (int bi = 0; bi < 2; ++bi) {
                    const int g = gi ? hi[1] : lo[1], b = bi ? hi[2] : lo[2];
                    c[gi][bi] = (1.0f - f[0]) * node(lo[0], g, b)[ch] + f[0] * node(hi[0], g, b)[ch];
                }
            const float b0 = (1.0f - f[1]) * c[0][0] + f[1] * c[1][0];
            const float b1 = (1.0f - f[1]) * c[0][1] + f[1] * c[1][1];
            out[ch] = (1.0f - f[2]) * b0 + f[2] * b1;
        }
        if (blendMode > 0) MP_BlendPixelByMode(out, v, out, blendMode);
        for (int k = 0; k < 3; ++k) px[k] = (u16)(clamp01(out[k]) * 65535.0f);
    }
}

// Table contents: 0 = a bent identity, 1 = noise beyond 0..1 on both sides, 2 = noise with a
// not-a-number node and infinities.
std::vector<float> LutPinTable(int n, int kind) {
    std::vector<float> t((size_t)n * n * n * 3);
    uint32_t r = 0x9E3779B9u * (uint32_t)(n + 7 * kind);
    for (int b = 0; b < n; ++b)
        for (int g = 0; g < n; ++g)
            for (int ir = 0; ir < n; ++ir) {
                float* e = &t[(((size_t)b * n + g) * n + ir) * 3];
                const float d = n > 1 ? (float)(n - 1) : 1.0f;
                const float x[3] = {(float)ir / d, (float)g / d, (float)b / d};
                for (int k = 0; k < 3; ++k) {
                    r = r * 1664525u + 1013904223u;
                    const float noise = (float)(r >> 8) * (1.0f / 16777216.0f);
                    e[k] = kind == 0 ? x[k] * x[(k + 1) % 3] * 0.7f + x[k] * 0.3f : noise * 1.5f - 0.25f;
                }
            }
    if (kind == 2) {
        t[(t.size() / 6) * 3] = std::numeric_limits<float>::quiet_NaN();
        t[t.size() / 2 + 1] = std::numeric_limits<float>::infinity();
        t[t.size() - 1] = -std::numeric_limits<float>::infinity();
    }
    return t;
}

// An image of w x h: every 16-bit value in each channel where it fits, then noise, with the
// extremes in the first and last pixel.
std::vector<u16> LutPinImage(int w, int h) {
    const size_t pixels = (size_t)w * h;
    std::vector<u16> img = NoiseImage<u16>(pixels * 3, (uint32_t)(w * 31 + h));
    if (pixels >= 65536) PinEveryValuePixels(img);
    img[0] = img[1] = img[2] = 65535;
    img[pixels * 3 - 3] = img[pixels * 3 - 2] = img[pixels * 3 - 1] = 0;
    if (pixels > 2) img[3] = 0, img[4] = 65535, img[5] = 1;
    return img;
}

class LutApplyPin : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
    void TearDown() override {
        MP_SimdLevelLimit = MP_SimdLevel::AVX512;
        StartEngine(8);
    }
};

TEST_F(LutApplyPin, EqualsThePlainDefinitionBitForBit) {
    struct Size {
        int w, h;
    };
    const Size sizes[] = {{1, 1}, {1, 17}, {7, 5}, {16, 3}, {33, 9}, {257, 256}};
    struct Case {
        int n, kind, w, h, mode;
        size_t table;
        std::vector<u16> src, expected;
    };
    std::vector<std::vector<float>> tables;
    std::vector<Case> cases;
    for (int n : {1, 2, 3, 17, 33, 64}) {
        for (int kind : {0, 1, 2}) {
            tables.push_back(LutPinTable(n, kind));
            for (const Size& s : sizes) {
                // The large image with every value only for a few sizes, to keep the run short.
                if (s.w == 257 && n != 2 && n != 33 && n != 64) continue;
                for (int mode : {0, 1, 7, 23, 48, 83}) {
                    if (mode != 0 && (kind != 1 || s.w == 257)) continue;
                    Case c{n, kind, s.w, s.h, mode, tables.size() - 1, LutPinImage(s.w, s.h), {}};
                    c.expected = c.src;
                    LutPinReference(s.w, s.h, n, tables.back().data(), mode, c.expected.data());
                    cases.push_back(std::move(c));
                }
            }
        }
    }
    for (int threads : TestThreadCounts({1, 8})) {
        StartEngine(threads);
        for (const bool vectors : {true, false}) {
            MP_SimdLevelLimit = vectors ? MP_SimdLevel::AVX512 : MP_SimdLevel::Scalar;
            for (const Case& c : cases) {
                std::vector<u16> img = c.src;
                MP_calcLUTtoImage(c.w, c.h, c.n, tables[c.table].data(), c.mode, img.data());
                ASSERT_EQ(PinSampleHash(img), PinSampleHash(c.expected))
                    << "n " << c.n << " kind " << c.kind << " size " << c.w << "x" << c.h << " mode " << c.mode
                    << " threads " << threads << (vectors ? " vector" : " plain");
            }
        }
        MP_SimdLevelLimit = MP_SimdLevel::AVX512;
    }
}

// A table whose last node ends its allocation: the lookups read nothing beyond it (the memory
// checker of the sanitizer build watches this one), and pixels at the top corner take that node.
TEST_F(LutApplyPin, TopCornerReadsTheLastNode) {
    for (int n : {2, 5}) {
        std::vector<float> lut = LutPinTable(n, 0);
        lut.shrink_to_fit();
        lut[lut.size() - 3] = 0.25f, lut[lut.size() - 2] = 0.5f, lut[lut.size() - 1] = 0.75f;
        std::vector<u16> img = {65535, 65535, 65535, 65535, 65535, 65535, 65535, 65535, 65535};
        MP_calcLUTtoImage(3, 1, n, lut.data(), 0, img.data());
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(img[x * 3 + 0], (u16)(0.25f * 65535.0f)) << n;
            EXPECT_EQ(img[x * 3 + 1], (u16)(0.5f * 65535.0f)) << n;
            EXPECT_EQ(img[x * 3 + 2], (u16)(0.75f * 65535.0f)) << n;
        }
    }
}

}  // namespace
