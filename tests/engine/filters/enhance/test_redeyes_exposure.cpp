// Red-eye correction and exposure value: table cases of the per-pixel rules, the generic driver
// contract and the run by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/mp_simd_level.h"
#include "../filter_byname.h"
#include "filters/enhance/mp_point_raw.h"
#include "test_threads.h"
#include "test_simd_levels.h"

namespace {

class RedEyesExposure : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
};

Params RedEyesParams(float strength, float opacity = 100.0f) {
    Params p = FilterParams();
    p.p[0][0] = strength;
    p.p[1][1] = opacity;
    return p;
}

Params ExposureParams(float ev, float adjust, float opacity = 100.0f) {
    Params p = FilterParams();
    p.p[0][0] = ev;
    p.p[1][0] = adjust;
    p.p[2][1] = opacity;
    return p;
}

std::vector<u16> OnePixel(u16 r, u16 g, u16 b) { return {r, g, b}; }

}  // namespace

TEST_F(RedEyesExposure, RedEyesAtFullStrength) {
    struct Case {
        u16 r, g, b;
        u16 red;  // expected red
    };
    const Case cases[] = {
        {40000, 20000, 10000, 15000},  // ratio 2.67 >= 4/3: red becomes mean(G, B)
        {20000, 15000, 15000, 15000},  // ratio exactly 4/3
        {30000, 30000, 30000, 30000},  // grey stays
        {0, 12000, 8000, 0},           // no red: unchanged
        {5000, 0, 0, 0},               // green = blue = 0: the fast path turns red to 0
    };
    for (const Case& k : cases) {
        const std::vector<u16> out = RunDriver(MP_calcPixelRedEyes, 1, 1, OnePixel(k.r, k.g, k.b), RedEyesParams(1.0f));
        EXPECT_EQ(out[0], k.red) << k.r << " " << k.g << " " << k.b;
        EXPECT_EQ(out[1], k.g);
        EXPECT_EQ(out[2], k.b);
    }
    // Ratio below 4/3 at 100 %: partial pull, a = 0.75 x ratio.
    const std::vector<u16> part = RunDriver(MP_calcPixelRedEyes, 1, 1, OnePixel(12000, 10000, 10000), RedEyesParams(1.0f));
    const float ratio = 12000.0f / 10000.0f, a = ratio * 0.75f;
    EXPECT_EQ(part[0], (u16)(int)((1.0f - a) * 12000.0f + 20000.0f * a * 0.5f));
}

TEST_F(RedEyesExposure, RedEyesPinnedToTheRule) {
    // The fast path (baseline, AVX2 and, where the processor has it, AVX-512 builds) against the
    // rule on raw values, also in place.
    const int w = 53, h = 21;
    std::vector<u16> img = NoiseImage<u16>((size_t)w * h * 3, 31);
    for (size_t i = 0; i < 30; i += 3) img[i + 1] = img[i + 2] = 0;  // green = blue = 0
    for (float strength : {0.0f, 0.5f, 0.9f, 1.0f}) {
        const float t = (1.0f - strength) * 5.0f;
        std::vector<u16> ref = img;
        for (size_t i = 0; i < img.size(); i += 3) {
            const float r = img[i], gb = (float)img[i + 2] + (float)img[i + 1];
            const float mean = gb * 0.5f > 0.0f ? gb * 0.5f : 0.001f;
            const float ratio = r / mean;
            if (ratio > t) {
                const float a = std::min((ratio - t) * 0.75f, 1.0f);
                ref[i] = (u16)((1.0f - a) * r + gb * a * 0.5f);
            }
        }
        for (MP_SimdLevel level : TestSimdLevels()) {  // baseline, AVX2, widest
            MP_SimdLevelLimit = level;
            for (int threads : TestThreadCounts({1, 8})) {
                SetThreads(threads);
                EXPECT_EQ(RunDriver(MP_calcPixelRedEyes, w, h, img, RedEyesParams(strength)), ref)
                    << strength << " build " << (int)level;
            }
            EXPECT_EQ(RunDriverInPlace(MP_calcPixelRedEyes, w, h, img, RedEyesParams(strength)), ref)
                << strength << " build " << (int)level << " in place";
        }
        MP_SimdLevelLimit = MP_SimdLevel::AVX512;
    }
}

