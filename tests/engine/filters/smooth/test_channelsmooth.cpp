// Per-channel smoothing: each channel moved towards the luminance-guided average by its share.
#include <gtest/gtest.h>

#include <vector>

#include "../filter_test_util.h"

namespace {

// Runs the channel smoothing and veiling glare drivers on small noise, flat and single-dot
// pictures and checks properties of the result instead of recorded hashes. Two builder functions
// fill the parameters and prepare the circular kernel rows, and the tests hand these to the driver
// runner or the contract check. Panorama mode is engine state that outlives a call: the tests
// switch it on after their ordinary cases and leave it on, so the fixture's teardown has to clear
// it.
class ChannelSmooth : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
    void TearDown() override { MP_UI_SetPanoramaMode(0); }
};

// The kernel rows are built for the same radius and preview scale of 0.1 that the parameters
// carry, so change them together. The default radius gives 0.5 * 500 * 0.1 * 0.5 = 12.5, cut to
// 12.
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
    // The picture has 600 pixels and 1800 samples, so the limit of 300 asks for more than half of
    // the red samples to differ.
    EXPECT_GT(changedRed, noise.size() / 6) << "red is smoothed";
    const std::vector<u16> flat = Uniform(w, h, 30000, 20000, 10000);
    EXPECT_LE(MaxDiff(RunDriver(MP_calcPixelChannelSmooth, w, h, flat, Shares(1, 0.5f, 1)), flat), 1);
    // An opacity just under 100 leaves the fast path while barely changing the blend, so the same
    // tolerance of one still applies.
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

namespace {
Params Glare(float strength, float curve = 1.0f, float opacity = 100.0f) {
    Params p = FilterParams();
    p.previewscalingfactor = 0.1f;
    p.p[0][0] = 0.75f;
    p.p[1][0] = strength;
    FlatCurve(&p, 2, curve);
    p.p[3][1] = opacity;
    // With a radius of 0.75 this is 18.75, cut to 18.
    MP_CalcCircularKernelRows((int)(0.75f * 500.0f * 0.1f * 0.5f), &p);
    return p;
}
}  // namespace

TEST_F(ChannelSmooth, VeilingGlarePushesAwayFromTheAverage) {
    const int w = 30, h = 20;
    const std::vector<u16> noise = NoiseImage<u16>((size_t)w * h * 3, 8);
    EXPECT_EQ(RunDriver(MP_calcPixelVeilingGlare, w, h, noise, Glare(0.0f)), noise) << "strength 0";
    EXPECT_EQ(RunDriver(MP_calcPixelVeilingGlare, w, h, noise, Glare(1.0f, 0.0f)), noise) << "zero curve";
    const std::vector<u16> flat = Uniform(w, h, 30000, 20000, 10000);
    EXPECT_LE(MaxDiff(RunDriver(MP_calcPixelVeilingGlare, w, h, flat, Glare(1.0f)), flat), 1);
    EXPECT_LE(MaxDiff(RunDriver(MP_calcPixelVeilingGlare, w, h, flat, Glare(1.0f, 1.0f, 99.999f)), flat), 1);
    // A dark dot on a bright field is pushed further down, a bright field pixel next to it up.
    std::vector<u16> dot = Uniform(w, h, 30000, 30000, 30000);
    const size_t centre = ((size_t)10 * w + 15) * 3;
    dot[centre] = dot[centre + 1] = dot[centre + 2] = 29000;
    const std::vector<u16> out = RunDriver(MP_calcPixelVeilingGlare, w, h, dot, Glare(1.0f));
    // The dot starts only 1000 below the field, yet must end under 24000.
    EXPECT_LT(out[centre], 29000 - 5000);
    EXPECT_GE(out[centre + 3], 30000);
    // The full path agrees with the fast path within the float round trip.
    EXPECT_LE(MaxDiff(RunDriver(MP_calcPixelVeilingGlare, w, h, dot, Glare(1.0f, 1.0f, 99.999f)), out), 3);
}

TEST_F(ChannelSmooth, VeilingGlareContract) {
    Params p = Glare(0.6f, 0.8f, 70.0f);
    CentreRegion(&p, 4);
    ExpectDriverContract(MP_calcPixelVeilingGlare, p, 45, 150);
    MP_UI_SetPanoramaMode(1);
    // The kernel radius of 18 exceeds the width of 5, so columns wrap repeatedly.
    ExpectDriverContract(MP_calcPixelVeilingGlare, Glare(0.6f), 5, 140);
}
