/*
 * Turns a finished effect image into a composite's output. The finishing function prepares the
 * regions, then either copies the result or publishes a job context and runs the blending worker
 * over the rows. Source, result and destination share one size and pixel index, and pixels of zero
 * region weight come out as the source.
 */
#include "filters/composites/mp_composite_mix.h"

#include "core/mp_image.h"
#include "core/mp_settings.h"
#include "framework/mp_frame.h"

void MP_CompositeResultWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width;
    for (int y = (int)job.ystart; y < (int)job.yend; ++y)
        for (int x = 0; x < W; ++x) {
            const size_t p = ((size_t)y * W + x) * 3;
            const float S[3] = {c.source[p] * MP_SAMPLE_SCALE, c.source[p + 1] * MP_SAMPLE_SCALE,
                                c.source[p + 2] * MP_SAMPLE_SCALE};
            const float w = MP_FrameRegionWeight(x, y, c);
            float E[3] = {S[0], S[1], S[2]};
            if (w > 0.0f) {
                for (int k = 0; k < 3; ++k) E[k] = c.prepared[p + k] * MP_SAMPLE_SCALE;
                MP_FrameFinalMix(S, E, 1.0f, w, c);
            }
            for (int k = 0; k < 3; ++k) c.destination[p + k] = MP_FrameToSample(E[k]);
        }
}

int MP_CompositeFinish(int width, int height, const u16* src, const u16* result, u16* dst, Params* params,
                       int combo, int geometry) {
    int rc = MP_PrepareGeometrySets(width, height, geometry, params);
    // Only these two codes stop the finish; after any other the mix goes on.
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.curveSlot = -1;
    c.geometrySlot = geometry;
    MP_FrameReadCombo(params, combo, &c.blendMode, &c.opacity);
    if (!MP_FrameNeedsFullMix(params, c.blendMode, c.opacity)) {
        // When both are the same image the result is already in place.
        if (result != dst) MP_MT_CopyRGB48(result, dst, width, height);
        return MP_UI_GetAbort() ? MP_ABORTED : MP_SUCCESS;
    }
    c.source = src;
    c.destination = dst;
    c.prepared = result;
    // The context must be complete before the row passes start, as the worker takes its images and
    // mix settings from it.
    MP_JobContext = c;
    return MP_FrameRowPasses(MP_CompositeResultWorker, params, height, 0);
}
