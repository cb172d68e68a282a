// The film frame pinned bit for bit on pictures one pixel wide and of 5, 7, 8, 9, 15, 16, 17, 24,
// 31, 47, 61, 601 and 1732 pixels (below, at and above the eight- and sixteen-pixel steps, with tails of
// every length), with noise textures narrower than the picture (the rows shuffle from a window of
// the line), far wider (the reads gathered), a little wider (some groups of a row shuffled, others
// gathered) and at the bench's ratio of texture to picture width, at intensities from none to
// beyond the slider (clamped), the bench's setting, and the mixing path (opacity below 100 and a
// centre region): every vector level, 1 and 8 threads, two buffers and in place, poisoned output
// blocks. The hashes were taken from the rows as they were before the eight-lane rows were
// reworked (the cases from Fifteen on before the sixteen-pixel rows, those from ShortTexture on
// before a row could keep the previous row's line, those from BenchWidth on before the eight-lane
// rows' third rework).
#include <gtest/gtest.h>

#include <vector>

#include "../filter_test_util.h"
#include "../pin_runner.h"
#include "../pin_test_util.h"
#include "framework/mp_drivers.h"

namespace {

// An 8-bit RGB noise texture of w x h in the film frame's first slot, every fifth column dark.
void filmPinTexture(int w, int h) {
    MP_LoadTexture(300, w, h, 3, 0);
    u8* px = static_cast<u8*>(MP_GetTexturePixels(300));
    u32 r = (u32)w * 2654435761u + (u32)h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                r = r * 1664525u + 1013904223u;
                px[((size_t)y * w + x) * 3 + c] = x % 5 == 0 ? (u8)((r >> 28) & 7) : (u8)(r >> 24);
            }
}

struct FilmPinCase {
    const char* name;
    int w, h;
    int tw, th;       // texture size
    float intensity;  // p[1][0]
    bool mixed;       // opacity 60 and a centre region
};

const FilmPinCase kFilmPinCases[] = {
    {"One", 1, 9, 40, 30, 0.7f, false},
    {"Five", 5, 7, 40, 30, 0.7f, false},
    {"Seven", 7, 7, 40, 30, 0.7f, false},
    {"Eight", 8, 7, 40, 30, 0.7f, false},
    {"Nine", 9, 7, 40, 30, 0.7f, false},
    {"Seventeen", 17, 13, 40, 30, 0.7f, false},
    {"SixtyOne", 61, 19, 40, 30, 0.7f, false},
    {"Wide", 601, 5, 320, 40, 0.7f, false},
    {"WideNone", 601, 5, 320, 40, 0.0f, false},
    {"WideFull", 601, 5, 320, 40, 1.0f, false},
    {"WideOver", 601, 5, 320, 40, 1.3f, false},
    {"WideBelow", 601, 5, 320, 40, -0.2f, false},
    {"WideTexture", 61, 19, 700, 30, 0.7f, false},
    {"WideTextureWide", 601, 5, 1500, 30, 0.4f, false},
    {"EqualTexture", 601, 5, 601, 20, 0.7f, false},
    {"SixtyOneMixed", 61, 19, 40, 30, 0.7f, true},
    {"WideMixed", 601, 5, 320, 40, 0.7f, true},
    {"Fifteen", 15, 9, 40, 30, 0.7f, false},
    {"Sixteen", 16, 9, 40, 30, 0.7f, false},
    {"TwentyFour", 24, 9, 40, 30, 0.7f, false},
    {"ThirtyOne", 31, 9, 40, 30, 0.7f, false},
    {"FortySeven", 47, 9, 40, 30, 0.7f, false},
    {"BenchRatio", 601, 7, 355, 50, 0.7f, false},
    {"SomeGathered", 601, 5, 700, 30, 0.7f, false},
    {"SomeGatheredHalf", 601, 5, 760, 30, 0.5f, false},
    // Textures shorter than the picture: consecutive rows blend the same texture row pair by
    // other weights, and the last rows (all rows of a one-row texture) read one texture row twice.
    {"ShortTexture", 61, 40, 40, 5, 0.7f, false},
    {"TwoRowTexture", 601, 12, 320, 2, 0.7f, false},
    {"OneRowTexture", 47, 9, 40, 1, 0.7f, false},
    {"OneRowTextureMixed", 61, 19, 40, 1, 0.7f, true},
    // The bench's picture width and texture width (every row's table and line as the bench has
    // them), its texture rows shared by several picture rows; and half intensity, where the
    // mix's second product is exact.
    {"BenchWidth", 1732, 6, 1024, 4, 0.7f, false},
    {"BenchWidthHalf", 1732, 3, 1024, 2, 0.5f, false},
    {"BenchWidthMixed", 1732, 5, 1024, 3, 0.7f, true},
};
constexpr size_t kFilmPinCount = sizeof(kFilmPinCases) / sizeof(kFilmPinCases[0]);

