// Kernel-name predicates and the property tables (CPU-only, radius, region slot, class).
#include <gtest/gtest.h>

#include <cmath>

#include "mp_engine.h"

namespace {

class KernelProps : public ::testing::Test {
protected:
    void SetUp() override {
        MP_Init("", 4, 1920, 1080);
        MP_ClearParams(&p);
        for (u32& f : g_forceCpuFlags) f = 0;
    }
    void TearDown() override {
        for (u32& f : g_forceCpuFlags) f = 0;
    }
    Params p;
};

TEST_F(KernelProps, ActiveRules) {
    // Sharpen is inactive while strength and curve slider 2 are at zero.
    p.p[0][0] = 0.0005f;
    EXPECT_EQ(MP_IsKernelActive("MP_calcPixelSharpen", &p), 0);
    p.p[0][0] = 0.002f;
    EXPECT_EQ(MP_IsKernelActive("MP_calcPixelSharpen", &p), 1);

    MP_ClearParams(&p);
    p.p[0][0] = 1.0f;
    p.p[2][0] = p.p[3][0] = 0.5f;
    EXPECT_EQ(MP_IsKernelActive("MP_calcPixelLightShadow", &p), 0);
    p.p[2][0] = 0.498f;
    EXPECT_EQ(MP_IsKernelActive("MP_calcPixelLightShadow", &p), 1);

    MP_ClearParams(&p);
    p.p[0][2] = p.p[0][3] = p.p[0][4] = 0.7f;
    EXPECT_EQ(MP_IsKernelActive("MP_calcPixelWhitebalance", &p), 0);
    p.p[0][3] = 0.702f;
    EXPECT_EQ(MP_IsKernelActive("MP_calcPixelWhitebalance", &p), 1);

    MP_ClearParams(&p);
    p.p[0][0] = 0.0005f;  // ColorMix tests p0 <= 0, not <= 0.001
    EXPECT_EQ(MP_IsKernelActive("MP_calcPixelColorMix", &p), 1);
    p.p[0][0] = 0.0f;
    EXPECT_EQ(MP_IsKernelActive("MP_calcPixelColorMix", &p), 0);

    MP_ClearParams(&p);
    const float identity[12] = {0, 0, 0.2f, 0.2f, 0.4f, 0.4f, 0.6f, 0.6f, 0.8f, 0.8f, 1, 1};
    for (int i = 0; i < 12; ++i) p.p[0][i] = identity[i];
    EXPECT_EQ(MP_IsKernelActive("MP_calcPixelGradationLagrange", &p), 0);
    EXPECT_EQ(MP_IsKernelActive("MP_calcPixelLogGradationLagrange", &p), 0);
    p.p[0][5] = 0.45f;
    EXPECT_EQ(MP_IsKernelActive("MP_calcPixelGradationLagrange", &p), 1);

    MP_ClearParams(&p);
    for (int k = 0; k < 8; ++k) p.p[k][0] = 0.5f;
    EXPECT_EQ(MP_IsKernelActive("MP_calcPixelColorPalette", &p), 0);
    EXPECT_EQ(MP_IsKernelActive("MP_calcPixelBWcorrection", &p), 0);
    p.p[7][0] = 0.5002f;  // inside 0.499..0.501 but outside 0.4999..0.5001
    EXPECT_EQ(MP_IsKernelActive("MP_calcPixelColorPalette", &p), 0);
    EXPECT_EQ(MP_IsKernelActive("MP_calcPixelBWcorrection", &p), 1);

    MP_ClearParams(&p);
    p.p[0][0] = 0.35385185f;
    EXPECT_EQ(MP_IsKernelActive("MP_calcPixelColorTemperature", &p), 0);
    p.p[1][0] = 0.25f;
    EXPECT_EQ(MP_IsKernelActive("MP_calcPixelLocalContrast", &p), 0);
    EXPECT_EQ(MP_IsKernelActive("MP_calcPixelSoftContrast", &p), 1);
    p.p[1][0] = 0.5f;
    EXPECT_EQ(MP_IsKernelActive("MP_calcPixelSoftContrast", &p), 0);

    // A name no row mentions, and a slider that is not a number, are active.
    EXPECT_EQ(MP_IsKernelActive("MP_calcPixelNoSuchKernel", &p), 1);
    MP_ClearParams(&p);
    p.p[0][0] = NAN;
    EXPECT_EQ(MP_IsKernelActive("MP_calcPixelSharpen", &p), 1);
}

TEST_F(KernelProps, NamePredicates) {
    EXPECT_EQ(MP_IsGeometryKernel("MP_calcPixelWarp"), 1);
    EXPECT_EQ(MP_IsGeometryKernel("MP_calcPixelLightPaint"), 1);
    EXPECT_EQ(MP_IsGeometryKernel("MP_calcPixelColorSpaceConversion"), 0);
    EXPECT_EQ(MP_GetKernelSplineIndex("MP_calcPixelSepia"), 0);
    EXPECT_EQ(MP_GetKernelSplineIndex("MP_calcPixelSharpen"), 1);
    EXPECT_EQ(MP_GetKernelSplineIndex("MP_calcPixelDeNoiseLumHD"), 2);
    EXPECT_EQ(MP_GetKernelSplineIndex("MP_calcPixelWarp"), 3);
    EXPECT_EQ(MP_GetKernelSplineIndex("MP_calcPixelGradientSoften"), 4);
    EXPECT_EQ(MP_GetKernelSplineIndex("MP_calcPixelTMsigmoid"), 5);
    EXPECT_EQ(MP_GetKernelSplineIndex("MP_calcPixelStructureTone"), 7);
    EXPECT_EQ(MP_GetKernelSplineIndex("MP_calcPixelNoSuchKernel"), -1);
    EXPECT_FLOAT_EQ(MP_GetKernelLoopstepFactor("MP_calcPixelTMfattal"), 0.9f);
    EXPECT_FLOAT_EQ(MP_GetKernelLoopstepFactor("MP_calcPixelTMiterbrillance"), 0.9f);
    EXPECT_FLOAT_EQ(MP_GetKernelLoopstepFactor("MP_calcPixelTMsigmoid"), 1.0f);
    EXPECT_FLOAT_EQ(MP_GetKernelLoopstepFactor("MP_calcPixelNoSuchKernel"), 1.0f);
    EXPECT_EQ(MP_IsToneMappingKernel("MP_calcPixelTMsigmoid"), 1);
    EXPECT_EQ(MP_IsToneMappingKernel("MP_calcPixelLumRetinex"), 1);
    EXPECT_EQ(MP_IsMaskKernel("MP_calcPixelMaskArtifacts"), 1);
    EXPECT_EQ(MP_IsMaskKernel("MP_calcPixelMaskLocalContrast"), 0);
    EXPECT_EQ(MP_IsMaskRemoveKernel("MP_calcPixelMaskRemove"), 1);
    EXPECT_EQ(MP_IsMaskRemoveKernel("MP_calcPixelMaskDetail"), 0);
    EXPECT_EQ(MP_IsOriginalBlendKernel("MP_calcPixelDeNoiseRecover"), 1);
    EXPECT_EQ(MP_IsOriginalBlendKernel("MP_calcPixelOriginalBlend"), 1);
    EXPECT_EQ(MP_IsOriginalBlendKernel("MP_calcPixelDeNoiseColor"), 0);
    // Prefix selection: the first 19 characters of MaskDeNoiseLumHD select two literals.
    EXPECT_EQ(MP_GetKernelSplineIndex(std::string("MP_calcPixelMaskDeNoiseLumHD").substr(0, 19).c_str()), 7);
}

TEST_F(KernelProps, CpuOnlyAndFlags) {
    g_forceCpuFlags[MP_FORCECPU_SHARPEN] = 0;
    EXPECT_EQ(MP_IsCpuOnlyKernel("MP_calcPixelSharpen"), 1);
    EXPECT_EQ(MP_IsCpuOnlyKernel("MP_calcPixelReExposePicture"), 1);
    EXPECT_EQ(MP_IsCpuOnlyKernel("MP_calcPixelDeNoiseLumIterHD"), 1);
    EXPECT_EQ(MP_IsCpuOnlyKernel("MP_calcPixelMaskDeNoiseLumHD"), 1);
    EXPECT_EQ(MP_IsCpuOnlyKernel("MP_calcPixelDeNoiseLumHD"), 0);
    g_forceCpuFlags[MP_FORCECPU_DENOISELUMHD] = 1;
    EXPECT_EQ(MP_IsCpuOnlyKernel("MP_calcPixelDeNoiseLumHD"), 1);
    EXPECT_EQ(MP_IsCpuOnlyKernel("MP_calcPixelColorSpaceConversion"), 0);
    g_forceCpuFlags[MP_FORCECPU_COLORSPACECONVERSION] = 1;
    EXPECT_EQ(MP_IsCpuOnlyKernel("MP_calcPixelColorSpaceConversion"), 1);
    for (const char* k : {"MP_calcPixelWarp", "MP_calcPixelHDRfocusstacklin", "MP_calcPixelHDRfocusstackmce",
                          "MP_calcPixelRadialBlur", "MP_calcPixelNoSuchKernel"})
        EXPECT_EQ(MP_IsCpuOnlyKernel(k), 0) << k;
    for (const char* k : {"MP_calcPixelHDRfocusstackpsflum", "MP_calcPixelHDRfocusstackpyramidvar",
                          "MP_calcPixelHDRlinBlurHorVer"})
        EXPECT_EQ(MP_IsCpuOnlyKernel(k), 1) << k;
    // Every kernel of the table is either CPU-only or one of the 22 that may leave the CPU.
    int deviceCapable = 0;
    for (u32& f : g_forceCpuFlags) f = 0;
    for (int i = 0; i < MP_KERNEL_TABLE_SIZE; ++i) deviceCapable += MP_IsCpuOnlyKernel(MP_GetKernelTable()[i].name) == 0;
    EXPECT_EQ(deviceCapable, 22);
}

TEST_F(KernelProps, Radius) {
    p.p[0][0] = 0.5f;
    p.previewscalingfactor = 0.25f;
    EXPECT_EQ(MP_GetKernelRadius("MP_calcPixelTMfattal", &p), 62);
    p.previewscalingfactor = 1.0f;
    EXPECT_EQ(MP_GetKernelRadius("MP_calcPixelTMfattal", &p), 250);
    p.p[0][0] = 1.0f;
    EXPECT_EQ(MP_GetKernelRadius("MP_calcPixelDeNoiseColor", &p), 16);
    EXPECT_EQ(MP_GetKernelRadius("MP_calcPixelChromaticAberration", &p), 30);
    EXPECT_EQ(MP_GetKernelRadius("MP_calcPixelRadialBlur", &p), 200);
    p.p[0][0] = 12.7f;
    EXPECT_EQ(MP_GetKernelRadius("MP_calcPixelHDRlinBlurHorVer", &p), 12);
    p.p[0][0] = 0.0f;
    EXPECT_EQ(MP_GetKernelRadius("MP_calcPixelLocalContrast", &p), 0);
    p.previewscalingfactor = 0.5f;
    EXPECT_EQ(MP_GetKernelRadius("MP_calcPixelStyleOrton", &p), 50);
    EXPECT_EQ(MP_GetKernelRadius("MP_calcPixelDirBlur", &p), 250);
    EXPECT_EQ(MP_GetKernelRadius("MP_calcPixelPaintbrush", &p), 2);
    EXPECT_EQ(MP_GetKernelRadius("MP_calcPixelBokehBlur", &p), 256);
    EXPECT_EQ(MP_GetKernelRadius("MP_calcPixelU2HDLumSharpen", &p), 100);
    EXPECT_EQ(MP_GetKernelRadius("MP_calcPixelManualRGBpoint", &p), 0);
    EXPECT_EQ(MP_GetKernelRadius("MP_calcPixelGradationLagrange", &p), 500);
    EXPECT_EQ(MP_GetKernelRadius("MP_calcPixelLogGradationLagrange", &p), 0);
    EXPECT_EQ(MP_GetKernelRadius("MP_calcPixelNoSuchKernel", &p), 500);
    // A slider far outside 0..1 saturates instead of overflowing.
    p.p[0][0] = 1e30f;
    EXPECT_EQ(MP_GetKernelRadius("MP_calcPixelHDRlinBlurHorVer", &p), 2147483647);
}

TEST_F(KernelProps, GeometryIndexAndClass) {
    EXPECT_EQ(MP_GetKernelGeometryIndex("MP_calcPixelMaskRemove"), 1);
    EXPECT_EQ(MP_GetKernelGeometryIndex("MP_calcPixelSharpen"), 3);
    EXPECT_EQ(MP_GetKernelGeometryIndex("MP_calcPixelTMfattal"), 7);
    EXPECT_EQ(MP_GetKernelGeometryIndex("MP_calcPixelRGBTransform"), 10);
    EXPECT_EQ(MP_GetKernelGeometryIndex("MP_calcPixelColorSpaceConversion"), -1);
    EXPECT_EQ(MP_GetKernelGeometryIndex("MP_calcPixelHDRaverage"), -1);
    EXPECT_EQ(MP_GetKernelClass("MP_calcPixelTMitercontrast"), 1);
    EXPECT_EQ(MP_GetKernelClass("MP_calcPixelTMfattal"), 2);
    EXPECT_EQ(MP_GetKernelClass("MP_calcPixelDeNoiseLumUHD"), 3);
    EXPECT_EQ(MP_GetKernelClass("MP_calcPixelUHDLumSharpen"), 3);
    EXPECT_EQ(MP_GetKernelClass("MP_calcPixelLightWindow"), 3);
    EXPECT_EQ(MP_GetKernelClass("MP_calcPixelHDRaverage"), 3);
    EXPECT_EQ(MP_GetKernelClass("MP_calcPixelNoSuchKernel"), 3);
}

TEST_F(KernelProps, HDFilterBorderAndPackSize) {
    struct Case {
        const char* name;
        float quality;
        int border;
    } cases[] = {
        {"MP_calcPixelDeNoiseLumHD", 0.0f, 64},  {"MP_calcPixelDeNoiseLumHD", 0.25f, 32},
        {"MP_calcPixelHDLumSharpen", 0.5f, 16},  {"MP_calcPixelDeNoiseHD", 0.7f, 8},
        {"MP_calcPixelHDSharpen", 1.0f, 4},      {"MP_calcPixelDeNoiseUHD", 0.3f, 4},
        {"MP_calcPixelDeNoiseU2HD", 0.2f, 16},   {"MP_calcPixelU2HDLumSharpen", 0.3f, 8},
        {"MP_calcPixelMaskDeNoiseLumHD", 0.0f, 0}, {"MP_calcPixelSharpen", 0.0f, 0},
    };
    for (const Case& c : cases) {
        p.p[1][0] = c.quality;
        EXPECT_EQ(MP_GetHDFilterBorder(c.name, &p), c.border) << c.name << " " << c.quality;
    }
    MP_ClearParams(&p);
    p.unit_kernel_multiplier = 0.5f;
    p.kernel_exponent = 4.0f;
    EXPECT_EQ(MP_GetKernelPixelsPerPack("MP_calcPixelColorSpaceConversion", &p), 8192 * 128);  // r = 0
    p.p[0][0] = 0.2f;
    p.previewscalingfactor = 1.0f;  // TMfattal: radius 100, r = 50 -> 80, x 2.5 = 200
    EXPECT_EQ(MP_GetKernelPixelsPerPack("MP_calcPixelTMfattal", &p), 8192 * 200);
    p.p[0][0] = 0.02f;  // radius 10, r = 5 -> 112 x 2.5 = 280 -> 256
    EXPECT_EQ(MP_GetKernelPixelsPerPack("MP_calcPixelTMfattal", &p), 8192 * 256);
    p.p[1][0] = 0.0f;  // the HD border replaces the factor
    EXPECT_EQ(MP_GetKernelPixelsPerPack("MP_calcPixelDeNoiseLumHD", &p), 8192 * 64);
}

}  // namespace
