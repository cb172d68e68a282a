// Glow gradient field and Kirlian glow.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "../filter_test_util.h"
#include "filters/glow/mp_glowfield.h"
#include "framework/mp_drivers.h"

namespace {

class Glow : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
};

Params FieldParams(int r) {
    Params p = FilterParams();
    MP_CalcCircularKernelRows(r, &p);
    return p;
}

std::vector<u16> Field(int w, int h, const std::vector<u16>& src, int r) {
    Params p = FieldParams(r);
    std::vector<u16> field((size_t)w * h * 3, 1);
    std::vector<float> plane((size_t)w * h);
    EXPECT_EQ(MP_GlowGradientField(w, h, src.data(), field.data(), plane.data(), r, &p), MP_SUCCESS);
    return field;
}

TEST_F(Glow, WeightTables) {
    MP_FillGradientWeights(4);
    EXPECT_EQ(MP_GradientSignedWeights[500], 0.0f);
    EXPECT_FLOAT_EQ(MP_GradientSignedWeights[501], 2.0f);
    EXPECT_FLOAT_EQ(MP_GradientSignedWeights[496], -4.0f / 5.0f);
    EXPECT_FLOAT_EQ(MP_GradientAbsWeights[496], 4.0f / 5.0f);
}

TEST_F(Glow, UniformPicturesGiveAFlatField) {
    struct Case {
        int w, h;
        u16 grey;
    } cases[] = {{9, 7, 30000}, {9, 7, 0}, {1, 1, 20000}, {1, 5, 40000}};
    for (const Case& c : cases) {
        const std::vector<u16> f = Field(c.w, c.h, Uniform(c.w, c.h, c.grey, c.grey, c.grey), 3);
        // About 32767: the float centre luminance and the fixed-point plane differ slightly, which
        // a one-sided window at the border turns into a tiny gradient.
        for (size_t i = 0; i < f.size(); i += 3) {
            EXPECT_NEAR(f[i], 32767, 40) << c.w << "x" << c.h;
            EXPECT_NEAR(f[i + 1], 32767, 4);
            EXPECT_NEAR(f[i + 2], 32767, 40);
        }
    }
}

TEST_F(Glow, FieldPointsDownTheSlopeAndSaturatesAtEdges) {
    const int w = 20, h = 12;
    std::vector<u16> ramp((size_t)w * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) ramp[((size_t)y * w + x) * 3 + c] = (u16)(60000 - x * 2000);
    const std::vector<u16> f = Field(w, h, ramp, 3);
    const size_t mid = ((size_t)6 * w + 10) * 3;
    EXPECT_GT(f[mid], 32767) << "luminance falls towards larger x";
    EXPECT_EQ(f[mid + 2], 32767);
    // Border and interior agree on a uniform ramp (the clipped weights normalise).
    EXPECT_NEAR(f[((size_t)6 * w + 0) * 3], f[mid], 100);
    // 1 thread equals all threads.
    SetThreads(1);
    EXPECT_EQ(Field(w, h, ramp, 3), f);
    SetThreads(8);
}

// Four sums at `in` through the eight-lane mix's conversion to doubles.
__attribute__((target("avx2"))) void SumsToDoubles4(const u64* in, double* out) {
    _mm256_storeu_pd(out, MP_GlowSumsToDouble4(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in))));
}

// The glow's eight-lane mix converts the accumulator's sums to doubles four at a time: each must
// round as the scalar conversion does, past 2^53 too (ties, the largest sums).
TEST_F(Glow, SumsConvertToDoublesAsOneAtATime) {
    if (!__builtin_cpu_supports("avx2")) GTEST_SKIP() << "no AVX2";
    std::vector<u64> sums = {0, 1, 16777216, (1ull << 52) - 1, 1ull << 52, (1ull << 53) - 1, 1ull << 53,
                             (1ull << 53) + 1, (1ull << 53) + 3, (1ull << 54) + 2, (1ull << 54) + 6,
                             0x8000000080000000ull, 0x80000000000003ffull, 0x8000000000000400ull,
                             0x8000000000000c00ull, ~0ull, ~0ull - 1024, 0xffffffffull, 0x100000000ull};
    u64 r = 0x9e3779b97f4a7c15ull;
    for (int k = 0; k < 4000; ++k) {
        r = r * 6364136223846793005ull + 1442695040888963407ull;
        sums.push_back(r >> (k % 64));  // every magnitude
    }
    while (sums.size() % 4) sums.push_back(0xffff);
    for (size_t i = 0; i < sums.size(); i += 4) {
        double d[4];
        SumsToDoubles4(&sums[i], d);
        for (int l = 0; l < 4; ++l) {
            const double want = (double)sums[i + l];
            EXPECT_EQ(std::memcmp(&d[l], &want, sizeof want), 0) << std::hex << sums[i + l];
        }
    }
}

Params Kirlian() {
    Params p = FilterParams();
    const float v[7] = {0.4f, 0.5f, 0.35f, 1.0f, 1.0f, 0.5f, 0.0f};
    for (int k = 0; k < 7; ++k) p.p[k][0] = v[k];
    p.p[7][2] = p.p[7][3] = p.p[7][4] = 1.0f;
    p.p[8][1] = 100.0f;
    MP_CalcCircularKernelRows(12, &p);
    return p;
}

