// Pixel samplers of RGB48 and RGB8 images at float positions, and the row resamplers of the
// alignment. Pixel (i, j) sits at position (i, j); the integer position of a coordinate is its
// floor. Bilinear weights have 14 fractional bits (16384 = 1.0); 8-bit sources land on the
// 16-bit scale as byte x 256. The callers guarantee sizes of at least 1, finite coordinates
// and images of the stated size; nothing is checked here (these run once per pixel).
#pragma once

#include <climits>
#include <cmath>

#include "core/mp_helpers.h"
#include "core/mp_types.h"

// Column entry of the row resamplers: sample offsets of the left and right source pixel,
// the weight of the right pixel and a valid flag.
struct MP_ResampleColumn {
    i32 offset0;
    i32 offset1;
    i32 weight;
    i32 valid;
};

namespace mp_sampler_detail {

constexpr float kInv65535 = MP_U16_TO_F;

// Clamp rule: i0 = floor clamped to 0..size-1, i1 = floor + 1 clamped likewise. A coordinate
// past the int range, infinite or not a number takes the index the processor's conversion gives
// such a value (INT_MIN: both indexes 0, as the vector samplers take it) and the fraction 0
// (where both indexes are the same any fraction blends to that pixel), without the undefined
// conversions and the overflow of the blend's 16384 - fraction.
inline void clampPair(float c, int size, int* i0, int* i1, int* frac) {
    const float f = std::floor(c);
    const int i = f >= -2147483648.0f && f < 2147483648.0f ? (int)f : INT_MIN;
    *i0 = i < 0 ? 0 : (i > size - 1 ? size - 1 : i);
    *i1 = i + 1 < 0 ? 0 : (i + 1 > size - 1 ? size - 1 : i + 1);
    const float d = (c - f) * 16384.0f;
    *frac = d == d ? (int)d : 0;
}

// Far edges only: i0 = min(floor, size-1), i1 = min(i0 + 1, size-1).
inline void clampHighPair(float c, int size, int* i0, int* i1, int* frac) {
    const float f = std::floor(c);
    const int i = (int)f;
    *i0 = i < size - 1 ? i : size - 1;
    *i1 = *i0 + 1 < size - 1 ? *i0 + 1 : size - 1;
    *frac = (int)((c - f) * 16384.0f);
}

// Wrap rule: the coordinate is brought into 0..size, then both indexes wrap.
inline void wrapPair(float c, int size, int* i0, int* i1, int* frac) {
    while (c < 0.0f) c += (float)size;
    const float f = std::floor(c);
    int i = (int)f;
    while (i >= size) i -= size;
    int j = i + 1;
    if (j == size) j -= size;
    *i0 = i;
    *i1 = j;
    *frac = (int)((c - f) * 16384.0f);
}

inline int wrapIndex(float c, int size) {
    while (c < 0.0f) c += (float)size;
    int i = (int)std::floor(c);
    while (i >= size) i -= size;
    return i;
}

// Two-step blend of one channel: rows first, then columns.
inline int blend16(int p00, int p01, int p10, int p11, int fx, int fy) {
    const int a = (p00 * (16384 - fy) + p01 * fy) >> 14;  // column x0 between the rows
    const int b = (p10 * (16384 - fy) + p11 * fy) >> 14;  // column x1 between the rows
    return (a * (16384 - fx) + b * fx) >> 14;
}
// 8-bit: the first shift by 6 lands on the x256 scale.
inline int blend8(int p00, int p01, int p10, int p11, int fx, int fy) {
    const int a = (p00 * (16384 - fy) + p01 * fy) >> 6;
    const int b = (p10 * (16384 - fy) + p11 * fy) >> 6;
    return (a * (16384 - fx) + b * fx) >> 14;
}

// Bilinear sample of channel c of a 3-channel image at the resolved indexes.
template <typename T, int (*Blend)(int, int, int, int, int, int)>
inline int channel(const T* img, int width, int x0, int x1, int y0, int y1, int fx, int fy, int c) {
    const T* r0 = img + (size_t)y0 * width * 3;
    const T* r1 = img + (size_t)y1 * width * 3;
    return Blend(r0[x0 * 3 + c], r1[x0 * 3 + c], r0[x1 * 3 + c], r1[x1 * 3 + c], fx, fy);
}

inline int zoomWeight(float c) { return MP_ZoomTable[(int)((c - std::floor(c)) * 255.0f) & 255]; }

}  // namespace mp_sampler_detail

// ---- Nearest reads -----------------------------------------------------------------------

