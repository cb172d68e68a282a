// Glass pane (a tiled structure texture displaces and shades the picture) and the wave
// distortion (moving water with luminance-dependent highlights).
#include <algorithm>
#include <cmath>

#include "core/mp_buffers.h"
#include "core/mp_helpers.h"
#include "filters/distort/mp_distort.h"
#include "filters/distort/mp_distort_lanes.h"
#include "filters/distort/mp_distort_rows.h"
#include "filters/distort/mp_prefetch_rows16.h"
#include "framework/mp_spline.h"
#include "framework/mp_drivers.h"

namespace {

// ---------------------------------------------------------------------------------------------
// Glass pane. Texture slot 2: RGB48, red and green carry the structure (0.5 is flat).
enum { GL_AX, GL_AY, GL_OX, GL_OY, GL_GX, GL_GY, GL_Q, GL_L, GL_LX, GL_LY };
enum { GL_TW, GL_TH };

constexpr int kGlassSlot = 2;

struct GlassMap : MP_DistortDefaults {
    static constexpr int comboSlot = 3, regionSlot = 4;
    static constexpr int progressEvery = 4;
    static int prepare(MP_FilterJobContext& c, Params* p) {
        // A slot of another format or without pixels counts as empty.
        const u16* tex = static_cast<const u16*>(MP_GetTexturePixels(kGlassSlot));
        const int tw = MP_GetTextureWidth(kGlassSlot), th = MP_GetTextureHeight(kGlassSlot);
        if (!tex || tw < 1 || th < 1 || MP_GetTextureBytesPerPixel(kGlassSlot) != 6) return MP_OUTOFMEMORY;
        const float W = (float)c.width, H = (float)c.height;
        const float structure = p->p[0][0] * 2.5f + 0.1f;
        const float refraction = p->p[1][0];
        const float lx = p->p[2][0] - 0.5f, ly = p->p[2][1] - 0.5f;
        c.aux = tex;
        c.i[GL_TW] = tw;
        c.i[GL_TH] = th;
        c.f[GL_AX] = (1.0f / W) * structure * (float)tw;
        c.f[GL_AY] = (1.0f / H) * structure * (float)th;
        c.f[GL_OX] = W * 0.5f * c.f[GL_AX];
        c.f[GL_OY] = H * 0.5f * c.f[GL_AY];
        c.f[GL_GX] = W * 0.05f * refraction;
        c.f[GL_GY] = H * 0.05f * refraction;
        c.f[GL_Q] = refraction * refraction;
        c.f[GL_L] = lx * lx + ly * ly + 1.0f;
        c.f[GL_LX] = lx;
        c.f[GL_LY] = ly;
        return MP_SUCCESS;
    }
    static void pixel(const MP_FilterJobContext& c, int x, int y, u16 out[3]) {
        const float fx = (float)x, fy = (float)y;
        float t[3];
        MP_SampleBilinearRGB16Wrap(t, fx * c.f[GL_AX] - c.f[GL_OX], fy * c.f[GL_AY] - c.f[GL_OY], c.i[GL_TW],
                                   c.i[GL_TH], c.aux);
        const float nx = -(t[0] * 4.0f - 2.0f), ny = -(t[1] * 4.0f - 2.0f);
        const float s = ny * c.f[GL_LY] + nx * c.f[GL_LX] + 1.0f;
        const float shade = s > 0.0f ? s / sqrtf((ny * ny + nx * nx + 1.0f) * c.f[GL_L]) : 0.0f;
        const float sx = (t[0] - 0.5f) * c.f[GL_GX] + fx;
        const float sy = (t[1] - 0.5f) * c.f[GL_GY] + fy;
        float col[3];
        MP_SampleBilinearRGB16(col, sx, sy, (int)c.width, (int)c.height, c.source);
        const float g = (shade - 0.5f) * c.f[GL_Q] + 1.0f;
        for (int k = 0; k < 3; ++k) out[k] = (u16)(MP_FrameClamp01(col[k] * g) * 65535.0f);
    }
};

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"

// Texture widths whose rows the lanes blend once per row (two channels of 16 bits on the stack,
// with room for a window of 64 past the last texel).
constexpr int kGlassRowTexels = 4096;

// The structure's two rows of picture row y blended by their weight, red and green apart, each
// texel's value less 32768 (the first step of the bilinear read, exact): rows[0] red, rows[1]
// green, kGlassRowTexels + 64 entries each. The row of the wrapped pair is that of the lanes.
MP_DISTORT_AVX512 void glassBlendRow(const MP_FilterJobContext& c, int y, int lo, int hi,
                                     i16 (*rows)[kGlassRowTexels + 64]) {
    const int tw = c.i[GL_TW];
    const __m512 ty = _mm512_sub_ps(_mm512_mul_ps(_mm512_set1_ps((float)y), _mm512_set1_ps(c.f[GL_AY])),
                                    _mm512_set1_ps(c.f[GL_OY]));
    __m512i y0, y1, wy;
    MP_WrapPair16(ty, c.i[GL_TH], &y0, &y1, &wy);
    const int r0 = _mm_cvtsi128_si32(_mm512_castsi512_si128(y0)), r1 = _mm_cvtsi128_si32(_mm512_castsi512_si128(y1));
    const int w = _mm_cvtsi128_si32(_mm512_castsi512_si128(wy)), v = 16384 - w;
    const u16* t0 = static_cast<const u16*>(c.aux) + (size_t)r0 * tw * 3;
    const u16* t1 = static_cast<const u16*>(c.aux) + (size_t)r1 * tw * 3;
    for (int i = lo; i < hi; ++i)
        for (int k = 0; k < 2; ++k) rows[k][i] = (i16)((((int)t0[i * 3 + k] * v + (int)t1[i * 3 + k] * w) >> 14) - 32768);
}

// The texel columns [*lo, *hi) that the blocks from x0 to x1 (a multiple of 16 apart) read from
// the blended row: 64 from each block's first lane's left column on, so from the first block's
// to 64 past the last block's while those rise; the whole row where they wrap.
MP_DISTORT_AVX512 void glassStripTexels(const MP_FilterJobContext& c, int x0, int x1, int* lo, int* hi) {
    const int tw = c.i[GL_TW];
    int first = -1, previous = -1;
    for (int x = x0; x < x1; x += 16) {
        const __m512 fx = _mm512_add_ps(_mm512_set1_ps((float)x), MP_LaneIndexPs());
        const __m512 tx = _mm512_sub_ps(_mm512_mul_ps(fx, _mm512_set1_ps(c.f[GL_AX])), _mm512_set1_ps(c.f[GL_OX]));
        __m512i i0, i1, w;
        MP_WrapPair16(tx, tw, &i0, &i1, &w);
        const int left = _mm_cvtsi128_si32(_mm512_castsi512_si128(i0));
        if (left < previous) {
            *lo = 0, *hi = tw;
            return;
        }
        if (first < 0) first = left;
        previous = left;
    }
    *lo = std::max(first, 0);
    *hi = std::min(previous + 64, tw);
}

// Red and green of the structure at the columns x0, x1 (weight wx) of sixteen lanes from the
// blended rows, where all columns lie within 64 texels from the first lane's x0: each channel's
// window loaded once, both columns picked as the two words of a lane and blended by one pair
// product (as MP_DistortBlendPairs16). False, with nothing read, where they do not fit.
MP_DISTORT_AVX512 inline bool glassRowTexels16(const i16 (*rows)[kGlassRowTexels + 64], __m512i x0, __m512i x1,
                                               __m512i wx, __m512i rg[2]) {
    const int left = _mm_cvtsi128_si32(_mm512_castsi512_si128(x0));
    const __m512i l = _mm512_set1_epi32(left), reach = _mm512_set1_epi32(63);
    const __m512i c0 = _mm512_sub_epi32(x0, l), c1 = _mm512_sub_epi32(x1, l);
    if (_mm512_cmpgt_epu32_mask(c0, reach) | _mm512_cmpgt_epu32_mask(c1, reach)) return false;
    const __m512i idx = _mm512_or_si512(c0, _mm512_slli_epi32(c1, 16)), pairs = MP_DistortWeightPairs16(wx);
    for (int k = 0; k < 2; ++k) {
        const __m512i lo = _mm512_loadu_si512(rows[k] + left), hi = _mm512_loadu_si512(rows[k] + left + 32);
        const __m512i ab = _mm512_permutex2var_epi16(lo, idx, hi);
        rg[k] = _mm512_add_epi32(_mm512_srai_epi32(_mm512_madd_epi16(ab, pairs), 14), _mm512_set1_epi32(32768));
    }
    return true;
}

// GlassMap::pixel for sixteen pixels x .. x + 15 of row y, lane by lane in its float order; the
// structure from the row's blended texels where given.
MP_DISTORT_AVX512 void glassPixels16(const MP_FilterJobContext& c, int x, int y, u16* out,
                                     const i16 (*rows)[kGlassRowTexels + 64]) {
    const __m512 fx = _mm512_add_ps(_mm512_set1_ps((float)x), MP_LaneIndexPs()), fy = _mm512_set1_ps((float)y);
    const __m512 tx = _mm512_sub_ps(_mm512_mul_ps(fx, _mm512_set1_ps(c.f[GL_AX])), _mm512_set1_ps(c.f[GL_OX]));
    // Red and green of the structure, wrapped bilinear.
    __m512i x0, x1, wx, rg[2];
    MP_WrapPair16(tx, c.i[GL_TW], &x0, &x1, &wx);
    if (!rows || !glassRowTexels16(rows, x0, x1, wx, rg)) {
        const __m512 ty = _mm512_sub_ps(_mm512_mul_ps(fy, _mm512_set1_ps(c.f[GL_AY])), _mm512_set1_ps(c.f[GL_OY]));
        __m512i y0, y1, wy, idx[4];
        MP_WrapPair16(ty, c.i[GL_TH], &y0, &y1, &wy);
        const u16* tex = static_cast<const u16*>(c.aux);
        if (!MP_BilinearReadNear16<2>(tex, c.i[GL_TW], c.i[GL_TH], x0, x1, y0, y1, wx, wy, rg)) {
            MP_BilinearCorners16(x0, x1, y0, y1, c.i[GL_TW], idx);
            MP_BilinearRead16<2>(tex, idx, wx, wy, rg);
        }
    }
    const __m512 inv = _mm512_set1_ps(MP_U16_TO_F);
    const __m512 t[2] = {_mm512_mul_ps(_mm512_cvtepi32_ps(rg[0]), inv), _mm512_mul_ps(_mm512_cvtepi32_ps(rg[1]), inv)};
    const __m512 one = _mm512_set1_ps(1.0f), half = _mm512_set1_ps(0.5f), sign = _mm512_set1_ps(-0.0f);
    const __m512 four = _mm512_set1_ps(4.0f), two = _mm512_set1_ps(2.0f);
    const __m512 nx = _mm512_xor_ps(_mm512_sub_ps(_mm512_mul_ps(t[0], four), two), sign);
    const __m512 ny = _mm512_xor_ps(_mm512_sub_ps(_mm512_mul_ps(t[1], four), two), sign);
    const __m512 s = _mm512_add_ps(
        _mm512_add_ps(_mm512_mul_ps(ny, _mm512_set1_ps(c.f[GL_LY])), _mm512_mul_ps(nx, _mm512_set1_ps(c.f[GL_LX]))),
        one);
    const __m512 len = _mm512_sqrt_ps(_mm512_mul_ps(
        _mm512_add_ps(_mm512_add_ps(_mm512_mul_ps(ny, ny), _mm512_mul_ps(nx, nx)), one), _mm512_set1_ps(c.f[GL_L])));
    const __m512 shade =
        _mm512_maskz_div_ps(_mm512_cmp_ps_mask(s, _mm512_setzero_ps(), _CMP_GT_OQ), s, len);
    const __m512 sx = _mm512_add_ps(_mm512_mul_ps(_mm512_sub_ps(t[0], half), _mm512_set1_ps(c.f[GL_GX])), fx);
    const __m512 sy = _mm512_add_ps(_mm512_mul_ps(_mm512_sub_ps(t[1], half), _mm512_set1_ps(c.f[GL_GY])), fy);
    __m512i col[3];
    MP_DistortSample16(sx, sy, (int)c.width, (int)c.height, c.source, 0xFFFF, col);
    const __m512 g = _mm512_add_ps(_mm512_mul_ps(_mm512_sub_ps(shade, half), _mm512_set1_ps(c.f[GL_Q])), one);
    const __m512 k65535 = _mm512_set1_ps(65535.0f), zero = _mm512_setzero_ps();
    __m512i o[3];
    for (int k = 0; k < 3; ++k) {
        const __m512 v = _mm512_mul_ps(_mm512_mul_ps(_mm512_cvtepi32_ps(col[k]), inv), g);
        // MP_FrameClamp01: v > 0 ? min(v, 1) : 0 (0 for NaN).
        const __m512 cl = _mm512_mask_blend_ps(_mm512_cmp_ps_mask(v, one, _CMP_LT_OQ), one, v);
        const __m512 r = _mm512_mask_blend_ps(_mm512_cmp_ps_mask(v, zero, _CMP_GT_OQ), zero, cl);
        o[k] = _mm512_cvttps_epi32(_mm512_mul_ps(r, k65535));
    }
    MP_StoreRGB48x16(out, o[0], o[1], o[2]);
}
#pragma GCC diagnostic pop

// mp_sampler_detail::wrapPair of eight coordinates (as MP_WrapPair16).
MP_DISTORT_AVX2 inline void glassWrapPair8(__m256 c, int size, __m256i* i0, __m256i* i1, __m256i* frac) {
    const __m256 sf = _mm256_set1_ps((float)size);
    for (;;) {
        const __m256 neg = _mm256_cmp_ps(c, _mm256_setzero_ps(), _CMP_LT_OQ);
        if (_mm256_testz_ps(neg, neg)) break;
        c = _mm256_blendv_ps(c, _mm256_add_ps(c, sf), neg);
    }
    const __m256 f = _mm256_floor_ps(c);
    const __m256i s = _mm256_set1_epi32(size), below = _mm256_set1_epi32(size - 1);
    __m256i i = _mm256_cvttps_epi32(f);
    for (;;) {
        const __m256i big = _mm256_cmpgt_epi32(i, below);
        if (_mm256_testz_si256(big, big)) break;
        i = _mm256_sub_epi32(i, _mm256_and_si256(big, s));
    }
    __m256i j = _mm256_add_epi32(i, _mm256_set1_epi32(1));
    j = _mm256_sub_epi32(j, _mm256_and_si256(_mm256_cmpeq_epi32(j, s), s));
    *i0 = i;
    *i1 = j;
    *frac = _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_sub_ps(c, f), _mm256_set1_ps(16384.0f)));
}

