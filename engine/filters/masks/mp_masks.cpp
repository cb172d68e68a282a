#include "filters/masks/mp_masks.h"
#include "core/mp_simd_level.h"

#include <algorithm>
#include <cstring>
#include <cmath>
#include <initializer_list>

#include "core/mp_bands.h"
#include "core/mp_buffers.h"
#include "core/mp_image.h"
#include "core/mp_bandworkers.h"
#include "core/mp_blur.h"
#include "core/mp_settings.h"
#include "core/mp_tasks.h"
#include "framework/mp_frame.h"
#include "framework/mp_frame_avx2.h"
#include "core/mp_math_lanes.h"
#include "filters/masks/mp_mask_lum_avx2.h"
#include "filters/masks/mp_mask_pow.h"

bool MP_MaskAllowAVX512 = true;
bool MP_MaskAllowIFMA = true;

namespace {

// The mask module's job context: one instance, filled before the bands of an operation start.
struct MaskJob {
    int width;
    int height;
    const u16* image;
    u16* image2;
    const u16* source;  // plane or other mask
    u16* mask;
    float level, amount, sign;
    int weight;
    int mn, mx;
    bool vectors;          // the AVX2 loops run the bulk of each band
    bool wide;             // the AVX-512 loops run it instead, where they exist
    bool ifma;             // and the normalisation takes the 52-bit multiply
    float factor, offset;  // mask strength: v f + (1 - f) 65535
    MP_MaskBandRanges ranges;
    bool keepRanges;  // the mask makers fold their rows into `ranges`
    bool termTable;   // the detail mask's plain pixels read g_termTable (else the term itself)
    // Finishing chain: the steps of its first pass, the second pass's output.
    bool normalise, invert, strength;
    u16* out;
};
MaskJob g_mask;
u32 g_normTable[65536];

// Band count of an operation: n lowered by the pixel count for small images.
int cappedBands(int n, int width, int height) {
    const double P = (double)width * (double)height;
    if (n > 8 && P < 250000) n = 8;
    else if (n > 12 && P < 500000) n = 12;
    else if (n > 16 && P < 1000000) n = 16;
    else if (n > 32 && P < 1500000) n = 32;
    return std::max(1, n);
}

// Runs every band of a pass: an abort raised while the bands run never leaves a buffer half
// written (the bands the queue dropped run on this thread).
void runBands(MP_TaskFunc worker, int height, int bands, const Params* params) {
    TaskFuncParams t{};
    t.context = &g_mask;
    t.params = const_cast<Params*>(params);
    MP_RunBandsComplete(worker, t, height, 1, bands);
}

// An operation started with the abort flag raised does nothing and says so.
inline bool aborted() { return MP_UI_GetAbort() != 0; }

inline size_t rowBegin(const TaskFuncParams& t) { return (size_t)t.ystart * (size_t)g_mask.width; }
inline size_t rowEnd(const TaskFuncParams& t) { return (size_t)t.yend * (size_t)g_mask.width; }

// ---- Vector loops --------------------------------------------------------------------------
// Each works on a run of whole pixels [i0, i1) of buffers whose rows lie back to back, leaves
// the rest of the run to the plain loop and gives the plain loop's samples bit for bit (the same
// integer formulas; the float ones with the same operations in the same order).

// The mask values of pixels 0..15 spread over their 48 samples (three vectors of 16): each
// 128-bit half takes the four values from an even pixel on (a pair of 32-bit lanes) and spreads
// them by its byte shuffle. Samples 0..7 take pixels 0 0 0 1 1 1 2 2 (from pixel 0), 8..15
// pixels 2 3 3 3 4 4 4 5 (from 2), 16..23 pixels 5 5 6 6 6 7 7 7 (from 4), 24..31 and 32..39 as
// 0..7 and 8..15 from 8 and 10, 40..47 pixels 13 13 14 14 14 15 15 15 (from 12).
MP_AVX2 void spreadMask16(__m256i m, __m256i out[3]) {
    const __m256i a = _mm256_setr_epi8(0, 1, 0, 1, 0, 1, 2, 3, 2, 3, 2, 3, 4, 5, 4, 5,  //
                                       0, 1, 0, 1, 0, 1, 2, 3, 2, 3, 2, 3, 4, 5, 4, 5);
    const __m256i b = _mm256_setr_epi8(0, 1, 2, 3, 2, 3, 2, 3, 4, 5, 4, 5, 4, 5, 6, 7,  //
                                       0, 1, 2, 3, 2, 3, 2, 3, 4, 5, 4, 5, 4, 5, 6, 7);
    const __m256i c = _mm256_setr_epi8(2, 3, 2, 3, 4, 5, 4, 5, 4, 5, 6, 7, 6, 7, 6, 7,  //
                                       2, 3, 2, 3, 4, 5, 4, 5, 4, 5, 6, 7, 6, 7, 6, 7);
    out[0] = _mm256_shuffle_epi8(_mm256_permutevar8x32_epi32(m, _mm256_setr_epi32(0, 1, 0, 0, 1, 2, 0, 0)),
                                 _mm256_blend_epi32(a, b, 0xF0));
    out[1] = _mm256_shuffle_epi8(_mm256_permutevar8x32_epi32(m, _mm256_setr_epi32(2, 3, 0, 0, 4, 5, 0, 0)),
                                 _mm256_blend_epi32(c, a, 0xF0));
    out[2] = _mm256_shuffle_epi8(_mm256_permutevar8x32_epi32(m, _mm256_setr_epi32(5, 6, 0, 0, 6, 7, 0, 0)),
                                 _mm256_blend_epi32(b, c, 0xF0));
}

// (a wa + b wb) >> 14 - 32768 per sample as 32-bit lanes (samples 0..3 and 8..11 in *lo, 4..7
// and 12..15 in *hi) for samples a, b and weights with wa + wb = 16384: the samples are
// shifted into the signed range for the multiply-add, which moves the sum by 32768 x 16384.
MP_AVX2 void mixSamples(__m256i a, __m256i b, __m256i wa, __m256i wb, __m256i* lo, __m256i* hi) {
    const __m256i bias = _mm256_set1_epi16((short)0x8000);
    a = _mm256_xor_si256(a, bias);
    b = _mm256_xor_si256(b, bias);
    *lo = _mm256_srai_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(a, b), _mm256_unpacklo_epi16(wa, wb)), 14);
    *hi = _mm256_srai_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(a, b), _mm256_unpackhi_epi16(wa, wb)), 14);
}

// The cache line 2 KB ahead of p asked for (a hint only, never read: an address past the buffer
// is formed as an integer). A pass over a mask that the last-level cache holds at best leaves
// the processor's own prefetch too little time when it reads or writes two or three masks.
inline void readAhead(const u16* p) {
    _mm_prefetch(reinterpret_cast<const char*>(reinterpret_cast<uintptr_t>(p) + 2048), _MM_HINT_T0);
}
MP_AVX2 __m256i loadSamples(const u16* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
MP_AVX2 void storeSamples(u16* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }

// Sixteen 32-bit results 0..65535 (samples 0..7 in lo, 8..15 in hi) stored as 16 samples.
MP_AVX2 void storePacked(u16* p, __m256i lo, __m256i hi) {
    storeSamples(p, _mm256_permute4x64_epi64(_mm256_packus_epi32(lo, hi), 0xD8));
}

__attribute__((target("avx2"))) size_t blendRunAvx2(const u16* before, u16* after, const u16* mask, size_t i0,
                                                    size_t i1) {
    const __m256i full = _mm256_set1_epi16(16384), bias = _mm256_set1_epi16((short)0x8000);
    size_t i = i0;
    for (; i + 16 <= i1; i += 16) {
        __m256i m[3];
        spreadMask16(_mm256_srli_epi16(loadSamples(mask + i), 2), m);
        for (int k = 0; k < 3; ++k) {
            __m256i lo, hi;
            mixSamples(loadSamples(after + i * 3 + 16 * k), loadSamples(before + i * 3 + 16 * k), m[k],
                       _mm256_sub_epi16(full, m[k]), &lo, &hi);
            storeSamples(after + i * 3 + 16 * k, _mm256_xor_si256(_mm256_packs_epi32(lo, hi), bias));
        }
    }
    return i;
}

// t = (v (16384 - k) + mask k) >> 14, then trunc((t x 1/65535) x 65535) in single precision.
__attribute__((target("avx2"))) size_t showRunAvx2(u16* image, const u16* mask, int k, size_t i0, size_t i1) {
    const __m256i wImage = _mm256_set1_epi16((short)(16384 - k)), wMask = _mm256_set1_epi16((short)k);
    const __m256i offset = _mm256_set1_epi32(32768);
    const __m256 scale = _mm256_set1_ps(MP_SAMPLE_SCALE), top = _mm256_set1_ps(65535.0f);
    size_t i = i0;
    for (; i + 16 <= i1; i += 16) {
        __m256i m[3];
        spreadMask16(loadSamples(mask + i), m);
        for (int c = 0; c < 3; ++c) {
            u16* p = image + i * 3 + 16 * c;
            __m256i lo, hi;
            mixSamples(loadSamples(p), m[c], wImage, wMask, &lo, &hi);
            lo = _mm256_cvttps_epi32(
                _mm256_mul_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_add_epi32(lo, offset)), scale), top));
            hi = _mm256_cvttps_epi32(
                _mm256_mul_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_add_epi32(hi, offset)), scale), top));
            // lo and hi hold samples 0..3, 8..11 and 4..7, 12..15: the in-lane pack restores the order.
            storeSamples(p, _mm256_packus_epi32(lo, hi));
        }
    }
    return i;
}

#define MP_MASK_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl,avx512dq")))
#define MP_MASK_IFMA __attribute__((target("avx512f,avx512bw,avx512vl,avx512dq,avx512ifma")))

