// Sixteen pixels at a time for chunk point filters on processors with AVX-512
// (MP_PointUseAVX512). A filter writes its per-pixel arithmetic once as a template over the
// number type: `float` for its chunk (the baseline and AVX2 builds) and MP_WideF, sixteen float
// lanes, for MP_PointWideWorker. GCC vector types take the same operators as float (+, -, *, /,
// compares, `?:` selects, a scalar operand broadcast), so both forms run the same operations in
// the same order (no fused multiply-add in this build) and give the same bits.
//
// MP_PointWideWorker<Filter> runs a band as one run of pixels (the rows of an image follow each
// other without gaps): Filter::wide(c, r, g, b, o) converts sixteen pixels (the samples as
// integer lanes, o receiving the output samples 0..65535), Filter::chunk the last n < 16 pixels.
// Each group of sixteen pixels is read before it is written, so a filter whose chunk does the
// same may run in place without an output block.
// A file using this header compiles with -Wno-psabi and ignores -Wmaybe-uninitialized (GCC 12
// reports its own 512-bit widening intrinsics, an undefined upper half by design, where they are
// inlined).
#pragma once

#include <immintrin.h>

#include <algorithm>
#include <cstring>

#include "filters/enhance/mp_point_raw.h"
#include "framework/mp_frame_avx2.h"

typedef float MP_WideF __attribute__((vector_size(64)));
typedef int MP_WideI __attribute__((vector_size(64)));

#define MP_WIDE_TARGET __attribute__((target("avx512f,avx512bw,avx512vl,avx512dq")))
#define MP_WIDE_INLINE MP_WIDE_TARGET __attribute__((always_inline)) inline

// Positions of red, green and blue of pixels 0..15 among 48 interleaved samples, and the
// interleaved order of red (0..15), green (16..31) and blue (32..47) for the stores.
alignas(64) inline constexpr u16 MP_WideDeinterleave[3][32] = {
    {0, 3, 6, 9, 12, 15, 18, 21, 24, 27, 30, 33, 36, 39, 42, 45},
    {1, 4, 7, 10, 13, 16, 19, 22, 25, 28, 31, 34, 37, 40, 43, 46},
    {2, 5, 8, 11, 14, 17, 20, 23, 26, 29, 32, 35, 38, 41, 44, 47}};
alignas(64) inline constexpr u16 MP_WideInterleave[2][32] = {
    {0, 16, 32, 1, 17, 33, 2, 18, 34, 3, 19, 35, 4, 20, 36, 5, 21, 37, 6, 22, 38, 7, 23, 39, 8, 24, 40, 9, 25, 41,
     10, 26},
    {42, 11, 27, 43, 12, 28, 44, 13, 29, 45, 14, 30, 46, 15, 31, 47}};

// The samples of sixteen interleaved pixels as integer lanes per channel.
MP_WIDE_INLINE void MP_WideLoad(const u16* in, MP_WideI* r, MP_WideI* g, MP_WideI* b) {
    const __m512i lo = _mm512_loadu_si512(in);
    const __m512i hi = _mm512_zextsi256_si512(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 32)));
    MP_WideI* outs[3] = {r, g, b};
    for (int k = 0; k < 3; ++k) {
        const __m512i picked = _mm512_permutex2var_epi16(lo, _mm512_load_si512(MP_WideDeinterleave[k]), hi);
        *outs[k] = (MP_WideI)_mm512_cvtepu16_epi32(_mm512_castsi512_si256(picked));
    }
}
// Output lanes 0..65535 (the low 16 bits taken) back to sixteen interleaved pixels.
MP_WIDE_INLINE void MP_WideStore(u16* out, const MP_WideI o[3]) {
    const __m512i rg = _mm512_inserti64x4(_mm512_castsi256_si512(_mm512_cvtepi32_epi16((__m512i)o[0])),
                                          _mm512_cvtepi32_epi16((__m512i)o[1]), 1);
    const __m512i bb = _mm512_zextsi256_si512(_mm512_cvtepi32_epi16((__m512i)o[2]));
    _mm512_storeu_si512(out, _mm512_permutex2var_epi16(rg, _mm512_load_si512(MP_WideInterleave[0]), bb));
    const __m512i tail = _mm512_permutex2var_epi16(rg, _mm512_load_si512(MP_WideInterleave[1]), bb);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 32), _mm512_castsi512_si256(tail));
}

