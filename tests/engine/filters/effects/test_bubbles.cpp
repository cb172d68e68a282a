// Bubble-Tea (a grid of lit spheres) and the air and soap bubble sprites of texture slots 40..45.
#include <gtest/gtest.h>

#include <vector>

#include "../filter_byname.h"
#include "../texture_contract.h"
#include "framework/mp_frame.h"
#include "test_threads.h"

namespace {

class Bubbles : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
    void TearDown() override {
        MP_FreeAllTextures();
        MP_UI_SetPanoramaMode(0);
        MP_UI_SetAbort(0);
    }
};

const u16* BubblePx(const std::vector<u16>& v, int w, int x, int y) { return v.data() + ((size_t)y * w + x) * 3; }

Params TeaParams(float grid, float structure, float lx = 0.5f, float ly = 0.5f) {
    Params p = FilterParams();
    p.p[0][0] = grid;
    p.p[1][0] = structure;
    p.p[2][0] = lx;
    p.p[2][1] = ly;
    p.p[3][0] = 0.0f;
    p.p[3][1] = 100.0f;
    return p;
}

TEST_F(Bubbles, TeaImageSmallerThanOneCell) {
    // A 2 x 2 image is one cell (the cell is at least 3 pixels); its centre (1, 1) is the top of
    // the sphere: height 1, normal (0, 0, 1), shade 2 under a light at the centre.
    const std::vector<u16> src = Uniform(2, 2, 8192, 16384, 4096);
    const std::vector<u16> out = RunDriver(MP_calcPixelBubble, 2, 2, src, TeaParams(1.0f, 0.0f));
    const u16* c = BubblePx(out, 2, 1, 1);
    EXPECT_NEAR(c[0], 16384, 1);
    EXPECT_NEAR(c[1], 32768, 1);
    EXPECT_NEAR(c[2], 8192, 1);
    // A dark cell's sphere covers only its top; a bright one's the whole image.
    EXPECT_EQ(out[1], 0);
    const std::vector<u16> bright =
        RunDriver(MP_calcPixelBubble, 2, 2, Uniform(2, 2, 50000, 50000, 50000), TeaParams(1.0f, 0.0f));
    for (int i = 0; i < 4; ++i) EXPECT_NE(bright[i * 3 + 1], 0) << "the sphere covers every pixel " << i;
}

TEST_F(Bubbles, TeaLightAndHighestSurface) {
    // Uniform image, light at the centre: the picture is mirror-symmetric; light to the right
    // brightens the right flank of each sphere.
    const int w = 27, h = 27;
    const std::vector<u16> src = Uniform(w, h, 30000, 30000, 30000);
    const std::vector<u16> centred = RunDriver(MP_calcPixelBubble, w, h, src, TeaParams(0.0f, 0.0f));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_EQ(BubblePx(centred, w, x, y)[0], BubblePx(centred, w, w - 1 - x, y)[0]) << x << "," << y;
    const std::vector<u16> right = RunDriver(MP_calcPixelBubble, w, h, src, TeaParams(0.0f, 0.0f, 1.0f, 0.5f));
    // Cells of 3 pixels: centre (4, 4) of the cell at (3, 3).
    EXPECT_GT(BubblePx(right, w, 5, 4)[0], BubblePx(right, w, 3, 4)[0]);
    // Each sphere's top (its centre) shows its own surface: the highest there.
    for (int y = 1; y < h; y += 3)
        for (int x = 1; x < w; x += 3) EXPECT_NEAR(BubblePx(centred, w, x, y)[0], 60000, 1) << x << "," << y;
}

TEST_F(Bubbles, TeaGapsBlackOrBlended) {
    // A dark image gives spheres of about a sixth of the cell: only the cell centres are drawn.
    // Struktur 1 colours them by the image (shade 2 at the top); the gaps stay black, or with
    // opacity 50 % become half the source.
    const int w = 12, h = 9;
    std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 8);
    for (u16& v : src) v = (u16)(v % 1000 + 1);
    const std::vector<u16> plain = RunDriver(MP_calcPixelBubble, w, h, src, TeaParams(0.0f, 1.0f));
    Params half = TeaParams(0.0f, 1.0f);
    half.p[3][1] = 50.0f;
    const std::vector<u16> blended = RunDriver(MP_calcPixelBubble, w, h, src, half);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool centre = x % 3 == 1 && y % 3 == 1;
            for (int k = 0; k < 3; ++k) {
                const int s = BubblePx(src, w, x, y)[k];
                if (centre) {
                    EXPECT_NEAR(BubblePx(plain, w, x, y)[k], 2 * s, 1) << x << "," << y;
                    EXPECT_NEAR(BubblePx(blended, w, x, y)[k], (s + 2 * s) / 2.0, 1) << x << "," << y;
                } else {
                    EXPECT_EQ(BubblePx(plain, w, x, y)[k], 0) << x << "," << y;
                    EXPECT_NEAR(BubblePx(blended, w, x, y)[k], s / 2.0, 1) << x << "," << y;
                }
            }
        }
}