// The same mask display in 16-bit lanes, 32 pixels a step. The blend as in the AVX2 loop (the
// sum moved into the signed range and back); the float round trip trunc((t x 1/65535) x 65535)
// as an integer step: it lowers t by one exactly when t = 2^j q with j = 0..7 and q one of
// 257, 261, ..., 509 (q = 1 mod 4), that is when the bit eight places above t's lowest set bit
// is its highest one and the bit just above the lowest is clear (512 values, checked against the
// float formula for every t by the tests).
// (GCC 12 takes the intrinsics' undefined pass-through vectors for uninitialised values.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
MP_MASK_AVX512 size_t showRunAvx512(u16* image, const u16* mask, int k, size_t i0, size_t i1) {
    const __m512i bias = _mm512_set1_epi16((short)0x8000), one = _mm512_set1_epi16(1);
    // Image weight in the low, mask weight in the high half of each 32-bit lane.
    const __m512i weights = _mm512_set1_epi32((int)(((u32)k << 16) | (u32)(16384 - k)));
    // Sample s of a step (0..95) takes the mask value of pixel s / 3.
    __m512i spread[3];
    for (int c = 0; c < 3; ++c) {
        alignas(64) short index[32];
        for (int j = 0; j < 32; ++j) index[j] = (short)((32 * c + j) / 3);
        spread[c] = _mm512_load_si512(index);
    }
    size_t i = i0;
    for (; i + 32 <= i1; i += 32) {
        const __m512i m = _mm512_xor_si512(_mm512_loadu_si512(mask + i), bias);
        for (int c = 0; c < 3; ++c) {
            u16* p = image + i * 3 + 32 * c;
            const __m512i v = _mm512_xor_si512(_mm512_loadu_si512(p), bias);
            const __m512i mc = _mm512_permutexvar_epi16(spread[c], m);
            const __m512i lo = _mm512_srai_epi32(_mm512_madd_epi16(_mm512_unpacklo_epi16(v, mc), weights), 14);
            const __m512i hi = _mm512_srai_epi32(_mm512_madd_epi16(_mm512_unpackhi_epi16(v, mc), weights), 14);
            const __m512i t = _mm512_xor_si512(_mm512_packs_epi32(lo, hi), bias);
            const __m512i lowest = _mm512_and_si512(t, _mm512_sub_epi16(_mm512_setzero_si512(), t));
            const __mmask32 top =
                _mm512_cmplt_epu16_mask(_mm512_xor_si512(_mm512_srli_epi16(t, 8), lowest), lowest);
            const __mmask32 lowered = _mm512_mask_testn_epi16_mask(top, t, _mm512_add_epi16(lowest, lowest));
            _mm512_storeu_si512(p, _mm512_mask_sub_epi16(t, lowered, t, one));
        }
    }
    return i;
}
#pragma GCC diagnostic pop

// MP_MaskLuminanceRun's steps of sixteen pixels (mp_mask_lum_avx2.h), limited to 65535 by the pack.
__attribute__((target("avx2"))) size_t luminanceRunAvx2(const u16* image, u16* plane, int kr, int kg, int kb,
                                                        size_t i0, size_t i1) {
    const MP_MaskLumLanes l = MP_MaskLumLanesOf(kr, kg, kb);
    size_t i = i0;
    for (; i + 17 <= i1; i += 16) {
        readAhead(image + i * 3), readAhead(image + i * 3 + 32);
        storePacked(plane + i, MP_MaskLumEight(l, image + i * 3), MP_MaskLumEight(l, image + i * 3 + 24));
    }
    return i;
}

// Smallest and largest sample of the run, folded into *lo and *hi.
__attribute__((target("avx2"))) size_t minMaxRunAvx2(const u16* m, size_t i0, size_t i1, u16* lo, u16* hi) {
    __m256i mn = _mm256_set1_epi16(-1), mx = _mm256_setzero_si256();
    size_t i = i0;
    for (; i + 16 <= i1; i += 16) {
        const __m256i v = loadSamples(m + i);
        mn = _mm256_min_epu16(mn, v);
        mx = _mm256_max_epu16(mx, v);
    }
    // The smallest of the sixteen lanes; the largest as the smallest of the complements.
    const __m128i a = _mm_minpos_epu16(_mm_min_epu16(_mm256_castsi256_si128(mn), _mm256_extracti128_si256(mn, 1)));
    const __m128i b = _mm_minpos_epu16(
        _mm_xor_si128(_mm_max_epu16(_mm256_castsi256_si128(mx), _mm256_extracti128_si256(mx, 1)), _mm_set1_epi16(-1)));
    *lo = std::min(*lo, (u16)_mm_extract_epi16(a, 0));
    *hi = std::max(*hi, (u16)(65535 - _mm_extract_epi16(b, 0)));
    return i;
}

// Sixteen samples through a map of eight 32-bit lanes (F::operator()), stored into out (which
// may be m).
template <class F>
__attribute__((target("avx2"))) size_t mapRunAvx2(const u16* m, u16* out, size_t i0, size_t i1, const F& f) {
    size_t i = i0;
    for (; i + 16 <= i1; i += 16) {
        const __m256i v = loadSamples(m + i);
        storePacked(out + i, f(_mm256_cvtepu16_epi32(_mm256_castsi256_si128(v))),
                    f(_mm256_cvtepu16_epi32(_mm256_extracti128_si256(v, 1))));
    }
    return i;
}
template <class F>
__attribute__((target("avx2"))) size_t mapRunAvx2(u16* m, size_t i0, size_t i1, const F& f) {
    return mapRunAvx2(m, m, i0, i1, f);
}

// trunc((v - mn) 16383 / d) x 4 for mn <= v <= mn + d, sixteen samples at a time in 16-bit lanes,
// by a multiply instead of a division: with n = v - mn, l = ceil(log2 d) and
// M = ceil(16383 x 2^(16 + l) / d) (below 2^31), trunc(n 16383 / d) = (n M) >> (16 + l) for every
// n up to 65535 with n <= d (n M / 2^(16 + l) exceeds n 16383 / d by less than n / 2^(16 + l)
// <= 1 / d, while the fraction of n 16383 / d is a multiple of 1/d, at most 1 - 1/d; checked for
// every d and n). With M = Mh 2^16 + Ml, (n M) >> 16 = n Mh + ((n Ml) >> 16), below 2^32, is made
// as a low and a high word with the carry between them, and shifted right by l across the two.
struct NormaliseWords {
    __m256i low, mh, ml;
    __m128i left, right;  // 16 - l, l
    MP_AVX2 __m256i operator()(__m256i v) const {
        const __m256i n = _mm256_sub_epi16(v, low);
        const __m256i c = _mm256_mulhi_epu16(n, ml);
        const __m256i lo = _mm256_add_epi16(_mm256_mullo_epi16(n, mh), c);
        // All ones where the low word's sum did not wrap (lo >= c): the high word gains 1 elsewhere.
        const __m256i kept = _mm256_cmpeq_epi16(_mm256_max_epu16(lo, c), lo);
        const __m256i hi = _mm256_add_epi16(_mm256_add_epi16(_mm256_mulhi_epu16(n, mh), _mm256_set1_epi16(1)), kept);
        const __m256i q = _mm256_or_si256(_mm256_sll_epi16(hi, left), _mm256_srl_epi16(lo, right));
        return _mm256_slli_epi16(q, 2);
    }
};
MP_AVX2 NormaliseWords normaliseWords(int mn, int d) {
    int l = 0;
    while ((1 << l) < d) ++l;
    const u64 M = ((16383ull << (16 + l)) + (u64)d - 1) / (u64)d;
    return {_mm256_set1_epi16((short)mn), _mm256_set1_epi16((short)(M >> 16)), _mm256_set1_epi16((short)(M & 0xFFFF)),
            _mm_cvtsi32_si128(16 - l), _mm_cvtsi32_si128(l)};
}

__attribute__((target("avx2"))) size_t normaliseRunAvx2(const u16* m, u16* out, size_t i0, size_t i1, int mn,
                                                        int d) {
    const NormaliseWords words = normaliseWords(mn, d);
    size_t i = i0;
    for (; i + 16 <= i1; i += 16) {
        readAhead(m + i), readAhead(out + i);
        storeSamples(out + i, words(loadSamples(m + i)));
    }
    return i;
}

// The first pass of the finishing chain without strength with AVX2 (finishRunAvx512's steps),
// sixteen samples a step: normalised by NormaliseWords for mn..mn + d (when `normalise`),
// inverted (when `invert`), the smaller of that and the other mask's written back and the
// smallest and largest of them folded into *lo and *hi. Returns the first sample not done.
__attribute__((target("avx2"))) size_t finishRunAvx2(u16* work, const u16* other, size_t i0, size_t i1,
                                                     bool normalise, int mn, int d, bool invert, u16* lo, u16* hi) {
    const NormaliseWords words = normaliseWords(mn, d);
    const __m256i flip = invert ? _mm256_set1_epi16(-1) : _mm256_setzero_si256();
    __m256i least = _mm256_set1_epi16(-1), most = _mm256_setzero_si256();
    size_t i = i0;
    for (; i + 16 <= i1; i += 16) {
        readAhead(work + i), readAhead(other + i);
        __m256i v = loadSamples(work + i);
        if (normalise) v = words(v);
        v = _mm256_min_epu16(_mm256_xor_si256(v, flip), loadSamples(other + i));
        least = _mm256_min_epu16(least, v);
        most = _mm256_max_epu16(most, v);
        storeSamples(work + i, v);
    }
    alignas(32) u16 a[16], b[16];
    _mm256_store_si256(reinterpret_cast<__m256i*>(a), least);
    _mm256_store_si256(reinterpret_cast<__m256i*>(b), most);
    for (int k = 0; k < 16; ++k) *lo = std::min(*lo, a[k]), *hi = std::max(*hi, b[k]);
    return i;
}

// The same normalisation with AVX-512, 32 samples a step, by a multiply instead of a division:
// n = (v - mn) 16383 is below 2^30, and with l = ceil(log2 d) and m = ceil(2^(30 + l) / d)
// (below 2^32) trunc(n / d) = (n m) >> (30 + l) for every n below 2^30 (the product lies within
// 2^l / d <= 1 of 2^(30 + l) n / d).
// (GCC 12 takes the intrinsics' undefined pass-through vectors for uninitialised values.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
MP_MASK_AVX512 __attribute__((always_inline)) inline __m256i normaliseHalf(__m256i v, __m512i low, __m512i M,
                                                                            __m128i shift) {
    __m512i n = _mm512_sub_epi32(_mm512_cvtepu16_epi32(v), low);
    n = _mm512_sub_epi32(_mm512_slli_epi32(n, 14), n);
    const __m512i even = _mm512_srl_epi64(_mm512_mul_epu32(n, M), shift);
    const __m512i odd = _mm512_srl_epi64(_mm512_mul_epu32(_mm512_srli_epi64(n, 32), M), shift);
    const __m512i q = _mm512_mask_blend_epi32(0xAAAA, even, _mm512_slli_epi64(odd, 32));
    return _mm512_cvtepi32_epi16(_mm512_slli_epi32(q, 2));
}
// The constants of the normalisation of mn..mn + d, and its 32 samples a step.
struct NormaliseMagic {
    __m512i low, M;
    __m128i shift;
};
MP_MASK_AVX512 NormaliseMagic normaliseMagic(int mn, int d) {
    int l = 0;
    while ((1 << l) < d) ++l;
    const u64 magic = ((1ull << (30 + l)) + (u64)d - 1) / (u64)d;
    return {_mm512_set1_epi32(mn), _mm512_set1_epi64((long long)magic), _mm_cvtsi32_si128(30 + l)};
}
MP_MASK_AVX512 __attribute__((always_inline)) inline __m512i normalise32(__m512i v, const NormaliseMagic& k) {
    const __m256i a = normaliseHalf(_mm512_castsi512_si256(v), k.low, k.M, k.shift),
                  b = normaliseHalf(_mm512_extracti64x4_epi64(v, 1), k.low, k.M, k.shift);
    return _mm512_inserti64x4(_mm512_castsi256_si512(a), b, 1);
}
MP_MASK_AVX512 size_t normaliseRunAvx512(const u16* m, u16* out, size_t i0, size_t i1, int mn, int d) {
    const NormaliseMagic k = normaliseMagic(mn, d);
    size_t i = i0;
    for (; i + 32 <= i1; i += 32) _mm512_storeu_si512(out + i, normalise32(_mm512_loadu_si512(m + i), k));
    return i;
}

