// Sepia, channel gamma, sigmoid and colour balance pinned bit for bit: every row width from 1 to
// 40 pixels (below, at and around the eight-, sixteen- and thirty-two-pixel blocks of the row
// loops) at the bench's settings and at settings that tell the channels apart, and a 601-pixel-wide picture holding every 16-bit value in
// every channel with settings that switch loops: the catalogue defaults, the sliders' ends, sepia
// curves flat at 1, 0 and a level between, rising, overshooting 1 (the 64-bit form) and tints
// far outside 0..1, luminance weights over 1, and a mixed opacity (the full worker). Each case
// gives the recorded hashes on every vector level, on 1 and 8 threads, with two buffers and in
// place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../filter_test_util.h"
#include "../pin_runner.h"
#include "../pin_test_util.h"
#include "filters/colour/mp_colour.h"

namespace {

enum class TableFilter { Sepia, Gamma, Sigmoid, Balance };

struct TablePinCase {
    std::string name;
    TableFilter filter;
    int w, h;
    float slider[6];   // sliders 0..5 (sepia: tint r, g, b in slider 0..2)
    int curve;         // sepia: 0 flat at level, 1 rising, 2 overshooting 1
    float level;       // sepia: the flat curve's level
    float lum[3];
    float opacity;
};

constexpr float kWeights[3] = {0.2125f, 0.7154f, 0.0721f};

FilterDriver tableDriver(TableFilter f) {
    switch (f) {
        case TableFilter::Sepia: return MP_calcPixelSepia;
        case TableFilter::Gamma: return MP_calcPixelGammaColor;
        case TableFilter::Sigmoid: return MP_calcPixelSigmoidColor;
        default: return MP_calcPixelColorBalance;
    }
}

Params tableParams(const TablePinCase& c) {
    Params p = FilterParams();
    p.lumr = c.lum[0], p.lumg = c.lum[1], p.lumb = c.lum[2];
    if (c.filter == TableFilter::Sepia) {
        if (c.curve == 0) FlatCurve(&p, 0, c.level);
        if (c.curve == 1) RampCurve(&p, 0);
        if (c.curve == 2) {
            FlatCurve(&p, 0, 0.5f);
            p.p[0][5] = 1.6f;  // the spline overshoots 1 around the third point
        }
        p.p[1][2] = c.slider[0], p.p[1][3] = c.slider[1], p.p[1][4] = c.slider[2];
        p.p[2][1] = c.opacity;
        return p;
    }
    const int n = c.filter == TableFilter::Sigmoid ? 6 : 3;
    for (int k = 0; k < n; ++k) p.p[k][0] = c.slider[k];
    p.p[n][1] = c.opacity;
    return p;
}

std::vector<TablePinCase> tablePinCases() {
    std::vector<TablePinCase> cases;
    const struct {
        const char* name;
        TableFilter filter;
        float bench[6];  // the bench's settings
    } filters[] = {{"Sepia", TableFilter::Sepia, {0.9f, 0.8f, 0.6f}},
                   {"Gamma", TableFilter::Gamma, {0.6f, 0.5f, 0.5f}},
                   {"Sigmoid", TableFilter::Sigmoid, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}},
                   {"Balance", TableFilter::Balance, {0.6f, 0.5f, 0.5f}}};
    for (const auto& f : filters)
        for (int w = 1; w <= 40; ++w)
            cases.push_back({std::string(f.name) + " w" + std::to_string(w), f.filter, w, 3,
                             {f.bench[0], f.bench[1], f.bench[2], f.bench[3], f.bench[4], f.bench[5]}, 0, 1.0f,
                             {kWeights[0], kWeights[1], kWeights[2]}, 100.0f});
    const struct {
        const char* name;
        TableFilter filter;
        float slider[6];
        int curve;
        float level;
        float lum[3];
        float opacity;
    } wide[] = {
        {"Sepia default", TableFilter::Sepia, {0.9f, 0.8f, 0.6f}, 0, 1.0f, {kWeights[0], kWeights[1], kWeights[2]}, 100.0f},
        {"Sepia flat 0", TableFilter::Sepia, {0.9f, 0.8f, 0.6f}, 0, 0.0f, {kWeights[0], kWeights[1], kWeights[2]}, 100.0f},
        {"Sepia flat 0.7", TableFilter::Sepia, {0.9f, 0.8f, 0.6f}, 0, 0.7f, {kWeights[0], kWeights[1], kWeights[2]}, 100.0f},
        {"Sepia rising", TableFilter::Sepia, {0.2f, 0.5f, 1.0f}, 1, 0.0f, {kWeights[0], kWeights[1], kWeights[2]}, 100.0f},
        {"Sepia overshoot", TableFilter::Sepia, {0.9f, 0.8f, 0.6f}, 2, 0.0f, {kWeights[0], kWeights[1], kWeights[2]}, 100.0f},
        {"Sepia flat 1.3", TableFilter::Sepia, {0.9f, 0.8f, 0.6f}, 0, 1.3f, {kWeights[0], kWeights[1], kWeights[2]}, 100.0f},
        {"Sepia tint 4", TableFilter::Sepia, {4.0f, 0.0f, 0.0f}, 0, 1.0f, {kWeights[0], kWeights[1], kWeights[2]}, 100.0f},
        {"Sepia grey tint", TableFilter::Sepia, {0.5f, 0.5f, 0.5f}, 1, 0.0f, {kWeights[0], kWeights[1], kWeights[2]}, 100.0f},
        {"Sepia weights over 1", TableFilter::Sepia, {0.9f, 0.8f, 0.6f}, 0, 1.0f, {0.6f, 0.6f, 0.6f}, 100.0f},
        {"Sepia negative weight", TableFilter::Sepia, {0.9f, 0.8f, 0.6f}, 1, 0.0f, {1.2f, -0.3f, 0.1f}, 100.0f},
        {"Sepia opacity 60", TableFilter::Sepia, {0.9f, 0.8f, 0.6f}, 1, 0.0f, {kWeights[0], kWeights[1], kWeights[2]}, 60.0f},
        {"Gamma default", TableFilter::Gamma, {0.5f, 0.5f, 0.5f}, 0, 0.0f, {kWeights[0], kWeights[1], kWeights[2]}, 100.0f},
        {"Gamma ends", TableFilter::Gamma, {0.0f, 1.0f, 0.3f}, 0, 0.0f, {kWeights[0], kWeights[1], kWeights[2]}, 100.0f},
        {"Gamma opacity 60", TableFilter::Gamma, {0.2f, 0.7f, 0.9f}, 0, 0.0f, {kWeights[0], kWeights[1], kWeights[2]}, 60.0f},
        {"Sigmoid default", TableFilter::Sigmoid, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, 0, 0.0f, {kWeights[0], kWeights[1], kWeights[2]}, 100.0f},
        {"Sigmoid ends", TableFilter::Sigmoid, {0.0f, 1.0f, 1.0f, 0.0f, 0.2f, 0.9f}, 0, 0.0f, {kWeights[0], kWeights[1], kWeights[2]}, 100.0f},
        {"Sigmoid opacity 60", TableFilter::Sigmoid, {0.3f, 0.6f, 0.8f, 0.1f, 0.5f, 0.7f}, 0, 0.0f, {kWeights[0], kWeights[1], kWeights[2]}, 60.0f},
        {"Balance default", TableFilter::Balance, {0.5f, 0.5f, 0.5f}, 0, 0.0f, {kWeights[0], kWeights[1], kWeights[2]}, 100.0f},
        {"Balance ends", TableFilter::Balance, {0.0f, 1.0f, 1.0f}, 0, 0.0f, {kWeights[0], kWeights[1], kWeights[2]}, 100.0f},
        {"Balance one side", TableFilter::Balance, {0.2f, 0.6f, 0.51f}, 0, 0.0f, {kWeights[0], kWeights[1], kWeights[2]}, 100.0f},
        {"Balance opacity 60", TableFilter::Balance, {0.7f, 0.35f, 0.9f}, 0, 0.0f, {kWeights[0], kWeights[1], kWeights[2]}, 60.0f},
    };
    for (const auto& c : wide)
        cases.push_back({std::string(c.name) + " w601", c.filter, 601, 110,
                         {c.slider[0], c.slider[1], c.slider[2], c.slider[3], c.slider[4], c.slider[5]}, c.curve,
                         c.level, {c.lum[0], c.lum[1], c.lum[2]}, c.opacity});
    // Every width again with settings that tell the three channels apart (and a rising sepia
    // curve, whose amounts are looked up pixel by pixel).
    const struct {
        const char* name;
        TableFilter filter;
        float slider[6];
        int curve;
    } distinct[] = {{"Sepia rising", TableFilter::Sepia, {0.2f, 0.5f, 1.0f}, 1},
                    {"Gamma distinct", TableFilter::Gamma, {0.3f, 0.6f, 0.8f}, 0},
                    {"Sigmoid distinct", TableFilter::Sigmoid, {0.3f, 0.6f, 0.8f, 0.2f, 0.5f, 0.9f}, 0},
                    {"Balance distinct", TableFilter::Balance, {0.3f, 0.6f, 0.8f}, 0}};
    for (const auto& f : distinct)
        for (int w = 1; w <= 40; ++w)
            cases.push_back({std::string(f.name) + " w" + std::to_string(w), f.filter, w, 3,
                             {f.slider[0], f.slider[1], f.slider[2], f.slider[3], f.slider[4], f.slider[5]}, f.curve,
                             0.0f, {kWeights[0], kWeights[1], kWeights[2]}, 100.0f});
    return cases;
}

