// The colour reliefs (stone, puzzle, paper, metal, wave) pinned bit for bit on pictures one pixel
// wide and of 7, 8, 9, 15, 16, 17, 18, 20, 21, 22, 26, 31, 44, 46, 61, 601 and 1732 pixels (below,
// at and above the eight- and sixteen-pixel steps, with tails of every length), with noise
// textures narrower than the picture and far wider, at the bench's settings and at settings that
// switch paths or clip (no embossing, full and over-full embossing, a wide displacement, a light
// past its range), and the mixing path (opacity below 100 and a centre region): every vector
// level, 1 and 8 threads, two buffers and in place, poisoned output blocks. The hashes were taken
// from the per-pixel loops.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

#include "../filter_test_util.h"
#include "../pin_runner.h"
#include "../pin_test_util.h"
#include "framework/mp_drivers.h"

namespace {

// An 8-bit RGB noise texture of w x h in `slot`, every fifth column and seventh row dark (the
// stone's and the reliefs' extremes next to noise).
void rgbReliefPinTexture(int slot, int w, int h) {
    MP_LoadTexture(slot, w, h, 3, 0);
    u8* px = static_cast<u8*>(MP_GetTexturePixels(slot));
    u32 r = (u32)w * 2654435761u + (u32)h * 40503u + (u32)slot;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                r = r * 1664525u + 1013904223u;
                px[((size_t)y * w + x) * 3 + c] = (x % 5 == 0 || y % 7 == 0) ? (u8)((r >> 28) & 7) : (u8)(r >> 24);
            }
}

// The pin texture with its left half flat at red 15, blue 64: at the puzzle's bench settings every
// pixel there has the light table index 53173, whose entry (powf of the index's square) is not the
// rounded square times 1.2.
void rgbReliefMidpointTexture(int slot, int w, int h) {
    rgbReliefPinTexture(slot, w, h);
    u8* px = static_cast<u8*>(MP_GetTexturePixels(slot));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w / 2; ++x) {
            u8* t = px + ((size_t)y * w + x) * 3;
            t[0] = 15, t[1] = 128, t[2] = 64;
        }
}

// The pin texture with stripes of three texel columns out of seven at red 15, blue 64 (as
// rgbReliefMidpointTexture): the pixels inside a stripe have the light table index near a midpoint,
// so the steps that read the table fall on every lane position and on either half of a step.
void rgbReliefMidpointStripesTexture(int slot, int w, int h) {
    rgbReliefPinTexture(slot, w, h);
    u8* px = static_cast<u8*>(MP_GetTexturePixels(slot));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (x % 7 >= 3) continue;
            u8* t = px + ((size_t)y * w + x) * 3;
            t[0] = 15, t[1] = 128, t[2] = 64;
        }
}

enum RgbReliefPinKind { kPinStone, kPinPuzzle, kPinPaper, kPinMetal, kPinWave };

struct RgbReliefPinFilter {
    FilterDriver d;
    int slot, combo, geometry;
};
const RgbReliefPinFilter kRgbReliefPinFilters[] = {
    {MP_calcPixelStructureStone, 200, 6, 7},
    {MP_calcPixelStructurePuzzle, 33, 4, 5},
    {MP_calcPixelStructurePaper, 18, 4, 5},
    {MP_calcPixelStructureMetal, 25, 5, 6},
    {MP_calcPixelStructureWave, 400, 4, 5},
};

// The bench's settings of each relief.
void rgbReliefBenchSettings(RgbReliefPinKind kind, Params* p) {
    switch (kind) {
        case kPinStone:
            p->p[1][0] = 0.25f, p->p[2][0] = 0.5f, p->p[3][0] = 0.25f, p->p[4][0] = 0.3f;
            p->p[5][0] = p->p[5][1] = 0.5f;
            break;
        case kPinPuzzle: p->p[2][0] = 0.5f, p->p[3][0] = 0.9f, p->p[3][1] = 0.1f; break;
        case kPinPaper: p->p[1][0] = 0.1f, p->p[2][0] = 0.5f, p->p[3][2] = p->p[3][3] = p->p[3][4] = 1.0f; break;
        case kPinMetal:
            p->p[1][0] = 0.1f, p->p[2][0] = 0.5f, p->p[3][0] = 0.25f;
            p->p[4][0] = 0.75f, p->p[4][1] = 0.25f;
            break;
        case kPinWave: p->p[1][0] = 0.5f, p->p[2][0] = 0.5f, p->p[3][0] = 0.75f, p->p[3][1] = 0.25f; break;
    }
}