// The first pass of the finishing chain without strength, 32 samples a step: the work mask's
// samples normalised by `first` (when `normalise`) and inverted (when `invert`), the smaller of
// that and the other mask's written back, and the smallest and largest of them folded into *lo
// and *hi. Returns the first sample not done.
MP_MASK_AVX512 size_t finishRunAvx512(u16* work, const u16* other, size_t i0, size_t i1, bool normalise,
                                      const NormaliseMagic& first, bool invert, u16* lo, u16* hi) {
    const __m512i flip = invert ? _mm512_set1_epi16(-1) : _mm512_setzero_si512();
    __m512i mn = _mm512_set1_epi16(-1), mx = _mm512_setzero_si512();
    size_t i = i0;
    for (; i + 32 <= i1; i += 32) {
        __m512i v = _mm512_loadu_si512(work + i);
        if (normalise) v = normalise32(v, first);
        v = _mm512_min_epu16(_mm512_xor_si512(v, flip), _mm512_loadu_si512(other + i));
        mn = _mm512_min_epu16(mn, v);
        mx = _mm512_max_epu16(mx, v);
        _mm512_storeu_si512(work + i, v);
    }
    if (i > i0) MP_FoldRange32(mn, mx, lo, hi);
    return i;
}

// The same normalisation by the 52-bit multiply (AVX512-IFMA), 32 samples a step: for n = v - mn
// below 2^16 and b = ceil(16383 x 2^36 / d) (below 2^50), the high 52 bits of the product of n x 2^16
// and b are trunc(n b / 2^36) = trunc(n 16383 / d): n b / 2^36 exceeds n 16383 / d by less than
// n / 2^36 < 2^-20, while the fraction of n 16383 / d is a multiple of 1/d, at most 1 - 2^-16.
// Each sample takes a 64-bit lane of its own: sample 4j + k of a step goes to lane j of product
// vector k (word 1 of the lane, so n x 2^16); the quotients come back out of the low words in the
// same order, and the multiply by 4 is taken modulo 2^16 as in the loop above.
struct IfmaIndex {
    alignas(64) short in[4][32] = {};  // word 4j + 1 <- sample 4j + k, for vector k
    alignas(64) short pairs[32] = {};  // words 4j, 4j + 1 <- low words of lane j of two vectors
    alignas(64) short merge[32] = {};  // words 4j + 2, 4j + 3 <- words 4j, 4j + 1 of the second pair
    constexpr IfmaIndex() {
        for (int j = 0; j < 8; ++j) {
            for (int k = 0; k < 4; ++k) in[k][4 * j + 1] = (short)(4 * j + k);
            pairs[4 * j] = (short)(4 * j), pairs[4 * j + 1] = (short)(32 + 4 * j);
            merge[4 * j] = (short)(4 * j), merge[4 * j + 1] = (short)(4 * j + 1);
            merge[4 * j + 2] = (short)(32 + 4 * j), merge[4 * j + 3] = (short)(32 + 4 * j + 1);
        }
    }
};
constexpr IfmaIndex kIfmaIndex;
// b of the normalisation of g_mask.mn..g_mask.mx, set with it before the bands start.
inline u64 ifmaMagic(int d) { return ((16383ull << 36) + (u64)d - 1) / (u64)d; }
u64 g_ifmaMagic;
struct NormaliseIfma {
    __m512i low, b, in[4], pairs, merge;
};
MP_MASK_IFMA NormaliseIfma normaliseIfma(int mn, u64 b) {
    NormaliseIfma k;
    k.low = _mm512_set1_epi16((short)mn);
    k.b = _mm512_set1_epi64((long long)b);
    for (int j = 0; j < 4; ++j) k.in[j] = _mm512_load_si512(kIfmaIndex.in[j]);
    k.pairs = _mm512_load_si512(kIfmaIndex.pairs);
    k.merge = _mm512_load_si512(kIfmaIndex.merge);
    return k;
}
MP_MASK_IFMA __attribute__((always_inline)) inline __m512i normaliseIfma32(__m512i v, const NormaliseIfma& k) {
    const __m512i n = _mm512_sub_epi16(v, k.low), zero = _mm512_setzero_si512();
    __m512i q[4];
    for (int j = 0; j < 4; ++j) q[j] = _mm512_madd52hi_epu64(zero, _mm512_maskz_permutexvar_epi16(0x22222222u, k.in[j], n), k.b);
    const __m512i lo = _mm512_permutex2var_epi16(q[0], k.pairs, q[1]), hi = _mm512_permutex2var_epi16(q[2], k.pairs, q[3]);
    return _mm512_slli_epi16(_mm512_permutex2var_epi16(lo, k.merge, hi), 2);
}
MP_MASK_IFMA size_t normaliseRunIfma(const u16* m, u16* out, size_t i0, size_t i1, int mn, u64 b) {
    const NormaliseIfma k = normaliseIfma(mn, b);
    size_t i = i0;
    for (; i + 32 <= i1; i += 32) _mm512_storeu_si512(out + i, normaliseIfma32(_mm512_loadu_si512(m + i), k));
    return i;
}
// finishRunAvx512 with that normalisation.
MP_MASK_IFMA size_t finishRunIfma(u16* work, const u16* other, size_t i0, size_t i1, bool normalise,
                                  const NormaliseIfma& first, bool invert, u16* lo, u16* hi) {
    const __m512i flip = invert ? _mm512_set1_epi16(-1) : _mm512_setzero_si512();
    __m512i mn = _mm512_set1_epi16(-1), mx = _mm512_setzero_si512();
    size_t i = i0;
    for (; i + 32 <= i1; i += 32) {
        __m512i v = _mm512_loadu_si512(work + i);
        if (normalise) v = normaliseIfma32(v, first);
        v = _mm512_min_epu16(_mm512_xor_si512(v, flip), _mm512_loadu_si512(other + i));
        mn = _mm512_min_epu16(mn, v);
        mx = _mm512_max_epu16(mx, v);
        _mm512_storeu_si512(work + i, v);
    }
    if (i > i0) MP_FoldRange32(mn, mx, lo, hi);
    return i;
}
#pragma GCC diagnostic pop

// 65535 - v and min(v, other) for sixteen samples at a time, in place.
__attribute__((target("avx2"))) size_t invertRunAvx2(u16* m, size_t i0, size_t i1) {
    const __m256i top = _mm256_set1_epi16(-1);
    size_t i = i0;
    for (; i + 16 <= i1; i += 16) storeSamples(m + i, _mm256_xor_si256(loadSamples(m + i), top));
    return i;
}
__attribute__((target("avx2"))) size_t intersectRunAvx2(u16* m, const u16* other, size_t i0, size_t i1) {
    size_t i = i0;
    for (; i + 16 <= i1; i += 16) storeSamples(m + i, _mm256_min_epu16(loadSamples(m + i), loadSamples(other + i)));
    return i;
}

// trunc(v f + add) in single precision (the product rounded before the sum).
struct StrengthLanes {
    __m256 f, add;
    MP_AVX2 __m256i operator()(__m256i x) const {
        return _mm256_cvttps_epi32(_mm256_add_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(x), f), add));
    }
};
__attribute__((target("avx2"))) size_t strengthRunAvx2(u16* m, size_t i0, size_t i1, float f, float add) {
    return mapRunAvx2(m, i0, i1, StrengthLanes{_mm256_set1_ps(f), _mm256_set1_ps(add)});
}

// One row of the block-grid mask: the eight values of the row's period plus the luminance term
// of the plane, limited to 65535 and inverted for a negative sign.
struct DotLanes {
    __m256i values;
    __m256 amount;  // 2a for a > 0, a for a < 0
    int mode;       // sign of a
    bool invert;
    MP_AVX2 __m256i operator()(__m256i L) const {
        __m256i term = _mm256_setzero_si256();
        if (mode > 0) {
            const __m256i x = _mm256_max_epi32(_mm256_sub_epi32(L, _mm256_set1_epi32(32768)), term);
            term = _mm256_cvttps_epi32(_mm256_mul_ps(amount, _mm256_cvtepi32_ps(x)));
        } else if (mode < 0) {
            const __m256i x = _mm256_sub_epi32(_mm256_slli_epi32(_mm256_min_epi32(L, _mm256_set1_epi32(32767)), 1),
                                               _mm256_set1_epi32(65534));
            term = _mm256_cvttps_epi32(_mm256_mul_ps(amount, _mm256_cvtepi32_ps(x)));
        }
        const __m256i top = _mm256_set1_epi32(65535);
        const __m256i r = _mm256_min_epi32(_mm256_add_epi32(values, term), top);
        return invert ? _mm256_sub_epi32(top, r) : r;
    }
};
__attribute__((target("avx2"))) int dotRowAvx2(const int* values, float a, bool invert, const u16* plane, u16* out,
                                                int width) {
    const DotLanes lanes{_mm256_loadu_si256(reinterpret_cast<const __m256i*>(values)),
                         _mm256_set1_ps(a > 0.0f ? a * 2.0f : a), a > 0.0f ? 1 : (a < 0.0f ? -1 : 0), invert};
    int x = 0;
    for (; x + 16 <= width; x += 16) {
        const __m256i L = loadSamples(plane + x);
        storePacked(out + x, lanes(_mm256_cvtepu16_epi32(_mm256_castsi256_si128(L))),
                    lanes(_mm256_cvtepu16_epi32(_mm256_extracti128_si256(L, 1))));
    }
    return x;
}

void blendWorker(TaskFuncParams t) {
    // The three buffers never overlap: local unaliased pointers let the compiler keep the loop
    // in vector registers (integer arithmetic, so the bits are those of the plain loop).
    const u16* __restrict before = g_mask.image;
    u16* __restrict after = g_mask.image2;
    const u16* __restrict mask = g_mask.source;
    const size_t end = rowEnd(t);
    size_t i = rowBegin(t);
    if (g_mask.vectors) i = blendRunAvx2(before, after, mask, i, end);
    for (; i < end; ++i) {
        const u32 m = mask[i] >> 2;
        const u32 n = 16384u - m;
        u16* a = after + i * 3;
        const u16* b = before + i * 3;
        a[0] = (u16)(((u32)a[0] * m + (u32)b[0] * n) >> 14);
        a[1] = (u16)(((u32)a[1] * m + (u32)b[1] * n) >> 14);
        a[2] = (u16)(((u32)a[2] * m + (u32)b[2] * n) >> 14);
    }
}

