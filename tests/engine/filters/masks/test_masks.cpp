// Mask operations and the tonal and colour mask operators.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "../filter_test_util.h"
#include "core/mp_blur.h"
#include "core/mp_buffers.h"
#include "core/mp_presmooth.h"
#include "core/mp_simd_level.h"
#include "filters/masks/mp_masks.h"
#include "framework/mp_drivers.h"
#include "test_simd_levels.h"

namespace {

// Runs mask functions on small synthetic planes and checks the samples against values worked out
// by hand, recomputed in the test or obtained by another path. The first half calls the functions
// directly on local buffers. The second half runs whole operators, which take no mask argument but
// work on the current mask in a shared cache: a test allocates that cache, fills a parameter
// block, runs the driver and reads the result back through MP_GetMaskCacheGrey16A. Thread count,
// abort flag, panorama mode, supersampling and vector level are global as well, so they have to be
// put back for the next test.
class Masks : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
    void TearDown() override {
        // Two tests leave panorama mode on when they end, so it is reset here for whichever test
        // runs next.
        MP_UI_SetPanoramaMode(0);
        MP_FreeMaskCache(0);
    }
};

// One sample per pixel, unlike the pictures, which hold three. Tests pass different seeds where
// two planes must differ.
std::vector<u16> NoiseMask(int w, int h, uint32_t seed) { return NoiseImage<u16>((size_t)w * h, seed); }

TEST_F(Masks, NormalizeStretchesOntoMultiplesOfFour) {
    // The samples already span 0 to 65535, yet the top becomes 65532, the largest multiple of four
    // in 16 bits. The sample 4 drops to 0 because 4 x 65532 / 65535 is just below 4 and is cut
    // down to the next multiple of four.
    std::vector<u16> m = {0, 1, 4, 65535, 2, 3};
    MP_MT_NormalizeMask(m.data(), 3, 2, nullptr);
    EXPECT_EQ(m, (std::vector<u16>{0, 0, 0, 65532, 0, 0}));
    // A flat plane has no range to stretch, so it must come back unchanged, even though 777 is not
    // a multiple of four.
    std::vector<u16> flat(12, 777);
    MP_MT_NormalizeMask(flat.data(), 4, 3, nullptr);
    EXPECT_EQ(flat, std::vector<u16>(12, 777));
    // 1 band equals many bands.
    const std::vector<u16> src = NoiseMask(53, 97, 3);
    // Normalisation works in place, so each run needs its own copy of the same source. The 97 rows
    // do not divide evenly by 8.
    std::vector<u16> a = src, b = src;
    StartEngine(1);
    MP_MT_NormalizeMask(a.data(), 53, 97, nullptr);
    StartEngine(8);
    MP_MT_NormalizeMask(b.data(), 53, 97, nullptr);
    EXPECT_EQ(a, b);
}

TEST_F(Masks, ShapeMaskOfAFlatPlane) {
    struct Case {
        float detail;
        int expected;
    } cases[] = {{0.0f, 41}, {0.5f, 6407}, {1.0f, 64636}};
    const int w = 9, h = 7;
    // A flat plane has no local contrast, so with the luminance factor at 0 the result depends on
    // the detail control alone and is the same for each pixel, borders included.
    const std::vector<u16> plane((size_t)w * h, 20000);
    for (const Case& c : cases) {
        // The buffer starts at 1, which is outside the tolerance of the smallest expected value,
        // 41, so a sample that was never written fails the check.
        std::vector<u16> out((size_t)w * h, 1);
        MP_MT_ShapeMask(c.detail, 0.0f, 1.0f, 0, w, h, plane.data(), out.data(), nullptr);
        for (u16 v : out) EXPECT_NEAR(v, c.expected, 1) << c.detail;
        // A third factor of -1 gives the complement: for detail 0 that is 65535 - 41 = 65494. The
        // buffer still holds the previous result and is overwritten.
        MP_MT_ShapeMask(c.detail, 0.0f, -1.0f, 0, w, h, plane.data(), out.data(), nullptr);
        EXPECT_NEAR(out[0], 65535 - c.expected, 1) << "inverted";
    }
    // The luminance term adds the upper half of the range: L = 50000 with a = 0.5.
    const std::vector<u16> bright((size_t)w * h, 50000);
    std::vector<u16> out((size_t)w * h);
    MP_MT_ShapeMask(0.0f, 0.5f, 1.0f, 0, w, h, bright.data(), out.data(), nullptr);
    // Only the part of the luminance above 32768 counts: 50000 - 32768 = 17232, plus the base of
    // 41, gives 17273.
    EXPECT_NEAR(out[10], 41 + (50000 - 32768), 1);
}

