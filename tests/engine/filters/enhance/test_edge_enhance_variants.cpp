#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../filter_test_util.h"
#include "filters/enhance/mp_enhance.h"
#include "filters/smooth/mp_smooth.h"
#include "tonemap/mp_tonemap.h"

namespace {

class EdgeVariants : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
    void TearDown() override { MP_UI_SetPanoramaMode(0); }
};

// Hue enhancer: radius slider, macro, micro, chosen colour (elements 2..4 of slot 3), combo 4.
Params HueEnhanceParams(float macro, float micro, float r = 1.0f, float g = 1.0f, float b = 1.0f,
                        float scaling = 0.01f) {
    Params p = FilterParams();
    p.previewscalingfactor = scaling;
    p.p[0][0] = 0.7f;
    p.p[1][0] = macro;
    p.p[2][0] = micro;
    p.p[3][2] = r;
    p.p[3][3] = g;
    p.p[3][4] = b;
    p.p[4][1] = 100.0f;
    MP_CalcCircularKernelRows((int)(0.7f * 500.0f * scaling * 0.5f), &p);
    return p;
}

// Artistic enhancer: radius slider, detail, combo 2.
Params ArtEnhanceParams(float detail, float scaling = 0.01f) {
    Params p = FilterParams();
    p.previewscalingfactor = scaling;
    p.p[0][0] = 0.5f;
    p.p[1][0] = detail;
    p.p[2][1] = 100.0f;
    MP_CalcCircularKernelRows((int)(0.5f * 500.0f * scaling * 0.5f), &p);
    return p;
}

constexpr float kEdgeVariantQ = 1.5259022e-5f;

}  // namespace

// The signed power and range tables left by a run, for the exponent of each slider end.
TEST_F(EdgeVariants, PowerTablesFollowTheSliders) {
    const std::vector<u16> src = NoiseImage<u16>((size_t)8 * 6 * 3, 4);
    struct Case {
        FilterDriver d;
        Params p;
        float P;
    };
    const Case cases[] = {
        {MP_calcPixelColorEnhance, HueEnhanceParams(0.0f, 0.2f), 1.0f},
        {MP_calcPixelColorEnhance, HueEnhanceParams(1.0f, 0.2f), 0.5f},
        {MP_calcPixelArtworkEnhance, ArtEnhanceParams(0.5f), 0.251f},
        {MP_calcPixelArtworkEnhance, ArtEnhanceParams(1.0f), 0.001f},
    };
    for (const Case& c : cases) {
        int rc = 1;
        RunDriver(c.d, 8, 6, src, c.p, &rc);
        ASSERT_EQ(rc, MP_SUCCESS);
        for (int d : {1, 100, 30000, 65535}) {
            const float e = powf((float)d * kEdgeVariantQ, c.P);
            EXPECT_FLOAT_EQ(MP_ValueTable[65536 + d], -e) << c.P << " " << d;
            EXPECT_FLOAT_EQ(MP_ValueTable[65536 - d], e) << c.P << " " << d;
            const float v = 1.0f / ((float)d * kEdgeVariantQ + 0.001f);
            EXPECT_FLOAT_EQ(MP_DifferenceTable[65536 + d], v);
            EXPECT_FLOAT_EQ(MP_DifferenceTable[65536 - d], v);
        }
        EXPECT_FLOAT_EQ(MP_DifferenceTable[65536], 1.0f / 0.001f);
    }
    // The hue table of the last hue run: the 24th power.
    RunDriver(MP_calcPixelColorEnhance, 8, 6, src, HueEnhanceParams(0.5f, 0.2f));
    EXPECT_FLOAT_EQ(MP_ShapeTable[65535], powf(65535.0f * kEdgeVariantQ, 24.0f));
    EXPECT_FLOAT_EQ(MP_ShapeTable[60000], powf(60000.0f * kEdgeVariantQ, 24.0f));
}

// At the smallest radius the hue enhancer weighs edge neighbours exp(-0.5), the artistic one
// exp(-1); diagonal neighbours get exp(-1) in both (the artistic index is held at the end).
TEST_F(EdgeVariants, SmallestKernelWeights) {
    const std::vector<u16> src = NoiseImage<u16>((size_t)8 * 6 * 3, 4);
    RunDriver(MP_calcPixelColorEnhance, 8, 6, src, HueEnhanceParams(0.5f, 0.2f));
    EXPECT_NEAR(MP_TMKernelWeight(0, 1), expf(-0.5f), 1e-4f);
    EXPECT_NEAR(MP_TMKernelWeight(1, 1), expf(-1.0f), 1e-4f);
    RunDriver(MP_calcPixelArtworkEnhance, 8, 6, src, ArtEnhanceParams(0.5f));
    EXPECT_NEAR(MP_TMKernelWeight(0, 1), expf(-1.0f), 1e-4f);
    EXPECT_NEAR(MP_TMKernelWeight(1, 1), expf(-1.0f), 1e-4f);
}

