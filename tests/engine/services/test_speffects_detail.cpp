// Detail effects (sharpen, details, detail reduction, beauty) and the red-eye correction of the
// selective painter: full value against references written here, masked pixels left alone,
// known values, the mirrored pair, the thread count and bad arguments.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "../image_test_util.h"
#include "core/mp_settings.h"
#include "services/mp_speffects.h"
#include "speffects_test_util.h"

namespace {

// Checks five effects, sharpen, details, detail reduction, beauty and red-eye correction, against
// scalar formulas for single pixels. The table kDetailEffects names the effects, RunDetail sets up
// the slot and calls the right driver, and DetailReference computes the expected pixel from an
// untouched copy of the image. The luminance plane is an input of its own: sharpen reads a 3x3
// window of it, the other brightness effects read one sample as the local brightness, and red-eye
// correction takes none. Results are compared exactly, so constants and truncation matter. The
// fixture resets the engine-wide abort flag and thread count around each test.
class SPDetailEffects : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
    void TearDown() override {
        MP_UI_SetAbort(0);
        StartEngine(8);
    }
};

using DPx = std::array<int, 3>;
using DetailDriver = int (*)(const SPEffectsParams*, int, int, int, int, int, const u32*, const u32*, const u16*, int);

// Selects the reference formula and the strength scaling; the slot constant in DetailEffect
// selects the engine's settings.
enum class Detail { Sharpen, Details, DetailsNeg, Beauty, Redeyes };

struct DetailEffect {
    const char* name;
    Detail kind;
    int slot;
    DetailDriver driver;  // null for Redeyes
};

// The tests below pick entries by number, for example 1 for Details and 2 for its reduction, so
// new effects belong at the end.
const DetailEffect kDetailEffects[] = {
    {"Sharpen", Detail::Sharpen, SP_FX_SHARPEN, MP_CalcSPEffects_Sharpen},
    {"Details", Detail::Details, SP_FX_DETAILS, MP_CalcSPEffects_Details},
    {"Details_Neg", Detail::DetailsNeg, SP_FX_DETAILS_NEG, MP_CalcSPEffects_Details_Neg},
    {"Beauty", Detail::Beauty, SP_FX_BEAUTY, MP_CalcSPEffects_Beauty},
    {"Redeyes", Detail::Redeyes, SP_FX_REDEYES, nullptr},
};

// An x1 or y1 of -1 stands for the full width or height. Red-eye correction has a shorter
// signature without luminance and smart flag, so it is called by name and smart has no effect on
// it.
int RunDetail(const DetailEffect& e, SPCase& c, float intensity, int smart, int x0 = 0, int y0 = 0, int x1 = -1,
              int y1 = -1) {
    if (x1 < 0) x1 = c.width;
    if (y1 < 0) y1 = c.height;
    SPEffectsParams* p = c.Slot(e.slot, intensity);
    if (e.kind == Detail::Redeyes)
        return MP_CalcSPEffects_Redeyes(p, e.slot, x0, y0, x1, y1, c.columns.data(), c.rows.data());
    return e.driver(p, e.slot, x0, y0, x1, y1, c.columns.data(), c.rows.data(), c.luminance.data(), smart);
}

// Beauty at 1.0 and the reduction at 0.6666667 both arrive at a strength of 0.5, which KnownValues
// uses to compare the two.
int StrengthOf(Detail kind, float intensity) {
    if (kind == Detail::DetailsNeg) intensity = intensity * 0.75f;
    if (kind == Detail::Beauty) intensity = intensity * 0.5f;
    return SPRefS(intensity);
}

