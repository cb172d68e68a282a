// The photo styles: each one at its defaults against its chain run here step by step through the
// callee drivers, the round trip at opacity 0, Indian Summer's colour pass, and the driver
// contract (threads, in place, abort, by name).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "../filter_byname.h"
#include "../filter_test_util.h"
#include "core/mp_helpers.h"
#include "filters/styles/mp_styles.h"
#include "framework/mp_drivers.h"
#include "framework/mp_kernel_props.h"

namespace {

// Checks the photo styles against chains written out by hand. StyleCases lists for each style its
// driver, its blend slot, its slider values and a ByHand function; StyleRecord turns a row into a
// parameter record. The ByHand functions run the callee drivers in order, nearly all of them
// through HandChain, which carries one picture and one parameter record from step to step. The
// results must match bit for bit, so a changed constant, slot or step order in either place shows
// up. Later tests loop over the same table for opacity 0, regions, the driver contract and chain
// lookup, and one checks Indian Summer's colours on chosen pixels.
class StyleChains : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
};

using Curve6 = std::array<float, 6>;
const Curve6 kStyleM = {0.0f, 0.8f, 1.0f, 1.0f, 0.8f, 0.0f};
const Curve6 kStyleF = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};

// Stores six curve points in one slot as x, y pairs, entries 0 to 11, with x fixed at steps of
// 0.2. kStyleM, for example, begins 0, 0, 0.2, 0.8, 0.4, 1. Entry 0 therefore becomes 0, which
// wipes a slider value that an earlier step kept in the same slot.
void SetCurve(Params& q, int slot, const Curve6& y) {
    const float x[6] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    for (int k = 0; k < 6; ++k) {
        q.p[slot][2 * k] = x[k];
        q.p[slot][2 * k + 1] = y[k];
    }
}

// A smooth picture with edges and some noise: gradients, a disc and a dark green corner.
std::vector<u16> PhotoLike(int w, int h) {
    std::vector<u16> v((size_t)w * h * 3);
    // The fixed seed gives the same picture on each call, so the expected and the actual run see
    // equal input.
    const std::vector<u16> noise = NoiseImage<u16>(v.size(), 31);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t o = ((size_t)y * w + x) * 3;
            const float fx = (float)x / (float)w, fy = (float)y / (float)h;
            const float d = std::hypot(fx - 0.6f, fy - 0.4f);
            float r = 0.2f + 0.6f * fx, g = 0.3f + 0.5f * fy, b = d < 0.25f ? 0.8f : 0.25f;
            if (fx < 0.3f && fy > 0.6f) r = 0.05f, g = 0.35f, b = 0.04f;  // foliage
            // Scaled noise moves a channel by at most 0.02 either way, too little to hide the disc
            // edge, where blue jumps from 0.25 to 0.8.
            const float n[3] = {(noise[o] / 65535.0f - 0.5f) * 0.04f, (noise[o + 1] / 65535.0f - 0.5f) * 0.04f,
                                (noise[o + 2] / 65535.0f - 0.5f) * 0.04f};
            v[o] = (u16)(std::clamp(r + n[0], 0.0f, 1.0f) * 65535.0f);
            v[o + 1] = (u16)(std::clamp(g + n[1], 0.0f, 1.0f) * 65535.0f);
            v[o + 2] = (u16)(std::clamp(b + n[2], 0.0f, 1.0f) * 65535.0f);
        }
    return v;
}

