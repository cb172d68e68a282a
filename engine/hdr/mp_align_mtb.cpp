// Alignment bitmaps: threshold bitmaps of 2, 4 or 6 grey levels cut at fixed quantiles of the
// 14-bit luminance, their box smoothing and comparison, and the banded machinery of the
// alignment routines (per-group job contexts, bands that always complete, banded copy).
#include <cstdlib>
#include <cstring>
#include <new>

#include "hdr/mp_align.h"
#include "core/mp_helpers.h"
#include "core/mp_settings.h"

namespace {

// One context per task group, found by group number. A pass writes its parameters here and its
// bands read them through job.context, so two passes of the same group must not overlap, while
// passes of different groups each have their own.
MP_AlignJobContext g_alignContexts[MP_MAX_TASKGROUPS];

// The flag is set only after the worker has returned, and each band sets its own element, so
// MP_RunAlignBands can tell finished bands from those that never started.
void bandTrampoline(TaskFuncParams job) {
    auto* ctx = static_cast<MP_AlignJobContext*>(job.context);
    ctx->worker(job);
    ctx->bandDone[job.jobindex] = 1;
}

// Repeats the edge pixel for positions outside 0..hi; hi must be at least 0.
inline int clampIndex(int v, int hi) { return v < 0 ? 0 : (v > hi ? hi : v); }

// The weights are in units of 1/16384, cut toward zero: 0.25 becomes 4096. lum14 relies on this
// scale.
void lumWeights(int* wr, int* wg, int* wb) {
    float lr, lg, lb;
    MP_UI_GetLuminanceWeights(&lr, &lg, &lb);
    *wr = (int)(lr * 16384.0f);
    *wg = (int)(lg * 16384.0f);
    *wb = (int)(lb * 16384.0f);
}

// With weights that add up to 16384 a white pixel gives 65535 * 16384 >> 16 = 16383, and the sum
// still fits a signed 32-bit int.
inline int lum14(const u16* p, int wr, int wg, int wb) {
    return ((int)p[0] * wr + (int)p[1] * wg + (int)p[2] * wb) >> 16;
}

// Quantile bins of increasing percentages over a 16384-bin histogram of n samples: the first
// bin whose accumulated count (itself included) exceeds trunc(n * p / 100); one running scan.
void quantileBins(const u32* hist, u64 n, const int* percents, int count, int* bins) {
    // bin and acc carry over from one percentage to the next, so the percentages must not
    // decrease. With hist[0] = 20, hist[1] = 30 and n = 50, 17 % gives threshold 8 and bin 0; 50 %
    // gives threshold 25, steps past bin 0 and stops at bin 1.
    int bin = 0;
    u64 acc = 0;
    for (int i = 0; i < count; ++i) {
        const u64 threshold = (u64)((double)n * (double)percents[i] / 100.0);
        while (bin <= 16382 && acc + hist[bin] <= threshold) acc += hist[bin++];
        // Bin 16383 is the result when all lower bins together do not exceed the threshold; its
        // own count is not read.
        bins[i] = bin <= 16382 ? bin : 16383;
    }
}

// The level table of a bitmap: thresholds at the quantiles of the image's luminance histogram.
struct MTBKind {
    // When false, the histogram takes only about 400 columns and rows of a large image; the bitmap
    // itself still covers every pixel.
    bool sampleEveryPixel;
    const int* percents;
    // Holds count + 1 entries: levels[i] applies below threshold i, the last one from the highest
    // threshold upward.
    const u8* levels;
    // The three indices select which thresholds are reported to the caller as lo, median and hi.
    int count, loIdx, medIdx, hiIdx;
};

// Only the 95 % threshold shapes the two-level bitmap, since the first three levels are all 0; the
// 17 % and 50 % cuts are there to report lo and median.
const int kPercents2[3] = {17, 50, 95};
const u8 kLevels2[4] = {0, 0, 0, 1};
const int kPercents4[3] = {17, 50, 83};
const u8 kLevels4[4] = {0, 1, 2, 3};
const int kPercents6[5] = {17, 33, 50, 66, 83};
const u8 kLevels6[6] = {0, 1, 2, 3, 4, 5};
const MTBKind kMTB2{true, kPercents2, kLevels2, 3, 0, 1, 2};
const MTBKind kMTB4{false, kPercents4, kLevels4, 3, 0, 1, 2};
const MTBKind kMTB6{false, kPercents6, kLevels6, 5, 0, 2, 4};

// Must choose the same kind as MP_CalcMTBByMode, otherwise MP_CompareSmoothedMTBRows would cut the
// image at other levels than the bitmap builders do.
const MTBKind& MTBKindOfMode() {
    switch (MP_UI_GetAlignMTBSize()) {
    case 2: return kMTB2;
    case 6: return kMTB6;
    default: return kMTB4;
    }
}

// Turns the luminance histogram into a lookup from 14-bit luminance to grey level; table must have
// room for 16384 entries.
void buildMTBTable(const MTBKind& kind, const u16* image, int w, int h, int wr, int wg, int wb, u8* table,
                   float* lo, float* median, float* hi) {
    // 64 KB kept off the stack and separate for each thread, so groups working on different
    // threads do not mix their counts. It outlives the call and therefore has to be cleared each
    // time.
    static thread_local u32 hist[16384];
    std::memset(hist, 0, sizeof(hist));
    u64 n = 0;
    int sx = 1, sy = 1;
    if (!kind.sampleEveryPixel) {
        // Example: w = 6000 gives a step of 15 and 400 sampled columns; below 800 pixels the step
        // stays 1.
        sx = MP_MaxI(w / 400, 1);
        sy = MP_MaxI(h / 400, 1);
    }
    for (int y = 0; y < h; y += sy) {
        const u16* row = image + (size_t)y * w * 3;
        for (int x = 0; x < w; x += sx) {
            // The mask keeps the index inside the histogram whatever the weights add up to;
            // MP_ApplyLumTableRows and levelAt apply the same mask, so they look up what was
            // counted here.
            ++hist[lum14(row + (size_t)x * 3, wr, wg, wb) & 16383];
            ++n;
        }
    }

    int bins[5];
    quantileBins(hist, n, kind.percents, kind.count, bins);
    const float inv = 1.0f / 16383.0f;
    float fractions[5];
    int bounds[5];
    for (int i = 0; i < kind.count; ++i) {
        fractions[i] = (float)bins[i] * inv;
        // The cut is derived from the fraction that is reported, not straight from the bin, so
        // both rest on the same float value.
        bounds[i] = (int)(fractions[i] * 16383.0f);
    }

    // Fills the table without gaps or overlaps, as start never moves back. Equal thresholds leave
    // a level unused: bounds 100, 100, 300 with levels 0..3 give 0 below 100, 2 for 100..299 and 3
    // from 300 on. If all samples are black, every bound is 0 and the whole table gets the top
    // level.
    int start = 0;
    for (int i = 0; i <= kind.count; ++i) {
        const int end = i < kind.count ? bounds[i] : 16384;
        for (int k = start; k < end; ++k) table[k] = kind.levels[i];
        if (end > start) start = end;
    }
    if (lo) *lo = fractions[kind.loIdx];
    if (median) *median = fractions[kind.medIdx];
    if (hi) *hi = fractions[kind.hiIdx];
}

// Common part of the three builders.
void buildMTB(int group, const u16* image, u8* bitmap, int w, int h, const MTBKind& kind, float* lo, float* median,
              float* hi) {
    // On bad input lo, median and hi are not written, so callers that read them should preset
    // them.
    if (!image || !bitmap || w < 1 || h < 1) return;
    int wr, wg, wb;
    lumWeights(&wr, &wg, &wb);
    // The bands read this stack array through the context, which works because MP_ApplyLumTable
    // waits for its bands before it returns.
    u8 table[16384];
    buildMTBTable(kind, image, w, h, wr, wg, wb, table, lo, median, hi);
    MP_ApplyLumTable(group, image, bitmap, w, h, wr, wg, wb, table);
}

// The comparison of a smoothed image bitmap on the grid of every 4th row and column, without the
// bitmap: each grid point's value is formed from the 4 x 4 pixels that the radius-2 box smoothing
// (rows, then columns, each (a + b + c + d) >> 2 over offsets -1..+2, clamped) reads.
struct GridCompareJob {
    // Already smoothed bitmap of w x h bytes, compared as it is.
    const u8* reference;
    const u16* image;
    const u8* table;
    int w, h, wr, wg, wb;
    // One slot per band, so bands add up without locking; the size matches the limit of 256 bands
    // in MP_RunAlignBands.
    int matches[256];
};

inline u8 levelAt(const GridCompareJob& j, int x, int y) {
    return j.table[lum14(j.image + ((size_t)y * j.w + x) * 3, j.wr, j.wg, j.wb) & 16383];
}

// Row-smoothed value of bitmap row y at column x.
inline int rowSmoothedAt(const GridCompareJob& j, int x, int y) {
    // The shift by 2 has to happen per row, as the stored row pass also rounds down to bytes. Row
    // sums 3, 3, 3 and 7 become 0, 0, 0 and 1 and end as 0, while a single sum of 16 >> 4 would
    // give 1.
    const int last = j.w - 1;
    return (levelAt(j, clampIndex(x - 1, last), y) + levelAt(j, x, y) + levelAt(j, clampIndex(x + 1, last), y) +
            levelAt(j, clampIndex(x + 2, last), y)) >>
           2;
}

void gridCompareRows(const GridCompareJob& j, int y0, int y1, int* matches) {
    int m = 0;
    const int last = j.h - 1;
    // First multiple of 4 at or after y0 (5 gives 8, 8 stays 8), so each grid row is counted by
    // exactly one band however the image is split.
    for (int y = (y0 + 3) & ~3; y < y1; y += 4) {
        const int r0 = clampIndex(y - 1, last), r2 = clampIndex(y + 1, last), r3 = clampIndex(y + 2, last);
        const u8* ref = j.reference + (size_t)y * j.w;
        for (int x = 0; x < j.w; x += 4) {
            const int v = (rowSmoothedAt(j, x, r0) + rowSmoothedAt(j, x, y) + rowSmoothedAt(j, x, r2) +
                           rowSmoothedAt(j, x, r3)) >>
                          2;
            m += ref[x] == (u8)v;
        }
    }
    *matches = m;
}

void gridCompareBandWorker(TaskFuncParams job) {
    auto* c = static_cast<MP_AlignJobContext*>(job.context);
    auto* j = static_cast<GridCompareJob*>(const_cast<void*>(c->job));
    gridCompareRows(*j, (int)job.ystart, (int)job.yend, &j->matches[job.jobindex]);
}

// The window covers offsets -1..+2. The unclamped code below reads p[2] and p[w - 3], which lie
// outside rows of one or two pixels; narrow rows therefore take the clamped loop.
void boxSmoothR2RowsH(const u8* src, u8* dst, int w, int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
        const u8* p = src + (size_t)y * w;
        u8* o = dst + (size_t)y * w;
        if (w < 4) {
            for (int x = 0; x < w; ++x)
                o[x] = (u8)((p[clampIndex(x - 1, w - 1)] + p[x] + p[clampIndex(x + 1, w - 1)] +
                             p[clampIndex(x + 2, w - 1)]) >> 2);
            continue;
        }
        o[0] = (u8)((p[0] + p[0] + p[1] + p[2]) >> 2);
        for (int x = 1; x < w - 2; ++x) o[x] = (u8)((p[x - 1] + p[x] + p[x + 1] + p[x + 2]) >> 2);
        // Near the right edge the clamped offsets fall on the last pixel again: twice at w - 2,
        // three times at w - 1.
        o[w - 2] = (u8)((p[w - 3] + p[w - 2] + p[w - 1] + p[w - 1]) >> 2);
        o[w - 1] = (u8)((p[w - 2] + p[w - 1] + p[w - 1] + p[w - 1]) >> 2);
    }
}

