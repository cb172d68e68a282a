// Dust particles stamped from a texture, and the layer blend over the source.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "../filter_byname.h"
#include "core/mp_helpers.h"
#include "../pin_test_util.h"
#include "core/mp_simd_level.h"
#include "test_simd_levels.h"
#include "test_threads.h"

namespace {

class StructureDust : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
    void TearDown() override { MP_FreeAllTextures(); }
};

// A dust texture in slot 61: every stamp a dark disc (green 0) of radius 40 on white.
void DustFillTexture(int size = 512, int bytes = 6) {
    MP_LoadTexture(61, size, size, bytes, 0);
    void* px = MP_GetTexturePixels(61);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const int dx = x % 128 - 64, dy = y % 128 - 64;
            const int v = dx * dx + dy * dy < 1600 ? 0 : 65535;
            for (int c = 0; c < 3; ++c) {
                const size_t i = ((size_t)y * size + x) * 3 + c;
                if (bytes == 6) static_cast<u16*>(px)[i] = (u16)v;
                else static_cast<u8*>(px)[i] = (u8)(v >> 8);
            }
        }
}

Params DustParams(float density, float size, float intensity) {
    Params p = FilterParams();
    p.p[0][0] = 0.0f;
    p.p[1][0] = density;
    p.p[2][0] = size;
    p.p[3][0] = intensity;
    p.p[4][0] = 0.5f;
    p.p[5][0] = 0.5f;
    p.p[5][1] = 0.5f;
    p.p[6][1] = 100.0f;
    return p;
}

size_t DustChanged(const std::vector<u16>& a, const std::vector<u16>& b) {
    size_t n = 0;
    for (size_t i = 0; i < a.size(); i += 3) n += a[i] != b[i];
    return n;
}

}  // namespace

TEST_F(StructureDust, ParticlesAndIntensity) {
    DustFillTexture();
    const int w = 200, h = 160;
    const std::vector<u16> grey = Uniform(w, h, 40000, 40000, 40000);
    // Size: sz = trunc(200 x 0.2 / 640 x 128) = 8, a disc of about 12 pixels per particle.
    const std::vector<u16> one = RunDriver(MP_calcPixelStructureDust, w, h, grey, DustParams(0.0f, 0.2f, 1.0f));
    const std::vector<u16> all = RunDriver(MP_calcPixelStructureDust, w, h, grey, DustParams(1.0f, 0.2f, 1.0f));
    EXPECT_GT(DustChanged(one, grey), 0u);
    EXPECT_LE(DustChanged(one, grey), 64u);
    EXPECT_GT(DustChanged(all, grey), 40u * DustChanged(one, grey));
    // Full black intensity: a dust pixel (green 0) scales by (1024 - 1024) / 1024.
    size_t black = 0;
    for (u16 v : all) black += v == 0;
    EXPECT_GT(black, 0u);
    // Intensity 0: the picture unchanged; white dust brightens.
    EXPECT_EQ(RunDriver(MP_calcPixelStructureDust, w, h, grey, DustParams(1.0f, 0.2f, 0.5f)), grey);
    const std::vector<u16> white = RunDriver(MP_calcPixelStructureDust, w, h, grey, DustParams(1.0f, 0.2f, 0.0f));
    for (size_t i = 0; i < white.size(); ++i) ASSERT_GE(white[i], grey[i]);
    EXPECT_NE(white, grey);
    // Size 0 stamps nothing.
    EXPECT_EQ(RunDriver(MP_calcPixelStructureDust, w, h, grey, DustParams(1.0f, 0.0f, 1.0f)), grey);
}

