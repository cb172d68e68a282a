// Structure light: a coloured light texture (leaks, flares, light patterns), magnified two times
// and moved by the position, shifted in hue and saturation, is added to the picture with an
// intensity and masked by a curve over the source luminance. The automatic black and white point
// then spreads the brightened result back over the full tonal range, with the same blend mode,
// opacity and regions.
#include <immintrin.h>

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>

#include "core/mp_bands.h"
#include "core/mp_buffers.h"
#include "core/mp_helpers.h"
#include "core/mp_image.h"
#include "core/mp_sampler.h"
#include "core/mp_sampler_lanes.h"
#include "core/mp_settings.h"
#include "core/mp_simd_level.h"
#include "filters/enhance/mp_point_raw.h"
#include "framework/mp_frame.h"
#include "framework/mp_frame_avx2.h"
#include "framework/mp_hsv_sector_terms.h"
#include "filters/structure/mp_structurelight.h"
#include "filters/structure/mp_texture_columns_kept.h"
#include "filters/structure/mp_texture_lines.h"
#include "framework/mp_drivers.h"

namespace {

// The luminance extremes of the lit picture, taken while its rows are written (the black and
// white point needs them): l = r qr + g qg + b qb with the weights on the 16384 scale, as
// MP_MT_CalcLuminanceMinMax takes them; each band folds its own extremes in at its end.
constexpr long long kLitLumStartMin = 2147483647;
constexpr float kLitLumScale = 65535.0f * 16384.0f;
std::atomic<long long> g_lumMin{kLitLumStartMin}, g_lumMax{0};

struct LumExtremes {
    long long mn = kLitLumStartMin, mx = 0;
    void add(const u16* px, const MP_FilterJobContext& c) {
        const long long l = (long long)px[0] * c.i[2] + (long long)px[1] * c.i[3] + (long long)px[2] * c.i[4];
        mn = std::min(mn, l);
        mx = std::max(mx, l);
    }
    void fold() const {
        long long v = g_lumMin.load(std::memory_order_relaxed);
        while (mn < v && !g_lumMin.compare_exchange_weak(v, mn, std::memory_order_relaxed)) {
        }
        v = g_lumMax.load(std::memory_order_relaxed);
        while (mx > v && !g_lumMax.compare_exchange_weak(v, mx, std::memory_order_relaxed)) {
        }
    }
};

// Context: table the texture (i[0] x i[1], RGB48), f[0] intensity I, f[1] hue shift in degrees,
// f[2] saturation shift, f[3] posX, f[4] posY; i[2..4] the luminance weights of the extremes,
// i[5] 1 when the masking curve is flat, i[6] 1 where the eight-lane rows run.
// Pixels x0 .. x1 - 1 of row y.
template <bool Full>
void lightRow(const MP_FilterJobContext& c, int y, int x0, int x1, LumExtremes& lum) {
    const int W = (int)c.width, H = (int)c.height;
    const int tw = c.i[0], th = c.i[1];
    const float I = c.f[0], shift = c.f[1], sigma = c.f[2];
    const float u0 = (1.0f - c.f[3]) * 0.5f, v0 = (1.0f - c.f[4]) * 0.5f;
    const Params* p = c.params;
    const u16* in = c.source + ((size_t)y * W + x0) * 3;
    u16* out = c.destination + ((size_t)y * W + x0) * 3;
    const float v = ((float)y / (float)H * 0.5f + v0) * (float)th;
    for (int x = x0; x < x1; ++x, in += 3, out += 3) {
        const float s[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
        const float g = Full ? MP_FrameRegionWeight(x, y, c) : 1.0f;
        if (Full && g <= 0.0f) {
            for (int k = 0; k < 3; ++k) out[k] = (u16)(s[k] * 65535.0f);
            lum.add(out, c);
            continue;
        }
        const float L = p->lumr * s[0] + p->lumg * s[1] + p->lumb * s[2];
        const float wCurve = MP_CurveLUT[(int)(L * 65535.0f) & 0xFFFF];
        float smp[3];
        MP_SampleBilinearRGB16(smp, ((float)x * (0.5f / (float)W) + u0) * (float)tw, v, tw, th, c.table);
        float hue, sat, val;
        if (!Full) {
            // Branch-free hue, saturation and value.
            float r = smp[0], gg = smp[1], b = smp[2], K = 0.0f;
            if (b > gg) std::swap(gg, b), K = -1.0f;
            if (gg > r) std::swap(r, gg), K = -1.0f / 3.0f - K;
            const float chroma = r - std::min(gg, b);
            hue = std::fabs(K + (gg - b) / (6.0f * chroma + 1e-20f)) * 360.0f;
            sat = chroma / (r + 1e-20f);
            val = r;
        } else {
            const float mx = std::max(smp[0], std::max(smp[1], smp[2]));
            const float mn = std::min(smp[0], std::min(smp[1], smp[2]));
            float chroma = mx - mn;
            if (chroma <= 0.0f) chroma = 0.001f;
            if (mx == 0.0f) {
                hue = sat = val = 0.0f;
            } else {
                sat = chroma / mx;
                if (smp[0] == mx) hue = 60.0f * ((smp[1] - smp[2]) / chroma);
                else if (smp[1] == mx) hue = 60.0f * ((smp[2] - smp[0]) / chroma + 2.0f);
                else hue = 60.0f * ((smp[0] - smp[1]) / chroma + 4.0f);
                if (hue < 0.0f) hue += 360.0f;
                val = MP_FrameClamp01(mx);
            }
        }
        sat = std::clamp(sat + sigma, 0.001f, 1.0f);
        hue += shift;
        if (hue < 0.0f) hue += 360.0f;
        else if (hue >= 360.0f) hue -= 360.0f;
        float t[3];
        MP_HSVToRGB(hue / 360.0f, sat, val, &t[0], &t[1], &t[2]);
        if (sigma > 0.0f) {
            // Bright parts of the texture keep their own colour.
            const float m = (smp[0] + smp[1] + smp[2]) * 0.33333f;
            for (int k = 0; k < 3; ++k) t[k] = (1.0f - m) * t[k] + m * smp[k];
        }
        float o[3];
        for (int k = 0; k < 3; ++k) o[k] = std::min((1.0f - wCurve) * s[k] + wCurve * (I * t[k] + s[k]), 1.0f);
        if (Full) MP_FrameFinalMix(s, o, 1.0f, g, c);
        for (int k = 0; k < 3; ++k) out[k] = (u16)(MP_FrameClamp01(o[k]) * 65535.0f);
        lum.add(out, c);
    }
}

template <bool Full>
void lightWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    LumExtremes lum;
    for (int y = (int)job.ystart; y < (int)job.yend; ++y) lightRow<Full>(c, y, 0, (int)c.width, lum);
    lum.fold();
}

// The AVX-512 intrinsics start some vectors from undefined values.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"

// The texel columns lo .. hi of texture rows r0 and r1 (RGB48) blended by fy: the bilinear read's
// first step (rows, 14-bit weight), so that a pixel's sample is its two columns' entries blended
// by its column weight with the sampler's integers. The entries are kept biased (the value less
// 32768 as a signed 16-bit number, MP_TextureLineBias), the form the column step's signed
// multiply-add reads whole.
MP_SAMPLER_AVX512 void lightLine16(const u16* r0, const u16* r1, int fy, const MP_TextureColumns& t, u16* line) {
    const int a = t.lo * 3, n = (t.hi - t.lo + 1) * 3;
    const __m512i gy = _mm512_set1_epi32(16384 - fy), wy = _mm512_set1_epi32(fy);
    const __m256i flip = _mm256_set1_epi16((short)MP_TextureLineBias);
    int k = 0;
    for (; k + 16 <= n; k += 16) {
        const __m512i p = _mm512_cvtepu16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(r0 + a + k)));
        const __m512i q = _mm512_cvtepu16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(r1 + a + k)));
        const __m512i v = _mm512_srai_epi32(_mm512_add_epi32(_mm512_mullo_epi32(p, gy), _mm512_mullo_epi32(q, wy)), 14);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(line + k), _mm256_xor_si256(_mm512_cvtepi32_epi16(v), flip));
    }
    for (; k < n; ++k) line[k] = (u16)(((r0[a + k] * (16384 - fy) + r1[a + k] * fy) >> 14) ^ MP_TextureLineBias);
    std::fill_n(line + n, MP_TextureLinePad, MP_TextureLineBias);
}

