// Tone effects of the selective painter (exposure, contrast, colour intensity and their
// negatives): full value against references written here, masked pixels left alone, the
// negative twins, the thread count, the working buffers and bad arguments.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "../image_test_util.h"
#include "core/mp_settings.h"
#include "services/mp_speffects.h"
#include "speffects_test_util.h"

namespace {

// Each test starts with eight threads. TearDown clears the abort flag and starts the engine with
// eight threads again, because one test raises the flag and another changes the thread count, and
// both settings outlive the test that made them.
class SPToneEffects : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
    void TearDown() override {
        MP_UI_SetAbort(0);
        StartEngine(8);
    }
};

using ToneDriver = int (*)(const SPEffectsParams*, int, int, int, int, int, const u32*, const u32*, int);
using Px = std::array<int, 3>;

enum class Tone { Expose, ExposeNeg, Contrast, ContrastNeg, Intensity, IntensityNeg };

// One row ties a driver to the slot that holds its parameters and to the branch of ToneReference
// that predicts its output. The slot is needed twice per call: once to prepare it through
// SPCase::Slot and once as the driver's own argument, and the two must agree.
struct ToneEffect {
    const char* name;
    Tone kind;
    int slot;
    ToneDriver driver;
};

const ToneEffect kToneEffects[] = {
    {"Expose", Tone::Expose, SP_FX_EXPOSE, MP_CalcSPEffects_Expose},
    {"Expose_Neg", Tone::ExposeNeg, SP_FX_EXPOSE_NEG, MP_CalcSPEffects_Expose_Neg},
    {"Contrast", Tone::Contrast, SP_FX_CONTRAST, MP_CalcSPEffects_Contrast},
    {"Contrast_Neg", Tone::ContrastNeg, SP_FX_CONTRAST_NEG, MP_CalcSPEffects_Contrast_Neg},
    {"ColorIntensity", Tone::Intensity, SP_FX_COLORINTENSITY, MP_CalcSPEffects_ColorIntensity},
    {"ColorIntensity_Neg", Tone::IntensityNeg, SP_FX_COLORINTENSITY_NEG, MP_CalcSPEffects_ColorIntensity_Neg},
};

// Saturation is the spread of the channels divided by the largest one. The 1e-20 term only matters
// for black, where it turns 0/0 into 0. For {60000, 1000, 20000} the result is 59000/60000, about
// 0.983, which the callers scale to 250 of 255.
float ToneSaturation(const Px& c) {
    const float r = SPRefN(c[0]), g = SPRefN(c[1]), b = SPRefN(c[2]);
    const float mx = std::max(r, std::max(g, b)), mn = std::min(r, std::min(g, b));
    return (mx - mn) / (mx + 1e-20f);
}

