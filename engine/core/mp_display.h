// Conversion of engine images into ARGB32 display images (alpha 255, a 16-bit sample shown as
// its top byte), the pixel loupe, the fit rectangle, and the display job context that every
// multi-threaded display routine uses. They take no engine guard and keep all their working
// state per call, so any number of threads may convert at once, also while a filter runs.
#pragma once

#include "core/mp_tasks.h"
#include "core/mp_types.h"

// The display job context: filled by a display routine (one per call) before it starts its
// bands, read by each band through the context pointer of its TaskFuncParams record.
struct MP_DisplayJobContext {
    i32 left, top, right, bottom;  // image rectangle in view pixels
    i32 rectWidth, rectHeight;
    i32 srcWidth, srcHeight;
    i32 dstRowLength;              // pixels
    const u16* src;
    const u16* src2;
    u32* dst;
    // Extras of the individual routines.
    i32 srcRowLength;              // pixels
    u8* dst8;
    const void* extra;
    float f[8];
    i32 i[8];
};
// A display context for the image rectangle (x0, y0)..(x1, y1) of a view viewW pixels wide
// (packed rows at dst) that shows a srcW x srcH image.
inline MP_DisplayJobContext MP_DisplayFitContext(int x0, int y0, int x1, int y1, int srcW, int srcH, int viewW,
                                                 u32* dst) {
    MP_DisplayJobContext c{};
    c.left = x0;
    c.top = y0;
    c.right = x1;
    c.bottom = y1;
    c.rectWidth = x1 - x0;
    c.rectHeight = y1 - y0;
    c.srcWidth = srcW;
    c.srcHeight = srcH;
    c.dstRowLength = viewW;
    c.dst = dst;
    return c;
}
// Runs `worker` over rows [a, b) in `bands` bands (0: the thread count); band i (from 1) ends
// at min(trunc(i * (b - a) / N) + a, b). The context pointer is `context`. Waits for all
// bands; display bands always run to their end. Uses no shared task group.
void MP_RunDisplayBands(MP_TaskFunc worker, int a, int b, int bands, MP_DisplayJobContext* context);

// Whole RGB48 image (packed rows) -> ARGB32 (packed rows).
void MP_MT_ConvertRGB48ToARGB32(int width, int height, const u16* src, u32* dst);

// Draws the source region (x0, y0)..(x1, y1) into an output area of outW x outH pixels whose
// rows are dstRowLength pixels apart. The show-limits setting shows clipping colours;
// otherwise gammaFlag != 0 applies the engine gamma. Source reads are held inside the source
// (srcRowLength x srcHeight pixels).
void MP_UI_ConvertPreviewToARGB32(float outW, float outH, float dstRowLength, float srcRowLength,
                                  float srcHeight, float x0, float y0, float x1, float y1, const u16* src,
                                  u32* dst, int gammaFlag);
// The same mapping for a 16-bit weight map adjusted by its ghost map, shown as grey.
void MP_UI_ConvertPreviewGrey16ToARGB32(float outW, float outH, float dstRowLength, float srcRowLength,
                                        float srcHeight, float x0, float y0, float x1, float y1,
                                        const u16* weight, const i16* ghost, u32* dst);

// RGB48 (rows srcRowLength pixels apart) -> packed 8-bit RGB (w x 3 bytes per row).
void MP_MT_ConvertRGB48ToRGB24(int width, int height, int srcRowLength, int dstRowLength, const u16* src,
                               u8* dst);

// Magnifies srcW x srcH display pixels into cells of a dstW x dstH loupe with a grid.
void MP_UI_DrawPreviewCursor(int dstW, int dstH, int srcW, int srcH, const u32* src, u32* dst);

// Centred fit of an image into a view; outputs are fractions of the view size. Returns 1, or 0
// (nothing written) when a size is below 1.
int MP_UI_CalcFitRect(int viewW, int viewH, int imgW, int imgH, float* left, float* top, float* right,
                      float* bottom);
// The same rectangle in view pixels (left, top inclusive; right, bottom exclusive), as the
// view renderers use it. Returns 1, or 0 (nothing written) when a size is below 1.
int MP_UI_CalcFitRectPixels(int viewW, int viewH, int imgW, int imgH, int* left, int* top, int* right, int* bottom);
// Display gamma table of the current gamma setting: table[i] = trunc(powf(i / 65535, g) * 65535)
// for 65536 entries, into the caller's table.
void MP_UI_BuildDisplayGammaTable(u32* table);
int MP_UI_CalcFitRectF(int viewW, int viewH, int imgW, int imgH, float* left, float* top, float* right,
                       float* bottom);
