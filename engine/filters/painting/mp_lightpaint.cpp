// Light drawing: the picture's contours drawn as glowing light on black. The source colour is
// kept where the gradient of the channel mean is strong (the edge layer); ever more blurred
// copies of that layer are added with falling weights (the glow), whose saturation is adjusted
// before the source is mixed back in by a share.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/mp_blur.h"
#include "core/mp_progress.h"
#include "core/mp_settings.h"
#include "framework/mp_frame.h"
#include "framework/mp_drivers.h"

namespace {

// Context: source the picture, destination the layer of the pass, aux the edge layer;
// f[0] threshold t, f[1] layer factor, f[2] saturation sigma, f[3] glow gain a, f[4] share b.

void lightPaintEdgeWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width, H = (int)c.height;
    const float t = c.f[0];
    auto mean = [&](int x, int y) {
        const u16* p = c.source + ((size_t)y * W + x) * 3;
        return (float)((int)p[0] + (int)p[1] + (int)p[2]) * 1.5259022e-5f / 3.0f;
    };
    for (int y = (int)job.ystart; y < (int)job.yend; ++y) {
        const int ym = std::max(y - 1, 0), yp = std::min(y + 1, H - 1);
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        for (int x = 0; x < W; ++x, in += 3, out += 3) {
            const int xm = std::max(x - 1, 0), xp = std::min(x + 1, W - 1);
            const float gx = mean(xm, ym) + 3.0f * mean(xm, y) + mean(xm, yp) - mean(xp, ym) - 3.0f * mean(xp, y) -
                             mean(xp, yp);
            const float gy = mean(xm, ym) + 3.0f * mean(x, ym) + mean(xp, ym) - mean(xm, yp) - 3.0f * mean(x, yp) -
                             mean(xp, yp);
            const float e = MP_ClampF((std::sqrt(gx * gx + gy * gy) - t) / (1.0f - t), 0.0f, 1.0f);
            for (int k = 0; k < 3; ++k) out[k] = (u16)((float)in[k] * e);
        }
    }
}

void lightPaintAccumulateWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t W = c.width;
    const float f = c.f[1];
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* e = c.aux + (size_t)y * W * 3;
        u16* lt = c.destination + (size_t)y * W * 3;
        for (size_t i = 0; i < W * 3; ++i) lt[i] = (u16)std::min((float)(int)((float)e[i] * f + (float)lt[i]), 65535.0f);
    }
}

void lightPaintComposeWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t W = c.width;
    const float sigma = c.f[2], a = c.f[3], b = c.f[4];
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* lt = c.destination + (size_t)y * W * 3;
        for (size_t x = 0; x < W; ++x, in += 3, lt += 3) {
            const float cs[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            const float g = MP_FrameRegionWeight((int)x, (int)y, c);
            float r[3] = {cs[0], cs[1], cs[2]};
            if (g > 0.0f) {
                const float s[3] = {lt[0] * MP_SAMPLE_SCALE, lt[1] * MP_SAMPLE_SCALE, lt[2] * MP_SAMPLE_SCALE};
                const float mu = (s[0] + s[1] + s[2]) * 0.3333f * sigma;
                float e[3];
                for (int k = 0; k < 3; ++k) {
                    e[k] = a * ((1.0f - sigma) * s[k] + mu) + b * cs[k];
                    e[k] = std::min((1.0f - g) * cs[k] + g * e[k], 1.0f);
                }
                MP_BlendPixelWithOpacity(r, cs, e, c.blendMode, c.opacity);
                if (g < 1.0f) MP_MixRGB(cs, r, g);
            }
            for (int k = 0; k < 3; ++k) lt[k] = (u16)(r[k] * 65535.0f);
        }
    }
}

}  // namespace

int MP_calcPixelLightPaint(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const float psf = params->previewscalingfactor;
    MP_FilterJobContext c = MP_FrameContext(width, height, params, 6, 5);
    c.f[0] = 0.95f * params->p[1][0];
    c.f[2] = (1.0f - params->p[2][0]) * 2.0f - 1.0f;
    c.f[3] = (1.0f - 0.3f * psf) * params->p[0][0] * 6.0f;
    c.f[4] = params->p[4][0];
    const int n = std::max((int)(params->p[3][0] * 9.0f + 1.0f), 1);
    const size_t image = (size_t)width * (size_t)height * 6;
    const size_t aligned = (image + 15) & ~(size_t)15;
    MP_FrameScope scope;
    // Output block: the light layer (the result), the edge layer and the blur's work space.
    u16* light = scope.output(width, height, 2 * aligned);
    if (!light) return MP_OUTOFMEMORY;
    u16* edge = static_cast<u16*>(scope.extra());
    u16* work = edge + aligned / sizeof(u16);
    rc = MP_PrepareGeometrySets(width, height, 6, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;

    c.source = src;
    c.destination = edge;
    MP_JobContext = c;
    if ((rc = MP_FrameRowPasses(lightPaintEdgeWorker, params, height, 0)) != MP_SUCCESS) return rc;
    MP_ReportKernelProgress(0.25f);
    std::memset(light, 0, image);
    const int radius = (int)(psf * 30.0f);
    for (int i = 0; i < n; ++i) {
        c.f[1] = powf(psf, 0.85f) * (0.3f - 0.01f * (float)i);
        c.aux = edge;
        c.destination = light;
        MP_JobContext = c;
        if ((rc = MP_FrameRowPasses(lightPaintAccumulateWorker, params, height, 0)) != MP_SUCCESS) return rc;
        // Two box passes of radius / 2 each; below 2 the layers add the unblurred edges again.
        if (i < n - 1 && radius >= 2) {
            rc = MP_MT_BoxBlurRGB48Ex(radius, 2, width, height, edge, edge, 6, 6, work);
            if (rc != MP_SUCCESS) return MP_UI_GetAbort() ? MP_ABORTED : rc;
        }
        MP_ReportKernelProgress(0.25f + 0.5f * (float)(i + 1) / (float)n);
    }
    c.source = src;
    c.destination = light;
    MP_JobContext = c;
    return MP_FrameRowPassesFinish(lightPaintComposeWorker, params, light, dst, width, height, 0);
}
