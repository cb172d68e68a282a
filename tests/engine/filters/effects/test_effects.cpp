// Colour effect filters (posterise, pop-art, psychedelic, solarise) and the shared effect
// workers (layer blend, power table).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "../filter_test_util.h"
#include "core/mp_simd_level.h"
#include "test_simd_levels.h"
#include "filters/effects/mp_effects.h"
#include "filters/effects/mp_posterize_lanes.h"
#include "framework/mp_frame.h"
#include "framework/mp_frame_avx2.h"
#include "test_threads.h"

namespace {

class Effects : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
    void TearDown() override { MP_UI_SetAbort(0); }
};

struct Effect {
    const char* name;
    FilterDriver driver;
    int comboSlot;
    void (*defaults)(Params*);
};

void effectCurve(Params* p, int slot, float y) {
    for (int i = 0; i < 6; ++i) p->p[slot][2 * i] = 0.2f * (float)i, p->p[slot][2 * i + 1] = y;
}

// The catalogue defaults of the four filters.
const Effect kEffects[] = {
    {"MP_calcPixelPosterize", MP_calcPixelPosterize, 1, [](Params* p) { p->p[0][0] = 0.48f, p->p[1][1] = 100.0f; }},
    {"MP_calcPixelPopart", MP_calcPixelPopart, 5,
     [](Params* p) {
         p->p[0][0] = 0.12f, p->p[1][0] = 0.5f, p->p[2][0] = 0.5f, p->p[3][0] = 0.0f, p->p[4][0] = 1.0f;
         p->p[5][1] = 100.0f;
     }},
    {"MP_calcPixelPsycho", MP_calcPixelPsycho, 4,
     [](Params* p) {
         p->p[0][0] = 0.5f, p->p[1][0] = 0.5f, p->p[2][0] = 0.25f;
         effectCurve(p, 3, 1.0f);
         p->p[4][1] = 100.0f;
     }},
    {"MP_calcPixelColorSolarize", MP_calcPixelColorSolarize, 1, [](Params* p) { p->p[0][0] = 0.2f, p->p[1][1] = 100.0f; }},
};

Params DefaultsOf(const Effect& e) {
    Params p = FilterParams();
    e.defaults(&p);
    return p;
}

std::vector<u16> OnePixel(int w, int h, u16 r, u16 g, u16 b) { return Uniform(w, h, r, g, b); }

// Posterise as the filter describes it, on 16-bit samples.
u16 PosterizeSample(const u16 in[3], int channel, float slider) {
    const float s = (0.3f - 0.3f * slider) * 0.99f + 0.005f;
    const int wr = (int)(0.2125f * 16384.0f), wg = (int)(0.7154f * 16384.0f), wb = (int)(0.0721f * 16384.0f);
    const int l = (wr * in[0] + wg * in[1] + wb * in[2]) >> 14;
    float f = 0.0f;
    if (l > 0) {
        const float x = (float)l / 65535.0f;
        f = (x - fmodf(x, s)) / x * 0.99f + 0.005f;
    }
    return (u16)std::min((float)in[channel] * f, 65535.0f);
}

}  // namespace

TEST_F(Effects, DriverContract) {
    for (const Effect& e : kEffects) {
        SCOPED_TRACE(e.name);
        ExpectDriverContract(e.driver, DefaultsOf(e));
    }
}

TEST_F(Effects, ByNameEqualsTheDriver) {
    const int w = 41, h = 77;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 11);
    for (const Effect& e : kEffects) {
        const Params p = DefaultsOf(e);
        const std::vector<u16> direct = RunDriver(e.driver, w, h, src, p);
        std::vector<u16> out(src.size(), 7);
        Params q = p;
        ASSERT_EQ(MP_ExecuteKernelCPU(e.name, w, h, src.data(), out.data(), 6, 6, &q, -1, 0.0f, 1.0f), MP_SUCCESS)
            << e.name;
        EXPECT_EQ(out, direct) << e.name;
        EXPECT_NE(out, src) << e.name << " changes the picture";
    }
}

TEST_F(Effects, FastWorkerEqualsLayerWorker) {
    const int w = 33, h = 70;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 3);
    for (const Effect& e : kEffects) {
        Params p = DefaultsOf(e);
        const std::vector<u16> fast = RunDriver(e.driver, w, h, src, p);
        p.p[e.comboSlot][1] = 99.9999f;  // the layer worker, with next to no change of its own
        const std::vector<u16> layer = RunDriver(e.driver, w, h, src, p);
        EXPECT_LE(MaxDiff(fast, layer), 1) << e.name;
    }
}

TEST_F(Effects, OpacityZeroKeepsTheSource) {
    const int w = 20, h = 20;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 9);
    for (const Effect& e : kEffects) {
        Params p = DefaultsOf(e);
        p.p[e.comboSlot][1] = 0.0f;
        EXPECT_LE(MaxDiff(RunDriver(e.driver, w, h, src, p), src), 1) << e.name;
    }
}