TEST_F(Masks, ShapeMaskEqualForAnyBandCount) {
    const int w = 31, h = 45;
    const std::vector<u16> plane = NoiseMask(w, h, 9);
    std::vector<u16> a((size_t)w * h), b((size_t)w * h);
    // The two calls differ only in the fourth argument, 1 against 8, and the comparison is exact.
    // Noise makes a wrong neighbour row at a band border visible, which a flat plane would hide.
    MP_MT_ShapeMask(0.7f, -0.3f, 1.0f, 1, w, h, plane.data(), a.data(), nullptr);
    MP_MT_ShapeMask(0.7f, -0.3f, 1.0f, 8, w, h, plane.data(), b.data(), nullptr);
    EXPECT_EQ(a, b);
    MP_UI_SetPanoramaMode(1);
    // Same input and parameters as the call before, so a difference can come only from the
    // panorama setting. The mode stays on until TearDown.
    MP_MT_ShapeMask(0.7f, -0.3f, 1.0f, 8, w, h, plane.data(), b.data(), nullptr);
    EXPECT_NE(a, b) << "panorama mode wraps the edge columns";
}

TEST_F(Masks, DotScreenRepeatsEveryEightPixels) {
    const int w = 21, h = 19;
    const std::vector<u16> plane((size_t)w * h, 0);
    std::vector<u16> m((size_t)w * h);
    MP_MT_DotScreenMask(0.5f, 0.0f, 1.0f, 0, w, h, plane.data(), m.data(), nullptr);
    // The bounds stop 8 short of each edge so that the partner sample, 8 to the right or 8 below,
    // still lies inside the 21 x 19 mask.
    for (int y = 0; y + 8 < h; ++y)
        for (int x = 0; x + 8 < w; ++x) {
            EXPECT_EQ(m[(size_t)y * w + x], m[(size_t)(y + 8) * w + x]);
            EXPECT_EQ(m[(size_t)y * w + x], m[(size_t)y * w + x + 8]);
        }
    // Corners of a block are 65535, its centre the smallest value.
    EXPECT_EQ(m[0], 65535);
    // Position 3 lies 0.5 from the block's middle at 3.5, and 0.5 / 3.5 is the 1/7 used here.
    // Raised to 4.5 and scaled this is about 10.3, cut to 10, so the expected value must truncate
    // and not round.
    EXPECT_EQ(m[3 * w + 3], (int)(powf(1.0f / 7.0f, 4.5f) * 65535.0f));
}

TEST_F(Masks, BlurPassesFollowTheRadius) {
    const int w = 40, h = 30;
    const std::vector<u16> src = NoiseMask(w, h, 4);
    std::vector<u16> work((size_t)w * h);
    struct Case {
        // The fraction of the radius is dropped: 5.7 blurs with radius 5 in two passes. The two
        // functions part at 1.5, where MP_BlurMask still does one pass of radius 1 and the variant
        // with a buffer does nothing.
        float radius;
        int R, n;      // MP_BlurMask
        int Rb, nb;    // MP_BlurMaskWithBuffer (R 0: unchanged)
    } cases[] = {{0.9f, 0, 0, 0, 0}, {1.5f, 1, 1, 0, 0}, {5.7f, 5, 2, 5, 2}};
    for (const Case& c : cases) {
        // a and b take the functions under test, ea and eb the same blur requested explicitly with
        // radius and pass count. All four start from the same noise because the blurs work in
        // place.
        std::vector<u16> a = src, b = src, ea = src, eb = src;
        ASSERT_EQ(MP_BlurMask(a.data(), w, h, c.radius), MP_SUCCESS);
        ASSERT_EQ(MP_BlurMaskWithBuffer(b.data(), w, h, c.radius, work.data()), MP_SUCCESS);
        // With a radius of 0 the explicit blur is skipped and the expected plane stays equal to
        // the source, so the comparison below then demands an unchanged mask.
        if (c.R) {
            ASSERT_EQ(MP_MT_BlurUnsignedShortBufferKernelSize(c.R, c.n, w, h, ea.data(), ea.data(), 2, 2), 0);
        }
        if (c.Rb) {
            ASSERT_EQ(MP_MT_BlurUnsignedShortBufferKernelSizeEx(c.Rb, c.nb, w, h, eb.data(), eb.data(), 2, 2,
                                                                work.data()),
                      0);
        }
        EXPECT_EQ(a, ea) << c.radius;
        EXPECT_EQ(b, eb) << c.radius;
    }
    // Radius 1.5 with a buffer: two passes of radius 0, nothing changes.
    std::vector<u16> b = src;
    ASSERT_EQ(MP_BlurMaskWithBuffer(b.data(), w, h, 1.5f, work.data()), MP_SUCCESS);
    EXPECT_EQ(b, src);
}

