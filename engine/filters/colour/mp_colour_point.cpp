// Colour point filters: hue/saturation/exposure, hue range correction, negative, sepia, channel
// gamma, sigmoid, colour balance, channel mixing, white balance, bleach bypass and highlight
// protection. Each output pixel depends only on the same source pixel; the frame does the rest
// (checks, regions, passes, final mix, abort).
#include <immintrin.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "core/mp_helpers.h"
#include "core/mp_sampler.h"
#include "filters/colour/mp_colour.h"
#include "filters/enhance/mp_enhance.h"
#include "filters/enhance/mp_point_raw.h"
#include "filters/enhance/mp_point_wide.h"
#include "framework/mp_frame.h"
#include "framework/mp_frame_avx2.h"
#include "framework/mp_hsv_sector_terms.h"
#include "framework/mp_lanes_call.h"
#include "framework/mp_drivers.h"

i32 MP_IntLevelTables[3 * 65536];

void MP_HSVForm(float r, float g, float b, float* H, float* S, float* V) {
    const float mx = MP_MaxF(r, MP_MaxF(g, b)), mn = MP_MinF(r, MP_MinF(g, b));
    float d = mx - mn;
    if (d <= 0.0f) d = 0.001f;
    if (mx == 0.0f) {
        *H = *S = *V = 0.0f;
        return;
    }
    *S = d / mx;
    *V = mx;
    float h;
    if (r == mx) h = (g - b) / d;
    else if (g == mx) h = (b - r) / d + 2.0f;
    else h = (r - g) / d + 4.0f;
    h *= 60.0f;
    if (h < 0.0f) h += 360.0f;
    *H = h;
}

bool MP_HSVFormToRGB(float H, float S, float V, float out[3]) {
    const float h = H * 0.016666666f;
    const float fi = floorf(h);
    const int i = (int)fi;
    const float f = h - fi;
    const float p = (1.0f - S) * V, q = (1.0f - f * S) * V, t = (1.0f - (1.0f - f) * S) * V;
    switch (i) {
    case 0: out[0] = V; out[1] = t; out[2] = p; return true;
    case 1: out[0] = q; out[1] = V; out[2] = p; return true;
    case 2: out[0] = p; out[1] = V; out[2] = t; return true;
    case 3: out[0] = p; out[1] = q; out[2] = V; return true;
    case 4: out[0] = t; out[1] = p; out[2] = V; return true;
    case 5: out[0] = V; out[1] = p; out[2] = q; return true;
    default: return false;
    }
}