// A picture row's blend of the structure's two rows (the first step of GlassMap::pixel's bilinear
// read, exact), red and green apart, for the texel columns [lo, hi); entries from tw on hold the
// row's first texels again (the wrapped pairs). Empty (hi = lo) where the structure is too wide.
constexpr int kGlassBlendTexels = 4096;
struct GlassRowBlend {
    int lo, hi;
    alignas(32) i32 v[2][kGlassBlendTexels + 16];
};

// The blend of the columns [lo, hi) of picture row y into row (hi at most tw + 8).
MP_DISTORT_AVX2 void glassBlendColumns(const MP_FilterJobContext& c, int y, int lo, int hi, GlassRowBlend* row) {
    const int tw = c.i[GL_TW], th = c.i[GL_TH];
    const __m256 ty = _mm256_sub_ps(_mm256_mul_ps(_mm256_set1_ps((float)y), _mm256_set1_ps(c.f[GL_AY])),
                                    _mm256_set1_ps(c.f[GL_OY]));
    __m256i y0, y1, wy;
    glassWrapPair8(ty, th, &y0, &y1, &wy);
    const int r0 = _mm256_cvtsi256_si32(y0), r1 = _mm256_cvtsi256_si32(y1), w = _mm256_cvtsi256_si32(wy);
    row->lo = row->hi = 0;
    if (r0 < 0 || r0 > th - 1) return;
    const int v = 16384 - w;
    const u16* t0 = static_cast<const u16*>(c.aux) + (size_t)r0 * tw * 3;
    const u16* t1 = static_cast<const u16*>(c.aux) + (size_t)r1 * tw * 3;
    for (int i = lo; i < hi; ++i) {
        const int e = i < tw ? i : i % tw;
        for (int k = 0; k < 2; ++k) row->v[k][i] = ((int)t0[e * 3 + k] * v + (int)t1[e * 3 + k] * w) >> 14;
    }
    row->lo = lo, row->hi = hi;
}