// src must hold the complete row pass, because a band reads one row above and two rows below its
// own range. src and dst must be different buffers.
void boxSmoothR2RowsV(const u8* src, u8* dst, int w, int h, int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
        const u8* a = src + (size_t)clampIndex(y - 1, h - 1) * w;
        const u8* b = src + (size_t)y * w;
        const u8* c = src + (size_t)clampIndex(y + 1, h - 1) * w;
        const u8* d = src + (size_t)clampIndex(y + 2, h - 1) * w;
        u8* o = dst + (size_t)y * w;
        for (int x = 0; x < w; ++x) o[x] = (u8)((a[x] + b[x] + c[x] + d[x]) >> 2);
    }
}

void smoothR2HBandWorker(TaskFuncParams job) {
    auto* c = static_cast<MP_AlignJobContext*>(job.context);
    boxSmoothR2RowsH(static_cast<const u8*>(c->source), static_cast<u8*>(c->destination), c->width,
                     (int)job.ystart, (int)job.yend);
}
void smoothR2VBandWorker(TaskFuncParams job) {
    auto* c = static_cast<MP_AlignJobContext*>(job.context);
    boxSmoothR2RowsV(static_cast<const u8*>(c->source), static_cast<u8*>(c->destination), c->width,
                     c->height, (int)job.ystart, (int)job.yend);
}

}  // namespace

