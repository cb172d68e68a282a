// Eight pixels at a time with AVX2 for the distortions on processors without AVX-512: the
// bilinear sample of eight positions (the sampler's clamp rule and 14-bit blend, so its bits),
// atan2f of eight pairs with the library's bits, and the row loops of maps that give eight
// positions at once. Every lane computes what the scalar code computes, in its order of float
// operations; a block the lanes cannot take goes the scalar way. Chosen at run time through
// MP_SimdLevelInUse().
#pragma once

#include <immintrin.h>

#include <algorithm>
#include <cmath>

#include "core/mp_types.h"
#include "filters/distort/mp_distort.h"
#include "framework/mp_frame_avx2.h"

#define MP_DISTORT_AVX2 __attribute__((target("avx2")))

MP_DISTORT_AVX2 inline __m256 MP_LaneIndex8() { return _mm256_setr_ps(0, 1, 2, 3, 4, 5, 6, 7); }

MP_DISTORT_AVX2 inline __m256 MP_FloatBits8(unsigned bits) { return _mm256_castsi256_ps(_mm256_set1_epi32((int)bits)); }

// Lanes (all ones) with 0 <= sx < W and 0 <= sy < H (none for NaN), as MP_DistortInside.
MP_DISTORT_AVX2 inline __m256 MP_DistortInside8(__m256 sx, __m256 sy, int W, int H) {
    const __m256 zero = _mm256_setzero_ps();
    return _mm256_and_ps(_mm256_and_ps(_mm256_cmp_ps(sx, zero, _CMP_GE_OQ),
                                       _mm256_cmp_ps(sx, _mm256_set1_ps((float)W), _CMP_LT_OQ)),
                         _mm256_and_ps(_mm256_cmp_ps(sy, zero, _CMP_GE_OQ),
                                       _mm256_cmp_ps(sy, _mm256_set1_ps((float)H), _CMP_LT_OQ)));
}

// Whether the sample indexes of a picture fit the 32-bit lanes of MP_DistortSample8 (and eight
// samples can be read at its last pixels' left corners).
inline bool MP_DistortFits8(int W, int H) {
    const size_t samples = (size_t)W * (size_t)H * 3;
    return samples >= 8 && samples < ((size_t)1 << 31);
}

// The corners and weights of eight lanes' bilinear blend, worked out ahead of its loads: each
// lane's sample index of its left corner in both rows (the loads read them back from memory,
// not lane by lane out of registers), the lanes that read one column twice, the weight pairs
// (16384 - w, w) of the columns and the rows, and the lanes inside the picture (the others are
// set to 0 after the blend; all ones where the caller keeps every lane).
struct alignas(32) MP_BilinearPlan8 {
    i32 a0[8], a1[8];
    __m256i same, wxPair, wyPair, live;
};

// The plan of eight lanes' corners (rows y0 and y1, the same or the next one, columns x0 and
// x0 + 1, or x0 twice in the lanes `same`, all inside the picture; weights wx, wy of 0..16383).
// False, with nothing stored, where a load would pass the picture's end (`samples` samples, at
// least 8: a lane reading the last pixels of the last row).
MP_DISTORT_AVX2 __attribute__((always_inline)) inline bool MP_BilinearPlanOf8(int W, int samples, __m256i x0,
                                                                               __m256i y0, __m256i y1, __m256i same,
                                                                               __m256i wx, __m256i wy,
                                                                               MP_BilinearPlan8* plan) {
    const __m256i r0 = _mm256_add_epi32(_mm256_mullo_epi32(y0, _mm256_set1_epi32(W)), x0);
    const __m256i at0 = _mm256_add_epi32(r0, _mm256_add_epi32(r0, r0));
    // The second row one picture row (3 W samples) further where it is not the first.
    const __m256i at1 =
        _mm256_add_epi32(at0, _mm256_and_si256(_mm256_cmpgt_epi32(y1, y0), _mm256_set1_epi32(3 * W)));
    // The second row's index is the larger one.
    if (!_mm256_testz_si256(_mm256_cmpgt_epi32(at1, _mm256_set1_epi32(samples - 8)), _mm256_set1_epi32(-1)))
        return false;
    _mm256_store_si256(reinterpret_cast<__m256i*>(plan->a0), at0);
    _mm256_store_si256(reinterpret_cast<__m256i*>(plan->a1), at1);
    const __m256i full = _mm256_set1_epi32(16384);
    plan->same = same;
    plan->wxPair = _mm256_or_si256(_mm256_sub_epi32(full, wx), _mm256_slli_epi32(wx, 16));
    plan->wyPair = _mm256_or_si256(_mm256_sub_epi32(full, wy), _mm256_slli_epi32(wy, 16));
    plan->live = _mm256_set1_epi32(-1);
    return true;
}

