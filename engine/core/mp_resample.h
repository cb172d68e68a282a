// Resampling of a source region of an RGB48 or Grey16 image into a destination area (row
// copy, area average, bilinear) and the rotate-twirl-zoom warp.
#pragma once

#include "core/mp_types.h"

// Shared work table of 65536 floats; every routine that uses it refills it first.
extern float MP_FloatTable[65536];

// The area average takes 16 columns at a time with AVX-512 where the processor has it; false
// keeps it to the plain loop (the same pixels).
extern bool MP_ResampleAllowAVX512;
bool MP_ResampleUseAVX512();
// With AVX-512, the lanes read source rows split into their colours once, where each eight
// columns' boxes lie within 64 source columns; false keeps them to gathered loads (the same
// pixels).
extern bool MP_ResampleAllowSplitRows;

// All resamplers: destination area dstW x dstH pixels with rows dstStride pixels apart; the
// source has rows of srcW pixels and srcH rows; the region (x0, y0)..(x1, y1) in source pixels
// is mapped onto the area. Nothing is written for null pointers, a destination size that is
// not positive, a row length below the destination width or an empty source. Positions
// outside the source repeat its edge pixels.
void MP_ResampleRGB48Copy(float dstW, float dstH, float dstStride, float srcW, float srcH, float x0,
                          float y0, float x1, float y1, const u16* src, u16* dst);
void MP_ResampleRGB48Box(float dstW, float dstH, float dstStride, float srcW, float srcH, float x0,
                         float y0, float x1, float y1, const u16* src, u16* dst);
void MP_MT_ResampleRGB48Box(float dstW, float dstH, float dstStride, float srcW, float srcH, float x0,
                            float y0, float x1, float y1, const u16* src, u16* dst);
void MP_ResampleRGB48Bilinear(float dstW, float dstH, float dstStride, float srcW, float srcH, float x0,
                              float y0, float x1, float y1, const u16* src, u16* dst);
void MP_MT_ResampleRGB48Bilinear(float dstW, float dstH, float dstStride, float srcW, float srcH,
                                 float x0, float y0, float x1, float y1, const u16* src, u16* dst);
void MP_MT_ResampleGrey16(float dstW, float dstH, float dstStride, float srcW, float srcH, float x0,
                          float y0, float x1, float y1, const u16* src, u16* dst);

// Method by scale: equal sizes copy rows, a reduction by at least 2 in both directions averages
// areas, anything else interpolates bilinearly.
void MP_ResampleRGB48(float dstW, float dstH, float dstStride, float srcW, float srcH, float x0,
                      float y0, float x1, float y1, const u16* src, u16* dst);
void MP_MT_ResampleRGB48(float dstW, float dstH, float dstStride, float srcW, float srcH, float x0,
                         float y0, float x1, float y1, const u16* src, u16* dst);
// MP_MT_ResampleRGB48 writing only the destination columns [colFrom, colTo): each of them gets
// the pixels the whole call gives it, the other columns are left as they are.
void MP_MT_ResampleRGB48Columns(float dstW, float dstH, float dstStride, float srcW, float srcH, float x0,
                                float y0, float x1, float y1, const u16* src, u16* dst, int colFrom, int colTo);
// MP_MT_ResampleRGB48Columns reading the source from a window of it: window holds the source
// columns srcFirst.. of each of the srcH rows, rows srcStride pixels apart (srcW stays the whole
// source's width). Nothing is written when one of the columns [colFrom, colTo) reads a source
// column outside [srcFirst, srcFirst + srcStride).
void MP_MT_ResampleRGB48WindowColumns(float dstW, float dstH, float dstStride, float srcW, float srcH, float x0,
                                      float y0, float x1, float y1, const u16* window, int srcStride, int srcFirst,
                                      u16* dst, int colFrom, int colTo);
// MP_MT_ResampleRGB48WindowColumns in `bands` bands on the band pool (0 or less: one a thread),
// without the engine guard: it keeps no state outside the call, so it may run on one thread
// while another holds the guard (an export's frames made beside the file writer). The pixels do
// not depend on the band count.
void MP_ResampleRGB48WindowColumnsInBands(float dstW, float dstH, float dstStride, float srcW, float srcH, float x0,
                                          float y0, float x1, float y1, const u16* window, int srcStride,
                                          int srcFirst, u16* dst, int colFrom, int colTo, int bands);
// The source columns *first..*last that destination column col of MP_ResampleRGB48 and
// MP_MT_ResampleRGB48 reads with the same arguments (none when *first > *last): a pixel of that
// column depends on no other source column. False, and nothing set, when those calls write
// nothing or col lies outside the destination.
bool MP_ResampleRGB48SourceColumns(float dstW, float dstH, float dstStride, float srcW, float srcH, float x0,
                                   float y0, float x1, float y1, int col, int* first, int* last);

// Rotates, twirls and zooms an RGB48 image about (centreX, centreY) (fractions of the size).
// wrap = 0 leaves black where the source position falls outside, otherwise the source wraps.
// src may equal dst. Returns MP_SUCCESS, MP_OUTOFMEMORY, MP_ZEROPOINTER, MP_NORESOLUTION or
// MP_ABORTED (destination untouched).
[[nodiscard]] int MP_MT_RotateTwirlZoomRGB48(int width, int height, const u16* src, u16* dst, float rotation,
                               float twirl, float zoom, float centreX, float centreY, int wrap);
