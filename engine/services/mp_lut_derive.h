// Colour look-up tables made from pictures: the identity Hald image and the table read back from
// a Hald image, the table that moves an image towards a picture's statistics, and the table
// learnt from an image and what the post-processing made of it.
//
// Tables use the layout of services/mp_lut.h: node (r, g, b) of an N-point table starts at float
// index (r + g N + b N N) x 3, red varying fastest; tables have room for 64 x 64 x 64 nodes.
//
// Every routine works in bands on the worker pool, takes the engine guard and gives the same
// bits with any thread count. On an error (or an abort) it returns the code and leaves its
// destination as it was.
#pragma once

#include "core/mp_types.h"

// Hald images of level L: N = L x L points per axis, a square image of side W = L x L x L whose
// pixel p = y W + x stands for the node p (red p mod N, green (p div N) mod N, blue p div N^2).
constexpr int MP_HaldSide(int level) { return level * level * level; }
constexpr int MP_HaldPoints(int level) { return level * level; }
// The level of a point count: the integer part of sqrt(points + 0.01).
int MP_HaldLevelOfPoints(int points);

// Fills the W x W RGB48 image with the identity Hald image of the level (2..16): channel value
// index / (N - 1) x 65536 in single precision, truncated and clamped to 0..65535.
// MP_SUCCESS, MP_ZEROPOINTER, MP_NORESOLUTION (level outside 2..16) or MP_ABORTED.
[[nodiscard]] int MP_FillHaldIdentity(int level, u16* image);

// The table size a Hald image of this side is read as: 125 -> 25, 512 -> 64, 4096 -> 64 (the
// 256-point grid sampled); 0 for any other side.
int MP_HaldTableSize(int side);

// Reads a square side x side RGB48 Hald image (side 125, 512 or 4096) into the table and sets
// *size to the table size. A 4096 image is sampled: node (r, g, b) of the 64-point table is the
// 256-point node (trunc(r 255 / 63), ...). Channels / 65535, clamped to 0..1.
// MP_SUCCESS, MP_ZEROPOINTER, MP_WRONGFORMAT (another side) or MP_ABORTED.
[[nodiscard]] int MP_HaldToLUT(const u16* image, int side, float* table, int* size);

// The LUT of a picture's statistics. kinds: bit 0 channel curves, bit 1 curves with hue-weighted
// saturation, bit 2 curves with hue-pair-weighted saturation; the selected kinds are averaged
// (no kind: black). Fills the first n^3 nodes of the table (n 2..64) from the width x height RGB48
// picture. MP_SUCCESS, MP_ZEROPOINTER, MP_NORESOLUTION (size below 1 or n outside 2..64),
// MP_OUTOFMEMORY or MP_ABORTED.
[[nodiscard]] int MP_LUTFromImageStatistics(int width, int height, const u16* picture, int n, int kinds,
                                            float* table);

// The row step of the scaled passes of MP_LUTFromImageDifference for a pixel count.
int MP_LUTDifferenceRowStep(i64 pixels);

// The 64-point LUT that maps every colour of `before` to the mean colour it became in `after`
// (both width x height RGB48): a direct pass over every pixel, 26 passes over the pixels scaled
// by 5/256 .. 255/256 (every step-th row, pixel pairs), each node starting from a prior of its
// own colour weighted 0.25, then nodes without samples filled from their neighbours' means over
// up to 64 rounds. MP_SUCCESS, MP_ZEROPOINTER, MP_NORESOLUTION, MP_OUTOFMEMORY or MP_ABORTED.
[[nodiscard]] int MP_LUTFromImageDifference(int width, int height, const u16* after, const u16* before, float* table);
