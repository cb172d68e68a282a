// Focus-stacking weight kernels: for one image of a focus stack, a 16-bit map of local
// sharpness. Local-contrast measures over a circle (lin, lum), neighbour-difference measures
// averaged over a circle at one or three scales (mce, mse, var, rgb and their pyramids) and
// sampled gradients in eight directions (psflum, psfrgb).
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/mp_buffers.h"
#include "hdr/mp_hdrmerge.h"
#include "hdr/mp_hdrmerge_internal.h"
#include "core/mp_helpers.h"
#include "core/mp_settings.h"

using namespace mp_hdr;

namespace {

// Everything a worker needs, filled by the entry functions and read through job.context. The
// kernels use different subsets of the fields, so a worker may read just those its own entry
// function sets. In a pyramid run, width, height, src, dst and K describe the level being computed
// and change from level to level.
struct FocusJob {
    int width;
    int height;
    int r;
    // Half-width of each circle row, indexed by dy + r for dy = -r..r; a row covers the columns x
    // - hw to x + hw, clipped to the image.
    int hw[2 * kMaxRadius + 1];
    int centre;  // half-width of the circle's widest row
    const u16* src;
    u16* dst;
    float weight;
    float threshold;
    LumWeights lw;
    u16* lum;      // luminance map (lum, psflum)
    u32* prefix;   // lin: running luminance sums per row, width + 1 entries a row
    float* m;      // measure per pixel
    float* K;      // block sums of N measures along the row
    int N;         // block length
    // Pyramid: the reduced levels' maps (null for an empty level) and the number of levels.
    const u16* levelMap[2];
    // Sizes of the two reduced maps: index 0 is the half level, index 1 the quarter level.
    int levelW[2];
    int levelH[2];
    u32 divisor;
    // Resampling of a pyramid level: source size and the destination size.
    int srcW;
    int srcH;
    int dstW;
    int dstH;
    const u16* rsrc;
    u16* rdst;
};

// Shared by all kernels here and not cleared between calls, so a field the current kernel leaves
// alone still holds an earlier call's value. Two calls must not use it at the same time.
FocusJob g_job;

inline const FocusJob& Ctx(const TaskFuncParams& job) { return *static_cast<const FocusJob*>(job.context); }

enum class Kind { Lin, Lum, Mce, Mse, Var, Rgb, Psf };

// Threshold from slider 3, lowered for images above one megapixel by MP ^ e.
float FocusThreshold(Kind kind, const Params* params, int width, int height) {
    const float s3 = params->p[3][0];
    float t = 0.0f, e = 0.0f;
    switch (kind) {
        case Kind::Lin: t = s3 * 0.13f; break;
        case Kind::Lum: t = s3 * 0.29f; e = 0.01f; break;
        case Kind::Mce: t = s3 * 0.5f * 0.14f; e = 0.08f; break;
        case Kind::Mse: t = s3 * 0.5f * 0.27f; e = 0.08f; break;
        case Kind::Var: t = s3 * 0.5f * 0.4f; e = 0.08f; break;
        case Kind::Rgb: t = s3 * 0.5f * 0.72f; e = 0.08f; break;
        case Kind::Psf: t = MP_Pow(s3, 1.8f) * 0.13f; break;
    }
    // Lin and Psf leave e at 0, so their threshold does not depend on the image size.
    if (e > 0.0f) {
        const i32 pixels = (i32)(u32)((u64)(u32)width * (u64)(u32)height);
        const float mp = (float)pixels / 1000000.0f;
        // At 16 megapixels and e = 0.08 the divisor is 16 ^ 0.08 = 1.25. Images of one megapixel
        // or less skip the division, which would otherwise raise their threshold.
        if (mp > 1.0f) t = t / MP_Pow(mp, e);
    }
    return t;
}

Kind MeasureKind(int measure) {
    switch (measure) {
        case eFOCUS_MCE: return Kind::Mce;
        case eFOCUS_MSE: return Kind::Mse;
        case eFOCUS_VAR: return Kind::Var;
        default: return Kind::Rgb;
    }
}

// Stores the row half-widths and their maximum. MP_FocusWeightRows uses the maximum to decide at
// which columns every circle row, and the column just left of it, lies inside the image.
void FillCircle(FocusJob& j, const Params* params, int r) {
    j.r = r;
    CircleRows(params, r, j.hw);
    int c = 0;
    for (int i = 0; i <= 2 * r; ++i)
        if (j.hw[i] > c) c = j.hw[i];
    j.centre = c;
}

// Common settings of the circle kernels: radius rounded by the sampling step, gain, threshold.
void FillSettings(FocusJob& j, Kind kind, int width, int height, u16* src, u16* dst, Params* params) {
    j.width = width;
    j.height = height;
    // The radius and circle rows are fixed here, before any worker runs; FillMeasureSettings
    // derives its block length from j.r afterwards.
    FillCircle(j, params, NeighbourhoodRadius(params).r);
    j.src = src;
    j.dst = dst;
    j.weight = Gain(params);
    j.threshold = FocusThreshold(kind, params, width, height);
    j.lw = LumWeights14(params, 16384.0f);
}

// The threshold is subtracted after the gain, so it is measured in units of the amplified value: a
// higher gain lifts weak detail over the same threshold.
inline u16 MapMeasure(const FocusJob& c, float m) { return Encode(m * c.weight - c.threshold); }

// ---- luminance pre-pass, lin and lum --------------------------------------------------------

void MP_FocusLuminanceRows(TaskFuncParams job) {
    const FocusJob& c = Ctx(job);
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.src + (size_t)y * c.width * 3;
        u16* out = c.lum + (size_t)y * c.width;
        for (int x = 0; x < c.width; ++x, in += 3) out[x] = (u16)Lum14(in, c.lw);
    }
}