// Null for a group out of range; the image passes then run all rows directly on the calling
// thread.
MP_AlignJobContext* MP_GetAlignJobContext(int group) {
    if (group < 0 || group >= MP_MAX_TASKGROUPS) return nullptr;
    return &g_alignContexts[group];
}

// Splits h rows into bands, queues them and returns once each has run. The caller fills the
// group's context first, apart from worker and bandDone, which are set here.
void MP_RunAlignBands(MP_TaskFunc worker, int group, int h, int bands) {
    if (!worker || h < 1) return;
    MP_AlignJobContext* ctx = MP_GetAlignJobContext(group);
    if (!ctx) {
        // This job carries no context. Passes whose workers read one must therefore check for a
        // missing context themselves before coming here.
        TaskFuncParams job{};
        job.ystart = 0;
        job.yend = (u32)h;
        job.jobcount = 1;
        worker(job);
        return;
    }
    if (bands < 1) bands = 1;
    if (bands > 256) bands = 256;
    ctx->worker = worker;
    // A flag left over from the previous pass would hide a band that did not start in this one.
    std::memset(ctx->bandDone, 0, sizeof(ctx->bandDone));

    TaskFuncParams jobs[256];
    int count = 0;
    int start = 0;
    for (int i = 1; i <= bands; ++i) {
        // Example: h = 10 in 4 bands ends at 2, 5, 7 and 10. The last band is forced to end at h,
        // so float rounding cannot drop rows.
        int end = (int)((float)i * (float)h / (float)bands);
        if (end > h || i == bands) end = h;
        // With more bands than rows the empty ones are dropped: h = 2 in 4 bands leaves only 0..1
        // and 1..2. jobindex stays gapless, while jobcount keeps the requested number.
        if (end <= start) continue;
        TaskFuncParams job{};
        job.ystart = (u32)start;
        job.yend = (u32)end;
        job.jobindex = (u32)count;
        job.jobcount = (u32)bands;
        job.context = ctx;
        jobs[count++] = job;
        start = end;
    }
    for (int i = 0; i < count; ++i) MP_StartGroupTask(bandTrampoline, jobs[i], group);
    MP_WaitForGroupTasks(group);
    // A band the queue did not start (abort flag) runs here, so the pass is always complete.
    for (int i = 0; i < count; ++i)
        if (!ctx->bandDone[i]) bandTrampoline(jobs[i]);
}

