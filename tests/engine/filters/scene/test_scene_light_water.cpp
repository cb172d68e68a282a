// Time of day, rainbow, water reflection and fog: their neutral settings, the values the
// fixed-point and float pipelines give, the texture slot rules, the kernel table and the driver
// contract.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../filter_byname.h"
#include "../pin_runner.h"
#include "scene_b_test_util.h"

namespace {

// Checks the time of day, rainbow, reflection and fog kernels against results worked out in the
// tests themselves: plain copies, float round trips, or a second, simpler calculation of the same
// pipeline. Small parameter builders supply the settings, and every kernel also goes through a
// driver contract and a run by its name. The fog reads texture slot 520, which has to be filled
// before a run and again after a change of the thread count, so its helpers receive
// SceneFogTexture as a callback. MP_SimdLevelLimit is global, and tests that lower it set it back
// to AVX512.
class SceneLightWater : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
};

Params DaytimeParams(float hour) {
    Params p = FilterParams();
    // The hour is a fraction of the day, so 0.5 is noon; both 0 and 1 are midnight.
    p.p[0][0] = hour;
    // Row 1 holds the curve that turns luminance into the weight of the graded colour. Row 2 holds
    // blend mode and opacity.
    DiagonalCurve(&p, 1);
    p.p[2][1] = 100.0f;
    return p;
}

Params RainbowParams(float intensity = 0.5f) {
    Params p = FilterParams();
    p.p[0][0] = intensity;
    // Rows 3 and 4 are the two ends of the arc, and row 6 holds blend mode and opacity.
    p.p[1][0] = 0.5f;
    p.p[2][0] = 0.4f;
    p.p[3][0] = 0.1f;
    p.p[4][0] = 0.9f;
    p.p[5][0] = 0.5f;
    p.p[5][1] = 0.2f;  // the ring's centre half-way down the image
    p.p[6][1] = 100.0f;
    return p;
}

Params ReflectionParams(float horizon = 0.5f, float refraction = 0.25f, float intensity = 0.5f) {
    Params p = FilterParams();
    p.p[0][0] = intensity;
    p.p[1][0] = 0.25f;
    p.p[2][0] = refraction;
    p.p[3][0] = 0.5f;
    // The horizon is a fraction of the height; at 1.0 no row lies below it and nothing is
    // mirrored.
    p.p[3][1] = horizon;
    p.p[4][1] = 100.0f;
    return p;
}

Params FogParams(float width = 0.5f, float density = 0.8f) {
    Params p = FilterParams();
    p.p[0][0] = 0.0f;
    p.p[1][0] = width;
    p.p[2][0] = density;
    p.p[3][0] = 0.5f;
    // The fog line runs from (0.1, 0.6) to (0.9, 0.6) in fractions of the picture, so it is level
    // by default.
    p.p[4][0] = 0.1f, p.p[4][1] = 0.6f, p.p[4][2] = 0.9f, p.p[4][3] = 0.6f;
    p.p[5][2] = p.p[5][3] = p.p[5][4] = 0.9f;
    p.p[6][1] = 100.0f;
    return p;
}

// Fog texture in slot 520: green bytes 40..255, never 0.
void SceneFogTexture() {
    // The value depends on the sample index alone, so each refill of the slot restores the same
    // texture and results stay comparable.
    SceneTexture(520, 64, 48, 3, [](size_t i) { return 40 + (int)((i * 2654435761u) >> 7) % 216; });
}

}  // namespace

// ---- time of day ----------------------------------------------------------------------------

TEST_F(SceneLightWater, DaytimeMidnightAtBothEndsOfTheSlider) {
    const std::vector<u16> src = NoiseImage<u16>(40 * 30 * 3, 3);
    const std::vector<u16> a = RunDriver(MP_calcPixelDaytime, 40, 30, src, DaytimeParams(0.0f));
    const std::vector<u16> b = RunDriver(MP_calcPixelDaytime, 40, 30, src, DaytimeParams(1.0f));
    // The slider's end becomes hour 23.9976, which interpolates between the last two entries of
    // the tables in DaytimeEqualsAPlainPipeline. These equal the first entry, 0 and 0.25, so both
    // ends grade alike.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, src);
}