TEST_F(Bubbles, TeaContractAndByName) {
    ExpectDriverContract(MP_calcPixelBubble, TeaParams(0.25f, 0.5f, 0.65f, 0.35f));
    Params layer = TeaParams(0.4f, 0.3f, 0.65f, 0.35f);
    layer.p[3][0] = 2.0f;
    layer.p[3][1] = 80.0f;
    CentreRegion(&layer, 4);
    ExpectDriverContract(MP_calcPixelBubble, layer);
    ExpectRunsByName("MP_calcPixelBubble", MP_calcPixelBubble, TeaParams(0.25f, 0.5f, 0.65f, 0.35f));
}

// --- Sprites -------------------------------------------------------------------------------------

// Six 128 x 128 sprites: a disc of radius 60 in (v, v, v) on black, or (with full) every pixel.
void BubbleSprites(u16 v = 40000, bool full = false) {
    for (int slot = 40; slot < 46; ++slot) {
        MP_LoadTexture(slot, 128, 128, 6, 0);
        u16* px = static_cast<u16*>(MP_GetTexturePixels(slot));
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) {
                const int dx = x - 64, dy = y - 64;
                const u16 s = full || dx * dx + dy * dy < 3600 ? v : 0;
                u16* q = px + ((size_t)y * 128 + x) * 3;
                q[0] = q[1] = q[2] = s;
            }
    }
}
void DefaultSprites() { BubbleSprites(); }

Params SpriteParams(float density, float size, float intensity, float emitter, float x = 0.5f, float y = 0.5f) {
    Params p = FilterParams();
    p.p[0][0] = density;
    p.p[1][0] = size;
    p.p[2][0] = intensity;
    p.p[3][0] = emitter;
    p.p[4][0] = x;
    p.p[4][1] = y;
    p.p[5][0] = 0.0f;
    p.p[5][1] = 100.0f;
    return p;
}

struct SpriteCase {
    const char* name;
    FilterDriver driver;
};
const SpriteCase kSpriteCases[] = {{"MP_calcPixelAirBubbles", MP_calcPixelAirBubbles},
                                   {"MP_calcPixelSoapBubbles", MP_calcPixelSoapBubbles}};

TEST_F(Bubbles, SpritesMissingTextureLeavesTheDestination) {
    const int w = 40, h = 30;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 1);
    for (const SpriteCase& s : kSpriteCases) {
        SCOPED_TRACE(s.name);
        int rc = 0;
        BubbleSprites();
        MP_FreeTexture(45);  // the last slot empty
        EXPECT_EQ(RunDriver(s.driver, w, h, src, SpriteParams(0.5f, 0.5f, 0.5f, 0.5f), &rc),
                  std::vector<u16>(src.size(), 7));
        EXPECT_EQ(rc, MP_OUTOFMEMORY);
        MP_FreeTexture(40);  // the first too
        EXPECT_EQ(RunDriver(s.driver, w, h, src, SpriteParams(0.5f, 0.5f, 0.5f, 0.5f), &rc),
                  std::vector<u16>(src.size(), 7));
        EXPECT_EQ(rc, MP_OUTOFMEMORY);
        // A sprite smaller than the first one's size.
        BubbleSprites();
        MP_FreeTexture(43);
        MP_LoadTexture(43, 64, 64, 6, 0);
        RunDriver(s.driver, w, h, src, SpriteParams(0.5f, 0.5f, 0.5f, 0.5f), &rc);
        EXPECT_EQ(rc, MP_OUTOFMEMORY);
    }
}

