// Bit-for-bit pins of the disc filters whose neighbourhood sums run in vector lanes (local
// contrast and its masked variant, local white balance): hashes taken from the per-pixel sums,
// then every build of the sums (per pixel, four, eight and sixteen lanes), 1 and 8 threads and in
// place against them.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <vector>

#include "../filter_byname.h"
#include "../pin_test_util.h"
#include "core/mp_simd_level.h"
#include "filters/smooth/mp_smooth.h"
#include "test_simd_levels.h"
#include "test_threads.h"

namespace {

class LocalDiscPin : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
    void TearDown() override {
        MP_UI_SetPanoramaMode(0);
        MP_SimdLevelLimit = MP_SimdLevel::AVX512;
        MP_LocalContrastGroupedDiscs = true;
        MP_NeighbourhoodGroupedSums = true;
    }
};

constexpr int kDiscPinW = 131, kDiscPinH = 71;

// Noise over ramps, a flat band, and rows of the pin patterns (greys, pure and tied colours,
// near black and near white).
std::vector<u16> DiscPinImage(int w = kDiscPinW, int h = kDiscPinH) {
    std::vector<u16> v = NoiseImage<u16>((size_t)w * h * 3, 23);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            u16* p = &v[((size_t)y * w + x) * 3];
            if (y >= 20 && y < 26) {
                p[0] = p[1] = p[2] = 30000;
                continue;
            }
            if (y >= 40 && PinPatternPixel(p, (y - 40) % 12, x, (u16)(x * 500), (u16)(y * 911 + 3))) continue;
            for (int k = 0; k < 3; ++k) p[k] = (u16)(x * 400 + y * 150 * (k + 1) + p[k] / 6);
        }
    return v;
}

struct DiscCase {
    const char* name;
    FilterDriver driver;
    Params params;
    bool panorama;
    uint64_t hash;
    int w = kDiscPinW, h = kDiscPinH;
};

Params MaskedPin(float radius, float opacity, float invert, float show) {
    Params p = FilterParams();
    p.p[0][0] = radius;
    p.p[1][0] = 0.7f;
    p.p[2][0] = 0.5f;
    p.p[3][0] = 0.2f;
    p.p[4][0] = 0.6f;
    p.p[5][0] = invert;
    p.p[6][0] = show;
    FlatCurve(&p, 7, 1.0f);
    p.p[8][1] = opacity;
    p.previewscalingfactor = 0.2f;
    MP_CalcCircularKernelRows((int)(radius * 500.0f * 0.2f * 0.5f), &p);
    return p;
}

Params ContrastPin(float radius, float opacity) {
    Params p = FilterParams();
    p.p[0][0] = radius;
    p.p[1][0] = 0.7f;
    FlatCurve(&p, 2, 1.0f);
    p.p[3][1] = opacity;
    p.previewscalingfactor = 0.2f;
    MP_CalcCircularKernelRows((int)(radius * 500.0f * 0.2f * 0.5f), &p);
    return p;
}

Params WhitebalancePin(float radius, float strength, float opacity) {
    Params p = FilterParams();
    p.p[0][0] = radius;
    p.p[1][0] = strength;
    p.p[2][1] = opacity;
    p.previewscalingfactor = 0.2f;
    MP_CalcCircularKernelRows((int)(radius * 500.0f * 0.2f * 0.5f), &p);
    return p;
}

// Runs every build of the sums at 1 and 8 threads (and in place) against the hash.
void ExpectPinned(const DiscCase& c, bool* grouped) {
    const std::vector<u16> img = DiscPinImage(c.w, c.h);
    MP_UI_SetPanoramaMode(c.panorama ? 1 : 0);
    SetThreads(8);
    *grouped = false;  // the per-pixel sums
    const std::vector<u16> ref = RunDriver(c.driver, c.w, c.h, img, c.params);
    *grouped = true;
    const uint64_t h = PinSampleHash(ref);
    if (h != c.hash) std::printf("    %s: 0x%016" PRIx64 "ull\n", c.name, h);
    EXPECT_EQ(h, c.hash) << c.name;
    for (MP_SimdLevel level : TestSimdLevels()) {
        MP_SimdLevelLimit = level;
        for (int threads : TestThreadCounts({1, 8})) {
            SetThreads(threads);
            EXPECT_EQ(RunDriver(c.driver, c.w, c.h, img, c.params), ref)
                << c.name << " level " << (int)level << " threads " << threads;
        }
        EXPECT_EQ(RunDriverInPlace(c.driver, c.w, c.h, img, c.params), ref)
            << c.name << " level " << (int)level << " in place";
    }
    MP_SimdLevelLimit = MP_SimdLevel::AVX512;
    MP_UI_SetPanoramaMode(0);
}

}  // namespace

