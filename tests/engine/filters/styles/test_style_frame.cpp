// The photo-style composite frame and the blend-back worker.
#include <gtest/gtest.h>

#include <vector>

#include "../filter_test_util.h"
#include "filters/styles/mp_styles.h"
#include "framework/mp_drivers.h"

namespace {

// Tests MP_RunStyleChain with small styles built here instead of the real ones. Style wraps a
// stretch and a lens correction, and ChainByHand repeats both steps directly to give the expected
// picture. FailingStyle swaps the second step for one that writes a value and reports an error, to
// show that partial work never reaches the caller's destination. The remaining tests cover
// opacity, regions, the driver contract and the shared blend workers.
class StyleFrame : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
};

// A two-step chain: a stretch, then a lens correction, both in the callee's own slots.
void stretchSetup(Params* q, const Params*, const void*) {
    q->p[0][0] = 0.7f;
    q->p[1][0] = 0.4f;
    q->p[2][0] = 0.0f;
    q->p[3][0] = q->p[3][1] = 0.5f;
}
void lensSetup(Params* q, const Params* style, const void*) {
    // Reads the style's record because slot 0 of q still holds the 0.7 of the stretch; the style's
    // own value is 0.3.
    q->p[0][0] = style->p[0][0];
    q->p[1][0] = q->p[1][1] = 0.5f;
}
int failing(int, int, u16*, u16* dst, int, int, Params*) {
    dst[0] = 1;  // half written
    return MP_OUTOFMEMORY;
}
const MP_StyleStep kChain[] = {{MP_calcPixelStretch, 4, 5, 0.0f, stretchSetup},
                               {MP_calcPixelLensCorrection, 2, 3, 0.0f, lensSetup}};
// The first step succeeds, so the failure comes when a finished intermediate picture already
// exists. The failing step has -1 for both slots and no setup function.
const MP_StyleStep kFailing[] = {{MP_calcPixelStretch, 4, 5, 0.0f, stretchSetup}, {failing, -1, -1, 0.0f, nullptr}};

// A style with combo slot 4 and regions slot 5.
int Style(int w, int h, u16* src, u16* dst, int sb, int db, Params* p) {
    return MP_RunStyleChain(w, h, src, dst, sb, db, p, 4, 5, kChain, 2);
}
int FailingStyle(int w, int h, u16* src, u16* dst, int sb, int db, Params* p) {
    return MP_RunStyleChain(w, h, src, dst, sb, db, p, 4, 5, kFailing, 2);
}

Params StyleParams(float opacity) {
    Params p = FilterParams();
    p.p[0][0] = 0.3f;
    p.p[4][1] = opacity;
    return p;
}

std::vector<u16> ChainByHand(int w, int h, const std::vector<u16>& src, const Params& style) {
    Params q = style;
    for (auto& v : q.p[5]) v = 0.0f;
    // Slot 4 is the blend slot of both the style and the stretch, so the style's opacity must give
    // way to 100 or it would be applied inside the chain.
    q.p[4][0] = 0.0f;
    q.p[4][1] = 100.0f;
    stretchSetup(&q, &style, nullptr);
    std::vector<u16> a = RunDriver(MP_calcPixelStretch, w, h, src, q);
    // The stretch left 0.5 in slot 3, which the lens correction would read as regions.
    for (auto& v : q.p[3]) v = 0.0f;
    q.p[2][0] = 0.0f;
    q.p[2][1] = 100.0f;
    lensSetup(&q, &style, nullptr);
    EXPECT_EQ(MP_calcPixelLensCorrection(w, h, a.data(), a.data(), 6, 6, &q), MP_SUCCESS);
    return a;
}

TEST_F(StyleFrame, DefaultComboGivesTheChainsResult) {
    const int w = 31, h = 23;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 4);
    const Params p = StyleParams(100.0f);
    int rc = 1;
    EXPECT_EQ(RunDriver(Style, w, h, src, p, &rc), ChainByHand(w, h, src, p));
    EXPECT_EQ(rc, MP_SUCCESS);
}

TEST_F(StyleFrame, OpacityZeroAndRegionWeightZeroGiveTheRoundTrip) {
    const int w = 31, h = 23;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 5);
    std::vector<u16> trip(src.size());
    // Going to float and back cuts off the fraction, so a value can end one level below the
    // source; comparing with src itself would be too strict.
    for (size_t i = 0; i < src.size(); ++i) trip[i] = (u16)(src[i] * 1.5259022e-5f * 65535.0f);
    EXPECT_EQ(RunDriver(Style, w, h, src, StyleParams(0.0f)), trip);
    Params p = StyleParams(100.0f);
    CentreRegion(&p, 5);
    const std::vector<u16> out = RunDriver(Style, w, h, src, p);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(out[c], trip[c]) << "corner outside the region";
    EXPECT_NE(out, trip);
}

TEST_F(StyleFrame, AFailingStepLeavesTheDestinationUntouched) {
    const int w = 12, h = 9;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 6);
    int rc = 0;
    // The destination starts filled with 3 and must still hold it in all entries, including the
    // first, where the failing step wrote 1 into its own target.
    EXPECT_EQ(RunDriver(FailingStyle, w, h, src, StyleParams(50.0f), &rc, 3), std::vector<u16>(src.size(), 3));
    EXPECT_EQ(rc, MP_OUTOFMEMORY);
}

TEST_F(StyleFrame, Contract) {
    ExpectDriverContract(Style, StyleParams(100.0f));
    Params p = StyleParams(60.0f);
    p.p[4][0] = 3.0f;
    CentreRegion(&p, 5);
    ExpectDriverContract(Style, p);
}

// Compares function addresses, so separate workers would fail here even if they gave equal
// results.
TEST_F(StyleFrame, BlendBackMembersAreOneRoutine) {
    EXPECT_EQ(MP_LayerBlendWorker, MP_BlendBackWorker7);
    EXPECT_EQ(MP_LayerBlendSlot5Worker, MP_BlendBackWorker5);
    EXPECT_EQ(MP_LayerBlendSlot8Worker, MP_BlendBackWorker8);
}

}  // namespace
