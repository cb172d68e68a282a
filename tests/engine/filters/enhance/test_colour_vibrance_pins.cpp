// Bit-for-bit pins of colour luminosity, vibrance and smart vibrance: both slider sides (the
// switch at 0.5 and its neighbours), flat and sloped masking curves, the benchmark's settings,
// the mixing path, sliders below 0 (results outside 0..1 before the clamp, some beyond the 32-bit
// integers), sliders far above the range (transfer entries of 0, channel sums of 0, entries that
// are not a number), on widths that leave every kind of remainder after the vector blocks (1,
// below one block, one block and a pixel, several blocks and a tail, 601), and on a picture that
// holds every 16-bit value in every channel. The hashes were taken from the per-pixel
// definition's implementation; every vector level must give them on 1 thread and on 8, in place
// and into a second buffer, with the frame's kept blocks poisoned before every run.
#include <gtest/gtest.h>

#include <vector>

#include "../filter_test_util.h"
#include "../pin_runner.h"
#include "../pin_test_util.h"
#include "filters/enhance/mp_enhance.h"
#include "width_pin_table.h"

namespace {

class ColourVibrancePins : public PinFixture {};

void Boost(Params* p, float slider, bool ramp, float opacity = 100.0f) {
    p->p[0][0] = slider;
    if (ramp) RampCurve(p, 1);
    else FlatCurve(p, 1, 1.0f);
    p->p[2][1] = opacity;
}

const DriverPinSetting kIntensitySettings[] = {
    {"Bench", false, [](Params* p) { Boost(p, 0.5625f, false); }},
    {"Zero", false, [](Params* p) { Boost(p, 0.0f, false); }},
    {"LowRamp", false, [](Params* p) { Boost(p, 0.3f, true); }},
    {"FullHalfCurve", false, [](Params* p) { p->p[0][0] = 1.0f, FlatCurve(p, 1, 0.5f), p->p[2][1] = 100.0f; }},
    {"Mix70", false, [](Params* p) { Boost(p, 0.8f, true, 70.0f); }},
    // A slider below 0 (negative exponent: the transfer table falls from large values).
    {"NegativeRamp", false, [](Params* p) { Boost(p, -0.3f, true); }},
    // Sliders far beyond the range: transfer entries of the dark samples that are 0 (a large
    // exponent; channel sums of 0 in the darkest pixels), and entries that are infinite or not
    // a number (a scale beyond the floats).
    {"ZeroEntries", false, [](Params* p) { Boost(p, 5.0f, false); }},
    {"InfiniteEntries", false, [](Params* p) { Boost(p, 25.0f, false); }},
    // Entries of the dark samples far below the normal floats, all above 0: the channel sums of
    // the darkest pixels are so small that their quotient overflows to infinity.
    {"TinyEntries", false, [](Params* p) { Boost(p, 1.86f, false); }},
    // A slider far below 0: entries of the bright samples that are infinite, none 0 or NaN.
    {"HugeEntries", false, [](Params* p) { Boost(p, -8.0f, false); }},
};
const DriverPinSetting kVibranceSettings[] = {
    {"Bench", false, [](Params* p) { Boost(p, 0.5f, false); }},
    {"JustBelowHalf", false, [](Params* p) { Boost(p, 0.4999f, false); }},
    {"Zero", false, [](Params* p) { Boost(p, 0.0f, false); }},
    {"FullRamp", false, [](Params* p) { Boost(p, 1.0f, true); }},
    {"LowRamp", false, [](Params* p) { Boost(p, 0.2f, true); }},
    {"Mix70", false, [](Params* p) { Boost(p, 0.7f, false, 70.0f); }},
    // Sliders below 0: weights above 1 (results below 0 and above 1 before the clamp), further
    // above 1 with a sloped curve, and so far above 1 that results exceed the 32-bit integers
    // of the samples' conversion.
    {"Negative", false, [](Params* p) { Boost(p, -0.3f, false); }},
    {"FarNegativeRamp", false, [](Params* p) { Boost(p, -4.0f, true); }},
    {"BeyondBound", false, [](Params* p) { Boost(p, -1.0e6f, false); }},
    // Sliders far above the range: transfer entries of 0 (channel sums of 0 in the darkest
    // pixels, where the boost's quotient falls back to 1), and entries that are not a number.
    {"ZeroEntries", false, [](Params* p) { Boost(p, 5.0f, false); }},
    {"NaNEntries", false, [](Params* p) { Boost(p, 25.0f, true); }},
};
constexpr int kBoostWidths[] = {1, 7, 15, 16, 17, 33, 64, 79, 601};
constexpr int kBoostPinH = 11;

// Recorded hashes, settings in table order, widths in table order.
const uint64_t kIntensityHashes[][9] = {
    {0xe4aa003708688b46ull, 0x2c9bd5e6959d3c66ull, 0x406ae2ce9a88ff6eull, 0x653686a0cb1c3771ull, 0x06e0fdf10c44b7c5ull, 0x68c4903c1e19e56aull, 0x951837918c692072ull, 0x1432ed9cdd727f31ull, 0x55490bad3cb3b80full},  // Bench
    {0x9c6833ebc335f17cull, 0x5865a733b427b841ull, 0x18210f6fad5864a9ull, 0x5ad1ff0bbb60f275ull, 0x6292e7f3c6a94829ull, 0x33b6424a9c308f19ull, 0xeedb9d7cc7e3b770ull, 0x891d58a770c66958ull, 0x010c773b4d2dc8e8ull},  // Zero
    {0x393b1be4b42365b7ull, 0xab9b088f89dce322ull, 0x8c7820d4c55685a4ull, 0x1a2d740d57d33ef3ull, 0xcccfdab6e7625685ull, 0xd317c518a3fb6618ull, 0x3380e2a9d5f5bc28ull, 0xa4fbfc4f40417a72ull, 0xf1adaa645f84b01aull},  // LowRamp
    {0x95388c56cac26034ull, 0x5c73a87f966d2138ull, 0x0e292c85bab70a53ull, 0x472403cf5af556b3ull, 0x9cbfa99361e2b181ull, 0x1a311ed5cbac66fdull, 0x0f65b6c5e0f17c0bull, 0x87a9a72083c78b57ull, 0x8d5f95b5ecb016a0ull},  // FullHalfCurve
    {0xb086d07a1e4b959dull, 0x749ac6a30430edeeull, 0x5fb49ff685e689caull, 0xa6ced6ff1409522bull, 0xe88bfe0b659d4192ull, 0xf9f2e8c8c9aa4811ull, 0xe2f8cbbc24cbebe9ull, 0xb8d205f8aef95245ull, 0x44275ff0a0a0ca7full},  // Mix70
    {0x65ef8b3bff0b6616ull, 0xa118e92b5d5a9d8bull, 0x698296a9a6062270ull, 0x74c4a162456e5b05ull, 0xc63d6b0ff5242c7dull, 0x0682ba35f1a42502ull, 0xa4cf6dcf6f74eee0ull, 0x004a2467525c5c79ull, 0xdb7acfce27a7f4eaull},  // NegativeRamp
    {0xd08965d4d2afa666ull, 0x606ace5d886705d7ull, 0x4bb26fabe14e991bull, 0xf385a9b11d54f55full, 0x8f9981cae0fca8b5ull, 0x16203a0d45f1e6d0ull, 0x1a898e73c0cfa56dull, 0xffd0dd5e761aa8a3ull, 0x2494404b7dc27a38ull},  // ZeroEntries
    {0x7d40ed4427835731ull, 0x19a1a83d890990b5ull, 0x1e401aa0c7ea23e5ull, 0x5490266db04874e3ull, 0x2b9d9b4d37f11d91ull, 0x3ff51a91e665b9f1ull, 0x98a1ace332c7fd03ull, 0xf90235d4f298ff65ull, 0x4f237c404bb9d141ull},  // InfiniteEntries
    {0xa56b96674f4e4e06ull, 0xd661bc7c0c26448cull, 0xef80db138cdf0553ull, 0xe27cd68d5b9d81e4ull, 0xcf95207cfbd279d5ull, 0x9835a1d25af434fbull, 0xe3d7e4d145aae605ull, 0x71926635943556bcull, 0xe3b7787f393ba271ull},  // TinyEntries
    {0xc1aa6782c6826a4bull, 0xcfaddd7d8cee1d06ull, 0xfec14adbfb939587ull, 0xe765f965e13cc404ull, 0x12d2bd52cea9e3cdull, 0x7d3c46b946585767ull, 0x1ca2cb547b2cf78cull, 0x4ac89f9e494d7eb3ull, 0xc73437cec0c29111ull},  // HugeEntries
};
const uint64_t kVibranceHashes[][9] = {
    {0x807ead26c3c7135full, 0x5623467bf4a787e8ull, 0x82f60bc436b32b11ull, 0x81784939a5d4a890ull, 0xe108c9b4a4e66cafull, 0xa20dc3785e71c1e2ull, 0x470462b732f087b0ull, 0xda554736434db280ull, 0xff7e240b56b21b0eull},  // Bench
    {0x1e6f08c657e808e0ull, 0x9f32306750e2a02aull, 0x42d783a3501718e6ull, 0x12211d4ccf51b69eull, 0x44389eedab9dbfd0ull, 0x6598804193fc1974ull, 0x83985b5d7f7f98b0ull, 0xc5db2019dc1fcb5dull, 0xc6a6a51a6da0d0c6ull},  // JustBelowHalf
    {0x863e1e9037fe8451ull, 0xfc7dc01d572ac346ull, 0xfe025dee4fc581ceull, 0x83d853a888822b12ull, 0xb30002f4fa0f14a5ull, 0x13d848b69a3b5d39ull, 0xb17ad444aebf1f6dull, 0xd6489de6c1277603ull, 0xf78bdfe04efc3a46ull},  // Zero
    {0x71652bb51ea450eeull, 0x84973da8c3b17517ull, 0x5eac279b338285a5ull, 0xb0ad728fdcb2ae55ull, 0x1a5ce5a3b889d89dull, 0x1860f94f246cd09dull, 0x409ed4e46ebcc469ull, 0x18daa480fe7aabfeull, 0x77f2f1bd6dadb9d6ull},  // FullRamp
    {0xad70b7c702f350bdull, 0x110ea5abdda2158aull, 0xbf6e59000d67af7cull, 0x67e4f328085b0a9dull, 0x4d36008cd9a2e1a1ull, 0xc2d2f9daebd80635ull, 0xfdaa9ac9907d38f2ull, 0x5b56f811e7a865e2ull, 0xc3736f3e3a4ad17full},  // LowRamp
    {0xe9a9b5a81f715558ull, 0x7b970b47f9fb5060ull, 0x2610f725f604126eull, 0x52c5a598ce694ca1ull, 0x140b277f7f2d106aull, 0xdb40d0da203cb2bdull, 0x232c20dd5fd95f6eull, 0x0654872182134e96ull, 0xc180910b981a4223ull},  // Mix70
    {0xd821491c9a0902cbull, 0x9b714672760d4eb3ull, 0x9cbb25243bebfce7ull, 0xfc941ea23712868bull, 0x0d77c1b069089c8aull, 0xaf135917b9f784c1ull, 0xf0722e76def0d194ull, 0x6e4e52ea90ab19c7ull, 0x961c1e8c22f52bd0ull},  // Negative
    {0x3d6c7695582cbe02ull, 0xa52df3ce86f21b34ull, 0x55edd08a758566e8ull, 0xba45cdbfc7f81dc6ull, 0x93f97e8ae2943a8full, 0xf10d49bb015e6a47ull, 0xaccbab0169c6bcafull, 0xde98ec7105adcf40ull, 0xe39c146400a672e8ull},  // FarNegativeRamp
    {0x7d40ed4427835731ull, 0x19a1a83d890990b5ull, 0x1e401aa0c7ea23e5ull, 0x5490266db04874e3ull, 0x2b9d9b4d37f11d91ull, 0x3ff51a91e665b9f1ull, 0x98a1ace332c7fd03ull, 0xf90235d4f298ff65ull, 0x4f237c404bb9d141ull},  // BeyondBound
    {0x73204480f1d24569ull, 0x843386c56f533565ull, 0xc599612e081b165bull, 0x2015cba580eebb28ull, 0x4a018cfb7fcd10e2ull, 0xe9fac195e17ca1e7ull, 0xda926f84a2f28a15ull, 0x67b7427a4f821a99ull, 0x3df6db230510b667ull},  // ZeroEntries
    {0x23a72a2e4afc8424ull, 0x77dda6f02aea0edaull, 0x956b74b4a9dfd16cull, 0x94135b59d242de52ull, 0x9fc4098047c12fa8ull, 0xc20ccf988806b37dull, 0x76804d232908086eull, 0x0beebcae4f3b638bull, 0xbae635b5ff1385b4ull},  // NaNEntries
};
const uint64_t kSmartHashes[][9] = {
    {0x6236d9c11badfdbfull, 0x7a01ac5321003f51ull, 0x6fa4cbc39d7638abull, 0x1164f44f75cc7fdeull, 0x007926d0874547adull, 0xd4c4e8ba84d0760eull, 0x53262e036f7fd512ull, 0xaa86843490ec3734ull, 0x8406825be3a4f8daull},  // Bench
    {0xf9123c4c875b6c5eull, 0x99a2f0c317932d0eull, 0x6ec2ac7387343ccaull, 0x3c6d9fa897fb4173ull, 0xd3f6ffedf76689bbull, 0xe4450e9fc3eca0c0ull, 0x6bd03f73125d9177ull, 0x0ca0ab5c3b9bd733ull, 0x3c21a16195eaf7a2ull},  // JustBelowHalf
    {0x11ef049f472c5851ull, 0x4f44519a3a404ae1ull, 0xfa7307f16d7973ecull, 0xb1aa555a78c6082dull, 0xb12ec74bce67bc27ull, 0x1ae1e7a82db49c07ull, 0x54281a086a52e7baull, 0x932b12b0b533a909ull, 0xe865207e29b03075ull},  // Zero
    {0x2a671e52e458fc7bull, 0x84bc4cd94dca85f9ull, 0x39104a2ce26e405eull, 0x6d2d223b0ecefa1cull, 0xfc013ca9171536c5ull, 0x2e3ae2152794daccull, 0xfbdb759293b696a0ull, 0xa3ce1d7f0613f25cull, 0xab5b4faf5b216106ull},  // FullRamp
    {0x0481414692404124ull, 0x8ecdb64ba42674d8ull, 0x8b1ba948fdecd0a0ull, 0xa924eb82d557d7c0ull, 0x351d163e83f59ca4ull, 0xa3df88d28e090210ull, 0x3215756226f7f86dull, 0xc7e27809d11aa21bull, 0x434d7d599ee74837ull},  // LowRamp
    {0x9e9b0163bb7ca9ebull, 0x9104a3a6a694c239ull, 0xfe59495af9218d13ull, 0xf163d0a1b2793db2ull, 0x4ba89f7bd947c22aull, 0x42ff359406d3ea33ull, 0x627fff36ea2ad0bdull, 0x0b0e961b08d58ffdull, 0x73b186183878ba9eull},  // Mix70
    {0x0e6976f25303780bull, 0x2146492eeb368a3full, 0x7246f3f3c992dabaull, 0xbce1ad64ad9444f0ull, 0x3bd63e0911052042ull, 0xe1971b2748214bcdull, 0x2d879965aa6719d4ull, 0x49232c8d99555187ull, 0xafa6daaf8fb462fbull},  // Negative
    {0x9956bdda97d4a9e4ull, 0x6d3cce5c24961828ull, 0xdcebd0fedc91f07dull, 0xa64e7bfb3db36392ull, 0x650e4afcfc583a0aull, 0xe267b68922554d1cull, 0x7742388f0d33beabull, 0xda417ee79faec257ull, 0xc3a9594f3875792dull},  // FarNegativeRamp
    {0x7d40ed4427835731ull, 0x19a1a83d890990b5ull, 0x1e401aa0c7ea23e5ull, 0x5490266db04874e3ull, 0x2b9d9b4d37f11d91ull, 0x3ff51a91e665b9f1ull, 0x98a1ace332c7fd03ull, 0xf90235d4f298ff65ull, 0x4f237c404bb9d141ull},  // BeyondBound
    {0xbc186ce2318889cbull, 0x803d869fa5fb7348ull, 0xe51b5559269c316cull, 0x1d1efd1d14bcb1c4ull, 0x7d2ee20bd6340dcbull, 0xe27fd2f5d0feb664ull, 0x4ff31aa399a26d27ull, 0x9418eab2821f7331ull, 0x78337268365262aaull},  // ZeroEntries
    {0xaef27428038305a9ull, 0x7875220518905f65ull, 0xd0067c27dda4fe75ull, 0xe1ff6bdd7238b717ull, 0x676ddf70b1162989ull, 0x802f709ed7414983ull, 0x3f8e65b3e2ae5148ull, 0x3e9b6f0f20a85f11ull, 0x63ae4e65364be45full},  // NaNEntries
};

std::vector<u16> BoostPinPicture(int w, int h) { return PinDottedPicture(w, h, true); }

// Every 16-bit value in every channel (pixels 0..65535 of an odd-width picture), then noise.
constexpr int kEveryW = 251, kEveryH = 262;
std::vector<u16> EveryValuePicture() {
    std::vector<u16> v = NoiseImage<u16>((size_t)kEveryW * kEveryH * 3, 9);
    PinEveryValuePixels(v);
    return v;
}

struct EveryValueCase {
    const char* name;
    FilterDriver driver;
    float slider;
    bool ramp;
};
const EveryValueCase kEveryValueCases[] = {
    {"IntensityBench", MP_calcPixelColorIntensity, 0.5625f, false},
    {"IntensityRamp", MP_calcPixelColorIntensity, 0.9f, true},
    {"VibranceBench", MP_calcPixelColorVibrance, 0.5f, false},
    {"VibranceLowRamp", MP_calcPixelColorVibrance, 0.3f, true},
    {"SmartBench", MP_calcPixelSmartColorVibrance, 0.5f, false},
    {"SmartLow", MP_calcPixelSmartColorVibrance, 0.1f, false},
    {"SmartHighRamp", MP_calcPixelSmartColorVibrance, 0.75f, true},
    {"VibranceNegative", MP_calcPixelColorVibrance, -0.3f, false},
    {"SmartNegativeRamp", MP_calcPixelSmartColorVibrance, -0.3f, true},
    {"SmartZeroEntries", MP_calcPixelSmartColorVibrance, 5.0f, false},
    // The lowest slider the vector rows take (weights up to about 401).
    {"VibranceLowestVector", MP_calcPixelColorVibrance, -1000.0f, false},
};
constexpr size_t kEveryValueCount = sizeof(kEveryValueCases) / sizeof(kEveryValueCases[0]);
// Recorded hashes (two buffers, in place), in table order.
const uint64_t kEveryValueHashes[][2] = {
    {0x1b30b2091423a8c9ull, 0x1b30b2091423a8c9ull},  // IntensityBench
    {0x41c5cc8807e9c250ull, 0x41c5cc8807e9c250ull},  // IntensityRamp
    {0x815fcf9e16a03112ull, 0x815fcf9e16a03112ull},  // VibranceBench
    {0xf43c91c3ebb8ae78ull, 0xf43c91c3ebb8ae78ull},  // VibranceLowRamp
    {0xe8e388d7b4d7a1ccull, 0xe8e388d7b4d7a1ccull},  // SmartBench
    {0x2785c37acc2bb1c5ull, 0x2785c37acc2bb1c5ull},  // SmartLow
    {0x562df7d45c61a188ull, 0x562df7d45c61a188ull},  // SmartHighRamp
    {0x463815ce85692c46ull, 0x463815ce85692c46ull},  // VibranceNegative
    {0x99ebcc0988aac1b4ull, 0x99ebcc0988aac1b4ull},  // SmartNegativeRamp
    {0xed1f0d1b0dcc42a3ull, 0xed1f0d1b0dcc42a3ull},  // SmartZeroEntries
    {0xbf33bb83a60f42a7ull, 0xbf33bb83a60f42a7ull},  // VibranceLowestVector
};

}  // namespace

