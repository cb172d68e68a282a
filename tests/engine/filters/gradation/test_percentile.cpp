// Percentile adjustment and tonal range adjustment: the points found in the histogram, the
// mapped values, a large image above 2^24 pixels, the kernel table and the driver contract.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../filter_byname.h"
#include "../filter_test_util.h"

namespace {

// Checks two tone drivers, a percentile-based one with black, mid and white points and one with
// eight tonal sliders. Parameter builders fill the slots, the drivers run on synthetic pictures,
// and results are compared with hand-derived levels or passed to the shared contract checks.
// Supersampling is global state, so it is put back to 0 after each test, even one that stops
// early.
class Percentile : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
    void TearDown() override { MP_UI_SetSupersampling(0); }
};

// Slots 0 to 2 hold one point each. Slot 3 holds the blend mode and the opacity in percent, so a
// region goes into slot 4.
Params PercentileParams(float shadows = 0.0f, float mid = 0.5f, float lights = 1.0f) {
    Params p = FilterParams();
    p.p[0][0] = shadows;
    p.p[1][0] = mid;
    p.p[2][0] = lights;
    p.p[3][0] = 0.0f;
    p.p[3][1] = 100.0f;
    return p;
}

TEST_F(Percentile, UniformImageIsScaledToNearWhite) {
    const int w = 20, h = 10;
    const std::vector<u16> src = Uniform(w, h, 20000, 20000, 20000);
    const std::vector<u16> out = RunDriver(MP_calcPixelpercentbwpoint, w, h, src, PercentileParams());
    const float Y = 20000 * MP_SAMPLE_SCALE;
    for (u16 v : out) EXPECT_NEAR(v, Y / (Y + 0.001f) * 65535.0f, 2);
}

TEST_F(Percentile, BlackPointDarkensTheDarkThirdAndNoPixelTurnsBlackAtZero) {
    const int w = 10, h = 10;
    std::vector<u16> src = Uniform(w, h, 40000, 40000, 40000);
    // 40 of the 100 pixels are dark, so the darkest 33 % of the histogram lies wholly at level
    // 5000.
    for (int i = 0; i < 40; ++i) src[3 * i] = src[3 * i + 1] = src[3 * i + 2] = 5000;
    const std::vector<u16> dflt = RunDriver(MP_calcPixelpercentbwpoint, w, h, src, PercentileParams());
    // Below the midpoint the curve is u^2 / 2: darker, but not black.
    EXPECT_GT(dflt[0], 300);
    // With u near 5000 / 40000 = 0.125, u^2 / 2 is about 0.0078, or 512 of 65535, between the two
    // bounds.
    EXPECT_LT(dflt[0], 1000);
    const std::vector<u16> hard = RunDriver(MP_calcPixelpercentbwpoint, w, h, src, PercentileParams(1.0f));
    EXPECT_LT(hard[0], 50) << "the black point at the 33 % share lies at the dark level";
    EXPECT_GT(hard[3 * 99], 60000);
}

TEST_F(Percentile, WhitePointOfAnImageAbove2To24Pixels) {
    // 16,800,000 pixels exceed 2^24 = 16,777,216, where a float counter raised by one stops
    // growing.
    const int w = 4200, h = 4000;  // 16.8 million pixels
    std::vector<u16> src((size_t)w * h * 3, 20000);
    // The bright pixels are only about 0.006 % of the picture; the last one is pixel 999 * 16000 =
    // 15,984,000, still inside it.
    for (int i = 0; i < 1000; ++i) {
        const size_t k = (size_t)i * 16000 * 3;
        src[k] = src[k + 1] = src[k + 2] = 60000;
    }
    std::vector<u16> dst(src.size(), 0);
    Params p = PercentileParams();
    ASSERT_EQ(MP_calcPixelpercentbwpoint(w, h, src.data(), dst.data(), 6, 6, &p), MP_SUCCESS);
    // The brightest level is the white point: its pixels map to a luminance of about 1.
    const float Y = 60000 * MP_SAMPLE_SCALE;
    EXPECT_NEAR(dst[0], Y / (Y + 0.001f) * 65535.0f, 2);
    EXPECT_GT(dst[3 * 16000], 65000);
}

