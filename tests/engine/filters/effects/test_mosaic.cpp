// Photo and theme mosaics: pieces that match their tiles come back unchanged, toning 0 and 1, the
// nearest tile of a theme, edge blocks, texture slots and the driver contract.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../filter_byname.h"
#include "../texture_contract.h"
#include "effect_textures.h"
#include "test_simd_levels.h"
#include "test_threads.h"

namespace {

class Mosaic : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
    void TearDown() override {
        MP_FreeAllTextures();
        MP_UI_SetAbort(0);
        MP_SimdLevelLimit = MP_SimdLevel::AVX512;
    }
};

Params FotoMosaicParams(float fineness, int pieces, float toning) {
    Params p = FilterParams();
    p.p[0][0] = fineness;
    p.p[1][0] = ((float)pieces - 1.0f) / 9.0f;
    p.p[2][0] = toning;
    p.p[3][1] = 100.0f;
    return p;
}
Params ThemeMosaicParams(float typ, float fineness, float toning) {
    Params p = FilterParams();
    p.p[0][0] = typ;
    p.p[1][0] = fineness;
    p.p[2][0] = toning;
    p.p[3][1] = 100.0f;
    return p;
}

// A theme texture of 6 x 6 uniform grey cells of 8 x 8 pixels: cell k has grey(k).
void ThemeGreyCells(int slot, const std::function<int(int)>& grey) {
    EffectTextureFill(slot, 48, 48, [&](int x, int y, int) { return grey((y / 8) * 6 + x / 8); });
}

// An image of n x n uniform pieces, each of its own colour.
std::vector<u16> MosaicPieces(int w, int h, int n) {
    std::vector<u16> v((size_t)w * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int k = (y * n / h) * n + x * n / w;
            v[((size_t)y * w + x) * 3] = (u16)(5000 + k * 7000);
            v[((size_t)y * w + x) * 3 + 1] = (u16)(60000 - k * 5000);
            v[((size_t)y * w + x) * 3 + 2] = (u16)(20000 + k * 3000);
        }
    return v;
}

}  // namespace

// Pieces that fill whole blocks find their own unchanged copy (error 0) among the tiles: with
// toning 0 the mosaic is the image itself; toning 1 tints each copy to its own mean, the same.
TEST_F(Mosaic, PiecesMatchTheirOwnTiles) {
    struct Case {
        int w, h, n;
    };
    for (const Case& t : {Case{40, 30, 2}, Case{60, 60, 3}, Case{50, 25, 1}}) {
        SCOPED_TRACE(testing::Message() << t.w << "x" << t.h << " n " << t.n);
        const std::vector<u16> src = MosaicPieces(t.w, t.h, t.n);
        int rc = 0;
        EXPECT_EQ(RunDriver(MP_calcPixelFotoMosaik, t.w, t.h, src, FotoMosaicParams(0.75f, t.n, 0.0f), &rc), src);
        EXPECT_EQ(rc, MP_SUCCESS);
        EXPECT_LE(MaxDiff(RunDriver(MP_calcPixelFotoMosaik, t.w, t.h, src, FotoMosaicParams(0.75f, t.n, 1.0f)), src), 2);
    }
}

// A uniform image over a theme of uniform grey tiles: toning 0 shows the nearest library grey (the
// gamma copies included, the lower index on a tie); toning 1 tints it to the image's hue.
TEST_F(Mosaic, ThemeNearestTileAndToning) {
    auto grey = [](int k) { return 1000 + k * 1800; };
    ThemeGreyCells(540, grey);
    const int w = 37, h = 23;  // blocks of 5 x 5, cut at the right and bottom edges
    struct Case {
        int r, g, b;
    };
    for (const Case& t : {Case{30000, 30000, 30000}, Case{50000, 20000, 10000}, Case{65535, 65535, 65535}, Case{0, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << t.r << " " << t.g << " " << t.b);
        const std::vector<u16> src = Uniform(w, h, (u16)t.r, (u16)t.g, (u16)t.b);
        // Nearest library tile of a whole 5 x 5 block: five rows of (5 x channel differences) >> 8.
        const float exps[5] = {0.25f, 0.5f, 1.0f, 2.0f, 4.0f};
        long long bestErr = -1;
        int best = 0;
        for (int k = 0; k < 180; ++k) {
            const int v = (int)(powf((float)grey(k / 5) / 65535.0f, exps[k % 5]) * 65535.0f);
            const long long e = 5 * ((5 * (std::abs(t.r - v) + std::abs(t.g - v) + std::abs(t.b - v))) >> 8);
            if (bestErr < 0 || e < bestErr) bestErr = e, best = (int)v;
        }
        int rc = 0;
        const std::vector<u16> plain = RunDriver(MP_calcPixelThemeMosaik, w, h, src, ThemeMosaicParams(0.0f, 0.75f, 0.0f), &rc);
        ASSERT_EQ(rc, MP_SUCCESS);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 35; ++x)
                for (int ch = 0; ch < 3; ++ch) ASSERT_EQ(plain[((size_t)y * w + x) * 3 + ch], best) << x << "," << y;
        const std::vector<u16> toned = RunDriver(MP_calcPixelThemeMosaik, w, h, src, ThemeMosaicParams(0.0f, 0.75f, 1.0f));
        const float mean = (float)(t.r + t.g + t.b) / 3.0f;
        const float gain = 1.0f / std::max(0.001f, mean / 65535.0f);
        const float m = (float)best / 65535.0f;
        const int c[3] = {t.r, t.g, t.b};
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 35; ++x)
                for (int ch = 0; ch < 3; ++ch)
                    ASSERT_NEAR(toned[((size_t)y * w + x) * 3 + ch], std::min((float)c[ch] * m * gain, 65535.0f), 1.0f);
    }
}

