// Focus-stacking kernels and the 16-bit map box blur.
#include "hdrmerge_fixtures.h"

using namespace hdrtest;

namespace {

class FocusStack : public ::testing::Test {
protected:
    void SetUp() override {
        MP_Init("", 4, 1920, 1080);
        MP_UI_SetAbort(0);
    }
};

// Gain 1 (slider 2 at 0.5), threshold 0 (slider 3 at 0).
Sliders Focus(float s0) { return Sliders{s0, 0.5f, 0.5f, 0.0f, 1.0f}; }

int CirclePixels(const Params& p, int r, int x, int y, int w, int h) {
    int n = 0;
    for (int dy = -r; dy <= r; ++dy) {
        if (y + dy < 0 || y + dy >= h) continue;
        const int hh = std::max(0, (int)p.lx[MP_MAX_KERNEL_HEIGHT + dy]);
        n += std::min(w - 1, x + hh) - std::max(0, x - hh) + 1;
    }
    return n;
}

}  // namespace

TEST_F(FocusStack, UniformImageGivesOneEverywhere) {
    const Rgb48 img = Flat(23, 17, 40000, 20000, 10000);
    for (float s0 : {0.0f, 0.1f})
        for (const std::string& name : FocusKernels()) {
            const Map16 out = RunOk(name, img, MakeParams({s0, 0.5f, 1.0f, 0.0f, 1.0f}));
            for (u16 v : out.v) ASSERT_EQ(v, 1) << name;
        }
}

TEST_F(FocusStack, GainAndThresholdZeroGiveOne) {
    const Rgb48 img = Textured(23, 17);
    for (const std::string& name : FocusKernels()) {
        const Map16 out = RunOk(name, img, MakeParams({0.1f, 0.5f, 0.0f, 0.0f, 1.0f}));
        for (u16 v : out.v) ASSERT_EQ(v, 1) << name;
    }
}

// A single bright pixel of luminance L on black: lin and lum give (n - 1) / n x L / 65535 at the
// pixel and L / (65535 n) at a pixel whose circle holds it.
TEST_F(FocusStack, LinAndLumOfASinglePixel) {
    Rgb48 img(21, 21);
    img.set(10, 10, 40000, 40000, 40000);
    const int L = (40000 * (4898 + 9617 + 1867)) >> 14;
    const Params p = MakeParams(Focus(0.1f));  // r = 5
    const int n = CirclePixels(p, 5, 10, 10, 21, 21);
    for (const char* name : {"MP_calcPixelHDRfocusstacklin", "MP_calcPixelHDRfocusstacklum"}) {
        const Map16 out = RunOk(name, img, p);
        EXPECT_NEAR(out.at(10, 10), Expected((float)(n - 1) / n * L / 65535.0f), 1) << name;
        const int n2 = CirclePixels(p, 5, 12, 10, 21, 21);
        EXPECT_NEAR(out.at(12, 10), Expected((float)L / (65535.0f * n2)), 1) << name;
        EXPECT_EQ(out.at(0, 0), 1) << name;  // its circle does not reach the pixel
    }
}

// A linear ramp: away from the borders lin gives 0 (the circle's mean is the centre), lum the
// positive mean absolute difference.
TEST_F(FocusStack, RampSeparatesLinFromLum) {
    Rgb48 img(40, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) img.set(x, y, 1000 * x + 5000, 1000 * x + 5000, 1000 * x + 5000);
    const Params p = MakeParams(Focus(0.06f));  // r = 3
    const Map16 lin = RunOk("MP_calcPixelHDRfocusstacklin", img, p);
    const Map16 lum = RunOk("MP_calcPixelHDRfocusstacklum", img, p);
    EXPECT_LE(lin.at(20, 10), 2);
    EXPECT_GT(lum.at(20, 10), 500);
    EXPECT_GT(lin.at(0, 10), 500);  // the cut circle at the border is no longer symmetric
}