inline void MP_SampleNearestRGB16(float x, float y, int width, int height, const u16* img, u32 out[3]) {
    using namespace mp_sampler_detail;
    int x0, x1, y0, y1, f;
    clampPair(x, width, &x0, &x1, &f);
    clampPair(y, height, &y0, &y1, &f);
    const u16* p = img + ((size_t)y0 * width + x0) * 3;
    out[0] = p[0];
    out[1] = p[1];
    out[2] = p[2];
}

inline void MP_SampleNearestRGB8ToU16(float x, float y, int width, int height, const u8* img, u32 out[3]) {
    using namespace mp_sampler_detail;
    int x0, x1, y0, y1, f;
    clampPair(x, width, &x0, &x1, &f);
    clampPair(y, height, &y0, &y1, &f);
    const u8* p = img + ((size_t)y0 * width + x0) * 3;
    out[0] = (u32)p[0] << 8;
    out[1] = (u32)p[1] << 8;
    out[2] = (u32)p[2] << 8;
}

inline void MP_SampleNearestRGB16Wrap(float out[3], float x, float y, int width, int height, const u16* img) {
    using namespace mp_sampler_detail;
    const u16* p = img + ((size_t)wrapIndex(y, height) * width + wrapIndex(x, width)) * 3;
    out[0] = (float)p[0] * kInv65535;
    out[1] = (float)p[1] * kInv65535;
    out[2] = (float)p[2] * kInv65535;
}

inline void MP_SampleNearestRGB16ClampHigh(float x, float y, int width, int height, const u16* img, u32 out[3]) {
    using namespace mp_sampler_detail;
    int x0, x1, y0, y1, f;
    clampHighPair(x, width, &x0, &x1, &f);
    clampHighPair(y, height, &y0, &y1, &f);
    const u16* p = img + ((size_t)y0 * width + x0) * 3;
    out[0] = p[0];
    out[1] = p[1];
    out[2] = p[2];
}

// ---- Bilinear reads of RGB48 -------------------------------------------------------------

inline void MP_SampleBilinearRGB16ToU32ClampHigh(float x, float y, int width, int height, const u16* img,
                                                 u32 out[3]) {
    using namespace mp_sampler_detail;
    int x0, x1, y0, y1, fx, fy;
    clampHighPair(x, width, &x0, &x1, &fx);
    clampHighPair(y, height, &y0, &y1, &fy);
    for (int c = 0; c < 3; ++c) out[c] = (u32)channel<u16, blend16>(img, width, x0, x1, y0, y1, fx, fy, c);
}

inline void MP_SampleBilinearRGB16(float out[3], float x, float y, int width, int height, const u16* img) {
    using namespace mp_sampler_detail;
    int x0, x1, y0, y1, fx, fy;
    clampPair(x, width, &x0, &x1, &fx);
    clampPair(y, height, &y0, &y1, &fy);
    for (int c = 0; c < 3; ++c)
        out[c] = (float)channel<u16, blend16>(img, width, x0, x1, y0, y1, fx, fy, c) * kInv65535;
}

namespace mp_sampler_detail {
inline float bilinearChannel16(float x, float y, int width, int height, const u16* img, int c) {
    int x0, x1, y0, y1, fx, fy;
    clampPair(x, width, &x0, &x1, &fx);
    clampPair(y, height, &y0, &y1, &fy);
    return (float)channel<u16, blend16>(img, width, x0, x1, y0, y1, fx, fy, c) * kInv65535;
}
}  // namespace mp_sampler_detail

inline float MP_SampleBilinearRed16(float x, float y, int width, int height, const u16* img) {
    return mp_sampler_detail::bilinearChannel16(x, y, width, height, img, 0);
}
inline float MP_SampleBilinearGreen16(float x, float y, int width, int height, const u16* img) {
    return mp_sampler_detail::bilinearChannel16(x, y, width, height, img, 1);
}
inline float MP_SampleBilinearBlue16(float x, float y, int width, int height, const u16* img) {
    return mp_sampler_detail::bilinearChannel16(x, y, width, height, img, 2);
}

inline void MP_SampleBilinearRGB16ToU32Clamp(float x, float y, int width, int height, const u16* img, u32 out[3]) {
    using namespace mp_sampler_detail;
    int x0, x1, y0, y1, fx, fy;
    clampPair(x, width, &x0, &x1, &fx);
    clampPair(y, height, &y0, &y1, &fy);
    for (int c = 0; c < 3; ++c) out[c] = (u32)channel<u16, blend16>(img, width, x0, x1, y0, y1, fx, fy, c);
}

