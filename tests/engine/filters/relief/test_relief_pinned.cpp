// The texture reliefs (cloth, linen, cracks), the micro-structure, structure light, structure
// toning, glow and laser pinned bit for bit: each case on an odd-sized
// photo-like picture with a noise texture gives the recorded output hash on 1 thread and on 8
// threads, in place and with two buffers, with the wide vector paths on and off (the sanitizer
// builds run fewer of these; see TestThreadCounts and TestSimdLevels).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "../filter_test_util.h"
#include "../pin_runner.h"
#include "../pin_test_util.h"
#include "core/mp_simd_level.h"
#include "framework/mp_drivers.h"
#include "test_simd_levels.h"
#include "test_threads.h"

namespace {

struct ReliefPinCase {
    const char* name;
    FilterDriver driver;
    void (*setup)(Params*);
    int w, h;
};

// An 8-bit RGB noise texture of w x h in `slot`, smooth in green (the relief's channel).
void reliefPinTexture(int slot, int w, int h) {
    MP_LoadTexture(slot, w, h, 3, 0);
    u8* t = static_cast<u8*>(MP_GetTexturePixels(slot));
    uint32_t r = (uint32_t)slot * 2654435761u;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            r = r * 1664525u + 1013904223u;
            u8* p = t + ((size_t)y * w + x) * 3;
            p[0] = (u8)(r >> 24);
            p[1] = (u8)std::clamp(128 + (int)(90.0f * std::sin((float)x * 0.7f) * std::cos((float)y * 0.5f)) +
                                      (int)(r >> 28) - 8,
                                  0, 255);
            p[2] = (u8)(r >> 16);
        }
}

// An RGB48 light texture of w x h in `slot`: colour gradients with noise.
void reliefPinLightTexture(int slot, int w, int h) {
    MP_LoadTexture(slot, w, h, 6, 0);
    u16* t = static_cast<u16*>(MP_GetTexturePixels(slot));
    uint32_t r = 77;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            r = r * 1664525u + 1013904223u;
            u16* p = t + ((size_t)y * w + x) * 3;
            p[0] = (u16)std::clamp(x * 1400 + (int)(r >> 22), 0, 65535);
            p[1] = (u16)std::clamp(y * 1500 + (int)(r >> 23), 0, 65535);
            p[2] = (u16)((x * y * 37 + (int)(r >> 26)) & 0xFFFF);
        }
}

void reliefPinTextures() {
    reliefPinLightTexture(110, 45, 37);
    reliefPinLightTexture(140, 33, 29);
    reliefPinTexture(600, 40, 30);
    reliefPinTexture(930, 36, 44);
    reliefPinTexture(4, 37, 29);
    reliefPinTexture(5, 16, 16);
    reliefPinTexture(11, 41, 23);
    reliefPinTexture(46, 32, 45);
    for (int k = 0; k < 7; ++k) reliefPinTexture(1000 + k, 33, 27);
}

// Scale, embossing, displacement, the layer effect; "Typ" in slot 0.
void reliefPinSliders(Params* p, float typ, float scale, float emboss, float shift) {
    p->p[0][0] = typ;
    p->p[1][0] = scale;
    p->p[2][0] = emboss;
    p->p[3][0] = shift;
    p->p[4][1] = 100.0f;
}

// Micro-structure: overall strength, the seven layer strengths, the layer effect in slot 9.
void reliefPinMicro(Params* p, float strength, float layers) {
    p->p[1][0] = strength;
    for (int k = 2; k <= 8; ++k) p->p[k][0] = layers;
    p->p[9][1] = 100.0f;
}

// Structure light: intensity, hue shift, saturation shift, position; a rising curve over the
// luminance in slot 5, the layer effect in slot 6.
void reliefPinLight(Params* p, float intensity, float hue, float saturation, float px, float py) {
    p->p[1][0] = intensity;
    p->p[2][0] = hue;
    p->p[3][0] = saturation;
    p->p[4][0] = px, p->p[4][1] = py;
    for (int k = 0; k < 6; ++k) p->p[5][2 * k] = 0.2f * (float)k, p->p[5][2 * k + 1] = 0.3f + 0.1f * (float)k;
    p->p[6][1] = 100.0f;
}