TEST_F(StructureDust, SameParticlesOnEveryRun) {
    DustFillTexture();
    const int w = 120, h = 90;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 6);
    const Params p = DustParams(0.4f, 0.5f, 0.9f);
    const std::vector<u16> a = RunDriver(MP_calcPixelStructureDust, w, h, src, p);
    // Another user of the engine's generator in between changes nothing.
    MP_SetRandomSeed(4711);
    for (int i = 0; i < 37; ++i) MP_Random();
    EXPECT_EQ(RunDriver(MP_calcPixelStructureDust, w, h, src, p), a);
    // Another "Zufall" moves the particles.
    Params q = p;
    q.p[4][0] = 0.7f;
    EXPECT_NE(RunDriver(MP_calcPixelStructureDust, w, h, src, q), a);
    // A destination holding something else gets the same result (the source is copied first).
    int rc = 1;
    EXPECT_EQ(RunDriver(MP_calcPixelStructureDust, w, h, src, p, &rc, 12345), a);
    EXPECT_EQ(rc, MP_SUCCESS);
}

TEST_F(StructureDust, OpacityBlendsTheDustedCopyOverTheSource) {
    DustFillTexture();
    const int w = 100, h = 80;
    const std::vector<u16> grey = Uniform(w, h, 40000, 40000, 40000);
    const std::vector<u16> full = RunDriver(MP_calcPixelStructureDust, w, h, grey, DustParams(1.0f, 0.5f, 1.0f));
    Params p = DustParams(1.0f, 0.5f, 1.0f);
    p.p[6][1] = 50.0f;
    const std::vector<u16> half = RunDriver(MP_calcPixelStructureDust, w, h, grey, p);
    for (size_t i = 0; i < half.size(); ++i) {
        const float s = 40000.0f * MP_SAMPLE_SCALE, d = (float)full[i] * MP_SAMPLE_SCALE;
        ASSERT_NEAR(half[i], (int)((0.5f * s + 0.5f * d) * 65535.0f), 1) << i;
    }
}

TEST_F(StructureDust, MissingOrWrongTextureGivesMinusOne) {
    const int w = 30, h = 20;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 2);
    struct Case {
        int size, bytes;
    };
    for (const Case c : {Case{0, 6}, Case{256, 6}, Case{512, 3}}) {
        MP_FreeAllTextures();
        if (c.size) DustFillTexture(c.size, c.bytes);
        int rc = 0;
        EXPECT_EQ(RunDriver(MP_calcPixelStructureDust, w, h, src, DustParams(0.5f, 0.5f, 1.0f), &rc, 7),
                  std::vector<u16>(src.size(), 7));
        EXPECT_EQ(rc, MP_OUTOFMEMORY) << c.size << " " << c.bytes;
    }
}

TEST_F(StructureDust, ContractAndRunByName) {
    const Params p = DustParams(0.6f, 0.6f, 0.2f);
    const int w = 37, h = 150;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 77);
    for (int pass = 0; pass < 2; ++pass) {
        Params q = p;
        if (pass) {
            CentreRegion(&q, 7);
            q.p[6][1] = 70.0f;
        }
        StartEngine(1);
        DustFillTexture();
        int rc = 1;
        const std::vector<u16> one = RunDriver(MP_calcPixelStructureDust, w, h, src, q, &rc);
        ASSERT_EQ(rc, MP_SUCCESS);
        StartEngine(8);
        DustFillTexture();
        EXPECT_EQ(RunDriver(MP_calcPixelStructureDust, w, h, src, q), one);
        EXPECT_EQ(RunDriverInPlace(MP_calcPixelStructureDust, w, h, src, q), one);
        MP_UI_SetAbort(1);
        EXPECT_EQ(RunDriver(MP_calcPixelStructureDust, w, h, src, q, &rc), std::vector<u16>(src.size(), 7));
        MP_UI_SetAbort(0);
        EXPECT_EQ(rc, MP_ABORTED);
    }
    ExpectRunsByName("MP_calcPixelStructureDust", MP_calcPixelStructureDust, p);
}

// Dust pinned bit for bit: a texture whose green varies inside the stamps (the bilinear read
// between dust and white), black and white dust, particles across the picture's edges, a region
// with opacity; each case gives the recorded hash at every vector level, on 1 and 8 threads, in
// place and with two buffers.
namespace {

void DustPinTexture() {
    MP_LoadTexture(61, 512, 512, 6, 0);
    u16* t = static_cast<u16*>(MP_GetTexturePixels(61));
    uint32_t r = 99;
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
            r = r * 1664525u + 1013904223u;
            const int dx = x % 128 - 64, dy = y % 128 - 60;
            const int d2 = dx * dx + 2 * dy * dy;
            const int g = std::min(65535, d2 * 40 + (int)(r >> 26) * 300);
            u16* p = t + ((size_t)y * 512 + x) * 3;
            p[0] = (u16)(r >> 16), p[1] = (u16)g, p[2] = (u16)(65535 - g / 2);
        }
}

