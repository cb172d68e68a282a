// Bit-for-bit pins of the highlight and shadow adjustment: the driver and the tone mapping's
// buffered entry over a table of settings (clipping, curves, mixing, regions, the pre-smoothed
// luminance weights) on an image of odd width that holds every 16-bit value in every channel
// plus greys, pure and tied colours and noise. The hashes were taken from the per-pixel
// implementation; a faster one must give the same samples on 1 thread and on 8, in place, and
// in each build of the row loops (baseline, AVX2, AVX-512).
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

#include "core/mp_simd_level.h"
#include "../filter_test_util.h"
#include "../pin_test_util.h"
#include "filters/enhance/mp_enhance.h"
#include "filters/enhance/mp_point_raw.h"
#include "test_simd_levels.h"
#include "test_threads.h"

namespace {

constexpr int kShadowW = 251, kShadowH = 300;

// Pixels 0..65535: every value in every channel; then rows of patterns and noise.
const std::vector<u16>& ShadowPinImage() {
    static std::vector<u16> v;
    if (!v.empty()) return v;
    v.resize((size_t)kShadowW * kShadowH * 3);
    PinEveryValuePixels(v);
    u32 s = 4711;
    for (size_t i = 65536; i < (size_t)kShadowW * kShadowH; ++i) {
        const int x = (int)(i % kShadowW), y = (int)(i / kShadowW);
        u16* p = &v[3 * i];
        s = s * 1664525u + 1013904223u;
        if (PinPatternPixel(p, y % 12, x, (u16)(x * 261), (u16)(y * 977 + 5))) continue;
        p[0] = (u16)(s >> 16), p[1] = (u16)((s >> 8) ^ 0x3C3C), p[2] = (u16)(s >> 3);
    }
    return v;
}

// The buffered entry of the tone mapping as a driver (its own buffers on each run).
int WithBuffers(int w, int h, u16* src, u16* dst, int sb, int db, Params* p) {
    std::vector<u16> aux((size_t)w * h), pre((size_t)w * h * 3);
    return MP_LightShadowWithBuffers(w, h, src, dst, sb, db, p, aux.data(), pre.data());
}

struct ShadowCase {
    const char* name;
    FilterDriver driver;
    float sliders[4];
    float opacity;
    bool region;
    int supersampling;
    uint64_t hash;
};

const ShadowCase kShadowCases[] = {
    {"defaults", MP_calcPixelLightShadow, {1.0f, 0.0f, 0.5f, 0.5f}, 100.0f, false, 0, 0x358c8d8d0bec8736ull},
    {"clip", MP_calcPixelLightShadow, {0.2f, 0.6f, 0.3f, 0.8f}, 100.0f, false, 0, 0xa3472f886c15feccull},
    {"steep curves", MP_calcPixelLightShadow, {0.9f, 0.1f, 0.05f, 0.95f}, 100.0f, false, 0, 0x8e892c677c74499eull},
    {"clip 70 %", MP_calcPixelLightShadow, {0.2f, 0.6f, 0.3f, 0.8f}, 70.0f, false, 0, 0x35a1b7df4710b9cfull},
    {"clip region", MP_calcPixelLightShadow, {0.2f, 0.6f, 0.3f, 0.8f}, 100.0f, true, 0, 0xb26501c0184d9d1cull},
    {"clip weights", MP_calcPixelLightShadow, {0.4f, 0.5f, 0.7f, 0.2f}, 100.0f, false, 0x100 | 0x1000,
     0xb709ebc12bfc993full},
    {"buffers", WithBuffers, {0.2f, 0.6f, 0.3f, 0.8f}, 100.0f, false, 0, 0x7e1196fa3b5f534dull},
    {"buffers 70 %", WithBuffers, {0.2f, 0.6f, 0.9f, 0.1f}, 70.0f, false, 0, 0x8688be8097d843b4ull},
    {"buffers weights", WithBuffers, {0.2f, 0.6f, 0.3f, 0.8f}, 100.0f, false, 0x200 | 0x2000, 0xa79cb3df556d7201ull},
    // Sliders at 0.5 give a curve of exponent 1, whose entries the rows may compute instead of
    // reading: each curve alone, both with clipping, with the weights and on the buffered entry.
    {"unit highlight curve", MP_calcPixelLightShadow, {0.9f, 0.1f, 0.5f, 0.8f}, 100.0f, false, 0, 0x3dbed11191f8dd36ull},
    {"unit shadow curve", MP_calcPixelLightShadow, {0.9f, 0.1f, 0.3f, 0.5f}, 100.0f, false, 0, 0x990555371d9ae400ull},
    {"unit curves clip", MP_calcPixelLightShadow, {0.2f, 0.6f, 0.5f, 0.5f}, 100.0f, false, 0, 0x4f056b43ba8dfb8dull},
    {"unit curves weights", MP_calcPixelLightShadow, {0.4f, 0.5f, 0.5f, 0.5f}, 100.0f, false, 0x100 | 0x1000,
     0x6624b111c9c24565ull},
    {"unit curves 70 %", MP_calcPixelLightShadow, {0.2f, 0.6f, 0.5f, 0.5f}, 70.0f, false, 0, 0xe1410d54e267ecc6ull},
    {"buffers unit curves weights", WithBuffers, {0.2f, 0.6f, 0.5f, 0.5f}, 100.0f, false, 0x200 | 0x2000,
     0x3d58e92c90970789ull},
};

Params ShadowParams(const ShadowCase& c) {
    Params p = FilterParams();
    for (int k = 0; k < 4; ++k) p.p[k][0] = c.sliders[k];
    p.p[4][1] = c.opacity;
    if (c.region) CentreRegion(&p, 5);
    return p;
}

class LightShadowPin : public ::testing::Test {
protected:
    void TearDown() override {
        MP_SimdLevelLimit = MP_SimdLevel::AVX512;
        MP_UI_SetSupersampling(0);
        StartEngine(8);
    }
};

}  // namespace

