// Colour effects of the selective painter (colour filter, colorize, colour shift, original
// blend): full value against references written here, masked pixels left alone, known values,
// the thread count and bad arguments.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "../image_test_util.h"
#include "core/mp_settings.h"
#include "services/mp_speffects.h"
#include "speffects_test_util.h"

namespace {

// Checks four colour effects by running each on small images and comparing the stored pixels with
// plain scalar formulas written here. ColourCases pairs a runner, which sets up an SPCase and
// calls the driver, with a reference function for one pixel. The value test and the thread test
// both loop over that table, while the known-value and argument tests call the drivers directly.
// Comparisons are exact, so the references must keep the same constants, clamps and truncations as
// the effects. The abort flag and the thread count are engine-wide, so the fixture resets both
// around each test.
class SPColourEffects : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
    // Runs even when an ASSERT leaves the test body early, so a set abort flag or a changed thread
    // count cannot leak into the next test.
    void TearDown() override {
        MP_UI_SetAbort(0);
        StartEngine(8);
    }
};

using CPx = std::array<int, 3>;

// Colour-filter weights of a hue (degrees) and width, from the six sector colours.
std::array<float, 3> FilterWeights(float hue, float width) {
    // Rows are the red, green and blue weights; columns are the sectors red, yellow, green, cyan,
    // blue and magenta, 60 degrees apart.
    const float table[3][6] = {{1.0f, 1.0f, 0.1f, 0.1f, 0.1f, 1.0f},
                               {0.1f, 1.0f, 1.0f, 1.0f, 0.1f, 0.1f},
                               {0.1f, 0.1f, 0.1f, 1.0f, 1.0f, 1.0f}};
    const float h = hue / 360.0f * 6.0f;
    // Hue 30 gives h = 0.5, so i = 0 and f = 0.5, halfway between red and yellow. Hue 360 gives i
    // = 6, which the modulo below folds back to column 0.
    const int i = (int)h;
    const float f = h - floorf(h);
    std::array<float, 3> w{};
    // Width sets how far the weights move away from a neutral 0.5: 0 gives 0.5 everywhere and 0.25
    // the table value itself. Wider values extrapolate, so at 0.55 a table 1.0 becomes 1.6 and a
    // table 0.1 becomes -0.38.
    for (int c = 0; c < 3; ++c)
        w[c] = ((1.0f - f) * table[c][i % 6] + f * table[c][(i + 1) % 6]) * (width * 4.0f) + (1.0f - width * 4.0f) * 0.5f;
    return w;
}

// Turns the weighted brightness F into one gain k for all three channels, so the pixel gets
// lighter or darker while its channel ratios stay, apart from the cap at 65535.
CPx FilterReference(const CPx& P, int m, int s, float hue, float width) {
    const std::array<float, 3> w = FilterWeights(hue, width);
    const float sum = w[0] + w[1] + w[2];
    // Dividing by the weight sum makes F equal v for a grey (v, v, v). A sum of zero or less falls
    // back to 1 to avoid a division by zero or a flipped sign.
    const float norm = sum > 0.0f ? 1.0f / sum : 1.0f;
    const float a = SPRefA(m, s);
    const float F = std::min(((float)P[0] * w[0] + (float)P[1] * w[1] + (float)P[2] * w[2]) * norm, 65535.0f);
    const float L = std::max((float)(P[0] + P[1] + P[2]) * 0.33333f, 0.001f);
    // Negative weights can pull F below zero; the floor turns that into black instead of a
    // negative channel value.
    const float k = std::max(F * a / L + (1.0f - a), 0.0f);
    CPx out{};
    for (int c = 0; c < 3; ++c) out[c] = (int)std::min(k * (float)P[c], 65535.0f);
    return out;
}

// One set of colorize settings. A luminance of 0 tints with the flat colour, 1 follows the pixel's
// own brightness, and 0.5 is the neutral point of both brightness and contrast.
struct Tint {
    float red, green, blue, luminance, brightness, contrast;
    int blendMode;
};

