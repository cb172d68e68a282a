// Erosion, dilation and Doppler: against plain references of their passes, the neutral
// settings, uniform images, panorama columns, the kernel table and the driver contract.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "../filter_byname.h"
#include "../filter_test_util.h"

namespace {

// Panorama mode is global and is cleared both before and after each test. The reference tests end
// on a panorama case and leave it on, so TearDown is what keeps it from reaching later tests.
class NeighbourhoodMorph : public ::testing::Test {
protected:
    void SetUp() override {
        StartEngine(8);
        MP_UI_SetPanoramaMode(0);
    }
    void TearDown() override { MP_UI_SetPanoramaMode(0); }
};

// The radius is in tenths of a pass: 0.25 means 2.5, which is two full passes and one at half
// strength. Opacity is 100 in slot 3.
Params MorphParams(float radius, float sharp = 0.75f) {
    Params p = FilterParams();
    p.p[0][0] = radius;
    p.p[1][0] = sharp;
    DiagonalCurve(&p, 2);
    p.p[3][1] = 100.0f;
    return p;
}

// The slots are laid out as in MorphParams, so MorphCurve reads the curve of either filter and one
// parameter set can drive both. The default quality gives a radius of 3.
Params DopplerParams(float quality = 0.223f, float sharp = 0.3f) {
    Params p = FilterParams();
    p.p[0][0] = quality;
    p.p[1][0] = sharp;
    DiagonalCurve(&p, 2);
    p.p[3][1] = 100.0f;
    return p;
}

// The 14-bit luminance plane of an image.
std::vector<u16> MorphPlane(const std::vector<u16>& img, const Params& p) {
    // Each weight is truncated to 14 bits, so the plane can come out slightly below the float
    // luminance of the same pixel. The references compare the two, and this small gap is part of
    // the result.
    const int wr = (int)(p.lumr * 16384.0f), wg = (int)(p.lumg * 16384.0f), wb = (int)(p.lumb * 16384.0f);
    std::vector<u16> plane(img.size() / 3);
    for (size_t i = 0; i < plane.size(); ++i)
        plane[i] = (u16)(((u32)img[i * 3] * wr + (u32)img[i * 3 + 1] * wg + (u32)img[i * 3 + 2] * wb) >> 14);
    return plane;
}

// The masking curve of slot 2 as the drivers fill it.
std::vector<float> MorphCurve(const Params& p) {
    std::vector<float> lut(65536);
    const float* q = p.p[2];
    // The slot stores six pairs interleaved, while the call takes the six first members and then
    // the six second ones. The table has 65536 entries, so a 16-bit luminance indexes it directly.
    MP_FillSplineLUT(0, 65536, lut.data(), q[0], q[2], q[4], q[6], q[8], q[10], q[1], q[3], q[5], q[7], q[9], q[11]);
    return lut;
}

// The second modulo is for columns left of the image, where % gives a negative result: with w =
// 31, column -1 becomes 30 and column 31 becomes 0.
int MorphCol(int x, int w, bool pano) { return pano ? ((x % w) + w) % w : x; }

// Reference erosion / dilation: n + 1 passes over the whole image, as the filter defines them.
std::vector<u16> ReferenceMorph(const std::vector<u16>& src, int w, int h, const Params& p, bool dilate, bool pano) {
    const float r = p.p[0][0] * 10.0f;
    const int n = (int)r;
    // Higher sharpness makes the weights fall off faster. At 0.75 k is 1.235, so a direct
    // neighbour weighs about 0.29 and a diagonal one about 0.08; at 0 k is 0.5 and they weigh
    // about 0.61 and 0.37.
    const float k = ((p.p[1][0] * 0.98f) * 2.0f + 1.0f) * 0.5f;
    const std::vector<float> curve = MorphCurve(p);
    std::vector<u16> a = src, b(src.size());
    for (int i = 0; i <= n; ++i) {
        // What is left of the radius sets the strength of the pass. For r = 2.5 the passes run at
        // 1, 1 and 0.5; for r = 2 the third runs at 0 and changes nothing.
        const float ri = r - (float)i;
        const float s = ri > 1.0f ? 1.0f : std::clamp(ri, 0.0f, 1.0f);
        // The plane is rebuilt from the previous pass, because the choice of darker or brighter
        // neighbours has to follow the picture as it changes.
        const std::vector<u16> plane = MorphPlane(a, p);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const u16* in = &a[((size_t)y * w + x) * 3];
                const float L = (float)(int)((float)in[0] * p.lumr + (float)in[1] * p.lumg + (float)in[2] * p.lumb);
                float sw = 0, sc[3] = {0, 0, 0};
                for (int yy = std::max(0, y - 1); yy <= std::min(h - 1, y + 1); ++yy) {
                    // Only columns wrap in panorama mode; rows are always cut off at the top and
                    // bottom.
                    const int xa = pano ? x - 1 : std::max(0, x - 1), xb = pano ? x + 1 : std::min(w - 1, x + 1);
                    for (int xx = xa; xx <= xb; ++xx) {
                        const int col = MorphCol(xx, w, pano);
                        const float pv = plane[(size_t)yy * w + col];
                        // The comparison is strict, so equal neighbours are left out. The centre
                        // takes part only when truncation puts its plane value on the right side
                        // of L.
                        if (dilate ? !(pv > L) : !(pv < L)) continue;
                        // The distance uses the unwrapped column, so a neighbour across the
                        // panorama seam still counts as one step away.
                        const int dx = xx - x, dy = yy - y;
                        const float wt = expf(-(float)(dx * dx + dy * dy) * k);
                        const u16* q = &a[((size_t)yy * w + col) * 3];
                        sw += wt;
                        for (int ch = 0; ch < 3; ++ch) sc[ch] += (float)q[ch] * wt;
                    }
                }
                u16* out = &b[((size_t)y * w + x) * 3];
                for (int ch = 0; ch < 3; ++ch) {
                    // With no darker (or brighter) neighbour there is nothing to average. The
                    // sample is copied exactly, which also avoids dividing by a zero weight.
                    if (!(sw > 0)) {
                        out[ch] = in[ch];
                        continue;
                    }
                    const float cv = curve[(int)L];
                    const float v = (float)in[ch];
                    // Two blends are nested: the curve value mixes the pixel with the neighbours'
                    // mean, then s mixes that with the pixel again. The tests demand equal bits,
                    // so regrouping this float expression can break them.
                    out[ch] = (u16)(((1.0f - cv) * v + sc[ch] * (cv / sw)) * s + (1.0f - s) * v);
                }
            }
        // Results go to b and are copied over only when the pass is complete, so no pixel sees a
        // neighbour already changed in the same pass.
        a = b;
    }
    return b;
}

