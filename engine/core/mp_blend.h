// The numbered RGB blend modes shared by every filter and editing stage, followed by the opacity
// mix and the clamp. Colours are float triples, nominally 0..1; a is the base colour (the pixel
// before the effect), b the blend colour (the effect's result).
//
// The mode switch below is the single implementation of the blend modes: the CPU workers call it
// per pixel (inline, no indirect calls), and the layer blend of the OpenCL kernel source follows
// the same switch case by case, with the same constants and the same order of operations.
#pragma once

#include <cmath>

#include "core/mp_helpers.h"

#define MP_BLENDMODE_NORMAL 0
#define MP_BLENDMODE_LAST 83

namespace mp_blend_detail {

// Channel clamp to [0, 1]; a NaN becomes 0 so that it can never reach an integer conversion.
inline float clamp01(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }
inline float mixf(float x, float y, float t) { return (1.0f - t) * x + t * y; }
// Logistic weight of a difference: 1 / (1 + exp(-|d|)).
inline float sg(float d) { return 1.0f / (1.0f + expf(-fabsf(d))); }

// Hue windows of the warm, cool and organic-green modes (h in 0..1): 0 at the centre of the
// hue range, rising to 1 at its edges and outside.
inline float warmWindow(float h) {
    if (h >= 0.9444444f) return 1.0f - (h + 0.055555556f - 1.0f) / 0.055555556f;
    if (h < 0.22222222f) return h / 0.22222222f;
    return 1.0f;
}
inline float coolWindow(float h) {
    if (h >= 0.3888889f && h < 0.7222222f) {
        if (h < 0.6388889f) return 1.0f - (h - 0.3888889f) * 4.0f;
        return (h - 0.6388889f) / 0.083333336f;
    }
    return 1.0f;
}
inline float greenWindow(float h) {
    if (h >= 0.1388889f && h < 0.41666666f) {
        if (h < 0.25f) return 1.0f - (h - 0.1388889f) / 0.11111111f;
        return (h - 0.25f) / 0.16666667f;
    }
    return 1.0f;
}

// Value of the "strahlendes Licht" mode for one channel (also the first step of "harte Mischung").
inline float vividLight(float a, float b) {
    if (a <= 0.5f) return 1.0f - (1.0f - b) / (2.0f * a + 0.001f);
    return b / (2.0f * (1.0f - a) + 0.001f);
}

// HSV/HSL component modes 50..58 (and 60..68): k = mode - 50 (or mode - 60).
inline void componentMode(int k, const float ca[3], const float cb[3], float r[3]) {
    float h;
    float s;
    float v;
    switch (k) {
    case 0: h = cb[0]; s = ca[1]; v = ca[2]; break;                         // hue
    case 1: h = ca[0]; s = cb[1]; v = ca[2]; break;                         // saturation
    case 2: h = cb[0]; s = cb[1]; v = ca[2]; break;                         // colour
    case 3: h = ca[0]; s = ca[1]; v = cb[2]; break;                         // luminance
    case 4: h = ca[0]; s = sqrtf(ca[1] * cb[1]); v = sqrtf(ca[2] * cb[2]); break;  // geometric
    case 5: h = ca[0]; s = ca[1]; v = MP_MinF(ca[2], cb[2]); break;         // minimum luminance
    case 6: h = ca[0]; s = ca[1]; v = MP_MaxF(ca[2], cb[2]); break;         // maximum luminance
    case 7: h = ca[0]; s = MP_MinF(ca[1], cb[1]); v = ca[2]; break;         // minimum colour
    default: h = ca[0]; s = MP_MaxF(ca[1], cb[1]); v = ca[2]; break;        // maximum colour
    }
    r[0] = h;
    r[1] = s;
    r[2] = v;
}

}  // namespace mp_blend_detail