// The engine's luminance plane worker, with the vector loop for the record's weights where
// they suit it.
void luminanceWorker(TaskFuncParams t) {
    const MP_BandWorkerContext& c = *static_cast<const MP_BandWorkerContext*>(t.context);
    int k[3];
    if (!(c.weights && MP_UI_GetSupersampling() > 0) && MP_MaskLuminanceWeights(t.params, k)) {
        const size_t w = (size_t)c.width;
        MP_MaskLuminanceRun(c.source + t.ystart * w * 3, c.luminance + t.ystart * w, k, (t.yend - t.ystart) * w);
        return;
    }
    MP_LuminancePlaneWorker(t);
}

void invertWorker(TaskFuncParams t) {
    for (size_t i = rowBegin(t); i < rowEnd(t); ++i) g_mask.mask[i] = (u16)(65535 - g_mask.mask[i]);
}

// Result by input sample of the operations whose float formula depends on one 16-bit value;
// filled by the calling thread before the bands start.
u16 g_valueTable[65536];

void strengthWorker(TaskFuncParams t) {
    size_t i = rowBegin(t);
    if (g_mask.vectors) {
        i = strengthRunAvx2(g_mask.mask, i, rowEnd(t), g_mask.factor, g_mask.offset);
        for (; i < rowEnd(t); ++i) g_mask.mask[i] = (u16)((float)g_mask.mask[i] * g_mask.factor + g_mask.offset);
        return;
    }
    for (; i < rowEnd(t); ++i) g_mask.mask[i] = g_valueTable[g_mask.mask[i]];
}

void intersectWorker(TaskFuncParams t) {
    for (size_t i = rowBegin(t); i < rowEnd(t); ++i) g_mask.mask[i] = std::min(g_mask.mask[i], g_mask.source[i]);
}

void copyWorker(TaskFuncParams t) {
    std::memcpy(g_mask.mask + rowBegin(t), g_mask.source + rowBegin(t), (rowEnd(t) - rowBegin(t)) * 2);
}

void showWorker(TaskFuncParams t) {
    const u32 k = (u32)g_mask.weight;
    size_t i = rowBegin(t);
    if (g_mask.vectors) {
        if (g_mask.wide) i = showRunAvx512(g_mask.image2, g_mask.source, (int)k, i, rowEnd(t));
        i = showRunAvx2(g_mask.image2, g_mask.source, (int)k, i, rowEnd(t));
        // The rest without the table, which the vector loops leave unfilled.
        for (; i < rowEnd(t); ++i)
            for (int c = 0; c < 3; ++c) {
                u16& v = g_mask.image2[i * 3 + c];
                v = (u16)((float)(((u32)v * (16384u - k) + g_mask.source[i] * k) >> 14) * MP_SAMPLE_SCALE * 65535.0f);
            }
        return;
    }
    for (; i < rowEnd(t); ++i) {
        const u32 m = g_mask.source[i] * k;
        for (int c = 0; c < 3; ++c) {
            u16& v = g_mask.image2[i * 3 + c];
            v = g_valueTable[((u32)v * (16384u - k) + m) >> 14];
        }
    }
}

void minMaxWorker(TaskFuncParams t) {
    g_mask.ranges.add(t.jobindex, g_mask.mask + rowBegin(t), rowEnd(t) - rowBegin(t), g_mask.vectors);
}

// The normalisation of samples [i, end) of m into out (which may be m), for values in
// g_mask.mn..g_mask.mx with mx > mn.
void normaliseSpan(const u16* m, u16* out, size_t i, size_t end) {
    if (g_mask.vectors) {
        // The rest by the formula: the vector loops leave the table unfilled.
        const int mn = g_mask.mn, d = g_mask.mx - g_mask.mn;
        if (g_mask.ifma) i = normaliseRunIfma(m, out, i, end, mn, g_ifmaMagic);
        else if (g_mask.wide) i = normaliseRunAvx512(m, out, i, end, mn, d);
        for (i = normaliseRunAvx2(m, out, i, end, mn, d); i < end; ++i) out[i] = (u16)((m[i] - mn) * 16383 / d * 4);
        return;
    }
    const u32* __restrict table = g_normTable;
    for (; i < end; ++i) out[i] = (u16)table[m[i]];
}

void normalizeWorker(TaskFuncParams t) { normaliseSpan(g_mask.mask, g_mask.mask, rowBegin(t), rowEnd(t)); }

// The first pass of the finishing chain, in runs that stay in the first-level cache: each step
// of the separate operations in turn on the run, then the run's range.
void finishFirstWorker(TaskFuncParams t) {
    u16* m = g_mask.mask;
    const u16* other = g_mask.source;
    constexpr size_t kRun = 2048;
    u16 lo = 65535, hi = 0;
    size_t start = rowBegin(t);
    // Without strength, AVX-512 runs all steps on each piece in registers.
    if (g_mask.ifma && !g_mask.strength) {
        const NormaliseIfma first = normaliseIfma(g_mask.mn, g_ifmaMagic);
        start = finishRunIfma(m, other, start, rowEnd(t), g_mask.normalise, first, g_mask.invert, &lo, &hi);
    } else if (g_mask.wide && !g_mask.strength) {
        const NormaliseMagic first = normaliseMagic(g_mask.mn, std::max(g_mask.mx - g_mask.mn, 1));
        start = finishRunAvx512(m, other, start, rowEnd(t), g_mask.normalise, first, g_mask.invert, &lo, &hi);
    } else if (g_mask.vectors && !g_mask.strength) {
        start = finishRunAvx2(m, other, start, rowEnd(t), g_mask.normalise, g_mask.mn,
                              std::max(g_mask.mx - g_mask.mn, 1), g_mask.invert, &lo, &hi);
    }
    for (size_t i0 = start, end = rowEnd(t); i0 < end; i0 += kRun) {
        const size_t i1 = std::min(i0 + kRun, end);
        if (g_mask.normalise) normaliseSpan(m, m, i0, i1);
        if (g_mask.invert) {
            size_t i = g_mask.vectors ? invertRunAvx2(m, i0, i1) : i0;
            for (; i < i1; ++i) m[i] = (u16)(65535 - m[i]);
        }
        if (g_mask.strength) {
            size_t i = i0;
            if (g_mask.vectors) {
                for (i = strengthRunAvx2(m, i, i1, g_mask.factor, g_mask.offset); i < i1; ++i)
                    m[i] = (u16)((float)m[i] * g_mask.factor + g_mask.offset);
            } else {
                for (; i < i1; ++i) m[i] = g_valueTable[m[i]];
            }
        }
        size_t i = g_mask.vectors ? intersectRunAvx2(m, other, i0, i1) : i0;
        for (; i < i1; ++i) m[i] = std::min(m[i], other[i]);
        i = g_mask.vectors ? minMaxRunAvx2(m, i0, i1, &lo, &hi) : i0;
        for (; i < i1; ++i) lo = std::min(lo, m[i]), hi = std::max(hi, m[i]);
    }
    g_mask.ranges.lo[t.jobindex] = std::min(g_mask.ranges.lo[t.jobindex], lo);
    g_mask.ranges.hi[t.jobindex] = std::max(g_mask.ranges.hi[t.jobindex], hi);
}

// The second pass: the last normalisation (or the copy when there is none) into the output.
void finishSecondWorker(TaskFuncParams t) {
    if (g_mask.normalise)
        normaliseSpan(g_mask.mask, g_mask.out, rowBegin(t), rowEnd(t));
    else
        std::memcpy(g_mask.out + rowBegin(t), g_mask.mask + rowBegin(t), (rowEnd(t) - rowBegin(t)) * 2);
}

// Luminance term by luminance sample for the current amount; filled before the bands start.
int g_termTable[65536];

void fillTermTable(float amount) {
    for (int L = 0; L < 65536; ++L) g_termTable[L] = MP_MaskLuminanceTerm(amount, L);
}

// The plain loop's table of the normalisation of g_mask.mn..g_mask.mx (the vector loops divide
// themselves): T[v] = clamp(trunc((v - mn) 16383 / d) x 4, 0, 65535), 0 up to mn (a negative
// difference gives a quotient of 0 or below), then the quotient steps by 16383 / d with the
// remainder carried: no division per entry, and no overflow of the product far above mx.
void fillNormTable() {
    if (g_mask.vectors) {
        g_ifmaMagic = ifmaMagic(g_mask.mx - g_mask.mn);
        return;
    }
    const int mn = g_mask.mn, d = g_mask.mx - mn, step = 16383 / d, carry = 16383 % d;
    std::fill(g_normTable, g_normTable + mn, 0u);
    for (int v = mn, q = 0, r = 0; v < 65536; ++v) {
        g_normTable[v] = (u32)std::min(std::min(q, 16384) * 4, 65535);
        r += carry;
        const int over = r >= d;
        r -= over * d;
        q += step + over;
    }
}

// A mask value plus its luminance term, limited and inverted for a negative sign.
inline void finishValue(u16* out, int value, int term) {
    const int r = std::min(value + term, 65535);
    *out = (u16)(g_mask.sign < 0.0f ? 65535 - r : r);
}

// ---- Detail mask, sixteen pixels a step ----------------------------------------------------
// Written once in the compiler's generic vectors and built for AVX-512 and for AVX2. The
// variance takes the plain loop's float operations in the same order (the sum of the nine
// samples is an integer below 2^24, so the integer sum is the float one). The power is
// exp2(g log2 x) in double precision, good to about 2^-34, rounded to float. The C library's
// powf is within 0.82 units in the last place of the true power and ours within 0.51, so powf
// gives our float or one of its two neighbours; where all three give the same 16-bit value,
// that value is the plain loop's. The rest (up to about one pixel in 130, those near a step of
// the 16-bit scale) take powf itself; detail values outside 0..1, for which the approximation
// is not made, take the plain loop.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"  // the helpers are always inlined; no call crosses an ABI
typedef float ShapeF __attribute__((vector_size(64)));
typedef int ShapeI __attribute__((vector_size(64)));
typedef MP_PowD ShapeD;
typedef float ShapeF8 __attribute__((vector_size(32)));
typedef unsigned short ShapeU16 __attribute__((vector_size(32)));
#define MP_SHAPE_INLINE __attribute__((always_inline)) inline

struct ShapeConstants {
    float norm, keep, q, g;  // x = V norm keep + q, value = x^g 65535
    float amount;            // 2a for a > 0, a for a < 0
    int mode;                // sign of a
    bool invert;
    bool exact;              // the AVX-512 rows take the library-exact power lanes
};

