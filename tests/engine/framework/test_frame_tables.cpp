// The shared tables, the float luminance plane, the weight buffer and the sample clamp.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "../filters/filter_test_util.h"
#include "core/mp_simd_level.h"
#include "framework/mp_frame.h"
#include "framework/mp_frame_avx2.h"
#include "framework/mp_spline.h"
#include "test_simd_levels.h"

namespace {

// Compares the engine's table and plane workers, sample clamps, weight buffer, band split, curve
// test and AVX2 helpers with plain scalar expressions or known numbers. Workers take their inputs
// from the global MP_JobContext, so a test fills it before it starts the pass and reads the output
// after the pass returns. The AVX2 helpers are compared bit for bit through small wrappers built
// for that instruction set, behind a processor check. The supersampling flags, the abort flag, the
// SIMD limit and the curve table are engine-wide, so the tests that change them set them back at
// the end.
class FrameTables : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(4); }
};

}  // namespace

TEST_F(FrameTables, ScaledPowTable) {
    // Each entry is (i / 65535)^e times (e / 2 + 1). Entry 32768 with e = 1 gives 0.5000076 x 1.5,
    // and e = 0 gives 1 even at entry 0, since powf(0, 0) is 1.
    const struct {
        float e;
        int i;
        float expect;
    } cases[] = {{0.0f, 0, 1.0f}, {0.0f, 40000, 1.0f}, {2.0f, 65535, 2.0f}, {1.0f, 32768, 0.5000076f * 1.5f},
                 {2.0f, 0, 0.0f}};
    for (const auto& t : cases) {
        MP_JobContext = MP_FilterJobContext{};
        MP_JobContext.f[0] = t.e;
        Params p = FilterParams();
        ASSERT_EQ(MP_FrameTablePass(MP_ScaledPowTableWorker, &p, MP_FrameTableJobs()), MP_SUCCESS);
        EXPECT_NEAR(MP_ValueTable[t.i], t.expect, 1e-5f) << t.e << " " << t.i;
        // The literal above leaves room for rounding, but this compare is exact: the worker has to
        // evaluate the same float expression in the same order.
        EXPECT_EQ(MP_ValueTable[t.i], powf((float)t.i * MP_SAMPLE_SCALE, t.e) * (t.e * 0.5f + 1.0f));
    }
}

TEST_F(FrameTables, FloatPlaneEqualsIntegerLuminance) {
    const int w = 13, h = 9;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 3);
    std::vector<u16> plane((size_t)w * h);
    // No luminance is negative, so a pixel that the worker skips keeps -1 and fails the compare.
    std::vector<float> fplane((size_t)w * h, -1.0f);
    Params p = FilterParams();
    MP_FilterJobContext c{};
    c.width = w;
    c.height = h;
    c.source = src.data();
    c.plane = plane.data();
    c.fplane = fplane.data();
    MP_JobContext = c;
    ASSERT_EQ(MP_FrameOnePass(MP_LuminanceBandWorker, &p, h), MP_SUCCESS);
    ASSERT_EQ(MP_FrameOnePass(MP_LuminanceFloatPlaneWorker, &p, h), MP_SUCCESS);
    for (size_t i = 0; i < plane.size(); ++i) ASSERT_EQ(fplane[i], (float)plane[i] * MP_SAMPLE_SCALE) << i;
    // White is below 1 when the truncated weights sum to less than 16384.
    const std::vector<u16> white = Uniform(1, 1, 65535, 65535, 65535);
    float one = 0.0f;
    c.width = 1;
    c.height = 1;
    c.source = white.data();
    c.fplane = &one;
    MP_JobContext = c;
    ASSERT_EQ(MP_FrameOnePass(MP_LuminanceFloatPlaneWorker, &p, 1), MP_SUCCESS);
    // Each weight is truncated to 14 fraction bits by itself, so the sum can fall short: a sum of
    // 16383 would take white to (65535 x 16383) >> 14 = 65531.
    const int sum = (int)(p.lumr * 16384.0f) + (int)(p.lumg * 16384.0f) + (int)(p.lumb * 16384.0f);
    EXPECT_EQ(one, (float)((65535 * sum) >> 14) * MP_SAMPLE_SCALE);
}

TEST_F(FrameTables, SampleClampTakesNaNToZero) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Scaling truncates: 0.5 x 65535 = 32767.5 gives 32767. NaN needs a result of its own, since
    // converting it to an integer is undefined in C++.
    const struct {
        float v;
        u16 expect;
    } cases[] = {{nan, 0}, {-0.5f, 0}, {0.0f, 0}, {0.5f, 32767}, {1.0f, 65535}, {7.0f, 65535},
                 {std::numeric_limits<float>::infinity(), 65535}, {-std::numeric_limits<float>::infinity(), 0}};
    for (const auto& t : cases) EXPECT_EQ(MP_FrameToSample(t.v), t.expect) << t.v;
    EXPECT_EQ(MP_FrameClamp01(nan), 0.0f);
}

