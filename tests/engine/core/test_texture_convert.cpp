/*
 * Checks the reduction of 16-bit RGB pictures to 8 bits per sample. Source rows may be longer than
 * the picture, while destination rows are packed without padding. Refused and aborted calls must
 * return their code and leave the destination untouched.
 */
#include <gtest/gtest.h>

#include <vector>

#include "mp_engine.h"

namespace {

// The high byte of every sample, rows read with the source's own row length, at one and at
// several workers and across the band-count thresholds.
TEST(TextureReduction, KeepsTheHighByteOfEverySample) {
    struct Case {
        // The row length counts pixels, not samples or bytes, and is never below the width.
        int threads, width, height, rowLength;
    };
    const Case cases[] = {{1, 5, 3, 5}, {8, 5, 3, 7}, {8, 600, 500, 600}, {4, 1001, 1001, 1001}, {1, 1, 1, 1}};
    for (const Case& c : cases) {
        MP_Init("", c.threads, 1920, 1080);
        std::vector<u16> src((size_t)c.rowLength * c.height * 3);
        for (size_t i = 0; i < src.size(); ++i) src[i] = (u16)(i * 2654435761u >> 7);
        // Separates cutting from rounding: 0x12AB must give 0x12, where rounding would give 0x13.
        src[0] = 0x12AB;
        std::vector<u8> dst((size_t)c.width * c.height * 3, 0x77);
        ASSERT_EQ(MP_UI_RenderTextureToRGB24(c.width, c.height, c.rowLength, c.height, src.data(), dst.data()),
                  MP_SUCCESS);
        EXPECT_EQ(dst[0], 0x12);
        for (int y = 0; y < c.height; ++y)
            for (int i = 0; i < c.width * 3; ++i)
                ASSERT_EQ(dst[(size_t)y * c.width * 3 + i], src[(size_t)y * c.rowLength * 3 + i] >> 8)
                    << c.width << "x" << c.height << " at " << i << "," << y;
    }
    MP_Init("", 4, 1920, 1080);
}

TEST(TextureReduction, RefusesMissingBlocksAndEmptySizesWithoutWriting) {
    std::vector<u16> src(12, 0xFFFF);
    std::vector<u8> dst(12, 0x55);
    EXPECT_EQ(MP_UI_RenderTextureToRGB24(2, 2, 2, 2, nullptr, dst.data()), MP_ZEROPOINTER);
    EXPECT_EQ(MP_UI_RenderTextureToRGB24(2, 2, 2, 2, src.data(), nullptr), MP_ZEROPOINTER);
    EXPECT_EQ(MP_UI_RenderTextureToRGB24(0, 2, 2, 2, src.data(), dst.data()), MP_NORESOLUTION);
    EXPECT_EQ(MP_UI_RenderTextureToRGB24(2, 0, 2, 2, src.data(), dst.data()), MP_NORESOLUTION);
    // A picture wider than its source row is refused too.
    EXPECT_EQ(MP_UI_RenderTextureToRGB24(3, 2, 2, 2, src.data(), dst.data()), MP_NORESOLUTION);
    for (u8 b : dst) EXPECT_EQ(b, 0x55);
}

TEST(TextureReduction, AnAbortLeavesTheDestinationAsItWas) {
    // The source would write 0xFF, so any written byte stands out from 0x55.
    std::vector<u16> src(12, 0xFFFF);
    std::vector<u8> dst(12, 0x55);
    MP_UI_SetAbort(1);
    EXPECT_EQ(MP_UI_RenderTextureToRGB24(2, 2, 2, 2, src.data(), dst.data()), MP_ABORTED);
    MP_UI_SetAbort(0);
    for (u8 b : dst) EXPECT_EQ(b, 0x55);
}

}  // namespace