// The bilinear blend of a plan's eight lanes into v (0..65535 a lane): each lane's two corners
// of a row are one load of eight samples from its left corner; the loads of four lanes' two rows
// are interleaved into pairs of a column's two rows, turned into one vector per channel and
// column, and blended as pairs of signed words (each corner less 32768 times the weight pair
// (16384 - w, w): the sums less 2^29, so the arithmetic shift by 14 gives the blend less 32768,
// the rows first, then the columns), the sampler's blend16 bit for bit; the lanes outside the
// plan's `live` are 0.
MP_DISTORT_AVX2 __attribute__((always_inline)) inline void MP_BilinearBlend8(const u16* img,
                                                                             const MP_BilinearPlan8& plan,
                                                                             __m256i v[3]) {
    // Per k: lanes k (low half) and k + 4 (high half), the two rows' words interleaved: T the
    // pairs of red, green and blue of the left column and red of the right one, S green and blue
    // of the right column.
    __m256i T[4], S[4];
    for (int k = 0; k < 4; ++k) {
        const __m256i top = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(img + plan.a0[k + 4]),
                                                reinterpret_cast<const __m128i*>(img + plan.a0[k]));
        const __m256i bottom = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(img + plan.a1[k + 4]),
                                                   reinterpret_cast<const __m128i*>(img + plan.a1[k]));
        T[k] = _mm256_unpacklo_epi16(top, bottom);
        S[k] = _mm256_unpackhi_epi16(top, bottom);
    }
    const __m256i t0 = _mm256_unpacklo_epi32(T[0], T[1]), t1 = _mm256_unpackhi_epi32(T[0], T[1]);
    const __m256i t2 = _mm256_unpacklo_epi32(T[2], T[3]), t3 = _mm256_unpackhi_epi32(T[2], T[3]);
    const __m256i s0 = _mm256_unpacklo_epi32(S[0], S[1]), s2 = _mm256_unpacklo_epi32(S[2], S[3]);
    __m256i left[3] = {_mm256_unpacklo_epi64(t0, t2), _mm256_unpackhi_epi64(t0, t2), _mm256_unpacklo_epi64(t1, t3)};
    __m256i right[3] = {_mm256_unpackhi_epi64(t1, t3), _mm256_unpacklo_epi64(s0, s2), _mm256_unpackhi_epi64(s0, s2)};
    if (!_mm256_testz_si256(plan.same, plan.same))
        for (int c = 0; c < 3; ++c) right[c] = _mm256_blendv_epi8(right[c], left[c], plan.same);
    const __m256i flip = _mm256_set1_epi32((int)0x80008000u), half = _mm256_set1_epi32(32768);
    for (int c = 0; c < 3; ++c) {
        const __m256i a = _mm256_srai_epi32(_mm256_madd_epi16(_mm256_xor_si256(left[c], flip), plan.wyPair), 14);
        const __m256i b = _mm256_srai_epi32(_mm256_madd_epi16(_mm256_xor_si256(right[c], flip), plan.wyPair), 14);
        const __m256i ab = _mm256_blend_epi16(a, _mm256_slli_epi32(b, 16), 0xAA);
        v[c] = _mm256_and_si256(_mm256_add_epi32(_mm256_srai_epi32(_mm256_madd_epi16(ab, plan.wxPair), 14), half),
                                plan.live);
    }
}

// The plan of MP_SampleBilinearRGB16ToU16 at eight positions sx, sy (0 outside the picture, as
// MP_DistortPixel). 1: planned; 0: no lane inside (the samples are all 0), nothing stored; -1: a
// load would pass the picture's end (the lanes go the scalar way). MP_DistortFits8 must hold.
MP_DISTORT_AVX2 __attribute__((always_inline)) inline int MP_DistortPlan8(int W, int H, __m256 sx, __m256 sy,
                                                                          MP_BilinearPlan8* plan) {
    const __m256 live = MP_DistortInside8(sx, sy, W, H);
    if (_mm256_testz_ps(live, live)) return 0;
    // Inside the picture the floors need no clamping; the lanes outside are taken at (0, 0):
    // they read pixel 0 with both weights 0.
    const __m256 px = _mm256_and_ps(sx, live), py = _mm256_and_ps(sy, live);
    const __m256 fx = _mm256_floor_ps(px), fy = _mm256_floor_ps(py);
    const __m256i x0 = _mm256_cvttps_epi32(fx);
    const __m256i y0 = _mm256_cvttps_epi32(fy);
    const __m256i y1 = _mm256_min_epi32(_mm256_add_epi32(y0, _mm256_set1_epi32(1)), _mm256_set1_epi32(H - 1));
    // A lane on the last column reads it for both columns.
    const __m256i same = _mm256_cmpeq_epi32(x0, _mm256_set1_epi32(W - 1));
    const __m256 q = _mm256_set1_ps(16384.0f);
    const __m256i wx = _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_sub_ps(px, fx), q));
    const __m256i wy = _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_sub_ps(py, fy), q));
    if (!MP_BilinearPlanOf8(W, (int)((size_t)W * H * 3), x0, y0, y1, same, wx, wy, plan)) return -1;
    plan->live = _mm256_castps_si256(live);
    return 1;
}