// Reference Doppler (fast path).
std::vector<u16> ReferenceDoppler(const std::vector<u16>& src, int w, int h, const Params& p, bool pano) {
    const int q = (int)(p.p[0][0] * 9.0f + 1.01f);
    // Only the window is limited to 20; sigma below still uses the full q. Quality 3 gives q = 28,
    // so at sharpness 0.5 sigma is 21 with a window radius of 20.
    const int rho = std::clamp(q, 0, 20);
    const float sigma = (p.p[1][0] * 0.5f + 0.5f) * (float)q;
    // g mixes a Gaussian with a flat weight. Sharpness 0 gives g = 0, where each pixel of the
    // window counts the same whatever its distance; sharpness 1 gives the pure Gaussian.
    const float g = powf(p.p[1][0], 0.75f);
    const std::vector<float> curve = MorphCurve(p);
    const std::vector<u16> plane = MorphPlane(src, p);
    std::vector<u16> out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const u16* in = &src[((size_t)y * w + x) * 3];
            const float o[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            const int L = (int)((o[0] * p.lumr + o[1] * p.lumg + o[2] * p.lumb) * 65535.0f);
            float sw = 0, sc[3] = {0, 0, 0};
            for (int yy = std::max(0, y - rho); yy <= std::min(h - 1, y + rho); ++yy) {
                const int xa = pano ? x - rho : std::max(0, x - rho), xb = pano ? x + rho : std::min(w - 1, x + rho);
                for (int xx = xa; xx <= xb; ++xx) {
                    const int col = MorphCol(xx, w, pano);
                    const int d = std::abs((int)plane[(size_t)yy * w + col] - L);
                    if (d == 0) continue;
                    const int dx = xx - x, dy = yy - y;
                    // The weight grows with the difference in luminance, so the neighbours least
                    // like the pixel pull hardest. A pixel of equal luminance weighs nothing.
                    const float wt = (float)d * (expf(-(float)(dx * dx + dy * dy) / (sigma * sigma)) * g + (1.0f - g));
                    const u16* s = &src[((size_t)yy * w + col) * 3];
                    sw += wt;
                    for (int ch = 0; ch < 3; ++ch) sc[ch] += (float)s[ch] * wt;
                }
            }
            // The mask keeps the index inside the 65536 entries of the table.
            const float cv = curve[L & 0xFFFF];
            for (int ch = 0; ch < 3; ++ch) {
                // If no neighbour differs, the weight sum is 0 and the pixel stands in for the
                // mean. Otherwise the scale to the 0 to 1 range is folded into the division, and
                // that grouping affects the last bit.
                const float m = sw > 0 ? sc[ch] * (MP_SAMPLE_SCALE / sw) : o[ch];
                out[((size_t)y * w + x) * 3 + ch] = (u16)(((1.0f - cv) * o[ch] + cv * m) * 65535.0f);
            }
        }
    return out;
}

