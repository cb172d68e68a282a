// Weighted black/white point, its half form and the fog reduction: the points the spread picks
// and each composite equal to its sub-drivers run by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "../filter_byname.h"
#include "filters/enhance/mp_enhance.h"
#include "framework/mp_frame.h"

namespace {

class WeighedBW : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
};

// Spread in slot 0 and the blend in slot 1. The three drivers of this file share the layout, with
// the region in slot 2.
Params Weighed(float spread, float blend = 0.0f, float opacity = 100.0f) {
    Params p = FilterParams();
    p.p[0][0] = spread;
    p.p[1][0] = blend;
    p.p[1][1] = opacity;
    return p;
}

// The points by the rule: black the last level whose share at or below it is at most s, white
// the first level whose share exceeds 1 - s/4.
void Points(const std::vector<u16>& img, float spread, float* black, float* white) {
    // Spread 0 gives s = 0.00005, less than one of the 3600 samples used below (1/3600 is about
    // 0.00028), so white falls on the brightest level present and black stays under the darkest
    // one unless that is 0. Spread 1 gives s = 0.25005, which lets up to 900 samples count as
    // black.
    const float s = std::min(0.25f * spread * spread + 0.00005f, 1.0f);
    std::vector<u64> h(65536);
    // The three channels share one histogram, so the shares count samples and not pixels.
    for (u16 v : img) ++h[v];
    u64 cum = 0;
    *black = 0.0f;
    *white = 1.0f;
    for (int i = 0; i < 65536; ++i) {
        cum += h[i];
        const float share = (float)((double)cum / (double)img.size());
        // Overwritten at each level that still qualifies, so the last one stays. Empty levels keep
        // the previous share, which lets black climb through a gap up to the next used level.
        if (share <= s) *black = (float)i * MP_SAMPLE_SCALE;
        // The initial 1.0 doubles as "not found yet". Once a lower level has been stored, later
        // levels no longer replace it.
        if (*white == 1.0f && share > 1.0f - 0.25f * s) *white = (float)i * MP_SAMPLE_SCALE;
    }
}

}  // namespace

TEST_F(WeighedBW, SpreadPicksThePointsAndEqualsTheStretch) {
    const int w = 40, h = 30;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 91, 50000);
    for (float spread : {0.0f, 1.0f}) {
        float black, white;
        Points(src, spread, &black, &white);
        EXPECT_LT(black, white);
        Params bw = FilterParams();
        // The stretch drivers take their points from lummin and lummax, so the reference needs no
        // spread at all.
        bw.lummin = black;
        bw.lummax = white;
        Params p = Weighed(spread);
        const Params before = p;
        std::vector<u16> in = src, out(src.size());
        ASSERT_EQ(MP_calcPixelWeighedBW(w, h, in.data(), out.data(), 6, 6, &p), MP_SUCCESS);
        EXPECT_EQ(out, RunDriver(MP_calcPixelbwpoint, w, h, src, bw)) << spread;
        // The composite has to pick its points without leaving them in the caller's record, which
        // is why p is passed directly and compared with its copy.
        EXPECT_EQ(p.lummin, before.lummin) << "the caller's record keeps its points";
        EXPECT_EQ(p.lummax, before.lummax);
        EXPECT_EQ(RunDriver(MP_calcPixelHalfWeighedBW, w, h, src, Weighed(spread)), RunDriver(MP_HalfBWPoint, w, h, src, bw));
    }
    // An all-black image stays as it is.
    const std::vector<u16> black(60 * 3, 0);
    // By the rule in Points both points land on level 0 here, because the first level already
    // holds all samples. The stretch then has no width, and the image must pass through unchanged.
    EXPECT_EQ(RunDriver(MP_calcPixelWeighedBW, 6, 10, black, Weighed(0.5f)), black);
}