// MP_SampleBilinearRGB16ToU16 of the eight positions sx, sy inside the picture, 0 outside (as
// MP_DistortPixel), into v (0..65535 a lane) through MP_DistortPlan8 and MP_BilinearBlend8.
// False, with nothing read, where a load would pass the picture's end; MP_DistortFits8 must hold.
MP_DISTORT_AVX2 __attribute__((always_inline)) inline bool MP_DistortSampleLanes8(const u16* img, int W, int H,
                                                                                   __m256 sx, __m256 sy,
                                                                                   __m256i v[3]) {
    MP_BilinearPlan8 plan;
    const int planned = MP_DistortPlan8(W, H, sx, sy, &plan);
    if (planned < 0) return false;
    if (planned == 0) {
        v[0] = v[1] = v[2] = _mm256_setzero_si256();
        return true;
    }
    // The indexes are read back from memory, not taken out of the registers lane by lane.
    asm("" : "+m"(plan.a0), "+m"(plan.a1));
    MP_BilinearBlend8(img, plan, v);
    return true;
}

// The same stored as the eight pixels at out.
MP_DISTORT_AVX2 __attribute__((always_inline)) inline bool MP_DistortSample8(const u16* img, int W, int H,
                                                                              __m256 sx, __m256 sy, u16* out) {
    __m256i v[3];
    if (!MP_DistortSampleLanes8(img, W, H, sx, sy, v)) return false;
    MP_Avx2StoreRGB48(out, v[0], v[1], v[2]);
    return true;
}

// The plan of MP_SampleBilinearRGB16ToU32Clamp at eight positions: floor and floor + 1 clamped
// to the picture. False, with nothing stored, where a weight is not 0..16383 (NaN or far
// positions) or a load would pass the picture's end; MP_DistortFits8 must hold.
MP_DISTORT_AVX2 __attribute__((always_inline)) inline bool MP_SampleClampPlan8(int W, int H, __m256 sx, __m256 sy,
                                                                                MP_BilinearPlan8* plan) {
    const __m256 fx = _mm256_floor_ps(sx), fy = _mm256_floor_ps(sy);
    const __m256 q = _mm256_set1_ps(16384.0f);
    const __m256i wx = _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_sub_ps(sx, fx), q));
    const __m256i wy = _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_sub_ps(sy, fy), q));
    // Both weights 0..16383 as unsigned (the conversion's least int of NaN lanes is beyond).
    const __m256i most = _mm256_max_epu32(wx, wy);
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_min_epu32(most, _mm256_set1_epi32(16383)), most)) != -1)
        return false;
    const __m256i ix = _mm256_cvttps_epi32(fx), iy = _mm256_cvttps_epi32(fy), one = _mm256_set1_epi32(1);
    const __m256i zero = _mm256_setzero_si256(), wmax = _mm256_set1_epi32(W - 1), hmax = _mm256_set1_epi32(H - 1);
    // The floors of far positions are the least int: +1 stays below 0, so both clamp to 0.
    const __m256i x0 = _mm256_min_epi32(_mm256_max_epi32(ix, zero), wmax);
    const __m256i x1 = _mm256_min_epi32(_mm256_max_epi32(_mm256_add_epi32(ix, one), zero), wmax);
    const __m256i y0 = _mm256_min_epi32(_mm256_max_epi32(iy, zero), hmax);
    const __m256i y1 = _mm256_min_epi32(_mm256_max_epi32(_mm256_add_epi32(iy, one), zero), hmax);
    return MP_BilinearPlanOf8(W, (int)((size_t)W * H * 3), x0, y0, y1, _mm256_cmpeq_epi32(x0, x1), wx, wy, plan);
}

