// Colour and tone point filters: colour mix, colour temperature, colour filter, greyscale
// conversion, original blend, grey ink bleaching and highlight/shadow colouring. Each output
// pixel depends only on the same source pixel; the frame does the rest.
// GCC 12 reports its own 512-bit widening intrinsics (an undefined upper half by design) as
// maybe uninitialised where they are inlined here.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/mp_simd_level.h"
#include "filters/enhance/mp_enhance.h"
#include "filters/enhance/mp_grey_weight.h"
#include "filters/enhance/mp_point_raw.h"
#include "filters/enhance/mp_point_wide.h"
#include "framework/mp_frame.h"
#include "filters/smooth/mp_smooth.h"

namespace {

inline float lum(const Params* p, const float s[3]) { return p->lumr * s[0] + p->lumg * s[1] + p->lumb * s[2]; }

inline int index16(float v) {
    const int i = (int)(v * 65535.0f);
    return i < 0 ? 0 : (i > 65535 ? 65535 : i);
}

// ---------------------------------------------------------------------------------------------
// Colour mix: the pixel mixed with the colour scaled to the pixel's own luminance.

void colorMixWorker(TaskFuncParams job);

struct ColorMix : MP_PointFilterDefaults {
    static constexpr int comboSlot = 2, geometrySlot = 3;
    static constexpr MP_TaskFunc simpleWorker = colorMixWorker;
    static int prepare(MP_FilterJobContext& c, Params* p, void*) {
        float cr = p->p[1][2], cg = p->p[1][3], cb = p->p[1][4];
        if (!(cr * cr + cg * cg + cb * cb > 0.0f)) cr = cg = cb = 0.57734996f;
        const float a = p->p[0][0];
        c.f[0] = a;
        c.f[1] = cr;
        c.f[2] = cg;
        c.f[3] = cb;
        c.f[4] = a / (p->lumr * cr + p->lumg * cg + p->lumb * cb + 0.001f);
        return MP_SUCCESS;
    }
    static void effect(const MP_FilterJobContext& c, const float s[3], const u16*, float f[3]) {
        const float LK = lum(c.params, s) * c.f[4];
        const float a = c.f[0];
        for (int k = 0; k < 3; ++k) f[k] = (1.0f - a) * s[k] + LK * c.f[1 + k];
    }
    // The mix of a pixel's samples R, G, B (0..65535) scaled to 0..65535 and clamped, before the
    // truncation (the chunk; ColorMixLanes has the same operations on eight lanes).
    template <class F>
    static MP_POINT_INLINE void samples(const MP_FilterJobContext& c, F R, F G, F B, F v[3]) {
        const float na = 1.0f - c.f[0];
        const F s0 = R * MP_SAMPLE_SCALE, s1 = G * MP_SAMPLE_SCALE, s2 = B * MP_SAMPLE_SCALE;
        const F LK = (c.params->lumr * s0 + c.params->lumg * s1 + c.params->lumb * s2) * c.f[4];
        v[0] = MP_PointScale01Of(na * s0 + LK * c.f[1]);
        v[1] = MP_PointScale01Of(na * s1 + LK * c.f[2]);
        v[2] = MP_PointScale01Of(na * s2 + LK * c.f[3]);
    }
    static MP_POINT_INLINE void chunk(const MP_FilterJobContext& c, const u16* __restrict in, u16* __restrict out, int n) {
        MP_PointChunkBySamples<ColorMix>(c, in, out, n);
    }
    static MP_WIDE_INLINE void wide(const MP_FilterJobContext& c, MP_WideI r, MP_WideI g, MP_WideI b, MP_WideI o[3]) {
        const float na = 1.0f - c.f[0];
        const MP_WideF s0 = MP_WideFloat(r) * MP_SAMPLE_SCALE, s1 = MP_WideFloat(g) * MP_SAMPLE_SCALE,
                       s2 = MP_WideFloat(b) * MP_SAMPLE_SCALE;
        const MP_WideF LK = (c.params->lumr * s0 + c.params->lumg * s1 + c.params->lumb * s2) * c.f[4];
        o[0] = MP_PointStore01(na * s0 + LK * c.f[1]);
        o[1] = MP_PointStore01(na * s1 + LK * c.f[2]);
        o[2] = MP_PointStore01(na * s2 + LK * c.f[3]);
    }
};

// ColorMix::samples on eight lanes with the settings in registers; the clamp is left to the
// saturating pack (MP_PointPackScale01).
struct ColorMixLanes {
    MP_PointLaneF na, lr, lg, lb, k, c0, c1, c2;
    MP_AVX2 explicit ColorMixLanes(const MP_FilterJobContext& c)
        : na(splat(1.0f - c.f[0])), lr(splat(c.params->lumr)), lg(splat(c.params->lumg)),
          lb(splat(c.params->lumb)), k(splat(c.f[4])), c0(splat(c.f[1])), c1(splat(c.f[2])), c2(splat(c.f[3])) {}
    static MP_AVX2 MP_PointLaneF splat(float x) { return (MP_PointLaneF)_mm256_set1_ps(x); }
    MP_AVX2 void operator()(MP_PointLaneI r, MP_PointLaneI g, MP_PointLaneI b, MP_PointLaneI o[3]) const {
        using F = MP_PointLaneF;
        mix(__builtin_convertvector(r, F) * MP_SAMPLE_SCALE, __builtin_convertvector(g, F) * MP_SAMPLE_SCALE,
            __builtin_convertvector(b, F) * MP_SAMPLE_SCALE, o);
    }
    // The output lanes from the scaled samples s0, s1, s2.
    MP_AVX2 void mix(MP_PointLaneF s0, MP_PointLaneF s1, MP_PointLaneF s2, MP_PointLaneI o[3]) const {
        using F = MP_PointLaneF;
        const F LK = (lr * s0 + lg * s1 + lb * s2) * k;
        o[0] = __builtin_convertvector(MP_PointPackScale01(na * s0 + LK * c0), MP_PointLaneI);
        o[1] = __builtin_convertvector(MP_PointPackScale01(na * s1 + LK * c1), MP_PointLaneI);
        o[2] = __builtin_convertvector(MP_PointPackScale01(na * s2 + LK * c2), MP_PointLaneI);
    }
    // mix on the FMA rows, for N independent sets of lanes (s[q]: set q's scaled samples, o[q]: its
    // output lanes) taken a stage at a time across the sets, so that the sets' chains of waits
    // overlap. ExactShare: every product (1 - a) x s is exact (colorMixShareIsExact), so the sum
    // (1 - a) x s + LK x c is one fused operation on the rounded LK x c, whose one rounding is the
    // sum's. Bounded: every mixed value lies within +-16384 or is NaN (colorMixIsBounded), so its
    // product by 65535 truncates to an integer or to INT_MIN (NaN), which the saturating pack turns
    // into the sample of the minimum with 65535 (left out). Each lane's operations and their order
    // are mix's: LK = ((lr s0 + lg s1) + lb s2) k.
    template <bool ExactShare, bool Bounded, int N>
    MP_AVX2_FMA void mixFma(const __m256 (*s)[3], MP_PointLaneI (*o)[3]) const {
        __m256 LK[N], p[N];
        for (int q = 0; q < N; ++q) LK[q] = _mm256_mul_ps((__m256)lr, s[q][0]);
        for (int q = 0; q < N; ++q) p[q] = _mm256_mul_ps((__m256)lg, s[q][1]);
        for (int q = 0; q < N; ++q) LK[q] = _mm256_add_ps(LK[q], p[q]);
        for (int q = 0; q < N; ++q) p[q] = _mm256_mul_ps((__m256)lb, s[q][2]);
        for (int q = 0; q < N; ++q) LK[q] = _mm256_add_ps(LK[q], p[q]);
        for (int q = 0; q < N; ++q) LK[q] = _mm256_mul_ps(LK[q], (__m256)k);
        const __m256 cc[3] = {(__m256)c0, (__m256)c1, (__m256)c2};
        for (int j = 0; j < 3; ++j) {
            __m256 v[N];
            for (int q = 0; q < N; ++q)
                v[q] = ExactShare ? _mm256_fmadd_ps((__m256)na, s[q][j], _mm256_mul_ps(LK[q], cc[j]))
                                  : _mm256_add_ps(_mm256_mul_ps((__m256)na, s[q][j]), _mm256_mul_ps(LK[q], cc[j]));
            for (int q = 0; q < N; ++q) {
                const __m256 g = _mm256_mul_ps(v[q], _mm256_set1_ps(65535.0f));
                o[q][j] = (MP_PointLaneI)_mm256_cvttps_epi32(Bounded ? g : _mm256_min_ps(_mm256_set1_ps(65535.0f), g));
            }
        }
    }
};

// Whether every mixed value (1 - a) x s + LK x c (s from 0 to 1) lies within +-16384 or is NaN:
// a bound of its magnitude with a margin for the roundings, finite and at most 16000.
bool colorMixIsBounded(const MP_FilterJobContext& c) {
    const Params* p = c.params;
    const float cmax = std::max({std::fabs(c.f[1]), std::fabs(c.f[2]), std::fabs(c.f[3])});
    const double lsum = std::fabs((double)p->lumr) + std::fabs((double)p->lumg) + std::fabs((double)p->lumb);
    const double bound = (std::fabs(1.0 - (double)c.f[0]) + lsum * std::fabs((double)c.f[4]) * cmax) * 1.001;
    return bound <= 16000.0;
}

// Whether (1 - a) x s is exact for every scaled sample s (0 or 1/65535 to 1): 1 - a is 0 or a
// power of two (of either sign) from 2^-100 to 2^100.
bool colorMixShareIsExact(float a) {
    const float na = 1.0f - a;
    if (na == 0.0f) return true;
    int e = 0;
    const float m = std::frexp(std::fabs(na), &e);
    return m == 0.5f && e >= -99 && e <= 101;
}

// Sixteen pixels at `in` in the rotated lane order as two sets of scaled samples (set 0 from the
// low words of each half, set 1 from the high words), each sample scaled by the fused word
// product (the word under the exponent of 1.0 times the scale 2^23, less the scale 2^23: exactly
// sample x scale before its one rounding, the rounding of the conversion's product); and the two
// sets' output lanes back as sixteen pixels.
MP_AVX2_FMA void colorMixScaled16(const u16* in, __m256 scale, __m256 (*s)[3]) {
    __m256i r, g, b;
    MP_Avx2LoadRGB48x16Rotated(in, &r, &g, &b);
    s[0][0] = MP_Avx2ScaledWordsLo(r, scale), s[0][1] = MP_Avx2ScaledWordsLo(g, scale);
    s[0][2] = MP_Avx2ScaledWordsLo(b, scale);
    s[1][0] = MP_Avx2ScaledWordsHi(r, scale), s[1][1] = MP_Avx2ScaledWordsHi(g, scale);
    s[1][2] = MP_Avx2ScaledWordsHi(b, scale);
}
MP_AVX2 void colorMixStore16(u16* out, const MP_PointLaneI (*o)[3]) {
    MP_Avx2StoreRGB48x16Rotated(out, (__m256i)o[0][0], (__m256i)o[1][0], (__m256i)o[0][1], (__m256i)o[1][1],
                                (__m256i)o[0][2], (__m256i)o[1][2]);
}

// The colour mix rows on AVX2 with FMA: sixty-four pixels a step in three stages, first the four
// sixteen-pixel loads and their scaled samples (eight sets of eight lanes, all read before any
// pixel of the step is written), then the mix of four sets at a time
// (ColorMixLanes::mixFma<ExactShare, Bounded, 4>), then the four stores: the loads', the mix's
// and the stores' chains of waits no longer follow one another within a step. Then at most one
// step of thirty-two and one of sixteen pixels, the last pixels of the band through the chunk.
// Each pixel's samples share a lane; the lanes are independent.
template <bool ExactShare, bool Bounded>
__attribute__((target("avx2,fma"))) void colorMixFmaRows(const MP_FilterJobContext& c, u32 y0, u32 y1) {
    const ColorMixLanes lanes(c);
    const __m256 scale = MP_Avx2WordScaleOf(MP_SAMPLE_SCALE);
    const size_t n = (size_t)c.width * (y1 - y0);
    const u16* in = c.source + (size_t)y0 * c.width * 3;
    u16* out = c.destination + (size_t)y0 * c.width * 3;
    size_t i = 0;
    for (; i + 64 <= n; i += 64) {
        __m256 s[8][3];
        for (int h = 0; h < 4; ++h) {
            MP_Avx2ReadAhead16(in + 3 * i + 48 * h, out + 3 * i + 48 * h);
            colorMixScaled16(in + 3 * i + 48 * h, scale, s + 2 * h);
        }
        MP_PointLaneI o[8][3];
        for (int h = 0; h < 2; ++h) lanes.mixFma<ExactShare, Bounded, 4>(s + 4 * h, o + 4 * h);
        for (int h = 0; h < 4; ++h) colorMixStore16(out + 3 * i + 48 * h, o + 2 * h);
    }
    if (i + 32 <= n) {
        MP_Avx2ReadAhead16(in + 3 * i, out + 3 * i);
        MP_Avx2ReadAhead16(in + 3 * i + 48, out + 3 * i + 48);
        __m256 s[4][3];
        colorMixScaled16(in + 3 * i, scale, s);
        colorMixScaled16(in + 3 * i + 48, scale, s + 2);
        MP_PointLaneI o[4][3];
        lanes.mixFma<ExactShare, Bounded, 4>(s, o);
        colorMixStore16(out + 3 * i, o);
        colorMixStore16(out + 3 * i + 48, o + 2);
        i += 32;
    }
    if (i + 16 <= n) {
        MP_Avx2ReadAhead16(in + 3 * i, out + 3 * i);
        __m256 s[2][3];
        colorMixScaled16(in + 3 * i, scale, s);
        MP_PointLaneI o[2][3];
        lanes.mixFma<ExactShare, Bounded, 2>(s, o);
        colorMixStore16(out + 3 * i, o);
        i += 16;
    }
    if (i < n) ColorMix::chunk(c, in + 3 * i, out + 3 * i, (int)(n - i));
}

void colorMixWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    if (MP_PointUseAVX2() && !MP_PointUseAVX512()) {
        if (!MP_FrameHasFMA()) MP_PointLaneRowsBy<ColorMix, ColorMixLanes>(c, job.ystart, job.yend);
        else {
            const bool exact = colorMixShareIsExact(c.f[0]), bounded = colorMixIsBounded(c);
            if (exact && bounded) colorMixFmaRows<true, true>(c, job.ystart, job.yend);
            else if (exact) colorMixFmaRows<true, false>(c, job.ystart, job.yend);
            else if (bounded) colorMixFmaRows<false, true>(c, job.ystart, job.yend);
            else colorMixFmaRows<false, false>(c, job.ystart, job.yend);
        }
    }
    else MP_PointWideWorker<ColorMix>(job);
}

