// Neon glow: darkening curve plus a blurred hue-match mask, tinted.
#include <gtest/gtest.h>

#include <vector>

#include "../filter_test_util.h"

namespace {

class NeonLight : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
    void TearDown() override { MP_UI_SetPanoramaMode(0); }
};

Params Neon(float strength, float darken, float opacity = 100.0f) {
    Params p = FilterParams();
    p.p[0][0] = strength;
    p.p[1][0] = 0.5f;
    p.p[2][0] = darken;
    p.p[3][2] = 1.0f, p.p[3][3] = 0.2f, p.p[3][4] = 0.2f;
    p.p[4][1] = opacity;
    return p;
}

}  // namespace

TEST_F(NeonLight, DarkenAndGlow) {
    const int w = 40, h = 30;
    const std::vector<u16> noise = NoiseImage<u16>((size_t)w * h * 3, 2);
    EXPECT_LE(MaxDiff(RunDriver(MP_calcPixelNeonLight, w, h, noise, Neon(0.0f, 0.0f)), noise), 1) << "no glow, no darkening";
    const std::vector<u16> grey = Uniform(w, h, 40000, 40000, 40000);
    const std::vector<u16> dark = RunDriver(MP_calcPixelNeonLight, w, h, grey, Neon(0.0f, 1.0f));
    EXPECT_EQ(dark[0], (u16)(powf(40000 * 1.5259022e-5f, 11.0f) * 65535.0f)) << "the 11th power";
    // A red patch glows red around itself, also beyond the patch.
    std::vector<u16> img = Uniform(w, h, 5000, 5000, 5000);
    for (int y = 12; y < 18; ++y)
        for (int x = 17; x < 23; ++x) img[((size_t)y * w + x) * 3] = 60000;
    const std::vector<u16> out = RunDriver(MP_calcPixelNeonLight, w, h, img, Neon(1.0f, 0.0f));
    const size_t near = ((size_t)15 * w + 25) * 3;
    EXPECT_GT(out[near], img[near] + 1000) << "red glow next to the patch";
    EXPECT_GT(out[near], out[near + 1]);
    // The mixing path agrees with the simple one but for the float round trip of the table index.
    EXPECT_LE(MaxDiff(RunDriver(MP_calcPixelNeonLight, w, h, img, Neon(1.0f, 0.3f, 99.999f)),
                      RunDriver(MP_calcPixelNeonLight, w, h, img, Neon(1.0f, 0.3f))),
              3);
}

TEST_F(NeonLight, Contract) {
    Params p = Neon(0.6f, 0.2f, 80.0f);
    CentreRegion(&p, 5);
    ExpectDriverContract(MP_calcPixelNeonLight, p);
    MP_UI_SetPanoramaMode(1);
    ExpectDriverContract(MP_calcPixelNeonLight, Neon(0.6f, 0.2f), 29, 140);
}