TEST_F(Effects, PosterizeValues) {
    struct Case {
        u16 r, g, b;
        float slider;
    };
    const Case cases[] = {{0, 0, 0, 0.48f},         {65535, 65535, 65535, 0.48f}, {30000, 20000, 10000, 0.48f},
                          {1000, 64000, 300, 0.0f}, {40000, 40000, 40000, 1.0f},  {12, 7, 65535, 0.7f}};
    for (const Case& c : cases) {
        Params p = FilterParams();
        p.p[0][0] = c.slider;
        p.p[1][1] = 100.0f;
        const std::vector<u16> out = RunDriver(MP_calcPixelPosterize, 4, 3, OnePixel(4, 3, c.r, c.g, c.b), p);
        const u16 in[3] = {c.r, c.g, c.b};
        for (int k = 0; k < 3; ++k) EXPECT_EQ(out[k], PosterizeSample(in, k, c.slider)) << c.r << " " << k;
    }
    // A black pixel stays black.
    Params p = FilterParams();
    p.p[0][0] = 0.3f;
    EXPECT_EQ(RunDriver(MP_calcPixelPosterize, 2, 2, OnePixel(2, 2, 0, 0, 0), p), OnePixel(2, 2, 0, 0, 0));
}

TEST_F(Effects, SolarizeValues) {
    Params p = FilterParams();
    p.p[1][1] = 100.0f;
    // Slider 0: the largest channel becomes 0.999 x the luminance, the ratios stay.
    p.p[0][0] = 0.0f;
    std::vector<u16> out = RunDriver(MP_calcPixelColorSolarize, 3, 3, OnePixel(3, 3, 32768, 16384, 6554), p);
    const float R = 32768 * MP_SAMPLE_SCALE, G = 16384 * MP_SAMPLE_SCALE, B = 6554 * MP_SAMPLE_SCALE;
    const float L = 0.2125f * R + 0.7154f * G + 0.0721f * B;
    EXPECT_NEAR(out[0], 0.999f * L * 65535.0f, 2.0f);
    EXPECT_NEAR((float)out[1] / out[0], G / R, 1e-3f);
    EXPECT_NEAR((float)out[2] / out[0], B / R, 2e-3f);
    // Slider at its maximum: white folds to nearly black (t = 1.999 -> 0.001).
    p.p[0][0] = 1.0f;
    out = RunDriver(MP_calcPixelColorSolarize, 3, 3, OnePixel(3, 3, 65535, 65535, 65535), p);
    EXPECT_NEAR(out[0], 0.001f * 65535.0f, 3.0f);
    EXPECT_EQ(out[0], out[2]);
    // Black stays black.
    EXPECT_EQ(RunDriver(MP_calcPixelColorSolarize, 2, 2, OnePixel(2, 2, 0, 0, 0), p), OnePixel(2, 2, 0, 0, 0));
}

TEST_F(Effects, PsychedelicValues) {
    Params p = FilterParams();
    p.p[0][0] = 0.75f;  // a quarter turn
    p.p[1][0] = 0.5f;   // no saturation shift
    p.p[2][0] = 0.0f;   // no colour distance
    effectCurve(&p, 3, 1.0f);
    p.p[4][1] = 100.0f;
    // Red turned by 90 degrees: sector 1 at f = 0.5 gives (0.5, 1, 0).
    std::vector<u16> out = RunDriver(MP_calcPixelPsycho, 4, 4, OnePixel(4, 4, 65535, 0, 0), p);
    EXPECT_NEAR(out[0], 32767.0f, 2.0f);
    EXPECT_NEAR(out[1], 65535.0f, 1.0f);
    EXPECT_EQ(out[2], 0);
    // An all-zero masking curve returns the source.
    effectCurve(&p, 3, 0.0f);
    const std::vector<u16> src = NoiseImage<u16>(16 * 16 * 3, 4);
    EXPECT_LE(MaxDiff(RunDriver(MP_calcPixelPsycho, 16, 16, src, p), src), 1);
    // Black stays black whatever the shifts.
    effectCurve(&p, 3, 1.0f);
    p.p[1][0] = 1.0f;
    EXPECT_EQ(RunDriver(MP_calcPixelPsycho, 2, 2, OnePixel(2, 2, 0, 0, 0), p), OnePixel(2, 2, 0, 0, 0));
}

TEST_F(Effects, PopartValues) {
    Params p = FilterParams();
    p.p[0][0] = 0.0f;  // one copy
    p.p[1][0] = 0.5f, p.p[2][0] = 0.5f, p.p[3][0] = 0.0f, p.p[4][0] = 1.0f;
    p.p[5][1] = 100.0f;
    // Red turned by -144 degrees: hue 216, sector 3 at f = 0.6 gives (0, 0.4, 1), then the
    // luminance steps of width 0.005 (red's luminance 0.2125 lies half a step above one).
    std::vector<u16> out = RunDriver(MP_calcPixelPopart, 8, 8, OnePixel(8, 8, 65535, 0, 0), p);
    const float x = (float)(int)(0.2125f * 65535.0f) / 65535.0f;
    const float g = (x - fmodf(x, 0.005f)) / x * 0.99f + 0.005f;
    EXPECT_EQ(out[0], 0);
    EXPECT_NEAR(out[1], 0.4f * g * 65535.0f, 2.0f);
    EXPECT_NEAR(out[2], g * 65535.0f, 2.0f);
    EXPECT_EQ(RunDriver(MP_calcPixelPopart, 8, 8, OnePixel(8, 8, 0, 0, 0), p), OnePixel(8, 8, 0, 0, 0));
    // Ten copies per row and column: the copies differ by their hue turn, each a small image.
    p.p[0][0] = 1.0f;
    p.p[3][0] = 1.0f;
    const int w = 100, h = 60;
    std::vector<u16> src((size_t)w * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            u16* px = &src[((size_t)y * w + x) * 3];
            px[0] = (u16)(600 * x), px[1] = (u16)(1000 * y), px[2] = 20000;
        }
    out = RunDriver(MP_calcPixelPopart, w, h, src, p);
    EXPECT_NE(std::vector<u16>(out.begin(), out.begin() + 3), std::vector<u16>(out.begin() + 30, out.begin() + 33));
}