// ---------------------------------------------------------------------------------------------
// Colour temperature: one gamma curve per channel, weighted per pixel by the masking curve.

// Output samples of the three channel curves for a pixel whose masking weight is 1 (the
// chunk's formula with M = 1): with a flat masking curve at 1 the filter is three lookups. They
// are kept for the next run with the same exponents and curve points (only this file writes
// them; the engine guard keeps runs apart). The points decide the curve, so a kept key also
// says whether it is flat.
u16 g_temperatureOut[3][65536];
// The key holds the three exponents and the 12 curve points; g_temperatureFlat says whether
// the masking curve of the kept samples is 1 everywhere.
MP_KeptTableKey g_temperatureKey;
bool g_temperatureFlat = false;

// The masking curve and the three gamma curves in one pass, with the samples of the curves.
void colorTemperatureTableWorker(TaskFuncParams job) {
    const float* q = job.params->p[1];
    MP_FillSplineLUT((int)job.ystart, (int)job.yend, MP_DifferenceTable, q[0], q[2], q[4], q[6], q[8], q[10], q[1],
                     q[3], q[5], q[7], q[9], q[11]);
    MP_RGBGammaTableWorker(job);
    const float M = 1.0f, N = 1.0f - M;
    for (u32 i = job.ystart; i < job.yend; ++i) {
        const float x = (float)i * MP_SAMPLE_SCALE;
        g_temperatureOut[0][i] = MP_PointStore01(N * x + M * MP_LevelTable[i]);
        g_temperatureOut[1][i] = MP_PointStore01(N * x + M * MP_CurveLUT[i]);
        g_temperatureOut[2][i] = MP_PointStore01(N * x + M * MP_ThirdLevelTable[i]);
    }
}

// Every entry of the 65536 is 1 (the one encoding of 1.0, so bit for bit the first entry).
bool curveIsOne(const float* t) { return t[0] == 1.0f && MP_FrameTableFlat(t); }

void colorTemperatureRows(TaskFuncParams job);

struct ColorTemperature : MP_PointFilterDefaults {
    static constexpr int comboSlot = 2, geometrySlot = 3;
    static constexpr MP_TaskFunc simpleWorker = colorTemperatureRows;
    // i[0]: the masking curve is 1 everywhere (the rows read g_temperatureOut). Only that case
    // on the simple worker reads nothing but the kept samples; every other one refills the
    // shared tables.
    static int prepare(MP_FilterJobContext& c, Params* p, void*) {
        MP_ColorTemperatureExponents(p->p[0][0], &c.f[0], &c.f[1], &c.f[2]);
        float key[15] = {c.f[0], c.f[1], c.f[2]};
        for (int k = 0; k < 12; ++k) key[3 + k] = p->p[1][k];
        if (!MP_FrameNeedsFullMix(p, c.blendMode, c.opacity) && g_temperatureFlat && g_temperatureKey.matches(key, 15)) {
            c.i[0] = 1;
            return MP_SUCCESS;
        }
        g_temperatureKey.clear();
        MP_JobContext = c;
        const int rc = MP_FrameTablePass(colorTemperatureTableWorker, p, MP_FrameTableJobs());
        if (rc != MP_SUCCESS) return rc;
        c.i[0] = curveIsOne(MP_DifferenceTable);
        g_temperatureFlat = c.i[0] != 0;
        g_temperatureKey.keep(key, 15);
        return MP_SUCCESS;
    }
    static void effect(const MP_FilterJobContext& c, const float s[3], const u16* in, float f[3]) {
        const float m = MP_DifferenceTable[(u32)(int)(lum(c.params, s) * 65535.0f) & 0xFFFFu];
        f[0] = (1.0f - m) * s[0] + m * MP_LevelTable[in[0]];
        f[1] = (1.0f - m) * s[1] + m * MP_CurveLUT[in[1]];
        f[2] = (1.0f - m) * s[2] + m * MP_ThirdLevelTable[in[2]];
    }
    static MP_POINT_INLINE void chunk(const MP_FilterJobContext& c, const u16* __restrict in, u16* __restrict out, int n) {
        const float lr = c.params->lumr, lg = c.params->lumg, lb = c.params->lumb;
        alignas(32) int idx[MP_POINT_CHUNK];
        alignas(32) float m[MP_POINT_CHUNK], t0[MP_POINT_CHUNK], t1[MP_POINT_CHUNK], t2[MP_POINT_CHUNK];
        for (int i = 0; i < n; ++i) {
            const float s0 = in[3 * i] * MP_SAMPLE_SCALE, s1 = in[3 * i + 1] * MP_SAMPLE_SCALE,
                        s2 = in[3 * i + 2] * MP_SAMPLE_SCALE;
            idx[i] = (int)((lr * s0 + lg * s1 + lb * s2) * 65535.0f) & 0xFFFF;
        }
        for (int i = 0; i < n; ++i) {
            m[i] = MP_DifferenceTable[idx[i]];
            t0[i] = MP_LevelTable[in[3 * i]];
            t1[i] = MP_CurveLUT[in[3 * i + 1]];
            t2[i] = MP_ThirdLevelTable[in[3 * i + 2]];
        }
        for (int i = 0; i < n; ++i) {
            const float s0 = in[3 * i] * MP_SAMPLE_SCALE, s1 = in[3 * i + 1] * MP_SAMPLE_SCALE,
                        s2 = in[3 * i + 2] * MP_SAMPLE_SCALE;
            const float M = m[i], N = 1.0f - M;
            out[3 * i] = MP_PointStore01(N * s0 + M * t0[i]);
            out[3 * i + 1] = MP_PointStore01(N * s1 + M * t1[i]);
            out[3 * i + 2] = MP_PointStore01(N * s2 + M * t2[i]);
        }
    }
};

// With a flat masking curve at 1 the band is one run of pixels through the three kept output
// tables (its rows follow each other without gaps); else the chunks.
void colorTemperatureRows(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    if (!c.i[0]) return MP_PointChunkWorker<ColorTemperature>(job);
    const size_t w = c.width;
    MP_PointTableRun(g_temperatureOut[0], g_temperatureOut[1], g_temperatureOut[2],
                     c.source + (size_t)job.ystart * w * 3, c.destination + (size_t)job.ystart * w * 3,
                     w * (size_t)(job.yend - job.ystart));
}

// ---------------------------------------------------------------------------------------------
// Colour filter: brightness re-weighted by a filter colour from a six-sector hue wheel.

void colorFilterWorker(TaskFuncParams job);

