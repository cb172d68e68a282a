// Light filters that depend on a pixel's position: vignetting, centre light and the colour and
// brightness gradients. Each output pixel depends only on its own source pixel and its place in
// the image.
#include <immintrin.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "core/mp_math_lanes.h"
#include "core/mp_simd_level.h"
#include "filters/colour/mp_colour.h"
#include "filters/enhance/mp_enhance.h"
#include "framework/mp_frame.h"
#include "framework/mp_lanes_call.h"
#include "framework/mp_drivers.h"

namespace {

// Column and row of the pixel whose samples start at `in` (the mixing path hands the effect
// only the samples).
inline void lightPixelPlace(const MP_FilterJobContext& c, const u16* in, float* x, float* y) {
    const size_t i = (size_t)(in - c.source) / 3;
    const size_t row = i / c.width;
    *y = (float)row;
    *x = (float)(i - row * c.width);
}

// Row worker of the unmixed path: Filter::fast(c, x, y, in, out) per pixel.
template <class Filter>
void lightFastRows(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t w = c.width;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * w * 3;
        u16* out = c.destination + (size_t)y * w * 3;
        for (size_t x = 0; x < w; ++x, in += 3, out += 3) Filter::fast(c, (float)x, (float)y, in, out);
    }
}

// Scale factors of the zone between a circle (a = 0) and the image's proportions (a = 1).
inline void lightAspect(MP_FilterJobContext& c, float a, float* sx, float* sy) {
    const float W = (float)c.width, H = (float)c.height;
    const float m = MP_MinF(W, H);
    *sx = (W / m) * (1.0f - a) + a;
    *sy = (H / m) * (1.0f - a) + a;
}

// Gain times value where a zero value stays zero: brightening divides by a falloff that reaches 0
// far from the centre, and black must stay black there instead of turning into NaN.
inline float lightScaled(float gain, float v) { return v != 0.0f ? gain * v : 0.0f; }


// Whether the tables of powers may take the library-exact sixteen-lane powf (the lane build
// that runs is the AVX-512 one and the lanes give this library's bits).
bool lightPowLanes() {
    return MP_FrameUseAVX2() && MP_SimdLevelInUse() == MP_SimdLevel::AVX512 && MP_PowLanesMatchLibrary();
}

// table[i] = powf(i x MP_SAMPLE_SCALE, e), as a float or, for Whole, (i32)(power x 65535), for i
// in [i0, i1): sixteen entries at a time by MP_PowLanes16 (call only where lightPowLanes()),
// the entries before the first multiple of sixteen and after the last one by the library.
// GCC 12 takes its own 512-bit intrinsics' undefined pass-through vectors for uninitialised values.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
template <bool Whole, class T>
MP_SAMPLER_AVX512 void lightPowTableLanes(T* table, float e, u32 i0, u32 i1) {
    const auto one = [&](u32 i) {
        const float v = powf((float)i * MP_SAMPLE_SCALE, e);
        if constexpr (Whole) table[i] = (i32)(v * 65535.0f);
        else table[i] = v;
    };
    const u32 a = (i0 + 15u) & ~15u;
    u32 i = i0;
    for (; i < i1 && i < a; ++i) one(i);
    const __m512i iota = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __m512 ev = _mm512_set1_ps(e), scale = _mm512_set1_ps(MP_SAMPLE_SCALE);
    for (; i + 16 <= i1; i += 16) {
        const __m512 x = _mm512_mul_ps(_mm512_cvtepi32_ps(_mm512_add_epi32(_mm512_set1_epi32((int)i), iota)), scale);
        const __m512 v = MP_PowLanes16(x, ev);
        if constexpr (Whole)
            _mm512_storeu_si512(table + i, _mm512_cvttps_epi32(_mm512_mul_ps(v, _mm512_set1_ps(65535.0f))));
        else
            _mm512_storeu_ps(table + i, v);
    }
    for (; i < i1; ++i) one(i);
}
#pragma GCC diagnostic pop

// ---------------------------------------------------------------------------------------------
// Vignetting: cos-power falloff under a virtual lens, darkening or brightening, optional tint of
// the outer zone. Fields: f[0] centre x, f[1] centre y, f[2] sx, f[3] sy, f[4] h, f[5] h^2,
// f[6] k, f[7..9] tint, f[10] 1/W, f[11] 1/H; i[0] brightens, i[1] tints.

