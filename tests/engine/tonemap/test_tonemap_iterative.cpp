// The iterative tone mappings: progress budget, masking curve, final blend, flavour steps and
// failures.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "filters/soft/mp_soft.h"
#include "tonemap/mp_tonemap_internal.h"
#include "tonemap_fixture.h"

using namespace tmtest;

namespace {

class Iterative : public ::testing::Test {
protected:
    void SetUp() override {
        MP_Init("", 4, 1920, 1080);
        MP_UI_SetDebugOutput(0);
        saved = MP_IterativeTMStepTable;
    }
    void TearDown() override {
        MP_IterativeTMStepTable = saved;
        MP_UI_SetAbort(0);
        MP_SetProgressSink(nullptr);
        MP_KernelProgressId = -1;
        MP_KernelProgressOffset = 0.0f;
        MP_KernelProgressScale = 1.0f;
    }
    MP_IterativeTMSteps saved;
};

Params iterParams(float strength = 0.6f) { return makeParams(0.3f, strength, 0.3f, 0.9f); }

// Counts the flavour steps and checks their sliders.
struct FlavourLog {
    std::vector<float> smoothing, amount;
    std::vector<float> offsets;
};
FlavourLog g_log;
int logSoftDetail(int, int, u16*, u16*, int, int, Params* p, u16*, u16*, u16*) {
    g_log.smoothing.push_back(p->p[0][0]);
    g_log.amount.push_back(p->p[1][0]);
    g_log.offsets.push_back(MP_KernelProgressOffset);
    return MP_SUCCESS;
}

// Defaults: four iterations of the base step and the flavour pass; the progress span divided by
// 4 x 2 and the offset advanced eight times; smoothing 0.75, 1.5, 2.25, 3.0.
TEST_F(Iterative, DefaultIterationsAndProgressBudget) {
    MP_IterativeTMStepTable.softDetail = logSoftDetail;
    g_log = FlavourLog{};
    const Image img = makeWindowScene(48, 32);
    Image dst(img.size());
    Params p = iterParams(0.6f);
    MP_KernelProgressOffset = 0.2f;
    MP_KernelProgressScale = 0.4f;
    ASSERT_EQ(MP_calcPixelTMitercontrast(48, 32, const_cast<u16*>(img.data()), dst.data(), 6, 6, &p), MP_SUCCESS);
    ASSERT_EQ(g_log.smoothing.size(), 4u);
    const float s1 = 0.6f * 0.99f + 0.01f;
    for (int r = 0; r < 4; ++r) {
        EXPECT_FLOAT_EQ(g_log.smoothing[r], (float)(r + 1) / 4.0f * 3.0f);
        EXPECT_FLOAT_EQ(g_log.amount[r], std::min(0.5f, s1 * 0.5f / 1.0f) + 0.5f);
        EXPECT_NEAR(g_log.offsets[r], 0.2f + 0.05f * (2 * r + 1), 1e-6);  // after the base step
    }
    EXPECT_NEAR(MP_KernelProgressScale, 0.05f, 1e-7);
    EXPECT_NEAR(MP_KernelProgressOffset, 0.6f, 1e-6);
}

// Each iteration mixes the base step into the running image with one weight: 0.4 for the
// contrast kernel and 0.25 for the brilliance kernel. Without flavour steps, one iteration of
// the contrast kernel equals the base step with slider 5 flat at 0.4.
TEST_F(Iterative, BaseStepMixWeight) {
    MP_IterativeTMStepTable.softDetail = nullptr;
    MP_IterativeTMStepTable.softContrast = nullptr;
    const Image img = makeWindowScene(48, 32);
    Image viaKernel(img.size()), direct(img.size());
    Params p = iterParams();
    p.p[5][1] = 0.5f;  // the kernel's own masking curve: not the iteration's
    Params q = p;
    ASSERT_EQ(MP_calcPixelTMitercontrast(48, 32, const_cast<u16*>(img.data()), viaKernel.data(), 6, 6, &p), MP_SUCCESS);
    // Four base steps on the running image, then the kernel's masking curve against the source.
    Image run = img;
    std::vector<u16> plane(48 * 32), weights(48 * 32 * 3);
    for (int r = 0; r < 4; ++r) {
        Params s = q;
        setFlatCurve(&s, 5, 0.4f);
        s.p[6][0] = 0.0f, s.p[6][1] = 100.0f;
        ASSERT_EQ(MP_MT_CalcIterTMStep(48, 32, run.data(), run.data(), 6, 6, &s, plane.data(), weights.data()), MP_SUCCESS);
    }
    MP_MT_ApplyMaskingCurve(48, 32, img.data(), run.data(), &q);
    EXPECT_TRUE(run == viaKernel);
}

TEST_F(Iterative, MaskingCurve) {
    const Image src = makeFlat(16, 8, 1000, 2000, 3000);
    const Image res = makeFlat(16, 8, 40000, 50000, 60000);
    Params p = iterParams();
    // All values at 1 (above 0.999): nothing changes.
    Image r = res;
    MP_MT_ApplyMaskingCurve(16, 8, src.data(), r.data(), &p);
    EXPECT_TRUE(r == res);
    // Flat at 0: the source comes back; at 0.999 the pass runs.
    setFlatCurve(&p, 5, 0.0f);
    MP_MT_ApplyMaskingCurve(16, 8, src.data(), r.data(), &p);
    EXPECT_TRUE(r == src);
    r = res;
    setFlatCurve(&p, 5, 0.999f);
    MP_MT_ApplyMaskingCurve(16, 8, src.data(), r.data(), &p);
    const int t = (int)(0.999f * 16384.0f);
    EXPECT_EQ(r[0], (40000 * t + (16384 - t) * 1000) >> 14);
    EXPECT_FALSE(r == res);
}

// Opacity 100 with blend mode 0 and no regions copies the running image; opacity 50 mixes it
// half with the source.
TEST_F(Iterative, FinalBlend) {
    const Image img = makeWindowScene(48, 32);
    Image full(img.size()), half(img.size());
    Params p = iterParams(), q = p;
    q.p[6][1] = 50.0f;
    ASSERT_EQ(MP_calcPixelTMiterbrillance(48, 32, const_cast<u16*>(img.data()), full.data(), 6, 6, &p), MP_SUCCESS);
    ASSERT_EQ(MP_calcPixelTMiterbrillance(48, 32, const_cast<u16*>(img.data()), half.data(), 6, 6, &q), MP_SUCCESS);
    for (size_t i = 0; i < img.size(); ++i) ASSERT_NEAR(half[i], 0.5 * full[i] + 0.5 * img[i], 1.5) << i;
}

// The flavour steps on their own: amount 0 leaves the image (up to the float round trip), a
// null buffer fails without touching it.
TEST_F(Iterative, FlavourStepsNeutralAndNullBuffers) {
    const Image img = makeWindowScene(40, 30);
    std::vector<u16> plane(1200), weights(3600), work(3600);
    Params p = makeParams(0.5f, 0.5f, 0.0f);
    setFlatCurve(&p, 2, 1.0f);
    p.p[3][0] = 0.0f, p.p[3][1] = 100.0f;
    for (auto step : {MP_SoftDetailInPlace, MP_SoftContrastInPlace}) {
        Image a = img;
        Params q = p;
        ASSERT_EQ(step(40, 30, a.data(), a.data(), 6, 6, &q, plane.data(), weights.data(), work.data()), MP_SUCCESS);
        for (size_t i = 0; i < img.size(); ++i) ASSERT_NEAR(a[i], img[i], 1) << i;
        Image b = img;
        EXPECT_EQ(step(40, 30, b.data(), b.data(), 6, 6, &q, nullptr, weights.data(), work.data()), -1);
        EXPECT_TRUE(b == img);
    }
    // Soft detail at full detail raises a pixel brighter than its blurred surround.
    Image c = img;
    Params d = p;
    d.p[1][0] = 1.0f;
    ASSERT_EQ(MP_SoftDetailInPlace(40, 30, c.data(), c.data(), 6, 6, &d, plane.data(), weights.data(), work.data()),
              MP_SUCCESS);
    const size_t sky = ((size_t)6 * 40 + 33) * 3;  // red of the sky beside the window edge
    EXPECT_GT(c[sky], img[sky]);
}

TEST_F(Iterative, FailuresLeaveTheDestinationUntouched) {
    const Image img = makeWindowScene(40, 30);
    Image dst(img.size(), 4242);
    Params p = iterParams();
    EXPECT_EQ(MP_calcPixelTMitercontrast(40, 30, nullptr, dst.data(), 6, 6, &p), MP_ZEROPOINTER);
    EXPECT_EQ(MP_calcPixelTMitercontrast(150000, 150000, const_cast<u16*>(img.data()), dst.data(), 6, 6, &p),
              MP_OUTOFMEMORY);
    MP_UI_SetAbort(1);
    EXPECT_EQ(MP_calcPixelTMiterbrillance(40, 30, const_cast<u16*>(img.data()), dst.data(), 6, 6, &p), MP_ABORTED);
    MP_UI_SetAbort(0);
    // Abort from the first flavour step's progress report.
    MP_KernelProgressId = 1;
    MP_SetProgressSink([](int, float) { MP_UI_SetAbort(1); });
    EXPECT_EQ(MP_calcPixelTMitercontrast(40, 30, const_cast<u16*>(img.data()), dst.data(), 6, 6, &p), MP_ABORTED);
    MP_SetProgressSink(nullptr);
    MP_UI_SetAbort(0);
    // A failing step is reported, not ignored.
    MP_IterativeTMStepTable.softContrast = [](int, int, u16*, u16*, int, int, Params*, u16*, u16*, u16*) {
        return (int)MP_OUTOFMEMORY;
    };
    EXPECT_EQ(MP_calcPixelTMiterbrillance(40, 30, const_cast<u16*>(img.data()), dst.data(), 6, 6, &p), MP_OUTOFMEMORY);
    for (u16 v : dst) ASSERT_EQ(v, 4242);
}

}  // namespace
