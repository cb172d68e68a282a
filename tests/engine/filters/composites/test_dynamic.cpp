// Automatic RGB transformation and dynamic brightness: each equal to its sub-drivers run by
// hand, the caller's record untouched.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "../filter_byname.h"
#include "framework/mp_frame.h"

namespace {

class Dynamic : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
};

// Two sliders, then the blend slot. The dynamic luminance drivers take their slider from a. For
// the automatic transformation a is the target brightness and b the iteration setting, where 0
// means five iterations and 1 means eleven.
Params Slots(float a, float b, float blend = 0.0f, float opacity = 100.0f) {
    Params p = FilterParams();
    p.p[0][0] = a;
    p.p[1][0] = b;
    p.p[2][0] = blend;
    p.p[2][1] = opacity;
    return p;
}

// Builds the curve expected for slider I. v runs from -1 to 1 and shifts the four inner points,
// with other weights below the middle than above it; the end points stay fixed. I = 0 gives 0.05,
// 0.16, 0.34, 0.61, I = 1 gives 0.36, 0.61, 0.79, 0.94, and I = 0.5 gives the plain diagonal.
void Curve(Params* P, float I) {
    const float v = (I - 0.5f) * 2.0f;
    const bool dark = v < 0.0f;
    const float pts[12] = {0.0f, 0.0f, 0.2f, 0.2f + (dark ? 0.15f : 0.16f) * v, 0.4f, 0.4f + (dark ? 0.24f : 0.21f) * v,
                           0.6f, 0.6f + (dark ? 0.26f : 0.19f) * v, 0.8f, 0.8f + (dark ? 0.19f : 0.14f) * v, 1.0f, 1.0f};
    // The six x, y pairs replace the slider value that the composite's record kept in slot 0.
    std::memcpy(P->p[0], pts, sizeof(pts));
    P->p[1][0] = 0.0f;
    P->p[1][1] = 100.0f;
    // Slot 2 still holds the composite's opacity of 100. The curve driver has its blend in slot 1,
    // so this leftover is cleared before the record is handed on.
    std::memset(P->p[2], 0, sizeof(P->p[2]));
}

}  // namespace

TEST_F(Dynamic, DynamicLuminanceEqualsItsStepsByHand) {
    const int w = 30, h = 20;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 101, 50000);
    for (float I : {0.0f, 0.5f, 1.0f}) {
        for (bool twice : {false, true}) {
            const Params p = Slots(I, 0.0f);
            // Starting from a copy of p carries the remaining fields of the record over to the
            // sub-drivers unchanged.
            Params P = p;
            Curve(&P, I);
            std::vector<u16> R = RunDriver(MP_calcPixelGradationLagrange, w, h, src, P);
            // The double form sends the first curve's result through the same curve again before
            // the black/white step.
            if (twice) R = RunDriverInPlace(MP_calcPixelGradationLagrange, w, h, R, P);
            // Curve has overwritten slots 0 to 2, so the record is taken afresh from p and then
            // set up for the stretch: spread 0, blend mode 0, opacity 100.
            P = p;
            P.p[0][0] = 0.0f, P.p[1][0] = 0.0f, P.p[1][1] = 100.0f;
            std::memset(P.p[2], 0, sizeof(P.p[2]));
            R = RunDriverInPlace(MP_calcPixelWeighedBW, w, h, R, P);
            const FilterDriver d = twice ? MP_calcPixelDoubleDynamicLuminance : MP_calcPixelDynamicLuminance;
            EXPECT_EQ(RunDriver(d, w, h, src, p), R) << I << twice;
        }
    }
}

TEST_F(Dynamic, AutoRGBTransformFirstStepAndIterations) {
    const int w = 32, h = 24;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 102, 45000);
    // Five iterations and eleven give different gamma searches; both change the image.
    const std::vector<u16> five = RunDriver(MP_calcPixelAutoRGBTransform, w, h, src, Slots(0.15f, 0.0f));
    const std::vector<u16> eleven = RunDriver(MP_calcPixelAutoRGBTransform, w, h, src, Slots(0.15f, 1.0f));
    EXPECT_NE(five, src);
    EXPECT_NE(five, eleven);
    // A brighter target gives a brighter image.
    const std::vector<u16> bright = RunDriver(MP_calcPixelAutoRGBTransform, w, h, src, Slots(0.6f, 0.5f));
    const std::vector<u16> dark = RunDriver(MP_calcPixelAutoRGBTransform, w, h, src, Slots(0.05f, 0.5f));
    // Both runs use the same iteration setting of 0.5, so the sums differ only through the target,
    // 0.6 against 0.05.
    u64 sb = 0, sd = 0;
    for (size_t i = 0; i < src.size(); ++i) sb += bright[i], sd += dark[i];
    EXPECT_GT(sb, sd);
}

TEST_F(Dynamic, Contract) {
    const struct {
        const char* name;
        FilterDriver driver;
        float a, b;
    } kernels[] = {{"MP_calcPixelAutoRGBTransform", MP_calcPixelAutoRGBTransform, 0.15f, 0.5f},
                   {"MP_calcPixelDynamicLuminance", MP_calcPixelDynamicLuminance, 0.7f, 0.0f},
                   {"MP_calcPixelDoubleDynamicLuminance", MP_calcPixelDoubleDynamicLuminance, 0.3f, 0.5f}};
    for (const auto& k : kernels) {
        SCOPED_TRACE(k.name);
        ExpectDriverContract(k.driver, Slots(k.a, k.b));
        // The second contract run covers another blend mode, partial opacity and a region. The
        // region goes into slot 3, right after the blend slot that Slots fills.
        Params p = Slots(k.a, k.b, 2.0f, 70.0f);
        CentreRegion(&p, 3);
        ExpectDriverContract(k.driver, p);
        ExpectRunsByName(k.name, k.driver, Slots(k.a, k.b));
    }
}
