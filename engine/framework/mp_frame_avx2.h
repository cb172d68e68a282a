// AVX2 helpers of the point filter row loops: eight RGB48 pixels to three channel vectors and
// back. Only for functions compiled with __attribute__((target("avx2"))) and called after
// MP_FrameUseAVX2(); each such loop keeps the float operations of its plain definition in the
// same order, so both give the same samples.
#pragma once

#include <immintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/mp_types.h"

#define MP_AVX2 __attribute__((target("avx2"), always_inline)) inline

// The byte shuffle that puts word w[j] of a 128-bit vector at word j.
MP_AVX2 __m128i MP_Avx2WordOrder(int w0, int w1, int w2, int w3, int w4, int w5, int w6, int w7) {
    return _mm_setr_epi8((char)(2 * w0), (char)(2 * w0 + 1), (char)(2 * w1), (char)(2 * w1 + 1), (char)(2 * w2),
                         (char)(2 * w2 + 1), (char)(2 * w3), (char)(2 * w3 + 1), (char)(2 * w4), (char)(2 * w4 + 1),
                         (char)(2 * w5), (char)(2 * w5 + 1), (char)(2 * w6), (char)(2 * w6 + 1), (char)(2 * w7),
                         (char)(2 * w7 + 1));
}

// Samples of pixels 0..7 (24 u16 at in) as three vectors of eight 32-bit integers. In the three
// loads of eight words, sample 3 j + k (channel k of pixel j) sits at word (3 j + k) mod 8 of
// load (3 j + k) / 8: a channel's eight words fill the eight word positions, load 0 giving the
// positions p with p mod 3 = k, load 1 those with p mod 3 = k + 1 (mod 3), load 2 the rest. Two
// word blends gather a channel, one byte shuffle puts its pixels in order (pixel j from position
// 3 j + k mod 8).
MP_AVX2 void MP_Avx2LoadRGB48(const u16* in, __m256i* r, __m256i* g, __m256i* b) {
    const __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));       // r0 g0 b0 r1 g1 b1 r2 g2
    const __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 8));   // b2 r3 g3 b3 r4 g4 b4 r5
    const __m128i v2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 16));  // g5 b5 r6 g6 b6 r7 g7 b7
    // Word positions p mod 3 = 0, 1 and 2 as blend masks.
    constexpr int m0 = 0x49, m1 = 0x92, m2 = 0x24;
    const __m128i rr = _mm_shuffle_epi8(_mm_blend_epi16(_mm_blend_epi16(v0, v1, m1), v2, m2),
                                        MP_Avx2WordOrder(0, 3, 6, 1, 4, 7, 2, 5));
    const __m128i gg = _mm_shuffle_epi8(_mm_blend_epi16(_mm_blend_epi16(v0, v1, m2), v2, m0),
                                        MP_Avx2WordOrder(1, 4, 7, 2, 5, 0, 3, 6));
    const __m128i bb = _mm_shuffle_epi8(_mm_blend_epi16(_mm_blend_epi16(v0, v1, m0), v2, m1),
                                        MP_Avx2WordOrder(2, 5, 0, 3, 6, 1, 4, 7));
    *r = _mm256_cvtepu16_epi32(rr);
    *g = _mm256_cvtepu16_epi32(gg);
    *b = _mm256_cvtepu16_epi32(bb);
}

// Writes three vectors of eight integers 0..65535 as pixels 0..7 (24 u16 at out): the load's
// steps reversed (each channel's words to their positions, then two blends a store).
MP_AVX2 void MP_Avx2StoreRGB48(u16* out, __m256i r, __m256i g, __m256i b) {
    const __m128i rr = _mm_shuffle_epi8(_mm_packus_epi32(_mm256_castsi256_si128(r), _mm256_extracti128_si256(r, 1)),
                                        MP_Avx2WordOrder(0, 3, 6, 1, 4, 7, 2, 5));
    const __m128i gg = _mm_shuffle_epi8(_mm_packus_epi32(_mm256_castsi256_si128(g), _mm256_extracti128_si256(g, 1)),
                                        MP_Avx2WordOrder(5, 0, 3, 6, 1, 4, 7, 2));
    const __m128i bb = _mm_shuffle_epi8(_mm_packus_epi32(_mm256_castsi256_si128(b), _mm256_extracti128_si256(b, 1)),
                                        MP_Avx2WordOrder(2, 5, 0, 3, 6, 1, 4, 7));
    constexpr int m1 = 0x92, m2 = 0x24;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_blend_epi16(_mm_blend_epi16(rr, gg, m1), bb, m2));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_blend_epi16(_mm_blend_epi16(bb, rr, m1), gg, m2));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), _mm_blend_epi16(_mm_blend_epi16(gg, bb, m1), rr, m2));
}

