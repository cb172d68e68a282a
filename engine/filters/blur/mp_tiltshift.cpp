// Tilt shift: pixels on a straight focus line stay sharp; the farther a pixel lies from the line,
// the more it is replaced by the plain mean of its neighbourhood (sampled on the step grid). A
// colour curve then changes the colour balance while keeping each pixel's channel sum.
//
// The neighbourhood sums are integer sums of the samples on the step grid of each kernel row. A
// row prefix taken in steps of the grid (entry x = sample x + entry x - step) gives each row's sum
// as the difference of two entries, the same integers as adding the samples one by one; the
// entries wrap modulo 2^32, which leaves every difference of at most 1001 samples exact.
//
// Context: i[0] radius r, i[1] step; f[0] x1, f[1] y1, f[2] dx, f[3] dy, f[4] squared line length
// L (0.001 for coinciding points, which then measure from the point), f[5] 1 / width. The prefix
// rows are g_tiltShiftPrefix; MP_LevelTable holds the colour curve, MP_ShapeTable the blur amount
// over the doubled distance.
#include <algorithm>
#include <cmath>

#include "filters/enhance/mp_enhance.h"
#include "filters/frame/mp_frame.h"
#include "framework/mp_drivers.h"

namespace {

u32* g_tiltShiftPrefix = nullptr;  // width x height x 3 prefix entries of the running driver

// f[6] sharpness, f[7] colour exponent c, f[8] 1 / (ln 2)^c.
void tiltShiftTablesWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    for (u32 i = job.ystart; i < job.yend; ++i) {
        const float v = (float)i * MP_SAMPLE_SCALE;
        MP_LevelTable[i] = powf(logf(v + 1.0f), c.f[7]) * c.f[8];
        MP_ShapeTable[i] = powf(v, c.f[6]);
    }
}

// Prefix rows in steps of the grid: P[x] = S[x] + P[x - step] per channel (modulo 2^32).
void tiltShiftPrefixWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t n = (size_t)c.width * 3;
    const size_t lag = (size_t)c.i[1] * 3;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * n;
        u32* P = g_tiltShiftPrefix + (size_t)y * n;
        const size_t head = std::min(lag, n);
        for (size_t i = 0; i < head; ++i) P[i] = in[i];
        for (size_t i = head; i < n; ++i) P[i] = in[i] + P[i - lag];
    }
}

// Blur amount at (x, y): the shape table over min(2 x distance from the line, 1).
inline float tiltShiftAmount(const MP_FilterJobContext& c, int x, int y) {
    const float u = (float)x * c.f[5], v = (float)y / (float)c.height;
    const float lambda = ((u - c.f[0]) * c.f[2] + (v - c.f[1]) * c.f[3]) / c.f[4];
    const float ex = u - (c.f[0] + lambda * c.f[2]), ey = v - (c.f[1] + lambda * c.f[3]);
    const float dist = sqrtf(ex * ex + ey * ey);
    return MP_ShapeTable[(int)(MP_MinF(2.0f * dist, 1.0f) * 65535.0f)];
}