// One pixel of each effect as the effects are defined, under mask sample m and strength s.
Px ToneReference(Tone kind, bool smart, const Px& C, int m, int s) {
    // The exposure branches blend with the float weight a, the others with the integer weight w.
    // On w's scale 16384 stands for 1, which is why the products below are shifted right by 14.
    const float a = SPRefA(m, s);
    const int w = SPRefW(m, s);
    const float c[3] = {SPRefN(C[0]), SPRefN(C[1]), SPRefN(C[2])};
    // The factor lies slightly below one third, so white gives an L just under 1.
    const float L = (c[0] + c[1] + c[2]) * 0.333333f;
    Px out{};
    for (int k = 0; k < 3; ++k) {
        switch (kind) {
        case Tone::Expose: {
            // The 0.001 offset lifts black off zero before the fourth root. For c = 0, i is 65,
            // the root of 65/65535 is about 0.17746, and at full weight the result is 11630, the
            // value KnownValues expects.
            const int i = (int)((c[k] * 0.999f + 0.001f) * 65535.0f);
            const float root = sqrtf(sqrtf((float)i / 65535.0f));
            float n = a * root + (1.0f - a) * c[k];
            if (smart) {
                // The smart variant fades the effect out as the pixel gets brighter: p is 1 at L =
                // 0, 0.625 at L = 0.5 and nearly 0 at L = 1. White therefore keeps its value.
                const float p = 1.0f - (L * L + L) * 0.5f;
                n = n * p + (1.0f - p) * c[k];
            }
            out[k] = (int)(n * 65535.0f);
            break;
        }
        case Tone::ExposeNeg: {
            // The fourth power mirrors the fourth root of the positive effect. White comes out
            // slightly darker, as 0.999 to the fourth is about 0.996006, or 65273 after scaling
            // and truncation.
            const float q = c[k] * 0.999f;
            float n = a * ((q * q) * (q * q)) + (1.0f - a) * c[k];
            if (smart) {
                // Here the fade runs the other way, from 0 at L = 0 to nearly 1 for white, so dark
                // pixels are spared. L = 0.25 gives p = 0.375.
                const float p = (sqrtf(L) + L) * 0.5f;
                n = n * p + (1.0f - p) * c[k];
            }
            out[k] = (int)(n * 65535.0f);
            break;
        }
        case Tone::Contrast:
        case Tone::ContrastNeg: {
            // The gain scales the distance from the centre 32767. With w near 16384 the positive
            // effect almost doubles that distance and the negative one almost removes it.
            const int gain = kind == Tone::Contrast ? 16384 + w : 16384 - w;
            // The largest product is about 32768 * 32768, or 2^30, so it fits an int. The clamp is
            // needed because a raised gain pushes dark and bright samples out of the 16-bit range.
            const int moved = SPRefClampI((((C[k] - 32767) * gain) >> 14) + 32767, 0, 65535);
            if (!smart) {
                out[k] = moved;
            } else {
                // Green counts twice in Y. The weight t peaks at 32767 for a mid-tone and falls to
                // 0 for black, so smart contrast acts mainly on mid-tones. For white, t is -1,
                // because 65535 lies 32768 above the centre.
                const int Y = (C[0] + 2 * C[1] + C[2]) >> 2;
                const int t = 32767 - std::abs(32767 - Y);
                // The shift divides by 32768 while the two weights add up to 32767, so even an
                // unmoved mid-grey loses one: 32767 * 32767 >> 15 is 32766. For white the sum is
                // 32768 * 65535 - moved, still within an int, and yields 65533 when moved is 32769
                // or more.
                out[k] = ((32767 - t) * C[k] + t * moved) >> 15;
            }
            break;
        }
        case Tone::Intensity: {
            const int avg = (C[0] + C[1] + C[2]) / 3;
            // A grey pixel has no spread and stays as it is. For {60000, 1000, 20000} the average
            // is 27000, and w = 16384 gives spreads of 33000, -26000 and -7000. The plain effect
            // then yields 65535, 0 and 6000 after clamping.
            const int spread = ((C[k] - avg) * w) >> 14;
            if (!smart) {
                out[k] = SPRefClampI(C[k] + 2 * spread, 0, 65535);
            } else {
                // Colours that are already strong get a small push. A scaled saturation of 250
                // leaves a fade of 5, so a spread of 33000 adds only 33000 * 5 * 2 >> 8 = 1289.
                const int fade = 255 - (int)(ToneSaturation(C) * 255.0f);
                out[k] = SPRefClampI(C[k] + ((spread * fade * 2) >> 8), 0, 65535);
            }
            break;
        }
        case Tone::IntensityNeg: {
            const int avg = (C[0] + C[1] + C[2]) / 3;
            if (!smart) {
                out[k] = ((16384 - w) * C[k] + avg * w) >> 14;
            } else {
                // Smart mode squares the weight, so a half weight of 8192 becomes 4096. A second
                // blend towards the same average then follows, weighted by the saturation of the
                // input pixel rather than of d: at a scaled saturation of 250, w3 is 4000. Strong
                // colours thus lose more than pale ones.
                const int w2 = (w * w) >> 14;
                const int d = ((16384 - w2) * C[k] + avg * w2) >> 14;
                const int w3 = ((int)(ToneSaturation(C) * 255.0f) * w2) >> 8;
                out[k] = ((16384 - w3) * d + avg * w3) >> 14;
            }
            break;
        }
        }
    }
    return out;
}

