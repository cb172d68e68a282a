// Focus and tilt shift: each against a plain per-pixel evaluation of its definition, the sharp
// centre and line, coinciding line points, the radius and step limits, the kernel table and the
// driver contract.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../filter_byname.h"
#include "../filter_test_util.h"

namespace {

// Tests the focus and tilt-shift drivers against slow per-pixel references written out in this
// file. The parameter builders set the sliders and the kernel rows. The references take the radius
// and step from the same sliders, walk the same neighbourhood, and blend the blurred value with
// the source by distance from a centre or a line. Driver and reference may differ by one unit,
// because results are truncated to integers. The other tests need no reference for the blur: they
// check pixels that must stay sharp, compare two driver runs, or call the shared contract helpers.
class FocusTiltShift : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
};

// Radius slider v with the kernel rows of its unrounded radius.
void FocusTiltRadius(Params* p, float v) {
    p->p[0][0] = v;
    // The product reads both scaling factors now, so a test that changes either one afterwards has
    // to rebuild the rows, or they no longer match the radius in use.
    MP_CalcCircularKernelRows((int)(v * 500.0f * p->previewscalingfactor * p->unit_kernel_multiplier), p);
}

// Slot 3 holds the mix, with the opacity in its second value; 100 selects the fast path that the
// reference describes.
Params FocusParams(float blur, float zone = 0.5f, float cx = 0.5f, float cy = 0.5f) {
    Params p = FilterParams();
    FocusTiltRadius(&p, blur);
    p.p[1][0] = zone;
    p.p[2][0] = cx;
    p.p[2][1] = cy;
    p.p[3][1] = 100.0f;
    return p;
}

// The default line runs horizontally through the middle, from (0, 0.5) to (1, 0.5). It takes up
// slot 3, so the mix sits in slot 4 here, one later than for focus.
Params TiltShiftParams(float radius, float width = 0.5f, float colour = 0.5f) {
    Params p = FilterParams();
    FocusTiltRadius(&p, radius);
    p.p[1][0] = width;
    p.p[2][0] = colour;
    p.p[3][0] = 0.0f, p.p[3][1] = 0.5f, p.p[3][2] = 1.0f, p.p[3][3] = 0.5f;
    p.p[4][1] = 100.0f;
    return p;
}

// Radius and step as the drivers form them (before the limits, which these cases stay inside).
void FocusTiltRadiusStep(const Params& p, int* r, int* step) {
    int k0 = (int)(p.p[0][0] * 500.0f * p.previewscalingfactor * p.unit_kernel_multiplier);
    *step = p.loopstep + k0 / (int)p.cpu_loopstep_mulitplier;
    // Rounding the radius down to a multiple of the step makes the walk from -r land on row 0.
    // With loopstep 1 and multiplier 8, k0 = 20 gives step 3 and r = 18.
    if (k0 % *step != 0) k0 -= k0 % *step;
    *r = k0 < 1 ? 1 : k0;
}

// Visits the neighbourhood of (x, y) in the order of the definition.
template <class Visit>
void FocusTiltWalk(const Params& p, int w, int h, int x, int y, int r, int step, Visit&& visit) {
    // Rows outside the top are skipped in whole steps, so the remaining ones stay on the same
    // grid. With r = 18, step 3 and y = 4, the first row is -3, not -4.
    int y1 = -r;
    while (y + y1 < 0) y1 += step;
    const int y2 = y + r >= h - 1 ? h - 1 - y : r;
    for (int ky = y1; ky <= y2; ky += step) {
        // Half-widths are stored around index 500, so ky may run from -500 to 500. They belong to
        // the unrounded radius and need not be multiples of the step, so a row can pass over
        // column 0.
        const int hw = p.lx[500 + ky];
        int x1 = -hw;
        while (x + x1 < 0) x1 += step;
        const int x2 = x + hw >= w - 1 ? w - 1 - x : hw;
        for (int kx = x1; kx <= x2; kx += step) visit(kx, ky);
    }
}

