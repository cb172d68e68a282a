// Bit-for-bit pins of the light overlays, the texture overlays, the reliefs and the hatching: each
// kernel over its plain path and its mixing path (opacity below 100 and a centre region) on a
// small gradient with noise and small noise textures. The hashes were taken from the
// straightforward implementations; a faster one must give the same samples on 1 thread and on 8,
// in place and into a second buffer, twice in a row (what a run keeps for the next one must not
// change its result), and in the scalar build of any vector loop.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

#include "../filter_test_util.h"
#include "../pin_test_util.h"
#include "core/mp_simd_level.h"
#include "test_simd_levels.h"
#include "test_threads.h"

namespace {

constexpr int kLightPinW = 97, kLightPinH = 71;

const std::vector<u16>& LightPinImage() {
    static std::vector<u16> v;
    if (!v.empty()) return v;
    v.resize((size_t)kLightPinW * kLightPinH * 3);
    u32 s = 4242;
    for (int y = 0; y < kLightPinH; ++y)
        for (int x = 0; x < kLightPinW; ++x) {
            s = s * 1664525u + 1013904223u;
            const int noise = (int)(s >> 24) - 128;
            u16* p = &v[((size_t)y * kLightPinW + x) * 3];
            p[0] = (u16)std::clamp(x * 60000 / kLightPinW + noise * 40, 0, 65535);
            p[1] = (u16)std::clamp(y * 60000 / kLightPinH + noise * 40, 0, 65535);
            p[2] = (u16)std::clamp(((x + y) & 15) * 4000 + noise * 60 + 2000, 0, 65535);
        }
    return v;
}

// An 8-bit RGB noise texture of w x h in `slot`; every fourth row and column dark so that the
// light overlays see black texels too.
void LightPinTexture(int slot, int w, int h) {
    MP_LoadTexture(slot, w, h, 3, 0);
    u8* p = static_cast<u8*>(MP_GetTexturePixels(slot));
    u32 r = (u32)slot * 2654435761u;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                r = r * 1664525u + 1013904223u;
                p[((size_t)y * w + x) * 3 + c] = (x % 4 == 0 || y % 4 == 0) ? (u8)((r >> 28) & 3) : (u8)(r >> 24);
            }
}

void LightPinTextures() {
    LightPinTexture(240, 40, 30);
    LightPinTexture(300, 50, 40);
    LightPinTexture(280, 30, 34);
    LightPinTexture(281, 36, 36);
    LightPinTexture(340, 45, 45);
    LightPinTexture(630, 48, 40);
    LightPinTexture(680, 41, 52);
    LightPinTexture(790, 44, 44);
    LightPinTexture(740, 30, 26);
    LightPinTexture(720, 32, 32);
    LightPinTexture(18, 32, 32);
    LightPinTexture(25, 32, 24);
    LightPinTexture(400, 40, 40);
    LightPinTexture(33, 40, 30);
    LightPinTexture(200, 32, 32);
}

struct LightPinCase {
    const char* name;
    FilterDriver d;
    int combo, geometry;
    void (*setup)(Params*);
};