TEST_F(Bubbles, SpritesIntensityZeroAndDeterminism) {
    BubbleSprites();
    const int w = 60, h = 45;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 2);
    for (const SpriteCase& s : kSpriteCases) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(RunDriver(s.driver, w, h, src, SpriteParams(0.5f, 0.5f, 0.0f, 0.5f)), src);
        const std::vector<u16> a = RunDriver(s.driver, w, h, src, SpriteParams(0.5f, 0.5f, 0.5f, 0.5f));
        EXPECT_NE(a, src);
        EXPECT_EQ(RunDriver(s.driver, w, h, src, SpriteParams(0.5f, 0.5f, 0.5f, 0.5f)), a) << "fixed seed";
        // Bubbles only add.
        for (size_t i = 0; i < a.size(); ++i) ASSERT_GE(a[i], src[i]) << i;
    }
}

TEST_F(Bubbles, SoapEmitterZeroSharesTheCentre) {
    // Every soap bubble centred at (W x 0.5, H x 0.5) = (30, 20); constant sprites add the same
    // amount wherever a bubble covers, so the picture is symmetric about the centre.
    BubbleSprites(30000, true);
    const int w = 60, h = 40;
    const std::vector<u16> black = Uniform(w, h, 0, 0, 0);
    const std::vector<u16> out = RunDriver(MP_calcPixelSoapBubbles, w, h, black, SpriteParams(0.05f, 0.1f, 0.2f, 0.0f));
    EXPECT_GT(BubblePx(out, w, 30, 20)[0], 0);
    for (int d = 1; d < 20; ++d) {
        EXPECT_EQ(BubblePx(out, w, 30 + d, 20)[0], BubblePx(out, w, 30 - d, 20)[0]) << d;
        EXPECT_EQ(BubblePx(out, w, 30, 20 + d - 1)[0], BubblePx(out, w, 30, 20 - d + 1)[0]) << d;
        EXPECT_LE(BubblePx(out, w, 30 + d, 20)[0], BubblePx(out, w, 30 + d - 1, 20)[0]) << d;
    }
}

TEST_F(Bubbles, AirBubblesDriftUpwards) {
    // Emitter 0: the air bubbles start at the position and drift up, so the added brightness
    // lies above it on average.
    BubbleSprites(60000, false);
    const int w = 200, h = 200;
    const std::vector<u16> black = Uniform(w, h, 0, 0, 0);
    const std::vector<u16> out = RunDriver(MP_calcPixelAirBubbles, w, h, black, SpriteParams(0.2f, 0.05f, 0.5f, 0.0f));
    double sum = 0.0, weighted = 0.0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const u16* q = BubblePx(out, w, x, y);
            EXPECT_EQ(q[0], q[2]) << "grey";
            sum += q[0];
            weighted += (double)q[0] * y;
        }
    ASSERT_GT(sum, 0.0);
    EXPECT_LT(weighted / sum, 100.0 - 10.0);
}

TEST_F(Bubbles, SpritesWrapInPanoramaMode) {
    // Soap bubbles all at the left border (emitter 0, x 0): the right border is reached only in
    // panorama mode; the top and bottom are cut either way.
    BubbleSprites(30000, true);
    const int w = 80, h = 40;
    const std::vector<u16> black = Uniform(w, h, 0, 0, 0);
    const Params p = SpriteParams(0.05f, 0.1f, 0.2f, 0.0f, 0.0f, 0.5f);
    const std::vector<u16> flat = RunDriver(MP_calcPixelSoapBubbles, w, h, black, p);
    MP_UI_SetPanoramaMode(1);
    const std::vector<u16> pano = RunDriver(MP_calcPixelSoapBubbles, w, h, black, p);
    EXPECT_EQ(BubblePx(flat, w, w - 1, 20)[0], 0);
    EXPECT_GT(BubblePx(pano, w, w - 1, 20)[0], 0);
    EXPECT_EQ(BubblePx(pano, w, w - 1, 20)[0], BubblePx(pano, w, 1, 20)[0]) << "x -1 wraps to W - 1";
    EXPECT_EQ(BubblePx(pano, w, 0, 20)[0], BubblePx(flat, w, 0, 20)[0]);
}

TEST_F(Bubbles, SpritesContractAndByName) {
    for (const SpriteCase& s : kSpriteCases) {
        SCOPED_TRACE(s.name);
        ExpectTexturedDriverContract(s.driver, SpriteParams(0.495f, 0.495f, 0.3f, 0.5f), DefaultSprites, 37, 150);
        Params layer = SpriteParams(0.3f, 0.8f, 0.5f, 0.85f);
        layer.p[5][0] = 1.0f;
        layer.p[5][1] = 60.0f;
        CentreRegion(&layer, 6);
        ExpectTexturedDriverContract(s.driver, layer, DefaultSprites, 37, 150);
        BubbleSprites();
        ExpectRunsByName(s.name, s.driver, SpriteParams(0.495f, 0.8f, 0.5f, 0.85f));
    }
}

}  // namespace

