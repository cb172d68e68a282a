// Texture, geometric and colour-region mask operators, and the operator that removes the mask.
// Like the tonal operators, each computes its mask into the cache's work mask, intersects it
// with the current mask there and copies the result into the current mask only after every step
// ran, so an abort or a failure leaves the current mask and the destination as they were; where
// one last pass makes the mask and meets the current one at once, that pass runs to its end
// once started. The picture changes only when "Maske anzeigen" shows the mask.
#include "filters/masks/mp_regionmasks.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "core/mp_bands.h"
#include "core/mp_buffers.h"
#include "core/mp_helpers.h"
#include "core/mp_image.h"
#include "core/mp_math_lanes.h"
#include "core/mp_presmooth.h"
#include "core/mp_settings.h"
#include "core/mp_simd_level.h"
#include "core/mp_tasks.h"
#include "framework/mp_frame.h"
#include "framework/mp_frame_scratch.h"
#include "filters/masks/mp_mask_pow.h"
#include "filters/masks/mp_masks.h"
#include "filters/masks/mp_median_lanes.h"
#include "filters/masks/mp_regionmasks_lanes.h"
#include "framework/mp_drivers.h"

namespace {

// Context of the geometric and colour band workers.
struct RegionMaskJob {
    int width;
    int height;
    const u16* source;  // RGB48 (colour operators)
    u16* work;          // work mask (output)
    float x1, y1, x2, y2;  // line points or centre (x1, y1), relative
    float extent;          // line extent, vignette radius
    float exponent;        // exponential vignette
    float strength;        // colour membership strength
    float horizon;         // sky: relative height of the horizon
    bool wide;             // AVX-512 rows
    bool exactPow;         // their powers from the library-exact lanes (MP_PowLanes16)
    bool avx2;             // AVX2 rows with FMA (where the AVX-512 rows are not taken)
    // Column tables of the run: the line band's u = x / width - x1 (summed step by step as the
    // definition does) and u dx; the vignettes' horizontal term.
    const float* u;
    const float* udx;
    const float* across;
    // A level line's squared distance across, (u - tt dx)^2 per column, and its smallest and
    // largest value; null when the line is not level or some tt is not finite.
    const float* across2;
    float across2Min, across2Max;
    bool commitRows;  // the workers commit each row into the current mask (g_commit) once made
};
RegionMaskJob g_region;
std::vector<float> g_regionColumns;

inline u16 maskValue(float m) { return (u16)(int)std::clamp(m, 0.0f, 65535.0f); }

#define MP_REGION_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl,avx512dq")))
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"  // the lane helpers are always inlined
// GCC 12 takes the intrinsics' undefined pass-through vectors for uninitialised values.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#define MP_REGION_INLINE MP_REGION_AVX512 __attribute__((always_inline)) inline
#define MP_REGION_INLINE_LAMBDA __attribute__((always_inline, target("avx512f,avx512bw,avx512vl,avx512dq")))
// The eight-lane rows for processors without AVX-512.
#define MP_REGION_AVX2 __attribute__((target("avx2,fma")))
#define MP_REGION_INLINE8 MP_REGION_AVX2 __attribute__((always_inline)) inline

// maskValue of sixteen lanes as 32-bit integers (min and max with the bound first give the
// clamp's value for NaN too: 0).
MP_REGION_INLINE __m512i maskValues(__m512 m) {
    return _mm512_cvttps_epi32(_mm512_max_ps(_mm512_min_ps(_mm512_set1_ps(65535.0f), m), _mm512_setzero_ps()));
}
MP_REGION_INLINE void storeMaskValues(u16* out, __m512i v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm512_cvtepi32_epi16(v));
}

// x^g of sixteen floats (mp_mask_pow.h), rounded to float; lanes outside `use` take 1.
MP_REGION_INLINE __m512 powLanes(__m512 x, __mmask16 use, double g) {
    x = _mm512_mask_blend_ps(use, _mm512_set1_ps(1.0f), x);
    MP_PowD lo, hi;
    MP_PowLanes((MP_PowD)_mm512_cvtps_pd(_mm512_castps512_ps256(x)), g, &lo);
    MP_PowLanes((MP_PowD)_mm512_cvtps_pd(_mm512_extractf32x8_ps(x, 1)), g, &hi);
    return _mm512_insertf32x8(_mm512_castps256_ps512(_mm512_cvtpd_ps((__m512d)lo)), _mm512_cvtpd_ps((__m512d)hi), 1);
}

// The 16-bit values `value(p)` of p = x^g (value monotonic in p) for the lanes of `use` (x a
// positive normal float), with the lanes where powf's float could give another value added to
// *unsure (see mp_mask_pow.h).
// Where the library-exact lanes match the running library, their power is powf's own and no lane
// is unsure.
template <class Value>
MP_REGION_INLINE __m512i exactPowValues(__m512 x, __mmask16 use, double g, Value value, __mmask16* unsure) {
    if (!use) return _mm512_setzero_si512();
    if (g_region.exactPow) {
        const __m512 p = MP_PowLanes16(_mm512_mask_blend_ps(use, _mm512_set1_ps(1.0f), x), _mm512_set1_ps((float)g));
        return _mm512_maskz_mov_epi32(use, value(p));
    }
    const __m512 p = powLanes(x, use, g);
    const __m512i bits = _mm512_castps_si512(p), one = _mm512_set1_epi32(1);
    const __m512i below = value(_mm512_castsi512_ps(_mm512_sub_epi32(bits, one)));
    const __m512i above = value(_mm512_castsi512_ps(_mm512_add_epi32(bits, one)));
    *unsure |= use & _mm512_cmpneq_epi32_mask(below, above);
    return _mm512_maskz_mov_epi32(use, value(p));
}

// Whether MP_PowFloatBounds16 takes the exponent g.
inline bool boundedExponent(double g) { return g >= 0x1p-10 && g <= 1.0; }

// Lanes whose power the float bounds left open, with the column each value goes to. They take
// the exact power together, sixteen at a time, once their blocks are stored: the blocks that
// have one are few and cannot be foreseen, so a branch per block would be mispredicted after
// the whole chain of the block, where these stores cost nothing.
struct OpenPowers {
    static constexpr int kCapacity = 256;  // settled beyond it; a step adds at most 64
    alignas(64) float x[kCapacity + 64 + 16];
    alignas(64) i32 at[kCapacity + 64 + 16];
    int count;
    bool nearlyFull() const { return count > kCapacity; }
};

// The open lanes `open` of x (columns at + lane) added to *o.
MP_REGION_INLINE void keepOpen(OpenPowers* o, __m512 x, __mmask16 open, int at) {
    const __m512i columns = _mm512_add_epi32(_mm512_set1_epi32(at), _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9,
                                                                                        10, 11, 12, 13, 14, 15));
    // Compressed in registers and stored whole (the compressing store is slow here); the
    // buffers have room for the sixteen lanes past the last kept one.
    _mm512_storeu_ps(o->x + o->count, _mm512_maskz_compress_ps(open, x));
    _mm512_storeu_si512(o->at + o->count, _mm512_maskz_compress_epi32(open, columns));
    o->count += __builtin_popcount(open);
}

// The 16-bit values `value(p)` of p = x^g (value monotonic in p) for the lanes of `use` (x a
// positive normal float): settled by the float bounds (MP_PowFloatBounds16) where both give one
// value, which powf's power then gives too; the lanes left open are 0 here and kept in *o for
// settleOpen (and in *opened when given). Most lanes settle: a step of the 16-bit scale spans hundreds of floats and the
// bounds a few. g must be a boundedExponent.
template <class Value>
MP_REGION_INLINE __m512i boundedPowValues(__m512 x, __mmask16 use, double g, Value value, OpenPowers* o, int at,
                                          __mmask16* opened = nullptr) {
    __m512 low, high;
    const __mmask16 inRange = use & MP_PowFloatBounds16(x, _mm512_set1_ps((float)g), &low, &high);
    __m512i bounded;
    const __mmask16 sure = inRange & value.settles(low, high, &bounded);
    keepOpen(o, x, use & (__mmask16)~sure, at);
    if (opened) *opened = use & (__mmask16)~sure;
    return _mm512_maskz_mov_epi32(sure, bounded);
}

// The open lanes of *o written into out (the values of the exact lanes, and for the lanes those
// leave unsure of powf itself); *o is then empty.
template <class Value>
MP_REGION_INLINE void settleOpen(OpenPowers* o, double g, Value value, u16* out) {
    for (int k = 0; k < o->count; k += 16) {
        const int n = std::min(16, o->count - k);
        const __mmask16 use = (__mmask16)((1u << n) - 1u);
        const __m512 x = _mm512_maskz_loadu_ps(use, o->x + k);
        __mmask16 unsure = 0;
        alignas(64) i32 values[16];
        _mm512_store_si512(values, exactPowValues(x, use, g, value, &unsure));
        if (unsure) {
            alignas(64) float p[16];
            _mm512_store_ps(p, x);
            for (int i = 0; i < 16; ++i) p[i] = unsure >> i & 1 ? powf(p[i], (float)g) : 0.0f;
            _mm512_store_si512(values, _mm512_mask_blend_epi32(unsure, _mm512_load_si512(values), value(_mm512_load_ps(p))));
        }
        for (int i = 0; i < n; ++i) out[o->at[k + i]] = (u16)values[i];
    }
    o->count = 0;
}

// Lanes holding a positive normal float up to 2 (the powers' arguments the approximation takes).
MP_REGION_INLINE __mmask16 powArguments(__m512 x) {
    return _mm512_cmp_ps_mask(x, _mm512_set1_ps(1.17549435e-38f), _CMP_GE_OQ) &
           _mm512_cmp_ps_mask(x, _mm512_set1_ps(2.0f), _CMP_LE_OQ);
}

// The commit of a work mask into the current one: each current sample becomes the smaller of it
// and the work sample (inverted with `invert`), in one pass.
struct CommitJob {
    const u16* work;
    u16* current;
    size_t width;
    bool invert;
};
CommitJob g_commit;

MP_REGION_AVX512 void commitRowsAvx512(const u16* work, u16* current, size_t n, bool invert) {
    const __m512i flip = invert ? _mm512_set1_epi16(-1) : _mm512_setzero_si512();
    size_t i = 0;
    for (; i + 32 <= n; i += 32)
        _mm512_storeu_si512(current + i, _mm512_min_epu16(_mm512_xor_si512(_mm512_loadu_si512(work + i), flip),
                                                          _mm512_loadu_si512(current + i)));
    for (; i < n; ++i) current[i] = std::min<u16>(invert ? (u16)(65535 - work[i]) : work[i], current[i]);
}

__attribute__((target("avx2"))) void commitRowsAvx2(const u16* work, u16* current, size_t n, bool invert) {
    const __m256i flip = invert ? _mm256_set1_epi16(-1) : _mm256_setzero_si256();
    size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        __m256i* c = reinterpret_cast<__m256i*>(current + i);
        _mm256_storeu_si256(c, _mm256_min_epu16(_mm256_xor_si256(
                                   _mm256_loadu_si256(reinterpret_cast<const __m256i*>(work + i)), flip),
                               _mm256_loadu_si256(c)));
    }
    for (; i < n; ++i) current[i] = std::min<u16>(invert ? (u16)(65535 - work[i]) : work[i], current[i]);
}

// The commit of rows y0..y1 just made in the work mask, while they are still in the cache.
inline void commitMadeRows(u32 y0, u32 y1) {
    if (!g_region.commitRows) return;
    const CommitJob& j = g_commit;
    const size_t begin = (size_t)y0 * j.width, n = (size_t)(y1 - y0) * j.width;
    if (g_region.wide) {
        commitRowsAvx512(j.work + begin, j.current + begin, n, j.invert);
        return;
    }
    if (g_region.avx2) {
        commitRowsAvx2(j.work + begin, j.current + begin, n, j.invert);
        return;
    }
    for (size_t i = begin; i < begin + n; ++i)
        j.current[i] = std::min<u16>(j.invert ? (u16)(65535 - j.work[i]) : j.work[i], j.current[i]);
}

// ---- Line band -------------------------------------------------------------------------------

struct LineConstants {
    float dx, dy, L2, f, g;
};

inline float lineValue(const LineConstants& c, float q) {
    return std::max(0.0f, 1.0f - q - c.f) / (1.0f - c.f) * 65535.0f;
}
inline u16 linePixel(const LineConstants& c, float u, float udx, float v) {
    const float tt = (udx + v * c.dy) / c.L2;
    const float ex = u - tt * c.dx, ey = v - tt * c.dy;
    return maskValue(lineValue(c, std::min(powf(ex * ex + ey * ey, c.g), 1.0f)));
}

