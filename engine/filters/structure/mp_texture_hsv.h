// Hue (degrees), saturation and value of texture colours, as the texture and light overlays
// (structure toning, double exposure, light overlay, light window) shift them. A chroma of 0 counts as 0.001; black is 0, 0, 0.
#pragma once

#include <algorithm>
#include <cmath>

inline void MP_TextureToHSV(float r, float g, float b, float* h, float* s, float* v) {
    const float mx = std::max(r, std::max(g, b)), mn = std::min(r, std::min(g, b));
    float c = mx - mn;
    if (c <= 0.0f) c = 0.001f;
    if (mx == 0.0f) {
        *h = *s = *v = 0.0f;
        return;
    }
    *s = c / mx;
    float hue;
    if (r == mx) hue = 60.0f * ((g - b) / c);
    else if (g == mx) hue = 60.0f * ((b - r) / c + 2.0f);
    else hue = 60.0f * ((r - g) / c + 4.0f);
    if (hue < 0.0f) hue += 360.0f;
    *h = hue;
    *v = mx;
}

inline void MP_TextureFromHSV(float h, float s, float v, float out[3]) {
    const float sector = floorf(h / 60.0f);
    const float f = h / 60.0f - sector;
    const float p = v * (1.0f - s), q = v * (1.0f - s * f), t = v * (1.0f - s * (1.0f - f));
    switch ((int)sector) {
    case 0: out[0] = v, out[1] = t, out[2] = p; break;
    case 1: out[0] = q, out[1] = v, out[2] = p; break;
    case 2: out[0] = p, out[1] = v, out[2] = t; break;
    case 3: out[0] = p, out[1] = q, out[2] = v; break;
    case 4: out[0] = t, out[1] = p, out[2] = v; break;
    default: out[0] = v, out[1] = p, out[2] = q; break;
    }
}

#include <immintrin.h>

// The same two conversions for sixteen colours at a time with AVX-512 (the caller checks
// MP_SimdLevelInUse()): the same operations lane by lane, so each lane gives the scalar result.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
__attribute__((target("avx512f,avx512bw,avx512vl,avx512dq"))) inline void MP_TextureToHSV16(__m512 r, __m512 g, __m512 b,
                                                                                          __m512* h, __m512* s,
                                                                                          __m512* v) {
    const __m512 zero = _mm512_setzero_ps();
    const __m512 mx = _mm512_max_ps(r, _mm512_max_ps(g, b)), mn = _mm512_min_ps(r, _mm512_min_ps(g, b));
    __m512 c = _mm512_sub_ps(mx, mn);
    c = _mm512_mask_mov_ps(c, _mm512_cmp_ps_mask(c, zero, _CMP_LE_OQ), _mm512_set1_ps(0.001f));
    const __mmask16 lit = _mm512_cmp_ps_mask(mx, zero, _CMP_NEQ_UQ);
    const __mmask16 isR = _mm512_cmp_ps_mask(r, mx, _CMP_EQ_OQ);
    const __mmask16 isG = _mm512_cmp_ps_mask(g, mx, _CMP_EQ_OQ) & ~isR;
    const __mmask16 isB = ~(isR | isG);
    // One division: the difference of the lane's case over the chroma, then its offset.
    __m512 d = _mm512_sub_ps(g, b);
    d = _mm512_mask_sub_ps(d, isG, b, r);
    d = _mm512_mask_sub_ps(d, isB, r, g);
    __m512 q = _mm512_div_ps(d, c);
    q = _mm512_mask_add_ps(q, isG, q, _mm512_set1_ps(2.0f));
    q = _mm512_mask_add_ps(q, isB, q, _mm512_set1_ps(4.0f));
    __m512 hue = _mm512_mul_ps(_mm512_set1_ps(60.0f), q);
    hue = _mm512_mask_add_ps(hue, _mm512_cmp_ps_mask(hue, zero, _CMP_LT_OQ), hue, _mm512_set1_ps(360.0f));
    *h = _mm512_maskz_mov_ps(lit, hue);
    *s = _mm512_maskz_mov_ps(lit, _mm512_div_ps(c, mx));
    *v = _mm512_maskz_mov_ps(lit, mx);
}

