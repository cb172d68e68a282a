// Per-channel smoothing: each channel moved towards the luminance-guided average by its share.
#include <gtest/gtest.h>

#include <vector>

#include "../filter_test_util.h"

namespace {

class ChannelSmooth : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
    void TearDown() override { MP_UI_SetPanoramaMode(0); }
};

Params Shares(float r, float g, float b, float opacity = 100.0f, float radius = 0.5f) {
    Params p = FilterParams();
    p.previewscalingfactor = 0.1f;
    p.p[0][0] = radius;
    p.p[1][0] = r, p.p[2][0] = g, p.p[3][0] = b;
    p.p[4][1] = opacity;
    MP_CalcCircularKernelRows((int)(radius * 500.0f * 0.1f * 0.5f), &p);
    return p;
}

}  // namespace

TEST_F(ChannelSmooth, SharesPickTheChannels) {
    const int w = 30, h = 20;
    const std::vector<u16> noise = NoiseImage<u16>((size_t)w * h * 3, 6);
    EXPECT_EQ(RunDriver(MP_calcPixelChannelSmooth, w, h, noise, Shares(0, 0, 0)), noise) << "no shares: the source";
    const std::vector<u16> red = RunDriver(MP_calcPixelChannelSmooth, w, h, noise, Shares(1, 0, 0));
    size_t changedRed = 0;
    for (size_t i = 0; i < noise.size(); i += 3) {
        ASSERT_EQ(red[i + 1], noise[i + 1]);
        ASSERT_EQ(red[i + 2], noise[i + 2]);
        changedRed += red[i] != noise[i];
    }
    EXPECT_GT(changedRed, noise.size() / 6) << "red is smoothed";
    const std::vector<u16> flat = Uniform(w, h, 30000, 20000, 10000);
    EXPECT_LE(MaxDiff(RunDriver(MP_calcPixelChannelSmooth, w, h, flat, Shares(1, 0.5f, 1)), flat), 1);
    EXPECT_LE(MaxDiff(RunDriver(MP_calcPixelChannelSmooth, w, h, flat, Shares(1, 0.5f, 1, 99.999f)), flat), 1);
    // A narrow panorama wraps its columns more than once.
    MP_UI_SetPanoramaMode(1);
    EXPECT_LE(MaxDiff(RunDriver(MP_calcPixelChannelSmooth, 3, 12, Uniform(3, 12, 30000, 20000, 10000),
                                Shares(1, 1, 1, 100.0f, 0.5f)),
                      Uniform(3, 12, 30000, 20000, 10000)),
              1);
}

TEST_F(ChannelSmooth, Contract) {
    Params p = Shares(0.7f, 0.2f, 0.5f, 80.0f);
    CentreRegion(&p, 5);
    ExpectDriverContract(MP_calcPixelChannelSmooth, p, 45, 150);
    MP_UI_SetPanoramaMode(1);
    ExpectDriverContract(MP_calcPixelChannelSmooth, Shares(0.7f, 0.2f, 0.5f), 29, 140);
}
