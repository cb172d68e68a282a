// Greyscale, colour light/shadow, weighted RGB, normalise (its levels on every grid step), the
// synthetic exposure, the re-exposure, the colour temperature, the grey ink bleaching, the colour
// mix, the colour filter and the RGB transformation's table rows pinned bit for bit on pictures one
// pixel wide and of 7, 15, 17, 31, 47, 61, 63, 65, 97, 129 and 601 pixels (every remainder of a
// group of eight and of sixteen pixels at the end of a band): gradients with noise, a third of the
// rows holding greys, pure and tied colours, near-black and near-white; greyscale also on random
// pixels with black, white, saturated and tied ones among them, at equal weights (1, powers of two,
// 0, below 0, and 0.6) and at the defaults with one weight moved; the re-exposure, the colour
// temperature and the synthetic exposure on pictures whose channels take every 16-bit value; the
// synthetic exposure also past its slider and with a luminance weight below 0. Every vector level,
// 1 and 8 threads, two buffers and in place, poisoned output blocks. The hashes were taken from the
// eight-lane rows with the curve entries read lane by lane and the chunk loops; those of the
// weighted RGB's larger pictures from its full channel histograms.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../filter_test_util.h"
#include "../pin_runner.h"
#include "../pin_test_util.h"
#include "filters/enhance/mp_enhance.h"
#include "filters/enhance/mp_point_raw.h"