struct ColorFilter : MP_PointFilterDefaults {
    static constexpr int comboSlot = 3, geometrySlot = 4;
    static constexpr MP_TaskFunc simpleWorker = colorFilterWorker;
    static int prepare(MP_FilterJobContext& c, Params* p, void*) {
        static const float sector[6][3] = {{1.0f, 0.1f, 0.1f}, {1.0f, 1.0f, 0.1f}, {0.1f, 1.0f, 0.1f},
                                           {0.1f, 1.0f, 1.0f}, {0.1f, 0.1f, 1.0f}, {1.0f, 0.1f, 1.0f}};
        const float h6 = 6.0f * p->p[0][0];
        const float t = h6 - floorf(h6);
        const int n = (int)floorf(h6);
        const int i0 = ((n % 6) + 6) % 6, i1 = (i0 + 1) % 6;
        const float k = 4.0f * p->p[1][0];
        float sum = 0.0f;
        for (int j = 0; j < 3; ++j) {
            const float hue = (1.0f - t) * sector[i0][j] + t * sector[i1][j];
            c.f[j] = hue * k + (1.0f - k) * 0.5f;
            sum += c.f[j];
        }
        c.f[3] = 1.0f - p->p[2][0];
        c.f[4] = sum > 0.0f ? 1.0f / sum : 1.0f;
        return MP_SUCCESS;
    }
    static void effect(const MP_FilterJobContext& c, const float s[3], const u16*, float f[3]) {
        float F = (c.f[0] * s[0] + c.f[1] * s[1] + c.f[2] * s[2]) * c.f[4];
        if (F > 1.0f) F = 1.0f;
        float A = (s[0] + s[1] + s[2]) * 0.33333f;
        if (A < 0.001f) A = 0.001f;
        const float I = c.f[3];
        for (int k = 0; k < 3; ++k) f[k] = MP_FrameClamp01((F / A) * I * s[k] + (1.0f - I) * F);
    }
    static void fast(const MP_FilterJobContext& c, const u16* in, u16* out) {
        const float R = in[0], G = in[1], B = in[2];
        float F = (c.f[0] * R + c.f[1] * G + c.f[2] * B) * c.f[4];
        if (F > 65535.0f) F = 65535.0f;
        float A = (R + G + B) * 0.33333f;
        if (A < 0.001f) A = 0.001f;
        const float I = c.f[3];
        for (int k = 0; k < 3; ++k) {
            float v = (F / A) * I * (float)in[k] + (1.0f - I) * F;
            v = v < 0.0f ? 0.0f : (v > 65535.0f ? 65535.0f : v);
            out[k] = (u16)v;
        }
    }
    // The filtered samples of a pixel, clamped to 0..65535, before the truncation (the chunk;
    // ColorFilterLanes has the same operations on eight lanes).
    template <class F>
    static MP_POINT_INLINE void samples(const MP_FilterJobContext& c, F R, F G, F B, F v[3]) {
        const float I = c.f[3], nI = 1.0f - I;
        F L = (c.f[0] * R + c.f[1] * G + c.f[2] * B) * c.f[4];
        L = L > 65535.0f ? 65535.0f : L;
        F A = (R + G + B) * 0.33333f;
        A = A < 0.001f ? 0.001f : A;
        const F gain = (L / A) * I, off = nI * L;
        v[0] = MP_PointClamp16Of(gain * R + off);
        v[1] = MP_PointClamp16Of(gain * G + off);
        v[2] = MP_PointClamp16Of(gain * B + off);
    }
    static MP_POINT_INLINE void chunk(const MP_FilterJobContext& c, const u16* __restrict in, u16* __restrict out, int n) {
        MP_PointChunkBySamples<ColorFilter>(c, in, out, n);
    }
    static MP_WIDE_INLINE void wide(const MP_FilterJobContext& c, MP_WideI r, MP_WideI g, MP_WideI b, MP_WideI o[3]) {
        const float I = c.f[3], nI = 1.0f - I;
        const MP_WideF R = MP_WideFloat(r), G = MP_WideFloat(g), B = MP_WideFloat(b);
        MP_WideF F = (c.f[0] * R + c.f[1] * G + c.f[2] * B) * c.f[4];
        F = F > 65535.0f ? 65535.0f : F;
        MP_WideF A = (R + G + B) * 0.33333f;
        A = A < 0.001f ? 0.001f : A;
        const MP_WideF gain = (F / A) * I, off = nI * F;
        o[0] = MP_PointStore16(gain * R + off);
        o[1] = MP_PointStore16(gain * G + off);
        o[2] = MP_PointStore16(gain * B + off);
    }
};

// ColorFilter::samples on eight lanes with the settings in registers. min(65535, L) is exactly
// L > 65535 ? 65535 : L and max(0.001, A) exactly A < 0.001 ? 0.001 : A (a NaN stays in either),
// and the output clamp is left to the saturating pack.
// At an intensity of exactly 1 (Unit) the gain's product by I and the offset (1 - I) x L = +-0
// (L is at most 65535) are left out: x 1 is exact, adding +-0 leaves every value but a zero's
// sign, and a NaN or -inf L gives a NaN or -inf product with the same sample 0.
// Bounded: the intensity lies in 0..1 (the slider's range). Then every value before the output
// clamp is below 2^31, a NaN or -inf: the channel mean A is at least a third of each channel
// (less the roundings) and above 0, so gain x R is at most L x 3.0004 with L at most 65535, and
// the offset (1 - I) x L is at most 65535 where L is positive and at most 0 otherwise (with gain
// x R then at most 0). The truncation then gives an integer of at most about 2 x 10^5 or INT_MIN
// (NaN, -inf, or below -2^31), and the saturating pack the sample of the minimum with 65535,
// which is left out. The mean's lower bound 0.001 is left out as well: it acts only on black
// (any other pixel's mean is at least 0.33333), whose weighted sum L is then 0 or NaN, so that
// its samples are 0 (0 / 0.001 x 0 plus (1 - I) x 0) or NaN (packed to 0) with the bound, and
// NaN (0 / 0, packed to 0) without it.
// Uncapped: no pixel's weighted sum L exceeds 65535 (colorFilterSumBelowCap), so the minimum
// with 65535 is left out.
template <bool Unit, bool Bounded = false, bool Uncapped = false>
struct ColorFilterLanes {
    MP_PointLaneF w0, w1, w2, s, I, nI;
    MP_AVX2 explicit ColorFilterLanes(const MP_FilterJobContext& c)
        : w0(splat(c.f[0])), w1(splat(c.f[1])), w2(splat(c.f[2])), s(splat(c.f[4])), I(splat(c.f[3])),
          nI(splat(1.0f - c.f[3])) {}
    static MP_AVX2 MP_PointLaneF splat(float x) { return (MP_PointLaneF)_mm256_set1_ps(x); }
    // The first part: the pixels' gain L / A (x I) and offset (1 - I) x L.
    MP_AVX2 void gainOf(MP_PointLaneF R, MP_PointLaneF G, MP_PointLaneF B, MP_PointLaneF* gain,
                        MP_PointLaneF* off) const {
        using F = MP_PointLaneF;
        const F L = Uncapped ? (w0 * R + w1 * G + w2 * B) * s : MP_PointPackClamp16((w0 * R + w1 * G + w2 * B) * s);
        const F A = Bounded ? (R + G + B) * 0.33333f
                            : (F)_mm256_max_ps(_mm256_set1_ps(0.001f), (__m256)((R + G + B) * 0.33333f));
        if constexpr (Unit) {
            *gain = L / A;
        } else {
            *gain = (L / A) * I;
            *off = nI * L;
        }
    }
    // The second part: the three samples of the pixels from their gain and offset.
    MP_AVX2 void samplesOf(const MP_PointLaneF X[3], MP_PointLaneF gain, MP_PointLaneF off, MP_PointLaneI o[3]) const {
        for (int k = 0; k < 3; ++k) {
            const MP_PointLaneF v = Unit ? gain * X[k] : gain * X[k] + off;
            o[k] = Bounded ? (MP_PointLaneI)_mm256_cvttps_epi32((__m256)v)
                           : __builtin_convertvector(MP_PointPackClamp16(v), MP_PointLaneI);
        }
    }
    MP_AVX2 void operator()(MP_PointLaneI r, MP_PointLaneI g, MP_PointLaneI b, MP_PointLaneI o[3]) const {
        using F = MP_PointLaneF;
        const F X[3] = {__builtin_convertvector(r, F), __builtin_convertvector(g, F), __builtin_convertvector(b, F)};
        F gain, off{};
        gainOf(X[0], X[1], X[2], &gain, &off);
        samplesOf(X, gain, off, o);
    }
};

// The word vectors r, g, b of sixteen pixels as two sets of eight floats each (lower and upper
// words of each half).
MP_AVX2 void colorFilterFloats16(__m256i r, __m256i g, __m256i b, MP_PointLaneF lo[3], MP_PointLaneF hi[3]) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i w[3] = {r, g, b};
    for (int k = 0; k < 3; ++k) {
        lo[k] = (MP_PointLaneF)_mm256_cvtepi32_ps(_mm256_unpacklo_epi16(w[k], zero));
        hi[k] = (MP_PointLaneF)_mm256_cvtepi32_ps(_mm256_unpackhi_epi16(w[k], zero));
    }
}

// The colour filter rows on AVX2 at an intensity in 0..1: the arithmetic
// ColorFilterLanes<Unit, true, Uncapped> in the rotated lane order of the load (each pixel's
// samples share a lane; the lanes are independent), sixty-four pixels a step with the eight
// divisions of their sets of eight started before any sample is formed, then sixteen pixels a
// step; the last pixels of the band through the chunk.
template <bool Unit, bool Uncapped>
__attribute__((target("avx2"))) void colorFilterBoundedRows(const MP_FilterJobContext& c, u32 y0, u32 y1) {
    using F = MP_PointLaneF;
    const ColorFilterLanes<Unit, true, Uncapped> lanes(c);
    const size_t n = (size_t)c.width * (y1 - y0);
    const u16* in = c.source + (size_t)y0 * c.width * 3;
    u16* out = c.destination + (size_t)y0 * c.width * 3;
    size_t i = 0;
    constexpr int kBlocks = 4;
    for (; i + 16 * kBlocks <= n; i += 16 * kBlocks) {
        F X[2 * kBlocks][3], gain[2 * kBlocks], off[2 * kBlocks]{};
        for (int j = 0; j < kBlocks; ++j) {
            MP_Avx2ReadAhead16(in + 3 * i + 48 * j, out + 3 * i + 48 * j);
            __m256i r, g, b;
            MP_Avx2LoadRGB48x16Rotated(in + 3 * i + 48 * j, &r, &g, &b);
            colorFilterFloats16(r, g, b, X[2 * j], X[2 * j + 1]);
        }
        for (int k = 0; k < 2 * kBlocks; ++k) lanes.gainOf(X[k][0], X[k][1], X[k][2], &gain[k], &off[k]);
        for (int j = 0; j < kBlocks; ++j) {
            MP_PointLaneI o[2][3];
            for (int k = 0; k < 2; ++k) lanes.samplesOf(X[2 * j + k], gain[2 * j + k], off[2 * j + k], o[k]);
            MP_Avx2StoreRGB48x16Rotated(out + 3 * i + 48 * j, (__m256i)o[0][0], (__m256i)o[1][0], (__m256i)o[0][1],
                                        (__m256i)o[1][1], (__m256i)o[0][2], (__m256i)o[1][2]);
        }
    }
    while (i + 16 <= n) {
        __m256i r, g, b;
        MP_Avx2LoadRGB48x16Rotated(in + 3 * i, &r, &g, &b);
        F X[2][3];
        colorFilterFloats16(r, g, b, X[0], X[1]);
        MP_PointLaneI o[2][3];
        for (int k = 0; k < 2; ++k) {
            F gain, off{};
            lanes.gainOf(X[k][0], X[k][1], X[k][2], &gain, &off);
            lanes.samplesOf(X[k], gain, off, o[k]);
        }
        MP_Avx2StoreRGB48x16Rotated(out + 3 * i, (__m256i)o[0][0], (__m256i)o[1][0], (__m256i)o[0][1],
                                    (__m256i)o[1][1], (__m256i)o[0][2], (__m256i)o[1][2]);
        i += 16;
    }
    if (i < n) ColorFilter::chunk(c, in + 3 * i, out + 3 * i, (int)(n - i));
}

// True when the weighted sum L = (w0 R + w1 G + w2 B) x s of every pixel is at most 65535: each
// rounded product, sum and the product by s (above 0: 1 / sum or 1) is monotonic in its sample,
// rising for a weight of at least 0 and falling otherwise, so the pixel of 65535 where a weight is
// at least 0 and 0 where it is below gives the largest L, computed here with the same operations
// in the same order (a NaN weight or an infinite L fails the test).
bool colorFilterSumBelowCap(const MP_FilterJobContext& c) {
    const float R = c.f[0] >= 0.0f ? 65535.0f : 0.0f, G = c.f[1] >= 0.0f ? 65535.0f : 0.0f,
                B = c.f[2] >= 0.0f ? 65535.0f : 0.0f;
    const float L = (c.f[0] * R + c.f[1] * G + c.f[2] * B) * c.f[4];
    return c.f[4] > 0.0f && L <= 65535.0f;
}

void colorFilterWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const bool uncapped = colorFilterSumBelowCap(c);
    if (!MP_PointUseAVX2() || MP_PointUseAVX512()) MP_PointWideWorker<ColorFilter>(job);
    else if (c.f[3] == 1.0f) {
        if (uncapped) colorFilterBoundedRows<true, true>(c, job.ystart, job.yend);
        else colorFilterBoundedRows<true, false>(c, job.ystart, job.yend);
    } else if (c.f[3] >= 0.0f && c.f[3] <= 1.0f) {
        if (uncapped) colorFilterBoundedRows<false, true>(c, job.ystart, job.yend);
        else colorFilterBoundedRows<false, false>(c, job.ystart, job.yend);
    }
    else MP_PointLaneRowsBy<ColorFilter, ColorFilterLanes<false>>(c, job.ystart, job.yend);
}

