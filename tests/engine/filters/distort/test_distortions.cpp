// The distortion frame, its sine table and the polar and planar distortions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "../filter_test_util.h"
#include "core/mp_simd_level.h"
#include "test_simd_levels.h"
#include "filters/distort/mp_distort.h"
#include "filters/distort/mp_distort_lanes.h"
#include "framework/mp_drivers.h"

namespace {

class Distort : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
};

struct Distortion {
    const char* name;
    FilterDriver driver;
    int comboSlot, regionSlot;
    std::vector<float> defaults;  // p[k][0] of the sliders
    int centreSlot;               // -1: none
};

const Distortion kDistortions[] = {
    {"MP_calcPixelRotate", MP_calcPixelRotate, 4, 5, {0.5f, 0.5f, 0.0f}, 3},
    {"MP_calcPixelHorizon", MP_calcPixelHorizon, 3, 4, {0.5f, 0.0f}, 2},
    {"MP_calcPixelTwirl", MP_calcPixelTwirl, 4, 5, {0.5f, 0.55f, 0.0f}, 3},
    {"MP_calcPixelScissor", MP_calcPixelScissor, 4, 5, {0.5f, 0.5f, 0.0f}, 3},
    {"MP_calcPixelStretch", MP_calcPixelStretch, 4, 5, {0.5f, 0.5f, 0.0f}, 3},
    {"MP_calcPixelAddFrame", MP_calcPixelAddFrame, 2, 3, {0.9f}, 1},
    {"MP_calcPixelPerspective", MP_calcPixelPerspective, 4, 5, {0.5f, 0.5f, 0.0f}, 3},
    {"MP_calcPixelTrapez", MP_calcPixelTrapez, 4, 5, {0.5f, 0.5f, 0.5f, 0.5f}, -1},
    {"MP_calcPixelLensCorrection", MP_calcPixelLensCorrection, 2, 3, {0.5f}, 1},
    {"MP_calcPixelChromaticMove", MP_calcPixelChromaticMove, 5, 6, {0.3f, 1.0f, 0.0f, 0.0f}, 4},
};

Params Defaults(const Distortion& d) {
    Params p = FilterParams();
    for (size_t k = 0; k < d.defaults.size(); ++k) p.p[k][0] = d.defaults[k];
    if (d.centreSlot >= 0) p.p[d.centreSlot][0] = p.p[d.centreSlot][1] = 0.5f;
    p.p[d.comboSlot][1] = 100.0f;
    return p;
}

const Distortion& Find(FilterDriver f) {
    for (const Distortion& d : kDistortions)
        if (d.driver == f) return d;
    return kDistortions[0];
}

TEST_F(Distort, SineTableOfOneTurnIn65535Steps) {
    ASSERT_EQ(MP_FillSineTable(), MP_SUCCESS);
    const float* t = MP_SineTable();
    EXPECT_EQ(t[0], 0.0f);
    EXPECT_NEAR(t[16384], 1.0f, 1e-6);
    EXPECT_NEAR(t[65535], 0.0f, 1e-6);
    for (int i : {1, 1000, 30000, 50000}) EXPECT_NEAR(t[i], std::sin(2.0 * M_PI * i / 65535.0), 2e-6) << i;
    // 1 band equals many, and the lookup wraps negative angles and several turns.
    std::vector<float> many(t, t + 65536);
    ASSERT_EQ(MP_FillSineTable(MP_SineTableWorker, 1), MP_SUCCESS);
    EXPECT_EQ(std::vector<float>(t, t + 65536), many);
    EXPECT_NEAR(MP_SinLookup(-0.5f), -MP_SinLookup(0.5f), 1e-3);
    EXPECT_NEAR(MP_SinLookup(0.5f + 4.0f * 3.1415927f), MP_SinLookup(0.5f), 1e-3);
    EXPECT_NEAR(MP_CosLookup(0.0f), 1.0f, 1e-6);
    ASSERT_EQ(MP_FillSineTable(MP_RotateSineTableWorker, 3), MP_SUCCESS);
    for (int i : {1, 1000, 30000, 50000}) EXPECT_NEAR(t[i], many[i], 1e-6) << i;
}

