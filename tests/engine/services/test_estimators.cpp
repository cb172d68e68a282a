// The auto-adjust estimators: against plain references of their definitions over a table of
// images, sizes and steps, at 1 and 8 threads; the values of flat and pure-colour images; the
// reduced copy; error codes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

#include "../image_test_util.h"
#include "core/mp_resample.h"
#include "core/mp_settings.h"
#include "core/mp_tasks.h"
#include "services/mp_estimators.h"
#include "test_threads.h"

namespace {

// Recomputes the noise, edge, colour, brightness and window-comparison measures with plain loops
// and holds the engine's results against them. The banded references cut the rows into 64 bands
// whatever the thread count, sum a band into its own slot and add the slots in order, because
// float sums depend on their grouping. The definition test computes its references once and then
// calls the engine at one and eight threads. Thread count and abort flag outlive a single test, so
// the fixture starts with eight threads and resets both afterwards.
class EstimatorTest : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
    void TearDown() override {
        // Without this a raised flag, or the last thread count of a loop, would carry over to
        // later tests in the same process. gtest calls TearDown even after a fatal assertion in
        // the test body.
        MP_UI_SetAbort(0);
        StartEngine(8);
    }
};

constexpr int kEstBands = 64;
const float kEstC = sqrtf(1.5707964f);
// The references multiply by this reciprocal and by 0.33333 where a division would also do.
// Dividing instead can round differently and break the exact comparisons.
constexpr float kEstInv = 1.0f / 65535.0f;

// Holds a reference, so the vector must outlive the view. Pixels are three interleaved samples
// without row padding, and cs() returns the channel sum, at most 196605, with no range check on x
// and y.
struct EstImage {
    const std::vector<u16>& px;
    int W, H;
    int cs(int x, int y) const {
        const size_t i = ((size_t)y * W + x) * 3;
        return px[i] + px[i + 1] + px[i + 2];
    }
};

// Calls f(first, end, band) for the 64 bands over `rows` rows (empty ones included).
void EstForBands(int rows, const std::function<void(int, int, int)>& f) {
    // start moves on only past a band that has rows. With fewer than 64 rows some bands are
    // therefore empty, and the next one continues where the last filled band ended.
    int start = 0;
    for (int i = 1; i <= kEstBands; ++i) {
        const int end = (int)MP_BandEnd(i, kEstBands, 0, 1, rows);
        f(start, end, i - 1);
        if (end > start) start = end;
    }
}

// Sums the absolute response of a 3x3 kernel over interior pixels and scales it. Sampling restarts
// near the first row of a band, so with a step above 1 the visited rows depend on the band limits
// and not on one grid over the image.
float EstRefInterior(const EstImage& im, int step, bool edge) {
    const int s = std::max(step, 1);
    float total = 0.0f;
    EstForBands(im.H, [&](int first, int end, int) {
        float slot = 0.0f;
        if (end > first)
            for (int y = std::max(first, 1); y < std::min(end, im.H - 1); y += s)
                for (int x = 1; x < im.W - 1; x += s) {
                    int v = 0;
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx) {
                            // With edge set the centre weighs 8 and its neighbours -1; otherwise
                            // the weights are 4 in the centre, -2 beside it and 1 in the corners.
                            // Both sets add up to 0, so a flat area gives exactly 0.
                            const int k = edge ? (dx || dy ? -1 : 8) : (dx ? 1 : -2) * (dy ? 1 : -2);
                            v += k * im.cs(x + dx, y + dy);
                        }
                    slot += (float)std::abs(v);
                }
        total += slot;
    });
    // Not the number of samples: 5x5 at step 1 visits 9 pixels but divides by (3 - 2) * (3 - 2) *
    // 6 = 6. Both factors have to be positive for a usable result.
    const int d = ((im.W - 2) / s - 2) * ((im.H - 2) / s - 2) * 6;
    return kEstC * (total * 0.33333f * kEstInv) / (float)d;
}

float EstRefColor(const EstImage& im) {
    float total = 0.0f;
    EstForBands(im.H, [&](int first, int end, int) {
        float slot = 0.0f;
        for (int y = first; y < end; y += 3)
            for (int x = 0; x < im.W; x += 3) {
                const size_t i = ((size_t)y * im.W + x) * 3;
                const int R = im.px[i], G = im.px[i + 1], B = im.px[i + 2];
                const float m = (float)(R + G + B) * 0.33333f;
                // The mean is cut to an integer for the differences but stays a float in the
                // divisor, where the 0.001 keeps a black pixel from giving 0 / 0.
                const int mi = (int)m;
                slot += (float)(std::abs(mi - R) + std::abs(mi - G) + std::abs(mi - B)) / (m + 0.001f);
            }
        total += slot;
    });
    // The pixel count is divided as an integer: 5x5 gives 25 / 9 = 2, and an image of fewer than 9
    // pixels would give 0.
    return total * 0.33333f / (float)(im.W * im.H / 9);
}