namespace {

inline float colourWrapHue(float h) {
    if (h < 0.0f) h += 360.0f;
    if (h >= 360.0f) h -= 360.0f;
    return h;
}

// ---------------------------------------------------------------------------------------------
// Hue, saturation and exposure of the whole image, weighted by the masking curve (slot 3).

// Unmixed rows of the hue/saturation filter (mp_colour_lanes.h), in the AVX2 build where the
// processor has it.
void hslRows(TaskFuncParams job);

// Points of the masking curve last found to give the same entry everywhere, and that entry: a
// run with the same points knows its curve is flat, and which value it holds, without filling
// the 65536 entries (a fill depends on the points alone) or scanning them.
MP_KeptTableKey g_hslFlatCurveKey;
float g_hslFlatCurveEntry = 1.0f;

struct HueSatExposure : MP_PointFilterDefaults {
    // The masking curve's slot is kMaskSlot; the frame is given none (curveSlot -1) so that
    // `prepare` fills the curve itself, and only where a run reads it.
    static constexpr int comboSlot = 4, geometrySlot = 5, curveSlot = -1, kMaskSlot = 3;
    static constexpr MP_TaskFunc simpleWorker = hslRows;
    // c.i[0]: the masking curve has the same entry everywhere, c.f[3]: entry 0. The unmixed rows
    // then take c.f[3] for every pixel and never read MP_CurveLUT, so a flat curve seen before
    // is not filled for them; the mixing worker reads the table, which is then always filled.
    static int prepare(MP_FilterJobContext& c, Params* p, void*) {
        c.f[0] = (p->p[0][0] - 0.5f) * 360.0f;
        c.f[1] = 2.0f * p->p[1][0] - 1.0f;
        c.f[2] = 2.0f * p->p[2][0] - 1.0f;
        c.curveSlot = kMaskSlot;
        c.i[0] = 1;
        c.f[3] = g_hslFlatCurveEntry;
        if (!MP_FrameNeedsFullMix(p, c.blendMode, c.opacity) && g_hslFlatCurveKey.matches(p->p[kMaskSlot], 12))
            return MP_SUCCESS;
        const int rc = MP_FrameFillCurve(p, kMaskSlot);
        if (rc != MP_SUCCESS) return rc;
        c.f[3] = MP_CurveLUT[0];
        if (g_hslFlatCurveKey.matches(p->p[kMaskSlot], 12)) return MP_SUCCESS;
        g_hslFlatCurveKey.clear();
        c.i[0] = MP_FrameCurveFlat() ? 1 : 0;
        if (c.i[0]) g_hslFlatCurveKey.keep(p->p[kMaskSlot], 12), g_hslFlatCurveEntry = c.f[3];
        return MP_SUCCESS;
    }
    static void effect(const MP_FilterJobContext& c, const float s[3], const u16*, float f[3]) {
        float H, S, V;
        MP_HSVForm(s[0], s[1], s[2], &H, &S, &V);
        V = MP_FrameClamp01(V + c.f[2]);
        S += c.f[1];
        if (S > 1.0f) S = 1.0f;
        if (S < 0.001f) S = 0.001f;
        H = colourWrapHue(H + c.f[0]);
        if (!MP_HSVFormToRGB(H, S, V, f)) f[0] = s[0], f[1] = s[1], f[2] = s[2];
    }
};


// ---------------------------------------------------------------------------------------------
// Hue range correction: the same changes, scaled by the likeness to a chosen colour.

void adjustHslRows(TaskFuncParams job);

// The smallest hue distance from which the hue weight max(0, 1 - delta / 360 - tau) is 0, found
// by halving over the ordered non-negative floats: the weight's steps (a division, two
// subtractions, each rounded) never grow with delta, so every distance from there on gives 0.
float adjustHslFarFrom(float tau) {
    u32 lo = 0, hi = 0x7f800000u;  // +0 .. +inf, where (1 - inf / 360) - tau is below 0
    while (lo < hi) {
        const u32 mid = lo + (hi - lo) / 2;
        float d;
        std::memcpy(&d, &mid, sizeof d);
        if ((1.0f - d / 360.0f) - tau <= 0.0f) hi = mid;
        else lo = mid + 1;
    }
    float d;
    std::memcpy(&d, &lo, sizeof d);
    return d;
}

struct AdjustHSL : MP_PointFilterDefaults {
    static constexpr int comboSlot = 5, geometrySlot = 6;
    static constexpr MP_TaskFunc simpleWorker = adjustHslRows;
    static int prepare(MP_FilterJobContext& c, Params* p, void*) {
        c.f[0] = (p->p[0][0] - 0.5f) * 360.0f;
        c.f[1] = 2.0f * p->p[1][0] - 1.0f;
        c.f[2] = 2.0f * p->p[2][0] - 1.0f;
        c.f[3] = powf(p->p[3][0], 0.1f) * 0.4f + 0.55f;
        MP_HSVForm(p->p[4][2], p->p[4][3], p->p[4][4], &c.f[4], &c.f[5], &c.f[6]);
        // c.i[0]: a pixel whose hue lies at least c.f[7] from the chosen one keeps its HSV form
        // (the rows skip its weight). Its weight is then +0 x two finite factors = +-0, and
        // finite shifts times +-0 add +-0 to a value, a saturation and a hue that are never -0.
        // Needs a finite tau other than 1 (else the weight is NaN), finite shifts and a finite
        // chosen saturation and value.
        c.i[0] = 0;
        c.f[7] = INFINITY;
        bool finite = std::isfinite(c.f[3]) && 1.0f - c.f[3] != 0.0f;
        for (int k : {0, 1, 2, 5, 6}) finite = finite && std::isfinite(c.f[k]);
        if (finite) {
            c.i[0] = 1;
            c.f[7] = adjustHslFarFrom(c.f[3]);
        }
        return MP_SUCCESS;
    }
    static void effect(const MP_FilterJobContext& c, const float s[3], const u16*, float f[3]) {
        float H, S, V;
        MP_HSVForm(s[0], s[1], s[2], &H, &S, &V);
        const float tau = c.f[3];
        const float e = fabsf(c.f[4] - H);
        const float delta = MP_MinF(e, 360.0f - e);
        const float wh = MP_MaxF(0.0f, 1.0f - delta / 360.0f - tau) / (1.0f - tau);
        const float w = wh * (1.0f - fabsf(c.f[5] - S)) * (1.0f - fabsf(c.f[6] - V));
        V = MP_FrameClamp01(V + w * c.f[2] * 0.25f);
        S = S + w * c.f[1] * S * 2.0f;
        if (S > 1.0f) S = 1.0f;
        if (S < 0.001f) S = 0.001f;
        H = colourWrapHue(H + w * c.f[0]);
        if (!MP_HSVFormToRGB(H, S, V, f)) f[0] = s[0], f[1] = s[1], f[2] = s[2];
    }
};


// ---------------------------------------------------------------------------------------------
// Negative: the complement of every sample.

struct Negative : MP_PointFilterDefaults {
    static constexpr int comboSlot = 0, geometrySlot = 1;
    static constexpr MP_TaskFunc simpleWorker = MP_PointRawWorker<Negative>;
    static int prepare(MP_FilterJobContext&, Params*, void*) { return MP_SUCCESS; }
    static void effect(const MP_FilterJobContext&, const float s[3], const u16*, float f[3]) {
        for (int k = 0; k < 3; ++k) f[k] = 1.0f - s[k];
    }
    static void fast(const MP_FilterJobContext&, const u16* in, u16* out) {
        out[0] = (u16)~in[0];
        out[1] = (u16)~in[1];
        out[2] = (u16)~in[2];
    }
};

// ---------------------------------------------------------------------------------------------
// Sepia: the luminance toned by the tint, by the amount the masking curve gives per luminance.

void sepiaCurveWorker(TaskFuncParams job) {
    const float* q = job.params->p[0];
    MP_FillSplineLUT((int)job.ystart, (int)job.yend, MP_LevelTable, q[0], q[2], q[4], q[6], q[8], q[10], q[1], q[3],
                     q[5], q[7], q[9], q[11]);
}

// The curve's amount of each luminance as the fast form takes it, (i32)(MP_LevelTable[L] x
// 16384), in 16 bits; prepare fills it where every amount lies in 0..16384.
u16 g_sepiaAmounts[65536];

// Unmixed rows: eight-lane integer rows on AVX2 without AVX-512 where the fast form fits 32 bits,
// else the chunk loops.
void sepiaRows(TaskFuncParams job);

struct Sepia : MP_PointFilterDefaults {
    static constexpr int comboSlot = 2, geometrySlot = 3;
    static constexpr MP_TaskFunc simpleWorker = sepiaRows;
    static int prepare(MP_FilterJobContext& c, Params* p, void*) {
        const float r = p->p[1][2], g = p->p[1][3], b = p->p[1][4];
        const float m = (r + g + b) / 3.0f;
        c.f[0] = r - m + 1.0f;
        c.f[1] = g - m + 1.0f;
        c.f[2] = b - m + 1.0f;
        c.i[0] = (i32)(p->lumr * 16384.0f);
        c.i[1] = (i32)(p->lumg * 16384.0f);
        c.i[2] = (i32)(p->lumb * 16384.0f);
        for (int k = 0; k < 3; ++k) c.i[3 + k] = (i32)(c.f[k] * 16383.0f);
        MP_JobContext = c;
        const int rc = MP_FrameTablePass(sepiaCurveWorker, p, MP_FrameTableJobs());
        if (rc != MP_SUCCESS) return rc;
        // i[6]: every product of the fast form fits 32 bits (non-negative luminance weights summing
        // to at most 32767, tint factors in 0..32767, amounts in 0..16384), so the block loop may
        // use 32-bit lanes; otherwise it keeps the 64-bit form.
        // The amounts then go into g_sepiaAmounts (c.table), and i[7] tells that they are all
        // the same (a flat curve, as the default), which the lane rows then take without a look-up.
        bool narrow = c.i[0] >= 0 && c.i[1] >= 0 && c.i[2] >= 0 && c.i[0] + c.i[1] + c.i[2] <= 32767;
        for (int k = 0; k < 3; ++k) narrow = narrow && c.i[3 + k] >= 0 && c.i[3 + k] <= 32767;
        // One branch-free pass (it vectorises) over all amounts: their least and greatest.
        i32 lo = (i32)(MP_LevelTable[0] * 16384.0f), hi = lo;
        for (int i = 0; i < 65536; ++i) {
            const i32 t = (i32)(MP_LevelTable[i] * 16384.0f);
            g_sepiaAmounts[i] = (u16)t;
            lo = t < lo ? t : lo;
            hi = t > hi ? t : hi;
        }
        narrow = narrow && lo >= 0 && hi <= 16384;
        c.i[6] = narrow;
        c.i[7] = narrow && lo == hi;
        c.table = g_sepiaAmounts;
        return MP_SUCCESS;
    }
    static void effect(const MP_FilterJobContext& c, const float s[3], const u16*, float f[3]) {
        const Params* p = c.params;
        const float L = p->lumr * s[0] + p->lumg * s[1] + p->lumb * s[2];
        const float t = MP_LevelTable[(u32)(int)(L * 65535.0f) & 0xFFFFu];
        for (int k = 0; k < 3; ++k) f[k] = (1.0f - t) * s[k] + L * t * c.f[k];
    }
    static void fast(const MP_FilterJobContext& c, const u16* in, u16* out) {
        i32 L = ((i32)in[0] * c.i[0] + (i32)in[1] * c.i[1] + (i32)in[2] * c.i[2]) >> 14;
        if (L > 65535) L = 65535;
        if (L < 0) L = 0;
        const i32 t = (i32)(MP_LevelTable[L] * 16384.0f);
        for (int k = 0; k < 3; ++k) {
            // 64-bit intermediate: a tint factor above 1 times a full sample overflows 32 bits.
            const int64_t v = ((((int64_t)L * c.i[3 + k]) >> 14) * t + (int64_t)in[k] * (16384 - t)) >> 14;
            out[k] = v > 65535 ? 65535 : (v < 0 ? 0 : (u16)v);
        }
    }
    // The fast form in 32-bit lanes where prepare found that nothing overflows (A x t +
    // in x (16384 - t) is at most max(A, in) x 16384 < 2^31), else pixel by pixel.
    static MP_POINT_INLINE void chunk(const MP_FilterJobContext& c, const u16* __restrict in, u16* __restrict out, int n) {
        if (!c.i[6]) {
            for (int i = 0; i < n; ++i) fast(c, in + 3 * i, out + 3 * i);
            return;
        }
        const i32 w0 = c.i[0], w1 = c.i[1], w2 = c.i[2], f0 = c.i[3], f1 = c.i[4], f2 = c.i[5];
        alignas(32) i32 Ls[MP_POINT_CHUNK], ts[MP_POINT_CHUNK];
        for (int i = 0; i < n; ++i) {
            const i32 L = ((i32)in[3 * i] * w0 + (i32)in[3 * i + 1] * w1 + (i32)in[3 * i + 2] * w2) >> 14;
            Ls[i] = L > 65535 ? 65535 : L;
        }
        for (int i = 0; i < n; ++i) ts[i] = (i32)(MP_LevelTable[Ls[i]] * 16384.0f);
        for (int i = 0; i < n; ++i) {
            const i32 L = Ls[i], t = ts[i], u = 16384 - t;
            const i32 v0 = (((L * f0) >> 14) * t + (i32)in[3 * i] * u) >> 14;
            const i32 v1 = (((L * f1) >> 14) * t + (i32)in[3 * i + 1] * u) >> 14;
            const i32 v2 = (((L * f2) >> 14) * t + (i32)in[3 * i + 2] * u) >> 14;
            out[3 * i] = (u16)(v0 > 65535 ? 65535 : v0);
            out[3 * i + 1] = (u16)(v1 > 65535 ? 65535 : v1);
            out[3 * i + 2] = (u16)(v2 > 65535 ? 65535 : v2);
        }
    }
};

// (((L f_k) >> 14) t + in_k (16384 - t)) >> 14 of eight pixels in 32-bit lanes (the chunk's
// narrow form), L the limited luminance, t the amounts.
// With FullAmount every t is 16384: the sum is then (L f_k) >> 14 times 16384 (below 2^31),
// shifted back exactly, so the lanes take (L f_k) >> 14 as it is.
template <bool FullAmount>
__attribute__((target("avx2"), always_inline)) inline void sepiaLanes(const MP_PointLaneI in[3], __m256i L, __m256i t,
                                                                      const __m256i f[3], __m256i o[3]) {
    const __m256i u = _mm256_sub_epi32(_mm256_set1_epi32(16384), t);
    for (int k = 0; k < 3; ++k) {
        const __m256i a = _mm256_srai_epi32(_mm256_mullo_epi32(L, f[k]), 14);
        o[k] = FullAmount ? a
                          : _mm256_srai_epi32(_mm256_add_epi32(_mm256_mullo_epi32(a, t), _mm256_mullo_epi32((__m256i)in[k], u)), 14);
    }
}

// The limited 14-bit luminance min(65535, (r w0 + g w1 + b w2) >> 14) in 32-bit lanes (the
// weights are non-negative in the narrow case, so the sum is too).
__attribute__((target("avx2"), always_inline)) inline __m256i sepiaLuminance(const MP_PointLaneI in[3], const __m256i w[3]) {
    const __m256i sum = _mm256_add_epi32(
        _mm256_add_epi32(_mm256_mullo_epi32((__m256i)in[0], w[0]), _mm256_mullo_epi32((__m256i)in[1], w[1])),
        _mm256_mullo_epi32((__m256i)in[2], w[2]));
    return _mm256_min_epi32(_mm256_srai_epi32(sum, 14), _mm256_set1_epi32(65535));
}

// The band as one run of pixels, sixteen a step through the in-half split (lanes lo: pixels 0..3
// and 8..11, hi: 4..7 and 12..15), in blocks of up to kBlock pixels: unless the curve is flat,
// a first pass stores the block's luminances (packed in pixel order), a scalar pass looks their
// amounts up, and the tinting pass reads them back; the last n < 16 pixels go through the chunk.
// The outputs are at least 0, and the pack limits them to 65535 as the chunk does.
template <bool FullAmount>
__attribute__((target("avx2"))) void sepiaLaneRows(const MP_FilterJobContext& c, u32 y0, u32 y1) {
    constexpr size_t kBlock = 256;
    const size_t n = (size_t)c.width * (y1 - y0);
    const u16* in = c.source + (size_t)y0 * c.width * 3;
    u16* out = c.destination + (size_t)y0 * c.width * 3;
    const __m256i zero = _mm256_setzero_si256();
    const __m256i w[3] = {_mm256_set1_epi32(c.i[0]), _mm256_set1_epi32(c.i[1]), _mm256_set1_epi32(c.i[2])};
    const __m256i f[3] = {_mm256_set1_epi32(c.i[3]), _mm256_set1_epi32(c.i[4]), _mm256_set1_epi32(c.i[5])};
    const u16* amounts = c.table;
    const bool flat = c.i[7] != 0;
    const __m256i tFlat = _mm256_set1_epi32(amounts[0]);
    alignas(32) u16 Ls[kBlock], ts[kBlock];
    size_t i = 0;
    while (i + 16 <= n) {
        const size_t m = std::min(kBlock, (n - i) & ~(size_t)15);
        const u16* bin = in + 3 * i;
        u16* bout = out + 3 * i;
        if (!flat) {
            for (size_t j = 0; j < m; j += 16) {
                MP_PointLaneI lo[3], hi[3];
                MP_PointLoadLanes16(bin + 3 * j, lo, hi);
                _mm256_store_si256(reinterpret_cast<__m256i*>(Ls + j),
                                   _mm256_packus_epi32(sepiaLuminance(lo, w), sepiaLuminance(hi, w)));
            }
            for (size_t j = 0; j < m; ++j) ts[j] = amounts[Ls[j]];
        }
        for (size_t j = 0; j < m; j += 16) {
            MP_PointLaneI lo[3], hi[3];
            MP_PointLoadLanes16(bin + 3 * j, lo, hi);
            __m256i tlo = tFlat, thi = tFlat;
            if (!flat) {
                const __m256i t = _mm256_load_si256(reinterpret_cast<const __m256i*>(ts + j));
                tlo = _mm256_unpacklo_epi16(t, zero);
                thi = _mm256_unpackhi_epi16(t, zero);
            }
            __m256i olo[3], ohi[3];
            sepiaLanes<FullAmount>(lo, sepiaLuminance(lo, w), tlo, f, olo);
            sepiaLanes<FullAmount>(hi, sepiaLuminance(hi, w), thi, f, ohi);
            MP_Avx2StoreRGB48x16(bout + 3 * j, olo[0], ohi[0], olo[1], ohi[1], olo[2], ohi[2]);
        }
        i += m;
    }
    if (i < n) Sepia::chunk(c, in + 3 * i, out + 3 * i, (int)(n - i));
}

void sepiaRows(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    if (!c.i[6] || !MP_PointUseAVX2() || MP_PointUseAVX512()) return MP_PointChunkWorkerWide<Sepia>(job);
    if (c.i[7] && c.table[0] == 16384) sepiaLaneRows<true>(c, job.ystart, job.yend);
    else sepiaLaneRows<false>(c, job.ystart, job.yend);
}

// ---------------------------------------------------------------------------------------------
// Channel gamma: one gamma per channel through the float gamma tables.

// Output samples of the unmixed path, red, green and blue tables one after the other, kept for
// the next run with the same settings (a re-render of an unchanged operator only looks up).
struct KeptChannelSamples {
    u16 samples[3 * 65536];
    MP_KeptTableKey key;
};
KeptChannelSamples g_gammaSamples, g_sigmoidSamples, g_balanceSamples;

// Points c.table at the kept samples and fills them with `fill` unless they were filled from the
// same settings (the first n fields of c.f).
int keptChannelSamples(KeptChannelSamples& kept, MP_FilterJobContext& c, Params* p, MP_TaskFunc fill, int n,
                       int jobs) {
    c.table = kept.samples;
    if (kept.key.matches(c.f, n)) return MP_SUCCESS;
    kept.key.clear();
    MP_JobContext = c;
    const int rc = MP_FrameTablePass(fill, p, jobs);
    if (rc == MP_SUCCESS) kept.key.keep(c.f, n);
    return rc;
}

u16* keptSamplesOf(const MP_FilterJobContext& c) { return const_cast<u16*>(c.table); }

// trunc(x^g x 65535) per channel: the float gamma table entry (MP_RGBGammaTableWorker) scaled
// as the unmixed path stores it.
void gammaSamplesWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    u16* t = keptSamplesOf(c);
    for (u32 i = job.ystart; i < job.yend; ++i) {
        const float x = (float)i * MP_SAMPLE_SCALE;
        for (int k = 0; k < 3; ++k) t[k * 65536 + i] = (u16)(powf(x, c.f[k]) * 65535.0f);
    }
}

