// Measures of an RGB48 image that the optimiser, the exposure preparation of a series and the
// image-stacking dialog turn into settings: noise level, colourfulness, mean brightness, amount of
// fine edges, neighbourhood self-difference and the noise level of a reduced copy. Each works on
// channel sums (R + G + B) and returns one float; a sampling step below 1 is taken as 1.
//
// The five multi-threaded measures add up their rows in a fixed split of 64 bands (one float per
// band, added in band order), whatever the machine's thread count: the results do not depend on
// the machine, and every band runs, also under the abort flag.
//
// A result below 0 is an error code (the measures themselves are never negative): MP_ZEROPOINTER
// for a null image, MP_NORESOLUTION for an image too small for the measure (its divisor would be
// 0 or below) or an invalid neighbourhood size or megapixel limit, MP_OUTOFMEMORY when the
// self-difference cannot have its working rows, MP_ABORTED when the abort flag was raised while
// the reduced copy was made.
//
// With the engine's timing flag set (and no slider playback running) each prints its timing line.
#pragma once

#include "core/mp_types.h"

// 10 x noise sigma: the mean |noise kernel| (1 -2 1 / -2 4 -2 / 1 -2 1) over every step-th row and
// column of the interior, scaled by sqrt(pi/2) / 6 and to 0..1 per channel.
float MP_EstimateDeNoise(int width, int height, const u16* image, int step);
// Mean relative spread of the channels around their mean, sampled every third row and column.
float MP_EstimateColor(int width, int height, const u16* image);
// Mean brightness 0..1, sampled every second row and column.
float MP_EstimateGamma(int width, int height, const u16* image);
// Edge level: as the noise sigma with the kernel -1 -1 -1 / -1 8 -1 / -1 -1 -1, unscaled.
float MP_EstimateSharpen(int width, int height, int step, const u16* image);
// Self-difference over an n x n neighbourhood: per band and offset the root of the summed squared
// differences of the channel sum to its offset neighbour, over the sample count of the image;
// the band results summed, divided by n x n and times 10000. n = 1 gives 0.
float MP_EstimateSharpenImageCompare(int width, int height, int step, const u16* image, int n);
// Noise sigma of a copy reduced (by factors of 0.95 per side) to at most `megapixels`, made in
// the engine's scratch block (which keeps it afterwards); single-threaded apart from the
// reduction. 0.01 when the scratch block cannot be had.
float MP_EstimateContrast(int width, int height, const u16* image, float megapixels);
