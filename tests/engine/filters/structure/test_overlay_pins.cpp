// The projection and the double exposure pinned bit for bit on pictures one pixel wide and of 5, 7,
// 8, 9, 15, 16, 17, 18, 19, 20, 22, 33, 41, 61, 601 and 1732 pixels (below, at and above the eight-
// and sixteen-pixel steps, with tails of every length), one row high (every read near the picture's last samples), with noise
// textures narrower than the picture (the rows shuffle from a window of the line) and far wider
// (the reads gathered, lines of nearly the most texels a line holds, or no line at all), at the
// bench's settings and at the settings that switch the rows' paths: for the projection the
// perspective that reaches the far edges (reads clamped to the last row and column), one just past
// it (only the darkest surface texels send pixels outside) and the one past the slider that sends
// pixels outside, the mirror off, exposures that make the clamps fire on either side; for the double exposure the intensity, the contrast and the saturation shift at
// their ends and beyond, flat and rising curves, the picture itself as the texture. Also the mixing
// path (opacity below 100 and a centre region). Every vector level, 1 and 8 threads, two buffers
// and in place, poisoned output blocks. The hashes were taken from the per-pixel loops the rows had
// before their eight-lane forms (the plain loop runs first at every check, so each vector level is
// held to its samples).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "../filter_test_util.h"
#include "../pin_runner.h"
#include "../pin_test_util.h"
#include "framework/mp_drivers.h"

namespace {

// An 8-bit RGB noise texture of w x h in `slot`, every fifth column dark and every seventh row
// grey (equal channels, where the hue has no sector).
void overlayPinTexture(int slot, int w, int h, int grey = 0) {
    MP_LoadTexture(slot, w, h, 3, 0);
    u8* px = static_cast<u8*>(MP_GetTexturePixels(slot));
    u32 r = (u32)w * 2654435761u + (u32)h + (u32)slot;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            u8* q = px + ((size_t)y * w + x) * 3;
            for (int c = 0; c < 3; ++c) {
                r = r * 1664525u + 1013904223u;
                q[c] = x % 5 == 0 ? (u8)((r >> 28) & 7) : (u8)(r >> 24);
            }
            if (y % 7 == 3) q[1] = q[2] = q[0];
            if (grey == 1) q[1] = q[0], q[2] = (u8)(q[0] < 255 && (x + y) % 3 != 0 ? q[0] + 1 : q[0]);
            if (grey == 2) q[0] = q[1] = q[2] = x % 5 < 2 ? (u8)(q[0] >> 7) : q[0];
        }
}

enum class Overlay { Projection, Double };

struct OverlayPinCase {
    const char* name;
    Overlay overlay;
    int w, h;
    int tw, th;  // texture size (the double exposure's type 1 slot, or the projection's surface)
    // Projection: exposure, perspective, mirror. Double exposure: intensity, contrast, saturation.
    float a, b, c;
    float curve;  // double exposure: a flat masking curve at this value, or a rising one when below 0
    float type;   // double exposure: p[0][0] (0 the picture itself, 1/11 the first texture)
    bool mixed;   // opacity 60 and a centre region
    // The picture turned by half a turn: its top-left pixel (where pixels sent outside read
    // before they are made black) white instead of black.
    bool turned = false;
    // 1: every texel nearly grey (one channel a step of 1 apart): blended, the saturations fall
    // below the least the double exposure keeps (0.001). 2: every texel grey, two columns of
    // five of 0 or 1: blended, greys darker than 0.001, whose saturation 0.001 / value passes 1.
    int grey = 0;
};

constexpr float kTex = 1.0f / 11.0f;

