// Region painting: the picture becomes flat patches of paint. Seeds are visited ring by ring
// outward from the image centre; each unlabelled seed grows a 4-connected region of the pixels
// whose colour stays within a tolerance of the seed's, the tolerance shrinking along each chain
// of the fill and the chain length bounded by the brush size. Every pixel is then painted with
// the mean colour of its region.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "core/mp_progress.h"
#include "core/mp_settings.h"
#include "framework/mp_frame.h"
#include "filters/painting/mp_painting.h"
#include "framework/mp_drivers.h"

MP_PaintingFillState MP_PaintingFill;
MP_RegionMeanState MP_RegionMeans;

namespace {

// The fill runs on an explicit stack instead of recursion: each frame is one call of the fill
// with its own position, count and tolerance (passed by value to the nested calls), and its stage
// says which neighbour comes next. The pixels are visited in the same order with the same count
// and tolerance per step as the recursive fill; the stack never grows beyond `limit` frames.
struct FillFrame {
    int x, y, count;
    float tol;
    int stage;
};

inline bool unlabelled(int x, int y) {
    const MP_PaintingFillState& s = MP_PaintingFill;
    return s.labels[(size_t)y * s.width + x] < 0;
}

inline bool joins(int x, int y, float tol) {
    const MP_PaintingFillState& s = MP_PaintingFill;
    const u16* p = s.source + ((size_t)y * s.width + x) * 3;
    const int t = (int)tol;
    return std::abs(s.seed[0] - (int)p[0]) <= t && std::abs(s.seed[1] - (int)p[1]) <= t &&
           std::abs(s.seed[2] - (int)p[2]) <= t;
}

template <bool Wrap>
void fill(int x0, int y0, int label, int count0, int limit, float tol0) {
    const MP_PaintingFillState& s = MP_PaintingFill;
    const int W = s.width, H = s.height;
    thread_local std::vector<FillFrame> stack;
    stack.clear();
    stack.push_back({x0, y0, count0, tol0, 0});
    while (!stack.empty()) {
        const size_t top = stack.size() - 1;
        FillFrame f = stack[top];
        if (f.stage == 0) {
            // Entry of a call.
            if (Wrap) {
                if (f.x < 0) f.x += W;
                else if (f.x >= W) f.x -= W;
                if (f.y < 0 || f.y >= H || f.count >= limit || f.x < 0 || f.x >= W || !unlabelled(f.x, f.y)) {
                    stack.pop_back();
                    continue;
                }
            } else if (f.count >= limit) {
                stack.pop_back();
                continue;
            }
            f.stage = 1;  // test the pixel
        }
        if (f.stage == 1) {
            if (!joins(f.x, f.y, f.tol)) {
                stack.pop_back();
                continue;
            }
            f.count += 1;
            f.tol *= 0.998f;
            s.labels[(size_t)f.y * W + f.x] = label;
            f.stage = 2;
        }
        FillFrame child{0, 0, f.count, f.tol, 0};
        bool push = false;
        switch (f.stage) {
        case 2:  // up
            f.stage = 3;
            child.x = f.x, child.y = f.y - 1;
            push = Wrap || (f.y - 1 >= 0 && unlabelled(f.x, f.y - 1));
            break;
        case 3:  // left
            f.stage = 4;
            child.x = f.x - 1, child.y = f.y;
            push = Wrap || (f.x - 1 >= 0 && unlabelled(f.x - 1, f.y));
            break;
        case 4:  // right
            f.stage = 5;
            child.x = f.x + 1, child.y = f.y;
            push = Wrap || (f.x + 1 < W && unlabelled(f.x + 1, f.y));
            break;
        default:  // down: the same chain goes on below, with this call's count and tolerance
            if (f.y + 1 >= H || !unlabelled(f.x, f.y + 1) || f.count >= limit) {
                stack.pop_back();
                continue;
            }
            f.y += 1;
            f.stage = 1;
            break;
        }
        stack[top] = f;
        if (push) stack.push_back(child);
    }
}

}  // namespace

void MP_PaintingFloodFill(int x, int y, int label, int count, int limit, float tolerance) {
    fill<false>(x, y, label, count, limit, tolerance);
}
void MP_PaintingFloodFillWrap(int x, int y, int label, int count, int limit, float tolerance) {
    fill<true>(x, y, label, count, limit, tolerance);
}

