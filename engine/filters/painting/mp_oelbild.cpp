// Baroque painting: flat patches of paint grown on the grey plane (8-connected neighbours taken
// in ascending grey order, each step compared with the pixel it came from, the tolerance
// shrinking by one grey level per step of a chain), painted with their mean colour, then lit by
// the wax relief with the operator's light source, blend mode, opacity and regions.
//
// The painting and the relief are built in the frame's output block, so the destination is
// written only at the end and may be the source buffer.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "core/mp_progress.h"
#include "core/mp_settings.h"
#include "framework/mp_frame.h"
#include "filters/painting/mp_painting.h"
#include "framework/mp_drivers.h"

namespace {

constexpr int kOelCombo = 4, kOelGeometry = 5;

struct OelFillState {
    int width = 0, height = 0;
    // Grey plane and taken map with a one-pixel border (row stride width + 2); the border counts
    // as taken, so the fill needs no bounds checks.
    const u16* grey = nullptr;
    u8* taken = nullptr;
    i32* labels = nullptr;
    int label = 0, tolerance = 0, limit = 0;
};
OelFillState g_oelFill;

// One pixel of the region on the explicit stack: its position, the chain count its neighbours
// continue with, and the codes (0..7) of the neighbours still to visit, four bits each in
// visiting order, the first in the lowest bits, ended by a code 8.
struct OelFrame {
    int x, y, count;
    u64 codes;
};

// The neighbour offsets in code order 0..7.
constexpr int kOelDx[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
constexpr int kOelDy[8] = {-1, -1, -1, 0, 0, 1, 1, 1};
// The key of a neighbour that does not join: above every grey x 16 + code, code bits 8.
constexpr i32 kOelNoKey = 0x7FFFFFF8;

// Orders a pair of keys without a branch (the keys lie in 0 .. 2^31 - 1, so a - b does not
// overflow).
inline void oelSortPair(i32& a, i32& b) {
    const i32 d = a - b, lower = d & (d >> 31);  // a - b where a < b, else 0
    const i32 lo = b + lower, hi = a - lower;
    a = lo, b = hi;
}

// Grows the current region from the seed (x0, y0), visiting the pixels in the order of the
// recursive definition: a pixel joins when it is not taken, its chain count is below the limit and
// its grey value differs from the pixel it came from by at most the tolerance less the count;
// each joined pixel then visits its neighbours in ascending grey order (ties in code order).
// Whether a neighbour passes the limit and the tolerance is known when its parent joins, so only
// those that pass are kept, sorted without branches; whether it is taken is asked when its turn
// comes, since the pixels joined in between may have taken it.
template <bool Wrap>
void oelFill(int x0, int y0) {
    const OelFillState& s = g_oelFill;
    const int W = s.width, S = W + 2;
    thread_local std::vector<OelFrame> stack;
    stack.clear();
    // Joins (x, y) (not taken, passing the tests) with chain count `count` and pushes its frame.
    auto join = [&](int x, int y, int count) {
        const size_t i = (size_t)(y + 1) * S + (size_t)(x + 1);
        s.taken[i] = 1;
        s.labels[(size_t)y * W + x] = s.label;
        const int v = s.grey[i];
        // Columns of the left and right neighbours (the border columns unless wrapping).
        const int xl = Wrap && x == 0 ? W - 1 : x - 1, xr = Wrap && x == W - 1 ? 0 : x + 1;
        const int col[3] = {xl + 1, x + 1, xr + 1};
        const int slack = count + 1 < s.limit ? s.tolerance - (count + 1) : -1;
        // Keys grey x 16 + code of the neighbours that may join, the others last (low bits 8).
        i32 key[8];
        for (int k = 0; k < 8; ++k) {
            const size_t j = (size_t)(y + 1 + kOelDy[k]) * S + (size_t)col[kOelDx[k] + 1];
            const int g = s.grey[j];
            const int d = v - g;
            const int keep = !s.taken[j] & ((d < 0 ? -d : d) <= slack);
            const i32 mask = -keep;
            key[k] = (((g << 4) | k) & mask) | (kOelNoKey & ~mask);
        }
        oelSortPair(key[0], key[2]), oelSortPair(key[1], key[3]), oelSortPair(key[4], key[6]);
        oelSortPair(key[5], key[7]), oelSortPair(key[0], key[4]), oelSortPair(key[1], key[5]);
        oelSortPair(key[2], key[6]), oelSortPair(key[3], key[7]), oelSortPair(key[0], key[1]);
        oelSortPair(key[2], key[3]), oelSortPair(key[4], key[5]), oelSortPair(key[6], key[7]);
        oelSortPair(key[2], key[4]), oelSortPair(key[3], key[5]), oelSortPair(key[1], key[4]);
        oelSortPair(key[3], key[6]), oelSortPair(key[1], key[2]), oelSortPair(key[3], key[4]);
        oelSortPair(key[5], key[6]);
        u64 codes = 8;  // a ninth code 8 ends a full list
        for (int k = 7; k >= 0; --k) codes = (codes << 4) | ((u32)key[k] & 15u);
        const OelFrame f{x, y, count + 1, codes};
        stack.push_back(f);
    };
    // The seed (not taken) is its own parent: it always joins.
    join(x0, y0, 0);
    while (!stack.empty()) {
        OelFrame& f = stack.back();
        const int k = (int)(f.codes & 15u);
        if (k >= 8) {
            stack.pop_back();
            continue;
        }
        f.codes >>= 4;
        int x = f.x + kOelDx[k];
        const int y = f.y + kOelDy[k], count = f.count;
        if (Wrap) x = x < 0 ? x + W : (x >= W ? x - W : x);
        // may reallocate the stack: f is not used after this
        if (!s.taken[(size_t)(y + 1) * S + (size_t)(x + 1)]) join(x, y, count);
    }
}

void oelGreyWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t w = c.width;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* px = c.source + (size_t)y * w * 3;
        u16* g = c.plane + (size_t)y * (w + 2);
        for (size_t x = 0; x < w; ++x, px += 3) g[x] = (u16)(((u32)px[0] + 2u * px[1] + px[2]) >> 2);
    }
}

}  // namespace