// The detail effects' final step: the gain F on the brightness only, then the smart limiter.
DPx ReferenceGain(const float c[3], float F, float L, bool smart) {
    float c1[3];
    for (int k = 0; k < 3; ++k) c1[k] = SPRefClampF(F * c[k], 0.0f, 1.0f);
    // The gained channels only supply a new mean; one common factor kk then scales the input, so
    // clamping a single channel does not shift the hue. The 0.001 avoids a division by zero and
    // costs a little brightness even at F = 1.
    const float kk = ((c1[0] + c1[1] + c1[2]) * 0.33333f) / (L + 0.001f);
    DPx out{};
    for (int k = 0; k < 3; ++k) {
        const float x2 = SPRefClampF(kk * c[k], 0.0f, 1.0f);
        const float d = x2 - c[k];
        // The limiter takes back a share of the change that grows with its size: a change of 0.04
        // keeps 88 percent, 0.25 keeps 62.5 percent, and 1.0 would be undone completely.
        out[k] = (int)((smart ? x2 - (sqrtf(std::fabs(d)) + std::fabs(d)) * 0.5f * d : x2) * 65535.0f);
    }
    return out;
}

// One pixel (x, y) of the effect with mask sample m, as the effects are defined.
DPx DetailReference(Detail kind, bool smart, const SPCase& c, const std::vector<u16>& img, int x, int y, int m,
                    float intensity) {
    // Read from img and not from c.image, because the effect has already overwritten the case's
    // image when the reference runs.
    const u16* P = img.data() + ((size_t)y * c.width + x) * 3;
    const int s = StrengthOf(kind, intensity);
    const float a = SPRefA(m, s);
    DPx out{};
    switch (kind) {
    case Detail::Sharpen: {
        int mn = 65535, mx = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                // Coordinates are clamped, so border pixels repeat the edge samples of the
                // luminance plane.
                const int v = c.luminance[(size_t)SPRefClampI(y + dy, 0, c.height - 1) * c.width +
                                          SPRefClampI(x + dx, 0, c.width - 1)];
                mn = std::min(mn, v);
                mx = std::max(mx, v);
            }
        const int Lc = c.luminance[(size_t)y * c.width + x];
        // The ratio below divides by Lc. A zero sample in a window with contrast is therefore
        // defined as black.
        if (mx != mn && Lc == 0) return DPx{0, 0, 0};
        for (int k = 0; k < 3; ++k) {
            const float x0 = SPRefN(P[k]);
            float v = x0;
            if (mx != mn) {
                // The strength grows with the local range and reaches its cap of 1.5 at a range of
                // about 3277, so faint noise is sharpened less than real edges.
                const float g = std::min((float)(mx - mn) * 0.00045777066f, 1.5f);
                // Compares the sample with its window. For mn = 20000 and mx = 40000, a sample of
                // 40000 gives about 1.15 and one of 20000 about 0.77, so the bright side gets
                // brighter and the dark side darker.
                const float ratio = (float)(Lc - (mn >> 1)) /
                                    ((float)((mx >> 1) - (mn >> 1) + 32768) * (float)Lc * (1.0f / 65535.0f));
                const float f = (ratio * g + (1.0f - g)) * a + (1.0f - a);
                // Applies one and a half times the change that f alone would make.
                v = x0 * f + (x0 * f - x0) * 0.5f;
            }
            v = SPRefClampF(v, 0.0f, 1.0f);
            // A change of 0.04 keeps 80 percent. The clamp before it holds the change within 1, so
            // the limiter cannot push past the old value.
            if (smart) v = v - sqrtf(std::fabs(v - x0)) * (v - x0);
            out[k] = (int)(v * 65535.0f);
        }
        return out;
    }
    case Detail::Details: {
        float cc[3];
        for (int k = 0; k < 3; ++k) cc[k] = std::max(SPRefN(P[k]), 1.0f / 65535.0f);
        const float L = (cc[0] + cc[1] + cc[2]) * 0.33333f;
        // Inverse of the local brightness; the 0.001 keeps it finite, at 1000, for a sample of 0.
        const float q = 1.0f / ((float)c.luminance[(size_t)y * c.width + x] * (1.0f / 65535.0f) + 0.001f);
        float t = q * L * a + (1.0f - a);
        // The second pass uses the brightness the first one produced. At a = 1 the gain is the
        // cube of q * L, so a pixel 1.2 times as bright as its surroundings gets 1.728.
        t = t * (t * L * q * a + (1.0f - a));
        const float u = std::min(t * L, 1.0f);
        // The larger the brightness change, the less of the gain is used. With L = 0.6 and t =
        // 1.728, u is capped at 1, v is 0.6 and the gain drops to about 1.44.
        const float v = 1.0f - std::fabs(L - u);
        // Fades the effect out towards black and white: 1 at L = 0.5, 0.75 at 0.25 and 0 at both
        // ends.
        const float mid = 1.0f - std::fabs(0.5f - L) * std::fabs(0.5f - L) * 4.0f;
        return ReferenceGain(cc, (v * t + (1.0f - v)) * mid + (1.0f - mid), L, smart);
    }
    case Detail::DetailsNeg:
    case Detail::Beauty: {
        float cc[3];
        for (int k = 0; k < 3; ++k) cc[k] = std::max(SPRefN(P[k]), 1.0f / 65535.0f);
        // Details uses 0.33333 here. The constants are not interchangeable, since a tiny
        // difference can move a truncated result by one level.
        const float L = (cc[0] + cc[1] + cc[2]) * 0.333333f;
        const float q = 1.0f / ((float)c.luminance[(size_t)y * c.width + x] * (1.0f / 65535.0f) + 0.001f);
        const float t = (a + 1.0f) - q * L * a;
        // Works against the difference, also in two passes. With q * L = 1.2 and a = 0.75, t is
        // 0.85 and u about 0.837, so a pixel brighter than its surroundings is darkened.
        const float u = ((a + 1.0f) - t * L * q * a) * t;
        const float mid = 1.0f - std::fabs(0.5f - L) * 2.0f;
        return ReferenceGain(cc, u * mid + (1.0f - mid), L, smart);
    }
    case Detail::Redeyes: {
        const int w = SPRefW(m, s);
        const float r = SPRefN(P[0]);
        const float sGB = SPRefN(P[1]) + SPRefN(P[2]);
        const float mGB = sGB * 0.5f > 0.0f ? sGB * 0.5f : 0.001f;
        const float ratio = r / mGB;
        float r2 = r;
        // Correction starts when red exceeds half the mean of green and blue and is complete at a
        // ratio of about 1.83. A grey pixel has t = 0.375, but its red already equals that mean
        // and does not move.
        if (ratio > 0.5000001f) {
            const float t = std::min((ratio - 0.5000001f) * 0.75f, 1.0f);
            r2 = (1.0f - t) * r + sGB * t * 0.5f;
        }
        r2 = SPRefClampF(r2, 0.0f, 1.0f);
        // Only red is mixed by the weight; green and blue pass through unchanged.
        return DPx{((int)(r2 * 65535.0f) * w + (int)(r * 65535.0f) * (16384 - w)) >> 14, P[1], P[2]};
    }
    }
    return out;
}

