// Dissolve, glass pane and wave distortion.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "../filter_test_util.h"
#include "../texture_contract.h"
#include "filters/distort/mp_distort.h"
#include "framework/mp_drivers.h"

namespace {

// Each test starts at video frame 0, which the dissolve reference below assumes. Frame number and
// texture slot 2 are engine state shared between tests, so TearDown resets both; otherwise a glass
// texture would still be loaded in the next test.
class DissolveGlassWave : public ::testing::Test {
protected:
    void SetUp() override {
        StartEngine(8);
        MP_UI_SetVideoFrame(0);
    }
    void TearDown() override {
        MP_UI_SetVideoFrame(0);
        MP_FreeTexture(2);
    }
};

// The three sliders take slots 0 to 2. Slot 3 is the combo, whose second value is the opacity: 100
// leaves the plain result unmixed. The region follows in slot 4.
Params DgwDissolveParams(float radius, float randomness, float smoothing) {
    Params p = FilterParams();
    p.p[0][0] = radius;
    p.p[1][0] = randomness;
    p.p[2][0] = smoothing;
    p.p[3][1] = 100.0f;
    return p;
}

// A picture whose pixels tell where they came from: red = x, green = y (times 1000).
std::vector<u16> DgwCoordinateImage(int w, int h) {
    std::vector<u16> v((size_t)w * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Steps of 1000 let a reader recover the column by integer division, which works only
            // up to column 65: 66 x 1000 would wrap a u16.
            v[((size_t)y * w + x) * 3] = (u16)(x * 1000);
            v[((size_t)y * w + x) * 3 + 1] = (u16)(y * 1000);
            v[((size_t)y * w + x) * 3 + 2] = 500;
        }
    return v;
}

// Plain reference of the dissolve for a still image: the seeding of the driver and the per-band
// generators written out once more.
std::vector<u16> DgwDissolveReference(const std::vector<u16>& src, int W, int H, int N, int R, float smoothing) {
    // Zero stands twice, so three random bits index the table directly. Each axis therefore stays
    // put with chance 1/4, and a whole pixel with chance 1/16.
    static const int off[8] = {-3, -2, -1, 0, 0, 1, 2, 3};
    auto next = [](uint32_t s) { return s * 214013u + 2531011u; };
    // The seed generator restarts here on every call but runs on from pass to pass, so each pass
    // gets new band states while a repeated run gives the same picture.
    uint32_t g = 305419896u;
    auto rnd = [&]() {
        g = next(g);
        return (uint32_t)((g >> 16) & 0x7fff);
    };
    std::vector<u16> a = src, b(src.size());
    // The share of the unmoved pixel in 256ths, cut to an integer: a smoothing of 0.1 gives 25.
    const int am = (int)(smoothing * 256.0f);
    for (int i = 0; i < N; ++i) {
        uint32_t states[16];
        for (int band = 0; band < 16; ++band) {
            // The high half is drawn before the low one; swapping the two draws would change every
            // state after them.
            const uint32_t hi = rnd(), lo = rnd();
            uint32_t s = (hi << 16) + lo;
            // R extra rounds scramble the state, each folding two 15-bit draws into a new one.
            // With R = 0 the band starts from the seed as drawn.
            for (int r = 0; r < R; ++r) {
                s = next(s);
                const uint32_t a1 = (s >> 16) & 0x7fff;
                s = next(s);
                const uint32_t a2 = (s >> 16) & 0x7fff;
                s = (a1 << 16) + a2;
            }
            // All sixteen states are drawn before any pixel is moved, also for bands that turn out
            // empty, so the picture height never shifts the seed sequence.
            states[band] = s;
        }
        int begin = 0;
        for (int band = 0; band < 16; ++band) {
            // Band ends are cut to whole rows. For H = 41 the first ends are 2.56 and 5.13, so
            // band 0 covers rows 0 and 1, band 1 rows 2 to 4, and the last ends at 41.
            const int end = std::min((int)((float)(band + 1) * (float)H * 0.0625f), H);
            uint32_t s = states[band];
            for (int y = begin; y < end; ++y)
                for (int x = 0; x < W; ++x) {
                    // Two draws per pixel, x before y, in row order within the band; the sequence
                    // is part of the expected result.
                    s = next(s);
                    const int dx = off[(s >> 16) & 7];
                    s = next(s);
                    const int dy = off[(s >> 16) & 7];
                    // Positions beyond an edge take the edge pixel. The draws are used up all the
                    // same, so clamping does not disturb the pixels that follow.
                    const int X = std::clamp(x + dx, 0, W - 1), Y = std::clamp(y + dy, 0, H - 1);
                    for (int c = 0; c < 3; ++c) {
                        const int sv = a[((size_t)Y * W + X) * 3 + c], tv = a[((size_t)y * W + x) * 3 + c];
                        // With am = 64, a moved sample of 1000 over an unmoved 2000 gives (1000 x
                        // 192 + 2000 x 64) >> 8 = 1250. The shift rounds down.
                        b[((size_t)y * W + x) * 3 + c] = (u16)(am == 0 ? sv : (sv * (256 - am) + tv * am) >> 8);
                    }
                }
            begin = std::max(begin, end);
        }
        // The finished pass becomes the source of the next one. Reading only from a and writing
        // only to b keeps a pass from seeing its own output, and after the last swap a holds the
        // result.
        std::swap(a, b);
    }
    return a;
}

TEST_F(DissolveGlassWave, DissolveAtRadiusZeroMovesEveryPixelAtMostThree) {
    const int w = 40, h = 37;
    const std::vector<u16> src = DgwCoordinateImage(w, h);
    // Radius 0 still runs one pass, hence the limit of three pixels. Smoothing must be 0 here, as
    // mixed samples could not be decoded into coordinates.
    const std::vector<u16> out = RunDriver(MP_calcPixelDissolve, w, h, src, DgwDissolveParams(0.0f, 0.5f, 0.0f));
    int moved = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int sx = out[((size_t)y * w + x) * 3] / 1000, sy = out[((size_t)y * w + x) * 3 + 1] / 1000;
            EXPECT_LE(std::abs(sx - x), 3);
            EXPECT_LE(std::abs(sy - y), 3);
            moved += sx != x || sy != y;
        }
    EXPECT_GT(moved, w * h / 2);
}

