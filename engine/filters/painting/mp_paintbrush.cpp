// Brush strokes: layers of strokes from a texture over a canvas that starts as the picture. Each
// layer lays a jittered grid of strokes; a stroke takes the mean colour of the picture under its
// footprint and is blended into the canvas with the texture's green channel as alpha. Later
// layers use smaller strokes. The canvas is blended over the source by the operator's blend mode,
// opacity and regions, and a wax relief may give the paint some height.
//
// The canvas is the frame's output block (the per-band index tables follow it), so the
// destination is written only at the end and may be the source buffer.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "core/mp_bands.h"
#include "core/mp_buffers.h"
#include "core/mp_helpers.h"
#include "core/mp_progress.h"
#include "core/mp_settings.h"
#include "filters/effects/mp_effects.h"
#include "framework/mp_frame.h"
#include "filters/painting/mp_painting.h"
#include "framework/mp_drivers.h"

MP_StrokeState MP_Strokes;

void MP_PaintbrushStrokeWorker(TaskFuncParams job) {
    const MP_StrokeState& s = MP_Strokes;
    const int W = s.width, H = s.height, S = s.half, O = s.opacity14;
    const int y0 = (int)job.ystart, y1 = (int)job.yend;
    int* rowIdx = s.tables + (size_t)job.jobindex * (size_t)(W + H);
    int* colIdx = rowIdx + H;
    const u16* tex = s.texture;
    const float fy = (float)s.texH * (1.0f / (float)(2 * S)), fx = (float)s.texW * (1.0f / (float)(2 * S));
    const int step = s.gridStep > 0 ? s.gridStep : 2 * S;
    for (int gy = -S; gy < H + S; gy += step) {
        for (int gx = -S; gx < W + S; gx += step) {
            if (s.mask) {
                const int m = s.mask[(size_t)std::clamp(gy, 0, H - 1) * W + std::clamp(gx, 0, W - 1)];
                if (m < s.lo || m >= s.hi) continue;
            }
            const float t = (float)gy * 0.71281826f * 31.0f + (float)gx * 0.1415926f * 17.0f;
            const int k = MP_SafeTrunc(t) & 0xFFFF;
            const int cy = gy + s.offsets[65535 - k], cx = gx + s.offsets[k];
            const int top = std::max(cy - S, 0), bottom = std::min(cy + S, H);
            const int left = std::max(cx - S, 0), right = std::min(cx + S, W);
            if (bottom < y0 || top > y1 || top >= bottom || left >= right) continue;
            for (int r = top; r < bottom; ++r)
                rowIdx[r] = std::min((int)((float)(r - cy + S) * fy), s.texH - 1) * s.texW * 3;
            for (int c = left; c < right; ++c) colIdx[c] = std::min((int)((float)(c - cx + S) * fx), s.texW - 1) * 3 + 1;
            // The stroke colour from the whole footprint of the unchanged picture (13-bit values).
            i64 sum[3] = {0, 0, 0}, count = 0;
            for (int r = top; r < bottom; ++r) {
                const u16* in = s.source + (size_t)r * W * 3;
                for (int c = left; c < right; ++c) {
                    if (tex[rowIdx[r] + colIdx[c]] < 1024) continue;
                    sum[0] += in[c * 3] >> 3, sum[1] += in[c * 3 + 1] >> 3, sum[2] += in[c * 3 + 2] >> 3;
                    ++count;
                }
            }
            const i64 m[3] = {count ? sum[0] / count : 0, count ? sum[1] / count : 0, count ? sum[2] / count : 0};
            for (int r = std::max(top, y0); r < std::min(bottom, y1); ++r) {
                u16* d = s.canvas + (size_t)r * W * 3;
                for (int c = left; c < right; ++c) {
                    const int a = tex[rowIdx[r] + colIdx[c]] >> 8;
                    if (a < 4) continue;
                    for (int ch = 0; ch < 3; ++ch) {
                        const i64 dv = d[c * 3 + ch];
                        const i64 tv = (dv * (16384 - O) + m[ch] * 8 * O) >> 14;
                        d[c * 3 + ch] = (u16)((tv * a + dv * (256 - a)) >> 8);
                    }
                }
            }
        }
    }
}

void MP_SeedStrokeRandom(int steps) {
    MP_SetRandomSeed(0x12345678u);
    for (int i = 0; i < steps; ++i) {
        const u32 a = (u32)(MP_Random() & 0x7FFF), b = (u32)(MP_Random() & 0x7FFF);
        MP_SetRandomSeed((a << 16) + b);
    }
}

