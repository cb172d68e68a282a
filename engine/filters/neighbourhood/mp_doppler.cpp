// Doppler: every pixel is mixed with a mean of its square neighbourhood in which a neighbour
// weighs its spatial weight times its luminance difference from the pixel, so contours repeat on
// both sides of every edge. The masking curve (slot 2) sets by luminance how much of the mean
// each pixel takes. Cost: (2q + 1)^2 samples a pixel, q = 1..10 (49 at the default q = 3).
//
// Context: i[0] radius q, i[1] table radius rho (q clamped to 0..20), f[0] spread sigma, f[1]
// Gaussian share g; plane the luminance plane of the source.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/mp_bands.h"
#include "core/mp_progress.h"
#include "core/mp_settings.h"
#include "filters/neighbourhood/mp_neighbourhood.h"
#include "framework/mp_drivers.h"

namespace {

// Bounds the weight table that each band keeps on its stack: radius 20 gives 41 x 41 = 1681
// floats. The driver clamps i[1] to this value, and the table is indexed on that promise.
constexpr int kDopplerMaxRadius = 20;

// Full adds the region weight and the blend step per pixel; the plain version stores the mixed
// colour directly. Both need the luminance plane and the curve table finished beforehand.
template <bool Full>
void dopplerRows(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width, H = (int)c.height;
    const Params* p = c.params;
    const bool pano = MP_UI_GetPanoramaMode() != 0;
    const int rho = c.i[1];
    const int side = 2 * rho + 1;
    // The weight table of this band, on its own stack.
    float wt[(2 * kDopplerMaxRadius + 1) * (2 * kDopplerMaxRadius + 1)];
    const float sigma2 = c.f[0] * c.f[0];
    const float g = c.f[1];
    // The weight runs from flat to Gaussian with g: at g = 0 every entry is 1, at g = 1 it is the
    // pure bell, and in between no entry falls below 1 - g.
    for (int dy = -rho; dy <= rho; ++dy)
        for (int dx = -rho; dx <= rho; ++dx)
            wt[(dy + rho) * side + dx + rho] = expf(-(float)(dx * dx + dy * dy) / sigma2) * g + (1.0f - g);

    for (int y = (int)job.ystart; y < (int)job.yend; ++y) {
        const int y0 = std::max(0, y - rho), y1 = std::min(H - 1, y + rho);
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        for (int x = 0; x < W; ++x, in += 3, out += 3) {
            const float o[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            float wgt = 1.0f;
            if (Full) {
                wgt = MP_FrameRegionWeight(x, y, c);
                // Written as a negated comparison so that a NaN weight also takes the pass-through
                // branch and skips the costly neighbourhood sum.
                if (!(wgt > 0.0f)) {
                    for (int k = 0; k < 3; ++k) out[k] = (u16)(o[k] * 65535.0f);
                    continue;
                }
            }
            const int L = (int)((o[0] * p->lumr + o[1] * p->lumg + o[2] * p->lumb) * 65535.0f);
            float sw = 0.0f, sr = 0.0f, sg = 0.0f, sb = 0.0f;
            // In panorama mode the range may run past either side and is wrapped per sample below;
            // otherwise it is cut at the border, so outside neighbours are left out, not repeated.
            // Rows are cut in both modes.
            const int xa = pano ? x - rho : std::max(0, x - rho);
            const int xb = pano ? x + rho : std::min(W - 1, x + rho);
            for (int yy = y0; yy <= y1; ++yy) {
                // Shifted by -x so that wrow[xx] is the weight for dx = xx - x. With rho = 3 (side
                // 7), yy = y - 1 and xx = x + 2 reach entry 2 * 7 + 3 + 2 = 19, row 2, column 5 of
                // the table.
                const float* wrow = wt + (yy - y + rho) * side + rho - x;
                const u16* prow = c.plane + (size_t)yy * W;
                const u16* irow = c.source + (size_t)yy * W * 3;
                if (!pano) {
                    for (int xx = xa; xx <= xb; ++xx) {
                        const int d = std::abs((int)prow[xx] - L);
                        // An equal luminance would add zero to all four sums, so skipping it
                        // changes nothing but the time spent.
                        if (d == 0) continue;
                        const float w = (float)d * wrow[xx];
                        const u16* q = irow + (size_t)xx * 3;
                        sw += w;
                        sr += (float)q[0] * w;
                        sg += (float)q[1] * w;
                        sb += (float)q[2] * w;
                    }
                } else {
                    for (int xx = xa; xx <= xb; ++xx) {
                        const int col = MP_FrameColumn(xx, W, true);
                        const int d = std::abs((int)prow[col] - L);
                        if (d == 0) continue;
                        // The weight takes the unwrapped xx, since it depends on distance, while
                        // the samples take the wrapped col.
                        const float w = (float)d * wrow[xx];
                        const u16* q = irow + (size_t)col * 3;
                        sw += w;
                        sr += (float)q[0] * w;
                        sg += (float)q[1] * w;
                        sb += (float)q[2] * w;
                    }
                }
            }
            float m[3] = {o[0], o[1], o[2]};
            // In a neighbourhood of equal luminance sw stays 0; the pixel then serves as its own
            // mean, which avoids a division by zero.
            if (sw > 0.0f) {
                // The sums hold 16-bit samples, so the scale to 0..1 is folded into the division.
                // At equal spatial weight, differences of 1000 and 3000 give shares of 1/4 and
                // 3/4.
                const float k = MP_SAMPLE_SCALE / sw;
                m[0] = sr * k, m[1] = sg * k, m[2] = sb * k;
            }
            const float cv = MP_CurveLUT[L & 0xFFFF];
            float f[3];
            for (int k = 0; k < 3; ++k) f[k] = (1.0f - cv) * o[k] + cv * m[k];
            if (Full) {
                MP_NbBlendStore(o, f, wgt, c, out);
            } else {
                for (int k = 0; k < 3; ++k) out[k] = (u16)(f[k] * 65535.0f);
            }
        }
    }
}

}  // namespace

int MP_calcPixelDoppler(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    // The extra 0.01 keeps rounding from dropping a whole step: slider 2/9 gives 3.01 and so
    // radius 3, slider 1 gives 10.01 and so 10.
    const int q = MP_SafeTrunc(params->p[0][0] * 9.0f + 1.01f);
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.geometrySlot = 4;
    c.curveSlot = 2;
    MP_FrameReadCombo(params, 3, &c.blendMode, &c.opacity);
    c.i[0] = q;
    c.i[1] = std::clamp(q, 0, kDopplerMaxRadius);
    // Sigma runs from half the radius to the full radius. As q is at least 1 for sliders in 0..1,
    // the division by sigma squared stays defined.
    c.f[0] = (params->p[1][0] * 0.5f + 0.5f) * (float)q;
    c.f[1] = powf(params->p[1][0], 0.75f);

    MP_FrameScope scope;
    u16* B = scope.output(width, height, (size_t)width * (size_t)height * 2);
    if (!B) return MP_OUTOFMEMORY;
    u16* P = static_cast<u16*>(scope.extra());
    rc = MP_PrepareGeometrySets(width, height, 4, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    c.source = src;
    c.plane = P;
    MP_JobContext = c;
    // The whole plane must be ready before the Doppler rows start, because a band also reads up to
    // rho rows above and below its own.
    rc = MP_FrameOnePass(MP_LuminanceBandWorker, params, height);
    if (rc == MP_SUCCESS) rc = MP_FrameTablePass(MP_SplineLUTWorkerSlider2, params, MP_FrameAllThreadJobs());
    if (rc == MP_SUCCESS) {
        c.destination = B;
        // MP_JobContext holds a copy, so the new destination reaches the workers only after this
        // second assignment.
        MP_JobContext = c;
        const bool full = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
        // From q = 5 on, a pixel costs at least 121 samples and a pass takes longer, so progress
        // is reported every fourth pass instead of every eighth.
        const int every = q >= 5 ? 4 : 8;
        rc = MP_NbRowPasses16(full ? dopplerRows<true> : dopplerRows<false>, params, height, [&](int k, int end) {
            if (k % every == 0) MP_ReportKernelProgress((float)end / (float)height);
        });
    }
    return MP_FrameFinish(rc, B, dst, width, height);
}
