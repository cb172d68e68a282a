// Sixteen pixels at a time with AVX-512 for the distortions: the store of three channel vectors
// as interleaved RGB48 and the plain row worker of a Map that maps sixteen positions at
// once. Every lane computes what the scalar code computes, in its order of float operations, so
// the samples are the same bits; the worker is chosen at run time by MP_SimdLevelInUse().
#pragma once

#include <immintrin.h>

#include <algorithm>
#include <type_traits>

#include "core/mp_math_lanes.h"
#include "core/mp_sampler_lanes.h"
#include "core/mp_simd_level.h"
#include "filters/distort/mp_distort.h"
#include "filters/distort/mp_distort_avx2.h"

// The AVX-512 intrinsics start some vectors from undefined values.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#define MP_DISTORT_AVX512 MP_SAMPLER_AVX512

MP_DISTORT_AVX512 inline __m512 MP_LaneIndexPs() {
    return _mm512_setr_ps(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
}

// Lanes with 0 <= sx < W and 0 <= sy < H (false for NaN), as MP_DistortInside.
MP_DISTORT_AVX512 inline __mmask16 MP_DistortInside16(__m512 sx, __m512 sy, int W, int H) {
    const __m512 zero = _mm512_setzero_ps();
    return _mm512_cmp_ps_mask(sx, zero, _CMP_GE_OQ) & _mm512_cmp_ps_mask(sx, _mm512_set1_ps((float)W), _CMP_LT_OQ) &
           _mm512_cmp_ps_mask(sy, zero, _CMP_GE_OQ) & _mm512_cmp_ps_mask(sy, _mm512_set1_ps((float)H), _CMP_LT_OQ);
}

// A scalar library function (atan2f, logf) lane by lane: the same call on the same floats as
// the scalar code, so its bits.
MP_DISTORT_AVX512 inline __m512 MP_ScalarLanes16(float (*f)(float), __m512 a) {
    alignas(64) float va[16];
    _mm512_store_ps(va, a);
    for (float& v : va) v = f(v);
    return _mm512_load_ps(va);
}
MP_DISTORT_AVX512 inline __m512 MP_ScalarLanes16(float (*f)(float, float), __m512 a, __m512 b) {
    alignas(64) float va[16], vb[16];
    _mm512_store_ps(va, a);
    _mm512_store_ps(vb, b);
    for (int k = 0; k < 16; ++k) va[k] = f(va[k], vb[k]);
    return _mm512_load_ps(va);
}

// logf of eight positive normal floats (their bits ix) other than 1 (which the library answers
// 0 before evaluating): x = 2^k z with z near one of sixteen centres c, log(z/c) by a cubic in
// r = z/c - 1 added to log c + k ln 2, all in double with the library's fused steps, rounded to
// float once.
MP_DISTORT_AVX512 inline __m256 MP_LogLanes8(__m256i ix) {
    alignas(64) static const double kLogC[16] = {
        -0x1.57bf7808caadep-2, -0x1.2bef0a7c06ddbp-2, -0x1.01eae7f513a67p-2, -0x1.b31d8a68224e9p-3,
        -0x1.6574f0ac07758p-3, -0x1.1aa2bc79c81p-3,   -0x1.a4e76ce8c0e5ep-4, -0x1.1973c5a611cccp-4,
        -0x1.252f438e10c1ep-5, 0x0p+0,                0x1.aa5aa5df25984p-5,  0x1.c5e53aa362eb4p-4,
        0x1.526e57720db08p-3,  0x1.bc2860d22477p-3,   0x1.1058bc8a07ee1p-2,  0x1.4043057b6ee09p-2};
    const MP_LogReduction8 red = MP_LogReduce8(ix, kLogC);
    const __m512d r = red.r;
    const __m512d y0 = _mm512_fmadd_pd(red.k, _mm512_set1_pd(0x1.62e42fefa39efp-1), red.logc);
    const __m512d r2 = _mm512_mul_pd(r, r);
    __m512d y = _mm512_fmadd_pd(r, _mm512_set1_pd(0x1.5575b0be00b6ap-2), _mm512_set1_pd(-0x1.ffffef20a4123p-2));
    y = _mm512_fmadd_pd(r2, _mm512_set1_pd(-0x1.00ea348b88334p-2), y);
    return _mm512_cvtpd_ps(_mm512_fmadd_pd(r2, y, _mm512_add_pd(r, y0)));
}

// logf of sixteen floats: MP_LogLanes8 on both halves, the library itself on the lanes that are
// not positive normal floats other than 1.
MP_DISTORT_AVX512 inline __m512 MP_LogLanes16(__m512 x) {
    const __m512i ix = _mm512_castps_si512(x);
    const __mmask16 regular =
        _mm512_cmple_epu32_mask(_mm512_sub_epi32(ix, _mm512_set1_epi32(0x800000)), _mm512_set1_epi32(0x7effffff)) &
        _mm512_cmpneq_epi32_mask(ix, _mm512_set1_epi32(0x3f800000));
    const __m256 lo = MP_LogLanes8(_mm512_castsi512_si256(ix)), hi = MP_LogLanes8(_mm512_extracti64x4_epi64(ix, 1));
    const __m512 r = _mm512_insertf32x8(_mm512_castps256_ps512(lo), hi, 1);
    return regular == 0xFFFF ? r : _mm512_mask_blend_ps(regular, MP_ScalarLanes16(logf, x), r);
}

// Whether MP_LogLanes16 gives the running C library's logf bits: compared once on a stride over
// [1/2, 2) (both sides of every centre and of 1) and one over all floats that meets every binade.
bool MP_LogLanesMatchLibrary();

// logf of sixteen floats with the library's bits: MP_LogLanes16 where the running library
// computes logf that way, else the library lane by lane.
MP_DISTORT_AVX512 inline __m512 MP_LogLanesExact16(__m512 x) {
    return MP_LogLanesMatchLibrary() ? MP_LogLanes16(x) : MP_ScalarLanes16(logf, x);
}

// The weights (16384 - w, w) of sixteen lanes as one pair of words a lane, for MP_DistortBlendPairs16.
MP_DISTORT_AVX512 inline __m512i MP_DistortWeightPairs16(__m512i w) {
    return _mm512_or_si512(_mm512_sub_epi32(_mm512_set1_epi32(16384), w), _mm512_slli_epi32(w, 16));
}

// MP_BilinearBlend16 of the corners p (0..65535 a lane) with the weights as pairs
// (MP_DistortWeightPairs16 of wx and wy), exactly: two corners less 32768 as the two signed words
// of a lane times the weight pair (vpmaddwd) give the blend's sum less 32768 x 16384 = 2^29, so
// its arithmetic shift by 14 is the blend less 32768 (the weights add up to 16384, the sums stay
// below 2^30). The rows first, then the columns the same way.
MP_DISTORT_AVX512 inline __m512i MP_DistortBlendPairs16(const __m512i p[4], __m512i wxPair, __m512i wyPair) {
    const __m512i flip = _mm512_set1_epi32((int)0x80008000u);
    const auto pair = [&](__m512i lo, __m512i hi) MP_DISTORT_AVX512 {
        return _mm512_xor_si512(_mm512_or_si512(lo, _mm512_slli_epi32(hi, 16)), flip);
    };
    const __m512i a = _mm512_srai_epi32(_mm512_madd_epi16(pair(p[0], p[1]), wyPair), 14);
    const __m512i b = _mm512_srai_epi32(_mm512_madd_epi16(pair(p[2], p[3]), wyPair), 14);
    const __m512i ab = _mm512_mask_blend_epi16(0xAAAAAAAAu, a, _mm512_slli_epi32(b, 16));
    return _mm512_add_epi32(_mm512_srai_epi32(_mm512_madd_epi16(ab, wxPair), 14), _mm512_set1_epi32(32768));
}

// MP_SampleBilinearRGB16Clamp16 of the live lanes (at least one) at sx, sy where their rows lie
// within four and their columns within 21 pixels from two before the first live lane's: each
// row's window of 64 samples loaded once, and for each channel and column the corners of a lane's
// two rows picked as the two words of the lane (row y0 low, y1 high; each row's pick fills the
// words that read that row) and blended as MP_DistortBlendPairs16 does. Sixteen pixels along a
// slight slant (a shear, a small turn) span two or three rows this way. The first and the last
// live lane give the rows; a lane between them outside those rows, or a column outside the
// window, or a live lane outside the picture, makes it false, with nothing read. The floors of
// lanes inside need no clamping; the other lanes' picks are thrown away.
MP_DISTORT_AVX512 __attribute__((always_inline)) inline bool MP_DistortSampleRows16(const u16* img, int W, int H,
                                                                                   __m512 sx, __m512 sy,
                                                                                   __mmask16 live, __m512i v[3],
                                                                                   int from, int to) {
    constexpr int kRows = 4;
    const __m512 fx = _mm512_roundscale_ps(sx, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
    const __m512 fy = _mm512_roundscale_ps(sy, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
    alignas(64) int ix[16], iy[16];
    _mm512_store_si512(ix, _mm512_cvttps_epi32(fx));
    _mm512_store_si512(iy, _mm512_cvttps_epi32(fy));
    // The floors are read back from memory, not taken out of the registers lane by lane.
    asm("" : "+m"(ix), "+m"(iy));
    const int first = __builtin_ctz(live), last = 31 - __builtin_clz((unsigned)live);
    // Both ends inside the picture and at most kRows - 2 rows apart (no overflow for the floors
    // of far or NaN positions, which come out as the least int; nor for the window's left end).
    const int top = std::min(iy[first], iy[last]), bottom = std::max(iy[first], iy[last]);
    if (top < 0 || bottom > H - 1 || bottom - top > kRows - 2) return false;
    const int spread = bottom - top;
    const int left = std::max(ix[first], 2) - 2, reach = std::min(19, W - 1 - left);
    if (reach < 0) return false;
    const __m512i x0 = _mm512_load_si512(ix), y0 = _mm512_load_si512(iy);
    const __m512i c0 = _mm512_sub_epi32(x0, _mm512_set1_epi32(left)), d0 = _mm512_sub_epi32(y0, _mm512_set1_epi32(top));
    // Every live lane's floors inside the picture (callers may pass lanes outside it: those take
    // the clamping paths), and c0 <= 19 keeps the right column (c0 + 1 or, at the last column,
    // c0) within 20.
    if (_mm512_mask_cmpgt_epu32_mask(live, c0, _mm512_set1_epi32(reach)) |
        _mm512_mask_cmpgt_epu32_mask(live, d0, _mm512_set1_epi32(spread)))
        return false;
    const int rows = std::min(spread + 2, H - top);
    const size_t samples = (size_t)W * H * 3;
    if (top + rows < H) {
        // The row below the windows: the next output row's new one for maps that move down a row
        // a row.
        const char* next = reinterpret_cast<const char*>(img + ((size_t)(top + rows) * W + left) * 3);
        _mm_prefetch(next, _MM_HINT_T0);
        _mm_prefetch(next + 64, _MM_HINT_T0);
        _mm_prefetch(next + 127, _MM_HINT_T0);
    }
    // Per lane the rows from the top, y0 in the low word and y1 in the high one (0 for the
    // lanes that are not live: they pick from the top row and come out 0).
    const __m512i d1 = _mm512_min_epi32(_mm512_add_epi32(d0, _mm512_set1_epi32(1)), _mm512_set1_epi32(H - 1 - top));
    const __m512i d = _mm512_maskz_or_epi32(live, d0, _mm512_slli_epi32(d1, 16));
    // Both words of a lane: the column's first sample in the window; the right column one pixel
    // on but at the picture's last column.
    const __m512i o0 = _mm512_mullo_epi32(c0, _mm512_set1_epi32(3 * 0x10001));
    const __m512i o1 = _mm512_mask_add_epi32(o0, _mm512_cmplt_epi32_mask(x0, _mm512_set1_epi32(W - 1)), o0,
                                             _mm512_set1_epi32(3 * 0x10001));
    const __m512 q = _mm512_set1_ps(16384.0f);
    const __m512i wx = MP_DistortWeightPairs16(_mm512_cvttps_epi32(_mm512_mul_ps(_mm512_sub_ps(sx, fx), q)));
    const __m512i wy = MP_DistortWeightPairs16(_mm512_cvttps_epi32(_mm512_mul_ps(_mm512_sub_ps(sy, fy), q)));
    const __m512i both = _mm512_set1_epi32(0x10001), flip = _mm512_set1_epi32((int)0x80008000u);
    const auto blend = [&](auto n) MP_DISTORT_AVX512 __attribute__((always_inline)) {
        constexpr int R = decltype(n)::value;
        __m512i w[R][2];
        __mmask32 m[R];
        const u16* at = img + ((size_t)top * W + left) * 3;
        if (((size_t)(top + R - 1) * W + left) * 3 + 64 <= samples) {
            for (int r = 0; r < R; ++r) {
                w[r][0] = _mm512_loadu_si512(at + (size_t)r * W * 3);
                w[r][1] = _mm512_loadu_si512(at + (size_t)r * W * 3 + 32);
            }
        } else {
            for (int r = 0; r < R; ++r) MP_LoadWindow64(img, samples, ((top + r) * W + left) * 3, w[r]);
        }
        for (int r = 0; r < R; ++r) m[r] = _mm512_cmpeq_epi16_mask(d, _mm512_set1_epi16((short)r));
        const auto rowsOf = [&](__m512i idx) MP_DISTORT_AVX512 __attribute__((always_inline)) {
            __m512i pair = _mm512_maskz_permutex2var_epi16(m[0], w[0][0], idx, w[0][1]);
            for (int r = 1; r < R; ++r)
                pair = _mm512_or_si512(pair, _mm512_maskz_permutex2var_epi16(m[r], w[r][0], idx, w[r][1]));
            return _mm512_srai_epi32(_mm512_madd_epi16(_mm512_xor_si512(pair, flip), wy), 14);
        };
        for (int c = from; c < to; ++c) {
            const __m512i k = _mm512_mullo_epi32(both, _mm512_set1_epi32(c));
            const __m512i a = rowsOf(_mm512_add_epi32(o0, k)), bb = rowsOf(_mm512_add_epi32(o1, k));
            const __m512i ab = _mm512_mask_blend_epi16(0xAAAAAAAAu, a, _mm512_slli_epi32(bb, 16));
            v[c] = _mm512_maskz_add_epi32(live, _mm512_srai_epi32(_mm512_madd_epi16(ab, wx), 14),
                                          _mm512_set1_epi32(32768));
        }
    };
    switch (rows) {
        case 1: blend(std::integral_constant<int, 1>()); break;
        case 2: blend(std::integral_constant<int, 2>()); break;
        case 3: blend(std::integral_constant<int, 3>()); break;
        default: blend(std::integral_constant<int, 4>()); break;
    }
    return true;
}

// MP_SampleBilinearRGB16Clamp16 of the lanes `live` (the others come out 0): from row windows
// where the lanes read a few rows close together (MP_DistortSampleRows16);
// else, where every live lane's right column is its left one's neighbour, the corners by one
// 16-byte load a lane and row (MP_BilinearPairsLoaded16), wherever the lanes read; else, and
// where a load would pass the picture's end, through MP_SampleBilinearRGB16ClampNear16.
// Only the channels [from, to) of v are written.
// The lanes that MP_DistortSampleRows16 does not take (out of line: the row windows are the
// common case and stay in the caller's loop).
MP_DISTORT_AVX512 __attribute__((noinline)) inline void MP_DistortSampleApart16(__m512 sx, __m512 sy, int W, int H,
                                                                                const u16* img, __mmask16 live,
                                                                                __m512i v[3], int from, int to) {
    const MP_BilinearPairs16 b = MP_BilinearClampPairs16(sx, sy, W, H);
    const __mmask16 pairs = _mm512_cmpeq_epi32_mask(b.x1, _mm512_add_epi32(b.x0, _mm512_set1_epi32(1)));
    if ((__mmask16)(live & ~pairs) == 0) {
        const __m512i wv = _mm512_set1_epi32(W), three = _mm512_set1_epi32(3);
        const __m512i at0 = _mm512_maskz_mullo_epi32(live, _mm512_add_epi32(_mm512_mullo_epi32(b.y0, wv), b.x0), three);
        const __m512i at1 = _mm512_maskz_mullo_epi32(live, _mm512_add_epi32(_mm512_mullo_epi32(b.y1, wv), b.x0), three);
        __m512i p[3][4];
        if (MP_BilinearPairsLoaded16(img, (size_t)W * H * 3, at0, at1, p)) {
            const __m512i wx = MP_DistortWeightPairs16(b.wx), wy = MP_DistortWeightPairs16(b.wy);
            for (int c = from; c < to; ++c) v[c] = _mm512_maskz_mov_epi32(live, MP_DistortBlendPairs16(p[c], wx, wy));
            return;
        }
    }
    __m512i all[3];
    MP_SampleBilinearRGB16ClampNear16(sx, sy, W, H, img, all);
    for (int c = from; c < to; ++c) v[c] = _mm512_maskz_mov_epi32(live, all[c]);
}
MP_DISTORT_AVX512 __attribute__((always_inline)) inline void MP_DistortSample16(__m512 sx, __m512 sy, int W, int H,
                                                                                const u16* img, __mmask16 live,
                                                                                __m512i v[3], int from = 0,
                                                                                int to = 3) {
    if (!live) {
        for (int c = from; c < to; ++c) v[c] = _mm512_setzero_si512();
        return;
    }
    if (!MP_DistortSampleRows16(img, W, H, sx, sy, live, v, from, to))
        MP_DistortSampleApart16(sx, sy, W, H, img, live, v, from, to);
}

// A Map whose positions have terms that depend on the row alone says `struct Row` and
// `static Row row16(c, float y)` (those terms, in the scalar code's float order) and maps with
// `static bool map16(c, const Row&, x, y, &sx, &sy)`; the rows then work them out once per row.
struct MP_DistortNoRow {};
template <class Map>
struct MP_DistortRowOf {
    using type = MP_DistortNoRow;
};
template <class Map>
    requires requires { typename Map::Row; }
struct MP_DistortRowOf<Map> {
    using type = typename Map::Row;
};
template <class Map>
MP_DISTORT_AVX512 inline typename MP_DistortRowOf<Map>::type MP_DistortRow16(const MP_FilterJobContext& c, float y) {
    if constexpr (requires { typename Map::Row; }) return Map::row16(c, y);
    else return {};
}
template <class Map>
MP_DISTORT_AVX512 inline bool MP_DistortMap16(const MP_FilterJobContext& c,
                                              const typename MP_DistortRowOf<Map>::type& row, __m512 x, __m512 y,
                                              __m512* sx, __m512* sy) {
    if constexpr (requires { typename Map::Row; }) return Map::map16(c, row, x, y, sx, sy);
    else return Map::map16(c, x, y, sx, sy);
}

// Where every lane of the block of sixteen pixels from x on in row y sits on its own pixel (sx, sy
// equal to fx, fy), both weights are 0 and the samples are the source's: copies them to out and
// says so; otherwise leaves out alone.
MP_DISTORT_AVX512 __attribute__((always_inline)) inline bool MP_DistortCopyIfOwnPixels16(const MP_FilterJobContext& c,
                                                                                         int x, u32 y, __m512 fx,
                                                                                         __m512 fy, __m512 sx,
                                                                                         __m512 sy, u16* out) {
    if ((_mm512_cmp_ps_mask(sx, fx, _CMP_EQ_OQ) & _mm512_cmp_ps_mask(sy, fy, _CMP_EQ_OQ)) != 0xFFFF) return false;
    const u16* in = c.source + ((size_t)y * c.width + x) * 3;
    _mm512_storeu_si512(out + (size_t)x * 3, _mm512_loadu_si512(in));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + (size_t)x * 3 + 32),
                        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 32)));
    return true;
}