void MP_ApplyLumTableRows(const u16* image, u8* out, int w, int y0, int y1, int Wr, int Wg, int Wb,
                          const u8* table) {
    for (int y = y0; y < y1; ++y) {
        const u16* p = image + (size_t)y * w * 3;
        u8* o = out + (size_t)y * w;
        for (int x = 0; x < w; ++x, p += 3) o[x] = table[lum14(p, Wr, Wg, Wb) & 16383];
    }
}

void MP_ApplyLumTableBandWorker(TaskFuncParams job) {
    auto* c = static_cast<MP_AlignJobContext*>(job.context);
    MP_ApplyLumTableRows(static_cast<const u16*>(c->source), static_cast<u8*>(c->destination),
                         c->width, (int)job.ystart, (int)job.yend, c->wr, c->wg, c->wb, c->table);
}

// The context stores the table's address, not a copy, so the table has to stay valid until this
// returns.
void MP_ApplyLumTable(int group, const u16* image, u8* out, int w, int h, int Wr, int Wg, int Wb,
                      const u8* table) {
    if (!image || !out || !table || w < 1 || h < 1) return;
    MP_AlignJobContext* ctx = MP_GetAlignJobContext(group);
    if (!ctx) {
        MP_ApplyLumTableRows(image, out, w, 0, h, Wr, Wg, Wb, table);
        return;
    }
    ctx->width = w;
    ctx->height = h;
    ctx->source = image;
    ctx->destination = out;
    ctx->table = table;
    ctx->wr = Wr;
    ctx->wg = Wg;
    ctx->wb = Wb;
    MP_RunAlignBands(MP_ApplyLumTableBandWorker, group, h, MP_UI_GetThreadCount());
}

