// HDR merge weight kernels: the common frame over all kernels, and the values the per-pixel,
// neighbourhood and bilateral measures give on small fixtures.
#include <atomic>
#include <chrono>
#include <set>
#include <thread>

#include "hdrmerge_fixtures.h"

using namespace hdrtest;

namespace {

class HDRMerge : public ::testing::Test {
protected:
    void SetUp() override {
        MP_Init("", 4, 1920, 1080);
        MP_UI_SetAbort(0);
    }
    void TearDown() override { MP_UI_SetAbort(0); }
};

// Sliders for the runs over every kernel: r = 1 (slider 0 at 0) and a larger circle.
const Sliders kRadius1{0.0f, 0.4f, 0.7f, 0.3f, 0.8f};
const Sliders kRadius6{0.12f, 0.4f, 0.7f, 0.3f, 0.8f};

}  // namespace

TEST_F(HDRMerge, KernelListHoldsEveryNameOnceAndFindsItByName) {
    ASSERT_EQ(MP_HDRMergeKernelCount, 28u);
    std::set<std::string> names;
    for (const MP_HDRMergeKernelEntry& e : MP_HDRMergeKernels) {
        ASSERT_NE(e.driver, nullptr) << e.name;
        EXPECT_TRUE(names.insert(e.name).second) << e.name;
        EXPECT_EQ(Find(e.name), &e) << e.name;
    }
    EXPECT_EQ(std::string(MP_HDRMergeKernels[0].name), "MP_calcPixelHDRaverage");
    EXPECT_EQ(std::string(MP_HDRMergeKernels[27].name), "MP_calcPixelHDRlinBlurHorVer");
    EXPECT_EQ(Find(""), nullptr);
    EXPECT_EQ(Find("MP_calcPixelHDRnosuchkernel"), nullptr);
}

// Every exposure kernel writes every value of a map of the right size, within 1..65535, at
// radius 1 and at a larger radius, and measures something on a textured exposure.
TEST_F(HDRMerge, EveryKernelWritesAFullMapInRange) {
    const Rgb48 img = Textured(37, 29);
    for (const Sliders& s : {kRadius1, kRadius6})
        for (const std::string& name : ExposureKernels()) {
            Map16 out;
            std::vector<u16> src = img.px;
            std::vector<u16> dst(37 * 29 + 8, 0);
            Params p = MakeParams(s);
            ASSERT_EQ(Find(name)->driver(37, 29, src.data(), dst.data(), 6, 6, &p), MP_SUCCESS) << name;
            int above1 = 0;
            for (int i = 0; i < 37 * 29; ++i) {
                ASSERT_GE(dst[i], 1) << name << " pixel " << i;
                above1 += dst[i] > 1;
            }
            for (int i = 37 * 29; i < 37 * 29 + 8; ++i) ASSERT_EQ(dst[i], 0) << name << ": wrote past the map";
            EXPECT_GT(above1, 0) << name;
            EXPECT_EQ(src, img.px) << name << ": changed its source";
        }
}

TEST_F(HDRMerge, TinyImagesAreComputedCompletely) {
    const int sizes[][2] = {{1, 1}, {1, 7}, {7, 1}, {2, 2}, {3, 5}};
    for (auto sz : sizes)
        for (const Sliders& s : {kRadius1, kRadius6})
            for (const std::string& name : ExposureKernels()) {
                const Rgb48 img = Textured(sz[0], sz[1], 3);
                Map16 out;
                ASSERT_EQ(RunKernel(name, img, MakeParams(s), out), MP_SUCCESS) << name;
                for (u16 v : out.v) ASSERT_GE(v, 1) << name << " " << sz[0] << "x" << sz[1];
            }
}

