// Abstract painting and cube mosaic: the picture rebuilt from coarse elements.
//
// Abstract painting lets every pixel repeatedly take the colour of its neighbour with the
// highest guide value (luminance plus colourfulness, slightly smoothed), so colour flows out of
// the guide plane's local maxima into flat patches. The cube mosaic covers the image with
// staggered rows of shaded cubes cut from a cube texture, each coloured by the mean of the image
// under it, and mixes them with the image through a masking curve.
//
// Both build their result in the frame's block and copy it to the destination only when every
// pass ran, so source and destination may be one buffer and an abort writes nothing.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/mp_blur.h"
#include "core/mp_buffers.h"
#include "core/mp_progress.h"
#include "core/mp_resample.h"
#include "core/mp_settings.h"
#include "filters/effects/mp_effects.h"
#include "framework/mp_frame.h"
#include "framework/mp_drivers.h"

namespace {

constexpr int kPaintCombo = 2, kPaintGeometry = 3;
constexpr int kCubeCombo = 4, kCubeGeometry = 5, kCubeTextureSlot = 3;

// Guide plane: context source, plane; i[0..2] the 14-bit luminance weights.
void paintPlaneWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t W = c.width;
    const u64 wr = (u64)c.i[0], wg = (u64)c.i[1], wb = (u64)c.i[2];
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.plane + (size_t)y * W;
        for (size_t x = 0; x < W; ++x, in += 3) {
            const u64 R = in[0], G = in[1], B = in[2];
            const u64 mx = std::max(R, std::max(G, B)), mn = std::min(R, std::min(G, B));
            const u64 v = ((wr * R + wg * G + wb * B) >> 15) + ((mx - mn) >> 1);
            out[x] = (u16)std::min<u64>(v, 65535);
        }
    }
}

// The candidate of every pixel, from the guide plane alone (it does not change between the
// steps): the pixel itself, replaced only by a strictly higher neighbour in the order
// (x-1, y-1), (x, y-1), (x+1, y-1), (x-1, y), (x+1, y), (x-1, y+1), (x, y+1), (x+1, y+1). Stored
// as the index 0 (itself, and every pixel of the outermost frame) or 1..8 of that order.
// Context plane; the codes go to g_paintCodes (set by the driver).
u8* g_paintCodes;

void paintCandidateWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width, H = (int)c.height;
    const u16* P = c.plane;
    for (int y = (int)job.ystart; y < (int)job.yend; ++y) {
        u8* code = g_paintCodes + (size_t)y * W;
        if (y == 0 || y == H - 1 || W < 3) {
            std::memset(code, 0, (size_t)W);
            continue;
        }
        code[0] = code[W - 1] = 0;
        const u16* pu = P + (size_t)(y - 1) * W;
        const u16* pc = P + (size_t)y * W;
        const u16* pd = P + (size_t)(y + 1) * W;
        for (int x = 1; x < W - 1; ++x) {
            int best = pc[x];
            u8 k = 0;
            const int v[8] = {pu[x - 1], pu[x], pu[x + 1], pc[x - 1], pc[x + 1], pd[x - 1], pd[x], pd[x + 1]};
            for (int i = 0; i < 8; ++i)
                if (v[i] > best) best = v[i], k = (u8)(i + 1);
            code[x] = k;
        }
    }
}

// One painting step: context source (step input), destination (step output), i[3] the
// own-colour share s of 256. Each channel = (candidate x (256 - s) + own x s) >> 8; a pixel that
// is its own candidate keeps its colour.
void paintStepWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width;
    const u32 s = (u32)c.i[3], o = 256 - s;
    const ptrdiff_t row = (ptrdiff_t)W * 3;
    const ptrdiff_t offs[9] = {0, -row - 3, -row, -row + 3, -3, 3, row - 3, row, row + 3};
    for (int y = (int)job.ystart; y < (int)job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        const u8* code = g_paintCodes + (size_t)y * W;
        if (s == 0) {
            for (int x = 0; x < W; ++x, in += 3, out += 3) {
                const u16* cand = in + offs[code[x]];
                out[0] = cand[0], out[1] = cand[1], out[2] = cand[2];
            }
            continue;
        }
        for (int x = 0; x < W; ++x, in += 3, out += 3) {
            const u16* cand = in + offs[code[x]];
            for (int k = 0; k < 3; ++k) out[k] = (u16)((cand[k] * o + in[k] * s) >> 8);
        }
    }
}

