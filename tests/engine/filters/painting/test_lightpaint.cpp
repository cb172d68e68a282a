// Light drawing.
#include <gtest/gtest.h>

#include <vector>

#include "../filter_byname.h"

namespace {

// Checks MP_calcPixelLightPaint by properties rather than against a reference: a flat picture
// turns black, a full source blend returns it, and a vertical step lights up only near its edge.
// The shared contract helpers then run it with and without a region. All tests start from
// LightPaintParams and change single values.
class LightPaint : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
};

Params LightPaintParams() {
    Params p = FilterParams();
    p.p[0][0] = 0.75f;
    p.p[1][0] = 0.25f;
    p.p[2][0] = 0.3f;
    p.p[3][0] = 0.223f;
    p.p[4][0] = 0.0f;
    p.p[5][1] = 100.0f;
    p.previewscalingfactor = 0.2f;  // blur radius 6
    return p;
}

}  // namespace

TEST_F(LightPaint, FlatAndEdges) {
    const int w = 40, h = 30;
    const std::vector<u16> flat = Uniform(w, h, 30000, 20000, 10000);
    Params p = LightPaintParams();
    EXPECT_EQ(RunDriver(MP_calcPixelLightPaint, w, h, flat, p), std::vector<u16>(flat.size(), 0));
    p.p[4][0] = 1.0f;  // the whole source blended back in: the flat picture again
    EXPECT_EQ(RunDriver(MP_calcPixelLightPaint, w, h, flat, p), RoundTrip(flat));
    // A vertical step lights up along the edge only.
    std::vector<u16> step = flat;
    for (int y = 0; y < h; ++y)
        for (int x = w / 2; x < w; ++x)
            for (int c = 0; c < 3; ++c) step[((size_t)y * w + x) * 3 + c] = 60000;
    p.p[4][0] = 0.0f;
    p.p[3][0] = 0.0f;  // one layer, no glow
    const std::vector<u16> out = RunDriver(MP_calcPixelLightPaint, w, h, step, p);
    // The step lies at x = 20. Columns 3 and 37 are each 17 pixels away, well beyond the blur
    // radius of 6, so they must stay exactly black.
    EXPECT_GT(out[((size_t)10 * w + w / 2) * 3], 10000);
    EXPECT_EQ(out[((size_t)10 * w + 3) * 3], 0);
    EXPECT_EQ(out[((size_t)10 * w + w - 3) * 3], 0);
}

TEST_F(LightPaint, ContractAndRunByName) {
    Params p = LightPaintParams();
    // A partial source blend makes the contract runs cover the mixing as well as the light.
    p.p[4][0] = 0.3f;
    ExpectDriverContract(MP_calcPixelLightPaint, p);
    CentreRegion(&p, 6);
    p.p[5][1] = 70.0f;
    ExpectDriverContract(MP_calcPixelLightPaint, p);
    ExpectRunsByName("MP_calcPixelLightPaint", MP_calcPixelLightPaint, p);
}
