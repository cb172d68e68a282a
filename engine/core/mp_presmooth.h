// Pre-smoothing pass: per-pixel luminance weights for the filters that work on luminance while
// the supersampling option word (MP_UI_GetSupersampling) is not 0. For every pixel three 15-bit
// weights (R, G, B, summing to at most 32767) derived from the pixel's own colour and then
// smoothed over its neighbourhood; the luminance workers form (W_R R + W_G G + W_B B) >> 15.
//
// Option word fields (for each field the highest set bit counts):
//   0x100, 0x200, 0x400, 0x800      weight exponent 1, 2, 3, 4 (none: the weights are not written)
//   0x20, 0x40, 0x80                smoothing iterations 2, 3, 4 (none: 1)
//   0x1000, 0x2000, 0x4000, 0x8000  smoothing strength factor 0.025, 0.05, 0.075, 0.1 (none: no
//                                   smoothing)
#pragma once

#include "core/mp_types.h"

// Fills weights (width x height pixels, three u16 each) from the RGB48 image by the option word.
// strength: 0.25 or the caller's first slider value. The two trailing integers have no effect.
// Nothing happens for null buffers or a size below 1.
void MP_PreSmoothImage(float strength, const u16* image, u16* weights, int width, int height, int,
                       int);

// Frees the smoothing's work buffer (kept between calls, grown for larger images).
void MP_ReleasePreSmoothCache();

// The iterated box filter of the pass over three-channel u16 images: q = radius / iterations
// (at most width - 1, at least 1); `iterations` times a horizontal pass from src (dst after the
// first iteration) into work, then a vertical pass from work into dst. A pass gives at i the sum
// s of the 2q samples i - q + 1 .. i + q (edge samples repeated outside the image) as
// ((s >> 8) x (65536 / 2q)) >> 8. src may equal dst; work holds width x height pixels. Nothing
// happens when work, src or dst is null, the size is below 1, radius / iterations < 1 or
// iterations < 1. Returns 0.
int MP_PreSmoothBoxBlur(int radius, int iterations, int width, int height, const u16* src, u16* dst,
                        u16* work, int, int);