// The falloff entries from c.i[2] on (the least index the image reads) up to the last.
void vignetteTableWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const float e = 3.0f * c.f[12];
    const u32 i0 = (u32)c.i[2] + job.ystart, i1 = (u32)c.i[2] + job.yend;
    if (lightPowLanes()) {
        lightPowTableLanes<false>(MP_LevelTable, e, i0, i1);
        return;
    }
    for (u32 i = i0; i < i1; ++i) MP_LevelTable[i] = powf((float)i * MP_SAMPLE_SCALE, e);
}

// The falloff table's index of pixel (x, y) (fields as set by Vignette::prepare).
inline u32 vignetteIndex(const MP_FilterJobContext& c, float x, float y) {
    const float dx = (x * c.f[10] - c.f[0]) * c.f[2], dy = (y * c.f[11] - c.f[1]) * c.f[3];
    const float r = sqrtf(dx * dx + dy * dy + c.f[5]);
    return (u32)(int)((c.f[4] / r) * 65535.0f) & 0xFFFFu;
}

// The least falloff index any pixel reads. With finite fields and h at least 2^-20 (h^2 a normal
// float), every index is the truncation of a quotient in [0, 65535.01] (the root is at least
// h's, to rounding; an infinite square gives 0), so the mask changes nothing, and each operation
// from a column's or row's offset to the index is monotone: the index falls as either square
// grows, and the squares are largest at the first or last column and row (the offsets are
// monotone along a row and a column). So the least index is a corner's. Other fields read the
// whole table: 0.
u32 vignetteLeastIndex(const MP_FilterJobContext& c) {
    for (int i = 0; i < 6; ++i)
        if (!std::isfinite(c.f[i])) return 0;
    if (!(c.f[4] >= 0x1p-20f) || !std::isfinite(c.f[10]) || !std::isfinite(c.f[11])) return 0;
    u32 least = 65535;
    for (const float y : {0.0f, (float)(c.height - 1)})
        for (const float x : {0.0f, (float)(c.width - 1)}) least = std::min(least, vignetteIndex(c, x, y));
    return least;
}

void vignetteRows(TaskFuncParams job);

struct Vignette : MP_PointFilterDefaults {
    static constexpr int comboSlot = 5, geometrySlot = 6;
    static constexpr int progressEvery = 4;
    static constexpr MP_TaskFunc simpleWorker = vignetteRows;
    static int prepare(MP_FilterJobContext& c, Params* p, void*) {
        const float s = (p->p[0][0] - 0.5f) * 3.9f;
        const float q = p->p[1][0] * 5.0f + 1.0f;
        c.f[12] = q * q;
        c.f[0] = p->p[3][0];
        c.f[1] = p->p[3][1];
        lightAspect(c, p->p[2][0], &c.f[2], &c.f[3]);
        c.f[4] = 2.0f - fabsf(s);
        c.f[5] = c.f[4] * c.f[4];
        c.f[6] = sqrtf(fabsf(2.0f * s));
        c.f[7] = p->p[4][2];
        c.f[8] = p->p[4][3];
        c.f[9] = p->p[4][4];
        c.f[10] = 1.0f / (float)c.width;
        c.f[11] = 1.0f / (float)c.height;
        c.i[0] = s > 0.0f;
        c.i[1] = !(c.f[7] == c.f[8] && c.f[8] == c.f[9]);
        // Only the entries the image reads.
        c.i[2] = (int)vignetteLeastIndex(c);
        MP_JobContext = c;
        return MP_FrameTablePass(vignetteTableWorker, p, MP_FrameTableJobs(), 65536 - c.i[2]);
    }
    // E for the colour v (in any unit) at (x, y).
    static void apply(const MP_FilterJobContext& c, float x, float y, const float v[3], float E[3]) {
        const float f0 = MP_LevelTable[vignetteIndex(c, x, y)];
        const float f = c.i[0] ? 1.0f / f0 : f0;
        const float k = c.f[6];
        if (c.i[1]) {
            float t = (f0 - 0.25f) * 2.0f;
            t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
            const Params* p = c.params;
            const float Y = v[0] * p->lumr + v[1] * p->lumg + v[2] * p->lumb;
            for (int ch = 0; ch < 3; ++ch) {
                const float tinted = Y * c.f[7 + ch] * (1.0f - t) + v[ch] * t;
                E[ch] = lightScaled(k * f, tinted) + (1.0f - k) * v[ch];
            }
        } else {
            for (int ch = 0; ch < 3; ++ch) E[ch] = lightScaled(k * f, v[ch]) + (1.0f - k) * v[ch];
        }
    }
    static void effect(const MP_FilterJobContext& c, const float s[3], const u16* in, float f[3]) {
        float x, y;
        lightPixelPlace(c, in, &x, &y);
        apply(c, x, y, s, f);
    }
    static void fast(const MP_FilterJobContext& c, float x, float y, const u16* in, u16* out) {
        const float v[3] = {MP_MaxF((float)in[0], 1.0f), MP_MaxF((float)in[1], 1.0f), MP_MaxF((float)in[2], 1.0f)};
        float E[3];
        apply(c, x, y, v, E);
        for (int ch = 0; ch < 3; ++ch) out[ch] = E[ch] <= 0.0f ? 0 : (E[ch] >= 65535.0f ? 65535 : (u16)E[ch]);
    }
};


