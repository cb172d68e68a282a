// Highlight recovery: bright channels are pulled toward their squares by an amount that follows a
// smoothed brightness map of the image, then each pixel's hue is restored in proportion to how
// grey the new colour is. The RAW adjustment runs it in place; its input image is the
// destination buffer (the source argument is only checked).
//
// Context: source the image of the iteration, destination its result (the intermediate image);
// plane the blurred brightness plane; weights the pre-smoothing weights or null; f[1] exponent
// e; i[0] trunc(strength x 16384). Blending: aux the input image, prepared the intermediate.
#include <algorithm>
#include <cmath>

#include "core/mp_blur.h"
#include "core/mp_helpers.h"
#include "core/mp_progress.h"
#include "core/mp_settings.h"
#include "core/mp_tables.h"
#include "filters/colour/mp_colour.h"
#include "framework/mp_frame.h"
#include "framework/mp_drivers.h"

i32 MP_IntWorkTable[65536];

namespace {

// T1 (the first integer level table) = trunc((i / 65535)^e x 65535), T2 = trunc((i / 65535)^2 x
// 65535).
void highlightTableWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    for (u32 i = job.ystart; i < job.yend; ++i) {
        const float x = (float)i * MP_SAMPLE_SCALE;
        MP_IntLevelTables[i] = (i32)(powf(x, c.f[1]) * 65535.0f);
        MP_IntWorkTable[i] = (i32)(powf(x, 2.0f) * 65535.0f);
    }
}

// Brightness plane: T1 of the 14-bit weighted luminance, or of the 15-bit per-pixel weighted one
// while pre-smoothing weights exist. A weight set summing above one is held at full scale.
void highlightLuminancePlaneWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const i32 wr = (i32)(job.params->lumr * 16384.0f);
    const i32 wg = (i32)(job.params->lumg * 16384.0f);
    const i32 wb = (i32)(job.params->lumb * 16384.0f);
    const size_t W = c.width;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        const u16* k = c.weights ? c.weights + (size_t)y * W * 3 : nullptr;
        u16* out = c.plane + (size_t)y * W;
        for (size_t x = 0; x < W; ++x, in += 3) {
            i32 j = k ? ((i32)in[0] * k[3 * x] + (i32)in[1] * k[3 * x + 1] + (i32)in[2] * k[3 * x + 2]) >> 15
                      : ((i32)in[0] * wr + (i32)in[1] * wg + (i32)in[2] * wb) >> 14;
            j = std::clamp<i32>(j, 0, 65535);
            out[x] = (u16)MP_IntLevelTables[j];
        }
    }
}

void highlightRecoverWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t W = c.width;
    const i32 s14 = c.i[0];
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        const u16* P = c.plane + (size_t)y * W;
        for (size_t x = 0; x < W; ++x, in += 3, out += 3) {
            const i32 v[3] = {in[0], in[1], in[2]};
            const i32 a = ((i32)P[x] * s14) >> 16;
            const i32 q = (i32)(MP_SqrtTable[(v[0] + 2 * v[1] + v[2]) >> 2] * 16384.0f);
            i32 u[3];
            for (int k = 0; k < 3; ++k) {
                const i32 t = (MP_IntWorkTable[v[k]] * a + (16384 - a) * v[k]) >> 14;
                u[k] = (t * q + (16384 - q) * v[k]) >> 14;
            }
            const float inv = 1.0f / MP_MaxF(0.001f, (float)(v[0] + v[1] + v[2]) * 0.3333f);
            const i32 lo = std::min({u[0], u[1], u[2]}), hi = std::max({u[0], u[1], u[2]});
            const float sigma = sqrtf((float)(hi - lo) / (float)std::max(1, hi));
            const float g = (float)(u[0] + u[1] + u[2]) * 0.3333f;
            for (int k = 0; k < 3; ++k)
                out[k] = (u16)MP_MinF((float)v[k] * inv * (1.0f - sigma) * g + (float)u[k] * sigma, 65535.0f);
        }
    }
}

