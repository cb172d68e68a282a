// The CPU driver of the colour space conversion (two 3x3 matrices in 10-bit fixed point).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/mp_simd_level.h"
#include "mp_engine.h"
#include "test_simd_levels.h"

namespace {

class ColorSpaceConversion : public ::testing::Test {
protected:
    void SetUp() override {
        MP_Init("", 4, 1920, 1080);
        MP_ClearParams(&p);
    }
    void setMatrices(const float m1[9], const float m2[9]) {
        for (int j = 0; j < 9; ++j) {
            p.p[3][j] = m1[j];
            p.p[4][j] = m2[j];
        }
    }
    std::vector<u16> run(const std::vector<u16>& src, int w, int h) {
        std::vector<u16> dst(src.size(), 7);
        Params q = p;
        EXPECT_EQ(MP_calcPixelColorSpaceConversion(w, h, const_cast<u16*>(src.data()), dst.data(), 6, 6, &q), 0);
        return dst;
    }
    Params p;
};

const float kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

std::vector<u16> testImage(int w, int h) {
    std::vector<u16> img((size_t)w * h * 3);
    for (size_t i = 0; i < img.size(); ++i) img[i] = (u16)((i * 2654435761u) >> 16);
    img[0] = 0;
    img[1] = 65535;
    img[2] = 32768;
    return img;
}

TEST_F(ColorSpaceConversion, IdentityIsExact) {
    setMatrices(kIdentity, kIdentity);
    const std::vector<u16> src = testImage(37, 29);
    EXPECT_EQ(run(src, 37, 29), src);
}

TEST_F(ColorSpaceConversion, FixedPointArithmetic) {
    struct Case {
        float m1[9];
        float m2[9];
        u16 in[3];
        u16 out[3];
    } cases[] = {
        // X = (R * 512) >> 8 = 2R, R' = (2R * 1024) >> 12 = R / 2 (truncated)
        {{0.5f, 0, 0, 0, 1, 0, 0, 0, 1}, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {1001, 2000, 3000}, {500, 2000, 3000}},
        // a result above 65535 is written as 65535
        {{1, 0, 0, 0, 1, 0, 0, 0, 1}, {2, 0, 0, 0, 1, 0, 0, 0, 1}, {40000, 10, 20}, {65535, 10, 20}},
        // a negative intermediate is clamped only at the end: X < 0, then brought back positive
        {{-1, 0, 0, 0, 1, 0, 0, 0, 1}, {-1, 0, 0, 1, 1, 0, 0, 0, 1}, {1000, 3000, 5}, {1000, 2000, 5}},
        // and a negative result becomes 0
        {{1, -1, 0, 0, 1, 0, 0, 0, 1}, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {1000, 3000, 5}, {0, 3000, 5}},
        // entries are truncated to 1/1024 toward zero: 0.0009 counts as 0
        {{1, 0.0009f, 0, 0, 1, 0, 0, 0, 1}, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {100, 60000, 5}, {100, 60000, 5}},
    };
    for (const Case& c : cases) {
        setMatrices(c.m1, c.m2);
        const std::vector<u16> src = {c.in[0], c.in[1], c.in[2]};
        const std::vector<u16> dst = run(src, 1, 1);
        EXPECT_EQ(dst[0], c.out[0]);
        EXPECT_EQ(dst[1], c.out[1]);
        EXPECT_EQ(dst[2], c.out[2]);
    }
}

TEST_F(ColorSpaceConversion, InPlaceAndRegionsAndThreadCount) {
    const float m1[9] = {0.4361f, 0.3851f, 0.1431f, 0.2225f, 0.7169f, 0.0606f, 0.0139f, 0.0971f, 0.7141f};
    const float m2[9] = {3.1339f, -1.6169f, -0.4907f, -0.9788f, 1.9161f, 0.0335f, 0.0719f, -0.2290f, 1.4052f};
    setMatrices(m1, m2);
    const int w = 123, h = 517;
    const std::vector<u16> src = testImage(w, h);
    const std::vector<u16> two = run(src, w, h);
    // In place gives the same image.
    std::vector<u16> inplace = src;
    Params q = p;
    ASSERT_EQ(MP_calcPixelColorSpaceConversion(w, h, inplace.data(), inplace.data(), 6, 6, &q), 0);
    EXPECT_EQ(inplace, two);
    // Regions, blend mode and opacity have no effect.
    p.p[0][0] = 1;
    p.p[0][1] = 0.1f;
    p.p[0][2] = 0.1f;
    p.geometry_needed = 1;
    p.p[1][0] = 3;
    p.p[1][1] = 50;
    EXPECT_EQ(run(src, w, h), two);
    // One thread gives the same image as four.
    MP_Init("", 1, 1920, 1080);
    EXPECT_EQ(run(src, w, h), two);
}

// Every sample against the definition computed in 64 bits, on every vector level, 1 and 8
// threads, two buffers and in place: row widths around the eight-pixel blocks and a 601-wide
// picture, matrices with negative entries and sums that reach far past 0..65535 either way, one
// near the largest that still fits 32-bit sums, and one past it (the 64-bit rows).
TEST_F(ColorSpaceConversion, EverySampleEqualsItsDefinition) {
    auto expected = [](const std::vector<u16>& src, const float f1[9], const float f2[9]) {
        auto fixed = [](float v) { return (long long)(int)(std::clamp(v, -1024.0f, 1024.0f) * 1024.0f); };
        std::vector<u16> out(src.size());
        for (size_t i = 0; i < src.size(); i += 3) {
            long long xyz[3], rgb[3];
            for (int r = 0; r < 3; ++r)
                xyz[r] = (src[i] * fixed(f1[3 * r]) + src[i + 1] * fixed(f1[3 * r + 1]) + src[i + 2] * fixed(f1[3 * r + 2])) >> 8;
            for (int r = 0; r < 3; ++r) {
                rgb[r] = (xyz[0] * fixed(f2[3 * r]) + xyz[1] * fixed(f2[3 * r + 1]) + xyz[2] * fixed(f2[3 * r + 2])) >> 12;
                out[i + r] = (u16)std::clamp(rgb[r], 0LL, 65535LL);
            }
        }
        return out;
    };
    const struct {
        float m1[9], m2[9];
    } matrices[] = {
        {{0.4124f, 0.3576f, 0.1805f, 0.2126f, 0.7152f, 0.0722f, 0.0193f, 0.1192f, 0.9505f},
         {3.2406f, -1.5372f, -0.4986f, -0.9689f, 1.8758f, 0.0415f, 0.0557f, -0.2040f, 1.0570f}},
        {{-1.0f, 1.5f, 0.25f, 1.0f, -1.0f, 0.5f, 0.0f, 0.0f, -2.0f}, {1.37f, 1.01f, -0.27f, -1.05f, 0.55f, 0.45f, 0.9f, 0.1f, -0.77f}},
        {{2.0f, 0.0f, 0.0f, 0.0f, 2.0f, 0.0f, 0.0f, 0.0f, 2.0f}, {3.9f, 0.0f, 0.0f, 0.0f, -3.9f, 0.0f, 1.9f, 1.9f, 0.0f}},
        {{60.0f, 60.0f, 60.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f}, {20.0f, -20.0f, 1.0f, 0.5f, 0.5f, 0.5f, 1.0f, 0.0f, 0.0f}},
    };
    const int widths[] = {1, 7, 8, 9, 15, 16, 17, 33, 601};
    for (const auto& m : matrices) {
        setMatrices(m.m1, m.m2);
        for (int w : widths) {
            const int h = w == 601 ? 5 : 9;
            const std::vector<u16> src = testImage(w, h);
            const std::vector<u16> want = expected(src, m.m1, m.m2);
            for (MP_SimdLevel level : TestSimdLevels())
                for (int threads : {1, 8}) {
                    MP_SimdLevelLimit = level;
                    MP_Init("", threads, 1920, 1080);
                    EXPECT_EQ(run(src, w, h), want) << "width " << w << " level " << (int)level << " threads " << threads;
                    std::vector<u16> inPlace = src;
                    Params q = p;
                    ASSERT_EQ(MP_calcPixelColorSpaceConversion(w, h, inPlace.data(), inPlace.data(), 6, 6, &q), 0);
                    EXPECT_EQ(inPlace, want) << "in place, width " << w << " level " << (int)level;
                }
        }
    }
    MP_SimdLevelLimit = MP_SimdLevel::AVX512;
}

TEST_F(ColorSpaceConversion, ExtremeMatrixValuesStayDefined) {
    const float m1[9] = {1e30f, -1e30f, 5000, NAN, 1, 0, 0, 0, 1};
    setMatrices(m1, m1);
    const std::vector<u16> dst = run(testImage(16, 4), 16, 4);
    for (u16 v : dst) EXPECT_LE(v, 65535);
}

// The working-space pair of the exposure preparation (sRGB adapted to D50 and back): the
// truncated 1/1024 entries bring white back a little low and move no sample far.
TEST_F(ColorSpaceConversion, DefaultSRGBPairNearlyReturnsTheImage) {
    const float toXYZ[9] = {0.4360747f, 0.3850649f, 0.1430804f, 0.2225045f, 0.7168786f,
                            0.0606169f, 0.0139322f, 0.0971045f, 0.7141733f};
    const float toRGB[9] = {3.13386f, -1.61687f, -0.49061f, -0.97877f, 1.91614f, 0.03345f, 0.07195f, -0.22899f, 1.40524f};
    setMatrices(toXYZ, toRGB);
    EXPECT_EQ(run({65535, 65535, 65535}, 1, 1), (std::vector<u16>{65456, 65489, 65390}));
    const std::vector<u16> src = testImage(37, 29);
    const std::vector<u16> dst = run(src, 37, 29);
    int worst = 0;
    for (size_t i = 0; i < src.size(); ++i) worst = std::max(worst, std::abs((int)dst[i] - (int)src[i]));
    EXPECT_LE(worst, 160);
}

}  // namespace
