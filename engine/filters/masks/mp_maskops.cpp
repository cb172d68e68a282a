// Tonal and colour mask operators. Each computes a mask from the picture into the mask cache's
// work mask, intersects it into the current mask and renormalises; the picture changes only when
// "Maske anzeigen" shows the mask. The current mask and the destination are written only after
// every step ran, so an abort or a failure leaves both as they were.
#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "core/mp_buffers.h"
#include "core/mp_image.h"
#include "core/mp_math_lanes.h"
#include "core/mp_presmooth.h"
#include "core/mp_settings.h"
#include "core/mp_simd_level.h"
#include "core/mp_tasks.h"
#include "framework/mp_frame.h"
#include "framework/mp_frame_avx2.h"
#include "filters/masks/mp_mask_lum_avx2.h"
#include "filters/masks/mp_masks.h"
#include "framework/mp_drivers.h"

namespace {

// A run of the tonal operators' mask pass with the table's entries computed (pixels, work mask,
// pixel count, the band's range to fold into, whether to stream the writes past the caches);
// returns the first pixel not done.
using LinearRow = size_t (*)(const u16* px, u16* out, size_t n, u16* lo, u16* hi, bool stream);

// A piece of the tonal operators' mask pass from its luminances (n of them at L) where the table
// is linear: the entries computed, the smallest and largest folded into *lo and *hi.
using LinearPiece = void (*)(const u16* L, u16* out, size_t n, u16* lo, u16* hi);
// The same from the pixels themselves (n of them at px); returns the first pixel not done.
using LinearRun = size_t (*)(const u16* px, u16* out, size_t n, u16* lo, u16* hi);

// Context of the operator band workers.
struct MaskOpJob {
    int width;
    const u16* source;  // RGB48
    const u16* plane;   // luminance plane
    u16* work;          // work mask (output)
    float exponent, floor;
    float amount;       // luminance term
    float colour[3];
    float low, high;
    bool wide;          // the AVX-512 rows of the saturation operator run (library-exact powf lanes)
    bool vectors;       // the engine's vector loops are on
    bool avx512;        // and AVX-512 is in use
    bool fused;         // the table's worker makes the luminance itself (no plane)
    bool avx2Rows;      // the saturation operator's AVX2 rows run where the AVX-512 ones do not
    bool unitPower;     // and take powf(b, 1) as b (unitPowerIsExact)
    LinearPiece linearPiece;  // the fused pass's pieces where the table is linear without AVX-512 (null: read it)
    LinearRun linearRun;      // and its runs from the pixels
    LinearRow linearRow;  // its rows where the table is linear (null: read the table)
    bool stream;          // the mask pass's AVX-512 rows store past the caches (a large mask)
    int lumWeights[3];  // its integer weights
    MP_MaskBandRanges ranges;  // of the work mask, by band
    // Mask value by luminance for the operators that only read L; one entry more, which the
    // 32-bit gather of the last entry reads along.
    u16 lut[65536 + 2];
};
MaskOpJob g_op;

// Level shaping of a feature v in 0..1: trunc((c + (1 - c) v)^e x 65535).
inline int shape(float v) { return (int)(powf(g_op.floor + (1.0f - g_op.floor) * v, g_op.exponent) * 65535.0f); }

// Whether the C library's powf(b, 1) is b for the floats b beside every step of the 16-bit mask
// scale: for k = 1..65535, the two floats below the first b with trunc(b x 65535) = k and the two
// from it on (checked once, about 262,000 calls). Every other b has both neighbouring floats on
// one side of a step, so that powf(b, 1), which lies within a unit in the last place of b (the
// saturation rows' assumption), gives b's own 16-bit value: then trunc(powf(b, 1) x 65535) =
// trunc(b x 65535) for every b, and the rows at the level's middle need set no pixel aside.
bool unitPowerIsExact() {
    static const bool exact = [] {
        volatile float one = 1.0f;  // the library's powf, not the compiler's folding of x^1
        for (int k = 1; k < 65536; ++k) {
            float b = (float)((double)k / 65535.0);
            while ((int)(b * 65535.0f) >= k) b = std::nextafter(b, 0.0f);
            while ((int)(std::nextafter(b, 2.0f) * 65535.0f) < k) b = std::nextafter(b, 2.0f);
            float c = std::nextafter(b, 0.0f);
            for (int j = 0; j < 4; ++j, c = std::nextafter(c, 2.0f))
                if (powf(c, one) != c) return false;
        }
        return true;
    }();
    return exact;
}

void setLevel(float s) {
    const float d = s >= 0.5f ? (s - 0.5f) * 1.999f : (0.5f - s) * 1.999f;
    g_op.exponent = s >= 0.5f ? 1.0f - d * d : 1.0f + 4.0f * d * d;
    g_op.floor = ((1.0f - s) * 0.99f + 0.01f) * 0.0001f;
}

// Features of the luminance operators (L' = L / 65535).
inline float fLuminance(float l) { return l; }
inline float fHighlights(float l) { return std::max(0.0f, 2.0f * l - 1.0f); }
inline float fMidtones(float l) { return 1.0f - 2.0f * fabsf(0.5f - l); }
inline float fShadows(float l) { return std::max(0.0f, 2.0f * (1.0f - l) - 1.0f); }

// The operators that only read L keep their whole per-pixel result in the table: the mask
// value by luminance plus the luminance term, limited to 65535.
inline u16 lutEntry(int value, int L) { return (u16)std::min(value + MP_MaskLuminanceTerm(g_op.amount, L), 65535); }

// The luminance term of sixteen luminances, as MP_MaskLuminanceTerm.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
MP_SAMPLER_AVX512 inline __m512i luminanceTermLanes(float a, __m512i l) {
    if (a == 0.0f) return _mm512_setzero_si512();
    const __m512i arg = a > 0.0f ? _mm512_max_epi32(_mm512_sub_epi32(l, _mm512_set1_epi32(32768)), _mm512_setzero_si512())
                                 : _mm512_sub_epi32(_mm512_slli_epi32(_mm512_min_epi32(l, _mm512_set1_epi32(32767)), 1),
                                                    _mm512_set1_epi32(65534));
    return _mm512_cvttps_epi32(_mm512_mul_ps(_mm512_set1_ps(a > 0.0f ? a * 2.0f : a), _mm512_cvtepi32_ps(arg)));
}

// The power's base of a shaped luminance feature for sixteen luminances, with the feature's
// float steps in the plain order.
template <float (*F)(float)>
MP_SAMPLER_AVX512 inline __m512 shapedBase16(__m512i L, __m512 floor, __m512 rest) {
    const __m512 zero = _mm512_setzero_ps(), one = _mm512_set1_ps(1.0f), two = _mm512_set1_ps(2.0f);
    const __m512 l = _mm512_mul_ps(_mm512_cvtepi32_ps(L), _mm512_set1_ps(MP_SAMPLE_SCALE));
    __m512 v = l;
    if constexpr (F == fHighlights) v = _mm512_max_ps(_mm512_sub_ps(_mm512_mul_ps(two, l), one), zero);
    if constexpr (F == fMidtones)
        v = _mm512_sub_ps(one, _mm512_mul_ps(two, _mm512_abs_ps(_mm512_sub_ps(_mm512_set1_ps(0.5f), l))));
    if constexpr (F == fShadows) v = _mm512_max_ps(_mm512_sub_ps(_mm512_mul_ps(two, _mm512_sub_ps(one, l)), one), zero);
    return _mm512_add_ps(floor, _mm512_mul_ps(rest, v));
}

// The table entry of sixteen luminances from a power already taken: trunc(p x 65535) plus the
// luminance term, limited to 65535.
MP_SAMPLER_AVX512 inline __m512i shapedEntry16(__m512 power, __m512i L, float amount) {
    const __m512i m = _mm512_cvttps_epi32(_mm512_mul_ps(power, _mm512_set1_ps(65535.0f)));
    return _mm512_min_epi32(_mm512_add_epi32(m, luminanceTermLanes(amount, L)), _mm512_set1_epi32(65535));
}

// Table entries [i, end) of a shaped luminance feature, sixteen at a time with AVX-512, powf's
// bits from the library-exact lanes; returns the first entry not done.
template <float (*F)(float)>
MP_SAMPLER_AVX512 u32 lutShapedAvx512(u32 i, u32 end) {
    const __m512 floor = _mm512_set1_ps(g_op.floor), rest = _mm512_set1_ps(1.0f - g_op.floor);
    const __m512 exponent = _mm512_set1_ps(g_op.exponent);
    const __m512i lane = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    for (; i + 16 <= end; i += 16) {
        const __m512i L = _mm512_add_epi32(_mm512_set1_epi32((int)i), lane);
        const __m512 power = MP_PowLanes16(shapedBase16<F>(L, floor, rest), exponent);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(g_op.lut + i),
                            _mm512_cvtepi32_epi16(shapedEntry16(power, L, g_op.amount)));
    }
    return i;
}

