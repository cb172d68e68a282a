// Bit-for-bit pins of the RGB soft contrast on widths 1, 5, 17, 61 and 601: shaped and flat
// masking curves, a gain that leaves 0..1 (amount above 1) and the mixing path. The hashes were
// taken from the per-pixel implementation; every vector level must give them on 1 thread and on
// 8 (in place: the filter reads its input from the destination).
#include <gtest/gtest.h>

#include <vector>

#include "../enhance/width_pin_table.h"
#include "../filter_test_util.h"
#include "../pin_runner.h"
#include "../pin_test_util.h"
#include "core/mp_simd_level.h"
#include "filters/soft/mp_soft.h"
#include "framework/mp_drivers.h"

namespace {

class SoftRGBWidthPins : public PinFixture {};

// Glow g and amount t, the masking curve (slot 2) through the six given weights, the opacity.
void SoftRGBSliders(Params* p, float g, float t, std::initializer_list<float> y, float opacity) {
    p->p[0][0] = g, p->p[1][0] = t;
    int k = 0;
    for (float v : y) {
        p->p[2][2 * k] = 0.2f * (float)k;
        p->p[2][2 * k + 1] = v;
        ++k;
    }
    p->p[3][0] = 0.0f, p->p[3][1] = opacity;
}

struct SoftRGBPinSetting {
    const char* name;
    void (*setup)(Params*);
};

const SoftRGBPinSetting kSoftRGBSettings[] = {
    {"MidTones", [](Params* p) { SoftRGBSliders(p, 0.5f, 0.5f, {0.0f, 0.8f, 1.0f, 0.9f, 0.5f, 0.0f}, 100.0f); }},
    {"Strong", [](Params* p) { SoftRGBSliders(p, 0.9f, 0.9f, {0.1f, 0.26f, 0.42f, 0.58f, 0.74f, 0.9f}, 100.0f); }},
    {"WeakFlat", [](Params* p) { SoftRGBSliders(p, 0.2f, 0.2f, {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}, 100.0f); }},
    {"MidTonesMix", [](Params* p) { SoftRGBSliders(p, 0.5f, 0.5f, {0.0f, 0.8f, 1.0f, 0.9f, 0.5f, 0.0f}, 60.0f); }},
};
constexpr int kSoftRGBWidths[] = {1, 5, 17, 61, 601};
constexpr int kSoftRGBPinH = 9;

// Recorded hashes, settings in table order, widths in table order.
const uint64_t kSoftRGBHashes[][5] = {
    {0x62144ff6715167a3ull, 0x635fd02eac53ba3cull, 0x9ac2317c0dafd1e3ull, 0x4d47214b11f8fcdbull, 0x03c96c99f67ae2e1ull},  // MidTones
    {0xb99e4c437385ef8dull, 0xde40977f4868f856ull, 0x692066b6a7d5766aull, 0xedfe948b975cb7edull, 0xd6e11947350e2c76ull},  // Strong
    {0xc7c40269c5efa2cdull, 0xede31076b968f8dcull, 0xee06e0940f3a5780ull, 0x6e4db569f7c25347ull, 0x57415f84e432dc6bull},  // WeakFlat
    {0x9033eeda1c5809fdull, 0xb2f775c7c29a0d46ull, 0x9a64c6ee9c24e05cull, 0x5046a493d52a44daull, 0x17f4f54ae16e33f4ull},  // MidTonesMix
};


}  // namespace

TEST_F(SoftRGBWidthPins, EveryLevelThreadCountAndBufferGivesTheRecordedSamples) {
    PinCasesOverWidths(
        std::size(kSoftRGBSettings), [](size_t k) { return kSoftRGBSettings[k].name; }, kSoftRGBWidths, kSoftRGBHashes,
        std::size(kSoftRGBHashes), [](size_t k, int w, bool inPlace) {
            const std::vector<u16> src = PinMarkedPicture(w, kSoftRGBPinH);
            Params p = FilterParams();
            kSoftRGBSettings[k].setup(&p);
            PoisonFrameBlocks(w, kSoftRGBPinH);
            // The soft filters read their input from the destination: both runs are in place.
            (void)inPlace;
            return RunDriverInPlace(MP_calcPixelSoftRGBContrast, w, kSoftRGBPinH, src, p);
        });
}
