/*
 * Compares the scalar image samplers with small images whose results can be worked out by hand:
 * bilinear and nearest reads, clamped and wrapped edges, 16-bit and 8-bit sources, and whole-row
 * resampling. Bilinear reads use 14-bit weights, so 16384 stands for 1, and the float outputs are
 * the same 16-bit-scale integers times MP_U16_TO_F. The zoom-table test alone starts the engine
 * first, because its resamplers read a table built there. It also checks the direct, column-entry
 * and single-pixel forms against each other.
 */
#include <gtest/gtest.h>

#include "image_test_util.h"

namespace {

// RGB48 row image whose pixel x has all three samples = values[x].
std::vector<u16> RowImage(const std::vector<u16>& values, int height = 1) {
    // Every row is the same, so a test can vary y without changing the expected value.
    std::vector<u16> img;
    for (int y = 0; y < height; ++y)
        for (u16 v : values) img.insert(img.end(), {v, v, v});
    return img;
}

}  // namespace

TEST(Samplers, BilinearClampReadsBetweenPixelsAndRepeatsEdges) {
    const std::vector<u16> img = RowImage({0, 500, 1000, 3000}, 2);
    struct Case {
        float x;
        int expect;
    } cases[] = {
        {2.5f, 2000},   // halfway between 1000 and 3000
        {-0.5f, 0},     // floor -1 and 0 both clamp to column 0
        {3.7f, 3000},   // both columns are the last one
        {1.25f, 625},   // a quarter of the way
    };
    for (const Case& c : cases) {
        float out[3];
        // The three calls pass y = 0, 0.7 and 1.0. Both rows hold equal values, so one expected
        // number serves all three, and y = 1.0 also reads at the last row, where no row lies
        // below.
        MP_SampleBilinearRGB16(out, c.x, 0.0f, 4, 2, img.data());
        EXPECT_FLOAT_EQ(out[0], (float)c.expect * MP_U16_TO_F) << c.x;
        u32 u[3];
        MP_SampleBilinearRGB16ToU32Clamp(c.x, 0.7f, 4, 2, img.data(), u);
        EXPECT_EQ((int)u[1], c.expect) << c.x;
        EXPECT_EQ(MP_SampleBilinearGreen16ToInt(c.x, 1.0f, 4, 2, img.data()), c.expect) << c.x;
    }
}

TEST(Samplers, BilinearBetweenRowsThenColumns) {
    // 2 x 2: rows first with 14-bit weights, then columns.
    const std::vector<u16> img = {0, 0, 0, 1000, 1000, 1000, 2000, 2000, 2000, 3001, 3001, 3001};
    u16 out[3];
    MP_SampleBilinearRGB16ToU16(0.5f, 0.5f, 2, 2, img.data(), out);
    // Column 0 blends 0 and 2000 to a = 1000. Column 1 blends 1000 and 3001 to 2000.5, cut to b =
    // 2000. The columns then give 1500.
    const int a = (0 * 8192 + 2000 * 8192) >> 14, b = (1000 * 8192 + 3001 * 8192) >> 14;
    EXPECT_EQ(out[0], (a * 8192 + b * 8192) >> 14);
    // Starting at 1 shows that the call adds to the sums: 1 + 1500, where overwriting would leave
    // 1500.
    u32 acc[3] = {1, 1, 1};
    MP_AccumulateBilinearRGB16(0.5f, 0.5f, 2, 2, img.data(), acc);
    EXPECT_EQ(acc[2], 1u + out[2]);
}

