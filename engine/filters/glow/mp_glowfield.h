// The luminance-gradient field that steers the glow family (Kirlian glow and its relatives): an
// RGB48 image whose red and blue samples hold the horizontal and vertical gradient (0.5 = none,
// pointing down the luminance slope) and whose green sample holds the relative local contrast.
#pragma once

#include <immintrin.h>

#include <cstddef>

#include "core/mp_params.h"
#include "core/mp_tasks.h"
#include "core/mp_types.h"

// Weights of the offsets -500..500 (index d + 500): sign(d) r / (|d| + 1) and its magnitude.
// Shared with the gradient workers of other filter families.
extern float MP_GradientSignedWeights[1001];
extern float MP_GradientAbsWeights[1001];
// Fills the entries -r..r of both tables and sets every other entry to 0.
void MP_FillGradientWeights(int r);

// Job context of the glow family.
struct MP_GlowContext {
    int width;
    int height;
    int radius;            // gradient window radius, 1..500
    const u16* src;        // image whose pixel gives the centre luminance
    u16* dst;              // the gradient field, or the filter's destination in the mix
    const float* lumplane; // float luminance of src, 0..1
    Params* params;
    // Kirlian glow.
    const u16* smoothed;
    const u16* gradfield;
    u64* accum;            // glow, three fixed-point values a pixel (MP_GlowAccumOne = 1.0)
    int accumCopies;       // accumulators at accum, accumValues apart; the glow is their sum
    size_t accumValues;
    const i16* noise;      // two values a pixel
    float col[3];
    float decay, glow, cohesion, imagefactor, base, unrest, opacity;
    int blendmode;
    int regionSlot;
};
extern MP_GlowContext MP_GlowJob;

constexpr double MP_GlowAccumOne = 16777216.0;  // 2^24
// Kirlian glow, fire and smoke: the bytes that accumulators of the trace tasks' own may take
// beside the first; when more would be needed, fewer tasks trace or, on many threads, all share
// one (see MP_GlowPlanTrace; tests set 0 to run on one task, or shared on 8 threads).
inline size_t MP_GlowOwnAccumulatorBytes = (size_t)256 << 20;

// Rows [ystart, yend) of the gradient field of MP_GlowJob.src into MP_GlowJob.dst; the window
// of each row follows Params::lx and is clipped at the picture's borders.
void MP_GlowGradientFieldWorker(TaskFuncParams job);

// Builds the field of `src` into `field` for radius r (clamped to 1..500): luminance plane into
// `plane` (w x h floats), weight tables, gradient passes. MP_SUCCESS or MP_ABORTED.
int MP_GlowGradientField(int width, int height, const u16* src, u16* field, float* plane, int r, Params* params);

// Trace passes of the path drivers: lines [0, lines) in `passes` slices; each slice is one task
// per thread (jobindex b of jobcount threads, the jobs interleave inside the slice) on a copy of
// `job`, followed by a progress report. MP_ABORTED when aborted before a slice or after the last.
int MP_GlowTracePasses(MP_TaskFunc worker, const TaskFuncParams& job, int lines, int passes, int threads);

// Sixteen float samples to 16-bit ones as the glow family writes them: v > 0 ? (v < 1 ? v : 1)
// : 0 (a NaN gives 0), times 65535, truncated.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
__attribute__((target("avx512f"))) inline __m256i MP_GlowSamples16(__m512 v) {
    const __m512 one = _mm512_set1_ps(1.0f);
    const __m512 c = _mm512_maskz_mov_ps(_mm512_cmp_ps_mask(v, _mm512_setzero_ps(), _CMP_GT_OQ),
                                         _mm512_mask_blend_ps(_mm512_cmp_ps_mask(v, one, _CMP_LT_OQ), one, v));
    return _mm512_cvtepi32_epi16(_mm512_cvttps_epi32(_mm512_mul_ps(c, _mm512_set1_ps(65535.0f))));
}
#pragma GCC diagnostic pop

// Four accumulator sums as doubles (AVX2), each exactly rounded as the scalar conversion rounds
// it: the high and the low 32 bits as doubles of their own (2^84 + high x 2^32 and 2^52 + low,
// both exact), the offsets taken off the high part (exact: the difference has at most 32
// significant bits) and the low part added, the one rounding step.
__attribute__((target("avx2"))) inline __m256d MP_GlowSumsToDouble4(__m256i v) {
    const __m256i hi = _mm256_or_si256(_mm256_srli_epi64(v, 32), _mm256_set1_epi64x(0x4530000000000000ll));
    const __m256i lo = _mm256_blend_epi32(v, _mm256_set1_epi64x(0x4330000000000000ll), 0xaa);
    return _mm256_add_pd(_mm256_sub_pd(_mm256_castsi256_pd(hi), _mm256_set1_pd(19342813118337666422669312.0)),
                         _mm256_castsi256_pd(lo));
}
