// Bit-for-bit pins of the image bloom: the plain worker and the mixing worker (opacity below 100,
// a centre region), panorama off and on, a step of 2 and of 3, on widths that hold several runs
// of 32 pixels, one run and a part, a part only, and fewer pixels than one vector of sixteen or of
// eight (down to one pixel); 601 pixels wide at step 1 (many inner runs, a row end of 25) and with
// a kernel reaching past a whole run from the edges, plain and with a region. The hashes were taken
// from the per-pixel and four-pixel sums; a faster path must give the same samples on every vector
// level, on 1 thread and on 8, in place and into a second buffer.
#include <gtest/gtest.h>

#include <vector>

#include "../filter_test_util.h"
#include "../pin_runner.h"
#include "filters/smooth/mp_smooth.h"

namespace {

struct BloomPinCase {
    const char* name;
    int w, h;
    float radius, strength, temperature, curve, opacity, loopMultiplier;
    bool region, pano;
    bool rampCurve = false;  // a rising masking curve (else flat at `curve`)
};

const BloomPinCase kBloomPinCases[] = {
    {"plain", 77, 21, 0.04f, 0.5f, 0.387097f, 1.0f, 100.0f, 8.0f, false, false},
    {"opacity", 77, 21, 0.04f, 0.8f, 0.7f, 0.8f, 60.0f, 8.0f, false, false},
    {"region", 83, 19, 0.04f, 0.6f, 0.2f, 1.0f, 100.0f, 8.0f, true, false},
    {"step 3", 101, 17, 0.04f, 0.4f, 0.5f, 0.7f, 100.0f, 4.0f, false, false},
    {"panorama", 77, 21, 0.04f, 0.5f, 0.387097f, 1.0f, 100.0f, 8.0f, false, true},
    {"panorama opacity", 77, 21, 0.04f, 0.7f, 0.6f, 1.0f, 60.0f, 8.0f, false, true},
    {"one run and a part", 45, 15, 0.04f, 0.5f, 0.387097f, 1.0f, 100.0f, 8.0f, false, false},
    {"a part of a run", 35, 15, 0.04f, 0.5f, 0.387097f, 1.0f, 100.0f, 8.0f, false, false},
    {"narrower than a run", 27, 13, 0.04f, 0.6f, 0.387097f, 1.0f, 100.0f, 8.0f, false, false},
    {"narrower than a vector", 13, 11, 0.04f, 0.6f, 0.387097f, 1.0f, 60.0f, 4.0f, false, false},
    {"601 wide, step 1", 601, 9, 0.04f, 0.5f, 0.387097f, 1.0f, 100.0f, 64.0f, false, false},
    {"601 wide, reach past a run", 601, 13, 0.2f, 0.5f, 0.3f, 0.9f, 100.0f, 8.0f, false, false},
    {"601 wide region", 601, 11, 0.2f, 0.6f, 0.6f, 1.0f, 100.0f, 8.0f, true, false},
    {"61 wide opacity", 61, 11, 0.04f, 0.7f, 0.387097f, 0.8f, 60.0f, 8.0f, false, false},
    {"17 wide", 17, 9, 0.04f, 0.5f, 0.387097f, 1.0f, 100.0f, 8.0f, false, false},
    {"5 wide", 5, 7, 0.04f, 0.5f, 0.2f, 1.0f, 100.0f, 8.0f, false, false},
    {"1 wide, step 1", 1, 9, 0.04f, 0.5f, 0.387097f, 1.0f, 100.0f, 64.0f, false, false},
    {"601 x 101, rising curve", 601, 101, 0.04f, 1.0f, 0.6f, 0.0f, 100.0f, 8.0f, false, false, true},
    {"rising curve, opacity", 77, 21, 0.04f, 0.8f, 0.3f, 0.0f, 60.0f, 8.0f, false, false, true},
};
constexpr size_t kBloomPinCount = sizeof kBloomPinCases / sizeof kBloomPinCases[0];

const uint64_t kBloomPinHashes[][2] = {
    {0x8e55ee427d18f1cbull, 0x8e55ee427d18f1cbull},  // plain
    {0xdd5316c2b5c73ec3ull, 0xdd5316c2b5c73ec3ull},  // opacity
    {0xf02aa5a81fb46d36ull, 0xf02aa5a81fb46d36ull},  // region
    {0x53bbc5769c77795dull, 0x53bbc5769c77795dull},  // step 3
    {0x8a508cc09d3d82d1ull, 0x8a508cc09d3d82d1ull},  // panorama
    {0xc622abfc3c341c95ull, 0xc622abfc3c341c95ull},  // panorama opacity
    {0xdc9ceb419843dffaull, 0xdc9ceb419843dffaull},  // one run and a part
    {0xf04ea70573f08347ull, 0xf04ea70573f08347ull},  // a part of a run
    {0x161b065ed72844fcull, 0x161b065ed72844fcull},  // narrower than a run
    {0xb6071a184bf49633ull, 0xb6071a184bf49633ull},  // narrower than a vector
    {0xc6b95a2d0ffbafd9ull, 0xc6b95a2d0ffbafd9ull},  // 601 wide, step 1
    {0x63d787710c13fd39ull, 0x63d787710c13fd39ull},  // 601 wide, reach past a run
    {0x15b7802b54d99e73ull, 0x15b7802b54d99e73ull},  // 601 wide region
    {0xd11f2c3f3c524583ull, 0xd11f2c3f3c524583ull},  // 61 wide opacity
    {0xae28c7cd91879d0aull, 0xae28c7cd91879d0aull},  // 17 wide
    {0xadbed4931aaa4b09ull, 0xadbed4931aaa4b09ull},  // 5 wide
    {0x34c9089131930a18ull, 0x34c9089131930a18ull},  // 1 wide, step 1
    {0x4c86b1060fb8f328ull, 0x4c86b1060fb8f328ull},  // 601 x 101, rising curve
    {0xaa4634a6dd329ed6ull, 0xaa4634a6dd329ed6ull},  // rising curve, opacity
};

// Noise over a checker of dark and light blocks, with black pixels among them (an own luminance
// of zero).
std::vector<u16> bloomPinPicture(int w, int h) {
    std::vector<u16> v = NoiseImage<u16>((size_t)w * h * 3, 17);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            u16* px = &v[((size_t)y * w + x) * 3];
            if ((x / 7 + y / 5) % 2)
                for (int k = 0; k < 3; ++k) px[k] /= 6;
            if ((x * 7 + y * 3) % 23 == 0) px[0] = px[1] = px[2] = 0;
        }
    return v;
}