// The run's columns packed for the column step (MP_TexturePackColumns: per picture column its
// two entries' offsets from its group's window, or line indexes in a group without one, and its
// weight pair); kept between runs, rebuilt for every run (a few microseconds).
struct LightPacked {
    std::unique_ptr<u32[]> data;
    size_t capacity = 0;
    const u32* pairs = nullptr;    // null: the wide rows read through the sampler; channel j's
                                   // pairs (both offsets plus j) from pairs + j x width
    const u32* weights = nullptr;
    bool windowed = false;         // every whole group of 16 columns has its window
};
LightPacked g_packed;

// The column step of one channel of sixteen pixels, whose biased entries a and b lie in the
// halves of each lane of ab: (a (16384 - w) + b w) >> 14 as MP_TextureBlendBiased16, then the
// sample in 0..1.
MP_SAMPLER_AVX512 inline __m512 lightColumnSample(__m512i ab, __m512i wp, __m512 inv) {
    const __m512i v = _mm512_add_epi32(_mm512_srai_epi32(_mm512_madd_epi16(ab, wp), 14), _mm512_set1_epi32(32768));
    return _mm512_mul_ps(_mm512_cvtepi32_ps(v), inv);
}

// The texture samples of sixteen pixels from column x (a multiple of 16): each channel's two
// entries picked into the halves of the lanes by one permute of the group's 64-entry window, or
// gathered in a group without one. Windowed: the run's groups all have their window.
template <bool Windowed>
MP_SAMPLER_AVX512 inline void lightColumns16(const u16* line, const MP_TextureColumns& t, const u32* pairs,
                                             const u32* weights, int W, int x, __m512 inv, __m512 smp[3]) {
    const __m512i wp = _mm512_loadu_si512(weights + x);
    const int base = t.window[x >> 4];
    if (Windowed || base >= 0) {
        const __m512i lo = _mm512_loadu_si512(line + base), hi = _mm512_loadu_si512(line + base + 32);
        for (int j = 0; j < 3; ++j)
            smp[j] = lightColumnSample(
                _mm512_permutex2var_epi16(lo, _mm512_loadu_si512(pairs + (size_t)j * W + x), hi), wp, inv);
        return;
    }
    for (int j = 0; j < 3; ++j) {
        const __m512i pr = _mm512_loadu_si512(pairs + (size_t)j * W + x);
        const __m512i a = MP_TextureGather32<2>(line, _mm512_and_si512(pr, _mm512_set1_epi32(0xFFFF)));
        const __m512i b = MP_TextureGather32<2>(line, _mm512_srli_epi32(pr, 16));
        smp[j] = lightColumnSample(_mm512_mask_blend_epi16(0xAAAAAAAAu, a, _mm512_slli_epi32(b, 16)), wp, inv);
    }
}

// The same for sixteen pixels from any column x (the row's last sixteen): gathered by the
// table's line indexes.
MP_SAMPLER_AVX512 inline void lightColumnsAt16(const u16* line, const MP_TextureColumns& t, const u32* weights, int x,
                                               __m512 inv, __m512 smp[3]) {
    const __m512i i0 = _mm512_loadu_si512(t.i0 + x), i1 = _mm512_loadu_si512(t.i1 + x);
    const __m512i wp = _mm512_loadu_si512(weights + x);
    for (int j = 0; j < 3; ++j) {
        const __m512i dj = _mm512_set1_epi32(j);
        const __m512i a = MP_TextureGather32<2>(line, _mm512_add_epi32(i0, dj));
        const __m512i b = MP_TextureGather32<2>(line, _mm512_add_epi32(i1, dj));
        smp[j] = lightColumnSample(_mm512_mask_blend_epi16(0xAAAAAAAAu, a, _mm512_slli_epi32(b, 16)), wp, inv);
    }
}

// The run's numbers as lanes.
struct LightLanes {
    __m512 zero, one, scale, inv, full, deg, tiny, six, third, minSat, lumr, lumg, lumb, sigma, shift, I, keep, w;
    __m512i qr, qg, qb;
};

