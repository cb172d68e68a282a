// Add grain: reproducible per video frame, independent of the thread count.
#include <gtest/gtest.h>

#include <vector>

#include "../filter_byname.h"
#include "framework/mp_frame.h"

namespace {

// Runs the add-grain driver on a uniform grey picture and compares whole outputs, so a sample that
// differs from the source shows the grain itself. Grain builds the parameter block that both tests
// vary. The video frame and the panorama mode are set through engine calls rather than through
// that block, so TearDown puts both back to 0 even when a test changed them last.
class AddGrain : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
    void TearDown() override {
        MP_UI_SetVideoFrame(0);
        MP_UI_SetPanoramaMode(0);
    }
};

// Slot 2 takes a masking curve that is flat at `curve`; slot 3 is the combo slot, with the opacity
// in percent in element 1.
Params Grain(float s = 0.5f, float g = 0.1f, float curve = 1.0f) {
    Params p = FilterParams();
    p.p[0][0] = s;
    p.p[1][0] = g;
    FlatCurve(&p, 2, curve);
    p.p[3][0] = 0.0f;
    p.p[3][1] = 100.0f;
    return p;
}

}  // namespace

TEST_F(AddGrain, ReproducibleAndPerFrame) {
    const int w = 64, h = 48;
    const std::vector<u16> grey = Uniform(w, h, 30000, 30000, 30000);
    const struct {
        const char* what;
        Params p;
    } cases[] = {{"flat curve", Grain()}, {"curve", Grain(0.8f, 0.3f, 0.6f)}, {"smoothing 0", Grain(0.0f, 0.0f)}};
    for (const auto& c : cases) {
        // The case before this one ended on frame 3, so the frame must go back before the
        // one-thread baseline is taken.
        MP_UI_SetVideoFrame(0);
        SetThreads(1);
        const std::vector<u16> a = RunDriver(MP_calcPixelAddGrain, w, h, grey, c.p);
        SetThreads(8);
        const std::vector<u16> b = RunDriver(MP_calcPixelAddGrain, w, h, grey, c.p);
        EXPECT_EQ(a, b) << c.what;
        EXPECT_NE(a, grey) << c.what;
        MP_UI_SetVideoFrame(3);
        EXPECT_NE(RunDriver(MP_calcPixelAddGrain, w, h, grey, c.p), a) << c.what;
    }
    // A masking curve of 0 adds nothing.
    MP_UI_SetVideoFrame(0);
    EXPECT_EQ(RunDriver(MP_calcPixelAddGrain, w, h, grey, Grain(0.8f, 0.1f, 0.0f)), grey);
}

TEST_F(AddGrain, Contract) {
    ExpectDriverContract(MP_calcPixelAddGrain, Grain());
    ExpectDriverContract(MP_calcPixelAddGrain, Grain(0.7f, 0.2f, 0.5f));
    Params p = Grain();
    p.p[3][0] = 2.0f;
    p.p[3][1] = 50.0f;
    CentreRegion(&p, 4);
    ExpectDriverContract(MP_calcPixelAddGrain, p);
    MP_UI_SetPanoramaMode(1);
    ExpectDriverContract(MP_calcPixelAddGrain, Grain());
    MP_UI_SetPanoramaMode(0);
    ExpectRunsByName("MP_calcPixelAddGrain", MP_calcPixelAddGrain, Grain());
}