CPx ColorizeReference(const CPx& P, int m, int s, const Tint& t) {
    const float g = (1.0f - t.brightness) * 2.0f;
    // The two branches meet at gamma 1 for brightness 0.5. Brightness 0.3 gives g = 1.4 and a
    // gamma of about 2.32, which darkens; 0.8 gives g = 0.4 and 0.49, which lightens. Gamma never
    // drops below 0.15 for a brightness up to 1.
    const float gamma = g > 1.0f ? powf(g, 2.5f) : g * 0.85f + 0.15f;
    float x = t.contrast;
    // Lowering the contrast works at half strength: 0.2 becomes 0.35 and k = -0.3, while 0.8 stays
    // and gives k = 0.6.
    if (x < 0.5f) x = x * 0.5f + 0.25f;
    const float k = x * 2.0f - 1.0f;
    const float a = SPRefA(m, s);
    const float target[3] = {t.red, t.green, t.blue};
    auto curve = [&](float v, float d) {
        // The fraction is dropped before the power, so the curve is evaluated on whole 16-bit
        // levels; the mask keeps the index within 0 to 65535.
        const int i = (int)(v * d) & 0xFFFF;
        return powf((float)i * (1.0f / 65535.0f), gamma) * 65535.0f;
    };
    CPx out{};
    if (t.blendMode == 0) {
        const float Ls = (float)(P[0] + P[1] + P[2]) * 0.33333f;
        const float v = (1.0f - t.luminance) * 65535.0f + Ls * t.luminance;
        const float d = std::fabs(0.5f - Ls * (1.0f / 65535.0f)) * 2.0f;
        // Limits the contrast to the midtones: w is 1 at mid-grey and falls to 0 at black and
        // white, where d reaches 1.
        const float w = 1.0f - d * d;
        for (int c = 0; c < 3; ++c) {
            const float tc = curve(v, target[c]);
            // Equals tc + w * k * (tc - 32767.5). With k = 0.6, w = 1 and tc = 50000 the result is
            // about 60340; values below the middle move down instead.
            const float tint = ((tc - 32767.5f) * k + tc) * w + (1.0f - w) * tc;
            out[c] = (int)SPRefClampF((1.0f - a) * (float)P[c] + a * tint, 0.0f, 65535.0f);
        }
        return out;
    }
    // Blend mode 1 keeps the larger value per channel.
    EXPECT_EQ(t.blendMode, 1);
    // This mode works on the 0 to 1 scale and returns to 16 bits only in the last step, so its
    // rounding differs from mode 0.
    const float px[3] = {SPRefN(P[0]), SPRefN(P[1]), SPRefN(P[2])};
    const float L = (px[0] + px[1] + px[2]) * 0.33333f;
    const float v = (L * t.luminance + (1.0f - t.luminance)) * 65535.0f;
    const float d = std::fabs(0.5f - L) * 2.0f;
    const float w = 1.0f - d * d;
    for (int c = 0; c < 3; ++c) {
        const float tc = curve(v, target[c]) * (1.0f / 65535.0f);
        const float tint = SPRefClampF(((tc - 0.5f) * k + tc) * w + (1.0f - w) * tc, 0.0f, 1.0f);
        // The larger value is picked before the mask weight is applied. With 0.2 in the pixel, 0.5
        // in the tint and a = 0.5 the channel ends at 0.35.
        const float res = std::max(px[c], tint);
        out[c] = (int)(SPRefClampF((1.0f - a) * px[c] + a * res, 0.0f, 1.0f) * 65535.0f);
    }
    return out;
}

// Gives the pixel the colour of the original O at the brightness of the current P, by scaling O
// with the ratio of the channel sums.
CPx ShiftReference(const CPx& P, const CPx& O, int m, int s) {
    const int w = SPRefW(m, s);
    if (w == 0) return P;
    const float a = (float)(4 * w) * (1.0f / 65535.0f);
    // The 0.001 keeps the ratio finite over a black original. The large ratio then multiplies
    // channels of 0, so only the (1 - a) share of P remains.
    const float ratio = ((float)(P[0] + P[1] + P[2]) + 0.001f) / ((float)(O[0] + O[1] + O[2]) + 0.001f);
    CPx out{};
    for (int c = 0; c < 3; ++c) out[c] = (int)std::min((1.0f - a) * (float)P[c] + a * ratio * (float)O[c], 65535.0f);
    return out;
}