// lineValue of the share min(p, 1) for sixteen powers p.
struct LineLanes {
    __m512 one, f, keep, scale;
    MP_REGION_INLINE __m512 share(__m512 p) const {
        return _mm512_max_ps(_mm512_sub_ps(_mm512_sub_ps(one, _mm512_min_ps(one, p)), f), _mm512_setzero_ps());
    }
    MP_REGION_INLINE __m512i operator()(__m512 p) const {
        return maskValues(_mm512_mul_ps(_mm512_div_ps(share(p), keep), scale));
    }
    // 1 / keep rounded down (settles' bound).
    MP_REGION_INLINE __m512 inverseDown() const {
        return _mm512_div_round_ps(one, keep, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
    }
    // The values of the lanes whose powers low <= high give one value (*v the values of low).
    // The value falls as the power grows, so a value not above that of high which equals that
    // of low settles the lane: the quotient by keep rounded to nearest is at least the product
    // with 1 / keep, both rounded down, and the steps after keep the order.
    MP_REGION_INLINE __mmask16 settles(__m512 low, __m512 high, __m512i* v, __m512 inverse) const {
        *v = (*this)(low);
        const __m512 below = _mm512_mul_round_ps(share(high), inverse, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
        return _mm512_cmpeq_epi32_mask(*v, maskValues(_mm512_mul_ps(below, scale)));
    }
    MP_REGION_INLINE __mmask16 settles(__m512 low, __m512 high, __m512i* v) const {
        return settles(low, high, v, inverseDown());
    }
    // 1 / keep rounded up.
    MP_REGION_INLINE __m512 inverseUp() const {
        return _mm512_div_round_ps(one, keep, _MM_FROUND_TO_POS_INF | _MM_FROUND_NO_EXC);
    }
    // settles without the division: the quotient by keep of a share s lies between s times
    // 1 / keep rounded down and s times 1 / keep rounded up, each product rounded the same way,
    // so a value of high's share from below that equals the value of low's share from above is
    // every power's between them, powf's included (*v).
    MP_REGION_INLINE __mmask16 settlesBetween(__m512 low, __m512 high, __m512i* v, __m512 inverseDown,
                                              __m512 inverseUp) const {
        *v = maskValues(_mm512_mul_ps(
            _mm512_mul_round_ps(share(low), inverseUp, _MM_FROUND_TO_POS_INF | _MM_FROUND_NO_EXC), scale));
        const __m512 below = _mm512_mul_round_ps(share(high), inverseDown, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
        return _mm512_cmpeq_epi32_mask(*v, maskValues(_mm512_mul_ps(below, scale)));
    }
};

// Whether two float vectors hold the same bits in every lane.
MP_REGION_INLINE bool sameLanes(__m512 a, __m512 b) {
    return _mm512_cmpeq_epi32_mask(_mm512_castps_si512(a), _mm512_castps_si512(b)) == 0xFFFF;
}

// Columns 0.. of a row, sixteen at a time; returns the first column not done. Squared distances
// of 1 and more give the share 1 and 0 gives 0 exactly (g > 0); the rest take the power lanes.
// The value depends on the squared distance alone, so sixteen distances with the bits of the
// previous sixteen (a level line: the distance is the same along the row), or with those of the
// same columns in the row above (`above`, that row's mask at height vAbove, for an upright line)
// take those values without the power.
MP_REGION_AVX512 int lineRowAvx512(const LineConstants& c, const float* u, const float* udx, float v, u16* out,
                                   int width, const u16* above, float vAbove) {
    const __m512 vv = _mm512_set1_ps(v), vdy = _mm512_set1_ps(v * c.dy), dx = _mm512_set1_ps(c.dx),
                 dy = _mm512_set1_ps(c.dy), L2 = _mm512_set1_ps(c.L2), one = _mm512_set1_ps(1.0f);
    const __m512 va = _mm512_set1_ps(vAbove), vady = _mm512_set1_ps(vAbove * c.dy);
    const LineLanes value{one, _mm512_set1_ps(c.f), _mm512_set1_ps(1.0f - c.f), _mm512_set1_ps(65535.0f)};
    const __m512i farValue = value(one), zeroValue = value(_mm512_setzero_ps());
    // The squared distance of columns x.. at the height v (its row's v * dy given).
    auto distance = [&](int x, __m512 v, __m512 vdy) MP_REGION_INLINE_LAMBDA {
        const __m512 U = _mm512_loadu_ps(u + x);
        const __m512 tt = _mm512_div_ps(_mm512_add_ps(_mm512_loadu_ps(udx + x), vdy), L2);
        const __m512 ex = _mm512_sub_ps(U, _mm512_mul_ps(tt, dx)), ey = _mm512_sub_ps(v, _mm512_mul_ps(tt, dy));
        return _mm512_add_ps(_mm512_mul_ps(ex, ex), _mm512_mul_ps(ey, ey));
    };
    // Powers the float bounds leave open are settled once their blocks are stored (the row above
    // is whole before this one starts); a block that repeats the previous one's values repeats
    // its open lanes too.
    const bool bounded = boundedExponent(c.g);
    OpenPowers open;
    open.count = 0;
    int x = 0;
    // A slanted line (no row repeats the one above, and blocks repeat one another only by
    // chance, which gives the same values): four blocks a step, each part of the way (the
    // distances, the power bounds, the values, the stores) taken for all four before the next,
    // so that four blocks' chains of divisions and powers overlap; each lane's operations stay
    // those of its own block.
    if (bounded && !above && c.dy != 0.0f) {
        const __m512 g = _mm512_set1_ps(c.g), inverse = value.inverseDown(), inverseUp = value.inverseUp();
        for (; x + 64 <= width; x += 64) {
            __m512 d[4], low[4], high[4];
            __mmask16 far[4], zero[4], use[4], sure[4];
            __m512i r[4];
#pragma GCC unroll 4
            for (int k = 0; k < 4; ++k) d[k] = distance(x + 16 * k, vv, vdy);
#pragma GCC unroll 4
            for (int k = 0; k < 4; ++k) {
                far[k] = _mm512_cmp_ps_mask(d[k], one, _CMP_GE_OQ);
                zero[k] = _mm512_cmp_ps_mask(d[k], _mm512_setzero_ps(), _CMP_EQ_OQ);
                // The power bounds' own range (the same comparisons, made once), short of 1.
                use[k] = _mm512_cmp_ps_mask(d[k], _mm512_set1_ps(0x1p-124f), _CMP_GE_OQ) &
                         _mm512_cmp_ps_mask(d[k], _mm512_set1_ps(2.0f), _CMP_LE_OQ) & ~far[k];
                sure[k] = use[k] & MP_PowFloatBounds16(d[k], g, &low[k], &high[k]);
            }
#pragma GCC unroll 4
            for (int k = 0; k < 4; ++k) sure[k] &= value.settlesBetween(low[k], high[k], &r[k], inverse, inverseUp);
#pragma GCC unroll 4
            for (int k = 0; k < 4; ++k) {
                keepOpen(&open, d[k], use[k] & (__mmask16)~sure[k], x + 16 * k);
                r[k] = _mm512_maskz_mov_epi32(sure[k], r[k]);
                r[k] = _mm512_mask_blend_epi32(far[k], r[k], farValue);
                r[k] = _mm512_mask_blend_epi32(zero[k], r[k], zeroValue);
                // NaN and distances below 2^-124 take the plain pixel.
                const __mmask16 unsure = (__mmask16) ~(far[k] | zero[k] | use[k]);
                if (unsure) {
                    alignas(64) float dl[16];
                    alignas(64) i32 rl[16];
                    _mm512_store_ps(dl, d[k]);
                    _mm512_store_si512(rl, r[k]);
                    for (int i = 0; i < 16; ++i)
                        if (unsure >> i & 1) rl[i] = maskValue(lineValue(c, std::min(powf(dl[i], c.g), 1.0f)));
                    r[k] = _mm512_load_si512(rl);
                }
                storeMaskValues(out + x + 16 * k, r[k]);
            }
            if (open.nearlyFull()) settleOpen(&open, c.g, value, out);
        }
    }
    __mmask16 lastOpen = 0;
    __m512 lastD = _mm512_setzero_ps();
    __m512i lastR = _mm512_setzero_si512();
    bool haveLast = false;
    for (; x + 16 <= width; x += 16) {
        const __m512 d = distance(x, vv, vdy);
        __m512i r;
        if (haveLast && sameLanes(d, lastD)) {
            r = lastR;
            keepOpen(&open, d, lastOpen, x);
        } else if (above && sameLanes(d, distance(x, va, vady))) {
            r = _mm512_cvtepu16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(above + x)));
            lastOpen = 0;
        } else {
            const __mmask16 far = _mm512_cmp_ps_mask(d, one, _CMP_GE_OQ);
            const __mmask16 zero = _mm512_cmp_ps_mask(d, _mm512_setzero_ps(), _CMP_EQ_OQ);
            const __mmask16 use = powArguments(d) & ~far;
            __mmask16 unsure = (__mmask16) ~(far | zero | use);
            lastOpen = 0;
            if (bounded) {
                r = boundedPowValues(d, use, c.g, value, &open, x, &lastOpen);
            } else {
                r = exactPowValues(d, use, c.g, value, &unsure);
            }
            r = _mm512_mask_blend_epi32(far, r, farValue);
            r = _mm512_mask_blend_epi32(zero, r, zeroValue);
            if (unsure) {
                alignas(64) float dl[16];
                alignas(64) i32 rl[16];
                _mm512_store_ps(dl, d);
                _mm512_store_si512(rl, r);
                for (int i = 0; i < 16; ++i)
                    if (unsure >> i & 1) rl[i] = maskValue(lineValue(c, std::min(powf(dl[i], c.g), 1.0f)));
                r = _mm512_load_si512(rl);
            }
        }
        lastD = d;
        lastR = r;
        haveLast = true;
        storeMaskValues(out + x, r);
        if (open.nearlyFull()) settleOpen(&open, c.g, value, out);
    }
    settleOpen(&open, c.g, value, out);
    return x;
}

// lineRowAvx512's block by block loop in eight lanes (its helpers are defined further up for the
// colour rows' eight lanes too): columns 0.. of a row, eight at a time; returns the first column
// not done. Distances repeating the previous block's, or those of the row above (`above`, at
// height vAbove), take their values.
MP_REGION_AVX2 int lineRowAvx2(const LineConstants& c, const float* u, const float* udx, float v, u16* out, int width,
                               const u16* above, float vAbove);

LineConstants lineConstants(const RegionMaskJob& j) {
    const float dx = j.x2 - j.x1, dy = j.y2 - j.y1;
    float L2 = dx * dx + dy * dy;
    if (L2 <= 0.0f) L2 = 0.001f;
    const float E = j.extent;
    return {dx, dy, L2, 0.99f - 0.99f * E, 0.75f * E + 0.25f};
}

void lineWorker(TaskFuncParams t) {
    const RegionMaskJob& j = g_region;
    const LineConstants c = lineConstants(j);
    // The power lanes are made for exponents up to 1 (extent up to 1).
    const bool wide = j.wide && c.g <= 1.0f;
    const bool avx2 = j.avx2 && c.g <= 1.0f;
    for (u32 y = t.ystart; y < t.yend; ++y) {
        u16* out = j.work + (size_t)y * j.width;
        const float v = (float)y / (float)j.height - j.y1;
        // A level line at a finite height: the squared distance is across2[x] + v^2 with the bits
        // of the definition (tt dy is 0), and it grows with across2, so where the smallest and the
        // largest give the same sum the whole row has one value, that of column 0.
        if (j.across2 && v * c.dy == 0.0f && j.across2Min + v * v == j.across2Max + v * v) {
            std::fill(out, out + j.width, linePixel(c, j.u[0], j.udx[0], v));
            commitMadeRows(y, y + 1);
            continue;
        }
        // An upright line repeats the row above (this band's own) where the distances do.
        const bool upright = c.dx == 0.0f && y > t.ystart;
        const float vAbove = upright ? (float)(y - 1) / (float)j.height - j.y1 : 0.0f;
        int x = wide ? lineRowAvx512(c, j.u, j.udx, v, out, j.width, upright ? out - j.width : nullptr, vAbove) : 0;
        // The last few columns as one block of sixteen over the tables' padding; only theirs are
        // kept.
        if (wide && x < j.width) {
            alignas(64) u16 tailOut[16];
            lineRowAvx512(c, j.u + x, j.udx + x, v, tailOut, 16, nullptr, 0.0f);
            std::memcpy(out + x, tailOut, (size_t)(j.width - x) * 2);
            x = j.width;
        }
        if (avx2) {
            x = lineRowAvx2(c, j.u, j.udx, v, out, j.width, upright ? out - j.width : nullptr, vAbove);
            if (x < j.width) {
                alignas(32) u16 tailOut[8];
                lineRowAvx2(c, j.u + x, j.udx + x, v, tailOut, 8, nullptr, 0.0f);
                std::memcpy(out + x, tailOut, (size_t)(j.width - x) * 2);
                x = j.width;
            }
        }
        for (; x < j.width; ++x) out[x] = linePixel(c, j.u[x], j.udx[x], v);
        commitMadeRows(y, y + 1);
    }
}

// ---- Vignettes -------------------------------------------------------------------------------
// d = across[x] + down(y): a^2 + b^2, or |a|^n + |b|^n for the exponential vignette.

inline u16 vignettePixel(float d) { return maskValue((1.0f - sqrtf(std::min(d, 1.0f))) * 65535.0f); }

MP_REGION_AVX512 int vignetteRowAvx512(const float* across, float down, u16* out, int width) {
    const __m512 b = _mm512_set1_ps(down), one = _mm512_set1_ps(1.0f), scale = _mm512_set1_ps(65535.0f);
    int x = 0;
    for (; x + 16 <= width; x += 16) {
        const __m512 d = _mm512_add_ps(_mm512_loadu_ps(across + x), b);
        const __m512 m = _mm512_mul_ps(_mm512_sub_ps(one, _mm512_sqrt_ps(_mm512_min_ps(one, d))), scale);
        storeMaskValues(out + x, maskValues(m));
    }
    return x;
}

// vignetteRowAvx512 in eight lanes.
MP_REGION_AVX2 int vignetteRowAvx2(const float* across, float down, u16* out, int width) {
    const __m256 b = _mm256_set1_ps(down), one = _mm256_set1_ps(1.0f), scale = _mm256_set1_ps(65535.0f);
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const __m256 d = _mm256_add_ps(_mm256_loadu_ps(across + x), b);
        const __m256 m = _mm256_mul_ps(_mm256_sub_ps(one, _mm256_sqrt_ps(_mm256_min_ps(one, d))), scale);
        const __m256i v = _mm256_cvttps_epi32(_mm256_max_ps(_mm256_min_ps(scale, m), _mm256_setzero_ps()));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                         _mm_packus_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1)));
    }
    return x;
}