__attribute__((target("avx512f,avx512bw,avx512vl,avx512dq"))) inline void MP_TextureFromHSV16(__m512 h, __m512 s, __m512 v,
                                                                                            __m512 out[3]) {
    const __m512 one = _mm512_set1_ps(1.0f);
    const __m512 h60 = _mm512_div_ps(h, _mm512_set1_ps(60.0f));
    const __m512 sector = _mm512_roundscale_ps(h60, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
    const __m512 f = _mm512_sub_ps(h60, sector);
    const __m512 p = _mm512_mul_ps(v, _mm512_sub_ps(one, s));
    const __m512 q = _mm512_mul_ps(v, _mm512_sub_ps(one, _mm512_mul_ps(s, f)));
    const __m512 t = _mm512_mul_ps(v, _mm512_sub_ps(one, _mm512_mul_ps(s, _mm512_sub_ps(one, f))));
    const __m512i k = _mm512_cvttps_epi32(sector);
    __mmask16 is[5];
    for (int n = 0; n < 5; ++n) is[n] = _mm512_cmpeq_epi32_mask(k, _mm512_set1_epi32(n));
    // Sector 0: v t p, 1: q v p, 2: p v t, 3: p q v, 4: t p v, 5 and any other: v p q; each output
    // takes three moves, the sectors that give it the same component sharing one mask.
    out[0] = _mm512_mask_mov_ps(_mm512_mask_mov_ps(_mm512_mask_mov_ps(v, is[1], q), is[2] | is[3], p), is[4], t);
    out[1] = _mm512_mask_mov_ps(_mm512_mask_mov_ps(_mm512_mask_mov_ps(p, is[0], t), is[1] | is[2], v), is[3], q);
    out[2] = _mm512_mask_mov_ps(_mm512_mask_mov_ps(_mm512_mask_mov_ps(q, is[0] | is[1], p), is[2], t), is[3] | is[4], v);
}
#pragma GCC diagnostic pop

// The same two conversions for eight colours at a time with AVX2 (the caller checks
// MP_SimdLevelInUse()): the comparisons of std::min, std::max and the branches as selects, the
// operand order of each kept, so that ties, zeros and NaN pick what the scalar code picks.
#define MP_TEXTURE_HSV_AVX2 __attribute__((target("avx2")))
namespace mp_texture_hsv_detail {
MP_TEXTURE_HSV_AVX2 inline __m256 select8(__m256 mask, __m256 no, __m256 yes) { return _mm256_blendv_ps(no, yes, mask); }

// The way back's sector (h / 60 rounded down, returned) and its terms p = v (1 - s),
// q = v (1 - s f) and t = v (1 - s (1 - f)) with f = h / 60 - sector, as MP_TextureFromHSV forms them.
MP_TEXTURE_HSV_AVX2 inline __m256 sectorTerms8(__m256 h, __m256 s, __m256 v, __m256* p, __m256* q, __m256* t) {
    const __m256 one = _mm256_set1_ps(1.0f);
    const __m256 h60 = _mm256_div_ps(h, _mm256_set1_ps(60.0f));
    const __m256 sector = _mm256_round_ps(h60, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
    const __m256 f = _mm256_sub_ps(h60, sector);
    *p = _mm256_mul_ps(v, _mm256_sub_ps(one, s));
    *q = _mm256_mul_ps(v, _mm256_sub_ps(one, _mm256_mul_ps(s, f)));
    *t = _mm256_mul_ps(v, _mm256_sub_ps(one, _mm256_mul_ps(s, _mm256_sub_ps(one, f))));
    return sector;
}
}  // namespace mp_texture_hsv_detail

// MP_TextureToHSV lane by lane (black lanes 0, 0, 0).
MP_TEXTURE_HSV_AVX2 inline void MP_TextureToHSV8(__m256 r, __m256 g, __m256 b, __m256* h, __m256* s, __m256* v) {
    using mp_texture_hsv_detail::select8;
    const __m256 zero = _mm256_setzero_ps();
    // std::max(r, std::max(g, b)) and the min alike: (x < y) ? y : x is max_ps(y, x).
    const __m256 mx = _mm256_max_ps(_mm256_max_ps(b, g), r), mn = _mm256_min_ps(_mm256_min_ps(b, g), r);
    __m256 c = _mm256_sub_ps(mx, mn);
    c = select8(_mm256_cmp_ps(c, zero, _CMP_LE_OQ), c, _mm256_set1_ps(0.001f));
    const __m256 lit = _mm256_cmp_ps(mx, zero, _CMP_NEQ_UQ);
    const __m256 isR = _mm256_cmp_ps(r, mx, _CMP_EQ_OQ);
    const __m256 isG = _mm256_andnot_ps(isR, _mm256_cmp_ps(g, mx, _CMP_EQ_OQ));
    const __m256 isB = _mm256_andnot_ps(_mm256_or_ps(isR, isG), _mm256_castsi256_ps(_mm256_set1_epi32(-1)));
    // One division: the difference of the lane's case over the chroma, then its offset.
    __m256 d = _mm256_sub_ps(g, b);
    d = select8(isG, d, _mm256_sub_ps(b, r));
    d = select8(isB, d, _mm256_sub_ps(r, g));
    __m256 q = _mm256_div_ps(d, c);
    q = select8(isG, q, _mm256_add_ps(q, _mm256_set1_ps(2.0f)));
    q = select8(isB, q, _mm256_add_ps(q, _mm256_set1_ps(4.0f)));
    __m256 hue = _mm256_mul_ps(_mm256_set1_ps(60.0f), q);
    hue = select8(_mm256_cmp_ps(hue, zero, _CMP_LT_OQ), hue, _mm256_add_ps(hue, _mm256_set1_ps(360.0f)));
    *h = _mm256_and_ps(lit, hue);
    *s = _mm256_and_ps(lit, _mm256_div_ps(c, mx));
    *v = _mm256_and_ps(lit, mx);
}

// MP_TextureFromHSV lane by lane.
MP_TEXTURE_HSV_AVX2 inline void MP_TextureFromHSV8(__m256 h, __m256 s, __m256 v, __m256 out[3]) {
    using mp_texture_hsv_detail::select8;
    __m256 p, q, t;
    const __m256 sector = mp_texture_hsv_detail::sectorTerms8(h, s, v, &p, &q, &t);
    const __m256i k = _mm256_cvttps_epi32(sector);
    __m256 is[5];
    for (int n = 0; n < 5; ++n) is[n] = _mm256_castsi256_ps(_mm256_cmpeq_epi32(k, _mm256_set1_epi32(n)));
    // Sector 0: v t p, 1: q v p, 2: p v t, 3: p q v, 4: t p v, 5 and any other: v p q.
    out[0] = select8(is[4], select8(_mm256_or_ps(is[2], is[3]), select8(is[1], v, q), p), t);
    out[1] = select8(is[3], select8(_mm256_or_ps(is[1], is[2]), select8(is[0], p, t), v), q);
    out[2] = select8(_mm256_or_ps(is[3], is[4]), select8(is[2], select8(_mm256_or_ps(is[0], is[1]), q, p), t), v);
}

namespace mp_texture_hsv_detail {
// select8 as the one instruction: GCC otherwise rebuilds a comparison's mask that drives more
// than one select with an extra integer comparison (mask < 0) for each.
MP_TEXTURE_HSV_AVX2 inline __m256 selectMask8(__m256 mask, __m256 no, __m256 yes) {
    __m256 r;
    __asm__("vblendvps %3, %2, %1, %0" : "=x"(r) : "x"(no), "xm"(yes), "x"(mask));
    return r;
}
}  // namespace mp_texture_hsv_detail

// MP_TextureToHSV8 for texture colours, whose channels are converted from integers of 0 or more
// (never negative, -0 or NaN): the same hue, saturation and value but with fewer selects. The
// cases as selects of the plain comparisons (red wins over green, green over blue, as the
// branches order them); black gives the hue +0 and the value +0 without a mask (r is the maximum,
// g - b = +0, +0 / 0.001 = +0), only the saturation (0.001 / 0) is masked to 0.
MP_TEXTURE_HSV_AVX2 inline void MP_TexelToHSV8(__m256 r, __m256 g, __m256 b, __m256* h, __m256* s, __m256* v) {
    using mp_texture_hsv_detail::selectMask8;
    const __m256 zero = _mm256_setzero_ps();
    const __m256 mx = _mm256_max_ps(_mm256_max_ps(b, g), r), mn = _mm256_min_ps(_mm256_min_ps(b, g), r);
    __m256 c = _mm256_sub_ps(mx, mn);
    c = selectMask8(_mm256_cmp_ps(c, zero, _CMP_LE_OQ), c, _mm256_set1_ps(0.001f));
    const __m256 isR = _mm256_cmp_ps(r, mx, _CMP_EQ_OQ), isG = _mm256_cmp_ps(g, mx, _CMP_EQ_OQ);
    const __m256 d = selectMask8(isR, selectMask8(isG, _mm256_sub_ps(r, g), _mm256_sub_ps(b, r)), _mm256_sub_ps(g, b));
    const __m256 q = _mm256_div_ps(d, c);
    const __m256 offset = selectMask8(isG, _mm256_set1_ps(4.0f), _mm256_set1_ps(2.0f));
    __m256 hue = _mm256_mul_ps(_mm256_set1_ps(60.0f), selectMask8(isR, _mm256_add_ps(q, offset), q));
    hue = selectMask8(_mm256_cmp_ps(hue, zero, _CMP_LT_OQ), hue, _mm256_add_ps(hue, _mm256_set1_ps(360.0f)));
    *h = hue;
    *s = _mm256_and_ps(_mm256_cmp_ps(mx, zero, _CMP_NEQ_UQ), _mm256_div_ps(c, mx));
    *v = mx;
}

// MP_TextureFromHSV8 for hues within 0 .. 360 (as MP_TexelToHSV8 gives them): the sector
// (0 .. 6, where 6 takes the last sector's form) picks each output by the thresholds sector >= n,
// later thresholds overriding earlier ones.
MP_TEXTURE_HSV_AVX2 inline void MP_TexelFromHSV8(__m256 h, __m256 s, __m256 v, __m256 out[3]) {
    using mp_texture_hsv_detail::selectMask8;
    __m256 p, q, t;
    const __m256 sector = mp_texture_hsv_detail::sectorTerms8(h, s, v, &p, &q, &t);
    __m256 from[6];
    for (int n = 1; n < 6; ++n) from[n] = _mm256_cmp_ps(sector, _mm256_set1_ps((float)n), _CMP_GE_OQ);
    // Sector 0: v t p, 1: q v p, 2: p v t, 3: p q v, 4: t p v, 5 and 6: v p q.
    out[0] = selectMask8(from[5], selectMask8(from[4], selectMask8(from[2], selectMask8(from[1], v, q), p), t), v);
    out[1] = selectMask8(from[4], selectMask8(from[3], selectMask8(from[1], t, v), q), p);
    out[2] = selectMask8(from[5], selectMask8(from[3], selectMask8(from[2], p, t), v), q);
}
