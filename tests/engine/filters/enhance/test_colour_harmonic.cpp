// Colour tables (application and calculation) and the colour scheme from a reference picture in
// the texture slots 950..979.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "../filter_byname.h"
#include "filters/enhance/mp_enhance.h"
#include "services/mp_lut.h"

namespace {

// Texture slots outlive a single test, so all thirty are emptied before and after each one. Tests
// that expect a slot to be empty depend on this.
class ColourHarmonic : public ::testing::Test {
protected:
    void SetUp() override {
        StartEngine(8);
        for (int s = 950; s <= 979; ++s) MP_FreeTexture(s);
    }
    void TearDown() override {
        for (int s = 950; s <= 979; ++s) MP_FreeTexture(s);
    }
};

// Nodes are stored with red running fastest, then green, then blue, three floats per node. For n =
// 5 the node r = 1, g = 2, b = 3 starts at ((3 * 5 + 2) * 5 + 1) * 3 = 258 and holds 0.25, 0.5,
// 0.75. n must be at least 2, because n - 1 is the divisor.
std::vector<float> IdentityLut(int n) {
    std::vector<float> t((size_t)n * n * n * 3);
    for (int b = 0; b < n; ++b)
        for (int g = 0; g < n; ++g)
            for (int r = 0; r < n; ++r) {
                float* e = &t[(((size_t)b * n + g) * n + r) * 3];
                e[0] = (float)r / (float)(n - 1);
                e[1] = (float)g / (float)(n - 1);
                e[2] = (float)b / (float)(n - 1);
            }
    return t;
}

// Puts an RGB48 reference of w x h pixels into texture slot `slot` (the slot owns a copy).
void PutReference(int slot, int w, int h, const std::vector<u16>& px) {
    // px.size() counts samples of two bytes, while the 6 given to the slot is the size of a whole
    // pixel. The block is not freed here, since the slot keeps it.
    void* mem = std::malloc(px.size() * 2);
    std::memcpy(mem, px.data(), px.size() * 2);
    MP_SetTexture(slot, w, h, mem, 6);
}

// p[0][0] picks the reference slot and p[7][1] is the opacity in percent. Entries 1 to 6 are the
// grading settings that HarmonicTable reads back, so a new value here changes the expected table
// as well.
Params HarmonicParams(float type, float opacity = 100.0f) {
    Params p = FilterParams();
    p.p[0][0] = type;
    p.p[1][0] = 1.0f;
    p.p[2][0] = 0.5f;
    p.p[3][0] = 0.5f;
    p.p[4][0] = 0.5f;
    p.p[5][0] = 1.0f;
    p.p[6][0] = 1.0f;
    p.p[7][1] = opacity;
    return p;
}

// The table the driver builds for a reference and its settings (the settings of the test record).
std::vector<float> HarmonicTable(const std::vector<u16>& ref, int w, int h, const Params& p) {
    std::vector<float> a(17 * 17 * 17 * 3), b(a.size());
    // The raw table of the reference goes into a, and the grading step below turns it into b. A
    // failed build is reported but does not stop the helper.
    EXPECT_EQ(MP_ColorHarmonicBuildLUT(ref.data(), w, h, a.data(), 17, 2), MP_SUCCESS);
    // These expressions must match the driver's to the bit, as AppliesTheTableInPlace compares
    // exactly. With intensity 1 the exponents are 0.5 and 0.75, so the two settings of 0.5 arrive
    // as about 0.707 and 0.595. The settings p[6] and p[5] are passed as 1 - value, so 1 switches
    // skin and sky protection off.
    MP_calcLUTtoLUTCalc(17, a.data(), b.data(), p.p[1][0], p.p[2][0], powf(p.p[3][0], 1.0f - p.p[1][0] * 0.5f),
                        powf(p.p[4][0], 1.0f - p.p[1][0] * 0.25f), 0.0f, 1.0f, 0.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f,
                        0.35385185f, 0.5f, 0.5f, 0.5f, 0.5f, 0.35385185f, 0.5f, 0.5f, 0.5f, 0.5f, 0.35385185f, 0.5f, 1,
                        0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f,
                        0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f - p.p[6][0],
                        1.0f - p.p[5][0], 0.0f);
    return b;
}

}  // namespace