// Structure toning: intensity, turn, hue and saturation shifts, shadow and highlight pulls; a
// masking curve in slot 7 that is 0 in the deep shadows, the layer effect in slot 8.
void reliefPinTone(Params* p, float intensity, float turn, float hue, float saturation) {
    p->p[1][0] = intensity;
    p->p[2][0] = turn;
    p->p[3][0] = hue;
    p->p[4][0] = saturation;
    p->p[5][0] = 0.3f;
    p->p[6][0] = 0.2f;
    const float curve[6] = {0.0f, 0.0f, 0.3f, 0.6f, 0.8f, 1.0f};
    for (int k = 0; k < 6; ++k) p->p[7][2 * k] = 0.2f * (float)k, p->p[7][2 * k + 1] = curve[k];
    p->p[8][1] = 100.0f;
}

// Glow and laser: size, turn, intensity, aura or hue, saturation, position; the curve in slot 7,
// the layer effect in slot 8.
void reliefPinGlow(Params* p, bool laser, float size, float turn, float px, float py) {
    p->p[1][0] = size;
    p->p[2][0] = turn;
    p->p[3][0] = 0.6f;
    p->p[4][0] = laser ? 0.15f : 0.7f;
    p->p[5][0] = 0.7f;
    p->p[6][0] = px, p->p[6][1] = py;
    for (int k = 0; k < 6; ++k) p->p[7][2 * k] = 0.2f * (float)k, p->p[7][2 * k + 1] = 1.0f;
    p->p[8][1] = 100.0f;
}