// Sixteen pixels' light in lightRow's float order: the source samples s, the texture samples
// smp, the masking curve's weight w; the lit samples (0..65535) in o. Returns the lanes whose
// sector fell outside 0..6 (then o is not to be used). Unshifted: no hue or saturation shift,
// whose additions of 0 leave hue and saturation as they are (neither is -0 or below 0).
template <bool Curve, bool Bright, bool WholeCurve, bool Unshifted>
MP_SAMPLER_AVX512 __attribute__((always_inline)) inline __mmask16 lightLanes16(const LightLanes& k, const __m512 s[3],
                                                                              const __m512 smp[3], __m512 w,
                                                                              __m512i o[3]) {
    // Branch-free hue, saturation and value.
    __m512 r = smp[0], gg = smp[1], b = smp[2];
    const __mmask16 swap1 = _mm512_cmp_ps_mask(b, gg, _CMP_GT_OQ);
    const __m512 g1 = _mm512_mask_blend_ps(swap1, gg, b), b1 = _mm512_mask_blend_ps(swap1, b, gg);
    gg = g1, b = b1;
    __m512 K = _mm512_maskz_mov_ps(swap1, _mm512_set1_ps(-1.0f));
    const __mmask16 swap2 = _mm512_cmp_ps_mask(gg, r, _CMP_GT_OQ);
    const __m512 r2 = _mm512_mask_blend_ps(swap2, r, gg), g2 = _mm512_mask_blend_ps(swap2, gg, r);
    r = r2, gg = g2;
    K = _mm512_mask_sub_ps(K, swap2, k.third, K);
    const __m512 chroma = _mm512_sub_ps(r, _mm512_min_ps(b, gg));
    __m512 hue = _mm512_mul_ps(
        _mm512_abs_ps(_mm512_add_ps(K, _mm512_div_ps(_mm512_sub_ps(gg, b), _mm512_add_ps(_mm512_mul_ps(k.six, chroma), k.tiny)))),
        k.deg);
    __m512 sat = _mm512_div_ps(chroma, _mm512_add_ps(r, k.tiny));
    const __m512 val = r;
    // Within 0.001 .. 1 (sat is never NaN: the chroma is at most r). Unshifted, sat is at most
    // 1 already: the samples are +0 .. 1, so the chroma r - min(g, b) is at most r, and r + 1e-20
    // is r (r is 0 or at least 1 / 65535) or 1e-20 where r and the chroma are +0.
    sat = Unshifted ? _mm512_max_ps(sat, k.minSat)
                    : _mm512_min_ps(_mm512_max_ps(_mm512_add_ps(sat, k.sigma), k.minSat), k.one);
    if (Unshifted) {
        hue = _mm512_mask_sub_ps(hue, _mm512_cmp_ps_mask(hue, k.deg, _CMP_GE_OQ), hue, k.deg);
    } else {
        hue = _mm512_add_ps(hue, k.shift);
        const __mmask16 neg = _mm512_cmp_ps_mask(hue, k.zero, _CMP_LT_OQ);
        const __mmask16 over = _mm512_mask_cmp_ps_mask(~neg, hue, k.deg, _CMP_GE_OQ);
        hue = _mm512_mask_add_ps(hue, neg, hue, k.deg);
        hue = _mm512_mask_sub_ps(hue, over, hue, k.deg);
    }
    // MP_HSVToRGB with a saturation of at least 0.001.
    const __m512 sixH = _mm512_mul_ps(k.six, _mm512_div_ps(hue, k.deg));
    const __m512 fl = _mm512_roundscale_ps(sixH, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
    const __m512i sector = _mm512_cvttps_epi32(fl);
    // Below 0 (or NaN, whose conversion is the lowest integer) reads as a large unsigned number.
    const __mmask16 bad = _mm512_cmpgt_epu32_mask(sector, _mm512_set1_epi32(6));
    // The sector is whole and within 0..6, so fl is its float. Sector 6 is sector 0.
    const __m512 f = _mm512_sub_ps(sixH, fl);
    // Each channel of MP_HSVToRGB is v (1 - s x) with x = a + b f from MP_HsvSectorTerms (sector
    // 6, a whole turn, is sector 0 there). The saturation is never NaN and f is finite in the
    // lanes kept (sector 0..6); the others' channels are not used.
    __m512 t[3];
    for (int j = 0; j < 3; ++j) {
        const __m512 a = _mm512_permutexvar_ps(sector, _mm512_load_ps(MP_HsvSectorTerms[j]));
        const __m512 bj = _mm512_permutexvar_ps(sector, _mm512_load_ps(MP_HsvSectorTerms[3 + j]));
        t[j] = _mm512_mul_ps(val, _mm512_sub_ps(k.one, _mm512_mul_ps(sat, _mm512_fmadd_ps(bj, f, a))));
    }
    if (Bright) {
        // Bright parts of the texture keep their own colour.
        const __m512 m = _mm512_mul_ps(_mm512_add_ps(_mm512_add_ps(smp[0], smp[1]), smp[2]), _mm512_set1_ps(0.33333f));
        const __m512 rest = _mm512_sub_ps(k.one, m);
        for (int j = 0; j < 3; ++j) t[j] = _mm512_add_ps(_mm512_mul_ps(rest, t[j]), _mm512_mul_ps(m, smp[j]));
    }
    const __m512 keep = Curve ? _mm512_sub_ps(k.one, w) : k.keep;
    for (int j = 0; j < 3; ++j) {
        // min(1, mix) and then 0 below or at 0 (a NaN mix gives 0: min_ps passes it on,
        // max_ps takes zero for it). A whole curve (every weight 1) mixes 0 s + 1 (I t + s),
        // which is I t + s itself (s and I t + s are finite and not below 0).
        const __m512 lit = _mm512_add_ps(_mm512_mul_ps(k.I, t[j]), s[j]);
        const __m512 mix =
            WholeCurve ? lit : _mm512_add_ps(_mm512_mul_ps(keep, s[j]), _mm512_mul_ps(Curve ? w : k.w, lit));
        // A whole curve runs only with an intensity finite and not below 0, where the mix
        // (I t + s with s in +0 .. 1 and the light t not below 0: v (1 - s x) with v, s and x in
        // 0..1, for bright parts blended with the texture samples by 1 - m > 0 and m) is not
        // below 0 nor NaN: the clamp at 0 is left out.
        const __m512 ok = WholeCurve ? _mm512_min_ps(k.one, mix) : _mm512_max_ps(_mm512_min_ps(k.one, mix), k.zero);
        o[j] = _mm512_cvttps_epi32(_mm512_mul_ps(ok, k.full));
    }
    return bad;
}

// The plain rows sixteen pixels at a time, two blocks of sixteen a step (their dependency
// chains, two divisions deep, overlap), lane by lane in lightRow's float order; blocks with a
// sector outside 0..6 go the scalar way, as do rows narrower than 16 pixels. The texture is read
// through the row's blended line and the run's packed columns where the line fits
// (MP_TextureLineTexels), else with the 16-lane sampler.
template <bool Curve, bool Bright, bool WholeCurve, bool Unshifted, bool Windowed>
MP_SAMPLER_AVX512 void lightRowsOf(const MP_FilterJobContext& c, int y0, int y1) {
    const MP_TextureColumns& columns = MP_TextureColumnsOfRun;
    const bool lines = g_packed.pairs && columns.i0 && columns.hi - columns.lo + 1 <= MP_TextureLineTexels;
    alignas(64) u16 line[MP_TextureLineTexels * 3 + MP_TextureLinePad];
    const int W = (int)c.width, H = (int)c.height;
    const int tw = c.i[0], th = c.i[1];
    const float u0 = (1.0f - c.f[3]) * 0.5f, v0 = (1.0f - c.f[4]) * 0.5f;
    const Params* p = c.params;
    const u32* pairs = g_packed.pairs;
    const u32* weights = g_packed.weights;
    LightLanes k;
    k.zero = _mm512_setzero_ps(), k.one = _mm512_set1_ps(1.0f), k.scale = _mm512_set1_ps(MP_SAMPLE_SCALE);
    k.inv = _mm512_set1_ps(mp_sampler_detail::kInv65535), k.full = _mm512_set1_ps(65535.0f);
    k.deg = _mm512_set1_ps(360.0f), k.tiny = _mm512_set1_ps(1e-20f), k.six = _mm512_set1_ps(6.0f);
    k.third = _mm512_set1_ps(-1.0f / 3.0f), k.minSat = _mm512_set1_ps(0.001f);
    k.lumr = _mm512_set1_ps(p->lumr), k.lumg = _mm512_set1_ps(p->lumg), k.lumb = _mm512_set1_ps(p->lumb);
    k.sigma = _mm512_set1_ps(c.f[2]), k.shift = _mm512_set1_ps(c.f[1]), k.I = _mm512_set1_ps(c.f[0]);
    // A flat masking curve (every entry the same) is read once.
    k.w = _mm512_set1_ps(MP_CurveLUT[0]);
    k.keep = _mm512_sub_ps(k.one, k.w);
    k.qr = _mm512_set1_epi32(c.i[2]), k.qg = _mm512_set1_epi32(c.i[3]), k.qb = _mm512_set1_epi32(c.i[4]);
    const __m512 lanes = _mm512_setr_ps(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    // Lane extremes of l (below 2^31: the weights add up to at most 16384).
    __m512i lumLo = _mm512_set1_epi32((int)kLitLumStartMin), lumHi = _mm512_setzero_si512();
    LumExtremes lum;
    int lineKey[3] = {-1, -1, -1};
    for (int y = y0; y < y1; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        const float vs = ((float)y / (float)H * 0.5f + v0) * (float)th;
        const __m512 v = _mm512_set1_ps(vs);
        if (W < 16) {
            lightRow<false>(c, y, 0, W, lum);
            continue;
        }
        if (lines) {
            int ty0, ty1, fy;
            mp_sampler_detail::clampPair(vs, th, &ty0, &ty1, &fy);
            // Rows on the same texture rows and weight share the line.
            if (ty0 != lineKey[0] || ty1 != lineKey[1] || fy != lineKey[2]) {
                lightLine16(c.table + (size_t)ty0 * tw * 3, c.table + (size_t)ty1 * tw * 3, fy, columns, line);
                lineKey[0] = ty0, lineKey[1] = ty1, lineKey[2] = fy;
            }
        }
        // Blocks of 16 from x[b] (B of them); the lit samples go out unless a sector fell
        // outside 0..6, where the blocks go the scalar way. Aligned: x[b] a multiple of 16.
        const auto blocks = [&]<int B>(const int* x, bool aligned) MP_SAMPLER_AVX512 __attribute__((always_inline)) {
            __m512 s[B][3], smp[B][3], w[B];
            for (int b = 0; b < B; ++b) {
                __m512i px[3];
                MP_LoadRGB48x16(in + (size_t)x[b] * 3, px);
                for (int j = 0; j < 3; ++j) s[b][j] = _mm512_mul_ps(_mm512_cvtepi32_ps(px[j]), k.scale);
                w[b] = k.w;
                if (Curve) {
                    const __m512 L = _mm512_add_ps(_mm512_add_ps(_mm512_mul_ps(k.lumr, s[b][0]), _mm512_mul_ps(k.lumg, s[b][1])),
                                                   _mm512_mul_ps(k.lumb, s[b][2]));
                    const __m512i li = _mm512_and_si512(_mm512_cvttps_epi32(_mm512_mul_ps(L, k.full)), _mm512_set1_epi32(0xFFFF));
                    w[b] = MP_TextureGatherFloats(MP_CurveLUT, li);
                }
                if (lines && aligned) {
                    lightColumns16<Windowed>(line, columns, pairs, weights, W, x[b], k.inv, smp[b]);
                } else if (lines) {
                    lightColumnsAt16(line, columns, weights, x[b], k.inv, smp[b]);
                } else {
                    const __m512 fx = _mm512_add_ps(_mm512_set1_ps((float)x[b]), lanes);
                    const __m512 u = _mm512_mul_ps(
                        _mm512_add_ps(_mm512_mul_ps(fx, _mm512_set1_ps(0.5f / (float)W)), _mm512_set1_ps(u0)),
                        _mm512_set1_ps((float)tw));
                    __m512i tx[3];
                    MP_SampleBilinearRGB16Clamp16(u, v, tw, th, c.table, tx);
                    for (int j = 0; j < 3; ++j) smp[b][j] = _mm512_mul_ps(_mm512_cvtepi32_ps(tx[j]), k.inv);
                }
            }
            __m512i o[B][3];
            __mmask16 bad = 0;
            for (int b = 0; b < B; ++b) bad |= lightLanes16<Curve, Bright, WholeCurve, Unshifted>(k, s[b], smp[b], w[b], o[b]);
            if (bad) {
                for (int b = 0; b < B; ++b) lightRow<false>(c, y, x[b], x[b] + 16, lum);
                return;
            }
            for (int b = 0; b < B; ++b) {
                MP_StoreRGB48x16(out + (size_t)x[b] * 3, o[b][0], o[b][1], o[b][2]);
                const __m512i l = _mm512_add_epi32(
                    _mm512_add_epi32(_mm512_mullo_epi32(o[b][0], k.qr), _mm512_mullo_epi32(o[b][1], k.qg)),
                    _mm512_mullo_epi32(o[b][2], k.qb));
                lumLo = _mm512_min_epi32(lumLo, l);
                lumHi = _mm512_max_epi32(lumHi, l);
            }
        };
        int x = 0;
        for (; x + 32 <= W; x += 32) {
            const int xs[2] = {x, x + 16};
            blocks.template operator()<2>(xs, true);
        }
        if (x + 16 <= W) {
            blocks.template operator()<1>(&x, true);
            x += 16;
        }
        // The last W mod 16 pixels as the last sixteen of the row: the output is a buffer of its
        // own, so the pixels written twice get the same samples (and the same extremes).
        if (x < W) {
            const int last = W - 16;
            blocks.template operator()<1>(&last, false);
        }
    }
    lum.mn = std::min(lum.mn, (long long)_mm512_reduce_min_epi32(lumLo));
    lum.mx = std::max(lum.mx, (long long)_mm512_reduce_max_epi32(lumHi));
    lum.fold();
}

// The wide rows' form for the run: a masking curve read per pixel or flat (whole: every weight
// 1); the bright parts' own colour with a positive saturation shift; no shifts at all.
// Windowed: every whole group of 16 columns reads one window of the line (no gathers).
template <bool Curve, bool WholeCurve, bool Windowed>
MP_SAMPLER_AVX512 void lightRowsShifted(const MP_FilterJobContext& c, int y0, int y1) {
    if (c.f[1] == 0.0f && c.f[2] == 0.0f) lightRowsOf<Curve, false, WholeCurve, true, Windowed>(c, y0, y1);
    else if (c.f[2] > 0.0f) lightRowsOf<Curve, true, WholeCurve, false, Windowed>(c, y0, y1);
    else lightRowsOf<Curve, false, WholeCurve, false, Windowed>(c, y0, y1);
}
template <bool Windowed>
MP_SAMPLER_AVX512 void lightRowsWindowed(const MP_FilterJobContext& c, int y0, int y1) {
    const bool curve = !c.i[5];
    if (curve) lightRowsShifted<true, false, Windowed>(c, y0, y1);
    // The whole curve's form (no mix, no clamp at 0) for an intensity finite and not below 0;
    // others mix 0 s + 1 (I t + s) under the flat curve, which clamps as I t + s does (the sum
    // differs only for -0, which the clamp takes to +0 either way).
    else if (MP_CurveLUT[0] == 1.0f && c.f[0] >= 0.0f && c.f[0] <= FLT_MAX) lightRowsShifted<false, true, Windowed>(c, y0, y1);
    else lightRowsShifted<false, false, Windowed>(c, y0, y1);
}
MP_SAMPLER_AVX512 void lightRows16(const MP_FilterJobContext& c, int y0, int y1) {
    if (g_packed.windowed) lightRowsWindowed<true>(c, y0, y1);
    else lightRowsWindowed<false>(c, y0, y1);
}
#pragma GCC diagnostic pop

// The plain rows with AVX2, lane by lane in lightRow's float order (the operations of
// lightLanes16), sixteen pixels a step as two blocks of eight lanes (pixels 0..3, 8..11 and
// 4..7, 12..15, the split loads' order), three steps at a time so that six blocks' chains of
// divisions run side by side (measured faster than two or four). The texture comes from the row's line (biased) and the run's
// column table: each column's two texels side by side (checked by the run), so one load a column
// (or one byte shuffle of a window per channel and four columns, g_windows8) and one signed
// multiply-add a channel blend them. A step with a sector outside 0..6 goes the
// scalar way, as do rows narrower than 16 pixels and rows whose line does not fit; the last
// W mod 16 pixels go as the row's last sixteen (the output is a buffer of its own, so the pixels
// written twice get the same samples and the same extremes). Curve: the masking curve read per
// pixel; Bright: a positive saturation shift; WholeCurve and Unshifted as in lightLanes16.
// Fused (on processors with FMA, for an intensity I of 0 or a power of two from 2^-20 to 2^20):
// the same floats with fewer operations, each fused operation exact where it replaces two: the
// source and texture samples as words under the exponent of 1 (MP_Avx2ScaledWordsLo/Hi: a
// word's product with a scale in one rounding) and I t + s (I t is exact: t is +0 or within about
// 2^-60 .. 1, so I t stays a normal float). Without Fused no fused operation is written and none
// is made (no contraction).
#define LIGHT_AVX2 __attribute__((target("avx2,fma")))

// The way back from hue, saturation and value by selects instead of permutes: every channel of
// MP_HSVToRGB is v, p = v (1 - s) or, in the sectors that take q or t, m = v (1 - s f') with
// f' = f where q is taken (the odd sectors) and 1 - f where t is (the even ones, 6 as 0); no sector
// takes both. A channel is then two selects among m, p and v, their masks the sector's bit in a
// constant shifted left by the sector (bit 31 - k set for the sectors k that pick the value).
constexpr unsigned lightSectorMask(std::initializer_list<int> sectors) {
    unsigned m = 0;
    for (int k : sectors) m |= 1u << (31 - k);
    return m;
}
// Sector 0: v t p, 1: q v p, 2: p v t, 3: p q v, 4: t p v, 5: v p q, 6: as 0.
constexpr unsigned kLightOddSectors = lightSectorMask({1, 3, 5});
constexpr unsigned kLightTakesV[3] = {lightSectorMask({0, 5, 6}), lightSectorMask({1, 2}), lightSectorMask({3, 4})};
constexpr unsigned kLightTakesP[3] = {lightSectorMask({2, 3}), lightSectorMask({4, 5}), lightSectorMask({0, 1, 6})};

// The texel pairs of eight pixels from the biased line: lanes 0..3 the columns whose first
// entries sit at lo[0..3], lanes 4..7 those at hi[0..3]. Channel j's 32-bit lanes hold the
// column's two entries (the first in the low word), the form the multiply-add blends.
__attribute__((target("avx2"), always_inline)) inline void lightPairs8(const u16* line, const i32* lo, const i32* hi,
                                                                       __m256i pr[3]) {
    // A column's eight words a0 a1 a2 b0 b1 b2 . . as the pairs (a0 b0) (a1 b1) (a2 b2) (a0 b0).
    const __m256i order = _mm256_setr_epi8(0, 1, 6, 7, 2, 3, 8, 9, 4, 5, 10, 11, 0, 1, 6, 7, 0, 1, 6, 7, 2, 3, 8, 9,
                                           4, 5, 10, 11, 0, 1, 6, 7);
    __m256i z[4];
    for (int m = 0; m < 4; ++m)
        z[m] = _mm256_shuffle_epi8(
            _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(line + lo[m]))),
                                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + hi[m])), 1),
            order);
    const __m256i t0 = _mm256_unpacklo_epi32(z[0], z[1]), t1 = _mm256_unpacklo_epi32(z[2], z[3]);
    const __m256i t2 = _mm256_unpackhi_epi32(z[0], z[1]), t3 = _mm256_unpackhi_epi32(z[2], z[3]);
    pr[0] = _mm256_unpacklo_epi64(t0, t1);
    pr[1] = _mm256_unpackhi_epi64(t0, t1);
    pr[2] = _mm256_unpacklo_epi64(t2, t3);
}