TEST_F(Distort, NeutralPlanarSlidersKeepTheSourceBitForBit) {
    const int w = 23, h = 17;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 3);
    for (FilterDriver f : {MP_calcPixelScissor, MP_calcPixelStretch, MP_calcPixelPerspective, MP_calcPixelTrapez}) {
        const Distortion& d = Find(f);
        int rc = 1;
        EXPECT_EQ(RunDriver(d.driver, w, h, src, Defaults(d), &rc), src) << d.name;
        EXPECT_EQ(rc, MP_SUCCESS);
    }
}

TEST_F(Distort, RotationAtBothSliderEndsGivesOnePicture) {
    const int w = 40, h = 30;
    std::vector<u16> src((size_t)w * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) src[((size_t)y * w + x) * 3 + c] = (u16)(x * 1200 + y * 700 + c * 100);
    Params p = Defaults(Find(MP_calcPixelRotate));
    p.p[0][0] = 0.0f;
    const std::vector<u16> left = RunDriver(MP_calcPixelRotate, w, h, src, p);
    p.p[0][0] = 1.0f;
    const std::vector<u16> right = RunDriver(MP_calcPixelRotate, w, h, src, p);
    // The two angles differ by a full turn; the table index may round one step apart.
    EXPECT_LE(MaxDiff(left, right), 8);
    // Half a turn about the centre: pixel (10, 8) shows about source (30, 22).
    const size_t o = ((size_t)8 * w + 10) * 3;
    EXPECT_NEAR(left[o], src[((size_t)22 * w + 30) * 3], 1200);
}

TEST_F(Distort, HorizonTurnsTenDegreesAtItsEnds) {
    const int w = 41, h = 41;
    std::vector<u16> src((size_t)w * h * 3, 0);
    for (int x = 0; x < w; ++x)
        for (int c = 0; c < 3; ++c) src[((size_t)20 * w + x) * 3 + c] = 60000;  // a horizontal line
    Params p = Defaults(Find(MP_calcPixelHorizon));
    p.p[0][0] = 1.0f;
    const std::vector<u16> out = RunDriver(MP_calcPixelHorizon, w, h, src, p);
    // At 18 pixels right of the centre the line sits tan(10 deg) x 18 = 3.2 rows off.
    int best = 0, row = -1;
    for (int y = 0; y < h; ++y)
        if (out[((size_t)y * w + 38) * 3] > best) best = out[((size_t)y * w + 38) * 3], row = y;
    EXPECT_EQ(std::abs(row - 20), 3);
}

TEST_F(Distort, TwirlWithoutTwistIsTheSlightZoom) {
    const int w = 30, h = 30;
    std::vector<u16> src((size_t)w * h * 3);
    for (size_t i = 0; i < src.size(); ++i) src[i] = (u16)((i / 3 % w) * 1000 + (i / 3 / w) * 500);
    Params p = Defaults(Find(MP_calcPixelTwirl));
    p.p[1][0] = 0.5f;
    const std::vector<u16> twirl = RunDriver(MP_calcPixelTwirl, w, h, src, p);
    Params q = Defaults(Find(MP_calcPixelAddFrame));
    q.p[0][0] = 1.0f;  // only the factor 0.9995 remains
    const std::vector<u16> zoom = RunDriver(MP_calcPixelAddFrame, w, h, src, q);
    // The same mapping up to the table's angle steps.
    EXPECT_LE(MaxDiff(twirl, zoom), 8);
    p.p[1][0] = 1.0f;
    p.previewscalingfactor = 0.01f;  // a strong twist: -0.5 radians per pixel
    EXPECT_GT(MaxDiff(RunDriver(MP_calcPixelTwirl, w, h, src, p), zoom), 1000);
}

TEST_F(Distort, AddFrameShrinksIntoABlackBorder) {
    const int w = 40, h = 20;
    const std::vector<u16> src = Uniform(w, h, 30000, 20000, 10000);
    Params p = Defaults(Find(MP_calcPixelAddFrame));
    p.p[0][0] = 0.0f;  // 50 %
    const std::vector<u16> out = RunDriver(MP_calcPixelAddFrame, w, h, src, p);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[((size_t)10 * w + 20) * 3], 30000);
    EXPECT_EQ(out[((size_t)10 * w + 9) * 3], 0);
    EXPECT_EQ(out[((size_t)10 * w + 11) * 3], 30000);
}