void PinBorder(Params* p) {
    p->p[1][0] = 0.2f;
    p->p[2][0] = 0.13f;
    p->p[3][0] = 0.75f;
    p->p[4][0] = 0.3f;
    p->p[5][0] = 0.6f;
    p->p[6][0] = 0.7f;
    FlatCurve(p, 7, 0.9f);
}
void PinBorderDesaturated(Params* p) {
    PinBorder(p);
    p->p[6][0] = 0.3f;
    p->p[2][0] = 0.0f;
}
void PinWindow(Params* p) {
    p->p[1][0] = 0.2f;
    p->p[2][0] = 0.1f;
    p->p[3][0] = 0.6f;
    p->p[4][0] = 0.8f;
    FlatCurve(p, 5, 0.8f);
}
void PinSpot(Params* p) {
    p->p[1][0] = 0.5f;
    p->p[2][0] = 0.3f;
    p->p[3][0] = 0.6f;
    p->p[4][0] = 0.5f;
    p->p[5][0] = 0.4f, p->p[5][1] = 0.6f;
    p->p[6][2] = 1.0f, p->p[6][3] = 0.8f, p->p[6][4] = 0.5f;
}
void PinFirework(Params* p) {
    p->p[1][0] = 0.9f;
    p->p[2][0] = 0.6f;
    p->p[3][0] = 0.5f;
    p->p[4][0] = 0.6f;
    p->p[5][0] = 0.7f;
    p->p[6][0] = 0.5f;
    p->p[7][0] = 0.5f, p->p[7][1] = 0.5f;
}
void PinHatching(Params* p) {
    p->p[0][0] = 0.495f;
    p->p[1][0] = 0.7f;
    p->p[2][0] = 0.28f;
    p->p[3][0] = 0.5f;
}
void PinHatchingSteep(Params* p) {
    p->p[0][0] = 0.9f;
    p->p[1][0] = 0.2f;
    p->p[2][0] = 0.8f;
    p->p[3][0] = 0.9f;
}
void PinPaper(Params* p) {
    p->p[1][0] = 0.1f;
    p->p[2][0] = 0.5f;
    p->p[3][2] = 1.0f, p->p[3][3] = 0.6f, p->p[3][4] = 0.3f;
}
void PinMetal(Params* p) {
    p->p[1][0] = 0.1f;
    p->p[2][0] = 0.5f;
    p->p[3][0] = 0.25f;
    p->p[4][0] = 0.75f, p->p[4][1] = 0.25f;
}
void PinWave(Params* p) {
    p->p[1][0] = 0.5f;
    p->p[2][0] = 0.02f;
    p->p[3][0] = 0.75f, p->p[3][1] = 0.25f;
}
void PinPuzzle(Params* p) {
    p->p[1][0] = 0.3f;
    p->p[2][0] = 0.5f;
    p->p[3][0] = 0.9f, p->p[3][1] = 0.1f;
}
void PinStone(Params* p) {
    p->p[1][0] = 0.25f;
    p->p[2][0] = 0.5f;
    p->p[3][0] = 0.25f;
    p->p[4][0] = 0.3f;
    p->p[5][0] = 0.4f, p->p[5][1] = 0.6f;
}
void PinVignette(Params* p) {
    p->p[1][0] = 0.75f;
    p->p[2][0] = 0.4f;
    p->p[3][0] = 0.4f, p->p[3][1] = 0.6f;
}
void PinVignetteDark(Params* p) {
    PinVignette(p);
    p->p[1][0] = 0.2f;
    p->p[2][0] = 0.9f;
}
// Strengths beyond the slider's range on either side, which the vector rows leave to the
// general loop.
void PinVignetteBeyond(Params* p) {
    PinVignette(p);
    p->p[1][0] = 1.3f;
}
void PinVignetteBeyondDark(Params* p) {
    PinVignette(p);
    p->p[1][0] = -0.4f;
}
void PinFilm(Params* p) { p->p[1][0] = 0.7f; }
void PinFilmOver(Params* p) { p->p[1][0] = 1.3f; }
void PinDouble(Params* p) {
    p->p[0][0] = 1.0f / 11.0f;
    p->p[1][0] = 0.5f;
    p->p[2][0] = 0.6f;
    p->p[3][0] = 0.7f;
    p->p[4][0] = 0.4f, p->p[4][1] = 0.6f;
    FlatCurve(p, 5, 0.8f);
}
void PinDoubleSelf(Params* p) {
    PinDouble(p);
    p->p[0][0] = 0.0f;
    p->p[2][0] = 0.3f;
    p->p[3][0] = 0.2f;
}
void PinProjection(Params* p) {
    p->p[1][0] = 0.6f;
    p->p[2][0] = 0.7f;
    p->p[3][0] = 1.0f;
}
void PinProjectionUnmirrored(Params* p) {
    p->p[1][0] = 0.3f;
    p->p[2][0] = 0.2f;
    p->p[3][0] = 0.0f;
}

