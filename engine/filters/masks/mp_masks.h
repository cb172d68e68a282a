// Operations on 16-bit masks (one value a pixel, 65535 = full) used by the mask-limited filters.
#pragma once

#include "core/mp_params.h"
#include "core/mp_types.h"

// Box blur of the mask in place, radius trunc(radius), two passes above 1 and one otherwise;
// columns wrap in panorama mode. Nothing for a radius below 1. MP_SUCCESS or the blur's error
// (the mask is then unchanged).
int MP_BlurMask(u16* mask, int width, int height, float radius);
// v -> 65535 - v for every value, unless `invert` is 0.
void MP_MT_InvertMask(u16* mask, int width, int height, int invert, const Params* params);
// Stretches the values mn..mx onto 0..65532 (trunc((v - mn) x 16383 / (mx - mn)) x 4); a mask
// with mx <= mn is left unchanged.
void MP_MT_NormalizeMask(u16* mask, int width, int height, const Params* params);
// Texture mask of a plane: per pixel a steep power of the weighted 3x3 variance,
// trunc(65535 x (v (1 - q) + q)^g) with q = ((1 - a) 0.99 + 0.01) 0.0001 and
// g = 0.8 - 0.799 sqrt(a), plus the edge term of e; inverted for s < 0. A flat plane with
// a = 0.8 gives 26113. Nothing for a missing plane.
void MP_MT_ShapeMask(float a, float e, float s, int unused, int bands, int width, int height,
                     const u16* input, u16* output, const Params* params);