// Integer mix with weights that add up to 16384, so the sum stays below 65535 * 16384 and fits a
// 32-bit int.
CPx OriginalReference(const CPx& P, const CPx& O, int m, int s) {
    const int w = SPRefW(m, s);
    if (w == 0) return P;
    CPx out{};
    for (int c = 0; c < 3; ++c) out[c] = (O[c] * w + P[c] * (16384 - w)) >> 14;
    return out;
}

const CPx kColourPixels[] = {{0, 0, 0},        {65535, 65535, 65535}, {20000, 20000, 20000}, {60000, 1000, 20000},
                             {1000, 50000, 3000}, {40000, 35000, 30000}, {12, 65535, 700},   {300, 9000, 64000}};
// Paired by index with kColourPixels, whose length drives the loops, so both tables must grow
// together. Entry 1 puts a black original under white, and entry 3 repeats the current pixel,
// which gives a shift ratio of 1.
const CPx kOriginals[] = {{5000, 100, 0},    {0, 0, 0},           {30000, 10000, 5000}, {60000, 1000, 20000},
                          {2000, 2000, 2000}, {65535, 0, 65535},   {100, 200, 300},      {50000, 40000, 100}};

struct ColourCase {
    std::string name;
    // Runs the effect on the case with the intensity; returns the driver's result.
    std::function<int(SPCase&, float)> run;
    // Takes the current pixel, the original pixel, the mask sample and the integer strength from
    // SPRefS; the filter and colorize references ignore the original.
    std::function<CPx(const CPx&, const CPx&, int, int)> reference;
};

// The lambdas capture the layer, colour and tint by value because they outlive the loops that
// create them.
std::vector<ColourCase> ColourCases() {
    std::vector<ColourCase> cases;
    for (int layer : {0, 2, 5, 7}) {
        const SPColorFilterColour col = SP_ColorFilterColours[layer];
        cases.push_back({"ColorFilter " + std::to_string(layer),
                         [layer, col](SPCase& c, float intensity) {
                             c.Bind();
                             c.params->cf_mask[layer] = c.mask.data();
                             c.params->cf_intensity[layer] = intensity;
                             return MP_CalcSPEffects_ColorFilter(c.params.get(), layer, 0, 0, c.width, c.height,
                                                                 c.columns.data(), c.rows.data(), col.hue, col.width);
                         },
                         [col](const CPx& P, const CPx&, int m, int s) { return FilterReference(P, m, s, col.hue, col.width); }});
    }
    // The first two tints take both gamma branches and both contrast directions. The second also
    // has luminance 0, so v is 65535 for each pixel. The third covers blend mode 1 at a neutral
    // gamma.
    const Tint tints[] = {{0.9f, 0.6f, 0.2f, 0.7f, 0.3f, 0.8f, 0},
                          {0.2f, 0.4f, 1.0f, 0.0f, 0.8f, 0.2f, 0},
                          {1.0f, 0.5f, 0.1f, 0.4f, 0.5f, 0.65f, 1}};
    for (const Tint& t : tints) {
        cases.push_back({"Colorize mode " + std::to_string(t.blendMode) + " brightness " + std::to_string(t.brightness),
                         [t](SPCase& c, float intensity) {
                             SPEffectsParams& p = *c.Bind();
                             p.cz_mask[3] = c.mask.data();
                             p.cz_intensity[3] = intensity;
                             p.cz_red[3] = t.red;
                             p.cz_green[3] = t.green;
                             p.cz_blue[3] = t.blue;
                             p.cz_luminance[3] = t.luminance;
                             p.cz_brightness[3] = t.brightness;
                             p.cz_contrast[3] = t.contrast;
                             p.cz_blend_mode[3] = t.blendMode;
                             return MP_CalcSPEffects_Colorize(&p, 3, 0, 0, c.width, c.height, c.columns.data(),
                                                              c.rows.data());
                         },
                         [t](const CPx& P, const CPx&, int m, int s) { return ColorizeReference(P, m, s, t); }});
    }
    cases.push_back({"ColorShift",
                     [](SPCase& c, float intensity) {
                         return MP_CalcSPEffects_ColorShift(c.Slot(SP_FX_COLORSHIFT, intensity), SP_FX_COLORSHIFT, 0, 0,
                                                            c.width, c.height, c.columns.data(), c.rows.data());
                     },
                     ShiftReference});
    cases.push_back({"OriginalBlend",
                     [](SPCase& c, float intensity) {
                         return MP_CalcSPEffects_OriginalBlend(c.Slot(SP_FX_ORIGINALBLEND, intensity), SP_FX_ORIGINALBLEND,
                                                               0, 0, c.width, c.height, c.columns.data(), c.rows.data());
                     },
                     OriginalReference});
    return cases;
}