const LightPinCase kLightPinCases[] = {
    {"LightBorder", MP_calcPixelLightBorder, 8, 9, PinBorder},
    {"LightBorderGrey", MP_calcPixelLightBorder, 8, 9, PinBorderDesaturated},
    {"FaultExposure", MP_calcPixelFaultExposure, 8, 9, PinBorder},
    {"LightWindow", MP_calcPixelLightWindow, 6, 7, PinWindow},
    {"StructureSpot", MP_calcPixelStructureSpot, 7, 8, PinSpot},
    {"StructureFirework", MP_calcPixelStructureFirework, 8, 9, PinFirework},
    {"Hatching", MP_calcPixelHatching, 4, 5, PinHatching},
    {"HatchingSteep", MP_calcPixelHatching, 4, 5, PinHatchingSteep},
    {"StructurePaper", MP_calcPixelStructurePaper, 4, 5, PinPaper},
    {"StructureMetal", MP_calcPixelStructureMetal, 5, 6, PinMetal},
    {"StructureWave", MP_calcPixelStructureWave, 4, 5, PinWave},
    {"StructurePuzzle", MP_calcPixelStructurePuzzle, 4, 5, PinPuzzle},
    {"StructureStone", MP_calcPixelStructureStone, 6, 7, PinStone},
    {"StructureVignette", MP_calcPixelStructureVignette, 4, 5, PinVignette},
    {"StructureFilmframe", MP_calcPixelStructureFilmframe, 2, 3, PinFilm},
    {"StructureDouble", MP_calcPixelStructureDouble, 6, 7, PinDouble},
    {"StructureProjection", MP_calcPixelStructureProjection, 4, 5, PinProjection},
    {"StructureVignetteDark", MP_calcPixelStructureVignette, 4, 5, PinVignetteDark},
    {"StructureFilmframeOver", MP_calcPixelStructureFilmframe, 2, 3, PinFilmOver},
    {"StructureVignetteBeyond", MP_calcPixelStructureVignette, 4, 5, PinVignetteBeyond},
    {"StructureVignetteBeyondDark", MP_calcPixelStructureVignette, 4, 5, PinVignetteBeyondDark},
    {"StructureDoubleSelf", MP_calcPixelStructureDouble, 6, 7, PinDoubleSelf},
    {"StructureProjectionUnmirrored", MP_calcPixelStructureProjection, 4, 5, PinProjectionUnmirrored},
};

// Hashes of the outputs: plain path, then mixing path.
struct LightPinHash {
    const char* name;
    uint64_t plain, mixed;
};
const LightPinHash kLightPinHashes[] = {
    {"LightBorder", 0xaf5718640ea3f28dull, 0xbf91f48e3f69dc0bull},
    {"LightBorderGrey", 0x6f4a2cc8dcd7a9e5ull, 0x0edbb23269d86006ull},
    {"FaultExposure", 0x16a05c1558f2a0bbull, 0x31723ec5980e8270ull},
    {"LightWindow", 0x8745f01b71cf7809ull, 0x0b27df97dd360641ull},
    {"StructureSpot", 0xacde27341fa052adull, 0x4c0499cb962b6ab6ull},
    {"StructureFirework", 0x9b82e915cca7c17dull, 0x67cecbb600509addull},
    {"Hatching", 0xccd31dba7af6034eull, 0x73b104e34de5caddull},
    {"HatchingSteep", 0xc53d1cbe1ee02e89ull, 0xccee271525374771ull},
    {"StructurePaper", 0x919846ddd25c66e1ull, 0x604d9734757b0d92ull},
    {"StructureMetal", 0x8c50cf568802d3a1ull, 0x2af393f940e160c5ull},
    {"StructureWave", 0xaabb2d61165af83bull, 0x041e7c9d7e9f6952ull},
    {"StructurePuzzle", 0x0faeb208a5034b1aull, 0x42635cc07d58dddfull},
    {"StructureStone", 0xdfcaf4beacc4e6e9ull, 0xb3fb2c65f8b70e96ull},
    {"StructureVignette", 0x8d231874b9b24103ull, 0x5a01fbb877e04a5cull},
    {"StructureFilmframe", 0xf8936ec501cb504cull, 0x0da5c9ba17438e17ull},
    {"StructureDouble", 0x78b5cc5ed7d4e87cull, 0x4a4d743da20f78bbull},
    {"StructureProjection", 0x07e770d4f815de78ull, 0xe9ed665d390cb136ull},
    {"StructureVignetteDark", 0x31ca88a33a9e5db5ull, 0xa265bc123c7e4668ull},
    {"StructureFilmframeOver", 0x4b8d64450c261f9aull, 0x9ddf74846f9db947ull},
    {"StructureVignetteBeyond", 0x23e4a5802a16bbd2ull, 0x7be77d74084d72b3ull},
    {"StructureVignetteBeyondDark", 0x7379ef92ba6bb86cull, 0xab984ed3eb566a53ull},
    {"StructureDoubleSelf", 0xd4297d1e372909a0ull, 0x9aca8c989ac4f28dull},
    {"StructureProjectionUnmirrored", 0x49b6e7c74b73eaddull, 0x6e38a863e18833beull},
};

