// RAW geometry correction: the inverse mapping at neutral values, the automatic zoom and the
// driver contract.
#include <gtest/gtest.h>

#include <vector>

#include "../filter_test_util.h"

namespace {

// Runs the RAW geometry driver on small synthetic pictures and checks where each output sample was
// taken from. Neutral() supplies the settings and GeometryRamp() a picture whose red and green
// encode the source column and row, so an output value reads back as a source position. Tests bend
// single settings away from neutral, and the fixture starts the engine before each of them.
class RAWGeometry : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
};

Params Neutral(bool autoZoom) {
    Params p = FilterParams();
    for (int k : {0, 1, 2, 3, 5}) p.p[k][0] = 0.5f;
    // Slot 4 is the zoom, whose neutral value is 0, unlike the sliders resting at 0.5.
    p.p[4][0] = 0.0f;
    p.p[6][0] = p.p[6][1] = 0.5f;
    p.p[7][0] = p.p[7][1] = 0.5f;
    p.p[8][0] = autoZoom ? 1.0f : 0.0f;
    for (int i = 0; i < 4; ++i) p.p[9][i] = 0.5f;
    return p;
}

// A smooth ramp: bilinear samples stay close to their neighbours.
std::vector<u16> GeometryRamp(int w, int h) {
    std::vector<u16> v((size_t)w * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Steps of 1000 fit 16 bits only up to index 65, so neither side may exceed 66.
            v[((size_t)y * w + x) * 3] = (u16)(x * 1000);
            v[((size_t)y * w + x) * 3 + 1] = (u16)(y * 1000);
            v[((size_t)y * w + x) * 3 + 2] = 30000;
        }
    return v;
}

}  // namespace

TEST_F(RAWGeometry, NeutralValuesEnlargeAboutTheCentre) {
    const int w = 40, h = 30;
    const std::vector<u16> src = GeometryRamp(w, h);
    const std::vector<u16> out = RunDriver(MP_calcPixelRAWGeometry, w, h, src, Neutral(false));
    const float cx = w * 0.5f, cy = h * 0.5f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // At x = 0 this gives u = 20 - 20 * 0.9995 = 0.01, so red should be about 10.
            const float u = cx + (x - cx) * 0.9995f, v = cy + (y - cy) * 0.9995f;
            const u16* o = &out[((size_t)y * w + x) * 3];
            if (u < (float)(w - 1) && v < (float)(h - 1)) {
                EXPECT_NEAR(o[0], u * 1000.0f, 2.0f) << x << "," << y;
                EXPECT_NEAR(o[1], v * 1000.0f, 2.0f) << x << "," << y;
            } else {
                EXPECT_EQ(o[0], 0) << "outside is black at " << x << "," << y;
            }
        }
}

TEST_F(RAWGeometry, AutomaticZoomKeepsTheBorderInside) {
    const int w = 40, h = 30;
    const std::vector<u16> src = GeometryRamp(w, h);
    Params p = Neutral(true);
    p.p[3][0] = 0.8f;  // rotated: without the zoom the corners would be black
    const std::vector<u16> out = RunDriver(MP_calcPixelRAWGeometry, w, h, src, p);
    // Blue is 30000 everywhere in the source, so a 0 means outside; red and green are 0 at the
    // picture's own first column and row.
    for (int x = 0; x < w; ++x) {
        EXPECT_NE(out[x * 3 + 2], 0) << "top row " << x;
        EXPECT_NE(out[((size_t)(h - 1) * w + x) * 3 + 2], 0) << "bottom row " << x;
    }
    p.p[8][0] = 0.0f;
    const std::vector<u16> plain = RunDriver(MP_calcPixelRAWGeometry, w, h, src, p);
    EXPECT_EQ(plain[2], 0) << "the rotated corner falls outside without the zoom";
}

TEST_F(RAWGeometry, Contract) {
    Params p = Neutral(true);
    p.p[0][0] = 0.3f;
    p.p[1][0] = 0.6f;
    p.p[9][0] = 0.3f;
    ExpectDriverContract(MP_calcPixelRAWGeometry, p);
}
