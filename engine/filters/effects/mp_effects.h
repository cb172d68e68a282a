// Colour effect filters (posterise, pop-art, psychedelic colours, solarise) and the band
// workers that the effect drivers share: the effect-layer blend and the posterise table.
#pragma once

#include "core/mp_tasks.h"
#include "core/mp_types.h"

// Blends the effect image (MP_JobContext.prepared) into the source (MP_JobContext.source) by
// the layer's blend mode, opacity and the regions of MP_JobContext.geometrySlot, rows
// [ystart, yend) of the job, into MP_JobContext.destination (which may be the source).
void MP_EffectLayerBlendWorker(TaskFuncParams job);
// MP_FloatTable[i]: the factor that puts luminance i/65535 onto the step grid of width
// MP_JobContext.f[0] (entry 0 is 0). Shared by posterise and pop-art.
void MP_PosterizeTableWorker(TaskFuncParams job);

// Hue turn (degrees) and saturation shift of an RGB pixel (0..1) in HSV, in place.
void MP_EffectHSVShift(float rgb[3], float hueOffset, float saturationShift);

// Warp masking curve: MP_FloatTable[i] = the spline of slot 3 at i / 65535 (clamped to 0..1) for
// the entries [ystart, yend) of the job. Shared by the warp and the cube mosaic.
void MP_WarpCurveTableWorker(TaskFuncParams job);
