// Non-local-means de-noise and sharpen: levels, pack factors, round trips, noise removal.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../filter_test_util.h"
#include "filters/denoise/mp_denoise.h"
#include "framework/mp_kernel_props.h"

namespace {

class NLM : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
};

// One row of the kernel table. It tells the tests where each kernel keeps its curve, blend and
// region, so the same test body can run for all of them.
struct Kernel {
    const char* name;
    FilterDriver driver;
    // The three slots follow each other. The iterating kernel has them one place later than the
    // others, at 3, 4 and 5 instead of 2, 3 and 4.
    int curveSlot, comboSlot, geometrySlot;
    // Splits the table between the noise test, which skips the sharpen kernels, and the edge test,
    // which runs only those.
    bool sharpen;
};

// The order matters: the Contract test picks its kernels by index, so a new row in the middle
// would change which ones it covers.
const Kernel kKernels[] = {
    {"MP_calcPixelDeNoiseHD", MP_calcPixelDeNoiseHD, 2, 3, 4, false},
    {"MP_calcPixelDeNoiseUHD", MP_calcPixelDeNoiseUHD, 2, 3, 4, false},
    {"MP_calcPixelDeNoiseU2HD", MP_calcPixelDeNoiseU2HD, 2, 3, 4, false},
    {"MP_calcPixelDeNoiseLumHD", MP_calcPixelDeNoiseLumHD, 2, 3, 4, false},
    {"MP_calcPixelDeNoiseLumUHD", MP_calcPixelDeNoiseLumUHD, 2, 3, 4, false},
    {"MP_calcPixelDeNoiseLumU2HD", MP_calcPixelDeNoiseLumU2HD, 2, 3, 4, false},
    {"MP_calcPixelDeNoiseLumIterHD", MP_calcPixelDeNoiseLumIterHD, 3, 4, 5, false},
    {"MP_calcPixelHDLumSharpen", MP_calcPixelHDLumSharpen, 2, 3, 4, true},
    {"MP_calcPixelUHDLumSharpen", MP_calcPixelUHDLumSharpen, 2, 3, 4, true},
    {"MP_calcPixelU2HDLumSharpen", MP_calcPixelU2HDLumSharpen, 2, 3, 4, true},
    {"MP_calcPixelHDSharpen", MP_calcPixelHDSharpen, 2, 3, 4, true},
};

// The curve is constant, so one value steers the whole tone range: 1 lets the filter act fully and
// 0 switches it off. The curve and opacity go to the slots named by the kernel's table row.
Params NLMParams(const Kernel& k, float strength, float quality, float curve = 1.0f) {
    Params p = FilterParams();
    p.p[0][0] = strength;
    p.p[1][0] = quality;
    FlatCurve(&p, k.curveSlot, curve);
    p.p[k.comboSlot][1] = 100.0f;
    return p;
}

// The float round trip of a sample: trunc(float(v / 65535) x 65535).
u16 NlmRoundTrip(u16 v) { return (u16)((float)v * 1.5259022e-5f * 65535.0f); }

// A smooth scene (a soft gradient with a sharp vertical edge at x = w / 2) and the same scene
// with known noise of +-amp.
std::vector<u16> Scene(int w, int h) {
    std::vector<u16> v((size_t)w * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The left half starts at 12000 and the right at 44000, both rising by 20 per row,
            // with 1500 more per channel. At 64 x 40 the largest value is 44000 + 780 + 3000 =
            // 47780, which leaves room for added noise.
            const int base = (x < w / 2 ? 12000 : 44000) + 20 * y;
            for (int k = 0; k < 3; ++k) v[((size_t)y * w + x) * 3 + k] = (u16)(base + 1500 * k);
        }
    return v;
}
std::vector<u16> Noisy(const std::vector<u16>& clean, int amp, uint32_t seed) {
    const std::vector<u16> n = NoiseImage<u16>(clean.size(), seed, (u16)(2 * amp));
    std::vector<u16> v(clean.size());
    // The shift by amp centres the noise on the clean value. Each clean sample must be at least
    // amp and at most 65535 - amp, or the cast to 16 bits wraps. The scene with amp 900 stays well
    // inside.
    for (size_t i = 0; i < v.size(); ++i) v[i] = (u16)(clean[i] - amp + n[i]);
    return v;
}
// Root mean square difference over the columns [x0, x1) of all rows.
double Rms(const std::vector<u16>& a, const std::vector<u16>& b, int w, int h, int x0, int x1) {
    double s = 0.0;
    size_t n = 0;
    for (int y = 0; y < h; ++y)
        for (int x = x0; x < x1; ++x)
            for (int k = 0; k < 3; ++k) {
                const double d = (double)a[((size_t)y * w + x) * 3 + k] - b[((size_t)y * w + x) * 3 + k];
                s += d * d;
                ++n;
            }
    // The column range must hold at least one column; an empty one would divide zero by zero.
    return std::sqrt(s / (double)n);
}

}  // namespace