// The gradient picture; from 601 x 110 on, its first 65536 pixels hold every value in every channel.
std::vector<u16> tablePinPicture(int w, int h) {
    std::vector<u16> v = PinGradientPicture(w, h, 977u);
    if ((size_t)w * h >= 65536) PinEveryValuePixels(v);
    return v;
}

// Recorded hashes (two buffers, in place), in table order.
const uint64_t kTablePinHashes[][2] = {
    {0xc504a28df038c96bull, 0xc504a28df038c96bull},  // Sepia w1
    {0x293cbcc90815aff3ull, 0x293cbcc90815aff3ull},  // Sepia w2
    {0x4afe62e9b0b8cc5bull, 0x4afe62e9b0b8cc5bull},  // Sepia w3
    {0x63ede981a3817973ull, 0x63ede981a3817973ull},  // Sepia w4
    {0x1330d4296a91001bull, 0x1330d4296a91001bull},  // Sepia w5
    {0x86ecc7ad08693863ull, 0x86ecc7ad08693863ull},  // Sepia w6
    {0xc837b58adcd82c2bull, 0xc837b58adcd82c2bull},  // Sepia w7
    {0xac9fd2fee479d563ull, 0xac9fd2fee479d563ull},  // Sepia w8
    {0xed0f14f39f9ed2b6ull, 0xed0f14f39f9ed2b6ull},  // Sepia w9
    {0x463e343e5ef9b8daull, 0x463e343e5ef9b8daull},  // Sepia w10
    {0xb41861ef3d9e3e28ull, 0xb41861ef3d9e3e28ull},  // Sepia w11
    {0x351cfbe139a86907ull, 0x351cfbe139a86907ull},  // Sepia w12
    {0x2a61bf9215247c10ull, 0x2a61bf9215247c10ull},  // Sepia w13
    {0x645e48092e745f0aull, 0x645e48092e745f0aull},  // Sepia w14
    {0xa028daf3bbaf4e15ull, 0xa028daf3bbaf4e15ull},  // Sepia w15
    {0x67eb926895923badull, 0x67eb926895923badull},  // Sepia w16
    {0xe09741aad62bfbb8ull, 0xe09741aad62bfbb8ull},  // Sepia w17
    {0x4847c683a5aee31bull, 0x4847c683a5aee31bull},  // Sepia w18
    {0x9586b502b4cc6ac7ull, 0x9586b502b4cc6ac7ull},  // Sepia w19
    {0xb8b45680a64e9abbull, 0xb8b45680a64e9abbull},  // Sepia w20
    {0xb1002263136681aaull, 0xb1002263136681aaull},  // Sepia w21
    {0x6eb87a5fb17446b1ull, 0x6eb87a5fb17446b1ull},  // Sepia w22
    {0x7ec622c577b04528ull, 0x7ec622c577b04528ull},  // Sepia w23
    {0x52ab1b39d512e606ull, 0x52ab1b39d512e606ull},  // Sepia w24
    {0xfc39fb76e37d1523ull, 0xfc39fb76e37d1523ull},  // Sepia w25
    {0x5762f432a413203cull, 0x5762f432a413203cull},  // Sepia w26
    {0x02cc557f90e82a14ull, 0x02cc557f90e82a14ull},  // Sepia w27
    {0xddf42cd32f243a81ull, 0xddf42cd32f243a81ull},  // Sepia w28
    {0x56f575bf397fa5f3ull, 0x56f575bf397fa5f3ull},  // Sepia w29
    {0x26c9c7d1e4478335ull, 0x26c9c7d1e4478335ull},  // Sepia w30
    {0x0997b5a800f10b5dull, 0x0997b5a800f10b5dull},  // Sepia w31
    {0xe5f8342bca14d760ull, 0xe5f8342bca14d760ull},  // Sepia w32
    {0xcc50e5a697fbadbaull, 0xcc50e5a697fbadbaull},  // Sepia w33
    {0xfbce0fe2a142a697ull, 0xfbce0fe2a142a697ull},  // Sepia w34
    {0x58fdc7f996b767aeull, 0x58fdc7f996b767aeull},  // Sepia w35
    {0x61251e91304067a6ull, 0x61251e91304067a6ull},  // Sepia w36
    {0xe2d776f56ab458f0ull, 0xe2d776f56ab458f0ull},  // Sepia w37
    {0x19a4a3aa052c0092ull, 0x19a4a3aa052c0092ull},  // Sepia w38
    {0xfb6f01a3602cd2dbull, 0xfb6f01a3602cd2dbull},  // Sepia w39
    {0x1162003a5b83aff8ull, 0x1162003a5b83aff8ull},  // Sepia w40
    {0x07f9759824c64b6full, 0x07f9759824c64b6full},  // Gamma w1
    {0x2644c465ca03c309ull, 0x2644c465ca03c309ull},  // Gamma w2
    {0x3d888d9b7354ac85ull, 0x3d888d9b7354ac85ull},  // Gamma w3
    {0x7adbe380dd58ffdfull, 0x7adbe380dd58ffdfull},  // Gamma w4
    {0x319bba99c4e10d0bull, 0x319bba99c4e10d0bull},  // Gamma w5
    {0x038fb192e759b705ull, 0x038fb192e759b705ull},  // Gamma w6
    {0x42a0d5f5c7fc8441ull, 0x42a0d5f5c7fc8441ull},  // Gamma w7
    {0x0c0108a3909d3b7bull, 0x0c0108a3909d3b7bull},  // Gamma w8
    {0xe68790eb9e435329ull, 0xe68790eb9e435329ull},  // Gamma w9
    {0x853790072ab65efbull, 0x853790072ab65efbull},  // Gamma w10
    {0x25a1a325645cd4beull, 0x25a1a325645cd4beull},  // Gamma w11
    {0x660ea472f95a1115ull, 0x660ea472f95a1115ull},  // Gamma w12
    {0x205214baed8cf6a2ull, 0x205214baed8cf6a2ull},  // Gamma w13
    {0xc48e0a42b0cc9e63ull, 0xc48e0a42b0cc9e63ull},  // Gamma w14
    {0xf57cd8760fcb10d2ull, 0xf57cd8760fcb10d2ull},  // Gamma w15
    {0x57a37cb92d14fc56ull, 0x57a37cb92d14fc56ull},  // Gamma w16
    {0x988106f1ebed4270ull, 0x988106f1ebed4270ull},  // Gamma w17
    {0x04b4c7aa65171739ull, 0x04b4c7aa65171739ull},  // Gamma w18
    {0xe24c02a063f70cfbull, 0xe24c02a063f70cfbull},  // Gamma w19
    {0x7fa4144bea8efe22ull, 0x7fa4144bea8efe22ull},  // Gamma w20
    {0xdc69483c7cfe841bull, 0xdc69483c7cfe841bull},  // Gamma w21
    {0xa86476090ee51b57ull, 0xa86476090ee51b57ull},  // Gamma w22
    {0x1560f43f0406998full, 0x1560f43f0406998full},  // Gamma w23
    {0x6e33c7514dba96dfull, 0x6e33c7514dba96dfull},  // Gamma w24
    {0xbfb82ce252aa866aull, 0xbfb82ce252aa866aull},  // Gamma w25
    {0x94a89a3bed267f90ull, 0x94a89a3bed267f90ull},  // Gamma w26
    {0x6af84f758b9da765ull, 0x6af84f758b9da765ull},  // Gamma w27
    {0x9d409764fe930da8ull, 0x9d409764fe930da8ull},  // Gamma w28
    {0x4aa3fb5cc0046658ull, 0x4aa3fb5cc0046658ull},  // Gamma w29
    {0x77fc38f1abc0a0b2ull, 0x77fc38f1abc0a0b2ull},  // Gamma w30
    {0x8f338d0a25f7ee0eull, 0x8f338d0a25f7ee0eull},  // Gamma w31
    {0x822b90af77df712eull, 0x822b90af77df712eull},  // Gamma w32
    {0x76bbf1aa48334916ull, 0x76bbf1aa48334916ull},  // Gamma w33
    {0xf9b39382cc243affull, 0xf9b39382cc243affull},  // Gamma w34
    {0xd68abfb981e43f6bull, 0xd68abfb981e43f6bull},  // Gamma w35
    {0x212d0487a4ac2f7bull, 0x212d0487a4ac2f7bull},  // Gamma w36
    {0x3b04b1d1805e7bebull, 0x3b04b1d1805e7bebull},  // Gamma w37
    {0x39d97efcd04cd6a7ull, 0x39d97efcd04cd6a7ull},  // Gamma w38
    {0x39943800a10f519aull, 0x39943800a10f519aull},  // Gamma w39
    {0x5529afba8bb9c2e9ull, 0x5529afba8bb9c2e9ull},  // Gamma w40
    {0x07f9759824c64b6full, 0x07f9759824c64b6full},  // Sigmoid w1
    {0x2644c465ca03c309ull, 0x2644c465ca03c309ull},  // Sigmoid w2
    {0x3d888d9b7354ac85ull, 0x3d888d9b7354ac85ull},  // Sigmoid w3
    {0x7adbe380dd58ffdfull, 0x7adbe380dd58ffdfull},  // Sigmoid w4
    {0x319bba99c4e10d0bull, 0x319bba99c4e10d0bull},  // Sigmoid w5
    {0x038fb192e759b705ull, 0x038fb192e759b705ull},  // Sigmoid w6
    {0x42a0d5f5c7fc8441ull, 0x42a0d5f5c7fc8441ull},  // Sigmoid w7
    {0x0c0108a3909d3b7bull, 0x0c0108a3909d3b7bull},  // Sigmoid w8
    {0x5fbc25253ebe2e76ull, 0x5fbc25253ebe2e76ull},  // Sigmoid w9
    {0x5643a44f45b53784ull, 0x5643a44f45b53784ull},  // Sigmoid w10
    {0x8f625379f272ebeaull, 0x8f625379f272ebeaull},  // Sigmoid w11
    {0xa6671f1ff44852f0ull, 0xa6671f1ff44852f0ull},  // Sigmoid w12
    {0x96f97421175dde2dull, 0x96f97421175dde2dull},  // Sigmoid w13
    {0x2d30af5e4342a191ull, 0x2d30af5e4342a191ull},  // Sigmoid w14
    {0x5dde91adc1c3734eull, 0x5dde91adc1c3734eull},  // Sigmoid w15
    {0x3ee47ad1f9cdb19eull, 0x3ee47ad1f9cdb19eull},  // Sigmoid w16
    {0x062664a37a8a7c96ull, 0x062664a37a8a7c96ull},  // Sigmoid w17
    {0x2340cbebae7b64fcull, 0x2340cbebae7b64fcull},  // Sigmoid w18
    {0x2237c3878aa0d10cull, 0x2237c3878aa0d10cull},  // Sigmoid w19
    {0x286836f0c7ca1de2ull, 0x286836f0c7ca1de2ull},  // Sigmoid w20
    {0xe317f240286e7cd3ull, 0xe317f240286e7cd3ull},  // Sigmoid w21
    {0x601527b0b993978full, 0x601527b0b993978full},  // Sigmoid w22
    {0x9d85292df60effc3ull, 0x9d85292df60effc3ull},  // Sigmoid w23
    {0x18ccb035da54d67cull, 0x18ccb035da54d67cull},  // Sigmoid w24
    {0xe8060b02aad28819ull, 0xe8060b02aad28819ull},  // Sigmoid w25
    {0x9f5a8aac40c8ac8cull, 0x9f5a8aac40c8ac8cull},  // Sigmoid w26
    {0x1b272546894e985dull, 0x1b272546894e985dull},  // Sigmoid w27
    {0xa65ca99589ff57aeull, 0xa65ca99589ff57aeull},  // Sigmoid w28
    {0xbee736675d52e6e3ull, 0xbee736675d52e6e3ull},  // Sigmoid w29
    {0xf32d1b9a563ee9ecull, 0xf32d1b9a563ee9ecull},  // Sigmoid w30
    {0xe5d5b49ed8367ce4ull, 0xe5d5b49ed8367ce4ull},  // Sigmoid w31
    {0x211c94de1cce507eull, 0x211c94de1cce507eull},  // Sigmoid w32
    {0xc592fde8d3ffe50bull, 0xc592fde8d3ffe50bull},  // Sigmoid w33
    {0xcf288fed76356064ull, 0xcf288fed76356064ull},  // Sigmoid w34
    {0x93915a86ab86b9d9ull, 0x93915a86ab86b9d9ull},  // Sigmoid w35
    {0x31fea318c3e2fd34ull, 0x31fea318c3e2fd34ull},  // Sigmoid w36
    {0xa5cb11b2f7514507ull, 0xa5cb11b2f7514507ull},  // Sigmoid w37
    {0xaffc3261c55b0a02ull, 0xaffc3261c55b0a02ull},  // Sigmoid w38
    {0x43864dc1a8f398a6ull, 0x43864dc1a8f398a6ull},  // Sigmoid w39
    {0x848cf6971fb51bafull, 0x848cf6971fb51bafull},  // Sigmoid w40
    {0x07f9759824c64b6full, 0x07f9759824c64b6full},  // Balance w1
    {0x2644c465ca03c309ull, 0x2644c465ca03c309ull},  // Balance w2
    {0x3d888d9b7354ac85ull, 0x3d888d9b7354ac85ull},  // Balance w3
    {0x7adbe380dd58ffdfull, 0x7adbe380dd58ffdfull},  // Balance w4
    {0x319bba99c4e10d0bull, 0x319bba99c4e10d0bull},  // Balance w5
    {0x038fb192e759b705ull, 0x038fb192e759b705ull},  // Balance w6
    {0x42a0d5f5c7fc8441ull, 0x42a0d5f5c7fc8441ull},  // Balance w7
    {0x0c0108a3909d3b7bull, 0x0c0108a3909d3b7bull},  // Balance w8
    {0x976c319dac5ef61full, 0x976c319dac5ef61full},  // Balance w9
    {0x18d909e00421dd1bull, 0x18d909e00421dd1bull},  // Balance w10
    {0x4cf40a250ed3fc32ull, 0x4cf40a250ed3fc32ull},  // Balance w11
    {0x88026555c43215bbull, 0x88026555c43215bbull},  // Balance w12
    {0x3e714e8603a84f9cull, 0x3e714e8603a84f9cull},  // Balance w13
    {0x0a3762ec4c40adecull, 0x0a3762ec4c40adecull},  // Balance w14
    {0x9756a955043fea4aull, 0x9756a955043fea4aull},  // Balance w15
    {0x5ecd514b4c9ee78full, 0x5ecd514b4c9ee78full},  // Balance w16
    {0x3013bc2aa9500f76ull, 0x3013bc2aa9500f76ull},  // Balance w17
    {0x41a024d6502189f4ull, 0x41a024d6502189f4ull},  // Balance w18
    {0xe06a7158e35749f4ull, 0xe06a7158e35749f4ull},  // Balance w19
    {0xb4627262d870408bull, 0xb4627262d870408bull},  // Balance w20
    {0xf96e960b921b0fbeull, 0xf96e960b921b0fbeull},  // Balance w21
    {0xbe9296e7bcaba29full, 0xbe9296e7bcaba29full},  // Balance w22
    {0xb4885eb90a7ca2c4ull, 0xb4885eb90a7ca2c4ull},  // Balance w23
    {0x95795fd9a49e4cc9ull, 0x95795fd9a49e4cc9ull},  // Balance w24
    {0x54ea20c4ae6e8df0ull, 0x54ea20c4ae6e8df0ull},  // Balance w25
    {0xa7acc930b7ba8e67ull, 0xa7acc930b7ba8e67ull},  // Balance w26
    {0xb35b38de51ee9373ull, 0xb35b38de51ee9373ull},  // Balance w27
    {0x1a50995f8f3656efull, 0x1a50995f8f3656efull},  // Balance w28
    {0x31811a4656462f2eull, 0x31811a4656462f2eull},  // Balance w29
    {0xef594c04aa1c2fadull, 0xef594c04aa1c2fadull},  // Balance w30
    {0x790904390b02477aull, 0x790904390b02477aull},  // Balance w31
    {0x9382ca0c1ce80466ull, 0x9382ca0c1ce80466ull},  // Balance w32
    {0xc4b17ed11d36f717ull, 0xc4b17ed11d36f717ull},  // Balance w33
    {0x9ac2cc3ee45a01a5ull, 0x9ac2cc3ee45a01a5ull},  // Balance w34
    {0x73dde9f2e0767699ull, 0x73dde9f2e0767699ull},  // Balance w35
    {0x0ee0802f6807ceb1ull, 0x0ee0802f6807ceb1ull},  // Balance w36
    {0xc41b83febd99f3a2ull, 0xc41b83febd99f3a2ull},  // Balance w37
    {0x0444bad8a24e9f83ull, 0x0444bad8a24e9f83ull},  // Balance w38
    {0x45ed98f175ff17abull, 0x45ed98f175ff17abull},  // Balance w39
    {0x384db337e73df64cull, 0x384db337e73df64cull},  // Balance w40
    {0x9e88eace1421193dull, 0x9e88eace1421193dull},  // Sepia default w601
    {0x6900fe1f5eb3fe7eull, 0x6900fe1f5eb3fe7eull},  // Sepia flat 0 w601
    {0x0a85f39ac358ed15ull, 0x0a85f39ac358ed15ull},  // Sepia flat 0.7 w601
    {0xc334ec0ece6e49e2ull, 0xc334ec0ece6e49e2ull},  // Sepia rising w601
    {0x5c58ab02e488de6cull, 0x5c58ab02e488de6cull},  // Sepia overshoot w601
    {0x9e88eace1421193dull, 0x9e88eace1421193dull},  // Sepia flat 1.3 w601
    {0xfa38737836746726ull, 0xfa38737836746726ull},  // Sepia tint 4 w601
    {0xeb3db2ddbd816162ull, 0xeb3db2ddbd816162ull},  // Sepia grey tint w601
    {0x0bf52a8865c2504aull, 0x0bf52a8865c2504aull},  // Sepia weights over 1 w601
    {0xfbe450e4387369caull, 0xfbe450e4387369caull},  // Sepia negative weight w601
    {0x52ed4e036bb7fb03ull, 0x52ed4e036bb7fb03ull},  // Sepia opacity 60 w601
    {0xbcceedd303eb930dull, 0xbcceedd303eb930dull},  // Gamma default w601
    {0x1d8a997e52b8137dull, 0x1d8a997e52b8137dull},  // Gamma ends w601
    {0x9edcb01d746d6da6ull, 0x9edcb01d746d6da6ull},  // Gamma opacity 60 w601
    {0x34a3eb1c8a9401d2ull, 0x34a3eb1c8a9401d2ull},  // Sigmoid default w601
    {0x8d1e02f14b502f04ull, 0x8d1e02f14b502f04ull},  // Sigmoid ends w601
    {0x4f2a730ff2c0a502ull, 0x4f2a730ff2c0a502ull},  // Sigmoid opacity 60 w601
    {0xbcceedd303eb930dull, 0xbcceedd303eb930dull},  // Balance default w601
    {0x676d11e451ed6f38ull, 0x676d11e451ed6f38ull},  // Balance ends w601
    {0x89edbdec693bdb82ull, 0x89edbdec693bdb82ull},  // Balance one side w601
    {0x067eb1a4746d6763ull, 0x067eb1a4746d6763ull},  // Balance opacity 60 w601
    {0xaa6838223928b1b7ull, 0xaa6838223928b1b7ull},  // Sepia rising w1
    {0x2b6e522c2de19129ull, 0x2b6e522c2de19129ull},  // Sepia rising w2
    {0xc3b059e26a5bca15ull, 0xc3b059e26a5bca15ull},  // Sepia rising w3
    {0x86489675f25dc3f7ull, 0x86489675f25dc3f7ull},  // Sepia rising w4
    {0x78dad5cbe581720bull, 0x78dad5cbe581720bull},  // Sepia rising w5
    {0x4b0df22aa416e725ull, 0x4b0df22aa416e725ull},  // Sepia rising w6
    {0x80b201f036ccd881ull, 0x80b201f036ccd881ull},  // Sepia rising w7
    {0x480245baffc4a30bull, 0x480245baffc4a30bull},  // Sepia rising w8
    {0x7dcb3e616f8b571dull, 0x7dcb3e616f8b571dull},  // Sepia rising w9
    {0xe2a8f1cd0cd0ecb1ull, 0xe2a8f1cd0cd0ecb1ull},  // Sepia rising w10
    {0x1878ca589e725f2full, 0x1878ca589e725f2full},  // Sepia rising w11
    {0xde5fcb7d99bba051ull, 0xde5fcb7d99bba051ull},  // Sepia rising w12
    {0x11edf435030a2e5aull, 0x11edf435030a2e5aull},  // Sepia rising w13
    {0x784ba718e75a75f9ull, 0x784ba718e75a75f9ull},  // Sepia rising w14
    {0xc23d17ba405fee6dull, 0xc23d17ba405fee6dull},  // Sepia rising w15
    {0xd17a24f382382597ull, 0xd17a24f382382597ull},  // Sepia rising w16
    {0xbb5c4e1340308a34ull, 0xbb5c4e1340308a34ull},  // Sepia rising w17
    {0x8620696cd0374478ull, 0x8620696cd0374478ull},  // Sepia rising w18
    {0x2d73419aba872895ull, 0x2d73419aba872895ull},  // Sepia rising w19
    {0xf202a45dac77af9eull, 0xf202a45dac77af9eull},  // Sepia rising w20
    {0xa50670f975595da7ull, 0xa50670f975595da7ull},  // Sepia rising w21
    {0x2721fbe2bb1020faull, 0x2721fbe2bb1020faull},  // Sepia rising w22
    {0x351d0d50bbe8d0dbull, 0x351d0d50bbe8d0dbull},  // Sepia rising w23
    {0x62422c9f18df73ceull, 0x62422c9f18df73ceull},  // Sepia rising w24
    {0x60ac390708796e01ull, 0x60ac390708796e01ull},  // Sepia rising w25
    {0xad770ad01744f42aull, 0xad770ad01744f42aull},  // Sepia rising w26
    {0xe13970c462fd6899ull, 0xe13970c462fd6899ull},  // Sepia rising w27
    {0x6edf640964af3aa3ull, 0x6edf640964af3aa3ull},  // Sepia rising w28
    {0xf0bd048d0e8966f8ull, 0xf0bd048d0e8966f8ull},  // Sepia rising w29
    {0x051e27488440893dull, 0x051e27488440893dull},  // Sepia rising w30
    {0xe84e0cc6f30c22bdull, 0xe84e0cc6f30c22bdull},  // Sepia rising w31
    {0xb798e969c8165e93ull, 0xb798e969c8165e93ull},  // Sepia rising w32
    {0xa9c3f656b3ef3453ull, 0xa9c3f656b3ef3453ull},  // Sepia rising w33
    {0x92678be90baf0eeeull, 0x92678be90baf0eeeull},  // Sepia rising w34
    {0xe7f933674fcb9cc6ull, 0xe7f933674fcb9cc6ull},  // Sepia rising w35
    {0x86d9a3834717747bull, 0x86d9a3834717747bull},  // Sepia rising w36
    {0x31de048156a0db38ull, 0x31de048156a0db38ull},  // Sepia rising w37
    {0xd55355f74d776bc2ull, 0xd55355f74d776bc2ull},  // Sepia rising w38
    {0xa8674582f9e7a96bull, 0xa8674582f9e7a96bull},  // Sepia rising w39
    {0x68cf046a8edbe29bull, 0x68cf046a8edbe29bull},  // Sepia rising w40
    {0x07f9759824c64b6full, 0x07f9759824c64b6full},  // Gamma distinct w1
    {0x2644c465ca03c309ull, 0x2644c465ca03c309ull},  // Gamma distinct w2
    {0x3d888d9b7354ac85ull, 0x3d888d9b7354ac85ull},  // Gamma distinct w3
    {0x7adbe380dd58ffdfull, 0x7adbe380dd58ffdfull},  // Gamma distinct w4
    {0x319bba99c4e10d0bull, 0x319bba99c4e10d0bull},  // Gamma distinct w5
    {0x038fb192e759b705ull, 0x038fb192e759b705ull},  // Gamma distinct w6
    {0x42a0d5f5c7fc8441ull, 0x42a0d5f5c7fc8441ull},  // Gamma distinct w7
    {0x0c0108a3909d3b7bull, 0x0c0108a3909d3b7bull},  // Gamma distinct w8
    {0x40e1e9fbf5b1dbdbull, 0x40e1e9fbf5b1dbdbull},  // Gamma distinct w9
    {0xa4e6aff3105f592full, 0xa4e6aff3105f592full},  // Gamma distinct w10
    {0xf31b6de87e660760ull, 0xf31b6de87e660760ull},  // Gamma distinct w11
    {0xd85eb642062b7b51ull, 0xd85eb642062b7b51ull},  // Gamma distinct w12
    {0x8979beea9b537f0eull, 0x8979beea9b537f0eull},  // Gamma distinct w13
    {0x84b4d19e15642565ull, 0x84b4d19e15642565ull},  // Gamma distinct w14
    {0x68f8ab7423261195ull, 0x68f8ab7423261195ull},  // Gamma distinct w15
    {0x1b04f253a3c6d4d5ull, 0x1b04f253a3c6d4d5ull},  // Gamma distinct w16
    {0x9cd0da29d64f40b9ull, 0x9cd0da29d64f40b9ull},  // Gamma distinct w17
    {0xf2a9f89fec1a0a3eull, 0xf2a9f89fec1a0a3eull},  // Gamma distinct w18
    {0x248f3da7b2765f2cull, 0x248f3da7b2765f2cull},  // Gamma distinct w19
    {0x73fcf909c367aec9ull, 0x73fcf909c367aec9ull},  // Gamma distinct w20
    {0x90c737ef3dfa4f22ull, 0x90c737ef3dfa4f22ull},  // Gamma distinct w21
    {0x90915a4ae7f88ffaull, 0x90915a4ae7f88ffaull},  // Gamma distinct w22
    {0x9143da72f3b69f1aull, 0x9143da72f3b69f1aull},  // Gamma distinct w23
    {0x752a647b0a15ac75ull, 0x752a647b0a15ac75ull},  // Gamma distinct w24
    {0x9163c59ac678bb4cull, 0x9163c59ac678bb4cull},  // Gamma distinct w25
    {0xa658e143ef8a1518ull, 0xa658e143ef8a1518ull},  // Gamma distinct w26
    {0xd6345171c3544cc5ull, 0xd6345171c3544cc5ull},  // Gamma distinct w27
    {0x6ba05cfbec9f6f20ull, 0x6ba05cfbec9f6f20ull},  // Gamma distinct w28
    {0x7bc42aab01a1a506ull, 0x7bc42aab01a1a506ull},  // Gamma distinct w29
    {0x5fc6665afedec13dull, 0x5fc6665afedec13dull},  // Gamma distinct w30
    {0x68642b47a0b2ece7ull, 0x68642b47a0b2ece7ull},  // Gamma distinct w31
    {0xc94a756c584227d4ull, 0xc94a756c584227d4ull},  // Gamma distinct w32
    {0x3fd60ba897cdacb5ull, 0x3fd60ba897cdacb5ull},  // Gamma distinct w33
    {0x7d833099f3aa52e1ull, 0x7d833099f3aa52e1ull},  // Gamma distinct w34
    {0x9e664d2dba04710bull, 0x9e664d2dba04710bull},  // Gamma distinct w35
    {0x7e5a8a1ef4d21102ull, 0x7e5a8a1ef4d21102ull},  // Gamma distinct w36
    {0xb477f0963c435dc2ull, 0xb477f0963c435dc2ull},  // Gamma distinct w37
    {0xcaead7019def0351ull, 0xcaead7019def0351ull},  // Gamma distinct w38
    {0x016adc8974fdd089ull, 0x016adc8974fdd089ull},  // Gamma distinct w39
    {0xf6c08a4578a5aa7cull, 0xf6c08a4578a5aa7cull},  // Gamma distinct w40
    {0x07f9759824c64b6full, 0x07f9759824c64b6full},  // Sigmoid distinct w1
    {0x2644c465ca03c309ull, 0x2644c465ca03c309ull},  // Sigmoid distinct w2
    {0x3d888d9b7354ac85ull, 0x3d888d9b7354ac85ull},  // Sigmoid distinct w3
    {0x7adbe380dd58ffdfull, 0x7adbe380dd58ffdfull},  // Sigmoid distinct w4
    {0x319bba99c4e10d0bull, 0x319bba99c4e10d0bull},  // Sigmoid distinct w5
    {0x038fb192e759b705ull, 0x038fb192e759b705ull},  // Sigmoid distinct w6
    {0x42a0d5f5c7fc8441ull, 0x42a0d5f5c7fc8441ull},  // Sigmoid distinct w7
    {0x0c0108a3909d3b7bull, 0x0c0108a3909d3b7bull},  // Sigmoid distinct w8
    {0x1a74d0065a23d9b3ull, 0x1a74d0065a23d9b3ull},  // Sigmoid distinct w9
    {0xad85e723e4372cc9ull, 0xad85e723e4372cc9ull},  // Sigmoid distinct w10
    {0xac4432d17b505dd0ull, 0xac4432d17b505dd0ull},  // Sigmoid distinct w11
    {0xabe20a2b1db4e59aull, 0xabe20a2b1db4e59aull},  // Sigmoid distinct w12
    {0x2a4af8f798e47b78ull, 0x2a4af8f798e47b78ull},  // Sigmoid distinct w13
    {0xde1a1ed2a92a2218ull, 0xde1a1ed2a92a2218ull},  // Sigmoid distinct w14
    {0x109b2a004e5bca6full, 0x109b2a004e5bca6full},  // Sigmoid distinct w15
    {0xe2b817c8a43b1dacull, 0xe2b817c8a43b1dacull},  // Sigmoid distinct w16
    {0x33e643b8c194a9c4ull, 0x33e643b8c194a9c4ull},  // Sigmoid distinct w17
    {0x0900013d031512b9ull, 0x0900013d031512b9ull},  // Sigmoid distinct w18
    {0x2609332f82eb08a5ull, 0x2609332f82eb08a5ull},  // Sigmoid distinct w19
    {0x1c25281940a08750ull, 0x1c25281940a08750ull},  // Sigmoid distinct w20
    {0xc44a5dc2c129b9ecull, 0xc44a5dc2c129b9ecull},  // Sigmoid distinct w21
    {0xe5bf1a95afbd16bdull, 0xe5bf1a95afbd16bdull},  // Sigmoid distinct w22
    {0x47881e2555b49b21ull, 0x47881e2555b49b21ull},  // Sigmoid distinct w23
    {0x473ec59296f6bf74ull, 0x473ec59296f6bf74ull},  // Sigmoid distinct w24
    {0x4801c31c3273645cull, 0x4801c31c3273645cull},  // Sigmoid distinct w25
    {0x553267b24afffbf7ull, 0x553267b24afffbf7ull},  // Sigmoid distinct w26
    {0x990398652e046558ull, 0x990398652e046558ull},  // Sigmoid distinct w27
    {0xedc0531e15a6d8f7ull, 0xedc0531e15a6d8f7ull},  // Sigmoid distinct w28
    {0x0709ab07032855eeull, 0x0709ab07032855eeull},  // Sigmoid distinct w29
    {0x29af824cae4560cfull, 0x29af824cae4560cfull},  // Sigmoid distinct w30
    {0xa7fc1f2d358f9158ull, 0xa7fc1f2d358f9158ull},  // Sigmoid distinct w31
    {0x1802502d01c72da1ull, 0x1802502d01c72da1ull},  // Sigmoid distinct w32
    {0x43c852a0a83cc0faull, 0x43c852a0a83cc0faull},  // Sigmoid distinct w33
    {0x9340f0fe24740f77ull, 0x9340f0fe24740f77ull},  // Sigmoid distinct w34
    {0xf772e0963fdab2d6ull, 0xf772e0963fdab2d6ull},  // Sigmoid distinct w35
    {0x07afc9c18c9a7583ull, 0x07afc9c18c9a7583ull},  // Sigmoid distinct w36
    {0xc60ff305d50a0882ull, 0xc60ff305d50a0882ull},  // Sigmoid distinct w37
    {0xf4da2c77bcc7c386ull, 0xf4da2c77bcc7c386ull},  // Sigmoid distinct w38
    {0x0a65a35ee4a2842aull, 0x0a65a35ee4a2842aull},  // Sigmoid distinct w39
    {0xd2c24aec3c331fa5ull, 0xd2c24aec3c331fa5ull},  // Sigmoid distinct w40
    {0x07f9759824c64b6full, 0x07f9759824c64b6full},  // Balance distinct w1
    {0x2644c465ca03c309ull, 0x2644c465ca03c309ull},  // Balance distinct w2
    {0x3d888d9b7354ac85ull, 0x3d888d9b7354ac85ull},  // Balance distinct w3
    {0x7adbe380dd58ffdfull, 0x7adbe380dd58ffdfull},  // Balance distinct w4
    {0x319bba99c4e10d0bull, 0x319bba99c4e10d0bull},  // Balance distinct w5
    {0x038fb192e759b705ull, 0x038fb192e759b705ull},  // Balance distinct w6
    {0x42a0d5f5c7fc8441ull, 0x42a0d5f5c7fc8441ull},  // Balance distinct w7
    {0x0c0108a3909d3b7bull, 0x0c0108a3909d3b7bull},  // Balance distinct w8
    {0x922f814dcbee1ad1ull, 0x922f814dcbee1ad1ull},  // Balance distinct w9
    {0x00cac4946ae1189bull, 0x00cac4946ae1189bull},  // Balance distinct w10
    {0x0077229ac2692371ull, 0x0077229ac2692371ull},  // Balance distinct w11
    {0xf32427f22981b4fcull, 0xf32427f22981b4fcull},  // Balance distinct w12
    {0x82436d3d44b7b975ull, 0x82436d3d44b7b975ull},  // Balance distinct w13
    {0xad2197fa8475e737ull, 0xad2197fa8475e737ull},  // Balance distinct w14
    {0x5a983c5316b8f5c5ull, 0x5a983c5316b8f5c5ull},  // Balance distinct w15
    {0xad9dab4bed9a8044ull, 0xad9dab4bed9a8044ull},  // Balance distinct w16
    {0x5f8944cf1e79c611ull, 0x5f8944cf1e79c611ull},  // Balance distinct w17
    {0xcdb17a60911cae67ull, 0xcdb17a60911cae67ull},  // Balance distinct w18
    {0x3b80c850e567d183ull, 0x3b80c850e567d183ull},  // Balance distinct w19
    {0xe5bc6b88b1e55332ull, 0xe5bc6b88b1e55332ull},  // Balance distinct w20
    {0x5be6b309b3e91e6eull, 0x5be6b309b3e91e6eull},  // Balance distinct w21
    {0x7cb22ff9af5c033full, 0x7cb22ff9af5c033full},  // Balance distinct w22
    {0x6bf051b8a3bd2e11ull, 0x6bf051b8a3bd2e11ull},  // Balance distinct w23
    {0x115ba16f1cb4ff0full, 0x115ba16f1cb4ff0full},  // Balance distinct w24
    {0xa7709f06808e65fdull, 0xa7709f06808e65fdull},  // Balance distinct w25
    {0x3854e2f3cba31d79ull, 0x3854e2f3cba31d79ull},  // Balance distinct w26
    {0xc780a3d64df9276dull, 0xc780a3d64df9276dull},  // Balance distinct w27
    {0xa8ca7a513e5addafull, 0xa8ca7a513e5addafull},  // Balance distinct w28
    {0xe4b28bcd2838c8adull, 0xe4b28bcd2838c8adull},  // Balance distinct w29
    {0x01e0a5c6d52fe687ull, 0x01e0a5c6d52fe687ull},  // Balance distinct w30
    {0x33002e933d8dd485ull, 0x33002e933d8dd485ull},  // Balance distinct w31
    {0x33add136fe19cccbull, 0x33add136fe19cccbull},  // Balance distinct w32
    {0x7555562477452f91ull, 0x7555562477452f91ull},  // Balance distinct w33
    {0x8a7d3e3db1038e51ull, 0x8a7d3e3db1038e51ull},  // Balance distinct w34
    {0x275bbae1e1a3c713ull, 0x275bbae1e1a3c713ull},  // Balance distinct w35
    {0x5fb02b60537964d3ull, 0x5fb02b60537964d3ull},  // Balance distinct w36
    {0x85181f2f8ef43c64ull, 0x85181f2f8ef43c64ull},  // Balance distinct w37
    {0x938c3f6a46034adcull, 0x938c3f6a46034adcull},  // Balance distinct w38
    {0xc27e5f9d41dd53e1ull, 0xc27e5f9d41dd53e1ull},  // Balance distinct w39
    {0x286011344b0efbb9ull, 0x286011344b0efbb9ull},  // Balance distinct w40
};

}  // namespace

TEST_F(PinFixture, ColourTableFiltersPinnedBitForBit) {
    const std::vector<TablePinCase> cases = tablePinCases();
    PinHashTable table(kTablePinHashes, cases.size());
    for (size_t k = 0; k < cases.size(); ++k) {
        const TablePinCase& c = cases[k];
        const std::vector<u16> src = tablePinPicture(c.w, c.h);
        std::vector<u16> first, firstInPlace;
        ASSERT_TRUE(PinRunEveryPath(c.name.c_str(), tableDriver(c.filter), c.w, c.h, src, tableParams(c), nullptr,
                                    &first, &firstInPlace));
        table.Check(k, c.name.c_str(), first, firstInPlace);
    }
}