struct DustPinCase {
    int w, h;
    float density, size, intensity;
    bool region;
    uint64_t hash;
};

const DustPinCase kDustPins[] = {
    {203, 157, 0.6f, 0.5f, 0.9f, false, 0x42759192357d2146ull},
    {203, 157, 0.6f, 0.5f, 0.1f, false, 0x2c5d0bf65972d8d3ull},
    {61, 300, 1.0f, 0.9f, 0.75f, false, 0x3b9f4c620dde2e12ull},
    {130, 33, 0.3f, 1.0f, 0.3f, false, 0x6ab75ca2fb8da05dull},
    {97, 75, 0.8f, 0.7f, 0.8f, true, 0x953ba41b355c3b8cull},
    // Stamps enlarged past their 128 texels (a picture over 640 pixels wide), black and white.
    {701, 45, 1.0f, 1.0f, 0.85f, false, 0x20d224bb719f06a6ull},
    {701, 45, 0.5f, 0.8f, 0.2f, false, 0xdef9c9f0b430537aull},
    // Full strength both ways (black dust scales by g / 64 alone, white dust adds its whole
    // amount), stamps of 59 pixels: runs of 32 and their rest.
    {331, 97, 0.7f, 0.9f, 1.0f, false, 0x8134f57a59c773a5ull},
    {331, 97, 0.7f, 0.9f, 0.0f, false, 0x4ea0c10d51f3fc8cull},
    {331, 97, 0.9f, 0.9f, 0.05f, true, 0x8b074981aa9ab439ull},
};

}  // namespace

TEST_F(StructureDust, PinnedAtEveryLevel) {
    for (const DustPinCase& k : kDustPins) {
        const std::vector<u16> src = PinGradientPicture(k.w, k.h, 31u + (uint32_t)k.h);
        Params p = DustParams(k.density, k.size, k.intensity);
        p.p[4][0] = 0.137f;
        p.p[5][0] = 0.8f, p.p[5][1] = 0.35f;
        if (k.region) {
            CentreRegion(&p, 7);
            p.p[6][1] = 70.0f;
        }
        DustPinTexture();
        ASSERT_NE(PinSampleHash(src), k.hash) << "the case stamps dust";
        for (MP_SimdLevel level : TestSimdLevels()) {
            MP_SimdLevelLimit = level;
            for (int threads : TestThreadCounts({1, 8})) {
                StartEngine(threads);
                DustPinTexture();
                EXPECT_EQ(PinSampleHash(RunDriver(MP_calcPixelStructureDust, k.w, k.h, src, p)), k.hash)
                    << k.w << "x" << k.h << " level " << (int)level << ", " << threads;
                EXPECT_EQ(PinSampleHash(RunDriverInPlace(MP_calcPixelStructureDust, k.w, k.h, src, p)), k.hash)
                    << k.w << "x" << k.h << " in place";
            }
        }
        MP_SimdLevelLimit = MP_SimdLevel::AVX512;
    }
}