TEST_F(Effects, WithoutScratchNothingIsWritten) {
    const std::vector<u16> src = NoiseImage<u16>(10 * 10 * 3, 2);
    std::vector<std::vector<u16>> expected;
    for (const Effect& e : kEffects) {
        int rc = 0;
        expected.push_back(RunDriver(e.driver, 10, 10, src, DefaultsOf(e), &rc, 7));
        ASSERT_EQ(rc, MP_SUCCESS) << e.name;
    }
    // Every output block of the frame is taken: a driver that needs one fails and writes
    // nothing; a point filter on two buffers needs none and gives its full result.
    MP_FrameScope a, b, c, d;
    for (size_t k = 0; k < std::size(kEffects); ++k) {
        const Effect& e = kEffects[k];
        int rc = 0;
        const std::vector<u16> out = RunDriver(e.driver, 10, 10, src, DefaultsOf(e), &rc, 7);
        if (rc == MP_SUCCESS) {
            EXPECT_EQ(out, expected[k]) << e.name;
        } else {
            EXPECT_EQ(rc, MP_OUTOFMEMORY) << e.name;
            EXPECT_EQ(out, std::vector<u16>(src.size(), 7)) << e.name;
        }
    }
}

TEST_F(Effects, PowTable) {
    for (int threads : TestThreadCounts({1, 8})) {
        StartEngine(threads);
        for (float e : {1.0f, 2.2f, 0.45f}) {
            Params p = FilterParams();
            MP_JobContext = MP_FilterJobContext{};
            MP_JobContext.f[0] = e;
            ASSERT_EQ(MP_FrameTablePass(MP_PowTableWorker, &p, MP_FrameAllThreadJobs()), MP_SUCCESS);
            EXPECT_EQ(MP_FloatTable[0], 0.0f);
            EXPECT_FLOAT_EQ(MP_FloatTable[65535], 1.0f);
            for (int i : {1, 1000, 32768, 65534})
                EXPECT_FLOAT_EQ(MP_FloatTable[i], powf((float)i / 65535.0f, e)) << e << " " << i;
        }
    }
}

TEST_F(Effects, LayerBlendWorker) {
    const int w = 16, h = 70;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 21);
    const std::vector<u16> fx = NoiseImage<u16>((size_t)w * h * 3, 22);
    struct Case {
        int mode;
        float opacity;
    };
    for (const Case c : {Case{0, 1.0f}, Case{0, 0.5f}, Case{0, 0.0f}}) {
        std::vector<u16> results[2];
        for (int t = 0; t < 2; ++t) {
            StartEngine(t == 0 ? 1 : 8);
            Params p = FilterParams();
            std::vector<u16> out = src;  // in place: the output is the source
            MP_FilterJobContext ctx{};
            ctx.width = w, ctx.height = h, ctx.params = &p, ctx.geometrySlot = 6;
            ctx.source = out.data(), ctx.prepared = fx.data(), ctx.destination = out.data();
            ctx.blendMode = c.mode, ctx.opacity = c.opacity;
            MP_JobContext = ctx;
            ASSERT_EQ(MP_FrameRowPasses(MP_EffectLayerBlendWorker, &p, h, 0), MP_SUCCESS);
            results[t] = out;
        }
        EXPECT_EQ(results[0], results[1]);
        for (size_t i = 0; i < src.size(); i += 7) {
            const float expected = (1.0f - c.opacity) * src[i] + c.opacity * fx[i];
            EXPECT_NEAR(results[0][i], expected, 1.5f) << c.opacity;
        }
    }
}

namespace {

// Solarise as the filter describes it, on one pixel (0..1 floats, in the filter's order).
void SolarizeReference(const u16 in[3], float slider, const Params& p, u16 out[3]) {
    const float s[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
    const float k = slider * 5.0f + 0.999f;
    const float L = p.lumr * s[0] + p.lumg * s[1] + p.lumb * s[2];
    float t = L * k;
    if (t >= 2.0f) t -= 2.0f;
    if (t >= 2.0f) t -= 2.0f;
    float f[3] = {s[0], s[1], s[2]};
    if (t > 0.0f && L > 0.0f) {
        if (t > 1.0f) t = 2.0f - t;
        const float u = 1.0f / std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2] + 0.001f);
        const float r = u * s[0], g = u * s[1], b = u * s[2];
        t = t / std::max(r, std::max(g, b));
        f[0] = t * r, f[1] = t * g, f[2] = t * b;
    }
    for (int c = 0; c < 3; ++c) out[c] = (u16)(std::clamp(f[c], 0.0f, 1.0f) * 65535.0f);
}

