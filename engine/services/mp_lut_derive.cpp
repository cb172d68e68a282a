// Look-up tables made from pictures: Hald images, picture statistics, image differences.
#include "services/mp_lut_derive.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "core/mp_bands.h"
#include "core/mp_helpers.h"
#include "core/mp_settings.h"
#include "core/mp_tasks.h"

namespace {

// The node count of a 64-point table, 262144. The difference code also uses it as the stride from
// one job's set of cells to the next.
constexpr int kMaxNodes = 64 * 64 * 64;

inline float Clamp01(float v) { return MP_ClampF(v, 0.0f, 1.0f); }

// ---- Hald images ------------------------------------------------------------------------------

struct HaldFillJob {
    int level = 0;
    u16* image = nullptr;
};

// A row holds one blue index and L neighbouring green indices, so blue is computed once per row
// and green is split into a row part and a column part. With level 5 (25 points, side 125), row 7,
// column 30 is pixel 905: red 30 mod 25 = 5, green (7 mod 5) x 5 + 30 div 25 = 11, blue 7 div 5 =
// 1, and 5 + 11 x 25 + 1 x 625 = 905 again.
void HaldFillWorker(TaskFuncParams job) {
    const HaldFillJob& a = *static_cast<const HaldFillJob*>(job.context);
    const int L = a.level, n = L * L, W = L * n;
    const float top = (float)(n - 1);
    for (u32 y = job.ystart; y < job.yend; ++y) {
        u16* px = a.image + (size_t)y * (size_t)W * 3;
        const int greenHigh = ((int)y % L) * L;
        const float blue = (float)((int)y / L) / top * 65536.0f;
        const u16 b = (u16)MP_ClampI((int)blue, 0, 65535);
        for (int x = 0; x < W; ++x, px += 3) {
            const float red = (float)(x % n) / top * 65536.0f;
            const float green = (float)(greenHigh + x / n) / top * 65536.0f;
            // The last index yields exactly 65536, which would wrap to 0 in a u16; the clamp turns
            // it into 65535.
            px[0] = (u16)MP_ClampI((int)red, 0, 65535);
            px[1] = (u16)MP_ClampI((int)green, 0, 65535);
            px[2] = b;
        }
    }
}

struct HaldReadJob {
    const u16* image = nullptr;
    int side = 0;
    float* table = nullptr;
};

inline void HaldNode(const u16* px, float* e) {
    e[0] = Clamp01((float)px[0] / 65535.0f);
    e[1] = Clamp01((float)px[1] / 65535.0f);
    e[2] = Clamp01((float)px[2] / 65535.0f);
}

// Sides 125 and 512: image row y holds the nodes y W .. y W + W - 1.
void HaldReadRowsWorker(TaskFuncParams job) {
    // The image has as many pixels as the table has nodes (125 x 125 = 25 x 25 x 25, 512 x 512 =
    // 64 x 64 x 64) and both run red fastest, so pixel p becomes node p directly.
    const HaldReadJob& a = *static_cast<const HaldReadJob*>(job.context);
    const size_t W = (size_t)a.side;
    for (u32 y = job.ystart; y < job.yend; ++y)
        for (size_t x = 0; x < W; ++x) {
            const size_t p = (size_t)y * W + x;
            HaldNode(a.image + p * 3, a.table + p * 3);
        }
}

// Side 4096: band over the blue index of the 64-point table.
void HaldReadSampledWorker(TaskFuncParams job) {
    const HaldReadJob& a = *static_cast<const HaldReadJob*>(job.context);
    for (u32 b = job.ystart; b < job.yend; ++b)
        for (int g = 0; g < 64; ++g)
            for (int r = 0; r < 64; ++r) {
                // Integer division spreads the 64 indices over 0..255 and meets both ends: 0 gives
                // 0, 1 gives 4, 22 gives 89 and 63 gives 255, so black and white are taken from
                // the grid's own corners.
                const size_t R = (size_t)(r * 255 / 63), G = (size_t)(g * 255 / 63), B = (size_t)(b * 255 / 63);
                const size_t p = R + 256 * G + 65536 * B;
                HaldNode(a.image + p * 3, a.table + ((size_t)r + 64 * (size_t)g + 4096 * (size_t)b) * 3);
            }
}

// ---- Picture statistics -----------------------------------------------------------------------

constexpr int kStatBlockRows = 16;  // hue sums per block of rows: the same bits with any band split

// Counts are integers and may be gathered per job, since they add up the same in any order. The
// hue sums are doubles, whose rounding depends on the order of addition, so they are kept per
// block and joined in block order.
struct StatJob {
    int width = 0, height = 0;
    const u16* picture = nullptr;
    u32* histograms = nullptr;  // per job: red, green, blue, 65536 counters each
    double* blockHue = nullptr; // per block: 360 sums
};

// The band runs over blocks, not rows: ystart and yend are block numbers, and the last block is
// cut off at the image height. Both arrays must arrive zeroed, because this only adds to them.
void StatWorker(TaskFuncParams job) {
    const StatJob& a = *static_cast<const StatJob*>(job.context);
    u32* hist = a.histograms + (size_t)job.jobindex * 3 * 65536;
    for (u32 block = job.ystart; block < job.yend; ++block) {
        double* hue = a.blockHue + (size_t)block * 360;
        const int y0 = (int)block * kStatBlockRows;
        const int y1 = std::min(a.height, y0 + kStatBlockRows);
        for (int y = y0; y < y1; ++y) {
            const u16* px = a.picture + (size_t)y * (size_t)a.width * 3;
            for (int x = 0; x < a.width; ++x, px += 3) {
                ++hist[px[0]];
                ++hist[65536 + px[1]];
                ++hist[131072 + px[2]];
                float h = 0.0f, s = 0.0f, v = 0.0f;
                MP_RGBToHSV((float)px[0] / 65535.0f, (float)px[1] / 65535.0f, (float)px[2] / 65535.0f, &h, &s, &v);
                const int i = MP_ClampI((int)(h * 359.0f), 0, 359);
                // The small exponent lets pale pixels count almost like vivid ones: saturation
                // 0.001 still adds about 0.5 and 0.1 adds about 0.79, while a grey pixel adds 0.
                hue[i] += (double)powf(s, 0.1f);
            }
        }
    }
}

// Everything a node needs from the picture: n quantiles per channel in 0..65536, one gamma per
// channel and the smoothed hue weights. The pointers refer to locals of MP_LUTFromImageStatistics,
// which must outlive the band run.
struct StatTableJob {
    int n = 0, kinds = 0;
    const int* q[3] = {nullptr, nullptr, nullptr};
    float gamma[3] = {1.0f, 1.0f, 1.0f};
    const float* smooth = nullptr;  // 360
    float* table = nullptr;
};

void StatTableWorker(TaskFuncParams job) {
    const StatTableJob& a = *static_cast<const StatTableJob*>(job.context);
    const int N = a.n;
    const float top = (float)(N - 1);
    for (u32 k = job.ystart; k < job.yend; ++k)
        for (int j = 0; j < N; ++j)
            for (int i = 0; i < N; ++i) {
                const int index[3] = {i, j, (int)k};
                float x[3], t[3];
                for (int c = 0; c < 3; ++c) {
                    x[c] = (float)index[c] / top;
                    // The curve is 40 percent picture quantile and 60 percent identity, so it
                    // stays within 0..1 and powf gets no negative base. For input 0.5 with
                    // quantile 16384 the base is 0.4 x 0.25 + 0.3 = 0.4.
                    const float base = 0.4f * (float)a.q[c][index[c]] / 65536.0f + 0.6f * x[c];
                    t[c] = powf(base, a.gamma[c]);
                }
                float hue = 0.0f, sat = 0.0f, val = 0.0f;
                MP_RGBToHSV(x[0], x[1], x[2], &hue, &sat, &val);
                const int hi = MP_ClampI((int)(hue * 359.0f), 0, 359);
                // The opposite hue, wrapped into 0..359: bin 200 gives 380 and then 20.
                int ho = hi + 180;
                if (ho > 359) ho -= 360;
                const float L = 0.299f * t[0] + 0.587f * t[1] + 0.114f * t[2];
                float sum[3] = {0.0f, 0.0f, 0.0f};
                float count = 0.0f;
                if (a.kinds & 1) {
                    for (int c = 0; c < 3; ++c) sum[c] += t[c];
                    count += 1.0f;
                }
                if (a.kinds & 2) {
                    // A hue that is common in the picture keeps the curve's colour, and a rare one
                    // fades towards the grey L. A smoothed weight of 0.0625 gives w = 0.5, and a
                    // weight of 0 gives pure grey.
                    const float w = powf(a.smooth[hi], 0.25f);
                    for (int c = 0; c < 3; ++c) sum[c] += w * t[c] + (1.0f - w) * L;
                    count += 1.0f;
                }
                if (a.kinds & 4) {
                    // The same fade, but a hue also keeps its colour when its opposite is common
                    // in the picture. The square root is stricter than the fourth root above: it
                    // takes a weight of 0.25 to reach w = 0.5.
                    const float w = powf(MP_MaxF(a.smooth[hi], a.smooth[ho]), 0.5f);
                    for (int c = 0; c < 3; ++c) sum[c] += w * t[c] + (1.0f - w) * L;
                    count += 1.0f;
                }
                // Averages the selected kinds; the lower bound of 1 avoids 0 / 0 when no kind bit
                // is set.
                const float d = MP_MaxF(1.0f, count);
                float* e = a.table + ((size_t)i + (size_t)j * N + (size_t)k * N * N) * 3;
                for (int c = 0; c < 3; ++c) e[c] = Clamp01(sum[c] / d);
            }
}

// ---- Image differences ------------------------------------------------------------------------

constexpr int kDiffN = 64;

// The `after` colours collected for one node, as plain integer sums and a count. At 32 bytes a
// cell, a full set takes 8 MB.
struct DiffCell {
    u64 sum[3];
    u64 count;
};

struct DiffJob {
    int width = 0, height = 0, step = 1;
    const u16* after = nullptr;
    const u16* before = nullptr;
    DiffCell* cells = nullptr;  // per job: kMaxNodes cells
    int jobs = 1;
};

// Truncates to the node at or below the colour, so the result stays within 0..63 per channel:
// 32768 falls into index 31, and only 65535 reaches index 63.
inline int DiffCellOf(const u16* px) {
    const int r = (int)((float)px[0] / 65535.0f * 63.0f);
    const int g = (int)((float)px[1] / 65535.0f * 63.0f);
    const int b = (int)((float)px[2] / 65535.0f * 63.0f);
    return r + g * kDiffN + b * kDiffN * kDiffN;
}

inline void DiffAdd(DiffCell& c, u32 r, u32 g, u32 b) {
    c.sum[0] += r;
    c.sum[1] += g;
    c.sum[2] += b;
    ++c.count;
}

// Adds each `after` colour to the cell chosen by the `before` colour at the same position. It
// writes only to the set of its own jobindex, so no locking is needed.
void DiffWorker(TaskFuncParams job) {
    const DiffJob& a = *static_cast<const DiffJob*>(job.context);
    DiffCell* cells = a.cells + (size_t)job.jobindex * kMaxNodes;
    const size_t W = (size_t)a.width;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* src = a.before + (size_t)y * W * 3;
        const u16* dst = a.after + (size_t)y * W * 3;
        // Direct pass.
        for (size_t x = 0; x < W; ++x)
            DiffAdd(cells[DiffCellOf(src + x * 3)], dst[x * 3], dst[x * 3 + 1], dst[x * 3 + 2]);
        // Scaled passes on every step-th row, in pixel pairs (an odd width leaves the last column).
        if (y % (u32)a.step != 0) continue;
        for (size_t x = 0; x + 1 < W; x += 2)
            for (int p = 0; p < 2; ++p) {
                const u16* s = src + (x + p) * 3;
                const u16* d = dst + (x + p) * 3;
                // Scaling both pixels of a pair by the same factor yields samples for darker cells
                // that the picture itself may not contain. With f = 125 a `before` value of 40000
                // becomes 19531 and lands in index 18. The largest product, 65535 x 255, still
                // fits a u32.
                for (u32 f = 5; f <= 255; f += 10) {
                    const u32 sr = ((u32)s[0] * f) >> 8, sg = ((u32)s[1] * f) >> 8, sb = ((u32)s[2] * f) >> 8;
                    const int cell = (int)((63u * sr) >> 16) + (int)((63u * sg) >> 16) * kDiffN +
                                     (int)((63u * sb) >> 16) * kDiffN * kDiffN;
                    DiffAdd(cells[cell], ((u32)d[0] * f) >> 8, ((u32)d[1] * f) >> 8, ((u32)d[2] * f) >> 8);
                }
            }
    }
}

