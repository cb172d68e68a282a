// powf of eight lanes with AVX2 and FMA: the library's algorithm (log2 x from a 16-entry table
// and a polynomial, then 2^(y log2 x) from a 32-entry table and a cubic, all in double with the
// library's fused steps, rounded to float once), as the sixteen-lane powf of the math lanes takes
// it, on two halves of four doubles. Only for functions compiled for AVX2 and FMA and called
// where MP_ReliefPowLanesMatchLibrary() holds.
#pragma once

#include <immintrin.h>

#include <cmath>
#include <cstring>

#include "core/mp_math_lanes.h"

#define MP_RELIEF_AVX2FMA __attribute__((target("avx2,fma")))

// GCC 12 reports its own gathers (an undefined pass-through operand by design) as uninitialised
// where they are inlined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"

namespace mp_relief_pow {


MP_RELIEF_AVX2FMA inline __m256d bits4(unsigned long long b) {
    return _mm256_castsi256_pd(_mm256_set1_epi64x((long long)b));
}

// powf of four lanes (x's bits ix) with x a positive normal float, y a non-zero finite one and
// |y log2 x| < 126; *regular (one bit a lane) loses the lanes where the last does not hold.
MP_RELIEF_AVX2FMA inline __m128 powLanes4(__m128i ix, __m128 y, int* regular) {
    const auto d = bits4;
    // x = 2^k z with z near one of sixteen centres c, r = z/c - 1 in one fused step.
    const __m128i tmp = _mm_sub_epi32(ix, _mm_set1_epi32(0x3f330000));
    const __m128i i = _mm_and_si128(_mm_srli_epi32(tmp, 19), _mm_set1_epi32(15));
    const __m128i top = _mm_and_si128(tmp, _mm_set1_epi32((int)0xff800000u));
    const __m256d z = _mm256_cvtps_pd(_mm_castsi128_ps(_mm_sub_epi32(ix, top)));
    const __m256d invc = _mm256_i32gather_pd(reinterpret_cast<const double*>(MP_kPowInvC), i, 8);
    const __m256d logc = _mm256_i32gather_pd(reinterpret_cast<const double*>(MP_kPowLog2C), i, 8);
    const __m256d r = _mm256_fmadd_pd(z, invc, _mm256_set1_pd(-1.0));
    const __m256d k = _mm256_cvtepi32_pd(_mm_srai_epi32(top, 23));
    // log2 x.
    const __m256d y0 = _mm256_add_pd(k, logc);
    const __m256d a = _mm256_fmadd_pd(r, d(0x3fd27616c9496e0bull), d(0xbfd71969a075c67aull));
    const __m256d b = _mm256_fmadd_pd(r, d(0x3fdec70a6ca7baddull), d(0xbfe7154748bef6c8ull));
    const __m256d r2 = _mm256_mul_pd(r, r);
    const __m256d q = _mm256_fmadd_pd(r2, b, _mm256_fmadd_pd(r, d(0x3ff71547652ab82bull), y0));
    const __m256d log2x = _mm256_fmadd_pd(a, _mm256_mul_pd(r2, r2), q);
    const __m256d ylogx = _mm256_mul_pd(_mm256_cvtps_pd(y), log2x);
    const __m256i high =
        _mm256_and_si256(_mm256_srli_epi64(_mm256_castpd_si256(ylogx), 47), _mm256_set1_epi64x(0xffff));
    *regular &= _mm256_movemask_pd(_mm256_castsi256_pd(_mm256_cmpgt_epi64(_mm256_set1_epi64x(0x80bf), high)));
    // 2^(y log2 x).
    const __m256d shift = d(0x42e8000000000000ull);
    const __m256d kd = _mm256_add_pd(ylogx, shift);
    const __m256i ki = _mm256_castpd_si256(kd);
    const __m256d rr = _mm256_sub_pd(ylogx, _mm256_sub_pd(kd, shift));
    const __m256i t = _mm256_i64gather_epi64(reinterpret_cast<const long long*>(MP_kPowExp2),
                                             _mm256_and_si256(ki, _mm256_set1_epi64x(31)), 8);
    const __m256d sc = _mm256_castsi256_pd(_mm256_add_epi64(t, _mm256_slli_epi64(ki, 47)));
    const __m256d zz = _mm256_fmadd_pd(rr, d(0x3fac6af84b912394ull), d(0x3fcebfce50fac4f3ull));
    const __m256d yy = _mm256_fmadd_pd(rr, d(0x3fe62e42ff0c52d6ull), _mm256_set1_pd(1.0));
    return _mm256_cvtpd_ps(_mm256_mul_pd(_mm256_fmadd_pd(zz, _mm256_mul_pd(rr, rr), yy), sc));
}

}  // namespace mp_relief_pow