float EstRefGamma(const EstImage& im) {
    float total = 0.0f;
    EstForBands(im.H, [&](int first, int end, int) {
        float slot = 0.0f;
        for (int y = first; y < end; y += 2)
            for (int x = 0; x < im.W; x += 2) slot += (float)im.cs(x, y);
        total += slot;
    });
    // Evaluated from left to right in integers: 5x5 gives 2 * 5 / 2 = 5, and a width of 1 gives 0.
    return total * 0.33333f * kEstInv / (float)((im.W / 2) * im.H / 2);
}

// One pass per offset, as the definition reads.
float EstRefCompare(const EstImage& im, int step, int n) {
    const int s = std::max(step, 1), half = n / 2;
    // C counts the centres on one grid over the whole image, before any split into bands, and
    // divides the result of each band alike.
    int C = 0;
    for (int y = half; y < im.H - half; y += s)
        for (int x = half; x < im.W - half; x += s) ++C;
    float total = 0.0f;
    int start = half;
    for (int i = 1; i <= kEstBands; ++i) {
        // The bands cover just the rows whose window fits into the image, shifted down by half.
        // With 5 rows and n = 4 that is row 2 alone.
        const int end = (int)MP_BandEnd(i, kEstBands, 0, 1, im.H - 2 * half) + half;
        if (end <= start) continue;
        float slot = 0.0f;
        for (int dy = -half; dy <= half; ++dy)
            for (int dx = -half; dx <= half; ++dx) {
                if (!dx && !dy) continue;
                float Q = 0.0f;
                for (int y = start; y < end; y += s)
                    for (int x = half; x < im.W - half; x += s) {
                        const float v = (float)(im.cs(x + dx, y + dy) - im.cs(x, y)) * kEstInv * 0.333333f;
                        Q += v * v;
                    }
                // The root is taken per band and offset, and roots do not add up like the sums
                // below them. The 64 bands are thus part of the value itself: another band count
                // would change it by more than rounding.
                slot += sqrtf(Q) / (float)C;
            }
        total += slot;
        start = end;
    }
    return total / (float)(n * n) * 10000.0f;
}

// The noise kernel at step 1 with one running sum and no bands. The divisor equals that of
// EstRefInterior at step 1, but the factor 10 of the noise measure is left to the caller.
float EstRefNoiseOfAll(const EstImage& im) {
    float total = 0.0f;
    for (int y = 1; y <= im.H - 2; ++y)
        for (int x = 1; x <= im.W - 2; ++x) {
            int v = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) v += (dx ? 1 : -2) * (dy ? 1 : -2) * im.cs(x + dx, y + dy);
            total += (float)std::abs(v);
        }
    return kEstC * (total * 0.33333f * kEstInv) / (float)((im.W - 4) * (im.H - 4) * 6);
}

// Gradients with noise and a sharp edge, so every measure has something to find.
std::vector<u16> EstImageOf(int W, int H, uint32_t seed) {
    std::vector<u16> img = NoiseImage<u16>((size_t)W * H * 3, seed, 6000);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            u16* p = &img[((size_t)y * W + x) * 3];
            // Stays below 52000, which leaves room for the noise before the 16-bit cast would
            // wrap. The 12000 added right of the middle makes the sharp edge.
            const int base = (x * 40000 / W) + (x > W / 2 ? 12000 : 0);
            p[0] = (u16)(p[0] + base);
            p[1] = (u16)(p[1] + y * 30000 / H);
            p[2] = (u16)(p[2] + 20000);
        }
    return img;
}

// Compares without any tolerance, so a changed order of additions in the engine can already fail
// here. A NaN fails too, even against a NaN.
void EstExpectBits(float got, float ref, const char* what, int W, int H, int step, int threads) {
    EXPECT_EQ(got, ref) << what << " " << W << "x" << H << " step " << step << " threads " << threads;
}