// The run's columns for the AVX2 rows in groups of four (columns 4 q .. 4 q + 3): where a group's
// first texels lie on at most two neighbouring texels, `base` holds the lower one's line entry,
// and `shuffle` per column the byte shuffle that takes its two entries of a channel from the
// eight words from that entry plus the channel (words d and d + 3, d 0 or 3); other groups have
// base -1 and read through lightPairs8; `weights` holds per column the multiply-add's weight
// pair 16384 - f, f as two words. Rebuilt for every run (a few microseconds); without storage
// every group reads through lightPairs8 and the rows make the weight pairs themselves.
struct LightWindows8 {
    std::unique_ptr<i32[]> storage;
    size_t capacity = 0;
    const i32* shuffle = nullptr;
    const i32* base = nullptr;
    const i32* weights = nullptr;
};
LightWindows8 g_windows8;

// Fills g_windows8 for the run's columns (each column's texels side by side); false without
// storage.
bool lightMakeWindows8(const MP_TextureColumns& t, int width) {
    const size_t groups = (size_t)width / 4, need = 2 * (size_t)width + groups + 1;
    if (g_windows8.capacity < need) {
        g_windows8.storage.reset(new (std::nothrow) i32[need]);
        g_windows8.capacity = g_windows8.storage ? need : 0;
        if (!g_windows8.storage) return false;
    }
    i32* shuffle = g_windows8.storage.get();
    i32* weights = shuffle + width;
    i32* base = weights + width;
    for (int x = 0; x < width; ++x) weights[x] = (i32)((u32)(16384 - t.f[x]) | (u32)t.f[x] << 16);
    for (size_t q = 0; q < groups; ++q) {
        const i32* i0 = t.i0 + 4 * q;
        const int lo = std::min(std::min(i0[0], i0[1]), std::min(i0[2], i0[3]));
        base[q] = lo;
        for (int k = 0; k < 4; ++k) {
            const int d = i0[k] - lo;
            if (d != 0 && d != 3) base[q] = -1;
            const int b = 2 * d;
            shuffle[4 * q + k] = b | (b + 1) << 8 | (b + 6) << 16 | (b + 7) << 24;
        }
    }
    g_windows8.shuffle = shuffle;
    g_windows8.base = base;
    g_windows8.weights = weights;
    return true;
}

