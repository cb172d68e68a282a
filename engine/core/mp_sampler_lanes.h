// The bilinear reads of mp_sampler.h for sixteen positions at a time with AVX-512: the same
// index rules and 14-bit integer blend lane by lane, so each lane gives the scalar sampler's
// value. Samples are gathered: red and green as one 32-bit word at the pixel, green and blue as
// one at the next sample, both inside the image. Callers choose these at run time through
// MP_SimdLevelInUse().
#pragma once

#include <immintrin.h>

#include <algorithm>
#include <cmath>

#include "core/mp_types.h"

// The AVX-512 intrinsics start some vectors from undefined values.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#define MP_SAMPLER_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl,avx512dq")))

// Index pairs of the four corners of a 3-sample image of width W: (x0, y0), (x0, y1), (x1, y0),
// (x1, y1) as sample indexes.
MP_SAMPLER_AVX512 inline void MP_BilinearCorners16(__m512i x0, __m512i x1, __m512i y0, __m512i y1, int W,
                                                   __m512i idx[4]) {
    const __m512i wv = _mm512_set1_epi32(W), three = _mm512_set1_epi32(3);
    const __m512i r0 = _mm512_mullo_epi32(y0, wv), r1 = _mm512_mullo_epi32(y1, wv);
    idx[0] = _mm512_mullo_epi32(_mm512_add_epi32(r0, x0), three);
    idx[1] = _mm512_mullo_epi32(_mm512_add_epi32(r1, x0), three);
    idx[2] = _mm512_mullo_epi32(_mm512_add_epi32(r0, x1), three);
    idx[3] = _mm512_mullo_epi32(_mm512_add_epi32(r1, x1), three);
}

// blend16 of one channel: the corners p (in MP_BilinearCorners16 order) between the rows by wy,
// then between the columns by wx.
MP_SAMPLER_AVX512 inline __m512i MP_BilinearBlend16(const __m512i p[4], __m512i wx, __m512i wy) {
    const __m512i full = _mm512_set1_epi32(16384);
    const __m512i vx = _mm512_sub_epi32(full, wx), vy = _mm512_sub_epi32(full, wy);
    const __m512i a =
        _mm512_srai_epi32(_mm512_add_epi32(_mm512_mullo_epi32(p[0], vy), _mm512_mullo_epi32(p[1], wy)), 14);
    const __m512i b =
        _mm512_srai_epi32(_mm512_add_epi32(_mm512_mullo_epi32(p[2], vy), _mm512_mullo_epi32(p[3], wy)), 14);
    return _mm512_srai_epi32(_mm512_add_epi32(_mm512_mullo_epi32(a, vx), _mm512_mullo_epi32(b, wx)), 14);
}

// Channels 0 .. n-1 of the four corners, gathered, then blended: v[c] = 0..65535.
template <int n>
MP_SAMPLER_AVX512 inline void MP_BilinearRead16(const u16* img, const __m512i idx[4], __m512i wx, __m512i wy,
                                                __m512i v[n]) {
    const __m512i lo = _mm512_set1_epi32(0xFFFF), one = _mm512_set1_epi32(1);
    __m512i p[3][4];
    for (int k = 0; k < 4; ++k) {
        const __m512i rg = _mm512_i32gather_epi32(idx[k], img, 2);
        p[0][k] = _mm512_and_si512(rg, lo);
        p[1][k] = _mm512_srli_epi32(rg, 16);
        if constexpr (n > 2) p[2][k] = _mm512_srli_epi32(_mm512_i32gather_epi32(_mm512_add_epi32(idx[k], one), img, 2), 16);
    }
    for (int c = 0; c < n; ++c) v[c] = MP_BilinearBlend16(p[c], wx, wy);
}