TEST_F(WeighedBW, ReduceFogEqualsItsStepsByHand) {
    const int w = 48, h = 36;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 92, 60000);
    for (float x : {0.0f, 0.6f, 1.0f}) {
        Params p = Weighed(x);
        std::vector<u16> R(src.size());
        std::vector<u16> in = src;
        // One working record serves all three steps. Each step overwrites the slots it needs, so
        // their order matters as much as that of the driver calls.
        Params P = p;
        P.p[0][0] = 0.25f * x;
        P.p[1][0] = 0.0f;
        // The opacity follows the square root of the slider: 0 gives 0, 0.6 about 77.5 and 1 gives
        // 100. The spread rises in proportion, reaching only 0.25.
        P.p[1][1] = 100.0f * sqrtf(x);
        ASSERT_EQ(MP_calcPixelWeighedBW(w, h, in.data(), R.data(), 6, 6, &P), MP_SUCCESS);
        // Slot 2 falls from 0.5 to 0 as the slider rises, for example to 0.2 at x = 0.6. The blend
        // sits in slot 4 for this driver.
        P.p[0][0] = 1.0f, P.p[1][0] = 0.0f, P.p[2][0] = 0.5f - 0.5f * x, P.p[3][0] = 0.5f, P.p[4][0] = 0.0f,
        P.p[4][1] = 100.0f;
        ASSERT_EQ(MP_calcPixelLightShadow(w, h, R.data(), R.data(), 6, 6, &P), MP_SUCCESS);
        // At x = 0 the local contrast step is left out, so the first loop value covers the
        // two-step path.
        if (x >= 0.001f) {
            P.p[0][0] = 0.5f;
            // The size is cut to a whole number, and the call works on P, so it comes before the
            // local contrast driver gets that record.
            MP_CalcCircularKernelRows((int)(P.previewscalingfactor * 250.0f * P.unit_kernel_multiplier), &P);
            P.p[1][0] = 0.25f + 0.5f * x;
            // Six x, y points: 0 at both ends and 0.8 at 0.4 and 0.6, which favours the middle
            // tones.
            const float mask[12] = {0.0f, 0.0f, 0.2f, 0.5f, 0.4f, 0.8f, 0.6f, 0.8f, 0.8f, 0.5f, 1.0f, 0.0f};
            std::memcpy(P.p[2], mask, sizeof(mask));
            // Slots 3 and 4 were a slider and the blend in the step before. Local contrast has its
            // blend in slot 3, so mode and opacity are set again.
            P.p[3][0] = 0.0f, P.p[3][1] = 100.0f;
            ASSERT_EQ(MP_calcPixelLocalContrast(w, h, R.data(), R.data(), 6, 6, &P), MP_SUCCESS);
        }
        EXPECT_EQ(RunDriver(MP_calcPixelReduceFog, w, h, src, p), R) << x;
    }
}

TEST_F(WeighedBW, Contract) {
    const struct {
        const char* name;
        FilterDriver driver;
    } kernels[] = {{"MP_calcPixelWeighedBW", MP_calcPixelWeighedBW},
                   {"MP_calcPixelHalfWeighedBW", MP_calcPixelHalfWeighedBW},
                   {"MP_calcPixelReduceFog", MP_calcPixelReduceFog}};
    for (const auto& k : kernels) {
        SCOPED_TRACE(k.name);
        ExpectDriverContract(k.driver, Weighed(0.5f));
        ExpectDriverContract(k.driver, Weighed(0.5f, 0.0f, 60.0f));
        // The third record joins a blend mode, partial opacity and a region, after the runs at
        // full and at reduced opacity.
        Params p = Weighed(0.7f, 3.0f, 80.0f);
        CentreRegion(&p, 2);
        ExpectDriverContract(k.driver, p);
        // The fog reduction's local contrast step runs with the manager's own loop steps.
        ExpectRunsByName(k.name, k.driver, Weighed(0.5f), 41, 23, k.driver != MP_calcPixelReduceFog);
    }
}