// The table's entries without the power, for an exponent of 1 (powf then gives its base back):
// sixteen luminances at a time, the base itself in place of the power.
template <float (*F)(float)>
struct LinearEntries {
    __m512 floor, rest;
    float amount;
    MP_SAMPLER_AVX512 __m512i operator()(__m512i L) const {
        return shapedEntry16(shapedBase16<F>(L, floor, rest), L, amount);
    }
};
template <float (*F)(float)>
MP_SAMPLER_AVX512 LinearEntries<F> linearEntries() {
    return {_mm512_set1_ps(g_op.floor), _mm512_set1_ps(1.0f - g_op.floor), g_op.amount};
}

// Whether the filled table equals LinearEntries at every one of its 65,536 luminances: then
// the mask pass may compute its entries instead of reading them.
template <float (*F)(float)>
MP_SAMPLER_AVX512 bool tableIsLinear() {
    const LinearEntries<F> entries = linearEntries<F>();
    const __m512i lane = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    __mmask16 differ = 0;
    for (u32 i = 0; i < 65536; i += 16) {
        const __m512i L = _mm512_add_epi32(_mm512_set1_epi32((int)i), lane);
        const __m512i table = _mm512_cvtepu16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(g_op.lut + i)));
        differ |= _mm512_cmpneq_epi32_mask(entries(L), table);
    }
    return differ == 0;
}
#pragma GCC diagnostic pop

// LinearEntries with AVX2: the table's entries of eight luminances, the feature's float steps in
// the plain order and the base itself in place of the power.
template <float (*F)(float)>
__attribute__((target("avx2"), always_inline)) inline __m256i linearEntries8(__m256i L, __m256 floor, __m256 rest,
                                                                             float a) {
    const __m256 zero = _mm256_setzero_ps(), one = _mm256_set1_ps(1.0f), two = _mm256_set1_ps(2.0f);
    const __m256 l = _mm256_mul_ps(_mm256_cvtepi32_ps(L), _mm256_set1_ps(MP_SAMPLE_SCALE));
    __m256 v = l;
    if constexpr (F == fHighlights) v = _mm256_max_ps(_mm256_sub_ps(_mm256_mul_ps(two, l), one), zero);
    if constexpr (F == fMidtones) {
        const __m256 diff = _mm256_sub_ps(_mm256_set1_ps(0.5f), l);
        const __m256 abs = _mm256_andnot_ps(_mm256_set1_ps(-0.0f), diff);
        v = _mm256_sub_ps(one, _mm256_mul_ps(two, abs));
    }
    if constexpr (F == fShadows) v = _mm256_max_ps(_mm256_sub_ps(_mm256_mul_ps(two, _mm256_sub_ps(one, l)), one), zero);
    __m256i m = _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_add_ps(floor, _mm256_mul_ps(rest, v)), _mm256_set1_ps(65535.0f)));
    if (a != 0.0f) {
        const __m256i arg = a > 0.0f ? _mm256_max_epi32(_mm256_sub_epi32(L, _mm256_set1_epi32(32768)), _mm256_setzero_si256())
                                     : _mm256_sub_epi32(_mm256_slli_epi32(_mm256_min_epi32(L, _mm256_set1_epi32(32767)), 1),
                                                        _mm256_set1_epi32(65534));
        m = _mm256_add_epi32(
            m, _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_set1_ps(a > 0.0f ? a * 2.0f : a), _mm256_cvtepi32_ps(arg))));
    }
    return _mm256_min_epi32(m, _mm256_set1_epi32(65535));
}

// Whether the filled table equals linearEntries8 at every one of its 65,536 luminances.
template <float (*F)(float)>
__attribute__((target("avx2"))) bool tableIsLinearAvx2() {
    const __m256 floor = _mm256_set1_ps(g_op.floor), rest = _mm256_set1_ps(1.0f - g_op.floor);
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i differ = _mm256_setzero_si256();
    for (int i = 0; i < 65536; i += 8) {
        const __m256i L = _mm256_add_epi32(_mm256_set1_epi32(i), lane);
        const __m256i table = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(g_op.lut + i)));
        differ = _mm256_or_si256(differ, _mm256_xor_si256(linearEntries8<F>(L, floor, rest, g_op.amount), table));
    }
    return _mm256_testz_si256(differ, differ) != 0;
}

// The sixteen lanes' smallest and largest of a run (least, most) with *lo, *hi.
__attribute__((target("avx2"))) void foldRange16(__m256i least, __m256i most, u16* lo, u16* hi) {
    alignas(32) u16 a16[16], b16[16];
    _mm256_store_si256(reinterpret_cast<__m256i*>(a16), least);
    _mm256_store_si256(reinterpret_cast<__m256i*>(b16), most);
    u16 l = *lo, h = *hi;
    for (int j = 0; j < 16; ++j) l = std::min(l, a16[j]), h = std::max(h, b16[j]);
    *lo = l, *hi = h;
}

