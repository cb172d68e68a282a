// The photo styles that are plain chains of other drivers: each table lists the callee, its
// combo and regions slots, the radius its kernel rows are refilled for (0: the rows the
// dispatcher computed for the style's own name) and how the step sets the callee's slots from
// the style's controls. The frame (MP_RunStyleChain) does the rest.
#include <initializer_list>
#include <iterator>

#include "filters/styles/mp_styles.h"
#include "framework/mp_drivers.h"

namespace {

// The x positions that every curve of the chains shares; a slot's curve is described by its six y
// values alone.
constexpr float kCurveX[6] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};

// A six-point curve in `slot`: x at 0, 0.2, .., 1 and the given y values.
void curve(Params* q, int slot, std::initializer_list<float> y) {
    // The list's length is not checked: a seventh value would read past kCurveX, and fewer than
    // six would leave the slot's last points as they were. Every call passes six.
    int k = 0;
    for (float v : y) {
        // Points are stored interleaved, x at the even and y at the odd index, so a curve takes
        // entries 0 .. 11 of its slot.
        q->p[slot][2 * k] = kCurveX[k];
        q->p[slot][2 * k + 1] = v;
        ++k;
    }
}
// Full weight in the mid-tones, none at black and white.
void curveM(Params* q, int slot) { curve(q, slot, {0.0f, 0.8f, 1.0f, 1.0f, 0.8f, 0.0f}); }
// Full weight everywhere.
void curveF(Params* q, int slot) { curve(q, slot, {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}); }

// Mode and opacity of a callee's own blend, the opacity in percent: callers pass 100 times a
// control, so a control of 0 asks for opacity 0. Steps that do not call this leave the callee's
// combo slot alone.
void combo(Params* q, int slot, float mode, float opacity) {
    q->p[slot][0] = mode;
    q->p[slot][1] = opacity;
}

// Reads a control from the style's parameters s, while the steps write the callee's slots in q.
// The two must be different blocks: Holga's first step, for one, sets q's slot 3 to 0 before it
// reads the centre from slot 3 of s.
float ctl(const Params* s, int slot) { return s->p[slot][0]; }

// Steps every toned style shares: brightness by the dynamic luminance, grain in the mid-tones.
void dynamicLuminance(Params* q, float brightness) {
    // Slot 1 is set explicitly because that slot number holds another control in the style's own
    // layout.
    q->p[0][0] = brightness;
    q->p[1][0] = 0.0f;
}
void grain(Params* q, float amount) {
    // The curve goes to slot 2, directly before the combo slot 3 that the grain entries of the
    // tables name.
    q->p[0][0] = amount;
    q->p[1][0] = 0.1f;
    curveM(q, 2);
}
void localContrast(Params* q, float radius, float strength) {
    // With their control at 0 most callers pass a strength of 0.25 and move up or down from there.
    // Where a step also names a kernel radius, the value given here is that radius over 500: 25
    // goes with 0.05, 150 with 0.3, 500 with 1. Change the two together.
    q->p[0][0] = radius;
    q->p[1][0] = strength;
}