TEST_F(RedEyesExposure, RedEyesThresholdAndFullPath) {
    // At 0 % only red above five times the mean is touched.
    EXPECT_EQ(RunDriver(MP_calcPixelRedEyes, 1, 1, OnePixel(40000, 10000, 10000), RedEyesParams(0.0f))[0], 40000);
    EXPECT_EQ(RunDriver(MP_calcPixelRedEyes, 1, 1, OnePixel(60000, 9000, 9000), RedEyesParams(0.0f))[0], 9000);
    // The full path (opacity below 100 %) on values 0..1: a dark pure red stays (ratio 1000 x red).
    const std::vector<u16> dark = RunDriver(MP_calcPixelRedEyes, 1, 1, OnePixel(100, 0, 0), RedEyesParams(0.5f, 99.999f));
    EXPECT_EQ(dark[0], RoundTrip(OnePixel(100, 0, 0))[0]);
    // Full and fast path agree on ordinary pixels within the float round trip.
    const int w = 31, h = 17;
    const std::vector<u16> noise = NoiseImage<u16>((size_t)w * h * 3, 4);
    EXPECT_LE(MaxDiff(RunDriver(MP_calcPixelRedEyes, w, h, noise, RedEyesParams(0.8f)),
                      RunDriver(MP_calcPixelRedEyes, w, h, noise, RedEyesParams(0.8f, 99.9999f))),
              2);
}

TEST_F(RedEyesExposure, ExposureAtDefaultsIsTheRoundTrip) {
    std::vector<u16> ramp(65536 * 3);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = (u16)(i / 3);
    const std::vector<u16> out = RunDriver(MP_calcPixelExposureValue, 256, 256, ramp, ExposureParams(0.5f, 0.5f));
    int lower = 0;
    for (size_t i = 0; i < out.size(); i += 3) {
        ASSERT_LE(ramp[i] - out[i], 1);
        ASSERT_GE(ramp[i] - out[i], 0);
        lower += ramp[i] - out[i];
    }
    EXPECT_EQ(lower, 512) << "512 sample values come back one lower";
    EXPECT_EQ(out, RoundTrip(ramp));
}

TEST_F(RedEyesExposure, ExposureBrightenAndDarken) {
    // +11 EV: everything from 1/6.5 of full scale up is white.
    const std::vector<u16> img = {10000, 20000, 65535, 0, 5000, 15000};
    const std::vector<u16> bright = RunDriver(MP_calcPixelExposureValue, 2, 1, img, ExposureParams(1.0f, 1.0f));
    EXPECT_EQ(bright[0], (u16)(powf(10000 * MP_SAMPLE_SCALE * 6.5f, 1.0f / 1.5f) * 65535.0f));
    EXPECT_EQ(bright[1], 65535);
    EXPECT_EQ(bright[3], 0);
    // -11 EV on a grey image: the stretch term is 0, v = T[s] with M = 1/4.75, g = 2.
    const std::vector<u16> grey = Uniform(3, 3, 30000, 30000, 30000);
    const std::vector<u16> dark = RunDriver(MP_calcPixelExposureValue, 3, 3, grey, ExposureParams(0.0f, 0.0f));
    const float M = 1.0f / (1.0f + 3.75f), g = 1.0f / (-0.5f + 1.0f);
    const float v = powf(30000 * MP_SAMPLE_SCALE * M, g);
    const float lo = (v + v + v) / 3.0f;
    const float k = 0.1f;
    const float hi = lo + 0.001f;
    EXPECT_EQ(dark[4], MP_FrameToSample((v - lo) * (k / (hi - lo)) + v * (1.0f - k)));
    // The darkened range stretch on a noise image: full path equals fast path within one unit,
    // both lower than the source.
    const int w = 33, h = 21;
    const std::vector<u16> noise = NoiseImage<u16>((size_t)w * h * 3, 9);
    const std::vector<u16> a = RunDriver(MP_calcPixelExposureValue, w, h, noise, ExposureParams(0.3f, 0.2f));
    const std::vector<u16> b = RunDriver(MP_calcPixelExposureValue, w, h, noise, ExposureParams(0.3f, 0.2f, 99.9999f));
    EXPECT_LE(MaxDiff(a, b), 1);
    long long sa = 0, sn = 0;
    for (size_t i = 0; i < a.size(); ++i) sa += a[i], sn += noise[i];
    EXPECT_LT(sa, sn);
}

TEST_F(RedEyesExposure, Contract) {
    Params p = RedEyesParams(0.7f, 80.0f);
    CentreRegion(&p, 2);
    ExpectDriverContract(MP_calcPixelRedEyes, p);
    ExpectDriverContract(MP_calcPixelRedEyes, RedEyesParams(0.9f));
    Params e = ExposureParams(0.3f, 0.6f, 70.0f);
    CentreRegion(&e, 3);
    ExpectDriverContract(MP_calcPixelExposureValue, e);
    ExpectDriverContract(MP_calcPixelExposureValue, ExposureParams(0.2f, 0.5f));
    ExpectDriverContract(MP_calcPixelExposureValue, ExposureParams(0.8f, 0.5f));
}

TEST_F(RedEyesExposure, RunByName) {
    ExpectRunsByName("MP_calcPixelRedEyes", MP_calcPixelRedEyes, RedEyesParams(0.6f));
    ExpectRunsByName("MP_calcPixelExposureValue", MP_calcPixelExposureValue, ExposureParams(0.3f, 0.5f));
}
