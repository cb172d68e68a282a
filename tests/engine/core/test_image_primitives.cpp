/*
 * Tests the engine's basic routines on 16-bit RGB pictures: flips, copies, grey expansion,
 * luminance measures, white balance and size fitting. Most tests start the engine with a given
 * thread count, run a routine on a noise or flat image, and compare with a result worked out in
 * the test. Threaded versions are held against the single-threaded ones or against runs with one
 * and eight threads. Null images, null outputs and tiny sizes are covered too, because the
 * routines must answer these with a fixed result or leave the destination alone.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "image_test_util.h"

namespace {

// Returns the three channels of one pixel as a copy, so that whole pixels can be compared at once.
// Nothing checks x and y; w must be the row width in pixels.
std::vector<u16> Pixel(const std::vector<u16>& img, int w, int x, int y) {
    const size_t i = ((size_t)y * w + x) * 3;
    return {img[i], img[i + 1], img[i + 2]};
}

}  // namespace

TEST(ImagePrimitives, FlipHorizontalMirrorsRowsAndRoundTrips) {
    StartEngine(8);
    // The odd width leaves column 3 without a partner, so it has to stay where it is.
    const int w = 7, h = 5;
    const std::vector<u16> orig = NoiseImage<u16>((size_t)w * h * 3, 1);
    std::vector<u16> img = orig;
    MP_MT_FlipRGB48Horizontal(img.data(), w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) EXPECT_EQ(Pixel(img, w, x, y), Pixel(orig, w, w - 1 - x, y));
    MP_MT_FlipRGB48Horizontal(img.data(), w, h);
    EXPECT_EQ(img, orig);
}

TEST(ImagePrimitives, FlipVerticalSwapsRowsKeepsMiddleAndRoundTrips) {
    StartEngine(8);
    // With five rows, row 2 is its own mirror and must survive the swapping of the others.
    const int w = 4, h = 5;
    const std::vector<u16> orig = NoiseImage<u16>((size_t)w * h * 3, 2);
    std::vector<u16> img = orig;
    MP_MT_FlipRGB48Vertical(img.data(), w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) EXPECT_EQ(Pixel(img, w, x, y), Pixel(orig, w, x, h - 1 - y));
    MP_MT_FlipRGB48Vertical(img.data(), w, h);
    EXPECT_EQ(img, orig);
}

TEST(ImagePrimitives, FlipsOfOnePixelExtentChangeNothing) {
    StartEngine(8);
    const std::vector<u16> column = NoiseImage<u16>(1 * 6 * 3, 3), row = NoiseImage<u16>(6 * 1 * 3, 4);
    std::vector<u16> a = column, b = row;
    MP_MT_FlipRGB48Horizontal(a.data(), 1, 6);
    MP_MT_FlipRGB48Vertical(b.data(), 6, 1);
    EXPECT_EQ(a, column);
    EXPECT_EQ(b, row);
    MP_MT_FlipRGB48Horizontal(nullptr, 3, 3);  // no crash
    // A width of 0 with a valid buffer must leave that buffer alone.
    MP_MT_FlipRGB48Vertical(a.data(), 0, 6);
    EXPECT_EQ(a, column);
}

TEST(ImagePrimitives, BorderMeanColor) {
    // 50 x 50: border widths 2; a uniform image gives its own colour.
    std::vector<u8> argb(50 * 50 * 4);
    // The bytes lie in the order blue, green, red, alpha, while the outputs are asked for as red,
    // green, blue; three different values expose a mix-up.
    for (size_t i = 0; i < argb.size(); i += 4) {
        argb[i] = 30;       // blue
        argb[i + 1] = 120;  // green
        argb[i + 2] = 200;  // red
        argb[i + 3] = 255;
    }
    u8 r = 0, g = 0, b = 0;
    MP_CalcBorderMeanColor(50, 50, argb.data(), &r, &g, &b);
    EXPECT_EQ(r, 200);
    EXPECT_EQ(g, 120);
    EXPECT_EQ(b, 30);
    // The centre does not count.
    argb[(25 * 50 + 25) * 4 + 2] = 0;
    MP_CalcBorderMeanColor(50, 50, argb.data(), &r, nullptr, nullptr);
    EXPECT_EQ(r, 200);
    // Nothing sampled below 25 x 25, and no image: black.
    MP_CalcBorderMeanColor(20, 20, argb.data(), &r, &g, &b);
    EXPECT_EQ(r + g + b, 0);
    // Starting from 1 shows that the call really writes the 0 and does not just return early.
    r = 1;
    MP_CalcBorderMeanColor(50, 50, nullptr, &r, nullptr, nullptr);
    EXPECT_EQ(r, 0);
}

TEST(ImagePrimitives, SampledAverageLuminance) {
    StartEngine(4);
    std::vector<u16> white(8 * 8 * 3, 65535);
    // The weights 54, 183 and 18 add up to 255, not 256, so white gives 65535 * 255 >> 8 = 65279
    // and stays just below 1.
    EXPECT_FLOAT_EQ(MP_UI_GetAverageLuminance(8, 8, white.data()), 65279.0f / 65536.0f);
    // 6 x 6: four samples (0/4 in each direction) but the divisor is (6 div 4)^2 = 1.
    std::vector<u16> img(6 * 6 * 3, 0);
    for (int y : {0, 4})
        for (int x : {0, 4})
            for (int c = 0; c < 3; ++c) img[((size_t)y * 6 + x) * 3 + c] = 8192;
    // This is 8192 * 255 >> 8 = 8160 for each sample; four of them over a divisor of 1 give about
    // 0.498.
    const int l = (8192 * 54 + 8192 * 183 + 8192 * 18) >> 8;
    EXPECT_FLOAT_EQ(MP_UI_GetAverageLuminance(6, 6, img.data()), 4.0f * (float)l / 65536.0f);
    EXPECT_EQ(MP_UI_GetAverageLuminance(6, 6, nullptr), 0.0f);
    // Smaller than 4 pixels: the samples taken are the divisor.
    std::vector<u16> small(3 * 3 * 3, 65535);
    // Only pixel (0, 0) is sampled here. The usual divisor (3 div 4)^2 would be 0, so the count of
    // 1 takes its place.
    EXPECT_FLOAT_EQ(MP_UI_GetAverageLuminance(3, 3, small.data()), 65279.0f / 65536.0f);
}

TEST(ImagePrimitives, FullAverageLuminanceSingleAndMultiThreaded) {
    StartEngine(8);
    // 61 rows cannot be shared evenly among 8 threads, so a row lost or counted twice at a band
    // edge would shift the mean.
    const int w = 97, h = 61;
    std::vector<u16> img = NoiseImage<u16>((size_t)w * h * 3, 5);
    double expect = 0;
    for (size_t i = 0; i < img.size(); i += 3)
        expect += (img[i] * 0.2125 + img[i + 1] * 0.7154 + img[i + 2] * 0.0721) / 65535.0;
    expect /= (double)w * h;
    EXPECT_NEAR(MP_CalcFullAverageLuminance(w, h, img.data()), expect, 1e-5);
    EXPECT_NEAR(MP_MT_CalcFullAverageLuminance(w, h, img.data()), expect, 1e-5);
    EXPECT_EQ(MP_MT_CalcFullAverageLuminance(w, h, nullptr), 0.0f);
    std::vector<u16> white((size_t)w * h * 3, 65535);
    EXPECT_NEAR(MP_MT_CalcFullAverageLuminance(w, h, white.data()), 1.0f, 1e-5);
}

TEST(ImagePrimitives, LuminanceMinMax) {
    StartEngine(8);
    std::vector<u16> img(10 * 10 * 3, 65535);
    img[0] = img[1] = img[2] = 0;
    float mn = -1, mx = -1;
    MP_CalcLuminanceMinMax(10, 10, img.data(), &mn, &mx);
    EXPECT_FLOAT_EQ(mn, 0.0f);
    // The divisor is 65535 * 16384, but white only reaches 65535 * 16383, so the maximum is 16383
    // / 16384, about 0.99994.
    EXPECT_FLOAT_EQ(mx, 65535.0f * 16383.0f / 1073725440.0f);
    MP_CalcLuminanceMinMax(10, 10, nullptr, &mn, &mx);
    // Without an image the minimum keeps its start value, the largest 32-bit integer, which scales
    // to about 2. The minimum is then above the maximum of 0.
    EXPECT_FLOAT_EQ(mn, 2147483647.0f / 1073725440.0f);
    EXPECT_EQ(mx, 0.0f);

    // Multi-threaded equals single-threaded, small (one band) and large images.
    for (int w : {400, 1500}) {
        const int h = 250;
        std::vector<u16> n = NoiseImage<u16>((size_t)w * h * 3, (uint32_t)w, 60000);
        n[777] = 65535;
        float a0, a1, b0, b1;
        MP_CalcLuminanceMinMax(w, h, n.data(), &a0, &a1);
        MP_MT_CalcLuminanceMinMax(w, h, n.data(), &b0, &b1);
        // Exact equality is fair here: a minimum or maximum does not depend on the order in which
        // the bands are combined.
        EXPECT_EQ(a0, b0);
        EXPECT_EQ(a1, b1);
    }
}

TEST(ImagePrimitives, KelvinToRGB) {
    float r, g, b;
    MP_CalcKelvinToRGB(6500, &r, &g, &b);
    EXPECT_FLOAT_EQ(r, 1.0f);
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_NEAR(g, 0.9977f, 1e-4);
    MP_CalcKelvinToRGB(6501, nullptr, &g, nullptr);
    // Green changes its formula right after 6500, dropping from 0.9977 to 0.9701 within one
    // kelvin, so 6500 still belongs to the lower range. Null outputs are skipped, which lets a
    // caller ask for one channel.
    EXPECT_NEAR(g, 0.9701f, 1e-4);
    MP_CalcKelvinToRGB(799, &r, nullptr, nullptr);
    // Red switches on at exactly 800 with no ramp: 0 at 799, 1 at 800.
    EXPECT_EQ(r, 0.0f);
    MP_CalcKelvinToRGB(800, &r, nullptr, nullptr);
    EXPECT_EQ(r, 1.0f);
    MP_CalcKelvinToRGB(1737, nullptr, nullptr, &b);
    EXPECT_EQ(b, 0.0f);
    MP_CalcKelvinToRGB(1800, nullptr, nullptr, &b);
    EXPECT_GT(b, 0.0f);
    // No temperature at all: every channel 0, no NaN.
    MP_CalcKelvinToRGB(-5, &r, &g, &b);
    EXPECT_EQ(r + g + b, 0.0f);
}

TEST(ImagePrimitives, WhiteValueAndWhiteBalance) {
    StartEngine(4);
    const int w = 16, h = 8;
    std::vector<u16> img((size_t)w * h * 3);
    for (size_t i = 0; i < img.size(); i += 3) {
        img[i] = 65535;
        img[i + 1] = 32768;
        img[i + 2] = 0;
    }
    float r, g, b;
    MP_GetWhiteValueFromPicture(w, h, img.data(), &r, &g, &b);
    EXPECT_NEAR(r, 1.0f, 1e-6);
    EXPECT_NEAR(g, 32768.0f / 65535.0f, 1e-6);
    EXPECT_EQ(b, 0.0f);
    MP_CalcWhiteBalance(-1, w, h, img.data(), &r, &g, &b);
    // With -1 as temperature the picture itself is the source, and the expected green is the
    // square of its mean: 0.5 becomes about 0.25.
    EXPECT_NEAR(g, (32768.0f / 65535.0f) * (32768.0f / 65535.0f), 1e-6);
    MP_CalcWhiteBalance(6500, w, h, img.data(), &r, nullptr, nullptr);
    EXPECT_FLOAT_EQ(r, 1.0f);
    // Four pixels wide or narrower: nothing sampled, 0.
    MP_GetWhiteValueFromPicture(4, h, img.data(), &r, &g, &b);
    EXPECT_EQ(r + g + b, 0.0f);
}

TEST(ImagePrimitives, FitToMegapixels) {
    StartEngine(4);
    float fw, fh, s;
    MP_FitToMegapixels(6000, 4000, 2, &fw, &fh, &s);
    // The scale gives 6000 * 0.28864 = 1731.8 and 4000 * 0.28864 = 1154.6. Both are cut to whole
    // pixels, so the product, 1997574, stays under two million.
    EXPECT_EQ(fw, 1731.0f);
    EXPECT_EQ(fh, 1154.0f);
    EXPECT_NEAR(s, 0.28864f, 1e-5);
    // The call also stores its scale as the global preview scaling factor.
    EXPECT_NEAR(MP_UI_GetPreviewScalingFactor(), 0.28864f, 1e-5);
    MP_FitToMegapixels(1000, 800, 2, &fw, &fh, nullptr);
    EXPECT_EQ(fw, 1000.0f);
    EXPECT_EQ(fh, 800.0f);
    // A picture of 0.8 megapixels is not enlarged. The factor must go back to 1 even though the
    // scale output was null, or the 0.28864 of the call before would remain.
    EXPECT_EQ(MP_UI_GetPreviewScalingFactor(), 1.0f);
}

TEST(ImagePrimitives, CopyAndGreyExpansionSameWithOneAndEightThreads) {
    for (auto [w, h] : {std::pair{1, 1}, std::pair{3, 200}, std::pair{511, 300}}) {
        const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 6);
        const std::vector<u16> grey = NoiseImage<u16>((size_t)w * h, 7);
        auto [a, b] = WithOneAndEightThreads<u16>([&] {
            // Each run gets a fresh destination filled with 1, so samples missed with eight
            // threads cannot be hidden by the run with one.
            std::vector<u16> dst(src.size(), 1);
            MP_MT_CopyRGB48(src.data(), dst.data(), w, h);
            return dst;
        });
        EXPECT_EQ(a, src);
        EXPECT_EQ(b, src);
        auto [c, d] = WithOneAndEightThreads<u16>([&] {
            std::vector<u16> dst(src.size(), 1);
            MP_MT_ConvertGrey16ToRGB48(grey.data(), dst.data(), w, h);
            return dst;
        });
        EXPECT_EQ(c, d);
        for (size_t i = 0; i < grey.size(); ++i) {
            ASSERT_EQ(c[i * 3], grey[i]);
            ASSERT_EQ(c[i * 3 + 1], grey[i]);
            ASSERT_EQ(c[i * 3 + 2], grey[i]);
        }
    }
    // A null source must leave the destination untouched.
    std::vector<u16> dst(3, 9);
    MP_MT_ConvertGrey16ToRGB48(nullptr, dst.data(), 1, 1);
    MP_MT_CopyRGB48(nullptr, dst.data(), 1, 1);
    EXPECT_EQ(dst, std::vector<u16>(3, 9));
}

TEST(ImagePrimitives, RoutinesFinishWhileTheAbortFlagIsSet) {
    StartEngine(8);
    const std::vector<u16> src = NoiseImage<u16>(64 * 64 * 3, 8);
    std::vector<u16> dst(src.size(), 0);
    MP_UI_SetAbort(1);
    MP_MT_CopyRGB48(src.data(), dst.data(), 64, 64);
    // The flag is global, so it is cleared before the check, and later tests do not start with an
    // abort pending.
    MP_UI_SetAbort(0);
    EXPECT_EQ(dst, src);
}

// Sizes 1 to 5 lie on both sides of the sampling step of 4. Every buffer has exactly the size its
// routine needs, so a memory checker can catch a single sample read or written too far.
TEST(ImagePrimitives, EverySmallSizeStaysInsideItsBuffers) {
    StartEngine(8);
    for (int w = 1; w <= 5; ++w)
        for (int h = 1; h <= 5; ++h) {
            std::vector<u16> img = NoiseImage<u16>((size_t)w * h * 3, (uint32_t)(w * 9 + h)), copy(img.size());
            std::vector<u8> argb((size_t)w * h * 4, 100);
            float a, b, c;
            MP_MT_FlipRGB48Horizontal(img.data(), w, h);
            MP_MT_FlipRGB48Vertical(img.data(), w, h);
            u8 r, g, bl;
            MP_CalcBorderMeanColor(w, h, argb.data(), &r, &g, &bl);
            // These limits also catch a division by zero samples, since a NaN fails the
            // comparison.
            EXPECT_LE(MP_UI_GetAverageLuminance(w, h, img.data()), 1.0f);
            EXPECT_LE(MP_CalcFullAverageLuminance(w, h, img.data()), 1.0f);
            EXPECT_LE(MP_MT_CalcFullAverageLuminance(w, h, img.data()), 1.0f);
            MP_CalcLuminanceMinMax(w, h, img.data(), &a, &b);
            MP_MT_CalcLuminanceMinMax(w, h, img.data(), &c, nullptr);
            // The threaded minimum must be right even when the maximum is not asked for.
            EXPECT_EQ(a, c);
            MP_GetWhiteValueFromPicture(w, h, img.data(), &a, &b, &c);
            MP_MT_CopyRGB48(img.data(), copy.data(), w, h);
            EXPECT_EQ(copy, img);
            // Only the first w * h samples of the picture serve as grey input; the call is made
            // for its memory accesses and the result is not compared.
            MP_MT_ConvertGrey16ToRGB48(img.data(), copy.data(), w, h);
        }
}
