// Fixed tables keyed by kernel name that tell the per-kernel entry and the pipelines how to
// treat a filter. Every lookup selects a table entry when the given name equals it or is a
// prefix of it; all entries are tested and the last match wins.
#pragma once

#include "core/mp_params.h"
#include "core/mp_types.h"

// 0 when the kernel would change nothing at these slider values, else 1.
int MP_IsKernelActive(const char* kernelName, const Params* params);
// 1 for kernels that must see the whole image at once (never run in stripes).
int MP_IsGeometryKernel(const char* kernelName);
// Slot whose 12 values are the curve control points, -1 for none.
int MP_GetKernelSplineIndex(const char* kernelName);
// Factor of the loop-step multipliers (0.9 for the iterative and local-mean tone mappings).
float MP_GetKernelLoopstepFactor(const char* kernelName);
int MP_IsMaskKernel(const char* kernelName);
int MP_IsMaskRemoveKernel(const char* kernelName);
int MP_IsToneMappingKernel(const char* kernelName);
int MP_IsOriginalBlendKernel(const char* kernelName);

// 1 when the kernel must run on the CPU, 0 when a device may run it, or the kernel's
// speed-test flag for the ten kernels the speed comparison decides.
int MP_IsCpuOnlyKernel(const char* kernelName);
// Reach of the kernel's neighbourhood in pixels at the current preview scale (500 without entry).
int MP_GetKernelRadius(const char* kernelName, const Params* params);
// Parameter slot of the kernel's local regions, 1..10, or -1.
int MP_GetKernelGeometryIndex(const char* kernelName);
// Priority class 1, 2 or 3 of the operator (3 without entry).
int MP_GetKernelClass(const char* kernelName);
// Pack border of the multi-scale de-noise and sharpen kernels by their quality slider; 0 for
// every other kernel.
int MP_GetHDFilterBorder(const char* kernelName, const Params* params);

// Speed-test verdicts kept in kernel.ini, one per key, in key order. 1 = run on the CPU.
enum MP_ForceCpuFlag {
    MP_FORCECPU_LOADED = 0,
    MP_FORCECPU_REEXPOSEPICTURE,
    MP_FORCECPU_SYNTHETICEXPOSEPICTURE,
    MP_FORCECPU_COLORINTENSITY,
    MP_FORCECPU_DENOISEMEDIAN,
    MP_FORCECPU_SHARPEN,
    MP_FORCECPU_COLORSPACECONVERSION,
    MP_FORCECPU_DENOISELUMHD,
    MP_FORCECPU_HDLUMSHARPEN,
    MP_FORCECPU_HDRLUMENTROPY,
    MP_FORCECPU_HDRLUMRGB,
    MP_FORCECPU_HDRLINEAR,
    MP_FORCECPU_HDRLOGLINEAR,
    MP_FORCECPU_HDRQUADRICLINEAR,
    MP_FORCECPU_HDRSATLIG,
    MP_FORCECPU_COUNT
};
extern u32 g_forceCpuFlags[MP_FORCECPU_COUNT];
// The kernel.ini key of each flag ("forceCPU_" + kernel name, and "forceCPU_MP_loaded").
extern const char* const MP_ForceCpuKeys[MP_FORCECPU_COUNT];
