// Texture overlays: vignette, film frame, double exposure, projection.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "../filter_byname.h"
#include "../texture_contract.h"

namespace {

// Gives each test a started engine and empties the texture slots afterwards. The tests rely on
// that: SlotsAndTyp expects its first run of each kind to find no texture at all, so one left
// behind by another test would turn its failure into a success.
class Overlays : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
    void TearDown() override { MP_FreeAllTextures(); }
};

// Loads a w x h texture into the slot and asks the callback for each byte, keeping its low 8 bits.
// With bpp 1 it makes a single-channel texture, which the overlays are expected to refuse.
void OverlayFill(int slot, int w, int h, const std::function<int(int x, int y, int c)>& value, int bpp = 3) {
    MP_LoadTexture(slot, w, h, bpp, 0);
    u8* px = static_cast<u8*>(MP_GetTexturePixels(slot));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < bpp; ++c) px[((size_t)y * w + x) * bpp + c] = (u8)value(x, y, c);
}
void OverlayNoise(int slot) {
    // The product wraps in 32-bit unsigned arithmetic and the shift keeps its top byte, so the
    // value always fits 0..255. The slot is part of the sum, so two slots get different pictures;
    // the first byte in slot 240 is 1680 * 2654435761 mod 2^32 >> 24 = 76.
    OverlayFill(slot, 48, 40, [slot](int x, int y, int c) { return (x * 37 + y * 91 + c * 53 + slot * 7) * 2654435761u >> 24; });
}

// What the shared tests need to drive one overlay: the range of texture slots that the type
// setting reaches, the parameter row whose second value is the opacity, the row that takes the
// region, and a setup for the remaining settings.
struct OverlayKind {
    const char* name;
    FilterDriver d;
    int first, last;
    int comboSlot, geometrySlot;
    void (*setup)(Params*);
};
// Strength runs from -100 % at 0 through none at 0.5 to 100 % at 1, so 0.75 is half strength. The
// off-centre column and row positions differ, so swapping them would show.
void OverlayVignetteSetup(Params* p) {
    p->p[1][0] = 0.75f;
    p->p[2][0] = 0.3f;
    p->p[3][0] = 0.4f, p->p[3][1] = 0.6f;
}
void OverlayFilmSetup(Params* p) { p->p[1][0] = 0.7f; }
void OverlayDoubleSetup(Params* p) {
    p->p[1][0] = 0.6f;
    p->p[2][0] = 0.7f;
    p->p[3][0] = 0.3f;
    p->p[4][0] = 0.4f, p->p[4][1] = 0.5f;
    DiagonalCurve(p, 5);
}
// The exposure slider gives e = 0.8 * value + 0.1, so 0.5 stands for e = 0.5 and 1 for e = 0.9.
void OverlayProjectionSetup(Params* p) {
    p->p[1][0] = 0.5f;
    p->p[2][0] = 0.7f;
    p->p[3][0] = 1.0f;
}
// The order matters: tests pick entries by index (0 vignette, 1 film frame, 2 double exposure, 3
// projection). The double exposure's range starts at 281 because its type 0 is the picture itself,
// kept in slot 280.
const OverlayKind kOverlayKinds[] = {
    {"MP_calcPixelStructureVignette", MP_calcPixelStructureVignette, 240, 260, 4, 5, OverlayVignetteSetup},
    {"MP_calcPixelStructureFilmframe", MP_calcPixelStructureFilmframe, 300, 329, 2, 3, OverlayFilmSetup},
    {"MP_calcPixelStructureDouble", MP_calcPixelStructureDouble, 281, 291, 6, 7, OverlayDoubleSetup},
    {"MP_calcPixelStructureProjection", MP_calcPixelStructureProjection, 340, 345, 4, 5, OverlayProjectionSetup},
};
// The type and the full opacity are written after the setup, so they win over anything it put
// there.
Params OverlayParams(const OverlayKind& k, float typ) {
    Params p = FilterParams();
    k.setup(&p);
    p.p[0][0] = typ;
    p.p[k.comboSlot][1] = 100.0f;
    return p;
}
// "Typ" of the first slot of the kind (the double exposure's 281 is type 1).
float OverlayFirstTyp(const OverlayKind& k) { return k.first == 281 ? 1.0f / 11.0f : 0.0f; }

}  // namespace

