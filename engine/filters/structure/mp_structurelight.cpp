// Structure light: a coloured light texture (leaks, flares, light patterns), magnified two times
// and moved by the position, shifted in hue and saturation, is added to the picture with an
// intensity and masked by a curve over the source luminance. The automatic black and white point
// then spreads the brightened result back over the full tonal range, with the same blend mode,
// opacity and regions.
#include <immintrin.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "core/mp_buffers.h"
#include "core/mp_helpers.h"
#include "core/mp_image.h"
#include "core/mp_sampler.h"
#include "core/mp_sampler_lanes.h"
#include "core/mp_settings.h"
#include "core/mp_simd_level.h"
#include "filters/frame/mp_frame.h"
#include "filters/frame/mp_frame_wide.h"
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
// i[5] 1 when the masking curve is flat.
// Pixels x0 .. W-1 of row y.
template <bool Full>
void lightRow(const MP_FilterJobContext& c, int y, int x0, LumExtremes& lum) {
    const int W = (int)c.width, H = (int)c.height;
    const int tw = c.i[0], th = c.i[1];
    const float I = c.f[0], shift = c.f[1], sigma = c.f[2];
    const float u0 = (1.0f - c.f[3]) * 0.5f, v0 = (1.0f - c.f[4]) * 0.5f;
    const Params* p = c.params;
    const u16* in = c.source + ((size_t)y * W + x0) * 3;
    u16* out = c.destination + ((size_t)y * W + x0) * 3;
    const float v = ((float)y / (float)H * 0.5f + v0) * (float)th;
    for (int x = x0; x < W; ++x, in += 3, out += 3) {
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
    for (int y = (int)job.ystart; y < (int)job.yend; ++y) lightRow<Full>(c, y, 0, lum);
    lum.fold();
}

// The AVX-512 intrinsics start some vectors from undefined values.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"

// The texel columns lo .. hi of texture rows r0 and r1 (RGB48) blended by fy: the bilinear read's
// first step (rows, 14-bit weight), so that a pixel's sample is its two columns' entries blended
// by its column weight (MP_TextureColumns16) with the sampler's integers.
MP_SAMPLER_AVX512 void lightLine16(const u16* r0, const u16* r1, int fy, const MP_TextureColumns& t, u16* line) {
    const int a = t.lo * 3, n = (t.hi - t.lo + 1) * 3;
    const __m512i gy = _mm512_set1_epi32(16384 - fy), wy = _mm512_set1_epi32(fy);
    int k = 0;
    for (; k + 16 <= n; k += 16) {
        const __m512i p = _mm512_cvtepu16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(r0 + a + k)));
        const __m512i q = _mm512_cvtepu16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(r1 + a + k)));
        const __m512i v = _mm512_srai_epi32(_mm512_add_epi32(_mm512_mullo_epi32(p, gy), _mm512_mullo_epi32(q, wy)), 14);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(line + k), _mm512_cvtepi32_epi16(v));
    }
    for (; k < n; ++k) line[k] = (u16)((r0[a + k] * (16384 - fy) + r1[a + k] * fy) >> 14);
    std::memset(line + n, 0, MP_TextureLinePad * sizeof(u16));
}