namespace {

uint64_t BubbleHash(const std::vector<u16>& v) {
    uint64_t h = 1469598103934665603ull;
    for (u16 s : v) h = (h ^ s) * 1099511628211ull;
    return h;
}

// Pins the sprite outputs across rewrites of the drawing (noise sprites, several sizes, panorama).
TEST_F(Bubbles, SpritesPinnedOutputs) {
    struct Case { int driver, w, h, pano; float density, size, intensity, emitter, x, y; uint64_t hash; };
    const Case cases[] = {
        {0, 160, 120, 0, 0.05f, 0.3f, 0.05f, 0.1f, 0.5f, 0.5f, 0x3f2bea953b27b8fdull},
        {1, 160, 120, 0, 0.05f, 0.3f, 0.05f, 0.85f, 0.5f, 0.5f, 0x695219f20d26cfe9ull},
        {0, 200, 60, 1, 0.1f, 0.4f, 0.03f, 1.0f, 0.1f, 0.9f, 0xf02851bfc1ff649cull},
        {1, 200, 60, 1, 0.1f, 0.4f, 0.03f, 1.0f, 0.95f, 0.2f, 0x7d31a9d648be3983ull},
        {1, 300, 5, 0, 0.3f, 0.2f, 0.02f, 0.5f, 0.5f, 0.5f, 0x577153a24664ece2ull},
    };
    for (int threads : TestThreadCounts({1, 8})) {
        SetThreads(threads);
        for (int slot = 40; slot < 46; ++slot) {
            MP_LoadTexture(slot, 128, 128, 6, 0);
            u16* px = static_cast<u16*>(MP_GetTexturePixels(slot));
            const std::vector<u16> noise = NoiseImage<u16>(128 * 128 * 3, (uint32_t)slot);
            std::copy(noise.begin(), noise.end(), px);
        }
        for (const Case& k : cases) {
            MP_UI_SetPanoramaMode(k.pano);
            const std::vector<u16> src = NoiseImage<u16>((size_t)k.w * k.h * 3, 12);
            const uint64_t h = BubbleHash(RunDriver(kSpriteCases[k.driver].driver, k.w, k.h, src,
                                                    SpriteParams(k.density, k.size, k.intensity, k.emitter, k.x, k.y)));
            EXPECT_EQ(h, k.hash) << k.driver << " " << k.w << "x" << k.h;
        }
        MP_UI_SetPanoramaMode(0);
    }
}

}  // namespace

namespace {

// Pins the Bubble-Tea outputs across rewrites of the sphere drawing (grids, light, structure,
// the blended path with regions).
TEST_F(Bubbles, TeaPinnedOutputs) {
    struct Case { int w, h; float grid, structure, lx, ly, mode, opacity; bool region; uint64_t hash; };
    const Case cases[] = {
        {97, 61, 0.25f, 0.5f, 0.65f, 0.35f, 0.0f, 100.0f, false, 0x2e31ff4ed0ebc475ull},
        {97, 61, 1.0f, 0.0f, 0.2f, 0.9f, 0.0f, 100.0f, false, 0x40b366083a01b662ull},
        {64, 80, 0.0f, 1.0f, 0.5f, 0.5f, 0.0f, 100.0f, false, 0xcc2934cbdd696bbbull},
        {97, 61, 0.4f, 0.3f, 0.65f, 0.35f, 2.0f, 70.0f, true, 0x1a6babe3ebd8a756ull},
        {120, 7, 0.6f, 0.5f, 0.8f, 0.1f, 0.0f, 40.0f, false, 0x8508b08300e03c73ull},
    };
    for (int threads : TestThreadCounts({1, 8})) {
        SetThreads(threads);
        for (const Case& k : cases) {
            Params p = TeaParams(k.grid, k.structure, k.lx, k.ly);
            p.p[3][0] = k.mode;
            p.p[3][1] = k.opacity;
            if (k.region) CentreRegion(&p, 4);
            const std::vector<u16> src = NoiseImage<u16>((size_t)k.w * k.h * 3, 31);
            const uint64_t h = BubbleHash(RunDriver(MP_calcPixelBubble, k.w, k.h, src, p));
            EXPECT_EQ(h, k.hash) << k.w << "x" << k.h << " " << k.grid;
        }
    }
}

}  // namespace