// Luminance as running sums along each row (the circle sums of lin then cost one difference
// per circle row; the sums are exact in wrapping 32-bit arithmetic).
void MP_FocusLuminancePrefixRows(TaskFuncParams job) {
    const FocusJob& c = Ctx(job);
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.src + (size_t)y * c.width * 3;
        u32* pre = c.prefix + (size_t)y * (c.width + 1);
        u32 acc = 0;
        // The leading zero lets the sum over columns xs..xe be pre[xe + 1] - pre[xs] even for xs =
        // 0. Luminances 5, 7, 9 give 0, 5, 12, 21, and columns 1..2 sum to 21 - 5 = 16.
        pre[0] = 0;
        for (int x = 0; x < c.width; ++x, in += 3) {
            acc += Lum14(in, c.lw);
            pre[x + 1] = acc;
        }
    }
}

void MP_FocusLinRows(TaskFuncParams job) {
    const FocusJob& c = Ctx(job);
    const int w = c.width, h = c.height, r = c.r;
    for (u32 yy = job.ystart; yy < job.yend; ++yy) {
        const int y = (int)yy;
        // Circle rows outside the image are dropped, not replaced by repeated edge rows. With r =
        // 5, y = 2 and 100 rows, dy runs from -2 to 5; n counts just the pixels that remain, so
        // the mean stays correct at the borders.
        const int dy0 = y - r < 0 ? -y : -r;
        const int dy1 = y + r > h - 1 ? h - 1 - y : r;
        const u32* own = c.prefix + (size_t)y * (w + 1);
        u16* out = c.dst + (size_t)y * w;
        for (int x = 0; x < w; ++x) {
            u64 sum = 0;
            i64 n = 0;
            for (int dy = dy0; dy <= dy1; ++dy) {
                const int hh = c.hw[dy + r];
                const int xs = x - hh < 0 ? 0 : x - hh;
                const int xe = x + hh > w - 1 ? w - 1 : x + hh;
                const u32* pre = c.prefix + (size_t)(y + dy) * (w + 1);
                sum += (u32)(pre[xe + 1] - pre[xs]);
                n += xe - xs + 1;
            }
            // The pixel's own luminance is recovered as the difference of two neighbouring running
            // sums, so lin needs no separate luminance map.
            const i64 l = (i64)(u32)(own[x + 1] - own[x]);
            // n * l - sum is n times the distance of the pixel from the circle mean, kept in exact
            // integers until the division by n. For l = 1000 and five pixels summing to 4500,
            // |5000 - 4500| / 5 = 100.
            const i64 d = std::llabs(n * l - (i64)sum);
            out[x] = MapMeasure(c, (float)d * kInv65535 / (float)n);
        }
    }
}

void MP_FocusLumRows(TaskFuncParams job) {
    const FocusJob& c = Ctx(job);
    const int w = c.width, h = c.height, r = c.r;
    for (u32 yy = job.ystart; yy < job.yend; ++yy) {
        const int y = (int)yy;
        const int dy0 = y - r < 0 ? -y : -r;
        const int dy1 = y + r > h - 1 ? h - 1 - y : r;
        u16* out = c.dst + (size_t)y * w;
        for (int x = 0; x < w; ++x) {
            // Unlike lin, this averages the absolute differences to the single pixels of the
            // circle. A pixel midway between equally many brighter and darker neighbours can score
            // 0 in lin but not here. The pixel itself is counted too, with difference 0.
            const int cv = c.lum[(size_t)y * w + x];
            float D = 0.0f, n = 0.0f;
            for (int dy = dy0; dy <= dy1; ++dy) {
                const int hh = c.hw[dy + r];
                const int xs = x - hh < 0 ? 0 : x - hh;
                const int xe = x + hh > w - 1 ? w - 1 : x + hh;
                const u16* row = c.lum + (size_t)(y + dy) * w;
                // Each circle row is summed in integers and turned into float once, so rounding
                // touches row totals and not single differences.
                u32 s = 0;
                for (int q = xs; q <= xe; ++q) s += (u32)std::abs(cv - (int)row[q]);
                D += (float)s;
                n += (float)(xe - xs + 1);
            }
            out[x] = MapMeasure(c, kInv65535 / n * D);
        }
    }
}

