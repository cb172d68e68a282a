// Highlight recovery: its input is the destination buffer. Strength 0 and grey pixels, the pull
// on highlights, the blending path, 1 thread = 8 threads, in place = two buffers holding the
// input, an abort leaves the destination, and the kernel table.
#include <gtest/gtest.h>

#include <vector>

#include "../filter_byname.h"
#include "../filter_test_util.h"

namespace {

class HighlightRecover : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
};

Params RecoverParams(float strength, float smoothing = 0.5f) {
    Params p = FilterParams();
    p.p[0][0] = strength;
    p.p[1][0] = smoothing;
    p.p[2][0] = 1.0f;
    p.p[3][1] = 100.0f;
    return p;
}

// Runs the recovery with the input in the destination (the source holds other samples).
std::vector<u16> Recover(const std::vector<u16>& img, int w, int h, const Params& p, int* rc = nullptr) {
    std::vector<u16> other(img.size(), 123), out = img;
    Params q = p;
    const int r = MP_calcPixelHighlightRecover(w, h, other.data(), out.data(), 6, 6, &q);
    if (rc) *rc = r;
    return out;
}

// Bright, coloured pixels.
std::vector<u16> RecoverBright(int w, int h, uint32_t seed) {
    std::vector<u16> v = NoiseImage<u16>((size_t)w * h * 3, seed);
    for (size_t i = 0; i < v.size(); ++i) v[i] = (u16)(40000 + v[i] % 25536);
    return v;
}

}  // namespace

TEST_F(HighlightRecover, StrengthZeroAndGreyPixels) {
    const int w = 23, h = 17;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 3);
    // Strength 0 keeps the image up to the float steps, one level in each of the four iterations.
    EXPECT_LE(MaxDiff(Recover(src, w, h, RecoverParams(0.0f)), src), 4);
    const std::vector<u16> grey = Uniform(w, h, 60000, 60000, 60000);
    const std::vector<u16> out = Recover(grey, w, h, RecoverParams(1.0f));
    for (size_t i = 0; i < out.size(); i += 3) {
        ASSERT_EQ(out[i], out[i + 1]) << i;
        ASSERT_EQ(out[i], out[i + 2]) << i;
    }
    EXPECT_LT(out[0], 60000) << "a bright grey is pulled down";
}

TEST_F(HighlightRecover, PullsHighlightsAndReadsTheDestination) {
    const int w = 29, h = 21;
    const std::vector<u16> img = RecoverBright(w, h, 8);
    const std::vector<u16> weak = Recover(img, w, h, RecoverParams(0.3f));
    const std::vector<u16> strong = Recover(img, w, h, RecoverParams(1.0f));
    long long sumImg = 0, sumWeak = 0, sumStrong = 0;
    for (size_t i = 0; i < img.size(); ++i) sumImg += img[i], sumWeak += weak[i], sumStrong += strong[i];
    EXPECT_LT(sumWeak, sumImg);
    EXPECT_LT(sumStrong, sumWeak) << "more strength pulls further";
    // The source argument is never read: in place gives the same.
    EXPECT_EQ(RunDriverInPlace(MP_calcPixelHighlightRecover, w, h, img, RecoverParams(0.7f)),
              Recover(img, w, h, RecoverParams(0.7f)));
    // Panorama mode wraps the plane's blur; the result stays close.
    MP_UI_SetPanoramaMode(1);
    const std::vector<u16> pano = Recover(img, w, h, RecoverParams(0.7f, 1.0f));
    MP_UI_SetPanoramaMode(0);
    EXPECT_LE(MaxDiff(pano, Recover(img, w, h, RecoverParams(0.7f, 1.0f))), 3000);
}

TEST_F(HighlightRecover, BlendingPath) {
    const int w = 21, h = 21;
    const std::vector<u16> img = RecoverBright(w, h, 2);
    const std::vector<u16> fast = Recover(img, w, h, RecoverParams(0.8f));
    Params q = RecoverParams(0.8f);
    q.p[3][1] = 99.999f;
    EXPECT_LE(MaxDiff(Recover(img, w, h, q), fast), 1);
    q.p[3][1] = 0.0f;
    EXPECT_EQ(Recover(img, w, h, q), RoundTrip(img));
    q = RecoverParams(0.8f);
    CentreRegion(&q, 4);
    const std::vector<u16> region = Recover(img, w, h, q);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(region[k], RoundTrip(img)[k]) << "outside the region";
    const size_t centre = ((size_t)10 * w + 10) * 3;
    for (int k = 0; k < 3; ++k) EXPECT_LT(region[centre + k], img[centre + k]) << "pulled inside the region";
}

TEST_F(HighlightRecover, ThreadsAbortAndErrors) {
    const int w = 37, h = 150;
    const std::vector<u16> img = RecoverBright(w, h, 5);
    const Params p = RecoverParams(0.8f);
    Params mixed = p;
    mixed.p[3][1] = 60.0f;
    for (const Params& q : {p, mixed}) {
        SetThreads(1);
        const std::vector<u16> one = Recover(img, w, h, q);
        SetThreads(8);
        EXPECT_EQ(Recover(img, w, h, q), one) << "1 thread must equal 8 threads";
        // An abort before the run or at the first progress report leaves the destination.
        MP_UI_SetAbort(1);
        int rc = 0;
        EXPECT_EQ(Recover(img, w, h, q, &rc), img);
        EXPECT_EQ(rc, MP_ABORTED);
        MP_UI_SetAbort(0);
        MP_SetProgressSink([](int, float) { MP_UI_SetAbort(1); });
        MP_KernelProgressId = 0;
        EXPECT_EQ(Recover(img, w, h, q, &rc), img);
        EXPECT_EQ(rc, MP_ABORTED);
        MP_UI_SetAbort(0);
        MP_SetProgressSink(nullptr);
        MP_KernelProgressId = -1;
    }
    // Pre-smoothing weights take part in the brightness plane and keep the thread equality.
    MP_UI_SetSupersampling(0x100 | 0x1000);
    SetThreads(1);
    const std::vector<u16> one = Recover(img, w, h, p);
    SetThreads(8);
    EXPECT_EQ(Recover(img, w, h, p), one);
    MP_UI_SetSupersampling(0);
    std::vector<u16> out = img;
    Params q = p;
    EXPECT_EQ(MP_calcPixelHighlightRecover(w, h, nullptr, out.data(), 6, 6, &q), MP_ZEROPOINTER);
    EXPECT_EQ(MP_calcPixelHighlightRecover(w, h, out.data(), nullptr, 6, 6, &q), MP_ZEROPOINTER);
    EXPECT_EQ(MP_calcPixelHighlightRecover(0, h, out.data(), out.data(), 6, 6, &q), MP_NORESOLUTION);
    ExpectRunsByName("MP_calcPixelHighlightRecover", MP_calcPixelHighlightRecover, p);
}
