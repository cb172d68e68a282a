// Automatic local white balance: grey stays grey, a colour cast is pulled towards neutral, the
// driver contract and the run by name.
#include <gtest/gtest.h>

#include <vector>

#include "../filter_byname.h"

namespace {

class LocalWhitebalance : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
    void TearDown() override { MP_UI_SetPanoramaMode(0); }
};

Params WhitebalanceParams(float radius, float strength, float opacity = 100.0f) {
    Params p = FilterParams();
    p.p[0][0] = radius;
    p.p[1][0] = strength;
    p.p[2][1] = opacity;
    p.previewscalingfactor = 0.05f;
    MP_CalcCircularKernelRows(20, &p);
    return p;
}

}  // namespace

TEST_F(LocalWhitebalance, GreyStaysGreyAndACastIsPulledToNeutral) {
    const int w = 30, h = 24;
    std::vector<u16> grey((size_t)w * h * 3);
    for (size_t p = 0; p < (size_t)w * h; ++p) grey[3 * p] = grey[3 * p + 1] = grey[3 * p + 2] = (u16)(1000 + p * 80);
    const std::vector<u16> g = RunDriver(MP_calcPixelLocalWhitebalance, w, h, grey, WhitebalanceParams(0.5f, 1.0f));
    for (size_t i = 0; i < g.size(); i += 3) {
        ASSERT_EQ(g[i], g[i + 1]);
        ASSERT_EQ(g[i], g[i + 2]);
        ASSERT_NEAR(g[i], grey[i], grey[i] * 0.0001 + 1) << "almost unchanged: (0.99999)^2 x S + 1 - S";
    }
    // Uniform red cast: t = (1, 0.25, 0.25), v = 1.49999; red x (0.25 S + 1 - S), green and blue
    // x (1.5625 S + 1 - S).
    const std::vector<u16> red = Uniform(w, h, 40000, 20000, 20000);
    const float S = 0.45f;
    const std::vector<u16> out = RunDriver(MP_calcPixelLocalWhitebalance, w, h, red, WhitebalanceParams(0.5f, 1.0f));
    EXPECT_NEAR(out[0], 40000 * (0.25f * S + 1 - S), 30);
    EXPECT_NEAR(out[1], 20000 * (1.5625f * S + 1 - S), 30);
    EXPECT_EQ(out[1], out[2]);
    EXPECT_LT((float)out[0] / out[1], 40000.0f / 20000.0f);
    // Strength 0: the round trip.
    EXPECT_EQ(RunDriver(MP_calcPixelLocalWhitebalance, w, h, red, WhitebalanceParams(0.5f, 0.0f)), RoundTrip(red));
    // Radius slider at 0 still runs (r = 1); full path agrees with the fast one.
    const std::vector<u16> noise = NoiseImage<u16>((size_t)w * h * 3, 6);
    EXPECT_LE(MaxDiff(RunDriver(MP_calcPixelLocalWhitebalance, w, h, noise, WhitebalanceParams(0.0f, 0.7f)),
                      RunDriver(MP_calcPixelLocalWhitebalance, w, h, noise, WhitebalanceParams(0.0f, 0.7f, 99.9999f))),
              1);
}

TEST_F(LocalWhitebalance, Contract) {
    Params p = WhitebalanceParams(0.5f, 0.8f, 70.0f);
    CentreRegion(&p, 3);
    ExpectDriverContract(MP_calcPixelLocalWhitebalance, p);
    ExpectDriverContract(MP_calcPixelLocalWhitebalance, WhitebalanceParams(0.5f, 0.8f));
    MP_UI_SetPanoramaMode(1);
    ExpectDriverContract(MP_calcPixelLocalWhitebalance, WhitebalanceParams(0.9f, 0.8f), 17, 140);
}

TEST_F(LocalWhitebalance, RunByName) {
    ExpectRunsByName("MP_calcPixelLocalWhitebalance", MP_calcPixelLocalWhitebalance, WhitebalanceParams(0.4f, 0.5f), 41,
                     23, false);
}