// Runs both circle-contrast kernels: a luminance pass into the scratch buffer, then the weight
// pass from scratch to the target. The flag picks the form of the luminance data, and the size,
// worker and threshold that go with it.
int RunLinLum(bool lin, int width, int height, u16* src, u16* dst, Params* params) {
    int rc = CheckArgs(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const size_t n = PixelCount(width, height);
    // A row of running sums has width + 1 entries, hence one extra entry per row: a 4 x 3 image
    // needs 12 + 3 = 15.
    const size_t bytes = lin ? (n + (size_t)height) * sizeof(u32) : n * sizeof(u16);
    void* scratch = MP_GetScratchBuffer(bytes);
    if (!scratch) return MP_OUTOFMEMORY;
    MapTarget target;
    if (!target.open(src, n * 6, dst, n)) return MP_OUTOFMEMORY;

    FocusJob& j = g_job;
    FillSettings(j, lin ? Kind::Lin : Kind::Lum, width, height, src, target.out(), params);
    // One scratch block serves either as running sums or as luminance map; the pointer not in use
    // is set to null.
    j.prefix = lin ? static_cast<u32*>(scratch) : nullptr;
    j.lum = lin ? nullptr : static_cast<u16*>(scratch);
    const TaskFuncParams job = MakeJob(params, &j);

    // The luminance of all rows has to be ready before the weight pass starts, because a circle
    // reads up to r rows above and below its own band.
    rc = RunPrePass(lin ? MP_FocusLuminancePrefixRows : MP_FocusLuminanceRows, job, height);
    if (rc != MP_SUCCESS) return rc;
    if (MP_UI_GetAbort()) return MP_ABORTED;
    RunWeightPasses(lin ? MP_FocusLinRows : MP_FocusLumRows, job, height);
    // Reached after the weight passes alone; the error and abort returns above leave without a
    // commit.
    target.commit();
    return MP_SUCCESS;
}

// ---- neighbour-difference measures ----------------------------------------------------------

// Clamped coordinates of the 3 x 3 block around (x, y).
struct Block {
    int xs[3];
    int ys[3];
};
// At an image edge the outer coordinate repeats the pixel's own, so x = 0 gives the columns 0, 0,
// 1. A missing direct neighbour is then the pixel itself and adds no difference, and the measures
// can keep their fixed divisors.
inline Block BlockAt(int x, int y, int w, int h) {
    Block b;
    b.xs[0] = x > 0 ? x - 1 : 0;
    b.xs[1] = x;
    b.xs[2] = x < w - 1 ? x + 1 : w - 1;
    b.ys[0] = y > 0 ? y - 1 : 0;
    b.ys[1] = y;
    b.ys[2] = y < h - 1 ? y + 1 : h - 1;
    return b;
}

inline const u16* Px(const FocusJob& c, int x, int y) { return c.src + ((size_t)y * c.width + x) * 3; }

inline float MeasureMCE(const FocusJob& c, int x, int y, const Block& b) {
    const u16* p = Px(c, x, y);
    const int cs = p[0] + p[1] + p[2];
    float sum = 0.0f;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1) continue;
            const u16* q = Px(c, b.xs[i], b.ys[j]);
            const float e = (float)std::abs(q[0] + q[1] + q[2] - cs) * kInv65535 * 0.33333f;
            sum += e * e * e;
        }
    return sqrtf(sum * 0.125f);
}

// The four direct neighbours in the order up, down, left, right.
inline void Direct(const FocusJob& c, int x, int y, const Block& b, const u16* n[4]) {
    n[0] = Px(c, x, b.ys[0]);
    n[1] = Px(c, x, b.ys[2]);
    n[2] = Px(c, b.xs[0], y);
    n[3] = Px(c, b.xs[2], y);
}

// Root mean square of 12 differences: four direct neighbours times three channels. Channels are
// compared separately, so a change of colour counts even where the channel sum stays equal.
inline float MeasureMSE(const FocusJob& c, int x, int y, const Block& b) {
    const u16* p = Px(c, x, y);
    const u16* n[4];
    Direct(c, x, y, b, n);
    float sum = 0.0f;
    for (const u16* q : n)
        for (int ch = 0; ch < 3; ++ch) {
            const float e = (float)(q[ch] - p[ch]) * kInv65535;
            sum += e * e;
        }
    return sqrtf(sum / 12.0f);
}

// Mean absolute difference over the same 12 pairs as MeasureMSE, without squaring, so strong edges
// get no extra weight. The sum stays in int: at most 12 * 65535.
inline float MeasureVAR(const FocusJob& c, int x, int y, const Block& b) {
    const u16* p = Px(c, x, y);
    const u16* n[4];
    Direct(c, x, y, b, n);
    int sum = 0;
    for (const u16* q : n)
        for (int ch = 0; ch < 3; ++ch) sum += std::abs(q[ch] - p[ch]);
    return (float)sum * kInv65535 / 12.0f;
}

// Mean absolute deviation of five luminances, the pixel and its direct neighbours, from their own
// mean. For 100, 100, 100, 100, 200 the mean is 120 and the result (4 * 20 + 80) / 5 = 32, before
// scaling to 0..1.
inline float MeasureRGB(const FocusJob& c, int x, int y, const Block& b) {
    const u16* n[4];
    Direct(c, x, y, b, n);
    int L[5];
    L[0] = (int)Lum14(Px(c, x, y), c.lw);
    for (int i = 0; i < 4; ++i) L[i + 1] = (int)Lum14(n[i], c.lw);
    const int mean = (L[0] + L[1] + L[2] + L[3] + L[4]) / 5;
    int sum = 0;
    for (int v : L) sum += std::abs(v - mean);
    return (float)sum * kInv65535 / 5.0f;
}

template <int Measure>
void MeasureRows(const TaskFuncParams& job) {
    // Fills m for a row and then that row's block sums in K. Measure is a template argument, so
    // the choice of formula inside the pixel loop can be settled at compile time.
    const FocusJob& c = Ctx(job);
    const int w = c.width, h = c.height, N = c.N;
    for (u32 yy = job.ystart; yy < job.yend; ++yy) {
        const int y = (int)yy;
        float* m = c.m + (size_t)y * w;
        for (int x = 0; x < w; ++x) {
            const Block b = BlockAt(x, y, w, h);
            if (Measure == eFOCUS_MCE) m[x] = MeasureMCE(c, x, y, b);
            else if (Measure == eFOCUS_MSE) m[x] = MeasureMSE(c, x, y, b);
            else if (Measure == eFOCUS_VAR) m[x] = MeasureVAR(c, x, y, b);
            else m[x] = MeasureRGB(c, x, y, b);
        }
        float* K = c.K + (size_t)y * w;
        // Later entries of K are left unwritten. MP_FocusWeightRows reads K[p] up to p = xe - N -
        // 1, which is at most w - N - 2, so the two bounds belong together: for w = 100 and N = 4
        // both end at 94.
        for (int x = 0; x <= w - N - 2; ++x) {
            float s = 0.0f;
            for (int i = 0; i < N; ++i) s += m[x + i];
            K[x] = s;
        }
    }
}

