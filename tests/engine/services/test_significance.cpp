// Content significance of an exposure: against a plain reference over its bands, the sampling
// step at the pixel-count limits, and the properties the main window's check relies on.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "../image_test_util.h"
#include "core/mp_tasks.h"
#include "services/mp_significance.h"

namespace {

class Significance : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
    void TearDown() override {
        MP_UI_SetAbort(0);
        StartEngine(8);
    }
};

// Reference: 64 bands split as the engine splits rows, each normalised by its largest detail.
double SigReference(const std::vector<u16>& img, const std::vector<u16>& wt, int W, int H) {
    if (W < 3) return 0.0;
    const double P = (double)W * H;
    const int n = P >= 16e6 ? 5 : P >= 9e6 ? 4 : P >= 4e6 ? 3 : P >= 1e6 ? 2 : 1;
    auto cs = [&](int x, int y) {
        const size_t i = ((size_t)y * W + x) * 3;
        return (int)img[i] + img[i + 1] + img[i + 2];
    };
    auto root8 = [](float v) { return sqrtf(sqrtf(sqrtf(v))); };
    double total = 0.0;
    long long count = 0;
    u32 start = 0;
    for (int b = 1; b <= 64; ++b) {
        const u32 end = MP_BandEnd(b, 64, 0, 1, H);
        if (end <= start) continue;
        float sum = 0.0f;
        int M = 0;
        for (int y = (int)start; y < (int)end; y += n)
            for (int x = 1; x < W - 1; x += n) {
                int S = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        if (!dx && !dy) continue;
                        const int yy = std::min(std::max(y + dy, 0), H - 1);
                        S += std::abs(cs(x + dx, yy) - cs(x, y));
                    }
                M = std::max(M, S);
                sum += root8((float)S) * (float)wt[(size_t)y * W + x];
                ++count;
            }
        const float m = M <= 0 ? 0.001f : (float)M;
        total += (double)(sum / root8(m));
        start = end;
    }
    return total / (double)(count < 2 ? 1 : count);
}

// Vertical stripes: the channel sum alternates by column, so every sample has the same detail
// (six of its eight neighbours differ) and every band's largest detail equals it.
std::vector<u16> SigStripes(int W, int H) {
    std::vector<u16> img((size_t)W * H * 3);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            for (int c = 0; c < 3; ++c) img[((size_t)y * W + x) * 3 + c] = (x & 1) ? 50000 : 1000;
    return img;
}

TEST_F(Significance, MatchesThePlainReferenceAtOneAndEightThreads) {
    struct Case {
        int W, H;
    } cases[] = {{3, 7}, {3, 1}, {29, 131}, {64, 2}, {17, 200}};
    for (const Case& c : cases) {
        const std::vector<u16> img = NoiseImage<u16>((size_t)c.W * c.H * 3, 5);
        std::vector<u16> wt = NoiseImage<u16>((size_t)c.W * c.H, 6);
        const double ref = SigReference(img, wt, c.W, c.H);
        StartEngine(1);
        const double one = MP_MT_CalcImageSignificance(img.data(), wt.data(), c.W, c.H);
        StartEngine(8);
        const double eight = MP_MT_CalcImageSignificance(img.data(), wt.data(), c.W, c.H);
        EXPECT_EQ(one, ref) << c.W << "x" << c.H;
        EXPECT_EQ(eight, ref) << c.W << "x" << c.H;
        EXPECT_GT(one, 0.0);
    }
}

TEST_F(Significance, FlatImagesZeroWeightsAndNarrowImagesGiveZero) {
    const int W = 40, H = 30;
    const std::vector<u16> flat((size_t)W * H * 3, 31000), stripes = SigStripes(W, H);
    const std::vector<u16> full((size_t)W * H, 65535), zero((size_t)W * H, 0);
    EXPECT_EQ(MP_MT_CalcImageSignificance(flat.data(), full.data(), W, H), 0.0);
    EXPECT_EQ(MP_MT_CalcImageSignificance(stripes.data(), zero.data(), W, H), 0.0);
    EXPECT_EQ(MP_MT_CalcImageSignificance(stripes.data(), full.data(), 2, H), 0.0);
    EXPECT_EQ(MP_MT_CalcImageSignificance(nullptr, full.data(), W, H), 0.0);
    EXPECT_EQ(MP_MT_CalcImageSignificance(stripes.data(), nullptr, W, H), 0.0);
    // Uniform detail gives the mean weight of the samples.
    const std::vector<u16> half((size_t)W * H, 20000);
    EXPECT_NEAR(MP_MT_CalcImageSignificance(stripes.data(), half.data(), W, H), 20000.0, 2.0);
}

TEST_F(Significance, FlatBandsContributeNothingBesideDetailedOnes) {
    // The top rows are flat, the rest carries stripes: the flat bands add 0 but their samples
    // count, so the mean weight shrinks by their share.
    const int W = 50, H = 128;
    std::vector<u16> img = SigStripes(W, H);
    for (size_t i = 0; i < (size_t)W * 64 * 3; ++i) img[i] = 20000;
    const std::vector<u16> wt((size_t)W * H, 60000);
    const double r = MP_MT_CalcImageSignificance(img.data(), wt.data(), W, H);
    EXPECT_EQ(r, SigReference(img, wt, W, H));
    EXPECT_GT(r, 60000.0 * 0.45);
    EXPECT_LT(r, 60000.0 * 0.55);
}

TEST_F(Significance, SamplingStepFollowsThePixelCount) {
    // Weight only on odd columns of a striped image: every column sampled gives half the weight,
    // every second column (x = 1, 3, ...) gives all of it.
    struct Case {
        int W, H;
        double expected;
    } cases[] = {{999, 1001, 32767.5}, {1000, 1000, 65535.0}};
    for (const Case& c : cases) {
        const std::vector<u16> img = SigStripes(c.W, c.H);
        std::vector<u16> wt((size_t)c.W * c.H);
        for (int y = 0; y < c.H; ++y)
            for (int x = 1; x < c.W; x += 2) wt[(size_t)y * c.W + x] = 65535;
        const double r = MP_MT_CalcImageSignificance(img.data(), wt.data(), c.W, c.H);
        EXPECT_NEAR(r, c.expected, c.expected * 0.002) << c.W << "x" << c.H;
    }
}

TEST_F(Significance, AnAbortDoesNotBiasTheMeasure) {
    const int W = 31, H = 90;
    const std::vector<u16> img = NoiseImage<u16>((size_t)W * H * 3, 8);
    const std::vector<u16> wt = NoiseImage<u16>((size_t)W * H, 9);
    const double ref = MP_MT_CalcImageSignificance(img.data(), wt.data(), W, H);
    MP_UI_SetAbort(1);
    EXPECT_EQ(MP_MT_CalcImageSignificance(img.data(), wt.data(), W, H), ref);
}

}  // namespace
