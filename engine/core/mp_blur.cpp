#include "core/mp_blur.h"
#include "core/mp_tasks.h"

#include <immintrin.h>

#include <algorithm>
#include <cstring>
#include <immintrin.h>
#include <new>
#include <type_traits>
#include <utility>

#include "core/mp_bands.h"
#include "core/mp_buffers.h"
#include "core/mp_image.h"
#include "core/mp_sampler_lanes.h"
#include "core/mp_settings.h"
#include "core/mp_simd_level.h"

namespace {

// Radius of 16-bit window sums: (2r + 1) x 65535 must stay below 2^31.
constexpr int kMaxIntRadius = 16383;

// Largest radius whose map row windows are summed sample by sample (windowsDirectMap): beyond
// it the prefix sums take fewer instructions.
constexpr int kDirectRadius = 3;

// Size up to which a 16-bit map is taken to stay in the last-level cache between passes.
constexpr size_t kCachedPictureBytes = (size_t)8 << 20;

// Normalisation factors of one radius.
struct Norm {
    int wt;      // 16-bit maps: 65536 / (2r + 1)
    u32 wt24;      // RGB48: 16777816 / (2r + 1); 16777816 = 2^24 + 600 keeps full scale full
    double wt24d;  // the same divided by 2^24
    float inv;   // 1 / (2r + 1)
    float inv2;  // (1 / (2r + 1)) / (2r + 1)
    explicit Norm(int r) {
        const int d = 2 * r + 1;
        wt = 65536 / d;
        wt24 = 16777816u / (u32)d;
        wt24d = (double)wt24 / 16777216.0;
        inv = 1.0f / (float)d;
        inv2 = inv / (float)d;
    }
};

// Buffer kinds: element and sum type, samples per pixel, the channels blurred and the
// normalisation of the horizontal (H) and vertical (V) half of a pass.
struct KindU16 {
    using E = u16;
    using S = int;
    static constexpr int stride = 1, nch = 1;
    static constexpr int ch[3] = {0, 0, 0};
    static constexpr bool integer = true;
    static E H(S s, const Norm& n) { return (E)(((s >> 8) * n.wt) >> 8); }
    static E V(S s, const Norm& n) { return H(s, n); }
    static E Hvec(S s, const Norm& n) { return H(s, n); }
};
struct KindI16 {
    using E = i16;
    using S = int;
    static constexpr int stride = 1, nch = 1;
    static constexpr int ch[3] = {0, 0, 0};
    static constexpr bool integer = true;
    static E H(S s, const Norm& n) { return (E)(((s >> 8) * n.wt) >> 8); }
    static E V(S s, const Norm& n) { return H(s, n); }
    static E Hvec(S s, const Norm& n) { return H(s, n); }
};
struct KindRGB48 {
    using E = u16;
    using S = int;
    static constexpr int stride = 3, nch = 3;
    static constexpr int ch[3] = {0, 1, 2};
    static constexpr bool integer = true;
    // min((S x wt) >> 24, 65535); sums are never negative here.
    static E H(S s, const Norm& n) {
        const u64 v = ((u64)(u32)s * (u64)n.wt24) >> 24;
        return (E)(v > 65535 ? 65535 : v);
    }
    // The same value computed in double precision, which the column loop can vectorise: the
    // product (below 2^41) and the power-of-two scale are exact, truncation floors.
    static E V(S s, const Norm& n) {
        const int v = (int)((double)s * n.wt24d);
        return (E)(v > 65535 ? 65535 : v);
    }
    static E Hvec(S s, const Norm& n) { return V(s, n); }
};
struct KindGlow {  // red and blue of RGB48
    using E = u16;
    using S = int;
    static constexpr int stride = 3, nch = 2;
    static constexpr int ch[3] = {0, 2, 0};
    static constexpr bool integer = true;
    static E H(S s, const Norm& n) { return (E)(((s >> 8) * n.wt) >> 8); }
    static E V(S s, const Norm& n) { return H(s, n); }
    static E Hvec(S s, const Norm& n) { return H(s, n); }
};
struct KindFloat {
    using E = float;
    using S = float;
    static constexpr int stride = 1, nch = 1;
    static constexpr int ch[3] = {0, 0, 0};
    static constexpr bool integer = false;
    static E H(S s, const Norm& n) { return s * n.inv; }
    static E Hvec(S s, const Norm& n) { return H(s, n); }
    static E V(S s, const Norm& n) {
        const float v = s * n.inv;
        return v < 0.0f ? 0.0f : v;
    }
};
struct KindFloatRGB {
    using E = float;
    using S = float;
    static constexpr int stride = 3, nch = 3;
    static constexpr int ch[3] = {0, 1, 2};
    static constexpr bool integer = false;
    static E H(S s, const Norm&) { return s; }
    static E Hvec(S s, const Norm& n) { return H(s, n); }
    static E V(S s, const Norm& n) { return s * n.inv2; }
};

// ---- Row and column passes -----------------------------------------------------------------

// The AVX-512 intrinsics start some vectors from undefined values.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
// KindRGB48::V of the first n sums, sixteen at a time with AVX-512: the same double product,
// truncation and clamp; returns the first sum left for the plain loop.
__attribute__((target("avx512f,avx512bw,avx512vl,avx512dq"))) int normaliseRGB48x16(const int* sums, u16* out, int n,
                                                                                    double wt) {
    const __m512d k = _mm512_set1_pd(wt);
    const __m512i top = _mm512_set1_epi32(65535);
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m512i s = _mm512_loadu_si512(sums + i);
        const __m256i lo = _mm512_cvttpd_epi32(_mm512_mul_pd(_mm512_cvtepi32_pd(_mm512_castsi512_si256(s)), k));
        const __m256i hi = _mm512_cvttpd_epi32(_mm512_mul_pd(_mm512_cvtepi32_pd(_mm512_extracti64x4_epi64(s, 1)), k));
        const __m512i v = _mm512_min_epi32(_mm512_inserti64x4(_mm512_castsi256_si512(lo), hi, 1), top);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm512_cvtepi32_epi16(v));
    }
    return i;
}
#pragma GCC diagnostic pop

// Room a job needs for the vector row passes of RGB48 (rowRGB48Avx512, rowRGB48Avx2) at radius r: the
// padded row, in 32-bit words.
inline size_t rgb48RowWords(int w, int r) { return (((size_t)w + 2 * (size_t)r) * 3 + 3 + 64) / 2; }

// (The intrinsics' undefined pass-through vectors again.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC push_options
#pragma GCC target("avx512f,avx512bw,avx512vl,avx512dq")
// KindRGB48::H of sixteen sums below 2^31, with AVX-512: min((s x wt24) >> 24, 65535) from the
// exact 64-bit products of the even and the odd lanes (each below 2^41, so the even lanes' shifted
// products fit their low half, and the odd lanes' land in their high half shifted left by 8).
__attribute__((target("avx512f,avx512bw,avx512vl,avx512dq"))) inline __m256i normRGB48x16(__m512i s, __m512i wt) {
    const __m512i even = _mm512_srli_epi64(_mm512_mul_epu32(s, wt), 24);
    const __m512i odd = _mm512_slli_epi64(_mm512_mul_epu32(_mm512_srli_epi64(s, 32), wt), 8);
    const __m512i q = _mm512_mask_blend_epi32((__mmask16)0xAAAA, even, odd);
    return _mm512_cvtepi32_epi16(_mm512_min_epu32(q, _mm512_set1_epi32(65535)));
}

// The row pass of the RGB48 kinds with AVX-512 (1 <= r <= w - 1), the same sums as rowClamp,
// each sixteen normalised by `norm`. The row is padded with r copies of its first and last pixel
// (and three zeros in front); sample i's window sum is the one of sample i - 3 plus
// d_i = pad[i + 6r + 3] - pad[i], so the sums are the running per-channel sums of d from the first
// window's sums less its last sample. They run 48 samples (16 pixels, each channel in the same
// lanes again) a step: each vector scanned across its lanes three apart, the three chained within
// the step, and the channel totals carried from step to step in one addition (the chain the step
// waits on). Whole steps load and store plainly, the last one masked. `work` has rgb48RowWords.
template <class Norm>
__attribute__((target("avx512f,avx512bw,avx512vl,avx512dq"))) inline void rowPrefixAvx512(const u16* v, u16* out,
                                                                                         int w, int r, u32* work,
                                                                                         const u16* next, Norm norm) {
    u16* pad = reinterpret_cast<u16*>(work);
    pad[0] = pad[1] = pad[2] = 0;
    u16* left = pad + 3;
    for (size_t i = 0; i < (size_t)r * 3; ++i) left[i] = v[i % 3];
    std::memcpy(left + (size_t)r * 3, v, (size_t)w * 3 * sizeof(u16));
    const u16* lastPx = v + (size_t)(w - 1) * 3;
    u16* right = left + ((size_t)r + w) * 3;
    for (size_t i = 0; i < (size_t)r * 3; ++i) right[i] = lastPx[i % 3];
    // The first window's sums less its last sample (2r samples a channel), in the lanes of a step's
    // first vector (lane l: channel l mod 3).
    u32 first[3] = {0, 0, 0};
    for (int k = 0; k < 2 * r; ++k)
        for (int c = 0; c < 3; ++c) first[c] += left[(size_t)k * 3 + c];
    __m512i T = _mm512_setr_epi32(first[0], first[1], first[2], first[0], first[1], first[2], first[0], first[1], first[2],
                                  first[0], first[1], first[2], first[0], first[1], first[2], first[0]);
    const __m512i zero = _mm512_setzero_si512();
    // Lane l takes lane 13 + l mod 3 of the vector before (the last sample of its channel there).
    const __m512i carry = _mm512_setr_epi32(13, 14, 15, 13, 14, 15, 13, 14, 15, 13, 14, 15, 13, 14, 15, 13);
    // The channel totals in the lanes of a step's second and third vector.
    const __m512i asB = _mm512_setr_epi32(1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1);
    const __m512i asC = _mm512_setr_epi32(2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2);
    const size_t n = (size_t)w * 3, span = 6 * (size_t)r + 3;
    auto maskAt = [n](size_t i) {
        return i >= n ? (__mmask16)0 : n - i >= 16 ? (__mmask16)0xFFFF : (__mmask16)((1u << (n - i)) - 1u);
    };
    auto prefix = [&](__m512i x) {
        x = _mm512_add_epi32(x, _mm512_alignr_epi32(x, zero, 13));
        x = _mm512_add_epi32(x, _mm512_alignr_epi32(x, zero, 10));
        return _mm512_add_epi32(x, _mm512_alignr_epi32(x, zero, 4));
    };
    auto scan = [&](size_t i, __mmask16 lanes) {
        return prefix(_mm512_sub_epi32(_mm512_cvtepu16_epi32(_mm256_maskz_loadu_epi16(lanes, pad + i + span)),
                                       _mm512_cvtepu16_epi32(_mm256_maskz_loadu_epi16(lanes, pad + i))));
    };
    auto full = [&](size_t i) {
        return prefix(
            _mm512_sub_epi32(_mm512_cvtepu16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(pad + i + span))),
                             _mm512_cvtepu16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(pad + i)))));
    };
    size_t i = 0;
    for (; i + 48 <= n; i += 48) {
        if (next) {
            _mm_prefetch(reinterpret_cast<const char*>(next + i), _MM_HINT_T0);
            _mm_prefetch(reinterpret_cast<const char*>(next + i + 32), _MM_HINT_T0);
        }
        const __m512i a = full(i);
        const __m512i b = _mm512_add_epi32(full(i + 16), _mm512_permutexvar_epi32(carry, a));
        const __m512i c = _mm512_add_epi32(full(i + 32), _mm512_permutexvar_epi32(carry, b));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), norm(_mm512_add_epi32(a, T)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i + 16), norm(_mm512_add_epi32(b, _mm512_permutexvar_epi32(asB, T))));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i + 32), norm(_mm512_add_epi32(c, _mm512_permutexvar_epi32(asC, T))));
        T = _mm512_add_epi32(T, _mm512_permutexvar_epi32(carry, c));
    }
    if (i < n) {
        const __mmask16 mA = maskAt(i), mB = maskAt(i + 16), mC = maskAt(i + 32);
        const __m512i a = scan(i, mA);
        const __m512i b = _mm512_add_epi32(scan(i + 16, mB), _mm512_permutexvar_epi32(carry, a));
        const __m512i c = _mm512_add_epi32(scan(i + 32, mC), _mm512_permutexvar_epi32(carry, b));
        _mm256_mask_storeu_epi16(out + i, mA, norm(_mm512_add_epi32(a, T)));
        _mm256_mask_storeu_epi16(out + i + 16, mB, norm(_mm512_add_epi32(b, _mm512_permutexvar_epi32(asB, T))));
        _mm256_mask_storeu_epi16(out + i + 32, mC, norm(_mm512_add_epi32(c, _mm512_permutexvar_epi32(asC, T))));
    }
}

// KindRGB48's row pass with AVX-512, the same samples as rowClamp.
__attribute__((target("avx512f,avx512bw,avx512vl,avx512dq"))) void rowRGB48Avx512(const u16* v, u16* out, int w,
                                                                                int r, u32 wt24, u32* work,
                                                                                const u16* next) {
    const __m512i wt = _mm512_set1_epi32((int)wt24);
    rowPrefixAvx512(v, out, w, r, work, next, [wt](__m512i s) { return normRGB48x16(s, wt); });
}

// KindRGB48's column step with AVX-512 over n samples: out = V(C), then C += a - b, as the flat
// loop of columnsClamp.
__attribute__((target("avx512f,avx512bw,avx512vl,avx512dq"))) void columnsRGB48Avx512(const u16* a, const u16* b,
                                                                                    u16* out, int* C, int n,
                                                                                    u32 wt24, const u16* nextB,
                                                                                    const u16* nextOut) {
    const __m512i wt = _mm512_set1_epi32((int)wt24);
    for (int i = 0; i < n; i += 16) {
        const __mmask16 lanes = n - i >= 16 ? (__mmask16)0xFFFF : (__mmask16)((1u << (n - i)) - 1u);
        if (nextB) {
            _mm_prefetch(reinterpret_cast<const char*>(nextB + i), _MM_HINT_T0);
            _mm_prefetch(reinterpret_cast<const char*>(nextOut + i), _MM_HINT_T0);
        }
        const __m512i c = _mm512_maskz_loadu_epi32(lanes, C + i);
        _mm256_mask_storeu_epi16(out + i, lanes, normRGB48x16(c, wt));
        const __m512i d = _mm512_sub_epi32(_mm512_cvtepu16_epi32(_mm256_maskz_loadu_epi16(lanes, a + i)),
                                           _mm512_cvtepu16_epi32(_mm256_maskz_loadu_epi16(lanes, b + i)));
        _mm512_mask_storeu_epi32(C + i, lanes, _mm512_add_epi32(c, d));
    }
}
// KindGlow::H of sixteen sums, ((s >> 8) x wt) >> 8 (sums are never negative, the product stays
// below 2^24), cut to 16 bits as the scalar cast does.
inline __m256i normGlowx16(__m512i s, __m512i wt) {
    return _mm512_cvtepi32_epi16(_mm512_srli_epi32(_mm512_mullo_epi32(_mm512_srli_epi32(s, 8), wt), 8));
}

// KindGlow's row pass with AVX-512 (1 <= r <= w - 1): the window sums of every channel (exact in
// integers, so red and blue are the sums of rowClamp) with the glow normalisation. Green is
// blurred too and stored beside them: the row pass writes only a ring the column pass reads red
// and blue from. `work` has rgb48RowWords.
void rowGlowAvx512(const u16* v, u16* out, int w, int r, int wt16, u32* work, const u16* next) {
    const __m512i wt = _mm512_set1_epi32(wt16);
    rowPrefixAvx512(v, out, w, r, work, next, [wt](__m512i s) { return normGlowx16(s, wt); });
}

// Lane tables of columnsGlowAvx512: sample 3k + 2c of sixteen pixels into lane 2k + c (the order
// of KindGlow's column sums), and back (green lanes pick anything; their stores are masked off).
struct GlowLanes {
    alignas(64) u16 gather[32];
    alignas(64) u16 scatterLo[32];  // samples 0..31 of the sixteen pixels
    alignas(64) u16 scatterHi[32];  // samples 32..47 in the first sixteen lanes
    u32 maskLo = 0;
    u16 maskHi = 0;
    constexpr GlowLanes() : gather{}, scatterLo{}, scatterHi{} {
        for (int j = 0; j < 32; ++j) gather[j] = (u16)(3 * (j >> 1) + 2 * (j & 1));
        for (int s = 0; s < 48; ++s) {
            const int ch = s % 3;
            const u16 lane = ch == 1 ? 0 : (u16)(2 * (s / 3) + (ch == 2));
            if (s < 32) {
                scatterLo[s] = lane;
                if (ch != 1) maskLo |= 1u << s;
            } else {
                scatterHi[s - 32] = lane;
                if (ch != 1) maskHi = (u16)(maskHi | (1u << (s - 32)));
            }
        }
    }
};
constexpr GlowLanes kGlowLanes{};

