// Alignment of an exposure series by threshold bitmaps: the settings and quality presets, the
// alignment bitmaps and their comparison, and the shift, rotation, zoom and mesh-warp searches.
//
// Every search step returns 0 when it changed the image, -1 when the reference bitmap is missing
// or memory is short, -2 for a null image, -3 for a degenerate bitmap, -4 when the exposure
// already matches, -5 when no candidate improves the match enough. A step stopped by the abort
// flag returns MP_ABORTED and leaves the image as it was.
//
// Images are RGB48 (three u16 a pixel, rows top-down). Alignment bitmaps are one byte a pixel.
// Routines that take a task group run their banded passes in that group (1..63 for concurrent
// jobs, one job per exposure); a negative group runs everything on the calling thread.
#pragma once

#include "core/mp_tasks.h"
#include "core/mp_types.h"

struct MP_ResampleColumn;

// ---------------------------------------------------------------------------------------------
// Settings and quality presets. Written before an alignment starts, only read while it runs.

extern int MP_align_skip_on_no_change;
extern int MP_align_use_self_congruence;
extern int MP_align_pass_reduce;
extern float MP_def_pic_min_equality;
extern float MP_align_minimum_improvement;
extern float MP_def_pic_percentil_for_equal;
extern int MP_align_zoom_predict_direction;
extern float MP_align_scroll_radius;
extern int MP_align_scroll_abtastrate;
extern float MP_align_zoom_percent;
extern int MP_align_zoom_steps;
extern int MP_align_zoom_centersteps;
extern int MP_align_zoom_abtastrate;
extern float MP_align_zoom_centerspan;
extern float MP_align_rotate_maxangle;
extern int MP_align_rotate_anglesteps;
extern int MP_align_rotate_centersteps;
extern int MP_align_rotate_abtastrate;
extern float MP_align_rotate_centerspan;
extern int MP_align_rotate_singleskip;
extern int MP_align_max_passes;
extern float MP_align_pass_min_improvement;
extern int MP_align_scroll_stallsteps;
extern int MP_align_scroll_stallsteps_x;
extern int MP_align_detail_stallsteps;
extern int MP_align_rotate_centered_abtastrate;
extern int MP_align_zoom_centered_abtastrate;

// Grey levels of the alignment bitmaps: 2 and 6 are kept, anything else becomes 4
// (read back with MP_UI_GetAlignMTBSize).
void MP_UI_SetAlignMTBSize(int size);
// Writes the whole set of a quality level 0..4 (others are taken as 1).
void MP_UI_SetAlignQuality(int level);

// ---------------------------------------------------------------------------------------------
// Per-group job context of the banded alignment passes.

struct MP_AlignJobContext {
    int width;
    int height;
    const void* source;  // source image or bitmap
    void* destination;   // destination image or bitmap
    const u8* table;     // level table
    int wr, wg, wb;      // integer luminance weights
    int dx, dy;          // shift
    float quad[8];       // P0x, P0y, P1x, P1y, P2x, P2y, P3x, P3y
    int mode;            // interpolation mode
    const MP_ResampleColumn* columns;  // column table of the zoom warp (or null)
    const void* job;                   // further data of the running step
    // Band bookkeeping: the worker of the pass and a done flag per band, so that a band the
    // queue did not start is run on the calling thread and no pass is ever left half done.
    MP_TaskFunc worker;
    u8 bandDone[256];
};

// Context of a group 0..63 (null for other values).
MP_AlignJobContext* MP_GetAlignJobContext(int group);

// Runs `worker` over rows 0..h of the group in `bands` bands (band i of N ends at
// min(trunc(i*h/N), h) in single precision), each with ystart/yend and jobindex set and
// `context` pointing to the group's context; waits for the group. Bands the queue did not start
// run on the calling thread. With a negative group the whole range runs on the calling thread.
void MP_RunAlignBands(MP_TaskFunc worker, int group, int h, int bands);

// ---------------------------------------------------------------------------------------------
// Alignment bitmaps.

void MP_CalcMTBByMode(int group, const u16* image, u8* bitmap, int w, int h, float* lo,
                      float* median, float* hi);
void MP_CalcMTB2(int group, const u16* image, u8* bitmap, int w, int h, float* lo, float* median,
                 float* hi);
void MP_CalcMTB4(int group, const u16* image, u8* bitmap, int w, int h, float* lo, float* median,
                 float* hi);
void MP_CalcMTB6(int group, const u16* image, u8* bitmap, int w, int h, float* lo, float* median,
                 float* hi);

// out = table[14-bit luminance] for every pixel.
void MP_ApplyLumTable(int group, const u16* image, u8* out, int w, int h, int Wr, int Wg, int Wb,
                      const u8* table);
void MP_ApplyLumTableRows(const u16* image, u8* out, int w, int y0, int y1, int Wr, int Wg, int Wb,
                          const u8* table);
void MP_ApplyLumTableBandWorker(TaskFuncParams job);

// Box smoothing of a bitmap in place (tmp: scratch bitmap of the same size). Radius 2 on images of
// at least 5 x 5 takes the fast routine; both give the same result.
void MP_SmoothMTB(int group, int r, int w, int h, u8* bitmap, u8* tmp);
void MP_BoxSmoothU8(int group, int r, int w, int h, u8* bitmap, u8* tmp);
void MP_BoxSmoothU8R2(int group, int w, int h, u8* bitmap, u8* tmp);

// Share of equal bytes on the grid of every 4th row and column, and over all pixels; 0 for null.
float MP_CompareMTBRows(const u8* a, const u8* b, int w, int h);
float MP_CompareMTBFull(const u8* a, const u8* b, int w, int h);

