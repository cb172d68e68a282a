/*
 * Runs the Gauss, aura, local contrast, edge-preserving and bloom drivers on small synthetic
 * pictures. A builder fills a Params record, a driver turns the picture into an output, and the
 * output is compared with the source, with a value worked out by hand or with a second run through
 * another code path. For the disc-based filters the builder must call MP_CalcCircularKernelRows
 * after the radius is known, because the rows are stored in the record. Panorama mode and the
 * grouped-sum switches are global: the fixture resets the first after each test, while the tests
 * that use a switch leave it on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "../filter_test_util.h"
#include "filters/smooth/mp_smooth.h"

namespace {

class Smooth : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
    // Done here and not at the end of a test body, because a failed ASSERT returns early and would
    // leave the wrapping on for the next test.
    void TearDown() override { MP_UI_SetPanoramaMode(0); }
};

// The opacity is element 1 of the slot after the last setting: slot 1 here, slot 3 in Aura and
// Contrast. Below 100 the result is mixed with the source.
Params Gauss(float radius, float opacity = 100.0f) {
    Params p = FilterParams();
    p.p[0][0] = radius;
    p.p[1][1] = opacity;
    return p;
}

// Opacity is fixed at 100; a test that wants mixing overwrites p[3][1] afterwards.
Params Aura(float radius, float intensity, float darken) {
    Params p = FilterParams();
    p.p[0][0] = radius;
    p.p[1][0] = intensity;
    p.p[2][0] = darken;
    p.p[3][1] = 100.0f;
    return p;
}

// The rows are computed last, from the radius in pixels: 0.03 gives 15 before the multiplier.
// Whoever changes unit_kernel_multiplier or the radius in the returned record has to compute them
// again.
Params Contrast(float radius, float strength, float psf = 1.0f) {
    Params p = FilterParams();
    p.previewscalingfactor = psf;
    p.p[0][0] = radius;
    p.p[1][0] = strength;
    FlatCurve(&p, 2, 1.0f);
    p.p[3][1] = 100.0f;
    MP_CalcCircularKernelRows((int)(radius * 500.0f * psf * p.unit_kernel_multiplier), &p);
    return p;
}

// Binds the leading argument to 4, which gives the function the signature that RunDriver and
// ExpectDriverContract take.
int AuraDriver(int w, int h, u16* s, u16* d, int sb, int db, Params* p) {
    return MP_calcPixelGaussAura(4, w, h, s, d, sb, db, p);
}

}  // namespace

TEST_F(Smooth, GaussBelowFourPixelsKeepsTheImage) {
    const int w = 30, h = 20;  // radius 0.1 of 20 px is below 4
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 1);
    EXPECT_EQ(RunDriver(MP_calcPixelGaussSmooth, w, h, src, Gauss(0.1f)), src);
    // Mixing the picture with an unchanged copy of itself must give it back; one unit is allowed
    // for rounding, whereas full opacity has to match exactly.
    const std::vector<u16> half = RunDriver(MP_calcPixelGaussSmooth, w, h, src, Gauss(0.1f, 50.0f));
    EXPECT_LE(MaxDiff(half, src), 1);
}

TEST_F(Smooth, GaussBlursAndMixesByOpacity) {
    const int w = 64, h = 48;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 2);
    const std::vector<u16> blur = RunDriver(MP_calcPixelGaussSmooth, w, h, src, Gauss(0.6f));
    EXPECT_GT(MaxDiff(blur, src), 10000);
    const std::vector<u16> half = RunDriver(MP_calcPixelGaussSmooth, w, h, src, Gauss(0.6f, 50.0f));
    // A step of 7 shares no factor with the three channels, so the samples checked go through all
    // of them in turn.
    for (size_t i = 0; i < src.size(); i += 7)
        ASSERT_NEAR(half[i], (src[i] + blur[i]) / 2.0f, 1.5f) << i;
}

// Equal channels carry no colour, so smoothing the colour has nothing to change. The grey level
// itself is noise, so any smoothing of the lightness would show as a large difference.
TEST_F(Smooth, GaussColourKeepsLightnessOnGrey) {
    const int w = 40, h = 30;
    std::vector<u16> grey((size_t)w * h * 3);
    const std::vector<u16> noise = NoiseImage<u16>((size_t)w * h, 3);
    for (size_t i = 0; i < noise.size(); ++i) grey[3 * i] = grey[3 * i + 1] = grey[3 * i + 2] = noise[i];
    const std::vector<u16> out = RunDriver(MP_calcPixelGaussSaturationSmooth, w, h, grey, Gauss(0.5f));
    EXPECT_LE(MaxDiff(out, grey), 1);
}

TEST_F(Smooth, GaussContract) {
    ExpectDriverContract(MP_calcPixelGaussSmooth, Gauss(0.5f), 60, 150);
    ExpectDriverContract(MP_calcPixelGaussSmooth, Gauss(0.5f, 60.0f), 60, 150);
    Params p = Gauss(0.5f);
    CentreRegion(&p, 2);
    ExpectDriverContract(MP_calcPixelGaussSaturationSmooth, p, 60, 150);
}

// With intensity and darkening at 0 just the float conversion and the final black and white
// stretch remain, and both can be rebuilt outside the driver.
TEST_F(Smooth, AuraNeutralIsTheStretchedSource) {
    const int w = 40, h = 30;
    std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 4, 40000);
    // Lifts the samples away from 0, which gives the automatic black point a distance to stretch.
    for (auto& v : src) v = (u16)(v + 10000);
    Params p = Aura(0.3f, 0.0f, 0.0f);
    const Params before = p;
    const std::vector<u16> out = RunDriver(AuraDriver, w, h, src, p);
    // By hand: the source through the float round trip, then the automatic black/white point.
    std::vector<u16> ref = src;
    // The cast truncates, so a product that lands just below a whole number loses one unit; the
    // reference has to go through the same step.
    for (auto& v : ref) v = (u16)(v * 1.5259022e-5f * 65535.0f);
    Params bw = FilterParams();
    bw.p[0][1] = 100.0f;
    // Must run before the stretch, which gets its limits through lummin and lummax of the same
    // record.
    MP_MT_CalcLuminanceMinMax((float)w, (float)h, ref.data(), &bw.lummin, &bw.lummax);
    ASSERT_EQ(MP_calcPixelautomaticbwpoint(w, h, ref.data(), ref.data(), 6, 6, &bw), MP_SUCCESS);
    EXPECT_LE(MaxDiff(out, ref), 1);
    // The caller's record is left as it was: a second run gives the same picture.
    Params q = p;
    std::vector<u16> a = src, b = src;
    ASSERT_EQ(MP_calcPixelGaussAura(4, w, h, a.data(), a.data(), 6, 6, &q), MP_SUCCESS);
    // The byte comparison covers the whole record, so luminance limits written back into it would
    // show up too.
    EXPECT_EQ(std::memcmp(&q, &before, sizeof(Params)), 0);
    ASSERT_EQ(MP_calcPixelGaussAura(4, w, h, b.data(), b.data(), 6, 6, &q), MP_SUCCESS);
    EXPECT_EQ(a, b);
}

TEST_F(Smooth, AuraBuffersAndContract) {
    const int w = 30, h = 20;
    std::vector<u16> img = NoiseImage<u16>((size_t)w * h * 3, 5);
    const std::vector<u16> before = img;
    Params p = Aura(0.4f, 0.6f, 0.3f);
    std::vector<u16> blurred(img.size()), temp(img.size());
    // The missing buffer must be noticed before the first write: source and destination are the
    // same memory here, so even a partial run would alter img.
    EXPECT_EQ(MP_GaussAuraWithBuffers(2, w, h, img.data(), img.data(), 6, 6, &p, nullptr, temp.data()), MP_OUTOFMEMORY);
    EXPECT_EQ(img, before);
    EXPECT_EQ(MP_GaussAuraWithBuffers(2, w, h, img.data(), img.data(), 6, 6, &p, blurred.data(), temp.data()),
              MP_SUCCESS);
    EXPECT_NE(img, before);
    ExpectDriverContract(AuraDriver, Aura(0.4f, 0.6f, 0.3f), 50, 150);
    // Full intensity without darkening, mixed at 70 and limited to a region, to complement the
    // plain full-opacity run above.
    Params r = Aura(0.4f, 1.0f, 0.0f);
    r.p[3][1] = 70.0f;
    CentreRegion(&r, 4);
    ExpectDriverContract(AuraDriver, r, 50, 150);
}

TEST_F(Smooth, LocalContrastOnAUniformImageOnlyScales) {
    const int w = 24, h = 18;
    const std::vector<u16> src = Uniform(w, h, 30000, 20000, 10000);
    Params p = Contrast(0.02f, 0.5f);
    const std::vector<u16> out = RunDriver(MP_calcPixelLocalContrast, w, h, src, p);
    // Texture mask 26113 everywhere (normalising leaves a flat mask alone), d = 0: only the
    // scaling m x c / (c + 65.536) + (1 - m) applies.
    const int c = (30000 * (int)(0.2125f * 16384) + 20000 * (int)(0.7154f * 16384) + 10000 * (int)(0.0721f * 16384)) >> 14;
    // m is the flat mask value 26113 brought to the range 0 to 1, about 0.398.
    const float m = 26113.0f * 1.0f * 1.5259022e-5f;
    // The luminance c is 350660000 >> 14 = 21402, so the quotient is about 0.99695 and F about
    // 0.99878. The first channel therefore goes from 30000 to 29963.
    const float F = ((float)c / ((float)c + 65.536f)) * m + (1.0f - m);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(out[k], (u16)(src[k] * F), 2) << k;
    // The last pixel equals the first, so opposite corners of the border treat their cut-off discs
    // alike.
    EXPECT_EQ(out[3 * (w * h - 1)], out[0]);
}

TEST_F(Smooth, LocalContrastRaisesEdges) {
    const int w = 40, h = 30;
    std::vector<u16> src = Uniform(w, h, 20000, 20000, 20000);
    for (int y = 0; y < h; ++y)
        for (int x = w / 2; x < w; ++x)
            for (int k = 0; k < 3; ++k) src[((size_t)y * w + x) * 3 + k] = 40000;
    const std::vector<u16> out = RunDriver(MP_calcPixelLocalContrast, w, h, src, Contrast(0.05f, 1.0f));
    // The two pixels of row 15 that touch the step, columns 19 and 20.
    const size_t dark = ((size_t)15 * w + w / 2 - 1) * 3, light = ((size_t)15 * w + w / 2) * 3;
    EXPECT_LT(out[dark], 20000);
    // The light side is the telling one: the scaling seen on a uniform image can only lower a
    // sample, so a value above 40000 has to come from the local difference.
    EXPECT_GT(out[light], 40000);
}

TEST_F(Smooth, LocalContrastContract) {
    ExpectDriverContract(MP_calcPixelLocalContrast, Contrast(0.03f, 0.7f), 45, 150);
    Params p = Contrast(0.03f, 0.1f);
    p.p[3][1] = 80.0f;
    CentreRegion(&p, 4);
    ExpectDriverContract(MP_calcPixelLocalContrast, p, 45, 150);
}

TEST_F(Smooth, LocalContrastLargestRadiusOnANarrowPanorama) {
    // Radius 500 on an image narrower than the disc: the columns wrap with a true modulo.
    MP_UI_SetPanoramaMode(1);
    Params p = Contrast(1.0f, 0.8f);
    p.unit_kernel_multiplier = 1.0f;
    p.cpu_loopstep_mulitplier = 0.0f;  // clamped to 1
    p.loopstep = 0;                     // the step is clamped to at least 1
    // Contrast computed the rows with the earlier multiplier, so they are computed again for the
    // full 500 pixels.
    MP_CalcCircularKernelRows(500, &p);
    ExpectDriverContract(MP_calcPixelLocalContrast, p, 7, 70);
}

TEST_F(Smooth, LocalContrastGroupedDiscsEqualPerPixelDiscs) {
    // A textured image wide enough for an inner column zone; the grouped discs must give the
    // per-pixel result sample for sample, for the simple and the full worker, at step 1 and 3.
    const int w = 97, h = 41;
    std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 11);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((x / 7 + y / 5) % 2)
                for (int k = 0; k < 3; ++k) src[((size_t)y * w + x) * 3 + k] /= 3;
    struct Case {
        float radius, strength, opacity, loopMultiplier;
    };
    // Opacity 70 selects the full worker, 100 the simple one; the last field changes the step
    // through cpu_loopstep_mulitplier.
    for (const Case& cs : {Case{0.04f, 0.9f, 100.0f, 100.0f}, Case{0.06f, 0.6f, 70.0f, 4.0f},
                           Case{0.02f, 0.3f, 100.0f, 1.0f}}) {
        Params p = Contrast(cs.radius, cs.strength);
        p.p[3][1] = cs.opacity;
        p.cpu_loopstep_mulitplier = cs.loopMultiplier;
        // The per-pixel run comes first and the switch ends on true, which is the state the later
        // tests start from, as the fixture does not reset it.
        MP_LocalContrastGroupedDiscs = false;
        const std::vector<u16> ref = RunDriver(MP_calcPixelLocalContrast, w, h, src, p);
        MP_LocalContrastGroupedDiscs = true;
        const std::vector<u16> out = RunDriver(MP_calcPixelLocalContrast, w, h, src, p);
        // Guards against an empty success: had the filter left the picture alone, both runs would
        // agree without any disc being summed.
        EXPECT_NE(ref, src) << cs.radius;
        EXPECT_EQ(out, ref) << cs.radius << " " << cs.opacity;
    }
}

TEST_F(Smooth, LocalContrastWithBuffersNeedsItsBuffers) {
    const int w = 20, h = 12;
    std::vector<u16> img = NoiseImage<u16>((size_t)w * h * 3, 7);
    const std::vector<u16> before = img;
    // The mask holds one value per pixel, the other two buffers three.
    std::vector<u16> mask((size_t)w * h), pre(img.size()), dn(img.size());
    Params p = Contrast(0.03f, 0.8f);
    EXPECT_EQ(MP_LocalContrastWithBuffers(w, h, img.data(), img.data(), 6, 6, &p, nullptr, pre.data(), dn.data()),
              MP_OUTOFMEMORY);
    EXPECT_EQ(MP_LocalContrastWithBuffers(w, h, img.data(), img.data(), 6, 6, &p, mask.data(), pre.data(), nullptr),
              MP_OUTOFMEMORY);
    EXPECT_EQ(img, before);
    // The driver that gets no buffers from the caller supplies the reference, so both entry points
    // must agree exactly, although the second one works in place.
    std::vector<u16> ref = RunDriver(MP_calcPixelLocalContrast, w, h, before, p);
    Params q = p;
    ASSERT_EQ(MP_LocalContrastWithBuffers(w, h, img.data(), img.data(), 6, 6, &q, mask.data(), pre.data(), dn.data()),
              MP_SUCCESS);
    EXPECT_EQ(img, ref);
}

TEST_F(Smooth, EdgePreservingGroupedSumsEqualPerPixelSums) {
    // As for local contrast: the inner column zone summed four pixels at a time must give the
    // per-pixel result sample for sample (simple and full worker, step 1 and above).
    const int w = 93, h = 37;
    std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 5);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((x / 6 + y / 4) % 2)
                for (int k = 0; k < 3; ++k) src[((size_t)y * w + x) * 3 + k] /= 4;
    struct Case {
        float radius, sharp, opacity, loopMultiplier;
    };
    for (const Case& cs : {Case{0.04f, 0.25f, 100.0f, 100.0f}, Case{0.06f, 0.6f, 60.0f, 4.0f},
                           Case{0.03f, 0.1f, 100.0f, 1.0f}}) {
        Params p = FilterParams();
        p.p[0][0] = cs.radius;
        p.p[1][0] = cs.sharp;
        FlatCurve(&p, 2, 1.0f);
        p.p[3][1] = cs.opacity;
        p.cpu_loopstep_mulitplier = cs.loopMultiplier;
        // Needed after the radius is set, since this record is built without Contrast.
        MP_CalcCircularKernelRows((int)(cs.radius * 500.0f * p.unit_kernel_multiplier), &p);
        MP_ImageSmoothGroupedSums = false;
        const std::vector<u16> ref = RunDriver(MP_calcPixelImageSmooth, w, h, src, p);
        MP_ImageSmoothGroupedSums = true;
        const std::vector<u16> out = RunDriver(MP_calcPixelImageSmooth, w, h, src, p);
        EXPECT_NE(ref, src) << cs.radius;
        EXPECT_EQ(out, ref) << cs.radius << " " << cs.opacity;
    }
}

TEST_F(Smooth, EdgePreservingSmoothingTable) {
    const int w = 30, h = 20;
    auto params = [](float radius, float sharp, float curve) {
        Params p = FilterParams();
        p.previewscalingfactor = 0.1f;
        p.p[0][0] = radius;
        p.p[1][0] = sharp;
        FlatCurve(&p, 2, curve);
        p.p[3][1] = 100.0f;
        // 0.5 * 500 * 0.1 * 0.5 = 12.5, so 12 pixels. The 0.1 repeats previewscalingfactor, and a
        // change to one has to be made to the other.
        MP_CalcCircularKernelRows((int)(radius * 500.0f * 0.1f * 0.5f), &p);
        return p;
    };
    const std::vector<u16> flat = Uniform(w, h, 30000, 20000, 10000);
    // A weighted mean of equal samples is that sample, whatever the weights; one unit is left for
    // rounding.
    EXPECT_LE(MaxDiff(RunDriver(MP_calcPixelImageSmooth, w, h, flat, params(0.5f, 0.5f, 1.0f)), flat), 1);
    const std::vector<u16> noise = NoiseImage<u16>((size_t)w * h * 3, 6);
    // A curve at 0 switches the effect off, and the source must then come back exactly.
    EXPECT_EQ(RunDriver(MP_calcPixelImageSmooth, w, h, noise, params(0.5f, 0.5f, 0.0f)), noise);
    // A noisy flat area is smoothed more at "weich" than at "scharf".
    std::vector<u16> grainy = Uniform(w, h, 30000, 30000, 30000);
    const std::vector<u16> n2 = NoiseImage<u16>(grainy.size(), 9, 2000);
    // Subtracting 1000 centres the noise of amplitude 2000 on 30000, the level of ref.
    for (size_t i = 0; i < grainy.size(); ++i) grainy[i] = (u16)(grainy[i] - 1000 + n2[i]);
    const std::vector<u16> ref = Uniform(w, h, 30000, 30000, 30000);
    // p[1][0] = 1 is the soft end and 0 the sharp end. The largest deviation from the flat level
    // measures how much noise is left.
    EXPECT_LT(MaxDiff(RunDriver(MP_calcPixelImageSmooth, w, h, grainy, params(0.5f, 1.0f, 1.0f)), ref),
              MaxDiff(RunDriver(MP_calcPixelImageSmooth, w, h, grainy, params(0.5f, 0.0f, 1.0f)), ref));
    ExpectDriverContract(MP_calcPixelImageSmooth, params(0.5f, 0.5f, 1.0f), 45, 150);
}

TEST_F(Smooth, EdgePreservingSmoothingAtTheLargestRadius) {
    // Radius 500: the odd half-width 501 reaches past the 1001-wide weight table; on a narrow
    // panorama the columns wrap more than once. An empty support keeps the source pixel.
    Params p = FilterParams();
    p.p[0][0] = 1.0f;
    p.p[1][0] = 1.0f;
    p.unit_kernel_multiplier = 1.0f;
    FlatCurve(&p, 2, 1.0f);
    p.p[3][1] = 100.0f;
    MP_CalcCircularKernelRows(500, &p);
    ExpectDriverContract(MP_calcPixelImageSmooth, p, 9, 70);
    MP_UI_SetPanoramaMode(1);
    ExpectDriverContract(MP_calcPixelImageSmooth, p, 9, 70);
    // The sparse case relies on plain borders: with wrapping, column 0 could find samples at the
    // far side of the picture.
    MP_UI_SetPanoramaMode(0);
    Params sparse = FilterParams();
    sparse.loopstep = 3;  // step 3 with the smallest radius: first columns have no sample
    sparse.p[1][0] = 1.0f;
    FlatCurve(&sparse, 2, 1.0f);
    sparse.p[3][1] = 100.0f;
    // One pixel is less than the step of 3, which is how a pixel can end up without a sample. The
    // rows are set directly and do not follow from p[0][0].
    MP_CalcCircularKernelRows(1, &sparse);
    const std::vector<u16> src = NoiseImage<u16>(10 * 6 * 3, 4);
    int rc = 1;
    const std::vector<u16> out = RunDriver(MP_calcPixelImageSmooth, 10, 6, src, sparse, &rc);
    ASSERT_EQ(rc, MP_SUCCESS);
    for (int y = 0; y < 6; ++y)  // column 0 has no sample within the step grid
        for (int k = 0; k < 3; ++k) EXPECT_EQ(out[(size_t)y * 10 * 3 + k], src[(size_t)y * 10 * 3 + k]) << y;
}

TEST_F(Smooth, BloomTable) {
    const int w = 30, h = 20;
    auto params = [](float strength, float temperature) {
        Params p = FilterParams();
        p.previewscalingfactor = 0.1f;
        p.p[0][0] = 0.5f;
        p.p[1][0] = strength;
        p.p[2][0] = temperature;
        FlatCurve(&p, 3, 1.0f);
        p.p[4][1] = 100.0f;
        MP_CalcCircularKernelRows((int)(0.5f * 500.0f * 0.1f * 0.5f), &p);
        return p;
    };
    const std::vector<u16> noise = NoiseImage<u16>((size_t)w * h * 3, 6);
    // At strength 0 no glow is added, so the source returns within rounding.
    EXPECT_LE(MaxDiff(RunDriver(MP_calcPixelImageBloom, w, h, noise, params(0.0f, 0.387097f)), noise), 1);
    // A black pixel beside bright ones receives the neighbourhood's glow.
    std::vector<u16> img = Uniform(w, h, 50000, 50000, 50000);
    const size_t c = ((size_t)10 * w + 15) * 3;
    img[c] = img[c + 1] = img[c + 2] = 0;
    const std::vector<u16> out = RunDriver(MP_calcPixelImageBloom, w, h, img, params(1.0f, 0.387097f));
    // The pixel started at 0, so whatever it holds now was gathered from its bright neighbours.
    EXPECT_GT(out[c], 1000);
    // Warm against cold temperature: more red than blue, and the other way round.
    const std::vector<u16> grey = Uniform(w, h, 30000, 30000, 30000);
    // On a grey picture the channels start equal, so a gap between red and blue can come from the
    // temperature alone.
    const std::vector<u16> warm = RunDriver(MP_calcPixelImageBloom, w, h, grey, params(1.0f, 1.0f));
    const std::vector<u16> cold = RunDriver(MP_calcPixelImageBloom, w, h, grey, params(1.0f, 0.0f));
    EXPECT_GT(warm[0], warm[2]);
    EXPECT_LT(cold[0], cold[2]);
    ExpectDriverContract(MP_calcPixelImageBloom, params(0.7f, 0.5f), 45, 150);
    // The contract is repeated with wrapping columns; TearDown switches the mode off again.
    MP_UI_SetPanoramaMode(1);
    ExpectDriverContract(MP_calcPixelImageBloom, params(0.7f, 0.5f), 45, 150);
}