// A flat zero masking curve leaves only the level table: (32767 x trunc(V[s])) >> 15, with the
// level from the mean luminance of the (uniform) picture.
TEST_F(SceneLightWater, DaytimeLevelTableFromTheMeanLuminance) {
    for (int v : {0, 9000, 30000, 52000, 65535}) {
        SCOPED_TRACE(v);
        const std::vector<u16> src = Uniform(17, 9, (u16)v, (u16)v, (u16)v);
        Params p = DaytimeParams(0.3f);
        // A weight of 0 removes the graded colour from the mix, so neither gamma nor colour
        // temperature can affect the result.
        FlatCurve(&p, 1, 0.0f);
        // Truncation gives 3481, 11721 and 1181, which add up to 16383 and not 16384. A grey of
        // 30000 therefore has luminance 29998, and the test has to repeat that loss.
        const int lr = (int)(0.2125f * 16384.0f), lg = (int)(0.7154f * 16384.0f), lb = (int)(0.0721f * 16384.0f);
        const float L = (float)((double)((v * lr + v * lg + v * lb) >> 14) / 65535.0);
        // The exponent runs from 0.15 for a black picture to about 1.85 for a white one, so dark
        // pictures are lifted and bright ones lowered. The grey of 30000 gets about 0.928.
        const float level = (L - 0.5f) * 1.7f + 1.0f;
        const int a = (int)(powf((float)v * MP_SAMPLE_SCALE, level) * 65535.0f);
        const std::vector<u16> out = RunDriver(MP_calcPixelDaytime, 17, 9, src, p);
        // Even at weight 0 the mix multiplies by 32767 / 32768, so a level value of 65535 comes
        // out as 65533. The product 32767 x 65535 still just fits a signed int.
        EXPECT_EQ(out, Uniform(17, 9, (u16)((32767 * a) >> 15), (u16)((32767 * a) >> 15), (u16)((32767 * a) >> 15)));
    }
}