// The 8 words at p in the low half, the 8 words at p + 24 in the high half; and back. The upper
// half is loaded into both halves and blended in (a load and a blend that any vector pipe takes,
// where an insert from memory waits on the one shuffle pipe the divisions and permutes share).
MP_AVX2 __m256i MP_Avx2LoadHalves(const u16* p) {
    return _mm256_blend_epi32(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))),
                              _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 24))),
                              0xF0);
}
MP_AVX2 void MP_Avx2StoreHalves(u16* p, __m256i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm256_castsi256_si128(v));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 24), _mm256_extracti128_si256(v, 1));
}

// Samples of pixels 0..15 (48 u16 at in) as three vectors of sixteen 16-bit words, split without
// crossing the 128-bit halves: pixels 0..7 in the low half, 8..15 in the high half. Widened with
// _mm256_unpacklo/hi_epi16 the halves give 32-bit lanes of pixels 0..3, 8..11 (lo) and 4..7,
// 12..15 (hi), which MP_Avx2StoreRGB48x16 takes back in that order.
// In a half's three loads of eight words (24 samples), sample 3 j + k (channel k of pixel j) sits
// at word (3 j + k) mod 8 of load (3 j + k) / 8: a channel's eight words fill the eight word
// positions, load 0 giving the positions p with p mod 3 = k, load 1 those with p mod 3 = k + 1
// (mod 3), load 2 the rest. Two word blends gather a channel, one byte shuffle puts its pixels
// in order (pixel j from position 3 j + k mod 8).
MP_AVX2 void MP_Avx2LoadRGB48x16(const u16* in, __m256i* r, __m256i* g, __m256i* b) {
    const __m256i v0 = MP_Avx2LoadHalves(in), v1 = MP_Avx2LoadHalves(in + 8), v2 = MP_Avx2LoadHalves(in + 16);
    // Word positions p mod 3 = 0, 1 and 2 as blend masks.
    constexpr int m0 = 0x49, m1 = 0x92, m2 = 0x24;
#define MP_AVX2_WORD(a) (char)(2 * (a)), (char)(2 * (a) + 1)
#define MP_AVX2_WORDS(a, b, c, d, e, f, g, h)                                                                       \
    _mm256_setr_epi8(MP_AVX2_WORD(a), MP_AVX2_WORD(b), MP_AVX2_WORD(c), MP_AVX2_WORD(d), MP_AVX2_WORD(e),              \
                     MP_AVX2_WORD(f), MP_AVX2_WORD(g), MP_AVX2_WORD(h), MP_AVX2_WORD(a), MP_AVX2_WORD(b),              \
                     MP_AVX2_WORD(c), MP_AVX2_WORD(d), MP_AVX2_WORD(e), MP_AVX2_WORD(f), MP_AVX2_WORD(g), MP_AVX2_WORD(h))
    *r = _mm256_shuffle_epi8(_mm256_blend_epi16(_mm256_blend_epi16(v0, v1, m1), v2, m2),
                             MP_AVX2_WORDS(0, 3, 6, 1, 4, 7, 2, 5));
    *g = _mm256_shuffle_epi8(_mm256_blend_epi16(_mm256_blend_epi16(v0, v1, m2), v2, m0),
                             MP_AVX2_WORDS(1, 4, 7, 2, 5, 0, 3, 6));
    *b = _mm256_shuffle_epi8(_mm256_blend_epi16(_mm256_blend_epi16(v0, v1, m0), v2, m1),
                             MP_AVX2_WORDS(2, 5, 0, 3, 6, 1, 4, 7));
}

