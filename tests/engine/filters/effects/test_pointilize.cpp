// Abstract painting (colour flowing out of the guide plane's maxima) and the cube mosaic
// (staggered shaded cubes from texture slot 3 through a masking curve).
#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

#include "../filter_byname.h"
#include "../texture_contract.h"
#include "framework/mp_frame.h"
#include "test_threads.h"

namespace {

class Pointilize : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
    void TearDown() override {
        MP_FreeAllTextures();
        MP_UI_SetAbort(0);
    }
};

Params PaintParams(float brush, float smooth) {
    Params p = FilterParams();
    p.p[0][0] = brush;
    p.p[1][0] = smooth;
    p.p[2][0] = 0.0f;
    p.p[2][1] = 100.0f;
    return p;
}

u16* PaintPx(std::vector<u16>& v, int w, int x, int y) { return v.data() + ((size_t)y * w + x) * 3; }

TEST_F(Pointilize, FlatGuidePlaneLeavesTheImageUnchanged) {
    // Equal luminance weights: pure red, green and blue of one level all have the same guide
    // value, so every candidate stays the pixel itself whatever the steps.
    Params p = PaintParams(1.0f, 0.0f);
    p.lumr = p.lumg = p.lumb = 0.25f;
    const int w = 31, h = 29;
    std::vector<u16> src((size_t)w * h * 3, 0);
    const std::vector<u16> noise = NoiseImage<u16>((size_t)w * h, 3);
    for (size_t i = 0; i < (size_t)w * h; ++i) src[i * 3 + noise[i] % 3] = 40000;
    int rc = 1;
    EXPECT_EQ(RunDriver(MP_calcPixelPointilize, w, h, src, p, &rc), src);
    EXPECT_EQ(rc, MP_SUCCESS);
}

TEST_F(Pointilize, SmoothingSetsTheOwnColourShare) {
    // One white pixel on black is the guide plane's strict maximum: after one step its eight
    // neighbours take (white x (256 - s) + black x s) >> 8, s = 0 at Glättung 0 and 250 at 1.
    const int w = 21, h = 21;
    for (auto [smooth, expected] : {std::tuple{0.0f, 65535}, std::tuple{1.0f, (65535 * 6) >> 8}}) {
        std::vector<u16> src = Uniform(w, h, 0, 0, 0);
        u16* c = PaintPx(src, w, 10, 10);
        c[0] = c[1] = c[2] = 65535;
        std::vector<u16> out = RunDriver(MP_calcPixelPointilize, w, h, src, PaintParams(0.0f, smooth));
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const u16* q = PaintPx(out, w, 10 + dx, 10 + dy);
                const int want = dx == 0 && dy == 0 ? 65535 : expected;
                EXPECT_EQ(q[0], want) << smooth << " " << dx << "," << dy;
                EXPECT_EQ(q[2], want);
            }
        // One step reaches only the direct neighbours.
        EXPECT_EQ(PaintPx(out, w, 12, 10)[1], 0) << smooth;
    }
}

TEST_F(Pointilize, BrushSetsTheStepsAndTheFrameKeepsTheSource) {
    // Pinsel 1/49 gives two steps (the colour flows two pixels); the preview scale 0.5 turns
    // the four extra steps of Pinsel 4/49 into one.
    const int w = 21, h = 21;
    std::vector<u16> src = Uniform(w, h, 0, 0, 0);
    u16* c = PaintPx(src, w, 10, 10);
    c[0] = c[1] = c[2] = 65535;
    struct Case { float brush, psf; bool reachesTwo; };
    for (const Case k : {Case{0.0f, 1.0f, false}, Case{1.01f / 49.0f, 1.0f, true}, Case{4.01f / 49.0f, 0.5f, true},
                         Case{3.99f / 49.0f, 0.5f, false}}) {
        Params p = PaintParams(k.brush, 0.0f);
        p.previewscalingfactor = k.psf;
        std::vector<u16> out = RunDriver(MP_calcPixelPointilize, w, h, src, p);
        EXPECT_EQ(PaintPx(out, w, 12, 10)[0] == 65535, k.reachesTwo) << k.brush << " " << k.psf;
        EXPECT_EQ(PaintPx(out, w, 12, 12)[0] == 65535, k.reachesTwo) << k.brush << " " << k.psf;
    }
    // The outermost frame of a noise image stays the source after many steps.
    const std::vector<u16> noise = NoiseImage<u16>((size_t)w * h * 3, 9);
    std::vector<u16> in = noise;
    std::vector<u16> out = RunDriver(MP_calcPixelPointilize, w, h, noise, PaintParams(1.0f, 0.3f));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (x != 0 && y != 0 && x != w - 1 && y != h - 1) continue;
            for (int k = 0; k < 3; ++k) ASSERT_EQ(PaintPx(out, w, x, y)[k], PaintPx(in, w, x, y)[k]) << x << "," << y;
        }
    EXPECT_NE(out, noise);
}