// A reddish tint: the three channels' factors differ.
void rgbReliefPaperTint(Params* p) { p->p[3][3] = 0.6f, p->p[3][4] = 0.3f; }
// A yellowish tint: red's and green's factors equal, blue's not.
void rgbReliefPaperYellow(Params* p) { p->p[3][4] = 0.4f; }

// The puzzle's light at (3, -2).
void rgbReliefFarLight(Params* p) { p->p[3][0] = 3.0f, p->p[3][1] = -2.0f; }

struct RgbReliefPinCase {
    const char* name;
    RgbReliefPinKind kind;
    int w, h;
    int tw, th;  // texture size
    // Changes to the bench's settings: the slider `slot` (-1 none) set to `value`.
    int slot;
    float value;
    bool mixed = false;                  // opacity 60 and a centre region
    void (*more)(Params*) = nullptr;  // further changes
    void (*texture)(int slot, int w, int h) = rgbReliefPinTexture;
};

const RgbReliefPinCase kRgbReliefPinCases[] = {
    // Stone: embossing p[2], displacement p[3] (20 px a unit), scale p[1].
    {"StoneOne", kPinStone, 1, 9, 40, 30, -1, 0},
    {"StoneSeven", kPinStone, 7, 7, 40, 30, -1, 0},
    {"StoneEight", kPinStone, 8, 7, 40, 30, -1, 0},
    {"StoneNine", kPinStone, 9, 7, 40, 30, -1, 0},
    {"StoneFifteen", kPinStone, 15, 9, 40, 30, -1, 0},
    {"StoneSixteen", kPinStone, 16, 9, 40, 30, -1, 0},
    {"StoneSeventeen", kPinStone, 17, 13, 40, 30, -1, 0},
    {"StoneThirtyOne", kPinStone, 31, 11, 40, 30, -1, 0},
    {"StoneSixtyOne", kPinStone, 61, 19, 40, 30, -1, 0},
    {"StoneWide", kPinStone, 601, 7, 320, 40, -1, 0},
    {"StoneWideTexture", kPinStone, 61, 19, 700, 30, -1, 0},
    {"StoneFineScale", kPinStone, 601, 7, 512, 512, 1, 1.0f},
    {"StoneNoEmboss", kPinStone, 61, 19, 40, 30, 2, 0.0f},
    {"StoneFullEmboss", kPinStone, 61, 19, 40, 30, 2, 1.0f},
    {"StoneOverEmboss", kPinStone, 61, 19, 40, 30, 2, 1.6f},
    {"StoneNoShift", kPinStone, 61, 19, 40, 30, 3, 0.0f},
    {"StoneFarShift", kPinStone, 61, 19, 40, 30, 3, 1.0f},
    {"StoneBackShift", kPinStone, 61, 19, 40, 30, 3, -0.6f},
    {"StoneMixed", kPinStone, 61, 19, 40, 30, -1, 0, true},
    // Puzzle: embossing p[2] (the light table's exponent), light p[3].
    {"PuzzleOne", kPinPuzzle, 1, 9, 40, 30, -1, 0},
    {"PuzzleSeven", kPinPuzzle, 7, 7, 40, 30, -1, 0},
    {"PuzzleEight", kPinPuzzle, 8, 7, 40, 30, -1, 0},
    {"PuzzleNine", kPinPuzzle, 9, 7, 40, 30, -1, 0},
    {"PuzzleFifteen", kPinPuzzle, 15, 9, 40, 30, -1, 0},
    {"PuzzleSixteen", kPinPuzzle, 16, 9, 40, 30, -1, 0},
    {"PuzzleSeventeen", kPinPuzzle, 17, 13, 40, 30, -1, 0},
    {"PuzzleThirtyOne", kPinPuzzle, 31, 11, 40, 30, -1, 0},
    {"PuzzleSixtyOne", kPinPuzzle, 61, 19, 40, 30, -1, 0},
    {"PuzzleWide", kPinPuzzle, 601, 7, 320, 40, -1, 0},
    {"PuzzleWideTexture", kPinPuzzle, 61, 19, 700, 30, -1, 0},
    {"PuzzleBenchTexture", kPinPuzzle, 601, 7, 1024, 768, -1, 0},
    {"PuzzleNoEmboss", kPinPuzzle, 61, 19, 40, 30, 2, 0.0f},
    {"PuzzleSteep", kPinPuzzle, 61, 19, 40, 30, 2, 1.5f},
    {"PuzzleNegative", kPinPuzzle, 61, 19, 40, 30, 2, -0.3f},
    {"PuzzleFarLight", kPinPuzzle, 61, 19, 40, 30, 3, 3.0f},
    {"PuzzleMixed", kPinPuzzle, 61, 19, 40, 30, -1, 0, true},
    // Paper: scale p[1], embossing and displacement p[2], tint p[3][2..4].
    {"PaperOne", kPinPaper, 1, 9, 40, 30, -1, 0},
    {"PaperSeven", kPinPaper, 7, 7, 40, 30, -1, 0},
    {"PaperEight", kPinPaper, 8, 7, 40, 30, -1, 0},
    {"PaperNine", kPinPaper, 9, 7, 40, 30, -1, 0},
    {"PaperFifteen", kPinPaper, 15, 9, 40, 30, -1, 0},
    {"PaperSixteen", kPinPaper, 16, 9, 40, 30, -1, 0},
    {"PaperSeventeen", kPinPaper, 17, 13, 40, 30, -1, 0},
    {"PaperThirtyOne", kPinPaper, 31, 11, 40, 30, -1, 0},
    {"PaperSixtyOne", kPinPaper, 61, 19, 40, 30, -1, 0},
    {"PaperWide", kPinPaper, 601, 7, 320, 40, -1, 0},
    {"PaperWideTexture", kPinPaper, 61, 19, 700, 30, -1, 0},
    {"PaperBenchTexture", kPinPaper, 601, 7, 512, 512, -1, 0},
    {"PaperNoEmboss", kPinPaper, 61, 19, 40, 30, 2, 0.0f},
    {"PaperFullEmboss", kPinPaper, 61, 19, 40, 30, 2, 1.0f},
    {"PaperOverEmboss", kPinPaper, 61, 19, 40, 30, 2, 1.7f},
    {"PaperTinted", kPinPaper, 61, 19, 40, 30, 2, 0.8f, false, rgbReliefPaperTint},
    {"PaperMixed", kPinPaper, 61, 19, 40, 30, -1, 0, true},
    // Metal: embossing p[2], displacement p[3], light p[4].
    {"MetalOne", kPinMetal, 1, 9, 40, 30, -1, 0},
    {"MetalNine", kPinMetal, 9, 7, 40, 30, -1, 0},
    {"MetalSeventeen", kPinMetal, 17, 13, 40, 30, -1, 0},
    {"MetalSixtyOne", kPinMetal, 61, 19, 40, 30, -1, 0},
    {"MetalWide", kPinMetal, 601, 7, 320, 40, -1, 0},
    {"MetalWideTexture", kPinMetal, 61, 19, 700, 30, -1, 0},
    {"MetalFullEmboss", kPinMetal, 61, 19, 40, 30, 2, 1.0f},
    {"MetalFarLight", kPinMetal, 61, 19, 40, 30, 4, 3.0f},
    {"MetalMixed", kPinMetal, 61, 19, 40, 30, -1, 0, true},
    // Wave: embossing p[1], displacement p[2], light p[3].
    {"WaveOne", kPinWave, 1, 9, 40, 30, -1, 0},
    {"WaveNine", kPinWave, 9, 7, 40, 30, -1, 0},
    {"WaveSeventeen", kPinWave, 17, 13, 40, 30, -1, 0},
    {"WaveSixtyOne", kPinWave, 61, 19, 40, 30, -1, 0},
    {"WaveWide", kPinWave, 601, 7, 320, 40, -1, 0},
    {"WaveWideTexture", kPinWave, 61, 19, 700, 30, -1, 0},
    {"WaveSmallShift", kPinWave, 61, 19, 40, 30, 2, 0.02f},
    {"WaveFarLight", kPinWave, 61, 19, 40, 30, 3, 3.0f},
    {"WaveMixed", kPinWave, 61, 19, 40, 30, -1, 0, true},
    // Pictures tall enough that neighbouring pixels share texels (the rows read the line through
    // a window), and the stone's texture moved off centre.
    {"StoneSquare", kPinStone, 61, 61, 40, 30, -1, 0},
    {"StoneTall", kPinStone, 131, 97, 64, 64, -1, 0},
    {"StoneTallMoved", kPinStone, 131, 97, 64, 64, 5, 0.9f},
    {"PuzzleTall", kPinPuzzle, 131, 97, 64, 64, -1, 0},
    {"PaperSquare", kPinPaper, 61, 61, 40, 30, -1, 0},
    {"PaperTall", kPinPaper, 131, 97, 64, 64, -1, 0},
    {"MetalTall", kPinMetal, 131, 97, 64, 64, -1, 0},
    {"WaveTall", kPinWave, 131, 97, 64, 64, -1, 0},
    // Just over one texel a pixel: eight pixels' texels fill a window of eight entries, or just not.
    {"StoneNearOne", kPinStone, 61, 61, 73, 30, -1, 0},
    {"PuzzleNearOne", kPinPuzzle, 131, 19, 138, 30, -1, 0},
    {"PaperNearOne", kPinPaper, 61, 61, 43, 30, -1, 0},
    // A light so far off that some texels face away from it (factor 0), with the light table at
    // 1.2 everywhere (no embossing) and rising.
    {"PuzzleUnlitFlat", kPinPuzzle, 131, 19, 64, 30, 2, 0.0f, false, rgbReliefFarLight},
    {"PuzzleUnlit", kPinPuzzle, 131, 19, 64, 30, 2, 0.5f, false, rgbReliefFarLight},
    // The puzzle's texture repeated across the picture (its last texel's pair wraps to the first).
    {"PuzzleScaled", kPinPuzzle, 131, 19, 40, 30, 1, 0.4f},
    // Without displacement on a width of whole steps: the last step of the last row reads the
    // picture's last pixel (its eight samples of the lower row would pass the picture's end).
    {"StoneNoShiftWhole", kPinStone, 64, 19, 40, 30, 3, 0.0f},
    // The puzzle's light table at an exponent of exactly 2 (the bench's embossing) and just off it,
    // and at 2 with texels facing away on a wide picture.
    {"PuzzleNearSquare", kPinPuzzle, 61, 19, 40, 30, 2, 0.50000006f},
    {"PuzzleUnlitWide", kPinPuzzle, 601, 9, 320, 40, -1, 0, false, rgbReliefFarLight},
    {"PuzzleMidpoint", kPinPuzzle, 601, 9, 320, 40, -1, 0, false, nullptr, rgbReliefMidpointTexture},
    // The stone's largest displacement (20 px), and as far the other way (past the slider), on a
    // picture large enough that some steps read far from every edge and others near one.
    {"StoneTallFarShift", kPinStone, 131, 97, 64, 64, 3, 1.0f},
    {"StoneTallFarBack", kPinStone, 131, 97, 64, 64, 3, -1.0f},
    // Textures shorter than the picture: rows sharing a texture row pair, rows of a one-row texture.
    {"PuzzleShortTexture", kPinPuzzle, 61, 40, 40, 5, -1, 0},
    {"PuzzleOneRowTexture", kPinPuzzle, 47, 9, 40, 1, -1, 0},
    // Pixels whose light table index lies near a midpoint scattered over the lanes of a row.
    {"PuzzleMidpointStripes", kPinPuzzle, 601, 9, 320, 40, -1, 0, false, nullptr, rgbReliefMidpointStripesTexture},
    // Pictures of several chunks of columns and, on 8 threads, several bands of rows, with
    // remainders of each, where most steps read far from every edge, at the bench's displacement
    // and at displacements too wide for the rows asked for ahead.
    {"PaperBlocks", kPinPaper, 203, 45, 64, 64, -1, 0},
    {"PaperBlocksFarShift", kPinPaper, 203, 45, 64, 64, 2, 1.2f},
    {"MetalBlocks", kPinMetal, 203, 45, 64, 64, -1, 0},
    {"MetalBlocksFarShift", kPinMetal, 203, 45, 64, 64, 3, 1.0f},
    {"PaperYellow", kPinPaper, 61, 19, 40, 30, -1, 0, false, rgbReliefPaperYellow},
    // The puzzle's rows ending in every remainder of a sixteen-pixel step not met above (2, 4, 5,
    // 6, 10, 12, 14), at the bench's exponent of 2 and off it (factors read from the table), the
    // bench's picture width, a last step whose columns straddle a texel near one texel a pixel,
    // and indexes near a midpoint in the last step.
    {"PuzzleEighteen", kPinPuzzle, 18, 7, 40, 30, -1, 0},
    {"PuzzleTwenty", kPinPuzzle, 20, 9, 40, 30, -1, 0},
    {"PuzzleTwentyOne", kPinPuzzle, 21, 7, 40, 30, -1, 0},
    {"PuzzleTwentyTwo", kPinPuzzle, 22, 7, 40, 30, -1, 0},
    {"PuzzleTwentySix", kPinPuzzle, 26, 11, 40, 30, -1, 0},
    {"PuzzleFortyFour", kPinPuzzle, 44, 7, 40, 30, -1, 0},
    {"PuzzleFortySix", kPinPuzzle, 46, 9, 40, 30, -1, 0},
    {"PuzzleTwentyOffSquare", kPinPuzzle, 20, 9, 40, 30, 2, 0.3f},
    {"PuzzleFortySixOffSquare", kPinPuzzle, 46, 9, 40, 30, 2, 0.8f},
    {"PuzzleBenchWidth", kPinPuzzle, 1732, 5, 1024, 768, -1, 0},
    {"PuzzleNearOneTail", kPinPuzzle, 140, 13, 138, 30, -1, 0},
    {"PuzzleMidpointStripesTail", kPinPuzzle, 604, 9, 320, 40, -1, 0, false, nullptr, rgbReliefMidpointStripesTexture},
    {"PuzzleUnlitTail", kPinPuzzle, 46, 9, 64, 30, -1, 0, false, rgbReliefFarLight},
};
constexpr size_t kRgbReliefPinCount = sizeof(kRgbReliefPinCases) / sizeof(kRgbReliefPinCases[0]);