// The operators' smoothing in one call equals its three steps (normalisation of a known range,
// blur, range of the result), where the blur runs fused and where it does not (radius 1, panorama
// mode, radius past the row, other vector levels); an empty range leaves the normalisation out.
TEST_F(Masks, NormalisedBlurEqualsItsSteps) {
    // mn and mx are the range handed to the one-call version as already known. The case 7 to 7 is
    // the empty range, and 3 x 20 with radius 12 is the blur that reaches past the row.
    const struct {
        int w, h;
        float radius;
        int mn, mx;
        bool panorama;
    } cases[] = {{97, 41, 5.7f, 300, 60000, false}, {33, 300, 2.5f, 0, 65535, false}, {517, 9, 80.0f, 1000, 2000, false},
                 {40, 30, 1.0f, 5, 60000, false},   {40, 30, 5.0f, 7, 7, false},      {3, 20, 12.0f, 0, 40000, false},
                 {40, 30, 5.0f, 100, 50000, true}};
    for (MP_SimdLevel level : TestSimdLevels())
        for (int threads : {1, 8}) {
            // The limit is a global that selects the vector code, so the whole table is run again
            // for each level and for 1 and 8 threads.
            MP_SimdLevelLimit = level;
            StartEngine(threads);
            for (const auto& c : cases) {
                SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << " radius " << c.radius << " level "
                                                << (int)level << " threads " << threads);
                MP_UI_SetPanoramaMode(c.panorama ? 1 : 0);
                std::vector<u16> src = NoiseMask(c.w, c.h, 11);
                // Folds the noise into mn..mx, since the samples have to lie in the range that is
                // passed on. For 300 to 60000 the sample 65535 becomes 300 + 65535 % 59701 = 6134;
                // for 7 to 7 the remainder is 0 and the plane is flat.
                for (u16& v : src) v = (u16)(c.mn + v % (c.mx - c.mn + 1));
                std::vector<u16> a = src, b = src, work(src.size());
                // No 16-bit sample can be -1, so a range that only one of the two paths fills in
                // shows up as a mismatch.
                int range[2] = {-1, -1}, mn = -1, mx = -1;
                ASSERT_EQ(MP_BlurNormalisedMask(a.data(), c.w, c.h, c.radius, work.data(), c.mn, c.mx, range, nullptr),
                          MP_SUCCESS);
                // The order matters: the blur has to see the stretched samples, and the range has
                // to be taken from the blurred ones. The work buffer still holds what the call
                // above left in it, which must not influence the result.
                ASSERT_EQ(MP_MT_NormalizeMaskInRange(b.data(), c.w, c.h, c.mn, c.mx, nullptr), MP_SUCCESS);
                ASSERT_EQ(MP_BlurMaskWithBuffer(b.data(), c.w, c.h, c.radius, work.data()), MP_SUCCESS);
                ASSERT_EQ(MP_MT_MaskRange(b.data(), c.w, c.h, &mn, &mx), MP_SUCCESS);
                EXPECT_EQ(a, b);
                EXPECT_EQ(range[0], mn);
                EXPECT_EQ(range[1], mx);
            }
        }
    // Lifts the limit again, because the loop leaves the last tested level in the global.
    MP_SimdLevelLimit = MP_SimdLevel::AVX512;
    // Aborted before it starts: the mask stays as it was.
    std::vector<u16> m = NoiseMask(97, 41, 12);
    const std::vector<u16> before = m;
    std::vector<u16> work(m.size());
    int range[2];
    // The flag is global and stays set until cleared, so it is taken back right after the call and
    // before the mask is compared.
    MP_UI_SetAbort(1);
    EXPECT_EQ(MP_BlurNormalisedMask(m.data(), 97, 41, 5.7f, work.data(), 0, 65535, range, nullptr), MP_ABORTED);
    MP_UI_SetAbort(0);
    EXPECT_EQ(m, before);
}