TEST_F(NLM, LevelsPerStrength) {
    struct Case {
        MP_HDVariant v;
        float p1;
        int K, L;
    };
    // HD and HDIter share the same L and part only in K, which stays 1 for HDIter but becomes 2
    // for HD from 0.223 on. UHD lies ten steps of L above HD at the same setting: 11, 12, 13 and
    // 20 against 1, 2, 3 and 10.
    const Case cases[] = {
        {MP_HDVariant::HD, 0.0f, 1, 1},       {MP_HDVariant::HD, 0.1f, 1, 2},
        {MP_HDVariant::HD, 0.223f, 2, 3},     {MP_HDVariant::HD, 1.0f, 2, 10},
        {MP_HDVariant::HDIter, 0.0f, 1, 1},   {MP_HDVariant::HDIter, 0.1f, 1, 2},
        {MP_HDVariant::HDIter, 0.223f, 1, 3}, {MP_HDVariant::HDIter, 1.0f, 1, 10},
        {MP_HDVariant::UHD, 0.0f, 2, 11},     {MP_HDVariant::UHD, 0.1f, 2, 12},
        {MP_HDVariant::UHD, 0.223f, 2, 13},   {MP_HDVariant::UHD, 1.0f, 2, 20},
        {MP_HDVariant::U2HD, 0.0f, 2, 1},     {MP_HDVariant::U2HD, 0.1f, 2, 5},
        {MP_HDVariant::U2HD, 0.195f, 2, 10},  {MP_HDVariant::U2HD, 0.223f, 2, 11},
        {MP_HDVariant::U2HD, 1.0f, 2, 50},
        // Preset values outside the slider's range are clamped, not used as table indices.
        {MP_HDVariant::HD, -3.0f, 1, 1},      {MP_HDVariant::HD, 7.0f, 2, 10},
        {MP_HDVariant::UHD, 2.0f, 2, 20},     {MP_HDVariant::U2HD, 9.0f, 2, 50},
    };
    for (const Case& c : cases) {
        const MP_HDLevel l = MP_GetHDLevel(c.v, c.p1);
        // The variant and the setting are printed with a failure, because the line number is the
        // same for all rows.
        EXPECT_EQ(l.K, c.K) << (int)c.v << " " << c.p1;
        EXPECT_EQ(l.L, c.L) << (int)c.v << " " << c.p1;
    }
}

TEST_F(NLM, PackFactors) {
    struct Case {
        const char* name;
        float p1;
        int factor;
    };
    // The factor depends on both kernel and setting. The two U2HD rows pin a step, 16 at 0.28 and
    // 8 at 0.3, and the LumHD rows show a fall from 64 to 32. The mask kernels and the median give
    // 0.
    const Case cases[] = {
        {"MP_calcPixelDeNoiseUHD", 0.0f, 4},        {"MP_calcPixelDeNoiseUHD", 1.0f, 4},
        {"MP_calcPixelDeNoiseU2HD", 0.28f, 16},     {"MP_calcPixelDeNoiseU2HD", 0.3f, 8},
        {"MP_calcPixelMaskHDLumSharpen", 0.5f, 0},  {"MP_calcPixelMaskDeNoiseLumHD", 0.5f, 0},
        {"MP_calcPixelDeNoiseLumHD", 0.0f, 64},     {"MP_calcPixelDeNoiseLumHD", 0.223f, 32},
        {"MP_calcPixelHDLumSharpen", 0.5f, 16},     {"MP_calcPixelDeNoiseLumIterHD", 0.7f, 8},
        {"MP_calcPixelDeNoiseHD", 1.0f, 4},         {"MP_calcPixelUHDLumSharpen", 0.5f, 4},
        {"MP_calcPixelDeNoiseMedian", 0.5f, 0},
    };
    for (const Case& c : cases) {
        Params p = FilterParams();
        // Slot 1 is the only setting varied, so the differences within one kernel come from it.
        p.p[1][0] = c.p1;
        EXPECT_EQ(MP_GetHDFilterBorder(c.name, &p), c.factor) << c.name << " " << c.p1;
    }
}

TEST_F(NLM, RangeSigma) {
    // The third argument scales the result and 1e-6 is added on top. If either the first or the
    // second argument is 0, just that small amount remains, so sigma does not become 0.
    EXPECT_FLOAT_EQ(MP_HDRangeSigma(0.0f, 1.0f, 0.09f), 1e-6f);
    EXPECT_FLOAT_EQ(MP_HDRangeSigma(1.0f, 1.0f, 0.27f), 0.27f + 1e-6f);
    EXPECT_FLOAT_EQ(MP_HDRangeSigma(0.5f, 0.0f, 0.09f), 1e-6f);
}

