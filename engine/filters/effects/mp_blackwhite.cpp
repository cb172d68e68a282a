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
#include "filters/frame/mp_frame.h"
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

// Context: plane the 8-bit luminance, i[0] radius, i[1] sample step, f[0] white point.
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
    int hist[256];
    for (int y = (int)job.ystart; y < (int)job.yend; ++y) {
        int y1 = -r;
        if (pano) {
            if (y - r < 0) y1 = -y;
        } else {
            while (y + y1 < 0) y1 += st;
        }
        const int y2 = y + r >= H - 1 ? H - 1 - y : r;
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        for (int x = 0; x < W; ++x, in += 3, out += 3) {
            const float o[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            const float w = Layer ? MP_FrameRegionWeight(x, y, c) : 1.0f;
            if (Layer && w <= 0.0f) {
                for (int k = 0; k < 3; ++k) out[k] = (u16)(o[k] * 65535.0f);
                continue;
            }
            const float l0 = p->lumr * o[0] + p->lumg * o[1] + p->lumb * o[2];
            std::memset(hist, 0, sizeof(hist));
            int n = 0;
            for (int ky = y1; ky <= y2; ky += st) {
                const int lx = std::clamp((int)p->lx[500 + ky], 0, kBwReach);
                const u8* row = plane + (size_t)(y + ky) * W;
                if (pano) {
                    const int* col = wrap.data() + x + kBwReach;
                    for (int kx = -lx; kx <= lx; kx += st, ++n) ++hist[row[col[kx]]];
                } else {
                    int x1 = -lx;
                    while (x + x1 < 0) x1 += st;
                    const int x2 = x + lx >= W - 1 ? W - 1 - x : lx;
                    const u8* px = row + x;
                    for (int kx = x1; kx <= x2; kx += st, ++n) ++hist[px[kx]];
                }
            }
            const int t = (int)((float)n * q);
            int sum = 0, b = 0;
            while (b < 256) {
                sum += hist[b++];
                if (sum > t) break;
            }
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

}  // namespace

int MP_calcPixelBlackWhite(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.geometrySlot = kBwGeometry;
    c.curveSlot = -1;
    MP_FrameReadCombo(params, kBwCombo, &c.blendMode, &c.opacity);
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
    rc = MP_FrameRowPasses(layer ? bwWorker<true> : bwWorker<false>, params, height, 4);
    rc = MP_FrameFinish(rc, out, dst, width, height);
    if (rc == MP_SUCCESS) MP_FrameReportDone();
    return rc;
}