// ---------------------------------------------------------------------------------------------
// Greyscale: channel mean scaled by a hue weight in proportion to the saturation.

inline float greyValue(const float w[6], float R, float G, float B) {
    const float mx = MP_MaxF(R, MP_MaxF(G, B)), mn = MP_MinF(R, MP_MinF(G, B));
    float d = mx - mn;
    if (d <= 0.0f) d = 0.001f;
    float s = 0.0f, h = 0.0f;
    if (mx > 0.0f) {
        s = d / mx;
        if (R == mx) h = (G - B) / d;
        else if (G == mx) h = (B - R) / d + 2.0f;
        else h = (R - G) / d + 4.0f;
        h *= 60.0f;
        if (h < 0.0f) h += 360.0f;
    }
    const float H = MP_GreyHueWeight(w, h);
    return (H * s * 0.016666668f + (1.0f - s)) * (R + G + B) * 0.3333f;
}

void greyscaleWorker(TaskFuncParams job);

struct Greyscale : MP_PointFilterDefaults {
    static constexpr int comboSlot = 6, geometrySlot = 7;
    static constexpr int progressEvery = 4;
    static constexpr MP_TaskFunc simpleWorker = greyscaleWorker;
    // f[0..5]: the six hue weights; f[8..13] the same turned by one (the weight at each sector's
    // upper bound), so that each set loads as one vector (f[6], f[7], f[14] stay 0). i[0]: the hue
    // weight is f[15] for every hue (MP_GreyHueWeightIsFlat; the catalogue defaults), so the AVX2
    // rows leave out the hue.
    static int prepare(MP_FilterJobContext& c, Params* p, void*) {
        for (int k = 0; k < 6; ++k) c.f[k] = 2.0f * p->p[k][0];
        for (int k = 0; k < 6; ++k) c.f[8 + k] = c.f[(k + 1) % 6];
        c.i[0] = MP_GreyHueWeightIsFlat(c.f, &c.f[15]);
        return MP_SUCCESS;
    }
    static void effect(const MP_FilterJobContext& c, const float[3], const u16* in, float f[3]) {
        const float g = MP_FrameClamp01(greyValue(c.f, in[0], in[1], in[2]) * MP_SAMPLE_SCALE);
        f[0] = f[1] = f[2] = g;
    }
    static void fast(const MP_FilterJobContext& c, const u16* in, u16* out) {
        float g = greyValue(c.f, in[0], in[1], in[2]);
        g = g < 0.0f ? 0.0f : (g > 65535.0f ? 65535.0f : g);
        out[0] = out[1] = out[2] = (u16)g;
    }
    // greyValue without branches: every candidate computed, the one the definition takes
    // selected; F is float (the chunk) or MP_WideF (sixteen pixels). The hue h in degrees and the
    // saturation s first, then the hue weight H (sectorWeight), then the grey value.
    template <class F>
    static MP_POINT_INLINE void hueSaturation(F R, F G, F B, F* hue, F* sat) {
        const F gb = G >= B ? G : B, lb = G <= B ? G : B;
        const F mx = R >= gb ? R : gb, mn = R <= lb ? R : lb;
        F d = mx - mn;
        d = d <= 0.0f ? 0.001f : d;
        // One division: numerator and sector offset selected first ((G - B) / d + 0 is
        // (G - B) / d, the difference of two integers never being -0).
        const auto isR = R == mx, isG = G == mx;
        const F numGB = isG ? B - R : R - G, offGB = isG ? MP_PointSplat<F>(2.0f) : MP_PointSplat<F>(4.0f);
        const F num = isR ? G - B : numGB, off = isR ? MP_PointSplat<F>(0.0f) : offGB;
        F h = (num / d + off) * 60.0f;
        h = h < 0.0f ? h + 360.0f : h;
        const auto lit = mx > 0.0f;
        *hue = lit ? h : 0.0f;
        const F sd = d / mx;
        *sat = lit ? sd : 0.0f;
    }
    template <class F>
    static MP_POINT_INLINE F grey(F R, F G, F B, F H, F s) {
        return (H * s * 0.016666668f + (1.0f - s)) * (R + G + B) * 0.3333f;
    }
    // F is float (the chunk) or MP_PointLaneF (eight lanes).
    template <class F>
    static MP_POINT_INLINE F sectorWeight(const MP_FilterJobContext& c, F h) {
        const float w0 = c.f[0], w1 = c.f[1], w2 = c.f[2], w3 = c.f[3], w4 = c.f[4], w5 = c.f[5];
        const F H0 = (60.0f - h) * w0 + h * w1;
        const F H1 = (120.0f - h) * w1 + (h - 60.0f) * w2;
        const F H2 = (180.0f - h) * w2 + (h - 120.0f) * w3;
        const F H3 = (240.0f - h) * w3 + (h - 180.0f) * w4;
        const F H4 = (300.0f - h) * w4 + (h - 240.0f) * w5;
        const F H5 = (360.0f - h) * w5 + (h - 300.0f) * w0;
        // The first sector whose bound h is below, selected from the last one down.
        F H = h < 300.0f ? H4 : H5;
        H = h < 240.0f ? H3 : H;
        H = h < 180.0f ? H2 : H;
        H = h < 120.0f ? H1 : H;
        H = h < 60.0f ? H0 : H;
        return H;
    }
    // The same weight on sixteen lanes, only the selected sector computed: its bounds and
    // weights picked by the sector number ((h - 0) x w1 is h x w1 in sector 0).
    static MP_WIDE_INLINE MP_WideF sectorWeight(const MP_FilterJobContext& c, MP_WideF h) {
        const MP_WideI k = 5 + (h < 300.0f) + (h < 240.0f) + (h < 180.0f) + (h < 120.0f) + (h < 60.0f);
        const float* w = c.f;
        const __m512 wLo = _mm512_setr_ps(w[0], w[1], w[2], w[3], w[4], w[5], 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        const __m512 wHi = _mm512_setr_ps(w[1], w[2], w[3], w[4], w[5], w[0], 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        const __m512 bHi = _mm512_setr_ps(60, 120, 180, 240, 300, 360, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        const __m512 bLo = _mm512_setr_ps(0, 60, 120, 180, 240, 300, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        const __m512i ki = (__m512i)k;
        const MP_WideF lo = (MP_WideF)_mm512_permutexvar_ps(ki, wLo), hi = (MP_WideF)_mm512_permutexvar_ps(ki, wHi);
        const MP_WideF top = (MP_WideF)_mm512_permutexvar_ps(ki, bHi), bottom = (MP_WideF)_mm512_permutexvar_ps(ki, bLo);
        return (top - h) * lo + (h - bottom) * hi;
    }
    static MP_POINT_INLINE void chunk(const MP_FilterJobContext& c, const u16* __restrict in, u16* __restrict out, int n) {
        for (int i = 0; i < n; ++i) {
            const float R = in[3 * i], G = in[3 * i + 1], B = in[3 * i + 2];
            float h, sat;
            hueSaturation(R, G, B, &h, &sat);
            const u16 v = MP_PointStore16(grey(R, G, B, sectorWeight(c, h), sat));
            out[3 * i] = v;
            out[3 * i + 1] = v;
            out[3 * i + 2] = v;
        }
    }
    static MP_WIDE_INLINE void wide(const MP_FilterJobContext& c, MP_WideI r, MP_WideI g, MP_WideI b, MP_WideI o[3]) {
        const MP_WideF R = MP_WideFloat(r), G = MP_WideFloat(g), B = MP_WideFloat(b);
        MP_WideF h, sat;
        hueSaturation(R, G, B, &h, &sat);
        o[0] = o[1] = o[2] = MP_PointStore16(grey(R, G, B, sectorWeight(c, h), sat));
    }
    // hueSaturation, sectorWeight and grey on eight lanes with AVX2 in two stages: the same
    // operations in the same order. The largest and smallest channel by max/min (the samples are
    // integers, never NaN or -0, so where two are equal either pick is the same value).
    // Stage one: the hue h, the saturation and the channel sum of eight pixels. The spread d is
    // an integer of at least 0, so the 0.001 in place of 0 is max(d, 0.001). The hue before the
    // turn is never -0 or NaN (the numerator is a difference of integers, +0 where they are
    // equal), so its sign bit is the test h < 0; and it is +0 for black already (numerator 0,
    // no sector offset), as the definition sets it there.
    static __attribute__((target("avx2"), always_inline)) inline void hueLanes(MP_PointLaneI r, MP_PointLaneI g,
                                                                               MP_PointLaneI b, float* hue,
                                                                               float* sat, float* sum) {
        const __m256 R = _mm256_cvtepi32_ps((__m256i)r), G = _mm256_cvtepi32_ps((__m256i)g),
                     B = _mm256_cvtepi32_ps((__m256i)b);
        const __m256 mx = _mm256_max_ps(R, _mm256_max_ps(G, B)), mn = _mm256_min_ps(R, _mm256_min_ps(G, B));
        const __m256 d = _mm256_max_ps(_mm256_sub_ps(mx, mn), _mm256_set1_ps(0.001f));
        const __m256 isR = _mm256_cmp_ps(R, mx, _CMP_EQ_OQ), isG = _mm256_cmp_ps(G, mx, _CMP_EQ_OQ);
        const __m256 numGB = _mm256_blendv_ps(_mm256_sub_ps(R, G), _mm256_sub_ps(B, R), isG);
        const __m256 offGB = _mm256_blendv_ps(_mm256_set1_ps(4.0f), _mm256_set1_ps(2.0f), isG);
        const __m256 num = _mm256_blendv_ps(numGB, _mm256_sub_ps(G, B), isR);
        const __m256 off = _mm256_andnot_ps(isR, offGB);
        const __m256 h = _mm256_mul_ps(_mm256_add_ps(_mm256_div_ps(num, d), off), _mm256_set1_ps(60.0f));
        _mm256_store_ps(hue, _mm256_blendv_ps(h, _mm256_add_ps(h, _mm256_set1_ps(360.0f)), h));
        const __m256 lit = _mm256_cmp_ps(mx, _mm256_setzero_ps(), _CMP_GT_OQ);
        _mm256_store_ps(sat, _mm256_and_ps(_mm256_div_ps(d, mx), lit));
        _mm256_store_ps(sum, _mm256_add_ps(_mm256_add_ps(R, G), B));
    }
    // Stage two: the grey samples of eight pixels from stage one's values. Only the selected
    // sector's weight is computed, its bounds and weights picked by the sector number as in the
    // sixteen-lane form ((h - 0) x w1 is h x w1 in sector 0).
    static __attribute__((target("avx2"), always_inline)) inline __m256i greyLanes(const MP_FilterJobContext& c,
                                                                                   const float* hue,
                                                                                   const float* sat,
                                                                                   const float* sum) {
        const __m256 h = _mm256_load_ps(hue), s = _mm256_load_ps(sat);
        // Sector 0..5: 5 plus one -1 for every bound h is below.
        __m256i k = _mm256_set1_epi32(5);
        for (float bound : {300.0f, 240.0f, 180.0f, 120.0f, 60.0f})
            k = _mm256_add_epi32(k, _mm256_castps_si256(_mm256_cmp_ps(h, _mm256_set1_ps(bound), _CMP_LT_OQ)));
        const __m256 wLo = _mm256_loadu_ps(c.f), wHi = _mm256_loadu_ps(c.f + 8);
        const __m256 bHi = _mm256_setr_ps(60, 120, 180, 240, 300, 360, 0, 0);
        const __m256 bLo = _mm256_setr_ps(0, 60, 120, 180, 240, 300, 0, 0);
        const __m256 lo = _mm256_permutevar8x32_ps(wLo, k), hi = _mm256_permutevar8x32_ps(wHi, k);
        const __m256 top = _mm256_permutevar8x32_ps(bHi, k), bottom = _mm256_permutevar8x32_ps(bLo, k);
        const __m256 H =
            _mm256_add_ps(_mm256_mul_ps(_mm256_sub_ps(top, h), lo), _mm256_mul_ps(_mm256_sub_ps(h, bottom), hi));
        // grey(): (H x s x (1/60) + (1 - s)) x (R + G + B) x 0.3333.
        const __m256 t = _mm256_add_ps(_mm256_mul_ps(_mm256_mul_ps(H, s), _mm256_set1_ps(0.016666668f)),
                                       _mm256_sub_ps(_mm256_set1_ps(1.0f), s));
        const __m256 v = _mm256_mul_ps(_mm256_mul_ps(t, _mm256_load_ps(sum)), _mm256_set1_ps(0.3333f));
        // (u16)MP_PointClamp16(v): v is never NaN; -0 and +0 truncate alike.
        const __m256 cl = _mm256_max_ps(_mm256_min_ps(v, _mm256_set1_ps(65535.0f)), _mm256_setzero_ps());
        return _mm256_cvttps_epi32(cl);
    }
    // The grey value of eight pixels where the hue weight is H for every hue, from their largest
    // sample, spread (largest less smallest) and channel sum as 32-bit integers: hueLanes'
    // saturation (flatSaturationOf) and greyLanes' grey value (flatGreyFrom), the same operations
    // in the same order, without the hue. The truncation takes the value unclamped, for a
    // saturating pack: with a flat weight (|H| at most 60 x 2^8, MP_GreyHueWeightIsFlat) and s in
    // 0..1 the value lies within +-257 x 65535, so the truncation gives an integer and the pack the
    // clamp's sample. Nor is black's saturation set to 0 there: its d / mx is 0.001 / 0 = inf, its
    // t NaN (inf - inf or 0 x inf) and its value NaN x 0, which truncates to INT_MIN and packs to
    // 0, black's sample.
    static __attribute__((target("avx2"), always_inline)) inline __m256 flatSaturationOf(__m256i m, __m256i spread) {
        const __m256 d = _mm256_max_ps(_mm256_cvtepi32_ps(spread), _mm256_set1_ps(0.001f));
        return _mm256_div_ps(d, _mm256_cvtepi32_ps(m));
    }
    // At a weight of exactly 1 (UnitWeight; the catalogue defaults) its product with s is left
    // out: 1 x s is s for every s, an infinite or NaN one included.
    template <bool UnitWeight>
    static __attribute__((target("avx2"), always_inline)) inline __m256i flatGreyFrom(__m256 s, __m256i sum3,
                                                                                       __m256 H) {
        const __m256 hs = UnitWeight ? s : _mm256_mul_ps(H, s);
        const __m256 t = _mm256_add_ps(_mm256_mul_ps(hs, _mm256_set1_ps(0.016666668f)),
                                       _mm256_sub_ps(_mm256_set1_ps(1.0f), s));
        const __m256 v = _mm256_mul_ps(_mm256_mul_ps(t, _mm256_cvtepi32_ps(sum3)), _mm256_set1_ps(0.3333f));
        return _mm256_cvttps_epi32(v);
    }
    // For the sixteen pixels of three word vectors (a pixel's samples at the same word of r, g
    // and b), their even words giving set 0 and their odd words set 1: the largest sample m, the
    // spread and the channel sum of each set as 32-bit integers. The largest and smallest sample
    // and their difference taken on the words (exact: the float forms of integers below 2^24
    // order, subtract and add as the integers do), the channel sum on 32-bit integers, so that
    // only the largest, the spread and the sum are converted.
    static __attribute__((target("avx2"), always_inline)) inline void flatWords(__m256i r, __m256i g, __m256i b,
                                                                                __m256i m[2], __m256i spread[2],
                                                                                __m256i sum3[2]) {
        const __m256i low = _mm256_set1_epi32(0xFFFF);
        const __m256i mx = _mm256_max_epu16(r, _mm256_max_epu16(g, b));
        const __m256i sp = _mm256_sub_epi16(mx, _mm256_min_epu16(r, _mm256_min_epu16(g, b)));
        sum3[0] = _mm256_add_epi32(_mm256_add_epi32(_mm256_and_si256(r, low), _mm256_and_si256(g, low)),
                                   _mm256_and_si256(b, low));
        sum3[1] = _mm256_add_epi32(_mm256_add_epi32(_mm256_srli_epi32(r, 16), _mm256_srli_epi32(g, 16)),
                                   _mm256_srli_epi32(b, 16));
        m[0] = _mm256_and_si256(mx, low), m[1] = _mm256_srli_epi32(mx, 16);
        spread[0] = _mm256_and_si256(sp, low), spread[1] = _mm256_srli_epi32(sp, 16);
    }
};

// Sixteen grey samples written three times each at `out`: the packed samples p (pixels 0..7 in
// the lower half, 8..15 in the upper) spread by byte shuffles, each output vector from one copy of
// p: both halves of the lower one (outputs 0..15), p itself (16..31, its lower half's last pixels
// and the upper half's first), both halves of the upper one (32..47). s0, s1, s2: the word of each
// of a half's eight outputs in turn, eight at a time.
__attribute__((target("avx2"), always_inline)) inline void storeGrey16By(__m256i lo, __m256i hi, u16* out,
                                                                         __m128i s0, __m128i s1, __m128i s2) {
    const __m256i p = _mm256_packus_epi32(lo, hi);
    __m256i* o = reinterpret_cast<__m256i*>(out);
    _mm256_storeu_si256(o, _mm256_shuffle_epi8(_mm256_permute4x64_epi64(p, 0x44), _mm256_set_m128i(s1, s0)));
    _mm256_storeu_si256(o + 1, _mm256_shuffle_epi8(p, _mm256_set_m128i(s0, s2)));
    _mm256_storeu_si256(o + 2, _mm256_shuffle_epi8(_mm256_permute4x64_epi64(p, 0xEE), _mm256_set_m128i(s2, s1)));
}

// Sixteen grey samples (lo: pixels 0..3 and 8..11, hi: 4..7 and 12..15) written three times each:
// the packed words of pixels p0..p7 as their 24 output samples, eight at a time.
__attribute__((target("avx2"), always_inline)) inline void storeGrey16(__m256i lo, __m256i hi, u16* out) {
    storeGrey16By(lo, hi, out, MP_Avx2WordOrder(0, 0, 0, 1, 1, 1, 2, 2), MP_Avx2WordOrder(2, 3, 3, 3, 4, 4, 4, 5),
                  MP_Avx2WordOrder(5, 5, 6, 6, 6, 7, 7, 7));
}

// storeGrey16 for samples in the rotated lane order of MP_Avx2LoadRGB48x16Rotated taken as even
// and odd words (lo: words 0, 2, 4, 6 of each half of the load, hi: words 1, 3, 5, 7; pixel j of a
// half at word 3 j mod 8, so that load word w is packed word w / 2 when even, 4 + w / 2 when odd):
// the same steps with the byte shuffles' word orders moved to those positions.
__attribute__((target("avx2"), always_inline)) inline void storeGrey16EvenOdd(__m256i lo, __m256i hi, u16* out) {
    storeGrey16By(lo, hi, out, MP_Avx2WordOrder(0, 0, 0, 5, 5, 5, 3, 3), MP_Avx2WordOrder(3, 4, 4, 4, 2, 2, 2, 7),
                  MP_Avx2WordOrder(7, 7, 1, 1, 1, 6, 6, 6));
}

// The greyscale rows on AVX2 where the hue weight is the same for every hue, in the rotated lane
// order of the load, its even and odd words taken as two sets of eight (a mask and a shift in
// place of the unpacks; the pixels' lanes are independent), the clamp left to the saturating pack
// (flatGreyFrom): sixty-four pixels a step, the largest samples, spreads and sums of their eight
// sets first, then their eight divisions (all in flight at once), then each sixteen pixels' grey
// values and their store; then sixteen pixels a step, the last n < 16 through the chunk. The
// lines are asked for 4 KB ahead: at the other rows' 2 KB a picture far larger than the caches
// ran about 10 % slower than at thirty-two pixels a step.
template <bool UnitWeight>
__attribute__((target("avx2"))) void greyscaleFlatLaneRows(const MP_FilterJobContext& c, u32 y0, u32 y1) {
    const size_t n = (size_t)c.width * (y1 - y0);
    const u16* in = c.source + (size_t)y0 * c.width * 3;
    u16* out = c.destination + (size_t)y0 * c.width * 3;
    const __m256 H = _mm256_set1_ps(c.f[15]);
    constexpr int kBlocks = 4;
    size_t i = 0;
    for (; i + 16 * kBlocks <= n; i += 16 * kBlocks) {
        __m256i m[2 * kBlocks], spread[2 * kBlocks], sum3[2 * kBlocks];
        for (int j = 0; j < kBlocks; ++j) {
            MP_Avx2ReadAhead16<4096>(in + 3 * i + 48 * j, out + 3 * i + 48 * j);
            __m256i r, g, b;
            MP_Avx2LoadRGB48x16Rotated(in + 3 * i + 48 * j, &r, &g, &b);
            Greyscale::flatWords(r, g, b, m + 2 * j, spread + 2 * j, sum3 + 2 * j);
        }
        __m256 s[2 * kBlocks];
        for (int k = 0; k < 2 * kBlocks; ++k) s[k] = Greyscale::flatSaturationOf(m[k], spread[k]);
        for (int j = 0; j < kBlocks; ++j)
            storeGrey16EvenOdd(Greyscale::flatGreyFrom<UnitWeight>(s[2 * j], sum3[2 * j], H),
                               Greyscale::flatGreyFrom<UnitWeight>(s[2 * j + 1], sum3[2 * j + 1], H),
                               out + 3 * i + 48 * j);
    }
    while (i + 16 <= n) {
        __m256i r, g, b;
        MP_Avx2LoadRGB48x16Rotated(in + 3 * i, &r, &g, &b);
        __m256i m[2], spread[2], sum3[2], v[2];
        Greyscale::flatWords(r, g, b, m, spread, sum3);
        for (int k = 0; k < 2; ++k)
            v[k] = Greyscale::flatGreyFrom<UnitWeight>(Greyscale::flatSaturationOf(m[k], spread[k]), sum3[k], H);
        storeGrey16EvenOdd(v[0], v[1], out + 3 * i);
        i += 16;
    }
    if (i < n) Greyscale::chunk(c, in + 3 * i, out + 3 * i, (int)(n - i));
}

// The greyscale rows on AVX2 without AVX-512, in runs of up to 64 pixels: the hues,
// saturations and channel sums of the run first (the divisions of many pixels in flight at
// once), then the grey samples.
__attribute__((target("avx2"))) void greyscaleLaneRows(const MP_FilterJobContext& c, u32 y0, u32 y1) {
    constexpr size_t kRun = 64;
    const size_t n = (size_t)c.width * (y1 - y0);
    const u16* in = c.source + (size_t)y0 * c.width * 3;
    u16* out = c.destination + (size_t)y0 * c.width * 3;
    // Stage one's values of a run, eight lanes per group of eight pixels in the order of the
    // sixteen-pixel load (pixels 0..3 and 8..11, then 4..7 and 12..15).
    alignas(32) float hue[kRun], sat[kRun], sum[kRun];
    size_t i = 0;
    while (i + 16 <= n) {
        const size_t run = std::min(kRun, (n - i) / 16 * 16);
        for (size_t g = 0; g < run; g += 16) {
            MP_PointLaneI x[3], y[3];
            MP_PointLoadLanes16(in + 3 * (i + g), x, y);
            Greyscale::hueLanes(x[0], x[1], x[2], hue + g, sat + g, sum + g);
            Greyscale::hueLanes(y[0], y[1], y[2], hue + g + 8, sat + g + 8, sum + g + 8);
        }
        for (size_t g = 0; g < run; g += 16) {
            storeGrey16(Greyscale::greyLanes(c, hue + g, sat + g, sum + g),
                        Greyscale::greyLanes(c, hue + g + 8, sat + g + 8, sum + g + 8), out + 3 * (i + g));
        }
        i += run;
    }
    if (i < n) Greyscale::chunk(c, in + 3 * i, out + 3 * i, (int)(n - i));
}

void greyscaleWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    if (MP_PointUseAVX2() && !MP_PointUseAVX512()) {
        if (c.i[0] && c.f[15] == 1.0f) greyscaleFlatLaneRows<true>(c, job.ystart, job.yend);
        else if (c.i[0]) greyscaleFlatLaneRows<false>(c, job.ystart, job.yend);
        else greyscaleLaneRows(c, job.ystart, job.yend);
    }
    else MP_PointWideWorker<Greyscale>(job);
}

// ---------------------------------------------------------------------------------------------
// Original blend: the current image (the caller's destination, run here as the source) faded
// towards the unprocessed image (the caller's source, kept in aux).

const u16* g_originalImage = nullptr;
// The masking curve points of the last original blend whose curve was 1 everywhere (only this
// file writes it; the engine guard keeps runs apart).
MP_KeptTableKey g_originalMaskKey;

inline const u16* originalOf(const MP_FilterJobContext& c, const u16* in) { return c.aux + (in - c.source); }

void originalBlendWorker(TaskFuncParams job);

struct OriginalBlend : MP_PointFilterDefaults {
    static constexpr int comboSlot = 2, geometrySlot = 3;
    // The run is always in place (on the current image); every worker reads a pixel before it
    // writes it, so it runs without the output block and its copy-back.
    static constexpr bool inPlaceDirect = true;
    static constexpr MP_TaskFunc simpleWorker = originalBlendWorker;
    // i[0]: the masking curve is 1 everywhere (the flat rows, which do not read it). A run without
    // the final mix whose curve points are those of the last fill that was 1 everywhere skips the
    // fill and its check; every other run fills the shared curve.
    static int prepare(MP_FilterJobContext& c, Params* p, void*) {
        c.f[0] = 2.0f * p->p[0][0] - 1.0f;
        c.aux = g_originalImage;
        if (!MP_FrameNeedsFullMix(p, c.blendMode, c.opacity) && g_originalMaskKey.matches(p->p[1], 12)) {
            c.i[0] = 1;
            return MP_SUCCESS;
        }
        g_originalMaskKey.clear();
        MP_JobContext = c;
        const int rc = MP_FrameTablePass(MP_SplineLUTWorkerSlider1, p, MP_FrameAllThreadJobs());
        c.i[0] = rc == MP_SUCCESS && curveIsOne(MP_CurveLUT);
        if (c.i[0]) g_originalMaskKey.keep(p->p[1], 12);
        return rc;
    }
    static void effect(const MP_FilterJobContext& c, const float d[3], const u16* in, float f[3]) {
        const u16* o = originalOf(c, in);
        const float m = MP_CurveLUT[index16(lum(c.params, d))];
        const float a = c.f[0];
        for (int k = 0; k < 3; ++k) {
            const float b = (1.0f - a) * d[k] + a * (o[k] * MP_SAMPLE_SCALE);
            f[k] = (1.0f - m) * d[k] + m * b;
        }
    }
    static void fast(const MP_FilterJobContext& c, const u16* in, u16* out) {
        const u16* o = originalOf(c, in);
        const Params* p = c.params;
        const float L = p->lumr * in[0] + p->lumg * in[1] + p->lumb * in[2];
        const int li = (int)L;
        const float m = MP_CurveLUT[li < 0 ? 0 : (li > 65535 ? 65535 : li)];
        const float a = c.f[0];
        for (int k = 0; k < 3; ++k) {
            const float b = (1.0f - a) * (float)in[k] + a * (float)o[k];
            float v = (1.0f - m) * (float)in[k] + m * b;
            v = v < 0.0f ? 0.0f : (v > 65535.0f ? 65535.0f : v);
            out[k] = (u16)v;
        }
    }
    static MP_POINT_INLINE void chunk(const MP_FilterJobContext& c, const u16* __restrict in, u16* __restrict out, int n) {
        const u16* __restrict o = originalOf(c, in);
        const float lr = c.params->lumr, lg = c.params->lumg, lb = c.params->lumb;
        const float a = c.f[0], na = 1.0f - a;
        if (c.i[0]) {
            // Masking curve 1 everywhere: the rows below at M = 1, without the lookups.
            const float M = 1.0f;
            for (int i = 0; i < 3 * n; ++i) {
                const float d = in[i];
                const float b = na * d + a * (float)o[i];
                out[i] = (u16)MP_PointClamp16((1.0f - M) * d + M * b);
            }
            return;
        }
        alignas(32) int idx[MP_POINT_CHUNK];
        alignas(32) float m[3 * MP_POINT_CHUNK];
        for (int i = 0; i < n; ++i) {
            const int li = (int)(lr * in[3 * i] + lg * in[3 * i + 1] + lb * in[3 * i + 2]);
            idx[i] = li < 0 ? 0 : (li > 65535 ? 65535 : li);
        }
        for (int i = 0; i < n; ++i) m[3 * i] = m[3 * i + 1] = m[3 * i + 2] = MP_CurveLUT[idx[i]];
        for (int i = 0; i < 3 * n; ++i) {
            const float M = m[i];
            const float d = in[i];
            const float b = na * d + a * (float)o[i];
            out[i] = (u16)MP_PointClamp16((1.0f - M) * d + M * b);
        }
    }
};

// Sixteen samples of the current image d and the unprocessed one o at a mask of 1 everywhere:
// trunc(clamp((1 - a) x d + a x o, 0, 65535)), the chunk's flat rows without their channel
// split. The mask's 0 x d + 1 x b there is exactly b (d is finite; only a zero's sign differs),
// and the clamp is one minimum before the saturating pack (a value below 0 or a NaN packs to 0).
// The words are widened and packed within the 128-bit halves, which keeps their order.
MP_AVX2 void originalBlendFlat16(const u16* in, const u16* o, u16* out, __m256 na, __m256 a) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i d16 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in));
    const __m256i o16 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(o));
    const __m256 top = _mm256_set1_ps(65535.0f);
    const __m256 dl = _mm256_cvtepi32_ps(_mm256_unpacklo_epi16(d16, zero));
    const __m256 dh = _mm256_cvtepi32_ps(_mm256_unpackhi_epi16(d16, zero));
    const __m256 ol = _mm256_cvtepi32_ps(_mm256_unpacklo_epi16(o16, zero));
    const __m256 oh = _mm256_cvtepi32_ps(_mm256_unpackhi_epi16(o16, zero));
    const __m256 bl = _mm256_min_ps(top, _mm256_add_ps(_mm256_mul_ps(na, dl), _mm256_mul_ps(a, ol)));
    const __m256 bh = _mm256_min_ps(top, _mm256_add_ps(_mm256_mul_ps(na, dh), _mm256_mul_ps(a, oh)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                        _mm256_packus_epi32(_mm256_cvttps_epi32(bl), _mm256_cvttps_epi32(bh)));
}