TEST(Samplers, WrapRule) {
    std::vector<u16> values(100, 0);
    values[99] = 4000;
    values[0] = 8000;
    const std::vector<u16> img = RowImage(values);
    // x = -0.25 reads columns 99 and 0 with fraction 0.75.
    float out[3];
    MP_SampleBilinearRGB16Wrap(out, -0.25f, 0.0f, 100, 1, img.data());
    // The fraction 0.75 is 12288 of 16384, so the result is 1000 + 6000 = 7000.
    const int expect = (4000 * (16384 - 12288) + 8000 * 12288) >> 14;
    EXPECT_FLOAT_EQ(out[0], (float)expect * MP_U16_TO_F);
    u32 u[3];
    // Three whole widths further left must land on the same two columns, and y = 5 must come back
    // to the only row.
    MP_SampleBilinearRGB16WrapToU32(-0.25f - 300.0f, 5.0f, 100, 1, img.data(), u);
    EXPECT_EQ((int)u[0], expect);
    // Halfway between the last column and the first: (4000 + 8000) / 2 = 6000.
    EXPECT_FLOAT_EQ(MP_SampleBilinearGreen16Wrap(99.5f, 0.0f, 100, 1, img.data()), 6000.0f * MP_U16_TO_F);
    MP_SampleNearestRGB16Wrap(out, -1.0f, 0.0f, 100, 1, img.data());
    EXPECT_FLOAT_EQ(out[1], 4000.0f * MP_U16_TO_F);
}

TEST(Samplers, NearestRules) {
    const std::vector<u16> img = RowImage({10, 20, 30});
    u32 out[3];
    MP_SampleNearestRGB16(-3.0f, 0.0f, 3, 1, img.data(), out);
    EXPECT_EQ(out[0], 10u);
    // The position is cut, not rounded: 1.99 still reads column 1.
    MP_SampleNearestRGB16(1.99f, 0.0f, 3, 1, img.data(), out);
    EXPECT_EQ(out[0], 20u);
    // Both coordinates lie past the end and fall back to the last column and row. The ClampHigh
    // reads get no negative position here.
    MP_SampleNearestRGB16ClampHigh(7.0f, 3.0f, 3, 1, img.data(), out);
    EXPECT_EQ(out[0], 30u);
    MP_SampleBilinearRGB16ToU32ClampHigh(1.5f, 0.0f, 3, 1, img.data(), out);
    EXPECT_EQ(out[0], 25u);
    const std::vector<u8> rgb8 = {255, 0, 7};
    MP_SampleNearestRGB8ToU16(0.0f, 0.0f, 1, 1, rgb8.data(), out);
    // Bytes are widened by a factor of 256, so 255 becomes 65280 and not 65535.
    EXPECT_EQ(out[0], 65280u);
    EXPECT_EQ(out[2], 7u * 256u);
}

TEST(Samplers, EightBitSourcesLandOnTheSixteenBitScale) {
    const std::vector<u8> img = {255, 255, 255, 0, 0, 0};
    float out[3];
    MP_SampleBilinearRGB8(out, 0.0f, 0.0f, 2, 1, img.data());
    EXPECT_FLOAT_EQ(out[0], 65280.0f * MP_U16_TO_F);
    EXPECT_NEAR(out[0], 0.9961f, 1e-4);
    EXPECT_EQ(MP_SampleBilinearGreen8ToInt(0.5f, 0.0f, 2, 1, img.data()), 32640);
    // With wrapping, x = 1.5 lies between the black column 1 and the white column 0, which gives
    // half of 65280.
    EXPECT_EQ(MP_SampleBilinearGreen8WrapToInt(1.5f, 0.0f, 2, 1, img.data()), 32640);
    EXPECT_FLOAT_EQ(MP_SampleBilinearGreen8Wrap(-1.0f, 0.0f, 2, 1, img.data()), 0.0f);
    MP_SampleBilinearRGB8Wrap(out, 2.0f, 0.0f, 2, 1, img.data());
    EXPECT_FLOAT_EQ(out[2], 65280.0f * MP_U16_TO_F);
    float rg[2];
    // Two channels are written, but the source still has three bytes per pixel. A quarter of the
    // way from white to black leaves 65280 * 0.75 = 48960.
    MP_SampleBilinearRG8(rg, 0.25f, 0.0f, 2, 1, img.data());
    EXPECT_FLOAT_EQ(rg[0], 48960.0f * MP_U16_TO_F);
}

