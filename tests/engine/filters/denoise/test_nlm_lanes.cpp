// Non-local-means rows: the vector loops (AVX2 and AVX-512 lanes across neighbouring pixels) give
// the samples of the plain loop, pinned by hashes over small odd-sized pictures, at 1 and 8
// threads, in place and into a second buffer.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "../filter_test_util.h"
#include "../pin_runner.h"
#include "../pin_test_util.h"
#include "core/mp_simd_level.h"
#include "filters/denoise/mp_denoise.h"
#include "framework/mp_frame.h"
#include "test_simd_levels.h"
#include "test_threads.h"

namespace {

class NLMLanes : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
    void TearDown() override {
        MP_SimdLevelLimit = MP_SimdLevel::AVX512;
        MP_NLMAllowAVX512 = true;
    }
};

// A soft gradient with a vertical edge and a bright square, plus noise of +-2500: weights of
// every size between 0 and 1.
std::vector<u16> LanesScene(int w, int h) {
    const std::vector<u16> n = NoiseImage<u16>((size_t)w * h * 3, 31, 5000);
    std::vector<u16> v((size_t)w * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int base = (x < w / 3 ? 9000 : 36000) + 150 * y + 40 * x;
            if (x > w / 2 && x < w / 2 + 9 && y > 7 && y < 20) base = 60000;
            for (int k = 0; k < 3; ++k) {
                const size_t i = ((size_t)y * w + x) * 3 + k;
                v[i] = (u16)std::clamp(base + 1200 * k - 2500 + (int)n[i], 0, 65535);
            }
        }
    return v;
}

enum LanesMix { kPlain, kRegionAndOpacity };

struct LanesCase {
    const char* name;
    FilterDriver driver;
    int curveSlot, comboSlot, geometrySlot;
    float strength, quality;
    LanesMix mix;
    uint64_t hash;
};

Params LanesParams(const LanesCase& k) {
    Params p = FilterParams();
    p.p[0][0] = k.strength;
    p.p[1][0] = k.quality;
    FlatCurve(&p, k.curveSlot, 0.8f);
    p.p[k.comboSlot][1] = 100.0f;
    if (k.geometrySlot == 9) {
        // The masked kernels: detail mask, a little smoothing, overlay off.
        p.p[2][0] = 0.5f;
        p.p[3][0] = 0.05f;
        p.p[4][0] = 0.5f;
        p.p[5][0] = 1.0f;
    }
    if (k.mix == kRegionAndOpacity) {
        CentreRegion(&p, k.geometrySlot);
        p.p[k.comboSlot][1] = 70.0f;
    }
    return p;
}

