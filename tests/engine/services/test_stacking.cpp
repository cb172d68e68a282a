// Luminance weights from an image and the stack accumulation: against plain references written
// here, at 1 and 8 threads, with the abort flag and with bad arguments.
#include <gtest/gtest.h>

#include <QThread>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <vector>

#include "../image_test_util.h"
#include "core/mp_settings.h"
#include "core/mp_tasks.h"
#include "services/mp_stacking.h"
#include "test_threads.h"

namespace {

// The abort flag and the thread count belong to the engine, not to a test, so both are reset after
// each one.
class StackingTest : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
    void TearDown() override {
        MP_UI_SetAbort(0);
        StartEngine(8);
    }
};

// The equality is exact on purpose: the reference repeats the engine's arithmetic step by step, so
// even the last bit has to agree.
struct StackWeights {
    float r, g, b;
    bool operator==(const StackWeights& o) const { return r == o.r && g == o.g && b == o.b; }
};

// MP_MT_CreateLuminanceRGBFromMaster returns only a status. Its result goes into the engine's
// luminance weights, from where the tests fetch it.
StackWeights StackStored() {
    StackWeights w{};
    MP_UI_GetLuminanceWeights(&w.r, &w.g, &w.b);
    return w;
}

// The weights as the definition computes them: the threaded way over the bands of 64 workers
// (fewer for small images), or one pass over the whole image.
StackWeights StackReferenceWeights(const std::vector<u16>& img, int W, int H, bool threaded) {
    float R = 0, G = 0, B = 0, S = 0;
    if (threaded) {
        const long long P = (long long)W * H;
        // The number of bands depends on the pixel count and not on the engine's threads. Float
        // sums depend on how they are grouped, so this is what lets 1 and 8 threads give identical
        // weights.
        const int N = P < 150000 ? 8 : P < 500000 ? 16 : P < 1000000 ? 32 : 64;
        u32 start = 0;
        for (int i = 1; i <= N; ++i) {
            const u32 end = MP_BandEnd(i, N, 0, 1, H);
            float r = 0, g = 0, b = 0, s = 0;
            // Sampling restarts at the first row of each band and then takes every fourth row, so
            // the band limits decide which rows are read.
            for (int y = (int)start; y < (int)end; y += 4) {
                int rr = 0, gr = 0, br = 0, wr = 0;
                // A column is sampled only if the three columns to its right exist too. Width 5
                // gives column 0 alone, and a width below 4 gives no samples at all.
                for (int x = 0; x < W - 3; x += 4) {
                    const u16* p = &img[((size_t)y * W + x) * 3];
                    // The weight favours mid-tones. It peaks at 384 when the channels add up to
                    // 98304 and is 0 for black; for white the remainder of 3 is shifted away to 0
                    // as well.
                    const int t = (98304 - std::abs(p[0] + p[1] + p[2] - 98304)) >> 8;
                    wr += t;
                    rr += (t * p[0]) >> 8;
                    gr += (t * p[1]) >> 8;
                    br += (t * p[2]) >> 8;
                }
                // The row totals stay integers until here, and the factors are 1/65535 and 1/255.
                // Converting per sample instead would change the rounding and break the exact
                // comparison.
                r += (float)rr * 1.5259022e-5f;
                g += (float)gr * 1.5259022e-5f;
                b += (float)br * 1.5259022e-5f;
                s += (float)wr * 0.003921569f;
            }
            // The bands are added in ascending order; another order could change the last bits of
            // the sums.
            R += r, G += g, B += b, S += s;
            // A band without rows leaves the start where it is.
            if (end > start) start = end;
        }
    } else {
        // The single pass uses each fourth column up to the right edge, with no need for a full
        // group of four, and weights in floats: 0 for black, with a peak of 1.5 where the channels
        // sum to 1.5.
        for (int y = 0; y < H; y += 4)
            for (int x = 0; x < W; x += 4) {
                const u16* p = &img[((size_t)y * W + x) * 3];
                const float r = p[0] * 1.5259022e-5f, g = p[1] * 1.5259022e-5f, b = p[2] * 1.5259022e-5f;
                const float t = 1.5f - std::fabs(r + g + b - 1.5f);
                S += t, R += t * r, G += t * g, B += t * b;
            }
    }
    // Without any weight, as with a black image, the sums stay 0 and the division is skipped.
    if (S > 0) R /= S, G /= S, B /= S;
    auto norm = [&] {
        // The lower bound of 0.001 prevents a division by zero when all three weights are 0.
        const float k = 1.0f / std::max(R + G + B, 0.001f);
        R *= k, G *= k, B *= k;
    };
    norm();
    // A power above 1 shrinks small weights more than large ones, so each round widens the gaps.
    // One round turns (0.4, 0.35, 0.25) into about (0.4007, 0.3501, 0.2492). It ends when a weight
    // reaches 0.2 or less, or after 100 rounds, which equal weights use up without changing.
    for (int i = 0; i < 100 && R > 0.2f && G > 0.2f && B > 0.2f; ++i) {
        R = powf(R, 1.01f), G = powf(G, 1.01f), B = powf(B, 1.01f);
        norm();
    }
    float sum = R + G + B;
    if (sum > 1) R /= sum, G /= sum, B /= sum;
    sum = R + G + B;
    // A black or unsampled image arrives with a sum of 0, misses this range and gets equal
    // weights.
    if (sum > 0.95f && sum <= 1.0f) return {R / sum, G / sum, B / sum};
    return {0.33333334f, 0.33333334f, 0.33333334f};
}

