// Ageing: five filters in a fixed order on a temporary image (fine grain, colour loss, a sepia
// toning that fades towards the highlights, contrast loss, coarse grain), each with slider values
// derived from "Alter" and "Variation"; the result is blended over the source with the
// operator's own blend mode, opacity and regions.
//
// The temporary image is the frame's output block: the destination is written only after every
// stage succeeded. A stage that fails (no memory, abort) ends the run with its error code and
// the destination as it was.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "core/mp_progress.h"
#include "filters/effects/mp_effects.h"
#include "framework/mp_frame.h"
#include "framework/mp_drivers.h"

namespace {

constexpr int kAgingCombo = 3, kAgingGeometry = 4;

void setCurve(Params* p, int slot, const float x[6], const float y[6]) {
    for (int i = 0; i < 6; ++i) {
        p->p[slot][2 * i] = x[i];
        p->p[slot][2 * i + 1] = y[i];
    }
}

constexpr float kCurveX[6] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
constexpr float kBellY[6] = {0.0f, 0.8f, 1.0f, 1.0f, 0.8f, 0.0f};
constexpr float kFlatY[6] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};

// A stage's layer-effect slot: blend mode 0, opacity 100; its regions slot cleared.
void plainLayer(Params* p, int combo) {
    p->p[combo][0] = 0.0f;
    p->p[combo][1] = 100.0f;
    std::memset(p->p[combo + 1], 0, sizeof(p->p[combo + 1]));
}

// Restores the progress window of the call when the driver returns.
struct ProgressWindow {
    float offset = MP_KernelProgressOffset, scale = MP_KernelProgressScale;
    ~ProgressWindow() {
        MP_KernelProgressOffset = offset;
        MP_KernelProgressScale = scale;
    }
};

}  // namespace

int MP_calcPixelAging(int width, int height, u16* src, u16* dst, int srcBpp, int dstBpp, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const Params* p = params;
    const float a = p->p[0][0], v = p->p[1][0];
    const float tone[3] = {p->p[2][2], p->p[2][3], p->p[2][4]};
    MP_FilterJobContext c = MP_FrameContext(width, height, params, kAgingGeometry, kAgingCombo);

    MP_FrameScope scope;
    u16* temp = scope.output(width, height);
    if (!temp) return MP_OUTOFMEMORY;
    auto local = std::make_unique<Params>(*params);
    Params* q = local.get();

    ProgressWindow window;
    const float fifth = window.scale / 5.0f;
    MP_KernelProgressScale = fifth;
    const float sepiaY[6] = {a, 0.9f * a, 0.6f * a, 0.4f * a, 0.1f * a, 0.0f};

    // Each stage writes the temporary image (the first reads the source) within its fifth of the
    // call's progress range.
    auto stage = [&](int k, int (*driver)(int, int, u16*, u16*, int, int, Params*), u16* in) {
        MP_KernelProgressOffset = window.offset + (float)k * fifth;
        return driver(width, height, in, temp, srcBpp, dstBpp, q);
    };

    // Fine grain.
    q->p[0][0] = a * 0.13f;
    q->p[1][0] = powf(v, 0.81f);
    q->p[2][0] = a * 0.5f + 0.5f;
    setCurve(q, 3, kCurveX, kBellY);
    plainLayer(q, 4);
    if ((rc = stage(0, MP_calcPixelFractalGrain, src)) != MP_SUCCESS) return rc;
    // Colour loss.
    q->p[0][0] = 0.5f - a * 0.25f;
    setCurve(q, 1, kCurveX, kFlatY);
    plainLayer(q, 2);
    if ((rc = stage(1, MP_calcPixelColorIntensity, temp)) != MP_SUCCESS) return rc;
    // Toning, fading towards the highlights.
    setCurve(q, 0, kCurveX, sepiaY);
    q->p[1][2] = tone[0], q->p[1][3] = tone[1], q->p[1][4] = tone[2];
    plainLayer(q, 2);
    if ((rc = stage(2, MP_calcPixelSepia, temp)) != MP_SUCCESS) return rc;
    // Contrast loss.
    q->p[0][0] = 0.5f;
    q->p[1][0] = 0.5f - a * 0.2f;
    q->p[2][0] = 0.5f;
    setCurve(q, 3, kCurveX, kFlatY);
    plainLayer(q, 4);
    if ((rc = stage(3, MP_calcPixelBasicTools, temp)) != MP_SUCCESS) return rc;
    // Coarse grain.
    q->p[0][0] = a * 0.11f;
    q->p[1][0] = powf(1.0f - v, 0.75f);
    q->p[2][0] = a * 0.5f + 0.5f;
    setCurve(q, 3, kCurveX, kBellY);
    plainLayer(q, 4);
    if ((rc = stage(4, MP_calcPixelFractalGrain, temp)) != MP_SUCCESS) return rc;

    rc = MP_PrepareGeometrySets(width, height, kAgingGeometry, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    if (MP_FrameNeedsFullMix(params, c.blendMode, c.opacity)) {
        // The blend reads each pixel of the temporary image before it writes it there.
        c.source = src;
        c.prepared = temp;
        c.destination = temp;
        MP_JobContext = c;
        rc = MP_FrameRowPasses(MP_EffectLayerBlendWorker, params, height, 0);
    }
    return MP_FrameFinish(rc, temp, dst, width, height);
}
