/*
 * Compares the text shadows that MP_UI_PaintTextShadows paints into a 16-bit RGB image with a
 * brute-force count done pixel by pixel. The parameterised cases build a random text mask for a
 * crop of the image, darken one copy through the reference and others through the engine, and
 * require identical values at both thread counts. Two further tests pin the edges with hand-worked
 * numbers and with buffers that must leave the image alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "image_test_util.h"

namespace {

// The halo as written down: every visited non-text pixel counts its mask window directly.
void ReferenceHalo(std::vector<u16>& image, const std::vector<u16>& mask, int W, int cw, int ch, int minX, int maxX,
                   int minY, int maxY, int x0, int x1, int y0, int y1) {
    const int r = 5;
    // The upper bounds are exclusive, so the margin is one pixel shorter on that side: text at
    // 15..20 visits 10..24.
    const int ya = std::clamp(minY - r, y0, y1), yb = std::clamp(maxY + r, y0, y1);
    const int xa = std::clamp(minX - r, x0, x1), xb = std::clamp(maxX + r, x0, x1);
    // The mask has the crop's size and origin, hence crop-local u and v, and its first channel
    // alone decides what is text.
    auto text = [&](int u, int v) { return mask[((size_t)v * cw + u) * 3] != 0; };
    for (int y = ya; y < yb; ++y) {
        for (int x = xa; x < xb; ++x) {
            // A visited pixel is therefore never text itself, which keeps n below a and k above
            // zero.
            if (text(x - x0, y - y0)) continue;
            int n = 0, a = 0;
            // The window is cut at the crop's border and a counts just what remains, for example
            // 36 instead of 121 in a corner.
            for (int v = std::max(y - r - y0, 0); v <= std::min(y + r - y0, ch - 1); ++v)
                for (int u = std::max(x - r - x0, 0); u <= std::min(x + r - x0, cw - 1); ++u) {
                    ++a;
                    n += text(u, v);
                }
            // Without text in the window k is 256 and the pixel keeps its value; the truncation
            // matters because results are compared exactly.
            const int k = (int)((float)(a - n) / (float)a * 256.0f);
            for (int c = 0; c < 3; ++c) {
                u16& s = image[((size_t)y * W + x) * 3 + c];
                s = (u16)((s * k) >> 8);
            }
        }
    }
}

// x1 and y1 are exclusive while maxX and maxY are inclusive; the text rectangle must lie inside
// the crop, since the mask index is not checked.
struct HaloCase {
    int W, H, x0, x1, y0, y1;
    int minX, maxX, minY, maxY;  // text rectangle in image coordinates
    int density;                 // one mask pixel in `density` is text (inside the rectangle)
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to describe a failing
// case.
void PrintTo(const HaloCase& c, std::ostream* os) {
    *os << c.W << "x" << c.H << " crop " << c.x0 << ".." << c.x1 << "," << c.y0 << ".." << c.y1 << " text " << c.minX << ".."
        << c.maxX << "," << c.minY << ".." << c.maxY;
}

class CropHalo : public ::testing::TestWithParam<HaloCase> {};

TEST_P(CropHalo, MatchesTheWindowCountOfEveryPixel) {
    const HaloCase c = GetParam();
    const int cw = c.x1 - c.x0, ch = c.y1 - c.y0;
    std::vector<u16> mask((size_t)cw * ch * 3, 0);
    const std::vector<u32> noise = NoiseImage<u32>((size_t)cw * ch, 7, 1000);
    for (int y = c.minY; y <= c.maxY; ++y)
        for (int x = c.minX; x <= c.maxX; ++x) {
            const size_t i = (size_t)(y - c.y0) * cw + (x - c.x0);
            if (noise[i] % c.density == 0) mask[i * 3] = mask[i * 3 + 1] = mask[i * 3 + 2] = 65535;
        }
    const std::vector<u16> source = NoiseImage<u16>((size_t)c.W * c.H * 3, 3);
    std::vector<u16> expected = source;
    ReferenceHalo(expected, mask, c.W, cw, ch, c.minX, c.maxX, c.minY, c.maxY, c.x0, c.x1, c.y0, c.y1);
    // Painting works in place, so each run starts from a fresh copy of the source.
    auto run = [&]() {
        std::vector<u16> image = source;
        MP_UI_PaintTextShadows(image.data(), mask.data(), c.W, cw, ch, c.minX, c.maxX, c.minY, c.maxY, c.x0, c.x1,
                                c.y0, c.y1);
        return image;
    };
    const auto [one, eight] = WithOneAndEightThreads<u16>(run);
    EXPECT_EQ(one, expected);
    EXPECT_EQ(eight, expected);
    // Guards against a case in which nothing was darkened and the comparisons above would hold
    // trivially.
    EXPECT_NE(expected, source);
}

INSTANTIATE_TEST_SUITE_P(
    Regions, CropHalo,
    ::testing::Values(
        HaloCase{64, 48, 0, 64, 0, 48, 20, 40, 30, 36, 3},     // whole image, text in the middle
        HaloCase{80, 60, 10, 70, 5, 55, 10, 69, 50, 54, 2},    // text touching the crop's corner
        HaloCase{50, 40, 7, 19, 3, 14, 8, 16, 5, 12, 4},       // crop smaller than two windows
        HaloCase{200, 120, 0, 200, 0, 120, 3, 196, 100, 110, 5},
        HaloCase{30, 30, 0, 30, 0, 30, 12, 12, 12, 12, 1}));   // a single text pixel

TEST(CropHaloEdges, TextPixelsAndPixelsOutsideTheMarginKeepTheirValues) {
    StartEngine(4);
    const int W = 40, H = 30;
    std::vector<u16> mask((size_t)W * H * 3, 0);
    for (int x = 15; x <= 20; ++x) mask[((size_t)12 * W + x) * 3] = 65535;
    std::vector<u16> image((size_t)W * H * 3, 40000);
    MP_UI_PaintTextShadows(image.data(), mask.data(), W, W, H, 15, 20, 12, 12, 0, W, 0, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const u16 v = image[((size_t)y * W + x) * 3];
            const bool text = y == 12 && x >= 15 && x <= 20;
            // Five pixels before the text rectangle, but four after it, as in the reference's
            // half-open ranges.
            const bool visited = x >= 10 && x < 25 && y >= 7 && y < 17;
            if (text || !visited) {
                EXPECT_EQ(v, 40000) << x << "," << y;
            }
        }
    // Next to the text: 6 of the 11 x 11 window are text -> k = trunc(115 / 121 * 256) = 243.
    EXPECT_EQ(image[((size_t)11 * W + 15) * 3], (u16)((40000u * 243u) >> 8));
}

TEST(CropHaloEdges, MissingOrMismatchedBuffersChangeNothing) {
    StartEngine(2);
    std::vector<u16> mask(10 * 10 * 3, 65535), image(10 * 10 * 3, 1000);
    const std::vector<u16> before = image;
    MP_UI_PaintTextShadows(nullptr, mask.data(), 10, 10, 10, 0, 9, 0, 9, 0, 10, 0, 10);
    MP_UI_PaintTextShadows(image.data(), nullptr, 10, 10, 10, 0, 9, 0, 9, 0, 10, 0, 10);
    // The mask width of 9 contradicts the crop 0..10, which is ten pixels wide.
    MP_UI_PaintTextShadows(image.data(), mask.data(), 10, 9, 10, 0, 9, 0, 9, 0, 10, 0, 10);  // mask narrower
    EXPECT_EQ(image, before);
}

}  // namespace