// The table mixes greys, including both ends and the contrast centre, with strong colours and
// pixels whose channels lie close together. Its length sets the image width in the test below, so
// rows can be added freely.
const Px kTonePixels[] = {
    {0, 0, 0},          {65535, 65535, 65535}, {32767, 32767, 32767}, {257, 257, 257},  {60000, 1000, 20000},
    {1000, 50000, 3000}, {40000, 35000, 30000}, {12, 65535, 700},     {30000, 30001, 65000},
};

// Runs one effect over a table of pixels in three rows: mask 65535, mask 0 and mask 20000.
TEST_F(SPToneEffects, FullValueUnderTheMaskAndNothingOutside) {
    const int n = (int)std::size(kTonePixels);
    for (const ToneEffect& e : kToneEffects) {
        for (int smart = 0; smart <= 1; ++smart) {
            for (float intensity : {1.0f, 0.37f}) {
                SCOPED_TRACE(std::string(e.name) + (smart ? " smart " : " plain ") + std::to_string(intensity));
                SPCase c(n, 3, n, 3);
                for (int y = 0; y < 3; ++y)
                    for (int x = 0; x < n; ++x) {
                        c.SetPixel(c.image, x, y, (u16)kTonePixels[x][0], (u16)kTonePixels[x][1], (u16)kTonePixels[x][2]);
                        c.mask[(size_t)y * n + x] = y == 0 ? 65535 : (y == 1 ? 0 : 20000);
                    }
                // The drivers work in place, so the untouched samples must be copied before the
                // call.
                const std::vector<u16> before = c.image;
                ASSERT_EQ(e.driver(c.Slot(e.slot, intensity), e.slot, 0, 0, n, 3, c.columns.data(), c.rows.data(), smart),
                          MP_SUCCESS);
                const int s = SPRefS(intensity);
                for (int x = 0; x < n; ++x) {
                    const Px full = ToneReference(e.kind, smart, kTonePixels[x], 65535, s);
                    const Px part = ToneReference(e.kind, smart, kTonePixels[x], 20000, s);
                    for (int k = 0; k < 3; ++k) {
                        // The comparison has no tolerance. ToneReference must keep its float
                        // types, the order of its operations and its truncations, since a
                        // rearranged formula may land one step away.
                        EXPECT_EQ(c.Pixel(x, 0)[k], full[k]) << "pixel " << x << " channel " << k;
                        EXPECT_EQ(c.Pixel(x, 1)[k], before[((size_t)n + x) * 3 + k]) << "masked out, pixel " << x;
                        EXPECT_EQ(c.Pixel(x, 2)[k], part[k]) << "mask 20000, pixel " << x;
                    }
                }
            }
        }
    }
}