// Mid-tones with a colour cast and noise: every sample in 15000..50000.
std::vector<u16> StackCastImage(int W, int H, int castR, int castG, int castB, uint32_t seed) {
    std::vector<u16> img = NoiseImage<u16>((size_t)W * H * 3, seed, 20000);
    // The cast has to stay at or below 30535, or the largest samples would wrap in 16 bits; the
    // cases below use at most 15000.
    for (size_t i = 0; i < img.size(); i += 3) {
        img[i] = (u16)(15000 + img[i] + castR);
        img[i + 1] = (u16)(15000 + img[i + 1] + castG);
        img[i + 2] = (u16)(15000 + img[i + 2] + castB);
    }
    return img;
}

TEST_F(StackingTest, LuminanceWeightsFollowTheDefinitionAtOneAndEightThreads) {
    struct Case {
        int W, H, cr, cg, cb;
    } cases[] = {{1, 1, 0, 0, 0},      {3, 9, 9000, 0, 0},       {5, 13, 0, 9000, 0},  {100, 100, 15000, 0, 0},
                 {387, 401, 0, 0, 8000}, {1000, 600, 3000, 0, 6000}, {2000, 1000, 0, 0, 0}, {7, 1999, 0, 12000, 0}};
    // The sizes reach all four band counts: 100x100 uses 8, 387x401 uses 16, 1000x600 uses 32 and
    // 2000x1000 uses 64. The two narrowest give the threaded pass nothing to sample.
    for (const Case& c : cases) {
        const std::vector<u16> img = StackCastImage(c.W, c.H, c.cr, c.cg, c.cb, (uint32_t)(c.W * 31 + c.H));
        for (int threaded = 0; threaded <= 1; ++threaded) {
            const StackWeights ref = StackReferenceWeights(img, c.W, c.H, threaded != 0);
            for (int threads : TestThreadCounts({1, 8})) {
                StartEngine(threads);
                EXPECT_EQ(MP_MT_CreateLuminanceRGBFromMaster(img.data(), c.W, c.H, threaded), MP_SUCCESS);
                const StackWeights got = StackStored();
                EXPECT_TRUE(got == ref) << c.W << "x" << c.H << " threaded " << threaded << " threads " << threads
                                        << ": " << got.r << " " << got.g << " " << got.b << " vs " << ref.r << " "
                                        << ref.g << " " << ref.b;
            }
        }
    }
}

TEST_F(StackingTest, LuminanceWeightsOfGreyCastAndExtremes) {
    const float equal = 0.33333334f;
    // Mid-grey: equal weights, the spread leaves them equal.
    const std::vector<u16> grey = Uniform(64, 48, 32768, 32768, 32768);
    for (int threaded = 0; threaded <= 1; ++threaded) {
        ASSERT_EQ(MP_MT_CreateLuminanceRGBFromMaster(grey.data(), 64, 48, threaded), MP_SUCCESS);
        const StackWeights w = StackStored();
        EXPECT_EQ(w.r, w.g);
        EXPECT_EQ(w.g, w.b);
        EXPECT_NEAR(w.r, 1.0f / 3.0f, 1e-6f);
    }
    // A red cast: red leads, the spread stops once green or blue is at 0.2 or below.
    const std::vector<u16> red = Uniform(64, 48, 45000, 25000, 22000);
    for (int threaded = 0; threaded <= 1; ++threaded) {
        ASSERT_EQ(MP_MT_CreateLuminanceRGBFromMaster(red.data(), 64, 48, threaded), MP_SUCCESS);
        const StackWeights w = StackStored();
        EXPECT_GT(w.r, 0.5f);
        EXPECT_LE(std::min(w.g, w.b), 0.2f + 1e-6f);
        EXPECT_GT(w.g, w.b);
        EXPECT_NEAR(w.r + w.g + w.b, 1.0f, 1e-6f);
    }
    // All black, all white, too small to sample (threaded: width 3) and no image: equal weights.
    struct Extreme {
        std::vector<u16> img;
        int W, H, threaded, rc;
    } extremes[] = {{Uniform(16, 16, 0, 0, 0), 16, 16, 1, MP_SUCCESS},
                    {Uniform(16, 16, 65535, 65535, 65535), 16, 16, 0, MP_SUCCESS},
                    {Uniform(3, 16, 40000, 20000, 20000), 3, 16, 1, MP_SUCCESS},
                    {Uniform(4, 4, 40000, 20000, 20000), 0, 4, 0, MP_NORESOLUTION},
                    {{}, 16, 16, 1, MP_ZEROPOINTER}};
    for (const Extreme& e : extremes) {
        // Unequal weights are stored first, so finding equal ones afterwards proves that the call
        // wrote them, even when it returned an error.
        MP_UI_SetLuminanceWeights(0.2125f, 0.7154f, 0.0721f);
        EXPECT_EQ(MP_MT_CreateLuminanceRGBFromMaster(e.img.empty() ? nullptr : e.img.data(), e.W, e.H, e.threaded),
                  e.rc);
        EXPECT_TRUE(StackStored() == (StackWeights{equal, equal, equal})) << e.W << "x" << e.H;
    }
}