// With the default white colour, grey pixels are enhanced while saturated and black ones stay.
TEST_F(EdgeVariants, HueWeightSelectsThePixels) {
    const int w = 12, h = 8;
    std::vector<u16> img = Uniform(w, h, 20000, 20000, 20000);
    // Left half pure red, a black column, a bright grey spot in the grey half.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < 5; ++x) {
            const size_t i = ((size_t)y * w + x) * 3;
            img[i] = (u16)(x == 4 ? 0 : 50000);
            img[i + 1] = img[i + 2] = 0;
        }
    const size_t spot = ((size_t)4 * w + 9) * 3;
    img[spot] = img[spot + 1] = img[spot + 2] = 40000;
    const std::vector<u16> out = RunDriver(MP_calcPixelColorEnhance, w, h, img, HueEnhanceParams(1.0f, 0.0f));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < 5; ++x)
            for (int k = 0; k < 3; ++k) {
                const size_t i = ((size_t)y * w + x) * 3 + k;
                EXPECT_LE(std::abs((int)out[i] - (int)img[i]), 1) << x << "," << y;
            }
    // A bright spot on a darker grey ground gets brighter, its neighbours darker.
    EXPECT_GT(out[spot], 40000);
    EXPECT_LT(out[spot - 3], 20000);
    // A chosen colour far from grey leaves the grey half unchanged as well.
    const std::vector<u16> blue =
        RunDriver(MP_calcPixelColorEnhance, w, h, img, HueEnhanceParams(1.0f, 0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_LE(MaxDiff(blue, img), 1);
}

// On a uniform image the artistic enhancer's average is the plane value or one less: every
// pixel keeps its value or is scaled by 1 - q^P.
TEST_F(EdgeVariants, ArtisticOnUniformImage) {
    const int w = 10, h = 7;
    const std::vector<u16> flat = Uniform(w, h, 30000, 20000, 10000);
    const std::vector<u16> out = RunDriver(MP_calcPixelArtworkEnhance, w, h, flat, ArtEnhanceParams(0.5f));
    const float F = 1.0f - powf(kEdgeVariantQ, 0.251f);
    for (size_t i = 0; i < out.size(); ++i) {
        const int same = std::abs((int)out[i] - (int)flat[i]);
        const int scaled = std::abs((int)out[i] - (int)((float)flat[i] * F));
        EXPECT_LE(std::min(same, scaled), 1) << i;
    }
    // Detail on a noisy image changes it, and more at 100 % than at 0 %.
    const std::vector<u16> noise = NoiseImage<u16>((size_t)w * h * 3, 9);
    const int weak = MaxDiff(RunDriver(MP_calcPixelArtworkEnhance, w, h, noise, ArtEnhanceParams(0.0f)), noise);
    const int strong = MaxDiff(RunDriver(MP_calcPixelArtworkEnhance, w, h, noise, ArtEnhanceParams(1.0f)), noise);
    EXPECT_GT(strong, weak);
}

TEST_F(EdgeVariants, ErrorCodes) {
    for (FilterDriver d : {MP_calcPixelColorEnhance, MP_calcPixelArtworkEnhance}) {
        std::vector<u16> img(4 * 4 * 3, 100);
        Params p = HueEnhanceParams(0.5f, 0.2f);
        EXPECT_EQ(d(4, 4, nullptr, img.data(), 6, 6, &p), MP_ZEROPOINTER);
        EXPECT_EQ(d(4, 4, img.data(), nullptr, 6, 6, &p), MP_ZEROPOINTER);
        EXPECT_EQ(d(4, 4, img.data(), img.data(), 6, 6, nullptr), MP_ZEROPOINTER);
        EXPECT_EQ(d(0, 4, img.data(), img.data(), 6, 6, &p), MP_NORESOLUTION);
        EXPECT_EQ(img, std::vector<u16>(4 * 4 * 3, 100));
    }
}

// 1 thread = 8 threads, in place = two buffers, abort leaves the destination; with regions,
// a blend mode, and panorama on an image narrower than the kernel.
TEST_F(EdgeVariants, Contract) {
    ExpectDriverContract(MP_calcPixelColorEnhance, HueEnhanceParams(0.5f, 0.2f, 1.0f, 1.0f, 1.0f, 0.05f));
    ExpectDriverContract(MP_calcPixelArtworkEnhance, ArtEnhanceParams(0.5f, 0.05f));
    Params hue = HueEnhanceParams(0.8f, 0.5f, 0.2f, 0.5f, 0.9f, 0.05f);
    CentreRegion(&hue, 5);
    hue.p[4][0] = 3.0f;
    hue.p[4][1] = 60.0f;
    ExpectDriverContract(MP_calcPixelColorEnhance, hue);
    Params art = ArtEnhanceParams(0.7f, 0.05f);
    CentreRegion(&art, 3);
    art.p[2][0] = 2.0f;
    art.p[2][1] = 70.0f;
    ExpectDriverContract(MP_calcPixelArtworkEnhance, art);
    MP_UI_SetPanoramaMode(1);
    ExpectDriverContract(MP_calcPixelColorEnhance, HueEnhanceParams(0.5f, 0.2f, 1.0f, 1.0f, 1.0f, 0.3f), 5, 40);
    ExpectDriverContract(MP_calcPixelArtworkEnhance, ArtEnhanceParams(0.5f, 0.3f), 5, 40);
}