TEST_F(LocalDiscPin, MaskedLocalContrast) {
    // Radius 0.3 (r 14, step 2) and 1.0 (r 49, step 7); the fast path, a mix with opacity, the
    // inverted mask with its overlay, and panorama.
    const DiscCase cases[] = {
        {"fast", MP_calcPixelMaskLocalContrast, MaskedPin(0.3f, 100.0f, 0.0f, 0.0f), false, 0x473baee7ba9f6966ull},
        {"wide", MP_calcPixelMaskLocalContrast, MaskedPin(1.0f, 100.0f, 0.0f, 0.0f), false, 0x17c5ffa66ba734d8ull},
        {"mix", MP_calcPixelMaskLocalContrast, MaskedPin(0.3f, 70.0f, 0.0f, 0.0f), false, 0xca026f5b41081d81ull},
        {"inverted", MP_calcPixelMaskLocalContrast, MaskedPin(0.3f, 100.0f, 1.0f, 0.5f), false, 0x4f7d9abb6d9041c5ull},
        {"panorama", MP_calcPixelMaskLocalContrast, MaskedPin(0.3f, 100.0f, 0.0f, 0.0f), true, 0xdf544b309730a010ull},
    };
    for (const DiscCase& c : cases) ExpectPinned(c, &MP_LocalContrastGroupedDiscs);
}

TEST_F(LocalDiscPin, LocalContrastWidths) {
    // Widths below one block of eight lanes, not a multiple of it, and wide enough for runs of
    // inner blocks; radius 0.3 (r 14, step 2) and 1.0 (r 49, step 7), the fast and the full
    // worker, and panorama.
    const DiscCase cases[] = {
        {"fast 1", MP_calcPixelLocalContrast, ContrastPin(0.3f, 100.0f), false, 0x767b25bd0d4e4458ull, 1, 23},
        {"fast 5", MP_calcPixelLocalContrast, ContrastPin(0.3f, 100.0f), false, 0x595d3c456782da5aull, 5, 23},
        {"fast 17", MP_calcPixelLocalContrast, ContrastPin(0.3f, 100.0f), false, 0xfcf23a27929c3452ull, 17, 23},
        {"fast 61", MP_calcPixelLocalContrast, ContrastPin(0.3f, 100.0f), false, 0xe97e0e27744a872aull, 61, 23},
        {"fast 601", MP_calcPixelLocalContrast, ContrastPin(0.3f, 100.0f), false, 0x70819760521d88eeull, 601, 23},
        {"wide 17", MP_calcPixelLocalContrast, ContrastPin(1.0f, 100.0f), false, 0x8299ef4a54284de0ull, 17, 23},
        {"wide 61", MP_calcPixelLocalContrast, ContrastPin(1.0f, 100.0f), false, 0x0213efbf786f7dccull, 61, 23},
        {"wide 601", MP_calcPixelLocalContrast, ContrastPin(1.0f, 100.0f), false, 0x04fc9a0b4348d24aull, 601, 23},
        {"mix 5", MP_calcPixelLocalContrast, ContrastPin(0.3f, 70.0f), false, 0xa2b023c864895493ull, 5, 23},
        {"mix 61", MP_calcPixelLocalContrast, ContrastPin(0.3f, 70.0f), false, 0x8f434e1d320f75cdull, 61, 23},
        {"mix 601", MP_calcPixelLocalContrast, ContrastPin(0.3f, 70.0f), false, 0xb4839aae6bb9c3ebull, 601, 23},
        {"panorama 1", MP_calcPixelLocalContrast, ContrastPin(0.3f, 100.0f), true, 0x9639a2b2f961ed8aull, 1, 23},
        {"panorama 5", MP_calcPixelLocalContrast, ContrastPin(0.3f, 100.0f), true, 0x44372380c8a1dd62ull, 5, 23},
        {"panorama 17", MP_calcPixelLocalContrast, ContrastPin(0.3f, 100.0f), true, 0x82e5d078ca7971c0ull, 17, 23},
        {"panorama 61", MP_calcPixelLocalContrast, ContrastPin(1.0f, 100.0f), true, 0x0a9fe9b2c9e718deull, 61, 23},
        {"panorama 601", MP_calcPixelLocalContrast, ContrastPin(0.3f, 70.0f), true, 0xf3cae1b6daa03489ull, 601, 23},
    };
    for (const DiscCase& c : cases) ExpectPinned(c, &MP_LocalContrastGroupedDiscs);
}

TEST_F(LocalDiscPin, LocalWhitebalance) {
    const DiscCase cases[] = {
        {"fast", MP_calcPixelLocalWhitebalance, WhitebalancePin(0.3f, 0.8f, 100.0f), false, 0x60b1ce3c71d43581ull},
        {"wide", MP_calcPixelLocalWhitebalance, WhitebalancePin(1.0f, 1.0f, 100.0f), false, 0x0567455c54f1aa91ull},
        {"mix", MP_calcPixelLocalWhitebalance, WhitebalancePin(0.3f, 0.5f, 70.0f), false, 0x165829e0cc79aaadull},
        {"panorama", MP_calcPixelLocalWhitebalance, WhitebalancePin(0.3f, 0.8f, 100.0f), true, 0x2feb0aac201a19c1ull},
    };
    for (const DiscCase& c : cases) ExpectPinned(c, &MP_NeighbourhoodGroupedSums);
}