// The blended columns x0 and x0 + 1 (the wrapped pair's second column) of eight lanes from the
// row's blend: one window of eight entries per channel from the first lane's column, picked by
// lane. False, with nothing made, where a lane's columns lie outside that window or the blend.
MP_DISTORT_AVX2 __attribute__((always_inline)) inline bool glassRowColumns8(const GlassRowBlend* row, __m256i x0,
                                                                             __m256i a[2], __m256i b[2]) {
    if (!row) return false;
    const int base = _mm256_cvtsi256_si32(x0);
    const __m256i d = _mm256_sub_epi32(x0, _mm256_set1_epi32(base));
    const __m256i six = _mm256_set1_epi32(6);
    if (base < row->lo || base + 8 > row->hi ||
        !_mm256_testc_si256(_mm256_cmpeq_epi32(_mm256_min_epu32(d, six), d), _mm256_set1_epi32(-1)))
        return false;
    const __m256i d1 = _mm256_add_epi32(d, _mm256_set1_epi32(1));
    for (int k = 0; k < 2; ++k) {
        const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row->v[k] + base));
        a[k] = _mm256_permutevar8x32_epi32(w, d);
        b[k] = _mm256_permutevar8x32_epi32(w, d1);
    }
    return true;
}

// The first steps of GlassMap::pixel for the eight pixels x .. x + 7 of row y, lane by lane in its
// float order: the structure's red and green (each column's blend of its two rows from the row's
// blend where the lanes fit it, else by gathers of both words at each corner), blended in 32-bit
// lanes as blend16, into the picture's sample positions sx, sy and the gain g. False,
// with nothing made, where a structure index falls outside it (a coordinate that is not finite).
MP_DISTORT_AVX2 __attribute__((always_inline)) inline bool glassShade8(const MP_FilterJobContext& c, int x, int y,
                                                                        const GlassRowBlend* row, __m256* sx,
                                                                        __m256* sy, __m256* g) {
    const int tw = c.i[GL_TW], th = c.i[GL_TH];
    const __m256 fx = _mm256_add_ps(_mm256_set1_ps((float)x), MP_LaneIndex8()), fy = _mm256_set1_ps((float)y);
    const __m256 tx = _mm256_sub_ps(_mm256_mul_ps(fx, _mm256_set1_ps(c.f[GL_AX])), _mm256_set1_ps(c.f[GL_OX]));
    const __m256 ty = _mm256_sub_ps(_mm256_mul_ps(fy, _mm256_set1_ps(c.f[GL_AY])), _mm256_set1_ps(c.f[GL_OY]));
    __m256i x0, x1, wx, y0, y1, wy;
    glassWrapPair8(tx, tw, &x0, &x1, &wx);
    glassWrapPair8(ty, th, &y0, &y1, &wy);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i outside = _mm256_or_si256(
        _mm256_or_si256(_mm256_cmpgt_epi32(zero, x0), _mm256_cmpgt_epi32(x0, _mm256_set1_epi32(tw - 1))),
        _mm256_or_si256(_mm256_cmpgt_epi32(zero, y0), _mm256_cmpgt_epi32(y0, _mm256_set1_epi32(th - 1))));
    if (!_mm256_testz_si256(outside, outside)) return false;
    // Each column's blend of the structure's two rows (the first step of the bilinear read),
    // from the row's blended texels where given, else by gathers of both words at each corner.
    __m256i a[2], b[2];
    if (!glassRowColumns8(row, x0, a, b)) {
        const __m256i twv = _mm256_set1_epi32(tw), three = _mm256_set1_epi32(3);
        const __m256i r0 = _mm256_mullo_epi32(y0, twv), r1 = _mm256_mullo_epi32(y1, twv);
        const __m256i corner[4] = {_mm256_add_epi32(r0, x0), _mm256_add_epi32(r1, x0), _mm256_add_epi32(r0, x1),
                                   _mm256_add_epi32(r1, x1)};
        const int* tex = reinterpret_cast<const int*>(c.aux);
        __m256i p[2][4];
        for (int k = 0; k < 4; ++k) {
            const __m256i rg = _mm256_i32gather_epi32(tex, _mm256_mullo_epi32(corner[k], three), 2);
            p[0][k] = _mm256_and_si256(rg, _mm256_set1_epi32(0xFFFF));
            p[1][k] = _mm256_srli_epi32(rg, 16);
        }
        const __m256i vy = _mm256_sub_epi32(_mm256_set1_epi32(16384), wy);
        for (int k = 0; k < 2; ++k) {
            a[k] = _mm256_srai_epi32(
                _mm256_add_epi32(_mm256_mullo_epi32(p[k][0], vy), _mm256_mullo_epi32(p[k][1], wy)), 14);
            b[k] = _mm256_srai_epi32(
                _mm256_add_epi32(_mm256_mullo_epi32(p[k][2], vy), _mm256_mullo_epi32(p[k][3], wy)), 14);
        }
    }
    const __m256i vx = _mm256_sub_epi32(_mm256_set1_epi32(16384), wx);
    const __m256 inv = _mm256_set1_ps(MP_U16_TO_F);
    __m256 t[2];
    for (int k = 0; k < 2; ++k) {
        const __m256i v =
            _mm256_srai_epi32(_mm256_add_epi32(_mm256_mullo_epi32(a[k], vx), _mm256_mullo_epi32(b[k], wx)), 14);
        t[k] = _mm256_mul_ps(_mm256_cvtepi32_ps(v), inv);
    }
    const __m256 one = _mm256_set1_ps(1.0f), half = _mm256_set1_ps(0.5f), sign = _mm256_set1_ps(-0.0f);
    const __m256 four = _mm256_set1_ps(4.0f), two = _mm256_set1_ps(2.0f);
    const __m256 nx = _mm256_xor_ps(_mm256_sub_ps(_mm256_mul_ps(t[0], four), two), sign);
    const __m256 ny = _mm256_xor_ps(_mm256_sub_ps(_mm256_mul_ps(t[1], four), two), sign);
    const __m256 s = _mm256_add_ps(
        _mm256_add_ps(_mm256_mul_ps(ny, _mm256_set1_ps(c.f[GL_LY])), _mm256_mul_ps(nx, _mm256_set1_ps(c.f[GL_LX]))),
        one);
    const __m256 len = _mm256_sqrt_ps(_mm256_mul_ps(
        _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(ny, ny), _mm256_mul_ps(nx, nx)), one), _mm256_set1_ps(c.f[GL_L])));
    const __m256 shade = _mm256_and_ps(_mm256_cmp_ps(s, _mm256_setzero_ps(), _CMP_GT_OQ), _mm256_div_ps(s, len));
    *sx = _mm256_add_ps(_mm256_mul_ps(_mm256_sub_ps(t[0], half), _mm256_set1_ps(c.f[GL_GX])), fx);
    *sy = _mm256_add_ps(_mm256_mul_ps(_mm256_sub_ps(t[1], half), _mm256_set1_ps(c.f[GL_GY])), fy);
    *g = _mm256_add_ps(_mm256_mul_ps(_mm256_sub_ps(shade, half), _mm256_set1_ps(c.f[GL_Q])), one);
    return true;
}

// The last steps of GlassMap::pixel: the picture's samples col (0..65535 a lane) times the gain
// g, clamped to 0..1, as output words o.
MP_DISTORT_AVX2 __attribute__((always_inline)) inline void glassFinish8(const __m256i col[3], __m256 g, __m256i o[3]) {
    const __m256 inv = _mm256_set1_ps(MP_U16_TO_F), one = _mm256_set1_ps(1.0f);
    const __m256 k65535 = _mm256_set1_ps(65535.0f), fzero = _mm256_setzero_ps();
    for (int k = 0; k < 3; ++k) {
        const __m256 v = _mm256_mul_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(col[k]), inv), g);
        // MP_FrameClamp01: v > 0 ? min(v, 1) : 0 (0 for NaN).
        const __m256 cl = _mm256_blendv_ps(one, v, _mm256_cmp_ps(v, one, _CMP_LT_OQ));
        const __m256 r = _mm256_blendv_ps(fzero, cl, _mm256_cmp_ps(v, fzero, _CMP_GT_OQ));
        o[k] = _mm256_cvttps_epi32(_mm256_mul_ps(r, k65535));
    }
}

