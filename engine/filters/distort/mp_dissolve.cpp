// Dissolve: every pixel moves up to three pixels in a random direction, N times between two
// buffers, in 16 fixed bands that each continue their own seeded generator. The pattern depends
// only on the controls and the video frame.
#include <algorithm>
#include <cstring>

#include "core/mp_helpers.h"
#include "core/mp_progress.h"
#include "core/mp_settings.h"
#include "filters/distort/mp_distort.h"
#include "filters/styles/mp_styles.h"
#include "framework/mp_drivers.h"

namespace {

constexpr int kDissolveBands = 16;
constexpr int kDissolveOff[8] = {-3, -2, -1, 0, 0, 1, 2, 3};

// Start states of the bands of the running iteration (also stored in the engine's slots 0..15).
u32 g_dissolveStates[kDissolveBands];

inline u32 dissolveNext(u32 s) { return s * 214013u + 2531011u; }

u32 dissolveSeedFromGlobal() {
    const u32 hi = (u32)(MP_Random() & 0x7fff);
    const u32 lo = (u32)(MP_Random() & 0x7fff);
    return (hi << 16) + lo;
}

void dissolveWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width, H = (int)c.height;
    const int a = (int)(c.f[0] * 256.0f);
    u32 state = g_dissolveStates[job.jobindex];
    for (u32 y = job.ystart; y < job.yend; ++y) {
        u16* out = c.destination + (size_t)y * W * 3;
        const u16* own = c.source + (size_t)y * W * 3;
        for (int x = 0; x < W; ++x, out += 3, own += 3) {
            state = dissolveNext(state);
            const int dx = kDissolveOff[(state >> 16) & 7];
            state = dissolveNext(state);
            const int dy = kDissolveOff[(state >> 16) & 7];
            const int X = std::clamp(x + dx, 0, W - 1);
            const int Y = std::clamp((int)y + dy, 0, H - 1);
            const u16* s = c.source + ((size_t)Y * W + X) * 3;
            if (a == 0) {
                out[0] = s[0];
                out[1] = s[1];
                out[2] = s[2];
            } else {
                for (int k = 0; k < 3; ++k) out[k] = (u16)(((int)s[k] * (256 - a) + (int)own[k] * a) >> 8);
            }
        }
    }
}

// 16 bands over the rows, the band number in jobindex; waits for all.
void dissolveBands(MP_TaskFunc worker, Params* params, int H) {
    TaskFuncParams job{};
    job.params = params;
    job.context = &MP_JobContext;
    job.jobcount = kDissolveBands;
    u32 begin = 0;
    for (int b = 0; b < kDissolveBands; ++b) {
        const u32 end = (u32)std::min((int)((float)(b + 1) * (float)H * 0.0625f), H);
        if (end <= begin) continue;
        job.ystart = begin;
        job.yend = end;
        job.jobindex = (u32)b;
        MP_StartTask(worker, job);
        begin = end;
    }
    MP_WaitForAllTasks();
}

}  // namespace

int MP_calcPixelDissolve(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    MP_EngineGuard guard;
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const int N = std::max((int)(params->p[0][0] * 49.0f * params->previewscalingfactor + 1.0f), 1);
    const int R = (int)(params->p[1][0] * 100.0f);
    const float smoothing = params->p[2][0] * 0.25f;
    int blendMode;
    float opacity;
    MP_FrameReadCombo(params, 3, &blendMode, &opacity);

    // Two images: A (the frame's output block) and B after it.
    MP_FrameScope scope;
    const size_t image = ((size_t)width * (size_t)height * 6 + 15) & ~(size_t)15;
    u16* A = scope.output(width, height, image);
    if (!A) return MP_OUTOFMEMORY;
    u16* B = static_cast<u16*>(scope.extra());

    MP_SetRandomSeed(305419896u);
    const int frame = MP_UI_GetVideoFrame();
    for (int n = 0; n < frame; ++n) MP_SetRandomSeed(dissolveSeedFromGlobal());

    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.geometrySlot = 4;
    c.curveSlot = -1;
    c.blendMode = blendMode;
    c.opacity = opacity;
    c.f[0] = smoothing;
    for (int i = 0; i < N; ++i) {
        for (int b = 0; b < kDissolveBands; ++b) {
            u32 state = dissolveSeedFromGlobal();
            MP_SetRandomSeedSlot(b, state);
            for (int r = 0; r < R; ++r) {
                const u32 a1 = (u32)MP_RandomSlot(b), a2 = (u32)MP_RandomSlot(b);
                state = ((a1 & 0x7fff) << 16) + (a2 & 0x7fff);
                MP_SetRandomSeedSlot(b, state);
            }
            g_dissolveStates[b] = state;  // the worker continues a private copy
        }
        c.source = i == 0 ? src : ((i & 1) ? B : A);
        c.destination = (i & 1) ? A : B;
        MP_JobContext = c;
        dissolveBands(dissolveWorker, params, height);
        if (MP_UI_GetAbort()) return MP_ABORTED;
        if (i == 0 || i == N / 2 || i == N - 1)
            MP_ReportKernelProgress((float)(i + 1) * 0.9f / (float)N);
    }
    rc = MP_PrepareGeometrySets(width, height, 4, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    u16* dissolved = (N & 1) ? B : A;
    u16* result = dissolved;
    if (MP_FrameNeedsFullMix(params, blendMode, opacity)) {
        // Mixed into the other buffer, so that an abort leaves the destination as it was.
        u16* spare = dissolved == A ? B : A;
        c.source = src;
        c.prepared = dissolved;
        c.destination = spare;
        MP_JobContext = c;
        dissolveBands(MP_BlendBackWorker4, params, height);
        result = spare;
    }
    rc = MP_FrameFinish(MP_UI_GetAbort() ? MP_ABORTED : MP_SUCCESS, result, dst, width, height);
    if (rc == MP_SUCCESS) MP_FrameReportDone();
    return rc;
}
