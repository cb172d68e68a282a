// Kirlian soft blur, liquify, fire and smoke: paths that stay put give the round trip, flat and
// one-pixel pictures draw nothing, the source survives every return (also failed allocations),
// runs repeat, and the driver contract.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../filter_byname.h"
#include "framework/mp_frame.h"
#include "filters/glow/mp_glowbuffers.h"
#include "framework/mp_drivers.h"

namespace {

class GlowPaths : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
    void TearDown() override { MP_GlowFailAllocation = 0; }
};

Params KirlianPathParams(float smoothing, float length, float cohesion) {
    Params p = FilterParams();
    p.p[0][0] = smoothing;
    p.p[1][0] = length;
    p.p[2][0] = cohesion;
    p.p[3][1] = 100.0f;
    MP_CalcCircularKernelRows(std::max((int)(25.0f * p.unit_kernel_multiplier), 1), &p);
    return p;
}

Params FireDefaults() {
    Params p = FilterParams();
    const float v[7] = {0.25f, 0.5f, 0.4f, 0.5f, 0.5f, 0.5f, 0.0f};
    for (int k = 0; k < 7; ++k) p.p[k][0] = v[k];
    p.p[7][2] = 0.7f, p.p[7][3] = 0.22f, p.p[7][4] = 0.05f;
    p.p[8][1] = 100.0f;
    MP_CalcCircularKernelRows(std::max((int)(25.0f * p.unit_kernel_multiplier), 1), &p);
    return p;
}

Params SmokeDefaults() {
    Params p = FilterParams();
    const float v[7] = {0.25f, 0.5f, 0.75f, 0.5f, 0.4f, 0.7f, 0.0f};
    for (int k = 0; k < 7; ++k) p.p[k][0] = v[k];
    p.p[7][2] = p.p[7][3] = p.p[7][4] = 0.1f;
    p.p[8][1] = 100.0f;
    MP_CalcCircularKernelRows(std::max((int)(25.0f * p.unit_kernel_multiplier), 1), &p);
    return p;
}

struct GlowCase {
    const char* name;
    FilterDriver driver;
    Params params;
};
std::vector<GlowCase> GlowCases() {
    return {{"MP_calcPixelSoftKirlian", MP_calcPixelSoftKirlian, KirlianPathParams(0.4f, 0.495f, 0.25f)},
            {"MP_calcPixelFluidKirlian", MP_calcPixelFluidKirlian, KirlianPathParams(0.35f, 0.748f, 0.95f)},
            {"MP_calcPixelFire", MP_calcPixelFire, FireDefaults()},
            {"MP_calcPixelSmoke", MP_calcPixelSmoke, SmokeDefaults()}};
}

// Soft structures: a bright disc and a ramp.
std::vector<u16> GlowPicture(int w, int h) {
    std::vector<u16> v((size_t)w * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float d = std::hypot((float)x - 0.5f * (float)w, (float)y - 0.6f * (float)h);
            const float disc = d < 0.2f * (float)std::min(w, h) ? 0.8f : 0.15f;
            const size_t o = ((size_t)y * w + x) * 3;
            v[o] = (u16)(disc * 65535.0f);
            v[o + 1] = (u16)((0.1f + 0.5f * (float)x / (float)w) * 65535.0f);
            v[o + 2] = (u16)(disc * 0.6f * 65535.0f);
        }
    return v;
}

TEST_F(GlowPaths, SoftBlurAtNeutralCohesionGivesTheRoundTrip) {
    const int w = 40, h = 30;
    const std::vector<u16> src = GlowPicture(w, h);
    EXPECT_EQ(RunDriver(MP_calcPixelSoftKirlian, w, h, src, KirlianPathParams(0.4f, 0.495f, 0.5f)), RoundTrip(src));
    // One step: every path is its start pixel, for liquify too.
    EXPECT_EQ(RunDriver(MP_calcPixelFluidKirlian, w, h, src, KirlianPathParams(0.35f, 0.0f, 0.95f)), RoundTrip(src));
    EXPECT_NE(RunDriver(MP_calcPixelSoftKirlian, w, h, src, KirlianPathParams(0.4f, 0.495f, 0.25f)), RoundTrip(src));
}