// The final mix of the recovered image (prepared) over the input (aux), in place on the
// intermediate image.
void highlightRecoverBlendWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t W = c.width;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.aux + (size_t)y * W * 3;
        const u16* e = c.prepared + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        for (size_t x = 0; x < W; ++x, in += 3, e += 3, out += 3) {
            const float s[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            const float wgt = MP_FrameRegionWeight((int)x, (int)y, c);
            float f[3] = {s[0], s[1], s[2]};
            if (wgt > 0.0f) {
                for (int k = 0; k < 3; ++k) f[k] = e[k] * MP_SAMPLE_SCALE;
                MP_FrameFinalMix(s, f, 1.0f, wgt, c);
            }
            for (int k = 0; k < 3; ++k) out[k] = (u16)(f[k] * 65535.0f);
        }
    }
}

// Blurs the plane in place in two box passes of radius rb (wrapping at the edges in panorama
// mode).
int highlightBlurPlane(u16* plane, int width, int height, int rb) {
    if (MP_UI_GetPanoramaMode() == 0)
        return MP_MT_BlurUnsignedShortBufferKernelSize(rb, 2, width, height, plane, plane, 2, 2);
    Params record;
    MP_ClearParams(&record);
    record.p[0][0] = (float)rb;
    record.p[1][0] = 2.0f;
    return MP_BoxBlurMask16(width, height, plane, plane, 2, 2, &record);
}

}  // namespace

int MP_calcPixelHighlightRecover(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                                 int dstBytesPerPixel, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const u16* input = dst;
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.geometrySlot = 4;
    c.curveSlot = -1;
    const float s = params->p[0][0];
    c.f[1] = params->p[2][0] + 1.0f;
    c.i[0] = (i32)(s * 16384.0f);
    const float sm = params->p[1][0] * params->p[1][0] * 0.15f + 0.001f;
    MP_FrameReadCombo(params, 3, &c.blendMode, &c.opacity);
    MP_FrameScope scope;
    // The brightness plane follows the intermediate image in the frame's block (kept between runs).
    u16* inter = scope.output(width, height, (size_t)width * (size_t)height * 2);
    if (!inter) return MP_OUTOFMEMORY;
    u16* plane = static_cast<u16*>(scope.extra());
    // The weights run band jobs of their own, before the context is filled. Without memory for
    // them the plane uses the record's luminance weights.
    MP_FrameWeightBuffer weights;
    rc = weights.prepare(s, input, width, height, srcBytesPerPixel, dstBytesPerPixel);
    if (rc == MP_OUTOFMEMORY) rc = MP_SUCCESS;
    if (rc == MP_SUCCESS) {
        rc = MP_PrepareGeometrySets(width, height, 4, params);
        if (rc != MP_OUTOFMEMORY && rc != MP_ABORTED) rc = MP_SUCCESS;
    }
    if (rc == MP_SUCCESS) {
        MP_JobContext = c;
        rc = MP_FrameTablePass(highlightTableWorker, params, MP_FrameTableJobs());
    }
    if (rc == MP_SUCCESS) {
        c.source = input;
        c.plane = plane;
        c.weights = weights.data();
        MP_JobContext = c;
        rc = MP_FrameOnePass(highlightLuminancePlaneWorker, params, height);
    }
    if (rc == MP_SUCCESS) {
        const int rb = 2 * (int)(std::max((float)width, (float)height) * sm * 0.5f);
        rc = highlightBlurPlane(plane, width, height, rb);
        if (rc == MP_SUCCESS && MP_UI_GetAbort()) rc = MP_ABORTED;
    }
    // Four recovery iterations, the first from the input, the others in place on the
    // intermediate image.
    for (int r = 0; r < 4 && rc == MP_SUCCESS; ++r) {
        c.source = r == 0 ? input : inter;
        c.destination = inter;
        MP_JobContext = c;
        rc = MP_FrameRowPasses(highlightRecoverWorker, params, height, 0);
        if (rc == MP_SUCCESS)
            ReportProgress(MP_KernelProgressId,
                           (float)(r + 1) * MP_KernelProgressScale * 0.25f + MP_KernelProgressOffset);
    }
    if (rc == MP_SUCCESS && MP_FrameNeedsFullMix(params, c.blendMode, c.opacity)) {
        c.aux = input;
        c.prepared = inter;
        c.destination = inter;
        MP_JobContext = c;
        rc = MP_FrameRowPasses(highlightRecoverBlendWorker, params, height, 0);
    }
    return MP_FrameFinish(rc, inter, dst, width, height);
}