// MP_SampleBilinearRGB16ToU32Clamp of eight positions into v (0..65535 a lane) through
// MP_SampleClampPlan8 and MP_BilinearBlend8. False, with nothing read, where the plan fails.
MP_DISTORT_AVX2 __attribute__((always_inline)) inline bool MP_SampleClampLanes8(const u16* img, int W, int H,
                                                                                 __m256 sx, __m256 sy, __m256i v[3]) {
    MP_BilinearPlan8 plan;
    if (!MP_SampleClampPlan8(W, H, sx, sy, &plan)) return false;
    // The indexes are read back from memory, not taken out of the registers lane by lane.
    asm("" : "+m"(plan.a0), "+m"(plan.a1));
    MP_BilinearBlend8(img, plan, v);
    return true;
}

// Hints for the source rows below a plan's first lane's reads, which the next output rows read
// along a path the processor's own prefetching does not follow (formed as integers: past the
// picture they are never read).
MP_DISTORT_AVX2 __attribute__((always_inline)) inline void MP_DistortFetchBelow8(const u16* img, size_t stride,
                                                                                  const MP_BilinearPlan8& p) {
    const uintptr_t ahead = reinterpret_cast<uintptr_t>(img + p.a1[0]) + stride * 2;
    _mm_prefetch(reinterpret_cast<const char*>(ahead), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(ahead + 64), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(ahead + stride * 2), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(ahead + stride * 2 + 64), _MM_HINT_T0);
}

// atanf of eight floats x >= 0 (+0 included), as MP_AtanNonNegative16: the reduction to
// |x| < 7/16 about 0.5, 1, 1.5 or infinity by one quotient, the odd and even halves of the
// polynomial in x^4, and the four reference angles, each as two floats.
MP_DISTORT_AVX2 inline __m256 MP_AtanNonNegative8(__m256 x) {
    const __m256i ix = _mm256_castps_si256(x);
    const auto below = [&](int bits) MP_DISTORT_AVX2 {
        return _mm256_castsi256_ps(_mm256_cmpgt_epi32(_mm256_set1_epi32(bits), ix));
    };
    const __m256 one = _mm256_set1_ps(1.0f), two = _mm256_set1_ps(2.0f), k15 = _mm256_set1_ps(1.5f);
    const __m256 small = below(0x3ee00000), below11 = below(0x3f300000), below19 = below(0x3f980000);
    const __m256 below39 = below(0x401c0000), tiny = below(0x31000000);
    const __m256 huge = _mm256_castsi256_ps(_mm256_cmpgt_epi32(ix, _mm256_set1_epi32(0x4c000000 - 1)));
    __m256 num = _mm256_blendv_ps(_mm256_set1_ps(-1.0f), _mm256_sub_ps(x, k15), below39);
    __m256 den = _mm256_blendv_ps(x, _mm256_add_ps(one, _mm256_mul_ps(k15, x)), below39);
    num = _mm256_blendv_ps(num, _mm256_sub_ps(x, one), below19);
    den = _mm256_blendv_ps(den, _mm256_add_ps(x, one), below19);
    num = _mm256_blendv_ps(num, _mm256_sub_ps(_mm256_mul_ps(two, x), one), below11);
    den = _mm256_blendv_ps(den, _mm256_add_ps(two, x), below11);
    const __m256 r = _mm256_blendv_ps(_mm256_div_ps(num, den), x, small);
    // The reference angle's index: 3, less one below each bound.
    __m256i id = _mm256_set1_epi32(3);
    id = _mm256_add_epi32(id, _mm256_castps_si256(below39));
    id = _mm256_add_epi32(id, _mm256_castps_si256(below19));
    id = _mm256_add_epi32(id, _mm256_castps_si256(below11));
    const __m256 z = _mm256_mul_ps(r, r), w = _mm256_mul_ps(z, z);
    const auto step = [&](__m256 acc, unsigned c) MP_DISTORT_AVX2 {
        return _mm256_add_ps(_mm256_mul_ps(acc, w), MP_FloatBits8(c));
    };
    __m256 odd = step(step(step(step(step(MP_FloatBits8(0x3c8569d7), 0x3d4bda59), 0x3d886b35), 0x3dba2e6e), 0x3e124925),
                      0x3eaaaaab);
    odd = _mm256_mul_ps(odd, z);
    __m256 even = step(step(step(step(MP_FloatBits8(0xbd15a221), 0xbd6ef16b), 0xbd9d8795), 0xbde38e38), 0xbe4ccccd);
    even = _mm256_mul_ps(even, w);
    const __m256 rs = _mm256_mul_ps(_mm256_add_ps(odd, even), r);
    const __m256 hiTable = _mm256_castsi256_ps(_mm256_setr_epi32(0x3eed6338, 0x3f490fda, 0x3f7b985e, 0x3fc90fda, 0, 0, 0, 0));
    const __m256 loTable = _mm256_castsi256_ps(_mm256_setr_epi32(0x31ac3769, 0x33222168, 0x33140fb4, 0x33a22168, 0, 0, 0, 0));
    const __m256 hi = _mm256_permutevar8x32_ps(hiTable, id), lo = _mm256_permutevar8x32_ps(loTable, id);
    __m256 res = _mm256_blendv_ps(_mm256_sub_ps(hi, _mm256_sub_ps(_mm256_sub_ps(rs, lo), r)), _mm256_sub_ps(r, rs), small);
    res = _mm256_blendv_ps(res, x, tiny);
    return _mm256_blendv_ps(res, _mm256_add_ps(hi, lo), huge);
}

