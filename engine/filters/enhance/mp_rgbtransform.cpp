// RGB transformation: per channel a black point (acting at 0.975 of its value), a white point
// and a power curve.
#include <cmath>
#include <cstdlib>

#include "filters/enhance/mp_enhance.h"
#include "filters/frame/mp_frame.h"

// Context: f[3c] black, f[3c + 1] white, f[3c + 2] exponent of channel c.
void MP_RGBTransformWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    float r[3], b[3], e[3];
    for (int k = 0; k < 3; ++k) {
        b[k] = 0.975f * c.f[3 * k];
        r[k] = 1.0f / (c.f[3 * k + 1] - b[k]);
        e[k] = c.f[3 * k + 2];
    }
    const size_t n = (size_t)c.width * 3;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * n;
        u16* out = c.destination + (size_t)y * n;
        for (size_t i = 0; i < n; i += 3) {
            for (int k = 0; k < 3; ++k) {
                const float v = MP_FrameClamp01((in[i + k] * MP_SAMPLE_SCALE - b[k]) * r[k]);
                out[i + k] = (u16)(powf(v, e[k]) * 65535.0f);
            }
        }
    }
}

int MP_calcPixelRGBTransform(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.geometrySlot = 10;
    c.curveSlot = -1;
    for (int k = 0; k < 3; ++k) {
        float black = params->p[3 * k][0] * 0.999f;
        const float white = params->p[3 * k + 2][0] * 0.999f + 0.001f;
        const float d = (1.0f - params->p[3 * k + 1][0]) * 2.0f - 1.0f;
        const float sign = d > 0.0f ? 1.0f : (d < 0.0f ? -1.0f : 0.0f);
        if (black > white) black = white - 0.001f;
        c.f[3 * k] = black;
        c.f[3 * k + 1] = white;
        c.f[3 * k + 2] = 1.0f + 0.99f * sign * powf(fabsf(d), 1.5f);
    }
    MP_FrameReadCombo(params, 9, &c.blendMode, &c.opacity);

    MP_FrameScope scope;
    u16* out = scope.output(width, height);
    u16* prepared = static_cast<u16*>(std::malloc((size_t)width * (size_t)height * 6));
    if (!out || !prepared) {
        std::free(prepared);
        MP_FrameReportDone();
        return MP_OUTOFMEMORY;
    }
    rc = MP_PrepareGeometrySets(width, height, 10, params);
    if (rc == MP_SUCCESS || rc == MP_NORESOLUTION) {
        const bool mix = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
        c.source = src;
        c.destination = mix ? prepared : out;
        MP_JobContext = c;
        rc = MP_FrameRowPasses(MP_RGBTransformWorker, params, height);
        if (rc == MP_SUCCESS && mix) {
            c.destination = out;
            c.prepared = prepared;
            MP_JobContext = c;
            rc = MP_FrameRowPasses(MP_RGBTransformBlendWorker, params, height, 0);
        }
    }
    std::free(prepared);
    rc = MP_FrameFinish(rc, out, dst, width, height);
    if (rc == MP_SUCCESS) MP_FrameReportDone();
    return rc;
}