std::vector<u16> Disc(int w, int h) {
    std::vector<u16> v((size_t)w * h * 3, 8000);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((x - w / 2) * (x - w / 2) + (y - h / 2) * (y - h / 2) < 64)
                for (int c = 0; c < 3; ++c) v[((size_t)y * w + x) * 3 + c] = 50000;
    return v;
}

TEST_F(Glow, UniformPictureGivesTheSmoothedPictureTimesOriginal) {
    const int w = 30, h = 20;
    const std::vector<u16> src = Uniform(w, h, 30000, 20000, 10000);
    for (float original : {1.0f, 0.5f, 0.0f}) {
        Params p = Kirlian();
        p.p[3][0] = original;
        int rc = 1;
        const std::vector<u16> out = RunDriver(MP_calcPixelKirlian, w, h, src, p, &rc);
        ASSERT_EQ(rc, MP_SUCCESS);
        for (int c = 0; c < 3; ++c) {
            const float s = (float)src[c] * 1.5259022e-5f * original;
            EXPECT_NEAR(out[c], (int)(s * 65535.0f), 2) << original;
        }
    }
}

TEST_F(Glow, StreaksAddGlowAroundContrasts) {
    const int w = 48, h = 40;
    const std::vector<u16> src = Disc(w, h);
    Params p = Kirlian();
    p.p[3][0] = 0.0f;  // only the glow on black
    const std::vector<u16> out = RunDriver(MP_calcPixelKirlian, w, h, src, p);
    int lit = 0;
    for (u16 v : out) lit += v > 0;
    EXPECT_GT(lit, 0);
}

TEST_F(Glow, KirlianContract) {
    Params p = Kirlian();
    ExpectDriverContract(MP_calcPixelKirlian, p, 37, 150);
    p.p[5][0] = 0.9f;  // curved streaks with unrest
    p.p[6][0] = 0.5f;
    p.p[4][0] = 0.2f;
    ExpectDriverContract(MP_calcPixelKirlian, p, 37, 150);
    p.p[8][0] = 3.0f;
    p.p[8][1] = 60.0f;
    CentreRegion(&p, 9);
    ExpectDriverContract(MP_calcPixelKirlian, p, 37, 150);
}

TEST_F(Glow, PreviewFactorZeroIsGuarded) {
    const int w = 20, h = 16;
    Params p = Kirlian();
    p.previewscalingfactor = 0.0f;
    int rc = 1;
    const std::vector<u16> out = RunDriver(MP_calcPixelKirlian, w, h, Disc(w, h), p, &rc);
    EXPECT_EQ(rc, MP_SUCCESS);
}

TEST_F(Glow, OversizedRadiiStayInsideTheTables) {
    // A preset far beyond the slider: the gradient radius would pass the 1001-entry tables.
    const int w = 40, h = 30;
    Params p = Kirlian();
    p.previewscalingfactor = 60.0f;
    for (auto& v : p.lx) v = 32000;  // kernel rows of an oversized radius
    int rc = 1;
    RunDriver(MP_calcPixelKirlian, w, h, Disc(w, h), p, &rc);
    EXPECT_EQ(rc, MP_SUCCESS);
}

TEST_F(Glow, RunByName) {
    const int w = 24, h = 20;
    const std::vector<u16> src = Disc(w, h);
    Params p = Kirlian();
    const std::vector<u16> direct = RunDriver(MP_calcPixelKirlian, w, h, src, p);
    std::vector<u16> a(src.size(), 1);
    Params q = p;
    ASSERT_EQ(MP_ExecuteKernelCPU("MP_calcPixelKirlian", w, h, src.data(), a.data(), 6, 6, &q, -1, 0.0f, 1.0f),
              MP_SUCCESS);
    // The dispatcher refills the kernel rows for the kernel's own radius: compare with a direct
    // run on the rows it computes.
    Params r = p;
    MP_CalcCircularKernelRows(std::max((int)(std::max((int)(r.previewscalingfactor * 25.0f), 1) *
                                             r.unit_kernel_multiplier),
                                       1),
                              &r);
    EXPECT_EQ(a, RunDriver(MP_calcPixelKirlian, w, h, src, r));
    std::vector<u16> b(src.size(), 1);
    q = p;
    ASSERT_EQ(OpenCLManager::instance()->executeKernel("MP_calcPixelKirlian", w, h, src.data(), b.data(), 6, 6, &q,
                                                       -1, 0.0f, 1.0f, 1, 1),
              MP_SUCCESS);
    // The manager stores its own kernel-size multiplier first; two runs agree.
    std::vector<u16> b2(src.size(), 2);
    q = p;
    ASSERT_EQ(OpenCLManager::instance()->executeKernel("MP_calcPixelKirlian", w, h, src.data(), b2.data(), 6, 6, &q,
                                                       -1, 0.0f, 1.0f, 1, 1),
              MP_SUCCESS);
    EXPECT_EQ(b, b2);
    (void)direct;
}

}  // namespace
