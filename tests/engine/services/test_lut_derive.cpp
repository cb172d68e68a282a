// Look-up tables made from pictures: the identity Hald image and reading Hald images back,
// the table of a picture's statistics and the table learnt from an image difference, each at 1
// and 8 threads, with bad arguments left without effect.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../image_test_util.h"
#include "core/mp_settings.h"
#include "services/mp_lut_derive.h"
#include "test_threads.h"

namespace {

// Checks the building of colour tables from Hald images, from picture statistics and from a pair
// of pictures. Tables hold three floats per node with red running fastest, then green, then blue,
// and are written into a buffer prefilled with a marker that shows what was left alone. Expected
// values come from formulas repeated in the tests, and several tests repeat the work at one and
// eight threads. The fixture sets eight threads first and afterwards lowers the abort flag and
// restores the thread count, since both outlive a test.
class LutDeriveTest : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
    void TearDown() override {
        MP_UI_SetAbort(0);
        StartEngine(8);
    }
};

// Has room for the largest table used here, 64 nodes per axis. The fill of -7 lies outside the
// 0..1 range of colours, so an entry that still holds it was not written.
std::vector<float> LutDeriveTable(float fill = -7.0f) { return std::vector<float>((size_t)64 * 64 * 64 * 3, fill); }

TEST_F(LutDeriveTest, HaldIdentityImagesHaveTheirSizesCornersAndRamps) {
    // A level L has L * L points per axis and a side of L * L * L, so the picture has one pixel
    // for each node: 125 * 125 = 25 * 25 * 25 = 15625.
    struct Case {
        int level, points, side;
    } cases[] = {{5, 25, 125}, {8, 64, 512}, {16, 256, 4096}};
    for (const Case& c : cases) {
        EXPECT_EQ(MP_HaldLevelOfPoints(c.points), c.level);
        EXPECT_EQ(MP_HaldSide(c.level), c.side);
        std::vector<u16> img[2];
        int k = 0;
        for (int threads : TestThreadCounts({1, 8})) {
            StartEngine(threads);
            img[k].assign((size_t)c.side * c.side * 3, 777);
            ASSERT_EQ(MP_FillHaldIdentity(c.level, img[k].data()), MP_SUCCESS);
            const std::vector<u16>& h = img[k];
            for (int ch = 0; ch < 3; ++ch) {
                EXPECT_EQ(h[(size_t)ch], 0) << c.side;
                EXPECT_EQ(h[((size_t)c.side * c.side - 1) * 3 + ch], 65535) << c.side;
            }
            // In the first row red climbs from 0 to 65535 over each run of n pixels.
            for (int x = 0; x < c.side; ++x) {
                const int i = x % c.points;
                // Scales by 65536 and cuts, so the last point would give 65536 and needs the cap
                // at 65535. With 25 points, i = 12 gives 0.5 * 65536 = 32768.
                const u16 want = (u16)std::min(65535, (int)((float)i / (float)(c.points - 1) * 65536.0f));
                ASSERT_EQ(h[(size_t)x * 3], want) << c.side << " x " << x;
                // Blue moves on after n * n pixels, 625 for level 5, so it is still 0 across the
                // first row of 125.
                ASSERT_EQ(h[(size_t)x * 3 + 2], 0);
            }
            ++k;
        }
        // k counts the thread counts that were really run; with a single one there is no second
        // image to compare.
        if (k == 2) {
            EXPECT_TRUE(img[0] == img[1]) << c.side;
        }
    }
    // Sized for level 3, whose side is 27. Levels 1 and 17 must be refused before anything is
    // written, which the first sample shows.
    std::vector<u16> small(27 * 27 * 3, 5);
    EXPECT_EQ(MP_FillHaldIdentity(1, small.data()), MP_NORESOLUTION);
    EXPECT_EQ(MP_FillHaldIdentity(17, small.data()), MP_NORESOLUTION);
    EXPECT_EQ(MP_FillHaldIdentity(3, nullptr), MP_ZEROPOINTER);
    EXPECT_EQ(small[0], 5);
}