// ---- Holga: I 0, brightness 1, grain 2, centre 3 -------------------------------------------
const MP_StyleStep kHolga[] = {
    {MP_calcPixelChromaticMove, 5, 6, 0.0f,
     [](Params* q, const Params* s, const void*) {
         q->p[0][0] = 1.0f;
         q->p[1][0] = 1.0f;
         q->p[2][0] = 0.0f;
         q->p[3][0] = 0.0f;
         // The centre takes both values of the style's slot 3, x and y alike, so ctl, which reads
         // the first only, would not do. The focus and centre light steps below copy the same
         // pair, which keeps all three effects on one point.
         q->p[4][0] = s->p[3][0];
         q->p[4][1] = s->p[3][1];
         // The first four slots are fixed, so the intensity acts through the opacity alone: I =
         // 0.4 mixes this step in at 40 percent.
         combo(q, 5, 1.0f, 100.0f * ctl(s, 0));
     }},
    {MP_calcPixelFocus, 3, 4, 0.0f,
     [](Params* q, const Params* s, const void*) {
         q->p[0][0] = 0.16f;
         q->p[1][0] = 0.7f;
         q->p[2][0] = s->p[3][0];
         q->p[2][1] = s->p[3][1];
         // As with the colour shift, the focus settings stay fixed and the intensity only fades
         // the result in.
         combo(q, 3, 6.0f, 100.0f * ctl(s, 0));
     }},
    {MP_calcPixelLightShadow, 4, 5, 0.0f,
     [](Params* q, const Params* s, const void*) {
         const float I = ctl(s, 0);
         q->p[0][0] = 1.0f;
         q->p[1][0] = 0.0f;
         // Both values start at 0.5 and move apart with the intensity: I = 1 gives 0.2 and 0.75, I
         // = 0.5 gives 0.35 and 0.625.
         q->p[2][0] = 0.5f - 0.3f * I;
         q->p[3][0] = 0.5f + 0.25f * I;
     }},
    {MP_calcPixelCenterLight, 4, 5, 0.0f,
     [](Params* q, const Params* s, const void*) {
         const float I = ctl(s, 0);
         // At full intensity the pair is 0.75 and 0.1; at 0 both are 0.5.
         q->p[0][0] = 0.5f + 0.25f * I;
         q->p[1][0] = 0.5f - 0.4f * I;
         q->p[2][0] = 1.0f;
         q->p[3][0] = s->p[3][0];
         q->p[3][1] = s->p[3][1];
     }},
    {MP_calcPixelDynamicLuminance, 2, 3, 0.0f,
     [](Params* q, const Params* s, const void*) { dynamicLuminance(q, ctl(s, 1)); }},
    {MP_calcPixelAddGrain, 3, 4, 0.0f, [](Params* q, const Params* s, const void*) { grain(q, ctl(s, 2)); }},
};

// ---- Lomo: I 0, brightness 1, grain 2, centre 3 --------------------------------------------
const MP_StyleStep kLomo[] = {
    {MP_calcPixelCenterLight, 4, 5, 0.0f,
     [](Params* q, const Params* s, const void*) {
         const float I = ctl(s, 0);
         // Compared with Holga the first value rises less and the second falls further: I = 1
         // gives 0.65 and 0.
         q->p[0][0] = 0.5f + 0.15f * I;
         q->p[1][0] = 0.5f - 0.5f * I;
         q->p[2][0] = 1.0f;
         q->p[3][0] = s->p[3][0];
         q->p[3][1] = s->p[3][1];
     }},
    {MP_calcPixelBasicTools, 4, 5, 0.0f,
     [](Params* q, const Params* s, const void*) {
         const float I = ctl(s, 0);
         // Full intensity gives 0.45 and 0.75, while slot 2 stays at 0.5. The mid-tone curve in
         // slot 3 keeps pure black and white out of the change.
         q->p[0][0] = 0.5f - 0.05f * I;
         q->p[1][0] = 0.5f + 0.25f * I;
         q->p[2][0] = 0.5f;
         curveM(q, 3);
     }},
    {MP_calcPixelFocus, 3, 4, 0.0f,
     [](Params* q, const Params* s, const void*) {
         // Set up like Holga's focus except for this first value, 0.2 instead of 0.16.
         q->p[0][0] = 0.2f;
         q->p[1][0] = 0.7f;
         q->p[2][0] = s->p[3][0];
         q->p[2][1] = s->p[3][1];
         combo(q, 3, 6.0f, 100.0f * ctl(s, 0));
     }},
    {MP_calcPixelGammaColor, 3, 4, 0.0f,
     [](Params* q, const Params* s, const void*) {
         const float I = ctl(s, 0);
         // The three channels part from a common 0.5: I = 1 gives 0.65, 0.6 and 0.425, so the
         // third goes the opposite way to the other two.
         q->p[0][0] = 0.5f + 0.15f * I;
         q->p[1][0] = 0.5f + 0.1f * I;
         q->p[2][0] = 0.5f - 0.075f * I;
     }},
    {MP_calcPixelGradationLagrange, 1, 2, 0.0f,
     [](Params* q, const Params* s, const void*) {
         const float I = ctl(s, 0);
         // Only the points at 0.2 and 0.4 move, to 0.24 and 0.43 at full intensity. From 0.6 on
         // they lie on the identity, and with I = 0 the whole curve does.
         curve(q, 0, {0.0f, 0.2f + 0.04f * I, 0.4f + 0.03f * I, 0.6f, 0.8f, 1.0f});
     }},
    {MP_calcPixelDynamicLuminance, 2, 3, 0.0f,
     [](Params* q, const Params* s, const void*) { dynamicLuminance(q, ctl(s, 1)); }},
    {MP_calcPixelAddGrain, 3, 4, 0.0f, [](Params* q, const Params* s, const void*) { grain(q, ctl(s, 2)); }},
};

