// Bit-for-bit pins of the min-max de-noise (the de-noised copy local contrast reads): flat and
// sloped masking curves, weak and full strength, panorama, the mixing path and a region, on
// widths 1, 5, 17, 61 and 601. The hashes were taken from the per-pixel implementation; every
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

class DeNoiseMinMaxPins : public PinFixture {};

const DriverPinSetting kMinMaxSettings[] = {
    {"HalfFlat", false, [](Params* p) { p->p[0][0] = 0.5f, FlatCurve(p, 1, 1.0f), p->p[2][1] = 100.0f; }},
    {"FullRamp", false, [](Params* p) { p->p[0][0] = 1.0f, RampCurve(p, 1), p->p[2][1] = 100.0f; }},
    {"WeakRampPano", true, [](Params* p) { p->p[0][0] = 0.1f, RampCurve(p, 1), p->p[2][1] = 100.0f; }},
    {"FlatPano", true, [](Params* p) { p->p[0][0] = 0.7f, FlatCurve(p, 1, 0.8f), p->p[2][1] = 100.0f; }},
    {"RampMix", false, [](Params* p) { p->p[0][0] = 0.6f, RampCurve(p, 1), p->p[2][1] = 70.0f; }},
    {"FlatRegion", false,
     [](Params* p) { p->p[0][0] = 0.9f, FlatCurve(p, 1, 1.0f), p->p[2][1] = 100.0f, CentreRegion(p, 3); }},
};
constexpr int kMinMaxWidths[] = {1, 5, 17, 61, 601};
constexpr int kMinMaxPinH = 13;

// Recorded hashes, settings in table order, widths in table order.
const uint64_t kMinMaxHashes[][5] = {
    {0xb7b148e86147d17cull, 0xfb91a0553558dd54ull, 0x5555bdfc22f2a416ull, 0xfaab5f9edc26d657ull, 0xfdb247518e47ea11ull},  // HalfFlat
    {0x6a9dc223358dc6ebull, 0xaf9671257fad5152ull, 0x1c3afd3fa52b1d73ull, 0x7b650f8303e6f3bdull, 0x6daf3276c4e5c371ull},  // FullRamp
    {0x1f753a09c44cafdeull, 0xff5538c973a58775ull, 0x95ccaef1615fa50full, 0x5c95db19fb51c38bull, 0xef1214458162aac5ull},  // WeakRampPano
    {0xe923e3dd78af33f6ull, 0xae4bb3110191cfdfull, 0x66c5a2fb935be264ull, 0xca3dadbc50674817ull, 0xd87434f94c80c7ddull},  // FlatPano
    {0xab2a1b8f51734075ull, 0x68438f85a48b14d5ull, 0x8611c0351da54d75ull, 0x880765096a93bafcull, 0x83eba173296b88dfull},  // RampMix
    {0xb3a4731f69c4004bull, 0xbbd8c5d39037636cull, 0x0787f1bdcbefac20ull, 0xc702f96d5bda69a8ull, 0x1f192b82392efae0ull},  // FlatRegion
};

std::vector<u16> MinMaxPinPicture(int w, int h) { return PinDottedPicture(w, h, false); }

}  // namespace

TEST_F(DeNoiseMinMaxPins, EveryLevelThreadCountAndBufferGivesTheRecordedSamples) {
    PinDriverOverWidths(MP_calcPixelDeNoiseMinMax, kMinMaxSettings, kMinMaxWidths, kMinMaxPinH, kMinMaxHashes,
                        std::size(kMinMaxHashes), MinMaxPinPicture);
}
