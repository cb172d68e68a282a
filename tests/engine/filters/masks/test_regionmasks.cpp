// Texture, geometric and colour-region mask operators, the mask removal, and the erosion and
// median passes they use.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../filter_test_util.h"
#include "core/mp_buffers.h"
#include "filters/masks/mp_masks.h"
#include "filters/masks/mp_regionmasks.h"
#include "framework/mp_drivers.h"

namespace {

// Runs the region operators on small pictures and checks the resulting current mask against
// geometry, against other operators or against the mask they started from. Most tests go through
// RunRegionOp, which allocates the shared cache, loads an optional start mask and runs the driver;
// RegionCurrent then copies the result out before the next run replaces it. The erosion and median
// passes are tested alone on local planes first, and the erosion then serves to build an expected
// result. Since the cache is global, it is freed after each test.
class RegionMasks : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
    void TearDown() override { MP_FreeMaskCache(0); }
};

// Returns a copy, so the result survives the next operator run. A cache must exist, because the
// pointer is null after a removal, and w and h must be the size it was allocated with.
std::vector<u16> RegionCurrent(int w, int h) {
    return std::vector<u16>(MP_GetMaskCacheGrey16A(), MP_GetMaskCacheGrey16A() + (size_t)w * h);
}

// Defaults of each operator's controls.
Params RegionDefaults(FilterDriver d) {
    Params p = FilterParams();
    p.previewscalingfactor = 0.1f;
    // Slot 3 holds two points as x, y: (0.1, 0.5) and (0.9, 0.5), a level line at half height. The
    // vignette takes only a centre, so its first point is moved to (0.5, 0.5).
    if (d == MP_calcPixelMaskGradient || d == MP_calcPixelMaskVignette) {
        p.p[0][0] = 0.5f;
        p.p[3][0] = 0.1f;
        p.p[3][1] = 0.5f;
        p.p[3][2] = 0.9f;
        p.p[3][3] = 0.5f;
        if (d == MP_calcPixelMaskVignette) p.p[3][0] = 0.5f;
    } else if (d == MP_calcPixelMaskExpVignette || d == MP_CalcExpVignetteMaskWithStrength) {
        p.p[0][0] = 0.5f;
        p.p[1][0] = 0.5f;
        p.p[4][0] = p.p[4][1] = 0.5f;
        // Slot 5 is the strength read by the variant with strength. The plain operator shares this
        // block, which lets StrengthZeroLeavesTheCurrentMask run both with one parameter set.
        p.p[5][0] = 0.5f;
    } else if (d == MP_calcPixelMaskSkin || d == MP_calcPixelMaskProtectSkin || d == MP_calcPixelMaskSky ||
               d == MP_calcPixelMaskGrass) {
        p.p[0][0] = 0.5f;
        // For the sky operator the second value is the height of the horizon, so 0.5 puts it
        // halfway down the picture.
        p.p[4][0] = p.p[4][1] = 0.5f;
    } else {
        p.p[0][0] = 0.5f;
        p.p[1][0] = 0.1f;
        p.p[2][0] = 0.5f;
        p.p[5][0] = 0.5f;
    }
    return p;
}

// Drivers without a kernel name can only be called directly, so the contract test leaves out its
// run by name for them.
struct RegionOp {
    const char* name;  // null: not a kernel
    FilterDriver driver;
    int showSlot;
};
const RegionOp kRegionOps[] = {
    {"MP_calcPixelMaskDetail", MP_calcPixelMaskDetail, 4},
    {"MP_calcPixelMaskNonDetail", MP_calcPixelMaskNonDetail, 4},
    {"MP_calcPixelMaskArtifacts", MP_calcPixelMaskArtifacts, 4},
    {nullptr, MP_CalcDetailMaskWithStrength, 4},
    {"MP_calcPixelMaskGradient", MP_calcPixelMaskGradient, 2},
    {"MP_calcPixelMaskVignette", MP_calcPixelMaskVignette, 2},
    {"MP_calcPixelMaskExpVignette", MP_calcPixelMaskExpVignette, 3},
    {nullptr, MP_CalcExpVignetteMaskWithStrength, 3},
    {"MP_calcPixelMaskSkin", MP_calcPixelMaskSkin, 3},
    {"MP_calcPixelMaskProtectSkin", MP_calcPixelMaskProtectSkin, 3},
    {"MP_calcPixelMaskSky", MP_calcPixelMaskSky, 3},
    {"MP_calcPixelMaskGrass", MP_calcPixelMaskGrass, 3},
};