TEST_F(Distort, ShearHorizontalAtOne) {
    // A row one picture-height below the centre samples half a picture-width to the right.
    const int w = 20, h = 10;
    std::vector<u16> src((size_t)w * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) src[((size_t)y * w + x) * 3] = (u16)(x * 1000);
    Params p = Defaults(Find(MP_calcPixelScissor));
    p.p[0][0] = 1.0f;
    p.p[3][1] = 0.0f;  // centre on the top row
    const std::vector<u16> out = RunDriver(MP_calcPixelScissor, w, h, src, p);
    // Row 4: dy = 4, sx = x + 4 x 2 x 0.5.
    EXPECT_EQ(out[((size_t)4 * w + 3) * 3], 7000);
    EXPECT_EQ(out[((size_t)4 * w + 17) * 3], 0) << "outside: black";
}

TEST_F(Distort, LensCorrectionAtTheCentreBlackensTheLastRowAndColumn) {
    const int w = 14, h = 9;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 11);
    const std::vector<u16> out = RunDriver(MP_calcPixelLensCorrection, w, h, src,
                                           Defaults(Find(MP_calcPixelLensCorrection)));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                const size_t i = ((size_t)y * w + x) * 3 + c;
                EXPECT_EQ(out[i], (x == w - 1 || y == h - 1) ? 0 : src[i]) << x << "," << y;
            }
    // A 1 x 1 picture is black.
    int rc = 1;
    EXPECT_EQ(RunDriver(MP_calcPixelLensCorrection, 1, 1, {9, 9, 9}, Defaults(Find(MP_calcPixelLensCorrection)),
                        &rc),
              (std::vector<u16>{0, 0, 0}));
}

TEST_F(Distort, LensCorrectionEnds) {
    const int w = 40, h = 30;
    const std::vector<u16> src = Uniform(w, h, 20000, 20000, 20000);
    Params p = Defaults(Find(MP_calcPixelLensCorrection));
    p.p[0][0] = 0.0f;  // barrel: the corners draw from outside
    std::vector<u16> out = RunDriver(MP_calcPixelLensCorrection, w, h, src, p);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[((size_t)15 * w + 20) * 3], 20000);
    p.p[0][0] = 1.0f;  // pincushion: the frame stays filled
    out = RunDriver(MP_calcPixelLensCorrection, w, h, src, p);
    EXPECT_EQ(out[0], 20000);
}

TEST_F(Distort, EqualChromaticSlidersGiveNoFringes) {
    const int w = 30, h = 20;
    std::vector<u16> src((size_t)w * h * 3);
    for (size_t i = 0; i < src.size(); i += 3) src[i] = src[i + 1] = src[i + 2] = (u16)((i / 3) * 97 % 65536);
    Params p = Defaults(Find(MP_calcPixelChromaticMove));
    p.p[1][0] = p.p[2][0] = p.p[3][0] = 0.4f;
    std::vector<u16> out = RunDriver(MP_calcPixelChromaticMove, w, h, src, p);
    for (size_t i = 0; i < out.size(); i += 3) {
        EXPECT_EQ(out[i], out[i + 1]);
        EXPECT_EQ(out[i], out[i + 2]);
    }
    p.p[1][0] = 1.0f;
    out = RunDriver(MP_calcPixelChromaticMove, w, h, src, p);
    int fringes = 0;
    for (size_t i = 0; i < out.size(); i += 3) fringes += out[i] != out[i + 1];
    EXPECT_GT(fringes, 0);
}

TEST_F(Distort, RegionWeightZeroKeepsTheRoundTrip) {
    const int w = 33, h = 21;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 6);
    for (const Distortion& d : kDistortions) {
        Params p = Defaults(d);
        p.p[0][0] = 0.2f;
        p.p[d.comboSlot][1] = 99.0f;  // the region-weighted worker
        CentreRegion(&p, d.regionSlot);
        const std::vector<u16> out = RunDriver(d.driver, w, h, src, p);
        for (int c = 0; c < 3; ++c) {
            const u16 v = src[c];
            EXPECT_EQ(out[c], (u16)(v * 1.5259022e-5f * 65535.0f)) << d.name;
        }
    }
}

