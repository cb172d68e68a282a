// The blend pass of the composite filters: a finished result image mixed into the destination.
#pragma once

#include "core/mp_params.h"
#include "core/mp_tasks.h"
#include "core/mp_types.h"

// The blending worker of the frame whose effect is the result image (MP_JobContext.prepared),
// with the regions of MP_JobContext.geometrySlot.
void MP_CompositeResultWorker(TaskFuncParams job);

// Mixes `result` into dst over src by the blend mode and opacity of combo slot `combo` and the
// regions of `geometry` when any of them is in force, else copies result into dst. Prepares the
// geometry slot of params. MP_SUCCESS, MP_OUTOFMEMORY or MP_ABORTED (dst untouched on error when
// dst is the output block of the caller's frame scope).
int MP_CompositeFinish(int width, int height, const u16* src, const u16* result, u16* dst, Params* params,
                       int combo, int geometry);