const LanesCase kLanesCases[] = {
    {"DeNoiseHD q0", MP_calcPixelDeNoiseHD, 2, 3, 4, 0.5f, 0.0f, kPlain, 0x33c89dc8200243abull},
    {"DeNoiseHD", MP_calcPixelDeNoiseHD, 2, 3, 4, 0.5f, 0.3f, kPlain, 0xdc2bc9bcd8ba5230ull},
    {"DeNoiseUHD", MP_calcPixelDeNoiseUHD, 2, 3, 4, 0.5f, 0.3f, kPlain, 0x589ddeddc0e1882bull},
    {"DeNoiseU2HD", MP_calcPixelDeNoiseU2HD, 2, 3, 4, 0.5f, 0.3f, kPlain, 0x46385f4e135335b3ull},
    {"DeNoiseLumHD q0", MP_calcPixelDeNoiseLumHD, 2, 3, 4, 0.5f, 0.0f, kPlain, 0xf04e4c219c704c5full},
    {"DeNoiseLumHD", MP_calcPixelDeNoiseLumHD, 2, 3, 4, 0.5f, 0.223f, kPlain, 0xed49dcd851c827cbull},
    {"DeNoiseLumHD regions", MP_calcPixelDeNoiseLumHD, 2, 3, 4, 0.5f, 0.223f, kRegionAndOpacity, 0x1ba49acaaadb4b54ull},
    {"DeNoiseLumUHD", MP_calcPixelDeNoiseLumUHD, 2, 3, 4, 0.5f, 0.3f, kPlain, 0xc0303955f3a364dcull},
    {"DeNoiseLumU2HD", MP_calcPixelDeNoiseLumU2HD, 2, 3, 4, 0.5f, 0.3f, kPlain, 0x674e2d300da4b943ull},
    {"DeNoiseLumIterHD", MP_calcPixelDeNoiseLumIterHD, 3, 4, 5, 0.5f, 0.5f, kPlain, 0x3290fbec551d3a76ull},
    {"HDLumSharpen", MP_calcPixelHDLumSharpen, 2, 3, 4, 0.7f, 0.223f, kPlain, 0xe97c562596609b63ull},
    {"HDLumSharpen regions", MP_calcPixelHDLumSharpen, 2, 3, 4, 0.7f, 0.223f, kRegionAndOpacity, 0x4d4456f53c72f21dull},
    {"UHDLumSharpen", MP_calcPixelUHDLumSharpen, 2, 3, 4, 0.7f, 0.3f, kPlain, 0x5ebcaf8774c5634cull},
    {"U2HDLumSharpen", MP_calcPixelU2HDLumSharpen, 2, 3, 4, 0.7f, 0.3f, kPlain, 0xff4e69709f370054ull},
    {"HDSharpen", MP_calcPixelHDSharpen, 2, 3, 4, 0.7f, 0.223f, kPlain, 0xc4827fbe63959859ull},
    {"HDSharpen q0", MP_calcPixelHDSharpen, 2, 3, 4, 0.7f, 0.0f, kPlain, 0xa29c0f8d2b5e03f6ull},
    {"HDSharpen regions", MP_calcPixelHDSharpen, 2, 3, 4, 0.7f, 0.223f, kRegionAndOpacity, 0xa0bcc4524a3748a5ull},
    {"MaskDeNoiseLumHD", MP_calcPixelMaskDeNoiseLumHD, 7, 8, 9, 0.5f, 0.223f, kPlain, 0x49edb2494b3aec92ull},
    {"MaskHDLumSharpen", MP_calcPixelMaskHDLumSharpen, 7, 8, 9, 0.7f, 0.223f, kPlain, 0x56bccfebd8d736faull},
};

}  // namespace

TEST_F(NLMLanes, EveryPathGivesThePinnedSamples) {
    // 97 columns: full groups of 8 and 16 lanes, a last group that overlaps its neighbour and
    // plain columns at both borders, at every search radius of the table.
    const int w = 97, h = 61;
    const std::vector<u16> src = LanesScene(w, h);
    struct Path {
        const char* name;
        bool vectors, avx512;
        MP_SimdLevel level;
    };
    const Path paths[] = {{"plain", false, false, MP_SimdLevel::Scalar},
                          {"AVX2", true, false, MP_SimdLevel::AVX2},
                          {"AVX-512", true, true, MP_SimdLevel::AVX512}};
    for (const LanesCase& k : kLanesCases) {
        SCOPED_TRACE(k.name);
        const Params p = LanesParams(k);
        for (const Path& path : paths) {
            if (!TestSimdLevelRuns(path.level)) continue;
            SCOPED_TRACE(path.name);
            MP_SimdLevelLimit = path.level;
            MP_NLMAllowAVX512 = path.avx512;
            SetThreads(8);
            int rc = 1;
            const std::vector<u16> out = RunDriver(k.driver, w, h, src, p, &rc);
            ASSERT_EQ(rc, MP_SUCCESS);
            EXPECT_EQ(PinSampleHash(out), k.hash) << std::hex << "0x" << PinSampleHash(out) << "ull";
            EXPECT_EQ(RunDriverInPlace(k.driver, w, h, src, p), out);
            if (TestOneThreadRuns()) {
                SetThreads(1);
                EXPECT_EQ(RunDriver(k.driver, w, h, src, p), out);
            }
        }
    }
    SetThreads(8);
}

