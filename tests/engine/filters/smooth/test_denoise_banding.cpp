// Banding and colour de-noise: edge-aware averages over a luminance plane.
#include <gtest/gtest.h>

#include <vector>

#include "../filter_test_util.h"

namespace {

// Shared by every test below. The engine starts afresh for each one, and the builder functions
// only fill a Params, so panorama mode is the setting that has to be restored between tests.
class DeNoiseBanding : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
    // Tests switch panorama mode on for their last checks and leave it on. TearDown also runs
    // after a failed assertion, so the next test still starts with it off.
    void TearDown() override { MP_UI_SetPanoramaMode(0); }
};

// One builder for two filters, which differ in preview scale and kernel radius. Opacity sits in
// p[3][1]; 100 takes the fast path, anything lower the mixing path.
Params Make(bool banding, float intensity, float curve = 1.0f, float opacity = 100.0f) {
    Params p = FilterParams();
    p.previewscalingfactor = banding ? 0.02f : 1.0f;
    p.p[0][0] = 1.0f;
    p.p[1][0] = intensity;
    FlatCurve(&p, 2, curve);
    p.p[3][1] = opacity;
    // Banding gives 500 * 0.02 * 0.5 = 5. Colour gives 50 / 3 * 0.5 = 8.33, truncated to 8.
    const int r = banding ? (int)(500.0f * p.previewscalingfactor * 0.5f) : (int)(50.0f / 3.0f * 0.5f);
    MP_CalcCircularKernelRows(r, &p);
    return p;
}

}  // namespace

TEST_F(DeNoiseBanding, FlatImagesAndEdges) {
    const int w = 40, h = 30;
    const std::vector<u16> flat = Uniform(w, h, 30000, 20000, 10000);
    // Opacity 99.999 forces the mixing path while the blend itself changes almost nothing, so both
    // paths can be held against the same flat input.
    for (bool banding : {true, false})
        for (float op : {100.0f, 99.999f}) {
            const FilterDriver d = banding ? MP_calcPixelDeNoiseBanding : MP_calcPixelDeNoiseColor;
            // The colour filter rescales by L0 / (lum(average) + 0.001): the mixing path loses about
            // 0.001 / 0.22 of a dark-ish pixel's value, the fast path (0.001 in sample units) a few units.
            const int tolerance = banding ? 2 : (op < 100.0f ? 100 : 4);
            EXPECT_LE(MaxDiff(RunDriver(d, w, h, flat, Make(banding, 1.0f, 1.0f, op)), flat), tolerance) << banding << op;
        }
    // A hard edge: the banding filter keeps both sides.
    std::vector<u16> edge = Uniform(w, h, 10000, 10000, 10000);
    for (int y = 0; y < h; ++y)
        for (int x = w / 2; x < w; ++x)
            for (int k = 0; k < 3; ++k) edge[((size_t)y * w + x) * 3 + k] = 50000;
    // The sides are 40000 apart, so the limit of 300 allows less than one percent of the step to
    // leak across columns 19 and 20.
    const std::vector<u16> kept = RunDriver(MP_calcPixelDeNoiseBanding, w, h, edge, Make(true, 0.5f));
    EXPECT_LE(MaxDiff(kept, edge), 300);
    // Fine noise in a flat area is reduced.
    std::vector<u16> grainy = Uniform(w, h, 30000, 30000, 30000);
    const std::vector<u16> n = NoiseImage<u16>(grainy.size(), 3, 200);
    // Taking off 100, half the noise range of 200, centres the grain on 30000. The sum is done in
    // int, so it cannot wrap before the cast.
    for (size_t i = 0; i < grainy.size(); ++i) grainy[i] = (u16)(grainy[i] - 100 + n[i]);
    const std::vector<u16> ref = Uniform(w, h, 30000, 30000, 30000);
    // Banding still smooths at intensity 0, whereas the colour filter returns its input there.
    // Comparing maxima means the worst sample must improve, not just the average.
    EXPECT_LT(MaxDiff(RunDriver(MP_calcPixelDeNoiseBanding, w, h, grainy, Make(true, 0.0f)), ref), MaxDiff(grainy, ref));
}

TEST_F(DeNoiseBanding, ColourKeepsTheLuminance) {
    const int w = 40, h = 30;
    std::vector<u16> src = Uniform(w, h, 30000, 30000, 30000);
    const std::vector<u16> n = NoiseImage<u16>(src.size(), 4, 4000);
    for (size_t i = 0; i < src.size(); ++i) src[i] = (u16)(src[i] - 2000 + n[i]);
    EXPECT_LE(MaxDiff(RunDriver(MP_calcPixelDeNoiseColor, w, h, src, Make(false, 0.0f)), src), 1) << "intensity 0";
    const std::vector<u16> out = RunDriver(MP_calcPixelDeNoiseColor, w, h, src, Make(false, 1.0f));
    // The spread sums |R - B| over the pixels. It is zero for grey, so it measures colour noise
    // and ignores changes in brightness.
    long long spreadIn = 0, spreadOut = 0;
    for (size_t i = 0; i < src.size(); i += 3) {
        const float Lin = 0.2125f * src[i] + 0.7154f * src[i + 1] + 0.0721f * src[i + 2];
        const float Lout = 0.2125f * out[i] + 0.7154f * out[i + 1] + 0.0721f * out[i + 2];
        // Checked at each pixel, because a mean over the picture would hide brightness errors that
        // cancel out.
        EXPECT_NEAR(Lout, Lin, 40.0f) << i;
        spreadIn += std::abs((int)src[i] - (int)src[i + 2]);
        spreadOut += std::abs((int)out[i] - (int)out[i + 2]);
    }
    EXPECT_LT(spreadOut * 2, spreadIn) << "the colour noise is reduced";
}

