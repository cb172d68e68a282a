// Hue (degrees), saturation and value of texture colours, as the texture and light overlays
// (structure toning, double exposure, light overlay, light window) shift them. A chroma of 0 counts as 0.001; black is 0, 0, 0.
#pragma once

#include <algorithm>
#include <cmath>

inline void MP_TextureToHSV(float r, float g, float b, float* h, float* s, float* v) {
    const float mx = std::max(r, std::max(g, b)), mn = std::min(r, std::min(g, b));
    float c = mx - mn;
    if (c <= 0.0f) c = 0.001f;
    if (mx == 0.0f) {
        *h = *s = *v = 0.0f;
        return;
    }
    *s = c / mx;
    float hue;
    if (r == mx) hue = 60.0f * ((g - b) / c);
    else if (g == mx) hue = 60.0f * ((b - r) / c + 2.0f);
    else hue = 60.0f * ((r - g) / c + 4.0f);
    if (hue < 0.0f) hue += 360.0f;
    *h = hue;
    *v = mx;
}

inline void MP_TextureFromHSV(float h, float s, float v, float out[3]) {
    const float sector = floorf(h / 60.0f);
    const float f = h / 60.0f - sector;
    const float p = v * (1.0f - s), q = v * (1.0f - s * f), t = v * (1.0f - s * (1.0f - f));
    switch ((int)sector) {
    case 0: out[0] = v, out[1] = t, out[2] = p; break;
    case 1: out[0] = q, out[1] = v, out[2] = p; break;
    case 2: out[0] = p, out[1] = v, out[2] = t; break;
    case 3: out[0] = p, out[1] = q, out[2] = v; break;
    case 4: out[0] = t, out[1] = p, out[2] = v; break;
    default: out[0] = v, out[1] = p, out[2] = q; break;
    }
}