const uint64_t kRgbReliefPinHashes[][2] = {
    {0xe6f679c48c2b2057ull, 0xe6f679c48c2b2057ull},  // StoneOne
    {0x08a3f6afe1b9550aull, 0x08a3f6afe1b9550aull},  // StoneSeven
    {0x866a341a9d26b119ull, 0x866a341a9d26b119ull},  // StoneEight
    {0xaa30b189a3a0f82eull, 0xaa30b189a3a0f82eull},  // StoneNine
    {0x1e802397e80d747dull, 0x1e802397e80d747dull},  // StoneFifteen
    {0x250c833bd226e260ull, 0x250c833bd226e260ull},  // StoneSixteen
    {0x2f712736d93a45d7ull, 0x2f712736d93a45d7ull},  // StoneSeventeen
    {0x87eb5f04b882c547ull, 0x87eb5f04b882c547ull},  // StoneThirtyOne
    {0xc459a76754f77ab3ull, 0xc459a76754f77ab3ull},  // StoneSixtyOne
    {0xaff90aa58529d7feull, 0xaff90aa58529d7feull},  // StoneWide
    {0x7c8ce9f7756076c2ull, 0x7c8ce9f7756076c2ull},  // StoneWideTexture
    {0xb0701bc58d2fc499ull, 0xb0701bc58d2fc499ull},  // StoneFineScale
    {0x2bd8ce69931104e6ull, 0x2bd8ce69931104e6ull},  // StoneNoEmboss
    {0x473beb83ebb4d675ull, 0x473beb83ebb4d675ull},  // StoneFullEmboss
    {0x3d32afb8c42687d8ull, 0x3d32afb8c42687d8ull},  // StoneOverEmboss
    {0x76d273db1859bb8eull, 0x76d273db1859bb8eull},  // StoneNoShift
    {0xf27d9c053b6c513aull, 0xf27d9c053b6c513aull},  // StoneFarShift
    {0x4e65a1c04380dc9aull, 0x4e65a1c04380dc9aull},  // StoneBackShift
    {0x3954e90f46b96db5ull, 0x3954e90f46b96db5ull},  // StoneMixed
    {0x631603104b558f54ull, 0x631603104b558f54ull},  // PuzzleOne
    {0xf7ce51ad5d4afc9full, 0xf7ce51ad5d4afc9full},  // PuzzleSeven
    {0x5e0627806a223eafull, 0x5e0627806a223eafull},  // PuzzleEight
    {0x920c025bfc3fd8b8ull, 0x920c025bfc3fd8b8ull},  // PuzzleNine
    {0xb86387e589b16e91ull, 0xb86387e589b16e91ull},  // PuzzleFifteen
    {0x2a3375b62e4751d7ull, 0x2a3375b62e4751d7ull},  // PuzzleSixteen
    {0xdb86b1e6c38f0383ull, 0xdb86b1e6c38f0383ull},  // PuzzleSeventeen
    {0xb9c59262f2b2e5daull, 0xb9c59262f2b2e5daull},  // PuzzleThirtyOne
    {0xe04f0802cf4ccabaull, 0xe04f0802cf4ccabaull},  // PuzzleSixtyOne
    {0x9b69178da4c620e7ull, 0x9b69178da4c620e7ull},  // PuzzleWide
    {0x1dc702d88ad0ad46ull, 0x1dc702d88ad0ad46ull},  // PuzzleWideTexture
    {0xec4fd769860eb30cull, 0xec4fd769860eb30cull},  // PuzzleBenchTexture
    {0x6414b3a55f1f9a2full, 0x6414b3a55f1f9a2full},  // PuzzleNoEmboss
    {0x2e97bf2047d936dfull, 0x2e97bf2047d936dfull},  // PuzzleSteep
    {0x731998e818888c69ull, 0x731998e818888c69ull},  // PuzzleNegative
    {0x17bf1fe22287b044ull, 0x17bf1fe22287b044ull},  // PuzzleFarLight
    {0xd5aa93be5a8ec0a0ull, 0xd5aa93be5a8ec0a0ull},  // PuzzleMixed
    {0x576979dc6d22044full, 0x576979dc6d22044full},  // PaperOne
    {0x15b02dbce3253037ull, 0x15b02dbce3253037ull},  // PaperSeven
    {0xc20a4cb391155249ull, 0xc20a4cb391155249ull},  // PaperEight
    {0xdf6fdc5a2f6c6bfcull, 0xdf6fdc5a2f6c6bfcull},  // PaperNine
    {0x11a373068de3ddefull, 0x11a373068de3ddefull},  // PaperFifteen
    {0x8d91420d23eb2b70ull, 0x8d91420d23eb2b70ull},  // PaperSixteen
    {0x82f3e67a9342bdc2ull, 0x82f3e67a9342bdc2ull},  // PaperSeventeen
    {0x032bb6b97a563293ull, 0x032bb6b97a563293ull},  // PaperThirtyOne
    {0x4090e4bd68ffc90cull, 0x4090e4bd68ffc90cull},  // PaperSixtyOne
    {0x34c31977a8cba759ull, 0x34c31977a8cba759ull},  // PaperWide
    {0xa85ba343a802a7c5ull, 0xa85ba343a802a7c5ull},  // PaperWideTexture
    {0xd9fd3039b53ceb9eull, 0xd9fd3039b53ceb9eull},  // PaperBenchTexture
    {0x5bfa1352632228a5ull, 0x5bfa1352632228a5ull},  // PaperNoEmboss
    {0xf1899d1bda6dcf1aull, 0xf1899d1bda6dcf1aull},  // PaperFullEmboss
    {0x29b6938da828e123ull, 0x29b6938da828e123ull},  // PaperOverEmboss
    {0x12da1858e0b38bffull, 0x12da1858e0b38bffull},  // PaperTinted
    {0x46f93162b6465a19ull, 0x46f93162b6465a19ull},  // PaperMixed
    {0xd540dd4060960718ull, 0xd540dd4060960718ull},  // MetalOne
    {0x61c6b63322ccce39ull, 0x61c6b63322ccce39ull},  // MetalNine
    {0x5ca3124c1c302dd9ull, 0x5ca3124c1c302dd9ull},  // MetalSeventeen
    {0x2b25d25b046f1e0full, 0x2b25d25b046f1e0full},  // MetalSixtyOne
    {0x70da7ce81f764669ull, 0x70da7ce81f764669ull},  // MetalWide
    {0xfe612f40a88995b2ull, 0xfe612f40a88995b2ull},  // MetalWideTexture
    {0x52de2b9a039c62deull, 0x52de2b9a039c62deull},  // MetalFullEmboss
    {0x7c24067e7cc51383ull, 0x7c24067e7cc51383ull},  // MetalFarLight
    {0xa3aba74994a017b1ull, 0xa3aba74994a017b1ull},  // MetalMixed
    {0xd24ace78ddf48eedull, 0xd24ace78ddf48eedull},  // WaveOne
    {0xf36e167e67205e91ull, 0xf36e167e67205e91ull},  // WaveNine
    {0x4387867a91545990ull, 0x4387867a91545990ull},  // WaveSeventeen
    {0x2aea3e5287c2f920ull, 0x2aea3e5287c2f920ull},  // WaveSixtyOne
    {0x334d961bfe1e598eull, 0x334d961bfe1e598eull},  // WaveWide
    {0xa47ed2e83f1fb1c8ull, 0xa47ed2e83f1fb1c8ull},  // WaveWideTexture
    {0xadc3ea78d0d51144ull, 0xadc3ea78d0d51144ull},  // WaveSmallShift
    {0x3b33f99baed61a04ull, 0x3b33f99baed61a04ull},  // WaveFarLight
    {0x406c05e3d5a23d61ull, 0x406c05e3d5a23d61ull},  // WaveMixed
    {0xebb8581f6f2aa1c3ull, 0xebb8581f6f2aa1c3ull},  // StoneSquare
    {0x2ed2b48d55bd909eull, 0x2ed2b48d55bd909eull},  // StoneTall
    {0x8c571cae6160a6a3ull, 0x8c571cae6160a6a3ull},  // StoneTallMoved
    {0xff734e890a48e60dull, 0xff734e890a48e60dull},  // PuzzleTall
    {0x8db2e8d5827f91e3ull, 0x8db2e8d5827f91e3ull},  // PaperSquare
    {0x23d1053d70bc08d6ull, 0x23d1053d70bc08d6ull},  // PaperTall
    {0x0b8623be098d10feull, 0x0b8623be098d10feull},  // MetalTall
    {0x48a5450f037d806aull, 0x48a5450f037d806aull},  // WaveTall
    {0x660af30cf87d593bull, 0x660af30cf87d593bull},  // StoneNearOne
    {0x4464d892755045a8ull, 0x4464d892755045a8ull},  // PuzzleNearOne
    {0xeaacf6a49f7d143dull, 0xeaacf6a49f7d143dull},  // PaperNearOne
    {0x90cb5afdc67efe0dull, 0x90cb5afdc67efe0dull},  // PuzzleUnlitFlat
    {0xa6e611b256ae8171ull, 0xa6e611b256ae8171ull},  // PuzzleUnlit
    {0x4d4054a0335c0eadull, 0x4d4054a0335c0eadull},  // PuzzleScaled
    {0xcf5ed6cf0b221e35ull, 0xcf5ed6cf0b221e35ull},  // StoneNoShiftWhole
    {0x066c0876053e996aull, 0x066c0876053e996aull},  // PuzzleNearSquare
    {0xc0c189fc86a5229bull, 0xc0c189fc86a5229bull},  // PuzzleUnlitWide
    {0x4d71bdb0936edc63ull, 0x4d71bdb0936edc63ull},  // PuzzleMidpoint
    {0x90ebe514cc5f4885ull, 0x90ebe514cc5f4885ull},  // StoneTallFarShift
    {0x4cc71d9556b38930ull, 0x4cc71d9556b38930ull},  // StoneTallFarBack
    {0xc03d32a3c46a5ab2ull, 0xc03d32a3c46a5ab2ull},  // PuzzleShortTexture
    {0x94f0f10534781072ull, 0x94f0f10534781072ull},  // PuzzleOneRowTexture
    {0x2a0a5d897013dff8ull, 0x2a0a5d897013dff8ull},  // PuzzleMidpointStripes
    {0x7f9b5519eba7fb91ull, 0x7f9b5519eba7fb91ull},  // PaperBlocks
    {0x502eb8fad7d0ea3cull, 0x502eb8fad7d0ea3cull},  // PaperBlocksFarShift
    {0xbe57d91f8b8b620bull, 0xbe57d91f8b8b620bull},  // MetalBlocks
    {0xdc826f5a1254a86full, 0xdc826f5a1254a86full},  // MetalBlocksFarShift
    {0x2f5325daf7af2549ull, 0x2f5325daf7af2549ull},  // PaperYellow
    {0x38b6ad5e8fcc1541ull, 0x38b6ad5e8fcc1541ull},  // PuzzleEighteen
    {0x8bc28c69dd74fa11ull, 0x8bc28c69dd74fa11ull},  // PuzzleTwenty
    {0x20c2e5d05afed0e9ull, 0x20c2e5d05afed0e9ull},  // PuzzleTwentyOne
    {0xad11e8d9a7ff7ce5ull, 0xad11e8d9a7ff7ce5ull},  // PuzzleTwentyTwo
    {0xb152c2557685d316ull, 0xb152c2557685d316ull},  // PuzzleTwentySix
    {0x1aad6ad8c71e4537ull, 0x1aad6ad8c71e4537ull},  // PuzzleFortyFour
    {0x86520b1449502e17ull, 0x86520b1449502e17ull},  // PuzzleFortySix
    {0xdd4da34440a72571ull, 0xdd4da34440a72571ull},  // PuzzleTwentyOffSquare
    {0x7a6fadd26b0c1372ull, 0x7a6fadd26b0c1372ull},  // PuzzleFortySixOffSquare
    {0x1f9daed340de1d9dull, 0x1f9daed340de1d9dull},  // PuzzleBenchWidth
    {0x1fb30f18d6f34210ull, 0x1fb30f18d6f34210ull},  // PuzzleNearOneTail
    {0x8b0a3aa65bdadbeeull, 0x8b0a3aa65bdadbeeull},  // PuzzleMidpointStripesTail
    {0x35f56b12ef35b179ull, 0x35f56b12ef35b179ull},  // PuzzleUnlitTail
};

