// Position-dependent light filters: vignetting and centre light, their values, neutral settings,
// the kernel table and the driver contract.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../filter_byname.h"
#include "../filter_test_util.h"

namespace {

// Runs four filters, vignette, centre light, colour gradient and brightness gradient, on small
// synthetic pictures and checks samples at chosen positions, because their effect depends on where
// a pixel lies. The builders below fill one parameter block per filter with a full-opacity combo
// slot, and the tests then overwrite single elements. That slot also selects the code path: full
// opacity without a blend mode takes the fast path, other settings the mixing path, so several
// tests run a filter both ways.
class LightFilters : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
};

// A strength of 0.5 is neutral; lower values darken the outer zone and higher ones brighten it.
// Elements 2 to 4 of slot 4 are the red, green and blue of the tint, white here and therefore
// without effect. Slot 5 is the combo slot: element 0 is the blend mode, element 1 the opacity in
// percent.
Params VignetteParams(float strength = 0.45f, float sharp = 0.1f, float aspect = 0.5f) {
    Params p = FilterParams();
    p.p[0][0] = strength;
    p.p[1][0] = sharp;
    p.p[2][0] = aspect;
    p.p[3][0] = p.p[3][1] = 0.5f;
    p.p[4][2] = p.p[4][3] = p.p[4][4] = 1.0f;
    p.p[5][1] = 100.0f;
    return p;
}

// For both strengths 0.5 means 0 %, 1.0 means +100 % and 0.0 means -100 %, so the defaults
// brighten the centre and darken the edges mildly. The combo slot is 4, one lower than for the
// vignette, which has a tint slot before it.
Params CenterLightParams(float centre = 0.6f, float edges = 0.4f, float aspect = 0.5f) {
    Params p = FilterParams();
    p.p[0][0] = centre;
    p.p[1][0] = edges;
    p.p[2][0] = aspect;
    p.p[3][0] = p.p[3][1] = 0.5f;
    p.p[4][1] = 100.0f;
    return p;
}

// Slot 2 holds the two points of the gradient line as x, y pairs in fractions of the picture; this
// default is a horizontal line at half height. The tint colour sits in elements 2 to 4 of slot 3.
Params TiltColorParams(float spread = 0.5f, float intensity = 0.5f) {
    Params p = FilterParams();
    p.p[0][0] = spread;
    p.p[1][0] = intensity;
    p.p[2][0] = 0.1f, p.p[2][1] = 0.5f, p.p[2][2] = 0.9f, p.p[2][3] = 0.5f;
    p.p[3][2] = 0.9f, p.p[3][3] = 0.8f, p.p[3][4] = 0.45f;
    p.p[4][1] = 100.0f;
    return p;
}

// A brightness of 0.5 is neutral and lower values darken. There is no colour slot, so the combo
// settings move up to slot 3.
Params TiltGammaParams(float brightness = 0.25f, float softness = 0.5f) {
    Params p = FilterParams();
    p.p[0][0] = brightness;
    p.p[1][0] = softness;
    p.p[2][0] = 0.1f, p.p[2][1] = 1.0f, p.p[2][2] = 0.9f, p.p[2][3] = 1.0f;
    p.p[3][1] = 100.0f;
    return p;
}

// Samples are interleaved by channel: at width 40, pixel (20, 10) starts at (10 * 40 + 20) * 3 =
// 1260. The position must lie inside the picture, as nothing here checks it.
u16 LightAt(const std::vector<u16>& img, int w, int x, int y, int ch = 0) { return img[((size_t)y * w + x) * 3 + ch]; }

}  // namespace