const LightPinHash* LightPinExpected(const std::string& name) {
    for (const LightPinHash& h : kLightPinHashes)
        if (name == h.name) return &h;
    return nullptr;
}

Params LightPinParams(const LightPinCase& k, bool mixed) {
    Params p = FilterParams();
    k.setup(&p);
    p.p[k.combo][0] = 0.0f;
    p.p[k.combo][1] = mixed ? 60.0f : 100.0f;
    if (mixed) CentreRegion(&p, k.geometry);
    return p;
}

class LightPins : public ::testing::Test {
protected:
    void TearDown() override {
        MP_SimdLevelLimit = MP_SimdLevel::AVX512;
        MP_FreeAllTextures();
    }
};

}  // namespace

TEST_F(LightPins, EveryKernelKeepsItsSamples) {
    const std::vector<u16>& src = LightPinImage();
    bool missing = false;
    for (const LightPinCase& k : kLightPinCases) {
        for (bool mixed : {false, true}) {
            SCOPED_TRACE(std::string(k.name) + (mixed ? " mixed" : " plain"));
            const Params p = LightPinParams(k, mixed);
            const LightPinHash* want = LightPinExpected(k.name);
            uint64_t first = 0;
            bool have = false;
            // One thread, then eight at each vector level.
            const std::vector<MP_SimdLevel> levels = TestSimdLevels();
            for (int run = 0; run <= (int)levels.size(); ++run) {
                const int threads = run == 0 ? 1 : 8;
                if (TestThreadCounts({1, 8}).size() == 1 && threads == 1) continue;
                SetThreads(threads);
                LightPinTextures();
                MP_SimdLevelLimit = run == 0 ? MP_SimdLevel::AVX512 : levels[run - 1];
                for (int round = 0; round < 2; ++round) {
                    int rc = -1;
                    const std::vector<u16> out = RunDriver(k.d, kLightPinW, kLightPinH, src, p, &rc);
                    ASSERT_EQ(rc, MP_SUCCESS);
                    const uint64_t h = PinSampleHash(out);
                    if (round == 0) {
                        EXPECT_EQ(PinSampleHash(RunDriverInPlace(k.d, kLightPinW, kLightPinH, src, p)), h);
                    }
                    if (!have) first = h, have = true;
                    EXPECT_EQ(h, first) << threads << " threads, run " << run << ", round " << round;
                }
            }
            const uint64_t expected = want ? (mixed ? want->mixed : want->plain) : 0;
            if (!want || expected == 0) {
                missing = true;
                std::printf("    {\"%s\", %s 0x%016" PRIx64 "ull},\n", k.name, mixed ? "mixed" : "plain", first);
            } else {
                EXPECT_EQ(first, expected);
            }
        }
    }
    EXPECT_FALSE(missing) << "pins missing";
}