// A one-pixel vertical white line on black. r = 1 covers the 3 x 3 block, so the line pixel
// averages the measures 0.25, 0.5, 0.25 of three columns and its neighbour 0.5, 0.25 and 0.
TEST_F(FocusStack, VerticalLineMeasures) {
    Rgb48 img(15, 9);
    for (int y = 0; y < 9; ++y) img.set(7, y, 65535, 65535, 65535);
    const Params p = MakeParams(Focus(0.0f));
    const Map16 var = RunOk("MP_calcPixelHDRfocusstackvar", img, p);
    EXPECT_NEAR(var.at(7, 4), Expected(1.0f / 3.0f), 1);
    EXPECT_NEAR(var.at(8, 4), Expected(0.25f), 1);
    EXPECT_EQ(var.at(10, 4), 1);
    const Map16 mse = RunOk("MP_calcPixelHDRfocusstackmse", img, p);
    EXPECT_NEAR(mse.at(7, 4), Expected((0.5f + std::sqrt(0.5f) + 0.5f) / 3.0f), 1);
    EXPECT_NEAR(mse.at(8, 4), Expected((std::sqrt(0.5f) + 0.5f) / 3.0f), 1);
}

// Direct sums near the edges and the sliding sum in the middle agree: horizontal stripes give
// the same measure in every column, so every column of a row gets the same circle mean.
TEST_F(FocusStack, SlidingAndDirectSumsAgree) {
    Rgb48 img(90, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 90; ++x) {
            const int v = y % 2 ? 40000 : 20000;
            img.set(x, y, v, v, v);
        }
    const Params p = MakeParams(Focus(0.2f));  // r = 9 (step 1 + 10 / 11)
    for (const char* name : {"MP_calcPixelHDRfocusstackvar", "MP_calcPixelHDRfocusstackmce"}) {
        const Map16 out = RunOk(name, img, p);
        EXPECT_GT(out.at(45, 15), 1000) << name;
        for (int x = 0; x < 90; ++x) EXPECT_NEAR(out.at(x, 15), out.at(45, 15), 1) << name << " x=" << x;
    }
}

// An image narrower than the circle's widest row takes the direct sum in every column.
TEST_F(FocusStack, NarrowImageUsesDirectSumsOnly) {
    const Rgb48 img = Textured(8, 30, 4);
    const Params p = MakeParams(Focus(0.1f));  // r = 5, half-width of the centre row 5
    for (const char* name : {"MP_calcPixelHDRfocusstackmse", "MP_calcPixelHDRfocusstackrgb"}) {
        const Map16 a = RunOk(name, img, p);
        const Map16 b = MirrorX(RunOk(name, MirrorX(img), p));
        EXPECT_LE(MaxAbsDiff(a, b), 1) << name;
        for (u16 v : a.v) ASSERT_GE(v, 1);
    }
}

// Threshold damping: an image of two megapixels gets threshold / 2 ^ 0.08 for var.
TEST_F(FocusStack, LargeImagesGetALowerThreshold) {
    auto lineImage = [](int w, int h) {
        Rgb48 img(w, h);
        for (int y = 0; y < h; ++y) img.set(w / 2, y, 65535, 65535, 65535);
        return img;
    };
    const Params p = MakeParams({0.0f, 0.5f, 0.5f, 1.0f, 1.0f});
    const Map16 small = RunOk("MP_calcPixelHDRfocusstackvar", lineImage(1000, 1000), p);
    const Map16 large = RunOk("MP_calcPixelHDRfocusstackvar", lineImage(1000, 2000), p);
    const float t = 1.0f * 0.5f * 0.4f;
    EXPECT_NEAR(small.at(500, 500), Expected(1.0f / 3.0f - t), 1);
    EXPECT_NEAR(large.at(500, 500), Expected(1.0f / 3.0f - t / std::pow(2.0f, 0.08f)), 1);
}