MP_SHAPE_INLINE void shapeLoad(const u16* p, ShapeI* out) {
    ShapeU16 v;
    __builtin_memcpy(&v, p, sizeof v);
    *out = __builtin_convertvector(v, ShapeI);
}

MP_SHAPE_INLINE bool shapeAnyLane(const ShapeI& v) {
    ShapeI a = v;
    long long w[8];
    __builtin_memcpy(w, &a, sizeof w);
    return ((w[0] | w[1]) | (w[2] | w[3]) | (w[4] | w[5]) | (w[6] | w[7])) != 0;
}

// powf(x, g) of sixteen lanes with the library's own bits (MP_PowLanes16); for the AVX-512 rows
// where those lanes match the running library.
MP_MASK_AVX512 void shapeLibraryPower(const ShapeF& x, float g, ShapeF* out) {
    *out = (ShapeF)MP_PowLanes16((__m512)x, _mm512_set1_ps(g));
}

// Pixels 1.. of a row whose 3 x 3 neighbourhood lies inside the row (rows r0, r1, r2 above, at
// and below); returns the first pixel not done. With `exact` the power takes the library-exact
// lanes instead of the double one and its check of the neighbouring floats.
template <bool exact>
MP_SHAPE_INLINE int shapeRowVectors(const u16* r0, const u16* r1, const u16* r2, u16* out, int width,
                                    const ShapeConstants& k) {
    static const float weight[9] = {1, 2, 1, 2, 4, 2, 1, 2, 1};
    const u16* rows[3] = {r0, r1, r2};
    int x = 1;
    for (; x + 17 <= width; x += 16) {
        ShapeI a[9];
        for (int r = 0; r < 3; ++r)
            for (int d = 0; d < 3; ++d) shapeLoad(rows[r] + x - 1 + d, &a[r * 3 + d]);
        ShapeI sum = a[0];
        for (int i = 1; i < 9; ++i) sum += a[i];
        const ShapeF mean = __builtin_convertvector(sum, ShapeF) * 0.11111111f;
        ShapeF acc;
        for (int i = 0; i < 9; ++i) {
            const ShapeF d = mean - __builtin_convertvector(a[i], ShapeF);
            const ShapeF term = weight[i] * d * d;
            acc = i == 0 ? term : acc + term;
        }
        const ShapeF V = 0.0625f * acc;
        const ShapeF xin = V * k.norm * k.keep + k.q;
        ShapeI value;
        if constexpr (exact) {
            ShapeF pf;
            shapeLibraryPower(xin, k.g, &pf);
            value = __builtin_convertvector(pf * 65535.0f, ShapeI);
        } else {
            ShapeD lo, hi;
            MP_PowLanes(__builtin_convertvector(__builtin_shufflevector(xin, xin, 0, 1, 2, 3, 4, 5, 6, 7), ShapeD), k.g,
                        &lo);
            MP_PowLanes(__builtin_convertvector(__builtin_shufflevector(xin, xin, 8, 9, 10, 11, 12, 13, 14, 15), ShapeD),
                        k.g, &hi);
            const ShapeF8 plo = __builtin_convertvector(lo, ShapeF8), phi = __builtin_convertvector(hi, ShapeF8);
            const ShapeF pf = __builtin_shufflevector(plo, phi, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
            const ShapeI pb = (ShapeI)pf;
            const ShapeI below = __builtin_convertvector((ShapeF)(pb - 1) * 65535.0f, ShapeI);
            value = __builtin_convertvector((ShapeF)(pb + 1) * 65535.0f, ShapeI);
            // Lanes whose neighbours give another value (as an exclusive or: comparisons taken as
            // values are made lane by lane by the compiler).
            const ShapeI unsure = below ^ value;
            if (shapeAnyLane(unsure))
                for (int i = 0; i < 16; ++i)
                    if (unsure[i]) value[i] = (int)(powf(xin[i], k.g) * 65535.0f);
        }
        // The luminance term and the limit with integer minima and maxima (d & (d >> 31) is
        // min(d, 0)).
        const ShapeI& L = a[4];
        ShapeI term = value * 0;
        if (k.mode > 0) {
            const ShapeI d = L - 32768;
            term = __builtin_convertvector(k.amount * __builtin_convertvector(d - (d & (d >> 31)), ShapeF), ShapeI);
        } else if (k.mode < 0) {
            const ShapeI d = L - 32767;
            term = __builtin_convertvector(k.amount * __builtin_convertvector(2 * (d & (d >> 31)), ShapeF), ShapeI);
        }
        const ShapeI over = value + term - 65535;
        ShapeI r = 65535 + (over & (over >> 31));
        if (k.invert) r = 65535 - r;
        const ShapeU16 o = __builtin_convertvector(r, ShapeU16);
        __builtin_memcpy(out + x, &o, sizeof o);
    }
    return x;
}

MP_MASK_AVX512 int shapeRowAvx512(const u16* r0, const u16* r1, const u16* r2, u16* out, int width,
                                  const ShapeConstants& k) {
    return k.exact ? shapeRowVectors<true>(r0, r1, r2, out, width, k) : shapeRowVectors<false>(r0, r1, r2, out, width, k);
}
__attribute__((target("avx2"))) int shapeRowAvx2(const u16* r0, const u16* r1, const u16* r2, u16* out, int width,
                                                 const ShapeConstants& k) {
    return shapeRowVectors<false>(r0, r1, r2, out, width, k);
}

// ---- Detail mask by the power's float bounds (AVX-512) -------------------------------------------
// GCC 12 takes the intrinsics' undefined pass-through vectors for uninitialised values.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
// The 16-bit value trunc(p 65535) only grows with the power p = powf(x, g), so where the two
// float bounds of MP_PowFloatBounds16 give one value, powf's float (which lies between them)
// gives it too. The other lanes (those whose bounds straddle a step of the 16-bit scale: a few
// in a hundred on noise, up to a quarter where a pattern repeats a neighbourhood that lands near
// a step) are kept with their column and luminance term and take the exact power sixteen at a
// time once their row's blocks are stored: which blocks have one cannot be foreseen, so a branch
// per block would be mispredicted, where the compressed stores cost little.
struct ShapeOpenLanes {
    static constexpr int kCapacity = 256;  // settled beyond it; a step adds at most 64
    alignas(64) float x[kCapacity + 64 + 16];
    alignas(64) i32 column[kCapacity + 64 + 16];
    alignas(64) i32 term[kCapacity + 64 + 16];
    int count;
};

// Whether the bounded rows take the exponent g (the bounds are argued for 2^-10 <= g <= 1).
inline bool shapeBoundedExponent(float g) { return g >= 0x1p-10f && g <= 1.0f; }

// The mask values of sixteen 16-bit values v and luminance terms: min(v + term, 65535),
// inverted with `invert` (both are never negative).
MP_MASK_AVX512 __attribute__((always_inline)) inline __m512i shapeFinish(__m512i v, __m512i term, bool invert) {
    const __m512i top = _mm512_set1_epi32(65535);
    const __m512i r = _mm512_min_epi32(_mm512_add_epi32(v, term), top);
    return invert ? _mm512_sub_epi32(top, r) : r;
}

// The last exact powers the settling took, by the low bits of a hash of their argument's bits:
// a mask repeats neighbourhoods (flat areas, patterns), and so the arguments of its open lanes.
// Each entry pairs an argument with its 16-bit value, or holds no positive float (empty).
struct ShapeKnownPowers {
    alignas(64) u32 x[32];
    alignas(64) i32 value[32];
    ShapeKnownPowers() {
        std::fill(x, x + 32, 0xFFFFFFFFu);
        std::fill(value, value + 32, 0);
    }
};

// The kept lanes' values written into out (the row's mask); the buffer is then empty. Lanes
// whose argument is known take its value; the others the library-exact power lanes with
// `exact`, else powf lane by lane.
MP_MASK_AVX512 __attribute__((noinline)) void shapeSettleOpen(ShapeOpenLanes* o, ShapeKnownPowers* known, u16* out,
                                                              const ShapeConstants& k) {
    const __m512 g = _mm512_set1_ps(k.g);
    for (int i = 0; i < o->count; i += 16) {
        const int n = std::min(16, o->count - i);
        const __mmask16 use = (__mmask16)((1u << n) - 1u);
        // Unused lanes take 1 (a regular argument whose power is cheap).
        const __m512 x = _mm512_mask_loadu_ps(_mm512_set1_ps(1.0f), use, o->x + i);
        const __m512i bits = _mm512_castps_si512(x);
        // The permutes take the hash's low five bits.
        const __m512i slot = _mm512_xor_si512(_mm512_xor_si512(bits, _mm512_srli_epi32(bits, 5)), _mm512_srli_epi32(bits, 13));
        const __m512i knownX = _mm512_permutex2var_epi32(_mm512_load_si512(known->x), slot, _mm512_load_si512(known->x + 16));
        __m512i value =
            _mm512_permutex2var_epi32(_mm512_load_si512(known->value), slot, _mm512_load_si512(known->value + 16));
        const __mmask16 miss = use & _mm512_cmpneq_epi32_mask(bits, knownX);
        if (miss) {
            __m512 p;
            if (k.exact) {
                p = MP_PowLanes16(x, g);
            } else {
                alignas(64) float v[16];
                _mm512_store_ps(v, x);
                for (int l = 0; l < 16; ++l) v[l] = miss >> l & 1 ? powf(v[l], k.g) : 0.0f;
                p = _mm512_load_ps(v);
            }
            value = _mm512_mask_blend_epi32(miss, value, _mm512_cvttps_epi32(_mm512_mul_ps(p, _mm512_set1_ps(65535.0f))));
            alignas(64) u32 xs[16], slots[16];
            alignas(64) i32 vs[16];
            _mm512_store_si512(xs, bits);
            _mm512_store_si512(slots, slot);
            _mm512_store_si512(vs, value);
            for (unsigned m = miss; m; m &= m - 1) {
                const int l = __builtin_ctz(m);
                known->x[slots[l] & 31] = xs[l];
                known->value[slots[l] & 31] = vs[l];
            }
        }
        alignas(64) i32 r[16];
        _mm512_store_si512(r, shapeFinish(value, _mm512_loadu_si512(o->term + i), k.invert));
        for (int l = 0; l < n; ++l) out[o->column[i + l]] = (u16)r[l];
    }
    o->count = 0;
}

// The samples of a strip of columns as floats: the three source rows of an output row (each
// source row converted once as the strip goes down the band) and their sums by column (integers
// below 2^24, so the float sums are exact in any order and equal the integer sums).
constexpr int kShapeStrip = 1024;  // output columns; a last piece under 16 joins the strip before
constexpr int kShapeStripFloats = kShapeStrip + 16 + 2 + 14;  // + piece joined + both sides, 16s
struct ShapeStrip {
    alignas(64) float row[3][kShapeStripFloats];
    alignas(64) float sum[kShapeStripFloats];
    int source[3];  // the source row each holds, or -1
};

// The constants of the bounded rows in registers, and their steps. The float rows start at
// column `first` - 1.
struct ShapeBoundedRow {
    const float* rows[3];
    const float* sums;
    int first;
    u16* out;
    const ShapeConstants& k;
    ShapeOpenLanes* open;
    ShapeKnownPowers* known;
    __m512 ninth, sixteenth, norm, keep, q, g, scale, amount;
    __m512i lanes;

    MP_MASK_AVX512 ShapeBoundedRow(const float* const f[3], const float* columnSums, int x0, u16* o,
                                   const ShapeConstants& c, ShapeOpenLanes* left, ShapeKnownPowers* powers)
        : rows{f[0], f[1], f[2]}, sums(columnSums), first(x0), out(o), k(c), open(left), known(powers) {
        ninth = _mm512_set1_ps(0.11111111f);
        sixteenth = _mm512_set1_ps(0.0625f);
        norm = _mm512_set1_ps(k.norm);
        keep = _mm512_set1_ps(k.keep);
        q = _mm512_set1_ps(k.q);
        g = _mm512_set1_ps(k.g);
        scale = _mm512_set1_ps(65535.0f);
        amount = _mm512_set1_ps(k.amount);
        lanes = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    }

    // The power's argument of pixels x..x + 15 and their centre samples (as floats).
    MP_MASK_AVX512 __attribute__((always_inline)) void argument(int x, __m512* xin, __m512* centre) const {
        const int i = x - first;  // the float of column x - 1 + d is at i + d
        const __m512 sum = _mm512_add_ps(_mm512_add_ps(_mm512_loadu_ps(sums + i), _mm512_loadu_ps(sums + i + 1)),
                                         _mm512_loadu_ps(sums + i + 2));
        const __m512 mean = _mm512_mul_ps(sum, ninth);
        // weight d d as (weight d) d, weights 1 2 1 / 2 4 2 / 1 2 1 (times 2 and 4 exact).
        __m512 acc = _mm512_setzero_ps();
        for (int a = 0; a < 9; ++a) {
            const __m512 d = _mm512_sub_ps(mean, _mm512_loadu_ps(rows[a / 3] + i + a % 3));
            const __m512 wd = a == 4 ? _mm512_mul_ps(d, _mm512_set1_ps(4.0f)) : (a & 1) ? _mm512_add_ps(d, d) : d;
            const __m512 term = _mm512_mul_ps(wd, d);
            acc = a == 0 ? term : _mm512_add_ps(acc, term);
        }
        const __m512 V = _mm512_mul_ps(sixteenth, acc);
        *xin = _mm512_add_ps(_mm512_mul_ps(_mm512_mul_ps(V, norm), keep), q);
        *centre = _mm512_loadu_ps(rows[1] + i + 1);
    }

    // The luminance term of sixteen centre samples (MP_MaskLuminanceTerm), on their floats: the
    // differences, limits and doubling are exact, so the product is the one of the integers.
    MP_MASK_AVX512 __attribute__((always_inline)) __m512i term(__m512 L) const {
        if (k.mode > 0) {
            const __m512 d = _mm512_max_ps(_mm512_sub_ps(L, _mm512_set1_ps(32768.0f)), _mm512_setzero_ps());
            return _mm512_cvttps_epi32(_mm512_mul_ps(amount, d));
        }
        if (k.mode < 0) {
            const __m512 d = _mm512_min_ps(_mm512_sub_ps(L, _mm512_set1_ps(32767.0f)), _mm512_setzero_ps());
            return _mm512_cvttps_epi32(_mm512_mul_ps(amount, _mm512_add_ps(d, d)));
        }
        return _mm512_setzero_si512();
    }

    // B blocks of sixteen pixels from x, each part of the work done for every block before the
    // next part (the chains of the blocks overlap), each lane's operations unchanged.
    template <int B>
    MP_MASK_AVX512 __attribute__((always_inline)) void blocks(int x) const {
        __m512 xin[B], low[B], high[B], L[B];
        __mmask16 inRange[B];
        for (int b = 0; b < B; ++b) argument(x + 16 * b, &xin[b], &L[b]);
        for (int b = 0; b < B; ++b) inRange[b] = MP_PowFloatBounds16(xin[b], g, &low[b], &high[b]);
        for (int b = 0; b < B; ++b) {
            const __m512i value = _mm512_cvttps_epi32(_mm512_mul_ps(low[b], scale));
            const __m512i highValue = _mm512_cvttps_epi32(_mm512_mul_ps(high[b], scale));
            const __mmask16 sure = inRange[b] & _mm512_cmpeq_epi32_mask(value, highValue);
            const __m512i t = term(L[b]);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x + 16 * b),
                                _mm512_cvtepi32_epi16(shapeFinish(value, t, k.invert)));
            // Compressed in registers and stored whole (the buffers have room for sixteen lanes
            // past the last kept one).
            const __mmask16 left = (__mmask16)~sure;
            const int n = open->count;
            _mm512_storeu_ps(open->x + n, _mm512_maskz_compress_ps(left, xin[b]));
            _mm512_storeu_si512(open->column + n, _mm512_maskz_compress_epi32(
                                                      left, _mm512_add_epi32(_mm512_set1_epi32(x + 16 * b), lanes)));
            _mm512_storeu_si512(open->term + n, _mm512_maskz_compress_epi32(left, t));
            open->count = n + __builtin_popcount((unsigned)left);
        }
        if (open->count > ShapeOpenLanes::kCapacity) shapeSettleOpen(open, known, out, k);
    }
};

