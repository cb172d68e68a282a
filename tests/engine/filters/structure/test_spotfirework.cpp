// Structure spot and firework.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "../filter_byname.h"
#include "../texture_contract.h"

namespace {

// Each test begins on a newly started engine with 8 threads and has to load its own textures,
// because the slots are freed again after every test.
class SpotFirework : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
    void TearDown() override { MP_FreeAllTextures(); }
};

// `bpp` is both the bytes per pixel and the channel count, so a channel is one byte here. Values
// are cut to that byte: 256 would be stored as 0.
void SpotFill(int slot, int w, int h, const std::function<int(int x, int y, int c)>& value, int bpp = 3) {
    MP_LoadTexture(slot, w, h, bpp, 0);
    u8* px = static_cast<u8*>(MP_GetTexturePixels(slot));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < bpp; ++c) px[((size_t)y * w + x) * bpp + c] = (u8)value(x, y, c);
}
// Sparks: a few bright dots on black.
void SpotSparks(int slot) {
    // As 7 and 11 share no factor, each row lights one texel in every 11 columns, shifted from row
    // to row: x = 0, 11, 22 in row 0 and x = 6, 17, 28 in row 1. A lit texel holds 255, 225, 195.
    SpotFill(slot, 64, 64, [](int x, int y, int c) { return ((x * 7 + y * 13) % 11 == 0) ? 255 - c * 30 : 0; });
}

// Row 0 stays as FilterParams leaves it. The tests that load only the operator's first slot depend
// on that.
Params SpotParams() {
    Params p = FilterParams();
    p.p[1][0] = 0.5f;
    p.p[2][0] = 0.5f;
    p.p[3][0] = 0.6f;
    p.p[4][0] = 0.5f;
    p.p[5][0] = 0.5f, p.p[5][1] = 0.25f;
    p.p[6][2] = 1.0f, p.p[6][3] = 0.8f, p.p[6][4] = 0.5f;
    p.p[7][1] = 100.0f;
    return p;
}
Params FireworkParams() {
    Params p = FilterParams();
    p.p[1][0] = 0.9f;
    p.p[2][0] = 0.6f;
    p.p[3][0] = 0.5f;
    p.p[4][0] = 0.6f;
    p.p[5][0] = 0.7f;
    p.p[6][0] = 0.5f;
    p.p[7][0] = 0.5f, p.p[7][1] = 0.5f;
    p.p[8][1] = 100.0f;
    return p;
}

struct SpotFireworkKind {
    const char* name;
    FilterDriver d;
    // `first` and `last` are texture slots. `combo` is the row of `p` whose entry [1] drops from
    // 100 to 60 in the region pass, and `geometry` is the row handed to CentreRegion, so both must
    // match the rows the `params` builder uses.
    int first, last, combo, geometry;
    Params (*params)();
};
const SpotFireworkKind kSpotFireworkKinds[] = {
    {"MP_calcPixelStructureSpot", MP_calcPixelStructureSpot, 740, 763, 7, 8, SpotParams},
    {"MP_calcPixelStructureFirework", MP_calcPixelStructureFirework, 720, 737, 8, 9, FireworkParams},
};

}  // namespace

TEST_F(SpotFirework, SlotsAndTyp) {
    for (const SpotFireworkKind& k : kSpotFireworkKinds) {
        SCOPED_TRACE(k.name);
        ExpectTexturesByTyp(
            k.d, k.params(), 40, 30, 31, k.first,
            [&] { SpotFill(k.first, 8, 8, [](int, int, int) { return 99; }, 1); }, [&] { SpotSparks(k.last); },
            {1.0f, 3.0f});
    }
}