// Adds the cells of jobs 1.. into job 0's, in bands of cells (integer sums: any order).
void DiffMergeWorker(TaskFuncParams job) {
    // Each cell index belongs to one band, so the bands can write to job 0's set side by side. All
    // direct and scaled passes must have finished before this runs.
    const DiffJob& a = *static_cast<const DiffJob*>(job.context);
    for (u32 i = job.ystart; i < job.yend; ++i) {
        DiffCell& t = a.cells[i];
        for (int j = 1; j < a.jobs; ++j) {
            const DiffCell& s = a.cells[(size_t)j * kMaxNodes + i];
            for (int c = 0; c < 3; ++c) t.sum[c] += s.sum[c];
            t.count += s.count;
        }
    }
}

// Here a band row is a whole job set of kMaxNodes cells, not an image row.
void DiffClearWorker(TaskFuncParams job) {
    const DiffJob& a = *static_cast<const DiffJob*>(job.context);
    std::memset(a.cells + (size_t)job.ystart * kMaxNodes, 0, sizeof(DiffCell) * kMaxNodes * (job.yend - job.ystart));
}

}  // namespace

// ---- Hald images ------------------------------------------------------------------------------

int MP_HaldLevelOfPoints(int points) { return (int)std::sqrt((double)points + 0.01); }