// KindGlow's column step with AVX-512 over the first pixels of m, sixteen at a time: o = V(C) on
// red and blue, then C += a - b, as columnsClamp's loop; green in o is not written. Returns the
// first pixel left for the plain loop.
int columnsGlowAvx512(const u16* a, const u16* b, u16* o, int* C, int m, int wt16) {
    const __m512i gather = _mm512_load_si512(kGlowLanes.gather);
    const __m512i scatterLo = _mm512_load_si512(kGlowLanes.scatterLo);
    const __m512i scatterHi = _mm512_load_si512(kGlowLanes.scatterHi);
    const __m512i wt = _mm512_set1_epi32(wt16);
    auto redBlue = [&](const u16* p) {
        return _mm512_permutex2var_epi16(_mm512_loadu_si512(p), gather,
                                         _mm512_castsi256_si512(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32))));
    };
    int k = 0;
    for (; k + 16 <= m; k += 16) {
        const size_t i = (size_t)k * 3;
        const __m512i va = redBlue(a + i), vb = redBlue(b + i);
        const __m512i c0 = _mm512_loadu_si512(C + 2 * k), c1 = _mm512_loadu_si512(C + 2 * k + 16);
        const __m512i v = _mm512_inserti64x4(_mm512_castsi256_si512(normGlowx16(c0, wt)), normGlowx16(c1, wt), 1);
        _mm512_mask_storeu_epi16(o + i, kGlowLanes.maskLo, _mm512_permutexvar_epi16(scatterLo, v));
        _mm256_mask_storeu_epi16(o + i + 32, kGlowLanes.maskHi,
                                 _mm512_castsi512_si256(_mm512_permutexvar_epi16(scatterHi, v)));
        const __m512i d0 = _mm512_sub_epi32(_mm512_cvtepu16_epi32(_mm512_castsi512_si256(va)),
                                            _mm512_cvtepu16_epi32(_mm512_castsi512_si256(vb)));
        const __m512i d1 = _mm512_sub_epi32(_mm512_cvtepu16_epi32(_mm512_extracti64x4_epi64(va, 1)),
                                            _mm512_cvtepu16_epi32(_mm512_extracti64x4_epi64(vb, 1)));
        _mm512_storeu_si512(C + 2 * k, _mm512_add_epi32(c0, d0));
        _mm512_storeu_si512(C + 2 * k + 16, _mm512_add_epi32(c1, d1));
    }
    return k;
}
#pragma GCC pop_options
#pragma GCC diagnostic pop

// Whether the RGB48 row and column steps run with AVX2 (AVX2 in use, AVX-512 not: the AVX-512
// steps take that level).
inline bool rgb48Avx2() { return MP_SimdLevelInUse() == MP_SimdLevel::AVX2; }

// KindRGB48::H (and V, the same values) of sixteen sums below 2^31 with AVX2, as sixteen samples in
// order: (s x wt24) >> 24 from the exact 64-bit products of the even and the odd lanes as
// normRGB48x16. The shifted products are positive and below 2^17, so the saturating pack clamps
// them to 65535 as H does.
__attribute__((target("avx2"), always_inline)) inline __m256i shiftedRGB48Avx2(__m256i s, __m256i wt) {
    const __m256i even = _mm256_srli_epi64(_mm256_mul_epu32(s, wt), 24);
    const __m256i odd = _mm256_slli_epi64(_mm256_mul_epu32(_mm256_srli_epi64(s, 32), wt), 8);
    return _mm256_blend_epi32(even, odd, 0xAA);
}
__attribute__((target("avx2"), always_inline)) inline __m256i normRGB48Avx2(__m256i s0, __m256i s1, __m256i wt) {
    return _mm256_permute4x64_epi64(_mm256_packus_epi32(shiftedRGB48Avx2(s0, wt), shiftedRGB48Avx2(s1, wt)), 0xD8);
}

// KindRGB48::H of the n sums s into out, sixteen at a time with AVX2 and the rest one by one.
__attribute__((target("avx2"))) inline void normaliseRGB48Avx2(const int* s, u16* out, int n, u32 wt24) {
    const __m256i wt = _mm256_set1_epi32((int)wt24);
    int i = 0;
    for (; i + 16 <= n; i += 16)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                            normRGB48Avx2(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i)),
                                          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i + 8)), wt));
    for (; i < n; ++i) {
        const u64 q = ((u64)(u32)s[i] * wt24) >> 24;
        out[i] = (u16)(q > 65535 ? 65535 : q);
    }
}

// A padded pixel of rowRGB48Avx2 as four 32-bit lanes: its three samples and the next pixel's first.
__attribute__((target("avx2"), always_inline)) inline __m128i rgb48PixelAvx2(const u16* p) {
    return _mm_cvtepu16_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
}

// Pixels a piece of rowRGB48Avx2 sums before it normalises them (a multiple of four).
constexpr int kRGB48Piece = 64;

// KindRGB48's row pass with AVX2 (1 <= r <= w - 1), the same samples as rowClamp (integer sums are
// exact, so their order does not matter). The row is padded in `work` (rgb48RowWords) with r + 1
// copies of its first pixel before it and r + 5 of its last after it (r for the row's windows, the
// rest read by the last step's pixels past the row), so that pixel x's window sums are those of
// pixel x - 1 plus padded pixel x + 2r + 1 less padded pixel x, without a clamp. The
// three channels' sums run in lanes 0..2 of one vector, a pixel a step; lane 3 carries the next
// pixel's first sum (every pixel is loaded with the first sample after it), which lets four pixels'
// sums go out as three aligned stores of twelve. Each piece of kRGB48Piece pixels is normalised
// sixteen sums at a time while they are in the first-level cache; `next` (the row read after this
// one, or null) is fetched meanwhile. out must not overlap v.
__attribute__((target("avx2"))) void rowRGB48Avx2(const u16* v, u16* out, int w, int r, u32 wt24, u32* work,
                                                 const u16* next) {
    alignas(32) int sums[kRGB48Piece * 3];
    u16* pad = reinterpret_cast<u16*>(work);
    const u16* lastPx = v + (size_t)(w - 1) * 3;
    u16* p = pad;
    for (int j = 0; j <= r; ++j, p += 3) p[0] = v[0], p[1] = v[1], p[2] = v[2];
    std::memcpy(p, v, (size_t)w * 3 * sizeof(u16));
    p += (size_t)w * 3;
    for (int j = 0; j < r + 5; ++j, p += 3) p[0] = lastPx[0], p[1] = lastPx[1], p[2] = lastPx[2];
    // The sums of pixel -1: padded pixels 0 .. 2r (lane 3: pixel 0's first sum).
    __m128i s = rgb48PixelAvx2(pad);
    for (int j = 1; j <= 2 * r; ++j) s = _mm_add_epi32(s, rgb48PixelAvx2(pad + (size_t)j * 3));
    const u16* ahead = pad + (size_t)(2 * r + 1) * 3;
    for (int x0 = 0; x0 < w; x0 += kRGB48Piece) {
        const int x1 = std::min(x0 + kRGB48Piece, w);
        if (next)
            for (int b = 0; b < kRGB48Piece * 6; b += 64)
                _mm_prefetch(reinterpret_cast<const char*>(next) + (size_t)x0 * 6 + b, _MM_HINT_T0);
        // Four pixels a step; the last step's pixels past the row only fill the piece's room.
        int* at = sums;
        for (int x = x0; x < x1; x += 4, at += 12) {
            const u16* in = ahead + (size_t)x * 3;
            const u16* gone = pad + (size_t)x * 3;
            __m128i d0 = _mm_sub_epi32(rgb48PixelAvx2(in), rgb48PixelAvx2(gone));
            __m128i d1 = _mm_sub_epi32(rgb48PixelAvx2(in + 3), rgb48PixelAvx2(gone + 3));
            __m128i d2 = _mm_sub_epi32(rgb48PixelAvx2(in + 6), rgb48PixelAvx2(gone + 6));
            __m128i d3 = _mm_sub_epi32(rgb48PixelAvx2(in + 9), rgb48PixelAvx2(gone + 9));
            // The differences first (kept from being reassociated into the chain): one addition a
            // pixel is all that waits on the pixel before.
            __asm__("" : "+x"(d0), "+x"(d1), "+x"(d2), "+x"(d3));
            const __m128i s0 = _mm_add_epi32(s, d0);
            const __m128i s1 = _mm_add_epi32(s0, d1);
            const __m128i s2 = _mm_add_epi32(s1, d2);
            s = _mm_add_epi32(s2, d3);
            // s0 (its lane 3 is s1's lane 0), s1's lanes 1, 2 and s2's 0, 1, then s2's 2, 3 (s's 0)
            // and s's 1, 2.
            const __m128 f1 = _mm_castsi128_ps(s1), f2 = _mm_castsi128_ps(s2), f3 = _mm_castsi128_ps(s);
            const __m128i mid = _mm_castps_si128(_mm_shuffle_ps(f1, f2, _MM_SHUFFLE(1, 0, 2, 1)));
            const __m128i end = _mm_castps_si128(_mm_shuffle_ps(f2, f3, _MM_SHUFFLE(2, 1, 3, 2)));
            _mm_store_si128(reinterpret_cast<__m128i*>(at), s0);
            _mm_store_si128(reinterpret_cast<__m128i*>(at + 4), mid);
            _mm_store_si128(reinterpret_cast<__m128i*>(at + 8), end);
        }
        normaliseRGB48Avx2(sums, out + (size_t)x0 * 3, (x1 - x0) * 3, wt24);
    }
}

// Eight samples widened to 32 bits.
__attribute__((target("avx2"), always_inline)) inline __m256i rgb48WidenAvx2(const u16* p) {
    return _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}

// KindRGB48's column step with AVX2 over the first n samples, sixteen at a time: out = V(C), then
// C += a - b, as the flat loop of columnsClamp; returns the first sample left for that loop.
__attribute__((target("avx2"))) int columnsRGB48Avx2(const u16* a, const u16* b, u16* out, int* C, int n, u32 wt24) {
    const __m256i wt = _mm256_set1_epi32((int)wt24);
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m256i c0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(C + i));
        const __m256i c1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(C + i + 8));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), normRGB48Avx2(c0, c1, wt));
        const __m256i d0 = _mm256_sub_epi32(rgb48WidenAvx2(a + i), rgb48WidenAvx2(b + i));
        const __m256i d1 = _mm256_sub_epi32(rgb48WidenAvx2(a + i + 8), rgb48WidenAvx2(b + i + 8));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(C + i), _mm256_add_epi32(c0, d0));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(C + i + 8), _mm256_add_epi32(c1, d1));
    }
    return i;
}

// out[x] = H(sum of the 2r + 1 samples centred on x, edge samples repeated); 1 <= r <= w - 1.
// With `sums` (room for one row) and every sample blurred, the running sums go there first and
// are normalised in a second, vectorisable loop (RGB48 with AVX-512 when `wide`); the results
// are the same.
template <class K>
void rowClamp(const typename K::E* v, typename K::E* out, int w, int r, const Norm& nm,
              typename K::S* sums = nullptr, bool wide = false) {
    using S = typename K::S;
    constexpr int st = K::stride, n = K::nch;
    constexpr bool split = st == n;
    S s[n];
    for (int c = 0; c < n; ++c) {
        const int o = K::ch[c];
        s[c] = (S)r * (S)v[o];
        for (int i = 0; i < r; ++i) s[c] += (S)v[i * st + o];
    }
    auto step = [&](int x, int add, int sub) {
        for (int c = 0; c < n; ++c) {
            const int o = K::ch[c];
            s[c] += (S)v[add * st + o];
            if (split && sums)
                sums[x * st + o] = s[c];
            else
                out[x * st + o] = K::H(s[c], nm);
            s[c] -= (S)v[sub * st + o];
        }
    };
    const int xa = std::min(r, w), xb = std::max(xa, w - r);
    int x = 0;
    for (; x < xa; ++x) step(x, std::min(x + r, w - 1), 0);
    for (; x < xb; ++x) step(x, x + r, x - r);
    for (; x < w; ++x) step(x, std::min(x + r, w - 1), std::max(x - r, 0));
    if (split && sums) {
        int i = 0;
        if constexpr (std::is_same_v<K, KindRGB48>)
            if (wide) i = normaliseRGB48x16(sums, out, w * st, nm.wt24d);
        for (; i < w * st; ++i) out[i] = K::Hvec(sums[i], nm);
    }
}

// (GCC 12 takes the intrinsics' undefined pass-through vectors for uninitialised values.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC push_options
#pragma GCC target("avx512f,avx512bw,avx512vl,avx512dq")
// prefix[i] = carry + the sum of x's lanes 0..i (i < 16, the lanes in `lanes`), the scan of one
// piece of sixteen samples; returns the carry for the next piece. The carry chain is one
// addition a step: the piece's own total is broadcast beside it.
inline __m512i scanPiece(__m512i x, __m512i carry, u32* prefix, __mmask16 lanes = 0xFFFF) {
    const __m512i zero = _mm512_setzero_si512();
    x = _mm512_add_epi32(x, _mm512_alignr_epi32(x, zero, 15));
    x = _mm512_add_epi32(x, _mm512_alignr_epi32(x, zero, 14));
    x = _mm512_add_epi32(x, _mm512_alignr_epi32(x, zero, 12));
    x = _mm512_add_epi32(x, _mm512_alignr_epi32(x, zero, 8));
    const __m512i total = _mm512_permutexvar_epi32(_mm512_set1_epi32(15), x);
    _mm512_mask_storeu_epi32(prefix, lanes, _mm512_add_epi32(x, carry));
    return _mm512_add_epi32(carry, total);
}

// The window sums and their normalisation of rowClampMapAvx512 from the prefix sums of the input
// columns [max(c0 - r, 0), min(c1 + r, w)).
void windowsMapAvx512(const u32* prefix, u16* out, int w, int r, int wt, int c0, int c1) {
    const int L = std::max(c0 - r, 0), n = std::min(c1 + r, w) - L;
    const __m512i zero = _mm512_setzero_si512();
    // Window sums of the clamped window of x = xb + k (k < m lanes): the prefix difference over
    // [max(x - r, 0), min(x + r, w - 1)] plus the repeated edge samples, sixteen at a time with
    // masked loads, for the vectors that touch a row end or the strip's first column.
    const __m512i weight = _mm512_set1_epi32(wt);
    const __m512i lane = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    // The row's end samples, repeated where a window reaches past them (only then are they read),
    // from the prefix sums.
    const __m512i first = _mm512_set1_epi32(L == 0 ? (int)prefix[0] : 0);
    const u32 lastOfRow = n > 1 ? prefix[n - 1] - prefix[n - 2] : prefix[0];
    const __m512i lastSample = _mm512_set1_epi32(L + n == w ? (int)lastOfRow : 0);
    // The last prefix sum: the sum up to the row's last sample whenever a lane reaches past it.
    const __m512i top = _mm512_set1_epi32((int)prefix[n - 1]);
    auto normalise = [&](__m512i s) { return _mm512_srai_epi32(_mm512_mullo_epi32(_mm512_srai_epi32(s, 8), weight), 8); };
    auto edge = [&](int xb, int m) {
        // Lanes whose right end lies inside the row read prefix[x + r - L], the others its last sum.
        const int inside = std::clamp(w - r - xb, 0, m);
        const __mmask16 lanes = (__mmask16)((1u << m) - 1u);
        __m512i s = inside > 0 ? _mm512_mask_loadu_epi32(top, (__mmask16)((1u << inside) - 1u), prefix + xb + r - L)
                               : top;
        // Lanes whose left end lies past L subtract prefix[x - r - 1 - L], from the first such lane on.
        const int from = std::max(L + r + 1 - xb, 0);
        if (from < m) {
            const __mmask16 past = (__mmask16)(lanes & ~((1u << from) - 1u));
            s = _mm512_sub_epi32(s, _mm512_maskz_expandloadu_epi32(past, prefix + std::max(xb - r - 1 - L, 0)));
        }
        const __m512i x = _mm512_add_epi32(_mm512_set1_epi32(xb), lane);
        const __m512i leftRepeats = _mm512_max_epi32(_mm512_sub_epi32(_mm512_set1_epi32(r), x), zero);
        const __m512i rightRepeats = _mm512_max_epi32(_mm512_sub_epi32(x, _mm512_set1_epi32(w - 1 - r)), zero);
        s = _mm512_add_epi32(s, _mm512_mullo_epi32(leftRepeats, first));
        s = _mm512_add_epi32(s, _mm512_mullo_epi32(rightRepeats, lastSample));
        _mm256_mask_storeu_epi16(out + (xb - c0), lanes, _mm512_cvtepi32_epi16(normalise(s)));
    };
    // Inner columns L + r + 1 .. w - 1 - r: prefix[x + r - L] - prefix[x - r - 1 - L]. The
    // vectors before the first inner one and after the last one take the edge sums; where a whole
    // vector lies within r of the row's first sample (its windows start before it and end inside
    // the row), the sum is prefix[x + r] plus r - x copies of that sample, and likewise at the end.
    const int x0 = L + r + 1, x1 = std::min(c1, w - r);
    int x = c0;
    if (L == 0) {
        // x + 15 <= r, x + 15 + r <= w - 1 and x + 15 < c1.
        const int fullLeft = std::min(c1 - 15, std::min(r, w - 1 - r) - 14);
        __m512i repeats = _mm512_sub_epi32(_mm512_set1_epi32(r - x), lane);
        const __m512i step = _mm512_set1_epi32(16);
        for (; x < fullLeft; x += 16) {
            const __m512i s =
                _mm512_add_epi32(_mm512_loadu_si512(prefix + x + r), _mm512_mullo_epi32(repeats, first));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + (x - c0)), _mm512_cvtepi32_epi16(normalise(s)));
            repeats = _mm512_sub_epi32(repeats, step);
        }
    }
    for (; x < c1 && x < x0; x += 16) edge(x, std::min(16, c1 - x));
    for (; x + 16 <= x1; x += 16) {
        const __m512i s =
            _mm512_sub_epi32(_mm512_loadu_si512(prefix + x + r - L), _mm512_loadu_si512(prefix + x - r - 1 - L));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + (x - c0)), _mm512_cvtepi32_epi16(normalise(s)));
    }
    if (L + n == w) {
        // Vectors whose windows all end past the row's last sample and start inside the row:
        // x >= w - r and x - r - 1 >= L, the whole vector within c1.
        for (; x < c1 && x < w - r; x += 16) edge(x, std::min(16, c1 - x));
        for (; x + 16 <= c1 && x - r - 1 >= L; x += 16) {
            const __m512i xs = _mm512_add_epi32(_mm512_set1_epi32(x), lane);
            const __m512i beyond = _mm512_sub_epi32(xs, _mm512_set1_epi32(w - 1 - r));
            const __m512i s = _mm512_add_epi32(_mm512_sub_epi32(top, _mm512_loadu_si512(prefix + x - r - 1 - L)),
                                               _mm512_mullo_epi32(beyond, lastSample));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + (x - c0)), _mm512_cvtepi32_epi16(normalise(s)));
        }
    }
    for (; x < c1; x += 16) edge(x, std::min(16, c1 - x));
}

