#include "filters/colour/mp_colorspace.h"

#include <cmath>
#include <cstdlib>

#include "core/mp_settings.h"

namespace {

struct ColorSpaceJobContext {
    int width;
    const u16* src;
    u16* dst;
};
ColorSpaceJobContext g_colorSpaceContext;

// trunc(v * 1024), truncated toward zero. Entries are limited to +-1024 first (a colour matrix
// never comes near that) so that no product can overflow, and NaN counts as 0.
int fixedEntry(float v) {
    if (v != v) return 0;
    if (v > 1024.0f) v = 1024.0f;
    if (v < -1024.0f) v = -1024.0f;
    return (int)(v * 1024.0f);
}

template <typename Acc>
void convertRows(const ColorSpaceJobContext& ctx, int y0, int y1, const int m1[9], const int m2[9]) {
    const size_t begin = (size_t)y0 * (size_t)ctx.width * 3;
    const size_t end = (size_t)y1 * (size_t)ctx.width * 3;
    const u16* s = ctx.src;
    u16* d = ctx.dst;
    const Acc a0 = m1[0], a1 = m1[1], a2 = m1[2], a3 = m1[3], a4 = m1[4], a5 = m1[5], a6 = m1[6],
              a7 = m1[7], a8 = m1[8];
    const Acc b0 = m2[0], b1 = m2[1], b2 = m2[2], b3 = m2[3], b4 = m2[4], b5 = m2[5], b6 = m2[6],
              b7 = m2[7], b8 = m2[8];
    for (size_t i = begin; i < end; i += 3) {
        const Acc R = s[i], G = s[i + 1], B = s[i + 2];
        const Acc X = (R * a0 + G * a1 + B * a2) >> 8;
        const Acc Y = (R * a3 + G * a4 + B * a5) >> 8;
        const Acc Z = (R * a6 + G * a7 + B * a8) >> 8;
        Acc r = (X * b0 + Y * b1 + Z * b2) >> 12;
        Acc g = (X * b3 + Y * b4 + Z * b5) >> 12;
        Acc b = (X * b6 + Y * b7 + Z * b8) >> 12;
        r = r < 0 ? 0 : (r > 65535 ? 65535 : r);
        g = g < 0 ? 0 : (g > 65535 ? 65535 : g);
        b = b < 0 ? 0 : (b > 65535 ? 65535 : b);
        d[i] = (u16)r;
        d[i + 1] = (u16)g;
        d[i + 2] = (u16)b;
    }
}

// True when every sum of the two matrix products stays within 32 bits.
bool fitsInt32(const int m1[9], const int m2[9]) {
    long long xMax = 0;
    for (int row = 0; row < 3; ++row) {
        long long s = 0;
        for (int j = 0; j < 3; ++j) s += std::llabs((long long)m1[row * 3 + j]);
        if (s * 65535 >= 2147483647LL) return false;
        if (s * 65535 / 256 + 1 > xMax) xMax = s * 65535 / 256 + 1;
    }
    for (int row = 0; row < 3; ++row) {
        long long s = 0;
        for (int j = 0; j < 3; ++j) s += std::llabs((long long)m2[row * 3 + j]);
        if (s * xMax >= 2147483647LL) return false;
    }
    return true;
}

}  // namespace

void MP_ColorSpaceConversionWorker(TaskFuncParams job) {
    if (job.ystart >= job.yend || !job.params || !job.context) return;
    const ColorSpaceJobContext& ctx = *static_cast<const ColorSpaceJobContext*>(job.context);
    int m1[9], m2[9];
    for (int j = 0; j < 9; ++j) {
        m1[j] = fixedEntry(job.params->p[3][j]);
        m2[j] = fixedEntry(job.params->p[4][j]);
    }
    if (fitsInt32(m1, m2))
        convertRows<i32>(ctx, (int)job.ystart, (int)job.yend, m1, m2);
    else
        convertRows<i64>(ctx, (int)job.ystart, (int)job.yend, m1, m2);
}

int MP_calcPixelColorSpaceConversion(int width, int height, u16* src, u16* dst, int /*srcBytesPerPixel*/,
                                     int /*dstBytesPerPixel*/, Params* params) {
    if (!src || !dst || !params) return MP_ZEROPOINTER;
    if (width < 1 || height < 1) return MP_NORESOLUTION;
    if (MP_UI_GetAbort()) return MP_ABORTED;
    g_colorSpaceContext = ColorSpaceJobContext{width, src, dst};
    TaskFuncParams job{};
    job.params = params;
    job.context = &g_colorSpaceContext;
    // One pass: a per-pixel conversion needs no intermediate waits and reports no progress.
    return MP_RunBands(MP_ColorSpaceConversionWorker, job, height, 1, 0, false);
}