// The texel pairs of the eight pixels of columns xl .. xl + 3 and xh .. xh + 3 (lightPairs8's
// form), by the groups' windows (g_windows8's tables) where both have one. Grouped: xl and xh
// multiples of 4.
__attribute__((target("avx2"), always_inline)) inline void lightPairsAt8(const u16* line, const i32* i0,
                                                                         const i32* shuffle, const i32* base, int xl,
                                                                         int xh, bool grouped, __m256i pr[3]) {
    if (grouped && base) {
        const int bl = base[xl >> 2], bh = base[xh >> 2];
        if ((bl | bh) >= 0) {
            const __m256i ctrl = _mm256_inserti128_si256(
                _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(shuffle + xl))),
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(shuffle + xh)), 1);
            for (int j = 0; j < 3; ++j)
                pr[j] = _mm256_shuffle_epi8(
                    _mm256_inserti128_si256(
                        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(line + bl + j))),
                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + bh + j)), 1),
                    ctrl);
            return;
        }
    }
    lightPairs8(line, i0 + xl, i0 + xh, pr);
}

// The n entries of the biased line from texture rows r0 and r1 blended by fy (lightLine16's
// line): sixteen entries a step by one signed multiply-add of the rows' biased entries, whose
// (a - 32768)(16384 - fy) + (b - 32768) fy is a (16384 - fy) + b fy less 2^29, a multiple of
// 2^14, so that its shift is the blend less 32768: the biased entry, which the signed pack keeps
// as it is (within -32768 .. 32767 for fy within 0 .. 16384); the rest one by one.
__attribute__((target("avx2"))) void lightLine8(const u16* r0, const u16* r1, int fy, int n, u16* line) {
    int k = 0;
    if (fy >= 0 && fy <= 16384) {
        const __m256i flip = _mm256_set1_epi16((short)MP_TextureLineBias);
        const __m256i wp = _mm256_set1_epi32((int)((u32)(16384 - fy) | (u32)fy << 16));
        for (; k + 16 <= n; k += 16) {
            const __m256i a = _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(r0 + k)), flip);
            const __m256i b = _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(r1 + k)), flip);
            const __m256i lo = _mm256_srai_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(a, b), wp), 14);
            const __m256i hi = _mm256_srai_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(a, b), wp), 14);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(line + k), _mm256_packs_epi32(lo, hi));
        }
    }
    for (; k < n; ++k) line[k] = (u16)(((r0[k] * (16384 - fy) + r1[k] * fy) >> 14) ^ MP_TextureLineBias);
    std::fill_n(line + n, MP_TextureLinePad, MP_TextureLineBias);
}