TEST_F(NLM, InPlaceEqualsTwoBuffersAndRunByName) {
    const int w = 61, h = 41;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 11);
    for (const Kernel& k : kKernels) {
        SCOPED_TRACE(k.name);
        const Params p = NLMParams(k, 0.6f, 0.3f);
        int rc = 1;
        const std::vector<u16> out = RunDriver(k.driver, w, h, src, p, &rc);
        ASSERT_EQ(rc, MP_SUCCESS);
        // The filter compares whole patches, so an in-place run gives the same image only if it
        // does not read pixels it has already replaced.
        EXPECT_EQ(RunDriverInPlace(k.driver, w, h, src, p), out);
        // Compared with the round trip and not with src: the float conversion alone may change
        // samples, so a filter that did nothing could otherwise pass.
        EXPECT_NE(out, RoundTrip(src));
        std::vector<u16> a(src.size(), 3), b(src.size(), 3);
        Params q = p;
        EXPECT_EQ(MP_ExecuteKernelCPU(k.name, w, h, src.data(), a.data(), 6, 6, &q, -1, 0.0f, 1.0f), MP_SUCCESS);
        EXPECT_EQ(a, out);
        // The record was passed by pointer to the first call, so it is renewed to give the second
        // path the same input.
        q = p;
        EXPECT_EQ(OpenCLManager::instance()->executeKernel(k.name, w, h, src.data(), b.data(), 6, 6, &q, -1, 0.0f,
                                                           1.0f, 1, 1),
                  MP_SUCCESS);
        EXPECT_EQ(b, out);
    }
}

TEST_F(NLM, RoundTripCases) {
    const int w = 23, h = 17;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 12);
    const std::vector<u16> one = {257, 40000, 65535};
    for (const Kernel& k : kKernels) {
        SCOPED_TRACE(k.name);
        // A zero masking curve returns the source through the float conversion.
        EXPECT_EQ(RunDriver(k.driver, w, h, src, NLMParams(k, 0.8f, 0.5f, 0.0f)), RoundTrip(src));
        // A 1 x 1 image is its own only candidate.
        EXPECT_EQ(RunDriver(k.driver, 1, 1, one, NLMParams(k, 0.8f, 1.0f)), RoundTrip(one));
        // A flat area stays flat at any strength (up to the float sum of equal candidates).
        const std::vector<u16> flat = Uniform(w, h, 30000, 20000, 10000);
        EXPECT_LE(MaxDiff(RunDriver(k.driver, w, h, flat, NLMParams(k, 1.0f, 0.5f)), flat), 1);
        // With regions, a pixel of weight 0 (the corners) keeps its source value.
        Params r = NLMParams(k, 0.8f, 0.5f);
        // Only now does the record get a region; the checks above run on the whole picture.
        CentreRegion(&r, k.geometrySlot);
        const std::vector<u16> reg = RunDriver(k.driver, w, h, src, r);
        // The first three samples are the top left corner pixel, which lies outside the centred
        // region. It still goes through the float conversion, so the expected value is the round
        // trip.
        for (int c = 0; c < 3; ++c) EXPECT_EQ(reg[c], NlmRoundTrip(src[c]));
    }
}

TEST_F(NLM, DeNoiseLowersNoiseAndKeepsTheEdge) {
    const int w = 64, h = 40;
    const std::vector<u16> clean = Scene(w, h);
    // Noise of 900 either way is small against the edge's step of 32000, so averaging across the
    // edge would show far more than the noise does.
    const std::vector<u16> noisy = Noisy(clean, 900, 3);
    for (const Kernel& k : kKernels) {
        if (k.sharpen) continue;
        SCOPED_TRACE(k.name);
        const std::vector<u16> out = RunDriver(k.driver, w, h, noisy, NLMParams(k, 0.5f, 0.223f));
        // Flat areas on both sides, away from the edge.
        const double before = Rms(noisy, clean, w, h, 4, w / 2 - 4) + Rms(noisy, clean, w, h, w / 2 + 4, w - 4);
        // Columns 4 to 27 and 36 to 59 are measured. Four columns are left out at the borders and
        // on each side of the edge, where fewer similar patches are found.
        const double after = Rms(out, clean, w, h, 4, w / 2 - 4) + Rms(out, clean, w, h, w / 2 + 4, w - 4);
        // The noise must fall by at least 30 % over both areas together.
        EXPECT_LT(after, before * 0.7);
        // The edge stays in place: the columns beside it keep their sides' levels.
        for (int y = 0; y < h; ++y) {
            // Red samples of columns 31 and 32, the two that touch the edge.
            const size_t l = ((size_t)y * w + w / 2 - 1) * 3, r = ((size_t)y * w + w / 2) * 3;
            // The limit of 3000 is under a tenth of the step, so a blurred or shifted edge fails.
            EXPECT_LT(std::abs((int)out[l] - (int)clean[l]), 3000);
            EXPECT_LT(std::abs((int)out[r] - (int)clean[r]), 3000);
        }
    }
}

