// x^g of eight doubles for a positive normal x and 0 <= g <= 1, as exp2(g log2 x) in double
// precision: within about 2^-28 of the true power relative to it, so rounded to float it lies
// within 0.51 units in the last place, where the C library's powf lies within 0.82. powf then
// gives that float or one of its two neighbours; a caller whose 16-bit result is the same for
// both neighbours has the plain loop's value, the rest take powf itself. Written in the
// compiler's generic vectors: the including function's target makes the instructions.
#pragma once

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"  // always inlined; no call crosses an ABI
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
#pragma GCC diagnostic pop
