// Weighted black/white point (full and half strength) and fog reduction. The black and white
// points come from the histogram of all three channels together, each at a share of the
// samples that the spread sets; the caller's record is left as it was (the points go into a
// private copy), so a re-render of the same record finds the same points. A failed sub-filter
// fails the composite: the destination then stays as it was.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/mp_progress.h"
#include "core/mp_settings.h"
#include "filters/enhance/mp_enhance.h"
#include "framework/mp_frame.h"
#include "framework/mp_drivers.h"

namespace {

// Tied to the 0.125 step in runWeighed's band loop: eight bands of one eighth each cover the whole
// height, so the two must change together.
constexpr int kHistograms = 8;

// Context: ftable (as u32) the histogram block; jobindex the histogram.
u32* g_histograms = nullptr;

// Counts the red, green and blue samples of its rows into one table. Each job owns the table at
// its jobindex, so no locking is needed. The clear matters for an empty band too, because the
// summing loop reads all eight tables.
void histogramWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    u32* h = g_histograms + (size_t)job.jobindex * 65536;
    std::memset(h, 0, 65536 * sizeof(u32));
    for (size_t i = (size_t)job.ystart * c.width * 3; i < (size_t)job.yend * c.width * 3; ++i) ++h[c.source[i]];
}

inline void reportAt(float fraction) {
    ReportProgress(MP_KernelProgressId, MP_KernelProgressOffset + fraction * MP_KernelProgressScale);
}

int runWeighed(bool half, int width, int height, u16* src, u16* dst, int sb, int db, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    // The share of samples at or below the black point. Slider 0 gives 0.00005 and slider 1 gives
    // 0.25005; the white end uses a quarter of it, so slider 1 puts the white point where the
    // running share passes about 0.937.
    const float s = MP_ClampF(0.25f * powf(params->p[0][0], 2.0f) + 0.00005f, 0.0f, 1.0f);
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.curveSlot = -1;
    c.geometrySlot = 2;
    MP_FrameReadCombo(params, 1, &c.blendMode, &c.opacity);
    rc = MP_PrepareGeometrySets(width, height, 2, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    const bool blend = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
    const size_t histBytes = (size_t)kHistograms * 65536 * sizeof(u32);
    MP_FrameScope scope;
    // The extra block holds the histograms first and then, only when a mix is needed, a second
    // image of 6 bytes per pixel for the stretched picture.
    u16* out = scope.output(width, height, histBytes + (blend ? (size_t)width * height * 6 : 0));
    if (!out) return MP_OUTOFMEMORY;
    g_histograms = static_cast<u32*>(scope.extra());
    u16* result = blend ? reinterpret_cast<u16*>(static_cast<char*>(scope.extra()) + histBytes) : nullptr;

    // Eight histograms in eight fixed bands, whatever the thread count.
    c.source = src;
    // The workers read this shared copy, not c, so it has to be filled before the first task
    // starts, and again after each later change to c.
    MP_JobContext = c;
    if (MP_UI_GetAbort()) return MP_ABORTED;
    TaskFuncParams job{};
    job.params = params;
    job.context = &MP_JobContext;
    job.jobcount = kHistograms;
    u32 start = 0;
    for (int k = 0; k < kHistograms; ++k) {
        // Truncated band ends: height 10 gives 1, 2, 3, 5, 6, 7, 8, 10. Below 8 rows some bands
        // are empty, which the worker handles.
        const u32 end = (u32)std::min((int)((float)(k + 1) * 0.125f * (float)height), height);
        job.ystart = start;
        job.yend = std::max(start, end);
        job.jobindex = (u32)k;
        MP_StartTask(histogramWorker, job);
        start = job.yend;
    }
    // The wait comes before the abort check, so no task is still writing to the histograms when
    // the function returns and the scope ends.
    MP_WaitForAllTasks();
    if (MP_UI_GetAbort()) return MP_ABORTED;
    const double f = 1.0 / ((double)width * (double)height * 3.0);
    float black = 0.0f, white = 1.0f;
    u64 cum = 0;
    for (int i = 0; i < 65536; ++i) {
        for (int k = 0; k < kHistograms; ++k) cum += g_histograms[(size_t)k * 65536 + i];
        const float share = (float)((double)cum * f);
        // Black keeps moving up while the running share stays within s, across empty bins too. If
        // all samples are 20000, black ends at 19999 and white at 20000, each times
        // MP_SAMPLE_SCALE.
        if (share <= s) black = (float)i * MP_SAMPLE_SCALE;
        // The value 1.0 doubles as "not found yet", so the first bin past the threshold sets white
        // and later bins leave it alone.
        if (white == 1.0f && share > 1.0f - 0.25f * s) white = (float)i * MP_SAMPLE_SCALE;
    }
    reportAt(0.5f);

    Params own = *params;
    own.lummin = black;
    own.lummax = white;
    const auto stretch = half ? MP_HalfBWPoint : MP_calcPixelbwpoint;
    if (!blend) {
        rc = stretch(width, height, src, out, sb, db, &own);
    } else {
        rc = stretch(width, height, src, result, sb, db, &own);
        if (rc == MP_SUCCESS) {
            // Publishes the context afresh, whatever the stretch left in MP_JobContext.
            c.source = src;
            c.destination = out;
            c.prepared = result;
            MP_JobContext = c;
            const bool plain = params->geometry_needed == 0 && c.blendMode == 0;
            rc = MP_FrameRowPasses(plain ? MP_WeighedBWPrepassWorker : MP_WeighedBWWorker, params, height, 0);
        }
    }
    rc = MP_FrameFinish(rc, out, dst, width, height);
    if (rc == MP_SUCCESS) reportAt(1.0f);
    return rc;
}

// Restores the progress window of the dispatcher after a composite changed it for its steps.
struct ProgressWindow {
    // Captured at construction, so the object must exist before the first change to the window;
    // the destructor then also covers the early returns.
    float offset = MP_KernelProgressOffset, scale = MP_KernelProgressScale;
    ~ProgressWindow() {
        MP_KernelProgressOffset = offset;
        MP_KernelProgressScale = scale;
    }
};

void clearSlot(Params* p, int slot) { std::memset(p->p[slot], 0, sizeof(p->p[slot])); }

}  // namespace

