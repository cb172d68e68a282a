// The compiled twin of the warp rays on an OpenCL CPU device (PoCL) against the CPU driver.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../opencl_cpu_test.h"

namespace {

// The shared CPU-device fixture, with the luminance weights the warp's references use.
class WarpOpenCL : public OpenCLCpuTest {
protected:
    static void SetUpTestSuite() {
        OpenCLCpuTest::SetUpTestSuite();
        MP_UI_SetLuminanceWeights(0.2125f, 0.7154f, 0.0721f);
        manager = OpenCLManager::instance();
    }
    static inline OpenCLManager* manager = nullptr;
};

// Soft gradients with fine noise.
std::vector<u16> WarpNaturalImage(int w, int h) {
    std::vector<u16> v((size_t)w * h * 3);
    uint32_t s = 99u;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                s = s * 1664525u + 1013904223u;
                const float b = 0.45f + 0.3f * sinf((float)x / (9.0f + c)) * cosf((float)y / 13.0f);
                const float n = ((float)(s >> 16) / 65536.0f - 0.5f) * 0.01f;
                v[((size_t)y * w + x) * 3 + c] = (u16)(std::fmin(std::fmax(b + n, 0.0f), 1.0f) * 65535.0f);
            }
    return v;
}

}  // namespace

TEST_F(WarpOpenCL, TwinEqualsTheDriverWithinOneStep) {
    const int w = 160, h = 120;
    const std::vector<u16> src = WarpNaturalImage(w, h);
    struct Case {
        float length, glow, cx, cy;
        bool layer;
    };
    const Case cases[] = {{0.5f, 0.8f, 0.5f, 0.5f, false}, {0.2f, 0.3f, 0.1f, 0.8f, false}, {1.0f, 0.8f, 0.7f, 0.2f, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.length);
        Params p = FilterParams();
        MP_FillParamsFromSettings(&p);
        p.p[0][0] = k.length;
        p.p[1][0] = k.glow;
        p.p[2][0] = k.cx;
        p.p[2][1] = k.cy;
        for (int i = 0; i < 6; ++i) p.p[3][2 * i] = 0.2f * (float)i, p.p[3][2 * i + 1] = 0.2f * (float)i;  // diagonal
        p.p[4][0] = k.layer ? 3.0f : 0.0f;
        p.p[4][1] = k.layer ? 70.0f : 100.0f;
        std::vector<u16> cpu(src.size(), 7), dev(src.size(), 7);
        Params q = p;
        ASSERT_EQ(MP_calcPixelWarp(w, h, const_cast<u16*>(src.data()), cpu.data(), 6, 6, &q), MP_SUCCESS);
        q = p;
        testing::internal::CaptureStdout();
        ASSERT_EQ(manager->executeKernel("MP_calcPixelWarp", w, h, src.data(), dev.data(), 6, 6, &q, -1, 0.0f, 1.0f, 1, 1),
                  MP_SUCCESS);
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_NE(log.find("MP_calcPixelWarp/OCL_CPU/"), std::string::npos) << log;
        // The device evaluates the curve itself (the CPU reads its table) and may contract the
        // position steps: every sample within one step, nearly all equal.
        size_t off = 0;
        int worst = 0;
        for (size_t i = 0; i < cpu.size(); ++i) {
            const int d = std::abs((int)cpu[i] - (int)dev[i]);
            off += d > 1;
            worst = std::max(worst, d);
        }
        EXPECT_LE(off, cpu.size() / 1000) << "worst " << worst;
        EXPECT_LE(worst, 1);
    }
}
