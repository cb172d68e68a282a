// powf of eight lanes with AVX2 and FMA: the library's algorithm (log2 x from a 16-entry table
// and a polynomial, then 2^(y log2 x) from a 32-entry table and a cubic, all in double with the
// library's fused steps, rounded to float once), as the sixteen-lane powf of the math lanes takes
// it, on two halves of four doubles. Only for functions compiled for AVX2 and FMA and called
// where MP_ReliefPowLanesMatchLibrary() holds.
#pragma once

#include <immintrin.h>

#include <cmath>
#include <cstring>

#define MP_RELIEF_AVX2FMA __attribute__((target("avx2,fma")))

// GCC 12 reports its own gathers (an undefined pass-through operand by design) as uninitialised
// where they are inlined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"

namespace mp_relief_pow {

alignas(32) inline const unsigned long long kInvC[16] = {
    0x3ff661ec79f8f3beull, 0x3ff571ed4aaf883dull, 0x3ff49539f0f010b0ull, 0x3ff3c995b0b80385ull,
    0x3ff30d190c8864a5ull, 0x3ff25e227b0b8ea0ull, 0x3ff1bb4a4a1a343full, 0x3ff12358f08ae5baull,
    0x3ff0953f419900a7ull, 0x3ff0000000000000ull, 0x3fee608cfd9a47acull, 0x3feca4b31f026aa0ull,
    0x3feb2036576afce6ull, 0x3fe9c2d163a1aa2dull, 0x3fe886e6037841edull, 0x3fe767dcf5534862ull};
alignas(32) inline const unsigned long long kLog2C[16] = {
    0xbfdefec65b963019ull, 0xbfdb0b6832d4fca4ull, 0xbfd7418b0a1fb77bull, 0xbfd39de91a6dcf7bull,
    0xbfd01d9bf3f2b631ull, 0xbfc97c1d1b3b7af0ull, 0xbfc2f9e393af3c9full, 0xbfb960cbbf788d5cull,
    0xbfaa6f9db6475fceull, 0x0000000000000000ull, 0x3fb338ca9f24f53dull, 0x3fc476a9543891baull,
    0x3fce840b4ac4e4d2ull, 0x3fd40645f0c6651cull, 0x3fd88e9c2c1b9ff8ull, 0x3fdce0a44eb17bccull};
alignas(32) inline const unsigned long long kExp2[32] = {
    0x3ff0000000000000ull, 0x3fefd9b0d3158574ull, 0x3fefb5586cf9890full, 0x3fef9301d0125b51ull,
    0x3fef72b83c7d517bull, 0x3fef54873168b9aaull, 0x3fef387a6e756238ull, 0x3fef1e9df51fdee1ull,
    0x3fef06fe0a31b715ull, 0x3feef1a7373aa9cbull, 0x3feedea64c123422ull, 0x3feece086061892dull,
    0x3feebfdad5362a27ull, 0x3feeb42b569d4f82ull, 0x3feeab07dd485429ull, 0x3feea47eb03a5585ull,
    0x3feea09e667f3bcdull, 0x3fee9f75e8ec5f74ull, 0x3feea11473eb0187ull, 0x3feea589994cce13ull,
    0x3feeace5422aa0dbull, 0x3feeb737b0cdc5e5ull, 0x3feec49182a3f090ull, 0x3feed503b23e255dull,
    0x3feee89f995ad3adull, 0x3feeff76f2fb5e47ull, 0x3fef199bdd85529cull, 0x3fef3720dcef9069ull,
    0x3fef5818dcfba487ull, 0x3fef7c97337b9b5full, 0x3fefa4afa2a490daull, 0x3fefd0765b6e4540ull};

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
    const __m256d invc = _mm256_i32gather_pd(reinterpret_cast<const double*>(kInvC), i, 8);
    const __m256d logc = _mm256_i32gather_pd(reinterpret_cast<const double*>(kLog2C), i, 8);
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
    const __m256i t = _mm256_i64gather_epi64(reinterpret_cast<const long long*>(kExp2),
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