// The chain by hand: the first step reads the source, every later one works in place.
struct HandChain {
    int w, h;
    std::vector<u16> img;
    // Held by reference, so the caller's source has to outlive the chain. It is read in the first
    // step only.
    const std::vector<u16>& src;
    // One record serves the whole chain. Slots that a step does not set keep what the step before
    // left there, and the style's own sliders are soon overwritten, so the ByHand functions read
    // sliders from the style record and not from here.
    Params q;
    bool first = true;
    HandChain(int w_, int h_, const std::vector<u16>& s, const Params& style)
        : w(w_), h(h_), img(s.size()), src(s), q(style) {}
    // Runs one callee: combo and regions are its blend and region slots, R is a kernel radius or
    // 0, and set fills its sliders. The defaults are written before set runs, so set may replace
    // them, as Holga does when it lowers the opacity to 100 * I.
    void step(FilterDriver d, int combo, int regions, float R, const std::function<void(Params&)>& set) {
        // The slot may still hold a curve or slider of the previous step, which this callee would
        // otherwise read as regions.
        for (float& v : q.p[regions]) v = 0.0f;
        q.p[combo][0] = 0.0f;
        q.p[combo][1] = 100.0f;
        // With R at 0 the kernel rows stay as they are, either from an earlier step or from
        // StyleRecord, which sized them for the style's name. The product is cut to a whole
        // number: with both factors at 1, R = 50 gives 50.
        if (R > 0.0f) MP_CalcCircularKernelRows((int)(q.previewscalingfactor * R * q.unit_kernel_multiplier), &q);
        set(q);
        // A copy is taken because the driver wants a writable source pointer and src is const. It
        // also gives each hand step two separate buffers, so the comparison does not lean on the
        // callee's in-place behaviour.
        std::vector<u16> in = first ? src : img;
        first = false;
        EXPECT_EQ(d(w, h, in.data(), img.data(), 6, 6, &q), MP_SUCCESS);
    }
    void dynLum(float br) {
        step(MP_calcPixelDynamicLuminance, 2, 3, 0, [&](Params& q) {
            q.p[0][0] = br;
            q.p[1][0] = 0.0f;
        });
    }
    void grain(float gr, const Curve6& m = kStyleM) {
        step(MP_calcPixelAddGrain, 3, 4, 0, [&](Params& q) {
            q.p[0][0] = gr;
            q.p[1][0] = 0.1f;
            SetCurve(q, 2, m);
        });
    }
    // R sets the kernel rows, while radius is the callee's own slider in slot 0; the two are
    // passed separately. Callers that give R = 0 use the rows already in the record.
    void lc(float R, float radius, float strength, const Curve6& m) {
        step(MP_calcPixelLocalContrast, 3, 4, R, [&](Params& q) {
            q.p[0][0] = radius;
            q.p[1][0] = strength;
            SetCurve(q, 2, m);
        });
    }
    void lagrange(const Curve6& y) {
        step(MP_calcPixelGradationLagrange, 1, 2, 0, [&](Params& q) { SetCurve(q, 0, y); });
    }
};

// One row of the style table. The style's regions slot is not stored, because it directly follows
// the blend slot: combo + 1.
struct StyleCase {
    const char* name;
    FilterDriver driver;
    int combo;
    std::vector<std::array<float, 5>> controls;  // slot values (entries 0..4) from slot 0 on
    std::function<std::vector<u16>(int, int, const std::vector<u16>&, const Params&)> byHand;
};

// Reads a style slider, entry 0 of its slot. Pass the untouched style record here, since the
// chain's working record has other values in these slots after the first step.
float C(const Params& s, int slot) { return s.p[slot][0]; }

// At the default I = 0.75 the first two steps blend at opacity 75, and the light and shadow
// sliders become 0.275 and 0.6875. The centre is copied out of slot 3 first, as entries 0 and 1.
std::vector<u16> HolgaByHand(int w, int h, const std::vector<u16>& src, const Params& s) {
    HandChain c(w, h, src, s);
    const float I = C(s, 0), cx = s.p[3][0], cy = s.p[3][1];
    c.step(MP_calcPixelChromaticMove, 5, 6, 0, [&](Params& q) {
        q.p[0][0] = 1.0f, q.p[1][0] = 1.0f, q.p[2][0] = 0.0f, q.p[3][0] = 0.0f;
        q.p[4][0] = cx, q.p[4][1] = cy;
        // Slot 5 is this callee's blend slot, so this replaces the opacity of 100 that step has
        // just written.
        q.p[5][0] = 1.0f, q.p[5][1] = 100.0f * I;
    });
    c.step(MP_calcPixelFocus, 3, 4, 0, [&](Params& q) {
        q.p[0][0] = 0.16f, q.p[1][0] = 0.7f, q.p[2][0] = cx, q.p[2][1] = cy;
        q.p[3][0] = 6.0f, q.p[3][1] = 100.0f * I;
    });
    c.step(MP_calcPixelLightShadow, 4, 5, 0, [&](Params& q) {
        q.p[0][0] = 1.0f, q.p[1][0] = 0.0f, q.p[2][0] = 0.5f - 0.3f * I, q.p[3][0] = 0.5f + 0.25f * I;
    });
    c.step(MP_calcPixelCenterLight, 4, 5, 0, [&](Params& q) {
        q.p[0][0] = 0.5f + 0.25f * I, q.p[1][0] = 0.5f - 0.4f * I, q.p[2][0] = 1.0f;
        q.p[3][0] = cx, q.p[3][1] = cy;
    });
    c.dynLum(C(s, 1));
    c.grain(C(s, 2));
    return c.img;
}