inline void MP_AccumulateBilinearRGB16(float x, float y, int width, int height, const u16* img, u32 acc[3]) {
    using namespace mp_sampler_detail;
    int x0, x1, y0, y1, fx, fy;
    clampPair(x, width, &x0, &x1, &fx);
    clampPair(y, height, &y0, &y1, &fy);
    for (int c = 0; c < 3; ++c) acc[c] += (u32)channel<u16, blend16>(img, width, x0, x1, y0, y1, fx, fy, c);
}

inline void MP_SampleBilinearRGB16ToU16(float x, float y, int width, int height, const u16* img, u16 out[3]) {
    using namespace mp_sampler_detail;
    int x0, x1, y0, y1, fx, fy;
    clampPair(x, width, &x0, &x1, &fx);
    clampPair(y, height, &y0, &y1, &fy);
    for (int c = 0; c < 3; ++c) out[c] = (u16)channel<u16, blend16>(img, width, x0, x1, y0, y1, fx, fy, c);
}

inline void MP_SampleBilinearRG16ToU16(float x, float y, int width, int height, const u16* img, u16 out[2]) {
    using namespace mp_sampler_detail;
    int x0, x1, y0, y1, fx, fy;
    clampPair(x, width, &x0, &x1, &fx);
    clampPair(y, height, &y0, &y1, &fy);
    for (int c = 0; c < 2; ++c) out[c] = (u16)channel<u16, blend16>(img, width, x0, x1, y0, y1, fx, fy, c);
}

inline int MP_SampleBilinearGreen16ToInt(float x, float y, int width, int height, const u16* img) {
    using namespace mp_sampler_detail;
    int x0, x1, y0, y1, fx, fy;
    clampPair(x, width, &x0, &x1, &fx);
    clampPair(y, height, &y0, &y1, &fy);
    return channel<u16, blend16>(img, width, x0, x1, y0, y1, fx, fy, 1);
}

inline void MP_SampleBilinearRGB16Wrap(float out[3], float x, float y, int width, int height, const u16* img) {
    using namespace mp_sampler_detail;
    int x0, x1, y0, y1, fx, fy;
    wrapPair(x, width, &x0, &x1, &fx);
    wrapPair(y, height, &y0, &y1, &fy);
    for (int c = 0; c < 3; ++c)
        out[c] = (float)channel<u16, blend16>(img, width, x0, x1, y0, y1, fx, fy, c) * kInv65535;
}

inline void MP_SampleBilinearRGB16WrapToU32(float x, float y, int width, int height, const u16* img, u32 out[3]) {
    using namespace mp_sampler_detail;
    int x0, x1, y0, y1, fx, fy;
    wrapPair(x, width, &x0, &x1, &fx);
    wrapPair(y, height, &y0, &y1, &fy);
    for (int c = 0; c < 3; ++c) out[c] = (u32)channel<u16, blend16>(img, width, x0, x1, y0, y1, fx, fy, c);
}

inline float MP_SampleBilinearGreen16Wrap(float x, float y, int width, int height, const u16* img) {
    using namespace mp_sampler_detail;
    int x0, x1, y0, y1, fx, fy;
    wrapPair(x, width, &x0, &x1, &fx);
    wrapPair(y, height, &y0, &y1, &fy);
    return (float)channel<u16, blend16>(img, width, x0, x1, y0, y1, fx, fy, 1) * kInv65535;
}

// ---- Bilinear reads of RGB8 (results on the x256 scale) ----------------------------------

inline void MP_SampleBilinearRGB8(float out[3], float x, float y, int width, int height, const u8* img) {
    using namespace mp_sampler_detail;
    int x0, x1, y0, y1, fx, fy;
    clampPair(x, width, &x0, &x1, &fx);
    clampPair(y, height, &y0, &y1, &fy);
    for (int c = 0; c < 3; ++c)
        out[c] = (float)channel<u8, blend8>(img, width, x0, x1, y0, y1, fx, fy, c) * kInv65535;
}

inline void MP_SampleBilinearRGB8Wrap(float out[3], float x, float y, int width, int height, const u8* img) {
    using namespace mp_sampler_detail;
    int x0, x1, y0, y1, fx, fy;
    wrapPair(x, width, &x0, &x1, &fx);
    wrapPair(y, height, &y0, &y1, &fy);
    for (int c = 0; c < 3; ++c)
        out[c] = (float)channel<u8, blend8>(img, width, x0, x1, y0, y1, fx, fy, c) * kInv65535;
}

