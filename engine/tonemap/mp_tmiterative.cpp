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
#include "framework/mp_spline.h"
#include "filters/enhance/mp_enhance.h"
#include "filters/smooth/mp_smooth.h"
#include "tonemap/mp_tonemap_internal.h"

namespace {

// Settings of the iterative driver, copied from the engine's auto-adapt settings.
struct IterativeSettings {
    int count;
    float amplitude;
    float exponent;
    float a[11];  // a[1] .. a[10]
};
IterativeSettings g_iter;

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
void setBellCurve(Params* p, int slider) {
    static const float y[6] = {0.0f, 0.8f, 1.0f, 1.0f, 0.8f, 0.0f};
    setCurve(p, slider, y);
}
void setFallingCurve(Params* p, int slider) {
    static const float y[6] = {1.0f, 0.9f, 0.65f, 0.35f, 0.1f, 0.0f};
    setCurve(p, slider, y);
}
void setBlendSlider(Params* p, int slider) {
    p->p[slider][0] = 0.0f;
    p->p[slider][1] = 100.0f;
}
void clearSlider(Params* p, int slider) { std::memset(p->p[slider], 0, sizeof(p->p[slider])); }

// Progress window of the driver's steps: the span stored by the dispatcher divided among them.
struct ProgressBudget {
    float step = 0.0f;
    void advance() { MP_KernelProgressOffset += step; }
};

}  // namespace

MP_AutoAdaptAmounts MP_TMAutoAdaptOverride;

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
    const float* k = job.params->p[5];
    const int end = std::min<int>((int)job.yend, MP_TM_TABLESIZE);
    MP_FillSplineLUT((int)job.ystart, end, MP_SharedFloatTable, k[0], k[2], k[4], k[6], k[8], k[10], k[1],
                     k[3], k[5], k[7], k[9], k[11]);
}

void MP_MaskingCurveWorker(TaskFuncParams job) {
    const MP_TMBlendJob& c = *static_cast<const MP_TMBlendJob*>(job.context);
    const int wr = (int)(c.params->lumr * 16383.0f);
    const int wg = (int)(c.params->lumg * 16383.0f);
    const int wb = (int)(c.params->lumb * 16383.0f);
    const size_t w = (size_t)c.width;
    for (size_t p = job.ystart * w; p < job.yend * w; ++p) {
        const u16* O = c.source + p * 3;
        u16* R = c.result + p * 3;
        const int i = (int)(((i64)O[2] * wb + (i64)O[1] * wg + (i64)O[0] * wr) >> 14) & 0xFFFF;
        const int t = (int)(MP_SharedFloatTable[i] * 16384.0f);
        for (int k = 0; k < 3; ++k) {
            const int v = ((int)R[k] * t + (16384 - t) * (int)O[k]) >> 14;
            R[k] = (u16)std::clamp(v, 0, 65535);
        }
    }
}

