// Hue range filters: six hue ranges of 60 degrees around red, yellow, green, cyan, blue and
// violet, each turned by its own angle (hue shift) or brightened by its own amount (hue
// exposure). Hue and saturation are measured on the squared samples; a pixel's share of the
// effect is largest at its range's centre and grows with the saturation. Point filters on the
// frame: each output pixel depends only on the same source pixel.
#include <cmath>

#include "core/mp_helpers.h"
#include "filters/colour/mp_colour.h"
#include "filters/enhance/mp_enhance.h"
#include "filters/enhance/mp_point_raw.h"
#include "filters/frame/mp_frame.h"
#include "framework/mp_drivers.h"

float MP_FourthLevelTable[65536];

// Power tables of the hue shift over the job's entries: MP_LevelTable x^0.1, MP_CurveLUT x^0.6,
// MP_ThirdLevelTable x^0.8, MP_FourthLevelTable sqrt(x), x = i x (1/65535).
void MP_HueShiftTableWorker(TaskFuncParams job) {
    for (u32 i = job.ystart; i < job.yend && i < 65536; ++i) {
        const float x = (float)i * MP_SAMPLE_SCALE;
        MP_LevelTable[i] = powf(x, 0.1f);
        MP_CurveLUT[i] = powf(x, 0.6f);
        MP_ThirdLevelTable[i] = powf(x, 0.8f);
        MP_FourthLevelTable[i] = sqrtf(x);
    }
}