// The rows of a band at a mask of 1 everywhere on AVX2, sixteen pixels (three runs of sixteen
// samples) a step, each run read before it is written (in place is fine); the last pixels
// through the chunk. The lines ahead are asked for in both images (the run is in place, so the
// current image's lines are the destination's).
__attribute__((target("avx2"))) void originalBlendFlatRows(const MP_FilterJobContext& c, u32 y0, u32 y1) {
    const size_t n = (size_t)c.width * (y1 - y0);
    const u16* in = c.source + (size_t)y0 * c.width * 3;
    const u16* o = originalOf(c, in);
    u16* out = c.destination + (size_t)y0 * c.width * 3;
    const __m256 a = _mm256_set1_ps(c.f[0]), na = _mm256_set1_ps(1.0f - c.f[0]);
    size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        MP_Avx2ReadAhead16(in + 3 * i, o + 3 * i);
        for (size_t at = 3 * i; at < 3 * i + 48; at += 16) originalBlendFlat16(in + at, o + at, out + at, na, a);
    }
    if (i < n) OriginalBlend::chunk(c, in + 3 * i, out + 3 * i, (int)(n - i));
}

void originalBlendWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    if (c.i[0] && MP_PointUseAVX2()) originalBlendFlatRows(c, job.ystart, job.yend);
    else MP_PointChunkWorker<OriginalBlend>(job);
}