void MP_FocusMeasureMCERows(TaskFuncParams job) { MeasureRows<eFOCUS_MCE>(job); }
void MP_FocusMeasureMSERows(TaskFuncParams job) { MeasureRows<eFOCUS_MSE>(job); }
void MP_FocusMeasureVARRows(TaskFuncParams job) { MeasureRows<eFOCUS_VAR>(job); }
void MP_FocusMeasureRGBRows(TaskFuncParams job) { MeasureRows<eFOCUS_RGB>(job); }

// An unlisted value falls back to the RGB measure, as in MeasureKind, so that worker and threshold
// always belong to the same measure.
MP_TaskFunc MeasureWorker(int measure) {
    switch (measure) {
        case eFOCUS_MCE: return MP_FocusMeasureMCERows;
        case eFOCUS_MSE: return MP_FocusMeasureMSERows;
        case eFOCUS_VAR: return MP_FocusMeasureVARRows;
        default: return MP_FocusMeasureRGBRows;
    }
}

// Circle mean of the measure: direct sums (with block sums) near the left and right edges,
// a sliding sum carried along the row in between.
void MP_FocusWeightRows(TaskFuncParams job) {
    const FocusJob& c = Ctx(job);
    const int w = c.width, h = c.height, r = c.r, N = c.N, cw = c.centre;
    for (u32 yy = job.ystart; yy < job.yend; ++yy) {
        const int y = (int)yy;
        const int dy0 = y - r < 0 ? -y : -r;
        const int dy1 = y + r > h - 1 ? h - 1 - y : r;
        u16* out = c.dst + (size_t)y * w;
        int slidingCount = 0;
        // Pixel count of the circle away from the left and right edges. Rows cut off at the top or
        // bottom are already left out, so it holds for all sliding positions of this image row.
        for (int dy = dy0; dy <= dy1; ++dy) slidingCount += 2 * c.hw[dy + r] + 1;
        float S = 0.0f;
        for (int x = 0; x < w; ++x) {
            int n;
            // With w = 100 and cw = 5, columns 0..5 and 94..99 are summed directly and 6..93
            // slide. The direct sum at x = cw is the start value for the slide; one column
            // earlier, the widest row would still be clipped.
            if (x <= cw || x >= w - cw - 1) {
                S = 0.0f;
                n = 0;
                for (int dy = dy0; dy <= dy1; ++dy) {
                    const int hh = c.hw[dy + r];
                    const int xs = x - hh < 0 ? 0 : x - hh;
                    const int xe = x + hh > w - 1 ? w - 1 : x + hh;
                    const float* m = c.m + (size_t)(y + dy) * w;
                    const float* K = c.K + (size_t)(y + dy) * w;
                    int p = xs;
                    // Whole blocks first, then single values for the rest: columns 10..20 with N =
                    // 4 take K[10], K[14] and then m[18], m[19], m[20].
                    for (; p <= xe - N - 1; p += N) S += K[p];
                    for (; p <= xe; ++p) S += m[p];
                    n += xe - xs + 1;
                }
            } else {
                for (int dy = dy0; dy <= dy1; ++dy) {
                    const int hh = c.hw[dy + r];
                    const float* m = c.m + (size_t)(y + dy) * w;
                    // Moving one pixel right adds the column that enters each circle row and
                    // removes the one that leaves it. S starts afresh in every image row, so the
                    // rounding it carries does not depend on how rows are split into bands.
                    S += m[x + hh];
                    S -= m[x - hh - 1];
                }
                n = slidingCount;
            }
            out[x] = MapMeasure(c, S / (float)n);
        }
    }
}

// Settings of the measure kernels; the block length follows the radius.
void FillMeasureSettings(FocusJob& j, int measure, int width, int height, u16* src, u16* dst,
                         Params* params) {
    FillSettings(j, MeasureKind(measure), width, height, src, dst, params);
    // Radius 30 with a kernel exponent of 1 gives 9, and small radii use 4. N changes how the
    // direct sums are grouped, and with it their rounding, but not which pixels are summed.
    const int blocks = TruncClamp((float)j.r * 0.33f / MP_UI_GetKernelExponent(), 0, 1 << 20);
    j.N = MP_MaxI(4, blocks);
}

// ---- pyramid levels -------------------------------------------------------------------------

// Area average of the whole source into dstW x dstH (the levels always shrink by 2 or more).
// The weighted sum is taken relative to the block's first sample, so that a uniform block
// gives back its value exactly.
void MP_FocusResampleBoxRows(TaskFuncParams job) {
    const FocusJob& c = Ctx(job);
    // Source pixels per destination pixel, usually fractional: a source width of 5 reduced to 2
    // gives 2.5.
    const float sxs = (float)c.srcW / (float)c.dstW;
    const float sys = (float)c.srcH / (float)c.dstH;
    const int maxX = c.srcW - 1, maxY = c.srcH - 1;
    for (u32 r = job.ystart; r < job.yend; ++r) {
        const float fy0 = (float)r * sys, fy1 = (float)(r + 1) * sys;
        // The block covers the source rows fy0 to fy1, and its last row is limited to the image.
        // Where fy1 falls exactly on a row boundary inside the image, the extra row yb gets weight
        // 0.
        const int ya = MP_MaxI((int)fy0, 0), yb = MP_MinI(maxY, (int)fy1);
        u16* out = c.rdst + (size_t)r * c.dstW * 3;
        for (int col = 0; col < c.dstW; ++col) {
            const float fx0 = (float)col * sxs, fx1 = (float)(col + 1) * sxs;
            const int xa = MP_MaxI((int)fx0, 0), xb = MP_MinI(maxX, (int)fx1);
            const u16* first = c.rsrc + ((size_t)ya * c.srcW + xa) * 3;
            double W = 0.0, s[3] = {0.0, 0.0, 0.0};
            for (int y = ya; y <= yb; ++y) {
                const float wy = y == ya ? (float)(ya + 1) - fy0 : (y == yb ? fy1 - (float)y : 1.0f);
                const u16* in = c.rsrc + ((size_t)y * c.srcW + xa) * 3;
                for (int x = xa; x <= xb; ++x, in += 3) {
                    // Partly covered border columns count by their covered share. Reducing 5
                    // columns to 2, the first output column weighs columns 0, 1, 2 with 1, 1, 0.5
                    // and the second weighs columns 2, 3, 4 with 0.5, 1, 1.
                    const float wx = x == xa ? (float)(xa + 1) - fx0 : (x == xb ? fx1 - (float)x : 1.0f);
                    const double wgt = (double)(wx * wy);
                    W += wgt;
                    for (int ch = 0; ch < 3; ++ch) s[ch] += (double)((int)in[ch] - (int)first[ch]) * wgt;
                }
            }
            for (int ch = 0; ch < 3; ++ch) {
                // Dividing by the weights actually summed, not by the nominal block area, cancels
                // rounding in the float edge shares.
                const double v = (double)first[ch] + s[ch] / W;
                out[col * 3 + ch] = (u16)(v <= 0.0 ? 0 : (v >= 65535.0 ? 65535 : (int)v));
            }
        }
    }
}