namespace {

// Hue (degrees) and saturation of the squared samples; a grey pixel is red with saturation
// 0.001 / V, black has H = S = 0.
struct HueRangeForm {
    float H, S, V;
};

inline HueRangeForm hueRangeForm(float R2, float G2, float B2) {
    HueRangeForm f;
    const float V = MP_MaxF(R2, MP_MaxF(G2, B2));
    const float m = MP_MinF(R2, MP_MinF(G2, B2));
    float d = V - m;
    if (d <= 0.0f) d = 0.001f;
    f.V = V;
    if (V == 0.0f) {
        f.H = f.S = 0.0f;
        return f;
    }
    f.S = d / V;
    float h;
    if (R2 == V) h = 60.0f * ((G2 - B2) / d);
    else if (G2 == V) h = 60.0f * ((B2 - R2) / d + 2.0f);
    else h = 60.0f * ((R2 - G2) / d + 4.0f);
    if (h < 0.0f) h += 360.0f;
    f.H = h;
    return f;
}

// Range (0 red .. 5 violet) of hue H and its distance d (0..30) from the range's centre.
inline int hueRangeOf(float H, float* d) {
    if (H >= 330.0f || H < 30.0f) {
        *d = H < 30.0f ? H : 360.0f - H;
        return 0;
    }
    const int k = H < 90.0f ? 1 : H < 150.0f ? 2 : H < 210.0f ? 3 : H < 270.0f ? 4 : 5;
    *d = fabsf(H - 60.0f * (float)k);
    return k;
}

// ---------------------------------------------------------------------------------------------
// Hue shift: H' = H + the range's angle, back to RGB squares and through the square-root table.

struct HueShift : MP_PointFilterDefaults {
    static constexpr int comboSlot = 6, geometrySlot = 7;
    static constexpr MP_TaskFunc simpleWorker = MP_PointRawWorker<HueShift>;
    static int prepare(MP_FilterJobContext& c, Params* p, void*) {
        for (int k = 0; k < 6; ++k) c.f[k] = p->p[k][0] * 360.0f - 180.0f;
        MP_JobContext = c;
        return MP_FrameTablePass(MP_HueShiftTableWorker, p, MP_FrameTableJobs());
    }
    // The weight w and the new colour c' of the pixel with samples s (0..1).
    static void shift(const MP_FilterJobContext& c, const float s[3], float* w, float o[3]) {
        const HueRangeForm f = hueRangeForm(s[0] * s[0], s[1] * s[1], s[2] * s[2]);
        float d;
        const int k = hueRangeOf(f.H, &d);
        float h = f.H + c.f[k];
        if (h < 0.0f) h += 360.0f;
        if (h >= 360.0f) h -= 360.0f;
        const int j = (int)(65535.0f - d * 2184.5f);
        float wt;
        switch (k) {
            case 2: wt = MP_ThirdLevelTable[j]; break;
            case 3:
            case 5: wt = MP_CurveLUT[j]; break;
            case 4: wt = MP_FourthLevelTable[j]; break;
            default: wt = 1.0f - d * 0.033333335f; break;
        }
        const float S = f.S < 0.001f ? 0.001f : (f.S > 1.0f ? 1.0f : f.S);
        wt *= MP_LevelTable[(int)(S * 65535.0f)];
        const float V = f.V;
        const float hs = h / 60.0f;
        const float sector = floorf(hs);
        const float fr = hs - sector;
        const float pp = V * (1.0f - S), q = V * (1.0f - fr * S), t = V * (1.0f - (1.0f - fr) * S);
        float c2[3];
        switch ((int)sector) {
            case 0: c2[0] = V, c2[1] = t, c2[2] = pp; break;
            case 1: c2[0] = q, c2[1] = V, c2[2] = pp; break;
            case 2: c2[0] = pp, c2[1] = V, c2[2] = t; break;
            case 3: c2[0] = pp, c2[1] = q, c2[2] = V; break;
            case 4: c2[0] = t, c2[1] = pp, c2[2] = V; break;
            default: c2[0] = V, c2[1] = pp, c2[2] = q; break;
        }
        for (int i = 0; i < 3; ++i) o[i] = MP_FourthLevelTable[(int)(c2[i] * 65535.0f)];
        *w = wt;
    }
    static void effect(const MP_FilterJobContext& c, const float s[3], const u16*, float f[3]) {
        float w, o[3];
        shift(c, s, &w, o);
        for (int i = 0; i < 3; ++i) f[i] = w * o[i] + (1.0f - w) * s[i];
    }
    static void fast(const MP_FilterJobContext& c, const u16* in, u16* out) {
        float s[3];
        source(in, s);
        float w, o[3];
        shift(c, s, &w, o);
        const float W = w * 65535.0f;
        for (int i = 0; i < 3; ++i) out[i] = (u16)(W * o[i] + (65535.0f - W) * s[i]);
    }
};

// ---------------------------------------------------------------------------------------------
// Hue exposure: the pixel's colour scaled by (1 + k) L / (L + 0.001), k from the range's amount.

struct HueExpose : MP_PointFilterDefaults {
    static constexpr int comboSlot = 6, geometrySlot = 7;
    static int prepare(MP_FilterJobContext& c, Params* p, void*) {
        for (int k = 0; k < 6; ++k) c.f[k] = p->p[k][0] * 2.0f - 1.0f;
        return MP_SUCCESS;
    }
    static void effect(const MP_FilterJobContext& c, const float s[3], const u16*, float f[3]) {
        const Params* p = c.params;
        const float L = s[0] * p->lumr + s[1] * p->lumg + s[2] * p->lumb;
        const HueRangeForm hf = hueRangeForm(s[0] * s[0], s[1] * s[1], s[2] * s[2]);
        float d;
        const int k = hueRangeOf(hf.H, &d);
        float w = 1.0f - d * 0.0333333f;
        if (w < 0.0f) w = 0.0f;
        const float kk = sqrtf(w) * hf.S * c.f[k];
        const float F = (1.0f + kk) * L / (L + 0.001f);
        for (int i = 0; i < 3; ++i) f[i] = MP_FrameClamp01(s[i] * F);
    }
};

}  // namespace

int MP_calcPixelHueShift(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return MP_RunPointFilter<HueShift>(width, height, src, dst, params);
}

int MP_calcPixelHueExpose(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return MP_RunPointFilter<HueExpose>(width, height, src, dst, params);
}
