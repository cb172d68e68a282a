// Tables and buffers of the engine services for the editing modules that the engine's start-up
// builds and its release frees: the RGB-to-HSV grid of the colour module, the colour-direction
// table and the sampling preset of the stencil search, the auto-adapt buffers of the
// selective-effects pass and the prepared image of the create-mask-at-position tools.
#pragma once

#include "core/mp_types.h"

// HSV grid: 128 x 128 x 128 cells (red slowest, blue fastest; cell (r, g, b) is the colour
// (r/127, g/127, b/127)), each hue, saturation and value scaled to 0..65535.
constexpr int MP_HSVTABLE_STEPS = 128;
extern u16 MP_HSVTable[MP_HSVTABLE_STEPS * MP_HSVTABLE_STEPS * MP_HSVTABLE_STEPS * 3];
void MP_CalcHSVTable();

// Colour-direction table: 32 x 32 x 32 packed 8-bit unit vectors (red bits 16-23, green 8-15,
// blue 0-7); a 16-bit colour reads entry (R >> 11) * 1024 + (G >> 11) * 32 + (B >> 11).
extern u32 MP_NormalTable[32 * 32 * 32];
void MP_CalcNormalTable();

// Sampling preset of the stencil search: circle count, inner and outer circle factors and the
// ray density. Mode 1: 5, 0.75, 1.0, 0.25.
extern int MP_StencilCircles;
extern float MP_StencilInnerFactor;
extern float MP_StencilOuterFactor;
extern float MP_StencilDensity;
void MP_SetStencilModePreset(int mode);

// The two auto-adapt buffers of the selective-effects pass (one size for both, in bytes).
extern void* MP_AutoAdaptBuffers[2];
extern u64 MP_AutoAdaptBufferSize;
void MP_FreeAutoAdaptBuffers();

// Prepared image of the create-mask-at-position tools (width 0 and height -1 when empty).
extern u16* MP_CreateMaskBuffer;
extern int MP_CreateMaskBufferWidth;
extern int MP_CreateMaskBufferHeight;
void MP_UI_ReleaseCreateMaskBuffer();
