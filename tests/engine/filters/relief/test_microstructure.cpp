// Micro-structure of the film types from a set of seven texture slots.
#include <gtest/gtest.h>

#include <vector>

#include "../filter_test_util.h"

namespace {

constexpr int kFirst = 1000;

class MicroStructure : public ::testing::Test {
protected:
    void SetUp() override {
        StartEngine(8);
        FillSet();
    }
    static void FillSet() {
        for (int k = 0; k < 7; ++k) Fill(kFirst + k, 64, 64, 100 + k);
    }
    void TearDown() override {
        for (int s = kFirst; s < kFirst + 56; ++s) MP_FreeTexture(s);
    }
    // An 8-bit RGB noise texture.
    static void Fill(int slot, int w, int h, uint32_t seed, int bytes = 3) {
        MP_LoadTexture(slot, w, h, bytes, 0);
        const std::vector<u8> n = NoiseImage<u8>((size_t)w * h * bytes, seed);
        std::copy(n.begin(), n.end(), static_cast<u8*>(MP_GetTexturePixels(slot)));
    }
};

// Set `set` (0..7), overall strength a, every layer at strength s.
Params Micro(int set, float a, float s) {
    Params p = FilterParams();
    p.p[0][0] = 7.0f * (float)set / 55.0f;
    p.p[1][0] = a;
    for (int k = 2; k <= 8; ++k) p.p[k][0] = s;
    p.p[9][1] = 100.0f;
    return p;
}

}  // namespace

TEST_F(MicroStructure, FlatAreasAndZeroStrengthKeepThePicture) {
    const int w = 40, h = 30;
    const std::vector<u16> flat = Uniform(w, h, 30000, 20000, 10000);
    EXPECT_LE(MaxDiff(RunDriver(MP_calcPixelAddMicroStructure, w, h, flat, Micro(0, 1.0f, 1.0f)), flat), 1);
    const std::vector<u16> noise = NoiseImage<u16>(flat.size(), 4);
    EXPECT_LE(MaxDiff(RunDriver(MP_calcPixelAddMicroStructure, w, h, noise, Micro(0, 0.0f, 1.0f)), noise), 1);
    EXPECT_LE(MaxDiff(RunDriver(MP_calcPixelAddMicroStructure, w, h, noise, Micro(0, 1.0f, 0.0f)), noise), 1);
    // Structure where there is local contrast.
    EXPECT_GT(MaxDiff(RunDriver(MP_calcPixelAddMicroStructure, w, h, noise, Micro(0, 1.0f, 1.0f)), noise), 100);
}

TEST_F(MicroStructure, EmptyOrMismatchedSlotGivesMinusOneAndLeavesDst) {
    const int w = 16, h = 9;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 5);
    const std::vector<u16> untouched(src.size(), 7);
    int rc = 0;
    // Set 7 starts at slot 1049 and reaches 1055, which is empty.
    for (int k = 0; k < 6; ++k) Fill(1049 + k, 64, 64, 200 + k);
    EXPECT_EQ(RunDriver(MP_calcPixelAddMicroStructure, w, h, src, Micro(7, 1.0f, 1.0f), &rc), untouched);
    EXPECT_EQ(rc, MP_OUTOFMEMORY);
    // With slot 1055 filled the set runs.
    Fill(1055, 64, 64, 206);
    RunDriver(MP_calcPixelAddMicroStructure, w, h, src, Micro(7, 1.0f, 1.0f), &rc);
    EXPECT_EQ(rc, MP_SUCCESS);
    // A slot of another size or format than the first counts as empty.
    Fill(kFirst + 3, 32, 64, 300);
    EXPECT_EQ(RunDriver(MP_calcPixelAddMicroStructure, w, h, src, Micro(0, 1.0f, 1.0f), &rc), untouched);
    EXPECT_EQ(rc, MP_OUTOFMEMORY);
    Fill(kFirst + 3, 64, 64, 300, 6);
    EXPECT_EQ(RunDriver(MP_calcPixelAddMicroStructure, w, h, src, Micro(0, 1.0f, 1.0f), &rc), untouched);
    EXPECT_EQ(rc, MP_OUTOFMEMORY);
}

TEST_F(MicroStructure, ContractAndRunByName) {
    // An engine start empties the texture slots: the set is filled again after each one.
    Params p = Micro(0, 0.7f, 0.5f);
    Params r = p;
    CentreRegion(&r, 10);
    r.p[9][1] = 60.0f;
    const int W = 37, H = 150;
    const std::vector<u16> img = NoiseImage<u16>((size_t)W * H * 3, 9);
    for (const Params& q : {p, r}) {
        StartEngine(1);
        FillSet();
        const std::vector<u16> one = RunDriver(MP_calcPixelAddMicroStructure, W, H, img, q);
        SetUp();
        const std::vector<u16> eight = RunDriver(MP_calcPixelAddMicroStructure, W, H, img, q);
        EXPECT_EQ(one, eight);
        EXPECT_EQ(RunDriverInPlace(MP_calcPixelAddMicroStructure, W, H, img, q), eight);
        MP_UI_SetAbort(1);
        int rc = 0;
        EXPECT_EQ(RunDriver(MP_calcPixelAddMicroStructure, W, H, img, q, &rc), std::vector<u16>(img.size(), 7));
        MP_UI_SetAbort(0);
        EXPECT_EQ(rc, MP_ABORTED);
    }
    const int w = 33, h = 21;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 8);
    const std::vector<u16> direct = RunDriver(MP_calcPixelAddMicroStructure, w, h, src, Micro(0, 0.7f, 0.5f));
    std::vector<u16> a(src.size(), 3);
    Params q = Micro(0, 0.7f, 0.5f);
    EXPECT_EQ(MP_ExecuteKernelCPU("MP_calcPixelAddMicroStructure", w, h, src.data(), a.data(), 6, 6, &q, -1, 0.0f,
                                  1.0f),
              MP_SUCCESS);
    EXPECT_EQ(a, direct);
}

// The column tables kept between runs follow the picture's width and height (the texture step)
// and the texture width: every run equals a run after the kept tables were released.
TEST_F(MicroStructure, KeptTablesFollowWidthHeightAndTexture) {
    for (int k = 0; k < 7; ++k) Fill(kFirst + 7 + k, 48, 40, 400 + k);  // set 1: another size
    struct Case {
        int set, w, h;
    };
    const Case cases[] = {{0, 67, 70}, {0, 45, 70}, {1, 45, 70}, {0, 67, 70}, {0, 67, 90}, {1, 67, 90}, {1, 67, 90}};
    for (const Case& c : cases) {
        const std::vector<u16> src = NoiseImage<u16>((size_t)c.w * c.h * 3, 11);
        const Params p = Micro(c.set, 0.8f, 0.6f);
        const std::vector<u16> kept = RunDriver(MP_calcPixelAddMicroStructure, c.w, c.h, src, p);
        MP_UI_ReleaseScratchBuffer();
        EXPECT_EQ(kept, RunDriver(MP_calcPixelAddMicroStructure, c.w, c.h, src, p))
            << "set " << c.set << ", " << c.w << " x " << c.h;
    }
}
