// Colour look-up tables: application to an image and computation from the LUT settings.
#include "services/mp_lut.h"

#include <algorithm>
#include <cmath>

#include "core/mp_blend.h"
#include "core/mp_helpers.h"
#include "core/mp_settings.h"
#include "core/mp_tasks.h"

namespace {

constexpr float kScale = 1.5259022e-5f;  // single-precision value nearest 1/65535

inline float clamp01(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }

// ---------------------------------------------------------------------------------------------
// Application.

struct ApplyJob {
    int width = 0, height = 0, n = 0, blendMode = 0;
    const float* lut = nullptr;
    u16* image = nullptr;
};
ApplyJob g_apply;

template <bool Blend>
void applyWorker(TaskFuncParams job) {
    const ApplyJob& a = *static_cast<const ApplyJob*>(job.context);
    const int N = a.n;
    const float top = (float)(N - 1);
    const float* L = a.lut;
    const size_t W = (size_t)a.width;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        u16* px = a.image + (size_t)y * W * 3;
        for (size_t x = 0; x < W; ++x, px += 3) {
            const float v[3] = {px[0] * kScale, px[1] * kScale, px[2] * kScale};
            int lo[3], hi[3];
            float f[3];
            for (int k = 0; k < 3; ++k) {
                const float u = v[k] * top;
                const int t = (int)u;
                lo[k] = t < N - 1 ? t : N - 1;
                hi[k] = lo[k] + 1 < N - 1 ? lo[k] + 1 : N - 1;
                f[k] = u - (float)t;
            }
            auto node = [&](int ir, int ig, int ib) { return L + (((size_t)ib * N + ig) * N + ir) * 3; };
            float out[3];
            for (int ch = 0; ch < 3; ++ch) {
                float c[2][2];  // [green lo/hi][blue lo/hi] after the red step
                for (int gi = 0; gi < 2; ++gi)
                    for (int bi = 0; bi < 2; ++bi) {
                        const int g = gi ? hi[1] : lo[1], b = bi ? hi[2] : lo[2];
                        c[gi][bi] = (1.0f - f[0]) * node(lo[0], g, b)[ch] + f[0] * node(hi[0], g, b)[ch];
                    }
                const float b0 = (1.0f - f[1]) * c[0][0] + f[1] * c[1][0];
                const float b1 = (1.0f - f[1]) * c[0][1] + f[1] * c[1][1];
                out[ch] = (1.0f - f[2]) * b0 + f[2] * b1;
            }
            if (Blend) MP_BlendPixelByMode(out, v, out, a.blendMode);
            for (int k = 0; k < 3; ++k) px[k] = (u16)(clamp01(out[k]) * 65535.0f);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Calculation.

struct CalcJob {
    int n = 0;
    const float* source = nullptr;
    float* result = nullptr;
    SLutCalcSettings s{};
};
CalcJob g_calc;

inline bool off(float v, float neutral) { return fabsf(v - neutral) > 0.001f; }

void calcWorker(TaskFuncParams job) {
    const CalcJob& j = *static_cast<const CalcJob*>(job.context);
    const SLutCalcSettings& S = j.s;
    const int N = j.n;
    // Switches and derived values, once per band.
    const bool compression = off(S.m_fCompression, 0.0f);
    const bool brightness = off(S.m_fBrightness, 0.5f);
    const bool contrast = off(S.m_fContrast, 0.5f);
    const bool saturation = off(S.m_fSaturation, 0.5f);
    const bool levels = off(S.m_fBlackPoint, 0.0f) || off(S.m_fWhitePoint, 1.0f);
    const bool darkGain = off(S.m_fBalanceBlack, 0.5f);
    const bool brightGain = off(S.m_fBalanceWhite, 0.5f);
    const bool pLights = off(S.m_fProtectLights, 0.0f), pMid = off(S.m_fProtectMidtones, 0.0f),
               pShadows = off(S.m_fProtectShadows, 0.0f), pSat = off(S.m_fProtectSaturation, 0.0f),
               pSkin = off(S.m_fProtectSkin, 0.0f), pSky = off(S.m_fProtectSky, 0.0f),
               pOrganic = off(S.m_fProtectOrganic, 0.0f);
    const bool needHSV = brightness || contrast || darkGain || brightGain || pLights || pMid || pShadows || pSat ||
                         pSkin || pSky || pOrganic;
    const float sI = sqrtf(S.m_fIntensity);
    const float b = 2.0f * S.m_fBrightness;
    const float kc = 2.0f * S.m_fContrast - 1.0f;
    float q = 2.0f * S.m_fSaturation;
    if (q > 1.0f) q = powf(q, 2.5f);
    const float top = (float)(N - 1);
    for (int ib = (int)job.ystart; ib < (int)job.yend; ++ib)
        for (int ig = 0; ig < N; ++ig)
            for (int ir = 0; ir < N; ++ir) {
                const size_t at = (((size_t)ib * N + ig) * N + ir) * 3;
                const float x0[3] = {(float)ir / top, (float)ig / top, (float)ib / top};
                float H0 = 0.0f, S0 = 0.0f, V0 = 0.0f;
                if (needHSV) MP_RGBToHSV(x0[0], x0[1], x0[2], &H0, &S0, &V0);
                float X[3];
                for (int k = 0; k < 3; ++k) X[k] = x0[k] + sI * (j.source[at + k] - x0[k]);
                if (compression) {
                    const float c = S.m_fCompression;
                    const float m = (X[0] + X[1] + X[2]) * 0.333333f;
                    const float w = 1.0f - 2.0f * fabsf(0.5f - m);
                    float h, sl, L;
                    MP_RGBToHSL(X[0], X[1], X[2], &h, &sl, &L);
                    const float L2 = clamp01(((1.0f - c) * L + 0.5f * c) * w + (1.0f - w) * L);
                    if (sl == 0.0f)
                        X[0] = X[1] = X[2] = L2;
                    else
                        MP_HSLToRGB(h, sl, L2, &X[0], &X[1], &X[2]);
                }
                if (brightness) {
                    if (b > 1.0f) {
                        const float f = (b - 1.0f) * 0.75f * V0;
                        for (float& v : X) v = clamp01(v * (1.0f - f) + f);
                    } else {
                        const float f = 1.0f - (1.0f - V0 * V0) * (1.0f - b);
                        for (float& v : X) v = clamp01(v * f);
                    }
                }
                if (contrast) {
                    const float g = sqrtf(1.0f - 2.0f * fabsf(V0 - 0.5f)) * kc;
                    for (float& v : X) v = clamp01((v - 0.5f) * g + v);
                }
                if (saturation) {
                    const float m = (X[0] + X[1] + X[2]) * 0.333333f;
                    for (float& v : X) v = clamp01((v - m) * q + m);
                }
                if (levels) {
                    const float lo = std::max(S.m_fBlackPoint * 0.4999f, 0.001f);
                    const float hi = std::min(S.m_fWhitePoint * 0.4999f + 0.5001f, 1.0f);
                    const float m = std::max((X[0] + X[1] + X[2]) * 0.333333f, 0.001f);
                    const float t = (m - lo) * (1.0f / (hi - lo));
                    const float w = 1.0f - 2.0f * fabsf(m - 0.5f);
                    for (float& v : X) v = clamp01(w * v * t / m + (1.0f - w) * v);
                }
                if (darkGain) {
                    const float f = (S.m_fBalanceBlack - 0.5f) * 3.0f + 1.0f;
                    const float p = (1.0f - V0) * (1.0f - V0);
                    for (float& v : X) v = clamp01(p * v * f + (1.0f - p) * v);
                }
                if (brightGain) {
                    const float f = (S.m_fBalanceWhite - 0.5f) * 3.0f + 1.0f;
                    const float p = V0 * V0 * (1.0f - V0);
                    for (float& v : X) v = clamp01(p * v * f + (1.0f - p) * v);
                }
                auto protect = [&](float a) {
                    for (int k = 0; k < 3; ++k) X[k] = (1.0f - a) * X[k] + a * x0[k];
                };
                if (pLights) protect(V0 * S.m_fProtectLights);
                if (pMid) protect((1.0f - 2.0f * fabsf(V0 - 0.5f)) * S.m_fProtectMidtones);
                if (pShadows) protect((1.0f - V0) * S.m_fProtectShadows);
                if (pSat) protect(S0 * S.m_fProtectSaturation);
                if (pSkin) protect(MP_CalcSkinMembership(H0, S0, V0, S.m_fProtectSkin) * S.m_fProtectSkin);
                if (pSky) {
                    float a = 0.0f;
                    if (H0 >= 0.47999996f && H0 <= 0.718f)
                        a = sqrtf((1.0f - fabsf(0.599f - H0) / 0.119f) * S0) * S.m_fProtectSky;
                    protect(a);
                }
                if (pOrganic) {
                    const float Hd = H0 * 360.0f;
                    if (Hd > 50.0f && Hd < 170.0f)
                        protect(sqrtf(sqrtf((1.0f - fabsf(110.0f - Hd) / 60.0f) * S0)) * S.m_fProtectOrganic);
                }
                for (int k = 0; k < 3; ++k) j.result[at + k] = clamp01(sI * X[k] + (1.0f - sI) * x0[k]);
            }
}

}  // namespace

void MP_calcLUTtoImage(int width, int height, int n, const float* lut, int blendMode, u16* image) {
    if (width < 1 || height < 1 || n < 1 || !lut || !image) return;
    MP_EngineGuard guard;
    const double start = MP_TimerNow();
    g_apply.width = width;
    g_apply.height = height;
    g_apply.n = n;
    g_apply.lut = lut;
    g_apply.blendMode = blendMode;
    g_apply.image = image;
    TaskFuncParams templ{};
    templ.context = &g_apply;
    (void)MP_RunBands(blendMode > 0 ? applyWorker<true> : applyWorker<false>, templ, height, 1, 0, false);
    MP_DebugPrintf("%11.4f ms MP_calcLUTtoImage \r\n", MP_TimerElapsedMs(start));
}

void MP_calcLUTtoLUTCalcWith(int n, const float* source, float* result, const SLutCalcSettings& settings) {
    if (n < 2 || !source || !result) return;
    MP_EngineGuard guard;
    const double start = MP_TimerNow();
    g_calc.n = n;
    g_calc.source = source;
    g_calc.result = result;
    g_calc.s = settings;
    TaskFuncParams templ{};
    templ.context = &g_calc;
    (void)MP_RunBands(calcWorker, templ, n, 1, 0, false);
    MP_DebugPrintf("%11.4f ms MP_calcLUTtoLUTCalc \r\n", MP_TimerElapsedMs(start));
}

void MP_calcLUTtoLUTCalc(int n, const float* source, float* result, float intensity, float brightness, float contrast,
                         float saturation, float compression, float whitePoint, float blackPoint, float balanceBlack,
                         float balanceWhite, float balanceRed, float balanceGreen, float balanceBlue,
                         float balanceColorTemp, float balanceHue, float shadowRed, float shadowGreen,
                         float shadowBlue, float shadowColorTemp, float shadowHue, float lightRed, float lightGreen,
                         float lightBlue, float lightColorTemp, float lightHue, int colorSpace, float redHue,
                         float redSaturation, float redBrightness, float redContrast, float yellowHue,
                         float yellowSaturation, float yellowBrightness, float yellowContrast, float greenHue,
                         float greenSaturation, float greenBrightness, float greenContrast, float cyanHue,
                         float cyanSaturation, float cyanBrightness, float cyanContrast, float blueHue,
                         float blueSaturation, float blueBrightness, float blueContrast, float purpleHue,
                         float purpleSaturation, float purpleBrightness, float purpleContrast, float protectLights,
                         float protectMidtones, float protectShadows, float protectSaturation, float protectSkin,
                         float protectSky, float protectOrganic) {
    const SLutCalcSettings s{intensity,     brightness,      contrast,        saturation,
                             compression,   whitePoint,      blackPoint,      balanceBlack,
                             balanceWhite,  balanceRed,      balanceGreen,    balanceBlue,
                             balanceColorTemp, balanceHue,   shadowRed,       shadowGreen,
                             shadowBlue,    shadowColorTemp, shadowHue,       lightRed,
                             lightGreen,    lightBlue,       lightColorTemp,  lightHue,
                             colorSpace,
                             {redHue, redSaturation, redBrightness, redContrast, yellowHue, yellowSaturation,
                              yellowBrightness, yellowContrast, greenHue, greenSaturation, greenBrightness,
                              greenContrast, cyanHue, cyanSaturation, cyanBrightness, cyanContrast, blueHue,
                              blueSaturation, blueBrightness, blueContrast, purpleHue, purpleSaturation,
                              purpleBrightness, purpleContrast},
                             protectLights, protectMidtones, protectShadows, protectSaturation,
                             protectSkin,   protectSky,      protectOrganic};
    MP_calcLUTtoLUTCalcWith(n, source, result, s);
}
