// Ageing: the five stages with the slider values derived from "Alter" and "Variation", the final
// blend, repeatability and the errors of a failing stage.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "../filter_byname.h"
#include "../filter_test_util.h"
#include "framework/mp_frame.h"

namespace {

// Compares the ageing filter with a reference that runs its five stages one after another: grain,
// colour intensity, sepia, basic tools and grain again. The age and variation sliders are turned
// into the settings of each stage on a single parameter record that the stages share, so what one
// stage writes stays there for the next. The tests compare the pictures bit for bit, vary the
// final opacity and region, and hold frame blocks back to make stages fail. The abort flag lives
// outside the fixture, so it is cleared after each test.
class Aging : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
    void TearDown() override { MP_UI_SetAbort(0); }
};

Params AgingParams(float age, float variation) {
    Params p = FilterParams();
    p.p[0][0] = age;
    p.p[1][0] = variation;
    p.p[2][2] = 0.7f, p.p[2][3] = 0.5f, p.p[2][4] = 0.2f;
    p.p[3][1] = 100.0f;
    return p;
}

// Stores (x, y) pairs with x rising by 0.2, so it takes six values to span 0 to 1: in {0, 0.8, 1,
// 1, 0.8, 0} the two 0.8 values sit at x = 0.2 and x = 0.8.
void AgingCurve(Params* p, int slot, std::initializer_list<float> y) {
    int i = 0;
    for (float v : y) {
        p->p[slot][2 * i] = 0.2f * (float)i;
        p->p[slot][2 * i + 1] = v;
        ++i;
    }
}
// Sets full opacity and wipes the whole row after `combo`, which may still hold the previous
// stage's curve. A curve meant for that row therefore has to be written after this call.
void AgingPlain(Params* p, int combo) {
    p->p[combo][0] = 0.0f;
    p->p[combo][1] = 100.0f;
    std::memset(p->p[combo + 1], 0, sizeof(p->p[combo + 1]));
}

// The stages run one by one on a copy of the record, as the filter describes them.
std::vector<u16> AgingReference(const std::vector<u16>& src, int w, int h, const Params& p) {
    const float a = p.p[0][0], v = p.p[1][0];
    Params q = p;
    std::vector<u16> in = src, t(src.size());
    // Variation drives the two grain passes in opposite directions: at 0 this power is 0 and the
    // one in the last pass is 1, at 1 it is the reverse.
    q.p[0][0] = a * 0.13f, q.p[1][0] = powf(v, 0.81f), q.p[2][0] = a * 0.5f + 0.5f;
    AgingCurve(&q, 3, {0, 0.8f, 1, 1, 0.8f, 0});
    AgingPlain(&q, 4);
    EXPECT_EQ(MP_calcPixelFractalGrain(w, h, in.data(), t.data(), 6, 6, &q), MP_SUCCESS);
    q.p[0][0] = 0.5f - a * 0.25f;
    AgingCurve(&q, 1, {1, 1, 1, 1, 1, 1});
    AgingPlain(&q, 2);
    // From here on the stages work in place, each reading what the one before left in `t`.
    EXPECT_EQ(MP_calcPixelColorIntensity(w, h, t.data(), t.data(), 6, 6, &q), MP_SUCCESS);
    // At age 0.5 the curve falls through 0.5, 0.45, 0.3, 0.2, 0.05 and 0; at age 0 it is zero
    // throughout.
    AgingCurve(&q, 0, {a, 0.9f * a, 0.6f * a, 0.4f * a, 0.1f * a, 0});
    // The colour replaces curve points that the colour intensity stage left in these fields.
    q.p[1][2] = p.p[2][2], q.p[1][3] = p.p[2][3], q.p[1][4] = p.p[2][4];
    AgingPlain(&q, 2);
    EXPECT_EQ(MP_calcPixelSepia(w, h, t.data(), t.data(), 6, 6, &q), MP_SUCCESS);
    q.p[0][0] = 0.5f, q.p[1][0] = 0.5f - a * 0.2f, q.p[2][0] = 0.5f;
    AgingCurve(&q, 3, {1, 1, 1, 1, 1, 1});
    AgingPlain(&q, 4);
    EXPECT_EQ(MP_calcPixelBasicTools(w, h, t.data(), t.data(), 6, 6, &q), MP_SUCCESS);
    q.p[0][0] = a * 0.11f, q.p[1][0] = powf(1.0f - v, 0.75f), q.p[2][0] = a * 0.5f + 0.5f;
    AgingCurve(&q, 3, {0, 0.8f, 1, 1, 0.8f, 0});
    AgingPlain(&q, 4);
    EXPECT_EQ(MP_calcPixelFractalGrain(w, h, t.data(), t.data(), 6, 6, &q), MP_SUCCESS);
    return t;
}

}  // namespace

