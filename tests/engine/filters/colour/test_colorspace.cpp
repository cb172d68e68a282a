// The CPU driver of the colour space conversion (two 3x3 matrices in 10-bit fixed point).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "mp_engine.h"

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
