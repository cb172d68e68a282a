// Structure toning, glow and laser light overlays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "../filter_test_util.h"
#include "../pin_runner.h"
#include "core/mp_simd_level.h"
#include "filters/structure/mp_lightoverlay.h"
#include "test_simd_levels.h"

namespace {

class Structure : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
    void TearDown() override { MP_FreeAllTextures(); }
};

// A texture of w x h pixels in `slot`: RGB48 (bytes 6) or 8-bit RGB (bytes 3), from a generator.
void StructureFillSlot(int slot, int w, int h, int bytes, const std::function<int(int x, int y, int c)>& value) {
    MP_LoadTexture(slot, w, h, bytes, 0);
    void* px = MP_GetTexturePixels(slot);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                const size_t i = ((size_t)y * w + x) * 3 + c;
                if (bytes == 6) static_cast<u16*>(px)[i] = (u16)value(x, y, c);
                else static_cast<u8*>(px)[i] = (u8)value(x, y, c);
            }
}

// 1 thread = 8 threads, in place = two buffers, abort leaves the destination; `fill` loads the
// textures again after each engine start (a start empties the slots).
void TextureContract(FilterDriver d, const Params& p, const std::function<void()>& fill) {
    const int w = 37, h = 150;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 77);
    StartEngine(1);
    fill();
    int rc = 1;
    const std::vector<u16> one = RunDriver(d, w, h, src, p, &rc);
    ASSERT_EQ(rc, MP_SUCCESS);
    StartEngine(8);
    fill();
    EXPECT_EQ(RunDriver(d, w, h, src, p), one);
    EXPECT_EQ(RunDriverInPlace(d, w, h, src, p), one);
    MP_UI_SetAbort(1);
    EXPECT_EQ(RunDriver(d, w, h, src, p, &rc), std::vector<u16>(src.size(), 7));
    MP_UI_SetAbort(0);
    EXPECT_EQ(rc, MP_ABORTED);
}

Params Tone(float typ, float intensity, float curve) {
    Params p = FilterParams();
    p.p[0][0] = typ;
    p.p[1][0] = intensity;
    p.p[2][0] = 0.5f;
    p.p[3][0] = 0.5f;
    p.p[4][0] = 0.5f;
    p.p[5][0] = 0.1f;
    p.p[6][0] = 0.1f;
    FlatCurve(&p, 7, curve);
    p.p[8][1] = 100.0f;
    return p;
}

void FillToning() {
    StructureFillSlot(140, 16, 16, 6, [](int x, int y, int c) { return c == 0 ? 50000 : 2000 * (x + y) * c / 2; });
}

Params Light(bool laser) {
    Params p = FilterParams();
    p.p[0][0] = 0.0f;
    p.p[1][0] = laser ? 0.0f : 0.25f;
    p.p[2][0] = laser ? 0.0f : 0.5f;
    p.p[3][0] = laser ? 0.5f : 0.75f;
    p.p[4][0] = laser ? 0.15f : 0.5f;
    p.p[5][0] = 0.5f;
    p.p[6][0] = laser ? 0.5f : 0.5f;
    p.p[6][1] = 0.5f;
    FlatCurve(&p, 7, 1.0f);
    p.p[8][1] = 100.0f;
    return p;
}

void FillLight(int value = -1) {
    auto f = [value](int x, int y, int c) { return value >= 0 ? value : ((x * 7 + y * 3 + c * 50) % 256); };
    StructureFillSlot(600, 40, 40, 3, f);
    StructureFillSlot(930, 40, 40, 3, f);
}

}  // namespace

TEST_F(Structure, ToneCases) {
    const int w = 24, h = 16;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 3);
    const std::vector<u16> untouched(src.size(), 7);
    int rc = 0;
    // An empty slot: -1, nothing written.
    EXPECT_EQ(RunDriver(MP_calcPixelStructureTone, w, h, src, Tone(0.0f, 0.5f, 1.0f), &rc), untouched);
    EXPECT_EQ(rc, MP_OUTOFMEMORY);
    FillToning();
    // A zero curve changes nothing.
    EXPECT_EQ(RunDriver(MP_calcPixelStructureTone, w, h, src, Tone(0.0f, 0.8f, 0.0f)), src);
    // Toning changes the picture; a black pixel is lifted by the shadow pull to about 0.0508.
    EXPECT_GT(MaxDiff(RunDriver(MP_calcPixelStructureTone, w, h, src, Tone(0.0f, 0.8f, 1.0f)), src), 1000);
    const std::vector<u16> black = Uniform(w, h, 0, 0, 0);
    EXPECT_NEAR(RunDriver(MP_calcPixelStructureTone, w, h, black, Tone(0.0f, 0.5f, 1.0f))[0], 0.0508f * 65535.0f, 40);
    // "Typ" beyond the slider reaches only the operator's own last slot (171, empty here).
    EXPECT_EQ(RunDriver(MP_calcPixelStructureTone, w, h, src, Tone(5.0f, 0.5f, 1.0f), &rc), untouched);
    EXPECT_EQ(rc, MP_OUTOFMEMORY);
    RunDriver(MP_calcPixelStructureTone, w, h, src, Tone(-2.0f, 0.5f, 1.0f), &rc);
    EXPECT_EQ(rc, MP_SUCCESS);
    // An 8-bit texture in the toning range is not RGB48: -1.
    StructureFillSlot(140, 16, 16, 3, [](int, int, int) { return 100; });
    EXPECT_EQ(RunDriver(MP_calcPixelStructureTone, w, h, src, Tone(0.0f, 0.5f, 1.0f), &rc), untouched);
    EXPECT_EQ(rc, MP_OUTOFMEMORY);
}