TEST_F(DissolveGlassWave, DissolveFollowsItsSeedsBitForBit) {
    const int w = 29, h = 41;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 31);
    struct Case {
        float radius, randomness, smoothing;
        int N, R;
    };
    // N and R are the pass count and scrambling rounds expected from the sliders, written out by
    // hand: radius 0.05 gives 3 passes, randomness 0.5 gives 50 rounds. The height of 41 makes
    // bands of two and three rows.
    for (const Case& k : {Case{0.0f, 0.0f, 0.0f, 1, 0}, Case{0.05f, 0.5f, 0.0f, 3, 50},
                          Case{0.03f, 0.07f, 1.0f, 2, 7}, Case{0.1f, 1.0f, 0.4f, 5, 100}}) {
        const std::vector<u16> out = RunDriver(MP_calcPixelDissolve, w, h, src, DgwDissolveParams(k.radius, k.randomness, k.smoothing));
        // The reference takes a quarter of the slider, so full smoothing keeps at most 64/256 of
        // the unmoved pixel.
        EXPECT_EQ(out, DgwDissolveReference(src, w, h, k.N, k.R, k.smoothing * 0.25f)) << k.radius << " " << k.randomness;
    }
}

TEST_F(DissolveGlassWave, DissolveRepeatsAndChangesWithTheVideoFrame) {
    const int w = 33, h = 70;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 2);
    const Params p = DgwDissolveParams(0.1f, 0.5f, 0.25f);
    const std::vector<u16> first = RunDriver(MP_calcPixelDissolve, w, h, src, p);
    // Another user of the generators in between.
    MP_SetRandomSeed(99);
    for (int i = 0; i < 5; ++i) MP_Random();
    // The shared generator and all sixteen slots are left in a foreign state; the driver has to
    // seed them again itself to repeat its picture.
    for (int s = 0; s < 16; ++s) MP_SetRandomSeedSlot(s, 1234u + (u32)s);
    EXPECT_EQ(RunDriver(MP_calcPixelDissolve, w, h, src, p), first);
    // Generators belong to bands, not threads, so one thread must give the same samples as eight.
    SetThreads(1);
    EXPECT_EQ(RunDriver(MP_calcPixelDissolve, w, h, src, p), first);
    SetThreads(8);
    MP_UI_SetVideoFrame(1);
    const std::vector<u16> frame1 = RunDriver(MP_calcPixelDissolve, w, h, src, p);
    EXPECT_NE(frame1, first);
    EXPECT_EQ(RunDriver(MP_calcPixelDissolve, w, h, src, p), frame1);
}