// The LinearPiece of feature F: sixteen luminances a step, the rest from the table.
template <float (*F)(float)>
__attribute__((target("avx2"))) void linearPieceAvx2(const u16* L, u16* out, size_t n, u16* lo, u16* hi) {
    const __m256 floor = _mm256_set1_ps(g_op.floor), rest = _mm256_set1_ps(1.0f - g_op.floor);
    const float a = g_op.amount;
    __m256i least = _mm256_set1_epi16(-1), most = _mm256_setzero_si256();
    size_t x = 0;
    for (; x + 16 <= n; x += 16) {
        const __m256i l = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(L + x));
        const __m256i e0 = linearEntries8<F>(_mm256_cvtepu16_epi32(_mm256_castsi256_si128(l)), floor, rest, a);
        const __m256i e1 = linearEntries8<F>(_mm256_cvtepu16_epi32(_mm256_extracti128_si256(l, 1)), floor, rest, a);
        const __m256i m = _mm256_permute4x64_epi64(_mm256_packus_epi32(e0, e1), 0xD8);
        least = _mm256_min_epu16(least, m);
        most = _mm256_max_epu16(most, m);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), m);
    }
    foldRange16(least, most, lo, hi);
    u16 l = *lo, h = *hi;
    for (; x < n; ++x) out[x] = g_op.lut[L[x]], l = std::min(l, out[x]), h = std::max(h, out[x]);
    *lo = l, *hi = h;
}
// The same from the pixels (n at px), the luminance made in the same step as the entries (as
// MP_MaskLuminanceRun: its lanes, limited to 65535) instead of a piece of them stored and read
// back; returns the first pixel not done (the steps stop one pixel before the run's end).
template <float (*F)(float)>
__attribute__((target("avx2"))) size_t linearRunAvx2(const u16* px, u16* out, size_t n, u16* lo, u16* hi) {
    const __m256 floor = _mm256_set1_ps(g_op.floor), rest = _mm256_set1_ps(1.0f - g_op.floor);
    const float a = g_op.amount;
    const int* k = g_op.lumWeights;
    const MP_MaskLumLanes lanes = MP_MaskLumLanesOf(k[0], k[1], k[2]);
    const __m256i top = _mm256_set1_epi32(65535);
    __m256i least = _mm256_set1_epi16(-1), most = _mm256_setzero_si256();
    size_t x = 0;
    for (; x + 17 <= n; x += 16) {
        const u16* p = px + 3 * x;
        MP_Avx2ReadAhead16(p, out + x);
        const __m256i l0 = _mm256_min_epu32(MP_MaskLumEight(lanes, p), top);
        const __m256i l1 = _mm256_min_epu32(MP_MaskLumEight(lanes, p + 24), top);
        const __m256i m = _mm256_permute4x64_epi64(
            _mm256_packus_epi32(linearEntries8<F>(l0, floor, rest, a), linearEntries8<F>(l1, floor, rest, a)), 0xD8);
        least = _mm256_min_epu16(least, m);
        most = _mm256_max_epu16(most, m);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), m);
    }
    foldRange16(least, most, lo, hi);
    return x;
}

// The fused pass's pieces and runs where the table is linear (both null: read it).
struct LinearPieces {
    LinearPiece piece = nullptr;
    LinearRun run = nullptr;
};
template <float (*F)(float)>
LinearPieces linearPieceIfExact() {
    if (!tableIsLinearAvx2<F>()) return {};
    return {linearPieceAvx2<F>, linearRunAvx2<F>};
}

template <float (*F)(float)>
void lutShapedWorker(TaskFuncParams t) {
    u32 i = t.ystart;
    if (g_op.wide) i = lutShapedAvx512<F>(i, t.yend);
    for (; i < t.yend; ++i) g_op.lut[i] = lutEntry((u16)shape(F((float)i * MP_SAMPLE_SCALE)), (int)i);
}
void lutWindowWorker(TaskFuncParams t) {
    for (u32 i = t.ystart; i < t.yend; ++i) {
        const float l = (float)i * MP_SAMPLE_SCALE;
        g_op.lut[i] = lutEntry((g_op.low <= l && l <= g_op.high) ? 65535 : 0, (int)i);
    }
}
void lutCurveWorker(TaskFuncParams t) {
    for (u32 i = t.ystart; i < t.yend; ++i) g_op.lut[i] = lutEntry((u16)(int)(MP_CurveLUT[i] * 65535.0f), (int)i);
}

// Per-pixel mask values of the colour operators.
struct SaturationValue {
    static int value(const u16* p, int) {
        const float mx = (float)std::max({p[0], p[1], p[2]}) * MP_SAMPLE_SCALE;
        const float mn = (float)std::min({p[0], p[1], p[2]}) * MP_SAMPLE_SCALE;
        float d = mx - mn;
        if (d <= 0.0f) d = 0.001f;
        const float v = mx != 0.0f ? MP_FrameClamp01(d / mx) : 0.0f;
        return shape(v);
    }
};
struct ColourValue {
    static int value(const u16* p, int) {
        float q = 0.0f;
        for (int k = 0; k < 3; ++k) {
            const float a = 1.0f - fabsf(g_op.colour[k] - (float)p[k] * MP_SAMPLE_SCALE);
            q += a * a;
        }
        q /= 3.0f;
        return shape(q * q * q * q);
    }
};
template <int C>
struct ShareValue {
    static int value(const u16* p, int) {
        const float r = (float)p[C] / (float)((int)p[0] + (int)p[1] + (int)p[2] + 1);
        return shape(r * r);
    }
};

// The pixels of a saturation row whose power must be taken: their bases and places, in steps of
// sixteen.
struct PendingPowers {
    alignas(64) float base[48];
    alignas(64) int at[48];
    int count = 0;
    // The first n (at most 16): their powers (the rest of the sixteen lanes on 1), samples written
    // and folded into the range; the others move up.
    MP_SAMPLER_AVX512 __attribute__((noinline)) void settle(int n, const u16* L, u16* out, u16* lo, u16* hi) {
        for (int j = n; j < 16; ++j) base[j] = 1.0f;
        alignas(64) float power[16];
        _mm512_store_ps(power, MP_PowLanes16(_mm512_load_ps(base), _mm512_set1_ps(g_op.exponent)));
        for (int j = 0; j < n; ++j) {
            const int v = (int)(power[j] * 65535.0f) + (L ? MP_MaskLuminanceTerm(g_op.amount, L[at[j]]) : 0);
            out[at[j]] = (u16)std::min(v, 65535);
            *lo = std::min(*lo, out[at[j]]), *hi = std::max(*hi, out[at[j]]);
        }
        count -= n;
        std::memmove(base, base + n, (size_t)count * sizeof(float));
        std::memmove(at, at + n, (size_t)count * sizeof(int));
    }
};

// Pixels [0, n) of a saturation row, sixteen at a time with AVX-512, with the plain loop's float
// steps in the same order and powf's bits from the library-exact lanes; the smallest and largest
// value written folded into *lo and *hi; returns the first pixel not done.
// With `unit` (an exponent of 1) the power is left out where it cannot matter: the C library's
// powf is within one unit in the last place of the true power, here the base itself, so it gives
// the base or one of its two neighbouring floats; where both neighbours give the same 16-bit value,
// that value is the plain loop's (trunc(p x 65535) never decreases with p). The other pixels
// (about one in 180) are set aside and take the power lanes sixteen at a time, their samples
// written again.
// (GCC 12 takes the intrinsics' undefined pass-through vectors for uninitialised values.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
template <bool unit, bool term>
struct SaturationLanes {
    const u16* px;
    const u16* L;
    u16* out;
    __m512i iR, iG, iB;
    __m512 scale, zero, one, small, full, floor, rest, exponent;
    float a;
    __m512i top, one32;
    __m256i least, most;

