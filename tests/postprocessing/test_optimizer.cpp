// The automatic optimiser: which kernels run with which blocks for the estimates, trends,
// types, opacity and protection, and what it hands back to the panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "pp_test_util.h"
#include "services/mp_estimators.h"

using namespace pptest;

namespace {

constexpr int kOptW = 64, kOptH = 48;

// Fixture for the optimiser with fixed measurements. The estimator hooks return the member values,
// which a test may change before a run, so the expected sliders can be worked out by hand. The
// recorder logs the kernels, and what the optimiser reports to the panel is collected in
// estimates.
class Optimiser : public ::testing::Test {
protected:
    void SetUp() override {
        ResetRun();
        picture = Picture(kOptW, kOptH);
        // With effect 0 the recorded kernels leave the picture unchanged; the protection tests
        // raise it to get a visible correction.
        recorder.effect = 0;
        recorder.install();
        PPHooks& h = PPGetHooks();
        h.estimateDeNoise = [this](int, int, const u16*, int step) {
            EXPECT_EQ(step, 2);
            return deNoise;
        };
        h.estimateGamma = [this](int, int, const u16*) { return gamma; };
        h.estimateContrast = [this](int, int, const u16*, float mp) {
            EXPECT_FLOAT_EQ(mp, 0.4f);
            return contrast;
        };
        h.estimateColor = [this](int, int, const u16*) { return colour; };
        h.estimateSharpen = [this](int, int, int step, const u16*) {
            EXPECT_EQ(step, 3);
            return sharpness;
        };
        h.optimizerEstimate = [this](int entry, float e) { estimates[entry] = e; };
    }
    void TearDown() override {
        // The hooks capture this fixture, and the snapshot and the mode flags are global, so they
        // are put back for the next test.
        PPResetHooks();
        PPPublishPanelSnapshot(PPPanelSnapshot());
        MP_UI_SetAnimMode(0);
        MP_UI_SetBatchMode(0);
        MP_UI_SetBrowserMode(0);
    }
    // The settings reach the optimiser through the published panel snapshot, so they must be
    // published before the call. The full size is four times the working size, a preview scaling
    // of 0.25.
    void tone(const PPOptimizerSettings& settings) {
        PPPanelSnapshot panels;
        panels.optimizer = settings;
        PPPublishPanelSnapshot(panels);
        pp.OptimizerTone(kOptW * 4, kOptH * 4, picture.data(), kOptW, kOptH);
    }
    void deNoiseRun(const PPOptimizerSettings& settings) {
        PPPanelSnapshot panels;
        panels.optimizer = settings;
        PPPublishPanelSnapshot(panels);
        pp.OptimizerDeNoise(kOptW * 4, kOptH * 4, picture.data(), kOptW, kOptH);
    }
    std::vector<u16> picture;
    Recorder recorder;
    CPostProcessing pp;
    float deNoise = 0.25f, gamma = 1.0f, contrast = 0.01f, colour = 0.3f, sharpness = 0.02f;
    // Reported estimates lie between 0 and 1, so -1 marks an entry that was never reported.
    float estimates[ePP_OPT_COUNT] = {-1, -1, -1, -1, -1};
};

// Switches on the listed entries and leaves the remaining settings at their defaults.
PPOptimizerSettings With(std::initializer_list<int> entries, int type = 0) {
    PPOptimizerSettings s;
    for (int e : entries) s.on[e] = true;
    s.type = type;
    return s;
}

}  // namespace

TEST_F(Optimiser, NothingOnRunsNothing) {
    int masks = 0;
    PPGetHooks().calcProtectMask = [&](void*, u16*, int, int, int, int, int) {
        ++masks;
        return true;
    };
    int source = 0;
    // A source is set so that a missing one cannot be the reason why no mask is built.
    pp.m_pSource = &source;
    tone(PPOptimizerSettings());
    deNoiseRun(PPOptimizerSettings());
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_EQ(masks, 0);
}

