// Bit-for-bit pins of brightness, contrast and gamma on widths 1 to 601: shaped masking curves
// (the per-pixel rows), luminance weights that add up to more than 1 (the curve index wraps as
// its 16-bit conversion does), flat curves (the sample table, also with every slider at an end,
// where the clamps hold most samples) and the mixing path, also over a flat curve. The widths
// give rows of 3 to 1803 samples: shorter than, just over and several times a vector step, and
// (width 16) bands that are whole steps of sixteen samples with nothing left over. The hashes
// were taken from the per-pixel implementation (those of widths 6 and 16 later, from the code
// of the time, on which every level agreed); every vector level must give them on 1 thread and
// on 8, in place and into a second buffer.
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
    {"FlatHigh", false,
     [](Params* p) {
         p->p[0][0] = 1.0f, p->p[1][0] = 1.0f, p->p[2][0] = 1.0f, p->p[4][1] = 100.0f;
         BasicCurve(p, {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f});
     }},
    {"FlatLow", false,
     [](Params* p) {
         p->p[0][0] = 0.0f, p->p[1][0] = 0.0f, p->p[2][0] = 0.0f, p->p[4][1] = 100.0f;
         BasicCurve(p, {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f});
     }},
    {"FlatMix", false,
     [](Params* p) {
         p->p[0][0] = 0.6f, p->p[1][0] = 0.6f, p->p[2][0] = 0.4f, p->p[4][1] = 60.0f;
         BasicCurve(p, {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f});
     }},
};
constexpr int kBasicWidths[] = {1, 3, 5, 6, 11, 16, 17, 21, 43, 61, 601};
constexpr int kBasicPinH = 9;

// Recorded hashes, settings in table order, widths in table order.
const uint64_t kBasicHashes[][11] = {
    {0x068242eaa82e003cull, 0x93f37b60f59b8ac1ull, 0xdf59a11f5098541cull, 0x6647da1d006155a3ull, 0xe8e35b88ca5ad43dull, 0x741c91fd78e0a4efull, 0x88bae372aeed6320ull, 0x87678ebcf6f74bd7ull, 0xb40bb1490957e463ull, 0x30dafe0460742461ull, 0x0e10e5361418b664ull},  // MidTones
    {0x7e33b2a2a194177eull, 0x571e6717d00de48dull, 0x16118a2b5bc56924ull, 0xab5e3900a683b010ull, 0x9ac04306273543caull, 0x31dd55e2d220a6bcull, 0xb66d1dea04f65b1aull, 0x6aeb1860faf66f2cull, 0xf06a0e2fbc492afbull, 0xcf34812a6ad7e4acull, 0xa5408bf52c2c45d2ull},  // SteepGamma
    {0x0900aa825ded7f30ull, 0x1c95c7d6740369baull, 0x1781b4bca5d5037cull, 0x7f6b559744fffe78ull, 0x662dcec3ad5ceae1ull, 0x166be941311086e7ull, 0xa86d70bd87b1a7f7ull, 0x133a35c2f78069f0ull, 0x0105f5ca0c411a5cull, 0xfd1e2517cffa29b6ull, 0xb7354bbe179a385dull},  // HeavyWeights
    {0x6b39b07c86a1e805ull, 0xea8e65fb7aab7708ull, 0xdbb36d1a65e6c6e1ull, 0x644f0d980f0a59eaull, 0xee65b77d35ec398full, 0xfc928c0c38d82f54ull, 0x08983981fa482edbull, 0x27d83f3efd32a904ull, 0x07a1773cbb1735e3ull, 0x13a0c083d03629d3ull, 0xac1e2c7bd84cbdadull},  // Flat
    {0x85cf8068945cf8afull, 0xf8fbec5dc9903a3dull, 0xf1353448b3c89520ull, 0xe9dbbbbf47b2f052ull, 0x2d30bceba156b694ull, 0x2616f2d325a550c1ull, 0xff3952accd52d97cull, 0x0388549de9c473aaull, 0xb9e7d22ff3d65c7aull, 0x9d4b7938bb53b8a8ull, 0xceb6bb1c8be4101full},  // MidTonesMix
    {0xd24ace78ddf48eedull, 0xf9bc3f7528cbe851ull, 0xc1147e2d412a0075ull, 0x954eb1ff553f7e4full, 0x330c3a0cb519f361ull, 0x931e7db10a44aaa3ull, 0x6f33459990092b0dull, 0x0fbb21ab4292c895ull, 0x9cf0eeb7e3ee51a1ull, 0xca4b6f5c1da868e5ull, 0x4d7a1ef0e8e1a79dull},  // FlatHigh
    {0x82387541919da723ull, 0x69171314502e9523ull, 0xca1cd77122482323ull, 0x1e24b80123617d83ull, 0xca7406d4b4948d23ull, 0xef107744a5597383ull, 0x3ccc9e2d63669723ull, 0xfcef198c6f9b1323ull, 0x23a101f356906d23ull, 0x6bff08dee5a96b23ull, 0x92a5935fd7ebcf23ull},  // FlatLow
    {0xf554ccf92b653e3bull, 0x19c6fa48aeed308cull, 0x05da5d6315e931c1ull, 0xb839ae1a0ead420aull, 0x2e5c4f1f0c6e01ceull, 0x60c678712ca53830ull, 0x3b5f9fc117ff8dffull, 0x4b042f43e335f6d4ull, 0xc2d01d9b7d6f2694ull, 0xba6bdba37c3f3ff4ull, 0xafaf32ebb6bf25bcull},  // FlatMix
};


}  // namespace