// Fixed points of the effects at full weight.
TEST_F(SPToneEffects, KnownValues) {
    struct Known {
        ToneDriver driver;
        int slot, smart;
        Px in, out;
    };
    // Plain contrast handles the channels independently, so a single pixel covers both clamped
    // ends and the fixed centre. The grey pixels of the colour intensity rows must survive
    // unchanged because their channels equal their average.
    const Known cases[] = {
        {MP_CalcSPEffects_Expose, SP_FX_EXPOSE, 0, {0, 0, 0}, {11630, 11630, 11630}},
        {MP_CalcSPEffects_Expose, SP_FX_EXPOSE, 1, {65535, 65535, 65535}, {65535, 65535, 65535}},
        {MP_CalcSPEffects_Expose_Neg, SP_FX_EXPOSE_NEG, 0, {65535, 65535, 65535}, {65273, 65273, 65273}},
        {MP_CalcSPEffects_Expose_Neg, SP_FX_EXPOSE_NEG, 1, {0, 0, 0}, {0, 0, 0}},
        {MP_CalcSPEffects_Contrast, SP_FX_CONTRAST, 0, {0, 32767, 65535}, {0, 32767, 65535}},
        {MP_CalcSPEffects_Contrast, SP_FX_CONTRAST, 1, {32767, 32767, 32767}, {32766, 32766, 32766}},
        {MP_CalcSPEffects_Contrast_Neg, SP_FX_CONTRAST_NEG, 1, {65535, 65535, 65535}, {65533, 65533, 65533}},
        {MP_CalcSPEffects_ColorIntensity, SP_FX_COLORINTENSITY, 1, {4000, 4000, 4000}, {4000, 4000, 4000}},
        {MP_CalcSPEffects_ColorIntensity_Neg, SP_FX_COLORINTENSITY_NEG, 1, {4000, 4000, 4000}, {4000, 4000, 4000}},
    };
    for (const Known& k : cases) {
        SPCase c(1, 1, 1, 1);
        c.mask[0] = 65535;
        c.SetPixel(c.image, 0, 0, (u16)k.in[0], (u16)k.in[1], (u16)k.in[2]);
        ASSERT_EQ(k.driver(c.Slot(k.slot, 1.0f), k.slot, 0, 0, 1, 1, c.columns.data(), c.rows.data(), k.smart), MP_SUCCESS);
        EXPECT_EQ((Px{c.Pixel(0, 0)[0], c.Pixel(0, 0)[1], c.Pixel(0, 0)[2]}), k.out) << "slot " << k.slot;
    }
}

// Each negative effect moves a pixel the other way from its positive twin.
TEST_F(SPToneEffects, NegativeTwinsMirrorTheirPositives) {
    struct Twin {
        ToneDriver pos, neg;
        int posSlot, negSlot;
    };
    const Twin twins[] = {
        {MP_CalcSPEffects_Expose, MP_CalcSPEffects_Expose_Neg, SP_FX_EXPOSE, SP_FX_EXPOSE_NEG},
        {MP_CalcSPEffects_Contrast, MP_CalcSPEffects_Contrast_Neg, SP_FX_CONTRAST, SP_FX_CONTRAST_NEG},
        {MP_CalcSPEffects_ColorIntensity, MP_CalcSPEffects_ColorIntensity_Neg, SP_FX_COLORINTENSITY,
         SP_FX_COLORINTENSITY_NEG},
    };
    const int w = 32, h = 8;
    const std::vector<u16> noise = NoiseImage<u16>((size_t)w * h * 3, 11, 60000);
    for (const Twin& t : twins) {
        for (int smart = 0; smart <= 1; ++smart) {
            SPCase up(w, h, w, h), down(w, h, w, h);
            // Both twins start from the same noise and a full mask, so the two changes of a sample
            // are measured from one value.
            up.image = down.image = noise;
            std::fill(up.mask.begin(), up.mask.end(), 65535);
            down.mask = up.mask;
            ASSERT_EQ(t.pos(up.Slot(t.posSlot, 0.5f), t.posSlot, 0, 0, w, h, up.columns.data(), up.rows.data(), smart), 0);
            ASSERT_EQ(t.neg(down.Slot(t.negSlot, 0.5f), t.negSlot, 0, 0, w, h, down.columns.data(), down.rows.data(), smart),
                      0);
            int opposite = 0;
            for (size_t i = 0; i < noise.size(); ++i) {
                const int dUp = (int)up.image[i] - noise[i], dDown = (int)down.image[i] - noise[i];
                // Changes of more than the truncation go opposite ways.
                if (std::abs(dUp) > 2 && std::abs(dDown) > 2) {
                    // The product is formed in 64 bits because two changes of up to 65535 can
                    // exceed the range of an int.
                    EXPECT_LT((long long)dUp * dDown, 0) << "slot " << t.posSlot << " sample " << i;
                    ++opposite;
                }
            }
            // Without this count the loop would pass if neither effect moved anything. Of the 768
            // samples, at least 385 must show a clear move in both directions.
            EXPECT_GT(opposite, (int)noise.size() / 2) << "slot " << t.posSlot;
        }
    }
}

