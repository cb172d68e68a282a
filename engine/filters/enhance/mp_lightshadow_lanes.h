// The light/shadow curves of exponent 1 (the sliders at 0.5) computed from the index instead of
// read from their tables. The table worker fills entry i with MP_FrameClamp01(powf(x, 1)) x 65535,
// x = i / 65535 (the shadow curve lifts x to x 0.999 + 0.001 first); powf(x, 1) is x, and x is +0
// or above, where the clamp is the minimum with 1. Every index 0..65535 gives x <= 1, so the
// eight-lane form leaves the minimum out (the exact test runs every index through both).
#pragma once

#include <immintrin.h>

#include "framework/mp_frame.h"

// The scaled entry i (0..65535) of a curve of exponent 1, as the table worker makes it.
inline float MP_ShadowUnitEntry(int i, bool shadow) {
    float x = (float)i * MP_SAMPLE_SCALE;
    if (shadow) x = x * 0.999f + 0.001f;
    return (x < 1.0f ? x : 1.0f) * 65535.0f;
}

// MP_ShadowUnitEntry of eight indices, given as floats (whole numbers 0..65535) or integers.
// Only for functions compiled for AVX2.
__attribute__((target("avx2"), always_inline)) inline __m256 MP_ShadowUnitEntries8(__m256 i, bool shadow) {
    __m256 x = _mm256_mul_ps(i, _mm256_set1_ps(MP_SAMPLE_SCALE));
    if (shadow) x = _mm256_add_ps(_mm256_mul_ps(x, _mm256_set1_ps(0.999f)), _mm256_set1_ps(0.001f));
    return _mm256_mul_ps(x, _mm256_set1_ps(65535.0f));
}
__attribute__((target("avx2"), always_inline)) inline __m256 MP_ShadowUnitEntries8(__m256i idx, bool shadow) {
    return MP_ShadowUnitEntries8(_mm256_cvtepi32_ps(idx), shadow);
}