// The centre light comes before the tone steps here, and the tone curve is the last change before
// luminance and grain. With I = 0.5 the curve's second and third points rise from 0.2 and 0.4 to
// 0.22 and 0.415.
std::vector<u16> LomoByHand(int w, int h, const std::vector<u16>& src, const Params& s) {
    HandChain c(w, h, src, s);
    const float I = C(s, 0), cx = s.p[3][0], cy = s.p[3][1];
    c.step(MP_calcPixelCenterLight, 4, 5, 0, [&](Params& q) {
        q.p[0][0] = 0.5f + 0.15f * I, q.p[1][0] = 0.5f - 0.5f * I, q.p[2][0] = 1.0f;
        q.p[3][0] = cx, q.p[3][1] = cy;
    });
    c.step(MP_calcPixelBasicTools, 4, 5, 0, [&](Params& q) {
        q.p[0][0] = 0.5f - 0.05f * I, q.p[1][0] = 0.5f + 0.25f * I, q.p[2][0] = 0.5f;
        SetCurve(q, 3, kStyleM);
    });
    c.step(MP_calcPixelFocus, 3, 4, 0, [&](Params& q) {
        q.p[0][0] = 0.2f, q.p[1][0] = 0.7f, q.p[2][0] = cx, q.p[2][1] = cy;
        q.p[3][0] = 6.0f, q.p[3][1] = 100.0f * I;
    });
    c.step(MP_calcPixelGammaColor, 3, 4, 0, [&](Params& q) {
        q.p[0][0] = 0.5f + 0.15f * I, q.p[1][0] = 0.5f + 0.1f * I, q.p[2][0] = 0.5f - 0.075f * I;
    });
    c.lagrange({0.0f, 0.2f + 0.04f * I, 0.4f + 0.03f * I, 0.6f, 0.8f, 1.0f});
    c.dynLum(C(s, 1));
    c.grain(C(s, 2));
    return c.img;
}

// The smoothing and local contrast steps pass no radius, so both work with the kernel rows that
// StyleRecord computed for this style. With I = 0.5 smoothing blends at opacity 50 and the
// contrast strength is 0.5.
std::vector<u16> OrtonByHand(int w, int h, const std::vector<u16>& src, const Params& s) {
    HandChain c(w, h, src, s);
    const float I = C(s, 0);
    c.step(MP_calcPixelBasicTools, 4, 5, 0, [&](Params& q) {
        q.p[0][0] = 0.5f, q.p[1][0] = 0.5f, q.p[2][0] = 0.5f + 0.1f * I;
        SetCurve(q, 3, kStyleM);
    });
    c.step(MP_calcPixelImageSmooth, 3, 4, 0, [&](Params& q) {
        q.p[0][0] = 0.2f, q.p[1][0] = 0.5f;
        SetCurve(q, 2, kStyleM);
        q.p[3][1] = 100.0f * I;
    });
    c.lc(0, 0.2f, 0.25f + 0.5f * I, kStyleM);
    c.step(MP_calcPixelSoftRGBContrast, 3, 4, 0, [&](Params& q) {
        q.p[0][0] = 0.5f, q.p[1][0] = I;
        SetCurve(q, 2, {0.0f, 0.8f, 1.0f, 0.9f, 0.5f, 0.0f});
    });
    c.dynLum(C(s, 1));
    c.grain(C(s, 2));
    return c.img;
}

