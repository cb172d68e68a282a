// Finishing services of the post-processing run and its panels: the HSL blend that gives back
// the colours of the picture as it was before the operators, and focus peaking (the tinted
// view, the contrast mask and the histogram picture of the panel).
#pragma once

#include "core/mp_types.h"

// Blends the colours of `colourSource` into `destination` (in place) with the weight `opacity`,
// keeping the destination's brightness measured by method `mode`: 0 RGB uniform, 1 HSV
// exposure, 2 HSL exposure, 3 luma. Any other mode, a size below 1 or the abort flag leave the
// destination unchanged (bands not started keep their rows).
void MP_MT_CalcHSLBlend(int width, int height, float opacity, const u16* colourSource, u16* destination, int mode);

// Grey plane (R + G + B) / 3 of an RGB48 image, in bands on the pool.
void MP_MT_ConvertRGB48ToGrey16(int width, int height, const u16* src, u16* dst);

// Focus peaking view, in place: pixels whose largest grey difference to their 8 neighbours is
// below `threshold` turn grey; the others are tinted towards (red, green, blue) x 256 by the
// square root of their mean neighbour difference. Without a grey plane nothing changes.
void MP_MT_CalcFocusPeaking(int width, int height, u16* image, int red, int green, int blue, int threshold);

// Contrast mask: (o, o, o) with o = trunc(65535 x (mean neighbour difference / 65536)^(strength
// / 65535 + 0.5)). Without a grey plane nothing is written.
void MP_CalcFocusPeakingMask(int width, int height, const u16* src, u16* dst, int strength);

// Histogram of the largest neighbour difference, drawn into an ARGB32 picture of width x height
// (a row every `stride` pixels): bars grey left of the threshold, tinted towards the peaking
// colour right of it, an outline and a grid. Pictures under 5 x 5 pixels are only filled.
void MP_UI_RenderFocusPeakingHistogram(u32* pixels, int width, int height, int stride, const u16* image,
                                       int imageWidth, int imageHeight, int red, int green, int blue, int threshold);