// Columns [x0, x1) (whole blocks of eight) of row y in two stages over runs of up to sixteen
// blocks, as MP_DistortStagedStripBy8: first every block's structure, gain and clamped sampler
// plan, then each block's loads, blends and stores, the source rows below asked for ahead. A
// block whose structure falls outside goes GlassMap::pixel's way; one whose plan fails takes the
// scalar sampler lane by lane (both in the first stage).
MP_DISTORT_AVX2 void glassStagedRow8(const MP_FilterJobContext& c, int y, int x0, int x1, GlassRowBlend* blend) {
    constexpr int kRun = 16;
    const int W = (int)c.width, H = (int)c.height;
    const size_t stride = (size_t)W * 3;
    u16* out = c.destination + (size_t)y * stride;
    MP_BilinearPlan8 plan[kRun];
    __m256 gain[kRun];
    bool planned[kRun];
    // The blend of the texel columns the blocks' lanes read while those rise from the first
    // block's to the last block's (the whole row where they wrap).
    const GlassRowBlend* row = nullptr;
    if (blend && x1 > x0) {
        const int tw = c.i[GL_TW];
        const auto column = [&](int x) MP_DISTORT_AVX2 {
            const __m256 tx = _mm256_sub_ps(_mm256_mul_ps(_mm256_set1_ps((float)x), _mm256_set1_ps(c.f[GL_AX])),
                                            _mm256_set1_ps(c.f[GL_OX]));
            __m256i i0, i1, w;
            glassWrapPair8(tx, tw, &i0, &i1, &w);
            return _mm256_cvtsi256_si32(i0);
        };
        const int first = column(x0), last = column(x1 - 1);
        if (first >= 0 && last >= 0 && first < tw && last < tw) {
            if (last >= first) glassBlendColumns(c, y, first, std::min(last + 8, tw + 8), blend);
            else glassBlendColumns(c, y, 0, tw + 8, blend);
            row = blend;
        }
    }
    for (int xr = x0; xr < x1; xr += 8 * kRun) {
        const int n = std::min(kRun, (x1 - xr) / 8);
        for (int j = 0; j < n; ++j) {
            const int x = xr + 8 * j;
            planned[j] = false;
            __m256 sx, sy;
            if (!glassShade8(c, x, y, row, &sx, &sy, &gain[j])) {
                for (int k = x; k < x + 8; ++k) GlassMap::pixel(c, k, y, out + (size_t)k * 3);
                continue;
            }
            if (MP_SampleClampPlan8(W, H, sx, sy, &plan[j])) {
                planned[j] = true;
                continue;
            }
            alignas(32) float xs[8], ys[8];
            alignas(32) i32 v[3][8];
            _mm256_store_ps(xs, sx);
            _mm256_store_ps(ys, sy);
            for (int k = 0; k < 8; ++k) {
                u32 o[3];
                MP_SampleBilinearRGB16ToU32Clamp(xs[k], ys[k], W, H, c.source, o);
                for (int ch = 0; ch < 3; ++ch) v[ch][k] = (i32)o[ch];
            }
            __m256i col[3], o[3];
            for (int ch = 0; ch < 3; ++ch) col[ch] = _mm256_load_si256(reinterpret_cast<const __m256i*>(v[ch]));
            glassFinish8(col, gain[j], o);
            MP_Avx2StoreRGB48(out + (size_t)x * 3, o[0], o[1], o[2]);
        }
        for (int j = 0; j < n; ++j) {
            if (!planned[j]) continue;
            MP_DistortFetchBelow8(c.source, stride, plan[j]);
            __m256i col[3], o[3];
            MP_BilinearBlend8(c.source, plan[j], col);
            glassFinish8(col, gain[j], o);
            MP_Avx2StoreRGB48(out + (size_t)(xr + 8 * j) * 3, o[0], o[1], o[2]);
        }
    }
}

