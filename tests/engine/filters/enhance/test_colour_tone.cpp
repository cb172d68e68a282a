/*
 * Checks the point filters for colour intensity, vibrance, light and shadow, and RGB transform
 * against values worked out by hand, and two mixing workers against simple formulas. Most tests
 * fill a parameter set, run a driver on a uniform, noise or ramp image and compare samples; the
 * contract checks go through shared helpers. The worker tests bypass the drivers: they fill the
 * global job context themselves and then run one pass over the rows, so every field the worker
 * reads must be set before that pass. Parameters hold sliders in their first entry and opacity in
 * percent in the second entry of the last parameter used.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../filter_test_util.h"
#include "filters/enhance/mp_enhance.h"

namespace {

class ColourTone : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
};

// The curve has the same height everywhere, so the strength of the effect does not depend on a
// pixel's luminance: 1 applies it fully and 0 leaves the lifted source.
Params Vibrant(float slider, float curve) {
    Params p = FilterParams();
    p.p[0][0] = slider;
    FlatCurve(&p, 1, curve);
    p.p[2][1] = 100.0f;
    return p;
}

// The filters map 0..1 to 0.001..1 before they work, so an unchanged pixel still moves. 0 becomes
// 65.535 and is cut to 65; 30000 becomes 29970 + 65.535 and is cut to 30035.
u16 Lifted(u16 v) { return (u16)((v * 1.5259022e-5f * 0.999f + 0.001f) * 65535.0f); }

}  // namespace

TEST_F(ColourTone, ColourLuminosityTable) {
    struct Case {
        const char* what;
        std::vector<u16> px;
        float slider, curve;
        std::vector<u16> expect;
    };
    const u16 g = Lifted(30000);
    const u16 r0 = Lifted(10000), r1 = Lifted(20000), r2 = Lifted(60000);
    // e = 0: every entry 1, so each boosted channel is the channel mean.
    const u16 mean = (u16)((((10000 * 1.5259022e-5f * 0.999f + 0.001f) + (20000 * 1.5259022e-5f * 0.999f + 0.001f) +
                             (60000 * 1.5259022e-5f * 0.999f + 0.001f)) /
                            3.0f) *
                           65535.0f);
    // For the colour 10000, 20000, 60000 the plain mean is 30000, so full desaturation gives a
    // lifted mean of about 30035 in each channel.
    const Case cases[] = {
        {"black is lifted to 65", {0, 0, 0}, 0.5625f, 1.0f, {65, 65, 65}},
        {"grey keeps its lifted value", {30000, 30000, 30000}, 1.0f, 1.0f, {g, g, g}},
        {"a zero curve gives the lifted source", {10000, 20000, 60000}, 1.0f, 0.0f, {r0, r1, r2}},
        {"slider 0 desaturates fully", {10000, 20000, 60000}, 0.0f, 1.0f, {mean, mean, mean}},
    };
    for (const Case& c : cases) {
        const std::vector<u16> src = Uniform(4, 3, c.px[0], c.px[1], c.px[2]);
        const std::vector<u16> out = RunDriver(MP_calcPixelColorIntensity, 4, 3, src, Vibrant(c.slider, c.curve));
        // The image is uniform, so the first pixel stands for all of them.
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(out[k], c.expect[k], 1) << c.what << " channel " << k;
    }
}

TEST_F(ColourTone, LuminosityBoostSpreadsChannelsAndKeepsTheSum) {
    const std::vector<u16> src = Uniform(4, 3, 20000, 30000, 40000);
    const std::vector<u16> out = RunDriver(MP_calcPixelColorIntensity, 4, 3, src, Vibrant(0.7f, 1.0f));
    EXPECT_LT(out[0], Lifted(20000));
    EXPECT_GT(out[2], Lifted(40000));
    // The boosted channels are scaled back to the sum of the source channels, which holds as long
    // as none of them clips at 1. The lifted values 20045, 30035 and 40025 add up to 90105; the
    // tolerance of 3 allows one truncated step per channel.
    EXPECT_NEAR(out[0] + out[1] + out[2], Lifted(20000) + Lifted(30000) + Lifted(40000), 3);
}

TEST_F(ColourTone, SmartVibranceSparesGreyWhenLowering) {
    const std::vector<u16> grey = Uniform(4, 3, 30000, 30000, 30000);
    // When lowering, the smart variant multiplies its weight by the saturation. For grey that is
    // close to zero, so the pixel keeps its lifted value.
    const std::vector<u16> out = RunDriver(MP_calcPixelSmartColorVibrance, 4, 3, grey, Vibrant(0.2f, 1.0f));
    EXPECT_NEAR(out[0], Lifted(30000), 1);
    const std::vector<u16> colour = Uniform(4, 3, 10000, 30000, 50000);
    // Slider 0 makes the boosted channels equal to their mean, and the plain variant mixes towards
    // it with a weight that shrinks as saturation grows. The outer channels therefore move inwards
    // without having to meet.
    const std::vector<u16> v = RunDriver(MP_calcPixelColorVibrance, 4, 3, colour, Vibrant(0.0f, 1.0f));
    EXPECT_GT(v[0], Lifted(10000));  // lowering pulls the channels together
    EXPECT_LT(v[2], Lifted(50000));
}

TEST_F(ColourTone, PointFiltersKeepTheDriverContract) {
    ExpectDriverContract(MP_calcPixelColorIntensity, Vibrant(0.8f, 1.0f));
    ExpectDriverContract(MP_calcPixelColorVibrance, Vibrant(0.7f, 0.6f));
    Params p = Vibrant(0.3f, 1.0f);
    p.p[2][0] = 3.0f;
    // The region adds a case in which the result depends on a pixel's position, which the two
    // calls above do not cover.
    CentreRegion(&p, 3);
    ExpectDriverContract(MP_calcPixelSmartColorVibrance, p);
}

TEST_F(ColourTone, SimpleAndFullWorkersAgree) {
    const int w = 50, h = 30;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 12);
    const FilterDriver drivers[] = {MP_calcPixelColorIntensity, MP_calcPixelColorVibrance,
                                    MP_calcPixelSmartColorVibrance, MP_calcPixelLightShadow,
                                    MP_calcPixelRGBTransform, MP_calcPixelDeNoiseMinMax};
    // Index of the parameter that holds blend and opacity, which differs by driver: 4 for light
    // and shadow, 9 for the RGB transform, 2 for the others. The order must match the drivers
    // array.
    const int combo[] = {2, 2, 2, 4, 9, 2};
    for (int i = 0; i < 6; ++i) {
        Params p = Vibrant(0.7f, 1.0f);
        for (int k = 1; k < 9; ++k) p.p[k][0] = 0.5f;
        // The loop above has also overwritten the first entry of parameter 1, so the curve is
        // written again before the runs.
        FlatCurve(&p, 1, 1.0f);
        p.p[combo[i]][0] = 0.0f;
        p.p[combo[i]][1] = 100.0f;
        const std::vector<u16> simple = RunDriver(drivers[i], w, h, src, p);
        // Just under 100 % is enough to leave the simple path, yet it moves a sample by at most
        // 65535 * 0.000001, about 0.07. Any difference above 2 therefore comes from the workers
        // and not from the opacity.
        p.p[combo[i]][1] = 99.9999f;
        const std::vector<u16> full = RunDriver(drivers[i], w, h, src, p);
        EXPECT_LE(MaxDiff(simple, full), 2) << "driver " << i;
    }
}

TEST_F(ColourTone, LightShadowTable) {
    struct Case {
        const char* what;
        float sl[4];
        u16 px[3];
        float expect[3];  // expected values 0..1
        float tol;
    };
    // Pixel of luminance about 0.8 with the highlights clipped at 0.5: scaled by 0.5 / Y, then
    // the identity curves (eH = eS = 1) move it by the shadow term only.
    const Case cases[] = {
        {"white stays white", {1.0f, 0.0f, 0.5f, 0.5f}, {65535, 65535, 65535}, {1.0f, 1.0f, 1.0f}, 2e-4f},
        {"black is lifted by half of 0.001", {1.0f, 0.0f, 0.5f, 0.5f}, {0, 0, 0}, {0.0005f, 0.0005f, 0.0005f}, 3e-5f},
        {"shadows clipped to black below 0.5", {1.0f, 1.0f, 0.5f, 0.5f}, {20000, 20000, 20000}, {0.0f, 0.0f, 0.0f}, 1e-3f},
    };
    for (const Case& c : cases) {
        Params p = FilterParams();
        // The four values go to the first entries of parameters 0 to 3. In the third case
        // parameter 1 moves to 1, and the grey level 20000 / 65535 = 0.305 lies below the limit of
        // 0.5, so it ends up black.
        for (int k = 0; k < 4; ++k) p.p[k][0] = c.sl[k];
        p.p[4][1] = 100.0f;
        const std::vector<u16> out = RunDriver(MP_calcPixelLightShadow, 3, 2, Uniform(3, 2, c.px[0], c.px[1], c.px[2]), p);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(out[k] / 65535.0f, c.expect[k], c.tol) << c.what;
    }
    // Highlight clip at 50 %: hue kept, luminance brought to about 0.5.
    Params p = FilterParams();
    p.p[0][0] = 0.0f;
    p.p[2][0] = p.p[3][0] = 0.5f;
    p.p[4][1] = 100.0f;
    const std::vector<u16> out = RunDriver(MP_calcPixelLightShadow, 3, 2, Uniform(3, 2, 60000, 50000, 40000), p);
    // Red over blue is 1.5 in the source; scaling all channels by one factor keeps that ratio.
    EXPECT_NEAR((float)out[0] / out[2], 60000.0f / 40000.0f, 0.01f);
    // Scaling from luminance 0.8 to 0.5 brings green to 50000 * 0.5 / 0.8 = 31250, and 2000 is
    // left as a margin for the approximate luminance.
    EXPECT_LT(out[1], 50000 * 0.5f / 0.8f + 2000);
}

TEST_F(ColourTone, LightShadowContractAndBuffers) {
    Params p = FilterParams();
    const float sl[4] = {0.6f, 0.2f, 0.3f, 0.8f};
    for (int k = 0; k < 4; ++k) p.p[k][0] = sl[k];
    p.p[4][1] = 100.0f;
    ExpectDriverContract(MP_calcPixelLightShadow, p);
    p.p[4][1] = 70.0f;
    ExpectDriverContract(MP_calcPixelLightShadow, p);

    const int w = 20, h = 10;
    std::vector<u16> img = NoiseImage<u16>((size_t)w * h * 3, 2);
    const std::vector<u16> before = img;
    Params q = p;
    // The auxiliary buffer takes one sample per pixel, the prepared image three.
    std::vector<u16> aux((size_t)w * h), pre((size_t)w * h * 3);
    EXPECT_EQ(MP_LightShadowWithBuffers(w, h, img.data(), img.data(), 6, 6, &q, nullptr, pre.data()), MP_OUTOFMEMORY);
    EXPECT_EQ(MP_LightShadowWithBuffers(w, h, img.data(), img.data(), 6, 6, &q, aux.data(), nullptr), MP_OUTOFMEMORY);
    // Has to come before the successful call, which works in place and changes img.
    EXPECT_EQ(img, before);
    EXPECT_EQ(MP_LightShadowWithBuffers(w, h, img.data(), img.data(), 6, 6, &q, aux.data(), pre.data()), MP_SUCCESS);
    EXPECT_NE(img, before);
}

TEST_F(ColourTone, RGBTransformTable) {
    const std::vector<u16> ramp = [] {
        std::vector<u16> v(256 * 256 * 3);
        // Pixel i holds the level i in all channels, so out[3 * i + c] can be read directly as the
        // response of channel c to that level.
        for (int i = 0; i < 65536; ++i) v[3 * i] = v[3 * i + 1] = v[3 * i + 2] = (u16)i;
        return v;
    }();
    Params p = FilterParams();
    for (int c = 0; c < 3; ++c) {
        // Each channel owns three parameters in a row: black point, gamma slider, white point.
        // Black 0, gamma 0.5 and white 1 leave the ramp as it is, apart from truncation.
        p.p[3 * c][0] = 0.0f;
        p.p[3 * c + 1][0] = 0.5f;
        p.p[3 * c + 2][0] = 1.0f;
    }
    p.p[9][1] = 100.0f;
    const std::vector<u16> same = RunDriver(MP_calcPixelRGBTransform, 256, 256, ramp, p);
    int lower = 0;
    for (size_t i = 0; i < ramp.size(); ++i) {
        ASSERT_LE(ramp[i] - same[i], 1);
        lower += same[i] != ramp[i];
    }
    // In each channel 512 levels come out one lower, because conversion to float and back lands
    // just under the integer. The exact count fixes the arithmetic, so a different scale constant
    // or rounding breaks it.
    EXPECT_EQ(lower, 3 * 512);

    // Black above white (800 and 500 per mille): black becomes white - 0.001, a steep ramp.
    Params q = p;
    // Red black becomes 0.5 - 0.001 = 0.499, so the whole ramp is about 65 levels wide. Level 0.45
    // lies below it and gives 0, level 0.51 lies above it and gives 65535.
    q.p[0][0] = 0.8f;
    q.p[2][0] = 0.5f;
    const std::vector<u16> steep = RunDriver(MP_calcPixelRGBTransform, 256, 256, ramp, q);
    EXPECT_EQ(steep[3 * (int)(0.45f * 65535)], 0);
    EXPECT_EQ(steep[3 * (int)(0.51f * 65535)], 65535);
    EXPECT_NEAR(steep[3 * (int)(0.45f * 65535) + 1], (int)(0.45f * 65535), 1);  // green untouched

    // Gamma at the right end: e = 0.01 lifts everything above the black point.
    Params g = p;
    g.p[4][0] = 1.0f;
    const std::vector<u16> lifted = RunDriver(MP_calcPixelRGBTransform, 256, 256, ramp, g);
    // Level 1000 is 0.01526, and 0.01526 to the power 0.01 is about 0.959, or roughly 62850.
    EXPECT_GT(lifted[3 * 1000 + 1], 60000);
    ExpectDriverContract(MP_calcPixelRGBTransform, q);
    q.p[9][1] = 50.0f;
    CentreRegion(&q, 10);
    ExpectDriverContract(MP_calcPixelRGBTransform, q);
}

TEST_F(ColourTone, PrepassMixWorkerInFixedPoint) {
    const int w = 8, h = 4;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 1);
    const std::vector<u16> pre = NoiseImage<u16>((size_t)w * h * 3, 2);
    for (float o : {0.0f, 0.5f, 1.0f}) {
        std::vector<u16> out(src.size());
        // The job context is global and may hold values from an earlier run, so it is cleared
        // before the needed fields are set.
        MP_JobContext = MP_FilterJobContext{};
        MP_JobContext.width = w;
        MP_JobContext.height = h;
        MP_JobContext.source = src.data();
        MP_JobContext.prepared = pre.data();
        MP_JobContext.destination = out.data();
        MP_JobContext.opacity = o;
        Params p = FilterParams();
        ASSERT_EQ(MP_FrameOnePass(MP_WeighedBWPrepassWorker, &p, h), MP_SUCCESS);
        for (size_t i = 0; i < src.size(); ++i) {
            // The sum is formed in int and cannot overflow. An odd sum rounds down, so 3 and 4
            // give 3.
            const u16 expect = o == 0.0f ? src[i] : (o == 1.0f ? pre[i] : (u16)((pre[i] + src[i]) / 2));
            ASSERT_EQ(out[i], expect) << o << " at " << i;
        }
    }
}

TEST_F(ColourTone, FloatMixWorkerRegionWeightZeroGivesTheSource) {
    const int w = 40, h = 30;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 1);
    const std::vector<u16> pre = NoiseImage<u16>((size_t)w * h * 3, 2);
    std::vector<u16> out(src.size());
    Params p = FilterParams();
    CentreRegion(&p, 10);
    // The region weights must be prepared for this image size before the pass runs, as the worker
    // reads them for each pixel.
    ASSERT_EQ(MP_PrepareGeometrySets(w, h, 10, &p), MP_SUCCESS);
    MP_JobContext = MP_FilterJobContext{};
    MP_JobContext.width = w;
    MP_JobContext.height = h;
    MP_JobContext.source = src.data();
    MP_JobContext.prepared = pre.data();
    MP_JobContext.destination = out.data();
    MP_JobContext.opacity = 1.0f;
    ASSERT_EQ(MP_FrameOnePass(MP_RGBTransformBlendWorker, &p, h), MP_SUCCESS);
    // The corner lies outside the region and keeps the source. The expected value takes the same
    // trip through float, since that can lower a sample by one.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(out[k], (u16)(src[k] * 1.5259022e-5f * 65535.0f));
    const size_t c = ((size_t)(h / 2) * w + w / 2) * 3;
    // The centre pixel, 15 * 40 + 20 = 620, has full weight and takes the prepared image.
    EXPECT_EQ(out[c], (u16)(pre[c] * 1.5259022e-5f * 65535.0f));
}