// The block of sixteen pixels from x on in row y (out) of the positions sx, sy of the pixels fx,
// fy: black outside the picture, as MP_DistortPixel.
MP_DISTORT_AVX512 __attribute__((always_inline)) inline void MP_DistortBlockOut16(const MP_FilterJobContext& c, int x,
                                                                                  u32 y, __m512 fx, __m512 fy,
                                                                                  __m512 sx, __m512 sy, u16* out) {
    const int W = (int)c.width, H = (int)c.height;
    if (MP_DistortCopyIfOwnPixels16(c, x, y, fx, fy, sx, sy, out)) return;
    __m512i v[3];
    MP_DistortSample16(sx, sy, W, H, c.source, MP_DistortInside16(sx, sy, W, H), v);
    MP_StoreRGB48x16(out + (size_t)x * 3, v[0], v[1], v[2]);
}

// Columns [x0, x1) (whole blocks of sixteen) of rows [y0, y1) of a Map with static bool
// map16(c, x, y, &sx, &sy) or its row form (false: the block goes the scalar way); black outside
// the picture, as MP_DistortPixel.
template <class Map>
MP_DISTORT_AVX512 void MP_DistortStrip16(const MP_FilterJobContext& c, u32 y0, u32 y1, int x0, int x1) {
    const int W = (int)c.width;
    const __m512 lanes = MP_LaneIndexPs();
    for (u32 y = y0; y < y1; ++y) {
        u16* out = c.destination + (size_t)y * W * 3;
        const __m512 fy = _mm512_set1_ps((float)y);
        const typename MP_DistortRowOf<Map>::type row = MP_DistortRow16<Map>(c, (float)y);
        for (int x = x0; x < x1; x += 16) {
            __m512 sx, sy;
            const __m512 fx = _mm512_add_ps(_mm512_set1_ps((float)x), lanes);
            if (!MP_DistortMap16<Map>(c, row, fx, fy, &sx, &sy)) {
                for (int k = x; k < x + 16; ++k) MP_DistortPixel<Map>(c, k, (int)y, out + (size_t)k * 3);
                continue;
            }
            MP_DistortBlockOut16(c, x, y, fx, fy, sx, sy, out);
        }
    }
}