TEST_F(Structure, ToneContract) {
    TextureContract(MP_calcPixelStructureTone, Tone(0.0f, 0.6f, 1.0f), FillToning);
    Params p = Tone(0.0f, 0.6f, 1.0f);
    CentreRegion(&p, 9);
    p.p[8][1] = 70.0f;
    TextureContract(MP_calcPixelStructureTone, p, FillToning);
}

TEST_F(Structure, LightPlacementCases) {
    struct Case {
        bool laser;
        float size;
        int w, h, tw, th;
        int rect[4];
    };
    const Case cases[] = {
        // Glow at size 0 on 600 x 400: a 6 x 6 square at the centre.
        {false, 0.0f, 600, 400, 1000, 1000, {297, 303, 197, 203}},
        // Glow at its default size 0.25: a square of side 0.6325 x 600 about the centre.
        {false, 0.25f, 600, 400, 1000, 1000, {110, 489, 10, 389}},
        // Laser at its defaults: the texture covers the picture exactly.
        {true, 0.0f, 600, 400, 1000, 1000, {0, 600, 0, 400}},
        // Laser at size 1 (1.999): the middle half of the texture covers the picture.
        {true, 1.0f, 600, 400, 1000, 1000, {-299, 899, -199, 599}},
    };
    for (const Case& c : cases) {
        Params p = Light(c.laser);
        p.p[1][0] = c.size;
        const MP_LightRun run = MP_StructureGlowRun(&p, c.laser, c.w, c.h, c.tw, c.th);
        int rect[4];
        MP_LightRectangle(run, rect);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(rect[i], c.rect[i]) << c.laser << " " << c.size << " " << i;
    }
    // Laser aura at 0: no blur and no second layer.
    Params p = Light(true);
    p.p[4][0] = 0.0f;
    const MP_LightRun run = MP_StructureGlowRun(&p, true, 600, 400, 1000, 1000);
    EXPECT_EQ((int)run.blurRadius, 0);
    EXPECT_EQ(run.intensity1, 0.0f);
}

TEST_F(Structure, LightCases) {
    const int w = 30, h = 20;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 5, 50000);
    const std::vector<u16> untouched(src.size(), 7);
    for (auto [d, laser] : {std::pair<FilterDriver, bool>{MP_calcPixelStructureGlow, false}, std::pair<FilterDriver, bool>{MP_calcPixelStructureLaser, true}}) {
        SCOPED_TRACE(laser ? "laser" : "glow");
        int rc = 0;
        EXPECT_EQ(RunDriver(d, w, h, src, Light(laser), &rc), untouched) << "empty slot";
        EXPECT_EQ(rc, MP_OUTOFMEMORY);
        // A black texture leaves the picture as it was (float round trip).
        FillLight(0);
        EXPECT_LE(MaxDiff(RunDriver(d, w, h, src, Light(laser)), src), 1);
        // A light texture brightens; under a zero curve nothing changes.
        FillLight(200);
        const std::vector<u16> lit = RunDriver(d, w, h, src, Light(laser));
        size_t brighter = 0;
        for (size_t i = 0; i < src.size(); ++i) brighter += lit[i] > src[i];
        EXPECT_GT(brighter, src.size() / 2);
        Params zero = Light(laser);
        FlatCurve(&zero, 7, 0.0f);
        EXPECT_LE(MaxDiff(RunDriver(d, w, h, src, zero), src), 1);
        MP_FreeAllTextures();
    }
}