TEST_F(Pointilize, ThinImagesAndContract) {
    // Images under three pixels wide or high are all frame: unchanged.
    for (auto [w, h] : {std::pair{1, 40}, std::pair{40, 1}, std::pair{2, 2}, std::pair{2, 30}}) {
        const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 4);
        int rc = 1;
        EXPECT_EQ(RunDriver(MP_calcPixelPointilize, w, h, src, PaintParams(0.5f, 0.0f), &rc), src) << w << "x" << h;
        EXPECT_EQ(rc, MP_SUCCESS);
    }
    ExpectDriverContract(MP_calcPixelPointilize, PaintParams(0.505f, 0.2f));
    Params layer = PaintParams(0.3f, 0.0f);
    layer.p[2][1] = 60.0f;
    CentreRegion(&layer, 3);
    ExpectDriverContract(MP_calcPixelPointilize, layer);
    ExpectRunsByName("MP_calcPixelPointilize", MP_calcPixelPointilize, PaintParams(0.505f, 0.0f));
}

// --- Cube mosaic ---------------------------------------------------------------------------------

// Cube texture in slot 3 (512 x 512 RGB48): every pixel the neutral shade 65535 / 1.5 where
// inside(x, y) of the band's top-left corner holds, red 0 elsewhere.
template <class Inside>
void CubeTexture(Inside inside, int bytes = 6) {
    MP_LoadTexture(3, 512, 512, bytes, 0);
    if (bytes != 6) return;
    u16* px = static_cast<u16*>(MP_GetTexturePixels(3));
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
            const u16 v = inside(x, y % 64) ? 43690 : 0;
            u16* q = px + ((size_t)y * 512 + x) * 3;
            q[0] = q[1] = q[2] = v;
        }
}
void FullCubes() {
    CubeTexture([](int, int) { return true; });
}

Params CubeParams(float size, float transparency, float edge, float curve) {
    Params p = FilterParams();
    p.p[0][0] = size;
    p.p[1][0] = transparency;
    p.p[2][0] = edge;
    FlatCurve(&p, 3, curve);
    p.p[4][0] = 0.0f;
    p.p[4][1] = 100.0f;
    return p;
}

TEST_F(Pointilize, CubeTextureMissingOrWrong) {
    const int w = 30, h = 20;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 2);
    const std::vector<u16> untouched(src.size(), 7);
    int rc = 0;
    EXPECT_EQ(RunDriver(MP_calcPixelCubify, w, h, src, CubeParams(0.43f, 0.0f, 0.125f, 1.0f), &rc), untouched);
    EXPECT_EQ(rc, MP_OUTOFMEMORY);
    CubeTexture([](int, int) { return true; }, 3);
    EXPECT_EQ(RunDriver(MP_calcPixelCubify, w, h, src, CubeParams(0.43f, 0.0f, 0.125f, 1.0f), &rc), untouched);
    EXPECT_EQ(rc, MP_OUTOFMEMORY);
    // A texture smaller than the band of the largest cube: the missing rows are outside the cube.
    MP_FreeTexture(3);
    MP_LoadTexture(3, 16, 16, 6, 0);
    std::fill_n(static_cast<u16*>(MP_GetTexturePixels(3)), 16 * 16 * 3, (u16)43690);
    RunDriver(MP_calcPixelCubify, w, h, src, CubeParams(1.0f, 0.0f, 1.0f, 1.0f), &rc);
    EXPECT_EQ(rc, MP_SUCCESS);
}

TEST_F(Pointilize, CubeCentresFollowTheStaggeredRows) {
    // Größe 1 and Rand 0: d = 3, rows 5 pixels apart from -6, odd rows shifted by 3. A texture
    // whose only cube pixel is the centre (3, 3) marks every cube centre; the curve 1 shows
    // only the cube image, black between.
    CubeTexture([](int x, int y) { return x == 3 && y == 3; });
    const int w = 40, h = 33;
    const std::vector<u16> src = Uniform(w, h, 50000, 30000, 20000);
    std::vector<u16> out = RunDriver(MP_calcPixelCubify, w, h, src, CubeParams(0.0f, 1.0f, 0.0f, 1.0f));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool centre = (y % 10 == 4 && x % 6 == 0) || (y % 10 == 9 && x % 6 == 3);
            const u16* q = PaintPx(out, w, x, y);
            if (centre) {
                EXPECT_NEAR(q[0], 50000, 1) << x << "," << y;
                EXPECT_NEAR(q[2], 20000, 1) << x << "," << y;
            } else {
                ASSERT_EQ(q[0] | q[1] | q[2], 0) << x << "," << y;
            }
        }
}