// Typ 0 reads slot 540, typ 1 slot 542; an empty slot or an 8-bit texture fails untouched.
TEST_F(Mosaic, ThemeSlots) {
    ExpectTexturesByTyp(
        MP_calcPixelThemeMosaik, ThemeMosaicParams(0.0f, 0.75f, 0.5f), 30, 20, 5, 540,
        [] { MP_LoadTexture(540, 12, 12, 3, 0); }, [] { ThemeGreyCells(542, [](int k) { return 500 * k; }); }, {1.0f});
    // The three themes give three different mosaics.
    const std::vector<u16> src = NoiseImage<u16>(30 * 20 * 3, 6);
    std::vector<std::vector<u16>> outs;
    for (int s = 0; s < 3; ++s) {
        ThemeGreyCells(540 + s, [s](int k) { return 1000 + k * 1500 + s * 9000; });
        int rc = 0;
        outs.push_back(RunDriver(MP_calcPixelThemeMosaik, 30, 20, src, ThemeMosaicParams(0.5f * (float)s, 0.75f, 0.3f), &rc));
        EXPECT_EQ(rc, MP_SUCCESS);
    }
    EXPECT_NE(outs[0], outs[1]);
    EXPECT_NE(outs[1], outs[2]);
}

TEST_F(Mosaic, ContractAndByName) {
    const Params foto = FotoMosaicParams(0.75f, 6, 0.5f);
    ExpectRunsByName("MP_calcPixelFotoMosaik", MP_calcPixelFotoMosaik, foto, 60, 40);
    ExpectDriverContract(MP_calcPixelFotoMosaik, foto, 37, 150);
    auto fill = [] { EffectTextureNoise(541, 48, 48); };
    fill();
    const Params theme = ThemeMosaicParams(0.5f, 0.6f, 0.5f);
    ExpectRunsByName("MP_calcPixelThemeMosaik", MP_calcPixelThemeMosaik, theme, 60, 40);
    ExpectTexturedDriverContract(MP_calcPixelThemeMosaik, theme, fill, 37, 150);
    for (Params p : {foto, theme}) {
        p.p[3][0] = 5.0f;
        p.p[3][1] = 40.0f;
        CentreRegion(&p, 4);
        const bool isFoto = p.p[0][0] == foto.p[0][0] && p.p[1][0] == foto.p[1][0];
        const FilterDriver d = isFoto ? MP_calcPixelFotoMosaik : MP_calcPixelThemeMosaik;
        fill();
        ExpectRunsByName(isFoto ? "MP_calcPixelFotoMosaik" : "MP_calcPixelThemeMosaik", d, p, 60, 40);
        ExpectTexturedDriverContract(d, p, fill, 37, 150);
    }
}

namespace {
u64 MosaicHash(const std::vector<u16>& v) {
    u64 h = 1469598103934665603ull;
    for (u16 s : v) h = (h ^ s) * 1099511628211ull;
    return h;
}
}  // namespace

// The mosaics of noise images of several sizes (edge blocks cut), pinned bit for bit on every
// vector level: the tile search may get faster, never different.
TEST_F(Mosaic, PinnedOutput) {
    ThemeGreyCells(540, [](int k) { return 700 + k * 1700; });
    EffectTextureNoise(541, 60, 60);
    struct Case {
        FilterDriver d;
        Params p;
        int w, h;
        u64 hash;
    };
    const Case cases[] = {
        {MP_calcPixelFotoMosaik, FotoMosaicParams(0.75f, 6, 0.5f), 131, 97, 8326275307741154785ull},
        {MP_calcPixelFotoMosaik, FotoMosaicParams(0.0f, 10, 0.2f), 403, 211, 14818352497327110182ull},
        {MP_calcPixelThemeMosaik, ThemeMosaicParams(0.5f, 0.75f, 0.7f), 257, 190, 393678011614994749ull},
        {MP_calcPixelThemeMosaik, ThemeMosaicParams(0.0f, 1.0f, 0.0f), 88, 301, 7613014498882860523ull},
    };
    for (const Case& t : cases) {
        const std::vector<u16> src = NoiseImage<u16>((size_t)t.w * t.h * 3, (uint32_t)t.w);
        for (MP_SimdLevel level : TestSimdLevels())
            for (int threads : TestThreadCounts({1, 8})) {
                MP_SimdLevelLimit = level;
                SetThreads(threads);
                ThemeGreyCells(540, [](int k) { return 700 + k * 1700; });
                EffectTextureNoise(541, 60, 60);
                int rc = 0;
                const std::vector<u16> out = RunDriver(t.d, t.w, t.h, src, t.p, &rc);
                ASSERT_EQ(rc, MP_SUCCESS);
                EXPECT_EQ(MosaicHash(out), t.hash)
                    << t.w << "x" << t.h << " level " << (int)level << " threads " << threads;
            }
    }
}
