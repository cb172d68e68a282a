// Bit-for-bit pins of the RAW geometry: lens, keystones, rotation, the four edge scales (both
// signs), aspect, shift and the automatic zoom on widths 1, 5, 17, 61, 64 and 601. The hashes were
// taken from the per-pixel mapping; every vector level must give them on 1 thread and on 8, in
// place and into a second buffer.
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

class RAWGeometryPins : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
    void TearDown() override {
        MP_SimdLevelLimit = MP_SimdLevel::AVX512;
        SetThreads(8);
    }
};

// Sliders: lens, keystone y and x, rotation, zoom, aspect, shift x and y, centre x and y, the
// automatic zoom, the four edge scales.
struct RawSetting {
    const char* name;
    float lens, ky, kx, rot, zoom, aspect, sx, sy, cx, cy, autoZoom, e[4];
};
const RawSetting kRawSettings[] = {
    {"Neutral", 0.5f, 0.5f, 0.5f, 0.5f, 0.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.0f, {0.5f, 0.5f, 0.5f, 0.5f}},
    {"RotateAuto", 0.5f, 0.5f, 0.5f, 0.6f, 0.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 1.0f, {0.5f, 0.5f, 0.5f, 0.5f}},
    {"BarrelKeys", 0.3f, 0.7f, 0.4f, 0.45f, 0.2f, 0.6f, 0.55f, 0.45f, 0.45f, 0.55f, 0.0f, {0.3f, 0.7f, 0.2f, 0.8f}},
    {"PincushionAuto", 0.8f, 0.3f, 0.6f, 0.5f, 0.0f, 0.4f, 0.5f, 0.5f, 0.5f, 0.5f, 1.0f, {0.7f, 0.3f, 0.8f, 0.2f}},
    {"FarOutside", 0.5f, 0.98f, 0.02f, 0.05f, -0.6f, 0.9f, 0.8f, 0.2f, 0.3f, 0.7f, 0.0f, {0.5f, 0.5f, 0.5f, 0.5f}},
};
// 64: a row of whole blocks, whose last block samples the picture's last pixels.
constexpr int kRawWidths[] = {1, 5, 17, 61, 64, 601};
constexpr int kRawPinH = 23;

// Recorded hashes, settings in table order, widths in table order.
const uint64_t kRawHashes[][6] = {
    {0x3006458106a59c5bull, 0xe5b8f721f419965full, 0x5b42b40e64bd94a4ull, 0x116e1eba8f03d1a4ull, 0xcaab35197bfa3b36ull, 0x8ea56833be7e59f4ull},  // Neutral
    {0x3006458106a59c5bull, 0xd8e9aa12666b3c41ull, 0x3707853e74461c31ull, 0x63798903eb3ded11ull, 0x57862cec3c42a78bull, 0x9ef879df9ec12390ull},  // RotateAuto
    {0x3006458106a59c5bull, 0xfa4117963e84cdceull, 0x0a26783c7819240full, 0xfc4645e00ea8a1ddull, 0xea4efb73413f2e79ull, 0xd8a2597228601cd9ull},  // BarrelKeys
    {0x3006458106a59c5bull, 0x37631d8126122d88ull, 0x284a4d0f07d0d7bdull, 0xc01d075bb79ee1e2ull, 0x9a0ea97380985ddbull, 0xbb6b73396ae70b92ull},  // PincushionAuto
    {0x3006458106a59c5bull, 0x21ec1dc46a41fd3eull, 0x91129fdc0cd20de8ull, 0x908a5cd219a18377ull, 0x5ca547ebc5f3fff9ull, 0x6d13edc99cb6e7b3ull},  // FarOutside
};

Params RawSettingParams(const RawSetting& s) {
    Params p = FilterParams();
    p.p[0][0] = s.lens, p.p[1][0] = s.ky, p.p[2][0] = s.kx, p.p[3][0] = s.rot, p.p[4][0] = s.zoom;
    p.p[5][0] = s.aspect, p.p[6][0] = s.sx, p.p[6][1] = s.sy, p.p[7][0] = s.cx, p.p[7][1] = s.cy;
    p.p[8][0] = s.autoZoom;
    for (int i = 0; i < 4; ++i) p.p[9][i] = s.e[i];
    return p;
}

}  // namespace

TEST_F(RAWGeometryPins, EveryLevelThreadCountAndBufferGivesTheRecordedSamples) {
    PinCasesOverWidths(
        std::size(kRawSettings), [](size_t k) { return kRawSettings[k].name; }, kRawWidths, kRawHashes,
        std::size(kRawHashes), [](size_t k, int w, bool inPlace) {
            const std::vector<u16> src = PinGradientPicture(w, kRawPinH, 31u + (uint32_t)w);
            const Params p = RawSettingParams(kRawSettings[k]);
            PoisonFrameBlocks(w, kRawPinH);
            return inPlace ? RunDriverInPlace(MP_calcPixelRAWGeometry, w, kRawPinH, src, p)
                           : RunDriver(MP_calcPixelRAWGeometry, w, kRawPinH, src, p);
        });
}
