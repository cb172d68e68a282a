// Colour point filters: shared HSV form and the integer gamma tables of the colour balance.
#pragma once

#include "core/mp_tasks.h"
#include "core/mp_types.h"

// Integer gamma tables of the colour balance: red, green and blue, 65536 entries each, entry i
// = trunc(powf(i / 65535, g) x 65535).
extern i32 MP_IntLevelTables[3 * 65536];
// Second integer table of the highlight recovery: entry i = trunc(powf(i / 65535, 2) x 65535).
extern i32 MP_IntWorkTable[65536];

// HSV form of a colour in 0..1 (H in degrees 0..360): a grey colour gets H = 0 and
// S = 0.001 / V, black H = S = V = 0.
void MP_HSVForm(float r, float g, float b, float* H, float* S, float* V);
// Back to RGB; false (out untouched) when the hue lies outside the six sectors.
bool MP_HSVFormToRGB(float H, float S, float V, float out[3]);

// Hue shift tables: MP_FourthLevelTable[i] = sqrtf(i x (1/65535)) beside the powers 0.1
// (MP_LevelTable), 0.6 (MP_CurveLUT) and 0.8 (MP_ThirdLevelTable) that
// MP_HueShiftTableWorker fills in one table pass.
extern float MP_FourthLevelTable[65536];
void MP_HueShiftTableWorker(TaskFuncParams job);