template <bool Exp>
void vignetteWorker(TaskFuncParams t) {
    const RegionMaskJob& j = g_region;
    const float k = 1.0f / (sqrtf(2.0f) * j.extent + 0.01f);
    for (u32 y = t.ystart; y < t.yend; ++y) {
        u16* out = j.work + (size_t)y * j.width;
        const float b = ((float)y / (float)j.height - j.y1) * k;
        const float down = Exp ? powf(fabsf(b), j.exponent) : b * b;
        int x = j.wide ? vignetteRowAvx512(j.across, down, out, j.width)
                : j.avx2 ? vignetteRowAvx2(j.across, down, out, j.width)
                         : 0;
        for (; x < j.width; ++x) out[x] = vignettePixel(j.across[x] + down);
        commitMadeRows(y, y + 1);
    }
}

// The column tables of a line band (kind 0) or vignette (1, 2 exponential); false when the
// memory is missing. The line band's u and udx run on for sixteen columns of padding (the last
// column's values), which the vector rows' last block reads.
bool fillColumns(int kind) {
    const RegionMaskJob& j = g_region;
    const size_t w = (size_t)j.width, padded = w + 16;
    g_region.across2 = nullptr;
    try {
        g_regionColumns.resize(kind == 0 ? 2 * padded + w : w);
    } catch (const std::bad_alloc&) {
        return false;
    }
    float* col = g_regionColumns.data();
    if (kind == 0) {
        const float dx = j.x2 - j.x1, step = 1.0f / (float)j.width;
        float xr = 0.0f;
        for (size_t x = 0; x < w; ++x, xr += step) {
            col[x] = xr - j.x1;
            col[padded + x] = col[x] * dx;
        }
        for (size_t x = w; x < padded; ++x) col[x] = col[w - 1], col[padded + x] = col[padded + w - 1];
        g_region.u = col;
        g_region.udx = col + padded;
        // A level line: the rows' tt is udx / L2 (adding v dy = +-0 changes at most the sign of a
        // zero, which the squares drop), and ey is v exactly where tt is finite.
        const LineConstants c = lineConstants(j);
        if (c.dy != 0.0f) return true;
        float* across2 = col + 2 * padded;
        float lo = INFINITY, hi = 0.0f;
        for (size_t x = 0; x < w; ++x) {
            const float tt = col[padded + x] / c.L2;
            const float ex = col[x] - tt * c.dx;
            across2[x] = ex * ex;
            if (!std::isfinite(tt) || std::isnan(across2[x])) return true;
            lo = std::min(lo, across2[x]);
            hi = std::max(hi, across2[x]);
        }
        g_region.across2 = across2;
        g_region.across2Min = lo;
        g_region.across2Max = hi;
        return true;
    }
    const float k = 1.0f / (sqrtf(2.0f) * j.extent + 0.01f);
    for (size_t x = 0; x < w; ++x) {
        const float a = ((float)x / (float)j.width - j.x1) * k;
        col[x] = kind == 2 ? powf(fabsf(a), j.exponent) : a * a;
    }
    g_region.across = col;
    return true;
}

// ---- Colour regions --------------------------------------------------------------------------

enum class Region { Skin, Sky, Grass };

template <Region R>
inline float membership(const u16* px, float strength) {
    float h, s, v;
    MP_RGBToHSV((float)px[0] / 65535.0f, (float)px[1] / 65535.0f, (float)px[2] / 65535.0f, &h, &s, &v);
    if (R == Region::Skin) return MP_CalcSkinMembership(h, s, v, strength);
    if (R == Region::Grass) return MP_CalcGrassMembership(h, s, v, strength);
    return MP_CalcSkyMembership(h, s, v, strength);
}

// Sky: the weight of row y, falling to 0 at the horizon.
inline float skyWeight(const RegionMaskJob& j, u32 y) {
    const float r = (float)y / (float)j.height;
    if (r >= j.horizon) return 0.0f;
    const float q = r / j.horizon;
    return 1.0f - q * q * q * q;
}

// The memberships' float operations in their order, sixteen pixels at a time: the power's
// argument m and exponent e (the memberships return m^e), and the pixels inside the hue window
// (the others give 0).
struct ColourConstants {
    float t, w, e, lowHue, highHue;
};

template <Region R>
ColourConstants colourConstants(float t) {
    ColourConstants c{t, 0, 0, 0, 0};
    if (R == Region::Skin) {
        c.w = (0.5f * t + 0.5f) * 0.113f;
        c.e = 0.85f * (1.0f - t) + 0.15f;
        c.lowHue = 0.113f - c.w;
        c.highHue = 0.113f + c.w;
    } else if (R == Region::Sky) {
        c.w = (0.5f * t + 0.5f) * 0.125f;
        c.e = 0.8f * (1.0f - t) + 0.2f;
        c.lowHue = 0.6f - c.w;
        c.highHue = 0.6f + c.w;
    } else {
        c.w = (0.5f * t + 0.5f) * 0.173f;
        c.e = 0.8f * (1.0f - t) + 0.2f;
        c.lowHue = 0.31f - c.w;
        c.highHue = 0.31f + c.w;
    }
    return c;
}

// The RGB48 load of the lane builds (16 pixels as three lanes of samples).
#pragma GCC push_options
#pragma GCC target("avx512f,avx512bw,avx512vl,avx512dq")
namespace regionlanes {
#include "framework/mp_lanes_avx512.h"
#include "framework/mp_lanes_undef.h"
}  // namespace regionlanes
#pragma GCC pop_options

MP_REGION_INLINE __m512 absLanes(__m512 v) { return _mm512_abs_ps(v); }
MP_REGION_INLINE __m512 setLanes(float v) { return _mm512_set1_ps(v); }

// The hue's sector of sixteen pixels, as MP_RGBToHSV sorts the samples: the offset K of the
// sector, the largest sample r2 and the two others g2 and b1 in the order the hue takes them.
struct HueSector {
    __m512 K, r2, g2, b1;
};
MP_REGION_INLINE HueSector hueSector(__m512 r, __m512 g, __m512 b) {
    const __mmask16 gb = _mm512_cmp_ps_mask(g, b, _CMP_LT_OQ);
    __m512 K = _mm512_mask_blend_ps(gb, _mm512_setzero_ps(), setLanes(-1.0f));
    const __m512 g1 = _mm512_mask_blend_ps(gb, g, b), b1 = _mm512_mask_blend_ps(gb, b, g);
    const __mmask16 rg = _mm512_cmp_ps_mask(r, g1, _CMP_LT_OQ);
    K = _mm512_mask_blend_ps(rg, K, _mm512_sub_ps(setLanes(-0.33333334f), K));
    return {K, _mm512_mask_blend_ps(rg, r, g1), _mm512_mask_blend_ps(rg, g1, r), b1};
}

// v / 65535 of sixteen 16-bit samples v (as floats) with the division's bits, without the
// divider (MP_DivideByConstant16): every v of 0..65535 gives the quotient's bits (compared over
// all of them; the region pins sweep every sample value).
MP_REGION_INLINE __m512 unitSamples(__m512 v) { return MP_DivideByConstant16(v, 65535.0f, 1.0f / 65535.0f); }

// x / c of sixteen lanes for the memberships' constant divisors c (0.3 to 0.975) with the
// division's bits, the same way (MP_DivideByConstant16): every float x of magnitude 2^-100 to 2
// gives them (compared over all of them for each divisor), and so do 0 and NaN. The numerators
// here are 0 or at least 2^-75 in magnitude (differences of a constant and a value of [0, 1] are
// 0 or at least 2^-32, and the sky's product of the value and the share at least 2^-75), and
// below 1.
MP_REGION_INLINE __m512 divideByConstant(__m512 x, float c) { return MP_DivideByConstant16(x, c, 1.0f / c); }

// MP_RGBToHSV of sixteen pixels with the divisions of the plain loop, and the pixels inside the
// region's hue window (the others score 0).
struct ColourHsv {
    __m512 h, s, v;
    __mmask16 inside;
};

template <Region R>
MP_REGION_INLINE ColourHsv colourHsv(const __m512 rgb[3], const ColourConstants& c) {
    const __m512 one = setLanes(1.0f);
    const __m512 r = unitSamples(rgb[0]), g = unitSamples(rgb[1]), b = unitSamples(rgb[2]);
    const HueSector sec = hueSector(r, g, b);
    const __m512 K = sec.K, r2 = sec.r2, g2 = sec.g2, b1 = sec.b1;
    const __m512 chroma = _mm512_sub_ps(r2, _mm512_min_ps(g2, b1));
    ColourHsv o;
    o.h = absLanes(
        _mm512_add_ps(K, _mm512_div_ps(_mm512_sub_ps(g2, b1), _mm512_add_ps(_mm512_mul_ps(setLanes(6.0f), chroma),
                                                                             setLanes(1e-20f)))));
    o.s = _mm512_div_ps(chroma, _mm512_add_ps(r2, setLanes(1e-20f)));
    o.v = r2;
    if (R == Region::Skin) {
        __m512 hs = _mm512_add_ps(o.h, setLanes(0.03f));
        hs = _mm512_mask_sub_ps(hs, _mm512_cmp_ps_mask(hs, one, _CMP_GE_OQ), hs, one);
        o.h = hs;
    }
    o.inside = ~(_mm512_cmp_ps_mask(o.h, setLanes(c.lowHue), _CMP_LT_OQ) |
                 _mm512_cmp_ps_mask(o.h, setLanes(c.highHue), _CMP_GT_OQ));
    return o;
}

// The pixels that may lie inside a region's hue window, judged on the 16-bit samples of 32
// pixels at a time before any float work. The order of a pixel's samples gives the hue's sector
// (dividing distinct samples by 65535 keeps them distinct and in order, so MP_RGBToHSV sorts
// them alike), and within its sector the hue is k/6 + a/(6C) or k/6 + (C - a)/(6C), with C the
// largest sample less the smallest and a the middle one less the smallest. So a hue window
// widened by a margin is, in each sector, a range of a/C, tested as a >= C lo and a <= C hi with
// 16-bit fractions lo rounded down and hi up. MP_RGBToHSV's hue differs from the exact a/(6C)
// form by what the roundings of the quotients by 65535 make of the difference and the chroma:
// at most 0.005 (a chroma of one step, where both are off by up to 0.8 %, and a share of at most
// 1/6), so a pixel whose exact hue lies more than 0.01 outside the window is outside for
// MP_RGBToHSV too. The skin's shifted hue wraps at 1: its window is taken around the circle.
// A grey pixel (C = 0) has MP_RGBToHSV's hue 0.
struct HueBounds {
    alignas(64) u16 lo[32], hi[32];  // the fractions of a/C by sector code (see nearHueWindow)
    bool grey;                       // grey pixels may lie inside
};

template <Region R>
HueBounds hueBounds(const ColourConstants& c) {
    const double shift = R == Region::Skin ? 0.03 : 0.0;
    const double A = (double)c.lowHue - shift - 0.01, B = (double)c.highHue - shift + 0.01;
    // The sector k of each code of nearHueWindow (-1: no order of samples gives the code).
    static const int kSector[8] = {3, 4, 2, -1, -1, 5, 1, 0};
    HueBounds b{};
    u16 *lo = b.lo, *hi = b.hi;
    for (int code = 0; code < 8; ++code) {
        const int k = kSector[code];
        lo[code] = 0;
        hi[code] = 65535;
        // A window of 2/3 or more could meet a sector twice around the circle; all pixels then
        // go on (the windows here are at most 0.4 wide).
        if (k < 0 || B - A >= 2.0 / 3.0) continue;
        const double s0 = k / 6.0, s1 = (k + 1) / 6.0;
        double p = 2.0, q = -2.0;
        for (int turn = -1; turn <= 1; ++turn) {
            const double from = std::max(A + turn, s0), to = std::min(B + turn, s1);
            if (from <= to) p = from, q = to;
        }
        if (p > q) {  // the window misses the sector: a >= C - 1 and a <= 1, chromas up to 2
            lo[code] = 65535;
            hi[code] = 0;
            continue;
        }
        double f1 = (p - s0) * 6.0, f2 = (q - s0) * 6.0;
        if (k % 2) {  // the hue falls as a grows
            const double from = 1.0 - f2, to = 1.0 - f1;
            f1 = from, f2 = to;
        }
        lo[code] = (u16)std::clamp(std::floor(f1 * 65536.0), 0.0, 65535.0);
        hi[code] = (u16)std::clamp(std::ceil(f2 * 65536.0), 0.0, 65535.0);
    }
    b.grey = (A <= 0.0 && B >= 0.0) || (A <= 1.0 && B >= 1.0) || (A <= -1.0 && B >= -1.0);
    return b;
}

