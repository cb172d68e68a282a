// Adaptive gradient sharpening.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../filter_byname.h"
#include "framework/mp_drivers.h"

namespace {

// Checks the adaptive sharpening driver on noise, on a synthetic edge and on a uniform picture.
// Expected values come from the round trip of the source and not from the source itself, so the
// loss of the conversion alone is not mistaken for sharpening. Tests start from one set of
// defaults and override the slots they need.
class GradientSharpen : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
};

Params GradientDefaults() {
    Params p = FilterParams();
    p.previewscalingfactor = 1.0f;
    p.p[0][0] = 0.5f;
    p.p[1][0] = 0.5f;
    p.p[2][0] = 0.5f;
    p.p[3][0] = 0.75f;
    p.p[4][0] = 0.75f;
    p.p[5][0] = 0.5f;
    p.p[6][1] = 100.0f;
    return p;
}

// A soft picture with an edge: something to sharpen.
std::vector<u16> GradientEdgeImage(int w, int h) {
    std::vector<u16> v((size_t)w * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            u16* p = &v[((size_t)y * w + x) * 3];
            // The step lies at x = w / 2. The largest sample is 45000 + 300 x 6 = 46800, so no
            // cast to u16 wraps.
            const int base = x < w / 2 ? 15000 : 45000;
            p[0] = (u16)(base + 300 * (y % 7));
            p[1] = (u16)(base / 2 + 200 * (x % 5));
            p[2] = (u16)(base / 3);
        }
    return v;
}

TEST_F(GradientSharpen, StrengthZeroIsTheRoundTrip) {
    const int w = 30, h = 22;
    const std::vector<u16> img = NoiseImage<u16>((size_t)w * h * 3, 17);
    for (float c : {0.0f, 0.5f, 1.0f}) {
        Params p = GradientDefaults();
        // Slots 1 and 3 are both zeroed while c varies slot 5, so the result has to stay near the
        // round trip whatever c is.
        p.p[1][0] = 0.0f;
        p.p[5][0] = c;
        p.p[3][0] = 0.0f;
        int rc = 1;
        const std::vector<u16> out = RunDriver(MP_calcPixelGradientSharpen, w, h, img, p, &rc);
        ASSERT_EQ(rc, MP_SUCCESS);
        const std::vector<u16> rt = RoundTrip(img);
        // A non-zero c is allowed one more step of rounding. ASSERT stops at the first bad sample
        // instead of reporting up to 1980 of them.
        for (size_t i = 0; i < img.size(); ++i) ASSERT_NEAR(out[i], rt[i], c > 0.0f ? 2 : 1) << c << " at " << i;
    }
}

TEST_F(GradientSharpen, SharpensAnEdgeAndKeepsFlatAreas) {
    const int w = 40, h = 20;
    const std::vector<u16> img = GradientEdgeImage(w, h);
    Params p = GradientDefaults();
    p.p[4][0] = 0.0f;  // no noise weight
    int rc = 1;
    const std::vector<u16> out = RunDriver(MP_calcPixelGradientSharpen, w, h, img, p, &rc);
    ASSERT_EQ(rc, MP_SUCCESS);
    EXPECT_NE(out, RoundTrip(img));
    // A uniform picture has no gradient and no unsharp difference.
    const std::vector<u16> flat = Uniform(w, h, 20000, 30000, 40000);
    // Unlike the noise case, the uniform picture has to match the round trip exactly.
    EXPECT_EQ(RunDriver(MP_calcPixelGradientSharpen, w, h, flat, p, &rc), RoundTrip(flat));
}

TEST_F(GradientSharpen, Contract) {
    Params p = GradientDefaults();
    p.previewscalingfactor = 0.3f;
    ExpectDriverContract(MP_calcPixelGradientSharpen, p);
    // The record is reused, so the blend run keeps the 0.3 preview scale.
    p.p[6][0] = 3.0f;  // a blend mode: the blend worker
    p.p[6][1] = 60.0f;
    ExpectDriverContract(MP_calcPixelGradientSharpen, p);
    ExpectRunsByName("MP_calcPixelGradientSharpen", MP_calcPixelGradientSharpen, GradientDefaults());
}

}  // namespace
