// Iterative tone mapping: several base steps on a running image, each followed by its flavour
// step (soft detail for the contrast kernel, soft contrast for the brilliance kernel), then the
// kernel's masking curve, blend mode, opacity and local application regions. Also the kernel
// table of the tone-mapping module.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/mp_bands.h"
#include "core/mp_blend.h"
#include "core/mp_blur.h"
#include "core/mp_helpers.h"
#include "core/mp_image.h"
#include "core/mp_presmooth.h"
#include "core/mp_progress.h"
#include "core/mp_regions.h"
#include "core/mp_settings.h"
#include "framework/mp_buffered_drivers.h"
#include "framework/mp_drivers.h"
#include "framework/mp_spline.h"
#include "tonemap/mp_tonemap_internal.h"

namespace {

// Settings of the iterative driver, copied from the engine's auto-adapt settings.
struct IterativeSettings {
    // Number of rounds; the driver raises values below 1 to 1.
    int count;
    // Amplitude and exponent shape the smoothing over the rounds: ((r + 1) / count) ^ exponent *
    // amplitude.
    float amplitude;
    float exponent;
    float a[11];  // a[1] .. a[10]
};
IterativeSettings g_iter;

// Writes six curve points at x = 0, 0.2, ... 1 with the same y, in the x, y pair layout that the
// spline workers read.
void setFlatCurve(Params* p, int slider, float v) {
    for (int i = 0; i < 6; ++i) {
        p->p[slider][2 * i] = 0.2f * (float)i;
        p->p[slider][2 * i + 1] = v;
    }
}
void setCurve(Params* p, int slider, const float y[6]) {
    for (int i = 0; i < 6; ++i) {
        p->p[slider][2 * i] = 0.2f * (float)i;
        p->p[slider][2 * i + 1] = y[i];
    }
}
// Full effect in the mid-tones, none at black and white.
void setBellCurve(Params* p, int slider) {
    static const float y[6] = {0.0f, 0.8f, 1.0f, 1.0f, 0.8f, 0.0f};
    setCurve(p, slider, y);
}
// Full effect at black, falling to none at white.
void setFallingCurve(Params* p, int slider) {
    static const float y[6] = {1.0f, 0.9f, 0.65f, 0.35f, 0.1f, 0.0f};
    setCurve(p, slider, y);
}
// Blend mode 0 at 100 percent opacity: a step inside the loop passes its result on unmixed, as the
// user's mode and opacity are applied once at the end.
void setBlendSlider(Params* p, int slider) {
    p->p[slider][0] = 0.0f;
    p->p[slider][1] = 100.0f;
}
void clearSlider(Params* p, int slider) { std::memset(p->p[slider], 0, sizeof(p->p[slider])); }

// Progress window of the driver's steps: the span stored by the dispatcher divided among them.
struct ProgressBudget {
    float step = 0.0f;
    // Moves the start of the progress window to the next step; its width is set once, before the
    // loop.
    void advance() { MP_KernelProgressOffset += step; }
};

}  // namespace

MP_AutoAdaptAmounts MP_TMAutoAdaptOverride;

// Fills g_iter. The override comes after the settings call, which would otherwise overwrite it,
// and it replaces the ten amounts but not count, amplitude or exponent.
void MP_LoadAutoAdaptSettings() {
    IterativeSettings& s = g_iter;
    MP_UI_GetAutoAdaptSettings(&s.count, &s.amplitude, &s.exponent, &s.a[1], &s.a[2], &s.a[3], &s.a[4],
                               &s.a[5], &s.a[6], &s.a[7], &s.a[8], &s.a[9], &s.a[10]);
    if (MP_TMAutoAdaptOverride.active)
        for (int k = 1; k <= 10; ++k) s.a[k] = MP_TMAutoAdaptOverride.a[k];
}

// ---------------------------------------------------------------------------------------------
// Masking curve and final blend.