TEST_F(NLMLanes, NarrowAndShortPicturesMatchThePlainLoop) {
    // Widths around one group and the search diamond: the lanes start only where a whole
    // diamond fits; everything else is the plain loop.
    for (int w : {1, 7, 16, 17, 23, 31, 40}) {
        for (int h : {1, 5, 12}) {
            const std::vector<u16> src = LanesScene(w, h);
            for (const LanesCase& k : {kLanesCases[5], kLanesCases[14], kLanesCases[8]}) {
                SCOPED_TRACE(std::string(k.name) + " " + std::to_string(w) + "x" + std::to_string(h));
                const Params p = LanesParams(k);
                MP_SimdLevelLimit = MP_SimdLevel::Scalar;
                const std::vector<u16> plain = RunDriver(k.driver, w, h, src, p);
                MP_SimdLevelLimit = MP_SimdLevel::AVX512;
                for (bool avx512 : {false, true}) {
                    MP_NLMAllowAVX512 = avx512;
                    EXPECT_EQ(RunDriver(k.driver, w, h, src, p), plain) << avx512;
                }
            }
        }
    }
}

TEST_F(NLMLanes, WideRowsGiveThePinnedSamples) {
    // 601 columns: the eight-lane rows run several column tiles and a last tile that ends
    // inside a group; 23 rows: strips of rows cut short by the bands and by the picture's ends.
    // Hashes of the plain loop (which every path must match).
    const int w = 601, h = 23;
    const std::vector<u16> src = LanesScene(w, h);
    struct WideCase {
        const LanesCase& k;
        uint64_t hash;
    };
    const WideCase cases[] = {{kLanesCases[0], 0xc5797e8613d86ae4ull},  {kLanesCases[2], 0x6edfb57d672de00dull},
                              {kLanesCases[5], 0x1f18ba3c22cf1071ull},  {kLanesCases[6], 0x1d51d57bcbc957f8ull},
                              {kLanesCases[12], 0xcd5e82d8ccec1f2dull}, {kLanesCases[16], 0x954bf86369adcfbaull}};
    const bool levels[][2] = {{false, false}, {true, false}, {true, true}};
    for (const WideCase& wc : cases) {
        SCOPED_TRACE(wc.k.name);
        const Params p = LanesParams(wc.k);
        for (const auto& lv : levels) {
            if (lv[1] && !TestSimdLevelRuns(MP_SimdLevel::AVX512)) continue;
            if (lv[0] && !TestSimdLevelRuns(MP_SimdLevel::AVX2)) continue;
            SCOPED_TRACE(lv[0] ? (lv[1] ? "AVX-512" : "AVX2") : "plain");
            MP_SimdLevelLimit = lv[0] ? MP_SimdLevel::AVX512 : MP_SimdLevel::Scalar;
            MP_NLMAllowAVX512 = lv[1];
            SetThreads(8);
            const std::vector<u16> out = RunDriver(wc.k.driver, w, h, src, p);
            EXPECT_EQ(PinSampleHash(out), wc.hash) << std::hex << "0x" << PinSampleHash(out) << "ull";
            EXPECT_EQ(RunDriverInPlace(wc.k.driver, w, h, src, p), out);
            if (TestOneThreadRuns()) {
                SetThreads(1);
                EXPECT_EQ(RunDriver(wc.k.driver, w, h, src, p), out);
            }
        }
    }
    SetThreads(8);
}