class BloomPinned : public PinFixture {};

}  // namespace

TEST_F(BloomPinned, OutputsEqualTheRecordedOnesOnEveryPath) {
    PinHashTable hashes(kBloomPinHashes, kBloomPinCount);
    for (size_t k = 0; k < kBloomPinCount; ++k) {
        const BloomPinCase& pc = kBloomPinCases[k];
        const std::vector<u16> src = bloomPinPicture(pc.w, pc.h);
        Params p = FilterParams();
        p.p[0][0] = pc.radius;
        p.p[1][0] = pc.strength;
        p.p[2][0] = pc.temperature;
        FlatCurve(&p, 3, pc.curve);
        if (pc.rampCurve)
            for (int k = 0; k < 6; ++k) p.p[3][2 * k + 1] = 0.1f + 0.15f * (float)k;
        p.p[4][1] = pc.opacity;
        if (pc.region) CentreRegion(&p, 5);
        p.cpu_loopstep_mulitplier = pc.loopMultiplier;
        MP_CalcCircularKernelRows((int)(pc.radius * 500.0f * p.unit_kernel_multiplier), &p);
        MP_UI_SetPanoramaMode(pc.pano ? 1 : 0);
        // Each run first renders a black picture on the plain path, so that the engine's reused
        // output block holds other samples than the case's and a sample a path fails to write shows.
        const std::vector<u16> black(src.size(), 0);
        const auto blackFirst = [&] {
            const MP_SimdLevel level = MP_SimdLevelLimit;
            MP_SimdLevelLimit = MP_SimdLevel::Scalar;
            RunDriver(MP_calcPixelImageBloom, pc.w, pc.h, black, p);
            MP_SimdLevelLimit = level;
        };
        std::vector<u16> first, firstInPlace;
        ASSERT_TRUE(PinRunEveryPath(pc.name, MP_calcPixelImageBloom, pc.w, pc.h, src, p, blackFirst, &first,
                                    &firstInPlace));
        EXPECT_NE(first, src) << pc.name << " must change the picture";
        hashes.Check(k, pc.name, first, firstInPlace);
    }
}

// A picture one pixel wide at a step of 2: the kernel columns of every footprint miss column 0
// (the half-widths of the kernel rows inside the picture are odd), so every footprint is empty
// and every pixel keeps its source value, on every path, plain and mixed.
TEST_F(BloomPinned, EmptyFootprintsKeepTheSourceOnEveryPath) {
    const std::vector<u16> src = bloomPinPicture(1, 9);
    for (float opacity : {100.0f, 60.0f}) {
        Params p = FilterParams();
        p.p[0][0] = 0.04f;
        p.p[1][0] = 0.5f;
        p.p[2][0] = 0.387097f;
        FlatCurve(&p, 3, 1.0f);
        p.p[4][1] = opacity;
        MP_CalcCircularKernelRows((int)(0.04f * 500.0f * p.unit_kernel_multiplier), &p);
        std::vector<u16> first, firstInPlace;
        ASSERT_TRUE(PinRunEveryPath("empty footprints", MP_calcPixelImageBloom, 1, 9, src, p, nullptr, &first,
                                    &firstInPlace));
        EXPECT_EQ(first, src) << "opacity " << opacity;
        EXPECT_EQ(firstInPlace, src) << "opacity " << opacity;
    }
}