TEST_F(Optimiser, DeNoise) {
    struct Case {
        float trend;
        float a;  // estimate + trend, clamped
    };
    // previewscalingfactor 0.25: e = clamp(sqrt(0.25) sqrt(0.25)) = 0.25, times gamma^0.25 = 1,
    // then (e^2.1)^0.5.
    const float e = std::pow(std::pow(0.25f, 2.1f), 0.5f);
    // The trend is added after the estimate and the sum is held within 0 to 1: -1 ends at 0 and 2
    // ends at 1. At 0 both kernels still run, with zero strength.
    for (const Case c : {Case{0.0f, e}, Case{0.2f, e + 0.2f}, Case{-1.0f, 0.0f}, Case{2.0f, 1.0f}}) {
        recorder.calls.clear();
        PPOptimizerSettings s = With({ePP_OPT_DENOISE});
        s.trend[ePP_OPT_DENOISE] = c.trend;
        s.opacity = 0.5f;
        deNoiseRun(s);
        ASSERT_EQ(recorder.kernels(), (std::vector<std::string>{"MP_calcPixelDeNoiseLumHD", "MP_calcPixelColorClouds"}));
        // The panel gets the measured estimate without the trend, so this value is the same in
        // each case.
        EXPECT_FLOAT_EQ(estimates[ePP_OPT_DENOISE], e);
        const Call& d = recorder.calls[0];
        // The strength is squared before it reaches the kernel: 0.233 becomes about 0.054, and
        // with a trend of 0.2 it is 0.433 squared, about 0.188.
        EXPECT_FLOAT_EQ(d.row[0][0], c.a * c.a) << c.trend;
        EXPECT_FLOAT_EQ(d.row[1][0], 0.112f);
        EXPECT_FLOAT_EQ(d.row[2][1], 0.5f);  // the flat curve at the opacity
        EXPECT_FLOAT_EQ(d.row[2][10], 1.0f);
        EXPECT_FLOAT_EQ(d.row[3][1], 100.0f);
        EXPECT_EQ(d.progressId, 12);
        EXPECT_TRUE(d.upload && d.readBack && d.inPlace);
        EXPECT_FLOAT_EQ(recorder.calls[1].row[0][0], 0.05f);
        // The fourth root of the squared strength is the square root of a, about 0.483 for the
        // case without a trend.
        EXPECT_FLOAT_EQ(recorder.calls[1].row[1][0], std::pow(c.a * c.a, 0.25f));
    }
    // Playback, the thumbnail browser and the entry off: nothing.
    recorder.calls.clear();
    MP_UI_SetAnimMode(1);
    deNoiseRun(With({ePP_OPT_DENOISE}));
    MP_UI_SetAnimMode(0);
    MP_UI_SetBrowserMode(1);
    deNoiseRun(With({ePP_OPT_DENOISE}));
    MP_UI_SetBrowserMode(0);
    EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(Optimiser, GammaPassByEstimateAndType) {
    struct Case {
        int type;
        float gammaEstimate, trend;
        std::vector<std::string> kernels;
    };
    const std::string bw = "MP_calcPixelautomaticbwpoint", basic = "MP_calcPixelBasicTools",
                      dyn = "MP_calcPixelDynamicLuminance", ls = "MP_calcPixelLightShadow";
    // The value x decides the kernel: from 0.5 up it is the basic tools, below that the dynamic
    // luminance. High Key lifts 0.476 to about 0.743 and so changes sides, and Low Key drops 0.683
    // to about 0.450 and changes sides the other way.
    const Case cases[] = {
        {0, 0.0f, 0.0f, {bw, basic}},     // c = 1: x = 0.7^1.07 = 0.68
        {0, 0.5f, 0.0f, {bw, dyn}},       // c = 0.5: x = 0.5^1.07 < 0.5
        {0, 1.0f, 0.5f, {bw, dyn}},       // c = 0.5 from the trend
        {9, 0.5f, 0.0f, {bw, basic, ls}}, // High Key: x^0.4 and the light/shadow pass
        {10, 0.0f, 0.0f, {bw, dyn, ls}},   // Low Key: 0.68^2.09 < 0.5
    };
    for (const Case& c : cases) {
        recorder.calls.clear();
        gamma = c.gammaEstimate;
        PPOptimizerSettings s = With({ePP_OPT_GAMMA}, c.type);
        s.trend[ePP_OPT_GAMMA] = c.trend;
        tone(s);
        // Must stop the test on a mismatch, because the checks below index the calls by position.
        ASSERT_EQ(recorder.kernels(), c.kernels) << c.type << " " << c.gammaEstimate;
        EXPECT_EQ(recorder.calls[0].progressId, -1);
        EXPECT_FLOAT_EQ(recorder.calls[0].row[0][1], 100.0f);
        EXPECT_LT(recorder.calls[0].lummin, recorder.calls[0].lummax);
        // A high estimate means little correction: an estimate of 1 gives 0, and a trend of 0.5
        // raises that to 0.5 again.
        const float cc = std::clamp(1.0f - c.gammaEstimate + c.trend, 0.0f, 1.0f);
        const float p = c.type == 9 ? 0.4f : c.type == 10 ? 2.09f : 1.0f;
        const float x = std::pow(std::pow(0.4f * cc + 0.3f, 1.07f), p);
        const Call& g = recorder.calls[1];
        if (x >= 0.5f) {
            EXPECT_FLOAT_EQ(g.row[2][0], x);
            EXPECT_FLOAT_EQ(g.row[3][3], 0.8f);
        } else {
            // Values below 0.5 are stretched for this kernel: x = 0.476 becomes about 0.453.
            EXPECT_FLOAT_EQ(g.row[0][0], 2.0f * x - 0.5f);
        }
        EXPECT_EQ(g.progressId, 13);
        EXPECT_FLOAT_EQ(g.scale, 1.0f);  // the only entry on: its share is everything
        if (c.type == 9) {
            // With cc = 0.5 the High Key slider is 0.625. Low Key moves the other slider instead,
            // to 0.1 at cc = 1.
            EXPECT_FLOAT_EQ(recorder.calls[2].row[2][0], 0.5f + 0.25f * cc);
            EXPECT_FLOAT_EQ(recorder.calls[2].row[3][0], 0.5f);
        }
        if (c.type == 10) {
            EXPECT_FLOAT_EQ(recorder.calls[2].row[3][0], 0.5f - 0.4f * cc);
        }
    }
}

TEST_F(Optimiser, ProgressSharesAndOrder) {
    tone(With({ePP_OPT_GAMMA, ePP_OPT_CONTRAST, ePP_OPT_COLOR, ePP_OPT_SHARPEN}, 6));
    // intensiv: gamma with light/shadow, local contrast then soft detail.
    ASSERT_EQ(recorder.kernels(),
              (std::vector<std::string>{"MP_calcPixelautomaticbwpoint", "MP_calcPixelDynamicLuminance",
                                        "MP_calcPixelLightShadow", "MP_calcPixelLocalContrast", "MP_calcPixelSoftDetail",
                                        "MP_calcPixelColorVibrance", "MP_calcPixelMaskHDLumSharpen"}));
    // The entries weigh 0.1, 0.2, 0.1 and 0.6 in the order gamma, contrast, colour, sharpen, and
    // each offset is the sum of the weights before it. Kernels of the same entry share one offset
    // and scale. The loop starts at 1 because the black/white point call carries no progress id.
    const float offsets[] = {0.0f, 0.0f, 0.0f, 0.1f, 0.1f, 0.3f, 0.4f};
    const float scales[] = {0.0f, 0.1f, 0.1f, 0.2f, 0.2f, 0.1f, 0.6f};
    for (size_t i = 1; i < 7; ++i) {
        EXPECT_NEAR(recorder.calls[i].offset, offsets[i], 1e-6f) << i;
        EXPECT_NEAR(recorder.calls[i].scale, scales[i], 1e-6f) << i;
    }
    // Sharpen: a = clamp(1 - 0.02 / 0.04)^0.65.
    EXPECT_FLOAT_EQ(recorder.calls[6].row[0][0], std::pow(0.5f, 0.65f));
    EXPECT_FLOAT_EQ(recorder.calls[6].row[8][1], 100.0f);
    // Playback: no sharpen, but it still counts in the shares.
    recorder.calls.clear();
    MP_UI_SetAnimMode(1);
    tone(With({ePP_OPT_COLOR, ePP_OPT_SHARPEN}));
    ASSERT_EQ(recorder.kernels(), (std::vector<std::string>{"MP_calcPixelColorVibrance"}));
    // Colour weighs 0.1 out of 0.1 + 0.6, so its share is about 0.143 and not 1, although sharpen
    // did not run.
    EXPECT_NEAR(recorder.calls[0].scale, 0.1f / 0.7f, 1e-6f);
}

TEST_F(Optimiser, ColourTypes) {
    struct Case {
        int type;
        size_t calls;
        float exponent;
    };
    for (const Case c : {Case{0, 1, 1.0f}, Case{1, 2, 1.0f}, Case{2, 2, 1.0f}, Case{8, 1, 0.65f}, Case{9, 1, 2.5f}}) {
        recorder.calls.clear();
        tone(With({ePP_OPT_COLOR}, c.type));
        ASSERT_EQ(recorder.calls.size(), c.calls) << c.type;
        // With the measured colour 0.3 the estimate is about 0.484, and without a type y is 0.6 *
        // 0.484 + 0.2, about 0.491.
        const float e = 1.0f - std::pow(0.3f, 0.55f);
        // The exponent bends the result by type: 0.65 raises 0.491 to about 0.629, while 2.5 with
        // the halving below brings it down to about 0.084.
        float y = std::pow(0.6f * e + 0.2f, c.exponent);
        if (c.type == 9) y *= 0.5f;
        EXPECT_FLOAT_EQ(recorder.calls[0].row[0][0], y) << c.type;
        EXPECT_FLOAT_EQ(estimates[ePP_OPT_COLOR], e);
        if (c.type == 1) {
            // Type 1 adds a second run that falls as the colour slider rises, about 0.256 here.
            // Type 2 rises with it instead, to about 0.550, and carries no progress id.
            EXPECT_FLOAT_EQ(recorder.calls[1].row[0][0], 0.353851852f - 0.2f * y);
            EXPECT_EQ(recorder.calls[1].progressId, 13);
        }
        if (c.type == 2) {
            EXPECT_FLOAT_EQ(recorder.calls[1].row[0][0], 0.353851852f + 0.4f * y);
            EXPECT_EQ(recorder.calls[1].progressId, -1);
        }
    }
}

TEST_F(Optimiser, OpacityZeroFlattensCurvesAndLayers) {
    PPOptimizerSettings s = With({ePP_OPT_GAMMA, ePP_OPT_CONTRAST}, 4);
    // Opacity 0 does not skip the kernels. It acts through the layer and the curve heights, so the
    // calls are still recorded and their values can be checked.
    s.opacity = 0.0f;
    gamma = 0.8f;
    tone(s);
    ASSERT_GE(recorder.calls.size(), 5u);
    EXPECT_FLOAT_EQ(recorder.calls[0].row[0][1], 0.0f);  // black/white point layer 0 %
    for (const Call& c : recorder.calls) {
        if (c.kernel != "MP_calcPixelLocalContrast" && c.kernel != "MP_calcPixelSoftDetail") continue;
        // The odd positions of a curve row are the heights; the even ones are x positions and are
        // not affected by the opacity.
        for (int v = 1; v < 12; v += 2) EXPECT_FLOAT_EQ(c.row[2][v], 0.0f) << c.kernel;
    }
}

TEST_F(Optimiser, BatchModeLeavesThePanelAlone) {
    MP_UI_SetBatchMode(1);
    PPOptimizerSettings s = With({ePP_OPT_COLOR});
    s.trend[ePP_OPT_COLOR] = 0.1f;
    tone(s);
    // In batch mode nothing is handed to the panel, so the entry keeps its -1, yet the kernel
    // below still uses the estimate.
    EXPECT_EQ(estimates[ePP_OPT_COLOR], -1.0f);
    ASSERT_EQ(recorder.calls.size(), 1u);
    const float e = 1.0f - std::pow(0.3f, 0.55f);
    // The trend is added before the scaling: 0.6 * 0.584 + 0.2, about 0.551.
    EXPECT_FLOAT_EQ(recorder.calls[0].row[0][0], 0.6f * (e + 0.1f) + 0.2f);
}

TEST_F(Optimiser, ProtectionBlendsTheOldImageBack) {
    const std::vector<u16> before = picture;
    // The recorder now alters the picture, so a correction that stays and one that is blended away
    // can be told apart.
    recorder.effect = 2000;
    PPGetHooks().calcProtectMask = [](void*, u16* image, int w, int h, int, int, int) {
        MP_AllocMaskCache(w, h, 1);
        // The cache keeps the image as it was handed to the hook. The final comparison with the
        // old picture holds only if that copy was made before the kernels changed it.
        MP_MT_CopyRGB48(image, MP_GetMaskCacheRGB48(), w, h);
        std::fill(MP_GetMaskCacheGrey16A(), MP_GetMaskCacheGrey16A() + (size_t)w * h, (u16)0);
        return true;
    };
    int source = 0;
    pp.m_pSource = &source;
    PPOptimizerSettings s = With({ePP_OPT_COLOR});
    s.protectType = 0;
    tone(s);
    EXPECT_NE(picture, before);  // type 0: the kernels' result stays
    // The first run altered the picture, so it is restored before the protected run.
    picture = before;
    s.protectType = 7;
    tone(s);
    EXPECT_EQ(picture, before);  // mask 0 everywhere: all of it comes back
    EXPECT_EQ(MP_GetMaskCacheRGB48(), nullptr);
}

TEST_F(Optimiser, MaskThatCouldNotBeBuiltIsNotBlendedIn) {
    // The hook leaves a stale all-protecting mask in the cache but reports that it built none.
    const std::vector<u16> before = picture;
    recorder.effect = 2000;
    PPGetHooks().calcProtectMask = [](void*, u16* image, int w, int h, int, int, int) {
        MP_AllocMaskCache(w, h, 1);
        MP_MT_CopyRGB48(image, MP_GetMaskCacheRGB48(), w, h);
        std::fill(MP_GetMaskCacheGrey16A(), MP_GetMaskCacheGrey16A() + (size_t)w * h, (u16)0);
        // The mask contents match the test above, so this return value alone decides whether the
        // blend happens.
        return false;
    };
    int source = 0;
    pp.m_pSource = &source;
    PPOptimizerSettings s = With({ePP_OPT_COLOR});
    s.protectType = 7;
    tone(s);
    EXPECT_NE(picture, before);  // the correction stays
    // The cache is freed even though the mask was not used.
    EXPECT_EQ(MP_GetMaskCacheRGB48(), nullptr);
}

// Without a test's stand-ins the optimiser measures with the engine's estimators: the estimates
// it hands back are the formulas over MP_EstimateColor and MP_EstimateSharpen of the picture
// (the recorder leaves the picture as it is between the steps).
TEST(OptimiserDefaults, MeasuresWithTheEngineEstimators) {
    ResetRun();
    // Resetting comes before the recorder is installed; the other way round it would remove the
    // recorder and leave the real kernels in place.
    PPResetHooks();
    std::vector<u16> picture = Picture(kOptW, kOptH);
    Recorder recorder;
    recorder.effect = 0;
    recorder.install();
    float estimates[ePP_OPT_COUNT] = {-1, -1, -1, -1, -1};
    PPGetHooks().optimizerEstimate = [&](int entry, float e) { estimates[entry] = e; };
    PPPanelSnapshot panels;
    panels.optimizer.on[ePP_OPT_COLOR] = panels.optimizer.on[ePP_OPT_SHARPEN] = true;
    PPPublishPanelSnapshot(panels);
    CPostProcessing pp;
    pp.OptimizerTone(kOptW * 4, kOptH * 4, picture.data(), kOptW, kOptH);
    // Measured after the run, which gives the same numbers because the recorded kernels left the
    // picture unchanged.
    const float colour = MP_EstimateColor(kOptW, kOptH, picture.data());
    const float sharpness = MP_EstimateSharpen(kOptW, kOptH, 3, picture.data());
    EXPECT_GT(colour, 0.0f);
    EXPECT_FLOAT_EQ(estimates[ePP_OPT_COLOR], 1.0f - std::pow(std::clamp(colour, 0.01f, 0.99f), 0.55f));
    // A measured sharpness of 0.04 or more clamps to 0, so an image that is already sharp gets no
    // extra sharpening.
    EXPECT_FLOAT_EQ(estimates[ePP_OPT_SHARPEN], std::pow(std::clamp(1.0f - sharpness / 0.04f, 0.0f, 1.0f), 0.65f));
    EXPECT_EQ(estimates[ePP_OPT_GAMMA], -1.0f) << "an entry that is off measures nothing";
    EXPECT_FALSE(recorder.calls.empty());
    // There is no fixture to clean up here, and the hooks refer to the local recorder and
    // estimates, so they are removed before the function ends.
    PPResetHooks();
    PPPublishPanelSnapshot(PPPanelSnapshot());
}
