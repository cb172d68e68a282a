// Comic style: each pixel takes the mean colour of its neighbourhood (every second row and
// column of a circular window), normalised to full brightness and scaled by a solarised copy of
// its own luminance; contours, where the neighbourhood's luminance differs strongly from the
// pixel's, are drawn in the line colour; the result is posterised into luminance steps.
//
// Tables: the difference powers over all signed differences in MP_ValueTable (difference d at
// entry 65536 + d), log2(1 + x) in MP_CurveLUT, the solarisation in MP_ShapeTable and the
// posterisation factors in a table of this file.
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "core/mp_helpers.h"
#include "core/mp_settings.h"
#include "filters/frame/mp_frame.h"
#include "filters/painting/mp_painting.h"
#include "framework/mp_drivers.h"

namespace {

float g_ComicPosterTable[65536];

// Context: plane the luminance plane, f[0] difference exponent e1, f[1] solarisation k,
// f[2] posterisation step q, f[3..5] line colour, i[0] radius r, i[1] panorama.
template <bool Full>
void comicWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width, H = (int)c.height;
    const int r = c.i[0];
    const bool pano = c.i[1] != 0;
    const i16* lx = c.params->lx;
    const u16* P = c.plane;
    const float* D = MP_ValueTable + 65536;
    const float* Lg = MP_CurveLUT;
    const float* Sol = MP_ShapeTable;
    const float* Pst = g_ComicPosterTable;
    const float line[3] = {c.f[3], c.f[4], c.f[5]};
    const Params* p = c.params;
    for (int y = (int)job.ystart; y < (int)job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        const int dy0 = std::max(-r, -y), dy1 = std::min(r, H - 1 - y);
        for (int x = 0; x < W; ++x, in += 3, out += 3) {
            const float s[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            const float g = Full ? MP_FrameRegionWeight(x, y, c) : 1.0f;
            if (Full && g <= 0.0f) {
                for (int k = 0; k < 3; ++k) out[k] = (u16)(s[k] * 65535.0f);
                continue;
            }
            int cv;
            float cf;
            if (Full) {
                cf = p->lumr * s[0] + p->lumg * s[1] + p->lumb * s[2];
                cv = std::clamp((int)(cf * 65535.0f), 0, 65535);
            } else {
                cv = P[(size_t)y * W + x];
                cf = cv * MP_SAMPLE_SCALE;
            }
            float S = 0.0f;
            u64 sum[3] = {0, 0, 0};
            int n = 0;
            for (int dy = dy0; dy <= dy1; dy += 2) {
                const int hw = lx[500 + dy];
                const size_t row = (size_t)(y + dy) * W;
                int dx = pano ? -hw : std::max(-hw, -x);
                const int dx1 = pano ? hw : std::min(hw, W - 1 - x);
                for (; dx <= dx1; dx += 2) {
                    const size_t i = row + (size_t)(pano ? MP_FrameColumn(x + dx, W, true) : x + dx);
                    S += D[(int)P[i] - cv];
                    const u16* q = c.source + i * 3;
                    sum[0] += q[0];
                    sum[1] += q[1];
                    sum[2] += q[2];
                    ++n;
                }
            }
            float m[3] = {0.0f, 0.0f, 0.0f};
            if (n > 0) {
                S /= (float)n;
                const float q = (1.0f / (float)n) * MP_SAMPLE_SCALE;
                for (int k = 0; k < 3; ++k) m[k] = (float)sum[k] * q;
            }
            const float l = Sol[cv];
            if (l > 0.0f && cf > 0.0f) {
                const MP_Vec3 v = MP_NormalizeVec3(m);
                const float mx = std::max(v.v[0], std::max(v.v[1], v.v[2]));
                for (int k = 0; k < 3; ++k) m[k] = v.v[k] * ((1.0f / mx) * l);
            }
            const float lambda = (S - 0.5f) * 2.0f;
            const float Q = lambda < 0.0f ? 0.0f : sqrtf(sqrtf(lambda));
            const float wgt = (1.0f - Q) * (1.0f - Q);
            float e[3];
            for (int k = 0; k < 3; ++k) {
                const int li = std::clamp((int)(m[k] * 65535.0f), 0, 65535);
                e[k] = (wgt * Lg[li] + (1.0f - wgt) * line[k]) * Pst[cv];
            }
            if (Full) {
                MP_FrameFinalMix(s, e, 1.0f, g, c);
                for (int k = 0; k < 3; ++k) out[k] = (u16)(MP_FrameClamp01(e[k]) * 65535.0f);
            } else {
                for (int k = 0; k < 3; ++k) out[k] = (u16)(MP_FrameClamp01(e[k]) * 65535.0f);
            }
        }
    }
}

}  // namespace

void MP_ComicTablesWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const float e1 = c.f[0] + 0.001f, k = c.f[1], q = c.f[2];
    const float inv = 1.0f / logf(2.0f);
    for (u32 i = job.ystart; i < job.yend; ++i) {
        const float x = (float)i * MP_SAMPLE_SCALE;
        // A neighbour darker by j counts as a difference of j - 1.
        MP_ValueTable[65536 + i] = MP_ValueTable[65535 - i] = powf(x, e1);
        MP_CurveLUT[i] = logf(x + 1.0f) * inv;
        float v = fmodf(x * k, 2.0f);
        if (v > 1.0f) v = 1.0f - (v - 1.0f);
        MP_ShapeTable[i] = v;
        g_ComicPosterTable[i] = std::max(0.001f, x - fmodf(x, q)) / std::max(0.001f, x);
    }
}

int MP_calcPixelComicPaint(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.geometrySlot = 6;
    c.curveSlot = -1;
    c.i[0] = std::clamp((int)(params->p[0][0] * 50.0f * params->previewscalingfactor * params->unit_kernel_multiplier),
                        1, 500);
    c.i[1] = MP_UI_GetPanoramaMode() != 0;
    c.f[0] = 1.0f - (0.82f + 0.08f * params->p[1][0]);
    c.f[1] = 2.0f * params->p[2][0] + 1.0f;
    c.f[2] = (0.3f - 0.3f * params->p[3][0]) * 0.99f + 0.005f;
    c.f[3] = params->p[4][2];
    c.f[4] = params->p[4][3];
    c.f[5] = params->p[4][4];
    MP_FrameReadCombo(params, 5, &c.blendMode, &c.opacity);
    MP_FrameScope scope;
    u16* out = scope.output(width, height, (size_t)width * (size_t)height * 2);
    if (!out) return MP_OUTOFMEMORY;
    rc = MP_PrepareGeometrySets(width, height, 6, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    c.source = src;
    c.destination = out;
    c.plane = static_cast<u16*>(scope.extra());
    MP_JobContext = c;
    rc = MP_FrameOnePass(MP_LuminanceBandWorker, params, height);
    if (rc == MP_SUCCESS) rc = MP_FrameTablePass(MP_ComicTablesWorker, params, MP_FrameAllThreadJobs());
    if (rc == MP_SUCCESS) {
        const bool full = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
        rc = MP_FrameRowPasses(full ? comicWorker<true> : comicWorker<false>, params, height, 1);
    }
    rc = MP_FrameFinish(rc, out, dst, width, height);
    if (rc == MP_SUCCESS) MP_FrameReportDone();
    return rc;
}
