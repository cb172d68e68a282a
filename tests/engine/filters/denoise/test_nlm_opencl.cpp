// The compiled twins of the luminance de-noise and sharpen on an OpenCL CPU device (PoCL),
// whole and in stripes: the de-noise against its CPU driver within the weight table's
// quantisation, the sharpen against a reference of its own definition within one step.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../filter_test_util.h"

namespace {

// The manager and the device probe are shared by the whole suite, while the settings a test may
// change are put back before each test.
class NLMOpenCL : public ::testing::Test {
protected:
    // The probe is a short-circuit chain: the library has to load before a memory limit can be
    // set, and the device is initialised only once that limit reads back above zero. Any failing
    // link leaves `available` false, so tests are skipped, not failed.
    static void SetUpTestSuite() {
        MP_Init("", 8, 1920, 1080);
        MP_UI_SetLuminanceWeights(0.2125f, 0.7154f, 0.0721f);
        manager = OpenCLManager::instance();
        available = manager->loadLibrary() && manager->setMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU) == 0 &&
                    MP_UI_GetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU) > 0 &&
                    manager->init(MP_CALCMODE_OPENCL_CPU) == 0 && manager->isInitialised(MP_CALCMODE_OPENCL_CPU);
        // Kept so that SetUp can restore the full limit after a striped run has lowered it.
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
    // Runs the kernel through the per-kernel entry; the record comes back as the entry filled it.
    int run(const char* kernel, const std::vector<u16>& src, std::vector<u16>& dst, int w, int h, Params* p,
            std::string* log) {
        // Capture must begin before the kernel call, because the printed log is how the test tells
        // which path ran.
        testing::internal::CaptureStdout();
        // The entry gets a copy, so the caller's `src` stays intact for the later comparisons.
        std::vector<u16> in = src;
        const int r = manager->executeKernel(kernel, w, h, in.data(), dst.data(), 6, 6, p, -1, 0.0f, 1.0f, 1, 1);
        *log = testing::internal::GetCapturedStdout();
        return r;
    }
    static OpenCLManager* manager;
    static bool available;
    static double deviceBytes;
};
OpenCLManager* NLMOpenCL::manager = nullptr;
bool NLMOpenCL::available = false;
double NLMOpenCL::deviceBytes = 0.0;

// Noise on two flat halves, with a vertical edge in the middle and a slight slope downwards. For
// 760 rows the largest offset is 40000 + 7590 + 4000 = 51590, leaving 13945 for noise before the
// u16 cast would wrap.
std::vector<u16> Photo(int w, int h) {
    std::vector<u16> v = NoiseImage<u16>((size_t)w * h * 3, 99, 3000);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < 3; ++k) {
                const size_t i = ((size_t)y * w + x) * 3 + k;
                v[i] = (u16)(v[i] + (x < w / 2 ? 12000 : 40000) + 10 * y + 2000 * k);
            }
    return v;
}

// The general settings are filled in first, so the values set afterwards are the ones that count.
Params Nlm(float strength, float quality) {
    Params p = FilterParams();
    MP_FillParamsFromSettings(&p);
    p.previewscalingfactor = 1.0f;
    p.p[0][0] = strength;
    p.p[1][0] = quality;
    FlatCurve(&p, 2, 1.0f);
    p.p[3][1] = 100.0f;
    return p;
}

