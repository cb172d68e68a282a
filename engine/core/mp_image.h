// Whole-image primitives over RGB48 images: mirroring, statistics, white values, colour
// temperature multipliers, size fitting, copying and grey expansion.
#pragma once

#include "core/mp_types.h"

// Mirror every row in place (horizontal) or swap row y with row height-1-y (vertical).
void MP_MT_FlipRGB48Horizontal(u16* image, int width, int height);
void MP_MT_FlipRGB48Vertical(u16* image, int width, int height);

// Mean colour of the border of an ARGB32 display image (bytes B, G, R, A per pixel). Each
// output may be null; with nothing sampled (no image, or smaller than 25 x 25) all are 0.
void MP_CalcBorderMeanColor(int width, int height, const u8* argb, u8* red, u8* green, u8* blue);

// Average luminance 0..1 sampled on a 4-pixel grid (integer weights).
float MP_UI_GetAverageLuminance(float width, float height, const u16* rgb48);
// Average luminance 0..1 over every pixel; single- and multi-threaded.
float MP_CalcFullAverageLuminance(float width, float height, const u16* rgb48);
float MP_MT_CalcFullAverageLuminance(float width, float height, const u16* rgb48);

// Luminance range (0..1); each output may be null.
void MP_CalcLuminanceMinMax(float width, float height, const u16* rgb48, float* min, float* max);
void MP_MT_CalcLuminanceMinMax(float width, float height, const u16* rgb48, float* min, float* max);

// White-balance multipliers 0..1 of a colour temperature; each output may be null.
void MP_CalcKelvinToRGB(float kelvin, float* r, float* g, float* b);
// Mean colour 0..1 sampled on a 4-pixel grid; each output may be null.
void MP_GetWhiteValueFromPicture(float width, float height, const u16* rgb48, float* r, float* g,
                                 float* b);
// kelvin >= 0: multipliers of that temperature; otherwise the squared white value of the image.
void MP_CalcWhiteBalance(float kelvin, float width, float height, const u16* rgb48, float* r,
                         float* g, float* b);

// Fits a size into a megapixel budget; sets the engine's preview scaling factor.
void MP_FitToMegapixels(float width, float height, float megapixels, float* fittedWidth,
                        float* fittedHeight, float* scale);

// Copies width x height RGB48 pixels; nothing for null pointers or sizes below 1.
void MP_MT_CopyRGB48(const u16* src, u16* dst, int width, int height);
// Writes each grey sample into R, G and B; nothing for null pointers or sizes below 1.
void MP_MT_ConvertGrey16ToRGB48(const u16* grey, u16* rgb48, int width, int height);