TEST_F(DeNoiseBanding, Contract) {
    Params b = Make(true, 0.5f, 0.7f, 80.0f);
    CentreRegion(&b, 4);
    ExpectDriverContract(MP_calcPixelDeNoiseBanding, b, 37, 150);
    ExpectDriverContract(MP_calcPixelDeNoiseColor, Make(false, 1.0f), 37, 150);
    // The mode is global rather than part of Params, so the panorama runs come after the normal
    // ones.
    MP_UI_SetPanoramaMode(1);
    ExpectDriverContract(MP_calcPixelDeNoiseBanding, Make(true, 0.5f), 3, 140);
    ExpectDriverContract(MP_calcPixelDeNoiseColor, Make(false, 1.0f, 0.8f, 90.0f), 3, 140);
}

namespace {
// The target colour goes into p[2][2] to p[2][4] as fractions of full scale, and sharp decides how
// the filter weighs a pixel against it.
Params Hue(float r, float g, float b, float sharp = 0.5f, float opacity = 100.0f) {
    Params p = FilterParams();
    p.previewscalingfactor = 0.02f;
    p.p[0][0] = 0.5f;
    p.p[1][0] = sharp;
    p.p[2][2] = r, p.p[2][3] = g, p.p[2][4] = b;
    p.p[3][1] = opacity;
    // 0.5 * 500 * 0.02 * 0.5 = 2.5, truncated to a radius of 2. The leading 0.5 repeats p[0][0],
    // so change both together.
    MP_CalcCircularKernelRows((int)(0.5f * 500.0f * 0.02f * 0.5f), &p);
    return p;
}
}  // namespace

TEST_F(DeNoiseBanding, HueSelectiveSmoothing) {
    const int w = 30, h = 20;
    // Blue noise is smoothed against a blue target, left against a red one.
    std::vector<u16> blue = Uniform(w, h, 10000, 15000, 40000);
    const std::vector<u16> n = NoiseImage<u16>(blue.size(), 5, 2000);
    for (size_t i = 0; i < blue.size(); ++i) blue[i] = (u16)(blue[i] - 1000 + n[i]);
    const std::vector<u16> ref = Uniform(w, h, 10000, 15000, 40000);
    for (FilterDriver d : {MP_calcPixelColorSmooth, MP_calcPixelSkySmooth}) {
        // The target is the base colour divided by its largest channel: 10000 / 40000 = 0.25,
        // 15000 / 40000 = 0.375 and 1. The worst error must fall by more than a quarter.
        EXPECT_LT(MaxDiff(RunDriver(d, w, h, blue, Hue(0.25f, 0.375f, 1.0f, 1.0f)), ref), MaxDiff(blue, ref) * 3 / 4);
        EXPECT_LE(MaxDiff(RunDriver(d, w, h, blue, Hue(1.0f, 0.0f, 0.0f, 1.0f)), blue), 1);
    }
    // Both operators' mixing paths agree exactly; their simple paths within a hue-table step.
    const Params full = Hue(0.39f, 0.5f, 0.74f, 0.5f, 99.999f);
    EXPECT_EQ(RunDriver(MP_calcPixelColorSmooth, w, h, blue, full), RunDriver(MP_calcPixelSkySmooth, w, h, blue, full));
    EXPECT_LE(MaxDiff(RunDriver(MP_calcPixelColorSmooth, w, h, blue, Hue(0.39f, 0.5f, 0.74f)),
                      RunDriver(MP_calcPixelSkySmooth, w, h, blue, Hue(0.39f, 0.5f, 0.74f))),
              20);
    Params p = Hue(0.39f, 0.5f, 0.74f, 0.5f, 80.0f);
    CentreRegion(&p, 4);
    ExpectDriverContract(MP_calcPixelColorSmooth, p, 37, 150);
    MP_UI_SetPanoramaMode(1);
    ExpectDriverContract(MP_calcPixelSkySmooth, Hue(0.39f, 0.5f, 0.74f), 3, 140);
}

namespace {
// Uses the same radius of 2 as Hue, but slot 2 holds a flat curve here instead of a target colour.
Params Clouds(float strength, float opacity = 100.0f) {
    Params p = FilterParams();
    p.previewscalingfactor = 0.02f;
    p.p[0][0] = 0.5f;
    p.p[1][0] = strength;
    FlatCurve(&p, 2, 1.0f);
    p.p[3][1] = opacity;
    MP_CalcCircularKernelRows((int)(0.5f * 500.0f * 0.02f * 0.5f), &p);
    return p;
}
}  // namespace