TEST_F(SpotFirework, SpotCases) {
    const int w = 200, h = 200;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 32, 50000);
    SpotFill(740, 100, 100, [](int, int, int) { return 255; });
    Params p = SpotParams();
    // Solves 0.01 + 2.99 * v = 1 for the slider value v, about 0.331.
    p.p[1][0] = (1.0f - 0.01f) / 2.99f;  // size 1: the square spans the picture
    p.p[2][0] = 0.625f;                  // not turned: the spot to the lower right
    p.p[4][0] = 0.0f;
    p.p[5][0] = p.p[5][1] = 0.5f;
    p.p[6][2] = p.p[6][3] = p.p[6][4] = 1.0f;
    const std::vector<u16> out = RunDriver(MP_calcPixelStructureSpot, w, h, src, p);
    auto at = [w](const std::vector<u16>& v, int x, int y) { return v[((size_t)y * w + x) * 3 + 1]; };
    EXPECT_GT(at(out, 178, 178), at(src, 178, 178) + 20000);
    EXPECT_EQ(at(out, 100, 100), at(src, 100, 100));
    EXPECT_EQ(at(out, 20, 20), at(src, 20, 20));
    // A black light colour adds nothing.
    p.p[6][2] = p.p[6][3] = p.p[6][4] = 0.0f;
    EXPECT_EQ(RunDriver(MP_calcPixelStructureSpot, w, h, src, p), src);
    // A texture wider than the square's placement allows counts as empty.
    SpotFill(740, 1100, 4, [](int, int, int) { return 255; });
    // Starting at 0 means the error code must come from the driver. A result full of 7 is a
    // destination that was not written.
    int rc = 0;
    EXPECT_EQ(RunDriver(MP_calcPixelStructureSpot, w, h, src, p, &rc), std::vector<u16>(src.size(), 7));
    EXPECT_EQ(rc, MP_OUTOFMEMORY);
}

TEST_F(SpotFirework, FireworkRepeatable) {
    const int w = 64, h = 48;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 33, 40000);
    Params p = FireworkParams();
    p.p[6][0] = 1.0f;
    SetThreads(1);
    SpotSparks(720);
    const std::vector<u16> one = RunDriver(MP_calcPixelStructureFirework, w, h, src, p);
    EXPECT_GT(MaxDiff(one, src), 10000);
    SetThreads(8);
    SpotSparks(720);
    // Other users of the engine's generator in between change nothing.
    MP_SetRandomSeed(99);
    for (int i = 0; i < 1234; ++i) MP_Random();
    // This one comparison covers both the change from 1 to 8 threads and the disturbed generator,
    // so a failure can come from either.
    EXPECT_EQ(RunDriver(MP_calcPixelStructureFirework, w, h, src, p), one);
    // The generator is left where the jitter map's draws end (four per texel of the 64 x 64 slot,
    // after the 1000 reseeds), at 8 threads as in one go.
    const int next = MP_Random();
    u32 state = 305419896u;
    // Each reseed joins two draws, the first as the high part: draws 2 and 5 give 2 * 32768 + 5 =
    // 65541. The declaration runs left to right, so q1 is drawn before q2, and swapping them would
    // change the states that follow.
    for (int i = 0; i < 1000; ++i) {
        const int q1 = MP_RandomFrom(state), q2 = MP_RandomFrom(state);
        state = (u32)q1 * 32768u + (u32)q2;
    }
    // These 16384 draws follow from the texture size in SpotSparks; another size there needs
    // another count here.
    for (int i = 0; i < 64 * 64 * 4; ++i) MP_RandomFrom(state);
    EXPECT_EQ(next, MP_RandomFrom(state));
    EXPECT_EQ(RunDriver(MP_calcPixelStructureFirework, w, h, src, p), one);
    // The randomness moves the sparks.
    Params calm = p;
    calm.p[6][0] = 0.0f;
    EXPECT_NE(RunDriver(MP_calcPixelStructureFirework, w, h, src, calm), one);
    // Placed far outside: nothing changes.
    p.p[7][0] = 5.0f;
    p.p[7][1] = -4.0f;
    EXPECT_EQ(RunDriver(MP_calcPixelStructureFirework, w, h, src, p), src);
}

TEST_F(SpotFirework, ContractAndRunByName) {
    for (const SpotFireworkKind& k : kSpotFireworkKinds) {
        SCOPED_TRACE(k.name);
        for (int regions : {0, 1}) {
            Params p = k.params();
            if (regions) {
                CentreRegion(&p, k.geometry);
                p.p[k.combo][1] = 60.0f;
            }
            // The texture is passed as a callback so that it can be loaded again after an engine
            // start, which empties the slots.
            ExpectTexturedDriverContract(k.d, p, [&k] { SpotSparks(k.first); });
            // No fill callback is passed here, so this check relies on the slot loaded by the
            // contract check and has to come after it.
            ExpectRunsByName(k.name, k.d, p);
        }
    }
}
