// Variance and iterative de-noise.
#include <gtest/gtest.h>

#include <vector>

#include "../filter_test_util.h"

namespace {

// Checks the variance, iterative and gap-fill de-noise on small synthetic pictures: flat fields,
// fixed noise and single dots whose result can be predicted. One builder per filter fills the
// parameter slots, RunDriver gives the samples, and tolerances absorb float rounding. The
// iterative filter is also measured against the variance filter and through the global progress
// hooks, which its test sets and clears itself. Panorama may be left on at the end of a test
// because TearDown resets it.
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
    // The kernel rows must match the radius slider: 0.2 gives (int)(0.2 * 50 * 0.5) = 5. Sliders
    // below 0.04 would truncate to 0, so the radius is held at 1 or more.
    MP_CalcCircularKernelRows(std::max((int)(radius * 50.0f * 0.5f), 1), &p);
    return p;
}

// The radius is fixed at 0.2, so a result can be compared only with Variance(0.2f, ...), which has
// the same kernel of radius 5.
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
    // Taking off 1000, half of the 2000 passed to NoiseImage, puts the grain around 30000, the
    // level the smoothing test measures against.
    for (size_t i = 0; i < g.size(); ++i) g[i] = (u16)(g[i] - 1000 + n[i]);
    return g;
}

}  // namespace

TEST_F(DeNoiseVariance, SmoothsFlatNoiseAndKeepsALonePixel) {
    const int w = 30, h = 20;
    // The three channels differ, so a mix-up between them would show as a large difference.
    const std::vector<u16> flat = Uniform(w, h, 30000, 20000, 10000);
    EXPECT_LE(MaxDiff(RunDriver(MP_calcPixelDeNoiseVariance, w, h, flat, Variance(0.2f, 0.25f)), flat), 1);
    const std::vector<u16> grainy = Grainy(w, h);
    const std::vector<u16> ref = Uniform(w, h, 30000, 30000, 30000);
    // Smoothing is judged by the worst sample: its distance from 30000 must be strictly smaller
    // than in the unfiltered picture.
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
    // The region slot follows the slot that holds the opacity: 4 here, 5 for the iterative and
    // gap-fill filters.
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
        // The sink is a lambda without captures, so the counter has to be static; it is then
        // initialised only once and must be reset for each case.
        static int reports;
        reports = 0;
        MP_SetProgressSink([](int, float f) {
            // Reports up to and including 0.5 belong to the first half and are not counted.
            if (f > 0.5f) ++reports;
        });
        MP_KernelProgressId = 0;
        // Offset 0 and scale 1 spread the progress over the whole range 0 to 1, so that 0.5 in the
        // sink really is the middle of the window.
        MP_KernelProgressOffset = 0.0f;
        MP_KernelProgressScale = 1.0f;
        RunDriver(MP_calcPixelDeNoiseIterative, w, h, grainy, Iterative(c.slider, 0.5f));
        MP_SetProgressSink(nullptr);
        // The id and the sink are global, so both are put back before the contract check below
        // runs the driver again.
        MP_KernelProgressId = -1;
        EXPECT_EQ(reports, c.iterations) << c.slider;
    }
    Params p = Iterative(0.3f, 0.6f, 80.0f);
    CentreRegion(&p, 5);
    ExpectDriverContract(MP_calcPixelDeNoiseIterative, p);
}

namespace {
Params Gapfill(float threshold, float iterations, float soften, float opacity = 100.0f) {
    Params p = FilterParams();
    p.p[0][0] = threshold;
    p.p[1][0] = iterations;
    p.p[2][0] = soften;
    FlatCurve(&p, 3, 1.0f);
    p.p[4][1] = opacity;
    return p;
}
}  // namespace

TEST_F(DeNoiseVariance, GapfillFillsModerateDeviations) {
    const int w = 9, h = 7;
    // Index of the red sample at (4, 3), the middle of the 9x7 picture, so the dot's 3x3 window
    // touches no border.
    const size_t centre = ((size_t)3 * w + 4) * 3;
    auto withDot = [&](u16 v) {
        std::vector<u16> img = Uniform(w, h, 20000, 20000, 20000);
        img[centre] = img[centre + 1] = img[centre + 2] = v;
        return img;
    };
    // A dot 0.06 above its field (tl 0.02 <= D < t 0.25) is filled with the median.
    EXPECT_NEAR(RunDriver(MP_calcPixelDeNoiseGapfill, w, h, withDot(24000), Gapfill(0.25f, 0.0f, 0.0f))[centre], 20000, 1);
    // A dot beyond the threshold is an edge and stays (up to the float round trip).
    EXPECT_NEAR(RunDriver(MP_calcPixelDeNoiseGapfill, w, h, withDot(60000), Gapfill(0.25f, 0.0f, 0.0f))[centre], 60000, 1);
    // t = 0 fills nothing.
    const std::vector<u16> noise = NoiseImage<u16>((size_t)w * h * 3, 4);
    EXPECT_LE(MaxDiff(RunDriver(MP_calcPixelDeNoiseGapfill, w, h, noise, Gapfill(0.0f, 1.0f, 0.0f)), noise), 10);
    // g = 1 takes the 3x3 mean.
    const u16 mean = (u16)((20000.0f * 8 + 24000.0f) * (1.5259022e-5f * 0.11111111f) * 65535.0f);
    EXPECT_NEAR(RunDriver(MP_calcPixelDeNoiseGapfill, w, h, withDot(24000), Gapfill(0.25f, 0.0f, 1.0f))[centre], mean, 1);
    Params p = Gapfill(0.3f, 0.3f, 0.5f, 80.0f);
    CentreRegion(&p, 5);
    ExpectDriverContract(MP_calcPixelDeNoiseGapfill, p);
    MP_UI_SetPanoramaMode(1);
    ExpectDriverContract(MP_calcPixelDeNoiseGapfill, Gapfill(0.3f, 0.3f, 0.5f), 5, 140);
}
