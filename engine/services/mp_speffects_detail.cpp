// Detail effects of the selective painter (sharpen, details, detail reduction and beauty) and the
// red-eye correction.
#include <cmath>
#include <cstdlib>

#include "core/mp_tasks.h"
#include "services/mp_speffects.h"
#include "services/mp_speffects_frame.h"

using namespace sp_frame;

namespace {

struct DetailJob {
    Frame f;
    const u16* lum = nullptr;
};

// Shared by the detail effects and the red-eye correction, so their calls must not overlap. It is
// written after the checks have passed and before the bands start.
DetailJob g_detailJob;

// 3 x 3 sharpening against the unblurred luminance map; the smart form keeps a change d as
// d - sqrt(|d|) d (a quarter keeps half of itself).
template <bool Smart>
void SharpenWorker(TaskFuncParams t) {
    const DetailJob& j = *static_cast<const DetailJob*>(t.context);
    const Frame& f = j.f;
    const int W = f.width, H = f.height;
    for (int y = (int)t.ystart; y < (int)t.yend; ++y) {
        const u16* mrow = MaskRow(f, y);
        u16* px = f.dst + (size_t)y * (size_t)W * 3;
        // Neighbours come from the separate luminance plane, not from the destination. Pixels
        // already sharpened in place therefore don't influence later ones, whichever band runs
        // first.
        const u16* rows[3] = {j.lum + (size_t)(y > 0 ? y - 1 : 0) * W, j.lum + (size_t)y * W,
                              j.lum + (size_t)(y + 1 < H ? y + 1 : H - 1) * W};
        for (int x = f.x0; x < f.x1; ++x) {
            const int m = MaskSample(f, mrow, x);
            if (m == 0) continue;
            const float a = FractionalWeight(m, f.strength);
            const int xs[3] = {x > 0 ? x - 1 : 0, x, x + 1 < W ? x + 1 : W - 1};
            int mn = 65535, mx = 0;
            for (const u16* r : rows)
                for (int xi : xs) {
                    const int v = r[xi];
                    mn = v < mn ? v : mn;
                    mx = v > mx ? v : mx;
                }
            const int Lc = rows[1][x];
            u16* p = px + (size_t)x * 3;
            float c[3] = {p[0] * kInv65535, p[1] * kInv65535, p[2] * kInv65535};
            const float before[3] = {c[0], c[1], c[2]};
            // In a flat neighbourhood there is no edge, and the pixel keeps its colour.
            if (mx != mn) {
                if (Lc == 0) {
                    // The ratio has no value for a black centre next to brighter pixels.
                    p[0] = p[1] = p[2] = 0;
                    continue;
                }
                // The edge strength grows with the local range: 2000 gives about 0.92, and from
                // 3277 on it stays at 1.5. Above 1 the mix below goes past the ratio, because 1 -
                // g turns negative.
                float g = (float)(mx - mn) * 0.00045777066f;
                if (g > 1.5f) g = 1.5f;
                // The ratio is above 1 on the bright side of an edge and below 1 on the dark side.
                // For mn = 20000 and mx = 40000, a centre of 40000 gives about 1.15 and one of
                // 20000 about 0.77. The divisor can't be 0, since Lc = 0 was handled above and the
                // first factor is at least 32768.
                const float ratio = (float)(Lc - (mn >> 1)) /
                                    ((float)((mx >> 1) - (mn >> 1) + 32768) * (float)Lc * kInv65535);
                const float gain = (ratio * g + (1.0f - g)) * a + (1.0f - a);
                // Applies one and a half times the change the gain asks for: a gain of 1.2
                // multiplies the channel by 1.3.
                for (float& v : c) v = v * gain + (v * gain - v) * 0.5f;
            }
            for (int k = 0; k < 3; ++k) {
                float v = Clamp01(c[k]);
                if (Smart) {
                    // The change is measured after clamping. A small step of 0.01 keeps 0.009,
                    // while a full step of 1 is taken back entirely.
                    const float d = v - before[k];
                    v = v - sqrtf(std::fabs(d)) * d;
                }
                p[k] = Store(v);
            }
        }
    }
}

// The smart limiter of the detail effects: a change d keeps d - (sqrt(|d|) + |d|) / 2 x d.
inline float SoftLimit(float v, float before) {
    // The pull-back grows with the size of the change and keeps its sign: 0.04 keeps about 0.035,
    // and 0.25 keeps about 0.156.
    const float d = v - before;
    return v - (sqrtf(std::fabs(d)) + std::fabs(d)) * 0.5f * d;
}

// Brings a pixel to the brightness of the gain F, keeping hue and saturation, and stores it.
template <bool Smart>
inline void ApplyBrightnessGain(u16* p, const float c[3], float F, float L) {
    float c1[3];
    for (int k = 0; k < 3; ++k) c1[k] = Clamp01(F * c[k]);
    // The gain is judged by the mean of the clipped channels, and that one scale is then applied
    // to the unclipped colour. For (0.8, 0.2, 0.2) and F = 1.5 red clips at 1, the mean is 0.533
    // and the scale about 1.33, so the weaker channels reach 0.266 instead of 0.3. The 0.001 keeps
    // the divisor above zero.
    const float scale = ((c1[0] + c1[1] + c1[2]) * 0.33333f) / (L + 0.001f);
    for (int k = 0; k < 3; ++k) {
        float v = Clamp01(scale * c[k]);
        if (Smart) v = SoftLimit(v, c[k]);
        p[k] = Store(v);
    }
}

// Local contrast raised against the blurred map, weighted towards the mid-tones.
template <bool Smart>
void DetailsWorker(TaskFuncParams t) {
    const DetailJob& j = *static_cast<const DetailJob*>(t.context);
    const Frame& f = j.f;
    ForMaskedPixels(f, t, [&](u16* p, int m, int x, int y) {
        const float a = FractionalWeight(m, f.strength);
        float c[3];
        for (int k = 0; k < 3; ++k) c[k] = std::fmax(p[k] * kInv65535, kInv65535);
        const float L = (c[0] + c[1] + c[2]) * 0.33333f;
        // Reciprocal of the blurred brightness, so q x L tells how far the pixel stands out from
        // its surroundings: above 1 it is brighter, below 1 darker.
        const float q = 1.0f / ((float)j.lum[(size_t)y * (size_t)f.width + (size_t)x] * kInv65535 + 0.001f);
        float g = q * L * a + (1.0f - a);
        // The second pass measures the already raised brightness again, which at a = 1 makes g
        // about the cube of q x L. L = 0.5 over a blurred 0.4 gives 1.25 first and then about
        // 1.94.
        g = g * (g * L * q * a + (1.0f - a));
        const float u = std::fmin(g * L, 1.0f);
        // The further the new brightness u moves from L, the less of the gain is used. In the same
        // example u = 0.97 and v = 0.53, so F ends near 1.5.
        const float v = 1.0f - std::fabs(L - u);
        const float dm = std::fabs(0.5f - L);
        const float mid = 1.0f - dm * dm * 4.0f;
        const float F = (v * g + (1.0f - v)) * mid + (1.0f - mid);
        ApplyBrightnessGain<Smart>(p, c, F, L);
    });
}

// Local contrast lowered against the blurred map, weighted by a mid-tone triangle (detail
// reduction and beauty; they differ in strength only).
template <bool Smart>
void DetailsNegWorker(TaskFuncParams t) {
    const DetailJob& j = *static_cast<const DetailJob*>(t.context);
    const Frame& f = j.f;
    ForMaskedPixels(f, t, [&](u16* p, int m, int x, int y) {
        const float a = FractionalWeight(m, f.strength);
        float c[3];
        for (int k = 0; k < 3; ++k) c[k] = std::fmax(p[k] * kInv65535, kInv65535);
        const float L = (c[0] + c[1] + c[2]) * 0.333333f;
        const float q = 1.0f / ((float)j.lum[(size_t)y * (size_t)f.width + (size_t)x] * kInv65535 + 0.001f);
        // The mirror image of the raising form: at a = 1 this is 2 - q x L, below 1 for a pixel
        // brighter than its surroundings and above 1 for a darker one. L = 0.5 over a blurred 0.4
        // gives g = 0.75, and the second pass ends at u = 0.8. A pixel level with its surroundings
        // stays near 1.
        const float g = (a + 1.0f) - q * L * a;
        const float u = ((a + 1.0f) - g * L * q * a) * g;
        // Falls off in a straight line, so L = 0.25 keeps half of the effect, where the raising
        // worker's parabola keeps 0.75.
        const float mid = 1.0f - std::fabs(0.5f - L) * 2.0f;
        const float F = u * mid + (1.0f - mid);
        ApplyBrightnessGain<Smart>(p, c, F, L);
    });
}

void RedeyesWorker(TaskFuncParams t) {
    const DetailJob& j = *static_cast<const DetailJob*>(t.context);
    const Frame& f = j.f;
    ForMaskedPixels(f, t, [&](u16* p, int m, int, int) {
        const int w = Q14Weight(m, f.strength);
        const float r = p[0] * kInv65535;
        const float sGB = p[1] * kInv65535 + p[2] * kInv65535;
        float mGB = sGB * 0.5f;
        // Replaces a zero mean for the division alone; sGB stays 0, so red is still pulled towards
        // 0 there.
        if (!(mGB > 0.0f)) mGB = 0.001f;
        const float ratio = r / mGB;
        float r2 = r;
        // Just above one half: red at half the green-blue mean or less stays as it is.
        if (ratio > 0.5000001f) {
            // The pull reaches its full strength at a ratio of about 1.83. Red 0.8 over a mean of
            // 0.4 has ratio 2 and becomes 0.4. Between ratios 0.5 and 1 red is raised instead: 0.3
            // over 0.4 gives s = 0.19 and about 0.32.
            float s = (ratio - 0.5000001f) * 0.75f;
            if (s > 1.0f) s = 1.0f;
            r2 = (1.0f - s) * r + sGB * s * 0.5f;
        }
        r2 = Clamp01(r2);
        p[0] = (u16)(((int)(r2 * 65535.0f) * w + (int)(r * 65535.0f) * (16384 - w)) >> 14);
    });
}

enum DetailKind { kSharpen, kDetails, kDetailsNeg, kBeauty };

// Common path of the four luminance-based effects. The kind picks the worker and the intensity
// scale, while the slot merely selects mask and intensity, so the two are independent of each
// other.
int RunDetail(DetailKind kind, const SPEffectsParams* p, int slot, int x0, int y0, int x1, int y1,
              const u32* columnMap, const u32* rowMap, const u16* luminance, int smartMode) {
    MP_EngineGuard guard;
    // The slot has to be checked before it indexes the intensity and mask arrays below.
    if (!p || slot < 0 || slot >= SP_EFFECT_SLOTS || !luminance) return MP_ZEROPOINTER;
    // Details_Neg and Beauty scale the slot's intensity first (single precision).
    float intensity = p->fx_intensity[slot];
    // Scaled before Prepare, which takes the strength as an argument: a slot intensity of 0.8 runs
    // at 0.6 here and at 0.4 for beauty.
    if (kind == kDetailsNeg) intensity = intensity * 0.75f;
    if (kind == kBeauty) intensity = intensity * 0.5f;
    DetailJob j;
    const int rc = Prepare(p, p->fx_mask[slot], intensity, x0, y0, x1, y1, columnMap, rowMap, j.f);
    if (rc != MP_SUCCESS) return rc;
    j.lum = luminance;
    // Published after Prepare has succeeded, so a refused call leaves the shared job as it was.
    g_detailJob = j;
    const bool smart = smartMode != 0;
    MP_TaskFunc worker = nullptr;
    // The smart mode is settled once per call through the template argument, not tested for each
    // pixel.
    switch (kind) {
    case kSharpen: worker = smart ? SharpenWorker<true> : SharpenWorker<false>; break;
    case kDetails: worker = smart ? DetailsWorker<true> : DetailsWorker<false>; break;
    case kDetailsNeg:
    case kBeauty: worker = smart ? DetailsNegWorker<true> : DetailsNegWorker<false>; break;
    }
    RunRegionBands(worker, &g_detailJob, g_detailJob.f.y0, g_detailJob.f.y1);
    return MP_SUCCESS;
}

}  // namespace