// The 16-bit map row of rowClamp with AVX-512, for the output columns [c0, c1) (out[0] is column
// c0): the window sums as differences of prefix sums over the input columns [c0 - r, c1 + r)
// (kept in `prefix`, room for c1 - c0 + 2r; exact in modulo-2^32 integers like the running sum),
// sixteen samples at a time, and the same normalisation. Only the input columns
// [max(c0 - r, 0), min(c1 + r, w)) are read, from `in`, which points at the first of them.
void rowClampMapAvx512(const u16* in, u16* out, int w, int r, int wt, int c0, int c1, u32* prefix) {
    // prefix[i] = v[L] + ... + v[L + i] (v the row, in = v + L).
    const int L = std::max(c0 - r, 0), n = std::min(c1 + r, w) - L;
    __m512i carry = _mm512_setzero_si512();
    int i = 0;
    for (; i + 16 <= n; i += 16)
        carry = scanPiece(_mm512_cvtepu16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i))), carry,
                          prefix + i);
    u32 run = i > 0 ? prefix[i - 1] : 0u;
    for (; i < n; ++i) prefix[i] = run += in[i];
    windowsMapAvx512(prefix, out, w, r, wt, c0, c1);
}

// One output row of columnsMapAvx512 (m columns) handed straight to the next row blur instead of
// being stored: the normalised sums are below 2^16, so they are the samples the row blur would
// read back. With Prefix, as its prefix sums (out[i] = the sum of outputs 0..i); without, as
// they are (32-bit, for windowsDirectMap).
template <bool Prefix>
void columnsHandOnMapAvx512(const u16* a, const u16* b, int* C, int m, int wt, u32* out) {
    const __m512i weight = _mm512_set1_epi32(wt);
    __m512i carry = _mm512_setzero_si512();
    for (int i = 0; i < m; i += 16) {
        const __mmask16 lanes = m - i >= 16 ? (__mmask16)0xFFFF : (__mmask16)((1u << (m - i)) - 1u);
        const __m512i c = _mm512_maskz_loadu_epi32(lanes, C + i);
        const __m512i v = _mm512_srai_epi32(_mm512_mullo_epi32(_mm512_srai_epi32(c, 8), weight), 8);
        const __m512i in = _mm512_cvtepu16_epi32(_mm256_maskz_loadu_epi16(lanes, a + i));
        const __m512i leaving = _mm512_cvtepu16_epi32(_mm256_maskz_loadu_epi16(lanes, b + i));
        _mm512_mask_storeu_epi32(C + i, lanes, _mm512_add_epi32(c, _mm512_sub_epi32(in, leaving)));
        if constexpr (Prefix) carry = scanPiece(v, carry, out + i, lanes);
        else _mm512_mask_storeu_epi32(out + i, lanes, v);
    }
}

// Short windows (radius up to kDirectRadius) summed sample by sample instead of through prefix
// sums, for the same integer sums. The row's samples lie from g - A on, g[i - A] being the first
// sample of output i's clamped window (the row's end samples repeated where a window reaches past
// them); g is where the vectors were stored, so each step loads one stored vector and takes the
// 2R + 1 shifted copies from it and its two neighbours in registers.
template <int O>
inline __m512i shiftedLanes(__m512i prev, __m512i cur, __m512i next) {
    if constexpr (O < 0) return _mm512_alignr_epi32(cur, prev, 16 + O);
    else if constexpr (O == 0) return cur;
    else return _mm512_alignr_epi32(next, cur, O);
}

template <int R, int A, int... K>
inline __m512i windowSum(__m512i prev, __m512i cur, __m512i next, std::integer_sequence<int, K...>) {
    __m512i s = shiftedLanes<-A>(prev, cur, next);
    ((s = _mm512_add_epi32(s, shiftedLanes<K + 1 - A>(prev, cur, next))), ...);
    return s;
}

template <int R, int A>
void windowsDirectMapAvx512(const u32* g, u16* out, int m, int wt) {
    const __m512i weight = _mm512_set1_epi32(wt);
    __m512i prev = A > 0 ? _mm512_loadu_si512(g - 16) : _mm512_setzero_si512();
    __m512i cur = _mm512_loadu_si512(g);
    for (int j = 0; j < m; j += 16) {
        const __m512i next = _mm512_loadu_si512(g + j + 16);
        const __m512i s = windowSum<R, A>(prev, cur, next, std::make_integer_sequence<int, 2 * R>());
        const __m512i v = _mm512_srai_epi32(_mm512_mullo_epi32(_mm512_srai_epi32(s, 8), weight), 8);
        if (m - j >= 16)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + j), _mm512_cvtepi32_epi16(v));
        else
            _mm256_mask_storeu_epi16(out + j, (__mmask16)((1u << (m - j)) - 1u), _mm512_cvtepi32_epi16(v));
        prev = cur;
        cur = next;
    }
}

// The m outputs of radius r <= kDirectRadius from the samples at g - at (at <= r).
void windowsDirectMap(const u32* g, int at, u16* out, int m, int r, int wt) {
    if (r == 1) {
        if (at == 0) windowsDirectMapAvx512<1, 0>(g, out, m, wt);
        else windowsDirectMapAvx512<1, 1>(g, out, m, wt);
    } else if (r == 2) {
        if (at == 0) windowsDirectMapAvx512<2, 0>(g, out, m, wt);
        else if (at == 1) windowsDirectMapAvx512<2, 1>(g, out, m, wt);
        else windowsDirectMapAvx512<2, 2>(g, out, m, wt);
    } else {
        if (at == 0) windowsDirectMapAvx512<3, 0>(g, out, m, wt);
        else if (at == 1) windowsDirectMapAvx512<3, 1>(g, out, m, wt);
        else if (at == 2) windowsDirectMapAvx512<3, 2>(g, out, m, wt);
        else windowsDirectMapAvx512<3, 3>(g, out, m, wt);
    }
}

// With the row's n samples at g[0, n): repeats g[0] into g[-at, 0) and g[n - 1] into
// g[n, len - at), where the clamped windows reach past the row's ends.
void padRow(u32* g, int at, int n, int len) {
    for (int i = -at; i < 0; ++i) g[i] = g[0];
    for (int i = n; i < len - at; ++i) g[i] = g[n - 1];
}

// The n samples of `in` widened into g[0, n), padded by padRow.
void widenPaddedRow(const u16* in, int n, u32* g, int at, int len) {
    int i = 0;
    for (; i + 16 <= n; i += 16)
        _mm512_storeu_si512(g + i, _mm512_cvtepu16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i))));
    for (; i < n; ++i) g[i] = in[i];
    padRow(g, at, n, len);
}

// One output row of columnsClamp's 16-bit map strip, sixteen columns at a time: o = the
// normalised column sums, then the sums move down by a row (a entering, b leaving).
void columnsMapAvx512(const u16* a, const u16* b, u16* o, int* C, int m, int wt) {
    const __m512i weight = _mm512_set1_epi32(wt);
    int i = 0;
    for (; i + 16 <= m; i += 16) {
        const __m512i c = _mm512_loadu_si512(C + i);
        const __m512i n = _mm512_srai_epi32(_mm512_mullo_epi32(_mm512_srai_epi32(c, 8), weight), 8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(o + i), _mm512_cvtepi32_epi16(n));
        const __m512i in = _mm512_cvtepu16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i)));
        const __m512i out = _mm512_cvtepu16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i)));
        _mm512_storeu_si512(C + i, _mm512_add_epi32(c, _mm512_sub_epi32(in, out)));
    }
    for (; i < m; ++i) {
        o[i] = (u16)(((C[i] >> 8) * wt) >> 8);
        C[i] += (int)a[i] - (int)b[i];
    }
}

// columnsMapAvx512 with the smallest and largest sample written folded into the sixteen lanes of
// lo and hi (the vector steps) and into *lo16 and *hi16 (the rest): the range of a pass's output
// without reading each row back.
void columnsMapRangeAvx512(const u16* a, const u16* b, u16* o, int* C, int m, int wt, u32* lo, u32* hi,
                           u16* lo16, u16* hi16) {
    const __m512i weight = _mm512_set1_epi32(wt);
    __m512i least = _mm512_loadu_si512(lo), most = _mm512_loadu_si512(hi);
    int i = 0;
    for (; i + 16 <= m; i += 16) {
        const __m512i c = _mm512_loadu_si512(C + i);
        const __m512i n = _mm512_srai_epi32(_mm512_mullo_epi32(_mm512_srai_epi32(c, 8), weight), 8);
        const __m256i v = _mm512_cvtepi32_epi16(n);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(o + i), v);
        // n lies in 0..65535 (the column sum is at most (2r + 1) 65535), so it is the sample stored.
        least = _mm512_min_epu32(least, n);
        most = _mm512_max_epu32(most, n);
        const __m512i in = _mm512_cvtepu16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i)));
        const __m512i out = _mm512_cvtepu16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i)));
        _mm512_storeu_si512(C + i, _mm512_add_epi32(c, _mm512_sub_epi32(in, out)));
    }
    _mm512_storeu_si512(lo, least);
    _mm512_storeu_si512(hi, most);
    for (; i < m; ++i) {
        o[i] = (u16)(((C[i] >> 8) * wt) >> 8);
        *lo16 = std::min(*lo16, o[i]), *hi16 = std::max(*hi16, o[i]);
        C[i] += (int)a[i] - (int)b[i];
    }
}

#pragma GCC pop_options
#pragma GCC diagnostic pop

// Whether the 16-bit map's AVX2 row and column passes run (AVX2 or wider in use).
inline bool mapAvx2() { return MP_SimdLevelInUse() != MP_SimdLevel::Scalar; }

// ((s >> 8) wt) >> 8 of eight window or column sums.
__attribute__((target("avx2"), always_inline)) inline __m256i mapNormaliseAvx2(__m256i s, __m256i weight) {
    return _mm256_srai_epi32(_mm256_mullo_epi32(_mm256_srai_epi32(s, 8), weight), 8);
}
// Sixteen results 0..65535 (eight in each) as sixteen samples in order.
__attribute__((target("avx2"), always_inline)) inline __m256i mapPackAvx2(__m256i a, __m256i b) {
    return _mm256_permute4x64_epi64(_mm256_packus_epi32(a, b), 0xD8);
}
// Sixteen results 0..65535 (eight in each) stored in order as samples, or as 32-bit words (the
// fused passes' rings, which the column steps then read without widening).
template <class O>
__attribute__((target("avx2"), always_inline)) inline void mapStoreAvx2(O* p, __m256i a, __m256i b) {
    if constexpr (sizeof(O) == 2) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), mapPackAvx2(a, b));
    } else {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), a);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + 8), b);
    }
}
// Eight samples or 32-bit words of a row as 32-bit lanes.
template <class I>
__attribute__((target("avx2"), always_inline)) inline __m256i mapLoadAvx2(const I* p) {
    if constexpr (sizeof(I) == 2) return _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
    else return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// Words of rowClampMapAvx2's row: the widened row with r samples either side, one word before it
// and eight after.
inline size_t mapAvx2RowWords(int w, int r) { return (size_t)w + 2 * (size_t)r + 9; }

// rowClampMapAvx2's windows of radius R up to kDirectRadius summed sample by sample from the
// widened row e (output x: e[x] + ... + e[x + 2R]) instead of through prefix sums: the same
// integer sums without the scan's chain from vector to vector.
template <int R, class O>
__attribute__((target("avx2"))) void windowsDirectAvx2(const u32* e, O* out, int w, int wt) {
    const __m256i weight = _mm256_set1_epi32(wt);
    int x = 0;
    for (; x + 16 <= w; x += 16) {
        __m256i s0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(e + x));
        __m256i s1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(e + x + 8));
#pragma GCC unroll 6
        for (int k = 1; k <= 2 * R; ++k) {
            s0 = _mm256_add_epi32(s0, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(e + x + k)));
            s1 = _mm256_add_epi32(s1, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(e + x + 8 + k)));
        }
        mapStoreAvx2(out + x, mapNormaliseAvx2(s0, weight), mapNormaliseAvx2(s1, weight));
    }
    for (; x < w; ++x) {
        int sum = 0;
        for (int k = 0; k <= 2 * R; ++k) sum += (int)e[x + k];
        out[x] = (O)(((sum >> 8) * wt) >> 8);
    }
}

// The windows of rowClampMapAvx2 (below) from its widened row: g[0] = 0 and the row's w samples
// at g + 1 + r with their end samples repeated r times either side.
template <class O>
__attribute__((target("avx2"))) void windowsClampMapAvx2(u32* g, O* out, int w, int r, int wt) {
    const int n = w + 2 * r;
    u32* e = g + 1;
    int i = 0;
    if (r <= kDirectRadius) {
        if (r == 1) windowsDirectAvx2<1, O>(e, out, w, wt);
        else if (r == 2) windowsDirectAvx2<2, O>(e, out, w, wt);
        else windowsDirectAvx2<3, O>(e, out, w, wt);
        return;
    }
    // The scan: within each 128-bit half, then the low half's total into the high half, then the
    // carry of the vectors before.
    __m256i carry = _mm256_setzero_si256();
    const __m256i last = _mm256_set1_epi32(7);
    i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(e + i));
        x = _mm256_add_epi32(x, _mm256_slli_si256(x, 4));
        x = _mm256_add_epi32(x, _mm256_slli_si256(x, 8));
        const __m256i low = _mm256_shuffle_epi32(x, 0xFF);
        x = _mm256_add_epi32(x, _mm256_permute2x128_si256(low, low, 0x08));
        x = _mm256_add_epi32(x, carry);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(e + i), x);
        carry = _mm256_permutevar8x32_epi32(x, last);
    }
    for (u32 run = g[i]; i < n; ++i) e[i] = run += e[i];
    // Output x: g[x + 2r + 1] - g[x].
    const __m256i weight = _mm256_set1_epi32(wt);
    const u32* ahead = g + 2 * r + 1;
    int x = 0;
    for (; x + 16 <= w; x += 16) {
        const __m256i s0 = _mm256_sub_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(ahead + x)),
                                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(g + x)));
        const __m256i s1 = _mm256_sub_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(ahead + x + 8)),
                                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(g + x + 8)));
        mapStoreAvx2(out + x, mapNormaliseAvx2(s0, weight), mapNormaliseAvx2(s1, weight));
    }
    for (; x < w; ++x) out[x] = (O)((((int)(g[x + 2 * r + 1] - g[x]) >> 8) * wt) >> 8);
}

// The end samples of the widened row g + 1 + r (w of them) repeated r times either side, and
// g[0] = 0.
inline void padWidenedRow(u32* g, int w, int r) {
    u32* e = g + 1;
    g[0] = 0;
    for (int k = 0; k < r; ++k) e[k] = e[r];
    for (int k = r + w; k < w + 2 * r; ++k) e[k] = e[r + w - 1];
}