TEST_F(BasicToolsWidthPins, EveryLevelThreadCountAndBufferGivesTheRecordedSamples) {
    PinDriverOverWidths(MP_calcPixelBasicTools, kBasicSettings, kBasicWidths, kBasicPinH, kBasicHashes,
                        std::size(kBasicHashes), PinMarkedPicture);
}

// Under a flat curve a band is one run of samples, sixteen a step and the rest one by one: no
// step may reach past the picture. Pictures of 1 to 11 pixels a row and 3 rows (runs of 9 to 99
// samples, most remainders of a step among them, 15 too) lie between guard samples, which every
// level and thread count leaves as they were, with two buffers and in place; the samples equal
// the first run's.
TEST_F(BasicToolsWidthPins, FlatCurveRunsStayInsideThePicture) {
    constexpr size_t kGuard = 32;
    constexpr u16 kMark = 0x5A5A;
    const int h = 3;
    for (int w = 1; w <= 11; ++w) {
        const size_t n = (size_t)w * h * 3;
        const std::vector<u16> src = PinMarkedPicture(w, h);
        std::vector<u16> first;
        for (MP_SimdLevel level : TestSimdLevels())
            for (int threads : TestThreadCounts({1, 8})) {
                MP_SimdLevelLimit = level;
                SetThreads(threads);
                for (bool inPlace : {false, true}) {
                    std::vector<u16> in(n + 2 * kGuard, kMark), sep(n + 2 * kGuard, kMark);
                    std::copy(src.begin(), src.end(), in.begin() + (ptrdiff_t)kGuard);
                    std::vector<u16>& out = inPlace ? in : sep;
                    Params p = FilterParams();
                    kBasicSettings[3].setup(&p);  // Flat
                    ASSERT_EQ(MP_calcPixelBasicTools(w, h, in.data() + kGuard, out.data() + kGuard, 6, 6, &p),
                              MP_SUCCESS);
                    const std::vector<u16> body(out.begin() + (ptrdiff_t)kGuard, out.end() - (ptrdiff_t)kGuard);
                    if (first.empty()) first = body;
                    const auto where = ::testing::Message() << "width " << w << ", level " << (int)level << ", "
                                                            << threads << " threads" << (inPlace ? ", in place" : "");
                    EXPECT_EQ(body, first) << where;
                    for (size_t i = 0; i < kGuard; ++i) {
                        ASSERT_EQ(out[i], kMark) << where << ": guard before the picture, " << i;
                        ASSERT_EQ(out[n + kGuard + i], kMark) << where << ": guard after the picture, " << i;
                    }
                }
            }
    }
}

