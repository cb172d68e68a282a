// Perspective view into an equirectangular (360 x 180 degree) panorama, for the panorama viewer.
#pragma once

#include "core/mp_types.h"

// Renders what a camera at the centre of the sphere sees for yaw, pitch (radians; a positive
// pitch looks down) and zoom (focal factor) into a view of viewW x viewH pixels whose rows are
// rowLength pixels apart. The texture (texW x texH RGB48, packed) is the inside of the sphere.
// Work is done in square tiles (16 pixels, 32 from a width of 1600): tiles whose texture
// coordinates are smooth are interpolated from their exactly mapped corners, tiles at the
// left/right seam or near a pole are mapped pixel by pixel with wrap-around. Every pixel of the
// view is written, also for sizes that are not multiples of the tile size; nothing outside
// it. Output pixels are 0xFFRRGGBB (the top bytes of the texture samples). Rows run in bands
// of whole 32-row blocks on the worker pool. Nothing is drawn for null pointers, sizes below 1
// or a row length below the width.
void MP_UI_RenderPanoramaView(float yaw, float pitch, float zoom, int viewW, int viewH, int rowLength, int texW,
                              int texH, const u16* texture, u32* dst);