std::vector<u16> ButtercreamByHand(int w, int h, const std::vector<u16>& src, const Params& s) {
    HandChain c(w, h, src, s);
    const float I = C(s, 0);
    c.step(MP_calcPixelLightShadow, 4, 5, 0, [&](Params& q) {
        q.p[0][0] = 1.0f, q.p[1][0] = 0.0f, q.p[2][0] = 0.5f - 0.25f * I, q.p[3][0] = 0.5f + 0.25f * I;
    });
    c.step(MP_calcPixelColorMix, 2, 3, 0, [&](Params& q) {
        q.p[0][0] = 0.8f * I;
        // The colour comes from entries 2 to 4 of the style's slot 3. It has to be read from s,
        // because the light and shadow step has already put its own slider into slot 3 of the
        // working record.
        q.p[1][2] = s.p[3][2], q.p[1][3] = s.p[3][3], q.p[1][4] = s.p[3][4];
    });
    c.step(MP_calcPixelSepia, 2, 3, 0, [&](Params& q) {
        SetCurve(q, 0, {1.0f, 0.8f, 0.2f, 0.04f, 0.02f, 0.0f});
        q.p[1][2] = 0.1f, q.p[1][3] = 0.1f, q.p[1][4] = 0.8f;
        // Slot 2 is the blend slot of this callee, so the toning fades with the intensity: I = 0.5
        // gives opacity 50.
        q.p[2][1] = 100.0f * I;
    });
    c.lc(0, 0.1f, 0.25f - 0.25f * I, kStyleM);
    c.step(MP_calcPixelBasicTools, 4, 5, 0, [&](Params& q) {
        q.p[0][0] = 0.5f, q.p[1][0] = 0.5f, q.p[2][0] = 0.5f + 0.25f * I;
        SetCurve(q, 3, kStyleF);
    });
    c.dynLum(C(s, 1));
    c.grain(C(s, 2));
    return c.img;
}

// Contrast runs twice with different reach: at I = 0.75 the radius 50 pass has strength 0.0625 and
// the radius 500 pass 0.625. The bloom then needs its own rows for radius 75, or it would use
// those of the 500 pass.
std::vector<u16> LithPrintByHand(int w, int h, const std::vector<u16>& src, const Params& s) {
    HandChain c(w, h, src, s);
    const float I = C(s, 0);
    c.lagrange({0.0f, 0.2f - 0.18f * I, 0.4f - 0.12f * I, 0.6f + 0.05f * I, 0.8f + 0.1f * I, 1.0f});
    c.lc(50, 0.1f, 0.25f - 0.25f * I, kStyleM);
    c.lc(500, 1.0f, 0.25f + 0.5f * I, kStyleM);
    c.step(MP_calcPixelSepia, 2, 3, 0, [&](Params& q) {
        SetCurve(q, 0, kStyleF);
        q.p[1][2] = s.p[3][2], q.p[1][3] = s.p[3][3], q.p[1][4] = s.p[3][4];
    });
    c.step(MP_calcPixelImageBloom, 4, 5, 75, [&](Params& q) {
        q.p[0][0] = 0.15f, q.p[1][0] = I, q.p[2][0] = 0.35385185f;
        SetCurve(q, 3, {0.0f, 0.04f, 0.1f, 0.6f, 0.8f, 1.0f});
    });
    c.dynLum(C(s, 1));
    c.grain(C(s, 2));
    return c.img;
}

std::vector<u16> InfraredByHand(int w, int h, const std::vector<u16>& src, const Params& s) {
    HandChain c(w, h, src, s);
    const float I = C(s, 0);
    c.lc(50, 0.1f, 0.25f - 0.25f * I, kStyleF);
    c.dynLum(C(s, 1));
    c.step(MP_calcPixelColorFilter, 3, 4, 0, [&](Params& q) { q.p[0][0] = 0.0f, q.p[1][0] = 0.5f * I, q.p[2][0] = 0.0f; });
    c.step(MP_calcPixelColorFilter, 3, 4, 0,
           [&](Params& q) { q.p[0][0] = 0.291f, q.p[1][0] = 0.95f * I, q.p[2][0] = 1.0f; });
    c.step(MP_calcPixelImageBloom, 4, 5, 50, [&](Params& q) {
        q.p[0][0] = 0.1f, q.p[1][0] = 0.3f * I, q.p[2][0] = 0.34814799f;
        SetCurve(q, 3, {0.0f, 0.6f, 1.0f, 1.0f, 0.6f, 0.0f});
    });
    c.grain(C(s, 2));
    return c.img;
}

