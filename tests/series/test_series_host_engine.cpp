// The default series host reaches the engine's luminance weights and noise estimate.
#include <gtest/gtest.h>

#include <vector>

#include "core/mp_settings.h"
#include "series/series_options.h"
#include "series_test_env.h"
#include "services/mp_estimators.h"
#include "services/mp_stacking.h"

namespace {

TEST(SeriesDefaultHost, LuminanceWeightsAndNoiseEstimateComeFromTheEngine) {
    SetThreads(4, true);
    SetSeriesHost(nullptr);
    const int W = 320, H = 240;
    const std::vector<u16> scene = MakeScene(W, H);

    ASSERT_EQ(MP_MT_CreateLuminanceRGBFromMaster(scene.data(), W, H, 1), MP_SUCCESS);
    float r = 0, g = 0, b = 0;
    MP_UI_GetLuminanceWeights(&r, &g, &b);
    MP_UI_SetLuminanceWeights(0.2125f, 0.7154f, 0.0721f);
    EXPECT_TRUE(SeriesHost()->createLuminanceRGBFromMaster(scene.data(), W, H, 1));
    float r2 = 0, g2 = 0, b2 = 0;
    MP_UI_GetLuminanceWeights(&r2, &g2, &b2);
    EXPECT_EQ(r2, r);
    EXPECT_EQ(g2, g);
    EXPECT_EQ(b2, b);
    // No picture: the equal weights, and the answer says the image was not usable.
    EXPECT_FALSE(SeriesHost()->createLuminanceRGBFromMaster(nullptr, W, H, 1));
    MP_UI_GetLuminanceWeights(&r2, nullptr, nullptr);
    EXPECT_EQ(r2, 0.33333334f);

    const float noise = SeriesHost()->estimateDeNoise(W, H, scene.data(), 2);
    EXPECT_EQ(noise, MP_EstimateDeNoise(W, H, scene.data(), 2));
    EXPECT_GT(noise, 0.0f);
    // A picture too small to measure reads as no estimate (the caller then skips the de-noise).
    EXPECT_LT(SeriesHost()->estimateDeNoise(4, 4, scene.data(), 2), 0.0f);
    MP_UI_SetLuminanceWeights(0.2125f, 0.7154f, 0.0721f);
}

}  // namespace