// The eight-lane clamp gives MP_FrameClamp01's bits (a signed zero included) for the values
// around its bounds, the infinities and NaNs.
__attribute__((target("avx2"))) void Clamp01Lanes(const float* in, float* out) {
    _mm256_storeu_ps(out, MP_Avx2Clamp01(_mm256_loadu_ps(in)));
}
TEST_F(FrameTables, LaneClampEqualsTheSampleClampBitForBit) {
    if (!__builtin_cpu_supports("avx2")) GTEST_SKIP() << "no AVX2";
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> v = {std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN(),
                            -inf, inf, -0.0f, 0.0f, 1.0f, -1.0f, std::numeric_limits<float>::denorm_min(),
                            -std::numeric_limits<float>::denorm_min(), std::nextafter(1.0f, 2.0f),
                            std::nextafter(1.0f, 0.0f), 0.5f, 65535.0f, -3.0e38f};
    while (v.size() % 8) v.push_back(0.25f);
    std::vector<float> out(v.size());
    for (size_t i = 0; i < v.size(); i += 8) Clamp01Lanes(&v[i], &out[i]);
    for (size_t i = 0; i < v.size(); ++i) {
        const float want = MP_FrameClamp01(v[i]);
        // The bytes are compared because == holds between -0 and +0 and would hide a lost sign.
        EXPECT_EQ(std::memcmp(&out[i], &want, sizeof(float)), 0) << v[i] << " gave " << out[i];
    }
}

TEST_F(FrameTables, WeightBufferOnlyWithSupersampling) {
    const int w = 8, h = 6;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 9);
    MP_UI_SetSupersampling(0);
    {
        MP_FrameWeightBuffer wb;
        EXPECT_EQ(wb.prepare(0.5f, src.data(), w, h, 6, 6), MP_SUCCESS);
        EXPECT_EQ(wb.data(), nullptr);
    }
    MP_UI_SetSupersampling(0x100 | 0x1000);
    {
        MP_FrameWeightBuffer wb;
        EXPECT_EQ(wb.prepare(0.5f, src.data(), w, h, 6, 6), MP_SUCCESS);
        ASSERT_NE(wb.data(), nullptr);
        // The three weights of a pixel may add up to 32767 at most, the largest signed 16-bit
        // value.
        for (size_t i = 0; i < src.size(); i += 3)
            EXPECT_LE((int)wb.data()[i] + wb.data()[i + 1] + wb.data()[i + 2], 32767);
        MP_UI_SetAbort(1);
        // EXPECT rather than ASSERT, so that a failure here still lets the test go on and lower
        // the abort flag again.
        EXPECT_EQ(wb.prepare(0.5f, src.data(), w, h, 6, 6), MP_ABORTED);
        MP_UI_SetAbort(0);
    }
    MP_UI_SetSupersampling(0);
}

namespace {

std::vector<int> g_frameBandRows;
std::atomic<int> g_frameBands{0};

void frameBandRecorder(TaskFuncParams job) {
    // Bands share no row, so plain increments do here; the band counter is touched by every band
    // and is therefore atomic.
    for (u32 y = job.ystart; y < job.yend; ++y) ++g_frameBandRows[y];
    g_frameBands.fetch_add(1);
}

}  // namespace

// Bands of a run written straight out: bandsPerThread x T, fewer for short images (bands of at
// least 16 rows), never fewer than min(T, height); every row runs once.
TEST_F(FrameTables, PointBandsPerThread) {
    struct Case {
        int threads, height, perThread, bands;
    };
    // 3 threads x 4 asks for 12 bands, but 100 / 16 allows only 6. With 8 threads and 40 rows the
    // 16-row limit would leave 2, so the floor min(8, 40) = 8 wins, and 5 rows give 5 bands of one
    // row.
    const Case cases[] = {{2, 1155, 4, 8}, {2, 1155, 1, 2}, {1, 4000, 1, 1}, {8, 4000, 1, 8},
                          {8, 40, 1, 8},   {8, 5, 1, 5},    {3, 100, 4, 6},  {2, 1, 1, 1}};
    for (const Case& c : cases) {
        SetThreads(c.threads);
        EXPECT_EQ(MP_FramePointBands(c.height, c.perThread), c.bands) << c.threads << " " << c.height;
        g_frameBandRows.assign((size_t)c.height, 0);
        g_frameBands = 0;
        Params p = FilterParams();
        ASSERT_EQ(MP_FrameCompletePasses(frameBandRecorder, &p, c.height, true, 0, c.perThread), MP_SUCCESS);
        EXPECT_EQ(g_frameBands.load(), c.bands);
        EXPECT_EQ(std::count(g_frameBandRows.begin(), g_frameBandRows.end(), 1), c.height);
    }
    SetThreads(8);  // the default: four per thread
    EXPECT_EQ(MP_FramePointBands(1155), 32);
    EXPECT_EQ(MP_FramePointBands(200), 12);
}

