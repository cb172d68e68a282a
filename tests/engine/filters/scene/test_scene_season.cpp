// Season: the chain equals its three colour drivers run by hand with the interpolated keys, the
// regions weigh every step, the kernel table and the driver contract.
#include <gtest/gtest.h>

#include <vector>

#include "../filter_byname.h"
#include "scene_b_test_util.h"

namespace {

// Holds the season driver to a reference built from the palette, temperature and light/shadow
// drivers, chained in that order on 16-bit RGB samples. The slider mixes two neighbouring keys of
// ten numbers: eight for the palette, then the temperature and the highlights. Samples are
// compared exactly, so a changed key, mix or step order can show up as a mismatch. The fixture
// starts the engine before each test.
class SceneSeason : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
};

Params SeasonParams(float day) {
    Params p = FilterParams();
    p.p[0][0] = day;
    p.p[1][1] = 100.0f;
    return p;
}

// The three steps by hand with the given keys.
std::vector<u16> SeasonByHand(const std::vector<u16>& src, int w, int h, const float palette[8], float temperature,
                              float highlights) {
    // The palette step reads a and writes b; the later steps run in place on b, so each takes the
    // result of the one before.
    std::vector<u16> a = src, b(src.size());
    Params p = FilterParams();
    for (int k = 0; k < 8; ++k) p.p[k][0] = palette[k];
    p.p[8][1] = 100.0f;
    EXPECT_EQ(MP_calcPixelColorPalette(w, h, a.data(), b.data(), 6, 6, &p), MP_SUCCESS);
    // Each step starts from a fresh record because the drivers read the same slots differently:
    // p[3][0] holds a palette value above but 0.5 for light/shadow.
    p = FilterParams();
    p.p[0][0] = temperature;
    FlatCurve(&p, 1, 1.0f);
    p.p[2][1] = 100.0f;
    EXPECT_EQ(MP_calcPixelColorTemperature(w, h, b.data(), b.data(), 6, 6, &p), MP_SUCCESS);
    p = FilterParams();
    p.p[0][0] = 1.0f;
    p.p[1][0] = 0.0f;
    p.p[2][0] = highlights;
    p.p[3][0] = 0.5f;
    p.p[4][1] = 100.0f;
    EXPECT_EQ(MP_calcPixelLightShadow(w, h, b.data(), b.data(), 6, 6, &p), MP_SUCCESS);
    return b;
}

}  // namespace

TEST_F(SceneSeason, ChainEqualsItsStepsWithTheSeasonKeys) {
    const int w = 33, h = 21;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 9);
    const float january[8] = {0.25f, 0.28f, 0.3f, 0.4f, 0.5f, 0.5f, 0.46f, 0.4f};
    // At day 0 the position is t = 0, so the first key applies unmixed.
    EXPECT_EQ(RunDriver(MP_calcPixelYeartime, w, h, src, SeasonParams(0.0f)), SeasonByHand(src, w, h, january, 0.28f, 0.1f));
    // Three quarters through the slider: t = 2.9997, key 3 with 0.0003 of key 2 left.
    const float t = 0.75f * 4.0f * 0.9999f, f = t - 2.0f;
    const float k2[10] = {0.5f, 0.57f, 0.62f, 0.58f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    const float k3[10] = {0.95f, 0.92f, 0.8f, 0.65f, 0.43f, 0.42f, 0.47f, 0.5f, 0.39f, 0.25f};
    float v[10];
    // With f = 0.9997, v[0] = 0.0003 x 0.5 + 0.9997 x 0.95 = 0.949865.
    for (int k = 0; k < 10; ++k) v[k] = (1.0f - f) * k2[k] + f * k3[k];
    EXPECT_EQ(RunDriver(MP_calcPixelYeartime, w, h, src, SeasonParams(0.75f)), SeasonByHand(src, w, h, v, v[8], v[9]));
}

TEST_F(SceneSeason, RegionsWeighEveryStep) {
    const int w = 41, h = 31;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 10);
    Params p = SeasonParams(0.3f);
    CentreRegion(&p, 2);
    p.geometry_needed = 1;
    const std::vector<u16> out = RunDriver(MP_calcPixelYeartime, w, h, src, p);
    const std::vector<u16> corner(src.begin(), src.begin() + 3);
    EXPECT_EQ(std::vector<u16>(out.begin(), out.begin() + 3), RoundTrip(corner)) << "weight 0 keeps the source";
    // Index of the middle pixel's first sample: (15 x 41 + 20) x 3 = 1905.
    const size_t centre = ((size_t)(h / 2) * w + w / 2) * 3;
    const std::vector<u16> mid(src.begin() + centre, src.begin() + centre + 3);
    EXPECT_NE(std::vector<u16>(out.begin() + centre, out.begin() + centre + 3), RoundTrip(mid))
        << "the region's centre takes the change";
}

TEST_F(SceneSeason, ContractAndNames) {
    ExpectDriverContract(MP_calcPixelYeartime, SeasonParams(0.6f));
    Params blend = SeasonParams(0.6f);
    blend.p[1][0] = 2.0f;
    blend.p[1][1] = 50.0f;
    ExpectDriverContract(MP_calcPixelYeartime, blend);
    ExpectRunsByName("MP_calcPixelYeartime", MP_calcPixelYeartime, SeasonParams(0.6f));
}