TEST_F(LutDeriveTest, IdentityHaldImagesReadBackAsTheIdentityTable) {
    for (int level : {5, 8, 16}) {
        const int side = MP_HaldSide(level);
        std::vector<u16> img((size_t)side * side * 3);
        ASSERT_EQ(MP_FillHaldIdentity(level, img.data()), MP_SUCCESS);
        for (int threads : TestThreadCounts({1, 8})) {
            StartEngine(threads);
            std::vector<float> table = LutDeriveTable();
            int n = 0;
            ASSERT_EQ(MP_HaldToLUT(img.data(), side, table.data(), &n), MP_SUCCESS);
            // 25 and 64 points are taken over as they are, while the 256 points of level 16 are
            // thinned out to 64.
            EXPECT_EQ(n, level == 5 ? 25 : 64);
            float worst = 0.0f;
            for (int b = 0; b < n; ++b)
                for (int g = 0; g < n; ++g)
                    for (int r = 0; r < n; ++r) {
                        const float* e = &table[((size_t)r + (size_t)g * n + (size_t)b * n * n) * 3];
                        const int idx[3] = {r, g, b};
                        for (int c = 0; c < 3; ++c) {
                            // The 256-point image is sampled at trunc(i 255 / 63) of its grid.
                            const float want = side == 4096 ? (float)(idx[c] * 255 / 63) / 255.0f
                                                            : (float)idx[c] / (float)(n - 1);
                            worst = std::max(worst, std::fabs(e[c] - want));
                        }
                    }
            // Allows one 16-bit step for the cut made when the image was written. Point 12 of 25
            // reads back as 32768 / 65535 = 0.500008 instead of 0.5.
            EXPECT_LE(worst, 1.0f / 65535.0f + 1e-6f) << side;
            // A table of 64 points fills the buffer to its end, so there is no entry behind it to
            // look at.
            if (n < 64) {
                EXPECT_EQ(table[(size_t)n * n * n * 3], -7.0f) << "nothing behind the table";
            }
        }
    }
}

TEST_F(LutDeriveTest, SampledHaldImageTakesEveryFourthGridPoint) {
    // A 4096 picture whose pixel p holds (p mod 256, p div 256 mod 256, p div 65536) x 256.
    std::vector<u16> img((size_t)4096 * 4096 * 3);
    // The samples are grid indices times 256, so a value read back tells exactly which grid point
    // was taken.
    for (size_t p = 0; p < (size_t)4096 * 4096; ++p) {
        img[p * 3] = (u16)((p % 256) * 256);
        img[p * 3 + 1] = (u16)((p / 256 % 256) * 256);
        img[p * 3 + 2] = (u16)((p / 65536) * 256);
    }
    std::vector<float> table = LutDeriveTable();
    int n = 0;
    ASSERT_EQ(MP_HaldToLUT(img.data(), 4096, table.data(), &n), MP_SUCCESS);
    ASSERT_EQ(n, 64);
    // The grid point is index * 255 / 63 cut to an integer, not a fixed stride of 4: index 31
    // gives 125.47 and so 125, where four times the index would be 124. The last index reaches
    // 255.
    const struct {
        int index, grid;
    } map[] = {{0, 0}, {1, 4}, {31, 125}, {62, 250}, {63, 255}};
    for (const auto& r : map)
        for (const auto& g : map) {
            const float* e = &table[((size_t)r.index + 64 * (size_t)g.index + 4096 * 7) * 3];
            EXPECT_FLOAT_EQ(e[0], (float)(r.grid * 256) / 65535.0f);
            EXPECT_FLOAT_EQ(e[1], (float)(g.grid * 256) / 65535.0f);
            // Blue is held at node 7, which takes grid point 7 * 255 / 63 = 28.
            EXPECT_FLOAT_EQ(e[2], (float)((7 * 255 / 63) * 256) / 65535.0f);
        }
}

TEST_F(LutDeriveTest, OtherSidesAreRefusedAndLeaveTheTable) {
    std::vector<u16> img((size_t)1000 * 1000 * 3, 1000);
    // Covers the neighbours of the valid sides 125 and 512. 1000 is the cube of 10 and is refused
    // all the same, so being a cube is not enough.
    for (int side : {0, 124, 511, 513, 1000}) {
        std::vector<float> table = LutDeriveTable();
        int n = 99;
        EXPECT_EQ(MP_HaldToLUT(img.data(), side, table.data(), &n), MP_WRONGFORMAT) << side;
        EXPECT_EQ(n, 99);
        EXPECT_EQ(table[0], -7.0f);
    }
    std::vector<float> table = LutDeriveTable();
    int n = 0;
    EXPECT_EQ(MP_HaldToLUT(nullptr, 512, table.data(), &n), MP_ZEROPOINTER);
}

