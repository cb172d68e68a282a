// Structure toning: a small colour texture, turned and stretched over the picture, shifted in hue
// and saturation and rescaled to each pixel's luminance, tints the photograph; shadows and
// highlights are pulled towards mid-grey and a masking curve over the source luminance limits it.
#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>

#include "core/mp_buffers.h"
#include "core/mp_rotate.h"
#include "core/mp_sampler.h"
#include "core/mp_sampler_lanes.h"
#include "core/mp_simd_level.h"
#include "framework/mp_frame.h"
#include "framework/mp_frame_avx2.h"
#include "framework/mp_hsv_sector_terms.h"
#include "filters/structure/mp_lightoverlay.h"
#include "filters/structure/mp_texture_hsv.h"
#include "filters/structure/mp_texture_lines.h"
#include "framework/mp_drivers.h"

namespace {

// Context: aux the turned texture (i[0] x i[1]), f[0] intensity, f[1] hue shift in degrees,
// f[2] saturation shift, f[3] shadow pull, f[4] highlight pull, f[5] crop factor; i[2] 1 when
// the masking curve is flat, i[3] 1 where the eight-lane rows run.
// Pixels x0 .. W-1 of row y.
template <bool Full>
void toneRow(const MP_FilterJobContext& c, int y, int x0) {
    const Params* p = c.params;
    const int W = (int)c.width, H = (int)c.height, tw = c.i[0], th = c.i[1];
    const float I = c.f[0], k = c.f[5];
    const u16* in = c.source + ((size_t)y * W + x0) * 3;
    u16* out = c.destination + ((size_t)y * W + x0) * 3;
    const float v = ((float)y / (float)H * k + 0.5f * (1.0f - k)) * (float)th;
    for (int x = x0; x < W; ++x, in += 3, out += 3) {
        const float s[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
        const float g = Full ? MP_FrameRegionWeight(x, y, c) : 1.0f;
        const float L = p->lumr * s[0] + p->lumg * s[1] + p->lumb * s[2];
        const float w = MP_CurveLUT[(int)(L * 65535.0f) & 0xFFFF];
        // Outside the regions or under a zero curve the pixel stays exactly as it was.
        if (g <= 0.0f || (!Full && w <= 0.0f)) {
            out[0] = in[0], out[1] = in[1], out[2] = in[2];
            continue;
        }
        const float u = ((float)x / (float)W * k + 0.5f * (1.0f - k)) * (float)tw;
        float t[3];
        MP_SampleBilinearRGB16(t, u, v, tw, th, c.aux);
        float hue, sat, val;
        MP_TextureToHSV(t[0], t[1], t[2], &hue, &sat, &val);
        val = MP_FrameClamp01(val);
        sat = MP_ClampF(sat + c.f[2], 0.001f, 1.0f);
        hue += c.f[1];
        if (hue < 0.0f) hue += 360.0f;
        else if (hue >= 360.0f) hue -= 360.0f;
        MP_TextureFromHSV(hue, sat, val, t);
        for (float& e : t) e *= L;
        const float Lt = p->lumr * t[0] + p->lumg * t[1] + p->lumb * t[2];
        const float q = Lt <= 0.0f ? I : I * L / Lt;
        float m[3];
        for (int i = 0; i < 3; ++i) m[i] = (1.0f - I) * s[i] + q * t[i];
        const float L2 = p->lumr * m[0] + p->lumg * m[1] + p->lumb * m[2] + 0.001f;
        const float a = L2 < 0.5f ? c.f[3] : c.f[4];
        const float f = ((1.0f - a) * L2 + 0.5f * a) * 0.999f / L2;
        float o[3];
        for (int i = 0; i < 3; ++i) {
            o[i] = w * ((m[i] + 0.001f) * f) + (1.0f - w) * s[i];
            o[i] = Full ? std::min(o[i], 1.0f) : MP_FrameClamp01(o[i]);
        }
        if (Full) MP_FrameFinalMix(s, o, 1.0f, g, c);
        for (int i = 0; i < 3; ++i) out[i] = (u16)(o[i] * 65535.0f);
    }
}

template <bool Full>
void toneWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    for (int y = (int)job.ystart; y < (int)job.yend; ++y) toneRow<Full>(c, y, 0);
}

// The AVX-512 intrinsics start some vectors from undefined values.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"

// Luminance weights dotted with three channel vectors, in the scalar order.
MP_SAMPLER_AVX512 inline __m512 toneLuminance16(const Params* p, const __m512 v[3]) {
    return _mm512_add_ps(
        _mm512_add_ps(_mm512_mul_ps(_mm512_set1_ps(p->lumr), v[0]), _mm512_mul_ps(_mm512_set1_ps(p->lumg), v[1])),
        _mm512_mul_ps(_mm512_set1_ps(p->lumb), v[2]));
}

// The packed columns (MP_TexturePackColumns) of the running toning's column table (engine runs
// hold the engine guard): the sixteen-lane rows read the table only with them.
const u32* tonePackedOfRun = nullptr;

// MP_TextureToHSV16 for the toning's texture samples, which are read ones: whole numbers 0..65535
// times kInv65535, so +0 .. 1 (65535 x kInv65535 rounds to 1), never -0 nor NaN. On them the same
// values come out with fewer steps:
// - The case differences as the last of them that applies wins: r - g, then b - r where green is
//   the largest, then g - b where red is (red before green, as the form takes them).
// - The offset as one select (2 where green is the largest, else 4) added where red is not the
//   largest; the red lanes keep their quotient as it is.
// - No black case for the hue and the value: black is r = g = b = +0, where red is the largest,
//   the chroma 0.001, the quotient +0 / 0.001 = +0 and the hue 60 x +0 = +0, not below 0; the
//   value is the largest sample, +0. The saturation keeps it (0.001 / 0 is not 0).
// The value is the largest sample, in +0 .. 1: the toning's clamp of it to 0..1 changes nothing.
MP_SAMPLER_AVX512 inline void toneToHSV16(__m512 r, __m512 g, __m512 b, __m512* h, __m512* s, __m512* v) {
    const __m512 zero = _mm512_setzero_ps();
    const __m512 mx = _mm512_max_ps(r, _mm512_max_ps(g, b)), mn = _mm512_min_ps(r, _mm512_min_ps(g, b));
    __m512 c = _mm512_sub_ps(mx, mn);
    c = _mm512_mask_mov_ps(c, _mm512_cmp_ps_mask(c, zero, _CMP_LE_OQ), _mm512_set1_ps(0.001f));
    const __mmask16 lit = _mm512_cmp_ps_mask(mx, zero, _CMP_NEQ_UQ);
    const __mmask16 isR = _mm512_cmp_ps_mask(r, mx, _CMP_EQ_OQ), notR = _mm512_cmp_ps_mask(r, mx, _CMP_NEQ_UQ);
    const __mmask16 isG = _mm512_cmp_ps_mask(g, mx, _CMP_EQ_OQ);
    __m512 d = _mm512_sub_ps(r, g);
    d = _mm512_mask_sub_ps(d, isG, b, r);
    d = _mm512_mask_sub_ps(d, isR, g, b);
    __m512 q = _mm512_div_ps(d, c);
    q = _mm512_mask_add_ps(q, notR, q, _mm512_mask_blend_ps(isG, _mm512_set1_ps(4.0f), _mm512_set1_ps(2.0f)));
    const __m512 hue = _mm512_mul_ps(_mm512_set1_ps(60.0f), q);
    *h = _mm512_mask_add_ps(hue, _mm512_cmp_ps_mask(hue, zero, _CMP_LT_OQ), hue, _mm512_set1_ps(360.0f));
    *s = _mm512_maskz_mov_ps(lit, _mm512_div_ps(c, mx));
    *v = mx;
}

// MP_TextureFromHSV16's channels as v (1 - s x) with x = a + b f from MP_HsvSectorTerms (s x is
// x s, v y is y v). Valid only where no saturation is NaN and f is finite: the saturation shift
// not NaN and the hue shift finite. Every sector number past 5 or below 0 takes the form's "any
// other" sector (v p q, as 5), column 7 of the terms.
MP_SAMPLER_AVX512 inline void toneFromHSV16Terms(__m512 h, __m512 s, __m512 v, __m512 out[3]) {
    const __m512 one = _mm512_set1_ps(1.0f);
    const __m512 h60 = _mm512_div_ps(h, _mm512_set1_ps(60.0f));
    const __m512 sector = _mm512_roundscale_ps(h60, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
    const __m512 f = _mm512_sub_ps(h60, sector);
    // Below 0 (and the lowest integer of a conversion out of range) reads as a large unsigned number.
    const __m512i whole = _mm512_cvttps_epi32(sector);
    const __m512i i = _mm512_mask_mov_epi32(whole, _mm512_cmpgt_epu32_mask(whole, _mm512_set1_epi32(5)),
                                            _mm512_set1_epi32(7));
    for (int k = 0; k < 3; ++k) {
        const __m512 a = _mm512_permutexvar_ps(i, _mm512_load_ps(MP_HsvSectorTerms[k]));
        const __m512 bb = _mm512_permutexvar_ps(i, _mm512_load_ps(MP_HsvSectorTerms[3 + k]));
        const __m512 x = _mm512_fmadd_ps(bb, f, a);
        out[k] = _mm512_mul_ps(v, _mm512_sub_ps(one, _mm512_mul_ps(s, x)));
    }
}

// What toneBlocks16 reads for every block of a run.
struct ToneLanes {
    const Params* p;
    const MP_FilterJobContext* c;
    MP_TextureColumns cols;
    const u32* packed;  // tonePackedOfRun
    const u16* line;    // biased (MP_TextureLineBias)
    __m512 v;
    bool flat;
};

// N blocks of sixteen pixels from x of row `in` / `out`, lane by lane in toneRow's float order
// (the clamped texture read, MP_TextureToHSV, the shifts, MP_TextureFromHSV, the rescaling and
// the pulls); a pixel under a zero curve keeps its samples. Each step is taken for all N blocks
// before the next, so the blocks' chains overlap. Whole: the curve is 1 everywhere, where 1 x the
// toned value plus 0 x the sample is the toned value (also -0 and NaN clamp the same), so the
// curve's mix is left out. Back 1: the hue shift is finite and the saturation shift not NaN (the
// way back by toneFromHSV16Terms); 2: besides, the hue shift is not below 0, so no shifted hue
// is below 0 (toneToHSV16's hues are not: 60 q + 0, 120 or 240 with the quotient q in -1 .. 1, as
// a rounded difference of two samples is at most their rounded spread, and 360 added where
// below 0) and its wrap below 0 is left out.
template <int N, bool Whole, int Back>
MP_SAMPLER_AVX512 inline void toneBlocks16(const ToneLanes& e, const u16* in, u16* out, int x) {
    const Params* p = e.p;
    const MP_FilterJobContext& c = *e.c;
    const int W = (int)c.width, tw = c.i[0], th = c.i[1];
    const float I = c.f[0], k = c.f[5];
    const __m512 zero = _mm512_setzero_ps(), one = _mm512_set1_ps(1.0f), scale = _mm512_set1_ps(MP_SAMPLE_SCALE);
    const __m512 inv = _mm512_set1_ps(mp_sampler_detail::kInv65535), full = _mm512_set1_ps(65535.0f);
    const __m512 deg = _mm512_set1_ps(360.0f), milli = _mm512_set1_ps(0.001f);
    const __m512 vI = _mm512_set1_ps(I), keepI = _mm512_set1_ps(1.0f - I);
    __m512i px[N][3];
    __m512 s[N][3], L[N], w[N];
    __mmask16 toned[N];
    __mmask16 any = 0;
    for (int b = 0; b < N; ++b) {
        MP_LoadRGB48x16(in + (size_t)(x + 16 * b) * 3, px[b]);
        for (int i = 0; i < 3; ++i) s[b][i] = _mm512_mul_ps(_mm512_cvtepi32_ps(px[b][i]), scale);
        L[b] = toneLuminance16(p, s[b]);
        w[b] = _mm512_set1_ps(MP_CurveLUT[0]);
        if (!e.flat) {
            const __m512i li =
                _mm512_and_si512(_mm512_cvttps_epi32(_mm512_mul_ps(L[b], full)), _mm512_set1_epi32(0xFFFF));
            w[b] = MP_TextureGatherFloats(MP_CurveLUT, li);
        }
        toned[b] = _mm512_cmp_ps_mask(w[b], zero, _CMP_GT_OQ);
        any |= toned[b];
    }
    if (!Whole && !any) {
        for (int b = 0; b < N; ++b) MP_StoreRGB48x16(out + (size_t)(x + 16 * b) * 3, px[b][0], px[b][1], px[b][2]);
        return;
    }
    __m512 t[N][3];
    for (int b = 0; b < N; ++b) {
        __m512i tx[3];
        if (e.cols.i0) {
            // Each channel's two entries from one permute of the pixel's packed pair (or gathered
            // where the group has no window), blended by one multiply-add.
            const int xb = x + 16 * b, base = e.cols.window[xb >> 4];
            const __m512i kk = _mm512_loadu_si512(e.packed + xb), wp = _mm512_loadu_si512(e.packed + W + xb);
            if (base >= 0) {
                const __m512i lo = _mm512_loadu_si512(e.line + base), hi = _mm512_loadu_si512(e.line + base + 32);
                for (int j = 0; j < 3; ++j)
                    tx[j] = MP_TextureBlendBiased16(
                        _mm512_permutex2var_epi16(lo, _mm512_add_epi16(kk, _mm512_set1_epi16((short)j)), hi), wp);
            } else {
                const __m512i low = _mm512_set1_epi32(0xFFFF);
                const __m512i i0 = _mm512_and_si512(kk, low), i1 = _mm512_srli_epi32(kk, 16);
                for (int j = 0; j < 3; ++j) {
                    const __m512i dj = _mm512_set1_epi32(j);
                    const __m512i a0 = _mm512_and_si512(MP_TextureGather32<2>(e.line, _mm512_add_epi32(i0, dj)), low);
                    const __m512i a1 = MP_TextureGather32<2>(e.line, _mm512_add_epi32(i1, dj));
                    tx[j] = MP_TextureBlendBiased16(_mm512_or_si512(a0, _mm512_slli_epi32(a1, 16)), wp);
                }
            }
        } else {
            const __m512 lanes = _mm512_setr_ps(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
            const __m512 fx = _mm512_add_ps(_mm512_set1_ps((float)(x + 16 * b)), lanes);
            const __m512 u = _mm512_mul_ps(
                _mm512_add_ps(_mm512_mul_ps(_mm512_div_ps(fx, _mm512_set1_ps((float)W)), _mm512_set1_ps(k)),
                              _mm512_set1_ps(0.5f * (1.0f - k))),
                _mm512_set1_ps((float)tw));
            MP_SampleBilinearRGB16Clamp16(u, e.v, tw, th, c.aux, tx);
        }
        for (int i = 0; i < 3; ++i) t[b][i] = _mm512_mul_ps(_mm512_cvtepi32_ps(tx[i]), inv);
    }
    __m512 h[N], sat[N], val[N];
    for (int b = 0; b < N; ++b) toneToHSV16(t[b][0], t[b][1], t[b][2], &h[b], &sat[b], &val[b]);
    for (int b = 0; b < N; ++b) {
        // The clamps and shifts (the value's clamp to 0..1 is left out: see toneToHSV16).
        // max(a, b) is a > b ? a : b and min(a, b) a < b ? a : b, also for NaN and zeros of
        // either sign: the clamp to 0.001..1 keeps NaN.
        sat[b] = _mm512_add_ps(sat[b], _mm512_set1_ps(c.f[2]));
        sat[b] = _mm512_min_ps(one, _mm512_max_ps(milli, sat[b]));
        h[b] = _mm512_add_ps(h[b], _mm512_set1_ps(c.f[1]));
        if (Back == 2) {
            h[b] = _mm512_mask_sub_ps(h[b], _mm512_cmp_ps_mask(h[b], deg, _CMP_GE_OQ), h[b], deg);
            continue;
        }
        const __mmask16 neg = _mm512_cmp_ps_mask(h[b], zero, _CMP_LT_OQ);
        const __mmask16 over = ~neg & _mm512_cmp_ps_mask(h[b], deg, _CMP_GE_OQ);
        h[b] = _mm512_mask_add_ps(h[b], neg, h[b], deg);
        h[b] = _mm512_mask_sub_ps(h[b], over, h[b], deg);
    }
    for (int b = 0; b < N; ++b) {
        if (Back > 0) toneFromHSV16Terms(h[b], sat[b], val[b], t[b]);
        else MP_TextureFromHSV16(h[b], sat[b], val[b], t[b]);
        for (__m512& e3 : t[b]) e3 = _mm512_mul_ps(e3, L[b]);
    }
    __m512 m[N][3], L2[N];
    for (int b = 0; b < N; ++b) {
        const __m512 Lt = toneLuminance16(p, t[b]);
        const __m512 q = _mm512_mask_blend_ps(_mm512_cmp_ps_mask(Lt, zero, _CMP_LE_OQ),
                                              _mm512_div_ps(_mm512_mul_ps(vI, L[b]), Lt), vI);
        for (int i = 0; i < 3; ++i) m[b][i] = _mm512_add_ps(_mm512_mul_ps(keepI, s[b][i]), _mm512_mul_ps(q, t[b][i]));
        L2[b] = _mm512_add_ps(toneLuminance16(p, m[b]), milli);
    }
    for (int b = 0; b < N; ++b) {
        const __m512 a = _mm512_mask_blend_ps(_mm512_cmp_ps_mask(L2[b], _mm512_set1_ps(0.5f), _CMP_LT_OQ),
                                              _mm512_set1_ps(c.f[4]), _mm512_set1_ps(c.f[3]));
        const __m512 fs = _mm512_div_ps(
            _mm512_mul_ps(
                _mm512_add_ps(_mm512_mul_ps(_mm512_sub_ps(one, a), L2[b]), _mm512_mul_ps(_mm512_set1_ps(0.5f), a)),
                _mm512_set1_ps(0.999f)),
            L2[b]);
        const __m512 keepW = _mm512_sub_ps(one, w[b]);
        __m512i o[3];
        for (int i = 0; i < 3; ++i) {
            __m512 oi = _mm512_mul_ps(_mm512_add_ps(m[b][i], milli), fs);
            if (!Whole) oi = _mm512_add_ps(_mm512_mul_ps(w[b], oi), _mm512_mul_ps(keepW, s[b][i]));
            oi = _mm512_min_ps(_mm512_max_ps(oi, zero), one);
            o[i] = _mm512_cvttps_epi32(_mm512_mul_ps(oi, full));
            if (!Whole) o[i] = _mm512_mask_blend_epi32(toned[b], px[b][i], o[i]);
        }
        MP_StoreRGB48x16(out + (size_t)(x + 16 * b) * 3, o[0], o[1], o[2]);
    }
}

// The plain rows, four blocks of sixteen pixels a step (toneBlocks16), then two, then one; rows
// narrower than sixteen pixels go the scalar way.
template <bool Whole, int Back>
MP_SAMPLER_AVX512 void toneRowsOf16(const MP_FilterJobContext& c, int y0, int y1) {
    const int W = (int)c.width, H = (int)c.height, tw = c.i[0], th = c.i[1];
    const float k = c.f[5];
    u16 line[3 * MP_TextureLineTexels + MP_TextureLinePad];
    ToneLanes e;
    e.p = c.params;
    e.c = &c;
    e.cols = MP_TextureColumnsOfRun;
    e.packed = tonePackedOfRun;
    e.line = line;
    // Under a flat masking curve every pixel has the curve's one value.
    e.flat = c.i[2] != 0;
    for (int y = y0; y < y1; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        const float vs = ((float)y / (float)H * k + 0.5f * (1.0f - k)) * (float)th;
        e.v = _mm512_set1_ps(vs);
        if (e.cols.i0) {
            // The row's blend of its two texture rows (the sampler's first step) over the texel
            // columns the row reads.
            int ty0, ty1, tfy;
            mp_sampler_detail::clampPair(vs, th, &ty0, &ty1, &tfy);
            const u16* r0 = c.aux + ((size_t)ty0 * tw + e.cols.lo) * 3;
            const u16* r1 = c.aux + ((size_t)ty1 * tw + e.cols.lo) * 3;
            const int n = (e.cols.hi - e.cols.lo + 1) * 3;
            for (int j = 0; j < n; ++j)
                line[j] = (u16)(((r0[j] * (16384 - tfy) + r1[j] * tfy) >> 14) ^ MP_TextureLineBias);
            std::fill_n(line + n, MP_TextureLinePad, MP_TextureLineBias);
        }
        int x = 0;
        for (; x + 64 <= W; x += 64) toneBlocks16<4, Whole, Back>(e, in, out, x);
        for (; x + 32 <= W; x += 32) toneBlocks16<2, Whole, Back>(e, in, out, x);
        if (x + 16 <= W) toneBlocks16<1, Whole, Back>(e, in, out, x), x += 16;
        if (x == W) continue;
        if (W < 16) {
            toneRow<false>(c, y, x);
            continue;
        }
        // The last W mod 16 pixels as the row's last sixteen, whose pixels before them come out
        // again with the same values (each pixel reads only its own source pixel, and the output
        // is never the source). The column table's windows serve blocks from a multiple of
        // sixteen: this block samples the texture directly.
        ToneLanes tail = e;
        tail.cols.i0 = nullptr;
        toneBlocks16<1, Whole, Back>(tail, in, out, W - 16);
    }
}
MP_SAMPLER_AVX512 void toneRows16(const MP_FilterJobContext& c, int y0, int y1) {
    // Under a flat masking curve every pixel has the curve's one value.
    const bool whole = c.i[2] != 0 && MP_CurveLUT[0] == 1.0f;
    // The way back by sector terms where no saturation can be NaN and no f infinite or NaN.
    const int back = !(std::isfinite(c.f[1]) && c.f[2] == c.f[2]) ? 0 : c.f[1] >= 0.0f ? 2 : 1;
    if (whole) {
        if (back == 2) toneRowsOf16<true, 2>(c, y0, y1);
        else if (back == 1) toneRowsOf16<true, 1>(c, y0, y1);
        else toneRowsOf16<true, 0>(c, y0, y1);
    } else {
        if (back == 2) toneRowsOf16<false, 2>(c, y0, y1);
        else if (back == 1) toneRowsOf16<false, 1>(c, y0, y1);
        else toneRowsOf16<false, 0>(c, y0, y1);
    }
}
#pragma GCC diagnostic pop

// The plain rows eight pixels at a time with AVX2, lane by lane in toneRow's float order (the
// operations of toneBlocks16 with the way back by sector terms, so only where the hue shift is
// finite and the saturation shift not NaN): the texture through the row's line (unbiased) and
// the run's column table, each channel's two entries gathered; a pixel under a zero curve keeps
// its samples. The hue's wrap and the curve's mix are taken in their general form, which gives
// the same values where the sixteen-lane rows leave them out. The last W mod 8 pixels of a row
// go the scalar way.
#define TONE_AVX2 __attribute__((target("avx2")))
TONE_AVX2 void toneRows8(const MP_FilterJobContext& c, int y0, int y1) {
    const Params* p = c.params;
    const MP_TextureColumns cols = MP_TextureColumnsOfRun;
    const int W = (int)c.width, H = (int)c.height, tw = c.i[0], th = c.i[1];
    const float I = c.f[0], k = c.f[5];
    const bool flat = c.i[2] != 0;
    alignas(32) u16 line[3 * MP_TextureLineTexels + MP_TextureLinePad];
    const __m256 zero = _mm256_setzero_ps(), one = _mm256_set1_ps(1.0f), scale = _mm256_set1_ps(MP_SAMPLE_SCALE);
    const __m256 inv = _mm256_set1_ps(mp_sampler_detail::kInv65535), full = _mm256_set1_ps(65535.0f);
    const __m256 deg = _mm256_set1_ps(360.0f), milli = _mm256_set1_ps(0.001f);
    const __m256 vI = _mm256_set1_ps(I), keepI = _mm256_set1_ps(1.0f - I);
    const __m256 lumr = _mm256_set1_ps(p->lumr), lumg = _mm256_set1_ps(p->lumg), lumb = _mm256_set1_ps(p->lumb);
    const __m256 satShift = _mm256_set1_ps(c.f[2]), hueShift = _mm256_set1_ps(c.f[1]);
    const __m256 pullLow = _mm256_set1_ps(c.f[3]), pullHigh = _mm256_set1_ps(c.f[4]);
    const __m256 half = _mm256_set1_ps(0.5f), k999 = _mm256_set1_ps(0.999f), k60 = _mm256_set1_ps(60.0f);
    const __m256i low = _mm256_set1_epi32(0xFFFF), w14 = _mm256_set1_epi32(16384);
    __m256 terms[6];
    for (int j = 0; j < 6; ++j) terms[j] = _mm256_load_ps(MP_HsvSectorTerms[j]);
    const auto lumOf = [&](const __m256 v[3]) TONE_AVX2 {
        return _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(lumr, v[0]), _mm256_mul_ps(lumg, v[1])),
                             _mm256_mul_ps(lumb, v[2]));
    };
    const int blocks = W / 8 * 8;
    for (int y = y0; y < y1; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        const float vs = ((float)y / (float)H * k + 0.5f * (1.0f - k)) * (float)th;
        // The row's blend of its two texture rows (the sampler's first step) over the texel
        // columns the row reads.
        int ty0, ty1, tfy;
        mp_sampler_detail::clampPair(vs, th, &ty0, &ty1, &tfy);
        const u16* r0 = c.aux + ((size_t)ty0 * tw + cols.lo) * 3;
        const u16* r1 = c.aux + ((size_t)ty1 * tw + cols.lo) * 3;
        const int n = (cols.hi - cols.lo + 1) * 3;
        for (int j = 0; j < n; ++j) line[j] = (u16)((r0[j] * (16384 - tfy) + r1[j] * tfy) >> 14);
        std::fill_n(line + n, MP_TextureLinePad, (u16)0);
        // N blocks of eight pixels from x, each step for all of them before the next, so that
        // one block's chain of divisions runs beside the others'.
        const auto step = [&]<int N>(int x) TONE_AVX2 {
            __m256i px[N][3];
            __m256 s[N][3], L[N], w[N], toned[N];
            bool any = false;
            for (int bk = 0; bk < N; ++bk) {
                MP_Avx2LoadRGB48(in + (size_t)(x + 8 * bk) * 3, &px[bk][0], &px[bk][1], &px[bk][2]);
                for (int i = 0; i < 3; ++i) s[bk][i] = _mm256_mul_ps(_mm256_cvtepi32_ps(px[bk][i]), scale);
                L[bk] = lumOf(s[bk]);
                w[bk] = _mm256_set1_ps(MP_CurveLUT[0]);
                if (!flat) {
                    const __m256i li = _mm256_and_si256(_mm256_cvttps_epi32(_mm256_mul_ps(L[bk], full)), low);
                    w[bk] = _mm256_i32gather_ps(MP_CurveLUT, li, 4);
                }
                toned[bk] = _mm256_cmp_ps(w[bk], zero, _CMP_GT_OQ);
                any = any || !_mm256_testz_ps(toned[bk], toned[bk]);
            }
            if (!any) {
                for (int bk = 0; bk < N; ++bk)
                    MP_Avx2StoreRGB48(out + (size_t)(x + 8 * bk) * 3, px[bk][0], px[bk][1], px[bk][2]);
                return;
            }
            __m256 t[N][3], hue[N], sat[N], val[N];
            for (int bk = 0; bk < N; ++bk) {
                const int xb = x + 8 * bk;
                const __m256i f = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(cols.f + xb));
                const __m256i g = _mm256_sub_epi32(w14, f);
                // Both texels of every column side by side (checked by the run): one load a column.
                __m256i a[3], b[3];
                MP_TextureLinePairs8(line, cols.i0 + xb, a, b);
                for (int j = 0; j < 3; ++j) {
                    const __m256i v = _mm256_srai_epi32(
                        _mm256_add_epi32(_mm256_mullo_epi32(a[j], g), _mm256_mullo_epi32(b[j], f)), 14);
                    t[bk][j] = _mm256_mul_ps(_mm256_cvtepi32_ps(v), inv);
                }
            }
            for (int bk = 0; bk < N; ++bk) {
                // toneToHSV16 (the samples are read ones: +0 .. 1).
                const __m256* tb = t[bk];
                const __m256 mx = _mm256_max_ps(tb[0], _mm256_max_ps(tb[1], tb[2]));
                const __m256 mn = _mm256_min_ps(tb[0], _mm256_min_ps(tb[1], tb[2]));
                __m256 ch = _mm256_sub_ps(mx, mn);
                ch = _mm256_blendv_ps(ch, milli, _mm256_cmp_ps(ch, zero, _CMP_LE_OQ));
                const __m256 lit = _mm256_cmp_ps(mx, zero, _CMP_NEQ_UQ);
                const __m256 isR = _mm256_cmp_ps(tb[0], mx, _CMP_EQ_OQ), notR = _mm256_cmp_ps(tb[0], mx, _CMP_NEQ_UQ);
                const __m256 isG = _mm256_cmp_ps(tb[1], mx, _CMP_EQ_OQ);
                __m256 d = _mm256_sub_ps(tb[0], tb[1]);
                d = _mm256_blendv_ps(d, _mm256_sub_ps(tb[2], tb[0]), isG);
                d = _mm256_blendv_ps(d, _mm256_sub_ps(tb[1], tb[2]), isR);
                __m256 q = _mm256_div_ps(d, ch);
                q = _mm256_blendv_ps(q, _mm256_add_ps(q, _mm256_blendv_ps(_mm256_set1_ps(4.0f), _mm256_set1_ps(2.0f), isG)),
                                     notR);
                __m256 h = _mm256_mul_ps(k60, q);
                h = _mm256_blendv_ps(h, _mm256_add_ps(h, deg), _mm256_cmp_ps(h, zero, _CMP_LT_OQ));
                sat[bk] = _mm256_and_ps(lit, _mm256_div_ps(ch, mx));
                val[bk] = mx;
                hue[bk] = h;
            }
            for (int bk = 0; bk < N; ++bk) {
                // The clamps and shifts.
                sat[bk] = _mm256_min_ps(one, _mm256_max_ps(milli, _mm256_add_ps(sat[bk], satShift)));
                __m256 h = _mm256_add_ps(hue[bk], hueShift);
                const __m256 neg = _mm256_cmp_ps(h, zero, _CMP_LT_OQ);
                const __m256 over = _mm256_andnot_ps(neg, _mm256_cmp_ps(h, deg, _CMP_GE_OQ));
                h = _mm256_blendv_ps(h, _mm256_add_ps(h, deg), neg);
                hue[bk] = _mm256_blendv_ps(h, _mm256_sub_ps(h, deg), over);
            }
            for (int bk = 0; bk < N; ++bk) {
                // toneFromHSV16Terms: every sector number past 5 or below 0 takes column 7.
                const __m256 h60 = _mm256_div_ps(hue[bk], k60);
                const __m256 sector = _mm256_round_ps(h60, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
                const __m256 f = _mm256_sub_ps(h60, sector);
                const __m256i whole = _mm256_cvttps_epi32(sector);
                const __m256i outside = _mm256_or_si256(_mm256_cmpgt_epi32(whole, _mm256_set1_epi32(5)),
                                                        _mm256_cmpgt_epi32(_mm256_setzero_si256(), whole));
                const __m256i si = _mm256_blendv_epi8(whole, _mm256_set1_epi32(7), outside);
                for (int j = 0; j < 3; ++j) {
                    // a + b f with b f exact (b is 0, 1 or -1): the sum rounds as the fused form.
                    const __m256 a = _mm256_permutevar8x32_ps(terms[j], si);
                    const __m256 bj = _mm256_permutevar8x32_ps(terms[3 + j], si);
                    t[bk][j] = _mm256_mul_ps(
                        val[bk], _mm256_sub_ps(one, _mm256_mul_ps(sat[bk], _mm256_add_ps(_mm256_mul_ps(bj, f), a))));
                    t[bk][j] = _mm256_mul_ps(t[bk][j], L[bk]);
                }
            }
            __m256 m[N][3], L2[N];
            for (int bk = 0; bk < N; ++bk) {
                const __m256 Lt = lumOf(t[bk]);
                const __m256 qI =
                    _mm256_blendv_ps(_mm256_div_ps(_mm256_mul_ps(vI, L[bk]), Lt), vI, _mm256_cmp_ps(Lt, zero, _CMP_LE_OQ));
                for (int i = 0; i < 3; ++i)
                    m[bk][i] = _mm256_add_ps(_mm256_mul_ps(keepI, s[bk][i]), _mm256_mul_ps(qI, t[bk][i]));
                L2[bk] = _mm256_add_ps(lumOf(m[bk]), milli);
            }
            for (int bk = 0; bk < N; ++bk) {
                const __m256 a = _mm256_blendv_ps(pullHigh, pullLow, _mm256_cmp_ps(L2[bk], half, _CMP_LT_OQ));
                const __m256 fs = _mm256_div_ps(
                    _mm256_mul_ps(_mm256_add_ps(_mm256_mul_ps(_mm256_sub_ps(one, a), L2[bk]), _mm256_mul_ps(half, a)), k999),
                    L2[bk]);
                const __m256 keepW = _mm256_sub_ps(one, w[bk]);
                __m256i o[3];
                for (int i = 0; i < 3; ++i) {
                    __m256 oi = _mm256_mul_ps(_mm256_add_ps(m[bk][i], milli), fs);
                    oi = _mm256_add_ps(_mm256_mul_ps(w[bk], oi), _mm256_mul_ps(keepW, s[bk][i]));
                    oi = _mm256_min_ps(_mm256_max_ps(oi, zero), one);
                    o[i] = _mm256_blendv_epi8(px[bk][i], _mm256_cvttps_epi32(_mm256_mul_ps(oi, full)),
                                              _mm256_castps_si256(toned[bk]));
                }
                MP_Avx2StoreRGB48(out + (size_t)(x + 8 * bk) * 3, o[0], o[1], o[2]);
            }
        };
        int x = 0;
        for (; x + 32 <= blocks; x += 32) step.template operator()<4>(x);
        for (; x < blocks; x += 8) step.template operator()<1>(x);
        if (blocks < W) toneRow<false>(c, y, blocks);
    }
}

// The plain rows: sixteen lanes with AVX-512, eight with AVX2 where the run set i[3], else pixel
// by pixel.
void tonePlainWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    if (MP_SimdLevelInUse() == MP_SimdLevel::AVX512) toneRows16(c, (int)job.ystart, (int)job.yend);
    else if (c.i[3]) toneRows8(c, (int)job.ystart, (int)job.yend);
    else toneWorker<false>(job);
}


}  // namespace