// Liquify's paths rise even at neutral cohesion: a colour boundary moves upwards.
TEST_F(GlowPaths, LiquifyStreamsUpwards) {
    const int w = 12, h = 40;
    std::vector<u16> src = Uniform(w, h, 10000, 10000, 10000);
    for (size_t i = (size_t)20 * w * 3; i < src.size(); ++i) src[i] = 50000;  // bright lower half
    const std::vector<u16> out = RunDriver(MP_calcPixelFluidKirlian, w, h, src, KirlianPathParams(0.0f, 0.3f, 0.5f));
    // Paths go up: rows just below the boundary average in the dark colour above them.
    EXPECT_LT(out[((size_t)21 * w + 5) * 3], 50000);
    EXPECT_EQ(out[((size_t)5 * w + 5) * 3], RoundTrip(src)[((size_t)5 * w + 5) * 3]);
}

TEST_F(GlowPaths, FlatAndOnePixelPicturesDrawNothing) {
    for (const GlowCase& g : GlowCases()) {
        SCOPED_TRACE(g.name);
        const std::vector<u16> one = {30000, 20000, 10000};
        EXPECT_EQ(RunDriver(g.driver, 1, 1, one, g.params), RoundTrip(one));
        const std::vector<u16> flat = Uniform(23, 19, 40001, 257, 12345);
        // Fire's aura pass mixes twice (add, then blend), each through the float round trip.
        const bool twice = std::string(g.name) == "MP_calcPixelFire";
        EXPECT_EQ(RunDriver(g.driver, 23, 19, flat, g.params), twice ? RoundTrip(RoundTrip(flat)) : RoundTrip(flat));
    }
}

TEST_F(GlowPaths, FireLightsAndSmokeDarkens) {
    const int w = 48, h = 40;
    const std::vector<u16> src = GlowPicture(w, h);
    auto mean = [](const std::vector<u16>& v) {
        double s = 0;
        for (u16 x : v) s += x;
        return s / (double)v.size();
    };
    const std::vector<u16> fire = RunDriver(MP_calcPixelFire, w, h, src, FireDefaults());
    const std::vector<u16> smoke = RunDriver(MP_calcPixelSmoke, w, h, src, SmokeDefaults());
    EXPECT_GT(mean(fire), mean(src) + 100.0);
    EXPECT_LT(mean(smoke), mean(src) - 100.0);
    // Repeat runs give the same picture.
    EXPECT_EQ(RunDriver(MP_calcPixelFire, w, h, src, FireDefaults()), fire);
    EXPECT_EQ(RunDriver(MP_calcPixelSmoke, w, h, src, SmokeDefaults()), smoke);
    // Another "Variation" gives other swirls.
    Params v = SmokeDefaults();
    v.p[6][0] = 0.01f;
    EXPECT_NE(RunDriver(MP_calcPixelSmoke, w, h, src, v), smoke);
}

// A preview factor of 0 runs as the smallest usable factor instead of dividing by zero.
TEST_F(GlowPaths, PreviewFactorZeroIsGuarded) {
    const int w = 30, h = 24;
    const std::vector<u16> src = GlowPicture(w, h);
    for (const GlowCase& g : GlowCases()) {
        SCOPED_TRACE(g.name);
        Params zero = g.params, tiny = g.params;
        zero.previewscalingfactor = 0.0f;
        tiny.previewscalingfactor = 0.001f;
        int rc = 1;
        const std::vector<u16> a = RunDriver(g.driver, w, h, src, zero, &rc);
        EXPECT_EQ(rc, MP_SUCCESS);
        for (u16 v : a) ASSERT_NE(v, 7);
        if (std::string(g.name) == "MP_calcPixelFire" || std::string(g.name) == "MP_calcPixelSmoke") {
            EXPECT_EQ(a, RunDriver(g.driver, w, h, src, tiny));
        }
    }
}

