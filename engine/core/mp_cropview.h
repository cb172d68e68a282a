// Text shadows: the dark halo around subtitle text that is burnt into a cropped image.
#pragma once

#include "core/mp_types.h"

// Radius of the halo in pixels.
constexpr int MP_CROP_HALO_RADIUS = 5;

// Darkens the pixels around the text of an RGB48 text mask inside an RGB48 image.
// The mask (maskWidth x maskHeight) covers the image region x0..x1-1, y0..y1-1: mask pixel
// (u, v) is image pixel (x0 + u, y0 + v); a mask pixel whose first sample is not 0 is text.
// Visited are the image rows clamp(minY - 5, y0, y1) up to, not including, clamp(maxY + 5, y0, y1)
// and in each the columns clamp(minX - 5, x0, x1) up to, not including, clamp(maxX + 5, x0, x1).
// A visited pixel that is not text counts the text pixels n of its mask window (columns
// max(x - 5 - x0, 0)..min(x + 5 - x0, maskWidth - 1), rows likewise, both ends included) of a
// pixels and has each sample scaled to (sample * k) >> 8 with k = trunc((a - n) / a * 256).
// Text pixels and all other pixels keep their values. Rows run in bands on the worker pool.
// Nothing happens for null buffers, an empty mask or a mask that does not fit the region.
void MP_UI_PaintTextShadows(u16* image, const u16* mask, int imageWidth, int maskWidth, int maskHeight,
                             int minX, int maxX, int minY, int maxY, int x0, int x1, int y0, int y1);
