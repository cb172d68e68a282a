// Mandelbrot rendering, retro palette and under-water tint: their stated values, the start-up
// picture and the driver contract.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../filter_byname.h"
#include "../filter_test_util.h"
#include "core/mp_tables.h"

namespace {

class MandelbrotRetro : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
    void TearDown() override { MP_UI_SetAbort(0); }
};

// Catalogue defaults of the Mandelbrot operator.
Params MandelParams() {
    Params p = FilterParams();
    p.p[0][0] = 0.0241f;
    p.p[2][0] = 0.25f;
    p.p[3][0] = 0.25f;
    p.p[4][0] = 0.5f;
    p.p[6][0] = 0.5f, p.p[6][1] = 0.5f;
    p.p[7][2] = 0.5f, p.p[7][3] = 0.7f, p.p[7][4] = 0.7f;
    p.p[8][1] = 100.0f;
    return p;
}
Params RetroParams(float raster) {
    Params p = FilterParams();
    p.p[0][0] = raster;
    p.p[1][1] = 100.0f;
    return p;
}
Params WaterParams(float depth) { return RetroParams(depth); }

const u16* MandelPixel(const std::vector<u16>& img, int w, int x, int y) { return img.data() + ((size_t)y * w + x) * 3; }

}  // namespace

// The picture of the position picker is rendered at start-up with the defaults: no longer black,
// and the same as a run of the driver.
TEST_F(MandelbrotRetro, StartUpPictureIsRendered) {
    const int n = MP_MANDELBROT_SIZE;
    const std::vector<u16> startUp(MP_MandelbrotImage, MP_MandelbrotImage + (size_t)n * n * 3);
    EXPECT_GT(*std::max_element(startUp.begin(), startUp.end()), 10000);
    Params p = MandelParams();
    std::vector<u16> img((size_t)n * n * 3, 0);
    ASSERT_EQ(MP_calcPixelMandelbrot(n, n, img.data(), img.data(), 6, 6, &p), MP_SUCCESS);
    EXPECT_EQ(img, startUp);
    // The view is centred on (-0.65, 0), inside the set: black; a corner is far outside.
    EXPECT_EQ(MandelPixel(img, n, n / 2, n / 2)[0], 0);
    EXPECT_GT(MandelPixel(img, n, 0, 0)[1], 0);
}

// Repeatable, independent of the source, and the colour weights and samples as stated.
TEST_F(MandelbrotRetro, MandelbrotCases) {
    const int w = 61, h = 40;
    const std::vector<u16> a = NoiseImage<u16>((size_t)w * h * 3, 1), b = NoiseImage<u16>((size_t)w * h * 3, 2);
    int rc = 0;
    const std::vector<u16> first = RunDriver(MP_calcPixelMandelbrot, w, h, a, MandelParams(), &rc);
    ASSERT_EQ(rc, MP_SUCCESS);
    EXPECT_EQ(RunDriver(MP_calcPixelMandelbrot, w, h, a, MandelParams()), first) << "repeatable";
    EXPECT_EQ(RunDriver(MP_calcPixelMandelbrot, w, h, b, MandelParams()), first) << "the fast path reads no source";

    // All colour weights 0 become (1, 1, 1); with twirl 0.5 the three divisors are equal: grey.
    Params grey = MandelParams();
    grey.p[7][2] = grey.p[7][3] = grey.p[7][4] = 0.0f;
    const std::vector<u16> g = RunDriver(MP_calcPixelMandelbrot, w, h, a, grey);
    Params white = MandelParams();
    white.p[7][2] = white.p[7][3] = white.p[7][4] = 1.0f;
    EXPECT_EQ(RunDriver(MP_calcPixelMandelbrot, w, h, a, white), g);
    int lit = 0;
    for (size_t i = 0; i < g.size(); i += 3) {
        EXPECT_EQ(g[i], g[i + 1]);
        EXPECT_EQ(g[i], g[i + 2]);
        lit += g[i] > 0;
    }
    EXPECT_GT(lit, 0);

    // Supersampling: 100 samples a pixel smooth the picture; it differs from one sample.
    Params aa = MandelParams();
    aa.p[5][0] = 1.0f;
    EXPECT_NE(RunDriver(MP_calcPixelMandelbrot, w, h, a, aa), first);
    // A deep zoom at the rim of the set still resolves neighbouring pixels (no flat blocks).
    Params deep = MandelParams();
    deep.p[1][0] = 1.0f;
    deep.p[6][0] = (-0.7453f + 2.3f) / 3.3f;
    deep.p[6][1] = (0.1127f * ((float)w / (float)h) + 1.65f) / 3.3f;
    deep.p[0][0] = 0.2f;
    const std::vector<u16> d = RunDriver(MP_calcPixelMandelbrot, w, h, a, deep);
    int changes = 0;
    for (int x = 1; x < w; ++x) changes += MandelPixel(d, w, x, h / 2)[1] != MandelPixel(d, w, x - 1, h / 2)[1];
    EXPECT_GT(changes, w / 4);
}