// ---------------------------------------------------------------------------------------------
// Grey ink bleaching: every channel moves towards white by the strength times the masking curve.

void colorTintWorker(TaskFuncParams job);

// The factor and offset of the flat rows (masking curve 1 everywhere): the chunk's q and o at
// M = 1, in its operations.
inline float colorTintFlatFactor(float b) {
    const float M = 1.0f;
    return (1.0f - b) * M + (1.0f - M);
}
inline float colorTintFlatOffset(float b) {
    const float M = 1.0f;
    return M * b * 65535.0f;
}

// A grey ink value as its sample: at most 65535, and 0 below 0 (strengths below the slider's
// range give negative values, whose conversion to a 16-bit sample would not be defined).
inline u16 inkSample(float v) { return (u16)(v > 65535.0f ? 65535.0f : (v > 0.0f ? v : 0.0f)); }

struct ColorTint : MP_PointFilterDefaults {
    static constexpr int comboSlot = 2, geometrySlot = 3;
    static constexpr MP_TaskFunc simpleWorker = colorTintWorker;
    // i[3]: the masking curve is 1 everywhere. i[4]: also the flat rows' factor and offset are
    // finite and at least 0 and the factor below 2^100 (every strength from 0 to 1), so that every
    // value is a finite number of at least 0 (see colorTintFlatRows).
    static int prepare(MP_FilterJobContext& c, Params* p, void*) {
        c.f[0] = p->p[0][0];
        c.i[0] = (i32)(p->lumr * 16384.0f);
        c.i[1] = (i32)(p->lumg * 16384.0f);
        c.i[2] = (i32)(p->lumb * 16384.0f);
        MP_JobContext = c;
        const int rc = MP_FrameTablePass(MP_SplineLUTWorkerSlider1, p, MP_FrameAllThreadJobs());
        c.i[3] = rc == MP_SUCCESS && curveIsOne(MP_CurveLUT);
        const float q = colorTintFlatFactor(c.f[0]), o = colorTintFlatOffset(c.f[0]);
        c.i[4] = c.i[3] && q >= 0.0f && q < 0x1p100f && o >= 0.0f && o <= 3.4e38f;
        return rc;
    }
    static void effect(const MP_FilterJobContext& c, const float s[3], const u16*, float f[3]) {
        const Params* p = c.params;
        const float b = c.f[0];
        const float m =
            MP_CurveLUT[(u32)(int)((s[1] * p->lumg + s[0] * p->lumr + s[2] * p->lumb) * 65535.0f) & 0xFFFFu];
        for (int k = 0; k < 3; ++k) {
            const float e = (1.0f - b) * s[k] + b;
            f[k] = (1.0f - m) * s[k] + m * e;
        }
    }
    static void fast(const MP_FilterJobContext& c, const u16* in, u16* out) {
        const i32 Y = ((i32)in[0] * c.i[0] + (i32)in[2] * c.i[2] + (i32)in[1] * c.i[1]) >> 14;
        const float m = MP_CurveLUT[Y < 0 ? 0 : (Y > 65535 ? 65535 : Y)];
        const float b = c.f[0];
        const float q = (1.0f - b) * m + (1.0f - m);
        const float o = m * b * 65535.0f;
        for (int k = 0; k < 3; ++k) {
            const float v = (float)in[k] * q + o;
            out[k] = inkSample(v);
        }
    }
    static MP_POINT_INLINE void chunk(const MP_FilterJobContext& c, const u16* __restrict in, u16* __restrict out, int n) {
        const i32 kr = c.i[0], kg = c.i[1], kb = c.i[2];
        const float b = c.f[0], nb = 1.0f - b;
        if (c.i[3]) {
            // Masking curve 1 everywhere: the rows below at M = 1, without the lookups.
            const float q = colorTintFlatFactor(b), o = colorTintFlatOffset(b);
            for (int i = 0; i < 3 * n; ++i) {
                const float v = (float)in[i] * q + o;
                out[i] = inkSample(v);
            }
            return;
        }
        alignas(32) int idx[MP_POINT_CHUNK];
        alignas(32) float m[3 * MP_POINT_CHUNK];
        for (int i = 0; i < n; ++i) {
            const i32 Y = ((i32)in[3 * i] * kr + (i32)in[3 * i + 2] * kb + (i32)in[3 * i + 1] * kg) >> 14;
            idx[i] = Y < 0 ? 0 : (Y > 65535 ? 65535 : Y);
        }
        for (int i = 0; i < n; ++i) m[3 * i] = m[3 * i + 1] = m[3 * i + 2] = MP_CurveLUT[idx[i]];
        for (int i = 0; i < 3 * n; ++i) {
            const float M = m[i];
            const float q = nb * M + (1.0f - M);
            const float o = M * b * 65535.0f;
            const float v = (float)in[i] * q + o;
            out[i] = inkSample(v);
        }
    }
};