TEST_F(StackingTest, ThreadedAndSinglePassSampleDifferentColumns) {
    // Width 5: the threaded pass samples column 0 only, the single pass columns 0 and 4.
    std::vector<u16> img = Uniform(5, 8, 30000, 30000, 30000);
    // The grey column 0 is sampled by both passes. Column 4 holds (60000, 10000, 30000), so
    // including it must put red above blue and green below it.
    for (int y = 0; y < 8; ++y) img[((size_t)y * 5 + 4) * 3] = 60000, img[((size_t)y * 5 + 4) * 3 + 1] = 10000;
    ASSERT_EQ(MP_MT_CreateLuminanceRGBFromMaster(img.data(), 5, 8, 1), MP_SUCCESS);
    const StackWeights threaded = StackStored();
    EXPECT_EQ(threaded.r, threaded.g);
    ASSERT_EQ(MP_MT_CreateLuminanceRGBFromMaster(img.data(), 5, 8, 0), MP_SUCCESS);
    const StackWeights single = StackStored();
    EXPECT_GT(single.r, single.b);
    EXPECT_LT(single.g, single.b);
}

TEST_F(StackingTest, LuminanceWeightsAreCompleteUnderTheAbortFlag) {
    const std::vector<u16> img = StackCastImage(300, 200, 9000, 0, 2000, 3);
    ASSERT_EQ(MP_MT_CreateLuminanceRGBFromMaster(img.data(), 300, 200, 1), MP_SUCCESS);
    const StackWeights expected = StackStored();
    // The stored weights are overwritten so that the result of the first call cannot pass for that
    // of the second.
    MP_UI_SetLuminanceWeights(1, 1, 1);
    MP_UI_SetAbort(1);
    EXPECT_EQ(MP_MT_CreateLuminanceRGBFromMaster(img.data(), 300, 200, 1), MP_SUCCESS);
    MP_UI_SetAbort(0);
    EXPECT_TRUE(StackStored() == expected);
}

std::vector<u32> StackAccumulator(size_t n, uint32_t seed) {
    std::vector<u32> acc(n);
    uint32_t s = seed;
    for (auto& a : acc) {
        // The low two bits of this generator run through their four values in turn, so exactly one
        // sum in four takes the high branch. It lies at most 4095 below the maximum, and a larger
        // sample makes it wrap.
        s = s * 1664525u + 1013904223u;
        // A quarter of the sums sit just below the wrap.
        a = (s & 3) == 0 ? 0xFFFFFFFFu - (s >> 20) : s;
    }
    return acc;
}

TEST_F(StackingTest, StackingAddsEverySampleModulo32BitsAtOneAndEightThreads) {
    struct Case {
        int W, H;
    } cases[] = {{1, 1}, {7, 3}, {129, 65}, {3, 300}, {1000, 9}};
    for (const Case& c : cases) {
        const size_t n = (size_t)c.W * c.H * 3;
        const std::vector<u16> img = NoiseImage<u16>(n, (uint32_t)(c.W + c.H));
        const std::vector<u32> start = StackAccumulator(n, (uint32_t)c.W * 7u);
        std::vector<u32> expected(n);
        // Unsigned addition wraps by definition, so 0xFFFFFFFF + 1 gives 0 here just as in the
        // pass.
        for (size_t i = 0; i < n; ++i) expected[i] = (u32)(start[i] + img[i]);
        for (int threads : {1, 8}) {
            StartEngine(threads);
            // The pass adds in place, so each thread count needs its own copy of the starting
            // sums.
            std::vector<u32> acc = start;
            EXPECT_EQ(MP_MT_CalcStackingPass(c.W, c.H, acc.data(), img.data()), MP_SUCCESS);
            EXPECT_EQ(acc, expected) << c.W << "x" << c.H << " threads " << threads;
        }
    }
}