// The pixels among the n <= 32 at px that may lie inside the hue window (bit i for pixel i).
// lo and hi hold HueBounds' fractions, grey its flag.
MP_REGION_INLINE __mmask32 nearHueWindow(const u16* px, int n, __m512i lo, __m512i hi, bool grey) {
    // Channel k of pixel i is word 3i + k: from the first two vectors, then for 3i + k >= 64
    // from the third.
    alignas(64) static const u16 kFirst[3][32] = {
        {0, 3, 6, 9, 12, 15, 18, 21, 24, 27, 30, 33, 36, 39, 42, 45, 48, 51, 54, 57, 60, 63, 2, 5, 8, 11, 14, 17, 20, 23, 26, 29},
        {1, 4, 7, 10, 13, 16, 19, 22, 25, 28, 31, 34, 37, 40, 43, 46, 49, 52, 55, 58, 61, 0, 3, 6, 9, 12, 15, 18, 21, 24, 27, 30},
        {2, 5, 8, 11, 14, 17, 20, 23, 26, 29, 32, 35, 38, 41, 44, 47, 50, 53, 56, 59, 62, 1, 4, 7, 10, 13, 16, 19, 22, 25, 28, 31}};
    static constexpr __mmask32 kThird[3] = {0xFFC00000u, 0xFFE00000u, 0xFFE00000u};
    __m512i v0, v1, v2;
    if (n == 32) {
        v0 = _mm512_loadu_si512(px);
        v1 = _mm512_loadu_si512(px + 32);
        v2 = _mm512_loadu_si512(px + 64);
    } else {
        const int words = 3 * n;
        auto first = [](int count) { return count <= 0 ? 0u : count >= 32 ? 0xFFFFFFFFu : (1u << count) - 1u; };
        v0 = _mm512_maskz_loadu_epi16(first(words), px);
        v1 = _mm512_maskz_loadu_epi16(first(words - 32), px + 32);
        v2 = _mm512_maskz_loadu_epi16(first(words - 64), px + 64);
    }
    __m512i ch[3];
    for (int k = 0; k < 3; ++k) {
        const __m512i idx = _mm512_load_si512(kFirst[k]);
        ch[k] = _mm512_mask_permutexvar_epi16(_mm512_permutex2var_epi16(v0, idx, v1), kThird[k], idx, v2);
    }
    const __m512i r = ch[0], g = ch[1], b = ch[2];
    const __m512i mx = _mm512_max_epu16(_mm512_max_epu16(r, g), b), mn = _mm512_min_epu16(_mm512_min_epu16(r, g), b);
    const __m512i C = _mm512_sub_epi16(mx, mn);
    // The middle sample (the sum wraps alike) less the smallest.
    const __m512i a = _mm512_sub_epi16(_mm512_sub_epi16(_mm512_add_epi16(_mm512_add_epi16(r, g), b), mx),
                                       _mm512_add_epi16(mn, mn));
    // Code: 1 for r >= g, 2 for g >= b, 4 for r >= b.
    __m512i code = _mm512_maskz_mov_epi16(_mm512_cmpge_epu16_mask(r, g), _mm512_set1_epi16(1));
    code = _mm512_mask_add_epi16(code, _mm512_cmpge_epu16_mask(g, b), code, _mm512_set1_epi16(2));
    code = _mm512_mask_add_epi16(code, _mm512_cmpge_epu16_mask(r, b), code, _mm512_set1_epi16(4));
    const __m512i low = _mm512_mulhi_epu16(C, _mm512_permutexvar_epi16(code, lo));
    const __m512i high = _mm512_add_epi16(_mm512_mulhi_epu16(C, _mm512_permutexvar_epi16(code, hi)),
                                          _mm512_set1_epi16(1));
    __mmask32 near = _mm512_mask_cmple_epu16_mask(_mm512_cmpge_epu16_mask(a, low), a, high);
    if (!grey) near = _mm512_mask_cmpneq_epi16_mask(near, C, _mm512_setzero_si512());
    return n == 32 ? near : near & (__mmask32)((1ull << n) - 1);
}

// The power's argument of the memberships from the pixels' HSV (for the skin the shifted hue).
template <Region R>
MP_REGION_INLINE __m512 colourArgument(const ColourHsv& p, const ColourConstants& c) {
    const __m512 one = setLanes(1.0f), zero = _mm512_setzero_ps();
    const __m512 h = p.h, s = p.s, v = p.v;
    const __m512 w = setLanes(c.w);
    if (R == Region::Skin) {
        __m512 m = _mm512_sub_ps(one, _mm512_div_ps(absLanes(_mm512_sub_ps(setLanes(0.113f), h)), w));
        const __m512 ds = absLanes(_mm512_sub_ps(setLanes(0.35f), s));
        const __m512 low = _mm512_sqrt_ps(_mm512_sub_ps(one, divideByConstant(ds, 0.35f)));
        const __m512 high = _mm512_sub_ps(one, divideByConstant(ds, 0.65f));
        m = _mm512_mul_ps(m, _mm512_mask_blend_ps(_mm512_cmp_ps_mask(s, setLanes(0.35f), _CMP_LT_OQ), high, low));
        const __m512 dark = _mm512_sub_ps(one, divideByConstant(absLanes(_mm512_sub_ps(setLanes(0.6f), v)), 0.6f));
        return _mm512_mask_mul_ps(m, _mm512_cmp_ps_mask(v, setLanes(0.6f), _CMP_LT_OQ), m, dark);
    }
    if (R == Region::Sky) {
        __m512 m = _mm512_sub_ps(one, _mm512_div_ps(absLanes(_mm512_sub_ps(setLanes(0.6f), h)), w));
        const __m512 a = absLanes(_mm512_sub_ps(setLanes(0.7f), s));
        const __m512 low = _mm512_sub_ps(one, divideByConstant(a, 0.7f));
        const __m512 high = _mm512_sqrt_ps(_mm512_sub_ps(one, divideByConstant(a, 0.3f)));
        m = _mm512_mul_ps(m, _mm512_mask_blend_ps(_mm512_cmp_ps_mask(s, setLanes(0.7f), _CMP_LT_OQ), high, low));
        const __m512 v1 = _mm512_sub_ps(v, setLanes(0.1f));
        const __m512 base = divideByConstant(_mm512_mul_ps(v1, m), 0.9f);
        const __m512 q = divideByConstant(v1, 0.35f);
        __m512 res = _mm512_mask_mul_ps(base, _mm512_cmp_ps_mask(v, setLanes(0.45f), _CMP_LT_OQ), base,
                                        _mm512_mul_ps(q, q));
        return _mm512_mask_blend_ps(_mm512_cmp_ps_mask(v, setLanes(0.1f), _CMP_LT_OQ), res, zero);
    }
    const __m512 hueShare = _mm512_sub_ps(one, _mm512_div_ps(absLanes(_mm512_sub_ps(setLanes(0.31f), h)), w));
    __m512 m = _mm512_mul_ps(hueShare, _mm512_sqrt_ps(divideByConstant(_mm512_sub_ps(s, setLanes(0.025f)), 0.975f)));
    m = _mm512_mask_blend_ps(_mm512_cmp_ps_mask(s, setLanes(0.025f), _CMP_GT_OQ), zero, m);
    const __m512 bright =
        _mm512_sqrt_ps(_mm512_sqrt_ps(divideByConstant(_mm512_sub_ps(v, setLanes(0.03f)), 0.97f)));
    return _mm512_mask_blend_ps(_mm512_cmp_ps_mask(v, setLanes(0.03f), _CMP_GT_OQ), zero, _mm512_mul_ps(m, bright));
}

// maskValue of the scores of sixteen powers p: p, or for the sky the row's weight x p.
template <Region R>
struct ColourLanes {
    __m512 weight, scale;
    MP_REGION_INLINE __m512i operator()(__m512 p) const {
        return maskValues(_mm512_mul_ps(R == Region::Sky ? _mm512_mul_ps(weight, p) : p, scale));
    }
    // The lanes whose powers low <= high give one value (*v the values of low).
    MP_REGION_INLINE __mmask16 settles(__m512 low, __m512 high, __m512i* v) const {
        *v = (*this)(low);
        return _mm512_cmpeq_epi32_mask(*v, (*this)(high));
    }
};

// Columns 0.. of a row, sixteen at a time (score = rowWeight x m^e); returns the first column not
// done. Pixels outside the hue window and powers of 0 give 0; arguments the power lanes do not
// take, and powers near a step of the 16-bit scale, take the plain pixel.
template <Region R>
MP_REGION_AVX512 int colourRowAvx512(const ColourConstants& c, const HueBounds& hb, float rowWeight, const u16* px,
                                     u16* out, int width, u8* marks) {
    const ColourLanes<R> value{setLanes(rowWeight), setLanes(65535.0f)};
    // Powers the float bounds leave open are settled once their blocks are stored.
    const bool bounded = boundedExponent(c.e);
    OpenPowers open;
    open.count = 0;
    auto powers = [&](__m512 m, __mmask16 use, __mmask16* unsure, int x) MP_REGION_INLINE_LAMBDA {
        if (!use) return _mm512_setzero_si512();
        return bounded ? boundedPowValues(m, use, c.e, value, &open, x) : exactPowValues(m, use, c.e, value, unsure);
    };
    // The scores of pixels x..x + 15 from their power's values r, the unsure lanes from the plain
    // pixel.
    auto finish = [&](int x, __m512i r, __mmask16 unsure) MP_REGION_INLINE_LAMBDA {
        if (unsure) {
            alignas(64) i32 rl[16];
            _mm512_store_si512(rl, r);
            for (int i = 0; i < 16; ++i)
                if (unsure >> i & 1) rl[i] = maskValue(rowWeight * membership<R>(px + 3 * (x + i), c.t) * 65535.0f);
            r = _mm512_load_si512(rl);
        }
        storeMaskValues(out + x, r);
    };
    // Pixels x0..x0 + 15 and x1..x1 + 15 (x1 may be x0), some of which may lie inside the hue
    // window: two independent chains of divisions, square roots and powers side by side, so the
    // processor overlaps their latencies.
    auto blocks = [&](int x0, int x1) MP_REGION_INLINE_LAMBDA {
        __m512 rgb0[3], rgb1[3];
        regionlanes::lnRgb48Load16(px + 3 * x0, 1.0f, rgb0);
        regionlanes::lnRgb48Load16(px + 3 * x1, 1.0f, rgb1);
        const ColourHsv hsv0 = colourHsv<R>(rgb0, c), hsv1 = colourHsv<R>(rgb1, c);
        const __m512 m0 = colourArgument<R>(hsv0, c), m1 = colourArgument<R>(hsv1, c);
        // Lanes outside the window score 0; of those inside, powers of 0 give 0, and arguments
        // the power lanes do not take are unsure.
        const __mmask16 use0 = hsv0.inside & powArguments(m0), use1 = hsv1.inside & powArguments(m1);
        const __mmask16 zero0 = _mm512_cmp_ps_mask(m0, _mm512_setzero_ps(), _CMP_EQ_OQ),
                        zero1 = _mm512_cmp_ps_mask(m1, _mm512_setzero_ps(), _CMP_EQ_OQ);
        __mmask16 unsure0 = hsv0.inside & (__mmask16) ~(use0 | zero0),
                  unsure1 = hsv1.inside & (__mmask16) ~(use1 | zero1);
        const __m512i r0 = powers(m0, use0, &unsure0, x0);
        const __m512i r1 = powers(m1, use1, &unsure1, x1);
        finish(x0, r0, unsure0);
        finish(x1, r1, unsure1);
    };
    // Pixels of four blocks: each part of the way (reads and HSV form, the memberships' argument,
    // the powers, the scores) taken for all four before the next, so four blocks' divisions and
    // square roots issue back to back; each lane's operations stay those of one block.
    auto fourBlocks = [&](const int* xs) MP_REGION_INLINE_LAMBDA {
        __m512 rgb[4][3], m[4];
        ColourHsv hsv[4];
        __mmask16 use[4], unsure[4];
        __m512i r[4];
#pragma GCC unroll 4
        for (int k = 0; k < 4; ++k) regionlanes::lnRgb48Load16(px + 3 * xs[k], 1.0f, rgb[k]);
#pragma GCC unroll 4
        for (int k = 0; k < 4; ++k) hsv[k] = colourHsv<R>(rgb[k], c);
#pragma GCC unroll 4
        for (int k = 0; k < 4; ++k) m[k] = colourArgument<R>(hsv[k], c);
#pragma GCC unroll 4
        for (int k = 0; k < 4; ++k) {
            use[k] = hsv[k].inside & powArguments(m[k]);
            unsure[k] = hsv[k].inside & (__mmask16) ~(use[k] | _mm512_cmp_ps_mask(m[k], _mm512_setzero_ps(), _CMP_EQ_OQ));
        }
        if (bounded) {
            // The powers' bounds, their values and the open lanes each for all four in turn
            // (boundedPowValues taken apart), so that the four chains overlap here too.
            __m512 low[4], high[4];
            __mmask16 sure[4];
            const __m512 g = setLanes(c.e);
#pragma GCC unroll 4
            for (int k = 0; k < 4; ++k) sure[k] = use[k] & MP_PowFloatBounds16(m[k], g, &low[k], &high[k]);
#pragma GCC unroll 4
            for (int k = 0; k < 4; ++k) sure[k] &= value.settles(low[k], high[k], &r[k]);
#pragma GCC unroll 4
            for (int k = 0; k < 4; ++k) {
                keepOpen(&open, m[k], use[k] & (__mmask16)~sure[k], xs[k]);
                r[k] = _mm512_maskz_mov_epi32(sure[k], r[k]);
            }
        } else {
#pragma GCC unroll 4
            for (int k = 0; k < 4; ++k) r[k] = powers(m[k], use[k], &unsure[k], xs[k]);
        }
#pragma GCC unroll 4
        for (int k = 0; k < 4; ++k) finish(xs[k], r[k], unsure[k]);
    };
    const __m512i lo = _mm512_load_si512(hb.lo), hi = _mm512_load_si512(hb.hi);
    // The blocks of sixteen that may hold pixels inside the window are listed, up to 64 at a
    // time, and made four at a time (the last one to three two at a time); the others score 0
    // at once.
    int list[64];
    int x = 0;
    while (x + 16 <= width) {
        int count = 0;
        for (; x + 16 <= width && count <= 62; x += std::min(32, width - x) & ~15) {
            const int n = std::min(32, width - x);
            const __mmask32 near = nearHueWindow(px + 3 * x, n, lo, hi, hb.grey);
            for (int half = 0; 16 * half + 16 <= n; ++half) {
                const bool maybe = (near >> 16 * half) & 0xFFFF;
                if (marks) marks[x / 16 + half] = maybe;
                if (maybe)
                    list[count++] = x + 16 * half;
                else
                    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x + 16 * half), _mm256_setzero_si256());
            }
        }
        int k = 0;
        for (; k + 4 <= count; k += 4) {
            fourBlocks(list + k);
            if (open.nearlyFull()) settleOpen(&open, c.e, value, out);
        }
        for (; k < count; k += 2) {
            blocks(list[k], list[k + (k + 1 < count)]);
            if (open.nearlyFull()) settleOpen(&open, c.e, value, out);
        }
    }
    settleOpen(&open, c.e, value, out);
    return x;
}

// ---- Eight-lane rows (AVX2 with FMA) ----------------------------------------------------------
// The same operations as the sixteen-lane rows, lane for lane: the samples' and the memberships'
// constant divisions by the fused correction (its bits are the quotient's over the same ranges),
// the powers from the double lanes (mp_mask_pow.h) where both neighbours of their float give one
// 16-bit value, else the plain pixel.

