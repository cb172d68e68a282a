// Vignette reduction: the centre and black pixels keep their value, the corners of a shaded image
// are lifted, the driver contract and the run by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <vector>

#include "core/mp_simd_level.h"
#include "../filter_byname.h"
#include "../pin_test_util.h"
#include "filters/enhance/mp_point_raw.h"
#include "test_simd_levels.h"
#include "test_threads.h"

namespace {

class ReduceVignette : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
    void TearDown() override {
        MP_SimdLevelLimit = MP_SimdLevel::AVX512;
    }
};

Params VignetteParams(float strength, float iterations, float opacity = 100.0f) {
    Params p = FilterParams();
    p.p[0][0] = strength;
    p.p[1][0] = iterations;
    p.p[2][1] = opacity;
    return p;
}

// A grey image darkening towards the corners.
std::vector<u16> Shaded(int w, int h) {
    std::vector<u16> v((size_t)w * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float cx = (x - w * 0.5f) / (w * 0.5f), cy = (y - h * 0.5f) / (h * 0.5f);
            const u16 g = (u16)(50000 * (1.0f - 0.5f * (cx * cx + cy * cy) * 0.5f));
            u16* p = &v[((size_t)y * w + x) * 3];
            p[0] = g;
            p[1] = (u16)(g * 0.9f);
            p[2] = (u16)(g * 0.8f);
        }
    return v;
}

// 257 x 263 pixels (odd sizes: partial vectors at the row ends, an off-centre middle): every
// 16-bit value in every channel, then rows of greys, pure and tied colours, near black and
// near white, and noise.
constexpr int kVignettePinW = 257, kVignettePinH = 263;
std::vector<u16> VignettePinImage() {
    std::vector<u16> v((size_t)kVignettePinW * kVignettePinH * 3);
    PinEveryValuePixels(v);
    u32 s = 4242;
    for (size_t px = 65536; px < (size_t)kVignettePinW * kVignettePinH; ++px) {
        const int x = (int)(px % kVignettePinW), y = (int)(px / kVignettePinW);
        u16* p = &v[3 * px];
        if (PinPatternPixel(p, y % 10, x, (u16)(x * 255), (u16)(y * 4099 + 17))) continue;
        for (int k = 0; k < 3; ++k) p[k] = (u16)((s = s * 1664525u + 1013904223u) >> 16);
    }
    return v;
}

int MaxChannel(const std::vector<u16>& v, size_t px) { return std::max({v[3 * px], v[3 * px + 1], v[3 * px + 2]}); }

}  // namespace

TEST_F(ReduceVignette, CentreBlackAndCorners) {
    const int w = 40, h = 30;
    std::vector<u16> img = Shaded(w, h);
    const size_t centre = (size_t)(h / 2) * w + w / 2;
    img[3 * 5] = img[3 * 5 + 1] = img[3 * 5 + 2] = 0;  // a black pixel near a corner
    const std::vector<u16> out = RunDriver(MP_calcPixelReduceVignette, w, h, img, VignetteParams(0.5f, 0.251f));
    // The centre keeps its value (up to a unit per iteration of truncation), black stays black.
    EXPECT_NEAR(MaxChannel(out, centre), MaxChannel(img, centre), 8);
    EXPECT_EQ(MaxChannel(out, 5), 0);
    // The corners are lifted towards the blurred neighbourhood.
    EXPECT_GT(MaxChannel(out, 0), MaxChannel(img, 0) + 500);
    // Strength 0: unchanged but for the truncation of each iteration (bright pixels, no damping).
    const std::vector<u16> shaded = Shaded(w, h);
    EXPECT_LE(MaxDiff(RunDriver(MP_calcPixelReduceVignette, w, h, shaded, VignetteParams(0.0f, 0.0f)), shaded), 8);
    // A pixel at full scale keeps its value (q = 1).
    std::vector<u16> white = Shaded(w, h);
    white[0] = 65535;
    EXPECT_GE(RunDriver(MP_calcPixelReduceVignette, w, h, white, VignetteParams(0.8f, 0.0f))[0], 65520);
}

TEST_F(ReduceVignette, PinnedSamples) {
    // The samples of the per-pixel definition (hashes taken from the plain per-pixel worker), on 1
    // and 8 threads, in the baseline, AVX2 and (where the processor has it) AVX-512 builds of
    // the iteration rows; strength 0 (no blur), the default, strong, and a mix with opacity.
    struct Case {
        float strength, iterations, opacity;
        uint64_t hash;
    };
    const Case cases[] = {
        {0.5f, 0.251f, 100.0f, 0x8de96c4c9762fef5ull},
        {0.0f, 0.0f, 100.0f, 0xc6a5c1e4c4487394ull},
        {0.9f, 1.0f, 100.0f, 0x1caf00f72a880f8dull},
        {0.2f, 0.5f, 70.0f, 0x2bf6a061e2e7626cull},
    };
    const std::vector<u16> img = VignettePinImage();
    for (const Case& c : cases) {
        const Params p = VignetteParams(c.strength, c.iterations, c.opacity);
        SetThreads(8);
        const std::vector<u16> eight = RunDriver(MP_calcPixelReduceVignette, kVignettePinW, kVignettePinH, img, p);
        const uint64_t h = PinSampleHash(eight);
        if (h != c.hash) std::printf("    {%g, %g, %g, 0x%016" PRIx64 "ull},\n", c.strength, c.iterations, c.opacity, h);
        EXPECT_EQ(h, c.hash) << c.strength << " " << c.iterations;
        for (int build : {0, 1, 2}) {  // baseline, AVX2, widest
            if (!TestSimdLevelRuns((MP_SimdLevel)build)) continue;
            MP_SimdLevelLimit = (MP_SimdLevel)build;
            for (int threads : TestThreadCounts({1, 8})) {
                SetThreads(threads);
                EXPECT_EQ(RunDriver(MP_calcPixelReduceVignette, kVignettePinW, kVignettePinH, img, p), eight)
                    << c.strength << " build " << build << " threads " << threads;
            }
        }
        MP_SimdLevelLimit = MP_SimdLevel::AVX512;
    }
}

TEST_F(ReduceVignette, Contract) {
    Params p = VignetteParams(0.6f, 0.3f, 75.0f);
    CentreRegion(&p, 3);
    ExpectDriverContract(MP_calcPixelReduceVignette, p);
    ExpectDriverContract(MP_calcPixelReduceVignette, VignetteParams(0.6f, 1.0f));
    ExpectRunsByName("MP_calcPixelReduceVignette", MP_calcPixelReduceVignette, VignetteParams(0.5f, 0.251f));
}