// atan2f(y, x) of eight finite pairs, as MP_Atan2Lanes16: |y / x| through MP_AtanNonNegative8,
// then the quadrant, with the library's rules for zeros, x = 1 and quotients beyond 2^60.
MP_DISTORT_AVX2 inline __m256 MP_Atan2Lanes8(__m256 y, __m256 x) {
    const __m256i hx = _mm256_castps_si256(x), hy = _mm256_castps_si256(y);
    const __m256i abs = _mm256_set1_epi32(0x7fffffff), zeroi = _mm256_setzero_si256();
    const __m256i ix = _mm256_and_si256(hx, abs), iy = _mm256_and_si256(hy, abs);
    const __m256 sign = _mm256_set1_ps(-0.0f);
    const __m256 pi = MP_FloatBits8(0x40490fdb), piLo = MP_FloatBits8(0xb3bbbd2e), halfPi = MP_FloatBits8(0x3fc90fdb);
    const __m256 tiny = _mm256_set1_ps(1.0e-30f);
    const __m256 xneg = _mm256_castsi256_ps(_mm256_cmpgt_epi32(zeroi, hx)), yneg = _mm256_castsi256_ps(_mm256_cmpgt_epi32(zeroi, hy));
    const __m256i k = _mm256_srai_epi32(_mm256_sub_epi32(iy, ix), 23);
    const __m256 steep = _mm256_castsi256_ps(_mm256_cmpgt_epi32(k, _mm256_set1_epi32(60)));
    const __m256 flat = _mm256_castsi256_ps(_mm256_cmpgt_epi32(_mm256_set1_epi32(-60), k));
    __m256 z = _mm256_blendv_ps(MP_AtanNonNegative8(_mm256_andnot_ps(sign, _mm256_div_ps(y, x))),
                                _mm256_add_ps(halfPi, _mm256_mul_ps(_mm256_set1_ps(0.5f), piLo)), steep);
    z = _mm256_blendv_ps(z, _mm256_setzero_ps(), _mm256_andnot_ps(steep, _mm256_and_ps(xneg, flat)));
    const __m256 zl = _mm256_sub_ps(z, piLo);
    __m256 r = _mm256_blendv_ps(z, _mm256_xor_ps(z, sign), yneg);
    r = _mm256_blendv_ps(r, _mm256_blendv_ps(_mm256_sub_ps(pi, zl), _mm256_sub_ps(zl, pi), yneg), xneg);
    // The special cases, the last checked first: x = 0, y = 0, x = 1.
    r = _mm256_blendv_ps(
        r, _mm256_blendv_ps(_mm256_add_ps(halfPi, tiny), _mm256_sub_ps(_mm256_xor_ps(halfPi, sign), tiny), yneg),
        _mm256_castsi256_ps(_mm256_cmpeq_epi32(ix, zeroi)));
    r = _mm256_blendv_ps(
        r,
        _mm256_blendv_ps(y, _mm256_blendv_ps(_mm256_add_ps(pi, tiny), _mm256_sub_ps(_mm256_xor_ps(pi, sign), tiny), yneg),
                         xneg),
        _mm256_castsi256_ps(_mm256_cmpeq_epi32(iy, zeroi)));
    const __m256 xone = _mm256_castsi256_ps(_mm256_cmpeq_epi32(hx, _mm256_set1_epi32(0x3f800000)));
    if (!_mm256_testz_ps(xone, xone)) {
        const __m256 ay = MP_AtanNonNegative8(_mm256_andnot_ps(sign, y));
        r = _mm256_blendv_ps(r, _mm256_blendv_ps(ay, _mm256_xor_ps(ay, sign), yneg), xone);
    }
    return r;
}

