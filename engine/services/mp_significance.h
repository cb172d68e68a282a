// Content significance of an exposure for the main window's check of a loaded series: how much
// fine detail the image carries where its weight map gives it weight.
#pragma once

#include "core/mp_types.h"

// Weighted mean of normalised local detail on the scale of the weight map (0..65535). Detail of
// a sample is the sum of the absolute differences of its channel sum (R + G + B) to those of its
// eight neighbours (rows clamped into the image, columns 1..width - 2 only). The rows are split
// into a fixed set of bands; each band samples every n-th row and column (n = 1 below 1 000 000
// pixels, then 2, 3, 4, 5 from 1, 4, 9 and 16 million) and normalises by its own largest detail
// M as weight x (S / M)^(1/8), the eighth root taken as three single-precision square roots.
// Result = sum over the bands / number of samples (divisor 1 below 2 samples). 0 for a flat
// image, a zero weight map, an image narrower than 3 pixels or a missing buffer. The band split
// does not depend on the thread count, so neither does the result.
double MP_MT_CalcImageSignificance(const u16* image, const u16* weights, int width, int height);
