// Vignette reduction: a few iterations on a private copy; each blurs the current image strongly
// (two box passes, the same cost at any radius) and pulls each pixel's HSV value towards a blend
// of the blur, the more the farther the pixel lies from the centre, and damps the saturation of
// dark pixels. The result is mixed with the source by blend mode, opacity and regions.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/mp_blur.h"
#include "core/mp_helpers.h"
#include "core/mp_image.h"
#include "core/mp_progress.h"
#include "filters/enhance/mp_point_raw.h"
#include "framework/mp_frame.h"
#include "filters/smooth/mp_smooth.h"

namespace {

// Context: f[0] s; source the current image A, destination its blur B (read, then overwritten
// with the result); ftable the column distances cx = (x - w/2) / (w/2).
//
// One pixel of an iteration, in the order of the definition; MP_RGBToHSV and MP_HSVToRGB are
// written out with selects in place of their branches (the same values: the swaps pick the same
// operands, and the hue sector is trunc(6 h) less 6 when it reaches 6, since 0 <= h <= 7/6
// makes floor and truncation agree and keeps the sector below 12), so that the chunk loop below
// vectorises.
constexpr float kVignetteOneThird = 0.33333334f;  // as in MP_RGBToHSV
constexpr int kVignetteChunk = 256;

MP_POINT_INLINE void vignettePixel(float r0, float g0, float b0, float VB, float cx, float cy, float s, float* outR,
                                   float* outG, float* outB) {
    // MP_RGBToHSV.
    const bool swapGB = g0 < b0;
    const float g1 = swapGB ? b0 : g0, b1 = swapGB ? g0 : b0;
    const float K1 = swapGB ? -1.0f : 0.0f;
    const bool swapRG = r0 < g1;
    const float r2 = swapRG ? g1 : r0, g2 = swapRG ? r0 : g1;
    const float K2 = swapRG ? -kVignetteOneThird - K1 : K1;
    const float chroma = r2 - (g2 < b1 ? g2 : b1);
    const float H = fabsf(K2 + (g2 - b1) / (6.0f * chroma + 1e-20f));
    const float S = chroma / (r2 + 1e-20f);
    const float V = r2;
    // The value pulled towards the blur, the more the farther from the centre.
    const float V4 = sqrtf(sqrtf(V));
    const float q = VB / (V + 0.001f) * V * (1.0f - V4) + V4 * V;
    const float c4 = 4.0f * sqrtf(V);
    const float cs = c4 < 1.0f ? c4 : 1.0f;
    const float d = sqrtf((cx * cx + cy * cy) * 0.5f);
    const float v = ((1.0f - d) * V + d * q) * s + (1.0f - s) * V;
    // MP_HSVToRGB(H, cs x S, v).
    const float sat = cs * S;
    const float h6 = 6.0f * H;
    const int i = (int)h6;
    const float f = h6 - (float)i;
    const float p = v * (1.0f - sat), qq = v * (1.0f - sat * f), t = v * (1.0f - sat * (1.0f - f));
    const int sector = i >= 6 ? i - 6 : i;
    float R = sector == 1 ? qq : (sector == 4 ? t : p);
    R = (sector == 0 || sector == 5) ? v : R;
    float G = sector == 0 ? t : (sector == 3 ? qq : p);
    G = (sector == 1 || sector == 2) ? v : G;
    float B = sector == 2 ? t : (sector == 5 ? qq : p);
    B = (sector == 3 || sector == 4) ? v : B;
    const bool grey = sat == 0.0f;
    *outR = grey ? v : R;
    *outG = grey ? v : G;
    *outB = grey ? v : B;
}

// n <= kVignetteChunk pixels of a row from x: samples into planes, the pixels side by side, the
// result back as samples (truncated through int as the plain conversion).
MP_POINT_INLINE void vignetteChunk(const u16* __restrict a, u16* __restrict b, const float* __restrict CX, float cy,
                                   float s, int n) {
    alignas(64) float R[kVignetteChunk], G[kVignetteChunk], B[kVignetteChunk], VB[kVignetteChunk];
    for (int i = 0; i < n; ++i) {
        R[i] = a[3 * i] * MP_SAMPLE_SCALE;
        G[i] = a[3 * i + 1] * MP_SAMPLE_SCALE;
        B[i] = a[3 * i + 2] * MP_SAMPLE_SCALE;
        const float b0 = b[3 * i] * MP_SAMPLE_SCALE, b1 = b[3 * i + 1] * MP_SAMPLE_SCALE,
                    b2 = b[3 * i + 2] * MP_SAMPLE_SCALE;
        const float m = b0 < b1 ? b1 : b0;  // std::max
        VB[i] = m < b2 ? b2 : m;
    }
    for (int i = 0; i < n; ++i) vignettePixel(R[i], G[i], B[i], VB[i], CX[i], cy, s, &R[i], &G[i], &B[i]);
    for (int i = 0; i < n; ++i) {
        b[3 * i] = (u16)(int)(R[i] * 65535.0f);
        b[3 * i + 1] = (u16)(int)(G[i] * 65535.0f);
        b[3 * i + 2] = (u16)(int)(B[i] * 65535.0f);
    }
}

MP_POINT_INLINE void vignetteRows(const MP_FilterJobContext& c, u32 y0, u32 y1) {
    const size_t W = c.width;
    const float s = c.f[0];
    const float hh = (float)c.height * 0.5f;
    for (u32 y = y0; y < y1; ++y) {
        const u16* a = c.source + (size_t)y * W * 3;
        u16* b = c.destination + (size_t)y * W * 3;
        const float cy = ((float)y - hh) / hh;
        for (size_t x = 0; x < W; x += kVignetteChunk) {
            const int n = (int)std::min<size_t>(W - x, kVignetteChunk);
            vignetteChunk(a + 3 * x, b + 3 * x, c.ftable + x, cy, s, n);
        }
    }
}

__attribute__((target("avx512f,avx512bw,avx512vl,avx512dq"))) void vignetteRowsAVX512(const MP_FilterJobContext& c,
                                                                                     u32 y0, u32 y1) {
    vignetteRows(c, y0, y1);
}
__attribute__((target("avx2"))) void vignetteRowsAVX2(const MP_FilterJobContext& c, u32 y0, u32 y1) {
    vignetteRows(c, y0, y1);
}
void vignetteRowsBaseline(const MP_FilterJobContext& c, u32 y0, u32 y1) { vignetteRows(c, y0, y1); }

void vignetteIterationWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    if (MP_PointUseAVX512())
        vignetteRowsAVX512(c, job.ystart, job.yend);
    else if (MP_PointUseAVX2())
        vignetteRowsAVX2(c, job.ystart, job.yend);
    else
        vignetteRowsBaseline(c, job.ystart, job.yend);
}

}  // namespace