// A uniform grey picture: every quantile is the grey, the hue weights are zero, so kinds 2 and 3
// give the luma of the curve result and kind 1 the curves themselves.
TEST_F(LutDeriveTest, UniformGreyPictureGivesTheCurvesAndTheirLuma) {
    const u16 grey = 20000;
    const std::vector<u16> pic = Uniform(100, 100, grey, grey, grey);
    const int n = 17;
    // A picture darker than the middle gives an exponent above 1: 20000 / 65536 = 0.305 leads to
    // 0.195 * 1.1 + 1 = 1.214.
    const float gamma = (0.5f - (float)grey / 65536.0f) * 1.1f + 1.0f;
    // kinds is a set of bits, and the table is the mean of the chosen kinds. Here 6 gives the luma
    // again, and 7 gives (curve + 2 * luma) / 3.
    for (int kinds : {1, 2, 4, 6, 7}) {
        std::vector<float> table = LutDeriveTable();
        ASSERT_EQ(MP_LUTFromImageStatistics(100, 100, pic.data(), n, kinds, table.data()), MP_SUCCESS);
        float worst = 0.0f;
        for (int b = 0; b < n; b += 3)
            for (int g = 0; g < n; g += 2)
                for (int r = 0; r < n; ++r) {
                    const int idx[3] = {r, g, b};
                    float t[3];
                    // The curve mixes 40 percent of the grey with 60 percent of the node's own
                    // value before the power. Node 0 thus starts from 0.122 and the top node from
                    // 0.722.
                    for (int c = 0; c < 3; ++c)
                        t[c] = std::pow(0.4f * (float)grey / 65536.0f + 0.6f * (float)idx[c] / (float)(n - 1), gamma);
                    const float L = 0.299f * t[0] + 0.587f * t[1] + 0.114f * t[2];
                    const float* e = &table[((size_t)r + (size_t)g * n + (size_t)b * n * n) * 3];
                    int count = 0;
                    float want[3] = {0, 0, 0};
                    if (kinds & 1) {
                        for (int c = 0; c < 3; ++c) want[c] += t[c];
                        ++count;
                    }
                    for (int bit : {2, 4})
                        if (kinds & bit) {
                            for (int c = 0; c < 3; ++c) want[c] += L;
                            ++count;
                        }
                    for (int c = 0; c < 3; ++c)
                        worst = std::max(worst, std::fabs(e[c] - std::min(1.0f, want[c] / (float)count)));
                }
        EXPECT_LT(worst, 2e-6f) << "kinds " << kinds;
        EXPECT_EQ(table[(size_t)n * n * n * 3], -7.0f);
    }
    std::vector<float> table = LutDeriveTable();
    // With no bit set the call still succeeds and writes zeros, so the marker is gone; this
    // differs from a refused call.
    ASSERT_EQ(MP_LUTFromImageStatistics(100, 100, pic.data(), n, 0, table.data()), MP_SUCCESS);
    EXPECT_EQ(table[100], 0.0f) << "no kind: black";
}

TEST_F(LutDeriveTest, StatisticsAndDifferenceGiveTheSameBitsOnOneAndEightThreads) {
    const int W = 301, H = 203;
    const std::vector<u16> a = NoiseImage<u16>((size_t)W * H * 3, 5);
    const std::vector<u16> b = NoiseImage<u16>((size_t)W * H * 3, 6);
    std::vector<float> stats[2], diff[2];
    int k = 0;
    for (int threads : TestThreadCounts({1, 8})) {
        StartEngine(threads);
        stats[k] = LutDeriveTable();
        diff[k] = LutDeriveTable();
        ASSERT_EQ(MP_LUTFromImageStatistics(W, H, a.data(), 64, 7, stats[k].data()), MP_SUCCESS);
        // The result picture comes first and the picture it was made from second; swapping them
        // would learn the reverse change.
        ASSERT_EQ(MP_LUTFromImageDifference(W, H, b.data(), a.data(), diff[k].data()), MP_SUCCESS);
        ++k;
    }
    if (k == 2) {
        EXPECT_TRUE(stats[0] == stats[1]);
        EXPECT_TRUE(diff[0] == diff[1]);
    }
}

// Result equal to the image: every node the picture reaches averages colours that fall into it,
// so the table stays within one node of the identity there.
TEST_F(LutDeriveTest, DifferenceOfAnImageWithItselfIsCloseToTheIdentity) {
    const int W = 256, H = 160;
    std::vector<u16> img((size_t)W * H * 3);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            u16* p = &img[((size_t)y * W + x) * 3];
            // 255 * 257 is exactly 65535, and the largest green value is 159 * 409 = 65031, so no
            // channel wraps.
            p[0] = (u16)(x * 257);
            p[1] = (u16)(y * 409);
            p[2] = (u16)(((x + y) % 256) * 257);
        }
    std::vector<float> table = LutDeriveTable();
    ASSERT_EQ(MP_LUTFromImageDifference(W, H, img.data(), img.data(), table.data()), MP_SUCCESS);
    float worst = 0.0f;
    for (size_t i = 0; i < (size_t)W * H; i += 7) {
        const u16* p = &img[i * 3];
        int idx[3];
        // Cuts to the node below the colour, the cell in which the sample was collected: x = 128
        // gives 32896 / 65535 * 63 = 31.6 and so node 31. Reading through the picture's own
        // colours leaves out nodes that were merely filled in.
        for (int c = 0; c < 3; ++c) idx[c] = (int)((float)p[c] / 65535.0f * 63.0f);
        const float* e = &table[((size_t)idx[0] + (size_t)idx[1] * 64 + (size_t)idx[2] * 4096) * 3];
        for (int c = 0; c < 3; ++c) worst = std::max(worst, std::fabs(e[c] - (float)p[c] / 65535.0f));
    }
    // A colour and the average of its cell lie in the same cell, which is 1/63 wide, so they
    // cannot be further apart.
    EXPECT_LE(worst, 1.0f / 63.0f);
}

