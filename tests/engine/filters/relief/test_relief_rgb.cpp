// Colour relief overlays (paper, metal, waves, puzzle) and the stone overlay.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "../filter_byname.h"
#include "../pin_runner.h"
#include "../texture_contract.h"

namespace {

class ReliefRGB : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
    void TearDown() override { MP_FreeAllTextures(); }
};

struct RgbReliefKind {
    const char* name;
    FilterDriver d;
    int first, last;  // texture slots
    int embossSlot;   // slider of the embossing
    int blurSlot;     // slider of the displacement, -1 for none
    int comboSlot, geometrySlot;
};
const RgbReliefKind kRgbReliefKinds[] = {
    {"MP_calcPixelStructurePaper", MP_calcPixelStructurePaper, 18, 24, 2, -1, 4, 5},
    {"MP_calcPixelStructureMetal", MP_calcPixelStructureMetal, 25, 31, 2, 3, 5, 6},
    {"MP_calcPixelStructureWave", MP_calcPixelStructureWave, 400, 403, 1, 2, 4, 5},
    {"MP_calcPixelStructurePuzzle", MP_calcPixelStructurePuzzle, 33, 39, 2, -1, 4, 5},
    {"MP_calcPixelStructureStone", MP_calcPixelStructureStone, 200, 227, 2, 3, 6, 7},
};

void RgbReliefFill(int slot, int w = 40, int h = 24, int bpp = 3) {
    MP_LoadTexture(slot, w, h, bpp, 0);
    u8* px = static_cast<u8*>(MP_GetTexturePixels(slot));
    const std::vector<u8> n = NoiseImage<u8>((size_t)w * h * bpp, (uint32_t)slot + 3);
    for (size_t i = 0; i < n.size(); ++i) px[i] = n[i];
}

Params RgbReliefParams(const RgbReliefKind& k, float emboss, float blur) {
    Params p = FilterParams();
    p.p[1][0] = 0.4f;
    p.p[k.embossSlot][0] = emboss;
    if (k.blurSlot >= 0) p.p[k.blurSlot][0] = blur;
    p.p[k.comboSlot][1] = 100.0f;
    // Paper's tint (white), the light sources and the stone's position.
    if (k.first == 18) p.p[3][2] = p.p[3][3] = p.p[3][4] = 1.0f;
    if (k.first == 25) p.p[4][0] = 0.75f, p.p[4][1] = 0.25f;
    if (k.first == 400 || k.first == 33) p.p[3][0] = 0.75f, p.p[3][1] = 0.25f;
    if (k.first == 200) p.p[5][0] = p.p[5][1] = 0.5f, p.p[4][0] = 0.3f;
    return p;
}

}  // namespace

TEST_F(ReliefRGB, SlotsEmbossingAndTyp) {
    const int w = 33, h = 21;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 9, 60000);
    const std::vector<u16> untouched(src.size(), 7);
    for (const RgbReliefKind& k : kRgbReliefKinds) {
        SCOPED_TRACE(k.name);
        int rc = 0;
        EXPECT_EQ(RunDriver(k.d, w, h, src, RgbReliefParams(k, 0.5f, 0.5f), &rc), untouched) << "empty slot";
        EXPECT_EQ(rc, MP_OUTOFMEMORY);
        RgbReliefFill(k.first, 40, 24, 1);  // another pixel format counts as empty
        EXPECT_EQ(RunDriver(k.d, w, h, src, RgbReliefParams(k, 0.5f, 0.5f), &rc), untouched);
        EXPECT_EQ(rc, MP_OUTOFMEMORY);
        RgbReliefFill(k.first);
        // Embossing 0: the round trip, the puzzle 20 % brighter, clipped.
        const std::vector<u16> flat = RunDriver(k.d, w, h, src, RgbReliefParams(k, 0.0f, 0.0f), &rc);
        ASSERT_EQ(rc, MP_SUCCESS);
        for (size_t i = 0; i < src.size(); ++i) {
            const u16 want = k.first == 33 ? (u16)std::min(1.2f * (float)src[i], 65535.0f)
                                           : (u16)((float)src[i] * MP_SAMPLE_SCALE * 65535.0f);
            ASSERT_EQ(flat[i], want) << i;
        }
        if (k.blurSlot >= 0 && k.first != 400) {
            // The displacement alone (no embossing) does not move anything but the stone's.
            const std::vector<u16> blur = RunDriver(k.d, w, h, src, RgbReliefParams(k, 0.0f, 1.0f));
            if (k.first == 200)
                EXPECT_GT(MaxDiff(blur, flat), 1000);
            else
                EXPECT_EQ(blur, flat);
        }
        EXPECT_GT(MaxDiff(RunDriver(k.d, w, h, src, RgbReliefParams(k, 1.0f, 0.5f)), flat), 1000);
        // "Typ" 1 selects the last slot, a value beyond the slider stays on it.
        MP_FreeTexture(k.first);
        RgbReliefFill(k.last);
        for (float typ : {1.0f, 7.0f}) {
            Params p = RgbReliefParams(k, 0.5f, 0.5f);
            p.p[0][0] = typ;
            RunDriver(k.d, w, h, src, p, &rc);
            EXPECT_EQ(rc, MP_SUCCESS) << typ;
        }
        Params below = RgbReliefParams(k, 0.5f, 0.5f);
        below.p[0][0] = -3.0f;
        EXPECT_EQ(RunDriver(k.d, w, h, src, below, &rc), untouched);
        EXPECT_EQ(rc, MP_OUTOFMEMORY);
    }
}

