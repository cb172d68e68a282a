/*
 * Checks the per-pixel colour weights and the iterated box blur that can smooth them. The
 * supersampling option picks the exponent and whether smoothing runs, so each weight test sets it
 * before calling the engine. Blurred results are compared exactly with a slow reference in this
 * file, which repeats the integer rounding pass by pass. The remaining tests cover input that must
 * leave the target untouched and images down to one pixel.
 */
#include <gtest/gtest.h>

#include <vector>

#include "mp_engine.h"

namespace {

class PreSmooth : public ::testing::Test {
protected:
    static void SetUpTestSuite() { MP_Init("", 4, 1920, 1080); }
    // The option and the cache live in the engine, which is started once for the suite. Resetting
    // them here keeps one test's option from reaching the next.
    void TearDown() override {
        MP_UI_SetSupersampling(0);
        MP_ReleasePreSmoothCache();
    }
};

std::vector<u16> image(int w, int h, u16 r, u16 g, u16 b) {
    std::vector<u16> v((size_t)w * h * 3);
    for (size_t i = 0; i < v.size(); i += 3) {
        v[i] = r;
        v[i + 1] = g;
        v[i + 2] = b;
    }
    return v;
}

// One box pass written out directly: sum over i - q + 1 .. i + q with edge samples repeated.
int box(const std::vector<int>& line, int i, int q) {
    long long sum = 0;
    const int n = (int)line.size();
    for (int j = i - q + 1; j <= i + q; ++j) sum += line[std::clamp(j, 0, n - 1)];
    return (int)(((sum >> 8) * (65536 / (2 * q))) >> 8);
}

// The iterated box filter, pass by pass, on plain vectors.
std::vector<u16> referenceBlur(const std::vector<u16>& src, int w, int h, int q, int iterations) {
    std::vector<u16> cur = src, tmp(src.size());
    for (int it = 0; it < iterations; ++it) {
        for (int y = 0; y < h; ++y)
            for (int c = 0; c < 3; ++c) {
                std::vector<int> line(w);
                for (int x = 0; x < w; ++x) line[x] = cur[((size_t)y * w + x) * 3 + c];
                for (int x = 0; x < w; ++x) tmp[((size_t)y * w + x) * 3 + c] = (u16)box(line, x, q);
            }
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                std::vector<int> line(h);
                for (int y = 0; y < h; ++y) line[y] = tmp[((size_t)y * w + x) * 3 + c];
                for (int y = 0; y < h; ++y) cur[((size_t)y * w + x) * 3 + c] = (u16)box(line, y, q);
            }
    }
    return cur;
}

// A fixed seed makes the image the same on each run. Values stay within 0 to 32767, the range of
// the weights.
std::vector<u16> pattern(int w, int h) {
    std::vector<u16> v((size_t)w * h * 3);
    u32 s = 12345;
    for (u16& x : v) {
        s = s * 214013u + 2531011u;
        x = (u16)((s >> 16) & 0x7FFF);
    }
    if (!v.empty()) v[v.size() / 2] = 32767;  // an impulse somewhere inside
    return v;
}

}  // namespace