TEST_F(ColourVibrancePins, LuminosityGivesTheRecordedSamplesOnEveryPath) {
    PinDriverOverWidths(MP_calcPixelColorIntensity, kIntensitySettings, kBoostWidths, kBoostPinH, kIntensityHashes,
                        std::size(kIntensityHashes), BoostPinPicture);
}

TEST_F(ColourVibrancePins, VibranceGivesTheRecordedSamplesOnEveryPath) {
    PinDriverOverWidths(MP_calcPixelColorVibrance, kVibranceSettings, kBoostWidths, kBoostPinH, kVibranceHashes,
                        std::size(kVibranceHashes), BoostPinPicture);
}

TEST_F(ColourVibrancePins, SmartVibranceGivesTheRecordedSamplesOnEveryPath) {
    PinDriverOverWidths(MP_calcPixelSmartColorVibrance, kVibranceSettings, kBoostWidths, kBoostPinH, kSmartHashes,
                        std::size(kSmartHashes), BoostPinPicture);
}

TEST_F(ColourVibrancePins, EverySampleValueGivesTheRecordedSamplesOnEveryPath) {
    const std::vector<u16> src = EveryValuePicture();
    PinHashTable hashes(kEveryValueHashes, kEveryValueCount);
    for (size_t k = 0; k < kEveryValueCount; ++k) {
        const EveryValueCase& c = kEveryValueCases[k];
        Params p = FilterParams();
        Boost(&p, c.slider, c.ramp);
        std::vector<u16> first, firstInPlace;
        ASSERT_TRUE(PinRunEveryPath(c.name, c.driver, kEveryW, kEveryH, src, p, nullptr, &first, &firstInPlace));
        EXPECT_NE(first, src) << c.name << " must change the picture";
        hashes.Check(k, c.name, first, firstInPlace);
    }
}
