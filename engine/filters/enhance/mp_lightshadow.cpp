// Highlight and shadow adjustment: clip the highlights down to a level and the shadows to black,
// then reshape every channel through a highlight curve (share Y^2) and a shadow curve (share
// (1 - Y) / 2). The tone mapping runs the same adjustment without clipping on its own buffers.
// Every output pixel depends only on the same source pixel (and its pre-smoothing weights), so
// both entries write straight into the destination, also in place.
// GCC 12 reports its own 512-bit widening intrinsics (an undefined upper half by design) as
// maybe uninitialised where they are inlined here.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/mp_buffers.h"
#include "core/mp_presmooth.h"
#include "core/mp_math_lanes.h"
#include "core/mp_settings.h"
#include "filters/enhance/mp_enhance.h"
#include "filters/enhance/mp_lightshadow_lanes.h"
#include "filters/enhance/mp_point_raw.h"
#include "framework/mp_frame.h"
#include "framework/mp_frame_avx2.h"

namespace {

// The highlight table H (entries 0..65535) and the shadow table S (65536..131071) of the entries,
// kept for the next run with the same exponents and scaling (only this file writes them; the
// engine guard keeps runs apart).
// The rows read the 512 KB of the tables all over, so on ordinary 4 KB pages most reads also
// miss the address translation cache: the tables sit at the start of one aligned 2 MB page
// advised to be a large page (only a hint: where it is refused the ordinary pages work the
// same), or in the static array where no such block can be had.
float g_shadowTableStore[131072];
float* g_shadowTables = nullptr;
MP_KeptTableKey g_shadowKey;  // eH, eS, scaled (1) or not (0)

float* shadowTables() {
    if (g_shadowTables) return g_shadowTables;
    // Twice the page from the large-page allocation (its aligned pages advised), the tables at
    // the start of the aligned page inside; kept for the program's life like the static array.
    constexpr uintptr_t kLarge = (uintptr_t)2 << 20;
    const uintptr_t block = reinterpret_cast<uintptr_t>(MP_MallocLarge(2 * kLarge));
    g_shadowTables = block ? reinterpret_cast<float*>((block + kLarge - 1) & ~(kLarge - 1)) : g_shadowTableStore;
    return g_shadowTables;
}

// Context: f[0] Lh, f[1] Ls, f[2] eH, f[3] eS; aux the pre-smoothing weights (or null); ftable
// the tables H and S one after the other (null: MP_ValueTable and MP_CurveLUT).
template <bool Scaled>
void fillTables(TaskFuncParams job, float* H, float* S) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const float eH2 = c.f[2] * c.f[2], eS = c.f[3];
    const float scale = Scaled ? 65535.0f : 1.0f;
    for (u32 i = job.ystart; i < job.yend; ++i) {
        const float x = (float)i * MP_SAMPLE_SCALE;
        H[i] = MP_FrameClamp01(powf(x, eH2)) * scale;
        S[i] = MP_FrameClamp01(powf(x * 0.999f + 0.001f, eS)) * scale;
    }
}

template <bool Scaled>
void tableWorker(TaskFuncParams job) {
    fillTables<Scaled>(job, MP_ValueTable, MP_CurveLUT);
}

template <bool Scaled>
void privateTableWorker(TaskFuncParams job) {
    fillTables<Scaled>(job, g_shadowTables, g_shadowTables + 65536);
}

inline const float* highlightTable(const MP_FilterJobContext& c) { return c.ftable ? c.ftable : MP_ValueTable; }
inline const float* shadowTable(const MP_FilterJobContext& c) { return c.ftable ? c.ftable + 65536 : MP_CurveLUT; }

inline float luminance(const MP_FilterJobContext& c, const float v[3], size_t pixel) {
    if (c.aux) {
        const u16* w = c.aux + pixel * 3;
        return (w[0] * 3.051851e-5f) * v[0] + (w[1] * 3.051851e-5f) * v[1] +
               (w[2] * 3.051851e-5f) * v[2];
    }
    const Params* p = c.params;
    return p->lumr * v[0] + p->lumg * v[1] + p->lumb * v[2];
}

// The simple path of one pixel in 16-bit units (the tables scaled by 65535).
template <bool Clip>
inline void fastPixel(const MP_FilterJobContext& c, const float* H, const float* S, const u16* in, u16* out,
                      size_t pixel) {
    const float Lh = c.f[0], Ls = c.f[1];
    float v[3] = {(float)in[0], (float)in[1], (float)in[2]};
    const float Y = luminance(c, v, pixel) * MP_SAMPLE_SCALE;
    if (Clip) {
        if (Y > Lh) {
            const float k = Lh / Y;
            for (float& t : v) t *= k;
        }
        if (Ls > Y) v[0] = v[1] = v[2] = 0.0f;
    }
    const float q = Y * Y, m = (1.0f - Y) * 0.5f;
    for (int k = 0; k < 3; ++k) {
        const float c1 = q * H[(u32)(int)v[k] & 0xFFFF] + (1.0f - q) * v[k];
        const float c2 = m * S[(u32)(int)c1 & 0xFFFF] + (1.0f - m) * c1;
        out[k] = (u16)(c2 < 65535.0f ? (c2 > 0.0f ? c2 : 0.0f) : 65535.0f);
    }
}

