// HSL blend and focus peaking against their formulas, 1 thread against 8.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "../image_test_util.h"
#include "core/mp_helpers.h"
#include "services/mp_finish_services.h"

namespace {

constexpr float kFinishUnit = 1.5259022e-5f;

class FinishServices : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
    void TearDown() override { MP_UI_SetAbort(0); }
};

std::vector<u16> FinishPixel(u16 r, u16 g, u16 b) { return {r, g, b}; }

// One pixel through the blend.
std::vector<u16> Blend1(const std::vector<u16>& a, std::vector<u16> d, float o, int mode) {
    MP_MT_CalcHSLBlend(1, 1, o, a.data(), d.data(), mode);
    return d;
}

std::vector<u16> FinishGrey(const std::vector<u16>& img, int w, int h) {
    std::vector<u16> g((size_t)w * h);
    for (size_t i = 0; i < g.size(); ++i) g[i] = (u16)(((int)img[3 * i] + img[3 * i + 1] + img[3 * i + 2]) / 3);
    return g;
}

void FinishDiffs(const std::vector<u16>& g, int w, int h, int x, int y, int* D, int* M) {
    *D = *M = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            if (!dx && !dy) continue;
            const int v = std::abs(g[(size_t)std::clamp(y + dy, 0, h - 1) * w + std::clamp(x + dx, 0, w - 1)] -
                                   g[(size_t)y * w + x]);
            *D += v;
            *M = std::max(*M, v);
        }
}

}  // namespace

TEST_F(FinishServices, HslBlendFormulas) {
    // Mode 0 and 3: k = max(Gd, 0.001) / max(mean or luma of A, 0.001).
    const std::vector<u16> A = FinishPixel(30000, 20000, 10000), D = FinishPixel(5000, 40000, 60000);
    for (int mode : {0, 3}) {
        const float Ra = 30000 * kFinishUnit, Ga = 20000 * kFinishUnit, Ba = 10000 * kFinishUnit;
        const float m = mode == 3 ? 0.299f * Ra + 0.587f * Ga + 0.114f * Ba : (Ra + Ga + Ba) / 3.0f;
        const float k = 40000 * kFinishUnit / m;
        const std::vector<u16> out = Blend1(A, D, 0.6f, mode);
        const float a[3] = {Ra, Ga, Ba}, d[3] = {5000 * kFinishUnit, 40000 * kFinishUnit, 60000 * kFinishUnit};
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(out[c], (u16)(std::min((1.0f - 0.6f) * d[c] + 0.6f * k * a[c], 1.0f) * 65535.0f));
        // Black colour source: (1 - o) x D.
        const std::vector<u16> black = Blend1(FinishPixel(0, 0, 0), D, 0.6f, mode);
        for (int c = 0; c < 3; ++c) EXPECT_EQ(black[c], (u16)((1.0f - 0.6f) * d[c] * 65535.0f));
        // Bright green destination, dark source: k is large, the channels limit at 65535.
        EXPECT_EQ(Blend1(FinishPixel(900, 800, 700), FinishPixel(0, 65535, 0), 1.0f, mode)[0], 65535);
        // Pure blue destination: nearly black.
        for (u16 v : Blend1(A, FinishPixel(0, 0, 65535), 1.0f, mode)) EXPECT_LT(v, 300);
    }
    // Mode 1 with a grey source: the destination's largest channel, saturation 0.001.
    const std::vector<u16> hsv = Blend1(FinishPixel(20000, 20000, 20000), FinishPixel(10000, 50000, 30000), 1.0f, 1);
    for (u16 v : hsv) EXPECT_NEAR(v, 50000, 50000 * 0.001 + 1);
    // Mode 1 keeps the source's hue and saturation at the destination's value.
    const std::vector<u16> hsv2 = Blend1(FinishPixel(60000, 30000, 0), FinishPixel(10000, 20000, 30000), 1.0f, 1);
    float h = 0, s = 0, r = 0, g = 0, b = 0;
    MP_RGBToHSV(60000 * kFinishUnit, 30000 * kFinishUnit, 0, &h, &s, nullptr);
    MP_HSVToRGB(h, s, 30000 * kFinishUnit, &r, &g, &b);
    EXPECT_EQ(hsv2, FinishPixel((u16)(r * 65535.0f), (u16)(g * 65535.0f), (u16)(b * 65535.0f)));
    // Mode 2: destination (65535, 0, 0) gives L = 1, white.
    EXPECT_EQ(Blend1(FinishPixel(1000, 30000, 2000), FinishPixel(65535, 0, 0), 1.0f, 2), FinishPixel(65535, 65535, 65535));
    // Mode 2, red source at L = 0.5: pure red at half... q = 1, p = 0 -> (65535, 0, 0) after the round trip.
    const std::vector<u16> red = Blend1(FinishPixel(65535, 0, 0), FinishPixel(0, 32767, 0), 1.0f, 2);
    EXPECT_GT(red[0], 65000);
    EXPECT_LT(red[1], 100);
    // Mode 4 and opacity 0 leave the destination as it was (mode 4) or give its round trip.
    EXPECT_EQ(Blend1(A, D, 1.0f, 4), D);
    EXPECT_EQ(Blend1(A, D, 0.0f, 1), D);
}

