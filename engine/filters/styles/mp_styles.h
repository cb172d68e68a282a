// The photo-style composite frame: a style runs a fixed chain of other filter drivers over a
// temporary image, each with a private copy of the style's record in which the step sets the
// callee's slots, and mixes the chain's result back into the source by the style's blend mode,
// opacity and regions. Also the blend-back band worker that other families run on their own
// job contexts.
#pragma once

#include "core/mp_params.h"
#include "core/mp_tasks.h"
#include "core/mp_types.h"
#include "framework/mp_frame.h"
#include "framework/mp_dispatch.h"

// The blend-back worker reads the filter job context: `source` (the picture before the chain),
// `prepared` (the chain's result), `destination` (written, may be either of the two),
// `blendMode`, `opacity` and `width`, `height`; the regions are those of slot K of the record
// in the job (`geometry_needed` of that record switches them on). Per pixel:
// MP_BlendPixelWithOpacity(source, chain), mixed with the source by the region weight; a weight
// of 0 keeps the source (through the float conversion).
template <int K>
void MP_BlendBackWorkerSlot(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const Params* p = job.params;
    const size_t w = c.width;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * w * 3;
        const u16* ch = c.prepared + (size_t)y * w * 3;
        u16* out = c.destination + (size_t)y * w * 3;
        for (size_t x = 0; x < w; ++x, in += 3, ch += 3, out += 3) {
            const float s[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            float r[3] = {s[0], s[1], s[2]};
            const float wgt = p->geometry_needed
                                  ? MP_CalcGeometryMethodOpacity((int)x, (int)y, (int)c.width, (int)c.height, K, p)
                                  : 1.0f;
            if (wgt > 0.0f) {
                r[0] = ch[0] * MP_SAMPLE_SCALE;
                r[1] = ch[1] * MP_SAMPLE_SCALE;
                r[2] = ch[2] * MP_SAMPLE_SCALE;
                MP_BlendPixelWithOpacity(r, s, r, c.blendMode, c.opacity);
                MP_MixRGB(s, r, wgt);
            }
            out[0] = (u16)(r[0] * 65535.0f);
            out[1] = (u16)(r[1] * 65535.0f);
            out[2] = (u16)(r[2] * 65535.0f);
        }
    }
}
// The members by regions slot.
inline constexpr MP_TaskFunc MP_BlendBackWorker2 = MP_BlendBackWorkerSlot<2>;
inline constexpr MP_TaskFunc MP_BlendBackWorker4 = MP_BlendBackWorkerSlot<4>;
inline constexpr MP_TaskFunc MP_BlendBackWorker5 = MP_BlendBackWorkerSlot<5>;
inline constexpr MP_TaskFunc MP_BlendBackWorker6 = MP_BlendBackWorkerSlot<6>;
inline constexpr MP_TaskFunc MP_BlendBackWorker7 = MP_BlendBackWorkerSlot<7>;
inline constexpr MP_TaskFunc MP_BlendBackWorker8 = MP_BlendBackWorkerSlot<8>;
// The layer blends of the scene effects are the same routine.
inline constexpr MP_TaskFunc MP_LayerBlendWorker = MP_BlendBackWorker7;
inline constexpr MP_TaskFunc MP_LayerBlendSlot5Worker = MP_BlendBackWorker5;
inline constexpr MP_TaskFunc MP_LayerBlendSlot8Worker = MP_BlendBackWorker8;

// One step of a style's chain: the callee and how it sets the callee's slots in the private
// copy (the regions slot of the callee is zeroed by the frame before `setup`; `combo` is the
// callee's combo slot, set to mode 0 at opacity 100 before `setup`, -1 for none). A radius above 0
// (pixels at full size) refills the copy's kernel rows for it first.
struct MP_StyleStep {
    MP_FilterDriver driver;
    int combo;
    int regions;
    float radius;
    void (*setup)(Params* copy, const Params* style, const void* user);
};

// Runs the chain over a temporary image (the first step reads `src`, the others work in place),
// then mixes it back by the style's combo and regions slots: copied when the mode is 0, the
// opacity 100 and no regions apply, else blended by MP_BlendBackWorkerSlot. A step that fails or
// an abort returns its code and leaves the destination as it was. MP_OUTOFMEMORY without the
// temporary image.
int MP_RunStyleChain(int width, int height, u16* src, u16* dst, int sb, int db, Params* params, int comboSlot,
                     int regionSlot, const MP_StyleStep* steps, int stepCount, const void* user = nullptr);

// Indian Summer's colour pass over rows [ystart, yend): the job context's `source` into its
// `destination`, with f[0] the intensity, f[1] the brightness and f[2] the saturation change of
// the foliage hues (50..130 degrees); blue-dominant, near-grey and very dark pixels are copied.
void MP_IndianSummerWorker(TaskFuncParams job);

// The chain of a chained style driver (null for another driver), its length in *count and its
// combo slot in *comboSlot; for measuring a chain's steps apart from the frame.
const MP_StyleStep* MP_StyleChainOf(MP_FilterDriver style, int* count, int* comboSlot);