TEST_F(DeNoiseBanding, ColourCloudsTakeTheMeanColourAtTheOwnLuminance) {
    const int w = 30, h = 20;
    // Chroma blotches at one luminance: red and blue traded against each other.
    std::vector<u16> src(w * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Blotches are 3 by 3 pixels and alternate like a chessboard, so a kernel of radius 2
            // reaches both colours from any pixel.
            const int d = ((x / 3 + y / 3) % 2) ? 3000 : -3000;
            u16* px = &src[((size_t)y * w + x) * 3];
            px[1] = 30000;
            // Red moves by 3000 * 0.0721 / 0.2125, about 1018. Its luminance share, 0.2125 * 1018
            // = 216, cancels blue's 0.0721 * 3000 = 216, up to the truncation in the cast.
            px[0] = (u16)(30000 + d * 0.0721f / 0.2125f);
            px[2] = (u16)(30000 - d);
        }
    const std::vector<u16> out = RunDriver(MP_calcPixelColorClouds, w, h, src, Clouds(0.5f));
    long long before = 0, after = 0;
    for (size_t i = 0; i < src.size(); i += 3) {
        // Blue carries the larger shift. Each of the 600 pixels starts 3000 away, so before is
        // 1800000 and after must stay below 900000.
        before += std::abs((int)src[i + 2] - 30000);
        after += std::abs((int)out[i + 2] - 30000);
    }
    EXPECT_LT(after * 2, before) << "the blotches fade";
    const std::vector<u16> grey = Uniform(w, h, 25000, 25000, 25000);
    // Grey stays grey; its level moves by the 14-bit luminance plane against the float weights.
    EXPECT_LE(MaxDiff(RunDriver(MP_calcPixelColorClouds, w, h, grey, Clouds(0.5f)), grey), 4);
    EXPECT_LE(MaxDiff(RunDriver(MP_calcPixelColorClouds, w, h, grey, Clouds(0.5f, 99.999f)), grey), 120);
    Params p = Clouds(0.7f, 80.0f);
    CentreRegion(&p, 4);
    ExpectDriverContract(MP_calcPixelColorClouds, p, 37, 150);
    MP_UI_SetPanoramaMode(1);
    ExpectDriverContract(MP_calcPixelColorClouds, Clouds(0.7f), 3, 140);
}

namespace {
// Opacity is in p[2][1] here, not p[3][1] as in the other builders, since this filter has no curve
// in slot 2.
Params Aberration(float sharp, float opacity = 100.0f) {
    Params p = FilterParams();
    p.p[0][0] = 0.4f;
    p.p[1][0] = sharp;
    p.p[2][1] = opacity;
    // 0.4 * 30 * 0.5 gives a radius of 6. The lower bound of 1 matters only if the 0.4 is made
    // much smaller.
    MP_CalcCircularKernelRows(std::max((int)(0.4f * 30.0f * 0.5f), 1), &p);
    return p;
}
}  // namespace

TEST_F(DeNoiseBanding, ChromaticAberrationPullsFringesToGrey) {
    const int w = 30, h = 20;
    const std::vector<u16> flat = Uniform(w, h, 30000, 20000, 10000);
    EXPECT_EQ(RunDriver(MP_calcPixelChromaticAberration, w, h, flat, Aberration(1.0f)), flat) << "uniform passes";
    EXPECT_LE(MaxDiff(RunDriver(MP_calcPixelChromaticAberration, w, h, flat, Aberration(1.0f, 99.999f)), flat), 1);
    // A magenta line of grey's luminance on grey: pulled towards its luminance.
    std::vector<u16> img = Uniform(w, h, 30000, 30000, 30000);
    for (int y = 0; y < h; ++y) {
        u16* px = &img[((size_t)y * w + 15) * 3];
        // Luminance is 0.2125 * 45000 + 0.7154 * 25000 + 0.0721 * 45000 = 30692, near the grey's
        // 30000, so the line stands out by colour and hardly by brightness.
        px[0] = 45000, px[1] = 25000, px[2] = 45000;
    }
    const std::vector<u16> out = RunDriver(MP_calcPixelChromaticAberration, w, h, img, Aberration(0.5f));
    // Row 10, column 15 lies on the line and more than the radius of 6 from every border, so edge
    // handling does not affect the result.
    const size_t line = ((size_t)10 * w + 15) * 3;
    // Red minus green starts at 20000. The u16 samples are promoted to int, so an overshoot past
    // grey would turn negative instead of wrapping.
    EXPECT_LT(out[line] - out[line + 1], img[line] - img[line + 1]) << "less colourful";
    EXPECT_EQ(RunDriver(MP_calcPixelChromaticAberration, w, h, img, Aberration(0.0f)), img) << "sharpness 0";
    Params p = Aberration(0.6f, 80.0f);
    CentreRegion(&p, 3);
    ExpectDriverContract(MP_calcPixelChromaticAberration, p, 37, 150);
    MP_UI_SetPanoramaMode(1);
    ExpectDriverContract(MP_calcPixelChromaticAberration, Aberration(0.6f), 3, 140);
}