TEST_F(Distort, ContractOfEveryDistortion) {
    for (const Distortion& d : kDistortions) {
        SCOPED_TRACE(d.name);
        Params p = Defaults(d);
        p.p[0][0] = 0.3f;
        ExpectDriverContract(d.driver, p);
        p.p[d.comboSlot][0] = 3.0f;
        p.p[d.comboSlot][1] = 60.0f;
        ExpectDriverContract(d.driver, p);
    }
}

TEST_F(Distort, RunByNameThroughTheDispatcherAndTheManager) {
    const int w = 19, h = 13;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 17);
    for (const Distortion& d : kDistortions) {
        Params p = Defaults(d);
        p.p[0][0] = 0.3f;
        const std::vector<u16> direct = RunDriver(d.driver, w, h, src, p);
        std::vector<u16> a(src.size(), 1), b(src.size(), 1);
        Params q = p;
        ASSERT_EQ(MP_ExecuteKernelCPU(d.name, w, h, src.data(), a.data(), 6, 6, &q, -1, 0.0f, 1.0f), MP_SUCCESS);
        EXPECT_EQ(a, direct) << d.name;
        q = p;
        ASSERT_EQ(OpenCLManager::instance()->executeKernel(d.name, w, h, src.data(), b.data(), 6, 6, &q, -1, 0.0f,
                                                           1.0f, 1, 1),
                  MP_SUCCESS)
            << d.name;
        if (MP_IsKernelActive(d.name, &p)) {
            EXPECT_EQ(b, direct) << d.name;
        }
    }
}

}  // namespace

namespace {

// Every `step`-th float from `from` to `to` (bit patterns) through MP_LogLanes16 against logf; the
// first mismatches are reported.
MP_DISTORT_AVX512 int distortLogSweep(unsigned from, unsigned to, unsigned step) {
    alignas(64) unsigned in[16];
    alignas(64) float out[16];
    int bad = 0;
    for (unsigned long long u = from; u < to;) {
        for (int k = 0; k < 16; ++k, u += step) in[k] = (unsigned)(u < to ? u : from);
        _mm512_store_ps(out, MP_LogLanes16(_mm512_castsi512_ps(_mm512_load_si512(in))));
        for (int k = 0; k < 16; ++k) {
            float x;
            std::memcpy(&x, &in[k], sizeof x);
            const float want = logf(x);
            if (std::memcmp(&want, &out[k], sizeof want) != 0 && !(std::isnan(want) && std::isnan(out[k])) &&
                ++bad <= 5)
                ADD_FAILURE() << std::hexfloat << x << ": " << out[k] << " instead of " << want;
        }
    }
    return bad;
}

}  // namespace

// The perspective's sixteen-lane logarithm gives the library's bits: every float of [1/2, 2), where
// its arguments lie, and a spread over all floats (zeros, subnormals, negatives, infinities, NaNs).
TEST_F(Distort, LogLanesGiveTheLibrarysBits) {
    if (!MP_CpuHasAVX512()) GTEST_SKIP() << "no AVX-512";
    ASSERT_TRUE(MP_LogLanesMatchLibrary());
    EXPECT_EQ(distortLogSweep(0x3f000000u, 0x40000000u, 1u), 0);
    EXPECT_EQ(distortLogSweep(0u, 0xffffffffu, 4099u), 0);
}

