// Colour point filters: the values of their definitions, neutral settings, the fast path against
// the mixing path, the kernel table and the driver contract for a representative few.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../filter_byname.h"
#include "../filter_test_util.h"

namespace {

// Starts the engine before each test body, since gtest builds a new fixture and calls SetUp for
// every TEST_F. The tests then share one path: a builder fills a Params block, RunDriver passes it
// with a 16-bit RGB image to a driver, and the result is compared with a formula, a table or a
// second run. No image or parameter block is kept from one test to the next.
class ColourPoint : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
};

// The row in slot differs from filter to filter, 0 for the negative and 8 for the palette, so each
// builder must pass the row its own driver uses. Column 1 holds the opacity in percent; tests
// overwrite it to leave the fast path.
Params ColourPointCombo(int slot, float opacity = 100.0f) {
    Params p = FilterParams();
    p.p[slot][0] = 0.0f;
    p.p[slot][1] = opacity;
    return p;
}

// Neutral hue, saturation and value: 0.5 is the centre of each slider. The flat curve at 1 in row
// 3 lets the filter act fully on all tones; a curve at 0 would switch it off and hide any slider a
// test changes.
Params HslParams() {
    Params p = ColourPointCombo(4);
    p.p[0][0] = p.p[1][0] = p.p[2][0] = 0.5f;
    FlatCurve(&p, 3, 1.0f);
    return p;
}

// Neutral sliders in rows 0 to 3. Row 4 holds the chosen colour from column 2 on, and setting just
// its first component selects pure red, which the hue correction test relies on.
Params AdjustHslParams() {
    Params p = ColourPointCombo(5);
    p.p[0][0] = p.p[1][0] = p.p[2][0] = p.p[3][0] = 0.5f;
    p.p[4][2] = 1.0f;
    return p;
}

// The curve level sets how strongly the toning acts: at 0 the source comes back unchanged. The
// tint 0.9, 0.8, 0.6 has the mean 0.76667, from which the expected factors in the sepia test
// follow.
Params SepiaParams(float curve) {
    Params p = ColourPointCombo(2);
    FlatCurve(&p, 0, curve);
    p.p[1][2] = 0.9f;
    p.p[1][3] = 0.8f;
    p.p[1][4] = 0.6f;
    return p;
}

// For filters with one slider per channel or channel pair in rows 0 to 2. What counts as neutral
// depends on the filter: 0.5 for gamma and colour balance, 0 for channel mixing.
Params ThreeSliders(int combo, float r, float g, float b) {
    Params p = ColourPointCombo(combo);
    p.p[0][0] = r;
    p.p[1][0] = g;
    p.p[2][0] = b;
    return p;
}

// The rows alternate: gamma in 0, 2 and 4, steepness in 1, 3 and 5, which fills the rows just
// below the combo in row 6. All three channels get the same pair.
Params SigmoidParams(float gamma, float steep) {
    Params p = ColourPointCombo(6);
    for (int k = 0; k < 3; ++k) {
        p.p[2 * k][0] = gamma;
        p.p[2 * k + 1][0] = steep;
    }
    return p;
}

// Uses a diagonal curve as the mask, so the effect varies with the tone; the bleach bypass test
// builds its own parameters with a flat mask instead.
Params BleachParams() {
    Params p = ColourPointCombo(3);
    p.p[0][0] = 0.4f;
    p.p[1][0] = 0.5f;
    DiagonalCurve(&p, 2);
    return p;
}

// One value for all eight colour sliders: 0.5 is neutral, 0 is -100 % and 1 is +100 %. Tests then
// raise a single row to see which colours it reaches.
Params PaletteParams(float all = 0.5f) {
    Params p = ColourPointCombo(8);
    for (int k = 0; k < 8; ++k) p.p[k][0] = all;
    return p;
}

// Every 16-bit level once in each channel (256 x 256 pixels).
std::vector<u16> ColourPointAllLevels() {
    std::vector<u16> v(65536 * 3);
    // The index must be wider than 16 bits: a u16 counter would wrap from 65535 to 0 and the loop
    // would not end.
    for (u32 i = 0; i < 65536; ++i) v[3 * i] = v[3 * i + 1] = v[3 * i + 2] = (u16)i;
    return v;
}

