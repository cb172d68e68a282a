// The float bounds of x^g in eight lanes for the region masks' AVX2 rows (processors without
// AVX-512): MP_PowFloatBounds16's steps (mp_mask_pow.h) with the rounding modes AVX2 lacks taken
// as round to nearest and widened by whole units in the last place, so that its bounds lie
// inside these.
#pragma once

#include <immintrin.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"  // always inlined; no call crosses an ABI

#define MP_REGION_POW8_INLINE __attribute__((target("avx2,fma"), always_inline)) inline

// table[i & 15] for the sixteen-entry table of float bits t: both halves permuted by the low
// three bits, the half picked by bit 3.
MP_REGION_POW8_INLINE __m256 MP_RegionTable16x8(const unsigned* t, __m256i i) {
    const __m256 lo = _mm256_permutevar8x32_ps(_mm256_load_ps(reinterpret_cast<const float*>(t)), i);
    const __m256 hi = _mm256_permutevar8x32_ps(_mm256_load_ps(reinterpret_cast<const float*>(t) + 8), i);
    return _mm256_blendv_ps(lo, hi, _mm256_castsi256_ps(_mm256_slli_epi32(i, 28)));
}

// The float n units in the last place away from a positive normal float v (n < 0 below).
MP_REGION_POW8_INLINE __m256 MP_RegionUlps8(__m256 v, int n) {
    return _mm256_castsi256_ps(_mm256_add_epi32(_mm256_castps_si256(v), _mm256_set1_epi32(n)));
}