MP_WIDE_INLINE MP_WideF MP_WideFloat(MP_WideI v) { return __builtin_convertvector(v, MP_WideF); }
// (int)v, truncating.
MP_WIDE_INLINE MP_WideI MP_WideTrunc(MP_WideF v) { return __builtin_convertvector(v, MP_WideI); }
// t[i] lane by lane (every index within the table).
MP_WIDE_INLINE MP_WideF MP_WideLookup(const float* t, MP_WideI i) {
    return (MP_WideF)_mm512_i32gather_ps((__m512i)i, t, 4);
}
MP_WIDE_INLINE MP_WideI MP_WideLookup(const i32* t, MP_WideI i) {
    return (MP_WideI)_mm512_i32gather_epi32((__m512i)i, t, 4);
}

// x in every lane of F (float or MP_WideF).
template <class F>
MP_POINT_INLINE F MP_PointSplat(float x) {
    return F{} + x;
}

// The sixteen-lane forms of the stores of mp_point_raw.h: the output sample as an integer lane.
MP_WIDE_INLINE MP_WideF MP_PointClamp16(MP_WideF v) {
    const MP_WideF hi = v > 65535.0f ? 65535.0f : v;
    return v < 0.0f ? 0.0f : hi;
}
MP_WIDE_INLINE MP_WideI MP_PointStore01(MP_WideF v) {
    const MP_WideF g = v * 65535.0f;
    const MP_WideF hi = g < 65535.0f ? g : 65535.0f;
    return MP_WideTrunc(g > 0.0f ? hi : 0.0f);
}
// (u16)MP_PointClamp16(v) in either form.
MP_POINT_INLINE u16 MP_PointStore16(float v) { return (u16)MP_PointClamp16(v); }
MP_WIDE_INLINE MP_WideI MP_PointStore16(MP_WideF v) { return MP_WideTrunc(MP_PointClamp16(v)); }

template <class Filter>
MP_WIDE_TARGET void MP_PointWideRows(const MP_FilterJobContext& c, u32 y0, u32 y1) {
    const size_t n = (size_t)c.width * (y1 - y0);
    const u16* in = c.source + (size_t)y0 * c.width * 3;
    u16* out = c.destination + (size_t)y0 * c.width * 3;
    size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        MP_WideI r, g, b, o[3];
        MP_WideLoad(in + 3 * i, &r, &g, &b);
        Filter::wide(c, r, g, b, o);
        MP_WideStore(out + 3 * i, o);
    }
    if (i < n) Filter::chunk(c, in + 3 * i, out + 3 * i, (int)(n - i));
}

template <class Filter>
void MP_PointWideWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    if (MP_PointUseAVX512()) MP_PointWideRows<Filter>(c, job.ystart, job.yend);
    else MP_PointChunkWorker<Filter>(job);
}

// The eight-lane form for processors with AVX2 and without AVX-512: Filter::lanes(c, r, g, b, o)
// converts eight pixels in MP_LaneI lanes (the same operations as its chunk, in GCC's 8-lane
// vector types), sixteen pixels a step through the split that stays inside the 128-bit halves;
// the last n < 16 pixels through the chunk. Output lanes hold 0..65535.
typedef float MP_PointLaneF __attribute__((vector_size(32)));
typedef int MP_PointLaneI __attribute__((vector_size(32)));

// Sixteen pixels at `in` as two groups of three channel lanes: lo pixels 0..3 and 8..11, hi
// pixels 4..7 and 12..15 (the split that stays inside the 128-bit halves).
MP_AVX2 void MP_PointLoadLanes16(const u16* in, MP_PointLaneI lo[3], MP_PointLaneI hi[3]) {
    const __m256i zero = _mm256_setzero_si256();
    __m256i v[3];
    MP_Avx2LoadRGB48x16(in, &v[0], &v[1], &v[2]);
    for (int k = 0; k < 3; ++k) {
        lo[k] = (MP_PointLaneI)_mm256_unpacklo_epi16(v[k], zero);
        hi[k] = (MP_PointLaneI)_mm256_unpackhi_epi16(v[k], zero);
    }
}

// The sixteen pixels of MP_PointLoadLanes16's groups (lanes in 0..65535) stored at `out`.
MP_AVX2 void MP_PointStoreLanes16(u16* out, const MP_PointLaneI lo[3], const MP_PointLaneI hi[3]) {
    MP_Avx2StoreRGB48x16(out, (__m256i)lo[0], (__m256i)hi[0], (__m256i)lo[1], (__m256i)hi[1], (__m256i)lo[2],
                         (__m256i)hi[2]);
}

