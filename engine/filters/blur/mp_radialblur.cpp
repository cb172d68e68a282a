// Radial blur: each pixel becomes the mean of the source along an arc of the circle about the
// image centre through it, starting at the pixel and sweeping by the angle. Sine and cosine come
// from one 65536-entry table through integer phase arithmetic (units of 1/2670136 radian, bits
// 8..23 index the table); samples outside the image are left out, and pixels whose circle lies
// inside the image skip the range checks. Cost: n = trunc(p x 200 x previewscalingfactor)
// samples a pixel, at most 200 (60 at the default).
//
// Context: i[0] n, i[1] the phase step dP.
#include <algorithm>
#include <cmath>

#include "core/mp_progress.h"
#include "core/mp_settings.h"
#include "filters/frame/mp_frame.h"
#include "filters/frame/mp_frame_tables.h"
#include "framework/mp_drivers.h"

namespace {

constexpr float kRadialPhasePerRadian = 2670136.0f;

// The mean of pixel (x, y)'s arc into E (0..1); false when no sample lies inside the image.
inline bool radialMean(const MP_FilterJobContext& c, int x, int y, float E[3]) {
    const int W = (int)c.width, H = (int)c.height;
    const int n = c.i[0];
    const float cx = (float)W * 0.5f, cy = (float)H * 0.5f;
    const float X = (float)x - cx, Y = (float)y - cy;
    const float r = sqrtf(X * X + Y * Y);
    const float a = atan2f(Y, X);
    const u32 P0 = (u32)(i32)((a - 1.5707964f) * kRadialPhasePerRadian);
    const u32 dP = (u32)c.i[1];
    u32 s[3] = {0, 0, 0};
    int count = 0;
    if (r < (float)std::min(W - 10, H - 10) * 0.5f) {
        u32 P = P0;
        for (int i = 0; i < n; ++i, P += dP) {
            const i32 k = (i32)P >> 8;
            const float sn = MP_ValueTable[k & 0xFFFF], cs = MP_ValueTable[(k + 16384) & 0xFFFF];
            const int col = (int)(cx - r * sn), row = (int)(r * cs + cy);
            const u16* q = c.source + ((size_t)row * W + col) * 3;
            s[0] += q[0], s[1] += q[1], s[2] += q[2];
        }
        count = n;
    } else {
        u32 P = P0;
        for (int i = 0; i < n; ++i, P += dP) {
            const i32 k = (i32)P >> 8;
            const float sn = MP_ValueTable[k & 0xFFFF], cs = MP_ValueTable[(k + 16384) & 0xFFFF];
            const float fc = cx - r * sn, fr = r * cs + cy;
            // Whole-number range checks on the truncated positions (no value beyond the image
            // reaches the conversion).
            if (!(fc > -1.0f && fc < (float)W && fr > -1.0f && fr < (float)H)) continue;
            const int col = (int)fc, row = (int)fr;
            const u16* q = c.source + ((size_t)row * W + col) * 3;
            s[0] += q[0], s[1] += q[1], s[2] += q[2];
            ++count;
        }
    }
    if (count == 0) return false;
    const float k = MP_SAMPLE_SCALE / (float)count;
    for (int ch = 0; ch < 3; ++ch) E[ch] = (float)s[ch] * k;
    return true;
}

template <bool Full>
void radialBlurRows(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t W = c.width;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        for (size_t x = 0; x < W; ++x, in += 3, out += 3) {
            const float S[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            float w = 1.0f;
            if (Full) {
                w = MP_FrameRegionWeight((int)x, (int)y, c);
                if (!(w > 0.0f)) {
                    for (int k = 0; k < 3; ++k) out[k] = (u16)(S[k] * 65535.0f);
                    continue;
                }
            }
            float E[3] = {S[0], S[1], S[2]};
            radialMean(c, (int)x, (int)y, E);
            if (Full) MP_FrameFinalMix(S, E, 1.0f, w, c);
            for (int k = 0; k < 3; ++k) out[k] = MP_FrameToSample(E[k]);
        }
    }
}

}  // namespace

int MP_calcPixelRadialBlur(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.geometrySlot = 3;
    c.curveSlot = -1;
    MP_FrameReadCombo(params, 2, &c.blendMode, &c.opacity);
    const float psf = params->previewscalingfactor;
    // The sample count is kept to the slider's range (at most 200 x the preview scale).
    c.i[0] = std::max(0, (int)std::clamp(params->p[0][0] * 200.0f * psf, 0.0f, 100000.0f));
    const float angle = ((1.0f - params->p[1][0]) - 0.5f) * 2.0f * 3.1415927f;
    c.i[1] = (int)std::clamp((1.0f / psf) * 0.002f * angle * kRadialPhasePerRadian, -1.0e9f, 1.0e9f);
    if (!(psf > 0.0f)) c.i[1] = 0;
    MP_FrameScope scope;
    u16* out = scope.output(width, height);
    if (!out) return MP_OUTOFMEMORY;
    rc = MP_PrepareGeometrySets(width, height, 3, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    MP_JobContext = c;
    rc = MP_FrameTablePass(MP_SineTableWorker, params, MP_FrameTableJobs());
    if (rc == MP_SUCCESS) {
        c.source = src;
        c.destination = out;
        MP_JobContext = c;
        const bool full = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
        rc = MP_FrameRowPasses(full ? radialBlurRows<true> : radialBlurRows<false>, params, height, 1);
    }
    return MP_FrameFinish(rc, out, dst, width, height);
}
