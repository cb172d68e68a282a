// The per-kernel entry without an OpenCL device: what it fills into Params, which kernels it
// skips, which path and mode it takes, the row widths of the kernel and the timing line.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "mp_engine.h"

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

class KernelEntry : public ::testing::Test {
protected:
    void SetUp() override {
        MP_Init("", 4, 1920, 1080);
        MP_UI_SetDebugOutput(1);  // the timing lines these tests read are diagnostics
        MP_ClearParams(&p);
        MP_FillParamsFromSettings(&p);
        manager.setLibraryName("LumoraNoSuchOpenCLLibrary");
    }
    void TearDown() override { MP_UI_SetDebugOutput(0); }
    int run(const char* name, int w, int h, u16* src, u16* dst, std::string* out) {
        CaptureStdout();
        const int r = manager.executeKernel(name, w, h, src, dst, 6, 6, &p, -1, 0, 1, 1, 1);
        *out = GetCapturedStdout();
        return r;
    }
    OpenCLManager manager;
    Params p;
};

TEST_F(KernelEntry, InactiveKernelReturnsAtOnce) {
    MP_UI_SetVideoDuration(12.5f);
    std::vector<u16> img(16 * 3, 321);
    std::string out;
    EXPECT_EQ(run("MP_calcPixelSharpen", 4, 4, img.data(), img.data(), &out), 0);
    EXPECT_EQ(out, "");
    EXPECT_FLOAT_EQ(p.videodurationinseconds, 12.5f);
    EXPECT_EQ(p.width, 0);  // nothing after the activity test is filled
    for (u16 v : img) EXPECT_EQ(v, 321);
}

TEST_F(KernelEntry, FillsTheEngineFieldsOfParams) {
    p.p[0][0] = 0.5f;  // Sharpen active
    const float curve[12] = {0, 0, 0.25f, 0.3f, 0.5f, 0.5f, 0.75f, 0.7f, 1, 1, 1, 1};
    for (int i = 0; i < 12; ++i) p.p[1][i] = curve[i];
    p.p[3][8 * 5] = 1.0f;  // region set 5 of the region slot (3) in use
    p.p[3][8 * 2] = NAN;   // a NaN kind counts as in use too
    p.lx[0] = 99;
    MP_UI_SetPanoramaMode(1);
    std::vector<u16> img(20 * 10 * 3, 5);
    std::string out;
    // The sharpen driver runs; its region preparation then counts the two region sets in use.
    EXPECT_EQ(run("MP_calcPixelSharpen", 20, 10, img.data(), img.data(), &out), MP_SUCCESS);
    EXPECT_EQ(p.geometry_needed, 2);
    EXPECT_EQ(p.width, 20);
    EXPECT_EQ(p.height, 10);
    EXPECT_EQ(p.y_offset, 0);
    EXPECT_EQ(p.panoramamode, 1);
    EXPECT_FLOAT_EQ(p.unit_kernel_multiplier, 0.5f);
    EXPECT_FLOAT_EQ(p.gpu_loopstep_mulitplier, 1.0f * 0.65f * 17.5f);
    EXPECT_FLOAT_EQ(p.cpu_loopstep_mulitplier, p.gpu_loopstep_mulitplier);
    EXPECT_FLOAT_EQ(p.xp[1], -0.01f);
    EXPECT_FLOAT_EQ(p.xp[2], 0.25f);
    EXPECT_FLOAT_EQ(p.xp[6], 1.01f);
    EXPECT_FLOAT_EQ(p.a[2], 0.3f);
    // Radius 1, K = max(1, trunc(1 x 0.5)) = 1.
    EXPECT_EQ(p.lx[0], 0);
    EXPECT_EQ(p.lx[499], 1);
    EXPECT_EQ(p.lx[500], 1);
    EXPECT_EQ(p.lx[501], 1);
    EXPECT_EQ(p.lx_max, 1);
    EXPECT_TRUE(std::regex_search(out, std::regex(R"(^ {0,10}\d+\.\d{4} ms MP_calcPixelSharpen/CPU/komplett\(1,500\),Err:0\n$)")))
        << out;
    // Tone-mapping kernels scale the loop step by 0.9.
    MP_ClearParams(&p);
    p.p[0][0] = 0.5f;
    run("MP_calcPixelTMfattal", 20, 10, img.data(), img.data(), &out);
    EXPECT_FLOAT_EQ(p.gpu_loopstep_mulitplier, 0.9f * 0.65f * 17.5f);
    EXPECT_EQ(p.geometry_needed, 0);
}

