// Rain, snow and aurora: neutral settings, the same picture on every run whatever the random
// generator did before, the flake sheet's slot rules, wrapping at the edges, the kernel table and
// the driver contract.
#include <gtest/gtest.h>

#include <vector>

#include "../filter_byname.h"
#include "scene_b_test_util.h"

namespace {

class SceneWeatherAurora : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
};

Params RainParams(float transparency = 0.5f, float length = 0.4f, float direction = 0.39f) {
    Params p = FilterParams();
    p.p[0][0] = 0.495f;
    p.p[1][0] = length;
    p.p[2][0] = direction;
    p.p[3][0] = transparency;
    p.p[4][1] = 100.0f;
    return p;
}

Params SnowParams(float intensity = 0.75f, float density = 0.495f) {
    Params p = FilterParams();
    p.p[0][0] = density;
    p.p[1][0] = 0.495f;
    p.p[2][0] = intensity;
    p.p[3][1] = 100.0f;
    return p;
}

Params AuroraParams(float intensity = 0.5f, float variant = 0.3f) {
    Params p = FilterParams();
    p.p[0][0] = intensity;
    p.p[1][0] = 0.25f;
    p.p[2][0] = 0.7f;
    p.p[3][0] = variant;
    p.p[4][0] = 0.1f, p.p[4][1] = 0.15f, p.p[4][2] = 0.9f, p.p[4][3] = 0.35f;
    p.p[5][2] = 0.55f, p.p[5][3] = 0.98f, p.p[5][4] = 0.69f;
    p.p[6][1] = 100.0f;
    return p;
}

// A flake sheet of the expected layout: bright discs in the shape tiles, soft masks.
void SceneFlakeSheet() {
    SceneTexture(32, 576, 640, 6, [](size_t i) {
        const size_t px = i / 3;
        const int x = (int)(px % 576) % 64 - 32, y = (int)(px / 576) % 64 - 32;
        const int d2 = x * x + y * y;
        return d2 < 900 ? 65535 - d2 * 60 : 0;
    });
}

// The driver's picture after the generator was used by something else.
std::vector<u16> SceneAfterOtherRandomUse(FilterDriver d, int w, int h, const std::vector<u16>& src, const Params& p,
                                          unsigned seed) {
    MP_SetRandomSeed(seed);
    for (unsigned i = 0; i < seed % 17; ++i) MP_Random();
    return RunDriver(d, w, h, src, p);
}

}  // namespace

// ---- rain -------------------------------------------------------------------------------------

TEST_F(SceneWeatherAurora, RainAtFullTransparencyChangesNothing) {
    const std::vector<u16> src = NoiseImage<u16>(60 * 50 * 3, 2);
    EXPECT_EQ(RunDriver(MP_calcPixelRain, 60, 50, src, RainParams(1.0f)), src);
    EXPECT_EQ(RunDriverInPlace(MP_calcPixelRain, 60, 50, src, RainParams(1.0f)), src);
}

TEST_F(SceneWeatherAurora, RainLightensTowardsGreyTheSameOnEveryRun) {
    const int w = 90, h = 70;
    const std::vector<u16> src = Uniform(w, h, 1000, 1000, 1000);
    const std::vector<u16> first = RunDriver(MP_calcPixelRain, w, h, src, RainParams());
    int changed = 0;
    for (size_t i = 0; i < first.size(); ++i) {
        ASSERT_GE(first[i], 1000);
        ASSERT_LE(first[i], 52428);
        changed += first[i] != 1000;
    }
    EXPECT_GT(changed, 300);
    for (unsigned seed : {1u, 77u, 4242u}) EXPECT_EQ(SceneAfterOtherRandomUse(MP_calcPixelRain, w, h, src, RainParams(), seed), first);
}