// Stamps whose dust is one texel in every fourth row, at a column moving along the row from
// stamp row to stamp row, red and blue white or black: the rows that hold dust are found at
// every vector level (a row taken for white is never sampled, and its dust would be missing).
TEST_F(StructureDust, SingleTexelRowsAreFoundAtEveryLevel) {
    MP_LoadTexture(61, 512, 512, 6, 0);
    u16* t = static_cast<u16*>(MP_GetTexturePixels(61));
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
            const int r = y % 128, col = x % 128;
            const bool dust = r % 4 == 0 && col == (r / 4 * 5 + y / 128 * 3 + x / 128) % 128;
            u16* p = t + ((size_t)y * 512 + x) * 3;
            p[0] = (u16)(col % 2 ? 0 : 65535), p[1] = (u16)(dust ? 0 : 65535), p[2] = (u16)(col % 3 ? 65535 : 0);
        }
    // Particles of 128 pixels (one texture row a stamp row).
    const int w = 640, h = 96;
    const std::vector<u16> src = PinGradientPicture(w, h, 7u);
    const Params p = DustParams(1.0f, 1.0f, 0.9f);
    MP_SimdLevelLimit = MP_SimdLevel::Scalar;
    const std::vector<u16> plain = RunDriver(MP_calcPixelStructureDust, w, h, src, p);
    EXPECT_NE(plain, src);
    for (MP_SimdLevel level : TestSimdLevels()) {
        MP_SimdLevelLimit = level;
        EXPECT_EQ(RunDriver(MP_calcPixelStructureDust, w, h, src, p), plain) << (int)level;
    }
    MP_SimdLevelLimit = MP_SimdLevel::AVX512;
}

// The scaled stamps are kept between runs: after a run with the first settings, a run with one
// input changed (picture size, a setting, the region, the texture's slot or its samples rewritten
// in place, the vector level) gives what it gives after the kept stamps were freed, and so does
// the first setting again afterwards. Stamps of 128 pixels read every texel, so that a single
// texel rewritten shows.
namespace {

struct DustKeptRun {
    int w, h;
    Params p;
};

std::vector<u16> DustKeptResult(const DustKeptRun& r) {
    return RunDriver(MP_calcPixelStructureDust, r.w, r.h, PinGradientPicture(r.w, r.h, 5u), r.p);
}

// The green of texel (x, y) of slot 61 set to 0 (dust), in place.
void DustKeptDarkTexel(int x, int y) {
    static_cast<u16*>(MP_GetTexturePixels(61))[((size_t)y * MP_GetTextureWidth(61) + x) * 3 + 1] = 0;
}

// Slot 61: the pinned texture in its first 512 x 512 texels of tw x th, white beyond (a wider
// texture is compared row by row).
void DustKeptTexture(int tw, int th) {
    DustPinTexture();
    const u16* pin = static_cast<const u16*>(MP_GetTexturePixels(61));
    const std::vector<u16> stamps(pin, pin + (size_t)512 * 512 * 3);
    MP_LoadTexture(61, tw, th, 6, 0);
    u16* t = static_cast<u16*>(MP_GetTexturePixels(61));
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw * 3; ++x)
            t[(size_t)y * tw * 3 + x] = x < 512 * 3 && y < 512 ? stamps[(size_t)y * 512 * 3 + x] : 65535;
}

}  // namespace