template <bool Clip>
void fastWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const float* H = highlightTable(c);
    const float* S = shadowTable(c);
    const size_t w = c.width;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const size_t row = (size_t)y * w;
        const u16* in = c.source + row * 3;
        u16* out = c.destination + row * 3;
        for (size_t x = 0; x < w; ++x, in += 3, out += 3) fastPixel<Clip>(c, H, S, in, out, row + x);
    }
}

// The full path's effect on one pixel s (0..1) into f: clipping and both curves.
template <bool Clip>
inline void effectPixel(const MP_FilterJobContext& c, const float* H, const float* S, const float s[3], float f[3],
                        size_t pixel) {
    const float Lh = c.f[0], Ls = c.f[1];
    f[0] = s[0], f[1] = s[1], f[2] = s[2];
    const float Y = luminance(c, s, pixel);
    if (Clip) {
        if (Y > Lh) {
            const float k = Lh / Y;
            for (int j = 0; j < 3; ++j) f[j] *= k;
        }
        if (Ls > Y) f[0] = f[1] = f[2] = 0.0f;
    }
    const float q = Y * Y, m = (1.0f - Y) * 0.5f;
    for (int k = 0; k < 3; ++k) {
        const float c1 = q * H[(u32)(int)(f[k] * 65535.0f) & 0xFFFF] + (1.0f - q) * f[k];
        f[k] = m * S[(u32)(int)(c1 * 65535.0f) & 0xFFFF] + (1.0f - m) * c1;
    }
}

template <bool Clip>
void blendWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const float* H = highlightTable(c);
    const float* S = shadowTable(c);
    const size_t w = c.width;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const size_t row = (size_t)y * w;
        const u16* in = c.source + row * 3;
        u16* out = c.destination + row * 3;
        for (size_t x = 0; x < w; ++x, in += 3, out += 3) {
            const float s[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            const float wgt = MP_FrameRegionWeight((int)x, (int)y, c);
            float f[3] = {s[0], s[1], s[2]};
            if (wgt > 0.0f) {
                effectPixel<Clip>(c, H, S, s, f, row + x);
                MP_FrameFinalMix(s, f, 1.0f, wgt, c);
            }
            out[0] = (u16)(f[0] * 65535.0f);
            out[1] = (u16)(f[1] * 65535.0f);
            out[2] = (u16)(f[2] * 65535.0f);
        }
    }
}

// The pre-smoothing weights of the running entry (null for none), read by prepare.
const u16* g_shadowWeights = nullptr;

template <bool Clip>
void simpleRowsWorker(TaskFuncParams job);

// The driver (Clip) and the tone mapping's entry (one pass, no clipping) as point filters. The
// simple path runs the rows in chunks: the clipped samples, their luminance terms and the
// highlight indices in one loop, each table's look-ups in a loop of their own, the arithmetic
// in between; the operations and their order are those of fastPixel, so the same samples.
template <bool Clip>
struct LightShadow : MP_PointFilterDefaults {
    static constexpr int comboSlot = 4, geometrySlot = 5;
    static constexpr bool onePass = !Clip;
    static constexpr bool reportAtEnd = !Clip;
    static constexpr bool inPlaceDirect = true;
    static constexpr MP_TaskFunc simpleWorker = simpleRowsWorker<Clip>;

    static int prepare(MP_FilterJobContext& c, Params* params, void*) {
        c.f[0] = params->p[0][0] * 0.5f + 0.5f;
        c.f[1] = params->p[1][0] * 0.5f;
        c.f[2] = (1.0f - params->p[2][0]) * 1.9f + 0.05f;
        c.f[3] = (1.0f - params->p[3][0]) * 1.9f + 0.05f;
        c.aux = g_shadowWeights;
        c.ftable = shadowTables();
        // Exponent 1 (the sliders at 0.5): powf(x, 1) is x, so the scaled entries are arithmetic
        // of their index and the unmixed rows compute them instead of reading the table.
        c.i[0] = c.f[2] * c.f[2] == 1.0f ? 1 : 0;
        c.i[1] = c.f[3] == 1.0f ? 1 : 0;
        const bool scaled = !MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
        const float key[3] = {c.f[2], c.f[3], scaled ? 1.0f : 0.0f};
        if (g_shadowKey.matches(key, 3)) return MP_SUCCESS;
        g_shadowKey.clear();
        MP_JobContext = c;
        const int rc = MP_FrameTablePass(scaled ? privateTableWorker<true> : privateTableWorker<false>, params,
                                         MP_FrameTableJobs());
        if (rc == MP_SUCCESS) g_shadowKey.keep(key, 3);
        return rc;
    }
    static void effect(const MP_FilterJobContext& c, const float s[3], const u16* in, float f[3]) {
        effectPixel<Clip>(c, highlightTable(c), shadowTable(c), s, f, (size_t)(in - c.source) / 3);
    }