// ---- Orton: I 0, brightness 1, grain 2 -----------------------------------------------------
const MP_StyleStep kOrton[] = {
    {MP_calcPixelBasicTools, 4, 5, 0.0f,
     [](Params* q, const Params* s, const void*) {
         q->p[0][0] = 0.5f;
         q->p[1][0] = 0.5f;
         // Only the third value follows the intensity, from 0.5 to 0.6; the first two stay at 0.5
         // as in the other uses of this callee where they are not varied.
         q->p[2][0] = 0.5f + 0.1f * ctl(s, 0);
         curveM(q, 3);
     }},
    {MP_calcPixelImageSmooth, 3, 4, 0.0f,
     [](Params* q, const Params* s, const void*) {
         q->p[0][0] = 0.2f;
         q->p[1][0] = 0.5f;
         curveM(q, 2);
         // The smoothing runs with fixed settings and is laid over the picture at an opacity that
         // follows the intensity.
         combo(q, 3, 0.0f, 100.0f * ctl(s, 0));
     }},
    {MP_calcPixelLocalContrast, 3, 4, 0.0f,
     [](Params* q, const Params* s, const void*) {
         // The strength runs from 0.25 to 0.75. The step's kernel radius is 0, so it works with
         // the rows computed for the style itself.
         localContrast(q, 0.2f, 0.25f + 0.5f * ctl(s, 0));
         curveM(q, 2);
     }},
    {MP_calcPixelSoftRGBContrast, 3, 4, 0.0f,
     [](Params* q, const Params* s, const void*) {
         q->p[0][0] = 0.5f;
         q->p[1][0] = ctl(s, 0);
         // Unlike the symmetric mid-tone curve this one leans to the darker tones: 0.8 at x = 0.2
         // but only 0.5 at x = 0.8.
         curve(q, 2, {0.0f, 0.8f, 1.0f, 0.9f, 0.5f, 0.0f});
     }},
    {MP_calcPixelDynamicLuminance, 2, 3, 0.0f,
     [](Params* q, const Params* s, const void*) { dynamicLuminance(q, ctl(s, 1)); }},
    {MP_calcPixelAddGrain, 3, 4, 0.0f, [](Params* q, const Params* s, const void*) { grain(q, ctl(s, 2)); }},
};

// ---- Buttercream: I 0, brightness 1, grain 2, colour 3 -------------------------------------
const MP_StyleStep kButtercream[] = {
    {MP_calcPixelLightShadow, 4, 5, 0.0f,
     [](Params* q, const Params* s, const void*) {
         const float I = ctl(s, 0);
         q->p[0][0] = 1.0f;
         q->p[1][0] = 0.0f;
         // The same pattern as Holga's step with a slightly smaller fall: full intensity gives
         // 0.25 and 0.75.
         q->p[2][0] = 0.5f - 0.25f * I;
         q->p[3][0] = 0.5f + 0.25f * I;
     }},
    {MP_calcPixelColorMix, 2, 3, 0.0f,
     [](Params* q, const Params* s, const void*) {
         q->p[0][0] = 0.8f * ctl(s, 0);
         // A colour sits in entries 2 .. 4 of its slot; entries 0 and 1 are not copied, so the
         // callee keeps what it has there. The intensity reaches the callee at 0.8 of its value.
         for (int k = 2; k < 5; ++k) q->p[1][k] = s->p[3][k];
     }},
    {MP_calcPixelSepia, 2, 3, 0.0f,
     [](Params* q, const Params* s, const void*) {
         // This weight is full at black and has dropped to 0.2 by x = 0.4, so the tone reaches
         // mainly the shadows.
         curve(q, 0, {1.0f, 0.8f, 0.2f, 0.04f, 0.02f, 0.0f});
         // The colour is fixed here, in the same entries 2 .. 4 that the colour mix above fills
         // from the style's colour control.
         q->p[1][2] = 0.1f;
         q->p[1][3] = 0.1f;
         q->p[1][4] = 0.8f;
         combo(q, 2, 0.0f, 100.0f * ctl(s, 0));
     }},
    {MP_calcPixelLocalContrast, 3, 4, 0.0f,
     [](Params* q, const Params* s, const void*) {
         // The strength falls with the intensity, from 0.25 to 0, where most local contrast steps
         // raise it.
         localContrast(q, 0.1f, 0.25f - 0.25f * ctl(s, 0));
         curveM(q, 2);
     }},
    {MP_calcPixelBasicTools, 4, 5, 0.0f,
     [](Params* q, const Params* s, const void*) {
         q->p[0][0] = 0.5f;
         q->p[1][0] = 0.5f;
         // The third value goes up to 0.75 here, against 0.6 in Orton, and the curve gives every
         // tone full weight instead of the mid-tones.
         q->p[2][0] = 0.5f + 0.25f * ctl(s, 0);
         curveF(q, 3);
     }},
    {MP_calcPixelDynamicLuminance, 2, 3, 0.0f,
     [](Params* q, const Params* s, const void*) { dynamicLuminance(q, ctl(s, 1)); }},
    {MP_calcPixelAddGrain, 3, 4, 0.0f, [](Params* q, const Params* s, const void*) { grain(q, ctl(s, 2)); }},
};

