// Fractal grain: noise levels generated on coarse grids and enlarged step by step into one
// accumulator, so that coarse and fine grain overlap; added to R, G and B alike, to the HSV
// value or to the HSL lightness. Each level's noise comes from eight generator slots in eight
// fixed bands, so the grain never depends on the thread count.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/mp_helpers.h"
#include "core/mp_resample.h"
#include "core/mp_settings.h"
#include "framework/mp_frame.h"
#include "framework/mp_drivers.h"

namespace {

// Builds a signed noise field from several levels and mixes it into the image by a brightness
// curve. runFractal seeds eight slots, has curveWorker fill the curve, then for each level runs
// levelNoiseWorker, waits, adds the result with accumulateWorker and enlarges the sum to the next
// level's size. Once the sum has reached full size, grainWorker reads it as c.aux. The workers
// share MP_JobContext, g_slotState and the curve tables, so each stage must finish before the next
// one rewrites them.
int g_intCurve[65536];
u32 g_slotState[8];

// ystart and yend count table entries here, not image rows. One pass fills both forms of the
// curve: floats for the full mix, integers for the plain path.
void curveWorker(TaskFuncParams job) {
    const float* q = job.params->p[3];
    MP_FillSplineLUT((int)job.ystart, (int)job.yend, MP_ValueTable, q[0], q[2], q[4], q[6], q[8], q[10], q[1], q[3],
                     q[5], q[7], q[9], q[11]);
    // 14-bit fixed point: a curve value of 0.5 becomes 8192 and 1.0 becomes 16384.
    for (u32 i = job.ystart; i < job.yend; ++i) g_intCurve[i] = (int)(MP_ValueTable[i] * 16384.0f);
}

// Context: width x height of the level, plane (the level, signed), i[0] amplitude a; the job's
// jobindex is the slot.
void levelNoiseWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    // The advanced state stays local, so every level starts again from the same slot seeds.
    u32 state = g_slotState[job.jobindex & 7];
    const int a = c.i[0];
    i16* plane = reinterpret_cast<i16*>(c.plane);
    for (u32 y = job.ystart; y < job.yend; ++y)
        for (u32 x = 0; x < c.width; ++x) {
            state = state * 214013u + 2531011u;
            const int r = (int)((state >> 16) & 0x7fff);
            // Maps r from 0..32767 to about -a..a. With a = 16384, r = 0 gives -16384 and r =
            // 32767 gives 16383. As a is at most 32767, the product stays below 2^30 and the
            // result fits i16.
            plane[(size_t)y * c.width + x] = (i16)(((r * a) >> 14) - a);
        }
}

// Context: plane (level), destination (accumulator, rows of `width` values).
void accumulateWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const i16* level = reinterpret_cast<const i16*>(c.plane);
    u16* acc = c.destination;
    // Rows are packed at the level's own width, so a band is one continuous run of values.
    for (size_t p = (size_t)job.ystart * c.width; p < (size_t)job.yend * c.width; ++p)
        acc[p] = (u16)std::clamp((int)acc[p] + level[p], 0, 65535);
}

enum Space { kRGB, kHSV, kHSL };

