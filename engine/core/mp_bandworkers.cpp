/*
 * Turns RGB rows into a luminance plane and tints a working image toward a grey made from that
 * plane and a mask, so the plane must be filled before the overlay runs. Both workers take their
 * buffers from the job's context and write only the rows of their band, which lets bands run side
 * by side. If a required pointer is null or the width is below 1, they return without writing.
 */
#include "core/mp_bandworkers.h"

#include "core/mp_params.h"
#include "core/mp_regions.h"
#include "core/mp_settings.h"
#include "framework/mp_spline.h"

namespace {
inline u16 clampU16(i64 v) { return (u16)(v < 0 ? 0 : (v > 65535 ? 65535 : v)); }
}  // namespace

void MP_LuminancePlaneWorker(TaskFuncParams job) {
    const MP_BandWorkerContext* c = static_cast<const MP_BandWorkerContext*>(job.context);
    if (!c || !c->source || !c->luminance || c->width < 1) return;
    const size_t w = (size_t)c->width;
    if (c->weights && MP_UI_GetSupersampling() > 0) {
        for (u32 y = job.ystart; y < job.yend; ++y) {
            const u16* px = c->source + (size_t)y * w * 3;
            const u16* wt = c->weights + (size_t)y * w * 3;
            u16* out = c->luminance + (size_t)y * w;
            for (size_t x = 0; x < w; ++x, px += 3, wt += 3)
                out[x] = clampU16(((i64)wt[0] * px[0] + (i64)wt[1] * px[1] + (i64)wt[2] * px[2]) >> 15);
        }
        return;
    }
    if (!job.params) return;
    // Fixed point with 16384 as 1.0, undone by the shift by 14: a weight of 0.5 becomes 8192 and
    // turns 65535 into 32767.
    const i64 wr = (int)(job.params->lumr * 16384.0f);
    const i64 wg = (int)(job.params->lumg * 16384.0f);
    const i64 wb = (int)(job.params->lumb * 16384.0f);
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* px = c->source + (size_t)y * w * 3;
        u16* out = c->luminance + (size_t)y * w;
        for (size_t x = 0; x < w; ++x, px += 3)
            out[x] = clampU16((px[0] * wr + px[1] * wg + px[2] * wb) >> 14);
    }
}

void MP_MaskOverlayWorker(TaskFuncParams job) {
    const MP_BandWorkerContext* c = static_cast<const MP_BandWorkerContext*>(job.context);
    if (!c || !job.params || !c->work || !c->luminance || !c->mask || c->width < 1) return;
    const Params* params = job.params;
    const int w = c->width;
    // Capped because a larger strength would make the factor 16384 - s below negative.
    const i64 s = c->overlayStrength > 16384u ? 16384 : (i64)c->overlayStrength;
    const bool regions = params->geometry_needed != 0;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        u16* px = c->work + (size_t)y * (size_t)w * 3;
        const u16* lum = c->luminance + (size_t)y * (size_t)w;
        const u16* mask = c->mask + (size_t)y * (size_t)w;
        for (int x = 0; x < w; ++x, px += 3) {
            const float wgt =
                regions ? MP_CalcGeometryMethodOpacity(x, (int)y, w, c->height, c->regionSlot, params)
                        : 1.0f;
            // Written as a negation so that a NaN weight also takes this branch.
            if (!(wgt > 0.0f)) {
                for (int ch = 0; ch < 3; ++ch)
                    px[ch] = (u16)(int)(((float)px[ch] * 1.5259022e-5f) * 65535.0f);
                continue;
            }
            // A curve value of 1.0 under a full mask gives (16383 x 65535) >> 14 = 65531, on the
            // samples' own scale.
            const i64 g = ((i64)(int)(MP_CurveLUT[lum[x]] * 16383.0f) * mask[x]) >> 14;
            for (int ch = 0; ch < 3; ++ch) {
                const float f = (float)px[ch] * 1.5259022e-5f;
                // With s = 8192, a sample of 10000 and a grey of 30000 give 20000.
                const i64 v = ((i64)px[ch] * (16384 - s) + g * s) >> 14;
                const float r = (1.0f - wgt) * f + wgt * ((float)v * 1.5259022e-5f);
                px[ch] = (u16)(int)(r * 65535.0f);
            }
        }
    }
}