// Long slanted drops on a small picture cross every edge, also those of the two halves'
// groups; repeated runs on all threads give one picture.
TEST_F(SceneWeatherAurora, RainWrappingDropsGiveOnePicture) {
    const int w = 64, h = 40;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 3, 30000);
    for (float dir : {0.0f, 0.5f, 1.0f}) {
        const Params p = RainParams(0.0f, 1.0f, dir);
        SetThreads(1);
        const std::vector<u16> one = RunDriver(MP_calcPixelRain, w, h, src, p);
        SetThreads(8);
        for (int run = 0; run < 5; ++run) EXPECT_EQ(RunDriver(MP_calcPixelRain, w, h, src, p), one);
        EXPECT_NE(one, src);
    }
    // Pictures narrower than a quarter group.
    const std::vector<u16> tiny = NoiseImage<u16>(3 * 5 * 3, 4);
    EXPECT_EQ(RunDriver(MP_calcPixelRain, 3, 5, tiny, RainParams(0.0f, 1.0f, 1.0f)),
              RunDriver(MP_calcPixelRain, 3, 5, tiny, RainParams(0.0f, 1.0f, 1.0f)));
}

TEST_F(SceneWeatherAurora, RainContractAndNames) {
    ExpectDriverContract(MP_calcPixelRain, RainParams(0.2f, 0.8f, 0.9f));
    Params blend = RainParams(0.2f);
    blend.p[4][0] = 2.0f;
    blend.p[4][1] = 60.0f;
    ExpectDriverContract(MP_calcPixelRain, blend);
    Params regions = RainParams(0.2f);
    CentreRegion(&regions, 5);
    regions.geometry_needed = 1;
    ExpectDriverContract(MP_calcPixelRain, regions);
    ExpectRunsByName("MP_calcPixelRain", MP_calcPixelRain, RainParams(0.2f));
}

// ---- snow -------------------------------------------------------------------------------------

TEST_F(SceneWeatherAurora, SnowAtIntensityZeroChangesNothing) {
    SceneFlakeSheet();
    const std::vector<u16> src = NoiseImage<u16>(70 * 60 * 3, 5);
    EXPECT_EQ(RunDriver(MP_calcPixelSnow, 70, 60, src, SnowParams(0.0f)), src);
    EXPECT_EQ(RunDriverInPlace(MP_calcPixelSnow, 70, 60, src, SnowParams(0.0f)), src);
    Params tiny = SnowParams();
    tiny.previewscalingfactor = 0.0f;
    EXPECT_EQ(RunDriver(MP_calcPixelSnow, 70, 60, src, tiny), src);
}

TEST_F(SceneWeatherAurora, SnowEmptyOrWrongSheetDrawsNoFlakes) {
    const std::vector<u16> src = NoiseImage<u16>(70 * 60 * 3, 5);
    const std::function<void()> sheets[] = {
        [] { MP_FreeTexture(32); },
        [] { SceneTexture(32, 512, 640, 6, [](size_t) { return 65535; }); },
        [] { SceneTexture(32, 576, 600, 6, [](size_t) { return 65535; }); },
        [] { SceneTexture(32, 576, 640, 3, [](size_t) { return 255; }); },
    };
    for (const auto& fill : sheets) {
        fill();
        int rc = 1;
        EXPECT_EQ(RunDriver(MP_calcPixelSnow, 70, 60, src, SnowParams(), &rc), src);
        EXPECT_EQ(rc, MP_SUCCESS);
    }
}

