// Band workers shared by the mask-limited filters (local contrast, luminance de-noise, artefact
// de-noise, luminance sharpen limited by a detail mask). A driver fills an MP_BandWorkerContext,
// puts its address into the job template's `context` (and its Params into `params`) and runs
// the worker over the image rows with the task queue.
#pragma once

#include "core/mp_tasks.h"
#include "core/mp_types.h"

struct MP_BandWorkerContext {
    i32 width;
    i32 height;
    u32 overlayStrength;  // s of the mask overlay, 0..16384 (16384 = full)
    i32 regionSlot;       // the operator's local-region parameter
    const u16* source;    // RGB48 source of the luminance plane
    u16* work;            // RGB48 working image of the mask overlay (read and written)
    u16* luminance;       // one u16 a pixel
    const u16* mask;      // one u16 a pixel, 65535 = full
    const u16* weights;   // per-pixel luminance weights (three u16 a pixel) or null
};

// Rows ystart..yend-1 of the luminance plane from the source: with per-pixel weights (present
// and MP_UI_GetSupersampling() > 0) L = (W_R R + W_G G + W_B B) >> 15, otherwise
// L = (R wr + G wg + B wb) >> 14 with w = (int)(lum x 16384) from params.
void MP_LuminancePlaneWorker(TaskFuncParams job);

// Show-mask overlay of rows ystart..yend-1 of the working image: inside the operator's local
// regions every pixel is tinted toward the grey value ((int)(MP_CurveLUT[L] x 16383) x M) >> 14
// by s / 16384 and mixed by the region weight.
void MP_MaskOverlayWorker(TaskFuncParams job);
