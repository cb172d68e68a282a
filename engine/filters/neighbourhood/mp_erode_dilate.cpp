// Erosion and dilation: every pass replaces each pixel by a mix of itself and the weighted mean
// of those of its 3 x 3 neighbours (itself included) whose luminance lies below (erosion) or
// above (dilation) its own. The radius sets the number of passes, the last one at the fractional
// strength; the masking curve (slot 2) sets by luminance how much of the mean is taken.
//
// Context: source = working image A, aux = pass output B (written through destination), plane
// the luminance plane of A, f[0..8] the 3 x 3 weights (row dy + 1, column dx + 1), f[9] the
// pass strength s. The final mix: source the operator's source, aux = B.
#include <algorithm>
#include <cmath>

#include "core/mp_image.h"
#include "core/mp_progress.h"
#include "core/mp_settings.h"
#include "filters/neighbourhood/mp_neighbourhood.h"
#include "framework/mp_drivers.h"

namespace {

// One pass from A (c.source) into B (c.destination). Neighbours outside the image are left out;
// in panorama mode the columns wrap (a true modulo), rows never do.
template <bool Dilate>
void erodeDilatePassRows(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width, H = (int)c.height;
    const Params* p = c.params;
    const bool pano = MP_UI_GetPanoramaMode() != 0;
    const float s = c.f[9];
    for (int y = (int)job.ystart; y < (int)job.yend; ++y) {
        const int y0 = std::max(0, y - 1), y1 = std::min(H - 1, y + 1);
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        for (int x = 0; x < W; ++x, in += 3, out += 3) {
            const float L = (float)(int)((float)in[0] * p->lumr + (float)in[1] * p->lumg + (float)in[2] * p->lumb);
            float sw = 0.0f, sr = 0.0f, sg = 0.0f, sb = 0.0f;
            for (int yy = y0; yy <= y1; ++yy) {
                const float* wrow = c.f + (yy - y + 1) * 3;
                const u16* prow = c.plane + (size_t)yy * W;
                const u16* irow = c.source + (size_t)yy * W * 3;
                const int xa = pano ? x - 1 : std::max(0, x - 1);
                const int xb = pano ? x + 1 : std::min(W - 1, x + 1);
                for (int xx = xa; xx <= xb; ++xx) {
                    const int col = pano ? MP_FrameColumn(xx, W, true) : xx;
                    const float pv = (float)prow[col];
                    if (Dilate ? !(pv > L) : !(pv < L)) continue;
                    const float w = wrow[xx - x + 1];
                    const u16* q = irow + (size_t)col * 3;
                    sw += w;
                    sr += (float)q[0] * w;
                    sg += (float)q[1] * w;
                    sb += (float)q[2] * w;
                }
            }
            if (!(sw > 0.0f)) {
                out[0] = in[0], out[1] = in[1], out[2] = in[2];
                continue;
            }
            const float cv = MP_CurveLUT[std::clamp((int)L, 0, 65535)];
            const float k = cv / sw;
            const float sum[3] = {sr, sg, sb};
            for (int ch = 0; ch < 3; ++ch) {
                const float v = (float)in[ch];
                const float m = ((1.0f - cv) * v + sum[ch] * k) * s + (1.0f - s) * v;
                out[ch] = (u16)m;
            }
        }
    }
}

// Final mix of the filtered image B (c.aux) over the source into the destination.
void erodeDilateBlendRows(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t W = c.width;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        const u16* eff = c.aux + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        for (size_t x = 0; x < W; ++x, in += 3, eff += 3, out += 3) {
            const float s[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            const float w = MP_FrameRegionWeight((int)x, (int)y, c);
            if (!(w > 0.0f)) {
                for (int k = 0; k < 3; ++k) out[k] = (u16)(s[k] * 65535.0f);
                continue;
            }
            float e[3] = {eff[0] * MP_SAMPLE_SCALE, eff[1] * MP_SAMPLE_SCALE, eff[2] * MP_SAMPLE_SCALE};
            MP_NbBlendStore(s, e, w, c, out);
        }
    }
}

template <bool Dilate>
int erodeDilateDriver(int width, int height, u16* src, u16* dst, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const float r = params->p[0][0] * 10.0f;
    const int n = std::max((int)r, 0);
    const float kf = ((params->p[1][0] * 0.98f) * 2.0f + 1.0f) * 0.5f;
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.geometrySlot = 4;
    c.curveSlot = 2;
    MP_FrameReadCombo(params, 3, &c.blendMode, &c.opacity);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) c.f[(dy + 1) * 3 + dx + 1] = expf(-(float)(dx * dx + dy * dy) * kf);

    // B is the frame's output block; the working image A and the plane P follow it.
    const size_t pixels = (size_t)width * (size_t)height;
    const size_t aBytes = (pixels * 6 + 15) & ~(size_t)15;
    MP_FrameScope scope;
    u16* B = scope.output(width, height, aBytes + pixels * 2);
    if (!B) return MP_OUTOFMEMORY;
    u16* A = static_cast<u16*>(scope.extra());
    u16* P = reinterpret_cast<u16*>(static_cast<char*>(scope.extra()) + aBytes);

    rc = MP_PrepareGeometrySets(width, height, 4, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    MP_JobContext = c;
    rc = MP_FrameTablePass(MP_SplineLUTWorkerSlider2, params, MP_FrameAllThreadJobs());
    if (rc != MP_SUCCESS) return rc;
    MP_MT_CopyRGB48(src, A, width, height);

    for (int i = 0; i <= n && rc == MP_SUCCESS; ++i) {
        const float ri = r - (float)i;
        const float s = ri > 1.0f ? 1.0f : std::clamp(ri, 0.0f, 1.0f);
        if (s == 0.0f) {
            // A pass at strength 0 gives back every sample of A exactly.
            MP_MT_CopyRGB48(A, B, width, height);
        } else {
            c.source = A;
            c.plane = P;
            MP_JobContext = c;
            rc = MP_FrameOnePass(MP_LuminanceBandWorker, params, height);
            if (rc != MP_SUCCESS) break;
            c.destination = B;
            c.f[9] = s;
            MP_JobContext = c;
            rc = MP_NbRowPasses16(Dilate ? erodeDilatePassRows<true> : erodeDilatePassRows<false>, params, height,
                                  [](int, int) {});
            if (rc != MP_SUCCESS) break;
        }
        if (i < n) MP_MT_CopyRGB48(B, A, width, height);
        MP_ReportKernelProgress(n > 0 ? std::min((float)(i + 1) / (float)n, 1.0f) : 1.0f);
        if (MP_UI_GetAbort()) rc = MP_ABORTED;
    }
    if (rc != MP_SUCCESS) return rc;
    if (!MP_FrameNeedsFullMix(params, c.blendMode, c.opacity)) return MP_FrameFinish(rc, B, dst, width, height);
    // The mix reads the source and B pixel by pixel and writes the destination: once it has
    // started it runs to the end, so the destination is either untouched or complete.
    c.source = src;
    c.aux = B;
    c.destination = dst;
    MP_JobContext = c;
    return MP_FrameCompletePasses(erodeDilateBlendRows, params, height, true, 0);
}

}  // namespace

int MP_calcPixelErode(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return erodeDilateDriver<false>(width, height, src, dst, params);
}

int MP_calcPixelDilate(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return erodeDilateDriver<true>(width, height, src, dst, params);
}