// Green byte of an 8-bit RGB texture, bilinear, wrapped at the edges, on the x256 scale
// (0..65280).
inline int MP_SampleBilinearGreenTextureWrap(float x, float y, int width, int height, const u8* img) {
    using namespace mp_sampler_detail;
    int x0, x1, y0, y1, fx, fy;
    wrapPair(x, width, &x0, &x1, &fx);
    wrapPair(y, height, &y0, &y1, &fy);
    return channel<u8, blend8>(img, width, x0, x1, y0, y1, fx, fy, 1);
}

inline void MP_SampleBilinearRG8(float out[2], float x, float y, int width, int height, const u8* img) {
    using namespace mp_sampler_detail;
    int x0, x1, y0, y1, fx, fy;
    clampPair(x, width, &x0, &x1, &fx);
    clampPair(y, height, &y0, &y1, &fy);
    for (int c = 0; c < 2; ++c)
        out[c] = (float)channel<u8, blend8>(img, width, x0, x1, y0, y1, fx, fy, c) * kInv65535;
}

inline int MP_SampleBilinearGreen8ToInt(float x, float y, int width, int height, const u8* img) {
    using namespace mp_sampler_detail;
    int x0, x1, y0, y1, fx, fy;
    clampPair(x, width, &x0, &x1, &fx);
    clampPair(y, height, &y0, &y1, &fy);
    return channel<u8, blend8>(img, width, x0, x1, y0, y1, fx, fy, 1);
}

inline float MP_SampleBilinearGreen8Wrap(float x, float y, int width, int height, const u8* img) {
    using namespace mp_sampler_detail;
    int x0, x1, y0, y1, fx, fy;
    wrapPair(x, width, &x0, &x1, &fx);
    wrapPair(y, height, &y0, &y1, &fy);
    return (float)channel<u8, blend8>(img, width, x0, x1, y0, y1, fx, fy, 1) * kInv65535;
}

inline int MP_SampleBilinearGreen8WrapToInt(float x, float y, int width, int height, const u8* img) {
    using namespace mp_sampler_detail;
    int x0, x1, y0, y1, fx, fy;
    wrapPair(x, width, &x0, &x1, &fx);
    wrapPair(y, height, &y0, &y1, &fy);
    return channel<u8, blend8>(img, width, x0, x1, y0, y1, fx, fy, 1);
}

// Adds the bilinear samples of A's R, G, B and of B's first and third channel to acc[0..4].
// Positions further than ten image sizes away are first reduced with fmod.
inline void MP_AccumulateBilinearRGB8Wrap(float x, float y, int width, int height, const u8* imageA,
                                          const u8* imageB, u32 acc[5]) {
    using namespace mp_sampler_detail;
    if (std::fabs(x) > 10.0f * (float)width) x = std::fmod(x, (float)width);
    if (std::fabs(y) > 10.0f * (float)height) y = std::fmod(y, (float)height);
    int x0, x1, y0, y1, fx, fy;
    wrapPair(x, width, &x0, &x1, &fx);
    wrapPair(y, height, &y0, &y1, &fy);
    auto sample = [&](const u8* img, int c) {
        const u8* r0 = img + (size_t)y0 * width * 3;
        const u8* r1 = img + (size_t)y1 * width * 3;
        const int p00 = r0[x0 * 3 + c], p01 = r1[x0 * 3 + c], p10 = r0[x1 * 3 + c], p11 = r1[x1 * 3 + c];
        const int a = (((p01 - p00) * fy) >> 6) + p00 * 256;
        const int b = (((p11 - p10) * fy) >> 6) + p10 * 256;
        return (u32)((a * (16384 - fx) + b * fx) >> 14);
    };
    acc[0] += sample(imageA, 0);
    acc[1] += sample(imageA, 1);
    acc[2] += sample(imageA, 2);
    acc[3] += sample(imageB, 0);
    acc[4] += sample(imageB, 2);
}

// ---- Zoom-table group (alignment) --------------------------------------------------------

inline void MP_SampleBilinearRGB16Table(float x, float y, int width, int height, const u16* img, u16 out[3]) {
    using namespace mp_sampler_detail;
    int x0, x1, y0, y1, f;
    clampPair(x, width, &x0, &x1, &f);
    clampPair(y, height, &y0, &y1, &f);
    const int wx = zoomWeight(x), wy = zoomWeight(y);
    for (int c = 0; c < 3; ++c) out[c] = (u16)channel<u16, blend16>(img, width, x0, x1, y0, y1, wx, wy, c);
}

