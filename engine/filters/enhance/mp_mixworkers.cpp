// Prepared-image mix workers: a driver computes its effect into a full-size image first and
// mixes it over the source with its regions, blend mode and opacity.
#include "filters/enhance/mp_enhance.h"
#include "framework/mp_frame.h"

namespace {

// Mixes c.prepared over c.source row by row into c.destination. Jobs write only their own rows,
// ystart up to but excluding yend, so bands can run side by side.
template <int Slot>
void mixWorker(TaskFuncParams job) {
    // A copy, since the slot and params set next must not alter the context the job points to.
    MP_FilterJobContext c = *static_cast<const MP_FilterJobContext*>(job.context);
    c.geometrySlot = Slot;
    c.params = job.params;
    const size_t w = c.width;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const size_t row = (size_t)y * w * 3;
        const u16* in = c.source + row;
        const u16* pre = c.prepared + row;
        u16* out = c.destination + row;
        for (size_t x = 0; x < w; ++x, in += 3, pre += 3, out += 3) {
            const float s[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            const float wgt = MP_FrameRegionWeight((int)x, (int)y, c);
            // Starts as the source pixel, so where the region weight is zero or less the source
            // values are what gets stored.
            float f[3] = {s[0], s[1], s[2]};
            if (wgt > 0.0f) {
                f[0] = pre[0] * MP_SAMPLE_SCALE;
                f[1] = pre[1] * MP_SAMPLE_SCALE;
                f[2] = pre[2] * MP_SAMPLE_SCALE;
                MP_FrameFinalMix(s, f, 1.0f, wgt, c);
            }
            out[0] = (u16)(f[0] * 65535.0f);
            out[1] = (u16)(f[1] * 65535.0f);
            out[2] = (u16)(f[2] * 65535.0f);
        }
    }
}

}  // namespace

// Each wrapper fixes its geometry slot at compile time, as a worker receives nothing but the job.
void MP_WeighedBWWorker(TaskFuncParams job) { mixWorker<2>(job); }
void MP_WeighedRGBWorker(TaskFuncParams job) { mixWorker<4>(job); }
void MP_BlendResultWorkerSlider5(TaskFuncParams job) { mixWorker<5>(job); }
void MP_BlendResultWorkerSlider8(TaskFuncParams job) { mixWorker<8>(job); }
void MP_BWCorrectionBlendWorker(TaskFuncParams job) { mixWorker<9>(job); }
void MP_RGBTransformBlendWorker(TaskFuncParams job) { mixWorker<10>(job); }

void MP_WeighedBWPrepassWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    // Opacity as 14-bit fixed point: 0.5 gives 8192.
    const i32 a = (i32)(c.opacity * 16384.0f);
    const size_t n = (size_t)c.width * 3;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * n;
        const u16* pre = c.prepared + (size_t)y * n;
        u16* out = c.destination + (size_t)y * n;
        // The weights add up to 16384, so with opacity in 0..1 the sum fits an i32. At 8192, pre
        // 1000 and in 2000 give 24576000 >> 14 = 1500.
        for (size_t i = 0; i < n; ++i) out[i] = (u16)((pre[i] * a + in[i] * (16384 - a)) >> 14);
    }
}