// The floats of a source row's columns x0 - 1 .. x0 - 1 + n - 1 (n <= kShapeStripFloats, a
// multiple of 16; past the row's end zeros, never read). `next` is the row the strip converts
// next (or null): its columns are fetched into the cache meanwhile, as the strip's rows are no
// stream the processor foresees.
MP_MASK_AVX512 void shapeStripRow(const u16* row, const u16* next, int x0, int n, int width, float* f) {
    const u16* p = row + x0 - 1;
    const int full = std::min(n, (width - (x0 - 1)) & ~15);
    int i = 0;
    for (; i < full; i += 16) {
        if (next && (i & 31) == 0) _mm_prefetch(reinterpret_cast<const char*>(next + x0 - 1 + i), _MM_HINT_T0);
        _mm512_store_ps(f + i, _mm512_cvtepi32_ps(_mm512_cvtepu16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i)))));
    }
    for (; i < n; i += 16) {
        const int left = std::max(width - (x0 - 1) - i, 0);
        const __mmask16 m = (__mmask16)((1u << left) - 1u);  // left < 16
        _mm512_store_ps(f + i, _mm512_cvtepi32_ps(_mm512_cvtepu16_epi32(_mm256_maskz_loadu_epi16(m, p + i))));
    }
}

// As shapeRowVectors with 0x1p-10 <= g <= 1, for the rows y0..y1 - 1 of a picture at least 18
// wide: pixels 1..width - 2 (the neighbourhoods inside the row), in strips of columns down the
// band. The variance takes the plain loop's float operations in the same order.
MP_MASK_AVX512 void shapeBandBoundedAvx512(const u16* source, u16* mask, int width, int height, int y0, int y1,
                                           const ShapeConstants& k, ShapeKnownPowers* known) {
    ShapeStrip strip;
    ShapeOpenLanes open;
    open.count = 0;
    for (int xs = 1; xs < width - 1;) {
        int xe = std::min(xs + kShapeStrip, width - 1);
        if (width - 1 - xe < 16) xe = width - 1;
        const int n = (xe - xs + 2 + 15) & ~15;
        strip.source[0] = strip.source[1] = strip.source[2] = -1;
        for (int y = y0; y < y1; ++y) {
            const int need[3] = {std::max(y - 1, 0), y, std::min(y + 1, height - 1)};
            const float* f[3];
            for (int r = 0; r < 3; ++r) {
                int slot = 0;
                while (slot < 3 && strip.source[slot] != need[r]) ++slot;
                if (slot == 3) {
                    // A slot holding none of the rows needed now.
                    slot = 0;
                    while (strip.source[slot] == need[0] || strip.source[slot] == need[1] ||
                           strip.source[slot] == need[2])
                        ++slot;
                    const int after = need[r] + 1 < height ? need[r] + 1 : -1;
                    shapeStripRow(source + (size_t)need[r] * width, after >= 0 && after < y1 + 1 ? source + (size_t)after * width : nullptr,
                                  xs, n, width, strip.row[slot]);
                    strip.source[slot] = need[r];
                }
                f[r] = strip.row[slot];
            }
            for (int i = 0; i < n; i += 16)
                _mm512_store_ps(strip.sum + i, _mm512_add_ps(_mm512_add_ps(_mm512_load_ps(f[0] + i), _mm512_load_ps(f[1] + i)),
                                                             _mm512_load_ps(f[2] + i)));
            u16* out = mask + (size_t)y * width;
            const ShapeBoundedRow row(f, strip.sum, xs, out, k, &open, known);
            int x = xs;
            for (; x + 64 <= xe; x += 64) row.blocks<4>(x);
            for (; x + 16 <= xe; x += 16) row.blocks<1>(x);
            // The pixels left before the strip's end as one block ending there, over pixels
            // already done (which it gives the same values).
            if (x < xe) row.blocks<1>(xe - 16);
            if (open.count) shapeSettleOpen(&open, known, out, k);
        }
        xs = xe;
    }
}
#pragma GCC diagnostic pop

#pragma GCC diagnostic pop

// The detail mask's power floor and exponent for a detail value, and whether the vector rows
// take the bulk of each row (the powers they are made for: detail values 0..1).
inline float shapeFloor(float level) { return ((1.0f - level) * 0.99f + 0.01f) * 0.0001f; }
inline float shapeExponent(float level) { return 0.8f - 0.799f * sqrtf(level); }
inline bool shapeVectorRows(float level) {
    const float q = shapeFloor(level), g = shapeExponent(level);
    return q > 0.0f && g >= 0.0f && g <= 1.0f;
}