// The columns x0 <= x1, rows y0 <= y1 and weights of MP_SampleBilinearRGB16ToU32Clamp lane by
// lane: floor and floor + 1 clamped to the image, weights trunc((c - floor) x 16384).
struct MP_BilinearPairs16 {
    __m512i x0, x1, y0, y1, wx, wy;
};
MP_SAMPLER_AVX512 inline MP_BilinearPairs16 MP_BilinearClampPairs16(__m512 cx, __m512 cy, int W, int H) {
    const __m512 fx = _mm512_roundscale_ps(cx, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
    const __m512 fy = _mm512_roundscale_ps(cy, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
    const __m512i ix = _mm512_cvttps_epi32(fx), iy = _mm512_cvttps_epi32(fy);
    const __m512i zero = _mm512_setzero_si512(), one = _mm512_set1_epi32(1);
    const __m512i wmax = _mm512_set1_epi32(W - 1), hmax = _mm512_set1_epi32(H - 1);
    const __m512 q = _mm512_set1_ps(16384.0f);
    MP_BilinearPairs16 b;
    b.x0 = _mm512_min_epi32(_mm512_max_epi32(ix, zero), wmax);
    b.x1 = _mm512_min_epi32(_mm512_max_epi32(_mm512_add_epi32(ix, one), zero), wmax);
    b.y0 = _mm512_min_epi32(_mm512_max_epi32(iy, zero), hmax);
    b.y1 = _mm512_min_epi32(_mm512_max_epi32(_mm512_add_epi32(iy, one), zero), hmax);
    b.wx = _mm512_cvttps_epi32(_mm512_mul_ps(_mm512_sub_ps(cx, fx), q));
    b.wy = _mm512_cvttps_epi32(_mm512_mul_ps(_mm512_sub_ps(cy, fy), q));
    return b;
}

// The corners (MP_BilinearCorners16 order) and weights of MP_SampleBilinearRGB16ToU32Clamp lane
// by lane (MP_BilinearClampPairs16).
MP_SAMPLER_AVX512 inline void MP_BilinearClampCorners16(__m512 cx, __m512 cy, int W, int H, __m512i idx[4],
                                                        __m512i* wx, __m512i* wy) {
    const MP_BilinearPairs16 b = MP_BilinearClampPairs16(cx, cy, W, H);
    *wx = b.wx;
    *wy = b.wy;
    MP_BilinearCorners16(b.x0, b.x1, b.y0, b.y1, W, idx);
}

// Sixty-four samples from img + at, of an image of `samples` samples (those past its end as 0):
// the two registers of a window for in-register picks.
MP_SAMPLER_AVX512 inline void MP_LoadWindow64(const u16* img, size_t samples, int at, __m512i w[2]) {
    const size_t left = samples - (size_t)at;
    if (left >= 64) {
        w[0] = _mm512_loadu_si512(img + at);
        w[1] = _mm512_loadu_si512(img + at + 32);
        return;
    }
    const auto mask = [](size_t n) { return n >= 32 ? ~(__mmask32)0 : ((__mmask32)1 << n) - 1; };
    w[0] = _mm512_maskz_loadu_epi16(mask(left), img + at);
    w[1] = left > 32 ? _mm512_maskz_loadu_epi16(mask(left - 32), img + at + 32) : _mm512_setzero_si512();
}

// Channels 0 .. n-1 of the corners at columns x and rows y of sixteen lanes, from the windows w
// of rows y0, y0 + 1, ... (rows[0..rows-1]), each 64 samples from column x0: red and green as
// one pick of two words, blue as another; the rows the lanes do not use are skipped.
template <int n>
MP_SAMPLER_AVX512 inline void MP_PickCorner16(const __m512i w[][2], int rows, int y0, int x0, __m512i x, __m512i y,
                                              __m512i p[n]) {
    const __m512i o = _mm512_mullo_epi32(_mm512_sub_epi32(x, _mm512_set1_epi32(x0)), _mm512_set1_epi32(3));
    const __m512i rgIdx = _mm512_add_epi32(_mm512_add_epi32(o, _mm512_slli_epi32(o, 16)), _mm512_set1_epi32(0x10000));
    const __m512i bIdx = _mm512_add_epi32(o, _mm512_set1_epi32(2));
    __m512i rg = _mm512_setzero_si512(), b = _mm512_setzero_si512();
    for (int r = 0; r < rows; ++r) {
        const __mmask16 m = _mm512_cmpeq_epi32_mask(y, _mm512_set1_epi32(y0 + r));
        if (!m) continue;
        rg = _mm512_mask_blend_epi32(m, rg, _mm512_permutex2var_epi16(w[r][0], rgIdx, w[r][1]));
        if constexpr (n > 2)
            b = _mm512_mask_blend_epi32(m, b, _mm512_maskz_permutex2var_epi16(0x55555555u, w[r][0], bIdx, w[r][1]));
    }
    p[0] = _mm512_and_si512(rg, _mm512_set1_epi32(0xFFFF));
    p[1] = _mm512_srli_epi32(rg, 16);
    if constexpr (n > 2) p[2] = b;
}

// MP_BilinearRead16<n> (n = 2 or 3) of the corners at columns x0, x1 and rows y0, y1 of a W x H
// image without gathers where neighbouring lanes read neighbouring pixels: when all sixteen
// lanes' columns lie within 21 pixels (one window of 64 samples) and their rows within five,
// each row's window is loaded once and each corner picked from it by permutes (the same
// samples, so the same blend). False, with nothing read, where they do not fit (also where a
// wrapped pair spans the image).
template <int n>
MP_SAMPLER_AVX512 inline bool MP_BilinearReadNear16(const u16* img, int W, int H, __m512i x0, __m512i x1, __m512i y0,
                                                    __m512i y1, __m512i wx, __m512i wy, __m512i v[n]) {
    constexpr int kRows = 5;
    const int left = _mm512_reduce_min_epi32(_mm512_min_epi32(x0, x1));
    if ((_mm512_reduce_max_epi32(_mm512_max_epi32(x0, x1)) - left) * 3 + 2 > 63) return false;
    const int top = _mm512_reduce_min_epi32(_mm512_min_epi32(y0, y1));
    const int rows = _mm512_reduce_max_epi32(_mm512_max_epi32(y0, y1)) - top + 1;
    if (rows > kRows) return false;
    __m512i w[kRows][2];
    for (int r = 0; r < rows; ++r) MP_LoadWindow64(img, (size_t)W * H * 3, ((top + r) * W + left) * 3, w[r]);
    __m512i p[4][n];
    MP_PickCorner16<n>(w, rows, top, left, x0, y0, p[0]);
    MP_PickCorner16<n>(w, rows, top, left, x0, y1, p[1]);
    MP_PickCorner16<n>(w, rows, top, left, x1, y0, p[2]);
    MP_PickCorner16<n>(w, rows, top, left, x1, y1, p[3]);
    for (int c = 0; c < n; ++c) {
        const __m512i q[4] = {p[0][c], p[1][c], p[2][c], p[3][c]};
        v[c] = MP_BilinearBlend16(q, wx, wy);
    }
    return true;
}

// MP_SampleBilinearRGB16Clamp16 through MP_BilinearReadNear16 where its windows fit, else
// gathered: for maps that move neighbouring pixels by about the same amount.
MP_SAMPLER_AVX512 inline void MP_SampleBilinearRGB16ClampNear16(__m512 cx, __m512 cy, int W, int H, const u16* img,
                                                                __m512i v[3]) {
    const MP_BilinearPairs16 b = MP_BilinearClampPairs16(cx, cy, W, H);
    if (MP_BilinearReadNear16<3>(img, W, H, b.x0, b.x1, b.y0, b.y1, b.wx, b.wy, v)) return;
    __m512i idx[4];
    MP_BilinearCorners16(b.x0, b.x1, b.y0, b.y1, W, idx);
    MP_BilinearRead16<3>(img, idx, b.wx, b.wy, v);
}

// Sixteen bytes from each of img + at[0 .. 3] (sample indexes), one register.
MP_SAMPLER_AVX512 inline __m512i MP_Load4x16Bytes(const u16* img, const u32* at) {
    const __m128i* q[4];
    for (int k = 0; k < 4; ++k) q[k] = reinterpret_cast<const __m128i*>(img + at[k]);
    const __m256i lo = _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(q[0])), _mm_loadu_si128(q[1]), 1);
    const __m256i hi = _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(q[2])), _mm_loadu_si128(q[3]), 1);
    return _mm512_inserti64x4(_mm512_castsi256_si512(lo), hi, 1);
}