// The band split is not part of the result: one worker thread (several passes of one band)
// and eight worker threads give the same map.
TEST_F(HDRMerge, OneThreadAndEightThreadsGiveTheSameMap) {
    const Rgb48 img = Textured(45, 300, 11);
    for (const Sliders& s : {kRadius1, kRadius6})
        for (const std::string& name : ExposureKernels()) {
            MP_Init("", 1, 1920, 1080);
            const Map16 one = RunOk(name, img, MakeParams(s));
            MP_Init("", 8, 1920, 1080);
            const Map16 eight = RunOk(name, img, MakeParams(s));
            EXPECT_EQ(one.v, eight.v) << name;
        }
}

// Source and destination may share memory: the map is then computed aside.
TEST_F(HDRMerge, InPlaceCallGivesTheSameMap) {
    const Rgb48 img = Textured(31, 23, 5);
    for (const Sliders& s : {kRadius1, kRadius6})
        for (const std::string& name : ExposureKernels()) {
            const Map16 ref = RunOk(name, img, MakeParams(s));
            std::vector<u16> buf = img.px;
            Params p = MakeParams(s);
            ASSERT_EQ(Find(name)->driver(31, 23, buf.data(), buf.data(), 6, 6, &p), MP_SUCCESS) << name;
            EXPECT_TRUE(std::equal(ref.v.begin(), ref.v.end(), buf.begin())) << name;
        }
}

TEST_F(HDRMerge, GainZeroGivesOneEverywhere) {
    const Rgb48 img = Textured(33, 21);
    for (float s0 : {0.0f, 0.12f})
        for (const std::string& name : WeightKernels()) {
            Sliders s{s0, 0.4f, 0.0f, 0.3f, 0.8f};
            const Map16 out = RunOk(name, img, MakeParams(s));
            for (u16 v : out.v) ASSERT_EQ(v, 1) << name;
        }
}

TEST_F(HDRMerge, FlatExposureGivesOneForTheDifferenceMeasures) {
    const char* names[] = {"MP_calcPixelHDRlinear", "MP_calcPixelHDRloglinear", "MP_calcPixelHDRquadriclinear",
                           "MP_calcPixelHDRsatlig", "MP_calcPixelHDRdetail", "MP_calcPixelHDRrgbdetail"};
    const Rgb48 grey = Flat(19, 17, 30000, 31000, 29000);
    for (float s0 : {0.0f, 0.12f})
        for (const char* name : names) {
            const Map16 out = RunOk(name, grey, MakeParams({s0, 0.4f, 1.0f, 0.5f, 0.8f}));
            for (u16 v : out.v) ASSERT_EQ(v, 1) << name;
        }
    // lumrgb: a black exposure has neither luminance nor colour spread.
    const Map16 black = RunOk("MP_calcPixelHDRlumrgb", Flat(19, 17, 0, 0, 0), MakeParams({0.12f, 0.4f, 1.0f, 0.5f, 0.8f}));
    for (u16 v : black.v) ASSERT_EQ(v, 1);
}

TEST_F(HDRMerge, AverageIsSliderTwoItself) {
    const Rgb48 img = Textured(9, 7);
    const struct {
        float s2;
        u16 value;
    } cases[] = {{0.0f, 1}, {0.5f, 32768}, {1.0f, 65535}, {1.7f, 65535}, {-0.3f, 1}};
    for (auto c : cases) {
        const Map16 out = RunOk("MP_calcPixelHDRaverage", img, MakeParams({0.0f, 0.5f, c.s2, 0.5f, 1.0f}));
        for (u16 v : out.v) ASSERT_EQ(v, c.value) << c.s2;
    }
}

// A grey ramp over every 16-bit level: one pixel per level.
static Rgb48 GreyRamp() {
    Rgb48 img(256, 256);
    for (int i = 0; i < 65536; ++i) img.set(i % 256, i / 256, i, i, i);
    return img;
}

