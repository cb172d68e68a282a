// Tone effects of the selective painter: exposure, contrast and colour intensity, each raised or
// lowered, with a plain and a smart worker.
#include <cmath>
#include <cstdlib>

#include "core/mp_tables.h"
#include "core/mp_tasks.h"
#include "services/mp_speffects.h"
#include "services/mp_speffects_frame.h"

using namespace sp_frame;

namespace {

enum ToneKind { kExpose, kExposeNeg, kContrast, kContrastNeg, kIntensity, kIntensityNeg };

// The frame the workers read through their context pointer. It is one shared object, so a tone run
// must finish before another overwrites it.
Frame g_toneJob;

// Brightening through the fourth-root table; the smart form fades out towards white.
template <bool Smart>
void ExposeWorker(TaskFuncParams t) {
    const Frame& f = *static_cast<const Frame*>(t.context);
    ForMaskedPixels(f, t, [&](u16* p, int m, int, int) {
        const float a = FractionalWeight(m, f.strength);
        const float c[3] = {p[0] * kInv65535, p[1] * kInv65535, p[2] * kInv65535};
        float keep = 1.0f;
        if (Smart) {
            // The share of the change that is kept falls from 1 at black to about 0 at white: L =
            // 0.5 gives 1 - (0.25 + 0.5) / 2 = 0.625.
            const float L = (c[0] + c[1] + c[2]) * 0.333333f;
            keep = 1.0f - (L * L + L) * 0.5f;
        }
        for (int k = 0; k < 3; ++k) {
            // The offset lifts the lookup off entry 0, so black reads entry 65 while white reaches
            // the top. The limit guards the index against rounding past 65535.
            int i = (int)((c[k] * 0.999f + 0.001f) * 65535.0f);
            if (i > 65535) i = 65535;
            float n = a * MP_FourthRootTable[i] + (1.0f - a) * c[k];
            if (Smart) n = n * keep + (1.0f - keep) * c[k];
            p[k] = Store(n);
        }
    });
}

// Darkening by the fourth power; the smart form fades out towards black.
template <bool Smart>
void ExposeNegWorker(TaskFuncParams t) {
    const Frame& f = *static_cast<const Frame*>(t.context);
    ForMaskedPixels(f, t, [&](u16* p, int m, int, int) {
        const float a = FractionalWeight(m, f.strength);
        const float c[3] = {p[0] * kInv65535, p[1] * kInv65535, p[2] * kInv65535};
        float keep = 1.0f;
        if (Smart) {
            const float L = (c[0] + c[1] + c[2]) * 0.333333f;
            // Here the share grows from 0 at black to about 1 at white: L = 0.25 gives (0.5 +
            // 0.25) / 2 = 0.375.
            keep = (sqrtf(L) + L) * 0.5f;
        }
        for (int k = 0; k < 3; ++k) {
            // At full weight a sample of 0.5 falls to 0.4995 to the fourth, about 0.062, and white
            // to about 0.996.
            const float q = c[k] * 0.999f;
            const float q4 = (q * q) * (q * q);
            float n = a * q4 + (1.0f - a) * c[k];
            if (Smart) n = n * keep + (1.0f - keep) * c[k];
            p[k] = Store(n);
        }
    });
}

// Gain (Raise) or reduction about mid-grey 32767 in Q14; the smart form weights the change by a
// tent over the pixel's brightness, full at mid-grey and none at black and white.
template <bool Raise, bool Smart>
void ContrastWorker(TaskFuncParams t) {
    const Frame& f = *static_cast<const Frame*>(t.context);
    ForMaskedPixels(f, t, [&](u16* p, int m, int, int) {
        const int w = Q14Weight(m, f.strength);
        // w is at most 16383, so the raised gain stays just under 2 and the lowered one stays
        // above 0. Full reduction draws samples to within 2 levels of 32767.
        const int gain = Raise ? w + 16384 : 16384 - w;
        const int C[3] = {p[0], p[1], p[2]};
        int tent = 0;
        if (Smart) {
            const int Y = (C[0] + 2 * C[1] + C[2]) >> 2;
            tent = 32767 - std::abs(32767 - Y);
        }
        for (int k = 0; k < 3; ++k) {
            // With w = 8192 the raising gain is 24576, and a sample of 40000 becomes (7233 x 24576
            // >> 14) + 32767 = 43616. A gain above 1 can push dark and bright samples out of
            // range, hence the clamp.
            const int c2 = ClampSample((((C[k] - 32767) * gain) >> 14) + 32767);
            // The two weights sum to 32767 and the shift is 15, so the mix fits a signed int and
            // then 16 bits without a clamp. Y = 16384 gives tent 16384, about half the change.
            p[k] = Smart ? (u16)(((32767 - tent) * C[k] + tent * c2) >> 15) : (u16)c2;
        }
    });
}

// Saturation of the pixel, normalised: (max - min) / (max + 1e-20).
inline float Saturation(const int C[3]) {
    const float r = C[0] * kInv65535, g = C[1] * kInv65535, b = C[2] * kInv65535;
    const float mx = std::fmax(r, std::fmax(g, b));
    const float mn = std::fmin(r, std::fmin(g, b));
    // The tiny term makes black give 0 instead of 0 / 0 and is lost in rounding for other pixels;
    // (40000, 30000, 20000) gives 0.5.
    return (mx - mn) / (mx + 1e-20f);
}

// Spread of each channel from the pixel's grey value; the smart form spreads weak colours more.
template <bool Smart>
void IntensityWorker(TaskFuncParams t) {
    const Frame& f = *static_cast<const Frame*>(t.context);
    ForMaskedPixels(f, t, [&](u16* p, int m, int, int) {
        const int w = Q14Weight(m, f.strength);
        const int C[3] = {p[0], p[1], p[2]};
        const int avg = (C[0] + C[1] + C[2]) / 3;
        if (Smart) {
            // fade is 255 for grey and 0 for a fully saturated pixel. For (40000, 30000, 20000)
            // and w = 8192 it is 128, so red moves by 5000 x 128 x 2 >> 8 = 5000 to 45000.
            const int fade = 255 - (int)(Saturation(C) * 255.0f);
            for (int k = 0; k < 3; ++k) p[k] = ClampSample(C[k] + (((((C[k] - avg) * w) >> 14) * fade * 2) >> 8));
        } else {
            // The same pixel and weight move red by 2 x 5000 to 50000 here.
            for (int k = 0; k < 3; ++k) p[k] = ClampSample(C[k] + 2 * (((C[k] - avg) * w) >> 14));
        }
    });
}

// Mix towards the grey value; the smart form mixes with the squared weight, then pulls intense
// colours further in proportion to their saturation.
template <bool Smart>
void IntensityNegWorker(TaskFuncParams t) {
    const Frame& f = *static_cast<const Frame*>(t.context);
    ForMaskedPixels(f, t, [&](u16* p, int m, int, int) {
        const int w = Q14Weight(m, f.strength);
        const int C[3] = {p[0], p[1], p[2]};
        const int avg = (C[0] + C[1] + C[2]) / 3;
        if (Smart) {
            // Squaring weakens partial weights: w = 8192 gives 4096. At saturation 0.5 w3 is then
            // 127 x 4096 >> 8 = 2032, and red of (40000, 30000, 20000) goes to 37500 in the first
            // mix and to 36569 in the second.
            const int w2 = (w * w) >> 14;
            const int w3 = ((int)(Saturation(C) * 255.0f) * w2) >> 8;
            for (int k = 0; k < 3; ++k) {
                const int d = ((16384 - w2) * C[k] + avg * w2) >> 14;
                p[k] = (u16)(((16384 - w3) * d + avg * w3) >> 14);
            }
        } else {
            // The weights sum to 16384, so the result lies between the sample and avg and needs no
            // clamp; with w = 8192 the same red becomes 35000.
            for (int k = 0; k < 3; ++k) p[k] = (u16)(((16384 - w) * C[k] + avg * w) >> 14);
        }
    });
}

// Smart is a template argument, so the form is chosen once per run here and not per pixel.
MP_TaskFunc ToneWorker(ToneKind kind, bool smart) {
    switch (kind) {
    case kExpose: return smart ? ExposeWorker<true> : ExposeWorker<false>;
    case kExposeNeg: return smart ? ExposeNegWorker<true> : ExposeNegWorker<false>;
    case kContrast: return smart ? ContrastWorker<true, true> : ContrastWorker<true, false>;
    case kContrastNeg: return smart ? ContrastWorker<false, true> : ContrastWorker<false, false>;
    case kIntensity: return smart ? IntensityWorker<true> : IntensityWorker<false>;
    case kIntensityNeg: return smart ? IntensityNegWorker<true> : IntensityNegWorker<false>;
    }
    return nullptr;
}

int RunTone(ToneKind kind, const SPEffectsParams* p, int slot, int x0, int y0, int x1, int y1, const u32* columnMap,
            const u32* rowMap, int smartMode) {
    MP_EngineGuard guard;
    // The slot is checked before it indexes the mask and intensity arrays; a bad slot returns the
    // same code as null params.
    if (!p || slot < 0 || slot >= SP_EFFECT_SLOTS) return MP_ZEROPOINTER;
    Frame f;
    const int rc = Prepare(p, p->fx_mask[slot], p->fx_intensity[slot], x0, y0, x1, y1, columnMap, rowMap, f);
    if (rc != MP_SUCCESS) return rc;
    f.smart = smartMode;
    // Copied only after Prepare has succeeded, so a refused call leaves the previous frame in
    // place. An empty region then runs no bands and still returns MP_SUCCESS.
    g_toneJob = f;
    RunRegionBands(ToneWorker(kind, smartMode != 0), &g_toneJob, f.y0, f.y1);
    return MP_SUCCESS;
}

}  // namespace