namespace {

// Flat-curve runs by length: a band is one run of 3 x width x rows samples, looked up some
// samples a step with the rest one by one, so these sizes give runs shorter than a step, of whole
// steps (48, 96, 144, 192) and one to a few samples either side of them, and on 8 threads bands of
// one or two rows. The pictures step through the 16-bit values in a scrambled order (601 x 37
// holds every value), so a sample taken from a neighbour's entry or a wrong lane changes them.
struct BasicRunCase {
    const char* name;
    int w, h;
    int setting;  // index into kBasicSettings
};
const BasicRunCase kBasicRunCases[] = {
    {"1x1", 1, 1, 3},   {"5x1", 5, 1, 3},   {"6x1", 6, 1, 3},     {"11x1", 11, 1, 3},     {"16x1", 16, 1, 3},
    {"17x1", 17, 1, 3}, {"21x1", 21, 1, 3}, {"32x1", 32, 1, 3},   {"33x1", 33, 1, 3},     {"5x3", 5, 3, 3},
    {"16x3", 16, 3, 3}, {"43x7", 43, 7, 3}, {"64x9", 64, 9, 3},   {"601x37", 601, 37, 3}, {"601x37 high", 601, 37, 5},
};
const uint64_t kBasicRunHashes[][2] = {
    {0x02c49f4164ba9f02ull, 0x02c49f4164ba9f02ull},  // 1x1
    {0x1aefebcbb3a999a8ull, 0x1aefebcbb3a999a8ull},  // 5x1
    {0x7648bbf0e45524dfull, 0x7648bbf0e45524dfull},  // 6x1
    {0xdefc2a41fd26aeefull, 0xdefc2a41fd26aeefull},  // 11x1
    {0x9f5fd79a9dcd41f2ull, 0x9f5fd79a9dcd41f2ull},  // 16x1
    {0x8cf6ce69c5c465e0ull, 0x8cf6ce69c5c465e0ull},  // 17x1
    {0x9753e995a5262022ull, 0x9753e995a5262022ull},  // 21x1
    {0xefe4d710e513c363ull, 0xefe4d710e513c363ull},  // 32x1
    {0x9cd4f27f0e60e8c5ull, 0x9cd4f27f0e60e8c5ull},  // 33x1
    {0xe1e7f7947d724d5eull, 0xe1e7f7947d724d5eull},  // 5x3
    {0x61b0da00d3b6aa1eull, 0x61b0da00d3b6aa1eull},  // 16x3
    {0x37faff8eadaec554ull, 0x37faff8eadaec554ull},  // 43x7
    {0x560df4569eabcdaeull, 0x560df4569eabcdaeull},  // 64x9
    {0x239a86451c09cbc7ull, 0x239a86451c09cbc7ull},  // 601x37
    {0x254d4573906accd5ull, 0x254d4573906accd5ull},  // 601x37 high
};

// Every 16-bit value in a scrambled order (an odd step through them).
std::vector<u16> BasicScrambledPicture(int w, int h) {
    std::vector<u16> v((size_t)w * h * 3);
    for (size_t i = 0; i < v.size(); ++i) v[i] = (u16)(i * 40503u + 7u);
    return v;
}

}  // namespace

TEST_F(BasicToolsWidthPins, FlatCurveRunLengthsGiveTheRecordedSamples) {
    PinHashTable hashes(kBasicRunHashes, std::size(kBasicRunCases));
    for (size_t k = 0; k < std::size(kBasicRunCases); ++k) {
        const BasicRunCase& rc = kBasicRunCases[k];
        const std::vector<u16> src = BasicScrambledPicture(rc.w, rc.h);
        Params p = FilterParams();
        kBasicSettings[rc.setting].setup(&p);
        std::vector<u16> first, firstInPlace;
        ASSERT_TRUE(PinRunEveryPath(rc.name, MP_calcPixelBasicTools, rc.w, rc.h, src, p, nullptr, &first,
                                    &firstInPlace));
        hashes.Check(k, rc.name, first, firstInPlace);
    }
}
