// Library functions of sixteen floats at a time with AVX-512 that give the bits of the C
// library's scalar calls: atan2f as the library computes it (its float-only atanf reduction and
// polynomial, operation by operation), sinf, cosf and powf (its double evaluation). Whether the running
// library computes them that way is checked once (MP_Atan2LanesMatchLibrary,
// MP_SinCosLanesMatchLibrary, MP_PowLanesMatchLibrary); where it does not, callers call the library lane by lane.
#pragma once

#include <immintrin.h>

#include <cmath>

#include "core/mp_sampler_lanes.h"

// The AVX-512 intrinsics start some vectors from undefined values.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"

MP_SAMPLER_AVX512 inline __m512 MP_FloatBits16(unsigned bits) {
    return _mm512_castsi512_ps(_mm512_set1_epi32((int)bits));
}
MP_SAMPLER_AVX512 inline __m512d MP_DoubleBits8(unsigned long long bits) {
    return _mm512_castsi512_pd(_mm512_set1_epi64((long long)bits));
}

// table[i] for the sixteen indices of idx, by sixteen scalar loads: on the processors we run on
// that costs about half a sixteen-lane gather, cached table or not. Built as two eight-lane halves
// (the compiler makes a slow chain of inserts of one sixteen-lane set).
MP_SAMPLER_AVX512 inline __m512 MP_TableLoads16(const float* table, __m512i idx) {
    alignas(64) int i[16];
    _mm512_store_si512(i, idx);
    const __m256 lo = _mm256_setr_ps(table[i[0]], table[i[1]], table[i[2]], table[i[3]], table[i[4]], table[i[5]],
                                     table[i[6]], table[i[7]]);
    const __m256 hi = _mm256_setr_ps(table[i[8]], table[i[9]], table[i[10]], table[i[11]], table[i[12]],
                                     table[i[13]], table[i[14]], table[i[15]]);
    return _mm512_insertf32x8(_mm512_castps256_ps512(lo), hi, 1);
}
// table[s[0]], table[s[3]], .., table[s[45]]: one channel of sixteen RGB48 pixels looked up by
// the samples where they lie. Always inlined: a loop that takes several blocks a step would
// otherwise get calls.
MP_SAMPLER_AVX512 __attribute__((always_inline)) inline __m512 MP_TableLoadsRGB16(const float* table, const u16* s) {
    const __m256 lo = _mm256_setr_ps(table[s[0]], table[s[3]], table[s[6]], table[s[9]], table[s[12]], table[s[15]],
                                     table[s[18]], table[s[21]]);
    const __m256 hi = _mm256_setr_ps(table[s[24]], table[s[27]], table[s[30]], table[s[33]], table[s[36]],
                                     table[s[39]], table[s[42]], table[s[45]]);
    return _mm512_insertf32x8(_mm512_castps256_ps512(lo), hi, 1);
}

// x / d with the division's bits for a constant divisor d whose callers have checked it over the
// range of their x (6, 180 and 360 for x of magnitude 2^-100 to 2^100: the lane tests check every
// float of a binade, and both sides scale by powers of two alike): the product by r, the
// divisor's reciprocal rounded to float, corrected once by its exact remainder x - q d (the fused
// operations round once). Three multiply steps instead of a division.
MP_SAMPLER_AVX512 inline __m512 MP_DivideByConstant16(__m512 x, float d, float r) {
    const __m512 vd = _mm512_set1_ps(d), vr = _mm512_set1_ps(r);
    const __m512 q = _mm512_mul_ps(x, vr);
    return _mm512_fmadd_ps(_mm512_fnmadd_ps(q, vd, x), vr, q);
}