TEST_F(StackingTest, FullScaleTwiceAndTheWrap) {
    const std::vector<u16> white = Uniform(9, 5, 65535, 65535, 65535);
    std::vector<u32> acc(9 * 5 * 3, 0);
    ASSERT_EQ(MP_MT_CalcStackingPass(9, 5, acc.data(), white.data()), MP_SUCCESS);
    ASSERT_EQ(MP_MT_CalcStackingPass(9, 5, acc.data(), white.data()), MP_SUCCESS);
    // Twice 65535 no longer fits 16 bits, which shows that the sums are kept in full width.
    for (u32 a : acc) ASSERT_EQ(a, 131070u);
    const std::vector<u16> one = Uniform(9, 5, 1, 1, 1);
    std::fill(acc.begin(), acc.end(), 0xFFFFFFFFu);
    ASSERT_EQ(MP_MT_CalcStackingPass(9, 5, acc.data(), one.data()), MP_SUCCESS);
    for (u32 a : acc) ASSERT_EQ(a, 0u);
}

TEST_F(StackingTest, BadArgumentsAndAbortLeaveTheAccumulator) {
    const std::vector<u16> img = NoiseImage<u16>(20 * 10 * 3, 9);
    const std::vector<u32> start = StackAccumulator(img.size(), 4);
    std::vector<u32> acc = start;
    EXPECT_EQ(MP_MT_CalcStackingPass(20, 10, nullptr, img.data()), MP_ZEROPOINTER);
    EXPECT_EQ(MP_MT_CalcStackingPass(20, 10, acc.data(), nullptr), MP_ZEROPOINTER);
    EXPECT_EQ(MP_MT_CalcStackingPass(0, 10, acc.data(), img.data()), MP_NORESOLUTION);
    EXPECT_EQ(MP_MT_CalcStackingPass(20, -1, acc.data(), img.data()), MP_NORESOLUTION);
    MP_UI_SetAbort(1);
    EXPECT_EQ(MP_MT_CalcStackingPass(20, 10, acc.data(), img.data()), MP_ABORTED);
    MP_UI_SetAbort(0);
    // The rejected calls and the aborted one all worked on the same accumulator, so this single
    // check covers them.
    EXPECT_EQ(acc, start);
}

// The abort raised while the bands run: whatever it catches, the accumulator ends either complete
// (the pass finished first) or exactly as it was.
TEST_F(StackingTest, AbortDuringThePassLeavesTheAccumulatorWholeOrUntouched) {
    // The 5.4 million samples give the pass enough running time for an abort to arrive in the
    // middle.
    const int W = 1500, H = 1200;
    const size_t n = (size_t)W * H * 3;
    const std::vector<u16> img = NoiseImage<u16>(n, 21);
    const std::vector<u32> start = StackAccumulator(n, 22);
    std::vector<u32> expected(n);
    for (size_t i = 0; i < n; ++i) expected[i] = (u32)(start[i] + img[i]);
    // On a busy machine the raising thread may not run before a pass ends: the delays are tried
    // again (at most ten rounds) until one abort has been caught.
    int aborted = 0;
    for (int round = 0; round < 10 && aborted == 0; ++round) {
        for (int delayUs : {0, 50, 200, 500, 1000, 2000, 4000}) {
            StartEngine(QThread::idealThreadCount() > 1 ? 8 : 2);
            std::vector<u32> acc = start;
            std::atomic<bool> go{false};
            // The thread waits for the go signal, so its delay counts from just before the pass
            // and not from its own creation.
            std::thread raiser([&] {
                while (!go.load()) std::this_thread::yield();
                std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
                MP_UI_SetAbort(1);
            });
            go.store(true);
            const int rc = MP_MT_CalcStackingPass(W, H, acc.data(), img.data());
            // The join has to come before the flag is cleared. A thread that woke up late would
            // otherwise raise the flag again and abort a pass of the next turn.
            raiser.join();
            MP_UI_SetAbort(0);
            if (rc == MP_ABORTED) {
                ++aborted;
                // An aborted pass may not leave some bands added and others not, since a caller
                // could not tell which samples already count.
                EXPECT_TRUE(acc == start) << "delay " << delayUs;
            } else {
                EXPECT_EQ(rc, MP_SUCCESS);
                EXPECT_TRUE(acc == expected) << "delay " << delayUs;
            }
        }
    }
    // If no abort was ever caught, the untouched case was not tested at all, so the test fails
    // rather than passing on completed runs alone.
    EXPECT_GT(aborted, 0);
}

}  // namespace