// At the default colour sliders every channel gets the identity curve.
std::vector<u16> CrossByHand(int w, int h, const std::vector<u16>& src, const Params& s) {
    // The identity curves below stand in for the style's colour curves only at these slider
    // values. If the table's defaults change, these checks fail before the picture comparison can
    // mislead.
    EXPECT_EQ(C(s, 0), 0.5f);
    EXPECT_EQ(C(s, 1), 0.5f);
    EXPECT_EQ(C(s, 2), 0.5f);
    HandChain c(w, h, src, s);
    c.step(MP_calcPixelColorGradation, 3, 4, 0, [&](Params& q) {
        DiagonalCurve(&q, 0);
        DiagonalCurve(&q, 1);
        DiagonalCurve(&q, 2);
    });
    c.dynLum(C(s, 3));
    c.grain(C(s, 4));
    c.step(MP_calcPixelSoftBorderlight, 7, 8, 0, [&](Params& q) {
        q.p[0][0] = 0.75f, q.p[1][0] = 0.05f;
        // The style has one slider for what the callee keeps in four slots, 2 to 5, so all four
        // get the same value, 0.3 by default.
        for (int k = 2; k < 6; ++k) q.p[k][0] = C(s, 5);
        SetCurve(q, 6, kStyleF);
    });
    return c.img;
}

// Both key styles share this chain and differ in mask, tone curve and the final tint. Contrast and
// tone alternate three times at radii 50, 100 and 150, each pass working on the result of the
// last. At I = 0.5 the second tone point moves from 0.2 to 0.24 for high key and to 0.135 for low
// key.
std::vector<u16> KeyByHand(bool high, int w, int h, const std::vector<u16>& src, const Params& s) {
    HandChain c(w, h, src, s);
    const float I = C(s, 0), D = C(s, 1), Sm = C(s, 3);
    const Curve6 mask = high ? Curve6{0.0f, 0.1f, 0.25f, 0.65f, 1.0f, 0.0f} : Curve6{0.0f, 1.0f, 0.35f, 0.1f, 0.05f, 0.0f};
    const Curve6 tone = high ? Curve6{0.0f, 0.2f + 0.08f * I, 0.4f + 0.24f * I, 0.6f + 0.22f * I, 0.8f + 0.13f * I, 1.0f}
                             : Curve6{0.0f, 0.2f - 0.13f * I, 0.4f - 0.22f * I, 0.6f - 0.24f * I, 0.8f - 0.08f * I, 1.0f};
    c.step(MP_calcPixelColorIntensity, 2, 3, 0, [&](Params& q) {
        q.p[0][0] = 0.5f * C(s, 2);
        SetCurve(q, 1, kStyleF);
    });
    c.lc(25, 0.05f, 0.25f - 0.2f * Sm, kStyleF);
    c.lc(50, 0.1f, 0.25f + 0.5f * D, mask);
    c.lagrange(tone);
    c.lc(100, 0.2f, 0.25f + 0.5f * D, mask);
    c.lagrange(tone);
    c.lc(150, 0.3f, 0.25f + 0.5f * D, mask);
    c.lagrange(tone);
    c.lc(50, 0.1f, 0.25f - 0.2f * Sm, kStyleF);
    c.step(MP_calcPixelWeighedBW, 1, 2, 0, [&](Params& q) { q.p[0][0] = 0.0f; });
    // Low key has no tint slider: its slot 4 is the blend slot, so C(s, 4) may only be read for
    // high key. The extra step makes eleven steps against ten.
    if (high)
        c.step(MP_calcPixelColorTint, 2, 3, 0, [&](Params& q) {
            q.p[0][0] = 0.5f * C(s, 4);
            SetCurve(q, 1, kStyleF);
        });
    return c.img;
}