TEST_F(Structure, LightContract) {
    for (auto [d, laser] : {std::pair<FilterDriver, bool>{MP_calcPixelStructureGlow, false}, std::pair<FilterDriver, bool>{MP_calcPixelStructureLaser, true}}) {
        SCOPED_TRACE(laser ? "laser" : "glow");
        TextureContract(d, Light(laser), [] { FillLight(); });
        Params p = Light(laser);
        CentreRegion(&p, 9);
        p.p[8][1] = 60.0f;
        TextureContract(d, p, [] { FillLight(); });
    }
}

TEST_F(Structure, RunByName) {
    const int w = 21, h = 13;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 6);
    FillToning();
    FillLight();
    const struct {
        const char* name;
        FilterDriver d;
        Params p;
    } cases[] = {{"MP_calcPixelStructureTone", MP_calcPixelStructureTone, Tone(0.0f, 0.6f, 1.0f)},
                 {"MP_calcPixelStructureGlow", MP_calcPixelStructureGlow, Light(false)},
                 {"MP_calcPixelStructureLaser", MP_calcPixelStructureLaser, Light(true)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<u16> direct = RunDriver(c.d, w, h, src, c.p);
        std::vector<u16> a(src.size(), 3);
        Params q = c.p;
        EXPECT_EQ(MP_ExecuteKernelCPU(c.name, w, h, src.data(), a.data(), 6, 6, &q, -1, 0.0f, 1.0f), MP_SUCCESS);
        EXPECT_EQ(a, direct);
    }
}

// The wide toning rows against the plain ones for hue and saturation shifts far outside the
// sliders (sectors past the last, a NaN or infinite shift) and within them, on a texture of
// greys, black texels and tied channels.
TEST_F(Structure, ToneWideRowsEqualThePlainOnesForAnyShift) {
    const int w = 70, h = 9;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 41);
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const float hues[] = {0.5f, 0.97f, 0.02f, 5.0f, -3.0f, 1e30f, nan, inf};
    const float sats[] = {0.5f, 0.9f, 0.1f, nan, -inf};
    for (float hue : hues)
        for (float sat : sats) {
            SCOPED_TRACE(std::to_string(hue) + " " + std::to_string(sat));
            StructureFillSlot(140, 40, 40, 6, [](int x, int y, int c) {
                const int kind = (x + 2 * y) % 5;
                const int a = (x * 1733 + y * 977) % 65536, b = (x * 311 + y * 4099 + 17) % 65536;
                if (kind == 0) return a;                       // grey
                if (kind == 1) return 0;                       // black
                if (kind == 2) return c == 2 ? b : a;          // red = green
                return c == 0 ? a : c == 1 ? b : (a + b) / 2;  // noise
            });
            Params p = Tone(0.0f, 0.7f, 1.0f);
            p.p[3][0] = hue;
            p.p[4][0] = sat;
            ExpectEveryLevelGivesThePlain(MP_calcPixelStructureTone, w, h, src, p);
        }
}

// The toning's sixteen-lane rows under a masking curve that is not flat (each pixel's weight
// read from the curve, zero weights keeping the pixel) against the plain loop: a texture whose
// 16-column groups read one window of the line and one so wide that they are gathered, every
// vector level, 1 and 8 threads, two buffers and in place.
TEST_F(Structure, ToneWideRowsEqualThePlainOnesUnderACurve) {
    const int h = 7;
    for (int w : {37, 70}) {
        const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 43 + w);
        for (int tw : {40, 1500}) {
            SCOPED_TRACE(std::to_string(w) + " " + std::to_string(tw));
            const auto fill = [tw] {
                StructureFillSlot(140, tw, 12, 6, [](int x, int y, int c) { return (x * 2971 + y * 613 + c * 20011) % 65536; });
            };
            Params p = Tone(0.0f, 0.7f, 1.0f);
            const float curve[6] = {0.0f, 0.0f, 0.35f, 0.9f, 1.0f, 0.45f};
            for (int k = 0; k < 6; ++k) p.p[7][2 * k + 1] = curve[k];
            SetThreads(1);
            fill();
            MP_SimdLevelLimit = MP_SimdLevel::Scalar;
            const std::vector<u16> plain = RunDriver(MP_calcPixelStructureTone, w, h, src, p);
            ASSERT_NE(plain, RoundTrip(src));
            for (int threads : {1, 8}) {
                SetThreads(threads);
                fill();
                for (MP_SimdLevel level : TestSimdLevels()) {
                    MP_SimdLevelLimit = level;
                    EXPECT_EQ(RunDriver(MP_calcPixelStructureTone, w, h, src, p), plain) << threads << " " << (int)level;
                    EXPECT_EQ(RunDriverInPlace(MP_calcPixelStructureTone, w, h, src, p), plain) << threads << " " << (int)level;
                }
            }
            MP_SimdLevelLimit = MP_SimdLevel::AVX512;
        }
    }
}