// ---------------------------------------------------------------------------------------------
// Unmixed rows of centre light: sixteen pixels at a time with the library-exact powf lanes where
// the AVX-512 build runs and they give the library's bits, else pixel by pixel.
void centerLightRows(TaskFuncParams job);
int centreOuterTable(MP_FilterJobContext& c, Params* p);

// Centre light: every channel raised to a power that moves with the distance from the centre,
// 1 on the zone's border. Fields: f[0] c, f[1] e, f[2] centre x, f[3] centre y, f[4] sx,
// f[5] sy, f[6] 1/W, f[7] 1/H, f[8] the outer zone's exponent; i[0] the outer zone's table is
// ready.

struct CenterLight : MP_PointFilterDefaults {
    static constexpr int comboSlot = 4, geometrySlot = 5;
    static constexpr int progressEvery = 4;
    static constexpr MP_TaskFunc simpleWorker = centerLightRows;
    static int prepare(MP_FilterJobContext& c, Params* p, void*) {
        c.f[0] = 2.0f * p->p[0][0] - 1.0f;
        c.f[1] = (1.0f - p->p[1][0]) * 2.0f - 1.0f;
        c.f[2] = p->p[3][0];
        c.f[3] = p->p[3][1];
        lightAspect(c, p->p[2][0], &c.f[4], &c.f[5]);
        c.f[6] = 1.0f / (float)c.width;
        c.f[7] = 1.0f / (float)c.height;
        return centreOuterTable(c, p);
    }
    static float exponent(const MP_FilterJobContext& c, float x, float y) {
        const float dx = (x * c.f[6] - c.f[2]) * c.f[4], dy = (y * c.f[7] - c.f[3]) * c.f[5];
        const float d = sqrtf(dx * dx + dy * dy);
        if (d < 0.5f) {
            const float u = MP_FrameClamp01(1.0f - 2.0f * d);
            return 1.0f - u * c.f[0];
        }
        const float v = MP_FrameClamp01(2.0f * d - 1.0f);
        const float g = 1.0f + v * c.f[1];
        return g * g * g;
    }
    static void effect(const MP_FilterJobContext& c, const float s[3], const u16* in, float f[3]) {
        float x, y;
        lightPixelPlace(c, in, &x, &y);
        const float g = exponent(c, x, y);
        for (int k = 0; k < 3; ++k) f[k] = powf(s[k], g);
    }
    static void fast(const MP_FilterJobContext& c, float x, float y, const u16* in, u16* out) {
        const float g = exponent(c, x, y);
        for (int k = 0; k < 3; ++k) out[k] = (u16)(MP_FrameClamp01(powf(in[k] * MP_SAMPLE_SCALE, g)) * 65535.0f);
    }
};

// ---------------------------------------------------------------------------------------------
// Graduated filters set by a line: squared distance from the infinite line through (x1, y1) and
// (x2, y2), in fractions of the image. Coinciding points measure from the point. Fields:
// f[0] x1, f[1] y1, f[2] dx, f[3] dy, f[4] 1 / L, f[5] 1/W, f[6] 1/H.