// The 16-bit map row of rowClamp with AVX2 (1 <= r <= w - 1), the same samples: the row widened
// to 32-bit words in g[1..] with its end samples repeated r times beyond either end (the clamped
// windows), their prefix sums in place after a 0 in g[0] (exact modulo 2^32 like the running sum,
// every window sum being below 2^31), and each window sum as the difference of two of them, with
// the same normalisation, sixteen samples at a time; windows up to kDirectRadius are summed
// directly instead. g has room for mapAvx2RowWords(w, r).
template <class O>
__attribute__((target("avx2"))) void rowClampMapAvx2(const u16* v, O* out, int w, int r, int wt, u32* g) {
    u32* e = g + 1;
    int i = 0;
    for (; i + 8 <= w; i += 8)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(e + r + i),
                            _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(v + i))));
    for (; i < w; ++i) e[r + i] = v[i];
    padWidenedRow(g, w, r);
    windowsClampMapAvx2(g, out, w, r, wt);
}

// foldRowRange's vector steps, sixteen samples at a time; returns the first sample not done.
__attribute__((target("avx2"))) int foldRowRangeAvx2(const u16* row, int n, u16* lo, u16* hi) {
    __m256i mn = _mm256_set1_epi16(-1), mx = _mm256_setzero_si256();
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + i));
        mn = _mm256_min_epu16(mn, v);
        mx = _mm256_max_epu16(mx, v);
    }
    alignas(32) u16 a[16], b[16];
    _mm256_store_si256(reinterpret_cast<__m256i*>(a), mn);
    _mm256_store_si256(reinterpret_cast<__m256i*>(b), mx);
    for (int k = 0; k < 16; ++k) *lo = std::min(*lo, a[k]), *hi = std::max(*hi, b[k]);
    return i;
}

// One output row of columnsClamp's 16-bit map strip with AVX2, sixteen columns at a time: o = the
// normalised column sums, then the sums move down by a row (a entering, b leaving).
template <class I>
__attribute__((target("avx2"))) void columnsMapAvx2(const I* a, const I* b, u16* o, int* C, int m, int wt) {
    const __m256i weight = _mm256_set1_epi32(wt);
    int i = 0;
    for (; i + 16 <= m; i += 16) {
        const __m256i c0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(C + i));
        const __m256i c1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(C + i + 8));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(o + i),
                            mapPackAvx2(mapNormaliseAvx2(c0, weight), mapNormaliseAvx2(c1, weight)));
        const __m256i d0 = _mm256_sub_epi32(mapLoadAvx2(a + i), mapLoadAvx2(b + i));
        const __m256i d1 = _mm256_sub_epi32(mapLoadAvx2(a + i + 8), mapLoadAvx2(b + i + 8));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(C + i), _mm256_add_epi32(c0, d0));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(C + i + 8), _mm256_add_epi32(c1, d1));
    }
    for (; i < m; ++i) {
        o[i] = (u16)(((C[i] >> 8) * wt) >> 8);
        C[i] += (int)a[i] - (int)b[i];
    }
}