// Floats low <= powf(x, g) <= high for the lanes of x in [2^-124, 2] (the returned lanes all
// ones), for 2^-10 <= g <= 1 (the same g in every lane). MP_PowFloatBounds16 rounds the sum
// th + s down for the lower and up for the upper bound; here it is rounded to nearest, t, whose
// float below is at most the sum rounded down and whose float above is at least it rounded up.
// The power of two scales exactly (the bounds stay normal). The final product by 1 - 2^-24
// rounded down, less one unit, becomes the product rounded to nearest less two units (at most
// the former: the float below a product rounded to nearest is at most it rounded down); that by
// 1 + 2^-23 rounded up becomes the product rounded to nearest plus one unit. Every other step
// rounds to nearest there too, with the same operations. So these bounds hold that function's;
// high / low stays within 1 + 24 2^-24 (at most 14 units over the tests' sweep).
MP_REGION_POW8_INLINE __m256 MP_RegionPowFloatBounds8(__m256 x, __m256 g, __m256* low, __m256* high) {
    alignas(32) static const unsigned kInvC[16] = {
        0x3fb30f63u, 0x3fab8f6au, 0x3fa4a9cfu, 0x3f9e4cadu, 0x3f9868c8u, 0x3f92f114u, 0x3f8dda52u, 0x3f891ac7u,
        0x3f84a9fau, 0x3f800000u, 0x3f72b9d6u, 0x3f652598u, 0x3f5901b2u, 0x3f4e168au, 0x3f443730u, 0x3f3b3ee7u};
    alignas(32) static const unsigned kLogHi[16] = {
        0xbef7f630u, 0xbed85b40u, 0xbeba0c56u, 0xbe9cef46u, 0xbe80ecdeu, 0xbe4be0eau, 0xbe17cf19u, 0xbdcb0653u,
        0xbd537cebu, 0x00000000u, 0x3d9d5182u, 0x3e23b551u, 0x3e74205fu, 0x3ea03234u, 0x3ec474e2u, 0x3ee70525u};
    alignas(32) static const unsigned kLogLo[16] = {
        0x3278e1c2u, 0xb19a6125u, 0x30edace2u, 0xb246a56cu, 0x320caf00u, 0xb1d0c207u, 0xb1a7954eu, 0x30a0d266u,
        0xb0f1d16bu, 0x00000000u, 0x312cd04fu, 0xb0f70766u, 0x31a31134u, 0xb2783c69u, 0xb1da9009u, 0x313468f4u};
    alignas(32) static const unsigned kExpHi[16] = {
        0x3f800000u, 0x3f85aac3u, 0x3f8b95c2u, 0x3f91c3d3u, 0x3f9837f0u, 0x3f9ef532u, 0x3fa5fed7u, 0x3fad583fu,
        0x3fb504f3u, 0x3fbd08a4u, 0x3fc5672au, 0x3fce248cu, 0x3fd744fdu, 0x3fe0ccdfu, 0x3feac0c7u, 0x3ff5257du};
    alignas(32) static const unsigned kExpLo[16] = {
        0x00000000u, 0x334f9891u, 0xb260aba1u, 0x33675624u, 0x33231b71u, 0x33412342u, 0xb32c9d5eu, 0xb22deaf6u,
        0x32cfe77au, 0xb3414fe8u, 0x320aa837u, 0x3228fc24u, 0xb2d4a58au, 0xb21eab59u, 0xb24116deu, 0x32292436u};
    const auto c = [](float v) __attribute__((target("avx2,fma"), always_inline)) { return _mm256_set1_ps(v); };
    const __m256i ix = _mm256_castps_si256(x);
    const __m256i tmp = _mm256_sub_epi32(ix, _mm256_set1_epi32(0x3f330000));
    const __m256 z =
        _mm256_castsi256_ps(_mm256_sub_epi32(ix, _mm256_and_si256(tmp, _mm256_set1_epi32((int)0xff800000u))));
    const __m256 k = _mm256_cvtepi32_ps(_mm256_srai_epi32(tmp, 23));
    const __m256i i = _mm256_srli_epi32(tmp, 19);  // the tables take its low four bits
    const __m256 r = _mm256_fmadd_ps(z, MP_RegionTable16x8(kInvC, i), c(-1.0f));
    __m256 p = _mm256_fmadd_ps(r, c(0.28853902220726013f), c(-0.3606737554073334f));
    p = _mm256_fmadd_ps(r, p, c(0.48089835047721863f));
    p = _mm256_fmadd_ps(r, p, c(-0.7213475108146667f));
    p = _mm256_fmadd_ps(r, p, c(1.4426950216293335f));
    const __m256 small = _mm256_fmadd_ps(r, p, MP_RegionTable16x8(kLogLo, i));
    const __m256 h = _mm256_mul_ps(g, k), hErr = _mm256_fmsub_ps(g, k, h);
    const __m256 n = _mm256_round_ps(h, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    const __m256 f0 = _mm256_fmadd_ps(g, MP_RegionTable16x8(kLogHi, i), _mm256_sub_ps(h, n));
    // f0 rounded to a sixteenth (the scalings by 16 are exact).
    const __m256 m =
        _mm256_mul_ps(_mm256_round_ps(_mm256_mul_ps(f0, c(16.0f)), _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC),
                      c(0.0625f));
    const __m256 d = _mm256_add_ps(_mm256_sub_ps(f0, m), _mm256_fmadd_ps(g, small, hErr));
    __m256 q = _mm256_fmadd_ps(d, c(0.0013333557872101665f), c(0.009618128649890423f));
    q = _mm256_fmadd_ps(d, q, c(0.05550410971045494f));
    q = _mm256_fmadd_ps(d, q, c(0.24022650718688965f));
    q = _mm256_fmadd_ps(d, q, c(0.6931471824645996f));
    const __m256i j = _mm256_cvtps_epi32(_mm256_mul_ps(m, c(16.0f)));  // exact: -16..16
    const __m256 th = MP_RegionTable16x8(kExpHi, j);
    const __m256 s = _mm256_fmadd_ps(th, _mm256_mul_ps(d, q), MP_RegionTable16x8(kExpLo, j));
    // 2^e for e = n + (j >> 4), from -125 to 1: a normal float.
    const __m256i e = _mm256_add_epi32(_mm256_cvtps_epi32(n), _mm256_srai_epi32(j, 4));
    const __m256 scale = _mm256_castsi256_ps(_mm256_slli_epi32(_mm256_add_epi32(e, _mm256_set1_epi32(127)), 23));
    const __m256 t = _mm256_add_ps(th, s);
    const __m256 lo = _mm256_mul_ps(MP_RegionUlps8(t, -1), scale), hi = _mm256_mul_ps(MP_RegionUlps8(t, 1), scale);
    *low = MP_RegionUlps8(_mm256_mul_ps(lo, c(0.99999994f)), -2);
    *high = MP_RegionUlps8(_mm256_mul_ps(hi, c(1.00000012f)), 1);
    return _mm256_and_ps(_mm256_cmp_ps(x, c(0x1p-124f), _CMP_GE_OQ), _mm256_cmp_ps(x, c(2.0f), _CMP_LE_OQ));
}

#undef MP_REGION_POW8_INLINE
#pragma GCC diagnostic pop