// The turned light textures, spot squares, stone and toning textures kept between runs: a
// texture written again in place (same slot, size and buffer) or another turn gives the result of
// a fresh turn, never the kept one.
TEST_F(LightPins, KeptTurnFollowsTheTexture) {
    const std::vector<u16>& src = LightPinImage();
    SetThreads(8);
    struct Kept {
        FilterDriver d;
        int slot, combo, turnSlot, w, h;
        void (*setup)(Params*);
        int bytes = 3;
    };
    // Toning at its intensity 0.6 under a flat curve; its texture holds 16-bit samples.
    const auto tone = [](Params* p) {
        p->p[1][0] = 0.6f;
        p->p[2][0] = p->p[3][0] = p->p[4][0] = 0.5f;
        p->p[5][0] = p->p[6][0] = 0.1f;
        FlatCurve(p, 7, 1.0f);
    };
    // The spot's texture fills most of its square, so that the picture sees it.
    for (const Kept& k : {Kept{MP_calcPixelLightBorder, 630, 8, 2, 48, 40, PinBorder},
                          Kept{MP_calcPixelStructureSpot, 740, 7, 2, 1000, 1000, PinSpot},
                          Kept{MP_calcPixelStructureStone, 200, 6, 4, 48, 40, PinStone},
                          Kept{MP_calcPixelStructureTone, 140, 8, 2, 16, 12, tone, 6}}) {
        SCOPED_TRACE(k.slot);
        Params p = FilterParams();
        k.setup(&p);
        p.p[k.combo][1] = 100.0f;
        auto fill = [&k](u8 salt) {
            u8* px = static_cast<u8*>(MP_GetTexturePixels(k.slot));
            for (int i = 0; i < k.w * k.h * k.bytes; ++i) px[i] = (u8)(i * 7 + salt);
        };
        auto run = [&](const Params& q) { return RunDriver(k.d, kLightPinW, kLightPinH, src, q); };
        MP_LoadTexture(k.slot, k.w, k.h, k.bytes, 0);
        fill(1);
        const std::vector<u16> first = run(p);
        MP_LoadTexture(k.slot, k.w, k.h, k.bytes, 0);
        fill(2);
        const std::vector<u16> second = run(p);
        ASSERT_NE(first, second);
        fill(1);  // in place, the buffer of the second texture
        EXPECT_EQ(run(p), first);
        Params turned = p;
        turned.p[k.turnSlot][0] = 0.4f;
        EXPECT_NE(run(turned), first);
        fill(2);
        EXPECT_EQ(run(p), second);
    }
}

// The eight- and sixteen-lane light passes against the scalar ones on textures of greys, pure and
// tied colours, black and white next to noise, at several hue and saturation shifts and picture
// widths.
TEST_F(LightPins, VectorLightPassesEqualTheScalarOnes) {
    SetThreads(8);
    auto structured = [](int slot, int w, int h) {
        MP_LoadTexture(slot, w, h, 3, 0);
        u8* px = static_cast<u8*>(MP_GetTexturePixels(slot));
        u32 r = 17;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                u8* q = px + ((size_t)y * w + x) * 3;
                r = r * 1664525u + 1013904223u;
                const u8 a = (u8)(x * 255 / (w - 1)), b = (u8)(r >> 24);
                switch (y % 8) {
                    case 0: q[0] = q[1] = q[2] = a; break;
                    case 1: q[0] = a, q[1] = 0, q[2] = 0; break;
                    case 2: q[0] = 0, q[1] = a, q[2] = b; break;
                    case 3: q[0] = a, q[1] = a, q[2] = b; break;
                    case 4: q[0] = b, q[1] = a, q[2] = a; break;
                    case 5: q[0] = 255, q[1] = (u8)(x & 1 ? 255 : 0), q[2] = 0; break;
                    default: q[0] = b, q[1] = (u8)(r >> 16), q[2] = (u8)(r >> 8); break;
                }
            }
    };
    for (int w : {5, 16, 61, 130}) {
        const int h = 40;
        const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, (uint32_t)w);
        for (float hue : {0.0f, 0.17f, 0.5f, 0.93f, 1.0f})
            for (float sat : {0.0f, 0.3f, 0.5f, 0.8f, 1.0f}) {
                SCOPED_TRACE(std::to_string(w) + " " + std::to_string(hue) + " " + std::to_string(sat));
                for (const LightPinCase& k : kLightPinCases) {
                    const std::string name = k.name;
                    if (name != "LightBorder" && name != "LightWindow" && name != "StructureFirework") continue;
                    Params p = LightPinParams(k, false);
                    if (name == "LightBorder") p.p[5][0] = hue, p.p[6][0] = sat, p.p[1][0] = 0.0f;
                    if (name == "StructureFirework") p.p[4][0] = hue, p.p[5][0] = sat, p.p[1][0] = 1.0f;
                    if (name == "LightWindow") p.p[3][0] = sat, p.p[1][0] = hue;
                    structured(630, 48, 40);
                    structured(720, 32, 32);
                    structured(790, 44, 44);
                    MP_SimdLevelLimit = MP_SimdLevel::Scalar;
                    const std::vector<u16> plain = RunDriver(k.d, w, h, src, p);
                    for (MP_SimdLevel level : TestSimdLevels()) {
                        MP_SimdLevelLimit = level;
                        EXPECT_EQ(RunDriver(k.d, w, h, src, p), plain) << name << " at level " << (int)level;
                    }
                }
            }
    }
}

