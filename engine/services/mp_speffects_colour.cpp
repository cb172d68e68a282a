// Colour effects of the selective painter: colour filter, colorize, colour shift and the blend
// back to the original picture.
#include <cmath>

#include "core/mp_bands.h"
#include "core/mp_blend.h"
#include "core/mp_tasks.h"
#include "services/mp_speffects.h"
#include "services/mp_speffects_frame.h"

using namespace sp_frame;

namespace {

struct ColourJob {
    Frame f;
    // Colour filter: the channel weights and their normalisation.
    float wR = 0.0f, wG = 0.0f, wB = 0.0f, norm = 1.0f;
    // Colorize: the tone curve's gamma, the contrast gain, the luminance share, the target colour
    // and the blend mode.
    float gamma = 1.0f, contrast = 0.0f, luminance = 0.0f;
    float target[3] = {0.0f, 0.0f, 0.0f};
    int blendMode = 0;
};

// One job and one curve serve the whole module, so two effect calls must not overlap. The job is
// filled before the bands start and the workers read it through a const reference.
ColourJob g_colourJob;
// Tone curve of the running Colorize call: curve[i] = (i / 65535)^gamma x 65535.
float g_colorizeCurve[65536];

void ColorFilterWorker(TaskFuncParams t) {
    const ColourJob& j = *static_cast<const ColourJob*>(t.context);
    const Frame& f = j.f;
    ForMaskedPixels(f, t, [&](u16* p, int m, int, int) {
        const float a = FractionalWeight(m, f.strength);
        const float R = p[0], G = p[1], B = p[2];
        // The weights are normalised to a sum of 1, so a grey pixel gives F close to its own value
        // and k close to 1. With weights 1, 0.1, 0.1 and a = 1, pure blue of 30000 gives F = 2500,
        // L = 10000 and k = 0.25, which leaves 7500.
        float F = (R * j.wR + G * j.wG + B * j.wB) * j.norm;
        if (F > 65535.0f) F = 65535.0f;
        float L = (R + G + B) * 0.33333f;
        if (L < 0.001f) L = 0.001f;
        float k = F * a / L + (1.0f - a);
        // A width above 0.25 can make a weight negative and with it k. The negated comparison also
        // sends a NaN to 0, so the integer cast below gets a usable number.
        if (!(k > 0.0f)) k = 0.0f;
        for (int c = 0; c < 3; ++c) {
            const float v = k * (float)p[c];
            p[c] = v >= 65535.0f ? (u16)65535 : (u16)(int)v;
        }
    });
}

void ColorizeCurveWorker(TaskFuncParams t) {
    const ColourJob& j = *static_cast<const ColourJob*>(t.context);
    for (u32 i = t.ystart; i < t.yend; ++i) g_colorizeCurve[i] = powf((float)i * kInv65535, j.gamma) * 65535.0f;
}

// Curve entry of channel target d at the tint level v: the low 16 bits of trunc(v x d).
inline float CurveAt(float v, float d) { return g_colorizeCurve[(u32)MP_SafeTrunc(v * d) & 0xFFFFu]; }

// Mid-tone weight 1 - (|0.5 - L| x 2)^2.
inline float MidTone(float L) {
    // L = 0.5 gives 1, L = 0.25 gives 0.75, and black and white give 0, which leaves the ends of
    // the range without contrast change.
    const float d = std::fabs(0.5f - L) * 2.0f;
    return 1.0f - d * d;
}

void ColorizePlainWorker(TaskFuncParams t) {
    const ColourJob& j = *static_cast<const ColourJob*>(t.context);
    const Frame& f = j.f;
    const float p = j.luminance, k = j.contrast;
    ForMaskedPixels(f, t, [&](u16* q, int m, int, int) {
        const float a = FractionalWeight(m, f.strength);
        const float Ls = (float)(q[0] + q[1] + q[2]) * 0.33333f;
        // A share p of 0 gives 65535 for any pixel, so the tint is one flat colour; p = 1 makes it
        // follow the pixel's brightness. With p = 0.5 and Ls = 20000, v is 42767.5.
        const float v = (1.0f - p) * 65535.0f + Ls * p;
        const float w = MidTone(Ls * kInv65535);
        for (int c = 0; c < 3; ++c) {
            const float tc = CurveAt(v, j.target[c]);
            // This reduces to tc + (tc - 32767.5) x k x w, a contrast change around mid-grey that
            // fades out with w. For tc = 50000, k = -0.5 and w = 1 the tint is 41383.75.
            const float tint = ((tc - 32767.5f) * k + tc) * w + (1.0f - w) * tc;
            float out = (1.0f - a) * (float)q[c] + a * tint;
            // The tint can leave the 16-bit range when k is positive. Without the clamp the cast
            // to u16 would wrap, turning 70000 into 4464.
            out = out > 0.0f ? (out < 65535.0f ? out : 65535.0f) : 0.0f;
            q[c] = (u16)(int)out;
        }
    });
}

void ColorizeBlendWorker(TaskFuncParams t) {
    const ColourJob& j = *static_cast<const ColourJob*>(t.context);
    const Frame& f = j.f;
    const float p = j.luminance, k = j.contrast;
    ForMaskedPixels(f, t, [&](u16* q, int m, int, int) {
        const float a = FractionalWeight(m, f.strength);
        const float pix[3] = {q[0] * kInv65535, q[1] * kInv65535, q[2] * kInv65535};
        const float L = (pix[0] + pix[1] + pix[2]) * 0.33333f;
        // The pixel is held in 0..1 here, but the curve is indexed in 16-bit steps, so the level
        // is scaled up for the lookup and the result scaled down again.
        const float v = (L * p + (1.0f - p)) * 65535.0f;
        const float w = MidTone(L);
        float tint[3];
        for (int c = 0; c < 3; ++c) {
            const float tc = CurveAt(v, j.target[c]) * kInv65535;
            // Unlike in the plain worker, the tint itself is clamped, so the blend function
            // receives two colours in 0..1.
            tint[c] = Clamp01(((tc - 0.5f) * k + tc) * w + (1.0f - w) * tc);
        }
        float res[3];
        MP_BlendPixelByMode(res, pix, tint, j.blendMode);
        for (int c = 0; c < 3; ++c) q[c] = Store(Clamp01((1.0f - a) * pix[c] + a * res[c]));
    });
}

void ColorShiftWorker(TaskFuncParams t) {
    const ColourJob& j = *static_cast<const ColourJob*>(t.context);
    const Frame& f = j.f;
    ForMaskedPixels(f, t, [&](u16* q, int m, int x, int y) {
        const int w = Q14Weight(m, f.strength);
        if (w == 0) return;
        // Four times the 14-bit weight lies on the 16-bit scale: w = 8192 gives 32768 / 65535,
        // about 0.5.
        const float a = (float)(4 * w) * kInv65535;
        const u16* o = f.orig + ((size_t)y * (size_t)f.width + (size_t)x) * 3;
        // Scaling the original by the ratio of the channel sums gives it the current brightness. A
        // current sum of 30000 and an original of (30000, 15000, 15000) give 0.5 and so (15000,
        // 7500, 7500). The 0.001 terms keep a black original from dividing by zero and make the
        // ratio 1 when both are black.
        const float ratio = ((float)(q[0] + q[1] + q[2]) + 0.001f) / ((float)(o[0] + o[1] + o[2]) + 0.001f);
        for (int c = 0; c < 3; ++c) {
            float out = (1.0f - a) * (float)q[c] + a * ratio * (float)o[c];
            out = out > 0.0f ? (out < 65535.0f ? out : 65535.0f) : 0.0f;
            q[c] = (u16)(int)out;
        }
    });
}

void OriginalBlendWorker(TaskFuncParams t) {
    const ColourJob& j = *static_cast<const ColourJob*>(t.context);
    const Frame& f = j.f;
    ForMaskedPixels(f, t, [&](u16* q, int m, int x, int y) {
        const int w = Q14Weight(m, f.strength);
        if (w == 0) return;
        const u16* o = f.orig + ((size_t)y * (size_t)f.width + (size_t)x) * 3;
        // The two weights add up to 16384, so the result stays between both inputs and the
        // products fit an int. With w = 4096, an original of 40000 and a current value of 20000
        // give 25000.
        for (int c = 0; c < 3; ++c) q[c] = (u16)(((int)o[c] * w + (int)q[c] * (16384 - w)) >> 14);
    });
}

// Checks a call on an effect slot that mixes back towards `unprocessed` and fills the job.
int PrepareOriginalSlot(const SPEffectsParams* p, int slot, int x0, int y0, int x1, int y1, const u32* columnMap,
                        const u32* rowMap) {
    // Tested before the masks are indexed, and before the shared job is overwritten.
    if (!p || slot < 0 || slot >= SP_EFFECT_SLOTS || !p->unprocessed) return MP_ZEROPOINTER;
    // Clears what an earlier colour filter or colorize call left behind. This writes the shared
    // job directly, so the caller must already hold the engine guard.
    g_colourJob = ColourJob{};
    return Prepare(p, p->fx_mask[slot], p->fx_intensity[slot], x0, y0, x1, y1, columnMap, rowMap, g_colourJob.f);
}

}  // namespace