TEST_F(Masks, CopyCommitsEverySampleAlsoWhenAborted) {
    // The single pixel is the smallest possible mask; 37 x 23 has no side that divides evenly by
    // the usual vector widths.
    for (const auto& [w, h] : {std::pair{1, 1}, std::pair{37, 23}}) {
        const std::vector<u16> src = NoiseMask(w, h, 12);
        // The destination starts at 7 throughout, so a copy that stopped early on the abort flag
        // would leave sevens behind.
        std::vector<u16> dst(src.size(), 7);
        MP_UI_SetAbort(1);
        EXPECT_EQ(MP_MT_CopyMask(src.data(), dst.data(), w, h), MP_SUCCESS);
        MP_UI_SetAbort(0);
        EXPECT_EQ(dst, src) << w << " x " << h;
    }
    std::vector<u16> m(4, 1);
    // A null source and a zero width have separate codes, and in both cases the destination must
    // stay at its old values.
    EXPECT_EQ(MP_MT_CopyMask(nullptr, m.data(), 2, 2), MP_ZEROPOINTER);
    EXPECT_EQ(MP_MT_CopyMask(m.data(), m.data(), 0, 2), MP_NORESOLUTION);
    EXPECT_EQ(m, std::vector<u16>(4, 1));
}

TEST_F(Masks, BlendImagesByMask) {
    const int w = 5, h = 4;
    const std::vector<u16> before = NoiseImage<u16>((size_t)w * h * 3, 1);
    const std::vector<u16> after0 = NoiseImage<u16>((size_t)w * h * 3, 2);
    std::vector<u16> after = after0;
    // The result is written over the second picture. A mask of 0 must give the first picture
    // exactly, with no rounding left over.
    MP_MT_BlendImagesByMask(w, h, before.data(), after.data(), std::vector<u16>((size_t)w * h, 0).data());
    EXPECT_EQ(after, before);
    after = after0;
    MP_MT_BlendImagesByMask(w, h, before.data(), after.data(), std::vector<u16>((size_t)w * h, 65535).data());
    // A full mask does not reach full weight: 65535 becomes 16383 of 16384, so a trace of the
    // first picture remains. With 65535 over 0 the result is 65535 x 16383 >> 14 = 65531. The
    // product stays below 2^32, so u32 is wide enough.
    for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i], ((u32)after0[i] * 16383 + before[i]) >> 14);
    after = after0;
    // No mask means no blending, and the second picture stays as it is.
    MP_MT_BlendImagesByMask(w, h, before.data(), after.data(), nullptr);
    EXPECT_EQ(after, after0);
}

TEST_F(Masks, ShowStrengthIntersectInvert) {
    const int w = 6, h = 5;
    const std::vector<u16> img = NoiseImage<u16>((size_t)w * h * 3, 7);
    const std::vector<u16> mask = NoiseMask(w, h, 8);
    std::vector<u16> a = img;
    // The strength runs on a scale where 16384 is full. A weight of 2 would still shift bright
    // samples by a few steps, so exact equality shows that so small a strength is treated as none.
    MP_MT_ShowMask(a.data(), mask.data(), w, h, 2, nullptr);
    EXPECT_EQ(a, img);
    // At full strength the picture is replaced by the mask as grey; the tolerance of 1 allows for
    // the fixed-point mix.
    MP_MT_ShowMask(a.data(), mask.data(), w, h, 16384, nullptr);
    for (size_t i = 0; i < mask.size(); ++i) EXPECT_NEAR(a[i * 3 + 1], mask[i], 1);

    std::vector<u16> m = mask;
    MP_MT_SetMaskStrength(m.data(), w, h, 1.0f, nullptr);
    EXPECT_EQ(m, mask);
    // m still equals the mask here, since strength 1 changed nothing. Strength 0 lifts every
    // sample to 65535, a full selection, and not to 0: a mask without strength restricts nothing.
    MP_MT_SetMaskStrength(m.data(), w, h, 0.0f, nullptr);
    EXPECT_EQ(m, std::vector<u16>(mask.size(), 65535));

    std::vector<u16> t = NoiseMask(w, h, 9);
    const std::vector<u16> t0 = t;
    MP_MT_IntersectMask(t.data(), mask.data(), w, h, nullptr);
    // The intersection is the smaller of the two samples and not their product, so it is exact and
    // can never raise a sample.
    for (size_t i = 0; i < t.size(); ++i) EXPECT_EQ(t[i], std::min(t0[i], mask[i]));

    m = mask;
    MP_MT_InvertMask(m.data(), w, h, 0, nullptr);
    EXPECT_EQ(m, mask);
    // The flag 0 above was a no-op, so this call starts from the plain mask and yields its exact
    // complement.
    MP_MT_InvertMask(m.data(), w, h, 1, nullptr);
    for (size_t i = 0; i < m.size(); ++i) EXPECT_EQ(m[i], 65535 - mask[i]);
}

// ---------------------------------------------------------------------------------------------
// Operators.