void lightLine(MP_FilterJobContext& c, const float* q) {
    c.f[0] = q[0];
    c.f[1] = q[1];
    c.f[2] = q[2] - q[0];
    c.f[3] = q[3] - q[1];
    float L = c.f[2] * c.f[2] + c.f[3] * c.f[3];
    if (L <= 0.0f) L = 0.001f;
    c.f[4] = L;
    c.f[5] = 1.0f / (float)c.width;
    c.f[6] = 1.0f / (float)c.height;
}

inline float lightLineDistance2(const MP_FilterJobContext& c, float x, float y) {
    const float u = x * c.f[5] - c.f[0], v = y * c.f[6] - c.f[1];
    const float lambda = (u * c.f[2] + v * c.f[3]) / c.f[4];
    const float a = u - lambda * c.f[2], b = v - lambda * c.f[3];
    return a * a + b * b;
}

constexpr size_t kLightBlock = 256;


// Colour gradient: toward the pixel's luminance in the tint colour, the more the farther from
// the line; f[7] spread x 2, f[8] k, f[9..11] tint.
void tiltColorRows(TaskFuncParams job);

struct TiltColor : MP_PointFilterDefaults {
    static constexpr int comboSlot = 4, geometrySlot = 5;
    static constexpr MP_TaskFunc simpleWorker = tiltColorRows;
    static int prepare(MP_FilterJobContext& c, Params* p, void*) {
        lightLine(c, p->p[2]);
        c.f[7] = p->p[0][0] * 2.0f * 2.0f;
        c.f[8] = p->p[1][0];
        c.f[9] = p->p[3][2];
        c.f[10] = p->p[3][3];
        c.f[11] = p->p[3][4];
        return MP_SUCCESS;
    }
    static void apply(const MP_FilterJobContext& c, float x, float y, const float S[3], float E[3]) {
        const float t = MP_MinF(sqrtf(lightLineDistance2(c, x, y)) * c.f[7], 1.0f);
        const Params* p = c.params;
        const float Y = p->lumr * S[0] + p->lumg * S[1] + p->lumb * S[2];
        for (int k = 0; k < 3; ++k) E[k] = (1.0f - t) * S[k] + t * Y * c.f[9 + k];
        const float k = c.f[8];
        const float f = (Y / (p->lumr * E[0] + p->lumg * E[1] + p->lumb * E[2] + 0.001f)) * k + (1.0f - k);
        for (int ch = 0; ch < 3; ++ch) E[ch] = MP_MinF(E[ch] * f, 1.0f);
    }
    static void effect(const MP_FilterJobContext& c, const float s[3], const u16* in, float f[3]) {
        float x, y;
        lightPixelPlace(c, in, &x, &y);
        apply(c, x, y, s, f);
    }
    static void fast(const MP_FilterJobContext& c, float x, float y, const u16* in, u16* out) {
        const float S[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
        float E[3];
        apply(c, x, y, S, E);
        for (int k = 0; k < 3; ++k) out[k] = (u16)(MP_FrameClamp01(E[k]) * 65535.0f);
    }
};


// Brightness gradient: a gamma curve faded in with the distance from the line; f[7] softness
// exponent e, f[12] gamma (read by the table workers).

// The unmixed rows' whole-number powers of every sample under the gamma in the key, kept between
// runs (moving the line or the softness leaves the gamma alone); only this file writes them, and
// the engine guard keeps runs apart.
alignas(64) i32 g_tiltGammaInt[65536];
MP_KeptTableKey g_tiltGammaKey;

void tiltGammaIntTableWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    // Entry 0 follows the formula at 0 (black stays black), as on the mixing path.
    if (lightPowLanes()) {
        lightPowTableLanes<true>(g_tiltGammaInt, c.f[12], job.ystart, job.yend);
        return;
    }
    for (u32 i = job.ystart; i < job.yend; ++i)
        g_tiltGammaInt[i] = (i32)(powf((float)i * MP_SAMPLE_SCALE, c.f[12]) * 65535.0f);
}

void tiltGammaFloatTableWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    if (lightPowLanes()) {
        lightPowTableLanes<false>(MP_LevelTable, c.f[12], job.ystart, job.yend);
        return;
    }
    for (u32 i = job.ystart; i < job.yend; ++i) MP_LevelTable[i] = powf((float)i * MP_SAMPLE_SCALE, c.f[12]);
}

