// Bit-for-bit pins of sharpen: flat and sloped masking curves, weak, full and negative strength
// (-0.3, where s + (1 - s) is not 1 in floats), panorama, the mixing path and a region, on
// widths 1, 5, 17, 61 and 601. The hashes were taken from the per-pixel implementation; every
// vector level must give them on 1 thread and on 8, in place and into a second buffer.
#include <gtest/gtest.h>

#include <vector>

#include "../filter_test_util.h"
#include "../pin_runner.h"
#include "../pin_test_util.h"
#include "core/mp_simd_level.h"
#include "framework/mp_drivers.h"
#include "../enhance/width_pin_table.h"

namespace {

class SharpenWidthPins : public PinFixture {};

const DriverPinSetting kSharpenSettings[] = {
    {"HalfFlat", false, [](Params* p) { p->p[0][0] = 0.5f, FlatCurve(p, 1, 1.0f), p->p[2][1] = 100.0f; }},
    {"FullRamp", false, [](Params* p) { p->p[0][0] = 1.0f, RampCurve(p, 1), p->p[2][1] = 100.0f; }},
    {"NegativeRampPano", true, [](Params* p) { p->p[0][0] = -0.3f, RampCurve(p, 1), p->p[2][1] = 100.0f; }},
    {"FlatPano", true, [](Params* p) { p->p[0][0] = 0.8f, FlatCurve(p, 1, 0.7f), p->p[2][1] = 100.0f; }},
    {"RampMix", false, [](Params* p) { p->p[0][0] = 0.6f, RampCurve(p, 1), p->p[2][1] = 70.0f; }},
    {"FlatRegion", false,
     [](Params* p) { p->p[0][0] = 0.9f, FlatCurve(p, 1, 1.0f), p->p[2][1] = 100.0f, CentreRegion(p, 3); }},
};
constexpr int kSharpenWidths[] = {1, 5, 17, 61, 601};
constexpr int kSharpenPinH = 13;

// Recorded hashes, settings in table order, widths in table order.
const uint64_t kSharpenHashes[][5] = {
    {0x845b661ccb70a71cull, 0xe36e4be702c84bf4ull, 0x3d62545a9c181cacull, 0x897c4f3d20c0a7edull, 0xde35c69618d3ecc1ull},  // HalfFlat
    {0xdb0cfb898d2dab44ull, 0x1cd92dc1cf1f0227ull, 0xc760271b49de4fdfull, 0xbdd058d724929822ull, 0x553630698f597a91ull},  // FullRamp
    {0xcd819853821ccfc9ull, 0xc18d9754ae8a48faull, 0x6027101e6da00a4aull, 0x8ea0ee8af8fd6f57ull, 0xa494fb3314e9cec2ull},  // NegativeRampPano
    {0x1cd6f2b826e3766bull, 0x86c18bb85da1cc06ull, 0x44f3e88606af2e3aull, 0x15ceb5409d0bcdfaull, 0xc699220432c766bbull},  // FlatPano
    {0x2e736795ddd7d6f8ull, 0xda140e5ae74083ebull, 0x45d9281bc1f04bfeull, 0x474511b68145726full, 0xd1e464faf2ad4e4dull},  // RampMix
    {0xadc40250ff51ae41ull, 0x270fc38ad76225e6ull, 0x22c239732e606257ull, 0xe5436e55878f3bb0ull, 0xbd3c0bfe625c3da7ull},  // FlatRegion
};

std::vector<u16> SharpenPinPicture(int w, int h) { return PinDottedPicture(w, h, true); }

}  // namespace

TEST_F(SharpenWidthPins, EveryLevelThreadCountAndBufferGivesTheRecordedSamples) {
    PinDriverOverWidths(MP_calcPixelSharpen, kSharpenSettings, kSharpenWidths, kSharpenPinH, kSharpenHashes,
                        std::size(kSharpenHashes), SharpenPinPicture);
}