    MP_SAMPLER_AVX512 SaturationLanes(const u16* px_, const u16* L_, u16* out_) : px(px_), L(L_), out(out_) {
        alignas(64) static const short kIdx[3][32] = {
            {0, 3, 6, 9, 12, 15, 18, 21, 24, 27, 30, 33, 36, 39, 42, 45},
            {1, 4, 7, 10, 13, 16, 19, 22, 25, 28, 31, 34, 37, 40, 43, 46},
            {2, 5, 8, 11, 14, 17, 20, 23, 26, 29, 32, 35, 38, 41, 44, 47}};
        iR = _mm512_load_si512(kIdx[0]), iG = _mm512_load_si512(kIdx[1]), iB = _mm512_load_si512(kIdx[2]);
        scale = _mm512_set1_ps(MP_SAMPLE_SCALE), zero = _mm512_setzero_ps(), one = _mm512_set1_ps(1.0f);
        small = _mm512_set1_ps(0.001f), full = _mm512_set1_ps(65535.0f);
        floor = _mm512_set1_ps(g_op.floor), rest = _mm512_set1_ps(1.0f - g_op.floor);
        exponent = _mm512_set1_ps(g_op.exponent);
        a = g_op.amount;
        top = _mm512_set1_epi32(65535), one32 = _mm512_set1_epi32(1);
        least = _mm256_set1_epi16(-1), most = _mm256_setzero_si256();
    }

    // Blocks k .. k + B - 1 of the chunk, pixels x on: each part of the way (up to the division's
    // operands, the divisions, the rest) for all B blocks before the next part, so that the
    // divisions issue back to back (eight blocks a step measured faster than four, four than one);
    // each lane's steps are those of one block. With `unit`, their bases and the lanes to set
    // aside go to bases and marks (by block of the chunk).
    template <int B>
    MP_SAMPLER_AVX512 inline void blocks(size_t k, size_t x, float* bases, u16* marks) {
        __m512 d[B], mx[B], v[B];
        __mmask16 lit[B];
#pragma GCC unroll 8
        for (int j = 0; j < B; ++j) {
            const u16* p = px + 3 * (x + 16 * (size_t)j);
            const __m512i s0 = _mm512_loadu_si512(p), s1 = _mm512_maskz_loadu_epi16(0xFFFF, p + 32);
            const __m512i r = _mm512_permutex2var_epi16(s0, iR, s1), g = _mm512_permutex2var_epi16(s0, iG, s1),
                          b = _mm512_permutex2var_epi16(s0, iB, s1);
            const __m256i mxI = _mm512_castsi512_si256(_mm512_max_epu16(_mm512_max_epu16(r, g), b));
            const __m256i mnI = _mm512_castsi512_si256(_mm512_min_epu16(_mm512_min_epu16(r, g), b));
            mx[j] = _mm512_mul_ps(_mm512_cvtepi32_ps(_mm512_cvtepu16_epi32(mxI)), scale);
            const __m512 mn = _mm512_mul_ps(_mm512_cvtepi32_ps(_mm512_cvtepu16_epi32(mnI)), scale);
            d[j] = _mm512_sub_ps(mx[j], mn);
            d[j] = _mm512_mask_blend_ps(_mm512_cmp_ps_mask(d[j], zero, _CMP_LE_OQ), d[j], small);
            lit[j] = _mm512_cmp_ps_mask(mx[j], zero, _CMP_NEQ_OQ);
        }
#pragma GCC unroll 8
        for (int j = 0; j < B; ++j) v[j] = _mm512_div_ps(d[j], mx[j]);
#pragma GCC unroll 8
        for (int j = 0; j < B; ++j) {
            const size_t xj = x + 16 * (size_t)j;
            // d is above 0 and mx not below it, so the plain loop's limit at 0 changes nothing.
            const __m512 base =
                _mm512_add_ps(floor, _mm512_mul_ps(rest, _mm512_maskz_mov_ps(lit[j], _mm512_min_ps(v[j], one))));
            __m512i m;
            __mmask16 unsure = 0;
            if constexpr (unit) {
                const __m512i bits = _mm512_castps_si512(base);
                const __m512 below = _mm512_castsi512_ps(_mm512_sub_epi32(bits, one32)),
                             above = _mm512_castsi512_ps(_mm512_add_epi32(bits, one32));
                m = _mm512_cvttps_epi32(_mm512_mul_ps(below, full));
                unsure = _mm512_cmpneq_epi32_mask(m, _mm512_cvttps_epi32(_mm512_mul_ps(above, full)));
                _mm512_store_ps(bases + 16 * (k + (size_t)j), base);
                marks[k + (size_t)j] = (u16)unsure;
            } else {
                m = _mm512_cvttps_epi32(_mm512_mul_ps(MP_PowLanes16(base, exponent), full));
            }
            if constexpr (term)
                m = _mm512_add_epi32(m, luminanceTermLanes(a, _mm512_cvtepu16_epi32(_mm256_loadu_si256(
                                                                  reinterpret_cast<const __m256i*>(L + xj)))));
            // Without the term, the sample from below the base (at most 1) cannot pass 65535.
            if constexpr (term || !unit) m = _mm512_min_epi32(m, top);
            const __m256i o = _mm512_cvtepi32_epi16(m);
            least = _mm256_mask_min_epu16(least, (__mmask16)~unsure, least, o);
            most = _mm256_mask_max_epu16(most, (__mmask16)~unsure, most, o);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + xj), o);
        }
    }
};

template <bool unit, bool term>
MP_SAMPLER_AVX512 size_t saturationRowAvx512(const u16* px, const u16* L, u16* out, size_t n, u16* lo, u16* hi) {
    // With `unit`, each block's bases and the lanes to set aside are kept for a chunk of 64
    // blocks; the blocks with such lanes are found after the chunk. A branch on the lanes in the
    // block's own step would hang on its division and throw away the steps after it whenever it
    // was mispredicted (about one block in twelve).
    constexpr size_t kChunk = 64;
    [[maybe_unused]] alignas(64) float bases[unit ? kChunk * 16 : 16];
    [[maybe_unused]] alignas(64) u16 marks[kChunk];
    const __m512i lane = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    SaturationLanes<unit, term> s(px, L, out);
    PendingPowers pending;
    size_t x = 0;
    while (x + 16 <= n) {
        const size_t x0 = x, blocks = std::min(kChunk, (n - x) / 16);
        size_t k = 0;
        for (; k + 8 <= blocks; k += 8, x += 128) s.template blocks<8>(k, x, bases, marks);
        for (; k < blocks; ++k, x += 16) s.template blocks<1>(k, x, bases, marks);
        if constexpr (unit) {
            // Set aside with their pixels' places, after the chunk's stores, which the settled
            // samples replace.
            for (k = blocks; k < kChunk; ++k) marks[k] = 0;
            const __m512i m0 = _mm512_load_si512(marks), m1 = _mm512_load_si512(marks + 32);
            u64 flagged = (u64)_mm512_test_epi16_mask(m0, m0) | (u64)_mm512_test_epi16_mask(m1, m1) << 32;
            for (; flagged; flagged &= flagged - 1) {
                const int j = __builtin_ctzll(flagged);
                const __mmask16 unsure = marks[j];
                const __m512 base = _mm512_load_ps(bases + 16 * j);
                _mm512_storeu_ps(pending.base + pending.count, _mm512_maskz_compress_ps(unsure, base));
                const __m512i at = _mm512_add_epi32(_mm512_set1_epi32((int)(x0 + 16 * (size_t)j)), lane);
                _mm512_storeu_si512(pending.at + pending.count, _mm512_maskz_compress_epi32(unsure, at));
                pending.count += __builtin_popcount(unsure);
                if (pending.count >= 16) pending.settle(16, L, out, lo, hi);
            }
        }
    }
    if (pending.count > 0) pending.settle(pending.count, L, out, lo, hi);
    if (x > 0) foldRange16(s.least, s.most, lo, hi);
    return x;
}
#pragma GCC diagnostic pop

