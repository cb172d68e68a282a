// The per-run tables of the exposure kernels, the colour temperature, the highlight/shadow
// colouring and the highlight and shadow adjustment are kept for the next run with the same
// settings. Every setting that decides a table must rebuild it: a run must give the same samples
// whichever setting ran before it, and an aborted run must leave no kept table behind that the
// next run would trust.
#include <gtest/gtest.h>

#include <vector>

#include "../filter_test_util.h"

namespace {

struct KeptCase {
    const char* what;
    FilterDriver driver;
    std::vector<Params> settings;  // each differs from the first in one setting of the tables
};

Params KeptSliders(float a, float b) {
    Params p = FilterParams();
    p.p[0][0] = a, p.p[1][0] = b;
    return p;
}

// Sliders a and b, blend mode 0 and `opacity` in slot 2.
Params KeptCombo(float a, float b, float opacity) {
    Params p = KeptSliders(a, b);
    p.p[2][1] = opacity;
    return p;
}

// Light/shadow: highlight level h, shadow level s, highlight and shadow curves ch and cs, blend
// mode 0 and `opacity` in slot 4.
Params KeptShadow(float h, float s, float ch, float cs, float opacity) {
    Params p = KeptSliders(h, s);
    p.p[2][0] = ch, p.p[3][0] = cs;
    p.p[4][1] = opacity;
    return p;
}

// Temperature t, a flat masking curve at `curve` in slot 1 and `opacity`.
Params KeptTemperature(float t, float curve, float opacity) {
    Params p = KeptCombo(t, 0.0f, opacity);
    FlatCurve(&p, 1, curve);
    return p;
}

std::vector<KeptCase> KeptCases() {
    Params ramp = KeptTemperature(0.6f, 1.0f, 100.0f);
    const float rise[6] = {0.1f, 0.35f, 0.5f, 0.8f, 0.9f, 1.0f};
    for (int k = 0; k < 6; ++k) ramp.p[1][2 * k + 1] = rise[k];
    return {
        {"synthetic exposure", MP_calcPixelSyntheticExposePicture,
         {KeptSliders(0.7f, 0.0f), KeptSliders(0.8f, 0.0f), KeptSliders(0.3f, 0.0f), KeptSliders(0.5f, 0.0f)}},
        {"re-exposure", MP_calcPixelReExposePicture,
         {KeptSliders(0.5f, 0.7f), KeptSliders(0.4f, 0.7f), KeptSliders(0.5f, 0.6f), KeptSliders(0.7f, 0.5f)}},
        {"colour temperature", MP_calcPixelColorTemperature,
         {KeptTemperature(0.6f, 1.0f, 100.0f), KeptTemperature(0.2f, 1.0f, 100.0f),
          KeptTemperature(0.6f, 0.5f, 100.0f), ramp, KeptTemperature(0.6f, 1.0f, 60.0f)}},
        {"highlight/shadow colouring", MP_calcPixelColorLightShadow,
         {KeptCombo(0.5f, 0.5f, 100.0f), KeptCombo(0.6f, 0.5f, 100.0f), KeptCombo(0.5f, 0.2f, 100.0f),
          KeptCombo(0.5f, 0.5f, 70.0f)}},
        // Both curves moved, each curve moved further, the curves at 0.5 (computed, not read)
        // and the mixed run (tables of 0..1 instead of 0..65535).
        {"highlight and shadow", MP_calcPixelLightShadow,
         {KeptShadow(0.9f, 0.1f, 0.3f, 0.7f, 100.0f), KeptShadow(0.9f, 0.1f, 0.2f, 0.7f, 100.0f),
          KeptShadow(0.9f, 0.1f, 0.3f, 0.9f, 100.0f), KeptShadow(0.9f, 0.1f, 0.5f, 0.5f, 100.0f),
          KeptShadow(0.9f, 0.1f, 0.3f, 0.7f, 70.0f)}},
    };
}

class PointKeptTables : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
};

}  // namespace

TEST_F(PointKeptTables, EverySettingRebuildsItsTable) {
    const int w = 67, h = 9;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 53);
    for (const KeptCase& c : KeptCases()) {
        const size_t n = c.settings.size();
        // The samples of setting i after setting j, for every j (j = i: the kept table).
        std::vector<std::vector<u16>> first(n);
        for (size_t i = 0; i < n; ++i)
            for (size_t j = 0; j < n; ++j) {
                RunDriver(c.driver, w, h, src, c.settings[j]);
                const std::vector<u16> out = RunDriver(c.driver, w, h, src, c.settings[i]);
                if (j == 0) first[i] = out;
                EXPECT_EQ(out, first[i]) << c.what << ": setting " << i << " after setting " << j;
                EXPECT_EQ(RunDriverInPlace(c.driver, w, h, src, c.settings[i]), first[i])
                    << c.what << ": setting " << i << " in place";
            }
        for (size_t i = 1; i < n; ++i) EXPECT_NE(first[i], first[0]) << c.what << ": setting " << i << " changes nothing";
        // An aborted run with other settings: the next run of those settings builds its table.
        for (size_t i = 0; i < n; ++i) {
            RunDriver(c.driver, w, h, src, c.settings[(i + 1) % n]);
            MP_UI_SetAbort(1);
            int rc = MP_SUCCESS;
            const std::vector<u16> untouched = RunDriver(c.driver, w, h, src, c.settings[i], &rc);
            MP_UI_SetAbort(0);
            EXPECT_EQ(rc, MP_ABORTED) << c.what;
            EXPECT_EQ(untouched, std::vector<u16>(src.size(), 7)) << c.what << ": an aborted run writes nothing";
            EXPECT_EQ(RunDriver(c.driver, w, h, src, c.settings[i]), first[i]) << c.what << ": setting " << i << " after an abort";
        }
    }
}