// An RGB48 structure texture in slot 2; flat (0.5) when `flat`.
void DgwGlassTexture(int tw, int th, bool flat) {
    MP_LoadTexture(2, tw, th, 6, 0);
    u16* t = static_cast<u16*>(MP_GetTexturePixels(2));
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x) {
            u16* p = t + ((size_t)y * tw + x) * 3;
            // Red varies only with x and green only with y, and 32768 ± 20000 stays within a u16.
            p[0] = flat ? 32768 : (u16)(32768 + 20000 * std::sin(x * 0.7));
            p[1] = flat ? 32768 : (u16)(32768 + 20000 * std::cos(y * 0.5));
            p[2] = 0;
        }
}

Params DgwGlassParams(float refraction) {
    Params p = FilterParams();
    p.p[0][0] = 0.2f;
    p.p[1][0] = refraction;
    // The light position; its distance from the middle is 0.4 on both axes, which is where the 0.4
    // terms of the expected gain come from.
    p.p[2][0] = 0.9f;
    p.p[2][1] = 0.1f;
    p.p[3][1] = 100.0f;
    return p;
}

TEST_F(DissolveGlassWave, GlassWithoutRefractionIsTheRoundTrip) {
    const int w = 35, h = 26;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 5);
    DgwGlassTexture(16, 12, false);
    EXPECT_EQ(RunDriver(MP_calcPixelGlasStruct, w, h, src, DgwGlassParams(0.0f)), RoundTrip(src));
    // A flat texture at full refraction is a uniform gain: shade 1/sqrt(L) for the default light.
    DgwGlassTexture(16, 12, true);
    const std::vector<u16> flat = Uniform(w, h, 20000, 30000, 40000);
    const std::vector<u16> out = RunDriver(MP_calcPixelGlasStruct, w, h, flat, DgwGlassParams(1.0f));
    // This comes to 1 / sqrt(1.32) - 0.5 + 1, about 1.370, so 20000 becomes about 27408 and 40000
    // about 54816. Both stay below 65535, so no clipping hides the gain.
    const float g = (1.0f / std::sqrt(0.4f * 0.4f + 0.4f * 0.4f + 1.0f) - 0.5f) + 1.0f;
    EXPECT_NEAR(out[0], 20000 * g, 2);
    EXPECT_NEAR(out[out.size() - 1], 40000 * g, 2);
    // A structured texture moves and shades.
    DgwGlassTexture(16, 12, false);
    EXPECT_GT(MaxDiff(RunDriver(MP_calcPixelGlasStruct, w, h, src, DgwGlassParams(1.0f)), src), 1000);
}

TEST_F(DissolveGlassWave, GlassWithAnEmptyOrWrongTextureLeavesTheDestination) {
    const int w = 12, h = 9;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 6);
    MP_FreeTexture(2);
    int rc = 0;
    // The expected 7s are what the destination holds before the run: the driver must report the
    // error without writing a sample.
    EXPECT_EQ(RunDriver(MP_calcPixelGlasStruct, w, h, src, DgwGlassParams(0.5f), &rc), std::vector<u16>(src.size(), 7));
    EXPECT_EQ(rc, MP_OUTOFMEMORY);
    MP_LoadTexture(2, 16, 16, 3, 0);  // 8-bit: not the glass format
    EXPECT_EQ(RunDriver(MP_calcPixelGlasStruct, w, h, src, DgwGlassParams(0.5f), &rc), std::vector<u16>(src.size(), 7));
    EXPECT_EQ(rc, MP_OUTOFMEMORY);
}

Params DgwWaveParams(float amplitude, float curveValue) {
    Params p = FilterParams();
    p.p[0][0] = p.p[1][0] = 0.3f;
    // One amplitude serves both wave sliders, and the flat curve in slot 5 sets the highlights.
    // With both at 0 the filter only passes samples through float and back.
    p.p[2][0] = p.p[3][0] = amplitude;
    p.p[4][0] = 0.0f;
    FlatCurve(&p, 5, curveValue);
    p.p[6][1] = 100.0f;
    return p;
}