const OverlayPinCase kOverlayPinCases[] = {
    // Projection: the bench's settings over the widths.
    {"ProjOne", Overlay::Projection, 1, 9, 40, 30, 0.498f, 0.7f, 1.0f, 0, 0, false},
    {"ProjFive", Overlay::Projection, 5, 7, 40, 30, 0.498f, 0.7f, 1.0f, 0, 0, false},
    {"ProjSeven", Overlay::Projection, 7, 7, 40, 30, 0.498f, 0.7f, 1.0f, 0, 0, false},
    {"ProjEight", Overlay::Projection, 8, 7, 40, 30, 0.498f, 0.7f, 1.0f, 0, 0, false},
    {"ProjNine", Overlay::Projection, 9, 7, 40, 30, 0.498f, 0.7f, 1.0f, 0, 0, false},
    {"ProjFifteen", Overlay::Projection, 15, 11, 40, 30, 0.498f, 0.7f, 1.0f, 0, 0, false},
    {"ProjSixteen", Overlay::Projection, 16, 11, 40, 30, 0.498f, 0.7f, 1.0f, 0, 0, false},
    {"ProjSeventeen", Overlay::Projection, 17, 13, 40, 30, 0.498f, 0.7f, 1.0f, 0, 0, false},
    {"ProjSixtyOne", Overlay::Projection, 61, 19, 40, 30, 0.498f, 0.7f, 1.0f, 0, 0, false},
    {"ProjWide", Overlay::Projection, 601, 9, 320, 40, 0.498f, 0.7f, 1.0f, 0, 0, false},
    {"ProjWideOneRow", Overlay::Projection, 601, 1, 320, 40, 0.498f, 0.7f, 1.0f, 0, 0, false},
    {"ProjWideTexture", Overlay::Projection, 61, 19, 700, 30, 0.6f, 0.7f, 1.0f, 0, 0, false},
    {"ProjNoLine", Overlay::Projection, 61, 9, 5000, 20, 0.6f, 0.7f, 1.0f, 0, 0, false},
    {"ProjEqualTexture", Overlay::Projection, 601, 5, 601, 20, 0.6f, 0.7f, 1.0f, 0, 0, false},
    // The perspective at its ends (P = 0.68, P = 0: the far edges read), past them (P < 0: pixels
    // sent outside; not a number), the mirror off, exposures beyond the slider.
    {"ProjFlat", Overlay::Projection, 61, 19, 40, 30, 0.6f, 0.0f, 1.0f, 0, 0, false},
    {"ProjFarEdges", Overlay::Projection, 61, 19, 40, 30, 0.6f, 1.0f, 1.0f, 0, 0, false},
    {"ProjFarEdgesPlain", Overlay::Projection, 61, 19, 40, 30, 0.6f, 1.0f, 0.0f, 0, 0, false},
    {"ProjOutside", Overlay::Projection, 61, 19, 40, 30, 0.6f, 1.6f, 1.0f, 0, 0, false},
    {"ProjOutsidePlain", Overlay::Projection, 33, 17, 40, 30, 0.6f, 1.6f, 0.0f, 0, 0, false},
    // Just past the far edges: only the darkest surface texels send pixels outside.
    {"ProjJustPast", Overlay::Projection, 61, 19, 40, 30, 0.6f, 1.02f, 1.0f, 0, 0, false},
    {"ProjNotANumber", Overlay::Projection, 17, 5, 40, 30, 0.6f, -0.5f, 1.0f, 0, 0, false},
    {"ProjUnmirrored", Overlay::Projection, 601, 9, 320, 40, 0.3f, 0.2f, 0.0f, 0, 0, false},
    {"ProjBright", Overlay::Projection, 61, 19, 40, 30, 1.4f, 0.7f, 1.0f, 0, 0, false},
    {"ProjNegative", Overlay::Projection, 61, 19, 40, 30, -0.6f, 0.7f, 1.0f, 0, 0, false},
    {"ProjMixed", Overlay::Projection, 61, 19, 40, 30, 0.498f, 0.7f, 1.0f, 0, 0, true},
    // Double exposure: the bench's settings over the widths.
    {"DblOne", Overlay::Double, 1, 9, 40, 30, 0.5f, 0.5f, 0.5f, 1.0f, kTex, false},
    {"DblFive", Overlay::Double, 5, 7, 40, 30, 0.5f, 0.5f, 0.5f, 1.0f, kTex, false},
    {"DblSeven", Overlay::Double, 7, 7, 40, 30, 0.5f, 0.5f, 0.5f, 1.0f, kTex, false},
    {"DblEight", Overlay::Double, 8, 7, 40, 30, 0.5f, 0.5f, 0.5f, 1.0f, kTex, false},
    {"DblNine", Overlay::Double, 9, 7, 40, 30, 0.5f, 0.5f, 0.5f, 1.0f, kTex, false},
    {"DblFifteen", Overlay::Double, 15, 11, 40, 30, 0.5f, 0.5f, 0.5f, 1.0f, kTex, false},
    {"DblSixteen", Overlay::Double, 16, 11, 40, 30, 0.5f, 0.5f, 0.5f, 1.0f, kTex, false},
    {"DblSeventeen", Overlay::Double, 17, 13, 40, 30, 0.5f, 0.5f, 0.5f, 1.0f, kTex, false},
    {"DblSixtyOne", Overlay::Double, 61, 19, 40, 30, 0.5f, 0.5f, 0.5f, 1.0f, kTex, false},
    {"DblWide", Overlay::Double, 601, 9, 320, 40, 0.5f, 0.5f, 0.5f, 1.0f, kTex, false},
    {"DblWideTexture", Overlay::Double, 61, 19, 700, 30, 0.5f, 0.5f, 0.5f, 1.0f, kTex, false},
    {"DblNoLine", Overlay::Double, 61, 9, 9000, 20, 0.5f, 0.5f, 0.5f, 1.0f, kTex, false},
    // Intensity, contrast and saturation shift at their ends and beyond; other curves; the
    // picture itself.
    {"DblNone", Overlay::Double, 61, 19, 40, 30, 0.0f, 0.5f, 0.5f, 1.0f, kTex, false},
    {"DblFull", Overlay::Double, 61, 19, 40, 30, 1.0f, 0.5f, 0.5f, 1.0f, kTex, false},
    {"DblOver", Overlay::Double, 61, 19, 40, 30, 1.6f, 0.9f, 0.5f, 1.0f, kTex, false},
    {"DblBelow", Overlay::Double, 61, 19, 40, 30, -0.4f, 0.5f, 0.5f, 1.0f, kTex, false},
    {"DblFlatContrast", Overlay::Double, 61, 19, 40, 30, 0.6f, 0.0f, 0.5f, 1.0f, kTex, false},
    {"DblHardContrast", Overlay::Double, 61, 19, 40, 30, 0.6f, 1.0f, 0.5f, 1.0f, kTex, false},
    {"DblGrey", Overlay::Double, 61, 19, 40, 30, 0.6f, 0.7f, 0.0f, 1.0f, kTex, false},
    {"DblVivid", Overlay::Double, 61, 19, 40, 30, 0.6f, 0.7f, 1.0f, 1.0f, kTex, false},
    {"DblPartCurve", Overlay::Double, 61, 19, 40, 30, 0.6f, 0.7f, 0.6f, 0.8f, kTex, false},
    {"DblRisingCurve", Overlay::Double, 601, 9, 320, 40, 0.6f, 0.7f, 0.6f, -1.0f, kTex, false},
    {"DblSelf", Overlay::Double, 61, 19, 30, 34, 0.6f, 0.7f, 0.6f, 1.0f, 0.0f, false},
    {"DblMixed", Overlay::Double, 61, 19, 40, 30, 0.5f, 0.5f, 0.5f, 0.8f, kTex, true},
    {"ProjOutsideTurned", Overlay::Projection, 61, 19, 40, 30, 0.6f, 1.6f, 1.0f, 0, 0, false, true},
    // Lines of about the most texels a line holds (2048): 2048 and about 2013.
    {"ProjLongLine", Overlay::Projection, 61, 9, 2048, 20, 0.6f, 0.7f, 1.0f, 0, 0, false},
    {"DblLongLine", Overlay::Double, 61, 9, 4090, 20, 0.5f, 0.5f, 0.5f, 1.0f, kTex, false},
    // The double exposure's row forms, one per combination of curve (per pixel, flat, flat at 1),
    // saturation shift (0 or not) and contrast (1 or not); tails after a step of 16 of 8 + 1.
    {"DblTwentyFive", Overlay::Double, 25, 7, 40, 30, 0.5f, 0.5f, 0.5f, 1.0f, kTex, false},
    {"DblWholeShift", Overlay::Double, 61, 19, 40, 30, 0.6f, 0.5f, 0.7f, 1.0f, kTex, false},
    {"DblWholeContrast", Overlay::Double, 61, 19, 40, 30, 0.6f, 0.8f, 0.5f, 1.0f, kTex, false},
    {"DblWholeBoth", Overlay::Double, 61, 19, 40, 30, 0.6f, 0.8f, 0.3f, 1.0f, kTex, false},
    {"DblFlatBench", Overlay::Double, 601, 9, 320, 40, 0.5f, 0.5f, 0.5f, 0.8f, kTex, false},
    {"DblFlatShift", Overlay::Double, 61, 19, 40, 30, 0.6f, 0.5f, 0.2f, 0.7f, kTex, false},
    {"DblFlatContrastOnly", Overlay::Double, 61, 19, 40, 30, 0.6f, 0.3f, 0.5f, 0.7f, kTex, false},
    {"DblRisingBench", Overlay::Double, 601, 9, 320, 40, 0.5f, 0.5f, 0.5f, -1.0f, kTex, false},
    {"DblRisingShift", Overlay::Double, 61, 19, 40, 30, 0.6f, 0.5f, 0.9f, -1.0f, kTex, false},
    {"DblRisingContrast", Overlay::Double, 61, 19, 40, 30, 0.6f, 0.9f, 0.5f, -1.0f, kTex, false},
    // Intensities whose mixes reach beyond the 32-bit conversion (there the clamp alone gives
    // 65535) and the bench's beside one of them.
    {"DblHugeIntensity", Overlay::Double, 61, 19, 40, 30, 60000.0f, 0.9f, 0.5f, 1.0f, kTex, false},
    {"DblHugeBench", Overlay::Double, 61, 19, 40, 30, -60000.0f, 0.5f, 0.5f, 1.0f, kTex, false},
    // Exposures far past the slider, on either side of the bound under which the rows leave the
    // limiting of the samples to the pack (e = 480.1 and 1600.1), one whose products with 65535
    // pass 32-bit integers (e = 40000.1), and not a number.
    {"ProjFarExposure", Overlay::Projection, 61, 19, 40, 30, 600.0f, 0.7f, 1.0f, 0, 0, false},
    {"ProjFarExposureWide", Overlay::Projection, 601, 9, 320, 40, -600.0f, 0.7f, 1.0f, 0, 0, false},
    {"ProjHugeExposure", Overlay::Projection, 61, 19, 40, 30, 2000.0f, 0.7f, 1.0f, 0, 0, false},
    {"ProjOverflowExposure", Overlay::Projection, 61, 19, 40, 30, 50000.0f, 0.7f, 1.0f, 0, 0, false},
    {"ProjExposureNaN", Overlay::Projection, 61, 19, 40, 30, NAN, 0.7f, 1.0f, 0, 0, false},
    // Rows of several runs of eight steps (64 pixels): whole runs only (128), one step past them
    // (136); and reads that would pass the picture's end in a later run: at its third step (601
    // wide, the far edges unmirrored: the last row's last step), at its first (586: 73 steps) and
    // at the rows' first steps (mirrored) of a wide picture.
    {"ProjTwoRuns", Overlay::Projection, 128, 9, 90, 30, 0.498f, 0.7f, 1.0f, 0, 0, false},
    {"ProjTwoRunsAndStep", Overlay::Projection, 136, 9, 90, 30, 0.498f, 0.7f, 1.0f, 0, 0, false},
    {"ProjFarEdgesPlainWide", Overlay::Projection, 601, 9, 320, 40, 0.6f, 1.0f, 0.0f, 0, 0, false},
    {"ProjFarEdgesRunStart", Overlay::Projection, 586, 7, 320, 40, 0.6f, 1.0f, 0.0f, 0, 0, false},
    {"ProjFarEdgesWide", Overlay::Projection, 601, 9, 320, 40, 0.6f, 1.0f, 1.0f, 0, 0, false},
    // Bands of more than 64 rows on one thread, rows of several 128-column strips and a tail.
    {"ProjTall", Overlay::Projection, 203, 300, 90, 70, 0.498f, 0.7f, 1.0f, 0, 0, false},
    // The bench's settings once more: a row of 601 (every step of 32, 16 and 8 and a tail of 1),
    // 33 and 41 pixels (a step of 32 with a tail of 1, and one of 8), a picture far taller than the
    // texture (several rows on each texture row pair, each with its own row weight), and a
    // texture of two rows.
    {"DblWideOneRow", Overlay::Double, 601, 1, 320, 40, 0.5f, 0.5f, 0.5f, 1.0f, kTex, false},
    {"DblThirtyThree", Overlay::Double, 33, 7, 40, 30, 0.5f, 0.5f, 0.5f, 1.0f, kTex, false},
    {"DblFortyOne", Overlay::Double, 41, 7, 40, 30, 0.5f, 0.5f, 0.5f, 1.0f, kTex, false},
    {"DblTallPicture", Overlay::Double, 97, 131, 40, 6, 0.5f, 0.5f, 0.5f, 1.0f, kTex, false},
    {"DblTwoRowTexture", Overlay::Double, 97, 23, 40, 2, 0.5f, 0.5f, 0.5f, 1.0f, kTex, false},
    {"DblNearGrey", Overlay::Double, 61, 19, 40, 30, 0.5f, 0.5f, 0.5f, 1.0f, kTex, false, false, 1},
    {"DblNearGreyShift", Overlay::Double, 61, 19, 40, 30, 0.6f, 0.5f, 0.52f, 1.0f, kTex, false, false, 1},
    {"DblDarkGrey", Overlay::Double, 61, 19, 40, 30, 0.5f, 0.5f, 0.5f, 1.0f, kTex, false, false, 2},
    // Perspectives below 0 (the slider above 1), where the rows test each position against the
    // picture, over several runs of eight steps and an odd last step: mirrored and not, with the
    // samples' limiting (exposure past the bound), and a surface term that makes the divisor 0
    // (infinite, negative and not-a-number positions).
    {"ProjClipsWide", Overlay::Projection, 601, 9, 320, 40, 0.6f, 1.6f, 1.0f, 0, 0, false},
    {"ProjClipsPlainWide", Overlay::Projection, 601, 9, 320, 40, 0.6f, 3.0f, 0.0f, 0, 0, false},
    {"ProjClipsFarExposure", Overlay::Projection, 203, 19, 90, 30, 2000.0f, 1.6f, 1.0f, 0, 0, false},
    {"ProjClipsThroughZero", Overlay::Projection, 203, 19, 90, 30, 0.6f, 5.0f, 1.0f, 0, 0, false},
    // Tails of 2, 3, 4 and 6 pixels (the bench's width among them), one row high, and tails whose
    // reads pass the picture's end: the far edges, unmirrored (the last row's last pixels) and
    // mirrored (the first row's), and positions outside the picture in the tail.
    {"ProjEighteen", Overlay::Projection, 18, 7, 40, 30, 0.498f, 0.7f, 1.0f, 0, 0, false},
    {"ProjNineteen", Overlay::Projection, 19, 9, 40, 30, 0.498f, 0.7f, 1.0f, 0, 0, false},
    {"ProjTwenty", Overlay::Projection, 20, 5, 40, 30, 0.498f, 0.7f, 1.0f, 0, 0, false},
    {"ProjTwentyTwo", Overlay::Projection, 22, 11, 40, 30, 0.498f, 0.7f, 1.0f, 0, 0, false},
    {"ProjBenchWidth", Overlay::Projection, 1732, 5, 320, 40, 0.498f, 0.7f, 1.0f, 0, 0, false},
    {"ProjTailOneRow", Overlay::Projection, 22, 1, 40, 30, 0.498f, 0.7f, 1.0f, 0, 0, false},
    {"ProjFarEdgesPlainTail", Overlay::Projection, 603, 9, 320, 40, 0.6f, 1.0f, 0.0f, 0, 0, false},
    {"ProjFarEdgesTail", Overlay::Projection, 606, 9, 320, 40, 0.6f, 1.0f, 1.0f, 0, 0, false},
    {"ProjClipsTail", Overlay::Projection, 205, 19, 90, 30, 0.6f, 1.6f, 1.0f, 0, 0, false},
};
constexpr size_t kOverlayPinCount = sizeof(kOverlayPinCases) / sizeof(kOverlayPinCases[0]);