// Coloured pixels: no two channels equal, none at 0.
std::vector<u16> ColourPointColoured(int w, int h) {
    std::vector<u16> v((size_t)w * h * 3);
    for (size_t i = 0; i < v.size(); i += 3) {
        // Scatters the values by index alone, so each run gets the same image and a failure can be
        // repeated. The first pixel, with i = 0 and x = 0, becomes 2000, 10500, 20500.
        const u32 x = (u32)(i * 2654435761u);
        // The remainder plus offset keeps this channel within 2000 to 61999. The next two are
        // built from their predecessor in the same way, so nothing overflows 16 bits.
        v[i] = (u16)(2000 + (x >> 16) % 60000);
        v[i + 1] = (u16)((v[i] + 7000u + (x & 0xfff)) % 60000 + 1500);
        v[i + 2] = (u16)((v[i + 1] + 9000u + ((x >> 8) & 0x7ff)) % 60000 + 1000);
        if (v[i + 2] == v[i] || v[i + 2] == v[i + 1]) v[i + 2] += 300;
    }
    return v;
}

}  // namespace

TEST_F(ColourPoint, NegativeIsTheComplement) {
    const std::vector<u16> src = NoiseImage<u16>(9 * 7 * 3, 11);
    const std::vector<u16> out = RunDriver(MP_calcPixelNegative, 9, 7, src, ColourPointCombo(0));
    // Exact, with no tolerance: 1000 must give 64535. ASSERT stops at the first wrong sample
    // instead of printing one failure for each.
    for (size_t i = 0; i < src.size(); ++i) ASSERT_EQ(out[i], 65535 - src[i]) << i;
    EXPECT_EQ(RunDriver(MP_calcPixelNegative, 1, 1, {0, 0, 0}, ColourPointCombo(0)), (std::vector<u16>{65535, 65535, 65535}));
}

TEST_F(ColourPoint, NeutralSettingsReturnTheSource) {
    struct Case {
        const char* what;
        FilterDriver d;
        Params p;
        // Largest allowed difference in levels. A 0 asks for an exact match, but with the source
        // for some drivers and with its float round trip for others; the loop below decides which.
        int tolerance;
    };
    const Case cases[] = {
        {"channel gamma at 0.5", MP_calcPixelGammaColor, ThreeSliders(3, 0.5f, 0.5f, 0.5f), 0},
        {"colour balance at 0.5", MP_calcPixelColorBalance, ThreeSliders(3, 0.5f, 0.5f, 0.5f), 0},
        {"channel mixing at 0", MP_calcPixelColorExchange, ThreeSliders(3, 0.0f, 0.0f, 0.0f), 0},
        {"sepia with the curve at 0", MP_calcPixelSepia, SepiaParams(0.0f), 0},
        {"hue/saturation at 0.5", MP_calcPixelHSL, HslParams(), 2},
        {"hue correction at 0.5", MP_calcPixelAdjustHSL, AdjustHslParams(), 2},
        {"palette at 0.5", MP_calcPixelColorPalette, PaletteParams(), 2},
        {"colour spectrum at 0.5", MP_calcPixelColorSpectrum, PaletteParams(), 2},
        {"extended colour spectrum at 0.5", MP_calcPixelExtendedColorSpectrum, PaletteParams(), 2},
    };
    const std::vector<u16> src = ColourPointColoured(13, 11);
    for (const Case& c : cases) {
        const std::vector<u16> out = RunDriver(c.d, 13, 11, src, c.p);
        // Channel mixing and sepia must return the source bit for bit. The other exact cases are
        // compared with RoundTrip, because converting to float and back can itself lower a level
        // by one.
        if (c.d == MP_calcPixelColorExchange || c.d == MP_calcPixelSepia)
            EXPECT_EQ(out, src) << c.what;
        else if (c.tolerance == 0)
            EXPECT_EQ(out, RoundTrip(src)) << c.what;
        else
            EXPECT_LE(MaxDiff(out, src), c.tolerance) << c.what;
    }
}

TEST_F(ColourPoint, ColourBalanceAtTheCentreLowersExactly512Levels) {
    const std::vector<u16> src = ColourPointAllLevels();
    const std::vector<u16> out = RunDriver(MP_calcPixelColorBalance, 256, 256, src, ThreeSliders(3, 0.5f, 0.5f, 0.5f));
    int changed = 0;
    // Steps by whole pixels, so just the first channel is compared; all three hold the same ramp
    // and had equal sliders.
    for (size_t i = 0; i < src.size(); i += 3) {
        // The u16 operands are promoted to int, so a raised level shows up as a negative
        // difference and fails the second check. Together the two checks allow a drop of 0 or 1.
        ASSERT_LE(src[i] - out[i], 1) << i;
        ASSERT_GE(src[i] - out[i], 0) << i;
        changed += src[i] != out[i];
    }
    // Pins the rounding of the float conversion: 512 of 65536 levels is one in 128. A change of
    // the scale constant or of the rounding is likely to move this count even if the image looks
    // the same.
    EXPECT_EQ(changed, 512);
}

