// Curves of the operators: a natural cubic spline through six control points whose first and
// last knots are fixed just outside 0..1 (-0.01 and 1.01), and the dense curve table of a natural
// cubic spline through any number of control points. All arithmetic in single precision.
#pragma once

#include "core/mp_params.h"
#include "core/mp_types.h"

#define MP_CURVELUT_SIZE 65536

// The running operator's curve: entry i is the curve at i / 65535, each 0..1. Drivers fill it
// (in bands, through MP_FillSplineLUT) before the workers that read it.
extern float MP_CurveLUT[MP_CURVELUT_SIZE];

// The curve at x. x1 and x6 are not used (the outer knots are -0.01 and 1.01). When y1..y6 are
// all equal, returns y1 unclamped; otherwise the value is clamped to 0..1 when clamp is not 0.
float MP_cubicSpline(float x, float x1, float x2, float x3, float x4, float x5, float x6, float y1,
                     float y2, float y3, float y4, float y5, float y6, int clamp);

// Writes the spline's pieces into a, b, c, d, xp of params (index 1..6 = piece 1..6; index 0
// unused: a, b, c, d 0 and xp -0.02).
void MP_cubicSplineCoefficients(float x1, float x2, float x3, float x4, float x5, float x6,
                                float y1, float y2, float y3, float y4, float y5, float y6,
                                Params* params);

// The same pieces into a[0..6], b, c, d and xp (piece k of the curve at x in xp[k]..: a + t (b +
// t (c + t d)) with t = x - xp[k], evaluated as ((d t + c) t + b) t + a).
void MP_cubicSplinePieces(float x1, float x2, float x3, float x4, float x5, float x6, float y1, float y2,
                          float y3, float y4, float y5, float y6, float* a, float* b, float* c, float* d,
                          float* xp);

// The curve at x from the coefficients stored by MP_cubicSplineCoefficients, unclamped (the
// same evaluation as the OpenCL kernels).
float MP_cubicSplineFromCoefficients(float x, const Params* params);

// The piece of table entry i of a curve with knots xp (as MP_cubicSplinePieces gives them): the
// last knot k (6 down to 2) that the position i x (1 / 65535) reaches, else 1.
int MP_splinePieceAt(const float* xp, int i);

// Where the entries first..last of a curve table change piece: for each knot xp[2..6], the first
// entry i with first < i < last whose position reaches it, into starts in increasing order
// (coincident knots give equal starts); returns how many (at most five). The position rises with
// i, so the entries between two starts lie in one piece.
int MP_splineRunStarts(const float* xp, int first, int last, int* starts);

// table[i] = the curve at i x (1 / 65535), clamped to 0..1, for first <= i < last. The range is
// limited to 0..65536 (the size of a curve table); nothing else is written. Reentrant: bands may
// fill disjoint ranges of one table at the same time.
void MP_FillSplineLUT(int first, int last, float* table, float x1, float x2, float x3, float x4,
                      float x5, float x6, float y1, float y2, float y3, float y4, float y5,
                      float y6);

// Samples the natural cubic spline through (xs[k], ys[k]), k < count (xs increasing), at
// xStart + i x step for i = 0..n, step = (xEnd - xStart) x (1 / n), into out[0..n], each value
// cut below at 0. Positions must not decrease; positions at or past the last control point give
// its value. Nothing is written when n < 0, a pointer is null or count is outside 2..500.
#define MP_CURVETABLE_MAXPOINTS 500
void MP_CalcCurveTable(float xStart, float xEnd, int n, float* out, int count, const float* xs,
                       const float* ys);
