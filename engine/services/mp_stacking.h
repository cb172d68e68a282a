// Two whole-image passes of the series and the image-stacking dialog: luminance weights that
// follow the colour balance of an image's mid-tones, and the accumulation of one RGB48 image
// into a 32-bit stack.
#pragma once

#include "core/mp_types.h"

// Derives the engine's red, green and blue luminance weights from an RGB48 image and stores them
// as they come out (no further normalisation): pixels are sampled on a grid of every fourth row
// and column and weighted by how close they are to mid-grey, the weighted channel means are
// normalised to sum 1 and then spread (each raised to the power 1.01 and normalised again, at most
// 100 times, while all three are above 0.2). A sum outside (0.95, 1] after that, a null image and
// an image whose samples are all black or all white store 0.33333334 for all three.
// threaded != 0 samples in bands on the worker pool, every fourth row from each band's first row
// and never one of the last three columns; threaded = 0 samples rows and columns 0, 4, 8, ... on
// the calling thread. The bands are the split of 64 workers (8 below 150 000 pixels, 16 below
// 500 000, 32 below 1 000 000), whatever the machine's thread count, so the weights do not depend
// on the machine; every band runs, also under the abort flag (the weights are always complete).
// Returns MP_SUCCESS, or MP_ZEROPOINTER for a null image and MP_NORESOLUTION for a width or
// height below 1; these store the equal weights as well.
int MP_MT_CreateLuminanceRGBFromMaster(const u16* image, int width, int height, int threaded);

// Adds every 16-bit sample of the image to the 32-bit sum at the same position of the
// accumulator (width x height x 3 sums in the sample order of RGB48, modulo 2^32), in bands on
// the worker pool. Returns MP_SUCCESS; MP_ZEROPOINTER for a null buffer, MP_NORESOLUTION for a
// width or height below 1, MP_ABORTED when the abort flag stopped it: the accumulator is then as
// it was (bands that had already been added are taken out again).
int MP_MT_CalcStackingPass(int width, int height, u32* accumulator, const u16* image);