int MP_CalcSPEffects_Sharpen(const SPEffectsParams* params, int slot, int x0, int y0, int x1, int y1,
                             const u32* columnMap, const u32* rowMap, const u16* luminance, int smartMode) {
    return RunDetail(kSharpen, params, slot, x0, y0, x1, y1, columnMap, rowMap, luminance, smartMode);
}

int MP_CalcSPEffects_Details(const SPEffectsParams* params, int slot, int x0, int y0, int x1, int y1,
                             const u32* columnMap, const u32* rowMap, const u16* luminance, int smartMode) {
    return RunDetail(kDetails, params, slot, x0, y0, x1, y1, columnMap, rowMap, luminance, smartMode);
}

int MP_CalcSPEffects_Details_Neg(const SPEffectsParams* params, int slot, int x0, int y0, int x1, int y1,
                                 const u32* columnMap, const u32* rowMap, const u16* luminance, int smartMode) {
    return RunDetail(kDetailsNeg, params, slot, x0, y0, x1, y1, columnMap, rowMap, luminance, smartMode);
}

int MP_CalcSPEffects_Beauty(const SPEffectsParams* params, int slot, int x0, int y0, int x1, int y1,
                            const u32* columnMap, const u32* rowMap, const u16* luminance, int smartMode) {
    return RunDetail(kBeauty, params, slot, x0, y0, x1, y1, columnMap, rowMap, luminance, smartMode);
}

int MP_CalcSPEffects_Redeyes(const SPEffectsParams* params, int slot, int x0, int y0, int x1, int y1,
                             const u32* columnMap, const u32* rowMap) {
    MP_EngineGuard guard;
    if (!params || slot < 0 || slot >= SP_EFFECT_SLOTS) return MP_ZEROPOINTER;
    // The luminance pointer stays null in this job; the red-eye worker works from the pixel's own
    // channels and doesn't read it.
    DetailJob j;
    const int rc = Prepare(params, params->fx_mask[slot], params->fx_intensity[slot], x0, y0, x1, y1, columnMap, rowMap,
                           j.f);
    if (rc != MP_SUCCESS) return rc;
    g_detailJob = j;
    RunRegionBands(RedeyesWorker, &g_detailJob, g_detailJob.f.y0, g_detailJob.f.y1);
    return MP_SUCCESS;
}
