// Lightning, starry sky, moon, lens flare and lens glow.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../filter_test_util.h"
#include "../texture_contract.h"
#include "framework/mp_drivers.h"

namespace {

// Draws lightning, stars, a moon and lens light into small pictures and compares whole output
// buffers, exactly or by a brightness margin. The parameter builders supply default settings, a
// test changes the few values it is about, and RunDriver returns the result; kSclCases feeds the
// same kernels to the contract and run-by-name tests. Thread count, video frame, random generator
// and texture slot 1 are engine state that outlives a single run. The fixture therefore resets the
// frame and frees the slot, and tests that need a moon texture fill slot 1 before they run the
// kernel.
class SceneLight : public ::testing::Test {
protected:
    void SetUp() override {
        StartEngine(8);
        // The star picture depends on the video frame, so every test starts from frame 0.
        MP_UI_SetVideoFrame(0);
    }
    void TearDown() override {
        MP_UI_SetVideoFrame(0);
        MP_FreeTexture(1);
    }
};

// Catalogue defaults.
Params SclFlashParams() {
    // Row 1 is the energy, row 5 the variation that selects the bolt, and row 8 the blend mode
    // with its opacity in percent.
    Params p = FilterParams();
    p.p[0][0] = 0.25f;
    p.p[1][0] = 0.75f;
    p.p[2][0] = 0.2f;
    p.p[3][0] = 0.5f;
    p.p[4][0] = 0.5f;
    p.p[5][0] = 0.0f;
    p.p[6][0] = 0.5f;
    p.p[6][1] = 0.1f;
    p.p[6][2] = 0.5f;
    p.p[6][3] = 0.8f;
    p.p[7][2] = 0.31f;
    p.p[7][3] = 0.31f;
    p.p[7][4] = 0.35f;
    p.p[8][1] = 100.0f;
    return p;
}

Params SclStarsParams() {
    // The second value of row 3 is the horizon as a fraction of the height, 0 at the top and 1 at
    // the bottom; row 0 at zero gives a sky without stars.
    Params p = FilterParams();
    p.p[0][0] = 0.15f;
    p.p[1][0] = 0.35f;
    p.p[2][0] = 0.5f;
    p.p[3][0] = 0.5f;
    p.p[3][1] = 0.5f;
    p.p[4][2] = 0.2f;
    p.p[4][3] = 0.3f;
    p.p[4][4] = 0.5f;
    p.p[5][1] = 100.0f;
    return p;
}

Params SclMoonParams() {
    // Row 1 is the phase, where 0.5 is the full moon and both 0 and 1 are new moon. Row 2 is the
    // intensity, row 5 the position as fractions of width and height.
    Params p = FilterParams();
    p.p[0][0] = 0.2f;
    p.p[1][0] = 0.5f;
    p.p[2][0] = 0.8f;
    p.p[3][0] = 0.25f;
    p.p[4][0] = 0.2f;
    p.p[5][0] = 0.5f;
    p.p[5][1] = 0.2f;
    p.p[6][1] = 100.0f;
    return p;
}

Params SclLensParams(bool flare) {
    // Row 0 is the intensity, row 2 the shape and row 5 the position of the light: (0.75, 0.35)
    // for the flare, the picture's centre for the glow.
    Params p = FilterParams();
    p.p[0][0] = 0.6f;
    p.p[1][0] = 0.5f;
    p.p[2][0] = 0.5f;
    p.p[3][0] = flare ? 0.15f : 0.2f;
    p.p[4][0] = flare ? 0.2f : 0.3f;
    p.p[5][0] = flare ? 0.75f : 0.5f;
    p.p[5][1] = flare ? 0.35f : 0.5f;
    p.p[6][2] = flare ? 1.0f : 0.9f;
    p.p[6][3] = flare ? 1.0f : 0.9f;
    p.p[6][4] = flare ? 1.0f : 0.7f;
    p.p[7][1] = 100.0f;
    return p;
}

void SclMoonTexture(int tw, int th) {
    MP_LoadTexture(1, tw, th, 3, 0);
    u8* t = static_cast<u8*>(MP_GetTexturePixels(1));
    // Bytes stay within 150..249, so no texel is black: sample 0 gives 150, sample 1 gives 187,
    // sample 3 gives 150 + 111 % 100 = 161.
    for (int i = 0; i < tw * th * 3; ++i) t[i] = (u8)(150 + (i * 37) % 100);
}

// A dusky blue sky over a brown ground.
std::vector<u16> SclSkyImage(int w, int h) {
    std::vector<u16> v((size_t)w * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            u16* p = &v[((size_t)y * w + x) * 3];
            // Integer division sets the border: with h = 40 it is 80 / 3 = 26, so rows 0 to 25 are
            // sky.
            const bool sky = y < h * 2 / 3;
            p[0] = sky ? (u16)(6000 + x * 10) : 20000;
            p[1] = sky ? (u16)(9000 + y * 10) : 14000;
            p[2] = sky ? 15000 : 8000;
        }
    return v;
}

struct SclCase {
    const char* name;
    FilterDriver driver;
    Params (*params)();
    // Both are row numbers in Params::p: combo holds blend mode and opacity, region is the row
    // handed to CentreRegion. They differ per kernel, so a wrong number would silently alter
    // another setting.
    int combo, region;
};

// The table stores builders without arguments, so the two variants of SclLensParams need a wrapper
// each.
Params SclFlareDefaults() { return SclLensParams(true); }
Params SclGlowDefaults() { return SclLensParams(false); }

// The names double as lookup keys in the run-by-name test and must match the names the dispatcher
// knows.
const SclCase kSclCases[] = {
    {"MP_calcPixelFlash", MP_calcPixelFlash, SclFlashParams, 8, 9},
    {"MP_calcPixelStars", MP_calcPixelStars, SclStarsParams, 5, 6},
    {"MP_calcPixelMoon", MP_calcPixelMoon, SclMoonParams, 6, 7},
    {"MP_calcPixelLensFlare", MP_calcPixelLensFlare, SclFlareDefaults, 7, 8},
    {"MP_calcPixelLensGlow", MP_calcPixelLensGlow, SclGlowDefaults, 7, 8},
};

TEST_F(SceneLight, LightningWithoutEnergyIsTheRoundTripAndPrintsItsTimings) {
    const int w = 40, h = 30;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 3);
    Params p = SclFlashParams();
    p.p[1][0] = 0.0f;
    // The kernel writes its timings to stdout, so the capture has to begin before the run and end
    // before the text is searched.
    testing::internal::CaptureStdout();
    const std::vector<u16> out = RunDriver(MP_calcPixelFlash, w, h, src, p);
    const std::string printed = testing::internal::GetCapturedStdout();
    // Both adding passes take the samples through float and back.
    EXPECT_EQ(out, RoundTrip(RoundTrip(src)));
    size_t at = 0;
    for (const char* line : {" ms Clear Buffer\r\n", " ms Calc Streaks\r\n", " ms Add Streaks to Image\r\n",
                             " ms gauss-soften Aura\r\n", " ms Add Aura to Image\r\n"}) {
        const size_t found = printed.find(line, at);
        // This has to stop the test: npos + 1 wraps to 0, and the next search would start at the
        // beginning again and lose the check of the order.
        ASSERT_NE(found, std::string::npos) << line << " in " << printed;
        at = found + 1;
    }
}