TEST_F(NeighbourhoodMorph, RadiusZeroReturnsTheSourceExactly) {
    const int w = 29, h = 17;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 3);
    for (FilterDriver d : {MP_calcPixelErode, MP_calcPixelDilate}) {
        int rc = 1;
        // Radius 0 still runs one pass, at strength 0. It multiplies the filtered part by 0 and
        // the source by 1, and a float holds any 16-bit value exactly, so equality can be
        // demanded.
        EXPECT_EQ(RunDriver(d, w, h, src, MorphParams(0.0f), &rc), src);
        EXPECT_EQ(rc, MP_SUCCESS);
    }
}

TEST_F(NeighbourhoodMorph, PassesMatchTheReference) {
    const int w = 31, h = 90;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 11);
    // The radii cover whole and fractional pass counts: 0.2 ends on a pass of strength 0, 0.25 on
    // one of 0.5 and 0.37 on one of about 0.7.
    struct Case {
        float radius, sharp;
        bool pano;
    } cases[] = {{0.1f, 0.75f, false}, {0.25f, 0.75f, false}, {0.2f, 0.0f, false}, {0.1f, 1.0f, true}, {0.37f, 0.5f, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "radius " << k.radius << " pano " << k.pano);
        MP_UI_SetPanoramaMode(k.pano ? 1 : 0);
        const Params p = MorphParams(k.radius, k.sharp);
        EXPECT_EQ(RunDriver(MP_calcPixelErode, w, h, src, p), ReferenceMorph(src, w, h, p, false, k.pano));
        EXPECT_EQ(RunDriver(MP_calcPixelDilate, w, h, src, p), ReferenceMorph(src, w, h, p, true, k.pano));
    }
}

TEST_F(NeighbourhoodMorph, ErosionDarkensAndDilationBrightensAnEdge) {
    // A bright square on a dark ground: erosion pulls dark into the square's rim, dilation
    // pushes bright into the ground beside it.
    const int w = 20, h = 20;
    std::vector<u16> src = Uniform(w, h, 5000, 5000, 5000);
    for (int y = 6; y < 14; ++y)
        for (int x = 6; x < 14; ++x)
            for (int ch = 0; ch < 3; ++ch) src[((size_t)y * w + x) * 3 + ch] = 60000;
    // Radius 0.1 amounts to a single full pass, and the flat curve of 1 applies it fully at each
    // brightness. The effect reaches just one pixel from the edge.
    Params p = MorphParams(0.1f);
    FlatCurve(&p, 2, 1.0f);
    const std::vector<u16> er = RunDriver(MP_calcPixelErode, w, h, src, p);
    const std::vector<u16> di = RunDriver(MP_calcPixelDilate, w, h, src, p);
    // Row 6 is the top row of the square and row 5 the ground above it. Under erosion the rim sees
    // three dark neighbours and drops to about 5000; under dilation the ground beside it rises to
    // about 60000.
    const size_t rim = ((size_t)6 * w + 10) * 3, beside = ((size_t)5 * w + 10) * 3;
    EXPECT_LT(er[rim], 60000 - 1000);
    EXPECT_LE(std::abs((int)er[beside] - 5000), 1);
    EXPECT_GT(di[beside], 5000 + 1000);
    EXPECT_LE(std::abs((int)di[rim] - 60000), 1);
}

TEST_F(NeighbourhoodMorph, UniformImagesAndZeroCurvesStayWithinOneUnit) {
    const int w = 23, h = 19;
    const std::vector<u16> flat = Uniform(w, h, 40000, 20000, 9000);
    const std::vector<u16> noise = NoiseImage<u16>((size_t)w * h * 3, 21);
    Params zero = MorphParams(0.3f);
    FlatCurve(&zero, 2, 0.0f);
    Params dz = DopplerParams(0.5f);
    FlatCurve(&dz, 2, 0.0f);
    for (FilterDriver d : {MP_calcPixelErode, MP_calcPixelDilate}) {
        // A flat image may still move by one unit: where the truncated plane lies below the float
        // luminance, erosion averages equal samples, and the result is rounded.
        EXPECT_LE(MaxDiff(RunDriver(d, w, h, flat, MorphParams(0.3f)), flat), 1);
        EXPECT_LE(MaxDiff(RunDriver(d, w, h, noise, zero), noise), 1);
    }
    EXPECT_LE(MaxDiff(RunDriver(MP_calcPixelDoppler, w, h, flat, DopplerParams(1.0f, 1.0f)), flat), 1);
    // With the curve at 0 the neighbours' mean drops out, and what remains is the conversion to
    // float and back, so the round trip must match exactly.
    EXPECT_EQ(RunDriver(MP_calcPixelDoppler, w, h, noise, dz), RoundTrip(noise));
}