void MP_SplineLUTWorkerSlider5(TaskFuncParams job) {
    // Unlike the Retinex table worker, this one takes the first x from the slider and leaves the
    // curve unscaled.
    const float* k = job.params->p[5];
    const int end = std::min<int>((int)job.yend, MP_TM_TABLESIZE);
    MP_FillSplineLUT((int)job.ystart, end, MP_SharedFloatTable, k[0], k[2], k[4], k[6], k[8], k[10], k[1],
                     k[3], k[5], k[7], k[9], k[11]);
}

// Mixes the result back towards the source, in place and in 14-bit fixed point, where t = 16384
// means result alone. With a table value of 0.25, t is 4096, and result 40000 over source 20000
// gives 25000.
void MP_MaskingCurveWorker(TaskFuncParams job) {
    const MP_TMBlendJob& c = *static_cast<const MP_TMBlendJob*>(job.context);
    const int wr = (int)(c.params->lumr * 16383.0f);
    const int wg = (int)(c.params->lumg * 16383.0f);
    const int wb = (int)(c.params->lumb * 16383.0f);
    const size_t w = (size_t)c.width;
    for (size_t p = job.ystart * w; p < job.yend * w; ++p) {
        const u16* O = c.source + p * 3;
        u16* R = c.result + p * 3;
        // The curve is looked up by the luminance of the source, so the mask does not depend on
        // what the rounds did to the image.
        const int i = (int)(((i64)O[2] * wb + (i64)O[1] * wg + (i64)O[0] * wr) >> 14) & 0xFFFF;
        const int t = (int)(MP_SharedFloatTable[i] * 16384.0f);
        for (int k = 0; k < 3; ++k) {
            const int v = ((int)R[k] * t + (16384 - t) * (int)O[k]) >> 14;
            // The clamp catches table values outside 0 to 1, which would push the mix beyond the
            // 16-bit range.
            R[k] = (u16)std::clamp(v, 0, 65535);
        }
    }
}

void MP_MT_ApplyMaskingCurve(int width, int height, const u16* source, u16* result,
                             const Params* params) {
    if (!source || !result || !params || width < 1 || height < 1) return;
    // A curve with all six points at 1 would keep the result as it is, so both passes are skipped.
    const float* k = params->p[5];
    if (k[1] > 0.999f && k[3] > 0.999f && k[5] > 0.999f && k[7] > 0.999f && k[9] > 0.999f && k[11] > 0.999f)
        return;
    TaskFuncParams templ{};
    templ.params = const_cast<Params*>(params);
    // The shared table has to be refilled here, because the Retinex base steps fill the same table
    // with their own curve.
    if (MP_RunBands(MP_SplineLUTWorkerSlider5, templ, MP_TM_TABLESIZE, 1, 0, false, MP_UI_GetThreadCount()) !=
        MP_SUCCESS)
        return;
    static MP_TMBlendJob job;
    job = MP_TMBlendJob{width, height, source, result, nullptr, 0, 1.0f, params, 7};
    templ.context = &job;
    // The stage that writes the result: once started it finishes (an abort before it returned
    // above and left the result as it was).
    MP_RunBandsComplete(MP_MaskingCurveWorker, templ, height, MP_PassesOf64Rows(height));
}

void MP_BlendResultWorker(TaskFuncParams job) {
    const MP_TMBlendJob& c = *static_cast<const MP_TMBlendJob*>(job.context);
    const bool regions = c.params->geometry_needed != 0;
    for (int y = (int)job.ystart; y < (int)job.yend; ++y)
        for (int x = 0; x < c.width; ++x) {
            const size_t p = ((size_t)y * c.width + x) * 3;
            float O[3] = {MP_TMToFloat(c.source[p]), MP_TMToFloat(c.source[p + 1]), MP_TMToFloat(c.source[p + 2])};
            u16* d = c.destination + p;
            const float g = regions ? MP_CalcGeometryMethodOpacity(x, y, c.width, c.height, c.geometrySlot, c.params)
                                    : 1.0f;
            // Outside the regions the destination gets the source, not the tone-mapped result.
            if (g <= 0.0f) {
                for (int k = 0; k < 3; ++k) d[k] = MP_TMStore(O[k]);
                continue;
            }
            float T[3] = {MP_TMToFloat(c.result[p]), MP_TMToFloat(c.result[p + 1]), MP_TMToFloat(c.result[p + 2])};
            MP_BlendPixelWithOpacity(T, O, T, c.blendMode, c.opacity);
            MP_MixRGB(O, T, g);
            for (int k = 0; k < 3; ++k) d[k] = MP_TMStore(T[k]);
        }
}