    template <bool Weighted>
    static MP_POINT_INLINE void rows(const MP_FilterJobContext& c, const u16* in, u16* out, int n) {
        const float* H = c.ftable;
        const float* S = c.ftable + 65536;
        const u16* wt = Weighted ? c.aux + (in - c.source) : nullptr;
        const float lr = c.params->lumr, lg = c.params->lumg, lb = c.params->lumb;
        const float Lh = c.f[0], Ls = c.f[1];
        alignas(64) int idx[3 * MP_POINT_CHUNK];
        alignas(64) float v[3 * MP_POINT_CHUNK], t[3 * MP_POINT_CHUNK], q[MP_POINT_CHUNK], m[MP_POINT_CHUNK];
        for (int i = 0; i < n; ++i) {
            float a = (float)in[3 * i], b = (float)in[3 * i + 1], d = (float)in[3 * i + 2];
            float L;
            if (Weighted)
                L = (wt[3 * i] * 3.051851e-5f) * a + (wt[3 * i + 1] * 3.051851e-5f) * b +
                    (wt[3 * i + 2] * 3.051851e-5f) * d;
            else
                L = lr * a + lg * b + lb * d;
            const float Y = L * MP_SAMPLE_SCALE;
            if (Clip) {
                const float k = Lh / Y;
                const bool high = Y > Lh, low = Ls > Y;
                a = high ? a * k : a;
                b = high ? b * k : b;
                d = high ? d * k : d;
                a = low ? 0.0f : a;
                b = low ? 0.0f : b;
                d = low ? 0.0f : d;
            }
            q[i] = Y * Y;
            m[i] = (1.0f - Y) * 0.5f;
            v[3 * i] = a, v[3 * i + 1] = b, v[3 * i + 2] = d;
            idx[3 * i] = (int)a & 0xFFFF;
            idx[3 * i + 1] = (int)b & 0xFFFF;
            idx[3 * i + 2] = (int)d & 0xFFFF;
        }
        if (c.i[0])
            for (int i = 0; i < 3 * n; ++i) t[i] = MP_ShadowUnitEntry(idx[i], false);
        else
            for (int i = 0; i < 3 * n; ++i) t[i] = H[idx[i]];
        for (int i = 0; i < n; ++i) {
            const float Q = q[i], nQ = 1.0f - Q;
            for (int k = 0; k < 3; ++k) {
                const float c1 = Q * t[3 * i + k] + nQ * v[3 * i + k];
                v[3 * i + k] = c1;
                idx[3 * i + k] = (int)c1 & 0xFFFF;
            }
        }
        if (c.i[1])
            for (int i = 0; i < 3 * n; ++i) t[i] = MP_ShadowUnitEntry(idx[i], true);
        else
            for (int i = 0; i < 3 * n; ++i) t[i] = S[idx[i]];
        for (int i = 0; i < n; ++i) {
            const float M = m[i], nM = 1.0f - M;
            for (int k = 0; k < 3; ++k) {
                const float c2 = M * t[3 * i + k] + nM * v[3 * i + k];
                const float lo = c2 > 0.0f ? c2 : 0.0f;
                out[3 * i + k] = (u16)(c2 < 65535.0f ? lo : 65535.0f);
            }
        }
    }
    // Reads the chunk's samples before it writes any: in and out may be the same pixels.
    static MP_POINT_INLINE void chunk(const MP_FilterJobContext& c, const u16* in, u16* out, int n) {
        if (c.aux) rows<true>(c, in, out, n);
        else rows<false>(c, in, out, n);
    }
};

// The scaled entry of a curve of exponent 1 at the sixteen indices idx (0..65535), as fillTables
// makes it (the shadow curve lifts x to x 0.999 + 0.001 first): MP_FrameClamp01(x) x 65535. x is
// +0 or above here, where the clamp is the minimum with 1.
MP_SAMPLER_AVX512 inline __m512 unitCurveEntries(__m512i idx, bool shadow) {
    __m512 x = _mm512_mul_ps(_mm512_cvtepi32_ps(idx), _mm512_set1_ps(MP_SAMPLE_SCALE));
    if (shadow) x = _mm512_add_ps(_mm512_mul_ps(x, _mm512_set1_ps(0.999f)), _mm512_set1_ps(0.001f));
    return _mm512_mul_ps(_mm512_min_ps(x, _mm512_set1_ps(1.0f)), _mm512_set1_ps(65535.0f));
}