// The focus definition, fast path.
std::vector<u16> FocusReference(const std::vector<u16>& src, int w, int h, const Params& p) {
    int r, step;
    FocusTiltRadiusStep(p, &r, &step);
    // Squared distance r * r maps to the middle of the exponential table: for r = 18, 324 * 65535
    // / 648 is about 32767.
    const float scale = 65535.0f / (((float)r * 2.0f) * (float)r);
    // Lightness uses 14-bit integer weights, truncated. A full sample times 16384 stays below
    // 2^30, so the sum fits an int as long as the weights add up to about one.
    const int wr = (int)(p.lumr * 16384.0f), wg = (int)(p.lumg * 16384.0f), wb = (int)(p.lumb * 16384.0f);
    auto L = [&](int x, int y) {
        const u16* s = &src[((size_t)y * w + x) * 3];
        return (s[0] * wr + s[1] * wg + s[2] * wb) >> 14;
    };
    const float v = MP_Pow(1.0f - p.p[1][0], 0.33f) * 1.99f;
    // Zone 0 gives v = 1.99 and z = 0.01, a sharp spot that falls off quickly; zone 1 gives z = 2,
    // a wide one. As z stays above zero, the division for the blend weight also holds at the
    // centre itself, where the distance is 0.
    const float z = 2.0f - fabsf(v);
    const float m = (float)std::min(w, h);
    std::vector<u16> out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int L0 = L(x, y);
            float g = 0.0f, c[3] = {0.0f, 0.0f, 0.0f};
            FocusTiltWalk(p, w, h, x, y, r, step, [&](int kx, int ky) {
                const int d = L(x + kx, y + ky) - L0;
                // Negative differences count one less than positive ones: -5 weighs like 4, and -1
                // like 0. The 0.25 avoids a division by zero and bounds the weight, from 4 for
                // equal lightness to about 0.8 for a full-scale difference.
                const float dw = 1.0f / ((float)(d >= 0 ? d : -d - 1) * MP_SAMPLE_SCALE + 0.25f);
                const float idx = (float)(kx * kx + ky * ky) * scale;
                const float k = MP_ExpTable[idx < 65535.0f ? (int)idx : 65535];
                const float wt = dw * k;
                const u16* s = &src[((size_t)(y + ky) * w + x + kx) * 3];
                g += wt;
                for (int ch = 0; ch < 3; ++ch) c[ch] += wt * (float)s[ch];
            });
            // Scaling by the side over the shorter side measures both axes in the same unit, so
            // the sharp zone is a circle on pictures that aren't square.
            const float dx = ((float)x / (float)w - p.p[2][0]) * ((float)w / m);
            const float dy = ((float)y / (float)h - p.p[2][1]) * ((float)h / m);
            const float z2 = z * z, dd = dx * dx + dy * dy + z2;
            // This is the share of the source: exactly 1 at the centre and falling towards 0 with
            // distance.
            const float a = (z2 * z2) / (dd * dd);
            const u16* s = &src[((size_t)y * w + x) * 3];
            for (int ch = 0; ch < 3; ++ch) out[((size_t)y * w + x) * 3 + ch] = (u16)(a * (float)s[ch] + (1.0f - a) * (c[ch] / g));
        }
    return out;
}

// The colour step of tilt shift on E (0..1).
void TiltShiftColourStep(float c, float E[3]) {
    const float l1 = E[0] + E[1] + E[2];
    float T[3];
    for (int k = 0; k < 3; ++k) {
        // The value is truncated to a 16-bit level before the logarithm.
        const float v = (float)(u32)(int)(E[k] * 65535.0f) * MP_SAMPLE_SCALE;
        T[k] = powf(logf(v + 1.0f), c) * (1.0f / powf(logf(2.0f), c));
    }
    const float l2 = T[0] + T[1] + T[2];
    // Scaling by l1 / l2 restores the channel sum, except where the limit of 1 below cuts a
    // channel. Black with c above 0 makes l2 zero, and the factor 1 avoids 0 / 0.
    const float f = l2 > 0.0f ? l1 / l2 : 1.0f;
    for (int k = 0; k < 3; ++k) E[k] = std::min(T[k] * f, 1.0f);
}

// Both branches meet at 1.25 for pc = 0.5. The ends give 0 and 6.25, and 0.8 gives 4.25.
float TiltShiftExponent(float pc) { return pc < 0.5f ? pc * 0.25f * 10.0f : (pc - 0.375f) * 10.0f; }