int MP_FillHaldIdentity(int level, u16* image) {
    if (!image) return MP_ZEROPOINTER;
    // Level 1 would have a single point per axis and divide by n - 1 = 0.
    if (level < 2 || level > 16) return MP_NORESOLUTION;
    MP_EngineGuard guard;
    HaldFillJob a;
    a.level = level;
    a.image = image;
    TaskFuncParams templ{};
    templ.context = &a;
    MP_RunBandsComplete(HaldFillWorker, templ, MP_HaldSide(level));
    return MP_SUCCESS;
}

// The sides are the cubes of levels 5, 8 and 16. Level 16 has 256 points per axis, more than a
// table has room for, hence 64. MP_HaldToLUT turns the 0 into MP_WRONGFORMAT.
int MP_HaldTableSize(int side) {
    switch (side) {
        case 125: return 25;
        case 512: return 64;
        case 4096: return 64;
        default: return 0;
    }
}

int MP_HaldToLUT(const u16* image, int side, float* table, int* size) {
    if (!image || !table || !size) return MP_ZEROPOINTER;
    const int n = MP_HaldTableSize(side);
    if (n == 0) return MP_WRONGFORMAT;
    MP_EngineGuard guard;
    // Last look at the abort flag before the table is written, so an aborted call changes neither
    // the table nor *size.
    if (MP_UI_GetAbort()) return MP_ABORTED;
    HaldReadJob a;
    a.image = image;
    a.side = side;
    a.table = table;
    TaskFuncParams templ{};
    templ.context = &a;
    if (side == 4096)
        MP_RunBandsComplete(HaldReadSampledWorker, templ, 64);
    else
        MP_RunBandsComplete(HaldReadRowsWorker, templ, side);
    *size = n;
    return MP_SUCCESS;
}

