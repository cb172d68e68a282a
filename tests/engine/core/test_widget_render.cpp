#include <gtest/gtest.h>

#include <algorithm>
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

namespace {

constexpr u32 kHistBackground = 0xFF202020u, kHistGrid = 0xFF606060u;

u32 WidgetGrey(int g) { return 0xFF000000u | ((u32)g * 0x010101u); }
int RedOf(u32 p) { return (int)(p >> 16) & 255; }

// An RGB48 image whose pixels at multiples of (sx, sy) are `on` and all others `off`.
std::vector<u16> GridImage(int w, int h, int sx, int sy, u16 on, u16 off) {
    std::vector<u16> img((size_t)w * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) img[((size_t)y * w + x) * 3 + c] = (x % sx == 0 && y % sy == 0) ? on : off;
    return img;
}

}  // namespace

TEST(Histogram, NullSourceDrawsBackgroundAndGrid) {
    StartEngine(2);
    const int w = 40, h = 30, row = 44;
    std::vector<u32> buf((size_t)row * h, 0x12345678u);
    EXPECT_EQ(MP_UI_RenderHistogram(nullptr, buf.data(), row, 10, 10, w, h, 1, 1, 1, 1, 0, 1), -2);
    EXPECT_EQ(buf[(size_t)1 * row + 1], kHistBackground);
    EXPECT_EQ(buf[(size_t)(h - 1) * row + 0], kHistGrid);  // bottom row, dotted from column 0
    EXPECT_EQ(buf[(size_t)(h - 1) * row + 1], kHistBackground);
    EXPECT_EQ(buf[(size_t)(h - 1) * row + 2], kHistGrid);
    EXPECT_EQ(buf[(size_t)2 * row + 0], kHistGrid);  // column 0, dotted from row 0
    EXPECT_EQ(buf[(size_t)0 * row + w], 0x12345678u);  // padding untouched
    // Grid mode 0 keeps only the outer lines: the inner row h - 1 - trunc(h / 5) stays plain.
    EXPECT_EQ(MP_UI_RenderHistogram(nullptr, buf.data(), row, 10, 10, w, h, 1, 1, 1, 1, 0, 0), -2);
    EXPECT_EQ(buf[(size_t)(h - 1 - 6) * row + 2], kHistBackground);
    EXPECT_EQ(MP_UI_RenderHistogram(nullptr, nullptr, row, 10, 10, w, h, 1, 1, 1, 1, 0, 1), -2);
}

// Only every xstep-th column and ystep-th row is counted: the sampled pixels are black, all
// others white, so the white column (the last one) must stay empty; the reverse image fills it.
TEST(Histogram, SamplingStride) {
    StartEngine(2);
    struct Case {
        int w, h, sx, sy;
    } cases[] = {{150, 150, 4, 4}, {3000, 1500, 20, 10}, {599, 101, 4, 4}, {1, 1, 4, 4}};
    const int vw = 40, vh = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        std::vector<u32> view((size_t)vw * vh);
        auto dark = GridImage(c.w, c.h, c.sx, c.sy, 0, 65535);
        ASSERT_EQ(MP_UI_RenderHistogram(dark.data(), view.data(), vw, c.w, c.h, vw, vh, 1, 0, 0, 0, 0, 1), 0);
        for (int y = 0; y < vh; ++y) {
            const u32 p = view[(size_t)y * vw + vw - 1];
            EXPECT_TRUE(p == kHistBackground || p == kHistGrid) << y;
        }
        if (c.w > 1) {
            EXPECT_EQ(view[(size_t)(vh - 3) * vw + 0], WidgetGrey(0));  // row 27 is off the grid
        }
        auto light = GridImage(c.w, c.h, c.sx, c.sy, 65535, 0);
        ASSERT_EQ(MP_UI_RenderHistogram(light.data(), view.data(), vw, c.w, c.h, vw, vh, 1, 0, 0, 0, 0, 1), 0);
        EXPECT_EQ(view[(size_t)(vh - 3) * vw + vw - 1], WidgetGrey((int)((float)(vw - 1) / vw * 255.0f)));
    }
}

// A single-valued red channel gives one bin; from a view width of 50 on it is spread over
// 2r + 1 bins (r = max(trunc(w / 150), 1)). Columns 0 and w - 1 carry the grid.
TEST(Histogram, SmoothingRadius) {
    StartEngine(2);
    struct Case {
        int w, spread;
    } cases[] = {{49, 1}, {50, 3}, {300, 5}, {450, 7}};
    std::vector<u16> img(64 * 64 * 3, 32768);
    const int h = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        std::vector<u32> view((size_t)c.w * h);
        ASSERT_EQ(MP_UI_RenderHistogram(img.data(), view.data(), c.w, 64, 64, c.w, h, 0, 1, 0, 0, 0, 0), 0);
        int lit = 0;
        for (int x = 1; x < c.w - 1; ++x) lit += RedOf(view[(size_t)(h - 2) * c.w + x]) > 32 ? 1 : 0;
        EXPECT_EQ(lit, c.spread + 1);  // plus the column of the rising red outline
    }
}