MP_REGION_INLINE8 __m256 set8(float v) { return _mm256_set1_ps(v); }
MP_REGION_INLINE8 __m256 abs8(__m256 v) { return _mm256_and_ps(v, _mm256_castsi256_ps(_mm256_set1_epi32(0x7FFFFFFF))); }
// mask ? b : a lane by lane.
MP_REGION_INLINE8 __m256 pick8(__m256 mask, __m256 a, __m256 b) { return _mm256_blendv_ps(a, b, mask); }
MP_REGION_INLINE8 __m256 divideByConstant8(__m256 x, float d) {
    const __m256 vd = set8(d), vr = set8(1.0f / d);
    const __m256 q = _mm256_mul_ps(x, vr);
    return _mm256_fmadd_ps(_mm256_fnmadd_ps(q, vd, x), vr, q);
}
// maskValue of eight lanes as 32-bit integers (NaN gives 0, as maskValues).
MP_REGION_INLINE8 __m256i maskValues8(__m256 m) {
    return _mm256_cvttps_epi32(_mm256_max_ps(_mm256_min_ps(set8(65535.0f), m), _mm256_setzero_ps()));
}
MP_REGION_INLINE8 void storeMaskValues8(u16* out, __m256i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                     _mm_packus_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1)));
}
// Lanes holding a positive normal float up to 2 (powArguments).
MP_REGION_INLINE8 __m256 powArguments8(__m256 x) {
    return _mm256_and_ps(_mm256_cmp_ps(x, set8(1.17549435e-38f), _CMP_GE_OQ), _mm256_cmp_ps(x, set8(2.0f), _CMP_LE_OQ));
}
// x^g of eight floats by the double lanes, rounded to float; lanes outside `use` take 1.
MP_REGION_INLINE8 __m256 powLanes8(__m256 x, __m256 use, double g) {
    x = pick8(use, set8(1.0f), x);
    alignas(64) double d[8];
    _mm256_store_pd(d, _mm256_cvtps_pd(_mm256_castps256_ps128(x)));
    _mm256_store_pd(d + 4, _mm256_cvtps_pd(_mm256_extractf128_ps(x, 1)));
    MP_PowD xd, p;
    std::memcpy(&xd, d, sizeof xd);
    MP_PowLanes(xd, g, &p);
    std::memcpy(d, &p, sizeof p);
    return _mm256_set_m128(_mm256_cvtpd_ps(_mm256_load_pd(d + 4)), _mm256_cvtpd_ps(_mm256_load_pd(d)));
}
// The 16-bit values `value(p)` of p = x^g (value monotonic in p) for the lanes of `use` (x a
// positive normal float, 0 <= g <= 1), 0 elsewhere; lanes where powf's float (the double lanes'
// float or one of its neighbours) could give another value are added to *unsure.
template <class Value>
MP_REGION_INLINE8 __m256i powValues8(__m256 x, __m256 use, double g, Value value, __m256i* unsure) {
    const __m256 p = powLanes8(x, use, g);
    const __m256i bits = _mm256_castps_si256(p), one = _mm256_set1_epi32(1);
    const __m256i below = value(_mm256_castsi256_ps(_mm256_sub_epi32(bits, one)));
    const __m256i above = value(_mm256_castsi256_ps(_mm256_add_epi32(bits, one)));
    const __m256i useI = _mm256_castps_si256(use);
    *unsure = _mm256_or_si256(*unsure, _mm256_andnot_si256(_mm256_cmpeq_epi32(below, above), useI));
    return _mm256_and_si256(useI, value(p));
}

// The open lanes `open` (bits) of x, columns at + lane, added to *o.
MP_REGION_INLINE8 void keepOpen8(OpenPowers* o, __m256 x, int open, int at) {
    alignas(32) float xs[8];
    _mm256_store_ps(xs, x);
    for (; open; open &= open - 1) {
        const int i = __builtin_ctz(open);
        o->x[o->count] = xs[i];
        o->at[o->count++] = at + i;
    }
}

// boundedPowValues in eight lanes: the values of the lanes of `use` that the float bounds
// settle (value(low) == value(high), which powf's power between them then gives too); the other
// lanes of `use` are 0 here and kept in *o for settleOpen8. g must be a boundedExponent.
template <class Value>
MP_REGION_INLINE8 __m256i boundedPowValues8(__m256 x, __m256 use, float g, Value value, OpenPowers* o, int at) {
    __m256 low, high;
    const __m256 inRange = _mm256_and_ps(use, MP_RegionPowFloatBounds8(x, _mm256_set1_ps(g), &low, &high));
    const __m256i v = value(low);
    const __m256i sure = _mm256_and_si256(_mm256_castps_si256(inRange), _mm256_cmpeq_epi32(v, value(high)));
    const int open = _mm256_movemask_ps(_mm256_andnot_ps(_mm256_castsi256_ps(sure), use));
    if (open) keepOpen8(o, x, open, at);
    return _mm256_and_si256(sure, v);
}

// The open lanes of *o written into out: the values of the double lanes, and for the lanes
// those leave unsure of powf itself; *o is then empty.
template <class Value>
MP_REGION_INLINE8 void settleOpen8(OpenPowers* o, double g, Value value, u16* out) {
    for (int k = 0; k < o->count; k += 8) {
        const int n = std::min(8, o->count - k);
        const __m256i lanes = _mm256_cmpgt_epi32(_mm256_set1_epi32(n), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        const __m256 x = _mm256_maskload_ps(o->x + k, lanes);
        __m256i unsure = _mm256_setzero_si256();
        alignas(32) i32 values[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(values), powValues8(x, _mm256_castsi256_ps(lanes), g, value, &unsure));
        if (const int u = _mm256_movemask_ps(_mm256_castsi256_ps(unsure))) {
            alignas(32) float p[8];
            _mm256_store_ps(p, x);
            for (int i = 0; i < 8; ++i) p[i] = u >> i & 1 ? powf(p[i], (float)g) : 0.0f;
            const __m256i exact = value(_mm256_load_ps(p));
            _mm256_store_si256(reinterpret_cast<__m256i*>(values),
                               _mm256_blendv_epi8(_mm256_load_si256(reinterpret_cast<const __m256i*>(values)), exact, unsure));
        }
        for (int i = 0; i < n; ++i) out[o->at[k + i]] = (u16)values[i];
    }
    o->count = 0;
}

// Eight RGB48 pixels as three lanes of samples (floats).
MP_REGION_INLINE8 void loadRgb48x8(const u16* px, __m256 rgb[3]) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + 8));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + 16));
    // Channel k of pixel i is word 3i + k: words 0..7 in a, 8..15 in b, 16..23 in c.
    const __m128i ra = _mm_setr_epi8(0, 1, 6, 7, 12, 13, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m128i rb = _mm_setr_epi8(-1, -1, -1, -1, -1, -1, 2, 3, 8, 9, 14, 15, -1, -1, -1, -1);
    const __m128i rc = _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 4, 5, 10, 11);
    const __m128i ga = _mm_setr_epi8(2, 3, 8, 9, 14, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m128i gb = _mm_setr_epi8(-1, -1, -1, -1, -1, -1, 4, 5, 10, 11, -1, -1, -1, -1, -1, -1);
    const __m128i gc = _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0, 1, 6, 7, 12, 13);
    const __m128i ba = _mm_setr_epi8(4, 5, 10, 11, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m128i bb = _mm_setr_epi8(-1, -1, -1, -1, 0, 1, 6, 7, 12, 13, -1, -1, -1, -1, -1, -1);
    const __m128i bc = _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 2, 3, 8, 9, 14, 15);
    const __m128i r = _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(a, ra), _mm_shuffle_epi8(b, rb)), _mm_shuffle_epi8(c, rc));
    const __m128i g = _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(a, ga), _mm_shuffle_epi8(b, gb)), _mm_shuffle_epi8(c, gc));
    const __m128i bl = _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(a, ba), _mm_shuffle_epi8(b, bb)), _mm_shuffle_epi8(c, bc));
    rgb[0] = _mm256_cvtepi32_ps(_mm256_cvtepu16_epi32(r));
    rgb[1] = _mm256_cvtepi32_ps(_mm256_cvtepu16_epi32(g));
    rgb[2] = _mm256_cvtepi32_ps(_mm256_cvtepu16_epi32(bl));
}

// colourHsv of eight pixels.
struct ColourHsv8 {
    __m256 h, s, v, inside;
};
template <Region R>
MP_REGION_INLINE8 ColourHsv8 colourHsv8(const __m256 rgb[3], const ColourConstants& c) {
    const __m256 one = set8(1.0f);
    const __m256 r = divideByConstant8(rgb[0], 65535.0f), g = divideByConstant8(rgb[1], 65535.0f),
                 b = divideByConstant8(rgb[2], 65535.0f);
    const __m256 gb = _mm256_cmp_ps(g, b, _CMP_LT_OQ);
    __m256 K = _mm256_and_ps(gb, set8(-1.0f));
    const __m256 g1 = pick8(gb, g, b), b1 = pick8(gb, b, g);
    const __m256 rg = _mm256_cmp_ps(r, g1, _CMP_LT_OQ);
    K = pick8(rg, K, _mm256_sub_ps(set8(-0.33333334f), K));
    const __m256 r2 = pick8(rg, r, g1), g2 = pick8(rg, g1, r);
    const __m256 chroma = _mm256_sub_ps(r2, _mm256_min_ps(g2, b1));
    ColourHsv8 o;
    o.h = abs8(_mm256_add_ps(
        K, _mm256_div_ps(_mm256_sub_ps(g2, b1), _mm256_add_ps(_mm256_mul_ps(set8(6.0f), chroma), set8(1e-20f)))));
    o.s = _mm256_div_ps(chroma, _mm256_add_ps(r2, set8(1e-20f)));
    o.v = r2;
    if (R == Region::Skin) {
        const __m256 hs = _mm256_add_ps(o.h, set8(0.03f));
        o.h = pick8(_mm256_cmp_ps(hs, one, _CMP_GE_OQ), hs, _mm256_sub_ps(hs, one));
    }
    o.inside = _mm256_andnot_ps(
        _mm256_or_ps(_mm256_cmp_ps(o.h, set8(c.lowHue), _CMP_LT_OQ), _mm256_cmp_ps(o.h, set8(c.highHue), _CMP_GT_OQ)),
        _mm256_castsi256_ps(_mm256_set1_epi32(-1)));
    return o;
}

// colourArgument of eight pixels.
template <Region R>
MP_REGION_INLINE8 __m256 colourArgument8(const ColourHsv8& p, const ColourConstants& c) {
    const __m256 one = set8(1.0f), zero = _mm256_setzero_ps();
    const __m256 h = p.h, s = p.s, v = p.v, w = set8(c.w);
    if (R == Region::Skin) {
        __m256 m = _mm256_sub_ps(one, _mm256_div_ps(abs8(_mm256_sub_ps(set8(0.113f), h)), w));
        const __m256 ds = abs8(_mm256_sub_ps(set8(0.35f), s));
        const __m256 low = _mm256_sqrt_ps(_mm256_sub_ps(one, divideByConstant8(ds, 0.35f)));
        const __m256 high = _mm256_sub_ps(one, divideByConstant8(ds, 0.65f));
        m = _mm256_mul_ps(m, pick8(_mm256_cmp_ps(s, set8(0.35f), _CMP_LT_OQ), high, low));
        const __m256 dark = _mm256_sub_ps(one, divideByConstant8(abs8(_mm256_sub_ps(set8(0.6f), v)), 0.6f));
        return pick8(_mm256_cmp_ps(v, set8(0.6f), _CMP_LT_OQ), m, _mm256_mul_ps(m, dark));
    }
    if (R == Region::Sky) {
        __m256 m = _mm256_sub_ps(one, _mm256_div_ps(abs8(_mm256_sub_ps(set8(0.6f), h)), w));
        const __m256 a = abs8(_mm256_sub_ps(set8(0.7f), s));
        const __m256 low = _mm256_sub_ps(one, divideByConstant8(a, 0.7f));
        const __m256 high = _mm256_sqrt_ps(_mm256_sub_ps(one, divideByConstant8(a, 0.3f)));
        m = _mm256_mul_ps(m, pick8(_mm256_cmp_ps(s, set8(0.7f), _CMP_LT_OQ), high, low));
        const __m256 v1 = _mm256_sub_ps(v, set8(0.1f));
        const __m256 base = divideByConstant8(_mm256_mul_ps(v1, m), 0.9f);
        const __m256 q = divideByConstant8(v1, 0.35f);
        const __m256 res = pick8(_mm256_cmp_ps(v, set8(0.45f), _CMP_LT_OQ), base, _mm256_mul_ps(base, _mm256_mul_ps(q, q)));
        return pick8(_mm256_cmp_ps(v, set8(0.1f), _CMP_LT_OQ), res, zero);
    }
    const __m256 hueShare = _mm256_sub_ps(one, _mm256_div_ps(abs8(_mm256_sub_ps(set8(0.31f), h)), w));
    __m256 m = _mm256_mul_ps(hueShare, _mm256_sqrt_ps(divideByConstant8(_mm256_sub_ps(s, set8(0.025f)), 0.975f)));
    m = pick8(_mm256_cmp_ps(s, set8(0.025f), _CMP_GT_OQ), zero, m);
    const __m256 bright = _mm256_sqrt_ps(_mm256_sqrt_ps(divideByConstant8(_mm256_sub_ps(v, set8(0.03f)), 0.97f)));
    return pick8(_mm256_cmp_ps(v, set8(0.03f), _CMP_GT_OQ), zero, _mm256_mul_ps(m, bright));
}

// ColourLanes of eight powers.
template <Region R>
struct ColourLanes8 {
    __m256 weight, scale;
    MP_REGION_INLINE8 __m256i operator()(__m256 p) const {
        return maskValues8(_mm256_mul_ps(R == Region::Sky ? _mm256_mul_ps(weight, p) : p, scale));
    }
};

