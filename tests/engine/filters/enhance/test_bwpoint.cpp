/*
 * Checks the filters that stretch the range between a black and a white point to the full 16-bit
 * scale. Most tests send a ramp holding each 16-bit value once through a driver, which exposes its
 * whole transfer curve, and compare the result with a scalar formula. The range comes either from
 * lummin and lummax, set by the test, or from sliders, in which case the driver writes the range
 * it derived back into the parameter record. The remaining tests cover regions, opacity, blend
 * mode, the driver contract and calls by name.
 */
#include <gtest/gtest.h>

#include <vector>

#include "../filter_test_util.h"
#include "filters/enhance/mp_enhance.h"

namespace {

// A 65536-pixel ramp: pixel i holds (i, i, i).
std::vector<u16> Ramp() {
    // The 65536 pixels fill exactly the 256 x 256 picture size that the tests pass along with the
    // ramp.
    std::vector<u16> v(65536 * 3);
    for (int i = 0; i < 65536; ++i) v[3 * i] = v[3 * i + 1] = v[3 * i + 2] = (u16)i;
    return v;
}

// Expected result for sample i: lo maps to 0, hi to 65535, values outside are clamped and the
// fraction is cut off. For example 30000 with 0.25 to 0.75 gives 0.4155 and so 27232. hi must be
// greater than lo, since their difference is the divisor.
u16 Stretched(int i, float lo, float hi) {
    const float k = 1.0f / (hi - lo);
    float v = ((float)i * 1.5259022e-5f - lo) * k;
    v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    return (u16)(v * 65535.0f);
}

class BWPoint : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
};

}  // namespace

TEST_F(BWPoint, StretchTableOfTheCallersRange) {
    const std::vector<u16> ramp = Ramp();
    struct Case {
        // The pair 0.499 and 0.501 is the narrowest range the manual sliders can produce, with a
        // slope of 500.
        float lo, hi;
    } cases[] = {{0.0f, 1.0f}, {0.1f, 0.9f}, {0.499f, 0.501f}, {0.25f, 0.3f}};
    for (const Case& c : cases) {
        Params p = FilterParams();
        p.lummin = c.lo;
        p.lummax = c.hi;
        p.p[0][1] = 100.0f;  // full opacity of the automatic driver
        // At full opacity the automatic driver has to give the same table as the plain one.
        for (FilterDriver d : {(FilterDriver)MP_calcPixelbwpoint, (FilterDriver)MP_calcPixelautomaticbwpoint}) {
            int rc = 1;
            const std::vector<u16> out = RunDriver(d, 256, 256, ramp, p, &rc);
            ASSERT_EQ(rc, MP_SUCCESS);
            for (int i = 0; i < 65536; i += 97)
                ASSERT_EQ(out[3 * i + 1], Stretched(i, c.lo, c.hi)) << c.lo << ".." << c.hi << " at " << i;
        }
    }
}

TEST_F(BWPoint, EmptyOrInvertedRangeChangesNothing) {
    const std::vector<u16> ramp = Ramp();
    // The first value makes the range empty, where the slope would divide by zero; the second
    // inverts it. The output must equal the ramp bit for bit, without even the one-step losses of
    // a float round trip.
    for (float lo : {0.5f, 0.7f}) {
        Params p = FilterParams();
        p.lummin = lo;
        p.lummax = 0.5f;
        p.p[0][1] = 100.0f;
        for (FilterDriver d : {(FilterDriver)MP_calcPixelbwpoint, (FilterDriver)MP_HalfBWPoint,
                               (FilterDriver)MP_calcPixelautomaticbwpoint})
            EXPECT_EQ(RunDriver(d, 256, 256, ramp, p), ramp) << lo;
    }
}

TEST_F(BWPoint, ManualSlidersAtFiftyPercentCutAtTheMiddle) {
    const std::vector<u16> ramp = Ramp();
    Params p = FilterParams();
    p.p[0][0] = 1.0f;  // black slider at its maximum: 0.499
    p.p[1][0] = 0.0f;  // white slider at its minimum: 0.501
    p.p[2][1] = 100.0f;
    // The driver is called directly because the test reads the derived range back from q
    // afterwards.
    Params q = p;
    std::vector<u16> out(ramp.size());
    std::vector<u16> in = ramp;
    ASSERT_EQ(MP_calcPixelmanualbwpoint(256, 256, in.data(), out.data(), 6, 6, &q), MP_SUCCESS);
    EXPECT_FLOAT_EQ(q.lummin, 0.499f);
    EXPECT_FLOAT_EQ(q.lummax, 0.501f);
    // Only samples outside the range are checked. Those from 32702 to 32833 lie on the steep slope
    // between the two points.
    for (int i = 0; i < 65536; ++i) {
        const float v = (float)i * 1.5259022e-5f;
        if (v < 0.499f) {
            ASSERT_EQ(out[3 * i], 0) << i;
        }
        if (v > 0.501f) {
            ASSERT_EQ(out[3 * i], 65535) << i;
        }
    }
}

