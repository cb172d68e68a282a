// Bit-for-bit pins of the edge-preserving smoothing: the plain worker and the mixing worker
// (opacity below 100, a centre region), panorama off and on, a step of 2, 3 and 16, on widths whose
// inner column zone holds runs of sixteen pixels, of eight, four and single pixels, on ones too
// narrow for a run of sixteen or of eight, and with white and black blocks (results at both ends
// of the clamp). The hashes were taken from the per-pixel and four-pixel sums; a faster path must
// give the same samples on every vector level, on 1 thread and on 8, in place and into a second
// buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../filter_test_util.h"
#include "../pin_runner.h"
#include "filters/smooth/mp_smooth.h"

namespace {

struct ImageSmoothPinCase {
    const char* name;
    int w, h;
    float radius, sharp, curve, opacity, loopMultiplier;
    bool region, pano;
    bool saturated = false;  // white and black blocks: results at the clamp's ends
    bool shaped = false;     // a masking curve rising from 0.1 to 0.9 (else flat at `curve`)
};

const ImageSmoothPinCase kImageSmoothPinCases[] = {
    {"plain", 77, 21, 0.04f, 0.25f, 1.0f, 100.0f, 8.0f, false, false},
    {"opacity", 77, 21, 0.04f, 0.6f, 0.8f, 60.0f, 8.0f, false, false},
    {"region", 83, 19, 0.04f, 0.4f, 1.0f, 100.0f, 8.0f, true, false},
    {"step 3", 101, 17, 0.04f, 0.1f, 0.7f, 100.0f, 4.0f, false, false},
    {"panorama", 77, 21, 0.04f, 0.25f, 1.0f, 100.0f, 8.0f, false, true},
    {"panorama opacity", 77, 21, 0.04f, 0.5f, 1.0f, 60.0f, 8.0f, false, true},
    {"one run of sixteen", 45, 15, 0.04f, 0.3f, 1.0f, 100.0f, 8.0f, false, false},
    {"narrow", 35, 15, 0.04f, 0.3f, 1.0f, 100.0f, 8.0f, false, false},
    // Taller than one band of a thread, at Kirlian's radius and step: bands whose kernel rows
    // reach into the bands above and below them.
    {"tall", 77, 150, 0.1f, 0.4f, 1.0f, 100.0f, 8.0f, false, false},
    {"tall opacity", 77, 150, 0.1f, 0.4f, 0.9f, 70.0f, 8.0f, false, false},
    // The benchmark's radius and step (112 and 16): kernel columns far apart, one of them at
    // most straddling an edge per row of a run of lanes.
    {"wide radius", 301, 37, 0.5f, 0.25f, 1.0f, 100.0f, 8.0f, false, false},
    {"wide radius opacity", 301, 37, 0.5f, 0.25f, 0.9f, 60.0f, 8.0f, false, false},
    // Narrower than a run of eight: every kernel column may cross both edges at once.
    {"width 5", 5, 9, 0.04f, 0.3f, 1.0f, 100.0f, 8.0f, false, false},
    {"width 1", 1, 7, 0.04f, 0.3f, 1.0f, 100.0f, 4.0f, false, false},
    {"width 17 opacity", 17, 13, 0.04f, 0.3f, 1.0f, 60.0f, 8.0f, false, false},
    {"saturated", 61, 19, 0.04f, 0.3f, 1.0f, 100.0f, 8.0f, false, false, true},
    // Mixing rows of several runs of lanes and a short end, shaped and flat curves.
    {"width 601 opacity", 601, 9, 0.04f, 0.3f, 0.6f, 50.0f, 8.0f, false, false, false, true},
    {"width 61 opacity", 61, 13, 0.1f, 0.5f, 1.0f, 30.0f, 8.0f, false, false, false, true},
    {"saturated opacity", 61, 19, 0.04f, 0.3f, 1.0f, 80.0f, 8.0f, false, false, true},
};
constexpr size_t kImageSmoothPinCount = sizeof kImageSmoothPinCases / sizeof kImageSmoothPinCases[0];

const uint64_t kImageSmoothPinHashes[][2] = {
    {0xb4cee498b9eb2177ull, 0xb4cee498b9eb2177ull},  // plain
    {0x3819e6f449beaf8aull, 0x3819e6f449beaf8aull},  // opacity
    {0x43b185ad79d235baull, 0x43b185ad79d235baull},  // region
    {0xaf3de88c4947e2a8ull, 0xaf3de88c4947e2a8ull},  // step 3
    {0x96661347bf4e3376ull, 0x96661347bf4e3376ull},  // panorama
    {0x6844834172e384d4ull, 0x6844834172e384d4ull},  // panorama opacity
    {0x53ffaa40d124864eull, 0x53ffaa40d124864eull},  // one run of sixteen
    {0xf4e8c448c71ac2a1ull, 0xf4e8c448c71ac2a1ull},  // narrow
    {0x79a1802c8a505117ull, 0x79a1802c8a505117ull},  // tall
    {0x647b2ff63ee834a3ull, 0x647b2ff63ee834a3ull},  // tall opacity
    {0xca79cf667864fec4ull, 0xca79cf667864fec4ull},  // wide radius
    {0x0a97169eaf2afe6dull, 0x0a97169eaf2afe6dull},  // wide radius opacity
    {0xf074913365f8f447ull, 0xf074913365f8f447ull},  // width 5
    {0x40fd23f9040944b1ull, 0x40fd23f9040944b1ull},  // width 1
    {0x7a715a90522877f9ull, 0x7a715a90522877f9ull},  // width 17 opacity
    {0x7cf278db64c1b6dcull, 0x7cf278db64c1b6dcull},  // saturated
    {0xcf893cf975bb799cull, 0xcf893cf975bb799cull},  // width 601 opacity
    {0x617625bdd0158843ull, 0x617625bdd0158843ull},  // width 61 opacity
    {0xf749d7de3ec4c7c9ull, 0xf749d7de3ec4c7c9ull},  // saturated opacity
};

// Noise over a checker of dark and light blocks: luminance differences near zero and far apart.
std::vector<u16> imageSmoothPinPicture(int w, int h, bool saturated) {
    std::vector<u16> v = NoiseImage<u16>((size_t)w * h * 3, 11);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < 3; ++k) {
                u16& s = v[((size_t)y * w + x) * 3 + k];
                if (saturated && x >= 10 && x < 30)
                    s = 65535;
                else if (saturated && x >= 40 && x < 55)
                    s = 0;
                else if ((x / 7 + y / 5) % 2)
                    s /= 5;
            }
    return v;
}