// Writes the 32-bit lanes of MP_Avx2LoadRGB48x16's order (lo: pixels 0..3, 8..11; hi: 4..7,
// 12..15), each limited to 0..65535 (the unsigned saturation of the pack), as pixels 0..15 (48
// u16 at out): the load's steps reversed (each channel's words to their positions, then two
// blends a store).
MP_AVX2 void MP_Avx2StoreRGB48x16(u16* out, __m256i rlo, __m256i rhi, __m256i glo, __m256i ghi, __m256i blo,
                                  __m256i bhi) {
    constexpr int m1 = 0x92, m2 = 0x24;
    const __m256i r = _mm256_shuffle_epi8(_mm256_packus_epi32(rlo, rhi), MP_AVX2_WORDS(0, 3, 6, 1, 4, 7, 2, 5));
    const __m256i g = _mm256_shuffle_epi8(_mm256_packus_epi32(glo, ghi), MP_AVX2_WORDS(5, 0, 3, 6, 1, 4, 7, 2));
    const __m256i b = _mm256_shuffle_epi8(_mm256_packus_epi32(blo, bhi), MP_AVX2_WORDS(2, 5, 0, 3, 6, 1, 4, 7));
#undef MP_AVX2_WORDS
#undef MP_AVX2_WORD
    MP_Avx2StoreHalves(out, _mm256_blend_epi16(_mm256_blend_epi16(r, g, m1), b, m2));
    MP_Avx2StoreHalves(out + 8, _mm256_blend_epi16(_mm256_blend_epi16(b, r, m1), g, m2));
    MP_Avx2StoreHalves(out + 16, _mm256_blend_epi16(_mm256_blend_epi16(g, b, m1), r, m2));
}

// MP_Avx2LoadRGB48x16 without red's byte shuffle: the channels stay in the word order of red's
// two blends, (0, 3, 6, 1, 4, 7, 2, 5) in each half, green's and blue's blends rotated to it
// (their orders are red's moved by one and by two words). Each pixel's three samples still share
// a lane, so a loop whose lanes are independent may work in this order, if it stores through
// MP_Avx2StoreRGB48x16Rotated; two byte shuffles fewer a round trip, and no shuffle constants.
MP_AVX2 void MP_Avx2LoadRGB48x16Rotated(const u16* in, __m256i* r, __m256i* g, __m256i* b) {
    const __m256i v0 = MP_Avx2LoadHalves(in), v1 = MP_Avx2LoadHalves(in + 8), v2 = MP_Avx2LoadHalves(in + 16);
    constexpr int m0 = 0x49, m1 = 0x92, m2 = 0x24;
    *r = _mm256_blend_epi16(_mm256_blend_epi16(v0, v1, m1), v2, m2);
    const __m256i gg = _mm256_blend_epi16(_mm256_blend_epi16(v0, v1, m2), v2, m0);
    const __m256i bb = _mm256_blend_epi16(_mm256_blend_epi16(v0, v1, m0), v2, m1);
    *g = _mm256_alignr_epi8(gg, gg, 2);
    *b = _mm256_alignr_epi8(bb, bb, 4);
}

// MP_Avx2StoreRGB48x16 for lanes in MP_Avx2LoadRGB48x16Rotated's order: red's packed words are
// already where the two blends take them, green's and blue's are rotated back.
MP_AVX2 void MP_Avx2StoreRGB48x16Rotated(u16* out, __m256i rlo, __m256i rhi, __m256i glo, __m256i ghi, __m256i blo,
                                         __m256i bhi) {
    constexpr int m1 = 0x92, m2 = 0x24;
    const __m256i r = _mm256_packus_epi32(rlo, rhi);
    const __m256i gp = _mm256_packus_epi32(glo, ghi), bp = _mm256_packus_epi32(blo, bhi);
    const __m256i g = _mm256_alignr_epi8(gp, gp, 14), b = _mm256_alignr_epi8(bp, bp, 12);
    MP_Avx2StoreHalves(out, _mm256_blend_epi16(_mm256_blend_epi16(r, g, m1), b, m2));
    MP_Avx2StoreHalves(out + 8, _mm256_blend_epi16(_mm256_blend_epi16(b, r, m1), g, m2));
    MP_Avx2StoreHalves(out + 16, _mm256_blend_epi16(_mm256_blend_epi16(g, b, m1), r, m2));
}

// The two cache lines `Ahead` bytes (2 KB unless told) ahead of a sixteen-pixel step's samples at
// `in` and at `out` (96 bytes each), asked for while the step works: a row loop whose steps take
// several times the copy's time per pixel leaves the processor's own prefetch too little time, and
// its stores wait on the destination's lines (which are read before they are written). Addresses
// past the picture are only hints, never read; they are formed as integers.
template <uintptr_t Ahead = 2048>
__attribute__((always_inline)) inline void MP_Avx2ReadAhead16(const u16* in, const u16* out) {
    const uintptr_t a = reinterpret_cast<uintptr_t>(in) + Ahead, b = reinterpret_cast<uintptr_t>(out) + Ahead;
    _mm_prefetch(reinterpret_cast<const char*>(a), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(a + 64), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(b), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(b + 64), _MM_HINT_T0);
}