template <bool Curve, bool Bright, bool WholeCurve, bool Unshifted, bool Fused>
LIGHT_AVX2 void lightRowsOf8(const MP_FilterJobContext& c, int y0, int y1) {
    const MP_TextureColumns& columns = MP_TextureColumnsOfRun;
    const bool lines = columns.i0 && columns.hi - columns.lo + 1 <= MP_TextureLineTexels;
    const i32* windowShuffle = g_windows8.shuffle;
    const i32* windowBase = g_windows8.base;
    const i32* weightPairs = g_windows8.weights;
    alignas(32) u16 line[MP_TextureLineTexels * 3 + MP_TextureLinePad];
    const int W = (int)c.width, H = (int)c.height;
    const int tw = c.i[0], th = c.i[1];
    const float v0 = (1.0f - c.f[4]) * 0.5f;
    const Params* p = c.params;
    const __m256 zero = _mm256_setzero_ps(), one = _mm256_set1_ps(1.0f), scale = _mm256_set1_ps(MP_SAMPLE_SCALE);
    const __m256 inv = _mm256_set1_ps(mp_sampler_detail::kInv65535), full = _mm256_set1_ps(65535.0f);
    const __m256 deg = _mm256_set1_ps(360.0f), tiny = _mm256_set1_ps(1e-20f), six = _mm256_set1_ps(6.0f);
    const __m256 third = _mm256_set1_ps(-1.0f / 3.0f), minSat = _mm256_set1_ps(0.001f);
    const __m256 lumr = _mm256_set1_ps(p->lumr), lumg = _mm256_set1_ps(p->lumg), lumb = _mm256_set1_ps(p->lumb);
    const __m256 sigma = _mm256_set1_ps(c.f[2]), shift = _mm256_set1_ps(c.f[1]), I = _mm256_set1_ps(c.f[0]);
    const __m256 absMask = _mm256_castsi256_ps(_mm256_set1_epi32(0x7FFFFFFF));
    const __m256 flatW = _mm256_set1_ps(MP_CurveLUT[0]), flatKeep = _mm256_sub_ps(one, flatW);
    const __m256i qr = _mm256_set1_epi32(c.i[2]), qg = _mm256_set1_epi32(c.i[3]), qb = _mm256_set1_epi32(c.i[4]);
    const __m256i low = _mm256_set1_epi32(0xFFFF), w14 = _mm256_set1_epi32(16384), six32 = _mm256_set1_epi32(6);
    const __m256i unbias = _mm256_set1_epi32(32768);
    // Fused: the word scale of the samples and of the texture, whose biased value v - 32768 goes
    // under the exponent of 1 by one addition.
    const __m256 sampleWords = MP_Avx2WordScaleOf(MP_SAMPLE_SCALE), texWords = MP_Avx2WordScaleOf(mp_sampler_detail::kInv65535);
    const __m256i texExponent = _mm256_set1_epi32(0x3F800000 + 32768);
    const __m256i oddSectors = _mm256_set1_epi32((int)kLightOddSectors);
    __m256i takesV[3], takesP[3];
    for (int j = 0; j < 3; ++j)
        takesV[j] = _mm256_set1_epi32((int)kLightTakesV[j]), takesP[j] = _mm256_set1_epi32((int)kLightTakesP[j]);
    __m256i lumLo = _mm256_set1_epi32((int)kLitLumStartMin), lumHi = _mm256_setzero_si256();
    LumExtremes lum;
    int lineKey[3] = {-1, -1, -1};
    for (int y = y0; y < y1; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        if (!lines || W < 16) {
            lightRow<false>(c, y, 0, W, lum);
            continue;
        }
        const float vs = ((float)y / (float)H * 0.5f + v0) * (float)th;
        int ty0, ty1, fy;
        mp_sampler_detail::clampPair(vs, th, &ty0, &ty1, &fy);
        // The texel columns lo .. hi of the two texture rows blended by fy (the sampler's first
        // step), biased; rows on the same texture rows and weight share the line.
        if (ty0 != lineKey[0] || ty1 != lineKey[1] || fy != lineKey[2]) {
            const u16* r0 = c.table + ((size_t)ty0 * tw + columns.lo) * 3;
            const u16* r1 = c.table + ((size_t)ty1 * tw + columns.lo) * 3;
            lightLine8(r0, r1, fy, (columns.hi - columns.lo + 1) * 3, line);
            lineKey[0] = ty0, lineKey[1] = ty1, lineKey[2] = fy;
        }
        // N steps of sixteen pixels from x, each stage for all 2 N blocks before the next.
        // Grouped: x a multiple of 16 (the run's groups of four columns line up).
        const auto step = [&]<int N>(int x, bool grouped) LIGHT_AVX2 {
            constexpr int B = 2 * N;
            __m256 s[B][3], smp[B][3], w[B], keep[B];
            // Curve: the blocks' curve indexes, read entry by entry once the hues are made
            // (scalar reads overlap the vector work; a gather costs more here).
            alignas(32) i32 curveAt[Curve ? B : 1][8];
            alignas(32) float curveW[Curve ? B : 1][8];
            for (int g = 0; g < N; ++g) {
                const int xg = x + 16 * g;
                MP_Avx2ReadAhead16(in + (size_t)xg * 3, out + (size_t)xg * 3);
                __m256i px16[3];
                MP_Avx2LoadRGB48x16(in + (size_t)xg * 3, &px16[0], &px16[1], &px16[2]);
                for (int h = 0; h < 2; ++h) {
                    const int bk = 2 * g + h;
                    for (int j = 0; j < 3; ++j) {
                        if (Fused) {
                            s[bk][j] = h ? MP_Avx2ScaledWordsHi(px16[j], sampleWords)
                                         : MP_Avx2ScaledWordsLo(px16[j], sampleWords);
                            continue;
                        }
                        const __m256i v = h ? _mm256_unpackhi_epi16(px16[j], _mm256_setzero_si256())
                                            : _mm256_unpacklo_epi16(px16[j], _mm256_setzero_si256());
                        s[bk][j] = _mm256_mul_ps(_mm256_cvtepi32_ps(v), scale);
                    }
                    w[bk] = flatW, keep[bk] = flatKeep;
                    if (Curve) {
                        const __m256 L = _mm256_add_ps(
                            _mm256_add_ps(_mm256_mul_ps(lumr, s[bk][0]), _mm256_mul_ps(lumg, s[bk][1])),
                            _mm256_mul_ps(lumb, s[bk][2]));
                        const __m256i li = _mm256_and_si256(_mm256_cvttps_epi32(_mm256_mul_ps(L, full)), low);
                        _mm256_store_si256(reinterpret_cast<__m256i*>(curveAt[Curve ? bk : 0]), li);
                    }
                    // Lanes 0..3 the columns xg + 4 h + 0..3, lanes 4..7 those 8 further.
                    const int xl = xg + 4 * h, xh = xl + 8;
                    // The weight pair 16384 - f, f (both within 0..16384, checked by the run):
                    // (a - 32768)(16384 - f) + (b - 32768) f is a (16384 - f) + b f less 2^29, a
                    // multiple of 2^14, so the shift and the 32768 added back give the sampler's
                    // (a (16384 - f) + b f) >> 14. From the run's table where it has one.
                    const i32* pairSource = weightPairs ? weightPairs : columns.f;
                    __m256i wp = _mm256_inserti128_si256(
                        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pairSource + xl))),
                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(pairSource + xh)), 1);
                    if (!weightPairs) wp = _mm256_or_si256(_mm256_sub_epi32(w14, wp), _mm256_slli_epi32(wp, 16));
                    __m256i pr[3];
                    lightPairsAt8(line, columns.i0, windowShuffle, windowBase, xl, xh, grouped, pr);
                    for (int j = 0; j < 3; ++j) {
                        const __m256i d = _mm256_srai_epi32(_mm256_madd_epi16(pr[j], wp), 14);
                        if (Fused) {
                            smp[bk][j] = _mm256_fmsub_ps(_mm256_castsi256_ps(_mm256_add_epi32(d, texExponent)), texWords,
                                                         texWords);
                            continue;
                        }
                        smp[bk][j] = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_add_epi32(d, unbias)), inv);
                    }
                }
            }
            __m256 hue[B], sat[B], val[B];
            for (int bk = 0; bk < B; ++bk) {
                // Branch-free hue, saturation and value.
                const __m256* sm = smp[bk];
                // The two swaps as max and min: max(a, b) is a > b ? a : b and min(b, a) is
                // b < a ? b : a, lane for lane the selects by the swap's compare a > b (also for
                // equal values, signed zeros and NaN); the compares stay only for K.
                const __m256 swap1 = _mm256_cmp_ps(sm[2], sm[1], _CMP_GT_OQ);
                const __m256 g1 = _mm256_max_ps(sm[2], sm[1]), b1 = _mm256_min_ps(sm[1], sm[2]);
                __m256 K = _mm256_and_ps(swap1, _mm256_set1_ps(-1.0f));
                const __m256 swap2 = _mm256_cmp_ps(g1, sm[0], _CMP_GT_OQ);
                const __m256 r2 = _mm256_max_ps(g1, sm[0]), g2 = _mm256_min_ps(sm[0], g1);
                K = _mm256_blendv_ps(K, _mm256_sub_ps(third, K), swap2);
                const __m256 chroma = _mm256_sub_ps(r2, _mm256_min_ps(b1, g2));
                hue[bk] = _mm256_mul_ps(
                    _mm256_and_ps(absMask, _mm256_add_ps(K, _mm256_div_ps(_mm256_sub_ps(g2, b1),
                                                                          _mm256_add_ps(_mm256_mul_ps(six, chroma), tiny)))),
                    deg);
                sat[bk] = _mm256_div_ps(chroma, _mm256_add_ps(r2, tiny));
                val[bk] = r2;
            }
            if (Curve) {
                for (int bk = 0; bk < (Curve ? B : 0); ++bk)
                    for (int k = 0; k < 8; ++k) curveW[bk][k] = MP_CurveLUT[curveAt[bk][k]];
                for (int bk = 0; bk < (Curve ? B : 0); ++bk) {
                    w[bk] = _mm256_load_ps(curveW[bk]);
                    keep[bk] = _mm256_sub_ps(one, w[bk]);
                }
            }
            __m256 sixH[B], fl[B];
            __m256i sector[B], widest = _mm256_setzero_si256();
            for (int bk = 0; bk < B; ++bk) {
                __m256 h = hue[bk];
                if (Unshifted) {
                    // No shift: the hue is +0 or above and the saturation at most 1 already. The
                    // hue is also below 360, so its wrap is left out: |K + q| with |q| at most
                    // about 1/6 (|g - b| is at most the chroma) is at most about 5/6 unless K is
                    // -1, where b > g (so b - g, two distinct samples' difference, is at least
                    // about 1/65535) and q = (b - g) / (6 c + 1e-20) with c at most 1 is at least
                    // about 2.5e-6: 1 - q times 360 rounds below 360.
                    sat[bk] = _mm256_max_ps(sat[bk], minSat);
                } else {
                    sat[bk] = _mm256_min_ps(_mm256_max_ps(_mm256_add_ps(sat[bk], sigma), minSat), one);
                    h = _mm256_add_ps(h, shift);
                    const __m256 neg = _mm256_cmp_ps(h, zero, _CMP_LT_OQ);
                    const __m256 over = _mm256_andnot_ps(neg, _mm256_cmp_ps(h, deg, _CMP_GE_OQ));
                    h = _mm256_blendv_ps(h, _mm256_add_ps(h, deg), neg);
                    h = _mm256_blendv_ps(h, _mm256_sub_ps(h, deg), over);
                }
                // MP_HSVToRGB with a saturation of at least 0.001, by the sector selects.
                sixH[bk] = _mm256_mul_ps(six, _mm256_div_ps(h, deg));
                fl[bk] = _mm256_round_ps(sixH[bk], _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
                sector[bk] = _mm256_cvttps_epi32(fl[bk]);
                // Below 0 (or NaN, whose conversion is the lowest integer) reads as a large
                // unsigned number: the steps' widest sector is past 6 for any of those.
                widest = _mm256_max_epu32(widest, sector[bk]);
            }
            if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_max_epu32(widest, six32), six32)) != -1) {
                lightRow<false>(c, y, x, x + 16 * N, lum);
                return;
            }
            __m256i o[B][3];
            for (int bk = 0; bk < B; ++bk) {
                // p = v (1 - s 1) and m = v (1 - s f') as the six-sector form makes q or t (the
                // selected lane gets the same operations on the same values); v is v (1 - s 0).
                const __m256 f = _mm256_sub_ps(sixH[bk], fl[bk]);
                const __m256 fq = _mm256_blendv_ps(_mm256_sub_ps(one, f), f,
                                                   _mm256_castsi256_ps(_mm256_sllv_epi32(oddSectors, sector[bk])));
                const __m256 pv = _mm256_mul_ps(val[bk], _mm256_sub_ps(one, sat[bk]));
                const __m256 mv = _mm256_mul_ps(val[bk], _mm256_sub_ps(one, _mm256_mul_ps(sat[bk], fq)));
                __m256 t[3];
                for (int j = 0; j < 3; ++j) {
                    const __m256 isP = _mm256_castsi256_ps(_mm256_sllv_epi32(takesP[j], sector[bk]));
                    const __m256 isV = _mm256_castsi256_ps(_mm256_sllv_epi32(takesV[j], sector[bk]));
                    t[j] = _mm256_blendv_ps(_mm256_blendv_ps(mv, pv, isP), val[bk], isV);
                }
                if (Bright) {
                    // Bright parts of the texture keep their own colour.
                    const __m256 m = _mm256_mul_ps(_mm256_add_ps(_mm256_add_ps(smp[bk][0], smp[bk][1]), smp[bk][2]),
                                                   _mm256_set1_ps(0.33333f));
                    const __m256 rest = _mm256_sub_ps(one, m);
                    for (int j = 0; j < 3; ++j)
                        t[j] = _mm256_add_ps(_mm256_mul_ps(rest, t[j]), _mm256_mul_ps(m, smp[bk][j]));
                }
                for (int j = 0; j < 3; ++j) {
                    // min(1, mix), then 0 below or at 0 (a NaN mix gives 0). A whole curve mixes
                    // I t + s itself, not below 0 nor NaN (see lightLanes16).
                    const __m256 lit = Fused ? _mm256_fmadd_ps(I, t[j], s[bk][j]) : _mm256_add_ps(_mm256_mul_ps(I, t[j]), s[bk][j]);
                    if (WholeCurve) {
                        // min(1, lit) 65535 truncated is the truncated lit 65535 clamped at 65535:
                        // lit is not below 0 nor NaN and, with I at most 1024 (the rows' choice),
                        // lit 65535 stays far below 2^31.
                        o[bk][j] = _mm256_min_epi32(_mm256_cvttps_epi32(_mm256_mul_ps(lit, full)), low);
                    } else {
                        const __m256 mix = _mm256_add_ps(_mm256_mul_ps(keep[bk], s[bk][j]), _mm256_mul_ps(w[bk], lit));
                        o[bk][j] = _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_max_ps(_mm256_min_ps(one, mix), zero), full));
                    }
                }
                const __m256i l = _mm256_add_epi32(
                    _mm256_add_epi32(_mm256_mullo_epi32(o[bk][0], qr), _mm256_mullo_epi32(o[bk][1], qg)),
                    _mm256_mullo_epi32(o[bk][2], qb));
                lumLo = _mm256_min_epi32(lumLo, l);
                lumHi = _mm256_max_epi32(lumHi, l);
            }
            for (int g = 0; g < N; ++g)
                MP_Avx2StoreRGB48x16(out + (size_t)(x + 16 * g) * 3, o[2 * g][0], o[2 * g + 1][0], o[2 * g][1],
                                     o[2 * g + 1][1], o[2 * g][2], o[2 * g + 1][2]);
        };
        int x = 0;
        for (; x + 48 <= W; x += 48) step.template operator()<3>(x, true);
        for (; x + 16 <= W; x += 16) step.template operator()<1>(x, true);
        if (x < W) step.template operator()<1>(W - 16, false);
    }
    alignas(32) int lo[8], hi[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lo), lumLo);
    _mm256_store_si256(reinterpret_cast<__m256i*>(hi), lumHi);
    for (int k = 0; k < 8; ++k) lum.mn = std::min(lum.mn, (long long)lo[k]), lum.mx = std::max(lum.mx, (long long)hi[k]);
    lum.fold();
}

