// The edge enhancer's two tables computed in eight AVX2 lanes instead of read: for a luminance
// difference d (-65535 .. 65535) between a neighbour and the pixel, the range weight
// V = 1 / (|d| x MP_SAMPLE_SCALE + 0.001) and the signed root D = -sqrt(|d| x MP_SAMPLE_SCALE)
// for d >= 0 (d = 0 gives -0), +sqrt(...) for d < 0, with the operations of the table worker
// (one multiplication, one addition, a correctly rounded division and square root), so each
// lane holds the table's bits. Only for functions compiled for AVX2, called where the level in
// use has it.
#pragma once

#include <immintrin.h>

#include "filters/frame/mp_frame.h"

#define MP_EDGE_AVX2 __attribute__((target("avx2"), always_inline)) inline

// |d| x MP_SAMPLE_SCALE of eight differences.
MP_EDGE_AVX2 __m256 MP_EdgeScaled8(__m256i d) {
    return _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_abs_epi32(d)), _mm256_set1_ps(MP_SAMPLE_SCALE));
}
// The range weight of MP_EdgeScaled8's x.
MP_EDGE_AVX2 __m256 MP_EdgeRangeWeight8(__m256 x) {
    return _mm256_div_ps(_mm256_set1_ps(1.0f), _mm256_add_ps(x, _mm256_set1_ps(0.001f)));
}
// The signed root of d from MP_EdgeScaled8's x: the root with the sign flipped where d >= 0.
MP_EDGE_AVX2 __m256 MP_EdgeSignedRoot8(__m256 x, __m256i d) {
    const __m256 flip = _mm256_andnot_ps(_mm256_castsi256_ps(d), _mm256_set1_ps(-0.0f));
    return _mm256_xor_ps(_mm256_sqrt_ps(x), flip);
}