// Bilinear sample of a reduced level's map at full-size pixel (x, y) in 14-bit fixed point: the
// source position x * (levelW / width), between its floor and the next column (clamped to the
// last), rows alike.
struct LevelRow {
    // The part of the interpolation that depends on y alone: the two map rows and the weight fy of
    // the lower one. It is worked out once per output row and reused for every x.
    const u16* r0;
    const u16* r1;
    int fy;
    float sxs;
    int w;
};

inline LevelRow LevelRowAt(const u16* map, int lw, int lh, int width, int height, int y) {
    const float sys = (float)lh / (float)height;
    const float sy = (float)y * sys;
    const int yi = (int)sy;
    int y0 = MP_MaxI(yi, 0);
    if (y0 >= lh) y0 = lh - 1;
    // Below the last row both pointers name the same row, so the interpolation returns that row's
    // value whatever fy is.
    int y1 = MP_MaxI(y0 + 1, 0);
    if (y1 >= lh) y1 = lh - 1;
    LevelRow r;
    r.r0 = map + (size_t)y0 * lw;
    r.r1 = map + (size_t)y1 * lw;
    r.fy = (int)((sy - (float)yi) * 16384.0f);
    r.sxs = (float)lw / (float)width;
    r.w = lw;
    return r;
}

// For a map of 50 columns under a width of 100, x = 3 lies at 1.5, so columns 1 and 2 are mixed
// with fx = 8192, one half each.
inline int LevelSample(const LevelRow& r, int x) {
    const float sx = (float)x * r.sxs;
    const int xi = (int)sx;
    int x0 = MP_MaxI(xi, 0);
    if (x0 >= r.w) x0 = r.w - 1;
    int x1 = MP_MaxI(x0 + 1, 0);
    if (x1 >= r.w) x1 = r.w - 1;
    const int fx = (int)((sx - (float)xi) * 16384.0f);
    // The two weights add up to 16384, so the sum is at most 65535 * 16384, which still fits a
    // signed 32-bit int. Each shift rounds down.
    const int left = (r.r0[x0] * (16384 - r.fy) + r.r1[x0] * r.fy) >> 14;
    const int right = (r.r0[x1] * (16384 - r.fy) + r.r1[x1] * r.fy) >> 14;
    return (left * (16384 - fx) + right * fx) >> 14;
}

// Average of the three levels: the full-scale map (already in the destination) and the two
// reduced maps scaled up to the full size; an empty level counts as a map of 1 everywhere.
void MP_FocusAverageRows(TaskFuncParams job) {
    const FocusJob& c = Ctx(job);
    for (u32 y = job.ystart; y < job.yend; ++y) {
        LevelRow rows[2];
        for (int l = 0; l < 2; ++l)
            if (c.levelMap[l]) rows[l] = LevelRowAt(c.levelMap[l], c.levelW[l], c.levelH[l], c.width, c.height, (int)y);
        u16* out = c.dst + (size_t)y * c.width;
        for (int x = 0; x < c.width; ++x) {
            // The destination is both input and output. A pixel reads no destination value but its
            // own, so bands can be averaged independently. With 900 at full scale, 600 from the
            // half level and an empty quarter level, the result is (900 + 600 + 1) / 3 = 500.
            u32 sum = out[x];
            for (int l = 0; l < 2; ++l) sum += c.levelMap[l] ? (u32)LevelSample(rows[l], x) : 1u;
            out[x] = (u16)(sum / c.divisor);
        }
    }
}

// ---- sampled gradients ----------------------------------------------------------------------

// First and last grid index i (offset -R + i * s) whose offset lies in lo..hi.
inline bool GridRange(int lo, int hi, int R, int s, int count, int* i0, int* i1) {
    // Shifting by R turns offsets into multiples of s; the first index is then rounded up and the
    // last rounded down. With R = 6, s = 2 and offsets -3..6 the indices are 2..6, that is offsets
    // -2..6. On an early false return the outputs are not set, so callers must fill in a range of
    // their own.
    const int a = lo + R, b = hi + R;
    if (b < 0 || a > 2 * R || a > b) return false;
    *i0 = a <= 0 ? 0 : (a + s - 1) / s;
    *i1 = b / s;
    if (*i1 > count - 1) *i1 = count - 1;
    return *i0 <= *i1;
}