// The corners of an RGB48 image (`samples` samples) read by one 16-byte load a lane and row
// instead of gathers, for lanes whose right column is their left one's neighbour (x1 = x0 + 1):
// eight words from each lane's left corner, at sample indexes at0 (row y0) and at1 (row y1), hold
// both columns' red, green and blue. p[c][k] in MP_BilinearCorners16 order, 0..65535 a lane.
// False, with nothing read, where a load would pass the image's end (a lane at its last pixels).
MP_SAMPLER_AVX512 inline bool MP_BilinearPairsLoaded16(const u16* img, size_t samples, __m512i at0, __m512i at1,
                                                       __m512i p[3][4]) {
    if (samples < 8 || _mm512_cmpgt_epu32_mask(at1, _mm512_set1_epi32((int)(samples - 8)))) return false;
    alignas(64) u32 at[2][16];
    _mm512_store_si512(at[0], at0);
    _mm512_store_si512(at[1], at1);
    // The indexes are read back from memory, not taken out of the registers lane by lane.
    asm("" : "+m"(at));
    // Lanes 0..7 (and 8..15) as two registers each, lane i's word k at 8 i + k: first words 0..3
    // of the eight lanes (word k of lane i at 8 k + i), then words 4 and 5; a corner's sixteen
    // lanes are then one pick from the two halves' registers into the low word of each lane.
    alignas(64) static const u16 kFirst[32] = {0, 8, 16, 24, 32, 40, 48, 56, 1, 9, 17, 25, 33, 41, 49, 57,
                                               2, 10, 18, 26, 34, 42, 50, 58, 3, 11, 19, 27, 35, 43, 51, 59};
    alignas(64) static const u16 kSecond[32] = {4, 12, 20, 28, 36, 44, 52, 60, 5, 13, 21, 29, 37, 45, 53, 61,
                                                0, 0,  0,  0,  0,  0,  0,  0,  0, 0,  0,  0,  0,  0,  0,  0};
    const __m512i first = _mm512_load_si512(kFirst), second = _mm512_load_si512(kSecond);
    const __m512i lanes = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 32, 33, 34, 35, 36, 37, 38, 39);
    for (int r = 0; r < 2; ++r) {
        const __m512i z0 = MP_Load4x16Bytes(img, at[r]), z1 = MP_Load4x16Bytes(img, at[r] + 4);
        const __m512i z2 = MP_Load4x16Bytes(img, at[r] + 8), z3 = MP_Load4x16Bytes(img, at[r] + 12);
        const __m512i a01 = _mm512_permutex2var_epi16(z0, first, z1), a23 = _mm512_permutex2var_epi16(z2, first, z3);
        const __m512i b01 = _mm512_permutex2var_epi16(z0, second, z1), b23 = _mm512_permutex2var_epi16(z2, second, z3);
        for (int k = 0; k < 6; ++k) {
            const __m512i idx = _mm512_add_epi32(lanes, _mm512_set1_epi32(8 * (k & 3)));
            const __m512i v = k < 4 ? _mm512_maskz_permutex2var_epi16(0x55555555u, a01, idx, a23)
                                    : _mm512_maskz_permutex2var_epi16(0x55555555u, b01, idx, b23);
            p[k % 3][2 * (k / 3) + r] = v;
        }
    }
    return true;
}