// ---- Lith-Print: I 0, brightness 1, grain 2, colour 3 --------------------------------------
const MP_StyleStep kLithPrint[] = {
    {MP_calcPixelGradationLagrange, 1, 2, 0.0f,
     [](Params* q, const Params* s, const void*) {
         const float I = ctl(s, 0);
         // Full intensity gives 0.02, 0.28, 0.65 and 0.9 at the inner points: the shadows sink,
         // the lights rise, and the y values still increase from point to point.
         curve(q, 0, {0.0f, 0.2f - 0.18f * I, 0.4f - 0.12f * I, 0.6f + 0.05f * I, 0.8f + 0.1f * I, 1.0f});
     }},
    {MP_calcPixelLocalContrast, 3, 4, 50.0f,
     [](Params* q, const Params* s, const void*) {
         // The two local contrast steps work against each other by size: the small radius 50 loses
         // strength down to 0 while the large radius 500 below gains up to 0.75. Each needs its
         // own refill of the kernel rows, hence the radii in the entries.
         localContrast(q, 0.1f, 0.25f - 0.25f * ctl(s, 0));
         curveM(q, 2);
     }},
    {MP_calcPixelLocalContrast, 3, 4, 500.0f,
     [](Params* q, const Params* s, const void*) {
         localContrast(q, 1.0f, 0.25f + 0.5f * ctl(s, 0));
         curveM(q, 2);
     }},
    {MP_calcPixelSepia, 2, 3, 0.0f,
     [](Params* q, const Params* s, const void*) {
         curveF(q, 0);
         // The style's colour is copied whole (entries 2 .. 4) and full weight is given to every
         // tone, so here, unlike in Buttercream, the intensity does not enter the toning.
         for (int k = 2; k < 5; ++k) q->p[1][k] = s->p[3][k];
     }},
    {MP_calcPixelImageBloom, 4, 5, 75.0f,
     [](Params* q, const Params* s, const void*) {
         // 0.15 is the entry's kernel radius 75 over 500, the same relation as in the local
         // contrast steps.
         q->p[0][0] = 0.15f;
         q->p[1][0] = ctl(s, 0);
         q->p[2][0] = 0.35385185f;
         // The weights rise steadily towards white, so the glow comes chiefly from the lights: 0.1
         // at x = 0.4, but 0.6 at 0.6.
         curve(q, 3, {0.0f, 0.04f, 0.1f, 0.6f, 0.8f, 1.0f});
     }},
    {MP_calcPixelDynamicLuminance, 2, 3, 0.0f,
     [](Params* q, const Params* s, const void*) { dynamicLuminance(q, ctl(s, 1)); }},
    {MP_calcPixelAddGrain, 3, 4, 0.0f, [](Params* q, const Params* s, const void*) { grain(q, ctl(s, 2)); }},
};

