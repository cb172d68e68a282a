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

// A masking curve that rises from 0.1 to 0.9 (the mask differs from pixel to pixel).
void RampCurve(Params* p, int slot) {
    for (int k = 0; k < 6; ++k) {
        p->p[slot][2 * k] = 0.2f * (float)k;
        p->p[slot][2 * k + 1] = 0.1f + 0.16f * (float)k;
    }
}

struct PinSetting {
    const char* name;
    FilterDriver driver;
    bool pano;
    void (*setup)(Params*);
};

const PinSetting kSettings[] = {
    {"IterativeFlat", MP_calcPixelDeNoiseIterative, false,
     [](Params* p) { p->p[1][0] = 0.334f, p->p[2][0] = 0.25f, FlatCurve(p, 3, 1.0f), p->p[4][1] = 100.0f; }},
    {"IterativeRampPanoMix", MP_calcPixelDeNoiseIterative, true,
     [](Params* p) { p->p[1][0] = 0.2f, p->p[2][0] = 0.8f, RampCurve(p, 3), p->p[4][1] = 70.0f; }},
    {"IterativeOnceRegion", MP_calcPixelDeNoiseIterative, false,
     [](Params* p) { p->p[1][0] = 0.0f, p->p[2][0] = 1.0f, FlatCurve(p, 3, 0.6f), p->p[4][1] = 100.0f, CentreRegion(p, 5); }},
    {"GapfillFlat", MP_calcPixelDeNoiseGapfill, false,
     [](Params* p) { p->p[0][0] = 0.25f, p->p[1][0] = 0.3f, p->p[2][0] = 0.3f, FlatCurve(p, 3, 1.0f), p->p[4][1] = 100.0f; }},
    {"GapfillRampPanoMix", MP_calcPixelDeNoiseGapfill, true,
     [](Params* p) { p->p[0][0] = 0.6f, p->p[1][0] = 0.1f, p->p[2][0] = 0.7f, RampCurve(p, 3), p->p[4][1] = 60.0f; }},
    {"GapfillRegion", MP_calcPixelDeNoiseGapfill, false,
     [](Params* p) { p->p[0][0] = 1.0f, p->p[1][0] = 0.0f, p->p[2][0] = 0.0f, FlatCurve(p, 3, 1.0f), p->p[4][1] = 100.0f, CentreRegion(p, 5); }},
    {"GapfillStrong", MP_calcPixelDeNoiseGapfill, false,
     [](Params* p) { p->p[0][0] = 1.0f, p->p[1][0] = 0.5f, p->p[2][0] = 1.0f, RampCurve(p, 3), p->p[4][1] = 100.0f; }},
};
constexpr int kWidths[] = {1, 5, 17, 61, 601};
constexpr int kPinH = 23;

// Recorded hashes, settings in table order, widths in table order.
const uint64_t kHashes[][5] = {
    {0x891356a025c0733eull, 0x6c10d22d807b2be2ull, 0x01ce41a2be534460ull, 0x0c1d52996ed76ea3ull, 0xa0547696874cbad0ull},  // IterativeFlat
    {0xe66df478d35d6217ull, 0xe423a5edb1d5db16ull, 0xb6fdde721b5d05e7ull, 0x48f4dece3881d63eull, 0x808fe0dce5fcf8d4ull},  // IterativeRampPanoMix
    {0x33bbeb652105c4efull, 0x587a594fe3ac5f53ull, 0xf893fce327391de1ull, 0xa3f41eadb2a9956dull, 0xb18d133a2e7ad804ull},  // IterativeOnceRegion
    {0xf4bd659067a6f19aull, 0x1658db81a7d91f05ull, 0xc0c06eb58ff50f7eull, 0xca4b4fbe6245805cull, 0xce85c626ba7d3d41ull},  // GapfillFlat
    {0x4bb5eaf695c12c79ull, 0xcdabf0f596c0539full, 0x54a4b7a0333b5d7dull, 0xee3ea2212568a0faull, 0x7f64263bd2c45eafull},  // GapfillRampPanoMix
    {0x33bbeb652105c4efull, 0x587a594fe3ac5f53ull, 0x6a757f844057c001ull, 0xc4c5b702376eca0full, 0x2da16ef25ca7eb02ull},  // GapfillRegion
    {0xfde01395569a1c13ull, 0x709b6c3ec089d370ull, 0xef81c5053092401cull, 0xee501433fc7537dbull, 0x7338184b06a17056ull},  // GapfillStrong
};

Params SettingParams(const PinSetting& s) {
    Params p = FilterParams();
    p.p[0][0] = 0.2f;
    MP_CalcCircularKernelRows(5, &p);
    s.setup(&p);
    return p;
}

// The gradient picture with dots of moderate and of strong deviation, and black and white pixels.
std::vector<u16> PinPicture(int w, int h) {
    std::vector<u16> v = PinGradientPicture(w, h, 77u + (uint32_t)w);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            u16* q = &v[((size_t)y * w + x) * 3];
            const int k = (x * 7 + y * 13) % 29;
            if (k == 0) q[0] = (u16)std::min(65535, q[0] + 9000), q[1] = (u16)std::min(65535, q[1] + 7000);
            else if (k == 5) q[1] = (u16)std::max(0, q[1] - 15000);
            else if (k == 11) q[0] = q[1] = q[2] = 0;
            else if (k == 17) q[0] = q[1] = q[2] = 65535;
        }
    return v;
}

}  // namespace

TEST_F(DeNoiseIterativePins, EveryLevelThreadCountAndBufferGivesTheRecordedSamples) {
    constexpr size_t ns = sizeof(kSettings) / sizeof(kSettings[0]);
    const bool recorded = sizeof(kHashes) / sizeof(kHashes[0]) == ns;
    std::string table;
    for (size_t si = 0; si < ns; ++si) {
        const PinSetting& s = kSettings[si];
        table += "    {";
        for (size_t wi = 0; wi < std::size(kWidths); ++wi) {
            const int w = kWidths[wi];
            SCOPED_TRACE(std::string(s.name) + " width " + std::to_string(w));
            const std::vector<u16> src = PinPicture(w, kPinH);
            const Params p = SettingParams(s);
            MP_UI_SetPanoramaMode(s.pano ? 1 : 0);
            const auto run = [&](MP_SimdLevel level, int threads, bool inPlace) {
                SetThreads(threads);
                MP_SimdLevelLimit = level;
                return inPlace ? RunDriverInPlace(s.driver, w, kPinH, src, p) : RunDriver(s.driver, w, kPinH, src, p);
            };
            const uint64_t plain = PinSampleHash(run(MP_SimdLevel::Scalar, 8, false));
            char hex[40];
            std::snprintf(hex, sizeof hex, "0x%016" PRIx64 "ull%s", plain, wi + 1 < std::size(kWidths) ? ", " : "},  // ");
            table += hex;
            if (recorded) {
                EXPECT_EQ(plain, kHashes[si][wi]);
            }
            for (MP_SimdLevel level : TestSimdLevels())
                for (int threads : TestThreadCounts({1, 8}))
                    for (bool inPlace : {false, true})
                        EXPECT_EQ(PinSampleHash(run(level, threads, inPlace)), plain)
                            << "level " << (int)level << ", " << threads << " threads" << (inPlace ? ", in place" : "");
        }
        table += s.name;
        table += "\n";
    }
    if (!recorded) ADD_FAILURE() << "no recorded hashes; the current ones:\n" << table;
}