std::vector<u16> DraganByHand(int w, int h, const std::vector<u16>& src, const Params& s) {
    HandChain c(w, h, src, s);
    const float I = C(s, 0), D = C(s, 2), Col = C(s, 3);
    c.step(MP_calcPixelBleachBypass, 3, 4, 0, [&](Params& q) {
        q.p[0][0] = 0.3f * I, q.p[1][0] = 1.0f - Col;
        SetCurve(q, 2, kStyleM);
    });
    c.lc(50, 0.1f, 0.25f - 0.125f * I, kStyleF);
    c.step(MP_calcPixelEnhance, 4, 5, 50, [&](Params& q) {
        q.p[0][0] = 0.1f, q.p[1][0] = 0.1f * I + 0.5f * D, q.p[2][0] = I;
        SetCurve(q, 3, kStyleF);
    });
    c.lc(150, 0.3f, 0.25f + 0.5f * I, kStyleM);
    c.lc(500, 1.0f, 0.25f + 0.5f * I, kStyleM);
    // Noise reduction sits between two sharpening passes. The three drivers share one slot layout
    // and the same slider value, so a single setter serves them all.
    for (FilterDriver d : {MP_calcPixelSharpen, MP_calcPixelDeNoiseAverage, MP_calcPixelSharpen})
        c.step(d, 2, 3, 0, [&](Params& q) {
            q.p[0][0] = I;
            SetCurve(q, 1, kStyleF);
        });
    c.dynLum(C(s, 1));
    return c.img;
}

// Indian Summer with its glow and grain on: the colour pass, then both steps in place.
std::vector<u16> IndianSummerByHand(int w, int h, const std::vector<u16>& src, const Params& s) {
    std::vector<u16> img(src.size());
    MP_FilterJobContext c{};
    c.width = (u32)w;
    c.height = (u32)h;
    c.source = src.data();
    c.destination = img.data();
    c.f[0] = C(s, 0);
    // Maps a slider from 0 to 1 onto -0.2 to 0.2 with 0.5 as the neutral middle; the default 0.55
    // gives 0.02.
    c.f[1] = (C(s, 1) - 0.5f) * 2.0f * 0.2f;
    c.f[2] = (C(s, 2) - 0.5f) * 2.0f * 0.2f;
    TaskFuncParams job{};
    job.context = &c;
    job.ystart = 0;
    job.yend = (u32)h;
    // The worker is called directly for all rows at once, from 0 to h, without the driver's
    // blending around it.
    MP_IndianSummerWorker(job);
    Params q = s;
    // The glow runs before the grain and is left out at or below 0.001. Its slider is read from s,
    // as are the grain's below, because the curve and blend settings written here overwrite slots
    // 3 and 4 of q.
    if (C(s, 4) > 0.001f) {
        MP_CalcCircularKernelRows((int)(q.previewscalingfactor * 25.0f * q.unit_kernel_multiplier), &q);
        for (float& v : q.p[5]) v = 0.0f;
        q.p[0][0] = 0.05f, q.p[1][0] = 0.75f * C(s, 4), q.p[2][0] = 0.34814799f;
        SetCurve(q, 3, {0.0f, 0.6f, 1.0f, 1.0f, 0.6f, 0.0f});
        q.p[4][0] = 0.0f, q.p[4][1] = 100.0f;
        EXPECT_EQ(MP_calcPixelImageBloom(w, h, img.data(), img.data(), 6, 6, &q), MP_SUCCESS);
    }
    if (C(s, 3) > 0.001f) {
        // The glow step used slot 4 for blending and left 100 in it; the grain driver takes that
        // slot as its regions, so it must be cleared.
        for (float& v : q.p[4]) v = 0.0f;
        q.p[0][0] = C(s, 3), q.p[1][0] = 0.1f;
        SetCurve(q, 2, {0.3f, 0.8f, 1.0f, 1.0f, 0.8f, 0.3f});
        q.p[3][0] = 0.0f, q.p[3][1] = 100.0f;
        EXPECT_EQ(MP_calcPixelAddGrain(w, h, img.data(), img.data(), 6, 6, &q), MP_SUCCESS);
    }
    return img;
}

