// Black and white by a local threshold: a pixel turns white when its luminance reaches the
// white-point percentile of the 8-bit luminances sampled on a grid over its circular
// neighbourhood, else black; the masking curve mixes the two-level value with the source.
//
// The result is built in the frame's output block (the 8-bit luminance plane follows it), so the
// destination is written only once every pass ran and may be the source buffer.
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/mp_settings.h"
#include "framework/mp_frame.h"
#include "framework/mp_drivers.h"

namespace {

constexpr int kBwCombo = 3, kBwGeometry = 4;  // the masking curve is slot 2
constexpr int kBwReach = 501;  // widest kernel row

// 8-bit luminance plane: ((wr R + wg G + wb B) >> 14) >> 8 into MP_JobContext.plane (as bytes).
void bwPlaneWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const i64 wr = (int)(job.params->lumr * 16384.0f);
    const i64 wg = (int)(job.params->lumg * 16384.0f);
    const i64 wb = (int)(job.params->lumb * 16384.0f);
    u8* plane = reinterpret_cast<u8*>(c.plane);
    const size_t w = c.width;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* px = c.source + (size_t)y * w * 3;
        u8* out = plane + (size_t)y * w;
        for (size_t x = 0; x < w; ++x, px += 3) {
            const i64 l = ((px[0] * wr + px[1] * wg + px[2] * wb) >> 14) >> 8;
            out[x] = (u8)std::clamp<i64>(l, 0, 255);
        }
    }
}

// Histogram of the sampled neighbourhood, 256 bins in 16 groups of 16 so that the percentile
// walk visits at most 32 counters.
struct BwHistogram {
    int fine[256];
    int coarse[16];
    int n;
    void clear() {
        std::memset(fine, 0, sizeof(fine));
        std::memset(coarse, 0, sizeof(coarse));
        n = 0;
    }
    void add(int v) { ++fine[v], ++coarse[v >> 4], ++n; }
    void remove(int v) { --fine[v], --coarse[v >> 4], --n; }
    // The number of bins visited from bin 0 until the running sum exceeds t, at most 256.
    int walk(int t) const {
        int sum = 0, g = 0;
        while (g < 16 && sum + coarse[g] <= t) sum += coarse[g++];
        if (g == 16) return 256;
        int b = g * 16;
        for (;;) {
            sum += fine[b++];
            if (sum > t) return b;
        }
    }
};