// ---- Picture statistics -----------------------------------------------------------------------

int MP_LUTFromImageStatistics(int width, int height, const u16* picture, int n, int kinds, float* table) {
    if (!picture || !table) return MP_ZEROPOINTER;
    // n - 1 is a divisor below, so n must be at least 2. The pixel limit keeps the u32 counters
    // and their running totals from overflowing; the product is formed in 64 bits so that the test
    // itself can't overflow.
    if (width < 1 || height < 1 || n < 2 || n > 64 || (i64)width * height > 0x7fffffffLL) return MP_NORESOLUTION;
    MP_EngineGuard guard;
    const double start = MP_TimerNow();
    const int blocks = (height + kStatBlockRows - 1) / kStatBlockRows;
    const int jobs = std::min(MP_BandJobs(), blocks);
    // The trailing parentheses zero the arrays, which StatWorker relies on. The number of sets
    // must match the job count given to MP_RunBands, because the worker picks its set by jobindex.
    std::unique_ptr<u32[]> histograms(new (std::nothrow) u32[(size_t)jobs * 3 * 65536]());
    std::unique_ptr<double[]> blockHue(new (std::nothrow) double[(size_t)blocks * 360]());
    if (!histograms || !blockHue) return MP_OUTOFMEMORY;

    StatJob a;
    a.width = width;
    a.height = height;
    a.picture = picture;
    a.histograms = histograms.get();
    a.blockHue = blockHue.get();
    TaskFuncParams templ{};
    templ.context = &a;
    if (MP_RunBands(StatWorker, templ, blocks, 1, 0, false, jobs) != MP_SUCCESS) return MP_ABORTED;

    // Cumulative histograms (job 0 collects) and the quantiles of the n points.
    const i64 pixels = (i64)width * height;
    std::vector<int> q[3];
    for (int c = 0; c < 3; ++c) {
        u32* h = histograms.get() + (size_t)c * 65536;
        for (int j = 1; j < jobs; ++j) {
            const u32* o = histograms.get() + (size_t)j * 3 * 65536 + (size_t)c * 65536;
            for (int b = 0; b < 65536; ++b) h[b] += o[b];
        }
        // From here h[b] is the number of pixels with a value of at most b, and h[65535] is the
        // pixel count.
        for (int b = 1; b < 65536; ++b) h[b] += h[b - 1];
        q[c].assign((size_t)n, 65536);
        int bin = 0;
        for (int p = 0; p < n; ++p) {
            const i64 t = (i64)p * pixels / (n - 1);
            // The lower half looks for the first bin whose count exceeds the threshold, the upper
            // half for the first that reaches it. With 100 pixels and n = 5 the thresholds are 0,
            // 25, 50, 75 and 100: point 0 skips empty bins to the darkest value present, and point
            // 4 stops at the brightest. A strict test there would find no bin, as no count exceeds
            // 100.
            const bool strict = p < n / 2;
            // The thresholds only grow: the search goes on from the last bin found.
            while (bin < 65536 && (strict ? (i64)h[bin] <= t : (i64)h[bin] < t)) ++bin;
            q[c][(size_t)p] = bin;  // 65536 when no bin qualifies
        }
    }

    // Hue weights in block order, then the smoothing.
    float H[360], S[360];
    for (int i = 0; i < 360; ++i) {
        double sum = 0.0;
        for (int b = 0; b < blocks; ++b) sum += blockHue[(size_t)b * 360 + i];
        // Dividing by the pixel count makes the weight independent of the picture size. If all
        // pixels share one fully saturated hue, its bin gets 30.
        H[i] = (float)sum / (float)pixels * 30.0f;
    }
    float weight[121], weightSum = 0.0f;
    // A squared triangle: 1 at the centre, 0.25 at 30 bins and 0 at 60. The weights sum to about
    // 40, so a lone bin of 30 is smoothed to about 0.75 at its place and 0.19 at 30 bins away.
    for (int d = -60; d <= 60; ++d) {
        const float w = (float)(60 - std::abs(d)) / 60.0f;
        weight[d + 60] = w * w;
        weightSum += w * w;
    }
    for (int i = 0; i < 360; ++i) {
        float sum = 0.0f;
        // The double modulo wraps negative indices around the hue circle: i = 10, d = -60 gives
        // -50 and then 310.
        for (int d = -60; d <= 60; ++d) sum += weight[d + 60] * H[((i + d) % 360 + 360) % 360];
        S[i] = MP_ClampF(sum / weightSum, 0.0f, 1.0f);
    }

    StatTableJob t;
    t.n = n;
    t.kinds = kinds;
    for (int c = 0; c < 3; ++c) {
        t.q[c] = q[c].data();
        // Gamma follows the middle quantile and lies between 0.45 and 1.55. A dark picture with
        // its middle at 16384 gets (0.5 - 0.25) x 1.1 + 1 = 1.275, which darkens the curve; a
        // middle of 32768 leaves it at 1.
        t.gamma[c] = (0.5f - (float)q[c][(size_t)(n / 2)] / 65536.0f) * 1.1f + 1.0f;
    }
    t.smooth = S;
    t.table = table;
    templ.context = &t;
    // Up to here only local buffers have been written, so an abort leaves the caller's table as it
    // was.
    if (MP_UI_GetAbort()) return MP_ABORTED;
    MP_RunBandsComplete(StatTableWorker, templ, n);
    MP_DebugPrintf("%11.4f ms MP_LUTFromImageStatistics \r\n", MP_TimerElapsedMs(start));
    return MP_SUCCESS;
}