// MP_SampleBilinearRGB16ToU32Clamp lane by lane: each row's two columns read by one 16-byte load
// a lane (MP_BilinearPairsLoaded16), the same samples without gathers. Where a lane's right
// column is not its left one's neighbour (clamped at the image's sides) or a load would pass the
// image's end, the sixteen lanes take the gathers.
MP_SAMPLER_AVX512 inline void MP_SampleBilinearRGB16Clamp16(__m512 cx, __m512 cy, int W, int H, const u16* img,
                                                            __m512i v[3]) {
    const MP_BilinearPairs16 b = MP_BilinearClampPairs16(cx, cy, W, H);
    if (!_mm512_cmpneq_epi32_mask(b.x1, _mm512_add_epi32(b.x0, _mm512_set1_epi32(1)))) {
        const __m512i wv = _mm512_set1_epi32(W), three = _mm512_set1_epi32(3);
        const __m512i at0 = _mm512_mullo_epi32(_mm512_add_epi32(_mm512_mullo_epi32(b.y0, wv), b.x0), three);
        const __m512i at1 = _mm512_mullo_epi32(_mm512_add_epi32(_mm512_mullo_epi32(b.y1, wv), b.x0), three);
        __m512i p[3][4];  // channel, corner in MP_BilinearCorners16 order
        if (MP_BilinearPairsLoaded16(img, (size_t)W * H * 3, at0, at1, p)) {
            for (int c = 0; c < 3; ++c) v[c] = MP_BilinearBlend16(p[c], b.wx, b.wy);
            return;
        }
    }
    __m512i idx[4];
    MP_BilinearCorners16(b.x0, b.x1, b.y0, b.y1, W, idx);
    MP_BilinearRead16<3>(img, idx, b.wx, b.wy, v);
}

// Rows the displaced reads of row y can reach: its own and `reach` above and below, within the
// image. An empty range (first > last) where the reach is too wide to prefetch.
struct MP_DisplacedRows {
    int first, last;
};
inline MP_DisplacedRows MP_DisplacedRowsOf(int y, int H, float displacement) {
    constexpr float kMostRows = 16.0f;
    const float d = std::fabs(displacement);
    if (!(d <= kMostRows)) return {0, -1};
    const int reach = (int)std::ceil(d) + 1;
    return {std::max(y - reach, 0), std::min(y + reach, H - 1)};
}