void glassPlainWorker(TaskFuncParams job) {
    const MP_SimdLevel level = MP_SimdLevelInUse();
    if (level == MP_SimdLevel::AVX2) {
        const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
        const int W = (int)c.width, end8 = W & ~7;
        // Eight pixels a block where the picture's and the structure's sample indexes fit 32 bits;
        // the band in strips of 256 columns, as below.
        const bool lanes = MP_DistortFits8(W, (int)c.height) &&
                           (size_t)c.i[GL_TW] * (size_t)c.i[GL_TH] * 3 < ((size_t)1 << 31);
        constexpr int strip = 256;
        const bool blendRows = c.i[GL_TW] + 8 <= kGlassBlendTexels;
        GlassRowBlend blendRow;
        GlassRowBlend* blend = &blendRow;
        for (int s0 = 0; s0 == 0 || s0 < end8; s0 += strip) {
            const int s1 = lanes ? std::min(s0 + strip, end8) : 0;
            for (u32 y = job.ystart; y < job.yend; ++y) {
                u16* out = c.destination + (size_t)y * W * 3;
                glassStagedRow8(c, (int)y, s0, s1, blendRows ? blend : nullptr);
                if (s1 == end8 || !lanes)
                    for (int x = s1; x < W; ++x) GlassMap::pixel(c, x, (int)y, out + (size_t)x * 3);
            }
            if (!lanes) break;
        }
        return;
    }
    if (level != MP_SimdLevel::AVX512) {
        MP_DistortPlainWorker<GlassMap>(job);
        return;
    }
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width, blocksEnd = W & ~15;
    const bool blendRows = c.i[GL_TW] <= kGlassRowTexels;
    alignas(64) i16 rows[2][kGlassRowTexels + 64] = {};
    // The structure displaces the reads by up to a twentieth of the picture's height: the band
    // goes in strips of 256 columns, each strip down all of the band's rows, so that a strip's
    // source rows stay in the cache from one row to the next (whole rows of a large picture
    // would not).
    constexpr int strip = 256;
    // The reads of row y lie within half the refraction's reach of (x, y) (the structure is
    // 0..1 about 0.5): the next row's first new source row, past that reach, is fetched ahead
    // for the strip's columns and that reach beside them; scattered over the strip, those reads
    // are nothing the processor's own prefetching follows.
    const int H = (int)c.height;
    const float reachX = 0.5f * std::fabs(c.f[GL_GX]), reachY = 0.5f * std::fabs(c.f[GL_GY]);
    const bool ahead = reachX < (float)W && reachY < (float)H;  // also false for NaN
    const int dx = ahead ? (int)reachX + 2 : 0, dy = ahead ? (int)reachY + 2 : 0;
    for (int s0 = 0; s0 == 0 || s0 < blocksEnd; s0 += strip) {
        const int s1 = std::min(s0 + strip, blocksEnd);
        int lo = 0, hi = 0;
        if (blendRows && s1 > s0) glassStripTexels(c, s0, s1, &lo, &hi);
        const size_t from = (size_t)std::max(s0 - dx, 0) * 6, to = (size_t)std::min(s1 + dx, W) * 6;
        for (u32 y = job.ystart; y < job.yend; ++y) {
            u16* out = c.destination + (size_t)y * W * 3;
            if (ahead && (int)y + dy < H) {
                const char* row = reinterpret_cast<const char*>(c.source + (size_t)((int)y + dy) * W * 3);
                for (size_t b = from; b < to; b += 64) _mm_prefetch(row + b, _MM_HINT_T0);
            }
            if (hi > lo) glassBlendRow(c, (int)y, lo, hi, rows);
            for (int x = s0; x < s1; x += 16)
                glassPixels16(c, x, (int)y, out + (size_t)x * 3, blendRows ? rows : nullptr);
            if (s1 == blocksEnd)
                for (int x = blocksEnd; x < W; ++x) GlassMap::pixel(c, x, (int)y, out + (size_t)x * 3);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Wave distortion. SIN in g_waveTable[0..65535], COS in g_waveTable[65536..] (filled by the first
// run and kept: the table has no settings), the curve in MP_CurveLUT; time from anim_count.
enum { WV_AX, WV_AY, WV_IZ, WV_KX1, WV_KY1, WV_KX3, WV_KY3, WV_KY21, WV_KX17, WV_T, WV_IW, WV_IH };
enum { WV_FLAT };  // the curve holds one entry everywhere: the lanes read it once

float g_waveTable[2 * 65536];
bool g_waveTableFilled = false;

void waveTableWorker(TaskFuncParams job) {
    constexpr float c = 1.5259022e-5f, pi = 3.1415927f;
    for (u32 i = job.ystart; i < job.yend; ++i) {
        const float a = (((float)i * c) * pi) * 2.0f;
        g_waveTable[i] = sinf(a);
        g_waveTable[65536 + i] = cosf(a);
    }
}

inline float waveSin(float v) { return g_waveTable[(u64)(i64)v & 0xFFFFu]; }
inline float waveCos(float v) { return g_waveTable[65536 + ((u64)(i64)v & 0xFFFFu)]; }

// Time factors of the plain (0) and the region-weighted (1) worker.
constexpr float kWaveT[2][6] = {{5.03f, 6.72f, 2.13f, 2.57f, 1.9f, 1.3f}, {5.0f, 6.7f, 2.1f, 2.5f, 1.9f, 1.3f}};

// The first waves of the plain path along the diagonals of a W x H picture, for its lanes:
// t[s] = AX x waveSin(...) of the pixels with x + y = s, t[W + H + s] = AY x waveCos(...) of
// those with y - x = s - (W - 1); s from 0 to W + H - 2. The same float operations as
// wavePixel<0>.
void waveDiagonals(const MP_FilterJobContext& c, float* t) {
    const int W = (int)c.width, H = (int)c.height, n = W + H - 1;
    const float tx = c.f[WV_T] * kWaveT[0][0], ty = c.f[WV_T] * kWaveT[0][1];
    for (int s = 0; s < n; ++s) {
        t[s] = c.f[WV_AX] * waveSin(((float)s + tx) * c.f[WV_KX1]);
        t[W + H + s] = c.f[WV_AY] * waveCos(((float)(s - (W - 1)) - ty) * c.f[WV_KY1]);
    }
}

// The filtered triple of pixel (x, y) before the clamp; false (black) outside.
template <int Kind>
inline bool wavePixel(const MP_FilterJobContext& c, int x, int y, float col[3]) {
    const float W = (float)c.width, H = (float)c.height, t = c.f[WV_T], iz = c.f[WV_IZ];
    const float* T = kWaveT[Kind];
    const float fx = (float)x, fy = (float)y;
    const float X = c.f[WV_AX] * waveSin(((float)(x + y) + t * T[0]) * c.f[WV_KX1]) + fx;
    const float Y = c.f[WV_AY] * waveCos(((float)(y - x) - t * T[1]) * c.f[WV_KY1]) + fy;
    const float sx = ((X * c.f[WV_IW] - 0.5f) * iz + 0.5f) * W;
    const float sy = ((Y * c.f[WV_IH] - 0.5f) * iz + 0.5f) * H;
    if (!MP_DistortInside(sx, sy, (int)c.width, (int)c.height)) return false;
    MP_SampleBilinearRGB16(col, sx, sy, (int)c.width, (int)c.height, c.source);
    const Params* p = c.params;
    const float L = col[1] * p->lumg + col[0] * p->lumr + col[2] * p->lumb;
    const float Yl = fy - L * H * 0.1f, Xl = L * W * 0.1f + fx;
    const float X2 =
        (((c.f[WV_AX] * waveSin((Yl + Xl + t * T[2]) * c.f[WV_KX3]) * 1.5f + Xl) * c.f[WV_IW] - 0.5f) * iz + 0.5f) * W;
    const float Y2 =
        (((c.f[WV_AY] * waveCos(((Yl - Xl) - t * T[3]) * c.f[WV_KY3]) * 1.5f + Yl) * c.f[WV_IH] - 0.5f) * iz + 0.5f) *
        H;
    const float w = waveCos(((Y2 - X2) + t * T[4]) * c.f[WV_KY21]) + waveSin(((Y2 + X2) - t * T[5]) * c.f[WV_KX17]);
    const float q = 1.0f - fabsf(w) * 0.5f;
    const float gain = (q * q) * (q * q) * 0.5f + 0.001f + 1.0f;
    const int li = std::clamp((int)(L * 65535.0f), 0, 65535);
    const float s = MP_CurveLUT[li];
    for (int k = 0; k < 3; ++k) col[k] = gain * col[k] * s + (1.0f - s) * col[k];
    return true;
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"

// Table entry of waveSin / waveCos (offset 0 or 65536) for sixteen arguments; *bad collects the
// lanes whose argument does not fit 32 bits (the scalar conversion goes through 64 bits).
MP_DISTORT_AVX512 inline __m512 waveLookup16(__m512 v, int offset, __mmask16* bad) {
    *bad |= _mm512_cmp_ps_mask(_mm512_abs_ps(v), _mm512_set1_ps(2147483648.0f), _CMP_NLT_UQ);
    const __m512i i = _mm512_and_si512(_mm512_cvttps_epi32(v), _mm512_set1_epi32(0xFFFF));
    return _mm512_i32gather_ps(i, g_waveTable + offset, 4);
}

// ((v x inv - 0.5) x iz + 0.5) x size: a wave position scaled about the middle.
MP_DISTORT_AVX512 inline __m512 wavePlace16(__m512 iz, __m512 v, __m512 inv, __m512 size) {
    const __m512 half = _mm512_set1_ps(0.5f);
    return _mm512_mul_ps(_mm512_add_ps(_mm512_mul_ps(_mm512_sub_ps(_mm512_mul_ps(v, inv), half), iz), half), size);
}

// The first waves' source positions of sixteen pixels x .. x + 15 of row y (wavePixel<0>'s sx,
// sy), from the run's tables along the diagonals: x + y rises with the lane, y - x falls.
MP_DISTORT_AVX512 inline void wavePlaces16(const MP_FilterJobContext& c, int x, int y, __m512* sx, __m512* sy) {
    const float* diagonals = c.ftable;
    const int W = (int)c.width, H = (int)c.height;
    const __m512 fx = _mm512_add_ps(_mm512_set1_ps((float)x), MP_LaneIndexPs()), fy = _mm512_set1_ps((float)y);
    const __m512i reverse = _mm512_setr_epi32(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
    const __m512 X = _mm512_add_ps(_mm512_loadu_ps(diagonals + x + y), fx);
    const __m512 Y =
        _mm512_add_ps(_mm512_permutexvar_ps(reverse, _mm512_loadu_ps(diagonals + W + H + (y - x - 16 + W))), fy);
    const __m512 iz = _mm512_set1_ps(c.f[WV_IZ]);
    *sx = wavePlace16(iz, X, _mm512_set1_ps(c.f[WV_IW]), _mm512_set1_ps((float)W));
    *sy = wavePlace16(iz, Y, _mm512_set1_ps(c.f[WV_IH]), _mm512_set1_ps((float)H));
}

// The first pass over a row's blocks: the sixteen samples at the first waves' positions (black
// outside) into out, for wavePixels16 to read back. The waves slant the reads: the source rows
// below a block's reads are fetched ahead for the next output row.
MP_DISTORT_AVX512 void waveSamples16(const MP_FilterJobContext& c, int x, int y, u16* out) {
    __m512 sx, sy;
    wavePlaces16(c, x, y, &sx, &sy);
    __m512i v[3];
    const __mmask16 live = MP_DistortInside16(sx, sy, (int)c.width, (int)c.height);
    MP_PrefetchRowsBelow16(c.source, (int)c.width, (int)c.height, sx, sy, live);
    MP_DistortSample16(sx, sy, (int)c.width, (int)c.height, c.source, live, v);
    MP_StoreRGB48x16(out, v[0], v[1], v[2]);
}

// wavePixel<0> and the plain worker's store for N blocks of sixteen pixels from x on in row y
// (out: the first block's first pixel), lane by lane in the scalar float order, from the samples
// waveSamples16 left there; bit j of the result says block j was written (not where a table
// argument is out of range). Each block is one long chain (samples, luminance, two table reads,
// the second waves' positions, two more table reads, the gain): the N blocks go step by step
// side by side, so that one block's table reads are under way while another's wait.
template <int N>
MP_DISTORT_AVX512 int wavePixels16(const MP_FilterJobContext& c, int x, int y, u16* out) {
    const float* T = kWaveT[0];
    const float W = (float)c.width, H = (float)c.height, t = c.f[WV_T];
    const __m512 Wv = _mm512_set1_ps(W), Hv = _mm512_set1_ps(H), iz = _mm512_set1_ps(c.f[WV_IZ]);
    const __m512 iw = _mm512_set1_ps(c.f[WV_IW]), ih = _mm512_set1_ps(c.f[WV_IH]);
    const __m512 ax = _mm512_set1_ps(c.f[WV_AX]), ay = _mm512_set1_ps(c.f[WV_AY]);
    const __m512 half = _mm512_set1_ps(0.5f), one = _mm512_set1_ps(1.0f);
    const __m512 fy = _mm512_set1_ps((float)y);
    const __m512 ts[6] = {_mm512_set1_ps(t * T[0]), _mm512_set1_ps(t * T[1]), _mm512_set1_ps(t * T[2]),
                          _mm512_set1_ps(t * T[3]), _mm512_set1_ps(t * T[4]), _mm512_set1_ps(t * T[5])};
    const __m512 inv = _mm512_set1_ps(MP_U16_TO_F), tenth = _mm512_set1_ps(0.1f), k15 = _mm512_set1_ps(1.5f);
    const Params* p = c.params;
    __m512 fx[N], col[N][3], L[N], Xl[N], Yl[N], X2[N], Y2[N], w[N];
    __mmask16 bad[N], inside[N];
    for (int j = 0; j < N; ++j) {
        fx[j] = _mm512_add_ps(_mm512_set1_ps((float)(x + 16 * j)), MP_LaneIndexPs());
        bad[j] = 0;
        __m512 sx, sy;
        wavePlaces16(c, x + 16 * j, y, &sx, &sy);
        inside[j] = MP_DistortInside16(sx, sy, (int)c.width, (int)c.height);
        __m512i v[3];
        MP_LoadRGB48x16(out + 48 * j, v);
        for (int k = 0; k < 3; ++k) col[j][k] = _mm512_mul_ps(_mm512_cvtepi32_ps(v[k]), inv);
        L[j] = _mm512_add_ps(_mm512_add_ps(_mm512_mul_ps(col[j][1], _mm512_set1_ps(p->lumg)),
                                           _mm512_mul_ps(col[j][0], _mm512_set1_ps(p->lumr))),
                             _mm512_mul_ps(col[j][2], _mm512_set1_ps(p->lumb)));
        Yl[j] = _mm512_sub_ps(fy, _mm512_mul_ps(_mm512_mul_ps(L[j], Hv), tenth));
        Xl[j] = _mm512_add_ps(_mm512_mul_ps(_mm512_mul_ps(L[j], Wv), tenth), fx[j]);
    }
    for (int j = 0; j < N; ++j) {
        const __m512 sX = waveLookup16(
            _mm512_mul_ps(_mm512_add_ps(_mm512_add_ps(Yl[j], Xl[j]), ts[2]), _mm512_set1_ps(c.f[WV_KX3])), 0, &bad[j]);
        const __m512 cY = waveLookup16(
            _mm512_mul_ps(_mm512_sub_ps(_mm512_sub_ps(Yl[j], Xl[j]), ts[3]), _mm512_set1_ps(c.f[WV_KY3])), 65536,
            &bad[j]);
        X2[j] = wavePlace16(iz, _mm512_add_ps(_mm512_mul_ps(_mm512_mul_ps(ax, sX), k15), Xl[j]), iw, Wv);
        Y2[j] = wavePlace16(iz, _mm512_add_ps(_mm512_mul_ps(_mm512_mul_ps(ay, cY), k15), Yl[j]), ih, Hv);
    }
    for (int j = 0; j < N; ++j)
        w[j] = _mm512_add_ps(
            waveLookup16(_mm512_mul_ps(_mm512_add_ps(_mm512_sub_ps(Y2[j], X2[j]), ts[4]), _mm512_set1_ps(c.f[WV_KY21])),
                         65536, &bad[j]),
            waveLookup16(_mm512_mul_ps(_mm512_sub_ps(_mm512_add_ps(Y2[j], X2[j]), ts[5]), _mm512_set1_ps(c.f[WV_KX17])),
                         0, &bad[j]));
    int written = 0;
    for (int j = 0; j < N; ++j) {
        if (bad[j] & inside[j]) continue;
        const __m512 q = _mm512_sub_ps(one, _mm512_mul_ps(_mm512_abs_ps(w[j]), half));
        const __m512 q2 = _mm512_mul_ps(q, q);
        const __m512 gain = _mm512_add_ps(
            _mm512_add_ps(_mm512_mul_ps(_mm512_mul_ps(q2, q2), half), _mm512_set1_ps(0.001f)), one);
        __m512 s = _mm512_set1_ps(MP_CurveLUT[0]);
        if (!c.i[WV_FLAT]) {
            __m512i li = _mm512_cvttps_epi32(_mm512_mul_ps(L[j], _mm512_set1_ps(65535.0f)));
            li = _mm512_min_epi32(_mm512_max_epi32(li, _mm512_setzero_si512()), _mm512_set1_epi32(65535));
            s = _mm512_i32gather_ps(li, MP_CurveLUT, 4);
        }
        const __m512 s1 = _mm512_sub_ps(one, s), k65535 = _mm512_set1_ps(65535.0f);
        __m512i o[3];
        for (int k = 0; k < 3; ++k) {
            const __m512 r =
                _mm512_add_ps(_mm512_mul_ps(_mm512_mul_ps(gain, col[j][k]), s), _mm512_mul_ps(s1, col[j][k]));
            // std::min(r, 1): 1 only where 1 < r.
            const __m512 m = _mm512_mask_blend_ps(_mm512_cmp_ps_mask(one, r, _CMP_LT_OQ), r, one);
            o[k] = _mm512_maskz_mov_epi32(inside[j], _mm512_cvttps_epi32(_mm512_mul_ps(m, k65535)));
        }
        MP_StoreRGB48x16(out + 48 * j, o[0], o[1], o[2]);
        written |= 1 << j;
    }
    return written;
}
#pragma GCC diagnostic pop

// Table entry of waveSin / waveCos for eight arguments (as waveLookup16); *bad collects the
// lanes whose argument does not fit 32 bits.
MP_DISTORT_AVX2 inline __m256 waveLookup8(__m256 v, int offset, __m256* bad) {
    *bad = _mm256_or_ps(*bad, _mm256_cmp_ps(_mm256_andnot_ps(_mm256_set1_ps(-0.0f), v), _mm256_set1_ps(2147483648.0f),
                                            _CMP_NLT_UQ));
    const __m256i i = _mm256_and_si256(_mm256_cvttps_epi32(v), _mm256_set1_epi32(0xFFFF));
    return _mm256_i32gather_ps(g_waveTable + offset, i, 4);
}

MP_DISTORT_AVX2 inline __m256 wavePlace8(__m256 iz, __m256 v, __m256 inv, __m256 size) {
    const __m256 half = _mm256_set1_ps(0.5f);
    return _mm256_mul_ps(_mm256_add_ps(_mm256_mul_ps(_mm256_sub_ps(_mm256_mul_ps(v, inv), half), iz), half), size);
}

// wavePlaces16 for the eight pixels x .. x + 7 of row y.
MP_DISTORT_AVX2 inline void wavePlaces8(const MP_FilterJobContext& c, int x, int y, __m256* sx, __m256* sy) {
    const float* diagonals = c.ftable;
    const int W = (int)c.width, H = (int)c.height;
    const __m256 fx = _mm256_add_ps(_mm256_set1_ps((float)x), MP_LaneIndex8()), fy = _mm256_set1_ps((float)y);
    const __m256 X = _mm256_add_ps(_mm256_loadu_ps(diagonals + x + y), fx);
    const __m256 Y = _mm256_add_ps(_mm256_permutevar8x32_ps(_mm256_loadu_ps(diagonals + W + H + (y - x - 8 + W)),
                                                             _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0)),
                                   fy);
    const __m256 iz = _mm256_set1_ps(c.f[WV_IZ]);
    *sx = wavePlace8(iz, X, _mm256_set1_ps(c.f[WV_IW]), _mm256_set1_ps((float)W));
    *sy = wavePlace8(iz, Y, _mm256_set1_ps(c.f[WV_IH]), _mm256_set1_ps((float)H));
}

// waveSamples16 for the blocks of eight from x0 to x1 of row y: their samples at the first
// waves' positions (black outside) into out, in two stages over runs of up to sixteen blocks as
// MP_DistortStagedStripBy8 (every block's positions and sampler plan, then the loads, blends and
// stores, the source rows below asked for ahead); the scalar sampler's lane by lane (in the first
// stage) where MP_DistortPlan8 declines.
MP_DISTORT_AVX2 void waveSamplesRow8(const MP_FilterJobContext& c, int x0, int x1, int y, u16* out) {
    constexpr int kRun = 16;
    const int W = (int)c.width, H = (int)c.height;
    const size_t stride = (size_t)W * 3;
    MP_BilinearPlan8 plan[kRun];
    bool planned[kRun];
    for (int xr = x0; xr < x1; xr += 8 * kRun) {
        const int n = std::min(kRun, (x1 - xr) / 8);
        for (int j = 0; j < n; ++j) {
            const int x = xr + 8 * j;
            u16* to = out + (size_t)x * 3;
            __m256 sx, sy;
            wavePlaces8(c, x, y, &sx, &sy);
            const int kind = MP_DistortPlan8(W, H, sx, sy, &plan[j]);
            planned[j] = kind > 0;
            if (kind == 0) {
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), _mm256_setzero_si256());
                _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 16), _mm_setzero_si128());
            } else if (kind < 0) {
                alignas(32) float xs[8], ys[8];
                _mm256_store_ps(xs, sx);
                _mm256_store_ps(ys, sy);
                for (int k = 0; k < 8; ++k) {
                    u16* o = to + 3 * k;
                    if (MP_DistortInside(xs[k], ys[k], W, H))
                        MP_SampleBilinearRGB16ToU16(xs[k], ys[k], W, H, c.source, o);
                    else
                        o[0] = o[1] = o[2] = 0;
                }
            }
        }
        for (int j = 0; j < n; ++j) {
            if (!planned[j]) continue;
            MP_DistortFetchBelow8(c.source, stride, plan[j]);
            __m256i v[3];
            MP_BilinearBlend8(c.source, plan[j], v);
            MP_Avx2StoreRGB48(out + (size_t)(xr + 8 * j) * 3, v[0], v[1], v[2]);
        }
    }
}

// wavePixels16 for N blocks of eight pixels from x on in row y, from the samples waveSamplesRow8
// left in out; bit j of the result says block j was written.
template <int N>
MP_DISTORT_AVX2 int wavePixels8(const MP_FilterJobContext& c, int x, int y, u16* out) {
    const float* T = kWaveT[0];
    const float W = (float)c.width, H = (float)c.height, t = c.f[WV_T];
    const __m256 Wv = _mm256_set1_ps(W), Hv = _mm256_set1_ps(H), iz = _mm256_set1_ps(c.f[WV_IZ]);
    const __m256 iw = _mm256_set1_ps(c.f[WV_IW]), ih = _mm256_set1_ps(c.f[WV_IH]);
    const __m256 ax = _mm256_set1_ps(c.f[WV_AX]), ay = _mm256_set1_ps(c.f[WV_AY]);
    const __m256 half = _mm256_set1_ps(0.5f), one = _mm256_set1_ps(1.0f);
    const __m256 fy = _mm256_set1_ps((float)y);
    const __m256 ts[6] = {_mm256_set1_ps(t * T[0]), _mm256_set1_ps(t * T[1]), _mm256_set1_ps(t * T[2]),
                          _mm256_set1_ps(t * T[3]), _mm256_set1_ps(t * T[4]), _mm256_set1_ps(t * T[5])};
    const __m256 inv = _mm256_set1_ps(MP_U16_TO_F), tenth = _mm256_set1_ps(0.1f), k15 = _mm256_set1_ps(1.5f);
    const Params* p = c.params;
    __m256 fx[N], col[N][3], L[N], Xl[N], Yl[N], X2[N], Y2[N], w[N], bad[N], inside[N];
    for (int j = 0; j < N; ++j) {
        fx[j] = _mm256_add_ps(_mm256_set1_ps((float)(x + 8 * j)), MP_LaneIndex8());
        bad[j] = _mm256_setzero_ps();
        __m256 sx, sy;
        wavePlaces8(c, x + 8 * j, y, &sx, &sy);
        inside[j] = MP_DistortInside8(sx, sy, (int)c.width, (int)c.height);
        __m256i v[3];
        MP_Avx2LoadRGB48(out + 24 * j, &v[0], &v[1], &v[2]);
        for (int k = 0; k < 3; ++k) col[j][k] = _mm256_mul_ps(_mm256_cvtepi32_ps(v[k]), inv);
        L[j] = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(col[j][1], _mm256_set1_ps(p->lumg)),
                                           _mm256_mul_ps(col[j][0], _mm256_set1_ps(p->lumr))),
                             _mm256_mul_ps(col[j][2], _mm256_set1_ps(p->lumb)));
        Yl[j] = _mm256_sub_ps(fy, _mm256_mul_ps(_mm256_mul_ps(L[j], Hv), tenth));
        Xl[j] = _mm256_add_ps(_mm256_mul_ps(_mm256_mul_ps(L[j], Wv), tenth), fx[j]);
    }
    for (int j = 0; j < N; ++j) {
        const __m256 sX = waveLookup8(
            _mm256_mul_ps(_mm256_add_ps(_mm256_add_ps(Yl[j], Xl[j]), ts[2]), _mm256_set1_ps(c.f[WV_KX3])), 0, &bad[j]);
        const __m256 cY = waveLookup8(
            _mm256_mul_ps(_mm256_sub_ps(_mm256_sub_ps(Yl[j], Xl[j]), ts[3]), _mm256_set1_ps(c.f[WV_KY3])), 65536,
            &bad[j]);
        X2[j] = wavePlace8(iz, _mm256_add_ps(_mm256_mul_ps(_mm256_mul_ps(ax, sX), k15), Xl[j]), iw, Wv);
        Y2[j] = wavePlace8(iz, _mm256_add_ps(_mm256_mul_ps(_mm256_mul_ps(ay, cY), k15), Yl[j]), ih, Hv);
    }
    for (int j = 0; j < N; ++j)
        w[j] = _mm256_add_ps(
            waveLookup8(_mm256_mul_ps(_mm256_add_ps(_mm256_sub_ps(Y2[j], X2[j]), ts[4]), _mm256_set1_ps(c.f[WV_KY21])),
                        65536, &bad[j]),
            waveLookup8(_mm256_mul_ps(_mm256_sub_ps(_mm256_add_ps(Y2[j], X2[j]), ts[5]), _mm256_set1_ps(c.f[WV_KX17])),
                        0, &bad[j]));
    int written = 0;
    for (int j = 0; j < N; ++j) {
        if (!_mm256_testz_ps(bad[j], inside[j])) continue;
        const __m256 q = _mm256_sub_ps(one, _mm256_mul_ps(_mm256_andnot_ps(_mm256_set1_ps(-0.0f), w[j]), half));
        const __m256 q2 = _mm256_mul_ps(q, q);
        const __m256 gain =
            _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(_mm256_mul_ps(q2, q2), half), _mm256_set1_ps(0.001f)), one);
        __m256 s = _mm256_set1_ps(MP_CurveLUT[0]);
        if (!c.i[WV_FLAT]) {
            __m256i li = _mm256_cvttps_epi32(_mm256_mul_ps(L[j], _mm256_set1_ps(65535.0f)));
            li = _mm256_min_epi32(_mm256_max_epi32(li, _mm256_setzero_si256()), _mm256_set1_epi32(65535));
            s = _mm256_i32gather_ps(MP_CurveLUT, li, 4);
        }
        const __m256 s1 = _mm256_sub_ps(one, s), k65535 = _mm256_set1_ps(65535.0f);
        // The low 16 bits of each conversion, as the scalar store keeps them.
        const __m256i low = _mm256_and_si256(_mm256_castps_si256(inside[j]), _mm256_set1_epi32(0xFFFF));
        __m256i o[3];
        for (int k = 0; k < 3; ++k) {
            const __m256 r =
                _mm256_add_ps(_mm256_mul_ps(_mm256_mul_ps(gain, col[j][k]), s), _mm256_mul_ps(s1, col[j][k]));
            // std::min(r, 1): 1 only where 1 < r.
            const __m256 m = _mm256_blendv_ps(r, one, _mm256_cmp_ps(one, r, _CMP_LT_OQ));
            o[k] = _mm256_and_si256(_mm256_cvttps_epi32(_mm256_mul_ps(m, k65535)), low);
        }
        MP_Avx2StoreRGB48(out + 24 * j, o[0], o[1], o[2]);
        written |= 1 << j;
    }
    return written;
}