// Luminance plane of an image as the pipeline computes it: ((R + G + B) x 5461) >> 14.
void FillLuminance(SPCase& c) {
    // Three times 5461 is 16383, just under 16384, so a grey of 32768 gives 32766. KnownValues
    // uses that number as its map value.
    for (size_t i = 0; i < c.luminance.size(); ++i)
        c.luminance[i] = (u16)(((int)c.image[i * 3] + c.image[i * 3 + 1] + c.image[i * 3 + 2]) * 5461 >> 14);
}

TEST_F(SPDetailEffects, FullValueUnderTheMaskAndNothingOutside) {
    const int w = 11, h = 7;
    for (const DetailEffect& e : kDetailEffects) {
        for (int smart = 0; smart <= 1; ++smart) {
            for (float intensity : {1.0f, 0.4f}) {
                SCOPED_TRACE(std::string(e.name) + (smart ? " smart " : " plain ") + std::to_string(intensity));
                SPCase c(w, h, w, h);
                c.image = NoiseImage<u16>(c.image.size(), 31);
                // Edges, black, white and reds among the noise.
                c.SetPixel(c.image, 0, 0, 0, 0, 0);
                c.SetPixel(c.image, 1, 0, 65535, 65535, 65535);
                c.SetPixel(c.image, 2, 0, 60000, 0, 0);
                c.SetPixel(c.image, 3, 0, 50000, 10000, 10000);
                c.SetPixel(c.image, 4, 0, 1, 1, 1);
                FillLuminance(c);
                // Sharpen keeps the plane computed from the image. The others get unrelated noise,
                // which shows that they take the local brightness from the plane and not from the
                // pixels.
                if (e.kind != Detail::Sharpen) c.luminance = NoiseImage<u16>(c.luminance.size(), 32);
                // The width of 11 is no multiple of 3, so the pattern shifts from row to row and
                // each column meets all three mask values.
                for (size_t i = 0; i < c.mask.size(); ++i) c.mask[i] = (u16)(i % 3 == 0 ? 65535 : (i % 3 == 1 ? 0 : 20000));
                const std::vector<u16> before = c.image;
                ASSERT_EQ(RunDetail(e, c, intensity, smart), MP_SUCCESS);
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        const int m = c.MaskAt(x, y);
                        // A zero mask must skip the pixel. Computing it with a = 0 would still
                        // darken it through the 0.001 in ReferenceGain.
                        const DPx expect = m == 0 ? DPx{before[((size_t)y * w + x) * 3], before[((size_t)y * w + x) * 3 + 1],
                                                        before[((size_t)y * w + x) * 3 + 2]}
                                                  : DetailReference(e.kind, smart, c, before, x, y, m, intensity);
                        for (int k = 0; k < 3; ++k)
                            EXPECT_EQ(c.Pixel(x, y)[k], expect[k]) << x << "," << y << " mask " << m << " channel " << k;
                    }
            }
        }
    }
}

