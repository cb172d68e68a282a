// x^g of eight doubles for a positive normal x and 0 <= g <= 1, as exp2(g log2 x) in double
// precision: within about 2^-28 of the true power relative to it, so rounded to float it lies
// within 0.51 units in the last place, where the C library's powf lies within 0.82. powf then
// gives that float or one of its two neighbours; a caller whose 16-bit result is the same for
// both neighbours has the plain loop's value, the rest take powf itself. Written in the
// compiler's generic vectors: the including function's target makes the instructions.
#pragma once

#include <immintrin.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"  // always inlined; no call crosses an ABI
// GCC 12 takes the intrinsics' undefined pass-through vectors for uninitialised values.
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
typedef double MP_PowD __attribute__((vector_size(64)));
typedef long long MP_PowL __attribute__((vector_size(64)));
typedef unsigned long long MP_PowUL __attribute__((vector_size(64)));
#define MP_POW_INLINE __attribute__((always_inline)) inline

// The polynomial with the coefficients c[0] (highest power) .. c[N - 1] at v, for an even N: the
// pairs c[2j] v + c[2j + 1] are independent, and Horner's rule in v^2 over them takes half the
// dependent steps of the plain rule.
template <unsigned N>
MP_POW_INLINE void MP_PowSeries(const MP_PowD& v, const double (&c)[N], MP_PowD* out) {
    static_assert(N % 2 == 0, "pairs of coefficients");
    const MP_PowD v2 = v * v;
    MP_PowD p = v * c[0] + c[1];
    for (unsigned i = 2; i < N; i += 2) p = p * v2 + (v * c[i] + c[i + 1]);
    *out = p;
}

MP_POW_INLINE void MP_PowLanes(const MP_PowD& x, double g, MP_PowD* out) {
    const double magic = 6755399441055744.0;  // 1.5 x 2^52: integers in the low bits
    const MP_PowL magicBits = (MP_PowL)(x * 0.0 + magic);
    // x = 2^e m with m in [sqrt(1/2), sqrt(2)), in integer steps on the bits: e is the exponent of
    // x / sqrt(1/2), m takes what remains. (No comparisons: the compiler would make them lane by
    // lane on AVX2.)
    const MP_PowUL bits = (MP_PowUL)x;
    const unsigned long long half = 0x3FE6A09E667F3BCDULL;  // sqrt(1/2)
    const MP_PowL e = (MP_PowL)((bits - half + (1024ULL << 52)) >> 52) - 1024;
    const MP_PowD m = (MP_PowD)(bits - ((MP_PowUL)e << 52));
    const MP_PowD ed = (MP_PowD)(e + magicBits) - magic;
    // ln m = 2 atanh(s), s = (m - 1) / (m + 1), |s| < 0.172: the series to s^11 (the rest below
    // 2^-35 of ln m).
    const MP_PowD s = (m - 1.0) / (m + 1.0), s2 = s * s;
    static constexpr double kAtanh[] = {1.0 / 11, 1.0 / 9, 1.0 / 7, 1.0 / 5, 1.0 / 3, 1.0};
    MP_PowD p;
    MP_PowSeries(s2, kAtanh, &p);
    const MP_PowD y = (ed + (s * p) * 2.8853900817779268) * g;  // 2 / ln 2
    // 2^y = 2^n e^(f ln 2), n the nearest integer, |f ln 2| <= 0.347: the series to the 9th power
    // (the rest below 2^-37).
    const MP_PowD t = y + magic, n = t - magic;
    const MP_PowD z = (y - n) * 0.6931471805599453;
    static constexpr double kExp[] = {1.0 / 362880, 1.0 / 40320, 1.0 / 5040, 1.0 / 720, 1.0 / 120,
                                      1.0 / 24,     1.0 / 6,     0.5,        1.0,       1.0};
    MP_PowD q;
    MP_PowSeries(z, kExp, &q);
    *out = q * (MP_PowD)((((MP_PowL)t - magicBits) + 1023) << 52);
}

// ---- The float bounds of x^g -------------------------------------------------------------------
// Sixteen lanes at once, for a caller that maps the power through a monotonic function to a
// 16-bit value: where the bounds map to one value, powf's float (wherever it lies between them)
// maps to it too, and only the other lanes need the exact power.
#define MP_POW_FLOAT_INLINE_LAMBDA __attribute__((target("avx512f,avx512bw,avx512vl,avx512dq"), always_inline))
#define MP_POW_FLOAT_INLINE __attribute__((target("avx512f,avx512bw,avx512vl,avx512dq"), always_inline)) inline