struct GammaColor : MP_PointFilterDefaults {
    static constexpr int comboSlot = 3, geometrySlot = 4;
    static constexpr MP_TaskFunc simpleWorker = MP_ManualRGBPointFastWorker;
    static int prepare(MP_FilterJobContext& c, Params* p, void*) {
        for (int k = 0; k < 3; ++k) c.f[k] = (1.0f - p->p[k][0]) * 1.99f + 0.005f;
        if (!MP_FrameNeedsFullMix(p, c.blendMode, c.opacity))
            return keptChannelSamples(g_gammaSamples, c, p, gammaSamplesWorker, 3, MP_FrameAllThreadJobs());
        MP_JobContext = c;
        return MP_FrameTablePass(MP_RGBGammaTableWorker, p, MP_FrameAllThreadJobs());
    }
    static void effect(const MP_FilterJobContext&, const float[3], const u16* in, float f[3]) {
        f[0] = MP_LevelTable[in[0]];
        f[1] = MP_CurveLUT[in[1]];
        f[2] = MP_ThirdLevelTable[in[2]];
    }
};

// ---------------------------------------------------------------------------------------------
// Sigmoid: per channel a gamma, then a logistic curve normalised to map 0 to 0 and 1 to 1. Each
// channel's curve depends on its sample alone, so it is tabulated once per call over the 65536
// levels (the same single-precision formula) into the three per-channel float tables, or for
// the unmixed path straight into the kept output samples.

