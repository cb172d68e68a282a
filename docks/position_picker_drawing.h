// The two engine services the position picker draws and maps colours with: the engine's picker
// overlay renderer and its colour-wheel search, in the picker's own terms.
#pragma once

#include "core/mp_types.h"

// Draws the picker's picture (w x h, ARGB32, alpha 255): the background colour (16-bit channels)
// when fillBackground is set, the RGB48 image resampled over the picture when drawImage is set and
// an image is given, then by mode the grid, guide lines, tone curve or colour wheel and the markers.
// modes[0..4] are the mode flags. Returns 0, or -2 when the output is null or a size below 1.
int PickerRenderPicture(int imageWidth, int imageHeight, const u16* image, int w, int h, u32* out,
                        const float* points, u16 backgroundRed, u16 backgroundGreen, u16 backgroundBlue,
                        bool fillBackground, bool drawImage, const bool modes[5], int pointDisplay, int curveDisplay,
                        bool presetKindZero);

// The colour-wheel position (x, y in 0..1) whose wheel colour is nearest to (r, g, b) in 0..1.
void PickerFindWheelPosition(float r, float g, float b, float* x, float* y);