TEST_F(SceneWeatherAurora, SnowAddsNeutralWhiteTheSameOnEveryRun) {
    SceneFlakeSheet();
    const int w = 80, h = 60;
    const std::vector<u16> src = Uniform(w, h, 5000, 9000, 13000);
    // The fewest flakes (some 4,000) cover the picture many times over, as the default density's
    // 200,000 do; at a faint intensity every pixel stays below the clamp, where full intensity
    // would clamp every one of them and leave the neutral sum unchecked.
    const Params snow = SnowParams(0.01f, 0.0f);
    const std::vector<u16> first = RunDriver(MP_calcPixelSnow, w, h, src, snow);
    int changed = 0;
    for (size_t i = 0; i < first.size(); i += 3) {
        const int d = first[i] - 5000;
        ASSERT_GE(d, 0);
        if (first[i + 2] < 65535) {  // below the clamp every channel gets the same
            ASSERT_EQ(first[i + 1] - 9000, d);
            ASSERT_EQ(first[i + 2] - 13000, d);
        }
        changed += d > 0;
    }
    EXPECT_GT(changed, 100);
    for (unsigned seed : {1u, 77u}) EXPECT_EQ(SceneAfterOtherRandomUse(MP_calcPixelSnow, w, h, src, snow, seed), first);
}

TEST_F(SceneWeatherAurora, SnowContractAndNames) {
    // The fewest flakes (some 4,000) at a faint intensity: on this small picture they still
    // cover every pixel, and a tenth of the samples reach white, where full intensity would
    // saturate every sample even at the fewest flakes and leave the runs nothing to differ in.
    const Params snow = SnowParams(0.003f, 0.0f);
    // Tall enough that flakes wrapping at the bottom reach the bands at the top.
    SceneContract(MP_calcPixelSnow, snow, 37, 150, SceneFlakeSheet);
    Params blend = snow;
    blend.p[3][0] = 3.0f;
    blend.p[3][1] = 60.0f;
    SceneContract(MP_calcPixelSnow, blend, 37, 150, SceneFlakeSheet);
    Params regions = snow;
    CentreRegion(&regions, 4);
    regions.geometry_needed = 1;
    SceneContract(MP_calcPixelSnow, regions, 37, 150, SceneFlakeSheet);
    SceneFlakeSheet();
    // The look-up and the three ways of running compare one drawing, which any number of flakes
    // shows (the default density draws some 200,000).
    ExpectRunsByName("MP_calcPixelSnow", MP_calcPixelSnow, snow);
}

// ---- aurora -----------------------------------------------------------------------------------

TEST_F(SceneWeatherAurora, AuroraAtIntensityZeroChangesNothing) {
    const std::vector<u16> src = NoiseImage<u16>(90 * 60 * 3, 6);
    EXPECT_EQ(RunDriver(MP_calcPixelPolarLight, 90, 60, src, AuroraParams(0.0f)), src);
    EXPECT_EQ(RunDriverInPlace(MP_calcPixelPolarLight, 90, 60, src, AuroraParams(0.0f)), src);
}

TEST_F(SceneWeatherAurora, AuroraAddsLightTheSameOnEveryRun) {
    const int w = 200, h = 120;
    const std::vector<u16> src = Uniform(w, h, 3000, 3000, 3000);
    const std::vector<u16> first = RunDriver(MP_calcPixelPolarLight, w, h, src, AuroraParams(1.0f));
    int changed = 0;
    for (size_t i = 0; i < first.size(); ++i) {
        ASSERT_GE(first[i], 3000);
        changed += first[i] != 3000;
    }
    EXPECT_GT(changed, 200);
    for (unsigned seed : {1u, 77u}) EXPECT_EQ(SceneAfterOtherRandomUse(MP_calcPixelPolarLight, w, h, src, AuroraParams(1.0f), seed), first);
    EXPECT_NE(RunDriver(MP_calcPixelPolarLight, w, h, src, AuroraParams(1.0f, 0.0f)), first) << "another variant";
    Params vertical = AuroraParams(1.0f);
    vertical.p[4][2] = vertical.p[4][0];
    EXPECT_NE(RunDriver(MP_calcPixelPolarLight, w, h, src, vertical), src) << "a vertical line still draws";
    Params point = AuroraParams(1.0f);
    point.p[4][2] = point.p[4][0];
    point.p[4][3] = point.p[4][1];
    RunDriver(MP_calcPixelPolarLight, w, h, src, point);  // one step, must not fail
}

