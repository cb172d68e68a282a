// Add grain: one signed noise value per pixel from an integer hash of its position and a seed
// that changes with the video frame, smoothed by a box blur that follows the image size, added
// equally to red, green and blue and weighted by a masking curve. The noise never depends on
// the band split or the thread count, so a still image gets the same grain on every run.
#include <algorithm>
#include <cstdlib>

#include "core/mp_blur.h"
#include "core/mp_helpers.h"
#include "core/mp_settings.h"
#include "framework/mp_frame.h"
#include "framework/mp_drivers.h"

namespace {

// Integer curve table of the running driver (14-bit), beside MP_ValueTable (the float curve).
int g_intCurve[65536];

// Seed of the grain: the start value, advanced once per video frame index; leaves the engine's
// random generator at the returned state.
u32 grainSeed() {
    u32 S = 305419896u;
    MP_SetRandomSeed(S);
    const int n = (int)(MP_UI_GetVideoFrameRate() * MP_GetVideoPosInSeconds());
    for (int i = 0; i < n; ++i) {
        const u32 hi = (u32)MP_Random() & 0x7fff, lo = (u32)MP_Random() & 0x7fff;
        S = hi * 65536u + lo;
        MP_SetRandomSeed(S);
    }
    return S;
}

void curveWorker(TaskFuncParams job) {
    const float* q = job.params->p[2];
    MP_FillSplineLUT((int)job.ystart, (int)job.yend, MP_ValueTable, q[0], q[2], q[4], q[6], q[8], q[10], q[1], q[3],
                     q[5], q[7], q[9], q[11]);
    for (u32 i = job.ystart; i < job.yend; ++i) g_intCurve[i] = (int)(MP_ValueTable[i] * 16384.0f);
}

// Context: i[0] amplitude A, i[1] seed S, plane (signed noise).
void noiseWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const u32 W = c.width, A = (u32)c.i[0], S = (u32)c.i[1];
    i16* plane = reinterpret_cast<i16*>(c.plane);
    for (u32 y = job.ystart; y < job.yend; ++y)
        for (u32 x = 0; x < W; ++x) {
            const u32 a = 236u + 7u * y + x * (y + 17u);
            const u32 b = 246u + 13u * y + x * (y + 11u);
            const u32 h = ((a * b * 51379u - S * 12727479u) >> 16) & 0x7fffu;
            plane[(size_t)y * W + x] = (i16)((int)((h * 2u * A) >> 15) - (int)A);
        }
}

enum Mode { kFlat, kCurve, kBlend };

template <Mode M>
void grainWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width;
    const i16* plane = reinterpret_cast<const i16*>(c.plane);
    const int wr = (int)(c.params->lumr * 16383.0f), wg = (int)(c.params->lumg * 16383.0f),
              wb = (int)(c.params->lumb * 16383.0f);
    for (int y = (int)job.ystart; y < (int)job.yend; ++y)
        for (int x = 0; x < W; ++x) {
            const size_t p = (size_t)y * W + x;
            const u16* in = c.source + p * 3;
            u16* out = c.destination + p * 3;
            const int n = plane[p];
            int g[3];
            for (int k = 0; k < 3; ++k) g[k] = std::clamp(in[k] + n, 0, 65535);
            if constexpr (M == kFlat) {
                for (int k = 0; k < 3; ++k) out[k] = (u16)g[k];
                continue;
            }
            const int L = ((in[0] * wr + in[1] * wg + in[2] * wb) >> 14) & 0xFFFF;
            if constexpr (M == kCurve) {
                const int m = g_intCurve[L];
                for (int k = 0; k < 3; ++k) out[k] = (u16)(((16384 - m) * in[k] + m * g[k]) >> 14);
            } else {
                const float S[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
                const float w = MP_FrameRegionWeight(x, y, c);
                if (w <= 0.0f) {
                    for (int k = 0; k < 3; ++k) out[k] = (u16)(S[k] * 65535.0f);
                    continue;
                }
                const float m = MP_ValueTable[L];
                float E[3];
                for (int k = 0; k < 3; ++k) E[k] = (float)g[k] * m * MP_SAMPLE_SCALE + (1.0f - m) * S[k];
                MP_FrameFinalMix(S, E, 1.0f, w, c);
                for (int k = 0; k < 3; ++k) out[k] = MP_FrameToSample(E[k]);
            }
        }
}

}  // namespace

int MP_calcPixelAddGrain(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const float maxdim = (float)std::max(width, height);
    const int A = std::min((int)(maxdim * (params->p[0][0] * 32766.0f) / 4000.0f + 1.0f), 32767);
    const u32 S = grainSeed();
    const size_t n = (size_t)width * (size_t)height;
    MP_FrameScope scope;
    u16* out = scope.output(width, height, n * 4);
    if (!out) return MP_OUTOFMEMORY;
    i16* plane = static_cast<i16*>(scope.extra());
    i16* work = plane + n;
    rc = MP_PrepareGeometrySets(width, height, 4, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;

    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.curveSlot = -1;
    c.geometrySlot = 4;
    MP_FrameReadCombo(params, 3, &c.blendMode, &c.opacity);
    c.source = src;
    c.plane = reinterpret_cast<u16*>(plane);
    c.i[0] = A;
    c.i[1] = (i32)S;
    MP_JobContext = c;
    rc = MP_FrameTablePass(curveWorker, params, MP_FrameAllThreadJobs());
    if (rc == MP_SUCCESS) rc = MP_FrameRowPasses(noiseWorker, params, height, 0);
    if (rc != MP_SUCCESS) return rc;

    const float R = std::max(maxdim * (params->p[1][0] * 0.05f) * 0.48f - 1.0f, 1.0f);
    const int P = R >= 3.0f ? 3 : (R >= 2.0f ? 2 : 1);
    if (MP_UI_GetPanoramaMode()) {
        Params record;
        MP_ClearParams(&record);
        record.p[0][0] = R;
        record.p[1][0] = (float)P;
        rc = MP_BoxBlurWithParams(width, height, plane, plane, 2, 2, &record);
    } else {
        rc = MP_MT_BoxBlurShortBufferEx((int)R, P, width, height, plane, plane, 2, 2, work);
    }
    // An unsmoothed plane would give other grain than the user saw: a failed blur is an error.
    if (rc != MP_SUCCESS) return rc == MP_ABORTED ? rc : MP_OUTOFMEMORY;

    c.destination = out;
    MP_JobContext = c;
    const float* q = params->p[2];
    const bool flat = q[1] >= 1.0f && q[3] >= 1.0f && q[5] >= 1.0f && q[7] >= 1.0f && q[9] >= 1.0f && q[11] >= 1.0f;
    MP_TaskFunc worker = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity) ? grainWorker<kBlend>
                         : flat                                                 ? grainWorker<kFlat>
                                                                                : grainWorker<kCurve>;
    rc = MP_FrameRowPasses(worker, params, height);
    return MP_FrameFinish(rc, out, dst, width, height);
}