void shapeWorker(TaskFuncParams t) {
    const MaskJob& j = g_mask;
    const int W = j.width, H = j.height;
    const bool pano = MP_UI_GetPanoramaMode() != 0;
    const float q = shapeFloor(j.level), g = shapeExponent(j.level);
    const float norm = MP_SAMPLE_SCALE * MP_SAMPLE_SCALE;
    static const int kWeight[3][3] = {{1, 2, 1}, {2, 4, 2}, {1, 2, 1}};
    const bool vectors = j.vectors && shapeVectorRows(j.level);
    const ShapeConstants k{norm, 1.0f - q, q, g, j.amount > 0.0f ? j.amount * 2.0f : j.amount,
                           j.amount > 0.0f ? 1 : (j.amount < 0.0f ? -1 : 0), j.sign < 0.0f,
                           j.wide && MP_PowLanesMatchLibrary()};
    // The AVX-512 rows take the power's float bounds where they are argued.
    const bool bounded = vectors && j.wide && shapeBoundedExponent(g) && W >= 18;
    ShapeKnownPowers known;
    if (bounded) shapeBandBoundedAvx512(j.source, j.mask, W, H, (int)t.ystart, (int)t.yend, k, &known);
    for (int y = (int)t.ystart; y < (int)t.yend; ++y) {
        const u16* rows[3] = {j.source + (size_t)std::max(y - 1, 0) * W, j.source + (size_t)y * W,
                              j.source + (size_t)std::min(y + 1, H - 1) * W};
        auto pixel = [&](int x) {
            float V;
            if (x >= 1 && x <= W - 2) {
                float sum = 0.0f;
                for (int dy = 0; dy < 3; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) sum += (float)rows[dy][x + dx];
                const float mean = sum * 0.11111111f;
                float acc = 0.0f;
                for (int dy = 0; dy < 3; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const float d = mean - (float)rows[dy][x + dx];
                        acc += (float)kWeight[dy][dx + 1] * d * d;
                    }
                V = 0.0625f * acc;
            } else {
                // Edge columns: only neighbours that exist (columns wrap in panorama mode).
                int vals[9], wts[9], n = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    const int ry = y + dy;
                    if (ry < 0 || ry >= H) continue;
                    for (int dx = -1; dx <= 1; ++dx) {
                        int cx = x + dx;
                        if (cx < 0 || cx >= W) {
                            if (!pano) continue;
                            cx = MP_FrameColumn(cx, W, true);
                        }
                        vals[n] = j.source[(size_t)ry * W + cx];
                        wts[n] = kWeight[dy + 1][dx + 1];
                        ++n;
                    }
                }
                float sum = 0.0f;
                for (int i = 0; i < n; ++i) sum += (float)vals[i];
                const float mean = sum / (float)n;
                float acc = 0.0f;
                int wsum = 0;
                for (int i = 0; i < n; ++i) {
                    const float d = mean - (float)vals[i];
                    acc += (float)wts[i] * d * d;
                    wsum += wts[i];
                }
                V = acc / (float)wsum;
            }
            const float value = powf(V * norm * (1.0f - q) + q, g) * 65535.0f;
            finishValue(j.mask + (size_t)y * W + x, (int)value,
                        j.termTable ? g_termTable[rows[1][x]] : MP_MaskLuminanceTerm(j.amount, rows[1][x]));
        };
        int x = 0;
        if (bounded) {
            pixel(0);
            x = W - 1;
        } else if (vectors) {
            pixel(0);
            u16* out = j.mask + (size_t)y * W;
            x = j.wide ? shapeRowAvx512(rows[0], rows[1], rows[2], out, W, k)
                       : shapeRowAvx2(rows[0], rows[1], rows[2], out, W, k);
        }
        for (; x < W; ++x) pixel(x);
        if (j.keepRanges) g_mask.ranges.add(t.jobindex, j.mask + (size_t)y * W, (size_t)W, j.vectors);
    }
}

void dotScreenWorker(TaskFuncParams t) {
    const MaskJob& j = g_mask;
    const float e = (1.0f - j.level) * 7.0f + 1.0f;
    int values[64];
    for (int by = 0; by < 8; ++by)
        for (int bx = 0; bx < 8; ++bx) {
            const float dx = (float)bx - 3.5f, dy = (float)by - 3.5f;
            const float d = sqrtf(dx * dx + dy * dy) / (sqrtf(2.0f) * 3.5f);
            values[by * 8 + bx] = (int)(powf(d, e) * 65535.0f);
        }
    for (u32 y = t.ystart; y < t.yend; ++y) {
        const int* row = values + (y & 7) * 8;
        const size_t o = (size_t)y * j.width;
        int x = 0;
        if (j.vectors) {
            // Without the term table, which the vector loops leave unfilled.
            x = dotRowAvx2(row, j.amount, j.sign < 0.0f, j.source + o, j.mask + o, j.width);
            for (; x < j.width; ++x)
                finishValue(j.mask + o + x, row[x & 7], MP_MaskLuminanceTerm(j.amount, j.source[o + x]));
        } else {
            for (; x < j.width; ++x) finishValue(j.mask + o + x, row[x & 7], g_termTable[j.source[o + x]]);
        }
        if (j.keepRanges) g_mask.ranges.add(t.jobindex, j.mask + o, (size_t)j.width, j.vectors);
    }
}

// Argument check shared by the operations: MP_SUCCESS when the buffers and the size are usable.
int checkArgs(int width, int height, std::initializer_list<const void*> buffers) {
    for (const void* b : buffers)
        if (!b) return MP_ZEROPOINTER;
    if (width < 1 || height < 1) return MP_NORESOLUTION;
    return MP_SUCCESS;
}

void setSize(int width, int height) {
    g_mask.width = width;
    g_mask.height = height;
    g_mask.vectors = MP_FrameUseAVX2();
    g_mask.wide = g_mask.vectors && MP_MaskAllowAVX512 && MP_SimdLevelInUse() == MP_SimdLevel::AVX512;
    static const bool hasIfma = __builtin_cpu_supports("avx512ifma") != 0;
    g_mask.ifma = g_mask.wide && MP_MaskAllowIFMA && hasIfma;
}

int defaultBands(int width, int height) { return cappedBands(MP_UI_GetThreadCount(), width, height); }

}  // namespace

int MP_MT_BlendImagesByMask(int width, int height, const u16* before, u16* after, const u16* mask) {
    if (const int rc = checkArgs(width, height, {before, after, mask})) return rc;
    MP_EngineGuard guard;
    if (aborted()) return MP_ABORTED;
    setSize(width, height);
    g_mask.image = before;
    g_mask.image2 = after;
    g_mask.source = mask;
    runBands(blendWorker, height, std::max(1, MP_UI_GetThreadCount()), nullptr);
    return MP_SUCCESS;
}

bool MP_MaskLuminanceWeights(const Params* params, int k[3]) {
    if (!params || !MP_FrameUseAVX2()) return false;
    k[0] = (int)(params->lumr * 16384.0f);
    k[1] = (int)(params->lumg * 16384.0f);
    k[2] = (int)(params->lumb * 16384.0f);
    return std::min({k[0], k[1], k[2]}) >= 0 && std::max({k[0], k[1], k[2]}) <= 32767 && k[0] + k[1] + k[2] <= 65535;
}

void MP_MaskLuminanceRun(const u16* image, u16* plane, const int k[3], size_t n) {
    size_t i = luminanceRunAvx2(image, plane, k[0], k[1], k[2], 0, n);
    for (; i < n; ++i) {
        const u16* px = image + i * 3;
        const i64 L = ((i64)px[0] * k[0] + (i64)px[1] * k[1] + (i64)px[2] * k[2]) >> 14;
        plane[i] = (u16)std::min<i64>(L, 65535);
    }
}

int MP_MT_CalcLuminancePlane(const u16* image, const u16* weights, u16* plane, int width, int height,
                             const Params* params) {
    if (const int rc = checkArgs(width, height, {image, plane})) return rc;
    // Without per-pixel weights the plane is made from the weights of the parameter record.
    if (!params && !weights) return MP_ZEROPOINTER;
    MP_EngineGuard guard;
    if (aborted()) return MP_ABORTED;
    if (!params && MP_UI_GetSupersampling() <= 0) return MP_ZEROPOINTER;
    MP_BandWorkerContext c{};
    c.width = width;
    c.height = height;
    c.source = image;
    c.luminance = plane;
    c.weights = weights;
    TaskFuncParams t{};
    t.context = &c;
    t.params = const_cast<Params*>(params);
    g_mask.vectors = MP_FrameUseAVX2();
    MP_RunBandsComplete(luminanceWorker, t, height, 1, defaultBands(width, height));
    return MP_SUCCESS;
}

namespace {
int blurMask(u16* mask, int width, int height, float radius, u16* work, bool withBuffer) {
    if (!(radius >= 1.0f)) return MP_SUCCESS;
    if (const int rc = checkArgs(width, height, {mask})) return rc;
    MP_EngineGuard guard;
    if (aborted()) return MP_ABORTED;
    const int r = (int)radius;
    const int passes = radius > 1.0f ? 2 : 1;
    if (MP_UI_GetPanoramaMode()) {
        Params p;
        MP_ClearParams(&p);
        p.p[0][0] = (float)r;
        p.p[1][0] = (float)passes;
        return MP_BoxBlurMask16(width, height, mask, mask, 2, 2, &p);
    }
    if (!withBuffer) return MP_MT_BlurUnsignedShortBufferKernelSize(r, passes, width, height, mask, mask, 2, 2);
    if (!work) return MP_SUCCESS;
    return MP_MT_BlurUnsignedShortBufferKernelSizeEx(r, passes, width, height, mask, mask, 2, 2, work);
}
}  // namespace

int MP_FinishShownMask(u16* current, const u16* work, int show, int width, int height, u16* dst, Params* params) {
    if (MP_UI_GetAbort()) return MP_ABORTED;
    if (show >= 3) {
        MP_FrameScope scope;
        u16* out = scope.output(width, height);
        if (!out) return MP_OUTOFMEMORY;
        MP_MT_CopyRGB48(dst, out, width, height);
        MP_MT_ShowMask(out, work, width, height, show, params);
        const int rc = MP_FrameFinish(MP_SUCCESS, out, dst, width, height);
        if (rc != MP_SUCCESS) return rc;
    }
    return MP_MT_CopyMask(work, current, width, height);
}

void MP_MaskBandRanges::add(u32 b, const u16* row, size_t n, bool vectors) {
    u16 l = lo[b], h = hi[b];
    size_t i = vectors ? minMaxRunAvx2(row, 0, n, &l, &h) : 0;
    for (; i < n; ++i) l = std::min(l, row[i]), h = std::max(h, row[i]);
    lo[b] = l;
    hi[b] = h;
}

int MP_BlurMask(u16* mask, int width, int height, float radius) {
    return blurMask(mask, width, height, radius, nullptr, false);
}

MP_MaskPlanes::MP_MaskPlanes(size_t pixels) {
    if (MP_UI_GetSupersampling() > 0) {
        plane = static_cast<u16*>(MP_GetScratchBuffer((u64)pixels * 8));
        if (plane) weights = plane + pixels;
    }
    if (!plane) plane = static_cast<u16*>(MP_GetScratchBuffer((u64)pixels * 2));
}

int MP_BlurMaskWithBuffer(u16* mask, int width, int height, float radius, u16* work) {
    return blurMask(mask, width, height, radius, work, true);
}