// The luminance term of eight luminances l (32-bit lanes), as MP_MaskLuminanceTerm (a not 0).
__attribute__((target("avx2"), always_inline)) inline __m256i luminanceTermAvx2(float a, __m256i l) {
    const __m256i arg = a > 0.0f ? _mm256_max_epi32(_mm256_sub_epi32(l, _mm256_set1_epi32(32768)), _mm256_setzero_si256())
                                 : _mm256_sub_epi32(_mm256_slli_epi32(_mm256_min_epi32(l, _mm256_set1_epi32(32767)), 1),
                                                    _mm256_set1_epi32(65534));
    return _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_set1_ps(a > 0.0f ? a * 2.0f : a), _mm256_cvtepi32_ps(arg)));
}

// The saturation operator's constants at an exponent of 1 for saturationLanesAvx2.
struct SaturationAvx2 {
    __m256 scale, zero, one, small, full, floor, rest;
    __m256i one32, top;
    float a;
};

// The mask values of eight pixels from their largest and smallest samples (32-bit lanes), with
// the plain loop's float steps in the same order up to the power's base, and the base's two
// neighbouring floats in place of the power: *sure marks the lanes where both give the same
// 16-bit value, which is then the plain loop's (see saturationRowAvx2). With `exact` (the C
// library's powf(b, 1) found to be b beside every step, unitPowerIsExact), the base's own value,
// which is the plain loop's in every lane, and no *sure.
template <bool term, bool exact>
__attribute__((target("avx2"), always_inline)) inline __m256i saturationLanesAvx2(const SaturationAvx2& k, __m256i mxI,
                                                                                  __m256i mnI, __m256i L,
                                                                                  __m256i* sure) {
    const __m256 mx = _mm256_mul_ps(_mm256_cvtepi32_ps(mxI), k.scale);
    const __m256 mn = _mm256_mul_ps(_mm256_cvtepi32_ps(mnI), k.scale);
    __m256 d = _mm256_sub_ps(mx, mn);
    d = _mm256_blendv_ps(d, k.small, _mm256_cmp_ps(d, k.zero, _CMP_LE_OQ));
    // d is above 0 and mx not below it: the limit at 0 changes nothing; mx = 0 gives 0.
    const __m256 v =
        _mm256_and_ps(_mm256_min_ps(_mm256_div_ps(d, mx), k.one), _mm256_cmp_ps(mx, k.zero, _CMP_NEQ_OQ));
    const __m256 base = _mm256_add_ps(k.floor, _mm256_mul_ps(k.rest, v));
    __m256i m;
    if constexpr (exact) {
        m = _mm256_cvttps_epi32(_mm256_mul_ps(base, k.full));
    } else {
        const __m256i bits = _mm256_castps_si256(base);
        m = _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_castsi256_ps(_mm256_sub_epi32(bits, k.one32)), k.full));
        *sure = _mm256_cmpeq_epi32(
            m, _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_castsi256_ps(_mm256_add_epi32(bits, k.one32)), k.full)));
    }
    // Without the term, the sample from below the base (at most 1) cannot pass 65535.
    if constexpr (term) m = _mm256_min_epi32(_mm256_add_epi32(m, luminanceTermAvx2(k.a, L)), k.top);
    return m;
}

// Pixels [0, n) of a saturation row at an exponent of 1 with AVX2, sixteen at a time: the plain
// loop's float steps in the same order up to the power's base, and the power left out where both
// neighbouring floats of the base give the same 16-bit value (as the AVX-512 rows with `unit`);
// the other pixels (about one in 180) by the plain loop's own value. The samples are split into
// channels without crossing the 128-bit halves, the largest and smallest taken on 16-bit words,
// and widened as pixels 0..3, 8..11 (lo) and 4..7, 12..15 (hi), which the pack puts back in
// order. The smallest and largest value written are folded into *lo and *hi; returns the first
// pixel not done.
template <bool term, bool exact>
__attribute__((target("avx2"))) size_t saturationRowAvx2(const u16* px, const u16* L, u16* out, size_t n, u16* lo,
                                                         u16* hi) {
    SaturationAvx2 k;
    k.scale = _mm256_set1_ps(MP_SAMPLE_SCALE), k.zero = _mm256_setzero_ps(), k.one = _mm256_set1_ps(1.0f);
    k.small = _mm256_set1_ps(0.001f), k.full = _mm256_set1_ps(65535.0f);
    k.floor = _mm256_set1_ps(g_op.floor), k.rest = _mm256_set1_ps(1.0f - g_op.floor);
    k.one32 = _mm256_set1_epi32(1), k.top = _mm256_set1_epi32(65535);
    k.a = g_op.amount;
    const __m256i zero = _mm256_setzero_si256(), ones = _mm256_set1_epi16(-1);
    __m256i least = ones, most = zero;
    u16 l = *lo, h = *hi;
    size_t x = 0;
    for (; x + 16 <= n; x += 16) {
        const u16* p = px + 3 * x;
        MP_Avx2ReadAhead16(p, out + x);
        __m256i r, g, b;
        MP_Avx2LoadRGB48x16(p, &r, &g, &b);
        const __m256i mxW = _mm256_max_epu16(_mm256_max_epu16(r, g), b);
        const __m256i mnW = _mm256_min_epu16(_mm256_min_epu16(r, g), b);
        __m256i Llo = zero, Lhi = zero;
        if constexpr (term) {
            const __m256i lw = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(L + x));
            Llo = _mm256_unpacklo_epi16(lw, zero), Lhi = _mm256_unpackhi_epi16(lw, zero);
        }
        __m256i sureLo = zero, sureHi = zero;
        const __m256i mLo = saturationLanesAvx2<term, exact>(k, _mm256_unpacklo_epi16(mxW, zero),
                                                             _mm256_unpacklo_epi16(mnW, zero), Llo, &sureLo);
        const __m256i mHi = saturationLanesAvx2<term, exact>(k, _mm256_unpackhi_epi16(mxW, zero),
                                                             _mm256_unpackhi_epi16(mnW, zero), Lhi, &sureHi);
        const __m256i m = _mm256_packus_epi32(mLo, mHi);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), m);
        if constexpr (exact) {
            least = _mm256_min_epu16(least, m);
            most = _mm256_max_epu16(most, m);
            continue;
        }
        const __m256i sure = _mm256_packs_epi32(sureLo, sureHi);
        least = _mm256_min_epu16(least, _mm256_or_si256(m, _mm256_andnot_si256(sure, ones)));
        most = _mm256_max_epu16(most, _mm256_and_si256(m, sure));
        // Two bits a pixel; the even ones of the pixels set aside.
        for (u32 unsure = ~(u32)_mm256_movemask_epi8(sure) & 0x55555555u; unsure; unsure &= unsure - 1) {
            const size_t i = x + (size_t)(__builtin_ctz(unsure) >> 1);
            const int value = SaturationValue::value(px + 3 * i, 0) + (term ? MP_MaskLuminanceTerm(k.a, L[i]) : 0);
            out[i] = (u16)std::min(value, 65535);
            l = std::min(l, out[i]), h = std::max(h, out[i]);
        }
    }
    *lo = l, *hi = h;
    foldRange16(least, most, lo, hi);
    return x;
}