// Posterise with any luminance weights: the fixed-point luminance limited to 0..65535.
u16 PosterizeWeighted(const u16 in[3], int channel, float slider, const Params& p) {
    const float s = (0.3f - 0.3f * slider) * 0.99f + 0.005f;
    const int wr = (int)(p.lumr * 16384.0f), wg = (int)(p.lumg * 16384.0f), wb = (int)(p.lumb * 16384.0f);
    const int l = std::clamp((wr * in[0] + wg * in[1] + wb * in[2]) >> 14, 0, 65535);
    float f = 0.0f;
    if (l > 0) {
        const float x = (float)l / 65535.0f;
        f = (x - fmodf(x, s)) / x * 0.99f + 0.005f;
    }
    return (u16)std::min((float)in[channel] * f, 65535.0f);
}

// Noise with every sample range: black, white, grey and saturated pixels mixed in.
std::vector<u16> EffectsPinImage(int w, int h) {
    std::vector<u16> v = NoiseImage<u16>((size_t)w * h * 3, 29);
    for (size_t i = 0; i + 2 < v.size(); i += 3 * 7) v[i] = v[i + 1] = v[i + 2] = 0;
    for (size_t i = 3; i + 2 < v.size(); i += 3 * 11) v[i] = v[i + 1] = v[i + 2] = 65535;
    for (size_t i = 6; i + 2 < v.size(); i += 3 * 13) v[i + 1] = v[i + 2] = 0;
    for (size_t i = 9; i + 2 < v.size(); i += 3 * 17) v[i] = v[i + 1] = v[i + 2] = (u16)(i * 7);
    return v;
}

}  // namespace

// Posterise and solarise on their fast path equal the plain per-pixel definitions bit for bit,
// whatever the slider (preset values outside 0..1 included), the luminance weights, the
// image width (rows that do not fill a vector of 8 or 16 pixels), the thread count and the
// vector loops (none, eight lanes, sixteen lanes where the processor has them).
TEST_F(Effects, PosterizeAndSolarizeFastPathsEqualTheDefinitionsBitForBit) {
    struct Weights {
        float r, g, b;
    };
    // Green alone: the image's pixels without green and blue (red kept at any level) have a
    // luminance of 0 and keep their samples.
    const Weights weights[] = {
        {0.2125f, 0.7154f, 0.0721f}, {0.299f, 0.587f, 0.114f}, {0.6f, 0.6f, 0.6f}, {0.0f, 1.0f, 0.0f}};
    const float sliders[] = {0.0f, 0.2f, 0.48f, 0.9999f, 1.0f, 1.3f, -0.4f};
    // 64 x 1 and 33 x 2: four lane sets of 16, the fewest the deepest pipelined loop fills, without and
    // with a rest; 7 x 9: three sets and a rest of 15.
    const int sizes[][2] = {{67, 45}, {83, 5}, {16, 3}, {40, 2}, {8, 3}, {5, 2}, {1, 1}, {64, 1}, {33, 2}, {7, 9}};
    struct Case {
        int w, h;
        Params p;
        std::vector<u16> src, posterized, solarized;
        std::string name;
    };
    std::vector<Case> cases;
    for (const auto& size : sizes)
        for (const Weights& wt : weights)
            for (const float slider : sliders) {
                Case c{size[0], size[1], FilterParams(), EffectsPinImage(size[0], size[1]), {}, {}, {}};
                c.p.lumr = wt.r, c.p.lumg = wt.g, c.p.lumb = wt.b;
                c.p.p[0][0] = slider;
                c.p.p[1][1] = 100.0f;
                c.posterized.resize(c.src.size());
                c.solarized.resize(c.src.size());
                for (size_t i = 0; i < c.src.size(); i += 3) {
                    for (int k = 0; k < 3; ++k) c.posterized[i + k] = PosterizeWeighted(&c.src[i], k, slider, c.p);
                    SolarizeReference(&c.src[i], slider, c.p, &c.solarized[i]);
                }
                c.name = std::to_string(c.w) + "x" + std::to_string(c.h) + " slider " + std::to_string(slider) +
                         " weights " + std::to_string(wt.r);
                cases.push_back(std::move(c));
            }
    for (const int threads : TestThreadCounts({1, 8})) {
        SetThreads(threads);
        for (const MP_SimdLevel level : TestSimdLevels()) {
            MP_SimdLevelLimit = level;
            const std::string where =
                " threads " + std::to_string(threads) + " level " + std::to_string((int)level);
            for (const Case& c : cases) {
                EXPECT_EQ(RunDriver(MP_calcPixelPosterize, c.w, c.h, c.src, c.p), c.posterized) << c.name << where;
                EXPECT_EQ(RunDriverInPlace(MP_calcPixelPosterize, c.w, c.h, c.src, c.p), c.posterized) << c.name << where;
                EXPECT_EQ(RunDriver(MP_calcPixelColorSolarize, c.w, c.h, c.src, c.p), c.solarized) << c.name << where;
                EXPECT_EQ(RunDriverInPlace(MP_calcPixelColorSolarize, c.w, c.h, c.src, c.p), c.solarized)
                    << c.name << where;
            }
        }
        MP_SimdLevelLimit = MP_SimdLevel::AVX512;
    }
    SetThreads(8);
}