// The texture overlays and the slope reliefs at every vector level against the plain loop:
// picture widths around the 16-pixel steps, textures narrower than the picture (the rows read from a window of the line)
// and far wider (the reads gathered), the plain and the mixing path.
TEST_F(LightPins, VectorOverlaysEqualTheScalarOnes) {
    SetThreads(8);
    for (int w : {5, 16, 61, 130}) {
        const int h = 23;
        const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, (uint32_t)w + 7);
        for (int tw : {40, 700}) {
            for (const LightPinCase& k : kLightPinCases) {
                const std::string name = k.name;
                if (name.rfind("StructureVignette", 0) != 0 && name.rfind("StructureFilmframe", 0) != 0 &&
                    name.rfind("StructureDouble", 0) != 0 && name.rfind("StructureProjection", 0) != 0 &&
                    name != "StructurePuzzle" && name != "StructurePaper" && name != "StructureMetal" &&
                    name != "StructureWave" && name != "StructureStone")
                    continue;
                for (bool mixed : {false, true}) {
                    SCOPED_TRACE(name + " " + std::to_string(w) + " " + std::to_string(tw) + (mixed ? " mixed" : ""));
                    const Params p = LightPinParams(k, mixed);
                    auto run = [&](MP_SimdLevel level) {
                        LightPinTextures();
                        for (int slot : {240, 300, 280, 281, 340, 33, 18, 25, 400, 200}) LightPinTexture(slot, tw, 30);
                        MP_SimdLevelLimit = level;
                        return RunDriver(k.d, w, h, src, p);
                    };
                    const std::vector<u16> plain = run(MP_SimdLevel::Scalar);
                    for (MP_SimdLevel level : TestSimdLevels()) EXPECT_EQ(run(level), plain) << (int)level;
                }
            }
        }
    }
}

// The puzzle's vector rows against the plain loop at embossings whose light tables hold 1.2
// everywhere (0), stay within 0..1.2 (0.5, 1.5) or run to infinity (negative), and with a light
// past its range, where some texels face away from it: every level, 1 and 8 threads, in place
// and on two buffers, pictures narrower and wider than the texture.
TEST_F(LightPins, PuzzleVectorRowsEqualThePlainOnes) {
    const LightPinCase* puzzle = nullptr;
    for (const LightPinCase& c : kLightPinCases)
        if (std::string(c.name) == "StructurePuzzle") puzzle = &c;
    ASSERT_NE(puzzle, nullptr);
    for (int w : {61, 130}) {
        const int h = 19;
        const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, (uint32_t)w + 11);
        for (float emboss : {0.0f, 0.5f, 1.5f, -0.3f})
            for (bool farLight : {false, true}) {
                Params p = LightPinParams(*puzzle, false);
                p.p[2][0] = emboss;
                if (farLight) p.p[3][0] = 3.0f, p.p[3][1] = -2.0f;
                for (int tw : {40, 700}) {
                    SCOPED_TRACE(std::to_string(w) + " " + std::to_string(emboss) + " " + std::to_string(tw) +
                                 (farLight ? " far light" : ""));
                    auto run = [&](MP_SimdLevel level, int threads, bool inPlace) {
                        SetThreads(threads);
                        LightPinTexture(33, tw, 30);
                        MP_SimdLevelLimit = level;
                        return inPlace ? RunDriverInPlace(puzzle->d, w, h, src, p) : RunDriver(puzzle->d, w, h, src, p);
                    };
                    const std::vector<u16> plain = run(MP_SimdLevel::Scalar, 1, false);
                    for (MP_SimdLevel level : TestSimdLevels())
                        for (int threads : TestThreadCounts({1, 8}))
                            for (bool inPlace : {false, true})
                                EXPECT_EQ(run(level, threads, inPlace), plain)
                                    << (int)level << ", " << threads << " threads" << (inPlace ? ", in place" : "");
                }
            }
    }
}

