// Renderers that draw the graphic content of small widgets straight into ARGB32 buffers (row
// length in pixels given by the caller, alpha always 255). Called from the GUI thread.
#pragma once

#include "core/mp_types.h"

// Colour-temperature strip: column x shows the colour of x / w * (highest - lowest) + lowest
// Kelvin on every row; the marker column m = min(w - 1, trunc(w * position)) is inverted, the
// two columns left of it are blended half-way towards 0.7 and the two right of it half-way
// towards 0.3. Returns the temperature at the marker, (highest - lowest) * position + lowest;
// -2 for a null destination. Nothing is drawn for a width or height below 1 or a row length
// below the width.
float MP_UI_RenderWhiteBalanceSwatch(u32* dst, int width, int height, int rowLength, float lowest, float highest,
                                     float position);

// RGB and luminance histogram of an RGB48 image (srcW x srcH, packed) into a w x h view: grey
// 32 background, dotted grey 96 grid (gridMode 1: all five lines, else only the outer ones),
// the enabled curves as filled columns with outlines. Returns 0; -2 for a null source or
// destination (background and grid are still drawn when only the source is null); -1 when the
// work arrays cannot be allocated (background and grid drawn).
int MP_UI_RenderHistogram(const u16* src, u32* dst, int rowLength, int srcW, int srcH, int w, int h,
                          int luminance, int red, int green, int blue, int cumulative, int gridMode);

// One-pixel line of min(trunc(length), height) points (length 1 when not positive); point k lies
// at k + 0.5 along the unit direction. Points outside width x height are skipped. Returns -2 for
// a null destination, else 0.
int MP_UI_DrawLineARGB32(u32* dst, int rowLength, int width, int height, float x0, float y0, float x1, float y1,
                         int red, int green, int blue);

// Options window patterns. Each returns -2 for a null destination, else 0.
// Superellipse of exponent q (white on grey 46) with a white cross through the centre.
int MP_UI_RenderQualityPattern(u32* dst, int width, int height, int rowLength, float q);
// Grey area under 1 - t^e (grey trunc(t * 255) at column t = x / w) on grey 46.
int MP_UI_RenderOptimizePattern(u32* dst, int width, int height, int rowLength, float e);
// The colour wheel of MP_CalcColorWheel over the whole area (black outside the disc).
int MP_UI_RenderLuminancePattern(u32* dst, int width, int height, int rowLength);
// The colour wheel shown as grey trunc(255 * (wr R + wg G + wb B)).
int MP_UI_RenderLuminanceGreyPattern(u32* dst, int width, int height, int rowLength, float wr, float wg, float wb);

// Muted hue field (hue across, toward 0.4 grey downward, x1.9 when bright) with a 7 x 7 marker at
// (trunc(w * x), trunc(h * y)). Returns the colour at the selected point (before the marker) as
// 0xRRGGBB; 0x5F5F5F when the destination is null, the height is below 1 or the point lies
// outside the field.
int MP_UI_RenderStyleColorField(u32* dst, int width, int height, int rowLength, float x, float y, int bright);
// Position (fractions) of the field pixel nearest to colour 0xRRGGBB (smallest sum of absolute
// channel differences, first found wins). (0.5, 0.5) for a height or width below 1. Nothing
// happens when an output is null.
void MP_UI_FindStyleColorPosition(int width, int height, int colour, int bright, float* x, float* y);

// Grey ramp with ten ticks; the levels selected by mode (0 none, 1 bands around both bounds,
// 2 between them, 3 outside them) are hatched, the hatch shifted by hatchOffset rows. Row length
// equals the width. Returns 1; 0 for a null destination or a size below 1.
int MP_UI_RenderLuminanceBar(u32* dst, int width, int height, float lower, float upper, int mode, int hatchOffset);

// Position (u, v) in the colour wheel whose colour is nearest to (r, g, b): a coarse search
// every 4/256, then a fine one around the winner. Nothing happens when an output is null.
void MP_FindColorWheelPosition(float r, float g, float b, float* u, float* v);