TEST_F(SPDetailEffects, KnownValues) {
    auto one = [](const DetailEffect& e, DPx in, float intensity, int lum, int smart = 0) {
        SPCase c(1, 1, 1, 1);
        c.mask[0] = 65535;
        c.SetPixel(c.image, 0, 0, (u16)in[0], (u16)in[1], (u16)in[2]);
        c.luminance[0] = (u16)lum;
        EXPECT_EQ(RunDetail(e, c, intensity, smart), MP_SUCCESS);
        return DPx{c.Pixel(0, 0)[0], c.Pixel(0, 0)[1], c.Pixel(0, 0)[2]};
    };
    const DetailEffect& details = kDetailEffects[1];
    const DetailEffect& reduce = kDetailEffects[2];
    const DetailEffect& beauty = kDetailEffects[3];
    const DetailEffect& redeyes = kDetailEffects[4];
    // A uniform grey area at 32768 (map 32766) under full mask and intensity.
    EXPECT_EQ(one(details, {32768, 32768, 32768}, 1.0f, 32766), (DPx{32512, 32512, 32512}));
    // The 0.001 in q makes q * L about 0.998 here. Details cubes that and darkens, while the
    // reduction answers with a gain just above 1; the normalisation then takes about 0.2 percent
    // off both.
    EXPECT_EQ(one(reduce, {32768, 32768, 32768}, 1.0f, 32766), (DPx{32761, 32761, 32761}));
    EXPECT_EQ(one(beauty, {32768, 32768, 32768}, 1.0f, 32766), (DPx{32749, 32749, 32749}));
    // At weight 0 the brightness normalisation still darkens a little.
    EXPECT_EQ(one(details, {32768, 32768, 32768}, 0.0f, 32766), (DPx{32702, 32702, 32702}));
    // The same offset weighs more in the shadows: 655 is a brightness of about 0.01, and 0.01 /
    // 0.011 leaves 595.
    EXPECT_EQ(one(reduce, {655, 655, 655}, 0.0f, 30000), (DPx{595, 595, 595}));
    // Beauty at intensity 1 is the detail reduction at 2/3.
    for (int smart = 0; smart <= 1; ++smart)
        EXPECT_EQ(one(beauty, {41000, 30000, 12000}, 1.0f, 22000, smart),
                  one(reduce, {41000, 30000, 12000}, 0.6666667f, 22000, smart));
    // Red eyes.
    EXPECT_EQ(one(redeyes, {60000, 0, 0}, 1.0f, 0), (DPx{3, 0, 0}));
    EXPECT_EQ(one(redeyes, {50000, 10000, 10000}, 1.0f, 0), (DPx{10002, 10000, 10000}));
    // Half weight is 8191 of 16384, so (10000 * 8191 + 50000 * 8193) >> 14 = 30002.
    EXPECT_EQ(one(redeyes, {50000, 10000, 10000}, 0.5f, 0), (DPx{30002, 10000, 10000}));
    // The ratio is 0.5, just below the threshold, so red stays.
    EXPECT_EQ(one(redeyes, {10000, 20000, 20000}, 1.0f, 0), (DPx{10000, 20000, 20000}));
    // 257 does not survive the trip through float and back; truncation leaves 256.
    EXPECT_EQ(one(redeyes, {257, 257, 257}, 1.0f, 0), (DPx{256, 257, 257}));
    // Sharpen leaves a flat area alone apart from the truncation.
    SPCase flat(4, 4, 4, 4);
    std::fill(flat.mask.begin(), flat.mask.end(), 65535);
    flat.image = Uniform(4, 4, 20000, 30000, 257);
    FillLuminance(flat);
    for (int smart = 0; smart <= 1; ++smart) {
        ASSERT_EQ(RunDetail(kDetailEffects[0], flat, 1.0f, smart), MP_SUCCESS);
        EXPECT_EQ(flat.image, Uniform(4, 4, 20000, 30000, 256));
        // The driver changed the image in place, so the second pass needs the original colour
        // again.
        flat.image = Uniform(4, 4, 20000, 30000, 257);
    }
}

