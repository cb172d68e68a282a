// Oil painting and (coloured) pencil drawing.
#include <gtest/gtest.h>

#include <vector>

#include "../filter_test_util.h"

namespace {

class Painting : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
    void TearDown() override { MP_UI_SetPanoramaMode(0); }
};

Params Oil(float radius, int loopstep = 1) {
    Params p = FilterParams();
    p.loopstep = loopstep;
    p.p[0][0] = radius;
    p.p[1][1] = 100.0f;
    MP_CalcCircularKernelRows(std::max((int)((float)(int)(radius * 500.0f * p.previewscalingfactor) *
                                             p.unit_kernel_multiplier),
                                       1),
                              &p);
    return p;
}

Params Pencil(float width, float hardness, float curve = 1.0f) {
    Params p = FilterParams();
    p.previewscalingfactor = 0.2f;
    p.p[0][0] = width;
    p.p[1][0] = hardness;
    FlatCurve(&p, 2, curve);
    p.p[3][1] = 100.0f;
    MP_CalcCircularKernelRows(std::max((int)((float)(int)(25.0f * p.previewscalingfactor) * p.unit_kernel_multiplier), 1),
                              &p);
    return p;
}

u16 PaintingRoundTrip(u16 v) { return (u16)((float)v * 1.5259022e-5f * 65535.0f); }

// A one-pixel black line at x = w / 2 on white paper.
std::vector<u16> Line(int w, int h) {
    std::vector<u16> v((size_t)w * h * 3, 65535);
    for (int y = 0; y < h; ++y)
        for (int k = 0; k < 3; ++k) v[((size_t)y * w + w / 2) * 3 + k] = 0;
    return v;
}

}  // namespace

TEST_F(Painting, OilKeepsMiddleOrderAndMeansTheEnds) {
    const int w = 9, h = 7;
    // A horizontal ramp: every interior pixel has three darker and three brighter neighbours in
    // its 3 x 3 window, the middle of the order, and keeps its colour exactly.
    std::vector<u16> ramp((size_t)w * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < 3; ++k) ramp[((size_t)y * w + x) * 3 + k] = (u16)(5000 * x + 1000 * k + 7);
    const std::vector<u16> out = RunDriver(MP_calcPixelOilpaint, w, h, ramp, Oil(0.0f));
    for (int y = 1; y < h - 1; ++y)
        for (int x = 1; x < w - 1; ++x)
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(out[((size_t)y * w + x) * 3 + k], ramp[((size_t)y * w + x) * 3 + k]) << x << "," << y;
    // A bright spot is the top of its order and takes the window's mean.
    std::vector<u16> spot = Uniform(w, h, 10000, 10000, 10000);
    const size_t c = ((size_t)3 * w + 4) * 3;
    spot[c] = 19000;
    EXPECT_NEAR(RunDriver(MP_calcPixelOilpaint, w, h, spot, Oil(0.0f))[c], 11000, 1);
    // A uniform image takes its own mean: the colour or one unit below.
    const std::vector<u16> flat = Uniform(w, h, 30000, 20000, 333);
    EXPECT_LE(MaxDiff(RunDriver(MP_calcPixelOilpaint, w, h, flat, Oil(0.3f)), flat), 1);
}

TEST_F(Painting, OilWindowWithoutSampleKeepsThePixel) {
    // Quality 4 and a radius below the step: the row lattice -1, 3 has no row inside a
    // one-row image, so the window is empty.
    const std::vector<u16> one = {12345, 2345, 345, 999, 888, 777};
    for (int pano : {0, 1}) {
        MP_UI_SetPanoramaMode(pano);
        int rc = 1;
        const std::vector<u16> out = RunDriver(MP_calcPixelOilpaint, 2, 1, one, Oil(0.0f, 4), &rc);
        EXPECT_EQ(rc, MP_SUCCESS);
        if (!pano) {
            EXPECT_EQ(out, one);
        }
        rc = 1;
        RunDriver(MP_calcPixelOilpaint, 1, 2, one, Oil(0.0f, 4), &rc);
        EXPECT_EQ(rc, MP_SUCCESS);
    }
}

