// Rainbow: the upper half of a ring whose colours come from a 23-stop ramp across its width, its
// brightness rising from the ring's edges to its middle, both ends faded out and slow angular
// ripples in the width profile and the whiteness. The colour is added to the picture; pixels
// below the ring's centre are never touched.
#include <algorithm>
#include <cmath>

#include "core/mp_helpers.h"
#include "core/mp_math_lanes.h"
#include "core/mp_sampler_lanes.h"
#include "core/mp_simd_level.h"
#include "framework/mp_frame.h"
#include "framework/mp_drivers.h"

namespace {

constexpr u8 kRainbowRamp[23][3] = {
    {0, 0, 0},       {135, 2, 127},   {125, 6, 182},  {69, 21, 228},  {18, 57, 244},  {8, 118, 249},
    {4, 183, 238},   {5, 229, 203},   {9, 248, 143},  {27, 253, 78},  {70, 254, 31},  {135, 254, 10},
    {196, 252, 5},   {235, 247, 4},   {250, 234, 4},  {253, 209, 4},  {254, 172, 5},  {254, 126, 11},
    {253, 83, 19},   {253, 49, 25},   {250, 26, 21},  {176, 12, 12},  {0, 0, 0}};
constexpr float kRainbowPi = 3.1415927f;

// The brightness across the ring, x^0.85 of the sample values; it has no settings, so the first
// run fills it and later runs keep it.
float g_RainbowEnvelope[65536];
bool g_RainbowEnvelopeFilled = false;

void rainbowTableWorker(TaskFuncParams job) {
    for (u32 i = job.ystart; i < job.yend; ++i) g_RainbowEnvelope[i] = powf((float)i * MP_SAMPLE_SCALE, 0.85f);
}

// Context fields: f[0] I, f[1] q, f[2] L, f[3] E, f[4] cx, f[5] cy, f[6] Ro^2, f[7] Ri^2,
// f[8] 1/Ro^2, f[9] 1/(2 - 2q), f[10] Ro.
inline bool rainbowAdd(const MP_FilterJobContext& c, float x, float y, float add[3]) {
    const float dx = c.f[4] - x, dy = c.f[5] - y;
    const float d2 = dx * dx + dy * dy;
    if (!(c.f[7] < d2 && d2 < c.f[6])) return false;
    const float a = atan2f(dy, dx) / kRainbowPi;
    const float L = c.f[2], E = c.f[3], q = c.f[1];
    if (a < L || a > 1.0f - E) return false;
    const float u = (sqrtf(d2 * c.f[8]) * (2.0f - q) - q) * c.f[9];
    const float e = (sinf(6.35f * kRainbowPi * a) + cosf(5.39f * kRainbowPi * a)) * 0.03f + 1.0f;
    float u1;
    if (u - 0.5f > 0.0f)
        u1 = powf((u - 0.5f) * 2.0f, e) * 0.5f + 0.5f;
    else
        u1 = 0.5f - powf(MP_MaxF((0.5f - u) * 2.0f, 0.0f), e) * 0.5f;
    const float s = std::clamp(22.0f * u1, 0.0f, 22.0f);
    float env = g_RainbowEnvelope[(u32)(int)((1.0f - fabsf(s - 11.0f) * 0.0909091f) * 65535.0f) & 0xFFFFu];
    const int i = std::min((int)s, 21);
    const float f = s - (float)i;
    if (a < L + 0.1f) env = env * powf(MP_MaxF((a - L) * 10.0f, 0.0f), 0.75f);
    // The far end's base can fall a rounding step below 0 at a = 1 - E: 0 there, not a NaN.
    if (a > 0.9f - E) env = env * powf(MP_MaxF(1.0f - (a - (0.9f - E)) * 10.0f, 0.0f), 0.75f);
    const float h = ((sinf(7.31f * kRainbowPi * a) + cosf(5.73f * kRainbowPi * a)) * 0.5f * 0.29f + 0.3f) * env;
    for (int k = 0; k < 3; ++k) {
        const float C = ((1.0f - f) * (float)kRainbowRamp[i][k] + f * (float)kRainbowRamp[i + 1][k]) / 256.0f;
        add[k] = ((1.0f - h) * C + 0.5f * h) * env * c.f[0];
    }
    return true;
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"

// Which library functions have lanes with the library's bits.
struct RainbowExact {
    bool atan2, sinCos, pow;
};

// A scalar library function on the lanes of `m` alone (the others 0): the same call on the same
// floats as the scalar code.
MP_SAMPLER_AVX512 inline __m512 rainbowLanes(float (*f)(float), __m512 a, __mmask16 m) {
    alignas(64) float va[16];
    _mm512_store_ps(va, _mm512_maskz_mov_ps(m, a));
    for (unsigned b = m; b; b &= b - 1) {
        const int k = __builtin_ctz(b);
        va[k] = f(va[k]);
    }
    return _mm512_load_ps(va);
}
MP_SAMPLER_AVX512 inline __m512 rainbowLanes(float (*f)(float, float), __m512 a, __m512 b, __mmask16 m) {
    alignas(64) float va[16], vb[16];
    _mm512_store_ps(va, _mm512_maskz_mov_ps(m, a));
    _mm512_store_ps(vb, b);
    for (unsigned bits = m; bits; bits &= bits - 1) {
        const int k = __builtin_ctz(bits);
        va[k] = f(va[k], vb[k]);
    }
    return _mm512_load_ps(va);
}

// rainbowAdd and the store of rainbowRows for sixteen pixels x .. x + 15 of a row whose centre
// distance is dy, lane by lane in the scalar float order; the angle, its sines and cosines and
// the powers sixteen at a time where that gives the library's bits (exact).
MP_SAMPLER_AVX512 void rainbowPixels16(const MP_FilterJobContext& c, size_t x, float dy, const u16* in, u16* out,
                                       RainbowExact exact) {
    const __m512 fx = _mm512_add_ps(_mm512_set1_ps((float)x),
                                    _mm512_setr_ps(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
    const __m512 dx = _mm512_sub_ps(_mm512_set1_ps(c.f[4]), fx), vdy = _mm512_set1_ps(dy);
    const __m512 d2 = _mm512_add_ps(_mm512_mul_ps(dx, dx), _mm512_set1_ps(dy * dy));
    const __mmask16 ring = _mm512_cmp_ps_mask(_mm512_set1_ps(c.f[7]), d2, _CMP_LT_OQ) &
                           _mm512_cmp_ps_mask(d2, _mm512_set1_ps(c.f[6]), _CMP_LT_OQ);
    if (!ring) {
        if (out != in) std::copy(in, in + 48, out);
        return;
    }
    const float L = c.f[2], E = c.f[3], q = c.f[1];
    const __m512 angle = exact.atan2 ? MP_Atan2Lanes16(vdy, dx) : rainbowLanes(atan2f, vdy, dx, ring);
    const __m512 a = _mm512_div_ps(angle, _mm512_set1_ps(kRainbowPi));
    const __mmask16 on = ring & _mm512_cmp_ps_mask(a, _mm512_set1_ps(L), _CMP_NLT_UQ) &
                         _mm512_cmp_ps_mask(a, _mm512_set1_ps(1.0f - E), _CMP_NGT_UQ);
    if (!on) {
        if (out != in) std::copy(in, in + 48, out);
        return;
    }
    const __m512 one = _mm512_set1_ps(1.0f), half = _mm512_set1_ps(0.5f), zero = _mm512_setzero_ps();
    const __m512 u = _mm512_mul_ps(
        _mm512_sub_ps(_mm512_mul_ps(_mm512_sqrt_ps(_mm512_mul_ps(d2, _mm512_set1_ps(c.f[8]))),
                                    _mm512_set1_ps(2.0f - q)),
                      _mm512_set1_ps(q)),
        _mm512_set1_ps(c.f[9]));
    const auto wave = [&](float ks, float kc) MP_SAMPLER_AVX512 {
        const __m512 as = _mm512_mul_ps(_mm512_set1_ps(ks * kRainbowPi), a);
        const __m512 ac = _mm512_mul_ps(_mm512_set1_ps(kc * kRainbowPi), a);
        if (exact.sinCos) return _mm512_add_ps(MP_SinCosLanes16(as, false), MP_SinCosLanes16(ac, true));
        return _mm512_add_ps(rainbowLanes(sinf, as, on), rainbowLanes(cosf, ac, on));
    };
    // Lanes off the ring raise 1 (no library call on their behalf).
    const auto power = [&](__m512 x, __m512 y, __mmask16 m) MP_SAMPLER_AVX512 {
        return exact.pow ? MP_PowLanes16(_mm512_mask_mov_ps(one, m, x), y) : rainbowLanes(powf, x, y, m);
    };
    const __m512 e = _mm512_add_ps(_mm512_mul_ps(wave(6.35f, 5.39f), _mm512_set1_ps(0.03f)), one);
    const __m512 two = _mm512_set1_ps(2.0f);
    const __m512 um = _mm512_sub_ps(u, half);
    const __mmask16 upper = _mm512_cmp_ps_mask(um, zero, _CMP_GT_OQ);
    const __m512 base = _mm512_mask_blend_ps(upper, _mm512_max_ps(_mm512_mul_ps(_mm512_sub_ps(half, u), two), zero),
                                             _mm512_mul_ps(um, two));
    const __m512 pw = _mm512_mul_ps(power(base, e, on), half);
    const __m512 u1 = _mm512_mask_blend_ps(upper, _mm512_sub_ps(half, pw), _mm512_add_ps(pw, half));
    // std::clamp(22 u1, 0, 22): 0 below 0, 22 above 22, else the value (also NaN).
    __m512 s = _mm512_mul_ps(_mm512_set1_ps(22.0f), u1);
    s = _mm512_mask_blend_ps(_mm512_cmp_ps_mask(_mm512_set1_ps(22.0f), s, _CMP_LT_OQ), s, _mm512_set1_ps(22.0f));
    s = _mm512_mask_blend_ps(_mm512_cmp_ps_mask(s, zero, _CMP_LT_OQ), s, zero);
    const __m512 ei = _mm512_mul_ps(
        _mm512_sub_ps(one, _mm512_mul_ps(_mm512_abs_ps(_mm512_sub_ps(s, _mm512_set1_ps(11.0f))),
                                         _mm512_set1_ps(0.0909091f))),
        _mm512_set1_ps(65535.0f));
    const __m512i idx = _mm512_and_si512(_mm512_cvttps_epi32(ei), _mm512_set1_epi32(0xFFFF));
    // The envelope's entry: one read of sixteen table entries costs less than the power lanes.
    __m512 env = _mm512_mask_i32gather_ps(zero, on, idx, g_RainbowEnvelope, 4);
    const __m512i i = _mm512_min_epi32(_mm512_cvttps_epi32(s), _mm512_set1_epi32(21));
    const __m512 f = _mm512_sub_ps(s, _mm512_cvtepi32_ps(i));
    const __m512 k10 = _mm512_set1_ps(10.0f), k075 = _mm512_set1_ps(0.75f);
    const __mmask16 near = on & _mm512_cmp_ps_mask(a, _mm512_set1_ps(L + 0.1f), _CMP_LT_OQ);
    if (near) {
        const __m512 t = _mm512_max_ps(_mm512_mul_ps(_mm512_sub_ps(a, _mm512_set1_ps(L)), k10), zero);
        env = _mm512_mask_mul_ps(env, near, env, power(t, k075, near));
    }
    const __mmask16 far = on & _mm512_cmp_ps_mask(a, _mm512_set1_ps(0.9f - E), _CMP_GT_OQ);
    if (far) {
        const __m512 t = _mm512_max_ps(
            _mm512_sub_ps(one, _mm512_mul_ps(_mm512_sub_ps(a, _mm512_set1_ps(0.9f - E)), k10)), zero);
        env = _mm512_mask_mul_ps(env, far, env, power(t, k075, far));
    }
    const __m512 h = _mm512_mul_ps(
        _mm512_add_ps(_mm512_mul_ps(_mm512_mul_ps(wave(7.31f, 5.73f), half), _mm512_set1_ps(0.29f)),
                      _mm512_set1_ps(0.3f)),
        env);
    __m512i v[3];
    MP_LoadRGB48x16(in, v);
    const __m512 f1 = _mm512_sub_ps(one, f), h1 = _mm512_sub_ps(one, h), hh = _mm512_mul_ps(half, h);
    const __m512 gain = _mm512_set1_ps(c.f[0]), k65535 = _mm512_set1_ps(65535.0f), inv256 = _mm512_set1_ps(256.0f);
    const __m512i i1 = _mm512_add_epi32(i, _mm512_set1_epi32(1));
    for (int k = 0; k < 3; ++k) {
        alignas(64) float ramp[32] = {};
        for (int j = 0; j < 23; ++j) ramp[j] = (float)kRainbowRamp[j][k];
        const __m512 lo = _mm512_load_ps(ramp), hi = _mm512_load_ps(ramp + 16);
        const __m512 C = _mm512_div_ps(_mm512_add_ps(_mm512_mul_ps(f1, _mm512_permutex2var_ps(lo, i, hi)),
                                                     _mm512_mul_ps(f, _mm512_permutex2var_ps(lo, i1, hi))),
                                       inv256);
        const __m512 add = _mm512_mul_ps(_mm512_mul_ps(_mm512_add_ps(_mm512_mul_ps(h1, C), hh), env), gain);
        const __m512i sum = _mm512_add_epi32(v[k], _mm512_cvttps_epi32(_mm512_mul_ps(add, k65535)));
        v[k] = _mm512_mask_min_epi32(v[k], on, sum, _mm512_set1_epi32(65535));
    }
    MP_StoreRGB48x16(out, v[0], v[1], v[2]);
}
#pragma GCC diagnostic pop

void rainbowRows(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t w = c.width;
    const bool wide = MP_SimdLevelInUse() == MP_SimdLevel::AVX512;
    const RainbowExact exact = {wide && MP_Atan2LanesMatchLibrary(), wide && MP_SinCosLanesMatchLibrary(),
                                wide && MP_PowLanesMatchLibrary()};
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * w * 3;
        u16* out = c.destination + (size_t)y * w * 3;
        const float dy = c.f[5] - (float)y;
        // Rows below the centre or beyond the outer radius get nothing.
        if (dy < 0.0f || dy * dy >= c.f[6]) {
            if (out != in) std::copy(in, in + w * 3, out);
            continue;
        }
        size_t x = 0;
        if (wide)
            for (; x + 16 <= w; x += 16, in += 48, out += 48) rainbowPixels16(c, x, dy, in, out, exact);
        for (; x < w; ++x, in += 3, out += 3) {
            float add[3];
            if (rainbowAdd(c, (float)x, (float)y, add)) {
                for (int k = 0; k < 3; ++k) out[k] = (u16)std::min((int)in[k] + (int)(add[k] * 65535.0f), 65535);
            } else if (out != in) {
                out[0] = in[0];
                out[1] = in[1];
                out[2] = in[2];
            }
        }
    }
}

struct Rainbow : MP_PointFilterDefaults {
    static constexpr int comboSlot = 6, geometrySlot = 7;
    static constexpr MP_TaskFunc simpleWorker = rainbowRows;
    static int prepare(MP_FilterJobContext& c, Params* p, void*) {
        const float I = p->p[0][0], Rad = p->p[1][0];
        const float q = 1.0f - (0.24f * p->p[2][0] + 0.01f);
        c.f[0] = I;
        c.f[1] = q;
        c.f[2] = 0.4f * p->p[3][0];
        c.f[3] = 0.5f - (0.4f * p->p[4][0] + 0.1f);
        const float M = MP_MaxF((float)c.width, (float)c.height);
        c.f[4] = (float)c.width * p->p[5][0];
        c.f[5] = (float)c.height * (p->p[5][1] + 0.3f);
        const float Ro = (2.0f - q) * M * 0.5f * (2.0f * Rad), Ri = q * M * 0.5f * (2.0f * Rad);
        c.f[6] = Ro * Ro;
        c.f[7] = Ri * Ri;
        c.f[8] = c.f[6] != 0.0f ? 1.0f / c.f[6] : 1.0f;
        c.f[9] = 1.0f / (2.0f - 2.0f * q);
        c.f[10] = Ro;
        if (g_RainbowEnvelopeFilled) return MP_SUCCESS;
        MP_JobContext = c;
        const int rc = MP_FrameTablePass(rainbowTableWorker, p, MP_FrameAllThreadJobs());
        g_RainbowEnvelopeFilled = rc == MP_SUCCESS;
        return rc;
    }
    static void effect(const MP_FilterJobContext& c, const float s[3], const u16* in, float f[3]) {
        const size_t i = (size_t)(in - c.source) / 3;
        const size_t row = i / c.width;
        float add[3];
        f[0] = s[0];
        f[1] = s[1];
        f[2] = s[2];
        if (rainbowAdd(c, (float)(i - row * c.width), (float)row, add))
            for (int k = 0; k < 3; ++k) f[k] = MP_MinF(s[k] + add[k], 1.0f);
    }
};

}  // namespace

int MP_calcPixelRegenbogen(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    MP_EngineGuard guard;
    return MP_RunPointFilter<Rainbow>(width, height, src, dst, params);
}
