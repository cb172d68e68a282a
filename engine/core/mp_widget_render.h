// Renderers that draw the graphic content of small widgets straight into ARGB32 buffers (row
// length in pixels given by the caller, alpha always 255). Called from the GUI thread.
#pragma once

#include "core/mp_types.h"

// Colour-temperature strip: column x shows the colour of x / w * (highest - lowest) + lowest
// Kelvin on every row; the marker column m = min(w - 1, trunc(w * position)) is inverted, the
// two columns left of it are blended half-way towards 0.7 and the two right of it half-way
// towards 0.3. Returns the temperature at the marker, (highest - lowest) * position + lowest;
// -2 for a null destination. Nothing is drawn for a width or height below 1 or a row length
// below the width.
float MP_UI_RenderWhiteBalanceSwatch(u32* dst, int width, int height, int rowLength, float lowest, float highest,
                                     float position);