TEST_F(PreSmooth, WeightsFromThePixelColour) {
    struct Case {
        int option;
        u16 r, g, b;
        u16 wr, wg, wb;
    };
    // The weights are shares of 32767, so equal channels get 10922 each, and black does too
    // because 0.001 is added to each channel. With exponent 2, pure red gives 32767 x 1.002001 /
    // 1.002003, just under 32767, which truncates to 32766.
    const Case cases[] = {
        {0x100, 30000, 30000, 30000, 10922, 10922, 10922},
        {0x200, 30000, 30000, 30000, 10922, 10922, 10922},
        {0x400, 65535, 65535, 65535, 10922, 10922, 10922},
        {0x800, 1234, 1234, 1234, 10922, 10922, 10922},
        {0x200, 65535, 0, 0, 32766, 0, 0},
        {0x200, 0, 0, 0, 10922, 10922, 10922},
        {0x300, 65535, 0, 0, 32766, 0, 0},  // the highest exponent bit counts
        {0x900, 65535, 0, 0, 32767, 0, 0},
    };
    for (const Case& c : cases) {
        MP_UI_SetSupersampling(c.option);
        auto src = image(5, 3, c.r, c.g, c.b);
        // The fill value 7 is not an expected weight, so a pixel left unwritten would fail the
        // comparison.
        std::vector<u16> w(src.size(), 7);
        MP_PreSmoothImage(0.25f, src.data(), w.data(), 5, 3, 0, 0);
        for (size_t i = 0; i < w.size(); i += 3) {
            ASSERT_EQ(w[i], c.wr) << std::hex << c.option;
            ASSERT_EQ(w[i + 1], c.wg) << std::hex << c.option;
            ASSERT_EQ(w[i + 2], c.wb) << std::hex << c.option;
        }
    }
    // Exponent 1 of a mixed colour: 32767 x_c / sum.
    MP_UI_SetSupersampling(0x100);
    auto src = image(1, 1, 65535, 32768, 0);
    std::vector<u16> w(3);
    MP_PreSmoothImage(0.25f, src.data(), w.data(), 1, 1, 0, 0);
    // The first factor is 1 / 65535. The channels become about 1.001, 0.501 and 0.001, so red gets
    // 32767 x 1.001 / 1.503, truncated to 21822.
    const float xr = 65535 * 1.5259022e-05f + 0.001f, xg = 32768 * 1.5259022e-05f + 0.001f, xb = 0.001f;
    EXPECT_EQ(w[0], (u16)(int)(32767.0f * xr / (xr + xg + xb)));
    EXPECT_EQ(w[1], (u16)(int)(32767.0f * xg / (xr + xg + xb)));
}

// A setting without exponent bit still makes the luminance filters read the weights: they are
// written as equal shares (never left as whatever the buffer held), with or without smoothing.
TEST_F(PreSmooth, WithoutExponentBitTheWeightsAreEqualShares) {
    for (int option : {0x1, 0x20, 0x2021}) {
        MP_UI_SetSupersampling(option);
        auto src = image(40, 30, 100, 200, 300);
        std::vector<u16> w(src.size(), 77);
        MP_PreSmoothImage(0.25f, src.data(), w.data(), 40, 30, 0, 0);
        // Unsmoothed: a third of 32767 each; smoothed (0x2000): the box filter's rounding of it.
        const u16 expected = (option & 0x2000) ? w[0] : 10922;
        EXPECT_GT(expected, 10800) << option;
        // When smoothed, the expected value is taken from the first weight. Comparing the whole
        // image with it still proves something: with repeated edges, a constant image must stay
        // constant.
        for (u16 v : w) ASSERT_EQ(v, expected) << option;
    }
}

TEST_F(PreSmooth, DefaultOptionSmoothsWithRadiusTen) {
    // 0x2221: exponent 2, two iterations, factor 0.05; 1000 x 800 with strength 0.25 gives
    // r = 10 and q = 5. A constant weight image shows q through the box's integer rounding.
    MP_UI_SetSupersampling(0x2221);
    const int W = 1000, H = 800;
    auto src = image(W, H, 20000, 20000, 20000);
    std::vector<u16> w(src.size());
    MP_PreSmoothImage(0.25f, src.data(), w.data(), W, H, 0, 0);
    int v = 10922;
    // Two iterations of a row and a column pass make four passes. A single sample stands for the
    // constant image because the edge clamp repeats it; the values run 10922, 10904, 10879, 10853,
    // 10827.
    for (int pass = 0; pass < 4; ++pass) v = box(std::vector<int>(1, v), 0, 5);
    EXPECT_EQ(v, 10827);
    // The step is not a multiple of 3, so the samples move through all three channels.
    for (size_t i = 0; i < w.size(); i += 9973) ASSERT_EQ(w[i], v) << i;
}

TEST_F(PreSmooth, SmoothedWeightsMatchTheBoxFilter) {
    MP_UI_SetSupersampling(0x2221);
    const int W = 37, H = 23;
    auto src = pattern(W, H);
    // Doubling spreads the pattern over nearly the full 16-bit range, up to 65534.
    for (u16& x : src) x = (u16)(x * 2);
    std::vector<u16> w(src.size());
    MP_PreSmoothImage(0.25f, src.data(), w.data(), W, H, 0, 0);

    // The same exponent without smoothing yields the unblurred weights, which the reference filter
    // then blurs for the comparison.
    MP_UI_SetSupersampling(0x200);
    std::vector<u16> raw(src.size());
    MP_PreSmoothImage(0.25f, src.data(), raw.data(), W, H, 0, 0);
    // r = max(2, trunc(23 x 0.25 x 0.05)) = 2, q = 1.
    EXPECT_EQ(w, referenceBlur(raw, W, H, 1, 2));
}

