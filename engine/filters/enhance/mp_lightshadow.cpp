// Highlight and shadow adjustment: clip the highlights down to a level and the shadows to black,
// then reshape every channel through a highlight curve (share Y^2) and a shadow curve (share
// (1 - Y) / 2). The tone mapping runs the same adjustment without clipping on its own buffers.
#include <cmath>
#include <cstdlib>

#include "core/mp_presmooth.h"
#include "core/mp_settings.h"
#include "filters/enhance/mp_enhance.h"
#include "filters/frame/mp_frame.h"

namespace {

// Context: f[0] Lh, f[1] Ls, f[2] eH, f[3] eS; aux the pre-smoothing weights (or null).
template <bool Scaled>
void tableWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const float eH2 = c.f[2] * c.f[2], eS = c.f[3];
    const float scale = Scaled ? 65535.0f : 1.0f;
    for (u32 i = job.ystart; i < job.yend; ++i) {
        const float x = (float)i * MP_SAMPLE_SCALE;
        MP_ValueTable[i] = MP_FrameClamp01(powf(x, eH2)) * scale;
        MP_CurveLUT[i] = MP_FrameClamp01(powf(x * 0.999f + 0.001f, eS)) * scale;
    }
}

inline float luminance(const MP_FilterJobContext& c, const float v[3], size_t pixel) {
    if (c.aux) {
        const u16* w = c.aux + pixel * 3;
        return (w[0] * 3.051851e-5f) * v[0] + (w[1] * 3.051851e-5f) * v[1] +
               (w[2] * 3.051851e-5f) * v[2];
    }
    const Params* p = c.params;
    return p->lumr * v[0] + p->lumg * v[1] + p->lumb * v[2];
}

template <bool Clip>
void fastWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const float Lh = c.f[0], Ls = c.f[1];
    const size_t w = c.width;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const size_t row = (size_t)y * w;
        const u16* in = c.source + row * 3;
        u16* out = c.destination + row * 3;
        for (size_t x = 0; x < w; ++x, in += 3, out += 3) {
            float v[3] = {(float)in[0], (float)in[1], (float)in[2]};
            const float Y = luminance(c, v, row + x) * MP_SAMPLE_SCALE;
            if (Clip) {
                if (Y > Lh) {
                    const float k = Lh / Y;
                    for (float& t : v) t *= k;
                }
                if (Ls > Y) v[0] = v[1] = v[2] = 0.0f;
            }
            const float q = Y * Y, m = (1.0f - Y) * 0.5f;
            for (int k = 0; k < 3; ++k) {
                const float c1 = q * MP_ValueTable[(u32)(int)v[k] & 0xFFFF] + (1.0f - q) * v[k];
                const float c2 = m * MP_CurveLUT[(u32)(int)c1 & 0xFFFF] + (1.0f - m) * c1;
                out[k] = (u16)(c2 < 65535.0f ? (c2 > 0.0f ? c2 : 0.0f) : 65535.0f);
            }
        }
    }
}

template <bool Clip>
void blendWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const float Lh = c.f[0], Ls = c.f[1];
    const size_t w = c.width;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const size_t row = (size_t)y * w;
        const u16* in = c.source + row * 3;
        u16* out = c.destination + row * 3;
        for (size_t x = 0; x < w; ++x, in += 3, out += 3) {
            const float s[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            const float wgt = MP_FrameRegionWeight((int)x, (int)y, c);
            float f[3] = {s[0], s[1], s[2]};
            if (wgt > 0.0f) {
                const float Y = luminance(c, s, row + x);
                if (Clip) {
                    if (Y > Lh) {
                        const float k = Lh / Y;
                        for (float& t : f) t *= k;
                    }
                    if (Ls > Y) f[0] = f[1] = f[2] = 0.0f;
                }
                const float q = Y * Y, m = (1.0f - Y) * 0.5f;
                for (int k = 0; k < 3; ++k) {
                    const float c1 = q * MP_ValueTable[(u32)(int)(f[k] * 65535.0f) & 0xFFFF] + (1.0f - q) * f[k];
                    f[k] = m * MP_CurveLUT[(u32)(int)(c1 * 65535.0f) & 0xFFFF] + (1.0f - m) * c1;
                }
                MP_FrameFinalMix(s, f, 1.0f, wgt, c);
            }
            out[0] = (u16)(f[0] * 65535.0f);
            out[1] = (u16)(f[1] * 65535.0f);
            out[2] = (u16)(f[2] * 65535.0f);
        }
    }
}