TEST_F(ColourHarmonic, LutApplication) {
    const int w = 64, h = 8;
    const std::vector<u16> noise = NoiseImage<u16>((size_t)w * h * 3, 3);
    for (int n : {2, 17, 33}) {
        const std::vector<float> id = IdentityLut(n);
        std::vector<u16> img = noise;
        MP_calcLUTtoImage(w, h, n, id.data(), 0, img.data());
        // The u16 operands are promoted to int, so the difference is signed. Together the two
        // loops allow the output to equal the source or lie one below it, which is the loss that
        // truncation can cause.
        for (size_t i = 0; i < img.size(); ++i) ASSERT_LE(noise[i] - img[i], 1) << n;
        for (size_t i = 0; i < img.size(); ++i) ASSERT_GE(noise[i] - img[i], 0) << n;
    }
    // The corners land on the nodes; values outside 0..1 are clamped.
    std::vector<float> t = IdentityLut(5);
    t[0] = -0.5f;  // node (0, 0, 0) red
    // The last of 125 nodes starts at 124 * 3 = 372, and its green value is entry 373.
    t[(size_t)(5 * 5 * 5 - 1) * 3 + 1] = 1.5f;  // node (4, 4, 4) green
    std::vector<u16> two = {0, 0, 0, 65535, 65535, 65535};
    MP_calcLUTtoImage(2, 1, 5, t.data(), 0, two.data());
    EXPECT_EQ(two, (std::vector<u16>{0, 0, 0, 65535, 65535, 65535}));
    // One node: every pixel takes its colour.
    const float one[3] = {0.25f, 0.5f, 1.0f};
    // IdentityLut would divide by zero for a single node, so the table is written by hand.
    std::vector<u16> img = noise;
    MP_calcLUTtoImage(w, h, 1, one, 0, img.data());
    // 0.25 * 65535 is 16383.75 and the cast cuts it to 16383, so a lookup that rounded to 16384
    // would fail here.
    EXPECT_EQ(img[0], (u16)(0.25f * 65535.0f));
    EXPECT_EQ(img[img.size() - 1], 65535);
    // 1 thread equals 8 threads.
    const std::vector<float> id = IdentityLut(9);
    std::vector<float> bent = id;
    // Squaring bends the table, so a pixel between nodes depends on the interpolation and does not
    // just return its input. Node 4 of 9 on an axis, for example, now holds 0.25.
    for (float& v : bent) v = v * v;
    std::vector<u16> a = noise, b = noise;
    SetThreads(1);
    MP_calcLUTtoImage(w, h, 9, bent.data(), 0, a.data());
    SetThreads(8);
    MP_calcLUTtoImage(w, h, 9, bent.data(), 0, b.data());
    EXPECT_EQ(a, b);
}

TEST_F(ColourHarmonic, LutCalculation) {
    const int n = 9;
    std::vector<float> src = IdentityLut(n);
    // Every third entry is red. At the red end it becomes 0.8 + 0.3 = 1.1, which gives the clamp
    // something to do, while green and blue stop at 0.8.
    for (size_t i = 0; i < src.size(); ++i) src[i] = src[i] * 0.8f + (i % 3 == 0 ? 0.3f : 0.0f);  // a warm table
    // Only the five settings that the cases vary are parameters; the rest of the long argument
    // list stays fixed.
    auto calc = [&](float intensity, float brightness, float saturation, float skin, float sky) {
        // Prefilled with -1, which lies outside 0..1, so an entry the calculation fails to write
        // shows up in the comparisons.
        std::vector<float> out(src.size(), -1.0f);
        MP_calcLUTtoLUTCalc(n, src.data(), out.data(), intensity, brightness, 0.5f, saturation, 0.0f, 1.0f, 0.0f, 0.5f,
                            0.5f, 0.5f, 0.5f, 0.5f, 0.35385185f, 0.5f, 0.5f, 0.5f, 0.5f, 0.35385185f, 0.5f, 0.5f, 0.5f,
                            0.5f, 0.35385185f, 0.5f, 1, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f,
                            0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.0f,
                            0.0f, 0.0f, 0.0f, skin, sky, 0.0f);
        return out;
    };
    // Neutral and intensity 1: the source clamped to 0..1.
    const std::vector<float> same = calc(1.0f, 0.5f, 0.5f, 0.0f, 0.0f);
    for (size_t i = 0; i < src.size(); ++i) ASSERT_NEAR(same[i], MP_FrameClamp01(src[i]), 1e-6f);
    // Intensity 0: the identity table whatever else is set.
    const std::vector<float> id = IdentityLut(n);
    const std::vector<float> zero = calc(0.0f, 0.9f, 0.8f, 0.5f, 0.5f);
    for (size_t i = 0; i < src.size(); ++i) ASSERT_NEAR(zero[i], id[i], 1e-6f);
    // Brightness within 0.001 of neutral is off; above it lifts.
    EXPECT_EQ(calc(1.0f, 0.5009f, 0.5f, 0.0f, 0.0f), same);
    const std::vector<float> lifted = calc(1.0f, 0.8f, 0.5f, 0.0f, 0.0f);
    // Node 364 of 729 is the centre (4, 4, 4), as (4 * 9 + 4) * 9 + 4 = 364. Its green source
    // value is 0.4, which leaves room to rise without clipping.
    EXPECT_GT(lifted[(size_t)(n * n * n / 2) * 3 + 1], same[(size_t)(n * n * n / 2) * 3 + 1]);
    // Sky protection pulls a sky-blue node back to its grid colour; a red node stays.
    const std::vector<float> sky = calc(1.0f, 0.5f, 0.5f, 0.0f, 1.0f);
    const size_t blue = (((size_t)8 * n + 4) * n + 0) * 3;  // (0, 0.5, 1): hue 0.583
    // The red entry of this node is 0.3 in the warm table and 0 in the identity table, so
    // protection has to bring it below 0.3.
    EXPECT_LT(fabsf(sky[blue] - id[blue]), fabsf(same[blue] - id[blue]));
    const size_t red = (((size_t)0 * n + 0) * n + 8) * 3;
    // Exact equality: the protection must not touch this node at all, not even by a rounding step.
    EXPECT_EQ(sky[red], same[red]);
}

