// Light overlays: a light texture, widened to 16 bits and turned, is placed into a black overlay
// plane of the picture's size, tinted, scaled by an intensity and laid onto the picture with the
// light blend under a masking curve; the glow run blurs the plane and lays it on a second time.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>

#include "core/mp_params.h"
#include "core/mp_tasks.h"
#include "core/mp_types.h"
#include "framework/mp_frame.h"

// A turned light texture (RGB48), shared between a run and the cache of the last turns.
using MP_LightTexture = std::shared_ptr<const u16>;

// The 8-bit RGB texture of `slot` (3 bytes per pixel) widened to 16 bits and turned by `turn`
// (MP_MT_RotateRGB48 about its centre, no twist, no zoom). The last few turns are kept: a run with
// the same slot, turn and texture contents (compared sample for sample) shares the kept result
// instead of turning again. MP_SUCCESS with *texture, *tw, *th; MP_OUTOFMEMORY for an empty
// slot, another pixel format or a failed allocation or turn; MP_ABORTED.
int MP_LightPrepareTexture(int slot, float turn, MP_LightTexture* texture, int* tw, int* th);

// Something made from the RGB texture of `slot` and two settings a, b: `make(pixels, w, h,
// &buffer)` fills a std::malloc'ed buffer. The texture must have `bytesPerPixel` bytes per pixel:
// 3 (8-bit samples) or 6 (16-bit samples, which make reads as u16). The last few results are kept;
// a call with the same kind, slot, settings, pixel format and texture contents (compared sample
// for sample) shares the kept one. MP_OUTOFMEMORY for an empty slot or another pixel format, else
// what make returns.
int MP_KeptTexturePrepare(int kind, int slot, float a, float b, MP_LightTexture* texture,
                          const std::function<int(const u8*, int, int, u16**)>& make, int bytesPerPixel = 3);

// What a light overlay driver gives the glow run.
struct MP_LightRun {
    const u16* texture;  // turned texture, tw x th
    int tw, th;
    float cx, cy, hx, hy;  // placement rectangle: centre and half extents in pixels
    float gamma;           // exponent of the gamma table
    float hueShift;        // turns, -0.5..0.5
    float saturationShift; // -1..1
    float intensity0, intensity1;
    float opacity1;        // opacity of the blurred layer
    float blurRadius;      // truncated at the end
    int blurIterations;
    bool maxMinPlain;      // plain worker: max/min form of the hue conversion (else the swap form)
    bool swapRegion = false;            // region worker in the swap form (else the max/min form)
    MP_TaskFunc placeWorker = nullptr;  // placement worker, null for MP_PlaceTextureWorker
    int comboSlot, geometrySlot, curveSlot;
};

// The centred light of the light frames and the laser: hue and saturation shift from slots 5
// and 6, the texture (tw x th) stretched by `size` over the centre of the W x H picture, and the
// aura A (blur radius, four blur iterations, intensity of the blurred layer, its opacity 1).
inline void MP_LightCentred(MP_LightRun& run, const Params* params, float W, float H, int tw, int th, float size,
                            float A) {
    run.hueShift = params->p[5][0] - 0.5f;
    run.saturationShift = params->p[6][0] * 2.0f - 1.0f;
    run.cx = W * 0.5f;
    run.cy = H * 0.5f;
    run.hx = (float)tw * 0.5f * (W * size / (float)tw);
    run.hy = (float)th * 0.5f * (H * size / (float)th);
    run.blurRadius = std::min(W, H) * 0.3f * 0.5f * A;
    run.blurIterations = 4;
    run.intensity1 = A;
    run.opacity1 = 1.0f;
}

// Placement rectangle x0, x1, y0, y1 (truncated towards zero, not clamped to the picture).
void MP_LightRectangle(const MP_LightRun& run, int rect[4]);

// The numbers of the glow (laser false) or the laser run for a picture of width x height and a
// turned texture of tw x th (texture pointer left null).
MP_LightRun MP_StructureGlowRun(const Params* params, bool laser, int width, int height, int tw, int th);

// Placement, tables, sharp light pass, blur of the plane, blurred light pass; the result goes to
// dst only when everything ran. MP_SUCCESS or an engine error with dst untouched.
int MP_RunLightGlow(int width, int height, u16* src, u16* dst, Params* params, const MP_LightRun& run);

// Band workers (MP_JobContext: aux the overlay plane, prepared the turned texture).
void MP_SplineGammaLUTSlot7Worker(TaskFuncParams job);
// Clears the band's rows of the plane, then stretches the texture over the placement rectangle
// (run over every row, also when the rectangle misses the picture).
void MP_PlaceTextureWorker(TaskFuncParams job);
// As MP_PlaceTextureWorker, without the column test (the sampler clamps to the texture's edge).
void MP_PlaceStretchedTextureWorker(TaskFuncParams job);
void MP_LightOverlayWorker(TaskFuncParams job);
void MP_LightOverlayRegionWorker(TaskFuncParams job);
void MP_StructureLaserWorker(TaskFuncParams job);
void MP_StructureLaserRegionWorker(TaskFuncParams job);

// The plain light passes with AVX-512 (the caller checks MP_SimdLevelInUse()), columns 0 up to
// the last multiple of 16: the swap form (MP_LightOverlayWorker), the max/min form
// (MP_StructureLaserWorker) and the light window's (tint without shifts, MP_ShapeTable for the
// unlit part; MP_ValueTable and MP_CurveLUT as the others).
enum { MP_LightFormSwap = 0, MP_LightFormMaxMin = 1, MP_LightFormWindow = 2 };
void MP_LightRowsAVX512(TaskFuncParams job, int form);
// The plain light pass of `form` on the widest vector level in use (sixteen pixels a step with
// AVX-512, eight with AVX2, the same samples as the scalar rows); returns the first column left
// for MP_LightRows (0 at the scalar level).
size_t MP_LightRowsWide(TaskFuncParams job, int form);

// Rows of a light pass over the overlay plane aux (columns from `fromColumn` on): light(s, o, f) turns the source and overlay
// colours (0..1) into the lit colour f; Full applies the final mix with the region weight, and
// pixels outside the regions keep their samples.
template <bool Full, class Light>
inline void MP_LightRows(TaskFuncParams job, Light&& light, size_t fromColumn = 0) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t W = c.width;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + ((size_t)y * W + fromColumn) * 3;
        const u16* ov = c.aux + ((size_t)y * W + fromColumn) * 3;
        u16* out = c.destination + ((size_t)y * W + fromColumn) * 3;
        for (size_t x = fromColumn; x < W; ++x, in += 3, ov += 3, out += 3) {
            const float g = Full ? MP_FrameRegionWeight((int)x, (int)y, c) : 1.0f;
            if (g <= 0.0f) {
                out[0] = in[0], out[1] = in[1], out[2] = in[2];
                continue;
            }
            const float s[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            const float o[3] = {ov[0] * MP_SAMPLE_SCALE, ov[1] * MP_SAMPLE_SCALE, ov[2] * MP_SAMPLE_SCALE};
            float f[3];
            light(s, o, f);
            if (Full) MP_FrameFinalMix(s, f, 1.0f, g, c);
            for (int k = 0; k < 3; ++k) out[k] = (u16)(f[k] * 65535.0f);
        }
    }
}