// Floats low <= powf(x, g) <= high for the lanes of x in [2^-124, 2] (the returned mask), for
// 2^-10 <= g <= 1 (the same g in every lane). high / low is below 1 + 12 2^-24.
//
// The way: x = 2^k z with z in [0.699, 1.398) in integer steps on the bits (k exact), z in one of
// sixteen intervals of it picked by four bits, r = z / c - 1 = z invc - 1 in one fused step with
// invc the float nearest 1 / (the interval's middle) (1 for the interval holding 1), so |r| <=
// 0.0297 and log2 z = -log2 invc + log2(1 + r) exactly; -log2 invc is kept as a pair of floats
// (hi + lo, within 2^-50). y = g log2 x = g k + g hi + g (lo + log2(1 + r)) is taken apart
// without losing g k: h = RN(g k) and its error g k - h (exact by one fused step), n the integer
// nearest h and h - n exact (|h - n| <= 1/2), f0 = RN(g hi + (h - n)) with |f0| < 0.985, m = f0
// rounded to a sixteenth, and d = (f0 - m) + (g (lo + log2(1 + r)) + (g k - h)), |d| < 0.077.
// Then x^g = 2^(n + floor(m)) 2^(m - floor(m)) 2^d: a table of 2^(j/16) as pairs of floats
// (th + tl within 2^-49 of it), 2^d - 1 = d Q(d), and the product th + (th d Q + tl) rounded once
// down and once up; the power of two is exact (the bounds stay normal: x^g >= x for x <= 1).
//
// The error of the exact value of th + (th d Q + tl), relative to x^g, counted in u = 2^-24:
// in y, f0's rounding (2^-25 = 0.5 u, |f0| < 1) and d's (|d| < 1/8: 2^-28 = 0.0625 u), the sum
// g (lo + log2(1 + r)) + (g k - h) rounded once (|.| < 1/16: 2^-29), log2(1 + r) + lo in one
// fused step (2^-29), the series for log2(1 + r) / r to r^4 (the rest below r^5 / (6 ln 2) <
// 2^-32), its last fused step and the float of 1 / ln 2 (each 2^-24 of it, times |r|: 2^-29),
// and r's rounding (2^-30, times 1.49): in all at most 0.5 u + 0.0625 u + 0.16 u < 0.73 u, which
// is at most 0.51 u of x^g (times ln 2). In 2^d: the series to d^5 (the rest below 2^-34), Q's
// last step and the float of ln 2 (2^-25 each, times |d|: 2^-28.7), d Q rounded (2^-29), th d Q
// + tl rounded (2^-28; the values are at least 0.945): at most 0.19 u. So the exact value is
// within 0.7 u of x^g relative to it. The bounds take one more 2^-24 below and 2^-23 above,
// rounded outwards, and powf lies within 0.82 units in the last place of x^g: at most the float
// next below the lower bound (below a power of two the units halve), which low therefore is.
MP_POW_FLOAT_INLINE __mmask16 MP_PowFloatBounds16(__m512 x, __m512 g, __m512* low, __m512* high) {
    // 1 / c by interval; -log2 of it as hi and lo; 2^(j/16) as hi and lo.
    alignas(64) static const unsigned kInvC[16] = {
        0x3fb30f63u, 0x3fab8f6au, 0x3fa4a9cfu, 0x3f9e4cadu, 0x3f9868c8u, 0x3f92f114u, 0x3f8dda52u, 0x3f891ac7u,
        0x3f84a9fau, 0x3f800000u, 0x3f72b9d6u, 0x3f652598u, 0x3f5901b2u, 0x3f4e168au, 0x3f443730u, 0x3f3b3ee7u};
    alignas(64) static const unsigned kLogHi[16] = {
        0xbef7f630u, 0xbed85b40u, 0xbeba0c56u, 0xbe9cef46u, 0xbe80ecdeu, 0xbe4be0eau, 0xbe17cf19u, 0xbdcb0653u,
        0xbd537cebu, 0x00000000u, 0x3d9d5182u, 0x3e23b551u, 0x3e74205fu, 0x3ea03234u, 0x3ec474e2u, 0x3ee70525u};
    alignas(64) static const unsigned kLogLo[16] = {
        0x3278e1c2u, 0xb19a6125u, 0x30edace2u, 0xb246a56cu, 0x320caf00u, 0xb1d0c207u, 0xb1a7954eu, 0x30a0d266u,
        0xb0f1d16bu, 0x00000000u, 0x312cd04fu, 0xb0f70766u, 0x31a31134u, 0xb2783c69u, 0xb1da9009u, 0x313468f4u};
    alignas(64) static const unsigned kExpHi[16] = {
        0x3f800000u, 0x3f85aac3u, 0x3f8b95c2u, 0x3f91c3d3u, 0x3f9837f0u, 0x3f9ef532u, 0x3fa5fed7u, 0x3fad583fu,
        0x3fb504f3u, 0x3fbd08a4u, 0x3fc5672au, 0x3fce248cu, 0x3fd744fdu, 0x3fe0ccdfu, 0x3feac0c7u, 0x3ff5257du};
    alignas(64) static const unsigned kExpLo[16] = {
        0x00000000u, 0x334f9891u, 0xb260aba1u, 0x33675624u, 0x33231b71u, 0x33412342u, 0xb32c9d5eu, 0xb22deaf6u,
        0x32cfe77au, 0xb3414fe8u, 0x320aa837u, 0x3228fc24u, 0xb2d4a58au, 0xb21eab59u, 0xb24116deu, 0x32292436u};
    const auto table = [](const unsigned* t) MP_POW_FLOAT_INLINE_LAMBDA { return _mm512_load_ps(reinterpret_cast<const float*>(t)); };
    const auto c = [](float v) MP_POW_FLOAT_INLINE_LAMBDA { return _mm512_set1_ps(v); };
    const __m512i ix = _mm512_castps_si512(x);
    const __m512i tmp = _mm512_sub_epi32(ix, _mm512_set1_epi32(0x3f330000));
    const __m512 z = _mm512_castsi512_ps(_mm512_sub_epi32(ix, _mm512_and_si512(tmp, _mm512_set1_epi32((int)0xff800000u))));
    const __m512 k = _mm512_cvtepi32_ps(_mm512_srai_epi32(tmp, 23));
    const __m512i i = _mm512_srli_epi32(tmp, 19);  // the permutes take its low four bits
    const __m512 r = _mm512_fmadd_ps(z, _mm512_permutexvar_ps(i, table(kInvC)), c(-1.0f));
    __m512 p = _mm512_fmadd_ps(r, c(0.28853902220726013f), c(-0.3606737554073334f));
    p = _mm512_fmadd_ps(r, p, c(0.48089835047721863f));
    p = _mm512_fmadd_ps(r, p, c(-0.7213475108146667f));
    p = _mm512_fmadd_ps(r, p, c(1.4426950216293335f));
    const __m512 small = _mm512_fmadd_ps(r, p, _mm512_permutexvar_ps(i, table(kLogLo)));
    const __m512 h = _mm512_mul_ps(g, k), hErr = _mm512_fmsub_ps(g, k, h);
    const __m512 n = _mm512_roundscale_ps(h, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    const __m512 f0 = _mm512_fmadd_ps(g, _mm512_permutexvar_ps(i, table(kLogHi)), _mm512_sub_ps(h, n));
    const __m512 m = _mm512_roundscale_ps(f0, (4 << 4) | _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    const __m512 d = _mm512_add_ps(_mm512_sub_ps(f0, m), _mm512_fmadd_ps(g, small, hErr));
    __m512 q = _mm512_fmadd_ps(d, c(0.0013333557872101665f), c(0.009618128649890423f));
    q = _mm512_fmadd_ps(d, q, c(0.05550410971045494f));
    q = _mm512_fmadd_ps(d, q, c(0.24022650718688965f));
    q = _mm512_fmadd_ps(d, q, c(0.6931471824645996f));
    const __m512i j = _mm512_cvtps_epi32(_mm512_mul_ps(m, c(16.0f)));  // exact: -16..16
    const __m512 th = _mm512_permutexvar_ps(j, table(kExpHi));
    const __m512 s = _mm512_fmadd_ps(th, _mm512_mul_ps(d, q), _mm512_permutexvar_ps(j, table(kExpLo)));
    const __m512 e = _mm512_add_ps(n, _mm512_cvtepi32_ps(_mm512_srai_epi32(j, 4)));
    const __m512 lo = _mm512_scalef_ps(_mm512_add_round_ps(th, s, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC), e);
    const __m512 hi = _mm512_scalef_ps(_mm512_add_round_ps(th, s, _MM_FROUND_TO_POS_INF | _MM_FROUND_NO_EXC), e);
    *low = _mm512_castsi512_ps(_mm512_sub_epi32(
        _mm512_castps_si512(_mm512_mul_round_ps(lo, c(0.99999994f), _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC)),
        _mm512_set1_epi32(1)));
    *high = _mm512_mul_round_ps(hi, c(1.00000012f), _MM_FROUND_TO_POS_INF | _MM_FROUND_NO_EXC);
    return _mm512_cmp_ps_mask(x, c(0x1p-124f), _CMP_GE_OQ) & _mm512_cmp_ps_mask(x, c(2.0f), _CMP_LE_OQ);
}
#pragma GCC diagnostic pop
