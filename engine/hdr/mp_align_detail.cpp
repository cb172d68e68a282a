// Detail and micro-detail alignment: a grid of nodes, each moved by the small displacement under
// which a diamond-shaped patch of the reference bitmap best matches the exposure's bitmap, then
// a piecewise-affine warp of the image triangle by triangle.
#include <cmath>
#include <cstring>
#include <vector>

#include "hdr/mp_align.h"
#include "hdr/mp_align_internal.h"
#include "core/mp_helpers.h"
#include "core/mp_sampler.h"
#include "core/mp_settings.h"

using namespace mp_align;

namespace {

constexpr int kMaxNodes = 101;
// Has to cover the largest P that AlignDetail forms, because the patch arrays have 2 x 64 + 1
// places each way.
constexpr int kMaxPatch = 64;

// Positions are in pixels. Home is where a node sits in the output, target is the place in the
// exposure whose content it fetches. The six tables take about 245 kB, which AlignDetail puts on
// the heap.
struct NodeGrid {
    float hx[kMaxNodes][kMaxNodes], hy[kMaxNodes][kMaxNodes];  // home positions
    float tx[kMaxNodes][kMaxNodes], ty[kMaxNodes][kMaxNodes];  // target positions
    float cx[kMaxNodes][kMaxNodes], cy[kMaxNodes][kMaxNodes];  // copy for the smoothing
};

struct DiamondRow {
    int k;       // row offset
    int m;       // half width
    int count;   // samples in the row
};

// Exact comparison works here: targets start as copies of the homes, and in the smoothing a zero
// displacement adds exactly 0.
inline bool moved(const NodeGrid& g, int j, int i) {
    return g.tx[j][i] != g.hx[j][i] || g.ty[j][i] != g.hy[j][i];
}

// Draws one triangle: rows from the home row of the top to the home row of the bottom, each
// between a left and a right edge (given as node pairs, linear in y).
void drawTriangle(const NodeGrid& g, int mode, int w, int h, const u16* src, u16* dst, int ja, int ia,
                  int jb, int ib, int jc, int ic, int jd, int id, float yTop, float yBottom, int rowBegin,
                  int rowEnd) {
    // Both end rows are included, so cells above and below each other both draw the row they share
    // and the later one stands. rowBegin and rowEnd keep a band to its own rows.
    const int yFirst = MP_MaxI(safeTrunc(yTop), rowBegin), yLast = MP_MinI(safeTrunc(yBottom), rowEnd - 1);
    const float span = yBottom - yTop;
    for (int y = yFirst; y <= yLast; ++y) {
        if (y < 0 || y > h - 1) continue;
        const float u = span > 0.0f ? ((float)y - yTop) / span : 0.0f;
        // Left edge a -> b, right edge c -> d.
        const float xl = g.hx[ja][ia] + (g.hx[jb][ib] - g.hx[ja][ia]) * u;
        const float Xl = g.tx[ja][ia] + (g.tx[jb][ib] - g.tx[ja][ia]) * u;
        const float Yl = g.ty[ja][ia] + (g.ty[jb][ib] - g.ty[ja][ia]) * u;
        const float xr = g.hx[jc][ic] + (g.hx[jd][id] - g.hx[jc][ic]) * u;
        const float Xr = g.tx[jc][ic] + (g.tx[jd][id] - g.tx[jc][ic]) * u;
        const float Yr = g.ty[jc][ic] + (g.ty[jd][id] - g.ty[jc][ic]) * u;
        // Home x decides which pixels are painted, target X and Y where they are fetched from;
        // between the edges the source position changes linearly. Where the edges meet in a corner
        // the width is 0, and the step becomes 0 instead of a division by zero.
        const float dxh = xr - xl;
        const float dX = dxh > 0.0f ? (Xr - Xl) / dxh : 0.0f;
        const float dY = dxh > 0.0f ? (Yr - Yl) / dxh : 0.0f;
        // Moves the start from the edge back to the whole pixel where painting begins: with xl =
        // 10.25 the source starts a quarter step earlier, to fit x = 10.
        const float f = xl - floorf(xl);
        float X = Xl - f * dX, Y = Yl - f * dY;
        const int iy0 = safeTrunc(Y);
        // A row skipped here keeps the pixels that AlignDetail copied into the work image
        // beforehand.
        if (iy0 < 0 || iy0 > h - 1) continue;
        const int xFirst = safeTrunc(xl), xLast = MP_MinI(safeTrunc(xr), w - 1);
        u16* out = dst + (size_t)y * w * 3;
        if (mode < 1) {
            // Fixed point with 14 fraction bits: 10.5 becomes 172032, and the shift by 14 gives
            // column 10, so the fraction is dropped, not rounded.
            i64 FX = (i64)(X * 16384.0f), FY = (i64)(Y * 16384.0f);
            const i64 DX = (i64)(dX * 16384.0f), DY = (i64)(dY * 16384.0f);
            for (int x = xFirst; x <= xLast; ++x, FX += DX, FY += DY) {
                // The source position still advances in the loop header, so it stays in step with
                // x.
                if (x < 0) continue;
                const int sx = (int)MP_ClampF((float)(FX >> 14), 0.0f, (float)(w - 1));
                const int sy = (int)MP_ClampF((float)(FY >> 14), 0.0f, (float)(h - 1));
                const u16* s = src + ((size_t)sy * w + sx) * 3;
                out[x * 3] = s[0];
                out[x * 3 + 1] = s[1];
                out[x * 3 + 2] = s[2];
            }
        } else {
            for (int x = xFirst; x <= xLast; ++x, X += dX, Y += dY) {
                if (x < 0) continue;
                MP_SampleBilinearRGB16Table(X, Y, w, h, src, out + x * 3);
            }
        }
    }
}

// One description shared by all bands. They write only through grid and work, each to its own
// nodes or rows. AlignDetail fills it by position, so the order of the fields matters.
struct DetailJob {
    NodeGrid* grid;
    int n;
    int w, h;
    // Patch radius, largest displacement and number of samples in the diamond.
    int P, S, D;
    float minRatio, cw, ch;
    const DiamondRow* rows;
    int rowCount;
    const u8* reference;
    const u8* bitmap;
    const u16* image;
    u16* work;
    int mode;
};

inline u8 pixelAt(const u8* b, int w, int h, int x, int y) {
    return b[(size_t)MP_ClampI(y, 0, h - 1) * w + MP_ClampI(x, 0, w - 1)];
}

// Searches the displacement of node (j, i); writes only that node's target.
void searchNode(const DetailJob& d, int j, int i, u8 (*patch)[2 * kMaxPatch + 1]) {
    NodeGrid& g = *d.grid;
    const int w = d.w, h = d.h, P = d.P, D = d.D, n = d.n;
    const u8* ref = d.reference;
    const u8* bmp = d.bitmap;
    // Five points at and around the centre, as x and y offsets, that must all agree before the
    // diamond is counted. A candidate failing here is dropped however well the diamond would
    // match, so these points affect the result as well as the time.
    static const int kQuick[5][2] = {{0, 0}, {0, -2}, {-2, 0}, {2, 0}, {0, 2}};
    const int cx = safeTrunc(g.tx[j][i]), cy = safeTrunc(g.ty[j][i]);
    // At most a quarter of a cell, so two neighbours moving towards each other keep at least half
    // a cell between them.
    const int Sx = MP_MinI(d.S, safeTrunc(d.cw * 0.25f)), Sy = MP_MinI(d.S, safeTrunc(d.ch * 0.25f));
    // Starts at the count a candidate has to beat: D = 18 with minRatio 0.9 gives 16, so 17
    // matches are needed, otherwise the node stays at home.
    int best = safeTrunc((float)D * d.minRatio);
    for (int k = -P; k <= P; ++k)
        for (int t = -P; t <= P; ++t) patch[k + P][t + P] = pixelAt(ref, w, h, cx + t, cy + k);
    // Nodes of the first and last row get a single vertical offset, those of the first and last
    // column a single horizontal one.
    const int nDy = (j == 0 || j == n - 1) ? 1 : 2 * Sy + 1;
    const int nDx = (i == 0 || i == n - 1) ? 1 : 2 * Sx + 1;
    int previous = -1, stall = 0;
    for (int ky = 0; ky < nDy && best < D; ++ky) {
        const int dy = centreOutOffset(ky);
        const int yy = cy + dy;
        if (yy >= 0 && yy <= h - 1) {
            for (int kx = 0; kx < nDx && best < D; ++kx) {
                const int dx = centreOutOffset(kx);
                const int xx = cx + dx;
                if (xx < 0 || xx > w - 1) continue;
                bool quick = true;
                for (const auto& q : kQuick)
                    if (pixelAt(ref, w, h, cx + q[0], cy + q[1]) != pixelAt(bmp, w, h, xx + q[0], yy + q[1])) {
                        quick = false;
                        break;
                    }
                if (!quick) continue;
                // A candidate wins only with more than best matches, that is, with fewer than D -
                // best mismatches. Stopping at that number saves time without changing the
                // outcome.
                const int allowed = D - best;
                int matches = 0, mismatches = 0;
                bool abandoned = false;
                for (int r = 0; r < d.rowCount && !abandoned; ++r) {
                    const DiamondRow& row = d.rows[r];
                    const u8* patchRow = patch[row.k + P] + P;
                    const u8* line = bmp + (size_t)MP_ClampI(yy + row.k, 0, h - 1) * w;
                    int rowMatches = 0;
                    for (int t = -row.m; t <= row.m; t += 4)
                        rowMatches += patchRow[t] == line[MP_ClampI(xx + t, 0, w - 1)];
                    matches += rowMatches;
                    mismatches += row.count - rowMatches;
                    if (mismatches >= allowed) abandoned = true;
                }
                if (!abandoned && matches > best) {
                    best = matches;
                    g.tx[j][i] = g.hx[j][i] + (float)dx;
                    g.ty[j][i] = g.hy[j][i] + (float)dy;
                }
            }
        }
        // Counts successive rows of offsets without a better match, including rows outside the
        // image. With a limit of 2, the third such row ends the search.
        if (best == previous) {
            if (++stall > MP_align_detail_stallsteps) break;
        } else {
            stall = 0;
        }
        previous = best;
    }
}

void searchNodeRows(const DetailJob& d, int j0, int j1) {
    // A local array gives each band its own patch; searchNode refills it for every node.
    u8 patch[2 * kMaxPatch + 1][2 * kMaxPatch + 1];
    for (int j = j0; j < j1; ++j)
        for (int i = 0; i < d.n; ++i) searchNode(d, j, i, patch);
}

// Draws every triangle, clipped to the output rows [y0, y1), in the order of the cells.
void warpRows(const DetailJob& d, int y0, int y1) {
    const NodeGrid& g = *d.grid;
    for (int j = 0; j <= d.n - 2; ++j) {
        const float yTop = g.hy[j][0], yBottom = g.hy[j + 1][0];
        // The row holding yBottom is still painted, so a row of cells is passed over only when
        // that row lies before y0.
        if (safeTrunc(yBottom) < y0 || safeTrunc(yTop) >= y1) continue;
        for (int i = 0; i <= d.n - 2; ++i) {
            // T1: (j, i), (j, i + 1), (j + 1, i + 1): left edge the diagonal, right edge the right side.
            if (moved(g, j, i) || moved(g, j, i + 1) || moved(g, j + 1, i + 1))
                drawTriangle(g, d.mode, d.w, d.h, d.image, d.work, j, i, j + 1, i + 1, j, i + 1, j + 1, i + 1,
                             yTop, yBottom, y0, y1);
            // T2: (j, i), (j + 1, i), (j + 1, i + 1): left edge the left side, right edge the diagonal.
            if (moved(g, j, i) || moved(g, j + 1, i) || moved(g, j + 1, i + 1))
                drawTriangle(g, d.mode, d.w, d.h, d.image, d.work, j, i, j + 1, i, j, i, j + 1, i + 1, yTop,
                             yBottom, y0, y1);
        }
    }
}

void searchBandWorker(TaskFuncParams job) {
    auto* c = static_cast<MP_AlignJobContext*>(job.context);
    // Here the range of the band counts node rows, not image rows.
    searchNodeRows(*static_cast<const DetailJob*>(c->job), (int)job.ystart, (int)job.yend);
}

void warpBandWorker(TaskFuncParams job) {
    auto* c = static_cast<MP_AlignJobContext*>(job.context);
    warpRows(*static_cast<const DetailJob*>(c->job), (int)job.ystart, (int)job.yend);
}

}  // namespace

