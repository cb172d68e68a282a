// The sampled disc of the neighbourhood filters (edge enhancer, image smooth, bloom): the rows
// and columns a pixel's sums run over and the spatial weight of each sample, written once so
// that every filter visits the same samples in the same order.
#pragma once

#include <algorithm>
#include <cstddef>

#include "framework/mp_frame.h"

// Visits the disc of radius k around (x, y) in steps of `step`: rows from -k (in panorama mode
// from -y at the top edge, else the first row inside the image on the step grid) to
// min(k, H - 1 - y); in each row the columns of the kernel row's half-width lx[500 + ky] (at
// most 501), wrapped in panorama mode, else from the first column inside the image on the
// step grid to min(half-width, W - 1 - x). visit(index, weight) receives the plane index
// (row x W + column) and the spatial weight (the kernel weight table inside +-500 columns,
// MP_FrameKernelWeight with `scale` beyond).
template <class Visit>
inline void MP_FrameVisitDisc(const MP_FilterJobContext& c, int x, int y, int k, int step, bool pano,
                              float scale, Visit&& visit) {
    const int W = (int)c.width, H = (int)c.height;
    const Params* p = c.params;
    int y1 = -k;
    if (pano) {
        if (y - k < 0) y1 = -y;
    } else {
        while (y + y1 < 0) y1 += step;
    }
    const int y2 = y + k >= H - 1 ? H - 1 - y : k;
    for (int ky = y1; ky <= y2; ky += step) {
        const int hw = std::min<int>(p->lx[500 + ky], 501);
        const size_t row = (size_t)(y + ky) * (size_t)W;
        const float* K = g_KernelWeightTable + (500 + ky) * 1001 + 500;
        int x1 = -hw, x2 = hw;
        if (!pano) {
            while (x + x1 < 0) x1 += step;
            if (x + hw >= W - 1) x2 = W - 1 - x;
        }
        for (int kx = x1; kx <= x2; kx += step) {
            const int cx = pano ? MP_FrameColumn(x + kx, W, true) : x + kx;
            const float kw = kx >= -500 && kx <= 500 ? K[kx] : MP_FrameKernelWeight(ky, kx, scale);
            visit(row + (size_t)cx, kw);
        }
    }
}

// Grouped sums: inside the inner column zone (no panorama, every kernel column inside the
// image) four neighbouring pixels x .. x+3 are summed side by side, so that the lookups of one
// pixel overlap the additions of the others. The zone starts at the widest kernel row's reach
// and ends that far from the right edge; groups start every four pixels from its start.
struct MP_FrameDiscZone {
    long long x0 = 0, x1 = -1;  // inclusive
    bool on = false;
    bool startsGroup(size_t x) const {
        const long long xx = (long long)x;
        return on && xx >= x0 && xx + 3 <= x1 && (xx - x0) % 4 == 0;
    }
};
inline MP_FrameDiscZone MP_FrameDiscZoneOf(const MP_FilterJobContext& c, int k, bool pano) {
    int reach = 0;
    for (int ky = -k; ky <= k; ++ky) reach = std::max(reach, std::min<int>(c.params->lx[500 + ky], 501));
    MP_FrameDiscZone z;
    z.x0 = reach;
    z.x1 = (long long)c.width - 1 - reach;
    z.on = !pano;
    return z;
}

// The disc of MP_FrameVisitDisc for the four pixels x .. x+3 of a group (no panorama):
// visit(lane, index, weight) for lanes 0..3 at every sample, each lane's samples in the order
// MP_FrameVisitDisc gives them.
template <class Visit>
inline void MP_FrameVisitDisc4(const MP_FilterJobContext& c, int x, int y, int k, int step, float scale,
                               Visit&& visit) {
    const int W = (int)c.width, H = (int)c.height;
    const Params* p = c.params;
    int y1 = -k;
    while (y + y1 < 0) y1 += step;
    const int y2 = y + k >= H - 1 ? H - 1 - y : k;
    for (int ky = y1; ky <= y2; ky += step) {
        const int hw = std::min<int>(p->lx[500 + ky], 501);
        const size_t row = (size_t)(y + ky) * (size_t)W + (size_t)x;
        const float* K = g_KernelWeightTable + (500 + ky) * 1001 + 500;
        for (int kx = -hw; kx <= hw; kx += step) {
            const float kw = kx >= -500 && kx <= 500 ? K[kx] : MP_FrameKernelWeight(ky, kx, scale);
            const size_t i = row + (size_t)(ptrdiff_t)kx;
            for (int lane = 0; lane < 4; ++lane) visit(lane, i + (size_t)lane, kw);
        }
    }
}