namespace {

// The picture kinds of the pins: the gradient with the pattern rows; the gradient with bright
// pixels just where the weighted RGB's window takes its sample (one pixel in eight of one row in
// eight, the row 8 j + (3 j + 3) mod 8 of group j from pixel (5 j + 3) mod 8 on); the gradient
// with its last eight columns dark in green and blue and bright in red (the last samples of a
// band, after the last group of sixteen pixels, inside the windows and on both sides of the
// K-th samples); the gradient alone; every grey from black on, one a pixel (all of them in a
// picture of 65536 pixels); random pixels of every hue with, every third pixel, one of the edge
// pixels below (black, white, greys, saturated and tied colours, one-step spreads).
// EveryWord: red, green and blue each run through every 16-bit value (pixel i: i, a stride of
// i, and 65535 - i, modulo 65536).
enum class RowPicture { Patterned, Decoy, DarkEdge, Gradient, Greys, Random, EveryWord };

const u16 kEdgePixels[][3] = {
    {0, 0, 0},         {65535, 65535, 65535}, {1, 1, 1},         {30000, 30000, 30000}, {65535, 0, 0},
    {0, 65535, 0},     {0, 0, 65535},         {65535, 65535, 0}, {0, 65535, 65535},     {65535, 0, 65535},
    {1, 0, 0},         {0, 1, 0},             {0, 0, 1},         {1, 1, 0},             {65535, 65534, 65535},
    {65534, 65535, 65535}, {65535, 65535, 65534}, {65535, 1, 0}, {0, 65535, 1},         {1, 0, 65535},
    {40000, 39999, 0}, {0, 40000, 39999},     {39999, 0, 40000}, {65535, 32768, 0},     {12345, 54321, 33333},
};

std::vector<u16> rowPinPicture(int w, int h, RowPicture kind = RowPicture::Patterned) {
    std::vector<u16> v = PinGradientPicture(w, h, 4099u + (u32)w);
    if (kind == RowPicture::Greys) {
        for (size_t i = 0; i < v.size(); ++i) v[i] = (u16)(i / 3);
        return v;
    }
    if (kind == RowPicture::Gradient) return v;
    if (kind == RowPicture::EveryWord) {
        for (size_t i = 0; i < v.size() / 3; ++i) {
            v[3 * i] = (u16)i;
            v[3 * i + 1] = (u16)(i * 7919u + 13u);
            v[3 * i + 2] = (u16)(65535u - i);
        }
        return v;
    }
    if (kind == RowPicture::Random) {
        uint32_t r = 977u + (u32)w * 31u;
        constexpr size_t kEdges = sizeof kEdgePixels / sizeof kEdgePixels[0];
        for (size_t i = 0; i < v.size() / 3; ++i) {
            for (int k = 0; k < 3; ++k) {
                r = r * 1664525u + 1013904223u;
                v[3 * i + k] = (u16)(r >> 16);
            }
            if (i % 3 == 1) std::copy_n(kEdgePixels[(i / 3) % kEdges], 3, &v[3 * i]);
        }
        return v;
    }
    if (kind == RowPicture::Decoy) {
        for (int j = 0; 8 * j + 7 < h; ++j) {
            const int y = 8 * j + (3 * j + 3) % 8;
            for (int x = (5 * j + 3) % 8; x < w; x += 8) std::fill_n(&v[((size_t)y * w + x) * 3], 3, (u16)(60000 + x));
        }
        return v;
    }
    if (kind == RowPicture::DarkEdge) {
        for (int y = 0; y < h; ++y)
            for (int x = std::max(0, w - 8); x < w; ++x) {
                u16* p = &v[((size_t)y * w + x) * 3];
                p[0] = (u16)(50000 + y * 37 % 4000 + x % 8);
                p[1] = (u16)(y * 53 % 3000 + 100);
                p[2] = (u16)(y * 11 % 2000);
            }
        return v;
    }
    for (int y = 0; y < h; ++y) {
        if (y % 3 != 1) continue;
        for (int x = 0; x < w; ++x) {
            const u16 a = w > 1 ? (u16)((x * 65535) / (w - 1)) : (u16)(y * 1777 + 300), b = (u16)(y * 2311 + 5);
            PinPatternPixel(&v[((size_t)y * w + x) * 3], (y / 3 + x) % 9, x, a, b);
        }
    }
    return v;
}

void greyWeights(Params* p, const float w[6]) {
    for (int k = 0; k < 6; ++k) p->p[k][0] = w[k];
    p->p[6][1] = 100.0f;
}
void greyDefaults(Params* p) {
    const float w[6] = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    greyWeights(p, w);
}
void greyRising(Params* p) {
    const float w[6] = {1.0f, 0.2f, 0.7f, 0.0f, 0.4f, 0.9f};
    greyWeights(p, w);
}
void greyFalling(Params* p) {
    const float w[6] = {0.0f, 1.0f, 0.1f, 0.9f, 0.3f, 0.6f};
    greyWeights(p, w);
}
void greyOther(Params* p) {
    const float w[6] = {0.9f, 0.0f, 0.3f, 1.0f, 0.6f, 0.1f};
    greyWeights(p, w);
}
// Weights past the slider (a preset's): grey values below 0 and above 65535 both clamped.
void greyPastSlider(Params* p) {
    const float w[6] = {-0.6f, 1.7f, 0.2f, -1.0f, 2.5f, 0.8f};
    greyWeights(p, w);
}
// All six weights equal (the slider value of each), and the defaults with one weight moved.
template <int Tenths>
void greyEqual(Params* p) {
    const float x = Tenths * 0.1f;
    const float w[6] = {x, x, x, x, x, x};
    greyWeights(p, w);
}
void greyEqualQuarter(Params* p) {
    const float w[6] = {0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f};
    greyWeights(p, w);
}
template <int K>
void greyOneMoved(Params* p) {
    greyDefaults(p);
    p->p[K][0] = 0.6f;
}
void greyMix(Params* p) {
    greyRising(p);
    p->p[6][1] = 70.0f;
}

// The synthetic exposure past the slider (a gain weight above 1: the output clamp is not left to
// the pack) and with a luminance weight below 0 (gain indices down to 0), brightening and darkening.
void syntheticPastSlider(Params* p) { p->p[0][0] = 1.2f; }
void syntheticNegativeBlue(Params* p) {
    p->p[0][0] = 0.8f;
    p->lumr = 0.4f, p->lumg = 0.8f, p->lumb = -0.25f;
}
void syntheticNegativeBlueDark(Params* p) {
    syntheticNegativeBlue(p);
    p->p[0][0] = 0.3f;
}
void reExpose(Params* p, float before, float after) { p->p[0][0] = before, p->p[1][0] = after; }
// Colour temperature with a flat masking curve at `level` and the mix in percent.
void temperature(Params* p, float t, float level, float mix) {
    p->p[0][0] = t;
    FlatCurve(p, 1, level);
    p->p[2][1] = mix;
}

// Grey ink bleaching at strength b with a flat masking curve at `level` and the mix in percent.
void greyInk(Params* p, float b, float level, float mix) {
    p->p[0][0] = b;
    FlatCurve(p, 1, level);
    p->p[2][1] = mix;
}
// Colour mix at the bench's colour with strength a and the mix in percent.
void colourMix(Params* p, float a, float mix) {
    p->p[0][0] = a, p->p[1][2] = 0.9f, p->p[1][3] = 0.7f, p->p[1][4] = 0.3f, p->p[2][1] = mix;
}
// Colour mix with a colour whose luminance is about -0.00099 (the luminance plus 0.001 near 0):
// a gain of about 5 x 10^4 a unit of strength, mixed samples far past 65535 and 2^31 / 65535 on
// both sides.
// Colour filter at hue h, strength k and intensity slider e (the intensity is 1 - e), mix 100 %.
// A strength of 1.2499 at hue 0 brings the weights' sum near 0: a scale of about 8 x 10^3.
void colourFilter(Params* p, float h, float k, float e) {
    p->p[0][0] = h, p->p[1][0] = k, p->p[2][0] = e, p->p[3][1] = 100.0f;
}
void colourMixHugeGain(Params* p, float a) {
    p->p[0][0] = a, p->p[1][2] = 1.0f, p->p[1][3] = 0.0f, p->p[1][4] = -(p->lumr + 0.00099f) / p->lumb;
    p->p[2][1] = 100.0f;
}

void lightShadow(Params* p, float highlight, float shadow, float mix) {
    p->p[0][0] = highlight, p->p[1][0] = shadow, p->p[2][1] = mix;
}
// Colour light/shadow at the bench's settings with other luminance weights: one below 0 (the
// luminance of some pixels below 0, a share above 1) and weights of sum 1.7 (above 1).
void lightShadowNegativeBlue(Params* p) {
    lightShadow(p, 0.5f, 0.5f, 100.0f);
    p->lumr = 0.3f, p->lumg = 0.8f, p->lumb = -0.1f;
}
void lightShadowHeavy(Params* p) {
    lightShadow(p, 0.5f, 0.5f, 100.0f);
    p->lumr = 0.5f, p->lumg = 0.9f, p->lumb = 0.3f;
}
// The RGB transformation with each channel's gamma moved (black 0, white 1; the bench's gammas
// and one gamma for all channels) and with moved black and white points.
void rgbGammas(Params* p, float r, float g, float b) {
    const float gamma[3] = {r, g, b};
    for (int c = 0; c < 3; ++c) p->p[3 * c][0] = 0.0f, p->p[3 * c + 1][0] = gamma[c], p->p[3 * c + 2][0] = 1.0f;
    p->p[9][1] = 100.0f;
}
void rgbPoints(Params* p) {
    const float s[9] = {0.2f, 0.8f, 0.7f, 0.1f, 0.2f, 0.9f, 0.05f, 0.5f, 0.6f};
    for (int k = 0; k < 9; ++k) p->p[k][0] = s[k];
    p->p[9][1] = 100.0f;
}
void weighed(Params* p, float r, float g, float b, float mix) {
    p->p[0][0] = r, p->p[1][0] = g, p->p[2][0] = b, p->p[3][1] = mix;
}

struct RowPinCase {
    const char* name;
    FilterDriver driver;
    void (*setup)(Params*);
    int w, h;
    RowPicture picture = RowPicture::Patterned;
};

// The bench's settings on every width; then weights of both signs of the slopes, the curve
// pair's extremes, darkening and brightening of the exposure (0.5 is the identity gain) and
// black points high enough to clip, each with a mix where the filter has one; greyscale weights
// past the slider, and widths of 65 and 129 pixels (bands longer than a few runs of sixteen);
// every grey (no spread: the saturation from the spread's stand-in 0.001, which moves a grey
// sample only here and there, with a large weight).
const RowPinCase kRowPinCases[] = {
    {"GreyDefaultsOne", MP_calcPixelGreyscale, greyDefaults, 1, 37},
    {"GreyDefaultsSeven", MP_calcPixelGreyscale, greyDefaults, 7, 23},
    {"GreyWeightsFifteen", MP_calcPixelGreyscale, greyRising, 15, 19},
    {"GreyWeightsSeventeen", MP_calcPixelGreyscale, greyFalling, 17, 13},
    {"GreyDefaultsWide", MP_calcPixelGreyscale, greyDefaults, 601, 7},
    {"GreyWeightsWide", MP_calcPixelGreyscale, greyOther, 601, 5},
    {"GreyMixSixtyOne", MP_calcPixelGreyscale, greyMix, 61, 11},
    {"GreyPastSliderSixtyFive", MP_calcPixelGreyscale, greyPastSlider, 65, 9},
    {"GreyDefaultsHundredTwentyNine", MP_calcPixelGreyscale, greyDefaults, 129, 3},
    {"GreyAllGreysPastSlider", MP_calcPixelGreyscale, greyPastSlider, 256, 256, RowPicture::Greys},
    {"GreyDefaultsRandom", MP_calcPixelGreyscale, greyDefaults, 601, 23, RowPicture::Random},
    {"GreyDefaultsRandomSeventeen", MP_calcPixelGreyscale, greyDefaults, 17, 29, RowPicture::Random},
    {"GreyEqualZeroRandom", MP_calcPixelGreyscale, greyEqual<0>, 61, 19, RowPicture::Random},
    {"GreyEqualQuarterRandom", MP_calcPixelGreyscale, greyEqualQuarter, 65, 17, RowPicture::Random},
    {"GreyEqualThreeTenthsRandom", MP_calcPixelGreyscale, greyEqual<3>, 129, 9, RowPicture::Random},
    {"GreyEqualOneRandom", MP_calcPixelGreyscale, greyEqual<10>, 601, 5, RowPicture::Random},
    {"GreyEqualTwoPastSlider", MP_calcPixelGreyscale, greyEqual<20>, 33, 31, RowPicture::Random},
    {"GreyEqualBelowSlider", MP_calcPixelGreyscale, greyEqual<-5>, 31, 33, RowPicture::Random},
    {"GreyRedMovedRandom", MP_calcPixelGreyscale, greyOneMoved<0>, 47, 21, RowPicture::Random},
    {"GreyCyanMovedRandom", MP_calcPixelGreyscale, greyOneMoved<3>, 47, 21, RowPicture::Random},
    {"GreyMagentaMovedRandom", MP_calcPixelGreyscale, greyOneMoved<5>, 47, 21, RowPicture::Random},
    {"GreyEqualAllGreys", MP_calcPixelGreyscale, greyEqualQuarter, 256, 256, RowPicture::Greys},
    {"ShadowBenchOne", MP_calcPixelColorLightShadow, [](Params* p) { lightShadow(p, 0.5f, 0.5f, 100.0f); }, 1, 37},
    {"ShadowBenchSeven", MP_calcPixelColorLightShadow, [](Params* p) { lightShadow(p, 0.5f, 0.5f, 100.0f); }, 7, 23},
    {"ShadowFifteen", MP_calcPixelColorLightShadow, [](Params* p) { lightShadow(p, 1.0f, 0.0f, 100.0f); }, 15, 19},
    {"ShadowSeventeen", MP_calcPixelColorLightShadow, [](Params* p) { lightShadow(p, 0.0f, 1.0f, 100.0f); }, 17, 13},
    {"ShadowBenchWide", MP_calcPixelColorLightShadow, [](Params* p) { lightShadow(p, 0.5f, 0.5f, 100.0f); }, 601, 7},
    {"ShadowWide", MP_calcPixelColorLightShadow, [](Params* p) { lightShadow(p, 0.2f, 0.9f, 100.0f); }, 601, 5},
    {"ShadowMixSixtyOne", MP_calcPixelColorLightShadow, [](Params* p) { lightShadow(p, 0.7f, 0.3f, 60.0f); }, 61, 11},
    {"ShadowBenchRandom", MP_calcPixelColorLightShadow, [](Params* p) { lightShadow(p, 0.5f, 0.5f, 100.0f); }, 601, 23, RowPicture::Random},
    {"ShadowBenchRandomSeventeen", MP_calcPixelColorLightShadow, [](Params* p) { lightShadow(p, 0.5f, 0.5f, 100.0f); }, 17, 29, RowPicture::Random},
    {"ShadowBenchEveryWord", MP_calcPixelColorLightShadow, [](Params* p) { lightShadow(p, 0.5f, 0.5f, 100.0f); }, 256, 256, RowPicture::EveryWord},
    {"ShadowBenchAllGreys", MP_calcPixelColorLightShadow, [](Params* p) { lightShadow(p, 0.5f, 0.5f, 100.0f); }, 256, 256, RowPicture::Greys},
    {"ShadowSteepRandom", MP_calcPixelColorLightShadow, [](Params* p) { lightShadow(p, 1.0f, 0.0f, 100.0f); }, 65, 17, RowPicture::Random},
    {"ShadowFlatRandom", MP_calcPixelColorLightShadow, [](Params* p) { lightShadow(p, 0.0f, 1.0f, 100.0f); }, 129, 9, RowPicture::Random},
    {"ShadowNegativeBlueRandom", MP_calcPixelColorLightShadow, lightShadowNegativeBlue, 601, 7, RowPicture::Random},
    {"ShadowHeavyThirtyThree", MP_calcPixelColorLightShadow, lightShadowHeavy, 33, 31},
    {"ShadowMixRandom", MP_calcPixelColorLightShadow, [](Params* p) { lightShadow(p, 0.5f, 0.5f, 60.0f); }, 61, 11, RowPicture::Random},
    {"ShadowBenchThirtyOneRandom", MP_calcPixelColorLightShadow, [](Params* p) { lightShadow(p, 0.5f, 0.5f, 100.0f); }, 31, 13, RowPicture::Random},
    {"ShadowBenchFortySeven", MP_calcPixelColorLightShadow, [](Params* p) { lightShadow(p, 0.5f, 0.5f, 100.0f); }, 47, 11},
    {"ShadowBenchSixtyThreeRandom", MP_calcPixelColorLightShadow, [](Params* p) { lightShadow(p, 0.5f, 0.5f, 100.0f); }, 63, 9, RowPicture::Random},
    {"ShadowEqualSteepNinetySevenRandom", MP_calcPixelColorLightShadow, [](Params* p) { lightShadow(p, 0.9f, 0.9f, 100.0f); }, 97, 7, RowPicture::Random},
    {"ShadowEqualFlatThirtyThreeRandom", MP_calcPixelColorLightShadow, [](Params* p) { lightShadow(p, 0.1f, 0.1f, 100.0f); }, 33, 15, RowPicture::Random},
    {"ShadowEqualMixFortyNineRandom", MP_calcPixelColorLightShadow, [](Params* p) { lightShadow(p, 0.3f, 0.3f, 40.0f); }, 49, 7, RowPicture::Random},
    {"RGBGammasEveryWord", MP_calcPixelRGBTransform, [](Params* p) { rgbGammas(p, 0.3f, 0.4f, 0.6f); }, 256, 256, RowPicture::EveryWord},
    {"RGBGammasRandom", MP_calcPixelRGBTransform, [](Params* p) { rgbGammas(p, 0.3f, 0.4f, 0.6f); }, 601, 7, RowPicture::Random},
    {"RGBGammasOne", MP_calcPixelRGBTransform, [](Params* p) { rgbGammas(p, 0.3f, 0.4f, 0.6f); }, 1, 37},
    {"RGBGammasFiveRandom", MP_calcPixelRGBTransform, [](Params* p) { rgbGammas(p, 0.3f, 0.4f, 0.6f); }, 5, 29, RowPicture::Random},
    {"RGBGammasNineteen", MP_calcPixelRGBTransform, [](Params* p) { rgbGammas(p, 0.3f, 0.4f, 0.6f); }, 19, 13},
    {"RGBGammasSixtyOneRandom", MP_calcPixelRGBTransform, [](Params* p) { rgbGammas(p, 0.3f, 0.4f, 0.6f); }, 61, 11, RowPicture::Random},
    {"RGBOneGammaEveryWord", MP_calcPixelRGBTransform, [](Params* p) { rgbGammas(p, 0.8f, 0.8f, 0.8f); }, 256, 256, RowPicture::EveryWord},
    {"RGBSteepGammasEveryWord", MP_calcPixelRGBTransform, [](Params* p) { rgbGammas(p, 0.0f, 1.0f, 0.05f); }, 256, 256, RowPicture::EveryWord},
    {"RGBPointsEveryWord", MP_calcPixelRGBTransform, rgbPoints, 256, 256, RowPicture::EveryWord},
    {"WeighedMixedOne", MP_calcPixelWeighedRGB, [](Params* p) { weighed(p, 1.0f, 0.3f, 0.6f, 100.0f); }, 1, 37},
    {"WeighedStrongSeventeen", MP_calcPixelWeighedRGB, [](Params* p) { weighed(p, 0.8f, 0.8f, 0.8f, 100.0f); }, 17, 13},
    {"WeighedBenchWide", MP_calcPixelWeighedRGB, [](Params* p) { weighed(p, 0.05f, 0.05f, 0.05f, 100.0f); }, 601, 7},
    {"WeighedMixedWide", MP_calcPixelWeighedRGB, [](Params* p) { weighed(p, 1.0f, 0.3f, 0.6f, 100.0f); }, 601, 5},
    {"WeighedMixSixtyOne", MP_calcPixelWeighedRGB, [](Params* p) { weighed(p, 0.6f, 0.0f, 0.9f, 50.0f); }, 61, 11},
    {"SyntheticBenchOne", MP_calcPixelSyntheticExposePicture, [](Params* p) { p->p[0][0] = 0.7f; }, 1, 37},
    {"SyntheticBenchSeven", MP_calcPixelSyntheticExposePicture, [](Params* p) { p->p[0][0] = 0.7f; }, 7, 23},
    {"SyntheticDarkFifteen", MP_calcPixelSyntheticExposePicture, [](Params* p) { p->p[0][0] = 0.2f; }, 15, 19},
    {"SyntheticIdentitySeventeen", MP_calcPixelSyntheticExposePicture, [](Params* p) { p->p[0][0] = 0.5f; }, 17, 13},
    {"SyntheticBenchWide", MP_calcPixelSyntheticExposePicture, [](Params* p) { p->p[0][0] = 0.7f; }, 601, 7},
    {"SyntheticBrightWide", MP_calcPixelSyntheticExposePicture, [](Params* p) { p->p[0][0] = 1.0f; }, 601, 5},
    {"SyntheticDarkWide", MP_calcPixelSyntheticExposePicture, [](Params* p) { p->p[0][0] = 0.0f; }, 601, 5},
    {"SyntheticBrightSixtyFive", MP_calcPixelSyntheticExposePicture, [](Params* p) { p->p[0][0] = 0.9f; }, 65, 9},
    {"SyntheticDarkHundredTwentyNine", MP_calcPixelSyntheticExposePicture, [](Params* p) { p->p[0][0] = 0.35f; }, 129, 3},
    {"ReExposeBenchEveryWord", MP_calcPixelReExposePicture, [](Params* p) { reExpose(p, 0.5f, 0.7f); }, 256, 256, RowPicture::EveryWord},
    {"ReExposeDarkEveryWord", MP_calcPixelReExposePicture, [](Params* p) { reExpose(p, 0.8f, 0.1f); }, 256, 256, RowPicture::EveryWord},
    {"ReExposeBenchOne", MP_calcPixelReExposePicture, [](Params* p) { reExpose(p, 0.5f, 0.7f); }, 1, 37},
    {"ReExposeBenchSeven", MP_calcPixelReExposePicture, [](Params* p) { reExpose(p, 0.5f, 0.7f); }, 7, 23},
    {"ReExposeBenchWide", MP_calcPixelReExposePicture, [](Params* p) { reExpose(p, 0.5f, 0.7f); }, 601, 7, RowPicture::Random},
    {"TemperatureBenchEveryWord", MP_calcPixelColorTemperature, [](Params* p) { temperature(p, 0.6f, 1.0f, 100.0f); }, 256, 256, RowPicture::EveryWord},
    {"TemperatureColdEveryWord", MP_calcPixelColorTemperature, [](Params* p) { temperature(p, 0.1f, 1.0f, 100.0f); }, 256, 256, RowPicture::EveryWord},
    {"TemperatureBenchOne", MP_calcPixelColorTemperature, [](Params* p) { temperature(p, 0.6f, 1.0f, 100.0f); }, 1, 37},
    {"TemperatureBenchSeven", MP_calcPixelColorTemperature, [](Params* p) { temperature(p, 0.6f, 1.0f, 100.0f); }, 7, 23},
    {"TemperatureBenchWide", MP_calcPixelColorTemperature, [](Params* p) { temperature(p, 0.6f, 1.0f, 100.0f); }, 601, 7, RowPicture::Random},
    {"TemperatureHalfCurveSeventeen", MP_calcPixelColorTemperature, [](Params* p) { temperature(p, 0.6f, 0.5f, 100.0f); }, 17, 13},
    {"TemperatureMixFifteen", MP_calcPixelColorTemperature, [](Params* p) { temperature(p, 0.8f, 1.0f, 60.0f); }, 15, 19},
    {"SyntheticBenchEveryWord", MP_calcPixelSyntheticExposePicture, [](Params* p) { p->p[0][0] = 0.7f; }, 256, 256, RowPicture::EveryWord},
    {"SyntheticDarkRandomSeventeen", MP_calcPixelSyntheticExposePicture, [](Params* p) { p->p[0][0] = 0.1f; }, 17, 29, RowPicture::Random},
    {"SyntheticBrightRandomSixtyOne", MP_calcPixelSyntheticExposePicture, [](Params* p) { p->p[0][0] = 0.8f; }, 61, 11, RowPicture::Random},
    {"SyntheticPastSliderRandom", MP_calcPixelSyntheticExposePicture, syntheticPastSlider, 601, 5, RowPicture::Random},
    {"SyntheticNegativeBlueRandom", MP_calcPixelSyntheticExposePicture, syntheticNegativeBlue, 129, 9, RowPicture::Random},
    {"SyntheticNegativeBlueDark", MP_calcPixelSyntheticExposePicture, syntheticNegativeBlueDark, 33, 31, RowPicture::Random},
    {"ReExposeBrightRandomThirtyThree", MP_calcPixelReExposePicture, [](Params* p) { reExpose(p, 0.2f, 0.9f); }, 33, 31, RowPicture::Random},
    {"TemperatureWarmRandomSixtyFive", MP_calcPixelColorTemperature, [](Params* p) { temperature(p, 0.9f, 1.0f, 100.0f); }, 65, 17, RowPicture::Random},
    // Grey ink: the bench's strength, near 0 and 1, strengths past the slider on both sides (samples
    // below 0 and past 65535 before the conversion), a flat curve below 1 and a final mix.
    {"InkBenchOne", MP_calcPixelColorTint, [](Params* p) { greyInk(p, 0.1f, 1.0f, 100.0f); }, 1, 37},
    {"InkBenchSeventeen", MP_calcPixelColorTint, [](Params* p) { greyInk(p, 0.1f, 1.0f, 100.0f); }, 17, 13},
    {"InkBenchWideRandom", MP_calcPixelColorTint, [](Params* p) { greyInk(p, 0.1f, 1.0f, 100.0f); }, 601, 7, RowPicture::Random},
    {"InkBenchEveryWord", MP_calcPixelColorTint, [](Params* p) { greyInk(p, 0.1f, 1.0f, 100.0f); }, 256, 256, RowPicture::EveryWord},
    {"InkFaintSeven", MP_calcPixelColorTint, [](Params* p) { greyInk(p, 0.0001f, 1.0f, 100.0f); }, 7, 23, RowPicture::Random},
    {"InkFullFifteen", MP_calcPixelColorTint, [](Params* p) { greyInk(p, 1.0f, 1.0f, 100.0f); }, 15, 19},
    {"InkPastSliderEveryWord", MP_calcPixelColorTint, [](Params* p) { greyInk(p, 1.5f, 1.0f, 100.0f); }, 256, 256, RowPicture::EveryWord},
    {"InkBelowSliderEveryWord", MP_calcPixelColorTint, [](Params* p) { greyInk(p, -0.5f, 1.0f, 100.0f); }, 256, 256, RowPicture::EveryWord},
    {"InkHalfCurveSixtyFive", MP_calcPixelColorTint, [](Params* p) { greyInk(p, 0.3f, 0.5f, 100.0f); }, 65, 9, RowPicture::Random},
    {"InkMixThirtyThree", MP_calcPixelColorTint, [](Params* p) { greyInk(p, 0.1f, 1.0f, 60.0f); }, 33, 31},
    // Colour mix: the bench's settings on every word and on wide random rows, strength 0, and gains
    // that take the mixed samples far past both clamps at strengths of 0.5 and 0.3.
    {"MixBenchEveryWord", MP_calcPixelColorMix, [](Params* p) { colourMix(p, 0.5f, 100.0f); }, 256, 256, RowPicture::EveryWord},
    {"MixBenchWideRandom", MP_calcPixelColorMix, [](Params* p) { colourMix(p, 0.5f, 100.0f); }, 601, 7, RowPicture::Random},
    {"MixBenchOne", MP_calcPixelColorMix, [](Params* p) { colourMix(p, 0.5f, 100.0f); }, 1, 37},
    {"MixZeroSeventeenRandom", MP_calcPixelColorMix, [](Params* p) { colourMix(p, 0.0f, 100.0f); }, 17, 29, RowPicture::Random},
    {"MixHugeGainHalfEveryWord", MP_calcPixelColorMix, [](Params* p) { colourMixHugeGain(p, 0.5f); }, 256, 256, RowPicture::EveryWord},
    {"MixHugeGainRandom", MP_calcPixelColorMix, [](Params* p) { colourMixHugeGain(p, 0.3f); }, 601, 7, RowPicture::Random},
    // Colour filter: the bench's settings (intensity 1) on every word, wide random rows and one
    // pixel wide; intensities of 0.5 and 0; a scale of about 8 x 10^3 at intensity 1 and at
    // intensity 3 (past the slider: mixed samples far past 65535 and 2^31).
    {"FilterBenchEveryWord", MP_calcPixelColorFilter, [](Params* p) { colourFilter(p, 0.0f, 0.3f, 0.0f); }, 256, 256, RowPicture::EveryWord},
    {"FilterBenchWideRandom", MP_calcPixelColorFilter, [](Params* p) { colourFilter(p, 0.0f, 0.3f, 0.0f); }, 601, 7, RowPicture::Random},
    {"FilterBenchOne", MP_calcPixelColorFilter, [](Params* p) { colourFilter(p, 0.0f, 0.3f, 0.0f); }, 1, 37},
    {"FilterHalfSeventeenRandom", MP_calcPixelColorFilter, [](Params* p) { colourFilter(p, 0.1f, 1.0f, 0.5f); }, 17, 29, RowPicture::Random},
    {"FilterNoIntensityThirtyThree", MP_calcPixelColorFilter, [](Params* p) { colourFilter(p, 0.6f, 0.8f, 1.0f); }, 33, 31, RowPicture::Random},
    {"FilterHugeScaleEveryWord", MP_calcPixelColorFilter, [](Params* p) { colourFilter(p, 0.0f, 1.2499f, 0.0f); }, 256, 256, RowPicture::EveryWord},
    {"FilterHugeScalePastIntensityEveryWord", MP_calcPixelColorFilter, [](Params* p) { colourFilter(p, 0.0f, 1.2499f, -2.0f); }, 256, 256, RowPicture::EveryWord},
    // Colour filter at settings whose weighted sum of white lies just past 65535 (65535.004: the
    // bound kept) and just within it (65534.996), at intensities 1 and 0.5.
    {"FilterJustPastBoundEveryWord", MP_calcPixelColorFilter, [](Params* p) { colourFilter(p, 0.1f, 0.1f, 0.0f); }, 256, 256, RowPicture::EveryWord},
    {"FilterJustWithinBoundHalfRandom", MP_calcPixelColorFilter, [](Params* p) { colourFilter(p, 0.3f, 0.1f, 0.5f); }, 601, 29, RowPicture::Random},
    // One negative weight (red at hue 0.5, strength 0.5): the largest weighted sum at green and
    // blue 65535, red 0, at intensity 1.
    {"FilterCyanHalfStrengthRandom", MP_calcPixelColorFilter, [](Params* p) { colourFilter(p, 0.5f, 0.5f, 0.0f); }, 601, 29, RowPicture::Random},
};
constexpr size_t kRowPinCount = sizeof kRowPinCases / sizeof kRowPinCases[0];

// The weighted RGB's black points from a window of values: bands with a remainder, more than
// 4096 groups of sixteen pixels (the lane counters widened on the way) and more than 65535 in one
// band, channels whose K-th smallest sample is black and channels apart from each other (the
// gradient alone), and the bright grid that misleads the window.
struct WindowPinCase {
    const char* name;
    float r, g, b;
    int w, h;
    RowPicture picture;
};
const WindowPinCase kWindowPinCases[] = {
    {"WindowBench", 0.05f, 0.05f, 0.05f, 601, 120, RowPicture::Patterned},
    {"WindowStrong", 0.3f, 0.5f, 0.4f, 603, 97, RowPicture::Patterned},
    {"WindowWide", 0.1f, 0.6f, 0.2f, 1500, 70, RowPicture::Patterned},
    {"WindowDecoy", 0.05f, 0.2f, 0.3f, 601, 120, RowPicture::Decoy},
    {"WindowGradient", 0.05f, 0.05f, 0.05f, 601, 120, RowPicture::Gradient},
    {"WindowDarkEdge", 0.3f, 0.2f, 0.4f, 601, 120, RowPicture::DarkEdge},
    {"WindowLarge", 0.05f, 0.3f, 0.8f, 1101, 1000, RowPicture::Gradient},
    {"WindowLargeStrong", 1.0f, 0.9f, 0.7f, 1101, 1000, RowPicture::Gradient},
};
constexpr size_t kWindowPinCount = sizeof kWindowPinCases / sizeof kWindowPinCases[0];

const uint64_t kWindowPinHashes[][2] = {
    {0xe5fb4595b7bbb457ull, 0xe5fb4595b7bbb457ull},  // WindowBench
    {0x5127089a3e86491dull, 0x5127089a3e86491dull},  // WindowStrong
    {0xe47c9f2a64d7aef2ull, 0xe47c9f2a64d7aef2ull},  // WindowWide
    {0x2a86e895a3999d5dull, 0x2a86e895a3999d5dull},  // WindowDecoy
    {0x8934a1ebfa7edfd7ull, 0x8934a1ebfa7edfd7ull},  // WindowGradient
    {0xe8dc9b12aeb10d13ull, 0xe8dc9b12aeb10d13ull},  // WindowDarkEdge
    {0x8d4477801b812099ull, 0x8d4477801b812099ull},  // WindowLarge
    {0xc8156eb82352f0f6ull, 0xc8156eb82352f0f6ull},  // WindowLargeStrong
};

// Normalise's levels from its sample grid (every pixel up to a shorter side of 500, then every
// second, third and fourth): grid rows whose point count leaves every remainder of eight, bands
// of 1 and 8 threads, greys whose channel means tie with the levels, the edge pixels among random
// ones, bright pixels on a grid, a dark last column block, and the bench's and moved strengths of
// both forms.
struct NormalisePinCase {
    const char* name;
    bool rgb;
    float s[6];
    int w, h;
    RowPicture picture;
};
const NormalisePinCase kNormalisePinCases[] = {
    {"NormaliseBenchThree", false, {0.5f, 0.5f}, 3, 37, RowPicture::Patterned},
    {"NormaliseBenchSixtyOne", false, {0.5f, 0.5f}, 61, 45, RowPicture::Patterned},
    {"NormaliseGreys", false, {0.5f, 0.5f}, 257, 255, RowPicture::Greys},
    {"NormaliseStrongDecoy", false, {1.0f, 0.9f}, 97, 131, RowPicture::Decoy},
    {"NormaliseRGBBenchGreys", true, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, 257, 255, RowPicture::Greys},
    {"NormaliseRGBMixedRandom", true, {0.1f, 0.9f, 0.5f, 0.2f, 1.0f, 0.0f}, 97, 131, RowPicture::Random},
    {"NormaliseSecondDarkEdge", false, {0.5f, 0.5f}, 603, 503, RowPicture::DarkEdge},
    {"NormaliseRGBSecondDecoy", true, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, 601, 509, RowPicture::Decoy},
    {"NormaliseThirdPatterned", false, {0.5f, 0.5f}, 1009, 1003, RowPicture::Patterned},
    {"NormaliseRGBThirdStrong", true, {1.0f, 1.0f, 0.8f, 0.9f, 0.3f, 1.0f}, 1013, 1001, RowPicture::Random},
    {"NormaliseFourthBench", false, {0.5f, 0.5f}, 1529, 1503, RowPicture::Gradient},
    {"NormaliseRGBFourthBench", true, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, 1503, 1531, RowPicture::DarkEdge},
};
constexpr size_t kNormalisePinCount = sizeof kNormalisePinCases / sizeof kNormalisePinCases[0];

const uint64_t kNormalisePinHashes[][2] = {
    {0xe8e655feae75f8edull, 0xe8e655feae75f8edull},  // NormaliseBenchThree
    {0xb068fc5cb0e59600ull, 0xb068fc5cb0e59600ull},  // NormaliseBenchSixtyOne
    {0x0773d9e65237a18eull, 0x0773d9e65237a18eull},  // NormaliseGreys
    {0x21b63cbb2992d6d4ull, 0x21b63cbb2992d6d4ull},  // NormaliseStrongDecoy
    {0xaa598c72939177b9ull, 0xaa598c72939177b9ull},  // NormaliseRGBBenchGreys
    {0x968a9965271de4a6ull, 0x968a9965271de4a6ull},  // NormaliseRGBMixedRandom
    {0xf9237c7603577bc8ull, 0xf9237c7603577bc8ull},  // NormaliseSecondDarkEdge
    {0x8bc286322b357640ull, 0x8bc286322b357640ull},  // NormaliseRGBSecondDecoy
    {0xf6354bfb07b6e590ull, 0xf6354bfb07b6e590ull},  // NormaliseThirdPatterned
    {0xe37b296f6b7b57d9ull, 0xe37b296f6b7b57d9ull},  // NormaliseRGBThirdStrong
    {0x5a313e9d303dcc76ull, 0x5a313e9d303dcc76ull},  // NormaliseFourthBench
    {0xed08710f86648368ull, 0xed08710f86648368ull},  // NormaliseRGBFourthBench
};

const uint64_t kRowPinHashes[][2] = {
    {0x4b9ed2f32bdd94c6ull, 0x4b9ed2f32bdd94c6ull},  // GreyDefaultsOne
    {0xed4073debe318c86ull, 0xed4073debe318c86ull},  // GreyDefaultsSeven
    {0x302caaba0777c761ull, 0x302caaba0777c761ull},  // GreyWeightsFifteen
    {0x3b3b0d019e0a951full, 0x3b3b0d019e0a951full},  // GreyWeightsSeventeen
    {0x95a10e0254e44926ull, 0x95a10e0254e44926ull},  // GreyDefaultsWide
    {0x51d7bcd65ac29612ull, 0x51d7bcd65ac29612ull},  // GreyWeightsWide
    {0x3d7a2bba2d83c7e8ull, 0x3d7a2bba2d83c7e8ull},  // GreyMixSixtyOne
    {0xb42fa44b82de70dbull, 0xb42fa44b82de70dbull},  // GreyPastSliderSixtyFive
    {0x12713456bb1c7d3full, 0x12713456bb1c7d3full},  // GreyDefaultsHundredTwentyNine
    {0x43b8c0159d4261d8ull, 0x43b8c0159d4261d8ull},  // GreyAllGreysPastSlider
    {0x23a0ccc537813c05ull, 0x23a0ccc537813c05ull},  // GreyDefaultsRandom
    {0x0b76bc860dc117fbull, 0x0b76bc860dc117fbull},  // GreyDefaultsRandomSeventeen
    {0xd0019cb766349394ull, 0xd0019cb766349394ull},  // GreyEqualZeroRandom
    {0xd83ddc03bc09d6dfull, 0xd83ddc03bc09d6dfull},  // GreyEqualQuarterRandom
    {0x80a0e0b23b5c4a7bull, 0x80a0e0b23b5c4a7bull},  // GreyEqualThreeTenthsRandom
    {0x899f71a8b9caac6aull, 0x899f71a8b9caac6aull},  // GreyEqualOneRandom
    {0xb311d0dea3c1880cull, 0xb311d0dea3c1880cull},  // GreyEqualTwoPastSlider
    {0x50cf80f4d0428e2eull, 0x50cf80f4d0428e2eull},  // GreyEqualBelowSlider
    {0x5e4287ddef707a6bull, 0x5e4287ddef707a6bull},  // GreyRedMovedRandom
    {0x6510e5d7e784af2cull, 0x6510e5d7e784af2cull},  // GreyCyanMovedRandom
    {0x26536e4b3d4f91b0ull, 0x26536e4b3d4f91b0ull},  // GreyMagentaMovedRandom
    {0xb6ffe2088148ca2bull, 0xb6ffe2088148ca2bull},  // GreyEqualAllGreys
    {0x63c8e68d371a02dbull, 0x63c8e68d371a02dbull},  // ShadowBenchOne
    {0xd03f0cb44bcdec52ull, 0xd03f0cb44bcdec52ull},  // ShadowBenchSeven
    {0x09313e4cd8cd0012ull, 0x09313e4cd8cd0012ull},  // ShadowFifteen
    {0xd118adb87ccc6575ull, 0xd118adb87ccc6575ull},  // ShadowSeventeen
    {0xa1eb0c001c39dd55ull, 0xa1eb0c001c39dd55ull},  // ShadowBenchWide
    {0x8ca449dfae3b2c46ull, 0x8ca449dfae3b2c46ull},  // ShadowWide
    {0x88e70b3900807f1bull, 0x88e70b3900807f1bull},  // ShadowMixSixtyOne
    {0x447c7252deaeee0eull, 0x447c7252deaeee0eull},  // ShadowBenchRandom
    {0x612c8e7642a52a1eull, 0x612c8e7642a52a1eull},  // ShadowBenchRandomSeventeen
    {0xed403638d1667ec3ull, 0xed403638d1667ec3ull},  // ShadowBenchEveryWord
    {0xdd0d0bee88dfd2a0ull, 0xdd0d0bee88dfd2a0ull},  // ShadowBenchAllGreys
    {0x36d0fd357cdc7e69ull, 0x36d0fd357cdc7e69ull},  // ShadowSteepRandom
    {0x32252aad63dc3077ull, 0x32252aad63dc3077ull},  // ShadowFlatRandom
    {0xbadea71845df0ebaull, 0xbadea71845df0ebaull},  // ShadowNegativeBlueRandom
    {0x6d803bdc2344b830ull, 0x6d803bdc2344b830ull},  // ShadowHeavyThirtyThree
    {0xefee1ebf925094f3ull, 0xefee1ebf925094f3ull},  // ShadowMixRandom
    {0x780309ef342372e3ull, 0x780309ef342372e3ull},  // ShadowBenchThirtyOneRandom
    {0xbb8d858727d2a4a1ull, 0xbb8d858727d2a4a1ull},  // ShadowBenchFortySeven
    {0x1f8ecf543b6a2c9bull, 0x1f8ecf543b6a2c9bull},  // ShadowBenchSixtyThreeRandom
    {0x252de70488206f0aull, 0x252de70488206f0aull},  // ShadowEqualSteepNinetySevenRandom
    {0x2781a6b026259582ull, 0x2781a6b026259582ull},  // ShadowEqualFlatThirtyThreeRandom
    {0x20ebdbf49d0d7c8eull, 0x20ebdbf49d0d7c8eull},  // ShadowEqualMixFortyNineRandom
    {0xd38f8f796da72a57ull, 0xd38f8f796da72a57ull},  // RGBGammasEveryWord
    {0x71adf6a9a62022d3ull, 0x71adf6a9a62022d3ull},  // RGBGammasRandom
    {0xa855ba97836538a0ull, 0xa855ba97836538a0ull},  // RGBGammasOne
    {0xc42005578e09c91full, 0xc42005578e09c91full},  // RGBGammasFiveRandom
    {0x683ae3e097c45518ull, 0x683ae3e097c45518ull},  // RGBGammasNineteen
    {0xb2170e9e00ecbd30ull, 0xb2170e9e00ecbd30ull},  // RGBGammasSixtyOneRandom
    {0x5081b4fda2ccbfeeull, 0x5081b4fda2ccbfeeull},  // RGBOneGammaEveryWord
    {0x691341e201fc8a88ull, 0x691341e201fc8a88ull},  // RGBSteepGammasEveryWord
    {0x311b4bfdef18cc33ull, 0x311b4bfdef18cc33ull},  // RGBPointsEveryWord
    {0xee63260042415b66ull, 0xee63260042415b66ull},  // WeighedMixedOne
    {0xbc75f7d49fa45b59ull, 0xbc75f7d49fa45b59ull},  // WeighedStrongSeventeen
    {0x50b1c29bdcdd3bb1ull, 0x50b1c29bdcdd3bb1ull},  // WeighedBenchWide
    {0x589a52dc44f50711ull, 0x589a52dc44f50711ull},  // WeighedMixedWide
    {0xc35460deaa0d05d1ull, 0xc35460deaa0d05d1ull},  // WeighedMixSixtyOne
    {0xeaf3b826e3f5d2a7ull, 0xeaf3b826e3f5d2a7ull},  // SyntheticBenchOne
    {0x56a8cc6c156c6cbfull, 0x56a8cc6c156c6cbfull},  // SyntheticBenchSeven
    {0x3a4c9faca059d70dull, 0x3a4c9faca059d70dull},  // SyntheticDarkFifteen
    {0x629aaf7603413fd3ull, 0x629aaf7603413fd3ull},  // SyntheticIdentitySeventeen
    {0x61e64d33e2999859ull, 0x61e64d33e2999859ull},  // SyntheticBenchWide
    {0xbea0a2f2dc9d35d6ull, 0xbea0a2f2dc9d35d6ull},  // SyntheticBrightWide
    {0x310359b4a054d0eaull, 0x310359b4a054d0eaull},  // SyntheticDarkWide
    {0xb0199c20bac88a8bull, 0xb0199c20bac88a8bull},  // SyntheticBrightSixtyFive
    {0x30917b1ce9cc55ebull, 0x30917b1ce9cc55ebull},  // SyntheticDarkHundredTwentyNine
    {0xbc1b45d77e202480ull, 0xbc1b45d77e202480ull},  // ReExposeBenchEveryWord
    {0xcc04d75c37c1fd8bull, 0xcc04d75c37c1fd8bull},  // ReExposeDarkEveryWord
    {0x972eb136d70b0e9eull, 0x972eb136d70b0e9eull},  // ReExposeBenchOne
    {0x821ca5df2d047d81ull, 0x821ca5df2d047d81ull},  // ReExposeBenchSeven
    {0xc4f945d54ccdbf2full, 0xc4f945d54ccdbf2full},  // ReExposeBenchWide
    {0x48f45be7a8b2d1a7ull, 0x48f45be7a8b2d1a7ull},  // TemperatureBenchEveryWord
    {0x6b2f0f4234119a8dull, 0x6b2f0f4234119a8dull},  // TemperatureColdEveryWord
    {0x8ec9d36300374b84ull, 0x8ec9d36300374b84ull},  // TemperatureBenchOne
    {0xe51cb986b9b4ad91ull, 0xe51cb986b9b4ad91ull},  // TemperatureBenchSeven
    {0x1693a2e330965fb8ull, 0x1693a2e330965fb8ull},  // TemperatureBenchWide
    {0x52bf12e34db48951ull, 0x52bf12e34db48951ull},  // TemperatureHalfCurveSeventeen
    {0x1154ac85c1e02a86ull, 0x1154ac85c1e02a86ull},  // TemperatureMixFifteen
    {0x3fcb27bda9b96e24ull, 0x3fcb27bda9b96e24ull},  // SyntheticBenchEveryWord
    {0xb617a5cae62cb808ull, 0xb617a5cae62cb808ull},  // SyntheticDarkRandomSeventeen
    {0x2a481bf62b5df19bull, 0x2a481bf62b5df19bull},  // SyntheticBrightRandomSixtyOne
    {0xebb56caa6aa96f53ull, 0xebb56caa6aa96f53ull},  // SyntheticPastSliderRandom
    {0x3149e1ab9ef81a69ull, 0x3149e1ab9ef81a69ull},  // SyntheticNegativeBlueRandom
    {0xda9ffceb4a8f82bcull, 0xda9ffceb4a8f82bcull},  // SyntheticNegativeBlueDark
    {0x5e31b2b2783e6418ull, 0x5e31b2b2783e6418ull},  // ReExposeBrightRandomThirtyThree
    {0x6a4974b8bc7bd2a2ull, 0x6a4974b8bc7bd2a2ull},  // TemperatureWarmRandomSixtyFive
    {0x827f65259ebf3ffdull, 0x827f65259ebf3ffdull},  // InkBenchOne
    {0xd09155f57954d38cull, 0xd09155f57954d38cull},  // InkBenchSeventeen
    {0x490e55afedc12da9ull, 0x490e55afedc12da9ull},  // InkBenchWideRandom
    {0xc81f3e3a7ada31b4ull, 0xc81f3e3a7ada31b4ull},  // InkBenchEveryWord
    {0xaa299f771305f838ull, 0xaa299f771305f838ull},  // InkFaintSeven
    {0xad6fe65271799555ull, 0xad6fe65271799555ull},  // InkFullFifteen
    {0x2c68c528ebfb0383ull, 0x2c68c528ebfb0383ull},  // InkPastSliderEveryWord
    {0xe604564cadb183e7ull, 0xe604564cadb183e7ull},  // InkBelowSliderEveryWord
    {0x069dbdda301db357ull, 0x069dbdda301db357ull},  // InkHalfCurveSixtyFive
    {0x9926efe622cc182dull, 0x9926efe622cc182dull},  // InkMixThirtyThree
    {0xf2ac08ad8f6c52f5ull, 0xf2ac08ad8f6c52f5ull},  // MixBenchEveryWord
    {0x88b80c9ae22b4f1aull, 0x88b80c9ae22b4f1aull},  // MixBenchWideRandom
    {0xb70db8923421c381ull, 0xb70db8923421c381ull},  // MixBenchOne
    {0xaa1d17115dc876ddull, 0xaa1d17115dc876ddull},  // MixZeroSeventeenRandom
    {0xb71615f9d423b81bull, 0xb71615f9d423b81bull},  // MixHugeGainHalfEveryWord
    {0x57ed68fdda68a911ull, 0x57ed68fdda68a911ull},  // MixHugeGainRandom
    {0xfed28a22af97b0e6ull, 0xfed28a22af97b0e6ull},  // FilterBenchEveryWord
    {0x126726654ccdd83dull, 0x126726654ccdd83dull},  // FilterBenchWideRandom
    {0x4966dd705b0bcfa1ull, 0x4966dd705b0bcfa1ull},  // FilterBenchOne
    {0x8578ad7ef0d1c3afull, 0x8578ad7ef0d1c3afull},  // FilterHalfSeventeenRandom
    {0x0176826e03671449ull, 0x0176826e03671449ull},  // FilterNoIntensityThirtyThree
    {0xbc744f4b2226cd42ull, 0xbc744f4b2226cd42ull},  // FilterHugeScaleEveryWord
    {0x6fed5e90397b66a4ull, 0x6fed5e90397b66a4ull},  // FilterHugeScalePastIntensityEveryWord
    {0xc066b87cf8b9237cull, 0xc066b87cf8b9237cull},  // FilterJustPastBoundEveryWord
    {0x2ce2b52a9b31f80aull, 0x2ce2b52a9b31f80aull},  // FilterJustWithinBoundHalfRandom
    {0xeed98725c91617edull, 0xeed98725c91617edull},  // FilterCyanHalfStrengthRandom
};

class PointRowPins : public PinFixture {};

}  // namespace

