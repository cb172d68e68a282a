// The float image of the exposure series for 32-bit output.
#pragma once

#include "core/mp_types.h"

struct FIBITMAP;

// Filled and owned by the caller, who zeroes it first. The exposure counts only when image,
// weightMap and ghostMap are all set.
struct FloatImageRequest {
    i32 width;
    i32 height;
    const u16* image;      // RGB48, width x height
    const u16* weightMap;  // 16-bit weight map, same size
    const i16* ghostMap;   // ghost map, same size
    FIBITMAP* bitmap;      // 96-bit RGB float bitmap of width x height
};

// Fills rows firstRow..endRow-1 of the bitmap with the exposure's samples as linear values,
// stretched so that the darkest pixel mean becomes 0 and the brightest 1, raised to the HDR
// gamma. Nothing happens without a bitmap, or when the bitmap is not a float RGB bitmap of at
// least the request's size.
void MP_BuildFloatImage(FloatImageRequest* request, int firstRow, int endRow, int progressStep);
