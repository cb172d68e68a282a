// Smoothing, local contrast and glow filters: the entries without a kernel name, the overloads
// with extra arguments and the band workers that other drivers run. The kernel drivers are
// declared in framework/mp_drivers.h.
#pragma once

#include "core/mp_params.h"
#include "core/mp_tasks.h"
#include "core/mp_types.h"
#include "framework/mp_buffered_drivers.h"
#include "framework/mp_drivers.h"

// Gaussian smoothing workers (MP_JobContext.aux: the blurred image). The copy worker writes
// the blurred rows unchanged.
void MP_GaussSmoothBlendWorker(TaskFuncParams job);
void MP_GaussSmoothCopyWorker(TaskFuncParams job);
void MP_GaussSaturationSmoothBlendWorker(TaskFuncParams job);
void MP_GaussSaturationSmoothFastWorker(TaskFuncParams job);

// Aura glow with `passes` box passes (the kernel table runs 4). Stretches its result with the
// automatic black/white point on a private record: the caller's Params is left as it was.
// MP_OUTOFMEMORY when a buffer cannot be had or the blur fails; the destination is then untouched.
int MP_calcPixelGaussAura(int passes, int width, int height, u16* src, u16* dst,
                          int srcBytesPerPixel, int dstBytesPerPixel, Params* params);
// The same on the caller's buffers: MP_GaussAuraWithBuffers (framework/mp_buffered_drivers.h).
void MP_GaussAuraBlendWorker(TaskFuncParams job);
void MP_GaussAuraFastWorker(TaskFuncParams job);
// MP_ValueTable[i] = (i / 65535)^MP_JobContext.f[0] over the job's entries.
void MP_GammaTableWorker(TaskFuncParams job);

// Local contrast on the caller's buffers: MP_LocalContrastWithBuffers (mp_buffered_drivers.h).
void MP_LocalContrastTableWorker(TaskFuncParams job);
// Inner-zone discs of local contrast four pixels at a time (true) or each on its own (false,
// the reference the tests compare with); both give the same samples.
extern bool MP_LocalContrastGroupedDiscs;
void MP_LocalContrastWorker(TaskFuncParams job);
void MP_LocalContrastFastWorker(TaskFuncParams job);
// Neighbourhood sums of the de-noise family (banding, colour, colour clouds, variance, chromatic
// aberration, hue smoothing), channel smoothing, veiling glare, the edge and artistic enhancers four
// pixels at a time in SIMD lanes (true) or each on its own (false, the reference the tests
// compare with); both give the same samples.
extern bool MP_NeighbourhoodGroupedSums;
// Range weights by signed difference d of two 16-bit values at 65536 + d.
extern float MP_DifferenceTable[131072];

// Edge-preserving smoothing: masking curve of slot 2, edge table A (MP_ValueTable at 65536 + d)
// and range table D (MP_DifferenceTable at 65536 + d) for the exponent in MP_JobContext.f[0].
void MP_ImageSmoothTableWorker(TaskFuncParams job);
// Inner-zone sums of edge-preserving smoothing four pixels at a time (true) or each on its own
// (false, the reference the tests compare with); both give the same samples.
extern bool MP_ImageSmoothGroupedSums;
void MP_ImageSmoothBlendWorker(TaskFuncParams job);
void MP_ImageSmoothFastWorker(TaskFuncParams job);

// Image bloom: luminance plane rows (with the pre-smoothing weights in MP_JobContext.aux when
// present) and the full and fast row workers.
void MP_ImageBloomLuminanceWorker(TaskFuncParams job);
void MP_ImageBloomWorker(TaskFuncParams job);
void MP_ImageBloomFastWorker(TaskFuncParams job);