// ---- Infrared: I 0, brightness 1, grain 2 --------------------------------------------------
const MP_StyleStep kInfrared[] = {
    {MP_calcPixelLocalContrast, 3, 4, 50.0f,
     [](Params* q, const Params* s, const void*) {
         // Lowers the strength towards 0 as Lith-Print's first contrast step does, but over all
         // tones including pure black and white.
         localContrast(q, 0.1f, 0.25f - 0.25f * ctl(s, 0));
         curveF(q, 2);
     }},
    {MP_calcPixelDynamicLuminance, 2, 3, 0.0f,
     [](Params* q, const Params* s, const void*) { dynamicLuminance(q, ctl(s, 1)); }},
    {MP_calcPixelColorFilter, 3, 4, 0.0f,
     [](Params* q, const Params* s, const void*) {
         q->p[0][0] = 0.0f;
         // Two colour filter steps follow one another with different first and third values. Both
         // scale their second value by the intensity, this one up to 0.5 and the next up to 0.95,
         // so at 0 both pass 0 there.
         q->p[1][0] = 0.5f * ctl(s, 0);
         q->p[2][0] = 0.0f;
     }},
    {MP_calcPixelColorFilter, 3, 4, 0.0f,
     [](Params* q, const Params* s, const void*) {
         q->p[0][0] = 0.291f;
         q->p[1][0] = 0.95f * ctl(s, 0);
         q->p[2][0] = 1.0f;
     }},
    {MP_calcPixelImageBloom, 4, 5, 50.0f,
     [](Params* q, const Params* s, const void*) {
         q->p[0][0] = 0.1f;
         // The third value and the curve are those of the Indian Summer glow; the radius is twice
         // as large (50 instead of 25), and with it the first value, 0.1 instead of 0.05.
         q->p[1][0] = 0.3f * ctl(s, 0);
         q->p[2][0] = 0.34814799f;
         curve(q, 3, {0.0f, 0.6f, 1.0f, 1.0f, 0.6f, 0.0f});
     }},
    {MP_calcPixelAddGrain, 3, 4, 0.0f, [](Params* q, const Params* s, const void*) { grain(q, ctl(s, 2)); }},
};

// ---- Cross processing: red 0, green 1, blue 2, brightness 3, grain 4, vignette 5 -----------
// A channel's curve lifts its shadows and lowers its highlights by its deviation d from the
// other two (the identity at d = 0).
void crossCurve(Params* q, int slot, float d) {
    // With d = 0.5 the inner points become 0.2975, 0.4475, 0.5525 and 0.7025, a flatter curve; a
    // negative d does the reverse and steepens it. Controls within 0 .. 1 keep d within -0.75 ..
    // 0.75, where the y values still increase from point to point.
    curve(q, slot, {0.0f, 0.2f + 0.195f * d, 0.4f + 0.095f * d, 0.6f - 0.095f * d, 0.8f - 0.195f * d, 1.0f});
}
const MP_StyleStep kCross[] = {
    {MP_calcPixelColorGradation, 3, 4, 0.0f,
     [](Params* q, const Params* s, const void*) {
         // Maps a control of 0 .. 1 to -0.5 .. 0.5, with 0.5 as the neutral setting.
         const float r = (ctl(s, 0) * 2.0f - 1.0f) * 0.5f;
         const float g = (ctl(s, 1) * 2.0f - 1.0f) * 0.5f;
         const float b = (ctl(s, 2) * 2.0f - 1.0f) * 0.5f;
         // A quarter of the other two channels' sum is taken off. Red at 1 with green and blue at
         // 0.5 gives red d = 0.5 and the others -0.125 each. Equal settings cancel only by half:
         // all three at 1 still give d = 0.25 in each channel.
         crossCurve(q, 0, r - (g + b) * 0.25f);
         crossCurve(q, 1, g - (r + b) * 0.25f);
         crossCurve(q, 2, b - (r + g) * 0.25f);
     }},
    {MP_calcPixelDynamicLuminance, 2, 3, 0.0f,
     [](Params* q, const Params* s, const void*) { dynamicLuminance(q, ctl(s, 3)); }},
    {MP_calcPixelAddGrain, 3, 4, 0.0f, [](Params* q, const Params* s, const void*) { grain(q, ctl(s, 4)); }},
    {MP_calcPixelSoftBorderlight, 7, 8, 0.0f,
     [](Params* q, const Params* s, const void*) {
         q->p[0][0] = 0.75f;
         q->p[1][0] = 0.05f;
         // One vignette control drives the four slots 2 .. 5 alike; the curve then follows in slot
         // 6 and the combo in slot 7.
         for (int k = 2; k < 6; ++k) q->p[k][0] = ctl(s, 5);
         curveF(q, 6);
     }},
};