TEST_F(Aging, EqualsTheStagesAndRepeats) {
    const int w = 48, h = 70;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 14);
    for (float age : {0.0f, 0.5f, 1.0f})
        for (float variation : {0.0f, 0.5f, 1.0f}) {
            SCOPED_TRACE(age);
            SCOPED_TRACE(variation);
            const Params p = AgingParams(age, variation);
            const std::vector<u16> out = RunDriver(MP_calcPixelAging, w, h, src, p);
            EXPECT_EQ(out, AgingReference(src, w, h, p));
            EXPECT_EQ(RunDriver(MP_calcPixelAging, w, h, src, p), out) << "the same call gives the same picture";
        }
    // Age 1 changes the picture.
    EXPECT_NE(RunDriver(MP_calcPixelAging, w, h, src, AgingParams(1.0f, 0.5f)), src);
}

TEST_F(Aging, FinalBlend) {
    const int w = 30, h = 20;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 3);
    Params p = AgingParams(0.7f, 0.4f);
    const std::vector<u16> full = RunDriver(MP_calcPixelAging, w, h, src, p);
    p.p[3][1] = 0.0f;
    EXPECT_EQ(RunDriver(MP_calcPixelAging, w, h, src, p), RoundTrip(src));
    // Just below 100 the result still has to go through the blend, whose rounding may move a
    // sample by one step.
    p.p[3][1] = 99.9999f;
    EXPECT_LE(MaxDiff(RunDriver(MP_calcPixelAging, w, h, src, p), full), 1);
    p = AgingParams(0.7f, 0.4f);
    CentreRegion(&p, 4);
    p.geometry_needed = 1;
    const std::vector<u16> region = RunDriver(MP_calcPixelAging, w, h, src, p);
    EXPECT_EQ(region[0], RoundTrip(src)[0]) << "weight 0 keeps the source";
}

TEST_F(Aging, FailingStageReturnsItsErrorAndWritesNothing) {
    const int w = 16, h = 12;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 9);
    int rc = 0;
    {
        // The ageing takes the last output block; the stages that need one of their own fail.
        MP_FrameScope a, b, c;
        // The output starts out filled with 7, so an untouched buffer shows that nothing was
        // written before the error.
        EXPECT_EQ(RunDriver(MP_calcPixelAging, w, h, src, AgingParams(0.5f, 0.5f), &rc, 7), std::vector<u16>(src.size(), 7));
        EXPECT_EQ(rc, MP_OUTOFMEMORY);
    }
    {
        MP_FrameScope a, b, c, d;  // no block for the temporary image
        EXPECT_EQ(RunDriver(MP_calcPixelAging, w, h, src, AgingParams(0.5f, 0.5f), &rc, 7), std::vector<u16>(src.size(), 7));
        EXPECT_EQ(rc, MP_OUTOFMEMORY);
    }
}

TEST_F(Aging, DriverContractAndByName) {
    ExpectDriverContract(MP_calcPixelAging, AgingParams(0.5f, 0.5f));
    ExpectRunsByName("MP_calcPixelAging", MP_calcPixelAging, AgingParams(0.5f, 0.5f));
}
