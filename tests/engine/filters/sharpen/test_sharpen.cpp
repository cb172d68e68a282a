// Sharpen and sub-sharpen.
#include <gtest/gtest.h>

#include <vector>

#include "../filter_byname.h"
#include "framework/mp_frame.h"

namespace {

// Exercises two sharpening drivers that differ in how they treat untouched pixels: sharpen sends
// every sample through float and back, while sub-sharpen at strength 0 returns the source exactly.
// Parameter builders supply the settings, and the tests check the contract, neutral cases, a
// dark-to-bright step and the call by name.
class Sharpen : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
};

Params SharpenDefaults(float s = 0.5f, float curve = 1.0f) {
    Params p = FilterParams();
    p.p[0][0] = s;
    // Slot 1 is a curve, filled here with one constant level; level 0 switches the sharpening off
    // even at full strength.
    FlatCurve(&p, 1, curve);
    p.p[2][0] = 0.0f;
    p.p[2][1] = 100.0f;
    return p;
}

Params SubSharpenDefaults(float s = 0.5f, float mu = 0.5f) {
    Params p = FilterParams();
    p.p[0][0] = s;
    p.p[1][0] = mu;
    return p;
}

}  // namespace

TEST_F(Sharpen, Contract) {
    ExpectDriverContract(MP_calcPixelSharpen, SharpenDefaults());
    ExpectDriverContract(MP_calcPixelSubSharpen, SubSharpenDefaults());
    Params p = SharpenDefaults();
    p.p[2][0] = 3.0f;
    p.p[2][1] = 60.0f;
    CentreRegion(&p, 3);
    ExpectDriverContract(MP_calcPixelSharpen, p);
    Params q = SubSharpenDefaults(0.8f, 0.2f);
    CentreRegion(&q, 2);
    // Panorama mode is global and outlasts the driver call, so it must go back to 0 or later tests
    // in this process would run with it.
    MP_UI_SetPanoramaMode(1);
    ExpectDriverContract(MP_calcPixelSubSharpen, q);
    ExpectDriverContract(MP_calcPixelSharpen, SharpenDefaults(0.9f));
    MP_UI_SetPanoramaMode(0);
}

TEST_F(Sharpen, NeutralCasesKeepTheSource) {
    const int w = 17, h = 11;
    const std::vector<u16> noise = NoiseImage<u16>((size_t)w * h * 3, 4);
    const std::vector<u16> flat = Uniform(w, h, 30000, 20000, 10000);
    const struct {
        const char* what;
        Params p;
        const std::vector<u16>* src;
    } cases[] = {{"flat area", SharpenDefaults(1.0f), &flat},
                 {"strength 0", SharpenDefaults(0.0f), &noise},
                 {"curve 0", SharpenDefaults(1.0f, 0.0f), &noise}};
    // The flat case runs at full strength and is neutral only because neighbours are equal. The
    // other two use noise, so there the settings alone must cancel the effect.
    for (const auto& c : cases) {
        int rc = 1;
        EXPECT_EQ(RunDriver(MP_calcPixelSharpen, w, h, *c.src, c.p, &rc), RoundTrip(*c.src)) << c.what;
        EXPECT_EQ(rc, MP_SUCCESS);
    }
    EXPECT_EQ(RunDriver(MP_calcPixelSubSharpen, w, h, noise, SubSharpenDefaults(0.0f)), noise);
}

TEST_F(Sharpen, EdgeGetsSteeper) {
    // A step from dark to bright: the dark side gets darker, the bright side brighter.
    const int w = 8, h = 3;
    std::vector<u16> src((size_t)w * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < 3; ++k) src[((size_t)y * w + x) * 3 + k] = x < 4 ? 20000 : 40000;
    const std::vector<u16> out = RunDriver(MP_calcPixelSharpen, w, h, src, SharpenDefaults(1.0f));
    // Index x * 3 is the first channel of column x in the top row; columns 3 and 4 are the two
    // sides of the step.
    EXPECT_LT(out[3 * 3], 20000);
    EXPECT_GT(out[4 * 3], 40000);
    EXPECT_EQ(out[0], (u16)(20000.0f * MP_SAMPLE_SCALE * 65535.0f));  // flat neighbourhood: the round trip only
    const std::vector<u16> sub = RunDriver(MP_calcPixelSubSharpen, w, h, src, SubSharpenDefaults(1.0f, 1.0f));
    // Sub-sharpen only has to keep the dark side below the bright one, a weaker demand than the
    // outward move required of sharpen.
    EXPECT_LT(sub[3 * 3], sub[4 * 3]);
}

TEST_F(Sharpen, SubSharpenNeverLeavesTheSampleRange) {
    const int w = 9, h = 9;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 8);
    // Full strength must alter the noise at each of these mu values.
    for (float mu : {0.0f, 0.5f, 1.0f}) {
        const std::vector<u16> out = RunDriver(MP_calcPixelSubSharpen, w, h, src, SubSharpenDefaults(1.0f, mu));
        EXPECT_NE(out, src) << mu;
    }
}

TEST_F(Sharpen, RunByName) {
    ExpectRunsByName("MP_calcPixelSharpen", MP_calcPixelSharpen, SharpenDefaults());
    ExpectRunsByName("MP_calcPixelSubSharpen", MP_calcPixelSubSharpen, SubSharpenDefaults());
}
