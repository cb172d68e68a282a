/*
 * Checks how elliptical regions in a parameter slot turn into a weight for each pixel. A test
 * writes raw region values into the slot, prepares them for one image size, and then asks for
 * weights. Preparation rewrites the slot in place and builds tables kept outside the parameter
 * block, so it must run first, and just once per fresh set of values. Expected weights come from a
 * direct formula in this file. Adding regions contribute their strongest value, and subtracting
 * ones are taken away from it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "mp_engine.h"

namespace {

constexpr int kSlot = 9;

// The members stand in the order in which the slot stores them, eight floats per region. In the
// raw form, sizes and centre are fractions of the image.
struct Region {
    float kind, rx, ry, hardness, shape, strength, cx, cy;
};

// Copies the regions one after another into the slot. A slot row has 256 floats, so the list may
// hold at most 32 regions; the loop does not check this.
std::unique_ptr<Params> makeParams(std::initializer_list<Region> regions) {
    auto p = std::make_unique<Params>();
    MP_ClearParams(p.get());
    int i = 0;
    for (const Region& r : regions) {
        float* s = &p->p[kSlot][8 * i++];
        s[0] = r.kind;
        s[1] = r.rx;
        s[2] = r.ry;
        s[3] = r.hardness;
        s[4] = r.shape;
        s[5] = r.strength;
        s[6] = r.cx;
        s[7] = r.cy;
    }
    return p;
}

// The falloff of one region at pixel (x, y) from its unprepared values, written out from the
// definition: -1 when the pixel lies outside the region.
float regionFalloff(const Region& r, int W, int H, int x, int y, bool panorama = false) {
    // The 0.001 keeps the radius above zero, so a size of 0 does not divide by zero. The result is
    // a reciprocal radius: distances are multiplied by it and reach 1 at the edge.
    const float rx = 1.0f / ((r.rx * 0.999f + 0.001f) * (float)W);
    const float ry = 1.0f / ((r.ry * 0.999f + 0.001f) * (float)H);
    // Hardness works in reverse as an exponent: 0 gives 2.0 and 1 gives 0.001, which keeps the
    // falloff nearly flat up to the edge.
    const float h = (1.0f - r.hardness) * 1.999f + 0.001f;
    const float e = r.shape * 0.999f + 0.001f;
    // The exponent sets the outline, from about 1 for a diamond through 2 for an ellipse to 18 for
    // nearly a rectangle. Both branches give 2 at e = 0.5, so there is no jump.
    const float s = e < 0.5f ? 2.0f * e + 1.0f : ((e - 0.5f) * 8.0f) * ((e - 0.5f) * 8.0f) + 2.0f;
    const float cx = r.cx * (float)W, cy = r.cy * (float)H;
    // Powers are held in fixed point, with 2^28 standing for 1. A distance beyond the radius
    // returns twice that, so it fails the outside test whatever the other axis adds.
    auto term = [s](float d) -> long long {
        return d <= 1.0f ? (long long)(powf(d, s) * 268435456.0f) : 2LL * 268435456;
    };
    // In panorama mode the nearest of three copies counts: the pixel itself and the pixel shifted
    // by one image width either way.
    float dx = std::fabs((float)x - cx);
    if (panorama)
        dx = std::min({std::fabs((float)x - (float)W - cx), dx, std::fabs((float)x + (float)W - cx)});
    const long long tx = term(dx * rx), ty = term(std::fabs((float)y - cy) * ry);
    if (tx >= 268435456 || tx + ty >= 268435456) return -1.0f;
    // The sum is below 2^28 here, so the shift leaves 0 to 16383, and the factor of 1 / 16383 maps
    // that onto 0 to 1. At the centre t is 0 and the result is the plain strength.
    const float t = (float)((tx + ty) >> 14) * 6.103888e-05f;
    return powf(1.0f - powf(t, 1.0f / (0.08f * s + 0.92f)), h) * r.strength;
}

float weight(const Params& p, int x, int y, int W, int H) {
    return MP_CalcGeometryMethodOpacity(x, y, W, H, kSlot, &p);
}

// The engine is started once for the suite. Panorama mode is engine state too, so it is switched
// off after each test.
class Regions : public ::testing::Test {
protected:
    static void SetUpTestSuite() { MP_Init("", 4, 1920, 1080); }
    void TearDown() override { MP_UI_SetPanoramaMode(0); }
};

}  // namespace

TEST_F(Regions, NoRegionsWeighEverythingFully) {
    auto p = makeParams({});
    ASSERT_EQ(MP_PrepareGeometrySets(40, 30, kSlot, p.get()), MP_SUCCESS);
    // With no region in use the weight is 1 everywhere, unlike a slot with adding regions, where a
    // pixel outside them gets 0.
    EXPECT_EQ(p->geometry_needed, 0);
    EXPECT_EQ(p->geometry_addam, 0);
    EXPECT_EQ(p->geometry_subam, 0);
    for (int y = 0; y < 30; y += 7)
        for (int x = 0; x < 40; x += 5) EXPECT_EQ(weight(*p, x, y, 40, 30), 1.0f);
}

TEST_F(Regions, ListsFollowTheKinds) {
    auto p = makeParams({{1, .1f, .1f, .5f, .5f, 1, .5f, .5f},
                         {0, .1f, .1f, .5f, .5f, 1, .5f, .5f},
                         {2, .1f, .1f, .5f, .5f, 1, .5f, .5f},
                         {3, .1f, .1f, .5f, .5f, 1, .5f, .5f},
                         {1, .1f, .1f, .5f, .5f, 1, .5f, .5f}});
    ASSERT_EQ(MP_PrepareGeometrySets(50, 50, kSlot, p.get()), MP_SUCCESS);
    EXPECT_EQ(p->geometry_needed, 4);  // the unknown kind 3 counts but joins no list
    ASSERT_EQ(p->geometry_addam, 2);
    // The lists hold positions in the slot, not running numbers: the unused second entry is
    // skipped and the last adding region keeps index 4. An entry of kind 0 therefore does not end
    // the list.
    EXPECT_EQ(p->geometry_addidx[0], 0);
    EXPECT_EQ(p->geometry_addidx[1], 4);
    ASSERT_EQ(p->geometry_subam, 1);
    EXPECT_EQ(p->geometry_subidx[0], 2);
}

TEST_F(Regions, PreparationRewritesTheSetIntoPixelUnits) {
    auto p = makeParams({{1, 0.25f, 0.5f, 0.3f, 0.75f, 0.6f, 0.4f, 0.2f}});
    ASSERT_EQ(MP_PrepareGeometrySets(200, 100, kSlot, p.get()), MP_SUCCESS);
    const float* s = p->p[kSlot];
    EXPECT_EQ(s[0], 1.0f);
    EXPECT_FLOAT_EQ(s[1], 1.0f / ((0.25f * 0.999f + 0.001f) * 200.0f));
    EXPECT_FLOAT_EQ(s[2], 1.0f / ((0.5f * 0.999f + 0.001f) * 100.0f));
    EXPECT_FLOAT_EQ(s[3], 0.7f * 1.999f + 0.001f);
    const float e = 0.75f * 0.999f + 0.001f;
    EXPECT_FLOAT_EQ(s[4], ((e - 0.5f) * 8.0f) * ((e - 0.5f) * 8.0f) + 2.0f);
    EXPECT_EQ(s[5], 0.6f);
    // The centre changes from fractions to pixels: 0.4 x 200 = 80 and 0.2 x 100 = 20. Kind and
    // strength keep their values.
    EXPECT_FLOAT_EQ(s[6], 80.0f);
    EXPECT_FLOAT_EQ(s[7], 20.0f);
}

TEST_F(Regions, SingleAddingRegion) {
    const Region r{1, 0.25f, 0.3f, 0.4f, 0.3f, 0.8f, 0.5f, 0.5f};
    const int W = 100, H = 80;
    auto p = makeParams({r});
    ASSERT_EQ(MP_PrepareGeometrySets(W, H, kSlot, p.get()), MP_SUCCESS);
    EXPECT_FLOAT_EQ(weight(*p, 50, 40, W, H), 0.8f);  // centre: the strength
    EXPECT_EQ(weight(*p, 0, 0, W, H), 0.0f);          // outside every adding region
    EXPECT_EQ(weight(*p, 99, 40, W, H), 0.0f);
    float previous = 1.0f;
    // Walks from the centre to the right edge. Besides matching the formula, the weight may not
    // rise with distance, and results under 0.0025 count as 0.
    for (int x = 50; x < W; ++x) {
        const float want = std::max(regionFalloff(r, W, H, x, 40), 0.0f);
        const float got = weight(*p, x, 40, W, H);
        EXPECT_FLOAT_EQ(got, want < 0.0025f ? 0.0f : want) << "x " << x;
        EXPECT_LE(got, previous);
        previous = got;
    }
    EXPECT_GT(weight(*p, 70, 40, W, H), 0.0f);
    EXPECT_EQ(weight(*p, 80, 40, W, H), 0.0f);  // past the radius of 25 pixels
    // Off the axes both distances add up: 10 pixels across of a radius near 25, and 10 down of a
    // radius near 24.
    EXPECT_FLOAT_EQ(weight(*p, 40, 50, W, H), std::max(regionFalloff(r, W, H, 40, 50), 0.0f));
}

TEST_F(Regions, OnlySubtractingRegions) {
    const Region r{2, 0.2f, 0.2f, 0.0f, 0.5f, 0.7f, 0.5f, 0.5f};
    auto p = makeParams({r});
    ASSERT_EQ(MP_PrepareGeometrySets(60, 60, kSlot, p.get()), MP_SUCCESS);
    // Without an adding region the start value is 1, so the centre keeps 1 - 0.7 = 0.3 and pixels
    // outside the region keep 1.
    EXPECT_FLOAT_EQ(weight(*p, 30, 30, 60, 60), 1.0f - 0.7f);
    EXPECT_EQ(weight(*p, 0, 0, 60, 60), 1.0f);
    EXPECT_FLOAT_EQ(weight(*p, 35, 30, 60, 60), 1.0f - regionFalloff(r, 60, 60, 35, 30));
}

TEST_F(Regions, AddMinusSubtractClipsAtZeroAndCutsOff) {
    const Region add{1, 0.4f, 0.4f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    const Region sub{2, 0.1f, 0.1f, 0.5f, 0.5f, 0.9f, 0.5f, 0.5f};
    auto p = makeParams({add, sub});
    ASSERT_EQ(MP_PrepareGeometrySets(100, 100, kSlot, p.get()), MP_SUCCESS);
    EXPECT_EQ(weight(*p, 50, 50, 100, 100), 0.0f);  // 0.5 - 0.9 is below 0
    // At x = 57 the pixel is 7 from the centre, inside both the subtracting radius of about 10 and
    // the adding radius of about 40. At x = 75, further down, just the adding region still reaches
    // it.
    const float a = regionFalloff(add, 100, 100, 57, 50), s = regionFalloff(sub, 100, 100, 57, 50);
    ASSERT_GT(s, 0.0f);
    const float d = a - s;
    EXPECT_FLOAT_EQ(weight(*p, 57, 50, 100, 100), d < 0.0025f ? 0.0f : d);
    EXPECT_FLOAT_EQ(weight(*p, 75, 50, 100, 100), regionFalloff(add, 100, 100, 75, 50));

    // Strength below the cut-off of 0.0025 gives nothing at all; just above it, its value.
    auto weak = makeParams({{1, 0.3f, 0.3f, 0.5f, 0.5f, 0.002f, 0.5f, 0.5f}});
    ASSERT_EQ(MP_PrepareGeometrySets(40, 40, kSlot, weak.get()), MP_SUCCESS);
    EXPECT_EQ(weight(*weak, 20, 20, 40, 40), 0.0f);
    auto faint = makeParams({{1, 0.3f, 0.3f, 0.5f, 0.5f, 0.003f, 0.5f, 0.5f}});
    ASSERT_EQ(MP_PrepareGeometrySets(40, 40, kSlot, faint.get()), MP_SUCCESS);
    EXPECT_FLOAT_EQ(weight(*faint, 20, 20, 40, 40), 0.003f);
}

TEST_F(Regions, StrongestAddingRegionWins) {
    const Region big{1, 0.5f, 0.5f, 0.2f, 0.5f, 0.4f, 0.5f, 0.5f};
    const Region small{1, 0.1f, 0.1f, 0.2f, 0.5f, 0.9f, 0.5f, 0.5f};
    auto p = makeParams({big, small});
    ASSERT_EQ(MP_PrepareGeometrySets(100, 100, kSlot, p.get()), MP_SUCCESS);
    // Overlapping regions are not summed: the centre gets 0.9, not 0.4 + 0.9. From x = 70 on, the
    // small region with its radius of about 10 no longer reaches, and the big one decides.
    for (int x : {50, 53, 58, 70, 90}) {
        const float want = std::max({regionFalloff(big, 100, 100, x, 50),
                                     regionFalloff(small, 100, 100, x, 50), 0.0f});
        EXPECT_FLOAT_EQ(weight(*p, x, 50, 100, 100), want < 0.0025f ? 0.0f : want) << x;
    }
}

TEST_F(Regions, PanoramaModeWrapsAcrossTheEdge) {
    // The centre is at 0.02 x 200 = 4 with a radius of about 10. Pixel 199 is 195 away directly,
    // but only 5 across the seam, because 199 - 200 - 4 = -5.
    const Region r{1, 0.05f, 0.2f, 0.0f, 0.5f, 1.0f, 0.02f, 0.5f};
    const int W = 200, H = 50;
    auto plain = makeParams({r});
    ASSERT_EQ(MP_PrepareGeometrySets(W, H, kSlot, plain.get()), MP_SUCCESS);
    EXPECT_EQ(weight(*plain, W - 1, 25, W, H), 0.0f);

    MP_UI_SetPanoramaMode(1);
    // A new block is needed, since the plain one already holds pixel units.
    auto pano = makeParams({r});
    ASSERT_EQ(MP_PrepareGeometrySets(W, H, kSlot, pano.get()), MP_SUCCESS);
    const float want = regionFalloff(r, W, H, W - 1, 25, true);
    ASSERT_GT(want, 0.0f);
    EXPECT_FLOAT_EQ(weight(*pano, W - 1, 25, W, H), want);
    EXPECT_FLOAT_EQ(weight(*pano, 4, 25, W, H), 1.0f);  // the centre, x = 4
}

TEST_F(Regions, PreparingTwiceTransformsAgain) {
    auto p = makeParams({{1, 0.3f, 0.3f, 0.5f, 0.5f, 1.0f, 0.5f, 0.5f}});
    ASSERT_EQ(MP_PrepareGeometrySets(100, 100, kSlot, p.get()), MP_SUCCESS);
    const float once = weight(*p, 60, 50, 100, 100);
    const float cxOnce = p->p[kSlot][6];
    ASSERT_EQ(MP_PrepareGeometrySets(100, 100, kSlot, p.get()), MP_SUCCESS);
    // The second call takes pixel units for fractions: the centre at 50 becomes 50 x 100 = 5000.
    // Callers must restore the raw values before they prepare again.
    EXPECT_NE(p->p[kSlot][6], cxOnce);
    EXPECT_NE(weight(*p, 60, 50, 100, 100), once);
}

TEST_F(Regions, FalloffFollowsChangedShapeValues) {
    // The same region index with a new hardness must not keep the old falloff row; a moved centre
    // uses the row at the new place.
    const Region soft{1, 0.3f, 0.3f, 0.1f, 0.5f, 1.0f, 0.5f, 0.5f};
    const Region hard{1, 0.3f, 0.3f, 0.9f, 0.5f, 1.0f, 0.5f, 0.5f};
    const Region moved{1, 0.3f, 0.3f, 0.9f, 0.5f, 1.0f, 0.3f, 0.5f};
    // Returning to the first region at the end also catches a row that was kept from an earlier
    // round.
    for (const Region& r : {soft, hard, moved, soft}) {
        auto p = makeParams({r});
        ASSERT_EQ(MP_PrepareGeometrySets(100, 100, kSlot, p.get()), MP_SUCCESS);
        for (int x : {30, 40, 55, 65, 72})
            EXPECT_FLOAT_EQ(weight(*p, x, 50, 100, 100), std::max(regionFalloff(r, 100, 100, x, 50), 0.0f))
                << "hardness " << r.hardness << " centre " << r.cx << " x " << x;
    }
}

TEST_F(Regions, BadInput) {
    EXPECT_EQ(MP_PrepareGeometrySets(10, 10, kSlot, nullptr), MP_ZEROPOINTER);
    auto p = makeParams({{1, 0.3f, 0.3f, 0.5f, 0.5f, 1.0f, 0.5f, 0.5f}});
    EXPECT_EQ(MP_PrepareGeometrySets(0, 10, kSlot, p.get()), MP_NORESOLUTION);
    EXPECT_EQ(MP_PrepareGeometrySets(10, -3, kSlot, p.get()), MP_NORESOLUTION);
    // A rejected size must fail before anything is rewritten; the later preparation in this test
    // relies on the raw values still being there.
    EXPECT_EQ(p->geometry_needed, 0);
    EXPECT_EQ(p->p[kSlot][6], 0.5f);  // untouched
    // The slots run from 0 to 10, so these are the nearest invalid ones. They count as having no
    // regions: preparation succeeds and the weight is 1.
    for (int slot : {-1, 11}) {
        EXPECT_EQ(MP_PrepareGeometrySets(10, 10, slot, p.get()), MP_SUCCESS);
        EXPECT_EQ(p->geometry_needed, 0);
        EXPECT_EQ(MP_CalcGeometryMethodOpacity(5, 5, 10, 10, slot, p.get()), 1.0f);
    }
    EXPECT_EQ(MP_CalcGeometryMethodOpacity(0, 0, 1, 1, kSlot, nullptr), 1.0f);

    // Pixels outside the prepared image lie outside every region.
    ASSERT_EQ(MP_PrepareGeometrySets(10, 10, kSlot, p.get()), MP_SUCCESS);
    EXPECT_EQ(weight(*p, 5, 5, 10, 10), 1.0f);
    for (auto [x, y] : {std::pair{-1, 5}, {10, 5}, {5, -1}, {5, 10}, {100000, 100000}})
        EXPECT_EQ(weight(*p, x, y, 10, 10), 0.0f);
}

TEST_F(Regions, EverySizeFromOnePixel) {
    const int sizes[][2] = {{1, 1}, {1, 9}, {9, 1}, {3, 5}, {64, 2}, {2, 64}, {300, 7}};
    for (const auto& s : sizes) {
        const int W = s[0], H = s[1];
        // The second and third regions are centred on image corners, and the third combines the
        // extreme hardness and shape with a very small height. The weight must stay within 0 to 1
        // at every pixel.
        auto p = makeParams({{1, 0.5f, 0.5f, 0.5f, 0.5f, 1.0f, 0.5f, 0.5f},
                             {2, 0.2f, 0.2f, 0.5f, 0.5f, 0.5f, 0.0f, 1.0f},
                             {1, 1.0f, 0.01f, 1.0f, 1.0f, 0.5f, 1.0f, 0.0f}});
        ASSERT_EQ(MP_PrepareGeometrySets(W, H, kSlot, p.get()), MP_SUCCESS);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const float w = weight(*p, x, y, W, H);
                EXPECT_TRUE(w >= 0.0f && w <= 1.0f) << W << "x" << H << " at " << x << "," << y;
            }
    }
}

TEST_F(Regions, TablesFreedAndRebuilt) {
    auto p = makeParams({{1, 0.3f, 0.3f, 0.5f, 0.5f, 1.0f, 0.5f, 0.5f}});
    ASSERT_EQ(MP_PrepareGeometrySets(500, 20, kSlot, p.get()), MP_SUCCESS);
    // The tables are separate from the block, so p still lists its region after they are freed.
    MP_FreeGeometryTables();
    EXPECT_EQ(weight(*p, 250, 10, 500, 20), 0.0f);  // no tables: outside every region
    // The new size is narrower but much taller than the first, so the rebuilt tables must fit both
    // directions. The checked pixel is the centre, 0.5 x 20 = 10 and 0.5 x 700 = 350, where the
    // full strength applies.
    auto q = makeParams({{1, 0.3f, 0.3f, 0.5f, 0.5f, 1.0f, 0.5f, 0.5f}});
    ASSERT_EQ(MP_PrepareGeometrySets(20, 700, kSlot, q.get()), MP_SUCCESS);
    EXPECT_EQ(weight(*q, 10, 350, 20, 700), 1.0f);
}