// atanf of sixteen floats x >= 0 (+0 included): the reduction to |x| < 7/16 about 0.5, 1, 1.5 or
// infinity, the odd and even halves of the polynomial in x^4, and the table of the four
// reference angles, each as two floats.
MP_SAMPLER_AVX512 inline __m512 MP_AtanNonNegative16(__m512 x) {
    const __m512i ix = _mm512_castps_si512(x);
    const __m512 one = _mm512_set1_ps(1.0f), two = _mm512_set1_ps(2.0f), k15 = _mm512_set1_ps(1.5f);
    const __mmask16 small = _mm512_cmplt_epi32_mask(ix, _mm512_set1_epi32(0x3ee00000));  // < 7/16
    const __mmask16 below11 = _mm512_cmplt_epi32_mask(ix, _mm512_set1_epi32(0x3f300000));  // < 11/16
    const __mmask16 below19 = _mm512_cmplt_epi32_mask(ix, _mm512_set1_epi32(0x3f980000));  // < 19/16
    const __mmask16 below39 = _mm512_cmplt_epi32_mask(ix, _mm512_set1_epi32(0x401c0000));  // < 39/16
    const __mmask16 huge = _mm512_cmpge_epi32_mask(ix, _mm512_set1_epi32(0x4c000000));     // >= 2^25
    const __mmask16 tiny = _mm512_cmplt_epi32_mask(ix, _mm512_set1_epi32(0x31000000));     // < 2^-29
    // Each lane's reduction is one quotient: its numerator and denominator are picked first, so
    // one division serves all four ranges with the bits of the quotient the range asks for.
    __m512 num = _mm512_mask_blend_ps(below39, _mm512_set1_ps(-1.0f), _mm512_sub_ps(x, k15));
    __m512 den = _mm512_mask_blend_ps(below39, x, _mm512_add_ps(one, _mm512_mul_ps(k15, x)));
    num = _mm512_mask_blend_ps(below19, num, _mm512_sub_ps(x, one));
    den = _mm512_mask_blend_ps(below19, den, _mm512_add_ps(x, one));
    num = _mm512_mask_blend_ps(below11, num, _mm512_sub_ps(_mm512_mul_ps(two, x), one));
    den = _mm512_mask_blend_ps(below11, den, _mm512_add_ps(two, x));
    const __m512 r = _mm512_mask_blend_ps(small, _mm512_div_ps(num, den), x);
    __m512i id = _mm512_set1_epi32(3);
    id = _mm512_mask_mov_epi32(id, below39, _mm512_set1_epi32(2));
    id = _mm512_mask_mov_epi32(id, below19, _mm512_set1_epi32(1));
    id = _mm512_mask_mov_epi32(id, below11, _mm512_setzero_si512());
    const __m512 z = _mm512_mul_ps(r, r), w = _mm512_mul_ps(z, z);
    const auto step = [&](__m512 acc, unsigned c) MP_SAMPLER_AVX512 {
        return _mm512_add_ps(_mm512_mul_ps(acc, w), MP_FloatBits16(c));
    };
    __m512 odd = step(step(step(step(step(MP_FloatBits16(0x3c8569d7), 0x3d4bda59), 0x3d886b35), 0x3dba2e6e),
                           0x3e124925),
                      0x3eaaaaab);
    odd = _mm512_mul_ps(odd, z);
    __m512 even = step(step(step(step(MP_FloatBits16(0xbd15a221), 0xbd6ef16b), 0xbd9d8795), 0xbde38e38), 0xbe4ccccd);
    even = _mm512_mul_ps(even, w);
    const __m512 rs = _mm512_mul_ps(_mm512_add_ps(odd, even), r);
    const __m512 hiTable = _mm512_castsi512_ps(_mm512_setr_epi32(0x3eed6338, 0x3f490fda, 0x3f7b985e, 0x3fc90fda, 0, 0,
                                                                 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
    const __m512 loTable = _mm512_castsi512_ps(_mm512_setr_epi32(0x31ac3769, 0x33222168, 0x33140fb4, 0x33a22168, 0, 0,
                                                                 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
    const __m512 hi = _mm512_permutexvar_ps(id, hiTable), lo = _mm512_permutexvar_ps(id, loTable);
    __m512 res = _mm512_mask_blend_ps(small, _mm512_sub_ps(hi, _mm512_sub_ps(_mm512_sub_ps(rs, lo), r)),
                                      _mm512_sub_ps(r, rs));
    res = _mm512_mask_blend_ps(tiny, res, x);
    return _mm512_mask_blend_ps(huge, res, _mm512_add_ps(hi, lo));
}

// atan2f(y, x) of sixteen finite pairs: |y / x| through MP_AtanNonNegative16, then the quadrant,
// with the library's rules for zeros, x = 1 and quotients beyond 2^60.
MP_SAMPLER_AVX512 inline __m512 MP_Atan2Lanes16(__m512 y, __m512 x) {
    const __m512i hx = _mm512_castps_si512(x), hy = _mm512_castps_si512(y);
    const __m512i abs = _mm512_set1_epi32(0x7fffffff), zeroi = _mm512_setzero_si512();
    const __m512i ix = _mm512_and_si512(hx, abs), iy = _mm512_and_si512(hy, abs);
    const __m512 sign = _mm512_set1_ps(-0.0f);
    const __m512 pi = MP_FloatBits16(0x40490fdb), piLo = MP_FloatBits16(0xb3bbbd2e), halfPi = MP_FloatBits16(0x3fc90fdb);
    const __m512 tiny = _mm512_set1_ps(1.0e-30f);
    const __mmask16 xneg = _mm512_cmplt_epi32_mask(hx, zeroi), yneg = _mm512_cmplt_epi32_mask(hy, zeroi);
    const __m512i k = _mm512_srai_epi32(_mm512_sub_epi32(iy, ix), 23);
    const __mmask16 steep = _mm512_cmpgt_epi32_mask(k, _mm512_set1_epi32(60));
    __m512 z = _mm512_mask_blend_ps(steep, MP_AtanNonNegative16(_mm512_abs_ps(_mm512_div_ps(y, x))),
                                    _mm512_add_ps(halfPi, _mm512_mul_ps(_mm512_set1_ps(0.5f), piLo)));
    z = _mm512_mask_mov_ps(z, xneg & ~steep & _mm512_cmplt_epi32_mask(k, _mm512_set1_epi32(-60)), _mm512_setzero_ps());
    const __m512 zl = _mm512_sub_ps(z, piLo);
    __m512 r = _mm512_mask_blend_ps(yneg, z, _mm512_xor_ps(z, sign));
    r = _mm512_mask_blend_ps(xneg, r, _mm512_mask_blend_ps(yneg, _mm512_sub_ps(pi, zl), _mm512_sub_ps(zl, pi)));
    // The special cases, the last checked first: x = 0, y = 0, x = 1.
    r = _mm512_mask_blend_ps(
        _mm512_cmpeq_epi32_mask(ix, zeroi), r,
        _mm512_mask_blend_ps(yneg, _mm512_add_ps(halfPi, tiny), _mm512_sub_ps(_mm512_xor_ps(halfPi, sign), tiny)));
    r = _mm512_mask_blend_ps(
        _mm512_cmpeq_epi32_mask(iy, zeroi), r,
        _mm512_mask_blend_ps(xneg, y,
                             _mm512_mask_blend_ps(yneg, _mm512_add_ps(pi, tiny), _mm512_sub_ps(_mm512_xor_ps(pi, sign), tiny))));
    const __mmask16 xone = _mm512_cmpeq_epi32_mask(hx, _mm512_set1_epi32(0x3f800000));
    if (xone) {
        const __m512 ay = MP_AtanNonNegative16(_mm512_abs_ps(y));
        r = _mm512_mask_blend_ps(xone, r, _mm512_mask_blend_ps(yneg, ay, _mm512_xor_ps(ay, sign)));
    }
    return r;
}

// sinf (cosine false) or cosf (true) of eight floats held as doubles, |y| < 120 and not NaN: the
// library's double evaluation with its fused multiply-adds (the processors with AVX-512 run the
// library's FMA build): below pi/4 the polynomial of y itself, else y less the nearest multiple of
// pi/2 (n) by one fused step, the sine or cosine polynomial by the parity of n with the table of
// n & 2, then the rounding to float. Below 2^-12: y for the sine, 1 for the cosine.
MP_SAMPLER_AVX512 inline __m256 MP_SinCosLanes8(__m512d x, __mmask8 small, __mmask8 tiny, bool cosine) {
    const auto d = MP_DoubleBits8;
    const __m256i n0 = _mm256_srai_epi32(
        _mm256_add_epi32(_mm512_cvttpd_epi32(_mm512_mul_pd(x, d(0x41645f306dc9c883ull))), _mm256_set1_epi32(0x800000)),
        24);
    const __m256i n = _mm256_maskz_mov_epi32((__mmask8)~small, n0);
    const __m512d xr = _mm512_mask_blend_pd(small, _mm512_fnmadd_pd(_mm512_cvtepi32_pd(n), d(0x3ff921fb54442d18ull), x), x);
    const __mmask8 odd = _mm256_test_epi32_mask(n, _mm256_set1_epi32(1));
    const __mmask8 flip = _mm256_test_epi32_mask(n, _mm256_set1_epi32(2));
    // The two tables differ in the sign of the cosine coefficients; the sign of the sine's
    // argument is + for n & 3 in {0, 3}.
    const auto coef = [&](unsigned long long bits) MP_SAMPLER_AVX512 {
        const __m512d c = d(bits);
        return _mm512_mask_xor_pd(c, flip, c, _mm512_set1_pd(-0.0));
    };
    const __m512d x2 = _mm512_mul_pd(xr, xr);
    const __mmask8 minus = odd ^ flip;
    const __m512d xs = _mm512_mask_xor_pd(xr, minus & ~small, xr, _mm512_set1_pd(-0.0));
    const __m512d s3 = _mm512_fmadd_pd(x2, d(0xbf2994eb3774cf24ull), d(0x3f81107605230bc4ull));
    const __m512d x3 = _mm512_mul_pd(x2, xs), x5 = _mm512_mul_pd(x2, x3);
    const __m512d sine = _mm512_fmadd_pd(s3, x5, _mm512_fmadd_pd(x3, d(0xbfc555545995a603ull), xs));
    const __m512d x4 = _mm512_mul_pd(x2, x2), x6 = _mm512_mul_pd(x2, x4);
    const __m512d c1 = _mm512_fmadd_pd(x2, coef(0xbfdffffffd0c621cull), coef(0x3ff0000000000000ull));
    const __m512d c2 = _mm512_fmadd_pd(x2, coef(0x3ef99343027bf8c3ull), coef(0xbf56c087e89a359dull));
    const __m512d cos = _mm512_fmadd_pd(c2, x6, _mm512_fmadd_pd(x4, coef(0x3fa55553e1068f19ull), c1));
    const __mmask8 useCos = cosine ? (__mmask8)~odd : odd;
    __m256 r = _mm512_cvtpd_ps(_mm512_mask_blend_pd(useCos, sine, cos));
    return _mm256_mask_blend_ps(tiny, r, cosine ? _mm256_set1_ps(1.0f) : _mm512_cvtpd_ps(x));
}

// sinf or cosf of sixteen floats: MP_SinCosLanes8 on both halves, the library itself on lanes of
// 120 and beyond (and NaN).
MP_SAMPLER_AVX512 inline __m512 MP_SinCosLanes16(__m512 y, bool cosine) {
    const __m512i top = _mm512_and_si512(_mm512_srli_epi32(_mm512_castps_si512(y), 20), _mm512_set1_epi32(0x7ff));
    const __mmask16 small = _mm512_cmple_epi32_mask(top, _mm512_set1_epi32(0x3f3));
    const __mmask16 tiny = _mm512_cmple_epi32_mask(top, _mm512_set1_epi32(0x397));
    const __mmask16 far = _mm512_cmpgt_epi32_mask(top, _mm512_set1_epi32(0x42e));
    const __m256 lo = MP_SinCosLanes8(_mm512_cvtps_pd(_mm512_castps512_ps256(y)), (__mmask8)small, (__mmask8)tiny, cosine);
    const __m256 hi = MP_SinCosLanes8(_mm512_cvtps_pd(_mm512_extractf32x8_ps(y, 1)), (__mmask8)(small >> 8),
                                      (__mmask8)(tiny >> 8), cosine);
    __m512 r = _mm512_insertf32x8(_mm512_castps256_ps512(lo), hi, 1);
    if (far) {
        alignas(64) float v[16], in[16];
        _mm512_store_ps(v, r);
        _mm512_store_ps(in, y);
        for (unsigned b = far; b; b &= b - 1) {
            const int k = __builtin_ctz(b);
            v[k] = cosine ? cosf(in[k]) : sinf(in[k]);
        }
        r = _mm512_load_ps(v);
    }
    return r;
}

// The tables of the C library's powf that every lane form of it reads: 1/c and log2 c of the
// sixteen centres c of the logarithm's reduction, and 2^(j/32) with j << 47 taken off its bits
// (the exponent goes back in by the index's own bits).
alignas(64) inline constexpr unsigned long long MP_kPowInvC[16] = {
    0x3ff661ec79f8f3beull, 0x3ff571ed4aaf883dull, 0x3ff49539f0f010b0ull, 0x3ff3c995b0b80385ull,
    0x3ff30d190c8864a5ull, 0x3ff25e227b0b8ea0ull, 0x3ff1bb4a4a1a343full, 0x3ff12358f08ae5baull,
    0x3ff0953f419900a7ull, 0x3ff0000000000000ull, 0x3fee608cfd9a47acull, 0x3feca4b31f026aa0ull,
    0x3feb2036576afce6ull, 0x3fe9c2d163a1aa2dull, 0x3fe886e6037841edull, 0x3fe767dcf5534862ull};
alignas(64) inline constexpr unsigned long long MP_kPowLog2C[16] = {
    0xbfdefec65b963019ull, 0xbfdb0b6832d4fca4ull, 0xbfd7418b0a1fb77bull, 0xbfd39de91a6dcf7bull,
    0xbfd01d9bf3f2b631ull, 0xbfc97c1d1b3b7af0ull, 0xbfc2f9e393af3c9full, 0xbfb960cbbf788d5cull,
    0xbfaa6f9db6475fceull, 0x0000000000000000ull, 0x3fb338ca9f24f53dull, 0x3fc476a9543891baull,
    0x3fce840b4ac4e4d2ull, 0x3fd40645f0c6651cull, 0x3fd88e9c2c1b9ff8ull, 0x3fdce0a44eb17bccull};
alignas(64) inline constexpr unsigned long long MP_kPowExp2[32] = {
    0x3ff0000000000000ull, 0x3fefd9b0d3158574ull, 0x3fefb5586cf9890full, 0x3fef9301d0125b51ull,
    0x3fef72b83c7d517bull, 0x3fef54873168b9aaull, 0x3fef387a6e756238ull, 0x3fef1e9df51fdee1ull,
    0x3fef06fe0a31b715ull, 0x3feef1a7373aa9cbull, 0x3feedea64c123422ull, 0x3feece086061892dull,
    0x3feebfdad5362a27ull, 0x3feeb42b569d4f82ull, 0x3feeab07dd485429ull, 0x3feea47eb03a5585ull,
    0x3feea09e667f3bcdull, 0x3fee9f75e8ec5f74ull, 0x3feea11473eb0187ull, 0x3feea589994cce13ull,
    0x3feeace5422aa0dbull, 0x3feeb737b0cdc5e5ull, 0x3feec49182a3f090ull, 0x3feed503b23e255dull,
    0x3feee89f995ad3adull, 0x3feeff76f2fb5e47ull, 0x3fef199bdd85529cull, 0x3fef3720dcef9069ull,
    0x3fef5818dcfba487ull, 0x3fef7c97337b9b5full, 0x3fefa4afa2a490daull, 0x3fefd0765b6e4540ull};

// The reduction the logarithm lanes share, for eight positive normal floats (their bits ix):
// x = 2^k z with z near one of sixteen centres c, r = z/c - 1 in one fused step, k, and the entry
// of the caller's 16-entry table of log c (natural or base 2) for z's centre.
struct MP_LogReduction8 {
    __m512d r, k, logc;
};
MP_SAMPLER_AVX512 inline MP_LogReduction8 MP_LogReduce8(__m256i ix, const void* logcTable) {
    const __m256i tmp = _mm256_sub_epi32(ix, _mm256_set1_epi32(0x3f330000));
    const __m512i i = _mm512_cvtepu32_epi64(_mm256_and_si256(_mm256_srli_epi32(tmp, 19), _mm256_set1_epi32(15)));
    const __m256i top = _mm256_and_si256(tmp, _mm256_set1_epi32((int)0xff800000u));
    const __m512d z = _mm512_cvtps_pd(_mm256_castsi256_ps(_mm256_sub_epi32(ix, top)));
    const __m512d invc = _mm512_permutex2var_pd(_mm512_load_pd(MP_kPowInvC), i, _mm512_load_pd(MP_kPowInvC + 8));
    return {_mm512_fmadd_pd(z, invc, _mm512_set1_pd(-1.0)), _mm512_cvtepi32_pd(_mm256_srai_epi32(top, 23)),
            _mm512_permutex2var_pd(_mm512_load_pd(logcTable), i,
                                   _mm512_load_pd(static_cast<const char*>(logcTable) + 64))};
}

// The first half of MP_PowLanes8: the double log2 x of eight positive normal floats (their bits
// ix) from the 16-entry table of 1/c and log2 c and a polynomial in z/c - 1, with the library's
// fused steps.
MP_SAMPLER_AVX512 __attribute__((always_inline)) inline __m512d MP_Log2Lanes8(__m256i ix) {
    const auto d = MP_DoubleBits8;
    const MP_LogReduction8 red = MP_LogReduce8(ix, MP_kPowLog2C);
    const __m512d r = red.r;
    const __m512d y0 = _mm512_add_pd(red.k, red.logc);
    const __m512d a = _mm512_fmadd_pd(r, d(0x3fd27616c9496e0bull), d(0xbfd71969a075c67aull));
    const __m512d b = _mm512_fmadd_pd(r, d(0x3fdec70a6ca7baddull), d(0xbfe7154748bef6c8ull));
    const __m512d r2 = _mm512_mul_pd(r, r);
    const __m512d q = _mm512_fmadd_pd(r2, b, _mm512_fmadd_pd(r, d(0x3ff71547652ab82bull), y0));
    return _mm512_fmadd_pd(a, _mm512_mul_pd(r2, r2), q);
}

// The second half of MP_PowLanes8: 2^(y log2 x) of eight lanes from their double y log2 x
// (|y log2 x| < 126) by the 32-entry table of 2^(j/32) and a cubic, rounded to float once.
MP_SAMPLER_AVX512 __attribute__((always_inline)) inline __m256 MP_Exp2Lanes8(__m512d ylogx) {
    const auto d = MP_DoubleBits8;
    const __m512d shift = d(0x42e8000000000000ull);
    const __m512d kd = _mm512_add_pd(ylogx, shift);
    const __m512i ki = _mm512_castpd_si512(kd);
    const __m512d rr = _mm512_sub_pd(ylogx, _mm512_sub_pd(kd, shift));
    const __m512i low = _mm512_permutex2var_epi64(_mm512_load_si512(MP_kPowExp2), ki, _mm512_load_si512(MP_kPowExp2 + 8));
    const __m512i upper = _mm512_permutex2var_epi64(_mm512_load_si512(MP_kPowExp2 + 16), ki, _mm512_load_si512(MP_kPowExp2 + 24));
    const __m512i t = _mm512_mask_blend_epi64(_mm512_test_epi64_mask(ki, _mm512_set1_epi64(16)), low, upper);
    const __m512d sc = _mm512_castsi512_pd(_mm512_add_epi64(t, _mm512_slli_epi64(ki, 47)));
    const __m512d zz = _mm512_fmadd_pd(rr, d(0x3fac6af84b912394ull), d(0x3fcebfce50fac4f3ull));
    const __m512d yy = _mm512_fmadd_pd(rr, d(0x3fe62e42ff0c52d6ull), _mm512_set1_pd(1.0));
    return _mm512_cvtpd_ps(_mm512_mul_pd(_mm512_fmadd_pd(zz, _mm512_mul_pd(rr, rr), yy), sc));
}

// powf(x, y) of eight lanes with x a positive normal float and y a non-zero finite one, and
// |y log2 x| < 126 (*regular clears the other lanes): log2 x (MP_Log2Lanes8), then 2^(y log2 x)
// from the 32-entry table of 2^(j/32) and a cubic (MP_Exp2Lanes8), all in double with the
// library's fused steps, rounded to float once.
MP_SAMPLER_AVX512 inline __m256 MP_PowLanes8(__m256i ix, __m256 y, __mmask8* regular) {
    const __m512d ylogx = _mm512_mul_pd(_mm512_cvtps_pd(y), MP_Log2Lanes8(ix));
    const __m512i high = _mm512_and_si512(_mm512_srli_epi64(_mm512_castpd_si512(ylogx), 47), _mm512_set1_epi64(0xffff));
    *regular &= _mm512_cmplt_epu64_mask(high, _mm512_set1_epi64(0x80bf));
    return MP_Exp2Lanes8(ylogx);
}

// powf of sixteen pairs: MP_PowLanes8 on both halves, the library itself on the other lanes.
MP_SAMPLER_AVX512 inline __m512 MP_PowLanes16(__m512 x, __m512 y) {
    const __m512i ix = _mm512_castps_si512(x), iy = _mm512_castps_si512(y);
    __mmask16 regular =
        _mm512_cmple_epu32_mask(_mm512_sub_epi32(ix, _mm512_set1_epi32(0x800000)), _mm512_set1_epi32(0x7effffff)) &
        _mm512_cmple_epu32_mask(_mm512_sub_epi32(_mm512_add_epi32(iy, iy), _mm512_set1_epi32(1)),
                                _mm512_set1_epi32((int)0xfefffffeu));
    __mmask8 lo = (__mmask8)regular, hi = (__mmask8)(regular >> 8);
    const __m256 rlo = MP_PowLanes8(_mm512_castsi512_si256(ix), _mm512_castps512_ps256(y), &lo);
    const __m256 rhi = MP_PowLanes8(_mm512_extracti64x4_epi64(ix, 1), _mm512_extractf32x8_ps(y, 1), &hi);
    __m512 r = _mm512_insertf32x8(_mm512_castps256_ps512(rlo), rhi, 1);
    const unsigned other = (unsigned)(__mmask16)~(__mmask16)(lo | (hi << 8));
    if (other) {
        alignas(64) float v[16], vx[16], vy[16];
        _mm512_store_ps(v, r);
        _mm512_store_ps(vx, x);
        _mm512_store_ps(vy, y);
        for (unsigned b = other; b; b &= b - 1) {
            const int j = __builtin_ctz(b);
            v[j] = powf(vx[j], vy[j]);
        }
        r = _mm512_load_ps(v);
    }
    return r;
}
#pragma GCC diagnostic pop

// Whether MP_PowLanes16 gives the running C library's powf bits, checked once as
// MP_Atan2LanesMatchLibrary.
bool MP_PowLanesMatchLibrary();

// Whether MP_SinCosLanes16 gives the running C library's sinf and cosf bits, checked once as
// MP_Atan2LanesMatchLibrary.
bool MP_SinCosLanesMatchLibrary();

// Whether MP_Atan2Lanes16 gives the running C library's atan2f bits: compared once on the pairs
// of MP_Atan2CheckPairs.
bool MP_Atan2LanesMatchLibrary();

// The fixed spread of pairs (y, x) on which the lane forms of atan2f are checked against the
// library: all quadrants, zeros, x = 1, every branch of the reduction.
inline constexpr int kMP_Atan2CheckPairs = 8192;
void MP_Atan2CheckPairs(float ys[kMP_Atan2CheckPairs], float xs[kMP_Atan2CheckPairs]);

// atan2f(y, x) of sixteen pairs with the library's bits whatever the pairs: MP_Atan2Lanes16 where
// it gives them (the running library checked once) and every pair is finite, else the library
// lane by lane.
MP_SAMPLER_AVX512 inline __m512 MP_Atan2LanesExact16(__m512 y, __m512 x) {
    const __m512i abs = _mm512_set1_epi32(0x7fffffff), inf = _mm512_set1_epi32(0x7f800000);
    const __mmask16 finite =
        _mm512_cmplt_epi32_mask(_mm512_and_si512(_mm512_castps_si512(x), abs), inf) &
        _mm512_cmplt_epi32_mask(_mm512_and_si512(_mm512_castps_si512(y), abs), inf);
    if (finite == 0xffff && MP_Atan2LanesMatchLibrary()) return MP_Atan2Lanes16(y, x);
    alignas(64) float vy[16], vx[16];
    _mm512_store_ps(vy, y);
    _mm512_store_ps(vx, x);
    for (int k = 0; k < 16; ++k) vy[k] = atan2f(vy[k], vx[k]);
    return _mm512_load_ps(vy);
}