void MP_CalcMTB2(int group, const u16* image, u8* bitmap, int w, int h, float* lo, float* median,
                 float* hi) {
    buildMTB(group, image, bitmap, w, h, kMTB2, lo, median, hi);
}

void MP_CalcMTB4(int group, const u16* image, u8* bitmap, int w, int h, float* lo, float* median,
                 float* hi) {
    buildMTB(group, image, bitmap, w, h, kMTB4, lo, median, hi);
}

void MP_CalcMTB6(int group, const u16* image, u8* bitmap, int w, int h, float* lo, float* median,
                 float* hi) {
    buildMTB(group, image, bitmap, w, h, kMTB6, lo, median, hi);
}

// The choice by mode is repeated in MTBKindOfMode; change both together.
void MP_CalcMTBByMode(int group, const u16* image, u8* bitmap, int w, int h, float* lo,
                      float* median, float* hi) {
    switch (MP_UI_GetAlignMTBSize()) {
    case 2: MP_CalcMTB2(group, image, bitmap, w, h, lo, median, hi); break;
    case 6: MP_CalcMTB6(group, image, bitmap, w, h, lo, median, hi); break;
    default: MP_CalcMTB4(group, image, bitmap, w, h, lo, median, hi); break;
    }
}

// General box smoothing with running sums, whose cost per pixel does not grow with r. The window
// has 2r samples at offsets -(r - 1)..+r, and the result replaces bitmap.
void MP_BoxSmoothU8(int /*group*/, int r, int w, int h, u8* bitmap, u8* tmp) {
    if (!bitmap || !tmp || w < 1 || h < 1) return;
    // A width of 1 brings r down to 0, and the bitmap is then left as it is.
    if (r >= w) r = w - 1;
    if (r < 1) return;
    int* sums = new (std::nothrow) int[(size_t)w];
    if (!sums) return;
    // Reciprocal of the window size in 20-bit fixed point: r = 2 gives 262144, an exact division
    // by 4. A sum is at most 255 * 2r, so its product with k stays below 2^28.
    const int k = (int)(1048576 / (2 * r));

    for (int y = 0; y < h; ++y) {
        const u8* p = bitmap + (size_t)y * w;
        u8* o = tmp + (size_t)y * w;
        // Starts with the window of position -1: the edge pixel r + 1 times plus pixels 1..r - 1.
        // The first step of the loop then adds pixel r, drops one edge pixel and arrives at the
        // window of x = 0.
        int s = p[0] * (r + 1);
        for (int i = 1; i < r; ++i) s += p[clampIndex(i, w - 1)];
        for (int x = 0; x < w; ++x) {
            s += p[clampIndex(x + r, w - 1)] - p[clampIndex(x - r, w - 1)];
            o[x] = (u8)((s * k) >> 20);
        }
    }
    // The column pass keeps one running sum per column, so it can walk the image row by row. It
    // reads only tmp, which lets it overwrite bitmap.
    for (int x = 0; x < w; ++x) sums[x] = tmp[x] * (r + 1);
    for (int i = 1; i < r; ++i) {
        const u8* row = tmp + (size_t)clampIndex(i, h - 1) * w;
        for (int x = 0; x < w; ++x) sums[x] += row[x];
    }
    for (int y = 0; y < h; ++y) {
        const u8* add = tmp + (size_t)clampIndex(y + r, h - 1) * w;
        const u8* sub = tmp + (size_t)clampIndex(y - r, h - 1) * w;
        u8* o = bitmap + (size_t)y * w;
        for (int x = 0; x < w; ++x) {
            sums[x] += add[x] - sub[x];
            o[x] = (u8)((sums[x] * k) >> 20);
        }
    }
    delete[] sums;
}