TEST_F(BWPoint, DefaultSlidersLoseOnlyTheRoundTrip) {
    const std::vector<u16> ramp = Ramp();
    Params p = FilterParams();
    // With the white slider at 1 the upper point is 0.501 + 0.499 = 1, so the stretch covers the
    // whole range.
    p.p[1][0] = 1.0f;
    p.p[2][1] = 100.0f;
    const std::vector<u16> out = RunDriver(MP_calcPixelmanualbwpoint, 256, 256, ramp, p);
    int lower = 0;
    for (int i = 0; i < 65536; ++i) {
        ASSERT_LE(ramp[3 * i] - out[3 * i], 1);
        lower += out[3 * i] != ramp[3 * i];
    }
    // Scaling to 0..1 and back in float lands just below the whole number for 512 of the 65536
    // values, and the cast then drops them by one. Rounding, or another order of the operations,
    // would change this count.
    EXPECT_EQ(lower, 512);
}

TEST_F(BWPoint, HalfStrengthIsTheMeanOfStretchedAndSource) {
    const std::vector<u16> ramp = Ramp();
    Params p = FilterParams();
    p.lummin = 0.2f;
    p.lummax = 0.6f;
    const std::vector<u16> out = RunDriver(MP_HalfBWPoint, 256, 256, ramp, p);
    // The mean is an integer division that drops the half: 30000 stretches to 42232, and (42232 +
    // 30000) / 2 gives 36116.
    for (int i = 0; i < 65536; i += 31) ASSERT_EQ(out[3 * i], (Stretched(i, 0.2f, 0.6f) + i) / 2) << i;
}

TEST_F(BWPoint, ManualRGBPointStretchesEachChannelByItsPair) {
    const std::vector<u16> ramp = Ramp();
    Params p = FilterParams();
    // The sliders form black and white pairs for red, green and blue. Green gets the full range,
    // while blue gets 0.2994 to 0.5509.
    const float sl[6] = {0.2f, 0.8f, 0.0f, 1.0f, 0.6f, 0.1f};
    for (int k = 0; k < 6; ++k) p.p[k][0] = sl[k];
    p.p[6][1] = 100.0f;
    Params q = p;
    std::vector<u16> in = ramp, out(ramp.size());
    ASSERT_EQ(MP_calcPixelManualRGBpoint(256, 256, in.data(), out.data(), 6, 6, &q), MP_SUCCESS);
    for (int i = 0; i < 65536; i += 53) {
        for (int ch = 0; ch < 3; ++ch) {
            // Black sliders span 0 to 0.499 and white sliders 0.501 to 1, so no setting between 0
            // and 1 can make a pair empty or inverted.
            const float lo = sl[2 * ch] * 0.499f, hi = sl[2 * ch + 1] * 0.499f + 0.501f;
            ASSERT_EQ(out[3 * i + ch], Stretched(i, lo, hi)) << "channel " << ch << " at " << i;
        }
    }
    EXPECT_FLOAT_EQ(q.lummin, 0.6f * 0.499f);  // the blue pair stays in the record
}

TEST_F(BWPoint, SimpleEqualsFullWorkerUpToTheRoundTrip) {
    const int w = 64, h = 40;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 3);
    Params p = FilterParams();
    p.lummin = 0.1f;
    p.lummax = 0.8f;
    p.p[0][1] = 100.0f;
    const std::vector<u16> simple = RunDriver(MP_calcPixelautomaticbwpoint, w, h, src, p);
    p.p[0][1] = 99.9999f;  // below 1: the full worker runs, opacity all but 1
    const std::vector<u16> full = RunDriver(MP_calcPixelautomaticbwpoint, w, h, src, p);
    // At this opacity the source contributes less than 0.07 of a step, so a difference of one
    // comes from the extra conversion to float and back.
    for (size_t i = 0; i < src.size(); ++i) ASSERT_LE(std::abs(simple[i] - full[i]), 1) << i;
}