// The source rows of MP_DisplacedRowsOf from three blocks of sixteen pixels after x on, two cache
// lines a row (a block moves 96 bytes): the displaced reads jump between these rows, more of them
// than the hardware's stream prefetch follows. Nothing near the row's end.
MP_SAMPLER_AVX512 inline void MP_PrefetchDisplacedRows(const u16* img, int W, MP_DisplacedRows rows, int x) {
    if (x + 64 >= W) return;
    for (int r = rows.first; r <= rows.last; ++r) {
        const char* q = reinterpret_cast<const char*>(img + ((size_t)r * W + x + 48) * 3);
        _mm_prefetch(q, _MM_HINT_T0);
        _mm_prefetch(q + 64, _MM_HINT_T0);
    }
}

// Channel ch (0..2) alone of MP_SampleBilinearRGB16Clamp16, gathered as in MP_BilinearRead16.
MP_SAMPLER_AVX512 inline __m512i MP_SampleBilinearChannelClamp16(__m512 cx, __m512 cy, int W, int H, const u16* img,
                                                                 int ch) {
    __m512i idx[4], wx, wy, p[4];
    MP_BilinearClampCorners16(cx, cy, W, H, idx, &wx, &wy);
    const __m512i step = _mm512_set1_epi32(ch == 2 ? 1 : 0);
    for (int k = 0; k < 4; ++k) {
        const __m512i w = _mm512_i32gather_epi32(_mm512_add_epi32(idx[k], step), img, 2);
        p[k] = ch == 0 ? _mm512_and_si512(w, _mm512_set1_epi32(0xFFFF)) : _mm512_srli_epi32(w, 16);
    }
    return MP_BilinearBlend16(p, wx, wy);
}

// mp_sampler_detail::wrapPair lane by lane: the coordinate is raised by the size until it is not
// negative, the floor lowered by the size until it is inside.
MP_SAMPLER_AVX512 inline void MP_WrapPair16(__m512 c, int size, __m512i* i0, __m512i* i1, __m512i* frac) {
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
// MP_SampleBilinearGreen8WrapToInt of an 8-bit RGB image (width W) at sixteen columns u of one
// row whose wrapped pair (row indexes y0, y1, weight fy) the caller resolved once.
MP_SAMPLER_AVX512 inline __m512i MP_SampleGreen8WrapRow16(const u8* img, int W, __m512 u, int y0, int y1, int fy) {
    __m512i x0, x1, fx;
    MP_WrapPair16(u, W, &x0, &x1, &fx);
    const __m512i r0 = _mm512_set1_epi32(y0 * W), r1 = _mm512_set1_epi32(y1 * W);
    const __m512i corner[4] = {_mm512_add_epi32(r0, x0), _mm512_add_epi32(r1, x0), _mm512_add_epi32(r0, x1),
                               _mm512_add_epi32(r1, x1)};
    // Green of each texel from the word two bytes before it (from the image's start for the
    // first texel), shifted to the green byte: no read past the texel's blue.
    __m512i p[4];
    for (int k = 0; k < 4; ++k) {
        const __m512i green = _mm512_add_epi32(_mm512_mullo_epi32(corner[k], _mm512_set1_epi32(3)), _mm512_set1_epi32(1));
        const __m512i at = _mm512_max_epi32(_mm512_sub_epi32(green, _mm512_set1_epi32(2)), _mm512_setzero_si512());
        const __m512i shift = _mm512_slli_epi32(_mm512_sub_epi32(green, at), 3);
        p[k] = _mm512_and_si512(_mm512_srlv_epi32(_mm512_i32gather_epi32(at, img, 1), shift), _mm512_set1_epi32(0xFF));
    }
    // blend8: rows first (shift 6 onto the x256 scale), then columns.
    const __m512i q = _mm512_set1_epi32(16384), vfy = _mm512_set1_epi32(fy), gy = _mm512_sub_epi32(q, vfy);
    const __m512i a = _mm512_srai_epi32(_mm512_add_epi32(_mm512_mullo_epi32(p[0], gy), _mm512_mullo_epi32(p[1], vfy)), 6);
    const __m512i b = _mm512_srai_epi32(_mm512_add_epi32(_mm512_mullo_epi32(p[2], gy), _mm512_mullo_epi32(p[3], vfy)), 6);
    return _mm512_srai_epi32(_mm512_add_epi32(_mm512_mullo_epi32(a, _mm512_sub_epi32(q, fx)), _mm512_mullo_epi32(b, fx)),
                             14);
}

// Sixteen RGB48 pixels from three channel vectors (the low 16 bits of each lane).
MP_SAMPLER_AVX512 inline void MP_StoreRGB48x16(u16* out, __m512i r, __m512i g, __m512i b) {
    alignas(64) static const u16 kOut[64] = {
        0,  1,  32, 2,  3,  34, 4,  5,  36, 6,  7,  38, 8,  9,  40, 10, 11, 42, 12, 13, 44, 14,
        15, 46, 16, 17, 48, 18, 19, 50, 20, 21, 52, 22, 23, 54, 24, 25, 56, 26, 27, 58, 28, 29,
        60, 30, 31, 62, 0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0};
    const __m512i rg = _mm512_mask_blend_epi16(0xAAAAAAAAu, r, _mm512_slli_epi32(g, 16));
    _mm512_storeu_si512(out, _mm512_permutex2var_epi16(rg, _mm512_load_si512(kOut), b));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 32),
                        _mm512_castsi512_si256(_mm512_permutex2var_epi16(rg, _mm512_load_si512(kOut + 32), b)));
}