// Runs an operator on a fresh cache whose current mask is `start` (full selection when empty).
std::vector<u16> RunRegionOp(FilterDriver d, int w, int h, const std::vector<u16>& img, const Params& p,
                             const std::vector<u16>& start, int* rc, u16 fill = 0) {
    MP_AllocMaskCache(w, h, 1);
    // Has to follow the allocation, which provides the memory being filled. A start mask must hold
    // exactly w x h samples, since the copy takes its length from the vector.
    if (!start.empty()) std::copy(start.begin(), start.end(), MP_GetMaskCacheGrey16A());
    return RunDriver(d, w, h, img, p, rc, fill);
}

TEST_F(RegionMasks, ErosionAndMedianOnSmallMasks) {
    // A single low sample in a field of 1000: the erosion pulls each neighbour towards it, the
    // median removes it.
    const int w = 5, h = 4;
    std::vector<u16> m(w * h, 1000);
    // The low sample sits at row 1, column 2, away from the border, so it has edge and corner
    // neighbours on all sides.
    m[1 * w + 2] = 0;
    std::vector<u16> e = m;
    ASSERT_EQ(MP_MT_CalcSPGrey16Erode(1, w, h, e.data()), MP_SUCCESS);
    EXPECT_EQ(e[1 * w + 2], 0);
    // An edge neighbour counts the lower sample 16 times against itself once, 1000 / 17 = 58.
    // Diagonally the weight is only 8, 1000 / 9 = 111, so the pull weakens with distance.
    EXPECT_EQ(e[1 * w + 1], 1000 / 17) << "edge neighbour: (1000 + 16 x 0) / 17";
    EXPECT_EQ(e[0 * w + 1], 1000 / 9) << "corner neighbour: (1000 + 8 x 0) / 9";
    EXPECT_EQ(e[3 * w + 4], 1000) << "no lower neighbour";
    std::vector<u16> md = m;
    // One low sample is always the minority in its neighbourhood, so a single pass replaces it and
    // leaves the rest alone.
    ASSERT_EQ(MP_MT_CalcGrey16MaskPass(1, w, h, md.data()), MP_SUCCESS);
    EXPECT_EQ(md, std::vector<u16>(w * h, 1000));
    // Two passes ping-pong back into the mask: the same as one pass twice.
    const std::vector<u16> noise = NoiseImage<u16>((size_t)w * h, 5);
    // Both passes take the same arguments, so one loop covers them. The check after the first
    // single pass makes sure that the noise really changed; otherwise the equality at the end
    // would hold for a pass that does nothing.
    for (auto pass : {MP_MT_CalcGrey16MaskPass, MP_MT_CalcSPGrey16Erode}) {
        std::vector<u16> twice = noise, once = noise;
        ASSERT_EQ(pass(2, w, h, twice.data()), MP_SUCCESS);
        ASSERT_EQ(pass(1, w, h, once.data()), MP_SUCCESS);
        EXPECT_NE(once, noise);
        ASSERT_EQ(pass(1, w, h, once.data()), MP_SUCCESS);
        EXPECT_EQ(twice, once);
    }
    // Codes: null wins, then the size; no pass leaves the mask.
    EXPECT_EQ(MP_MT_CalcSPGrey16Erode(1, 0, h, nullptr), MP_ZEROPOINTER);
    EXPECT_EQ(MP_MT_CalcGrey16MaskPass(1, 0, h, m.data()), MP_NORESOLUTION);
    std::vector<u16> z = m;
    // Zero passes is a valid request and reports success, not an error.
    EXPECT_EQ(MP_MT_CalcSPGrey16Erode(0, w, h, z.data()), MP_SUCCESS);
    EXPECT_EQ(z, m);
}