// Polar maps whose position is a length and an angle turned through the sine table (as
// MP_SinLookup and MP_CosLookup: index trunc(a x 10430.378), its low 16 bits) say
//   static void angle16(c, x, y, __m512* len, __m512* a)
//   static void turn16(c, len, sinA, cosA, __m512* sx, __m512* sy)
// and their rows go in three passes over up to eight blocks: first the lengths and the table
// indexes of every block (square root and arc tangent, no memory read), then every block's table
// reads and position, then each block's samples. In one pass the table reads of a block wait for
// its long chain of arithmetic, and the arithmetic of the next block waits behind them; apart,
// the reads' addresses are known early and the reads of eight blocks overlap. Every position is
// computed as map16 computes it.
template <class Map>
MP_DISTORT_AVX512 void MP_DistortPolarStrip16(const MP_FilterJobContext& c, u32 y0, u32 y1, int x0, int x1) {
    constexpr int kChunk = 8;
    const int W = (int)c.width;
    const __m512 lanes = MP_LaneIndexPs();
    alignas(64) float len[kChunk][16], sy16[kChunk][16];
    alignas(64) int index[kChunk][16];
    for (u32 y = y0; y < y1; ++y) {
        u16* out = c.destination + (size_t)y * W * 3;
        const __m512 fy = _mm512_set1_ps((float)y);
        for (int xc = x0; xc < x1; xc += 16 * kChunk) {
            const int n = std::min(kChunk, (x1 - xc) / 16);
            unsigned fits = 0;
            for (int j = 0; j < n; ++j) {
                __m512 l, a;
                Map::angle16(c, _mm512_add_ps(_mm512_set1_ps((float)(xc + 16 * j)), lanes), fy, &l, &a);
                const __m512 v = _mm512_mul_ps(a, _mm512_set1_ps(10430.378f));
                // An index that does not fit 32 bits (the scalar conversion goes through 64): the
                // block goes the scalar way.
                if (!_mm512_cmp_ps_mask(_mm512_abs_ps(v), _mm512_set1_ps(2147483648.0f), _CMP_NLT_UQ)) fits |= 1u << j;
                _mm512_store_ps(len[j], l);
                _mm512_store_si512(index[j], _mm512_cvttps_epi32(v));
            }
            for (int j = 0; j < n; ++j) {
                if (!(fits >> j & 1)) continue;
                const __m512i i = _mm512_load_si512(index[j]), low = _mm512_set1_epi32(0xFFFF);
                const __m512 sinA = _mm512_i32gather_ps(_mm512_and_si512(i, low), MP_ValueTable, 4);
                const __m512 cosA = _mm512_i32gather_ps(
                    _mm512_and_si512(_mm512_add_epi32(i, _mm512_set1_epi32(16384)), low), MP_ValueTable, 4);
                __m512 sx, sy;
                Map::turn16(c, _mm512_load_ps(len[j]), sinA, cosA, &sx, &sy);
                _mm512_store_ps(len[j], sx);
                _mm512_store_ps(sy16[j], sy);
            }
            for (int j = 0; j < n; ++j) {
                const int x = xc + 16 * j;
                if (!(fits >> j & 1)) {
                    for (int k = x; k < x + 16; ++k) MP_DistortPixel<Map>(c, k, (int)y, out + (size_t)k * 3);
                    continue;
                }
                MP_DistortBlockOut16(c, x, y, _mm512_add_ps(_mm512_set1_ps((float)x), lanes), fy, _mm512_load_ps(len[j]),
                                     _mm512_load_ps(sy16[j]), out);
            }
        }
    }
}

