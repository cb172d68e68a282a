// Exposure kernels and the colour and tone point filters: values of the filters' definitions,
// the fast and the mixing paths, and the driver contract for a representative few.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "../filter_test_util.h"
#include "filters/colour/mp_colour.h"
#include "filters/enhance/mp_enhance.h"
#include "filters/enhance/mp_grey_weight.h"

namespace {

// Shared set-up for the point filter tests. There is no TearDown, so global state that a test
// changes, such as the abort flag, the SIMD limit or the job context, stays changed until some
// code sets it again. A test that switches such a setting has to put it back itself.
class PointColour : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
};

// Expected value of a sample that a filter leaves alone: scaled to 0..1 in float, scaled back and
// truncated. Truncation can cost one code, so tests that demand equality compare with this value
// and not with the source. The multiplications must stay in this order to round the same way.
u16 PointRoundTrip(u16 v) { return (u16)(v * 1.5259022e-5f * 65535.0f); }

// Parameters for a filter whose opacity sits in column 1 of row `slot`, the row after its sliders
// in these tests: Combo(2) leaves rows 0 and 1 to the caller. Opacity 100 selects the fast path,
// and 99.999 forces the mixing path with nearly the same result.
Params Combo(int slot, float opacity = 100.0f) {
    Params p = FilterParams();
    p.p[slot][0] = 0.0f;
    p.p[slot][1] = opacity;
    return p;
}

// Six hue weights in rows 0 to 5 and the opacity in row 6. A slider of 0.5 stands for weight 1, so
// 1.0 doubles a hue's share and 0 removes it. Row 0 is written after the loop, which would
// otherwise overwrite the red weight.
Params GreyscaleParams(float red = 0.5f) {
    Params p = Combo(6);
    for (int k = 0; k < 6; ++k) p.p[k][0] = 0.5f;
    p.p[0][0] = red;
    return p;
}

}  // namespace

// Runs uniform images, so the first pixel stands for the whole result.
TEST_F(PointColour, SyntheticExposureTable) {
    struct Case {
        const char* what;
        float v;
        u16 r, g, b;
        int er, eg, eb;
    };
    // Expected values are scaled from 0..1 and truncated: 0.875 x 65535 gives 57343 and 0.5 x
    // 65535 gives 32767. The last row shows that lifting by 0.5 saturates at 65535 and does not
    // wrap.
    const Case cases[] = {
        {"0.5 passes the image through", 0.5f, 1000, 30000, 60000, PointRoundTrip(1000), PointRoundTrip(30000), PointRoundTrip(60000)},
        {"0 turns white into 0.875", 0.0f, 65535, 65535, 65535, (int)(0.875f * 65535.0f), (int)(0.875f * 65535.0f),
         (int)(0.875f * 65535.0f)},
        {"1 lifts black by 0.5", 1.0f, 0, 0, 0, (int)(0.5f * 65535.0f), (int)(0.5f * 65535.0f), (int)(0.5f * 65535.0f)},
        {"1 clips white", 1.0f, 65535, 65535, 65535, 65535, 65535, 65535},
    };
    for (const Case& c : cases) {
        Params p = FilterParams();
        p.p[0][0] = c.v;
        const std::vector<u16> out = RunDriver(MP_calcPixelSyntheticExposePicture, 5, 4, Uniform(5, 4, c.r, c.g, c.b), p);
        EXPECT_NEAR(out[0], c.er, 1) << c.what;
        EXPECT_NEAR(out[1], c.eg, 1) << c.what;
        EXPECT_NEAR(out[2], c.eb, 1) << c.what;
    }
}

TEST_F(PointColour, ReExposureUsesTheRatioOfTheExposureValues) {
    Params p = FilterParams();
    p.p[0][0] = 0.5f;  // old: base 1.0
    p.p[1][0] = 1.0f;  // new: base 0.5
    const std::vector<u16> src = NoiseImage<u16>(6 * 5 * 3, 3);
    const std::vector<u16> out = RunDriver(MP_calcPixelReExposePicture, 6, 5, src, p);
    // The exponent is the new base to the power 1.3 over the old one: 0.5^1.3 / 1 is about 0.406.
    // Being below 1, it raises every sample between black and white, for example 0.25 to about
    // 0.57. The comparison below is exact, so this expression must keep its float order of
    // operations.
    const float e = powf(0.5f, 1.3f) * (1.0f / powf(1.0f, 1.3f));
    for (size_t i = 0; i < src.size(); ++i) {
        ASSERT_EQ(out[i], (u16)(powf(src[i] * 1.5259022e-5f, e) * 65535.0f)) << i;
        EXPECT_GE(out[i], src[i]) << "the picture brightens";
    }
    // With equal bases the exponent is 1 and what remains is the conversion to float and back,
    // hence the tolerance of one code.
    p.p[1][0] = 0.5f;  // equal values: nearly the identity
    const std::vector<u16> same = RunDriver(MP_calcPixelReExposePicture, 6, 5, src, p);
    EXPECT_LE(MaxDiff(same, src), 1);
}