// The tilt-shift definition, fast path.
std::vector<u16> TiltShiftReference(const std::vector<u16>& src, int w, int h, const Params& p) {
    int r, step;
    FocusTiltRadiusStep(p, &r, &step);
    // The added 0.001 keeps the exponent above zero at width 0. With exponent 0, powf(0, 0) would
    // be 1 and the line itself would be blurred.
    const float sharp = p.p[1][0] * 3.99f + 0.001f, c = TiltShiftExponent(p.p[2][0]);
    const float* q = p.p[3];
    const float dx = q[2] - q[0], dy = q[3] - q[1];
    float Ln = dx * dx + dy * dy;
    // With coinciding points dx and dy are 0, so lambda becomes 0 and the distance is taken from
    // the first point.
    if (Ln <= 0.0f) Ln = 0.001f;
    std::vector<u16> out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const u16* s = &src[((size_t)y * w + x) * 3];
            float E[3] = {s[0] * MP_SAMPLE_SCALE, s[1] * MP_SAMPLE_SCALE, s[2] * MP_SAMPLE_SCALE};
            const float u = (float)x * (1.0f / (float)w), v = (float)y / (float)h;
            const float lambda = ((u - q[0]) * dx + (v - q[1]) * dy) / Ln;
            const float ex = u - (q[0] + lambda * dx), ey = v - (q[1] + lambda * dy);
            const float dist = sqrtf(ex * ex + ey * ey);
            // Blur is complete from a distance of 0.5 on. At width 0.5 the exponent is 1.996, so a
            // distance of 0.25 gives about 0.25.
            const float b = powf((float)(int)(std::min(2.0f * dist, 1.0f) * 65535.0f) * MP_SAMPLE_SCALE, sharp);
            if (b > 0.025f) {
                long long sum[3] = {0, 0, 0}, n = 0;
                FocusTiltWalk(p, w, h, x, y, r, step, [&](int kx, int ky) {
                    const u16* t = &src[((size_t)(y + ky) * w + x + kx) * 3];
                    for (int ch = 0; ch < 3; ++ch) sum[ch] += t[ch];
                    ++n;
                });
                for (int ch = 0; ch < 3; ++ch) {
                    const float M = (float)sum[ch] * (MP_SAMPLE_SCALE / (float)n);
                    const float mb = M * b, keep = 1.0f - b;
                    // Three blends in a row leave keep cubed of the source: b = 0.5 keeps 1/8 and
                    // takes 7/8 from the mean.
                    E[ch] = ((E[ch] * keep + mb) * keep + mb) * keep + mb;
                }
            }
            TiltShiftColourStep(c, E);
            for (int ch = 0; ch < 3; ++ch) out[((size_t)y * w + x) * 3 + ch] = (u16)(E[ch] * 65535.0f);
        }
    return out;
}

std::vector<u16> FocusTiltPixel(const std::vector<u16>& img, int w, int x, int y) {
    const size_t i = ((size_t)y * w + x) * 3;
    return {img[i], img[i + 1], img[i + 2]};
}

}  // namespace

TEST_F(FocusTiltShift, FocusFollowsItsDefinition) {
    struct Case {
        const char* what;
        float blur, zone, cx, cy;
    };
    const Case cases[] = {
        {"3 x 3 block (lowest blur)", 0.002f, 0.5f, 0.5f, 0.5f},
        {"radius 3, step 1", 0.012f, 0.5f, 0.5f, 0.5f},
        {"radius 18, step 3, centre off the middle", 0.08f, 0.2f, 0.3f, 0.7f},
        {"radius 25, step 4, sharp zone 0 %", 0.1f, 1.0f, 0.5f, 0.5f},
    };
    const int w = 53, h = 41;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 9);
    for (const Case& c : cases) {
        const Params p = FocusParams(c.blur, c.zone, c.cx, c.cy);
        EXPECT_LE(MaxDiff(RunDriver(MP_calcPixelFocus, w, h, src, p), FocusReference(src, w, h, p)), 1) << c.what;
    }
}

