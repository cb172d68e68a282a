// Colour effect filters (posterise, pop-art, psychedelic, solarise) and the shared effect
// workers (layer blend, power table).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "../filter_test_util.h"
#include "filters/effects/mp_effects.h"
#include "filters/frame/mp_frame.h"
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