// The curve is read at the source pixel's brightness, before grain, and its value sets how much of
// the grained colour replaces the source.
template <Space Sp, bool Full>
void grainWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width;
    const int wr = (int)(c.params->lumr * 16383.0f), wg = (int)(c.params->lumg * 16383.0f),
              wb = (int)(c.params->lumb * 16383.0f);
    for (int y = (int)job.ystart; y < (int)job.yend; ++y)
        for (int x = 0; x < W; ++x) {
            const size_t p = (size_t)y * W + x;
            const u16* in = c.source + p * 3;
            u16* out = c.destination + p * 3;
            // 32639 is the accumulator's neutral value, so d is the signed grain and 0 leaves the
            // pixel's brightness as it was.
            const int d = (int)c.aux[p] - 32639;
            const float S[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            const float w = Full ? MP_FrameRegionWeight(x, y, c) : 1.0f;
            if (w <= 0.0f) {
                for (int k = 0; k < 3; ++k) out[k] = (u16)(S[k] * 65535.0f);
                continue;
            }
            int idx;
            float G[3];  // the grained colour, 0..1 (RGB: samples)
            if constexpr (Sp == kRGB) {
                // With luminance weights that sum to at most 1, the sum fits an int and white
                // gives at most 65531, so the mask changes nothing.
                idx = ((in[0] * wr + in[1] * wg + in[2] * wb) >> 14) & 0xFFFF;
                for (int k = 0; k < 3; ++k) G[k] = (float)std::clamp(in[k] + d, 0, 65535);
            } else {
                float h, s, v;
                if constexpr (Sp == kHSV) MP_RGBToHSV(S[0], S[1], S[2], &h, &s, &v);
                else MP_RGBToHSL(S[0], S[1], S[2], &h, &s, &v);
                idx = (int)(v * 65535.0f) & 0xFFFF;
                // Brings d to nearly the same scale as in RGB: d = 6553 moves v by about 0.1.
                const float v2 = MP_ClampF(v + (float)d * 0.5f * (1.0f / 32767.0f), 0.0f, 1.0f);
                if constexpr (Sp == kHSV) MP_HSVToRGB(h, s, v2, &G[0], &G[1], &G[2]);
                else MP_HSLToRGB(h, s, v2, &G[0], &G[1], &G[2]);
            }
            if constexpr (!Full) {
                const int m = g_intCurve[idx];
                for (int k = 0; k < 3; ++k) {
                    const int g = Sp == kRGB ? (int)G[k] : (int)(G[k] * 65535.0f);
                    // For m in 0..16384 this is a weighted mean that fits an int: m = 8192 between
                    // 20000 and 30000 gives 25000.
                    out[k] = (u16)(((16384 - m) * in[k] + m * g) >> 14);
                }
            } else {
                const float m = MP_ValueTable[idx];
                float E[3];
                for (int k = 0; k < 3; ++k)
                    E[k] = Sp == kRGB ? G[k] * m * MP_SAMPLE_SCALE + (1.0f - m) * S[k] : (1.0f - m) * S[k] + m * G[k];
                MP_FrameFinalMix(S, E, 1.0f, w, c);
                for (int k = 0; k < 3; ++k) out[k] = MP_FrameToSample(E[k]);
            }
        }
}