const uint64_t kOverlayPinHashes[][2] = {
    {0xfdc5f0eeeab68ad6ull, 0xfdc5f0eeeab68ad6ull},  // ProjOne
    {0xa019f7dee0fd657bull, 0xa019f7dee0fd657bull},  // ProjFive
    {0x9183cdafcb907bdfull, 0x9183cdafcb907bdfull},  // ProjSeven
    {0x4f530f60ab9cc987ull, 0x4f530f60ab9cc987ull},  // ProjEight
    {0xd8a299fb19f95a3cull, 0xd8a299fb19f95a3cull},  // ProjNine
    {0x51587c3b61b53f70ull, 0x51587c3b61b53f70ull},  // ProjFifteen
    {0xde62fb7be49047e4ull, 0xde62fb7be49047e4ull},  // ProjSixteen
    {0xf9b2ec48a3f391e9ull, 0xf9b2ec48a3f391e9ull},  // ProjSeventeen
    {0xe2c9af1a23fa228dull, 0xe2c9af1a23fa228dull},  // ProjSixtyOne
    {0xff2ec146c8e18452ull, 0xff2ec146c8e18452ull},  // ProjWide
    {0x3fed7610b07bc56full, 0x3fed7610b07bc56full},  // ProjWideOneRow
    {0x77394dfd8fdbe1e4ull, 0x77394dfd8fdbe1e4ull},  // ProjWideTexture
    {0xce64c0dbd7df3845ull, 0xce64c0dbd7df3845ull},  // ProjNoLine
    {0xa906090b70db49cdull, 0xa906090b70db49cdull},  // ProjEqualTexture
    {0xdb7b6e29180d5a22ull, 0xdb7b6e29180d5a22ull},  // ProjFlat
    {0xe5132454e3068f4full, 0xe5132454e3068f4full},  // ProjFarEdges
    {0xdffa69cd93c9ade6ull, 0xdffa69cd93c9ade6ull},  // ProjFarEdgesPlain
    {0x1fd23a2682fc0c49ull, 0x1fd23a2682fc0c49ull},  // ProjOutside
    {0x6ca941a51f3f0d39ull, 0x6ca941a51f3f0d39ull},  // ProjOutsidePlain
    {0x4f5d7006aa112b7aull, 0x4f5d7006aa112b7aull},  // ProjJustPast
    {0xae6c916bdd76ca1bull, 0xae6c916bdd76ca1bull},  // ProjNotANumber
    {0x20ec100d1c374f24ull, 0x20ec100d1c374f24ull},  // ProjUnmirrored
    {0x42e8ec02db2b0efaull, 0x42e8ec02db2b0efaull},  // ProjBright
    {0x96ada742fedb9915ull, 0x96ada742fedb9915ull},  // ProjNegative
    {0xfa9e3367685cd34bull, 0xfa9e3367685cd34bull},  // ProjMixed
    {0xceb128a8737bd0beull, 0xceb128a8737bd0beull},  // DblOne
    {0x47cd72ff4a4583f3ull, 0x47cd72ff4a4583f3ull},  // DblFive
    {0x27c571ecebae106dull, 0x27c571ecebae106dull},  // DblSeven
    {0x784b55ef4973fb7dull, 0x784b55ef4973fb7dull},  // DblEight
    {0xa48184febf422c8dull, 0xa48184febf422c8dull},  // DblNine
    {0xd016f7e77fd0bf00ull, 0xd016f7e77fd0bf00ull},  // DblFifteen
    {0xb830334cc7762b7aull, 0xb830334cc7762b7aull},  // DblSixteen
    {0x40b7e9c92c45fa3aull, 0x40b7e9c92c45fa3aull},  // DblSeventeen
    {0x9bf0a1ff1c66a8aaull, 0x9bf0a1ff1c66a8aaull},  // DblSixtyOne
    {0xaa6a34b3c05e0439ull, 0xaa6a34b3c05e0439ull},  // DblWide
    {0x1c16809fef1158c4ull, 0x1c16809fef1158c4ull},  // DblWideTexture
    {0xe036f3c4c7075c6dull, 0xe036f3c4c7075c6dull},  // DblNoLine
    {0x79d2df5ce67911baull, 0x79d2df5ce67911baull},  // DblNone
    {0xae194157f0dd65e6ull, 0xae194157f0dd65e6ull},  // DblFull
    {0x43841fbd42586149ull, 0x43841fbd42586149ull},  // DblOver
    {0x91efaa2e9c52fc2aull, 0x91efaa2e9c52fc2aull},  // DblBelow
    {0x19bc0d6b669e10ccull, 0x19bc0d6b669e10ccull},  // DblFlatContrast
    {0x87babc8847b81739ull, 0x87babc8847b81739ull},  // DblHardContrast
    {0x6d4929fb6b8f38d3ull, 0x6d4929fb6b8f38d3ull},  // DblGrey
    {0xefe6f4ba71246918ull, 0xefe6f4ba71246918ull},  // DblVivid
    {0xb49172707fdfac32ull, 0xb49172707fdfac32ull},  // DblPartCurve
    {0xa4ca7adf67481f26ull, 0xa4ca7adf67481f26ull},  // DblRisingCurve
    {0xd2446776aac4cd2full, 0xd2446776aac4cd2full},  // DblSelf
    {0xe97124c1c251d001ull, 0xe97124c1c251d001ull},  // DblMixed
    {0xa46bd692a3490093ull, 0xa46bd692a3490093ull},  // ProjOutsideTurned
    {0x3f2bdf15f97d5aacull, 0x3f2bdf15f97d5aacull},  // ProjLongLine
    {0x9551a200012c527bull, 0x9551a200012c527bull},  // DblLongLine
    {0xda641f90b3460019ull, 0xda641f90b3460019ull},  // DblTwentyFive
    {0x1adb65f4c06149b6ull, 0x1adb65f4c06149b6ull},  // DblWholeShift
    {0x2e4cd98344c8488full, 0x2e4cd98344c8488full},  // DblWholeContrast
    {0xf7a2e7a396014affull, 0xf7a2e7a396014affull},  // DblWholeBoth
    {0xdec2518d9ae4b5c1ull, 0xdec2518d9ae4b5c1ull},  // DblFlatBench
    {0x9b1e5bd3784159eaull, 0x9b1e5bd3784159eaull},  // DblFlatShift
    {0x9c6d991b6b487f76ull, 0x9c6d991b6b487f76ull},  // DblFlatContrastOnly
    {0x5c92384aa0ee8bddull, 0x5c92384aa0ee8bddull},  // DblRisingBench
    {0x7571e5e8e5699840ull, 0x7571e5e8e5699840ull},  // DblRisingShift
    {0x75bb2624906b0645ull, 0x75bb2624906b0645ull},  // DblRisingContrast
    {0x1c3a21a9f22f9a81ull, 0x1c3a21a9f22f9a81ull},  // DblHugeIntensity
    {0x967b18b8b78d19d5ull, 0x967b18b8b78d19d5ull},  // DblHugeBench
    {0x6d06226f57265b29ull, 0x6d06226f57265b29ull},  // ProjFarExposure
    {0xa886c6aad1e3f4dfull, 0xa886c6aad1e3f4dfull},  // ProjFarExposureWide
    {0x4309789c5344f89eull, 0x4309789c5344f89eull},  // ProjHugeExposure
    {0x6ca8f8230fc43495ull, 0x6ca8f8230fc43495ull},  // ProjOverflowExposure
    {0xe5661e1110aab7dbull, 0xe5661e1110aab7dbull},  // ProjExposureNaN
    {0xe2dfe393d450600bull, 0xe2dfe393d450600bull},  // ProjTwoRuns
    {0x576480068623b4afull, 0x576480068623b4afull},  // ProjTwoRunsAndStep
    {0xc4251b9fb827b232ull, 0xc4251b9fb827b232ull},  // ProjFarEdgesPlainWide
    {0xc3aee5c147133418ull, 0xc3aee5c147133418ull},  // ProjFarEdgesRunStart
    {0x484fca23fe33ef68ull, 0x484fca23fe33ef68ull},  // ProjFarEdgesWide
    {0x21498e5fa0f7d57bull, 0x21498e5fa0f7d57bull},  // ProjTall
    {0xc236dadd018602a5ull, 0xc236dadd018602a5ull},  // DblWideOneRow
    {0x5eb4c0ca99bb2251ull, 0x5eb4c0ca99bb2251ull},  // DblThirtyThree
    {0x4697476ef419e0b3ull, 0x4697476ef419e0b3ull},  // DblFortyOne
    {0xa7d1983c4181c3e3ull, 0xa7d1983c4181c3e3ull},  // DblTallPicture
    {0x4a77aa3e0177726aull, 0x4a77aa3e0177726aull},  // DblTwoRowTexture
    {0x38480cb27c45d4e0ull, 0x38480cb27c45d4e0ull},  // DblNearGrey
    {0x6eba274e52e27afcull, 0x6eba274e52e27afcull},  // DblNearGreyShift
    {0xaf662aeb7592a334ull, 0xaf662aeb7592a334ull},  // DblDarkGrey
    {0x1800c2d5c9eed57aull, 0x1800c2d5c9eed57aull},  // ProjClipsWide
    {0x4ca4b4715129d10aull, 0x4ca4b4715129d10aull},  // ProjClipsPlainWide
    {0xdb92e87ba3aec306ull, 0xdb92e87ba3aec306ull},  // ProjClipsFarExposure
    {0x7b8b87bd42b08748ull, 0x7b8b87bd42b08748ull},  // ProjClipsThroughZero
    {0x7cf4a7f0c00b6a75ull, 0x7cf4a7f0c00b6a75ull},  // ProjEighteen
    {0x18f0ba8969f2d9e5ull, 0x18f0ba8969f2d9e5ull},  // ProjNineteen
    {0x600ad0e1b12b1fddull, 0x600ad0e1b12b1fddull},  // ProjTwenty
    {0xdd77f787d9bb7034ull, 0xdd77f787d9bb7034ull},  // ProjTwentyTwo
    {0x590d84fe3b85c784ull, 0x590d84fe3b85c784ull},  // ProjBenchWidth
    {0xa617a43b6e7b79d6ull, 0xa617a43b6e7b79d6ull},  // ProjTailOneRow
    {0xb3ab9ab617f6899eull, 0xb3ab9ab617f6899eull},  // ProjFarEdgesPlainTail
    {0xdaf283cbb310a57aull, 0xdaf283cbb310a57aull},  // ProjFarEdgesTail
    {0x5151cfcfb19ae6d9ull, 0x5151cfcfb19ae6d9ull},  // ProjClipsTail
};

