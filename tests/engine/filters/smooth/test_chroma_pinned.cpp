// Chroma balance pinned bit for bit: each case on an odd-sized photo-like picture gives the
// recorded output hash on 1 thread and on 8 threads, in place and with two buffers, at every
// vector level (the sanitizer builds run fewer of these; see TestThreadCounts and
// TestSimdLevels). The sizes leave every remainder of a row or band after groups of sixteen;
// two darkened pictures hold pixels below the luminance (1/15) of the full treatment.
#include <gtest/gtest.h>

#include <vector>

#include "../filter_test_util.h"
#include "../pin_runner.h"
#include "../pin_test_util.h"
#include "core/mp_simd_level.h"
#include "filters/smooth/mp_smooth.h"

namespace {

struct ChromaPinCase {
    const char* name;
    void (*setup)(Params*);
    int w, h;
    int darken = 1;  // samples divided by this: dark pictures have pixels of luminance below 1/15
};

// Strength and iterations sliders, a masking curve of six points in slot 2, the layer effect in
// slot 3 (opacity in %).
void chromaPinSliders(Params* p, float strength, float iterations, float opacity = 100.0f) {
    p->p[0][0] = strength;
    p->p[1][0] = iterations;
    for (int k = 0; k < 6; ++k) p->p[2][2 * k] = 0.2f * (float)k, p->p[2][2 * k + 1] = 1.0f;
    p->p[3][1] = opacity;
}
// A masking curve that leaves the shadows alone and rises to 1.
void chromaPinRamp(Params* p) {
    const float y[6] = {0.0f, 0.3f, 0.6f, 0.8f, 0.95f, 1.0f};
    for (int k = 0; k < 6; ++k) p->p[2][2 * k + 1] = y[k];
}

const ChromaPinCase kChromaPinCases[] = {
    {"Defaults", [](Params* p) { chromaPinSliders(p, 0.5f, 0.49f); }, 97, 75},
    {"Strongest", [](Params* p) { chromaPinSliders(p, 1.0f, 1.0f); }, 83, 61},
    {"OneIteration", [](Params* p) { chromaPinSliders(p, 0.2f, 0.0f); }, 61, 47},
    {"Ramp", [](Params* p) { chromaPinSliders(p, 0.6f, 0.3f), chromaPinRamp(p); }, 79, 53},
    {"Opacity70", [](Params* p) { chromaPinSliders(p, 0.7f, 0.3f, 70.0f), chromaPinRamp(p); }, 61, 47},
    {"Region", [](Params* p) { chromaPinSliders(p, 0.5f, 0.49f), CentreRegion(p, 4); }, 61, 47},
    {"NarrowRows", [](Params* p) { chromaPinSliders(p, 0.8f, 0.7f); }, 7, 131},
    {"Shadows", [](Params* p) { chromaPinSliders(p, 0.5f, 0.49f); }, 97, 75, 5},
    {"ShadowsRamp", [](Params* p) { chromaPinSliders(p, 0.9f, 0.6f), chromaPinRamp(p); }, 83, 61, 3},
};
constexpr size_t kChromaPinCount = sizeof(kChromaPinCases) / sizeof(kChromaPinCases[0]);

// Recorded hashes (two buffers, in place), in table order, taken from the chunk loops that the
// compiler vectorises.
const uint64_t kChromaPinHashes[][2] = {
    {0xab80e1b90e88dba7ull, 0xab80e1b90e88dba7ull},  // Defaults
    {0x74adb3cf91d56eedull, 0x74adb3cf91d56eedull},  // Strongest
    {0xfc4113eb5f7b1136ull, 0xfc4113eb5f7b1136ull},  // OneIteration
    {0x62e23fea0157ad7cull, 0x62e23fea0157ad7cull},  // Ramp
    {0x98dc0f06d2b6a803ull, 0x98dc0f06d2b6a803ull},  // Opacity70
    {0x45526dc2673a1f0cull, 0x45526dc2673a1f0cull},  // Region
    {0xfc15a93260364a88ull, 0xfc15a93260364a88ull},  // NarrowRows
    {0x91e0b292aeba41f1ull, 0x91e0b292aeba41f1ull},  // Shadows
    {0x502ce5a4e3ce2846ull, 0x502ce5a4e3ce2846ull},  // ShadowsRamp
};

class ChromaPinned : public PinFixture {};

}  // namespace

TEST_F(ChromaPinned, OutputsEqualTheRecordedOnesOnEveryPath) {
    PinHashTable hashes(kChromaPinHashes, kChromaPinCount);
    for (size_t k = 0; k < kChromaPinCount; ++k) {
        const auto& pc = kChromaPinCases[k];
        std::vector<u16> src = PinGradientPicture(pc.w, pc.h, 5209u);
        for (u16& v : src) v = (u16)(v / pc.darken);
        Params p = FilterParams();
        pc.setup(&p);
        std::vector<u16> first, firstInPlace;
        ASSERT_TRUE(
            PinRunEveryPath(pc.name, MP_calcPixelBalanceChroma, pc.w, pc.h, src, p, nullptr, &first, &firstInPlace));
        EXPECT_NE(first, src) << pc.name << " must change the picture";
        hashes.Check(k, pc.name, first, firstInPlace);
    }
}