TEST_F(SceneLight, LightningIsOneBoltOverRunsThreadsAndOtherRandomUse) {
    const int w = 80, h = 100;
    const std::vector<u16> src = Uniform(w, h, 3000, 3000, 6000);
    Params p = SclFlashParams();
    const std::vector<u16> first = RunDriver(MP_calcPixelFlash, w, h, src, p);
    EXPECT_GT(MaxDiff(first, src), 20000) << "a bright bolt";
    // Reseeding and drawing eleven numbers moves the shared generator; an equal bolt afterwards
    // shows that the result does not depend on the generator's state.
    MP_SetRandomSeed(7);
    for (int i = 0; i < 11; ++i) MP_Random();
    EXPECT_EQ(RunDriver(MP_calcPixelFlash, w, h, src, p), first);
    SetThreads(1);
    EXPECT_EQ(RunDriver(MP_calcPixelFlash, w, h, src, p), first);
    SetThreads(8);
    // Another variation gives another bolt; a scale of 0 runs as full size.
    p.p[5][0] = 0.003f;
    EXPECT_NE(RunDriver(MP_calcPixelFlash, w, h, src, p), first);
    p = SclFlashParams();
    p.previewscalingfactor = 0.0f;
    int rc = 1;
    EXPECT_EQ(RunDriver(MP_calcPixelFlash, w, h, src, p, &rc), first);
    EXPECT_EQ(rc, MP_SUCCESS);
}