TEST_F(Painting, OilContract) {
    ExpectDriverContract(MP_calcPixelOilpaint, Oil(0.1f));
    Params p = Oil(0.1f, 3);
    CentreRegion(&p, 2);
    p.p[1][1] = 80.0f;
    ExpectDriverContract(MP_calcPixelOilpaint, p);
    MP_UI_SetPanoramaMode(1);
    ExpectDriverContract(MP_calcPixelOilpaint, Oil(0.1f, 2));
}

TEST_F(Painting, PencilCases) {
    const int w = 20, h = 12;
    const std::vector<u16> flat = Uniform(w, h, 30000, 20000, 10000);
    const std::vector<u16> white(flat.size(), 65535);
    const std::vector<u16> noise = NoiseImage<u16>(flat.size(), 31);
    const std::vector<u16> edge = Line(w, h);
    for (FilterDriver d : {MP_calcPixelPencilPaint, MP_calcPixelColorPencilPaint}) {
        const bool colour = d == MP_calcPixelColorPencilPaint;
        SCOPED_TRACE(colour ? "colour" : "pencil");
        // A flat area turns paper white.
        EXPECT_EQ(RunDriver(d, w, h, flat, Pencil(0.75f, 0.5f)), white);
        // Mask 0: pencil keeps the source exactly, coloured pencil through the float round trip.
        const std::vector<u16> kept = RunDriver(d, w, h, noise, Pencil(0.75f, 0.5f, 0.0f));
        for (size_t i = 0; i < noise.size(); ++i) ASSERT_EQ(kept[i], colour ? PaintingRoundTrip(noise[i]) : noise[i]);
        // A thin dark line is drawn as a line; paper away from it stays white.
        const std::vector<u16> drawn = RunDriver(d, w, h, edge, Pencil(0.75f, 0.5f));
        const size_t r = ((size_t)6 * w + w / 2) * 3;
        EXPECT_EQ(drawn[0], 65535);
        EXPECT_LT(drawn[r], 40000);
        // A harder line is darker.
        EXPECT_LE(RunDriver(d, w, h, edge, Pencil(0.75f, 1.0f))[r], drawn[r]);
    }
}

TEST_F(Painting, PencilContract) {
    for (FilterDriver d : {MP_calcPixelPencilPaint, MP_calcPixelColorPencilPaint}) {
        ExpectDriverContract(d, Pencil(0.6f, 0.3f));
        Params p = Pencil(0.6f, 0.3f);
        CentreRegion(&p, 4);
        ExpectDriverContract(d, p);
        MP_UI_SetPanoramaMode(1);
        ExpectDriverContract(d, Pencil(0.6f, 0.3f));
        MP_UI_SetPanoramaMode(0);
    }
}

TEST_F(Painting, RunByName) {
    const int w = 31, h = 19;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 13);
    const struct {
        const char* name;
        FilterDriver d;
        Params p;
    } cases[] = {{"MP_calcPixelOilpaint", MP_calcPixelOilpaint, Oil(0.05f)},
                 {"MP_calcPixelPencilPaint", MP_calcPixelPencilPaint, Pencil(0.7f, 0.5f)},
                 {"MP_calcPixelColorPencilPaint", MP_calcPixelColorPencilPaint, Pencil(0.7f, 0.5f)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<u16> direct = RunDriver(c.d, w, h, src, c.p);
        std::vector<u16> a(src.size(), 3), b(src.size(), 3);
        Params q = c.p;
        EXPECT_EQ(MP_ExecuteKernelCPU(c.name, w, h, src.data(), a.data(), 6, 6, &q, -1, 0.0f, 1.0f), MP_SUCCESS);
        EXPECT_EQ(a, direct);
        q = c.p;
        EXPECT_EQ(OpenCLManager::instance()->executeKernel(c.name, w, h, src.data(), b.data(), 6, 6, &q, -1, 0.0f,
                                                           1.0f, 1, 1),
                  MP_SUCCESS);
        EXPECT_NE(b, std::vector<u16>(src.size(), 3));
    }
}
