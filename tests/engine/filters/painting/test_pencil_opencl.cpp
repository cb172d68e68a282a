// The compiled twin of the pencil drawing on an OpenCL CPU device (PoCL), whole and in stripes,
// against a reference of its own definition (within one step almost everywhere).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../filter_test_util.h"

namespace {

class PencilOpenCL : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        MP_Init("", 8, 1920, 1080);
        MP_UI_SetLuminanceWeights(0.2125f, 0.7154f, 0.0721f);
        manager = OpenCLManager::instance();
        available = manager->loadLibrary() && manager->setMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU) == 0 &&
                    MP_UI_GetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU) > 0 &&
                    manager->init(MP_CALCMODE_OPENCL_CPU) == 0 && manager->isInitialised(MP_CALCMODE_OPENCL_CPU);
        deviceBytes = MP_UI_GetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU);
    }
    static void TearDownTestSuite() { OpenCLManager::destroyInstance(); }
    void SetUp() override {
        if (!available) GTEST_SKIP() << "no OpenCL CPU device";
        MP_UI_SetCalcForceMode(MP_CALCMODE_NONE);
        MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU, deviceBytes);
        MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_GPU, 0.0);
        MP_UI_SetUnitKernelMultiplier(0.5f);
        MP_UI_SetMaxPixelPerKernelPack(8192);
        MP_UI_SetDebugOutput(1);
        for (u32& f : g_forceCpuFlags) f = 0;
    }
    static OpenCLManager* manager;
    static bool available;
    static double deviceBytes;
};
OpenCLManager* PencilOpenCL::manager = nullptr;
bool PencilOpenCL::available = false;
double PencilOpenCL::deviceBytes = 0.0;

// The twin's definition: mean |lum0 - lum1|^(e1 + 0.001) over the window of the record's rows,
// line = ((mean - 0.4) / 0.6)^e2, out = c (1 - v) + (1 - line) v with the curve v = 1.
std::vector<u16> Reference(const std::vector<u16>& src, int W, int H, const Params& p) {
    const float e1 = 1.0f - (0.74f + 0.16f * p.p[0][0]), e2 = (1.0f - p.p[1][0]) * 0.5f + 0.4f;
    const int r = std::max((int)(p.previewscalingfactor * 25.0f * p.unit_kernel_multiplier), 2);
    auto lum = [&](int x, int y) {
        const u16* s = &src[((size_t)y * W + x) * 3];
        return p.lumr * (s[0] * 1.5259022e-5f) + p.lumg * (s[1] * 1.5259022e-5f) + p.lumb * (s[2] * 1.5259022e-5f);
    };
    std::vector<u16> out(src.size());
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const float l0 = lum(x, y);
            float s = 0.0f;
            int n = 0;
            for (int dy = std::max(-r, -y); dy <= std::min(r, H - 1 - y); ++dy) {
                const int hw = p.lx[500 + dy];
                for (int dx = std::max(-hw, -x); dx <= std::min(hw, W - 1 - x); ++dx, ++n)
                    s += std::pow(std::fabs(l0 - lum(x + dx, y + dy)), e1 + 0.001f);
            }
            const float a = (s / (float)n - 0.4f) / 0.6f;
            const float line = a < 0.0f ? 0.0f : std::pow(a, e2);
            for (int k = 0; k < 3; ++k) out[((size_t)y * W + x) * 3 + k] = (u16)((1.0f - line) * 65535.0f);
        }
    return out;
}

}  // namespace

TEST_F(PencilOpenCL, TwinWholeAndStriped) {
    // Two stripes of the striped run: a whole one below the top border and a short one with its
    // neighbour rows above, cut at the bottom border. Its device limit (2.6 MB) lies below the
    // image's two buffers and above what a stripe needs.
    const int w = 300, h = 760;
    std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 7, 65535);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((x / 20 + y / 20) % 2 == 0)
                for (int k = 0; k < 3; ++k) src[((size_t)y * w + x) * 3 + k] = 30000;
    for (bool striped : {false, true}) {
        SCOPED_TRACE(striped ? "striped" : "whole");
        if (striped) MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU, 2.6e6);
        Params p = FilterParams();
        MP_FillParamsFromSettings(&p);
        p.previewscalingfactor = 0.2f;
        p.p[0][0] = 0.75f;
        p.p[1][0] = 0.0f;
        FlatCurve(&p, 2, 1.0f);
        p.p[3][1] = 100.0f;
        std::vector<u16> in = src, out(src.size(), 7);
        testing::internal::CaptureStdout();
        ASSERT_EQ(manager->executeKernel("MP_calcPixelPencilPaint", w, h, in.data(), out.data(), 6, 6, &p, -1, 0.0f,
                                         1.0f, 1, 1),
                  MP_SUCCESS);
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_NE(log.find("MP_calcPixelPencilPaint/OCL_CPU/"), std::string::npos) << log;
        EXPECT_NE(log.find(striped ? "zerlegt" : "komplett"), std::string::npos) << log;
        // The entry filled the window rows into the record. The device's pow (a few ulp) and its
        // contracted products move a few sums of about 25 powers by a hair: almost every sample
        // agrees within one step, none by more than 8.
        const std::vector<u16> ref = Reference(src, w, h, p);
        size_t off = 0;
        for (size_t i = 0; i < ref.size(); ++i) off += std::abs((int)ref[i] - (int)out[i]) > 1;
        EXPECT_LE(off, ref.size() / 1000);
        EXPECT_LE(MaxDiff(out, ref), 8);
        EXPECT_EQ(out[0 + 3 * 5], 65535) << "flat paper stays white";
    }
}
