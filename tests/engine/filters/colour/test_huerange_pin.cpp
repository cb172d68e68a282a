// Bit-for-bit pins of the hue range shift and exposure, the key-colour looks and the luminance
// adjustment: each driver over a table of settings (fast path, mixing path, regions) on an
// image that holds every 16-bit value in every channel plus greys, pure and tied colours and
// noise. The hashes were taken from the straightforward per-pixel implementations; a faster one
// must give the same samples on 1 thread and on 8, with the vector row loops on and off.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "core/mp_simd_level.h"
#include "../filter_test_util.h"
#include "../pin_test_util.h"
#include "filters/enhance/mp_point_raw.h"
#include "framework/mp_frame.h"

namespace {

// Runs each driver over a table of named settings on one fixed picture and compares a hash of the
// samples with a recorded one. The picture is built once and shared by all cases, so changing a
// pixel of it would invalidate every hash. Each case runs on 1 thread, on 8, with plain loops and
// in place; these results are compared with each other directly, and the 8-thread one is then
// hashed. Supersampling, the vector limit and the thread count are global state, so they are put
// back after use.
constexpr int kHuePinW = 256, kHuePinH = 300;

// Rows 0..255: pixel i holds i in red and two permutations of i in green and blue. Rows
// 256..299: greys, pure colours, pairs of equal channels, near-black and near-white, noise.
const std::vector<u16>& HuePinImage() {
    static std::vector<u16> v;
    // The static vector is filled on the first call only; later calls return the same picture by
    // reference.
    if (!v.empty()) return v;
    v.resize((size_t)kHuePinW * kHuePinH * 3);
    // Fills the first 256 * 256 = 65536 pixels, one for each 16-bit value; the 44 rows left over
    // are written by the loop below.
    PinEveryValuePixels(v);
    u32 s = 4242;
    for (int y = 256; y < kHuePinH; ++y)
        for (int x = 0; x < kHuePinW; ++x) {
            u16* p = &v[((size_t)y * kHuePinW + x) * 3];
            // a spans the full range across a row, since 255 * 257 = 65535. b changes per row and
            // still fits 16 bits in the last one: 43 * 1489 + 3 = 64030.
            const u16 a = (u16)(x * 257), b = (u16)((y - 256) * 1489 + 3);
            // The generator steps on every pixel, even where a pattern is drawn, so the noise at a
            // position does not depend on which rows are patterns. The upper 16 bits are taken
            // because the low bits of such a generator repeat quickly.
            s = s * 1664525u + 1013904223u;
            const u16 n = (u16)(s >> 16);
            if (!PinPatternPixel(p, (y - 256) % 10, x, a, b))
                p[0] = n, p[1] = (u16)(n ^ 0x5A5A), p[2] = (u16)(n >> 1);  // noise
        }
    return v;
}

// The name is the key into kHuePinned and must match it exactly. Supersampling is kept apart
// because it is not part of Params but is set through a global call before the run.
struct HuePinCase {
    std::string name;
    FilterDriver driver;
    Params p;
    int supersampling = 0;
};

// Looked up by name, so cases may be reordered freely; renaming one without its entry here makes
// it fail.
const std::map<std::string, uint64_t> kHuePinned = {
    {"hue shift neutral", 0xcb451e0eaa94790dull},
    {"hue shift mixed", 0x37c6b9fa5cf8fabaull},
    {"hue shift 70 %", 0x0f42bbc51f47fc51ull},
    {"hue shift region", 0xc874705b62faeabfull},
    {"hue shift extreme", 0x8c8cd0d774e3f1d2ull},
    {"hue expose neutral", 0x921c7077f8ed61b9ull},
    {"hue expose mixed", 0xdc36abf6ede49deeull},
    {"hue expose 70 %", 0x5e3401ebad806867ull},
    {"hue expose region", 0xbf62f024593dce99ull},
    {"hue expose extreme", 0xa1a9be160297d708ull},
    {"key colour red", 0x5ade4df3985304d9ull},
    {"key colour cyan s-curve", 0x1c10c03c22d1c178ull},
    {"key colour 60 %", 0x5871b6aad7f6ab1full},
    {"inverse key colour red", 0xfae0cf643fdbb9dfull},
    {"inverse key colour cyan s-curve", 0x726d9d4893299ef1ull},
    {"inverse key colour 60 %", 0x0676b97de4c65359ull},
    {"adjust luminance diagonal", 0x5ab23db1604cf61full},
    {"adjust luminance up", 0xca90d7732f8b8529ull},
    {"adjust luminance up weighted", 0x47a69200b5fd8ec1ull},
    {"adjust luminance up 70 %", 0x2613f076207c69a9ull},
};

std::vector<HuePinCase> HuePinCases() {
    std::vector<HuePinCase> cs;
    // One row per entry of setNames, in the same order; the columns go to slots 0 to 5, with 0.5
    // as neutral.
    const float sets[][6] = {{0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f},
                             {0.6f, 0.5f, 0.4f, 0.5f, 0.7f, 0.5f},
                             {0.0f, 1.0f, 0.25f, 0.75f, 1.0f, 0.0f}};
    const char* setNames[] = {"neutral", "mixed", "extreme"};
    const std::pair<const char*, FilterDriver> drivers[] = {{"hue shift", MP_calcPixelHueShift},
                                                            {"hue expose", MP_calcPixelHueExpose}};
    for (const auto& [name, d] : drivers) {
        for (int s = 0; s < 3; ++s) {
            Params p = FilterParams();
            for (int k = 0; k < 6; ++k) p.p[k][0] = sets[s][k];
            p.p[6][1] = 100.0f;
            cs.push_back({std::string(name) + " " + setNames[s], d, p});
            // Only the mixed set gets the extra cases. Each push copies p, so it can be altered
            // step by step; the opacity goes back to 100 before the region is added, so that the
            // region case differs from the mixed one by the region alone.
            if (s == 1) {
                p.p[6][1] = 70.0f;
                cs.push_back({std::string(name) + " 70 %", d, p});
                p.p[6][1] = 100.0f;
                CentreRegion(&p, 7);
                cs.push_back({std::string(name) + " region", d, p});
            }
        }
    }
    const std::pair<const char*, FilterDriver> looks[] = {{"key colour", MP_calcPixelSinCity},
                                                          {"inverse key colour", MP_calcPixelInvSinCity}};
    for (const auto& [name, d] : looks) {
        Params p = FilterParams();
        // Six pairs in slot 0, from 0, 0 to 1, 1 in steps of 0.2, which makes the curve a
        // diagonal.
        for (int k = 0; k < 6; ++k) {
            p.p[0][2 * k] = 0.2f * (float)k;
            p.p[0][2 * k + 1] = 0.2f * (float)k;
        }
        p.p[1][2] = 0.43f, p.p[1][3] = 0.2f, p.p[1][4] = 0.2f;
        p.p[2][1] = 100.0f;
        cs.push_back({std::string(name) + " red", d, p});
        // Index 3 is the second value of pair 1 and index 9 that of pair 4: 0.2 drops to 0.05 and
        // 0.8 rises to 0.95, bending the diagonal into an S. The 60 % case below keeps this curve
        // and key colour.
        p.p[0][3] = 0.05f, p.p[0][9] = 0.95f;
        p.p[1][2] = 0.1f, p.p[1][3] = 0.6f, p.p[1][4] = 0.9f;
        cs.push_back({std::string(name) + " cyan s-curve", d, p});
        p.p[2][1] = 60.0f;
        cs.push_back({std::string(name) + " 60 %", d, p});
    }
    {
        Params p = FilterParams();
        // Eight levels in even steps of 0.111, close to the ninths of a diagonal but not exactly
        // on them.
        const float ys[8] = {0.112f, 0.223f, 0.334f, 0.445f, 0.556f, 0.667f, 0.778f, 0.889f};
        for (int k = 0; k < 8; ++k) p.p[k][0] = ys[k];
        p.p[8][1] = 100.0f;
        cs.push_back({"adjust luminance diagonal", MP_calcPixelAdjustLuminance, p});
        const float up[8] = {0.3f, 0.5f, 0.6f, 0.7f, 0.75f, 0.8f, 0.95f, 1.0f};
        for (int k = 0; k < 8; ++k) p.p[k][0] = up[k];
        cs.push_back({"adjust luminance up", MP_calcPixelAdjustLuminance, p});
        // Same Params as the case before; only supersampling differs, and the recorded hashes of
        // the two differ as well.
        cs.push_back({"adjust luminance up weighted", MP_calcPixelAdjustLuminance, p, 1});
        p.p[8][1] = 70.0f;
        cs.push_back({"adjust luminance up 70 %", MP_calcPixelAdjustLuminance, p});
    }
    return cs;
}

std::vector<u16> HuePinRun(const HuePinCase& c, bool inPlace = false) {
    MP_UI_SetSupersampling(c.supersampling);
    std::vector<u16> out = inPlace ? RunDriverInPlace(c.driver, kHuePinW, kHuePinH, HuePinImage(), c.p)
                                   : RunDriver(c.driver, kHuePinW, kHuePinH, HuePinImage(), c.p);
    // Reset at once, since the setting is global and would otherwise carry over into the next
    // case.
    MP_UI_SetSupersampling(0);
    return out;
}

class HueRangePin : public ::testing::Test {
protected:
    // Runs after a failed test too, so neither the Scalar limit nor a single-threaded engine is
    // left for the tests that follow.
    void TearDown() override {
        MP_SimdLevelLimit = MP_SimdLevel::AVX512;
        StartEngine(8);
    }
};

}  // namespace