TEST_F(SceneLight, StarsWithTheHorizonAtTheTopCopyTheImage) {
    const int w = 50, h = 40;
    const std::vector<u16> src = SclSkyImage(w, h);
    Params p = SclStarsParams();
    p.p[3][1] = 0.0f;
    EXPECT_EQ(RunDriver(MP_calcPixelStars, w, h, src, p), src);
    // Without stars the sky above the horizon is still darkened; rows below it stay.
    p = SclStarsParams();
    p.p[0][0] = 0.0f;
    const std::vector<u16> dark = RunDriver(MP_calcPixelStars, w, h, src, p);
    // Row 2 lies above the horizon, and the blue sample compared here is 15000 in the source.
    EXPECT_LT(dark[(size_t)2 * w * 3 + 2], src[(size_t)2 * w * 3 + 2]);
    // The horizon is 0.5 x 40 = row 20, while the picture is sky-coloured down to row 25. Equal
    // samples from row 20 on show that the setting, not the colour, limits the darkening.
    for (size_t i = (size_t)20 * w * 3; i < src.size(); ++i) ASSERT_EQ(dark[i], src[i]);
}

TEST_F(SceneLight, StarsAreOneSkyOverRunsAndTwinkleWithTheVideo) {
    const int w = 120, h = 90;
    const std::vector<u16> src = Uniform(w, h, 500, 800, 1500);
    Params p = SclStarsParams();
    p.p[0][0] = 0.3f;
    p.p[1][0] = 0.8f;
    p.p[3][1] = 1.0f;
    const std::vector<u16> first = RunDriver(MP_calcPixelStars, w, h, src, p);
    int bright = 0;
    // Stepping by 3 reads the red samples, which are 500 in the source, so a value above 20000
    // must come from a star.
    for (size_t i = 0; i < first.size(); i += 3) bright += first[i] > 20000;
    EXPECT_GT(bright, 10) << "stars";
    MP_SetRandomSeed(3);
    MP_Random();
    EXPECT_EQ(RunDriver(MP_calcPixelStars, w, h, src, p), first);
    SetThreads(1);
    EXPECT_EQ(RunDriver(MP_calcPixelStars, w, h, src, p), first);
    SetThreads(8);
    // With settings and source unchanged, the frame number is the one thing that can make this
    // result differ.
    MP_UI_SetVideoFrame(20);
    EXPECT_NE(RunDriver(MP_calcPixelStars, w, h, src, p), first);
}

TEST_F(SceneLight, NewMoonCopiesTheImageAndAFullMoonBrightens) {
    const int w = 60, h = 50;
    SclMoonTexture(32, 32);
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 12, 40000);
    Params p = SclMoonParams();
    for (float phase : {0.0f, 1.0f}) {
        p.p[1][0] = phase;
        EXPECT_EQ(RunDriver(MP_calcPixelMoon, w, h, src, p), src) << phase;
    }
    p = SclMoonParams();
    const std::vector<u16> full = RunDriver(MP_calcPixelMoon, w, h, src, p);
    // The default position (0.5, 0.2) in a 60 x 50 picture is pixel (30, 10).
    const size_t centre = ((size_t)10 * w + 30) * 3;
    EXPECT_GT(full[centre], src[centre] + 5000);
    EXPECT_EQ(full[((size_t)49 * w + 0) * 3], src[((size_t)49 * w + 0) * 3]) << "far from the moon";
    // Intensity 0 adds nothing.
    p.p[2][0] = 0.0f;
    EXPECT_EQ(RunDriver(MP_calcPixelMoon, w, h, src, p), src);
}

TEST_F(SceneLight, MoonWithAnEmptyOrWrongTextureLeavesTheDestination) {
    const int w = 12, h = 9;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 6);
    int rc = 0;
    MP_FreeTexture(1);
    // RunDriver's destination starts filled with 7, so a buffer still full of 7 proves that the
    // kernel failed before it wrote.
    EXPECT_EQ(RunDriver(MP_calcPixelMoon, w, h, src, SclMoonParams(), &rc), std::vector<u16>(src.size(), 7));
    EXPECT_EQ(rc, MP_OUTOFMEMORY);
    MP_LoadTexture(1, 8, 8, 6, 0);  // RGB48: not the moon's format
    EXPECT_EQ(RunDriver(MP_calcPixelMoon, w, h, src, SclMoonParams(), &rc), std::vector<u16>(src.size(), 7));
    EXPECT_EQ(rc, MP_OUTOFMEMORY);
}