// nearHueWindow for sixteen pixels in two halves of eight (16-bit lanes; bits 2i and 2i + 1 of
// the result for pixel i): the same sectors, fractions and tests. lo and hi hold HueBounds'
// fractions by sector code in both halves.
MP_REGION_INLINE8 u32 nearHueWindow16(const u16* px, __m256i lo, __m256i hi, bool grey) {
    auto halves = [px](int at) __attribute__((always_inline, target("avx2,fma"))) {
        return _mm256_inserti128_si256(
            _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(px + at))),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + 24 + at)), 1);
    };
    const __m256i A = halves(0), B = halves(8), C = halves(16);
    // Channel k of pixel i is word 3i + k: words 0..7 of each half in A, 8..15 in B, 16..23 in C.
    const __m256i ra = _mm256_setr_epi8(0, 1, 6, 7, 12, 13, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0, 1, 6, 7, 12, 13,
                                        -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m256i rb = _mm256_setr_epi8(-1, -1, -1, -1, -1, -1, 2, 3, 8, 9, 14, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                        -1, 2, 3, 8, 9, 14, 15, -1, -1, -1, -1);
    const __m256i rc = _mm256_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 4, 5, 10, 11, -1, -1, -1, -1,
                                        -1, -1, -1, -1, -1, -1, -1, -1, 4, 5, 10, 11);
    const __m256i ga = _mm256_setr_epi8(2, 3, 8, 9, 14, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 2, 3, 8, 9, 14, 15,
                                        -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m256i gb = _mm256_setr_epi8(-1, -1, -1, -1, -1, -1, 4, 5, 10, 11, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                        -1, -1, 4, 5, 10, 11, -1, -1, -1, -1, -1, -1);
    const __m256i gc = _mm256_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0, 1, 6, 7, 12, 13, -1, -1, -1, -1, -1,
                                        -1, -1, -1, -1, -1, 0, 1, 6, 7, 12, 13);
    const __m256i ba = _mm256_setr_epi8(4, 5, 10, 11, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 4, 5, 10, 11, -1,
                                        -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m256i bb = _mm256_setr_epi8(-1, -1, -1, -1, 0, 1, 6, 7, 12, 13, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0,
                                        1, 6, 7, 12, 13, -1, -1, -1, -1, -1, -1);
    const __m256i bc = _mm256_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 2, 3, 8, 9, 14, 15, -1, -1, -1, -1, -1,
                                        -1, -1, -1, -1, -1, 2, 3, 8, 9, 14, 15);
    auto gather = [&](__m256i a, __m256i b, __m256i c) __attribute__((always_inline, target("avx2,fma"))) {
        return _mm256_or_si256(_mm256_or_si256(_mm256_shuffle_epi8(A, a), _mm256_shuffle_epi8(B, b)),
                               _mm256_shuffle_epi8(C, c));
    };
    const __m256i r = gather(ra, rb, rc), g = gather(ga, gb, gc), b = gather(ba, bb, bc);
    const __m256i mx = _mm256_max_epu16(_mm256_max_epu16(r, g), b), mn = _mm256_min_epu16(_mm256_min_epu16(r, g), b);
    const __m256i chroma = _mm256_sub_epi16(mx, mn);
    const __m256i a = _mm256_sub_epi16(_mm256_sub_epi16(_mm256_add_epi16(_mm256_add_epi16(r, g), b), mx),
                                       _mm256_add_epi16(mn, mn));
    // x >= y unsigned, as all ones.
    auto ge = [](__m256i x, __m256i y) __attribute__((always_inline, target("avx2,fma"))) {
        return _mm256_cmpeq_epi16(_mm256_max_epu16(x, y), x);
    };
    // Twice the code (1 for r >= g, 2 for g >= b, 4 for r >= b): the byte offset of its entry.
    const __m256i code2 = _mm256_or_si256(_mm256_or_si256(_mm256_and_si256(ge(r, g), _mm256_set1_epi16(2)),
                                                          _mm256_and_si256(ge(g, b), _mm256_set1_epi16(4))),
                                          _mm256_and_si256(ge(r, b), _mm256_set1_epi16(8)));
    const __m256i idx = _mm256_add_epi16(_mm256_or_si256(code2, _mm256_slli_epi16(code2, 8)), _mm256_set1_epi16(0x0100));
    const __m256i low = _mm256_mulhi_epu16(chroma, _mm256_shuffle_epi8(lo, idx));
    const __m256i high = _mm256_add_epi16(_mm256_mulhi_epu16(chroma, _mm256_shuffle_epi8(hi, idx)), _mm256_set1_epi16(1));
    __m256i near = _mm256_and_si256(ge(a, low), _mm256_cmpeq_epi16(_mm256_min_epu16(a, high), a));
    if (!grey) near = _mm256_andnot_si256(_mm256_cmpeq_epi16(chroma, _mm256_setzero_si256()), near);
    return (u32)_mm256_movemask_epi8(near);
}

// colourRowAvx512 in eight lanes (without the marks): columns 0.. of a row, eight at a time;
// returns the first column not done. Blocks of eight whose pixels all lie outside the hue
// window by nearHueWindow16 score 0 at once; the others are listed, up to 64 at a time, and
// made four at a time, each part of the way for all four before the next (the last one to three
// one at a time).
template <Region R>
MP_REGION_AVX2 int colourRowAvx2(const ColourConstants& c, const HueBounds& hb, float rowWeight, const u16* px,
                                 u16* out, int width) {
    const ColourLanes8<R> value{set8(rowWeight), set8(65535.0f)};
    // Powers the float bounds leave open are settled once their blocks are stored.
    const bool bounded = boundedExponent(c.e);
    OpenPowers open;
    open.count = 0;
    // The scores of pixels x..x + 7 from their power's values r, the unsure lanes from the plain
    // pixel.
    auto finish = [&](int x, __m256i r, __m256i unsure) __attribute__((always_inline, target("avx2,fma"))) {
        const int u = _mm256_movemask_ps(_mm256_castsi256_ps(unsure));
        if (u) {
            alignas(32) i32 rl[8];
            _mm256_store_si256(reinterpret_cast<__m256i*>(rl), r);
            for (int i = 0; i < 8; ++i)
                if (u >> i & 1) rl[i] = maskValue(rowWeight * membership<R>(px + 3 * (x + i), c.t) * 65535.0f);
            r = _mm256_load_si256(reinterpret_cast<const __m256i*>(rl));
        }
        storeMaskValues8(out + x, r);
    };
    // K blocks at xs: the HSV form, the argument, the powers and the scores, each for all K.
    auto blocks = [&]<int K>(const int* xs) __attribute__((always_inline, target("avx2,fma"))) {
        __m256 rgb[K][3], m[K], use[K];
        ColourHsv8 hsv[K];
        __m256i unsure[K], r[K];
#pragma GCC unroll 4
        for (int k = 0; k < K; ++k) loadRgb48x8(px + 3 * xs[k], rgb[k]);
#pragma GCC unroll 4
        for (int k = 0; k < K; ++k) hsv[k] = colourHsv8<R>(rgb[k], c);
#pragma GCC unroll 4
        for (int k = 0; k < K; ++k) m[k] = colourArgument8<R>(hsv[k], c);
#pragma GCC unroll 4
        for (int k = 0; k < K; ++k) {
            // Lanes outside the window score 0; of those inside, powers of 0 give 0, and
            // arguments the power lanes do not take are unsure.
            use[k] = _mm256_and_ps(hsv[k].inside, powArguments8(m[k]));
            const __m256 zero = _mm256_cmp_ps(m[k], _mm256_setzero_ps(), _CMP_EQ_OQ);
            unsure[k] = _mm256_castps_si256(_mm256_andnot_ps(_mm256_or_ps(use[k], zero), hsv[k].inside));
        }
        if (bounded) {
#pragma GCC unroll 4
            for (int k = 0; k < K; ++k) r[k] = boundedPowValues8(m[k], use[k], c.e, value, &open, xs[k]);
        } else {
#pragma GCC unroll 4
            for (int k = 0; k < K; ++k) r[k] = powValues8(m[k], use[k], c.e, value, &unsure[k]);
        }
#pragma GCC unroll 4
        for (int k = 0; k < K; ++k) finish(xs[k], r[k], unsure[k]);
        if (open.nearlyFull()) settleOpen8(&open, c.e, value, out);
    };
    const __m256i lo = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(hb.lo)));
    const __m256i hi = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(hb.hi)));
    int list[64];
    int x = 0;
    while (x + 8 <= width) {
        int count = 0;
        for (; x + 16 <= width && count <= 62; x += 16) {
            const u32 near = nearHueWindow16(px + 3 * x, lo, hi, hb.grey);
            for (int half = 0; half < 2; ++half) {
                if (near >> 16 * half & 0xFFFF)
                    list[count++] = x + 8 * half;
                else
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x + 8 * half), _mm_setzero_si128());
            }
        }
        // A last block of eight goes on untested.
        if (x + 16 > width && x + 8 <= width && count <= 63) {
            list[count++] = x;
            x += 8;
        }
        int k = 0;
        for (; k + 4 <= count; k += 4) blocks.template operator()<4>(list + k);
        for (; k < count; ++k) blocks.template operator()<1>(list + k);
    }
    settleOpen8(&open, c.e, value, out);
    return x;
}

// The marks of a row of scores made by the eight-lane rows: 1 for each block of sixteen with a
// score above 0 and for the last block when it is partial, else 0.
MP_REGION_AVX2 void marksOfScores(const u16* out, int width, u8* marks) {
    int b = 0;
    for (; 16 * b + 16 <= width; ++b) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out + 16 * b));
        marks[b] = !_mm256_testz_si256(v, v);
    }
    if (16 * b < width) marks[b] = 1;
}

// lineValue of the share min(p, 1) for eight powers p (LineLanes).
struct LineLanes8 {
    __m256 one, f, keep, scale;
    MP_REGION_INLINE8 __m256i operator()(__m256 p) const {
        const __m256 share = _mm256_max_ps(_mm256_sub_ps(_mm256_sub_ps(one, _mm256_min_ps(one, p)), f), _mm256_setzero_ps());
        return maskValues8(_mm256_mul_ps(_mm256_div_ps(share, keep), scale));
    }
};

MP_REGION_AVX2 int lineRowAvx2(const LineConstants& c, const float* u, const float* udx, float v, u16* out, int width,
                               const u16* above, float vAbove) {
    const __m256 vv = set8(v), vdy = set8(v * c.dy), dx = set8(c.dx), dy = set8(c.dy), L2 = set8(c.L2), one = set8(1.0f);
    const __m256 va = set8(vAbove), vady = set8(vAbove * c.dy);
    const LineLanes8 value{one, set8(c.f), set8(1.0f - c.f), set8(65535.0f)};
    const __m256i farValue = value(one), zeroValue = value(_mm256_setzero_ps());
    auto distance = [&](int x, __m256 v, __m256 vdy) __attribute__((always_inline, target("avx2,fma"))) {
        const __m256 U = _mm256_loadu_ps(u + x);
        const __m256 tt = _mm256_div_ps(_mm256_add_ps(_mm256_loadu_ps(udx + x), vdy), L2);
        const __m256 ex = _mm256_sub_ps(U, _mm256_mul_ps(tt, dx)), ey = _mm256_sub_ps(v, _mm256_mul_ps(tt, dy));
        return _mm256_add_ps(_mm256_mul_ps(ex, ex), _mm256_mul_ps(ey, ey));
    };
    auto same = [](__m256 a, __m256 b) __attribute__((always_inline, target("avx2,fma"))) {
        return _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_castps_si256(a), _mm256_castps_si256(b))) == -1;
    };
    // Lanes that need the plain pixel (NaN, and distances below the power lanes' range).
    auto plain = [&](__m256 d, __m256i r, int un) __attribute__((always_inline, target("avx2,fma"))) {
        alignas(32) float dl[8];
        alignas(32) i32 rl[8];
        _mm256_store_ps(dl, d);
        _mm256_store_si256(reinterpret_cast<__m256i*>(rl), r);
        for (int i = 0; i < 8; ++i)
            if (un >> i & 1) rl[i] = maskValue(lineValue(c, std::min(powf(dl[i], c.g), 1.0f)));
        return _mm256_load_si256(reinterpret_cast<const __m256i*>(rl));
    };
    int x = 0;
    // A slanted line (no row repeats the one above, and blocks repeat one another only by
    // chance): four blocks a step, each part (the distances, the power bounds, the values, the
    // stores) for all four before the next, so that their divisions and powers overlap; the
    // powers the float bounds leave open are settled once the row's blocks are stored.
    if (!above && c.dy != 0.0f && boundedExponent(c.g)) {
        OpenPowers open;
        open.count = 0;
        const __m256 g = set8(c.g), tiny = set8(0x1p-124f), two = set8(2.0f);
        for (; x + 32 <= width; x += 32) {
            __m256 d[4], low[4], high[4], far[4], zero[4], use[4];
            __m256i r[4];
#pragma GCC unroll 4
            for (int k = 0; k < 4; ++k) d[k] = distance(x + 8 * k, vv, vdy);
#pragma GCC unroll 4
            for (int k = 0; k < 4; ++k) {
                far[k] = _mm256_cmp_ps(d[k], one, _CMP_GE_OQ);
                zero[k] = _mm256_cmp_ps(d[k], _mm256_setzero_ps(), _CMP_EQ_OQ);
                // The power bounds' own range, short of 1.
                use[k] = _mm256_andnot_ps(far[k], _mm256_and_ps(_mm256_cmp_ps(d[k], tiny, _CMP_GE_OQ),
                                                                _mm256_cmp_ps(d[k], two, _CMP_LE_OQ)));
                (void)MP_RegionPowFloatBounds8(d[k], g, &low[k], &high[k]);
            }
#pragma GCC unroll 4
            for (int k = 0; k < 4; ++k) {
                const __m256i v = value(low[k]);
                const __m256i sure = _mm256_and_si256(_mm256_castps_si256(use[k]), _mm256_cmpeq_epi32(v, value(high[k])));
                if (const int o = _mm256_movemask_ps(_mm256_andnot_ps(_mm256_castsi256_ps(sure), use[k])))
                    keepOpen8(&open, d[k], o, x + 8 * k);
                r[k] = _mm256_and_si256(sure, v);
            }
#pragma GCC unroll 4
            for (int k = 0; k < 4; ++k) {
                r[k] = _mm256_blendv_epi8(r[k], farValue, _mm256_castps_si256(far[k]));
                r[k] = _mm256_blendv_epi8(r[k], zeroValue, _mm256_castps_si256(zero[k]));
                const int un = ~_mm256_movemask_ps(_mm256_or_ps(_mm256_or_ps(far[k], zero[k]), use[k])) & 0xFF;
                if (un) r[k] = plain(d[k], r[k], un);
                storeMaskValues8(out + x + 8 * k, r[k]);
            }
            if (open.nearlyFull()) settleOpen8(&open, c.g, value, out);
        }
        settleOpen8(&open, c.g, value, out);
    }
    __m256 lastD = _mm256_setzero_ps();
    __m256i lastR = _mm256_setzero_si256();
    bool haveLast = false;
    for (; x + 8 <= width; x += 8) {
        const __m256 d = distance(x, vv, vdy);
        __m256i r;
        if (haveLast && same(d, lastD)) {
            r = lastR;
        } else if (above && same(d, distance(x, va, vady))) {
            r = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(above + x)));
        } else {
            const __m256 far = _mm256_cmp_ps(d, one, _CMP_GE_OQ);
            const __m256 zero = _mm256_cmp_ps(d, _mm256_setzero_ps(), _CMP_EQ_OQ);
            const __m256 use = _mm256_andnot_ps(far, powArguments8(d));
            __m256i unsure = _mm256_castps_si256(
                _mm256_andnot_ps(_mm256_or_ps(_mm256_or_ps(far, zero), use), _mm256_castsi256_ps(_mm256_set1_epi32(-1))));
            r = _mm256_movemask_ps(use) ? powValues8(d, use, c.g, value, &unsure) : _mm256_setzero_si256();
            r = _mm256_blendv_epi8(r, farValue, _mm256_castps_si256(far));
            r = _mm256_blendv_epi8(r, zeroValue, _mm256_castps_si256(zero));
            if (const int un = _mm256_movemask_ps(_mm256_castsi256_ps(unsure))) r = plain(d, r, un);
        }
        lastD = d;
        lastR = r;
        haveLast = true;
        storeMaskValues8(out + x, r);
    }
    return x;
}