TEST_F(ColourPoint, ColourBalanceCorrectsTheOtherChannels) {
    // Cyan-red at 0: red gamma 1.995, green and blue 0.5025.
    const std::vector<u16> src = Uniform(3, 2, 30000, 30000, 30000);
    const std::vector<u16> out = RunDriver(MP_calcPixelColorBalance, 3, 2, src, ThreeSliders(3, 0.0f, 0.5f, 0.5f));
    // 30000 becomes about 0.4578, so red is expected near 13787 and green and blue near 44254.
    const float x = 30000 * MP_SAMPLE_SCALE;
    EXPECT_NEAR(out[0], powf(x, 1.995f) * 65535.0f, 1.0f);
    // Red's gamma lies 0.995 away from 1, and the other channels lose half of that distance: 1 -
    // 0.4975 = 0.5025. Red darkens while they brighten.
    const float gg = 1.0f - fabsf(1.0f - 1.995f) * 0.5f;
    EXPECT_NEAR(out[1], powf(x, gg) * 65535.0f, 1.0f);
    EXPECT_NEAR(out[2], powf(x, gg) * 65535.0f, 1.0f);
    // A corrected gamma below 0 is limited to 0: the channel becomes full scale, black included.
    const std::vector<u16> black = RunDriver(MP_calcPixelColorBalance, 1, 1, {0, 0, 0}, ThreeSliders(3, 1.0f, 1.0f, 1.0f));
    // A slider at 1 means gamma 0.005, and half of one neighbour's distance, 0.4975, already takes
    // that below 0. With the exponent limited to 0, pow(0, 0) is 1, so even black turns white.
    EXPECT_EQ(black[2], 65535);
}

TEST_F(ColourPoint, ChannelMixingTable) {
    struct Case {
        const char* what;
        float a, b, c;
        u16 er, eg, eb;
    };
    // The source 1000, 40000, 20000 has three distinct values, so a swap of the wrong pair cannot
    // pass. At 0.5 the pair meets in the middle: (1000 + 40000) / 2 = 20500.
    const Case cases[] = {
        {"a = 1 swaps red and green", 1, 0, 0, 40000, 1000, 20000},
        {"b = 1 swaps red and blue", 0, 1, 0, 20000, 40000, 1000},
        {"c = 1 swaps green and blue", 0, 0, 1, 1000, 20000, 40000},
        {"a = 0.5 gives the mean of red and green", 0.5f, 0, 0, 20500, 20500, 20000},
    };
    for (const Case& c : cases) {
        const std::vector<u16> out =
            RunDriver(MP_calcPixelColorExchange, 2, 2, Uniform(2, 2, 1000, 40000, 20000), ThreeSliders(3, c.a, c.b, c.c));
        EXPECT_EQ(out[0], c.er) << c.what;
        EXPECT_EQ(out[1], c.eg) << c.what;
        EXPECT_EQ(out[2], c.eb) << c.what;
    }
}

TEST_F(ColourPoint, SepiaTonesTheLuminance) {
    const Params p = SepiaParams(1.0f);
    const std::vector<u16> out = RunDriver(MP_calcPixelSepia, 2, 2, Uniform(2, 2, 30000, 30000, 30000), p);
    // Tint factors 1.1333, 1.0333, 0.8333 around the grey luminance.
    EXPECT_NEAR(out[0], 30000 * 1.13333f, 8.0f);
    // Each factor is 1 plus the tint component minus the tint mean, here 1 + 0.8 - 0.76667, so
    // 30000 becomes 31000. Red gives 34000 and blue 25000. The 8 levels of tolerance leave room
    // for fixed-point rounding.
    EXPECT_NEAR(out[1], 30000 * 1.03333f, 8.0f);
    EXPECT_NEAR(out[2], 30000 * 0.83333f, 8.0f);
    // Factors above 1 saturate at full scale.
    const std::vector<u16> white = RunDriver(MP_calcPixelSepia, 1, 1, {65535, 65535, 65535}, p);
    // Unlimited, red would reach about 74273 and wrap to a dark value near 8700 in 16 bits.
    EXPECT_EQ(white[0], 65535);
    // A grey tint gives the plain luminance.
    Params grey = SepiaParams(1.0f);
    // Equal components have no distance from their mean, so all factors are 1 and only the
    // luminance is left.
    grey.p[1][2] = grey.p[1][3] = grey.p[1][4] = 0.5f;
    const std::vector<u16> g = RunDriver(MP_calcPixelSepia, 1, 1, {10000, 40000, 60000}, grey);
    // 2125 + 28616 + 4326 = 35067. Very different channels make a wrong weight show up clearly.
    const float L = 0.2125f * 10000 + 0.7154f * 40000 + 0.0721f * 60000;
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(g[k], L, 8.0f);
}

