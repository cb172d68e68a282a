#include "filters/colour/mp_colorspace.h"

#include <cmath>
#include <cstdlib>

#include "core/mp_settings.h"
#include "framework/mp_frame.h"
#include "framework/mp_frame_avx2.h"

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

// x k0 + y k1 + z k2 in 32-bit lanes.
MP_AVX2 __m256i row(__m256i x, __m256i y, __m256i z, __m256i k0, __m256i k1, __m256i k2) {
    return _mm256_add_epi32(_mm256_add_epi32(_mm256_mullo_epi32(x, k0), _mm256_mullo_epi32(y, k1)),
                            _mm256_mullo_epi32(z, k2));
}

// Pixels [first, end) of 32-bit rows eight at a time with AVX2: the same integer sums as
// convertRows<i32> (no sum leaves 32 bits, see fitsInt32), the shifts arithmetic as there, and
// the clamp to 0..65535 as the saturating pack of the store. Returns the first pixel not done.
__attribute__((target("avx2"))) size_t convertAvx2(const u16* s, u16* d, size_t first, size_t end, const int m1[9],
                                                    const int m2[9]) {
    __m256i a[9], b[9];
    for (int j = 0; j < 9; ++j) a[j] = _mm256_set1_epi32(m1[j]), b[j] = _mm256_set1_epi32(m2[j]);
    size_t i = first;
    for (; i + 8 <= end; i += 8) {
        __m256i R, G, B;
        MP_Avx2LoadRGB48(s + 3 * i, &R, &G, &B);
        const __m256i X = _mm256_srai_epi32(row(R, G, B, a[0], a[1], a[2]), 8);
        const __m256i Y = _mm256_srai_epi32(row(R, G, B, a[3], a[4], a[5]), 8);
        const __m256i Z = _mm256_srai_epi32(row(R, G, B, a[6], a[7], a[8]), 8);
        MP_Avx2StoreRGB48(d + 3 * i, _mm256_srai_epi32(row(X, Y, Z, b[0], b[1], b[2]), 12),
                          _mm256_srai_epi32(row(X, Y, Z, b[3], b[4], b[5]), 12),
                          _mm256_srai_epi32(row(X, Y, Z, b[6], b[7], b[8]), 12));
    }
    return i;
}

template <typename Acc>
void convertRows(const ColorSpaceJobContext& ctx, int y0, int y1, const int m1[9], const int m2[9]) {
    size_t begin = (size_t)y0 * (size_t)ctx.width * 3;
    const size_t end = (size_t)y1 * (size_t)ctx.width * 3;
    const u16* s = ctx.src;
    u16* d = ctx.dst;
    // The rows of a band lie one after the other: their pixels are one run.
    if constexpr (sizeof(Acc) == 4)
        if (MP_FrameUseAVX2()) begin = 3 * convertAvx2(s, d, begin / 3, end / 3, m1, m2);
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