TEST_F(FinishServices, HslBlendOneThreadEqualsEight) {
    const int w = 61, h = 203;
    const std::vector<u16> a = NoiseImage<u16>((size_t)w * h * 3, 1), d = NoiseImage<u16>((size_t)w * h * 3, 2);
    for (int mode = 0; mode < 4; ++mode) {
        auto run = [&]() {
            std::vector<u16> out = d;
            MP_MT_CalcHSLBlend(w, h, 0.7f, a.data(), out.data(), mode);
            return out;
        };
        const auto [one, eight] = WithOneAndEightThreads<u16>(run);
        EXPECT_EQ(one, eight) << mode;
        EXPECT_NE(one, d) << mode;
    }
}

TEST_F(FinishServices, FocusPeakingView) {
    const int w = 23, h = 150;
    // Flat image, threshold 1: grey; threshold 0: (16383 g) >> 14.
    std::vector<u16> flat((size_t)w * h * 3);
    for (size_t i = 0; i < flat.size(); i += 3) flat[i] = 30000, flat[i + 1] = 20000, flat[i + 2] = 10001;
    std::vector<u16> img = flat;
    MP_MT_CalcFocusPeaking(w, h, img.data(), 0, 0, 255, 1);
    for (u16 v : img) EXPECT_EQ(v, 20000);
    img = flat;
    MP_MT_CalcFocusPeaking(w, h, img.data(), 0, 0, 255, 0);
    for (u16 v : img) EXPECT_EQ(v, (16383 * 20000) >> 14);
    // Noise against the formula, 1 thread = 8 threads.
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 4);
    const std::vector<u16> g = FinishGrey(src, w, h);
    const int T = 20000, rgb[3] = {255, 128, 0};
    auto run = [&]() {
        std::vector<u16> out = src;
        MP_MT_CalcFocusPeaking(w, h, out.data(), rgb[0], rgb[1], rgb[2], T);
        return out;
    };
    const auto [one, eight] = WithOneAndEightThreads<u16>(run);
    EXPECT_EQ(one, eight);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int D, M;
            FinishDiffs(g, w, h, x, y, &D, &M);
            const int gv = g[(size_t)y * w + x];
            const int wgt = (int)(std::sqrt((float)D * 0.125f * (1.0f / 65536.0f)) * 16383.0f);
            for (int c = 0; c < 3; ++c) {
                const int expect = M < T ? gv : (int)(((long long)rgb[c] * 256 * wgt + (long long)(16383 - wgt) * gv) >> 14);
                ASSERT_EQ(one[((size_t)y * w + x) * 3 + c], expect) << x << " " << y;
            }
        }
}

TEST_F(FinishServices, FocusPeakingMask) {
    const int w = 9, h = 7;
    std::vector<u16> out((size_t)w * h * 3, 7);
    const std::vector<u16> flat((size_t)w * h * 3, 40000);
    MP_CalcFocusPeakingMask(w, h, flat.data(), out.data(), 30000);
    EXPECT_EQ(out, std::vector<u16>(out.size(), 0));
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 8);
    const std::vector<u16> g = FinishGrey(src, w, h);
    MP_CalcFocusPeakingMask(w, h, src.data(), out.data(), 65535);
    int D, M;
    FinishDiffs(g, w, h, 4, 3, &D, &M);
    const u16 o = (u16)(powf((float)D * 0.125f / 65536.0f, 1.5f) * 65535.0f);
    EXPECT_EQ(out[(3 * w + 4) * 3], o);
    EXPECT_EQ(out[(3 * w + 4) * 3 + 2], o);
}

TEST_F(FinishServices, FocusPeakingHistogram) {
    // Low-contrast noise: the differences fill the first few thousand bins densely enough to
    // survive the integer smoothing.
    const int iw = 300, ih = 200, pw = 200, ph = 60;
    const std::vector<u16> src = NoiseImage<u16>((size_t)iw * ih * 3, 3, 6000);
    std::vector<u32> pic((size_t)pw * ph);
    // Threshold 65535: every bar grey; threshold 0: every bar in the peaking colour's mix. Checked
    // low in the tall bars (off the grid rows and the outline at their tops).
    std::vector<u32> grey((size_t)pw * ph);
    MP_UI_RenderFocusPeakingHistogram(grey.data(), pw, ph, pw, src.data(), iw, ih, 0, 0, 255, 65535);
    MP_UI_RenderFocusPeakingHistogram(pic.data(), pw, ph, pw, src.data(), iw, ih, 0, 0, 255, 0);
    int bars = 0;
    for (int c = 1; c < pw - 1; c += 2) {
        if (grey[(size_t)(ph / 2) * pw + c] == 0xFF202020u) continue;
        ++bars;
        const u32 v = (u32)((c * 255 / pw) * 3 / 4 + 64);
        EXPECT_EQ(grey[(size_t)(ph - 2) * pw + c], 0xFF000000u | v * 0x010101u) << c;
        EXPECT_EQ(pic[(size_t)(ph - 2) * pw + c], 0xFF000000u | (v / 2) << 16 | (v / 2) << 8 | ((255 + v) / 2)) << c;
    }
    EXPECT_GE(bars, 3);
    // The top row left of the bars stays background; the grid dots are drawn.
    EXPECT_EQ(pic[1], 0xFF202020u);
    EXPECT_EQ(pic[0], 0xFF606060u);
    EXPECT_EQ(pic[(size_t)(ph - 1) * pw + 2], 0xFF606060u);
    // A picture too small for a grid is only filled, and nothing crashes.
    std::vector<u32> tiny(3 * 3, 0);
    MP_UI_RenderFocusPeakingHistogram(tiny.data(), 3, 3, 3, src.data(), iw, ih, 0, 0, 255, 100);
    EXPECT_EQ(tiny, std::vector<u32>(9, 0xFF202020u));
}