// ---- High-Key: I 0, details 1, colour 2, smoothing 3, bleaching 4 --------------------------
// Low-Key: I 0, details 1, colour 2, smoothing 3. Both weight their detail passes by a mask
// curve (towards the highlights or the shadows) and lift or lower the tones between them.
void highKeyMask(Params* q, int slot) { curve(q, slot, {0.0f, 0.1f, 0.25f, 0.65f, 1.0f, 0.0f}); }
// Both masks drop to 0 at the very end of their range, so pure black (here) or pure white (high
// key) takes no part, and peak one point further in, at 0.2 or 0.8.
void lowKeyMask(Params* q, int slot) { curve(q, slot, {0.0f, 1.0f, 0.35f, 0.1f, 0.05f, 0.0f}); }
void highKeyTone(Params* q, const Params* s, const void*) {
    // Full intensity lifts the inner points to 0.28, 0.64, 0.82 and 0.93. The step list uses this
    // curve three times, so a small change of a factor here counts threefold in the chain.
    const float I = ctl(s, 0);
    curve(q, 0, {0.0f, 0.2f + 0.08f * I, 0.4f + 0.24f * I, 0.6f + 0.22f * I, 0.8f + 0.13f * I, 1.0f});
}
void lowKeyTone(Params* q, const Params* s, const void*) {
    // The counterpart that darkens: 0.07, 0.18, 0.36 and 0.72 at full intensity, also used three
    // times.
    const float I = ctl(s, 0);
    curve(q, 0, {0.0f, 0.2f - 0.13f * I, 0.4f - 0.22f * I, 0.6f - 0.24f * I, 0.8f - 0.08f * I, 1.0f});
}
void keyColour(Params* q, const Params* s, const void*) {
    // Half of the control is passed on, so a full setting reaches the callee as 0.5.
    q->p[0][0] = 0.5f * ctl(s, 2);
    curveF(q, 1);
}
void keySmooth(Params* q, float radius, const Params* s) {
    // More smoothing means less local contrast: the strength goes from 0.25 down to 0.05 and never
    // reaches 0 for a control within 0 .. 1.
    localContrast(q, radius, 0.25f - 0.2f * ctl(s, 3));
    curveF(q, 2);
}
template <bool High>
void keyDetail(Params* q, float radius, const Params* s) {
    // The detail control raises the strength from 0.25 to 0.75, and the mask limits it to the
    // lights or the shadows.
    localContrast(q, radius, 0.25f + 0.5f * ctl(s, 1));
    if (High) highKeyMask(q, 2);
    else lowKeyMask(q, 2);
}
// The two unnamed parameters are there only to match the form of a table's set-up function.
void weighedBW(Params* q, const Params*, const void*) { q->p[0][0] = 0.0f; }

// The ten steps both key styles share. Detail passes of growing radius (50, 100, 150) each have
// the tone curve after them, and a smoothing pass stands before (25) and after (50) that group.
// High has to be a compile-time constant because the lambdas capture nothing and pass it on as a
// template argument. The body ends without a comma, so the table that uses it supplies its own.
#define MP_KEY_STEPS(High, tone)                                                                          \
    {MP_calcPixelColorIntensity, 2, 3, 0.0f, keyColour},                                                  \
        {MP_calcPixelLocalContrast, 3, 4, 25.0f,                                                          \
         [](Params* q, const Params* s, const void*) { keySmooth(q, 0.05f, s); }},                        \
        {MP_calcPixelLocalContrast, 3, 4, 50.0f,                                                          \
         [](Params* q, const Params* s, const void*) { keyDetail<High>(q, 0.1f, s); }},                   \
        {MP_calcPixelGradationLagrange, 1, 2, 0.0f, tone},                                                \
        {MP_calcPixelLocalContrast, 3, 4, 100.0f,                                                         \
         [](Params* q, const Params* s, const void*) { keyDetail<High>(q, 0.2f, s); }},                   \
        {MP_calcPixelGradationLagrange, 1, 2, 0.0f, tone},                                                \
        {MP_calcPixelLocalContrast, 3, 4, 150.0f,                                                         \
         [](Params* q, const Params* s, const void*) { keyDetail<High>(q, 0.3f, s); }},                   \
        {MP_calcPixelGradationLagrange, 1, 2, 0.0f, tone},                                                \
        {MP_calcPixelLocalContrast, 3, 4, 50.0f,                                                          \
         [](Params* q, const Params* s, const void*) { keySmooth(q, 0.1f, s); }},                         \
        {MP_calcPixelWeighedBW, 1, 2, 0.0f, weighedBW}