void MP_BoxSmoothU8R2(int group, int w, int h, u8* bitmap, u8* tmp) {
    if (!bitmap || !tmp || w < 1 || h < 1) return;
    MP_AlignJobContext* ctx = MP_GetAlignJobContext(group);
    if (!ctx) {
        boxSmoothR2RowsH(bitmap, tmp, w, 0, h);
        boxSmoothR2RowsV(tmp, bitmap, w, h, 0, h);
        return;
    }
    ctx->width = w;
    ctx->height = h;
    ctx->source = bitmap;
    ctx->destination = tmp;
    MP_RunAlignBands(smoothR2HBandWorker, group, h, MP_UI_GetThreadCount());
    // The buffers swap roles. The row pass must be finished in all bands first, since the column
    // pass reads rows of neighbouring bands; MP_RunAlignBands guarantees that.
    ctx->source = tmp;
    ctx->destination = bitmap;
    MP_RunAlignBands(smoothR2VBandWorker, group, h, MP_UI_GetThreadCount());
}

void MP_SmoothMTB(int group, int r, int w, int h, u8* bitmap, u8* tmp) {
    // MP_CompareSmoothedMTBRows uses the same size limit of 5 to decide between its two ways; keep
    // them equal.
    if (r == 2 && w >= 5 && h >= 5)
        MP_BoxSmoothU8R2(group, w, h, bitmap, tmp);
    else
        MP_BoxSmoothU8(group, r, w, h, bitmap, tmp);
}

// Share of equal pixels on every 4th row and column: 10 x 10 pixels give 3 x 3 = 9 samples. w and
// h must be positive, or there is nothing to divide by.
float MP_CompareMTBRows(const u8* a, const u8* b, int w, int h) {
    if (!a || !b) return 0.0f;
    int matches = 0, samples = 0;
    for (int y = 0; y < h; y += 4) {
        const u8* pa = a + (size_t)y * w;
        const u8* pb = b + (size_t)y * w;
        for (int x = 0; x < w; x += 4) {
            matches += pa[x] == pb[x];
            ++samples;
        }
    }
    return (float)matches / (float)samples;
}

float MP_CompareMTBFull(const u8* a, const u8* b, int w, int h) {
    if (!a || !b) return 0.0f;
    const size_t n = (size_t)w * (size_t)h;
    size_t matches = 0;
    for (size_t i = 0; i < n; ++i) matches += a[i] == b[i];
    return (float)matches / (float)n;
}