TEST_F(DissolveGlassWave, FlatWavesWithoutHighlightsAreTheRoundTrip) {
    // Sides of powers of two: the mapping about the centre, ((x / W - 0.5) + 0.5) x W, is exact in
    // single precision only then; other sizes may land a hair beside the pixel.
    const int w = 32, h = 16;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 9);
    Params p = DgwWaveParams(0.0f, 0.0f);
    EXPECT_EQ(RunDriver(MP_calcPixelWaveDistort, w, h, src, p), RoundTrip(src));
    p.anim_count = 3.5f;  // time moves the waves, but there are none
    EXPECT_EQ(RunDriver(MP_calcPixelWaveDistort, w, h, src, p), RoundTrip(src));
    // With highlights (curve 1) every channel gains between 0.1 % and 50 %.
    p = DgwWaveParams(0.0f, 1.0f);
    // On a uniform picture displacement cannot show, so any change comes from the highlights
    // alone.
    const std::vector<u16> lit = RunDriver(MP_calcPixelWaveDistort, w, h, Uniform(w, h, 20000, 20000, 20000), p);
    for (u16 v : lit) {
        EXPECT_GE(v, 20019);
        EXPECT_LE(v, 30021);
    }
    // Waves displace and move with time; the still image repeats.
    p = DgwWaveParams(0.3f, 0.0f);
    const std::vector<u16> t0 = RunDriver(MP_calcPixelWaveDistort, w, h, src, p);
    EXPECT_GT(MaxDiff(t0, src), 1000);
    EXPECT_EQ(RunDriver(MP_calcPixelWaveDistort, w, h, src, p), t0);
    p.anim_count = 1.0f;
    EXPECT_NE(RunDriver(MP_calcPixelWaveDistort, w, h, src, p), t0);
}

TEST_F(DissolveGlassWave, ContractOfEveryKernel) {
    struct Case {
        FilterDriver d;
        Params p;
        int combo, region;
    };
    const Case cases[] = {{MP_calcPixelDissolve, DgwDissolveParams(0.05f, 0.3f, 0.5f), 3, 4},
                          {MP_calcPixelGlasStruct, DgwGlassParams(0.7f), 3, 4},
                          {MP_calcPixelWaveDistort, DgwWaveParams(0.4f, 0.6f), 6, 7}};
    for (const Case& k : cases) {
        Params p = k.p;
        // The contract check gets the texture as a callback, so it can fill slot 2 itself; the
        // glass pane fails without one.
        const auto fill = [] { DgwGlassTexture(20, 14, false); };
        ExpectTexturedDriverContract(k.d, p, fill);
        p.p[k.combo][0] = 3.0f;
        p.p[k.combo][1] = 60.0f;
        ExpectTexturedDriverContract(k.d, p, fill);
        // Starting again from the plain parameters keeps mode 3 and opacity 60 out of the region
        // check.
        p = k.p;
        CentreRegion(&p, k.region);
        ExpectTexturedDriverContract(k.d, p, fill);
    }
}

TEST_F(DissolveGlassWave, RunByNameThroughTheDispatcherAndTheManager) {
    DgwGlassTexture(20, 14, false);
    const int w = 19, h = 13;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 17);
    const struct {
        const char* name;
        FilterDriver d;
        Params p;
    } cases[] = {{"MP_calcPixelDissolve", MP_calcPixelDissolve, DgwDissolveParams(0.05f, 0.3f, 0.5f)},
                 {"MP_calcPixelGlasStruct", MP_calcPixelGlasStruct, DgwGlassParams(0.7f)},
                 {"MP_calcPixelWaveDistort", MP_calcPixelWaveDistort, DgwWaveParams(0.4f, 0.6f)}};
    for (const auto& k : cases) {
        const std::vector<u16> direct = RunDriver(k.d, w, h, src, k.p);
        // Guards against an empty comparison: a kernel that changed nothing would let a mere copy
        // pass below.
        EXPECT_NE(direct, src) << k.name;
        std::vector<u16> a(src.size(), 1), b(src.size(), 1);
        Params q = k.p;
        ASSERT_EQ(MP_ExecuteKernelCPU(k.name, w, h, src.data(), a.data(), 6, 6, &q, -1, 0.0f, 1.0f), MP_SUCCESS);
        EXPECT_EQ(a, direct) << k.name;
        // Each route gets a fresh copy, since the calls take a pointer to parameters they may
        // change.
        q = k.p;
        ASSERT_EQ(OpenCLManager::instance()->executeKernel(k.name, w, h, src.data(), b.data(), 6, 6, &q, -1, 0.0f,
                                                           1.0f, 1, 1),
                  MP_SUCCESS)
            << k.name;
        Params r = k.p;
        // The manager must succeed for every kernel, but its picture is compared only where the
        // kernel counts as active for these parameters.
        if (MP_IsKernelActive(k.name, &r)) {
            EXPECT_EQ(b, direct) << k.name;
        }
    }
}

}  // namespace
