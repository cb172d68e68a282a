// Gradient-domain HD sharpen and soften: flat images and strength 0 return the source, the
// caller's record is kept, the kernel table and the driver contract.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "../filter_byname.h"
#include "../filter_test_util.h"

namespace {

// Runs the gradient-domain sharpen and soften drivers on flat and noisy 16-bit pictures and
// compares whole buffers. Both take the same parameter record, so one builder serves them and the
// tests loop over the two function pointers. The builder also fills the circular kernel rows,
// which have to match the radius that follows from the settings.
class GradientHD : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
};

Params GradientHDParams(float strength = 0.75f) {
    Params p = FilterParams();
    p.p[0][0] = 0.125f;
    p.p[1][0] = 0.5f;
    p.p[2][0] = strength;
    p.p[3][0] = 0.223f;
    FlatCurve(&p, 4, 1.0f);
    p.p[5][0] = 0.0f;
    p.p[5][1] = 100.0f;
    // The product is 3.125, cut to 3. The radius is passed as a literal, so a change to p[0][0]
    // means working it out again.
    MP_CalcCircularKernelRows(3, &p);  // R = trunc(0.125 x 50 x 0.5) = 3
    return p;
}

TEST_F(GradientHD, FlatImageAndStrengthZeroReturnTheSource) {
    const int w = 50, h = 40;
    const std::vector<u16> flat = Uniform(w, h, 31000, 22000, 9000);
    EXPECT_EQ(RunDriver(MP_calcPixelGradientHDSharpen, w, h, flat, GradientHDParams()), flat);
    EXPECT_EQ(RunDriverInPlace(MP_calcPixelGradientHDSharpen, w, h, flat, GradientHDParams()), flat);
    // Noise has edges everywhere, so an unchanged result here comes from strength 0 and not from a
    // lack of gradients.
    const std::vector<u16> noise = NoiseImage<u16>((size_t)w * h * 3, 6);
    for (FilterDriver d : {MP_calcPixelGradientHDSharpen, MP_calcPixelGradientSoften})
        EXPECT_EQ(RunDriver(d, w, h, noise, GradientHDParams(0.0f)), noise);
    // At full strength the edges of a noisy image change.
    EXPECT_NE(RunDriver(MP_calcPixelGradientHDSharpen, w, h, noise, GradientHDParams(1.0f)), noise);
}

TEST_F(GradientHD, CallersRecordIsKept) {
    const int w = 30, h = 20;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 6);
    for (FilterDriver d : {MP_calcPixelGradientHDSharpen, MP_calcPixelGradientSoften}) {
        // The record is built anew for each driver and handed over directly by pointer, so a write
        // by the driver lands in p and shows against the copy.
        Params p = GradientHDParams();
        const Params before = p;
        std::vector<u16> in = src, out(src.size());
        ASSERT_EQ(d(w, h, in.data(), out.data(), 6, 6, &p), MP_SUCCESS);
        EXPECT_EQ(std::memcmp(&p, &before, sizeof(Params)), 0);
    }
}

TEST_F(GradientHD, Contract) {
    for (FilterDriver d : {MP_calcPixelGradientHDSharpen, MP_calcPixelGradientSoften}) {
        ExpectDriverContract(d, GradientHDParams());
        // Blending and a region are combined in one record, so the contract is also checked with
        // both active together.
        Params blend = GradientHDParams();
        blend.p[5][0] = 3.0f;
        blend.p[5][1] = 50.0f;
        CentreRegion(&blend, 6);
        ExpectDriverContract(d, blend);
    }
    ExpectRunsByName("MP_calcPixelGradientHDSharpen", MP_calcPixelGradientHDSharpen, GradientHDParams(), 41, 23, false);
    ExpectRunsByName("MP_calcPixelGradientSoften", MP_calcPixelGradientSoften, GradientHDParams(), 41, 23, false);
}

}  // namespace