class ReliefRgbPins : public PinFixture {
protected:
    void TearDown() override {
        PinFixture::TearDown();
        MP_FreeAllTextures();
    }
};

}  // namespace

TEST_F(ReliefRgbPins, OutputsEqualTheRecordedOnesOnEveryPath) {
    PinHashTable hashes(kRgbReliefPinHashes, kRgbReliefPinCount);
    for (size_t k = 0; k < kRgbReliefPinCount; ++k) {
        const RgbReliefPinCase& pc = kRgbReliefPinCases[k];
        const RgbReliefPinFilter& f = kRgbReliefPinFilters[pc.kind];
        const std::vector<u16> src = PinGradientPicture(pc.w, pc.h, 517u + (u32)pc.w);
        Params p = FilterParams();
        rgbReliefBenchSettings(pc.kind, &p);
        if (pc.slot >= 0) p.p[pc.slot][0] = pc.value;
        if (pc.more) pc.more(&p);
        p.p[f.combo][1] = pc.mixed ? 60.0f : 100.0f;
        if (pc.mixed) CentreRegion(&p, f.geometry);
        std::vector<u16> first, firstInPlace;
        ASSERT_TRUE(PinRunEveryPath(pc.name, f.d, pc.w, pc.h, src, p, [&] { pc.texture(f.slot, pc.tw, pc.th); },
                                    &first, &firstInPlace));
        EXPECT_NE(first, src) << pc.name << " must change the picture";
        hashes.Check(k, pc.name, first, firstInPlace);
    }
}

