// Hue range shift and exposure, and the key-colour looks: the values of their definitions at
// neutral and extreme settings, the kernel table and the driver contract.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../filter_byname.h"
#include "../filter_test_util.h"
#include "core/mp_simd_level.h"

namespace {

// Runs the hue shift, hue exposure and key-colour drivers on small pictures and compares the
// samples with levels worked out in the tests. The first helpers fill a Params and push a single
// pixel through a driver, so a colour can be checked alone. Larger noise pictures serve the
// region, chunk and contract tests. SetUp starts the engine with 8 threads before each test, and
// the drivers run on it.
class HueRange : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
};

// Six sliders at `v` (0.5 neutral), layer effect off.
Params HueRangeParams(float v = 0.5f) {
    // Slots 0 to 5 hold the sliders; slot 6 holds the layer effect and then the opacity, 100
    // meaning the full result.
    Params p = FilterParams();
    for (int k = 0; k < 6; ++k) p.p[k][0] = v;
    p.p[6][0] = 0.0f;
    p.p[6][1] = 100.0f;
    return p;
}

// A picture of 1 by 1 pixel returns exactly three samples, so o[0], o[1] and o[2] are the red,
// green and blue of that pixel.
std::vector<u16> HueRangeRun(FilterDriver d, const Params& p, u16 r, u16 g, u16 b) {
    return RunDriver(d, 1, 1, {r, g, b}, p);
}

// Neutral sliders are not an identity here: white keeps red at 65535 but drops about 17 levels in
// green and blue, and 655, 300, 100 becomes about 637, 272, 38. A shortcut that returned the
// source at neutral would fail.
TEST_F(HueRange, ShiftAtNeutralSlidersTintsGreyAndLosesDarkLevels) {
    const Params p = HueRangeParams();
    std::vector<u16> o = HueRangeRun(MP_calcPixelHueShift, p, 65535, 65535, 65535);
    EXPECT_EQ(o[0], 65535);
    EXPECT_NEAR(o[1], 65535 - 17, 2);
    EXPECT_NEAR(o[2], 65535 - 17, 2);
    o = HueRangeRun(MP_calcPixelHueShift, p, 655, 300, 100);
    EXPECT_NEAR(o[0], 637, 3);
    EXPECT_NEAR(o[1], 272, 3);
    EXPECT_NEAR(o[2], 38, 3);
    EXPECT_EQ(HueRangeRun(MP_calcPixelHueShift, p, 0, 0, 0), std::vector<u16>(3, 0));
}

TEST_F(HueRange, ShiftTurnsRedToCyanAndLeavesOtherRangesAlone) {
    Params p = HueRangeParams();
    p.p[0][0] = 1.0f;  // red +180 degrees
    const std::vector<u16> o = HueRangeRun(MP_calcPixelHueShift, p, 65535, 0, 0);
    EXPECT_LE(o[0], 1);
    EXPECT_GE(o[1], 65534);
    EXPECT_GE(o[2], 65534);
    // Hue 45 (on the squares) lies in the yellow range: the red controls do not act on it.
    const u16 g45 = (u16)(std::sqrt(0.75) * 65535.0);
    // g45 is 56754, whose square is 0.75 of full red's, giving 60 * 0.75 = 45 degrees. The
    // expected samples come from a neutral run and not from the source, because neutral settings
    // already move them.
    EXPECT_EQ(HueRangeRun(MP_calcPixelHueShift, p, 65535, g45, 0),
              HueRangeRun(MP_calcPixelHueShift, HueRangeParams(), 65535, g45, 0));
    // The counterpart to the check above: slot 1 does move this pixel, so the equality with the
    // red slider is not just a pixel that ignores all sliders.
    Params y = HueRangeParams();
    y.p[1][0] = 0.75f;
    EXPECT_NE(HueRangeRun(MP_calcPixelHueShift, y, 65535, g45, 0),
              HueRangeRun(MP_calcPixelHueShift, HueRangeParams(), 65535, g45, 0));
}