// Whether MP_Atan2Lanes8 gives the running C library's atan2f bits (on a processor with AVX2):
// compared once on the spread of pairs that MP_Atan2LanesMatchLibrary uses.
bool MP_Atan2Lanes8MatchLibrary();

// atan2f(dy, dx) of eight pairs with the library's bits: MP_Atan2Lanes8 where `lanes` (the
// library checked once) and every pair is finite, else the library lane by lane.
MP_DISTORT_AVX2 inline __m256 MP_Atan2LanesExact8(__m256 dy, __m256 dx, bool lanes) {
    const __m256i abs = _mm256_set1_epi32(0x7fffffff), inf = _mm256_set1_epi32(0x7f800000);
    const __m256i finite = _mm256_and_si256(_mm256_cmpgt_epi32(inf, _mm256_and_si256(_mm256_castps_si256(dx), abs)),
                                            _mm256_cmpgt_epi32(inf, _mm256_and_si256(_mm256_castps_si256(dy), abs)));
    if (lanes && _mm256_movemask_ps(_mm256_castsi256_ps(finite)) == 0xFF) return MP_Atan2Lanes8(dy, dx);
    alignas(32) float vy[8], vx[8];
    _mm256_store_ps(vy, dy);
    _mm256_store_ps(vx, dx);
    for (int k = 0; k < 8; ++k) vy[k] = atan2f(vy[k], vx[k]);
    return _mm256_load_ps(vy);
}

// Columns [x0, x1) (whole blocks of eight) of rows [y0, y1) of a Map with static bool
// map8(c, x, y, &sx, &sy) (black outside the picture), in two stages over runs of up to sixteen
// blocks: first every block's positions and what it needs (a copy of its own pixels, black, the
// bilinear sample with its corners and weights planned, or the scalar way), then each block's
// output. A block's map (square root, division) and its corners are one long chain of dependent
// steps, and so are its loads and blends: apart, the chains of the next blocks run beside them.
// A sampled block asks for the source rows below its reads, which the next output rows read
// along a path the processor's own prefetching does not follow; two sampled blocks side by side
// are stored as sixteen pixels at once. The positions of the block from x on come from
// map(x, fx, fy, &sx, &sy) (false: the block goes the scalar way), Map::map8's by default.
template <class Map, class MapFn>
MP_DISTORT_AVX2 void MP_DistortStagedStripBy8(const MP_FilterJobContext& c, u32 y0, u32 y1, int x0, int x1,
                                              const MapFn& map) {
    constexpr int kRun = 16;
    enum : u8 { kCopy, kBlack, kSample, kScalar };
    const int W = (int)c.width, H = (int)c.height;
    const size_t stride = (size_t)W * 3;
    const __m256 lanes = MP_LaneIndex8();
    MP_BilinearPlan8 plan[kRun];
    u8 kind[kRun];
    for (u32 y = y0; y < y1; ++y) {
        u16* out = c.destination + (size_t)y * stride;
        const u16* own = c.source + (size_t)y * stride;
        const __m256 fy = _mm256_set1_ps((float)y);
        for (int xr = x0; xr < x1; xr += 8 * kRun) {
            const int n = std::min(kRun, (x1 - xr) / 8);
            for (int j = 0; j < n; ++j) {
                __m256 sx, sy;
                const __m256 fx = _mm256_add_ps(_mm256_set1_ps((float)(xr + 8 * j)), lanes);
                if (!map(xr + 8 * j, fx, fy, &sx, &sy)) {
                    kind[j] = kScalar;
                    continue;
                }
                const __m256 same = _mm256_and_ps(_mm256_cmp_ps(sx, fx, _CMP_EQ_OQ), _mm256_cmp_ps(sy, fy, _CMP_EQ_OQ));
                if (_mm256_movemask_ps(same) == 0xFF) {
                    kind[j] = kCopy;
                    continue;
                }
                const int planned = MP_DistortPlan8(W, H, sx, sy, &plan[j]);
                kind[j] = planned > 0 ? kSample : planned == 0 ? kBlack : kScalar;
            }
            // The source rows below a sampled block's, for the next output rows.
            const auto fetchBelow = [&](const MP_BilinearPlan8& p) MP_DISTORT_AVX2 {
                MP_DistortFetchBelow8(c.source, stride, p);
            };
            for (int j = 0; j < n; ++j) {
                const int x = xr + 8 * j;
                u16* to = out + (size_t)x * 3;
                switch (kind[j]) {
                    case kCopy: {
                        const u16* in = own + (size_t)x * 3;
                        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to),
                                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in)));
                        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 16),
                                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 16)));
                        break;
                    }
                    case kBlack:
                        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), _mm256_setzero_si256());
                        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 16), _mm_setzero_si128());
                        break;
                    case kSample: {
                        fetchBelow(plan[j]);
                        __m256i v[3];
                        MP_BilinearBlend8(c.source, plan[j], v);
                        if (j + 1 < n && kind[j + 1] == kSample) {
                            // Two sampled blocks stored as sixteen pixels at once.
                            fetchBelow(plan[j + 1]);
                            __m256i u[3];
                            MP_BilinearBlend8(c.source, plan[j + 1], u);
                            const auto lo = [&](int k) MP_DISTORT_AVX2 { return _mm256_permute2x128_si256(v[k], u[k], 0x20); };
                            const auto hi = [&](int k) MP_DISTORT_AVX2 { return _mm256_permute2x128_si256(v[k], u[k], 0x31); };
                            MP_Avx2StoreRGB48x16(to, lo(0), hi(0), lo(1), hi(1), lo(2), hi(2));
                            ++j;
                            break;
                        }
                        MP_Avx2StoreRGB48(to, v[0], v[1], v[2]);
                        break;
                    }
                    default:
                        for (int k = x; k < x + 8; ++k) MP_DistortPixel<Map>(c, k, (int)y, out + (size_t)k * 3);
                }
            }
        }
    }
}