// Mean of the neighbourhood on the step grid (rows and columns start at -r and -lx, moved in
// whole steps into the image at the top and left, and end at the bottom and right edge), in
// 0..1 units; false when the grid misses every pixel (a half-width below the step at the edge).
inline bool tiltShiftMean(const MP_FilterJobContext& c, int x, int y, float M[3]) {
    const int W = (int)c.width, H = (int)c.height, r = c.i[0], s = c.i[1];
    const Params* p = c.params;
    int y1 = -r;
    if (y + y1 < 0) y1 += (-(y + y1) + s - 1) / s * s;
    const int y2 = y + r >= H - 1 ? H - 1 - y : r;
    u64 sum[3] = {0, 0, 0};
    u64 count = 0;
    for (int ky = y1; ky <= y2; ky += s) {
        const int w = p->lx[500 + ky];
        int x1 = -w;
        if (x + x1 < 0) x1 += (-(x + x1) + s - 1) / s * s;
        const int x2 = x + w >= W - 1 ? W - 1 - x : w;
        if (x1 > x2) continue;
        const int n = (x2 - x1) / s + 1;
        const u32* row = g_tiltShiftPrefix + (size_t)(y + ky) * (size_t)W * 3;
        const u32* hi = row + (size_t)(x + x1 + (n - 1) * s) * 3;
        const int before = x + x1 - s;
        if (before >= 0) {
            const u32* lo = row + (size_t)before * 3;
            for (int k = 0; k < 3; ++k) sum[k] += (u32)(hi[k] - lo[k]);
        } else {
            for (int k = 0; k < 3; ++k) sum[k] += hi[k];
        }
        count += (u64)n;
    }
    if (count == 0) return false;
    const float scale = MP_SAMPLE_SCALE / (float)count;
    for (int k = 0; k < 3; ++k) M[k] = (float)sum[k] * scale;
    return true;
}

// The kernel rows of one image row y for the pixels whose every kernel row lies inside the image
// with the entry before its first column: columns xa .. xb. There each kernel row's sum is the
// difference of the prefix entries at x + hi and x + lo, and the sample count is fixed.
struct TiltShiftRowPlan {
    int rows = 0;
    const u32* row[1001];
    int lo[1001], hi[1001];
    long long xa = 0, xb = -1;
    float scale = 0.0f;
};

void tiltShiftPlan(const MP_FilterJobContext& c, int y, TiltShiftRowPlan* plan) {
    const int W = (int)c.width, H = (int)c.height, r = c.i[0], s = c.i[1];
    int y1 = -r;
    if (y + y1 < 0) y1 += (-(y + y1) + s - 1) / s * s;
    const int y2 = y + r >= H - 1 ? H - 1 - y : r;
    int reach = 0;
    u64 count = 0;
    plan->rows = 0;
    for (int ky = y1; ky <= y2; ky += s) {
        const int w = c.params->lx[500 + ky];
        const int n = (2 * w) / s + 1;
        plan->row[plan->rows] = g_tiltShiftPrefix + (size_t)(y + ky) * (size_t)W * 3;
        plan->lo[plan->rows] = -w - s;
        plan->hi[plan->rows] = -w + (n - 1) * s;
        ++plan->rows;
        reach = std::max(reach, w);
        count += (u64)n;
    }
    plan->xa = (long long)reach + s;
    plan->xb = (long long)W - 2 - reach;
    plan->scale = count ? MP_SAMPLE_SCALE / (float)count : 0.0f;
    if (count == 0) plan->xb = plan->xa - 1;
}

inline void tiltShiftPlannedMean(const TiltShiftRowPlan& plan, int x, float M[3]) {
    u64 sum[3] = {0, 0, 0};
    for (int k = 0; k < plan.rows; ++k) {
        const u32* hi = plan.row[k] + (size_t)(x + plan.hi[k]) * 3;
        const u32* lo = plan.row[k] + (size_t)(x + plan.lo[k]) * 3;
        sum[0] += (u32)(hi[0] - lo[0]);
        sum[1] += (u32)(hi[1] - lo[1]);
        sum[2] += (u32)(hi[2] - lo[2]);
    }
    for (int k = 0; k < 3; ++k) M[k] = (float)sum[k] * plan.scale;
}