TEST_F(ColourPoint, GammaAndSigmoidTable) {
    struct Case {
        const char* what;
        FilterDriver d;
        Params p;
        u16 in;
        float expected;
        float tolerance;
    };
    // The gamma slider runs backwards: 1 gives 0.005 and brightens, 0 gives 1.995 and darkens.
    // Black must stay exactly 0 because 0 to any positive power is 0. The last sigmoid row checks
    // the direction more than the value: 20000 has to fall to between 6000 and 12000.
    const Case cases[] = {
        {"red gamma 0.005 lifts red", MP_calcPixelGammaColor, ThreeSliders(3, 1.0f, 0.5f, 0.5f), 1000,
         powf(1000 * MP_SAMPLE_SCALE, 0.005f) * 65535.0f, 1.0f},
        {"red gamma 0.005 keeps black", MP_calcPixelGammaColor, ThreeSliders(3, 1.0f, 0.5f, 0.5f), 0, 0.0f, 0.0f},
        {"red gamma 1.995 darkens", MP_calcPixelGammaColor, ThreeSliders(3, 0.0f, 0.5f, 0.5f), 30000,
         powf(30000 * MP_SAMPLE_SCALE, 1.995f) * 65535.0f, 1.0f},
        {"sigmoid keeps the middle", MP_calcPixelSigmoidColor, SigmoidParams(0.5f, 0.0f), 32768, 32768.0f, 3.0f},
        {"sigmoid keeps black", MP_calcPixelSigmoidColor, SigmoidParams(0.5f, 0.3f), 0, 0.0f, 1.0f},
        {"sigmoid keeps white", MP_calcPixelSigmoidColor, SigmoidParams(0.5f, 1.0f), 65535, 65535.0f, 2.0f},
        {"sigmoid steepens below the middle", MP_calcPixelSigmoidColor, SigmoidParams(0.5f, 1.0f), 20000, 9000.0f,
         3000.0f},
    };
    for (const Case& c : cases) {
        // A single grey pixel is enough, but only red is read back, so the green and blue sliders
        // in the table have no influence on the outcome.
        const std::vector<u16> out = RunDriver(c.d, 1, 1, {c.in, c.in, c.in}, c.p);
        EXPECT_NEAR(out[0], c.expected, c.tolerance) << c.what;
    }
}

TEST_F(ColourPoint, HueSaturationTable) {
    const std::vector<u16> src = ColourPointColoured(5, 4);
    Params plus = HslParams(), minus = HslParams();
    // The hue slider spans a full circle around 0.5, so its two ends lie 360 degrees apart and
    // must agree, apart from one level of rounding.
    plus.p[0][0] = 1.0f;
    minus.p[0][0] = 0.0f;
    EXPECT_LE(MaxDiff(RunDriver(MP_calcPixelHSL, 5, 4, src, plus), RunDriver(MP_calcPixelHSL, 5, 4, src, minus)), 1)
        << "+180 and -180 degrees give the same hue";
    Params desat = HslParams();
    desat.p[1][0] = 0.0f;
    const std::vector<u16> grey = RunDriver(MP_calcPixelHSL, 5, 4, src, desat);
    for (size_t i = 0; i < grey.size(); i += 3) {
        EXPECT_LE(abs(grey[i] - grey[i + 1]), 70) << "near grey";
        EXPECT_LE(abs(grey[i] - grey[i + 2]), 70) << "near grey";
    }
    Params bright = HslParams();
    // V in HSV is the largest of the three channels, so V = 1 means that one channel of each pixel
    // is at full scale, whichever it is.
    bright.p[2][0] = 1.0f;
    const std::vector<u16> lit = RunDriver(MP_calcPixelHSL, 5, 4, src, bright);
    for (size_t i = 0; i < lit.size(); i += 3)
        EXPECT_EQ(std::max({lit[i], lit[i + 1], lit[i + 2]}), 65535) << "value +100 % gives V = 1";
    // A flat curve at 0 leaves the source through the float round trip.
    Params masked = HslParams();
    // The hue has to be moved here: with neutral sliders the image would stay nearly the same even
    // if the curve were ignored.
    masked.p[0][0] = 0.8f;
    FlatCurve(&masked, 3, 0.0f);
    EXPECT_EQ(RunDriver(MP_calcPixelHSL, 5, 4, src, masked), RoundTrip(src));
}