// Details moves pixels away from their neighbourhood's brightness, the detail reduction towards it.
TEST_F(SPDetailEffects, DetailReductionMirrorsDetails) {
    const int w = 6, h = 2;
    for (int smart = 0; smart <= 1; ++smart) {
        SPCase up(w, h, w, h), down(w, h, w, h);
        const int greys[6] = {16000, 22000, 28000, 38000, 44000, 50000};
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y) {
                up.SetPixel(up.image, x, y, (u16)greys[x], (u16)greys[x], (u16)greys[x]);
                down.SetPixel(down.image, x, y, (u16)greys[x], (u16)greys[x], (u16)greys[x]);
            }
        // A constant map puts the surroundings at mid-grey, with three greys below it and three
        // above.
        std::fill(up.luminance.begin(), up.luminance.end(), 32767);
        down.luminance = up.luminance;
        std::fill(up.mask.begin(), up.mask.end(), 65535);
        down.mask = up.mask;
        ASSERT_EQ(RunDetail(kDetailEffects[1], up, 0.8f, smart), MP_SUCCESS);
        ASSERT_EQ(RunDetail(kDetailEffects[2], down, 0.8f, smart), MP_SUCCESS);
        for (int x = 0; x < w; ++x) {
            const int dUp = up.Pixel(x, 0)[0] - greys[x], dDown = down.Pixel(x, 0)[0] - greys[x];
            // The 0.001 in ReferenceGain costs a grey at most about 65 levels, so a margin of 100
            // can only come from the effect itself.
            if (greys[x] < 32767) {
                EXPECT_LT(dUp, -100) << x;
                EXPECT_GT(dDown, 100) << x;
            } else {
                EXPECT_GT(dUp, 100) << x;
                EXPECT_LT(dDown, -100) << x;
            }
        }
    }
}

