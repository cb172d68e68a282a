// Views that show an image, or two images, in an ARGB32 buffer of the view's size (row length =
// view width unless a routine takes one): the crop window, the compare dock, the compare window
// and the post-processing dock's radar. Alpha is 255 unless stated. The first three run their
// rows in bands on the worker pool with state of their own call; the radar routines are
// single-threaded.
#pragma once

#include "core/mp_types.h"

// Crop window: the image fitted into the view (background colour around it); pixels outside the
// crop rectangle (crop fractions left, top, right, bottom; strict inside test, so the full crop
// greys the outermost ring) are shown as grey (((R + 2G + B) >> 2) + 32) >> 1 of their top bytes.
// Outputs that are given receive the fitted rectangle as fractions of the view; when the first
// three are all given only the geometry is computed. Returns 1; 0 for a null destination or
// source or a size below 1, with every given output set to -1.
int MP_UI_RenderScaledARGB32(int viewW, int viewH, u32* dst, int srcW, int srcH, const u16* src, float cropLeft,
                             float cropTop, float cropRight, float cropBottom, float* outLeft, float* outTop,
                             float* outRight, float* outBottom);

// Compare dock: images A and B (both imgW x imgH RGB48) fitted into the view and split along the
// line through (xa, ya) and (xb, yb) (image fractions): left of it the left image, from it on the
// right one (A left, B right; exchanged with their gamma flags by swap). Each side may go through
// the display gamma table; brightnesses (R + 2G + B) >> 2 selected by markMode (0 none, 1 bands of
// 1/22 around lo and hi, 2 lo..hi, 3 outside lo..hi) are hatched inverted on a period-4
// lattice; colour 0 shows grey. Returns 1; 0 for a null destination or image, a size below 1 or
// when the split table cannot be allocated.
int MP_UI_RenderScaledView(int viewW, int viewH, u32* dst, int imgW, int imgH, const u16* imageA, const u16* imageB,
                           int gammaA, int gammaB, float xa, float ya, float xb, float yb, int swap, float lo,
                           float hi, int markMode, int colour);

// Compare window record, filled by the caller.
struct MP_CompareRecord {
    const u16* imageA;
    u32 widthA, heightA;
    const u16* imageB;
    u32 widthB, heightB;
    u32* dst;
    u32 viewWidth, viewHeight;
    u32 split;                       // view column where the second half starts
    float top, left, bottom, right;  // the shown region, fractions of the image
    u32 mode;                        // 0..3, see below
    u32 bilinear;                    // 1 = bilinear sampling, else nearest
};

// Compare window: modes 0 (B | A) and 1 (A | B) show the same place of both images divided at the
// split column; modes 2 (B | A) and 3 (A | B) show the region twice side by side, transparent
// black where the position leaves the image horizontally. Returns 0; -2 for a null record,
// destination or image; -1 (destination untouched) when its column table cannot be allocated.
int MP_UI_RenderSuReView(const MP_CompareRecord* record);

// Empty radar: background colour with the middle column blended half-way to the grid colour
// (level 2). Returns 0; -2 for a null destination.
int MP_UI_FillBackground(u32* dst, int width, int height, int rowLength);

// Radar: a 1:1 cut-out of the before image (left half) and the after image (right half) around
// the image position (fx, fy): mode 0 one continuous cut-out, mode 1 the same cut-out in both
// halves. Pixels outside the image are black with alpha 63; the outermost rows and columns are
// halved, the middle column blended toward the grid colour, and the frame flag adds a dashed
// 3-pixel frame. Returns 0; -2 for a null destination.
int MP_UI_RenderRadarView(u32* dst, int width, int height, int rowLength, float fx, float fy, int imgW, int imgH,
                          const u16* before, const u16* after, int mode, int frame);