TEST_F(ColourPoint, HueCorrectionActsNearTheChosenColour) {
    Params p = AdjustHslParams();
    // Distance from the centre times the full circle: (0.75 - 0.5) x 360 = 90.
    p.p[0][0] = 0.75f;  // +90 degrees
    p.p[3][0] = 1.0f;   // tolerance 0.95: 18 degrees wide
    const std::vector<u16> out = RunDriver(MP_calcPixelAdjustHSL, 2, 1, {65535, 0, 0, 0, 0, 65535}, p);
    // Pure red is the chosen colour (w = 1): it turns to a green of hue 90.
    EXPECT_NEAR(out[0], 32767, 2);
    // Hue 90 lies halfway between yellow at 60 and green at 120, so green is full, red is half and
    // blue is 0.
    EXPECT_EQ(out[1], 65535);
    EXPECT_NEAR(out[2], 0, 70);
    // Pure blue lies 120 degrees away: only the HSV round trip.
    EXPECT_NEAR(out[3], 0, 70);
    EXPECT_NEAR(out[5], 65535, 1);
}

TEST_F(ColourPoint, WhiteBalanceGains) {
    Params p = ColourPointCombo(1);
    // The reference colour sits in columns 2 to 4, beside the opacity in column 1 of the next row.
    // The expected gains match the square of 1 plus the mean minus the component: 0.9 x 0.9 = 0.81
    // for red and 1.1 x 1.1 = 1.21 for blue, while green equals the mean 0.5 and keeps 1.
    p.p[0][2] = 0.6f;
    p.p[0][3] = 0.5f;
    p.p[0][4] = 0.4f;
    const std::vector<u16> src = Uniform(21, 21, 40000, 40000, 40000);
    const std::vector<u16> out = RunDriver(MP_calcPixelWhitebalance, 21, 21, src, p);
    EXPECT_NEAR(out[0], 40000 * 0.81f, 3.0f);
    EXPECT_NEAR(out[1], 40000.0f, 3.0f);
    EXPECT_NEAR(out[2], 40000 * 1.21f, 3.0f);
    // The mixing path (opacity 99.999 %) divides by 3: the exact gains.
    Params q = p;
    q.p[1][1] = 99.999f;
    const std::vector<u16> mixed = RunDriver(MP_calcPixelWhitebalance, 21, 21, src, q);
    // Row 10, column 10 of the 21 x 21 image, three samples per pixel: index 660.
    const size_t centre = (10 * 21 + 10) * 3;
    EXPECT_NEAR(mixed[centre + 1], 40000, 1);
    EXPECT_NEAR(mixed[centre + 0], 40000 * 0.81f, 1.0f);
    EXPECT_NEAR(mixed[centre + 2], 40000 * 1.21f, 1.0f);
    EXPECT_NEAR(mixed[centre + 0], out[0], 6) << "the two paths differ by a few levels";
    // The default white keeps the image on the mixing path; the fast path's 0.33333 lowers
    // full scale by a few levels at most.
    Params white = ColourPointCombo(1);
    white.p[0][2] = white.p[0][3] = white.p[0][4] = 1.0f;
    const std::vector<u16> full = RunDriver(MP_calcPixelWhitebalance, 1, 1, {65535, 65535, 65535}, white);
    // Only a lower bound is needed, since a u16 cannot exceed full scale.
    EXPECT_GE(full[0], 65530);
}

TEST_F(ColourPoint, BleachBypassTable) {
    // A flat mask gives every tone the same weight, so each check isolates the strength or the
    // desaturation.
    auto params = [](float strength, float desat, float mask) {
        Params p = ColourPointCombo(3);
        p.p[0][0] = strength;
        p.p[1][0] = desat;
        FlatCurve(&p, 2, mask);
        return p;
    };
    const std::vector<u16> src = ColourPointColoured(7, 5);
    EXPECT_EQ(RunDriver(MP_calcPixelBleachBypass, 7, 5, src, params(0.25f, 0.5f, 0.0f)), RoundTrip(src))
        << "a mask at 0 leaves the image";
    EXPECT_EQ(RunDriver(MP_calcPixelBleachBypass, 1, 1, {0, 0, 0}, params(0.5f, 0.5f, 1.0f)),
              (std::vector<u16>{0, 0, 0}))
        << "black stays black";
    const std::vector<u16> grey = RunDriver(MP_calcPixelBleachBypass, 7, 5, src, params(0.25f, 1.0f, 1.0f));
    for (size_t i = 0; i < grey.size(); i += 3) {
        EXPECT_NEAR(grey[i], grey[i + 1], 2) << "full desaturation gives grey";
        EXPECT_NEAR(grey[i], grey[i + 2], 2) << "full desaturation gives grey";
    }
    const std::vector<u16> plain = RunDriver(MP_calcPixelBleachBypass, 7, 5, src, params(0.0f, 0.0f, 1.0f));
    // The mask is at 1, so the filter still runs and is not an identity; 1200 levels is about 1.8
    // % of full scale.
    EXPECT_LE(MaxDiff(plain, src), 1200) << "strength 0 and colour kept: nearly the source";
}