TEST_F(LightShadowPin, GivesThePinnedSamplesOnEveryPathAndThreadCount) {
    const std::vector<u16>& src = ShadowPinImage();
    for (const ShadowCase& c : kShadowCases) {
        const Params p = ShadowParams(c);
        MP_UI_SetSupersampling(c.supersampling);
        SetThreads(8);
        const std::vector<u16> eight = RunDriver(c.driver, kShadowW, kShadowH, src, p);
        if (TestOneThreadRuns()) {
            SetThreads(1);
            EXPECT_EQ(RunDriver(c.driver, kShadowW, kShadowH, src, p), eight) << c.name << ": 1 thread must equal 8 threads";
            SetThreads(8);
        }
        EXPECT_EQ(RunDriverInPlace(c.driver, kShadowW, kShadowH, src, p), eight)
            << c.name << ": in place must equal two buffers";
        MP_SimdLevelLimit = MP_SimdLevel::Scalar;
        EXPECT_EQ(RunDriver(c.driver, kShadowW, kShadowH, src, p), eight)
            << c.name << ": the baseline build must equal the widest build";
        if (kTestEveryVectorLevel) {
            MP_SimdLevelLimit = MP_SimdLevel::AVX2;
            EXPECT_EQ(RunDriver(c.driver, kShadowW, kShadowH, src, p), eight)
                << c.name << ": the AVX2 build must equal the widest build";
        }
        MP_SimdLevelLimit = MP_SimdLevel::AVX512;
        MP_UI_SetSupersampling(0);
        const uint64_t h = PinSampleHash(eight);
        if (h != c.hash) std::printf("    %s: 0x%016" PRIx64 "ull\n", c.name, h);
        EXPECT_EQ(h, c.hash) << c.name;
    }
}
