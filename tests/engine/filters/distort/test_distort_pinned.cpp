// Rotation, horizon, twirl, the planar distortions and the lens models pinned bit for bit: each
// case on an odd-sized photo-like picture gives the recorded output hash on 1 thread and on 8
// threads, in place and with two buffers, with the wide vector paths on and off (the sanitizer
// builds run fewer of these; see TestThreadCounts and TestSimdLevels).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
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

struct DistortPinCase {
    const char* name;
    FilterDriver driver;
    void (*setup)(Params*);
    int w, h;
};

// Leading sliders, a position slot (-1: none) and the layer effect's slot.
void distortPinSliders(Params* p, std::initializer_list<float> v, int position, float px, float py, int combo) {
    int k = 0;
    for (float x : v) p->p[k++][0] = x;
    if (position >= 0) p->p[position][0] = px, p->p[position][1] = py;
    p->p[combo][1] = 100.0f;
}

void distortPinBlend(Params* p, int slot) { p->p[slot][0] = 3.0f, p->p[slot][1] = 60.0f; }

const DistortPinCase kDistortPinCases[] = {
    {"Rotate", MP_calcPixelRotate,
     [](Params* p) { distortPinSliders(p, {0.5f - 30.0f / 360.0f, 0.5f, 0.0f}, 3, 0.5f, 0.5f, 4); }, 97, 75},
    {"RotateTwist", MP_calcPixelRotate,
     [](Params* p) { distortPinSliders(p, {0.3f, 0.8f, 0.3f}, 3, 0.3f, 0.6f, 4); }, 83, 61},
    {"RotateRegion", MP_calcPixelRotate,
     [](Params* p) { distortPinSliders(p, {0.6f, 0.4f, 0.1f}, 3, 0.5f, 0.5f, 4), CentreRegion(p, 5); }, 61, 47},
    {"Horizon", MP_calcPixelHorizon, [](Params* p) { distortPinSliders(p, {0.8f, 0.0f}, 2, 0.5f, 0.5f, 3); }, 97,
     75},
    {"HorizonBlend", MP_calcPixelHorizon,
     [](Params* p) { distortPinSliders(p, {0.2f, 0.3f}, 2, 0.4f, 0.7f, 3), distortPinBlend(p, 3); }, 61, 47},
    {"Twirl", MP_calcPixelTwirl, [](Params* p) { distortPinSliders(p, {0.5f, 1.0f, 0.0f}, 3, 0.5f, 0.5f, 4); }, 97,
     75},
    {"TwirlSmall", MP_calcPixelTwirl,
     [](Params* p) { distortPinSliders(p, {0.2f, 0.1f, 0.4f}, 3, 0.7f, 0.3f, 4); }, 83, 61},
    {"Scissor", MP_calcPixelScissor, [](Params* p) { distortPinSliders(p, {0.6f, 0.4f, 0.0f}, 3, 0.5f, 0.5f, 4); },
     97, 75},
    {"ScissorZoom", MP_calcPixelScissor,
     [](Params* p) { distortPinSliders(p, {0.1f, 0.9f, 0.5f}, 3, 0.2f, 0.8f, 4); }, 83, 61},
    {"Stretch", MP_calcPixelStretch, [](Params* p) { distortPinSliders(p, {0.6f, 0.4f, 0.0f}, 3, 0.5f, 0.5f, 4); },
     97, 75},
    {"StretchBlend", MP_calcPixelStretch,
     [](Params* p) { distortPinSliders(p, {0.9f, 0.2f, 0.2f}, 3, 0.4f, 0.4f, 4), distortPinBlend(p, 4); }, 61, 47},
    {"AddFrame", MP_calcPixelAddFrame, [](Params* p) { distortPinSliders(p, {0.9f}, 1, 0.5f, 0.5f, 2); }, 97, 75},
    {"AddFrameOff", MP_calcPixelAddFrame, [](Params* p) { distortPinSliders(p, {0.3f}, 1, 0.3f, 0.7f, 2); }, 83,
     61},
    {"Perspective", MP_calcPixelPerspective,
     [](Params* p) { distortPinSliders(p, {0.6f, 0.4f, 0.0f}, 3, 0.5f, 0.5f, 4); }, 97, 75},
    {"PerspectiveZoom", MP_calcPixelPerspective,
     [](Params* p) { distortPinSliders(p, {0.1f, 0.8f, 0.3f}, 3, 0.6f, 0.3f, 4); }, 83, 61},
    {"Trapez", MP_calcPixelTrapez, [](Params* p) { distortPinSliders(p, {0.3f, 0.6f, 0.5f, 0.5f}, -1, 0, 0, 4); }, 97,
     75},
    {"TrapezOther", MP_calcPixelTrapez,
     [](Params* p) { distortPinSliders(p, {0.8f, 0.2f, 0.3f, 0.7f}, -1, 0, 0, 4); }, 83, 61},
    {"TrapezRegion", MP_calcPixelTrapez,
     [](Params* p) { distortPinSliders(p, {0.4f, 0.5f, 0.6f, 0.4f}, -1, 0, 0, 4), CentreRegion(p, 5); }, 61, 47},
    {"LensCorrection", MP_calcPixelLensCorrection,
     [](Params* p) { distortPinSliders(p, {0.3f}, 1, 0.5f, 0.5f, 2); }, 97, 75},
    {"LensCorrectionPincushion", MP_calcPixelLensCorrection,
     [](Params* p) { distortPinSliders(p, {0.85f}, 1, 0.3f, 0.6f, 2); }, 83, 61},
    {"LensCorrectionNeutral", MP_calcPixelLensCorrection,
     [](Params* p) { distortPinSliders(p, {0.5f}, 1, 0.5f, 0.5f, 2); }, 64, 40},
    {"LensCorrectionBlend", MP_calcPixelLensCorrection,
     [](Params* p) { distortPinSliders(p, {0.2f}, 1, 0.5f, 0.5f, 2), distortPinBlend(p, 2); }, 61, 47},
    {"ChromaticMove", MP_calcPixelChromaticMove,
     [](Params* p) { distortPinSliders(p, {0.3f, 1.0f, 0.0f, 0.0f}, 4, 0.5f, 0.5f, 5); }, 97, 75},
    {"ChromaticMoveOff", MP_calcPixelChromaticMove,
     [](Params* p) { distortPinSliders(p, {0.8f, 0.2f, 0.6f, 0.9f}, 4, 0.2f, 0.7f, 5); }, 83, 61},
    // Sixteen pixels spread over more than one window of source columns.
    {"StretchWide", MP_calcPixelStretch, [](Params* p) { distortPinSliders(p, {0.0f, 1.0f, 0.0f}, 3, 0.3f, 0.6f, 4); },
     97, 75},
    {"AddFrameWide", MP_calcPixelAddFrame, [](Params* p) { distortPinSliders(p, {0.0f}, 1, 0.6f, 0.4f, 2); }, 83, 61},
    // Rows of several strips of 64 columns (the rotation takes a band a strip at a time) and a
    // scalar end.
    {"RotateStrips", MP_calcPixelRotate,
     [](Params* p) { distortPinSliders(p, {0.4f, 0.6f, 0.2f}, 3, 0.45f, 0.55f, 4); }, 231, 29},
    {"HorizonStrips", MP_calcPixelHorizon, [](Params* p) { distortPinSliders(p, {0.1f, 0.1f}, 2, 0.6f, 0.5f, 3); },
     219, 23},
    {"TwirlStrips", MP_calcPixelTwirl,
     [](Params* p) { distortPinSliders(p, {0.8f, 0.9f, 0.1f}, 3, 0.5f, 0.4f, 4); }, 203, 31},
    // Channels that share their lens radius (red and green; all three) and so their positions.
    {"ChromaticMoveRedGreen", MP_calcPixelChromaticMove,
     [](Params* p) { distortPinSliders(p, {0.5f, 0.4f, 0.4f, 0.7f}, 4, 0.6f, 0.4f, 5); }, 89, 53},
    {"ChromaticMoveSame", MP_calcPixelChromaticMove,
     [](Params* p) { distortPinSliders(p, {0.2f, 0.5f, 0.5f, 0.5f}, 4, 0.5f, 0.5f, 5); }, 71, 45},
    // The keystone's second slider alone, and its first alone.
    {"TrapezSecondOnly", MP_calcPixelTrapez,
     [](Params* p) { distortPinSliders(p, {0.5f, 0.7f, 0.2f, 0.5f}, -1, 0, 0, 4); }, 87, 59},
    {"TrapezFirstOnly", MP_calcPixelTrapez,
     [](Params* p) { distortPinSliders(p, {0.85f, 0.5f, 0.5f, 0.6f}, -1, 0, 0, 4); }, 79, 67},
    // Sixteen pixels over three and four source rows (both slants), over the picture's last row
    // and its sides, and small turns near the most rows a block may span.
    {"ScissorSteep", MP_calcPixelScissor,
     [](Params* p) { distortPinSliders(p, {0.9f, 0.0f, 0.0f}, 3, 0.4f, 0.6f, 4); }, 173, 53},
    {"ScissorSteepBack", MP_calcPixelScissor,
     [](Params* p) { distortPinSliders(p, {0.2f, 1.0f, 0.3f}, 3, 0.6f, 0.3f, 4); }, 211, 41},
    {"ScissorWideEdges", MP_calcPixelScissor,
     [](Params* p) { distortPinSliders(p, {0.45f, 0.3f, 0.0f}, 3, 0.3f, 0.2f, 4); }, 517, 37},
    {"HorizonMost", MP_calcPixelHorizon, [](Params* p) { distortPinSliders(p, {1.0f, 0.0f}, 2, 0.5f, 0.5f, 3); },
     211, 45},
    {"HorizonMostBack", MP_calcPixelHorizon,
     [](Params* p) { distortPinSliders(p, {0.0f, 0.2f}, 2, 0.3f, 0.7f, 3); }, 149, 39},
    {"RotateSmall", MP_calcPixelRotate,
     [](Params* p) { distortPinSliders(p, {0.5f - 5.0f / 360.0f, 0.5f, 0.0f}, 3, 0.5f, 0.5f, 4); }, 163, 43},
    // Turns whose sixteen consecutive pixels read more source rows than a row block's windows take,
    // at angles either side of the small turns and of the quarter turns, with and without twist, on
    // odd sizes whose rows and columns do not split into whole blocks (hashes from the row blocks'
    // implementation).
    {"Rotate45", MP_calcPixelRotate,
     [](Params* p) { distortPinSliders(p, {0.5f - 45.0f / 360.0f, 0.5f, 0.0f}, 3, 0.45f, 0.55f, 4); }, 101, 67},
    {"Rotate60Zoom", MP_calcPixelRotate,
     [](Params* p) { distortPinSliders(p, {0.5f - 60.0f / 360.0f, 0.5f, 0.2f}, 3, 0.5f, 0.5f, 4); }, 77, 93},
    {"Rotate120", MP_calcPixelRotate,
     [](Params* p) { distortPinSliders(p, {0.5f - 120.0f / 360.0f, 0.5f, 0.0f}, 3, 0.5f, 0.5f, 4); }, 89, 71},
    {"RotateBack30", MP_calcPixelRotate,
     [](Params* p) { distortPinSliders(p, {0.5f + 30.0f / 360.0f, 0.5f, 0.1f}, 3, 0.6f, 0.4f, 4); }, 95, 61},
    {"Rotate30Twist", MP_calcPixelRotate,
     [](Params* p) { distortPinSliders(p, {0.5f - 30.0f / 360.0f, 0.55f, 0.0f}, 3, 0.5f, 0.5f, 4); }, 83, 79},
    {"Rotate17", MP_calcPixelRotate,
     [](Params* p) { distortPinSliders(p, {0.5f - 17.0f / 360.0f, 0.5f, 0.0f}, 3, 0.3f, 0.7f, 4); }, 111, 45},
    {"Rotate80", MP_calcPixelRotate,
     [](Params* p) { distortPinSliders(p, {0.5f - 80.0f / 360.0f, 0.5f, 0.0f}, 3, 0.5f, 0.5f, 4); }, 67, 97},
    {"Rotate200Wide", MP_calcPixelRotate,
     [](Params* p) { distortPinSliders(p, {0.5f - 200.0f / 360.0f, 0.5f, 0.3f}, 3, 0.4f, 0.5f, 4); }, 237, 35},
    // Turns whose offsets from the centre meet the arc tangent's hard places: a centre on a pixel (a zero
    // offset in a row and a column, an offset of exactly one), on the picture's corner and outside it, a
    // centre so close to the left edge that the offsets of the first column make quotients beyond 2^60 and
    // so close to the top that those of the first row make quotients below 2^-60, and a twist so strong
    // that some angles do not fit the sine table's index (those blocks go the scalar way); sizes big
    // enough that many lanes sit next to a change of the sine table's index (hashes from the
    // implementation that computed every arc tangent with the library's bits).
    {"RotateOnPixel", MP_calcPixelRotate,
     [](Params* p) { distortPinSliders(p, {0.5f - 23.0f / 360.0f, 0.5f, 0.0f}, 3, 0.5f, 0.5f, 4); }, 96, 74},
    {"RotateTwistOnPixel", MP_calcPixelRotate,
     [](Params* p) { distortPinSliders(p, {0.7f, 0.8f, 0.1f}, 3, 0.25f, 0.5f, 4); }, 128, 50},
    {"HorizonOnPixel", MP_calcPixelHorizon,
     [](Params* p) { distortPinSliders(p, {0.9f, 0.0f}, 2, 0.5f, 0.5f, 3); }, 160, 62},
    {"TwirlOnPixel", MP_calcPixelTwirl,
     [](Params* p) { distortPinSliders(p, {0.6f, 0.9f, 0.0f}, 3, 0.5f, 0.5f, 4); }, 96, 74},
    {"RotateCorner", MP_calcPixelRotate,
     [](Params* p) { distortPinSliders(p, {0.4f, 0.5f, 0.0f}, 3, 0.0f, 0.0f, 4); }, 83, 45},
    {"HorizonFarCorner", MP_calcPixelHorizon,
     [](Params* p) { distortPinSliders(p, {0.2f, 0.1f}, 2, 1.0f, 1.0f, 3); }, 79, 41},
    {"TwirlOutside", MP_calcPixelTwirl,
     [](Params* p) { distortPinSliders(p, {0.9f, 0.2f, 0.1f}, 3, -0.5f, 1.5f, 4); }, 71, 39},
    {"RotateSteep", MP_calcPixelRotate,
     [](Params* p) { distortPinSliders(p, {0.45f, 0.5f, 0.0f}, 3, 1.0e-32f, 0.5f, 4); }, 67, 35},
    {"TwirlSteep", MP_calcPixelTwirl,
     [](Params* p) { distortPinSliders(p, {0.8f, 0.1f, 0.0f}, 3, 1.0e-32f, 0.3f, 4); }, 53, 37},
    {"HorizonFlat", MP_calcPixelHorizon,
     [](Params* p) { distortPinSliders(p, {0.7f, 0.0f}, 2, 0.5f, 1.0e-32f, 3); }, 45, 29},
    {"RotateFlatBack", MP_calcPixelRotate,
     [](Params* p) { distortPinSliders(p, {0.3f, 0.5f, 0.1f}, 3, 0.6f, 1.0e-32f, 4); }, 45, 29},
    {"RotateHugeTwist", MP_calcPixelRotate,
     [](Params* p) {
         distortPinSliders(p, {0.5f, 0.2f, 0.0f}, 3, 0.5f, 0.5f, 4);
         p->previewscalingfactor = 1.0e-8f;
     },
     77, 51},
    {"TwirlHugeTwist", MP_calcPixelTwirl,
     [](Params* p) {
         distortPinSliders(p, {0.9f, 0.0f, 0.0f}, 3, 0.4f, 0.6f, 4);
         p->previewscalingfactor = 1.0e-8f;
     },
     77, 51},
    {"RotateLarge", MP_calcPixelRotate,
     [](Params* p) { distortPinSliders(p, {0.5f - 7.0f / 360.0f, 0.4f, 0.1f}, 3, 0.37f, 0.61f, 4); }, 509, 131},
    {"HorizonLarge", MP_calcPixelHorizon,
     [](Params* p) { distortPinSliders(p, {0.35f, 0.05f}, 2, 0.52f, 0.43f, 3); }, 517, 127},
    {"TwirlLarge", MP_calcPixelTwirl,
     [](Params* p) { distortPinSliders(p, {0.7f, 0.75f, 0.05f}, 3, 0.48f, 0.55f, 4); }, 503, 133},
};
constexpr size_t kDistortPinCount = sizeof(kDistortPinCases) / sizeof(kDistortPinCases[0]);