namespace {
// The normalisation of g_mask.mn..g_mask.mx as the fused blur's reading of the mask.
void normaliseLoad(const void*, const u16* in, u16* out, size_t n) { normaliseSpan(in, out, 0, n); }
}  // namespace

int MP_BlurNormalisedMask(u16* mask, int width, int height, float radius, u16* work, int mn, int mx, int* range,
                          const Params* params) {
    // The fused blur takes blurMask's two passes of radius R / 2 outside panorama mode.
    const int half = radius > 1.0f ? (int)radius / 2 : 0;
    if (radius >= 1.0f && mask && work && range && width >= 1 && height >= 1 && !MP_UI_GetPanoramaMode() &&
        MP_MapBlurFusable(half, half, width)) {
        MP_EngineGuard guard;
        if (aborted()) return MP_ABORTED;
        setSize(width, height);
        g_mask.mn = mn;
        g_mask.mx = mx;
        const bool normalise = mx > mn;
        if (normalise) fillNormTable();
        return MP_MT_BlurMapFused(half, half, width, height, mask, normalise ? normaliseLoad : nullptr, nullptr,
                                  &range[0], &range[1]);
    }
    // Likewise where the AVX2 passes run in row bands: blurMask's passes with the normalisation
    // on their reading of each row and the range taken from the rows they write.
    const int passes = radius > 1.0f ? 2 : 1;
    if (radius >= 1.0f && mask && work && range && width >= 1 && height >= 1 && !MP_UI_GetPanoramaMode() &&
        MP_MapBlurBanded((int)radius, passes, width, height)) {
        MP_EngineGuard guard;
        if (aborted()) return MP_ABORTED;
        setSize(width, height);
        g_mask.mn = mn;
        g_mask.mx = mx;
        const bool normalise = mx > mn;
        if (normalise) fillNormTable();
        return MP_MT_BlurMapBanded((int)radius, passes, width, height, mask, work, normalise ? normaliseLoad : nullptr,
                                   nullptr, &range[0], &range[1]);
    }
    if (const int rc = checkArgs(width, height, {mask, range})) return rc;
    (void)MP_MT_NormalizeMaskInRange(mask, width, height, mn, mx, params);
    if (const int rc = MP_BlurMaskWithBuffer(mask, width, height, radius, work)) return rc;
    return MP_MT_MaskRange(mask, width, height, &range[0], &range[1]);
}

int MP_MT_InvertMask(u16* mask, int width, int height, int invert, const Params* params) {
    if (!invert) return MP_SUCCESS;
    if (const int rc = checkArgs(width, height, {mask})) return rc;
    MP_EngineGuard guard;
    if (aborted()) return MP_ABORTED;
    setSize(width, height);
    g_mask.mask = mask;
    runBands(invertWorker, height, defaultBands(width, height), params);
    return MP_SUCCESS;
}

int MP_MT_SetMaskStrength(u16* mask, int width, int height, float strength, const Params* params) {
    if (!(strength < 1.0f)) return MP_SUCCESS;
    if (const int rc = checkArgs(width, height, {mask})) return rc;
    MP_EngineGuard guard;
    if (aborted()) return MP_ABORTED;
    setSize(width, height);
    g_mask.mask = mask;
    // A negative strength would push values past 65535; it selects everything like 0.
    const float f = std::max(strength, 0.0f), add = (1.0f - f) * 65535.0f;
    g_mask.factor = f;
    g_mask.offset = add;
    if (!g_mask.vectors)
        for (int v = 0; v < 65536; ++v) g_valueTable[v] = (u16)((float)v * f + add);
    runBands(strengthWorker, height, defaultBands(width, height), params);
    return MP_SUCCESS;
}

int MP_MT_ShowMask(u16* image, const u16* mask, int width, int height, int weight, const Params* params) {
    if (weight < 3) return MP_SUCCESS;
    if (const int rc = checkArgs(width, height, {image, mask})) return rc;
    MP_EngineGuard guard;
    if (aborted()) return MP_ABORTED;
    setSize(width, height);
    g_mask.image2 = image;
    g_mask.source = mask;
    g_mask.weight = std::min(weight, 16384);
    // The blend lands in 0..65535; the float round trip lowers some of those values by one.
    if (!g_mask.vectors)
        for (int v = 0; v < 65536; ++v) g_valueTable[v] = (u16)((float)v * MP_SAMPLE_SCALE * 65535.0f);
    runBands(showWorker, height, defaultBands(width, height), params);
    return MP_SUCCESS;
}

int MP_MT_CopyMask(const u16* src, u16* dst, int width, int height) {
    if (const int rc = checkArgs(width, height, {src, dst})) return rc;
    if (src == dst) return MP_SUCCESS;
    MP_EngineGuard guard;
    setSize(width, height);
    g_mask.mask = dst;
    g_mask.source = src;
    runBands(copyWorker, height, defaultBands(width, height), nullptr);
    return MP_SUCCESS;
}

int MP_MT_IntersectMask(u16* target, const u16* other, int width, int height, const Params* params) {
    if (const int rc = checkArgs(width, height, {target, other})) return rc;
    MP_EngineGuard guard;
    if (aborted()) return MP_ABORTED;
    setSize(width, height);
    g_mask.mask = target;
    g_mask.source = other;
    runBands(intersectWorker, height, defaultBands(width, height), params);
    return MP_SUCCESS;
}

namespace {
int normaliseBands(int width, int height) {
    return cappedBands(std::min(64, MP_UI_GetThreadCount()), width, height);
}
void maskRange(const u16* mask, int width, int height, const Params* params, int* mn, int* mx) {
    setSize(width, height);
    g_mask.mask = const_cast<u16*>(mask);
    g_mask.ranges.reset();
    runBands(minMaxWorker, height, normaliseBands(width, height), params);
    g_mask.ranges.merge(mn, mx);
}
void normaliseInRange(u16* mask, int width, int height, int mn, int mx, const Params* params) {
    if (mx <= mn) return;
    setSize(width, height);
    g_mask.mask = mask;
    g_mask.mn = mn;
    g_mask.mx = mx;
    fillNormTable();
    runBands(normalizeWorker, height, normaliseBands(width, height), params);
}
}  // namespace

int MP_MT_MaskRange(const u16* mask, int width, int height, int* mn, int* mx) {
    *mn = 65535, *mx = 0;
    if (const int rc = checkArgs(width, height, {mask})) return rc;
    MP_EngineGuard guard;
    if (aborted()) return MP_ABORTED;
    maskRange(mask, width, height, nullptr, mn, mx);
    return MP_SUCCESS;
}

int MP_MT_NormalizeMask(u16* mask, int width, int height, const Params* params) {
    if (const int rc = checkArgs(width, height, {mask})) return rc;
    MP_EngineGuard guard;
    if (aborted()) return MP_ABORTED;
    int mn, mx;
    maskRange(mask, width, height, params, &mn, &mx);
    normaliseInRange(mask, width, height, mn, mx, params);
    return MP_SUCCESS;
}

int MP_MT_NormalizeMaskInRange(u16* mask, int width, int height, int mn, int mx, const Params* params) {
    if (const int rc = checkArgs(width, height, {mask})) return rc;
    MP_EngineGuard guard;
    if (aborted()) return MP_ABORTED;
    normaliseInRange(mask, width, height, mn, mx, params);
    return MP_SUCCESS;
}

int MP_MT_FinishMask(u16* work, const u16* current, u16* out, int width, int height, int mn, int mx, int invert,
                     float strength, bool renormalise, const Params* params) {
    if (const int rc = checkArgs(width, height, {work, current, out})) return rc;
    MP_EngineGuard guard;
    if (aborted()) return MP_ABORTED;
    setSize(width, height);
    const int bands = defaultBands(width, height);
    g_mask.mask = work;
    g_mask.source = current;
    g_mask.out = out;
    g_mask.mn = mn;
    g_mask.mx = mx;
    g_mask.normalise = mx > mn;
    g_mask.invert = invert != 0;
    // As MP_MT_SetMaskStrength: a negative strength selects everything like 0.
    g_mask.strength = strength < 1.0f;
    if (g_mask.strength) {
        const float f = std::max(strength, 0.0f), add = (1.0f - f) * 65535.0f;
        g_mask.factor = f;
        g_mask.offset = add;
        if (!g_mask.vectors)
            for (int v = 0; v < 65536; ++v) g_valueTable[v] = (u16)((float)v * f + add);
    }
    if (g_mask.normalise) fillNormTable();
    g_mask.ranges.reset();
    runBands(finishFirstWorker, height, bands, params);
    int mn2 = 65535, mx2 = 0;
    g_mask.ranges.merge(&mn2, &mx2);
    g_mask.mn = mn2;
    g_mask.mx = mx2;
    g_mask.normalise = renormalise && mx2 > mn2;
    if (!g_mask.normalise && out == work) return MP_SUCCESS;
    if (g_mask.normalise) fillNormTable();
    runBands(finishSecondWorker, height, bands, params);
    return MP_SUCCESS;
}

int MP_MT_ShapeMask(float detail, float amount, float sign, int threads, int width, int height, const u16* input,
                    u16* output, const Params* params, int* range) {
    if (const int rc = checkArgs(width, height, {input, output})) return rc;
    MP_EngineGuard guard;
    if (aborted()) return MP_ABORTED;
    setSize(width, height);
    g_mask.source = input;
    g_mask.mask = output;
    g_mask.level = detail;
    g_mask.amount = amount;
    g_mask.sign = sign;
    // The table only where the plain loop takes whole rows: the vector rows leave it two pixels
    // a row, not worth 65,536 entries.
    g_mask.termTable = !(g_mask.vectors && shapeVectorRows(detail));
    if (g_mask.termTable) fillTermTable(amount);
    g_mask.keepRanges = range != nullptr;
    g_mask.ranges.reset();
    runBands(shapeWorker, height, cappedBands(threads > 0 ? threads : MP_UI_GetThreadCount(), width, height),
             params);
    if (range) g_mask.ranges.merge(&range[0], &range[1]);
    return MP_SUCCESS;
}

int MP_MT_DotScreenMask(float level, float amount, float sign, int threads, int width, int height,
                        const u16* input, u16* output, const Params* params, int* range) {
    if (const int rc = checkArgs(width, height, {input, output})) return rc;
    MP_EngineGuard guard;
    if (aborted()) return MP_ABORTED;
    setSize(width, height);
    g_mask.source = input;
    g_mask.mask = output;
    g_mask.level = level;
    g_mask.amount = amount;
    g_mask.sign = sign;
    if (!g_mask.vectors) fillTermTable(amount);
    g_mask.keepRanges = range != nullptr;
    g_mask.ranges.reset();
    runBands(dotScreenWorker, height, cappedBands(threads > 0 ? threads : MP_UI_GetThreadCount(), width, height),
             params);
    if (range) g_mask.ranges.merge(&range[0], &range[1]);
    return MP_SUCCESS;
}
