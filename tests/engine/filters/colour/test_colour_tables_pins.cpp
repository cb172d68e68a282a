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
    bool scattered = false;  // the picture of scattered samples instead of the gradients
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
    // curve, whose amounts are looked up pixel by pixel), on scattered samples: the gradient
    // picture's white corner block covers the last pixels of its narrow rows.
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
                             0.0f, {kWeights[0], kWeights[1], kWeights[2]}, 100.0f, true});
    return cases;
}

// The gradient picture; from 601 x 110 on, its first 65536 pixels hold every value in every
// channel. Scattered: a multiplicative hash of each sample's position.
std::vector<u16> tablePinPicture(int w, int h, bool scattered) {
    if (scattered) {
        std::vector<u16> v((size_t)w * h * 3);
        for (size_t i = 0; i < v.size(); ++i) v[i] = (u16)((u32)(i + 1) * 2654435761u >> 16);
        return v;
    }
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
    {0xda8c3ab7caa13b4eull, 0xda8c3ab7caa13b4eull},  // Sepia rising w1
    {0x5e7bdb3dba062d14ull, 0x5e7bdb3dba062d14ull},  // Sepia rising w2
    {0x90406b74ddaf49feull, 0x90406b74ddaf49feull},  // Sepia rising w3
    {0xf6a2266428b5efacull, 0xf6a2266428b5efacull},  // Sepia rising w4
    {0x611c79239dd75930ull, 0x611c79239dd75930ull},  // Sepia rising w5
    {0x8d132effc687f7cbull, 0x8d132effc687f7cbull},  // Sepia rising w6
    {0xa4feb2ee97bae5dcull, 0xa4feb2ee97bae5dcull},  // Sepia rising w7
    {0xd80ab57e25ad45c7ull, 0xd80ab57e25ad45c7ull},  // Sepia rising w8
    {0xf837bcf9674338b3ull, 0xf837bcf9674338b3ull},  // Sepia rising w9
    {0x4b39b0352ca6ed6aull, 0x4b39b0352ca6ed6aull},  // Sepia rising w10
    {0xfd518696d8e674f3ull, 0xfd518696d8e674f3ull},  // Sepia rising w11
    {0x647b5486beafecadull, 0x647b5486beafecadull},  // Sepia rising w12
    {0x6fe6b98a2e4c9351ull, 0x6fe6b98a2e4c9351ull},  // Sepia rising w13
    {0xd55dd3f1924f162dull, 0xd55dd3f1924f162dull},  // Sepia rising w14
    {0x89be8fac2fdcdf94ull, 0x89be8fac2fdcdf94ull},  // Sepia rising w15
    {0x8e39e560e083af17ull, 0x8e39e560e083af17ull},  // Sepia rising w16
    {0x4adcc59d6a200663ull, 0x4adcc59d6a200663ull},  // Sepia rising w17
    {0x0d69fd95e74a19e6ull, 0x0d69fd95e74a19e6ull},  // Sepia rising w18
    {0x7b0c83fdf873fcceull, 0x7b0c83fdf873fcceull},  // Sepia rising w19
    {0x042578b4f16894afull, 0x042578b4f16894afull},  // Sepia rising w20
    {0x75b0c0ac43637053ull, 0x75b0c0ac43637053ull},  // Sepia rising w21
    {0xd03827d0c4f76553ull, 0xd03827d0c4f76553ull},  // Sepia rising w22
    {0x163f9369bf3f2026ull, 0x163f9369bf3f2026ull},  // Sepia rising w23
    {0x32f33ccef94860d5ull, 0x32f33ccef94860d5ull},  // Sepia rising w24
    {0x51f3c512daa4c272ull, 0x51f3c512daa4c272ull},  // Sepia rising w25
    {0x6aab153fd3140296ull, 0x6aab153fd3140296ull},  // Sepia rising w26
    {0x5e108b02c87a48a8ull, 0x5e108b02c87a48a8ull},  // Sepia rising w27
    {0xb65a8c1e72f54294ull, 0xb65a8c1e72f54294ull},  // Sepia rising w28
    {0xb3d8f3285b70063cull, 0xb3d8f3285b70063cull},  // Sepia rising w29
    {0x8be7a2bbbe0895d5ull, 0x8be7a2bbbe0895d5ull},  // Sepia rising w30
    {0x22a3516f35917cb2ull, 0x22a3516f35917cb2ull},  // Sepia rising w31
    {0x6572be50a9a45fd2ull, 0x6572be50a9a45fd2ull},  // Sepia rising w32
    {0x41ef2015b1c32951ull, 0x41ef2015b1c32951ull},  // Sepia rising w33
    {0xfc160fd7674a5e52ull, 0xfc160fd7674a5e52ull},  // Sepia rising w34
    {0xa6d50b1f4070d876ull, 0xa6d50b1f4070d876ull},  // Sepia rising w35
    {0xd84a709136e2e040ull, 0xd84a709136e2e040ull},  // Sepia rising w36
    {0x9d4c7ad3b753d01aull, 0x9d4c7ad3b753d01aull},  // Sepia rising w37
    {0x3a01e7264130db6aull, 0x3a01e7264130db6aull},  // Sepia rising w38
    {0xaaa45f2a0262fc76ull, 0xaaa45f2a0262fc76ull},  // Sepia rising w39
    {0x762e78b49f4d58b9ull, 0x762e78b49f4d58b9ull},  // Sepia rising w40
    {0x19b0c72ba408e0d7ull, 0x19b0c72ba408e0d7ull},  // Gamma distinct w1
    {0xbb540b887201fe2bull, 0xbb540b887201fe2bull},  // Gamma distinct w2
    {0x95a546d1506a2d36ull, 0x95a546d1506a2d36ull},  // Gamma distinct w3
    {0xef28ea1a03abbfeaull, 0xef28ea1a03abbfeaull},  // Gamma distinct w4
    {0xd26237c8f47b1a39ull, 0xd26237c8f47b1a39ull},  // Gamma distinct w5
    {0x8181cb8c6d398d18ull, 0x8181cb8c6d398d18ull},  // Gamma distinct w6
    {0x2c55ac8cc530a0edull, 0x2c55ac8cc530a0edull},  // Gamma distinct w7
    {0xe65c49a1405221c9ull, 0xe65c49a1405221c9ull},  // Gamma distinct w8
    {0x7b190bad900e77b7ull, 0x7b190bad900e77b7ull},  // Gamma distinct w9
    {0x15c52015e393aee4ull, 0x15c52015e393aee4ull},  // Gamma distinct w10
    {0x47914db3f0384245ull, 0x47914db3f0384245ull},  // Gamma distinct w11
    {0x0f8c27c1338a5f92ull, 0x0f8c27c1338a5f92ull},  // Gamma distinct w12
    {0x8b3bb8260afea65dull, 0x8b3bb8260afea65dull},  // Gamma distinct w13
    {0x6635e99f483c7267ull, 0x6635e99f483c7267ull},  // Gamma distinct w14
    {0xc3d0bf5edef93b2aull, 0xc3d0bf5edef93b2aull},  // Gamma distinct w15
    {0x74455dd0d4c15305ull, 0x74455dd0d4c15305ull},  // Gamma distinct w16
    {0xd4290823f5a5153eull, 0xd4290823f5a5153eull},  // Gamma distinct w17
    {0x375783730e8b0bcfull, 0x375783730e8b0bcfull},  // Gamma distinct w18
    {0x9ea7dd67921dcb8eull, 0x9ea7dd67921dcb8eull},  // Gamma distinct w19
    {0x982fc56c4d9847a0ull, 0x982fc56c4d9847a0ull},  // Gamma distinct w20
    {0x0406b65377a92182ull, 0x0406b65377a92182ull},  // Gamma distinct w21
    {0x7f68070fe28636c3ull, 0x7f68070fe28636c3ull},  // Gamma distinct w22
    {0x4344d28f6f6c9ff9ull, 0x4344d28f6f6c9ff9ull},  // Gamma distinct w23
    {0x863209dcbb6c2980ull, 0x863209dcbb6c2980ull},  // Gamma distinct w24
    {0x83e468716f86e0b1ull, 0x83e468716f86e0b1ull},  // Gamma distinct w25
    {0x0237b460f06fdc96ull, 0x0237b460f06fdc96ull},  // Gamma distinct w26
    {0xa9a35d9d0e2517d7ull, 0xa9a35d9d0e2517d7ull},  // Gamma distinct w27
    {0xd1f6bda221a54135ull, 0xd1f6bda221a54135ull},  // Gamma distinct w28
    {0x3f6332e8c7b37853ull, 0x3f6332e8c7b37853ull},  // Gamma distinct w29
    {0x709bb3a0e9aadf5dull, 0x709bb3a0e9aadf5dull},  // Gamma distinct w30
    {0x95a3d37598797785ull, 0x95a3d37598797785ull},  // Gamma distinct w31
    {0x166e16511343ada1ull, 0x166e16511343ada1ull},  // Gamma distinct w32
    {0x9eca8c923be78bdfull, 0x9eca8c923be78bdfull},  // Gamma distinct w33
    {0x9fa68013bf39a164ull, 0x9fa68013bf39a164ull},  // Gamma distinct w34
    {0x4050eb48ef1df94cull, 0x4050eb48ef1df94cull},  // Gamma distinct w35
    {0x83481943868f696dull, 0x83481943868f696dull},  // Gamma distinct w36
    {0xfa072c6066a9d6b8ull, 0xfa072c6066a9d6b8ull},  // Gamma distinct w37
    {0x001a3c5e973b8844ull, 0x001a3c5e973b8844ull},  // Gamma distinct w38
    {0x38c4aa9d9ed0993dull, 0x38c4aa9d9ed0993dull},  // Gamma distinct w39
    {0x98874341a6e51845ull, 0x98874341a6e51845ull},  // Gamma distinct w40
    {0x1e4e43aa2e285e26ull, 0x1e4e43aa2e285e26ull},  // Sigmoid distinct w1
    {0x54d2aac0adfe4b90ull, 0x54d2aac0adfe4b90ull},  // Sigmoid distinct w2
    {0x7a6d048987f3a2dcull, 0x7a6d048987f3a2dcull},  // Sigmoid distinct w3
    {0xfec4905965f85d4aull, 0xfec4905965f85d4aull},  // Sigmoid distinct w4
    {0xcc109487571c091bull, 0xcc109487571c091bull},  // Sigmoid distinct w5
    {0x19417a27927422a6ull, 0x19417a27927422a6ull},  // Sigmoid distinct w6
    {0xbf23ea31454d38bcull, 0xbf23ea31454d38bcull},  // Sigmoid distinct w7
    {0x97e46596c4fa1609ull, 0x97e46596c4fa1609ull},  // Sigmoid distinct w8
    {0x01d74775ec8b2f95ull, 0x01d74775ec8b2f95ull},  // Sigmoid distinct w9
    {0xef5c490a76eeabdbull, 0xef5c490a76eeabdbull},  // Sigmoid distinct w10
    {0xba4a07d17e9c5e0dull, 0xba4a07d17e9c5e0dull},  // Sigmoid distinct w11
    {0x1faf27c02f51257dull, 0x1faf27c02f51257dull},  // Sigmoid distinct w12
    {0xcc551fa7c7a76f0eull, 0xcc551fa7c7a76f0eull},  // Sigmoid distinct w13
    {0xb5f2f44f016b3d10ull, 0xb5f2f44f016b3d10ull},  // Sigmoid distinct w14
    {0x92d2b902315c311dull, 0x92d2b902315c311dull},  // Sigmoid distinct w15
    {0x19068bffbd7f2285ull, 0x19068bffbd7f2285ull},  // Sigmoid distinct w16
    {0xe7cc45598c4f321bull, 0xe7cc45598c4f321bull},  // Sigmoid distinct w17
    {0xf9cd3f5915a75c88ull, 0xf9cd3f5915a75c88ull},  // Sigmoid distinct w18
    {0x4bb1893ca767fc91ull, 0x4bb1893ca767fc91ull},  // Sigmoid distinct w19
    {0x696f91fdf097fbfdull, 0x696f91fdf097fbfdull},  // Sigmoid distinct w20
    {0x64528bf6f8492c32ull, 0x64528bf6f8492c32ull},  // Sigmoid distinct w21
    {0x3af30861dd3bc913ull, 0x3af30861dd3bc913ull},  // Sigmoid distinct w22
    {0x8d976e42c419ed51ull, 0x8d976e42c419ed51ull},  // Sigmoid distinct w23
    {0x2832ad92c324fc70ull, 0x2832ad92c324fc70ull},  // Sigmoid distinct w24
    {0xdb550b586485b871ull, 0xdb550b586485b871ull},  // Sigmoid distinct w25
    {0x1c0421c334ab1ea8ull, 0x1c0421c334ab1ea8ull},  // Sigmoid distinct w26
    {0x65e17817380575c2ull, 0x65e17817380575c2ull},  // Sigmoid distinct w27
    {0x41278f946dc0e9deull, 0x41278f946dc0e9deull},  // Sigmoid distinct w28
    {0x00340eb4b782408dull, 0x00340eb4b782408dull},  // Sigmoid distinct w29
    {0x3bab9fa247b57cdaull, 0x3bab9fa247b57cdaull},  // Sigmoid distinct w30
    {0xa0f55c14e47fa6eaull, 0xa0f55c14e47fa6eaull},  // Sigmoid distinct w31
    {0x72a265e0a07aeffdull, 0x72a265e0a07aeffdull},  // Sigmoid distinct w32
    {0x93ab62b5934fdc5eull, 0x93ab62b5934fdc5eull},  // Sigmoid distinct w33
    {0x35095a92a2aba337ull, 0x35095a92a2aba337ull},  // Sigmoid distinct w34
    {0xea5557cee8b9bcf3ull, 0xea5557cee8b9bcf3ull},  // Sigmoid distinct w35
    {0x95081249d2f45fc8ull, 0x95081249d2f45fc8ull},  // Sigmoid distinct w36
    {0xb9ae59c382b1616full, 0xb9ae59c382b1616full},  // Sigmoid distinct w37
    {0xa951623ab58c51b2ull, 0xa951623ab58c51b2ull},  // Sigmoid distinct w38
    {0xf80c2d72eeb2b2f4ull, 0xf80c2d72eeb2b2f4ull},  // Sigmoid distinct w39
    {0x2fac3d7079e3e92bull, 0x2fac3d7079e3e92bull},  // Sigmoid distinct w40
    {0xb211e46fc7be5381ull, 0xb211e46fc7be5381ull},  // Balance distinct w1
    {0xddd2a800b0498595ull, 0xddd2a800b0498595ull},  // Balance distinct w2
    {0x0ddda9149d72239bull, 0x0ddda9149d72239bull},  // Balance distinct w3
    {0x18b1552fd9eb9cdeull, 0x18b1552fd9eb9cdeull},  // Balance distinct w4
    {0x38ff08bf9a0bdf21ull, 0x38ff08bf9a0bdf21ull},  // Balance distinct w5
    {0xde632637770fca95ull, 0xde632637770fca95ull},  // Balance distinct w6
    {0x6410e24260551116ull, 0x6410e24260551116ull},  // Balance distinct w7
    {0x4d615b6a7d68e5e0ull, 0x4d615b6a7d68e5e0ull},  // Balance distinct w8
    {0xf5fdcc79625c1b34ull, 0xf5fdcc79625c1b34ull},  // Balance distinct w9
    {0xc5119aaa01a473d3ull, 0xc5119aaa01a473d3ull},  // Balance distinct w10
    {0x30f614d889f7c871ull, 0x30f614d889f7c871ull},  // Balance distinct w11
    {0x8501de348348485cull, 0x8501de348348485cull},  // Balance distinct w12
    {0x00f3ab7cad7a8c20ull, 0x00f3ab7cad7a8c20ull},  // Balance distinct w13
    {0x3542fb547a3e31ddull, 0x3542fb547a3e31ddull},  // Balance distinct w14
    {0xed5229496409658full, 0xed5229496409658full},  // Balance distinct w15
    {0x45a66abb684e4597ull, 0x45a66abb684e4597ull},  // Balance distinct w16
    {0xb8254fab13e3b3e1ull, 0xb8254fab13e3b3e1ull},  // Balance distinct w17
    {0x07c0f68ae3b9c513ull, 0x07c0f68ae3b9c513ull},  // Balance distinct w18
    {0x282fd5a29b6fdb93ull, 0x282fd5a29b6fdb93ull},  // Balance distinct w19
    {0xb196d4d11b8fcef2ull, 0xb196d4d11b8fcef2ull},  // Balance distinct w20
    {0x3f40e3b884711c52ull, 0x3f40e3b884711c52ull},  // Balance distinct w21
    {0x3800f6847af0afe8ull, 0x3800f6847af0afe8ull},  // Balance distinct w22
    {0x9067e6a160379593ull, 0x9067e6a160379593ull},  // Balance distinct w23
    {0x5aacec943f68b6b5ull, 0x5aacec943f68b6b5ull},  // Balance distinct w24
    {0x46b4ab3aa7f2500aull, 0x46b4ab3aa7f2500aull},  // Balance distinct w25
    {0x18187f5d9812de69ull, 0x18187f5d9812de69ull},  // Balance distinct w26
    {0x8104fb96bab287b7ull, 0x8104fb96bab287b7ull},  // Balance distinct w27
    {0x158fad30990836d1ull, 0x158fad30990836d1ull},  // Balance distinct w28
    {0xc9a2724b12755ccdull, 0xc9a2724b12755ccdull},  // Balance distinct w29
    {0x521da5e022335471ull, 0x521da5e022335471ull},  // Balance distinct w30
    {0x226e308a0e88756aull, 0x226e308a0e88756aull},  // Balance distinct w31
    {0xa495c11ac9553618ull, 0xa495c11ac9553618ull},  // Balance distinct w32
    {0xeaa366458136a8acull, 0xeaa366458136a8acull},  // Balance distinct w33
    {0x5672b254d425e10full, 0x5672b254d425e10full},  // Balance distinct w34
    {0x9632df3410dd395eull, 0x9632df3410dd395eull},  // Balance distinct w35
    {0x89467235d00478a0ull, 0x89467235d00478a0ull},  // Balance distinct w36
    {0x329e8b97a6691d70ull, 0x329e8b97a6691d70ull},  // Balance distinct w37
    {0xf1b4b665b3ecedafull, 0xf1b4b665b3ecedafull},  // Balance distinct w38
    {0x7ecee744073468c1ull, 0x7ecee744073468c1ull},  // Balance distinct w39
    {0x529ab0fbf10af373ull, 0x529ab0fbf10af373ull},  // Balance distinct w40
};

}  // namespace

TEST_F(PinFixture, ColourTableFiltersPinnedBitForBit) {
    const std::vector<TablePinCase> cases = tablePinCases();
    PinHashTable table(kTablePinHashes, cases.size());
    for (size_t k = 0; k < cases.size(); ++k) {
        const TablePinCase& c = cases[k];
        const std::vector<u16> src = tablePinPicture(c.w, c.h, c.scattered);
        std::vector<u16> first, firstInPlace;
        ASSERT_TRUE(PinRunEveryPath(c.name.c_str(), tableDriver(c.filter), c.w, c.h, src, tableParams(c), nullptr,
                                    &first, &firstInPlace));
        table.Check(k, c.name.c_str(), first, firstInPlace);
    }
}
