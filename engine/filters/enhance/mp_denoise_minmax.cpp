// Min-max de-noise: every pixel is scaled by the ratio of its 3x3 mean luminance to its own,
// pulled back towards 1 where the neighbourhood's luminance spread is large (edges, texture).
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/mp_settings.h"
#include "filters/enhance/mp_enhance.h"
#include "filters/frame/mp_frame.h"

void MP_DeNoiseMinMaxTableWorker(TaskFuncParams job) {
    const float* q = job.params->p[1];
    MP_FillSplineLUT((int)job.ystart, (int)job.yend, MP_CurveLUT, q[0], q[2], q[4], q[6], q[8], q[10],
                     q[1], q[3], q[5], q[7], q[9], q[11]);
    for (u32 i = job.ystart; i < job.yend; ++i) MP_ValueTable[i] = 0.111111f / ((float)i + 0.001f);
}

namespace {

// Context: f[0] b; plane; i[0] panorama.
inline float factorAt(const MP_FilterJobContext& c, int x, int y, float a, float g) {
    const int W = (int)c.width, H = (int)c.height;
    const bool pano = c.i[0] != 0;
    const u16* L = c.plane;
    const int cv = L[(size_t)y * W + x];
    const int rows[3] = {std::max(y - 1, 0), y, std::min(y + 1, H - 1)};
    const int cols[3] = {MP_FrameColumn(x - 1, W, pano), x, MP_FrameColumn(x + 1, W, pano)};
    int mx = 0, mn = 65535, S = 0;
    for (int ry : rows) {
        const u16* row = L + (size_t)ry * W;
        for (int cx : cols) {
            const int v = row[cx];
            mx = std::max(mx, v);
            mn = std::min(mn, v);
            S += v;
        }
    }
    if (cv >= 1 && mx - mn >= 1) {
        const float r = MP_MinF((float)(mx - mn) * MP_SAMPLE_SCALE * (a + 1.0f), 1.0f);
        return ((float)S * MP_ValueTable[cv] * (1.0f - r) + r) * g + (1.0f - g);
    }
    return 1.0f;
}

template <bool Full>
void minMaxWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const float b = c.f[0];
    const float a = 10.0f * (1.0f - powf(b, 4.0f));
    const float g = powf(b, 0.25f);
    const size_t W = c.width;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        for (size_t x = 0; x < W; ++x, in += 3, out += 3) {
            if (Full) {
                const float s[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
                const float wgt = MP_FrameRegionWeight((int)x, (int)y, c);
                float o[3] = {s[0], s[1], s[2]};
                if (wgt > 0.0f) {
                    const float f = factorAt(c, (int)x, (int)y, a, g);
                    const float m = MP_CurveLUT[c.plane[(size_t)y * W + x]];
                    for (int k = 0; k < 3; ++k) o[k] = (1.0f - m) * s[k] + m * (f * s[k]);
                    MP_FrameFinalMix(s, o, 1.0f, wgt, c);
                }
                for (int k = 0; k < 3; ++k) out[k] = (u16)(o[k] * 65535.0f);
            } else {
                const float f = factorAt(c, (int)x, (int)y, a, g);
                const float m = MP_CurveLUT[c.plane[(size_t)y * W + x]];
                const float F = m * f + (1.0f - m);
                for (int k = 0; k < 3; ++k) out[k] = (u16)MP_ClampF((float)in[k] * F, 0.0f, 65535.0f);
            }
        }
    }
}

}  // namespace

void MP_DeNoiseMinMaxWorker(TaskFuncParams job) { minMaxWorker<true>(job); }
void MP_DeNoiseMinMaxFastWorker(TaskFuncParams job) { minMaxWorker<false>(job); }

namespace {

// The run into `out` (not the source).
int minMaxRun(int width, int height, u16* src, u16* out, Params* params) {
    u16* plane = static_cast<u16*>(MP_MallocLarge((size_t)width * (size_t)height * 2));
    if (!plane) return MP_OUTOFMEMORY;
    int rc = MP_SUCCESS;
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.geometrySlot = 3;
    c.curveSlot = -1;
    c.f[0] = 0.99f * powf(params->p[0][0], 0.25f);
    c.i[0] = MP_UI_GetPanoramaMode() != 0;
    MP_FrameReadCombo(params, 2, &c.blendMode, &c.opacity);
    rc = MP_PrepareGeometrySets(width, height, 3, params);
    if (rc != MP_OUTOFMEMORY && rc != MP_ABORTED) {
        const bool full = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
        c.source = src;
        c.plane = plane;
        MP_JobContext = c;
        rc = MP_FrameOnePass(MP_LuminanceBandWorker, params, height);
        if (rc == MP_SUCCESS) rc = MP_FrameTablePass(MP_DeNoiseMinMaxTableWorker, params, MP_FrameTableJobs());
        if (rc == MP_SUCCESS) {
            c.destination = out;
            MP_JobContext = c;
            rc = MP_FrameRowPasses(full ? MP_DeNoiseMinMaxWorker : MP_DeNoiseMinMaxFastWorker, params, height);
        }
    }
    std::free(plane);
    return rc;
}

}  // namespace

int MP_calcPixelDeNoiseMinMax(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    const int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    MP_FrameScope scope;
    u16* out = scope.output(width, height);
    if (!out) return MP_OUTOFMEMORY;
    return MP_FrameFinish(minMaxRun(width, height, src, out, params), out, dst, width, height);
}

int MP_DeNoiseMinMaxInto(int width, int height, u16* src, u16* out, Params* params) {
    if (src == out) return MP_calcPixelDeNoiseMinMax(width, height, src, out, 6, 6, params);
    int rc = MP_FrameCheck(width, height, src, out, params);
    if (rc == MP_SUCCESS) rc = minMaxRun(width, height, src, out, params);
    return rc == MP_SUCCESS && MP_UI_GetAbort() ? MP_ABORTED : rc;
}