TEST_F(Pointilize, CubeTransparencyAndCurve) {
    FullCubes();
    const int w = 50, h = 37;
    const std::vector<u16> noise = NoiseImage<u16>((size_t)w * h * 3, 6);
    // Curve 0: only the source. Transparenz 1 with the neutral shade: the source through the cubes.
    EXPECT_LE(MaxDiff(RunDriver(MP_calcPixelCubify, w, h, noise, CubeParams(0.43f, 0.0f, 0.125f, 0.0f)), noise), 1);
    EXPECT_LE(MaxDiff(RunDriver(MP_calcPixelCubify, w, h, noise, CubeParams(0.43f, 1.0f, 0.125f, 1.0f)), noise), 1);
    // Transparenz 0: each cube flat in its mean, so far fewer colours than pixels; on a uniform
    // image that mean is the image's colour.
    std::vector<u16> flat = RunDriver(MP_calcPixelCubify, w, h, noise, CubeParams(0.0f, 0.0f, 0.0f, 1.0f));
    std::set<std::tuple<u16, u16, u16>> colours;
    for (size_t i = 0; i < flat.size(); i += 3) colours.insert({flat[i], flat[i + 1], flat[i + 2]});
    EXPECT_LE(colours.size(), (size_t)(w / 6 + 2) * (h / 5 + 3));
    const std::vector<u16> uni = Uniform(w, h, 30000, 20000, 10000);
    EXPECT_LE(MaxDiff(RunDriver(MP_calcPixelCubify, w, h, uni, CubeParams(0.0f, 0.0f, 0.0f, 1.0f)), uni), 1);
}

TEST_F(Pointilize, CubeContractAndByName) {
    ExpectTexturedDriverContract(MP_calcPixelCubify, CubeParams(0.43f, 0.3f, 0.125f, 0.8f), FullCubes);
    Params layer = CubeParams(1.0f, 0.0f, 1.0f, 1.0f);
    layer.p[4][0] = 3.0f;
    layer.p[4][1] = 70.0f;
    CentreRegion(&layer, 5);
    ExpectTexturedDriverContract(MP_calcPixelCubify, layer, FullCubes);
    FullCubes();
    ExpectRunsByName("MP_calcPixelCubify", MP_calcPixelCubify, CubeParams(0.43f, 0.0f, 0.125f, 1.0f));
}

}  // namespace

namespace {

// FNV-1a of the samples: pins outputs across rewrites of the painting step.
uint64_t PaintHash(const std::vector<u16>& v) {
    uint64_t h = 1469598103934665603ull;
    for (u16 s : v) h = (h ^ s) * 1099511628211ull;
    return h;
}

TEST_F(Pointilize, PaintingPinnedOutputs) {
    struct Case { int w, h; float brush, smooth, psf; uint64_t hash; };
    const Case cases[] = {
        {97, 61, 0.505f, 0.0f, 1.0f, 0xc5764bc86bcfbe98ull},
        {97, 61, 1.0f, 0.4f, 1.0f, 0x6af2d0f2ed251747ull},
        {64, 3, 0.3f, 1.0f, 1.0f, 0x6aa3a46bcf2ae95aull},
        {50, 70, 0.8f, 0.2f, 0.5f, 0x29992944b9f38f40ull},
    };
    for (int threads : TestThreadCounts({1, 8})) {
        SetThreads(threads);
        for (const Case& k : cases) {
            Params p = PaintParams(k.brush, k.smooth);
            p.previewscalingfactor = k.psf;
            const std::vector<u16> src = NoiseImage<u16>((size_t)k.w * k.h * 3, 21);
            const uint64_t h = PaintHash(RunDriver(MP_calcPixelPointilize, k.w, k.h, src, p));
            EXPECT_EQ(h, k.hash) << k.w << "x" << k.h << " " << k.brush;
        }
    }
}

}  // namespace

namespace {

// Pins the cube mosaic across rewrites of the cube drawing (noise texture: cubes of every
// shape; all sizes and edges, transparency, a layer blend with a region).
TEST_F(Pointilize, CubePinnedOutputs) {
    struct Case { int w, h; float size, transparency, edge; bool layer; uint64_t hash; };
    const Case cases[] = {
        {97, 61, 0.43f, 0.0f, 0.125f, false, 0x438839a3a3372ab6ull},
        {97, 61, 0.0f, 1.0f, 0.0f, false, 0x56a34c6a17cc7ffdull},
        {150, 90, 1.0f, 0.3f, 1.0f, false, 0xc29d90b87e20aa28ull},
        {64, 200, 0.6f, 0.5f, 0.5f, true, 0xf92bd4d706c107f7ull},
        {300, 4, 0.2f, 0.0f, 0.3f, false, 0x348eb679d731e8cdull},
    };
    for (int threads : TestThreadCounts({1, 8})) {
        SetThreads(threads);
        MP_LoadTexture(3, 512, 512, 6, 0);
        const std::vector<u16> noise = NoiseImage<u16>(512 * 512 * 3, 44);
        u16* px = static_cast<u16*>(MP_GetTexturePixels(3));
        for (size_t i = 0; i < noise.size(); ++i) px[i] = (i % 3 == 0 && noise[i] < 20000) ? 0 : noise[i];
        for (const Case& k : cases) {
            Params p = CubeParams(k.size, k.transparency, k.edge, 0.9f);
            if (k.layer) {
                p.p[4][0] = 3.0f;
                p.p[4][1] = 70.0f;
                CentreRegion(&p, 5);
            }
            const std::vector<u16> src = NoiseImage<u16>((size_t)k.w * k.h * 3, 17);
            const uint64_t h = PaintHash(RunDriver(MP_calcPixelCubify, k.w, k.h, src, p));
            EXPECT_EQ(h, k.hash) << k.w << "x" << k.h << " " << k.size;
        }
    }
}

}  // namespace