const ReliefPinCase kReliefPinCases[] = {
    {"Cloth", MP_calcPixelStructureCloth, [](Params* p) { reliefPinSliders(p, 0.0f, 0.1f, 0.5f, 0.25f); }, 97, 75},
    {"ClothSecond", MP_calcPixelStructureCloth, [](Params* p) { reliefPinSliders(p, 1.0f / 6.0f, 0.9f, 1.0f, 1.0f); },
     83, 61},
    {"ClothRegion", MP_calcPixelStructureCloth,
     [](Params* p) { reliefPinSliders(p, 0.0f, 0.3f, 0.7f, 0.5f), CentreRegion(p, 5); }, 61, 47},
    {"ClothBlend", MP_calcPixelStructureCloth,
     [](Params* p) { reliefPinSliders(p, 0.0f, 0.5f, 0.3f, 0.1f), p->p[4][0] = 3.0f, p->p[4][1] = 60.0f; }, 61, 47},
    {"Linen", MP_calcPixelStructureLinen, [](Params* p) { reliefPinSliders(p, 0.0f, 0.6f, 0.9f, 0.4f); }, 97, 75},
    {"Crack", MP_calcPixelStructureCrack,
     [](Params* p) { reliefPinSliders(p, 0.0f, 0.2f, 0.4f, 0.8f), p->previewscalingfactor = 0.6f; }, 64, 40},
    {"Micro", MP_calcPixelAddMicroStructure, [](Params* p) { reliefPinMicro(p, 0.5f, 0.5f); }, 97, 75},
    {"MicroStrong", MP_calcPixelAddMicroStructure,
     [](Params* p) { reliefPinMicro(p, 1.0f, 0.9f), p->p[3][0] = 0.0f, p->p[6][0] = 0.0f; }, 83, 61},
    {"MicroRegion", MP_calcPixelAddMicroStructure,
     [](Params* p) { reliefPinMicro(p, 0.7f, 0.6f), CentreRegion(p, 10); }, 61, 47},
    {"Light", MP_calcPixelStructureLight, [](Params* p) { reliefPinLight(p, 0.7f, 0.5f, 0.5f, 0.5f, 0.5f); }, 97, 75},
    {"LightShifted", MP_calcPixelStructureLight,
     [](Params* p) { reliefPinLight(p, 1.0f, 0.8f, 0.8f, 0.3f, 0.6f); }, 83, 61},
    {"LightDesaturated", MP_calcPixelStructureLight,
     [](Params* p) { reliefPinLight(p, 0.4f, 0.1f, 0.2f, 0.7f, 0.2f); }, 64, 40},
    {"LightRegion", MP_calcPixelStructureLight,
     [](Params* p) { reliefPinLight(p, 0.6f, 0.3f, 0.6f, 0.5f, 0.5f), CentreRegion(p, 7); }, 61, 47},
    {"Tone", MP_calcPixelStructureTone, [](Params* p) { reliefPinTone(p, 0.5f, 0.4f, 0.5f, 0.5f); }, 97, 75},
    {"ToneShifted", MP_calcPixelStructureTone, [](Params* p) { reliefPinTone(p, 0.9f, 0.1f, 0.85f, 0.8f); }, 83,
     61},
    {"ToneDesaturated", MP_calcPixelStructureTone, [](Params* p) { reliefPinTone(p, 0.3f, 0.7f, 0.1f, 0.2f); }, 64,
     40},
    {"ToneRegion", MP_calcPixelStructureTone,
     [](Params* p) { reliefPinTone(p, 0.6f, 0.5f, 0.3f, 0.6f), CentreRegion(p, 9); }, 61, 47},
    {"Glow", MP_calcPixelStructureGlow, [](Params* p) { reliefPinGlow(p, false, 0.25f, 0.5f, 0.5f, 0.5f); }, 97, 75},
    {"GlowOffCentre", MP_calcPixelStructureGlow,
     [](Params* p) { reliefPinGlow(p, false, 0.1f, 0.3f, 0.8f, 0.3f); }, 83, 61},
    {"Laser", MP_calcPixelStructureLaser, [](Params* p) { reliefPinGlow(p, true, 0.0f, 0.0f, 0.5f, 0.5f); }, 97, 75},
    {"LaserTurned", MP_calcPixelStructureLaser,
     [](Params* p) { reliefPinGlow(p, true, 0.6f, 0.2f, 0.5f, 0.5f); }, 83, 61},
    // Rows of whole sixteen-pixel blocks and rows shorter than one block.
    {"MicroBlocks", MP_calcPixelAddMicroStructure, [](Params* p) { reliefPinMicro(p, 0.8f, 0.7f); }, 32, 21},
    {"MicroNarrow", MP_calcPixelAddMicroStructure, [](Params* p) { reliefPinMicro(p, 0.6f, 0.8f); }, 13, 9},
    {"ClothBlocks", MP_calcPixelStructureCloth, [](Params* p) { reliefPinSliders(p, 0.0f, 0.4f, 0.6f, 0.3f); }, 48,
     19},
    {"ToneBlocks", MP_calcPixelStructureTone, [](Params* p) { reliefPinTone(p, 0.7f, 0.3f, 0.6f, 0.4f); }, 32, 17},
    // A picture narrower than the texture: sixteen pixels span more texels than one window.
    {"ToneNarrow", MP_calcPixelStructureTone, [](Params* p) { reliefPinTone(p, 0.8f, 0.0f, 0.7f, 0.6f); }, 17, 15},
    // A flat masking curve (one value for every pixel).
    {"ToneFlatCurve", MP_calcPixelStructureTone,
     [](Params* p) { reliefPinTone(p, 0.6f, 0.2f, 0.3f, 0.7f), FlatCurve(p, 7, 0.8f); }, 45, 19},
    {"ToneWholeCurve", MP_calcPixelStructureTone,
     [](Params* p) { reliefPinTone(p, 0.7f, 0.6f, 0.2f, 0.9f), FlatCurve(p, 7, 1.0f); }, 83, 21},
    {"LightFlatCurve", MP_calcPixelStructureLight,
     [](Params* p) { reliefPinLight(p, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f), FlatCurve(p, 5, 0.8f); }, 131, 37},
    {"LightFlatCurveShifted", MP_calcPixelStructureLight,
     [](Params* p) { reliefPinLight(p, 0.9f, 0.15f, 0.75f, 0.2f, 0.7f), FlatCurve(p, 5, 1.0f); }, 67, 23},
    // Wide and low pictures: the texture rows wrap many times along a row, sixteen pixels of the
    // second span more texels than one window.
    {"MicroWrapped", MP_calcPixelAddMicroStructure, [](Params* p) { reliefPinMicro(p, 0.9f, 0.8f); }, 403, 30},
    {"MicroFast", MP_calcPixelAddMicroStructure, [](Params* p) { reliefPinMicro(p, 0.7f, 0.9f); }, 601, 4},
};
constexpr size_t kReliefPinCount = sizeof(kReliefPinCases) / sizeof(kReliefPinCases[0]);