int MP_calcPixelWeighedBW(int width, int height, u16* src, u16* dst, int sb, int db, Params* params) {
    return runWeighed(false, width, height, src, dst, sb, db, params);
}

int MP_calcPixelHalfWeighedBW(int width, int height, u16* src, u16* dst, int sb, int db, Params* params) {
    return runWeighed(true, width, height, src, dst, sb, db, params);
}

// Stretches the source into R, then runs light/shadow and local contrast in place on R, each in a
// third of the progress window. The caller's blend mode, opacity and regions apply once, at the
// end, between the source and R.
int MP_calcPixelReduceFog(int width, int height, u16* src, u16* dst, int sb, int db, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const float x = params->p[0][0];
    MP_FrameScope scope;
    u16* out = scope.output(width, height, (size_t)width * height * 6);
    if (!out) return MP_OUTOFMEMORY;
    u16* R = static_cast<u16*>(scope.extra());
    Params P = *params;
    ProgressWindow window;
    MP_KernelProgressScale = window.scale / 3.0f;

    // These slots are laid out as runWeighed reads them: spread, then blend mode and opacity, then
    // regions. An x of 0.25 gives opacity 50.
    P.p[0][0] = 0.25f * x;
    P.p[1][0] = 0.0f;
    P.p[1][1] = 100.0f * sqrtf(x);
    clearSlot(&P, 2);
    if ((rc = MP_calcPixelWeighedBW(width, height, src, R, sb, db, &P)) != MP_SUCCESS) return rc;
    MP_KernelProgressOffset += MP_KernelProgressScale;

    // P still holds the previous step's values, so each step rewrites the slots for its own
    // filter. Slot 2 runs from 0.5 at x = 0 down to 0 at x = 1.
    P.p[0][0] = 1.0f;
    P.p[1][0] = 0.0f;
    P.p[2][0] = 0.5f - 0.5f * x;
    P.p[3][0] = 0.5f;
    P.p[4][0] = 0.0f;
    P.p[4][1] = 100.0f;
    clearSlot(&P, 5);
    if ((rc = MP_calcPixelLightShadow(width, height, R, R, sb, db, &P)) != MP_SUCCESS) return rc;
    MP_KernelProgressOffset += MP_KernelProgressScale;

    // Below 0.001 this step is skipped, yet the progress offset after it still advances.
    if (x >= 0.001f) {
        P.p[0][0] = 0.5f;
        // Works on P, the record the filter receives, and so must precede the call. A
        // previewscalingfactor of 0.5 with a unit_kernel_multiplier of 1 passes 125.
        MP_CalcCircularKernelRows((int)(P.previewscalingfactor * 250.0f * P.unit_kernel_multiplier), &P);
        P.p[1][0] = 0.25f + 0.5f * x;
        // Six x, y pairs: zero at both ends and 0.8 at 0.4 and 0.6, so the weight lies on the
        // middle tones.
        const float mask[12] = {0.0f, 0.0f, 0.2f, 0.5f, 0.4f, 0.8f, 0.6f, 0.8f, 0.8f, 0.5f, 1.0f, 0.0f};
        std::memcpy(P.p[2], mask, sizeof(mask));
        P.p[3][0] = 0.0f;
        P.p[3][1] = 100.0f;
        clearSlot(&P, 4);
        if ((rc = MP_calcPixelLocalContrast(width, height, R, R, sb, db, &P)) != MP_SUCCESS) return rc;
    }
    MP_KernelProgressOffset += MP_KernelProgressScale;

    // Repeated with the caller's record, because the first step prepared slot 2 from P, where it
    // was cleared.
    rc = MP_PrepareGeometrySets(width, height, 2, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.curveSlot = -1;
    c.geometrySlot = 2;
    // Read from params, since the steps above overwrote slot 1 of P.
    MP_FrameReadCombo(params, 1, &c.blendMode, &c.opacity);
    // With nothing to mix, R is already the final picture and out stays unused.
    if (!MP_FrameNeedsFullMix(params, c.blendMode, c.opacity)) return MP_FrameFinish(MP_SUCCESS, R, dst, width, height);
    c.source = src;
    c.destination = out;
    c.prepared = R;
    MP_JobContext = c;
    rc = MP_FrameRowPasses(MP_WeighedBWWorker, params, height, 0);
    return MP_FrameFinish(rc, out, dst, width, height);
}
