// Non-local-means de-noise and sharpen: levels, tables and the band workers that the colour and
// luminance drivers share. The kernel drivers are declared in framework/mp_drivers.h.
#pragma once

#include <cstddef>

#include "core/mp_params.h"
#include "core/mp_tasks.h"
#include "core/mp_types.h"
#include "framework/mp_drivers.h"

// The four strengths of the family; they differ in how the quality slider picks the radii.
enum class MP_HDVariant { HD, HDIter, UHD, U2HD };

// Patch radius K and search radius L (both diamonds) of a strength at quality p1. The slider
// value is clamped to 0..1 first: a preset value outside the slider's range would otherwise
// index past the ten-entry level tables. HD: q = trunc(p1 x 9 + 0.1), K = [1,1,2,..][q],
// L = q + 1; HD iter: K = 1; UHD: K = 2, L = q + 11; U2HD: K = 2, L = trunc(p1 x 49 + 1.001).
// How large the OpenCL packs of these kernels may be is MP_GetHDFilterBorder's business.
struct MP_HDLevel {
    int K;
    int L;
};
MP_HDLevel MP_GetHDLevel(MP_HDVariant variant, float p1);

// Range sigma of the similarity weights: (1 - sqrt(1 - psf)) x p0^2 x psf x factor + 1e-6
// (factor 0.27 for the colour drivers, 0.09 for the luminance drivers).
float MP_HDRangeSigma(float p0, float psf, float factor);

// Table worker: the similarity weights W[i] = exp(-(i/65535)^2 / h^2) into MP_ValueTable and
// the masking curve of the context's curve slot into MP_CurveLUT (h in MP_JobContext.f[0]).
void MP_HDLumTablesWorker(TaskFuncParams job);
// Rows of MP_JobContext.source into the float planes at .ftable (R, G, B and luminance, 0..1,
// one plane of width x height floats after the other).
void MP_HDLumFloatPlaneWorker(TaskFuncParams job);

// The rows of the passes run 16 pixels at a time with AVX-512 where the processor has it (and this
// switch allows it), else 8 with AVX2 (rows whose patch is whole in strips of rows, one candidate
// offset at a time), else one by one; the Scalar level of MP_SimdLevelLimit leaves only the plain loop.
// Every path gives the same samples. For tests and benchmarks.
extern bool MP_NLMAllowAVX512;

// What the non-local-means passes compute: the per-channel colour mean, the luminance-weighted
// mean, the pixel pushed away from that mean (sharpen), or the pixel pushed away from its
// per-channel colour mean (colour sharpen: 2s - f per channel, clamped).
enum MP_NLMKind { MP_NLM_COLOUR = 0, MP_NLM_LUMINANCE = 1, MP_NLM_SHARPEN = 2, MP_NLM_COLOUR_SHARPEN = 3 };

// Bytes of the float planes of the passes: R, G, B and luminance, one plane after the other.
inline size_t MP_HDNLMPlaneBytes(int width, int height) { return (size_t)width * (size_t)height * 4 * sizeof(float); }

// The passes of the family into `out` (width x height RGB48, not the source): regions of
// `geometrySlot`, weight table and masking curve of `curveSlot`, the float plane
// (MP_HDNLMPlaneBytes, caller's buffer), then the rows with blend mode and opacity of `comboSlot`.
// MP_SUCCESS, MP_ABORTED or the regions' error.
int MP_HDNLMPasses(int width, int height, const u16* src, u16* out, float* plane, Params* params, MP_NLMKind kind,
                   MP_HDVariant variant, int curveSlot, int comboSlot, int geometrySlot);

// Mask mix of rows [ystart, yend): MP_JobContext.source (A) and .aux (B) into .destination by the
// 16-bit mask in .plane with strength f[0]: m = (mask x trunc(strength x 256)) >> 10, per
// channel A + (((B - A) x m) >> 14), clamped to 0..65535. Mask 0 keeps A bit for bit.
void MP_MaskMixWorker(TaskFuncParams job);
