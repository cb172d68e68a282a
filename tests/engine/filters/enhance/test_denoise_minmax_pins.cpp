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

class DeNoiseMinMaxPins : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
    void TearDown() override {
        MP_UI_SetPanoramaMode(0);
        MP_SimdLevelLimit = MP_SimdLevel::AVX512;
        SetThreads(8);
    }
};

// A masking curve that rises from 0.1 to 0.9 (the mask differs from pixel to pixel).
void MinMaxRampCurve(Params* p) {
    for (int k = 0; k < 6; ++k) {
        p->p[1][2 * k] = 0.2f * (float)k;
        p->p[1][2 * k + 1] = 0.1f + 0.16f * (float)k;
    }
}

struct MinMaxPinSetting {
    const char* name;
    bool pano;
    void (*setup)(Params*);
};

const MinMaxPinSetting kMinMaxSettings[] = {
    {"HalfFlat", false, [](Params* p) { p->p[0][0] = 0.5f, FlatCurve(p, 1, 1.0f), p->p[2][1] = 100.0f; }},
    {"FullRamp", false, [](Params* p) { p->p[0][0] = 1.0f, MinMaxRampCurve(p), p->p[2][1] = 100.0f; }},
    {"WeakRampPano", true, [](Params* p) { p->p[0][0] = 0.1f, MinMaxRampCurve(p), p->p[2][1] = 100.0f; }},
    {"FlatPano", true, [](Params* p) { p->p[0][0] = 0.7f, FlatCurve(p, 1, 0.8f), p->p[2][1] = 100.0f; }},
    {"RampMix", false, [](Params* p) { p->p[0][0] = 0.6f, MinMaxRampCurve(p), p->p[2][1] = 70.0f; }},
    {"FlatRegion", false,
     [](Params* p) { p->p[0][0] = 0.9f, FlatCurve(p, 1, 1.0f), p->p[2][1] = 100.0f, CentreRegion(p, 3); }},
};
constexpr int kMinMaxWidths[] = {1, 5, 17, 61, 601};
constexpr int kMinMaxPinH = 13;

// Recorded hashes, settings in table order, widths in table order.
const uint64_t kMinMaxHashes[][5] = {
    {0x29412bb161d2eea7ull, 0xc923b1749e1c7a21ull, 0x9a1b540e981488ccull, 0xd390da8b3ac293ccull, 0x00ac45e6ddce0a0dull},  // HalfFlat
    {0x158914201d0e1b03ull, 0xd4f3dd176457a0c1ull, 0x3e59452a6a6683f2ull, 0x67ab4d138025e21dull, 0x502879d405579496ull},  // FullRamp
    {0x0c34083a918dee15ull, 0x266f818027f0d04aull, 0xcec4b152b104343full, 0x0572b6e9cfa9d84aull, 0x90588017fb834100ull},  // WeakRampPano
    {0x99cacf159a6d336eull, 0x2ebc52a0c9fc5207ull, 0x6d2fd4e43fc20c02ull, 0xb1876e53e4969125ull, 0xf63b2ad29153a5fbull},  // FlatPano
    {0xd1c0880daeb2ab37ull, 0xe0f0133ee2cb5ec8ull, 0x1852e621c3dfef80ull, 0xa3e688748273a4f6ull, 0x038f4bb00f7a1523ull},  // RampMix
    {0x50cf75ef6123231aull, 0x2a5322dde0733a99ull, 0x739b4de66aa904fbull, 0xf5897015260fd395ull, 0xcffd8d37c17a027dull},  // FlatRegion
};

// The gradient picture with bright and dark dots, black and white pixels, dark rows (luminance
// near 0) and flat runs (no spread in the neighbourhood).
std::vector<u16> MinMaxPinPicture(int w, int h) {
    std::vector<u16> v = PinGradientPicture(w, h, 91u + (uint32_t)w);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            u16* q = &v[((size_t)y * w + x) * 3];
            const int k = (x * 7 + y * 13) % 29;
            if (y % 6 == 4)
                for (int c = 0; c < 3; ++c) q[c] = (u16)(q[c] >> (6 + (x + c) % 5));
            if (y % 6 == 1 && x % 40 < 12) q[0] = 21000, q[1] = 22000, q[2] = 23000;
            if (k == 0) q[0] = (u16)std::min(65535, q[0] + 9000), q[1] = (u16)std::min(65535, q[1] + 7000);
            else if (k == 11) q[0] = q[1] = q[2] = 0;
            else if (k == 17) q[0] = q[1] = q[2] = 65535;
        }
    return v;
}

}  // namespace

TEST_F(DeNoiseMinMaxPins, EveryLevelThreadCountAndBufferGivesTheRecordedSamples) {
    PinCasesOverWidths(
        std::size(kMinMaxSettings), [](size_t k) { return kMinMaxSettings[k].name; }, kMinMaxWidths, kMinMaxHashes,
        std::size(kMinMaxHashes), [](size_t k, int w, bool inPlace) {
            const MinMaxPinSetting& s = kMinMaxSettings[k];
            const std::vector<u16> src = MinMaxPinPicture(w, kMinMaxPinH);
            Params p = FilterParams();
            s.setup(&p);
            MP_UI_SetPanoramaMode(s.pano ? 1 : 0);
            PoisonFrameBlocks(w, kMinMaxPinH);
            return inPlace ? RunDriverInPlace(MP_calcPixelDeNoiseMinMax, w, kMinMaxPinH, src, p)
                           : RunDriver(MP_calcPixelDeNoiseMinMax, w, kMinMaxPinH, src, p);
        });
}