inline float sigmoidCurve(const MP_FilterJobContext& c, int k, float s) {
    const float u = powf(s, c.f[k]);
    const float y = 1.0f / (expf(-(2.0f * u - 1.0f) * c.f[3 + k]) + 1.0f);
    return (y - c.f[6 + k]) / c.f[9 + k];
}

void sigmoidTableWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    float* const tables[3] = {MP_LevelTable, MP_CurveLUT, MP_ThirdLevelTable};
    for (u32 i = job.ystart; i < job.yend; ++i) {
        const float s = (float)i * MP_SAMPLE_SCALE;
        for (int k = 0; k < 3; ++k) tables[k][i] = sigmoidCurve(c, k, s);
    }
}

void sigmoidSamplesWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    u16* t = keptSamplesOf(c);
    for (u32 i = job.ystart; i < job.yend; ++i) {
        const float s = (float)i * MP_SAMPLE_SCALE;
        for (int k = 0; k < 3; ++k) t[k * 65536 + i] = (u16)(MP_FrameClamp01(sigmoidCurve(c, k, s)) * 65535.0f);
    }
}

struct SigmoidColor : MP_PointFilterDefaults {
    static constexpr int comboSlot = 6, geometrySlot = 7;
    static constexpr MP_TaskFunc simpleWorker = MP_ManualRGBPointFastWorker;
    static int prepare(MP_FilterJobContext& c, Params* p, void*) {
        for (int k = 0; k < 3; ++k) {
            c.f[k] = 1.0f - p->p[2 * k][0] + 0.5f;
            const float sigma = p->p[2 * k + 1][0] * 3.0f + 1.0f;
            c.f[3 + k] = sigma;
            const float lo = 1.0f / (expf(sigma) + 1.0f), hi = 1.0f / (expf(-sigma) + 1.0f);
            c.f[6 + k] = lo;
            c.f[9 + k] = hi - lo;
        }
        if (!MP_FrameNeedsFullMix(p, c.blendMode, c.opacity))
            return keptChannelSamples(g_sigmoidSamples, c, p, sigmoidSamplesWorker, 12, MP_FrameAllThreadJobs());
        MP_JobContext = c;
        return MP_FrameTablePass(sigmoidTableWorker, p, MP_FrameAllThreadJobs());
    }
    static void effect(const MP_FilterJobContext&, const float[3], const u16* in, float f[3]) {
        f[0] = MP_LevelTable[in[0]];
        f[1] = MP_CurveLUT[in[1]];
        f[2] = MP_ThirdLevelTable[in[2]];
    }
};

// ---------------------------------------------------------------------------------------------
// Colour balance: per-channel gammas, each corrected by the other two axes' distance from 1.

// trunc(x^g x 65535) per channel through a 32-bit integer, as the unmixed path stores it.
void balanceSamplesWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    u16* t = keptSamplesOf(c);
    for (u32 i = job.ystart; i < job.yend; ++i) {
        const float x = (float)i * MP_SAMPLE_SCALE;
        for (int k = 0; k < 3; ++k) t[k * 65536 + i] = (u16)(i32)(powf(x, c.f[k]) * 65535.0f);
    }
}

struct ColorBalance : MP_PointFilterDefaults {
    static constexpr int comboSlot = 3, geometrySlot = 4;
    static constexpr MP_TaskFunc simpleWorker = MP_ManualRGBPointFastWorker;
    static int prepare(MP_FilterJobContext& c, Params* p, void*) {
        float g0[3];
        for (int k = 0; k < 3; ++k) g0[k] = (1.0f - p->p[k][0]) * 1.99f + 0.005f;
        for (int k = 0; k < 3; ++k) {
            const float g = g0[k] - (fabsf(1.0f - g0[(k + 1) % 3]) + fabsf(1.0f - g0[(k + 2) % 3])) * 0.5f;
            c.f[k] = g < 0.0f ? 0.0f : (g > 4.0f ? 4.0f : g);
        }
        if (!MP_FrameNeedsFullMix(p, c.blendMode, c.opacity))
            return keptChannelSamples(g_balanceSamples, c, p, balanceSamplesWorker, 3, MP_FrameTableJobs());
        MP_JobContext = c;
        return MP_FrameTablePass(MP_RGBGammaTableWorker, p, MP_FrameTableJobs());
    }
    static void effect(const MP_FilterJobContext&, const float[3], const u16* in, float f[3]) {
        f[0] = MP_LevelTable[in[0]];
        f[1] = MP_CurveLUT[in[1]];
        f[2] = MP_ThirdLevelTable[in[2]];
    }
};

// ---------------------------------------------------------------------------------------------
// Channel mixing: red with green, then red with blue, then green with blue.

void colorExchangeRows(TaskFuncParams job);