TEST_F(SPColourEffects, FullValueUnderTheMaskAndNothingOutside) {
    const int n = (int)std::size(kColourPixels);
    for (const ColourCase& e : ColourCases()) {
        for (float intensity : {1.0f, 0.45f}) {
            SCOPED_TRACE(e.name + " intensity " + std::to_string(intensity));
            // Each run needs a fresh case because the effect writes into the image. The mask has
            // the image's size, so each pixel has its own sample: row 0 full, row 1 zero, row 2
            // partial.
            SPCase c(n, 3, n, 3);
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < n; ++x) {
                    const CPx& P = kColourPixels[x];
                    const CPx& O = kOriginals[x];
                    c.SetPixel(c.image, x, y, (u16)P[0], (u16)P[1], (u16)P[2]);
                    c.SetPixel(c.original, x, y, (u16)O[0], (u16)O[1], (u16)O[2]);
                    c.mask[(size_t)y * n + x] = y == 0 ? 65535 : (y == 1 ? 0 : 20000);
                }
            ASSERT_EQ(e.run(c, intensity), MP_SUCCESS);
            const int s = SPRefS(intensity);
            for (int x = 0; x < n; ++x) {
                const CPx full = e.reference(kColourPixels[x], kOriginals[x], 65535, s);
                const CPx part = e.reference(kColourPixels[x], kOriginals[x], 20000, s);
                for (int k = 0; k < 3; ++k) {
                    EXPECT_EQ(c.Pixel(x, 0)[k], full[k]) << "pixel " << x << " channel " << k;
                    EXPECT_EQ(c.Pixel(x, 1)[k], kColourPixels[x][k]) << "masked out, pixel " << x;
                    EXPECT_EQ(c.Pixel(x, 2)[k], part[k]) << "mask 20000, pixel " << x;
                }
            }
        }
    }
}