// t[ix[0..7]] as eight lanes with AVX2, without a gather (slow on some processors): the indices
// read from memory two at a time, each entry loaded straight into its lane.
MP_AVX2 MP_PointLaneF MP_PointLaneLookup(const float* t, const i32 ix[8]) {
    u64 p[4];
    std::memcpy(p, ix, sizeof p);
    __m128 lo = _mm_load_ss(t + (u32)p[0]), hi = _mm_load_ss(t + (u32)p[2]);
    lo = _mm_insert_ps(lo, _mm_load_ss(t + (p[0] >> 32)), 0x10);
    hi = _mm_insert_ps(hi, _mm_load_ss(t + (p[2] >> 32)), 0x10);
    lo = _mm_insert_ps(lo, _mm_load_ss(t + (u32)p[1]), 0x20);
    hi = _mm_insert_ps(hi, _mm_load_ss(t + (u32)p[3]), 0x20);
    lo = _mm_insert_ps(lo, _mm_load_ss(t + (p[1] >> 32)), 0x30);
    hi = _mm_insert_ps(hi, _mm_load_ss(t + (p[3] >> 32)), 0x30);
    return (MP_PointLaneF)_mm256_insertf128_ps(_mm256_castps128_ps256(lo), hi, 1);
}

// The stores of mp_point_raw.h before the truncation, for float and the eight-lane type alike:
// clamp(v, 0, 65535) (NaN stays NaN) and clamp(v x 65535, 0, 65535) (NaN gives 0).
template <class F>
MP_POINT_INLINE F MP_PointClamp16Of(F v) {
    const F hi = v > 65535.0f ? 65535.0f : v;
    return v < 0.0f ? 0.0f : hi;
}
template <class F>
MP_POINT_INLINE F MP_PointScale01Of(F v) {
    const F g = v * 65535.0f;
    const F hi = g < 65535.0f ? g : 65535.0f;
    return g > 0.0f ? hi : 0.0f;
}

// The chunk of a filter whose per-pixel arithmetic is one template,
// Filter::samples<F>(c, R, G, B, v): the samples R, G, B (0..65535) to the three outputs v
// clamped to 0..65535, truncated by the caller.
template <class Filter>
MP_POINT_INLINE void MP_PointChunkBySamples(const MP_FilterJobContext& c, const u16* __restrict in, u16* __restrict out,
                                            int n) {
    for (int i = 0; i < n; ++i) {
        float v[3];
        Filter::template samples<float>(c, in[3 * i], in[3 * i + 1], in[3 * i + 2], v);
        for (int k = 0; k < 3; ++k) out[3 * i + k] = (u16)v[k];
    }
}

// The store clamps of eight lanes where MP_PointStoreLanes16's saturating pack follows the
// truncation: min(65535, v) truncates and packs to the sample of MP_PointClamp16Of(v), and
// min(65535, v x 65535) to that of MP_PointScale01Of(v). Values below 0 truncate to a negative
// integer or 0, NaN (kept by the operand order of the minimum) to INT_MIN, and the pack turns
// all of them into 0, the clamp's sample.
MP_AVX2 MP_PointLaneF MP_PointPackClamp16(MP_PointLaneF v) {
    return (MP_PointLaneF)_mm256_min_ps(_mm256_set1_ps(65535.0f), (__m256)v);
}
MP_AVX2 MP_PointLaneF MP_PointPackScale01(MP_PointLaneF v) { return MP_PointPackClamp16(v * 65535.0f); }

// The eight-lane rows of a band on AVX2, sixteen pixels a step (the lines ahead asked for as in
// the other AVX2 rows), the last pixels through Filter::chunk. Their arithmetic is a Lanes object
// built once a band from the context, so that a filter's settings can stay in registers instead
// of being read again after every store: lanes(r, g, b, o) gives eight pixels' output lanes,
// truncated, for the saturating pack of MP_PointStoreLanes16 (they may lie outside 0..65535
// where the pack gives the sample).
template <class Filter, class Lanes>
__attribute__((target("avx2"))) void MP_PointLaneRowsBy(const MP_FilterJobContext& c, u32 y0, u32 y1) {
    const Lanes lanes(c);
    const size_t n = (size_t)c.width * (y1 - y0);
    const u16* in = c.source + (size_t)y0 * c.width * 3;
    u16* out = c.destination + (size_t)y0 * c.width * 3;
    size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        MP_PointLaneI a[3], b[3], lo[3], hi[3];
        MP_Avx2ReadAhead16(in + 3 * i, out + 3 * i);
        MP_PointLoadLanes16(in + 3 * i, a, b);
        lanes(a[0], a[1], a[2], lo);
        lanes(b[0], b[1], b[2], hi);
        MP_PointStoreLanes16(out + 3 * i, lo, hi);
    }
    if (i < n) Filter::chunk(c, in + 3 * i, out + 3 * i, (int)(n - i));
}
