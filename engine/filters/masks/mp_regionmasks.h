// Passes over whole 16-bit masks used by the mask operators (erosion, 3 x 3 median) and the
// strength variants of the detail and vignette operators that the series' protection-mask step
// calls directly. The operators themselves are kernels (framework/mp_drivers.h).
#pragma once

#include "core/mp_params.h"
#include "core/mp_types.h"

// `passes` erosion passes in place: every sample moves towards the weighted mean of its strictly
// lower 3 x 3 neighbours (edges 16, corners 8, itself 1; outside samples clamped to the border).
// MP_ZEROPOINTER for a null mask, MP_NORESOLUTION for a size below 1, MP_OUTOFMEMORY without the
// scratch plane (the mask is then unchanged); nothing for passes < 1.
int MP_MT_CalcSPGrey16Erode(int passes, int width, int height, u16* mask);
// One erosion pass from `in` into another mask `out`, without the scratch plane; runs to its end
// once started (it may commit a mask). The codes of MP_MT_CalcSPGrey16Erode.
int MP_MT_ErodeMaskInto(const u16* in, u16* out, int width, int height);
// `passes` 3 x 3 median passes in place, with the codes and clamping of the erosion.
int MP_MT_CalcGrey16MaskPass(int passes, int width, int height, u16* mask);
// One median pass of `in` (inverted with `invert`) intersected with `current` into `current`:
// each sample becomes the smaller of the two. Without the scratch plane; runs to its end once
// started (it commits a mask). The codes of MP_MT_ErodeMaskInto.
int MP_MT_MedianMaskInto(const u16* in, u16* current, bool invert, int width, int height);

// The detail mask operator with a strength in slot 5: below 1 the work mask is lifted towards
// full selection before the intersection, and the current mask is renormalised only at 1.
int MP_CalcDetailMaskWithStrength(int width, int height, u16* src, u16* dst, int sb, int db, Params* params);
// The exponential vignette operator with a strength in slot 5 (0 leaves the current mask as it was).
int MP_CalcExpVignetteMaskWithStrength(int width, int height, u16* src, u16* dst, int sb, int db,
                                       Params* params);

// Gives back the memory the colour region masks keep between runs (their column tables and the
// marks of their zero blocks); the next run makes them again.
void MP_RegionMasksReleaseTables();