// Builds and smooths the image's bitmap into `bitmap` (tmp: smoothing scratch) and compares it
// with the reference over all pixels.
float MP_CalcSmoothedMTBMatch(int group, const u8* reference, u8* tmp, u8* bitmap, const u16* image,
                              int w, int h);

// The share that MP_CompareMTBRows gives for the reference and the image's bitmap after
// MP_CalcMTBByMode and MP_SmoothMTB with radius 2, formed without an image-sized bitmap: only the
// compared grid points are smoothed, from the pixels around them. Same result, bit for bit.
float MP_CompareSmoothedMTBRows(int group, const u8* reference, const u16* image, int w, int h);

// The series layer's names of the two routines above: smoothing of a bitmap in place with radius
// `r`, and the equality 0..1 of a reference bitmap with the smoothed bitmap of an image.
void MP_SmoothMTBByMode(int group, int r, int w, int h, u8* bitmap, u8* tmp);
float MP_CompareMTBByMode(int group, const u8* reference, u8* tmp, u8* bitmap, const u16* image, int w,
                          int h);

// Copies w x h RGB48 pixels in `bands` bands of the group (one block copy for a negative group).
void MP_MT_CopyRGB48Group(int bands, int group, int w, int h, const u16* src, u16* dst);
void MP_CopyRGB48BandWorker(TaskFuncParams job);

// ---------------------------------------------------------------------------------------------
// Shift search.

// work(x, y) = image(clamp(x + dx), clamp(y + dy)) for rows y0..y1.
void MP_ShiftRGB48Rows(const u16* image, u16* work, int w, int h, int dx, int dy, int y0, int y1);
void MP_ShiftRGB48BandWorker(TaskFuncParams job);

// The shift, rotation and zoom steps take a caller's scratch of 6 x w x h bytes (null: they
// allocate their own): their two search bitmaps in its first 2 x w x h bytes, then the work image
// over the whole of it.
[[nodiscard]] int AlignScroll(int group, u8* scratch, const u16* reference, u16* image, int w, int h,
                float quality, float radiusFactor, float* before, float* after, int* x0, int* y0,
                int* x1, int* y1, const u8* referenceBitmap);

// ---------------------------------------------------------------------------------------------
// Rotation and zoom search.

float MP_MatchRotatedMTB(const u8* reference, const u8* moving, int w, int h, float angle, float cx,
                         float cy, float threshold);
float MP_MatchRotatedMTBSkip(const u8* reference, const u8* moving, int w, int h, float angle,
                             float cx, float cy, float threshold);
float MP_MatchRotatedMTBInBounds(const u8* reference, const u8* moving, int w, int h, float angle,
                                 float cx, float cy, float threshold);
float MP_MatchZoomedMTB(int* columnMap, const u8* reference, const u8* moving, int w, int h,
                        float scale, float cx, float cy, float threshold);

void MP_WarpQuadRGB48Rows(int mode, int w, int h, int y0, int y1, float P0x, float P0y, float P1x,
                          float P1y, float P2x, float P2y, float P3x, float P3y, u16* dst,
                          const u16* src);
void MP_WarpZoomRGB48Rows(int mode, int w, int h, int y0, int y1, float P0x, float P0y, float P1x,
                          float P1y, float P2x, float P2y, float P3x, float P3y, u16* dst,
                          const u16* src, const MP_ResampleColumn* columns);
void MP_WarpQuadRGB48BandWorker(TaskFuncParams job);
void MP_WarpZoomRGB48BandWorker(TaskFuncParams job);

[[nodiscard]] int AlignRotate(int pass, int group, u8* scratch, const u16* reference, u16* image, int w, int h,
                int interp, float quality, float p10, float p11, float* before, float* after,
                int* x0, int* y0, int* x1, int* y1, const u8* referenceBitmap);
[[nodiscard]] int AlignZoom(int pass, int group, u8* scratch, const u16* reference, u16* image, int w, int h,
              int interp, float quality, float p10, float p11, float* before, float* after,
              int* x0, int* y0, int* x1, int* y1, const u8* referenceBitmap);

// ---------------------------------------------------------------------------------------------
// Detail and micro-detail alignment (mesh warp).

[[nodiscard]] int AlignDetail(int group, u8* scratch, const u16* reference, u16* image, int w, int h, int interp,
                float quality, float radius, int cell, float minRatio, float* before, float* after,
                const u8* referenceBitmap);
[[nodiscard]] int AlignMikro(int group, u8* scratch, const u16* reference, u16* image, int w, int h, int interp,
               float* before, float* after, const u8* referenceBitmap);

// ---------------------------------------------------------------------------------------------
// Series utility routines.

// Largest k in 2..64 such that one block of k*w*h*c + 65536 bytes can be had; 1 when k = 2 fails.
int MP_CountAffordableBuffers(int w, int h, int c);
// Share of equal bytes of a and b, straight and with b turned by 180 degrees.
void MP_CompareMTBRotated180(const u8* a, const u8* b, int w, int h, float* straight, float* turned);
void MP_CompareRotated180BandWorker(TaskFuncParams job);
// Brings the exposure's brightness from `current` to `target` by a power curve (full image and
// preview, in place). 0, MP_OUTOFMEMORY or the curve's error code; on an error both images are
// as they were.
[[nodiscard]] int MP_MatchExposureGamma(int w, int h, int pw, int ph, float current, float target, u16* full,
                          u16* full2, u16* preview, u16* preview2);
