// Protection masks: a mask of one of the numbered protection types, built from the image itself by
// the engine's mask kernels into the engine's mask cache. Callers process the image afterwards and
// mix processed and unprocessed pixels through the mask (MP_GetMaskCacheRGB48 holds the
// unprocessed copy, MP_GetMaskCacheGrey16A the mask; 65535 keeps the processing, 0 protects).
#pragma once

#include <functional>

#include "core/mp_params.h"
#include "core/mp_types.h"

// The highest protection type; higher numbers act as 0 (no mask).
constexpr int kSeriesProtectMaskTypes = 114;

// One mask kernel call: (kernel name, width, height, source, destination, record) -> engine code.
// The default runs the kernel by name through the per-kernel entry (RGB48 in and out).
using SeriesMaskKernelRunner =
    std::function<int(const char* kernel, int width, int height, u16* src, u16* dst, Params* params)>;

// Replaces the kernel runner (tests record the calls); an empty function restores the default.
void SeriesSetMaskKernelRunner(SeriesMaskKernelRunner runner);

// Builds the protection mask of `type` for the RGB48 `image` (width x height). The reference size
// is the size the kernels' size-dependent values refer to (the series' full size); `show` paints
// the mask into the image, otherwise the image is left as it was; `smoothing` is the kernels'
// smoothing value. Returns 1 when a mask is in the cache, 0 when the type asks for none (0 or
// below, above the highest type), or a negative engine code when the mask could not be built
// (cache, kernel or abort); the mask cache is then freed so that no caller blends a stale mask.
int SeriesCalcProtectMask(u16* image, int width, int height, int referenceWidth, int referenceHeight, int show,
                          int type, float smoothing);