TEST_F(PointRowPins, OutputsEqualTheRecordedOnesOnEveryPath) {
    PinHashTable hashes(kRowPinHashes, kRowPinCount);
    for (size_t k = 0; k < kRowPinCount; ++k) {
        const RowPinCase& pc = kRowPinCases[k];
        const std::vector<u16> src = rowPinPicture(pc.w, pc.h, pc.picture);
        Params p = FilterParams();
        pc.setup(&p);
        std::vector<u16> first, firstInPlace;
        ASSERT_TRUE(PinRunEveryPath(pc.name, pc.driver, pc.w, pc.h, src, p, nullptr, &first, &firstInPlace));
        if (pc.driver != MP_calcPixelSyntheticExposePicture || p.p[0][0] != 0.5f) {
            EXPECT_NE(first, src) << pc.name << " must change the picture";
        }
        hashes.Check(k, pc.name, first, firstInPlace);
    }
}

TEST_F(PointRowPins, WeighedBlackPointsFromTheWindowEqualTheRecordedOnes) {
    PinHashTable hashes(kWindowPinHashes, kWindowPinCount);
    for (size_t k = 0; k < kWindowPinCount; ++k) {
        const WindowPinCase& pc = kWindowPinCases[k];
        const std::vector<u16> src = rowPinPicture(pc.w, pc.h, pc.picture);
        Params p = FilterParams();
        weighed(&p, pc.r, pc.g, pc.b, 100.0f);
        std::vector<u16> first, firstInPlace;
        ASSERT_TRUE(
            PinRunEveryPath(pc.name, MP_calcPixelWeighedRGB, pc.w, pc.h, src, p, nullptr, &first, &firstInPlace));
        EXPECT_NE(first, src) << pc.name << " must change the picture";
        hashes.Check(k, pc.name, first, firstInPlace);
    }
}