// The whole fixed-point pipeline written out plainly over a noise picture and a few hours.
TEST_F(SceneLightWater, DaytimeEqualsAPlainPipeline) {
    // One entry per hour from 0 to 24; the 25th is needed because the interpolation reads entry i
    // + 1.
    static const float G[25] = {0, 0.08f, 0.15f, 0.3f, 0.55f, 0.7f, 0.8f, 0.86f, 0.92f, 0.95f, 0.98f, 1.01f, 1.0f,
                                0.98f, 0.95f, 0.91f, 0.86f, 0.8f, 0.7f, 0.55f, 0.3f, 0.15f, 0.08f, 0, 0};
    // Scaled to kelvin further down as K x 15500 + 1000, so 0.25 means 4875 K.
    static const float K[25] = {0.25f, 0.25f, 0.26f, 0.28f, 0.32f, 0.38f, 0.43f, 0.42f, 0.41f, 0.38f, 0.36f, 0.3538f,
                                0.3538f, 0.36f, 0.38f, 0.41f, 0.43f, 0.45f, 0.35f, 0.31f, 0.28f, 0.26f, 0.25f, 0.25f, 0.25f};
    const int w = 23, h = 17;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 21);
    for (float hour : {0.1f, 0.5f, 0.71f, 0.9f}) {
        SCOPED_TRACE(hour);
        Params p = DaytimeParams(hour);
        // Six curve points as x, y pairs, with x at 0, 0.2, 0.4, 0.6, 0.8 and 1. The heights go up
        // and down, so the weight varies strongly with luminance.
        const float q[12] = {0, 0.3f, 0.2f, 0.1f, 0.4f, 0.9f, 0.6f, 0.5f, 0.8f, 0.7f, 1, 0.2f};
        for (int k = 0; k < 12; ++k) p.p[1][k] = q[k];
        // The factor 0.9999 keeps i at 23 or less even for hour 1, so i + 1 stays inside the
        // tables. Hour 0.5 gives 11.9988, that is i = 11 and f = 0.9988.
        const float t = hour * 24.0f * 0.9999f;
        const int i = (int)t;
        const float f = t - (float)i;
        const float a = (1.0f - f) * G[i] + f * G[i + 1];
        // At midnight a is 0 and gamma 1.995, which the next line squares to about 3.98, a strong
        // darkening. Around noon a is close to 1 and gamma close to 1.
        float gamma = (1.0f - 0.5f * a) * 1.99f + 0.005f;
        if (gamma >= 1.0f) gamma = gamma * gamma;
        float kr, kg, kb;
        MP_CalcKelvinToRGB(((1.0f - f) * K[i] + f * K[i + 1]) * 15500.0f + 1000.0f, &kr, &kg, &kb);
        const int lr = (int)(0.2125f * 16384.0f), lg = (int)(0.7154f * 16384.0f), lb = (int)(0.0721f * 16384.0f);
        unsigned long long sum = 0;
        // Each pixel's luminance is truncated before it is added; summing first and shifting once
        // would give another mean and could break the exact match.
        for (size_t k = 0; k < src.size(); k += 3) sum += (unsigned)((src[k] * lr + src[k + 1] * lg + src[k + 2] * lb) >> 14);
        const float L = (float)((double)sum / ((double)w * h * 65535.0));
        const float level = (L - 0.5f) * 1.7f + 1.0f;
        const int fr = (int)(kr * 16384.0f), fg = (int)(kg * 16384.0f), fb = (int)(kb * 16384.0f);
        const int fm = (int)((kr + kg + kb) / 3.0f * 16384.0f);
        auto V = [&](int s) { return (int)(powf((float)s * MP_SAMPLE_SCALE, level) * 65535.0f); };
        auto T = [&](int s) { return (int)(powf((float)s * MP_SAMPLE_SCALE, gamma) * 65535.0f); };
        // Clamping comes before the gamma curve, because powf of a negative base with a fractional
        // exponent is NaN and a value above 65535 would not fit a sample.
        auto clamp16 = [](long long v) { return (int)(v < 0 ? 0 : (v > 65535 ? 65535 : v)); };
        std::vector<u16> ref(src.size());
        for (size_t k = 0; k < src.size(); k += 3) {
            const int A = V(src[k]), B = V(src[k + 1]), C = V(src[k + 2]);
            // 16384 stands for 1.0. A channel whose kelvin factor equals the mean of the three
            // keeps its value, and one above the mean is reduced. The 64-bit product leaves room
            // for factors above 2.
            const int r1 = clamp16(((long long)(fm - fr + 16384) * A) >> 14);
            const int g1 = clamp16(((long long)(fm - fg + 16384) * B) >> 14);
            const int b1 = clamp16(((long long)(fm - fb + 16384) * C) >> 14);
            // The weight is looked up from the luminance after the level curve, not from the
            // source samples.
            const int li = (C * lb + B * lg + A * lr) >> 14;
            const long long wt = (int)(MP_cubicSpline((float)li * MP_SAMPLE_SCALE, q[0], q[2], q[4], q[6], q[8], q[10], q[1],
                                                      q[3], q[5], q[7], q[9], q[11], 1) *
                                       32767.0f);
            // Graded and level-only values are mixed with weights that add up to 32767 but are
            // shifted by 15, the same small loss as in the level table test.
            ref[k] = (u16)((T(r1) * wt + (32767 - wt) * A) >> 15);
            ref[k + 1] = (u16)((T(g1) * wt + (32767 - wt) * B) >> 15);
            ref[k + 2] = (u16)((T(b1) * wt + (32767 - wt) * C) >> 15);
        }
        EXPECT_EQ(RunDriver(MP_calcPixelDaytime, w, h, src, p), ref);
    }
}