// One output row of columnsMapAvx2 handed straight to the next row blur instead of being stored:
// the normalised sums are below 2^16 (the column sum is at most (2r + 1) 65535), so as 32-bit words
// at e they are the widened samples the row blur would read back.
template <class I>
__attribute__((target("avx2"))) void columnsHandOnMapAvx2(const I* a, const I* b, int* C, int m, int wt, u32* e) {
    const __m256i weight = _mm256_set1_epi32(wt);
    int i = 0;
    for (; i + 8 <= m; i += 8) {
        const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(C + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(e + i), mapNormaliseAvx2(c, weight));
        const __m256i d = _mm256_sub_epi32(mapLoadAvx2(a + i), mapLoadAvx2(b + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(C + i), _mm256_add_epi32(c, d));
    }
    for (; i < m; ++i) {
        e[i] = (u32)(((C[i] >> 8) * wt) >> 8);
        C[i] += (int)a[i] - (int)b[i];
    }
}

// The smallest and largest of the n samples of a row folded into *lo and *hi.
void foldRowRange(const u16* row, int n, u16* lo, u16* hi) {
    u16 l = *lo, h = *hi;
    int i = 0;
    if (mapAvx2()) i = foldRowRangeAvx2(row, n, &l, &h);
    for (; i < n; ++i) l = std::min(l, row[i]), h = std::max(h, row[i]);
    *lo = l, *hi = h;
}

// Elements of one job's row of running sums for rows of w pixels at radii up to r: a row, or for
// RGB48 room for its vector row pass too, for the 16-bit map room for its AVX2 row pass.
template <class K>
size_t rowSumElems(int w, int r) {
    const size_t rowLen = (size_t)w * K::stride;
    if constexpr (std::is_same_v<K, KindRGB48> || std::is_same_v<K, KindGlow>)
        return std::max(rowLen, rgb48RowWords(w, r));
    if constexpr (std::is_same_v<K, KindU16>) return std::max(rowLen, mapAvx2RowWords(w, r));
    return rowLen;
}

// The same with indexes taken modulo the row length.
template <class K>
void rowWrap(const typename K::E* v, typename K::E* out, int w, int r, const Norm& nm) {
    using S = typename K::S;
    static_assert(K::stride == 1 && K::nch == 1, "wrapping rows are single-channel");
    auto mod = [w](long long i) { return (int)(((i % w) + w) % w); };
    S s = 0;
    for (int i = 0, idx = mod(-r); i < 2 * r; ++i, idx = idx + 1 == w ? 0 : idx + 1) s += (S)v[idx];
    for (int x = 0, a = mod(r), b = mod(-r); x < w; ++x) {
        s += (S)v[a];
        out[x] = K::H(s, nm);
        s -= (S)v[b];
        a = a + 1 == w ? 0 : a + 1;
        b = b + 1 == w ? 0 : b + 1;
    }
}

// Vertical pass over the pixel columns [c0, c1) for the output rows [y0, y1): one running sum
// per column and channel, rows read in memory order. C holds (c1 - c0) x nch sums and carries
// them from one call to the next; the call with y0 = 0 starts them. Row i of the horizontally
// blurred image t sits in slot i mod ringRows (the caller keeps the rows needed there).
template <class K>
void columnsClamp(const typename K::E* t, size_t ringRows, typename K::E* out, int w, int h, int r, int c0,
                  int c1, int y0, int y1, typename K::S* C, const Norm& nm) {
    using S = typename K::S;
    constexpr int st = K::stride, n = K::nch;
    const size_t rowLen = (size_t)w * st;
    const int m = c1 - c0;
    auto rowAt = [&](int i) { return t + (size_t)i % ringRows * rowLen + (size_t)c0 * st; };
    [[maybe_unused]] const bool wide = std::is_same_v<K, KindU16> && MP_SimdLevelInUse() == MP_SimdLevel::AVX512;
    [[maybe_unused]] const bool avx2 = std::is_same_v<K, KindU16> && mapAvx2();
    [[maybe_unused]] const bool wideRGB48 =
        std::is_same_v<K, KindRGB48> && MP_SimdLevelInUse() == MP_SimdLevel::AVX512;
    [[maybe_unused]] const bool wideGlow = std::is_same_v<K, KindGlow> && MP_SimdLevelInUse() == MP_SimdLevel::AVX512;
    [[maybe_unused]] const bool avx2RGB48 = std::is_same_v<K, KindRGB48> && rgb48Avx2();
    if (y0 == 0) {
        const typename K::E* first = rowAt(0);
        for (int k = 0; k < m; ++k)
            for (int c = 0; c < n; ++c) C[k * n + c] = (S)r * (S)first[k * st + K::ch[c]];
        auto addRow = [&](const typename K::E* row, S times) {
            for (int k = 0; k < m; ++k)
                for (int c = 0; c < n; ++c) C[k * n + c] += times * (S)row[k * st + K::ch[c]];
        };
        if constexpr (K::integer) {
            // Rows beyond the last one repeat it: added at once, exact in integers.
            const int last = std::min(r, h - 1);
            for (int i = 0; i <= last; ++i) addRow(rowAt(i), 1);
            if (r > last) addRow(rowAt(h - 1), (S)(r - last));
        } else {
            for (int i = 0; i <= r; ++i) addRow(rowAt(std::min(i, h - 1)), 1);
        }
    }
    for (int y = y0; y < y1; ++y) {
        const typename K::E* a = rowAt(std::min(y + r + 1, h - 1));
        const typename K::E* b = rowAt(std::max(y - r, 0));
        typename K::E* o = out + (size_t)y * rowLen + (size_t)c0 * st;
        if constexpr (std::is_same_v<K, KindU16>) {
            if (wide) {
                columnsMapAvx512(a, b, o, C, m, nm.wt);
                continue;
            }
            if (avx2) {
                columnsMapAvx2(a, b, o, C, m, nm.wt);
                continue;
            }
        }
        if constexpr (std::is_same_v<K, KindRGB48>) {
            if (wideRGB48) {
                columnsRGB48Avx512(a, b, o, C, m * 3, nm.wt24, y + 1 < h ? rowAt(std::max(y + 1 - r, 0)) : nullptr,
                                   o + rowLen);
                continue;
            }
        }
        if constexpr (std::is_same_v<K, KindGlow>) {
            if (wideGlow) {
                const int k0 = columnsGlowAvx512(a, b, o, C, m, nm.wt);
                for (int k = k0; k < m; ++k)
                    for (int c = 0; c < n; ++c) {
                        const int i = k * st + K::ch[c];
                        o[i] = K::V(C[k * n + c], nm);
                        C[k * n + c] += (S)a[i] - (S)b[i];
                    }
                continue;
            }
        }
        if constexpr (st == n) {
            // Every sample of the strip is blurred: one flat loop the compiler can vectorise.
            int i = 0;
            if constexpr (std::is_same_v<K, KindRGB48>)
                if (avx2RGB48) i = columnsRGB48Avx2(a, b, o, C, m * st, nm.wt24);
            for (; i < m * st; ++i) {
                o[i] = K::V(C[i], nm);
                C[i] += (S)a[i] - (S)b[i];
            }
        } else {
            for (int k = 0; k < m; ++k)
                for (int c = 0; c < n; ++c) {
                    const int i = k * st + K::ch[c];
                    o[i] = K::V(C[k * n + c], nm);
                    C[k * n + c] += (S)a[i] - (S)b[i];
                }
        }
    }
}

// Vertical pass with row indexes taken modulo the height (single-channel maps, all columns).
template <class K>
void columnsWrap(const typename K::E* t, typename K::E* out, int w, int h, int r, typename K::S* C,
                 const Norm& nm) {
    using S = typename K::S;
    auto mod = [h](long long i) { return (int)(((i % h) + h) % h); };
    for (int k = 0; k < w; ++k) C[k] = 0;
    for (int i = 0, row = mod(-r); i < 2 * r + 1; ++i, row = row + 1 == h ? 0 : row + 1) {
        const typename K::E* p = t + (size_t)row * w;
        for (int k = 0; k < w; ++k) C[k] += (S)p[k];
    }
    for (int y = 0, ra = mod(r + 1), rb = mod(-r); y < h; ++y) {
        const typename K::E* a = t + (size_t)ra * w;
        const typename K::E* b = t + (size_t)rb * w;
        typename K::E* o = out + (size_t)y * w;
        for (int k = 0; k < w; ++k) {
            o[k] = K::V(C[k], nm);
            C[k] += (S)a[k] - (S)b[k];
        }
        ra = ra + 1 == h ? 0 : ra + 1;
        rb = rb + 1 == h ? 0 : rb + 1;
    }
}

// ---- Radius schedules ----------------------------------------------------------------------

// Radius of pass k: either R / n for every pass, or min(rem, step) with rem the radius left.
struct Schedule {
    long long R = 0, step = 0;
    int n = 0;
    bool remainder = false;
    static Schedule quotient(int R, int n) {
        Schedule s;
        s.n = n;
        s.step = n > 0 ? R / n : 0;
        return s;
    }
    static Schedule rest(int R, int n, long long step) {
        Schedule s;
        s.n = n;
        s.R = R;
        s.step = step;
        s.remainder = true;
        return s;
    }
    // Radius of pass k, lowered below the row length (and the sum limit of integer kinds);
    // 0 means the pass does nothing.
    int at(int k, int width, bool integer) const {
        long long r = step;
        if (remainder) r = std::clamp(R - (long long)k * step, 0LL, step);
        r = std::min<long long>(r, width - 1);
        if (integer) r = std::min<long long>(r, kMaxIntRadius);
        return r < 1 ? 0 : (int)r;
    }
};

// ---- Multi-threaded driver -----------------------------------------------------------------

template <class K>
struct BlurJob {
    int w, h, r;
    const typename K::E* in;
    typename K::E* out;
    typename K::S* sums;     // column sums, w x nch
    typename K::S* rowSums;  // rowSumStride elements of running sums per job, or null
    size_t ringRows;         // rows of the horizontally blurred image kept (slot = row mod ringRows)
    int rowBase;             // first row of a row stage
    int y0, y1;              // output rows of a column stage
    int rowCount;            // rows of a row stage in column strips
    size_t rowSumStride;     // rowSumElems at the largest radius of the run
};

// Horizontal pass over rows rowBase + [ystart, yend) of `in` into their slots of `out`.
template <class K>
void rowWorker(TaskFuncParams job) {
    const BlurJob<K>* b = static_cast<const BlurJob<K>*>(job.context);
    const Norm nm(b->r);
    const size_t rowLen = (size_t)b->w * K::stride;
    typename K::S* rs = b->rowSums ? b->rowSums + job.jobindex * b->rowSumStride : nullptr;
    const bool wide = MP_SimdLevelInUse() == MP_SimdLevel::AVX512;
    [[maybe_unused]] const bool avx2 = std::is_same_v<K, KindRGB48> && rgb48Avx2();
    for (u32 j = job.ystart; j < job.yend; ++j) {
        const size_t y = (size_t)b->rowBase + j;
        if constexpr (std::is_same_v<K, KindRGB48>) {
            if (wide && rs) {
                rowRGB48Avx512(b->in + y * rowLen, b->out + y % b->ringRows * rowLen, b->w, b->r, nm.wt24,
                               reinterpret_cast<u32*>(rs), j + 1 < job.yend ? b->in + (y + 1) * rowLen : nullptr);
                continue;
            }
            if (avx2 && rs) {
                rowRGB48Avx2(b->in + y * rowLen, b->out + y % b->ringRows * rowLen, b->w, b->r, nm.wt24,
                             reinterpret_cast<u32*>(rs), j + 1 < job.yend ? b->in + (y + 1) * rowLen : nullptr);
                continue;
            }
        }
        if constexpr (std::is_same_v<K, KindGlow>) {
            if (wide && rs) {
                rowGlowAvx512(b->in + y * rowLen, b->out + y % b->ringRows * rowLen, b->w, b->r, nm.wt,
                              reinterpret_cast<u32*>(rs), j + 1 < job.yend ? b->in + (y + 1) * rowLen : nullptr);
                continue;
            }
        }
        if constexpr (std::is_same_v<K, KindU16>) {
            if (rs && mapAvx2()) {
                rowClampMapAvx2(b->in + y * rowLen, b->out + y % b->ringRows * rowLen, b->w, b->r, nm.wt,
                                reinterpret_cast<u32*>(rs));
                continue;
            }
        }
        rowClamp<K>(b->in + y * rowLen, b->out + y % b->ringRows * rowLen, b->w, b->r, nm, rs, wide);
    }
}

// Row bands over one picture: band b is the rows [b h / bands, (b + 1) h / bands).
inline int bandStartOf(int b, int h, int bands) { return (int)((long long)b * h / bands); }

// Rows kept around the band boundaries of a pass in place: block b holds the rows
// [B - keep, B + keep) around the first row B of band b + 1, as they were before the run (the
// neighbouring job overwrites them while this one still reads them). Copies the kept rows
// [i0, i1) of all blocks; rows of `rowLen` elements.
template <class E>
void copyKeptRows(const E* img, E* kept, size_t rowLen, int h, int bands, int keep, u32 i0, u32 i1) {
    const u32 per = 2 * (u32)keep;
    for (u32 i = i0; i < i1; ++i) {
        const int b = (int)(i / per), y = bandStartOf(b + 1, h, bands) - keep + (int)(i % per);
        if (y >= 0 && y < h) std::memcpy(kept + (size_t)i * rowLen, img + (size_t)y * rowLen, rowLen * sizeof(E));
    }
}

// Input row y as it was before the run, for the job of band `band` (rows [y0, y1)): its own rows
// from the picture (each read before the job writes it), the others from the rows kept.
template <class E>
const E* rowBeforeRun(const E* img, const E* kept, size_t rowLen, int h, int bands, int keep, int y, int y0, int y1,
                      int band) {
    if (!kept || (y >= y0 && y < y1)) return img + (size_t)y * rowLen;
    const int b = y < y0 ? band - 1 : band;
    return kept + ((size_t)b * 2 * keep + (size_t)(y - (bandStartOf(b + 1, h, bands) - keep))) * rowLen;
}

// How many row bands the jobs of a 16-bit map pass take (1: column strips instead). Two jobs
// writing beside each other in every row of the picture slow each other down (each core's
// prefetches pull in the lines the other is writing), so where one strip covers the whole row
// (`strips` when laid out for one job) each job takes a band of whole rows, provided the bands
// are tall enough for the `edge` rows worked twice at each boundary to cost little.
inline int mapRowBands(int jobs, int strips, int h, int edge) {
    return jobs > 1 && strips == 1 && (long long)h >= 2LL * jobs * edge ? jobs : 1;
}

// Columns [c0, c1) of strip i of N, as the column stage splits them.
inline void stripColumns(long long i, long long N, int w, int* c0, int* c1) {
    *c0 = (int)(i * w / N);
    *c1 = (int)std::min<long long>((i + 1) * w / N, w);
}

// Horizontal pass of the 16-bit map with AVX-512 over rows rowBase + [0, rowCount), in the
// column strips of the column stage (strip = job i of N): each thread then reads back the ring
// columns it wrote itself instead of rows another core wrote.
void mapRowStripWorker(TaskFuncParams job) {
    const BlurJob<KindU16>* b = static_cast<const BlurJob<KindU16>*>(job.context);
    int c0, c1;
    stripColumns(job.jobindex, job.jobcount, b->w, &c0, &c1);
    if (c1 <= c0) return;
    const int wt = Norm(b->r).wt;
    u32* prefix = reinterpret_cast<u32*>(b->rowSums + job.jobindex * (size_t)b->w);
    for (int j = 0; j < b->rowCount; ++j) {
        const size_t y = (size_t)b->rowBase + j;
        rowClampMapAvx512(b->in + y * b->w + std::max(c0 - b->r, 0), b->out + y % b->ringRows * b->w + c0, b->w, b->r, wt,
                          c0, c1, prefix);
    }
}

// One pass of the 16-bit map with AVX-512 from `in` into another buffer `out`, in column strips
// of whole height: each job takes a run of strips and walks each strip down the picture, blurring
// row y + r + 1 across into its own ring of 2r + 2 rows just before output row y needs it. A pass
// is one run on the pool instead of two per stripe of rows, and the ring stays in the core's
// caches. The sums and their normalisation are those of the row and column passes.
struct MapStripPass {
    const u16* in;
    u16* out;
    int w, h, r;
    int strips, stripW;  // strip count and width (a multiple of 16; the last strip may be narrower)
    int ringRows;        // min(h, 2r + 2)
    int bands;           // row bands, one per job (1: every job takes whole-height strips)
    size_t perJob;       // 32-bit words of one job's block: column sums, prefix sums, ring
    u32* blocks;
};

// Strip width of a pass: the widest multiple of 16 whose ring stays within about 4 MB (narrower
// strips, whose rings would fit the second-level cache, cost more in margins and short row
// pieces than they save), with at least as many strips as jobs when the row is wide enough.
void mapStripLayout(int w, int h, int r, int jobs, int* strips, int* stripW, int* ringRows, size_t* perJob) {
    *ringRows = std::min(h, 2 * r + 2);
    const long long widest = std::max(64LL, (4194304LL / (2LL * *ringRows)) & ~15LL);
    long long n = std::max<long long>((w + widest - 1) / widest, jobs);
    const long long sw = std::max(16LL, ((w + n - 1) / n + 15) & ~15LL);
    *stripW = (int)sw;
    *strips = (int)((w + sw - 1) / sw);
    // Column sums (stripW), prefix sums (stripW + 2r, 16 more for the vector steps), the ring.
    const size_t words = (size_t)sw + (size_t)sw + 2 * (size_t)r + 16 + ((size_t)*ringRows * (size_t)sw + 1) / 2;
    *perJob = (words + 15) & ~(size_t)15;
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC push_options
#pragma GCC target("avx512f,avx512bw,avx512vl,avx512dq")
// Column sums of output row y0 from the rows in a ring of `ringRows` slots (row k in slot
// k mod ringRows, `stride` samples apart): the rows of the window [y0 - r, y0 + r] clamped to the
// picture's rows [0, h), each edge row repeated as often as the window reaches past it (as
// columnsClamp). Every row of the clamped window must be in the ring.
void startColumnSumsAt(int* C, int m, int r, int y0, int h, const u16* ring, size_t stride, int ringRows) {
    const int a = std::max(y0 - r, 0), b = std::min(y0 + r, h - 1);
    const int before = std::max(r - y0, 0), after = std::max(y0 + r - (h - 1), 0);
    const u16* first = ring;
    const u16* last = ring + (size_t)((h - 1) % ringRows) * stride;
    for (int k = 0; k < m; k += 16) {
        const __mmask16 lanes = m - k >= 16 ? (__mmask16)0xFFFF : (__mmask16)((1u << (m - k)) - 1u);
        auto at = [&](const u16* row) {
            return _mm512_cvtepu16_epi32(_mm256_maskz_loadu_epi16(lanes, row + k));
        };
        __m512i s = _mm512_setzero_si512();
        if (before > 0) s = _mm512_mullo_epi32(_mm512_set1_epi32(before), at(first));
        if (after > 0) s = _mm512_add_epi32(s, _mm512_mullo_epi32(_mm512_set1_epi32(after), at(last)));
        for (int y = a; y <= b; ++y) s = _mm512_add_epi32(s, at(ring + (size_t)(y % ringRows) * stride));
        _mm512_mask_storeu_epi32(C + k, lanes, s);
    }
}
#pragma GCC pop_options
#pragma GCC diagnostic pop

void mapStripWorker(TaskFuncParams job) {
    const MapStripPass* p = static_cast<const MapStripPass*>(job.context);
    const int w = p->w, h = p->h, r = p->r, stripW = p->stripW;
    // A band of whole rows (one strip; the input is another buffer, so no row is overwritten
    // before a neighbour reads it), otherwise a run of whole-height strips.
    const bool banded = p->bands > 1;
    const int s0 = banded ? 0 : (int)((long long)job.jobindex * p->strips / job.jobcount);
    const int s1 = banded ? p->strips : (int)((long long)(job.jobindex + 1) * p->strips / job.jobcount);
    const int y0 = banded ? (int)((long long)job.jobindex * h / p->bands) : 0;
    const int y1 = banded ? (int)((long long)(job.jobindex + 1) * h / p->bands) : h;
    u32* block = p->blocks + job.jobindex * p->perJob;
    int* C = reinterpret_cast<int*>(block);
    u32* prefix = block + stripW;
    u16* ring = reinterpret_cast<u16*>(prefix + stripW + 2 * r + 16);
    const int wt = Norm(r).wt;
    for (int s = s0; s < s1; ++s) {
        const int c0 = s * stripW, c1 = std::min(c0 + stripW, w), m = c1 - c0;
        auto slot = [&](int row) { return ring + (size_t)(row % p->ringRows) * stripW; };
        auto across = [&](int row) {
            rowClampMapAvx512(p->in + (size_t)row * w + std::max(c0 - r, 0), slot(row), w, r, wt, c0, c1, prefix);
        };
        for (int y = std::max(y0 - r, 0); y <= std::min(y0 + r, h - 1); ++y) across(y);
        startColumnSumsAt(C, m, r, y0, h, ring, stripW, p->ringRows);
        for (int y = y0; y < y1; ++y) {
            if (y + r + 1 <= h - 1) across(y + r + 1);
            columnsMapAvx512(slot(std::min(y + r + 1, h - 1)), slot(std::max(y - r, 0)), p->out + (size_t)y * w + c0,
                             C, m, wt);
        }
    }
}

// Two passes of the 16-bit map in place, fused per column strip: pass 1 runs over the strip
// widened by pass 2's radius (the extra columns are computed twice, by both neighbours), and each
// of its output rows goes straight into pass 2's row blur, so the picture is read and written
// once instead of twice. A strip writes only its own columns, and a row only after every input
// row it still needs was read; the columns a strip reads from its neighbours (the margins) are
// saved before the run, since the neighbours overwrite them.
struct FusedMapPasses {
    u16* img;
    int w, h, r1, r2;
    int strips, stripW;
    int ring1, ring2;         // rows of the two rings: min(h, 2r + 2)
    size_t perJob;            // 32-bit words of one job's block
    u32* blocks;
    u16* margins;             // per strip: h rows of its left then right margin
    const size_t* marginAt;   // per strip: offset of its margins
    int bands;                // row bands, one per job (1: every job takes whole columns)
    int keep;                 // rows kept around each band boundary: r1 + r2 + 2 either side
    u16* kept;                // per boundary b (the first row B of band b + 1): rows [B - keep, B + keep)
    MP_MapLoad load;          // applied to every input sample first, or null
    const void* loadContext;
    bool ranges;              // whether the jobs keep the range of what they write
    mutable u16 lo[256], hi[256];  // per job: the smallest and largest sample written
    int bandStart(int b) const { return bandStartOf(b, h, bands); }
    const u16* inputRow(int y, int y0, int y1, int band) const {
        return rowBeforeRun<u16>(img, kept, (size_t)w, h, bands, keep, y, y0, y1, band);
    }
    // Columns of strip s: its own [c0, c1), pass 1's [e0, e1), the input's [i0, i1).
    void columns(int s, int* c0, int* c1, int* e0, int* e1, int* i0, int* i1) const {
        *c0 = s * stripW;
        *c1 = std::min(*c0 + stripW, w);
        *e0 = std::max(*c0 - r2, 0);
        *e1 = std::min(*c1 + r2, w);
        *i0 = std::max(*e0 - r1, 0);
        *i1 = std::min(*e1 + r1, w);
    }
};

void fusedMapLayout(int w, int h, int r1, int r2, int jobs, int* strips, int* stripW, size_t* perJob) {
    const long long rows = std::min(h, 2 * r1 + 2) + std::min(h, 2 * r2 + 2);
    // Both rings within about 6 MB; strips of whole cache lines where the rows are.
    const long long widest = std::max(64LL, (6291456LL / (2LL * rows)) & ~31LL);
    const long long n = std::max<long long>((w + widest - 1) / widest, jobs);
    const long long sw = std::max(32LL, ((w + n - 1) / n + 31) & ~31LL);
    *stripW = (int)sw;
    *strips = (int)((w + sw - 1) / sw);
    const size_t e = (size_t)sw + 2 * (size_t)r2, in = e + 2 * (size_t)r1;
    // Column sums of both passes, prefix sums (or the short windows' rows, 48 words around
    // them), the rings and the input piece.
    const size_t halfWords = (size_t)std::min(h, 2 * r1 + 2) * e + (size_t)std::min(h, 2 * r2 + 2) * (size_t)sw +
                             (in + 32);
    const size_t words = e + (size_t)sw + in + 48 + (halfWords + 1) / 2;
    *perJob = (words + 15) & ~(size_t)15;
}

// Saves the margins of every strip for the rows [ystart, yend).
void fusedMarginWorker(TaskFuncParams job) {
    const FusedMapPasses* p = static_cast<const FusedMapPasses*>(job.context);
    for (int s = 0; s < p->strips; ++s) {
        int c0, c1, e0, e1, i0, i1;
        p->columns(s, &c0, &c1, &e0, &e1, &i0, &i1);
        const size_t lw = (size_t)(c0 - i0), rw = (size_t)(i1 - c1);
        if (lw + rw == 0) continue;
        for (u32 y = job.ystart; y < job.yend; ++y) {
            const u16* row = p->img + (size_t)y * p->w;
            u16* m = p->margins + p->marginAt[s] + (size_t)y * (lw + rw);
            std::memcpy(m, row + i0, lw * sizeof(u16));
            std::memcpy(m + lw, row + c1, rw * sizeof(u16));
        }
    }
}

// Keeps the rows around every band boundary, rows [ystart, yend) of all boundaries' blocks.
void fusedKeepWorker(TaskFuncParams job) {
    const FusedMapPasses* p = static_cast<const FusedMapPasses*>(job.context);
    copyKeptRows<u16>(p->img, p->kept, (size_t)p->w, p->h, p->bands, p->keep, job.ystart, job.yend);
}

void fusedMapWorker(TaskFuncParams job) {
    const FusedMapPasses* p = static_cast<const FusedMapPasses*>(job.context);
    const int w = p->w, h = p->h, r1 = p->r1, r2 = p->r2, stripW = p->stripW;
    // A row band of whole rows (one strip); otherwise a run of whole-height strips.
    const bool banded = p->bands > 1;
    const int band = banded ? (int)job.jobindex : 0;
    const int s0 = banded ? 0 : (int)((long long)job.jobindex * p->strips / job.jobcount);
    const int s1 = banded ? p->strips : (int)((long long)(job.jobindex + 1) * p->strips / job.jobcount);
    const int y0 = p->bandStart(band), y1 = banded ? p->bandStart(band + 1) : h;
    const size_t eMax = (size_t)stripW + 2 * (size_t)r2, inMax = eMax + 2 * (size_t)r1;
    u32* block = p->blocks + job.jobindex * p->perJob;
    int* C1 = reinterpret_cast<int*>(block);
    int* C2 = C1 + eMax;
    u32* prefix = reinterpret_cast<u32*>(C2 + stripW);
    // Sixteen words before the rows of windowsDirectMap and thirty-two after (a vector beyond the
    // last one read whole).
    u32* grid = prefix + 16;
    u16* ring1 = reinterpret_cast<u16*>(prefix + inMax + 48);
    u16* ring2 = ring1 + (size_t)p->ring1 * eMax;
    u16* piece = ring2 + (size_t)p->ring2 * stripW;
    const int wt1 = Norm(r1).wt, wt2 = Norm(r2).wt;
    u16 lo = 65535, hi = 0;
    // The vector steps' range by lane.
    u32 least[16], most[16];
    std::fill_n(least, 16, 65535u);
    std::fill_n(most, 16, 0u);
    // A picture the last-level cache holds is read in place when a strip is the whole row; a
    // larger one comes from memory, where copying the row first (the copy keeps many more loads
    // in flight than the scan) is faster.
    const bool inCache = (size_t)w * (size_t)h * sizeof(u16) <= kCachedPictureBytes;
    for (int s = s0; s < s1; ++s) {
        int c0, c1, e0, e1, i0, i1;
        p->columns(s, &c0, &c1, &e0, &e1, &i0, &i1);
        const int m = c1 - c0, me = e1 - e0;
        const size_t lw = (size_t)(c0 - i0), rw = (size_t)(i1 - c1);
        const u16* margins = p->margins + p->marginAt[s];
        auto slot1 = [&](int row) { return ring1 + (size_t)(row % p->ring1) * me; };
        auto slot2 = [&](int row) { return ring2 + (size_t)(row % p->ring2) * m; };
        // Pass 1's row blur of the input columns [i0, i1), which `in` holds.
        auto rowBlur1 = [&](const u16* in, int y) {
            if (r1 <= kDirectRadius) {
                const int at = i0 - (e0 - r1);
                widenPaddedRow(in, i1 - i0, grid, at, me + 2 * r1);
                windowsDirectMap(grid, at, slot1(y), me, r1, wt1);
            } else {
                rowClampMapAvx512(in, slot1(y), w, r1, wt1, e0, e1, prefix);
            }
        };
        // Pass 1 across input row y: its own columns from the picture, the rest from the margins.
        auto across1 = [&](int y) {
            const u16* own = p->inputRow(y, y0, y1, band) + c0;
            if (lw + rw == 0 && !p->load && inCache) {  // the strip is the whole row: read it in place
                rowBlur1(own, y);
                return;
            }
            const u16* mg = margins + (size_t)y * (lw + rw);
            if (p->load && inCache) {
                // Straight from the picture and the margins into the piece (the load works sample
                // by sample); a picture from memory is copied first, as above.
                if (lw > 0) p->load(p->loadContext, mg, piece, lw);
                p->load(p->loadContext, own, piece + lw, (size_t)m);
                if (rw > 0) p->load(p->loadContext, mg + lw, piece + lw + m, rw);
            } else {
                std::memcpy(piece, mg, lw * sizeof(u16));
                std::memcpy(piece + lw, own, (size_t)m * sizeof(u16));
                std::memcpy(piece + lw + m, mg + lw, rw * sizeof(u16));
                if (p->load) p->load(p->loadContext, piece, piece, lw + (size_t)m + rw);
            }
            rowBlur1(piece, y);
        };
        // Pass 1's output rows in order, each blurred across by pass 2 into its ring.
        // Pass 1 starts at the first of its rows that pass 2's first output row needs.
        const int p0 = std::max(y0 - r2, 0);
        int next1 = p0;
        auto down1 = [&] {
            const int y = next1++;
            if (y + r1 + 1 <= h - 1) across1(y + r1 + 1);
            // Pass 2's row piece is pass 1's columns [e0, e1), so its prefix sums (or, for short
            // windows, its samples) come straight from pass 1's output row.
            const u16* a = slot1(std::min(y + r1 + 1, h - 1));
            const u16* b = slot1(std::max(y - r1, 0));
            if (r2 <= kDirectRadius) {
                const int at = e0 - (c0 - r2);
                columnsHandOnMapAvx512<false>(a, b, C1, me, wt1, grid);
                padRow(grid, at, me, m + 2 * r2);
                windowsDirectMap(grid, at, slot2(y), m, r2, wt2);
            } else {
                columnsHandOnMapAvx512<true>(a, b, C1, me, wt1, prefix);
                windowsMapAvx512(prefix, slot2(y), w, r2, wt2, c0, c1);
            }
        };
        for (int y = std::max(p0 - r1, 0); y <= std::min(p0 + r1, h - 1); ++y) across1(y);
        startColumnSumsAt(C1, me, r1, p0, h, ring1, me, p->ring1);
        for (int y = p0; y <= std::min(y0 + r2, h - 1); ++y) down1();
        startColumnSumsAt(C2, m, r2, y0, h, ring2, m, p->ring2);
        for (int y = y0; y < y1; ++y) {
            if (y + r2 + 1 <= h - 1) down1();
            u16* out = p->img + (size_t)y * w + c0;
            if (p->ranges)
                columnsMapRangeAvx512(slot2(std::min(y + r2 + 1, h - 1)), slot2(std::max(y - r2, 0)), out, C2, m,
                                      wt2, least, most, &lo, &hi);
            else
                columnsMapAvx512(slot2(std::min(y + r2 + 1, h - 1)), slot2(std::max(y - r2, 0)), out, C2, m, wt2);
        }
    }
    for (int k = 0; k < 16; ++k) lo = (u16)std::min<u32>(lo, least[k]), hi = (u16)std::max<u32>(hi, most[k]);
    p->lo[job.jobindex] = lo;
    p->hi[job.jobindex] = hi;
}

// Runs FusedMapPasses on `img`; MP_ABORTED (img untouched) when aborted before the fused run.
// With `range`, the smallest and largest sample of the result land in range[0] and range[1].
int fusedMapPasses(int r1, int r2, int w, int h, u16* img, MP_MapLoad load = nullptr, const void* loadContext = nullptr,
                   int* range = nullptr) {
    const int jobs = MP_BandJobs();
    FusedMapPasses p{};
    p.load = load;
    p.loadContext = loadContext;
    p.ranges = range != nullptr;
    for (int i = 0; i < 256; ++i) p.lo[i] = 65535, p.hi[i] = 0;
    p.img = img;
    p.w = w;
    p.h = h;
    p.r1 = r1;
    p.r2 = r2;
    p.ring1 = std::min(h, 2 * r1 + 2);
    p.ring2 = std::min(h, 2 * r2 + 2);
    // Rows computed twice at the band boundaries: pass 1's r2 rows either side.
    p.keep = r1 + r2 + 2;
    fusedMapLayout(w, h, r1, r2, 1, &p.strips, &p.stripW, &p.perJob);
    p.bands = mapRowBands(jobs, p.strips, h, p.keep);
    if (p.bands == 1) fusedMapLayout(w, h, r1, r2, jobs, &p.strips, &p.stripW, &p.perJob);
    size_t* marginAt = new (std::nothrow) size_t[p.strips];
    if (!marginAt) return MP_OUTOFMEMORY;
    size_t total = 0;
    for (int s = 0; s < p.strips; ++s) {
        int c0, c1, e0, e1, i0, i1;
        p.columns(s, &c0, &c1, &e0, &e1, &i0, &i1);
        marginAt[s] = total;
        total += (size_t)(c0 - i0 + i1 - c1) * (size_t)h;
    }
    p.marginAt = marginAt;
    p.blocks = new (std::nothrow) u32[p.perJob * jobs];
    p.margins = p.blocks ? new (std::nothrow) u16[std::max<size_t>(total, 1)] : nullptr;
    const int keptRows = (p.bands - 1) * 2 * p.keep;
    u16* kept = p.margins && keptRows > 0 ? MP_NewLarge<u16>((size_t)keptRows * (size_t)w) : nullptr;
    p.kept = kept;
    int rc = MP_SUCCESS;
    if (!p.blocks || !p.margins || (keptRows > 0 && !kept)) {
        rc = MP_OUTOFMEMORY;
    } else {
        TaskFuncParams t{};
        t.context = &p;
        if (total > 0) rc = MP_RunBands(fusedMarginWorker, t, h, 1, 0, false);
        if (rc == MP_SUCCESS && keptRows > 0) rc = MP_RunBands(fusedKeepWorker, t, keptRows, 1, 0, false);
        if (rc == MP_SUCCESS && MP_UI_GetAbort()) rc = MP_ABORTED;
        if (rc == MP_SUCCESS) MP_RunBandsComplete(fusedMapWorker, t, jobs, 1, jobs);
        if (rc == MP_SUCCESS && range) {
            range[0] = 65535, range[1] = 0;
            for (int i = 0; i < jobs; ++i) range[0] = std::min<int>(range[0], p.lo[i]), range[1] = std::max<int>(range[1], p.hi[i]);
        }
    }
    delete[] kept;
    delete[] p.margins;
    delete[] p.blocks;
    delete[] marginAt;
    return rc;
}

struct MapCopyJob {
    const u16* from;
    u16* to;
    size_t w;
};
void mapCopyWorker(TaskFuncParams job) {
    const MapCopyJob* c = static_cast<const MapCopyJob*>(job.context);
    std::memcpy(c->to + job.ystart * c->w, c->from + job.ystart * c->w, (job.yend - job.ystart) * c->w * sizeof(u16));
}

// The active passes `radii` (count n) of the 16-bit map in fused strips. Out of place (n = 1)
// straight into dst; in place through `temp` (a whole image), the passes alternating between
// temp and dst and an odd count copied back. Passes before the first write into dst may be
// aborted; from it on the run completes.
int mapStripPasses(const int* radii, int n, int w, int h, const u16* src, u16* dst, u16* temp) {
    const int jobs = MP_BandJobs();
    size_t perJob = 0;
    for (int k = 0; k < n; ++k) {
        int strips, stripW, ringRows;
        size_t words;
        // Blocks for either split of a pass: column strips of all jobs, or whole rows.
        for (int split : {jobs, 1}) {
            mapStripLayout(w, h, radii[k], split, &strips, &stripW, &ringRows, &words);
            perJob = std::max(perJob, words);
        }
    }
    u32* blocks = new (std::nothrow) u32[perJob * jobs];
    if (!blocks) return MP_OUTOFMEMORY;
    const bool inPlace = src == dst;
    MapStripPass pass{};
    pass.w = w;
    pass.h = h;
    pass.blocks = blocks;
    pass.perJob = perJob;
    TaskFuncParams t{};
    t.context = &pass;
    const u16* input = src;
    int rc = MP_SUCCESS;
    bool committed = false;
    for (int k = 0; k < n && rc == MP_SUCCESS; ++k) {
        // In place the passes land in temp, dst, temp, ...
        u16* output = !inPlace || k % 2 == 1 ? dst : temp;
        size_t words;
        mapStripLayout(w, h, radii[k], 1, &pass.strips, &pass.stripW, &pass.ringRows, &words);
        pass.bands = mapRowBands(jobs, pass.strips, h, radii[k] + 1);
        if (pass.bands == 1) mapStripLayout(w, h, radii[k], jobs, &pass.strips, &pass.stripW, &pass.ringRows, &words);
        pass.in = input;
        pass.out = output;
        pass.r = radii[k];
        if (output == dst && !committed) {
            if (MP_UI_GetAbort()) {
                rc = MP_ABORTED;
                break;
            }
            committed = true;
        }
        if (committed) {
            MP_RunBandsComplete(mapStripWorker, t, jobs, 1, jobs);
        } else {
            rc = MP_RunBands(mapStripWorker, t, jobs, 1, 0, false, jobs);
            if (rc == MP_SUCCESS && MP_UI_GetAbort()) rc = MP_ABORTED;
        }
        input = output;
    }
    if (rc == MP_SUCCESS && input != dst) {
        if (!committed && MP_UI_GetAbort()) {
            rc = MP_ABORTED;
        } else {
            MapCopyJob c{input, dst, (size_t)w};
            TaskFuncParams ct{};
            ct.context = &c;
            MP_RunBandsComplete(mapCopyWorker, ct, h);
        }
    }
    delete[] blocks;
    return rc;
}

// Vertical pass of one column strip (job i of N) over the output rows [y0, y1).
template <class K>
void columnWorker(TaskFuncParams job) {
    const BlurJob<K>* b = static_cast<const BlurJob<K>*>(job.context);
    int c0, c1;
    stripColumns(job.jobindex, job.jobcount, b->w, &c0, &c1);
    if (c1 <= c0) return;
    columnsClamp<K>(b->in, b->ringRows, b->out, b->w, b->h, b->r, c0, c1, b->y0, b->y1,
                    b->sums + (size_t)c0 * K::nch, Norm(b->r));
}

// Column sums of output row y0 (as columnsClamp carries them down from row 0, exact for integer
// kinds) from its clamped window: rows [y0 - r, y0 + r] within the picture, the first and last
// rows repeated as often as the window reaches past them. Row i of the horizontally blurred image
// t sits in slot i mod ringRows; every row of the clamped window must be there.
template <class K>
void startColumnSumsClamp(typename K::S* C, const typename K::E* t, size_t ringRows, int w, int h, int r, int y0) {
    using S = typename K::S;
    constexpr int st = K::stride, n = K::nch;
    const size_t rowLen = (size_t)w * st;
    auto rowAt = [&](int i) { return t + (size_t)i % ringRows * rowLen; };
    const int a = std::max(y0 - r, 0), b = std::min(y0 + r, h - 1);
    const S before = (S)std::max(r - y0, 0), after = (S)std::max(y0 + r - (h - 1), 0);
    auto addRow = [&](const typename K::E* row, S times) {
        if constexpr (st == n) {  // every sample: one flat loop the compiler can vectorise
            for (size_t i = 0; i < rowLen; ++i) C[i] += times * (S)row[i];
        } else {
            for (int k = 0; k < w; ++k)
                for (int c = 0; c < n; ++c) C[k * n + c] += times * (S)row[k * st + K::ch[c]];
        }
    };
    std::fill(C, C + (size_t)w * n, (S)0);
    if (before > 0) addRow(rowAt(0), before);
    if (after > 0) addRow(rowAt(h - 1), after);
    for (int y = a; y <= b; ++y) addRow(rowAt(y), 1);
}

// The vertical pass alone in row bands (the band of rows [ystart, yend) per job, its column sums
// started from the clamped window at its first row); `in` holds the whole picture.
void columnBandWorkerRGB48(TaskFuncParams job) {
    const BlurJob<KindRGB48>* b = static_cast<const BlurJob<KindRGB48>*>(job.context);
    int* C = b->sums + (size_t)job.jobindex * (size_t)b->w * 3;
    const int y0 = (int)job.ystart, y1 = (int)job.yend;
    if (y0 > 0) startColumnSumsClamp<KindRGB48>(C, b->in, (size_t)b->h, b->w, b->h, b->r, y0);
    columnsClamp<KindRGB48>(b->in, (size_t)b->h, b->out, b->w, b->h, b->r, 0, b->w, y0, y1, C, Norm(b->r));
}

// One pass of an integer kind in row bands, one per job: each job walks its band of whole rows,
// blurring input row y + r + 1 across into its own ring of min(h, 2r + 2) rows just before output
// row y needs it, and starts its column sums from the clamped window at its first row (integer
// sums are exact, so they equal the sums carried down from row 0). A job then reads back only the
// ring rows it wrote itself, no two jobs write beside each other in a row, the ring stays in the
// core's caches and the pass is one run on the pool. In place, the rows within r + 1 of a band
// boundary are kept before the run: the neighbouring job overwrites them while this one still
// needs them.
template <class K>
struct BandPass {
    using E = typename K::E;
    using S = typename K::S;
    const E* in;
    E* out;
    int w, h, r;
    int bands;
    int ringRows;
    size_t ringElems;  // elements of one job's ring
    E* rings;
    size_t sumElems;   // per job: column sums (w x nch), then one row of running sums
    S* sums;
    int keep;          // rows kept either side of a boundary: r + 1
    E* kept;           // in place, per boundary b (the first row B of band b + 1): rows
                       // [B - keep, B + keep) as they were before the run; otherwise null
    MP_MapLoad load;   // 16-bit maps: applied to each input row of the pass first, or null
    const void* loadContext;
    E* loadRows;       // per band: the loaded row (w samples)
    bool ranges;       // 16-bit maps: each band keeps the range of the rows it writes
    mutable u16 lo[256], hi[256];
    int bandStart(int b) const { return bandStartOf(b, h, bands); }
    const E* inputRow(int y, int y0, int y1, int band) const {
        return rowBeforeRun<E>(in, kept, (size_t)w * K::stride, h, bands, keep, y, y0, y1, band);
    }
};

// Keeps the rows around every band boundary, rows [ystart, yend) of all boundaries' blocks.
template <class K>
void bandKeepWorker(TaskFuncParams job) {
    const BandPass<K>* p = static_cast<const BandPass<K>*>(job.context);
    copyKeptRows(p->in, p->kept, (size_t)p->w * K::stride, p->h, p->bands, p->keep, job.ystart, job.yend);
}

template <class K>
void bandWorker(TaskFuncParams job) {
    using E = typename K::E;
    using S = typename K::S;
    const BandPass<K>* p = static_cast<const BandPass<K>*>(job.context);
    const int w = p->w, h = p->h, r = p->r, band = (int)job.jobindex;
    const int y0 = p->bandStart(band), y1 = p->bandStart(band + 1);
    constexpr int st = K::stride, n = K::nch;
    const size_t rowLen = (size_t)w * st;
    const Norm nm(r);
    const bool wide = MP_SimdLevelInUse() == MP_SimdLevel::AVX512;
    [[maybe_unused]] const bool avx2 = std::is_same_v<K, KindRGB48> && rgb48Avx2();
    E* ring = p->rings + (size_t)band * p->ringElems;
    S* C = p->sums + (size_t)band * p->sumElems;
    S* rs = C + (size_t)w * n;
    auto slot = [&](int row) { return ring + (size_t)(row % p->ringRows) * rowLen; };
    auto across = [&](int y) {
        if constexpr (std::is_same_v<K, KindU16>) {
            const E* row = p->inputRow(y, y0, y1, band);
            if (p->load) {
                E* loaded = p->loadRows + (size_t)band * w;
                p->load(p->loadContext, row, loaded, (size_t)w);
                row = loaded;
            }
            if (mapAvx2()) {
                rowClampMapAvx2(row, slot(y), w, r, nm.wt, reinterpret_cast<u32*>(rs));
                return;
            }
            rowClamp<K>(row, slot(y), w, r, nm, rs, wide);
            return;
        }
        if constexpr (std::is_same_v<K, KindRGB48>) {
            if (wide) {
                rowRGB48Avx512(p->inputRow(y, y0, y1, band), slot(y), w, r, nm.wt24, reinterpret_cast<u32*>(rs),
                               y + 1 <= std::min(y1 + r, h - 1) ? p->inputRow(y + 1, y0, y1, band) : nullptr);
                return;
            }
            if (avx2) {
                rowRGB48Avx2(p->inputRow(y, y0, y1, band), slot(y), w, r, nm.wt24, reinterpret_cast<u32*>(rs),
                             y + 1 <= std::min(y1 + r, h - 1) ? p->inputRow(y + 1, y0, y1, band) : nullptr);
                return;
            }
        }
        if constexpr (std::is_same_v<K, KindGlow>) {
            if (wide) {
                rowGlowAvx512(p->inputRow(y, y0, y1, band), slot(y), w, r, nm.wt, reinterpret_cast<u32*>(rs),
                              y + 1 <= std::min(y1 + r, h - 1) ? p->inputRow(y + 1, y0, y1, band) : nullptr);
                return;
            }
        }
        rowClamp<K>(p->inputRow(y, y0, y1, band), slot(y), w, r, nm, rs, wide);
    };
    for (int y = std::max(y0 - r, 0); y <= std::min(y0 + r, h - 1); ++y) across(y);
    // The first band's sums come from columnsClamp.
    if (y0 > 0) startColumnSumsClamp<K>(C, ring, (size_t)p->ringRows, w, h, r, y0);
    for (int y = y0; y < y1; ++y) {
        if (y + r + 1 <= h - 1) across(y + r + 1);
        columnsClamp<K>(ring, (size_t)p->ringRows, p->out, w, h, r, 0, w, y, y + 1, C, nm);
        if constexpr (std::is_same_v<K, KindU16>)
            if (p->ranges) foldRowRange(p->out + (size_t)y * w, w, &p->lo[band], &p->hi[band]);
    }
}

// Staged runner: the stages before the first write into the destination may be aborted (the
// destination then stays as it was); from the first write on, every stage runs to its end.
class Stages {
public:
    // Row stage into a buffer that is not the destination.
    int rows(MP_TaskFunc worker, TaskFuncParams& t, int h) {
        if (committed_) {
            MP_RunBandsComplete(worker, t, h);
            return MP_SUCCESS;
        }
        const int rc = MP_RunBands(worker, t, h, 1, 0, false);
        return rc != MP_SUCCESS ? rc : (MP_UI_GetAbort() ? MP_ABORTED : MP_SUCCESS);
    }
    // Row stage into a buffer that is not the destination, in the column stage's strips.
    int strips(MP_TaskFunc worker, TaskFuncParams& t) {
        const int N = MP_BandJobs();
        if (committed_) {
            MP_RunBandsComplete(worker, t, N, 1, N);
            return MP_SUCCESS;
        }
        const int rc = MP_RunBands(worker, t, N, 1, 0, false, N);
        return rc != MP_SUCCESS ? rc : (MP_UI_GetAbort() ? MP_ABORTED : MP_SUCCESS);
    }
    // Stage that writes the destination: runs column strips, one job per thread.
    void columns(MP_TaskFunc worker, TaskFuncParams& t) {
        committed_ = true;
        const int N = MP_BandJobs();
        MP_RunBandsComplete(worker, t, N, 1, N);
    }
    void rowsToDestination(MP_TaskFunc worker, TaskFuncParams& t, int h) {
        committed_ = true;
        MP_RunBandsComplete(worker, t, h);
    }

private:
    bool committed_ = false;
};

// The passes firstPass..lastActive of an integer kind as BandPass runs in `bands` row bands (1:
// the whole picture as one band on one job); the same samples as the row and column stages.
// Passes before the first write into dst may be aborted; from it on the run completes.
// For 16-bit maps, `load` is applied to every input sample of the first pass and with `range` the
// smallest and largest sample the last pass writes land in range[0] and range[1] (at most 256
// bands).
template <class K>
int bandPasses(const Schedule& sch, int firstPass, int lastActive, int maxR, int bands, int w, int h,
               const typename K::E* src, typename K::E* dst, typename K::E* callerTemp, int* ran,
               MP_MapLoad load = nullptr, const void* loadContext = nullptr, int* range = nullptr) {
    using E = typename K::E;
    using S = typename K::S;
    const size_t rowLen = (size_t)w * K::stride;
    int active = 0;
    for (int k = firstPass; k <= lastActive; ++k) active += sch.at(k, w, K::integer) > 0;
    // Every pass after the first reads dst, as does the first in place.
    const bool anyInPlace = src == dst || active > 1;
    const int maxRing = std::min(h, 2 * maxR + 2);
    const size_t keptRows = bands > 1 && anyInPlace ? (size_t)(bands - 1) * 2 * (size_t)(maxR + 1) : 0;
    const size_t ringElems = (size_t)maxRing * rowLen;
    const size_t ringsAndKept = (size_t)bands * ringElems + keptRows * rowLen;
    // A caller's temporary (a whole image) holds the rings and kept rows when they fit.
    const bool inTemp = callerTemp && (size_t)bands * maxRing + keptRows <= (size_t)h;
    E* block = inTemp ? callerTemp : MP_NewLarge<E>(ringsAndKept);
    BandPass<K> pass{};
    // Column sums and a row of running sums.
    pass.sumElems = (size_t)w * K::nch + rowSumElems<K>(w, maxR);
    S* sums = block ? new (std::nothrow) S[(size_t)bands * pass.sumElems] : nullptr;
    E* loadRows = sums && load ? new (std::nothrow) E[(size_t)bands * rowLen] : nullptr;
    auto release = [&] {
        if (!inTemp) delete[] block;
        delete[] sums;
        delete[] loadRows;
    };
    if (!block || !sums || (load && !loadRows)) {
        release();
        return MP_OUTOFMEMORY;
    }
    pass.w = w;
    pass.h = h;
    pass.bands = bands;
    pass.ringElems = ringElems;
    pass.rings = block;
    pass.sums = sums;
    TaskFuncParams t{};
    t.context = &pass;
    bool committed = false;
    int rc = MP_SUCCESS;
    for (int k = firstPass; k <= lastActive && rc == MP_SUCCESS; ++k) {
        const int r = sch.at(k, w, K::integer);
        if (r < 1) continue;
        pass.r = r;
        pass.ringRows = std::min(h, 2 * r + 2);
        pass.in = *ran == 0 ? src : dst;
        pass.out = dst;
        pass.keep = r + 1;
        pass.kept = bands > 1 && pass.in == dst ? block + (size_t)bands * ringElems : nullptr;
        pass.load = *ran == 0 ? load : nullptr;
        pass.loadContext = loadContext;
        pass.loadRows = loadRows;
        pass.ranges = range && k == lastActive;
        for (int b = 0; b < 256; ++b) pass.lo[b] = 65535, pass.hi[b] = 0;
        if (pass.kept) {
            const int rows = (bands - 1) * 2 * pass.keep;
            if (committed) {
                MP_RunBandsComplete(bandKeepWorker<K>, t, rows);
            } else {
                rc = MP_RunBands(bandKeepWorker<K>, t, rows, 1, 0, false);
                if (rc != MP_SUCCESS) break;
            }
        }
        if (!committed) {
            if (MP_UI_GetAbort()) {
                rc = MP_ABORTED;
                break;
            }
            committed = true;
        }
        MP_RunBandsComplete(bandWorker<K>, t, bands, 1, bands);
        ++*ran;
        if (pass.ranges) {
            range[0] = 65535, range[1] = 0;
            for (int b = 0; b < bands; ++b)
                range[0] = std::min<int>(range[0], pass.lo[b]), range[1] = std::max<int>(range[1], pass.hi[b]);
        }
    }
    release();
    return rc;
}

// Two passes of the 16-bit map in place with the AVX2 row and column steps (radius r1, then r2),
// fused in row bands: each of pass 1's output rows goes straight into pass 2's row blur (through
// the widened row, not stored), so the map is read and written once instead of twice and the
// pool runs once. A band computes pass 1's r2 rows either side of it as well (its neighbours do
// too), and reads input rows up to r1 + r2 + 1 beyond its ends: the rows within keep = r1 + r2 + 2
// of each band boundary are kept before the run, as the neighbouring band overwrites them. The
// rings hold 32-bit words (the row steps' results before the pack), which the column steps read
// without widening. The sums and their normalisation are those of the separate passes, so are
// the samples.
struct FusedBandMapPasses {
    u16* img;
    int w, h, r1, r2;
    int bands;
    int ring1, ring2;    // rows of the two rings: min(h, 2r + 2)
    int keep;
    u16* kept;           // per boundary b: rows [B - keep, B + keep) before the run (null: one band)
    u16* rows;           // per band: ring 1 and ring 2 (rows of 32-bit words), the loaded row
    size_t rowsPerBand;  // samples (an even count: the rings stay on 32-bit words)
    int* sums;           // per band: pass 1's and pass 2's column sums, the widened row
    size_t sumsPerBand;  // words
    MP_MapLoad load;     // applied to each input row first, or null
    const void* loadContext;
    bool ranges;
    mutable u16 lo[256], hi[256];
};

// startColumnSumsClamp of the 16-bit map for a ring of 32-bit words: the same integer sums.
void startColumnSumsWide(int* C, const u32* ring, size_t ringRows, int w, int h, int r, int y0) {
    auto rowAt = [&](int i) { return ring + (size_t)i % ringRows * (size_t)w; };
    const int a = std::max(y0 - r, 0), b = std::min(y0 + r, h - 1);
    const int before = std::max(r - y0, 0), after = std::max(y0 + r - (h - 1), 0);
    std::fill(C, C + w, 0);
    auto addRow = [&](const u32* row, int times) {
        for (int i = 0; i < w; ++i) C[i] += times * (int)row[i];
    };
    if (before > 0) addRow(rowAt(0), before);
    if (after > 0) addRow(rowAt(h - 1), after);
    for (int y = a; y <= b; ++y) addRow(rowAt(y), 1);
}

void fusedBandMapKeepWorker(TaskFuncParams job) {
    const FusedBandMapPasses* p = static_cast<const FusedBandMapPasses*>(job.context);
    copyKeptRows<u16>(p->img, p->kept, (size_t)p->w, p->h, p->bands, p->keep, job.ystart, job.yend);
}

void fusedBandMapWorker(TaskFuncParams job) {
    const FusedBandMapPasses* p = static_cast<const FusedBandMapPasses*>(job.context);
    const int w = p->w, h = p->h, r1 = p->r1, r2 = p->r2, band = (int)job.jobindex;
    const int y0 = bandStartOf(band, h, p->bands), y1 = bandStartOf(band + 1, h, p->bands);
    u32* ring1 = reinterpret_cast<u32*>(p->rows + (size_t)band * p->rowsPerBand);
    u32* ring2 = ring1 + (size_t)p->ring1 * w;
    u16* loaded = reinterpret_cast<u16*>(ring2 + (size_t)p->ring2 * w);
    int* C1 = p->sums + (size_t)band * p->sumsPerBand;
    int* C2 = C1 + w;
    u32* g = reinterpret_cast<u32*>(C2 + w);
    const int wt1 = Norm(r1).wt, wt2 = Norm(r2).wt;
    auto slot1 = [&](int y) { return ring1 + (size_t)(y % p->ring1) * w; };
    auto slot2 = [&](int y) { return ring2 + (size_t)(y % p->ring2) * w; };
    // Pass 1 across input row y.
    auto across1 = [&](int y) {
        const u16* row = rowBeforeRun<u16>(p->img, p->kept, (size_t)w, h, p->bands, p->keep, y, y0, y1, band);
        if (p->load) {
            p->load(p->loadContext, row, loaded, (size_t)w);
            row = loaded;
        }
        rowClampMapAvx2(row, slot1(y), w, r1, wt1, g);
    };
    // Pass 1's output rows in order from the first that pass 2's first output row needs, each
    // blurred across by pass 2 into its ring.
    const int p0 = std::max(y0 - r2, 0);
    int next1 = p0;
    auto down1 = [&] {
        const int y = next1++;
        if (y + r1 + 1 <= h - 1) across1(y + r1 + 1);
        columnsHandOnMapAvx2(slot1(std::min(y + r1 + 1, h - 1)), slot1(std::max(y - r1, 0)), C1, w, wt1, g + 1 + r2);
        padWidenedRow(g, w, r2);
        windowsClampMapAvx2(g, slot2(y), w, r2, wt2);
    };
    for (int y = std::max(p0 - r1, 0); y <= std::min(p0 + r1, h - 1); ++y) across1(y);
    startColumnSumsWide(C1, ring1, (size_t)p->ring1, w, h, r1, p0);
    for (int y = p0; y <= std::min(y0 + r2, h - 1); ++y) down1();
    startColumnSumsWide(C2, ring2, (size_t)p->ring2, w, h, r2, y0);
    u16 lo = 65535, hi = 0;
    for (int y = y0; y < y1; ++y) {
        if (y + r2 + 1 <= h - 1) down1();
        u16* out = p->img + (size_t)y * w;
        columnsMapAvx2(slot2(std::min(y + r2 + 1, h - 1)), slot2(std::max(y - r2, 0)), out, C2, w, wt2);
        if (p->ranges) foldRowRange(out, w, &lo, &hi);
    }
    p->lo[band] = lo;
    p->hi[band] = hi;
}

// The band count of FusedBandMapPasses for the radii (0: the passes do not fuse): one band per
// job, each at least twice its kept rows tall, or the whole picture on one job.
int fusedBandMapBands(int r1, int r2, int h) {
    if (r1 < 1 || r2 < 1) return 0;
    const int jobs = MP_BandJobs();
    const long long b = std::min<long long>(jobs, h / (2LL * (r1 + r2 + 2)));
    if (jobs == 1) return 1;
    return b >= 2 && b <= 256 ? (int)b : 0;
}

// Runs FusedBandMapPasses in `bands` bands (fusedBandMapBands), its rings and kept rows in the
// caller's temporary `temp` (a whole picture) where they fit. MP_ABORTED, map untouched, when
// aborted before the fused run; the range of the result in range[0] and range[1] with `range`.
int fusedBandMapPasses(int r1, int r2, int bands, int w, int h, u16* map, u16* temp, MP_MapLoad load,
                       const void* loadContext, int* range) {
    FusedBandMapPasses p{};
    p.img = map;
    p.w = w;
    p.h = h;
    p.r1 = r1;
    p.r2 = r2;
    p.bands = bands;
    p.ring1 = std::min(h, 2 * r1 + 2);
    p.ring2 = std::min(h, 2 * r2 + 2);
    p.keep = r1 + r2 + 2;
    p.load = load;
    p.loadContext = loadContext;
    p.ranges = range != nullptr;
    p.rowsPerBand = 2 * (size_t)(p.ring1 + p.ring2) * (size_t)w + (((size_t)w + 1) & ~(size_t)1);
    const size_t keptRows = bands > 1 ? (size_t)(bands - 1) * 2 * (size_t)p.keep : 0;
    const size_t samples = (size_t)bands * p.rowsPerBand + keptRows * (size_t)w;
    // The caller's temporary where it holds them and its start lies on a 32-bit word.
    const bool inTemp = temp && samples <= (size_t)w * (size_t)h && (reinterpret_cast<uintptr_t>(temp) & 3) == 0;
    u16* block = inTemp ? temp : MP_NewLarge<u16>(samples);
    p.sumsPerBand = 2 * (size_t)w + mapAvx2RowWords(w, std::max(r1, r2));
    p.sums = block ? new (std::nothrow) int[(size_t)bands * p.sumsPerBand] : nullptr;
    if (!block || !p.sums) {
        if (!inTemp) delete[] block;
        return MP_OUTOFMEMORY;
    }
    p.rows = block;
    p.kept = keptRows > 0 ? block + (size_t)bands * p.rowsPerBand : nullptr;
    TaskFuncParams t{};
    t.context = &p;
    int rc = keptRows > 0 ? MP_RunBands(fusedBandMapKeepWorker, t, (int)keptRows, 1, 0, false) : MP_SUCCESS;
    if (rc == MP_SUCCESS && MP_UI_GetAbort()) rc = MP_ABORTED;
    if (rc == MP_SUCCESS) {
        MP_RunBandsComplete(fusedBandMapWorker, t, bands, 1, bands);
        if (range) {
            range[0] = 65535, range[1] = 0;
            for (int b = 0; b < bands; ++b)
                range[0] = std::min<int>(range[0], p.lo[b]), range[1] = std::max<int>(range[1], p.hi[b]);
        }
    }
    delete[] p.sums;
    if (!inTemp) delete[] block;
    return rc;
}

// Output rows of one column stage. The horizontal pass runs ahead of the vertical one by the
// radius, so the horizontally blurred rows live in a ring of stripe + 2r + 2 rows instead of a
// whole temporary image (in the caller's temporary when it gives one).
constexpr int kStripeRows = 256;

// Runs the passes of a schedule: integer kinds in row bands where the picture is tall enough
// (bandPasses), otherwise each pass horizontal (input -> ring) then vertical (ring -> dst)
// stripe by stripe. Each pass reads src (chain = false) or, after the first, dst (chain =
// true); when src and dst differ and every pass reads src, only the last pass shows in dst,
// so only that one runs. In place is safe: a stripe's rows are written only after every row
// that still needs them has been blurred horizontally. *ran = number of passes run.
template <class K>
int blurPasses(const Schedule& sch, bool chain, int w, int h, const typename K::E* src, typename K::E* dst,
               typename K::E* callerTemp, int* ran) {
    using E = typename K::E;
    using S = typename K::S;
    *ran = 0;
    int lastActive = -1;
    for (int k = sch.n - 1; k >= 0 && lastActive < 0; --k)
        if (sch.at(k, w, K::integer) > 0) lastActive = k;
    if (lastActive < 0) return MP_SUCCESS;
    const bool onlyLast = !chain && src != dst;
    const int firstPass = onlyLast ? lastActive : 0;
    int maxR = 0;
    for (int k = firstPass; k <= lastActive; ++k) maxR = std::max(maxR, sch.at(k, w, K::integer));

    if constexpr (std::is_same_v<K, KindU16>) {
        if (MP_SimdLevelInUse() == MP_SimdLevel::AVX512) {
            int radii[64], count = 0;
            bool fits = true;
            for (int k = firstPass; k <= lastActive; ++k) {
                const int r = sch.at(k, w, K::integer);
                if (r < 1) continue;
                if (count == 64) fits = false;
                if (count < 64) radii[count++] = r;
            }
            if (fits && count == 2 && src == dst) {
                const int rc = fusedMapPasses(radii[0], radii[1], w, h, dst);
                if (rc == MP_SUCCESS) *ran = count;
                return rc;
            }
            if (fits && (onlyLast || callerTemp)) {
                const int rc = mapStripPasses(radii, count, w, h, src, dst, callerTemp);
                if (rc == MP_SUCCESS) *ran = count;
                return rc;
            }
        }
    }
    if constexpr (K::integer) {
        // Row bands where each is at least 2(r + 1) rows tall (so a band's window reaches into its
        // neighbours only), one band on one job; otherwise the row and column stages below.
        const int jobs = MP_BandJobs();
        const int bands = (int)std::min<long long>(jobs, h / (2LL * (maxR + 1)));
        if (jobs == 1 || bands >= 2)
            return bandPasses<K>(sch, firstPass, lastActive, maxR, std::max(bands, 1), w, h, src, dst, callerTemp, ran);
    }
    const size_t rowLen = (size_t)w * K::stride;
    // A caller's temporary (a whole image) holds the ring too: its first rows stay in the cache.
    const size_t ringRows = (size_t)std::min<long long>(h, kStripeRows + 2LL * maxR + 2);
    E* ring = callerTemp ? callerTemp : MP_NewLarge<E>(ringRows * rowLen);
    const int stripe = kStripeRows;
    // Column sums (w x nch) and one row of running sums per job, in one block.
    const size_t rowSumStride = rowSumElems<K>(w, maxR);
    S* sums = ring ? new (std::nothrow) S[(size_t)w * K::nch + MP_BandJobs() * rowSumStride] : nullptr;
    auto release = [&] {
        if (!callerTemp) delete[] ring;
        delete[] sums;
    };
    if (!ring || !sums) {
        release();
        return MP_OUTOFMEMORY;
    }
    Stages stages;
    BlurJob<K> job{};
    job.w = w;
    job.h = h;
    job.sums = sums;
    job.rowSums = sums + (size_t)w * K::nch;
    job.rowSumStride = rowSumStride;
    job.ringRows = ringRows;
    TaskFuncParams t{};
    t.context = &job;
    const bool mapStrips = std::is_same_v<K, KindU16> && MP_SimdLevelInUse() == MP_SimdLevel::AVX512;
    for (int k = firstPass; k <= lastActive; ++k) {
        const int r = sch.at(k, w, K::integer);
        if (r < 1) continue;
        const E* input = *ran == 0 ? src : dst;
        job.r = r;
        int done = 0;  // rows blurred horizontally so far
        for (int y0 = 0; y0 < h; y0 += stripe) {
            const int y1 = std::min(y0 + stripe, h);
            const int need = std::min(y1 + r, h - 1) + 1;
            if (need > done) {
                job.in = input;
                job.out = ring;
                job.rowBase = done;
                job.rowCount = need - done;
                const int rc =
                    mapStrips ? stages.strips(mapRowStripWorker, t) : stages.rows(rowWorker<K>, t, need - done);
                if (rc != MP_SUCCESS) {
                    release();
                    return rc;
                }
                done = need;
            }
            job.in = ring;
            job.out = dst;
            job.y0 = y0;
            job.y1 = y1;
            stages.columns(columnWorker<K>, t);
        }
        ++*ran;
    }
    release();
    return MP_SUCCESS;
}

// Common front of the multi-threaded blurs: checks, passes, and the copy of the RGB48 blurs
// when no pass runs.
template <class K>
int mtBlur(const Schedule& sch, bool chain, int w, int h, const typename K::E* src, typename K::E* dst,
           void* callerTemp, bool useCallerTemp, bool copyWhenIdle) {
    if (w < 1 || h < 1) return MP_INVALIDBUFFERSIZE;
    if (!src || !dst) return MP_ZEROPOINTER;
    if (useCallerTemp && !callerTemp) return MP_OUTOFMEMORY;
    if (sch.n < 1) return MP_SUCCESS;
    int ran = 0;
    const int rc = blurPasses<K>(sch, chain, w, h, src, dst,
                                 useCallerTemp ? static_cast<typename K::E*>(callerTemp) : nullptr, &ran);
    if (rc == MP_SUCCESS && ran == 0 && copyWhenIdle && (const void*)src != (const void*)dst) {
        if constexpr (std::is_same_v<typename K::E, u16> && K::stride == 3)
            MP_MT_CopyRGB48(src, dst, w, h);
    }
    return rc;
}

// ---- Single-threaded driver ----------------------------------------------------------------

template <class K, bool Wrap>
int stBlur(const Schedule& sch, int w, int h, const typename K::E* src, typename K::E* dst) {
    if (w < 1 || h < 1) return MP_INVALIDBUFFERSIZE;
    if (!src || !dst) return MP_ZEROPOINTER;
    int lastActive = -1;
    for (int k = sch.n - 1; k >= 0 && lastActive < 0; --k)
        if (sch.at(k, w, K::integer) > 0) lastActive = k;
    if (lastActive < 0) return MP_SUCCESS;
    const size_t rowLen = (size_t)w * K::stride;
    typename K::E* temp = MP_NewLarge<typename K::E>((size_t)w * h * K::stride);
    typename K::S* sums = temp ? new (std::nothrow) typename K::S[(size_t)w * K::nch + rowLen] : nullptr;
    if (!temp || !sums) {
        delete[] temp;
        delete[] sums;
        return MP_OUTOFMEMORY;
    }
    for (int k = src != dst ? lastActive : 0; k <= lastActive; ++k) {
        const int r = sch.at(k, w, K::integer);
        if (r < 1) continue;
        const Norm nm(r);
        for (int y = 0; y < h; ++y) {
            if constexpr (Wrap)
                rowWrap<K>(src + y * rowLen, temp + y * rowLen, w, r, nm);
            else
                rowClamp<K>(src + y * rowLen, temp + y * rowLen, w, r, nm, sums + (size_t)w * K::nch);
        }
        if constexpr (Wrap)
            columnsWrap<K>(temp, dst, w, h, r, sums, nm);
        else
            columnsClamp<K>(temp, (size_t)h, dst, w, h, r, 0, w, 0, h, sums, nm);
    }
    delete[] temp;
    delete[] sums;
    return MP_SUCCESS;
}

// Radius and pass count of the Params routines: p[0][0] and p[1][0].
bool paramsSchedule(const Params* p, Schedule* s) {
    const float passes = p->p[1][0];
    const int n = passes >= 1.0f ? MP_SafeTrunc(passes) : 0;
    if (n < 1) return false;
    *s = Schedule::quotient(MP_SafeTrunc(p->p[0][0] / passes), 1);
    s->n = n;
    return s->step >= 1;
}

}  // namespace

int MP_MT_BlurUnsignedShortBufferKernelSize(int R, int n, int width, int height, const u16* src, u16* dst,
                                            int, int) {
    MP_EngineGuard guard;
    Schedule s;
    if (R >= 1 && n >= 1) s = Schedule::rest(R, n, ((long long)R + n - 1) / n);
    return mtBlur<KindU16>(s, false, width, height, src, dst, nullptr, false, false);
}

int MP_MT_BlurUnsignedShortBufferKernelSizeEx(int R, int n, int width, int height, const u16* src,
                                              u16* dst, int, int, void* temp) {
    MP_EngineGuard guard;
    return mtBlur<KindU16>(Schedule::quotient(R, n), false, width, height, src, dst, temp, true, false);
}

int MP_MT_BoxBlurShortBuffer(int R, int n, int width, int height, const i16* src, i16* dst, int, int) {
    MP_EngineGuard guard;
    return mtBlur<KindI16>(Schedule::quotient(R, n), false, width, height, src, dst, nullptr, false, false);
}

int MP_MT_BoxBlurShortBufferEx(int R, int n, int width, int height, const i16* src, i16* dst, int, int,
                               void* temp) {
    MP_EngineGuard guard;
    return mtBlur<KindI16>(Schedule::quotient(R, n), false, width, height, src, dst, temp, true, false);
}

int MP_MT_BoxBlurRGB48(int R, int n, int width, int height, const u16* src, u16* dst, int, int) {
    MP_EngineGuard guard;
    return mtBlur<KindRGB48>(Schedule::quotient(R, n), true, width, height, src, dst, nullptr, false, true);
}

int MP_MT_BoxBlurRGB48Ex(int R, int n, int width, int height, const u16* src, u16* dst, int, int,
                         void* temp) {
    MP_EngineGuard guard;
    return mtBlur<KindRGB48>(Schedule::quotient(R, n), true, width, height, src, dst, temp, true, true);
}

int MP_MT_BlurRGB48Glow(int R, int n, int width, int height, const u16* src, u16* dst, int, int) {
    MP_EngineGuard guard;
    return mtBlur<KindGlow>(Schedule::quotient(R, n), false, width, height, src, dst, nullptr, false, false);
}

int MP_MT_BlurFloatRGB(int R, int n, int width, int height, const float* src, float* dst, int, int) {
    MP_EngineGuard guard;
    return mtBlur<KindFloatRGB>(Schedule::quotient(R, n), false, width, height, src, dst, nullptr, false,
                                false);
}

int MP_MT_BoxBlurRGB48FirstPass(int r, int width, int height, const u16* src, u16* dst) {
    MP_EngineGuard guard;
    if (width < 1 || height < 1) return MP_INVALIDBUFFERSIZE;
    if (!src || !dst) return MP_ZEROPOINTER;
    if (r < 1) return MP_SUCCESS;
    r = std::min(std::min(r, width - 1), kMaxIntRadius);
    if (r < 1) {  // a row of one pixel blurs into itself
        MP_MT_CopyRGB48(src, dst, width, height);
        return MP_SUCCESS;
    }
    const size_t rowSumStride = rowSumElems<KindRGB48>(width, r);
    int* rowSums = new (std::nothrow) int[(size_t)MP_BandJobs() * rowSumStride];
    u16* temp = src == dst ? MP_NewLarge<u16>((size_t)width * height * 3) : nullptr;
    if (!rowSums || (src == dst && !temp)) {
        delete[] rowSums;
        delete[] temp;
        return MP_OUTOFMEMORY;
    }
    BlurJob<KindRGB48> job{width, height, r,       src, temp ? temp : dst, nullptr, rowSums, (size_t)height,
                           0,     0,      0, 0,         rowSumStride};
    TaskFuncParams t{};
    t.context = &job;
    Stages stages;
    int rc = MP_SUCCESS;
    if (!temp) {
        // Straight into the destination: started only when not aborted, then run to its end.
        if (MP_UI_GetAbort())
            rc = MP_ABORTED;
        else
            stages.rowsToDestination(rowWorker<KindRGB48>, t, height);
    } else {
        rc = stages.rows(rowWorker<KindRGB48>, t, height);
        if (rc == MP_SUCCESS) MP_MT_CopyRGB48(temp, dst, width, height);
    }
    delete[] rowSums;
    delete[] temp;
    return rc;
}

int MP_MT_BoxBlurRGB48SecondPass(int r, int width, int height, const u16* src, u16* dst) {
    MP_EngineGuard guard;
    if (width < 1 || height < 1) return MP_INVALIDBUFFERSIZE;
    if (!src || !dst) return MP_ZEROPOINTER;
    if (r < 1) return MP_SUCCESS;
    r = std::min(r, kMaxIntRadius);
    int* sums = new (std::nothrow) int[(size_t)MP_BandJobs() * width * 3];
    u16* temp = src == dst ? MP_NewLarge<u16>((size_t)width * height * 3) : nullptr;
    if (!sums || (src == dst && !temp)) {
        delete[] sums;
        delete[] temp;
        return MP_OUTOFMEMORY;
    }
    int rc = MP_SUCCESS;
    if (MP_UI_GetAbort()) {
        rc = MP_ABORTED;
    } else {
        BlurJob<KindRGB48> job{width, height, r, src, temp ? temp : dst, sums, nullptr, (size_t)height, 0, 0, height, 0, 0};
        TaskFuncParams t{};
        t.context = &job;
        Stages stages;
        stages.rowsToDestination(columnBandWorkerRGB48, t, height);
        if (temp) MP_MT_CopyRGB48(temp, dst, width, height);
    }
    delete[] sums;
    delete[] temp;
    return rc;
}

int MP_BoxBlurShortBuffer(int width, int height, const i16* src, i16* dst, int, int, const Params* p) {
    MP_EngineGuard guard;
    if (width < 1 || height < 1) return MP_INVALIDBUFFERSIZE;
    if (!src || !dst || !p) return MP_ZEROPOINTER;
    Schedule s;
    if (!paramsSchedule(p, &s)) return MP_SUCCESS;
    return stBlur<KindI16, false>(s, width, height, src, dst);
}

int MP_BoxBlurWithParams(int width, int height, const i16* src, i16* dst, int, int, const Params* p) {
    MP_EngineGuard guard;
    if (width < 1 || height < 1) return MP_INVALIDBUFFERSIZE;
    if (!src || !dst || !p) return MP_ZEROPOINTER;
    Schedule s;
    if (!paramsSchedule(p, &s)) return MP_SUCCESS;
    return stBlur<KindI16, true>(s, width, height, src, dst);
}

int MP_BoxBlurMask16(int width, int height, const u16* src, u16* dst, int, int, const Params* p) {
    if (width < 1 || height < 1) return MP_INVALIDBUFFERSIZE;
    if (!src || !dst || !p) return MP_ZEROPOINTER;
    const int R = MP_SafeTrunc(p->p[0][0]), n = MP_SafeTrunc(p->p[1][0]);
    if (R < 1 || n < 1) return MP_SUCCESS;
    return stBlur<KindU16, true>(Schedule::rest(R, n, ((long long)R + 1) / n), width, height, src, dst);
}

int MP_BlurFloatBuffer(int R, int n, int width, int height, const float* src, float* dst, int, int) {
    return stBlur<KindFloat, false>(Schedule::quotient(R, n), width, height, src, dst);
}

namespace {
// Whether blurPasses runs the in-place passes of the schedule in row bands with the AVX2 map
// passes, and their band count.
bool mapBanded(const Schedule& sch, int w, int h, int* bands) {
    if (!mapAvx2() || MP_SimdLevelInUse() == MP_SimdLevel::AVX512) return false;
    int maxR = 0;
    for (int k = 0; k < sch.n; ++k) maxR = std::max(maxR, sch.at(k, w, true));
    if (maxR < 1) return false;
    const int jobs = MP_BandJobs();
    const int b = (int)std::min<long long>(jobs, h / (2LL * (maxR + 1)));
    *bands = std::max(b, 1);
    return (jobs == 1 || b >= 2) && *bands <= 256;
}
}  // namespace

bool MP_MapBlurBanded(int R, int n, int width, int height) {
    int bands;
    return R >= 1 && n >= 1 && width >= 1 && height >= 1 && mapBanded(Schedule::quotient(R, n), width, height, &bands);
}

int MP_MT_BlurMapBanded(int R, int n, int width, int height, u16* map, u16* temp, MP_MapLoad load, const void* context,
                        int* mn, int* mx) {
    MP_EngineGuard guard;
    if (width < 1 || height < 1) return MP_INVALIDBUFFERSIZE;
    if (!map || !temp || !mn || !mx) return MP_ZEROPOINTER;
    const Schedule sch = Schedule::quotient(R, n);
    int bands;
    if (R < 1 || n < 1 || !mapBanded(sch, width, height, &bands)) return MP_INVALIDBUFFERSIZE;
    // Two passes fuse where the bands are tall enough for the rows they work twice.
    if (sch.n == 2) {
        const int r1 = sch.at(0, width, true), r2 = sch.at(1, width, true);
        if (const int fused = fusedBandMapBands(r1, r2, height)) {
            int range[2];
            const int rc = fusedBandMapPasses(r1, r2, fused, width, height, map, temp, load, context, range);
            if (rc == MP_SUCCESS) *mn = range[0], *mx = range[1];
            return rc;
        }
    }
    int lastActive = -1, maxR = 0;
    for (int k = 0; k < sch.n; ++k) {
        const int r = sch.at(k, width, true);
        if (r > 0) lastActive = k, maxR = std::max(maxR, r);
    }
    int ran = 0, range[2] = {65535, 0};
    const int rc = bandPasses<KindU16>(sch, 0, lastActive, maxR, bands, width, height, map, map, temp, &ran, load,
                                       context, range);
    if (rc == MP_SUCCESS) *mn = range[0], *mx = range[1];
    return rc;
}

bool MP_MapBlurFusable(int r1, int r2, int width) {
    const int top = std::min(width - 1, kMaxIntRadius);
    return MP_SimdLevelInUse() == MP_SimdLevel::AVX512 && r1 >= 1 && r2 >= 1 && r1 <= top && r2 <= top;
}

int MP_MT_BlurMapFused(int r1, int r2, int width, int height, u16* map, MP_MapLoad load, const void* context, int* mn,
                       int* mx) {
    MP_EngineGuard guard;
    if (width < 1 || height < 1) return MP_INVALIDBUFFERSIZE;
    if (!map || !mn || !mx) return MP_ZEROPOINTER;
    if (!MP_MapBlurFusable(r1, r2, width)) return MP_INVALIDBUFFERSIZE;
    int range[2];
    const int rc = fusedMapPasses(r1, r2, width, height, map, load, context, range);
    if (rc == MP_SUCCESS) *mn = range[0], *mx = range[1];
    return rc;
}