// Posterise gives every luminance (0..65535, from red alone) its defined factor on every loop:
// the sixteen-lane loop computes the factors instead of reading the table for steps from
// 2^-20 to 1e30 (the slider's range, steps beyond it, steps where x / s lands on an integer),
// other steps go through the table; a width of 4099 leaves three pixels after the lane sets.
TEST_F(Effects, PosterizeGivesEveryLuminanceItsFactor) {
    const int w = 4099, h = 16;
    std::vector<u16> src((size_t)w * h * 3);
    for (int i = 0; i < w * h; ++i) {
        src[3 * i] = (u16)(i & 0xFFFF);
        src[3 * i + 1] = 65535;
        src[3 * i + 2] = (u16)((i * 7919) & 0xFFFF);
    }
    std::vector<float> sliders;
    for (int k = 0; k <= 100; k += 5) sliders.push_back((float)k / 100.0f);
    // Steps 1/3, 0.25 and 1/7 (x / s an integer at some entries), about 2^-20, 1e-7 (below the
    // computed range), 2 and 1e31 (one step), and negative.
    for (const float s : {1.0f / 3.0f, 0.25f, 1.0f / 7.0f, 0x1p-20f, 1e-7f, 2.0f, 1e31f, -0.01f})
        sliders.push_back((0.3f - (s - 0.005f) / 0.99f) / 0.3f);
    // Slider values whose step has one luminance where the first guess of the eight-lane step
    // count is one too many (the rows must keep its correction there), beside the default's step,
    // which has none.
    for (const float slider : {0.0064f, 0.155f, 0.2035f, 0.48f}) sliders.push_back(slider);
    for (const float slider : sliders) {
        Params p = FilterParams();
        p.lumr = 1.0f, p.lumg = 0.0f, p.lumb = 0.0f;
        p.p[0][0] = slider;
        p.p[1][1] = 100.0f;
        std::vector<u16> expected(src.size());
        for (size_t i = 0; i < src.size(); ++i) expected[i] = PosterizeWeighted(&src[i - i % 3], (int)(i % 3), slider, p);
        for (const int threads : TestThreadCounts({1, 8})) {
            SetThreads(threads);
            for (const MP_SimdLevel level : TestSimdLevels()) {
                MP_SimdLevelLimit = level;
                const std::vector<u16> out = RunDriver(MP_calcPixelPosterize, w, h, src, p);
                int wrong = 0, first = -1;
                for (size_t i = 0; i < src.size(); ++i)
                    if (out[i] != expected[i] && wrong++ == 0) first = (int)i;
                EXPECT_EQ(wrong, 0) << "slider " << slider << " level " << (int)level << " threads " << threads
                                    << ", first at sample " << first;
            }
            MP_SimdLevelLimit = MP_SimdLevel::AVX512;
        }
    }
    SetThreads(8);
}

// Solarise gives every red, green and blue sample (0..65535 each, in one image of 65,569
// pixels) its defined result on every loop, for the slider's range and values beyond it, with
// weights for which the sixteen-lane loop folds through the fraction of the halved product
// (the usual ones, one channel alone, a tiny weight of 2^-60) and with weights for which it
// cannot (white's luminance times the factor at 6 or more, a weight below 2^-60, a negative one).
TEST_F(Effects, SolarizeGivesEverySampleItsResult) {
    const int w = 4099, h = 16;
    std::vector<u16> src((size_t)w * h * 3);
    for (int i = 0; i < w * h; ++i) {
        src[3 * i] = (u16)(i & 0xFFFF);
        src[3 * i + 1] = (u16)((i * 7919) & 0xFFFF);
        src[3 * i + 2] = (u16)(((unsigned)i * 104729u + 12345u) & 0xFFFF);
    }
    struct Weights {
        float r, g, b;
    };
    const Weights weights[] = {{0.2125f, 0.7154f, 0.0721f}, {0.0f, 1.0f, 0.0f}, {0.6f, 0.6f, 0x1p-60f},
                               {0.6f, 0.6f, 0.6f},          {0.3f, 0.6f, 1e-20f}, {0.5f, 0.6f, -0.1f}};
    std::vector<float> sliders;
    for (int k = 0; k <= 10; ++k) sliders.push_back((float)k / 10.0f);
    sliders.push_back(1.3f);
    sliders.push_back(-0.4f);
    for (const Weights& wt : weights)
        for (const float slider : sliders) {
            Params p = FilterParams();
            p.lumr = wt.r, p.lumg = wt.g, p.lumb = wt.b;
            p.p[0][0] = slider;
            p.p[1][1] = 100.0f;
            std::vector<u16> expected(src.size());
            for (size_t i = 0; i < src.size(); i += 3) SolarizeReference(&src[i], slider, p, &expected[i]);
            for (const int threads : TestThreadCounts({1, 8})) {
                SetThreads(threads);
                for (const MP_SimdLevel level : TestSimdLevels()) {
                    MP_SimdLevelLimit = level;
                    const std::vector<u16> out = RunDriver(MP_calcPixelColorSolarize, w, h, src, p);
                    int wrong = 0, first = -1;
                    for (size_t i = 0; i < src.size(); ++i)
                        if (out[i] != expected[i] && wrong++ == 0) first = (int)i;
                    EXPECT_EQ(wrong, 0) << "slider " << slider << " weights " << wt.r << " " << wt.g << " " << wt.b
                                        << " level " << (int)level << " threads " << threads
                                        << ", first at sample " << first;
                }
                MP_SimdLevelLimit = MP_SimdLevel::AVX512;
            }
        }
    SetThreads(8);
}

