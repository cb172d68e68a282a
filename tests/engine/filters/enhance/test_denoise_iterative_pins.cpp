// Bit-for-bit pins of the iterative and gap-fill de-noise: each over a table of settings (flat and
// sloped masking curves, panorama, the mixing path, a region, one and several iterations) on
// widths 1, 5, 17, 61 and 601. The hashes were taken from the per-pixel implementation; every
// vector level must give them on 1 thread and on 8, in place and into a second buffer.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

#include "../filter_test_util.h"
#include "../pin_test_util.h"
#include "core/mp_simd_level.h"
#include "test_simd_levels.h"
#include "test_threads.h"
#include "../pin_runner.h"
#include "width_pin_table.h"

namespace {

class DeNoiseIterativePins : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
    void TearDown() override {
        MP_UI_SetPanoramaMode(0);
        MP_SimdLevelLimit = MP_SimdLevel::AVX512;
        SetThreads(8);
    }
};

struct IterPinSetting {
    const char* name;
    FilterDriver driver;
    bool pano;
    void (*setup)(Params*);
};

const IterPinSetting kIterSettings[] = {
    {"IterativeFlat", MP_calcPixelDeNoiseIterative, false,
     [](Params* p) { p->p[1][0] = 0.334f, p->p[2][0] = 0.25f, FlatCurve(p, 3, 1.0f), p->p[4][1] = 100.0f; }},
    {"IterativeRampPanoMix", MP_calcPixelDeNoiseIterative, true,
     [](Params* p) { p->p[1][0] = 0.2f, p->p[2][0] = 0.8f, RampCurve(p, 3), p->p[4][1] = 70.0f; }},
    {"IterativeOnceRegion", MP_calcPixelDeNoiseIterative, false,
     [](Params* p) {
         p->p[1][0] = 0.0f, p->p[2][0] = 1.0f, FlatCurve(p, 3, 0.6f), p->p[4][1] = 100.0f, CentreRegion(p, 5);
     }},
    {"GapfillFlat", MP_calcPixelDeNoiseGapfill, false,
     [](Params* p) {
         p->p[0][0] = 0.25f, p->p[1][0] = 0.3f, p->p[2][0] = 0.3f, FlatCurve(p, 3, 1.0f), p->p[4][1] = 100.0f;
     }},
    {"GapfillRampPanoMix", MP_calcPixelDeNoiseGapfill, true,
     [](Params* p) {
         p->p[0][0] = 0.6f, p->p[1][0] = 0.1f, p->p[2][0] = 0.7f, RampCurve(p, 3), p->p[4][1] = 60.0f;
     }},
    {"GapfillRegion", MP_calcPixelDeNoiseGapfill, false,
     [](Params* p) {
         p->p[0][0] = 1.0f, p->p[1][0] = 0.0f, p->p[2][0] = 0.0f, FlatCurve(p, 3, 1.0f), p->p[4][1] = 100.0f,
         CentreRegion(p, 5);
     }},
    {"GapfillStrong", MP_calcPixelDeNoiseGapfill, false,
     [](Params* p) {
         p->p[0][0] = 1.0f, p->p[1][0] = 0.5f, p->p[2][0] = 1.0f, RampCurve(p, 3), p->p[4][1] = 100.0f;
     }},
};
constexpr int kIterWidths[] = {1, 5, 17, 61, 601};
constexpr int kIterPinH = 23;

// Recorded hashes, settings in table order, widths in table order.
const uint64_t kIterHashes[][5] = {
    {0xb4bbd436c6adc8f9ull, 0xd4a2d7f28f0fdbbfull, 0xdd1fd714927c5865ull, 0x127cf8c644100ca4ull, 0x6421702dd03cc3cdull},  // IterativeFlat
    {0xd0d8ac3dfe6f7744ull, 0x7a6930b77fe4695eull, 0xc63697841e747318ull, 0x9aaf63e82af1e9ccull, 0x9740db2092799db3ull},  // IterativeRampPanoMix
    {0x4efe845321bbfaceull, 0x1256729aa8c82ecaull, 0x0b41b7ad9e1f5a89ull, 0x37ca471a88e4135eull, 0x2a8ceec89d9210a0ull},  // IterativeOnceRegion
    {0x224699054c322ba2ull, 0x0047002b4de5d2a7ull, 0xb2f2b5f85a75ef37ull, 0x2681c92f32befaccull, 0x722e1225ac61836bull},  // GapfillFlat
    {0x4ec8ca622a23ad94ull, 0x8b1674d0fdae2b6cull, 0x7bf33762b9efc30eull, 0xae5562b89814168cull, 0x8e7fa80573954baeull},  // GapfillRampPanoMix
    {0x4efe845321bbfaceull, 0x1256729aa8c82ecaull, 0xc317467f1a8476c7ull, 0xfc870c83369d686cull, 0x0113bce2849e8721ull},  // GapfillRegion
    {0xaf04d7e6b0215b5dull, 0xb6980d7110cfd34dull, 0x330cf04b445769f1ull, 0x575138a1550040b2ull, 0x50d9a174a036c9ebull},  // GapfillStrong
};

Params IterSettingParams(const IterPinSetting& s) {
    Params p = FilterParams();
    p.p[0][0] = 0.2f;
    MP_CalcCircularKernelRows(5, &p);
    s.setup(&p);
    return p;
}

// The gradient picture with dots of moderate and of strong deviation, black and white pixels,
// and dark rows (luminance near 0, where the step's small offset to the divisor counts).
std::vector<u16> IterPinPicture(int w, int h) {
    std::vector<u16> v = PinGradientPicture(w, h, 77u + (uint32_t)w);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            u16* q = &v[((size_t)y * w + x) * 3];
            const int k = (x * 7 + y * 13) % 29;
            if (y % 6 == 4)
                for (int c = 0; c < 3; ++c) q[c] = (u16)(q[c] >> (6 + (x + c) % 5));
            if (k == 0) q[0] = (u16)std::min(65535, q[0] + 9000), q[1] = (u16)std::min(65535, q[1] + 7000);
            else if (k == 5) q[1] = (u16)std::max(0, q[1] - 15000);
            else if (k == 11) q[0] = q[1] = q[2] = 0;
            else if (k == 17) q[0] = q[1] = q[2] = 65535;
        }
    return v;
}

}  // namespace

TEST_F(DeNoiseIterativePins, EveryLevelThreadCountAndBufferGivesTheRecordedSamples) {
    PinCasesOverWidths(
        std::size(kIterSettings), [](size_t k) { return kIterSettings[k].name; }, kIterWidths, kIterHashes,
        std::size(kIterHashes), [](size_t k, int w, bool inPlace) {
            const IterPinSetting& s = kIterSettings[k];
            const std::vector<u16> src = IterPinPicture(w, kIterPinH);
            const Params p = IterSettingParams(s);
            MP_UI_SetPanoramaMode(s.pano ? 1 : 0);
            PoisonFrameBlocks(w, kIterPinH);
            return inPlace ? RunDriverInPlace(s.driver, w, kIterPinH, src, p) : RunDriver(s.driver, w, kIterPinH, src, p);
        });
}