TEST_F(NeighbourhoodMorph, DopplerMatchesTheReference) {
    const int w = 33, h = 70;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 13);
    struct Case {
        float quality, sharp;
        bool pano;
    } cases[] = {{0.0f, 0.3f, false}, {0.223f, 0.3f, false}, {0.223f, 0.0f, true}, {1.0f, 1.0f, false},
                 {3.0f, 0.5f, true}};  // the last gives q 28, a table radius of 20
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "quality " << k.quality << " pano " << k.pano);
        MP_UI_SetPanoramaMode(k.pano ? 1 : 0);
        const Params p = DopplerParams(k.quality, k.sharp);
        EXPECT_EQ(RunDriver(MP_calcPixelDoppler, w, h, src, p), ReferenceDoppler(src, w, h, p, k.pano));
    }
}

TEST_F(NeighbourhoodMorph, DopplerRepeatsAnEdgeOnlyWithinItsRadius) {
    const int w = 40, h = 8;
    std::vector<u16> src = Uniform(w, h, 10000, 10000, 10000);
    for (int y = 0; y < h; ++y)
        for (int x = 20; x < w; ++x)
            for (int ch = 0; ch < 3; ++ch) src[((size_t)y * w + x) * 3 + ch] = 50000;
    Params p = DopplerParams(0.223f);  // q = 3
    // At a curve value of 0.5 the pixels beside the edge land near 30000, halfway between 10000
    // and 50000. Only columns 17 to 22 have the other side within radius 3, so columns 10 and 30
    // must stay.
    FlatCurve(&p, 2, 0.5f);
    const std::vector<u16> out = RunDriver(MP_calcPixelDoppler, w, h, src, p);
    const auto at = [&](int x) { return (int)out[((size_t)4 * w + x) * 3]; };
    EXPECT_GT(at(19), 10000 + 5000);
    EXPECT_LT(at(20), 50000 - 5000);
    EXPECT_LE(std::abs(at(10) - 10000), 1);
    EXPECT_LE(std::abs(at(30) - 50000), 1);
}

TEST_F(NeighbourhoodMorph, RegionsLeaveUncoveredPixelsAtTheSource) {
    const int w = 40, h = 30;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 8);
    for (FilterDriver d : {MP_calcPixelErode, MP_calcPixelDilate, MP_calcPixelDoppler}) {
        Params p = d == MP_calcPixelDoppler ? DopplerParams() : MorphParams(0.2f);
        p.geometry_needed = 1;
        CentreRegion(&p, 4);
        const std::vector<u16> out = RunDriver(d, w, h, src, p);
        const std::vector<u16> rt = RoundTrip(src);
        for (int ch = 0; ch < 3; ++ch) EXPECT_EQ(out[ch], rt[ch]);
        // Pixel (20, 15) is the middle of the 40 x 30 image, which the region covers; pixel 0
        // above is a corner outside it. All three samples are compared together, so a change in
        // one channel is enough.
        const size_t c = ((size_t)15 * w + 20) * 3;
        EXPECT_NE(std::vector<u16>(out.begin() + c, out.begin() + c + 3), std::vector<u16>(src.begin() + c, src.begin() + c + 3));
    }
}

TEST_F(NeighbourhoodMorph, KernelTableAndContract) {
    ExpectRunsByName("MP_calcPixelErode", MP_calcPixelErode, MorphParams(0.25f));
    ExpectRunsByName("MP_calcPixelDilate", MP_calcPixelDilate, MorphParams(0.25f));
    ExpectRunsByName("MP_calcPixelDoppler", MP_calcPixelDoppler, DopplerParams());
    ExpectDriverContract(MP_calcPixelErode, MorphParams(0.25f));
    ExpectDriverContract(MP_calcPixelDilate, MorphParams(0.25f));
    ExpectDriverContract(MP_calcPixelDoppler, DopplerParams());
    Params blended = MorphParams(0.15f);
    blended.p[3][0] = 3.0f;
    blended.p[3][1] = 60.0f;
    ExpectDriverContract(MP_calcPixelErode, blended);
    // Doppler reads the same set through its own formulas: the radius of 0.15 becomes a quality
    // giving q = 2. An opacity of 60 puts both filters through the contract with blending.
    ExpectDriverContract(MP_calcPixelDoppler, blended);
}

}  // namespace
