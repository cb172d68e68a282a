// The distortions' eight-lane AVX2 pieces against their scalar definitions: atan2f and atanf
// with the library's bits, and the bilinear sample of eight positions at and beyond the
// picture's edges.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "core/mp_sampler.h"
#include "core/mp_simd_level.h"
#include "filters/distort/mp_distort_avx2.h"

namespace {

bool distortAvx2Same(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Every `step`-th float from `from` to `to` (bit patterns), eight at a time through
// MP_AtanNonNegative8, against atanf; the first mismatches are reported.
MP_DISTORT_AVX2 int distortAvx2AtanSweep(unsigned from, unsigned to, unsigned step) {
    alignas(32) float in[8], out[8];
    int bad = 0;
    for (unsigned u = from; u < to;) {
        for (int k = 0; k < 8; ++k, u += step) {
            const unsigned bits = u < to ? u : from;
            std::memcpy(&in[k], &bits, sizeof bits);
        }
        _mm256_store_ps(out, MP_AtanNonNegative8(_mm256_load_ps(in)));
        for (int k = 0; k < 8; ++k)
            if (!distortAvx2Same(out[k], atanf(in[k])) && ++bad <= 5)
                ADD_FAILURE() << std::hexfloat << in[k] << ": " << out[k] << " instead of " << atanf(in[k]);
    }
    return bad;
}

// MP_Atan2Lanes8 over the given pairs against atan2f.
MP_DISTORT_AVX2 int distortAvx2Atan2(const float* y8, const float* x8) {
    alignas(32) float out[8];
    _mm256_store_ps(out, MP_Atan2Lanes8(_mm256_loadu_ps(y8), _mm256_loadu_ps(x8)));
    int bad = 0;
    for (int k = 0; k < 8; ++k)
        if (!distortAvx2Same(out[k], atan2f(y8[k], x8[k])) && ++bad <= 5)
            ADD_FAILURE() << std::hexfloat << y8[k] << ", " << x8[k] << ": " << out[k];
    return bad;
}

class DistortAvx2 : public ::testing::Test {
protected:
    void SetUp() override {
        if (!__builtin_cpu_supports("avx2")) GTEST_SKIP() << "no AVX2";
    }
};

}  // namespace

TEST_F(DistortAvx2, AtanHasTheLibrarysBits) {
    ASSERT_TRUE(MP_Atan2Lanes8MatchLibrary());
    EXPECT_EQ(distortAvx2AtanSweep(0u, 0x7f800000u, 331u), 0);
    // Every float within 2^16 steps of the edges where the quotient changes its numerator and
    // denominator (7/16, 11/16, 19/16, 39/16) or the polynomial is left out (2^-29, 2^25).
    for (unsigned edge : {0x3ee00000u, 0x3f300000u, 0x3f980000u, 0x401c0000u, 0x31000000u, 0x4c000000u})
        EXPECT_EQ(distortAvx2AtanSweep(edge - 0x10000u, edge + 0x10000u, 1u), 0) << std::hex << edge;
}

TEST_F(DistortAvx2, Atan2OfEveryQuadrantHasTheLibrarysBits) {
    if (!MP_Atan2Lanes8MatchLibrary()) GTEST_SKIP() << "another library";
    // Pixel offsets from a centre with a fraction, whole ones, zeros, x = 1 and steep and flat
    // pairs (quotients beyond 2^60 and below 2^-60).
    const float xs[] = {0.0f, -0.0f, 1.0f, -1.0f, 0.25f, -0.5f, 3.0f, -7.0f, 1500.625f, -2999.5f, 1e-20f, -1e-20f, 4e20f};
    const float ys[] = {0.0f, -0.0f, 1.0f, 2.5f, -3.0f, 640.0f, -0.375f, 4e20f, 1e-25f, -1e-25f};
    float y8[8], x8[8];
    int bad = 0;
    for (float ys0 : ys)
        for (float xs0 : xs)
            for (int row = -40; row <= 40; ++row) {
                for (int k = 0; k < 8; ++k) {
                    y8[k] = ys0 + (float)row * 0.75f;
                    x8[k] = xs0 - (float)(k * 37 + row);
                    if (k == 0) x8[k] = xs0;
                    if (k == 1) y8[k] = ys0;
                    if (k == 2) x8[k] = xs0, y8[k] = ys0;
                }
                bad += distortAvx2Atan2(y8, x8);
            }
    EXPECT_EQ(bad, 0);
}

namespace {

// MP_DistortSample8 of eight positions (x0 + k dx, y0 + k dy; lane `nanLane` NaN in x) against
// the scalar sampler (black outside the picture): the number of samples that differ, or -1
// where it declined the block (it may only do so at the picture's last pixels).
MP_DISTORT_AVX2 int distortAvx2Sample(const std::vector<u16>& img, int W, int H, float x0, float y0, float dx,
                                      float dy, int nanLane) {
    alignas(32) float xs[8], ys[8];
    for (int k = 0; k < 8; ++k) {
        xs[k] = k == nanLane ? std::nanf("") : x0 + dx * (float)k;
        ys[k] = y0 + dy * (float)k;
    }
    u16 got[24 + 8];
    for (u16& v : got) v = 0x5a5a;
    if (!MP_DistortSample8(img.data(), W, H, _mm256_load_ps(xs), _mm256_load_ps(ys), got)) {
        for (int k = 0; k < 32; ++k)
            if (got[k] != 0x5a5a) return 1000;  // declined, yet written
        return -1;
    }
    int bad = got[24] != 0x5a5a ? 1 : 0;  // nothing past the eight pixels
    for (int k = 0; k < 8; ++k) {
        u16 want[3] = {0, 0, 0};
        if (MP_DistortInside(xs[k], ys[k], W, H)) MP_SampleBilinearRGB16ToU16(xs[k], ys[k], W, H, img.data(), want);
        for (int c = 0; c < 3; ++c) bad += got[3 * k + c] != want[c];
    }
    // The clamped sampler of the same positions (it declines NaN lanes and loads past the end).
    __m256i v[3];
    if (MP_SampleClampLanes8(img.data(), W, H, _mm256_load_ps(xs), _mm256_load_ps(ys), v)) {
        alignas(32) i32 clamped[3][8];
        for (int c = 0; c < 3; ++c) _mm256_store_si256(reinterpret_cast<__m256i*>(clamped[c]), v[c]);
        for (int k = 0; k < 8; ++k) {
            u32 want[3];
            MP_SampleBilinearRGB16ToU32Clamp(xs[k], ys[k], W, H, img.data(), want);
            for (int c = 0; c < 3; ++c) bad += (u32)clamped[c][k] != want[c];
        }
    } else if (nanLane < 0 && !(x0 > 30.0f && y0 > 9.0f)) {
        ++bad;  // declined away from the picture's end
    }
    return bad;
}

}  // namespace

// The samplers (black outside, and clamped) at and beyond the picture's edges, on an image of exactly W x H pixels (the address
// sanitizer sees any read past it): blocks over the right side (whose last column is read for both
// columns) and the last row, far and NaN positions, whole pixels and blocks wholly outside give
// the scalar samples; it declines only blocks that would read past the picture's end.
TEST_F(DistortAvx2, SamplerBeyondThePictureGivesTheScalarSamples) {
    const int W = 37, H = 11;
    std::vector<u16> img((size_t)W * H * 3);
    for (size_t i = 0; i < img.size(); ++i) img[i] = (u16)((i * 2654435761u) >> 11);
    struct Case {
        float x0, y0, dx, dy;
        int nanLane;
        bool mayDecline;
    };
    const Case cases[] = {
        {2.3f, 3.4f, 1.1f, 0.13f, -1, false},    // inside, across three rows
        {30.6f, 3.2f, 0.9f, 0.05f, -1, false},   // over the right side
        {33.5f, 9.2f, 0.5f, 0.1f, -1, true},     // over the right side and the last row
        {0.25f, 10.5f, 4.0f, 0.0f, -1, false},   // along the last row, away from its end
        {38.5f, 4.5f, 1.0f, 0.0f, -1, false},    // wholly past the right side
        {-3.5f, 4.5f, 0.7f, 0.0f, -1, false},    // from before the left side into it
        {3.5f, 10.6f, 1.0f, 0.02f, -1, false},   // on and below the last row
        {3.5f, 14.0f, 1.0f, 0.0f, -1, false},    // wholly below
        {1e10f, 2.5f, 1.0f, 0.0f, -1, false},    // far beyond any int
        {-1e10f, 2.5f, 1.0f, 0.0f, -1, false},
        {4.0f, 2.0f, 1.0f, 1.0f, -1, false},     // whole pixels
        {36.0f, 0.0f, 0.0f, 1.0f, -1, false},    // down the last column
        {4.2f, 2.5f, 1.0f, 0.0f, 0, false},      // the first lane NaN
        {4.2f, 2.5f, 1.0f, 0.0f, 7, false},      // the last lane NaN
    };
    for (const Case& c : cases) {
        const int bad = distortAvx2Sample(img, W, H, c.x0, c.y0, c.dx, c.dy, c.nanLane);
        if (bad == -1) {
            EXPECT_TRUE(c.mayDecline) << c.x0 << ", " << c.y0 << " declined";
        } else {
            EXPECT_EQ(bad, 0) << c.x0 << ", " << c.y0;
        }
    }
    // One pixel row and one pixel column.
    for (const auto& [w, h] : {std::pair{29, 1}, std::pair{1, 29}}) {
        std::vector<u16> line((size_t)w * h * 3);
        for (size_t i = 0; i < line.size(); ++i) line[i] = (u16)(i * 977u);
        const int bad = distortAvx2Sample(line, w, h, 0.3f, 0.4f, w > 1 ? 1.7f : 0.1f, h > 1 ? 1.9f : 0.05f, -1);
        EXPECT_TRUE(bad == 0 || bad == -1) << w << " x " << h;
    }
}
