// The light glow family (light frame, exposure fault, light window, structure glow and laser,
// firework, spot) pinned bit for bit on pictures one pixel wide and of 5, 17, 61 and 601 pixels,
// with textures of greys, pure and tied colours, black and white beside noise, narrower and
// wider than the picture: every vector level, 1 and 8 threads, two buffers and in place. The
// hashes were taken from the per-pixel light passes and placement rows.
#include <gtest/gtest.h>

#include <vector>

#include "../filter_test_util.h"
#include "../pin_runner.h"
#include "../pin_test_util.h"
#include "framework/mp_drivers.h"

namespace {

// An 8-bit RGB texture of w x h in `slot`: bands of three rows of greys, pure red, green with blue
// noise, red equal to green, green equal to blue, saturated red and yellow, and noise, each a
// ramp along x (bands, so that the ties of the channels survive the bilinear reads inside them).
void glowPinTexture(int slot, int w, int h) {
    MP_LoadTexture(slot, w, h, 3, 0);
    u8* px = static_cast<u8*>(MP_GetTexturePixels(slot));
    u32 r = (u32)slot * 2654435761u;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            u8* q = px + ((size_t)y * w + x) * 3;
            r = r * 1664525u + 1013904223u;
            const u8 a = (u8)(x * 255 / (w > 1 ? w - 1 : 1)), b = (u8)(r >> 24);
            switch (y / 3 % 8) {
                case 0: q[0] = q[1] = q[2] = a; break;
                case 1: q[0] = a, q[1] = 0, q[2] = 0; break;
                case 2: q[0] = 0, q[1] = a, q[2] = b; break;
                case 3: q[0] = a, q[1] = a, q[2] = b; break;
                case 4: q[0] = b, q[1] = a, q[2] = a; break;
                case 5: q[0] = 255, q[1] = (u8)(x & 1 ? 255 : 0), q[2] = 0; break;
                default: q[0] = b, q[1] = (u8)(r >> 16), q[2] = (u8)(r >> 8); break;
            }
        }
}

void glowPinTextures() {
    glowPinTexture(630, 48, 40);   // light frame
    glowPinTexture(680, 41, 52);   // exposure fault
    glowPinTexture(790, 44, 44);   // light window
    glowPinTexture(600, 40, 30);   // structure glow
    glowPinTexture(930, 36, 44);   // laser
    glowPinTexture(720, 32, 32);   // firework
    glowPinTexture(740, 1000, 1000);  // spot (the texture fills most of its square)
}

void border(Params* p, float hue, float sat, float aura) {
    p->p[1][0] = 0.2f;
    p->p[2][0] = 0.13f;
    p->p[3][0] = 0.75f;
    p->p[4][0] = aura;
    p->p[5][0] = hue;
    p->p[6][0] = sat;
    FlatCurve(p, 7, 0.9f);
    p->p[8][1] = 100.0f;
}
void window(Params* p, float size, float intensity) {
    p->p[1][0] = size;
    p->p[2][0] = 0.1f;
    p->p[3][0] = intensity;
    p->p[4][0] = 0.8f;
    FlatCurve(p, 5, 0.8f);
    p->p[6][1] = 100.0f;
}
void glow(Params* p, bool laser, float size, float turn, float px, float py) {
    p->p[1][0] = size;
    p->p[2][0] = turn;
    p->p[3][0] = 0.6f;
    p->p[4][0] = laser ? 0.15f : 0.7f;
    p->p[5][0] = 0.7f;
    p->p[6][0] = px, p->p[6][1] = py;
    for (int k = 0; k < 6; ++k) p->p[7][2 * k] = 0.2f * (float)k, p->p[7][2 * k + 1] = 1.0f;
    p->p[8][1] = 100.0f;
}
void firework(Params* p, float hue, float sat) {
    p->p[1][0] = 0.9f;
    p->p[2][0] = 0.6f;
    p->p[3][0] = 0.5f;
    p->p[4][0] = hue;
    p->p[5][0] = sat;
    p->p[6][0] = 0.5f;
    p->p[7][0] = 0.5f, p->p[7][1] = 0.5f;
    p->p[8][1] = 100.0f;
}
void spot(Params* p, float size) {
    p->p[1][0] = size;
    p->p[2][0] = 0.3f;
    p->p[3][0] = 0.6f;
    p->p[4][0] = 0.5f;
    p->p[5][0] = 0.4f, p->p[5][1] = 0.6f;
    p->p[6][2] = 1.0f, p->p[6][3] = 0.8f, p->p[6][4] = 0.5f;
    p->p[7][1] = 100.0f;
}