// Shared part of both entries: maps the sliders, prepares regions and tables and runs the rows
// into `out`. clip selects the driver's workers; onePass the single pass of the buffered entry.
int runLightShadow(int width, int height, u16* src, u16* out, Params* params, const u16* weights,
                   bool clip, bool onePass) {
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.geometrySlot = 5;
    c.curveSlot = -1;
    c.f[0] = params->p[0][0] * 0.5f + 0.5f;
    c.f[1] = params->p[1][0] * 0.5f;
    c.f[2] = (1.0f - params->p[2][0]) * 1.9f + 0.05f;
    c.f[3] = (1.0f - params->p[3][0]) * 1.9f + 0.05f;
    MP_FrameReadCombo(params, 4, &c.blendMode, &c.opacity);
    c.aux = weights;
    int rc = MP_PrepareGeometrySets(width, height, 5, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    const bool full = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
    MP_JobContext = c;
    rc = MP_FrameTablePass(full ? tableWorker<false> : tableWorker<true>, params, MP_FrameTableJobs());
    if (rc != MP_SUCCESS) return rc;
    c.source = src;
    c.destination = out;
    MP_JobContext = c;
    MP_TaskFunc worker = full ? (clip ? blendWorker<true> : blendWorker<false>)
                              : (clip ? fastWorker<true> : fastWorker<false>);
    if (onePass) {
        rc = MP_FrameOnePass(worker, params, height);
        if (rc == MP_SUCCESS) MP_FrameReportDone();
        return rc;
    }
    return MP_FrameRowPasses(worker, params, height);
}

}  // namespace

void MP_LightShadowTableWorker(TaskFuncParams job) { tableWorker<false>(job); }
void MP_LightShadowScaledTableWorker(TaskFuncParams job) { tableWorker<true>(job); }
void MP_LightShadowBlendWorker(TaskFuncParams job) { blendWorker<true>(job); }
void MP_LightShadowFastWorker(TaskFuncParams job) { fastWorker<true>(job); }
void MP_LightShadowNoClipBlendWorker(TaskFuncParams job) { blendWorker<false>(job); }
void MP_LightShadowNoClipFastWorker(TaskFuncParams job) { fastWorker<false>(job); }

int MP_calcPixelLightShadow(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                            int dstBytesPerPixel, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    MP_FrameScope scope;
    u16* out = scope.output(width, height);
    if (!out) return MP_OUTOFMEMORY;
    u16* weights = nullptr;
    if (MP_UI_GetSupersampling() > 0) {
        weights = static_cast<u16*>(std::malloc((size_t)width * (size_t)height * 6));
        if (!weights) return MP_OUTOFMEMORY;
        MP_PreSmoothImage(0.25f, src, weights, width, height, srcBytesPerPixel, dstBytesPerPixel);
    }
    rc = runLightShadow(width, height, src, out, params, weights, true, false);
    std::free(weights);
    return MP_FrameFinish(rc, out, dst, width, height);
}

int MP_LightShadowWithBuffers(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                              int dstBytesPerPixel, Params* params, u16* aux, u16* presmooth) {
    if (!aux || !presmooth) return MP_OUTOFMEMORY;
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    MP_FrameScope scope;
    u16* out = scope.output(width, height);
    if (!out) return MP_OUTOFMEMORY;
    const u16* weights = nullptr;
    if (MP_UI_GetSupersampling() > 0) {
        MP_PreSmoothImage(0.25f, src, presmooth, width, height, srcBytesPerPixel, dstBytesPerPixel);
        weights = presmooth;
    }
    rc = runLightShadow(width, height, src, out, params, weights, false, true);
    return MP_FrameFinish(rc, out, dst, width, height);
}
