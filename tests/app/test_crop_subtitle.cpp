// The crop record's subtitle painting (the application object of the environment provides the fonts).
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>

#include "app/crop_subtitle.h"

class Subtitle : public ::testing::Test {
protected:
    // Rows that hold white pixels, and whether any other colour than black and white appears.
    static void Paint(const SCropData& crop, int w, int h, int* firstRow, int* lastRow, bool* onlyBlackWhite) {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(QColor(0, 0, 0, 255));
        {
            // The painter ends with this block, before the pixels are read.
            QPainter p(&img);
            DrawCropSubtitle(p, crop);
        }
        *firstRow = -1;
        *lastRow = -1;
        *onlyBlackWhite = true;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // The mask drops the alpha byte, so black is 0 and white 0xFFFFFF.
                const QRgb c = img.pixel(x, y) & 0xFFFFFF;
                if (c != 0 && c != 0xFFFFFF) *onlyBlackWhite = false;
                if (c == 0) continue;
                // The first row is set once while the last row moves on with each lit pixel; both
                // stay -1 for an empty picture.
                if (*firstRow < 0) *firstRow = y;
                *lastRow = y;
            }
    }
};

TEST_F(Subtitle, BottomOrTopWithinTheMargin) {
    SCropData crop;
    crop.strText = "Hallo Welt";
    int first, last;
    bool bw;
    Paint(crop, 600, 400, &first, &last, &bw);  // margin 400 / 20 = 20
    ASSERT_GE(first, 0);
    // Bottom text lies in the lower half and ends above row 380, which is 400 less the margin of
    // 20.
    EXPECT_GT(first, 200);
    EXPECT_LT(last, 380);
    EXPECT_TRUE(bw);  // no antialiasing: pure white text
    crop.bTextBottom = false;
    Paint(crop, 600, 400, &first, &last, &bw);
    ASSERT_GE(first, 0);
    // At the top the same margin applies: nothing is lit above row 20.
    EXPECT_GE(first, 20);
    EXPECT_LT(last, 200);
}

TEST_F(Subtitle, LargerStepsDrawLargerText) {
    SCropData crop;
    crop.strText = "H";
    int heights[3];
    for (int step = 0; step < 3; ++step) {
        crop.iTextSize = step;
        int first, last;
        bool bw;
        Paint(crop, 900, 600, &first, &last, &bw);
        ASSERT_GE(first, 0);
        // Both rows are lit, hence the + 1: rows 10 to 24 are 15 high.
        heights[step] = last - first + 1;
    }
    EXPECT_LT(heights[0], heights[1]);
    EXPECT_LT(heights[1], heights[2]);
    // Point sizes 15, 20 and 30: the capital's height grows with them.
    EXPECT_NEAR((double)heights[2] / heights[0], 2.0, 0.35);
}

TEST_F(Subtitle, NothingForOtherStepsOrNoText) {
    SCropData crop;
    int first, last;
    bool bw;
    // A fresh record has no text, so nothing is painted.
    Paint(crop, 300, 200, &first, &last, &bw);
    EXPECT_EQ(first, -1);
    crop.strText = "Text";
    // 3 and -1 lie just outside the valid steps 0 to 2 and paint nothing even with a text.
    crop.iTextSize = 3;
    Paint(crop, 300, 200, &first, &last, &bw);
    EXPECT_EQ(first, -1);
    crop.iTextSize = -1;
    Paint(crop, 300, 200, &first, &last, &bw);
    EXPECT_EQ(first, -1);
}