int runFractal(Space sp, int width, int height, u16* src, u16* dst, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const int A0 = std::min((int)(powf(params->p[0][0], 0.75f) * 32766.0f + 1.0f), 32767);
    const int N = (int)(params->p[1][0] * 1000.0f);
    const int I = (int)(params->p[2][0] * 50.0f);

    // Seeds: the start value, advanced per video frame, then eight slot seeds.
    MP_SetRandomSeed(305419896u);
    for (int i = 0; i < 17351; ++i) MP_Random();
    // One reseeding per elapsed frame, so a given video position gives the same grain again: 25
    // frames per second at 2 seconds makes 50 rounds.
    for (int i = 0; i < (int)(MP_UI_GetVideoFrameRate() * MP_GetVideoPosInSeconds()); ++i) {
        // Separate declarators fix which draw is taken first; inside one expression the order of
        // the two calls would be unspecified.
        const u32 hi = (u32)MP_Random() & 0x7fff, lo = (u32)MP_Random() & 0x7fff;
        MP_SetRandomSeed(hi * 65536u + lo);
    }
    for (int k = 0; k < 8; ++k) {
        const u32 hi = (u32)MP_Random() & 0x7fff, lo = (u32)MP_Random() & 0x7fff;
        u32 state = hi * 65536u + lo;
        MP_SetRandomSeedSlot(k, state);
        // N moves each slot further along its own chain of seeds, giving another grain pattern.
        for (int i = 0; i < N; ++i) {
            const u32 u = (u32)MP_RandomSlot(k), v = (u32)MP_RandomSlot(k);
            state = (u & 0x7fff) * 65536u + (v & 0x7fff);
            MP_SetRandomSeedSlot(k, state);
        }
        g_slotState[k] = state;
    }

    const size_t n = (size_t)width * (size_t)height;
    MP_FrameScope scope;
    // The extra bytes hold three planes of n 16-bit values: level, enlarge and acc.
    u16* out = scope.output(width, height, n * 2 * 3);
    if (!out) return MP_OUTOFMEMORY;
    i16* level = static_cast<i16*>(scope.extra());
    u16* enlarge = reinterpret_cast<u16*>(level + n);
    u16* acc = enlarge + n;
    rc = MP_PrepareGeometrySets(width, height, 5, params);
    // Only these two codes end the run; any other result carries on.
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;

    MP_FilterJobContext c{};
    c.params = params;
    c.curveSlot = -1;
    c.geometrySlot = 5;
    MP_FrameReadCombo(params, 4, &c.blendMode, &c.opacity);
    MP_JobContext = c;
    if ((rc = MP_FrameTablePass(curveWorker, params, MP_FrameAllThreadJobs())) != MP_SUCCESS) return rc;
    // Sets every byte to 127, so each 16-bit value is 127 * 257 = 32639.
    std::memset(acc, 127, n * 2);
    // More levels mean weaker ones: with I = 4, five levels each get a third of A0. Their sum can
    // still pass the 16-bit range, hence the clamp in accumulateWorker.
    const int a = (int)((float)A0 / (sqrtf((float)I) + 1.0f));
    for (int j = 0; j <= I; ++j) {
        const int L = I - j;
        const int lw = width / std::max(1, L + 1), lh = height / std::max(1, L + 1);
        // The next level's size: for width 1000 and I = 3, lw runs 250, 333, 500, 1000 and nw is
        // always the following lw.
        const int nw = width / std::max(1, L), nh = height / std::max(1, L);
        // Sizes never shrink from level to level, so only the first, coarsest ones are skipped,
        // while acc is still flat. An image under 16 pixels on a side skips them all and gets no
        // grain.
        if (lw < 16 || lh < 16 || nw < 16 || nh < 16) continue;
        MP_FilterJobContext l = c;
        l.width = (u32)lw;
        l.height = (u32)lh;
        l.plane = reinterpret_cast<u16*>(level);
        l.destination = acc;
        l.i[0] = a;
        MP_JobContext = l;
        // Checked before the level's tasks start, so returning here leaves none of them running.
        if (MP_UI_GetAbort()) return MP_ABORTED;
        TaskFuncParams job{};
        job.params = params;
        job.context = &MP_JobContext;
        job.jobcount = 8;
        for (int k = 0; k < 8; ++k) {
            // A band's end and the next one's start come from the same expression, so no row is
            // missed or done twice: lh = 20 starts 0, 2, 5, 7, 10.
            job.ystart = (u32)std::max((int)((float)k * 0.125f * (float)lh), 0);
            job.yend = (u32)std::min((int)((float)(k + 1) * 0.125f * (float)lh), lh);
            job.jobindex = (u32)k;
            MP_StartTask(levelNoiseWorker, job);
        }
        // The noise must be complete before it is added.
        MP_WaitForAllTasks();
        if ((rc = MP_FrameRowPasses(accumulateWorker, params, lh, 0)) != MP_SUCCESS) return rc;
        if (j < I) {
            MP_MT_ResampleGrey16((float)nw, (float)nh, (float)nw, (float)lw, (float)lh, 0.0f, 0.0f, (float)lw,
                                 (float)lh, acc, enlarge);
            // Resampling needs separate input and output, so the result is copied back for the
            // next level to add to.
            std::memcpy(acc, enlarge, (size_t)nw * nh * 2);
        }
    }
    if (MP_UI_GetAbort()) return MP_ABORTED;
    MP_FrameReportDone();

    c.width = (u32)width;
    c.height = (u32)height;
    c.source = src;
    c.destination = out;
    c.aux = acc;
    MP_JobContext = c;
    // Chosen once per run, so the pixel loop has no tests for colour space or mixing.
    const bool full = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
    MP_TaskFunc worker = nullptr;
    switch (sp) {
    case kRGB: worker = full ? grainWorker<kRGB, true> : grainWorker<kRGB, false>; break;
    case kHSV: worker = full ? grainWorker<kHSV, true> : grainWorker<kHSV, false>; break;
    case kHSL: worker = full ? grainWorker<kHSL, true> : grainWorker<kHSL, false>; break;
    }
    rc = MP_FrameRowPasses(worker, params, height);
    return MP_FrameFinish(rc, out, dst, width, height);
}

}  // namespace

// The three entry points differ only in the colour space and ignore the two unnamed integers.
int MP_calcPixelFractalGrain(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return runFractal(kRGB, width, height, src, dst, params);
}
int MP_calcPixelFractalHSVGrain(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return runFractal(kHSV, width, height, src, dst, params);
}
int MP_calcPixelFractalHSLGrain(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return runFractal(kHSL, width, height, src, dst, params);
}
