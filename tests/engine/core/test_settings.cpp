/*
 * Checks the engine's process-wide settings: the values MP_Init sets, the limits and fallbacks of
 * the setters, and the values derived from them, such as colours, fitted sizes and video time. The
 * fixture runs MP_Init before each of its tests, so most tests change settings without putting
 * them back. The debug switch is an exception, as it survives MP_Init.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "mp_engine.h"

namespace {

class EngineSettings : public ::testing::Test {
protected:
    // Four threads and a 1920 x 1080 screen are the inputs that StartupValues expects to read
    // back.
    void SetUp() override { MP_Init("", 4, 1920, 1080); }
};

TEST_F(EngineSettings, StartupValues) {
    EXPECT_EQ(MP_UI_GetThreadCount(), 4);
    EXPECT_EQ(MP_UI_GetScreenWidth(), 1920);
    EXPECT_EQ(MP_UI_GetScreenHeight(), 1080);
    EXPECT_EQ(MP_UI_GetCalcMode(), MP_CALCMODE_NONE);
    EXPECT_EQ(MP_UI_GetCalcForceMode(), MP_CALCMODE_NONE);
    EXPECT_EQ(MP_UI_GetMaxPixelPerKernelPack(), 8192);
    EXPECT_EQ(MP_UI_GetLoopStep(), 1);
    EXPECT_FLOAT_EQ(MP_UI_GetKernelExponent(), 4.0f);
    EXPECT_FLOAT_EQ(MP_UI_GetUnitKernelMultiplier(), 0.5f);
    EXPECT_FLOAT_EQ(MP_UI_GetSampleRate(), 0.65f);
    float r, g, b;
    MP_UI_GetLuminanceWeights(&r, &g, &b);
    // Green takes the rounding remainder, so the three weights add up to 1.
    EXPECT_FLOAT_EQ(r, 0.3333f);
    EXPECT_FLOAT_EQ(g, 0.3334f);
    EXPECT_FLOAT_EQ(b, 0.3333f);
    EXPECT_FLOAT_EQ(MP_UI_GetTMEdgeProtectExp(), 1.0f);
    EXPECT_FLOAT_EQ(MP_UI_GetTMEdgeProtectMul(), 0.0f);
    EXPECT_FLOAT_EQ(MP_UI_GetGamma(), 2.2f);
    EXPECT_FLOAT_EQ(MP_UI_GetPreviewSize(), 1.0f);
    EXPECT_FLOAT_EQ(MP_UI_GetPreviewScalingFactor(), 1.0f);
    EXPECT_EQ(MP_UI_GetPreviewReduction(), 1);
    EXPECT_EQ(MP_UI_GetMarkerSize(), 4);
    EXPECT_EQ(MP_UI_GetBackgroundColor(), 0x2E2E2E);
    EXPECT_EQ(MP_UI_GetHighlightColor(), 0x5E5E5E);
    EXPECT_EQ(MP_UI_GetGridColor(1), 0x8F8F8F);
    EXPECT_EQ(MP_UI_GetAlignMTBSize(), 4);
    EXPECT_EQ(MP_UI_GetDeGhostFlag(), 1);
    EXPECT_EQ(MP_UI_GetCompressionLevel(), 1);
    EXPECT_EQ(MP_UI_GetFilmTypePrePost(), 1);
    EXPECT_EQ(MP_UI_GetStencilActive(), 1);
    // Debug output is off until a setting switches it on, and a restart keeps that switch.
    for (int debug : {1, 0}) {
        // The loop ends with 0, which leaves the surviving switch off for later tests.
        MP_UI_SetDebugOutput(debug);
        // Standard output is captured and dropped, so anything MP_Init prints with debug output on
        // stays out of the test log.
        testing::internal::CaptureStdout();
        MP_Init("", 4, 1920, 1080);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(MP_UI_GetDebugOutput(), debug);
    }
    EXPECT_EQ(MP_UI_GetAbort(), 0);
    EXPECT_EQ(MP_UI_GetProgressBarUpdateDelayTime(), 250);
    EXPECT_FLOAT_EQ(MP_UI_GetVideoFrameRate(), 30.0f);
    EXPECT_FLOAT_EQ(MP_UI_GetLatitudeGammaExponent(), 1.7f);
    int i = 0;
    float f[12];
    // One integer and twelve floats come back through pointers; only the first two floats start at
    // a value other than zero.
    MP_UI_GetAutoAdaptSettings(&i, &f[0], &f[1], &f[2], &f[3], &f[4], &f[5], &f[6], &f[7], &f[8], &f[9], &f[10],
                               &f[11]);
    EXPECT_EQ(i, 4);
    EXPECT_FLOAT_EQ(f[0], 3.0f);
    EXPECT_FLOAT_EQ(f[1], 1.0f);
    for (int k = 2; k < 12; ++k) EXPECT_FLOAT_EQ(f[k], 0.0f);
}

TEST_F(EngineSettings, ThreadCountIsClamped) {
    // The thread count is held between 1 and 64, so 0 is raised and 128 is cut.
    MP_Init("", 0, 1, 1);
    EXPECT_EQ(MP_UI_GetThreadCount(), 1);
    MP_Init("", 128, 1, 1);
    EXPECT_EQ(MP_UI_GetThreadCount(), 64);
}

TEST_F(EngineSettings, InitRestoresStartupValues) {
    // Each value set here differs from its startup value, otherwise the checks after MP_Init would
    // prove nothing.
    MP_UI_SetGamma(3.0f);
    MP_UI_SetAbort(1);
    MP_UI_SetBatchMode(1);
    MP_Init("", 2, 1, 1);
    EXPECT_FLOAT_EQ(MP_UI_GetGamma(), 2.2f);
    EXPECT_EQ(MP_UI_GetAbort(), 0);
    EXPECT_EQ(MP_UI_GetBatchMode(), 0);
}

TEST_F(EngineSettings, CalcModeFallsBackToAvailableModes) {
    // Neither OpenCL mode has a memory size yet, so mode 3 and the higher number 7 both end at the
    // plain CPU mode.
    MP_UI_SetCalcMode(3);
    EXPECT_EQ(MP_UI_GetCalcMode(), MP_CALCMODE_CPU);
    MP_UI_SetCalcMode(7);
    EXPECT_EQ(MP_UI_GetCalcMode(), MP_CALCMODE_CPU);
    // A nonzero memory size makes a mode available. With only slot 2 filled, a request for 3 steps
    // down to OpenCL on the CPU; once slot 3 is filled, the same request is granted.
    MP_UI_SetMaxMemAllocSize(2, 1e9);
    MP_UI_SetCalcMode(3);
    EXPECT_EQ(MP_UI_GetCalcMode(), MP_CALCMODE_OPENCL_CPU);
    MP_UI_SetMaxMemAllocSize(3, 1e9);
    MP_UI_SetCalcMode(3);
    EXPECT_EQ(MP_UI_GetCalcMode(), MP_CALCMODE_OPENCL_GPU);
    MP_UI_SetCalcMode(1);
    EXPECT_EQ(MP_UI_GetCalcMode(), MP_CALCMODE_CPU);
    // A size of zero withdraws the mode again. The request for 2 drops to the CPU although slot 3
    // is still filled, so the fallback goes down and not up.
    MP_UI_SetMaxMemAllocSize(2, 0);
    MP_UI_SetCalcMode(2);
    EXPECT_EQ(MP_UI_GetCalcMode(), MP_CALCMODE_CPU);
    MP_UI_SetMaxMemAllocSize(1, 1073741824.0);
    // The result is in millions at 12 bytes per pixel: 1073741824 / 12 = 89478485.
    EXPECT_NEAR(MP_UI_GetMaxPictureSize(1), 89.478, 0.001);
}

TEST_F(EngineSettings, SetterRules) {
    float r, g, b;
    // All-zero weights have no sum to divide by and are kept as zeros.
    MP_UI_SetLuminanceWeights(0, 0, 0);
    MP_UI_GetLuminanceWeights(&r, &g, &b);
    EXPECT_EQ(r + g + b, 0.0f);
    // Weights are divided by their sum, 4 here, giving 0.5, 0.25 and 0.25. A null output pointer
    // is allowed and skipped.
    MP_UI_SetLuminanceWeights(2, 1, 1);
    MP_UI_GetLuminanceWeights(&r, nullptr, &b);
    EXPECT_FLOAT_EQ(r, 0.5f);
    EXPECT_FLOAT_EQ(b, 0.25f);

    // Out-of-range values are moved to the nearest limit, not refused. The limits shown are 0 to 1
    // for the scaling factor, at least 0.1 for the preview size, 0.01 to 9.99 for gamma and 0 to 5
    // for compression.
    MP_UI_SetPreviewScalingFactor(1.5f);
    EXPECT_FLOAT_EQ(MP_UI_GetPreviewScalingFactor(), 1.0f);
    MP_UI_SetPreviewScalingFactor(-0.2f);
    EXPECT_FLOAT_EQ(MP_UI_GetPreviewScalingFactor(), 0.0f);
    MP_UI_SetPreviewSize(0.05f);
    EXPECT_FLOAT_EQ(MP_UI_GetPreviewSize(), 0.1f);
    MP_UI_SetGamma(12.0f);
    EXPECT_FLOAT_EQ(MP_UI_GetGamma(), 9.99f);
    MP_UI_SetGamma(0.0f);
    EXPECT_FLOAT_EQ(MP_UI_GetGamma(), 0.01f);
    MP_UI_SetCompressionLevel(9);
    EXPECT_EQ(MP_UI_GetCompressionLevel(), 5);
    MP_UI_SetCompressionLevel(-3);
    EXPECT_EQ(MP_UI_GetCompressionLevel(), 0);
    MP_UI_SetTM3dIterations(-4);
    EXPECT_EQ(MP_UI_GetTM3dIterations(), 0);
    MP_UI_SetVideoFrame(-1);
    EXPECT_EQ(MP_UI_GetVideoFrame(), 0);
    MP_UI_SetVideoFrame(45);
    // 45 frames at the startup rate of 30 per second make 1.5 seconds.
    EXPECT_FLOAT_EQ(MP_GetVideoPosInSeconds(), 1.5f);

    // One strength sets two values: full protection gives multiplier 1 and exponent 0.3, against 0
    // and 1 at startup.
    MP_UI_SetTMEdgeProtect(1.0f);
    EXPECT_FLOAT_EQ(MP_UI_GetTMEdgeProtectMul(), 1.0f);
    EXPECT_FLOAT_EQ(MP_UI_GetTMEdgeProtectExp(), 0.3f);
}

TEST_F(EngineSettings, LuminancePresets) {
    float r = -1, g = -1, b = -1;
    MP_GetLuminanceWeightsPreset(2, &r, &g, &b);
    EXPECT_FLOAT_EQ(r, 0.2125f);
    EXPECT_FLOAT_EQ(g, 0.7154f);
    EXPECT_FLOAT_EQ(b, 0.0721f);
    MP_GetLuminanceWeightsPreset(3, &r, nullptr, &b);
    EXPECT_FLOAT_EQ(r, 0.299f);
    EXPECT_FLOAT_EQ(b, 0.114f);
    MP_GetLuminanceWeightsPreset(9, &r, &g, &b);
    EXPECT_FLOAT_EQ(r, 0.299f);  // unknown preset writes nothing
}

TEST_F(EngineSettings, ProgressOnlyRisesUntilReset) {
    MP_SetProgress(0.6f);
    // A lower value is dropped, so 0.6 stays. After the cut from 2.0 to 1, nothing lower could be
    // stored without the reset.
    MP_SetProgress(0.4f);
    EXPECT_FLOAT_EQ(MP_GetProgress(), 0.6f);
    MP_SetProgress(2.0f);
    EXPECT_FLOAT_EQ(MP_GetProgress(), 1.0f);
    MP_UI_ResetProgress();
    MP_SetProgress(0.4f);
    EXPECT_FLOAT_EQ(MP_GetProgress(), 0.4f);
}

// A picture size and the reduction factor in force before the call, then the fitted size and the
// factor expected afterwards.
struct FitCase {
    int w, h, factorBefore, fw, fh, factor;
};

TEST_F(EngineSettings, FitToMaxSize) {
    // The first two sizes are too large and are halved, with factor 2. The others keep their size,
    // yet the factor can still change: 400 x 300 keeps 3, while 6000 x 4000 goes from 5 to 1.
    const FitCase cases[] = {
        {40000, 30000, 1, 20000, 15000, 2},
        {30000, 30000, 1, 15000, 15000, 2},
        {400, 300, 3, 400, 300, 3},
        {6000, 4000, 5, 6000, 4000, 1},
    };
    for (const FitCase& c : cases) {
        // The factor is shared state that the fit may keep or replace, so each case sets it first.
        MP_SetPreviewReduction(c.factorBefore);
        int fw = 0, fh = 0;
        MP_FitToMaxSize(c.w, c.h, &fw, &fh);
        EXPECT_EQ(fw, c.fw) << c.w << "x" << c.h;
        EXPECT_EQ(fh, c.fh) << c.w << "x" << c.h;
        EXPECT_EQ(MP_UI_GetPreviewReduction(), c.factor) << c.w << "x" << c.h;
    }
}

TEST_F(EngineSettings, DerivedColours) {
    EXPECT_EQ(MP_UI_GetGridColor(3), 0xFFFFFF);
    // Half of the base grey 143, cut to 71, is 0x47.
    EXPECT_EQ(MP_UI_GetGridColor(0), 0x474747);
    EXPECT_EQ(MP_UI_GetGridColor(2), 0xD6D6D6);  // 143 * 150 / 100 = 214
    // (0xFF*70 + 0x2E*30)/100 = 192, (0x85*70 + 0x2E*30)/100 = 106, (0x28*70 + 0x2E*30)/100 = 41
    EXPECT_EQ(MP_UI_GetMixedBackgroundColor(), (192 << 16) | (106 << 8) | 41);
    // ((46 + 60) * 50 / 100) * 100 / 100 = 53 per channel
    EXPECT_EQ(MP_UI_GetShadedBackgroundColor(100), 0x353535);
    // 53 * 5000 / 100 = 2650 is cut to 255 per channel, and a negative percentage ends at 0.
    EXPECT_EQ(MP_UI_GetShadedBackgroundColor(5000), 0xFFFFFF);
    EXPECT_EQ(MP_UI_GetShadedBackgroundColor(-5), 0);
}

TEST(EngineErrors, NamesOfReturnCodes) {
    EXPECT_STREQ(MP_ErrorName(MP_OUTOFMEMORY), "MP_OUTOFMEMORY");
    EXPECT_STREQ(MP_ErrorName(MP_INVALIDBUFFERSIZE), "MP_INVALIDBUFFERSIZE");
    // An unknown code still yields printable text instead of a null pointer.
    EXPECT_STREQ(MP_ErrorName(12345), "___UNKNOWN___");
}

}  // namespace
