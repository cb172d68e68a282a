// The exposure kernels of the kernel source against their CPU drivers on an OpenCL CPU device
// (PoCL): the device computes the powers per pixel, the drivers through tables, so the two
// agree up to the table quantisation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../filter_test_util.h"

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

// The re-exposure is a CPU-only kernel for the dispatcher; its device version is reached under a
// test name.
const char* const kReExposeWrapper = R"CL(
__kernel void MP_calcPixelTestReExpose(const uint sizex, const uint sizey, __global const ushort* source,
                                       __global ushort* dest, STRUCTTYPE const struct Params* params)
{
    MP_calcPixelReExposePicture(sizex, sizey, source, dest, params);
}
)CL";

class ExposureOpenCL : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        MP_Init("", 8, 1920, 1080);
        OpenCLManager* m = OpenCLManager::instance();
        m->setExtraKernelSource(QByteArray(kReExposeWrapper));
        available = m->loadLibrary() && m->setMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU) == 0 &&
                    MP_UI_GetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU) > 0 && m->init(MP_CALCMODE_OPENCL_CPU) == 0 &&
                    m->isInitialised(MP_CALCMODE_OPENCL_CPU);
    }
    static void TearDownTestSuite() { OpenCLManager::destroyInstance(); }
    void SetUp() override {
        if (!available) GTEST_SKIP() << "no OpenCL CPU device";
        MP_UI_SetAbort(0);
        MP_UI_SetCalcForceMode(MP_CALCMODE_OPENCL_CPU);
        MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_GPU, 0.0);
        MP_UI_SetDebugOutput(1);
        for (u32& f : g_forceCpuFlags) f = 0;
    }
    void TearDown() override {
        MP_UI_SetCalcForceMode(MP_CALCMODE_NONE);
        MP_UI_SetDebugOutput(0);
    }
    static bool available;
};
bool ExposureOpenCL::available = false;

// A smooth ramp with every sample value class: black, deep shadows, mid-tones and white.
std::vector<u16> Ramp(int w, int h) {
    std::vector<u16> v((size_t)w * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                v[((size_t)y * w + x) * 3 + c] = (u16)std::min(65535, (x * 65535 / (w - 1) + c * 7000 + y * 300) % 65536);
    return v;
}

}  // namespace

TEST_F(ExposureOpenCL, TwinsMatchTheDriversUpToTheTables) {
    struct Case {
        const char* kernel;
        const char* device;
        float p0, p1;
        int tolerance;  // table quantisation: the gain or curve at the nearest 16-bit index
    };
    const Case cases[] = {
        {"MP_calcPixelReExposePicture", "MP_calcPixelTestReExpose", 0.5f, 1.0f, 2},
        {"MP_calcPixelReExposePicture", "MP_calcPixelTestReExpose", 0.8f, 0.2f, 2},
        {"MP_calcPixelSyntheticExposePicture", "MP_calcPixelSyntheticExposePicture", 0.75f, 0.0f, 40},
        {"MP_calcPixelSyntheticExposePicture", "MP_calcPixelSyntheticExposePicture", 0.2f, 0.0f, 40},
        {"MP_calcPixelSyntheticExposePicture", "MP_calcPixelSyntheticExposePicture", 0.5f, 0.0f, 1},
    };
    const int w = 256, h = 16;
    const std::vector<u16> src = Ramp(w, h);
    for (const Case& c : cases) {
        Params p = FilterParams();
        MP_FillParamsFromSettings(&p);
        p.lumr = 0.2125f, p.lumg = 0.7154f, p.lumb = 0.0721f;
        p.p[0][0] = c.p0;
        p.p[1][0] = c.p1;
        Params q = p;
        std::vector<u16> in = src, cpu(src.size()), dev(src.size(), 5);
        ASSERT_EQ(MP_ExecuteKernelCPU(c.kernel, w, h, in.data(), cpu.data(), 6, 6, &q, -1, 0.0f, 1.0f), MP_SUCCESS);
        q = p;
        CaptureStdout();
        const int rc = OpenCLManager::instance()->executeKernel(c.device, w, h, in.data(), dev.data(), 6, 6, &q, -1,
                                                                0.0f, 1.0f, 1, 1);
        const std::string out = GetCapturedStdout();
        ASSERT_EQ(rc, MP_SUCCESS) << c.kernel;
        EXPECT_NE(out.find("OCL_CPU"), std::string::npos) << c.kernel << ": " << out;
        EXPECT_EQ(out.find("ERROR"), std::string::npos) << out;
        EXPECT_LE(MaxDiff(cpu, dev), c.tolerance) << c.kernel << " " << c.p0 << " -> " << c.p1;
    }
}
