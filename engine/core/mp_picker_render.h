// The position picker's picture and the RGB48 drawing primitives it is made of. Points, marker
// pixels and grid lines outside the image are skipped.
#pragma once

#include "core/mp_types.h"

// One-pixel line of trunc(length) points (length 1 when not positive), point k at k + 0.5 along
// the unit direction. Returns -2 for a null image, else 0.
int MP_DrawLineRGB48(u16* image, int width, int height, float x0, float y0, float x1, float y1, u16 red, u16 green,
                     u16 blue);
// The same points blended: channel = trunc(c * (1 - opacity) + colour * opacity).
int MP_DrawLineBlendRGB48(u16* image, int width, int height, float x0, float y0, float x1, float y1, u16 red,
                          u16 green, u16 blue, float opacity);
// The same points drawn with a 3 x 3 pen.
int MP_DrawLine3x3RGB48(u16* image, int width, int height, float x0, float y0, float x1, float y1, u16 red, u16 green,
                        u16 blue);

// Square point marker of half-size r around (cx, cy) (the centre held one pixel inside the
// image): white inside, 16383 on its edge, the four corners left out.
void MP_DrawMarkerRGB48(int cx, int cy, int width, int height, int rowLength, int r, u16* image);
// The same marker blended: (c * (256 - a) + value * a) >> 8 with a = trunc(opacity * 256).
void MP_DrawMarkerBlendRGB48(int cx, int cy, int width, int height, int rowLength, int r, u16* image, float opacity);

// Dotted grid of n intervals: the outer rows and columns dotted 49151, the inner ones lighten
// every second pixel halfway toward 0.75 white.
void MP_DrawGridRGB48(u16* image, int width, int height, int rowLength, int n);

// Tone curve through the six control points (points[2k], points[2k + 1]) with a grid of five
// intervals and its six markers; tint 1/5 red, 2/6 green, 3/7 blue halves the other channels.
// Returns -2 for a null image or point array, else 0.
int MP_DrawCurveOverlayRGB48(u16* image, int width, int height, int rowLength, const float* points, int tint);

// The picker's picture (w x h ARGB32, packed), composed in the engine scratch block: background
// or the source image, then by mode a point (style 0 cross, 1 sun, 2 fractal background,
// 3 horizontal guide), a line through two points, a triangle, a tone curve over a grey preview
// of its effect with a gradient bar, or the colour wheel with the chosen colour in the corners.
// Returns 0; -2 when the scratch block cannot be had or the destination is null. Takes the
// engine guard (the scratch block is the engine's).
int MP_UI_RenderPositionPickerOverlay(int srcW, int srcH, const u16* src, int w, int h, u32* dst, const float* points,
                                      u16 bgRed, u16 bgGreen, u16 bgBlue, int backgroundFlag, int imageFlag,
                                      int pointMode, int lineMode, int triangleMode, int curveMode, int colourMode,
                                      int pointStyle, int tint, int diagonal);