TEST_F(HDRMerge, PerPixelKernelsFollowTheirEntryRules) {
    // Black pixel: entropy and absdist give (1 - daynight) x globalev x gain.
    const Rgb48 black = Flat(3, 3, 0, 0, 0);
    const Params p = MakeParams({0.0f, 0.5f, 0.5f, 0.3f, 0.8f});
    EXPECT_EQ(RunOk("MP_calcPixelFastHDRentropy", black, p).at(1, 1), Expected((1.0f - 0.3f) * 0.8f));
    EXPECT_EQ(RunOk("MP_calcPixelFastHDRabsdist", black, p).at(1, 1), Expected((1.0f - 0.3f) * 0.8f));

    // globalev 0: the entropy term and the factor vanish.
    const Rgb48 img = Textured(21, 13);
    for (const char* name : {"MP_calcPixelFastHDRentropy", "MP_calcPixelFastHDRmaxentropy", "MP_calcPixelFastHDRabsdist"}) {
        const Map16 out = RunOk(name, img, MakeParams({0.0f, 0.5f, 1.0f, 0.5f, 0.0f}));
        for (u16 v : out.v) ASSERT_EQ(v, 1) << name;
    }

    // maxentropy: -v log2 v never exceeds 1 / (e ln 2), so with gain 1 no value exceeds 34782.
    const Rgb48 ramp = GreyRamp();
    for (float dn : {0.0f, 0.5f, 1.0f}) {
        const Map16 out = RunOk("MP_calcPixelFastHDRmaxentropy", ramp, MakeParams({0.0f, 0.5f, 0.5f, dn, 1.0f}));
        EXPECT_LE(*std::max_element(out.v.begin(), out.v.end()), 34782) << dn;
    }
    const Map16 mid = RunOk("MP_calcPixelFastHDRmaxentropy", ramp, MakeParams({0.0f, 0.5f, 0.5f, 0.5f, 1.0f}));
    EXPECT_GT(*std::max_element(mid.v.begin(), mid.v.end()), 33000);

    // rgrbgb: a grey pixel has no channel difference; a coloured one does.
    Rgb48 two(2, 1);
    two.set(0, 0, 30000, 30000, 30000);
    two.set(1, 0, 50000, 20000, 30000);
    const Map16 rg = RunOk("MP_calcPixelFastHDRrgrbgb", two, MakeParams({0.0f, 0.5f, 1.0f, 0.5f, 1.0f}));
    EXPECT_EQ(rg.at(0, 0), 1);
    EXPECT_GT(rg.at(1, 0), 1000);
    // rgbabsdist indexes by the largest channel: two pixels sharing it share the value.
    Rgb48 pair(2, 1);
    pair.set(0, 0, 40000, 100, 100);
    pair.set(1, 0, 2000, 40000, 39000);
    const Map16 ra = RunOk("MP_calcPixelFastHDRrgbabsdist", pair, MakeParams({0.0f, 0.5f, 0.5f, 0.4f, 1.0f}));
    EXPECT_EQ(ra.at(0, 0), ra.at(1, 0));
}

TEST_F(HDRMerge, DistanceKernelPeaksAtMidGrey) {
    Rgb48 img(3, 1);
    img.set(0, 0, 0, 0, 0);
    img.set(1, 0, 32768, 32768, 32768);
    img.set(2, 0, 65535, 65535, 65535);
    // globalev 1, daynight 1, gain 1 (slider 2 at 0.5).
    const Map16 out = RunOk("MP_calcPixelFastHDRdistance", img, MakeParams({0.0f, 0.5f, 0.5f, 1.0f, 1.0f}));
    EXPECT_EQ(out.at(0, 0), 1);
    EXPECT_GE(out.at(1, 0), 65500);
    EXPECT_LE(out.at(2, 0), 40);  // the 14-bit luminance of white falls just short of 65535

    // daynight 0: w = (1 - m) m, at most 0.25.
    const Map16 night = RunOk("MP_calcPixelFastHDRdistance", GreyRamp(), MakeParams({0.0f, 0.5f, 0.5f, 0.0f, 1.0f}));
    EXPECT_LE(*std::max_element(night.v.begin(), night.v.end()), 16384);
    EXPECT_GE(*std::max_element(night.v.begin(), night.v.end()), 16300);

    // Equal 14-bit luminance, equal value, whatever the colour.
    Rgb48 col(2, 1);
    col.set(0, 0, 20000, 20000, 20000);
    col.set(1, 0, 20000, 20000, 20000 + 1);
    const Map16 c = RunOk("MP_calcPixelFastHDRdistance", col, MakeParams({0.0f, 0.3f, 0.5f, 0.6f, 0.7f}));
    EXPECT_EQ(c.at(0, 0), c.at(1, 0));
}

