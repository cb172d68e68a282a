/*
 * Runs a sequence of filter drivers into one scratch image, then blends that image with the source
 * and hands it to the destination as the last act. All steps share one private parameter copy, so
 * what a step sets stays in force for later steps unless overwritten. The caller's own record
 * governs the final blend.
 */
#include "filters/styles/mp_styles.h"

#include <cstring>
#include <memory>
#include <new>

#include "core/mp_helpers.h"
#include "core/mp_image.h"
#include "core/mp_settings.h"
#include "core/mp_progress.h"
#include "core/mp_regions.h"

namespace {

// Slots without a case, such as 3, give null, which the caller turns into an error before any step
// runs.
MP_TaskFunc blendBackWorker(int slot) {
    switch (slot) {
    case 2: return MP_BlendBackWorker2;
    case 4: return MP_BlendBackWorker4;
    case 5: return MP_BlendBackWorker5;
    case 6: return MP_BlendBackWorker6;
    case 7: return MP_BlendBackWorker7;
    case 8: return MP_BlendBackWorker8;
    default: return nullptr;
    }
}

// The dispatcher's progress window, shared out among the steps and restored afterwards.
struct ProgressWindow {
    // Captured at construction and put back by the destructor, so every early return restores the
    // globals too.
    float offset = MP_KernelProgressOffset, scale = MP_KernelProgressScale;
    ~ProgressWindow() {
        MP_KernelProgressOffset = offset;
        MP_KernelProgressScale = scale;
    }
};

}  // namespace

int MP_RunStyleChain(int width, int height, u16* src, u16* dst, int sb, int db, Params* params, int comboSlot,
                     int regionSlot, const MP_StyleStep* steps, int stepCount, const void* user) {
    MP_EngineGuard guard;
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const MP_TaskFunc worker = blendBackWorker(regionSlot);
    if (!worker) return MP_ZEROPOINTER;
    MP_FrameScope scope;
    u16* chain = scope.output(width, height);
    if (!chain) return MP_OUTOFMEMORY;
    std::unique_ptr<Params> copy(new (std::nothrow) Params(*params));
    if (!copy) return MP_OUTOFMEMORY;

    ProgressWindow window;
    // With a scale of 0.9 and three steps, each gets 0.3 and the offset moves on by 0.3 after each
    // success. The test avoids dividing by zero for an empty chain.
    const float share = stepCount > 0 ? window.scale / (float)stepCount : window.scale;
    MP_KernelProgressScale = share;
    if (stepCount < 1) MP_MT_CopyRGB48(src, chain, width, height);
    for (int i = 0; i < stepCount; ++i) {
        const MP_StyleStep& s = steps[i];
        if (s.regions >= 0) std::memset(copy->p[s.regions], 0, sizeof copy->p[s.regions]);
        if (s.combo >= 0) {
            copy->p[s.combo][0] = 0.0f;
            copy->p[s.combo][1] = 100.0f;
        }
        if (s.radius > 0.0f)
            MP_CalcCircularKernelRows((int)(copy->previewscalingfactor * s.radius * copy->unit_kernel_multiplier),
                                      copy.get());
        // Setup gets both records because the copy's slots may already be overwritten, while the
        // original still holds the style's values.
        if (s.setup) s.setup(copy.get(), params, user);
        // A failed step leaves the temporary image half written or not at all: nothing of it
        // may reach the destination.
        rc = s.driver(width, height, i == 0 ? src : chain, chain, sb, db, copy.get());
        if (rc != MP_SUCCESS) return rc;
        if (MP_UI_GetAbort()) return MP_ABORTED;
        MP_KernelProgressOffset += share;
    }

    rc = MP_PrepareGeometrySets(width, height, regionSlot, params);
    // Other codes do not stop the run; the blend goes ahead.
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    int mode;
    float opacity;
    MP_FrameReadCombo(params, comboSlot, &mode, &opacity);
    if (MP_FrameNeedsFullMix(params, mode, opacity)) {
        MP_FilterJobContext c{};
        c.width = (u32)width;
        c.height = (u32)height;
        c.source = src;
        c.prepared = chain;
        c.destination = chain;  // each pixel reads its chain value before it is replaced
        c.blendMode = mode;
        c.opacity = opacity;
        c.params = params;
        TaskFuncParams job{};
        // The original record, not the copy: the worker reads its region weights here, and steps
        // may have zeroed those slots in the copy.
        job.params = params;
        job.context = &c;
        if ((rc = MP_RunBands(worker, job, height, MP_PassesOf64Rows(height), 0, false)) != MP_SUCCESS) return rc;
    }
    return MP_FrameFinish(MP_SUCCESS, chain, dst, width, height);
}
