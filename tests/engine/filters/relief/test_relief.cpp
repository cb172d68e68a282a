// Texture relief overlays: cloth, linen, cracks.
#include <gtest/gtest.h>

#include <vector>

#include "../filter_test_util.h"

namespace {

// Runs each of the three relief drivers through two tests: one checks the effect against simple
// expected values, the other checks that thread count, in-place running, calling by name and abort
// agree with a plain run. A driver reads its texture from a slot, so a test fills that slot after
// the engine start and before the run. Teardown frees the textures, so the next test begins with
// empty slots.
class Relief : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
    void TearDown() override { MP_FreeAllTextures(); }
};

struct Kind {
    const char* name;
    FilterDriver d;
    // Slot the driver reads while "Typ" keeps its default; the three differ, so filling one leaves
    // the next kind's empty-slot check valid.
    int base;
};
const Kind kKinds[] = {{"MP_calcPixelStructureCloth", MP_calcPixelStructureCloth, 4},
                       {"MP_calcPixelStructureLinen", MP_calcPixelStructureLinen, 46},
                       {"MP_calcPixelStructureCrack", MP_calcPixelStructureCrack, 11}};

// A negative value gives noise seeded by the slot number, so refilling after an engine restart
// brings back the identical texture; 0 to 255 gives a flat one.
void ReliefFillSlot(int slot, int value = -1) {
    MP_LoadTexture(slot, 32, 32, 3, 0);
    u8* px = static_cast<u8*>(MP_GetTexturePixels(slot));
    const std::vector<u8> n = NoiseImage<u8>(32 * 32 * 3, (uint32_t)slot);
    for (size_t i = 0; i < n.size(); ++i) px[i] = value >= 0 ? (u8)value : n[i];
}

Params Relief_(float fine, float emboss, float blur) {
    Params p = FilterParams();
    p.p[1][0] = fine;
    p.p[2][0] = emboss;
    p.p[3][0] = blur;
    p.p[4][1] = 100.0f;
    return p;
}

// The cast truncates, so a product just below a whole number lands one lower; exact comparison
// therefore needs this and not the source sample.
u16 ReliefRoundTrip(u16 v) { return (u16)((float)v * 1.5259022e-5f * 65535.0f); }

}  // namespace

TEST_F(Relief, Cases) {
    const int w = 30, h = 20;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 4, 60000);
    const std::vector<u16> untouched(src.size(), 7);
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        int rc = 0;
        // Must run before the slot is filled; the 7s are what the output holds when the driver
        // writes nothing.
        EXPECT_EQ(RunDriver(k.d, w, h, src, Relief_(0.1f, 0.5f, 0.25f), &rc), untouched) << "empty slot";
        EXPECT_EQ(rc, MP_OUTOFMEMORY);
        ReliefFillSlot(k.base);
        // Embossing and blur 0: the round trip.
        const std::vector<u16> same = RunDriver(k.d, w, h, src, Relief_(0.5f, 0.0f, 0.0f));
        for (size_t i = 0; i < src.size(); ++i) ASSERT_EQ(same[i], ReliefRoundTrip(src[i]));
        // Embossing changes the brightness; a mid-grey texture (128) only the brightness, by 0.9.
        EXPECT_GT(MaxDiff(RunDriver(k.d, w, h, src, Relief_(0.5f, 1.0f, 0.5f)), src), 1000);
        ReliefFillSlot(k.base, 128);
        const std::vector<u16> grey = RunDriver(k.d, w, h, src, Relief_(0.5f, 1.0f, 0.5f));
        // Index 100 is the green sample of pixel 33 (3 * 33 + 1); a source of 40000 would have to
        // give 35970 to 36030.
        EXPECT_NEAR(grey[100], src[100] * 0.9f, 30);
        // "Typ" beyond the slider reaches only the operator's last slot (empty here).
        Params far = Relief_(0.5f, 0.5f, 0.5f);
        far.p[0][0] = 3.0f;
        EXPECT_EQ(RunDriver(k.d, w, h, src, far, &rc), untouched);
        EXPECT_EQ(rc, MP_OUTOFMEMORY);
    }
}

TEST_F(Relief, ContractAndRunByName) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        Params p = Relief_(0.3f, 0.7f, 0.5f);
        for (int regions : {0, 1}) {
            if (regions) {
                CentreRegion(&p, 5);
                p.p[4][1] = 60.0f;
            }
            const int w = 37, h = 150;
            const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 8);
            StartEngine(1);
            ReliefFillSlot(k.base);
            const std::vector<u16> one = RunDriver(k.d, w, h, src, p);
            // The restart empties the slots, hence the second fill.
            StartEngine(8);
            ReliefFillSlot(k.base);
            EXPECT_EQ(RunDriver(k.d, w, h, src, p), one);
            EXPECT_EQ(RunDriverInPlace(k.d, w, h, src, p), one);
            std::vector<u16> a(src.size(), 3);
            Params q = p;
            EXPECT_EQ(MP_ExecuteKernelCPU(k.name, w, h, src.data(), a.data(), 6, 6, &q, -1, 0.0f, 1.0f), MP_SUCCESS);
            EXPECT_EQ(a, one);
            MP_UI_SetAbort(1);
            int rc = 0;
            EXPECT_EQ(RunDriver(k.d, w, h, src, p, &rc), std::vector<u16>(src.size(), 7));
            // Reset before the next pass, whose runs would otherwise abort too.
            MP_UI_SetAbort(0);
            EXPECT_EQ(rc, MP_ABORTED);
        }
    }
}