// A slider below 0 (a preset's) makes a channel's share not a number, which takes no sample: its
// black point stays 0 on every path, also where no sample of the picture is black.
TEST_F(PointRowPins, WeighedShareNotANumberKeepsTheBlackPointAtZero) {
    const int w = 601, h = 200;
    std::vector<u16> src((size_t)w * h * 3);
    uint32_t r = 2024;
    for (u16& s : src) {
        r = r * 1664525u + 1013904223u;
        s = (u16)(3000 + (r >> 16) % 60000);
    }
    Params p = FilterParams();
    weighed(&p, -0.5f, 0.05f, 0.05f, 100.0f);
    std::vector<u16> first, firstInPlace;
    ASSERT_TRUE(PinRunEveryPath("WeighedNaNShare", MP_calcPixelWeighedRGB, w, h, src, p, nullptr, &first, &firstInPlace));
    // Red keeps its samples but for the stretch's rounding (black point 0, scale 1); green and
    // blue move.
    bool redKept = true, othersMoved = false;
    for (size_t i = 0; i < src.size(); i += 3) {
        redKept = redKept && src[i] - first[i] >= 0 && src[i] - first[i] <= 1;
        othersMoved = othersMoved || first[i + 1] != src[i + 1] || first[i + 2] != src[i + 2];
    }
    EXPECT_TRUE(redKept);
    EXPECT_TRUE(othersMoved);
}