TEST_F(FocusTiltShift, FocusCentreKeepsItsColour) {
    const int w = 40, h = 30;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 4);
    for (float zone : {0.0f, 0.5f, 1.0f}) {
        const Params p = FocusParams(0.2f, zone);
        const std::vector<u16> out = RunDriver(MP_calcPixelFocus, w, h, src, p);
        // Pixel (20, 15) of a 40 x 30 picture lies exactly at 0.5, 0.5, so the source share is 1
        // and the samples must match exactly.
        EXPECT_EQ(FocusTiltPixel(out, w, 20, 15), FocusTiltPixel(src, w, 20, 15)) << zone;
        EXPECT_NE(FocusTiltPixel(out, w, 0, 0), FocusTiltPixel(src, w, 0, 0)) << zone;
    }
}

TEST_F(FocusTiltShift, RadiusAndStepLimits) {
    const int w = 31, h = 23;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 12);
    for (FilterDriver d : {MP_calcPixelFocus, MP_calcPixelTiltShift}) {
        // Radii above 500 are held at 500 (the kernel rows describe no more).
        Params big = d == MP_calcPixelFocus ? FocusParams(1.0f) : TiltShiftParams(1.0f);
        big.previewscalingfactor = 4.0f;
        // The rows built by the parameter helper belong to the old preview scale, so they are
        // replaced by those of radius 500. The copy below shares them, leaving the preview scale
        // as the only difference.
        MP_CalcCircularKernelRows(500, &big);
        Params at500 = big;
        at500.previewscalingfactor = 2.0f;
        int rc = 1;
        const std::vector<u16> held = RunDriver(d, w, h, src, big, &rc);
        EXPECT_EQ(rc, MP_SUCCESS);
        EXPECT_EQ(held, RunDriver(d, w, h, src, at500));
        // A loop-step multiplier below 1 counts as 1.
        Params low = d == MP_calcPixelFocus ? FocusParams(0.05f) : TiltShiftParams(0.05f);
        Params one = low;
        // The integer cast turns 0.5 into 0, which the radius helper above would divide by, so
        // this case compares two driver runs instead of using the reference.
        low.cpu_loopstep_mulitplier = 0.5f;
        one.cpu_loopstep_mulitplier = 1.0f;
        EXPECT_EQ(RunDriver(d, w, h, src, low, &rc), RunDriver(d, w, h, src, one));
        EXPECT_EQ(rc, MP_SUCCESS);
    }
}

TEST_F(FocusTiltShift, TiltShiftFollowsItsDefinition) {
    struct Case {
        const char* what;
        float radius, width, colour;
        float line[4];
    };
    const Case cases[] = {
        {"radius 3, step 1, horizontal line", 0.012f, 0.5f, 0.5f, {0.0f, 0.5f, 1.0f, 0.5f}},
        {"radius 18, step 3, slanted line", 0.08f, 0.3f, 0.8f, {0.1f, 0.4f, 0.9f, 0.6f}},
        {"radius 25, step 4, narrow band, grey colours", 0.1f, 0.0f, 0.0f, {0.2f, 0.0f, 0.6f, 1.0f}},
        {"coinciding points", 0.08f, 0.5f, 0.5f, {0.4f, 0.3f, 0.4f, 0.3f}},
    };
    const int w = 53, h = 41;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 10);
    for (const Case& c : cases) {
        Params p = TiltShiftParams(c.radius, c.width, c.colour);
        for (int k = 0; k < 4; ++k) p.p[3][k] = c.line[k];
        EXPECT_LE(MaxDiff(RunDriver(MP_calcPixelTiltShift, w, h, src, p), TiltShiftReference(src, w, h, p)), 1)
            << c.what;
    }
}