// The posterise table equals its definition with fmodf at every entry, for the steps of the
// slider's range, steps outside it (preset values) and steps at which the table degenerates,
// with the sixteen-lane loop and without it.
TEST_F(Effects, PosterizeTableEqualsItsDefinitionEverywhere) {
    std::vector<float> steps;
    for (int k = 0; k <= 100; ++k) steps.push_back((0.3f - 0.3f * ((float)k / 100.0f)) * 0.99f + 0.005f);
    for (float s : {0.48f, 0.12345f, 1.0f / 3.0f, 0.5f, 1.0f, 2.5f, 1e-4f, 3e-9f, -0.0841f, -0.3f, 0.0f})
        steps.push_back(s);
    for (int threads : TestThreadCounts({1, 8})) {
        for (const bool wide : {true, false}) {
            MP_SimdLevelLimit = wide ? MP_SimdLevel::AVX512 : MP_SimdLevel::AVX2;
            StartEngine(threads);
            for (const float s : steps) {
                Params p = FilterParams();
                MP_JobContext = MP_FilterJobContext{};
                MP_JobContext.f[0] = s;
                ASSERT_EQ(MP_FrameTablePass(MP_PosterizeTableWorker, &p, MP_FrameAllThreadJobs()), MP_SUCCESS);
                EXPECT_EQ(MP_FloatTable[0], 0.0f);
                int wrong = 0, first = -1, large = 0;
                for (int i = 1; i < 65536; ++i) {
                    const float x = (float)i / 65535.0f;
                    const float expected = (x - fmodf(x, s)) / x * 0.99f + 0.005f;
                    const bool same = std::isnan(expected) ? std::isnan(MP_FloatTable[i])
                                                           : std::memcmp(&expected, &MP_FloatTable[i], sizeof(float)) == 0;
                    if (!same && wrong++ == 0) first = i;
                    if (MP_FloatTable[i] >= 1.0f) ++large;
                }
                EXPECT_EQ(wrong, 0) << "step " << s << ", first at entry " << first << (wide ? " wide" : "");
                // The sixteen-lane loop leaves out the limit at 65535: no factor reaches 1.
                EXPECT_EQ(large, 0) << "step " << s;
            }
        }
    }
    MP_SimdLevelLimit = MP_SimdLevel::AVX512;
}

// Solarise on runs of four to nine lane sets of 16 (one row, so one band per run on any number of
// threads: the fewest sets the pipelined loop takes, with an even and an odd count of turns, and
// rests of 0 to 15 pixels) and on a 2-row image split in bands, with black pixels in some sets
// only: sets whose lanes are all scaled and sets with kept lanes follow each other in either order.
TEST_F(Effects, SolarizeRunsOfFourSetsAndMoreEqualTheDefinition) {
    const int sizes[][2] = {{64, 1}, {79, 1}, {80, 1}, {95, 1}, {96, 1}, {113, 1}, {144, 1}, {159, 1}, {211, 2}};
    for (const auto& size : sizes) {
        const int w = size[0], h = size[1];
        std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 31);
        for (const int px : {16 * 1 + 3, 16 * 2, 16 * 5 + 15, 16 * 6 + 7, 16 * 9 + 1, 16 * 13 + 2})
            if (px < w * h) src[3 * px] = src[3 * px + 1] = src[3 * px + 2] = 0;
        for (const float slider : {0.2f, 0.7f}) {
            Params p = FilterParams();
            p.p[0][0] = slider;
            p.p[1][1] = 100.0f;
            std::vector<u16> expected(src.size());
            for (size_t i = 0; i < src.size(); i += 3) SolarizeReference(&src[i], slider, p, &expected[i]);
            for (const int threads : TestThreadCounts({1, 8})) {
                SetThreads(threads);
                for (const MP_SimdLevel level : TestSimdLevels()) {
                    MP_SimdLevelLimit = level;
                    const std::string where = std::to_string(w) + "x" + std::to_string(h) + " slider " +
                                              std::to_string(slider) + " threads " + std::to_string(threads) +
                                              " level " + std::to_string((int)level);
                    EXPECT_EQ(RunDriver(MP_calcPixelColorSolarize, w, h, src, p), expected) << where;
                    EXPECT_EQ(RunDriverInPlace(MP_calcPixelColorSolarize, w, h, src, p), expected) << where;
                }
                MP_SimdLevelLimit = MP_SimdLevel::AVX512;
            }
        }
    }
    SetThreads(8);
}