// Eight output samples at the eight samples at `in` (read as two 64-bit words, low sample first),
// lane k through table t[A], t[B] or t[C] as k mod 3 is 0, 1 or 2, each entry read straight into
// its lane. The indices come from the words' 32-bit halves: a half's low sample is one zero
// extension and its high one a 32-bit shift, fewer operations than masks of 64-bit shifts (the
// rows are bound by the number of operations, not by the table reads).
template <int A, int B, int C>
MP_AVX2 __m128i MP_Avx2TableLanes8(const u16* const t[3], const u16* in) {
    u64 s0, s1;
    std::memcpy(&s0, in, 8);
    std::memcpy(&s1, in + 4, 8);
    const u32 l0 = (u32)s0, h0 = (u32)(s0 >> 32), l1 = (u32)s1, h1 = (u32)(s1 >> 32);
    __m128i v = _mm_cvtsi32_si128(t[A][l0 & 0xFFFF]);
    v = _mm_insert_epi16(v, t[B][l0 >> 16], 1);
    v = _mm_insert_epi16(v, t[C][h0 & 0xFFFF], 2);
    v = _mm_insert_epi16(v, t[A][h0 >> 16], 3);
    v = _mm_insert_epi16(v, t[B][l1 & 0xFFFF], 4);
    v = _mm_insert_epi16(v, t[C][l1 >> 16], 5);
    v = _mm_insert_epi16(v, t[A][h1 & 0xFFFF], 6);
    v = _mm_insert_epi16(v, t[B][h1 >> 16], 7);
    return v;
}

// b >= a ? a : b and a >= b ? a : b (MP_MinF and MP_MaxF, NaN and signed zeros included).
MP_AVX2 __m256 MP_Avx2MinF(__m256 a, __m256 b) {
    return _mm256_blendv_ps(b, a, _mm256_cmp_ps(b, a, _CMP_GE_OQ));
}
MP_AVX2 __m256 MP_Avx2MaxF(__m256 a, __m256 b) {
    return _mm256_blendv_ps(b, a, _mm256_cmp_ps(a, b, _CMP_GE_OQ));
}

// MP_FrameClamp01 of eight lanes: v > 0 ? (v < 1 ? v : 1) : 0 (a NaN gives 0). As a minimum
// and a maximum: min(1, v) is 1 < v ? 1 : v, which keeps a NaN (and gives 1 for 1 and above),
// then max(.., 0) is .. > 0 ? .. : +0, which turns a NaN, -0 and everything below into +0.
MP_AVX2 __m256 MP_Avx2Clamp01(__m256 v) {
    return _mm256_max_ps(_mm256_min_ps(_mm256_set1_ps(1.0f), v), _mm256_setzero_ps());
}

// MP_FrameClamp01(v) x 65535 truncated, as integers.
MP_AVX2 __m256i MP_Avx2Sample(__m256 v) {
    return _mm256_cvttps_epi32(_mm256_mul_ps(MP_Avx2Clamp01(v), _mm256_set1_ps(65535.0f)));
}

// Only for functions compiled with __attribute__((target("avx2,fma"))) on a processor with both.
#define MP_AVX2_FMA __attribute__((target("avx2,fma"), always_inline)) inline

// The unsigned words 0..3 (Lo) or 4..7 (Hi) of each 128-bit half of w times a scale, as floats in
// the order of _mm256_unpacklo/hi_epi16: the same floats as their conversion to float times the
// scale, in one fused operation instead of a conversion and a product. The scale comes as
// s = scale 2^23 (exact while s is a normal float; one scale for all lanes from
// MP_Avx2WordScaleOf, or a lane's own). A word k under the exponent of 1 is the float
// 1 + k 2^-23 exactly (k < 2^23), so (1 + k 2^-23) s - s is k x scale exactly before the one
// rounding of the fused operation (a NaN scale gives a NaN).
MP_AVX2_FMA __m256 MP_Avx2WordScaleOf(float scale) { return _mm256_set1_ps(scale * 0x1p23f); }
MP_AVX2_FMA __m256 MP_Avx2ScaledWordsLo(__m256i w, __m256 s) {
    return _mm256_fmsub_ps(_mm256_castsi256_ps(_mm256_unpacklo_epi16(w, _mm256_set1_epi16(0x3f80))), s, s);
}
MP_AVX2_FMA __m256 MP_Avx2ScaledWordsHi(__m256i w, __m256 s) {
    return _mm256_fmsub_ps(_mm256_castsi256_ps(_mm256_unpackhi_epi16(w, _mm256_set1_epi16(0x3f80))), s, s);
}

