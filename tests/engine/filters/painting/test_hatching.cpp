// Hatching.
#include <gtest/gtest.h>

#include <vector>

#include "../filter_byname.h"

namespace {

class Hatching : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
};

Params HatchingParams(float direction) {
    Params p = FilterParams();
    p.p[0][0] = 0.5f;
    p.p[1][0] = 0.7f;
    p.p[2][0] = direction;
    p.p[3][0] = 0.9f;
    p.p[4][1] = 100.0f;
    return p;
}

}  // namespace

TEST_F(Hatching, RepeatableAndLastRow) {
    const int w = 53, h = 71;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 41);
    const Params p = HatchingParams(0.28f);
    SetThreads(1);
    const std::vector<u16> one = RunDriver(MP_calcPixelHatching, w, h, src, p);
    EXPECT_GT(MaxDiff(one, src), 5000);
    SetThreads(8);
    MP_SetRandomSeed(7);
    for (int i = 0; i < 999; ++i) MP_Random();
    EXPECT_EQ(RunDriver(MP_calcPixelHatching, w, h, src, p), one);
    const size_t last = (size_t)(h - 1) * w * 3;
    EXPECT_TRUE(std::equal(one.begin() + (long)last, one.end(), src.begin() + (long)last)) << "last row stroked";
    // Opacity 0: the source through the float conversion.
    Params none = p;
    none.p[4][1] = 0.0f;
    EXPECT_EQ(RunDriver(MP_calcPixelHatching, w, h, src, none), RoundTrip(src));
}

// A vertical stroke takes its colour from its own first column and mixes it into that column
// and the next; colours can only travel to the right. On black with one white column, vertical
// strokes leave every column left of it black; slanted ones carry the white to the left.
TEST_F(Hatching, DirectionHalfIsVertical) {
    const int w = 60, h = 80, line = 30;
    std::vector<u16> src((size_t)w * h * 3, 0);
    for (int y = 0; y < h; ++y)
        for (int c = 0; c < 3; ++c) src[((size_t)y * w + line) * 3 + c] = 65535;
    auto leftLit = [&](const std::vector<u16>& out) {
        int n = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < line; ++x) n += out[((size_t)y * w + x) * 3] != 0;
        return n;
    };
    const std::vector<u16> vertical = RunDriver(MP_calcPixelHatching, w, h, src, HatchingParams(0.5f));
    EXPECT_GT(MaxDiff(vertical, src), 1000);
    EXPECT_EQ(leftLit(vertical), 0);
    EXPECT_GT(leftLit(RunDriver(MP_calcPixelHatching, w, h, src, HatchingParams(0.9f))), 10);
}

TEST_F(Hatching, ContractAndRunByName) {
    Params p = HatchingParams(0.3f);
    ExpectDriverContract(MP_calcPixelHatching, p);
    CentreRegion(&p, 5);
    p.p[4][1] = 70.0f;
    ExpectDriverContract(MP_calcPixelHatching, p);
    ExpectRunsByName("MP_calcPixelHatching", MP_calcPixelHatching, p);
}
