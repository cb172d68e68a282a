// The posterise factor of eight luminances computed in AVX2 + FMA lanes, the same floats as the
// posterise table (MP_PosterizeTableWorker) for steps s of 2^-20 to 1e30, so that the eight-lane
// loop needs neither the table nor a gather. Only for functions compiled with
// __attribute__((target("avx2,fma"))) on a processor that has both.
#pragma once

#include <immintrin.h>

#include <cmath>
#include <limits>

#define MP_POSTERIZE_LANES __attribute__((target("avx2,fma"), always_inline)) inline

// x = l / 65535 correctly rounded for integers l of 0..65535 (as floats), without a division:
// 1/65535 split into hi = RN(1/65535) = 0x1.0001p-16 and lo = 0x1.0001p-48 (the rest, rounded),
// then l hi + RN(l lo) in one FMA rounds to the quotient (checked for every l): two operations
// on the multiply pipes instead of the product, residual and correction of q = l hi.
MP_POSTERIZE_LANES __m256 MP_PosterizeX8(__m256 l) {
    const __m256 hi = _mm256_set1_ps(0x1.0001p-16f), lo = _mm256_set1_ps(0x1.0001p-48f);
    return _mm256_fmadd_ps(l, hi, _mm256_mul_ps(l, lo));
}

// The least float inv with inv s >= 1 for a step s of 2^-20 to 1e30: 1 / s rounded up, so that
// x inv is never below x / s (the product of two floats is exact in double precision).
inline float MP_PosterizeInverseUp(float s) {
    float inv = 1.0f / s;
    while ((double)inv * (double)s < 1.0) inv = std::nextafter(inv, std::numeric_limits<float>::infinity());
    return inv;
}

// The rounded product n s with n = floor(x / s), for x of 0..1 and s of 2^-20 to 1e30, with
// inv = MP_PosterizeInverseUp(s): x inv >= x / s >= n and the integer n (at most 2^20) is a
// float, so the rounded x inv is at least n; it is below x / s + 2^-3 (inv < (1 + 2^-23) / s,
// x / s <= 2^20) plus half an ulp (2^-4), so below n + 2: its floor n0 is n or n + 1. The sign of
// x - n0 s (one FMA) tells them apart: n0 s and x are multiples of 2^-43 or more (x is 0 or at
// least 1 / 65535), so a difference that is not 0 stays far from the subnormal floats, and an
// exact 0 rounds to +0. Its sign bit spread over the lane takes 1 from n0 where it is negative
// (n0 = n + 1 >= 1; the difference of integers below 2^24 is exact), so the product of that count
// and s is n s rounded, as (x - fmodf(x, s)) gives it. (Integer and logic operations rather than
// a second product and a blend leave the multiply pipes, which the division shares, more free.)
MP_POSTERIZE_LANES __m256 MP_PosterizeStepProduct8(__m256 x, __m256 s, __m256 inv) {
    const __m256 n0 = _mm256_floor_ps(_mm256_mul_ps(x, inv));
    const __m256i below = _mm256_srai_epi32(_mm256_castps_si256(_mm256_fnmadd_ps(n0, s, x)), 31);
    const __m256 n = _mm256_sub_ps(n0, _mm256_and_ps(_mm256_castsi256_ps(below), _mm256_set1_ps(1.0f)));
    return _mm256_mul_ps(n, s);
}

// MP_PosterizeStepProduct8 without the sign correction: the rounded n0 s with n0 = floor(x inv).
// The same floats only for steps where n0 is n for every luminance, which
// MP_PosterizeCountsNeedNoCorrection checks.
MP_POSTERIZE_LANES __m256 MP_PosterizeStepProductUncorrected8(__m256 x, __m256 s, __m256 inv) {
    return _mm256_mul_ps(_mm256_floor_ps(_mm256_mul_ps(x, inv)), s);
}

// True when, for the step s (2^-20 to 1e30) and every luminance l of 0..65535, the first guess
// n0 = floor(x inv) of MP_PosterizeStepProduct8 is already n (x - n0 s >= 0, so that no lane
// takes 1 from it): then MP_PosterizeStepProductUncorrected8 gives its floats. Checked for all
// 65536 luminances (about 8000 steps of eight); most steps pass (the catalogue default among
// them), about one slider value in fifty has a luminance that needs the correction.
__attribute__((target("avx2,fma"))) inline bool MP_PosterizeCountsNeedNoCorrection(float step) {
    const __m256 s = _mm256_set1_ps(step), inv = _mm256_set1_ps(MP_PosterizeInverseUp(step));
    const __m256i eight = _mm256_set1_epi32(8);
    __m256i l = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256 below = _mm256_setzero_ps();
    for (int l0 = 0; l0 < 65536; l0 += 8, l = _mm256_add_epi32(l, eight)) {
        const __m256 x = MP_PosterizeX8(_mm256_cvtepi32_ps(l));
        below = _mm256_or_ps(below, _mm256_fnmadd_ps(_mm256_floor_ps(_mm256_mul_ps(x, inv)), s, x));
    }
    return _mm256_movemask_ps(below) == 0;
}

// The factor of the table: with r = fmodf(x, s) = x - n s exactly, x - r is the rounded product
// n s, then (n s) / x x 0.99 + 0.005 in the table's operations (no fused multiply-add). For
// l = 0 that is 0 / 0, not a number, where the table holds 0: either gives the pixel samples of 0
// (a NaN product truncates to 0x80000000, which the saturating pack of the store makes 0).
// In steps for a pipelined loop: (n s) / x from the rounded n s; the factor of that quotient;
// both from x.
MP_POSTERIZE_LANES __m256 MP_PosterizeQuotient8(__m256 ns, __m256 x) { return _mm256_div_ps(ns, x); }
MP_POSTERIZE_LANES __m256 MP_PosterizeFactorOf8(__m256 q) {
    return _mm256_add_ps(_mm256_mul_ps(q, _mm256_set1_ps(0.99f)), _mm256_set1_ps(0.005f));
}
MP_POSTERIZE_LANES __m256 MP_PosterizeFactor8(__m256 x, __m256 s, __m256 inv) {
    return MP_PosterizeFactorOf8(MP_PosterizeQuotient8(MP_PosterizeStepProduct8(x, s, inv), x));
}

// The factor of MP_PosterizeFactorOf8 times 2^23, exactly: the quotient is a NaN, 0 or from
// s / x >= 2^-20 to 1, so its product by 0.99 and the sum with 0.005 lie far inside the normal
// floats, where each rounding commutes with the power of two, and the constants scaled by it
// are exact.
MP_POSTERIZE_LANES __m256 MP_PosterizeScaledFactorOf8(__m256 q) {
    return _mm256_add_ps(_mm256_mul_ps(q, _mm256_set1_ps(0.99f * 0x1p23f)), _mm256_set1_ps(0.005f * 0x1p23f));
}
