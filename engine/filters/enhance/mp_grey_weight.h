// The hue weight of the greyscale conversion, shared by its rows and its tests.
#pragma once

#include <cmath>

// The weight of hue h (degrees, 0 <= h < 360): linear between the six weights w[0..5] at 0, 60,
// ..., 300 degrees (w[0] again at 360), scaled by 60. greyValue's sector selection.
inline float MP_GreyHueWeight(const float w[6], float h) {
    if (h < 60.0f) return (60.0f - h) * w[0] + h * w[1];
    if (h < 120.0f) return (120.0f - h) * w[1] + (h - 60.0f) * w[2];
    if (h < 180.0f) return (180.0f - h) * w[2] + (h - 120.0f) * w[3];
    if (h < 240.0f) return (240.0f - h) * w[3] + (h - 180.0f) * w[4];
    if (h < 300.0f) return (300.0f - h) * w[4] + (h - 240.0f) * w[5];
    return (360.0f - h) * w[5] + (h - 300.0f) * w[0];
}

// True when MP_GreyHueWeight(w, h) is the same float *H for every float h in 0..360: the six
// weights are one value w that is 0 or plus or minus a power of two from 2^-8 to 2^8. Then in each
// sector the products are exact (or, for a term far below 1, lost in the rounding of the sum), so
// the sum is fl(fl(top - h) + (h - bottom)) x w; that first sum is exactly 60 for every float h in
// 0..360 (checked for each one in the tests: both terms are exact where h lies within a factor of
// two of the bound, and elsewhere the one rounding of 60 - h is at most half a unit of 60, which
// rounds back to the even 60), so *H = 60 x w, exact too.
inline bool MP_GreyHueWeightIsFlat(const float w[6], float* H) {
    for (int k = 1; k < 6; ++k)
        if (!(w[k] == w[0])) return false;
    int e = 0;
    const float m = std::frexp(w[0], &e);
    if (!(w[0] == 0.0f || ((m == 0.5f || m == -0.5f) && e >= -7 && e <= 9))) return false;
    *H = 60.0f * w[0];
    return true;
}