// Context: plane the 8-bit luminance, i[0] radius, i[1] sample step, f[0] white point.
//
// The samples of a pixel lie on the lattice of columns x - lx + j st of each row. Pixel x + st
// has the same lattice, so its histogram is the one of x with at most one sample per row taken
// away on the left and one added on the right: each row of the image is run as st chains
// x0, x0 + st, x0 + 2 st, ..., each built once and then slid.
template <bool Layer>
void bwWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const Params* p = c.params;
    const int W = (int)c.width, H = (int)c.height, r = c.i[0], st = c.i[1];
    const float q = c.f[0];
    const u8* plane = reinterpret_cast<const u8*>(c.plane);
    const bool pano = MP_UI_GetPanoramaMode() != 0;
    std::vector<int> wrap;
    if (pano) {
        wrap.resize((size_t)W + 2 * kBwReach + 1);
        for (size_t j = 0; j < wrap.size(); ++j) wrap[j] = MP_FrameColumn((int)j - kBwReach, W, true);
    }
    int lxOf[2 * 500 + 1];
    for (int ky = -r; ky <= r; ++ky) lxOf[ky + 500] = std::clamp((int)p->lx[500 + ky], 0, kBwReach);
    BwHistogram h;
    for (int y = (int)job.ystart; y < (int)job.yend; ++y) {
        int y1 = -r;
        if (pano) {
            if (y - r < 0) y1 = -y;
        } else {
            while (y + y1 < 0) y1 += st;
        }
        const int y2 = y + r >= H - 1 ? H - 1 - y : r;
        const u16* inRow = c.source + (size_t)y * W * 3;
        u16* outRow = c.destination + (size_t)y * W * 3;
        for (int x0 = 0; x0 < st && x0 < W; ++x0) {
            for (int x = x0; x < W; x += st) {
                if (x == x0) {
                    h.clear();
                    for (int ky = y1; ky <= y2; ky += st) {
                        const int lx = lxOf[ky + 500];
                        const u8* row = plane + (size_t)(y + ky) * W;
                        if (pano) {
                            const int* col = wrap.data() + x + kBwReach;
                            for (int kx = -lx; kx <= lx; kx += st) h.add(row[col[kx]]);
                        } else {
                            int x1 = -lx;
                            while (x + x1 < 0) x1 += st;
                            const int x2 = x + lx >= W - 1 ? W - 1 - x : lx;
                            for (int kx = x1; kx <= x2; kx += st) h.add(row[x + kx]);
                        }
                    }
                } else {
                    // From pixel x - st to x: per row the lattice point x - st - lx leaves and
                    // x - st - lx + (m + 1) st enters (m + 1 the samples of a whole row).
                    const int px = x - st;
                    for (int ky = y1; ky <= y2; ky += st) {
                        const int lx = lxOf[ky + 500];
                        const u8* row = plane + (size_t)(y + ky) * W;
                        const int first = px - lx;
                        const int next = first + (2 * lx / st + 1) * st;
                        if (pano) {
                            h.remove(row[wrap[first + kBwReach]]);
                            h.add(row[wrap[next + kBwReach]]);
                        } else {
                            if (first >= 0) h.remove(row[first]);
                            // Entered when inside the new window and the image, and not yet
                            // inside the old one (clipped at the right edge).
                            if (next <= W - 1 && next <= x + lx) h.add(row[next]);
                        }
                    }
                }
                const u16* in = inRow + (size_t)x * 3;
                u16* out = outRow + (size_t)x * 3;
                const float o[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
                const float w = Layer ? MP_FrameRegionWeight(x, y, c) : 1.0f;
                if (Layer && w <= 0.0f) {
                    for (int k = 0; k < 3; ++k) out[k] = (u16)(o[k] * 65535.0f);
                    continue;
                }
                const float l0 = p->lumr * o[0] + p->lumg * o[1] + p->lumb * o[2];
                const int b = h.walk((int)((float)h.n * q));
                const float g = (float)b / 256.0f > l0 ? 0.0f : 1.0f;
                const float v = MP_CurveLUT[(int)(l0 * 65535.0f) & 0xFFFF];
                float e[3];
                for (int k = 0; k < 3; ++k) e[k] = (1.0f - v) * o[k] + v * g;
                if (!Layer) {
                    for (int k = 0; k < 3; ++k) out[k] = (u16)(e[k] * 65535.0f);
                    continue;
                }
                MP_FrameFinalMix(o, e, 1.0f, w, c);
                for (int k = 0; k < 3; ++k) out[k] = (u16)(e[k] * 65535.0f);
            }
        }
    }
}

}  // namespace

int MP_calcPixelBlackWhite(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    MP_FilterJobContext c = MP_FrameContext(width, height, params, kBwGeometry, kBwCombo);
    // Radius (clamped to the 500 of the kernel rows) and sample step.
    MP_FrameKernelRadius(params, params->p[0][0], &c.i[0], &c.i[1]);
    c.f[0] = params->p[1][0];
    MP_FrameScope scope;
    u16* out = scope.output(width, height, (size_t)width * (size_t)height);
    if (!out) return MP_OUTOFMEMORY;
    rc = MP_PrepareGeometrySets(width, height, kBwGeometry, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    c.source = src;
    c.destination = out;
    c.plane = static_cast<u16*>(scope.extra());
    MP_JobContext = c;
    if ((rc = MP_FrameOnePass(bwPlaneWorker, params, height)) != MP_SUCCESS) return rc;
    if ((rc = MP_FrameTablePass(MP_SplineLUTWorkerSlider2, params, MP_FrameAllThreadJobs())) != MP_SUCCESS)
        return rc;
    const bool layer = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
    return MP_FrameRowPassesFinish(layer ? bwWorker<true> : bwWorker<false>, params, out, dst, width, height, 4);
}
