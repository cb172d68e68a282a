// Mean and median luminance and the 180-degree comparison of the stacking's light-frame
// matching: against plain references written here, at 1 and 8 threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "../image_test_util.h"
#include "core/mp_settings.h"
#include "services/mp_stack_match.h"

namespace {

// The median tests compare for exact equality, so the fixture reads the weights back from the
// engine and the reference multiplies by the stored floats instead of the literals.
class StackMatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartEngine(8);
        MP_UI_SetLuminanceWeights(0.3f, 0.5f, 0.2f);
        MP_UI_GetLuminanceWeights(&m_wr, &m_wg, &m_wb);
    }
    void TearDown() override { StartEngine(8); }

    // The median as its definition says: the sorted levels' element (N - 1) / 2.
    float ReferenceMedian(const std::vector<u16>& img, int w, int h) const {
        std::vector<u32> levels;
        for (int i = 0; i < w * h; ++i) {
            const float v = m_wr * img[3 * i] + m_wg * img[3 * i + 1] + m_wb * img[3 * i + 2];
            // The level is cut to 0..65535 before it is truncated, because converting a negative
            // float to an unsigned integer is undefined.
            levels.push_back(v >= 65535.0f ? 65535u : u32(std::max(v, 0.0f)));
        }
        std::sort(levels.begin(), levels.end());
        // For an even count this picks the lower of the two middle levels: N = 2 gives index 0, N
        // = 35 gives index 17.
        return float(levels[size_t(w * h - 1) / 2]) / 65535.0f;
    }
    float m_wr = 0, m_wg = 0, m_wb = 0;
};

std::vector<u16> StackMatchRandom(int w, int h, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<u16> img(size_t(w) * h * 3);
    for (u16& v : img) v = u16(rng() & 0xFFFF);
    return img;
}

TEST_F(StackMatchTest, MedianMatchesSortedReferenceAtOneAndManyThreads) {
    // The sizes include a single pixel, an even count and images with fewer rows than the eight
    // threads.
    const struct {
        int w, h;
    } sizes[] = {{1, 1}, {2, 1}, {7, 5}, {64, 33}, {301, 97}};
    for (const auto& s : sizes) {
        const std::vector<u16> img = StackMatchRandom(s.w, s.h, unsigned(s.w * 31 + s.h));
        const float expected = ReferenceMedian(img, s.w, s.h);
        EXPECT_EQ(MP_CalcMedianLuminance(float(s.w), float(s.h), img.data()), expected) << s.w << "x" << s.h;
        for (int threads : {1, 8}) {
            StartEngine(threads);
            // The weights are set again after each start, so the result does not depend on whether
            // a start keeps them.
            MP_UI_SetLuminanceWeights(0.3f, 0.5f, 0.2f);
            EXPECT_EQ(MP_MT_CalcMedianLuminance(float(s.w), float(s.h), img.data()), expected)
                << s.w << "x" << s.h << " threads " << threads;
        }
    }
}

TEST_F(StackMatchTest, MeanIsTheWeightedAverageOverEveryPixel) {
    // Pure red pixels leave only the red weight in the sum. Blackening 18 of the 36 halves it.
    std::vector<u16> img = Uniform(9, 4, 65535, 0, 0);
    for (int i = 0; i < 18; ++i) img[3 * i] = 0;  // half the pixels black
    EXPECT_NEAR(MP_CalcMeanLuminance(9, 4, img.data()), m_wr * 0.5f, 1e-6f);
    EXPECT_EQ(MP_CalcMeanLuminance(0, 4, img.data()), 0.0f);
    EXPECT_EQ(MP_CalcMeanLuminance(9, 4, nullptr), 0.0f);
    EXPECT_EQ(MP_CalcMedianLuminance(9, 4, nullptr), 0.0f);
    EXPECT_EQ(MP_MT_CalcMedianLuminance(-1, 4, img.data()), 0.0f);
}

TEST_F(StackMatchTest, Congruence180CountsBothOrientations) {
    // Both sides are odd, so the centre pixel maps onto itself. The turn reverses the 91 elements:
    // index i goes to 90 - i.
    const int w = 13, h = 7;
    std::vector<u8> a(w * h), turned(w * h);
    std::mt19937 rng(5);
    for (u8& v : a) v = u8(rng() % 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) turned[size_t(y) * w + x] = a[size_t(h - 1 - y) * w + (w - 1 - x)];
    for (int threads : {1, 8}) {
        StartEngine(threads);
        float same = -1.0f, rotated = -1.0f;
        MP_MT_CalcCongruence180(a.data(), a.data(), w, h, &same, &rotated);
        EXPECT_EQ(same, 1.0f);
        MP_MT_CalcCongruence180(a.data(), turned.data(), w, h, &same, &rotated);
        EXPECT_EQ(rotated, 1.0f);
        EXPECT_LT(same, 1.0f);
        // A null bitmap writes nothing; a null output is skipped.
        same = rotated = -1.0f;
        MP_MT_CalcCongruence180(nullptr, a.data(), w, h, &same, &rotated);
        EXPECT_EQ(same, -1.0f);
        float both = -1.0f, bothTurned = -1.0f;
        MP_MT_CalcCongruence180(a.data(), turned.data(), w, h, &both, &bothTurned);
        MP_MT_CalcCongruence180(a.data(), turned.data(), w, h, nullptr, &rotated);
        // Leaving out one output must not alter the other.
        EXPECT_EQ(rotated, bothTurned);
    }
}

}  // namespace
