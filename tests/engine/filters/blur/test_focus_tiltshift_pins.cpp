// Focus and tilt shift pinned bit for bit on pictures of odd widths (one pixel, narrower than a
// lane group, ragged ends after runs of eight and sixteen, a wide row), small to large kernels
// (radius 3 step 1 up to radius 224 step 32), the fast and the mixing path and a region: each
// case gives the recorded hashes on every vector level, on 1 and 8 threads, with two buffers and
// in place. The hashes were taken from the per-pixel and four-pixel implementation.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../filter_test_util.h"
#include "../pin_runner.h"
#include "../pin_test_util.h"

namespace {

struct FocusTiltPinCase {
    const char* name;
    FilterDriver driver;
    int w, h;
    float radius, opacity;
    bool region;
    float a, b;         // focus: sharp zone size and centre x; tilt shift: band width and colour
    float line[4];      // tilt shift: the focus line's points (focus: centre y in line[1])
};

// Radius slider -> kernel (x 500 x 0.5, step 1 + r / 8): 0.012 -> r3 s1; 0.04 -> r10 s2;
// 0.08 -> r18 s3; 0.25 -> r56 s8 (rows of half-width 62); 0.75 -> r168 s24; 1.0 -> r224 s32.
const FocusTiltPinCase kFocusTiltPinCases[] = {
    {"Focus w1 r3", MP_calcPixelFocus, 1, 23, 0.012f, 100.0f, false, 0.5f, 0.5f, {0, 0.5f, 0, 0}},
    {"Focus w5 r10", MP_calcPixelFocus, 5, 19, 0.04f, 100.0f, false, 0.3f, 0.2f, {0, 0.6f, 0, 0}},
    {"Focus w17 r3", MP_calcPixelFocus, 17, 21, 0.012f, 100.0f, false, 0.5f, 0.5f, {0, 0.5f, 0, 0}},
    {"Focus w17 r10 mix", MP_calcPixelFocus, 17, 21, 0.04f, 60.0f, false, 0.5f, 0.5f, {0, 0.5f, 0, 0}},
    {"Focus w61 r18", MP_calcPixelFocus, 61, 29, 0.08f, 100.0f, false, 0.2f, 0.7f, {0, 0.2f, 0, 0}},
    {"Focus w61 r3 mix", MP_calcPixelFocus, 61, 29, 0.012f, 60.0f, false, 0.5f, 0.5f, {0, 0.5f, 0, 0}},
    {"Focus w601 r18", MP_calcPixelFocus, 601, 37, 0.08f, 100.0f, false, 0.4f, 0.3f, {0, 0.6f, 0, 0}},
    {"Focus w601 r56", MP_calcPixelFocus, 601, 37, 0.25f, 100.0f, false, 0.5f, 0.5f, {0, 0.5f, 0, 0}},
    {"Focus w601 r168", MP_calcPixelFocus, 601, 37, 0.75f, 100.0f, false, 0.5f, 0.5f, {0, 0.5f, 0, 0}},
    {"Focus w601 r56 mix", MP_calcPixelFocus, 601, 37, 0.25f, 60.0f, false, 0.5f, 0.5f, {0, 0.5f, 0, 0}},
    {"Focus w601 r18 region", MP_calcPixelFocus, 601, 37, 0.08f, 100.0f, true, 0.5f, 0.5f, {0, 0.5f, 0, 0}},
    {"Focus w629 r10", MP_calcPixelFocus, 629, 31, 0.04f, 100.0f, false, 0.1f, 0.9f, {0, 0.1f, 0, 0}},
    {"Focus w8 r168", MP_calcPixelFocus, 8, 5, 0.75f, 100.0f, false, 0.5f, 0.5f, {0, 0.5f, 0, 0}},
    {"Focus w45 r224", MP_calcPixelFocus, 45, 300, 1.0f, 100.0f, false, 0.5f, 0.5f, {0, 0.5f, 0, 0}},
    {"Tilt w1 r3", MP_calcPixelTiltShift, 1, 23, 0.012f, 100.0f, false, 0.5f, 0.5f, {0.0f, 0.5f, 1.0f, 0.5f}},
    {"Tilt w5 r10", MP_calcPixelTiltShift, 5, 19, 0.04f, 100.0f, false, 0.3f, 0.8f, {0.1f, 0.4f, 0.9f, 0.6f}},
    {"Tilt w17 r3", MP_calcPixelTiltShift, 17, 21, 0.012f, 100.0f, false, 0.5f, 0.5f, {0.0f, 0.5f, 1.0f, 0.5f}},
    {"Tilt w17 r10 mix", MP_calcPixelTiltShift, 17, 21, 0.04f, 60.0f, false, 0.5f, 0.5f, {0.0f, 0.3f, 1.0f, 0.7f}},
    {"Tilt w61 r18", MP_calcPixelTiltShift, 61, 29, 0.08f, 100.0f, false, 0.0f, 0.0f, {0.2f, 0.0f, 0.6f, 1.0f}},
    {"Tilt w61 r3 mix", MP_calcPixelTiltShift, 61, 29, 0.012f, 60.0f, false, 0.5f, 1.0f, {0.0f, 0.5f, 1.0f, 0.5f}},
    {"Tilt w601 r18", MP_calcPixelTiltShift, 601, 37, 0.08f, 100.0f, false, 0.5f, 0.5f, {0.1f, 0.4f, 0.9f, 0.6f}},
    {"Tilt w601 r56", MP_calcPixelTiltShift, 601, 37, 0.25f, 100.0f, false, 0.5f, 0.3f, {0.0f, 0.5f, 1.0f, 0.5f}},
    {"Tilt w601 r168", MP_calcPixelTiltShift, 601, 37, 0.75f, 100.0f, false, 0.5f, 0.5f, {0.1f, 0.4f, 0.9f, 0.6f}},
    {"Tilt w601 r224", MP_calcPixelTiltShift, 601, 71, 1.0f, 100.0f, false, 0.7f, 0.9f, {0.3f, 0.1f, 0.5f, 0.9f}},
    {"Tilt w601 r56 mix", MP_calcPixelTiltShift, 601, 37, 0.25f, 60.0f, false, 0.5f, 0.5f, {0.0f, 0.5f, 1.0f, 0.5f}},
    {"Tilt w601 r18 region", MP_calcPixelTiltShift, 601, 37, 0.08f, 100.0f, true, 0.5f, 0.5f, {0.0f, 0.5f, 1.0f, 0.5f}},
    {"Tilt w629 r10 points", MP_calcPixelTiltShift, 629, 31, 0.04f, 100.0f, false, 0.5f, 0.5f, {0.4f, 0.3f, 0.4f, 0.3f}},
    {"Tilt w8 r168", MP_calcPixelTiltShift, 8, 5, 0.75f, 100.0f, false, 0.5f, 0.5f, {0.0f, 0.5f, 1.0f, 0.5f}},
    {"Tilt w45 r224", MP_calcPixelTiltShift, 45, 300, 1.0f, 100.0f, false, 0.5f, 0.5f, {0.0f, 0.2f, 1.0f, 0.8f}},
};
constexpr size_t kFocusTiltPinCount = sizeof(kFocusTiltPinCases) / sizeof(kFocusTiltPinCases[0]);

// Recorded hashes (two buffers, in place), in table order.
const uint64_t kFocusTiltPinHashes[][2] = {
    {0x92708bcd1504a5c8ull, 0x92708bcd1504a5c8ull},  // Focus w1 r3
    {0xbdff43fd82fa0de1ull, 0xbdff43fd82fa0de1ull},  // Focus w5 r10
    {0xf737867b9989f6e9ull, 0xf737867b9989f6e9ull},  // Focus w17 r3
    {0x3a8ff329e73a8808ull, 0x3a8ff329e73a8808ull},  // Focus w17 r10 mix
    {0x944f2f13def42dbfull, 0x944f2f13def42dbfull},  // Focus w61 r18
    {0x092ed8ba3291c1d8ull, 0x092ed8ba3291c1d8ull},  // Focus w61 r3 mix
    {0xb3952c66d744fbb2ull, 0xb3952c66d744fbb2ull},  // Focus w601 r18
    {0xb132ac7a6c21cd97ull, 0xb132ac7a6c21cd97ull},  // Focus w601 r56
    {0xd414cc5d45b25636ull, 0xd414cc5d45b25636ull},  // Focus w601 r168
    {0x40d56fede468fb3aull, 0x40d56fede468fb3aull},  // Focus w601 r56 mix
    {0xf31ce6714689588dull, 0xf31ce6714689588dull},  // Focus w601 r18 region
    {0xc135242cdc74551eull, 0xc135242cdc74551eull},  // Focus w629 r10
    {0xa97f473f411c2ffeull, 0xa97f473f411c2ffeull},  // Focus w8 r168
    {0x18818f04dfe1872aull, 0x18818f04dfe1872aull},  // Focus w45 r224
    {0xf32760aae3574f8cull, 0xf32760aae3574f8cull},  // Tilt w1 r3
    {0xc7a9fa449d65c76dull, 0xc7a9fa449d65c76dull},  // Tilt w5 r10
    {0xbe30eb73ea8bfce9ull, 0xbe30eb73ea8bfce9ull},  // Tilt w17 r3
    {0x594ae55f41864581ull, 0x594ae55f41864581ull},  // Tilt w17 r10 mix
    {0x3fcd39eb57ff53aaull, 0x3fcd39eb57ff53aaull},  // Tilt w61 r18
    {0xb9fec46fac37535full, 0xb9fec46fac37535full},  // Tilt w61 r3 mix
    {0x25002fc6f1b4c66cull, 0x25002fc6f1b4c66cull},  // Tilt w601 r18
    {0x5a4e055ece55c535ull, 0x5a4e055ece55c535ull},  // Tilt w601 r56
    {0x2b700a919d1912afull, 0x2b700a919d1912afull},  // Tilt w601 r168
    {0x4655d8ad20acbcc1ull, 0x4655d8ad20acbcc1ull},  // Tilt w601 r224
    {0x115cbff869d2ebfaull, 0x115cbff869d2ebfaull},  // Tilt w601 r56 mix
    {0x06a8308848261236ull, 0x06a8308848261236ull},  // Tilt w601 r18 region
    {0x8b3128b259dab872ull, 0x8b3128b259dab872ull},  // Tilt w629 r10 points
    {0xdf0e308fa788d801ull, 0xdf0e308fa788d801ull},  // Tilt w8 r168
    {0xddfbfc9daddf34b9ull, 0xddfbfc9daddf34b9ull},  // Tilt w45 r224
};

Params focusTiltPinParams(const FocusTiltPinCase& c) {
    Params p = FilterParams();
    p.p[0][0] = c.radius;
    MP_CalcCircularKernelRows(std::max(1, (int)(c.radius * 500.0f * p.previewscalingfactor * p.unit_kernel_multiplier)),
                              &p);
    const bool focus = c.driver == MP_calcPixelFocus;
    p.p[1][0] = c.a;
    p.p[2][0] = c.b;
    if (focus) {
        p.p[2][1] = c.line[1];
    } else {
        for (int k = 0; k < 4; ++k) p.p[3][k] = c.line[k];
    }
    const int combo = focus ? 3 : 4;
    p.p[combo][0] = 0.0f;
    p.p[combo][1] = c.opacity;
    if (c.region) CentreRegion(&p, combo + 1);
    return p;
}

class FocusTiltShiftPin : public PinFixture {};

}  // namespace

TEST_F(FocusTiltShiftPin, GivesThePinnedSamplesOnEveryPathAndThreadCount) {
    PinHashTable table(kFocusTiltPinHashes, kFocusTiltPinCount);
    for (size_t k = 0; k < kFocusTiltPinCount; ++k) {
        const FocusTiltPinCase& c = kFocusTiltPinCases[k];
        uint32_t seed = 2166136261u;  // from the name, so that a new case leaves the others' pictures
        for (const char* n = c.name; *n; ++n) seed = (seed ^ (uint8_t)*n) * 16777619u;
        const std::vector<u16> src = PinGradientPicture(c.w, c.h, seed);
        std::vector<u16> first, firstInPlace;
        ASSERT_TRUE(PinRunEveryPath(c.name, c.driver, c.w, c.h, src, focusTiltPinParams(c), nullptr, &first,
                                    &firstInPlace));
        table.Check(k, c.name, first, firstInPlace);
    }
}