// The scores of row y into out and, when not null, its marks: a byte per sixteen columns, 0 only
// where those scores are all 0, else 1.
template <Region R>
void colourRow(const RegionMaskJob& j, const ColourConstants& c, const HueBounds& hb, bool wide, u32 y, u16* out,
               u8* marks) {
    const u16* px = j.source + (size_t)y * j.width * 3;
    const float w = R == Region::Sky ? skyWeight(j, y) : 1.0f;
    int x = 0;
    if (R == Region::Sky && w == 0.0f) {
        // 0 x m^e is 0 (or NaN, which gives 0 too).
        std::memset(out, 0, (size_t)j.width * 2);
        if (marks) std::memset(marks, 0, ((size_t)j.width + 15) / 16);
        return;
    }
    if (wide) {
        x = colourRowAvx512<R>(c, hb, w, px, out, j.width, marks);
        // The last few pixels as one block of sixteen, copied with black after them; only
        // theirs are kept (each lane's value is its own pixel's).
        if (x < j.width) {
            const int n = j.width - x;
            alignas(64) u16 tailPx[48] = {};
            alignas(64) u16 tailOut[16];
            std::memcpy(tailPx, px + 3 * (size_t)x, (size_t)n * 6);
            colourRowAvx512<R>(c, hb, w, tailPx, tailOut, 16, nullptr);
            std::memcpy(out + x, tailOut, (size_t)n * 2);
            x = j.width;
        }
    } else if (j.avx2 && c.e > 0.0f && c.e <= 1.0f) {
        x = colourRowAvx2<R>(c, hb, w, px, out, j.width);
        // The last few pixels as one block of eight, as above.
        if (x < j.width) {
            const int n = j.width - x;
            alignas(32) u16 tailPx[24] = {};
            alignas(32) u16 tailOut[8];
            std::memcpy(tailPx, px + 3 * (size_t)x, (size_t)n * 6);
            colourRowAvx2<R>(c, hb, w, tailPx, tailOut, 8);
            std::memcpy(out + x, tailOut, (size_t)n * 2);
            x = j.width;
        }
        if (marks) marksOfScores(out, j.width, marks);
        return;
    }
    if (marks) std::memset(marks + x / 16, 1, ((size_t)j.width + 15) / 16 - (size_t)x / 16);
    for (; x < j.width; ++x) out[x] = maskValue(w * membership<R>(px + 3 * x, j.strength) * 65535.0f);
}

// The power lanes are made for exponents in (0, 1] (tolerance 0..1).
inline bool colourWide(const RegionMaskJob& j, const ColourConstants& c) { return j.wide && c.e > 0.0f && c.e <= 1.0f; }

template <Region R>
void colourWorker(TaskFuncParams t) {
    const RegionMaskJob& j = g_region;
    const ColourConstants c = colourConstants<R>(j.strength);
    const bool wide = colourWide(j, c);
    const HueBounds hb = wide || j.avx2 ? hueBounds<R>(c) : HueBounds{};
    for (u32 y = t.ystart; y < t.yend; ++y)
        colourRow<R>(j, c, hb, wide, y, j.work + (size_t)y * j.width, nullptr);
}

// ---- Median into the current mask -------------------------------------------------------------
// The 3 x 3 median of the colour scores (edge rows and columns repeated), inverted as the
// operator says, meets the current mask (the smaller stays). Most of a colour region's mask is 0,
// and the median of nine zeros is 0: runs of 32 whose neighbourhoods lie in blocks of sixteen the
// colour rows marked all 0 skip the loads and the sorting, and where that median, inverted or
// not, is 0 store 0 without reading the current mask (65535 leaves it as it is).

// The median of the 3 x 3 samples of column x of three rows (edge columns repeated): the
// largest of the rows' smallest, the middle of their middles and the smallest of their largest,
// whose middle is the median (as MP_MaskMedian32 takes it).
inline void medianIntoAt(const u16* const rows[3], u16* out, int x, int w, bool invert) {
    const int x0 = std::max(x - 1, 0), x2 = std::min(x + 1, w - 1);
    u16 lo[3], mid[3], hi[3];
    for (int j = 0; j < 3; ++j) {
        const u16 a = rows[j][x0], b = rows[j][x], c = rows[j][x2];
        const u16 mn = std::min(a, b), mx = std::max(a, b);
        lo[j] = std::min(mn, c);
        hi[j] = std::max(mx, c);
        mid[j] = std::max(mn, std::min(mx, c));
    }
    const u16 l = std::max(std::max(lo[0], lo[1]), lo[2]), h = std::min(std::min(hi[0], hi[1]), hi[2]);
    const u16 m = std::max(std::min(mid[0], mid[1]), std::min(std::max(mid[0], mid[1]), mid[2]));
    const u16 med = std::max(std::min(l, m), std::min(std::max(l, m), h));
    out[x] = std::min<u16>(invert ? (u16)(65535 - med) : med, out[x]);
}

// The marks of three blocks from b on (the rows' marks are padded by three bytes).
inline u32 threeMarks(const u8* m, int b) {
    u32 v;
    std::memcpy(&v, m + b, 4);
    return v & 0xFFFFFFu;
}

// Columns 1.. of a row whose neighbours lie inside it, 32 at a time, with the marks of its rows
// (marks[3]); returns the first column not done. Runs whose neighbourhoods lie in marked blocks
// take no median (0 there); the others take MP_MaskMedian32's.
MP_REGION_AVX512 int medianIntoRowAvx512(const u16* const rows[3], const u8* const marks[3], u16* out, int w,
                                         bool invert, bool storeZeros) {
    const __m512i flip = invert ? _mm512_set1_epi16(-1) : _mm512_setzero_si512();
    int x = 1;
    for (; x + 33 <= w; x += 32) {
        // Columns x - 1 .. x + 32 lie in blocks (x - 1) / 16 .. (x - 1) / 16 + 2.
        const int b = (x - 1) / 16;
        if (!(threeMarks(marks[0], b) | threeMarks(marks[1], b) | threeMarks(marks[2], b))) {
            if (storeZeros) _mm512_storeu_si512(out + x, _mm512_setzero_si512());
            continue;
        }
        const __m512i med = MP_MaskMedian32(rows, x);
        _mm512_storeu_si512(out + x, _mm512_min_epu16(_mm512_xor_si512(med, flip), _mm512_loadu_si512(out + x)));
    }
    // The columns left before the last one in one more step ending there, over columns already
    // done: each takes the smaller of the same median and itself again, which changes nothing
    // (a marked run stores 0 only where that median, as inverted, is 0).
    if (x < w - 1 && w >= 34) {
        const int last = w - 33;
        const __m512i med = MP_MaskMedian32(rows, last);
        _mm512_storeu_si512(out + last,
                            _mm512_min_epu16(_mm512_xor_si512(med, flip), _mm512_loadu_si512(out + last)));
        x = w - 1;
    }
    return x;
}

// MP_MaskMedian32's medians of sixteen columns x .. x + 15 (columns x - 1 .. x + 16 are read).
MP_REGION_INLINE8 __m256i maskMedian16(const u16* const rows[3], int x) {
    __m256i lo[3], mid[3], hi[3];
    for (int j = 0; j < 3; ++j) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[j] + x - 1)),
                      b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[j] + x)),
                      c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[j] + x + 1));
        const __m256i mn = _mm256_min_epu16(a, b), mx = _mm256_max_epu16(a, b);
        lo[j] = _mm256_min_epu16(mn, c);
        hi[j] = _mm256_max_epu16(mx, c);
        mid[j] = _mm256_max_epu16(mn, _mm256_min_epu16(mx, c));
    }
    const __m256i l = _mm256_max_epu16(_mm256_max_epu16(lo[0], lo[1]), lo[2]);
    const __m256i h = _mm256_min_epu16(_mm256_min_epu16(hi[0], hi[1]), hi[2]);
    const __m256i m01 = _mm256_min_epu16(mid[0], mid[1]), M01 = _mm256_max_epu16(mid[0], mid[1]);
    const __m256i m = _mm256_max_epu16(m01, _mm256_min_epu16(M01, mid[2]));
    const __m256i mn = _mm256_min_epu16(l, m), mx = _mm256_max_epu16(l, m);
    return _mm256_max_epu16(mn, _mm256_min_epu16(mx, h));
}

// The median of columns x .. x + 31 met with the current samples there (medianIntoRowAvx512's
// step in two halves).
MP_REGION_INLINE8 void medianInto32(const u16* const rows[3], u16* out, int x, __m256i flip) {
    for (int half = 0; half < 32; half += 16) {
        __m256i* o = reinterpret_cast<__m256i*>(out + x + half);
        _mm256_storeu_si256(o, _mm256_min_epu16(_mm256_xor_si256(maskMedian16(rows, x + half), flip),
                                                _mm256_loadu_si256(o)));
    }
}

// medianIntoRowAvx512 in sixteen-sample halves.
MP_REGION_AVX2 int medianIntoRowAvx2(const u16* const rows[3], const u8* const marks[3], u16* out, int w, bool invert,
                                     bool storeZeros) {
    const __m256i flip = invert ? _mm256_set1_epi16(-1) : _mm256_setzero_si256();
    int x = 1;
    for (; x + 33 <= w; x += 32) {
        const int b = (x - 1) / 16;
        if (!(threeMarks(marks[0], b) | threeMarks(marks[1], b) | threeMarks(marks[2], b))) {
            if (storeZeros) {
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), _mm256_setzero_si256());
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x + 16), _mm256_setzero_si256());
            }
            continue;
        }
        medianInto32(rows, out, x, flip);
    }
    if (x < w - 1 && w >= 34) {
        medianInto32(rows, out, w - 33, flip);
        x = w - 1;
    }
    return x;
}

// ---- Colour rows and their median in one pass ---------------------------------------------
// Each band makes its colour rows, and the rows just above and below it, into a ring of three
// rows of its own and takes each row's median into the current mask as soon as the row below it
// is made: the scores never go out to the work mask and back, and the median reads them while
// they are still in the cache. The median of the complemented scores (the protection) is the
// complement of their median, so the ring keeps the scores as made and the median flips once.
struct RingJob {
    u16* rows;   // three rows of rowStride samples per job
    u8* marks;   // three rows of markStride marks per job (colourRow's, three bytes of padding after each)
    size_t rowStride, markStride;
    u16* current;
    bool flip;        // the median taken as 65535 - median
    bool storeZeros;  // the median of marked runs, flipped or not, is 0 (else 65535)
};
RingJob g_ring;
std::vector<u16> g_regionRing;
std::vector<u8> g_regionRingMarks;