// One pixel and no pixel pairs: its node gets (v + 0.25 c) / 1.25 and every other node ends with
// that mean, spread by the filling.
TEST_F(LutDeriveTest, SingleSampleMixesWithTheNodesOwnColourAndFillsTheRest) {
    const std::vector<u16> before = {32768, 0, 65535};
    const std::vector<u16> after = {65535, 1000, 0};
    std::vector<float> table = LutDeriveTable();
    ASSERT_EQ(MP_LUTFromImageDifference(1, 1, after.data(), before.data(), table.data()), MP_SUCCESS);
    // The colour before the change picks the node: 32768 / 65535 * 63 = 31.5 is cut to 31, 0 stays
    // 0 and 65535 gives 63.
    const int r = 31, g = 0, b = 63;
    const float* e = &table[((size_t)r + (size_t)g * 64 + (size_t)b * 4096) * 3];
    const int own[3] = {r, g, b};
    for (int c = 0; c < 3; ++c) {
        // The node's own colour counts as a quarter of a sample. For red that is 0.25 * 65535 * 31
        // / 63 = 8061.8, and (65535 + 8061.8) / 1.25 / 65535 = 0.8984.
        const double prior = (double)(0.25f * 65535.0f * (float)own[c] / 63.0f);
        const float want = (float)((after[(size_t)c] + prior) / 1.25 / 65535.0);
        EXPECT_NEAR(e[c], want, 1e-6f) << c;
        // This node and the last one are opposite corners of the table that received no sample, so
        // their value can only come from the filling.
        EXPECT_NEAR(table[(size_t)c], want, 1e-6f) << "filled node " << c;
        EXPECT_NEAR(table[((size_t)64 * 64 * 64 - 1) * 3 + c], want, 1e-6f);
    }
    std::vector<float> untouched = LutDeriveTable();
    EXPECT_EQ(MP_LUTFromImageDifference(0, 1, after.data(), before.data(), untouched.data()), MP_NORESOLUTION);
    EXPECT_EQ(MP_LUTFromImageDifference(1, 1, nullptr, before.data(), untouched.data()), MP_ZEROPOINTER);
    EXPECT_EQ(untouched[0], -7.0f);
}

TEST_F(LutDeriveTest, DifferenceRowStepGrowsWithThePixelCount) {
    // The limits are 10 million times 1, 4, 9, 16 and so on, and a limit itself still belongs to
    // the smaller step, as 160000000 shows. Just above it the step goes from 4 straight to 6.
    const struct {
        long long pixels;
        int step;
    } cases[] = {{1, 1},          {10000000, 1},  {10000001, 2},  {40000001, 3},  {90000001, 4},  {160000000, 4},
                 {160000001, 6}, {250000001, 7}, {360000001, 8}, {490000001, 9}, {640000001, 10}};
    for (const auto& c : cases) EXPECT_EQ(MP_LUTDifferenceRowStep(c.pixels), c.step) << c.pixels;
}

TEST_F(LutDeriveTest, RaisedAbortLeavesTheTables) {
    const std::vector<u16> pic = Uniform(64, 64, 1, 2, 3);
    MP_UI_SetAbort(1);
    std::vector<float> table = LutDeriveTable();
    EXPECT_EQ(MP_LUTFromImageStatistics(64, 64, pic.data(), 17, 7, table.data()), MP_ABORTED);
    EXPECT_EQ(MP_LUTFromImageDifference(64, 64, pic.data(), pic.data(), table.data()), MP_ABORTED);
    // Side 125 is a valid format, so the refusal below comes from the flag and not from the size.
    std::vector<u16> hald((size_t)125 * 125 * 3, 9);
    int n = 0;
    EXPECT_EQ(MP_HaldToLUT(hald.data(), 125, table.data(), &n), MP_ABORTED);
    // The three calls share one table, so a write by any of them to its first entry would show
    // here.
    EXPECT_EQ(table[0], -7.0f);
    EXPECT_EQ(n, 0);
    MP_UI_SetAbort(0);
}

}  // namespace
