// One switch for the vector code: at the Scalar level of MP_SimdLevelLimit no driver chooses a
// vector path (every choice raises the vector-path flag), and at the widest level the same runs
// raise it, so the check can see a path that ignores the limit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../filters/filter_test_util.h"
#include "core/mp_datafile.h"
#include "core/mp_simd_level.h"
#include "filters/masks/mp_masks.h"
#include "framework/mp_dispatch.h"
#include "hdr/mp_exposure_coding.h"
#include "services/mp_lut.h"

namespace {

// Middle sliders at full opacity, the kernel rows of a small radius: most drivers take their
// full path on this record (the ones that need a texture stop early at every level alike).
Params VectorPathParams() {
    Params p = FilterParams();
    p.previewscalingfactor = 0.1f;
    for (int k = 0; k < 10; ++k) {
        p.p[k][0] = 0.5f;
        p.p[k][1] = 100.0f;
    }
    MP_CalcCircularKernelRows(6, &p);
    return p;
}

// Every kernel of the table and the engine's other vector users on a picture wide enough for
// sixteen-lane rows with a remainder; the names of the runs after which the flag was raised.
std::vector<std::string> RunsRaisingTheFlag(int threads) {
    std::vector<std::string> raised;
    SetThreads(threads);
    const int w = 67, h = 41;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 9);
    const Params p = VectorPathParams();
    const MP_KernelEntry* table = MP_GetKernelTable();
    for (int i = 0; i < MP_KERNEL_TABLE_SIZE; ++i) {
        if (!table[i].driver) continue;
        MP_ClearVectorPathTaken();
        std::vector<u16> in = src, out(src.size(), 7);
        Params q = p;
        (void)table[i].driver(w, h, in.data(), out.data(), 6, 6, &q);
        q = p;
        (void)table[i].driver(w, h, in.data(), in.data(), 6, 6, &q);
        if (MP_VectorPathTaken()) raised.push_back(table[i].name);
    }
    MP_ClearVectorPathTaken();
    std::vector<u16> mask = NoiseImage<u16>((size_t)w * h, 4);
    (void)MP_MT_NormalizeMask(mask.data(), w, h, nullptr);
    if (MP_VectorPathTaken()) raised.push_back("mask normalisation");
    MP_ClearVectorPathTaken();
    std::vector<u16> coded(src.size()), decoded(src.size());
    (void)MP_EncodeExposureCopy(src.data(), coded.data(), w, h, MP_SAVEMODE_WRITTEN);
    (void)MP_DecodeExposureCopy(coded.data(), decoded.data(), w, h, MP_SAVEMODE_WRITTEN);
    if (MP_VectorPathTaken()) raised.push_back("exposure coding");
    MP_ClearVectorPathTaken();
    (void)MP_Adler32(1, src.data(), src.size() * sizeof(u16));
    if (MP_VectorPathTaken()) raised.push_back("data file checksum");
    // A 5-node LUT (identity) applied plainly and with a blend mode.
    const int n = 5;
    std::vector<float> lut((size_t)n * n * n * 3);
    for (int b = 0, i = 0; b < n; ++b)
        for (int g = 0; g < n; ++g)
            for (int r = 0; r < n; ++r, i += 3)
                lut[i] = r / (n - 1.0f), lut[i + 1] = g / (n - 1.0f), lut[i + 2] = b / (n - 1.0f);
    for (int mode : {0, 1}) {
        MP_ClearVectorPathTaken();
        std::vector<u16> img = src;
        MP_calcLUTtoImage(w, h, n, lut.data(), mode, img.data());
        if (MP_VectorPathTaken()) raised.push_back("LUT apply, blend mode " + std::to_string(mode));
    }
    return raised;
}

class VectorPaths : public ::testing::Test {
protected:
    void TearDown() override {
        MP_SimdLevelLimit = MP_SimdLevel::AVX512;
        StartEngine(8);
    }
};

// The lane rows (mp_lanes_call.h) run their one-lane build there: a vector build chosen at the
// Scalar level raises the flag, and the one-lane flag shows that the runs reached the lane rows.
TEST_F(VectorPaths, ScalarLevelChoosesNoneOnAnyThreadCount) {
    for (int threads : {1, 8}) {
        MP_SimdLevelLimit = MP_SimdLevel::Scalar;
        MP_ClearVectorPathTaken();
        MP_ClearOneLaneBuildTaken();
        const std::vector<std::string> raised = RunsRaisingTheFlag(threads);
        std::string names;
        for (const std::string& n : raised) names += n + " ";
        EXPECT_TRUE(raised.empty()) << threads << " threads: " << names;
        EXPECT_TRUE(MP_OneLaneBuildTaken()) << threads << " threads";
    }
}

// The same runs at the widest level raise the flag (on a processor without AVX2 there is no
// vector level to see).
TEST_F(VectorPaths, WidestLevelRaisesTheFlag) {
    if (!__builtin_cpu_supports("avx2")) GTEST_SKIP() << "no vector level above the baseline";
    for (int threads : {1, 8}) {
        MP_SimdLevelLimit = MP_SimdLevel::AVX512;
        MP_ClearOneLaneBuildTaken();
        const std::vector<std::string> raised = RunsRaisingTheFlag(threads);
        EXPECT_FALSE(MP_OneLaneBuildTaken()) << threads << " threads: a lane row ran its one-lane build";
        EXPECT_GT(raised.size(), (size_t)MP_KERNEL_TABLE_SIZE / 4) << threads << " threads";
        for (const char* name : {"mask normalisation", "exposure coding", "data file checksum",
                                 "LUT apply, blend mode 0", "LUT apply, blend mode 1"})
            EXPECT_NE(std::find(raised.begin(), raised.end(), name), raised.end()) << name;
    }
}

}  // namespace