// Cumulative curves never fall: the grey area's top row does not rise from column to column's
// left, and the last column is full.
TEST(Histogram, CumulativeIsMonotone) {
    StartEngine(2);
    const int w = 120, h = 60;
    auto img = NoiseImage<u16>(200 * 100 * 3, 5);
    std::vector<u32> view((size_t)w * h);
    ASSERT_EQ(MP_UI_RenderHistogram(img.data(), view.data(), w, 200, 100, w, h, 1, 0, 0, 0, 1, 0), 0);
    auto topOf = [&](int x) {  // first row showing the column's grey
        const u32 g = WidgetGrey((int)((float)x / w * 255.0f));
        int y = 0;
        while (y < h && view[(size_t)y * w + x] != g) ++y;
        return y;
    };
    int prev = h;
    for (int x = 1; x < w - 1; ++x) {
        const int t = topOf(x);
        EXPECT_LE(t, prev + 1) << x;  // the outline may take one pixel of a column
        prev = std::min(prev, t);
    }
    EXPECT_LE(topOf(w - 1), 2);
}

TEST(Histogram, TinyAndOddViews) {
    StartEngine(2);
    auto img = NoiseImage<u16>(7 * 5 * 3, 9);
    for (auto [w, h] : {std::pair{1, 1}, {2, 1}, {1, 7}, {3, 4}, {17, 3}}) {
        std::vector<u32> view((size_t)w * h + 1, 0x12345678u);
        EXPECT_EQ(MP_UI_RenderHistogram(img.data(), view.data(), w, 7, 5, w, h, 1, 1, 1, 1, 1, 1), 0);
        EXPECT_EQ(view.back(), 0x12345678u);
    }
}

TEST(DrawLineARGB32, PointsOfSegments) {
    const int w = 20, h = 12;
    std::vector<u32> buf((size_t)w * h, 0);
    EXPECT_EQ(MP_UI_DrawLineARGB32(buf.data(), w, w, h, 0, 0, 10, 0, 255, 0, 0), 0);
    for (int x = 0; x < w; ++x) EXPECT_EQ(buf[x], x < 10 ? 0xFFFF0000u : 0u) << x;
    std::fill(buf.begin(), buf.end(), 0);
    MP_UI_DrawLineARGB32(buf.data(), w, w, h, 3, 4, 3, 4, 1, 2, 3);  // zero length: the start pixel
    EXPECT_EQ(buf[(size_t)4 * w + 3], 0xFF010203u);
    EXPECT_EQ(std::count(buf.begin(), buf.end(), 0u), (long)w * h - 1);
    // Points leave the area: no write outside; at most `height` points.
    std::fill(buf.begin(), buf.end(), 0);
    MP_UI_DrawLineARGB32(buf.data(), w, w, h, -5, -5, 40, 40, 9, 9, 9);
    EXPECT_LE(w * h - std::count(buf.begin(), buf.end(), 0u), h);
    EXPECT_EQ(MP_UI_DrawLineARGB32(nullptr, w, w, h, 0, 0, 1, 1, 0, 0, 0), -2);
}

TEST(OptionsPatterns, QualityAndOptimize) {
    const int w = 100, h = 100;
    std::vector<u32> buf((size_t)w * h);
    const u32 white = WidgetGrey(255), grey = WidgetGrey(46);
    ASSERT_EQ(MP_UI_RenderQualityPattern(buf.data(), w, h, w, 2.0f), 0);  // diamond
    EXPECT_EQ(buf[(size_t)25 * w + 24], grey);
    EXPECT_EQ(buf[(size_t)25 * w + 25], white);
    EXPECT_EQ(buf[(size_t)25 * w + 74], white);
    EXPECT_EQ(buf[(size_t)25 * w + 75], grey);
    EXPECT_EQ(buf[(size_t)0 * w + 50], white);  // the vertical of the cross
    EXPECT_EQ(buf[(size_t)0 * w + 49], grey);
    EXPECT_EQ(buf[(size_t)50 * w + 98], white);  // the horizontal up to w - 2
    ASSERT_EQ(MP_UI_RenderQualityPattern(buf.data(), w, h, w, 1.0f), 0);  // ellipse: the middle row full
    EXPECT_EQ(buf[(size_t)50 * w + 0], white);
    EXPECT_EQ(buf[(size_t)2 * w + 30], grey);

    ASSERT_EQ(MP_UI_RenderOptimizePattern(buf.data(), w, h, w, 1.0f), 0);
    EXPECT_EQ(buf[(size_t)49 * w + 50], grey);
    EXPECT_EQ(buf[(size_t)50 * w + 50], WidgetGrey(127));
    EXPECT_EQ(buf[(size_t)99 * w + 10], WidgetGrey(25));
    EXPECT_EQ(buf[(size_t)85 * w + 10], grey);
    EXPECT_EQ(buf[(size_t)99 * w + 0], grey);  // t = 0: nothing under the curve
    for (auto f : {MP_UI_RenderQualityPattern, MP_UI_RenderOptimizePattern}) {
        EXPECT_EQ(f(nullptr, w, h, w, 1.0f), -2);
        u32 one = 0;
        EXPECT_EQ(f(&one, 1, 1, 1, 0.5f), 0);
    }
    for (float q : {0.0f, -1.0f, 1e30f, std::nanf("")}) EXPECT_EQ(MP_UI_RenderQualityPattern(buf.data(), 7, 5, w, q), 0);
}