TEST_F(PointColour, GreyscaleTable) {
    struct Case {
        const char* what;
        float red;
        u16 r, g, b;
        int grey;
    };
    // The grey value is the channel sum x 0.3333 x the hue weight. White gives 196605 x 0.3333 =
    // 65528, not 65535, and pure red gives 21842 at weight 1 and 43685 at weight 2. The second row
    // raises the red weight on a grey pixel and still expects the plain mean, because a pixel
    // without colour must not react to a hue weight.
    const Case cases[] = {
        {"white at the defaults", 0.5f, 65535, 65535, 65535, 65528},
        {"grey keeps its mean", 1.0f, 20000, 20000, 20000, (int)(60000.0f * 0.3333f)},
        {"pure red at the default", 0.5f, 65535, 0, 0, 21842},
        {"pure red at 200 %", 1.0f, 65535, 0, 0, 43685},
        {"pure red at 0", 0.0f, 65535, 0, 0, 0},
        {"black stays black", 1.0f, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const std::vector<u16> src = Uniform(4, 3, c.r, c.g, c.b);
        const std::vector<u16> fast = RunDriver(MP_calcPixelGreyscale, 4, 3, src, GreyscaleParams(c.red));
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(fast[k], c.grey, 1) << c.what;
        // The mixing path (opacity 99.99 %) agrees within the float round trip.
        Params p = GreyscaleParams(c.red);
        // Leaves 0.001 % of the source in the mix, which is less than one code even for a sample
        // of 65535, so the expected grey of the fast path still holds.
        p.p[6][1] = 99.999f;
        const std::vector<u16> full = RunDriver(MP_calcPixelGreyscale, 4, 3, src, p);
        EXPECT_NEAR(full[0], c.grey, 3) << c.what << " (mixing path)";
    }
}

// Checks the exponents first and the filter built on them second. Samples are in 0..1, so an
// exponent below 1 brightens a channel and one above 1 darkens it.
TEST_F(PointColour, ColourTemperature) {
    float r, g, b;
    MP_ColorTemperatureExponents(0.35385185f, &r, &g, &b);
    // Exact equality is intended at the neutral slider position: powf with an exponent of exactly
    // 1 returns its input, so the default setting cannot drift.
    EXPECT_EQ(r, 1.0f);
    EXPECT_EQ(g, 1.0f);
    EXPECT_EQ(b, 1.0f);
    // The cold end of the slider: blue gets 0.525 and brightens, red gets 1.525 and darkens, and
    // green stays at 1.
    MP_ColorTemperatureExponents(0.0f, &r, &g, &b);
    EXPECT_NEAR(r, 1.525f, 1e-5);
    EXPECT_NEAR(g, 1.0f, 1e-5);
    EXPECT_NEAR(b, 0.525f, 1e-5);
    MP_ColorTemperatureExponents(1.0f, &r, &g, &b);
    EXPECT_NEAR(r, 0.54f, 1e-5);
    EXPECT_NEAR(g, 0.83f, 1e-5);
    EXPECT_NEAR(b, 1.31f, 1e-5);
    MP_ColorTemperatureExponents(0.3538518f, &r, &g, &b);  // just below: the cold rule, continuous
    EXPECT_NEAR(r, 1.0f, 1e-5);

    const std::vector<u16> src = NoiseImage<u16>(7 * 6 * 3, 9);
    Params p = Combo(2);
    p.p[0][0] = 0.35385185f;
    // The curve scales the effect: flat at 1 it applies in full, flat at 0 further down it is
    // switched off.
    FlatCurve(&p, 1, 1.0f);
    std::vector<u16> expect(src.size());
    for (size_t i = 0; i < src.size(); ++i) expect[i] = PointRoundTrip(src[i]);
    EXPECT_LE(MaxDiff(RunDriver(MP_calcPixelColorTemperature, 7, 6, src, p), expect), 1) << "default passes through";
    p.p[0][0] = 1.0f;  // warm: red brightens (exponent 0.54), blue darkens (1.31) on a grey pixel
    const std::vector<u16> warm = RunDriver(MP_calcPixelColorTemperature, 4, 3, Uniform(4, 3, 30000, 30000, 30000), p);
    // 30000 is about 0.458 of full scale. The exponents 0.54, 0.83 and 1.31 turn it into roughly
    // 43000, 34300 and 23500, which gives the order red, green, blue checked next.
    EXPECT_EQ(warm[0], (u16)(powf(30000 * 1.5259022e-5f, 0.54f) * 65535.0f));
    EXPECT_GT(warm[0], warm[1]);
    EXPECT_GT(warm[1], warm[2]);
    // The slider is still at 1, so it is the zero curve alone that must bring the image back to
    // the plain round trip.
    FlatCurve(&p, 1, 0.0f);
    EXPECT_LE(MaxDiff(RunDriver(MP_calcPixelColorTemperature, 7, 6, src, p), expect), 1) << "a zero curve passes";
}

TEST_F(PointColour, ColourMixAndColourFilter) {
    // Colour mix: a = 0 passes, a = 1 with black (replaced by the neutral colour) gives grey.
    Params mix = Combo(2);
    // The mix colour goes into columns 2 to 4 of row 1. The amount in row 0 is left as
    // FilterParams set it, and this first run relies on it being 0.
    mix.p[1][2] = 0.9f, mix.p[1][3] = 0.7f, mix.p[1][4] = 0.3f;
    const std::vector<u16> src = Uniform(4, 3, 10000, 30000, 50000);
    EXPECT_EQ(RunDriver(MP_calcPixelColorMix, 4, 3, src, mix)[0], PointRoundTrip(10000));
    mix.p[0][0] = 1.0f;
    mix.p[1][2] = mix.p[1][3] = mix.p[1][4] = 0.0f;
    const std::vector<u16> grey = RunDriver(MP_calcPixelColorMix, 4, 3, src, mix);
    EXPECT_EQ(grey[0], grey[1]);
    EXPECT_EQ(grey[1], grey[2]);
    // Luminance of the source pixel: 2125 + 21462 + 3605 = 27192. The tolerance of 0.2 % is about
    // 54 codes.
    const float L = 0.2125f * 10000 + 0.7154f * 30000 + 0.0721f * 50000;
    EXPECT_NEAR(grey[0], L, L * 0.002f) << "keeps the luminance";

    // Colour filter: intensity 0 keeps the colours, "Entfärbung" 100 % gives grey.
    Params cf = Combo(3);
    cf.p[0][0] = 0.0f, cf.p[1][0] = 0.0f, cf.p[2][0] = 0.0f;
    const std::vector<u16> keep = RunDriver(MP_calcPixelColorFilter, 4, 3, src, cf);
    EXPECT_NEAR(keep[0], 10000, 1);
    EXPECT_NEAR(keep[2], 50000, 2);
    // Row 1 is the intensity of the filter and row 2 the removal of colour. Row 0 remains 0, which
    // selects red.
    cf.p[1][0] = 0.3f, cf.p[2][0] = 1.0f;  // red filter, no colour
    const std::vector<u16> bw = RunDriver(MP_calcPixelColorFilter, 4, 3, Uniform(4, 3, 60000, 10000, 10000), cf);
    EXPECT_EQ(bw[0], bw[1]);
    // 26666 is the plain mean of 60000, 10000 and 10000. A result above it shows that the filter
    // weighted the red channel more than the other two before the colour was removed.
    EXPECT_GT(bw[0], 26666) << "a red filter brightens red";
    cf.p[3][1] = 99.999f;  // the mixing path agrees
    EXPECT_NEAR(RunDriver(MP_calcPixelColorFilter, 4, 3, Uniform(4, 3, 60000, 10000, 10000), cf)[0], bw[0], 3);
    EXPECT_EQ(RunDriver(MP_calcPixelColorFilter, 4, 3, Uniform(4, 3, 0, 0, 0), cf)[0], 0);
}

// The source holds the unprocessed image, and the destination is both input and output: it holds
// the current image on entry. The driver is therefore called directly with a filled destination.
TEST_F(PointColour, OriginalBlendRoles) {
    const int w = 6, h = 5;
    const std::vector<u16> original = NoiseImage<u16>(w * h * 3, 11);
    const std::vector<u16> current = NoiseImage<u16>(w * h * 3, 12);
    // Every call works on fresh copies, because the driver overwrites the destination. It also
    // checks that the source buffer comes back unchanged.
    auto run = [&](float slider, float curve, float opacity) {
        Params p = Combo(2, opacity);
        p.p[0][0] = slider;
        FlatCurve(&p, 1, curve);
        std::vector<u16> o = original, d = current;
        EXPECT_EQ(MP_calcPixelOriginalBlend(w, h, o.data(), d.data(), 6, 6, &p), MP_SUCCESS);
        EXPECT_EQ(o, original);
        return d;
    };
    EXPECT_EQ(run(0.5f, 1.0f, 100.0f), current) << "0 % keeps the current image";
    EXPECT_LE(MaxDiff(run(0.5f, 1.0f, 99.999f), current), 1) << "mixing path: the float round trip only";
    EXPECT_EQ(run(1.0f, 1.0f, 100.0f), original) << "100 % gives the unprocessed image";
    EXPECT_EQ(run(1.0f, 0.0f, 100.0f), current) << "a zero curve keeps the current image";
    // The results fit current + t x (original - current) with t = 2 x slider - 1, so slider 0
    // moves away from the original by the full difference. A current value of 40000 over an
    // original of 10000 gives 70000, which must clamp to 65535.
    const std::vector<u16> inv = run(0.0f, 1.0f, 100.0f);
    for (size_t i = 0; i < inv.size(); ++i)
        ASSERT_EQ(inv[i], (u16)std::clamp(2.0f * current[i] - original[i], 0.0f, 65535.0f)) << i;
    // One buffer for both roles: the image stays.
    Params p = Combo(2);
    p.p[0][0] = 1.0f;
    FlatCurve(&p, 1, 1.0f);
    // With the same buffer as source and destination there is no separate original to blend in, so
    // even 100 % has to leave the pixels as they are.
    std::vector<u16> one = current;
    EXPECT_EQ(MP_calcPixelOriginalBlend(w, h, one.data(), one.data(), 6, 6, &p), MP_SUCCESS);
    EXPECT_EQ(one, current);
    // An abort leaves the current image.
    MP_UI_SetAbort(1);
    std::vector<u16> o = original, d = current;
    EXPECT_EQ(MP_calcPixelOriginalBlend(w, h, o.data(), d.data(), 6, 6, &p), MP_ABORTED);
    // The flag is global and must be cleared before the null pointer call below, which expects its
    // own error code, and before later tests run.
    MP_UI_SetAbort(0);
    EXPECT_EQ(d, current);
    EXPECT_EQ(MP_calcPixelOriginalBlend(w, h, nullptr, d.data(), 6, 6, &p), MP_ZEROPOINTER);
}

TEST_F(PointColour, GreyInkAndLightShadowColouring) {
    Params tint = Combo(2);
    FlatCurve(&tint, 1, 1.0f);
    const std::vector<u16> src = NoiseImage<u16>(6 * 4 * 3, 13);
    EXPECT_EQ(RunDriver(MP_calcPixelColorTint, 6, 4, src, tint), src) << "b = 0 on the fast path";
    // The ink moves a sample towards white: v x (1 - b) + b x 65535. At b = 1 the source drops out
    // and every sample is 65535.
    tint.p[0][0] = 1.0f;
    EXPECT_EQ(RunDriver(MP_calcPixelColorTint, 6, 4, src, tint), std::vector<u16>(src.size(), 65535));
    tint.p[0][0] = 0.5f;
    tint.p[2][1] = 99.999f;
    const std::vector<u16> half = RunDriver(MP_calcPixelColorTint, 6, 4, Uniform(6, 4, 20000, 20000, 20000), tint);
    // 20000 x 0.5 + 0.5 x 65535 = 42767.5. The tolerance covers truncation and the 0.001 % of
    // source that the mixing path adds.
    EXPECT_NEAR(half[0], 42767, 3);
    // Below the slider's range the ink goes negative for dark samples: black, never a wrapped
    // bright sample (1000 x 1.5 - 0.5 x 65535 < 0), on every level.
    tint.p[0][0] = -0.5f;
    tint.p[2][1] = 100.0f;
    for (MP_SimdLevel level : TestSimdLevels()) {
        // The limit is global. It is lowered for a single run and raised again before the checks,
        // so a failing check cannot leave later runs on a lower level.
        MP_SimdLevelLimit = level;
        const std::vector<u16> below = RunDriver(MP_calcPixelColorTint, 6, 4, Uniform(6, 4, 1000, 30000, 60000), tint);
        MP_SimdLevelLimit = MP_SimdLevel::AVX512;
        EXPECT_EQ(below[0], 0) << (int)level;
        // 45000 - 32767.5 leaves 12232 here, and 90000 - 32767.5 leaves 57232 for blue. Both stay
        // positive, so they show that the clamp for dark samples does not disturb brighter ones.
        EXPECT_EQ(below[1], (u16)(30000.0f * 1.5f - 0.5f * 65535.0f)) << (int)level;
        EXPECT_EQ(below[2], (u16)(60000.0f * 1.5f - 0.5f * 65535.0f)) << (int)level;
    }
    tint.p[0][0] = 0.5f;
    tint.p[2][1] = 99.999f;

    Params ls = Combo(2);
    ls.p[0][0] = 1.0f, ls.p[1][0] = 0.0f;
    const std::vector<u16> grey = Uniform(4, 3, 12345, 12345, 12345);
    EXPECT_LE(MaxDiff(RunDriver(MP_calcPixelColorLightShadow, 4, 3, grey, ls), grey), 1) << "grey stays grey";
    EXPECT_EQ(RunDriver(MP_calcPixelColorLightShadow, 4, 3, Uniform(4, 3, 0, 0, 0), ls)[0], 0);
    // Shadows at 0 %: a dark coloured pixel turns paler, keeping its channel sum.
    const std::vector<u16> dark = RunDriver(MP_calcPixelColorLightShadow, 4, 3, Uniform(4, 3, 2000, 6000, 10000), ls);
    EXPECT_GT(dark[0], 2000);
    EXPECT_LT(dark[2], 10000);
    // The sum may be off by a few codes because the three channels are converted to integers one
    // by one.
    EXPECT_NEAR(dark[0] + dark[1] + dark[2], 18000, 4);
}

TEST_F(PointColour, NormaliseLevels) {
    const int w = 40, h = 30;
    std::vector<u16> src = NoiseImage<u16>(w * h * 3, 17);
    // Leaves free room below 10000 and above 42767, so that a stretch of the levels can be told
    // from an unchanged image.
    for (u16& v : src) v = (u16)(10000 + v / 2);  // a range of 10000..42767
    Params p = Combo(2);  // both sliders at 0: the identity but for truncation
    std::vector<u16> expect(src.size());
    for (size_t i = 0; i < src.size(); ++i) expect[i] = PointRoundTrip(src[i]);
    EXPECT_EQ(RunDriver(MP_calcPixelBalanceShadowLight, w, h, src, p), expect);
    Params rgb = Combo(6);
    EXPECT_EQ(RunDriver(MP_calcPixelBalanceRGBShadowLight, w, h, src, rgb), expect);
    // At 100 % the range is stretched: something reaches near black and near white.
    p.p[0][0] = p.p[1][0] = 0.5f;
    const std::vector<u16> out = RunDriver(MP_calcPixelBalanceShadowLight, w, h, src, p);
    EXPECT_LT(*std::min_element(out.begin(), out.end()), 5000);
    EXPECT_GT(*std::max_element(out.begin(), out.end()), 50000);  // the white level is softened
    for (int k = 0; k < 6; ++k) rgb.p[k][0] = 0.5f;
    // The per-channel filter is held to tighter bounds than the common one above, 1000 and 64000
    // against 5000 and 50000, because the common filter softens its white level.
    const std::vector<u16> o2 = RunDriver(MP_calcPixelBalanceRGBShadowLight, w, h, src, rgb);
    EXPECT_LT(*std::min_element(o2.begin(), o2.end()), 1000);
    EXPECT_GT(*std::max_element(o2.begin(), o2.end()), 64000);
    // The mixing path equals the table path up to a code.
    p.p[2][1] = 99.999f;
    EXPECT_LE(MaxDiff(RunDriver(MP_calcPixelBalanceShadowLight, w, h, src, p), out), 3);
}

// The settings are picked to differ in kind: a partial opacity of 70 %, a region, levels taken
// from the image, a filter without an opacity row of its own, and a curve below 1.
TEST_F(PointColour, DriverContract) {
    Params mix = Combo(2, 70.0f);
    mix.p[0][0] = 0.6f, mix.p[1][2] = 0.9f, mix.p[1][3] = 0.7f, mix.p[1][4] = 0.3f;
    ExpectDriverContract(MP_calcPixelColorMix, mix);
    Params grey = GreyscaleParams(0.8f);
    CentreRegion(&grey, 7);
    ExpectDriverContract(MP_calcPixelGreyscale, grey);
    Params bal = Combo(2);
    bal.p[0][0] = bal.p[1][0] = 0.5f;
    ExpectDriverContract(MP_calcPixelBalanceShadowLight, bal);
    Params re = FilterParams();
    re.p[0][0] = 0.3f, re.p[1][0] = 0.7f;
    ExpectDriverContract(MP_calcPixelReExposePicture, re);
    Params temp = Combo(2);
    temp.p[0][0] = 0.8f;
    FlatCurve(&temp, 1, 0.7f);
    ExpectDriverContract(MP_calcPixelColorTemperature, temp);
}

// Runs the same image through three routes, namely the driver itself, the CPU lookup by name and
// the OpenCL manager, and takes the direct result as the reference for the other two.
TEST_F(PointColour, RunByName) {
    struct Named {
        const char* name;
        FilterDriver driver;
        Params p;
    };
    Params synth = FilterParams();
    synth.p[0][0] = 0.7f;
    Params re = FilterParams();
    re.p[0][0] = 0.4f, re.p[1][0] = 0.6f;
    Params mix = Combo(2);
    mix.p[0][0] = 0.5f, mix.p[1][2] = 0.9f, mix.p[1][3] = 0.7f, mix.p[1][4] = 0.3f;
    Params temp = Combo(2);
    temp.p[0][0] = 0.6f;
    FlatCurve(&temp, 1, 1.0f);
    Params cf = Combo(3);
    cf.p[1][0] = 0.3f;
    Params tint = Combo(2);
    tint.p[0][0] = 0.1f;
    FlatCurve(&tint, 1, 1.0f);
    Params ls = Combo(2);
    ls.p[0][0] = ls.p[1][0] = 0.5f;
    Params bal = ls;
    Params rgb = Combo(6);
    for (int k = 0; k < 6; ++k) rgb.p[k][0] = 0.5f;
    // The name and the driver in a row must belong together, since the output of one is compared
    // with the output of the other.
    const Named kernels[] = {
        {"MP_calcPixelSyntheticExposePicture", MP_calcPixelSyntheticExposePicture, synth},
        {"MP_calcPixelReExposePicture", MP_calcPixelReExposePicture, re},
        {"MP_calcPixelColorMix", MP_calcPixelColorMix, mix},
        {"MP_calcPixelColorTemperature", MP_calcPixelColorTemperature, temp},
        {"MP_calcPixelColorFilter", MP_calcPixelColorFilter, cf},
        {"MP_calcPixelGreyscale", MP_calcPixelGreyscale, GreyscaleParams(0.7f)},
        {"MP_calcPixelColorTint", MP_calcPixelColorTint, tint},
        {"MP_calcPixelColorLightShadow", MP_calcPixelColorLightShadow, ls},
        {"MP_calcPixelBalanceShadowLight", MP_calcPixelBalanceShadowLight, bal},
        {"MP_calcPixelBalanceRGBShadowLight", MP_calcPixelBalanceRGBShadowLight, rgb},
    };
    const int w = 21, h = 13;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 23);
    for (const Named& k : kernels) {
        int rc = 1;
        const std::vector<u16> direct = RunDriver(k.driver, w, h, src, k.p, &rc);
        ASSERT_EQ(rc, MP_SUCCESS) << k.name;
        // Filled with 3 so that a route which reports success without writing its output fails the
        // comparison.
        std::vector<u16> a(src.size(), 3), b(src.size(), 3);
        // Both by-name calls take a pointer to modifiable parameters. Each gets a new copy, so
        // that nothing changed by the first call can reach the second or the table.
        Params q = k.p;
        EXPECT_EQ(MP_ExecuteKernelCPU(k.name, w, h, src.data(), a.data(), 6, 6, &q, -1, 0.0f, 1.0f), MP_SUCCESS);
        EXPECT_EQ(a, direct) << k.name;
        q = k.p;
        EXPECT_EQ(OpenCLManager::instance()->executeKernel(k.name, w, h, src.data(), b.data(), 6, 6, &q, -1, 0.0f,
                                                           1.0f, 1, 1),
                  MP_SUCCESS)
            << k.name;
        // The pixels are compared just for kernels that are active with these parameters; for the
        // others the return code is the whole check. One code of difference is allowed because
        // this route may round differently.
        if (MP_IsKernelActive(k.name, &k.p)) {
            EXPECT_LE(MaxDiff(b, direct), 1) << k.name;
        }
    }
}

