// Shake reduction by deconvolution.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../filter_test_util.h"
#include "filters/sharpen/mp_kernelsharpen.h"
#include "framework/mp_drivers.h"

namespace {

// Checks the luminance shake reduction from its noise table up to the complete driver. The table
// test fills the shared job state and calls the worker directly; the others go through the driver
// with a soft picture and default parameters, changing only the slots they are about. They cover
// visible sharpening, exact pass-through in neutral cases, the radius bound, regions and the call
// by name.
class KernelSharpen : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
};

Params Defaults(float psf = 0.2f) {
    Params p = FilterParams();
    p.previewscalingfactor = psf;
    const float v[7] = {0.5f, 0.0f, 0.5f, 0.499f, 0.4975f, 0.75f, 0.5f};
    for (int k = 0; k < 7; ++k) p.p[k][0] = v[k];
    p.p[7][1] = 100.0f;
    return p;
}

// A soft picture: blurred bars and a gradient, so the kernel has something to find.
std::vector<u16> SoftBars(int w, int h) {
    std::vector<u16> v((size_t)w * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float bars = 0.5f + 0.4f * sinf((float)x * 0.45f + (float)y * 0.12f);
            for (int c = 0; c < 3; ++c)
                v[((size_t)y * w + x) * 3 + c] = (u16)(bars * 50000.0f + (float)(c * 3000 + y * 40));
        }
    return v;
}

// The expected points agree with (1 - noise) + noise * sqrt(m / 65535): noise 0.5 at m 16384 gives
// 0.5 + 0.5 * 0.5 = 0.75, and noise 0 gives 1 everywhere.
TEST_F(KernelSharpen, NoiseWeightTable) {
    struct Case {
        float noise;
        int m;
        float expected;
    } cases[] = {{0.0f, 0, 1.0f}, {0.0f, 40000, 1.0f}, {1.0f, 0, 0.0f}, {1.0f, 65535, 1.0f}, {0.5f, 16384, 0.75f}};
    for (const Case& c : cases) {
        // The worker reads the noise from this global job, so it has to be set before the call.
        MP_KernelSharpenJob.noise = c.noise;
        TaskFuncParams t{};
        t.ystart = 0;
        // The end is exclusive: 65536 is needed to fill the entry for sample 65535, which one case
        // reads.
        t.yend = 65536;
        MP_NoiseWeightTableWorker(t);
        EXPECT_NEAR(MP_NoiseWeightTable[c.m], c.expected, 1e-4) << c.noise << " " << c.m;
    }
}

TEST_F(KernelSharpen, SharpensASoftPicture) {
    const int w = 64, h = 48;
    const std::vector<u16> src = SoftBars(w, h);
    int rc = 1;
    const std::vector<u16> out = RunDriver(MP_calcPixelKernelSharpen, w, h, src, Defaults(), &rc);
    ASSERT_EQ(rc, MP_SUCCESS);
    // 100 steps are far more than the conversion to float and back can cause, so a mere round trip
    // fails here.
    EXPECT_GT(MaxDiff(out, src), 100);
    // In place the levels compound; the picture still changes and stays finite.
    EXPECT_NE(RunDriverInPlace(MP_calcPixelKernelSharpen, w, h, src, Defaults()), src);
}

TEST_F(KernelSharpen, CasesThatLeaveThePictureUnchanged) {
    struct Case {
        const char* what;
        int w, h;
        bool flat;
        float strength;
    } cases[] = {
        {"strength 0", 40, 30, false, 0.0f},
        {"3 x 3 picture (no kernel)", 3, 3, false, 0.5f},
        {"constant picture", 40, 30, true, 0.5f},
    };
    for (const Case& c : cases) {
        const std::vector<u16> src = c.flat ? Uniform(c.w, c.h, 30000, 20000, 10000) : SoftBars(c.w, c.h);
        Params p = Defaults();
        p.p[2][0] = c.strength;
        int rc = 1;
        // Equality with the untouched source is stricter than the round trip that regions allow:
        // no sample may lose even one step. The call also fills rc, so the status check has to
        // follow it.
        EXPECT_EQ(RunDriver(MP_calcPixelKernelSharpen, c.w, c.h, src, p, &rc), src) << c.what;
        EXPECT_EQ(rc, MP_SUCCESS);
        EXPECT_EQ(RunDriverInPlace(MP_calcPixelKernelSharpen, c.w, c.h, src, p), src) << c.what;
    }
}

// The shorter side gives 204 / 4 = 51, just above 50. With a side of 200 or less the picture's
// bound would apply first and the tables' bound would go untested.
TEST_F(KernelSharpen, OversizedRadiusIsClampedToTheTables) {
    // A preset value far beyond the slider: the first kernel would be 4900 pixels wide. A quarter
    // of either side (the picture's own bound on the radius) exceeds the tables' 50, so the
    // tables' bound is the one that must hold.
    const int w = 208, h = 204;
    const std::vector<u16> src = SoftBars(w, h);
    Params p = Defaults(100.0f);
    p.p[3][0] = 0.0f;  // few levels
    int rc = 1;
    RunDriver(MP_calcPixelKernelSharpen, w, h, src, p, &rc);
    EXPECT_EQ(rc, MP_SUCCESS);
}

TEST_F(KernelSharpen, Contract) {
    Params p = Defaults(0.1f);
    ExpectDriverContract(MP_calcPixelKernelSharpen, p, 48, 150);
    p.p[7][0] = 2.0f;
    p.p[7][1] = 70.0f;
    ExpectDriverContract(MP_calcPixelKernelSharpen, p, 48, 150);
    // Starting again from the defaults drops the blend settings, so the region is checked by
    // itself.
    p = Defaults(0.1f);
    CentreRegion(&p, 8);
    ExpectDriverContract(MP_calcPixelKernelSharpen, p, 48, 150);
}

TEST_F(KernelSharpen, RegionsKeepTheOutsideAtItsRoundTrip) {
    const int w = 60, h = 40;
    const std::vector<u16> src = SoftBars(w, h);
    Params p = Defaults();
    CentreRegion(&p, 8);
    const std::vector<u16> out = RunDriver(MP_calcPixelKernelSharpen, w, h, src, p);
    // The first pixel lies outside the centred region. It still passes through float, and the cast
    // truncates, so a product just below a whole number loses one step; the expected value repeats
    // that arithmetic.
    for (int c = 0; c < 3; ++c) EXPECT_EQ(out[c], (u16)(src[c] * 1.5259022e-5f * 65535.0f));
}

TEST_F(KernelSharpen, RunByName) {
    const int w = 40, h = 30;
    const std::vector<u16> src = SoftBars(w, h);
    const Params p = Defaults();
    const std::vector<u16> direct = RunDriver(MP_calcPixelKernelSharpen, w, h, src, p);
    // Filled with ones, so a call that reports success without writing the picture cannot match
    // the direct result.
    std::vector<u16> a(src.size(), 1), b(src.size(), 1);
    Params q = p;
    ASSERT_EQ(MP_ExecuteKernelCPU("MP_calcPixelKernelSharpen", w, h, src.data(), a.data(), 6, 6, &q, -1, 0.0f, 1.0f),
              MP_SUCCESS);
    EXPECT_EQ(a, direct);
    q = p;
    ASSERT_EQ(OpenCLManager::instance()->executeKernel("MP_calcPixelKernelSharpen", w, h, src.data(), b.data(), 6, 6,
                                                       &q, -1, 0.0f, 1.0f, 1, 1),
              MP_SUCCESS);
}

}  // namespace