// Textures read coarser than one texel a pixel, wrapped: the texels that the columns skip and the
// first texel as the second column of the last. Hashes taken from the per-pixel sampler.
TEST_F(LightPins, CoarseWrappedTexturesKeepTheirSamples) {
    const std::vector<u16>& src = LightPinImage();
    const struct {
        const char* name;
        int slot;
        uint64_t hash;
    } cases[] = {{"StructurePuzzle", 33, 0x27421b787296c72bull},
                 {"StructurePaper", 18, 0x139693385d5b75a0ull},
                 {"StructureMetal", 25, 0x4cdfeab2ef72d38bull},
                 {"StructureWave", 400, 0x415f13f7ffa312caull}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const LightPinCase* pin = nullptr;
        for (const LightPinCase& c : kLightPinCases)
            if (std::string(c.name) == k.name) pin = &c;
        ASSERT_NE(pin, nullptr);
        const Params p = LightPinParams(*pin, false);
        for (int threads : TestThreadCounts({1, 8}))
            for (MP_SimdLevel level : TestSimdLevels()) {
                SetThreads(threads);
                LightPinTexture(k.slot, 701, 29);
                MP_SimdLevelLimit = level;
                const uint64_t got = PinSampleHash(RunDriver(pin->d, kLightPinW, kLightPinH, src, p));
                if (k.hash == 0) std::printf("%s: 0x%016" PRIx64 "ull\n", k.name, got);
                EXPECT_EQ(got, k.hash) << threads << " threads, level " << (int)level;
            }
    }
}

// Hatching on a taller picture, where the strokes that cross band borders fall into several
// groups drawn side by side: the samples of the serial drawing, at 1 and 8 threads.
TEST_F(LightPins, HatchingGroupsKeepTheSerialOrder) {
    const int w = 150, h = 400;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 31);
    const uint64_t expected[2] = {0xfd99caa4fb23ada2ull, 0xdc7cc588fe8cfb77ull};
    int i = 0;
    for (void (*setup)(Params*) : {PinHatching, PinHatchingSteep}) {
        Params p = FilterParams();
        setup(&p);
        p.p[4][1] = 100.0f;
        for (int threads : TestThreadCounts({1, 8})) {
            SetThreads(threads);
            const uint64_t got = PinSampleHash(RunDriver(MP_calcPixelHatching, w, h, src, p));
            if (expected[i] == 0) std::printf("hatching %d: 0x%016" PRIx64 "ull\n", i, got);
            EXPECT_EQ(got, expected[i]) << threads << " threads";
        }
        ++i;
    }
}

// The puzzle keeps its light table for the next run with the same embossing: a run after another
// embossing, and after a filter that fills the shared value table, equals the first run.
TEST_F(LightPins, PuzzleLightTableKeptPerEmbossing) {
    const std::vector<u16>& src = LightPinImage();
    auto pinOf = [](const char* name) {
        for (const LightPinCase& c : kLightPinCases)
            if (std::string(c.name) == name) return &c;
        return (const LightPinCase*)nullptr;
    };
    const LightPinCase* puzzle = pinOf("StructurePuzzle");
    const LightPinCase* border = pinOf("LightBorder");  // fills the shared value table
    ASSERT_TRUE(puzzle && border);
    Params p = LightPinParams(*puzzle, false), other = p;
    other.p[2][0] = 0.8f;
    LightPinTextures();
    const std::vector<u16> first = RunDriver(puzzle->d, kLightPinW, kLightPinH, src, p);
    const std::vector<u16> second = RunDriver(puzzle->d, kLightPinW, kLightPinH, src, other);
    EXPECT_NE(first, second);
    EXPECT_EQ(RunDriver(puzzle->d, kLightPinW, kLightPinH, src, p), first);
    int rc = -1;
    (void)RunDriver(border->d, kLightPinW, kLightPinH, src, LightPinParams(*border, false), &rc);
    EXPECT_EQ(rc, MP_SUCCESS);
    EXPECT_EQ(RunDriver(puzzle->d, kLightPinW, kLightPinH, src, p), first);
}