int MP_calcPixelOelbild(int width, int height, u16* src, u16* dst, int srcBpp, int dstBpp, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const float sc = params->previewscalingfactor;
    const float brush = std::max(params->p[1][0], 0.0f);
    // At least the seed joins every region (a limit of one, a tolerance of zero), also for
    // negative or undefined settings.
    const float chain = powf(brush, 1.2f) * 1000.0f * sc * sc + 1.0f;
    const int limit = chain >= 1.0f ? (int)std::min(chain, 2.0e9f) : 1;
    const float spread = params->p[2][0] * 0.04f * 3.0f * 65535.0f;
    const int tolerance = spread > 0.0f ? (int)std::min(spread, 1.0e9f) : 0;
    MP_FilterJobContext c = MP_FrameContext(width, height, params, kOelGeometry, kOelCombo);

    const size_t n = (size_t)width * (size_t)height;
    const size_t padded = (size_t)(width + 2) * (size_t)(height + 2);
    MP_FrameScope scope;
    u16* out = scope.output(width, height, n * 3 * sizeof(float));
    std::unique_ptr<i32[]> labels(new (std::nothrow) i32[n]);
    std::unique_ptr<i32[]> counts(new (std::nothrow) i32[n]);
    std::unique_ptr<u16[]> grey(new (std::nothrow) u16[padded]);
    std::unique_ptr<u8[]> taken(new (std::nothrow) u8[padded]);
    // The relief step's record: the caller's, taken before the regions are prepared.
    std::unique_ptr<Params> relief(new (std::nothrow) Params);
    if (!out || !labels || !counts || !grey || !taken || !relief) return MP_OUTOFMEMORY;
    *relief = *params;
    float* sums = static_cast<float*>(scope.extra());
    rc = MP_PrepareGeometrySets(width, height, kOelGeometry, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    c.source = src;
    c.plane = grey.get() + (width + 2) + 1;
    MP_JobContext = c;
    if ((rc = MP_FrameOnePass(oelGreyWorker, params, height)) != MP_SUCCESS) return rc;
    // The border of the grey plane is read (and masked by the taken border) but never used.
    std::fill(grey.get(), grey.get() + (width + 2), (u16)0);
    std::fill(grey.get() + (size_t)(height + 1) * (width + 2), grey.get() + padded, (u16)0);
    for (int y = 1; y <= height; ++y) grey[(size_t)y * (width + 2)] = grey[(size_t)y * (width + 2) + width + 1] = 0;
    std::fill(taken.get(), taken.get() + padded, (u8)1);
    for (int y = 1; y <= height; ++y) std::fill_n(taken.get() + (size_t)y * (width + 2) + 1, width, (u8)0);
    std::fill(labels.get(), labels.get() + n, -1);

    // Seeds ring by ring from the centre; the label count is the number of regions.
    g_oelFill = OelFillState{width, height, grey.get(), taken.get(), labels.get(), 0, tolerance, limit};
    const bool pano = MP_UI_GetPanoramaMode() != 0;
    const int cx = width >> 1, cy = height >> 1;
    auto seed = [&](int x, int y, int r) {
        if (std::max(std::abs(x - cx), std::abs(y - cy)) != r || labels[(size_t)y * width + x] >= 0) return;
        if (pano) oelFill<true>(x, y);
        else oelFill<false>(x, y);
        ++g_oelFill.label;
    };
    if ((rc = MP_PaintingSeedRings(width, height, 0.5f, seed)) != MP_SUCCESS) return rc;
    const int regions = g_oelFill.label;

    // Sums and counts per label from the colour source, in row-major order.
    MP_RegionSums(labels.get(), src, n, regions, sums, counts.get());
    MP_RegionMeans = MP_RegionMeanState{labels.get(), sums, counts.get()};
    c.destination = out;
    MP_JobContext = c;
    const bool full = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
    rc = MP_FrameRowPasses(full ? MP_RegionMeanBlendWorker : MP_RegionMeanWorker, params, height, 0);
    if (rc != MP_SUCCESS) return rc;
    ReportProgress(MP_KernelProgressId, MP_KernelProgressScale * 0.75f + MP_KernelProgressOffset);

    // The wax relief over the painting, with the operator's light, blend mode, opacity and regions.
    Params* q = relief.get();
    q->p[0][0] = params->p[0][0];
    q->p[1][0] = 0.5f;
    q->p[2][0] = params->p[3][0] * 0.3f + 0.35f;
    q->p[2][1] = params->p[3][1] * 0.3f + 0.35f;
    q->p[3][0] = (float)c.blendMode;
    q->p[3][1] = c.opacity * 100.0f;
    std::memcpy(q->p[4], q->p[kOelGeometry], sizeof(q->p[4]));
    rc = MP_calcPixelWaxPaint(width, height, out, out, srcBpp, dstBpp, q);
    // A relief that cannot get its buffers leaves the painting; an abort ends the run.
    if (rc == MP_ABORTED) return rc;
    rc = MP_FrameFinish(MP_SUCCESS, out, dst, width, height);
    if (rc == MP_SUCCESS) MP_FrameReportDone();
    return rc;
}
