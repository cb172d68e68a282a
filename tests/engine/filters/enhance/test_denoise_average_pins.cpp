// Bit-for-bit pins of the averaging de-noise: flat and sloped masking curves, weak and full
// strength, luminance weights that add up to more than 1, panorama, the mixing path and a region,
// on widths 1, 5, 17, 61 and 601 (three runs of the vector rows' planar columns). The hashes were taken from the per-pixel implementation; every
// vector level must give them on 1 thread and on 8, in place and into a second buffer.
#include <gtest/gtest.h>

#include <vector>

#include "../filter_test_util.h"
#include "../pin_runner.h"
#include "../pin_test_util.h"
#include "core/mp_simd_level.h"
#include "filters/enhance/mp_enhance.h"
#include "width_pin_table.h"

namespace {

class DeNoiseAveragePins : public PinFixture {};

const DriverPinSetting kAverageSettings[] = {
    {"HalfFlat", false, [](Params* p) { p->p[0][0] = 0.5f, FlatCurve(p, 1, 1.0f), p->p[2][1] = 100.0f; }},
    {"FullRamp", false, [](Params* p) { p->p[0][0] = 1.0f, RampCurve(p, 1), p->p[2][1] = 100.0f; }},
    {"WeakRampPano", true, [](Params* p) { p->p[0][0] = 0.05f, RampCurve(p, 1), p->p[2][1] = 100.0f; }},
    {"HeavyWeightsPano", true,
     [](Params* p) {
         p->p[0][0] = 0.7f, FlatCurve(p, 1, 0.8f), p->p[2][1] = 100.0f;
         p->lumr = 0.6f, p->lumg = 0.7f, p->lumb = 0.4f;
     }},
    {"RampMix", false, [](Params* p) { p->p[0][0] = 0.6f, RampCurve(p, 1), p->p[2][1] = 70.0f; }},
    {"FlatRegion", false,
     [](Params* p) { p->p[0][0] = 0.9f, FlatCurve(p, 1, 1.0f), p->p[2][1] = 100.0f, CentreRegion(p, 3); }},
};
constexpr int kAverageWidths[] = {1, 5, 17, 61, 601};
constexpr int kAveragePinH = 13;

// Recorded hashes, settings in table order, widths in table order.
const uint64_t kAverageHashes[][5] = {
    {0x87b31b32b9bd8d33ull, 0xe02d63547bacd216ull, 0x5e1e4421c28564e2ull, 0x8d607cfc60e51c40ull, 0xe35ab1c471830fffull},  // HalfFlat
    {0xb02ea86a91f332efull, 0x740840bb728339a5ull, 0xe6eb7e8336f16f68ull, 0xf0dba3b740af4b0cull, 0xc71694ac34d1ebb2ull},  // FullRamp
    {0xabb3efb59a38c68full, 0xc3ea0bf0517160acull, 0x32d7907ac31b9c28ull, 0x62f96375a16657ffull, 0xcbc77e924d37e62aull},  // WeakRampPano
    {0xd10a2ec0df9d3f7cull, 0x59ad4f3312eb01b1ull, 0xb40d702ac26ae63eull, 0x6993492b9effe15bull, 0x34fa3da5db126384ull},  // HeavyWeightsPano
    {0x586445f6f8e05ea0ull, 0xdb61154786930374ull, 0x20ed3bbf7f44d0afull, 0x2b335dde778b42ceull, 0xdb681d87f9c42923ull},  // RampMix
    {0xb3a4731f69c4004bull, 0xbbd8c5d39037636cull, 0x1ce0456de1ec5a40ull, 0xe7aa1e47ceb4d94full, 0x2198dd667579d5efull},  // FlatRegion
};

std::vector<u16> AveragePinPicture(int w, int h) { return PinDottedPicture(w, h, false); }

}  // namespace

TEST_F(DeNoiseAveragePins, EveryLevelThreadCountAndBufferGivesTheRecordedSamples) {
    PinDriverOverWidths(MP_calcPixelDeNoiseAverage, kAverageSettings, kAverageWidths, kAveragePinH, kAverageHashes,
                        std::size(kAverageHashes), AveragePinPicture);
}