TEST(Samplers, AccumulateEightBitWrapReducesFarPositions) {
    std::vector<u8> a(100 * 3), b(100 * 3);
    for (int x = 0; x < 100; ++x)
        for (int c = 0; c < 3; ++c) {
            // Adding c makes the channels differ, so a swapped channel shows up in the sums.
            a[x * 3 + c] = (u8)(x + c);
            b[x * 3 + c] = (u8)(2 * x + c);
        }
    u32 near[5] = {}, far[5] = {};
    MP_AccumulateBilinearRGB8Wrap(5.0f, 0.0f, 100, 1, a.data(), b.data(), near);
    MP_AccumulateBilinearRGB8Wrap(1005.0f, 0.0f, 100, 1, a.data(), b.data(), far);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(near[i], far[i]) << i;
    // Slot 0 comes from the first image, slots 3 and 4 from channels 0 and 2 of the second. At
    // column 5 that image holds 10, 11, 12, hence 10 and 12 times 256.
    EXPECT_EQ(near[0], 5u * 256u);
    EXPECT_EQ(near[3], 10u * 256u);
    EXPECT_EQ(near[4], 12u * 256u);
}

TEST(Samplers, ZoomTableRowResamplers) {
    StartEngine(4);  // linear zoom table
    const int w = 6;
    const std::vector<u16> img = NoiseImage<u16>(w * 2 * 3, 11);
    // Unit step from 0 reproduces row 0.
    std::vector<u16> row(w * 3, 0);
    MP_ResampleRowBilinearRGB16(0.0f, 1.0f, 0.0f, w, 2, img.data(), row.data());
    EXPECT_EQ(row, std::vector<u16>(img.begin(), img.begin() + w * 3));
    // Column entries give the same row as the direct form.
    MP_ResampleColumn cols[w];
    MP_BuildResampleColumns(0.3f, 0.9f, w, cols);
    std::vector<u16> a(w * 3, 0), b(w * 3, 0);
    MP_ResampleRowBilinearRGB16(0.3f, 0.9f, 0.6f, w, 2, img.data(), a.data());
    MP_ResampleRowBilinearRGB16ByColumns(0.6f, w, 2, img.data(), b.data(), cols);
    EXPECT_EQ(a, b);
    u16 px[3];
    MP_SampleBilinearRGB16Table(0.3f, 0.6f, w, 2, img.data(), px);
    EXPECT_EQ(px[0], a[0]);

    // Entries of x = -1.5 and -0.5 are invalid, x = 0.5 reads columns 0 and 1.
    MP_BuildResampleColumns(-1.5f, 1.0f, w, cols);
    EXPECT_EQ(cols[0].valid, 0);
    EXPECT_EQ(cols[1].valid, 0);
    EXPECT_EQ(cols[2].valid, 1);
    // Offsets count samples, not pixels, so column 1 starts at 3.
    EXPECT_EQ(cols[2].offset0, 0);
    EXPECT_EQ(cols[2].offset1, 3);
    EXPECT_EQ(cols[w - 1].offset1, 4 * 3);  // x = 3.5 reads 3 and 4
    // The fill value 7 reveals pixels that were not written: the two invalid entries leave samples
    // 0 to 5 alone, and sample 6 is the first one replaced.
    std::vector<u16> keep(w * 3, 7);
    MP_ResampleRowBilinearRGB16ByColumnsInside(0.0f, w, 2, img.data(), keep.data(), cols);
    EXPECT_EQ(keep[0], 7);
    EXPECT_EQ(keep[3], 7);
    EXPECT_NE(keep[6], 7);
    std::vector<u16> inside(w * 3, 7);
    // Start -1.5 and step 1 are the positions the column entries were built from, so both forms
    // must also skip the same pixels.
    MP_ResampleRowBilinearRGB16Inside(-1.5f, 1.0f, 0.0f, w, 2, img.data(), inside.data());
    EXPECT_EQ(inside, keep);
    // The right neighbour of the last column is the last column itself.
    MP_BuildResampleColumns(0.0f, 1.0f, w, cols);
    EXPECT_EQ(cols[w - 1].offset0, (w - 1) * 3);
    EXPECT_EQ(cols[w - 1].offset1, (w - 1) * 3);
}