TEST(OptionsPatterns, ColourWheelPixels) {
    const int n = 4;
    std::vector<u32> buf(n * n);
    ASSERT_EQ(MP_UI_RenderLuminancePattern(buf.data(), n, n, n), 0);
    EXPECT_EQ(buf[0 * n + 2], 0xFF000000u);             // (0.5, 0): on the rim, black
    EXPECT_EQ(buf[1 * n + 2], 0xFF000000u | (127u << 16) | (63u << 8) | 63u);  // (0.5, 0.25)
    EXPECT_EQ(buf[2 * n + 3], 0xFF000000u | (95u << 16) | (127u << 8) | 63u);  // (0.75, 0.5), hue 90
    EXPECT_EQ(buf[2 * n + 2], 0xFFFFFFFFu);             // centre
    ASSERT_EQ(MP_UI_RenderLuminanceGreyPattern(buf.data(), n, n, n, 0.0f, 1.0f, 0.0f), 0);
    EXPECT_EQ(buf[2 * n + 3], WidgetGrey(127));
    EXPECT_EQ(buf[2 * n + 2], WidgetGrey(255));
    EXPECT_EQ(MP_UI_RenderLuminancePattern(nullptr, n, n, n), -2);
    EXPECT_EQ(MP_UI_RenderLuminanceGreyPattern(nullptr, n, n, n, 1, 1, 1), -2);
}

TEST(StyleColorField, SelectedColourMarkerAndOutside) {
    const int w = 60, h = 40;
    std::vector<u32> buf((size_t)w * h);
    EXPECT_EQ(MP_UI_RenderStyleColorField(buf.data(), w, h, w, 0.0f, 0.0f, 0), 0x633535);
    EXPECT_EQ(MP_UI_RenderStyleColorField(buf.data(), w, h, w, 0.0f, 0.0f, 1), (189 << 16) | (102 << 8) | 102);
    EXPECT_EQ(buf[0], WidgetGrey(229));
    EXPECT_EQ(buf[3], WidgetGrey(25));
    EXPECT_EQ(buf[(size_t)3 * w + 1], WidgetGrey(25));
    EXPECT_NE(buf[4], WidgetGrey(25));
    EXPECT_EQ(MP_UI_RenderStyleColorField(buf.data(), w, h, w, 0.5f, 1.0f, 0), 0x5F5F5F);
    EXPECT_EQ(MP_UI_RenderStyleColorField(nullptr, w, h, w, 0.5f, 0.5f, 0), 0x5F5F5F);
    EXPECT_EQ(MP_UI_RenderStyleColorField(buf.data(), w, 0, w, 0.5f, 0.5f, 0), 0x5F5F5F);
}

// The search finds a position that shows the colour it was given.
TEST(StyleColorField, SearchFindsTheColour) {
    const int w = 60, h = 40;
    std::vector<u32> buf((size_t)w * h);
    for (int bright : {0, 1})
        for (auto [x, y] : {std::pair{0.3f, 0.4f}, {0.9f, 0.1f}, {0.0f, 0.95f}}) {
            const int colour = MP_UI_RenderStyleColorField(buf.data(), w, h, w, x, y, bright);
            float fx = -1, fy = -1;
            MP_UI_FindStyleColorPosition(w, h, colour, bright, &fx, &fy);
            const int found = MP_UI_RenderStyleColorField(buf.data(), w, h, w, fx, fy, bright);
            for (int shift : {0, 8, 16})  // the search compares on the 1/256 scale, the field packs x255
                EXPECT_LE(std::abs(((found >> shift) & 255) - ((colour >> shift) & 255)), 4) << x << "," << y;
        }
    float fx = -1, fy = -1;
    MP_UI_FindStyleColorPosition(w, 0, 0x123456, 0, &fx, &fy);
    EXPECT_EQ(fx, 0.5f);
    EXPECT_EQ(fy, 0.5f);
    MP_UI_FindStyleColorPosition(w, h, 0x123456, 0, nullptr, &fy);  // no crash, nothing written
    EXPECT_EQ(fy, 0.5f);
}

