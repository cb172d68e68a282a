// The erosion pass of the protection masks against a plain reference written here: on masks of
// odd sizes (narrower and wider than a vector step, one row and one column), one to three passes,
// on 1 and 8 threads at every vector level.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../filter_test_util.h"
#include "../pin_runner.h"
#include "core/mp_simd_level.h"
#include "filters/masks/mp_regionmasks.h"
#include "test_simd_levels.h"
#include "test_threads.h"

namespace {

// One pass: each sample becomes the weighted mean of itself (weight 1) and of those of its eight
// neighbours (edges repeated) that are lower, edge neighbours weighing 16 and corners 8.
std::vector<u16> ErodeReference(const std::vector<u16>& in, int w, int h) {
    std::vector<u16> out(in.size());
    auto at = [&](int x, int y) {
        return (int)in[(size_t)std::clamp(y, 0, h - 1) * w + std::clamp(x, 0, w - 1)];
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int c = at(x, y);
            int sum = c, weight = 1;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int n = at(x + dx, y + dy);
                    if ((dx || dy) && n < c) {
                        const int wn = dx && dy ? 8 : 16;
                        sum += wn * n;
                        weight += wn;
                    }
                }
            out[(size_t)y * w + x] = (u16)(sum / weight);
        }
    return out;
}

// Noise with flat runs and full-scale samples, so that equal neighbours and the largest sums occur.
std::vector<u16> ErodeInput(int w, int h) {
    std::vector<u16> m = NoiseImage<u16>((size_t)w * h, 41);
    for (size_t i = 0; i < m.size(); ++i) {
        if (i % 7 < 2) m[i] = 65535;
        if (i % 11 == 3 && i > 0) m[i] = m[i - 1];
    }
    return m;
}

using GreyErodePinned = PinFixture;

}  // namespace

TEST_F(GreyErodePinned, ErosionEqualsThePlainReferenceOnEveryPath) {
    const int sizes[][2] = {{1, 1}, {1, 9}, {7, 1}, {2, 3}, {17, 5}, {33, 4}, {65, 7}, {131, 9}};
    for (const auto& s : sizes) {
        const int w = s[0], h = s[1];
        const std::vector<u16> src = ErodeInput(w, h);
        for (int passes = 1; passes <= 3; ++passes) {
            std::vector<u16> expect = src;
            for (int k = 0; k < passes; ++k) expect = ErodeReference(expect, w, h);
            for (MP_SimdLevel level : TestSimdLevels())
                for (int threads : TestThreadCounts({1, 8})) {
                    MP_SimdLevelLimit = level;
                    SetThreads(threads);
                    std::vector<u16> m = src;
                    ASSERT_EQ(MP_MT_CalcSPGrey16Erode(passes, w, h, m.data()), MP_SUCCESS);
                    EXPECT_EQ(m, expect) << w << " x " << h << ", " << passes << " passes at level " << (int)level
                                         << " on " << threads << " threads";
                }
        }
    }
}
