// Library functions of sixteen floats at a time with AVX-512 that give the bits of the C
// library's scalar calls: atan2f as the library computes it (its float-only atanf reduction and
// polynomial, operation by operation), sinf and cosf (its double evaluation). Whether the running
// library computes them that way is checked once (MP_Atan2LanesMatchLibrary,
// MP_SinCosLanesMatchLibrary); where it does not, callers call the library lane by lane.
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
    const __m512 r0 = _mm512_div_ps(_mm512_sub_ps(_mm512_mul_ps(two, x), one), _mm512_add_ps(two, x));
    const __m512 r1 = _mm512_div_ps(_mm512_sub_ps(x, one), _mm512_add_ps(x, one));
    const __m512 r2 = _mm512_div_ps(_mm512_sub_ps(x, k15), _mm512_add_ps(one, _mm512_mul_ps(k15, x)));
    const __m512 r3 = _mm512_div_ps(_mm512_set1_ps(-1.0f), x);
    __m512 r = _mm512_mask_blend_ps(below39, r3, r2);
    r = _mm512_mask_blend_ps(below19, r, r1);
    r = _mm512_mask_blend_ps(below11, r, r0);
    r = _mm512_mask_blend_ps(small, r, x);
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
#pragma GCC diagnostic pop

// Whether MP_SinCosLanes16 gives the running C library's sinf and cosf bits, checked once as
// MP_Atan2LanesMatchLibrary.
bool MP_SinCosLanesMatchLibrary();

// Whether MP_Atan2Lanes16 gives the running C library's atan2f bits: compared once on a fixed
// spread of pairs (all quadrants, zeros, x = 1, every branch of the reduction).
bool MP_Atan2LanesMatchLibrary();