// Sums of the sampled differences of G neighbouring pixels that share their row and column
// ranges; each pixel's sum is taken in the same order as for a pixel alone (directions with a
// as the outer and b as the inner loop, then rows, then columns), G running side by side.
template <bool Rgb, int G>
inline int PsfSums(const FocusJob& c, const float* T, int x, int y, int R, int s, const int* j0,
                   const int* j1, const int* k0, const int* k1, float* sum) {
    const int w = c.width;
    int n = 0;
    // a and b are the row and column shift between the two pixels compared, and index j0/j1 and
    // k0/k1 as a + 1 and b + 1. The zero shift is skipped, as it compares a pixel with itself.
    for (int a = -1; a <= 1; ++a) {
        if (j0[a + 1] > j1[a + 1]) continue;
        for (int b = -1; b <= 1; ++b) {
            if ((a == 0 && b == 0) || k0[b + 1] > k1[b + 1]) continue;
            for (int jj = j0[a + 1]; jj <= j1[a + 1]; ++jj) {
                const ptrdiff_t yj = y - R + jj * s;
                // Pixel P1 = (x + k, y + j), P2 = (x + b + k, y + a + j), k = -R + kk * s.
                const ptrdiff_t i1 = yj * w + x - R;
                const ptrdiff_t i2 = (yj + a) * w + x - R + b;
                for (int kk = k0[b + 1]; kk <= k1[b + 1]; ++kk) {
                    const ptrdiff_t o = (ptrdiff_t)kk * s;
                    for (int g = 0; g < G; ++g) {
                        if (Rgb) {
                            const u16* p1 = c.src + (i1 + o + g) * 3;
                            const u16* p2 = c.src + (i2 + o + g) * 3;
                            // The difference may be negative: T points to the middle of its table,
                            // where MP_FocusPsfTable has filled both sides.
                            sum[g] += T[(int)p1[0] - (int)p2[0]];
                            sum[g] += T[(int)p1[1] - (int)p2[1]];
                            sum[g] += T[(int)p1[2] - (int)p2[2]];
                        } else {
                            sum[g] += T[(int)c.lum[i1 + o + g] - (int)c.lum[i2 + o + g]];
                        }
                    }
                }
                // Counts table lookups per pixel, equal for all G pixels because they share their
                // ranges. A full window with R = 1 has 3 x 3 positions and 8 directions: 72
                // lookups for luminance, 216 for RGB.
                n += (Rgb ? 3 : 1) * (k1[b + 1] - k0[b + 1] + 1);
            }
        }
    }
    return n;
}

template <bool Rgb>
void PsfRows(const TaskFuncParams& job) {
    constexpr int G = 4;
    const FocusJob& c = Ctx(job);
    const float* T = MirrorF();
    const int w = c.width, h = c.height;
    const int R = c.r < 1 ? 1 : c.r;
    // The sampling step grows with the radius to limit the work: R = 20 gives 20 ^ 0.4 = 3.3, so s
    // = 3 and 14 positions per axis (offsets -20..19) instead of 41.
    const int s = MP_MaxI(1, (int)MP_Pow((float)R, 0.4f));
    const int count = 2 * R / s + 1;
    const int full0[3] = {0, 0, 0}, full1[3] = {count - 1, count - 1, count - 1};
    for (u32 yy = job.ystart; yy < job.yend; ++yy) {
        const int y = (int)yy;
        int j0[3], j1[3];
        // Row ranges for each vertical shift, such that both y + j and y + a + j lie inside the
        // image: for y = 0 and a = -1, j starts at 1. A shift without valid rows gets the range
        // 1..0, which PsfSums skips.
        for (int a = -1; a <= 1; ++a)
            if (!GridRange(MP_MaxI(-y, -y - a), MP_MinI(h - 1 - y, h - 1 - y - a), R, s, count, &j0[a + 1], &j1[a + 1])) {
                j0[a + 1] = 1;
                j1[a + 1] = 0;
            }
        u16* out = c.dst + (size_t)y * w;
        int x = 0;
        while (x < w) {
            // Pixels whose whole window and its shifts lie inside the row go G at a time.
            if (x >= R + 1 && x + G - 1 <= w - 2 - R) {
                // The leftmost column read is x - R - 1 and the rightmost x + G - 1 + R + 1, so
                // the condition above keeps both inside the row and the full index range is valid
                // for every b. With R = 6 and w = 100, groups may start at x = 7..89.
                float sum[G] = {};
                const int n = PsfSums<Rgb, G>(c, T, x, y, R, s, j0, j1, full0, full1, sum);
                for (int g = 0; g < G; ++g) out[x + g] = MapMeasure(c, sum[g] / (float)MP_MaxI(1, n));
                x += G;
                continue;
            }
            // Near the left and right edges the column ranges differ from pixel to pixel, so
            // pixels are taken singly with their own k0 and k1.
            int k0[3], k1[3];
            for (int b = -1; b <= 1; ++b)
                if (!GridRange(MP_MaxI(-x, -x - b), MP_MinI(w - 1 - x, w - 1 - x - b), R, s, count, &k0[b + 1], &k1[b + 1])) {
                    k0[b + 1] = 1;
                    k1[b + 1] = 0;
                }
            float sum[1] = {0.0f};
            const int n = PsfSums<Rgb, 1>(c, T, x, y, R, s, j0, j1, k0, k1, sum);
            // In a 1 x 1 image no pair exists and n is 0; the lower limit of 1 then gives a
            // measure of 0 instead of a division by zero.
            out[x] = MapMeasure(c, sum[0] / (float)MP_MaxI(1, n));
            ++x;
        }
    }
}

void MP_FocusPsfLumRows(TaskFuncParams job) { PsfRows<false>(job); }
void MP_FocusPsfRgbRows(TaskFuncParams job) { PsfRows<true>(job); }