// Retro palette: a white block gives 65280, a grey of mean 128 takes entry 12 (108), a palette
// colour maps to itself, and the blocks at the right and bottom edges average their own pixels.
TEST_F(MandelbrotRetro, RetroPaletteBlocks) {
    struct Case {
        int r, g, b;      // 8-bit block colour (samples x 256)
        int pr, pg, pb;   // palette colour expected
    };
    const Case cases[] = {
        {255, 255, 255, 255, 255, 255}, {128, 128, 128, 108, 108, 108}, {0, 0, 0, 0, 0, 0},
        {104, 55, 43, 104, 55, 43},     {67, 57, 0, 67, 57, 0},         {154, 210, 132, 154, 210, 132},
        {149, 149, 149, 149, 149, 149}, {60, 60, 60, 68, 68, 68},       {112, 164, 178, 112, 164, 178},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(testing::Message() << t.r << " " << t.g << " " << t.b);
        // Mean exactly at the 8-bit value: one sample a little above, one a little below.
        std::vector<u16> src(4 * 2 * 3);
        for (int i = 0; i < 8; ++i) {
            const int dev = (i % 2 == 0) ? 100 : -100;
            const int base[3] = {t.r * 256 + 128, t.g * 256 + 128, t.b * 256 + 128};
            for (int c = 0; c < 3; ++c) src[(size_t)i * 3 + c] = (u16)std::clamp(base[c] + dev, 0, 65535);
        }
        int rc = 0;
        const std::vector<u16> out = RunDriver(MP_calcPixelC64, 4, 2, src, RetroParams(1.0f / 9.0f), &rc);
        ASSERT_EQ(rc, MP_SUCCESS);
        for (size_t i = 0; i < out.size(); i += 3) {
            EXPECT_EQ(out[i], t.pr * 256);
            EXPECT_EQ(out[i + 1], t.pg * 256);
            EXPECT_EQ(out[i + 2], t.pb * 256);
        }
    }
    // 5 x 3 with blocks of 4 x 2: the last column and the last row are blocks of their own.
    const int w = 5, h = 3;
    std::vector<u16> src = Uniform(w, h, 0, 0, 0);
    auto px = [&](std::vector<u16>& v, int x, int y) { return v.data() + ((size_t)y * w + x) * 3; };
    for (int y = 0; y < h; ++y) px(src, 4, y)[0] = px(src, 4, y)[1] = px(src, 4, y)[2] = 65535;
    for (int x = 0; x < 4; ++x) px(src, x, 2)[1] = 65535;  // the bottom block is pure green
    std::vector<u16> out = RunDriver(MP_calcPixelC64, w, h, src, RetroParams(1.0f / 9.0f));
    EXPECT_EQ(px(out, 4, 0)[0], 65280);  // right edge column: white
    EXPECT_EQ(px(out, 4, 2)[2], 65280);
    EXPECT_EQ(px(out, 0, 0)[0], 0);      // black block
    EXPECT_EQ(px(out, 0, 2)[1], 141 * 256) << "green 255 takes entry 5 (88, 141, 67)";
    EXPECT_EQ(px(out, 3, 2)[0], 88 * 256);
}

// Under water: the top row at depth 0 is unchanged; red falls towards 11469/16384 at the bottom;
// at depth 1 red and green are gone and blue starts at a quarter.
TEST_F(MandelbrotRetro, UnderWaterFactors) {
    const int w = 3, h = 100;
    const std::vector<u16> src = Uniform(w, h, 65535, 40000, 20000);
    int rc = 0;
    std::vector<u16> out = RunDriver(MP_calcPixelUnderWater, w, h, src, WaterParams(0.0f), &rc);
    ASSERT_EQ(rc, MP_SUCCESS);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(out[c], src[c]);
    const u16* bottom = out.data() + (size_t)(h - 1) * w * 3;
    // t = 0.198: red factor 16384 - trunc(0.297 x 16384) = 11518.
    EXPECT_EQ(bottom[0], (65535u * 11518u) >> 14);
    EXPECT_EQ(bottom[1], 40000);
    EXPECT_EQ(bottom[2], 20000);
    for (int y = 1; y < h; ++y) EXPECT_LE(out[(size_t)y * w * 3], out[(size_t)(y - 1) * w * 3]);

    out = RunDriver(MP_calcPixelUnderWater, w, h, src, WaterParams(1.0f), &rc);
    for (int y = 0; y < h; ++y) {
        const u16* row = out.data() + (size_t)y * w * 3;
        EXPECT_EQ(row[0], 0);
        EXPECT_EQ(row[1], 0);
    }
    EXPECT_EQ(out[2], (20000u * 4096u) >> 14);
    EXPECT_LT(out[(size_t)(h - 1) * w * 3 + 2], 300);
}

TEST_F(MandelbrotRetro, ContractAndByName) {
    struct Kind {
        const char* name;
        FilterDriver d;
        Params p;
        int combo, geometry;
    };
    Params aa = MandelParams();
    aa.p[5][0] = 0.12f;
    const Kind kinds[] = {
        {"MP_calcPixelMandelbrot", MP_calcPixelMandelbrot, aa, 8, 9},
        {"MP_calcPixelC64", MP_calcPixelC64, RetroParams(0.2222f), 1, 2},
        {"MP_calcPixelUnderWater", MP_calcPixelUnderWater, WaterParams(0.3f), 1, 2},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        ExpectRunsByName(k.name, k.d, k.p);
        ExpectDriverContract(k.d, k.p, 37, 150);
        Params layer = k.p;
        layer.p[k.combo][0] = 2.0f;
        layer.p[k.combo][1] = 70.0f;
        CentreRegion(&layer, k.geometry);
        ExpectRunsByName(k.name, k.d, layer);
        ExpectDriverContract(k.d, layer, 37, 150);
        // Outside the region the source stays (through the 0..1 round trip).
        const std::vector<u16> src = NoiseImage<u16>(37 * 150 * 3, 4);
        const std::vector<u16> out = RunDriver(k.d, 37, 150, src, layer);
        const std::vector<u16> trip = RoundTrip(src);
        for (int c = 0; c < 3; ++c) EXPECT_EQ(out[c], trip[c]);
    }
}
