// Light window: a window texture stretched over the picture and turned; where it is bright the
// picture is lit, everywhere else it is darkened by a gamma curve (the unlit room), both under a
// masking curve; the blurred texture is laid on a second time as an aura.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/mp_blur.h"
#include "core/mp_progress.h"
#include "core/mp_settings.h"
#include "framework/mp_frame.h"
#include "filters/structure/mp_lightoverlay.h"
#include "filters/structure/mp_texture_hsv.h"
#include "framework/mp_drivers.h"

namespace {

// Context: aux the overlay plane, prepared the turned texture; f[2] intensity of the pass, f[3]
// e1 (MP_ValueTable), f[4] e2 (MP_ShapeTable); i[0..7] as the light overlays'.
void windowTablesWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    MP_SplineLUTWorkerSlot<5>(job);
    for (u32 i = job.ystart; i < job.yend; ++i) {
        MP_ValueTable[i] = powf((float)i * (1.0f / 65535.0f), c.f[3]);
        MP_ShapeTable[i] = powf((float)i * (1.0f / 65535.0f), c.f[4]);
    }
}

// The overlay colour through the max/min hue form with no shift (saturation at least 0.001).
inline void windowTint(const float o[3], float t[3]) {
    t[0] = t[1] = t[2] = 0.0f;
    if (!(o[0] > 0.0f || o[1] > 0.0f || o[2] > 0.0f)) return;
    float h, s, v;
    MP_TextureToHSV(o[0], o[1], o[2], &h, &s, &v);
    v = MP_FrameClamp01(v);
    s = s > 1.0f ? 1.0f : (s < 0.001f ? 0.001f : s);
    if (h >= 360.0f) h -= 360.0f;
    MP_TextureFromHSV(h, s, v, t);
}

template <bool Full>
void windowWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const Params* p = c.params;
    const size_t from = Full ? 0 : MP_LightRowsWide(job, MP_LightFormWindow);
    MP_LightRows<Full>(job, [&c, p](const float s[3], const float o[3], float f[3]) {
        float t[3];
        windowTint(o, t);
        const float w = MP_CurveLUT[(int)((p->lumr * s[0] + p->lumg * s[1] + p->lumb * s[2]) * 65535.0f) & 0xFFFF];
        for (int k = 0; k < 3; ++k) {
            const float L = t[k] * c.f[2];
            const int j = (int)(s[k] * 65535.0f);
            f[k] = std::min((1.0f - w) * s[k] + w * (L * MP_ValueTable[j] + (1.0f - L) * MP_ShapeTable[j] + L), 1.0f);
        }
    }, from);
}

}  // namespace

int MP_calcPixelLightWindow(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    // "Typ" outside 0..1 (a preset value) stays on the operator's own slots.
    const int slot = MP_FrameTypSlot(params, 790, 9.0f);
    MP_LightTexture texture;
    int tw = 0, th = 0;
    rc = MP_LightPrepareTexture(slot, 1.0f - (params->p[2][0] + 0.5f), &texture, &tw, &th);
    if (rc != MP_SUCCESS) return rc;
    float regions[MP_MAX_PARAMETERSETS];
    std::memcpy(regions, params->p[7], sizeof(regions));
    const size_t image = (size_t)width * (size_t)height * 6;
    const size_t aligned = (image + 15) & ~(size_t)15;
    MP_FrameScope scope;
    // Output block: the result, the overlay plane and the blur's work space.
    u16* out = scope.output(width, height, 2 * aligned);
    if (!out) return MP_OUTOFMEMORY;
    u16* plane = static_cast<u16*>(scope.extra());
    u16* work = plane + aligned / sizeof(u16);

    const float W = (float)width, H = (float)height;
    const float size = params->p[1][0] + 1.0f, I = params->p[3][0], A = params->p[4][0] * 0.25f;
    MP_LightRun run{};
    run.cx = W * 0.5f;
    run.cy = H * 0.5f;
    run.hx = (float)tw * 0.5f * (W * size / (float)tw);
    run.hy = (float)th * 0.5f * (H * size / (float)th);
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.geometrySlot = 7;
    c.curveSlot = 5;
    MP_FrameReadCombo(params, 6, &c.blendMode, &c.opacity);
    c.aux = plane;
    c.prepared = texture.get();
    c.f[2] = I;
    c.f[3] = 1.2f * I + 1.0f;
    c.f[4] = 0.8f * I + 1.0f;
    MP_LightRectangle(run, c.i);
    c.i[4] = std::min(std::max(c.i[2], 0), height);
    c.i[5] = std::min(std::max(c.i[3], 0), height);
    c.i[6] = tw;
    c.i[7] = th;
    MP_JobContext = c;
    rc = MP_FrameTablePass(windowTablesWorker, params, MP_FrameAllThreadJobs());
    if (rc == MP_SUCCESS) rc = MP_FrameOnePass(MP_PlaceTextureWorker, params, height);
    if (rc != MP_SUCCESS) return rc;
    MP_ReportKernelProgress(0.25f);

    const MP_TaskFunc worker =
        MP_FrameNeedsFullMix(params, c.blendMode, c.opacity) ? windowWorker<true> : windowWorker<false>;
    // Each pass prepares the regions again from the values taken before anything ran.
    auto pass = [&](const u16* from, float intensity, int blendMode, float opacity) {
        std::memcpy(params->p[7], regions, sizeof(regions));
        int r = MP_PrepareGeometrySets(width, height, 7, params);
        if (r == MP_OUTOFMEMORY || r == MP_ABORTED) return r;
        c.source = from;
        c.destination = out;
        c.f[2] = intensity;
        c.blendMode = blendMode;
        c.opacity = opacity;
        MP_JobContext = c;
        return MP_FrameRowPasses(worker, params, height, 0);
    };
    rc = pass(src, I, c.blendMode, c.opacity);
    if (rc != MP_SUCCESS) return rc;
    MP_ReportKernelProgress(0.5f);
    const int radius = (int)(std::min(W, H) * 0.3f * 0.5f * A);
    if (radius >= 4) {
        rc = MP_MT_BoxBlurRGB48Ex(radius, 4, width, height, plane, plane, 6, 6, work);
        if (rc != MP_SUCCESS) return MP_UI_GetAbort() ? MP_ABORTED : rc;
    }
    MP_ReportKernelProgress(0.75f);
    // The aura: the first result lit again in place (a worker reads only its own pixel).
    rc = pass(out, A, 0, 1.0f);
    rc = MP_FrameFinish(rc, out, dst, width, height);
    if (rc == MP_SUCCESS) MP_FrameReportDone();
    return rc;
}