// Walks each overlay through an empty slot, a texture of the wrong format, a good one, and types
// beyond either end. A failed run must return MP_OUTOFMEMORY and leave the output at its fill
// value of 7.
TEST_F(Overlays, SlotsAndTyp) {
    const int w = 30, h = 20;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 11);
    const std::vector<u16> untouched(src.size(), 7);
    for (const OverlayKind& k : kOverlayKinds) {
        SCOPED_TRACE(k.name);
        int rc = 0;
        EXPECT_EQ(RunDriver(k.d, w, h, src, OverlayParams(k, OverlayFirstTyp(k)), &rc), untouched);
        EXPECT_EQ(rc, MP_OUTOFMEMORY);
        OverlayFill(k.first, 16, 16, [](int, int, int) { return 200; }, 1);
        EXPECT_EQ(RunDriver(k.d, w, h, src, OverlayParams(k, OverlayFirstTyp(k)), &rc), untouched) << "wrong format";
        EXPECT_EQ(rc, MP_OUTOFMEMORY);
        OverlayNoise(k.first);
        RunDriver(k.d, w, h, src, OverlayParams(k, OverlayFirstTyp(k)), &rc);
        EXPECT_EQ(rc, MP_SUCCESS);
        // From here only the last slot is loaded, so success at type 9 proves that types above 1
        // are clamped to it.
        MP_FreeTexture(k.first);
        OverlayNoise(k.last);
        for (float typ : {1.0f, 9.0f}) {
            RunDriver(k.d, w, h, src, OverlayParams(k, typ), &rc);
            EXPECT_EQ(rc, MP_SUCCESS) << typ;
        }
        // The first slot was freed above, so clamping to it has to fail. For the double exposure
        // the clamp ends at type 0, whose slot 280 this test never loads.
        EXPECT_EQ(RunDriver(k.d, w, h, src, OverlayParams(k, -2.0f), &rc), untouched) << "clamped to the first";
        EXPECT_EQ(rc, MP_OUTOFMEMORY);
    }
}

TEST_F(Overlays, VignetteCases) {
    const int w = 40, h = 30;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 12);
    const OverlayKind& k = kOverlayKinds[0];
    OverlayNoise(240);
    Params p = OverlayParams(k, 0.0f);
    p.p[1][0] = 0.5f;  // strength 0
    EXPECT_EQ(RunDriver(k.d, w, h, src, p), src);
    // Strength 100 %: black where the green is below 0.5 (left half), kept where it is white.
    OverlayFill(240, 64, 64, [](int x, int, int c) { return c == 1 ? (x < 32 ? 120 : 255) : 0; });
    p.p[1][0] = 1.0f;
    p.p[2][0] = 0.0f;
    p.p[3][0] = p.p[3][1] = 0.5f;
    const std::vector<u16> out = RunDriver(k.d, w, h, src, p);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                const size_t i = ((size_t)y * w + x) * 3 + c;
                // Columns 18 to 22 are checked by neither branch, because reads there can blend
                // the dark and the white half. On the left, green 120 reads as 30720 / 65535 =
                // 0.469, and 1 - 2 * (1 - 0.469) is below 0, hence exactly black.
                if (x < w / 2 - 2) {
                    ASSERT_EQ(out[i], 0) << x;
                }
                if (x > w / 2 + 2) {
                    // A texture byte of 255 reads as 65280, not 65535, so even white darkens
                    // slightly: the factor is about 0.9922, and a sample of 60000 becomes about
                    // 59533.
                    ASSERT_NEAR(out[i], src[i] * (1.0f - 2.0f * (1.0f - 65280.0f / 65535.0f)), 1.0f);
                }
            }
    // Strength -100 % on black: three times brighter, clamped.
    OverlayFill(240, 8, 8, [](int, int, int) { return 0; });
    // With green 0 the factor is 1 + 2 * (1 - 0) = 3; the third channel would reach 90000 and
    // stops at 65535.
    p.p[1][0] = 0.0f;
    const std::vector<u16> grey = Uniform(w, h, 10000, 20000, 30000);
    EXPECT_EQ(RunDriver(k.d, w, h, grey, p), Uniform(w, h, 30000, 60000, 65535));
}

TEST_F(Overlays, FilmframeAndDoubleCases) {
    const int w = 36, h = 24;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 13);
    OverlayNoise(300);
    Params film = OverlayParams(kOverlayKinds[1], 0.0f);
    film.p[1][0] = 0.0f;
    EXPECT_EQ(RunDriver(MP_calcPixelStructureFilmframe, w, h, src, film), RoundTrip(src));
    // Double exposure at intensity 0 (curve at 1): the source.
    OverlayNoise(283);
    // Type 3/11 selects slot 283, the one just filled.
    Params dbl = OverlayParams(kOverlayKinds[2], 3.0f / 11.0f);
    dbl.p[1][0] = 0.0f;
    FlatCurve(&dbl, 5, 1.0f);
    EXPECT_EQ(RunDriver(MP_calcPixelStructureDouble, w, h, src, dbl), RoundTrip(src));
    // Type 0 writes the reduced picture into slot 280, and only when the run succeeds.
    OverlayFill(280, 16, 16, [](int, int, int) { return 1; });
    Params zero = OverlayParams(kOverlayKinds[2], 0.0f);
    const std::vector<u16> flat = Uniform(w, h, 40000, 20000, 10000);
    // The abort flag stays set until it is cleared, so it must be reset before the run that is
    // meant to succeed.
    MP_UI_SetAbort(1);
    int rc = 0;
    RunDriver(MP_calcPixelStructureDouble, w, h, flat, zero, &rc);
    MP_UI_SetAbort(0);
    EXPECT_EQ(rc, MP_ABORTED);
    // This pointer is read again after the next run, so the test also relies on the reduction
    // being written into the existing 16 x 16 pixels rather than into a new allocation.
    const u8* px = static_cast<const u8*>(MP_GetTexturePixels(280));
    EXPECT_EQ(px[0], 1);
    RunDriver(MP_calcPixelStructureDouble, w, h, flat, zero, &rc);
    EXPECT_EQ(rc, MP_SUCCESS);
    EXPECT_EQ(MP_GetTextureWidth(280), 16);
    EXPECT_EQ(px[0], 40000 >> 8);
    // The last byte is the third channel of the last pixel: 10000 >> 8 = 39, as the first byte is
    // 40000 >> 8 = 156. Checking both ends shows that the whole texture was filled.
    EXPECT_EQ(px[16 * 16 * 3 - 1], 10000 >> 8);
}