struct ColorExchange : MP_PointFilterDefaults {
    static constexpr int comboSlot = 3, geometrySlot = 4;
    static constexpr MP_TaskFunc simpleWorker = colorExchangeRows;
    static int prepare(MP_FilterJobContext& c, Params* p, void*) {
        c.f[0] = p->p[0][0];
        c.f[1] = p->p[1][0];
        c.f[2] = p->p[2][0];
        return MP_SUCCESS;
    }
    static void mix(const float a, const float b, const float cc, float R, float G, float B, float f[3]) {
        const float R1 = (1.0f - a) * R + a * G, G1 = (1.0f - a) * G + a * R;
        const float B1 = (1.0f - b) * B + b * R1, R2 = (1.0f - b) * R1 + b * B;
        const float G2 = (1.0f - cc) * G1 + cc * B1, B2 = (1.0f - cc) * B1 + cc * G1;
        f[0] = R2;
        f[1] = G2;
        f[2] = B2;
    }
    static void effect(const MP_FilterJobContext& c, const float s[3], const u16*, float f[3]) {
        mix(c.f[0], c.f[1], c.f[2], s[0], s[1], s[2], f);
    }
    // The raw samples mixed; a result <= 0 gives 0, one >= 65535 full scale (the slider values
    // are finite, so no NaN).
    static MP_POINT_INLINE void chunk(const MP_FilterJobContext& c, const u16* __restrict in, u16* __restrict out, int n) {
        const float a = c.f[0], b = c.f[1], cc = c.f[2];
        for (int i = 0; i < n; ++i) {
            const float R = (float)in[3 * i], G = (float)in[3 * i + 1], B = (float)in[3 * i + 2];
            const float R1 = (1.0f - a) * R + a * G, G1 = (1.0f - a) * G + a * R;
            const float B1 = (1.0f - b) * B + b * R1, R2 = (1.0f - b) * R1 + b * B;
            const float G2 = (1.0f - cc) * G1 + cc * B1, B2 = (1.0f - cc) * B1 + cc * G1;
            out[3 * i] = (u16)MP_PointClamp16(R2);
            out[3 * i + 1] = (u16)MP_PointClamp16(G2);
            out[3 * i + 2] = (u16)MP_PointClamp16(B2);
        }
    }
};

// ---------------------------------------------------------------------------------------------
// Manual white balance: each channel times a gain that grows the less of it the picked colour
// holds. The fast path forms the mean with 0.33333, the mixing path divides by 3, so the two may
// differ by a few levels.

// wp p + wq q, and a sum clamped to 0..65535 and truncated.
MP_AVX2 __m256 exchangeMix(__m256 p, __m256 wp, __m256 q, __m256 wq) {
    return _mm256_add_ps(_mm256_mul_ps(wp, p), _mm256_mul_ps(wq, q));
}
MP_AVX2 __m256i exchangeSample(__m256 v, __m256 zero, __m256 full) {
    return _mm256_cvttps_epi32(_mm256_max_ps(_mm256_min_ps(v, full), zero));
}

// Rows of the colour exchange with AVX2, eight pixels a step: the chunk's products and sums in
// its order on the raw samples, the clamp to 0..65535 as a minimum and a maximum (the sums are
// finite; a -0 gives 0 either way), the truncation and the store.
// The exchange of eight pixels' channels in 32-bit lanes, as clamped integer samples.
struct ExchangeWeights {
    __m256 a, b, c, na, nb, nc, zero, full;
};
MP_AVX2 void exchange8(const ExchangeWeights& k, __m256i* r, __m256i* g, __m256i* b) {
    const __m256 R = _mm256_cvtepi32_ps(*r), G = _mm256_cvtepi32_ps(*g), B = _mm256_cvtepi32_ps(*b);
    const __m256 R1 = exchangeMix(R, k.na, G, k.a), G1 = exchangeMix(G, k.na, R, k.a);
    const __m256 B1 = exchangeMix(B, k.nb, R1, k.b), R2 = exchangeMix(R1, k.nb, B, k.b);
    const __m256 G2 = exchangeMix(G1, k.nc, B1, k.c), B2 = exchangeMix(B1, k.nc, G1, k.c);
    *r = exchangeSample(R2, k.zero, k.full), *g = exchangeSample(G2, k.zero, k.full);
    *b = exchangeSample(B2, k.zero, k.full);
}

__attribute__((target("avx2"))) void colorExchangeRowsAvx2(const MP_FilterJobContext& c, u32 y0, u32 y1) {
    const size_t w = c.width;
    const float a = c.f[0], b = c.f[1], cc = c.f[2];
    const ExchangeWeights k{_mm256_set1_ps(a),        _mm256_set1_ps(b),        _mm256_set1_ps(cc),
                            _mm256_set1_ps(1.0f - a), _mm256_set1_ps(1.0f - b), _mm256_set1_ps(1.0f - cc),
                            _mm256_setzero_ps(),      _mm256_set1_ps(65535.0f)};
    const __m256i zero = _mm256_setzero_si256();
    for (u32 y = y0; y < y1; ++y) {
        const u16* in = c.source + (size_t)y * w * 3;
        u16* out = c.destination + (size_t)y * w * 3;
        size_t x = 0;
        // Sixteen pixels a step through the split that stays inside the 128-bit halves (lanes in
        // its order, which the store takes back), then eight, then the chunk.
        for (; x + 16 <= w; x += 16, in += 48, out += 48) {
            __m256i r, g, bl;
            MP_Avx2LoadRGB48x16(in, &r, &g, &bl);
            __m256i rlo = _mm256_unpacklo_epi16(r, zero), glo = _mm256_unpacklo_epi16(g, zero),
                    blo = _mm256_unpacklo_epi16(bl, zero);
            __m256i rhi = _mm256_unpackhi_epi16(r, zero), ghi = _mm256_unpackhi_epi16(g, zero),
                    bhi = _mm256_unpackhi_epi16(bl, zero);
            exchange8(k, &rlo, &glo, &blo);
            exchange8(k, &rhi, &ghi, &bhi);
            MP_Avx2StoreRGB48x16(out, rlo, rhi, glo, ghi, blo, bhi);
        }
        for (; x + 8 <= w; x += 8, in += 24, out += 24) {
            __m256i r, g, bl;
            MP_Avx2LoadRGB48(in, &r, &g, &bl);
            exchange8(k, &r, &g, &bl);
            MP_Avx2StoreRGB48(out, r, g, bl);
        }
        if (x < w) ColorExchange::chunk(c, in, out, (int)(w - x));
    }
}

void colorExchangeRows(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    if (MP_PointUseAVX2() && !MP_PointUseAVX512()) colorExchangeRowsAvx2(c, job.ystart, job.yend);
    else MP_PointChunkWorkerWide<ColorExchange>(job);
}

void whitebalanceRows(TaskFuncParams job);