TEST_F(SceneLightWater, DaytimeNightIsDarkerThanNoon) {
    const std::vector<u16> src = Uniform(8, 8, 30000, 30000, 30000);
    const std::vector<u16> night = RunDriver(MP_calcPixelDaytime, 8, 8, src, DaytimeParams(0.02f));
    const std::vector<u16> noon = RunDriver(MP_calcPixelDaytime, 8, 8, src, DaytimeParams(0.5f));
    // Both runs share one source and so one level curve; the difference of more than 2000 in green
    // comes from the hour.
    EXPECT_LT(night[1] + 2000, noon[1]);
}

TEST_F(SceneLightWater, DaytimeContractAndNames) {
    ExpectDriverContract(MP_calcPixelDaytime, DaytimeParams(0.3f));
    Params blend = DaytimeParams(0.7f);
    // Mode 3 at 60 percent opacity, in place of the default mode at 100.
    blend.p[2][0] = 3.0f;
    blend.p[2][1] = 60.0f;
    ExpectDriverContract(MP_calcPixelDaytime, blend);
    Params regions = DaytimeParams(0.7f);
    CentreRegion(&regions, 3);
    regions.geometry_needed = 1;
    ExpectDriverContract(MP_calcPixelDaytime, regions);
    const std::vector<u16> src = NoiseImage<u16>(41 * 23 * 3, 8);
    const std::vector<u16> out = RunDriver(MP_calcPixelDaytime, 41, 23, src, regions);
    // The first pixel is a corner and lies outside the centre region. It matches the round trip
    // rather than the source, since it still passes through float.
    EXPECT_EQ(std::vector<u16>(out.begin(), out.begin() + 3), RoundTrip(std::vector<u16>(src.begin(), src.begin() + 3)))
        << "a pixel outside the regions keeps its value";
    ExpectRunsByName("MP_calcPixelDaytime", MP_calcPixelDaytime, DaytimeParams(0.3f));
    ExpectRunsByName("MP_calcPixelDaytime", MP_calcPixelDaytime, blend);
}

// ---- rainbow --------------------------------------------------------------------------------

TEST_F(SceneLightWater, RainbowRowsBelowItsCentreNeverChange) {
    const int w = 120, h = 80;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 4, 40000);
    const float arcs[][2] = {{0.1f, 0.9f}, {0.0f, 1.0f}, {0.5f, 0.2f}, {1.0f, 0.0f}};
    for (const auto& arc : arcs) {
        for (int blend = 0; blend < 2; ++blend) {
            Params p = RainbowParams(1.0f);
            p.p[3][0] = arc[0];
            p.p[4][0] = arc[1];
            if (blend) p.p[6][1] = 80.0f;
            const std::vector<u16> out = RunDriver(MP_calcPixelRegenbogen, w, h, src, p);
            // For h = 80 this is row 41, so rows 41 to 79 are compared.
            const int cy = (int)std::ceil((float)h * 0.5f) + 1;  // rows strictly below the centre row
            const std::vector<u16> below(src.begin() + (size_t)cy * w * 3, src.end());
            const std::vector<u16> got(out.begin() + (size_t)cy * w * 3, out.end());
            // The blending path takes every pixel through floats and the opacity mix.
            if (blend)
                EXPECT_LE(MaxDiff(got, below), 1);
            else
                EXPECT_EQ(got, below);
            // With the arc's ends reversed the test makes no claim about the rows above; it just
            // requires the rows below to stay.
            if (arc[0] < arc[1]) {
                EXPECT_NE(out, src);
            }
        }
    }
}

TEST_F(SceneLightWater, RainbowAddsOnlyAboveTheCentreAndNothingAtIntensityZero) {
    const int w = 120, h = 80;
    const std::vector<u16> src = Uniform(w, h, 10000, 10000, 10000);
    EXPECT_EQ(RunDriver(MP_calcPixelRegenbogen, w, h, src, RainbowParams(0.0f)), src);
    const std::vector<u16> out = RunDriver(MP_calcPixelRegenbogen, w, h, src, RainbowParams(1.0f));
    int changed = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        EXPECT_GE(out[i], src[i]);
        changed += out[i] != src[i];
    }
    EXPECT_GT(changed, 500);
    // The centre is (60, 40) and the mid radius M x Rad = 60: the ring crosses row 0 about 45
    // pixels left of the centre, a quarter of the way along the bow.
    EXPECT_GT(out[((size_t)0 * w + 15) * 3 + 1], 10000) << "on the ring above the centre";
}

