// Masked local contrast: the switch points of the mask overlay and the inversion, the overlay at
// full strength, the driver contract and the run by name.
#include <gtest/gtest.h>

#include <vector>

#include "../filter_byname.h"

namespace {

class MaskLocalContrast : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
    void TearDown() override { MP_UI_SetPanoramaMode(0); }
};

Params MaskedParams(float invert, float show, float opacity = 100.0f) {
    Params p = FilterParams();
    p.p[0][0] = 0.3f;
    p.p[1][0] = 0.5f;
    p.p[2][0] = 0.5f;
    p.p[3][0] = 0.2f;
    p.p[4][0] = 0.5f;
    p.p[5][0] = invert;
    p.p[6][0] = show;
    FlatCurve(&p, 7, 1.0f);
    p.p[8][1] = opacity;
    p.previewscalingfactor = 0.1f;
    MP_CalcCircularKernelRows(20, &p);
    return p;
}

// A textured image: noise over a ramp, with a flat band.
std::vector<u16> Textured(int w, int h) {
    std::vector<u16> v = NoiseImage<u16>((size_t)w * h * 3, 19);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < 3; ++k) {
                u16& s = v[((size_t)y * w + x) * 3 + k];
                s = y < h / 3 ? (u16)30000 : (u16)(10000 + x * 600 + s / 8);
            }
    return v;
}

}  // namespace

TEST_F(MaskLocalContrast, OverlaySwitchesOnAboveTwo) {
    const int w = 48, h = 36;
    const std::vector<u16> img = Textured(w, h);
    const std::vector<u16> none = RunDriver(MP_calcPixelMaskLocalContrast, w, h, img, MaskedParams(0.0f, 0.0f));
    EXPECT_NE(none, RoundTrip(img)) << "the effect changes the textured part";
    // trunc(p x 16384) <= 2: no overlay.
    EXPECT_EQ(RunDriver(MP_calcPixelMaskLocalContrast, w, h, img, MaskedParams(0.0f, 2.9f / 16384.0f)), none);
    // 3: the overlay pass runs.
    EXPECT_NE(RunDriver(MP_calcPixelMaskLocalContrast, w, h, img, MaskedParams(0.0f, 3.1f / 16384.0f)), none);
    // 100 %: the grey mask alone.
    const std::vector<u16> mask = RunDriver(MP_calcPixelMaskLocalContrast, w, h, img, MaskedParams(0.0f, 1.0f));
    for (size_t i = 0; i < mask.size(); i += 3) {
        ASSERT_EQ(mask[i], mask[i + 1]);
        ASSERT_EQ(mask[i], mask[i + 2]);
    }
}

TEST_F(MaskLocalContrast, InversionSwitchesAtSixTenths) {
    const int w = 48, h = 36;
    const std::vector<u16> img = Textured(w, h);
    const std::vector<u16> plain = RunDriver(MP_calcPixelMaskLocalContrast, w, h, img, MaskedParams(0.0f, 1.0f));
    EXPECT_EQ(RunDriver(MP_calcPixelMaskLocalContrast, w, h, img, MaskedParams(0.59f, 1.0f)), plain);
    const std::vector<u16> inverted = RunDriver(MP_calcPixelMaskLocalContrast, w, h, img, MaskedParams(0.6f, 1.0f));
    EXPECT_NE(inverted, plain);
    // Mask and inverted mask add up to full scale (curve 1: trunc(16383) x 65535 >> 14 each side).
    for (size_t i = 0; i < plain.size(); i += 3) ASSERT_NEAR((int)plain[i] + (int)inverted[i], 65531, 3) << i;
    // The effect itself moves to the other parts of the image.
    EXPECT_NE(RunDriver(MP_calcPixelMaskLocalContrast, w, h, img, MaskedParams(0.6f, 0.0f)),
              RunDriver(MP_calcPixelMaskLocalContrast, w, h, img, MaskedParams(0.0f, 0.0f)));
}

TEST_F(MaskLocalContrast, Contract) {
    Params p = MaskedParams(0.0f, 0.3f, 80.0f);
    CentreRegion(&p, 9);
    ExpectDriverContract(MP_calcPixelMaskLocalContrast, p);
    ExpectDriverContract(MP_calcPixelMaskLocalContrast, MaskedParams(1.0f, 0.0f));
    MP_UI_SetPanoramaMode(1);
    ExpectDriverContract(MP_calcPixelMaskLocalContrast, MaskedParams(0.0f, 0.0f), 23, 140);
    MP_UI_SetPanoramaMode(0);
    ExpectRunsByName("MP_calcPixelMaskLocalContrast", MP_calcPixelMaskLocalContrast, MaskedParams(0.0f, 0.0f), 41, 23,
                     false);
}