// The AVX2 rows' form for the run, as lightRowsWindowed and lightRowsShifted choose it.
template <bool Curve, bool WholeCurve, bool Fused>
void lightRowsOf8Shifted(const MP_FilterJobContext& c, int y0, int y1) {
    if (c.f[1] == 0.0f && c.f[2] == 0.0f) lightRowsOf8<Curve, false, WholeCurve, true, Fused>(c, y0, y1);
    else if (c.f[2] > 0.0f) lightRowsOf8<Curve, true, WholeCurve, false, Fused>(c, y0, y1);
    else lightRowsOf8<Curve, false, WholeCurve, false, Fused>(c, y0, y1);
}
template <bool Fused>
void lightRowsOf8Curve(const MP_FilterJobContext& c, int y0, int y1) {
    if (!c.i[5]) lightRowsOf8Shifted<true, false, Fused>(c, y0, y1);
    // The whole curve's rows for an intensity from 0 to 1024 (their samples' integer clamp), the
    // mix under the flat curve for others (the same samples, as in lightRowsWindowed).
    else if (MP_CurveLUT[0] == 1.0f && c.f[0] >= 0.0f && c.f[0] <= 1024.0f) lightRowsOf8Shifted<false, true, Fused>(c, y0, y1);
    else lightRowsOf8Shifted<false, false, Fused>(c, y0, y1);
}
// Whether I t is exact for every light t the rows make (+0 or within about 2^-60 .. 1: v (1 - s x)
// at least 2^-16 2^-24 where not 0, the bright parts blend by 1 - m above 2^-17): I is 0 or a
// power of two from 2^-20 to 2^20 (either sign).
bool lightExactIntensity(float I) {
    int e = 0;
    return I == 0.0f || (std::fabs(std::frexp(I, &e)) == 0.5f && e >= -19 && e <= 21);
}
void lightRowsOf8Run(const MP_FilterJobContext& c, int y0, int y1) {
    if (MP_FrameHasFMA() && lightExactIntensity(c.f[0])) lightRowsOf8Curve<true>(c, y0, y1);
    else lightRowsOf8Curve<false>(c, y0, y1);
}

// The plain rows: sixteen lanes with AVX-512, eight with AVX2 (i[6] set by the run), else pixel
// by pixel.
void lightPlainWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    if (MP_SimdLevelInUse() == MP_SimdLevel::AVX512) {
        lightRows16(c, (int)job.ystart, (int)job.yend);
    } else if (c.i[6]) {
        lightRowsOf8Run(c, (int)job.ystart, (int)job.yend);
    } else {
        lightWorker<false>(job);
    }
}

// The black and white point over the lit picture in the destination, in place: each band's
// rows as one run of samples (rows follow each other without gaps and start on red), stretched
// by the context's black points f[0..2] and scales f[3..5] as the black and white point's rows
// compute them; i[0] set: an empty range, the samples stay as they are.
void lightStretchWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    if (c.i[0] || job.yend <= job.ystart) return;
    const size_t row = (size_t)c.width * 3;
    u16* px = c.destination + (size_t)job.ystart * row;
    MP_PointStretchRow(c.f, c.f + 3, false, px, px, (size_t)(job.yend - job.ystart) * row);
}

}  // namespace