const uint64_t kFilmPinHashes[][2] = {
    {0x88accd3908d31d70ull, 0x88accd3908d31d70ull},  // One
    {0xb5276f507691f3bcull, 0xb5276f507691f3bcull},  // Five
    {0xa555ffd8865b9386ull, 0xa555ffd8865b9386ull},  // Seven
    {0x7a05ea7782539e24ull, 0x7a05ea7782539e24ull},  // Eight
    {0xf6b2148961b142d5ull, 0xf6b2148961b142d5ull},  // Nine
    {0xd1981a4131b9561dull, 0xd1981a4131b9561dull},  // Seventeen
    {0x954f4305f924d3c5ull, 0x954f4305f924d3c5ull},  // SixtyOne
    {0x51f8025a84a88e02ull, 0x51f8025a84a88e02ull},  // Wide
    {0xb7ebbaaaedecf44eull, 0xb7ebbaaaedecf44eull},  // WideNone
    {0x80dd53d1b8a09425ull, 0x80dd53d1b8a09425ull},  // WideFull
    {0x80dd53d1b8a09425ull, 0x80dd53d1b8a09425ull},  // WideOver
    {0xb7ebbaaaedecf44eull, 0xb7ebbaaaedecf44eull},  // WideBelow
    {0x443a18c797a3d5deull, 0x443a18c797a3d5deull},  // WideTexture
    {0xdcd039d7817fb155ull, 0xdcd039d7817fb155ull},  // WideTextureWide
    {0xa2af0e4547e4fb3cull, 0xa2af0e4547e4fb3cull},  // EqualTexture
    {0xcce1a17ac53627d3ull, 0xcce1a17ac53627d3ull},  // SixtyOneMixed
    {0x9a990f0e88ee3068ull, 0x9a990f0e88ee3068ull},  // WideMixed
    {0xc8b9d31a0c78a5cbull, 0xc8b9d31a0c78a5cbull},  // Fifteen
    {0x3ba6471d3cb5e7c7ull, 0x3ba6471d3cb5e7c7ull},  // Sixteen
    {0xce93b485a328220cull, 0xce93b485a328220cull},  // TwentyFour
    {0x99a6eb2b8f6c7880ull, 0x99a6eb2b8f6c7880ull},  // ThirtyOne
    {0x8000549b22d84edcull, 0x8000549b22d84edcull},  // FortySeven
    {0x58a538a96c04f5f9ull, 0x58a538a96c04f5f9ull},  // BenchRatio
    {0xee4f63e822c1a92dull, 0xee4f63e822c1a92dull},  // SomeGathered
    {0x86a5037c8310695bull, 0x86a5037c8310695bull},  // SomeGatheredHalf
    {0x68e8b45ffc5155c0ull, 0x68e8b45ffc5155c0ull},  // ShortTexture
    {0x1fa8a82d458ee854ull, 0x1fa8a82d458ee854ull},  // TwoRowTexture
    {0x7c939d86b0276746ull, 0x7c939d86b0276746ull},  // OneRowTexture
    {0x5044204aa1b3aebbull, 0x5044204aa1b3aebbull},  // OneRowTextureMixed
    {0x805f7fe5c8812630ull, 0x805f7fe5c8812630ull},  // BenchWidth
    {0x0fa52fefc74f09cdull, 0x0fa52fefc74f09cdull},  // BenchWidthHalf
    {0xeb211cbae1a16f36ull, 0xeb211cbae1a16f36ull},  // BenchWidthMixed
};

class FilmframePins : public PinFixture {
protected:
    void TearDown() override {
        PinFixture::TearDown();
        MP_FreeAllTextures();
    }
};

}  // namespace

TEST_F(FilmframePins, OutputsEqualTheRecordedOnesOnEveryPath) {
    PinHashTable hashes(kFilmPinHashes, kFilmPinCount);
    for (size_t k = 0; k < kFilmPinCount; ++k) {
        const FilmPinCase& pc = kFilmPinCases[k];
        const std::vector<u16> src = PinGradientPicture(pc.w, pc.h, 313u + (u32)pc.w);
        Params p = FilterParams();
        p.p[1][0] = pc.intensity;
        p.p[2][1] = pc.mixed ? 60.0f : 100.0f;
        if (pc.mixed) CentreRegion(&p, 3);
        std::vector<u16> first, firstInPlace;
        ASSERT_TRUE(PinRunEveryPath(pc.name, MP_calcPixelStructureFilmframe, pc.w, pc.h, src, p,
                                    [&] { filmPinTexture(pc.tw, pc.th); }, &first, &firstInPlace));
        if (pc.intensity != 0.0f) {
            EXPECT_NE(first, src) << pc.name << " must change the picture";
        }
        hashes.Check(k, pc.name, first, firstInPlace);
    }
}
