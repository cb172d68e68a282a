// Vignette reduction: a few iterations on a private copy; each blurs the current image strongly
// (two box passes, the same cost at any radius) and pulls each pixel's HSV value towards a blend
// of the blur, the more the farther the pixel lies from the centre, and damps the saturation of
// dark pixels. The result is mixed with the source by blend mode, opacity and regions.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/mp_blur.h"
#include "core/mp_helpers.h"
#include "core/mp_image.h"
#include "core/mp_progress.h"
#include "filters/frame/mp_frame.h"
#include "filters/smooth/mp_smooth.h"

namespace {

// Context: f[0] s; source the current image A, aux its blur B; destination B (the result).
void vignetteIterationWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t W = c.width;
    const float s = c.f[0];
    const float hw = (float)c.width * 0.5f, hh = (float)c.height * 0.5f;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* a = c.source + (size_t)y * W * 3;
        u16* b = c.destination + (size_t)y * W * 3;
        const float cy = ((float)y - hh) / hh;
        for (size_t x = 0; x < W; ++x, a += 3, b += 3) {
            float H, S, V;
            MP_RGBToHSV(a[0] * MP_SAMPLE_SCALE, a[1] * MP_SAMPLE_SCALE, a[2] * MP_SAMPLE_SCALE, &H, &S, &V);
            const float VB = std::max(std::max(b[0] * MP_SAMPLE_SCALE, b[1] * MP_SAMPLE_SCALE), b[2] * MP_SAMPLE_SCALE);
            const float V4 = sqrtf(sqrtf(V));
            const float q = VB / (V + 0.001f) * V * (1.0f - V4) + V4 * V;
            const float cs = std::min(1.0f, 4.0f * sqrtf(V));
            const float cx = ((float)x - hw) / hw;
            const float d = sqrtf((cx * cx + cy * cy) * 0.5f);
            const float V2 = ((1.0f - d) * V + d * q) * s + (1.0f - s) * V;
            float r, g, bl;
            MP_HSVToRGB(H, cs * S, V2, &r, &g, &bl);
            b[0] = (u16)(r * 65535.0f);
            b[1] = (u16)(g * 65535.0f);
            b[2] = (u16)(bl * 65535.0f);
        }
    }
}

}  // namespace

int MP_calcPixelReduceVignette(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const float v = params->p[0][0];
    const int r = (int)(std::min((float)width, (float)height) * powf(v, 1.3f) * 0.48f);
    const float s = powf(v, 0.5f);
    const int n = std::clamp((int)(params->p[1][0] * 8.0f + 4.0001f), 1, 64);
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.geometrySlot = 3;
    c.curveSlot = -1;
    c.f[0] = s;
    MP_FrameReadCombo(params, 2, &c.blendMode, &c.opacity);
    // Private block: the current image, its blur and the blur's temporary image.
    const size_t bytes = (size_t)width * (size_t)height * 6;
    MP_FrameScope scope;
    u16* A = scope.output(width, height, 2 * bytes);
    if (!A) {
        MP_FrameReportDone();
        return MP_OUTOFMEMORY;
    }
    u16* B = static_cast<u16*>(scope.extra());
    u16* temp = B + bytes / 2;
    rc = MP_PrepareGeometrySets(width, height, 3, params);
    if (rc != MP_SUCCESS) return rc;
    std::memcpy(A, src, bytes);
    for (int i = 0; i < n && rc == MP_SUCCESS; ++i) {
        // Two box passes of radius r; a copy for r = 0.
        if (r >= 1)
            rc = MP_MT_BoxBlurRGB48Ex(2 * r, 2, width, height, A, B, 6, 6, temp);
        else
            MP_MT_CopyRGB48(A, B, width, height);
        if (rc != MP_SUCCESS) {
            if (rc != MP_ABORTED) rc = MP_OUTOFMEMORY;
            break;
        }
        MP_ReportKernelProgress(0.5f / (float)n + 0.95f * (float)i / (float)n);
        c.source = A;
        c.destination = B;
        MP_JobContext = c;
        rc = MP_FrameRowPasses(vignetteIterationWorker, params, height, 0);
        MP_ReportKernelProgress(0.99f / (float)n + 0.95f * (float)i / (float)n);
        // The result becomes the next iteration's current image.
        std::swap(A, B);
    }
    if (rc != MP_SUCCESS) return rc;
    // After the swap A holds the last result; B is free for the mix.
    MP_ReportKernelProgress(0.95f);
    const u16* result = A;
    if (MP_FrameNeedsFullMix(params, c.blendMode, c.opacity)) {
        c.source = src;
        c.destination = B;
        c.aux = A;
        MP_JobContext = c;
        rc = MP_FrameRowPasses(MP_GaussSmoothBlendWorker, params, height, 0);
        result = B;
    }
    rc = MP_FrameFinish(rc, result, dst, width, height);
    if (rc == MP_SUCCESS) MP_FrameReportDone();
    return rc;
}