Params OperatorDefaults(FilterDriver d) {
    Params p = FilterParams();
    p.previewscalingfactor = 0.1f;
    const bool minMax = d == MP_calcPixelMaskMinMax, gradation = d == MP_calcPixelMaskGradation;
    if (minMax) {
        p.p[0][0] = 0.251f;
        p.p[1][0] = 0.75f;
        p.p[2][0] = 0.1f;
        p.p[3][0] = 0.5f;
    } else if (gradation) {
        p.p[0][0] = 0.1f;
        p.p[1][0] = 0.5f;
        // Six curve points stored as x, y pairs on the diagonal, from (0, 0) over (0.2, 0.2) to
        // (1, 1). The spline call in EachOperatorOnAFlatPicture repeats the same points and has to
        // change along with them.
        for (int k = 0; k < 6; ++k) {
            p.p[4][2 * k] = 0.2f * (float)k;
            p.p[4][2 * k + 1] = 0.2f * (float)k;
        }
    } else {
        p.p[0][0] = 0.5f;
        p.p[1][0] = 0.1f;
        p.p[2][0] = 0.5f;
        // The colour operator's expected value in EachOperatorOnAFlatPicture measures each
        // channel's distance from 0.5, so that formula depends on these three values.
        p.p[5][2] = p.p[5][3] = p.p[5][4] = 0.5f;
    }
    return p;
}

// The slots are first indices into Params::p, with the control itself at [slot][0]. They let one
// loop drive operators whose controls sit in different places.
struct Operator {
    const char* name;
    FilterDriver driver;
    int showSlot, invertSlot, radiusSlot;
};
// The order is part of the contract: EachOperatorOnAFlatPicture pairs entry i with entry i of its
// list of expected values, so a row added or moved here needs the same change there.
const Operator kOperators[] = {
    {"MP_calcPixelMaskLuminance", MP_calcPixelMaskLuminance, 4, 3, 1},
    {"MP_calcPixelMaskSaturation", MP_calcPixelMaskSaturation, 4, 3, 1},
    {"MP_calcPixelMaskColor", MP_calcPixelMaskColor, 4, 3, 1},
    {"MP_calcPixelMaskHighlights", MP_calcPixelMaskHighlights, 4, 3, 1},
    {"MP_calcPixelMaskMidtones", MP_calcPixelMaskMidtones, 4, 3, 1},
    {"MP_calcPixelMaskShadows", MP_calcPixelMaskShadows, 4, 3, 1},
    {"MP_calcPixelMaskChannelR", MP_calcPixelMaskChannelR, 4, 3, 1},
    {"MP_calcPixelMaskChannelG", MP_calcPixelMaskChannelG, 4, 3, 1},
    {"MP_calcPixelMaskChannelB", MP_calcPixelMaskChannelB, 4, 3, 1},
    {"MP_calcPixelMaskMinMax", MP_calcPixelMaskMinMax, 5, 4, 2},
    {"MP_calcPixelMaskGradation", MP_calcPixelMaskGradation, 3, 2, 0},
};

// Level shaping at s = 0.5: linear in the feature.
int Linear(float v) {
    // The offset c is 0.505 x 0.0001 = 0.0000505, so a feature of 0 gives 3 and not 0, while a
    // feature of 1 still gives full scale. The checks allow a difference of only 1, so the offset
    // cannot be left out.
    const float c = (0.5f * 0.99f + 0.01f) * 0.0001f;
    return (int)(powf(c + (1.0f - c) * v, 1.0f) * 65535.0f);
}