// Sixteen pixels of LightShadow::rows at a time where the processor has AVX-512: the six table
// reads become two rounds of three (the shadow index depends on the highlight read; where no
// lane of the sixteen is clipped, the highlight reads take the samples where they lie), the
// arithmetic the same operations in the same order, so the same samples. A curve of exponent 1
// (UnitH highlight, UnitS shadow) is computed from the index instead of read. Each choice is a
// parameter of its own loop and the channels are written out, so the block's vectors stay in
// registers. Row ends go through the chunk loop.
template <bool UnitH, bool UnitS, bool AsRead>
MP_SAMPLER_AVX512 inline void curvesAvx512(const float* H, const float* S, const u16* in, const __m512i raw[3],
                                           const __m512 v[3], __m512 Y, u16* out) {
    const __m512 one = _mm512_set1_ps(1.0f), half = _mm512_set1_ps(0.5f), zero = _mm512_setzero_ps(),
                 top = _mm512_set1_ps(65535.0f);
    const __m512i low16 = _mm512_set1_epi32(0xFFFF);
    const __m512 Q = _mm512_mul_ps(Y, Y), nQ = _mm512_sub_ps(one, Q);
    const __m512 M = _mm512_mul_ps(_mm512_sub_ps(one, Y), half), nM = _mm512_sub_ps(one, M);
    __m512 c1[3];
#pragma GCC unroll 3
    for (int j = 0; j < 3; ++j) {
        __m512 t;
        if (UnitH)
            t = unitCurveEntries(AsRead ? raw[j] : _mm512_and_si512(_mm512_cvttps_epi32(v[j]), low16), false);
        else
            t = AsRead ? MP_TableLoadsRGB16(H, in + j)
                       : MP_TableLoads16(H, _mm512_and_si512(_mm512_cvttps_epi32(v[j]), low16));
        c1[j] = _mm512_add_ps(_mm512_mul_ps(Q, t), _mm512_mul_ps(nQ, v[j]));
    }
    __m512i o[3];
#pragma GCC unroll 3
    for (int j = 0; j < 3; ++j) {
        const __m512i idx = _mm512_and_si512(_mm512_cvttps_epi32(c1[j]), low16);
        const __m512 t = UnitS ? unitCurveEntries(idx, true) : MP_TableLoads16(S, idx);
        const __m512 c2 = _mm512_add_ps(_mm512_mul_ps(M, t), _mm512_mul_ps(nM, c1[j]));
        const __m512 lo = _mm512_maskz_mov_ps(_mm512_cmp_ps_mask(c2, zero, _CMP_GT_OQ), c2);
        o[j] = _mm512_cvttps_epi32(_mm512_mask_blend_ps(_mm512_cmp_ps_mask(c2, top, _CMP_LT_OQ), top, lo));
    }
    MP_StoreRGB48x16(out, o[0], o[1], o[2]);
}

template <bool Clip, bool Weighted, bool UnitH, bool UnitS>
MP_SAMPLER_AVX512 void rowsAvx512(const MP_FilterJobContext& c, u32 y0, u32 y1) {
    const float* H = c.ftable;
    const float* S = c.ftable + 65536;
    const size_t w = c.width, n16 = w / 16;
    const __m512 lr = _mm512_set1_ps(c.params->lumr), lg = _mm512_set1_ps(c.params->lumg),
                 lb = _mm512_set1_ps(c.params->lumb);
    const __m512 Lh = _mm512_set1_ps(c.f[0]), Ls = _mm512_set1_ps(c.f[1]);
    const __m512 scale = _mm512_set1_ps(MP_SAMPLE_SCALE), wscale = _mm512_set1_ps(3.051851e-5f);
    for (u32 y = y0; y < y1; ++y) {
        const size_t row = (size_t)y * w * 3;
        const u16* in = c.source + row;
        u16* out = c.destination + row;
        const u16* wt = Weighted ? c.aux + row : nullptr;
        for (size_t i = 0; i < n16; ++i, in += 48, out += 48) {
            __m512i raw[3];
            MP_LoadRGB48x16(in, raw);
            __m512 v[3];
#pragma GCC unroll 3
            for (int k = 0; k < 3; ++k) v[k] = _mm512_cvtepi32_ps(raw[k]);
            __m512 L;
            if (Weighted) {
                __m512i wi[3];
                MP_LoadRGB48x16(wt, wi);
                wt += 48;
                L = _mm512_add_ps(
                    _mm512_add_ps(_mm512_mul_ps(_mm512_mul_ps(_mm512_cvtepi32_ps(wi[0]), wscale), v[0]),
                                  _mm512_mul_ps(_mm512_mul_ps(_mm512_cvtepi32_ps(wi[1]), wscale), v[1])),
                    _mm512_mul_ps(_mm512_mul_ps(_mm512_cvtepi32_ps(wi[2]), wscale), v[2]));
            } else {
                L = _mm512_add_ps(_mm512_add_ps(_mm512_mul_ps(lr, v[0]), _mm512_mul_ps(lg, v[1])),
                                  _mm512_mul_ps(lb, v[2]));
            }
            const __m512 Y = _mm512_mul_ps(L, scale);
            // Unclipped lanes index the highlight table by their samples as they lie.
            if (Clip) {
                const __mmask16 high = _mm512_cmp_ps_mask(Y, Lh, _CMP_GT_OQ);
                const __mmask16 keep = _mm512_cmp_ps_mask(Ls, Y, _CMP_NGT_UQ);  // not (Ls > Y)
                if (high != 0 || keep != 0xFFFF) {
                    const __m512 k = _mm512_div_ps(Lh, Y);
#pragma GCC unroll 3
                    for (int j = 0; j < 3; ++j)
                        v[j] = _mm512_maskz_mov_ps(keep, _mm512_mask_mul_ps(v[j], high, v[j], k));
                    curvesAvx512<UnitH, UnitS, false>(H, S, in, raw, v, Y, out);
                    continue;
                }
            }
            curvesAvx512<UnitH, UnitS, true>(H, S, in, raw, v, Y, out);
        }
        const int rest = (int)(w - n16 * 16);
        if (rest) LightShadow<Clip>::chunk(c, in, out, rest);
    }
}