// The work mask of a run of n pixels, 32 pixels a step with AVX-512: the luminance as
// MP_MaskLuminanceRun (each pixel's red and green and its blue as two pairs of a multiply-add,
// the samples moved into the signed range, which moves the sum by 32768 K; the sum of the three
// products, below 2^32, comes out exact modulo 2^32), shifted and limited to 65535; each
// luminance's table entry from `entries`. The smallest and largest value written are folded into
// *lo and *hi; with `stream` (out on a 64-byte boundary) the writes skip the caches. Returns the
// first pixel not done.
// (GCC 12 takes the intrinsics' undefined pass-through vectors for uninitialised values.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
MP_SAMPLER_AVX512 inline __m512i luminance16(__m512i a, __m512i b, __m512i rg, __m512i bb, __m512i wRG, __m512i wB,
                                             __m512i offset) {
    const __m512i s = _mm512_add_epi32(_mm512_madd_epi16(_mm512_permutex2var_epi16(a, rg, b), wRG),
                                       _mm512_madd_epi16(_mm512_permutex2var_epi16(a, bb, b), wB));
    return _mm512_min_epu32(_mm512_srli_epi32(_mm512_add_epi32(s, offset), 14), _mm512_set1_epi32(65535));
}
// The table read as a gather of 32-bit words (the entry in the low half).
struct TableEntries {
    const int* table;
    MP_SAMPLER_AVX512 __m512i operator()(__m512i L) const { return _mm512_i32gather_epi32(L, table, 2); }
};
template <class Entries>
MP_SAMPLER_AVX512 size_t lutRowAvx512(const u16* px, u16* out, size_t n, u16* lo, u16* hi, bool stream,
                                      const Entries& entries) {
    // Pixel j's red and green as words 2j and 2j + 1, its blue twice; pixels 0..15 of a step from
    // its first two vectors, 16..31 from the last two (the same indices 16 samples on).
    alignas(64) short idxRG[32], idxB[32], idxLow[32];
    for (int j = 0; j < 16; ++j) {
        idxRG[2 * j] = (short)(3 * j), idxRG[2 * j + 1] = (short)(3 * j + 1);
        idxB[2 * j] = idxB[2 * j + 1] = (short)(3 * j + 2);
    }
    for (int j = 0; j < 32; ++j) idxLow[j] = (short)(2 * j);
    const __m512i rg0 = _mm512_load_si512(idxRG), b0 = _mm512_load_si512(idxB), low = _mm512_load_si512(idxLow);
    const __m512i step = _mm512_set1_epi16(16);
    const __m512i rg1 = _mm512_add_epi16(rg0, step), b1 = _mm512_add_epi16(b0, step);
    const int* k = g_op.lumWeights;
    const __m512i wRG = _mm512_set1_epi32((int)(((u32)k[1] << 16) | (u32)k[0])), wB = _mm512_set1_epi32(k[2]);
    const __m512i offset = _mm512_set1_epi32((int)(32768u * (u32)(k[0] + k[1] + k[2])));
    const __m512i bias = _mm512_set1_epi16((short)0x8000);
    __m512i mn = _mm512_set1_epi16(-1), mx = _mm512_setzero_si512();
    size_t x = 0;
    for (; x + 32 <= n; x += 32) {
        const u16* p = px + 3 * x;
        const __m512i v0 = _mm512_xor_si512(_mm512_loadu_si512(p), bias);
        const __m512i v1 = _mm512_xor_si512(_mm512_loadu_si512(p + 32), bias);
        const __m512i v2 = _mm512_xor_si512(_mm512_loadu_si512(p + 64), bias);
        const __m512i m0 = entries(luminance16(v0, v1, rg0, b0, wRG, wB, offset));
        const __m512i m1 = entries(luminance16(v1, v2, rg1, b1, wRG, wB, offset));
        const __m512i m = _mm512_permutex2var_epi16(m0, low, m1);
        mn = _mm512_min_epu16(mn, m);
        mx = _mm512_max_epu16(mx, m);
        if (stream)
            _mm512_stream_si512(reinterpret_cast<__m512i*>(out + x), m);
        else
            _mm512_storeu_si512(out + x, m);
    }
    if (x > 0) MP_FoldRange32(mn, mx, lo, hi);
    return x;
}
#pragma GCC diagnostic pop

template <float (*F)(float)>
MP_SAMPLER_AVX512 size_t lutRowLinear(const u16* px, u16* out, size_t n, u16* lo, u16* hi, bool stream) {
    return lutRowAvx512(px, out, n, lo, hi, stream, linearEntries<F>());
}
template <float (*F)(float)>
LinearRow linearRowIfExact() {
    return tableIsLinear<F>() ? lutRowLinear<F> : nullptr;
}

// The work mask of an operator that only reads L: one table entry per pixel. With the fused
// luminance the luminance of each piece of a row is made here, in a buffer that stays in the
// first-level cache, instead of a whole plane written and read back.
void lutMaskWorker(TaskFuncParams t) {
    constexpr size_t kPiece = 2048;
    const size_t w = (size_t)g_op.width;
    const u16* __restrict lut = g_op.lut;
    alignas(64) u16 piece[kPiece];
    u16* lo = &g_op.ranges.lo[t.jobindex];
    u16* hi = &g_op.ranges.hi[t.jobindex];
    // Pixels [i0, i1) of the band's rows, which lie back to back, by the plain luminance run.
    auto plainSpan = [&](size_t i0, size_t i1) {
        // The linear table's run, then the pieces for the pixels it leaves.
        if (g_op.linearRun) i0 += g_op.linearRun(g_op.source + 3 * i0, g_op.work + i0, i1 - i0, lo, hi);
        for (size_t x0 = i0; x0 < i1; x0 += kPiece) {
            const size_t n = std::min(kPiece, i1 - x0);
            MP_MaskLuminanceRun(g_op.source + 3 * x0, piece, g_op.lumWeights, n);
            if (g_op.linearPiece) {
                g_op.linearPiece(piece, g_op.work + x0, n, lo, hi);
                continue;
            }
            for (size_t x = 0; x < n; ++x) g_op.work[x0 + x] = lut[piece[x]];
        }
        if (!g_op.linearPiece) g_op.ranges.add(t.jobindex, g_op.work + i0, i1 - i0, g_op.vectors);
    };
    if (g_op.fused && g_op.avx512) {
        // The whole band as one run: from the first pixel whose mask sample starts a 64-byte
        // block on, so that a large mask can be streamed out.
        const size_t i0 = t.ystart * w, i1 = t.yend * w;
        const size_t a = std::min(i1, i0 + ((64 - (reinterpret_cast<uintptr_t>(g_op.work + i0) & 63)) & 63) / 2);
        plainSpan(i0, a);
        const u16* px = g_op.source + 3 * a;
        u16* out = g_op.work + a;
        const size_t done = a + (g_op.linearRow ? g_op.linearRow(px, out, i1 - a, lo, hi, g_op.stream)
                                                : lutRowAvx512(px, out, i1 - a, lo, hi, g_op.stream,
                                                               TableEntries{reinterpret_cast<const int*>(lut)}));
        plainSpan(done, i1);
        if (g_op.stream) _mm_sfence();
        return;
    }
    if (g_op.fused) {
        plainSpan(t.ystart * w, t.yend * w);
        return;
    }
    for (u32 y = t.ystart; y < t.yend; ++y) {
        u16* __restrict out = g_op.work + y * w;
        const u16* __restrict L = g_op.plane + y * w;
        for (size_t x = 0; x < w; ++x) out[x] = lut[L[x]];
        g_op.ranges.add(t.jobindex, out, w, g_op.vectors);
    }
}