// High-Key adds one step, the tint for its bleaching control in slot 4, after the black and white
// conversion.
const MP_StyleStep kHighKey[] = {
    MP_KEY_STEPS(true, highKeyTone),
    {MP_calcPixelColorTint, 2, 3, 0.0f,
     [](Params* q, const Params* s, const void*) {
         q->p[0][0] = 0.5f * ctl(s, 4);
         curveF(q, 1);
     }},
};
// Low-Key has no fifth control; its slot 4 is already the combo slot, so a step must not read a
// control from there.
const MP_StyleStep kLowKey[] = {MP_KEY_STEPS(false, lowKeyTone)};
#undef MP_KEY_STEPS

// ---- Dragan: I 0, brightness 1, detail 2, colour 3 -----------------------------------------
const MP_StyleStep kDragan[] = {
    {MP_calcPixelBleachBypass, 3, 4, 0.0f,
     [](Params* q, const Params* s, const void*) {
         q->p[0][0] = 0.3f * ctl(s, 0);
         // The colour control is turned round: 1 (full colour) passes 0, and 0 passes 1.
         q->p[1][0] = 1.0f - ctl(s, 3);
         curveM(q, 2);
     }},
    {MP_calcPixelLocalContrast, 3, 4, 50.0f,
     [](Params* q, const Params* s, const void*) {
         // Halves the strength at most, from 0.25 to 0.125, while the two larger radii below raise
         // theirs to 0.75.
         localContrast(q, 0.1f, 0.25f - 0.125f * ctl(s, 0));
         curveF(q, 2);
     }},
    {MP_calcPixelEnhance, 4, 5, 50.0f,
     [](Params* q, const Params* s, const void*) {
         const float I = ctl(s, 0);
         q->p[0][0] = 0.1f;
         // Intensity and detail add up here, the detail with five times the weight: both at 1 give
         // 0.6, and a detail of 0.4 at full intensity gives 0.3.
         q->p[1][0] = 0.1f * I + 0.5f * ctl(s, 2);
         q->p[2][0] = I;
         curveF(q, 3);
     }},
    {MP_calcPixelLocalContrast, 3, 4, 150.0f,
     [](Params* q, const Params* s, const void*) {
         // The radii 150 and 500 run as separate steps with the same strength and mid-tone weight,
         // so each works on the result with its own kernel size.
         localContrast(q, 0.3f, 0.25f + 0.5f * ctl(s, 0));
         curveM(q, 2);
     }},
    {MP_calcPixelLocalContrast, 3, 4, 500.0f,
     [](Params* q, const Params* s, const void*) {
         localContrast(q, 1.0f, 0.25f + 0.5f * ctl(s, 0));
         curveM(q, 2);
     }},
    {MP_calcPixelSharpen, 2, 3, 0.0f,
     [](Params* q, const Params* s, const void*) {
         // Sharpening runs on both sides of the averaging noise reduction, all three at the
         // strength of the intensity; the order matters, as the second pass sharpens what the
         // averaging has softened.
         q->p[0][0] = ctl(s, 0);
         curveF(q, 1);
     }},
    {MP_calcPixelDeNoiseAverage, 2, 3, 0.0f,
     [](Params* q, const Params* s, const void*) {
         q->p[0][0] = ctl(s, 0);
         curveF(q, 1);
     }},
    {MP_calcPixelSharpen, 2, 3, 0.0f,
     [](Params* q, const Params* s, const void*) {
         q->p[0][0] = ctl(s, 0);
         curveF(q, 1);
     }},
    {MP_calcPixelDynamicLuminance, 2, 3, 0.0f,
     [](Params* q, const Params* s, const void*) { dynamicLuminance(q, ctl(s, 1)); }},
};