struct Whitebalance : MP_PointFilterDefaults {
    static constexpr int comboSlot = 1, geometrySlot = 2;
    static constexpr MP_TaskFunc simpleWorker = whitebalanceRows;
    static int prepare(MP_FilterJobContext& c, Params* p, void*) {
        const float cr = p->p[0][2], cg = p->p[0][3], cb = p->p[0][4];
        const float m = (cr + cg + cb) / 3.0f + 1.0f, mf = (cr + cg + cb) * 0.33333f + 1.0f;
        const float col[3] = {cr, cg, cb};
        for (int k = 0; k < 3; ++k) {
            c.f[k] = (m - col[k]) * (m - col[k]);
            c.f[3 + k] = (mf - col[k]) * (mf - col[k]);
        }
        return MP_SUCCESS;
    }
    static void effect(const MP_FilterJobContext& c, const float s[3], const u16*, float f[3]) {
        for (int k = 0; k < 3; ++k) f[k] = s[k] * c.f[k];
    }
    // Sixteen pixels at a time as one run of 48 samples against a repeating gain pattern (a loop
    // the compiler turns into vector code), the rest pixel by pixel; the same expression.
    static MP_POINT_INLINE void chunk(const MP_FilterJobContext& c, const u16* __restrict in, u16* __restrict out, int n) {
        const float g0 = c.f[3], g1 = c.f[4], g2 = c.f[5];
        float gain[48];
        for (int j = 0; j < 48; j += 3) gain[j] = g0, gain[j + 1] = g1, gain[j + 2] = g2;
        int i = 0;
        for (; i + 16 <= n; i += 16)
            for (int j = 0; j < 48; ++j)
                out[3 * i + j] = (u16)(i32)(MP_PointClamp01(in[3 * i + j] * MP_SAMPLE_SCALE * gain[j]) * 65535.0f);
        for (; i < n; ++i) {
            out[3 * i] = (u16)(MP_PointClamp01(in[3 * i] * MP_SAMPLE_SCALE * g0) * 65535.0f);
            out[3 * i + 1] = (u16)(MP_PointClamp01(in[3 * i + 1] * MP_SAMPLE_SCALE * g1) * 65535.0f);
            out[3 * i + 2] = (u16)(MP_PointClamp01(in[3 * i + 2] * MP_SAMPLE_SCALE * g2) * 65535.0f);
        }
    }
};

// Rows of the white balance with AVX2: a row is one run of samples whose gains repeat every three,
// so eight samples at a time take one of three gain vectors in turn (the chunk's expression on
// each sample: v x (1/65535) x gain, clamped to 0..1, x 65535, truncated); the rest of the row
// sample by sample.
__attribute__((target("avx2"))) void whitebalanceRowsAvx2(const MP_FilterJobContext& c, u32 y0, u32 y1) {
    const size_t n = (size_t)c.width * 3;
    const float g[3] = {c.f[3], c.f[4], c.f[5]};
    __m256 gain[3];
    for (int k = 0; k < 3; ++k)
        gain[k] = _mm256_setr_ps(g[(8 * k) % 3], g[(8 * k + 1) % 3], g[(8 * k + 2) % 3], g[(8 * k + 3) % 3],
                                 g[(8 * k + 4) % 3], g[(8 * k + 5) % 3], g[(8 * k + 6) % 3], g[(8 * k + 7) % 3]);
    const __m256 scale = _mm256_set1_ps(MP_SAMPLE_SCALE), full = _mm256_set1_ps(65535.0f);
    for (u32 y = y0; y < y1; ++y) {
        const u16* in = c.source + (size_t)y * n;
        u16* out = c.destination + (size_t)y * n;
        size_t i = 0;
        for (; i + 24 <= n; i += 24)
            for (int k = 0; k < 3; ++k) {
                const __m256 v = _mm256_mul_ps(_mm256_mul_ps(MP_Avx2U16x8F(in + i + 8 * k), scale), gain[k]);
                const __m256i q = _mm256_cvttps_epi32(_mm256_mul_ps(MP_Avx2Clamp01(v), full));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8 * k),
                                 _mm_packus_epi32(_mm256_castsi256_si128(q), _mm256_extracti128_si256(q, 1)));
            }
        for (; i < n; ++i) out[i] = (u16)(MP_PointClamp01(in[i] * MP_SAMPLE_SCALE * g[i % 3]) * 65535.0f);
    }
}

void whitebalanceRows(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    if (MP_PointUseAVX2() && !MP_PointUseAVX512()) whitebalanceRowsAvx2(c, job.ystart, job.yend);
    else MP_PointChunkWorkerWide<Whitebalance>(job);
}

// ---------------------------------------------------------------------------------------------
// Bleach bypass: an S-curve applied as a luminance gain, partial desaturation, masking curve
// (slot 2, filled by the frame) over the source luminance.

// The gain table of the last run, kept for the next with the same curve of gains (f[2..7]):
// the entries as MP_LevelTable holds them, copied back there by a run with the same settings
// (a copy costs far less than the spline and the divisions).
struct KeptBleachTable {
    float level[65536];
    MP_KeptTableKey key;
};
KeptBleachTable g_bleachTable;

void bleachBypassTablesWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    MP_FillSplineLUT((int)job.ystart, (int)job.yend, MP_LevelTable, -0.01f, 0.2f, 0.4f, 0.6f, 0.8f, 1.01f, c.f[2],
                     c.f[3], c.f[4], c.f[5], c.f[6], c.f[7]);
    for (u32 i = job.ystart; i < job.yend; ++i) {
        MP_LevelTable[i] = MP_LevelTable[i] / (i == 0 ? MP_SAMPLE_SCALE : (float)i * MP_SAMPLE_SCALE);
        g_bleachTable.level[i] = MP_LevelTable[i];
    }
}

// Fills MP_LevelTable (and the kept copies) by `fill` unless `kept` holds the tables of the same
// n settings at `key`, which are then copied back into MP_LevelTable.
template <class Kept>
int keptLevelTable(Kept& kept, MP_FilterJobContext& c, Params* p, MP_TaskFunc fill, const float* key, int n) {
    if (kept.key.matches(key, n)) {
        std::memcpy(MP_LevelTable, kept.level, sizeof kept.level);
        return MP_SUCCESS;
    }
    kept.key.clear();
    MP_JobContext = c;
    const int rc = MP_FrameTablePass(fill, p, MP_FrameAllThreadJobs());
    if (rc == MP_SUCCESS) kept.key.keep(key, n);
    return rc;
}

void bleachBypassRows(TaskFuncParams job);

struct BleachBypass : MP_PointFilterDefaults {
    static constexpr int comboSlot = 3, geometrySlot = 4, curveSlot = 2;
    static constexpr int progressEvery = 4;
    static constexpr MP_TaskFunc simpleWorker = bleachBypassRows;
    static int prepare(MP_FilterJobContext& c, Params* p, void*) {
        const float k = p->p[0][0] + 1.0f;
        c.f[0] = k;
        c.f[1] = 1.0f - p->p[1][0];
        const float a = powf(0.2f, k), b = powf(0.4f, k);
        c.f[2] = 0.0f;
        c.f[3] = a;
        c.f[4] = b;
        c.f[5] = 1.0f - b;
        c.f[6] = 1.0f - a;
        c.f[7] = 1.0f;
        return keptLevelTable(g_bleachTable, c, p, bleachBypassTablesWorker, &c.f[2], 6);
    }
    static void effect(const MP_FilterJobContext& c, const float s[3], const u16*, float f[3]) {
        const Params* p = c.params;
        const float Y = p->lumr * s[0] + p->lumg * s[1] + p->lumb * s[2];
        const float g = MP_LevelTable[(u32)(int)(Y * 65535.0f) & 0xFFFFu];
        float b[3];
        for (int k = 0; k < 3; ++k) b[k] = MP_MinF(g * s[k], 1.0f);
        const float keep = c.f[1];
        const float Yb = (p->lumr * b[0] + p->lumg * b[1] + p->lumb * b[2]) * (1.0f - keep);
        for (int k = 0; k < 3; ++k) f[k] = b[k] * keep + Yb;
    }
};


// ---------------------------------------------------------------------------------------------
// Highlight protection: the brightest pixels pulled toward a logarithmic curve while their
// colour balance is kept. Fields: f[0] p1, f[1] x, f[2] 1 / (ln 2)^x.