TEST_F(NLM, SharpenRaisesTheEdge) {
    const int w = 32, h = 20;
    const std::vector<u16> clean = Scene(w, h);
    for (const Kernel& k : kKernels) {
        if (!k.sharpen) continue;
        SCOPED_TRACE(k.name);
        // Strength 0: only (nearly) identical patches count; in noise that is the pixel itself.
        const std::vector<u16> noise = NoiseImage<u16>(clean.size(), 17);
        EXPECT_EQ(RunDriver(k.driver, w, h, noise, NLMParams(k, 0.0f, 0.5f)), RoundTrip(noise));
        // The clean scene is used at full strength, so the overshoot checked below comes from the
        // edge and not from noise.
        const std::vector<u16> out = RunDriver(k.driver, w, h, clean, NLMParams(k, 1.0f, 0.5f));
        // Red samples in row 10, in columns 15 and 16 on either side of the edge.
        const size_t l = ((size_t)10 * w + w / 2 - 1) * 3, r = ((size_t)10 * w + w / 2) * 3;
        EXPECT_LT(out[l], clean[l]);
        EXPECT_GT(out[r], clean[r]);
    }
}

TEST_F(NLM, ColourSharpenClampsPerChannel) {
    // A flat picture with one pixel far off in one channel: that channel is pushed beyond the
    // range and clamped (above to 65535, below to 0), the other channels keep their values.
    const int w = 9, h = 9;
    // The red sample of pixel (4, 4), the middle of the 9 x 9 picture. Adding the channel gives
    // the sample that is changed.
    const size_t centre = ((size_t)4 * w + 4) * 3;
    struct Case {
        int channel;
        u16 flat, spot, expected;
    };
    // The spots lie near a limit: 62000 and 64000 are pushed up from a flat 30000, and 3000 is
    // pushed down from 40000. Each channel takes its turn.
    for (const Case c : {Case{0, 30000, 62000, 65535}, Case{2, 40000, 3000, 0}, Case{1, 30000, 64000, 65535}}) {
        std::vector<u16> src = Uniform(w, h, c.flat, c.flat, c.flat);
        src[centre + c.channel] = c.spot;
        Params p = FilterParams();
        p.p[0][0] = 1.0f;
        p.p[1][0] = 1.0f;
        FlatCurve(&p, 2, 1.0f);
        p.p[3][1] = 100.0f;
        const std::vector<u16> out = RunDriver(MP_calcPixelHDSharpen, w, h, src, p);
        EXPECT_EQ(out[centre + c.channel], c.expected) << c.channel;
        for (int k = 0; k < 3; ++k)
            if (k != c.channel) {
                // A wrap or an exchange between channels would move these samples far more than
                // the one code value allowed for rounding.
                EXPECT_NEAR(out[centre + k], NlmRoundTrip(c.flat), 1) << c.channel << " " << k;
            }
        // The same pixel under opacity and a region goes through the blend, which clamps as well.
        p.p[3][1] = 60.0f;
        const std::vector<u16> mixed = RunDriver(MP_calcPixelHDSharpen, w, h, src, p);
        // The expected value doubles as the direction: 65535 means the spot was pushed up, 0 that
        // it was pushed down. At 60 % opacity the limit itself need not be reached, so only the
        // direction is checked.
        if (c.expected) {
            EXPECT_GT(mixed[centre + c.channel], c.spot) << c.channel;
        } else {
            EXPECT_LT(mixed[centre + c.channel], c.spot) << c.channel;
        }
    }
}

TEST_F(NLM, Contract) {
    // One kernel of each kind: colour de-noise, luminance de-noise, the iterating form, luminance
    // sharpen and colour sharpen. The UHD and U2HD rows are left to the other tests.
    for (int i : {0, 3, 6, 7, 10}) {
        const Kernel& k = kKernels[i];
        SCOPED_TRACE(k.name);
        ExpectDriverContract(k.driver, NLMParams(k, 0.5f, 0.3f), 37, 150, 40 + i);
        Params r = NLMParams(k, 0.5f, 0.3f);
        CentreRegion(&r, k.geometrySlot);
        // Partial opacity together with a region, so the contract also covers the path that blends
        // with the source.
        r.p[k.comboSlot][1] = 70.0f;
        ExpectDriverContract(k.driver, r, 37, 150, 50 + i);
    }
}
