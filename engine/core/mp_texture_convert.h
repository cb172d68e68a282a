// Texture slot conversions: the 16-to-8-bit reduction that the texture loader applies to the
// textures it holds in 8 bits.
#pragma once

#include "core/mp_types.h"

// Writes width x height pixels of 8-bit RGB (3 bytes a pixel, R, G, B) into dst, each byte the
// high byte of the corresponding 16-bit sample of src (no rounding); src rows are
// srcRowLength pixels long. Runs in bands on the worker pool (at most 8 jobs below 250 000
// pixels, 16 below 1 000 000, 32 above) and returns when every band is done. Returns
// MP_SUCCESS, MP_ZEROPOINTER for a missing block, MP_NORESOLUTION for a size below 1 or rows
// shorter than the width (nothing written in these cases), or MP_ABORTED when the abort flag
// stopped it.
[[nodiscard]] int MP_UI_RenderTextureToRGB24(int width, int height, int srcRowLength, int srcHeight, const u16* src, u8* dst);
// The same reduction on the calling thread alone, without the engine guard (same bytes, same
// codes except MP_ABORTED): for the background texture load.
[[nodiscard]] int MP_ReduceTextureToRGB24(int width, int height, int srcRowLength, const u16* src, u8* dst);