TEST_F(PointColour, WeighedRGBBlackPointPerChannel) {
    // Red holds 0..99 x 600 evenly; green is constant; blue starts at 5000.
    const int w = 100, h = 1;
    std::vector<u16> src(w * 3);
    for (int x = 0; x < w; ++x) {
        src[3 * x] = (u16)(x * 600);
        src[3 * x + 1] = 30000;
        src[3 * x + 2] = (u16)(5000 + x * 100);
    }
    Params p = Combo(3);
    p.p[0][0] = 1.0f;  // q = 0.2501: the darkest 25 red samples are clipped
    const std::vector<u16> out = RunDriver(MP_calcPixelWeighedRGB, w, h, src, p);
    // lo = the largest value whose share of samples at or below it stays within q: 24 x 600 + 599.
    const float lo = (24.0f * 600.0f + 599.0f) / 65535.0f, s = 1.0f / (1.0f - lo);
    for (int x = 0; x < w; ++x) {
        const u16 expect = (u16)(std::clamp((src[3 * x] * 1.5259022e-5f - lo) * s, 0.0f, 1.0f) * 65535.0f);
        ASSERT_EQ(out[3 * x], expect) << x;
    }
    // Green: one value holds every sample, lo = 29999 / 65535.
    EXPECT_EQ(out[1], (u16)(std::clamp((30000 * 1.5259022e-5f - 29999.0f / 65535.0f) / (1.0f - 29999.0f / 65535.0f),
                                       0.0f, 1.0f) * 65535.0f));
    // With an opacity below 100 % the mix worker runs: halfway at 50 %.
    Params half = p;
    half.p[3][1] = 50.0f;
    const std::vector<u16> mixed = RunDriver(MP_calcPixelWeighedRGB, w, h, src, half);
    // Pixel 80 has red 48000 in the source and about 42796 at full opacity, so half opacity should
    // land near 45398.
    EXPECT_NEAR(mixed[3 * 80], (out[3 * 80] + src[3 * 80]) / 2, 2);
    ExpectDriverContract(MP_calcPixelWeighedRGB, half);
}

