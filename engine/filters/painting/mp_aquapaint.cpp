// Watercolour strokes: the brush-stroke layers on white paper, denser, with sizes falling off by
// a power law, each layer painting only the strokes whose grid point lies in its band of a detail
// mask (coarse strokes where the mask is low, fine ones where it is high); no relief.
//
// The canvas is the frame's output block (the index tables, the luminance plane and the mask
// follow it), so the destination is written only at the end and may be the source buffer.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/mp_bands.h"
#include "core/mp_buffers.h"
#include "core/mp_helpers.h"
#include "core/mp_progress.h"
#include "core/mp_settings.h"
#include "filters/effects/mp_effects.h"
#include "framework/mp_frame.h"
#include "filters/masks/mp_masks.h"
#include "filters/painting/mp_painting.h"
#include "framework/mp_drivers.h"

int MP_calcPixelAquaPaintbrush(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const Params* p = params;
    const int slot = 770 + std::clamp(MP_SafeTrunc(p->p[0][0] * 15.0f + 0.05f), 0, 15);
    const u16* texture = static_cast<const u16*>(MP_GetTexturePixels(slot));
    const int texW = MP_GetTextureWidth(slot), texH = MP_GetTextureHeight(slot);
    // An empty slot, or one not holding 16-bit samples, paints nothing.
    if (!texture || texW < 1 || texH < 1 || MP_GetTextureBytesPerPixel(slot) != 6) return MP_OUTOFMEMORY;
    const int layers = std::clamp(MP_SafeTrunc(p->p[1][0] * 19.0f + 2.0f), 1, 21);
    const float o = p->p[2][0] * 0.99f + 0.01f;
    const int opacity14 = std::clamp(MP_SafeTrunc(o * 16384.0f), 0, 16384);
    const float detail = p->p[3][0];
    const float f = p->p[4][0] + 1.0f;
    const float q = 1.0f - p->p[5][0] * 0.9f;
    const int steps = std::clamp(MP_SafeTrunc(p->p[6][0] * 1000.0f), 0, 1000);
    MP_FilterJobContext c = MP_FrameContext(width, height, params, 8, 7);

    // Canvas, then one row and one column index table per band, the luminance plane and the mask.
    const int T = std::max(1, MP_UI_GetThreadCount());
    const size_t n = (size_t)width * (size_t)height;
    const size_t tableBytes = ((size_t)T * (size_t)(width + height) * sizeof(int) + 15) & ~(size_t)15;
    MP_FrameScope scope;
    u16* canvas = scope.output(width, height, tableBytes + 2 * n * sizeof(u16));
    if (!canvas) return MP_OUTOFMEMORY;
    int* tables = static_cast<int*>(scope.extra());
    u16* lum = reinterpret_cast<u16*>(static_cast<char*>(scope.extra()) + tableBytes);
    u16* mask = lum + n;
    rc = MP_PrepareGeometrySets(width, height, 8, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    c.source = src;
    c.plane = lum;
    MP_JobContext = c;
    if ((rc = MP_FrameOnePass(MP_LuminanceBandWorker, params, height)) != MP_SUCCESS) return rc;
    MP_MT_ShapeMask(detail, 0.0f, 1.0f, T, width, height, lum, mask, params);
    MP_MT_NormalizeMask(mask, width, height, params);
    if (MP_UI_GetAbort()) return MP_ABORTED;
    std::fill(canvas, canvas + n * 3, (u16)65535);

    MP_SeedStrokeRandom(steps);
    static int offsets[65536];
    const float texSize = (float)texW * p->previewscalingfactor;
    for (int i = 0; i < layers; ++i) {
        if (MP_UI_GetAbort()) return MP_ABORTED;
        const float fi = (float)i, fn = (float)layers;
        const int S = std::clamp(MP_SafeTrunc(powf(1.0f - fi / fn * 0.99f, f) * texSize), 2, 1 << 14);
        for (int k = 0; k < 65536; ++k) offsets[k] = MP_Random() % (S / 2) - S / 4;
        MP_Strokes = MP_StrokeState{width, height, S, opacity14, texW, texH, texture, offsets, src, canvas, tables};
        MP_Strokes.gridStep = S / 2;
        MP_Strokes.mask = mask;
        MP_Strokes.lo = MP_SafeTrunc((fi - fn * 0.25f * q) / fn * 65535.0f);
        MP_Strokes.hi = MP_SafeTrunc((fi + 1.0f + fn * 0.25f * q) / fn * 65535.0f);
        MP_RunStrokeBands(height);
        if ((i & 3) == 0)
            ReportProgress(MP_KernelProgressId,
                           (float)(i + 1) / fn * MP_KernelProgressScale * 0.9f + MP_KernelProgressOffset);
    }
    if (MP_UI_GetAbort()) return MP_ABORTED;
    if (MP_FrameNeedsFullMix(params, c.blendMode, c.opacity)) {
        // The blend reads each canvas pixel before it writes it there.
        c.source = src;
        c.prepared = canvas;
        c.destination = canvas;
        MP_JobContext = c;
        if ((rc = MP_FrameRowPasses(MP_EffectLayerBlendWorker, params, height, 0)) != MP_SUCCESS) return rc;
    }
    rc = MP_FrameFinish(MP_SUCCESS, canvas, dst, width, height);
    if (rc == MP_SUCCESS) MP_FrameReportDone();
    return rc;
}