// The controls fill the slots from 0 up and their number equals the blend slot in each row, so
// adding a slider means moving combo too. Centres sit in entries 0 and 1 of their slot, colours in
// entries 2 to 4.
std::vector<StyleCase> StyleCases() {
    const std::array<float, 5> centre = {0.5f, 0.5f, 0.0f, 0.0f, 0.0f};
    auto v = [](float x) { return std::array<float, 5>{x, 0.0f, 0.0f, 0.0f, 0.0f}; };
    return {
        {"MP_calcPixelStyleHolga", MP_calcPixelStyleHolga, 4, {v(0.75f), v(0.5f), v(0.25f), centre}, HolgaByHand},
        {"MP_calcPixelStyleLomo", MP_calcPixelStyleLomo, 4, {v(0.5f), v(0.5f), v(0.15f), centre}, LomoByHand},
        {"MP_calcPixelStyleOrton", MP_calcPixelStyleOrton, 3, {v(0.5f), v(0.5f), v(0.1f)}, OrtonByHand},
        {"MP_calcPixelStyleButtercream", MP_calcPixelStyleButtercream, 4,
         {v(0.5f), v(0.5f), v(0.1f), {0.0f, 0.0f, 0.63f, 0.4f, 0.4f}}, ButtercreamByHand},
        {"MP_calcPixelStyleLithPrint", MP_calcPixelStyleLithPrint, 4,
         {v(0.75f), v(0.5f), v(0.4f), {0.0f, 0.0f, 0.98f, 0.82f, 0.63f}}, LithPrintByHand},
        {"MP_calcPixelStyleInfrared", MP_calcPixelStyleInfrared, 3, {v(0.6f), v(0.5f), v(0.0f)}, InfraredByHand},
        {"MP_calcPixelStyleCross", MP_calcPixelStyleCross, 6,
         {v(0.5f), v(0.5f), v(0.5f), v(0.55f), v(0.2f), v(0.3f)}, CrossByHand},
        {"MP_calcPixelStyleHighKey", MP_calcPixelStyleHighKey, 5, {v(0.5f), v(0.25f), v(0.15f), v(0.5f), v(0.0f)},
         [](int w, int h, const std::vector<u16>& src, const Params& q) { return KeyByHand(true, w, h, src, q); }},
        {"MP_calcPixelStyleLowKey", MP_calcPixelStyleLowKey, 4, {v(0.5f), v(0.25f), v(0.4f), v(0.5f)},
         [](int w, int h, const std::vector<u16>& src, const Params& q) { return KeyByHand(false, w, h, src, q); }},
        {"MP_calcPixelStyleDragan", MP_calcPixelStyleDragan, 4, {v(0.5f), v(0.5f), v(0.5f), v(0.5f)}, DraganByHand},
        // Indian Summer with its glow and grain switched on (its defaults have both at 0).
        {"MP_calcPixelStyleIndianSummer", MP_calcPixelStyleIndianSummer, 5,
         {v(0.6f), v(0.55f), v(0.65f), v(0.2f), v(0.3f)}, IndianSummerByHand},
    };
}

// The style's record at the given opacity, with the kernel rows the dispatcher computes for
// the style's name.
Params StyleRecord(const StyleCase& s, float opacity) {
    Params p = FilterParams();
    for (size_t k = 0; k < s.controls.size(); ++k)
        for (int e = 0; e < 5; ++e) p.p[k][e] = s.controls[k][e];
    p.p[s.combo][0] = 0.0f;
    p.p[s.combo][1] = opacity;
    // The radius lookup gets the filled record, so this comes after the sliders are set. The
    // product is cut to a whole number and raised to at least 1, so 0.6 still gives rows for
    // radius 1.
    MP_CalcCircularKernelRows(std::max(1, (int)((float)MP_GetKernelRadius(s.name, &p) * p.unit_kernel_multiplier)), &p);
    return p;
}

TEST_F(StyleChains, DefaultsEqualTheChainStepByStep) {
    const int w = 57, h = 43;
    const std::vector<u16> src = PhotoLike(w, h);
    for (const StyleCase& s : StyleCases()) {
        SCOPED_TRACE(s.name);
        const Params p = StyleRecord(s, 100.0f);
        int rc = 1;
        const std::vector<u16> out = RunDriver(s.driver, w, h, src, p, &rc);
        EXPECT_EQ(rc, MP_SUCCESS);
        const std::vector<u16> expect = s.byHand(w, h, src, p);
        EXPECT_EQ(out, expect);
        // Guards against a chain that does nothing, where both sides would agree without testing
        // anything.
        EXPECT_NE(out, src);
    }
}

TEST_F(StyleChains, OpacityZeroGivesTheRoundTrip) {
    const int w = 33, h = 21;
    const std::vector<u16> src = PhotoLike(w, h);
    for (const StyleCase& s : StyleCases()) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(RunDriver(s.driver, w, h, src, StyleRecord(s, 0.0f)), RoundTrip(src));
    }
}