// Posterise picks its sixteen-lane loop by the luminance weights: weights none below 0 and
// together at most 1 go through the loop without the luminance limit, others through the limited
// one. Weights on both sides of that line (together exactly 1 with white pixels, one step over,
// a negative weight, a single channel, each channel with its own weight) equal the definition,
// in place and on two buffers, on 1 and 8 threads and every vector level.
TEST_F(Effects, PosterizeWeightsOnBothSidesOfTheUnlimitedLoopEqualTheDefinition) {
    struct Weights {
        float r, g, b;
    };
    const Weights weights[] = {{0.5f, 0.25f, 0.25f},      {0.5f, 0.25f, 0.2501f}, {1.2f, -0.3f, 0.1f},
                               {0.0f, 0.0f, 1.0f},        {0.0f, 1.0f, 0.0f},     {0.1f, 0.3f, 0.6f},
                               {0.6f, 0.3f, 0.1f}};
    const int w = 67, h = 9;
    const std::vector<u16> src = EffectsPinImage(w, h);
    for (const Weights& wt : weights)
        for (const float slider : {0.48f, 0.95f}) {
            Params p = FilterParams();
            p.lumr = wt.r, p.lumg = wt.g, p.lumb = wt.b;
            p.p[0][0] = slider;
            p.p[1][1] = 100.0f;
            std::vector<u16> expected(src.size());
            for (size_t i = 0; i < src.size(); ++i)
                expected[i] = PosterizeWeighted(&src[i - i % 3], (int)(i % 3), slider, p);
            const std::string name = "weights " + std::to_string(wt.r) + " " + std::to_string(wt.g) + " " +
                                     std::to_string(wt.b) + " slider " + std::to_string(slider);
            for (const int threads : TestThreadCounts({1, 8})) {
                SetThreads(threads);
                for (const MP_SimdLevel level : TestSimdLevels()) {
                    MP_SimdLevelLimit = level;
                    const std::string where =
                        " threads " + std::to_string(threads) + " level " + std::to_string((int)level);
                    EXPECT_EQ(RunDriver(MP_calcPixelPosterize, w, h, src, p), expected) << name << where;
                    EXPECT_EQ(RunDriverInPlace(MP_calcPixelPosterize, w, h, src, p), expected) << name << where;
                }
                MP_SimdLevelLimit = MP_SimdLevel::AVX512;
            }
        }
    SetThreads(8);
}

