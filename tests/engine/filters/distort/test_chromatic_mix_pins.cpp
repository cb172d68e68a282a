// Bit-for-bit pins of the chromatic move's mixing rows (a blend mode or an opacity below 100, as
// the styles run it) on widths 1, 5, 17, 61 and 601: the maximum mode at 75 %, no mode at 40 %,
// the multiply mode (mixed pixel by pixel) and a region. The hashes were taken from the
// per-pixel implementation; every vector level must give them on 1 thread and on 8, in place and
// into a second buffer.
#include <gtest/gtest.h>

#include <vector>

#include "../enhance/width_pin_table.h"
#include "../filter_test_util.h"
#include "../pin_runner.h"
#include "../pin_test_util.h"
#include "core/mp_simd_level.h"
#include "framework/mp_drivers.h"

namespace {

class ChromaticMixPins : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
    void TearDown() override {
        MP_SimdLevelLimit = MP_SimdLevel::AVX512;
        SetThreads(8);
    }
};

struct ChromaticPinSetting {
    const char* name;
    void (*setup)(Params*);
};

// Strength and the three channel radii, the centre (slot 4) and the combo (slot 5).
void ChromaticSliders(Params* p, float a, float r, float g, float b, float cx, float cy, float mode, float opacity) {
    p->p[0][0] = a, p->p[1][0] = r, p->p[2][0] = g, p->p[3][0] = b;
    p->p[4][0] = cx, p->p[4][1] = cy;
    p->p[5][0] = mode, p->p[5][1] = opacity;
}

const ChromaticPinSetting kChromaticSettings[] = {
    {"Maximum75", [](Params* p) { ChromaticSliders(p, 1.0f, 1.0f, 0.0f, 0.0f, 0.5f, 0.5f, 1.0f, 75.0f); }},
    {"Plain40", [](Params* p) { ChromaticSliders(p, 0.8f, 0.2f, 0.6f, 0.9f, 0.2f, 0.7f, 0.0f, 40.0f); }},
    {"Multiply", [](Params* p) { ChromaticSliders(p, 0.5f, 0.4f, 0.4f, 0.7f, 0.6f, 0.4f, 3.0f, 100.0f); }},
    {"MaximumRegion",
     [](Params* p) { ChromaticSliders(p, 1.0f, 1.0f, 0.0f, 0.0f, 0.5f, 0.5f, 1.0f, 75.0f), CentreRegion(p, 6); }},
};
constexpr int kChromaticWidths[] = {1, 5, 17, 61, 601};
constexpr int kChromaticPinH = 11;

// Recorded hashes, settings in table order, widths in table order.
const uint64_t kChromaticHashes[][5] = {
    {0x02782733f8d042fdull, 0xb3bac0969fd5ed69ull, 0xb7482b4d679fd77cull, 0x09bfce680589a734ull, 0xfed7d0adac88c3d3ull},  // Maximum75
    {0xad043f784d5bd38dull, 0x398e0ee570239984ull, 0xa094a14c958966d8ull, 0xb100fb9546b44adeull, 0x3b0933cbeeb24435ull},  // Plain40
    {0x79d355361ed40879ull, 0x0ceda8e111bf59ebull, 0x502b69ac9ae89464ull, 0xc43b4d54d81ccf47ull, 0xe0c22174e0a0e0daull},  // Multiply
    {0x6ef158180fa2fc9full, 0x52b16e638f79ed0eull, 0xa3866d721d0341c8ull, 0x2531477cd62c28a1ull, 0x2d8fcf26069f4cf9ull},  // MaximumRegion
};

}  // namespace

TEST_F(ChromaticMixPins, EveryLevelThreadCountAndBufferGivesTheRecordedSamples) {
    PinCasesOverWidths(
        std::size(kChromaticSettings), [](size_t k) { return kChromaticSettings[k].name; }, kChromaticWidths,
        kChromaticHashes, std::size(kChromaticHashes), [](size_t k, int w, bool inPlace) {
            const std::vector<u16> src = PinGradientPicture(w, kChromaticPinH, 29u + (uint32_t)w);
            Params p = FilterParams();
            kChromaticSettings[k].setup(&p);
            PoisonFrameBlocks(w, kChromaticPinH);
            return inPlace ? RunDriverInPlace(MP_calcPixelChromaticMove, w, kChromaticPinH, src, p)
                           : RunDriver(MP_calcPixelChromaticMove, w, kChromaticPinH, src, p);
        });
}