template <bool Clip, bool Weighted>
void rowsAvx512Of(const MP_FilterJobContext& c, u32 y0, u32 y1) {
    if (c.i[0]) c.i[1] ? rowsAvx512<Clip, Weighted, true, true>(c, y0, y1) : rowsAvx512<Clip, Weighted, true, false>(c, y0, y1);
    else c.i[1] ? rowsAvx512<Clip, Weighted, false, true>(c, y0, y1) : rowsAvx512<Clip, Weighted, false, false>(c, y0, y1);
}

// The same rows eight pixels at a time where the processor has AVX2 but not AVX-512: the
// operations of LightShadow::rows in the same order (no fused multiply-add), so the same samples.
// table[s[0]], table[s[3]], .., table[s[21]]: one channel of eight RGB48 pixels looked up by the
// samples where they lie (Half -1); Half 0 and 1: the pixels of that half of the sixteen-pixel
// split (MP_Avx2LoadRGB48x16: pixels 0..3, 8..11 and 4..7, 12..15).
template <int Half>
MP_AVX2 __m256 tableLoadsRGB8(const float* table, const u16* s) {
    if (Half < 0)
        return _mm256_setr_ps(table[s[0]], table[s[3]], table[s[6]], table[s[9]], table[s[12]], table[s[15]],
                              table[s[18]], table[s[21]]);
    s += 12 * (Half > 0);
    return _mm256_setr_ps(table[s[0]], table[s[3]], table[s[6]], table[s[9]], table[s[24]], table[s[27]],
                          table[s[30]], table[s[33]]);
}
// table[idx[j]] for the eight indices of idx (0..65535).
MP_AVX2 __m256 tableLoads8(const float* table, __m256i idx) {
    return _mm256_i32gather_ps(table, idx, 4);
}
// Constants of the eight-pixel rows, set once per band.
struct ShadowConsts8 {
    __m256 lr, lg, lb, Lh, Ls, scale, wscale;
};

// One block of eight pixels between the parts of shadowBlocks8: the highlight-curved samples, the
// shadow share and its complement; inRange: the block is unclipped and every lane's luminance is
// in 0..1 (below).
struct ShadowBlock8 {
    __m256 c1[3], M, nM;
    bool inRange;
};