TEST_F(ColourPoint, HighlightProtect) {
    auto params = [](float iterations, float strength, float shape) {
        Params p = ColourPointCombo(3);
        p.p[0][0] = iterations;
        p.p[1][0] = strength;
        p.p[2][0] = shape;
        return p;
    };
    // An iteration slider of 0 still means one pass: trunc(0 x 9 + 1) = 1.
    const Params one = params(0.0f, 0.8f, 0.5f);
    EXPECT_EQ(RunDriver(MP_calcPixelHighlightProtect, 2, 1, {0, 0, 0, 65535, 65535, 65535}, one),
              (std::vector<u16>{0, 0, 0, 65535, 65535, 65535}))
        << "black and white stay";
    const std::vector<u16> grey = RunDriver(MP_calcPixelHighlightProtect, 1, 1, {50000, 50000, 50000}, one);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(grey[k], 50000, 2) << "grey keeps its balance";
    const std::vector<u16> src = ColourPointColoured(9, 8);
    const std::vector<u16> out = RunDriver(MP_calcPixelHighlightProtect, 9, 8, src, one);
    // Makes sure the filter does something; the black, white and grey checks above would also pass
    // for a plain copy.
    EXPECT_GT(MaxDiff(out, src), 100) << "coloured highlights move";
    // With two buffers every iteration computes the same image; in place they build on each other.
    const Params three = params(0.25f, 0.8f, 0.5f);  // trunc(0.25 x 9 + 1) = 3 iterations
    std::vector<u16> steps = src;
    // Each call writes to a separate buffer, so its three iterations all read the same source and
    // count as one. Feeding the result back three times therefore builds what a single in-place
    // call must produce.
    for (int i = 0; i < 3; ++i) steps = RunDriver(MP_calcPixelHighlightProtect, 9, 8, steps, three);
    EXPECT_EQ(RunDriverInPlace(MP_calcPixelHighlightProtect, 9, 8, src, three), steps);
    // Shows that the chain really differs from one call with two buffers; otherwise the in-place
    // comparison would prove nothing.
    EXPECT_NE(steps, RunDriver(MP_calcPixelHighlightProtect, 9, 8, src, three));
    ExpectDriverContract(MP_calcPixelHighlightProtect, one);
    ExpectRunsByName("MP_calcPixelHighlightProtect", MP_calcPixelHighlightProtect, one);
}


TEST_F(ColourPoint, PaletteAndSpectra) {
    const std::vector<u16> orange = {50000, 30000, 20000};
    Params more = PaletteParams();
    more.p[1][0] = 1.0f;  // "Orange" +100 %
    const std::vector<u16> strong = RunDriver(MP_calcPixelColorPalette, 1, 1, orange, more);
    // At a fixed value, more saturation means a lower smallest channel. Blue starts at 20000 of
    // 50000, a saturation of 0.6, and falling below 18000 means more than 0.64.
    EXPECT_LT(strong[2], 20000 - 2000) << "orange gains saturation";
    EXPECT_NEAR(strong[0], 50000, 1) << "the value stays";
    Params cyan = PaletteParams();
    cyan.p[4][0] = 1.0f;
    const std::vector<u16> weak = RunDriver(MP_calcPixelColorPalette, 1, 1, orange, cyan);
    // Compares how far blue falls: the distant slider may reach less than a fifth of what the
    // orange slider does.
    EXPECT_LT(20000 - weak[2], (20000 - strong[2]) / 5) << "sky blue hardly acts on orange";
    // All sliders at -100 %: towards grey; black stays black whatever the sliders.
    const std::vector<u16> grey = RunDriver(MP_calcPixelColorPalette, 1, 1, orange, PaletteParams(0.0f));
    // The spread between red and blue was 30000 before, so most of the colour has to be gone,
    // though not all of it.
    EXPECT_LT(grey[0] - grey[2], 5000);
    EXPECT_EQ(RunDriver(MP_calcPixelColorPalette, 1, 1, {0, 0, 0}, PaletteParams(1.0f)), (std::vector<u16>{0, 0, 0}));
    // The spectra raise saturation and darken the mid-tones against it.
    const std::vector<u16> spectrum = RunDriver(MP_calcPixelColorSpectrum, 1, 1, orange, more);
    EXPECT_LT(spectrum[2], 20000);
    // Red and blue are the largest and smallest channels here, and their sum is twice the HSL
    // lightness. The sum 70000 does not fit in 16 bits, so it is compared as int.
    EXPECT_LT((int)spectrum[0] + spectrum[2], 50000 + 20000) << "lightness lowered";
    Params between = PaletteParams();
    between.p[0][0] = 1.0f;  // (1, 0.25, 0.01): closer to this orange than the palette's red
    // The same row and setting go to both filters, so a lower blue in the extended one shows that
    // its colour for this row acts more strongly on the sample.
    EXPECT_LT(RunDriver(MP_calcPixelExtendedColorSpectrum, 1, 1, orange, between)[2],
              RunDriver(MP_calcPixelColorSpectrum, 1, 1, orange, between)[2]);
    ExpectDriverContract(MP_calcPixelColorPalette, more);
    ExpectRunsByName("MP_calcPixelColorPalette", MP_calcPixelColorPalette, more);
    ExpectRunsByName("MP_calcPixelColorSpectrum", MP_calcPixelColorSpectrum, more);
    ExpectRunsByName("MP_calcPixelExtendedColorSpectrum", MP_calcPixelExtendedColorSpectrum, more);
}