// MP_DistortPolarStrip16 for a polar Map, else MP_DistortStrip16.
template <class Map>
MP_DISTORT_AVX512 void MP_DistortAnyStrip16(const MP_FilterJobContext& c, u32 y0, u32 y1, int x0, int x1) {
    if constexpr (requires(__m512 v) { Map::angle16(c, v, v, &v, &v); }) MP_DistortPolarStrip16<Map>(c, y0, y1, x0, x1);
    else MP_DistortStrip16<Map>(c, y0, y1, x0, x1);
}

// Rows [y0, y1) of a Map with map16 or a polar one (see MP_DistortStrip16, MP_DistortPolarStrip16), the last W mod 16 pixels of each
// row the scalar way. A Map whose rows read the source along a slant (a turn) says
// `static constexpr int stripColumns = n` (a multiple of 16): the band is then worked in strips
// of n columns, each from its first row to its last. A whole output row of a turn by 30 degrees
// reads about half as many source rows as it has pixels, lines that the next output row reads
// again but that no longer sit in the first-level cache by then; a strip's rows read a narrow
// slanted band of the source that stays there. Every pixel is computed as before, only the
// order differs.
template <class Map>
MP_DISTORT_AVX512 void MP_DistortRows16(const MP_FilterJobContext& c, u32 y0, u32 y1) {
    const int W = (int)c.width, full = W & ~15;
    const auto rowEnd = [&](u32 y) {
        u16* out = c.destination + (size_t)y * W * 3;
        for (int x = full; x < W; ++x) MP_DistortPixel<Map>(c, x, (int)y, out + (size_t)x * 3);
    };
    if constexpr (requires { Map::stripColumns; }) {
        for (int x0 = 0; x0 < full; x0 += Map::stripColumns)
            MP_DistortAnyStrip16<Map>(c, y0, y1, x0, std::min(full, x0 + Map::stripColumns));
        for (u32 y = y0; y < y1; ++y) rowEnd(y);
    } else {
        for (u32 y = y0; y < y1; ++y) {
            MP_DistortAnyStrip16<Map>(c, y, y + 1, 0, full);
            rowEnd(y);
        }
    }
}