template <class Map>
MP_DISTORT_AVX2 void MP_DistortStagedStrip8(const MP_FilterJobContext& c, u32 y0, u32 y1, int x0, int x1) {
    MP_DistortStagedStripBy8<Map>(c, y0, y1, x0, x1, [&](int, __m256 fx, __m256 fy, __m256* sx, __m256* sy)
                                                         MP_DISTORT_AVX2 { return Map::map8(c, fx, fy, sx, sy); });
}

// Rows [y0, y1) through MP_DistortStagedStrip8, the last W mod 8 pixels of each row the scalar
// way (all of them where the picture's sample indexes do not fit 32 bits).
template <class Map>
MP_DISTORT_AVX2 void MP_DistortStagedRows8(const MP_FilterJobContext& c, u32 y0, u32 y1) {
    const int W = (int)c.width, full = MP_DistortFits8(W, (int)c.height) ? W & ~7 : 0;
    for (u32 y = y0; y < y1; ++y) {
        MP_DistortStagedStrip8<Map>(c, y, y + 1, 0, full);
        u16* out = c.destination + (size_t)y * W * 3;
        for (int x = full; x < W; ++x) MP_DistortPixel<Map>(c, x, (int)y, out + (size_t)x * 3);
    }
}

// Polar maps (see MP_DistortPolarStrip16) with
//   static void angle8(c, x, y, __m256* len, __m256* a)
//   static void turn8(c, len, sinA, cosA, __m256* sx, __m256* sy)
// in three passes over up to eight blocks of eight: the lengths and table indexes of every block,
// then every block's table reads and position, then the blocks' samples (planned, then read), so
// the table reads of several blocks overlap. A block whose index does not fit 32 bits goes the scalar way.
template <class Map>
MP_DISTORT_AVX2 void MP_DistortPolarStrip8(const MP_FilterJobContext& c, u32 y0, u32 y1, int x0, int x1) {
    constexpr int kChunk = 8;
    const __m256 lanes = MP_LaneIndex8(), sign = _mm256_set1_ps(-0.0f);
    alignas(32) float len[kChunk][8], sy8[kChunk][8];
    alignas(32) int index[kChunk][8];
    for (u32 y = y0; y < y1; ++y) {
        const __m256 fy = _mm256_set1_ps((float)y);
        for (int xc = x0; xc < x1; xc += 8 * kChunk) {
            const int n = std::min(kChunk, (x1 - xc) / 8);
            unsigned fits = 0;
            for (int j = 0; j < n; ++j) {
                __m256 l, a;
                Map::angle8(c, _mm256_add_ps(_mm256_set1_ps((float)(xc + 8 * j)), lanes), fy, &l, &a);
                const __m256 v = _mm256_mul_ps(a, _mm256_set1_ps(10430.378f));
                const __m256 ok = _mm256_cmp_ps(_mm256_andnot_ps(sign, v), _mm256_set1_ps(2147483648.0f), _CMP_LT_OQ);
                if (_mm256_movemask_ps(ok) == 0xFF) fits |= 1u << j;
                _mm256_store_ps(len[j], l);
                _mm256_store_si256(reinterpret_cast<__m256i*>(index[j]), _mm256_cvttps_epi32(v));
            }
            for (int j = 0; j < n; ++j) {
                if (!(fits >> j & 1)) continue;
                const __m256i i = _mm256_load_si256(reinterpret_cast<const __m256i*>(index[j]));
                const __m256i low = _mm256_set1_epi32(0xFFFF);
                const __m256 sinA = _mm256_i32gather_ps(MP_ValueTable, _mm256_and_si256(i, low), 4);
                const __m256 cosA = _mm256_i32gather_ps(
                    MP_ValueTable, _mm256_and_si256(_mm256_add_epi32(i, _mm256_set1_epi32(16384)), low), 4);
                __m256 sx, sy;
                Map::turn8(c, _mm256_load_ps(len[j]), sinA, cosA, &sx, &sy);
                _mm256_store_ps(len[j], sx);
                _mm256_store_ps(sy8[j], sy);
            }
            // The samples in the two stages of MP_DistortStagedStripBy8 at the positions just made.
            MP_DistortStagedStripBy8<Map>(c, y, y + 1, xc, xc + 8 * n,
                                          [&](int x, __m256, __m256, __m256* sx, __m256* sy) MP_DISTORT_AVX2 {
                                              const int j = (x - xc) / 8;
                                              if (!(fits >> j & 1)) return false;
                                              *sx = _mm256_load_ps(len[j]);
                                              *sy = _mm256_load_ps(sy8[j]);
                                              return true;
                                          });
        }
    }
}