// powf of eight pairs: the lanes above where they apply, the library itself on the others.
MP_RELIEF_AVX2FMA inline __m256 MP_ReliefPowLanes8(__m256 x, __m256 y) {
    const __m256i ix = _mm256_castps_si256(x), iy = _mm256_castps_si256(y);
    // x a positive normal float (bits 0x00800000 .. 0x7f7fffff), y non-zero and finite; unsigned
    // compares by the maximum.
    const __m256i xo = _mm256_sub_epi32(ix, _mm256_set1_epi32(0x800000));
    const __m256i yo = _mm256_sub_epi32(_mm256_add_epi32(iy, iy), _mm256_set1_epi32(1));
    const __m256i xLimit = _mm256_set1_epi32(0x7effffff), yLimit = _mm256_set1_epi32((int)0xfefffffeu);
    const __m256i ok = _mm256_and_si256(_mm256_cmpeq_epi32(_mm256_max_epu32(xo, xLimit), xLimit),
                                        _mm256_cmpeq_epi32(_mm256_max_epu32(yo, yLimit), yLimit));
    const int inputs = _mm256_movemask_ps(_mm256_castsi256_ps(ok));
    int lo = inputs & 15, hi = inputs >> 4;
    const __m128 rlo = mp_relief_pow::powLanes4(_mm256_castsi256_si128(ix), _mm256_castps256_ps128(y), &lo);
    const __m128 rhi = mp_relief_pow::powLanes4(_mm256_extracti128_si256(ix, 1), _mm256_extractf128_ps(y, 1), &hi);
    __m256 r = _mm256_insertf128_ps(_mm256_castps128_ps256(rlo), rhi, 1);
    const unsigned other = ~(unsigned)(lo | hi << 4) & 0xFFu;
    if (other) {
        alignas(32) float v[8], vx[8], vy[8];
        _mm256_store_ps(v, r);
        _mm256_store_ps(vx, x);
        _mm256_store_ps(vy, y);
        for (unsigned b = other; b; b &= b - 1) {
            const int j = __builtin_ctz(b);
            v[j] = powf(vx[j], vy[j]);
        }
        r = _mm256_load_ps(v);
    }
    return r;
}
#pragma GCC diagnostic pop

namespace mp_relief_pow {
MP_RELIEF_AVX2FMA inline bool lanesMatch() {
    alignas(32) float xs[8], ys[8], out[8];
    unsigned r = 777u;
    for (int block = 0; block < 4096; ++block) {
        // Bases over the whole float range (zeros and negatives too), exponents of both signs,
        // every other block the eighth root of bases in 0..1.
        for (int k = 0; k < 8; ++k) {
            r = r * 1664525u + 1013904223u;
            const unsigned bits = block & 1 ? (r >> 2) % 0x3f800000u + 1u : (r >> 1) % 0x7f800000u | (k == 3 ? 0x80000000u : 0u);
            std::memcpy(&xs[k], &bits, sizeof bits);
            r = r * 1664525u + 1013904223u;
            ys[k] = block & 1 ? 0.125f : ((float)(int)(r >> 8) - 8388608.0f) / (k & 1 ? 8388608.0f : 262144.0f);
            if (k == 5) xs[k] = 0.0f;
        }
        _mm256_store_ps(out, MP_ReliefPowLanes8(_mm256_load_ps(xs), _mm256_load_ps(ys)));
        for (int k = 0; k < 8; ++k) {
            const float want = powf(xs[k], ys[k]);
            if (std::memcmp(&want, &out[k], sizeof want) != 0 && !(std::isnan(want) && std::isnan(out[k]))) return false;
        }
    }
    return true;
}
}  // namespace mp_relief_pow

// Whether MP_ReliefPowLanes8 may run (AVX2 and FMA) and gives the running C library's powf bits,
// checked once on a spread of bases and exponents.
inline bool MP_ReliefPowLanesMatchLibrary() {
    static const bool match =
        __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") && mp_relief_pow::lanesMatch();
    return match;
}