// The column side of a separable map (sx depends on x alone, sy on y alone) for one block of
// sixteen pixels, the same in every row: worked out once per run by MP_DistortBuildColumns16.
struct MP_DistortColumns16 {
    u32 pick[16];  // per lane (x0 - left) x 3 in the low word, (x1 - left) x 3 in the high word
    u32 wx[16];    // per lane the weight pair (16384 - wx, wx)
    int left;      // the first column of the block's window of 64 samples
    u32 live;      // lanes with 0 <= sx < W
    int fits;      // the live lanes' columns lie within [left, left + 20]
};

// Bytes of the column blocks of a picture W pixels wide.
inline size_t MP_DistortColumnsBytes(int W) { return W >= 16 ? (size_t)(W / 16) * sizeof(MP_DistortColumns16) : 0; }

// The column blocks of a Map with `static constexpr bool separable = true` into cols
// (MP_DistortColumnsBytes), from its map16 and the sampler's clamped pairs, as the rows read them.
template <class Map>
MP_DISTORT_AVX512 void MP_DistortBuildColumns16(const MP_FilterJobContext& c, MP_DistortColumns16* cols) {
    static_assert(Map::separable);
    const int W = (int)c.width, H = (int)c.height;
    const __m512 lanes = MP_LaneIndexPs(), zero = _mm512_setzero_ps();
    for (int k = 0; k < W / 16; ++k) {
        __m512 sx, sy;
        Map::map16(c, _mm512_add_ps(_mm512_set1_ps((float)(16 * k)), lanes), zero, &sx, &sy);
        const MP_BilinearPairs16 b = MP_BilinearClampPairs16(sx, zero, W, H);
        const __mmask16 live = MP_DistortInside16(sx, zero, W, H);
        MP_DistortColumns16& col = cols[k];
        col.live = live;
        col.left = live ? _mm512_mask_reduce_min_epi32(live, b.x0) : 0;
        const __m512i l = _mm512_set1_epi32(col.left);
        const __m512i c0 = _mm512_sub_epi32(b.x0, l), c1 = _mm512_sub_epi32(b.x1, l);
        col.fits = _mm512_mask_cmpgt_epu32_mask(live, c1, _mm512_set1_epi32(20)) == 0;
        const __m512i three = _mm512_set1_epi32(3);
        _mm512_storeu_si512(col.pick, _mm512_maskz_or_epi32(live, _mm512_mullo_epi32(c0, three),
                                                            _mm512_slli_epi32(_mm512_mullo_epi32(c1, three), 16)));
        _mm512_storeu_si512(col.wx, MP_DistortWeightPairs16(b.wx));
    }
}