TEST_F(RegionMasks, RemoveFreesTheCacheAndNeedsNone) {
    MP_FreeMaskCache(1);
    Params p = FilterParams();
    // There is no cache at this point, and neither pictures nor parameters are given, so success
    // shows that the removal needs none of them.
    EXPECT_EQ(MP_calcPixelMaskRemove(0, 0, nullptr, nullptr, 0, 0, nullptr), MP_SUCCESS);
    MP_AllocMaskCache(4, 4, 1);
    ASSERT_NE(MP_GetMaskCacheGrey16A(), nullptr);
    std::vector<u16> img(48, 5);
    // The same operator through its kernel name, this time with a cache to free. It runs in place,
    // and the picture must come through untouched.
    EXPECT_EQ(MP_ExecuteKernelCPU("MP_calcPixelMaskRemove", 4, 4, img.data(), img.data(), 6, 6, &p, -1, 0.0f, 1.0f),
              MP_SUCCESS);
    EXPECT_EQ(MP_GetMaskCacheGrey16A(), nullptr);
    EXPECT_EQ(img, std::vector<u16>(48, 5));
}

TEST_F(RegionMasks, DetailOfAFlatPictureIsConstant) {
    const int w = 16, h = 12;
    const std::vector<u16> img = Uniform(w, h, 30000, 30000, 30000);
    for (FilterDriver d : {MP_calcPixelMaskDetail, MP_calcPixelMaskNonDetail}) {
        int rc = 1;
        RunRegionOp(d, w, h, img, RegionDefaults(d), {}, &rc);
        ASSERT_EQ(rc, MP_SUCCESS);
        const std::vector<u16> cur = RegionCurrent(w, h);
        // Only uniformity is checked, not the level. Border pixels are included, so a wrong
        // treatment of missing neighbours would show as a deviating frame.
        for (u16 v : cur) EXPECT_EQ(v, cur[0]);
    }
}

// Ties the two operators together: the inverted non-detail mask at level s must equal the detail
// mask at 1 - s after one erosion. Both start from the same noise mask, and the match is exact, so
// a change to the shaping, the rounding or the order of steps in one operator has to be made in
// the other.
TEST_F(RegionMasks, NonDetailInvertedIsDetailOfTheOppositeLevelEroded) {
    const int w = 24, h = 20;
    const std::vector<u16> img = NoiseImage<u16>((size_t)w * h * 3, 41);
    const std::vector<u16> start = NoiseImage<u16>((size_t)w * h, 42);
    for (float s : {0.2f, 0.5f, 0.8f}) {
        Params pn = RegionDefaults(MP_calcPixelMaskNonDetail);
        pn.p[0][0] = s;
        pn.p[3][0] = 1.0f;
        Params pd = RegionDefaults(MP_calcPixelMaskDetail);
        // Level 0.2 in one operator pairs with 0.8 in the other; 0.5 is the point where both use
        // the same level.
        pd.p[0][0] = 1.0f - s;
        int rc = 1;
        RunRegionOp(MP_calcPixelMaskNonDetail, w, h, img, pn, start, &rc);
        ASSERT_EQ(rc, MP_SUCCESS);
        const std::vector<u16> non = RegionCurrent(w, h);
        RunRegionOp(MP_calcPixelMaskDetail, w, h, img, pd, start, &rc);
        ASSERT_EQ(rc, MP_SUCCESS);
        std::vector<u16> det = RegionCurrent(w, h);
        // The erosion is added here by the test, on the copy taken from the cache, because the
        // detail operator's own result lacks it.
        ASSERT_EQ(MP_MT_CalcSPGrey16Erode(1, w, h, det.data()), MP_SUCCESS);
        EXPECT_EQ(non, det) << s;
    }
}