struct GlowPinCase {
    const char* name;
    FilterDriver driver;
    void (*setup)(Params*);
    int w, h;
};

// Hue and saturation shifts of both signs (the saturation blend back is taken above 0.5), auras
// from none to strong, placements inside, across and off the picture's edges.
const GlowPinCase kGlowPinCases[] = {
    {"FaultOne", MP_calcPixelFaultExposure, [](Params* p) { border(p, 0.6f, 0.7f, 0.3f); }, 1, 9},
    {"BorderFive", MP_calcPixelLightBorder, [](Params* p) { border(p, 0.1f, 0.3f, 0.0f); }, 5, 7},
    {"BorderSeventeen", MP_calcPixelLightBorder, [](Params* p) { border(p, 0.93f, 1.0f, 1.0f); }, 17, 13},
    {"BorderSixtyOne", MP_calcPixelLightBorder, [](Params* p) { border(p, 0.0f, 0.5f, 0.3f); }, 61, 19},
    {"BorderWide", MP_calcPixelLightBorder, [](Params* p) { border(p, 0.5f, 0.0f, 0.6f); }, 601, 5},
    {"FaultSeventeen", MP_calcPixelFaultExposure, [](Params* p) { border(p, 0.3f, 0.8f, 0.3f); }, 17, 13},
    {"FaultWide", MP_calcPixelFaultExposure, [](Params* p) { border(p, 0.7f, 0.4f, 0.3f); }, 601, 5},
    {"WindowFive", MP_calcPixelLightWindow, [](Params* p) { window(p, 0.2f, 0.6f); }, 5, 7},
    {"WindowSixtyOne", MP_calcPixelLightWindow, [](Params* p) { window(p, 0.7f, 1.0f); }, 61, 19},
    {"WindowWide", MP_calcPixelLightWindow, [](Params* p) { window(p, 0.0f, 0.3f); }, 601, 5},
    {"GlowSeventeen", MP_calcPixelStructureGlow, [](Params* p) { glow(p, false, 0.25f, 0.5f, 0.5f, 0.5f); }, 17, 13},
    {"GlowEdge", MP_calcPixelStructureGlow, [](Params* p) { glow(p, false, 0.1f, 0.3f, 0.9f, 0.2f); }, 61, 19},
    {"GlowWide", MP_calcPixelStructureGlow, [](Params* p) { glow(p, false, 0.6f, 0.2f, 0.3f, 0.6f); }, 601, 5},
    {"LaserOne", MP_calcPixelStructureLaser, [](Params* p) { glow(p, true, 0.0f, 0.0f, 0.5f, 0.5f); }, 1, 9},
    {"LaserSixtyOne", MP_calcPixelStructureLaser, [](Params* p) { glow(p, true, 0.6f, 0.2f, 0.5f, 0.5f); }, 61, 19},
    {"LaserWide", MP_calcPixelStructureLaser, [](Params* p) { glow(p, true, 0.3f, 0.7f, 0.5f, 0.5f); }, 601, 5},
    {"FireworkSixtyOne", MP_calcPixelStructureFirework, [](Params* p) { firework(p, 0.6f, 0.7f); }, 61, 19},
    // Textures not turned: the greys and tied channels reach the hue forms unmixed.
    {"BorderUnturned", MP_calcPixelLightBorder, [](Params* p) { border(p, 0.3f, 0.7f, 0.3f), p->p[2][0] = 0.5f; }, 61, 19},
    {"WindowUnturned", MP_calcPixelLightWindow, [](Params* p) { window(p, 0.3f, 0.8f), p->p[2][0] = 0.5f; }, 61, 19},
    {"LaserUnturned", MP_calcPixelStructureLaser, [](Params* p) { glow(p, true, 0.2f, 0.5f, 0.5f, 0.5f); }, 61, 19},
    {"FireworkUnturned", MP_calcPixelStructureFirework, [](Params* p) { firework(p, 0.4f, 0.2f), p->p[2][0] = 1.0f; }, 61, 19},
    {"FireworkWide", MP_calcPixelStructureFirework, [](Params* p) { firework(p, 0.2f, 0.4f); }, 601, 5},
    {"SpotSixtyOne", MP_calcPixelStructureSpot, [](Params* p) { spot(p, 0.5f); }, 61, 19},
    {"SpotWide", MP_calcPixelStructureSpot, [](Params* p) { spot(p, 0.2f); }, 601, 5},
    // The spot's square shrunk twelvefold: a run of columns reads more texels than a row's buffer.
    {"SpotShrunk", MP_calcPixelStructureSpot, [](Params* p) { spot(p, 0.05f); }, 601, 5},
};
constexpr size_t kGlowPinCount = sizeof(kGlowPinCases) / sizeof(kGlowPinCases[0]);