TEST_F(SPColourEffects, KnownValues) {
    // Runs the filter on one fully masked pixel with a free hue but the layer's own width.
    auto filter = [](int layer, float hue, CPx in, float intensity = 1.0f) {
        SPCase c(1, 1, 1, 1);
        c.mask[0] = 65535;
        c.SetPixel(c.image, 0, 0, (u16)in[0], (u16)in[1], (u16)in[2]);
        c.params->cf_mask[layer] = c.mask.data();
        c.params->cf_intensity[layer] = intensity;
        EXPECT_EQ(MP_CalcSPEffects_ColorFilter(c.params.get(), layer, 0, 0, 1, 1, c.columns.data(), c.rows.data(), hue,
                                               SP_ColorFilterColours[layer].width),
                  MP_SUCCESS);
        return CPx{c.Pixel(0, 0)[0], c.Pixel(0, 0)[1], c.Pixel(0, 0)[2]};
    };
    // The red layer at full weight.
    EXPECT_EQ(filter(0, 0.0f, {40000, 0, 0}), (CPx{65535, 0, 0}));
    // At hue 0 the weight of green is 0.5 - 1.6 * width, which is negative for widths above
    // 0.3125. The gain is then held at 0 and the pixel turns black.
    EXPECT_EQ(filter(0, 0.0f, {0, 40000, 0}), (CPx{0, 0, 0}));
    // Hue 360 is hue 0.
    EXPECT_EQ(filter(0, 360.0f, {30000, 20000, 9000}), filter(0, 0.0f, {30000, 20000, 9000}));
    // Grey stays grey under every layer; black stays black.
    for (int layer = 0; layer < SP_COLORFILTER_LAYERS; ++layer) {
        // The factor 0.33333 makes L slightly too small, so the gain of a grey is at most about
        // 1.00001. Truncation brings the value back to v, and the cap holds 65535.
        for (int v : {0, 1, 777, 32768, 65535}) {
            for (float intensity : {1.0f, 0.3f})
                EXPECT_EQ(filter(layer, SP_ColorFilterColours[layer].hue, {v, v, v}, intensity), (CPx{v, v, v}))
                    << "layer " << layer << " grey " << v;
        }
    }
    // The original blend at full weight keeps 1/16384 of the current value.
    SPCase c(1, 1, 1, 1);
    c.mask[0] = 65535;
    c.SetPixel(c.image, 0, 0, 65535, 65535, 65535);
    ASSERT_EQ(MP_CalcSPEffects_OriginalBlend(c.Slot(SP_FX_ORIGINALBLEND, 1.0f), 0, 0, 0, 1, 1, c.columns.data(),
                                             c.rows.data()),
              MP_SUCCESS);
    // The original is black and the weight is 16383, so each channel is (65535 * 1) >> 14 = 3.
    EXPECT_EQ((CPx{c.Pixel(0, 0)[0], c.Pixel(0, 0)[1], c.Pixel(0, 0)[2]}), (CPx{3, 3, 3}));
    // Colour shift over a black original darkens; a dim original under a bright pixel caps.
    SPCase d(2, 1, 2, 1);
    d.mask = {65535, 65535};
    d.SetPixel(d.image, 0, 0, 40000, 20000, 10000);
    d.SetPixel(d.image, 1, 0, 60000, 60000, 60000);
    d.SetPixel(d.original, 1, 0, 100, 30, 10);
    ASSERT_EQ(MP_CalcSPEffects_ColorShift(d.Slot(SP_FX_COLORSHIFT, 0.5f), SP_FX_COLORSHIFT, 0, 0, 2, 1, d.columns.data(),
                                          d.rows.data()),
              MP_SUCCESS);
    const float a = (float)(4 * SPRefW(65535, 8192)) * (1.0f / 65535.0f);
    EXPECT_EQ(d.Pixel(0, 0)[0], (int)((1.0f - a) * 40000.0f));
    // The sums 180000 and 140 give a ratio of about 1286. At roughly half weight red would reach
    // about 30000 + 64300, well past the cap.
    EXPECT_EQ(d.Pixel(1, 0)[0], 65535);
}

TEST_F(SPColourEffects, OneThreadEqualsAllThreads) {
    // The mask is much smaller than the image, so this also runs the mapping through the column
    // and row tables.
    const int w = 37, h = 31, mw = 9, mh = 4;
    const std::vector<u16> noise = NoiseImage<u16>((size_t)w * h * 3, 21);
    const std::vector<u16> original = NoiseImage<u16>((size_t)w * h * 3, 22);
    const std::vector<u16> maskNoise = NoiseImage<u16>((size_t)mw * mh, 23);
    for (const ColourCase& e : ColourCases()) {
        SCOPED_TRACE(e.name);
        auto run = [&]() {
            SPCase c(w, h, mw, mh);
            c.image = noise;
            c.original = original;
            c.mask = maskNoise;
            EXPECT_EQ(e.run(c, 0.7f), MP_SUCCESS);
            return c.image;
        };
        const auto [one, eight] = WithOneAndEightThreads<u16>(run);
        EXPECT_EQ(one, eight);
        // Without this, an effect that does nothing would pass the equality check.
        EXPECT_NE(one, noise);
    }
}