TEST_F(RegionMasks, StrengthZeroLeavesTheCurrentMask) {
    const int w = 20, h = 14;
    const std::vector<u16> img = NoiseImage<u16>((size_t)w * h * 3, 3);
    const std::vector<u16> start = NoiseImage<u16>((size_t)w * h, 4);
    for (FilterDriver d : {MP_CalcDetailMaskWithStrength, MP_CalcExpVignetteMaskWithStrength}) {
        Params p = RegionDefaults(d);
        // Strength 0 must return the start mask bit for bit. The start is noise, so even a
        // normalisation to multiples of four would be noticed.
        p.p[5][0] = 0.0f;
        int rc = 1;
        RunRegionOp(d, w, h, img, p, start, &rc);
        ASSERT_EQ(rc, MP_SUCCESS);
        EXPECT_EQ(RegionCurrent(w, h), start);
        // At full strength the plain operators' results.
        p.p[5][0] = 1.0f;
        RunRegionOp(d, w, h, img, p, start, &rc);
        const std::vector<u16> strong = RegionCurrent(w, h);
        // The plain operator runs with the same parameters and from the same start mask, so full
        // strength must give exactly its result, with no rounding from the mix.
        RunRegionOp(d == MP_CalcDetailMaskWithStrength ? MP_calcPixelMaskDetail : MP_calcPixelMaskExpVignette, w, h,
                    img, p, start, &rc);
        EXPECT_EQ(RegionCurrent(w, h), strong);
    }
}

TEST_F(RegionMasks, LineBandAndVignettes) {
    const int w = 40, h = 40;
    const std::vector<u16> img = Uniform(w, h, 1, 2, 3);
    // extent goes to slot 0. exponentControl is used by the exponent vignette only: 0.41421356 is
    // the square root of 2 less 1, the setting at which its curve matches the plain vignette, so
    // both share one formula below.
    struct Case {
        const char* what;
        FilterDriver d;
        float extent, exponentControl;
        float x, y;
    } cases[] = {{"equal line points: a disc", MP_calcPixelMaskGradient, 1.0f, 0, 0.5f, 0.5f},
                 {"vignette", MP_calcPixelMaskVignette, 0.3f, 0, 0.5f, 0.5f},
                 {"exponent 2 is the vignette", MP_calcPixelMaskExpVignette, 0.3f, 0.41421356f, 0.5f, 0.5f}};
    for (const Case& c : cases) {
        Params p = RegionDefaults(c.d);
        p.p[0][0] = c.extent;
        if (c.d == MP_calcPixelMaskExpVignette) {
            p.p[1][0] = c.exponentControl;
            p.p[4][0] = c.x;
            p.p[4][1] = c.y;
        } else {
            // Both line points fall on the centre. The line then has no length, and the gradient
            // measures the distance from a single point, which gives the disc.
            p.p[3][0] = p.p[3][2] = c.x;
            p.p[3][1] = p.p[3][3] = c.y;
        }
        int rc = 1;
        const std::vector<u16> out = RunRegionOp(c.d, w, h, img, p, {}, &rc, 9);
        ASSERT_EQ(rc, MP_SUCCESS) << c.what;
        EXPECT_EQ(out, std::vector<u16>(img.size(), 9)) << c.what << ": not shown";
        const std::vector<u16> m = RegionCurrent(w, h);
        // Pixel 20 of 40 is exactly 0.5 in picture coordinates, so its distance from the centre is
        // 0 and the mask is full there.
        EXPECT_EQ(m[20 * w + 20], 65535) << c.what;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float dx = x / 40.0f - 0.5f, dy = y / 40.0f - 0.5f;
                const float d2 = dx * dx + dy * dy;
                if (c.d == MP_calcPixelMaskGradient) {
                    // The disc falls off with the squared distance. In the corner (0, 0) that is
                    // 0.25 + 0.25 = 0.5, so half of full scale is expected.
                    EXPECT_NEAR(m[y * w + x], (1.0f - std::min(d2, 1.0f)) * 65535.0f, 2) << c.what << x << "," << y;
                } else {
                    // For extent 0.3 the factor is 1 / 0.434, about 2.303. A pixel 10 columns from
                    // the centre has distance 0.25, scaled 0.576, which gives about 27807. The
                    // picture's corner scales to 1.63 and is outside.
                    const float k = 1.0f / (sqrtf(2.0f) * c.extent + 0.01f);
                    const float dist = sqrtf(d2) * k;
                    // Outside the radius the mask must be exactly 0, while the slope inside may
                    // differ by up to 40 steps.
                    if (dist >= 1.0f) EXPECT_EQ(m[y * w + x], 0) << c.what << x << "," << y;
                    else EXPECT_NEAR(m[y * w + x], (1.0f - dist) * 65535.0f, 40) << c.what << x << "," << y;
                }
            }
        // Symmetric about the centre.
        EXPECT_EQ(m[20 * w + 10], m[20 * w + 30]) << c.what;
        EXPECT_EQ(m[10 * w + 20], m[30 * w + 20]) << c.what;
    }
    // A narrow band: full on the line, empty far from it.
    Params p = RegionDefaults(MP_calcPixelMaskGradient);
    // The default points are kept, so the line runs level through row 20. Row 0 is 0.5 away from
    // it, well beyond the narrow extent.
    p.p[0][0] = 0.1f;
    int rc = 1;
    RunRegionOp(MP_calcPixelMaskGradient, w, h, img, p, {}, &rc);
    const std::vector<u16> band = RegionCurrent(w, h);
    EXPECT_EQ(band[20 * w + 20], 65535);
    EXPECT_EQ(band[0 * w + 20], 0);
    // Inverted: the complement.
    p.p[1][0] = 1.0f;
    RunRegionOp(MP_calcPixelMaskGradient, w, h, img, p, {}, &rc);
    const std::vector<u16> inv = RegionCurrent(w, h);
    // The complement is exact over the full 16 bits: where the band is 0 the inverted mask is
    // 65535.
    for (int i = 0; i < w * h; ++i) ASSERT_EQ(inv[i], 65535 - band[i]);
}