TEST_F(HueRangePin, DriversGiveThePinnedSamplesOnOneAndEightThreads) {
    const std::vector<HuePinCase> cases = HuePinCases();
    std::vector<std::vector<u16>> one;
    StartEngine(1);
    // All single-thread results are gathered first, so the engine is restarted just twice; one[i]
    // belongs to cases[i].
    for (const HuePinCase& c : cases) one.push_back(HuePinRun(c));
    StartEngine(8);
    for (size_t i = 0; i < cases.size(); ++i) {
        const HuePinCase& c = cases[i];
        const std::vector<u16> eight = HuePinRun(c);
        EXPECT_EQ(eight, one[i]) << c.name << ": 1 thread must equal 8 threads";
        // The limit must return to AVX512 before the in-place run and the next case, or those
        // would use the plain loops as well.
        MP_SimdLevelLimit = MP_SimdLevel::Scalar;
        EXPECT_EQ(HuePinRun(c), eight) << c.name << ": plain loops";
        MP_SimdLevelLimit = MP_SimdLevel::AVX512;
        EXPECT_EQ(HuePinRun(c, true), eight) << c.name << ": in place";
        const uint64_t h = PinSampleHash(eight);
        const auto it = kHuePinned.find(c.name);
        // A name without an entry wants 0, so the case fails and the line below prints it in the
        // form of a table row.
        const uint64_t want = it == kHuePinned.end() ? 0 : it->second;
        if (h != want) std::printf("    {\"%s\", 0x%016" PRIx64 "ull},\n", c.name.c_str(), h);
        EXPECT_EQ(h, want) << c.name;
    }
}