// Sixteen samples of the flat rows: (u16)min(65535, s x q + o). The product s x q is the fused
// word product (the word under the exponent of 1.0 times q 2^23, less q 2^23: exactly s x q
// before its one rounding, the rounding of the chunk's product); the sum stays a separate
// addition. With q and o finite and at least 0 the value is finite and at least 0, so the
// minimum is the chunk's clamp and the truncation and the saturating pack give its sample.
MP_AVX2_FMA __m256i colorTintFlat16(__m256i s, __m256 q23, __m256 o) {
    const __m256 top = _mm256_set1_ps(65535.0f);
    const __m256 lo = _mm256_min_ps(top, _mm256_add_ps(MP_Avx2ScaledWordsLo(s, q23), o));
    const __m256 hi = _mm256_min_ps(top, _mm256_add_ps(MP_Avx2ScaledWordsHi(s, q23), o));
    return _mm256_packus_epi32(_mm256_cvttps_epi32(lo), _mm256_cvttps_epi32(hi));
}

// The grey ink rows where colorTintFlat16 gives the chunk's samples (ColorTint's i[4]), on AVX2
// with FMA: sixteen pixels (three vectors of sixteen samples) a step, each read before it is
// written; the last pixels of the band through the chunk.
__attribute__((target("avx2,fma"))) void colorTintFlatRows(const MP_FilterJobContext& c, u32 y0, u32 y1) {
    const size_t n = (size_t)c.width * (y1 - y0);
    const u16* in = c.source + (size_t)y0 * c.width * 3;
    u16* out = c.destination + (size_t)y0 * c.width * 3;
    const __m256 q23 = MP_Avx2WordScaleOf(colorTintFlatFactor(c.f[0])), o = _mm256_set1_ps(colorTintFlatOffset(c.f[0]));
    size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const u16* p = in + 3 * i;
        u16* d = out + 3 * i;
        MP_Avx2ReadAhead16(p, d);
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 16));
        const __m256i e = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), colorTintFlat16(a, q23, o));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + 16), colorTintFlat16(b, q23, o));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + 32), colorTintFlat16(e, q23, o));
    }
    if (i < n) ColorTint::chunk(c, in + 3 * i, out + 3 * i, (int)(n - i));
}

void colorTintWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    if (c.i[4] && MP_PointUseAVX2() && MP_FrameHasFMA()) colorTintFlatRows(c, job.ystart, job.yend);
    else MP_PointChunkWorker<ColorTint>(job);
}

// ---------------------------------------------------------------------------------------------
// Highlight and shadow colouring: the channels through a curve, rescaled to the channel sum and
// mixed with the source by the distance from middle grey.

float lightShadowExponent(float p) {
    float a = p * 0.99f + 0.01f;
    a = a < 0.5f ? a * 0.25f : a - 0.375f;
    return a * 10.0f;
}

// The shadow curve (0) and the highlight curve (1) of the colouring, one after the other so that
// a pixel's half is an offset of its index; kept for the next run with the same two exponents
// (only this file writes them; the engine guard keeps runs apart).
float g_lightShadowCurves[2][65536];
MP_KeptTableKey g_lightShadowKey;  // the two exponents

void colorLightShadowTableWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const float ln2 = (float)std::log(2.0);
    const float aH = c.f[0], aS = c.f[1];
    const float nH = 1.0f / powf(ln2, aH), nS = 1.0f / powf(ln2, aS);
    for (u32 i = job.ystart; i < job.yend; ++i) {
        const float l = logf((float)i * MP_SAMPLE_SCALE + 1.0f);
        g_lightShadowCurves[1][i] = powf(l, aH) * nH;
        g_lightShadowCurves[0][i] = powf(l, aS) * nS;
    }
}

void colorLightShadowWorker(TaskFuncParams job);

struct ColorLightShadow : MP_PointFilterDefaults {
    static constexpr int comboSlot = 2, geometrySlot = 3;
    static constexpr MP_TaskFunc simpleWorker = colorLightShadowWorker;
    static int prepare(MP_FilterJobContext& c, Params* p, void*) {
        c.f[0] = lightShadowExponent(p->p[0][0]);
        c.f[1] = lightShadowExponent(p->p[1][0]);
        c.i[0] = (i32)(p->lumr * 16384.0f);
        c.i[1] = (i32)(p->lumg * 16384.0f);
        c.i[2] = (i32)(p->lumb * 16384.0f);
        // Equal exponents (the defaults) give both halves the same entries (the same expression
        // of the same exponent): the AVX2 rows then read the shadow half for every pixel.
        c.i[3] = c.f[0] == c.f[1];
        if (g_lightShadowKey.matches(c.f, 2)) return MP_SUCCESS;
        g_lightShadowKey.clear();
        MP_JobContext = c;
        const int rc = MP_FrameTablePass(colorLightShadowTableWorker, p, MP_FrameTableJobs());
        if (rc == MP_SUCCESS) g_lightShadowKey.keep(c.f, 2);
        return rc;
    }
    static void effect(const MP_FilterJobContext& c, const float s[3], const u16* in, float f[3]) {
        const i32 Y = ((i32)in[0] * c.i[0] + (i32)in[1] * c.i[1] + (i32)in[2] * c.i[2]) >> 14;
        const float* T;
        float t;
        if (Y < 32767) {
            T = g_lightShadowCurves[0];
            t = (0.5f - (float)Y * MP_SAMPLE_SCALE) * 2.0f;
        } else {
            T = g_lightShadowCurves[1];
            t = ((float)Y * MP_SAMPLE_SCALE - 0.5f) * 2.0f;
        }
        const float tc[3] = {T[in[0]], T[in[1]], T[in[2]]};
        const float n = tc[0] + tc[1] + tc[2];
        const float k = n > 0.0f ? (s[0] + s[1] + s[2]) / n : 1.0f;
        for (int j = 0; j < 3; ++j) f[j] = (1.0f - t) * s[j] + t * k * tc[j];
    }
    static MP_POINT_INLINE void chunk(const MP_FilterJobContext& c, const u16* __restrict in, u16* __restrict out, int n) {
        const i32 kr = c.i[0], kg = c.i[1], kb = c.i[2];
        alignas(32) int low[MP_POINT_CHUNK];
        alignas(32) float t[MP_POINT_CHUNK], tc[3 * MP_POINT_CHUNK];
        for (int i = 0; i < n; ++i) {
            const i32 Y = ((i32)in[3 * i] * kr + (i32)in[3 * i + 1] * kg + (i32)in[3 * i + 2] * kb) >> 14;
            const float y = (float)Y * MP_SAMPLE_SCALE;
            const float tl = (0.5f - y) * 2.0f, th = (y - 0.5f) * 2.0f;
            const bool lo = Y < 32767;
            low[i] = lo ? 1 : 0;
            t[i] = lo ? tl : th;
        }
        for (int i = 0; i < n; ++i) {
            const float* T = g_lightShadowCurves[low[i] ? 0 : 1];
            tc[3 * i] = T[in[3 * i]];
            tc[3 * i + 1] = T[in[3 * i + 1]];
            tc[3 * i + 2] = T[in[3 * i + 2]];
        }
        for (int i = 0; i < n; ++i) {
            const float s0 = in[3 * i] * MP_SAMPLE_SCALE, s1 = in[3 * i + 1] * MP_SAMPLE_SCALE,
                        s2 = in[3 * i + 2] * MP_SAMPLE_SCALE;
            const float a0 = tc[3 * i], a1 = tc[3 * i + 1], a2 = tc[3 * i + 2];
            const float N = a0 + a1 + a2;
            const float q = (s0 + s1 + s2) / N;
            const float k = N > 0.0f ? q : 1.0f;
            const float T = t[i], nT = 1.0f - T, tk = T * k;
            out[3 * i] = MP_PointStore01(nT * s0 + tk * a0);
            out[3 * i + 1] = MP_PointStore01(nT * s1 + tk * a1);
            out[3 * i + 2] = MP_PointStore01(nT * s2 + tk * a2);
        }
    }
    // The chunk on sixteen pixels: one gather a channel from the shadow half of the table pair
    // or the highlight half.
    static MP_WIDE_INLINE void wide(const MP_FilterJobContext& c, MP_WideI r, MP_WideI g, MP_WideI b, MP_WideI o[3]) {
        const MP_WideI Y = (r * c.i[0] + g * c.i[1] + b * c.i[2]) >> 14;
        const MP_WideF y = MP_WideFloat(Y) * MP_SAMPLE_SCALE;
        const MP_WideF tl = (0.5f - y) * 2.0f, th = (y - 0.5f) * 2.0f;
        const MP_WideI lo = Y < 32767;
        const MP_WideF T = lo ? tl : th;
        const MP_WideI half = lo ? 0 : 65536;
        const MP_WideI in[3] = {r, g, b};
        MP_WideF a[3], s[3];
        for (int k = 0; k < 3; ++k) {
            a[k] = MP_WideLookup(g_lightShadowCurves[0], in[k] + half);
            s[k] = MP_WideFloat(in[k]) * MP_SAMPLE_SCALE;
        }
        const MP_WideF N = a[0] + a[1] + a[2];
        const MP_WideF q = (s[0] + s[1] + s[2]) / N;
        const MP_WideF k = N > 0.0f ? q : 1.0f;
        const MP_WideF nT = 1.0f - T, tk = T * k;
        for (int j = 0; j < 3; ++j) o[j] = MP_PointStore01(nT * s[j] + tk * a[j]);
    }
};

// The AVX2 rows (without AVX-512) in two stages over runs of up to kLightShadowSteps steps of
// sixteen pixels. The first stage gives each pixel its share t and the indices of its three
// curve entries in the shadow half of the table pair or the highlight half (the sample plus 0 or
// 65536), both kept in the run's buffers; the second reads the entries one by one straight into
// their lanes (gathers are slow on some processors) from indices written well before, instead of
// taking each index out of a vector register just computed, and mixes. The second stage takes the
// samples from the indices' low 16 bits, so that a run is read whole before any of it is
// written (the rows may run in place). The operations per pixel are the chunk's, in its order;
// the store's saturating pack gives the chunk's clamped samples.
constexpr int kLightShadowSteps = 4;