// The destination is read and written in place, so calling this twice compounds the effect. The
// slot selects both the mask and its intensity.
int MP_CalcSPEffects_Expose(const SPEffectsParams* params, int slot, int x0, int y0, int x1, int y1,
                            const u32* columnMap, const u32* rowMap, int smartMode) {
    return RunTone(kExpose, params, slot, x0, y0, x1, y1, columnMap, rowMap, smartMode);
}

int MP_CalcSPEffects_Expose_Neg(const SPEffectsParams* params, int slot, int x0, int y0, int x1, int y1,
                                const u32* columnMap, const u32* rowMap, int smartMode) {
    return RunTone(kExposeNeg, params, slot, x0, y0, x1, y1, columnMap, rowMap, smartMode);
}

int MP_CalcSPEffects_Contrast(const SPEffectsParams* params, int slot, int x0, int y0, int x1, int y1,
                              const u32* columnMap, const u32* rowMap, int smartMode) {
    return RunTone(kContrast, params, slot, x0, y0, x1, y1, columnMap, rowMap, smartMode);
}

int MP_CalcSPEffects_Contrast_Neg(const SPEffectsParams* params, int slot, int x0, int y0, int x1, int y1,
                                  const u32* columnMap, const u32* rowMap, int smartMode) {
    return RunTone(kContrastNeg, params, slot, x0, y0, x1, y1, columnMap, rowMap, smartMode);
}

// A pixel with three equal samples is left as it is, since its differences from the average are 0.
int MP_CalcSPEffects_ColorIntensity(const SPEffectsParams* params, int slot, int x0, int y0, int x1, int y1,
                                    const u32* columnMap, const u32* rowMap, int smartMode) {
    return RunTone(kIntensity, params, slot, x0, y0, x1, y1, columnMap, rowMap, smartMode);
}

int MP_CalcSPEffects_ColorIntensity_Neg(const SPEffectsParams* params, int slot, int x0, int y0, int x1, int y1,
                                        const u32* columnMap, const u32* rowMap, int smartMode) {
    return RunTone(kIntensityNeg, params, slot, x0, y0, x1, y1, columnMap, rowMap, smartMode);
}
