// Brightness, contrast and gamma.
#include <gtest/gtest.h>

#include <vector>

#include "../filter_byname.h"
#include "framework/mp_frame.h"
#include "test_threads.h"

namespace {

// Runs the brightness, contrast and gamma driver on small pictures and compares the samples with
// known limits, with a per-pixel reference and with its own earlier runs. Tools() builds the
// parameters for nearly all the runs, and the fixture starts the engine before each test. The
// reference reads the curve table that the engine holds at that moment, so a driver run with the
// same parameters has to come first.
class BasicTools : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
};

// Slots 0 to 2 hold the three sliders, slot 3 the masking curve at one constant weight, and slot 4
// the blend mode and the opacity in percent.
Params Tools(float b, float k, float g, float curve = 1.0f) {
    Params p = FilterParams();
    p.p[0][0] = b;
    p.p[1][0] = k;
    p.p[2][0] = g;
    FlatCurve(&p, 3, curve);
    p.p[4][0] = 0.0f;
    p.p[4][1] = 100.0f;
    return p;
}

}  // namespace

TEST_F(BasicTools, Cases) {
    const int w = 13, h = 7;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 12);
    const std::vector<u16> trip = RoundTrip(src);
    EXPECT_LE(MaxDiff(RunDriver(MP_calcPixelBasicTools, w, h, src, Tools(0.5f, 0.5f, 0.5f)), trip), 1) << "neutral";
    // A curve weight of 0 cancels both the tone term and the gamma term, so the strong slider
    // values must leave no trace and equality is exact.
    EXPECT_EQ(RunDriver(MP_calcPixelBasicTools, w, h, src, Tools(1.0f, 0.2f, 0.9f, 0.0f)), trip) << "curve 0";
    EXPECT_EQ(RunDriver(MP_calcPixelBasicTools, w, h, src, Tools(1.0f, 0.5f, 0.5f)),
              std::vector<u16>(src.size(), 65535))
        << "brightness +1";
    const std::vector<u16> grey = RunDriver(MP_calcPixelBasicTools, w, h, src, Tools(0.5f, 0.0f, 0.5f));
    for (u16 v : grey) EXPECT_NEAR(v, 32767, 1) << "contrast 0 gives flat grey";
    const std::vector<u16> mid = Uniform(1, 1, 32768, 32768, 32768);
    // Slider 1 gives the exponent 0.005, and 0.5 to that power is about 0.997, or roughly 65300.
    // Slider 0 gives 1.995 squared, about 3.98, which takes 0.5 down to about 0.063, or roughly
    // 4150.
    EXPECT_GT(RunDriver(MP_calcPixelBasicTools, 1, 1, mid, Tools(0.5f, 0.5f, 1.0f))[0], 65000) << "gamma 0.005";
    EXPECT_LT(RunDriver(MP_calcPixelBasicTools, 1, 1, mid, Tools(0.5f, 0.5f, 0.0f))[0], 5000) << "gamma 3.98";
}

TEST_F(BasicTools, Contract) {
    ExpectDriverContract(MP_calcPixelBasicTools, Tools(0.6f, 0.7f, 0.4f));
    Params p = Tools(0.6f, 0.7f, 0.4f);
    p.p[4][0] = 5.0f;
    p.p[4][1] = 70.0f;
    CentreRegion(&p, 5);
    ExpectDriverContract(MP_calcPixelBasicTools, p);
    ExpectRunsByName("MP_calcPixelBasicTools", MP_calcPixelBasicTools, Tools(0.6f, 0.7f, 0.4f));
}