// For the samples 16 k .. 16 k + 15 of sixteen RGB48 pixels: the pixel each belongs to (a
// permute index that spreads a per-pixel vector over the interleaved samples).
MP_SAMPLER_AVX512 inline __m512i MP_SampleOwners16(int k) {
    const __m512i l = _mm512_add_epi32(_mm512_set_epi32(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0),
                                       _mm512_set1_epi32(16 * k));
    // l / 3 for l below 48: (l x 43) >> 7.
    return _mm512_srli_epi32(_mm512_mullo_epi32(l, _mm512_set1_epi32(43)), 7);
}

// Sixteen RGB48 pixels from `in` to `out`, each sample times its pixel's factor f, below 0 to 0,
// with Top above 65535 to 65535, truncated. The samples keep their places: the factors are
// spread over them instead.
template <bool Top>
MP_SAMPLER_AVX512 inline void MP_ScaleRGB48x16(const u16* in, u16* out, __m512 f) {
    const __m512 zero = _mm512_setzero_ps(), top = _mm512_set1_ps(65535.0f);
    for (int j = 0; j < 3; ++j) {
        const __m512i s = _mm512_cvtepu16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 16 * j)));
        __m512 v = _mm512_max_ps(_mm512_mul_ps(_mm512_cvtepi32_ps(s), _mm512_permutexvar_ps(MP_SampleOwners16(j), f)), zero);
        if (Top) v = _mm512_min_ps(v, top);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 16 * j), _mm512_cvtepi32_epi16(_mm512_cvttps_epi32(v)));
    }
}

// Sixteen RGB48 pixels as three channel vectors (0..65535 in 32-bit lanes).
MP_SAMPLER_AVX512 inline void MP_LoadRGB48x16(const u16* in, __m512i v[3]) {
    alignas(64) static const u16 kIn[32] = {
        0,  0, 3,  0, 6,  0, 9,  0, 12, 0, 15, 0, 18, 0, 21, 0, 24, 0, 27, 0, 30, 0,
        33, 0, 36, 0, 39, 0, 42, 0, 45, 0};
    const __m512i lo = _mm512_loadu_si512(in);
    const __m512i hi = _mm512_castsi256_si512(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 32)));
    const __m512i idx = _mm512_load_si512(kIn);
    for (int c = 0; c < 3; ++c)
        v[c] = _mm512_maskz_permutex2var_epi16(0x55555555u, lo, _mm512_add_epi16(idx, _mm512_set1_epi16((short)c)), hi);
}

// Folds a running minimum and maximum of 16-bit samples, kept lane by lane over a pass, into *lo
// and *hi (the range a pass takes as it writes).
MP_SAMPLER_AVX512 inline void MP_FoldRange32(__m512i mn, __m512i mx, u16* lo, u16* hi) {
    alignas(64) u16 a[32], b[32];
    _mm512_store_si512(a, mn);
    _mm512_store_si512(b, mx);
    for (int k = 0; k < 32; ++k) *lo = std::min(*lo, a[k]), *hi = std::max(*hi, b[k]);
}
#pragma GCC diagnostic pop
