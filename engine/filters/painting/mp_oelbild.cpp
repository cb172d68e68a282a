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
#include "filters/frame/mp_frame.h"
#include "filters/painting/mp_painting.h"
#include "framework/mp_drivers.h"

namespace {

constexpr int kOelCombo = 4, kOelGeometry = 5;

struct OelFillState {
    int width = 0, height = 0;
    const u16* grey = nullptr;
    i32* labels = nullptr;
    int label = 0, tolerance = 0, limit = 0;
};
OelFillState g_oelFill;

// One call of the fill on the explicit stack: its pixel, its chain count after labelling, its grey
// value and its neighbours in the order they are visited.
struct OelFrame {
    int x, y, count, grey;
    int n, next;
    int nx[8], ny[8];
};

// The neighbour offsets in code order 0..7.
constexpr int kOelDx[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
constexpr int kOelDy[8] = {-1, -1, -1, 0, 0, 1, 1, 1};

// Grows the current region from (x, y) with chain count `count` and the grey value of the pixel
// it came from; the same order and counts as the recursive definition.
template <bool Wrap>
void oelFill(int x0, int y0, int count0, int parent0) {
    const OelFillState& s = g_oelFill;
    const int W = s.width, H = s.height;
    thread_local std::vector<OelFrame> stack;
    stack.clear();
    // Enters a call: false when it returns at once, else the frame is pushed.
    auto enter = [&](int x, int y, int count, int parent) {
        if (Wrap) {
            if (x < 0) x += W;
            else if (x >= W) x -= W;
        }
        if (x < 0 || x >= W || y < 0 || y >= H || count >= s.limit) return;
        const size_t i = (size_t)y * W + x;
        if (s.labels[i] >= 0) return;
        const int v = s.grey[i];
        if (std::abs(parent - v) > s.tolerance - count) return;
        s.labels[i] = s.label;
        OelFrame f{x, y, count + 1, v, 0, 0, {}, {}};
        int g[8];
        for (int k = 0; k < 8; ++k) {
            int xx = x + kOelDx[k];
            const int yy = y + kOelDy[k];
            if (Wrap) xx = xx < 0 ? xx + W : (xx >= W ? xx - W : xx);
            if (xx < 0 || xx >= W || yy < 0 || yy >= H) continue;
            const size_t j = (size_t)yy * W + xx;
            if (s.labels[j] >= 0) continue;
            // Stable insertion by ascending grey value.
            const int gv = s.grey[j];
            int p = f.n++;
            while (p > 0 && g[p - 1] > gv) {
                g[p] = g[p - 1], f.nx[p] = f.nx[p - 1], f.ny[p] = f.ny[p - 1];
                --p;
            }
            g[p] = gv, f.nx[p] = xx, f.ny[p] = yy;
        }
        stack.push_back(f);
    };
    enter(x0, y0, count0, parent0);
    while (!stack.empty()) {
        OelFrame& f = stack.back();
        if (f.next >= f.n) {
            stack.pop_back();
            continue;
        }
        const int k = f.next++;
        enter(f.nx[k], f.ny[k], f.count, f.grey);  // may reallocate: f is not used after this
    }
}

void oelGreyWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t w = c.width;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* px = c.source + (size_t)y * w * 3;
        u16* g = c.plane + (size_t)y * w;
        for (size_t x = 0; x < w; ++x, px += 3) g[x] = (u16)(((u32)px[0] + 2u * px[1] + px[2]) >> 2);
    }
}

}  // namespace

int MP_calcPixelOelbild(int width, int height, u16* src, u16* dst, int srcBpp, int dstBpp, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const float sc = params->previewscalingfactor;
    const float brush = std::max(params->p[1][0], 0.0f);
    const int limit = (int)std::min(powf(brush, 1.2f) * 1000.0f * sc * sc + 1.0f, 2.0e9f);
    const int tolerance = (int)std::clamp(params->p[2][0] * 0.04f * 3.0f * 65535.0f, -1.0e9f, 1.0e9f);
    MP_FilterJobContext c = MP_FrameContext(width, height, params, kOelGeometry, kOelCombo);

    const size_t n = (size_t)width * (size_t)height;
    MP_FrameScope scope;
    u16* out = scope.output(width, height, n * 3 * sizeof(float));
    std::unique_ptr<i32[]> labels(new (std::nothrow) i32[n]);
    std::unique_ptr<i32[]> counts(new (std::nothrow) i32[n]);
    std::unique_ptr<u16[]> grey(new (std::nothrow) u16[n]);
    // The relief step's record: the caller's, taken before the regions are prepared.
    std::unique_ptr<Params> relief(new (std::nothrow) Params);
    if (!out || !labels || !counts || !grey || !relief) return MP_OUTOFMEMORY;
    *relief = *params;
    float* sums = static_cast<float*>(scope.extra());
    rc = MP_PrepareGeometrySets(width, height, kOelGeometry, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    c.source = src;
    c.plane = grey.get();
    MP_JobContext = c;
    if ((rc = MP_FrameOnePass(oelGreyWorker, params, height)) != MP_SUCCESS) return rc;
    std::fill(labels.get(), labels.get() + n, -1);

    // Seeds ring by ring from the centre; the label count is the number of regions.
    g_oelFill = OelFillState{width, height, grey.get(), labels.get(), 0, tolerance, limit};
    const bool pano = MP_UI_GetPanoramaMode() != 0;
    const int cx = width >> 1, cy = height >> 1;
    auto seed = [&](int x, int y, int r) {
        if (std::max(std::abs(x - cx), std::abs(y - cy)) != r || labels[(size_t)y * width + x] >= 0) return;
        const int v = grey[(size_t)y * width + x];
        if (pano) oelFill<true>(x, y, 0, v);
        else oelFill<false>(x, y, 0, v);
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