TEST_F(StructureDust, KeptStampsFollowEveryInput) {
    Params base = DustParams(0.6f, 1.0f, 0.9f);
    base.p[4][0] = 0.137f;
    base.p[5][0] = 0.8f, base.p[5][1] = 0.35f;
    const DustKeptRun first{640, 48, base};
    struct Case {
        const char* what;
        std::function<void(DustKeptRun&)> change;
        bool shows;  // the change alters the picture of the first size
    };
    const Case cases[] = {
        {"same stamps, one column more", [](DustKeptRun& r) { r.w = 641; }, false},
        {"stamps of 120 pixels", [](DustKeptRun& r) { r.w = 600; }, false},
        {"taller than wide", [](DustKeptRun& r) { r.w = 100, r.h = 700; }, false},
        {"stamps in use", [](DustKeptRun& r) { r.p.p[1][0] = 0.05f; }, true},
        {"density", [](DustKeptRun& r) { r.p.p[1][0] = 0.9f; }, true},
        {"size", [](DustKeptRun& r) { r.p.p[2][0] = 0.8f; }, true},
        {"intensity", [](DustKeptRun& r) { r.p.p[3][0] = 0.7f; }, true},
        {"white dust", [](DustKeptRun& r) { r.p.p[3][0] = 0.1f; }, true},
        {"random", [](DustKeptRun& r) { r.p.p[4][0] = 0.5f; }, true},
        {"position", [](DustKeptRun& r) { r.p.p[5][0] = 0.2f; }, true},
        {"region and opacity", [](DustKeptRun& r) { CentreRegion(&r.p, 7), r.p.p[6][1] = 70.0f; }, true},
        {"texture slot",
         [](DustKeptRun& r) {
             const int tw = MP_GetTextureWidth(61), th = MP_GetTextureHeight(61);
             MP_LoadTexture(62, tw, th, 6, 0);
             const u16* from = static_cast<const u16*>(MP_GetTexturePixels(61));
             u16* to = static_cast<u16*>(MP_GetTexturePixels(62));
             for (size_t i = 0; i < (size_t)tw * th * 3; ++i) to[i] = (u16)(65535 - from[i]);
             r.p.p[0][0] = 1.0f / 6.0f;
         },
         true},
        {"one texel rewritten in place", [](DustKeptRun&) { DustKeptDarkTexel(128 + 2, 128 + 64); }, true},
        {"last stamp, last column", [](DustKeptRun&) { DustKeptDarkTexel(511, 384 + 64); }, true},
        // Texels in each third of a sixteen-texel step of the compare, in either half, and the
        // plain level's compare.
        {"texel 4 of a step", [](DustKeptRun&) { DustKeptDarkTexel(128 + 4, 128 + 64); }, true},
        {"texel 9 of a step", [](DustKeptRun&) { DustKeptDarkTexel(128 + 16 + 9, 128 + 64); }, true},
        {"texel 11 of a step", [](DustKeptRun&) { DustKeptDarkTexel(128 + 32 + 11, 128 + 64); }, true},
        {"texel 14 of a step", [](DustKeptRun&) { DustKeptDarkTexel(128 + 48 + 14, 128 + 64); }, true},
        {"one texel rewritten in place, plain level",
         [](DustKeptRun&) {
             MP_SimdLevelLimit = MP_SimdLevel::Scalar;
             DustKeptDarkTexel(128 + 5, 128 + 66);
         },
         true},
        {"scalar level", [](DustKeptRun&) { MP_SimdLevelLimit = MP_SimdLevel::Scalar; }, false},
    };
    for (const int size : {512, 600}) {
        const int th = size == 512 ? 512 : 520;
        DustKeptTexture(size, th);
        MP_UI_ReleaseScratchBuffer();
        const std::vector<u16> firstFresh = DustKeptResult(first);
        for (const Case& k : cases) {
            DustKeptTexture(size, th);
            EXPECT_EQ(DustKeptResult(first), firstFresh) << "before: " << k.what << ", texture " << size;
            DustKeptRun changed = first;
            k.change(changed);
            const std::vector<u16> kept = DustKeptResult(changed);
            MP_UI_ReleaseScratchBuffer();
            const std::vector<u16> fresh = DustKeptResult(changed);
            EXPECT_EQ(kept, fresh) << k.what << ", texture " << size;
            if (k.shows) {
                EXPECT_NE(fresh, firstFresh) << k.what << ", texture " << size;
            }
            MP_SimdLevelLimit = MP_SimdLevel::AVX512;
        }
    }
}

// Stamps enlarged past their 128 texels read column 512 of a wider texture as the pair of their
// last column: that column rewritten in place between two runs with the same settings is seen,
// at every vector level.
TEST_F(StructureDust, KeptStampsFollowTheColumnPastTheLastStamp) {
    Params p = DustParams(0.6f, 1.0f, 0.9f);
    p.p[4][0] = 0.137f;
    const DustKeptRun run{700, 48, p};
    for (MP_SimdLevel level : TestSimdLevels()) {
        MP_SimdLevelLimit = level;
        DustKeptTexture(600, 520);
        MP_UI_ReleaseScratchBuffer();
        const std::vector<u16> before = DustKeptResult(run);
        for (int y = 0; y < 520; ++y) DustKeptDarkTexel(512, y);
        const std::vector<u16> kept = DustKeptResult(run);
        MP_UI_ReleaseScratchBuffer();
        const std::vector<u16> fresh = DustKeptResult(run);
        EXPECT_NE(fresh, before) << (int)level;
        EXPECT_EQ(kept, fresh) << (int)level;
    }
    MP_SimdLevelLimit = MP_SimdLevel::AVX512;
}