// With a luminance weight below 0 a pixel's gain index can be 0, whose brightening gain is
// infinite: its black channels are not a number there and give 0 on every path (the sixteen-lane
// rows and the plain loop did; the eight-lane rows wrote 65535), its other channels 65535.
// At a gain of exactly 1 and no offset both exposures give every sample w as
// trunc((w x scale) x 65535) (the AVX2 rows compute it instead of reading tables): every word in
// every channel, on every path, against that formula. The sliders' middle darkens with d = 0;
// equal re-exposure settings give an exponent of exactly 1 where (1 - v + 0.5)^1.3 times its
// reciprocal rounds to 1.
TEST_F(PointRowPins, UnitExposuresGiveEveryWordItsRoundTripOnEveryPath) {
    const int w = 601, h = 110;  // 66110 pixels: channel k of pixel j < 65536 is word j + 21845 k
    std::vector<u16> src((size_t)w * h * 3);
    for (size_t j = 0; j < (size_t)w * h; ++j)
        for (int k = 0; k < 3; ++k) src[3 * j + k] = (u16)(j + 21845u * (u32)k);
    struct Case {
        const char* name;
        FilterDriver driver;
        float a, b;
    };
    const Case cases[] = {
        {"SyntheticMiddle", MP_calcPixelSyntheticExposePicture, 0.5f, 0.0f},
        {"ReExposeMiddle", MP_calcPixelReExposePicture, 0.5f, 0.5f},
        {"ReExposeDarkEqual", MP_calcPixelReExposePicture, 0.3f, 0.3f},
        {"ReExposeBrightEqual", MP_calcPixelReExposePicture, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        Params p = FilterParams();
        p.p[0][0] = c.a, p.p[1][0] = c.b;
        std::vector<u16> first, firstInPlace;
        ASSERT_TRUE(PinRunEveryPath(c.name, c.driver, w, h, src, p, nullptr, &first, &firstInPlace));
        size_t wrong = 0;
        for (size_t i = 0; i < src.size(); ++i) {
            const volatile float scaled = src[i] * MP_SAMPLE_SCALE;
            wrong += first[i] != (u16)(int)(scaled * 65535.0f);
        }
        EXPECT_EQ(wrong, 0u) << c.name;
    }
}

TEST_F(PointRowPins, SyntheticInfiniteGainGivesZeroForBlackChannelsOnEveryPath) {
    const int w = 37, h = 5;
    std::vector<u16> src((size_t)w * h * 3);
    for (size_t i = 0; i < src.size(); i += 3) {
        const bool infinite = (i / 3) % 3 != 1;  // luminance below 0: red and blue black, green full
        src[i] = infinite ? 0 : 20000, src[i + 1] = infinite ? 65535 : 30000, src[i + 2] = infinite ? 0 : 40000;
    }
    for (const float d : {0.7f, 1.0f}) {
        Params p = FilterParams();
        p.lumr = 1.2f, p.lumg = -0.3f, p.lumb = 0.1f;
        p.p[0][0] = d;
        std::vector<u16> first, firstInPlace;
        ASSERT_TRUE(PinRunEveryPath("SyntheticInfiniteGain", MP_calcPixelSyntheticExposePicture, w, h, src, p, nullptr,
                                    &first, &firstInPlace));
        for (size_t i = 0; i < src.size(); i += 3) {
            if ((i / 3) % 3 == 1) continue;
            EXPECT_EQ(first[i], 0) << "pixel " << i / 3 << " at " << d;
            EXPECT_EQ(first[i + 1], 65535) << "pixel " << i / 3 << " at " << d;
            EXPECT_EQ(first[i + 2], 0) << "pixel " << i / 3 << " at " << d;
        }
    }
}

TEST_F(PointRowPins, NormaliseLevelsFromTheGridEqualTheRecordedOnes) {
    PinHashTable hashes(kNormalisePinHashes, kNormalisePinCount);
    for (size_t k = 0; k < kNormalisePinCount; ++k) {
        const NormalisePinCase& pc = kNormalisePinCases[k];
        const std::vector<u16> src = rowPinPicture(pc.w, pc.h, pc.picture);
        Params p = FilterParams();
        for (int j = 0; j < (pc.rgb ? 6 : 2); ++j) p.p[j][0] = pc.s[j];
        p.p[pc.rgb ? 6 : 2][1] = 100.0f;
        std::vector<u16> first, firstInPlace;
        ASSERT_TRUE(PinRunEveryPath(pc.name, pc.rgb ? MP_calcPixelBalanceRGBShadowLight : MP_calcPixelBalanceShadowLight,
                                    pc.w, pc.h, src, p, nullptr, &first, &firstInPlace));
        EXPECT_NE(first, src) << pc.name << " must change the picture";
        hashes.Check(k, pc.name, first, firstInPlace);
    }
}

// Normalise's level bins from windows against those of the whole histogram, on the bins of smooth
// points with noise in a scrambled order (the last one dark), of points in a few runs of one value
// (the order statistics inside a run), and of points with a few blacks and whites among them (fewer
// than the shares: windows from bin 0 and up to 65535 at the ends of low and high, else in the
// smooth points); at counts just above the window's smallest, past 65536 (the lane counters widened
// on the way) and at the bench's, with every remainder of sixteen among them; at the bench's shares
// and at the ends of low and high. Where the window gives bins they are those of the histogram; at
// the bench's shares it must give them.
TEST(NormaliseLevelBins, FromTheWindowEqualThoseOfTheWholeHistogram) {
    if (!__builtin_cpu_supports("avx2")) GTEST_SKIP() << "no AVX2";
    enum Kind { Noise, Runs, Ends };
    const long long counts[] = {4096 + 7, 4096 + 25, 70001, 100015, 222530};
    std::vector<u32> hist(65536), scratch(65536);
    int windowed = 0;
    for (const Kind kind : {Noise, Runs, Ends})
        for (const long long N : counts) {
            std::vector<u16> bins((size_t)N);
            uint32_t r = 7u + (u32)N;
            for (long long i = 0; i < N; ++i) {
                r = r * 1664525u + 1013904223u;
                const int noise = (int)(r >> 20) % 6001 - 3000;
                const int smooth = std::clamp(20000 + (int)(30000 * (i * 7919 % N) / N) + noise, 0, 65535);
                if (kind == Runs) bins[(size_t)i] = (u16)((r >> 16) % 50 * 1000);
                else if (kind == Ends && (r >> 8) % 1000 == 0) bins[(size_t)i] = (r & 1) ? 65535 : 0;
                else bins[(size_t)i] = (u16)smooth;
            }
            bins[(size_t)N - 1] = 1;  // below the windows, in the last steps' rest
            std::fill(hist.begin(), hist.end(), 0u);
            for (const u16 b : bins) ++hist[b];
            const long long shares[][2] = {{(long long)(0.0025f * (float)N), (long long)(0.9975f * (float)N)},
                                           {1, N - 1}, {N / 2, N / 2}, {N, 0}, {N / 9, N - N / 7}};
            for (int k = 0; k < 5; ++k) {
                const long long low = shares[k][0], high = shares[k][1];
                int shadow = -1, light = -1, wShadow = -1, wLight = -1;
                MP_NormaliseLevelBins(hist.data(), N, low, high, &shadow, &light);
                const bool found =
                    MP_NormaliseLevelBinsByWindow(bins.data(), N, low, high, scratch.data(), &wShadow, &wLight);
                const std::string name = "kind " + std::to_string(kind) + " N " + std::to_string(N) + " shares " +
                                         std::to_string(k);
                if (k == 0) {
                    EXPECT_TRUE(found) << name;
                }
                if (!found) continue;
                ++windowed;
                EXPECT_EQ(wShadow, shadow) << name;
                EXPECT_EQ(wLight, light) << name;
            }
        }
    EXPECT_GT(windowed, 30);
}