// Recomputes each operator's feature for one colour and compares it with the mask. This works on a
// flat picture only, because normalisation leaves a flat mask alone; any variation would be
// stretched and the absolute level lost.
TEST_F(Masks, EachOperatorOnAFlatPicture) {
    const int w = 12, h = 9;
    const u16 R = 40000, G = 20000, B = 10000;
    const std::vector<u16> img = Uniform(w, h, R, G, B);
    Params lp = FilterParams();
    // Each weight is cut to 14-bit fixed point on its own before the sum is shifted back.
    // Computing in float instead could land on a neighbouring value.
    const int L = (R * (int)(lp.lumr * 16384) + G * (int)(lp.lumg * 16384) + B * (int)(lp.lumb * 16384)) >> 14;
    const float l = (float)L * 1.5259022e-5f;
    const float mx = R * 1.5259022e-5f, mn = B * 1.5259022e-5f;
    // Closeness of a channel to mid level, squared. For 40000 the level is 0.610, the distance
    // 0.110, and the result 0.890 squared, about 0.791.
    auto q = [](u16 v) { const float a = 1.0f - fabsf(0.5f - v * 1.5259022e-5f); return a * a; };
    const float cq = (q(R) + q(G) + q(B)) / 3.0f;
    // The added 1 keeps the divisor above zero even for black. For red the share is 40000 / 70001,
    // about 0.571, and its square is what gets shaped.
    const float share = 1.0f / (R + G + B + 1);
    // Listed in the order of kOperators. The saturation entry, for example, is (40000 - 10000) /
    // 40000 = 0.75, which Linear turns into about 49152.
    const int expected[] = {Linear(l),
                            Linear((mx - mn) / mx),
                            Linear(cq * cq * cq * cq),
                            Linear(std::max(0.0f, 2 * l - 1)),
                            Linear(1 - 2 * fabsf(0.5f - l)),
                            Linear(std::max(0.0f, 2 * (1 - l) - 1)),
                            Linear(R * share * R * share),
                            Linear(G * share * G * share),
                            Linear(B * share * B * share),
                            l >= 0.251f * 0.999f && l <= 0.75f * 0.999f + 0.001f ? 65535 : 0,
                            (int)(MP_cubicSpline(L / 65535.0f, 0, 0.2f, 0.4f, 0.6f, 0.8f, 1, 0, 0.2f, 0.4f, 0.6f,
                                                 0.8f, 1, 1) *
                                  65535.0f)};
    for (size_t i = 0; i < std::size(kOperators); ++i) {
        const Operator& o = kOperators[i];
        // A fresh cache for each operator, since an operator intersects with the current mask and
        // would otherwise be held down by the one before it.
        MP_AllocMaskCache(w, h, 1);
        Params p = OperatorDefaults(o.driver);
        int rc = 1;
        const std::vector<u16> out = RunDriver(o.driver, w, h, img, p, &rc, 9);
        ASSERT_EQ(rc, MP_SUCCESS) << o.name;
        EXPECT_EQ(out, std::vector<u16>(img.size(), 9)) << o.name << ": the picture is not shown";
        const u16* cur = MP_GetMaskCacheGrey16A();
        for (int k = 0; k < w * h; ++k) ASSERT_NEAR(cur[k], expected[i], 1) << o.name;
    }
}

TEST_F(Masks, InvertFromSixTenths) {
    const int w = 8, h = 6;
    const std::vector<u16> img = Uniform(w, h, 30000, 30000, 30000);
    // The invert control is a number used as a switch: 0.59 is still off, 0.60 is already on.
    struct Case {
        float value;
        bool inverted;
    } cases[] = {{0.59f, false}, {0.60f, true}};
    for (const Case& c : cases) {
        MP_AllocMaskCache(w, h, 1);
        Params p = OperatorDefaults(MP_calcPixelMaskLuminance);
        p.p[3][0] = c.value;
        int rc = 1;
        RunDriver(MP_calcPixelMaskLuminance, w, h, img, p, &rc);
        ASSERT_EQ(rc, MP_SUCCESS);
        // On grey the three products share one factor, so the cut weights can be summed first.
        // This gives the same L as weighting each channel.
        const int L = (30000 * ((int)(p.lumr * 16384) + (int)(p.lumg * 16384) + (int)(p.lumb * 16384))) >> 14;
        const int plain = Linear(L * 1.5259022e-5f);
        EXPECT_NEAR(MP_GetMaskCacheGrey16A()[5], c.inverted ? 65535 - plain : plain, 1) << c.value;
    }
}

// The operator's luminance plane (and with supersampling its weights) lives in the engine's
// scratch block: the mask follows the plane of the picture whatever the block held before.
TEST_F(Masks, OperatorPlaneFollowsThePictureWhateverTheScratchBlockHeld) {
    const int w = 23, h = 17;
    const std::vector<u16> img = NoiseImage<u16>((size_t)w * h * 3, 41);
    const Params p = OperatorDefaults(MP_calcPixelMaskLuminance);
    for (int super : {0, 1}) {
        MP_UI_SetSupersampling(super);
        std::vector<u16> weights((size_t)w * h * 3), plane((size_t)w * h);
        // Only with supersampling does the plane depend on smoothed weights, three samples per
        // pixel. Without it the plane function gets a null pointer in their place.
        if (super) MP_PreSmoothImage(0.25f, img.data(), weights.data(), w, h, 6, 6);
        Params q = p;
        ASSERT_EQ(MP_MT_CalcLuminancePlane(img.data(), super ? weights.data() : nullptr, plane.data(), w, h, &q),
                  MP_SUCCESS);
        // Level 0.5 is linear in L; no blur at this radius, the intersection with the full mask
        // changes nothing, and the normalisation runs before and after it.
        std::vector<u16> expected(plane.size());
        // The final comparison is exact, so the expected mask has to repeat each rounding step of
        // the operator in the same order.
        for (size_t i = 0; i < plane.size(); ++i) expected[i] = (u16)Linear((float)plane[i] * 1.5259022e-5f);
        MP_MT_NormalizeMask(expected.data(), w, h, nullptr);
        MP_MT_NormalizeMask(expected.data(), w, h, nullptr);
        for (int garbage : {0x00, 0xA5}) {
            // Fills 16 bytes per pixel, 6256 in all, once with zeros and once with 0xA5. An
            // operator that read scratch memory before writing it would give different masks for
            // the two fills.
            std::memset(MP_GetScratchBuffer((u64)w * h * 16), garbage, (size_t)w * h * 16);
            MP_AllocMaskCache(w, h, 1);
            int rc = 1;
            RunDriver(MP_calcPixelMaskLuminance, w, h, img, p, &rc);
            ASSERT_EQ(rc, MP_SUCCESS);
            EXPECT_EQ(std::vector<u16>(MP_GetMaskCacheGrey16A(), MP_GetMaskCacheGrey16A() + w * h), expected)
                << "supersampling " << super << " scratch filled with " << garbage;
        }
    }
    // TearDown does not cover supersampling, so the test itself has to switch it off again.
    MP_UI_SetSupersampling(0);
}