// Drives the workers without their filter drivers. They take their input from the global
// MP_JobContext, so the local context must be assigned to it again after every change and before
// the next pass.
TEST_F(PointColour, PastelAndFlattenWorkers) {
    const int w = 8, h = 6;
    std::vector<u16> src = Uniform(w, h, 30000, 30000, 30000);
    src[0] = 0, src[1] = 0, src[2] = 0;  // black
    src[3] = 60000, src[4] = 20000, src[5] = 10000;
    std::vector<u16> out(src.size(), 7);
    MP_FilterJobContext c{};
    c.width = w, c.height = h, c.source = src.data(), c.destination = out.data();
    c.f[0] = 0.0f;
    MP_JobContext = c;
    Params p = FilterParams();
    // The table pass comes first, because the pixel pass reads the table it fills. The table
    // depends on the strength in f[0] and has to be rebuilt when that changes, as in the second
    // round below.
    ASSERT_EQ(MP_FrameTablePass(MP_PastellValueTableWorker, &p, MP_FrameTableJobs()), MP_SUCCESS);
    ASSERT_EQ(MP_FrameOnePass(MP_PastellHSVWorker, &p, h), MP_SUCCESS);
    EXPECT_EQ(out[0], 0);
    EXPECT_NEAR(out[3], 60000, 2);  // strength 0: HSV and back
    EXPECT_NEAR(out[4], 20000, 3);
    // Samples 6 and 7 are red and green of the third pixel, the first one that still has the
    // uniform grey.
    EXPECT_GE(out[6], out[7]);  // grey turns slightly red
    c.f[0] = 1.0f;
    MP_JobContext = c;
    ASSERT_EQ(MP_FrameTablePass(MP_PastellValueTableWorker, &p, MP_FrameTableJobs()), MP_SUCCESS);
    ASSERT_EQ(MP_FrameOnePass(MP_PastellHSVWorker, &p, h), MP_SUCCESS);
    EXPECT_GT(out[4], 20000) << "paler and brighter";

    // Flatness of a uniform area is 65535, the corner window holds 16 pixels.
    std::vector<u16> flat(w * h), grey(w * h);
    c.destination = flat.data();
    c.plane = grey.data();
    c.source = Uniform(w, h, 30000, 30000, 30000).data();
    // The context stores a bare pointer, so this image needs a name and must stay alive until the
    // pass has finished.
    const std::vector<u16> uni = Uniform(w, h, 30000, 30000, 30000);
    c.source = uni.data();
    MP_JobContext = c;
    // One pass fills two single-channel planes: the flatness goes to the destination and the
    // luminance to c.plane.
    ASSERT_EQ(MP_FrameOnePass(MP_FlattenLuminanceMaskWorker, &p, h), MP_SUCCESS);
    EXPECT_EQ(flat[0], 65535);
    EXPECT_EQ(grey[5], 30000);
    MP_CalcFlattenLuminanceWeights(0.5f, 1.0f, 0.0f);
    // The middle of the scale maps to a quarter of it: 65535 / 4 is 16383.75. The entry for 0 must
    // stay 0.
    EXPECT_NEAR(MP_IntLevelTables[32768], 16383, 1);
    EXPECT_EQ(MP_IntLevelTables[0], 0);
    // Weight plane below 4: the destination becomes the source exactly.
    std::vector<u16> weights(w * h, 3), dst(src.size(), 12345);
    c.source = src.data();
    c.destination = dst.data();
    c.prepared = weights.data();
    c.f[0] = 1.0f;
    MP_JobContext = c;
    // The gamma table has to be filled before the pixel pass that follows, for the same reason as
    // the value table above.
    ASSERT_EQ(MP_FrameTablePass(MP_FlattenLuminanceGammaWorker, &p, MP_FrameTableJobs()), MP_SUCCESS);
    ASSERT_EQ(MP_FrameOnePass(MP_FlattenLuminanceWorker, &p, h), MP_SUCCESS);
    EXPECT_EQ(dst, src);
}