// Rows [y0, y1) of a separable Map (see MP_DistortBuildColumns16): every block of a row reads the
// row's two source rows with its weight, so each block's windows of the two rows are blended
// between the rows once, 64 samples at a time, and each channel's two columns picked from that as
// the two words of a lane and blended (MP_DistortBlendPairs16's arithmetic, so its bits). Blocks
// whose columns do not fit one window, and the last W mod 16 pixels, go as MP_DistortRows16.
template <class Map>
MP_DISTORT_AVX512 void MP_DistortSeparableRows16(const MP_FilterJobContext& c, const MP_DistortColumns16* cols,
                                                 u32 y0, u32 y1) {
    static_assert(Map::separable);
    const int W = (int)c.width, H = (int)c.height;
    const size_t samples = (size_t)W * H * 3;
    const __m512 lanes = MP_LaneIndexPs();
    const __m512i flip = _mm512_set1_epi32((int)0x80008000u), half = _mm512_set1_epi32(32768);
    for (u32 y = y0; y < y1; ++y) {
        u16* out = c.destination + (size_t)y * W * 3;
        const __m512 fy = _mm512_set1_ps((float)y);
        __m512 sx, sy;
        Map::map16(c, lanes, fy, &sx, &sy);
        const MP_BilinearPairs16 b = MP_BilinearClampPairs16(sx, sy, W, H);
        const bool rowInside = MP_DistortInside16(_mm512_setzero_ps(), sy, W, H) & 1;
        const int top = _mm_cvtsi128_si32(_mm512_castsi512_si128(b.y0));
        const int bottom = _mm_cvtsi128_si32(_mm512_castsi512_si128(b.y1));
        const __m512i wy = MP_DistortWeightPairs16(_mm512_permutexvar_epi32(_mm512_setzero_si512(), b.wy));
        int x = 0;
        for (int k = 0; x + 16 <= W; x += 16, ++k) {
            const MP_DistortColumns16& col = cols[k];
            __m512i v[3];
            if (!rowInside || !col.live) {
                v[0] = v[1] = v[2] = _mm512_setzero_si512();
            } else if (!col.fits) {
                const __m512 fx = _mm512_add_ps(_mm512_set1_ps((float)x), lanes);
                Map::map16(c, fx, fy, &sx, &sy);
                MP_DistortSample16(sx, sy, W, H, c.source, MP_DistortInside16(sx, sy, W, H), v);
            } else {
                __m512i w0[2], w1[2], blended[2];
                MP_LoadWindow64(c.source, samples, (top * W + col.left) * 3, w0);
                MP_LoadWindow64(c.source, samples, (bottom * W + col.left) * 3, w1);
                for (int h = 0; h < 2; ++h) {
                    const __m512i lo = _mm512_srai_epi32(
                        _mm512_madd_epi16(_mm512_xor_si512(_mm512_unpacklo_epi16(w0[h], w1[h]), flip), wy), 14);
                    const __m512i hi = _mm512_srai_epi32(
                        _mm512_madd_epi16(_mm512_xor_si512(_mm512_unpackhi_epi16(w0[h], w1[h]), flip), wy), 14);
                    blended[h] = _mm512_packs_epi32(lo, hi);
                }
                const __m512i pick = _mm512_loadu_si512(col.pick), wx = _mm512_loadu_si512(col.wx);
                for (int ch = 0; ch < 3; ++ch) {
                    const __m512i idx = _mm512_add_epi32(pick, _mm512_set1_epi32(ch * 0x10001));
                    const __m512i pair = _mm512_permutex2var_epi16(blended[0], idx, blended[1]);
                    v[ch] = _mm512_maskz_add_epi32((__mmask16)col.live, _mm512_srai_epi32(_mm512_madd_epi16(pair, wx), 14),
                                                   half);
                }
            }
            MP_StoreRGB48x16(out + (size_t)x * 3, v[0], v[1], v[2]);
        }
        for (; x < W; ++x) MP_DistortPixel<Map>(c, x, (int)y, out + (size_t)x * 3);
    }
}