// The puzzle's AVX2 rows compute the light factors at an exponent of 2 as the rounded square of
// v = i / 65535 times 1.2 (times 2^23), and read the table only for indexes whose exact square lies
// within a 256th of half a unit in the last place from a midpoint; they do so only where every
// other table entry agrees. Every index: that agreement holds for powf here (else the rows would
// quietly read the table again), and few indexes are that near.
TEST(ReliefRgbPuzzleLight, SquareFactorsEqualTheTableAwayFromMidpoints) {
    int near = 0, differing = 0;
    volatile float exponent = 2.0f;  // as the table's fill passes it
    for (u32 i = 0; i < 65536; ++i) {
        const float v = (float)i * (1.0f / 65535.0f), q = v * v;
        u32 e;
        std::memcpy(&e, &q, 4);
        e &= 0x7F800000u;
        float scale;
        std::memcpy(&scale, &e, 4);
        const float table = powf(v, exponent) * 1.2f;
        const float residual = std::fabs(std::fma(v, v, -q));
        // The rows test nearness on bit patterns: the power of two's pattern plus the bound's less
        // that of 1 is the pattern of their product; at index 0 it is negative (every lane near).
        const int32_t patternBound = (int32_t)(e + (std::bit_cast<u32>(0x1p-24f - 0x1p-32f) - 0x3F800000u));
        ASSERT_EQ(std::bit_cast<int32_t>(residual) > patternBound,
                  i == 0 || residual > scale * (0x1p-24f - 0x1p-32f))
            << "index " << i;
        if (residual > scale * (0x1p-24f - 0x1p-32f)) {
            ++near;
            differing += table != q * 1.2f;
            continue;
        }
        ASSERT_EQ(table * 0x1p23f, q * (1.2f * 0x1p23f)) << "index " << i;
    }
    EXPECT_LE(near, 256);
    EXPECT_GT(differing, 0);  // the near ones are why the rows read the table there
}