// The greyscale rows leave out the hue where the hue weight is the same for every hue: at equal
// weights that are 0 or a power of two it must be 60 x the weight for every float hue 0..360 (each
// one at weight 1, every 61st and the smallest 65536 at the others).
TEST(GreyHueWeight, EqualPowerOfTwoWeightsGiveSixtyTimesTheWeightForEveryHue) {
    // The bit patterns of non-negative floats rise with their value. Counting from 0 to the
    // pattern of 360 therefore visits every float hue in the range, about 1.14 billion of them.
    const u32 top = std::bit_cast<u32>(360.0f);
    for (float w : {1.0f, 0.0f, -0.0f, 2.0f, 0.5f, -1.0f, 0.00390625f, 256.0f, -256.0f}) {
        const float ws[6] = {w, w, w, w, w, w};
        // -1 is not 60 times any weight in the list, so a call that returns true without setting H
        // is caught by the next check.
        float H = -1.0f;
        ASSERT_TRUE(MP_GreyHueWeightIsFlat(ws, &H)) << w;
        // Compared as bits because 0 and -0 are equal as floats: the weight -0 must give -0.
        ASSERT_EQ(std::bit_cast<u32>(H), std::bit_cast<u32>(60.0f * w)) << w;
        u64 wrong = 0;
        for (u32 bits = 0; bits <= top; bits += (w == 1.0f || bits < 65536u) ? 1u : 61u) {
            const float h = std::bit_cast<float>(bits);
            const float got = MP_GreyHueWeight(ws, h);
            // The count goes up on a mismatch alone, and the first three are printed. A broken
            // rule thus shows examples without flooding the log, and the total is checked after
            // the loop.
            if (std::bit_cast<u32>(got) != std::bit_cast<u32>(H) && ++wrong <= 3)
                ADD_FAILURE() << "weight " << w << " hue " << h << " gives " << got;
        }
        EXPECT_EQ(wrong, 0u) << w;
    }
}