// Samples [0, n) through float and back, trunc(v x MP_SAMPLE_SCALE x 65535) (the stored value of
// an unmixed pixel), sixteen at a time: the conversions and products are exact, so the bits are
// those of the scalar rule. Masked loads and stores for the last samples only.
MP_DISTORT_AVX512 inline void MP_RoundTripSamples16(const u16* in, u16* out, size_t n) {
    const __m512 c = _mm512_set1_ps(MP_SAMPLE_SCALE), k = _mm512_set1_ps(65535.0f);
    const auto trip = [&](__m256i v) MP_DISTORT_AVX512 {
        const __m512 f = _mm512_cvtepi32_ps(_mm512_cvtepu16_epi32(v));
        return _mm512_cvtepi32_epi16(_mm512_cvttps_epi32(_mm512_mul_ps(_mm512_mul_ps(f, c), k)));
    };
    size_t i = 0;
    for (; i + 16 <= n; i += 16)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                            trip(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i))));
    if (i < n) {
        const __mmask16 m = (__mmask16)((1u << (n - i)) - 1);
        _mm256_mask_storeu_epi16(out + i, m, trip(_mm256_maskz_loadu_epi16(m, in + i)));
    }
}
#pragma GCC diagnostic pop

// The turns' sine-table workers: MP_RotateSineTableWorker (Rotation) or MP_SineTableWorker,
// the same entries, sixteen at a time with AVX-512 where the lanes give the library's sinf bits.
template <bool Rotation>
void MP_TurnSineTableWorker(TaskFuncParams job);

