// The posterise factor of eight luminances computed in AVX2 + FMA lanes, the same floats as the
// posterise table (MP_PosterizeTableWorker) for steps s of 2^-20 to 1e30, so that the eight-lane
// loop needs neither the table nor a gather. Only for functions compiled with
// __attribute__((target("avx2,fma"))) on a processor that has both.
#pragma once

#include <immintrin.h>

#define MP_POSTERIZE_LANES __attribute__((target("avx2,fma"), always_inline)) inline

// x = l / 65535 correctly rounded for integers l of 0..65535 (as floats), without a division:
// q = l RN(1/65535) is within an ulp or two of the quotient, so the residual l - 65535 q is exact
// in one FMA and q + residual RN(1/65535) rounds to the quotient (checked for every l).
MP_POSTERIZE_LANES __m256 MP_PosterizeX8(__m256 l) {
    const __m256 d = _mm256_set1_ps(65535.0f), inv = _mm256_set1_ps(1.0f / 65535.0f);
    const __m256 q = _mm256_mul_ps(l, inv);
    return _mm256_fmadd_ps(_mm256_fnmadd_ps(q, d, l), inv, q);
}

// n = floor(x / s) for x of 0..1 and s of 2^-20 to 1e30, with inv = RN(1 / s) (a normal float):
// x inv is within 2^20 x 2^-23 of x / s, so its floor is n - 1, n or n + 1; n0 s > x marks n + 1
// and (n0 + 1) s <= x marks n - 1. Each test is the sign of one FMA, the sign of the exact
// difference: n0 s and x are multiples of 2^-43 or more (x is 0 or at least 1 / 65535), so a
// difference that is not 0 stays far from the subnormal floats. n0 + 1 <= 2^20 + 1 is exact.
MP_POSTERIZE_LANES __m256 MP_PosterizeCount8(__m256 x, __m256 s, __m256 inv) {
    const __m256 one = _mm256_set1_ps(1.0f), zero = _mm256_setzero_ps();
    __m256 n = _mm256_floor_ps(_mm256_mul_ps(x, inv));
    n = _mm256_sub_ps(n, _mm256_and_ps(one, _mm256_cmp_ps(_mm256_fmsub_ps(n, s, x), zero, _CMP_GT_OQ)));
    return _mm256_add_ps(n, _mm256_and_ps(one, _mm256_cmp_ps(_mm256_fmsub_ps(_mm256_add_ps(n, one), s, x), zero,
                                                             _CMP_LE_OQ)));
}

// The factor of the table: with r = fmodf(x, s) = x - n s exactly, x - r is the rounded product
// n s, then (n s) / x x 0.99 + 0.005 in the table's operations (no fused multiply-add). For
// l = 0 that is 0 / 0, not a number, where the table holds 0: either gives the pixel samples of 0
// (a NaN product truncates to 0x80000000, which the saturating pack of the store makes 0).
// In steps for a pipelined loop: (n s) / x; the factor of that quotient; both from x.
MP_POSTERIZE_LANES __m256 MP_PosterizeQuotient8(__m256 n, __m256 x, __m256 s) {
    return _mm256_div_ps(_mm256_mul_ps(n, s), x);
}
MP_POSTERIZE_LANES __m256 MP_PosterizeFactorOf8(__m256 q) {
    return _mm256_add_ps(_mm256_mul_ps(q, _mm256_set1_ps(0.99f)), _mm256_set1_ps(0.005f));
}
MP_POSTERIZE_LANES __m256 MP_PosterizeFactor8(__m256 x, __m256 s, __m256 inv) {
    return MP_PosterizeFactorOf8(MP_PosterizeQuotient8(MP_PosterizeCount8(x, s, inv), x, s));
}