const uint64_t kGlowPinHashes[][2] = {
    {0x3934de9a4624af85ull, 0x3934de9a4624af85ull},  // FaultOne
    {0x94391264ead5a2dbull, 0x94391264ead5a2dbull},  // BorderFive
    {0x3d002e0e6ff6af07ull, 0x3d002e0e6ff6af07ull},  // BorderSeventeen
    {0x01ed2972cd4d6f92ull, 0x01ed2972cd4d6f92ull},  // BorderSixtyOne
    {0xa857a4b55800b4e9ull, 0xa857a4b55800b4e9ull},  // BorderWide
    {0x784de5b682e7012aull, 0x784de5b682e7012aull},  // FaultSeventeen
    {0x195efb9bc134e739ull, 0x195efb9bc134e739ull},  // FaultWide
    {0x1c8fc5538ca67acdull, 0x1c8fc5538ca67acdull},  // WindowFive
    {0xcd06843a2467c714ull, 0xcd06843a2467c714ull},  // WindowSixtyOne
    {0xb827fc7f415e5838ull, 0xb827fc7f415e5838ull},  // WindowWide
    {0x2314557b345723b2ull, 0x2314557b345723b2ull},  // GlowSeventeen
    {0x8287fd7f77e41e2eull, 0x8287fd7f77e41e2eull},  // GlowEdge
    {0xd96bdad0c9a89761ull, 0xd96bdad0c9a89761ull},  // GlowWide
    {0xfd1be09f6f2d5664ull, 0xfd1be09f6f2d5664ull},  // LaserOne
    {0x05e0d9275250cd33ull, 0x05e0d9275250cd33ull},  // LaserSixtyOne
    {0xf2b079e261c1d820ull, 0xf2b079e261c1d820ull},  // LaserWide
    {0x2d95475f24643d08ull, 0x2d95475f24643d08ull},  // FireworkSixtyOne
    {0x77f186f144077da9ull, 0x77f186f144077da9ull},  // BorderUnturned
    {0x96510ed8f3e0d99cull, 0x96510ed8f3e0d99cull},  // WindowUnturned
    {0x1451702b8d3fdb31ull, 0x1451702b8d3fdb31ull},  // LaserUnturned
    {0x54806934789b5606ull, 0x54806934789b5606ull},  // FireworkUnturned
    {0xb53f76140974f9c4ull, 0xb53f76140974f9c4ull},  // FireworkWide
    {0x57216cca4dfc6088ull, 0x57216cca4dfc6088ull},  // SpotSixtyOne
    {0x8fe9ac84d3cc857bull, 0x8fe9ac84d3cc857bull},  // SpotWide
    {0x385277c56dace5f9ull, 0x385277c56dace5f9ull},  // SpotShrunk
};

class LightGlowPins : public PinFixture {
protected:
    void TearDown() override {
        PinFixture::TearDown();
        MP_FreeAllTextures();
    }
};

}  // namespace

TEST_F(LightGlowPins, OutputsEqualTheRecordedOnesOnEveryPath) {
    PinHashTable hashes(kGlowPinHashes, kGlowPinCount);
    for (size_t k = 0; k < kGlowPinCount; ++k) {
        const GlowPinCase& pc = kGlowPinCases[k];
        const std::vector<u16> src = PinGradientPicture(pc.w, pc.h, 977u + (u32)pc.w);
        Params p = FilterParams();
        pc.setup(&p);
        std::vector<u16> first, firstInPlace;
        ASSERT_TRUE(PinRunEveryPath(pc.name, pc.driver, pc.w, pc.h, src, p, glowPinTextures, &first, &firstInPlace));
        EXPECT_NE(first, src) << pc.name << " must change the picture";
        hashes.Check(k, pc.name, first, firstInPlace);
    }
}