// ---- Image differences ------------------------------------------------------------------------

int MP_LUTDifferenceRowStep(i64 pixels) {
    if (pixels > 640000000) return 10;
    if (pixels > 490000000) return 9;
    if (pixels > 360000000) return 8;
    if (pixels > 250000000) return 7;
    if (pixels > 160000000) return 6;
    if (pixels > 90000000) return 4;
    if (pixels > 40000000) return 3;
    if (pixels > 10000000) return 2;
    return 1;
}

int MP_LUTFromImageDifference(int width, int height, const u16* after, const u16* before, float* table) {
    if (!after || !before || !table) return MP_ZEROPOINTER;
    if (width < 1 || height < 1) return MP_NORESOLUTION;
    MP_EngineGuard guard;
    const double start = MP_TimerNow();
    // Integer sums per job: exact, so the bands may be cut anywhere. At most 8 sets (8 MB each).
    const int jobs = std::max(1, std::min({MP_BandJobs(), 8, height}));
    // Left uninitialised here: DiffClearWorker zeroes the sets on the pool and must run before
    // DiffWorker adds to them.
    std::unique_ptr<DiffCell[]> cells(new (std::nothrow) DiffCell[(size_t)jobs * kMaxNodes]);
    std::unique_ptr<double[]> sums(new (std::nothrow) double[(size_t)kMaxNodes * 4]);
    if (!cells || !sums) return MP_OUTOFMEMORY;

    DiffJob a;
    a.width = width;
    a.height = height;
    a.step = MP_LUTDifferenceRowStep((i64)width * height);
    a.after = after;
    a.before = before;
    a.cells = cells.get();
    a.jobs = jobs;
    TaskFuncParams templ{};
    templ.context = &a;
    MP_RunBandsComplete(DiffClearWorker, templ, jobs, 1, jobs);
    if (MP_RunBands(DiffWorker, templ, height, 1, 0, false, jobs) != MP_SUCCESS) return MP_ABORTED;
    // With a single job its set already holds the totals.
    if (jobs > 1 && MP_RunBands(DiffMergeWorker, templ, kMaxNodes, 1, 0, false) != MP_SUCCESS) return MP_ABORTED;
    MP_DebugPrintf("%11.4f ms MP_LUTFromImageDifference passes, row step %d \r\n", MP_TimerElapsedMs(start), a.step);

    // The prior (the node's own colour, weight 0.25) and the samples.
    const int N = kDiffN;
    for (int b = 0; b < N; ++b)
        for (int g = 0; g < N; ++g)
            for (int r = 0; r < N; ++r) {
                const size_t i = (size_t)r + (size_t)g * N + (size_t)b * N * N;
                const DiffCell& c = cells[i];
                const int own[3] = {r, g, b};
                // The prior pulls thinly sampled nodes towards their own colour. Red index 21
                // stands for 21845 and starts with 5461.25 at weight 0.25; a single sample of
                // 30000 makes it 35461.25 / 1.25 = 28369. Many samples make the prior negligible.
                for (int k = 0; k < 3; ++k)
                    sums[i * 4 + k] = (double)(0.25f * 65535.0f * (float)own[k] / (float)(N - 1)) + (double)c.sum[k];
                sums[i * 4 + 3] = 0.25 + (double)c.count;
            }

    // Nodes without samples take the mean of their sampled neighbours' means; a filled node
    // counts as sampled for the nodes after it in the same round.
    for (int round = 0; round < 64; ++round) {
        int open = 0;
        // The scan order, blue innermost, is part of the result, because nodes filled earlier feed
        // later ones. Splitting or reordering these loops would change the table.
        for (int r = 0; r < N; ++r)
            for (int g = 0; g < N; ++g)
                for (int b = 0; b < N; ++b) {
                    double* cell = &sums[((size_t)r + (size_t)g * N + (size_t)b * N * N) * 4];
                    // A weight below 1 means the node has only its prior of 0.25; a single sample
                    // already brings it to 1.25. The same test below keeps the node from counting
                    // itself as a neighbour.
                    if (cell[3] >= 1.0) continue;
                    double total[3] = {0.0, 0.0, 0.0};
                    int found = 0;
                    for (int nb = std::max(0, b - 1); nb <= std::min(N - 1, b + 1); ++nb)
                        for (int ng = std::max(0, g - 1); ng <= std::min(N - 1, g + 1); ++ng)
                            for (int nr = std::max(0, r - 1); nr <= std::min(N - 1, r + 1); ++nr) {
                                const double* o = &sums[((size_t)nr + (size_t)ng * N + (size_t)nb * N * N) * 4];
                                if (o[3] < 1.0) continue;
                                for (int k = 0; k < 3; ++k) total[k] += o[k] / o[3];
                                ++found;
                            }
                    if (found == 0) {
                        ++open;
                        continue;
                    }
                    // Overwrites rather than adds, so the prior drops out. The sum of the means
                    // with the number found as weight gives their plain mean, and the weight of at
                    // least 1 marks the node as filled.
                    for (int k = 0; k < 3; ++k) cell[k] = total[k];
                    cell[3] = (double)found;
                }
        if (open == 0) break;
    }

    for (size_t i = 0; i < (size_t)kMaxNodes; ++i)
        for (int k = 0; k < 3; ++k)
            table[i * 3 + k] = Clamp01((float)(sums[i * 4 + k] / sums[i * 4 + 3] / 65535.0));
    MP_DebugPrintf("%11.4f ms MP_LUTFromImageDifference \r\n", MP_TimerElapsedMs(start));
    return MP_SUCCESS;
}