// A well-exposed, textured region outweighs clipped white and black: an exposure of three
// vertical bands, black | textured mid-tones | white.
TEST_F(HDRMerge, WellExposedPixelsOutweighClippedAndBlackOnes) {
    const int w = 90, h = 24;
    Rgb48 img = Textured(w, h, 21, 6000);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (x < 30) img.set(x, y, 0, 0, 0);
            if (x >= 60) img.set(x, y, 65535, 65535, 65535);
        }
    const struct {
        const char* name;
        float daynight;
    } cases[] = {
        {"MP_calcPixelFastHDRentropy", 1.0f},      {"MP_calcPixelFastHDRmaxentropy", 0.5f},
        {"MP_calcPixelFastHDRabsdist", 0.7f},      {"MP_calcPixelFastHDRrgbabsdist", 0.7f},
        {"MP_calcPixelFastHDRrgrbgb", 0.5f},       {"MP_calcPixelFastHDRdistance", 0.5f},
        {"MP_calcPixelHDRlinear", 0.5f},           {"MP_calcPixelHDRlumrgb", 0.5f},
        {"MP_calcPixelHDRloglinear", 0.5f},        {"MP_calcPixelHDRdetail", 0.5f},
        {"MP_calcPixelHDRrgbdetail", 0.5f},        {"MP_calcPixelHDRquadriclinear", 0.5f},
        {"MP_calcPixelHDRsatlig", 0.5f},           {"MP_calcPixelHDRlumentropy", 0.5f},
    };
    for (float s0 : {0.0f, 0.1f})
        for (auto c : cases) {
            const Map16 out = RunOk(c.name, img, MakeParams({s0, 0.5f, 0.5f, c.daynight, 1.0f}));
            auto bandMean = [&](int x0, int x1) {
                double s = 0;
                for (int y = 0; y < h; ++y)
                    for (int x = x0; x < x1; ++x) s += out.at(x, y);
                return s / ((x1 - x0) * h);
            };
            // Stay clear of the band borders by more than the radius.
            const double blk = bandMean(0, 22), mid = bandMean(38, 52), wht = bandMean(68, 90);
            EXPECT_GT(mid, blk) << c.name << " r0=" << s0;
            EXPECT_GT(mid, wht) << c.name << " r0=" << s0;
        }
}

// An exposure mirrored left-right or top-bottom gives the mirrored map (sampling step 1, so
// that the circle is sampled symmetrically). The pyramid kernels are left out: their reduced
// levels are anchored at the top-left corner.
TEST_F(HDRMerge, MirroredExposureGivesMirroredMap) {
    const Rgb48 img = Textured(41, 27, 9);
    for (float s0 : {0.0f, 0.1f})
        for (const std::string& name : ExposureKernels()) {
            if (name.find("pyramid") != std::string::npos) continue;
            const Params p = MakeParams({s0, 0.4f, 0.7f, 0.3f, 0.8f}, 1000.0f);
            const Map16 ref = RunOk(name, img, p);
            EXPECT_LE(MaxAbsDiff(MirrorX(RunOk(name, MirrorX(img), p)), ref), 1) << name << " r0=" << s0;
            EXPECT_LE(MaxAbsDiff(MirrorY(RunOk(name, MirrorY(img), p)), ref), 1) << name << " r0=" << s0;
        }
}