std::vector<u16> reliefPinPicture(int w, int h) { return PinGradientPicture(w, h, 1913u); }

// Recorded hashes (two buffers, in place), in table order, taken from the plain per-pixel
// implementation.
const uint64_t kReliefPinHashes[][2] = {
    {0x27e1efc215a3904eull, 0x27e1efc215a3904eull},  // Cloth
    {0x102252b6f0030d52ull, 0x102252b6f0030d52ull},  // ClothSecond
    {0xbf57bedbac035932ull, 0xbf57bedbac035932ull},  // ClothRegion
    {0x2f122cddc9ea6859ull, 0x2f122cddc9ea6859ull},  // ClothBlend
    {0x51bceb33124510d9ull, 0x51bceb33124510d9ull},  // Linen
    {0xb6d1fec35e68899dull, 0xb6d1fec35e68899dull},  // Crack
    {0x2c5490881a1e1323ull, 0x2c5490881a1e1323ull},  // Micro
    {0xc60e2fc978d06791ull, 0xc60e2fc978d06791ull},  // MicroStrong
    {0x37b29d1f4253ca89ull, 0x37b29d1f4253ca89ull},  // MicroRegion
    {0x8a6fd1dfcfd477f3ull, 0x8a6fd1dfcfd477f3ull},  // Light
    {0xbdbeeadc2b185aa6ull, 0xbdbeeadc2b185aa6ull},  // LightShifted
    {0x188d4a6fae956695ull, 0x188d4a6fae956695ull},  // LightDesaturated
    {0x905ea55c99d442d2ull, 0x905ea55c99d442d2ull},  // LightRegion
    {0xca57ed6be3b038a4ull, 0xca57ed6be3b038a4ull},  // Tone
    {0x2e6b5ce44b55f0ccull, 0x2e6b5ce44b55f0ccull},  // ToneShifted
    {0xdf5d2dc29ddf2d51ull, 0xdf5d2dc29ddf2d51ull},  // ToneDesaturated
    {0x17d2f48081c39891ull, 0x17d2f48081c39891ull},  // ToneRegion
    {0x08241775f1f0f4ceull, 0x08241775f1f0f4ceull},  // Glow
    {0x6fccb9cb9f9108eeull, 0x6fccb9cb9f9108eeull},  // GlowOffCentre
    {0xdf8c96ff22ea03f3ull, 0xdf8c96ff22ea03f3ull},  // Laser
    {0x2c7125f1d50e6d1bull, 0x2c7125f1d50e6d1bull},  // LaserTurned
    {0xbac0221ec3c444baull, 0xbac0221ec3c444baull},  // MicroBlocks
    {0x1d0a79b0542a4164ull, 0x1d0a79b0542a4164ull},  // MicroNarrow
    {0x659845d9bd44b853ull, 0x659845d9bd44b853ull},  // ClothBlocks
    {0x91ed35cd2442e811ull, 0x91ed35cd2442e811ull},  // ToneBlocks
    {0x879df58fe85c500cull, 0x879df58fe85c500cull},  // ToneNarrow
    {0xd6c092d0dded9cd3ull, 0xd6c092d0dded9cd3ull},  // ToneFlatCurve
    {0xc91d814d442b56d0ull, 0xc91d814d442b56d0ull},  // ToneWholeCurve
    {0x2388f9197545d98dull, 0x2388f9197545d98dull},  // LightFlatCurve
    {0x29b9788674aa4670ull, 0x29b9788674aa4670ull},  // LightFlatCurveShifted
    {0x3808fc7eeefe19caull, 0x3808fc7eeefe19caull},  // MicroWrapped
    {0xc71679bf3563c5a3ull, 0xc71679bf3563c5a3ull},  // MicroFast
};