namespace {

// MP_DistortSample16 of sixteen positions (x0 + k dx, y0 + k dy; lane `nanLane` NaN in x) and the
// lanes `live`, against the clamped sampler: the number of samples that differ (lanes not live
// must come out 0).
MP_DISTORT_AVX512 int distortSampleCompare(const std::vector<u16>& img, int W, int H, float x0, float y0, float dx,
                                           float dy, __mmask16 live, int nanLane) {
    alignas(64) float xs[16], ys[16];
    for (int k = 0; k < 16; ++k) {
        xs[k] = k == nanLane ? std::nanf("") : x0 + dx * (float)k;
        ys[k] = y0 + dy * (float)k;
    }
    const __m512 sx = _mm512_load_ps(xs), sy = _mm512_load_ps(ys);
    __m512i got[3], want[3];
    MP_DistortSample16(sx, sy, W, H, img.data(), live, got);
    MP_SampleBilinearRGB16Clamp16(sx, sy, W, H, img.data(), want);
    int bad = 0;
    for (int c = 0; c < 3; ++c)
        bad += __builtin_popcount(_mm512_cmpneq_epi32_mask(got[c], _mm512_maskz_mov_epi32(live, want[c])));
    return bad;
}

}  // namespace

// The distortions' sampler at and beyond the picture's edges, on an image of exactly W x H pixels
// (the address sanitizer sees any read past it): blocks wholly or partly past the right side or
// the last row, far and NaN positions, and some lanes not live give the clamped samples.
TEST_F(Distort, SamplerBeyondThePictureGivesTheClampedSamples) {
    if (!MP_CpuHasAVX512()) GTEST_SKIP() << "no AVX-512";
    const int W = 37, H = 11;
    std::vector<u16> img((size_t)W * H * 3);
    for (size_t i = 0; i < img.size(); ++i) img[i] = (u16)((i * 2654435761u) >> 11);
    struct Case {
        float x0, y0, dx, dy;
        __mmask16 live;
        int nanLane;
    };
    const Case cases[] = {
        {2.3f, 3.4f, 1.1f, 0.13f, 0xFFFF, -1},   // inside, across three rows
        {30.6f, 9.2f, 0.9f, 0.05f, 0xFFFF, -1},  // over the right side and the last row
        {38.5f, 4.5f, 1.0f, 0.0f, 0xFFFF, -1},   // wholly past the right side
        {45.0f, 4.5f, 0.7f, 0.1f, 0x0FF0, -1},   // far past it, some lanes live
        {3.5f, 10.6f, 1.0f, 0.02f, 0xFFFF, -1},  // on and below the last row
        {3.5f, 14.0f, 1.0f, 0.0f, 0xFFFF, -1},   // wholly below
        {1e10f, 2.5f, 1.0f, 0.0f, 0xFFFF, -1},   // far beyond any int
        {-1e10f, 2.5f, 1.0f, 0.0f, 0x00F1, -1},
        {4.2f, 2.5f, 1.0f, 0.0f, 0xFFFF, 0},     // the first lane NaN
        {4.2f, 2.5f, 1.0f, 0.0f, 0x8001, 15},    // the last lane NaN
    };
    for (const Case& c : cases)
        EXPECT_EQ(distortSampleCompare(img, W, H, c.x0, c.y0, c.dx, c.dy, c.live, c.nanLane), 0)
            << c.x0 << ", " << c.y0 << " live " << c.live;
}

// The turns' sine-table workers give the frame's workers' entries bit for bit at every vector
// level, on bands that split the sixteens (3 bands of 65536 entries).
TEST_F(Distort, TurnSineTablesEqualTheScalarOnes) {
    const MP_SimdLevel saved = MP_SimdLevelLimit;
    float* t = MP_ValueTable;
    for (const bool rotation : {false, true}) {
        ASSERT_EQ(MP_FillSineTable(rotation ? MP_RotateSineTableWorker : MP_SineTableWorker, 1), MP_SUCCESS);
        const std::vector<float> want(t, t + 65536);
        for (const MP_SimdLevel level : TestSimdLevels()) {
            MP_SimdLevelLimit = level;
            std::fill(t, t + 65536, -2.0f);
            ASSERT_EQ(MP_FillSineTable(rotation ? MP_TurnSineTableWorker<true> : MP_TurnSineTableWorker<false>, 3),
                      MP_SUCCESS);
            EXPECT_EQ(std::memcmp(t, want.data(), 65536 * sizeof(float)), 0)
                << (rotation ? "rotation" : "one turn") << " at level " << (int)level;
        }
    }
    MP_SimdLevelLimit = saved;
}