TEST_F(EstimatorTest, MeasuresFollowTheirDefinitionsAtOneAndEightThreads) {
    // Steps 0 and -2 have to act as 1, and 5x5 has far fewer rows than bands. 9x70 at step 2
    // leaves a width factor of (7 / 2) - 2 = 1.
    struct Case {
        int W, H, step;
    } cases[] = {{5, 5, 1}, {9, 70, 2}, {64, 64, 0}, {131, 97, 3}, {300, 211, -2}, {20, 400, 5}, {600, 500, 2}};
    for (const Case& c : cases) {
        const std::vector<u16> px = EstImageOf(c.W, c.H, (uint32_t)(c.W * 13 + c.H));
        const EstImage im{px, c.W, c.H};
        const float noise = EstRefInterior(im, c.step, false) * 10.0f;
        const float edge = EstRefInterior(im, c.step, true);
        const float colour = EstRefColor(im);
        const float gamma = EstRefGamma(im);
        const float compare7 = EstRefCompare(im, c.step, 7);
        const float compare4 = EstRefCompare(im, c.step, 4);  // n = 4: half 2, 25 offsets over 16
        for (int threads : TestThreadCounts({1, 8})) {
            StartEngine(threads);
            EstExpectBits(MP_EstimateDeNoise(c.W, c.H, px.data(), c.step), noise, "noise", c.W, c.H, c.step, threads);
            EstExpectBits(MP_EstimateSharpen(c.W, c.H, c.step, px.data()), edge, "edge", c.W, c.H, c.step, threads);
            EstExpectBits(MP_EstimateColor(c.W, c.H, px.data()), colour, "colour", c.W, c.H, c.step, threads);
            EstExpectBits(MP_EstimateGamma(c.W, c.H, px.data()), gamma, "gamma", c.W, c.H, c.step, threads);
            // A window of 7 has no centre in the 5x5 image, so that case is checked with n = 4
            // only.
            if (c.W > 6 && c.H > 6)
                EstExpectBits(MP_EstimateSharpenImageCompare(c.W, c.H, c.step, px.data(), 7), compare7, "compare 7",
                              c.W, c.H, c.step, threads);
            EstExpectBits(MP_EstimateSharpenImageCompare(c.W, c.H, c.step, px.data(), 4), compare4, "compare 4", c.W,
                          c.H, c.step, threads);
        }
        // Guards against agreement on nothing: two zeros would pass the comparisons above.
        EXPECT_GT(noise, 0.0f);
        EXPECT_GT(edge, 0.0f);
        EXPECT_GT(compare4, 0.0f);
    }
}

TEST_F(EstimatorTest, FlatAndPureColourImages) {
    const int g = 20000;
    const std::vector<u16> grey = Uniform(30, 24, g, g, g);
    EXPECT_EQ(MP_EstimateDeNoise(30, 24, grey.data(), 2), 0.0f);
    EXPECT_EQ(MP_EstimateSharpen(30, 24, 3, grey.data()), 0.0f);
    EXPECT_EQ(MP_EstimateSharpenImageCompare(30, 24, 1, grey.data(), 7), 0.0f);
    // Colourfulness and brightness: every band samples from its own first row, so the samples fall
    // every third (second) row of the image when the bands are 30 rows high (1920 rows in 64 bands). The mean taken
    // with 0.33333 falls to g - 1: every channel differs by 1.
    const std::vector<u16> tallGrey = Uniform(30, 1920, g, g, g);
    EXPECT_NEAR(MP_EstimateColor(30, 1920, tallGrey.data()), 1.0f / g, 0.01f / g);
    EXPECT_NEAR(MP_EstimateGamma(30, 1920, tallGrey.data()), (float)g / 65535.0f, 1e-5f);
    const std::vector<u16> red = Uniform(30, 1920, 65535, 0, 0);
    // For pure red the mean is 21844.8, cut to 21844, and the differences are 43691 + 21844 +
    // 21844 = 87379, four times the mean.
    EXPECT_NEAR(MP_EstimateColor(30, 1920, red.data()), 4.0f * 0.33333f, 1e-3f);
    // One pixel compares only with itself.
    const std::vector<u16> px = EstImageOf(40, 30, 4);
    EXPECT_EQ(MP_EstimateSharpenImageCompare(40, 30, 1, px.data(), 1), 0.0f);
}

TEST_F(EstimatorTest, StepOneNoiseUsesTheDivisorOfTheReducedCopy) {
    const std::vector<u16> px = EstImageOf(50, 40, 8);
    const EstImage im{px, 50, 40};
    const float all = 10.0f * EstRefNoiseOfAll(im);
    // The engine adds this measure up by bands and the reference in one sum, so they agree only up
    // to float rounding.
    EXPECT_NEAR(MP_EstimateDeNoise(50, 40, px.data(), 1), all, all * 1e-5f);
    // Below the limit the copy is the image itself.
    EXPECT_EQ(MP_EstimateContrast(50, 40, px.data(), 1.0f), EstRefNoiseOfAll(im));
}