TEST_F(SPDetailEffects, OneThreadEqualsAllThreads) {
    const int w = 45, h = 33, mw = 6, mh = 11;
    const std::vector<u16> noise = NoiseImage<u16>((size_t)w * h * 3, 41);
    const std::vector<u16> lum = NoiseImage<u16>((size_t)w * h, 42);
    const std::vector<u16> maskNoise = NoiseImage<u16>((size_t)mw * mh, 43);
    for (const DetailEffect& e : kDetailEffects) {
        for (int smart = 0; smart <= 1; ++smart) {
            SCOPED_TRACE(e.name);
            auto run = [&]() {
                SPCase c(w, h, mw, mh);
                c.image = noise;
                c.luminance = lum;
                c.mask = maskNoise;
                // Paints columns 2 to 39 and rows 1 to 29 only; the loop below requires the border
                // around them to keep its noise.
                EXPECT_EQ(RunDetail(e, c, 0.9f, smart, 2, 1, 40, 30), MP_SUCCESS);
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                        if (x < 2 || x >= 40 || y < 1 || y >= 30) {
                            for (int k = 0; k < 3; ++k) EXPECT_EQ(c.Pixel(x, y)[k], noise[((size_t)y * w + x) * 3 + k]);
                        }
                return c.image;
            };
            const auto [single, eight] = WithOneAndEightThreads<u16>(run);
            EXPECT_EQ(single, eight);
            EXPECT_NE(single, noise);
        }
    }
}

TEST_F(SPDetailEffects, BadArgumentsAndAbortLeaveTheImage) {
    SPCase c(5, 4, 5, 4);
    c.image = NoiseImage<u16>(c.image.size(), 3);
    std::fill(c.mask.begin(), c.mask.end(), 65535);
    const std::vector<u16> before = c.image;
    const u32* cols = c.columns.data();
    const u32* rows = c.rows.data();
    for (const DetailEffect& e : kDetailEffects) {
        SCOPED_TRACE(e.name);
        SPEffectsParams* p = c.Slot(e.slot, 1.0f);
        if (e.driver) {
            EXPECT_EQ(e.driver(nullptr, e.slot, 0, 0, 5, 4, cols, rows, c.luminance.data(), 0), MP_ZEROPOINTER);
            EXPECT_EQ(e.driver(p, e.slot, 0, 0, 5, 4, cols, rows, nullptr, 0), MP_ZEROPOINTER);
            EXPECT_EQ(e.driver(p, 99, 0, 0, 5, 4, cols, rows, c.luminance.data(), 0), MP_ZEROPOINTER);
            // The slot number is in use elsewhere, but this case never sets that slot up, as the
            // loop binds only the slots of the table.
            EXPECT_EQ(e.driver(p, SP_FX_BLUR, 0, 0, 5, 4, cols, rows, c.luminance.data(), 0), MP_ZEROPOINTER);
        } else {
            EXPECT_EQ(MP_CalcSPEffects_Redeyes(nullptr, e.slot, 0, 0, 5, 4, cols, rows), MP_ZEROPOINTER);
            EXPECT_EQ(MP_CalcSPEffects_Redeyes(p, e.slot, 0, 0, 5, 4, nullptr, rows), MP_ZEROPOINTER);
        }
        // The arguments are valid from here on, so the abort flag alone decides the result. It is
        // cleared again before the next effect's argument checks.
        MP_UI_SetAbort(1);
        EXPECT_EQ(RunDetail(e, c, 1.0f, 1), MP_ABORTED);
        MP_UI_SetAbort(0);
        EXPECT_EQ(c.image, before);
    }
}

}  // namespace