TEST(LuminanceBar, LevelsTicksAndHatch) {
    const int w = 110, h = 12;
    std::vector<u32> buf((size_t)w * h);
    ASSERT_EQ(MP_UI_RenderLuminanceBar(buf.data(), w, h, 0.2f, 0.6f, 0, 0), 1);
    EXPECT_EQ(buf[5], WidgetGrey(((5 * 255 / w) >> 2) + 63));
    EXPECT_EQ(buf[10], WidgetGrey((303 - 10 * 255 / w) >> 1));  // tick at trunc(110 / 11 * 1)
    EXPECT_EQ(buf[(size_t)(h - 1) * w + 100], WidgetGrey((303 - 100 * 255 / w) >> 1));
    // Mode 2 hatches the levels a < v <= b on the diagonals i mod 6 = q mod 6 and q mod 6 = 5 - (i + 1) mod 6.
    ASSERT_EQ(MP_UI_RenderLuminanceBar(buf.data(), w, h, 0.2f, 0.6f, 2, 1), 1);
    const int a = (int)(0.2f * 255.0f), b = (int)(0.6f * 255.0f);
    for (int i = 0; i < w; ++i) {
        const int v = i * 255 / w;
        bool tick = false;
        for (int k = 1; k <= 10; ++k) tick |= i > 0 && i < w - 1 && i == (int)((float)w / 11.0f * k);
        const int c = tick ? (303 - v) >> 1 : v;
        for (int j = 0; j < h; ++j) {
            const int q = (j + 1) % 6;
            const bool hatch = a < v && v <= b && (i % 6 == q || q == 5 - (i + 1) % 6);
            ASSERT_EQ(buf[(size_t)j * w + i], WidgetGrey(hatch ? (c * 176 + (255 - v) * 80) >> 8 : c)) << i << "," << j;
        }
    }
    // Mode 3 marks everything outside [a, b): the dark end is hatched somewhere, the middle never.
    ASSERT_EQ(MP_UI_RenderLuminanceBar(buf.data(), w, h, 0.2f, 0.6f, 3, -7), 1);
    int darkHatched = 0, midHatched = 0;
    for (int j = 0; j < h; ++j) {
        darkHatched += buf[(size_t)j * w + 1] != WidgetGrey(1 * 255 / w) ? 1 : 0;
        midHatched += buf[(size_t)j * w + 45] != WidgetGrey(45 * 255 / w) ? 1 : 0;
    }
    EXPECT_GT(darkHatched, 0);
    EXPECT_EQ(midHatched, 0);
    EXPECT_EQ(MP_UI_RenderLuminanceBar(nullptr, w, h, 0, 1, 2, 0), 0);
    EXPECT_EQ(MP_UI_RenderLuminanceBar(buf.data(), 0, h, 0, 1, 2, 0), 0);
    u32 one = 0;
    EXPECT_EQ(MP_UI_RenderLuminanceBar(&one, 1, 1, 0, 1, 2, 0), 1);
}

TEST(ColorWheelSearch, FindsCoarseGridPositions) {
    float u = -1, v = -1;
    MP_FindColorWheelPosition(1.0f, 1.0f, 1.0f, &u, &v);
    EXPECT_EQ(u, 0.5f);
    EXPECT_EQ(v, 0.5f);
    for (auto [i, j] : {std::pair{160, 100}, {64, 128}, {200, 200}, {128, 40}, {100, 176}}) {
        float r, g, b;
        MP_CalcColorWheel(i / 256.0f, j / 256.0f, &r, &g, &b);
        MP_FindColorWheelPosition(r, g, b, &u, &v);
        EXPECT_EQ(u, i / 256.0f) << i << "," << j;
        EXPECT_EQ(v, j / 256.0f) << i << "," << j;
    }
    // A colour off the grid lands within the fine search's reach of its own position.
    float r, g, b;
    MP_CalcColorWheel(161 / 256.0f, 99 / 256.0f, &r, &g, &b);
    MP_FindColorWheelPosition(r, g, b, &u, &v);
    EXPECT_NEAR(u, 161 / 256.0f, 1.5f / 256.0f);
    EXPECT_NEAR(v, 99 / 256.0f, 1.5f / 256.0f);
    MP_FindColorWheelPosition(r, g, b, nullptr, &v);
}