TEST_F(SceneLightWater, RainbowContractAndNames) {
    ExpectDriverContract(MP_calcPixelRegenbogen, RainbowParams(0.8f), 90, 150);
    Params blend = RainbowParams(0.8f);
    blend.p[6][0] = 2.0f;
    blend.p[6][1] = 70.0f;
    ExpectDriverContract(MP_calcPixelRegenbogen, blend, 90, 150);
    ExpectRunsByName("MP_calcPixelRegenbogen", MP_calcPixelRegenbogen, RainbowParams(0.8f));
}

// ---- reflection -----------------------------------------------------------------------------

TEST_F(SceneLightWater, ReflectionHorizonAtTheBottomIsTheRoundTrip) {
    // All 65536 values, in rows starting at every sample position of a 64-byte block, on
    // every vector level and thread count, with two buffers and in place.
    const int w = 257, h = 86;
    std::vector<u16> src((size_t)w * h * 3);
    // The odd factor makes any 65536 consecutive indexes hit each 16-bit value once, and 257 x 86
    // x 3 = 66306 samples are enough for that. A row is 1542 bytes, 24 blocks of 64 plus 6, so the
    // start moves on by 3 samples per row and passes all 32 positions within 32 rows.
    for (size_t i = 0; i < src.size(); ++i) src[i] = (u16)(i * 7919u);
    std::vector<u16> first, inPlace;
    ASSERT_TRUE(PinRunEveryPath("reflection", MP_calcPixelReflection, w, h, src, ReflectionParams(1.0f), nullptr,
                                &first, &inPlace));
    EXPECT_EQ(first, RoundTrip(src));
    EXPECT_EQ(inPlace, RoundTrip(src));
    // The run over every path changes the vector limit and the thread count, so both are set
    // explicitly before the blend run.
    MP_SimdLevelLimit = MP_SimdLevel::AVX512;
    SetThreads(8);
    Params blend = ReflectionParams(1.0f);
    // A blend mode has nothing to mix while no row lies below the horizon, so the round trip is
    // still expected.
    blend.p[4][0] = 1.0f;
    EXPECT_EQ(RunDriver(MP_calcPixelReflection, w, h, src, blend), RoundTrip(src));
}

// No ripples, mirror scale 1, full intensity: row y below the horizon shows row 2 Hz - y faded.
TEST_F(SceneLightWater, ReflectionWithoutRipplesIsAnExactFadedMirror) {
    const int w = 13, h = 40;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 6);
    const std::vector<u16> out = RunDriver(MP_calcPixelReflection, w, h, src, ReflectionParams(0.5f, 0.0f, 1.0f));
    const float Hz = 20.0f;
    for (int y = 0; y < h; ++y)
        for (int i = 0; i < w * 3; ++i) {
            const u16 s = src[(size_t)y * w * 3 + i];
            u16 e = (u16)((float)s * MP_SAMPLE_SCALE * 65535.0f);
            if (y >= 20) {
                // Row 20 is its own mirror with base 0 and fade 1. Row 39 has base 19 / 40 = 0.475
                // and fade of about 0.311, and it shows row 1.
                const float base = ((float)y - Hz) / (float)h;
                const float fade = 1.0f - powf(base, 0.5f);
                const u16 m = src[(size_t)(40 - y) * w * 3 + i];
                // At full intensity the source has weight 0. The zero term is written out so that
                // the expression keeps the form of the mix, and the cast truncates instead of
                // rounding.
                e = (u16)((0.0f * ((float)s * MP_SAMPLE_SCALE) + fade * ((float)m * MP_SAMPLE_SCALE)) * 65535.0f);
            }
            ASSERT_EQ(out[(size_t)y * w * 3 + i], e) << y << " " << i;
        }
}