// A curve is flat when every entry equals the first bit for bit (also NaN), at every level; one
// entry apart anywhere, even -0 beside +0, makes it not flat.
TEST_F(FrameTables, CurveFlatAtEveryLevel) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float fill;
        int at;  // entry set apart, -1 for none
        float apart;
    };
    // Bits decide, not ==: NaN beside NaN is flat though NaN != NaN, while -0 beside 0 is not flat
    // though the two compare equal. Entries 63 and 64 lie on either side of a 64-entry boundary,
    // where a vector loop could change blocks.
    const Case cases[] = {{0.5f, -1, 0.0f}, {nan, -1, 0.0f}, {0.5f, 65535, 0.25f}, {0.5f, 1, 0.75f},
                          {0.0f, 40000, -0.0f}, {1.0f, 63, 0.999f}, {1.0f, 64, 0.999f},
                          {1.0f, 77, 0.5f},    {1.0f, 50, 0.5f}};
    // The curve is global and the fills below overwrite all of it, so its content is kept here and
    // copied back after the last case.
    std::vector<float> kept(MP_CurveLUT, MP_CurveLUT + MP_CURVELUT_SIZE);
    for (const Case& k : cases) {
        std::fill(MP_CurveLUT, MP_CurveLUT + MP_CURVELUT_SIZE, k.fill);
        if (k.at >= 0) MP_CurveLUT[k.at] = k.apart;
        for (MP_SimdLevel level : TestSimdLevels()) {
            MP_SimdLevelLimit = level;
            EXPECT_EQ(MP_FrameCurveFlat(), k.at < 0) << k.at << " " << (int)level;
        }
        MP_SimdLevelLimit = MP_SimdLevel::AVX512;
    }
    std::copy(kept.begin(), kept.end(), MP_CurveLUT);
}

// MP_Avx2ScaledWordsLo/Hi against a conversion and a product, for every 16-bit word (each word
// once in every lane position of both halves) and the sample scale.
__attribute__((target("avx2,fma"))) void ScaledWordLanes(const u16* words, float scale, float* lo, float* hi) {
    const __m256 k = MP_Avx2WordScaleOf(scale);
    const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(words));
    _mm256_storeu_ps(lo, MP_Avx2ScaledWordsLo(w, k));
    _mm256_storeu_ps(hi, MP_Avx2ScaledWordsHi(w, k));
}
TEST_F(FrameTables, ScaledWordsEqualTheConvertedProductForEveryWord) {
    if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma")) GTEST_SKIP() << "no AVX2 and FMA";
    // Lane j of the results holds word j mod 4 + 8 (j / 4) (lo) or that + 4 (hi).
    constexpr int loWord[8] = {0, 1, 2, 3, 8, 9, 10, 11};
    int wrong = 0;
    // The 16 shifts rotate each group of 16 words through all positions: with first = 32 and shift
    // = 3, w[0] is 35, w[8] is 43 and w[15] is 34. Lane 4 of lo then holds 43 scaled.
    for (int shift = 0; shift < 16; ++shift)
        for (u32 first = 0; first < 65536; first += 16) {
            u16 w[16];
            for (int j = 0; j < 16; ++j) w[j] = (u16)(first + (u32)((j + shift) % 16));
            float lo[8], hi[8];
            ScaledWordLanes(w, MP_SAMPLE_SCALE, lo, hi);
            for (int j = 0; j < 8; ++j) {
                const float wantLo = (float)w[loWord[j]] * MP_SAMPLE_SCALE;
                const float wantHi = (float)w[loWord[j] + 4] * MP_SAMPLE_SCALE;
                // wrong counts each bad lane pair, but only the first five are printed, so a
                // general error does not flood the log with a million lines.
                if (std::memcmp(&lo[j], &wantLo, sizeof(float)) != 0 || std::memcmp(&hi[j], &wantHi, sizeof(float)) != 0)
                    if (++wrong <= 5) ADD_FAILURE() << "word " << w[loWord[j]] << " or " << w[loWord[j] + 4];
            }
        }
    EXPECT_EQ(wrong, 0);
}
