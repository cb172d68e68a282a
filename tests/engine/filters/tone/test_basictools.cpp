// Brightness, contrast and gamma.
#include <gtest/gtest.h>

#include <vector>

#include "../filter_byname.h"
#include "filters/frame/mp_frame.h"

namespace {

class BasicTools : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
};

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
    EXPECT_EQ(RunDriver(MP_calcPixelBasicTools, w, h, src, Tools(1.0f, 0.2f, 0.9f, 0.0f)), trip) << "curve 0";
    EXPECT_EQ(RunDriver(MP_calcPixelBasicTools, w, h, src, Tools(1.0f, 0.5f, 0.5f)),
              std::vector<u16>(src.size(), 65535))
        << "brightness +1";
    const std::vector<u16> grey = RunDriver(MP_calcPixelBasicTools, w, h, src, Tools(0.5f, 0.0f, 0.5f));
    for (u16 v : grey) EXPECT_NEAR(v, 32767, 1) << "contrast 0 gives flat grey";
    const std::vector<u16> mid = Uniform(1, 1, 32768, 32768, 32768);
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
