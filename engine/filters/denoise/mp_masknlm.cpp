// Mask-limited luminance de-noise: the HD luminance de-noise runs into a work image, which is let
// into the picture only where a 16-bit mask allows. The detail mask (weighted 3x3 luminance
// variance, by default inverted) de-noises flat areas and keeps detail; the artefact mask (an
// 8x8 dot screen aligned with the image origin) acts most on the borders of compression blocks.
// The mask can be overlaid on the result for inspection.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/mp_bandworkers.h"
#include "core/mp_presmooth.h"
#include "core/mp_settings.h"
#include "filters/denoise/mp_denoise.h"
#include "framework/mp_frame.h"
#include "filters/masks/mp_masks.h"

void MP_MaskMixWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int factor = (int)(c.f[0] * 256.0f);
    const size_t w = c.width;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* a = c.source + (size_t)y * w * 3;
        const u16* b = c.aux + (size_t)y * w * 3;
        const u16* mask = c.plane + (size_t)y * w;
        u16* out = c.destination + (size_t)y * w * 3;
        for (size_t x = 0; x < w; ++x, a += 3, b += 3, out += 3) {
            const int m = ((int)mask[x] * factor) >> 10;
            for (int k = 0; k < 3; ++k) {
                const int v = (int)a[k] + (((int)b[k] - (int)a[k]) * m >> 14);
                out[k] = (u16)std::clamp(v, 0, 65535);
            }
        }
    }
}

namespace {

// The passes into `out`; `plane` holds the float plane (whose first bytes later hold the
// luminance plane and the mask) followed by the work image.
// Which filter runs into the work image: the de-noise (detail or artefact mask) or the sharpen
// (detail mask, mix strength 1 + 0.75 x strength).
enum MaskedKind { kMaskedDeNoise, kMaskedArtefacts, kMaskedSharpen };

int maskedPasses(int width, int height, const u16* src, u16* out, float* plane, Params* params, MaskedKind kind) {
    const bool artefacts = kind == kMaskedArtefacts;
    const size_t n = (size_t)width * (size_t)height;
    u16* work = reinterpret_cast<u16*>(reinterpret_cast<char*>(plane) + MP_HDNLMPlaneBytes(width, height));
    // The passes write every pixel of the work image (they need no per-job buffer), so the mix
    // below never reads unwritten work pixels.
    int rc = MP_HDNLMPasses(width, height, src, work, plane, params,
                            kind == kMaskedSharpen ? MP_NLM_SHARPEN : MP_NLM_LUMINANCE, MP_HDVariant::HD, 7, 8, 9);
    if (rc != MP_SUCCESS) return rc;

    u16* luminance = reinterpret_cast<u16*>(plane);
    u16* mask = luminance + n;
    // Pre-smoothing weights only when the setting asks for them; without them the plane is made
    // from the source alone.
    u16* weights = nullptr;
    if (MP_UI_GetSupersampling() > 0) {
        weights = static_cast<u16*>(std::malloc(n * 6));
        if (weights) MP_PreSmoothImage(params->p[0][0], src, weights, width, height, 6, 6);
    }
    MP_BandWorkerContext b{};
    b.width = width;
    b.height = height;
    b.source = src;
    b.luminance = luminance;
    b.weights = weights;
    TaskFuncParams t{};
    t.params = params;
    t.context = &b;
    rc = MP_RunBands(MP_LuminancePlaneWorker, t, height, 1, 0, false);
    std::free(weights);
    if (rc != MP_SUCCESS) return rc;

    const float v = (params->p[4][0] - 0.5f) * 2.0f;
    const float add = MP_SignF(v) * v * v;
    const float r = params->p[3][0] * 50.0f * params->previewscalingfactor;
    const int bands = std::max(1, MP_UI_GetThreadCount());
    if (artefacts) {
        MP_MT_DotScreenMask(params->p[2][0], add, 1.0f, bands, width, height, luminance, mask, params);
        rc = MP_UI_GetAbort() ? MP_ABORTED : MP_SUCCESS;
        if (rc == MP_SUCCESS && r >= 0.001f) {
            rc = MP_BlurMask(mask, width, height, r);
            MP_MT_NormalizeMask(mask, width, height, params);
        }
    } else if (width < 2) {
        // The detail measure needs two columns: a one-pixel-wide picture has no detail.
        std::memset(mask, 0, n * 2);
    } else {
        MP_MT_ShapeMask(params->p[2][0], add, 1.0f, bands, width, height, luminance, mask, params);
        if (r >= 0.001f) {
            MP_MT_NormalizeMask(mask, width, height, params);
            rc = MP_BlurMask(mask, width, height, r);
        }
        MP_MT_NormalizeMask(mask, width, height, params);
    }
    if (rc != MP_SUCCESS) return rc;
    MP_MT_InvertMask(mask, width, height, (int)(params->p[5][0] + 0.4f), params);
    if (MP_UI_GetAbort()) return MP_ABORTED;

    MP_FilterJobContext c = MP_JobContext;
    c.source = src;
    c.aux = work;
    c.plane = mask;
    c.destination = out;
    c.f[0] = kind == kMaskedSharpen ? 1.0f + 0.75f * params->p[0][0] : 1.0f;
    MP_JobContext = c;
    rc = MP_FrameRowPasses(MP_MaskMixWorker, params, height, 0);
    if (rc != MP_SUCCESS) return rc;
    const int show = (int)(params->p[6][0] * 16384.0f);
    if (show > 2) {
        b.overlayStrength = (u32)std::min(show, 16384);
        b.regionSlot = 9;
        b.work = out;
        b.mask = mask;
        t.context = &b;
        rc = MP_RunBands(MP_MaskOverlayWorker, t, height, 1, 0, false);
    }
    return rc;
}

int runMasked(int width, int height, u16* src, u16* dst, Params* params, MaskedKind kind) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const size_t n = (size_t)width * (size_t)height;
    MP_FrameScope scope;
    u16* out = scope.output(width, height, MP_HDNLMPlaneBytes(width, height) + n * 6);
    if (!out) return MP_OUTOFMEMORY;
    rc = maskedPasses(width, height, src, out, static_cast<float*>(scope.extra()), params, kind);
    rc = MP_FrameFinish(rc, out, dst, width, height);
    if (rc == MP_SUCCESS) MP_FrameReportDone();
    return rc;
}

}  // namespace

int MP_calcPixelMaskDeNoiseLumHD(int w, int h, u16* src, u16* dst, int, int, Params* p) {
    return runMasked(w, h, src, dst, p, kMaskedDeNoise);
}
int MP_calcPixelMaskDeNoiseArtifactsLumHD(int w, int h, u16* src, u16* dst, int, int, Params* p) {
    return runMasked(w, h, src, dst, p, kMaskedArtefacts);
}
int MP_calcPixelMaskHDLumSharpen(int w, int h, u16* src, u16* dst, int, int, Params* p) {
    return runMasked(w, h, src, dst, p, kMaskedSharpen);
}