std::vector<u16> distortPinPicture(int w, int h) { return PinGradientPicture(w, h, 4711u); }

// Recorded hashes (two buffers, in place), in table order, taken from the plain per-pixel
// implementation.
const uint64_t kDistortPinHashes[][2] = {
    {0x1a5ecae3808a49b3ull, 0x1a5ecae3808a49b3ull},  // Rotate
    {0xfa8ab4e4e69ce110ull, 0xfa8ab4e4e69ce110ull},  // RotateTwist
    {0xebb5528c9740c5cbull, 0xebb5528c9740c5cbull},  // RotateRegion
    {0x396148fba4d2d49eull, 0x396148fba4d2d49eull},  // Horizon
    {0x538ffa642560b722ull, 0x538ffa642560b722ull},  // HorizonBlend
    {0x9fdebee33a4ad183ull, 0x9fdebee33a4ad183ull},  // Twirl
    {0x77a857800071f5d6ull, 0x77a857800071f5d6ull},  // TwirlSmall
    {0x105af4f7436a5bd0ull, 0x105af4f7436a5bd0ull},  // Scissor
    {0xc120609cc0e8de8full, 0xc120609cc0e8de8full},  // ScissorZoom
    {0xa1c2de5f1d3d52baull, 0xa1c2de5f1d3d52baull},  // Stretch
    {0xd0c186438205495dull, 0xd0c186438205495dull},  // StretchBlend
    {0xdea2af43f90de5a0ull, 0xdea2af43f90de5a0ull},  // AddFrame
    {0xc9ad6ad54bc89234ull, 0xc9ad6ad54bc89234ull},  // AddFrameOff
    {0xff8e973ac01be4ceull, 0xff8e973ac01be4ceull},  // Perspective
    {0x9423c17c560fe575ull, 0x9423c17c560fe575ull},  // PerspectiveZoom
    {0x228a96f546ad7a6cull, 0x228a96f546ad7a6cull},  // Trapez
    {0xc947d4aaa364a65eull, 0xc947d4aaa364a65eull},  // TrapezOther
    {0xe6a9b89ba43fe5b7ull, 0xe6a9b89ba43fe5b7ull},  // TrapezRegion
    {0xe478fc679966ea69ull, 0xe478fc679966ea69ull},  // LensCorrection
    {0x7fa1ce4f7221fc22ull, 0x7fa1ce4f7221fc22ull},  // LensCorrectionPincushion
    {0xa2d14efd307b88ecull, 0xa2d14efd307b88ecull},  // LensCorrectionNeutral
    {0x12202be72fe38b58ull, 0x12202be72fe38b58ull},  // LensCorrectionBlend
    {0x3dd524e2c6936957ull, 0x3dd524e2c6936957ull},  // ChromaticMove
    {0x8330d739713e859bull, 0x8330d739713e859bull},  // ChromaticMoveOff
    {0x02f8a83fcedb447full, 0x02f8a83fcedb447full},  // StretchWide
    {0x9536acd705a13578ull, 0x9536acd705a13578ull},  // AddFrameWide
    {0xe4e633cc160d6df3ull, 0xe4e633cc160d6df3ull},  // RotateStrips
    {0x16bbb0fe94806277ull, 0x16bbb0fe94806277ull},  // HorizonStrips
    {0x141ee53481f34b0cull, 0x141ee53481f34b0cull},  // TwirlStrips
    {0x1bdb22b0b167d56bull, 0x1bdb22b0b167d56bull},  // ChromaticMoveRedGreen
    {0x0c032d860c51d28bull, 0x0c032d860c51d28bull},  // ChromaticMoveSame
    {0x4e9c83d77625c87full, 0x4e9c83d77625c87full},  // TrapezSecondOnly
    {0x703e89a6748f67a5ull, 0x703e89a6748f67a5ull},  // TrapezFirstOnly
    {0x294da4143cd5b1f4ull, 0x294da4143cd5b1f4ull},  // ScissorSteep
    {0x699fd3d72c64a635ull, 0x699fd3d72c64a635ull},  // ScissorSteepBack
    {0xc270e2558b54d492ull, 0xc270e2558b54d492ull},  // ScissorWideEdges
    {0x49ec1c8728378707ull, 0x49ec1c8728378707ull},  // HorizonMost
    {0x9f32f6159ca1185dull, 0x9f32f6159ca1185dull},  // HorizonMostBack
    {0x2820635f6a23e00full, 0x2820635f6a23e00full},  // RotateSmall
    {0x24e1b7620a6159fdull, 0x24e1b7620a6159fdull},  // Rotate45
    {0x4ea43a64b94c5204ull, 0x4ea43a64b94c5204ull},  // Rotate60Zoom
    {0x49a6135b36d6d82aull, 0x49a6135b36d6d82aull},  // Rotate120
    {0x62f2dc2082e1bcb1ull, 0x62f2dc2082e1bcb1ull},  // RotateBack30
    {0x9a7012c5056278b4ull, 0x9a7012c5056278b4ull},  // Rotate30Twist
    {0xd6487d318fd9c829ull, 0xd6487d318fd9c829ull},  // Rotate17
    {0x3978be64f464786dull, 0x3978be64f464786dull},  // Rotate80
    {0x64b57207ff660148ull, 0x64b57207ff660148ull},  // Rotate200Wide
    {0xb8e7c187889fb06aull, 0xb8e7c187889fb06aull},  // RotateOnPixel
    {0xc8e9b349cc483499ull, 0xc8e9b349cc483499ull},  // RotateTwistOnPixel
    {0x2cac6b7a05e2978dull, 0x2cac6b7a05e2978dull},  // HorizonOnPixel
    {0x8bb0363d1e6e980dull, 0x8bb0363d1e6e980dull},  // TwirlOnPixel
    {0xe879791b32224094ull, 0xe879791b32224094ull},  // RotateCorner
    {0xafb80a8d76efe403ull, 0xafb80a8d76efe403ull},  // HorizonFarCorner
    {0xfaa7bb0cd27277eaull, 0xfaa7bb0cd27277eaull},  // TwirlOutside
    {0x279a97deb0fd6671ull, 0x279a97deb0fd6671ull},  // RotateSteep
    {0x29e93e17fcd3790dull, 0x29e93e17fcd3790dull},  // TwirlSteep
    {0xd1a7afc545b7b03eull, 0xd1a7afc545b7b03eull},  // HorizonFlat
    {0x2057dacc3ed3dc70ull, 0x2057dacc3ed3dc70ull},  // RotateFlatBack
    {0xe6ce5046cc1e0a10ull, 0xe6ce5046cc1e0a10ull},  // RotateHugeTwist
    {0xc7b6eab5b46c6687ull, 0xc7b6eab5b46c6687ull},  // TwirlHugeTwist
    {0x31dabffc95c5f7f4ull, 0x31dabffc95c5f7f4ull},  // RotateLarge
    {0xd28694f5fd974ca7ull, 0xd28694f5fd974ca7ull},  // HorizonLarge
    {0xf246b762a215f7c8ull, 0xf246b762a215f7c8ull},  // TwirlLarge
};