TEST_F(ColourHarmonic, GreyReferenceGivesGreyEntries) {
    const int w = 12, h = 10;
    std::vector<u16> grey((size_t)w * h * 3);
    // The largest value is 119 * 500 = 59500, so the cast to u16 does not wrap.
    for (size_t p = 0; p < (size_t)w * h; ++p) grey[3 * p] = grey[3 * p + 1] = grey[3 * p + 2] = (u16)(p * 500);
    std::vector<float> lut(17 * 17 * 17 * 3);
    ASSERT_EQ(MP_ColorHarmonicBuildLUT(grey.data(), w, h, lut.data(), 17, 2), MP_SUCCESS);
    for (size_t e = 0; e < lut.size(); e += 3) {
        ASSERT_EQ(lut[e], lut[e + 1]) << e / 3;
        ASSERT_EQ(lut[e], lut[e + 2]) << e / 3;
    }
    // A uniform reference: every quantile is its value v, the curve pow(0.4 v / 65536 + 0.6 a, g).
    const std::vector<u16> flat = Uniform(4, 4, 32768, 16384, 49152);
    ASSERT_EQ(MP_ColorHarmonicBuildLUT(flat.data(), 4, 4, lut.data(), 17, 1), MP_SUCCESS);
    // The green quantile is 16384 / 65536 = 0.25, so g = 0.25 * 1.1 + 1 = 1.275.
    const float g = (0.5f - 16384.0f * (1.0f / 65536.0f)) * 1.1f + 1.0f;
    const size_t at = (((size_t)0 * 17 + 8) * 17 + 0) * 3;  // green index 8
    // Green index 8 of 0..16 is a = 0.5, so the base is 0.25 * 0.4 + 0.5 * 0.6 = 0.4 and the entry
    // is 0.4 to the power 1.275, about 0.311.
    EXPECT_FLOAT_EQ(lut[at + 1], powf(16384.0f * 0.4f * (1.0f / 65536.0f) + 0.5f * 0.6f, g));
    EXPECT_EQ(MP_ColorHarmonicBuildLUT(nullptr, 4, 4, lut.data(), 17, 2), MP_ZEROPOINTER);
}

TEST_F(ColourHarmonic, EmptySlotAndTheTypeClamp) {
    const int w = 20, h = 16;
    const std::vector<u16> img = NoiseImage<u16>((size_t)w * h * 3, 8);
    int rc = 0;
    // The expected image is all 7, the fill value given to RunDriver: a run that finds no
    // reference must not write to the destination.
    EXPECT_EQ(RunDriver(MP_calcPixelColorHarmonic, w, h, img, HarmonicParams(0.0f), &rc, 7),
              std::vector<u16>(img.size(), 7));
    EXPECT_EQ(rc, MP_OUTOFMEMORY) << "an empty slot";
    // Only the top slot holds a reference: values beyond 1 reach it, values below 0 reach 950.
    PutReference(979, 8, 8, NoiseImage<u16>(8 * 8 * 3, 4));
    RunDriver(MP_calcPixelColorHarmonic, w, h, img, HarmonicParams(1.0f), &rc);
    EXPECT_EQ(rc, MP_SUCCESS);
    RunDriver(MP_calcPixelColorHarmonic, w, h, img, HarmonicParams(7.0f), &rc);
    EXPECT_EQ(rc, MP_SUCCESS) << "clamped to 979";
    RunDriver(MP_calcPixelColorHarmonic, w, h, img, HarmonicParams(-3.0f), &rc);
    EXPECT_EQ(rc, MP_OUTOFMEMORY) << "clamped to 950, empty";
    RunDriver(MP_calcPixelColorHarmonic, w, h, img, HarmonicParams(0.998f), &rc);
    EXPECT_EQ(rc, MP_OUTOFMEMORY) << "trunc(0.998 x 29 + 0.05) = 28: slot 978";
}