// E of (x, y) for the source S (0..1): three mixes toward the mean, then the colour curve with
// the channel sum kept.
inline void tiltShiftEffect(const MP_FilterJobContext& c, const TiltShiftRowPlan& plan, int x, int y,
                            const float S[3], float E[3]) {
    const float b = tiltShiftAmount(c, x, y);
    if (b > 0.025f) {
        float M[3] = {S[0], S[1], S[2]};
        if (x >= plan.xa && x <= plan.xb)
            tiltShiftPlannedMean(plan, x, M);
        else
            tiltShiftMean(c, x, y, M);
        for (int k = 0; k < 3; ++k) {
            const float mb = M[k] * b, keep = 1.0f - b;
            E[k] = ((S[k] * keep + mb) * keep + mb) * keep + mb;
        }
    } else {
        E[0] = S[0], E[1] = S[1], E[2] = S[2];
    }
    const float l1 = E[0] + E[1] + E[2];
    float T[3];
    for (int k = 0; k < 3; ++k) T[k] = MP_LevelTable[(u32)(int)(E[k] * 65535.0f) & 0xFFFFu];
    const float l2 = T[0] + T[1] + T[2];
    const float f = l2 > 0.0f ? l1 / l2 : 1.0f;
    for (int k = 0; k < 3; ++k) E[k] = MP_MinF(T[k] * f, 1.0f);
}

template <bool Full>
void tiltShiftRows(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t W = c.width;
    TiltShiftRowPlan plan;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        tiltShiftPlan(c, (int)y, &plan);
        for (size_t x = 0; x < W; ++x, in += 3, out += 3) {
            const float s[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            float f[3] = {s[0], s[1], s[2]};
            if (Full) {
                const float wgt = MP_FrameRegionWeight((int)x, (int)y, c);
                if (wgt > 0.0f) {
                    tiltShiftEffect(c, plan, (int)x, (int)y, s, f);
                    MP_FrameFinalMix(s, f, 1.0f, wgt, c);
                }
            } else {
                tiltShiftEffect(c, plan, (int)x, (int)y, s, f);
            }
            for (int k = 0; k < 3; ++k) out[k] = (u16)(f[k] * 65535.0f);
        }
    }
}

}  // namespace

int MP_calcPixelTiltShift(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.geometrySlot = 5;
    c.curveSlot = -1;
    // The radius is limited to the 500 the row half-widths describe, the step's divisor to 1.
    int r = 1, step = 1;
    MP_FrameKernelRadius(params, params->p[0][0], &r, &step);
    c.i[0] = r;
    c.i[1] = step;
    const float* line = params->p[3];
    c.f[0] = line[0];
    c.f[1] = line[1];
    c.f[2] = line[2] - line[0];
    c.f[3] = line[3] - line[1];
    float L = c.f[2] * c.f[2] + c.f[3] * c.f[3];
    if (L <= 0.0f) L = 0.001f;
    c.f[4] = L;
    c.f[5] = 1.0f / (float)width;
    c.f[6] = params->p[1][0] * 3.99f + 0.001f;
    const float pc = params->p[2][0];
    c.f[7] = pc < 0.5f ? pc * 0.25f * 10.0f : (pc - 0.375f) * 10.0f;
    c.f[8] = 1.0f / powf(logf(2.0f), c.f[7]);
    MP_FrameReadCombo(params, 4, &c.blendMode, &c.opacity);
    MP_FrameScope scope;
    const size_t samples = (size_t)width * (size_t)height * 3;
    // The prefix rows follow the output image in the frame's block, which is kept between runs.
    u16* out = scope.output(width, height, samples * sizeof(u32));
    if (!out) return MP_OUTOFMEMORY;
    g_tiltShiftPrefix = static_cast<u32*>(scope.extra());
    rc = MP_PrepareGeometrySets(width, height, 5, params);
    if (rc != MP_OUTOFMEMORY && rc != MP_ABORTED) {
        MP_JobContext = c;
        rc = MP_FrameTablePass(tiltShiftTablesWorker, params, MP_FrameAllThreadJobs());
    }
    if (rc == MP_SUCCESS) {
        c.source = src;
        MP_JobContext = c;
        rc = MP_FrameOnePass(tiltShiftPrefixWorker, params, height);
    }
    if (rc == MP_SUCCESS) {
        const bool full = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
        c.destination = out;
        MP_JobContext = c;
        rc = MP_FrameRowPasses(full ? tiltShiftRows<true> : tiltShiftRows<false>, params, height, 1);
    }
    g_tiltShiftPrefix = nullptr;
    return MP_FrameFinish(rc, out, dst, width, height);
}