// A mask of another resolution, a region inside the image, and 1 against 8 threads.
TEST_F(SPToneEffects, RegionAndMaskMapsAndThreads) {
    const int w = 41, h = 29, mw = 7, mh = 5;
    const std::vector<u16> noise = NoiseImage<u16>((size_t)w * h * 3, 5);
    const std::vector<u16> maskNoise = NoiseImage<u16>((size_t)mw * mh, 6);
    // The region is half-open: columns 3 to 36 and rows 2 to 25 may change, and the pixels around
    // them must not.
    const int x0 = 3, y0 = 2, x1 = 37, y1 = 26;
    for (const ToneEffect& e : kToneEffects) {
        for (int smart = 0; smart <= 1; ++smart) {
            SCOPED_TRACE(e.name);
            auto run = [&]() {
                SPCase c(w, h, mw, mh);
                c.image = noise;
                c.mask = maskNoise;
                // This guarantees a masked-out cell whatever the noise holds.
                c.mask[0] = 0;
                EXPECT_EQ(e.driver(c.Slot(e.slot, 0.8f), e.slot, x0, y0, x1, y1, c.columns.data(), c.rows.data(), smart),
                          0);
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        const bool inside = x >= x0 && x < x1 && y >= y0 && y < y1 && c.MaskAt(x, y) != 0;
                        if (inside) continue;
                        for (int k = 0; k < 3; ++k)
                            EXPECT_EQ(c.Pixel(x, y)[k], noise[((size_t)y * w + x) * 3 + k]) << x << "," << y;
                    }
                return c.image;
            };
            const auto [one, eight] = WithOneAndEightThreads<u16>(run);
            EXPECT_EQ(one, eight);
            // Equal results alone would also come from a driver that does nothing, so the image
            // must differ from its input too.
            EXPECT_NE(one, noise);
        }
    }
}

TEST_F(SPToneEffects, BadArgumentsAndAbortLeaveTheImage) {
    SPCase c(6, 4, 3, 2);
    c.image = NoiseImage<u16>(c.image.size(), 9);
    std::fill(c.mask.begin(), c.mask.end(), 65535);
    const std::vector<u16> before = c.image;
    // Only the Expose slot is prepared here, which is why the Contrast call below finds no mask.
    SPEffectsParams* p = c.Slot(SP_FX_EXPOSE, 1.0f);
    const u32* cols = c.columns.data();
    const u32* rows = c.rows.data();
    EXPECT_EQ(MP_CalcSPEffects_Expose(nullptr, SP_FX_EXPOSE, 0, 0, 6, 4, cols, rows, 0), MP_ZEROPOINTER);
    EXPECT_EQ(MP_CalcSPEffects_Expose(p, SP_FX_EXPOSE, 0, 0, 6, 4, nullptr, rows, 0), MP_ZEROPOINTER);
    EXPECT_EQ(MP_CalcSPEffects_Expose(p, SP_FX_EXPOSE, 0, 0, 6, 4, cols, nullptr, 0), MP_ZEROPOINTER);
    EXPECT_EQ(MP_CalcSPEffects_Expose(p, -1, 0, 0, 6, 4, cols, rows, 0), MP_ZEROPOINTER);
    EXPECT_EQ(MP_CalcSPEffects_Expose(p, SP_EFFECT_SLOTS, 0, 0, 6, 4, cols, rows, 0), MP_ZEROPOINTER);
    EXPECT_EQ(MP_CalcSPEffects_Contrast(p, SP_FX_CONTRAST, 0, 0, 6, 4, cols, rows, 0), MP_ZEROPOINTER) << "no mask";
    // The field is put back straight after the check, since the later calls share these parameters
    // and would otherwise stop at this error.
    p->mask_width = 0;
    EXPECT_EQ(MP_CalcSPEffects_Expose(p, SP_FX_EXPOSE, 0, 0, 6, 4, cols, rows, 0), MP_NORESOLUTION);
    p->mask_width = 3;
    // Empty regions and regions beyond the image.
    EXPECT_EQ(MP_CalcSPEffects_Expose(p, SP_FX_EXPOSE, 4, 0, 4, 4, cols, rows, 0), MP_SUCCESS);
    // The end row lies above the start row; this counts as an empty region, not as an error.
    EXPECT_EQ(MP_CalcSPEffects_Expose(p, SP_FX_EXPOSE, 0, 3, 6, 1, cols, rows, 0), MP_SUCCESS);
    EXPECT_EQ(MP_CalcSPEffects_Expose(p, SP_FX_EXPOSE, 7, -5, 100, 100, cols, rows, 0), MP_SUCCESS);
    MP_UI_SetAbort(1);
    EXPECT_EQ(MP_CalcSPEffects_Expose(p, SP_FX_EXPOSE, 0, 0, 6, 4, cols, rows, 0), MP_ABORTED);
    MP_UI_SetAbort(0);
    // One comparison covers all the calls above, so any call meant to change pixels has to come
    // after it.
    EXPECT_EQ(c.image, before);
    // A map entry beyond the mask reads the mask's last column instead of memory behind it.
    c.columns[5] = 1000;
    // The region overhangs the 6 by 4 image on all four sides, yet the call must succeed and
    // change pixels.
    EXPECT_EQ(MP_CalcSPEffects_Expose(p, SP_FX_EXPOSE, -10, -10, 60, 60, cols, rows, 0), MP_SUCCESS);
    EXPECT_NE(c.image, before);
}

