// The windowed bilinear read against the gathered one: sixteen positions close together (within
// a row, across two to five rows, at the image's last samples and clamped beyond its edges)
// and spread too far for a window give the gathered samples; the reads by two-column loads give
// the scalar sampler's.
#include <gtest/gtest.h>

#include <vector>

#include "core/mp_sampler.h"
#include "core/mp_sampler_lanes.h"
#include "core/mp_simd_level.h"

namespace {

// Both reads of the positions (x0 + k dx + jitter, y0 + k dy) on a W x H image; the number of
// lanes that differ, and whether the window was used.
MP_SAMPLER_AVX512 int samplerNearCompare(const std::vector<u16>& img, int W, int H, float x0, float y0, float dx,
                                         float dy, bool* windowed) {
    alignas(64) float xs[16], ys[16];
    for (int k = 0; k < 16; ++k) {
        xs[k] = x0 + dx * (float)k + (float)((k * 7) % 5) * 0.137f;
        ys[k] = y0 + dy * (float)k;
    }
    const __m512 cx = _mm512_load_ps(xs), cy = _mm512_load_ps(ys);
    __m512i near[3], far[3];
    MP_SampleBilinearRGB16ClampNear16(cx, cy, W, H, img.data(), near);
    MP_SampleBilinearRGB16Clamp16(cx, cy, W, H, img.data(), far);
    const MP_BilinearPairs16 b = MP_BilinearClampPairs16(cx, cy, W, H);
    __m512i probe[3];
    *windowed = MP_BilinearReadNear16<3>(img.data(), W, H, b.x0, b.x1, b.y0, b.y1, b.wx, b.wy, probe);
    int bad = 0;
    for (int c = 0; c < 3; ++c) bad += __builtin_popcount(_mm512_cmpneq_epi32_mask(near[c], far[c]));
    return bad;
}

}  // namespace

TEST(SamplerNear, WindowedReadsGiveTheGatheredSamples) {
    if (!MP_CpuHasAVX512()) GTEST_SKIP() << "no AVX-512";
    const int W = 53, H = 29;
    // Exactly W x H x 3 samples: a window at the last row must not read past them.
    std::vector<u16> img((size_t)W * H * 3);
    for (size_t i = 0; i < img.size(); ++i) img[i] = (u16)((i * 2654435761u) >> 13);
    struct Run {
        float x0, y0, dx, dy;
        bool windowed;
    };
    const Run runs[] = {
        {3.3f, 5.5f, 1.0f, 0.0f, true},      // one row
        {10.2f, 7.9f, 0.9f, 0.07f, true},    // across two rows
        {2.0f, 3.1f, 1.1f, 0.12f, true},     // across three
        {9.0f, 2.5f, 1.0f, 0.18f, true},     // across five
        {40.6f, 27.4f, 0.8f, 0.01f, true},   // the last rows and columns, clamped
        {48.0f, 28.2f, 0.5f, 0.0f, true},    // the image's last samples
        {-6.0f, -3.0f, 1.0f, 0.1f, true},    // clamped at the first column and row
        {1.0f, 4.0f, 2.5f, 0.0f, false},     // columns too far apart
        {5.0f, 1.0f, 0.5f, 0.3f, false},     // rows too far apart
    };
    for (const Run& r : runs) {
        bool windowed = false;
        EXPECT_EQ(samplerNearCompare(img, W, H, r.x0, r.y0, r.dx, r.dy, &windowed), 0) << r.x0 << ", " << r.y0;
        EXPECT_EQ(windowed, r.windowed) << r.x0 << ", " << r.y0;
    }
}

namespace {

// The sixteen-lane clamped read (two-column loads where they fit) at the positions xs, ys against
// the scalar sampler: the number of samples that differ.
MP_SAMPLER_AVX512 int samplerLoadedCompare(const std::vector<u16>& img, int W, int H, const float* xs,
                                           const float* ys) {
    __m512i v[3];
    MP_SampleBilinearRGB16Clamp16(_mm512_loadu_ps(xs), _mm512_loadu_ps(ys), W, H, img.data(), v);
    alignas(64) u32 got[3][16];
    for (int c = 0; c < 3; ++c) _mm512_store_si512(got[c], v[c]);
    int bad = 0;
    for (int k = 0; k < 16; ++k) {
        u32 want[3];
        MP_SampleBilinearRGB16ToU32Clamp(xs[k], ys[k], W, H, img.data(), want);
        for (int c = 0; c < 3; ++c) bad += got[c][k] != want[c];
    }
    return bad;
}

}  // namespace

// The loaded read and its gathered fallback give the scalar sampler's samples: lanes on one row
// and on rows of the same and of different distance (the last row clamped onto itself), at the
// image's sides (a right column clamped onto the left one) and at its last samples (a load that
// would pass the end).
TEST(SamplerNear, LoadedPairsGiveTheScalarSamples) {
    if (!MP_CpuHasAVX512()) GTEST_SKIP() << "no AVX-512";
    const int W = 37, H = 23;
    std::vector<u16> img((size_t)W * H * 3);
    for (size_t i = 0; i < img.size(); ++i) img[i] = (u16)((i * 2654435761u) >> 11);
    struct Run {
        float x0, y0, dx, dy, jitter;
    };
    const Run runs[] = {
        {3.3f, 5.5f, 1.0f, 0.0f, 0.0f},     // one row
        {2.1f, 4.7f, 1.3f, 0.4f, 2.5f},     // rows apart by different amounts
        {10.0f, 20.6f, 1.0f, 0.2f, 0.0f},   // into the last row, clamped onto itself
        {-4.0f, 3.2f, 0.5f, 0.0f, 0.0f},    // clamped at the left side
        {30.5f, 8.4f, 0.6f, 0.0f, 0.0f},    // right columns clamped onto the last one
        {20.2f, 22.0f, 0.99f, 0.0f, 0.0f},  // the last row's samples, to the image's end
        {19.0f, 21.3f, 1.0f, 0.0f, 0.0f},   // the last pixels' loads just inside the end
        {0.5f, -2.0f, 2.0f, 1.7f, 3.1f},    // from above the first row, spread
    };
    for (const Run& r : runs) {
        float xs[16], ys[16];
        for (int k = 0; k < 16; ++k) {
            xs[k] = r.x0 + r.dx * (float)k + r.jitter * (float)((k * 5) % 3) * 0.37f;
            ys[k] = r.y0 + r.dy * (float)k - r.jitter * (float)((k * 3) % 4) * 0.21f;
        }
        EXPECT_EQ(samplerLoadedCompare(img, W, H, xs, ys), 0) << r.x0 << ", " << r.y0;
    }
}
