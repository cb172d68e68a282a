/*
 * Pins the byte layout of the parameter block, checks how settings reach it, and tests kernel
 * lookup by name prefix. The offsets are literal numbers, so inserting, removing or reordering a
 * field ahead of a pinned one fails here. The settings travel through engine state: the setters
 * store them, and a later fill copies them into a cleared block.
 */
#include <gtest/gtest.h>

#include <cstddef>

#include "mp_engine.h"

namespace {

TEST(Params, BinaryLayout) {
    EXPECT_EQ(sizeof(Params), 13776u);
    EXPECT_EQ(offsetof(Params, loopstep), 0u);
    EXPECT_EQ(offsetof(Params, kernel_exponent), 28u);
    EXPECT_EQ(offsetof(Params, tmedgeprotectmul), 60u);
    EXPECT_EQ(offsetof(Params, height), 340u);
    EXPECT_EQ(offsetof(Params, p), 488u);
    // The table p starts at 488 and takes 11 x 256 x 4 = 11264 bytes, so lx follows at 11752
    // without padding.
    EXPECT_EQ(offsetof(Params, lx), 11752u);
    EXPECT_EQ(offsetof(Params, depthmap), 13768u);
    EXPECT_EQ(sizeof(Params::p), 11u * 256u * 4u);
}

TEST(Params, FillFromSettings) {
    MP_Init("", 2, 1, 1);
    MP_UI_SetLuminanceWeights(1, 2, 1);
    MP_UI_SetPreviewScalingFactor(0.25f);
    MP_UI_SetKernelExponent(3.5f);
    Params params;
    // Clearing has to come before the fill; width and the last table element, checked below, stay
    // at zero.
    MP_ClearParams(&params);
    MP_FillParamsFromSettings(&params);
    EXPECT_EQ(params.loopstep, 1);
    // The weights arrive as shares of their sum: 1 / (1 + 2 + 1) = 0.25 and 2 / 4 = 0.5.
    EXPECT_FLOAT_EQ(params.lumr, 0.25f);
    EXPECT_FLOAT_EQ(params.lumg, 0.5f);
    EXPECT_FLOAT_EQ(params.previewscalingfactor, 0.25f);
    EXPECT_FLOAT_EQ(params.kernel_exponent, 3.5f);
    EXPECT_EQ(params.width, 0);
    EXPECT_EQ(params.p[10][255], 0.0f);
}

struct Literal {
    const char* name;
    int id;
};

TEST(KernelNames, PrefixSelectsAndLastMatchWins) {
    static const Literal table[] = {
        {"MP_calcPixelMaskDeNoiseLumHD", 1},
        {"MP_calcPixelSharpen", 2},
        {"MP_calcPixelSubSharpen", 3},
        {"MP_calcPixelMaskDeNoiseArtifactsLumHD", 4},
        {"MP_calcPixelbwpoint", 5},
    };
    const Literal* e = MP_FindKernelEntry(table, "MP_calcPixelSharpen");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->id, 2);

    // The first 19 characters of "MP_calcPixelMaskDeNoiseLumHD" select both mask literals; the
    // last one wins.
    std::string prefix = std::string("MP_calcPixelMaskDeNoiseLumHD").substr(0, 19);
    EXPECT_TRUE(MP_KernelNameSelects(prefix.c_str(), "MP_calcPixelMaskDeNoiseLumHD"));
    EXPECT_TRUE(MP_KernelNameSelects(prefix.c_str(), "MP_calcPixelMaskDeNoiseArtifactsLumHD"));
    e = MP_FindKernelEntry(table, prefix.c_str());
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->id, 4);

    EXPECT_EQ(MP_FindKernelEntry(table, "MP_calcPixelBwpoint"), nullptr);  // case matters
    // The requested name must be a prefix of the table name, not the reverse, so one extra
    // character is enough to miss.
    EXPECT_EQ(MP_FindKernelEntry(table, "MP_calcPixelSharpenX"), nullptr);
    EXPECT_EQ(MP_FindKernelEntry(table, ""), nullptr);
    EXPECT_EQ(MP_FindKernelEntry(table, nullptr), nullptr);
    EXPECT_EQ(MP_FindKernelEntry(table, 5, "MP_calcPixelbwpoint")->id, 5);
}

}  // namespace