class ReliefPinned : public PinFixture {
protected:
    void TearDown() override {
        PinFixture::TearDown();
        MP_FreeAllTextures();
    }
};

}  // namespace

TEST_F(ReliefPinned, OutputsEqualTheRecordedOnesOnEveryPath) {
    PinHashTable hashes(kReliefPinHashes, kReliefPinCount);
    for (size_t k = 0; k < kReliefPinCount; ++k) {
        const auto& pc = kReliefPinCases[k];
        const std::vector<u16> src = reliefPinPicture(pc.w, pc.h);
        Params p = FilterParams();
        pc.setup(&p);
        std::vector<u16> first, firstInPlace;
        ASSERT_TRUE(PinRunEveryPath(pc.name, pc.driver, pc.w, pc.h, src, p, reliefPinTextures, &first, &firstInPlace));
        EXPECT_NE(first, src) << pc.name << " must change the picture";
        hashes.Check(k, pc.name, first, firstInPlace);
    }
}

// Samples at the ends and the middle of the 16-bit range (0, 1, 32767, 32768, 65534, 65535 and
// noise) read by the displaced blend of the reliefs: the blend's integers stay those recorded
// on every path where the weights meet full-scale samples.
TEST_F(ReliefPinned, ReliefsKeepTheirOutputOnFullScaleSamples) {
    struct Case {
        const char* name;
        FilterDriver driver;
        float scale, emboss, shift;
        int w, h;
    };
    const Case cases[] = {
        {"ClothFullScale", MP_calcPixelStructureCloth, 0.2f, 0.8f, 0.6f, 67, 23},
        {"CrackFullScale", MP_calcPixelStructureCrack, 0.7f, 0.0f, 0.15f, 50, 17},
    };
    const uint64_t recorded[][2] = {
        {0xc2deb39f942148b2ull, 0xc2deb39f942148b2ull},  // ClothFullScale
        {0x4d265f4e0532179cull, 0x4d265f4e0532179cull},  // CrackFullScale
    };
    PinHashTable hashes(recorded, sizeof cases / sizeof cases[0]);
    const u16 ends[6] = {0, 1, 32767, 32768, 65534, 65535};
    for (size_t k = 0; k < sizeof cases / sizeof cases[0]; ++k) {
        const Case& pc = cases[k];
        std::vector<u16> src((size_t)pc.w * pc.h * 3);
        uint32_t r = 4242u + (uint32_t)k;
        for (u16& s : src) {
            r = r * 1664525u + 1013904223u;
            s = (r >> 29) < 6 ? ends[r >> 29] : (u16)(r >> 8);
        }
        Params p = FilterParams();
        reliefPinSliders(&p, 0.0f, pc.scale, pc.emboss, pc.shift);
        std::vector<u16> first, firstInPlace;
        ASSERT_TRUE(PinRunEveryPath(pc.name, pc.driver, pc.w, pc.h, src, p, reliefPinTextures, &first, &firstInPlace));
        hashes.Check(k, pc.name, first, firstInPlace);
    }
}