TEST_F(Masks, CrossedMinMaxPointsGiveANarrowWindow) {
    // Black point above white point: the window is [low, low + 0.001].
    const int w = 4, h = 2;
    std::vector<u16> img = Uniform(w, h, 0, 0, 0);
    // The lower limit is 0.8 x 0.999 of full scale, about 52376, and 0.001 adds about 66. The
    // inside value is 52395, 20 above the limit, and 30000 lies well below it.
    const u16 inside = (u16)(0.8f * 0.999f * 65535.0f + 20.0f), outside = 30000;
    for (int i = 0; i < w * h; ++i) img[i * 3] = img[i * 3 + 1] = img[i * 3 + 2] = (i % 2) ? inside : outside;
    MP_AllocMaskCache(w, h, 1);
    Params p = OperatorDefaults(MP_calcPixelMaskMinMax);
    p.p[0][0] = 0.8f;
    p.p[1][0] = 0.3f;
    // No blur, because inside and outside pixels alternate and would otherwise run into each
    // other.
    p.p[2][0] = 0.0f;
    int rc = 1;
    RunDriver(MP_calcPixelMaskMinMax, w, h, img, p, &rc);
    ASSERT_EQ(rc, MP_SUCCESS);
    // The window gives 0 or 65535, and the normalisation that follows brings the top down to
    // 65532, the highest multiple of four.
    for (int i = 0; i < w * h; ++i) EXPECT_EQ(MP_GetMaskCacheGrey16A()[i], (i % 2) ? 65532 : 0) << i;
}

TEST_F(Masks, SecondOperatorIntersectsAndShowsTheMask) {
    const int w = 16, h = 12;
    const std::vector<u16> img = NoiseImage<u16>((size_t)w * h * 3, 31);
    MP_AllocMaskCache(w, h, 1);
    Params p = OperatorDefaults(MP_calcPixelMaskLuminance);
    p.p[1][0] = 0.0f;
    int rc = 1;
    RunDriver(MP_calcPixelMaskLuminance, w, h, img, p, &rc);
    // A copy and not a pointer, because the second operator overwrites the same cache memory.
    const std::vector<u16> first(MP_GetMaskCacheGrey16A(), MP_GetMaskCacheGrey16A() + w * h);
    p = OperatorDefaults(MP_calcPixelMaskSaturation);
    p.p[1][0] = 0.0f;
    p.p[4][0] = 1.0f;  // show the mask fully
    // The cache is not allocated again, so this run meets the luminance mask as its current mask
    // and intersects with it.
    const std::vector<u16> out = RunDriver(MP_calcPixelMaskSaturation, w, h, img, p, &rc);
    ASSERT_EQ(rc, MP_SUCCESS);
    const u16* cur = MP_GetMaskCacheGrey16A();
    int lo = 65535, hi = 0;
    for (int i = 0; i < w * h; ++i) {
        lo = std::min<int>(lo, cur[i]);
        hi = std::max<int>(hi, cur[i]);
        EXPECT_NEAR(out[i * 3], cur[i], 1) << "grey of the current mask";
    }
    // The smaller of two noise masks need not reach both ends of the range, so these limits show
    // that the result is stretched again after the intersection.
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 65532) << "renormalised";
    EXPECT_NE(std::vector<u16>(cur, cur + w * h), first);
}