template <class V>
void maskWorker(TaskFuncParams t) {
    // The band's rows lie back to back: runs of up to 2^20 pixels regardless of the rows (fewer
    // ends of the vector loop; the places of the pixels a saturation run sets aside fit an int).
    constexpr size_t kRun = (size_t)1 << 20;
    const size_t w = (size_t)g_op.width;
    for (size_t i0 = (size_t)t.ystart * w, end = (size_t)t.yend * w; i0 < end; i0 += kRun) {
        const size_t n = std::min(kRun, end - i0);
        const u16* px = g_op.source + 3 * i0;
        // The plane is made only for a luminance term.
        const u16* L = g_op.amount != 0.0f ? g_op.plane + i0 : nullptr;
        u16* out = g_op.work + i0;
        size_t x = 0;
        if constexpr (std::is_same_v<V, SaturationValue>) {
            if (g_op.wide) {
                u16* lo = &g_op.ranges.lo[t.jobindex];
                u16* hi = &g_op.ranges.hi[t.jobindex];
                const bool unit = g_op.exponent == 1.0f;
                x = L ? (unit ? saturationRowAvx512<true, true>(px, L, out, n, lo, hi)
                              : saturationRowAvx512<false, true>(px, L, out, n, lo, hi))
                      : (unit ? saturationRowAvx512<true, false>(px, L, out, n, lo, hi)
                              : saturationRowAvx512<false, false>(px, L, out, n, lo, hi));
            } else if (g_op.avx2Rows && g_op.exponent == 1.0f) {
                u16* lo = &g_op.ranges.lo[t.jobindex];
                u16* hi = &g_op.ranges.hi[t.jobindex];
                if (g_op.unitPower)
                    x = L ? saturationRowAvx2<true, true>(px, L, out, n, lo, hi)
                          : saturationRowAvx2<false, true>(px, L, out, n, lo, hi);
                else
                    x = L ? saturationRowAvx2<true, false>(px, L, out, n, lo, hi)
                          : saturationRowAvx2<false, false>(px, L, out, n, lo, hi);
            }
        }
        const size_t done = x;
        for (px += 3 * x; x < n; ++x, px += 3) {
            const int m = V::value(px, 0) + (L ? MP_MaskLuminanceTerm(g_op.amount, L[x]) : 0);
            out[x] = (u16)std::min(m, 65535);
        }
        g_op.ranges.add(t.jobindex, out + done, n - done, g_op.vectors);
    }
}

// Slots of an operator's controls (-1: the operator has none).
struct MaskOperator {
    MP_TaskFunc lutWorker;  // fills g_op.lut (null: the mask worker reads the pixel)
    MP_TaskFunc worker;
    // The mask pass's row with the table's entries computed when they equal the shaped feature
    // without the power (null: not then, or never for this operator).
    LinearRow (*linearRow)();
    int level, radius, amount, invert, show;
    int window;  // slot of the black point (white point in the next), -1 for none
    int curve;   // slot of the luminance curve, -1 for none
    int colour;  // slot of the target colour, -1 for none
    // The fused pass's pieces with the entries computed (AVX2) when they equal the shaped feature
    // without the power (null: not then, or never for this operator).
    LinearPieces (*linearPiece)() = nullptr;
};

// What the table in g_op.lut was filled for. A run whose operator and settings give the same
// entries (the preview redraws with the same controls) reads it as it is instead of taking
// 65,536 powers again; the gradation's table follows its curve and is always filled afresh.
// Whether it equals the linear entries is worked out once per filling.
struct KeptTable {
    bool valid = false;
    MP_TaskFunc worker = nullptr;
    float floor = 0.0f, exponent = 0.0f, amount = 0.0f, low = 0.0f, high = 0.0f;
    bool wide = false;
    bool linearKnown = false;
    LinearRow linear = nullptr;
    bool pieceKnown = false;
    LinearPieces piece;
    static bool keepable(const MaskOperator& op) { return op.curve < 0; }
    // Compares the settings bit for bit: the same floats give the same entries.
    bool holds(const MaskOperator& op) const {
        auto same = [](float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; };
        return valid && keepable(op) && worker == op.lutWorker && wide == g_op.wide && same(floor, g_op.floor) &&
               same(exponent, g_op.exponent) && same(amount, g_op.amount) && same(low, g_op.low) &&
               same(high, g_op.high);
    }
    void keep(const MaskOperator& op) {
        valid = keepable(op);
        worker = op.lutWorker;
        floor = g_op.floor, exponent = g_op.exponent, amount = g_op.amount, low = g_op.low, high = g_op.high;
        wide = g_op.wide;
        linearKnown = false;
        linear = nullptr;
        pieceKnown = false;
        piece = {};
    }
};
KeptTable g_table;

int runStage(MP_TaskFunc worker, int rows, Params* params) {
    TaskFuncParams t{};
    t.params = params;
    t.context = &g_op;
    return MP_RunBands(worker, t, rows, 1, 0, false);
}