// The plain rows sixteen pixels at a time, lane by lane in lightRow's float order (the clamped
// texture read, the branch-free hue, saturation and value, the sector's colour); a block whose
// hue falls outside 0..1 goes the scalar way from there, as do rows narrower than 16 pixels. The
// texture is read through the row's blended line and the run's column table where the line fits
// (MP_TextureLineTexels), else with the 16-lane sampler.
MP_SAMPLER_AVX512 void lightRows16(const MP_FilterJobContext& c, int y0, int y1) {
    const MP_TextureColumns& columns = MP_TextureColumnsOfRun;
    const bool lines = columns.i0 && columns.hi - columns.lo + 1 <= MP_TextureLineTexels;
    alignas(64) u16 line[MP_TextureLineTexels * 3 + MP_TextureLinePad];
    const int W = (int)c.width, H = (int)c.height;
    const int tw = c.i[0], th = c.i[1];
    const float I = c.f[0], shift = c.f[1], sigma = c.f[2];
    const float u0 = (1.0f - c.f[3]) * 0.5f, v0 = (1.0f - c.f[4]) * 0.5f;
    const Params* p = c.params;
    const __m512 lanes = _mm512_setr_ps(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __m512 zero = _mm512_setzero_ps(), one = _mm512_set1_ps(1.0f), scale = _mm512_set1_ps(MP_SAMPLE_SCALE);
    const __m512 inv = _mm512_set1_ps(mp_sampler_detail::kInv65535), full = _mm512_set1_ps(65535.0f);
    const __m512 deg = _mm512_set1_ps(360.0f), tiny = _mm512_set1_ps(1e-20f);
    const __m512i six = _mm512_set1_epi32(6);
    const __m512i qr = _mm512_set1_epi32(c.i[2]), qg = _mm512_set1_epi32(c.i[3]), qb = _mm512_set1_epi32(c.i[4]);
    // Lane extremes of l (below 2^31: the weights add up to at most 16384).
    __m512i lumLo = _mm512_set1_epi32((int)kLitLumStartMin), lumHi = _mm512_setzero_si512();
    LumExtremes lum;
    // A flat masking curve (every entry the same) is read once.
    const __m512 flatCurve = _mm512_set1_ps(MP_CurveLUT[0]);
    for (int y = y0; y < y1; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        const float vs = ((float)y / (float)H * 0.5f + v0) * (float)th;
        const __m512 v = _mm512_set1_ps(vs);
        if (lines) {
            int ty0, ty1, fy;
            mp_sampler_detail::clampPair(vs, th, &ty0, &ty1, &fy);
            lightLine16(c.table + (size_t)ty0 * tw * 3, c.table + (size_t)ty1 * tw * 3, fy, columns, line);
        }
        // Sixteen pixels from x; false when a hue falls outside 0..1 (the row's rest then went the
        // scalar way).
        const auto block = [&](int x) MP_SAMPLER_AVX512 __attribute__((always_inline)) {
            __m512i px[3], tx[3];
            MP_LoadRGB48x16(in + (size_t)x * 3, px);
            __m512 s[3], smp[3];
            for (int k = 0; k < 3; ++k) s[k] = _mm512_mul_ps(_mm512_cvtepi32_ps(px[k]), scale);
            __m512 wCurve = flatCurve;
            if (!c.i[5]) {
                const __m512 L = _mm512_add_ps(
                    _mm512_add_ps(_mm512_mul_ps(_mm512_set1_ps(p->lumr), s[0]), _mm512_mul_ps(_mm512_set1_ps(p->lumg), s[1])),
                    _mm512_mul_ps(_mm512_set1_ps(p->lumb), s[2]));
                const __m512i li = _mm512_and_si512(_mm512_cvttps_epi32(_mm512_mul_ps(L, full)), _mm512_set1_epi32(0xFFFF));
                wCurve = _mm512_i32gather_ps(li, MP_CurveLUT, 4);
            }
            if (lines) {
                MP_TextureColumns16<3>(line, columns, x, tx);
            } else {
                const __m512 fx = _mm512_add_ps(_mm512_set1_ps((float)x), lanes);
                const __m512 u = _mm512_mul_ps(
                    _mm512_add_ps(_mm512_mul_ps(fx, _mm512_set1_ps(0.5f / (float)W)), _mm512_set1_ps(u0)),
                    _mm512_set1_ps((float)tw));
                MP_SampleBilinearRGB16Clamp16(u, v, tw, th, c.table, tx);
            }
            for (int k = 0; k < 3; ++k) smp[k] = _mm512_mul_ps(_mm512_cvtepi32_ps(tx[k]), inv);
            // Branch-free hue, saturation and value.
            __m512 r = smp[0], gg = smp[1], b = smp[2], K = zero;
            const __mmask16 swap1 = _mm512_cmp_ps_mask(b, gg, _CMP_GT_OQ);
            const __m512 g1 = _mm512_mask_blend_ps(swap1, gg, b), b1 = _mm512_mask_blend_ps(swap1, b, gg);
            gg = g1, b = b1;
            K = _mm512_mask_blend_ps(swap1, K, _mm512_set1_ps(-1.0f));
            const __mmask16 swap2 = _mm512_cmp_ps_mask(gg, r, _CMP_GT_OQ);
            const __m512 r2 = _mm512_mask_blend_ps(swap2, r, gg), g2 = _mm512_mask_blend_ps(swap2, gg, r);
            r = r2, gg = g2;
            K = _mm512_mask_blend_ps(swap2, K, _mm512_sub_ps(_mm512_set1_ps(-1.0f / 3.0f), K));
            const __m512 chroma = _mm512_sub_ps(r, _mm512_min_ps(b, gg));
            __m512 hue = _mm512_mul_ps(
                _mm512_abs_ps(_mm512_add_ps(
                    K, _mm512_div_ps(_mm512_sub_ps(gg, b), _mm512_add_ps(_mm512_mul_ps(_mm512_set1_ps(6.0f), chroma), tiny)))),
                deg);
            __m512 sat = _mm512_div_ps(chroma, _mm512_add_ps(r, tiny));
            const __m512 val = r;
            sat = _mm512_add_ps(sat, _mm512_set1_ps(sigma));
            // Within 0.001 .. 1 (sat is never NaN: the chroma is at most r).
            sat = _mm512_min_ps(_mm512_max_ps(sat, _mm512_set1_ps(0.001f)), one);
            hue = _mm512_add_ps(hue, _mm512_set1_ps(shift));
            const __mmask16 neg = _mm512_cmp_ps_mask(hue, zero, _CMP_LT_OQ);
            const __mmask16 over = ~neg & _mm512_cmp_ps_mask(hue, deg, _CMP_GE_OQ);
            hue = _mm512_mask_add_ps(hue, neg, hue, deg);
            hue = _mm512_mask_sub_ps(hue, over, hue, deg);
            // MP_HSVToRGB with a saturation of at least 0.001.
            const __m512 sixH = _mm512_mul_ps(_mm512_set1_ps(6.0f), _mm512_div_ps(hue, deg));
            const __m512 fl = _mm512_roundscale_ps(sixH, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
            __m512i sector = _mm512_cvttps_epi32(fl);
            if (_mm512_cmplt_epi32_mask(sector, _mm512_setzero_si512()) | _mm512_cmpgt_epi32_mask(sector, six)) {
                lightRow<false>(c, y, x, lum);
                return false;
            }
            sector = _mm512_mask_sub_epi32(sector, _mm512_cmpeq_epi32_mask(sector, six), sector, six);
            // The sector is whole and within 0..6, so fl is its float.
            const __m512 f = _mm512_sub_ps(sixH, fl);
            const __m512 pp = _mm512_mul_ps(val, _mm512_sub_ps(one, sat));
            const __m512 qq = _mm512_mul_ps(val, _mm512_sub_ps(one, _mm512_mul_ps(sat, f)));
            const __m512 tt = _mm512_mul_ps(val, _mm512_sub_ps(one, _mm512_mul_ps(sat, _mm512_sub_ps(one, f))));
            __mmask16 is[5];
            for (int k = 0; k < 5; ++k) is[k] = _mm512_cmpeq_epi32_mask(sector, _mm512_set1_epi32(k));
            const __mmask16 s0 = is[0], s1 = is[1], s2 = is[2], s3 = is[3], s4 = is[4];
            __m512 t[3];
            t[0] = _mm512_mask_blend_ps(s1, _mm512_mask_blend_ps(s2 | s3, _mm512_mask_blend_ps(s4, val, tt), pp), qq);
            t[1] = _mm512_mask_blend_ps(s0, _mm512_mask_blend_ps(s1 | s2, _mm512_mask_blend_ps(s3, pp, qq), val), tt);
            t[2] = _mm512_mask_blend_ps(s0 | s1, _mm512_mask_blend_ps(s2, _mm512_mask_blend_ps(s3 | s4, qq, val), tt), pp);
            if (sigma > 0.0f) {
                // Bright parts of the texture keep their own colour.
                const __m512 m = _mm512_mul_ps(_mm512_add_ps(_mm512_add_ps(smp[0], smp[1]), smp[2]), _mm512_set1_ps(0.33333f));
                const __m512 rest = _mm512_sub_ps(one, m);
                for (int k = 0; k < 3; ++k) t[k] = _mm512_add_ps(_mm512_mul_ps(rest, t[k]), _mm512_mul_ps(m, smp[k]));
            }
            const __m512 keep = _mm512_sub_ps(one, wCurve), vI = _mm512_set1_ps(I);
            __m512i o[3];
            for (int k = 0; k < 3; ++k) {
                // min(1, mix) and then 0 below or at 0 (a NaN mix gives 0: min_ps passes it on,
                // max_ps takes zero for it).
                const __m512 ok = _mm512_max_ps(
                    _mm512_min_ps(one, _mm512_add_ps(_mm512_mul_ps(keep, s[k]),
                                                     _mm512_mul_ps(wCurve, _mm512_add_ps(_mm512_mul_ps(vI, t[k]), s[k])))),
                    zero);
                o[k] = _mm512_cvttps_epi32(_mm512_mul_ps(ok, full));
            }
            MP_StoreRGB48x16(out + (size_t)x * 3, o[0], o[1], o[2]);
            const __m512i l = _mm512_add_epi32(_mm512_add_epi32(_mm512_mullo_epi32(o[0], qr), _mm512_mullo_epi32(o[1], qg)),
                                               _mm512_mullo_epi32(o[2], qb));
            lumLo = _mm512_min_epi32(lumLo, l);
            lumHi = _mm512_max_epi32(lumHi, l);
            return true;
        };
        int x = 0;
        bool wide = true;
        for (; x + 16 <= W && wide; x += 16) wide = block(x);
        if (!wide || x == W) continue;
        // The last W mod 16 pixels as the last sixteen of the row: the output is a buffer of its
        // own, so the pixels written twice get the same samples (and the same extremes). The
        // column table's windows hold 16-column groups from multiples of 16, so with the line
        // the rest goes the plain way.
        if (W >= 16 && !lines) block(W - 16);
        else lightRow<false>(c, y, x, lum);
    }
    lum.mn = std::min(lum.mn, (long long)_mm512_reduce_min_epi32(lumLo));
    lum.mx = std::max(lum.mx, (long long)_mm512_reduce_max_epi32(lumHi));
    lum.fold();
}
#pragma GCC diagnostic pop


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
    u16* out = scope.output(width, height);
    // The black and white point runs on a copy of the record, in which its slots are set.
    std::unique_ptr<Params> bw(new (std::nothrow) Params);
    if (!out || !bw) return MP_OUTOFMEMORY;
    std::memcpy(bw.get(), params, sizeof(Params));
    // The regions as the caller gave them: preparing them turns slot 7 into working form.
    float geometry[MP_MAX_PARAMETERSETS];
    std::memcpy(geometry, params->p[7], sizeof(geometry));
    rc = MP_PrepareGeometrySets(width, height, 7, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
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
        g_lumMin = kLitLumStartMin;
        g_lumMax = 0;
        MP_JobContext = c;
        const bool full = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
        const MP_TaskFunc worker = full ? lightWorker<true> : MP_FrameWideRowWorker<lightWorker<false>, lightRows16>;
        // The texture columns of the picture columns, for the wide rows (the positions of
        // lightRow's read; without the table they read through the sampler).
        // Kept for the next run with the same widths and position.
        static MP_KeptTextureColumns kept;
        MP_TextureColumnsOfRun = MP_TextureColumns{};
        if (!full && MP_SimdLevelInUse() == MP_SimdLevel::AVX512) {
            const float u0 = (1.0f - c.f[3]) * 0.5f;
            kept.get(width, tw, 3, &u0, 1,
                     [width, u0, tw](int x) { return ((float)x * (0.5f / (float)width) + u0) * (float)tw; },
                     &MP_TextureColumnsOfRun);
        }
        // One pass of bands handed out as threads come free: the rows cost the same everywhere,
        // and waits between row passes would each cost the slowest band. The rows go to the
        // private block, so a run that finishes once started leaves dst as it was; the black and
        // white point below returns MP_ABORTED for an abort raised meanwhile.
        rc = MP_FrameCompletePasses(worker, params, height, false, 4);
        MP_TextureColumnsOfRun = MP_TextureColumns{};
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