class ImageSmoothPinned : public PinFixture {};

}  // namespace

TEST_F(ImageSmoothPinned, OutputsEqualTheRecordedOnesOnEveryPath) {
    PinHashTable hashes(kImageSmoothPinHashes, kImageSmoothPinCount);
    for (size_t k = 0; k < kImageSmoothPinCount; ++k) {
        const ImageSmoothPinCase& pc = kImageSmoothPinCases[k];
        const std::vector<u16> src = imageSmoothPinPicture(pc.w, pc.h, pc.saturated);
        Params p = FilterParams();
        p.p[0][0] = pc.radius;
        p.p[1][0] = pc.sharp;
        FlatCurve(&p, 2, pc.curve);
        if (pc.shaped)
            for (int i = 0; i < 6; ++i) p.p[2][2 * i + 1] = 0.1f + 0.16f * (float)i;
        p.p[3][1] = pc.opacity;
        if (pc.region) CentreRegion(&p, 4);
        p.cpu_loopstep_mulitplier = pc.loopMultiplier;
        MP_CalcCircularKernelRows((int)(pc.radius * 500.0f * p.unit_kernel_multiplier), &p);
        MP_UI_SetPanoramaMode(pc.pano ? 1 : 0);
        std::vector<u16> first, firstInPlace;
        ASSERT_TRUE(PinRunEveryPath(pc.name, MP_calcPixelImageSmooth, pc.w, pc.h, src, p, nullptr, &first,
                                    &firstInPlace));
        EXPECT_NE(first, src) << pc.name << " must change the picture";
        hashes.Check(k, pc.name, first, firstInPlace);
    }
}

// A picture one pixel wide at an even step: the kernel columns are all odd, so no pixel has a
// sample and the plain worker keeps each pixel's source samples, on every path.
TEST_F(ImageSmoothPinned, EmptySupportKeepsTheSourceOnEveryPath) {
    const int w = 1, h = 9;
    const std::vector<u16> src = imageSmoothPinPicture(w, h, false);
    Params p = FilterParams();
    p.p[0][0] = 0.04f;
    p.p[1][0] = 0.3f;
    FlatCurve(&p, 2, 1.0f);
    p.p[3][1] = 100.0f;
    MP_CalcCircularKernelRows((int)(p.p[0][0] * 500.0f * p.unit_kernel_multiplier), &p);
    std::vector<u16> first, firstInPlace;
    ASSERT_TRUE(
        PinRunEveryPath("empty support", MP_calcPixelImageSmooth, w, h, src, p, nullptr, &first, &firstInPlace));
    EXPECT_EQ(first, src);
    EXPECT_EQ(firstInPlace, src);
}