TEST_F(StyleChains, RegionsKeepTheSourceOutside) {
    const int w = 33, h = 21;
    const std::vector<u16> src = PhotoLike(w, h);
    const std::vector<u16> trip = RoundTrip(src);
    for (const StyleCase& s : StyleCases()) {
        SCOPED_TRACE(s.name);
        Params p = StyleRecord(s, 100.0f);
        // The regions slot directly follows the blend slot. The first pixel lies outside the
        // centre region, so it must equal the round trip, while some other pixel has to differ.
        CentreRegion(&p, s.combo + 1);
        const std::vector<u16> out = RunDriver(s.driver, w, h, src, p);
        for (int c = 0; c < 3; ++c) EXPECT_EQ(out[c], trip[c]);
        EXPECT_NE(out, trip);
    }
}

TEST_F(StyleChains, ContractAndByName) {
    for (const StyleCase& s : StyleCases()) {
        SCOPED_TRACE(s.name);
        ExpectDriverContract(s.driver, StyleRecord(s, 100.0f), 37, 150);
        Params p = StyleRecord(s, 70.0f);
        // Runs the contract again with another blend mode and partial opacity, so that blending
        // with the source is covered as well as plain replacement.
        p.p[s.combo][0] = 3.0f;
        ExpectDriverContract(s.driver, p, 21, 70);
        ExpectRunsByName(s.name, s.driver, StyleRecord(s, 100.0f), 41, 23, false);
    }
}

// The chains the benchmarks measure apart from the frame.
TEST_F(StyleChains, ChainsAreFoundByDriver) {
    int count = 0, combo = 0;
    for (const StyleCase& s : StyleCases()) {
        SCOPED_TRACE(s.name);
        const MP_StyleStep* steps = MP_StyleChainOf(s.driver, &count, &combo);
        // Indian Summer runs its own colour worker and so has no step table to find; count and
        // combo are not checked for it.
        if (s.driver == MP_calcPixelStyleIndianSummer) {
            EXPECT_EQ(steps, nullptr);
            continue;
        }
        ASSERT_NE(steps, nullptr);
        EXPECT_EQ(combo, s.combo);
        // Cross has the shortest chain with four steps, as its hand-written version shows.
        EXPECT_GE(count, 4);
    }
    // The blend slot output may be null when the caller wants only the count.
    MP_StyleChainOf(MP_calcPixelStyleHighKey, &count, nullptr);
    EXPECT_EQ(count, 11);
}

// Indian Summer at full intensity with neutral brightness and saturation.
TEST_F(StyleChains, IndianSummerTurnsGreensTowardsRed) {
    Params p = FilterParams();
    p.p[0][0] = 1.0f;
    p.p[1][0] = 0.5f;
    p.p[2][0] = 0.5f;
    p.p[5][1] = 100.0f;
    const std::vector<u16> src = {0,     32768, 0,      // dark green: to about 35 degrees
                                  0,     65535, 0,      // full green keeps its hue
                                  1000,  2000,  40000,  // blue-dominant
                                  30000, 31000, 32000,  // near grey (blue largest too)
                                  31000, 32000, 30500,  // near grey, green largest
                                  20,    40,    10,     // very dark
                                  50000, 20000, 20000};  // red: outside the foliage hues
    int rc = 1;
    const std::vector<u16> out = RunDriver(MP_calcPixelStyleIndianSummer, 7, 1, src, p, &rc);
    ASSERT_EQ(rc, MP_SUCCESS);
    // The largest channel value, 32768, moves from green to red. The new green of 19195 is about
    // 0.586 of it, which is a hue of 60 * 0.586, or about 35 degrees.
    EXPECT_NEAR(out[0], 32768, 2);
    EXPECT_NEAR(out[1], 19195, 2);
    EXPECT_NEAR(out[2], 0, 2);
    EXPECT_NEAR(out[3], 0, 1);
    EXPECT_NEAR(out[4], 65535, 1);
    EXPECT_NEAR(out[5], 0, 1);
    // Entries 6 to 17 are the blue-dominant, the two near-grey and the very dark pixel, which must
    // come back exactly. The red pixel after them may differ by one level.
    for (int i = 6; i < 18; ++i) EXPECT_EQ(out[i], src[i]) << i;
    for (int i = 18; i < 21; ++i) EXPECT_NEAR(out[i], src[i], 1) << i;
}

}  // namespace