// MP_Avx2Sample as eight 16-bit samples.
MP_AVX2 __m128i MP_Avx2Samples16(__m256 v) {
    const __m256i i = MP_Avx2Sample(v);
    return _mm_packus_epi32(_mm256_castsi256_si128(i), _mm256_extracti128_si256(i, 1));
}

// Index of a value into a 65536-entry table: trunc(v x 65535) limited to 0..65535.
MP_AVX2 __m256i MP_Avx2Index16(__m256 v) {
    const __m256i i = _mm256_cvttps_epi32(_mm256_mul_ps(v, _mm256_set1_ps(65535.0f)));
    return _mm256_min_epi32(_mm256_max_epi32(i, _mm256_setzero_si256()), _mm256_set1_epi32(65535));
}

// The greens of the sixteen RGB24 texels of the 48 bytes at p, as 16-bit lanes.
MP_AVX2 __m256i MP_Avx2Greens16(const u8* p) {
    const char z = -128;
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 32));
    const __m128i g = _mm_or_si128(
        _mm_or_si128(_mm_shuffle_epi8(a, _mm_setr_epi8(1, 4, 7, 10, 13, z, z, z, z, z, z, z, z, z, z, z)),
                     _mm_shuffle_epi8(b, _mm_setr_epi8(z, z, z, z, z, 0, 3, 6, 9, 12, 15, z, z, z, z, z))),
        _mm_shuffle_epi8(c, _mm_setr_epi8(z, z, z, z, z, z, z, z, z, z, z, 2, 5, 8, 11, 14)));
    return _mm256_cvtepu8_epi16(g);
}

// Eight 16-bit samples at p as 32-bit integer lanes, and as floats.
MP_AVX2 __m256i MP_Avx2U16x8(const u16* p) {
    return _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}
MP_AVX2 __m256 MP_Avx2U16x8F(const u16* p) { return _mm256_cvtepi32_ps(MP_Avx2U16x8(p)); }

// (r wr + g wg + b wb) >> 14 of pixels 0..7 (24 u16 at in), the engine's 14-bit luminance sum, in
// 32-bit lanes: the same integers as a wider sum for weights whose magnitudes add up to at most
// 32767 (65535 x 32767 fits 31 bits).
MP_AVX2 __m256i MP_Avx2LuminanceSum8(const u16* in, __m256i wr, __m256i wg, __m256i wb) {
    __m256i r, g, b;
    MP_Avx2LoadRGB48(in, &r, &g, &b);
    return _mm256_srai_epi32(
        _mm256_add_epi32(_mm256_add_epi32(_mm256_mullo_epi32(r, wr), _mm256_mullo_epi32(g, wg)),
                         _mm256_mullo_epi32(b, wb)),
        14);
}

// A row of the engine's 16-bit luminance plane: MP_Avx2LuminanceSum8 limited to 0..65535 (the
// unsigned saturation of the pack) for the W pixels at in, the same sums per pixel at the row's end.
MP_AVX2 void MP_Avx2LuminanceRow(const u16* in, size_t W, i32 wr, i32 wg, i32 wb, u16* out) {
    const __m256i vr = _mm256_set1_epi32(wr), vg = _mm256_set1_epi32(wg), vb = _mm256_set1_epi32(wb);
    size_t x = 0;
    for (; x + 8 <= W; x += 8) {
        const __m256i L = MP_Avx2LuminanceSum8(in + x * 3, vr, vg, vb);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                         _mm_packus_epi32(_mm256_castsi256_si128(L), _mm256_extracti128_si256(L, 1)));
    }
    for (; x < W; ++x) {
        const i32 v = ((i32)in[3 * x] * wr + (i32)in[3 * x + 1] * wg + (i32)in[3 * x + 2] * wb) >> 14;
        out[x] = (u16)(v < 0 ? 0 : v > 65535 ? 65535 : v);
    }
}