int MP_calcPixelReduceVignette(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const float v = params->p[0][0];
    const int r = (int)(std::min((float)width, (float)height) * powf(v, 1.3f) * 0.48f);
    const float s = powf(v, 0.5f);
    const int n = std::clamp((int)(params->p[1][0] * 8.0f + 4.0001f), 1, 64);
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.geometrySlot = 3;
    c.curveSlot = -1;
    c.f[0] = s;
    MP_FrameReadCombo(params, 2, &c.blendMode, &c.opacity);
    // Private block: the current image, its blur, the blur's temporary image and the column
    // distances from the centre.
    const size_t bytes = (size_t)width * (size_t)height * 6;
    MP_FrameScope scope;
    u16* A = scope.output(width, height, 2 * bytes + (size_t)width * sizeof(float));
    if (!A) {
        MP_FrameReportDone();
        return MP_OUTOFMEMORY;
    }
    u16* B = static_cast<u16*>(scope.extra());
    u16* temp = B + bytes / 2;
    float* CX = reinterpret_cast<float*>(temp + bytes / 2);
    const float hw = (float)width * 0.5f;
    for (int x = 0; x < width; ++x) CX[x] = ((float)x - hw) / hw;
    c.ftable = CX;
    rc = MP_PrepareGeometrySets(width, height, 3, params);
    if (rc != MP_SUCCESS) return rc;
    std::memcpy(A, src, bytes);
    for (int i = 0; i < n && rc == MP_SUCCESS; ++i) {
        // Two box passes of radius r; a copy for r = 0.
        if (r >= 1)
            rc = MP_MT_BoxBlurRGB48Ex(2 * r, 2, width, height, A, B, 6, 6, temp);
        else
            MP_MT_CopyRGB48(A, B, width, height);
        if (rc != MP_SUCCESS) {
            if (rc != MP_ABORTED) rc = MP_OUTOFMEMORY;
            break;
        }
        MP_ReportKernelProgress(0.5f / (float)n + 0.95f * (float)i / (float)n);
        c.source = A;
        c.destination = B;
        MP_JobContext = c;
        rc = MP_FrameRowPasses(vignetteIterationWorker, params, height, 0);
        MP_ReportKernelProgress(0.99f / (float)n + 0.95f * (float)i / (float)n);
        // The result becomes the next iteration's current image.
        std::swap(A, B);
    }
    if (rc != MP_SUCCESS) return rc;
    // After the swap A holds the last result; B is free for the mix.
    MP_ReportKernelProgress(0.95f);
    const u16* result = A;
    if (MP_FrameNeedsFullMix(params, c.blendMode, c.opacity)) {
        c.source = src;
        c.destination = B;
        c.aux = A;
        MP_JobContext = c;
        rc = MP_FrameRowPasses(MP_GaussSmoothBlendWorker, params, height, 0);
        result = B;
    }
    rc = MP_FrameFinish(rc, result, dst, width, height);
    if (rc == MP_SUCCESS) MP_FrameReportDone();
    return rc;
}