// The highlight part of one block: the samples (clipped), the luminance and the highlight curve.
// Unclipped blocks index the highlight table by their samples as they lie.
// raw and wi: the block's samples and weights as integers, its pixels those of Half in the
// step's pixels at in (tableLoadsRGB8).
template <bool Clip, bool Weighted, bool UnitH, int Half, bool InUnit>
MP_AVX2 void highlightBlock8(const ShadowConsts8& kc, const float* H, const u16* in, const __m256i raw[3],
                             const __m256i wi[3], ShadowBlock8& e) {
    const __m256 one = _mm256_set1_ps(1.0f), half = _mm256_set1_ps(0.5f);
    const __m256i low16 = _mm256_set1_epi32(0xFFFF);
    __m256 v[3];
#pragma GCC unroll 3
    for (int k = 0; k < 3; ++k) v[k] = _mm256_cvtepi32_ps(raw[k]);
    __m256 L;
    if (Weighted) {
        L = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(wi[0]), kc.wscale), v[0]),
                                        _mm256_mul_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(wi[1]), kc.wscale), v[1])),
                          _mm256_mul_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(wi[2]), kc.wscale), v[2]));
    } else {
        L = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(kc.lr, v[0]), _mm256_mul_ps(kc.lg, v[1])),
                          _mm256_mul_ps(kc.lb, v[2]));
    }
    const __m256 Y = _mm256_mul_ps(L, kc.scale);
    bool asRead = true;
    if (Clip) {
        const __m256 high = _mm256_cmp_ps(Y, kc.Lh, _CMP_GT_OQ);
        const __m256 keep = _mm256_cmp_ps(kc.Ls, Y, _CMP_NGT_UQ);  // not (Ls > Y)
        if (_mm256_movemask_ps(high) != 0 || _mm256_movemask_ps(keep) != 0xFF) {
            const __m256 k = _mm256_div_ps(kc.Lh, Y);
#pragma GCC unroll 3
            for (int j = 0; j < 3; ++j) v[j] = _mm256_and_ps(keep, _mm256_blendv_ps(v[j], _mm256_mul_ps(v[j], k), high));
            asRead = false;
        }
    }
    const __m256 Q = _mm256_mul_ps(Y, Y), nQ = _mm256_sub_ps(one, Q);
    e.M = _mm256_mul_ps(_mm256_sub_ps(one, Y), half);
    e.nM = _mm256_sub_ps(one, e.M);
#pragma GCC unroll 3
    for (int j = 0; j < 3; ++j) {
        __m256 t;
        if (UnitH)
            t = MP_ShadowUnitEntries8(asRead ? raw[j] : _mm256_and_si256(_mm256_cvttps_epi32(v[j]), low16), false);
        else
            t = asRead ? tableLoadsRGB8<Half>(H, in + j) : tableLoads8(H, _mm256_and_si256(_mm256_cvttps_epi32(v[j]), low16));
        e.c1[j] = _mm256_add_ps(_mm256_mul_ps(Q, t), _mm256_mul_ps(nQ, v[j]));
    }
    if (InUnit) {
        e.inRange = asRead;
        return;
    }
    const __m256 inUnit = _mm256_and_ps(_mm256_cmp_ps(Y, _mm256_setzero_ps(), _CMP_GE_OQ), _mm256_cmp_ps(Y, one, _CMP_LE_OQ));
    e.inRange = asRead && _mm256_movemask_ps(inUnit) == 0xFF;
}