// ---------------------------------------------------------------------------------------------
// Flavour steps (soft detail, soft contrast) and the optional steps: the filter families'
// routines on the iteration's buffers.

MP_IterativeTMSteps MP_IterativeTMStepTable = {
    MP_SoftDetailInPlace,           MP_SoftContrastInPlace,        MP_LocalContrastWithBuffers,
    MP_calcPixelSmartColorVibrance, MP_calcPixelGradationLagrange, MP_LightShadowWithBuffers,
    MP_calcPixelBalanceShadowLight, MP_GaussAuraWithBuffers,
};

// ---------------------------------------------------------------------------------------------
// The iterative driver.

int MP_MT_CalcIterativeTM(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                          int dstBytesPerPixel, Params* params, int brilliance, int contrast,
                          int operatorSelect) {
    if (!src || !dst || !params) return MP_ZEROPOINTER;
    if (width < 1 || height < 1) return MP_NORESOLUTION;
    if (MP_UI_GetAbort()) return MP_ABORTED;
    // 1. Record values and settings.
    const float s1 = params->p[1][0] * 0.99f + 0.01f;
    // Mode and opacity are taken from the caller's record; the working copy gets neutral ones in
    // each round.
    const int blendMode = (int)params->p[6][0];
    const float opacity = params->p[6][1] * 0.01f;
    MP_LoadAutoAdaptSettings();
    const IterativeSettings& S = g_iter;
    // At least one round, which also keeps the divisions by C valid.
    const int C = std::max(1, S.count);
    const float* a = S.a;

    // 2. Buffers for the whole call (the running image is processed as RGB48).
    const size_t pixels = (size_t)width * (size_t)height;
    // The destructor frees the buffers on each of the many early returns below.
    struct Buffers {
        u16* W = nullptr;
        u16* Y = nullptr;
        u16* V = nullptr;
        u16* D = nullptr;
        ~Buffers() {
            std::free(W);
            std::free(Y);
            std::free(V);
            std::free(D);
        }
    } b;
    b.W = static_cast<u16*>(std::malloc(pixels * 6));
    b.Y = static_cast<u16*>(std::malloc(pixels * 2));
    b.V = static_cast<u16*>(std::malloc(pixels * 6));
    b.D = static_cast<u16*>(std::malloc(pixels * 6));
    // The nothrow form gives null instead of an exception, so this failure joins the malloc
    // checks.
    std::unique_ptr<Params> copy(new (std::nothrow) Params);
    if (!b.W || !b.Y || !b.V || !b.D || !copy) return MP_OUTOFMEMORY;

    // 3. Progress budget.
    const int steps = 2 + (a[3] != 0.0f) + (a[4] != 0.0f || a[5] != 0.0f || a[6] != 0.0f) + (a[9] != 0.0f) +
                      (a[10] != 0.0f) + (a[7] != 0.0f || a[8] != 0.0f) + (a[1] >= 0.001f) + (a[2] >= 0.001f);
    ProgressBudget budget;
    // The span is divided evenly: 3 rounds of 4 steps turn a span of 0.6 into 0.05 per step. A new
    // optional step needs a term in the count above as well as its advance call.
    budget.step = MP_KernelProgressScale / (float)(C * steps);
    // The kernels called below read the global offset and span themselves, so the span is narrowed
    // to one step.
    MP_KernelProgressScale = budget.step;

    const MP_IterativeTMSteps& ops = MP_IterativeTMStepTable;
    const int sb = srcBytesPerPixel, db = dstBytesPerPixel;
    u16* D = b.D;
    Params* P = copy.get();
    // An abort counts as a failure even when the step itself returned success, since its image may
    // be incomplete.
    auto failed = [](int rc) { return rc != MP_SUCCESS || MP_UI_GetAbort(); };
    // An abort takes precedence over the step's own code.
    auto result = [](int rc) { return MP_UI_GetAbort() ? MP_ABORTED : (rc == MP_SUCCESS ? MP_KERNELFAILED : rc); };

    // 4. Iterations.
    for (int r = 0; r < C; ++r) {
        *P = *params;
        // Share of each round's tone-mapped image, smaller with more rounds: for contrast 0.4 at 4
        // rounds and 0.2 at 8, for brilliance 0.25 and 0.125. A single round is capped at 1.
        const float v = std::min(1.0f, (brilliance ? 0.25f : 0.4f) / ((float)C * 0.25f));
        // The flat curve replaces the user's curve in slider 5, which is applied once after the
        // loop.
        setFlatCurve(P, 5, v);
        setBlendSlider(P, 6);
        clearSlider(P, 7);
        // The first round reads src and later ones work in place on D, so src stays available for
        // the masking curve and the final blend.
        u16* in = r == 0 ? src : D;
        int rc;
        if (operatorSelect == 1) rc = MP_CalcLumRetinexBuffered(width, height, in, D, sb, db, P, b.W, b.V);
        else if (operatorSelect == 2) rc = MP_CalcRetinexBuffered(width, height, in, D, sb, db, P, b.W);
        else rc = MP_MT_CalcIterTMStep(width, height, in, D, sb, db, P, b.Y, b.V);
        if (failed(rc)) return result(rc);
        budget.advance();

        const float rC = (float)(r + 1) / (float)C;
        // Smoothing grows from round to round: with 4 rounds, exponent 2 and amplitude 0.5 it is
        // 0.031, 0.125, 0.281 and 0.5.
        const float smoothing = powf(rC, S.exponent) * S.amplitude;
        if (a[1] >= 0.001f) {
            P->p[0][0] = smoothing;
            P->p[1][0] = std::min(1.0f, sqrtf(s1) / (float)C) * (a[1] * 0.5f) + 0.5f;
            setBellCurve(P, 2);
            setBlendSlider(P, 3);
            clearSlider(P, 4);
            // A null table entry skips the step, but its progress share is still used up.
            if (ops.softDetail && failed(rc = ops.softDetail(width, height, D, D, sb, db, P, b.Y, b.V, b.W)))
                return result(rc);
            budget.advance();
        }
        if (a[2] >= 0.001f) {
            // Runs from 0.05 in the first round to 0.3 in the last; the lower limit of 1 avoids 0
            // / 0 with a single round.
            P->p[0][0] = powf((float)r / (float)std::max(1, C - 1), S.exponent) * 0.25f + 0.05f;
            // The kernel rows depend on the size just set in slider 0, so they are computed after
            // it and before the step that uses them.
            MP_CalcCircularKernelRows(
                (int)(P->p[0][0] * 500.0f * P->previewscalingfactor * P->unit_kernel_multiplier), P);
            P->p[1][0] = a[2] * 0.75f / (float)C + 0.25f;
            setBellCurve(P, 2);
            setBlendSlider(P, 3);
            clearSlider(P, 4);
            if (ops.localContrast &&
                failed(rc = ops.localContrast(width, height, D, D, sb, db, P, b.Y, b.V, b.W)))
                return result(rc);
            budget.advance();
        }
        if (a[10] != 0.0f) {
            // Takes the C-th root so that the rounds multiply up to 1 + a[10]: 0.44 over 2 rounds
            // gives a factor of 1.2 each, stored as 0.6. The value 0.5 stands for no change.
            P->p[0][0] = (powf(a[10] + 1.0f, 1.0f / (float)C) - 1.0f) * 0.5f + 0.5f;
            setFlatCurve(P, 1, 1.0f);
            setBlendSlider(P, 2);
            clearSlider(P, 3);
            if (ops.vibrance && failed(rc = ops.vibrance(width, height, D, D, sb, db, P))) return result(rc);
            budget.advance();
        }
        if (a[3] != 0.0f) {
            // d comes to a[3] / C, the part of the gradation for this round.
            const float d = 2.0f * ((a[3] * 0.5f / (float)C + 0.5f) - 0.5f);
            static const float kNeg[4] = {0.15f, 0.24f, 0.26f, 0.19f};
            static const float kPos[4] = {0.16f, 0.21f, 0.19f, 0.14f};
            const float* k = d < 0.0f ? kNeg : kPos;
            // The end points stay at 0 and 1 and the inner ones move by d: a[3] = 1 over 2 rounds
            // gives 0.28, 0.505, 0.695 and 0.87.
            const float y[6] = {0.0f, 0.2f + k[0] * d, 0.4f + k[1] * d, 0.6f + k[2] * d, 0.8f + k[3] * d, 1.0f};
            setCurve(P, 0, y);
            setBlendSlider(P, 1);
            clearSlider(P, 2);
            if (ops.gradation && failed(rc = ops.gradation(width, height, D, D, sb, db, P))) return result(rc);
            budget.advance();
        }
        if (a[4] != 0.0f || a[5] != 0.0f || a[6] != 0.0f) {
            P->p[0][0] = 1.0f;
            P->p[1][0] = 0.0f;
            // a[4] moves this slider and the next in opposite directions around 0.5, while a[6]
            // and a[5] move one each: a[4] = 0.4 alone in one round gives 0.7 and 0.3.
            P->p[2][0] = MP_ClampF((a[6] * 0.5f + a[4] * 0.5f) / (float)C, -0.5f, 0.5f) + 0.5f;
            P->p[3][0] = MP_ClampF((a[5] * 0.5f - a[4] * 0.5f) / (float)C, -0.5f, 0.5f) + 0.5f;
            setBlendSlider(P, 4);
            clearSlider(P, 5);
            if (ops.lightShadow && failed(rc = ops.lightShadow(width, height, D, D, sb, db, P, b.Y, b.V)))
                return result(rc);
            budget.advance();
        }
        if (a[7] != 0.0f || a[8] != 0.0f) {
            // Clamping before the power keeps a negative amount from producing a NaN.
            P->p[0][0] = powf(MP_ClampF(a[7] / (float)C, 0.0f, 1.0f), 0.66f);
            P->p[1][0] = powf(MP_ClampF(a[8] / (float)C, 0.0f, 1.0f), 0.66f);
            P->p[2][0] = 0.0f;
            // Slider 2 is this step's blend slider, so the larger amount sets the opacity: 0.25
            // gives 50 percent in each round.
            P->p[2][1] = sqrtf(std::max(a[7], a[8])) * 100.0f;
            clearSlider(P, 3);
            if (ops.balance && failed(rc = ops.balance(width, height, D, D, sb, db, P))) return result(rc);
            budget.advance();
        }
        // Flavour block.
        if (contrast || brilliance) {
            if (a[9] > 0.0f) {
                P->p[0][0] = (float)r / (float)C * (contrast ? 0.1f : 0.15f) + 0.1f;
                P->p[1][0] = a[9] / (float)C;
                P->p[2][0] = a[9] * (contrast ? 0.1f : 0.2f) / (float)C;
                setBlendSlider(P, 3);
                clearSlider(P, 4);
                if (ops.aura && failed(rc = ops.aura(2, width, height, D, D, sb, db, P, b.V, b.W)))
                    return result(rc);
                budget.advance();
            }
            // Set again because the optional steps in between reuse slider 0.
            P->p[0][0] = smoothing;
            if (contrast) {
                // The contrast kernel goes up from 0.5: s1 = 0.5 with 4 rounds gives 0.75.
                P->p[1][0] = std::min(0.5f, s1 * 0.5f / ((float)C * 0.25f)) + 0.5f;
                setFallingCurve(P, 2);
            } else {
                // The brilliance kernel goes down from 0.5 instead: s1 = 1 with 4 rounds gives
                // 0.4.
                P->p[1][0] = 0.5f - std::min(0.5f, s1 * 0.1f / ((float)C * 0.25f));
                setBellCurve(P, 2);
            }
            setBlendSlider(P, 3);
            clearSlider(P, 4);
            const MP_TMStepBuffered3 flavour = contrast ? ops.softDetail : ops.softContrast;
            if (flavour && failed(rc = flavour(width, height, D, D, sb, db, P, b.Y, b.V, b.W))) return result(rc);
        }
        // Second of the two fixed progress shares, used up even when no flavour step ran.
        budget.advance();
    }

    // 5.-7. Masking curve, regions, and the result into dst (complete once started).
    MP_MT_ApplyMaskingCurve(width, height, src, D, params);
    // Prepared again with the caller's record, since the Retinex base steps prepare the sets with
    // their working copy.
    int rc = MP_PrepareGeometrySets(width, height, 7, params);
    if (rc != MP_SUCCESS) return rc;
    // Also catches an abort during the masking curve, which reports nothing itself; dst has not
    // been written up to here.
    if (MP_UI_GetAbort()) return MP_ABORTED;
    // With no regions, blend mode 0 and full opacity the blend would just return D, so it is
    // copied.
    if (params->geometry_needed == 0 && !((float)blendMode > 0.0f) && !(opacity < 1.0f)) {
        MP_MT_CopyRGB48(D, dst, width, height);
    } else {
        static MP_TMBlendJob job;
        job = MP_TMBlendJob{width, height, src, D, dst, blendMode, opacity, params, 7};
        TaskFuncParams templ{};
        templ.context = &job;
        templ.params = params;
        MP_RunBandsComplete(MP_BlendResultWorker, templ, height, MP_PassesOf64Rows(height));
    }
    return MP_SUCCESS;
}