TEST_F(EstimatorTest, ContrastMeasuresTheReducedCopy) {
    const int W = 400, H = 300;
    const std::vector<u16> px = EstImageOf(W, H, 11);
    for (float mp : {0.05f, 0.0123f}) {
        // With the limit 0.05 the 120000 pixels must fall to 50000: nine steps of 0.95 give 252.1
        // x 189.1, cut to 252x189. The repeated float product decides the cut size, so a closed
        // formula could miss it by a pixel.
        float w = W, h = H;
        while (w * h > mp * 1000000.0f) w *= 0.95f, h *= 0.95f;
        const int rw = (int)w, rh = (int)h;
        std::vector<u16> reduced((size_t)rw * rh * 3);
        // The reference uses the engine's own resampler, so this test pins the reduced size and
        // the measure, not the resampling.
        MP_ResampleRGB48((float)rw, (float)rh, (float)rw, (float)W, (float)H, 0, 0, (float)W, (float)H, px.data(),
                         reduced.data());
        const float ref = EstRefNoiseOfAll(EstImage{reduced, rw, rh});
        for (int threads : TestThreadCounts({1, 8})) {
            StartEngine(threads);
            EXPECT_EQ(MP_EstimateContrast(W, H, px.data(), mp), ref) << mp << " threads " << threads;
        }
    }
}

TEST_F(EstimatorTest, BadArgumentsGiveErrorCodes) {
    const std::vector<u16> px = EstImageOf(40, 30, 2);
    // The estimators return their error codes through the same float as the measure.
    const float zero = (float)MP_ZEROPOINTER, size = (float)MP_NORESOLUTION;
    // Step 20 on 40x30 makes both divisor factors 1 - 2 = -1, whose product is positive, so the
    // sign of the product alone cannot reveal it. A NaN limit compares false with any size, so a
    // shrink loop by itself would not stop it.
    struct Case {
        const char* what;
        std::function<float()> call;
        float expected;
    } cases[] = {
        {"noise null", [] { return MP_EstimateDeNoise(40, 30, nullptr, 2); }, zero},
        {"noise 4 wide", [&] { return MP_EstimateDeNoise(4, 30, px.data(), 1); }, size},
        {"noise step too large", [&] { return MP_EstimateDeNoise(40, 30, px.data(), 20); }, size},
        {"colour null", [] { return MP_EstimateColor(40, 30, nullptr); }, zero},
        {"colour 2x4", [&] { return MP_EstimateColor(2, 4, px.data()); }, size},
        {"gamma null", [] { return MP_EstimateGamma(40, 30, nullptr); }, zero},
        {"gamma 1 wide", [&] { return MP_EstimateGamma(1, 30, px.data()); }, size},
        {"gamma negative", [&] { return MP_EstimateGamma(-40, 30, px.data()); }, size},
        {"edge null", [] { return MP_EstimateSharpen(40, 30, 3, nullptr); }, zero},
        {"edge 40x3", [&] { return MP_EstimateSharpen(40, 3, 1, px.data()); }, size},
        {"compare null", [] { return MP_EstimateSharpenImageCompare(40, 30, 1, nullptr, 7); }, zero},
        {"compare n 0", [&] { return MP_EstimateSharpenImageCompare(40, 30, 1, px.data(), 0); }, size},
        {"compare n above the size", [&] { return MP_EstimateSharpenImageCompare(40, 30, 1, px.data(), 31); }, size},
        {"contrast null", [] { return MP_EstimateContrast(40, 30, nullptr, 1.0f); }, zero},
        {"contrast limit 0", [&] { return MP_EstimateContrast(40, 30, px.data(), 0.0f); }, size},
        {"contrast limit NaN", [&] { return MP_EstimateContrast(40, 30, px.data(), std::nanf("")); }, size},
        {"contrast reduced to 4", [&] { return MP_EstimateContrast(40, 30, px.data(), 0.00002f); }, size},
    };
    for (const Case& c : cases) EXPECT_EQ(c.call(), c.expected) << c.what;
}

TEST_F(EstimatorTest, TheAbortFlagLeavesNoBandOut) {
    const int W = 300, H = 200;
    const std::vector<u16> px = EstImageOf(W, H, 5);
    // The expected values are taken before the flag goes up; afterwards the same calls must return
    // the same floats and not a partial sum.
    const float noise = MP_EstimateDeNoise(W, H, px.data(), 2);
    const float gamma = MP_EstimateGamma(W, H, px.data());
    const float compare = MP_EstimateSharpenImageCompare(W, H, 1, px.data(), 7);
    MP_UI_SetAbort(1);
    EXPECT_EQ(MP_EstimateDeNoise(W, H, px.data(), 2), noise);
    EXPECT_EQ(MP_EstimateGamma(W, H, px.data()), gamma);
    EXPECT_EQ(MP_EstimateSharpenImageCompare(W, H, 1, px.data(), 7), compare);
    // The reduced copy is made in bands the flag stops: no measure of it.
    EXPECT_EQ(MP_EstimateContrast(W, H, px.data(), 0.01f), (float)MP_ABORTED);
    MP_UI_SetAbort(0);
}

}  // namespace
