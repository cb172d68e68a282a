// Image views of the geometry painter, the texture selector and the sequence player, in ARGB32
// buffers (alpha 255; row length = view width). The fitted views show the image in the centred
// fit rectangle with the background colour around it. All but the film strip run their rows in
// bands on the worker pool.
#pragma once

#include "core/mp_types.h"

// Geometry painter: the image fitted into the view; without a geometry parameter plainly, with
// one at half brightness darkened by the opacity, its local application regions lit toward half
// white. `geometry` holds `count` floats of the regions (slider 0 of an operator record; at most
// 256 are used). Returns 1; 0 without drawing while the engine's processing state is set, for a
// null destination or image, a size below 1 or when the region tables cannot be had. Takes the
// engine guard (the region tables are the engine's).
int MP_UI_RenderMaskView(int viewW, int viewH, u32* dst, int imgW, int imgH, const u16* image, const float* geometry,
                         int count, float opacity);

// Texture slot `slot` fitted into the view, shown by its kind: 0 grey of the green channel,
// 1 colour with magenta shown as an 8-pixel checkerboard fixed to the view, 2 colour at low
// contrast, 3 grey of red and green. Returns 1; 0 (destination untouched) for a null
// destination, a slot outside 0..1279, an empty slot or a size below 1. Takes the engine guard.
int MP_UI_RenderTextureThumbnail(int viewW, int viewH, u32* dst, int slot);

// Sequence player frame: exposures A and B (images, 16-bit weight maps and signed ghost maps,
// all srcW x srcH) cross-faded at `position` (fadeMode 1 smooth, otherwise a cut at 0.5), each
// weighted by its weight map at `strength`, scaled to outW x outH. displayMode is accepted (the
// player passes 1). Returns 0; -2 for a null pointer. Nothing is drawn for a size below 1.
int MP_UI_RenderSequenceFrame(int srcW, int srcH, const u16* imageA, const u16* weightA, const i16* ghostA,
                              const u16* imageB, const u16* weightB, const i16* ghostB, int outW, int outH, u32* dst,
                              float position, float strength, int displayMode, int fadeMode);

// Timeline film strip (stripW x stripH, packed) of thumbnails of `count` frames (frameW x frameH
// RGB48 each), blended between neighbouring frames when `blend` is set, with perforation rows at
// the top and bottom. Returns 0; -1 when a work buffer cannot be allocated; -2 for a null
// destination or frame list. Nothing is drawn for a size or count below 1. A null frame leaves
// its thumbnails grey. Takes the engine guard.
int MP_UI_RenderSequenceImage(int frameW, int frameH, int stripW, int stripH, int count, const u16* const* frames,
                              u32* dst, int blend);