int runMaskOperator(const MaskOperator& op, int width, int height, u16* src, u16* dst, int sb, int db,
                    Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    // Controls.
    const float r = op.radius >= 0 ? params->p[op.radius][0] * 50.0f * params->previewscalingfactor : 0.0f;
    const float v = op.amount >= 0 ? params->p[op.amount][0] - 0.5f : 0.0f;
    const float a = (v < 0.0f ? -1.0f : 1.0f) * (2.0f * fabsf(v)) * (2.0f * fabsf(v));
    const int invert = op.invert >= 0 ? (int)(params->p[op.invert][0] + 0.4f) : 0;
    const int show = op.show >= 0 ? (int)(params->p[op.show][0] * 16384.0f) : 0;

    u16* current = MP_GetMaskCacheGrey16A();
    u16* work = MP_GetMaskCacheGrey16B();
    const size_t pixels = (size_t)width * (size_t)height;
    // A cache made for a smaller picture counts as none: the operators would run past it.
    if (!current || !work || (size_t)MP_GetMaskCacheWidth() * (size_t)MP_GetMaskCacheHeight() < pixels)
        return MP_ZEROPOINTER;

    MP_MaskPlanes b(pixels);
    if (!b.plane) return MP_OUTOFMEMORY;

    if (op.curve >= 0 && (rc = MP_FrameFillCurve(params, op.curve)) != MP_SUCCESS) return rc;
    if (b.weights && MP_UI_GetSupersampling() > 0) MP_PreSmoothImage(0.25f, src, b.weights, width, height, sb, db);
    // The operators that only read L through their table make the luminance in their own pass
    // where the plane would take the vector loop's integer weights.
    g_op.fused = op.lutWorker && !b.weights && MP_MaskLuminanceWeights(params, g_op.lumWeights);
    // The colour operators read the plane only for their luminance term.
    if (op.lutWorker ? !g_op.fused : a != 0.0f) MP_MT_CalcLuminancePlane(src, b.weights, b.plane, width, height, params);

    g_op.width = width;
    g_op.source = src;
    g_op.plane = b.plane;
    g_op.work = work;
    g_op.amount = a;
    g_op.vectors = MP_FrameUseAVX2();
    g_op.avx512 = g_op.vectors && MP_SimdLevelInUse() == MP_SimdLevel::AVX512;
    // A work mask far larger than the caches is gone from them before the blur reads it back:
    // its writes skip them instead of reading each line in first.
    g_op.stream = pixels * 2 >= MP_MaskStreamBytes;
    g_op.wide = g_op.vectors && MP_SimdLevelInUse() == MP_SimdLevel::AVX512 && MP_PowLanesMatchLibrary();
    g_op.avx2Rows = g_op.vectors && MP_SimdLevelInUse() != MP_SimdLevel::Scalar;
    if (op.level >= 0) setLevel(params->p[op.level][0]);
    g_op.unitPower = op.worker == maskWorker<SaturationValue> && g_op.avx2Rows && !g_op.wide &&
                     g_op.exponent == 1.0f && MP_MaskAllowUnitPower && unitPowerIsExact();
    if (op.colour >= 0)
        for (int k = 0; k < 3; ++k) g_op.colour[k] = params->p[op.colour][2 + k];
    if (op.window >= 0) {
        g_op.low = params->p[op.window][0] * 0.999f;
        g_op.high = params->p[op.window + 1][0] * 0.999f + 0.001f;
        if (g_op.low >= g_op.high) g_op.high = g_op.low + 0.001f;
    }
    if (op.lutWorker && !g_table.holds(op)) {
        g_table.valid = false;
        if ((rc = runStage(op.lutWorker, 65536, params)) != MP_SUCCESS) return rc;
        g_table.keep(op);
    }
    // An exponent of 1 (the level's middle) leaves the table linear in the feature: then the
    // mask pass computes the entries instead of reading them, where the whole table says so.
    g_op.linearRow = nullptr;
    if (op.linearRow && g_op.fused && g_op.avx512 && g_op.exponent == 1.0f) {
        if (!g_table.linearKnown) g_table.linear = op.linearRow(), g_table.linearKnown = true;
        g_op.linearRow = g_table.linear;
    }
    // Likewise with AVX2 where the AVX-512 rows do not run.
    g_op.linearPiece = nullptr;
    g_op.linearRun = nullptr;
    if (op.linearPiece && g_op.fused && !g_op.avx512 && g_op.vectors && MP_SimdLevelInUse() != MP_SimdLevel::Scalar &&
        g_op.exponent == 1.0f) {
        if (!g_table.pieceKnown) g_table.piece = op.linearPiece(), g_table.pieceKnown = true;
        g_op.linearPiece = g_table.piece.piece;
        g_op.linearRun = g_table.piece.run;
    }
    g_op.ranges.reset();
    if ((rc = runStage(op.worker, height, params)) != MP_SUCCESS) return rc;
    int mn, mx;
    g_op.ranges.merge(&mn, &mx);

    // Finishing steps on the work mask (normalise, smooth, normalise, invert, intersect with the
    // current mask, normalise): the last ones in two passes, the second of which writes the
    // current mask directly unless the mask is shown first.
    if (r >= 1.0f) {
        int range[2];
        if ((rc = MP_BlurNormalisedMask(work, width, height, r, b.plane, mn, mx, range, params)) != MP_SUCCESS)
            return rc;
        mn = range[0], mx = range[1];
    }
    if (MP_UI_GetAbort()) return MP_ABORTED;
    if (show < 3) return MP_MT_FinishMask(work, current, current, width, height, mn, mx, invert, 1.0f, true, params);
    if ((rc = MP_MT_FinishMask(work, current, work, width, height, mn, mx, invert, 1.0f, true, params)) != MP_SUCCESS)
        return rc;
    return MP_FinishShownMask(current, work, show, width, height, dst, params);
}

constexpr MaskOperator kLuminance{lutShapedWorker<fLuminance>, lutMaskWorker, linearRowIfExact<fLuminance>,
                                  0, 1, 2, 3, 4, -1, -1, -1,
                                  linearPieceIfExact<fLuminance>};
constexpr MaskOperator kHighlights{lutShapedWorker<fHighlights>, lutMaskWorker, linearRowIfExact<fHighlights>,
                                   0, 1, 2, 3, 4, -1, -1, -1,
                                   linearPieceIfExact<fHighlights>};
constexpr MaskOperator kMidtones{lutShapedWorker<fMidtones>, lutMaskWorker, linearRowIfExact<fMidtones>,
                                 0, 1, 2, 3, 4, -1, -1, -1,
                                 linearPieceIfExact<fMidtones>};
constexpr MaskOperator kShadows{lutShapedWorker<fShadows>, lutMaskWorker, linearRowIfExact<fShadows>,
                                0, 1, 2, 3, 4, -1, -1, -1,
                                linearPieceIfExact<fShadows>};
constexpr MaskOperator kSaturation{nullptr, maskWorker<SaturationValue>, nullptr, 0, 1, 2, 3, 4, -1, -1, -1};
constexpr MaskOperator kColour{nullptr, maskWorker<ColourValue>, nullptr, 0, 1, 2, 3, 4, -1, -1, 5};
constexpr MaskOperator kShareR{nullptr, maskWorker<ShareValue<0>>, nullptr, 0, 1, 2, 3, 4, -1, -1, -1};
constexpr MaskOperator kShareG{nullptr, maskWorker<ShareValue<1>>, nullptr, 0, 1, 2, 3, 4, -1, -1, -1};
constexpr MaskOperator kShareB{nullptr, maskWorker<ShareValue<2>>, nullptr, 0, 1, 2, 3, 4, -1, -1, -1};
constexpr MaskOperator kMinMax{lutWindowWorker, lutMaskWorker, nullptr, -1, 2, 3, 4, 5, 0, -1, -1};
constexpr MaskOperator kGradation{lutCurveWorker, lutMaskWorker, nullptr, -1, 0, 1, 2, 3, -1, 4, -1};

}  // namespace

// A last-level cache's worth.
size_t MP_MaskStreamBytes = (size_t)32 << 20;
bool MP_MaskAllowUnitPower = true;

#define MP_MASK_OPERATOR(name, op)                                                                  \
    int name(int width, int height, u16* src, u16* dst, int sb, int db, Params* params) {           \
        MP_EngineGuard guard;                                                                       \
        return runMaskOperator(op, width, height, src, dst, sb, db, params);                        \
    }

MP_MASK_OPERATOR(MP_calcPixelMaskLuminance, kLuminance)
MP_MASK_OPERATOR(MP_calcPixelMaskSaturation, kSaturation)
MP_MASK_OPERATOR(MP_calcPixelMaskColor, kColour)
MP_MASK_OPERATOR(MP_calcPixelMaskHighlights, kHighlights)
MP_MASK_OPERATOR(MP_calcPixelMaskMidtones, kMidtones)
MP_MASK_OPERATOR(MP_calcPixelMaskShadows, kShadows)
MP_MASK_OPERATOR(MP_calcPixelMaskChannelR, kShareR)
MP_MASK_OPERATOR(MP_calcPixelMaskChannelG, kShareG)
MP_MASK_OPERATOR(MP_calcPixelMaskChannelB, kShareB)
MP_MASK_OPERATOR(MP_calcPixelMaskMinMax, kMinMax)
MP_MASK_OPERATOR(MP_calcPixelMaskGradation, kGradation)