// N blocks of eight pixels of LightShadow::rows where the processor has AVX2 but not AVX-512: one
// block of pixels 0..7 (N = 1), or sixteen pixels as the two halves of the split that stays
// inside the 128-bit halves (N = 2: pixels 0..3, 8..11 and 4..7, 12..15, loaded and stored
// once), each part of the way taken for every block before the next (the highlight part; the
// shadow table's reads, whose indices depend on the highlight's; the mix and the stores), so
// that the blocks' chains of dependent reads overlap. The arithmetic is the same operations in
// the same order (no fused multiply-add), so the same samples; a curve of exponent 1 (UnitH
// highlight, UnitS shadow) is computed from the index instead of read. In place the store
// overwrites only the step's samples, all read in the first part.
template <int N, bool Clip, bool Weighted, bool UnitH, bool UnitS, bool InUnit>
MP_AVX2 void shadowBlocks8(const ShadowConsts8& kc, const float* H, const float* S, const u16* in, const u16* wt,
                           u16* out) {
    static_assert(N == 1 || N == 2, "one block of eight pixels or the two halves of sixteen");
    ShadowBlock8 b[N];
    __m256i raw[N][3], wi[N][3];
    if (N == 1) {
        MP_Avx2LoadRGB48(in, &raw[0][0], &raw[0][1], &raw[0][2]);
        if (Weighted) MP_Avx2LoadRGB48(wt, &wi[0][0], &wi[0][1], &wi[0][2]);
        highlightBlock8<Clip, Weighted, UnitH, -1, InUnit>(kc, H, in, raw[0], wi[0], b[0]);
    } else {
        const __m256i z = _mm256_setzero_si256();
        __m256i s16[3];
        MP_Avx2LoadRGB48x16(in, &s16[0], &s16[1], &s16[2]);
#pragma GCC unroll 3
        for (int k = 0; k < 3; ++k)
            raw[0][k] = _mm256_unpacklo_epi16(s16[k], z), raw[N - 1][k] = _mm256_unpackhi_epi16(s16[k], z);
        if (Weighted) {
            MP_Avx2LoadRGB48x16(wt, &s16[0], &s16[1], &s16[2]);
#pragma GCC unroll 3
            for (int k = 0; k < 3; ++k)
                wi[0][k] = _mm256_unpacklo_epi16(s16[k], z), wi[N - 1][k] = _mm256_unpackhi_epi16(s16[k], z);
        }
        highlightBlock8<Clip, Weighted, UnitH, 0, InUnit>(kc, H, in, raw[0], wi[0], b[0]);
        highlightBlock8<Clip, Weighted, UnitH, 1, InUnit>(kc, H, in, raw[N - 1], wi[N - 1], b[N - 1]);
    }
    // A block in range (unclipped samples 0..65535, luminance Y in 0..1, so Q = Y^2 and 1 - Q in
    // 0..1, and the shadow share M = (1 - Y) / 2 in 0..0.5 with 1 - M in 0.5..1) mixes entries and
    // samples of 0..65535 with shares whose sum is at most 1 + 2^-24: c1 and c2, each rounded
    // three times, stay in 0 .. 65535.02. There the shadow index trunc(c1) & 0xFFFF is trunc(c1)
    // (exactly a float), and the output's limit to 0..65535 before the truncation changes no
    // truncated value.
    const __m256i low16 = _mm256_set1_epi32(0xFFFF);
    __m256 t[N][3];
#pragma GCC unroll 8
    for (int j = 0; j < N; ++j)
#pragma GCC unroll 3
        for (int k = 0; k < 3; ++k) {
            if (UnitS && b[j].inRange) {
                t[j][k] = MP_ShadowUnitEntries8(_mm256_round_ps(b[j].c1[k], _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC), true);
                continue;
            }
            const __m256i idx = _mm256_and_si256(_mm256_cvttps_epi32(b[j].c1[k]), low16);
            t[j][k] = UnitS ? MP_ShadowUnitEntries8(idx, true) : tableLoads8(S, idx);
        }
    const __m256 zero = _mm256_setzero_ps(), top = _mm256_set1_ps(65535.0f);
    __m256i o[N][3];
#pragma GCC unroll 8
    for (int j = 0; j < N; ++j) {
#pragma GCC unroll 3
        for (int k = 0; k < 3; ++k) {
            const __m256 c2 = _mm256_add_ps(_mm256_mul_ps(b[j].M, t[j][k]), _mm256_mul_ps(b[j].nM, b[j].c1[k]));
            // c2 < 65535 ? (c2 > 0 ? c2 : 0) : 65535 as min(c2, 65535), which is c2 < 65535 ? c2 :
            // 65535 (a NaN gives 65535), then max(.., 0), which is .. > 0 ? .. : 0: the same.
            o[j][k] = _mm256_cvttps_epi32(b[j].inRange ? c2 : _mm256_max_ps(_mm256_min_ps(c2, top), zero));
        }
    }
    if (N == 1) MP_Avx2StoreRGB48(out, o[0][0], o[0][1], o[0][2]);
    else MP_Avx2StoreRGB48x16(out, o[0][0], o[N - 1][0], o[0][1], o[N - 1][1], o[0][2], o[N - 1][2]);
}

// Blocks of eight pixels a step of the AVX2 rows (the sixteen-pixel split).
constexpr int kShadowBlocks8 = 2;

// InUnit: every pixel's luminance is known to lie in 0..1 (see clipNeverFires).
template <bool Clip, bool Weighted, bool UnitH, bool UnitS, bool InUnit = false>
__attribute__((target("avx2"))) void rowsAvx2(const MP_FilterJobContext& c, u32 y0, u32 y1) {
    const float* H = c.ftable;
    const float* S = c.ftable + 65536;
    const size_t w = c.width, n8 = w / 8;
    ShadowConsts8 kc;
    kc.lr = _mm256_set1_ps(c.params->lumr), kc.lg = _mm256_set1_ps(c.params->lumg),
    kc.lb = _mm256_set1_ps(c.params->lumb);
    kc.Lh = _mm256_set1_ps(c.f[0]), kc.Ls = _mm256_set1_ps(c.f[1]);
    kc.scale = _mm256_set1_ps(MP_SAMPLE_SCALE), kc.wscale = _mm256_set1_ps(3.051851e-5f);
    for (u32 y = y0; y < y1; ++y) {
        const size_t row = (size_t)y * w * 3;
        const u16* in = c.source + row;
        u16* out = c.destination + row;
        // Without weights the blocks' weight pointer is never read.
        const u16* wt = Weighted ? c.aux + row : in;
        size_t i = 0;
        constexpr int N = kShadowBlocks8;
        for (; i + N <= n8; i += N, in += 24 * N, out += 24 * N, wt += 24 * N) {
            MP_Avx2ReadAhead16(in, out);
            shadowBlocks8<N, Clip, Weighted, UnitH, UnitS, InUnit>(kc, H, S, in, wt, out);
        }
        for (; i < n8; ++i, in += 24, out += 24, wt += 24)
            shadowBlocks8<1, Clip, Weighted, UnitH, UnitS, InUnit>(kc, H, S, in, wt, out);
        const int rest = (int)(w - n8 * 8);
        if (rest) LightShadow<Clip>::chunk(c, in, out, rest);
    }
}