// A luminance edge between two flat regions: the difference measures rise at the edge and give
// 1 farther away than their neighbourhood reaches.
TEST_F(HDRMerge, EdgeRaisesTheNeighbourhoodMeasuresOnlyWithinReach) {
    const int w = 60, h = 9, edge = 30;
    Rgb48 img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.set(x, y, x < edge ? 15000 : 45000, x < edge ? 15000 : 45000, x < edge ? 15000 : 45000);
    const char* names[] = {"MP_calcPixelHDRlinear", "MP_calcPixelHDRloglinear", "MP_calcPixelHDRquadriclinear",
                           "MP_calcPixelHDRsatlig", "MP_calcPixelHDRdetail", "MP_calcPixelHDRrgbdetail"};
    for (float s0 : {0.0f, 0.1f})
        for (const char* name : names) {
            const Params p = MakeParams({s0, 0.5f, 1.0f, 0.5f, 1.0f}, 1000.0f);
            const int r = std::max(1, (int)(s0 * 50.0f));
            const int reach = r + 1 + (std::string(name).find("detail") != std::string::npos ? 1 : 0);
            const Map16 out = RunOk(name, img, p);
            for (int y = 0; y < h; ++y) {
                EXPECT_GT(out.at(edge, y), 1) << name;
                EXPECT_GT(out.at(edge - 1, y), 1) << name;
                for (int x = 0; x < w; ++x) {
                    if (x < edge - reach || x >= edge + reach) {
                        ASSERT_EQ(out.at(x, y), 1) << name << " x=" << x;
                    }
                }
            }
        }
}

// detail at radius 1: a single white pixel on black raises exactly the pixels within a
// city-block distance of 2.
TEST_F(HDRMerge, DetailOfASinglePixelReachesCityBlockDistanceTwo) {
    Rgb48 img(11, 11);
    img.set(5, 5, 65535, 65535, 65535);
    const Map16 out = RunOk("MP_calcPixelHDRdetail", img, MakeParams({0.0f, 0.5f, 1.0f, 0.0f, 1.0f}));
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 11; ++x) {
            const int d = std::abs(x - 5) + std::abs(y - 5);
            EXPECT_EQ(out.at(x, y) > 1, d <= 2) << x << "," << y;
        }
}

// quadriclinear at radius 1: at a single bright pixel on black all four differences are c, so
// x = C[c] (c / 65535) ^ (4 bilateralpower) and the value is its eighth root.
TEST_F(HDRMerge, QuadricLinearOfASinglePixelFollowsItsFormula) {
    Rgb48 img(7, 7);
    img.set(3, 3, 20000, 20000, 20000);
    const Sliders s{0.0f, 0.5f, 0.5f, 0.5f, 1.0f};
    const Map16 out = RunOk("MP_calcPixelHDRquadriclinear", img, MakeParams(s));
    const int c = (20000 * (4898 + 9617 + 1867)) >> 14;  // weights x 16384, globalev 1
    const float v = (float)c / 65535.0f;
    const float bp = 0.5f * 1.99f + 0.001f;
    const float C = (1.0f - std::fabs(0.5f - v)) * 1.0f * 150.0f;
    const float x = std::min(1.0f, C * std::pow(v, 4.0f * bp));
    EXPECT_NEAR(out.at(3, 3), Expected(std::sqrt(std::sqrt(std::sqrt(x)))), 2);
    EXPECT_EQ(out.at(0, 0), 1);
}

// lumentropy of a uniform exposure is not 1: x = (day/night) x gain x P[E[c]].
TEST_F(HDRMerge, LumEntropyOfAUniformExposure) {
    const Rgb48 img = Flat(9, 9, 32768, 32768, 32768);
    for (float s0 : {0.0f, 0.1f}) {
        const Map16 out = RunOk("MP_calcPixelHDRlumentropy", img, MakeParams({s0, 0.5f, 0.5f, 0.5f, 1.0f}));
        const int c = (32768 * 16382) >> 14;
        const float l = (float)c / 65535.0f;
        const float e = -l * std::log2(0.999f * l + 0.001f);
        const float bp = 0.5f * 1.99f + 0.001f;
        const float x = (1.0f - std::fabs(0.5f - l)) * std::pow(2.0f * (int)(e * 32767.5f) / 65535.0f, bp);
        for (u16 v : out.v) ASSERT_NEAR(v, Expected(x), 2) << s0;
    }
    // Uniform black: E[0] = 0 and P[0] = 0.
    for (u16 v : RunOk("MP_calcPixelHDRlumentropy", Flat(5, 5, 0, 0, 0), MakeParams({0.1f})).v) ASSERT_EQ(v, 1);
}