void tiltGammaRows(TaskFuncParams job);

struct TiltGamma : MP_PointFilterDefaults {
    static constexpr int comboSlot = 3, geometrySlot = 4;
    static constexpr MP_TaskFunc simpleWorker = tiltGammaRows;
    static int prepare(MP_FilterJobContext& c, Params* p, void*) {
        lightLine(c, p->p[2]);
        const float b = (1.0f - p->p[0][0]) * 1.8f + 0.1f;
        c.f[12] = b <= 1.0f ? b : b * b * b;
        c.f[7] = (p->p[1][0] * 2.0f + 1.0f) * 0.5f;
        MP_JobContext = c;
        if (MP_FrameNeedsFullMix(p, c.blendMode, c.opacity))
            return MP_FrameTablePass(tiltGammaFloatTableWorker, p, MP_FrameAllThreadJobs());
        const float key[1] = {c.f[12]};
        if (g_tiltGammaKey.matches(key, 1)) return MP_SUCCESS;
        g_tiltGammaKey.clear();
        const int rc = MP_FrameTablePass(tiltGammaIntTableWorker, p, MP_FrameAllThreadJobs());
        if (rc == MP_SUCCESS) g_tiltGammaKey.keep(key, 1);
        return rc;
    }
    static float share(const MP_FilterJobContext& c, float x, float y) {
        return MP_MinF(powf(lightLineDistance2(c, x, y), c.f[7]), 1.0f);
    }
    static void effect(const MP_FilterJobContext& c, const float s[3], const u16* in, float f[3]) {
        float x, y;
        lightPixelPlace(c, in, &x, &y);
        const float t = share(c, x, y);
        for (int k = 0; k < 3; ++k)
            f[k] = t * MP_LevelTable[(u32)(int)(s[k] * 65535.0f) & 0xFFFFu] + (1.0f - t) * s[k];
    }
};


// The lane code three times: one lane (the Scalar level), AVX2 and AVX-512.
#define MP_LANES_PREFIX light_lanes
#define MP_LANES_BODY "filters/light/mp_light_lanes.h"
#include "framework/mp_lanes_builds.h"


void vignetteRows(TaskFuncParams job) { MP_LANES_CALL(light_lanes, lnVignetteRows, job); }
void tiltColorRows(TaskFuncParams job) { MP_LANES_CALL(light_lanes, lnTiltColorRows, job); }
void tiltGammaRows(TaskFuncParams job) { MP_LANES_CALL(light_lanes, lnTiltGammaRows, job); }
// The log2 of every sample that centre light's sixteen-pixel rows read (lnFillCentreLog2): it
// depends on nothing else, so it is filled once, by the first rows that need it (the others wait).
alignas(64) double g_centreLog2[65536];

// The table of lnFillCentreLog2 one sample at a time with the same steps and fused operations
// (for processors without AVX-512; call only where the processor has FMA).
__attribute__((target("fma"))) void centreFillLog2(double* table) {
    const auto d = [](unsigned long long bits) { return std::bit_cast<double>(bits); };
    for (u32 s = 1; s < 65536; ++s) {
        // x = 2^k z with z near the centre c of one of sixteen intervals, r = z / c - 1.
        const u32 ix = std::bit_cast<u32>((float)s * MP_SAMPLE_SCALE);
        const u32 tmp = ix - 0x3f330000u;
        const u32 i = (tmp >> 19) & 15u;
        const u32 top = tmp & 0xff800000u;
        const double z = (double)std::bit_cast<float>(ix - top);
        const double k = (double)((i32)top >> 23);
        const double r = __builtin_fma(z, d(MP_kPowInvC[i]), -1.0);
        const double y0 = k + d(MP_kPowLog2C[i]);
        const double a = __builtin_fma(r, d(0x3fd27616c9496e0bull), d(0xbfd71969a075c67aull));
        const double b = __builtin_fma(r, d(0x3fdec70a6ca7baddull), d(0xbfe7154748bef6c8ull));
        const double r2 = r * r;
        const double q = __builtin_fma(r2, b, __builtin_fma(r, d(0x3ff71547652ab82bull), y0));
        table[s] = __builtin_fma(a, r2 * r2, q);
    }
    table[0] = __builtin_nan("");
}