void MP_MT_ApplyMaskingCurve(int width, int height, const u16* source, u16* result,
                             const Params* params) {
    if (!source || !result || !params || width < 1 || height < 1) return;
    const float* k = params->p[5];
    if (k[1] > 0.999f && k[3] > 0.999f && k[5] > 0.999f && k[7] > 0.999f && k[9] > 0.999f && k[11] > 0.999f)
        return;
    TaskFuncParams templ{};
    templ.params = const_cast<Params*>(params);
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
// Flavour steps: soft detail and soft contrast on caller-owned buffers, in place.

namespace {

enum SoftKind { SOFT_DETAIL, SOFT_CONTRAST };

struct SoftJob {
    int width;
    int height;
    u16* image;
    i16* plane;
    const u16* weights;  // null: the record's luminance weights
    float lumr, lumg, lumb;
    float amount;        // d (detail) or k (contrast)
    int blendMode;
    float opacity;
    const Params* params;
};
SoftJob g_soft;

inline const SoftJob& softOf(const TaskFuncParams& job) { return *static_cast<const SoftJob*>(job.context); }

void softCurveWorker(TaskFuncParams job) {
    const float* k = softOf(job).params->p[2];
    MP_FillSplineLUT((int)job.ystart, std::min<int>((int)job.yend, MP_CURVELUT_SIZE), MP_CurveLUT, k[0], k[2],
                     k[4], k[6], k[8], k[10], k[1], k[3], k[5], k[7], k[9], k[11]);
}

template <SoftKind Kind>
void softLuminanceWorker(TaskFuncParams job) {
    const SoftJob& c = softOf(job);
    const size_t w = (size_t)c.width;
    const int wr = (int)(c.lumr * 16384.0f), wg = (int)(c.lumg * 16384.0f), wb = (int)(c.lumb * 16384.0f);
    const bool invert = Kind == SOFT_CONTRAST && c.amount < 0.0f;
    for (size_t p = job.ystart * w; p < job.yend * w; ++p) {
        const u16* s = c.image + p * 3;
        i64 v;
        if (c.weights) {
            const u16* k = c.weights + p * 3;
            v = ((((i64)k[0] * s[0]) >> 1) + (((i64)k[1] * s[1]) >> 1) + (((i64)k[2] * s[2]) >> 1)) >> 15;
        } else {
            v = ((i64)s[0] * wr + (i64)s[1] * wg + (i64)s[2] * wb) >> 15;
        }
        c.plane[p] = (i16)(invert ? 32767 - v : v);
    }
}

inline float softLuminance(const SoftJob& c, const float col[3], size_t p) {
    if (c.weights) {
        const u16* k = c.weights + p * 3;
        return ((float)k[0] * col[0] + (float)k[1] * col[1] + (float)k[2] * col[2]) * (1.0f / 32767.0f);
    }
    return c.lumr * col[0] + c.lumg * col[1] + c.lumb * col[2];
}

// Gain of a pixel and its mask value.
template <SoftKind Kind>
inline void softGain(const SoftJob& c, float L, size_t p, float* gain, float* mask) {
    const float P = (float)c.plane[p] * (1.0f / 32767.0f);
    if constexpr (Kind == SOFT_DETAIL) {
        const float q = sqrtf(L / (P + 0.001f));
        *gain = q * c.amount + (1.0f - c.amount);
    } else {
        const float a = std::fabs(c.amount);
        const float o = L < 0.5f ? 2.0f * L * P : 1.0f - 2.0f * (1.0f - L) * (1.0f - P);
        *gain = std::max(0.0f, o * a / (L + 0.001f) + (1.0f - a));
    }
    *mask = MP_CurveLUT[(int)(L * 65535.0f) & 0xFFFF];
}

template <SoftKind Kind>
void softFastWorker(TaskFuncParams job) {
    const SoftJob& c = softOf(job);
    const size_t w = (size_t)c.width;
    for (size_t p = job.ystart * w; p < job.yend * w; ++p) {
        u16* s = c.image + p * 3;
        const float col[3] = {MP_TMToFloat(s[0]), MP_TMToFloat(s[1]), MP_TMToFloat(s[2])};
        float gain, m;
        softGain<Kind>(c, softLuminance(c, col, p), p, &gain, &m);
        const float G = gain * m + (1.0f - m);
        for (int k = 0; k < 3; ++k) {
            float v = G * (float)s[k];
            v = v > 0.0f ? (v < 65535.0f ? v : 65535.0f) : 0.0f;
            s[k] = (u16)(int)v;
        }
    }
}

template <SoftKind Kind>
void softBlendWorker(TaskFuncParams job) {
    const SoftJob& c = softOf(job);
    const bool regions = c.params->geometry_needed != 0;
    for (int y = (int)job.ystart; y < (int)job.yend; ++y)
        for (int x = 0; x < c.width; ++x) {
            const size_t p = (size_t)y * c.width + x;
            u16* s = c.image + p * 3;
            float col[3] = {MP_TMToFloat(s[0]), MP_TMToFloat(s[1]), MP_TMToFloat(s[2])};
            const float g = regions ? MP_CalcGeometryMethodOpacity(x, y, c.width, c.height, 4, c.params) : 1.0f;
            if (g <= 0.0f) continue;  // the source pixel stays as it is
            float gain, m;
            softGain<Kind>(c, softLuminance(c, col, p), p, &gain, &m);
            float e[3];
            for (int k = 0; k < 3; ++k) {
                const float gc = Kind == SOFT_DETAIL ? MP_ClampF(gain * col[k], 0.0f, 1.0f)
                                                     : std::min(gain * col[k], 1.0f);
                e[k] = (1.0f - m) * col[k] + m * gc;
            }
            MP_BlendPixelWithOpacity(e, col, e, c.blendMode, c.opacity);
            MP_MixRGB(col, e, g);
            for (int k = 0; k < 3; ++k) s[k] = MP_TMStore(e[k]);
        }
}

// Main row passes of the filter frame: P passes of N bands, progress after every eighth pass
// when asked. Returns MP_SUCCESS or MP_ABORTED.
int runFramePasses(MP_TaskFunc worker, void* context, const Params* params, int height, bool progress) {
    const int N = MP_JobsPerThread * MP_UI_GetThreadCount();
    const int P = MP_PassesOf64Rows(height);
    TaskFuncParams job{};
    job.context = context;
    job.params = const_cast<Params*>(params);
    job.jobcount = (u32)N;
    u32 start = 0;
    for (int k = 0; k < P; ++k) {
        if (MP_UI_GetAbort()) return MP_ABORTED;
        for (int i = 1; i <= N; ++i) {
            const u32 end = MP_BandEnd(i, N, k, P, height);
            if (end > start) {
                job.ystart = start;
                job.yend = end;
                job.jobindex = (u32)(i - 1);
                MP_StartTask(worker, job);
                start = end;
            }
        }
        MP_WaitForAllTasks();
        if (progress && k % 8 == 0) MP_ReportKernelProgress((float)start / (float)height);
    }
    return MP_UI_GetAbort() ? MP_ABORTED : MP_SUCCESS;
}

template <SoftKind Kind>
int softInPlace(int width, int height, u16* image, int srcBpp, int dstBpp, Params* params, u16* plane,
                u16* weights, u16* work) {
    const float gSlider = params->p[0][0], t = params->p[1][0];
    SoftJob& c = g_soft;
    c = SoftJob{};
    c.width = width;
    c.height = height;
    c.image = image;
    c.plane = reinterpret_cast<i16*>(plane);
    c.lumr = params->lumr;
    c.lumg = params->lumg;
    c.lumb = params->lumb;
    c.amount = Kind == SOFT_DETAIL ? 2.0f * t - 1.0f : 8.0f * t - 4.0f;
    c.blendMode = (int)params->p[3][0];
    c.opacity = params->p[3][1] * 0.01f;
    c.params = params;
    const float q = Kind == SOFT_DETAIL ? 0.25f * gSlider + 0.01f : 0.25f * gSlider;

    int rc = MP_PrepareGeometrySets(width, height, 4, params);
    if (rc != MP_SUCCESS) return rc;
    const bool prepass = MP_UI_GetSupersampling() > 0;
    if (prepass) MP_PreSmoothImage(gSlider, image, weights, width, height, srcBpp, dstBpp);
    c.weights = prepass ? weights : nullptr;
    TaskFuncParams templ{};
    templ.context = &g_soft;
    templ.params = params;
    // Curve pass: one band per thread.
    const int T = MP_UI_GetThreadCount();
    rc = MP_RunBands(softCurveWorker, templ, MP_CURVELUT_SIZE, 1, 0, false, T);
    if (rc != MP_SUCCESS) return rc;
    // Luminance plane.
    if (Kind == SOFT_DETAIL) rc = MP_RunBands(softLuminanceWorker<Kind>, templ, height, 1, 0, false);
    else rc = MP_RunBands(softLuminanceWorker<Kind>, templ, height, MP_PassesOf64Rows(height), 0, false);
    if (rc != MP_SUCCESS) return rc;
    // Blur of the plane; a failing blur leaves it unblurred.
    const int radius = 2 * (int)(std::max((float)width, (float)height) * q * 0.5f);
    if (MP_UI_GetPanoramaMode()) {
        static Params record;
        MP_ClearParams(&record);
        record.p[0][0] = (float)radius;
        record.p[1][0] = 2.0f;
        rc = MP_BoxBlurWithParams(width, height, c.plane, c.plane, 2, 2, &record);
        if (rc == MP_ABORTED) return rc;
    } else {
        rc = MP_MT_BoxBlurShortBufferEx(radius, 2, width, height, c.plane, c.plane, 2, 2, work);
        if (rc == MP_ABORTED) return rc;
    }
    // Main pass.
    const bool blend = params->geometry_needed != 0 || (float)c.blendMode > 0.0f || c.opacity < 1.0f;
    return runFramePasses(blend ? softBlendWorker<Kind> : softFastWorker<Kind>, &g_soft, params, height,
                          Kind == SOFT_CONTRAST);
}

}  // namespace

int MP_CalcSoftDetailBuffered(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                              int dstBytesPerPixel, Params* params, u16* plane, u16* rgbBuffer,
                              u16* rgbBuffer2) {
    (void)src;
    if (!plane || !rgbBuffer || !rgbBuffer2) {
        ReportProgress(MP_KernelProgressId, MP_KernelProgressOffset + MP_KernelProgressScale);
        return MP_OUTOFMEMORY;
    }
    if (!dst || !params) return MP_ZEROPOINTER;
    if (width < 1 || height < 1) return MP_NORESOLUTION;
    const int rc = softInPlace<SOFT_DETAIL>(width, height, dst, srcBytesPerPixel, dstBytesPerPixel, params, plane,
                                            rgbBuffer, rgbBuffer2);
    if (rc == MP_SUCCESS) ReportProgress(MP_KernelProgressId, MP_KernelProgressOffset + MP_KernelProgressScale);
    return rc;
}

int MP_CalcSoftContrastBuffered(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                                int dstBytesPerPixel, Params* params, u16* plane, u16* rgbBuffer,
                                u16* rgbBuffer2) {
    (void)src;
    if (!plane || !rgbBuffer) return MP_OUTOFMEMORY;
    if (!dst || !params) return MP_ZEROPOINTER;
    if (width < 1 || height < 1) return MP_NORESOLUTION;
    return softInPlace<SOFT_CONTRAST>(width, height, dst, srcBytesPerPixel, dstBytesPerPixel, params, plane,
                                      rgbBuffer, rgbBuffer2);
}

MP_IterativeTMSteps MP_IterativeTMStepTable = {
    MP_CalcSoftDetailBuffered,      MP_CalcSoftContrastBuffered, MP_LocalContrastWithBuffers,
    MP_calcPixelSmartColorVibrance, nullptr,                     MP_LightShadowWithBuffers,
    nullptr,                        MP_GaussAuraWithBuffers,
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
    const int blendMode = (int)params->p[6][0];
    const float opacity = params->p[6][1] * 0.01f;
    MP_LoadAutoAdaptSettings();
    const IterativeSettings& S = g_iter;
    const int C = std::max(1, S.count);
    const float* a = S.a;

    // 2. Buffers for the whole call (the running image is processed as RGB48).
    const size_t pixels = (size_t)width * (size_t)height;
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
    std::unique_ptr<Params> copy(new (std::nothrow) Params);
    if (!b.W || !b.Y || !b.V || !b.D || !copy) return MP_OUTOFMEMORY;

    // 3. Progress budget.
    const int steps = 2 + (a[3] != 0.0f) + (a[4] != 0.0f || a[5] != 0.0f || a[6] != 0.0f) + (a[9] != 0.0f) +
                      (a[10] != 0.0f) + (a[7] != 0.0f || a[8] != 0.0f) + (a[1] >= 0.001f) + (a[2] >= 0.001f);
    ProgressBudget budget;
    budget.step = MP_KernelProgressScale / (float)(C * steps);
    MP_KernelProgressScale = budget.step;

    const MP_IterativeTMSteps& ops = MP_IterativeTMStepTable;
    const int sb = srcBytesPerPixel, db = dstBytesPerPixel;
    u16* D = b.D;
    Params* P = copy.get();
    auto failed = [](int rc) { return rc != MP_SUCCESS || MP_UI_GetAbort(); };
    auto result = [](int rc) { return MP_UI_GetAbort() ? MP_ABORTED : (rc == MP_SUCCESS ? MP_KERNELFAILED : rc); };

    // 4. Iterations.
    for (int r = 0; r < C; ++r) {
        *P = *params;
        const float v = std::min(1.0f, (brilliance ? 0.25f : 0.4f) / ((float)C * 0.25f));
        setFlatCurve(P, 5, v);
        setBlendSlider(P, 6);
        clearSlider(P, 7);
        u16* in = r == 0 ? src : D;
        int rc;
        if (operatorSelect == 1) rc = MP_CalcLumRetinexBuffered(width, height, in, D, sb, db, P, b.W, b.V);
        else if (operatorSelect == 2) rc = MP_CalcRetinexBuffered(width, height, in, D, sb, db, P, b.W);
        else rc = MP_MT_CalcIterTMStep(width, height, in, D, sb, db, P, b.Y, b.V);
        if (failed(rc)) return result(rc);
        budget.advance();

        const float rC = (float)(r + 1) / (float)C;
        const float smoothing = powf(rC, S.exponent) * S.amplitude;
        if (a[1] >= 0.001f) {
            P->p[0][0] = smoothing;
            P->p[1][0] = std::min(1.0f, sqrtf(s1) / (float)C) * (a[1] * 0.5f) + 0.5f;
            setBellCurve(P, 2);
            setBlendSlider(P, 3);
            clearSlider(P, 4);
            if (ops.softDetail && failed(rc = ops.softDetail(width, height, D, D, sb, db, P, b.Y, b.V, b.W)))
                return result(rc);
            budget.advance();
        }
        if (a[2] >= 0.001f) {
            P->p[0][0] = powf((float)r / (float)std::max(1, C - 1), S.exponent) * 0.25f + 0.05f;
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
            P->p[0][0] = (powf(a[10] + 1.0f, 1.0f / (float)C) - 1.0f) * 0.5f + 0.5f;
            setFlatCurve(P, 1, 1.0f);
            setBlendSlider(P, 2);
            clearSlider(P, 3);
            if (ops.vibrance && failed(rc = ops.vibrance(width, height, D, D, sb, db, P))) return result(rc);
            budget.advance();
        }
        if (a[3] != 0.0f) {
            const float d = 2.0f * ((a[3] * 0.5f / (float)C + 0.5f) - 0.5f);
            static const float kNeg[4] = {0.15f, 0.24f, 0.26f, 0.19f};
            static const float kPos[4] = {0.16f, 0.21f, 0.19f, 0.14f};
            const float* k = d < 0.0f ? kNeg : kPos;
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
            P->p[2][0] = MP_ClampF((a[6] * 0.5f + a[4] * 0.5f) / (float)C, -0.5f, 0.5f) + 0.5f;
            P->p[3][0] = MP_ClampF((a[5] * 0.5f - a[4] * 0.5f) / (float)C, -0.5f, 0.5f) + 0.5f;
            setBlendSlider(P, 4);
            clearSlider(P, 5);
            if (ops.lightShadow && failed(rc = ops.lightShadow(width, height, D, D, sb, db, P, b.Y, b.V)))
                return result(rc);
            budget.advance();
        }
        if (a[7] != 0.0f || a[8] != 0.0f) {
            P->p[0][0] = powf(MP_ClampF(a[7] / (float)C, 0.0f, 1.0f), 0.66f);
            P->p[1][0] = powf(MP_ClampF(a[8] / (float)C, 0.0f, 1.0f), 0.66f);
            P->p[2][0] = 0.0f;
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
            P->p[0][0] = smoothing;
            if (contrast) {
                P->p[1][0] = std::min(0.5f, s1 * 0.5f / ((float)C * 0.25f)) + 0.5f;
                setFallingCurve(P, 2);
            } else {
                P->p[1][0] = 0.5f - std::min(0.5f, s1 * 0.1f / ((float)C * 0.25f));
                setBellCurve(P, 2);
            }
            setBlendSlider(P, 3);
            clearSlider(P, 4);
            const MP_TMStepBuffered3 flavour = contrast ? ops.softDetail : ops.softContrast;
            if (flavour && failed(rc = flavour(width, height, D, D, sb, db, P, b.Y, b.V, b.W))) return result(rc);
        }
        budget.advance();
    }

    // 5.-7. Masking curve, regions, and the result into dst (complete once started).
    MP_MT_ApplyMaskingCurve(width, height, src, D, params);
    int rc = MP_PrepareGeometrySets(width, height, 7, params);
    if (rc != MP_SUCCESS) return rc;
    if (MP_UI_GetAbort()) return MP_ABORTED;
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
const int MP_ToneMappingKernelCount = (int)(sizeof(MP_ToneMappingKernels) / sizeof(MP_ToneMappingKernels[0]));