TEST_F(HDRMerge, SatLigSeesOnlyLightnessInAGreyImage) {
    // Grey ramp: the ratio plane is 65535 everywhere, the lightness plane varies.
    Rgb48 grey(20, 5), tinted(20, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 20; ++x) {
            grey.set(x, y, 2000 * x + 10000, 2000 * x + 10000, 2000 * x + 10000);
            tinted.set(x, y, 2000 * x + 10000, 2000 * x + 10000, 2000 * x + 10000 - 5000 * (x % 2));
        }
    const Params p = MakeParams({0.0f, 0.5f, 0.5f, 0.5f, 1.0f});
    const Map16 a = RunOk("MP_calcPixelHDRsatlig", grey, p);
    const Map16 b = RunOk("MP_calcPixelHDRsatlig", tinted, p);
    EXPECT_GT(a.at(10, 2), 1);
    EXPECT_GT(b.at(10, 2), a.at(10, 2));  // the saturation differences add to the measure
}

TEST_F(HDRMerge, LumRgbIgnoresSliderFive) {
    const Rgb48 img = Textured(23, 19);
    for (float s0 : {0.0f, 0.1f}) {
        const Map16 a = RunOk("MP_calcPixelHDRlumrgb", img, MakeParams({s0, 0.4f, 0.7f, 0.3f, 0.2f}));
        const Map16 b = RunOk("MP_calcPixelHDRlumrgb", img, MakeParams({s0, 0.4f, 0.7f, 0.3f, 0.9f}));
        EXPECT_EQ(a.v, b.v);
    }
}

// loglinear with slider 5 above 0 maps luminance 0 to 0, whose logarithm is not finite: such
// pixels and their neighbours still get values in range, and a black region stays at 1.
TEST_F(HDRMerge, LogLinearCopesWithBlackPixels) {
    Rgb48 img = Textured(25, 15);
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 8; ++x) img.set(x, y, 0, 0, 0);
    img.set(12, 7, 0, 0, 0);
    for (float s0 : {0.0f, 0.1f}) {
        const Map16 out = RunOk("MP_calcPixelHDRloglinear", img, MakeParams({s0, 0.5f, 0.5f, 0.5f, 1.0f}));
        for (u16 v : out.v) ASSERT_GE(v, 1);
        EXPECT_EQ(out.at(0, 0), 1);
    }
}

TEST_F(HDRMerge, NullBuffersAndEmptySizesAreRefused) {
    std::vector<u16> src(30, 100), dst(10, 7);
    Params p = MakeParams({});
    for (const MP_HDRMergeKernelEntry& e : MP_HDRMergeKernels) {
        EXPECT_EQ(e.driver(2, 2, nullptr, dst.data(), 6, 6, &p), MP_ZEROPOINTER) << e.name;
        EXPECT_EQ(e.driver(2, 2, src.data(), nullptr, 6, 6, &p), MP_ZEROPOINTER) << e.name;
        EXPECT_EQ(e.driver(2, 2, src.data(), dst.data(), 6, 6, nullptr), MP_ZEROPOINTER) << e.name;
        EXPECT_EQ(e.driver(0, 2, src.data(), dst.data(), 6, 6, &p), MP_NORESOLUTION) << e.name;
        EXPECT_EQ(e.driver(2, -1, src.data(), dst.data(), 6, 6, &p), MP_NORESOLUTION) << e.name;
        for (u16 v : dst) ASSERT_EQ(v, 7) << e.name;
    }
}