int MP_calcPixelTMitercontrast(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                               int dstBytesPerPixel, Params* params) {
    return MP_MT_CalcIterativeTM(width, height, src, dst, srcBytesPerPixel, dstBytesPerPixel, params, 0, 1, 0);
}

int MP_calcPixelTMiterbrillance(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                                int dstBytesPerPixel, Params* params) {
    return MP_MT_CalcIterativeTM(width, height, src, dst, srcBytesPerPixel, dstBytesPerPixel, params, 1, 0, 0);
}

// ---------------------------------------------------------------------------------------------
// Kernel table.

const MP_ToneMappingKernel MP_ToneMappingKernels[] = {
    {"MP_calcPixelTMmeandiff", MP_calcPixelTMmeandiff},
    {"MP_calcPixelTMmeanlog", MP_calcPixelTMmeanlog},
    {"MP_calcPixelTMmeanlin", MP_calcPixelTMmeanlin},
    {"MP_calcPixelTMmeanexp", MP_calcPixelTMmeanexp},
    {"MP_calcPixelTMfattal", MP_calcPixelTMfattal},
    {"MP_calcPixelTMgradlum", MP_calcPixelTMgradlum},
    {"MP_calcPixelTMconstgradlum", MP_calcPixelTMconstgradlum},
    {"MP_calcPixelTMsigmoid", MP_calcPixelTMsigmoid},
    {"MP_calcPixelTMlummeangrad", MP_calcPixelTMlummeangrad},
    {"MP_calcPixelTMintense", MP_calcPixelTMintense},
    {"MP_calcPixelTMitercontrast", MP_calcPixelTMitercontrast},
    {"MP_calcPixelTMiterbrillance", MP_calcPixelTMiterbrillance},
    {"MP_calcPixelRetinex", MP_calcPixelRetinex},
    {"MP_calcPixelLumRetinex", MP_calcPixelLumRetinex},
};
// Derived from the table, so a new row needs no other change here.
const int MP_ToneMappingKernelCount = (int)(sizeof(MP_ToneMappingKernels) / sizeof(MP_ToneMappingKernels[0]));