const double* centreLog2Table() {
    static const bool filled =
        (MP_SimdLevelInUse() == MP_SimdLevel::AVX512 ? light_lanes_avx512::lnFillCentreLog2(g_centreLog2)
                                                     : centreFillLog2(g_centreLog2),
         true);
    (void)filled;
    return g_centreLog2;
}

bool centreUsesLanes() { return lightPowLanes(); }

// Whether the rows take the AVX2 build's powf lanes (lnCenterLightRows8): the AVX2 build runs,
// the processor has FMA and the lanes give the running library's bits (checked once).
bool centreLanes8Match() {
    static const bool match = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") &&
                              light_lanes_avx2::lnCentreLanes8Match(centreLog2Table());
    return match;
}

bool centreUsesLanes8() {
    return MP_FrameUseAVX2() && MP_SimdLevelInUse() != MP_SimdLevel::Scalar && centreLanes8Match();
}

// The 16-bit powers of every sample under the outer zone's exponent (distance 1 and beyond, where
// every pixel has the same one), for the settings in the key; only this file writes them, and
// the engine guard keeps runs apart.
alignas(64) u16 g_centreOuter[65536];
MP_KeptTableKey g_centreOuterKey;

void centreOuterWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    if (centreUsesLanes())
        light_lanes_avx512::lnFillCentreOuter(centreLog2Table(), c.f[8], job.ystart, job.yend, g_centreOuter);
    else
        light_lanes_avx2::lnFillCentreOuter8(centreLog2Table(), c.f[8], job.ystart, job.yend, g_centreOuter);
}

// Fills the outer zone's table where the lane rows run, the exponent is one they compute (in
// (0, 8], not 1) and a corner of the image lies in the zone; the rows use it for blocks whose
// sixteen exponents all equal it, so the samples are the same either way.
int centreOuterTable(MP_FilterJobContext& c, Params* p) {
    c.i[0] = 0;
    const float g1 = 1.0f + c.f[1];
    const float g = g1 * g1 * g1;
    c.f[8] = g;
    if (!(centreUsesLanes() || centreUsesLanes8()) || MP_FrameNeedsFullMix(p, c.blendMode, c.opacity) ||
        !(g > 0.0f && g <= 8.0f) ||
        g == 1.0f)
        return MP_SUCCESS;
    bool reaches = false;
    for (const float y : {0.0f, (float)(c.height - 1)})
        for (const float x : {0.0f, (float)(c.width - 1)}) {
            const float dx = (x * c.f[6] - c.f[2]) * c.f[4], dy = (y * c.f[7] - c.f[3]) * c.f[5];
            reaches = reaches || sqrtf(dx * dx + dy * dy) >= 1.0f;
        }
    if (!reaches) return MP_SUCCESS;
    centreLog2Table();
    const float key[1] = {g};
    if (!g_centreOuterKey.matches(key, 1)) {
        g_centreOuterKey.clear();
        MP_JobContext = c;
        const int rc = MP_FrameTablePass(centreOuterWorker, p, MP_FrameTableJobs(), 4096);
        if (rc != MP_SUCCESS) return rc;
        g_centreOuterKey.keep(key, 1);
    }
    c.i[0] = 1;
    return MP_SUCCESS;
}

void centerLightRows(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    if (centreUsesLanes())
        light_lanes_avx512::lnCenterLightRows(job, centreLog2Table(), c.i[0] ? g_centreOuter : nullptr);
    else if (centreUsesLanes8())
        light_lanes_avx2::lnCenterLightRows8(job, centreLog2Table(), c.i[0] ? g_centreOuter : nullptr);
    else
        lightFastRows<CenterLight>(job);
}

}  // namespace

// Whether centre light's AVX2 powf lanes give the running library's bits (false where the
// processor lacks AVX2 or FMA); its rows take them only then.
bool MP_CentreLightLanes8MatchLibrary() { return centreLanes8Match(); }

int MP_calcPixelVignette(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return MP_RunPointFilter<Vignette>(width, height, src, dst, params);
}

int MP_calcPixelCenterLight(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return MP_RunPointFilter<CenterLight>(width, height, src, dst, params);
}

int MP_calcPixelTiltColor(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return MP_RunPointFilter<TiltColor>(width, height, src, dst, params);
}

int MP_calcPixelTiltGamma(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return MP_RunPointFilter<TiltGamma>(width, height, src, dst, params);
}
