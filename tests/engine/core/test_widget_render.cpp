#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "image_test_util.h"

namespace {

u32 Pack(float r, float g, float b) {
    auto c = [](float v) { return (u32)(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f); };
    return 0xFF000000u | (c(r) << 16) | (c(g) << 8) | c(b);
}

// The strip's formula for column x of a w-wide strip with the marker at column m.
u32 Expected(int x, int w, float lo, float hi, int m) {
    float r, g, b;
    MP_CalcKelvinToRGB((float)x / (float)w * (hi - lo) + lo, &r, &g, &b);
    const int d = x - m;
    if (d == 0) return Pack(1.0f - r, 1.0f - g, 1.0f - b);
    if (d == -1 || d == -2) return Pack((r + 0.7f) * 0.5f, (g + 0.7f) * 0.5f, (b + 0.7f) * 0.5f);
    if (d == 1 || d == 2) return Pack((r + 0.3f) * 0.5f, (g + 0.3f) * 0.5f, (b + 0.3f) * 0.5f);
    return Pack(r, g, b);
}

}  // namespace

// Every pixel against the formula, for markers inside, at both ends and outside the strip.
TEST(WhiteBalanceSwatch, MatchesFormula) {
    struct Case {
        float position;
        int marker;  // expected marker column; -1000 for none
    } cases[] = {{0.0f, 0}, {1.0f, 99}, {(1500.0f - 1000.0f) / 15500.0f, 3}, {(6500.0f - 1000.0f) / 15500.0f, 35},
                 {(-1.0f - 1000.0f) / 15500.0f, -1000}, {0.5f, 50}};
    const int w = 100, h = 30, row = 104;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        std::vector<u32> buf((size_t)row * h, 0x12345678u);
        const float t = MP_UI_RenderWhiteBalanceSwatch(buf.data(), w, h, row, 1000.0f, 16500.0f, c.position);
        EXPECT_FLOAT_EQ(t, 15500.0f * c.position + 1000.0f);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) ASSERT_EQ(buf[(size_t)y * row + x], Expected(x, w, 1000.0f, 16500.0f, c.marker)) << x << "," << y;
            for (int x = w; x < row; ++x) ASSERT_EQ(buf[(size_t)y * row + x], 0x12345678u);  // padding untouched
        }
    }
}

TEST(WhiteBalanceSwatch, PresetTemperaturesAndAutomatic) {
    std::vector<u32> buf(100 * 30);
    for (float k : {1500.0f, 2680.0f, 5500.0f, 15000.0f, 16500.0f}) {
        EXPECT_EQ(MP_UI_RenderWhiteBalanceSwatch(buf.data(), 100, 30, 100, 1000.0f, 16500.0f, (k - 1000.0f) / 15500.0f), k);
    }
    const float automatic = MP_UI_RenderWhiteBalanceSwatch(buf.data(), 100, 30, 100, 1000.0f, 16500.0f, (-1.0f - 1000.0f) / 15500.0f);
    EXPECT_LT(automatic, 0.0f);
    EXPECT_GT(automatic, -1.001f);
}

TEST(WhiteBalanceSwatch, NullDestinationAndEmptySizes) {
    EXPECT_EQ(MP_UI_RenderWhiteBalanceSwatch(nullptr, 100, 30, 100, 1000.0f, 16500.0f, 0.5f), -2.0f);
    u32 one = 7;
    EXPECT_EQ(MP_UI_RenderWhiteBalanceSwatch(&one, 0, 1, 1, 1000.0f, 16500.0f, 0.5f), 8750.0f);
    EXPECT_EQ(one, 7u);
}

TEST(WhiteBalanceSwatch, SameWithOneAndEightThreads) {
    auto [a, b] = WithOneAndEightThreads<u32>([] {
        std::vector<u32> buf(61 * 517);
        MP_UI_RenderWhiteBalanceSwatch(buf.data(), 61, 517, 61, 1000.0f, 16500.0f, 0.3f);
        return buf;
    });
    EXPECT_EQ(a, b);
}
