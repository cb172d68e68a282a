// Bridges between FreeImage bitmaps (bottom-up scanlines) and engine buffers (top-down rows):
// engine row y is bitmap scanline height - 1 - y. Callers pass the bitmap's own width, height
// and pitch and an engine buffer of width x height pixels. They return MP_SUCCESS, or
// MP_ZEROPOINTER / MP_WRONGFORMAT for a missing buffer or a bitmap of another type or one smaller
// than the size given; the destination is then left alone.
#pragma once

#include <FreeImage.h>

#include "core/mp_types.h"

// 48-bit RGB bitmap -> RGB48, samples copied unchanged.
[[nodiscard]] int MP_MT_ConvertBitmap48ToRGB48(int width, int height, FIBITMAP* dib, int pitch, u16* dst);
// 24- or 32-bit bitmap (bytes B, G, R[, A]) -> RGB48, each byte as byte << 8.
[[nodiscard]] int MP_MT_ConvertBitmap24ToRGB48(int width, int height, FIBITMAP* dib, int pitch, u16* dst);
// Float RGB bitmap -> RGB48, normalised by its own minimum and maximum and gamma-encoded.
// Negative samples, NaN and -Inf of the bitmap are set to 0; +Inf is left out of the maximum and
// set to it, so one infinite sample clips to white instead of turning every pixel white.
[[nodiscard]] int MP_MT_ConvertFloatBitmapToRGB48(int width, int height, FIBITMAP* dib, int pitch, u16* dst);
// The same three conversions on the calling thread alone, without the engine guard (same
// pixels): for a thread that must never wait for an engine run, such as the background texture
// load that a running filter may be waiting for.
[[nodiscard]] int MP_ConvertBitmap48ToRGB48(int width, int height, FIBITMAP* dib, int pitch, u16* dst);
[[nodiscard]] int MP_ConvertBitmap24ToRGB48(int width, int height, FIBITMAP* dib, int pitch, u16* dst);
[[nodiscard]] int MP_ConvertFloatBitmapToRGB48(int width, int height, FIBITMAP* dib, int pitch, u16* dst);
// RGB48 -> float RGB bitmap with the engine gamma removed: (s / 65535)^gamma.
[[nodiscard]] int MP_MT_ConvertRGB48ToFloatBitmap(int width, int height, FIBITMAP* dib, const u16* src);
// Float RGB engine buffer (three floats per pixel) -> float RGB bitmap: v^gamma.
[[nodiscard]] int MP_MT_ConvertFloatToFloatBitmap(int width, int height, FIBITMAP* dib, const float* src);

// Rows [firstRow, firstRow + rowCount) of a top-down RGB48 image of width x height pixels into
// the bottom-up scanlines of a bitmap's pixel memory (`bits`, `pitch` bytes a scanline): with
// bytesPerPixel 6 a 48-bit RGB bitmap (samples unchanged), with 3 a 24-bit one (bytes B, G, R,
// each the sample's high byte). Runs in bands on the pool. MP_SUCCESS, MP_ZEROPOINTER without
// buffers, MP_WRONGFORMAT for another depth, a pitch shorter than a row or rows outside the image.
[[nodiscard]] int MP_MT_FillBitmapRowsFromRGB48(int width, int height, int firstRow, int rowCount, const u16* src,
                                                BYTE* bits, unsigned pitch, int bytesPerPixel);

// Mixes `result` back towards `source`: result = source + (result - source) x factor, clamped
// (13-bit fixed point). Factor 1 keeps the result, 0 restores the source.
void MP_MT_BlendRGB48(const u16* source, u16* result, int width, int height, float factor);