TEST(GreyHueWeight, FlatOnlyForEqualWeightsOfZeroOrAPowerOfTwo) {
    struct Case {
        float w[6];
        bool flat;
    };
    const float nan = std::nanf(""), inf = INFINITY;
    // Equal weights are not enough. 0.6 and 3 are no powers of two, and 512 and 0.001953125 (2^-9)
    // lie just outside 2^-8 to 2^8, whose ends the test above accepts. 1.0000001f is the next
    // float above 1, so the comparison must be exact. NaN does not even equal itself, and infinity
    // is refused although its six weights are equal.
    const Case cases[] = {
        {{1, 1, 1, 1, 1, 1}, true},
        {{0.125f, 0.125f, 0.125f, 0.125f, 0.125f, 0.125f}, true},
        {{1, 1, 1, 1, 1, 1.0000001f}, false},
        {{1.2f, 1, 1, 1, 1, 1}, false},
        {{1, 1, 1, 0, 1, 1}, false},
        {{0.6f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f}, false},
        {{3, 3, 3, 3, 3, 3}, false},
        {{512, 512, 512, 512, 512, 512}, false},
        {{0.001953125f, 0.001953125f, 0.001953125f, 0.001953125f, 0.001953125f, 0.001953125f}, false},
        {{nan, nan, nan, nan, nan, nan}, false},
        {{inf, inf, inf, inf, inf, inf}, false},
    };
    for (const Case& c : cases) {
        float H = 0.0f;
        EXPECT_EQ(MP_GreyHueWeightIsFlat(c.w, &H), c.flat) << c.w[0] << " " << c.w[5];
    }
}
