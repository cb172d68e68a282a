// Warp rays: every pixel is averaged along the line towards a centre point, with more samples
// the farther it lies from the centre, then mixed with a glow term and, through the masking
// curve at the pixel's luminance, with the source (light streaks out of the centre).
//
// The rows are written into the frame's output block and copied to the destination after the
// last pass, so source and destination may be one buffer and an abort writes nothing.
#include <algorithm>
#include <cmath>

#include "core/mp_progress.h"
#include "core/mp_resample.h"
#include "core/mp_settings.h"
#include "core/mp_tasks.h"
#include "filters/effects/mp_effects.h"
#include "framework/mp_frame.h"
#include "framework/mp_drivers.h"
#include "framework/mp_spline.h"

namespace {

constexpr int kWarpCurve = 3, kWarpCombo = 4, kWarpGeometry = 5;

// Context: f[0] ray length Lr, f[1] glow G, f[2], f[3] centre (clamped into the image);
// MP_FloatTable the masking curve.
template <bool Layer>
void warpWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const Params* p = c.params;
    const int W = (int)c.width, H = (int)c.height;
    const float G = c.f[1], cx = c.f[2], cy = c.f[3];
    const int nmax = std::max((int)(c.f[0] * 10.0f), 1);
    const float D = std::sqrt((float)W * (float)W + (float)H * (float)H);
    const u16* S = c.source;
    for (int y = (int)job.ystart; y < (int)job.yend; ++y) {
        const u16* in = S + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        for (int x = 0; x < W; ++x, in += 3, out += 3) {
            const float o[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            const float w = Layer ? MP_FrameRegionWeight(x, y, c) : 1.0f;
            if (Layer && w <= 0.0f) {
                for (int k = 0; k < 3; ++k) out[k] = (u16)(o[k] * 65535.0f);
                continue;
            }
            const float dx = cx - (float)x, dy = cy - (float)y;
            const float d = std::sqrt(dx * dx + dy * dy);
            const int n = std::max((int)(d * (float)nmax / D), 1);
            const float a = (float)nmax * 0.0003f / (float)n;
            u32 s0 = in[0], s1 = in[1], s2 = in[2];
            float px = (float)x, py = (float)y;
            for (int i = 1; i < n; ++i) {
                px += (cx - px) * a;
                py += (cy - py) * a;
                const u16* q = S + ((size_t)(int)py * W + (size_t)(int)px) * 3;
                s0 += q[0], s1 += q[1], s2 += q[2];
            }
            const float fn = (float)n;
            const float m[3] = {(float)s0 / fn / 65535.0f, (float)s1 / fn / 65535.0f, (float)s2 / fn / 65535.0f};
            const float l0 = p->lumr * o[0] + p->lumg * o[1] + p->lumb * o[2];
            const float v = MP_FloatTable[(int)(l0 * 65535.0f) & 0xFFFF];
            float e[3];
            for (int k = 0; k < 3; ++k) {
                const float g = std::min((m[k] * m[k] + o[k] * o[k]) * 0.707f, 1.0f);
                const float ray = G * g + (1.0f - G) * m[k];
                e[k] = v * ray + (1.0f - v) * o[k];
            }
            if (!Layer) {
                for (int k = 0; k < 3; ++k) out[k] = MP_FrameToSample(e[k]);
                continue;
            }
            MP_FrameFinalMix(o, e, 1.0f, w, c);
            for (int k = 0; k < 3; ++k) out[k] = (u16)(e[k] * 65535.0f);
        }
    }
}

}  // namespace

void MP_WarpCurveTableWorker(TaskFuncParams job) {
    const float* q = job.params->p[kWarpCurve];
    MP_FillSplineLUT((int)job.ystart, (int)job.yend, MP_FloatTable, q[0], q[2], q[4], q[6], q[8], q[10], q[1], q[3],
                     q[5], q[7], q[9], q[11]);
}

int MP_calcPixelWarp(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const Params* p = params;
    MP_FilterJobContext c = MP_FrameContext(width, height, params, kWarpGeometry, kWarpCombo);
    // The length slider is kept to 0..1 (rays of at most 501, that is 5010 samples, each step
    // shorter than the way left to the centre) and the centre inside the image, so that every
    // sample lies between the pixel and the centre.
    c.f[0] = MP_FrameClamp01(p->p[0][0]) * 500.0f + 1.0f;
    c.f[1] = p->p[1][0];
    float cx = (float)width * p->p[2][0], cy = (float)height * p->p[2][1];
    if (cx >= (float)width) cx = (float)(width - 1);
    if (cy >= (float)height) cy = (float)(height - 1);
    c.f[2] = cx >= 0.0f ? cx : 0.0f;
    c.f[3] = cy >= 0.0f ? cy : 0.0f;
    MP_FrameScope scope;
    u16* out = scope.output(width, height);
    if (!out) return MP_OUTOFMEMORY;
    rc = MP_PrepareGeometrySets(width, height, kWarpGeometry, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    MP_JobContext = c;
    if ((rc = MP_FrameTablePass(MP_WarpCurveTableWorker, params, MP_FrameTableJobs())) != MP_SUCCESS) return rc;
    c.source = src;
    c.destination = out;
    MP_JobContext = c;
    const MP_TaskFunc worker = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity) ? warpWorker<true> : warpWorker<false>;
    // Eight times the usual passes: a pass is long, and progress follows every one.
    const int T = std::max(1, MP_UI_GetThreadCount());
    const int P = std::max((int)((float)height / (float)(T * 64) * 8.0f), 1);
    TaskFuncParams job{};
    job.params = params;
    job.context = &MP_JobContext;
    job.jobcount = (u32)T;
    for (int k = 0; k < P && rc == MP_SUCCESS; ++k) {
        if (MP_UI_GetAbort()) {
            rc = MP_ABORTED;
            break;
        }
        for (int i = 1; i <= T; ++i) {
            job.yend = MP_BandEnd(i, T, k, P, height);
            job.jobindex = (u32)(i - 1);
            if (job.yend > job.ystart) {
                MP_StartTask(worker, job);
                job.ystart = job.yend;
            }
        }
        MP_WaitForAllTasks();
        MP_ReportKernelProgress((float)job.ystart / (float)height);
    }
    rc = MP_FrameFinish(rc, out, dst, width, height);
    if (rc == MP_SUCCESS) MP_FrameReportDone();
    return rc;
}