// Difference table (|d| / 65535) ^ q for both signs of d.
struct PsfTableJob {
    float q;
};
// Context of the table pass; q has to be set before that pass is started.
PsfTableJob g_psfTable;

void MP_FocusPsfTable(TaskFuncParams job) {
    const PsfTableJob& t = *static_cast<const PsfTableJob*>(job.context);
    float* T = MirrorF();
    for (u32 i = job.ystart; i < job.yend; ++i) {
        const float v = MP_Pow((float)i * kInv65535, t.q);
        T[i] = v;
        // The cast comes before the minus sign because negating an unsigned i would wrap to a huge
        // positive index. Each i owns the entries i and -i, so bands never write the same entry.
        T[-(i32)i] = v;
    }
}

// Runs the sampled-gradient kernels over a square window from KernelSize, so no circle is set up.
// The RGB form reads the source directly and needs no scratch memory; the luminance form first
// builds a luminance map.
int RunPsf(bool rgb, int width, int height, u16* src, u16* dst, Params* params) {
    int rc = CheckArgs(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const size_t n = PixelCount(width, height);
    u16* lum = nullptr;
    if (!rgb) {
        lum = static_cast<u16*>(MP_GetScratchBuffer(n * sizeof(u16)));
        if (!lum) return MP_OUTOFMEMORY;
    }
    MapTarget target;
    if (!target.open(src, n * 6, dst, n)) return MP_OUTOFMEMORY;

    FocusJob& j = g_job;
    j.width = width;
    j.height = height;
    j.r = KernelSize(params);
    j.src = src;
    j.dst = target.out();
    j.weight = Gain(params);
    j.threshold = FocusThreshold(Kind::Psf, params, width, height);
    j.lw = LumWeights14(params, 16384.0f);
    j.lum = lum;
    const TaskFuncParams job = MakeJob(params, &j);

    // Exponents above 1 let one strong difference outweigh several weak ones: with 1.5, a single
    // 0.5 gives 0.354 but two of 0.25 give 0.25. The two kernels use different exponents, so the
    // table is rebuilt on every call, before the weight pass reads it.
    g_psfTable.q = rgb ? 1.25f : 1.5f;
    rc = RunTablePass(MP_FocusPsfTable, MakeJob(params, &g_psfTable));
    if (rc != MP_SUCCESS) return rc;
    if (!rgb) {
        rc = RunPrePass(MP_FocusLuminanceRows, job, height);
        if (rc != MP_SUCCESS) return rc;
    }
    if (MP_UI_GetAbort()) return MP_ABORTED;
    RunWeightSinglePass(rgb ? MP_FocusPsfRgbRows : MP_FocusPsfLumRows, job, height);
    target.commit();
    return MP_SUCCESS;
}

}  // namespace