// Grey has no hue, so skin, sky and grass select nothing and the intersection empties the mask.
// Skin protection selects whatever is not skin, here everything, and so must hand back the start
// mask unchanged.
TEST_F(RegionMasks, GreyPictureHasNoColourRegions) {
    const int w = 12, h = 10;
    const std::vector<u16> img = Uniform(w, h, 31000, 31000, 31000);
    const std::vector<u16> start = NoiseImage<u16>((size_t)w * h, 8);
    struct Case {
        FilterDriver d;
        bool keepsStart;
    } cases[] = {{MP_calcPixelMaskSkin, false},
                 {MP_calcPixelMaskSky, false},
                 {MP_calcPixelMaskGrass, false},
                 {MP_calcPixelMaskProtectSkin, true}};
    for (const Case& c : cases) {
        int rc = 1;
        RunRegionOp(c.d, w, h, img, RegionDefaults(c.d), start, &rc);
        ASSERT_EQ(rc, MP_SUCCESS);
        EXPECT_EQ(RegionCurrent(w, h), c.keepsStart ? start : std::vector<u16>((size_t)w * h, 0));
    }
}

TEST_F(RegionMasks, SkyFadesTowardsTheHorizon) {
    const int w = 8, h = 40;
    const std::vector<u16> img = Uniform(w, h, 20000, 35000, 60000);  // sky blue
    Params p = RegionDefaults(MP_calcPixelMaskSky);
    p.p[0][0] = 1.0f;
    p.p[4][1] = 0.5f;
    int rc = 1;
    RunRegionOp(MP_calcPixelMaskSky, w, h, img, p, {}, &rc);
    ASSERT_EQ(rc, MP_SUCCESS);
    const std::vector<u16> m = RegionCurrent(w, h);
    // Both rows lie above the horizon at row 20, and the row nearer to it must be weaker but not
    // yet empty. Column 4 stands for the whole row, since the picture is uniform.
    EXPECT_GT(m[2 * w + 4], m[15 * w + 4]);
    EXPECT_GT(m[15 * w + 4], 0);
    // The check starts at row 21 and leaves out row 20, which lies on the horizon itself.
    for (int y = 21; y < h; ++y) EXPECT_EQ(m[y * w + 4], 0) << y;
    // Horizon at the top: only the first row.
    p.p[4][1] = 0.0f;
    RunRegionOp(MP_calcPixelMaskSky, w, h, img, p, {}, &rc);
    const std::vector<u16> top = RegionCurrent(w, h);
    for (int y = 2; y < h; ++y) EXPECT_EQ(top[y * w + 4], 0) << y;
}