TEST_F(PreSmooth, BoxBlurAgainstTheDirectSum) {
    struct Case {
        int w, h, radius, iterations;
    };
    const Case cases[] = {
        {1, 1, 2, 1}, {1, 7, 4, 2},  {7, 1, 3, 1},  {5, 4, 40, 2},  // q limited to width - 1
        {16, 3, 12, 3}, {33, 21, 6, 2}, {64, 48, 9, 1}, {9, 40, 8, 1},  // q beyond the height
    };
    for (const Case& c : cases) {
        auto src = pattern(c.w, c.h);
        std::vector<u16> dst(src.size(), 1), work(src.size());
        EXPECT_EQ(MP_PreSmoothBoxBlur(c.radius, c.iterations, c.w, c.h, src.data(), dst.data(),
                                      work.data(), 0, 0), 0);
        // The radius is split over the iterations, limited by the width but not by the height, and
        // kept at 1 or more. For width 5, radius 40 and two iterations: min(20, 4) = 4.
        int q = std::max(1, std::min(c.radius / c.iterations, c.w - 1));
        EXPECT_EQ(dst, referenceBlur(src, c.w, c.h, q, c.iterations)) << c.w << "x" << c.h;

        // In place gives the same.
        std::vector<u16> inplace = src;
        // Source and target may be the same buffer, while the work buffer stays separate.
        MP_PreSmoothBoxBlur(c.radius, c.iterations, c.w, c.h, inplace.data(), inplace.data(),
                            work.data(), 0, 0);
        EXPECT_EQ(inplace, dst) << c.w << "x" << c.h;
    }
}

TEST_F(PreSmooth, BoxBlurNothingToDo) {
    auto src = pattern(6, 6);
    std::vector<u16> dst(src.size(), 5), work(src.size());
    const std::vector<u16> before = dst;
    EXPECT_EQ(MP_PreSmoothBoxBlur(1, 2, 6, 6, src.data(), dst.data(), work.data(), 0, 0), 0);  // q = 0
    // Zero iterations must be caught before the radius is divided by them.
    EXPECT_EQ(MP_PreSmoothBoxBlur(4, 0, 6, 6, src.data(), dst.data(), work.data(), 0, 0), 0);
    EXPECT_EQ(MP_PreSmoothBoxBlur(4, 1, 6, 6, src.data(), dst.data(), nullptr, 0, 0), 0);
    EXPECT_EQ(MP_PreSmoothBoxBlur(4, 1, 6, 6, nullptr, dst.data(), work.data(), 0, 0), 0);
    EXPECT_EQ(MP_PreSmoothBoxBlur(4, 1, 0, 6, src.data(), dst.data(), work.data(), 0, 0), 0);
    // One comparison covers all five calls: each returned 0 and none may have written to the
    // target.
    EXPECT_EQ(dst, before);
}

TEST_F(PreSmooth, BadInputAndTinyImages) {
    MP_UI_SetSupersampling(0x2221);
    std::vector<u16> w(3, 9);
    auto src = image(1, 1, 10, 20, 30);
    MP_PreSmoothImage(0.25f, nullptr, w.data(), 1, 1, 0, 0);
    MP_PreSmoothImage(0.25f, src.data(), nullptr, 1, 1, 0, 0);
    MP_PreSmoothImage(0.25f, src.data(), w.data(), 0, 1, 0, 0);
    // A null source, a null target and a zero width each leave the weights as they were.
    EXPECT_EQ(w, std::vector<u16>(3, 9));
    for (int n = 1; n <= 4; ++n)
        for (int m = 1; m <= 4; ++m) {
            auto s = pattern(n, m);
            std::vector<u16> out(s.size());
            // Strength 1.0 on sides of 1 to 4 pixels exercises windows about as large as the
            // image; just the upper limit of the weights is checked.
            MP_PreSmoothImage(1.0f, s.data(), out.data(), n, m, 0, 0);
            for (u16 v : out) ASSERT_LE(v, 32767);
        }
    // A larger image after a smaller one grows the work buffer.
    auto big = pattern(300, 200);
    std::vector<u16> out(big.size());
    MP_PreSmoothImage(1.0f, big.data(), out.data(), 300, 200, 0, 0);
    for (u16 v : out) ASSERT_LE(v, 32767);
}