namespace {

// Every 16-bit value in every channel: pixel i holds (i, 65535 - i, i x 7919 mod 65536).
std::vector<u16> BasicToolsAllSamples() {
    std::vector<u16> img(65536 * 3);
    for (u32 i = 0; i < 65536; ++i) {
        img[i * 3] = (u16)i;
        img[i * 3 + 1] = (u16)(65535 - i);
        // 7919 is odd, so the product modulo 65536 takes each 16-bit value exactly once; i = 9
        // gives 71271 - 65536 = 5735.
        img[i * 3 + 2] = (u16)(i * 7919u);
    }
    return img;
}

// The per-pixel float path of brightness, contrast and gamma, kept as the reference of the
// sample table that a flat masking curve uses.
std::vector<u16> BasicToolsReference(const std::vector<u16>& src, const Params& p) {
    // The slider runs against the exponent: 1 gives 0.005, 0.5 gives about 1 and 0 gives 1.995.
    // Squaring from 1 upwards stretches only the darkening half.
    float g = (1.0f - p.p[2][0]) * 1.99f + 0.005f;
    if (g >= 1.0f) g = g * g;
    const float bright = (p.p[0][0] - 0.5f) * 2.0f, contrast = p.p[1][0] * 2.0f;
    std::vector<float> gamma(65536);
    for (int i = 0; i < 65536; ++i) gamma[i] = powf((float)i * MP_SAMPLE_SCALE, g);
    std::vector<u16> out(src.size());
    for (size_t i = 0; i < src.size(); i += 3) {
        float v[3];
        for (int k = 0; k < 3; ++k) v[k] = src[i + k] * MP_SAMPLE_SCALE;
        // The order of the sum matters, as float addition rounds differently in another order and
        // the test compares exactly. A weighted sum of 1.2 gives 78642, which wraps to 13106.
        const u16 j = (u16)(int)((v[1] * p.lumg + v[0] * p.lumr + v[2] * p.lumb) * 65535.0f);
        const float cv = MP_CurveLUT[j];
        const float bc = cv * bright;
        for (int k = 0; k < 3; ++k) {
            // The curve weighs the brightness shift and then the mix with the source. With weight
            // 0.7, sample 0.5, brightness 0.6 and contrast 0.6, the shift is 0.14, the contrast
            // step gives 0.668 and the mix about 0.618. The clamp keeps the gamma index within 0
            // to 65535.
            const float t = MP_FrameClamp01((((bc + v[k]) - 0.5f) * contrast + 0.5f) * cv + (1.0f - cv) * v[k]);
            // Gamma is mixed with the source sample v[k], not with the toned value t.
            const float E = cv * gamma[(int)(t * 65535.0f)] + (1.0f - cv) * v[k];
            out[i + k] = (u16)(MP_FrameClamp01(E) * 65535.0f);
        }
    }
    return out;
}

}  // namespace

TEST_F(BasicTools, SampleTableEqualsFloatPathForEverySample) {
    const std::vector<u16> src = BasicToolsAllSamples();
    const float cases[][3] = {{0.5f, 0.5f, 0.5f}, {0.6f, 0.6f, 0.4f}, {0.3f, 0.8f, 0.9f},
                              {0.9f, 0.2f, 0.1f}, {0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 1.0f}};
    for (int threads : TestThreadCounts({1, 8})) {
        SetThreads(threads);
        for (const auto& k : cases) {
            const Params p = Tools(k[0], k[1], k[2]);
            const std::vector<u16> out = RunDriver(MP_calcPixelBasicTools, 256, 256, src, p);
            // At weight 1 the source terms vanish and luminance no longer matters, so an output
            // sample depends on its own input alone; that is what lets one table serve all three
            // channels.
            for (int i = 0; i < 65536; ++i) ASSERT_EQ(MP_CurveLUT[i], 1.0f) << "the flat curve weighs 1";
            EXPECT_EQ(out, BasicToolsReference(src, p)) << k[0] << " " << k[1] << " " << k[2];
            // A curve below 1 keeps the per-pixel path; the reference follows it too.
            const Params q = Tools(k[0], k[1], k[2], 0.7f);
            const std::vector<u16> half = RunDriver(MP_calcPixelBasicTools, 256, 256, src, q);
            EXPECT_EQ(half, BasicToolsReference(src, q)) << "curve 0.7";
        }
    }
}

TEST_F(BasicTools, KeptSampleTableFollowsEverySetting) {
    // The sample table of a flat curve is kept between runs: each change of a slider or of the
    // curve must give the samples of a run that starts afresh (the first run of each setting).
    const int w = 17, h = 5;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 31);
    // Settings 1 to 3 each move one slider away from setting 0, and setting 4 changes only the
    // curve.
    const Params settings[] = {Tools(0.6f, 0.7f, 0.4f), Tools(0.7f, 0.7f, 0.4f), Tools(0.6f, 0.8f, 0.4f),
                               Tools(0.6f, 0.7f, 0.3f), Tools(0.6f, 0.7f, 0.4f, 0.5f)};
    std::vector<std::vector<u16>> first;
    for (const Params& p : settings) first.push_back(RunDriver(MP_calcPixelBasicTools, w, h, src, p));
    // If two settings gave equal samples, a stale table would go unnoticed in the rounds below.
    for (size_t i = 1; i < first.size(); ++i) EXPECT_NE(first[i], first[0]) << "setting " << i;
    for (int round = 0; round < 2; ++round)
        for (size_t i = 0; i < first.size(); ++i)
            EXPECT_EQ(RunDriver(MP_calcPixelBasicTools, w, h, src, settings[i]), first[i]) << "setting " << i;
    // An aborted run leaves the kept table as it was.
    MP_UI_SetAbort(1);
    int rc = 0;
    RunDriver(MP_calcPixelBasicTools, w, h, src, Tools(0.2f, 0.3f, 0.6f), &rc);
    // The abort flag is cleared before the last run, which has to finish to be compared.
    MP_UI_SetAbort(0);
    EXPECT_EQ(rc, MP_ABORTED);
    EXPECT_EQ(RunDriver(MP_calcPixelBasicTools, w, h, src, settings[0]), first[0]);
}