// Out-of-range sliders and luminance weights never crash and keep the map in range.
TEST_F(HDRMerge, WildParametersKeepTheMapInRange) {
    const Rgb48 img = Textured(17, 13);
    const Sliders wild[] = {{3.0f, -2.0f, 4.0f, -1.0f, -1.5f}, {-1.0f, 2.0f, -3.0f, 2.0f, 5.0f},
                            {NAN, NAN, NAN, NAN, NAN}};
    const float lums[][3] = {{0.9f, 0.9f, -0.2f}, {-0.5f, -0.3f, -0.2f}, {3.0f, 2.0f, 1.0f}};
    for (const Sliders& s : wild)
        for (auto lum : lums)
            for (const std::string& name : ExposureKernels()) {
                Params p = MakeParams(s);
                p.lumr = lum[0];
                p.lumg = lum[1];
                p.lumb = lum[2];
                Map16 out;
                ASSERT_EQ(RunKernel(name, img, p, out), MP_SUCCESS) << name;
                for (u16 v : out.v) ASSERT_GE(v, 1) << name;
            }
    // Circle rows that a caller filled with nonsense, and a loop step below 1.
    for (i16 h : {(i16)32767, (i16)-3})
        for (const std::string& name : ExposureKernels()) {
            Params p = MakeParams({0.2f, 0.5f, 0.5f, 0.5f, 1.0f});
            for (i16& v : p.lx) v = h;
            p.loopstep = -4;
            Map16 out;
            ASSERT_EQ(RunKernel(name, img, p, out), MP_SUCCESS) << name;
            for (u16 v : out.v) ASSERT_GE(v, 1) << name;
        }
}

// The abort flag, seen before the map is written, leaves the destination as it was.
TEST_F(HDRMerge, AbortLeavesTheDestinationUntouched) {
    const Rgb48 img = Textured(20, 20);
    MP_UI_SetAbort(1);
    for (const MP_HDRMergeKernelEntry& e : MP_HDRMergeKernels) {
        std::vector<u16> src = img.px;
        std::vector<u16> dst(400, 4242);
        Params p = MakeParams({0.1f, 0.5f, 0.5f, 0.5f, 1.0f});
        if (std::string(e.name) == "MP_calcPixelHDRlinBlurHorVer") {
            p.p[0][0] = 4.0f;
            p.p[1][0] = 1.0f;
        }
        EXPECT_EQ(e.driver(20, 20, src.data(), dst.data(), 6, 6, &p), MP_ABORTED) << e.name;
        for (u16 v : dst) ASSERT_EQ(v, 4242) << e.name;
    }
}

// An abort arriving at any moment either stops the call before the map is written (destination
// untouched) or comes too late to matter (the complete map).
TEST_F(HDRMerge, AbortAtAnyMomentNeverLeavesAHalfWrittenMap) {
    MP_Init("", 8, 1920, 1080);
    const Rgb48 img = Textured(64, 900, 17);
    for (const char* name : {"MP_calcPixelHDRlinear", "MP_calcPixelHDRfocusstackpyramidvar", "MP_calcPixelHDRfocusstacklum"}) {
        const Params p = MakeParams({0.1f, 0.5f, 0.5f, 0.2f, 1.0f});
        MP_UI_SetAbort(0);
        const Map16 ref = RunOk(name, img, p);
        int aborted = 0, completed = 0;
        for (int i = 0; i < 24; ++i) {
            MP_UI_SetAbort(0);
            Map16 out(img.w, img.h, 4242);
            std::vector<u16> src = img.px;
            Params q = p;
            std::thread stopper([i] {
                std::this_thread::sleep_for(std::chrono::microseconds(50 * i * i));
                MP_UI_SetAbort(1);
            });
            const int rc = Find(name)->driver(img.w, img.h, src.data(), out.v.data(), 6, 6, &q);
            stopper.join();
            if (rc == MP_ABORTED) {
                ++aborted;
                for (u16 v : out.v) ASSERT_EQ(v, 4242) << name;
            } else {
                ASSERT_EQ(rc, MP_SUCCESS) << name;
                ++completed;
                ASSERT_EQ(out.v, ref.v) << name;
            }
        }
        EXPECT_EQ(aborted + completed, 24);
    }
}