int MP_calcPixelStructureTone(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    // "Typ" outside 0..1 (a preset value) would reach other operators' slots.
    const int slot = MP_FrameTypSlot(params, 140, 31.0f);
    // The turned texture; a re-render with the same texture and turn shares the last turn.
    const float turn = 1.0f - params->p[2][0];
    MP_LightTexture kept;
    rc = MP_KeptTexturePrepare(
        3, slot, turn, 0.0f, &kept,
        [turn](const u8* pixels, int w, int h, u16** made) {
            u16* b = static_cast<u16*>(std::malloc((size_t)w * (size_t)h * 6));
            if (!b) return (int)MP_OUTOFMEMORY;
            // A failed turn would leave the buffer unwritten: give up instead.
            const int r =
                MP_MT_RotateRGB48(w, h, reinterpret_cast<const u16*>(pixels), b, turn, 0.5f, 0.0f, 0.5f, 0.5f, 0);
            if (r != MP_SUCCESS) {
                std::free(b);
                return r;
            }
            *made = b;
            return (int)MP_SUCCESS;
        },
        6);
    // An empty slot, another pixel format or a failed turn leaves the picture as it was.
    const u16* turned = kept.get();
    const int tw = MP_GetTextureWidth(slot), th = MP_GetTextureHeight(slot);
    // Each pixel reads only its own source pixel: a separate destination is written directly, in
    // one pass that finishes once started; in place the rows go to the output block first.
    const bool direct = src != dst;
    MP_FrameScope scope;
    u16* out = rc != MP_SUCCESS ? nullptr : direct ? dst : scope.output(width, height);
    if (rc == MP_SUCCESS && !out) rc = MP_OUTOFMEMORY;
    if (rc == MP_SUCCESS) {
        rc = MP_PrepareGeometrySets(width, height, 9, params);
        if (rc != MP_OUTOFMEMORY && rc != MP_ABORTED) rc = MP_SUCCESS;
    }
    if (rc == MP_SUCCESS) rc = MP_FrameFillCurve(params, 7);
    if (rc == MP_SUCCESS) {
        MP_FilterJobContext c{};
        c.width = (u32)width;
        c.height = (u32)height;
        c.params = params;
        c.geometrySlot = 9;
        c.curveSlot = 7;
        MP_FrameReadCombo(params, 8, &c.blendMode, &c.opacity);
        c.source = src;
        c.destination = out;
        c.aux = turned;
        c.i[0] = tw;
        c.i[1] = th;
        c.f[0] = params->p[1][0];
        c.f[1] = (params->p[3][0] - 0.5f) * 360.0f;
        c.f[2] = 2.0f * params->p[4][0] - 1.0f;
        c.f[3] = params->p[5][0];
        c.f[4] = params->p[6][0];
        c.i[2] = MP_FrameCurveFlat() ? 1 : 0;
        c.f[5] = 0.95f - 0.85f * (0.5f - std::fabs(0.5f - 4.0f * fmodf(std::fabs(0.5f - params->p[2][0]), 0.25f)));
        MP_JobContext = c;
        const bool full = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
        // The sixteen-lane rows read the texture from a line per row through a column table (the
        // column depends on x only); a line wider than the rows keep reads by gathers instead.
        // Without the packed columns (or memory for them) the rows read by gathers instead.
        std::unique_ptr<i32[]> columns;
        std::unique_ptr<u32[]> packed;
        MP_TextureColumnsOfRun = MP_TextureColumns{};
        tonePackedOfRun = nullptr;
        // The eight-lane rows with AVX2 (not with AVX-512, whose rows are wider): by the sector
        // terms, so for a finite hue shift and a saturation shift that is not NaN.
        const bool eight = !full && MP_SimdLevelInUse() == MP_SimdLevel::AVX2 && MP_FrameUseAVX2() &&
                           std::isfinite(c.f[1]) && c.f[2] == c.f[2];
        if (!full && (MP_SimdLevelInUse() == MP_SimdLevel::AVX512 || eight)) {
            columns.reset(new (std::nothrow) i32[MP_TextureColumnEntries(width)]);
            packed.reset(new (std::nothrow) u32[2 * (size_t)width]);
        }
        if (columns && packed) {
            const float k = c.f[5];
            const MP_TextureColumns cols = MP_TextureColumnTable(width, tw, 3, columns.get(), [&](int x) {
                return ((float)x / (float)width * k + 0.5f * (1.0f - k)) * (float)tw;
            });
            if (cols.hi - cols.lo + 1 <= MP_TextureLineTexels && MP_TexturePackColumns(cols, width, packed.get())) {
                MP_TextureColumnsOfRun = cols;
                tonePackedOfRun = packed.get();
            }
        }
        // The eight-lane rows read through the column table alone, both texels of a column by one
        // load: every column's second texel must follow its first (not so where the read is
        // clamped at the texture's edge).
        const MP_TextureColumns& t = MP_TextureColumnsOfRun;
        bool sideBySide = t.i0 != nullptr;
        for (int x = 0; x < width && sideBySide && eight; ++x) sideBySide = t.i1[x] == t.i0[x] + 3;
        c.i[3] = eight && sideBySide ? 1 : 0;
        MP_JobContext = c;
        const MP_TaskFunc worker = full ? toneWorker<true> : tonePlainWorker;
        if (direct) {
            rc = MP_FrameCompletePasses(worker, params, height, false, 4);
        } else {
            rc = MP_FrameRowPasses(worker, params, height, 4);
            rc = MP_FrameFinish(rc, out, dst, width, height);
            if (rc == MP_SUCCESS) MP_FrameReportDone();
        }
    }
    return rc;
}