template <Region R>
void colourMedianWorker(TaskFuncParams t) {
    const RegionMaskJob& j = g_region;
    const RingJob& g = g_ring;
    const ColourConstants c = colourConstants<R>(j.strength);
    const bool wide = colourWide(j, c);
    const HueBounds hb = wide || j.avx2 ? hueBounds<R>(c) : HueBounds{};
    const int w = j.width, h = j.height;
    u16* ring = g.rows + (size_t)t.jobindex * 3 * g.rowStride;
    u8* ringMarks = g.marks + (size_t)t.jobindex * 3 * g.markStride;
    auto row = [&](int y) { return ring + (size_t)(y % 3) * g.rowStride; };
    auto mark = [&](int y) { return ringMarks + (size_t)(y % 3) * g.markStride; };
    int made = (int)t.ystart - 2;  // the last row made
    for (int y = (int)t.ystart; y < (int)t.yend; ++y) {
        const int y0 = std::max(y - 1, 0), y2 = std::min(y + 1, h - 1);
        made = std::max(made, y0 - 1);
        while (made < y2) {
            ++made;
            colourRow<R>(j, c, hb, wide, (u32)made, row(made), mark(made));
        }
        const u16* rows[3] = {row(y0), row(y), row(y2)};
        const u8* marks[3] = {mark(y0), mark(y), mark(y2)};
        u16* out = g.current + (size_t)y * w;
        medianIntoAt(rows, out, 0, w, g.flip);
        int x = j.wide ? medianIntoRowAvx512(rows, marks, out, w, g.flip, g.storeZeros)
                       : medianIntoRowAvx2(rows, marks, out, w, g.flip, g.storeZeros);
        for (x = std::max(x, 1); x < w; ++x) medianIntoAt(rows, out, x, w, g.flip);
    }
}

#pragma GCC diagnostic pop

// The current and work mask of the cache, both null when the cache is missing or made for a
// smaller picture (the operators would run past it).
bool fetchMasks(int width, int height, u16** current, u16** work) {
    *current = MP_GetMaskCacheGrey16A();
    *work = MP_GetMaskCacheGrey16B();
    return *current && *work &&
           (size_t)MP_GetMaskCacheWidth() * (size_t)MP_GetMaskCacheHeight() >= (size_t)width * (size_t)height;
}

inline int invertFlag(float v) { return (int)(v + 0.4f); }
inline int showWeight(float v) { return (int)(v * 16384.0f); }

// ---------------------------------------------------------------------------------------------
// Texture operators.

enum class Texture { Detail, NonDetail, DetailStrength, Artifacts };

int runTexture(Texture kind, int width, int height, u16* src, u16* dst, int sb, int db, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const float s = params->p[0][0];
    const float r = kind == Texture::Artifacts ? 0.0f : params->p[1][0] * 50.0f * params->previewscalingfactor;
    const float v = params->p[2][0] - 0.5f;
    const float a = (v < 0.0f ? -1.0f : 1.0f) * (2.0f * fabsf(v)) * (2.0f * fabsf(v));
    const int flag = invertFlag(params->p[3][0]);
    const int show = showWeight(params->p[4][0]);
    const float strength = kind == Texture::DetailStrength ? params->p[5][0] : 1.0f;

    u16 *current, *work;
    if (!fetchMasks(width, height, &current, &work)) return MP_ZEROPOINTER;
    const size_t pixels = (size_t)width * (size_t)height;
    const MP_MaskPlanes b(pixels);
    if (!b.plane) return MP_OUTOFMEMORY;
    if (b.weights) MP_PreSmoothImage(0.25f, src, b.weights, width, height, sb, db);
    MP_MT_CalcLuminancePlane(src, b.weights, b.plane, width, height, params);

    // The mask, then normalise, smooth, normalise, invert, strength, intersect with the current
    // mask, normalise: the mask makers give their range, and the steps after the smoothing run
    // in two passes, the second of which writes the current mask directly unless the mask is
    // shown or eroded first.
    const int T = MP_UI_GetThreadCount();
    int range[2] = {65535, 0};
    if (kind == Texture::Artifacts)
        MP_MT_DotScreenMask(s, a, 1.0f, T, width, height, b.plane, work, params, range);
    else
        MP_MT_ShapeMask(kind == Texture::NonDetail ? 1.0f - s : s, a, 1.0f, T, width, height, b.plane, work, params,
                        range);
    if (r >= 1.0f &&
        (rc = MP_BlurNormalisedMask(work, width, height, r, b.plane, range[0], range[1], range, params)) != MP_SUCCESS)
        return rc;
    if (MP_UI_GetAbort()) return MP_ABORTED;
    // Flat areas are selected unless "Maske invertieren" is set.
    const int invert = kind == Texture::NonDetail ? !flag : flag;
    const bool erode = kind == Texture::NonDetail;
    u16* out = show >= 3 || erode ? work : current;
    rc = MP_MT_FinishMask(work, current, out, width, height, range[0], range[1], invert, strength, strength >= 1.0f,
                          params);
    if (rc != MP_SUCCESS || out == current) return rc;
    // The erosion of the non-detail mask: straight into the current mask when it is not shown.
    if (erode && show < 3) return MP_MT_ErodeMaskInto(work, current, width, height);
    // Without its scratch plane the erosion leaves the mask as it is.
    if (erode) (void)MP_MT_CalcSPGrey16Erode(1, width, height, work);
    return MP_FinishShownMask(current, work, show, width, height, dst, params);
}

// ---------------------------------------------------------------------------------------------
// Geometric and colour-region operators: a band worker into the work mask in passes of about
// 64 rows a thread.

struct RegionOperator {
    MP_TaskFunc worker;
    int invert, show;  // slots
    int radius;        // "Maske glätten" slot, -1 for none
    int strength;      // strength slot of the protection variants, -1 for none
    bool protect;      // complement of the score before the median pass
    bool median;
    int columns = -1;  // column tables of fillColumns, -1 for none
    MP_TaskFunc ringWorker = nullptr;  // colour rows and median in one pass, null for none
};

int runRegion(const RegionOperator& op, int width, int height, u16* src, u16* dst, Params* params) {
    const int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    // The column tables and rings kept between runs are scratch memory: the engine's scratch
    // release frees them.
    (void)MP_FrameRegisterScratchRelease(MP_RegionMasksReleaseTables);
    u16 *current, *work;
    if (!fetchMasks(width, height, &current, &work)) return MP_ZEROPOINTER;
    g_region.width = width;
    g_region.height = height;
    g_region.source = src;
    g_region.work = work;
    g_region.wide = MP_FrameUseAVX2() && MP_SimdLevelInUse() == MP_SimdLevel::AVX512;
    g_region.exactPow = g_region.wide && MP_PowLanesMatchLibrary();
    g_region.avx2 = !g_region.wide && MP_FrameUseAVX2() && MP_SimdLevelInUse() >= MP_SimdLevel::AVX2 &&
                    __builtin_cpu_supports("fma");
    g_region.commitRows = false;
    if (op.columns >= 0 && !fillColumns(op.columns)) return MP_OUTOFMEMORY;
    TaskFuncParams t{};
    t.params = params;
    t.context = &g_region;
    const float r = op.radius >= 0 ? params->p[op.radius][0] * 50.0f * params->previewscalingfactor : 0.0f;
    const int invert = invertFlag(params->p[op.invert][0]), show = showWeight(params->p[op.show][0]);
    // Without median, smoothing, strength or shown mask the inversion and the intersection are
    // the commit itself: each band commits its rows as it makes them, in one pass that runs to
    // its end (the work mask still receives the whole mask).
    if (!op.median && !op.protect && !(r >= 1.0f) && op.strength < 0 && show < 3) {
        if (MP_UI_GetAbort()) return MP_ABORTED;
        g_commit = {work, current, (size_t)width, invert != 0};
        g_region.commitRows = true;
        MP_RunBandsComplete(op.worker, t, height, MP_PassesOf64Rows(height));
        g_region.commitRows = false;
        return MP_SUCCESS;
    }
    // Median, invert and intersection straight into the current mask when no smoothing, strength
    // or shown mask comes between (one pass instead of four; the median needs no scratch plane
    // there, but where the plane is missing the steps below leave the median out as they would).
    const bool medianInto = op.median && !(r >= 1.0f) && op.strength < 0 && show < 3 &&
                            MP_GetScratchBuffer((u64)width * (u64)height * 2);
    // With AVX-512 rows the colour rows and the median run in one pass (colourMedianWorker);
    // without the memory for its rings the passes below run.
    if (medianInto && (g_region.wide || g_region.avx2) && op.ringWorker) {
        const int jobs = MP_BandJobs();
        const size_t rowStride = ((size_t)width + 31) & ~(size_t)31, markStride = ((size_t)width + 15) / 16 + 3;
        bool rings = true;
        try {
            g_regionRing.resize((size_t)jobs * 3 * rowStride);
            g_regionRingMarks.resize((size_t)jobs * 3 * markStride);
        } catch (const std::bad_alloc&) {
            rings = false;
        }
        if (rings) {
            if (MP_UI_GetAbort()) return MP_ABORTED;
            const bool flip = op.protect != (invert != 0);
            g_ring = {g_regionRing.data(), g_regionRingMarks.data(), rowStride, markStride, current, flip, !flip};
            MP_RunBandsComplete(op.ringWorker, t, height, MP_PassesOf64Rows(height), jobs);
            return MP_SUCCESS;
        }
    }
    if (MP_RunBands(op.worker, t, height, MP_PassesOf64Rows(height), 0, false) != MP_SUCCESS) return MP_ABORTED;
    if (op.protect) MP_MT_InvertMask(work, width, height, 1, params);
    if (medianInto) {
        if (MP_UI_GetAbort()) return MP_ABORTED;
        return MP_MT_MedianMaskInto(work, current, invert != 0, width, height);
    }
    // Without its scratch plane the median pass leaves the mask as it is.
    if (op.median) (void)MP_MT_CalcGrey16MaskPass(1, width, height, work);
    if (op.radius >= 0) {
        const int brc = MP_BlurMask(work, width, height, r);
        if (brc != MP_SUCCESS) return brc;
    }
    MP_MT_InvertMask(work, width, height, invert, params);
    if (op.strength >= 0) MP_MT_SetMaskStrength(work, width, height, params->p[op.strength][0], params);
    MP_MT_IntersectMask(work, current, width, height, params);
    return MP_FinishShownMask(current, work, show, width, height, dst, params);
}

int geometric(int kind, bool withStrength, int width, int height, u16* src, u16* dst, Params* params) {
    g_region.extent = std::max(params->p[0][0], 0.0f);
    if (kind == 0) {
        g_region.x1 = params->p[3][0];
        g_region.y1 = params->p[3][1];
        g_region.x2 = params->p[3][2];
        g_region.y2 = params->p[3][3];
        return runRegion({lineWorker, 1, 2, -1, -1, false, false, 0}, width, height, src, dst, params);
    }
    if (kind == 1) {
        g_region.x1 = params->p[3][0];
        g_region.y1 = params->p[3][1];
        return runRegion({vignetteWorker<false>, 1, 2, -1, -1, false, false, 1}, width, height, src, dst, params);
    }
    const float n = params->p[1][0] + 1.0f;
    g_region.exponent = n * n;
    g_region.x1 = params->p[4][0];
    g_region.y1 = params->p[4][1];
    return runRegion({vignetteWorker<true>, 2, 3, -1, withStrength ? 5 : -1, false, false, 2}, width, height, src, dst,
                     params);
}

template <Region R>
int colourRegion(bool protect, int width, int height, u16* src, u16* dst, Params* params) {
    g_region.strength = powf(std::max(params->p[0][0], 0.0f), 0.75f);
    if (R == Region::Sky) g_region.horizon = std::max(0.001f, params->p[4][1]);
    return runRegion({colourWorker<R>, 2, 3, 1, -1, protect, true, -1, colourMedianWorker<R>}, width, height, src, dst,
                     params);
}

}  // namespace

// Frees the whole mask cache: the chain's following operators are no longer limited.
int MP_calcPixelMaskRemove(int, int, u16*, u16*, int, int, Params*) {
    MP_EngineGuard guard;
    MP_FreeMaskCache(1);
    return MP_SUCCESS;
}

int MP_calcPixelMaskDetail(int width, int height, u16* src, u16* dst, int sb, int db, Params* params) {
    MP_EngineGuard guard;
    return runTexture(Texture::Detail, width, height, src, dst, sb, db, params);
}

int MP_calcPixelMaskNonDetail(int width, int height, u16* src, u16* dst, int sb, int db, Params* params) {
    MP_EngineGuard guard;
    return runTexture(Texture::NonDetail, width, height, src, dst, sb, db, params);
}

int MP_CalcDetailMaskWithStrength(int width, int height, u16* src, u16* dst, int sb, int db, Params* params) {
    MP_EngineGuard guard;
    return runTexture(Texture::DetailStrength, width, height, src, dst, sb, db, params);
}

int MP_calcPixelMaskArtifacts(int width, int height, u16* src, u16* dst, int sb, int db, Params* params) {
    MP_EngineGuard guard;
    return runTexture(Texture::Artifacts, width, height, src, dst, sb, db, params);
}

int MP_calcPixelMaskGradient(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    MP_EngineGuard guard;
    return geometric(0, false, width, height, src, dst, params);
}

int MP_calcPixelMaskVignette(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    MP_EngineGuard guard;
    return geometric(1, false, width, height, src, dst, params);
}

int MP_calcPixelMaskExpVignette(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    MP_EngineGuard guard;
    return geometric(2, false, width, height, src, dst, params);
}

int MP_CalcExpVignetteMaskWithStrength(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    MP_EngineGuard guard;
    return geometric(2, true, width, height, src, dst, params);
}

int MP_calcPixelMaskSkin(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    MP_EngineGuard guard;
    return colourRegion<Region::Skin>(false, width, height, src, dst, params);
}

int MP_calcPixelMaskProtectSkin(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    MP_EngineGuard guard;
    return colourRegion<Region::Skin>(true, width, height, src, dst, params);
}

int MP_calcPixelMaskSky(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    MP_EngineGuard guard;
    return colourRegion<Region::Sky>(false, width, height, src, dst, params);
}

int MP_calcPixelMaskGrass(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    MP_EngineGuard guard;
    return colourRegion<Region::Grass>(false, width, height, src, dst, params);
}

void MP_RegionMasksReleaseTables() {
    MP_EngineGuard guard;
    std::vector<float>().swap(g_regionColumns);
    std::vector<u16>().swap(g_regionRing);
    std::vector<u8>().swap(g_regionRingMarks);
}