// Pyramid of a one-pixel checkerboard: the reduced levels are uniform grey, so the result is
// (M1 + 1 + 1) / 3 with M1 the map of the plain kernel.
TEST_F(FocusStack, PyramidOfACheckerboard) {
    Rgb48 img(48, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 48; ++x) {
            const int v = (x + y) % 2 ? 60000 : 5000;
            img.set(x, y, v, v, v);
        }
    const Params p = MakeParams(Focus(0.06f));
    const char* pairs[][2] = {{"MP_calcPixelHDRfocusstackpyramidmce", "MP_calcPixelHDRfocusstackmce"},
                              {"MP_calcPixelHDRfocusstackpyramidmse", "MP_calcPixelHDRfocusstackmse"},
                              {"MP_calcPixelHDRfocusstackpyramidvar", "MP_calcPixelHDRfocusstackvar"},
                              {"MP_calcPixelHDRfocusstackpyramidrgb", "MP_calcPixelHDRfocusstackrgb"}};
    for (auto pr : pairs) {
        const Map16 pyr = RunOk(pr[0], img, p);
        const Map16 m1 = RunOk(pr[1], img, p);
        for (size_t i = 0; i < pyr.v.size(); ++i) ASSERT_EQ(pyr.v[i], (m1.v[i] + 2) / 3) << pr[0];
    }
}

// Pyramid levels of odd and tiny sizes cover every pixel.
TEST_F(FocusStack, PyramidOfOddAndTinySizes) {
    for (auto sz : {std::pair{101, 37}, std::pair{3, 9}, std::pair{5, 2}}) {
        const Rgb48 img = Textured(sz.first, sz.second, 8);
        for (const char* name : {"MP_calcPixelHDRfocusstackpyramidvar", "MP_calcPixelHDRfocusstackpyramidrgb"}) {
            const Map16 out = RunOk(name, img, MakeParams(Focus(0.06f)));
            for (u16 v : out.v) ASSERT_GE(v, 1) << name;
            EXPECT_GT(*std::max_element(out.v.begin(), out.v.end()), 1) << name;
        }
    }
}

// psf: with r = 0 the worker uses R = 1 and compares the 3 x 3 block with its shifted copies; a
// 1 x 1 image has no pair in any direction and gets 1.
TEST_F(FocusStack, PsfSamplesTheShiftedWindow) {
    for (const char* name : {"MP_calcPixelHDRfocusstackpsflum", "MP_calcPixelHDRfocusstackpsfrgb"}) {
        const Map16 one = RunOk(name, Textured(1, 1), MakeParams(Focus(0.0f)));
        EXPECT_EQ(one.at(0, 0), 1) << name;
    }
    // A single bright pixel: every pixel within the reach of the window and its shift sees it.
    Rgb48 img(15, 15);
    img.set(7, 7, 65535, 65535, 65535);
    const Map16 out = RunOk("MP_calcPixelHDRfocusstackpsflum", img, MakeParams(Focus(0.0f)));
    EXPECT_GT(out.at(7, 7), 1);
    EXPECT_GT(out.at(9, 9), 1);
    EXPECT_EQ(out.at(10, 7), 1);
    EXPECT_EQ(out.at(0, 0), 1);
}

static Map16 SmoothMap(const Map16& m) {
    Map16 out(m.w, m.h);
    Params p = MakeParams({});
    p.p[0][0] = 4.0f;
    p.p[1][0] = 1.0f;
    std::vector<u16> src = m.v;
    EXPECT_EQ(MP_calcPixelHDRlinBlurHorVer(m.w, m.h, src.data(), out.v.data(), 2, 2, &p), MP_SUCCESS);
    return out;
}

// Focus stacking of a textured scene: two copies of one image, the first blurred in its left
// half and the second in its right half. As in a stack merge, the weight maps are smoothed
// (the 16-bit map blur, radius 4) before the sharper image is picked per pixel; every kernel
// must pick the sharp copy in each half.
TEST_F(FocusStack, StackPicksTheSharpHalfOfEachImage) {
    const int w = 160, h = 96;
    const Rgb48 scene = Textured(w, h, 99, 12000);
    Rgb48 a = scene, b = scene;
    BlurRegion(a, 0, w / 2, 2, 2);
    BlurRegion(b, w / 2, w, 2, 2);
    for (const std::string& name : FocusKernels())
        for (float s0 : {0.0f, 0.06f}) {
            const Params p = MakeParams(Focus(s0));
            const Map16 ma = SmoothMap(RunOk(name, a, p));
            const Map16 mb = SmoothMap(RunOk(name, b, p));
            int leftB = 0, rightA = 0, left = 0, right = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    if (x < w / 2 - 12) {
                        ++left;
                        leftB += mb.at(x, y) > ma.at(x, y);
                    } else if (x >= w / 2 + 12) {
                        ++right;
                        rightA += ma.at(x, y) > mb.at(x, y);
                    }
                }
            EXPECT_GE(leftB, left * 95 / 100) << name << " r0=" << s0;
            EXPECT_GE(rightA, right * 95 / 100) << name << " r0=" << s0;
        }
}

