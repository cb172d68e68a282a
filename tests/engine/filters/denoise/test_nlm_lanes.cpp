// Non-local-means rows: the vector loops (AVX2 and AVX-512 lanes across neighbouring pixels) give
// the samples of the plain loop, pinned by hashes over small odd-sized pictures, at 1 and 8
// threads, in place and into a second buffer.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "../filter_test_util.h"
#include "../pin_test_util.h"
#include "filters/denoise/mp_denoise.h"
#include "filters/frame/mp_frame.h"
#include "test_simd_levels.h"
#include "test_threads.h"

namespace {

class NLMLanes : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
    void TearDown() override {
        MP_FrameSetVectorPaths(true);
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
            MP_FrameSetVectorPaths(path.vectors);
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
                MP_FrameSetVectorPaths(false);
                const std::vector<u16> plain = RunDriver(k.driver, w, h, src, p);
                MP_FrameSetVectorPaths(true);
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
            MP_FrameSetVectorPaths(lv[0]);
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
