/*
 * Checks how fractional crop records become pixel rectangles and how a crop is copied with its
 * subtitle burnt in. CalcCropRect yields the rectangle with exclusive ends; CropCopyWithSubtitle
 * copies those pixels and, when there is text, has the host paint it into a separate image from
 * which halo, optional box and white letters are made. RecordingHost's subtitleRect fixes the
 * painted pixels, so ReferenceBurnIn can recompute the expected samples exactly from the same
 * mask. The log tests read the step lines from standard output.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>

#include "mainwindow/resultcrop.h"
#include "writer_test_util.h"

namespace {

// The default aspect of -1 leaves the ratio free, as 0 does in the cases below; a positive value
// is width divided by height.
SCropData Crop(float left, float top, float right, float bottom, float aspect = -1.0f) {
    SCropData c;
    c.rectCrop.SetValue(left, top, right, bottom);
    c.fAspect = aspect;
    return c;
}

// ---- Crop rectangle -------------------------------------------------------------------------

struct RectCase {
    int width, height;
    float left, top, right, bottom, aspect;
    int x0, x1, y0, y1;
};

// googletest finds this overload by argument-dependent lookup and prints the case with it when a
// check fails.
void PrintTo(const RectCase& c, std::ostream* os) {
    *os << c.width << "x" << c.height << " " << c.left << "," << c.top << "," << c.right << "," << c.bottom << " a" << c.aspect;
}

class CropRectangle : public ::testing::TestWithParam<RectCase> {};

TEST_P(CropRectangle, PixelsFromFractionsAndRatio) {
    const RectCase c = GetParam();
    const SCropData crop = Crop(c.left, c.top, c.right, c.bottom, c.aspect);
    int x0, x1, y0, y1, cw, ch;
    const int result = CalcCropRect(&crop, c.width, c.height, &x0, &x1, &y0, &y1, &cw, &ch);
    EXPECT_EQ(x0, c.x0);
    EXPECT_EQ(x1, c.x1);
    EXPECT_EQ(y0, c.y0);
    EXPECT_EQ(y1, c.y1);
    EXPECT_EQ(cw, c.x1 - c.x0);
    EXPECT_EQ(ch, c.y1 - c.y0);
    EXPECT_EQ(result, ch);
    // The output pointers may be null; the height is still returned.
    EXPECT_EQ(CalcCropRect(&crop, c.width, c.height, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), ch);
}

// A ratio only shrinks the rectangle, and does so around its middle. In the second case 0.25 to
// 0.75 of 6000 is 1500 to 4500, 3000 wide; a square then needs 3000 of the 4000 rows, so 500 are
// cut above and below. With 1.5 on 3000 x 3000 the height becomes 3000 / 1.5 = 2000, rows 500 to
// 2500. In the last case x runs from 800 to 200: the width is -600 while the returned height is
// still 80, so a caller has to look at the width too.
INSTANTIATE_TEST_SUITE_P(
    Cases, CropRectangle,
    ::testing::Values(RectCase{6000, 4000, 0, 0, 1, 1, -1, 0, 6000, 0, 4000},            // record defaults
                      RectCase{6000, 4000, 0.25f, 0, 0.75f, 1, 1, 1500, 4500, 500, 3500},  // square from a tall crop
                      RectCase{6000, 4000, 0.25f, 0, 0.75f, 1, 1.0004f, 1500, 4500, 500, 3500},
                      RectCase{6000, 4000, 0, 0, 1, 1, 1, 1000, 5000, 0, 4000},             // square from a wide crop
                      RectCase{3000, 3000, 0, 0, 1, 1, 1.5f, 0, 3000, 500, 2500},           // too tall for 3:2
                      RectCase{6000, 2000, 0, 0, 1, 1, 1.5f, 1500, 4500, 0, 2000},          // too wide for 3:2
                      RectCase{3000, 2000, 0, 0, 1, 1, 1.5f, 0, 3000, 0, 2000},             // fits already
                      RectCase{1000, 800, 0.1f, 0.2f, 0.6f, 0.7f, 0, 100, 600, 160, 560},   // ratio 0 is free
                      RectCase{1000, 800, 1, 1, 1, 1, -1, 999, 1000, 799, 800},             // at least one pixel
                      RectCase{1000, 800, 0.8f, 0.5f, 0.2f, 0.6f, -1, 800, 200, 400, 480})); // right of left: empty

TEST(CropRectangleData, NullRecordIsTheWholeImage) {
    int x0, x1, y0, y1;
    EXPECT_EQ(CalcCropRect(nullptr, 640, 480, &x0, &x1, &y0, &y1, nullptr, nullptr), 480);
    EXPECT_EQ(x0, 0);
    EXPECT_EQ(x1, 640);
    EXPECT_EQ(y1, 480);
}

TEST(SeriesCropRectangle, WithoutRecordOrSeries) {
    const SCropData crop;
    // The start value 7 differs from the expected results, so the checks prove that the outputs
    // are written even when kSeriesCropNoData is returned: both axes fall back to 0 to 500.
    qint32 x1 = 7, x2 = 7, y1 = 7, y2 = 7;
    EXPECT_EQ(CalcSeriesCropRect(nullptr, true, 6000, 4000, &x1, &x2, &y1, &y2), kSeriesCropNoData);
    EXPECT_EQ(x1, 0);
    EXPECT_EQ(x2, 500);
    EXPECT_EQ(y1, 0);
    EXPECT_EQ(y2, 500);
    EXPECT_EQ(CalcSeriesCropRect(&crop, false, 6000, 4000, &x1, &x2, &y1, &y2), kSeriesCropNoData);
    EXPECT_EQ(CalcSeriesCropRect(&crop, true, 6000, 4000, nullptr, nullptr, nullptr, nullptr), 0);
}

TEST(SeriesCropRectangle, LargeEnoughIsKept) {
    const SCropData crop = Crop(0.1f, 0.25f, 0.5f, 0.75f);
    qint32 x1, x2, y1, y2;
    EXPECT_EQ(CalcSeriesCropRect(&crop, true, 6000, 4000, &x1, &x2, &y1, &y2), 0);
    EXPECT_EQ(x1, 600);
    EXPECT_EQ(x2, 3000);
    EXPECT_EQ(y1, 1000);
    EXPECT_EQ(y2, 3000);
}

TEST(SeriesCropRectangle, SmallCropAtTheEdgeGrowsInward) {
    // About 300 x 300 pixels at the right edge of a 6000 x 4000 series.
    const SCropData crop = Crop(0.95f, 0.25f, 1.0f, 0.325f);
    qint32 x1, x2, y1, y2;
    EXPECT_EQ(CalcSeriesCropRect(&crop, true, 6000, 4000, &x1, &x2, &y1, &y2), kSeriesCropWidened);
    // 5700 to 6000 is only 300 wide, and the minimum is 500. The right side cannot pass the edge
    // of the series, so the missing 200 go to the left: 6000 - 500 = 5500.
    EXPECT_EQ(x2, 6000);
    EXPECT_EQ(x1, 5500);
    EXPECT_GE(y2 - y1, 500);
    EXPECT_LE(y2 - y1, 501);
    EXPECT_NEAR((y1 + y2) / 2.0, 1150.0, 1.0);  // grown on both sides
}

TEST(SeriesCropRectangle, SeriesBelowTheMinimumEndsAtItsFullSize) {
    const SCropData crop = Crop(0.4f, 0.4f, 0.6f, 0.6f);
    qint32 x1, x2, y1, y2;
    EXPECT_EQ(CalcSeriesCropRect(&crop, true, 300, 800, &x1, &x2, &y1, &y2), kSeriesCropWidened);
    // A series 300 wide cannot give 500 columns, so the crop ends at its full width; rows 320 to
    // 480 have room within 800 and grow to 500.
    EXPECT_EQ(x1, 0);
    EXPECT_EQ(x2, 300);
    EXPECT_EQ(y2 - y1, 500);
}

// ---- Subtitle image size -------------------------------------------------------------------

TEST(SubtitleImage, HalvedUntilItFits) {
    // The longer side decides: 23170 still fits, 23171 does not. Both sides are halved until it
    // does, f doubling each time: 70000 gives 35000, then 17500, so f is 4. Halves are truncated
    // (23171 to 11585), but a side of 1 stays 1.
    const struct {
        int cw, ch, w, h, f;
    } cases[] = {{40000, 1000, 20000, 500, 2}, {25000, 100, 12500, 50, 2}, {6000, 4000, 6000, 4000, 1},
                 {23170, 23170, 23170, 23170, 1}, {23171, 10, 11585, 5, 2}, {70000, 1, 17500, 1, 4},
                 {1, 40000, 1, 20000, 2}};
    for (const auto& c : cases) {
        int w = 0, h = 0;
        EXPECT_EQ(SubtitleImageSize(c.cw, c.ch, &w, &h), c.f) << c.cw << "x" << c.ch;
        EXPECT_EQ(w, c.w) << c.cw << "x" << c.ch;
        EXPECT_EQ(h, c.h) << c.cw << "x" << c.ch;
    }
}

// ---- Crop copy and burn-in ------------------------------------------------------------------

// The burn-in as written down, for a mask given in crop coordinates.
std::vector<u16> ReferenceBurnIn(const std::vector<u16>& image, int W, int x0, int x1, int y0, int y1,
                                 const std::vector<bool>& text, bool box) {
    const int cw = x1 - x0, ch = y1 - y0, r = 5;
    std::vector<u16> work = image;
    // The limits start crossed over, so a mask without a text pixel leaves minX above maxX and
    // both halo and box are skipped.
    int minX = x1, maxX = x0, minY = y1, maxY = y0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (text[(size_t)(y - y0) * cw + (x - x0)]) {
                minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    if (minX <= maxX) {
        const std::vector<u16> before = work;
        // The upper ends are exclusive, so the halo covers 5 pixels before the text but only 4
        // after it: text columns 200 to 399 give columns 195 to 403.
        for (int y = std::clamp(minY - r, y0, y1); y < std::clamp(maxY + r, y0, y1); ++y)
            for (int x = std::clamp(minX - r, x0, x1); x < std::clamp(maxX + r, x0, x1); ++x) {
                if (text[(size_t)(y - y0) * cw + (x - x0)]) continue;
                int n = 0, a = 0;
                for (int v = std::max(y - r - y0, 0); v <= std::min(y + r - y0, ch - 1); ++v)
                    for (int u = std::max(x - r - x0, 0); u <= std::min(x + r - x0, cw - 1); ++u) ++a, n += text[(size_t)v * cw + u];
                // k is the share of the window free of text, in 256ths. With 60 text pixels in a
                // full 11 x 11 window, k = 61 * 256 / 121 = 129 and a sample of 1000 becomes 503;
                // without text k is 256 and nothing changes. At the crop's edge the window is cut
                // and a counts only what is left.
                const int k = (a - n) * 256 / a;
                for (int c = 0; c < 3; ++c) work[((size_t)y * W + x) * 3 + c] = (u16)((before[((size_t)y * W + x) * 3 + c] * k) >> 8);
            }
        if (box) {
            const int m = std::max((int)std::pow((float)(maxY - minY) / 6.0f, 0.8f) + 1, 2);
            int L = minX - m, R = maxX + m, T = minY - m, B = maxY + m;
            // Each pass darkens a box one pixel larger on each side, so the inside is darkened
            // four times (1000, 937, 878, 823, 771) and the outermost ring once, which gives a
            // soft edge. R and B are exclusive and limited to the last column and row, so those
            // two are never darkened by the box.
            for (int pass = 0; pass < 4; ++pass) {
                L = std::max(L, x0), R = std::min(R, x1 - 1), T = std::max(T, y0), B = std::min(B, y1 - 1);
                for (int y = T; y < B; ++y)
                    for (int x = L; x < R; ++x)
                        for (int c = 0; c < 3; ++c) {
                            u16& s = work[((size_t)y * W + x) * 3 + c];
                            s = (u16)((s * 240) >> 8);
                        }
                --L, ++R, --T, ++B;
            }
        }
    }
    std::vector<u16> out((size_t)cw * ch * 3);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            for (int c = 0; c < 3; ++c) {
                const u16 s = work[((size_t)y * W + x) * 3 + c];
                // The weights 76 and 180 add up to 256, so white stays 65535 and black becomes
                // 65535 * 180 >> 8 = 46079. The text is mixed over samples the box may already
                // have darkened.
                out[((size_t)(y - y0) * cw + (x - x0)) * 3 + c] =
                    text[(size_t)(y - y0) * cw + (x - x0)] ? (u16)((s * 76 + 65535 * 180) >> 8) : s;
            }
    return out;
}

struct BurnCase {
    float left, top, right, bottom;
    QRect text;  // painted white in the text image (crop coordinates)
    bool box;
};

void PrintTo(const BurnCase& c, std::ostream* os) {
    *os << c.left << "," << c.top << "," << c.right << "," << c.bottom << " text " << c.text.x() << "," << c.text.y() << " "
        << c.text.width() << "x" << c.text.height() << (c.box ? " box" : "");
}

class CropBurnIn : public ::testing::TestWithParam<BurnCase> {
protected:
    void SetUp() override {
        EnsureApplication();
        MP_Init("", 4, 1920, 1080);
    }
};

TEST_P(CropBurnIn, MatchesTheStepsOnAPrivateCopy) {
    const BurnCase c = GetParam();
    const int W = 120, H = 90;
    const std::vector<u16> image = KnownImage(W, H);
    const std::vector<u16> original = image;
    SCropData crop = Crop(c.left, c.top, c.right, c.bottom);
    // The text must not be empty, or the host is not asked to paint; which pixels are set comes
    // from subtitleRect, not from this letter.
    crop.strText = "x";
    crop.bTextBackground = c.box;
    RecordingHost host;
    host.subtitleRect = c.text;
    SCropCopy out;
    ASSERT_TRUE(CropCopyWithSubtitle(image.data(), W, H, crop, host, &out));
    int x0, x1, y0, y1, cw, ch;
    CalcCropRect(&crop, W, H, &x0, &x1, &y0, &y1, &cw, &ch);
    ASSERT_EQ(out.width, cw);
    ASSERT_EQ(out.height, ch);
    EXPECT_EQ(host.lastSubtitleDevice, QSize(cw, ch));
    std::vector<bool> text((size_t)cw * ch, false);
    for (int v = 0; v < ch; ++v)
        for (int u = 0; u < cw; ++u) text[(size_t)v * cw + u] = c.text.contains(u, v);
    const std::vector<u16> want = ReferenceBurnIn(image, W, x0, x1, y0, y1, text, c.box);
    EXPECT_EQ(std::vector<u16>(out.pixels.get(), out.pixels.get() + (size_t)cw * ch * 3), want);
    EXPECT_EQ(image, original);  // the caller's pixels are only read
    EXPECT_TRUE(host.messages.empty());
}

// The fourth case has text over the full crop width of 60, so halo and box are cut at both sides.
// In the last one the halo would start at 3 - 5 = -2 and is cut to 0.
INSTANTIATE_TEST_SUITE_P(Cases, CropBurnIn,
                         ::testing::Values(BurnCase{0, 0, 1, 1, QRect(30, 60, 50, 12), false},
                                           BurnCase{0, 0, 1, 1, QRect(30, 60, 50, 12), true},
                                           BurnCase{0.1f, 0.2f, 0.8f, 0.9f, QRect(10, 40, 40, 15), true},
                                           BurnCase{0.25f, 0.25f, 0.75f, 0.75f, QRect(0, 38, 60, 7), true},
                                           BurnCase{0, 0, 0.5f, 1, QRect(3, 3, 2, 2), false}));

TEST(CropCopy, WithoutTextTheCropIsCopiedUnchanged) {
    EnsureApplication();
    const int W = 50, H = 40;
    const std::vector<u16> image = KnownImage(W, H);
    const SCropData crop = Crop(0.2f, 0.1f, 0.7f, 0.6f);
    RecordingHost host;
    host.subtitleRect = QRect(0, 0, 5, 5);
    SCropCopy out;
    ASSERT_TRUE(CropCopyWithSubtitle(image.data(), W, H, crop, host, &out));
    ASSERT_EQ(out.width, 25);
    ASSERT_EQ(out.height, 20);
    EXPECT_EQ(host.subtitleCalls, 0);
    // The crop starts at column 10 and row 4: a source row holds 50 * 3 = 150 samples and 10
    // pixels are 30 samples.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 25 * 3; ++x) ASSERT_EQ(out.pixels[(size_t)y * 75 + x], image[(size_t)(y + 4) * 150 + 30 + x]);
}

TEST(CropCopy, TextOfBlanksChangesNothing) {
    EnsureApplication();
    const int W = 60, H = 40;
    const std::vector<u16> image = KnownImage(W, H);
    SCropData crop;
    crop.strText = "    ";
    crop.bTextBackground = true;
    RecordingHost host;  // the real subtitle painting
    SCropCopy out;
    ASSERT_TRUE(CropCopyWithSubtitle(image.data(), W, H, crop, host, &out));
    // Blanks set no pixel in the text image, so there is nothing to put a halo or box around,
    // although the background is switched on.
    EXPECT_EQ(std::vector<u16>(out.pixels.get(), out.pixels.get() + image.size()), image);
}

TEST(CropCopy, RealTextIsWhiteOverBlackAt46079) {
    EnsureApplication();
    MP_Init("", 4, 1920, 1080);
    const int W = 300, H = 200;
    const std::vector<u16> black((size_t)W * H * 3, 0);
    SCropData crop;
    crop.strText = "Lumora";
    RecordingHost host;
    SCropCopy out;
    ASSERT_TRUE(CropCopyWithSubtitle(black.data(), W, H, crop, host, &out));
    int text = 0;
    for (size_t i = 0; i < (size_t)W * H * 3; ++i) {
        const u16 v = out.pixels[i];
        // On black, halo and box have nothing to darken, so a sample is either untouched or full
        // text. A third value would mean partly covered letter edges were blended in.
        ASSERT_TRUE(v == 0 || v == 46079) << i;
        text += v != 0;
    }
    EXPECT_GT(text, 100);
}

TEST(CropCopy, EmptyRectangleGivesNoCrop) {
    const std::vector<u16> image = KnownImage(20, 20);
    const SCropData crop = Crop(0.8f, 0, 0.2f, 1);
    RecordingHost host;
    SCropCopy out;
    EXPECT_FALSE(CropCopyWithSubtitle(image.data(), 20, 20, crop, host, &out));
    EXPECT_FALSE(out.pixels);
    EXPECT_TRUE(host.messages.empty());
}

TEST(CropCopy, WideCropsSampleTheReducedTextImage) {
    EnsureApplication();
    MP_Init("", 4, 1920, 1080);
    const int W = 33000, H = 2;  // text image 16500 x 1, f = 2
    const std::vector<u16> image((size_t)W * H * 3, 1000);
    SCropData crop;
    crop.strText = "x";
    RecordingHost host;
    host.subtitleRect = QRect(100, 0, 100, 1);  // text image columns 100..199
    SCropCopy out;
    ASSERT_TRUE(CropCopyWithSubtitle(image.data(), W, H, crop, host, &out));
    EXPECT_EQ(host.lastSubtitleDevice, QSize(16500, 1));
    for (int y = 0; y < H; ++y)
        for (int x = 195; x < 404; ++x) {  // the text and the halo's visited columns
            const bool isText = x >= 200 && x < 400;
            const u16 v = out.pixels[((size_t)y * W + x) * 3];
            if (isText) {
                EXPECT_EQ(v, (u16)((1000 * 76 + 65535 * 180) >> 8)) << x << "," << y;
            } else {
                // At column 195 the window spans columns 190 to 200 and both rows: 2 of its 22
                // pixels are text, k is 20 * 256 / 22 = 232 and 1000 drops to 906.
                EXPECT_LT(v, 1000) << x << "," << y;  // in the halo
            }
        }
}

}  // namespace

namespace {

TEST(CropCopyLog, StepsWithoutTextLogOnlyTheDimensionAndTheCopy) {
    EnsureApplication();
    const std::vector<u16> image = KnownImage(30, 20);
    const SCropData crop = Crop(0, 0, 0.5f, 0.5f);
    RecordingHost host;
    SCropCopy out;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(CropCopyWithSubtitle(image.data(), 30, 20, crop, host, &out));
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("Crop Dimension: 30,20 to 15,10\n"), std::string::npos) << log;
    EXPECT_NE(log.find(" ms - Copy Text to Image\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("Paint"), std::string::npos) << log;
    EXPECT_EQ(log.find("QImage scaling Faktor"), std::string::npos) << log;
}

TEST(CropCopyLog, StepsWithTextLogEveryStep) {
    EnsureApplication();
    MP_Init("", 2, 1920, 1080);
    const std::vector<u16> image = KnownImage(40, 30);
    SCropData crop;
    crop.strText = "Ab";
    RecordingHost host;
    host.subtitleRect = QRect(10, 20, 8, 4);
    SCropCopy out;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(CropCopyWithSubtitle(image.data(), 40, 30, crop, host, &out));
    const std::string log = testing::internal::GetCapturedStdout();
    // The lines are searched without their leading times, which vary. The text rectangle is logged
    // with inclusive corners: 8 x 4 pixels at (10,20) end at (17,23).
    for (const char* line : {"QImage scaling Faktor: 1 - 40,30\n", "CropData.strText=Ab\n", " ms - Paint subtitle to QImage\n",
                             "Crop Dimension: 40,30 to 40,30\n", " ms - Find minimum rectangle of Text (10,20)-(17,23)\n",
                             " ms - Paint Text Shadows\n", " ms - Paint Text Background\n", " ms - Copy Text to Image\n"}) {
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    }
}

}  // namespace