TEST_F(LightFilters, VignetteNeutralStrengthKeepsTheImage) {
    std::vector<u16> src = NoiseImage<u16>(30 * 20 * 3, 4);
    // Black is planted in one sample because the two paths treat it differently. The exact
    // comparison below expects a change in that sample alone, so the rest of the noise must hold
    // no zero.
    src[0] = 0;
    std::vector<u16> expected = src;
    expected[0] = 1;  // the fast path counts black as 1
    EXPECT_EQ(RunDriver(MP_calcPixelVignette, 30, 20, src, VignetteParams(0.5f)), expected);
    Params half = VignetteParams(0.5f);
    half.p[5][0] = 1.0f;  // a blend mode: the mixing path keeps black
    const std::vector<u16> mixed = RunDriver(MP_calcPixelVignette, 30, 20, src, half);
    EXPECT_EQ(mixed[0], 0);
}

TEST_F(LightFilters, VignetteDefaultsDarkenTheCorners) {
    const int w = 300, h = 200;
    const std::vector<u16> src = Uniform(w, h, 40000, 40000, 40000);
    const std::vector<u16> out = RunDriver(MP_calcPixelVignette, w, h, src, VignetteParams());
    EXPECT_NEAR(LightAt(out, w, 0, 0), 40000 * 0.716f, 150.0f) << "a corner keeps about 72 %";
    EXPECT_NEAR(LightAt(out, w, w / 2, h / 2), 40000, 1) << "the centre keeps its value";
    // Aspect 1: the middle of the left edge and of the top edge get the same falloff.
    const std::vector<u16> motif = RunDriver(MP_calcPixelVignette, w, h, src, VignetteParams(0.3f, 0.3f, 1.0f));
    EXPECT_NEAR(LightAt(motif, w, 0, h / 2), LightAt(motif, w, w / 2, 0), 60);
    // Aspect 0: the end of the longer axis falls off more.
    const std::vector<u16> circle = RunDriver(MP_calcPixelVignette, w, h, src, VignetteParams(0.3f, 0.3f, 0.0f));
    // In this 300 x 200 picture the left edge is 150 pixels from the centre and the top edge 100,
    // so a circular falloff reaches further into its dark part on the left.
    EXPECT_LT(LightAt(circle, w, 0, h / 2), LightAt(circle, w, w / 2, 0));
    // Brightening lifts the corners and clamps at full scale.
    const std::vector<u16> bright = RunDriver(MP_calcPixelVignette, w, h, src, VignetteParams(1.0f, 1.0f));
    EXPECT_EQ(LightAt(bright, w, 0, 0), 65535);
}

TEST_F(LightFilters, VignetteTint) {
    const int w = 60, h = 40;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 9);
    Params grey = VignetteParams(0.2f, 0.6f);
    // Here the three channels are equal at 0.5 instead of 1.0. The exact match shows that the tint
    // acts through differences between its channels and not through its brightness.
    grey.p[4][2] = grey.p[4][3] = grey.p[4][4] = 0.5f;
    EXPECT_EQ(RunDriver(MP_calcPixelVignette, w, h, src, grey), RunDriver(MP_calcPixelVignette, w, h, src, VignetteParams(0.2f, 0.6f)))
        << "an equal tint has no effect";
    Params red = VignetteParams(0.6f, 1.0f);
    red.p[4][2] = 1.0f;
    red.p[4][3] = red.p[4][4] = 0.0f;
    const std::vector<u16> out = RunDriver(MP_calcPixelVignette, w, h, Uniform(w, h, 30000, 30000, 30000), red);
    EXPECT_GT(LightAt(out, w, 0, 0, 0), LightAt(out, w, 0, 0, 1)) << "the outer zone turns red";
}

