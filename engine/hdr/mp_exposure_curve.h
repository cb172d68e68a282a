// The power curve with which exposures of a series are matched in brightness, and the sigmoid
// weighting curve shown beside the HDR operator's sigmoid slider.
#pragma once

#include "core/mp_params.h"
#include "core/mp_types.h"

// dst = T[src] for every sample, T[i] = trunc(pow(i / 65535, e) * 65535) with
// e = (1.5 - s1)^1.3 / (1.5 - s0)^1.3 from sliders 0 and 1 of `params`. The pixel-byte
// arguments are not read (RGB48). 0, MP_ZEROPOINTER, or MP_OUTOFMEMORY (nothing changed).
[[nodiscard]] int MP_ApplyGammaLUT(int width, int height, const u16* src, u16* dst, int srcPixelBytes,
                     int dstPixelBytes, const Params* params);

// Draws the filled sigmoid of slider value s (0..1) with its dotted grid into an ARGB32 buffer
// (stride in pixels). 0, or MP_ZEROPOINTER for a null buffer.
[[nodiscard]] int MP_DrawSigmoidCurve(u32* buffer, int width, int height, int stride, float s);
