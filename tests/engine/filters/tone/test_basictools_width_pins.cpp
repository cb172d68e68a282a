// Bit-for-bit pins of brightness, contrast and gamma on widths 1, 5, 17, 61 and 601: shaped
// masking curves (the per-pixel rows), luminance weights that add up to more than 1 (the curve
// index wraps as its 16-bit conversion does), a flat curve (the sample table) and the mixing
// path. The hashes were taken from the per-pixel implementation; every vector level must give
// them on 1 thread and on 8, in place and into a second buffer.
#include <gtest/gtest.h>

#include <vector>

#include "../enhance/width_pin_table.h"
#include "../filter_test_util.h"
#include "../pin_runner.h"
#include "../pin_test_util.h"
#include "core/mp_simd_level.h"
#include "framework/mp_drivers.h"

namespace {

class BasicToolsWidthPins : public PinFixture {};

// A masking curve through the six given weights.
void BasicCurve(Params* p, std::initializer_list<float> y) {
    int k = 0;
    for (float v : y) {
        p->p[3][2 * k] = 0.2f * (float)k;
        p->p[3][2 * k + 1] = v;
        ++k;
    }
}

const DriverPinSetting kBasicSettings[] = {
    {"MidTones", false,
     [](Params* p) {
         p->p[0][0] = 0.45f, p->p[1][0] = 0.75f, p->p[2][0] = 0.5f, p->p[4][1] = 100.0f;
         BasicCurve(p, {0.0f, 0.8f, 1.0f, 1.0f, 0.8f, 0.0f});
     }},
    {"SteepGamma", false,
     [](Params* p) {
         p->p[0][0] = 0.7f, p->p[1][0] = 0.3f, p->p[2][0] = 0.1f, p->p[4][1] = 100.0f;
         BasicCurve(p, {0.1f, 0.26f, 0.42f, 0.58f, 0.74f, 0.9f});
     }},
    {"HeavyWeights", false,
     [](Params* p) {
         p->p[0][0] = 0.3f, p->p[1][0] = 0.9f, p->p[2][0] = 0.8f, p->p[4][1] = 100.0f;
         p->lumr = 0.6f, p->lumg = 0.7f, p->lumb = 0.4f;
         BasicCurve(p, {1.0f, 0.5f, 0.2f, 0.6f, 0.9f, 0.3f});
     }},
    {"Flat", false,
     [](Params* p) {
         p->p[0][0] = 0.6f, p->p[1][0] = 0.6f, p->p[2][0] = 0.4f, p->p[4][1] = 100.0f;
         BasicCurve(p, {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f});
     }},
    {"MidTonesMix", false,
     [](Params* p) {
         p->p[0][0] = 0.45f, p->p[1][0] = 0.75f, p->p[2][0] = 0.5f, p->p[4][1] = 60.0f;
         BasicCurve(p, {0.0f, 0.8f, 1.0f, 1.0f, 0.8f, 0.0f});
     }},
};
constexpr int kBasicWidths[] = {1, 5, 17, 61, 601};
constexpr int kBasicPinH = 9;

// Recorded hashes, settings in table order, widths in table order.
const uint64_t kBasicHashes[][5] = {
    {0x068242eaa82e003cull, 0xdf59a11f5098541cull, 0x88bae372aeed6320ull, 0x30dafe0460742461ull, 0x0e10e5361418b664ull},  // MidTones
    {0x7e33b2a2a194177eull, 0x16118a2b5bc56924ull, 0xb66d1dea04f65b1aull, 0xcf34812a6ad7e4acull, 0xa5408bf52c2c45d2ull},  // SteepGamma
    {0x0900aa825ded7f30ull, 0x1781b4bca5d5037cull, 0xa86d70bd87b1a7f7ull, 0xfd1e2517cffa29b6ull, 0xb7354bbe179a385dull},  // HeavyWeights
    {0x6b39b07c86a1e805ull, 0xdbb36d1a65e6c6e1ull, 0x08983981fa482edbull, 0x13a0c083d03629d3ull, 0xac1e2c7bd84cbdadull},  // Flat
    {0x85cf8068945cf8afull, 0xf1353448b3c89520ull, 0xff3952accd52d97cull, 0x9d4b7938bb53b8a8ull, 0xceb6bb1c8be4101full},  // MidTonesMix
};


}  // namespace

TEST_F(BasicToolsWidthPins, EveryLevelThreadCountAndBufferGivesTheRecordedSamples) {
    PinDriverOverWidths(MP_calcPixelBasicTools, kBasicSettings, kBasicWidths, kBasicPinH, kBasicHashes,
                        std::size(kBasicHashes), PinMarkedPicture);
}