// Single-scale form in two stages: a pre-pass writes the measure and its block sums for all rows,
// then MP_FocusWeightRows averages them over the circle. The second stage reads rows beyond its
// own band, so it must not start before the first is complete.
int MP_FocusStackByMeasure(int measure, int width, int height, u16* src, u16* dst, int, int,
                           Params* params) {
    int rc = CheckArgs(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const size_t n = PixelCount(width, height);
    float* buffer = static_cast<float*>(MP_GetScratchBuffer(n * 2 * sizeof(float)));
    if (!buffer) return MP_OUTOFMEMORY;
    MapTarget target;
    if (!target.open(src, n * 6, dst, n)) return MP_OUTOFMEMORY;

    FocusJob& j = g_job;
    FillMeasureSettings(j, measure, width, height, src, target.out(), params);
    j.m = buffer;
    // The scratch block holds two planes of n floats: the measures, followed by their block sums.
    j.K = buffer + n;
    const TaskFuncParams job = MakeJob(params, &j);

    rc = RunPrePass(MeasureWorker(measure), job, height);
    if (rc != MP_SUCCESS) return rc;
    if (MP_UI_GetAbort()) return MP_ABORTED;
    RunWeightPasses(MP_FocusWeightRows, job, height);
    target.commit();
    return MP_SUCCESS;
}

// Three-scale form: the measure and circle mean are computed at full, half and quarter size, one
// level after the other through the same job record, and the three maps are then averaged in the
// destination.
int MP_FocusStackByMeasurePyramid(int measure, int width, int height, u16* src, u16* dst, int, int,
                                  Params* params) {
    int rc = CheckArgs(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const size_t n = PixelCount(width, height);
    // One scratch block: the measure buffer for the full level, then the work area that holds
    // each reduced level's image (6 bytes a pixel) followed by its map (2 bytes); the half
    // level's map stays while the quarter level is computed behind it.
    const size_t w2 = (size_t)(width / 2) * (size_t)(height / 2);
    const size_t w4 = (size_t)(width / 4) * (size_t)(height / 4);
    // For 400 x 300 the measures take 960000 bytes; the reduced levels need (30000 + 7500) * 8 =
    // 300000 bytes behind them.
    float* buffer = static_cast<float*>(MP_GetScratchBuffer(n * 2 * sizeof(float) + (w2 + w4) * 8 + 16));
    if (!buffer) return MP_OUTOFMEMORY;
    u16* next = reinterpret_cast<u16*>(buffer + n * 2);
    MapTarget target;
    if (!target.open(src, n * 6, dst, n)) return MP_OUTOFMEMORY;
    u16* out = target.out();

    FocusJob& j = g_job;
    // Radius, block length and threshold are set once from the full image and kept for all levels.
    // A radius of 10 therefore spans about 40 source pixels to each side at quarter size, which is
    // what makes the levels respond to coarser detail.
    FillMeasureSettings(j, measure, width, height, src, out, params);
    j.m = buffer;
    j.divisor = 3;
    // The workers reach the record through a pointer, so later changes to j take effect in the
    // next run. Change it between runs, not while one is active.
    const TaskFuncParams job = MakeJob(params, &j);

    // Once the first level's map is being written the call runs to its end.
    bool committed = false;
    auto run = [&](MP_TaskFunc worker, int rows, int passes) {
        return RunBands(worker, job, rows, passes, committed);
    };

    const float scales[3] = {1.0f, 0.5f, 0.25f};
    for (int level = 0; level < 3; ++level) {
        const float s = scales[level];
        const int lw = (int)((float)width * s);
        const int lh = (int)((float)height * s);
        u16* levelMap = out;
        if (level > 0) {
            // Cleared before the size test because the record may still hold a pointer from an
            // earlier call. An image 3 pixels wide has no quarter level (3 * 0.25 truncates to 0),
            // and its null pointer tells the averaging to use 1.
            j.levelMap[level - 1] = nullptr;
            if (lw < 1 || lh < 1) continue;
            // Reduce the whole source into the work buffer.
            j.srcW = width;
            j.srcH = height;
            j.dstW = lw;
            j.dstH = lh;
            // Both reduced levels are made from the original source, not from one another, so
            // rounding does not add up across levels.
            j.rsrc = src;
            j.rdst = next;
            run(MP_FocusResampleBoxRows, lh, 1);
            j.src = next;
            // The map is placed behind the level's image, and `next` moves past both, so the
            // quarter level cannot overwrite the half level's map, which the final average still
            // needs.
            levelMap = next + (size_t)lw * lh * 3;
            next = levelMap + (size_t)lw * lh;
        } else {
            j.src = src;
        }
        j.width = lw;
        j.height = lh;
        j.dst = levelMap;
        // Each level reuses the measure buffer from its start, with the block sums directly behind
        // its own lw * lh measures. A level's weight pass must therefore finish before the next
        // level's measure pass begins.
        j.K = buffer + (size_t)lw * lh;
        rc = run(MeasureWorker(measure), lh, 1);
        if (rc != MP_SUCCESS) return rc;
        if (!committed) {
            // The last point at which the call can stop with the destination unwritten: at level 0
            // the weight pass that follows writes the full-size map into it.
            if (MP_UI_GetAbort()) return MP_ABORTED;
            committed = true;
        }
        run(MP_FocusWeightRows, lh, MP_PassesOf64Rows(lh));
        if (level > 0) {
            j.levelMap[level - 1] = levelMap;
            j.levelW[level - 1] = lw;
            j.levelH[level - 1] = lh;
        }
    }
    // The loop can leave the size and destination of a reduced level in the record; the averaging
    // needs the full size, both for its rows and for the scale to the level maps.
    j.width = width;
    j.height = height;
    j.dst = out;
    run(MP_FocusAverageRows, height, 1);
    target.commit();
    return MP_SUCCESS;
}

// The two circle-contrast kernels share RunLinLum; the flag selects running sums (lin) or a
// luminance map (lum).
int MP_calcPixelHDRfocusstacklin(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return RunLinLum(true, width, height, src, dst, params);
}
int MP_calcPixelHDRfocusstacklum(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return RunLinLum(false, width, height, src, dst, params);
}
// This and the next three functions bind one measure each to the single-scale form. The two ints
// are passed on but not read there.
int MP_calcPixelHDRfocusstackmce(int width, int height, u16* src, u16* dst, int sb, int db, Params* params) {
    return MP_FocusStackByMeasure(eFOCUS_MCE, width, height, src, dst, sb, db, params);
}
int MP_calcPixelHDRfocusstackmse(int width, int height, u16* src, u16* dst, int sb, int db, Params* params) {
    return MP_FocusStackByMeasure(eFOCUS_MSE, width, height, src, dst, sb, db, params);
}
int MP_calcPixelHDRfocusstackvar(int width, int height, u16* src, u16* dst, int sb, int db, Params* params) {
    return MP_FocusStackByMeasure(eFOCUS_VAR, width, height, src, dst, sb, db, params);
}
int MP_calcPixelHDRfocusstackrgb(int width, int height, u16* src, u16* dst, int sb, int db, Params* params) {
    return MP_FocusStackByMeasure(eFOCUS_RGB, width, height, src, dst, sb, db, params);
}
// The same four measures in the three-scale form, with the same argument list, so either set can
// be called in the same way.
int MP_calcPixelHDRfocusstackpyramidmce(int width, int height, u16* src, u16* dst, int sb, int db,
                                        Params* params) {
    return MP_FocusStackByMeasurePyramid(eFOCUS_MCE, width, height, src, dst, sb, db, params);
}
int MP_calcPixelHDRfocusstackpyramidmse(int width, int height, u16* src, u16* dst, int sb, int db,
                                        Params* params) {
    return MP_FocusStackByMeasurePyramid(eFOCUS_MSE, width, height, src, dst, sb, db, params);
}
int MP_calcPixelHDRfocusstackpyramidvar(int width, int height, u16* src, u16* dst, int sb, int db,
                                        Params* params) {
    return MP_FocusStackByMeasurePyramid(eFOCUS_VAR, width, height, src, dst, sb, db, params);
}
int MP_calcPixelHDRfocusstackpyramidrgb(int width, int height, u16* src, u16* dst, int sb, int db,
                                        Params* params) {
    return MP_FocusStackByMeasurePyramid(eFOCUS_RGB, width, height, src, dst, sb, db, params);
}
// The sampled-gradient pair: false compares luminance, true compares the three channels
// separately, which takes three lookups per pixel pair instead of one.
int MP_calcPixelHDRfocusstackpsflum(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return RunPsf(false, width, height, src, dst, params);
}
int MP_calcPixelHDRfocusstackpsfrgb(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return RunPsf(true, width, height, src, dst, params);
}