// N is deduced from the table, so adding or removing a step needs no count to be changed. The
// regions slot is taken to be the one right after the combo slot, which every style must keep to.
template <size_t N>
int runChain(int w, int h, u16* src, u16* dst, int sb, int db, Params* p, int comboSlot,
             const MP_StyleStep (&steps)[N]) {
    return MP_RunStyleChain(w, h, src, dst, sb, db, p, comboSlot, comboSlot + 1, steps, (int)N);
}

}  // namespace

// The number each driver passes is the slot after its last control: 4 for Holga with controls 0 ..
// 3, 3 for Orton with 0 .. 2, 6 for cross processing with 0 .. 5. A style that gains a control
// moves its combo and regions slots up by one.
int MP_calcPixelStyleHolga(int w, int h, u16* src, u16* dst, int sb, int db, Params* p) {
    return runChain(w, h, src, dst, sb, db, p, 4, kHolga);
}
int MP_calcPixelStyleLomo(int w, int h, u16* src, u16* dst, int sb, int db, Params* p) {
    return runChain(w, h, src, dst, sb, db, p, 4, kLomo);
}
int MP_calcPixelStyleOrton(int w, int h, u16* src, u16* dst, int sb, int db, Params* p) {
    return runChain(w, h, src, dst, sb, db, p, 3, kOrton);
}
int MP_calcPixelStyleButtercream(int w, int h, u16* src, u16* dst, int sb, int db, Params* p) {
    return runChain(w, h, src, dst, sb, db, p, 4, kButtercream);
}
int MP_calcPixelStyleLithPrint(int w, int h, u16* src, u16* dst, int sb, int db, Params* p) {
    return runChain(w, h, src, dst, sb, db, p, 4, kLithPrint);
}
int MP_calcPixelStyleInfrared(int w, int h, u16* src, u16* dst, int sb, int db, Params* p) {
    return runChain(w, h, src, dst, sb, db, p, 3, kInfrared);
}
int MP_calcPixelStyleCross(int w, int h, u16* src, u16* dst, int sb, int db, Params* p) {
    return runChain(w, h, src, dst, sb, db, p, 6, kCross);
}
int MP_calcPixelStyleHighKey(int w, int h, u16* src, u16* dst, int sb, int db, Params* p) {
    return runChain(w, h, src, dst, sb, db, p, 5, kHighKey);
}
int MP_calcPixelStyleLowKey(int w, int h, u16* src, u16* dst, int sb, int db, Params* p) {
    return runChain(w, h, src, dst, sb, db, p, 4, kLowKey);
}
int MP_calcPixelStyleDragan(int w, int h, u16* src, u16* dst, int sb, int db, Params* p) {
    return runChain(w, h, src, dst, sb, db, p, 4, kDragan);
}

// Finds a style's chain by its driver's address, without running it. count and comboSlot may each
// be null; for a driver that is not a chain, such as Indian Summer, both stay untouched and null
// is returned.
const MP_StyleStep* MP_StyleChainOf(MP_FilterDriver style, int* count, int* comboSlot) {
    struct Entry {
        MP_FilterDriver driver;
        const MP_StyleStep* steps;
        int count, combo;
    };
#define MP_STYLE_ENTRY(Name, table, combo) {MP_calcPixelStyle##Name, table, (int)std::size(table), combo}
    // The combo slots repeat those in the drivers above and nothing ties the two together, so a
    // changed slot has to be changed in both places. A new chain style needs its own entry here to
    // be found. The step counts come from the tables themselves.
    static const Entry kEntries[] = {
        MP_STYLE_ENTRY(Holga, kHolga, 4),         MP_STYLE_ENTRY(Lomo, kLomo, 4),
        MP_STYLE_ENTRY(Orton, kOrton, 3),         MP_STYLE_ENTRY(Buttercream, kButtercream, 4),
        MP_STYLE_ENTRY(LithPrint, kLithPrint, 4), MP_STYLE_ENTRY(Infrared, kInfrared, 3),
        MP_STYLE_ENTRY(Cross, kCross, 6),         MP_STYLE_ENTRY(HighKey, kHighKey, 5),
        MP_STYLE_ENTRY(LowKey, kLowKey, 4),       MP_STYLE_ENTRY(Dragan, kDragan, 4),
    };
#undef MP_STYLE_ENTRY
    for (const Entry& e : kEntries)
        if (e.driver == style) {
            if (count) *count = e.count;
            if (comboSlot) *comboSlot = e.combo;
            return e.steps;
        }
    return nullptr;
}