// The log table of the last run, kept for the next with the same curve (f[1], f[2]): the
// entries as MP_LevelTable holds them, and each 16-bit sample's entry (the entry at
// trunc(s x MP_SAMPLE_SCALE x 65535), for some samples the one below their own), which the rows
// read with the sample as index. A run with the same curve copies the entries back into
// MP_LevelTable (a copy costs far less than the 65536 powers and logarithms).
struct KeptProtectTable {
    float level[65536];
    float bySample[65536];
    MP_KeptTableKey key;
};
KeptProtectTable g_protectTable;

inline float highlightProtectEntry(const MP_FilterJobContext& c, u32 i) {
    return powf(logf((float)i * MP_SAMPLE_SCALE + 1.0f), c.f[1]) * c.f[2];
}

void highlightProtectTableWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    for (u32 i = job.ystart; i < job.yend; ++i) {
        const float v = highlightProtectEntry(c, i);
        MP_LevelTable[i] = v;
        g_protectTable.level[i] = v;
        const u32 at = (u32)(int)((float)i * MP_SAMPLE_SCALE * 65535.0f) & 0xFFFFu;
        g_protectTable.bySample[i] = at == i ? v : highlightProtectEntry(c, at);
    }
}

void highlightProtectRows(TaskFuncParams job);

struct HighlightProtect : MP_PointFilterDefaults {
    static constexpr int comboSlot = 3, geometrySlot = 4;
    static constexpr MP_TaskFunc simpleWorker = highlightProtectRows;
    static int prepare(MP_FilterJobContext& c, Params* p, void*) {
        const int n = (int)(p->p[0][0] * 9.0f + 1.0f);
        c.f[0] = p->p[1][0];
        float y = sqrtf((float)(20 - n) / 20.0f) * 0.45f * p->p[2][0] + 0.25f;
        y = y < 0.5f ? y * 0.25f : y - 0.375f;
        c.f[1] = y * 10.0f;
        c.f[2] = 1.0f / powf(logf(2.0f), c.f[1]);
        c.ftable = g_protectTable.bySample;
        return keptLevelTable(g_protectTable, c, p, highlightProtectTableWorker, &c.f[1], 2);
    }
    static void effect(const MP_FilterJobContext& c, const float v[3], const u16*, float E[3]) {
        const Params* p = c.params;
        const float vR = v[0], vG = v[1], vB = v[2];
        const float l = vG * p->lumg + vR * p->lumr + vB * p->lumb;
        if (l <= 0.0f || l >= 1.0f || (vR == 1.0f && vG == 1.0f && vB == 1.0f)) {
            E[0] = vR, E[1] = vG, E[2] = vB;
            return;
        }
        const float sum = (1.0f - vG) + (1.0f - vR) + (1.0f - vB);
        const float m = ((l * c.f[0]) * l) * l;
        const float f =
            ((((1.0f - vG) / sum) * vG + ((1.0f - vR) / sum) * vR + ((1.0f - vB) / sum) * vB) * m) / l + (1.0f - m);
        float t[3];
        for (int k = 0; k < 3; ++k) t[k] = MP_LevelTable[(u32)(int)(v[k] * 65535.0f) & 0xFFFFu];
        const float tSum = t[1] + t[0] + t[2];
        const float ratio = tSum <= 0.0f ? 1.0f : (vG + vR + vB) / tSum;
        const float k3 = l * l * l;
        for (int k = 0; k < 3; ++k) E[k] = (1.0f - k3) * f * v[k] + MP_MinF(t[k] * ratio, 1.0f) * k3;
    }
};


// ---------------------------------------------------------------------------------------------
// Colour palette and colour spectra: saturation (and, in the spectra, mid-tone lightness) moved
// by the closeness of the pixel's colour direction to eight reference colours, each with its own
// control. The normalised reference colours are built by the driver before the passes.

struct PaletteReference {
    float colour[8][3];
    int exponent[8];
};
PaletteReference g_paletteReference;

void paletteReferenceBuild(bool extended, bool palette) {
    static const float kPalette[8][3] = {{1, 0.01f, 0.01f}, {1, 0.5f, 0.01f}, {1, 1, 0.01f},     {0.01f, 1, 0.01f},
                                         {0.01f, 1, 1},     {0.01f, 0.01f, 1}, {1, 0.01f, 1},     {1, 0.05f, 0.5f}};
    static const float kExtended[8][3] = {{1, 0.25f, 0.01f}, {1, 0.75f, 0.01f}, {0.5f, 1, 0.01f}, {0.01f, 1, 0.5f},
                                          {0.01f, 0.5f, 1},  {0.51f, 0.01f, 1}, {1, 0.01f, 0.75f}, {1, 0.05f, 0.25f}};
    static const int kPaletteExponent[8] = {4, 12, 12, 3, 7, 2, 12, 12};
    for (int k = 0; k < 8; ++k) {
        float v[3] = {extended ? kExtended[k][0] : kPalette[k][0], extended ? kExtended[k][1] : kPalette[k][1],
                      extended ? kExtended[k][2] : kPalette[k][2]};
        const MP_Vec3 n = MP_NormalizeVec3(v);
        for (int c = 0; c < 3; ++c) g_paletteReference.colour[k][c] = n.v[c];
        g_paletteReference.exponent[k] = palette ? kPaletteExponent[k] : 7;
    }
}

