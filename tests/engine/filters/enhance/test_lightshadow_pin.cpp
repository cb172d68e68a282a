// Bit-for-bit pins of the highlight and shadow adjustment: the driver and the tone mapping's
// buffered entry over a table of settings (clipping, curves, mixing, regions, the pre-smoothed
// luminance weights) on an image of odd width that holds every 16-bit value in every channel
// plus greys, pure and tied colours and noise. The hashes were taken from the per-pixel
// implementation; a faster one must give the same samples on 1 thread and on 8, in place, and
// in each build of the row loops (baseline, AVX2, AVX-512).
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstring>
#include <cstdio>
#include <string>
#include <vector>

#include "core/mp_simd_level.h"
#include "../filter_test_util.h"
#include "../pin_runner.h"
#include "../pin_test_util.h"
#include "filters/enhance/mp_enhance.h"
#include "filters/enhance/mp_lightshadow_lanes.h"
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

namespace {

// Light/shadow and the RGB transformation on pictures of the widths the row loops split
// differently: one pixel, fewer than eight, between eight and sixteen, a few sixteen-pixel steps
// with a ragged end and a wide row of 601 (the last pixels through the chunk). Gradients with a
// slanted edge and bars, every fourth row full-range noise (every table entry is reachable).
std::vector<u16> RowSplitPicture(int w, int h, uint32_t seed) {
    std::vector<u16> v = PinGradientPicture(w, h, seed);
    uint32_t r = seed ^ 0x9E3779B9u;
    for (int y = 1; y < h; y += 4)
        for (size_t i = (size_t)y * w * 3; i < (size_t)(y + 1) * w * 3; ++i) {
            r = r * 1664525u + 1013904223u;
            v[i] = (u16)(r >> 16);
        }
    return v;
}

struct RowSplitCase {
    const char* name;
    FilterDriver driver;
    int w, h;
    float sliders[9];  // light/shadow: the first four; RGB transformation: black, gamma, white a channel
    float opacity;
    bool region;
    int supersampling;
    bool heavyLuminance = false;  // luminance weights of sum 1.7: white reaches luminance 1.7
    const float* luminance = nullptr;  // other luminance weights (red, green, blue)
};

constexpr float kNegativeBlue[3] = {0.3f, 0.8f, -0.1f};  // white at luminance 1, some pixels below 0
constexpr float kLightWeights[3] = {0.2f, 0.6f, 0.1f};   // white at luminance 0.9

// Light/shadow at the bench's settings (both curves of exponent 1; both moved; the highlight
// curve moved alone), the shadow curve moved alone, clipping on both sides, the pre-smoothed
// weights, mixing, a region and the tone mapping's buffered entry. The RGB transformation at the
// bench's moved gammas, one gamma for all channels (one table), gammas both ways with moved
// black and white points, the neutral gamma (the stretch rows), mixing and a region.
const RowSplitCase kRowSplitCases[] = {
    {"LightShadow unit w1", MP_calcPixelLightShadow, 1, 9, {1.0f, 0.0f, 0.5f, 0.5f}, 100.0f, false, 0},
    {"LightShadow unit w7", MP_calcPixelLightShadow, 7, 9, {1.0f, 0.0f, 0.5f, 0.5f}, 100.0f, false, 0},
    {"LightShadow unit w17", MP_calcPixelLightShadow, 17, 11, {1.0f, 0.0f, 0.5f, 0.5f}, 100.0f, false, 0},
    {"LightShadow unit w601", MP_calcPixelLightShadow, 601, 23, {1.0f, 0.0f, 0.5f, 0.5f}, 100.0f, false, 0},
    {"LightShadow curves w1", MP_calcPixelLightShadow, 1, 9, {1.0f, 0.0f, 0.3f, 0.7f}, 100.0f, false, 0},
    {"LightShadow curves w15", MP_calcPixelLightShadow, 15, 9, {1.0f, 0.0f, 0.3f, 0.7f}, 100.0f, false, 0},
    {"LightShadow curves w33", MP_calcPixelLightShadow, 33, 13, {1.0f, 0.0f, 0.3f, 0.7f}, 100.0f, false, 0},
    {"LightShadow curves w601", MP_calcPixelLightShadow, 601, 23, {1.0f, 0.0f, 0.3f, 0.7f}, 100.0f, false, 0},
    {"LightShadow highlight w7", MP_calcPixelLightShadow, 7, 9, {1.0f, 0.0f, 0.3f, 0.5f}, 100.0f, false, 0},
    {"LightShadow highlight w47", MP_calcPixelLightShadow, 47, 13, {1.0f, 0.0f, 0.3f, 0.5f}, 100.0f, false, 0},
    {"LightShadow highlight w601", MP_calcPixelLightShadow, 601, 23, {1.0f, 0.0f, 0.3f, 0.5f}, 100.0f, false, 0},
    {"LightShadow shadow w601", MP_calcPixelLightShadow, 601, 23, {1.0f, 0.0f, 0.5f, 0.7f}, 100.0f, false, 0},
    {"LightShadow clip w17", MP_calcPixelLightShadow, 17, 11, {0.2f, 0.6f, 0.3f, 0.8f}, 100.0f, false, 0},
    {"LightShadow clip w601", MP_calcPixelLightShadow, 601, 23, {0.2f, 0.6f, 0.3f, 0.8f}, 100.0f, false, 0},
    {"LightShadow clip unit w601", MP_calcPixelLightShadow, 601, 23, {0.4f, 0.3f, 0.5f, 0.5f}, 100.0f, false, 0},
    {"LightShadow weights w33", MP_calcPixelLightShadow, 33, 13, {0.4f, 0.5f, 0.3f, 0.7f}, 100.0f, false, 0x100 | 0x1000},
    {"LightShadow weights w601", MP_calcPixelLightShadow, 601, 23, {1.0f, 0.0f, 0.3f, 0.7f}, 100.0f, false, 0x100 | 0x1000},
    {"LightShadow weights unit w601", MP_calcPixelLightShadow, 601, 23, {0.4f, 0.3f, 0.5f, 0.5f}, 100.0f, false,
     0x100 | 0x1000},
    {"LightShadow 70 % w601", MP_calcPixelLightShadow, 601, 23, {1.0f, 0.0f, 0.3f, 0.7f}, 70.0f, false, 0},
    {"LightShadow region w601", MP_calcPixelLightShadow, 601, 23, {0.2f, 0.6f, 0.3f, 0.7f}, 100.0f, true, 0},
    {"LightShadow buffers w17", WithBuffers, 17, 11, {1.0f, 0.0f, 0.3f, 0.7f}, 100.0f, false, 0},
    {"LightShadow buffers w601", WithBuffers, 601, 23, {1.0f, 0.0f, 0.3f, 0.7f}, 100.0f, false, 0},
    {"LightShadow buffers unit w601", WithBuffers, 601, 23, {1.0f, 0.0f, 0.5f, 0.5f}, 100.0f, false, 0},
    {"RGBTransform gammas w1", MP_calcPixelRGBTransform, 1, 9,
     {0.0f, 0.3f, 1.0f, 0.0f, 0.4f, 1.0f, 0.0f, 0.6f, 1.0f}, 100.0f, false, 0},
    {"RGBTransform gammas w7", MP_calcPixelRGBTransform, 7, 9,
     {0.0f, 0.3f, 1.0f, 0.0f, 0.4f, 1.0f, 0.0f, 0.6f, 1.0f}, 100.0f, false, 0},
    {"RGBTransform gammas w15", MP_calcPixelRGBTransform, 15, 9,
     {0.0f, 0.3f, 1.0f, 0.0f, 0.4f, 1.0f, 0.0f, 0.6f, 1.0f}, 100.0f, false, 0},
    {"RGBTransform gammas w17", MP_calcPixelRGBTransform, 17, 11,
     {0.0f, 0.3f, 1.0f, 0.0f, 0.4f, 1.0f, 0.0f, 0.6f, 1.0f}, 100.0f, false, 0},
    {"RGBTransform gammas w33", MP_calcPixelRGBTransform, 33, 13,
     {0.0f, 0.3f, 1.0f, 0.0f, 0.4f, 1.0f, 0.0f, 0.6f, 1.0f}, 100.0f, false, 0},
    {"RGBTransform gammas w601", MP_calcPixelRGBTransform, 601, 23,
     {0.0f, 0.3f, 1.0f, 0.0f, 0.4f, 1.0f, 0.0f, 0.6f, 1.0f}, 100.0f, false, 0},
    {"RGBTransform one gamma w47", MP_calcPixelRGBTransform, 47, 13,
     {0.0f, 0.3f, 1.0f, 0.0f, 0.3f, 1.0f, 0.0f, 0.3f, 1.0f}, 100.0f, false, 0},
    {"RGBTransform points w601", MP_calcPixelRGBTransform, 601, 23,
     {0.2f, 0.8f, 0.7f, 0.1f, 0.2f, 0.9f, 0.05f, 0.5f, 0.6f}, 100.0f, false, 0},
    {"RGBTransform neutral w601", MP_calcPixelRGBTransform, 601, 23,
     {0.1f, 0.5f, 0.9f, 0.0f, 0.5f, 1.0f, 0.2f, 0.5f, 0.7f}, 100.0f, false, 0},
    {"RGBTransform 70 % w601", MP_calcPixelRGBTransform, 601, 23,
     {0.0f, 0.3f, 1.0f, 0.0f, 0.4f, 1.0f, 0.0f, 0.6f, 1.0f}, 70.0f, false, 0},
    {"RGBTransform region w601", MP_calcPixelRGBTransform, 601, 23,
     {0.0f, 0.3f, 1.0f, 0.0f, 0.4f, 1.0f, 0.0f, 0.6f, 1.0f}, 100.0f, true, 0},
    // A luminance above 1 gives a negative shadow share: the buffered entry (no clipping) mixes
    // outside 0..65535 and the limit decides.
    {"LightShadow buffers heavy luminance w601", WithBuffers, 601, 23, {1.0f, 0.0f, 0.3f, 0.7f}, 100.0f, false, 0, true},
    {"LightShadow buffers heavy luminance unit w601", WithBuffers, 601, 23, {1.0f, 0.0f, 0.5f, 0.5f}, 100.0f, false, 0,
     true},
    {"LightShadow heavy luminance w601", MP_calcPixelLightShadow, 601, 23, {1.0f, 0.0f, 0.5f, 0.5f}, 100.0f, false, 0,
     true},
    {"LightShadow buffers heavy luminance highlight w601", WithBuffers, 601, 23, {1.0f, 0.0f, 0.3f, 0.5f}, 100.0f, false,
     0, true},
    // The edges of clipping that cannot change a pixel (white's luminance at most the highlight
    // level, the shadow level at most 0, no weight below 0): the level just below white's
    // luminance, the shadow level just above 0, a weight below 0, and weights whose white stays
    // below the level; the defaults above have white exactly at the level.
    {"LightShadow level below white w601", MP_calcPixelLightShadow, 601, 23, {0.99f, 0.0f, 0.5f, 0.5f}, 100.0f, false, 0},
    {"LightShadow shadow level above 0 w601", MP_calcPixelLightShadow, 601, 23, {1.0f, 0.1f, 0.5f, 0.5f}, 100.0f,
     false, 0},
    {"LightShadow negative weight w601", MP_calcPixelLightShadow, 601, 23, {1.0f, 0.0f, 0.5f, 0.5f}, 100.0f, false, 0,
     false, kNegativeBlue},
    {"LightShadow light weights w17", MP_calcPixelLightShadow, 17, 11, {1.0f, 0.0f, 0.5f, 0.5f}, 100.0f, false, 0, false,
     kLightWeights},
    {"LightShadow light weights curves w601", MP_calcPixelLightShadow, 601, 23, {1.0f, 0.0f, 0.3f, 0.7f}, 100.0f, false,
     0, false, kLightWeights},
    // A highlight level above white's luminance of 1.7 (a slider beyond its range): nothing is
    // clipped, the luminance leaves 0..1 and the moved highlight curve takes samples out of 0..65535.
    {"LightShadow level above heavy white w601", MP_calcPixelLightShadow, 601, 23, {3.0f, 0.0f, 0.3f, 0.5f}, 100.0f,
     false, 0, true},
};
constexpr size_t kRowSplitCount = sizeof(kRowSplitCases) / sizeof(kRowSplitCases[0]);

// Recorded hashes (two buffers, in place), in table order.
const uint64_t kRowSplitHashes[][2] = {
    {0xc712b743bbd02eb9ull, 0xc712b743bbd02eb9ull},  // LightShadow unit w1
    {0x76f6b583de1cfd48ull, 0x76f6b583de1cfd48ull},  // LightShadow unit w7
    {0x5999dad41bc0f9ebull, 0x5999dad41bc0f9ebull},  // LightShadow unit w17
    {0xee9a7d8ae5fa691aull, 0xee9a7d8ae5fa691aull},  // LightShadow unit w601
    {0x05ef08b58dfc519cull, 0x05ef08b58dfc519cull},  // LightShadow curves w1
    {0xf060ee5f427300c0ull, 0xf060ee5f427300c0ull},  // LightShadow curves w15
    {0x9e98506978251a95ull, 0x9e98506978251a95ull},  // LightShadow curves w33
    {0xafef3f2e62f3dd0eull, 0xafef3f2e62f3dd0eull},  // LightShadow curves w601
    {0x23ecf5e8c3eb3ecaull, 0x23ecf5e8c3eb3ecaull},  // LightShadow highlight w7
    {0xa4571705b96307c5ull, 0xa4571705b96307c5ull},  // LightShadow highlight w47
    {0xf02477636397b0d7ull, 0xf02477636397b0d7ull},  // LightShadow highlight w601
    {0x283ccdb39a34c80bull, 0x283ccdb39a34c80bull},  // LightShadow shadow w601
    {0x679600f95c19ea77ull, 0x679600f95c19ea77ull},  // LightShadow clip w17
    {0x77f187d4a67c8ff1ull, 0x77f187d4a67c8ff1ull},  // LightShadow clip w601
    {0xe176e1ac15f96a5eull, 0xe176e1ac15f96a5eull},  // LightShadow clip unit w601
    {0xcf3693fb3e35dc4bull, 0xcf3693fb3e35dc4bull},  // LightShadow weights w33
    {0x09f01f134d8bf6ecull, 0x09f01f134d8bf6ecull},  // LightShadow weights w601
    {0xfc4565b6cab9a36full, 0xfc4565b6cab9a36full},  // LightShadow weights unit w601
    {0x09eda28460e8f42eull, 0x09eda28460e8f42eull},  // LightShadow 70 % w601
    {0x3c62039d3d30aff5ull, 0x3c62039d3d30aff5ull},  // LightShadow region w601
    {0x3f5d9b586ab22231ull, 0x3f5d9b586ab22231ull},  // LightShadow buffers w17
    {0x486b48af10302dc0ull, 0x486b48af10302dc0ull},  // LightShadow buffers w601
    {0x445f80f02d307a62ull, 0x445f80f02d307a62ull},  // LightShadow buffers unit w601
    {0x1b6ff37c31cd8c64ull, 0x1b6ff37c31cd8c64ull},  // RGBTransform gammas w1
    {0x1b3d74e694e56774ull, 0x1b3d74e694e56774ull},  // RGBTransform gammas w7
    {0xdf04fe5c0f64d8a4ull, 0xdf04fe5c0f64d8a4ull},  // RGBTransform gammas w15
    {0x5cad996298770fd6ull, 0x5cad996298770fd6ull},  // RGBTransform gammas w17
    {0x5e258dbe9cfeb4c1ull, 0x5e258dbe9cfeb4c1ull},  // RGBTransform gammas w33
    {0x6bea0c502824b85full, 0x6bea0c502824b85full},  // RGBTransform gammas w601
    {0x55c480fca9ee4c24ull, 0x55c480fca9ee4c24ull},  // RGBTransform one gamma w47
    {0x9e671958ff5a3100ull, 0x9e671958ff5a3100ull},  // RGBTransform points w601
    {0x4a4e1e87a8dcd8f6ull, 0x4a4e1e87a8dcd8f6ull},  // RGBTransform neutral w601
    {0x4ee2b287b7d140e7ull, 0x4ee2b287b7d140e7ull},  // RGBTransform 70 % w601
    {0xbf95e26f43aba818ull, 0xbf95e26f43aba818ull},  // RGBTransform region w601
    {0xba2df0d6e9a7dec2ull, 0xba2df0d6e9a7dec2ull},  // LightShadow buffers heavy luminance w601
    {0x4f1a166edd6d8eefull, 0x4f1a166edd6d8eefull},  // LightShadow buffers heavy luminance unit w601
    {0x3b4291df33fc76d6ull, 0x3b4291df33fc76d6ull},  // LightShadow heavy luminance w601
    {0x9671995c872e3b4cull, 0x9671995c872e3b4cull},  // LightShadow buffers heavy luminance highlight w601
    {0xb8d7551bdb6e9b74ull, 0xb8d7551bdb6e9b74ull},  // LightShadow level below white w601
    {0x4329b9cf7ee2d1e2ull, 0x4329b9cf7ee2d1e2ull},  // LightShadow shadow level above 0 w601
    {0x32ddc8205f25aea2ull, 0x32ddc8205f25aea2ull},  // LightShadow negative weight w601
    {0xcba49a7e0e106b78ull, 0xcba49a7e0e106b78ull},  // LightShadow light weights w17
    {0xff2110b1c29d46efull, 0xff2110b1c29d46efull},  // LightShadow light weights curves w601
    {0x0c17d9cfb9f153d5ull, 0x0c17d9cfb9f153d5ull},  // LightShadow level above heavy white w601
};

Params RowSplitParams(const RowSplitCase& c) {
    Params p = FilterParams();
    const bool rgb = c.driver == MP_calcPixelRGBTransform;
    const int n = rgb ? 9 : 4, combo = rgb ? 9 : 4;
    for (int k = 0; k < n; ++k) p.p[k][0] = c.sliders[k];
    if (c.heavyLuminance) p.lumr = 0.5f, p.lumg = 0.9f, p.lumb = 0.3f;
    if (c.luminance) p.lumr = c.luminance[0], p.lumg = c.luminance[1], p.lumb = c.luminance[2];
    p.p[combo][0] = 0.0f;
    p.p[combo][1] = c.opacity;
    if (c.region) CentreRegion(&p, combo + 1);
    return p;
}

class ShadowTransformRowSplitPin : public PinFixture {
protected:
    void TearDown() override {
        MP_UI_SetSupersampling(0);
        PinFixture::TearDown();
    }
};

}  // namespace