class DistortPinned : public PinFixture {};

}  // namespace

TEST_F(DistortPinned, OutputsEqualTheRecordedOnesOnEveryPath) {
    PinHashTable hashes(kDistortPinHashes, kDistortPinCount);
    for (size_t k = 0; k < kDistortPinCount; ++k) {
        const auto& pc = kDistortPinCases[k];
        const std::vector<u16> src = distortPinPicture(pc.w, pc.h);
        Params p = FilterParams();
        pc.setup(&p);
        std::vector<u16> first, firstInPlace;
        ASSERT_TRUE(PinRunEveryPath(pc.name, pc.driver, pc.w, pc.h, src, p, nullptr, &first, &firstInPlace));
        if (std::string(pc.name) != "LensCorrectionNeutral") {
            EXPECT_NE(first, src) << pc.name << " must change the picture";
        }
        hashes.Check(k, pc.name, first, firstInPlace);
    }
}

// A region reaches the distortions that write their rows straight into the destination also when
// the driver is called directly (a chain does), not only through the kernel table, which marks the
// record's regions before the call.
TEST_F(DistortPinned, RegionsApplyWhenTheDriverIsCalledDirectly) {
    const int w = 61, h = 47;
    const std::vector<u16> src = distortPinPicture(w, h);
    const struct {
        const char* name;
        FilterDriver driver;
        int slot;
    } drivers[] = {{"MP_calcPixelAirbag", MP_calcPixelAirbag, 4},
                   {"MP_calcPixelRotate", MP_calcPixelRotate, 5},
                   {"MP_calcPixelLensCorrection", MP_calcPixelLensCorrection, 3}};
    for (const auto& d : drivers) {
        Params p = FilterParams();
        p.p[0][0] = 0.3f;
        p.p[d.slot - 1][1] = 100.0f;
        CentreRegion(&p, d.slot);
        const std::vector<u16> direct = RunDriver(d.driver, w, h, src, p);
        std::vector<u16> byName(src.size(), 1);
        Params q = p;
        ASSERT_EQ(MP_ExecuteKernelCPU(d.name, w, h, src.data(), byName.data(), 6, 6, &q, -1, 0.0f, 1.0f), MP_SUCCESS);
        EXPECT_EQ(direct, byName) << d.name;
        Params whole = p;
        std::fill_n(whole.p[d.slot], 8, 0.0f);
        EXPECT_NE(direct, RunDriver(d.driver, w, h, src, whole)) << d.name << " without the region";
    }
}