// The sharpen twin's own definition: 2c - mean, weights exp(-(S / Sd)^2 / h^2), h with 0.2.
std::vector<u16> SharpenReference(const std::vector<u16>& src, int W, int H, const Params& p) {
    // Quality 0.1 gives (int)(0.9 + 0.1) = 1, hence K = 1 (a 5-point patch) and L = 2 (a search
    // diamond of 13 positions).
    const int q = std::min(std::max((int)(p.p[1][0] * 9.0f + 0.1f), 0), 9);
    const int K = q <= 1 ? 1 : 2, L = q + 1;
    const float psf = p.previewscalingfactor, p0 = p.p[0][0];
    // With psf = 1 the root term vanishes: strength 0.5 gives 0.25 * 0.2 = 0.05. The tiny addend
    // keeps h above zero at zero strength, where the weight would otherwise divide by zero.
    const float h = (1.0f - std::sqrt(1.0f - psf)) * (p0 * p0 * psf) * 0.2f + 0.000001f;
    auto lum = [&](int x, int y) {
        const u16* s = &src[((size_t)y * W + x) * 3];
        return p.lumr * (s[0] * 1.5259022e-5f) + p.lumg * (s[1] * 1.5259022e-5f) + p.lumb * (s[2] * 1.5259022e-5f);
    };
    std::vector<u16> out(src.size());
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // The patch is clipped to the picture around the centre pixel, and that same clipped
            // shape is used for every candidate. At x = 0 with K = 1 the columns run from 0 to 1.
            const int kx0 = std::max(0, x - K) - x, kx1 = std::min(W - 1, x + K) - x;
            const int ky0 = std::max(0, y - K) - y, ky1 = std::min(H - 1, y + K) - y;
            // Sum of the patch weights actually used, so clipped patches at the border are
            // normalised like full ones; a full 5-point patch gives 1 + 4/e, about 2.47.
            float sd = 0.0f;
            for (int dy = ky0; dy <= ky1; ++dy)
                for (int dx = std::max(kx0, -(K - std::abs(dy))); dx <= std::min(kx1, K - std::abs(dy)); ++dx)
                    sd += std::exp(-(float)(dx * dx + dy * dy));
            float acc[4] = {0, 0, 0, 0};
            // Candidates are limited so that their whole patch stays inside the picture. For y =
            // 1, K = 1, L = 2 the first row is max(0, -2) + 1 = 1: row 0 is left out because its
            // patch would reach row -1.
            const int y0 = std::max(0, y + ky0 - L) - ky0, y1 = std::min(H - 1, y + ky1 + L) - ky1;
            for (int Y = y0; Y <= y1; ++Y) {
                const int ll = L - std::abs(Y - y);
                if (ll < 0) continue;
                const int x0 = std::max(0, x - ll + kx0) - kx0, x1 = std::min(W - 1, x + ll + kx1) - kx1;
                for (int X = x0; X <= x1; ++X) {
                    float s = 0.0f;
                    for (int dy = ky0; dy <= ky1; ++dy)
                        for (int dx = std::max(kx0, -(K - std::abs(dy))); dx <= std::min(kx1, K - std::abs(dy)); ++dx) {
                            const float e = lum(X + dx, Y + dy) - lum(x + dx, y + dy);
                            s += std::exp(-(float)(dx * dx + dy * dy)) * (e * e);
                        }
                    // The centre is always among its own candidates with distance 0 and weight 1,
                    // so acc[3] is at least 1 and the division below is defined.
                    const float d = s / sd, w = std::exp(-(d * d) / (h * h));
                    const u16* c = &src[((size_t)Y * W + X) * 3];
                    for (int k = 0; k < 3; ++k) acc[k] += c[k] * 1.5259022e-5f * w;
                    acc[3] += w;
                }
            }
            for (int k = 0; k < 3; ++k) {
                const float c = src[((size_t)y * W + x) * 3 + k] * 1.5259022e-5f;
                // Moves the sample away from the mean: c = 0.6 with mean 0.5 becomes 0.7. The
                // clamp keeps the u16 conversion in range.
                const float f = std::min(std::max(2.0f * c - acc[k] / acc[3], 0.0f), 1.0f);
                out[((size_t)y * W + x) * 3 + k] = (u16)(f * 65535.0f);
            }
        }
    return out;
}

}  // namespace

TEST_F(NLMOpenCL, TwinsWholeAndStriped) {
    // Two stripes of the striped run: a whole one below the top border and a short one with its
    // neighbour rows above, cut at the bottom border. Its device limit (2.6 MB) lies below the
    // image's two buffers and above what a stripe needs.
    const int w = 300, h = 760;
    const std::vector<u16> src = Photo(w, h);
    Params p = Nlm(0.5f, 0.223f);
    std::vector<u16> cpu = RunDriver(MP_calcPixelDeNoiseLumHD, w, h, src, p);
    const std::vector<u16> sharpRef = SharpenReference(src, w, h, Nlm(0.5f, 0.1f));
    for (bool striped : {false, true}) {
        SCOPED_TRACE(striped ? "striped" : "whole");
        // At 6 bytes a pixel each buffer takes 1368000 bytes, so the pair needs 2736000 and
        // exceeds this limit.
        if (striped) MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU, 2.6e6);
        std::string log;
        std::vector<u16> out(src.size(), 7);
        // Built afresh for each run, since the entry may write to the record.
        Params q = Nlm(0.5f, 0.223f);
        ASSERT_EQ(run("MP_calcPixelDeNoiseLumHD", src, out, w, h, &q, &log), MP_SUCCESS);
        EXPECT_NE(log.find("MP_calcPixelDeNoiseLumHD/OCL_CPU/"), std::string::npos) << log;
        EXPECT_NE(log.find(striped ? "zerlegt" : "komplett"), std::string::npos) << log;
        EXPECT_LE(MaxDiff(out, cpu), 4) << "within the weight table's quantisation";
        // Guards against a kernel that merely hands the input back.
        EXPECT_GT(MaxDiff(out, src), 1000);
        q = Nlm(0.5f, 0.1f);
        ASSERT_EQ(run("MP_calcPixelHDLumSharpen", src, out, w, h, &q, &log), MP_SUCCESS);
        EXPECT_NE(log.find("MP_calcPixelHDLumSharpen/OCL_CPU/"), std::string::npos) << log;
        EXPECT_LE(MaxDiff(out, sharpRef), 1) << MaxDiff(out, sharpRef);
        EXPECT_GT(MaxDiff(out, src), 500);
    }
}