void MP_RegionMeanWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const MP_RegionMeanState& m = MP_RegionMeans;
    const size_t w = c.width;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const i32* lab = m.labels + (size_t)y * w;
        u16* out = c.destination + (size_t)y * w * 3;
        for (size_t x = 0; x < w; ++x, out += 3) {
            const i32 k = lab[x];
            const float* sum = m.sums + (size_t)k * 3;
            const float q = 1.0f / (float)m.counts[k];
            for (int j = 0; j < 3; ++j) out[j] = (u16)std::min(sum[j] * q, 65535.0f);
        }
    }
}

void MP_RegionMeanBlendWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const MP_RegionMeanState& m = MP_RegionMeans;
    const size_t w = c.width;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const i32* lab = m.labels + (size_t)y * w;
        const u16* in = c.source + (size_t)y * w * 3;
        u16* out = c.destination + (size_t)y * w * 3;
        for (size_t x = 0; x < w; ++x, in += 3, out += 3) {
            const float s[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            float r[3] = {s[0], s[1], s[2]};
            const float g = MP_FrameRegionWeight((int)x, (int)y, c);
            if (g > 0.0f) {
                const i32 k = lab[x];
                const float q = MP_SAMPLE_SCALE / (float)m.counts[k];
                for (int j = 0; j < 3; ++j) r[j] = m.sums[(size_t)k * 3 + j] * q;
                MP_FrameFinalMix(s, r, 1.0f, g, c);
            }
            for (int j = 0; j < 3; ++j) out[j] = (u16)(MP_FrameClamp01(r[j]) * 65535.0f);
        }
    }
}

int MP_calcPixelPainting(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const float sc = params->previewscalingfactor;
    const float brush = std::max(params->p[0][0], 0.0f);
    const int limit = (int)std::min(powf(brush, 1.2f) * 1000.0f * sc * sc + 1.0f, 2.0e9f);
    const float tol0 = params->p[1][0] * 0.6f * 65535.0f;
    MP_FilterJobContext c = MP_FrameContext(width, height, params, 3, 2);

    const size_t n = (size_t)width * (size_t)height;
    MP_FrameScope scope;
    u16* out = scope.output(width, height, n * 3 * sizeof(float));
    std::unique_ptr<i32[]> labels(new (std::nothrow) i32[n]);
    std::unique_ptr<i32[]> counts(new (std::nothrow) i32[n]);
    if (!out || !labels || !counts) return MP_OUTOFMEMORY;
    float* sums = static_cast<float*>(scope.extra());
    rc = MP_PrepareGeometrySets(width, height, 3, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    std::fill(labels.get(), labels.get() + n, -1);

    // Seeds ring by ring from the centre; the label count is the number of regions.
    MP_PaintingFill = MP_PaintingFillState{width, height, src, labels.get(), {0, 0, 0}};
    const bool pano = MP_UI_GetPanoramaMode() != 0;
    const int cx = width >> 1, cy = height >> 1;
    int next = 0;
    auto seed = [&](int x, int y, int r) {
        if (std::max(std::abs(x - cx), std::abs(y - cy)) != r || labels[(size_t)y * width + x] >= 0) return;
        const u16* p = src + ((size_t)y * width + x) * 3;
        MP_PaintingFill.seed[0] = p[0], MP_PaintingFill.seed[1] = p[1], MP_PaintingFill.seed[2] = p[2];
        if (pano) MP_PaintingFloodFillWrap(x, y, next, 0, limit, tol0);
        else MP_PaintingFloodFill(x, y, next, 0, limit, tol0);
        ++next;
    };
    if ((rc = MP_PaintingSeedRings(width, height, 1.0f, seed)) != MP_SUCCESS) return rc;

    // Sums and counts per label in row-major order.
    MP_RegionSums(labels.get(), src, n, next, sums, counts.get());
    MP_RegionMeans = MP_RegionMeanState{labels.get(), sums, counts.get()};
    c.source = src;
    c.destination = out;
    MP_JobContext = c;
    const bool full = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
    return MP_FrameRowPassesFinish(full ? MP_RegionMeanBlendWorker : MP_RegionMeanWorker, params, out, dst, width,
                                   height, 0);
}
