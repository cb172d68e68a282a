// Luminance contrast: it filters the destination's contents (the source is not read), strength
// 0 returns the image through the float round trip, 1 thread equals 8, an abort leaves the
// destination as it was, and it runs by name.
#include <gtest/gtest.h>

#include <vector>

#include "../filter_byname.h"
#include "../filter_test_util.h"

namespace {

// Checks one filter by running it repeatedly on the same noise image and comparing the results
// sample for sample. A 1-thread run gives the reference, which then has to survive more threads,
// another source, a shared buffer and an abort. Thread count, abort flag, progress sink and the
// two UI modes are global state: the contract test clears abort and sink itself, while TearDown
// resets the modes for the next test.
class LuminanceContrast : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
    void TearDown() override {
        MP_UI_SetPanoramaMode(0);
        MP_UI_SetSupersampling(0);
    }
};

Params LuminanceContrastParams(float strength = 0.5f) {
    Params p = FilterParams();
    p.p[0][0] = strength;
    p.p[1][0] = 0.5f;
    p.p[2][0] = 0.5f;
    FlatCurve(&p, 3, 1.0f);
    p.p[4][0] = 0.0f;
    p.p[4][1] = 100.0f;
    return p;
}

// Runs the driver with `image` in the destination and `other` as the source.
std::vector<u16> LuminanceContrastOn(const std::vector<u16>& image, const std::vector<u16>& other, int w, int h,
                                     const Params& p, int* rc = nullptr) {
    // Works on copies, so the caller's image stays unchanged and can be compared with the result
    // after an aborted run.
    std::vector<u16> src = other, dst = image;
    // The driver takes a non-const Params pointer; a fresh copy keeps one run from influencing the
    // next.
    Params q = p;
    const int r = MP_calcPixelLuminanceContrast(w, h, src.data(), dst.data(), 6, 6, &q);
    if (rc) *rc = r;
    return dst;
}

TEST_F(LuminanceContrast, StrengthZeroReturnsTheRoundTrip) {
    const int w = 40, h = 30;
    const std::vector<u16> img = NoiseImage<u16>((size_t)w * h * 3, 3);
    EXPECT_EQ(LuminanceContrastOn(img, img, w, h, LuminanceContrastParams(0.0f)), RoundTrip(img));
}

TEST_F(LuminanceContrast, ReadsTheDestinationAndKeepsTheContract) {
    const int w = 37, h = 150;
    const std::vector<u16> img = NoiseImage<u16>((size_t)w * h * 3, 4);
    const std::vector<u16> other = NoiseImage<u16>((size_t)w * h * 3, 99);
    // Variant 0 is the plain path, 1 blends at opacity 60 within a centre region, 2 sets panorama
    // mode and 3 supersampling.
    for (int variant = 0; variant < 4; ++variant) {
        SCOPED_TRACE(variant);
        Params p = LuminanceContrastParams(0.7f);
        if (variant == 1) {
            p.p[4][0] = 3.0f;
            p.p[4][1] = 60.0f;
            CentreRegion(&p, 5);
        }
        MP_UI_SetPanoramaMode(variant == 2);
        MP_UI_SetSupersampling(variant == 3 ? 1 : 0);
        SetThreads(1);
        int rc = 1;
        const std::vector<u16> one = LuminanceContrastOn(img, other, w, h, p, &rc);
        ASSERT_EQ(rc, MP_SUCCESS);
        SetThreads(8);
        EXPECT_EQ(LuminanceContrastOn(img, other, w, h, p), one) << "1 thread equals 8";
        EXPECT_EQ(LuminanceContrastOn(img, img, w, h, p), one) << "the source is not read";
        // Without this, a filter that did nothing would pass the equality checks above.
        EXPECT_NE(one, RoundTrip(img));
        std::vector<u16> in = img;
        Params q = p;
        ASSERT_EQ(MP_calcPixelLuminanceContrast(w, h, in.data(), in.data(), 6, 6, &q), MP_SUCCESS);
        EXPECT_EQ(in, one) << "in place";
        MP_UI_SetAbort(1);
        EXPECT_EQ(LuminanceContrastOn(img, other, w, h, p, &rc), img);
        EXPECT_EQ(rc, MP_ABORTED);
        MP_UI_SetAbort(0);
        // Abort raised by the first progress report of a 1-thread run.
        SetThreads(1);
        MP_SetProgressSink([](int, float) { MP_UI_SetAbort(1); });
        MP_KernelProgressId = 0;
        const std::vector<u16> late = LuminanceContrastOn(img, other, w, h, p, &rc);
        // Read before the flag is cleared, as it is the only sign that a progress report came at
        // all.
        const bool raised = MP_UI_GetAbort() != 0;
        MP_UI_SetAbort(0);
        MP_SetProgressSink(nullptr);
        MP_KernelProgressId = -1;
        // A run may report nothing or still finish after the abort was raised; only a run that
        // failed has to leave the destination intact.
        if (raised && rc != MP_SUCCESS) {
            EXPECT_EQ(late, img);
        }
        SetThreads(8);
    }
    Params q = LuminanceContrastParams();
    std::vector<u16> out(img.size());
    // A null source is refused even though its samples don't affect the result.
    EXPECT_EQ(MP_calcPixelLuminanceContrast(w, h, nullptr, out.data(), 6, 6, &q), MP_ZEROPOINTER);
    ExpectRunsByName("MP_calcPixelLuminanceContrast", MP_calcPixelLuminanceContrast, LuminanceContrastParams());
}

}  // namespace