TEST_F(ColourPoint, ChromaticCorrection) {
    // The arguments follow the row order green, blue, red, not RGB. Row 4 holds the centre as
    // fractions of the image, 0.5 and 0.5 being the middle.
    auto params = [](float green, float blue, float red) {
        Params p = ColourPointCombo(5);
        p.p[0][0] = green;
        p.p[1][0] = blue;
        p.p[2][0] = red;
        p.p[4][0] = p.p[4][1] = 0.5f;
        return p;
    };
    const int w = 24, h = 17;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 31);
    EXPECT_EQ(RunDriver(MP_calcPixelChromaticZoom, w, h, src, params(0.5f, 0.5f, 0.5f)), RoundTrip(src))
        << "neutral sliders return the source";
    Params hidden = params(0.5f, 0.5f, 0.5f);
    hidden.p[3][0] = 0.7f;
    EXPECT_EQ(RunDriver(MP_calcPixelChromaticZoom, w, h, src, hidden), RoundTrip(src)) << "the zoom slider is not read";
    // Red at 0 (k_r < 0) raises no zoom: green and blue stay where they are.
    const std::vector<u16> shrink = RunDriver(MP_calcPixelChromaticZoom, w, h, src, params(0.5f, 0.5f, 0.0f));
    const std::vector<u16> same = RoundTrip(src);
    // Only green is compared, exactly and against the round trip; red is free to move.
    for (size_t i = 0; i < src.size(); i += 3) ASSERT_EQ(shrink[i + 1], same[i + 1]) << i;
    // Centre in a corner: red with k_r > 0 samples outside the image at the opposite corner.
    Params corner = params(0.5f, 0.5f, 1.0f);
    // Puts the centre at the top left, which makes the distance to the last pixel as large as the
    // image allows.
    corner.p[4][0] = corner.p[4][1] = 0.0f;
    const int bw = 240, bh = 170;  // large enough for r to come near 1 at the far corner
    const std::vector<u16> white = Uniform(bw, bh, 65535, 65535, 65535);
    const std::vector<u16> out = RunDriver(MP_calcPixelChromaticZoom, bw, bh, white, corner);
    const size_t last = ((size_t)(bh - 1) * bw + (bw - 1)) * 3;
    // White everywhere in the source means that a 0 can only come from sampling outside the image.
    // Green is neutral and stays bright, and the first pixel lies at the centre, where nothing is
    // displaced.
    EXPECT_EQ(out[last], 0);
    EXPECT_GT(out[last + 1], 60000);
    EXPECT_GT(out[0], 60000);
    ExpectDriverContract(MP_calcPixelChromaticZoom, params(0.3f, 0.6f, 0.9f));
    ExpectRunsByName("MP_calcPixelChromaticZoom", MP_calcPixelChromaticZoom, params(0.3f, 0.6f, 0.9f));
}