// The column tables (and the vignette's row table) kept between runs: a run whose picture width
// or height, texture width or height, exponent or positions differ from the run before gives
// what it gives after an unrelated run (a fresh table), whatever ran before it.
TEST_F(Overlays, KeptColumnTablesFollowTheSettings) {
    // The defaults let a variant name only what it changes. The first entry is the base and each
    // later one differs from it in a single setting, so a table that ignores that setting gives a
    // wrong picture.
    struct Variant {
        int w, tw;
        float exponent, position;
        int h = 9, th = 40;
        float rowPosition = 0.4f;
    };
    const Variant variants[] = {{41, 48, 0.3f, 0.4f}, {43, 48, 0.3f, 0.4f}, {41, 50, 0.3f, 0.4f},
                                {41, 48, 0.6f, 0.4f}, {41, 48, 0.3f, 0.7f}, {41, 48, 0.3f, 0.4f, 11},
                                {41, 48, 0.3f, 0.4f, 9, 44}, {41, 48, 0.3f, 0.4f, 9, 40, 0.8f}};
    for (int kind : {0, 1}) {
        const OverlayKind& k = kOverlayKinds[kind];
        SCOPED_TRACE(k.name);
        const auto run = [&](const Variant& v) {
            OverlayFill(k.first, v.tw, v.th, [](int x, int y, int c) { return (x * 29 + y * 7 + c * 80) & 255; });
            Params p = OverlayParams(k, 0.0f);
            // The film frame has no such settings here, so for it these variants repeat the base
            // and exercise plain reuse of the kept tables.
            if (kind == 0) p.p[2][0] = v.exponent, p.p[3][0] = v.position, p.p[3][1] = v.rowPosition;
            return RunDriver(k.d, v.w, v.h, NoiseImage<u16>((size_t)v.w * v.h * 3, 5), p);
        };
        std::vector<std::vector<u16>> fresh;
        for (const Variant& v : variants) {
            // Differs from every variant in all its fields, so no kept table can match and the
            // next run has to build its own.
            run({17, 20, 0.9f, 0.1f, 13, 25, 0.2f});
            fresh.push_back(run(v));
        }
        // All 64 ordered pairs, including a variant after itself, where the kept table may be
        // reused.
        for (size_t a = 0; a < std::size(variants); ++a)
            for (size_t b = 0; b < std::size(variants); ++b) {
                run(variants[a]);
                EXPECT_EQ(run(variants[b]), fresh[b]) << a << " then " << b;
            }
    }
}

TEST_F(Overlays, ProjectionCases) {
    const int w = 32, h = 20;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 14);
    OverlayFill(340, 16, 16, [](int, int, int) { return 0; });  // no light, green 0
    Params p = OverlayParams(kOverlayKinds[3], 0.0f);
    p.p[1][0] = 1.0f;  // e = 0.9
    p.p[2][0] = 1.0f;  // perspective 100 %: P = 0
    for (int mirror : {0, 1}) {
        p.p[3][0] = (float)mirror;
        const std::vector<u16> out = RunDriver(MP_calcPixelStructureProjection, w, h, src, p);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c) {
                    // Mirrored, column x reads w - x, which for x = 0 is one past the end and is
                    // clamped: columns 0 and 1 both read column 31, and column 31 reads column 1.
                    // Rows behave the same way.
                    const int sx = mirror ? std::min(w - x, w - 1) : x, sy = mirror ? std::min(h - y, h - 1) : y;
                    const float want = src[((size_t)sy * w + sx) * 3 + c] * 0.9f;
                    ASSERT_NEAR(out[((size_t)y * w + x) * 3 + c], want, 8.0f) << x << "," << y;
                }
    }
}

TEST_F(Overlays, ContractAndRunByName) {
    for (const OverlayKind& k : kOverlayKinds) {
        SCOPED_TRACE(k.name);
        for (int regions : {0, 1}) {
            Params p = OverlayParams(k, OverlayFirstTyp(k));
            // The second pass restricts the effect to a centre region at opacity 60, so the
            // contract also covers mixing with the source.
            if (regions) {
                CentreRegion(&p, k.geometrySlot);
                p.p[k.comboSlot][1] = 60.0f;
            }
            ExpectTexturedDriverContract(k.d, p, [&k] { OverlayNoise(k.first); });
            ExpectRunsByName(k.name, k.d, p);
        }
    }
}