int MP_calcPixelStructureLight(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const int slot = 110 + std::clamp((int)(params->p[0][0] * 29.0f + 0.05f), 0, 29);
    const u16* tex = static_cast<const u16*>(MP_GetTexturePixels(slot));
    const int tw = MP_GetTextureWidth(slot), th = MP_GetTextureHeight(slot);
    if (!tex || tw < 1 || th < 1 || MP_GetTextureBytesPerPixel(slot) != 6) return MP_OUTOFMEMORY;

    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.geometrySlot = 7;
    c.curveSlot = 5;
    MP_FrameReadCombo(params, 6, &c.blendMode, &c.opacity);
    MP_FrameScope scope;
    // The black and white point runs on a copy of the record, in which its slots are set.
    std::unique_ptr<Params> bw(new (std::nothrow) Params);
    if (!bw) return MP_OUTOFMEMORY;
    std::memcpy(bw.get(), params, sizeof(Params));
    // The regions as the caller gave them: preparing them turns slot 7 into working form.
    float geometry[MP_MAX_PARAMETERSETS];
    std::memcpy(geometry, params->p[7], sizeof(geometry));
    rc = MP_PrepareGeometrySets(width, height, 7, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    const bool full = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
    // With two buffers and without the final mix (no regions, blend mode or opacity: the black
    // and white point then has none either) and with the vector stretch, the lit rows go
    // straight into the destination and the stretch follows there in place, both passes
    // finishing once started: the destination ends complete (an abort raised meanwhile is left
    // for the caller's next step) or, stopped before the first lit row, untouched. Else the lit
    // picture goes to the private block and the black and white point from there into dst.
    const bool direct = src != dst && !full && MP_PointUseAVX2();
    u16* out = direct ? dst : scope.output(width, height);
    if (!out) return MP_OUTOFMEMORY;
    rc = MP_FrameTablePass(MP_SplineLUTSlot5Worker, params, MP_FrameAllThreadJobs());
    if (rc == MP_SUCCESS) {
        c.source = src;
        c.destination = out;
        c.table = tex;
        c.i[0] = tw;
        c.i[1] = th;
        c.f[0] = params->p[1][0];
        c.f[1] = (params->p[2][0] - 0.5f) * 360.0f;
        c.f[2] = 2.0f * params->p[3][0] - 1.0f;
        c.f[3] = params->p[4][0];
        c.f[4] = params->p[4][1];
        float lr, lg, lb;
        MP_UI_GetLuminanceWeights(&lr, &lg, &lb);
        c.i[2] = (int)(lr * 16384.0f);
        c.i[3] = (int)(lg * 16384.0f);
        c.i[4] = (int)(lb * 16384.0f);
        c.i[5] = MP_FrameCurveFlat() ? 1 : 0;
        // The eight-lane rows with AVX2 (not with AVX-512, whose rows are wider).
        bool eight = MP_SimdLevelInUse() == MP_SimdLevel::AVX2 && MP_FrameUseAVX2();
        c.i[6] = eight ? 1 : 0;
        g_lumMin = kLitLumStartMin;
        g_lumMax = 0;
        MP_JobContext = c;
        const MP_TaskFunc worker = full ? lightWorker<true> : lightPlainWorker;
        // The texture columns of the picture columns, for the wide rows (the positions of
        // lightRow's read; without the table they read through the sampler).
        // Kept for the next run with the same widths and position.
        static MP_KeptTextureColumns kept;
        MP_TextureColumnsOfRun = MP_TextureColumns{};
        if (!full && (MP_SimdLevelInUse() == MP_SimdLevel::AVX512 || eight)) {
            const float u0 = (1.0f - c.f[3]) * 0.5f;
            kept.get(width, tw, 3, &u0, 1,
                     [width, u0, tw](int x) { return ((float)x * (0.5f / (float)width) + u0) * (float)tw; },
                     &MP_TextureColumnsOfRun);
            // The eight-lane rows read both texels of a column by one load: every column's second
            // texel must follow its first (not so where the read is clamped at the texture's
            // edge), and blend them by a weight within 0..16384 (the multiply-add's pair).
            const MP_TextureColumns& t = MP_TextureColumnsOfRun;
            for (int x = 0; x < width && eight && t.i0; ++x)
                eight = t.i1[x] == t.i0[x] + 3 && t.f[x] >= 0 && t.f[x] <= 16384;
            // Without storage for the windows every group reads through its column pairs.
            if (!(eight && t.i0 && lightMakeWindows8(t, width))) g_windows8.shuffle = g_windows8.base = g_windows8.weights = nullptr;
            c.i[6] = eight ? 1 : 0;
            MP_JobContext = c;
        }
        if (!full && MP_SimdLevelInUse() == MP_SimdLevel::AVX512) {
            // Without the packed columns (no storage) the wide rows read through the sampler.
            const size_t entries = 4 * (size_t)width;
            if (MP_TextureColumnsOfRun.i0 && entries > g_packed.capacity) {
                g_packed.data.reset(new (std::nothrow) u32[entries]);
                g_packed.capacity = g_packed.data ? entries : 0;
            }
            if (MP_TextureColumnsOfRun.i0 && g_packed.data &&
                MP_TexturePackColumns(MP_TextureColumnsOfRun, width, g_packed.data.get() + 2 * (size_t)width)) {
                u32* pairs = g_packed.data.get();
                for (int x = 0; x < width; ++x)
                    for (int j = 0; j < 3; ++j) pairs[(size_t)j * width + x] = pairs[2 * (size_t)width + x] + 0x10001u * (u32)j;
                g_packed.pairs = pairs;
                g_packed.weights = pairs + 3 * (size_t)width;
                g_packed.windowed = true;
                for (int k = 0; k < width / 16; ++k) g_packed.windowed = g_packed.windowed && MP_TextureColumnsOfRun.window[k] >= 0;
            }
        }
        // One pass of bands handed out as threads come free: the rows cost the same everywhere,
        // and waits between row passes would each cost the slowest band. The rows finish once
        // started: into the private block, which leaves dst as it was (the black and white point
        // below returns MP_ABORTED for an abort raised meanwhile), or, direct, into dst, which
        // the stretch below then completes.
        rc = MP_FrameCompletePasses(worker, params, height, false, 4);
        MP_TextureColumnsOfRun = MP_TextureColumns{};
        g_packed.pairs = g_packed.weights = nullptr;
        g_packed.windowed = false;
        g_windows8.shuffle = g_windows8.base = g_windows8.weights = nullptr;
    }
    if (rc == MP_SUCCESS && direct) {
        // The stretch of the lit picture in dst, as the black and white point's rows give it
        // (its black point, scale and empty range as there).
        const float lo = (float)g_lumMin.load() / kLitLumScale, hi = (float)g_lumMax.load() / kLitLumScale;
        const float span = hi - lo;
        MP_FilterJobContext s{};
        s.width = (u32)width;
        s.height = (u32)height;
        s.params = params;
        s.destination = dst;
        for (int k = 0; k < 3; ++k) s.f[k] = lo, s.f[3 + k] = span > 0.0f ? 1.0f / span : 1.0f;
        s.i[0] = span > 0.0f ? 0 : 1;
        MP_JobContext = s;
        TaskFuncParams templ{};
        templ.params = params;
        templ.context = &MP_JobContext;
        MP_RunBandsComplete(lightStretchWorker, templ, height, 1, MP_FramePointBands(height));
        MP_FrameReportDone();
        return MP_SUCCESS;
    }
    if (rc == MP_SUCCESS) {
        // Automatic black and white point over the result: blend mode and opacity in its slot 0,
        // the regions (as the caller gave them) in its slot 1.
        for (int k = 0; k <= 10; ++k) std::memset(bw->p[k], 0, sizeof(bw->p[k]));
        bw->p[0][0] = (float)c.blendMode;
        bw->p[0][1] = c.opacity * 100.0f;
        std::memcpy(bw->p[1], geometry, sizeof(geometry));
        // The extremes the row passes took, as MP_MT_CalcLuminanceMinMax gives them.
        bw->lummin = (float)g_lumMin.load() / kLitLumScale;
        bw->lummax = (float)g_lumMax.load() / kLitLumScale;
        // Straight into the destination (the point filter writes a destination apart from its
        // source in one pass that finishes once started, and leaves it untouched when aborted
        // before).
        rc = MP_calcPixelautomaticbwpoint(width, height, out, dst, 6, 6, bw.get());
        if (rc == MP_SUCCESS) MP_FrameReportDone();
        return rc;
    }
    return rc;
}
