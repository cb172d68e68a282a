// Averaging de-noise: each pixel mixed with its 3x3 mean, held back where the neighbours'
// luminance differs from the pixel's (powered differences averaged into an edge value).
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/mp_settings.h"
#include "filters/enhance/mp_enhance.h"
#include "filters/frame/mp_frame.h"

void MP_DeNoiseAverageTableWorker(TaskFuncParams job) {
    const float a = static_cast<const MP_FilterJobContext*>(job.context)->f[0];
    for (u32 i = job.ystart; i < job.yend; ++i) MP_ValueTable[i] = powf((float)i * MP_SAMPLE_SCALE, a);
    const float* q = job.params->p[1];
    MP_FillSplineLUT((int)job.ystart, (int)job.yend, MP_CurveLUT, q[0], q[2], q[4], q[6], q[8], q[10],
                     q[1], q[3], q[5], q[7], q[9], q[11]);
}

namespace {

// Context: f[0] a; i[0] panorama.
template <bool Full>
void averageWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const Params* p = job.params;
    const int W = (int)c.width, H = (int)c.height;
    const bool pano = c.i[0] != 0;
    const i32 wr = (i32)(p->lumr * 16383.0f), wg = (i32)(p->lumg * 16383.0f), wb = (i32)(p->lumb * 16383.0f);
    const float q = MP_SAMPLE_SCALE;
    for (int y = (int)job.ystart; y < (int)job.yend; ++y) {
        const int rows[3] = {std::max(y - 1, 0), y, std::min(y + 1, H - 1)};
        for (int x = 0; x < W; ++x) {
            const int cols[3] = {MP_FrameColumn(x - 1, W, pano), x, MP_FrameColumn(x + 1, W, pano)};
            const u16* px = c.source + ((size_t)y * W + x) * 3;
            const float s[3] = {px[0] * q, px[1] * q, px[2] * q};
            u16* out = c.destination + ((size_t)y * W + x) * 3;
            float wgt = 1.0f;
            if (Full) {
                wgt = MP_FrameRegionWeight(x, y, c);
                if (wgt <= 0.0f) {
                    for (int k = 0; k < 3; ++k) out[k] = (u16)(s[k] * 65535.0f);
                    continue;
                }
            }
            const int Lc = (int)((s[1] * p->lumg + s[0] * p->lumr + s[2] * p->lumb) * 65535.0f);
            float tsum = 0.0f;
            i32 S[3] = {0, 0, 0};
            for (int i = 0; i < 3; ++i) {
                const u16* row = c.source + (size_t)rows[i] * W * 3;
                for (int j = 0; j < 3; ++j) {
                    const u16* n = row + (size_t)cols[j] * 3;
                    S[0] += n[0];
                    S[1] += n[1];
                    S[2] += n[2];
                    if (i == 1 && j == 1) continue;
                    const i32 Ln = ((i32)n[0] * wr + (i32)n[1] * wg + (i32)n[2] * wb) >> 14;
                    tsum += MP_ValueTable[std::min(std::abs(Lc - Ln), 65535)];
                }
            }
            const float t = tsum * 0.11111111f;
            const float f = (1.0f - t) * 1.6954469e-6f;
            const float m = MP_CurveLUT[std::clamp(Lc, 0, 65535)];
            float e[3];
            for (int k = 0; k < 3; ++k) e[k] = (1.0f - m) * s[k] + m * ((float)S[k] * f + t * s[k]);
            if (Full) MP_FrameFinalMix(s, e, 1.0f, wgt, c);
            for (int k = 0; k < 3; ++k) out[k] = (u16)(MP_FrameClamp01(e[k]) * 65535.0f);
        }
    }
}

}  // namespace

void MP_DeNoiseAverageWorker(TaskFuncParams job) { averageWorker<true>(job); }
void MP_DeNoiseAverageFastWorker(TaskFuncParams job) { averageWorker<false>(job); }

int MP_calcPixelDeNoiseAverage(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.geometrySlot = 3;
    c.curveSlot = -1;
    c.f[0] = params->p[0][0] + 0.005f;
    c.i[0] = MP_UI_GetPanoramaMode() != 0;
    MP_FrameReadCombo(params, 2, &c.blendMode, &c.opacity);
    MP_FrameScope scope;
    u16* out = scope.output(width, height);
    if (!out) return MP_OUTOFMEMORY;
    rc = MP_PrepareGeometrySets(width, height, 3, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    MP_JobContext = c;
    rc = MP_FrameTablePass(MP_DeNoiseAverageTableWorker, params, MP_FrameAllThreadJobs());
    if (rc != MP_SUCCESS) return rc;
    const bool full = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
    c.source = src;
    c.destination = out;
    MP_JobContext = c;
    rc = MP_FrameRowPasses(full ? MP_DeNoiseAverageWorker : MP_DeNoiseAverageFastWorker, params, height, 4);
    return MP_FrameFinish(rc, out, dst, width, height);
}