namespace {

// The eight-lane x and factor of every luminance 0..65535 for step s, against x = l / 65535 and
// the table in MP_FloatTable (made for s): the number of entries that differ (the first few
// reported). At l = 0 the lanes give a NaN factor where the table holds 0. The factor times 2^23
// of the sample products (MP_PosterizeScaledFactorOf8) must be the factor's bits times 2^23.
__attribute__((target("avx2,fma"))) int posterizeLaneMismatches(float s) {
    const __m256 vs = _mm256_set1_ps(s), inv = _mm256_set1_ps(MP_PosterizeInverseUp(s));
    int bad = 0;
    for (int l0 = 0; l0 < 65536; l0 += 8) {
        alignas(32) float X[8], F[8], S[8];
        const __m256i l = _mm256_add_epi32(_mm256_set1_epi32(l0), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        const __m256 x = MP_PosterizeX8(_mm256_cvtepi32_ps(l));
        _mm256_store_ps(X, x);
        _mm256_store_ps(F, MP_PosterizeFactor8(x, vs, inv));
        _mm256_store_ps(S, MP_PosterizeScaledFactorOf8(MP_PosterizeQuotient8(MP_PosterizeStepProduct8(x, vs, inv), x)));
        for (int k = 0; k < 8; ++k) {
            const int l = l0 + k;
            const float ex = (float)l / 65535.0f, scaled = F[k] * 0x1p23f;
            const bool sameX = std::memcmp(&ex, &X[k], sizeof(float)) == 0;
            const bool sameF =
                l == 0 ? std::isnan(F[k]) : std::memcmp(&MP_FloatTable[l], &F[k], sizeof(float)) == 0;
            const bool sameS = l == 0 ? std::isnan(S[k]) : std::memcmp(&scaled, &S[k], sizeof(float)) == 0;
            if ((!sameX || !sameF || !sameS) && ++bad <= 5)
                ADD_FAILURE() << "step " << s << " luminance " << l << ": x " << X[k] << " factor " << F[k]
                              << " scaled " << S[k] << " instead of " << ex << ", " << MP_FloatTable[l];
        }
    }
    return bad;
}

// Every word 0..65535 times factor f by MP_Avx2ScaledWordsLo/Hi (f given times 2^23)
// against the word converted to float times f: the number of products whose bits differ (NaN
// products only compared as NaN), the first few reported.
__attribute__((target("avx2,fma"))) int posterizeScaledWordMismatches(float f) {
    const __m256 sf = _mm256_set1_ps(f * 0x1p23f);
    int bad = 0;
    for (int w0 = 0; w0 < 65536; w0 += 16) {
        // Words w0..w0 + 15 in the order the two halves' unpacks take them: Lo gives words 0..3
        // and 8..11, Hi words 4..7 and 12..15.
        const __m256i w = _mm256_add_epi16(_mm256_set1_epi16((short)w0),
                                           _mm256_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
        alignas(32) float lo[8], hi[8];
        _mm256_store_ps(lo, MP_Avx2ScaledWordsLo(w, sf));
        _mm256_store_ps(hi, MP_Avx2ScaledWordsHi(w, sf));
        for (int j = 0; j < 16; ++j) {
            const int word = w0 + j, lane = (j & 3) + 4 * (j >> 3);
            const float got = (j & 4) ? hi[lane] : lo[lane], expected = (float)word * f;
            const bool same = std::isnan(expected) ? std::isnan(got) : std::memcmp(&got, &expected, sizeof(float)) == 0;
            if (!same && ++bad <= 5)
                ADD_FAILURE() << "factor " << f << " word " << word << ": " << got << " instead of " << expected;
        }
    }
    return bad;
}

}  // namespace

// The eight-lane loop computes each pixel's factor instead of reading the table: for every
// luminance, x and the factor equal the table's bits for the steps of the slider's range (in
// thousandths), steps where x / s lands on integers or just above, steps spread evenly in
// their exponent over the computed range, and the ends of that range.
TEST_F(Effects, PosterizeLaneFactorsEqualTheTableForEveryLuminance) {
    if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma")) GTEST_SKIP() << "no AVX2 and FMA";
    std::vector<float> steps;
    for (int k = 0; k <= 1000; ++k) steps.push_back((0.3f - 0.3f * ((float)k / 1000.0f)) * 0.99f + 0.005f);
    // 2^-20 to 2^4 in 192 steps of 2^(1/8), each with its next float.
    for (int k = 0; k <= 192; ++k) {
        const float s = std::ldexp(std::exp2((float)(k % 8) / 8.0f), k / 8 - 20);
        steps.push_back(s);
        steps.push_back(std::nextafter(s, 2.0f * s));
    }
    for (const float s : {1.0f / 3.0f, 0.25f, 1.0f / 7.0f, 0.5f, 1.0f, 2.5f, 0.12345f, 1e-4f, 0x1p-20f, 1e30f})
        steps.push_back(s);
    // Steps where x RN(1 / s) rounds below an integer that x / s reaches (at luminance 19668,
    // 39321 and 19275): the lanes' inverse of s is rounded up so that the count cannot fall short.
    for (const float s : {0x1.335134p-2f, 1.0f / 105.0f, 0x1.5a85acp-11f}) steps.push_back(s);
    for (const float s : steps) {
        Params p = FilterParams();
        MP_JobContext = MP_FilterJobContext{};
        MP_JobContext.f[0] = s;
        ASSERT_EQ(MP_FrameTablePass(MP_PosterizeTableWorker, &p, MP_FrameAllThreadJobs()), MP_SUCCESS);
        EXPECT_EQ(posterizeLaneMismatches(s), 0) << "step " << s;
    }
}

// The eight-lane rows leave out the step count's correction only for steps where no luminance
// needs it: steps with such a luminance (from slider values and the steps 1/3 and 1/7) are
// found, the default's step and others without one pass.
TEST_F(Effects, PosterizeCountCorrectionIsLeftOutOnlyWhereNoLuminanceNeedsIt) {
    if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma")) GTEST_SKIP() << "no AVX2 and FMA";
    const auto stepOf = [](float slider) { return (0.3f - 0.3f * slider) * 0.99f + 0.005f; };
    const struct {
        float step;
        bool needsNone;
    } cases[] = {{stepOf(0.0064f), false}, {stepOf(0.155f), false}, {stepOf(0.2035f), false},
                 {1.0f / 3.0f, false},     {1.0f / 7.0f, false},     {stepOf(0.48f), true},
                 {stepOf(0.0f), true},     {stepOf(1.0f), true},     {0.25f, true},
                 {0.5f, true},             {1.0f, true},             {0x1p-20f, true}};
    for (const auto& c : cases) EXPECT_EQ(MP_PosterizeCountsNeedNoCorrection(c.step), c.needsNone) << c.step;
}

// The eight-lane loop multiplies each sample by its factor in one fused operation on the word
// under the exponent of 1 and the factor times 2^23: for every word the product equals the
// converted word times the factor, for the factors of the catalogue default's step at every
// 193rd luminance, the ends of the factors' range (0.005 and the largest below 1), a factor at
// the end of each binade and a NaN (a black pixel).
TEST_F(Effects, PosterizeScaledWordProductsEqualTheConvertedProducts) {
    if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma")) GTEST_SKIP() << "no AVX2 and FMA";
    Params p = FilterParams();
    MP_JobContext = MP_FilterJobContext{};
    MP_JobContext.f[0] = (0.3f - 0.3f * 0.48f) * 0.99f + 0.005f;
    ASSERT_EQ(MP_FrameTablePass(MP_PosterizeTableWorker, &p, MP_FrameAllThreadJobs()), MP_SUCCESS);
    std::vector<float> factors;
    for (int l = 1; l < 65536; l += 193) factors.push_back(MP_FloatTable[l]);
    for (const float f : {0.005f, std::nextafter(1.0f, 0.0f), std::nextafter(0.5f, 0.0f), std::nextafter(0.25f, 0.0f),
                          std::nextafter(0.0078125f, 0.0f), 0.5f, std::nanf("")})
        factors.push_back(f);
    for (const float f : factors) EXPECT_EQ(posterizeScaledWordMismatches(f), 0) << "factor " << f;
}
