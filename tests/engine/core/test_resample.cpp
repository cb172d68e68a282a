/*
 * Runs the image resamplers and the turn, twirl and zoom warp on small synthetic pictures and
 * checks the pixels against hand-worked values or against a second routine that must agree.
 * Gradients make a pixel's source position readable from its value, uniform pictures expose
 * weighting errors, and noise makes two buffers unlikely to match by chance. Destinations are
 * often prefilled with a marker such as 7, so that samples left alone can be told from written
 * ones. The tests share the running engine and the global switches MP_ResampleAllowAVX512 and
 * MP_ResampleAllowSplitRows. A test that changes a switch sets it back to true, because later
 * tests compare routines under the same globals.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

#include "core/mp_tasks.h"
#include "image_test_util.h"

namespace {

// Gradient: R = 1000 x, G = 1000 y, B = 500.
std::vector<u16> Gradient(int w, int h) {
    // Widening to size_t before the first multiplication keeps the whole product out of int
    // arithmetic; the pixel index below does the same.
    std::vector<u16> img((size_t)w * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            u16* p = &img[((size_t)y * w + x) * 3];
            // The cast wraps above 65535, so the formula holds up to x = 65 (65000). The widest
            // gradient used here has 41 columns and ends at 40000.
            p[0] = (u16)(1000 * x);
            p[1] = (u16)(1000 * y);
            p[2] = 500;
        }
    return img;
}

using Resampler = void (*)(float, float, float, float, float, float, float, float, float, const u16*, u16*);

}  // namespace

// Halves an 8 x 6 gradient in both directions. Destination pixel x averages source columns 2x and
// 2x + 1, so red is (2000x + 2000x + 1000) / 2 = 2000x + 500. The two general entry points are in
// the list as well, because a reduction of exactly 2 makes them take the area average.
TEST(Resample, AreaAverageOfTwoByTwoBlocks) {
    StartEngine(8);
    const std::vector<u16> src = Gradient(8, 6);
    for (Resampler f : {MP_ResampleRGB48Box, MP_MT_ResampleRGB48Box, MP_ResampleRGB48, MP_MT_ResampleRGB48}) {
        std::vector<u16> dst(4 * 3 * 3, 1);
        // The arguments run: destination width and height, destination row length in pixels,
        // source width and height, the region's left, top, right and bottom, then source and
        // destination.
        f(4, 3, 4, 8, 6, 0, 0, 8, 6, src.data(), dst.data());
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x) {
                const u16* p = &dst[((size_t)y * 4 + x) * 3];
                // For x = 3 the box covers columns 6 and 7: (6000 + 7000) / 2 = 6500.
                EXPECT_EQ(p[0], 2000 * x + 500);
                EXPECT_EQ(p[1], 2000 * y + 500);
                EXPECT_EQ(p[2], 500);
            }
    }
}

// Doubles a 4 x 4 gradient. Destination x reads source position x / 2 with no half-pixel centre
// shift, so x = 3 lies at 1.5 and gives 1500. At x = 7 the position is 3.5, there is no column 4
// to blend with, and the result stays at 3000. MP_ResampleRGB48 belongs here because it chooses
// bilinear for an enlargement.
TEST(Resample, BilinearAtHalfPixelPositions) {
    StartEngine(8);
    const std::vector<u16> src = Gradient(4, 4);
    for (Resampler f : {MP_ResampleRGB48Bilinear, MP_MT_ResampleRGB48Bilinear, MP_ResampleRGB48}) {
        std::vector<u16> dst(8 * 8 * 3, 1);
        f(8, 8, 8, 4, 4, 0, 0, 4, 4, src.data(), dst.data());
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const u16* p = &dst[((size_t)y * 8 + x) * 3];
                // Position x / 2; beyond the last column the edge repeats.
                EXPECT_EQ(p[0], std::min(500 * x, 3000)) << x;
                EXPECT_EQ(p[1], std::min(500 * y, 3000)) << y;
                EXPECT_EQ(p[2], 500);
            }
    }
}

TEST(Resample, MagnifyingTwoPixelsRepeatsTheEdge) {
    StartEngine(2);
    // Two pixels in one row, with only red in use: 1000 and 3000. A single row also means there is
    // no row below to blend with.
    const std::vector<u16> src = {1000, 0, 0, 3000, 0, 0};
    std::vector<u16> dst(4 * 3);
    MP_ResampleRGB48Bilinear(4, 1, 4, 2, 1, 0, 0, 2, 1, src.data(), dst.data());
    // Columns 0, 0, 1, 1 with fractions 0, 8192, 0, 8192 and right neighbours 1, 1, 1, 1.
    EXPECT_EQ(dst[0], 1000);
    // A fraction of 8192 is half a step, so the result is 1000 + (3000 - 1000) / 2 = 2000.
    EXPECT_EQ(dst[3], 2000);
    EXPECT_EQ(dst[6], 3000);
    // The fraction is again one half, but the right neighbour is column 1 itself, so 3000 blends
    // with 3000.
    EXPECT_EQ(dst[9], 3000);
}

// Pins which method the general entry points choose, by comparing their output with that of the
// specific routines on the same noise.
TEST(Resample, MethodChoice) {
    StartEngine(4);
    const int w = 40, h = 30;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 21);
    // Every run writes into a zeroed buffer of the source's size whose rows are w pixels long,
    // whatever dw and dh are. Two results can therefore be compared whole, including the part that
    // neither call should have touched.
    auto run = [&](Resampler f, float dw, float dh, float x0, float y0, float x1, float y1) {
        std::vector<u16> dst((size_t)w * h * 3, 0);
        f(dw, dh, (float)w, (float)w, (float)h, x0, y0, x1, y1, src.data(), dst.data());
        return dst;
    };
    // Equal sizes with a region at (10, 20): plain copy of those columns and rows.
    std::vector<u16> copy = run(MP_ResampleRGB48, 12, 5, 10, 20, 22, 25);
    // The region's corner is at column 10 and row 20, so destination (0, 0) must equal source (10,
    // 20). Both buffers have rows of w pixels, hence the same factor on each side.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 12; ++x)
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(copy[((size_t)y * w + x) * 3 + c], src[((size_t)(20 + y) * w + 10 + x) * 3 + c]);
    EXPECT_EQ(copy, run(MP_ResampleRGB48Copy, 12, 5, 10, 20, 22, 25));
    // Exactly 2 in both directions: area average; 1.9 in one: bilinear.
    EXPECT_EQ(run(MP_ResampleRGB48, 20, 15, 0, 0, 40, 30), run(MP_ResampleRGB48Box, 20, 15, 0, 0, 40, 30));
    // The region is 38 x 30 for a 20 x 15 result: 38 / 20 = 1.9 across and 30 / 15 = 2 down. One
    // direction below 2 is enough to switch to bilinear.
    EXPECT_EQ(run(MP_MT_ResampleRGB48, 20, 15, 0, 0, 38, 30),
              run(MP_ResampleRGB48Bilinear, 20, 15, 0, 0, 38, 30));
    // Shows that the two methods really differ on this picture; without it, the equalities above
    // could hold whichever method was chosen.
    EXPECT_NE(run(MP_ResampleRGB48, 20, 15, 0, 0, 38, 30), run(MP_ResampleRGB48Box, 20, 15, 0, 0, 38, 30));
}

TEST(Resample, AreaAverageOfUniformImageKeepsItsValue) {
    StartEngine(8);
    // Whole-pixel boxes (3 x 3 and 2 x 4 here) average back to the value itself.
    const std::vector<u16> src((size_t)96 * 52 * 3, 40001);
    std::vector<u16> dst((size_t)32 * 13 * 3, 0);
    // The region ends at row 39, not 52, so the boxes are 96 / 32 = 3 wide and 39 / 13 = 3 high.
    MP_MT_ResampleRGB48Box(32, 13, 32, 96, 52, 0, 0, 96, 39, src.data(), dst.data());
    for (u16 v : dst) ASSERT_EQ(v, 40001);
    // The region spans columns 64 to 96, so the boxes are 32 / 16 = 2 wide and 52 / 13 = 4 high.
    // Only 16 of the 32 pixels in each row are written; the others still hold 40001 from the call
    // before, which is why the loop can go over the whole buffer.
    MP_MT_ResampleRGB48Box(16, 13, 32, 96, 52, 64, 0, 96, 52, src.data(), dst.data());
    for (u16 v : dst) ASSERT_EQ(v, 40001);
    // Fractional boxes: the truncated weighted mean stays within one step.
    MP_MT_ResampleRGB48Box(13, 7, 13, 96, 52, 0.5f, 1.25f, 95.3f, 51.9f, src.data(), dst.data());
    // The row length is 13 here, so the 7 rows lie packed at the start of the buffer, and only
    // those samples belong to this call.
    for (size_t i = 0; i < (size_t)13 * 7 * 3; ++i) ASSERT_NEAR(dst[i], 40001, 1);
}

// Writes 3 columns into rows of 10 pixels and expects columns 3 to 9 to keep their marker. Red in
// the gradient is a multiple of 1000, so a stray write cannot look like 7.
TEST(Resample, DestinationRowLengthLeavesTheRestAlone) {
    StartEngine(4);
    const std::vector<u16> src = Gradient(8, 8);
    std::vector<u16> dst((size_t)10 * 4 * 3, 7);
    MP_MT_ResampleRGB48Bilinear(3, 4, 10, 8, 8, 0, 0, 6, 8, src.data(), dst.data());
    for (int y = 0; y < 4; ++y)
        for (int x = 3; x < 10; ++x) ASSERT_EQ(dst[((size_t)y * 10 + x) * 3], 7);
}

// Checks two things at once: each threaded RGB routine equals its single-threaded twin, and the
// output, grey included, is the same for one and for eight threads.
TEST(Resample, MultiThreadedEqualsSingleThreadedForOneAndEightThreads) {
    const int w = 123, h = 77;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 22);
    const std::vector<u16> grey = NoiseImage<u16>((size_t)w * h, 23);
    // The cases are a reduction with fractional edges (118.5 / 50 = 2.37), an enlargement (123 to
    // 300), and a reduction just above 2 (123 / 61 = 2.016), where box edges fall at a slightly
    // different fraction from column to column.
    struct Case {
        float dw, dh, x0, y0, x1, y1;
    } cases[] = {{50, 31, 1.5f, 2.25f, 120.f, 76.f}, {300, 200, 0, 0, 123, 77}, {61, 38, 0, 0, 123, 77}};
    for (const Case& c : cases) {
        auto [a, b] = WithOneAndEightThreads<u16>([&] {
            std::vector<u16> box((size_t)c.dw * c.dh * 3), bil(box.size()), g((size_t)c.dw * c.dh);
            MP_MT_ResampleRGB48Box(c.dw, c.dh, c.dw, w, h, c.x0, c.y0, c.x1, c.y1, src.data(), box.data());
            MP_MT_ResampleRGB48Bilinear(c.dw, c.dh, c.dw, w, h, c.x0, c.y0, c.x1, c.y1, src.data(), bil.data());
            MP_MT_ResampleGrey16(c.dw, c.dh, c.dw, w, h, c.x0, c.y0, c.x1, c.y1, grey.data(), g.data());
            std::vector<u16> single(box.size());
            MP_ResampleRGB48Box(c.dw, c.dh, c.dw, w, h, c.x0, c.y0, c.x1, c.y1, src.data(), single.data());
            EXPECT_EQ(single, box);
            MP_ResampleRGB48Bilinear(c.dw, c.dh, c.dw, w, h, c.x0, c.y0, c.x1, c.y1, src.data(), single.data());
            EXPECT_EQ(single, bil);
            // The three results are joined into one vector, so the single comparison after the
            // lambda covers box, bilinear and grey together.
            box.insert(box.end(), bil.begin(), bil.end());
            box.insert(box.end(), g.begin(), g.end());
            return box;
        });
        EXPECT_EQ(a, b);
    }
}

// Doubles a one-channel 3 x 2 picture, with the same position rule as the RGB version: destination
// (x, y) reads (x / 2, y / 2).
TEST(Resample, Grey16Bilinear) {
    StartEngine(8);
    const std::vector<u16> src = {0, 1000, 2000, 3000, 4000, 5000};  // 3 x 2
    std::vector<u16> dst(6 * 4);
    MP_MT_ResampleGrey16(6, 4, 6, 3, 2, 0, 0, 3, 2, src.data(), dst.data());
    EXPECT_EQ(dst[0], 0);
    EXPECT_EQ(dst[1], 500);
    // Position 2.5 lies past the last column, so the edge value 2000 repeats.
    EXPECT_EQ(dst[5], 2000);
    // The upper pair averages to (0 + 1000) / 2 = 500 and the lower pair to (3000 + 4000) / 2 =
    // 3500; their mean is 2000.
    EXPECT_EQ(dst[6 + 1], (500 + 3500) / 2);  // (0.5, 0.5)
    // The last pixel reads (2.5, 1.5), past the edge in both directions, and so gets the bottom
    // right value.
    EXPECT_EQ(dst[3 * 6 + 5], 5000);
}

TEST(Resample, BadArgumentsWriteNothingAndOutsideRegionsStayInside) {
    StartEngine(8);
    const std::vector<u16> src = Gradient(5, 5);
    std::vector<u16> dst(10 * 10 * 3, 7);
    for (Resampler f : {MP_ResampleRGB48, MP_MT_ResampleRGB48, MP_ResampleRGB48Copy, MP_ResampleRGB48Box,
                        MP_ResampleRGB48Bilinear, MP_MT_ResampleRGB48Box, MP_MT_ResampleRGB48Bilinear}) {
        // Each call up to the null destination spoils one argument: no source, zero width,
        // negative height, a row length of 4 for 5 pixels, zero source width. The source holds
        // only multiples of 1000 and 500, so any written pixel would show against the 7s.
        f(5, 5, 5, 5, 5, 0, 0, 5, 5, nullptr, dst.data());
        f(0, 5, 5, 5, 5, 0, 0, 5, 5, src.data(), dst.data());
        f(5, -1, 5, 5, 5, 0, 0, 5, 5, src.data(), dst.data());
        f(5, 5, 4, 5, 5, 0, 0, 5, 5, src.data(), dst.data());  // rows shorter than the area
        f(5, 5, 5, 0, 5, 0, 0, 5, 5, src.data(), dst.data());
        f(5, 5, 5, 5, 5, NAN, 0, 5, 5, src.data(), nullptr);
    }
    EXPECT_EQ(dst, std::vector<u16>(dst.size(), 7));
    // Regions beyond the source: edge pixels (copy, bilinear) or black (empty area boxes).
    for (Resampler f : {MP_ResampleRGB48Copy, MP_ResampleRGB48Bilinear, MP_MT_ResampleRGB48Box}) {
        f(10, 10, 10, 5, 5, -7, 3, 30, 40, src.data(), dst.data());
        // NaN and 1e30 have no int equivalent, so these corners test how coordinates become
        // indices. The pixels are not compared here; the calls only have to return normally.
        f(10, 10, 10, 5, 5, 1e9f, -1e9f, NAN, 1e30f, src.data(), dst.data());
    }
    std::vector<u16> box(4 * 3, 7);
    // The region from 20 to 30 misses the 5 x 5 source altogether. This is not a rejected call:
    // the pixels are written, and an area box that holds no source pixel gives 0 in place of the
    // 7.
    MP_MT_ResampleRGB48Box(2, 2, 2, 5, 5, 20, 20, 30, 30, src.data(), box.data());
    EXPECT_EQ(box, std::vector<u16>(box.size(), 0));
}

TEST(Warp, IdentityParametersKeepTheCentreAndCornersOfARotationAreBlack) {
    StartEngine(8);
    const int w = 64, h = 64;
    const std::vector<u16> src((size_t)w * h * 3, 50000);
    std::vector<u16> dst(src.size(), 1);
    // After the two pictures come turn, twirl, zoom, the centre as fractions of width and height,
    // and the wrap flag. Turn 0.5 is the neutral setting and a full unit is 360 degrees, so 0.625
    // further down means 0.125 * 360 = 45 degrees.
    ASSERT_EQ(MP_MT_RotateTwirlZoomRGB48(w, h, src.data(), dst.data(), 0.5f, 0.5f, 0.0f, 0.5f, 0.5f, 0), MP_SUCCESS);
    EXPECT_NEAR(MP_ValueTable[16384], 1.0f, 1e-4);
    // The identity apart from a slight magnification: a uniform image stays uniform.
    for (u16 v : dst) ASSERT_NEAR(v, 50000, 1);
    // 45 degrees: the corners come from outside the image and are black; the centre is not.
    ASSERT_EQ(MP_MT_RotateTwirlZoomRGB48(w, h, src.data(), dst.data(), 0.625f, 0.5f, 0.0f, 0.5f, 0.5f, 0), MP_SUCCESS);
    // The corner is 32 * 1.414 = 45 pixels from the centre. Turned by 45 degrees it falls on an
    // axis at that distance, well past the 32 pixels to the edge.
    EXPECT_EQ(dst[0], 0);
    EXPECT_EQ(dst[((size_t)h * w - 1) * 3], 0);
    EXPECT_NEAR(dst[((size_t)32 * w + 32) * 3], 50000, 1);
    // Wrapping fills every pixel.
    ASSERT_EQ(MP_MT_RotateTwirlZoomRGB48(w, h, src.data(), dst.data(), 0.625f, 0.5f, 0.0f, 0.5f, 0.5f, 1), MP_SUCCESS);
    // With wrapping, a position outside the picture comes back in on the other side, and in a
    // uniform picture every such read gives 50000.
    for (u16 v : dst) ASSERT_NEAR(v, 50000, 1);
}

TEST(Warp, GradientAboutTheCentreAndInPlace) {
    StartEngine(8);
    const int w = 41, h = 31;
    const std::vector<u16> src = Gradient(w, h);
    std::vector<u16> dst(src.size());
    ASSERT_EQ(MP_MT_RotateTwirlZoomRGB48(w, h, src.data(), dst.data(), 0.5f, 0.5f, 0.0f, 0.5f, 0.5f, 0), MP_SUCCESS);
    // Near the centre (20.5, 15.5) the positions barely move.
    const u16* p = &dst[((size_t)15 * w + 20) * 3];
    // One pixel is worth 1000 here, so a tolerance of 20 allows the read position to be off by
    // 0.02 pixels. The 100 used after the half turn allows 0.1.
    EXPECT_NEAR(p[0], 20000, 20);
    EXPECT_NEAR(p[1], 15000, 20);
    // 180 degrees about the centre mirrors both axes.
    ASSERT_EQ(MP_MT_RotateTwirlZoomRGB48(w, h, src.data(), dst.data(), 1.0f, 0.5f, 0.0f, 0.5f, 0.5f, 1), MP_SUCCESS);
    p = &dst[((size_t)10 * w + 10) * 3];
    EXPECT_NEAR(p[0], 31000, 100);  // x' = 41 - 10
    EXPECT_NEAR(p[1], 21000, 100);  // y' = 31 - 10
    // Source and destination are now the same buffer. In a half turn each pixel reads from the
    // opposite side, so a routine that overwrote rows before reading them would give a different
    // picture from the two-buffer result.
    std::vector<u16> inPlace = src;
    ASSERT_EQ(MP_MT_RotateTwirlZoomRGB48(w, h, inPlace.data(), inPlace.data(), 1.0f, 0.5f, 0.0f, 0.5f, 0.5f, 1),
              MP_SUCCESS);
    EXPECT_EQ(inPlace, dst);
}

TEST(Warp, SameWithOneAndEightThreadsAndBadArguments) {
    const int w = 150, h = 90;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 31);
    // Both edge modes are run, since the positions sent outside the picture take a different path
    // in each.
    for (int wrap : {0, 1}) {
        auto [a, b] = WithOneAndEightThreads<u16>([&] {
            std::vector<u16> dst(src.size());
            EXPECT_EQ(MP_MT_RotateTwirlZoomRGB48(w, h, src.data(), dst.data(), 0.3f, 0.2f, 0.4f, 0.4f, 0.6f, wrap),
                      MP_SUCCESS);
            return dst;
        });
        EXPECT_EQ(a, b);
    }
    // Room for exactly one pixel, which is why the calls below that pass their argument checks use
    // a 1 x 1 picture.
    std::vector<u16> dst(3);
    EXPECT_EQ(MP_MT_RotateTwirlZoomRGB48(1, 1, nullptr, dst.data(), 0.5f, 0.5f, 0, 0.5f, 0.5f, 0), MP_ZEROPOINTER);
    EXPECT_EQ(MP_MT_RotateTwirlZoomRGB48(0, 1, src.data(), dst.data(), 0.5f, 0.5f, 0, 0.5f, 0.5f, 0), MP_NORESOLUTION);
    // 1 x 1 and degenerate parameters (zoom -1 divides by zero) stay in bounds.
    EXPECT_EQ(MP_MT_RotateTwirlZoomRGB48(1, 1, src.data(), dst.data(), 0.5f, 0.5f, -1.0f, 0.5f, 0.5f, 1), MP_SUCCESS);
    // A NaN turn and a huge centre still count as a success. Only the status is checked, as no
    // meaningful pixel can be expected.
    EXPECT_EQ(MP_MT_RotateTwirlZoomRGB48(1, 1, src.data(), dst.data(), NAN, 0.5f, 0.0f, 1e30f, 0.5f, 1), MP_SUCCESS);
}

// Goes through sources of 1 to 3 pixels a side and destinations of 1 to 4, where a right or lower
// neighbour is often absent and there are fewer rows than threads. No resampled values are
// asserted; the point is that each call keeps to its buffers.
TEST(Resample, EverySmallSizeStaysInsideItsBuffers) {
    StartEngine(8);
    for (int sw = 1; sw <= 3; ++sw)
        for (int sh = 1; sh <= 3; ++sh) {
            const std::vector<u16> src = NoiseImage<u16>((size_t)sw * sh * 3, (uint32_t)(sw * 5 + sh));
            // The grey picture reuses the first sw * sh noise samples, which is exactly the size
            // its call is told to read.
            const std::vector<u16> grey(src.begin(), src.begin() + (size_t)sw * sh);
            for (int dw = 1; dw <= 4; ++dw)
                for (int dh = 1; dh <= 4; ++dh) {
                    std::vector<u16> dst((size_t)dw * dh * 3);
                    for (Resampler f : {MP_ResampleRGB48, MP_MT_ResampleRGB48, MP_ResampleRGB48Copy,
                                        MP_ResampleRGB48Box, MP_MT_ResampleRGB48Box, MP_ResampleRGB48Bilinear,
                                        MP_MT_ResampleRGB48Bilinear})
                        f(dw, dh, dw, sw, sh, 0, 0, sw, sh, src.data(), dst.data());
                    MP_MT_ResampleGrey16(dw, dh, dw, sw, sh, 0, 0, sw, sh, grey.data(), dst.data());
                }
            std::vector<u16> out(src.size());
            EXPECT_EQ(MP_MT_RotateTwirlZoomRGB48(sw, sh, src.data(), out.data(), 0.6f, 0.3f, 0.2f, 0.5f, 0.5f, 0), 0);
            EXPECT_EQ(MP_MT_RotateTwirlZoomRGB48(sw, sh, src.data(), out.data(), 0.6f, 0.3f, 0.2f, 0.5f, 0.5f, 1), 0);
        }
}

// A column range gives each of its columns the pixels of the whole call and leaves the others;
// a column's pixels depend on the source columns it names and on no other.
TEST(Resample, ColumnRangesAndTheSourceColumnsTheyRead) {
    const int sw = 41, sh = 29;
    const std::vector<u16> src = NoiseImage<u16>((size_t)sw * sh * 3, 31);
    const std::vector<u16> other = NoiseImage<u16>(src.size(), 32);
    // The sizes steer MP_MT_ResampleRGB48 to the method in the name: equal sizes copy, 41 / 13 =
    // 3.2 averages areas, 41 / 30 = 1.4 is bilinear. Some row lengths exceed the width (23 for 20,
    // 12 for 10, 61 for 60), so the padding is checked too.
    const struct Case {
        const char* name;
        float dw, dh, stride, x0, y0, x1, y1;
    } cases[] = {{"copy", 41, 29, 41, 0, 0, 41, 29},          {"copy, beyond the source", 20, 10, 23, -3, 2, 17, 12},
                 {"box", 13, 9, 13, 0, 0, 41, 29},            {"box, fractional", 10, 7, 12, 1.5f, 0.75f, 40.2f, 28.9f},
                 {"bilinear", 30, 20, 30, 0, 0, 41, 29},      {"bilinear, magnified", 60, 45, 61, -2, -1, 43, 30}};
    for (const Case& c : cases) {
        const size_t size = (size_t)c.stride * (size_t)c.dh * 3;
        // Takes the source as a parameter because it is called again below with a partly replaced
        // picture.
        const auto whole = [&](const std::vector<u16>& from) {
            std::vector<u16> dst(size, 7);
            MP_MT_ResampleRGB48(c.dw, c.dh, c.stride, sw, sh, c.x0, c.y0, c.x1, c.y1, from.data(), dst.data());
            return dst;
        };
        auto [one, eight] = WithOneAndEightThreads<u16>([&] {
            const std::vector<u16> reference = whole(src);
            std::vector<u16> out;
            for (int col = 0; col < (int)c.dw; ++col) {
                std::vector<u16> dst(size, 7);
                MP_MT_ResampleRGB48Columns(c.dw, c.dh, c.stride, sw, sh, c.x0, c.y0, c.x1, c.y1, src.data(),
                                           dst.data(), col, col + 1);
                size_t wrong = 0;
                // i / 3 is the pixel and its remainder by the row length is the column: with rows
                // of 23, sample 71 is pixel 23, column 0 of the second row. Mismatches are counted
                // so that a failure gives one message per column, not one per sample.
                for (size_t i = 0; i < size; ++i)
                    wrong += dst[i] != ((int)(i / 3 % (size_t)c.stride) == col ? reference[i] : 7);
                EXPECT_EQ(wrong, 0u) << c.name << ", column " << col;

                // Every other source column replaced: the column keeps its pixels.
                int first = -1, last = -1;
                const bool named = MP_ResampleRGB48SourceColumns(c.dw, c.dh, c.stride, sw, sh, c.x0, c.y0, c.x1,
                                                                 c.y1, col, &first, &last);
                EXPECT_TRUE(named && first <= last && first >= 0 && last < sw)
                    << c.name << ", column " << col << ": " << first << ".." << last;
                // EXPECT_TRUE does not end the test, so a bad range has to be skipped here before
                // it is used to index the pictures.
                if (!named || first < 0 || last >= sw) continue;
                // Starts from unrelated noise and puts back only the columns first to last, both
                // included. If the column read anything outside that range, its pixels would
                // change.
                std::vector<u16> changed = other;
                for (int y = 0; y < sh; ++y)
                    for (int x = first; x <= last; ++x)
                        for (int ch = 0; ch < 3; ++ch)
                            changed[((size_t)y * sw + x) * 3 + ch] = src[((size_t)y * sw + x) * 3 + ch];
                const std::vector<u16> moved = whole(changed);
                size_t differing = 0;
                for (int y = 0; y < (int)c.dh; ++y)
                    for (int ch = 0; ch < 3; ++ch) {
                        const size_t i = ((size_t)y * (size_t)c.stride + (size_t)col) * 3 + ch;
                        differing += moved[i] != reference[i];
                    }
                EXPECT_EQ(differing, 0u) << c.name << ", column " << col;
            }
            // A range past both ends is the whole call; an empty range writes nothing.
            std::vector<u16> dst(size, 7);
            // The range is cut to the destination's columns, so -4 to 1000 acts as 0 to dw.
            MP_MT_ResampleRGB48Columns(c.dw, c.dh, c.stride, sw, sh, c.x0, c.y0, c.x1, c.y1, src.data(), dst.data(),
                                       -4, 1000);
            EXPECT_EQ(dst, reference) << c.name;
            std::fill(dst.begin(), dst.end(), 7);
            // The end of a range is exclusive, so 5 to 5 holds no column.
            MP_MT_ResampleRGB48Columns(c.dw, c.dh, c.stride, sw, sh, c.x0, c.y0, c.x1, c.y1, src.data(), dst.data(),
                                       5, 5);
            EXPECT_EQ(dst, std::vector<u16>(size, 7)) << c.name;
            out.insert(out.end(), reference.begin(), reference.end());
            return out;
        });
        EXPECT_EQ(one, eight) << c.name;
    }
    // Columns outside the destination and arguments that write nothing name no source columns.
    int first = 5, last = 6;
    // Valid columns are 0 to 9, so 10 is the first one past the end. The values 5 and 6 set above
    // must survive all four refusals.
    EXPECT_FALSE(MP_ResampleRGB48SourceColumns(10, 10, 10, sw, sh, 0, 0, sw, sh, 10, &first, &last));
    EXPECT_FALSE(MP_ResampleRGB48SourceColumns(10, 10, 10, sw, sh, 0, 0, sw, sh, -1, &first, &last));
    EXPECT_FALSE(MP_ResampleRGB48SourceColumns(0, 10, 10, sw, sh, 0, 0, sw, sh, 0, &first, &last));
    EXPECT_FALSE(MP_ResampleRGB48SourceColumns(10, 10, 10, 0, sh, 0, 0, sw, sh, 0, &first, &last));
    EXPECT_EQ(first, 5);
    EXPECT_EQ(last, 6);
}

// The area average sixteen columns at a time, from gathered loads and from split rows, gives the
// plain loop's pixels: sizes around the lane count, fractional and shifted regions, boxes beyond
// the source, heavy reductions (too wide for split rows), rows wider than the area, a last group
// of fewer than eight columns, at one and eight threads; the single-threaded call is the plain
// loop.
TEST(Resample, AreaAverageLanesEqualThePlainLoop) {
    // Without the instruction set, the modes below would not exercise the sixteen-lane paths that
    // this test is about.
    if (!MP_ResampleUseAVX512()) GTEST_SKIP() << "no AVX-512 on this processor";
    // Widths 15, 16 and 17 sit around the sixteen lanes, and 500 to 3 is a reduction by about 167.
    // The quotients are integer divisions: 750 x 50 down to 160 x 10.
    const struct Case {
        int sw, sh;
        float dw, dh, stride, x0, y0, x1, y1;
    } cases[] = {{64, 40, 32, 20, 32, 0, 0, 64, 40},         {95, 37, 17, 7, 17, 0, 0, 95, 37},
                 {200, 9, 15, 4, 16, 0, 0, 200, 9},          {301, 50, 64, 10, 70, 0.5f, 0.25f, 300.7f, 49.9f},
                 {120, 30, 33, 12, 33, -7.5f, -3, 130, 33},  {500, 20, 3, 2, 3, 0, 0, 500, 20},
                 {40, 40, 16, 16, 16, 0, 0, 40, 40},         {6000 / 8, 4000 / 80, 1280 / 8, 853 / 80, 160, 0, 0,
                                                              6000 / 8, 4000 / 80},
                 {333, 41, 70, 9, 70, 0, 0, 333, 41},        {1100, 24, 150, 3, 150, 0, 0, 1100, 24}};
    for (const Case& c : cases) {
        const std::vector<u16> src = NoiseImage<u16>((size_t)c.sw * c.sh * 3, (uint32_t)(c.sw + c.sh));
        const size_t size = (size_t)c.stride * (size_t)c.dh * 3;
        std::vector<u16> plain(size, 7);
        MP_ResampleRGB48Box(c.dw, c.dh, c.stride, c.sw, c.sh, c.x0, c.y0, c.x1, c.y1, src.data(), plain.data());
        for (const char* mode : {"split rows", "gathers", "plain"}) {
            // The first letter selects the path: 's' allows both switches, 'g' allows AVX-512
            // without split rows, and 'p' turns both off.
            MP_ResampleAllowAVX512 = mode[0] != 'p';
            MP_ResampleAllowSplitRows = mode[0] == 's';
            auto [one, eight] = WithOneAndEightThreads<u16>([&] {
                std::vector<u16> dst(size, 7);
                MP_MT_ResampleRGB48Box(c.dw, c.dh, c.stride, c.sw, c.sh, c.x0, c.y0, c.x1, c.y1, src.data(),
                                       dst.data());
                return dst;
            });
            EXPECT_EQ(one, plain) << c.sw << "x" << c.sh << " to " << c.dw << "x" << c.dh << ", " << mode;
            EXPECT_EQ(eight, plain) << c.sw << "x" << c.sh << " to " << c.dw << "x" << c.dh << ", " << mode;
        }
        // Restored after each case, so that the next one computes its reference under the
        // defaults.
        MP_ResampleAllowAVX512 = true;
        MP_ResampleAllowSplitRows = true;
    }
}

// A window holding only the source columns that the written columns read gives the whole
// call's pixels; a window that misses one of them writes nothing.
TEST(Resample, ColumnsFromASourceWindow) {
    const int sw = 53, sh = 19;
    const std::vector<u16> src = NoiseImage<u16>((size_t)sw * sh * 3, 77);
    const struct Case {
        const char* name;
        float dw, dh, x0, y0, x1, y1;
    } cases[] = {{"copy", 53, 19, 0, 0, 53, 19},
                 {"copy, beyond the source", 30, 10, -3, 2, 27, 12},
                 {"box", 20, 7, 0, 0, 53, 19},
                 {"box, fractional", 11, 6, 1.5f, 0.75f, 52.2f, 18.9f},
                 {"bilinear", 40, 15, 0, 0, 53, 19},
                 {"bilinear, magnified", 90, 30, -2, -1, 55, 20}};
    for (const bool lanes : {true, false}) {
        MP_ResampleAllowAVX512 = lanes;
        for (const Case& c : cases) {
            const int dw = (int)c.dw;
            const size_t size = (size_t)dw * (size_t)c.dh * 3;
            std::vector<u16> whole(size, 7);
            MP_MT_ResampleRGB48(c.dw, c.dh, c.dw, sw, sh, c.x0, c.y0, c.x1, c.y1, src.data(), whole.data());
            // Column runs at the left edge, in the middle and at the right edge.
            for (const auto& [from, to] : {std::pair{0, 2}, std::pair{dw / 2 - 1, dw / 2 + 2}, std::pair{dw - 3, dw}}) {
                // Starting values that any real column replaces, so the minimum and maximum need
                // no special first step.
                int first = sw, last = -1;
                for (int col = from; col < to; ++col) {
                    int a = 0, b = -1;
                    ASSERT_TRUE(MP_ResampleRGB48SourceColumns(c.dw, c.dh, c.dw, sw, sh, c.x0, c.y0, c.x1, c.y1, col,
                                                              &a, &b));
                    first = std::min(first, a);
                    last = std::max(last, b);
                }
                ASSERT_LE(first, last) << c.name;
                // Both ends are included: columns 4 to 9 make 9 + 1 - 4 = 6.
                const int n = last + 1 - first;
                std::vector<u16> window((size_t)n * sh * 3);
                // Rows are sw pixels apart in the source but n apart in the window, so each row is
                // copied on its own.
                for (int y = 0; y < sh; ++y)
                    std::copy_n(src.begin() + ((ptrdiff_t)y * sw + first) * 3, (size_t)n * 3,
                                window.begin() + (ptrdiff_t)y * n * 3);
                auto [one, eight] = WithOneAndEightThreads<u16>([&] {
                    std::vector<u16> dst(size, 7);
                    // The sizes and the region still describe the full source. Only n, the
                    // window's row length, and first, the source column at its left edge, tell the
                    // call how to find a pixel in the window.
                    MP_MT_ResampleRGB48WindowColumns(c.dw, c.dh, c.dw, sw, sh, c.x0, c.y0, c.x1, c.y1, window.data(),
                                                     n, first, dst.data(), from, to);
                    return dst;
                });
                size_t wrong = 0;
                for (size_t i = 0; i < size; ++i) {
                    const int col = (int)(i / 3 % (size_t)dw);
                    wrong += one[i] != (col >= from && col < to ? whole[i] : 7);
                }
                EXPECT_EQ(wrong, 0u) << c.name << ", columns " << from << ".." << to;
                EXPECT_EQ(one, eight) << c.name;
                // One column short on either side: nothing is written.
                for (const auto& [stride, start] : {std::pair{n - 1, first + 1}, std::pair{n - 1, first}}) {
                    // A window of a single column has nothing left once it is cut by one.
                    if (stride < 1) continue;
                    std::vector<u16> dst(size, 7);
                    // Starting at first + 1 drops the leftmost column needed, and keeping the
                    // start drops the rightmost. Either way the call must refuse as a whole and
                    // not write the columns it could still compute.
                    MP_MT_ResampleRGB48WindowColumns(c.dw, c.dh, c.dw, sw, sh, c.x0, c.y0, c.x1, c.y1,
                                                     window.data(), stride, start, dst.data(), from, to);
                    EXPECT_EQ(dst, std::vector<u16>(size, 7)) << c.name << ", window " << start << "+" << stride;
                }
            }
        }
    }
    MP_ResampleAllowAVX512 = true;
}

// The window columns on any number of bands give the pixels of the guarded call (area averages
// from split rows, gathers and the plain loop, bilinear steps, row copies), and the call does not
// wait for the engine guard that another thread holds.
TEST(Resample, WindowColumnsInBandsWithoutTheGuard) {
    const int sw = 211, sh = 37;
    const std::vector<u16> src = NoiseImage<u16>((size_t)sw * sh * 3, 91);
    const struct Case {
        const char* name;
        float dw, dh, x0, y0, x1, y1;
    } cases[] = {{"box", 40, 9, 0, 0, 211, 37},
                 {"box, fractional", 23, 7, 0.5f, 0.25f, 210.5f, 36.8f},
                 {"bilinear", 150, 30, 0, 0, 211, 37},
                 {"copy", 211, 37, 0, 0, 211, 37}};
    StartEngine(4);
    for (const char* mode : {"split rows", "gathers", "plain"}) {
        MP_ResampleAllowAVX512 = mode[0] != 'p';
        MP_ResampleAllowSplitRows = mode[0] == 's';
        for (const Case& c : cases) {
            const int dw = (int)c.dw;
            const size_t size = (size_t)dw * (size_t)c.dh * 3;
            std::vector<u16> whole(size, 7);
            MP_MT_ResampleRGB48(c.dw, c.dh, c.dw, sw, sh, c.x0, c.y0, c.x1, c.y1, src.data(), whole.data());
            for (const int bands : {0, 1, 3, 7}) {
                // All columns, then the columns of a third, then the rest, into one buffer.
                std::vector<u16> all(size, 7), parts(size, 7);
                // The window here is the full source: row length sw, starting at column 0.
                MP_ResampleRGB48WindowColumnsInBands(c.dw, c.dh, c.dw, sw, sh, c.x0, c.y0, c.x1, c.y1, src.data(), sw,
                                                     0, all.data(), 0, dw, bands);
                // The right part goes first, then the left. For 40 columns the ranges are 13 to 40
                // and 0 to 13, which meet without gap or overlap, so any column written outside
                // its range or skipped shows in the comparison.
                MP_ResampleRGB48WindowColumnsInBands(c.dw, c.dh, c.dw, sw, sh, c.x0, c.y0, c.x1, c.y1, src.data(), sw,
                                                     0, parts.data(), dw / 3, dw, bands);
                MP_ResampleRGB48WindowColumnsInBands(c.dw, c.dh, c.dw, sw, sh, c.x0, c.y0, c.x1, c.y1, src.data(), sw,
                                                     0, parts.data(), 0, dw / 3, bands);
                EXPECT_EQ(all, whole) << c.name << ", " << mode << ", " << bands << " bands";
                EXPECT_EQ(parts, whole) << c.name << ", " << mode << ", " << bands << " bands, in parts";
            }
        }
    }
    MP_ResampleAllowAVX512 = true;
    MP_ResampleAllowSplitRows = true;

    // Another thread holds the guard until the call has returned (or for 20 seconds at most).
    std::mutex lock;
    std::condition_variable changed;
    bool held = false, returned = false, timedOut = false;
    // The thread takes the engine guard before it reports held, and keeps it during the wait,
    // since wait_for releases only the mutex. The flags are accessed under that mutex until the
    // join.
    std::thread holder([&] {
        MP_EngineGuard guard;
        std::unique_lock<std::mutex> hold(lock);
        held = true;
        changed.notify_all();
        // The result is the predicate's value at the end, so it is false only if 20 seconds pass
        // without the call returning. The limit also frees the guard, so a call that did wait
        // would fail the test and not hang it.
        timedOut = !changed.wait_for(hold, std::chrono::seconds(20), [&] { return returned; });
    });
    {
        std::unique_lock<std::mutex> hold(lock);
        // The call must start with the guard already taken. The predicate also covers a
        // notification sent before this wait begins.
        changed.wait(hold, [&] { return held; });
    }
    std::vector<u16> dst((size_t)40 * 9 * 3, 7);
    MP_ResampleRGB48WindowColumnsInBands(40, 9, 40, sw, sh, 0, 0, sw, sh, src.data(), sw, 0, dst.data(), 0, 40, 0);
    {
        std::lock_guard<std::mutex> hold(lock);
        returned = true;
        changed.notify_all();
    }
    // The join ends the holder's use of the guard, which the guarded reference call below needs,
    // and makes timedOut readable without the mutex.
    holder.join();
    EXPECT_FALSE(timedOut) << "the call waited for the guard";
    std::vector<u16> expected((size_t)40 * 9 * 3, 7);
    MP_MT_ResampleRGB48(40, 9, 40, sw, sh, 0, 0, sw, sh, src.data(), expected.data());
    EXPECT_EQ(dst, expected);
}
