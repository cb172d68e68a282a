// De-ghosting of an exposure series: the de-ghost bitmaps (three classes cut at the 45 % and
// 55 % quantiles of the luminance, globally or in a neighbourhood of each pixel), the search
// for blocks where an exposure disagrees with the master, and the ghost maps those blocks are
// painted into.
#pragma once

#include "core/mp_types.h"

// Ghost maps: signed 16-bit, one a pixel, 0 untouched, values within -32767..32767.

// Adds a soft round stroke (paraboloid profile of radius trunc(size)) to the map; the
// increment at the centre is 32767 * strength * r^2 / size^2 (strength clamped to -1..1).
void MP_PaintWeightStroke(int width, int height, float x, float y, i16* map, float size,
                          float strength);
// Box-average reduction of a map (the source rectangle into the destination size).
void MP_ResampleExposureMaps(float dstWidth, float dstHeight, float dstStride, float srcWidth,
                             float srcHeight, float x0, float y0, float x1, float y1,
                             const i16* src, i16* dst);

// De-ghost bitmaps: 0 darker than the lower quantile, 1 brighter than the upper, 2 between or
// excluded. The global one uses the quantiles of the whole image, the local one those of a
// diamond window around each pixel (measure and window by the local method 0..3).
void MP_CalcReferenceMTB(const u16* image, u8* bitmap, int width, int height, float* quantile45,
                         float* quantile55);
void MP_CalcReferenceMTBEx(const u16* image, u8* bitmap, int width, int height, float* quantile45,
                           float* quantile55);

// Finds the blocks where the exposure disagrees with the master's bitmap and paints negative
// strokes into both ghost maps. 1 when a ghost block was found, 0 when none (or the bitmap is
// unusable), MP_OUTOFMEMORY when the working bitmap cannot be had.
[[nodiscard]] int MP_CalcDeGhostMap(int width, int height, int fullWidth, int fullHeight, const u16* image,
                      const u8* referenceBitmap, i16* ghostMap, i16* fullGhostMap, float strength,
                      float gradientAmount, float gradientMinimum, u32 gradientMask);

// Gradient weight in [floor, 1] of the position (1.0 for mask 0).
float MP_CalcDeGhostGradientWeight(u32 mask, float exponent, float floor, float x, float y,
                                   unsigned width, unsigned height);
float MP_DeGhostGradientExponent(float a);
float MP_DeGhostGradientFloor(float b);