// Gives the ratio of building, smoothing and comparing on the grid, but reads the image directly.
// The 4 x 4 windows of neighbouring grid points adjoin, so inner pixels are looked up about once.
float MP_CompareSmoothedMTBRows(int group, const u8* reference, const u16* image, int w, int h) {
    if (!reference || !image || w < 1 || h < 1) return 0.0f;
    if (w < 5 || h < 5) {
        // Small images take the general smoothing, on bitmaps of their own.
        const size_t n = (size_t)w * (size_t)h;
        u8* bitmap = static_cast<u8*>(std::malloc(n));
        u8* tmp = static_cast<u8*>(std::malloc(n));
        float ratio = 0.0f;
        if (bitmap && tmp) {
            MP_CalcMTBByMode(group, image, bitmap, w, h, nullptr, nullptr, nullptr);
            MP_SmoothMTB(group, 2, w, h, bitmap, tmp);
            ratio = MP_CompareMTBRows(reference, bitmap, w, h);
        }
        std::free(bitmap);
        std::free(tmp);
        return ratio;
    }
    GridCompareJob job{};
    job.reference = reference;
    job.image = image;
    job.w = w;
    job.h = h;
    lumWeights(&job.wr, &job.wg, &job.wb);
    u8 table[16384];
    buildMTBTable(MTBKindOfMode(), image, w, h, job.wr, job.wg, job.wb, table, nullptr, nullptr, nullptr);
    job.table = table;
    int matches = 0;
    MP_AlignJobContext* ctx = MP_GetAlignJobContext(group);
    if (!ctx) {
        gridCompareRows(job, 0, h, &matches);
    } else {
        // Clamped just as in MP_RunAlignBands, so the sum below covers all slots in use; slots of
        // dropped bands are still 0 from the initialisation.
        const int bands = MP_MaxI(1, MP_MinI(MP_UI_GetThreadCount(), 256));
        ctx->job = &job;
        MP_RunAlignBands(gridCompareBandWorker, group, h, bands);
        // job lives on this stack frame, so the context must not keep its address.
        ctx->job = nullptr;
        for (int i = 0; i < bands; ++i) matches += job.matches[i];
    }
    // Rounded up per axis, which equals the sample count of MP_CompareMTBRows: w = 10 gives 3
    // columns.
    const int samples = ((w + 3) / 4) * ((h + 3) / 4);
    return (float)matches / (float)samples;
}

// Overwrites both tmp and bitmap; bitmap ends up smoothed. Unlike the grid comparison, every pixel
// counts here.
float MP_CalcSmoothedMTBMatch(int group, const u8* reference, u8* tmp, u8* bitmap, const u16* image,
                              int w, int h) {
    MP_CalcMTBByMode(group, image, bitmap, w, h, nullptr, nullptr, nullptr);
    MP_SmoothMTB(group, 2, w, h, bitmap, tmp);
    return MP_CompareMTBFull(reference, bitmap, w, h);
}

void MP_SmoothMTBByMode(int group, int r, int w, int h, u8* bitmap, u8* tmp) { MP_SmoothMTB(group, r, w, h, bitmap, tmp); }

float MP_CompareMTBByMode(int group, const u8* reference, u8* tmp, u8* bitmap, const u16* image, int w, int h) {
    return MP_CalcSmoothedMTBMatch(group, reference, tmp, bitmap, image, w, h);
}

void MP_CopyRGB48BandWorker(TaskFuncParams job) {
    auto* c = static_cast<MP_AlignJobContext*>(job.context);
    const size_t row = (size_t)c->width * 3;
    std::memcpy(static_cast<u16*>(c->destination) + job.ystart * row,
                static_cast<const u16*>(c->source) + job.ystart * row,
                (job.yend - job.ystart) * row * sizeof(u16));
}

// Buffers must be identical, which makes this a no-op, or not overlap at all, as memcpy requires.
// It overwrites the size, source and destination in the group's context.
void MP_MT_CopyRGB48Group(int bands, int group, int w, int h, const u16* src, u16* dst) {
    if (!src || !dst || w < 1 || h < 1 || src == dst) return;
    MP_AlignJobContext* ctx = MP_GetAlignJobContext(group);
    if (!ctx) {
        std::memcpy(dst, src, (size_t)w * h * 6);
        return;
    }
    ctx->width = w;
    ctx->height = h;
    ctx->source = src;
    ctx->destination = dst;
    MP_RunAlignBands(MP_CopyRGB48BandWorker, group, h, bands);
}
