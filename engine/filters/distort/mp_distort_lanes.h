// Sixteen pixels at a time with AVX-512 for the distortions: the bilinear read of the clamp rule
// (MP_SampleBilinearRGB16ToU16 lane by lane, samples gathered), the store of three channel
// vectors as interleaved RGB48, and the plain row worker of a Map that maps sixteen positions at
// once. Every lane computes what the scalar code computes, in its order of float operations, so
// the samples are the same bits; the worker is chosen at run time by MP_SimdLevelInUse().
#pragma once

#include <immintrin.h>

#include "core/mp_simd_level.h"
#include "filters/distort/mp_distort.h"

// The AVX-512 intrinsics start some vectors from undefined values.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#define MP_DISTORT_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl,avx512dq")))

MP_DISTORT_AVX512 inline __m512 MP_LaneIndexPs() {
    return _mm512_setr_ps(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
}

// Lanes with 0 <= sx < W and 0 <= sy < H (false for NaN), as MP_DistortInside.
MP_DISTORT_AVX512 inline __mmask16 MP_DistortInside16(__m512 sx, __m512 sy, int W, int H) {
    const __m512 zero = _mm512_setzero_ps();
    return _mm512_cmp_ps_mask(sx, zero, _CMP_GE_OQ) & _mm512_cmp_ps_mask(sx, _mm512_set1_ps((float)W), _CMP_LT_OQ) &
           _mm512_cmp_ps_mask(sy, zero, _CMP_GE_OQ) & _mm512_cmp_ps_mask(sy, _mm512_set1_ps((float)H), _CMP_LT_OQ);
}

// Bilinear samples (0..65535 in 32-bit lanes) at (cx, cy) by the clamp rule: indexes floor and
// floor + 1 clamped to the image, 14-bit weights, rows blended first. Red and green are read as
// one 32-bit word at the pixel, green and blue as one at the next sample, both inside the image.
MP_DISTORT_AVX512 inline void MP_DistortSample16(__m512 cx, __m512 cy, int W, int H, const u16* img, __m512i v[3]) {
    const __m512 fx = _mm512_roundscale_ps(cx, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
    const __m512 fy = _mm512_roundscale_ps(cy, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
    const __m512i ix = _mm512_cvttps_epi32(fx), iy = _mm512_cvttps_epi32(fy);
    const __m512i zero = _mm512_setzero_si512(), one = _mm512_set1_epi32(1);
    const __m512i wmax = _mm512_set1_epi32(W - 1), hmax = _mm512_set1_epi32(H - 1);
    const __m512i x0 = _mm512_min_epi32(_mm512_max_epi32(ix, zero), wmax);
    const __m512i x1 = _mm512_min_epi32(_mm512_max_epi32(_mm512_add_epi32(ix, one), zero), wmax);
    const __m512i y0 = _mm512_min_epi32(_mm512_max_epi32(iy, zero), hmax);
    const __m512i y1 = _mm512_min_epi32(_mm512_max_epi32(_mm512_add_epi32(iy, one), zero), hmax);
    const __m512 q = _mm512_set1_ps(16384.0f);
    const __m512i wx = _mm512_cvttps_epi32(_mm512_mul_ps(_mm512_sub_ps(cx, fx), q));
    const __m512i wy = _mm512_cvttps_epi32(_mm512_mul_ps(_mm512_sub_ps(cy, fy), q));
    const __m512i full = _mm512_set1_epi32(16384);
    const __m512i vx = _mm512_sub_epi32(full, wx), vy = _mm512_sub_epi32(full, wy);
    const __m512i wv = _mm512_set1_epi32(W);
    const __m512i r0 = _mm512_mullo_epi32(y0, wv), r1 = _mm512_mullo_epi32(y1, wv);
    const __m512i three = _mm512_set1_epi32(3);
    const __m512i idx[4] = {_mm512_mullo_epi32(_mm512_add_epi32(r0, x0), three),
                            _mm512_mullo_epi32(_mm512_add_epi32(r1, x0), three),
                            _mm512_mullo_epi32(_mm512_add_epi32(r0, x1), three),
                            _mm512_mullo_epi32(_mm512_add_epi32(r1, x1), three)};
    const __m512i lo = _mm512_set1_epi32(0xFFFF);
    __m512i p[4][3];
    for (int k = 0; k < 4; ++k) {
        const __m512i rg = _mm512_i32gather_epi32(idx[k], img, 2);
        const __m512i gb = _mm512_i32gather_epi32(_mm512_add_epi32(idx[k], one), img, 2);
        p[k][0] = _mm512_and_si512(rg, lo);
        p[k][1] = _mm512_srli_epi32(rg, 16);
        p[k][2] = _mm512_srli_epi32(gb, 16);
    }
    for (int j = 0; j < 3; ++j) {
        const __m512i a = _mm512_srai_epi32(
            _mm512_add_epi32(_mm512_mullo_epi32(p[0][j], vy), _mm512_mullo_epi32(p[1][j], wy)), 14);
        const __m512i b = _mm512_srai_epi32(
            _mm512_add_epi32(_mm512_mullo_epi32(p[2][j], vy), _mm512_mullo_epi32(p[3][j], wy)), 14);
        v[j] = _mm512_srai_epi32(_mm512_add_epi32(_mm512_mullo_epi32(a, vx), _mm512_mullo_epi32(b, wx)), 14);
    }
}

// Index pair and 14-bit weight of the wrap rule (mp_sampler_detail::wrapPair) lane by lane: the
// coordinate is raised by the size until it is not negative, the floor lowered by the size until
// it is inside.
MP_DISTORT_AVX512 inline void MP_DistortWrapPair16(__m512 c, int size, __m512i* i0, __m512i* i1, __m512i* frac) {
    const __m512 sf = _mm512_set1_ps((float)size);
    for (__mmask16 neg; (neg = _mm512_cmp_ps_mask(c, _mm512_setzero_ps(), _CMP_LT_OQ)) != 0;)
        c = _mm512_mask_add_ps(c, neg, c, sf);
    const __m512 f = _mm512_roundscale_ps(c, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
    const __m512i s = _mm512_set1_epi32(size);
    __m512i i = _mm512_cvttps_epi32(f);
    for (__mmask16 big; (big = _mm512_cmpge_epi32_mask(i, s)) != 0;) i = _mm512_mask_sub_epi32(i, big, i, s);
    __m512i j = _mm512_add_epi32(i, _mm512_set1_epi32(1));
    j = _mm512_mask_sub_epi32(j, _mm512_cmpeq_epi32_mask(j, s), j, s);
    *i0 = i;
    *i1 = j;
    *frac = _mm512_cvttps_epi32(_mm512_mul_ps(_mm512_sub_ps(c, f), _mm512_set1_ps(16384.0f)));
}

// Sixteen pixels from three channel vectors (the low 16 bits of each lane) into RGB48.
MP_DISTORT_AVX512 inline void MP_DistortStore16(u16* out, __m512i r, __m512i g, __m512i b) {
    alignas(64) static const u16 kOut[64] = {
        0,  1,  32, 2,  3,  34, 4,  5,  36, 6,  7,  38, 8,  9,  40, 10, 11, 42, 12, 13, 44, 14,
        15, 46, 16, 17, 48, 18, 19, 50, 20, 21, 52, 22, 23, 54, 24, 25, 56, 26, 27, 58, 28, 29,
        60, 30, 31, 62, 0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0};
    const __m512i rg = _mm512_mask_blend_epi16(0xAAAAAAAAu, r, _mm512_slli_epi32(g, 16));
    _mm512_storeu_si512(out, _mm512_permutex2var_epi16(rg, _mm512_load_si512(kOut), b));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 32),
                        _mm512_castsi512_si256(_mm512_permutex2var_epi16(rg, _mm512_load_si512(kOut + 32), b)));
}

// Rows [y0, y1) of a Map with static bool map16(c, x, y, &sx, &sy) (false: the block goes the
// scalar way); black outside the picture, as MP_DistortPixel. The last W mod 16 pixels of a row
// go the scalar way.
template <class Map>
MP_DISTORT_AVX512 void MP_DistortRows16(const MP_FilterJobContext& c, u32 y0, u32 y1) {
    const int W = (int)c.width, H = (int)c.height;
    const __m512 lanes = MP_LaneIndexPs();
    for (u32 y = y0; y < y1; ++y) {
        u16* out = c.destination + (size_t)y * W * 3;
        const __m512 fy = _mm512_set1_ps((float)y);
        int x = 0;
        for (; x + 16 <= W; x += 16) {
            __m512 sx, sy;
            if (!Map::map16(c, _mm512_add_ps(_mm512_set1_ps((float)x), lanes), fy, &sx, &sy)) {
                for (int k = x; k < x + 16; ++k) MP_DistortPixel<Map>(c, k, (int)y, out + (size_t)k * 3);
                continue;
            }
            const __mmask16 inside = MP_DistortInside16(sx, sy, W, H);
            __m512i v[3];
            MP_DistortSample16(sx, sy, W, H, c.source, v);
            for (int k = 0; k < 3; ++k) v[k] = _mm512_maskz_mov_epi32(inside, v[k]);
            MP_DistortStore16(out + (size_t)x * 3, v[0], v[1], v[2]);
        }
        for (; x < W; ++x) MP_DistortPixel<Map>(c, x, (int)y, out + (size_t)x * 3);
    }
}
#pragma GCC diagnostic pop

// The plain worker of a Map with map16: sixteen pixels at a time when the processor (and the
// level limit) allow AVX-512, else MP_DistortPlainWorker.
template <class Map>
void MP_DistortPlainWorkerWide(TaskFuncParams job) {
    if (MP_SimdLevelInUse() != MP_SimdLevel::AVX512) {
        MP_DistortPlainWorker<Map>(job);
        return;
    }
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    MP_DistortRows16<Map>(c, job.ystart, job.yend);
}