TEST_F(KernelEntry, KernelRowWidths) {
    p.kernel_exponent = 4.0f;
    OpenCLManager::setKernelWidths(10, &p);
    EXPECT_EQ(p.lx[500], 11);
    EXPECT_EQ(p.lx[499], 5);
    EXPECT_EQ(p.lx[501], 5);
    for (int i : {497, 498, 502, 503}) EXPECT_EQ(p.lx[i], 3) << i;
    for (int i : {490, 491, 495, 496, 504, 505, 510}) EXPECT_EQ(p.lx[i], 1) << i;
    EXPECT_EQ(p.lx[489], 0);
    EXPECT_EQ(p.lx_max, 11);
    OpenCLManager::setKernelWidths(501, &p);
    EXPECT_EQ(p.lx_max, 501);
    for (int i = 0; i < 1001; ++i) ASSERT_EQ(p.lx[i], 0);
}

TEST_F(KernelEntry, RejectsWhatCannotRun) {
    std::vector<u16> img(12, 1);
    std::string out;
    EXPECT_EQ(run("", 2, 2, img.data(), img.data(), &out), MP_UNKNOWNKERNEL);
    EXPECT_EQ(run(nullptr, 2, 2, img.data(), img.data(), &out), MP_UNKNOWNKERNEL);
    const std::string longName = "MP_calcPixelColorSpaceConversion" + std::string(300, 'x');
    EXPECT_EQ(run(longName.c_str(), 2, 2, img.data(), img.data(), &out), MP_UNKNOWNKERNEL);
    EXPECT_EQ(run("MP_calcPixelColorSpaceConversion", 2, 2, nullptr, img.data(), &out), MP_ZEROPOINTER);
    EXPECT_EQ(run("MP_calcPixelColorSpaceConversion", 0, 2, img.data(), img.data(), &out), MP_NORESOLUTION);
    CaptureStdout();
    EXPECT_EQ(manager.executeKernel("MP_calcPixelColorSpaceConversion", 2, 2, img.data(), img.data(), 6, 6, nullptr,
                                    -1, 0, 1, 1, 1),
              MP_ZEROPOINTER);
    GetCapturedStdout();
    MP_UI_SetAbort(1);
    EXPECT_EQ(run("MP_calcPixelColorSpaceConversion", 2, 2, img.data(), img.data(), &out), MP_ABORTED);
    MP_UI_SetAbort(0);
    for (u16 v : img) EXPECT_EQ(v, 1);
}

TEST_F(KernelEntry, ModeChoice) {
    // A device large enough for anything, but never initialised (no library): the OpenCL mode is
    // chosen, every OpenCL call fails and the CPU computes the result.
    MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU, 1e12);
    std::vector<u16> img(64 * 64 * 3, 1000);
    for (int j = 0; j < 9; ++j) p.p[3][j] = p.p[4][j] = (j % 4 == 0) ? 1.0f : 0.0f;
    p.p[4][0] = 0.5f;
    std::string out;
    EXPECT_EQ(run("MP_calcPixelColorSpaceConversion", 64, 64, img.data(), img.data(), &out), 0);
    EXPECT_NE(out.find("ERROR checkErr: clCreateBuffer (-59)"), std::string::npos) << out;
    EXPECT_NE(out.find("/CPU/komplett"), std::string::npos) << out;
    EXPECT_EQ(img[0], 500);
    EXPECT_EQ(MP_UI_GetCalcMode(), MP_CALCMODE_CPU);  // the mode the call used last
    // More pixels than OpenCL may take: the OpenCL modes are not considered (the flag overlay
    // with its texture slot empty fails before it touches a pixel, so a small buffer will do).
    MP_ClearParams(&p);
    MP_FreeTexture(360);
    EXPECT_EQ(run("MP_calcPixelFlags", 30000, 30000, img.data(), img.data(), &out), MP_OUTOFMEMORY);
    EXPECT_EQ(out.find("ERROR"), std::string::npos) << out;
    EXPECT_NE(out.find("/CPU/komplett"), std::string::npos) << out;
    // A CPU-only kernel never leaves the CPU, whatever the force mode.
    MP_UI_SetCalcForceMode(MP_CALCMODE_OPENCL_CPU);
    p.p[0][0] = 0.5f;
    EXPECT_EQ(run("MP_calcPixelSharpen", 64, 64, img.data(), img.data(), &out), MP_SUCCESS);
    EXPECT_EQ(out.find("ERROR"), std::string::npos) << out;
    // Timing output off: no line.
    MP_UI_SetDebugOutput(0);
    EXPECT_EQ(run("MP_calcPixelSharpen", 64, 64, img.data(), img.data(), &out), MP_SUCCESS);
    EXPECT_EQ(out, "");
}

}  // namespace
