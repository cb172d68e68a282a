/*
 * Runs the noise-reduction, pre-pass and edge-enhancer drivers on small synthetic 16-bit pictures
 * and checks properties of the results instead of recorded hashes. Helpers and local lambdas turn
 * a few sliders into a Params block; RunDriver takes it with a picture and returns the samples,
 * three per pixel, which are compared with the source or a flat ground. Exact equality is asked
 * where a setting must leave the samples alone, and a tolerance of 1 where they pass through
 * floats. Panorama mode is state outside Params, so tests switch it on late and the fixture resets
 * it afterwards.
 */
#include <gtest/gtest.h>

#include <vector>

#include "../filter_test_util.h"
#include "filters/enhance/mp_enhance.h"

namespace {

class DeNoise : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
    // Runs after a failed ASSERT too, so a test that leaves panorama on cannot change the edge
    // handling of the next one.
    void TearDown() override { MP_UI_SetPanoramaMode(0); }
};

// Sliders sit in rows 0 to 2 of p, two 3x3 matrices in rows 3 and 4. A negative e, like e = 0,
// means no smoothing.
Params PrePass(float e, float d, float br, float bg, float bb) {
    Params p = FilterParams();
    p.p[0][0] = e;
    p.p[1][0] = d;
    p.p[2][0] = br;
    p.p[2][1] = bg;
    p.p[2][2] = bb;
    // Indices 0, 4 and 8 are the diagonal of a 3x3 matrix stored in nine consecutive entries, so
    // both matrices start as identity if FilterParams leaves the other entries at 0.
    for (int i = 0; i < 3; ++i) p.p[3][4 * i] = p.p[4][4 * i] = 1.0f;
    return p;
}

Params SubDeNoise(float a, float s) {
    Params p = FilterParams();
    p.p[0][0] = a;
    p.p[1][0] = s;
    return p;
}

// Full masking curve and opacity 100, so the slider s alone decides how strong the effect is.
Params MinMax(float s) {
    Params p = FilterParams();
    p.p[0][0] = s;
    FlatCurve(&p, 1, 1.0f);
    p.p[2][1] = 100.0f;
    return p;
}

}  // namespace

TEST_F(DeNoise, ChainDeNoiseWithoutStrengthOrShareChangesNothing) {
    const int w = 30, h = 20;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 8);
    // Either slider at 0 must switch the filter off by itself, so each is paired with a clearly
    // non-zero partner; the match is exact, with no rounding allowance.
    for (auto [a, s] : {std::pair{0.0f, 0.7f}, std::pair{0.8f, 0.0f}})
        EXPECT_EQ(RunDriver(MP_calcPixelSubDeNoiseAverage, w, h, src, SubDeNoise(a, s)), src) << a << " " << s;
}

TEST_F(DeNoise, ChainDeNoiseFlatAreaAndEdges) {
    const int w = 12, h = 9;
    const std::vector<u16> flat = Uniform(w, h, 30000, 20000, 10000);
    const std::vector<u16> out = RunDriver(MP_calcPixelSubDeNoiseAverage, w, h, flat, SubDeNoise(1.0f, 1.0f));
    EXPECT_LE(MaxDiff(out, flat), 1);
    // A lone bright pixel is pulled most of the way to its box mean.
    std::vector<u16> spot = Uniform(w, h, 10000, 10000, 10000);
    // Index of the first channel of the pixel in column 6, row 4: (4 * 12 + 6) * 3 = 162.
    const size_t c = ((size_t)4 * w + 6) * 3;
    spot[c] = spot[c + 1] = spot[c + 2] = 60000;
    const std::vector<u16> smooth = RunDriver(MP_calcPixelSubDeNoiseAverage, w, h, spot, SubDeNoise(1.0f, 1.0f));
    // The spot stands 50000 above its ground of 10000, so landing below 30000 means it lost more
    // than 30000 of that.
    EXPECT_LT(smooth[c], 60000 - 30000);
    // A one-pixel-wide image, panorama off and on: runs and stays within range.
    const std::vector<u16> column = NoiseImage<u16>((size_t)1 * 7 * 3, 3);
    for (int pano : {0, 1}) {
        MP_UI_SetPanoramaMode(pano);
        int rc = 1;
        RunDriver(MP_calcPixelSubDeNoiseAverage, 1, 7, column, SubDeNoise(0.5f, 0.5f), &rc);
        EXPECT_EQ(rc, MP_SUCCESS);
    }
}