TEST_F(SceneWeatherAurora, AuroraContractAndNames) {
    ExpectDriverContract(MP_calcPixelPolarLight, AuroraParams(1.0f), 120, 150);
    Params blend = AuroraParams(1.0f);
    blend.p[6][0] = 1.0f;
    blend.p[6][1] = 70.0f;
    ExpectDriverContract(MP_calcPixelPolarLight, blend, 120, 150);
    Params regions = AuroraParams(1.0f);
    CentreRegion(&regions, 7);
    regions.geometry_needed = 1;
    ExpectDriverContract(MP_calcPixelPolarLight, regions, 120, 150);
    ExpectRunsByName("MP_calcPixelPolarLight", MP_calcPixelPolarLight, AuroraParams(1.0f));
}

// The flakes drawn plainly, flake after flake over the whole picture, for a picture without
// blending: the bands and the skipping of empty tile parts must give the same samples.
TEST_F(SceneWeatherAurora, SnowEqualsAPlainDrawing) {
    const int w = 90, h = 70;
    const float psf = 0.7f;
    SceneTexture(32, 600, 660, 6, [](size_t i) {
        const size_t px = i / 3;
        const int x = (int)(px % 600) % 64 - 32, y = (int)(px / 600) % 64 - 32;
        const int r = 6 + (int)(px / 600 / 64) * 2;
        return x * x + y * y < r * r ? 40000 + (int)(i % 20000) : 0;
    });
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 12, 50000);
    Params p = SnowParams(0.9f, 0.03f);
    p.p[1][0] = 0.8f;
    p.previewscalingfactor = psf;
    const std::vector<u16> out = RunDriver(MP_calcPixelSnow, w, h, src, p);

    const u16* sheet = static_cast<const u16*>(MP_GetTexturePixels(32));
    const float D = 0.03f * 0.99f + 0.01f, Z = 0.8f * 0.99f + 0.01f;
    const int n = (int)(D * 40000.0f * psf);
    std::vector<u16> ref = src;
    struct F { int s, a[3], b[3], w[3], x, y; };
    std::vector<F> flakes;
    MP_SetRandomSeed(0x12345678u);
    for (int l = 0; l < 10; ++l)
        for (int i = 0; i < n; ++i) {
            F f;
            const int r = MP_Random();
            f.s = std::max(0, 9 - (int)((float)r * ((float)l * psf) / 32768.0f * Z));
            for (int& a : f.a) a = MP_Random() & 7;
            for (int& b : f.b) b = MP_Random() % 10;
            for (int& v : f.w) v = (int)((float)MP_Random() * (0.9f * 5.0659178e-6f) * 16384.0f);
            f.x = (int)((float)MP_Random() * (float)w / 32768.0f);
            f.y = (int)((float)MP_Random() * (float)h / 32768.0f);
            flakes.push_back(f);
        }
    for (const F& f : flakes) {
        const int o = std::min(3 * f.s, 31);
        for (int k = o; k < 64 - o; ++k) {
            const int Y = f.y + k >= h ? f.y + k - h : f.y + k;
            if (Y >= h) continue;
            for (int j = o; j < 64 - o; ++j) {
                const int X = f.x + j >= w ? f.x + j - w : f.x + j;
                if (X >= w) continue;
                int v = 0;
                for (int m = 0; m < 3; ++m) {
                    const int A = sheet[((size_t)(f.s * 64 + k) * 600 + f.a[m] * 64 + j) * 3 + 1];
                    const int B = sheet[((size_t)(f.b[m] * 64 + k) * 600 + 512 + j) * 3 + 1];
                    v += ((((A >> 1) * (B >> 1)) >> 14) * f.w[m]) >> 14;
                }
                for (int c = 0; c < 3; ++c) {
                    u16& s = ref[((size_t)Y * w + X) * 3 + c];
                    s = (u16)std::min((int)s + v, 65535);
                }
            }
        }
    }
    EXPECT_EQ(out, ref);
    EXPECT_NE(out, src);
}