TEST_F(ShadowTransformRowSplitPin, GivesThePinnedSamplesAtEveryWidthOnEveryPath) {
    PinHashTable table(kRowSplitHashes, kRowSplitCount);
    for (size_t k = 0; k < kRowSplitCount; ++k) {
        const RowSplitCase& c = kRowSplitCases[k];
        const std::vector<u16> src = RowSplitPicture(c.w, c.h, 1000u + (uint32_t)k);
        const Params p = RowSplitParams(c);
        std::vector<u16> first, firstInPlace;
        ASSERT_TRUE(PinRunEveryPath(c.name, c.driver, c.w, c.h, src, p,
                                    [&] { MP_UI_SetSupersampling(c.supersampling); }, &first, &firstInPlace));
        MP_UI_SetSupersampling(0);
        table.Check(k, c.name, first, firstInPlace);
    }
}

namespace {

// Every index 0..65535 of both curves of exponent 1 through the eight-lane entries, beside the
// scalar entry of the chunk and the entries the scaled table worker fills (highlight table in
// MP_ValueTable, shadow table in MP_CurveLUT, powf included); the number of differing entries
// (the first few reported).
__attribute__((target("avx2"))) int unitLaneMismatches() {
    MP_FilterJobContext c{};
    c.f[2] = 1.0f, c.f[3] = 1.0f;  // exponents eH (squared) and eS of 1
    TaskFuncParams job{};
    job.ystart = 0, job.yend = 65536;
    job.context = &c;
    MP_LightShadowScaledTableWorker(job);
    int bad = 0;
    for (int shadow = 0; shadow < 2; ++shadow) {
        const float* table = shadow ? MP_CurveLUT : MP_ValueTable;
        for (int i0 = 0; i0 < 65536; i0 += 8) {
            alignas(32) float lanes[8];
            _mm256_store_ps(lanes, MP_ShadowUnitEntries8(_mm256_add_epi32(_mm256_set1_epi32(i0),
                                                                         _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)),
                                                       shadow != 0));
            for (int l = 0; l < 8; ++l) {
                const float scalar = MP_ShadowUnitEntry(i0 + l, shadow != 0);
                if ((std::memcmp(&lanes[l], &table[i0 + l], 4) != 0 || std::memcmp(&scalar, &table[i0 + l], 4) != 0) &&
                    ++bad <= 5)
                    ADD_FAILURE() << (shadow ? "shadow" : "highlight") << " entry " << i0 + l << ": lanes " << lanes[l]
                                  << ", chunk " << scalar << ", table " << table[i0 + l];
            }
        }
    }
    return bad;
}

}  // namespace

// The curves of exponent 1 computed in the rows hold the tables' bits at every index.
TEST(LightShadowUnitCurves, LanesAndChunkEqualTheTableAtEveryIndex) {
    if (!__builtin_cpu_supports("avx2")) GTEST_SKIP() << "no AVX2";
    EXPECT_EQ(unitLaneMismatches(), 0);
}