TEST_F(ColourPoint, FastPathEqualsTheMixingPath) {
    // The pixel at the centre of a hard region of strength 1 takes the mixing path with weight 1.
    struct Case {
        const char* what;
        FilterDriver d;
        Params p;
        // Number of the combo counted from 1, so its row is geometry - 1: sepia has 3 and its
        // combo in row 2. A wrong number would set the opacity in another row, and the fast path
        // would be compared with itself.
        int geometry;
        int tolerance;
    };
    Params hueShift = HslParams();
    // HslParams is neutral, and two paths that both leave the image alone would agree without
    // testing the hue shift.
    hueShift.p[0][0] = 0.6f;
    const Case cases[] = {
        {"negative", MP_calcPixelNegative, ColourPointCombo(0), 1, 2},
        {"sepia (14-bit fixed point)", MP_calcPixelSepia, SepiaParams(0.7f), 3, 8},
        {"channel gamma", MP_calcPixelGammaColor, ThreeSliders(3, 0.2f, 0.6f, 0.9f), 4, 2},
        {"colour balance", MP_calcPixelColorBalance, ThreeSliders(3, 0.2f, 0.6f, 0.5f), 4, 2},
        {"channel mixing", MP_calcPixelColorExchange, ThreeSliders(3, 0.3f, 0.6f, 0.2f), 4, 2},
        {"sigmoid", MP_calcPixelSigmoidColor, SigmoidParams(0.3f, 0.6f), 7, 2},
        {"hue/saturation", MP_calcPixelHSL, hueShift, 5, 2},
        {"bleach bypass", MP_calcPixelBleachBypass, BleachParams(), 4, 2},
    };
    const int w = 21, h = 21;
    const std::vector<u16> src = Uniform(w, h, 12000, 41000, 27000);
    const size_t centre = ((size_t)(h / 2) * w + w / 2) * 3;
    for (const Case& c : cases) {
        const std::vector<u16> fast = RunDriver(c.d, w, h, src, c.p);
        // Opacity 99.999 % takes the mixing path and moves the result by less than one level.
        Params q = c.p;
        // 0.001 % of full scale is about 0.66 of a level, so the tolerances only have to cover the
        // rounding of the two paths.
        q.p[c.geometry - 1][1] = 99.999f;
        const std::vector<u16> mixed = RunDriver(c.d, w, h, src, q);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(mixed[centre + k], fast[centre + k], c.tolerance) << c.what << k;
        // Outside a region the source stays.
        q = c.p;
        CentreRegion(&q, c.geometry);
        // q was copied again from the case, so the opacity is back at its full value and only the
        // region differs. Pixel 0 is the corner, outside the centre region, and has to match the
        // float round trip.
        EXPECT_EQ(RunDriver(c.d, w, h, src, q)[0], RoundTrip(src)[0]) << c.what;
    }
}

TEST_F(ColourPoint, RunByName) {
    // The name is a plain string, so the compiler cannot notice when it and the function beside it
    // drift apart; change both together when a driver is renamed.
    Params hsl = HslParams();
    hsl.p[0][0] = 0.6f;
    ExpectRunsByName("MP_calcPixelHSL", MP_calcPixelHSL, hsl);
    ExpectRunsByName("MP_calcPixelAdjustHSL", MP_calcPixelAdjustHSL, AdjustHslParams());
    ExpectRunsByName("MP_calcPixelNegative", MP_calcPixelNegative, ColourPointCombo(0));
    ExpectRunsByName("MP_calcPixelSepia", MP_calcPixelSepia, SepiaParams(0.8f));
    ExpectRunsByName("MP_calcPixelGammaColor", MP_calcPixelGammaColor, ThreeSliders(3, 0.3f, 0.5f, 0.7f));
    ExpectRunsByName("MP_calcPixelSigmoidColor", MP_calcPixelSigmoidColor, SigmoidParams(0.4f, 0.5f));
    ExpectRunsByName("MP_calcPixelColorBalance", MP_calcPixelColorBalance, ThreeSliders(3, 0.3f, 0.5f, 0.7f));
    ExpectRunsByName("MP_calcPixelWhitebalance", MP_calcPixelWhitebalance, ColourPointCombo(1));
    ExpectRunsByName("MP_calcPixelBleachBypass", MP_calcPixelBleachBypass, BleachParams());
    ExpectRunsByName("MP_calcPixelColorExchange", MP_calcPixelColorExchange, ThreeSliders(3, 0.3f, 0.5f, 0.7f));
}

TEST_F(ColourPoint, DriverContract) {
    Params hsl = HslParams();
    hsl.p[0][0] = 0.7f;
    ExpectDriverContract(MP_calcPixelHSL, hsl);
    ExpectDriverContract(MP_calcPixelNegative, ColourPointCombo(0));
    ExpectDriverContract(MP_calcPixelSepia, SepiaParams(0.6f));
    ExpectDriverContract(MP_calcPixelBleachBypass, BleachParams());
    Params bal = ThreeSliders(3, 0.2f, 0.5f, 0.8f);
    ExpectDriverContract(MP_calcPixelColorBalance, bal);
    // Row 3 is the combo row given to ThreeSliders, so this lowers the opacity to 60 % and runs
    // the contract again with partial blending.
    bal.p[3][1] = 60.0f;
    ExpectDriverContract(MP_calcPixelColorBalance, bal);
}