TEST_F(SceneLightWater, ReflectionContractAndNames) {
    ExpectDriverContract(MP_calcPixelReflection, ReflectionParams(0.3f, 0.6f));
    Params blend = ReflectionParams(0.3f, 0.6f);
    blend.p[4][0] = 4.0f;
    blend.p[4][1] = 50.0f;
    ExpectDriverContract(MP_calcPixelReflection, blend);
    Params regions = ReflectionParams(0.3f, 0.6f);
    // Row 5 is the region row of this kernel, right after the blend row 4.
    CentreRegion(&regions, 5);
    regions.geometry_needed = 1;
    ExpectDriverContract(MP_calcPixelReflection, regions);
    ExpectRunsByName("MP_calcPixelReflection", MP_calcPixelReflection, ReflectionParams(0.3f, 0.6f));
}

// ---- fog --------------------------------------------------------------------------------------

TEST_F(SceneLightWater, FogAtFullWidthFogsEveryPixel) {
    SceneFogTexture();
    const int w = 50, h = 40;
    const std::vector<u16> src = Uniform(w, h, 20000, 20000, 20000);
    // The second pass selects blend mode 1, so full coverage is checked with and without a blend
    // mode.
    for (int blend = 0; blend < 2; ++blend) {
        Params p = FogParams(1.0f);
        if (blend) p.p[6][0] = 1.0f;
        const std::vector<u16> out = RunDriver(MP_calcPixelTiltFog, w, h, src, p);
        for (size_t i = 0; i < out.size(); ++i) ASSERT_GT(out[i], 20000) << i;
    }
    // The default width: rows far from the line keep their samples.
    const std::vector<u16> out = RunDriver(MP_calcPixelTiltFog, w, h, src, FogParams(0.5f));
    EXPECT_EQ(out[0], 20000);
    // The line's height 0.6 x 40 is row 24, so pixel (25, 24) lies on it, while sample 0 above
    // belongs to the far top corner.
    EXPECT_GT(out[((size_t)24 * w + 25) * 3], 20000);
}

TEST_F(SceneLightWater, FogDensityZeroKeepsThePicture) {
    SceneFogTexture();
    const std::vector<u16> src = NoiseImage<u16>(30 * 20 * 3, 7);
    // The result equals the source itself, not its round trip, so zero density must hand the
    // samples through exactly.
    EXPECT_EQ(RunDriver(MP_calcPixelTiltFog, 30, 20, src, FogParams(0.8f, 0.0f)), src);
}

TEST_F(SceneLightWater, FogEmptyOrWrongSlotKeepsThePicture) {
    const std::vector<u16> src = NoiseImage<u16>(30 * 20 * 3, 7);
    const std::function<void()> fogSlots[] = {
        [] { MP_FreeTexture(520); },
        [] { SceneTexture(520, 16, 16, 6, [](size_t) { return 30000; }); },
    };
    for (const auto& fill : fogSlots) {
        fill();
        int rc = 1;
        EXPECT_EQ(RunDriver(MP_calcPixelTiltFog, 30, 20, src, FogParams(1.0f), &rc), src);
        // Unlike the moon, which reports an error and leaves the destination alone, the fog treats
        // an unusable texture as no fog: it succeeds and delivers the picture.
        EXPECT_EQ(rc, MP_SUCCESS);
        EXPECT_EQ(RunDriverInPlace(MP_calcPixelTiltFog, 30, 20, src, FogParams(1.0f)), src);
    }
}

