// Oil painting: an order-selective mean. A pixel at the bright or the dark end of the brightness
// order of its circular window (sampled on a lattice of the loop step) takes the window's mean
// colour; a pixel in the middle of the order keeps its colour, so contours survive while
// textured areas turn into flat patches of paint.
#include <algorithm>

#include "core/mp_settings.h"
#include "filters/frame/mp_frame.h"
#include "framework/mp_drivers.h"

namespace {

// Context: i[0] radius r, i[1] step s, i[2] panorama.
template <bool Full>
void oilWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width, H = (int)c.height;
    const int r = c.i[0], s = c.i[1];
    const bool pano = c.i[2] != 0;
    const i16* lx = c.params->lx;
    for (int y = (int)job.ystart; y < (int)job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        int dy0 = -r;
        if (y - r < 0) dy0 = pano ? -y : -r + ((r - y + s - 1) / s) * s;
        const int dyEnd = std::min(r, H - 1 - y);
        for (int x = 0; x < W; ++x, in += 3, out += 3) {
            const float cs[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            const float g = Full ? MP_FrameRegionWeight(x, y, c) : 1.0f;
            if (Full && g <= 0.0f) {
                for (int k = 0; k < 3; ++k) out[k] = (u16)(cs[k] * 65535.0f);
                continue;
            }
            const int S0 = Full ? (int)((cs[0] + cs[1] + cs[2]) * 65535.0f) : (int)in[0] + in[1] + in[2];
            u64 sum[3] = {0, 0, 0};
            int n = 0, darker = 0;
            for (int dy = dy0; dy <= dyEnd; dy += s) {
                const int hw = lx[500 + dy];
                const u16* row = c.source + (size_t)(y + dy) * W * 3;
                int dx = -hw, dxEnd = hw;
                if (!pano) {
                    if (x - hw < 0) dx = -hw + ((hw - x + s - 1) / s) * s;
                    dxEnd = std::min(hw, W - 1 - x);
                }
                for (; dx <= dxEnd; dx += s) {
                    const u16* q = row + (size_t)(pano ? MP_FrameColumn(x + dx, W, true) : x + dx) * 3;
                    sum[0] += q[0];
                    sum[1] += q[1];
                    sum[2] += q[2];
                    darker += (int)q[0] + q[1] + q[2] < S0;
                    ++n;
                }
            }
            // A window without a sample (a coarse lattice on a tiny image) keeps the pixel.
            const bool mean = n > 0 && (darker >= (3 * n) / 4 || darker <= n / 4);
            if (!Full) {
                if (mean) {
                    const float q = 1.0f / (float)n;
                    for (int k = 0; k < 3; ++k) out[k] = (u16)((float)sum[k] * q);
                } else {
                    out[0] = in[0], out[1] = in[1], out[2] = in[2];
                }
                continue;
            }
            float f[3] = {cs[0], cs[1], cs[2]};
            if (mean) {
                const float q = MP_SAMPLE_SCALE / (float)n;
                for (int k = 0; k < 3; ++k) f[k] = (float)sum[k] * q;
            }
            MP_FrameFinalMix(cs, f, 1.0f, g, c);
            for (int k = 0; k < 3; ++k) out[k] = (u16)(f[k] * 65535.0f);
        }
    }
}

}  // namespace

int MP_calcPixelOilpaint(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const int r0 = std::clamp((int)(params->p[0][0] * 500.0f * params->previewscalingfactor *
                                    params->unit_kernel_multiplier),
                              0, 500);
    const int s = std::max(1, params->loopstep + r0 / std::max(1, (int)params->cpu_loopstep_mulitplier));
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.geometrySlot = 2;
    c.curveSlot = -1;
    c.i[0] = std::max(r0 - r0 % s, 1);
    c.i[1] = s;
    c.i[2] = MP_UI_GetPanoramaMode() != 0;
    MP_FrameReadCombo(params, 1, &c.blendMode, &c.opacity);
    MP_FrameScope scope;
    u16* out = scope.output(width, height);
    if (!out) return MP_OUTOFMEMORY;
    rc = MP_PrepareGeometrySets(width, height, 2, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    c.source = src;
    c.destination = out;
    MP_JobContext = c;
    const bool full = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
    return MP_FrameRowPassesFinish(full ? oilWorker<true> : oilWorker<false>, params, out, dst, width, height, 1);
}