struct LightShadowRun {
    alignas(32) i32 index[kLightShadowSteps][2][3][8];  // step, pixel group (lo, hi), channel, lane
    alignas(32) float share[kLightShadowSteps][2][8];
};

// Indices and shares of eight pixels.
MP_AVX2 void lightShadowIndices(MP_PointLaneI kr, MP_PointLaneI kg, MP_PointLaneI kb, const MP_PointLaneI in[3],
                                i32 index[3][8], float share[8]) {
    using F = MP_PointLaneF;
    using I = MP_PointLaneI;
    const I Y = (in[0] * kr + in[1] * kg + in[2] * kb) >> 14;
    const F y = __builtin_convertvector(Y, F) * MP_SAMPLE_SCALE;
    const F tl = (0.5f - y) * 2.0f, th = (y - 0.5f) * 2.0f;
    const I lo = Y < 32767;
    _mm256_store_ps(share, (__m256)(lo ? tl : th));
    const I half = lo ? 0 : 65536;
    for (int k = 0; k < 3; ++k) _mm256_store_si256(reinterpret_cast<__m256i*>(index[k]), (__m256i)(in[k] + half));
}

// The output lanes of eight pixels from their indices and shares.
MP_AVX2 void lightShadowMix(const i32 index[3][8], const float share[8], MP_PointLaneI o[3]) {
    using F = MP_PointLaneF;
    using I = MP_PointLaneI;
    const float* t = g_lightShadowCurves[0];
    F a[3], s[3];
    for (int k = 0; k < 3; ++k) {
        a[k] = MP_PointLaneLookup(t, index[k]);
        const I sample = (I)_mm256_load_si256(reinterpret_cast<const __m256i*>(index[k])) & 0xFFFF;
        s[k] = __builtin_convertvector(sample, F) * MP_SAMPLE_SCALE;
    }
    const F T = (F)_mm256_load_ps(share);
    const F N = a[0] + a[1] + a[2];
    const F q = (s[0] + s[1] + s[2]) / N;
    const F k = N > 0.0f ? q : 1.0f;
    const F nT = 1.0f - T, tk = T * k;
    for (int j = 0; j < 3; ++j) o[j] = __builtin_convertvector(MP_PointPackScale01(nT * s[j] + tk * a[j]), I);
}

// Rows with equal exponents: one stage, the entries' indices taken straight from the samples
// (four to a 64-bit word), each entry inserted into its lane from memory.
MP_POINT_INLINE u32 lightShadowWordSample(const u64 w[12], int at) {
    return (u32)(w[at >> 2] >> (16 * (at & 3))) & 0xFFFFu;
}

// The table read as 32-bit words (the floats' bits, moved into their lanes unchanged).
typedef i32 LightShadowBits __attribute__((may_alias));

// The entries of channel K of pixels P..P + 3 and P + 8..P + 11 among sixteen (the lanes of
// MP_PointLoadLanes16's group), their samples in w.
template <int P, int K>
MP_AVX2 MP_PointLaneF lightShadowSampleEntries(const LightShadowBits* t, const u64 w[12]) {
    __m128i lo = _mm_cvtsi32_si128(t[lightShadowWordSample(w, 3 * P + K)]);
    __m128i hi = _mm_cvtsi32_si128(t[lightShadowWordSample(w, 3 * (P + 8) + K)]);
    lo = _mm_insert_epi32(lo, t[lightShadowWordSample(w, 3 * (P + 1) + K)], 1);
    hi = _mm_insert_epi32(hi, t[lightShadowWordSample(w, 3 * (P + 9) + K)], 1);
    lo = _mm_insert_epi32(lo, t[lightShadowWordSample(w, 3 * (P + 2) + K)], 2);
    hi = _mm_insert_epi32(hi, t[lightShadowWordSample(w, 3 * (P + 10) + K)], 2);
    lo = _mm_insert_epi32(lo, t[lightShadowWordSample(w, 3 * (P + 3) + K)], 3);
    hi = _mm_insert_epi32(hi, t[lightShadowWordSample(w, 3 * (P + 11) + K)], 3);
    return (MP_PointLaneF)_mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1);
}

// The output lanes of eight pixels (samples in) with their entries a.
MP_AVX2 void lightShadowPixels(MP_PointLaneI kr, MP_PointLaneI kg, MP_PointLaneI kb, const MP_PointLaneI in[3],
                               const MP_PointLaneF a[3], MP_PointLaneI o[3]) {
    using F = MP_PointLaneF;
    using I = MP_PointLaneI;
    const I Y = (in[0] * kr + in[1] * kg + in[2] * kb) >> 14;
    const F y = __builtin_convertvector(Y, F) * MP_SAMPLE_SCALE;
    const F tl = (0.5f - y) * 2.0f, th = (y - 0.5f) * 2.0f;
    const F T = Y < 32767 ? tl : th;
    F s[3];
    for (int k = 0; k < 3; ++k) s[k] = __builtin_convertvector(in[k], F) * MP_SAMPLE_SCALE;
    const F N = a[0] + a[1] + a[2];
    const F q = (s[0] + s[1] + s[2]) / N;
    const F k = N > 0.0f ? q : 1.0f;
    const F nT = 1.0f - T, tk = T * k;
    for (int j = 0; j < 3; ++j) o[j] = __builtin_convertvector(MP_PointPackScale01(nT * s[j] + tk * a[j]), I);
}

__attribute__((target("avx2"))) void colorLightShadowEqualRows(const MP_FilterJobContext& c, u32 y0, u32 y1) {
    const size_t n = (size_t)c.width * (y1 - y0);
    const u16* in = c.source + (size_t)y0 * c.width * 3;
    u16* out = c.destination + (size_t)y0 * c.width * 3;
    const MP_PointLaneI kr = MP_PointLaneI{} + c.i[0], kg = MP_PointLaneI{} + c.i[1], kb = MP_PointLaneI{} + c.i[2];
    const LightShadowBits* t = reinterpret_cast<const LightShadowBits*>(g_lightShadowCurves[0]);
    size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const u16* p = in + 3 * i;
        MP_Avx2ReadAhead16(p, out + 3 * i);
        MP_PointLaneI lo[3], hi[3], olo[3], ohi[3];
        MP_PointLoadLanes16(p, lo, hi);
        u64 w[12];
        std::memcpy(w, p, sizeof w);
        const MP_PointLaneF alo[3] = {lightShadowSampleEntries<0, 0>(t, w), lightShadowSampleEntries<0, 1>(t, w),
                                      lightShadowSampleEntries<0, 2>(t, w)};
        const MP_PointLaneF ahi[3] = {lightShadowSampleEntries<4, 0>(t, w), lightShadowSampleEntries<4, 1>(t, w),
                                      lightShadowSampleEntries<4, 2>(t, w)};
        lightShadowPixels(kr, kg, kb, lo, alo, olo);
        lightShadowPixels(kr, kg, kb, hi, ahi, ohi);
        MP_PointStoreLanes16(out + 3 * i, olo, ohi);
    }
    if (i < n) ColorLightShadow::chunk(c, in + 3 * i, out + 3 * i, (int)(n - i));
}

__attribute__((target("avx2"))) void colorLightShadowRows(const MP_FilterJobContext& c, u32 y0, u32 y1) {
    const size_t n = (size_t)c.width * (y1 - y0);
    const u16* in = c.source + (size_t)y0 * c.width * 3;
    u16* out = c.destination + (size_t)y0 * c.width * 3;
    const MP_PointLaneI kr = MP_PointLaneI{} + c.i[0], kg = MP_PointLaneI{} + c.i[1], kb = MP_PointLaneI{} + c.i[2];
    LightShadowRun run;
    size_t i = 0;
    while (i + 16 <= n) {
        const int steps = (int)std::min<size_t>((n - i) / 16, kLightShadowSteps);
        for (int st = 0; st < steps; ++st) {
            const size_t at = 3 * (i + 16 * (size_t)st);
            MP_Avx2ReadAhead16(in + at, out + at);
            MP_PointLaneI lo[3], hi[3];
            MP_PointLoadLanes16(in + at, lo, hi);
            lightShadowIndices(kr, kg, kb, lo, run.index[st][0], run.share[st][0]);
            lightShadowIndices(kr, kg, kb, hi, run.index[st][1], run.share[st][1]);
        }
        for (int st = 0; st < steps; ++st) {
            MP_PointLaneI lo[3], hi[3];
            lightShadowMix(run.index[st][0], run.share[st][0], lo);
            lightShadowMix(run.index[st][1], run.share[st][1], hi);
            MP_PointStoreLanes16(out + 3 * (i + 16 * (size_t)st), lo, hi);
        }
        i += 16 * (size_t)steps;
    }
    if (i < n) ColorLightShadow::chunk(c, in + 3 * i, out + 3 * i, (int)(n - i));
}

void colorLightShadowWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    if (!MP_PointUseAVX2() || MP_PointUseAVX512()) MP_PointWideWorker<ColorLightShadow>(job);
    else if (c.i[3]) colorLightShadowEqualRows(c, job.ystart, job.yend);
    else colorLightShadowRows(c, job.ystart, job.yend);
}

}  // namespace

bool MP_PointUseAVX2() { return MP_SimdLevelInUse() >= MP_SimdLevel::AVX2; }

bool MP_PointUseAVX512() { return MP_SimdLevelInUse() == MP_SimdLevel::AVX512; }

void MP_ColorTemperatureExponents(float p, float* r, float* g, float* b) {
    const float N = 0.35385185f, M = 0.64614815f;
    float R, G, B;
    if ((double)p < 0.353851852) {
        const float d = (N - p) / N;
        R = 1.0f + 0.4f * d;
        G = 1.0f + 0.05f * d;
        B = 1.0f - 0.3f * d;
    } else {
        const float d = (p - N) / M;
        R = 1.0f - 0.7f * d;
        G = 1.0f - 0.12f * d;
        B = 1.0f + 0.6f * d;
    }
    const float a = fabsf(1.0f - G), bb = fabsf(1.0f - B), cc = fabsf(1.0f - R);
    auto clamp4 = [](float v) { return v < 0.0f ? 0.0f : (v > 4.0f ? 4.0f : v); };
    *r = clamp4(R - (a - bb) * 0.5f);
    *g = clamp4(G - (cc - bb) * 0.5f);
    *b = clamp4(B - (cc - a) * 0.5f);
}

int MP_calcPixelColorMix(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return MP_RunPointFilter<ColorMix>(width, height, src, dst, params);
}

int MP_calcPixelColorTemperature(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return MP_RunPointFilter<ColorTemperature>(width, height, src, dst, params);
}

int MP_calcPixelColorFilter(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return MP_RunPointFilter<ColorFilter>(width, height, src, dst, params);
}

int MP_calcPixelGreyscale(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return MP_RunPointFilter<Greyscale>(width, height, src, dst, params);
}

int MP_calcPixelOriginalBlend(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    // The destination holds the current image and receives the result; the source is the
    // unprocessed image. The frame runs over the current image with the unprocessed one aside.
    if (!src) return MP_ZEROPOINTER;
    g_originalImage = src;
    const int rc = MP_RunPointFilter<OriginalBlend>(width, height, dst, dst, params);
    g_originalImage = nullptr;
    return rc;
}

int MP_calcPixelColorTint(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return MP_RunPointFilter<ColorTint>(width, height, src, dst, params);
}

int MP_calcPixelColorLightShadow(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return MP_RunPointFilter<ColorLightShadow>(width, height, src, dst, params);
}