// The plain worker of a Map with map16: sixteen pixels at a time when the processor (and the
// level limit) allow AVX-512; eight at a time with AVX2 for a Map with the eight-lane form
// (MP_DistortRows8); else MP_DistortPlainWorker.
template <class Map>
void MP_DistortPlainWorkerWide(TaskFuncParams job) {
    const MP_SimdLevel level = MP_SimdLevelInUse();
    if (level != MP_SimdLevel::AVX512) {
        if constexpr (MP_DistortHasLanes8<Map>) {
            if (level == MP_SimdLevel::AVX2) {
                MP_DistortRows8<Map>(*static_cast<const MP_FilterJobContext*>(job.context), job.ystart, job.yend);
                return;
            }
        }
        MP_DistortPlainWorker<Map>(job);
        return;
    }
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    MP_DistortRows16<Map>(c, job.ystart, job.yend);
}

// The column blocks of a separable Map for its rows, built into `extra` (MP_DistortColumnsBytes)
// when the rows run with AVX-512 and the picture is at least 16 pixels wide; c.aux then points
// to them, else it is null.
template <class Map>
int MP_DistortPrepareColumns(MP_FilterJobContext& c, void* extra) {
    c.aux = nullptr;
    if (extra && c.width >= 16 && MP_SimdLevelInUse() == MP_SimdLevel::AVX512) {
        MP_DistortBuildColumns16<Map>(c, static_cast<MP_DistortColumns16*>(extra));
        c.aux = static_cast<const u16*>(extra);
    }
    return MP_SUCCESS;
}

// The plain worker of a separable Map: MP_DistortSeparableRows16 on the column blocks that
// MP_DistortPrepareColumns built, else MP_DistortPlainWorkerWide.
template <class Map>
void MP_DistortSeparableWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    if (!c.aux || MP_SimdLevelInUse() != MP_SimdLevel::AVX512) {
        MP_DistortPlainWorkerWide<Map>(job);
        return;
    }
    MP_DistortSeparableRows16<Map>(c, reinterpret_cast<const MP_DistortColumns16*>(c.aux), job.ystart, job.yend);
}