// A texture much wider than the picture: sixteen neighbouring pixels read texels more than 64
// apart, on a slanted and a level line; every level equals the plain path.
TEST_F(SceneLightWater, FogTextureWiderThanThePictureMatchesThePlainPath) {
    // 300 texels over 67 pixels are about 4.5 per pixel, so the first and last of sixteen
    // neighbours are about 67 texels apart.
    SceneTexture(520, 300, 20, 3, [](size_t i) { return 40 + (int)((i * 2654435761u) >> 7) % 216; });
    const int w = 67, h = 9;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 11);
    const float lines[2][4] = {{0.1f, 0.2f, 0.8f, 0.9f}, {0.0f, 0.5f, 1.0f, 0.5f}};
    for (const auto& line : lines) {
        Params p = FogParams(0.8f);
        for (int k = 0; k < 4; ++k) p.p[4][k] = line[k];
        // The scalar run comes first because it is the reference for all vector levels.
        MP_SimdLevelLimit = MP_SimdLevel::Scalar;
        const std::vector<u16> plain = RunDriver(MP_calcPixelTiltFog, w, h, src, p);
        for (MP_SimdLevel level : TestSimdLevels()) {
            MP_SimdLevelLimit = level;
            EXPECT_EQ(RunDriver(MP_calcPixelTiltFog, w, h, src, p), plain) << (int)level;
            EXPECT_EQ(RunDriverInPlace(MP_calcPixelTiltFog, w, h, src, p), plain) << (int)level;
        }
        // The limit is global and would otherwise stay at the last level tried for the tests that
        // follow.
        MP_SimdLevelLimit = MP_SimdLevel::AVX512;
        EXPECT_NE(plain, src);
    }
}

TEST_F(SceneLightWater, FogContractAndNames) {
    SceneContract(MP_calcPixelTiltFog, FogParams(0.6f), 37, 150, SceneFogTexture);
    Params blend = FogParams(0.6f);
    blend.p[6][0] = 5.0f;
    blend.p[6][1] = 70.0f;
    SceneContract(MP_calcPixelTiltFog, blend, 37, 150, SceneFogTexture);
    // At full width the fog would reach every pixel, so the region alone decides where it shows.
    Params regions = FogParams(1.0f);
    CentreRegion(&regions, 7);
    regions.geometry_needed = 1;
    SceneContract(MP_calcPixelTiltFog, regions, 37, 150, SceneFogTexture);
    // ExpectRunsByName takes no callback, so the slot has to be filled before the call.
    SceneFogTexture();
    ExpectRunsByName("MP_calcPixelTiltFog", MP_calcPixelTiltFog, FogParams(0.6f));
}

// Rows wholly outside the band, more of them than one piece of the two-buffer copy takes (one
// band on one thread: 31 rows of 4001 pixels), above, below and on both sides of a narrow level
// band: on every level and thread count the picture with two buffers equals the one made in
// place (which leaves the rows outside alone) and the recorded one.
TEST_F(SceneLightWater, FogManyRowsOutsideTheBandCopyAsInPlace) {
    const int w = 4001, h = 31;
    const std::vector<u16> src = PinGradientPicture(w, h, 5);
    struct Case {
        float y;
        // Hash of the expected samples. It depends on the gradient picture, the fog texture and
        // the kernel's arithmetic, so a change to any of them calls for a new value.
        uint64_t hash;
    };
    // With 31 rows the line lies near row 29, 15 or 1, which leaves the untouched rows above the
    // band, on both sides of it, or below it.
    const Case cases[] = {{0.95f, 0xdd0931ad1ca93f40ull}, {0.5f, 0x5a1c8b0960c16097ull}, {0.05f, 0x674bc4e1b949c173ull}};
    for (const Case& k : cases) {
        Params p = FogParams(0.2f);
        // Equal heights at both ends make the line level, so whole rows fall outside the narrow
        // band.
        p.p[4][1] = p.p[4][3] = k.y;
        std::vector<u16> first, inPlace;
        ASSERT_TRUE(PinRunEveryPath("FogRowsOutside", MP_calcPixelTiltFog, w, h, src, p, SceneFogTexture, &first,
                                    &inPlace));
        EXPECT_EQ(first, inPlace) << k.y;
        // Guards against a band that misses the picture, where both buffers would agree simply by
        // being copies.
        EXPECT_NE(first, src) << k.y;
        EXPECT_EQ(PinSampleHash(first), k.hash) << k.y;
    }
}