TEST_F(FocusTiltShift, TiltShiftLineKeepsTheColourUpToTheColourStep) {
    const int w = 40, h = 30;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 6);
    struct Case {
        const char* what;
        float line[4];
        int x, y;
    };
    // Coinciding points measure from the point: it is the only sharp pixel.
    const Case cases[] = {
        {"on a horizontal line", {0.0f, 0.5f, 1.0f, 0.5f}, 7, 15},
        {"at coinciding points", {0.5f, 0.5f, 0.5f, 0.5f}, 20, 15},
    };
    for (const Case& c : cases) {
        for (float colour : {0.0f, 0.5f, 1.0f}) {
            Params p = TiltShiftParams(0.2f, 0.5f, colour);
            for (int k = 0; k < 4; ++k) p.p[3][k] = c.line[k];
            // The chosen pixels have distance 0 and hence no blur, so the large radius must not
            // show and only the colour step remains.
            const std::vector<u16> out = RunDriver(MP_calcPixelTiltShift, w, h, src, p);
            const std::vector<u16> s = FocusTiltPixel(src, w, c.x, c.y);
            float E[3] = {s[0] * MP_SAMPLE_SCALE, s[1] * MP_SAMPLE_SCALE, s[2] * MP_SAMPLE_SCALE};
            TiltShiftColourStep(TiltShiftExponent(colour), E);
            const std::vector<u16> expected = {(u16)(E[0] * 65535.0f), (u16)(E[1] * 65535.0f), (u16)(E[2] * 65535.0f)};
            EXPECT_EQ(FocusTiltPixel(out, w, c.x, c.y), expected) << c.what << " colour " << colour;
            if (colour == 0.0f) {  // c = 0: grey with the channel sum kept
                const float mean = ((float)s[0] + s[1] + s[2]) / 3.0f;
                for (int k = 0; k < 3; ++k) EXPECT_NEAR(expected[k], mean, 2.0f);
            }
        }
    }
    // Elsewhere the points' pixel is blurred.
    Params p = TiltShiftParams(0.2f);
    p.p[3][0] = p.p[3][2] = 0.5f;
    p.p[3][1] = p.p[3][3] = 0.5f;
    EXPECT_GT(MaxDiff(RunDriver(MP_calcPixelTiltShift, w, h, src, p), src), 10000);
}

TEST_F(FocusTiltShift, ContractAndRunByName) {
    Params focus = FocusParams(0.1f, 0.4f, 0.3f, 0.6f);
    ExpectDriverContract(MP_calcPixelFocus, focus);
    // Opacity below 100 puts the mixing path through the same contract.
    focus.p[3][1] = 60.0f;
    ExpectDriverContract(MP_calcPixelFocus, focus);
    Params tilt = TiltShiftParams(0.1f);
    ExpectDriverContract(MP_calcPixelTiltShift, tilt);
    tilt.p[4][1] = 60.0f;
    ExpectDriverContract(MP_calcPixelTiltShift, tilt);
    ExpectRunsByName("MP_calcPixelFocus", MP_calcPixelFocus, FocusParams(0.1f), 41, 23, false);
    ExpectRunsByName("MP_calcPixelTiltShift", MP_calcPixelTiltShift, TiltShiftParams(0.1f), 41, 23, false);
}

TEST_F(FocusTiltShift, RegionsAndOpacity) {
    const int w = 21, h = 21;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 14);
    struct Case {
        FilterDriver d;
        Params p;
        int combo, geometry;
    };
    Case cases[] = {{MP_calcPixelFocus, FocusParams(0.1f, 0.0f), 3, 4},
                    {MP_calcPixelTiltShift, TiltShiftParams(0.1f), 4, 5}};
    for (Case& c : cases) {
        const std::vector<u16> fast = RunDriver(c.d, w, h, src, c.p);
        Params q = c.p;
        // Just below 100 the result should barely change, so this compares the two paths with each
        // other.
        q.p[c.combo][1] = 99.999f;  // the blending worker
        EXPECT_LE(MaxDiff(RunDriver(c.d, w, h, src, q), fast), 1);
        q = c.p;
        q.p[c.combo][1] = 0.0f;
        // Opacity 0 must give the source after its conversion to float and back, which is why the
        // comparison uses RoundTrip.
        EXPECT_EQ(RunDriver(c.d, w, h, src, q), RoundTrip(src));
        q = c.p;
        CentreRegion(&q, c.geometry);
        const std::vector<u16> region = RunDriver(c.d, w, h, src, q);
        // The corner lies outside the centre region, so it must keep the source although the blur
        // is at full opacity.
        EXPECT_EQ(FocusTiltPixel(region, w, 0, 0), FocusTiltPixel(RoundTrip(src), w, 0, 0));
    }
}
