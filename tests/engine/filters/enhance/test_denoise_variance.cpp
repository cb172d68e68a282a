// Variance and iterative de-noise.
#include <gtest/gtest.h>

#include <vector>

#include "../filter_test_util.h"

namespace {

class DeNoiseVariance : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
    void TearDown() override { MP_UI_SetPanoramaMode(0); }
};

Params Variance(float radius, float sharp, float opacity = 100.0f) {
    Params p = FilterParams();
    p.p[0][0] = radius;
    p.p[1][0] = sharp;
    FlatCurve(&p, 2, 1.0f);
    p.p[3][1] = opacity;
    MP_CalcCircularKernelRows(std::max((int)(radius * 50.0f * 0.5f), 1), &p);
    return p;
}

Params Iterative(float iterations, float sharp, float opacity = 100.0f) {
    Params p = FilterParams();
    p.p[0][0] = 0.2f;
    p.p[1][0] = iterations;
    p.p[2][0] = sharp;
    FlatCurve(&p, 3, 1.0f);
    p.p[4][1] = opacity;
    MP_CalcCircularKernelRows(std::max((int)(0.2f * 50.0f * 0.5f), 1), &p);
    return p;
}

std::vector<u16> Grainy(int w, int h) {
    std::vector<u16> g = Uniform(w, h, 30000, 30000, 30000);
    const std::vector<u16> n = NoiseImage<u16>(g.size(), 3, 2000);
    for (size_t i = 0; i < g.size(); ++i) g[i] = (u16)(g[i] - 1000 + n[i]);
    return g;
}

}  // namespace

TEST_F(DeNoiseVariance, SmoothsFlatNoiseAndKeepsALonePixel) {
    const int w = 30, h = 20;
    const std::vector<u16> flat = Uniform(w, h, 30000, 20000, 10000);
    EXPECT_LE(MaxDiff(RunDriver(MP_calcPixelDeNoiseVariance, w, h, flat, Variance(0.2f, 0.25f)), flat), 1);
    const std::vector<u16> grainy = Grainy(w, h);
    const std::vector<u16> ref = Uniform(w, h, 30000, 30000, 30000);
    EXPECT_LT(MaxDiff(RunDriver(MP_calcPixelDeNoiseVariance, w, h, grainy, Variance(0.2f, 1.0f)), ref),
              MaxDiff(grainy, ref));
    // A single white pixel on black keeps most of its value.
    std::vector<u16> dot = Uniform(w, h, 0, 0, 0);
    const size_t centre = ((size_t)10 * w + 15) * 3;
    dot[centre] = dot[centre + 1] = dot[centre + 2] = 65535;
    EXPECT_GT(RunDriver(MP_calcPixelDeNoiseVariance, w, h, dot, Variance(0.2f, 0.25f))[centre], 40000);
    // The mixing path agrees with the simple one within the float round trip.
    EXPECT_LE(MaxDiff(RunDriver(MP_calcPixelDeNoiseVariance, w, h, grainy, Variance(0.2f, 0.5f, 99.999f)),
                      RunDriver(MP_calcPixelDeNoiseVariance, w, h, grainy, Variance(0.2f, 0.5f))),
              3);
    Params p = Variance(0.2f, 0.5f, 80.0f);
    CentreRegion(&p, 4);
    ExpectDriverContract(MP_calcPixelDeNoiseVariance, p);
    MP_UI_SetPanoramaMode(1);
    ExpectDriverContract(MP_calcPixelDeNoiseVariance, Variance(0.2f, 0.5f), 5, 140);
}

TEST_F(DeNoiseVariance, IterativeCountsAndStrength) {
    const int w = 30, h = 20;
    const std::vector<u16> grainy = Grainy(w, h);
    // Sharpness 0: every iteration leaves the image, the result is the variance pass alone.
    Params v = Variance(0.2f, 0.0f);
    const std::vector<u16> variance = RunDriver(MP_calcPixelDeNoiseVariance, w, h, grainy, v);
    EXPECT_LE(MaxDiff(RunDriver(MP_calcPixelDeNoiseIterative, w, h, grainy, Iterative(0.5f, 0.0f)), variance), 1);
    // Iterations: one progress report each over the second half of the window.
    struct Case {
        float slider;
        int iterations;
    } cases[] = {{0.0f, 1}, {0.334f, 4}, {1.0f, 10}};
    for (const Case& c : cases) {
        static int reports;
        reports = 0;
        MP_SetProgressSink([](int, float f) {
            if (f > 0.5f) ++reports;
        });
        MP_KernelProgressId = 0;
        MP_KernelProgressOffset = 0.0f;
        MP_KernelProgressScale = 1.0f;
        RunDriver(MP_calcPixelDeNoiseIterative, w, h, grainy, Iterative(c.slider, 0.5f));
        MP_SetProgressSink(nullptr);
        MP_KernelProgressId = -1;
        EXPECT_EQ(reports, c.iterations) << c.slider;
    }
    Params p = Iterative(0.3f, 0.6f, 80.0f);
    CentreRegion(&p, 5);
    ExpectDriverContract(MP_calcPixelDeNoiseIterative, p);
}