// Cube mosaic final pass: context source, prepared (the cube image), destination;
// MP_FloatTable the masking curve.
template <bool Layer>
void cubeFinalWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t W = c.width;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        const u16* cu = c.prepared + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        for (size_t x = 0; x < W; ++x, in += 3, cu += 3, out += 3) {
            const float w = Layer ? MP_FrameRegionWeight((int)x, (int)y, c) : 1.0f;
            if (Layer && w <= 0.0f) {
                for (int k = 0; k < 3; ++k) out[k] = (u16)(in[k] * MP_SAMPLE_SCALE * 65535.0f);
                continue;
            }
            const float m = MP_FloatTable[(int)((float)(in[0] + in[1] + in[2]) * 0.33333f) & 0xFFFF];
            float e[3];
            for (int k = 0; k < 3; ++k)
                e[k] = std::min(((float)cu[k] * m + (1.0f - m) * (float)in[k]) / 65535.0f, 1.0f);
            if (!Layer) {
                for (int k = 0; k < 3; ++k) out[k] = (u16)(e[k] * 65535.0f);
                continue;
            }
            const float o[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            MP_FrameFinalMix(o, e, 1.0f, w, c);
            for (int k = 0; k < 3; ++k) out[k] = (u16)(e[k] * 65535.0f);
        }
    }
}

// Draws the staggered cube rows into the rows [rowStart, rowEnd) of C, cleared first. Texture
// pixels outside the stored texture count as outside the cube. A pixel shows the last cube over
// it in drawing order (rows top to bottom, cubes left to right), so bands of rows that each
// draw every cube reaching them, in that order, give the picture of one pass; each cube's mean
// is taken over its whole box.
void drawCubes(int W, int H, int rowStart, int rowEnd, const u16* src, u16* C, const u16* tex, int tw, int th, int n,
               int d, float t) {
    std::memset(C + (size_t)rowStart * W * 3, 0, (size_t)(rowEnd - rowStart) * W * 6);
    const int step = 2 * d - n;
    const int band = 64 * (n - 1);
    auto texel = [&](int x, int y, int xb, int yb) -> const u16* {
        const int tx = x - xb + d, ty = band + (y - yb) + d;
        if (tx < 0 || tx >= tw || ty < 0 || ty >= th) return nullptr;
        const u16* q = tex + ((size_t)ty * tw + tx) * 3;
        return q[0] ? q : nullptr;
    };
    int r = 0;
    for (int yb = -2 * d; yb < H + 2 * d; yb += step, ++r) {
        const int odd = r % 2;
        const int y0 = std::clamp(yb - d, 0, H), y1 = std::clamp(yb + d, 0, H);
        const int dy0 = std::max(y0, rowStart), dy1 = std::min(y1, rowEnd);
        if (dy0 >= dy1) continue;
        for (int xb = -2 * d + odd * d; xb < W + (2 + odd) * d; xb += 2 * d) {
            const int x0 = std::clamp(xb - d, 0, W), x1 = std::clamp(xb + d, 0, W);
            u64 sum[3] = {0, 0, 0}, count = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    if (!texel(x, y, xb, yb)) continue;
                    const u16* s = src + ((size_t)y * W + x) * 3;
                    sum[0] += s[0], sum[1] += s[1], sum[2] += s[2];
                    ++count;
                }
            if (!count) continue;
            const float mean[3] = {(float)(sum[0] / count), (float)(sum[1] / count), (float)(sum[2] / count)};
            for (int y = dy0; y < dy1; ++y)
                for (int x = x0; x < x1; ++x) {
                    const u16* q = texel(x, y, xb, yb);
                    if (!q) continue;
                    const u16* s = src + ((size_t)y * W + x) * 3;
                    u16* o = C + ((size_t)y * W + x) * 3;
                    for (int k = 0; k < 3; ++k) {
                        const float v = ((float)s[k] * t + (1.0f - t) * mean[k]) * (float)q[k] * 1.5f / 65535.0f;
                        o[k] = (u16)std::min(v, 65535.0f);
                    }
                }
        }
    }
}

struct CubeRun {
    const u16* src;
    u16* C;
    const u16* tex;
    int tw, th, n, d;
    float t;
};
CubeRun g_cubeRun;

void cubeDrawWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const CubeRun& k = g_cubeRun;
    drawCubes((int)c.width, (int)c.height, (int)job.ystart, (int)job.yend, k.src, k.C, k.tex, k.tw, k.th, k.n, k.d,
              k.t);
}

}  // namespace

