// Percentile adjustment: black point, midpoint and white point are the luminance levels below
// which chosen shares of the image's pixels lie; every pixel's luminance is mapped through a
// curve sending them to 0, 0.5 and 1, and its colour scaled to the new luminance.
//
// The histogram counts in 64-bit integers and the thresholds are formed in double precision
// above 2^24 pixels, so the white point is found on large images too (a single-precision pixel
// count may round above the number of pixels counted).
#include <cmath>
#include <cstdlib>

#include "framework/mp_frame.h"
#include "framework/mp_drivers.h"

namespace {

// Levels of the running driver (the histogram is counted in prepare, which sees no source).
const u16* g_percentileSource = nullptr;
int g_percentileWidth = 0, g_percentileHeight = 0;

struct Percentile : MP_PointFilterDefaults {
    static constexpr int comboSlot = 3, geometrySlot = 4;
    static constexpr bool onePass = true;  // one pass of all bands, no progress report
    static int prepare(MP_FilterJobContext& c, Params* p, void*) {
        const float shareLo = powf(p->p[0][0], 4.0f) * 0.33f;
        const float shareMid = powf(1.0f - p->p[1][0], 1.0f) * 0.33f + 0.335f;
        const float shareHi = powf(p->p[2][0], 0.25f) * 0.33f + 0.67f;
        const i64 wr = (i64)(int)(p->lumr * 16383.0f);
        const i64 wg = (int)(p->lumg * 16383.0f);
        const i64 wb = (int)(p->lumb * 16383.0f);
        u64* C = static_cast<u64*>(std::calloc(65536, sizeof(u64)));
        if (!C) return MP_OUTOFMEMORY;
        const size_t n = (size_t)g_percentileWidth * (size_t)g_percentileHeight;
        const u16* px = g_percentileSource;
        for (size_t i = 0; i < n; ++i, px += 3) {
            i64 level = (px[0] * wr + px[1] * wg + px[2] * wb) >> 14;
            level = level < 0 ? 0 : (level > 65535 ? 65535 : level);
            ++C[level];
        }
        for (int i = 1; i < 65536; ++i) C[i] += C[i - 1];
        // Thresholds trunc(N x share), N the pixel count as a float (exact up to 2^24; beyond,
        // the product in double precision), never above the count.
        auto threshold = [n](float share) -> u64 {
            double t;
            if (n <= (size_t(1) << 24)) t = (double)(float)((float)n * share);
            else t = (double)n * (double)share;
            if (t < 0.0) t = 0.0;
            u64 v = (u64)t;
            return v > n ? (u64)n : v;
        };
        const u64 tLo = threshold(shareLo), tMid = threshold(shareMid), tHi = threshold(shareHi);
        int lo = -1, mid = -1, hi = -1;
        for (int i = 0; i < 65536 && hi < 0; ++i) {
            if (lo < 0 && C[i] >= tLo) lo = i;
            if (mid < 0 && C[i] >= tMid) mid = i;
            if (hi < 0 && C[i] >= tHi) hi = i;
        }
        std::free(C);
        if (lo < 0) lo = 65535;
        if (mid < 0) mid = 65535;
        if (hi < 0) hi = 65535;
        constexpr float inv = 1.0f / 65536.0f;
        c.f[0] = (float)lo * inv;
        c.f[1] = (float)mid * inv;
        c.f[2] = (float)hi * inv;
        return MP_SUCCESS;
    }
    static void effect(const MP_FilterJobContext& c, const float s[3], const u16*, float f[3]) {
        const Params* p = c.params;
        const float lo = c.f[0], mid = c.f[1], hi = c.f[2];
        const float Y = p->lumr * s[0] + p->lumg * s[1] + p->lumb * s[2];
        float T;
        if (Y < lo) {
            f[0] = f[1] = f[2] = 0.0f;
            return;
        }
        if (Y < mid) {
            const float u = (Y - lo) * (1.0f / ((mid - lo) + 0.001f));
            T = u * u * 0.5f;
        } else if (Y < hi) {
            const float u = 1.0f - (Y - mid) * (1.0f / ((hi - mid) + 0.001f));
            T = (1.0f - u * u) * 0.5f + 0.5f;
        } else {
            const float u = 1.0f - ((Y - hi) + 1.0f);
            T = (1.0f - u * u) * 0.5f + 0.5f;
        }
        const float g = T / (Y + 0.001f);
        for (int k = 0; k < 3; ++k) f[k] = s[k] * g;
    }
};

}  // namespace

int MP_calcPixelpercentbwpoint(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    g_percentileSource = src;
    g_percentileWidth = width;
    g_percentileHeight = height;
    return MP_RunPointFilter<Percentile>(width, height, src, dst, params);
}