TEST_F(Masks, NoCacheGivesZeroPointerAndChangesNothing) {
    MP_FreeMaskCache(0);
    const int w = 6, h = 4;
    const std::vector<u16> img = NoiseImage<u16>((size_t)w * h * 3, 2);
    for (const Operator& o : kOperators) {
        Params p = OperatorDefaults(o.driver);
        // Asks for the mask to be shown, so the destination would change if the operator went on
        // without a cache.
        p.p[o.showSlot][0] = 1.0f;
        int rc = 0;
        const std::vector<u16> out = RunDriver(o.driver, w, h, img, p, &rc, 5);
        EXPECT_EQ(rc, MP_ZEROPOINTER) << o.name;
        EXPECT_EQ(out, std::vector<u16>(img.size(), 5)) << o.name;
    }
    // A cache for a smaller picture counts as none.
    MP_AllocMaskCache(3, 3, 1);
    Params p = OperatorDefaults(MP_calcPixelMaskLuminance);
    int rc = 0;
    RunDriver(MP_calcPixelMaskLuminance, w, h, img, p, &rc);
    EXPECT_EQ(rc, MP_ZEROPOINTER);
}

// 1 thread = 8 threads, in place = two buffers, by name = direct, abort leaves the picture and
// the current mask as they were.
TEST_F(Masks, OperatorContract) {
    const int w = 37, h = 150;
    const std::vector<u16> img = NoiseImage<u16>((size_t)w * h * 3, 12);
    const std::vector<u16> start = NoiseMask(w, h, 13);
    // Puts the cache into one known state before each run. Noise instead of a full selection makes
    // the intersection matter, and without the refill a run would start from the result of the one
    // before.
    auto fresh = [&] {
        MP_AllocMaskCache(w, h, 1);
        std::copy(start.begin(), start.end(), MP_GetMaskCacheGrey16A());
    };
    auto current = [&] { return std::vector<u16>(MP_GetMaskCacheGrey16A(), MP_GetMaskCacheGrey16A() + w * h); };
    for (const Operator& o : kOperators) {
        Params p = OperatorDefaults(o.driver);
        p.p[o.showSlot][0] = 0.7f;
        p.p[o.radiusSlot][0] = 0.05f;
        p.previewscalingfactor = 1.0f;
        // The shown mask is mixed into what the destination holds: start it as the picture.
        auto run = [&](int* rc) {
            std::vector<u16> in = img, out = img;
            // The driver takes a pointer to its parameters, so it gets a copy and p stays the same
            // for each run.
            Params q = p;
            *rc = o.driver(w, h, in.data(), out.data(), 6, 6, &q);
            EXPECT_EQ(in, img);
            return out;
        };
        int rc = 1;
        SetThreads(1);
        fresh();
        const std::vector<u16> one = run(&rc);
        ASSERT_EQ(rc, MP_SUCCESS) << o.name;
        // Guards the comparisons that follow: if nothing were shown, equal outputs would prove
        // little.
        EXPECT_NE(one, img) << o.name << ": the mask is shown";
        const std::vector<u16> maskOne = current();
        SetThreads(8);
        fresh();
        EXPECT_EQ(run(&rc), one) << o.name;
        EXPECT_EQ(current(), maskOne) << o.name;
        fresh();
        std::vector<u16> a = img;
        Params q = p;
        // Source and destination are the same buffer here, so an operator that reads a pixel after
        // overwriting it would differ from the run with two buffers.
        ASSERT_EQ(MP_ExecuteKernelCPU(o.name, w, h, a.data(), a.data(), 6, 6, &q, -1, 0.0f, 1.0f), MP_SUCCESS);
        EXPECT_EQ(a, one) << o.name << ": by name, in place";
        EXPECT_EQ(current(), maskOne) << o.name;
        fresh();
        a = img;
        q = p;
        ASSERT_EQ(OpenCLManager::instance()->executeKernel(o.name, w, h, a.data(), a.data(), 6, 6, &q, -1, 0.0f, 1.0f,
                                                           1, 1),
                  MP_SUCCESS);
        EXPECT_EQ(a, one) << o.name << ": through the kernel entry";
        EXPECT_EQ(current(), maskOne) << o.name;

        fresh();
        MP_UI_SetAbort(1);
        // The destination starts at 7 in each sample and the cache at the noise mask, so a partial
        // write to either one shows.
        const std::vector<u16> aborted = RunDriver(o.driver, w, h, img, p, &rc, 7);
        MP_UI_SetAbort(0);
        EXPECT_EQ(rc, MP_ABORTED) << o.name;
        EXPECT_EQ(aborted, std::vector<u16>(img.size(), 7)) << o.name;
        EXPECT_EQ(current(), start) << o.name;
    }
}

}  // namespace