TEST_F(Percentile, Contract) {
    ExpectDriverContract(MP_calcPixelpercentbwpoint, PercentileParams(0.5f, 0.3f, 0.8f));
    Params blend = PercentileParams(0.5f, 0.3f, 0.8f);
    blend.p[3][0] = 3.0f;
    blend.p[3][1] = 70.0f;
    CentreRegion(&blend, 4);
    ExpectDriverContract(MP_calcPixelpercentbwpoint, blend);
    ExpectRunsByName("MP_calcPixelpercentbwpoint", MP_calcPixelpercentbwpoint, PercentileParams(0.5f, 0.3f, 0.8f));
}

// ---------------------------------------------------------------------------------------------
// Tonal range adjustment.

Params AdjustParams(bool diagonal) {
    Params p = FilterParams();
    static const float kDefaults[8] = {0.112f, 0.223f, 0.334f, 0.445f, 0.556f, 0.667f, 0.778f, 0.889f};
    // The diagonal is (k + 1) / 9, output equal to input; each default lies slightly above it, by
    // 0.0009 at the first slider and 0.0001 at the last.
    static const float kDiagonal[8] = {0.1111111f, 0.2222222f, 0.3333333f, 0.4444444f,
                                       0.5555556f, 0.6666667f, 0.7777778f, 0.8888889f};
    for (int k = 0; k < 8; ++k) p.p[k][0] = diagonal ? kDiagonal[k] : kDefaults[k];
    p.p[8][0] = 0.0f;
    p.p[8][1] = 100.0f;
    return p;
}

TEST_F(Percentile, AdjustLuminanceDefaultsBrightenSlightlyAndTheDiagonalKeepsTheImage) {
    // 7281, the first slider's position: the default 0.112 over 1/9 gives the expected gain of
    // 1.008.
    const u16 v = 65535 / 9;
    const std::vector<u16> out = RunDriver(MP_calcPixelAdjustLuminance, 1, 1, {v, v, v}, AdjustParams(false));
    for (u16 o : out) EXPECT_NEAR((double)o / v, 1.008, 0.003);
    const int w = 31, h = 7;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 4);
    EXPECT_LE(MaxDiff(RunDriver(MP_calcPixelAdjustLuminance, w, h, src, AdjustParams(true)), src), 2);
    EXPECT_EQ(RunDriver(MP_calcPixelAdjustLuminance, 1, 1, {0, 0, 0}, AdjustParams(false)), std::vector<u16>(3, 0));
    // A slider dragged up lifts its tonal range.
    Params up = AdjustParams(false);
    up.p[3][0] = 0.7f;
    // 29126, at slider 3's position of 4/9. Raising it to 0.7 aims at about 45874, well over the
    // required lift of 10000.
    const u16 m = 65535 * 4 / 9;
    EXPECT_GT(RunDriver(MP_calcPixelAdjustLuminance, 1, 1, {m, m, m}, up)[0], m + 10000);
}

TEST_F(Percentile, AdjustLuminanceContract) {
    Params p = AdjustParams(false);
    p.p[2][0] = 0.5f;
    ExpectDriverContract(MP_calcPixelAdjustLuminance, p);
    Params blend = p;
    blend.p[8][0] = 2.0f;
    blend.p[8][1] = 40.0f;
    CentreRegion(&blend, 9);
    ExpectDriverContract(MP_calcPixelAdjustLuminance, blend);
    // The same parameters run again with supersampling on; it goes back to 0 before the run by
    // name.
    MP_UI_SetSupersampling(1);
    ExpectDriverContract(MP_calcPixelAdjustLuminance, p);
    MP_UI_SetSupersampling(0);
    ExpectRunsByName("MP_calcPixelAdjustLuminance", MP_calcPixelAdjustLuminance, p);
}

}  // namespace