Params overlayPinParams(const OverlayPinCase& pc) {
    Params p = FilterParams();
    if (pc.overlay == Overlay::Projection) {
        p.p[1][0] = pc.a;
        p.p[2][0] = pc.b;
        p.p[3][0] = pc.c;
        p.p[4][1] = pc.mixed ? 60.0f : 100.0f;
        if (pc.mixed) CentreRegion(&p, 5);
        return p;
    }
    p.p[0][0] = pc.type;
    p.p[1][0] = pc.a;
    p.p[2][0] = pc.b;
    p.p[3][0] = pc.c;
    p.p[4][0] = 0.4f, p.p[4][1] = 0.6f;
    if (pc.curve < 0.0f) RampCurve(&p, 5);
    else FlatCurve(&p, 5, pc.curve);
    p.p[6][1] = pc.mixed ? 60.0f : 100.0f;
    if (pc.mixed) CentreRegion(&p, 7);
    return p;
}

class OverlayPins : public PinFixture {
protected:
    void TearDown() override {
        PinFixture::TearDown();
        MP_FreeAllTextures();
    }
};

}  // namespace

TEST_F(OverlayPins, OutputsEqualTheRecordedOnesOnEveryPath) {
    PinHashTable hashes(kOverlayPinHashes, kOverlayPinCount);
    for (size_t k = 0; k < kOverlayPinCount; ++k) {
        const OverlayPinCase& pc = kOverlayPinCases[k];
        std::vector<u16> src = PinGradientPicture(pc.w, pc.h, 577u + (u32)pc.w);
        if (pc.turned)
            for (size_t i = 0, j = src.size() - 3; i < j; i += 3, j -= 3) std::swap_ranges(&src[i], &src[i] + 3, &src[j]);
        const Params p = overlayPinParams(pc);
        const bool projection = pc.overlay == Overlay::Projection;
        const FilterDriver d = projection ? MP_calcPixelStructureProjection : MP_calcPixelStructureDouble;
        // The double exposure of the picture itself keeps its reduction in slot 280: each run
        // starts from the same slot.
        const int slot = projection ? 340 : (pc.type == 0.0f ? 280 : 281);
        std::vector<u16> first, firstInPlace;
        ASSERT_TRUE(PinRunEveryPath(pc.name, d, pc.w, pc.h, src, p, [&] { overlayPinTexture(slot, pc.tw, pc.th, pc.grey); },
                                    &first, &firstInPlace));
        if (pc.a != 0.0f) {
            EXPECT_NE(first, src) << pc.name << " must change the picture";
        }
        hashes.Check(k, pc.name, first, firstInPlace);
    }
}