// Every buffer the drivers take may fail: each failure returns -1, writes nothing and leaves
// the source as it came (in place too).
TEST_F(GlowPaths, FailedAllocationsLeaveSourceAndDestination) {
    const int w = 26, h = 21;
    const std::vector<u16> src = GlowPicture(w, h);
    for (const GlowCase& g : GlowCases()) {
        SCOPED_TRACE(g.name);
        int failures = 0;
        for (int n = 1; n < 20; ++n) {
            MP_GlowFailAllocation = n;
            int rc = 0;
            const std::vector<u16> out = RunDriver(g.driver, w, h, src, g.params, &rc, 7);  // checks the source
            const bool injected = MP_GlowFailAllocation == 0;
            MP_GlowFailAllocation = 0;
            if (!injected) {
                EXPECT_EQ(rc, MP_SUCCESS);
                break;
            }
            ++failures;
            EXPECT_EQ(rc, MP_OUTOFMEMORY) << n;
            EXPECT_EQ(out, std::vector<u16>(src.size(), 7)) << n;
            std::vector<u16> img = src;
            Params q = g.params;
            MP_GlowFailAllocation = n;
            EXPECT_EQ(g.driver(w, h, img.data(), img.data(), 6, 6, &q), MP_OUTOFMEMORY);
            MP_GlowFailAllocation = 0;
            EXPECT_EQ(img, src) << n;
        }
        // The soft blur and liquify keep all their working images in the frame's output block
        // (see WithoutOutputBlockNothingIsWritten).
        if (std::string(g.name).find("Kirlian") != std::string::npos) EXPECT_EQ(failures, 0);
        else EXPECT_GE(failures, 3);
    }
}

TEST_F(GlowPaths, ContractAndByName) {
    for (const GlowCase& g : GlowCases()) {
        SCOPED_TRACE(g.name);
        ExpectDriverContract(g.driver, g.params, 37, 150);
        Params p = g.params;
        const int combo = std::string(g.name).find("Kirlian") != std::string::npos ? 3 : 8;
        p.p[combo][0] = 2.0f;
        p.p[combo][1] = 70.0f;
        CentreRegion(&p, combo + 1);
        ExpectDriverContract(g.driver, p, 29, 90);
        ExpectRunsByName(g.name, g.driver, g.params, 41, 23, false);
    }
}

// Every output block of the frame is taken: the drivers that keep their images there fail with
// -1 and write nothing, in place too; the others give their full result.
TEST_F(GlowPaths, WithoutOutputBlockNothingIsWritten) {
    const int w = 26, h = 21;
    const std::vector<u16> src = GlowPicture(w, h);
    for (const GlowCase& g : GlowCases()) {
        SCOPED_TRACE(g.name);
        const std::vector<u16> expected = RunDriver(g.driver, w, h, src, g.params);
        const bool kept = std::string(g.name).find("Kirlian") != std::string::npos;
        MP_FrameScope a, b, c, d;
        int rc = 0;
        const std::vector<u16> out = RunDriver(g.driver, w, h, src, g.params, &rc, 7);  // checks the source
        if (rc == MP_SUCCESS && !kept) {
            EXPECT_EQ(out, expected);
            continue;
        }
        EXPECT_EQ(rc, MP_OUTOFMEMORY);
        EXPECT_EQ(out, std::vector<u16>(src.size(), 7));
        std::vector<u16> img = src;
        Params q = g.params;
        EXPECT_EQ(g.driver(w, h, img.data(), img.data(), 6, 6, &q), MP_OUTOFMEMORY);
        EXPECT_EQ(img, src);
    }
}

}  // namespace
