// Film grain from the grain texture slots: reproducible per video frame, independent of the
// thread count, wrapping on images narrower than a splat, an empty slot fails.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "../filter_byname.h"
#include "framework/mp_frame.h"

namespace {

// A 64 x 64 RGB48 grain texture of our own: a soft blob with a little structure.
u16* GrainTexture(int slot) {
    u16* px = static_cast<u16*>(std::malloc(64 * 64 * 6));
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const int d = (x - 32) * (x - 32) + (y - 32) * (y - 32);
            const int v = std::max(0, 65535 - d * 64) ^ ((x * 7 + y * 13 + slot) & 255);
            for (int k = 0; k < 3; ++k) px[(y * 64 + x) * 3 + k] = (u16)v;
        }
    return px;
}

void FillGrainSlot(int slot) { MP_SetTexture(slot, 64, 64, GrainTexture(slot), 6); }

// The engine start clears the texture slots: every thread-count change fills them again.
void Threads(int n) {
    SetThreads(n);
    for (int s = 900; s <= 917; ++s) FillGrainSlot(s);
}

class FilmGrain : public ::testing::Test {
protected:
    void SetUp() override {
        StartEngine(8);
        Threads(8);
    }
    void TearDown() override {
        MP_UI_SetVideoFrame(0);
        for (int s = 900; s <= 917; ++s) MP_FreeTexture(s);
    }
};

const struct {
    const char* name;
    FilterDriver driver;
} kFilm[] = {{"MP_calcPixelAnalogGrain", MP_calcPixelAnalogGrain},
             {"MP_calcPixelAnalogHSVGrain", MP_calcPixelAnalogHSVGrain},
             {"MP_calcPixelAnalogHSLGrain", MP_calcPixelAnalogHSLGrain}};

Params Film(float type = 0.0f, float iso = 0.125f, float size = 0.251f) {
    Params p = FilterParams();
    p.p[0][0] = type;
    p.p[1][0] = iso;
    p.p[2][0] = size;
    p.p[3][0] = 0.5f;
    FlatCurve(&p, 4, 1.0f);
    p.p[5][2] = p.p[5][3] = p.p[5][4] = 1.0f;
    p.p[6][0] = 0.0f;
    p.p[6][1] = 100.0f;
    return p;
}

}  // namespace

TEST_F(FilmGrain, ReproducibleAndPerFrame) {
    const int w = 50, h = 140;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 81, 40000);
    for (const auto& k : kFilm) {
        for (const Params& p : {Film(), Film(1.0f, 0.5f, 1.0f)}) {
            MP_UI_SetVideoFrame(0);
            Threads(1);
            const std::vector<u16> a = RunDriver(k.driver, w, h, src, p);
            Threads(8);
            EXPECT_EQ(RunDriver(k.driver, w, h, src, p), a) << k.name;
            EXPECT_EQ(RunDriver(k.driver, w, h, src, p), a) << k.name;
            EXPECT_NE(a, src) << k.name;
            MP_UI_SetVideoFrame(4);
            EXPECT_NE(RunDriver(k.driver, w, h, src, p), a) << k.name;
        }
    }
}

TEST_F(FilmGrain, NarrowImagesAndEmptySlot) {
    MP_UI_SetVideoFrame(0);
    // Narrower and lower than a splat: the splats wrap inside the planes.
    const std::vector<u16> tiny = NoiseImage<u16>(3 * 2 * 3, 82);
    int rc = 1;
    RunDriver(MP_calcPixelAnalogGrain, 3, 2, tiny, Film(0.5f, 1.0f, 1.0f), &rc);
    EXPECT_EQ(rc, MP_SUCCESS);
    // ISO 0: no grain.
    const std::vector<u16> src = NoiseImage<u16>(20 * 20 * 3, 83);
    EXPECT_EQ(RunDriver(MP_calcPixelAnalogGrain, 20, 20, src, Film(0.0f, 0.0f)), src);
    // An empty slot fails and leaves the destination; a type beyond the range is clamped.
    MP_FreeTexture(900);
    for (const auto& k : kFilm) {
        EXPECT_EQ(RunDriver(k.driver, 20, 20, src, Film(0.0f), &rc, 9), std::vector<u16>(src.size(), 9));
        EXPECT_EQ(rc, MP_OUTOFMEMORY) << k.name;
        RunDriver(k.driver, 20, 20, src, Film(-3.0f), &rc);
        EXPECT_EQ(rc, MP_OUTOFMEMORY) << k.name;
        RunDriver(k.driver, 20, 20, src, Film(7.0f), &rc);
        EXPECT_EQ(rc, MP_SUCCESS) << k.name;
    }
}

TEST_F(FilmGrain, Contract) {
    const int w = 37, h = 150;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 84);
    for (const auto& k : kFilm) {
        SCOPED_TRACE(k.name);
        Params p = Film(0.3f);
        p.p[5][2] = 0.6f, p.p[5][3] = 0.3f, p.p[5][4] = 0.1f;
        p.p[6][0] = 6.0f;
        p.p[6][1] = 80.0f;
        CentreRegion(&p, 7);
        for (const Params& q : {Film(), p}) {
            Threads(1);
            int rc = 1;
            const std::vector<u16> one = RunDriver(k.driver, w, h, src, q, &rc);
            ASSERT_EQ(rc, MP_SUCCESS);
            Threads(8);
            EXPECT_EQ(RunDriver(k.driver, w, h, src, q), one);
            EXPECT_EQ(RunDriverInPlace(k.driver, w, h, src, q), one);
            MP_UI_SetAbort(1);
            EXPECT_EQ(RunDriver(k.driver, w, h, src, q, &rc, 5), std::vector<u16>(src.size(), 5));
            MP_UI_SetAbort(0);
            EXPECT_EQ(rc, MP_ABORTED);
        }
        ExpectRunsByName(k.name, k.driver, Film());
    }
}

// Slots that a loader on another thread still fills: the filter waits for them and computes what
// it computes with the slots filled beforehand.
TEST_F(FilmGrain, WaitsForTheSlotsALoaderStillFills) {
    const int w = 40, h = 60;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 17, 40000);
    const Params p = Film(1.0f, 0.5f, 1.0f);
    const std::vector<u16> expected = RunDriver(MP_calcPixelAnalogGrain, w, h, src, p);
    ASSERT_NE(expected, src);
    for (int s = 900; s <= 917; ++s) {
        MP_FreeTexture(s);
        MP_MarkTexturePending(s);
    }
    EXPECT_EQ(MP_PendingTextureCount(), 18);
    std::thread loader([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        for (int s = 900; s <= 917; ++s) MP_PublishTexture(s, 64, 64, GrainTexture(s), 6, 0);
    });
    int rc = -1;
    const std::vector<u16> got = RunDriver(MP_calcPixelAnalogGrain, w, h, src, p, &rc);
    loader.join();
    EXPECT_EQ(rc, MP_SUCCESS);
    EXPECT_EQ(got, expected);
    EXPECT_EQ(MP_PendingTextureCount(), 0);
}