TEST_F(ColourHarmonic, AppliesTheTableInPlace) {
    const int w = 40, h = 30, rw = 10, rh = 9;
    const std::vector<u16> ref = NoiseImage<u16>((size_t)rw * rh * 3, 11);
    PutReference(950, rw, rh, ref);
    const std::vector<u16> img = NoiseImage<u16>((size_t)w * h * 3, 12);
    const Params p = HarmonicParams(0.0f);
    const std::vector<float> table = HarmonicTable(ref, rw, rh, p);
    std::vector<u16> expected = img;
    MP_calcLUTtoImage(w, h, 17, table.data(), 0, expected.data());
    // The expected image comes from building, grading and applying the table by direct calls, so
    // the driver must do the same steps with a table of 17 nodes per axis.
    EXPECT_EQ(RunDriverInPlace(MP_calcPixelColorHarmonic, w, h, img, p), expected);
    // The destination is the input: two buffers holding the same image give the same result.
    std::vector<u16> src = img, dst = img;
    // The driver takes a non-const Params pointer, so it gets a copy and p stays as it was for
    // later use.
    Params q = p;
    EXPECT_EQ(MP_calcPixelColorHarmonic(w, h, src.data(), dst.data(), 6, 6, &q), MP_SUCCESS);
    EXPECT_EQ(dst, expected);
    // The final mix: opacity 50 % mixes the looked-up source with the source.
    const std::vector<u16> half = RunDriver(MP_calcPixelColorHarmonic, w, h, img, HarmonicParams(0.0f, 50.0f));
    for (size_t i = 0; i < half.size(); ++i) {
        // expected holds the result at full opacity, so the 50 % result should be the average of
        // it and the source. The tolerance of 2 samples covers the truncation of both the lookup
        // and the mix.
        const float e = 0.5f * img[i] * MP_SAMPLE_SCALE + 0.5f * expected[i] * MP_SAMPLE_SCALE;
        ASSERT_NEAR(half[i], e * 65535.0f, 2.0f) << i;
    }
}

TEST_F(ColourHarmonic, Contract) {
    // An engine start empties the texture slots: the reference is put back after each.
    auto threads = [](int n) {
        // The order matters: a reference stored before SetThreads would be gone by the time the
        // driver runs.
        SetThreads(n);
        PutReference(950, 9, 7, NoiseImage<u16>(9 * 7 * 3, 2));
    };
    threads(8);
    const int w = 37, h = 150;
    const std::vector<u16> img = NoiseImage<u16>((size_t)w * h * 3, 13);
    // Opacity 80 with a centre region makes the second setting go through the final mix, while the
    // first uses full opacity without a region.
    Params regions = HarmonicParams(0.0f, 80.0f);
    CentreRegion(&regions, 8);
    for (const Params& p : {HarmonicParams(0.0f), regions}) {
        threads(1);
        // The one-thread result is the yardstick for the eight-thread run and for the run on two
        // buffers.
        const std::vector<u16> one = RunDriverInPlace(MP_calcPixelColorHarmonic, w, h, img, p);
        threads(8);
        EXPECT_EQ(RunDriverInPlace(MP_calcPixelColorHarmonic, w, h, img, p), one);
        std::vector<u16> src = img, dst = img;
        Params q = p;
        EXPECT_EQ(MP_calcPixelColorHarmonic(w, h, src.data(), dst.data(), 6, 6, &q), MP_SUCCESS);
        EXPECT_EQ(dst, one) << "two buffers holding the image = in place";
        // Abort before and during the run: the image stays.
        MP_UI_SetAbort(1);
        std::vector<u16> a = img;
        q = p;
        EXPECT_EQ(MP_calcPixelColorHarmonic(w, h, a.data(), a.data(), 6, 6, &q), MP_ABORTED);
        MP_UI_SetAbort(0);
        EXPECT_EQ(a, img);
        // The sink raises the abort flag once progress passes 0.15, so the driver is stopped after
        // it has started and not at its entry.
        MP_SetProgressSink([](int, float f) {
            if (f > 0.15f) MP_UI_SetAbort(1);
        });
        MP_KernelProgressId = 0;
        q = p;
        // The result is stored first so that the abort flag, the sink and the progress id can be
        // reset before the checks and before the next setting runs.
        const int rc = MP_calcPixelColorHarmonic(w, h, a.data(), a.data(), 6, 6, &q);
        MP_UI_SetAbort(0);
        MP_SetProgressSink(nullptr);
        MP_KernelProgressId = -1;
        EXPECT_EQ(rc, MP_ABORTED);
        EXPECT_EQ(a, img);
    }
    // Type 0 reads slot 950, which the last threads(8) call filled.
    ExpectRunsByName("MP_calcPixelColorHarmonic", MP_calcPixelColorHarmonic, HarmonicParams(0.0f));
}