TEST_F(HueRange, ExposureValues) {
    const Params p = HueRangeParams();
    std::vector<u16> o = HueRangeRun(MP_calcPixelHueExpose, p, 65535, 65535, 65535);
    // Neutral exposure also costs white some light, 65535 - 65469 = 66 levels in each channel.
    for (u16 v : o) EXPECT_NEAR(v, 65469, 2);
    EXPECT_EQ(HueRangeRun(MP_calcPixelHueExpose, p, 0, 0, 0), std::vector<u16>(3, 0));
    // Raising blue on full blue must stop at 65535 without wrapping, and the two zero channels
    // must stay at zero.
    Params b = HueRangeParams();
    b.p[4][0] = 1.0f;  // blue +1
    o = HueRangeRun(MP_calcPixelHueExpose, b, 0, 0, 65535);
    EXPECT_EQ(o, (std::vector<u16>{0, 0, 65535}));
    // A neutral grey is red: only the red amount moves it.
    const std::vector<u16> grey = HueRangeRun(MP_calcPixelHueExpose, p, 30000, 30000, 30000);
    // Starts at 1 to skip red in slot 0. The other five sliders, each at its end in turn, must
    // give exactly the neutral samples.
    for (int k = 1; k < 6; ++k) {
        Params q = HueRangeParams();
        q.p[k][0] = 1.0f;
        EXPECT_EQ(HueRangeRun(MP_calcPixelHueExpose, q, 30000, 30000, 30000), grey) << k;
    }
    Params r = HueRangeParams();
    r.p[0][0] = 1.0f;
    EXPECT_GT(HueRangeRun(MP_calcPixelHueExpose, r, 30000, 30000, 30000)[0], grey[0]);
}

TEST_F(HueRange, RegionWeightZeroKeepsTheSource) {
    const int w = 40, h = 30;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 9);
    for (FilterDriver d : {MP_calcPixelHueShift, MP_calcPixelHueExpose}) {
        Params p = HueRangeParams(0.8f);
        // The sliders stand off neutral so that the effect would show; the three samples compared
        // are the top-left pixel, outside the centred region. They are held against the round trip
        // of the source, not the raw source.
        CentreRegion(&p, 7);
        const std::vector<u16> out = RunDriver(d, w, h, src, p);
        const std::vector<u16> trip = RoundTrip(src);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(out[k], trip[k]);
    }
}

// Both drivers go through the contract twice: plain at full opacity, then with a layer effect at
// 60 % so that the result is mixed with the source.
TEST_F(HueRange, Contract) {
    for (FilterDriver d : {MP_calcPixelHueShift, MP_calcPixelHueExpose}) {
        ExpectDriverContract(d, HueRangeParams(0.7f));
        Params blend = HueRangeParams(0.3f);
        blend.p[6][0] = 3.0f;
        blend.p[6][1] = 60.0f;
        ExpectDriverContract(d, blend);
    }
    ExpectRunsByName("MP_calcPixelHueShift", MP_calcPixelHueShift, HueRangeParams(0.7f));
    ExpectRunsByName("MP_calcPixelHueExpose", MP_calcPixelHueExpose, HueRangeParams(0.7f));
}

// ---------------------------------------------------------------------------------------------
// Key-colour looks.

Params SinCityParams(float kr, float kg, float kb) {
    // The key colour sits in slot 1 at indices 2 to 4, as fractions of 0..1. Effect and opacity
    // are in slot 2 here, not in slot 6 as for the hue range drivers.
    Params p = FilterParams();
    DiagonalCurve(&p, 0);
    p.p[1][2] = kr;
    p.p[1][3] = kg;
    p.p[1][4] = kb;
    p.p[2][0] = 0.0f;
    p.p[2][1] = 100.0f;
    return p;
}

// The boost of one channel value (0..1): (ln(1 + v))^3 / (ln 2)^3.
float SinCityBoost(float v) {
    // Dividing by the cube of ln 2 pins the ends: 0 gives 0 and 1 gives 1. Between them small
    // values fall much more, 0.43 to about 0.137 and 0.2 to about 0.018, which widens the gap
    // between channels.
    const double ln2 = std::log(2.0);
    return powf(logf(v + 1.0f), 3.0f) * (float)(1.0 / (ln2 * ln2 * ln2));
}