TEST_F(DeNoise, ChainDeNoiseContract) {
    ExpectDriverContract(MP_calcPixelSubDeNoiseAverage, SubDeNoise(0.8f, 0.6f));
    Params p = SubDeNoise(0.8f, 0.6f);
    CentreRegion(&p, 2);
    ExpectDriverContract(MP_calcPixelSubDeNoiseAverage, p);
    // The last run builds fresh parameters, so panorama is tested on the whole picture and not
    // together with the region set above.
    MP_UI_SetPanoramaMode(1);
    ExpectDriverContract(MP_calcPixelSubDeNoiseAverage, SubDeNoise(0.8f, 0.6f));
}

TEST_F(DeNoise, PrePassTable) {
    const int w = 16, h = 12;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 4, 60000);
    // Neutral settings (no smoothing or e = 0, no desaturation, no offsets, identity matrices).
    EXPECT_EQ(RunDriver(MP_calcPixelCombinedPrePass, w, h, src, PrePass(-1.0f, 0.0f, 0.0f, 0.0f, 0.0f)), src);
    EXPECT_EQ(RunDriver(MP_calcPixelCombinedPrePass, w, h, src, PrePass(0.0f, 0.0f, 0.0f, 0.0f, 0.0f)), src);
    // Offsets (0.1, 0, 0): gains 0.9333, 1.0333, 1.0333.
    const std::vector<u16> grey = Uniform(w, h, 30000, 30000, 30000);
    const std::vector<u16> bal = RunDriver(MP_calcPixelCombinedPrePass, w, h, grey, PrePass(-1.0f, 0.0f, 0.1f, 0.0f, 0.0f));
    // The expected gain is 1 - offset + mean offset. The mean is 0.1 / 3 = 0.0333, giving 1 - 0.1
    // + 0.0333 = 0.9333 (28000) for the first channel and 1.0333 (31000) for the others.
    EXPECT_NEAR(bal[0], 30000 * 0.93333f, 2);
    EXPECT_NEAR(bal[1], 30000 * 1.03333f, 2);
    // Black with full desaturation stays black; a doubling matrix is clamped at 65535.
    const std::vector<u16> black = Uniform(w, h, 0, 0, 0);
    EXPECT_EQ(RunDriver(MP_calcPixelCombinedPrePass, w, h, black, PrePass(-1.0f, 1.0f, 0.0f, 0.0f, 0.0f)), black);
    Params twice = PrePass(-1.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    // Only the first diagonal entry doubles: 50000 * 2 = 100000 exceeds 16 bits and must saturate,
    // not wrap to 34464.
    twice.p[3][0] = 2.0f;
    const std::vector<u16> clamped = RunDriver(MP_calcPixelCombinedPrePass, w, h, Uniform(w, h, 50000, 100, 100), twice);
    EXPECT_EQ(clamped[0], 65535);
    // Smoothing at e = 1 pulls a noisy pixel towards its window's mean luminance.
    std::vector<u16> spot = Uniform(w, h, 20000, 20000, 20000);
    const size_t c = ((size_t)5 * w + 5) * 3;
    spot[c] = spot[c + 1] = spot[c + 2] = 20400;
    const std::vector<u16> s = RunDriver(MP_calcPixelCombinedPrePass, w, h, spot, PrePass(1.0f, 0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_LT(s[c], 20400);
    // The lower bound allows an undershoot of less than 100 below the ground of 20000.
    EXPECT_GT(s[c], 19900);
}

TEST_F(DeNoise, PrePassContract) {
    // These offsets sum to 0, so their mean adds nothing and the gains are 0.95, 1 and 1.05.
    ExpectDriverContract(MP_calcPixelCombinedPrePass, PrePass(0.7f, 0.5f, 0.05f, 0.0f, -0.05f));
    MP_UI_SetPanoramaMode(1);
    ExpectDriverContract(MP_calcPixelCombinedPrePass, PrePass(0.7f, 0.5f, 0.05f, 0.0f, -0.05f));
}

TEST_F(DeNoise, MinMaxAtZeroChangesOnlyTheRoundTrip) {
    // 256 * 256 pixels are exactly 65536, so every 16-bit value occurs once as a grey pixel.
    std::vector<u16> ramp(256 * 256 * 3);
    for (int i = 0; i < 65536; ++i) ramp[3 * i] = ramp[3 * i + 1] = ramp[3 * i + 2] = (u16)i;
    // Fast worker: f = 1 exactly. Full worker (opacity just below 1): the float round trip.
    EXPECT_EQ(RunDriver(MP_calcPixelDeNoiseMinMax, 256, 256, ramp, MinMax(0.0f)), ramp);
    Params p = MinMax(0.0f);
    // The nearest float is about 99.999992, still below 100, which is what selects the full worker
    // while leaving the blend practically complete.
    p.p[2][1] = 99.99999f;
    const std::vector<u16> full = RunDriver(MP_calcPixelDeNoiseMinMax, 256, 256, ramp, p);
    int changed = 0;
    for (size_t i = 0; i < ramp.size(); ++i) {
        ASSERT_LE(ramp[i] - full[i], 1);
        changed += full[i] != ramp[i];
    }
    // Counts samples, not pixels: 1536 of 196608 may differ, which is 512 grey levels when all
    // three channels change alike.
    EXPECT_LE(changed, 3 * 512);
}

TEST_F(DeNoise, MinMaxSmoothsNoiseAndKeepsFlatAreas) {
    const int w = 20, h = 14;
    const std::vector<u16> flat = Uniform(w, h, 30000, 30000, 30000);
    EXPECT_EQ(RunDriver(MP_calcPixelDeNoiseMinMax, w, h, flat, MinMax(1.0f)), flat);
    std::vector<u16> spot = flat;
    const size_t c = ((size_t)6 * w + 9) * 3;
    spot[c] = spot[c + 1] = spot[c + 2] = 30300;
    const std::vector<u16> out = RunDriver(MP_calcPixelDeNoiseMinMax, w, h, spot, MinMax(1.0f));
    EXPECT_LT(out[c], 30300);
    ExpectDriverContract(MP_calcPixelDeNoiseMinMax, MinMax(0.6f));
    Params r = MinMax(0.6f);
    CentreRegion(&r, 3);
    ExpectDriverContract(MP_calcPixelDeNoiseMinMax, r);
}

TEST_F(DeNoise, AveragingDeNoiseTable) {
    const int w = 24, h = 16;
    auto params = [](float sharp, float curve) {
        Params p = FilterParams();
        p.p[0][0] = sharp;
        FlatCurve(&p, 1, curve);
        p.p[2][1] = 100.0f;
        return p;
    };
    // A flat area comes back unchanged up to the float round trip.
    const std::vector<u16> flat = Uniform(w, h, 32768, 32768, 32768);
    EXPECT_LE(MaxDiff(RunDriver(MP_calcPixelDeNoiseAverage, w, h, flat, params(0.1f, 1.0f)), flat), 1);
    // A zero masking curve returns the source through the float conversion.
    const std::vector<u16> noise = NoiseImage<u16>((size_t)w * h * 3, 6);
    EXPECT_LE(MaxDiff(RunDriver(MP_calcPixelDeNoiseAverage, w, h, noise, params(0.5f, 0.0f)), noise), 1);
    // "weich" smooths a noisy flat area more than "scharf".
    std::vector<u16> grainy = flat;
    const std::vector<u16> n2 = NoiseImage<u16>(grainy.size(), 9, 600);
    // Taking 300 off noise made with a limit of 600 centres the grain on 32768. The sum is formed
    // in int and stays far from both ends of the 16-bit range, so the cast loses nothing.
    for (size_t i = 0; i < grainy.size(); ++i) grainy[i] = (u16)(grainy[i] - 300 + n2[i]);
    // Both results are measured against the clean flat picture, so the number is the worst grain
    // left over. Slider 0 is the "scharf" end and 1 the "weich" end, hence the smaller remainder
    // is expected from 1.
    const int sharp = MaxDiff(RunDriver(MP_calcPixelDeNoiseAverage, w, h, grainy, params(0.0f, 1.0f)), flat);
    const int soft = MaxDiff(RunDriver(MP_calcPixelDeNoiseAverage, w, h, grainy, params(1.0f, 1.0f)), flat);
    EXPECT_LT(soft, sharp);
}

TEST_F(DeNoise, EdgeEnhancerTable) {
    const int w = 30, h = 20;
    auto params = [](float macro, float micro, float curve) {
        Params p = FilterParams();
        p.previewscalingfactor = 0.05f;
        p.p[0][0] = 0.7f;
        p.p[1][0] = macro;
        p.p[2][0] = micro;
        FlatCurve(&p, 3, curve);
        p.p[4][1] = 100.0f;
        // The kernel rows are stored in p and must match the slider and preview scale set above:
        // 0.7 * 500 * 0.05 * 0.5 = 8.75, cut to 8.
        MP_CalcCircularKernelRows((int)(0.7f * 500.0f * 0.05f * 0.5f), &p);
        return p;
    };
    const std::vector<u16> flat = Uniform(w, h, 30000, 20000, 10000);
    EXPECT_LE(MaxDiff(RunDriver(MP_calcPixelEnhance, w, h, flat, params(1.0f, 1.0f, 1.0f)), flat), 1);
    const std::vector<u16> noise = NoiseImage<u16>((size_t)w * h * 3, 6);
    // Macro 0 and, below, a masking curve of 0 must each cancel the effect even with micro at 0.5.
    EXPECT_LE(MaxDiff(RunDriver(MP_calcPixelEnhance, w, h, noise, params(0.0f, 0.5f, 1.0f)), noise), 1);
    EXPECT_LE(MaxDiff(RunDriver(MP_calcPixelEnhance, w, h, noise, params(1.0f, 0.5f, 0.0f)), noise), 1);
    // A bright pixel on a dark ground gets brighter.
    std::vector<u16> spot = Uniform(w, h, 10000, 10000, 10000);
    const size_t c = ((size_t)10 * w + 15) * 3;
    spot[c] = spot[c + 1] = spot[c + 2] = 30000;
    EXPECT_GT(RunDriver(MP_calcPixelEnhance, w, h, spot, params(1.0f, 0.0f, 1.0f))[c], 30000);
    // Panorama on an image narrower than the kernel: columns wrap with a true modulo.
    MP_UI_SetPanoramaMode(1);
    Params big = params(1.0f, 0.5f, 1.0f);
    big.previewscalingfactor = 1.0f;
    big.unit_kernel_multiplier = 1.0f;
    big.p[0][0] = 1.0f;
    // Replaces the rows for 8 that the lambda left in big; with slider, scale and multiplier all 1
    // the size is 500. Such offsets cross a picture 5 wide many times, so adding or subtracting
    // the width once would not bring a column back inside.
    MP_CalcCircularKernelRows(500, &big);
    ExpectDriverContract(MP_calcPixelEnhance, big, 5, 70);
}