TEST_F(SPToneEffects, WorkBuffersMapImageToMask) {
    SPCase c(10, 3, 4, 7);
    SPWorkBuffers b;
    ASSERT_EQ(MP_SPAllocWorkBuffers(c.params.get(), &b), MP_SUCCESS);
    ASSERT_NE(b.scratch, nullptr);
    EXPECT_EQ(b.content, SP_SCRATCH_NONE);
    // Entry x is x * 4 / 10 rounded down, so x = 4 gives 1 and x = 5 gives 2. The rows go the
    // other way, from 3 image rows to 7 mask rows: y * 7 / 3 gives 0, 2 and 4, and some mask rows
    // are skipped.
    const u32 cols[10] = {0, 0, 0, 1, 1, 2, 2, 2, 3, 3};
    const u32 rows[3] = {0, 2, 4};
    for (int x = 0; x < 10; ++x) EXPECT_EQ(b.columnMap[x], cols[x]) << x;
    for (int y = 0; y < 3; ++y) EXPECT_EQ(b.rowMap[y], rows[y]) << y;
    b.scratch[10 * 3 * 3 - 1] = 1;  // the whole scratch is there
    MP_SPFreeWorkBuffers(&b);
    EXPECT_EQ(b.columnMap, nullptr);
    EXPECT_EQ(b.scratch, nullptr);

    EXPECT_EQ(MP_SPAllocWorkBuffers(nullptr, &b), MP_ZEROPOINTER);
    EXPECT_EQ(MP_SPAllocWorkBuffers(c.params.get(), nullptr), MP_ZEROPOINTER);
    c.params->mask_height = 0;
    EXPECT_EQ(MP_SPAllocWorkBuffers(c.params.get(), &b), MP_NORESOLUTION);
    // A size whose scratch cannot exist fails as a lack of memory, with nothing left allocated.
    c.params->mask_height = 7;
    // The product of the two sizes still fits 64 bits, but three channels of it do not, so a plain
    // 64-bit multiplication would wrap.
    c.params->width = 0xFFFFFFFFu;
    c.params->height = 0xFFFFFFFFu;
    EXPECT_EQ(MP_SPAllocWorkBuffers(c.params.get(), &b), MP_OUTOFMEMORY);
    EXPECT_EQ(b.columnMap, nullptr);
    EXPECT_EQ(b.rowMap, nullptr);
    EXPECT_EQ(b.scratch, nullptr);
}

}  // namespace