int MP_CalcSPEffects_ColorFilter(const SPEffectsParams* params, int layer, int x0, int y0, int x1, int y1,
                                 const u32* columnMap, const u32* rowMap, float hue, float width) {
    MP_EngineGuard guard;
    if (!params || layer < 0 || layer >= SP_COLORFILTER_LAYERS) return MP_ZEROPOINTER;
    ColourJob j;
    const int rc = Prepare(params, params->cf_mask[layer], params->cf_intensity[layer], x0, y0, x1, y1, columnMap,
                           rowMap, j.f);
    if (rc != MP_SUCCESS) return rc;
    // Weights of the hue's place between two of the six sector colours: red, yellow, green, cyan,
    // blue and magenta.
    static const float kRed[6] = {1.0f, 1.0f, 0.1f, 0.1f, 0.1f, 1.0f};
    static const float kGreen[6] = {0.1f, 1.0f, 1.0f, 1.0f, 0.1f, 0.1f};
    static const float kBlue[6] = {0.1f, 0.1f, 0.1f, 1.0f, 1.0f, 1.0f};
    // The hue is measured in sectors of 60 degrees. 45 degrees gives h = 0.75, a quarter red and
    // three quarters yellow, hence 1, 0.775 and 0.1 before the width is applied. 360 degrees gives
    // index 6, which wraps to red with a fraction of 0.
    const float h = hue / 360.0f * 6.0f;
    const int i = MP_SafeTrunc(h);
    const float frac = std::isfinite(h) ? h - floorf(h) : 0.0f;
    const int i0 = ((i % 6) + 6) % 6, i1 = (((i + 1) % 6) + 6) % 6;
    // The width sets how far the weights depart from a plain mean: 0 makes them equal at 0.5, 0.25
    // uses the table values unchanged, and larger widths push the base below zero.
    const float amount = width * 4.0f;
    const float base = (1.0f - amount) * 0.5f;
    j.wR = ((1.0f - frac) * kRed[i0] + frac * kRed[i1]) * amount + base;
    j.wG = ((1.0f - frac) * kGreen[i0] + frac * kGreen[i1]) * amount + base;
    j.wB = ((1.0f - frac) * kBlue[i0] + frac * kBlue[i1]) * amount + base;
    const float sum = j.wR + j.wG + j.wB;
    j.norm = sum > 0.0f ? 1.0f / sum : 1.0f;
    g_colourJob = j;
    RunRegionBands(ColorFilterWorker, &g_colourJob, g_colourJob.f.y0, g_colourJob.f.y1);
    return MP_SUCCESS;
}

