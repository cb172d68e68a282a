// Halftone print: on a staggered grid of cells a disc per cell darkens the picture, its radius
// growing with the cell's darkness; a disc is darkest at its centre and reaches the source value
// at its rim. The discs are drawn on the calling thread; the layer blend runs on the pool.
//
// The discs go into the frame's output block (a copy of the source), always reading the
// unchanged source: overlapping discs give the same picture whether the caller passes one
// buffer or two, and the destination is written only once everything ran.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/mp_progress.h"
#include "core/mp_settings.h"
#include "filters/effects/mp_effects.h"
#include "framework/mp_frame.h"
#include "framework/mp_drivers.h"

namespace {

constexpr int kHalftoneCombo = 3, kHalftoneGeometry = 4;

// Integer mean of (R + 2G + B) >> 2 over the pixels of the box, -1 for an empty box.
int cellDarkness(const u16* src, int W, int x0, int x1, int y0, int y1) {
    if (x0 > x1 || y0 > y1) return -1;
    u64 sum = 0;
    for (int y = y0; y <= y1; ++y) {
        const u16* q = src + ((size_t)y * W + x0) * 3;
        for (int x = x0; x <= x1; ++x, q += 3) sum += ((u32)q[0] + 2u * q[1] + q[2]) >> 2;
    }
    return (int)(sum / (u64)((x1 - x0 + 1) * (y1 - y0 + 1)));
}

}  // namespace

int MP_calcPixelHalftone(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const Params* p = params;
    const int W = width, H = height;
    const float psf = p->previewscalingfactor;
    const float f = p->p[0][0] * 48.0f * psf + 2.0f;
    // The cell spacing must be a positive step (a corrupt slider could make it 0 or huge).
    const int r = std::clamp((int)(f + 0.05f), 1, 1 << 20);
    const float I = p->p[1][0];
    const float s = (p->p[2][0] + 1.0f) * (p->p[2][0] + 1.0f);
    MP_FilterJobContext c = MP_FrameContext(W, H, params, kHalftoneGeometry, kHalftoneCombo);
    const bool blend = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
    // Output block: the discs (the effect), followed by the blended result when blending is needed.
    const size_t image = (size_t)W * (size_t)H * 6;
    MP_FrameScope scope;
    u16* out = scope.output(W, H, blend ? image : 0);
    if (!out) return MP_OUTOFMEMORY;
    u16* effect = blend ? static_cast<u16*>(scope.extra()) : out;
    rc = MP_PrepareGeometrySets(W, H, kHalftoneGeometry, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    std::memcpy(effect, src, image);

    int u = 1;
    for (int cy = -2 * r; cy < H + 2 * r; cy += 2 * r, u ^= 1) {
        const int y0 = std::max(cy - r, 0), y1 = std::min(cy + r, H - 1);
        for (int cx = (u - 2) * r; cx < W + 2 * r; cx += 2 * r) {
            const int A = cellDarkness(src, W, std::max(cx - r, 0), std::min(cx + r, W - 1), y0, y1);
            if (A < 0) continue;
            const float rho = powf((float)(65535 - A) / 65535.0f, s) * f * 1.414f;
            if (!(rho > psf)) continue;
            const int ri = (int)rho, r2 = (int)(rho * rho);
            const float inv = 1.0f / (rho * rho);
            const int dy0 = std::max(cy - ri, 0), dy1 = std::min(cy + ri, H - 1);
            const int dx0 = std::max(cx - ri, 0), dx1 = std::min(cx + ri, W - 1);
            for (int y = dy0; y <= dy1; ++y) {
                const u16* q = src + ((size_t)y * W + dx0) * 3;
                u16* t = effect + ((size_t)y * W + dx0) * 3;
                for (int x = dx0; x <= dx1; ++x, q += 3, t += 3) {
                    const int d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
                    if (d2 >= r2) continue;
                    const int k = (int)((float)d2 * inv * I * 16384.0f + (1.0f - I) * 16384.0f);
                    for (int ch = 0; ch < 3; ++ch) t[ch] = (u16)std::min(((u32)q[ch] * (u32)std::max(k, 0)) >> 14, 65535u);
                }
            }
        }
        if (cy % 1024 == 0) {
            MP_ReportKernelProgress((float)cy / (float)H);
            if (MP_UI_GetAbort()) return MP_ABORTED;
        }
    }
    if (blend) {
        c.source = src;
        c.destination = out;
        c.prepared = effect;
        MP_JobContext = c;
        rc = MP_FrameRowPasses(MP_EffectLayerBlendWorker, params, H, 8);
    }
    rc = MP_FrameFinish(rc, out, dst, W, H);
    if (rc == MP_SUCCESS) MP_FrameReportDone();
    return rc;
}