TEST_F(HueRange, KeyColourKeepsItsBoostedColourAndTurnsGreyInTheInverse) {
    const u16 R = 28180, G = 13107, B = 13107;
    const float s[3] = {R * MP_SAMPLE_SCALE, G * MP_SAMPLE_SCALE, B * MP_SAMPLE_SCALE};
    const Params p = SinCityParams(s[0], s[1], s[2]);
    const std::vector<u16> look = HueRangeRun(MP_calcPixelSinCity, p, R, G, B);
    const float h[3] = {SinCityBoost(s[0]), SinCityBoost(s[1]), SinCityBoost(s[2])};
    // Scales the boosted channels back to the sum of the source. With 0.43, 0.2, 0.2 the sums are
    // 0.83 and about 0.174, so f is about 4.78 and the pixel becomes about 0.656, 0.087, 0.087.
    // The colour must not be black, or this would be 0/0.
    const float f = (s[0] + s[1] + s[2]) / (h[0] + h[1] + h[2]);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(look[k], std::min(h[k] * f, 1.0f) * 65535.0f, 2) << k;
    EXPECT_GT(look[0], R) << "the boost raises the saturation";
    EXPECT_LT(look[1], G);
    const std::vector<u16> inv = HueRangeRun(MP_calcPixelInvSinCity, p, R, G, B);
    EXPECT_EQ(inv[0], inv[1]);
    EXPECT_EQ(inv[1], inv[2]);
    // The pixel equals the key colour, so the inverse look greys it; the level expected is its
    // luminance by the weights held in the same Params.
    const float L = p.lumr * s[0] + p.lumg * s[1] + p.lumb * s[2];
    EXPECT_NEAR(inv[0], L * 65535.0f, 200) << "the grey curve is near the diagonal";
}

TEST_F(HueRange, KeyLooksOnAFarColourAndOnGreyAndBlack) {
    // A pure red pixel against a pure green key: the look must drop the colour, leaving red and
    // green within 10 levels, while the inverse must keep it strongly red.
    const Params green = SinCityParams(0.0f, 1.0f, 0.0f);
    const std::vector<u16> look = HueRangeRun(MP_calcPixelSinCity, green, 60000, 0, 0);
    EXPECT_LE(std::abs((int)look[0] - (int)look[1]), 10) << "practically grey";
    const std::vector<u16> inv = HueRangeRun(MP_calcPixelInvSinCity, green, 60000, 0, 0);
    EXPECT_GT(inv[0], 55000);
    EXPECT_LT(inv[1], 2000);
    // A grey pixel keeps its level through the boost; with the diagonal curve it stays near it.
    for (FilterDriver d : {MP_calcPixelSinCity, MP_calcPixelInvSinCity}) {
        const std::vector<u16> g = HueRangeRun(d, green, 30000, 30000, 30000);
        for (u16 v : g) EXPECT_NEAR(v, 30000, 200);
    }
    // Key and pixel are both black, where the ratio of sums used in the test above would be 0/0.
    // The result must still be near black, with up to 20 levels allowed.
    const std::vector<u16> black = HueRangeRun(MP_calcPixelSinCity, SinCityParams(0, 0, 0), 0, 0, 0);
    EXPECT_LE(black[0], 20);
}

TEST_F(HueRange, KeyLookChunksEqualThePlainWorker) {
    const int w = 300, h = 7;  // more than one chunk per row, and a short one
    std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 17);
    // The index counts samples, so this blackens the first 10 pixels. The second key colour below
    // is black as well, so these pixels also meet a key they match.
    for (int i = 0; i < 30; ++i) src[i] = 0;  // black pixels (no boost)
    for (const Params& p : {SinCityParams(0.43f, 0.2f, 0.2f), SinCityParams(0.0f, 0.0f, 0.0f)}) {
        for (FilterDriver d : {MP_calcPixelSinCity, MP_calcPixelInvSinCity}) {
            // The limit is global and must be set before each run. Ending every pass at AVX512
            // keeps Scalar from staying in force for later tests.
            MP_SimdLevelLimit = MP_SimdLevel::Scalar;
            const std::vector<u16> plain = RunDriver(d, w, h, src, p);
            MP_SimdLevelLimit = MP_SimdLevel::AVX512;
            EXPECT_EQ(RunDriver(d, w, h, src, p), plain);
        }
    }
}

TEST_F(HueRange, KeyLooksContract) {
    Params p = SinCityParams(0.43f, 0.2f, 0.2f);
    for (FilterDriver d : {MP_calcPixelSinCity, MP_calcPixelInvSinCity}) {
        ExpectDriverContract(d, p);
        // Combines a layer effect, half opacity and a region in one setting, so the contract also
        // covers them acting together.
        Params blend = p;
        blend.p[2][0] = 7.0f;
        blend.p[2][1] = 50.0f;
        CentreRegion(&blend, 3);
        ExpectDriverContract(d, blend);
    }
    ExpectRunsByName("MP_calcPixelSinCity", MP_calcPixelSinCity, p);
    ExpectRunsByName("MP_calcPixelInvSinCity", MP_calcPixelInvSinCity, p);
}

}  // namespace
