// Lookup tables and pictures built once by MP_Init, process-wide and read-only afterwards.
#pragma once

#include "core/mp_types.h"

extern float MP_ExpTable[65536];         // exp(-i / 65535)
extern float MP_SqrtTable[65536];        // sqrt(i / 65535)
extern float MP_FourthRootTable[65536];  // sqrt(sqrt(i / 65535))
extern float MP_Log2Table[65536];        // log2(1 + i / 65535); entry 0 is 0.001
extern float MP_CosTable[16384];         // cos(i / 16384 * 2 * pi)

constexpr int MP_COLORWHEEL_SIZE = 80;
constexpr int MP_MANDELBROT_SIZE = 250;
// RGB48 pictures of the position picker: the colour wheel and the Mandelbrot background.
extern u16 MP_ColorWheelImage[MP_COLORWHEEL_SIZE * MP_COLORWHEEL_SIZE * 3];
extern u16 MP_MandelbrotImage[MP_MANDELBROT_SIZE * MP_MANDELBROT_SIZE * 3];

// Constants of the shake-reduction filters: kernels of (2 * 50 + 1)^2 taps, sampling every
// max(1, min(width, height) / 93)-th pixel.
extern int MP_ShakeKernelRadiusMax;
extern int MP_ShakeSampleDivisor;

// Fills the exp, square-root, fourth-root and log2 tables in one loop, then the cosine table.
void MP_CalcLookupTables();
// Renders the colour wheel picture from MP_CalcColorWheel.
void MP_RenderColorWheelImage();
// Renders the Mandelbrot picture with the Mandelbrot operator's default sliders; the driver's
// result (the picture stays black when it fails, e.g. on an abort raised before the start).
int MP_RenderMandelbrotImage();