// One output row of `width` pixels: pixel i samples column x0 + i*dx (accumulated in single
// precision) of the source rows around y.
inline void MP_ResampleRowBilinearRGB16(float x0, float dx, float y, int width, int height, const u16* img,
                                        u16* outRow) {
    using namespace mp_sampler_detail;
    int ya, yb, f;
    clampPair(y, height, &ya, &yb, &f);
    const int wy = zoomWeight(y);
    const u16* r0 = img + (size_t)ya * width * 3;
    const u16* r1 = img + (size_t)yb * width * 3;
    float x = x0;
    for (int i = 0; i < width; ++i, x += dx) {
        int xa, xb;
        clampPair(x, width, &xa, &xb, &f);
        const int wx = zoomWeight(x);
        for (int c = 0; c < 3; ++c)
            outRow[i * 3 + c] = (u16)blend16(r0[xa * 3 + c], r1[xa * 3 + c], r0[xb * 3 + c], r1[xb * 3 + c], wx, wy);
    }
}

// As above; output pixels whose column lies outside 0..width-1 are left unchanged.
inline void MP_ResampleRowBilinearRGB16Inside(float x0, float dx, float y, int width, int height,
                                              const u16* img, u16* outRow) {
    using namespace mp_sampler_detail;
    int ya, yb, f;
    clampPair(y, height, &ya, &yb, &f);
    const int wy = zoomWeight(y);
    const u16* r0 = img + (size_t)ya * width * 3;
    const u16* r1 = img + (size_t)yb * width * 3;
    float x = x0;
    for (int i = 0; i < width; ++i, x += dx) {
        const float fl = std::floor(x);
        if (!(fl >= 0.0f && fl <= (float)(width - 1))) continue;
        int xa, xb;
        clampPair(x, width, &xa, &xb, &f);
        const int wx = zoomWeight(x);
        for (int c = 0; c < 3; ++c)
            outRow[i * 3 + c] = (u16)blend16(r0[xa * 3 + c], r1[xa * 3 + c], r0[xb * 3 + c], r1[xb * 3 + c], wx, wy);
    }
}

// Column entries for n output pixels at x0 + i*dx over a source row of n pixels.
inline void MP_BuildResampleColumns(float x0, float dx, int n, MP_ResampleColumn* columns) {
    float x = x0;
    for (int i = 0; i < n; ++i, x += dx) {
        const float fl = std::floor(x);
        if (fl >= 0.0f && fl < (float)n) {
            const int xi = (int)fl;
            columns[i].offset0 = xi * 3;
            columns[i].offset1 = (xi + 1 < n - 1 ? xi + 1 : n - 1) * 3;
            columns[i].weight = MP_ZoomTable[(int)((x - fl) * 255.0f) & 255];
            columns[i].valid = 1;
        } else {
            columns[i].valid = 0;
        }
    }
}

inline void MP_ResampleRowBilinearRGB16ByColumns(float y, int width, int height, const u16* img, u16* outRow,
                                                 const MP_ResampleColumn* columns) {
    using namespace mp_sampler_detail;
    int ya, yb, f;
    clampPair(y, height, &ya, &yb, &f);
    const int wy = zoomWeight(y);
    const u16* r0 = img + (size_t)ya * width * 3;
    const u16* r1 = img + (size_t)yb * width * 3;
    for (int i = 0; i < width; ++i) {
        const MP_ResampleColumn& e = columns[i];
        for (int c = 0; c < 3; ++c)
            outRow[i * 3 + c] = (u16)blend16(r0[e.offset0 + c], r1[e.offset0 + c], r0[e.offset1 + c],
                                             r1[e.offset1 + c], e.weight, wy);
    }
}

inline void MP_ResampleRowBilinearRGB16ByColumnsInside(float y, int width, int height, const u16* img,
                                                       u16* outRow, const MP_ResampleColumn* columns) {
    using namespace mp_sampler_detail;
    int ya, yb, f;
    clampPair(y, height, &ya, &yb, &f);
    const int wy = zoomWeight(y);
    const u16* r0 = img + (size_t)ya * width * 3;
    const u16* r1 = img + (size_t)yb * width * 3;
    for (int i = 0; i < width; ++i) {
        const MP_ResampleColumn& e = columns[i];
        if (!e.valid) continue;
        for (int c = 0; c < 3; ++c)
            outRow[i * 3 + c] = (u16)blend16(r0[e.offset0 + c], r1[e.offset0 + c], r0[e.offset1 + c],
                                             r1[e.offset1 + c], e.weight, wy);
    }
}
