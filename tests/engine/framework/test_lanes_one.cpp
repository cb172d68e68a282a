// The one-lane build of the lane code (framework/mp_lanes_one.h) against the vector builds: every
// LN_ operation gives the same bits lane by lane, on values where plain C++ and the vector
// instructions part ways unless the macros take care (NaN in min/max and compares, signed zeros,
// conversions out of the int32 range, masks as bit patterns).
#include <gtest/gtest.h>

#include <immintrin.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "core/mp_simd_level.h"
#include "core/mp_types.h"
#include "framework/mp_frame.h"

namespace lanes_one_test_one {
#include "framework/mp_lanes_one.h"
#include "lanes_ops_body.h"
#include "framework/mp_lanes_undef.h"
}  // namespace lanes_one_test_one

#pragma GCC push_options
#pragma GCC target("avx2")
namespace lanes_one_test_avx2 {
#include "framework/mp_lanes_avx2.h"
#include "lanes_ops_body.h"
#include "framework/mp_lanes_undef.h"
}  // namespace lanes_one_test_avx2
#pragma GCC pop_options

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC push_options
#pragma GCC target("avx512f,avx512bw,avx512vl,avx512dq")
namespace lanes_one_test_avx512 {
#include "framework/mp_lanes_avx512.h"
#include "lanes_ops_body.h"
#include "framework/mp_lanes_undef.h"
}  // namespace lanes_one_test_avx512
#pragma GCC pop_options
#pragma GCC diagnostic pop

namespace {

// Pairs where a careless scalar form differs from the vector instructions (32 pairs, a multiple
// of every lane count).
void EdgePairs(std::vector<float>* a, std::vector<float>* b) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const float den = std::numeric_limits<float>::denorm_min();
    const float pairs[][2] = {
        {1.5f, 2.5f},        {2.5f, 1.5f},       {nan, 1.0f},          {1.0f, nan},         {nan, nan},
        {-0.0f, 0.0f},       {0.0f, -0.0f},      {inf, -inf},          {-inf, inf},         {3e9f, -3e9f},
        {-3e9f, 3e9f},       {2147483520.0f, -2147483648.0f},          {2147483648.0f, 1.0f},
        {-2.7f, 2.7f},       {65535.9f, den},    {den, -den},          {-1.0f, 0.5f},       {0.999999f, 1.0f},
        {1.0f, 1.0f},        {0.0f, 0.0f},       {-nan, 2.0f},         {7.0f, 0.0f},        {-7.0f, 0.0f},
        {0.0f, 0.0f},        {1e-30f, 1e30f},    {1e30f, 1e-30f},      {-1e-45f, 0.0f},     {0.5f, -0.5f},
        {33.25f, 33.25f},    {-65536.5f, 3.0f},  {inf, inf},           {-inf, nan}};
    static_assert(sizeof pairs / sizeof pairs[0] == 32);
    a->clear();
    b->clear();
    for (const auto& p : pairs) a->push_back(p[0]), b->push_back(p[1]);
}

TEST(LanesOne, EveryOperationMatchesTheVectorBuildsBitForBit) {
    std::vector<float> a, b;
    EdgePairs(&a, &b);
    const int n = (int)a.size();
    std::vector<uint32_t> one;
    lanes_one_test_one::lnOpsRun(a.data(), b.data(), n, &one);
    ASSERT_FALSE(one.empty());
    struct Build {
        const char* name;
        bool runs;
        void (*run)(const float*, const float*, int, std::vector<uint32_t>*);
    };
    const Build builds[] = {{"AVX2", __builtin_cpu_supports("avx2") != 0, lanes_one_test_avx2::lnOpsRun},
                            {"AVX-512", MP_CpuHasAVX512(), lanes_one_test_avx512::lnOpsRun}};
    int compared = 0;
    for (const Build& build : builds) {
        if (!build.runs) continue;
        std::vector<uint32_t> wide;
        build.run(a.data(), b.data(), n, &wide);
        ASSERT_EQ(wide.size(), one.size()) << build.name;
        for (size_t i = 0; i < one.size(); ++i)
            EXPECT_EQ(one[i], wide[i]) << build.name << ": operation " << i / n << " on pair " << i % n << " ("
                                       << a[i % n] << ", " << b[i % n] << ")";
        ++compared;
    }
    if (compared == 0) GTEST_SKIP() << "no vector build runs on this processor";
}

// The one-lane truncation: INT32_MIN out of range and for NaN, as the vector conversion answers.
TEST(LanesOne, TruncationAnswersTheIndefiniteIntegerOutOfRange) {
    using lanes_one_test_one::lnOneCvtt;
    const struct {
        float in;
        int32_t out;
    } cases[] = {{2.9f, 2},
                 {-2.9f, -2},
                 {-2147483648.0f, INT32_MIN},
                 {2147483520.0f, 2147483520},
                 {2147483648.0f, INT32_MIN},
                 {-2147483904.0f, INT32_MIN},
                 {std::numeric_limits<float>::quiet_NaN(), INT32_MIN},
                 {std::numeric_limits<float>::infinity(), INT32_MIN}};
    for (const auto& c : cases) EXPECT_EQ(lnOneCvtt(c.in), c.out) << c.in;
}

}  // namespace