// Computes blend mode `mode` of base a and blend colour b and writes the result into b and out
// (out may be b or a). A number outside the table (0, negative, 48, 49, 59, above 83) leaves b
// as it is (out receives b). The results are not clamped.
inline void MP_BlendPixelByMode(float out[3], const float a[3], float b[3], int mode) {
    using namespace mp_blend_detail;
    const float ar = a[0], ag = a[1], ab = a[2];
    const float br = b[0], bg = b[1], bb = b[2];
    float r[3] = {br, bg, bb};
    const float A[3] = {ar, ag, ab};
    const float B[3] = {br, bg, bb};
    const float qa = (ar + ag + ab) * 0.333f;
    const float qb = (br + bg + bb) * 0.333f;

    switch (mode) {
    case 1: for (int c = 0; c < 3; ++c) r[c] = MP_MaxF(A[c], B[c]); break;
    case 2: for (int c = 0; c < 3; ++c) r[c] = MP_MinF(A[c], B[c]); break;
    case 3: for (int c = 0; c < 3; ++c) r[c] = A[c] * B[c]; break;
    case 4: for (int c = 0; c < 3; ++c) r[c] = (A[c] + B[c]) * 0.5f; break;
    case 5: for (int c = 0; c < 3; ++c) r[c] = sqrtf((A[c] + B[c]) * A[c] * B[c] * 0.5f); break;
    case 6: for (int c = 0; c < 3; ++c) r[c] = 2.0f * (B[c] - A[c]) + A[c]; break;
    case 7: for (int c = 0; c < 3; ++c) r[c] = fabsf(B[c] - A[c]); break;
    case 8: for (int c = 0; c < 3; ++c) r[c] = 1.0f - fabsf(1.0f - B[c] - A[c]); break;
    case 9: for (int c = 0; c < 3; ++c) r[c] = 1.0f - (1.0f - A[c]) * (1.0f - B[c]); break;
    case 10: for (int c = 0; c < 3; ++c) r[c] = A[c] + B[c] - 2.0f * A[c] * B[c]; break;
    case 11:
        for (int c = 0; c < 3; ++c)
            r[c] = B[c] > A[c] ? A[c] * A[c] / (B[c] + 0.001f) : B[c] * B[c] / (A[c] + 0.001f);
        break;
    case 12:
        for (int c = 0; c < 3; ++c) {
            const float x = MP_MaxF(B[c], 0.0f);
            r[c] = A[c] <= 0.5f ? x + (x - x * x) * (2.0f * A[c] - 1.0f)
                                : x + (sqrtf(x) - x) * (2.0f * A[c] - 1.0f);
        }
        break;
    case 13:
        for (int c = 0; c < 3; ++c)
            r[c] = A[c] <= 0.5f ? 2.0f * A[c] * B[c] : 1.0f - 2.0f * (1.0f - A[c]) * (1.0f - B[c]);
        break;
    case 14: for (int c = 0; c < 3; ++c) r[c] = B[c] / (1.0f - A[c] + 0.001f); break;
    case 15: for (int c = 0; c < 3; ++c) r[c] = 1.0f - (1.0f - B[c]) / (A[c] + 0.001f); break;
    case 16: for (int c = 0; c < 3; ++c) r[c] = A[c] + B[c]; break;
    case 17: for (int c = 0; c < 3; ++c) r[c] = A[c] + B[c] - 1.0f; break;
    case 18: for (int c = 0; c < 3; ++c) r[c] = 2.0f * A[c] + B[c] - 1.0f; break;
    case 19: for (int c = 0; c < 3; ++c) r[c] = vividLight(A[c], B[c]); break;
    case 20:
        for (int c = 0; c < 3; ++c) {
            const float a2 = 2.0f * A[c];
            r[c] = a2 - 1.0f > B[c] ? a2 - 1.0f : (B[c] > a2 ? a2 : B[c]);
        }
        break;
    case 21: for (int c = 0; c < 3; ++c) r[c] = vividLight(A[c], B[c]) < 0.5f ? 0.0f : 1.0f; break;
    case 22: for (int c = 0; c < 3; ++c) r[c] = B[c] * B[c] / (1.0f - A[c] + 0.001f); break;
    case 23:
        for (int c = 0; c < 3; ++c) r[c] = A[c] * A[c] / (MP_MaxF(0.0f, 1.0f - B[c]) + 0.001f);
        break;
    case 24:
        for (int c = 0; c < 3; ++c) r[c] = MP_MinF(A[c], B[c]) - MP_MaxF(A[c], B[c]) + 1.0f;
        break;
    case 25: for (int c = 0; c < 3; ++c) r[c] = B[c] / (A[c] + 0.001f); break;
    case 26:
        for (int c = 0; c < 3; ++c) r[c] = sqrtf(B[c] * B[c] * B[c] + A[c] * A[c] * A[c]);
        break;
    case 27: for (int c = 0; c < 3; ++c) r[c] = sqrtf((B[c] * B[c] + A[c] * A[c]) * 0.5f); break;
    case 28: for (int c = 0; c < 3; ++c) r[c] = B[c] - (qb - A[c]) * 0.5f; break;
    case 29: for (int c = 0; c < 3; ++c) r[c] = B[c] + (qb - A[c]) * 0.5f; break;
    case 30: {
        const float m = (br + bg + bb) * 0.33333f;
        for (int c = 0; c < 3; ++c)
            r[c] = m < 0.5f ? 2.0f * A[c] * B[c] : 1.0f - 2.0f * (1.0f - A[c]) * (1.0f - B[c]);
        break;
    }
    case 31: for (int c = 0; c < 3; ++c) r[c] = (1.0f - B[c]) * B[c] + A[c]; break;
    case 32: for (int c = 0; c < 3; ++c) r[c] = mixf(A[c], B[c], 1.0f - qa); break;
    case 33: {
        const float t = 1.0f - 2.0f * fabsf(0.5f - qa);
        for (int c = 0; c < 3; ++c) r[c] = mixf(A[c], B[c], t);
        break;
    }
    case 34: for (int c = 0; c < 3; ++c) r[c] = mixf(A[c], B[c], qa); break;
    case 35:
    case 36: {
        const float ra = (fabsf(qa - ar) + fabsf(qa - ag) + fabsf(qa - ab)) * 0.333f;
        float t;
        if (mode == 35) {
            const float g = 1.0f - ra;
            t = g * g * g * g;
        } else {
            t = sqrtf(sqrtf(ra));
        }
        for (int c = 0; c < 3; ++c) r[c] = mixf(A[c], B[c], t);
        break;
    }
    case 37: r[0] = br; r[1] = ag; r[2] = ab; break;
    case 38: r[0] = ar; r[1] = bg; r[2] = ab; break;
    case 39: r[0] = ar; r[1] = ag; r[2] = bb; break;
    case 40: r[0] = ar; r[1] = bg; r[2] = bb; break;
    case 41: r[0] = br; r[1] = ag; r[2] = bb; break;
    case 42: r[0] = br; r[1] = bg; r[2] = ab; break;
    case 43: {
        const float t = (1.0f - qa) * (1.0f - qa);
        for (int c = 0; c < 3; ++c) r[c] = mixf(A[c], B[c], t);
        break;
    }
    case 44: for (int c = 0; c < 3; ++c) r[c] = mixf(A[c], B[c], qa * qa); break;
    case 45: for (int c = 0; c < 3; ++c) r[c] = MP_MinF(A[c] + B[c], 1.0f); break;
    case 46: for (int c = 0; c < 3; ++c) r[c] = MP_MinF(A[c] + B[c] * (1.0f - qa), 1.0f); break;
    case 47: for (int c = 0; c < 3; ++c) r[c] = MP_MinF(B[c] + fabsf(B[c] - A[c]), 1.0f); break;
    case 50: case 51: case 52: case 53: case 54: case 55: case 56: case 57: case 58: {
        float ca[3];
        float cb[3];
        float hsv[3];
        MP_RGBToHSV(ar, ag, ab, &ca[0], &ca[1], &ca[2]);
        MP_RGBToHSV(br, bg, bb, &cb[0], &cb[1], &cb[2]);
        componentMode(mode - 50, ca, cb, hsv);
        MP_HSVToRGB(hsv[0], hsv[1], hsv[2], &r[0], &r[1], &r[2]);
        break;
    }
    case 60: case 61: case 62: case 63: case 64: case 65: case 66: case 67: case 68: {
        float ca[3];
        float cb[3];
        float hsl[3];
        MP_RGBToHSL(ar, ag, ab, &ca[0], &ca[1], &ca[2]);
        MP_RGBToHSL(br, bg, bb, &cb[0], &cb[1], &cb[2]);
        componentMode(mode - 60, ca, cb, hsl);
        MP_HSLToRGB(hsl[0], hsl[1], hsl[2], &r[0], &r[1], &r[2]);
        break;
    }
    case 69:
    case 70: {
        float ha, sa, va, hb, sb, vb;
        MP_RGBToHSV(ar, ag, ab, &ha, &sa, &va);
        MP_RGBToHSV(br, bg, bb, &hb, &sb, &vb);
        if (mode == 69) {
            const float dv = vb - va;
            MP_HSVToRGB(hb, sb, va + dv / (1.0f + expf(-fabsf(dv) * 0.5f)), &r[0], &r[1], &r[2]);
        } else {
            const float ds = sb - sa;
            MP_HSVToRGB(hb, sa + sg(ds) * ds, vb, &r[0], &r[1], &r[2]);
        }
        break;
    }
    case 71: {
        float sa, va;
        MP_RGBToHSV(ar, ag, ab, nullptr, &sa, &va);
        const float t = sqrtf((1.0f - 2.0f * fabsf(0.5f - va)) * sa);
        for (int c = 0; c < 3; ++c) r[c] = mixf(A[c], B[c], t);
        break;
    }
    case 72: for (int c = 0; c < 3; ++c) r[c] = A[c] + sg(B[c] - A[c]) * (B[c] - A[c]); break;
    case 73:
    case 74:
    case 75: {
        const int c = mode - 73;
        r[c] = A[c] + sg(B[c] - A[c]) * (B[c] - A[c]);
        break;
    }
    case 76: case 77: case 78: case 79: case 80: case 81: {
        float ha, sa;
        MP_RGBToHSV(ar, ag, ab, &ha, &sa, nullptr);
        float w;
        if (mode <= 77) w = warmWindow(ha);
        else if (mode <= 79) w = coolWindow(ha);
        else w = greenWindow(ha);
        float t = sqrtf(sa) * sqrtf(1.0f - w);
        if ((mode & 1) == 0) t = 1.0f - t;  // 76, 78, 80 protect the range
        for (int c = 0; c < 3; ++c) r[c] = mixf(A[c], B[c], t);
        break;
    }
    case 82: {
        const float t = sqrtf(1.0f - qa);
        for (int c = 0; c < 3; ++c) r[c] = mixf(A[c], B[c], t);
        break;
    }
    case 83: {
        const float t = sqrtf(qa);
        for (int c = 0; c < 3; ++c) r[c] = mixf(A[c], B[c], t);
        break;
    }
    default: break;  // mode 0 and numbers outside the table: b unchanged
    }
    b[0] = r[0];
    b[1] = r[1];
    b[2] = r[2];
    out[0] = r[0];
    out[1] = r[1];
    out[2] = r[2];
}

// Mode (when above 0), then the opacity mix (when below 1), then the clamp of each channel to
// [0, 1]. Writes the final colour into b and out (out may be b or a).
inline void MP_BlendPixelWithOpacity(float out[3], const float a[3], float b[3], int mode,
                                     float opacity) {
    using namespace mp_blend_detail;
    const float ar = a[0], ag = a[1], ab = a[2];
    if (mode > 0) MP_BlendPixelByMode(b, a, b, mode);
    float r0 = b[0], r1 = b[1], r2 = b[2];
    if (opacity < 1.0f) {
        r0 = (1.0f - opacity) * ar + opacity * r0;
        r1 = (1.0f - opacity) * ag + opacity * r1;
        r2 = (1.0f - opacity) * ab + opacity * r2;
    }
    r0 = clamp01(r0);
    r1 = clamp01(r1);
    r2 = clamp01(r2);
    b[0] = r0;
    b[1] = r1;
    b[2] = r2;
    out[0] = r0;
    out[1] = r1;
    out[2] = r2;
}
