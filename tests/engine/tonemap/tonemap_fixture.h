// Shared pieces of the tone-mapping tests: a high-dynamic-range scene, records filled the way
// the per-kernel entry fills them, and small image statistics.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "mp_engine.h"

namespace tmtest {

using Image = std::vector<u16>;

// A dark room with a bright window, 16 stops from the darkest wall texture to the sky, stored
// in 16 bits with a 1/2.2 power (as a merged exposure series hands it on) or linearly: the room
// holds a textured wall (a fine checker of +-25 % and a slow
// gradient), a lamp-lit table and a red object; the window holds a sky gradient with a dark
// window cross and a tree silhouette.
inline Image makeWindowScene(int w, int h, bool linear = false) {
    Image img((size_t)w * h * 3);
    const int wx0 = w * 5 / 8, wx1 = w * 7 / 8, wy0 = h / 8, wy1 = h * 5 / 8;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float r, g, b;
            const bool window = x >= wx0 && x < wx1 && y >= wy0 && y < wy1;
            const bool frame = window && (std::abs(x - (wx0 + wx1) / 2) < 2 || std::abs(y - (wy0 + wy1) / 2) < 2);
            if (window && !frame) {
                const float t = (float)(y - wy0) / (float)(wy1 - wy0);
                r = 0.80f + 0.15f * t;
                g = 0.88f + 0.10f * t;
                b = 1.00f;
                const int tx = (x - wx0) - (wx1 - wx0) / 3;
                const int ty = (y - wy0) - (wy1 - wy0) * 2 / 3;
                if (tx * tx + ty * ty < (w / 24) * (w / 24) || (std::abs(tx) < 2 && ty > 0)) {
                    r = 0.05f; g = 0.08f; b = 0.04f;  // tree against the sky
                }
            } else {
                // Room: about 2^-14 .. 2^-9 of the sky, with a fine checker texture.
                const float base = 0.00006f + 0.0012f * (float)x / (float)w * (float)(h - y) / (float)h;
                const float check = ((x / 2 + y / 2) & 1) ? 1.25f : 0.75f;
                r = g = b = base * check;
                const int tx = x - w / 4, ty = y - h * 3 / 4;
                if (std::abs(tx) < w / 6 && std::abs(ty) < h / 16) {  // lamp-lit table
                    r *= 6.0f; g *= 5.0f; b *= 3.5f;
                }
                if (std::abs(x - w / 2) < w / 20 && std::abs(y - h / 2) < h / 20) {  // red object
                    r *= 3.0f; g *= 0.6f; b *= 0.5f;
                }
            }
            u16* p = &img[((size_t)y * w + x) * 3];
            const float c[3] = {r, g, b};
            for (int k = 0; k < 3; ++k) {
                float v = std::fmin(std::fmax(c[k], 1.0f / 65535.0f), 1.0f);
                if (!linear) v = std::pow(v, 1.0f / 2.2f);
                p[k] = (u16)std::lround(v * 65535.0f);
            }
        }
    return img;
}

inline Image makeFlat(int w, int h, u16 r, u16 g, u16 b) {
    Image img((size_t)w * h * 3);
    for (size_t i = 0; i < (size_t)w * h; ++i) {
        img[3 * i] = r;
        img[3 * i + 1] = g;
        img[3 * i + 2] = b;
    }
    return img;
}

// Deterministic noise image in 0..65535.
inline Image makeNoise(int w, int h, uint32_t seed) {
    Image img((size_t)w * h * 3);
    uint32_t s = seed;
    for (u16& v : img) {
        s = s * 1664525u + 1013904223u;
        v = (u16)(s >> 16);
    }
    return img;
}

// Six-point curve at one value (x at 0, 0.2, ..., 1).
inline void setFlatCurve(Params* p, int slider, float value) {
    for (int i = 0; i < 6; ++i) {
        p->p[slider][2 * i] = 0.2f * (float)i;
        p->p[slider][2 * i + 1] = value;
    }
}

// Row half-widths for the radius slider, as the per-kernel entry computes them.
inline void setKernelRows(Params* p) {
    const int r = std::max(1, (int)(p->p[0][0] * 500.0f * p->previewscalingfactor));
    MP_CalcCircularKernelRows(std::max(1, (int)((float)r * p->unit_kernel_multiplier)), p);
}

// A record as the per-kernel entry hands it to a tone-mapping driver: radius slider 0, strength
// slider 1, light compression slider 2, masking curve at 1, blend mode 0 at opacity 100 %, no
// regions; loop-step divisor of the sample rate 0.65 and lx for the radius.
inline Params makeParams(float radius, float strength, float licomp, float loopstepFactor = 1.0f) {
    Params p;
    MP_ClearParams(&p);
    MP_FillParamsFromSettings(&p);
    p.unit_kernel_multiplier = MP_UI_GetUnitKernelMultiplier();
    p.cpu_loopstep_mulitplier = p.gpu_loopstep_mulitplier = loopstepFactor * 0.65f * 17.5f;
    p.tmedgeprotectexp = MP_UI_GetTMEdgeProtectExp();
    p.tmedgeprotectmul = MP_UI_GetTMEdgeProtectMul();
    p.p[0][0] = radius;
    p.p[1][0] = strength;
    p.p[2][0] = licomp;
    setFlatCurve(&p, 5, 1.0f);
    p.p[6][0] = 0.0f;
    p.p[6][1] = 100.0f;
    setKernelRows(&p);
    return p;
}

// Luminance of a pixel, 0..1.
inline float lum(const Image& img, int w, int x, int y) {
    const u16* p = &img[((size_t)y * w + x) * 3];
    return (0.3333f * p[0] + 0.3334f * p[1] + 0.3333f * p[2]) / 65535.0f;
}

// Mean luminance of a rectangle [x0, x1) x [y0, y1).
inline double meanLum(const Image& img, int w, int x0, int y0, int x1, int y1) {
    double s = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) s += lum(img, w, x, y);
    return s / ((double)(x1 - x0) * (y1 - y0));
}

// Mean absolute luminance difference between horizontal neighbours relative to the mean:
// local contrast of a textured area.
inline double localContrast(const Image& img, int w, int x0, int y0, int x1, int y1) {
    double d = 0, m = 0;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x + 1 < x1; ++x) {
            d += std::fabs(lum(img, w, x + 1, y) - lum(img, w, x, y));
            m += lum(img, w, x, y);
            ++n;
        }
    return m > 0 ? d / m : 0.0;
}

}  // namespace tmtest