void wavePixelsPlain(const MP_FilterJobContext& c, int x0, int x1, int y, u16* out) {
    for (int x = x0; x < x1; ++x) {
        u16* o = out + (size_t)x * 3;
        float col[3];
        if (!wavePixel<0>(c, x, y, col)) {
            o[0] = o[1] = o[2] = 0;
            continue;
        }
        for (int k = 0; k < 3; ++k) o[k] = (u16)(std::min(col[k], 1.0f) * 65535.0f);
    }
}

void wavePlainWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width, blocksEnd = W & ~15;
    const MP_SimdLevel level = MP_SimdLevelInUse();
    if (level == MP_SimdLevel::AVX2 && MP_DistortFits8(W, (int)c.height)) {
        // As the sixteen-lane rows below, eight pixels a block.
        constexpr int strip = 256;
        const int end8 = W & ~7;
        for (int s0 = 0; s0 == 0 || s0 < end8; s0 += strip) {
            const int s1 = std::min(s0 + strip, end8);
            for (u32 y = job.ystart; y < job.yend; ++y) {
                u16* out = c.destination + (size_t)y * W * 3;
                waveSamplesRow8(c, s0, s1, (int)y, out);
                int x = s0;
                for (; x + 16 <= s1; x += 16) {
                    const int written = wavePixels8<2>(c, x, (int)y, out + (size_t)x * 3);
                    for (int j = 0; j < 2; ++j)
                        if (!(written >> j & 1)) wavePixelsPlain(c, x + 8 * j, x + 8 * j + 8, (int)y, out);
                }
                for (; x < s1; x += 8)
                    if (!wavePixels8<1>(c, x, (int)y, out + (size_t)x * 3)) wavePixelsPlain(c, x, x + 8, (int)y, out);
                if (s1 == end8) wavePixelsPlain(c, end8, W, (int)y, out);
            }
        }
        return;
    }
    if (level != MP_SimdLevel::AVX512) {
        for (u32 y = job.ystart; y < job.yend; ++y) wavePixelsPlain(c, 0, W, (int)y, c.destination + (size_t)y * W * 3);
        return;
    }
    // The band in strips of 256 columns, each down all of the band's rows: the waves move the
    // reads by up to a tenth of the height, and a strip's source rows stay in the cache from one
    // row to the next. In each row of a strip two passes over its blocks: the samples, then the
    // waves they shift, each a shorter chain of dependent reads than both together.
    constexpr int strip = 256;
    for (int s0 = 0; s0 == 0 || s0 < blocksEnd; s0 += strip) {
        const int s1 = std::min(s0 + strip, blocksEnd);
        for (u32 y = job.ystart; y < job.yend; ++y) {
            u16* out = c.destination + (size_t)y * W * 3;
            for (int x = s0; x < s1; x += 16) waveSamples16(c, x, (int)y, out + (size_t)x * 3);
            int x = s0;
            for (; x + 32 <= s1; x += 32) {
                const int written = wavePixels16<2>(c, x, (int)y, out + (size_t)x * 3);
                for (int j = 0; j < 2; ++j)
                    if (!(written >> j & 1)) wavePixelsPlain(c, x + 16 * j, x + 16 * j + 16, (int)y, out);
            }
            for (; x < s1; x += 16)
                if (!wavePixels16<1>(c, x, (int)y, out + (size_t)x * 3)) wavePixelsPlain(c, x, x + 16, (int)y, out);
            if (s1 == blocksEnd) wavePixelsPlain(c, blocksEnd, W, (int)y, out);
        }
    }
}

void waveRegionWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        for (int x = 0; x < W; ++x, in += 3, out += 3) {
            const float base[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            float result[3] = {base[0], base[1], base[2]};
            const float wgt = MP_FrameRegionWeight(x, (int)y, c);
            if (wgt > 0.0f) {
                float layer[3] = {0.0f, 0.0f, 0.0f};
                wavePixel<1>(c, x, (int)y, layer);
                MP_BlendPixelWithOpacity(result, base, layer, c.blendMode, c.opacity);
                if (wgt < 1.0f) MP_MixRGB(base, result, wgt);
            }
            for (int k = 0; k < 3; ++k) out[k] = (u16)(std::min(result[k], 1.0f) * 65535.0f);
        }
    }
}

}  // namespace

int MP_calcPixelGlasStruct(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    MP_EngineGuard guard;
    return MP_RunRowDistortion<GlassMap>(width, height, src, dst, params, glassPlainWorker);
}

int MP_calcPixelWaveDistort(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    MP_EngineGuard guard;
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    MP_FilterJobContext c = MP_FrameContext(width, height, params, 7, 6);
    // Without a layer effect or regions and with two buffers the rows go straight into the
    // destination (and complete once started); otherwise through the output block.
    const bool full = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
    const bool direct = src != dst && !full;
    MP_FrameScope scope;
    const size_t diagonalBytes = ((size_t)width + height) * 2 * sizeof(float);
    u16* out = direct ? dst : scope.output(width, height, diagonalBytes);
    float* diagonals = static_cast<float*>(direct ? scope.reserve(diagonalBytes) : scope.extra());
    if (!out || !diagonals) return MP_OUTOFMEMORY;
    rc = MP_PrepareGeometrySets(width, height, 7, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    constexpr float pi = 3.1415927f, twoPi = 6.2831855f;
    const float W = (float)width, H = (float)height;
    const float freqx = params->p[0][0] * 3.0f * 2.0f * pi, freqy = params->p[1][0] * 3.0f * 2.0f * pi;
    const float amplx = params->p[2][0] * 0.1f, amply = params->p[3][0] * 0.1f;
    const float kx = (1.0f / W) * freqx, ky = (1.0f / H) * freqy;
    auto K = [](float k, float m) { return (k * m / 6.2831855f) * 65535.0f; };
    c.f[WV_AX] = W * amplx;
    c.f[WV_AY] = H * amply;
    c.f[WV_IZ] = 1.0f / (params->p[4][0] + 1.0f);
    c.f[WV_KX1] = kx / twoPi * 65535.0f;
    c.f[WV_KY1] = ky / twoPi * 65535.0f;
    c.f[WV_KX3] = K(kx, 3.0f);
    c.f[WV_KY3] = K(ky, 3.0f);
    c.f[WV_KY21] = K(ky, 2.1f);
    c.f[WV_KX17] = K(kx, 1.7f);
    c.f[WV_T] = params->anim_count;
    c.f[WV_IW] = 1.0f / W;
    c.f[WV_IH] = 1.0f / H;
    MP_JobContext = c;
    if ((rc = MP_FrameFillCurve(params, 5)) != MP_SUCCESS) return rc;
    c.i[WV_FLAT] = MP_FrameCurveFlat() ? 1 : 0;
    if (!g_waveTableFilled) {
        if ((rc = MP_FrameTablePass(waveTableWorker, params, MP_FrameAllThreadJobs())) != MP_SUCCESS) return rc;
        g_waveTableFilled = true;
    }
    waveDiagonals(c, diagonals);
    c.ftable = diagonals;
    c.source = src;
    c.destination = out;
    MP_JobContext = c;
    if (direct) return MP_FrameCompletePasses(wavePlainWorker, params, height, false, 4);
    rc = MP_FrameRowPasses(full ? waveRegionWorker : wavePlainWorker, params, height, 4);
    return MP_FrameFinish(rc, out, dst, width, height);
}
