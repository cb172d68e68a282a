// Filter routines on the caller's buffers: drivers of other families that a driver runs many
// times over one picture (the iterative tone mapping's steps) without allocating per run. Each
// family defines its routines in its own source files; a caller outside the family includes only
// this header.
#pragma once

#include "core/mp_params.h"
#include "core/mp_types.h"

// Soft contrast and soft detail (the soft family): image is filtered in place (the third argument
// is not read), plane and work hold width x height 16-bit values, weights width x height x 3.
// MP_OUTOFMEMORY when a buffer is null (soft contrast: plane or weights; soft detail: any of the
// three) or the blur fails, MP_ABORTED on abort; the image is then as it was.
int MP_SoftContrastInPlace(int width, int height, u16* unused, u16* image, int srcBytesPerPixel,
                           int dstBytesPerPixel, Params* params, u16* plane, u16* weights, u16* work);
int MP_SoftDetailInPlace(int width, int height, u16* unused, u16* image, int srcBytesPerPixel,
                         int dstBytesPerPixel, Params* params, u16* plane, u16* weights, u16* work);

// Aura glow (the smooth family's MP_calcPixelGaussAura) with blurred (width x height x 6 bytes,
// required) and temp (the blur's temporary image of the same size, or null).
int MP_GaussAuraWithBuffers(int passes, int width, int height, u16* src, u16* dst,
                            int srcBytesPerPixel, int dstBytesPerPixel, Params* params,
                            u16* blurred, u16* temp);

// Local contrast (the smooth family): mask (width x height), presmooth (width x height x 3, or
// null) and denoised (width x height x 3). No progress reports. MP_OUTOFMEMORY when mask or
// denoised is null or the inner de-noise fails.
int MP_LocalContrastWithBuffers(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                                int dstBytesPerPixel, Params* params, u16* mask, u16* presmooth,
                                u16* denoised);

// Highlight and shadow adjustment without the clipping step (the enhance family): aux is not
// otherwise used, presmooth (width x height x 3) receives the pre-smoothing weights when the
// supersampling setting is on. MP_OUTOFMEMORY for a null buffer.
int MP_LightShadowWithBuffers(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                              int dstBytesPerPixel, Params* params, u16* aux, u16* presmooth);
