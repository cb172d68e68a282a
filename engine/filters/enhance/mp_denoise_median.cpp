// Median de-noise: every channel of a pixel mixed with the median of that channel over the 3x3
// neighbourhood, weighted by the masking curve at the pixel's luminance. Removes isolated
// outliers (salt-and-pepper noise, hot pixels) and keeps edges better than an average.
#include "core/mp_settings.h"
#include "filters/enhance/mp_enhance.h"
#include "filters/enhance/mp_median9.h"
#include "framework/mp_frame.h"

namespace {

// Filters 16-bit RGB rows through a worker compiled in four forms, chosen once per run by the
// panorama mode and by whether the region weight and final mix are needed. The entry function
// checks its arguments, obtains a separate output buffer, prepares the geometry and fills
// MP_CurveLUT before the row passes start, because the workers read that table for each pixel they
// filter. Workers receive their inputs through the shared job context, and MP_FrameFinish takes
// the result code together with the output and the destination.
template <bool Full, bool Panorama>
void medianWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width, H = (int)c.height;
    const Params* p = c.params;
    const float s = c.f[0];
    for (int y = (int)job.ystart; y < (int)job.yend; ++y) {
        // Rows beyond the top or bottom repeat the border row, so at y = 0 the first row counts
        // twice and there are still nine samples.
        const u16* rows[3] = {c.source + (size_t)(y > 0 ? y - 1 : 0) * W * 3, c.source + (size_t)y * W * 3,
                              c.source + (size_t)(y + 1 < H ? y + 1 : H - 1) * W * 3};
        u16* out = c.destination + (size_t)y * W * 3;
        for (int x = 0; x < W; ++x, out += 3) {
            const int xs[3] = {MP_FrameColumn(x - 1, W, Panorama), x, MP_FrameColumn(x + 1, W, Panorama)};
            const u16* in = rows[1] + (size_t)x * 3;
            float med[3];
            for (int k = 0; k < 3; ++k) {
                u16 v[9];
                for (int r = 0; r < 3; ++r)
                    for (int j = 0; j < 3; ++j) v[3 * r + j] = rows[r][(size_t)xs[j] * 3 + k];
                med[k] = MP_Median9(v);
            }
            if (Full) {
                const float src[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
                const float wgt = MP_FrameRegionWeight(x, y, c);
                float f[3] = {src[0], src[1], src[2]};
                if (wgt > 0.0f) {
                    // The mask keeps the index inside the 65536 curve entries.
                    const u32 L = (u32)(int)(((src[1] * p->lumg + src[0] * p->lumr) + src[2] * p->lumb) * 65535.0f);
                    for (int k = 0; k < 3; ++k) f[k] = med[k] * s * MP_SAMPLE_SCALE + (1.0f - s) * src[k];
                    // The curve value goes into the final mix here, while the fast branch applies
                    // it itself.
                    MP_FrameFinalMix(src, f, MP_CurveLUT[L & 0xFFFFu], wgt, c);
                }
                for (int k = 0; k < 3; ++k) out[k] = (u16)(f[k] * 65535.0f);
            } else {
                const u32 L = (u32)(int)(((float)in[1] * p->lumg + (float)in[0] * p->lumr) + (float)in[2] * p->lumb);
                const float m = MP_CurveLUT[L & 0xFFFFu];
                for (int k = 0; k < 3; ++k) {
                    float o = med[k] * s + (1.0f - s) * (float)in[k];
                    // With in = 1000, median 2000 and s = 0.5, o is 1500; a curve value of 0.5
                    // then halves the change to 1250.
                    if (m < 1.0f) o = m * o + (1.0f - m) * (float)in[k];
                    out[k] = (u16)o;
                }
            }
        }
    }
}

}  // namespace

int MP_calcPixelDeNoiseMedian(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.geometrySlot = 3;
    c.curveSlot = 1;
    MP_FrameReadCombo(params, 2, &c.blendMode, &c.opacity);
    c.f[0] = params->p[0][0];
    MP_FrameScope scope;
    // Workers read the rows above and below, so writing into the source would feed filtered pixels
    // into later medians.
    u16* out = scope.output(width, height);
    if (!out) return MP_OUTOFMEMORY;
    rc = MP_PrepareGeometrySets(width, height, 3, params);
    if (rc != MP_SUCCESS) return rc;
    MP_JobContext = c;
    rc = MP_FrameFillCurve(params, 1);
    if (rc != MP_SUCCESS) return rc;
    c.source = src;
    c.destination = out;
    // Published again because source and destination were set on the local context after the first
    // assignment.
    MP_JobContext = c;
    const bool full = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
    const bool pano = MP_UI_GetPanoramaMode() != 0;
    const MP_TaskFunc worker = full ? (pano ? medianWorker<true, true> : medianWorker<true, false>)
                                    : (pano ? medianWorker<false, true> : medianWorker<false, false>);
    rc = MP_FrameRowPasses(worker, params, height, 8);
    return MP_FrameFinish(rc, out, dst, width, height);
}