// A buffer that cannot be had: -1 before anything is written. The exposure is described as
// far larger than memory; its source pointer is never read because the allocation fails first.
TEST_F(HDRMerge, FailedAllocationLeavesTheDestinationUntouched) {
    const char* names[] = {
        "MP_calcPixelHDRlinear", "MP_calcPixelHDRlumrgb", "MP_calcPixelHDRloglinear", "MP_calcPixelHDRdetail",
        "MP_calcPixelHDRrgbdetail", "MP_calcPixelHDRquadriclinear", "MP_calcPixelHDRsatlig",
        "MP_calcPixelHDRlumentropy", "MP_calcPixelHDRfocusstacklin", "MP_calcPixelHDRfocusstacklum",
        "MP_calcPixelHDRfocusstackmce", "MP_calcPixelHDRfocusstackmse", "MP_calcPixelHDRfocusstackvar",
        "MP_calcPixelHDRfocusstackrgb", "MP_calcPixelHDRfocusstackpyramidmce",
        "MP_calcPixelHDRfocusstackpyramidmse", "MP_calcPixelHDRfocusstackpyramidvar",
        "MP_calcPixelHDRfocusstackpyramidrgb", "MP_calcPixelHDRfocusstackpsflum", "MP_calcPixelHDRlinBlurHorVer"};
    std::vector<u16> dst(64, 4242);
    // Far from the destination, so that the two never look like one buffer.
    u16* farSource = reinterpret_cast<u16*>(reinterpret_cast<uintptr_t>(dst.data()) + (uintptr_t(1) << 45));
    const int huge = 1 << 21;
    for (const char* name : names) {
        Params p = MakeParams({0.1f, 0.5f, 0.5f, 0.5f, 1.0f});
        if (std::string(name) == "MP_calcPixelHDRlinBlurHorVer") {
            p.p[0][0] = 4.0f;
            p.p[1][0] = 1.0f;
        }
        EXPECT_EQ(Find(name)->driver(huge, huge, farSource, dst.data(), 6, 6, &p), MP_OUTOFMEMORY) << name;
        for (u16 v : dst) ASSERT_EQ(v, 4242) << name;
    }
    MP_UI_ReleaseScratchBuffer();
}

// The 28 kernels are entered in the CPU dispatcher's table and run by their full names.
TEST_F(HDRMerge, DispatcherRunsEveryKernelByName) {
    const MP_KernelEntry* table = MP_GetKernelTable();
    const Rgb48 img = Textured(24, 18);
    for (const MP_HDRMergeKernelEntry& e : MP_HDRMergeKernels) {
        const MP_KernelEntry* entry = MP_FindKernelEntry(table, MP_KERNEL_TABLE_SIZE, e.name);
        ASSERT_NE(entry, nullptr) << e.name;
        EXPECT_EQ(entry->driver, e.driver) << e.name;
        Params p = MakeParams({0.1f, 0.5f, 0.7f, 0.3f, 1.0f});
        if (std::string(e.name) == "MP_calcPixelHDRlinBlurHorVer") {
            p.p[0][0] = 3.0f;
            p.p[1][0] = 1.0f;
        }
        std::vector<u16> src = img.px;
        std::vector<u16> dst(24 * 18, 0);
        ASSERT_EQ(MP_ExecuteKernelCPU(e.name, 24, 18, src.data(), dst.data(), 6, 6, &p, -1, 0.0f, 1.0f), MP_SUCCESS)
            << e.name;
        for (u16 v : dst) ASSERT_GE(v, 1) << e.name;
    }
}
