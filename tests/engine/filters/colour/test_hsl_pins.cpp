// Hue/saturation/exposure and hue range correction pinned bit for bit on every row width from 1
// to 40 pixels (below, at and around the eight- and sixteen-pixel blocks of the vector rows and
// their runs of blocks) and on a 601-pixel-wide picture with settings that switch paths: the
// catalogue defaults and the benchmark's, hue shifts either way and past half a turn (a preset's),
// saturation and value moved to their ends, a NaN saturation shift, masking curves flat at 1, at
// a level and rising, chosen colours on both sides of the hue wrap, the narrowest and widest hue
// ranges, an infinite hue shift, and a mixed opacity. Each case gives the recorded hashes on every
// vector level, on 1 and 8 threads, with two buffers and in place; and a picture with every
// 16-bit level in every channel at the benchmark's settings.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../filter_byname.h"
#include "../filter_test_util.h"
#include "../pin_runner.h"
#include "../pin_test_util.h"

namespace {

// Masking curve of the hue/saturation filter (slot 3): flat at a level, or rising (below 0).
constexpr float kRising = -1.0f;

struct HslPinCase {
    std::string name;
    FilterDriver driver;
    int w, h;
    float s[4];       // the sliders 0..3 (the hue/saturation filter reads three)
    float colour[3];  // the chosen colour (hue range correction)
    float curve;      // the masking curve (hue/saturation)
    float opacity;
};

std::vector<HslPinCase> hslPinCases() {
    std::vector<HslPinCase> cases;
    // The benchmark's settings.
    const HslPinCase hsl = {"", MP_calcPixelHSL, 0, 0, {0.6f, 0.5f, 0.5f, 0.0f}, {0, 0, 0}, 1.0f, 100.0f};
    const HslPinCase adjust = {"", MP_calcPixelAdjustHSL, 0, 0, {0.6f, 0.5f, 0.5f, 0.5f}, {1, 0, 0}, 1.0f, 100.0f};
    for (const HslPinCase* base : {&hsl, &adjust})
        for (int w = 1; w <= 40; ++w) {
            HslPinCase c = *base;
            c.name = std::string(base == &hsl ? "HSL" : "AdjustHSL") + " w" + std::to_string(w);
            c.w = w, c.h = 3;
            cases.push_back(c);
        }
    const struct {
        const char* name;
        float s[3];
        float curve;
        float opacity;
    } wideHsl[] = {
        {"default", {0.5f, 0.5f, 0.5f}, 1.0f, 100.0f},
        {"bench", {0.6f, 0.5f, 0.5f}, 1.0f, 100.0f},
        {"hue back", {0.35f, 0.5f, 0.5f}, 1.0f, 100.0f},
        {"hue 0", {0.0f, 0.5f, 0.5f}, 1.0f, 100.0f},
        {"hue 1", {1.0f, 0.5f, 0.5f}, 1.0f, 100.0f},
        {"moved", {0.25f, 0.8f, 0.3f}, 1.0f, 100.0f},
        {"ends up", {1.0f, 1.0f, 1.0f}, 1.0f, 100.0f},
        {"ends down", {0.0f, 0.0f, 0.0f}, 1.0f, 100.0f},
        {"saturation only", {0.5f, 0.9f, 0.5f}, 1.0f, 100.0f},
        {"value only", {0.5f, 0.5f, 0.2f}, 1.0f, 100.0f},
        {"hue past a turn", {2.0f, 0.5f, 0.5f}, 1.0f, 100.0f},
        {"hue far back", {-1.3f, 0.7f, 0.4f}, 1.0f, 100.0f},
        {"hue just past half", {1.0001f, 0.5f, 0.5f}, 1.0f, 100.0f},
        {"nan saturation", {0.6f, NAN, 0.5f}, 1.0f, 100.0f},
        {"infinite saturation", {0.6f, INFINITY, 0.5f}, 1.0f, 100.0f},
        {"curve 0.5", {0.6f, 0.7f, 0.4f}, 0.5f, 100.0f},
        {"curve 0", {0.6f, 0.7f, 0.4f}, 0.0f, 100.0f},
        {"rising curve", {0.3f, 0.7f, 0.6f}, kRising, 100.0f},
        {"opacity 60", {0.6f, 0.5f, 0.5f}, 1.0f, 60.0f},
    };
    for (const auto& c : wideHsl)
        cases.push_back({std::string("HSL w601 ") + c.name, MP_calcPixelHSL, 601, 23, {c.s[0], c.s[1], c.s[2], 0.0f},
                         {0, 0, 0}, c.curve, c.opacity});
    const struct {
        const char* name;
        float s[4];
        float colour[3];
        float opacity;
    } wideAdjust[] = {
        {"default", {0.5f, 0.5f, 0.5f, 0.5f}, {1, 0, 0}, 100.0f},
        {"bench", {0.6f, 0.5f, 0.5f, 0.5f}, {1, 0, 0}, 100.0f},
        {"moved", {0.75f, 0.8f, 0.3f, 1.0f}, {1, 0, 0}, 100.0f},
        {"widest", {0.2f, 0.3f, 0.9f, 0.0f}, {1.0f, 0.0f, 0.05f}, 100.0f},
        {"narrowest", {0.8f, 0.2f, 0.7f, 1.0f}, {0.2f, 0.9f, 0.6f}, 100.0f},
        {"magenta", {0.6f, 0.8f, 0.4f, 0.3f}, {0.9f, 0.1f, 0.8f}, 100.0f},
        {"green", {0.3f, 0.6f, 0.6f, 0.5f}, {0.3f, 0.9f, 0.2f}, 100.0f},
        {"blue near wrap", {0.9f, 0.5f, 0.5f, 0.5f}, {0.6f, 0.2f, 1.0f}, 100.0f},
        {"grey chosen", {0.6f, 0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, 100.0f},
        {"shifts past", {3.0f, -2.0f, 4.0f, 0.7f}, {1, 0, 0}, 100.0f},
        {"infinite hue shift", {INFINITY, 0.5f, 0.5f, 0.5f}, {1, 0, 0}, 100.0f},
        {"tau below", {0.6f, 0.5f, 0.5f, -1.0f}, {1, 0, 0}, 100.0f},
        {"tau above", {0.6f, 0.5f, 0.5f, 5.0f}, {1, 0, 0}, 100.0f},
        {"colour outside", {0.6f, 0.5f, 0.5f, 0.5f}, {2.0f, -1.0f, 0.5f}, 100.0f},
        {"huge saturation", {0.5f, 5e9f, 0.9f, 0.0f}, {1e10f, -1e35f, 0.0f}, 100.0f},
        {"opacity 60", {0.6f, 0.5f, 0.5f, 0.5f}, {1, 0, 0}, 60.0f},
    };
    for (const auto& c : wideAdjust)
        cases.push_back({std::string("AdjustHSL w601 ") + c.name, MP_calcPixelAdjustHSL, 601, 23,
                         {c.s[0], c.s[1], c.s[2], c.s[3]}, {c.colour[0], c.colour[1], c.colour[2]}, 1.0f,
                         c.opacity});
    // Every 16-bit level in every channel (PinEveryValuePixels) at the benchmark's settings.
    cases.push_back({"HSL every level", MP_calcPixelHSL, 256, 256, {0.6f, 0.5f, 0.5f, 0.0f}, {0, 0, 0}, 1.0f, 100.0f});
    cases.push_back(
        {"AdjustHSL every level", MP_calcPixelAdjustHSL, 256, 256, {0.6f, 0.5f, 0.5f, 0.5f}, {1, 0, 0}, 1.0f, 100.0f});
    return cases;
}

// Recorded hashes (two buffers, in place), in table order.
const uint64_t kHslPinHashes[][2] = {
    {0x3f31bb5454efe797ull, 0x3f31bb5454efe797ull},  // HSL w1
    {0x647d54fadd8eabf4ull, 0x647d54fadd8eabf4ull},  // HSL w2
    {0x212a3bd8361f7618ull, 0x212a3bd8361f7618ull},  // HSL w3
    {0xa28d1dd86c7217cfull, 0xa28d1dd86c7217cfull},  // HSL w4
    {0x88bad5f0dd58ee51ull, 0x88bad5f0dd58ee51ull},  // HSL w5
    {0x19fc99737e857ad9ull, 0x19fc99737e857ad9ull},  // HSL w6
    {0x978a6b0ff9fa3c72ull, 0x978a6b0ff9fa3c72ull},  // HSL w7
    {0x00cc76a317a4df2bull, 0x00cc76a317a4df2bull},  // HSL w8
    {0x957df94ad603fb23ull, 0x957df94ad603fb23ull},  // HSL w9
    {0xf316280254fdf3dbull, 0xf316280254fdf3dbull},  // HSL w10
    {0x67d1674824824ebeull, 0x67d1674824824ebeull},  // HSL w11
    {0xa1f9d0cb8a9e8d73ull, 0xa1f9d0cb8a9e8d73ull},  // HSL w12
    {0xb09fbf05e0e51dbbull, 0xb09fbf05e0e51dbbull},  // HSL w13
    {0x9314165fdb06b4fcull, 0x9314165fdb06b4fcull},  // HSL w14
    {0x0198e4fdaecbad6dull, 0x0198e4fdaecbad6dull},  // HSL w15
    {0x6d296a947eb61500ull, 0x6d296a947eb61500ull},  // HSL w16
    {0x7672f5c189e00c23ull, 0x7672f5c189e00c23ull},  // HSL w17
    {0xea3fb7e4d4ebe720ull, 0xea3fb7e4d4ebe720ull},  // HSL w18
    {0x753c7cfb2b4c10e9ull, 0x753c7cfb2b4c10e9ull},  // HSL w19
    {0xec9f928904d3a9bfull, 0xec9f928904d3a9bfull},  // HSL w20
    {0x8fe1a264cf0453faull, 0x8fe1a264cf0453faull},  // HSL w21
    {0x42e4961931dafda0ull, 0x42e4961931dafda0ull},  // HSL w22
    {0x4e5a183b95b61787ull, 0x4e5a183b95b61787ull},  // HSL w23
    {0xe5682c5f9e958d90ull, 0xe5682c5f9e958d90ull},  // HSL w24
    {0x8f8253fafd300871ull, 0x8f8253fafd300871ull},  // HSL w25
    {0x2a919fe8cb77b94bull, 0x2a919fe8cb77b94bull},  // HSL w26
    {0x6bfcd853260c6f6bull, 0x6bfcd853260c6f6bull},  // HSL w27
    {0x53af88725acc0f67ull, 0x53af88725acc0f67ull},  // HSL w28
    {0x5bd2c2c3598e76baull, 0x5bd2c2c3598e76baull},  // HSL w29
    {0x7232af10a99c3c97ull, 0x7232af10a99c3c97ull},  // HSL w30
    {0xc1104ec1d853d955ull, 0xc1104ec1d853d955ull},  // HSL w31
    {0x106a35f7e62ab647ull, 0x106a35f7e62ab647ull},  // HSL w32
    {0x7951ef4786ae1470ull, 0x7951ef4786ae1470ull},  // HSL w33
    {0x536f05582bc6f53eull, 0x536f05582bc6f53eull},  // HSL w34
    {0x1fd96b4cddcb9c6aull, 0x1fd96b4cddcb9c6aull},  // HSL w35
    {0xd86e1566101acce1ull, 0xd86e1566101acce1ull},  // HSL w36
    {0x939e3318756a711dull, 0x939e3318756a711dull},  // HSL w37
    {0x5ee3113516d86586ull, 0x5ee3113516d86586ull},  // HSL w38
    {0x4962c9f4dee3dcc5ull, 0x4962c9f4dee3dcc5ull},  // HSL w39
    {0x2f44db9d6b3d625dull, 0x2f44db9d6b3d625dull},  // HSL w40
    {0x87a702845e03d1cfull, 0x87a702845e03d1cfull},  // AdjustHSL w1
    {0xac7240ef2df6d8fdull, 0xac7240ef2df6d8fdull},  // AdjustHSL w2
    {0xd3cb07739b21b2e9ull, 0xd3cb07739b21b2e9ull},  // AdjustHSL w3
    {0x2af1f8e4933d1a6full, 0x2af1f8e4933d1a6full},  // AdjustHSL w4
    {0xb150babeaea72b03ull, 0xb150babeaea72b03ull},  // AdjustHSL w5
    {0x0964bfd026af2b5bull, 0x0964bfd026af2b5bull},  // AdjustHSL w6
    {0xf98c6ba6a69e0e19ull, 0xf98c6ba6a69e0e19ull},  // AdjustHSL w7
    {0xdcfa14d90c18065bull, 0xdcfa14d90c18065bull},  // AdjustHSL w8
    {0xb6a23edbf9e53526ull, 0xb6a23edbf9e53526ull},  // AdjustHSL w9
    {0x3427b23502f32381ull, 0x3427b23502f32381ull},  // AdjustHSL w10
    {0x85dc97960dc11e67ull, 0x85dc97960dc11e67ull},  // AdjustHSL w11
    {0xc4d071c6ecff81aeull, 0xc4d071c6ecff81aeull},  // AdjustHSL w12
    {0xcafdf876bd4f8903ull, 0xcafdf876bd4f8903ull},  // AdjustHSL w13
    {0x62939bd94beeaad5ull, 0x62939bd94beeaad5ull},  // AdjustHSL w14
    {0x9e1e7e0394512e59ull, 0x9e1e7e0394512e59ull},  // AdjustHSL w15
    {0x449042fe3357450cull, 0x449042fe3357450cull},  // AdjustHSL w16
    {0x8b18725159fa12d9ull, 0x8b18725159fa12d9ull},  // AdjustHSL w17
    {0x3726698c79006a41ull, 0x3726698c79006a41ull},  // AdjustHSL w18
    {0x4c813282351cf056ull, 0x4c813282351cf056ull},  // AdjustHSL w19
    {0x2f2ddf39227f80caull, 0x2f2ddf39227f80caull},  // AdjustHSL w20
    {0x6da17f3e0d1a09fbull, 0x6da17f3e0d1a09fbull},  // AdjustHSL w21
    {0x12296cc73fbd81b2ull, 0x12296cc73fbd81b2ull},  // AdjustHSL w22
    {0xdd334d51ff18972bull, 0xdd334d51ff18972bull},  // AdjustHSL w23
    {0xe59d419d18af045dull, 0xe59d419d18af045dull},  // AdjustHSL w24
    {0x57710032f229abd0ull, 0x57710032f229abd0ull},  // AdjustHSL w25
    {0xe0b3ee1cf21b6952ull, 0xe0b3ee1cf21b6952ull},  // AdjustHSL w26
    {0x2e1884c32829b7e2ull, 0x2e1884c32829b7e2ull},  // AdjustHSL w27
    {0x8efe398c8d56dc90ull, 0x8efe398c8d56dc90ull},  // AdjustHSL w28
    {0x865160203ed58dc4ull, 0x865160203ed58dc4ull},  // AdjustHSL w29
    {0x842a092a88c45426ull, 0x842a092a88c45426ull},  // AdjustHSL w30
    {0x44ba09a878c9e9fdull, 0x44ba09a878c9e9fdull},  // AdjustHSL w31
    {0x73d23e924bc79d5cull, 0x73d23e924bc79d5cull},  // AdjustHSL w32
    {0xb81697526bf335f3ull, 0xb81697526bf335f3ull},  // AdjustHSL w33
    {0xddc140f9fb886c19ull, 0xddc140f9fb886c19ull},  // AdjustHSL w34
    {0x7862737d8adcdf9full, 0x7862737d8adcdf9full},  // AdjustHSL w35
    {0x729e2312d2184a0eull, 0x729e2312d2184a0eull},  // AdjustHSL w36
    {0xc7b86213b0f41639ull, 0xc7b86213b0f41639ull},  // AdjustHSL w37
    {0xa12975392de9820dull, 0xa12975392de9820dull},  // AdjustHSL w38
    {0x9dbb002c15760e97ull, 0x9dbb002c15760e97ull},  // AdjustHSL w39
    {0xe5242a1e69be006aull, 0xe5242a1e69be006aull},  // AdjustHSL w40
    {0xcb6e9520d6c7e055ull, 0xcb6e9520d6c7e055ull},  // HSL w601 default
    {0x735b8805e1a66848ull, 0x735b8805e1a66848ull},  // HSL w601 bench
    {0x68c3de121a31454dull, 0x68c3de121a31454dull},  // HSL w601 hue back
    {0xbc07c83a4085bdbbull, 0xbc07c83a4085bdbbull},  // HSL w601 hue 0
    {0xa4c0e8d8eb9f9d31ull, 0xa4c0e8d8eb9f9d31ull},  // HSL w601 hue 1
    {0xc1a99d714a5d601aull, 0xc1a99d714a5d601aull},  // HSL w601 moved
    {0x64ffc4a2cdd1347full, 0x64ffc4a2cdd1347full},  // HSL w601 ends up
    {0xb430aaac812ea79bull, 0xb430aaac812ea79bull},  // HSL w601 ends down
    {0x8984780fc77ebe06ull, 0x8984780fc77ebe06ull},  // HSL w601 saturation only
    {0xab670538a89a5f8aull, 0xab670538a89a5f8aull},  // HSL w601 value only
    {0xaaf5731f8d8adf39ull, 0xaaf5731f8d8adf39ull},  // HSL w601 hue past a turn
    {0x0ecc7d5f8ca8a21full, 0x0ecc7d5f8ca8a21full},  // HSL w601 hue far back
    {0x350f56714a44da56ull, 0x350f56714a44da56ull},  // HSL w601 hue just past half
    {0x94b84be54c167265ull, 0x94b84be54c167265ull},  // HSL w601 nan saturation
    {0x6f200a91bcfce0ceull, 0x6f200a91bcfce0ceull},  // HSL w601 infinite saturation
    {0x27e57029204e7114ull, 0x27e57029204e7114ull},  // HSL w601 curve 0.5
    {0x0a69ffdefff19073ull, 0x0a69ffdefff19073ull},  // HSL w601 curve 0
    {0x9b6ca10d331dce66ull, 0x9b6ca10d331dce66ull},  // HSL w601 rising curve
    {0xa16dd4908883a333ull, 0xa16dd4908883a333ull},  // HSL w601 opacity 60
    {0xe783441090997ff6ull, 0xe783441090997ff6ull},  // AdjustHSL w601 default
    {0x024cd44e1e6cca7eull, 0x024cd44e1e6cca7eull},  // AdjustHSL w601 bench
    {0x94192765ac907e9dull, 0x94192765ac907e9dull},  // AdjustHSL w601 moved
    {0xdbc14f784a94cbcbull, 0xdbc14f784a94cbcbull},  // AdjustHSL w601 widest
    {0x5d01925b8ead1ed6ull, 0x5d01925b8ead1ed6ull},  // AdjustHSL w601 narrowest
    {0x4c0f89a6feec1588ull, 0x4c0f89a6feec1588ull},  // AdjustHSL w601 magenta
    {0x9280be0eb8ceab06ull, 0x9280be0eb8ceab06ull},  // AdjustHSL w601 green
    {0xb1ecf5f00008e5ccull, 0xb1ecf5f00008e5ccull},  // AdjustHSL w601 blue near wrap
    {0xf171770dec6f3989ull, 0xf171770dec6f3989ull},  // AdjustHSL w601 grey chosen
    {0x1889c3d5eb9c0e23ull, 0x1889c3d5eb9c0e23ull},  // AdjustHSL w601 shifts past
    {0xa4f4c47513e36cd0ull, 0xa4f4c47513e36cd0ull},  // AdjustHSL w601 infinite hue shift
    {0x27f31436ed4550b6ull, 0x27f31436ed4550b6ull},  // AdjustHSL w601 tau below
    {0x6ba8ffbf5b0d8576ull, 0x6ba8ffbf5b0d8576ull},  // AdjustHSL w601 tau above
    {0x99c56a4067ae93dbull, 0x99c56a4067ae93dbull},  // AdjustHSL w601 colour outside
    {0x22078bdaae13ac4full, 0x22078bdaae13ac4full},  // AdjustHSL w601 huge saturation
    {0x93624bc6ace78379ull, 0x93624bc6ace78379ull},  // AdjustHSL w601 opacity 60
    {0xe9a9f3eee889ce3aull, 0xe9a9f3eee889ce3aull},  // HSL every level
    {0x27c615498290e098ull, 0x27c615498290e098ull},  // AdjustHSL every level
};

// The gradient picture with black, white, grey and saturated pixels (reds, greens, blues and
// the hue wrap's magentas) and near-black ones spread through every block position.
std::vector<u16> hslPinPicture(int w, int h, uint32_t seed) {
    std::vector<u16> v = PinGradientPicture(w, h, seed);
    const size_t n = (size_t)w * h;
    const u16 pixels[][3] = {{0, 0, 0},         {65535, 65535, 65535}, {40000, 40000, 40000}, {65535, 0, 0},
                             {0, 65535, 0},     {0, 0, 65535},         {65535, 0, 65534},     {65535, 1, 0},
                             {1, 0, 0},         {3, 2, 1},             {65535, 65535, 0},     {0, 30000, 30000},
                             {60000, 0, 20000}};
    for (size_t i = 3, k = 0; i < n; i += 5, ++k) {
        const u16* p = pixels[k % (sizeof pixels / sizeof pixels[0])];
        v[3 * i] = p[0], v[3 * i + 1] = p[1], v[3 * i + 2] = p[2];
    }
    return v;
}

class HslPin : public PinFixture {};

}  // namespace

TEST_F(HslPin, HueSaturationAndHueCorrectionGiveThePinnedSamplesOnEveryPathAndThreadCount) {
    const std::vector<HslPinCase> cases = hslPinCases();
    PinHashTable table(kHslPinHashes, cases.size());
    for (size_t k = 0; k < cases.size(); ++k) {
        const HslPinCase& c = cases[k];
        uint32_t seed = 2166136261u;  // from the name, so that a new case leaves the others' pictures
        for (const char ch : c.name) seed = (seed ^ (uint8_t)ch) * 16777619u;
        std::vector<u16> src = hslPinPicture(c.w, c.h, seed);
        if (c.w * c.h == 65536) PinEveryValuePixels(src);
        Params p = FilterParams();
        for (int j = 0; j < 4; ++j) p.p[j][0] = c.s[j];
        if (c.driver == MP_calcPixelHSL) {
            if (c.curve == kRising) DiagonalCurve(&p, 3);
            else FlatCurve(&p, 3, c.curve);
            p.p[4][1] = c.opacity;
        } else {
            p.p[4][2] = c.colour[0], p.p[4][3] = c.colour[1], p.p[4][4] = c.colour[2];
            p.p[5][1] = c.opacity;
        }
        std::vector<u16> first, firstInPlace;
        ASSERT_TRUE(PinRunEveryPath(c.name.c_str(), c.driver, c.w, c.h, src, p, nullptr, &first, &firstInPlace));
        table.Check(k, c.name.c_str(), first, firstInPlace);
    }
}
