// Colour space conversion: every pixel through two 3x3 matrices (RGB to XYZ in slider 3,
// XYZ to the target RGB in slider 4, row-major, values 0..8), in 10-bit fixed point.
#pragma once

#include "core/mp_params.h"
#include "core/mp_tasks.h"
#include "core/mp_types.h"

// Converts rows ystart..yend-1 of the job's image.
void MP_ColorSpaceConversionWorker(TaskFuncParams job);

int MP_calcPixelColorSpaceConversion(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                                     int dstBytesPerPixel, Params* params);
