// The black and white point stretch over rows of raw samples with AVX-512, for the processors
// that have it (MP_PointUseAVX512); the others look the samples up in the stretch table.
// GCC 12 reports its own 512-bit widening intrinsics (an undefined upper half by design) as
// maybe uninitialised where they are inlined here.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include <immintrin.h>

#include "filters/enhance/mp_point_raw.h"

namespace {

// Lane j of the q-th group of sixteen samples of a row holds channel (16 q + j) mod 3: three
// patterns, repeating every 48 samples.
#define MP_STRETCH_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl,avx512dq")))

MP_STRETCH_AVX512 inline __mmask16 tailMask(size_t left) {
    return left >= 16 ? (__mmask16)0xFFFF : (__mmask16)((1u << left) - 1u);
}

// Sixteen samples (those of mask m) stretched with the lanes' black points and scales.
MP_STRETCH_AVX512 inline void stretchGroup(__m512 lo, __m512 scale, bool half, const u16* in, u16* out, __mmask16 m) {
    const __m512i s = _mm512_cvtepu16_epi32(_mm256_maskz_loadu_epi16(m, in));
    const __m512 v =
        _mm512_mul_ps(_mm512_sub_ps(_mm512_mul_ps(_mm512_cvtepi32_ps(s), _mm512_set1_ps(MP_SAMPLE_SCALE)), lo), scale);
    // v > 0 ? min(v, 1) : 0, as MP_FrameClamp01 (a NaN gives 0)
    const __m512 c = _mm512_maskz_min_ps(_mm512_cmp_ps_mask(v, _mm512_setzero_ps(), _CMP_GT_OQ), v, _mm512_set1_ps(1.0f));
    __m512i t = _mm512_cvttps_epi32(_mm512_mul_ps(c, _mm512_set1_ps(65535.0f)));
    if (half) t = _mm512_srli_epi32(_mm512_add_epi32(t, s), 1);
    _mm256_mask_storeu_epi16(out, m, _mm512_cvtepi32_epi16(t));
}

MP_STRETCH_AVX512 void stretchRowAVX512(const float lo[3], const float scale[3], bool half, const u16* in, u16* out,
                                       size_t n) {
    __m512 vlo[3], vk[3];
    for (int q = 0; q < 3; ++q) {
        alignas(64) float a[16], b[16];
        for (int j = 0; j < 16; ++j) a[j] = lo[(16 * q + j) % 3], b[j] = scale[(16 * q + j) % 3];
        vlo[q] = _mm512_load_ps(a);
        vk[q] = _mm512_load_ps(b);
    }
    size_t i = 0;
    for (; i + 48 <= n; i += 48)
        for (int q = 0; q < 3; ++q) stretchGroup(vlo[q], vk[q], half, in + i + 16 * q, out + i + 16 * q, 0xFFFF);
    for (int q = 0; i < n; i += 16, ++q) stretchGroup(vlo[q], vk[q], half, in + i, out + i, tailMask(n - i));
}

}  // namespace

void MP_PointStretchRow(const float lo[3], const float scale[3], bool half, const u16* in, u16* out, size_t n) {
    stretchRowAVX512(lo, scale, half, in, out, n);
}
