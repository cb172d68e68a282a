// Fractal grain in RGB, HSV and HSL: reproducible per video frame, independent of the thread
// count.
#include <gtest/gtest.h>

#include <vector>

#include "../filter_byname.h"
#include "framework/mp_frame.h"

namespace {

// Compares complete outputs of the three fractal grain drivers, run from one table, on noise
// pictures. A one-thread run at frame 0 is the baseline: eight threads must repeat it exactly, and
// another frame must differ from it. The frame is set by an engine call outside the parameter
// block, so TearDown returns it to 0.
class FractalGrain : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
    void TearDown() override { MP_UI_SetVideoFrame(0); }
};

const struct {
    const char* name;
    FilterDriver driver;
} kFractal[] = {{"MP_calcPixelFractalGrain", MP_calcPixelFractalGrain},
                {"MP_calcPixelFractalHSVGrain", MP_calcPixelFractalHSVGrain},
                {"MP_calcPixelFractalHSLGrain", MP_calcPixelFractalHSLGrain}};

// Slot 3 holds a flat masking curve at 1 and slot 4 the combo settings at 100 percent opacity. An
// `iso` of 0 switches the grain off, while `z` and `t` at 0 still leave grain.
Params Fractal(float iso = 0.125f, float z = 0.5f, float t = 0.1f) {
    Params p = FilterParams();
    p.p[0][0] = iso;
    p.p[1][0] = z;
    p.p[2][0] = t;
    FlatCurve(&p, 3, 1.0f);
    p.p[4][0] = 0.0f;
    p.p[4][1] = 100.0f;
    return p;
}

}  // namespace

TEST_F(FractalGrain, ReproducibleAndPerFrame) {
    const int w = 64, h = 150;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 71, 40000);
    for (const auto& k : kFractal) {
        for (const Params& p : {Fractal(), Fractal(0.3f, 0.0f, 0.0f)}) {
            MP_UI_SetVideoFrame(0);
            SetThreads(1);
            const std::vector<u16> a = RunDriver(k.driver, w, h, src, p);
            SetThreads(8);
            EXPECT_EQ(RunDriver(k.driver, w, h, src, p), a) << k.name;
            EXPECT_NE(a, src) << k.name;
            MP_UI_SetVideoFrame(2);
            EXPECT_NE(RunDriver(k.driver, w, h, src, p), a) << k.name;
        }
    }
    // ISO 0 with several levels: no grain at all.
    MP_UI_SetVideoFrame(0);
    EXPECT_EQ(RunDriver(MP_calcPixelFractalGrain, w, h, src, Fractal(0.0f, 0.5f, 0.1f)), src);
    // Images below 16 pixels skip every level.
    const std::vector<u16> tiny = NoiseImage<u16>(10 * 10 * 3, 72);
    // These are the default settings, which do change the larger picture above, so here the size
    // alone must keep the source exactly.
    EXPECT_EQ(RunDriver(MP_calcPixelFractalGrain, 10, 10, tiny, Fractal()), tiny);
}

TEST_F(FractalGrain, Contract) {
    for (const auto& k : kFractal) {
        SCOPED_TRACE(k.name);
        ExpectDriverContract(k.driver, Fractal(), 40, 150);
        Params p = Fractal();
        p.p[4][0] = 4.0f;
        p.p[4][1] = 70.0f;
        // The region slot directly follows the combo slot, hence 5 after 4.
        CentreRegion(&p, 5);
        ExpectDriverContract(k.driver, p, 40, 150);
        ExpectRunsByName(k.name, k.driver, Fractal(), 48, 40);
    }
}