void MP_RunStrokeBands(int height) {
    const int T = std::max(1, MP_UI_GetThreadCount());
    TaskFuncParams job{};
    job.jobcount = (u32)T;
    u32 begin = 0;
    for (int b = 1; b <= T; ++b) {
        const u32 end = b == T ? (u32)height : (u32)std::min((int)((float)b / (float)T * (float)height), height);
        if (end <= begin) continue;
        job.ystart = begin;
        job.yend = end;
        job.jobindex = (u32)(b - 1);
        MP_StartTask(MP_PaintbrushStrokeWorker, job);
        begin = end;
    }
    MP_WaitForAllTasks();
}

int MP_RunStrokeLayers(int width, int height, const u16* src, u16* canvas, int* tables, const u16* texture,
                       int texW, int texH, float base, int layers, int opacity14, int randomSteps,
                       float progressShare) {
    MP_SeedStrokeRandom(randomSteps);
    static int offsets[65536];
    for (int i = 0; i < layers; ++i) {
        if (MP_UI_GetAbort()) return MP_ABORTED;
        const float h = (1.0f - (float)i / (float)layers * 0.8f) * base;
        const int S = std::clamp(MP_SafeTrunc(h), 1, 1 << 14);
        for (int k = 0; k < 65536; ++k) offsets[k] = MP_Random() % (2 * S) - S;
        MP_Strokes = MP_StrokeState{width, height, S, opacity14, texW, texH, texture, offsets, src, canvas, tables};
        MP_RunStrokeBands(height);
        if ((i & 3) == 0)
            ReportProgress(MP_KernelProgressId, (float)(i + 1) / (float)layers * MP_KernelProgressScale * progressShare +
                                                    MP_KernelProgressOffset);
    }
    return MP_UI_GetAbort() ? MP_ABORTED : MP_SUCCESS;
}

int MP_calcPixelPaintbrush(int width, int height, u16* src, u16* dst, int srcBpp, int dstBpp, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const Params* p = params;
    const int slot = 440 + std::clamp(MP_SafeTrunc(p->p[0][0] * 31.0f + 0.05f), 0, 31);
    const u16* texture = static_cast<const u16*>(MP_GetTexturePixels(slot));
    const int texW = MP_GetTextureWidth(slot), texH = MP_GetTextureHeight(slot);
    // An empty slot, or one not holding 16-bit samples, paints nothing.
    if (!texture || texW < 1 || texH < 1 || MP_GetTextureBytesPerPixel(slot) != 6) return MP_OUTOFMEMORY;
    const int layers = std::clamp(MP_SafeTrunc(p->p[1][0] * 95.0f + 5.0f), 1, 100);
    const float base = (float)texW * (p->p[2][0] * p->previewscalingfactor) * 3.0f;
    const int opacity14 = std::clamp(MP_SafeTrunc(p->p[3][0] * 16384.0f), 0, 16384);
    const int steps = std::clamp(MP_SafeTrunc(p->p[4][0] * 1000.0f), 0, 1000);
    MP_FilterJobContext c = MP_FrameContext(width, height, params, 8, 7);

    // Canvas, then one row and one column index table per band.
    const int T = std::max(1, MP_UI_GetThreadCount());
    MP_FrameScope scope;
    u16* canvas = scope.output(width, height, (size_t)T * (size_t)(width + height) * sizeof(int));
    std::unique_ptr<Params> relief(new (std::nothrow) Params);
    if (!canvas || !relief) return MP_OUTOFMEMORY;
    *relief = *params;
    rc = MP_PrepareGeometrySets(width, height, 8, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    std::memcpy(canvas, src, (size_t)width * (size_t)height * 6);
    rc = MP_RunStrokeLayers(width, height, src, canvas, static_cast<int*>(scope.extra()), texture, texW, texH, base,
                            layers, opacity14, steps, 0.9f);
    if (rc != MP_SUCCESS) return rc;
    if (MP_FrameNeedsFullMix(params, c.blendMode, c.opacity)) {
        // The blend reads each canvas pixel before it writes it there.
        c.source = src;
        c.prepared = canvas;
        c.destination = canvas;
        MP_JobContext = c;
        if ((rc = MP_FrameRowPasses(MP_EffectLayerBlendWorker, params, height, 0)) != MP_SUCCESS) return rc;
    }
    if (p->p[5][0] > 0.01f) {
        Params* q = relief.get();
        q->p[0][0] = 0.1f;
        q->p[1][0] = 0.5f;
        q->p[2][0] = p->p[6][0];
        q->p[2][1] = p->p[6][1];
        q->p[3][0] = 0.0f;
        q->p[3][1] = p->p[5][0] * 100.0f;
        std::memcpy(q->p[4], q->p[8], sizeof(q->p[4]));
        // A relief that cannot get its buffers leaves the strokes; an abort ends the run.
        if (MP_calcPixelWaxPaint(width, height, canvas, canvas, srcBpp, dstBpp, q) == MP_ABORTED) return MP_ABORTED;
    }
    rc = MP_FrameFinish(MP_SUCCESS, canvas, dst, width, height);
    if (rc == MP_SUCCESS) MP_FrameReportDone();
    return rc;
}