int MP_CalcSPEffects_Colorize(const SPEffectsParams* params, int layer, int x0, int y0, int x1, int y1,
                              const u32* columnMap, const u32* rowMap) {
    MP_EngineGuard guard;
    if (!params || layer < 0 || layer >= SP_COLORIZE_LAYERS) return MP_ZEROPOINTER;
    ColourJob j;
    const int rc = Prepare(params, params->cz_mask[layer], params->cz_intensity[layer], x0, y0, x1, y1, columnMap,
                           rowMap, j.f);
    if (rc != MP_SUCCESS) return rc;
    // Brightness 0.5 gives gamma 1, 1 gives 0.15, 0 gives 2^2.5.
    const float g = (1.0f - params->cz_brightness[layer]) * 2.0f;
    // Both branches meet at g = 1. Brightness 0.75 gives g = 0.5 and gamma 0.575, which lifts the
    // curve; 0.25 gives g = 1.5 and gamma of about 2.76, which lowers it.
    j.gamma = g > 1.0f ? powf(g, 2.5f) : g * 0.85f + 0.15f;
    // Contrast 0 gives -0.5, 0.5 gives 0, 1 gives 1.
    float x = params->cz_contrast[layer];
    // Halves the slope below the middle without a jump at 0.5, so contrast 0.25 becomes -0.25
    // where the upper formula would give -0.5.
    if (x < 0.5f) x = x * 0.5f + 0.25f;
    j.contrast = x * 2.0f - 1.0f;
    j.luminance = params->cz_luminance[layer];
    j.target[0] = params->cz_red[layer];
    j.target[1] = params->cz_green[layer];
    j.target[2] = params->cz_blue[layer];
    j.blendMode = params->cz_blend_mode[layer];
    g_colourJob = j;
    // The curve depends on this layer's gamma and has to be complete before the region bands look
    // anything up in it.
    RunTableBands(ColorizeCurveWorker, &g_colourJob, 65536);
    RunRegionBands(j.blendMode > 0 ? ColorizeBlendWorker : ColorizePlainWorker, &g_colourJob, g_colourJob.f.y0,
                   g_colourJob.f.y1);
    return MP_SUCCESS;
}

int MP_CalcSPEffects_ColorShift(const SPEffectsParams* params, int slot, int x0, int y0, int x1, int y1,
                                const u32* columnMap, const u32* rowMap) {
    MP_EngineGuard guard;
    // The guard is taken first because this call already writes the shared job. There is no local
    // copy to publish afterwards, as there is in the colour filter and colorize.
    const int rc = PrepareOriginalSlot(params, slot, x0, y0, x1, y1, columnMap, rowMap);
    if (rc != MP_SUCCESS) return rc;
    RunRegionBands(ColorShiftWorker, &g_colourJob, g_colourJob.f.y0, g_colourJob.f.y1);
    return MP_SUCCESS;
}

int MP_CalcSPEffects_OriginalBlend(const SPEffectsParams* params, int slot, int x0, int y0, int x1, int y1,
                                   const u32* columnMap, const u32* rowMap) {
    MP_EngineGuard guard;
    const int rc = PrepareOriginalSlot(params, slot, x0, y0, x1, y1, columnMap, rowMap);
    if (rc != MP_SUCCESS) return rc;
    RunRegionBands(OriginalBlendWorker, &g_colourJob, g_colourJob.f.y0, g_colourJob.f.y1);
    return MP_SUCCESS;
}