TEST_F(RegionMasks, NoCacheGivesZeroPointer) {
    MP_FreeMaskCache(1);
    const int w = 6, h = 4;
    const std::vector<u16> img = NoiseImage<u16>((size_t)w * h * 3, 2);
    for (const RegionOp& o : kRegionOps) {
        Params p = RegionDefaults(o.driver);
        // With the mask asked to be shown, an untouched destination proves that the operator stops
        // before it draws.
        p.p[o.showSlot][0] = 1.0f;
        int rc = 0;
        const std::vector<u16> out = RunDriver(o.driver, w, h, img, p, &rc, 5);
        EXPECT_EQ(rc, MP_ZEROPOINTER);
        EXPECT_EQ(out, std::vector<u16>(img.size(), 5));
    }
}

// 1 thread = 8 threads, in place = two buffers, by name = direct, abort leaves the picture and
// the current mask as they were.
TEST_F(RegionMasks, OperatorContract) {
    const int w = 37, h = 150;
    std::vector<u16> img = NoiseImage<u16>((size_t)w * h * 3, 12);
    // Fills the first 75 of 150 rows with three fixed colours in turn and leaves the rest as
    // noise, so that the skin, sky and grass operators all find something to select.
    for (int i = 0; i < w * h / 2; ++i) {  // some skin, sky and green
        const u16 tones[3][3] = {{52000, 38000, 30000}, {22000, 36000, 60000}, {18000, 40000, 12000}};
        std::copy(tones[i % 3], tones[i % 3] + 3, img.begin() + (size_t)i * 3);
    }
    const std::vector<u16> start = NoiseImage<u16>((size_t)w * h, 13);
    for (const RegionOp& o : kRegionOps) {
        SCOPED_TRACE(o.name ? o.name : "strength variant");
        Params p = RegionDefaults(o.driver);
        p.p[o.showSlot][0] = 0.7f;
        p.previewscalingfactor = 1.0f;
        auto run = [&](int* rc) {
            // Each run allocates and refills the cache itself, because the operator before it has
            // replaced the current mask.
            MP_AllocMaskCache(w, h, 1);
            std::copy(start.begin(), start.end(), MP_GetMaskCacheGrey16A());
            std::vector<u16> in = img, out = img;
            Params q = p;
            *rc = o.driver(w, h, in.data(), out.data(), 6, 6, &q);
            // The source must stay untouched when a separate destination is given.
            EXPECT_EQ(in, img);
            return out;
        };
        int rc = 1;
        SetThreads(1);
        const std::vector<u16> one = run(&rc);
        ASSERT_EQ(rc, MP_SUCCESS);
        EXPECT_NE(one, img) << "the mask is shown";
        const std::vector<u16> maskOne = RegionCurrent(w, h);
        // Makes sure that the operator really changed the mask; otherwise the equal masks in the
        // later runs would prove nothing.
        EXPECT_NE(maskOne, start);
        SetThreads(8);
        EXPECT_EQ(run(&rc), one);
        EXPECT_EQ(RegionCurrent(w, h), maskOne);
        if (o.name) {
            MP_AllocMaskCache(w, h, 1);
            std::copy(start.begin(), start.end(), MP_GetMaskCacheGrey16A());
            std::vector<u16> a = img;
            Params q = p;
            ASSERT_EQ(MP_ExecuteKernelCPU(o.name, w, h, a.data(), a.data(), 6, 6, &q, -1, 0.0f, 1.0f), MP_SUCCESS);
            EXPECT_EQ(a, one) << "by name, in place";
            EXPECT_EQ(RegionCurrent(w, h), maskOne);
        }
        // The earlier runs have changed the cache, so it is filled with the start mask again. Only
        // then can the comparison after the abort show that nothing was written.
        MP_AllocMaskCache(w, h, 1);
        std::copy(start.begin(), start.end(), MP_GetMaskCacheGrey16A());
        MP_UI_SetAbort(1);
        const std::vector<u16> aborted = RunDriver(o.driver, w, h, img, p, &rc, 7);
        MP_UI_SetAbort(0);
        EXPECT_EQ(rc, MP_ABORTED);
        EXPECT_EQ(aborted, std::vector<u16>(img.size(), 7));
        EXPECT_EQ(RegionCurrent(w, h), start);
    }
}

}  // namespace