TEST_F(BWPoint, RegionWeightZeroGivesTheSource) {
    const int w = 60, h = 40;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 9);
    Params p = FilterParams();
    // The narrow range moves most samples far from their source value, so a stretched pixel is
    // hard to mistake for an untouched one.
    p.lummin = 0.3f;
    p.lummax = 0.4f;
    p.p[0][1] = 100.0f;
    CentreRegion(&p, 1);
    const std::vector<u16> out = RunDriver(MP_calcPixelautomaticbwpoint, w, h, src, p);
    // Weight 0 still passes through the float mix, so the expected value is the source after its
    // round trip and may be one lower.
    for (int c = 0; c < 3; ++c)  // top-left pixel lies outside the region
        EXPECT_EQ(out[c], (u16)(src[c] * 1.5259022e-5f * 65535.0f));
    const size_t centre = ((size_t)(h / 2) * w + w / 2) * 3;
    EXPECT_EQ(out[centre], Stretched(src[centre], 0.3f, 0.4f));
}

TEST_F(BWPoint, OpacityAndBlendModeMixWithTheSource) {
    const int w = 16, h = 8;
    const std::vector<u16> src = Uniform(w, h, 20000, 30000, 40000);
    Params p = FilterParams();
    p.lummin = 0.25f;
    p.lummax = 0.75f;
    p.p[0][0] = 0.0f;
    p.p[0][1] = 50.0f;
    const std::vector<u16> half = RunDriver(MP_calcPixelautomaticbwpoint, w, h, src, p);
    // The effect is cut to 16 bits before it is mixed. Green 30000 stretches to 27232, so half
    // opacity lands at about 28616.
    const float s = 30000 * 1.5259022e-5f, f = Stretched(30000, 0.25f, 0.75f) * 1.5259022e-5f;
    EXPECT_EQ(half[1], (u16)((0.5f * s + 0.5f * f) * 65535.0f));
    p.p[0][0] = 2.0f;  // darken: the smaller of source and effect
    p.p[0][1] = 100.0f;
    const std::vector<u16> darker = RunDriver(MP_calcPixelautomaticbwpoint, w, h, src, p);
    // Red 20000 stretches to 7232, which is darker than the source, so the effect wins here.
    EXPECT_EQ(darker[0], std::min<u16>(Stretched(20000, 0.25f, 0.75f), (u16)(20000 * 1.5259022e-5f * 65535.0f)));
}

TEST_F(BWPoint, DriverContract) {
    Params p = FilterParams();
    p.lummin = 0.1f;
    p.lummax = 0.7f;
    p.p[0][1] = 100.0f;
    ExpectDriverContract(MP_calcPixelbwpoint, p);
    ExpectDriverContract(MP_HalfBWPoint, p);
    ExpectDriverContract(MP_calcPixelautomaticbwpoint, p);
    // Opacity below 100 sends the same driver through its mixing path, so the contract is checked
    // for both paths.
    p.p[0][1] = 60.0f;
    ExpectDriverContract(MP_calcPixelautomaticbwpoint, p);
    Params m = FilterParams();
    m.p[0][0] = 0.3f;
    m.p[1][0] = 0.6f;
    m.p[2][1] = 100.0f;
    ExpectDriverContract(MP_calcPixelmanualbwpoint, m);
    Params r = FilterParams();
    for (int k = 0; k < 6; ++k) r.p[k][0] = 0.1f * (float)(k + 1);
    // The opacity slot follows the sliders: row 6 here after six of them, row 2 for the manual
    // driver with two.
    r.p[6][1] = 70.0f;
    CentreRegion(&r, 7);
    ExpectDriverContract(MP_calcPixelManualRGBpoint, r);
}

TEST_F(BWPoint, RunByNameThroughTheDispatcherAndTheManager) {
    const int w = 20, h = 10;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 4);
    Params p = FilterParams();
    p.lummin = 0.2f;
    p.lummax = 0.9f;
    p.p[0][1] = 100.0f;
    const std::vector<u16> direct = RunDriver(MP_calcPixelbwpoint, w, h, src, p);
    for (const char* name : {"MP_calcPixelbwpoint", "MP_calcPixelautomaticbwpoint"}) {
        std::vector<u16> out(src.size());
        // Each call gets its own copy of the record, because drivers may write to it, as the
        // manual ones do with lummin and lummax.
        Params q = p;
        ASSERT_EQ(MP_ExecuteKernelCPU(name, w, h, src.data(), out.data(), 6, 6, &q, -1, 0.0f, 1.0f), MP_SUCCESS);
        EXPECT_EQ(out, direct) << name;
        std::vector<u16> out2(src.size());
        q = p;
        // The second route goes through the manager and must match the direct call exactly, with
        // no tolerance.
        ASSERT_EQ(OpenCLManager::instance()->executeKernel(name, w, h, src.data(), out2.data(), 6, 6, &q, -1, 0.0f,
                                                           1.0f, 1, 1),
                  MP_SUCCESS);
        EXPECT_EQ(out2, direct) << name;
    }
}