// The zones whose control is 0 (c.i[0] clear) are left out: each would add c.f[k] x a = +0 or
// -0 (a is finite), which leaves the sum as it is (a sum started at +0 is never -0).
inline float paletteCloseness(const MP_FilterJobContext& c, const float S[3]) {
    if (c.i[0] == 0) return 0.0f;
    const float u[3] = {S[0] + 0.001f, S[1] + 0.001f, S[2] + 0.001f};
    const float inv = 1.0f / sqrtf(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    const float v[3] = {u[0] * inv, u[1] * inv, u[2] * inv};
    float sum = 0.0f;
    for (int k = 0; k < 8; ++k) {
        if (!(c.i[0] >> k & 1)) continue;
        const float* ck = g_paletteReference.colour[k];
        const float d = (fabsf(v[0] - ck[0]) + fabsf(v[1] - ck[1]) + fabsf(v[2] - ck[2])) * 0.3333f;
        const float b = 1.0f - d;
        float a = 1.0f;
        for (int e = 0; e < g_paletteReference.exponent[k]; ++e) a *= b;
        sum += c.f[k] * a;
    }
    return sum;
}


inline float paletteLimit(float s) { return s > 1.0f ? 1.0f : (s < 0.001f ? 0.001f : s); }

// The new colour of S for its closeness sigma.
template <bool Palette>
inline void paletteApply(const float S[3], float sigma, float E[3]) {
    if (Palette) {
        float h, s, V;
        MP_HSVForm(S[0], S[1], S[2], &h, &s, &V);
        if (V <= 0.0f) {
            E[0] = E[1] = E[2] = 0.0f;
            return;
        }
        s = paletteLimit(s + sqrtf(s) * sigma);
        if (!MP_HSVFormToRGB(h, s, V, E)) E[0] = S[0], E[1] = S[1], E[2] = S[2];
    } else {
        float h, s, l;
        MP_RGBToHSL(S[0], S[1], S[2], &h, &s, &l);
        s = paletteLimit(s + sqrtf(s) * sigma);
        float q = 2.0f * fabsf(l - 0.5f);
        q *= q;
        q *= q;
        l = paletteLimit(l + (1.0f - q) * (-0.5f * sigma));
        MP_HSLToRGB(h, s, l, &E[0], &E[1], &E[2]);
    }
}


// Unmixed rows of the palette and the spectra (mp_colour_lanes.h).
template <bool Palette>
void paletteRows(TaskFuncParams job);

template <bool Extended, bool Palette>
struct ColourZones : MP_PointFilterDefaults {
    static constexpr int comboSlot = 8, geometrySlot = 9;
    static constexpr int progressEvery = 4;
    static constexpr MP_TaskFunc simpleWorker = paletteRows<Palette>;
    // c.i[0]: bit k set where zone k's control is not 0 (the rows compute only those zones).
    static int prepare(MP_FilterJobContext& c, Params* p, void*) {
        c.i[0] = 0;
        for (int k = 0; k < 8; ++k) {
            c.f[k] = p->p[k][0] * 2.0f - 1.0f;
            if (c.f[k] != 0.0f) c.i[0] |= 1 << k;
        }
        paletteReferenceBuild(Extended, Palette);
        return MP_SUCCESS;
    }
    static void effect(const MP_FilterJobContext& c, const float S[3], const u16*, float E[3]) {
        paletteApply<Palette>(S, paletteCloseness(c, S), E);
    }
};

// ---------------------------------------------------------------------------------------------
// Chromatic correction: each channel scaled about the centre by its own factor growing with the
// distance, all three under a common zoom. Every pixel reads other source pixels; the frame's
// output block keeps the source intact in place. Fields: f[0] cx, f[1] cy, f[2] 1/z,
// f[3..5] k_r, k_g, k_b, f[6] 1 / diagonal.

struct ChromaticZoom : MP_PointFilterDefaults {
    static constexpr int comboSlot = 5, geometrySlot = 6;
    static int prepare(MP_FilterJobContext& c, Params* p, void*) {
        float k[3];
        float m = 0.0f;
        for (int s = 0; s < 3; ++s) {
            const float d = p->p[s][0] - 0.5f;
            k[s] = powf(fabsf(d), 2.0f) * MP_SignF(d) * 2.0f * 0.05f;
            if (p->p[s][0] > 0.5f) m = MP_MaxF(m, powf(fabsf(d) * 2.0f, 2.0f));
        }
        const float z = m * 0.015f + 1.0f;
        c.f[0] = (float)c.width * p->p[4][0];
        c.f[1] = (float)c.height * p->p[4][1];
        c.f[2] = 1.0f / z;
        c.f[3] = k[2];  // red from slot 2
        c.f[4] = k[0];  // green from slot 0
        c.f[5] = k[1];  // blue from slot 1
        const float W = (float)c.width, H = (float)c.height;
        c.f[6] = 1.0f / sqrtf(W * W + H * H);
        return MP_SUCCESS;
    }
    static void effect(const MP_FilterJobContext& c, const float[3], const u16* in, float E[3]) {
        const size_t i = (size_t)(in - c.source) / 3;
        const size_t row = i / c.width;
        const float dx = (float)(i - row * c.width) - c.f[0], dy = (float)row - c.f[1];
        const float r = sqrtf(dx * dx + dy * dy) * c.f[6];
        const int w = (int)c.width, h = (int)c.height;
        for (int ch = 0; ch < 3; ++ch) {
            const float f = r * c.f[3 + ch] + 1.0f;
            const float sx = f * dx * c.f[2] + c.f[0], sy = f * dy * c.f[2] + c.f[1];
            if (!(sx >= 0.0f && sx < (float)w && sy >= 0.0f && sy < (float)h)) {
                E[ch] = 0.0f;
                continue;
            }
            E[ch] = ch == 0   ? MP_SampleBilinearRed16(sx, sy, w, h, c.source)
                    : ch == 1 ? MP_SampleBilinearGreen16(sx, sy, w, h, c.source)
                              : MP_SampleBilinearBlue16(sx, sy, w, h, c.source);
        }
    }
};

// The lane code three times: one lane (the Scalar level), AVX2 and AVX-512.
#define MP_LANES_PREFIX colour_lanes
#define MP_LANES_BODY "filters/colour/mp_colour_lanes.h"
#include "framework/mp_lanes_builds.h"


void hslRows(TaskFuncParams job) { MP_LANES_CALL(colour_lanes, lnHslRows, job); }
void adjustHslRows(TaskFuncParams job) { MP_LANES_CALL(colour_lanes, lnAdjustHslRows, job); }
void bleachBypassRows(TaskFuncParams job) { MP_LANES_CALL(colour_lanes, lnBleachBypassRows, job); }
void highlightProtectRows(TaskFuncParams job) { MP_LANES_CALL(colour_lanes, lnHighlightProtectRows, job); }

template <bool Palette>
void paletteRows(TaskFuncParams job) {
    MP_LANES_CALL(colour_lanes, lnPaletteRows<Palette>, job);
}

}  // namespace

int MP_calcPixelHSL(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return MP_RunPointFilter<HueSatExposure>(width, height, src, dst, params);
}

int MP_calcPixelAdjustHSL(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return MP_RunPointFilter<AdjustHSL>(width, height, src, dst, params);
}

int MP_calcPixelNegative(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return MP_RunPointFilter<Negative>(width, height, src, dst, params);
}

int MP_calcPixelSepia(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return MP_RunPointFilter<Sepia>(width, height, src, dst, params);
}

int MP_calcPixelGammaColor(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return MP_RunPointFilter<GammaColor>(width, height, src, dst, params);
}

int MP_calcPixelSigmoidColor(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return MP_RunPointFilter<SigmoidColor>(width, height, src, dst, params);
}

int MP_calcPixelColorBalance(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return MP_RunPointFilter<ColorBalance>(width, height, src, dst, params);
}

int MP_calcPixelColorExchange(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return MP_RunPointFilter<ColorExchange>(width, height, src, dst, params);
}

int MP_calcPixelWhitebalance(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return MP_RunPointFilter<Whitebalance>(width, height, src, dst, params);
}

int MP_calcPixelBleachBypass(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return MP_RunPointFilter<BleachBypass>(width, height, src, dst, params);
}

// In place the iterations build on each other (the RAW chain's use); with two buffers each one
// would compute the same image from the unchanged source, so one run gives the result. An abort
// or failure in a later iteration restores the image from a copy taken before the first.
int MP_calcPixelHighlightProtect(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const int n = MP_MaxI(1, MP_MinI(10, (int)(params->p[0][0] * 9.0f + 1.0f)));
    if (src != dst || n == 1) return MP_RunPointFilter<HighlightProtect>(width, height, src, dst, params);
    const size_t samples = (size_t)width * (size_t)height * 3;
    std::unique_ptr<u16[]> keep(new (std::nothrow) u16[samples]);
    if (!keep) return MP_OUTOFMEMORY;
    std::memcpy(keep.get(), dst, samples * sizeof(u16));
    for (int i = 0; i < n && rc == MP_SUCCESS; ++i)
        rc = MP_RunPointFilter<HighlightProtect>(width, height, dst, dst, params);
    if (rc != MP_SUCCESS) std::memcpy(dst, keep.get(), samples * sizeof(u16));
    return rc;
}

int MP_calcPixelColorPalette(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return MP_RunPointFilter<ColourZones<false, true>>(width, height, src, dst, params);
}

int MP_calcPixelColorSpectrum(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return MP_RunPointFilter<ColourZones<false, false>>(width, height, src, dst, params);
}

int MP_calcPixelExtendedColorSpectrum(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return MP_RunPointFilter<ColourZones<true, false>>(width, height, src, dst, params);
}

int MP_calcPixelChromaticZoom(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return MP_RunPointFilter<ChromaticZoom>(width, height, src, dst, params);
}
