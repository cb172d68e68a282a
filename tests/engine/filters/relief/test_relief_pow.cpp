// The eight-lane powf of the micro-structure's AVX2 rows: on a processor with AVX2 and FMA the
// check finds the library's bits (the rows use the lanes), and the lanes give them for the eighth
// roots the rows take (saturations in 0..1, every 61st float of the range) and for a spread of
// other bases and exponents.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "filters/relief/mp_relief_pow_avx2.h"

namespace {

MP_RELIEF_AVX2FMA int powLaneMismatches(const float* xs, const float* ys, int n) {
    int bad = 0;
    for (int k = 0; k + 8 <= n; k += 8) {
        alignas(32) float out[8];
        _mm256_store_ps(out, MP_ReliefPowLanes8(_mm256_loadu_ps(xs + k), _mm256_loadu_ps(ys + k)));
        for (int j = 0; j < 8; ++j) {
            const float want = powf(xs[k + j], ys[k + j]);
            if (std::memcmp(&want, &out[j], sizeof want) != 0 && !(std::isnan(want) && std::isnan(out[j]))) ++bad;
        }
    }
    return bad;
}

class ReliefPowLanes : public ::testing::Test {
protected:
    void SetUp() override {
        if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma")) GTEST_SKIP() << "no AVX2 and FMA";
    }
};

}  // namespace

TEST_F(ReliefPowLanes, CheckFindsTheLibrarysBits) { EXPECT_TRUE(MP_ReliefPowLanesMatchLibrary()); }

TEST_F(ReliefPowLanes, EighthRootsOfEverySaturationGiveTheLibrarysBits) {
    constexpr int kBlock = 4096;
    float xs[kBlock], ys[kBlock];
    for (int k = 0; k < kBlock; ++k) ys[k] = 0.125f;
    int bad = 0, n = 0;
    // +0 and the denormals (left to the library), then every 61st float up to 1 (and 1 itself).
    for (uint32_t bits = 0; bits <= 0x3f800000u;) {
        for (n = 0; n < kBlock && bits <= 0x3f800000u; ++n, bits += bits < 0x00800000u ? 0x10001u : 61u)
            std::memcpy(&xs[n], &bits, sizeof bits);
        while (n % 8) xs[n] = 1.0f, ++n;
        bad += powLaneMismatches(xs, ys, n);
    }
    EXPECT_EQ(bad, 0);
}

TEST_F(ReliefPowLanes, OtherBasesAndExponentsGiveTheLibrarysBits) {
    // Negative bases, zeros, infinities and NaN go to the library; large exponents overflow.
    const float bases[] = {-2.0f, -0.0f, 0.0f, 1e-40f, 1e-30f, 0.3f, 1.0f, 2.5f, 1e30f, INFINITY, NAN};
    const float exps[] = {0.125f, -0.125f, 0.0f, 1.0f, -3.5f, 7.25f, 40.0f, 300.0f, INFINITY, NAN};
    float xs[8 * 14], ys[8 * 14];
    int n = 0;
    for (float b : bases)
        for (float e : exps)
            if (n < 8 * 14) xs[n] = b, ys[n] = e, ++n;
    EXPECT_EQ(powLaneMismatches(xs, ys, n / 8 * 8), 0);
}