TEST_F(SceneLight, LensGlowWithoutIntensityCopiesAndFlareAdds) {
    const int w = 64, h = 48;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 2, 30000);
    Params p = SclLensParams(false);
    p.p[0][0] = 0.0f;
    EXPECT_EQ(RunDriver(MP_calcPixelLensGlow, w, h, src, p), src);
    p = SclLensParams(false);
    const std::vector<u16> glow = RunDriver(MP_calcPixelLensGlow, w, h, src, p);
    const size_t centre = ((size_t)24 * w + 32) * 3;
    EXPECT_GT(glow[centre], src[centre] + 10000);
    // The glow may raise a sample or leave it, but must not darken one.
    for (size_t i = 0; i < src.size(); ++i) ASSERT_GE(glow[i], src[i]);
    // The flare only adds light; without intensity it is the round trip.
    Params f = SclLensParams(true);
    const std::vector<u16> flare = RunDriver(MP_calcPixelLensFlare, w, h, src, f);
    // For 64 x 48 this is column 48 and row 16, since 48 x 0.35 = 16.8 is truncated.
    const size_t light = ((size_t)(int)(h * 0.35f) * w + (int)(w * 0.75f)) * 3;
    EXPECT_GT(flare[light], src[light] + 10000);
    f.p[0][0] = 0.0f;
    EXPECT_EQ(RunDriver(MP_calcPixelLensFlare, w, h, src, f), RoundTrip(src));
    // Light source at the centre, diamond and rounded-rectangle shapes run too.
    for (float form : {0.0f, 1.0f}) {
        // The settings are rebuilt because f still carries intensity 0 from the check above.
        f = SclLensParams(true);
        f.p[5][0] = f.p[5][1] = 0.5f;
        f.p[2][0] = form;
        EXPECT_GT(MaxDiff(RunDriver(MP_calcPixelLensFlare, w, h, src, f), src), 5000) << form;
    }
}

TEST_F(SceneLight, ContractOfEveryKernel) {
    // (The lightning prints its timing lines on every run.)
    for (const SclCase& k : kSclCases) {
        SCOPED_TRACE(k.name);
        // The texture is passed as a callback so that the contract can fill the slot again when
        // its runs need it.
        const auto fill = [] { SclMoonTexture(16, 16); };
        Params p = k.params();
        ExpectTexturedDriverContract(k.driver, p, fill);
        // The second pass takes blend mode 3 at 60 percent opacity instead of the defaults.
        p.p[k.combo][0] = 3.0f;
        p.p[k.combo][1] = 60.0f;
        ExpectTexturedDriverContract(k.driver, p, fill);
        // Starting from the defaults again keeps the blend settings out of the region pass.
        p = k.params();
        CentreRegion(&p, k.region);
        ExpectTexturedDriverContract(k.driver, p, fill);
    }
}

TEST_F(SceneLight, RunByNameThroughTheDispatcherAndTheManager) {
    SclMoonTexture(16, 16);
    const int w = 40, h = 33;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 17, 30000);
    for (const SclCase& k : kSclCases) {
        const Params p = k.params();
        const std::vector<u16> direct = RunDriver(k.driver, w, h, src, p);
        // A kernel that merely copied its input would make the comparisons below meaningless.
        EXPECT_NE(direct, src) << k.name;
        std::vector<u16> a(src.size(), 1), b(src.size(), 1);
        Params q = p;
        ASSERT_EQ(MP_ExecuteKernelCPU(k.name, w, h, src.data(), a.data(), 6, 6, &q, -1, 0.0f, 1.0f), MP_SUCCESS);
        EXPECT_EQ(a, direct) << k.name;
        // The dispatcher received q through a non-const pointer, so the manager gets a fresh copy.
        q = p;
        ASSERT_EQ(OpenCLManager::instance()->executeKernel(k.name, w, h, src.data(), b.data(), 6, 6, &q, -1, 0.0f,
                                                           1.0f, 1, 1),
                  MP_SUCCESS)
            << k.name;
        Params r = p;
        // The manager must report success for every kernel, but its pixels are compared only where
        // the kernel counts as active.
        if (MP_IsKernelActive(k.name, &r)) {
            EXPECT_EQ(b, direct) << k.name;
        }
    }
}

}  // namespace
