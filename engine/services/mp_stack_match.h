// Luminance measures and bitmap helpers of the image stacking's light-frame matching: the mean
// and the median luminance of an RGB48 image through the engine's luminance weights, and the
// alignment's 180-degree comparison and bitmap smoothing under the names the stacking calls.
#pragma once

#include "core/mp_types.h"

// Mean of wr*R + wg*G + wb*B over every pixel, on a 0..1 scale; 0 for a null image or a size
// below 1 (the sizes are truncated to ints).
float MP_CalcMeanLuminance(float width, float height, const u16* image);

// Median of the per-pixel luminance trunc(wr*R + wg*G + wb*B) (clamped to 0..65535) on a 0..1
// scale: the value at sorted position (N - 1) / 2 of the N pixels. 0 for a null image or a size
// below 1. The multi-threaded form counts per band on the worker pool and gives the same value
// (it counts on the calling thread when its band tables cannot be had).
float MP_CalcMedianLuminance(float width, float height, const u16* image);
float MP_MT_CalcMedianLuminance(float width, float height, const u16* image);

// same = share of positions where a and b hold the same byte; turned = the same with b turned
// by 180 degrees. A null output is skipped; nothing is written for a null bitmap.
void MP_MT_CalcCongruence180(const u8* a, const u8* b, int width, int height, float* same, float* turned);