template <bool Clip, bool Weighted, bool InUnit = false>
void rowsAvx2Of(const MP_FilterJobContext& c, u32 y0, u32 y1) {
    if (c.i[0])
        c.i[1] ? rowsAvx2<Clip, Weighted, true, true, InUnit>(c, y0, y1)
               : rowsAvx2<Clip, Weighted, true, false, InUnit>(c, y0, y1);
    else
        c.i[1] ? rowsAvx2<Clip, Weighted, false, true, InUnit>(c, y0, y1)
               : rowsAvx2<Clip, Weighted, false, false, InUnit>(c, y0, y1);
}

// The luminance of white (the rows' operations on three samples of 65535) where the clipping
// leaves every pixel as it is (no weights), else -1: with luminance weights of 0 and above every
// rounded operation of the luminance is monotone in the samples, so white has the largest
// luminance and black, 0, the least; clipping changes nothing where white's is at most the
// highlight level and the shadow level is at most 0.
float clipNeverFires(const MP_FilterJobContext& c) {
    const Params* p = c.params;
    if (c.aux || !(p->lumr >= 0.0f && p->lumg >= 0.0f && p->lumb >= 0.0f)) return -1.0f;
    const float Y = (p->lumr * 65535.0f + p->lumg * 65535.0f + p->lumb * 65535.0f) * MP_SAMPLE_SCALE;
    return Y <= c.f[0] && c.f[1] <= 0.0f ? Y : -1.0f;
}

template <bool Clip>
void simpleRowsWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    if (!MP_PointUseAVX512()) {
        if (!MP_PointUseAVX2()) {
            MP_PointChunkWorker<LightShadow<Clip>>(job);
        } else if (c.aux) {
            rowsAvx2Of<Clip, true>(c, job.ystart, job.yend);
        } else if (const float white = Clip ? clipNeverFires(c) : -1.0f; white >= 0.0f) {
            // Unclipped rows; every luminance in 0..1 where white's is at most 1.
            white <= 1.0f ? rowsAvx2Of<false, false, true>(c, job.ystart, job.yend)
                          : rowsAvx2Of<false, false>(c, job.ystart, job.yend);
        } else {
            rowsAvx2Of<Clip, false>(c, job.ystart, job.yend);
        }
        return;
    }
    if (c.aux) rowsAvx512Of<Clip, true>(c, job.ystart, job.yend);
    else rowsAvx512Of<Clip, false>(c, job.ystart, job.yend);
}

// Runs one entry with the weights `weights` (or none).
template <bool Clip>
int runLightShadow(int width, int height, u16* src, u16* dst, Params* params, const u16* weights) {
    g_shadowWeights = weights;
    const int rc = MP_RunPointFilter<LightShadow<Clip>>(width, height, src, dst, params);
    g_shadowWeights = nullptr;
    return rc;
}

}  // namespace

void MP_LightShadowTableWorker(TaskFuncParams job) { tableWorker<false>(job); }
void MP_LightShadowScaledTableWorker(TaskFuncParams job) { tableWorker<true>(job); }
void MP_LightShadowBlendWorker(TaskFuncParams job) { blendWorker<true>(job); }
void MP_LightShadowFastWorker(TaskFuncParams job) { fastWorker<true>(job); }
void MP_LightShadowNoClipBlendWorker(TaskFuncParams job) { blendWorker<false>(job); }
void MP_LightShadowNoClipFastWorker(TaskFuncParams job) { fastWorker<false>(job); }

int MP_calcPixelLightShadow(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                            int dstBytesPerPixel, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    u16* weights = nullptr;
    if (MP_UI_GetSupersampling() > 0) {
        weights = static_cast<u16*>(std::malloc((size_t)width * (size_t)height * 6));
        if (!weights) return MP_OUTOFMEMORY;
        MP_PreSmoothImage(0.25f, src, weights, width, height, srcBytesPerPixel, dstBytesPerPixel);
    }
    rc = runLightShadow<true>(width, height, src, dst, params, weights);
    std::free(weights);
    return rc;
}

int MP_LightShadowWithBuffers(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                              int dstBytesPerPixel, Params* params, u16* aux, u16* presmooth) {
    if (!aux || !presmooth) return MP_OUTOFMEMORY;
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const u16* weights = nullptr;
    if (MP_UI_GetSupersampling() > 0) {
        MP_PreSmoothImage(0.25f, src, presmooth, width, height, srcBytesPerPixel, dstBytesPerPixel);
        weights = presmooth;
    }
    return runLightShadow<false>(width, height, src, dst, params, weights);
}