// ---- 16-bit map box blur --------------------------------------------------------------------

namespace {

Map16 Blur(const Map16& in, float s0, float s1, int dstBytes = 2) {
    Map16 out(in.w, in.h, 7);
    Params p = MakeParams({});
    p.p[0][0] = s0;
    p.p[1][0] = s1;
    std::vector<u16> src = in.v;
    EXPECT_EQ(MP_calcPixelHDRlinBlurHorVer(in.w, in.h, src.data(), out.v.data(), 2, dstBytes, &p), MP_SUCCESS);
    return out;
}

}  // namespace

TEST_F(FocusStack, BlurOfFullScaleLosesItsLowBits) {
    const Map16 full(12, 10, 65535);
    const struct {
        float r;
        u16 v;
    } cases[] = {{1, 65408}, {2, 65472}, {3, 65446}};
    for (auto c : cases)
        for (u16 v : Blur(full, c.r, 1).v) ASSERT_EQ(v, c.v) << c.r;
    for (u16 v : Blur(Map16(12, 10, 0), 3, 1).v) ASSERT_EQ(v, 0);
}

TEST_F(FocusStack, BlurPassesAndRadiusCut) {
    Map16 m(17, 13);
    Lcg rng(5);
    for (u16& v : m.v) v = (u16)rng.range(0, 65535);
    // Three passes of radius 2 from distinct buffers equal one pass of radius 2.
    EXPECT_EQ(Blur(m, 6, 3).v, Blur(m, 2, 1).v);
    // In place the passes compound.
    Params p = MakeParams({});
    p.p[0][0] = 6;
    p.p[1][0] = 3;
    std::vector<u16> buf = m.v;
    ASSERT_EQ(MP_calcPixelHDRlinBlurHorVer(17, 13, buf.data(), buf.data(), 2, 2, &p), MP_SUCCESS);
    EXPECT_EQ(buf, Blur(Blur(Blur(m, 2, 1), 2, 1), 2, 1).v);
    // Width 5: radius 10 is cut to 4.
    Map16 narrow(5, 6);
    for (u16& v : narrow.v) v = (u16)rng.range(0, 65535);
    EXPECT_EQ(Blur(narrow, 10, 1).v, Blur(narrow, 4, 1).v);
}

TEST_F(FocusStack, BlurOfABrightEdgeColumnWrapsOnlyInPanoramaMode) {
    Map16 m(20, 6, 0);
    for (int y = 0; y < 6; ++y) m.v[(size_t)y * 20] = 60000;
    const int r = 3;
    const Map16 plain = Blur(m, r, 1);
    for (int x = 0; x < 20; ++x) EXPECT_EQ(plain.at(x, 2) > 0, x < r) << x;
    MP_UI_SetPanoramaMode(1);
    const Map16 pano = Blur(m, r, 1);
    MP_UI_SetPanoramaMode(0);
    for (int x = 0; x < 20; ++x) EXPECT_EQ(pano.at(x, 2) > 0, x < r || x >= 20 - r) << x;
}

TEST_F(FocusStack, BlurWithoutRadiusOrPassesLeavesTheDestination) {
    const Map16 m(9, 9, 1000);
    const float cases[][2] = {{0.5f, 1.0f}, {4.0f, 0.0f}, {4.0f, 0.5f}, {-3.0f, 1.0f}};
    for (auto c : cases)
        for (u16 v : Blur(m, c[0], c[1]).v) ASSERT_EQ(v, 7) << c[0] << "/" << c[1];
    for (u16 v : Blur(Map16(1, 9, 1000), 4, 1).v) ASSERT_EQ(v, 7);  // one pixel wide: no radius left
}