TEST_F(SPColourEffects, BadArgumentsAndAbortLeaveTheImage) {
    SPCase c(5, 3, 5, 3);
    c.image = NoiseImage<u16>(c.image.size(), 2);
    std::fill(c.mask.begin(), c.mask.end(), 65535);
    const std::vector<u16> before = c.image;
    SPEffectsParams* p = c.params.get();
    const u32* cols = c.columns.data();
    const u32* rows = c.rows.data();
    // Only layer 1 gets a mask. Layer 2 stays without one for the refusal below.
    p->cf_mask[1] = p->cz_mask[1] = c.mask.data();
    p->cf_intensity[1] = p->cz_intensity[1] = 1.0f;
    c.Slot(SP_FX_COLORSHIFT, 1.0f);
    c.Slot(SP_FX_ORIGINALBLEND, 1.0f);
    EXPECT_EQ(MP_CalcSPEffects_ColorFilter(nullptr, 1, 0, 0, 5, 3, cols, rows, 30.0f, 0.55f), MP_ZEROPOINTER);
    EXPECT_EQ(MP_CalcSPEffects_ColorFilter(p, 8, 0, 0, 5, 3, cols, rows, 30.0f, 0.55f), MP_ZEROPOINTER);
    EXPECT_EQ(MP_CalcSPEffects_ColorFilter(p, 2, 0, 0, 5, 3, cols, rows, 30.0f, 0.55f), MP_ZEROPOINTER) << "no mask";
    EXPECT_EQ(MP_CalcSPEffects_Colorize(p, -1, 0, 0, 5, 3, cols, rows), MP_ZEROPOINTER);
    EXPECT_EQ(MP_CalcSPEffects_Colorize(p, 1, 0, 0, 5, 3, nullptr, rows), MP_ZEROPOINTER);
    p->unprocessed = nullptr;
    EXPECT_EQ(MP_CalcSPEffects_ColorShift(p, SP_FX_COLORSHIFT, 0, 0, 5, 3, cols, rows), MP_ZEROPOINTER);
    EXPECT_EQ(MP_CalcSPEffects_OriginalBlend(p, SP_FX_ORIGINALBLEND, 0, 0, 5, 3, cols, rows), MP_ZEROPOINTER);
    // Must be restored before the abort checks, or the shift and the blend would report the null
    // pointer instead of the abort.
    p->unprocessed = c.original.data();
    // Nonsense hues and widths do not reach outside the sector tables.
    EXPECT_EQ(MP_CalcSPEffects_ColorFilter(p, 1, 0, 0, 5, 3, cols, rows, -725.0f, 0.55f), MP_SUCCESS);
    // Only the return code is checked: FilterWeights offers no reference here, as converting NaN
    // to int is undefined in C++.
    EXPECT_EQ(MP_CalcSPEffects_ColorFilter(p, 1, 0, 0, 5, 3, cols, rows, NAN, NAN), MP_SUCCESS);
    // The two successful calls above have painted the image, so it is put back before the aborted
    // calls are compared with it.
    c.image = before;
    MP_UI_SetAbort(1);
    EXPECT_EQ(MP_CalcSPEffects_ColorFilter(p, 1, 0, 0, 5, 3, cols, rows, 30.0f, 0.55f), MP_ABORTED);
    EXPECT_EQ(MP_CalcSPEffects_Colorize(p, 1, 0, 0, 5, 3, cols, rows), MP_ABORTED);
    EXPECT_EQ(MP_CalcSPEffects_ColorShift(p, SP_FX_COLORSHIFT, 0, 0, 5, 3, cols, rows), MP_ABORTED);
    EXPECT_EQ(MP_CalcSPEffects_OriginalBlend(p, SP_FX_ORIGINALBLEND, 0, 0, 5, 3, cols, rows), MP_ABORTED);
    MP_UI_SetAbort(0);
    EXPECT_EQ(c.image, before);
}

}  // namespace