TEST_F(LightFilters, CenterLightTable) {
    const int w = 40, h = 20;
    struct Case {
        const char* what;
        Params p;
        u16 in;
        int x, y;
        int expected;
        int tolerance;
    };
    // The filter raises a sample on the 0..1 scale to a power. Full brightening uses exponent 0,
    // which turns even black into 65535; full darkening of the centre uses exponent 2, so 30000
    // becomes 30000 * 30000 / 65535, about 13733. At (20, 0) the circle's border meets the top
    // edge, where neither zone acts and 30000 stays.
    const Case cases[] = {
        {"+100 % centre turns black white", CenterLightParams(1.0f, 0.5f), 0, w / 2, h / 2, 65535, 0},
        {"-100 % centre squares", CenterLightParams(0.0f, 0.5f), 30000, w / 2, h / 2,
         (int)(powf(30000 * MP_SAMPLE_SCALE, 2.0f) * 65535.0f), 1},
        {"the zone border of a circle touches the shorter sides", CenterLightParams(0.9f, 0.1f, 0.0f), 30000, w / 2, 0,
         30000, 1},
        {"+100 % edges turn the corner white", CenterLightParams(0.5f, 1.0f, 0.0f), 100, 0, 0, 65535, 0},
    };
    for (const Case& c : cases) {
        const std::vector<u16> out = RunDriver(MP_calcPixelCenterLight, w, h, Uniform(w, h, c.in, c.in, c.in), c.p);
        EXPECT_NEAR(LightAt(out, w, c.x, c.y), c.expected, c.tolerance) << c.what;
    }
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 12);
    EXPECT_EQ(RunDriver(MP_calcPixelCenterLight, w, h, src, CenterLightParams(0.5f, 0.5f)), RoundTrip(src))
        << "both controls at 0 % keep the image";
}

TEST_F(LightFilters, GradientsTable) {
    const int w = 40, h = 21;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 21);
    // Neutral settings return the source through the float round trip.
    EXPECT_EQ(RunDriver(MP_calcPixelTiltGamma, w, h, src, TiltGammaParams(0.5f)), RoundTrip(src));
    // On the line (row 10 of 21 lies at v = 0.476, so use a line through that row) nothing moves.
    Params line = TiltColorParams(0.5f, 0.0f);
    line.p[2][1] = line.p[2][3] = 10.0f / 21.0f;
    const std::vector<u16> tinted = RunDriver(MP_calcPixelTiltColor, w, h, src, line);
    for (int x = 0; x < w; ++x)
        for (int k = 0; k < 3; ++k) ASSERT_NEAR(LightAt(tinted, w, x, 10, k), LightAt(RoundTrip(src), w, x, 10, k), 1) << x;
    EXPECT_NE(LightAt(tinted, w, 0, 0), LightAt(RoundTrip(src), w, 0, 0)) << "away from the line the tint acts";
    // Intensity 100 % keeps the luminance of the source.
    const std::vector<u16> grey = Uniform(w, h, 30000, 30000, 30000);
    const std::vector<u16> kept = RunDriver(MP_calcPixelTiltColor, w, h, grey, TiltColorParams(1.0f, 1.0f));
    // The weights add up to 1, so an untouched grey of 30000 has a luminance of 30000 and the
    // tinted pixel can be compared with that number directly.
    const float Y = 0.2125f * LightAt(kept, w, 0, 0, 0) + 0.7154f * LightAt(kept, w, 0, 0, 1) +
                    0.0721f * LightAt(kept, w, 0, 0, 2);
    EXPECT_NEAR(Y, 30000.0f, 150.0f) << "up to the 0.001 of the luminance correction";
    // Strong brightening: black stays black far from the line on both paths.
    const std::vector<u16> black = Uniform(w, h, 0, 0, 0);
    EXPECT_EQ(RunDriver(MP_calcPixelTiltGamma, w, h, black, TiltGammaParams(1.0f)), black);
    Params mixed = TiltGammaParams(1.0f);
    // Any opacity below 100 % leaves the fast path, so black is checked on the mixing path too.
    mixed.p[3][1] = 99.0f;
    EXPECT_EQ(RunDriver(MP_calcPixelTiltGamma, w, h, black, mixed), black);
    // The default line lies on the bottom edge: the top row is brightened or darkened fully.
    const std::vector<u16> dark = RunDriver(MP_calcPixelTiltGamma, w, h, grey, TiltGammaParams(0.25f));
    EXPECT_LT(LightAt(dark, w, 0, 0), LightAt(dark, w, 0, h - 1));
    // Coinciding points measure from the point.
    Params point = TiltGammaParams(0.0f);
    // Both points fall on (0.5, 10/21), which is pixel (20, 10) of the 40 x 21 picture. Columns 15
    // and 25 are five pixels to either side and must darken equally.
    point.p[2][0] = point.p[2][2] = 0.5f;
    point.p[2][1] = point.p[2][3] = 10.0f / 21.0f;
    const std::vector<u16> around = RunDriver(MP_calcPixelTiltGamma, w, h, grey, point);
    EXPECT_NEAR(LightAt(around, w, 20, 10), 30000, 1);
    EXPECT_NEAR(LightAt(around, w, 15, 10), LightAt(around, w, 25, 10), 1);
    EXPECT_LT(LightAt(around, w, 15, 10), 30000);
}