int AlignDetail(int group, u8* scratch, const u16* reference, u16* image, int w, int h, int interp,
                float quality, float radius, int cell, float minRatio, float* before, float* after,
                const u8* referenceBitmap) {
    // A NaN becomes 0.8. The upper limit stays below 1 because at 1 the starting best would equal
    // D and no candidate would be tried.
    minRatio = MP_ClampF(minRatio == minRatio ? minRatio : 0.8f, 0.8f, 0.9999999f);
    if (!reference || !image) return -2;
    if (w < 1 || h < 1) return MP_NORESOLUTION;
    StepBuffers buf;
    if (!referenceBitmap || !buf.acquire(scratch, w, h)) return -1;
    std::vector<NodeGrid> gridStore;
    try {
        gridStore.resize(1);
    } catch (...) {
        return -1;
    }
    NodeGrid& g = gridStore[0];

    float lo = 0, median = 0, hi = 0;
    MP_CalcMTBByMode(group, image, buf.bitmap, w, h, &lo, &median, &hi);
    if (hi < 0.001f || lo > 0.999f) return -3;
    MP_SmoothMTB(group, 2, w, h, buf.bitmap, buf.tmp);
    const float ratioBefore = MP_CompareMTBRows(referenceBitmap, buf.bitmap, w, h);
    if (before) *before = ratioBefore;
    if (ratioBefore >= MP_def_pic_percentil_for_equal) return -4;

    // Node grid.
    const i64 c = cell < 1 ? 1 : cell;
    const i64 quotient = ((i64)w * h) / (c * c);
    // An image of 6000 x 4000 with cell 100 gives a quotient of 2400 and, from the root of 2401,
    // 49 nodes each way. The minimum of 2 keeps n - 1 from being 0.
    const int n = MP_MinI(MP_MaxI((int)std::sqrt((double)(quotient + 1)), 2), kMaxNodes);
    const float stepX = (float)w / (float)(n - 1);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            // The last column lies at w, one past the last pixel; drawTriangle cuts its rows at w
            // - 1.
            g.hx[j][i] = (float)i * stepX;
            g.hy[j][i] = MP_ClampF((float)j * (float)h / (float)(n - 1), 0.0f, (float)(h - 1));
            g.tx[j][i] = g.hx[j][i];
            g.ty[j][i] = g.hy[j][i];
        }
    const float cw = (float)w / (float)n, ch = (float)h / (float)n;

    // Quality 0 gives a patch radius of 10, 0.5 gives 37 and 1 gives 64.
    const int P = MP_ClampI(10 + safeTrunc(54.0f * quality), 0, kMaxPatch);
    // For 6000 x 4000 and radius 1 this is 4 + 50 = 54; with 49 nodes each way searchNode lowers
    // it to 30 across and 20 down.
    const int S = MP_MaxI(4 + safeTrunc((float)(w + h) * 0.5f * 0.01f * radius), 0);
    DiamondRow rows[2 * kMaxPatch + 1];
    int rowCount = 0, D = 0;
    for (int k = -P; k <= P; k += 4) {
        const int m = P - (k < 0 ? -k : k);
        // Must equal the number of steps in the sampling loop of searchNode, which derives the
        // mismatches from it. P = 10 gives rows of 1, 3, 5, 5, 3 and 1 samples, so D = 18.
        const int count = ((2 * m + 1) >> 2) + 1;
        rows[rowCount++] = {k, m, count};
        D += count;
    }

    // Node search: every node writes only its own target, so node rows run in bands.
    DetailJob job{&g, n, w, h, P, S, D, minRatio, cw, ch, rows, rowCount, referenceBitmap, buf.bitmap, image,
                  buf.work, interp};
    MP_AlignJobContext* ctx = MP_GetAlignJobContext(group);
    if (ctx) {
        ctx->job = &job;
        MP_RunAlignBands(searchBandWorker, group, n, MP_UI_GetThreadCount());
    } else {
        searchNodeRows(job, 0, n);
    }

    // Smoothing of the displacements of the interior nodes.
    std::memcpy(g.cx, g.tx, sizeof(g.cx));
    std::memcpy(g.cy, g.ty, sizeof(g.cy));
    // The weights add up to 20, hence the factor 0.05. A lone node displaced by 5 among unmoved
    // neighbours keeps 8 x 5 / 20 = 2.
    static const float kWeights[3][3] = {{1, 2, 1}, {2, 8, 2}, {1, 2, 1}};
    for (int j = 1; j <= n - 2; ++j)
        for (int i = 1; i <= n - 2; ++i) {
            float sx = 0.0f, sy = 0.0f;
            for (int a = -1; a <= 1; ++a)
                for (int b = -1; b <= 1; ++b) {
                    sx += kWeights[a + 1][b + 1] * (g.cx[j + a][i + b] - g.hx[j + a][i + b]);
                    sy += kWeights[a + 1][b + 1] * (g.cy[j + a][i + b] - g.hy[j + a][i + b]);
                }
            g.tx[j][i] = g.hx[j][i] + sx * 0.05f;
            g.ty[j][i] = g.hy[j][i] + sy * 0.05f;
        }

    // Warp: every output row receives its triangles in the order of the cells, whatever band
    // it falls into.
    MP_MT_CopyRGB48Group(MP_UI_GetThreadCount(), group, w, h, image, buf.work);
    if (ctx) {
        ctx->job = &job;
        MP_RunAlignBands(warpBandWorker, group, h, MP_UI_GetThreadCount());
        // The job lives on this function's stack while the context outlives the call, so the
        // pointer is cleared once the bands are done.
        ctx->job = nullptr;
    } else {
        warpRows(job, 0, h);
    }

    // Formed with the same smoothing and grid as the first ratio, so that the two can be compared.
    MP_CalcMTBByMode(group, buf.work, buf.bitmap, w, h, nullptr, nullptr, nullptr);
    MP_SmoothMTB(group, 2, w, h, buf.bitmap, buf.tmp);
    const float ratioAfter = MP_CompareMTBRows(referenceBitmap, buf.bitmap, w, h);
    if (after) *after = ratioAfter;
    if (!(ratioAfter > ratioBefore + MP_align_minimum_improvement && ratioAfter >= MP_def_pic_min_equality))
        return -5;
    // Up to here the image has only been read, so every earlier return leaves it as it was; the
    // copy below is the only write to it.
    if (MP_UI_GetAbort()) return MP_ABORTED;
    MP_MT_CopyRGB48Group(MP_UI_GetThreadCount(), group, w, h, buf.work, image);
    return 0;
}

int AlignMikro(int group, u8* scratch, const u16* reference, u16* image, int w, int h, int interp,
               float* before, float* after, const u8* referenceBitmap) {
    // Quality 0 and radius 0 give a patch radius of 10 and displacements of at most 4 pixels; with
    // minRatio 0.9 a node moves only when 17 of its 18 samples match.
    return AlignDetail(group, scratch, reference, image, w, h, interp, 0.0f, 0.0f, 10, 0.9f, before, after,
                       referenceBitmap);
}