namespace {

// The wide search diamonds (UHD, U2HD and their luminance and sharpen forms) around the widths
// where the eight-lane strips start (2 (K + L) + 8 columns), one group, a last group overlapping
// the one before, many column tiles (601), a picture too short for whole patches, the quality
// ends (the smallest and largest diamonds, the 5-point patch) and the bench's settings.
struct WideDiamondCase {
    const char* name;
    FilterDriver driver;
    float strength, quality;
    int w, h;
    LanesMix mix;
};

const WideDiamondCase kWideDiamondCases[] = {
    {"DeNoiseUHD 1 wide", MP_calcPixelDeNoiseUHD, 0.3f, 0.5f, 1, 9, kPlain},
    {"DeNoiseUHD 41 wide", MP_calcPixelDeNoiseUHD, 0.3f, 0.5f, 41, 37, kPlain},
    {"DeNoiseUHD 42 wide", MP_calcPixelDeNoiseUHD, 0.3f, 0.5f, 42, 37, kPlain},
    {"DeNoiseUHD 51 wide", MP_calcPixelDeNoiseUHD, 0.3f, 0.5f, 51, 37, kPlain},
    {"DeNoiseUHD 601 wide", MP_calcPixelDeNoiseUHD, 0.3f, 0.5f, 601, 29, kPlain},
    {"DeNoiseUHD 601x3", MP_calcPixelDeNoiseUHD, 0.3f, 0.5f, 601, 3, kPlain},
    {"DeNoiseUHD q0", MP_calcPixelDeNoiseUHD, 0.5f, 0.0f, 97, 41, kPlain},
    {"DeNoiseUHD q1", MP_calcPixelDeNoiseUHD, 0.5f, 1.0f, 97, 41, kPlain},
    {"DeNoiseUHD regions", MP_calcPixelDeNoiseUHD, 0.5f, 0.5f, 97, 41, kRegionAndOpacity},
    {"DeNoiseU2HD 31 wide", MP_calcPixelDeNoiseU2HD, 0.3f, 0.195f, 31, 27, kPlain},
    {"DeNoiseU2HD 33 wide", MP_calcPixelDeNoiseU2HD, 0.3f, 0.195f, 33, 27, kPlain},
    {"DeNoiseU2HD 601 wide", MP_calcPixelDeNoiseU2HD, 0.3f, 0.195f, 601, 31, kPlain},
    {"DeNoiseU2HD q0", MP_calcPixelDeNoiseU2HD, 0.5f, 0.0f, 23, 19, kPlain},
    {"DeNoiseU2HD q1", MP_calcPixelDeNoiseU2HD, 0.5f, 1.0f, 131, 17, kPlain},
    {"DeNoiseHD q0 5-point", MP_calcPixelDeNoiseHD, 0.5f, 0.0f, 33, 21, kPlain},
    {"DeNoiseLumUHD 42 wide", MP_calcPixelDeNoiseLumUHD, 0.3f, 0.5f, 42, 37, kPlain},
    {"DeNoiseLumUHD 601 wide", MP_calcPixelDeNoiseLumUHD, 0.3f, 0.5f, 601, 29, kPlain},
    {"DeNoiseLumU2HD 33 wide", MP_calcPixelDeNoiseLumU2HD, 0.3f, 0.195f, 33, 27, kPlain},
    {"DeNoiseLumU2HD 601 wide", MP_calcPixelDeNoiseLumU2HD, 0.3f, 0.195f, 601, 31, kPlain},
    {"DeNoiseLumU2HD regions", MP_calcPixelDeNoiseLumU2HD, 0.5f, 0.195f, 97, 33, kRegionAndOpacity},
    {"DeNoiseLumHD q0 5-point", MP_calcPixelDeNoiseLumHD, 0.5f, 0.0f, 33, 21, kPlain},
    {"UHDLumSharpen 43 wide", MP_calcPixelUHDLumSharpen, 0.5f, 0.5f, 43, 37, kPlain},
    {"UHDLumSharpen 601 wide", MP_calcPixelUHDLumSharpen, 0.5f, 0.5f, 601, 29, kPlain},
    {"U2HDLumSharpen 97 wide", MP_calcPixelU2HDLumSharpen, 0.5f, 0.195f, 97, 33, kPlain},
    {"HDSharpen q0 5-point", MP_calcPixelHDSharpen, 0.7f, 0.0f, 33, 21, kPlain},
};

const uint64_t kWideDiamondHashes[][2] = {
    {0xa2b61e80cf687668ull, 0xa2b61e80cf687668ull},  // DeNoiseUHD 1 wide
    {0x15b142182c00004cull, 0x15b142182c00004cull},  // DeNoiseUHD 41 wide
    {0xe0b6afc2ebfe136eull, 0xe0b6afc2ebfe136eull},  // DeNoiseUHD 42 wide
    {0x74b4cf4189bea1acull, 0x74b4cf4189bea1acull},  // DeNoiseUHD 51 wide
    {0xfff3bfd709e257e0ull, 0xfff3bfd709e257e0ull},  // DeNoiseUHD 601 wide
    {0xe5a3b5d35f488ae5ull, 0xe5a3b5d35f488ae5ull},  // DeNoiseUHD 601x3
    {0x7637164b5dceac20ull, 0x7637164b5dceac20ull},  // DeNoiseUHD q0
    {0x2438b18e305b85fcull, 0x2438b18e305b85fcull},  // DeNoiseUHD q1
    {0x4cbf1fc3cfc7e270ull, 0x4cbf1fc3cfc7e270ull},  // DeNoiseUHD regions
    {0xd1564265937d0e4full, 0xd1564265937d0e4full},  // DeNoiseU2HD 31 wide
    {0x5c8c2a726f6d95e2ull, 0x5c8c2a726f6d95e2ull},  // DeNoiseU2HD 33 wide
    {0x05ad04d310f3059bull, 0x05ad04d310f3059bull},  // DeNoiseU2HD 601 wide
    {0x56235f67cd00b337ull, 0x56235f67cd00b337ull},  // DeNoiseU2HD q0
    {0x24f270cce49595c8ull, 0x24f270cce49595c8ull},  // DeNoiseU2HD q1
    {0x6256488cc5241627ull, 0x6256488cc5241627ull},  // DeNoiseHD q0 5-point
    {0x37c09cbb292f437full, 0x37c09cbb292f437full},  // DeNoiseLumUHD 42 wide
    {0xda7a281ee2123cb5ull, 0xda7a281ee2123cb5ull},  // DeNoiseLumUHD 601 wide
    {0xdf559deb3fdad9a2ull, 0xdf559deb3fdad9a2ull},  // DeNoiseLumU2HD 33 wide
    {0x5ebc6b78f02e1a7full, 0x5ebc6b78f02e1a7full},  // DeNoiseLumU2HD 601 wide
    {0x62b11437c182b62bull, 0x62b11437c182b62bull},  // DeNoiseLumU2HD regions
    {0x8a776ab18eaf142cull, 0x8a776ab18eaf142cull},  // DeNoiseLumHD q0 5-point
    {0xc35b9725b77f29bdull, 0xc35b9725b77f29bdull},  // UHDLumSharpen 43 wide
    {0x5513966a2664c2ecull, 0x5513966a2664c2ecull},  // UHDLumSharpen 601 wide
    {0x8cbe117f2497ec1eull, 0x8cbe117f2497ec1eull},  // U2HDLumSharpen 97 wide
    {0xc97d26faa113bd54ull, 0xc97d26faa113bd54ull},  // HDSharpen q0 5-point
};

class NLMWideDiamondPins : public PinFixture {
protected:
    void TearDown() override {
        PinFixture::TearDown();
        MP_SimdLevelLimit = MP_SimdLevel::AVX512;
        MP_NLMAllowAVX512 = true;
    }
};

}  // namespace

TEST_F(NLMWideDiamondPins, EveryPathGivesThePinnedSamples) {
    PinHashTable table(kWideDiamondHashes, std::size(kWideDiamondCases));
    // The rows follow the level's limit through their own switches.
    const auto followLevel = [] {
        MP_NLMAllowAVX512 = MP_SimdLevelLimit >= MP_SimdLevel::AVX512;
    };
    for (size_t k = 0; k < std::size(kWideDiamondCases); ++k) {
        const WideDiamondCase& c = kWideDiamondCases[k];
        const LanesCase lc{c.name, c.driver, 2, 3, 4, c.strength, c.quality, c.mix, 0};
        const Params p = LanesParams(lc);
        const std::vector<u16> src = LanesScene(c.w, c.h);
        std::vector<u16> first, firstInPlace;
        if (!PinRunEveryPath(c.name, c.driver, c.w, c.h, src, p, followLevel, &first, &firstInPlace)) continue;
        table.Check(k, c.name, first, firstInPlace);
    }
}