int MP_calcPixelPointilize(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const Params* p = params;
    MP_FilterJobContext c = MP_FrameContext(width, height, params, kPaintGeometry, kPaintCombo);
    const float psf = p->previewscalingfactor;
    // At least one step; the slider is kept to 0..1 so that a stray preset value cannot ask for
    // millions of steps.
    const int n = std::max((int)(psf * psf * MP_FrameClamp01(p->p[0][0]) * 49.0f + 1.0f), 1);
    const int s = std::clamp((int)(powf(MP_FrameClamp01(p->p[1][0]), 0.9f) * 0.98f * 256.0f), 0, 250);
    const size_t pixels = (size_t)width * (size_t)height;
    // Guide plane, then the two step images A and B (16-byte aligned offsets).
    const size_t planeBytes = (pixels * 2 + 15) & ~(size_t)15, imageBytes = (pixels * 6 + 15) & ~(size_t)15;
    const size_t codeBytes = (pixels + 15) & ~(size_t)15;
    MP_FrameScope scope;
    u8* block = static_cast<u8*>(scope.reserve(planeBytes + 2 * imageBytes + codeBytes));
    if (!block) return MP_OUTOFMEMORY;
    u16* P = reinterpret_cast<u16*>(block);
    u16* A = reinterpret_cast<u16*>(block + planeBytes);
    u16* B = reinterpret_cast<u16*>(block + planeBytes + imageBytes);
    g_paintCodes = block + planeBytes + 2 * imageBytes;
    c.i[0] = (int)(p->lumr * 16384.0f);
    c.i[1] = (int)(p->lumg * 16384.0f);
    c.i[2] = (int)(p->lumb * 16384.0f);
    for (int k = 0; k < 3; ++k) c.i[k] = std::max(c.i[k], 0);
    c.i[3] = s;
    c.source = src;
    c.plane = P;
    MP_JobContext = c;
    if ((rc = MP_FrameOnePass(paintPlaneWorker, params, height)) != MP_SUCCESS) return rc;
    if ((rc = MP_MT_BlurUnsignedShortBufferKernelSize(2, 2, width, height, P, P, 2, 2)) != MP_SUCCESS) return rc;
    MP_JobContext = c;
    if ((rc = MP_FrameOnePass(paintCandidateWorker, params, height)) != MP_SUCCESS) return rc;
    const u16* in = src;
    u16* out = B;
    for (int k = 0; k < n; ++k) {
        if (MP_UI_GetAbort()) return MP_ABORTED;
        out = (k % 2 == 0) ? B : A;
        c.source = in;
        c.destination = out;
        MP_JobContext = c;
        if ((rc = MP_FrameOnePass(paintStepWorker, params, height)) != MP_SUCCESS) return rc;
        in = out;
        if (k % 8 == 0) MP_ReportKernelProgress((float)(k + 1) * 0.9f / (float)n);
    }
    rc = MP_PrepareGeometrySets(width, height, kPaintGeometry, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    if (MP_FrameNeedsFullMix(params, c.blendMode, c.opacity)) {
        // The other step image is free now: the blend goes there.
        u16* blended = out == B ? A : B;
        c.source = src;
        c.prepared = out;
        c.destination = blended;
        MP_JobContext = c;
        if ((rc = MP_FrameOnePass(MP_EffectLayerBlendWorker, params, height)) != MP_SUCCESS) return rc;
        out = blended;
    }
    rc = MP_FrameFinish(MP_SUCCESS, out, dst, width, height);
    if (rc == MP_SUCCESS) MP_FrameReportDone();
    return rc;
}

int MP_calcPixelCubify(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const Params* p = params;
    MP_FilterJobContext c = MP_FrameContext(width, height, params, kCubeGeometry, kCubeCombo);
    const int n = std::clamp((int)(p->p[0][0] * 7.0f + 1.0f), 1, 8);
    const float t = MP_FrameClamp01(p->p[1][0]);
    const int e = std::clamp((int)(p->p[2][0] * 8.0f + 0.05f), 0, 8);
    const int d = e + 1 + 2 * n;
    const int tw = MP_GetTextureWidth(kCubeTextureSlot), th = MP_GetTextureHeight(kCubeTextureSlot);
    const u16* tex = static_cast<const u16*>(MP_GetTexturePixels(kCubeTextureSlot));
    if (!tex || tw < 1 || th < 1 || MP_GetTextureBytesPerPixel(kCubeTextureSlot) != 6) return MP_OUTOFMEMORY;
    // The output block, the cube image C after it.
    const size_t imageBytes = (size_t)width * (size_t)height * 6;
    MP_FrameScope scope;
    u16* out = scope.output(width, height, imageBytes);
    if (!out) return MP_OUTOFMEMORY;
    u16* C = static_cast<u16*>(scope.extra());
    rc = MP_PrepareGeometrySets(width, height, kCubeGeometry, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    MP_JobContext = c;
    if ((rc = MP_FrameTablePass(MP_WarpCurveTableWorker, params, MP_FrameAllThreadJobs())) != MP_SUCCESS) return rc;
    g_cubeRun = CubeRun{src, C, tex, tw, th, n, d, t};
    if ((rc = MP_FrameOnePass(cubeDrawWorker, params, height)) != MP_SUCCESS) return rc;
    c.source = src;
    c.prepared = C;
    c.destination = out;
    MP_JobContext = c;
    const MP_TaskFunc worker =
        MP_FrameNeedsFullMix(params, c.blendMode, c.opacity) ? cubeFinalWorker<true> : cubeFinalWorker<false>;
    rc = MP_FrameRowPasses(worker, params, height, 8);
    return MP_FrameFinish(rc, out, dst, width, height);
}
