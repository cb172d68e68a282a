/*
 * Checks the exposure alignment of the engine with synthetic scenes whose displacement is known in
 * advance. A scene renders a master and a moved, turned, scaled or warped exposure; the master
 * becomes a smoothed level bitmap, and an alignment step gets the exposure with that bitmap,
 * corrects the exposure in place and reports a result code and the match ratio before and after.
 * The earlier tests pin down the settings, bitmaps, smoothing and comparisons on which these
 * searches rest. Later ones run whole jobs on several threads and check the helpers for a series.
 * Settings and the abort flag are global engine state, so they have to be set again before each
 * test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "align_scene.h"
#include "mp_engine.h"

using align_test::blockMeanAbsDiff;
using align_test::meanAbsDiff;
using align_test::residualWithinAPixel;
using align_test::Scene;

namespace {

// Frame size shared by the fixture's scene and most tests. Images hold three 16-bit values a pixel
// and bitmaps one byte a pixel, so a bitmap is W * H bytes and an image 6 * W * H bytes.
constexpr int W = 480;
constexpr int H = 360;

// Tests change the bitmap size, the quality, the debug output and the abort flag and mostly leave
// them changed. SetUp therefore puts back one baseline, and a test that needs other values sets
// them itself after that.
class AlignTest : public ::testing::Test {
protected:
    void SetUp() override {
        MP_SetFixedSettings(4, 1920, 1080);
        MP_UI_SetDebugOutput(0);
        // A flag left set would make the next search return MP_ABORTED instead of its own result.
        MP_UI_SetAbort(0);
        MP_UI_CalcZoomTable(1);
        // The weights sum to 1: 0.3333 + 0.3334 + 0.3333.
        MP_UI_SetLuminanceWeights(0.3333f, 0.3334f, 0.3333f);
        // Several tests loop over the sizes 2, 4 and 6 and end on 6; without this line the next
        // test would build its bitmaps with that size.
        MP_UI_SetAlignMTBSize(4);
        MP_UI_SetAlignQuality(1);
    }

    // Smoothed alignment bitmap of an image (the reference bitmap of a series).
    static std::vector<u8> referenceBitmap(const std::vector<u16>& img, int w = W, int h = H) {
        // The smoothing works in place on bmp, with tmp as its work buffer. Group -1 keeps both
        // calls on the calling thread, and the null pointers stand for the three cut values, which
        // are not needed here.
        std::vector<u8> bmp((size_t)w * h), tmp((size_t)w * h);
        MP_CalcMTBByMode(-1, img.data(), bmp.data(), w, h, nullptr, nullptr, nullptr);
        MP_SmoothMTB(-1, 2, w, h, bmp.data(), tmp.data());
        return bmp;
    }

    // gtest builds a new fixture object for each test, so no test sees a scene used by another.
    Scene scene{W, H};
};

// ---- Settings --------------------------------------------------------------------------------

TEST_F(AlignTest, QualityOutsideTheRangeIsLevelOne) {
    for (int level : {7, -1}) {
        // Level 4 is set first because SetUp has already chosen level 1. Without it the test would
        // also pass if an out-of-range level were simply ignored.
        MP_UI_SetAlignQuality(4);
        MP_UI_SetAlignQuality(level);
        EXPECT_EQ(MP_align_zoom_steps, 20);
        EXPECT_EQ(MP_align_rotate_anglesteps, 10);
        EXPECT_EQ(MP_align_max_passes, 5);
        EXPECT_FLOAT_EQ(MP_align_scroll_radius, 0.1f);
    }
}

TEST_F(AlignTest, QualityLevelFourSearchesFarMore) {
    MP_UI_SetAlignQuality(4);
    EXPECT_EQ(MP_align_zoom_steps, 360);
    EXPECT_EQ(MP_align_rotate_anglesteps, 325);
    EXPECT_EQ(MP_align_zoom_abtastrate, 200);
    EXPECT_EQ(MP_align_rotate_centered_abtastrate, 200);
    EXPECT_EQ(MP_align_scroll_stallsteps, 70);
    // Going down from 4 to 3 shows that a lower level replaces the large values again: 360 zoom
    // steps become 40 and 325 angle steps become 14.
    MP_UI_SetAlignQuality(3);
    EXPECT_EQ(MP_align_zoom_steps, 40);
    EXPECT_EQ(MP_align_rotate_anglesteps, 14);
    EXPECT_EQ(MP_align_detail_stallsteps, 90);
}

TEST_F(AlignTest, QualityPrintsItsBlockOnlyWithDebugOutput) {
    // gtest allows one capture of stdout at a time, so each capture is read, and thereby ended,
    // before the next one starts.
    testing::internal::CaptureStdout();
    MP_UI_SetAlignQuality(2);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    MP_UI_SetDebugOutput(1);
    testing::internal::CaptureStdout();
    // Level 9 is out of range, so the printed block must name the level in force, 1, and not the
    // requested one.
    MP_UI_SetAlignQuality(9);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Align Quality: 1\r\n"), std::string::npos);
    EXPECT_NE(out.find("MP_align_scroll_radius         : 0.100000\r\n"), std::string::npos);
    EXPECT_NE(out.find("MP_align_rotate_singleskip     : 1\r\n"), std::string::npos);
}

TEST_F(AlignTest, BitmapSizeKeepsTwoAndSixOnly) {
    // Each pair is the requested size and the size read back. 2, 4 and 6 are kept, while 3, 0 and
    // 8 turn into 4.
    const int cases[][2] = {{2, 2}, {3, 4}, {4, 4}, {6, 6}, {0, 4}, {8, 4}};
    for (const auto& c : cases) {
        MP_UI_SetAlignMTBSize(c[0]);
        EXPECT_EQ(MP_UI_GetAlignMTBSize(), c[1]) << c[0];
    }
}

// ---- Bitmaps ---------------------------------------------------------------------------------

TEST_F(AlignTest, FlatImageGetsTheTopLevelEverywhere) {
    for (int size : {2, 4, 6}) {
        MP_UI_SetAlignMTBSize(size);
        std::vector<u16> flat((size_t)40 * 30 * 3, 30000);
        // 99 is not a level of any size, so a pixel that the call failed to write would show up in
        // the loop below.
        std::vector<u8> bmp(40 * 30, 99);
        float lo = -1, med = -1, hi = -1;
        MP_CalcMTBByMode(1, flat.data(), bmp.data(), 40, 30, &lo, &med, &hi);
        EXPECT_EQ(lo, med);
        EXPECT_EQ(hi, med);
        // With a single luminance the lower, middle and upper cuts coincide, and a pixel equal to
        // them counts as above them. That gives level 1 for size 2, level 3 for size 4 and level 5
        // for size 6.
        const u8 top = (u8)(size == 2 ? 1 : size - 1);
        for (u8 v : bmp) ASSERT_EQ(v, top) << size;
    }
}

TEST_F(AlignTest, LevelsFollowTheLuminanceQuantiles) {
    // A ramp of 100 distinct grey values: the levels of size 4 cut at 17, 50 and 83 %.
    std::vector<u16> ramp(100 * 3);
    // The values run from 100 to 99 * 600 + 100 = 59500, so they fit into 16 bits and no two
    // pixels are equal.
    for (int i = 0; i < 100; ++i) ramp[i * 3] = ramp[i * 3 + 1] = ramp[i * 3 + 2] = (u16)(i * 600 + 100);
    std::vector<u8> bmp(100);
    float lo, med, hi;
    MP_CalcMTB4(-1, ramp.data(), bmp.data(), 100, 1, &lo, &med, &hi);
    int counts[4] = {};
    for (u8 v : bmp) ++counts[v];
    // Cuts at 17, 50 and 83 of 100 pixels leave groups of 17, 33, 33 and 17. The tolerance of 1
    // allows for the side on which a pixel equal to a cut falls.
    EXPECT_NEAR(counts[0], 17, 1);
    EXPECT_NEAR(counts[1], 33, 1);
    EXPECT_NEAR(counts[2], 33, 1);
    EXPECT_NEAR(counts[3], 17, 1);
    EXPECT_LT(lo, med);
    EXPECT_LT(med, hi);
    // The ramp rises with i, so a level that drops from one pixel to the next would mean that the
    // order of the cuts is broken.
    for (int i = 1; i < 100; ++i) EXPECT_GE(bmp[i], bmp[i - 1]);

    MP_CalcMTB2(-1, ramp.data(), bmp.data(), 100, 1, &lo, &med, &hi);
    int ones = 0;
    // Size 2 has the levels 0 and 1, so the sum is the number of ones. About 5 of 100 are
    // expected, which shows that its single cut does not lie at the median.
    for (u8 v : bmp) ones += v;
    EXPECT_NEAR(ones, 5, 1);
}

TEST_F(AlignTest, BitmapIsTheSameInBandsAndOnTheCallingThread) {
    const std::vector<u16> img = scene.master();
    for (int size : {2, 4, 6}) {
        MP_UI_SetAlignMTBSize(size);
        // One bitmap is built on the calling thread and one in the bands of group 5. They must
        // agree byte for byte, or the outcome of a search would depend on how the work was split.
        std::vector<u8> a((size_t)W * H), b((size_t)W * H);
        MP_CalcMTBByMode(-1, img.data(), a.data(), W, H, nullptr, nullptr, nullptr);
        MP_CalcMTBByMode(5, img.data(), b.data(), W, H, nullptr, nullptr, nullptr);
        EXPECT_EQ(a, b) << size;
    }
}

TEST_F(AlignTest, FastSmoothingEqualsTheGeneralBoxSmoothing) {
    unsigned s = 7;
    // The sizes include frames no larger than the smoothing window in one direction, such as 4
    // columns or 3 rows, where nearly every output depends on the handling of the edges.
    for (auto [w, h] : {std::pair{5, 5}, std::pair{4, 100}, std::pair{37, 23}, std::pair{200, 3}}) {
        std::vector<u8> src((size_t)w * h);
        // A linear congruential generator with unsigned wrap-around, so the data are the same on
        // each run. The shift by 16 skips the low bits, which repeat after short periods, and % 6
        // gives levels 0 to 5, the range of bitmap size 6.
        for (u8& v : src) v = (u8)((s = s * 1103515245u + 12345u) >> 16) % 6;
        std::vector<u8> a = src, b = src, tmp((size_t)w * h);
        MP_BoxSmoothU8(-1, 2, w, h, a.data(), tmp.data());
        MP_BoxSmoothU8R2(3, w, h, b.data(), tmp.data());
        EXPECT_EQ(a, b) << w << "x" << h;
        std::vector<u8> c = src;
        // The entry point used for the reference bitmaps must agree as well, so the three routes
        // can replace one another at radius 2.
        MP_SmoothMTB(-1, 2, w, h, c.data(), tmp.data());
        EXPECT_EQ(a, c) << w << "x" << h;
    }
}

TEST_F(AlignTest, BoxSmoothingWindowReachesOneLeftAndTwoRight) {
    // One bright pixel of 8 at (4, 4) in a 10 x 10 bitmap spreads to x 2..5, y 2..5 as 8/16 = 0.
    // With 16 at the centre the 4 x 4 block of outputs holds 1.
    std::vector<u8> bmp(100, 0), tmp(100);
    // The output at x sums the inputs x - 1 to x + 2, so the input at 4 reaches the outputs 2 to
    // 5, and likewise in y. The window holds 4 * 4 = 16 pixels, and 16 / 16 gives 1, the smallest
    // centre value that survives the integer division.
    bmp[4 * 10 + 4] = 16;
    MP_BoxSmoothU8R2(-1, 10, 10, bmp.data(), tmp.data());
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(bmp[y * 10 + x], (x >= 2 && x <= 5 && y >= 2 && y <= 5) ? 1 : 0) << x << "," << y;
}

TEST_F(AlignTest, SparseComparisonUsesEveryFourthRowAndColumn) {
    std::vector<u8> a(25, 1), b(25, 1);
    for (int i = 0; i < 25; ++i)
        if (i != 0 && i != 4 && i != 20 && i != 24) b[i] = 2;  // differs everywhere but the grid
    // In a 5 x 5 bitmap the rows and columns 0 and 4 are sampled, that is the indices 0, 4, 20 and
    // 24. These four match, so the ratio is 1 although 21 other pixels differ.
    EXPECT_FLOAT_EQ(MP_CompareMTBRows(a.data(), b.data(), 5, 5), 1.0f);
    b[24] = 2;
    // With index 24 changed, 3 of the 4 samples match, which gives 0.75. The full comparison sees
    // the same 3 matches among 25 pixels, which gives 0.12.
    EXPECT_FLOAT_EQ(MP_CompareMTBRows(a.data(), b.data(), 5, 5), 0.75f);
    EXPECT_FLOAT_EQ(MP_CompareMTBFull(a.data(), b.data(), 5, 5), 3.0f / 25.0f);
    // A missing bitmap counts as no match at all and not as an error of its own.
    EXPECT_EQ(MP_CompareMTBRows(nullptr, b.data(), 5, 5), 0.0f);
    EXPECT_EQ(MP_CompareMTBFull(a.data(), nullptr, 5, 5), 0.0f);
}

TEST_F(AlignTest, GridComparisonWithoutBitmapsEqualsTheSmoothedBitmapPath) {
    // The comparison the steps make after a move, formed from the image alone, gives exactly what
    // building, smoothing and comparing the whole bitmap gives: every size class, the edges of
    // the clamped smoothing, every bitmap size, on the calling thread and in bands.
    unsigned seed = 11;
    for (auto [w, h] : {std::pair{W, H}, std::pair{5, 5}, std::pair{4, 9}, std::pair{37, 23}, std::pair{6, 301},
                        std::pair{203, 7}}) {
        std::vector<u16> img((size_t)w * h * 3), other((size_t)w * h * 3);
        if (w == W && h == H) {
            img = scene.shifted(3, -2);
            other = scene.master();
        } else {
            // The noise continues from one seed through both images and all sizes, so img and
            // other differ and their match lies away from the trivial value 1.
            for (u16& v : img) v = (u16)((seed = seed * 1103515245u + 12345u) >> 8);
            for (u16& v : other) v = (u16)((seed = seed * 1103515245u + 12345u) >> 8);
        }
        for (int size : {2, 4, 6}) {
            MP_UI_SetAlignMTBSize(size);
            // The reference has to be rebuilt for each size, since the number of levels changes
            // with it and levels of different sizes cannot be compared.
            const std::vector<u8> ref = referenceBitmap(other, w, h);
            std::vector<u8> bmp((size_t)w * h), tmp((size_t)w * h);
            MP_CalcMTBByMode(-1, img.data(), bmp.data(), w, h, nullptr, nullptr, nullptr);
            MP_SmoothMTB(-1, 2, w, h, bmp.data(), tmp.data());
            const float expected = MP_CompareMTBRows(ref.data(), bmp.data(), w, h);
            for (int group : {-1, 5}) {
                const float got = MP_CompareSmoothedMTBRows(group, ref.data(), img.data(), w, h);
                // Comparing the bytes of the floats demands the same result to the last bit, so
                // even a different order of rounding would fail.
                EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0)
                    << w << "x" << h << " size " << size << " group " << group << ": " << got << " vs " << expected;
            }
            // Against its own smoothed bitmap the image matches everywhere.
            std::vector<u8> own = referenceBitmap(img, w, h);
            EXPECT_EQ(MP_CompareSmoothedMTBRows(5, own.data(), img.data(), w, h), 1.0f) << w << "x" << h;
        }
    }
    EXPECT_EQ(MP_CompareSmoothedMTBRows(-1, nullptr, scene.master().data(), W, H), 0.0f);
}

TEST_F(AlignTest, StepsGiveTheSameImageWithAScratchOfSixBytesAPixel) {
    // The shift, rotation and zoom steps take their bitmaps and later their work image from one
    // scratch of 6 x w x h bytes, with the same result as with buffers of their own.
    const std::vector<u16> master = scene.master();
    const std::vector<u8> ref = referenceBitmap(master);
    // The last case hands the master itself to the rotation, so the early return for an aligned
    // image is compared with and without a scratch too.
    const struct {
        const char* name;
        std::vector<u16> image;
        int step;  // 0 shift, 1 rotation, 2 zoom
    } cases[] = {{"shift", scene.shifted(-6, 3), 0},
                 {"rotation", scene.rotated(1.25f, W / 2.0f, H / 2.0f), 1},
                 {"zoom", scene.zoomed(1.03f, W / 2.0f, H / 2.0f), 2},
                 {"nothing to do", master, 1}};
    for (const auto& c : cases) {
        std::vector<u16> own = c.image, shared = c.image;
        // The fill with 0xAB makes the scratch dirty; a step that relied on zeroed memory would
        // give another result than with its own buffers. 6 * 480 * 360 = 1036800 bytes are exactly
        // one image of three 16-bit channels.
        std::vector<u8> scratch((size_t)6 * W * H, 0xAB);
        // Hides the different signatures: the shift takes no first mode argument and no 0.1 and
        // 0.9, while rotation and zoom share one signature and can be picked through one function
        // pointer.
        auto run = [&](std::vector<u16>& img, u8* buffer, float* before, float* after) {
            int x0 = 0, y0 = 0, x1 = W, y1 = H;
            if (c.step == 0)
                return AlignScroll(2, buffer, master.data(), img.data(), W, H, 1, 1, before, after, &x0, &y0, &x1,
                                   &y1, ref.data());
            auto step = c.step == 1 ? AlignRotate : AlignZoom;
            return step(1, 2, buffer, master.data(), img.data(), W, H, 1, 1, 0.1f, 0.9f, before, after, &x0, &y0, &x1,
                        &y1, ref.data());
        };
        float b1 = -1, a1 = -1, b2 = -1, a2 = -1;
        const int rc1 = run(own, nullptr, &b1, &a1);
        const int rc2 = run(shared, scratch.data(), &b2, &a2);
        EXPECT_EQ(rc1, rc2) << c.name;
        // Exact equality is meant here: both runs do the same arithmetic and differ just in where
        // their buffers lie.
        EXPECT_EQ(b1, b2) << c.name;
        EXPECT_EQ(a1, a2) << c.name;
        EXPECT_TRUE(own == shared) << c.name;
        // Two runs would also agree if neither touched the image, so for the turned and the scaled
        // exposure a real change is required.
        if (c.step != 0 && c.image != master) {
            EXPECT_FALSE(own == c.image) << c.name << ": the image was moved";
        }
    }
}

TEST_F(AlignTest, SmoothedMatchOfTheMasterIsOne) {
    const std::vector<u16> img = scene.master();
    const std::vector<u8> ref = referenceBitmap(img);
    std::vector<u8> bmp((size_t)W * H), tmp((size_t)W * H);
    // tmp and bmp are work buffers, and the second call reuses them. The master against its own
    // bitmap gives 1, while a shift of 5 pixels must already push the ratio below 0.9.
    EXPECT_FLOAT_EQ(MP_CalcSmoothedMTBMatch(2, ref.data(), tmp.data(), bmp.data(), img.data(), W, H), 1.0f);
    const std::vector<u16> other = scene.shifted(5, 0);
    EXPECT_LT(MP_CalcSmoothedMTBMatch(2, ref.data(), tmp.data(), bmp.data(), other.data(), W, H), 0.9f);
}

TEST_F(AlignTest, GroupCopyCoversEveryRowWithMoreBandsThanRows) {
    std::vector<u16> src(7 * 10 * 3), dst(src.size(), 0);
    // The values run from 1 to 210, so none equals the 0 in dst and a row that was skipped or
    // copied to the wrong place is noticed.
    for (size_t i = 0; i < src.size(); ++i) src[i] = (u16)(i + 1);
    MP_MT_CopyRGB48Group(8, 3, 7, 10, src.data(), dst.data());
    EXPECT_EQ(src, dst);
    // Cleared again, since the result of the first copy would otherwise hide rows missed by the
    // second.
    std::fill(dst.begin(), dst.end(), 0);
    // 300 bands for 10 rows: at most 10 of them can have a row to copy, and the empty ones must
    // not disturb the others.
    MP_MT_CopyRGB48Group(300, -1, 7, 10, src.data(), dst.data());
    EXPECT_EQ(src, dst);
}

TEST_F(AlignTest, BandsTheQueueDidNotStartRunOnTheCallingThread) {
    std::vector<u16> src(64 * 50 * 3, 1234), dst(src.size(), 0);
    MP_UI_SetAbort(1);  // the queue starts nothing
    // The copy must be complete even under an abort, because the function gives its caller no sign
    // of a missing band. The source is 1234 throughout and dst starts at 0, so a gap would show.
    MP_MT_CopyRGB48Group(8, 4, 64, 50, src.data(), dst.data());
    MP_UI_SetAbort(0);
    EXPECT_EQ(src, dst);
}

// ---- Shift search ------------------------------------------------------------------------------

TEST_F(AlignTest, ShiftSearchRecoversKnownShifts) {
    const std::vector<u16> master = scene.master();
    const std::vector<u8> ref = referenceBitmap(master);
    // Both signs, a shift along a single axis and a larger one of 20 pixels are covered.
    const int shifts[][2] = {{3, -2}, {-7, 5}, {0, 4}, {12, 0}, {-20, -15}};
    for (const auto& s : shifts) {
        std::vector<u16> img = scene.shifted(s[0], s[1], 0.55f);  // a darker exposure
        float before = -1, after = -1;
        // The 9s are not a valid answer for any of the shifts, so the checks below prove that all
        // four outputs were written.
        int x0 = 9, y0 = 9, x1 = 9, y1 = 9;
        const int rc = AlignScroll(1, nullptr, master.data(), img.data(), W, H, 1.0f, 1.0f, &before, &after,
                                   &x0, &y0, &x1, &y1, ref.data());
        ASSERT_EQ(rc, 0) << s[0] << "," << s[1];
        EXPECT_GT(after, before);
        // The rectangle is where the moved exposure lies in the master's frame, and it is not
        // clipped. For the shift (3, -2) it is (-3, 2) to (477, 362).
        EXPECT_EQ(x0, -s[0]);
        EXPECT_EQ(y0, -s[1]);
        EXPECT_EQ(x1, W - s[0]);
        EXPECT_EQ(y1, H - s[1]);
        // Inside the part every exposure covers, the aligned exposure is the darker master.
        const std::vector<u16> expected = scene.master(0.55f);
        // Clips that rectangle to the frame: the shift (3, -2) leaves columns 0 to 477 and rows 2
        // to 360, with the upper ends excluded.
        const int ax = std::max(0, -s[0]), bx = std::min(W, W - s[0]);
        const int ay = std::max(0, -s[1]), by = std::min(H, H - s[1]);
        // A move by whole pixels mixes no neighbouring values, so the difference has to be exactly
        // 0 and not merely small.
        EXPECT_EQ(meanAbsDiff(img, expected, W, ax, ay, bx, by), 0.0) << s[0] << "," << s[1];
    }
}

// The codes seen here are shared by the other steps: 0 for a corrected image, -1 for a missing
// reference bitmap, -2 for a missing image, -3 for an image without structure, -4 for one that
// already fits and -5 when no better position is found.
TEST_F(AlignTest, ShiftSearchResultCodes) {
    const std::vector<u16> master = scene.master();
    const std::vector<u8> ref = referenceBitmap(master);
    float before = -1, after = -1;
    int x0, y0, x1, y1;

    std::vector<u16> same = master;
    EXPECT_EQ(AlignScroll(1, nullptr, master.data(), same.data(), W, H, 1, 1, &before, &after, &x0, &y0, &x1,
                          &y1, ref.data()),
              -4);
    EXPECT_FLOAT_EQ(before, 1.0f);
    // The cuts are luminance quantiles, and uniform darkening keeps the order of the pixels, so
    // the bitmap hardly changes. Rounding can move a few pixels across a cut, hence 0.99 and not
    // 1.
    std::vector<u16> darker = scene.master(0.7f);  // another exposure of the same frame
    EXPECT_EQ(AlignScroll(1, nullptr, master.data(), darker.data(), W, H, 1, 1, &before, &after, &x0, &y0, &x1,
                          &y1, ref.data()),
              -4);
    EXPECT_GE(before, 0.99f);

    std::vector<u16> flat((size_t)W * H * 3, 20000);
    EXPECT_EQ(AlignScroll(1, nullptr, master.data(), flat.data(), W, H, 1, 1, &before, &after, &x0, &y0, &x1,
                          &y1, ref.data()),
              -3);
    std::vector<u16> black((size_t)W * H * 3, 0);
    EXPECT_EQ(AlignScroll(1, nullptr, master.data(), black.data(), W, H, 1, 1, &before, &after, &x0, &y0, &x1,
                          &y1, ref.data()),
              -3);

    std::vector<u16> shifted = scene.shifted(4, 4);
    const std::vector<u16> original = shifted;
    EXPECT_EQ(AlignScroll(1, nullptr, master.data(), shifted.data(), W, H, 1, 0.0f, &before, &after, &x0, &y0,
                          &x1, &y1, ref.data()),
              -5);  // radius 0: only (0, 0) is tried
    EXPECT_EQ(shifted, original);
    // A shift search without success still reports a rectangle, namely the whole frame. Rotation
    // and zoom differ in this and leave the caller's values alone.
    EXPECT_EQ(x0, 0);
    EXPECT_EQ(y1, H);
    EXPECT_EQ(AlignScroll(1, nullptr, nullptr, shifted.data(), W, H, 1, 1, &before, &after, &x0, &y0, &x1,
                          &y1, ref.data()),
              -2);
    EXPECT_EQ(AlignScroll(1, nullptr, master.data(), shifted.data(), W, H, 1, 1, &before, &after, &x0, &y0,
                          &x1, &y1, nullptr),
              -1);
    EXPECT_EQ(shifted, original);
}

TEST_F(AlignTest, ShiftSearchUsesTheCallersScratch) {
    const std::vector<u16> master = scene.master();
    const std::vector<u8> ref = referenceBitmap(master);
    std::vector<u8> scratch((size_t)8 * W * H);
    std::vector<u16> img = scene.shifted(-6, 3);
    float before, after;
    int x0, y0, x1, y1;
    ASSERT_EQ(AlignScroll(-1, scratch.data(), master.data(), img.data(), W, H, 1, 1, &before, &after, &x0, &y0,
                          &x1, &y1, ref.data()),
              0);
    // The shift (-6, 3) is undone by (6, -3), so the signs are reversed here as well.
    EXPECT_EQ(x0, 6);
    EXPECT_EQ(y0, -3);
}

TEST_F(AlignTest, AbortedShiftLeavesTheImage) {
    const std::vector<u16> master = scene.master();
    const std::vector<u8> ref = referenceBitmap(master);
    std::vector<u16> img = scene.shifted(5, 5);
    const std::vector<u16> original = img;
    float before, after;
    int x0, y0, x1, y1;
    MP_UI_SetAbort(1);
    EXPECT_EQ(AlignScroll(2, nullptr, master.data(), img.data(), W, H, 1, 1, &before, &after, &x0, &y0, &x1,
                          &y1, ref.data()),
              MP_ABORTED);
    MP_UI_SetAbort(0);
    EXPECT_EQ(img, original);
    // x0 had no value before the call, so the 0 shows that an aborted shift also fills in the
    // rectangle.
    EXPECT_EQ(x0, 0);
}

// ---- Rotation and zoom -----------------------------------------------------------------------

TEST_F(AlignTest, RotationSearchRecoversKnownAngles) {
    const std::vector<u16> master = scene.master();
    const std::vector<u8> ref = referenceBitmap(master);
    const std::vector<u16> expected = scene.master(0.8f);
    // Angles on and between the steps of quality 1 (0.05, 0.2, 0.45, 0.8, 1.25, 1.8, ... degrees).
    for (float degrees : {1.25f, -0.8f, 2.0f, -3.2f}) {
        // The steps of quality 1 follow 0.05 * k * k degrees: k = 4 gives 0.8, 5 gives 1.25 and 8
        // gives 3.2. The angle 2.0 lies between 1.8 and 2.45, so it tests a turn that no step hits
        // exactly.
        std::vector<u16> img = scene.rotated(degrees, W / 2.0f, H / 2.0f, 0.8f);
        // Both images have the same brightness factor, so what remains is the geometric error. A
        // corner is 300 pixels from the centre and moves about 17 pixels at 3.2 degrees, so the
        // border of 60 keeps strips without valid content out of the measure.
        const double errorBefore = blockMeanAbsDiff(img, expected, W, 60, 60, W - 60, H - 60);
        float before = -1, after = -1;
        int x0 = 0, y0 = 0, x1 = W, y1 = H;
        const int rc = AlignRotate(1, 1, nullptr, master.data(), img.data(), W, H, 1, 1, 0.1f, 0.9f, &before,
                                   &after, &x0, &y0, &x1, &y1, ref.data());
        ASSERT_EQ(rc, 0) << degrees;
        EXPECT_GT(after, before + 0.05f) << degrees;
        // The centre of the turn is found on its grid of centre offsets, so up to a pixel of shift
        // may remain; that is the shift step's business.
        EXPECT_LT(residualWithinAPixel(img, expected, W, H, 60), errorBefore * 0.25) << degrees;
        // The frame still covered after the turn lies inside the image and shrinks with the angle.
        EXPECT_GT(x0, 0);
        EXPECT_LT(x1, W);
        EXPECT_GT(y0, 0);
        EXPECT_LT(y1, H);
    }
}

TEST_F(AlignTest, ZoomSearchRecoversKnownScales) {
    const std::vector<u16> master = scene.master();
    const std::vector<u8> ref = referenceBitmap(master);
    const std::vector<u16> expected = scene.master(1.1f);
    // The exposure shows the scene scaled by `scale`; the search undoes it with about 1 / scale.
    for (float scale : {1.03f, 0.97f, 1.06f}) {
        for (int interp : {0, 1}) {
            // The factor 1.1 makes the exposure brighter than the master, while the rotation test
            // uses a darker one.
            std::vector<u16> img = scene.zoomed(scale, W / 2.0f, H / 2.0f, 1.1f);
            const double errorBefore = blockMeanAbsDiff(img, expected, W, 60, 60, W - 60, H - 60);
            float before = -1, after = -1;
            int x0 = 0, y0 = 0, x1 = W, y1 = H;
            const int rc = AlignZoom(1, 2, nullptr, master.data(), img.data(), W, H, interp, 1, 0.1f, 0.9f,
                                     &before, &after, &x0, &y0, &x1, &y1, ref.data());
            ASSERT_EQ(rc, 0) << scale;
            EXPECT_GT(after, before + 0.05f);
            // With interp 1 the error must fall to 15 % of its earlier value, with interp 0 to 35
            // %, so the two modes are held to different limits.
            EXPECT_LT(residualWithinAPixel(img, expected, W, H, 60), errorBefore * (interp ? 0.15 : 0.35))
                << scale << " " << interp;
            if (scale > 1.0f) {
                // Scaled down by about 1 / scale, the exposure still covers the whole frame.
                EXPECT_EQ(x0, 0);
                EXPECT_EQ(x1, W);
                EXPECT_EQ(y1, H);
            } else {
                // Scaled up about the centre: the rectangle loses about (1 / scale - 1) * w / 2 a side.
                const int margin = (int)((1.0f / scale - 1.0f) * W / 2.0f);
                // For the scale 0.97 the margin is (1 / 0.97 - 1) * 240 = 7.4, cut to 7. The
                // tolerance of 2 is needed because the search meets the scale only approximately.
                EXPECT_NEAR(x0, margin, 2);
                EXPECT_NEAR(W - x1, margin, 2);
                EXPECT_GT(y0, 0);
            }
        }
    }
}

TEST_F(AlignTest, RotationAndZoomResultCodes) {
    const std::vector<u16> master = scene.master();
    const std::vector<u8> ref = referenceBitmap(master);
    float before, after;
    // The four values are markers. They are read again at the end to show that none of the failing
    // calls wrote to the rectangle.
    int x0 = 1, y0 = 2, x1 = 3, y1 = 4;
    std::vector<u16> same = scene.master(0.6f);
    EXPECT_EQ(AlignRotate(1, 1, nullptr, master.data(), same.data(), W, H, 1, 1, 0, 0, &before, &after, &x0,
                          &y0, &x1, &y1, ref.data()),
              -4);
    EXPECT_EQ(AlignZoom(1, 1, nullptr, master.data(), same.data(), W, H, 1, 1, 0, 0, &before, &after, &x0, &y0,
                        &x1, &y1, ref.data()),
              -4);
    std::vector<u16> black((size_t)W * H * 3, 0);
    EXPECT_EQ(AlignRotate(1, 1, nullptr, master.data(), black.data(), W, H, 1, 1, 0, 0, &before, &after, &x0,
                          &y0, &x1, &y1, ref.data()),
              -3);
    EXPECT_EQ(AlignZoom(1, -1, nullptr, master.data(), nullptr, W, H, 1, 1, 0, 0, &before, &after, &x0, &y0,
                        &x1, &y1, ref.data()),
              -2);
    std::vector<u16> img = scene.rotated(1.0f, W / 2.0f, H / 2.0f);
    EXPECT_EQ(AlignRotate(1, 1, nullptr, master.data(), img.data(), W, H, 1, 1, 0, 0, &before, &after, &x0,
                          &y0, &x1, &y1, nullptr),
              -1);
    // Another scene: no turn or scale brings it near the reference.
    Scene other(W, H, 4242u);
    std::vector<u16> shifted = other.master();
    const std::vector<u16> original = shifted;
    EXPECT_EQ(AlignRotate(1, 1, nullptr, master.data(), shifted.data(), W, H, 1, 1, 0, 0, &before, &after, &x0,
                          &y0, &x1, &y1, ref.data()),
              -5);
    // The zoom gets the same buffer that the rotation has just failed on, so the final comparison
    // with the original covers both steps.
    EXPECT_EQ(AlignZoom(1, 1, nullptr, master.data(), shifted.data(), W, H, 1, 1, 0, 0, &before, &after, &x0,
                        &y0, &x1, &y1, ref.data()),
              -5);
    EXPECT_EQ(shifted, original);
    EXPECT_EQ(x0, 1);  // failures leave the caller's rectangle
    EXPECT_EQ(y1, 4);
}

TEST_F(AlignTest, RotationMeasureChoosesItsRateByTheCentre) {
    // With the centred rate 1 only one sample per axis is taken, with the other rate many.
    const std::vector<u16> master = scene.master();
    const std::vector<u8> ref = referenceBitmap(master);
    const std::vector<u8> shiftedRef = referenceBitmap(scene.shifted(3, 3));
    // The two rates are written straight into the engine's globals and lie far apart, so the
    // result tells which of them was used.
    MP_align_rotate_centered_abtastrate = 1;
    MP_align_rotate_abtastrate = 100;
    // The bitmaps differ by a shift of 3 pixels and the angle is 0. A centre at exactly W / 2 and
    // H / 2 selects the centred rate, and an offset of 0.01 in x is enough to select the other.
    const float centred = MP_MatchRotatedMTBSkip(ref.data(), shiftedRef.data(), W, H, 0, W / 2.0f, H / 2.0f, 0);
    const float moved = MP_MatchRotatedMTBSkip(ref.data(), shiftedRef.data(), W, H, 0, W / 2.0f + 0.01f,
                                               H / 2.0f, 0);
    EXPECT_TRUE(centred == 0.0f || centred == 1.0f);  // a single sample
    // Many samples of two shifted bitmaps agree in part, so the ratio lies strictly between 0 and
    // 1.
    EXPECT_GT(moved, 0.0f);
    EXPECT_LT(moved, 1.0f);
}

TEST_F(AlignTest, ZoomMeasureHandlesVeryWideImages) {
    const int w = 30000, h = 8;
    std::vector<u8> a((size_t)w * h), b((size_t)w * h);
    // Levels 0 to 3 in runs of 7 pixels, so the pattern repeats every 28 pixels.
    for (int i = 0; i < w * h; ++i) a[i] = b[i] = (u8)((i / 7) % 4);
    EXPECT_FLOAT_EQ(MP_MatchZoomedMTB(nullptr, a.data(), b.data(), w, h, 1.0f, w / 2.0f, h / 2.0f, 0.0f), 1.0f);
    // At scale 0.9 the outer columns, 15000 pixels from the centre, are displaced by roughly 1500
    // pixels or more. That is many periods of the pattern, so some samples still agree by chance
    // and the ratio does not reach 0.
    const float r = MP_MatchZoomedMTB(nullptr, a.data(), b.data(), w, h, 0.9f, w / 2.0f, h / 2.0f, 0.0f);
    EXPECT_GT(r, 0.0f);
    EXPECT_LT(r, 1.0f);
}

// ---- Detail alignment ---------------------------------------------------------------------------

TEST_F(AlignTest, DetailAlignmentCorrectsALocalWarp) {
    const std::vector<u16> master = scene.master();
    const std::vector<u8> ref = referenceBitmap(master);
    // A smooth local displacement of up to 4 pixels, largest in the middle of the frame.
    std::vector<u16> img = scene.render(W, H, [](float x, float y, float* u, float* v) {
        // Both sines are 0 at the borders and 1 in the middle, so the warp fades out towards the
        // edges. At (240, 180) the point read is (244, 177). No single shift, turn or scale can
        // undo this.
        const float bump = std::sin(x / W * 3.14159f) * std::sin(y / H * 3.14159f);
        *u = x + 4.0f * bump;
        *v = y - 3.0f * bump;
    });
    const double errorBefore = meanAbsDiff(img, master, W, 40, 40, W - 40, H - 40);
    // Copied before the first call, because AlignDetail changes its image in place and the second
    // run needs the same input.
    std::vector<u16> onCallingThread = img;
    float before = -1, after = -1;
    const int rc = AlignDetail(3, nullptr, master.data(), img.data(), W, H, 1, 0.5f, 1.0f, 64, 0.9f, &before,
                               &after, ref.data());
    ASSERT_EQ(rc, 0);
    EXPECT_GT(after, before);
    EXPECT_LT(meanAbsDiff(img, master, W, 40, 40, W - 40, H - 40), errorBefore * 0.6);
    // The banded node search and warp give exactly what one thread gives.
    float before2 = -1, after2 = -1;
    ASSERT_EQ(AlignDetail(-1, nullptr, master.data(), onCallingThread.data(), W, H, 1, 0.5f, 1.0f, 64, 0.9f,
                          &before2, &after2, ref.data()),
              0);
    EXPECT_EQ(onCallingThread, img);
    EXPECT_EQ(after2, after);
    // The micro-detail step on the result: a fine grid with small searches.
    EXPECT_LE(AlignMikro(3, nullptr, master.data(), img.data(), W, H, 0, &before, &after, ref.data()), 0);
}

TEST_F(AlignTest, DetailAlignmentResultCodes) {
    const std::vector<u16> master = scene.master();
    const std::vector<u8> ref = referenceBitmap(master);
    float before, after;
    std::vector<u16> same = master;
    EXPECT_EQ(AlignMikro(3, nullptr, master.data(), same.data(), W, H, 1, &before, &after, ref.data()), -4);
    std::vector<u16> black((size_t)W * H * 3, 0);
    EXPECT_EQ(AlignDetail(3, nullptr, master.data(), black.data(), W, H, 1, 0.5f, 1, 64, 0.9f, &before, &after,
                          ref.data()),
              -3);
    // The black image alone gives -3, so -2 here and -1 below show that missing arguments are
    // detected before the content is judged.
    EXPECT_EQ(AlignDetail(3, nullptr, nullptr, black.data(), W, H, 1, 0.5f, 1, 64, 0.9f, &before, &after,
                          ref.data()),
              -2);
    EXPECT_EQ(AlignDetail(3, nullptr, master.data(), black.data(), W, H, 1, 0.5f, 1, 64, 0.9f, &before, &after,
                          nullptr),
              -1);
    // Another scene entirely: no node reaches the required share of its diamond.
    Scene other(W, H, 999u);
    std::vector<u16> unrelated = other.master();
    const std::vector<u16> original = unrelated;
    EXPECT_EQ(AlignDetail(3, nullptr, master.data(), unrelated.data(), W, H, 1, 0.5f, 1, 64, 0.9f, &before,
                          &after, ref.data()),
              -5);
    EXPECT_EQ(unrelated, original);
}

// ---- Concurrency ---------------------------------------------------------------------------------

struct JobResult {
    std::vector<u16> image;
    // Index 0 is the code of the shift, index 1 that of the rotation.
    int codes[2];
    // The ratios before and after the shift, followed by those before and after the rotation.
    float ratios[4];
    int rect[4];
    bool operator==(const JobResult& o) const {
        // The arrays are compared byte by byte, so the floats must be identical and not just
        // close. The vector needs its own comparison, since its bytes hold a pointer and not the
        // pixels.
        return image == o.image && std::memcmp(codes, o.codes, sizeof(codes)) == 0 &&
               std::memcmp(ratios, o.ratios, sizeof(ratios)) == 0 && std::memcmp(rect, o.rect, sizeof(rect)) == 0;
    }
};

// One exposure's job: shift, then rotation, in its own group with its own scratch.
JobResult runJob(int group, std::vector<u16> image, const std::vector<u16>& master, const std::vector<u8>& ref) {
    // Zeroed because a rotation that fails leaves the rectangle as it was; without this the
    // comparison of two results would read undefined values.
    JobResult r{};
    std::vector<u8> scratch((size_t)8 * W * H);
    // The rectangle of the shift is dropped; the result carries that of the rotation.
    int x0, y0, x1, y1;
    r.codes[0] = AlignScroll(group, scratch.data(), master.data(), image.data(), W, H, 1, 1, &r.ratios[0],
                             &r.ratios[1], &x0, &y0, &x1, &y1, ref.data());
    // The rotation continues on the shifted image and reuses the scratch, which is free again once
    // the shift has returned.
    r.codes[1] = AlignRotate(1, group, scratch.data(), master.data(), image.data(), W, H, 1, 1, 0.1f, 0.9f,
                             &r.ratios[2], &r.ratios[3], &r.rect[0], &r.rect[1], &r.rect[2], &r.rect[3],
                             ref.data());
    r.image = std::move(image);
    return r;
}

TEST_F(AlignTest, TwoJobsInTheirOwnGroupsRunConcurrently) {
    const std::vector<u16> master = scene.master();
    const std::vector<u8> ref = referenceBitmap(master);
    // A turn by 0.02 radians, about 1.15 degrees, around the centre plus an offset of (6, -4), at
    // half the brightness. This gives both stages of the job something to correct.
    const std::vector<u16> a = scene.render(W, H, [](float x, float y, float* u, float* v) {
        const float c = std::cos(0.02f), s = std::sin(0.02f);
        *u = W / 2.0f + (x - W / 2.0f) * c - (y - H / 2.0f) * s + 6.0f;
        *v = H / 2.0f + (x - W / 2.0f) * s + (y - H / 2.0f) * c - 4.0f;
    }, 0.5f);
    const std::vector<u16> b = scene.shifted(-9, 7, 1.2f);

    // The results of the jobs run one after the other are the yardstick for the concurrent runs.
    const JobResult seqA = runJob(1, a, master, ref);
    const JobResult seqB = runJob(2, b, master, ref);
    // Makes sure that the comparison below covers a job that really moved its image and not two
    // identical failures.
    ASSERT_EQ(seqB.codes[0], 0);

    // Repeated because the interleaving of the threads differs from run to run.
    for (int round = 0; round < 3; ++round) {
        JobResult parA, parB;
        // Each thread writes its own result and takes its own copy of the exposure; master and ref
        // are shared but const. Both threads are joined before the results are read and go out of
        // scope.
        std::thread ta([&] { parA = runJob(1, a, master, ref); });
        std::thread tb([&] { parB = runJob(2, b, master, ref); });
        ta.join();
        tb.join();
        EXPECT_TRUE(parA == seqA) << round;
        EXPECT_TRUE(parB == seqB) << round;
    }
    // The calling-thread path gives the same as the banded one.
    EXPECT_TRUE(runJob(-1, b, master, ref) == seqB);
}

// ---- Series utilities ---------------------------------------------------------------------------

TEST_F(AlignTest, HalfTurnComparison) {
    // With odd sides the pixel (6, 3) stays where it is under a half turn.
    const int w = 13, h = 7;
    std::vector<u8> a(w * h), turned(w * h);
    for (int i = 0; i < w * h; ++i) a[i] = (u8)((i * 7) % 5);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) turned[(h - 1 - y) * w + (w - 1 - x)] = a[y * w + x];
    float straight = -1, half = -1;
    // In the turned copy, pixel (0, 0) has moved to (12, 6), the last index, 90. The half-turn
    // ratio must therefore be 1, while the straight one stays below it.
    MP_CompareMTBRotated180(a.data(), turned.data(), w, h, &straight, &half);
    EXPECT_FLOAT_EQ(half, 1.0f);
    EXPECT_LT(straight, 1.0f);
    // The pointer for the half-turn ratio may be null when a caller wants just the straight one.
    MP_CompareMTBRotated180(a.data(), a.data(), w, h, &straight, nullptr);
    EXPECT_FLOAT_EQ(straight, 1.0f);
    // -7 can never be a ratio. With a missing bitmap the outputs keep their old values, unlike
    // MP_CompareMTBRows, which gives 0.
    float untouched = -7;
    MP_CompareMTBRotated180(nullptr, a.data(), w, h, &untouched, &untouched);
    EXPECT_EQ(untouched, -7);
}

TEST_F(AlignTest, AffordableBuffersOfSmallBlocks) {
    EXPECT_EQ(MP_CountAffordableBuffers(100, 100, 8), 64);
    // A width of 0 describes an empty block, and the count is still 64, the same as for the small
    // block above.
    EXPECT_EQ(MP_CountAffordableBuffers(0, 100, 8), 64);
}

TEST_F(AlignTest, ExposureMatchingByCurve) {
    const int pw = 120, ph = 90, w = 240, h = 180;
    Scene small(w, h);
    std::vector<u16> full = small.master(0.5f);
    std::vector<u16> preview(pw * ph * 3);
    // The preview is the full image reduced to half its width and height, so both show the same
    // content and have nearly the same average.
    MP_ResampleRGB48((float)pw, (float)ph, (float)pw, (float)w, (float)h, 0, 0, (float)w, (float)h, full.data(),
                     preview.data());
    const float current = MP_CalcFullAverageLuminance((float)pw, (float)ph, preview.data());

    std::vector<u16> fullCopy = full, previewCopy = preview;
    // Source and destination are the same buffers here and below, so the images are changed in
    // place. Equal current and target values must leave each pixel untouched.
    EXPECT_EQ(MP_MatchExposureGamma(w, h, pw, ph, current, current, fullCopy.data(), fullCopy.data(),
                                    previewCopy.data(), previewCopy.data()),
              0);
    EXPECT_EQ(fullCopy, full);
    EXPECT_EQ(previewCopy, preview);

    const float target = current * 1.4f;
    ASSERT_EQ(MP_MatchExposureGamma(w, h, pw, ph, current, target, full.data(), full.data(), preview.data(),
                                    preview.data()),
              0);
    EXPECT_NEAR(MP_CalcFullAverageLuminance((float)pw, (float)ph, preview.data()), target, 0.01f);
    // The current average was measured on the preview alone, yet the full image must reach the
    // target too, because both go through the same matching.
    EXPECT_NEAR(MP_CalcFullAverageLuminance((float)w, (float)h, full.data()), target, 0.01f);

    const float darker = target * 0.6f;
    // The images now have the average target, so that is passed as the current value. The new goal
    // is 1.4 * 0.6 = 0.84 of the first average, which tests the darkening direction.
    ASSERT_EQ(MP_MatchExposureGamma(w, h, pw, ph, target, darker, full.data(), full.data(), preview.data(),
                                    preview.data()),
              0);
    EXPECT_NEAR(MP_CalcFullAverageLuminance((float)pw, (float)ph, preview.data()), darker, 0.01f);
}

}  // namespace