TEST_F(LightFilters, FastPathEqualsTheMixingPath) {
    // Odd sides give a true middle pixel, (10, 10). The three channel values differ so that a
    // mix-up between channels would show.
    const int w = 21, h = 21;
    const std::vector<u16> src = Uniform(w, h, 12000, 41000, 27000);
    const size_t centre = ((size_t)(h / 2) * w + w / 2) * 3;
    struct Case {
        const char* what;
        FilterDriver d;
        Params p;
        int geometry;  // the combo slot is the one before
    };
    const Case cases[] = {{"vignette", MP_calcPixelVignette, VignetteParams(0.2f, 0.5f), 6},
                          {"centre light", MP_calcPixelCenterLight, CenterLightParams(0.9f, 0.2f), 5},
                          {"colour gradient", MP_calcPixelTiltColor, TiltColorParams(0.9f, 0.7f), 5},
                          {"brightness gradient", MP_calcPixelTiltGamma, TiltGammaParams(0.1f), 4}};
    for (const Case& c : cases) {
        const std::vector<u16> fast = RunDriver(c.d, w, h, src, c.p);
        // Opacity 99.999 % takes the mixing path and moves the result by less than one level.
        Params q = c.p;
        // The missing 0.001 % can shift a sample by at most 0.00001 * 65535, about 0.66 of a
        // level; the tolerance of 2 leaves room for the two paths to round differently.
        q.p[c.geometry - 1][1] = 99.999f;
        const std::vector<u16> mixed = RunDriver(c.d, w, h, src, q);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(mixed[centre + k], fast[centre + k], 2) << c.what << k;
    }
}

TEST_F(LightFilters, RunByNameAndContract) {
    ExpectRunsByName("MP_calcPixelVignette", MP_calcPixelVignette, VignetteParams());
    ExpectRunsByName("MP_calcPixelCenterLight", MP_calcPixelCenterLight, CenterLightParams());
    ExpectDriverContract(MP_calcPixelVignette, VignetteParams(0.3f, 0.4f));
    Params tinted = VignetteParams(0.3f, 0.4f);
    // Lowering green alone makes the tint unequal, without which it would have no effect, and the
    // 70 % opacity adds the mixing path to the contract check.
    tinted.p[4][3] = 0.4f;
    tinted.p[5][1] = 70.0f;
    ExpectDriverContract(MP_calcPixelVignette, tinted);
    ExpectDriverContract(MP_calcPixelCenterLight, CenterLightParams());
    ExpectRunsByName("MP_calcPixelTiltColor", MP_calcPixelTiltColor, TiltColorParams());
    ExpectRunsByName("MP_calcPixelTiltGamma", MP_calcPixelTiltGamma, TiltGammaParams());
    ExpectDriverContract(MP_calcPixelTiltColor, TiltColorParams());
    ExpectDriverContract(MP_calcPixelTiltGamma, TiltGammaParams());
}
