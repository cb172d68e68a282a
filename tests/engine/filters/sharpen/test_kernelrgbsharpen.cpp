// Colour shake reduction: the shake reduction run on each colour channel by itself.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../filter_byname.h"
#include "framework/mp_drivers.h"

namespace {

// Runs the per-channel shake reduction on synthetic sine bars and checks relations rather than
// exact pixels: channels must not influence each other, and neutral settings, tiny pictures or
// constant ones come back bit for bit. Each test builds a picture and parameters, then calls the
// driver in place through a local helper or with two buffers through RunDriver. In-place runs
// compound the filter's levels, so two runs are compared only within one mode.
class KernelRGBSharpen : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
};

// Slot 2 holds the strength, and a larger psf gives a larger kernel. Tests overwrite single slots
// after this call.
Params RGBSharpenDefaults(float psf = 0.2f) {
    Params p = FilterParams();
    p.previewscalingfactor = psf;
    const float v[7] = {0.5f, 0.0f, 0.5f, 0.499f, 0.4975f, 0.75f, 0.5f};
    for (int k = 0; k < 7; ++k) p.p[k][0] = v[k];
    p.p[7][1] = 100.0f;
    return p;
}

// Soft bars, each channel its own phase.
std::vector<u16> RGBSoftBars(int w, int h, bool equalChannels) {
    std::vector<u16> v((size_t)w * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                const float ph = equalChannels ? 0.0f : 0.9f * (float)c;
                const float bars = 0.5f + 0.4f * sinf((float)x * 0.45f + (float)y * 0.12f + ph);
                // The bars span 0.1 to 0.9, so a sample is at most about 45000 + 40 * y, which
                // fits a u16 up to row 513.
                v[((size_t)y * w + x) * 3 + c] = (u16)(bars * 50000.0f + (float)(y * 40));
            }
    return v;
}

// One buffer serves as source and target, so the picture is copied first and the caller keeps the
// original to compare with. rc is written without a null check and must point to an int.
std::vector<u16> RGBInPlace(FilterDriver d, int w, int h, const std::vector<u16>& src, const Params& p, int* rc) {
    std::vector<u16> img = src;
    Params q = p;
    *rc = d(w, h, img.data(), img.data(), 6, 6, &q);
    return img;
}

TEST_F(KernelRGBSharpen, EqualChannelsStayEqualAndSharpen) {
    const int w = 60, h = 48;
    const std::vector<u16> img = RGBSoftBars(w, h, true);
    int rc = 1;
    const std::vector<u16> out = RGBInPlace(MP_calcPixelKernelRGBSharpen, w, h, img, RGBSharpenDefaults(), &rc);
    ASSERT_EQ(rc, MP_SUCCESS);
    EXPECT_NE(out, img);
    for (size_t i = 0; i < out.size(); i += 3) {
        ASSERT_EQ(out[i], out[i + 1]) << i;
        ASSERT_EQ(out[i], out[i + 2]) << i;
    }
    // Close to the luminance filter on a grey picture (whose luminance weights lose a little).
    const std::vector<u16> luma = RGBInPlace(MP_calcPixelKernelSharpen, w, h, img, RGBSharpenDefaults(), &rc);
    // Both outputs come from in-place runs, because a two-buffer run gives other pixels even with
    // the same settings.
    for (size_t i = 0; i < out.size(); ++i) ASSERT_NEAR(out[i], luma[i], 8) << i;
}

TEST_F(KernelRGBSharpen, AChangeOfRedChangesOnlyRed) {
    const int w = 60, h = 48;
    const std::vector<u16> img = RGBSoftBars(w, h, false);
    std::vector<u16> redder = img;
    // 65535 is odd, so no sample equals its own inverse and every red value changes, for example
    // 20000 to 45535.
    for (size_t i = 0; i < redder.size(); i += 3) redder[i] = (u16)(65535 - redder[i]);
    for (bool inPlace : {true, false}) {
        int rc = 1;
        const Params p = RGBSharpenDefaults();
        const std::vector<u16> a = inPlace ? RGBInPlace(MP_calcPixelKernelRGBSharpen, w, h, img, p, &rc)
                                           : RunDriver(MP_calcPixelKernelRGBSharpen, w, h, img, p, &rc);
        ASSERT_EQ(rc, MP_SUCCESS);
        const std::vector<u16> b = inPlace ? RGBInPlace(MP_calcPixelKernelRGBSharpen, w, h, redder, p, &rc)
                                           : RunDriver(MP_calcPixelKernelRGBSharpen, w, h, redder, p, &rc);
        ASSERT_EQ(rc, MP_SUCCESS);
        bool redDiffers = false;
        for (size_t i = 0; i < a.size(); i += 3) {
            // One differing red sample is enough, but green and blue must match at every pixel,
            // where a leak through a shared luminance would show.
            redDiffers |= a[i] != b[i];
            ASSERT_EQ(a[i + 1], b[i + 1]) << inPlace << " " << i;
            ASSERT_EQ(a[i + 2], b[i + 2]) << inPlace << " " << i;
        }
        EXPECT_TRUE(redDiffers);
    }
}

TEST_F(KernelRGBSharpen, CasesThatLeaveThePictureUnchanged) {
    struct Case {
        const char* what;
        int w, h;
        float strength;
        bool constant;
    } cases[] = {{"strength 0", 40, 30, 0.0f, false},
                 {"narrower than 4", 3, 30, 0.5f, false},
                 {"lower than 4", 40, 3, 0.5f, false},
                 {"constant channels", 40, 30, 0.5f, true}};
    for (const Case& c : cases) {
        const std::vector<u16> img = c.constant ? Uniform(c.w, c.h, 1000, 30000, 65535) : RGBSoftBars(c.w, c.h, false);
        Params p = RGBSharpenDefaults();
        p.p[2][0] = c.strength;
        for (bool inPlace : {true, false}) {
            int rc = 1;
            const std::vector<u16> out = inPlace ? RGBInPlace(MP_calcPixelKernelRGBSharpen, c.w, c.h, img, p, &rc)
                                                 : RunDriver(MP_calcPixelKernelRGBSharpen, c.w, c.h, img, p, &rc);
            ASSERT_EQ(rc, MP_SUCCESS) << c.what;
            EXPECT_EQ(out, img) << c.what << (inPlace ? " in place" : " two buffers");
        }
    }
}

TEST_F(KernelRGBSharpen, Contract) {
    Params p = RGBSharpenDefaults(0.1f);
    ExpectDriverContract(MP_calcPixelKernelRGBSharpen, p);
    // Slot 7 controls blending: the contract is checked again with mode 3 at 60 instead of 100.
    p.p[7][0] = 3.0f;
    p.p[7][1] = 60.0f;
    ExpectDriverContract(MP_calcPixelKernelRGBSharpen, p);
    ExpectRunsByName("MP_calcPixelKernelRGBSharpen", MP_calcPixelKernelRGBSharpen, RGBSharpenDefaults(0.1f), 41, 23,
                     false);
}

}  // namespace