// Whether a Map has the eight-lane form of its positions (polar or plain).
template <class Map>
concept MP_DistortHasLanes8 = requires(const MP_FilterJobContext& c, __m256 v) {
    Map::angle8(c, v, v, &v, &v);
} || requires(const MP_FilterJobContext& c, __m256 v) { Map::map8(c, v, v, &v, &v); } ||
                              requires(const MP_FilterJobContext& c, __m256 v) {
                                  Map::map8(c, Map::row16(c, 0.0f), v, v, &v, &v);
                              };

template <class Map>
MP_DISTORT_AVX2 void MP_DistortAnyStrip8(const MP_FilterJobContext& c, u32 y0, u32 y1, int x0, int x1) {
    if constexpr (requires(__m256 v) { Map::angle8(c, v, v, &v, &v); }) {
        MP_DistortPolarStrip8<Map>(c, y0, y1, x0, x1);
    } else {
        // Row by row in two stages (MP_DistortStagedStripBy8); a Map whose positions have terms of
        // the row alone (typename Map::Row) works them out once per row.
        for (u32 y = y0; y < y1; ++y) {
            if constexpr (requires { typename Map::Row; }) {
                const auto row = Map::row16(c, (float)y);
                MP_DistortStagedStripBy8<Map>(c, y, y + 1, x0, x1,
                                              [&](int, __m256 fx, __m256 fy, __m256* sx, __m256* sy) MP_DISTORT_AVX2 {
                                                  return Map::map8(c, row, fx, fy, sx, sy);
                                              });
            } else {
                MP_DistortStagedStrip8<Map>(c, y, y + 1, x0, x1);
            }
        }
    }
}

// Rows [y0, y1) of a Map with the eight-lane form, the last W mod 8 pixels of each row the scalar
// way; in strips of Map::stripColumns columns where the Map says so (as MP_DistortRows16). A
// picture whose sample indexes do not fit 32 bits goes the scalar way.
template <class Map>
MP_DISTORT_AVX2 void MP_DistortRows8(const MP_FilterJobContext& c, u32 y0, u32 y1) {
    const int W = (int)c.width, full = MP_DistortFits8(W, (int)c.height) ? W & ~7 : 0;
    const auto rowEnd = [&](u32 y) {
        u16* out = c.destination + (size_t)y * W * 3;
        for (int x = full; x < W; ++x) MP_DistortPixel<Map>(c, x, (int)y, out + (size_t)x * 3);
    };
    if constexpr (requires { Map::stripColumns; }) {
        static_assert(Map::stripColumns % 8 == 0);
        for (int x0 = 0; x0 < full; x0 += Map::stripColumns)
            MP_DistortAnyStrip8<Map>(c, y0, y1, x0, std::min(full, x0 + Map::stripColumns));
        for (u32 y = y0; y < y1; ++y) rowEnd(y);
    } else {
        for (u32 y = y0; y < y1; ++y) {
            MP_DistortAnyStrip8<Map>(c, y, y + 1, 0, full);
            rowEnd(y);
        }
    }
}