TEST_F(ReliefRGB, NumericCases) {
    const int w = 24, h = 16;
    // Paper, white tint, embossing 1, no displacement of a mid texture: 1.5 TG x source.
    MP_LoadTexture(18, 8, 8, 3, 0);
    u8* t = static_cast<u8*>(MP_GetTexturePixels(18));
    for (int i = 0; i < 64; ++i) t[3 * i] = 128, t[3 * i + 1] = 100, t[3 * i + 2] = 128;
    const std::vector<u16> grey = Uniform(w, h, 20000, 30000, 40000);
    const RgbReliefKind& paper = kRgbReliefKinds[0];
    std::vector<u16> out = RunDriver(paper.d, w, h, grey, RgbReliefParams(paper, 1.0f, 0.0f));
    const float tg = 100.0f * 256.0f / 65535.0f;
    EXPECT_NEAR(out[30], 1.5f * tg * 20000.0f, 2.0f);
    EXPECT_NEAR(out[31], 1.5f * tg * 30000.0f, 2.0f);
    // A red tint reddens: factors 1.5, 0.501, 0.501.
    Params red = RgbReliefParams(paper, 1.0f, 0.0f);
    red.p[3][3] = red.p[3][4] = 0.0f;
    out = RunDriver(paper.d, w, h, grey, red);
    EXPECT_NEAR(out[31], 0.501f * tg * 30000.0f, 3.0f);
    // Puzzle: a flat texel under the light (0.9, 0.1) at embossing 0.5: about 0.909.
    MP_LoadTexture(33, 8, 8, 3, 0);
    t = static_cast<u8*>(MP_GetTexturePixels(33));
    for (int i = 0; i < 64; ++i) t[3 * i] = 128, t[3 * i + 1] = 0, t[3 * i + 2] = 128;
    Params pz = FilterParams();
    pz.p[2][0] = 0.5f;
    pz.p[3][0] = 0.9f;
    pz.p[3][1] = 0.1f;
    pz.p[4][1] = 100.0f;
    out = RunDriver(MP_calcPixelStructurePuzzle, w, h, grey, pz);
    EXPECT_NEAR(out[30] / 20000.0f, 0.909f, 0.003f);
}

TEST_F(ReliefRGB, ContractAndRunByName) {
    for (const RgbReliefKind& k : kRgbReliefKinds) {
        SCOPED_TRACE(k.name);
        for (int regions : {0, 1}) {
            Params p = RgbReliefParams(k, 0.7f, 0.4f);
            if (regions) {
                CentreRegion(&p, k.geometrySlot);
                p.p[k.comboSlot][1] = 60.0f;
            }
            ExpectTexturedDriverContract(k.d, p, [&k] { RgbReliefFill(k.first); });
            ExpectRunsByName(k.name, k.d, p);
        }
    }
}

// Displacements far past the sliders (from a preset file, say), and one that is not a number:
// every vector level gives the plain loop's samples, and no position leaves the picture (the
// rows' shortcut for steps far from every edge must not take such a run for one).
TEST_F(ReliefRGB, DisplacementsPastTheSlidersEqualThePlainOnes) {
    const int w = 97, h = 61;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 11u);
    for (const RgbReliefKind* k : {&kRgbReliefKinds[0], &kRgbReliefKinds[1], &kRgbReliefKinds[4]}) {
        for (int slot = k->first; slot <= k->last; ++slot) RgbReliefFill(slot);
        for (float d : {4.0f, 1e6f, 1e30f, -1e30f, std::numeric_limits<float>::quiet_NaN()}) {
            SCOPED_TRACE(std::string(k->name) + " " + std::to_string(d));
            Params p = RgbReliefParams(*k, 0.5f, 0.5f);
            p.p[k->blurSlot >= 0 ? k->blurSlot : k->embossSlot][0] = d;
            ExpectEveryLevelGivesThePlain(k->d, w, h, src, p);
        }
        MP_FreeAllTextures();
    }
}
