// Directional, axis and radial blurs and the motion-blur reduction: against plain references,
// the neutral settings, the kernel table and the driver contract.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../filter_byname.h"
#include "../filter_test_util.h"

namespace {

// Checks four blur and sharpen drivers by recomputing their output in plain loops. Tests build a
// Params with DirParams, run a driver on a noise image and compare the result with a reference.
// For the directional pair one set of segment means feeds both ReferenceGlowMix and
// ReferenceSharpen, while the axis blurs use a box mean computed in their own test. Panorama mode
// is engine-wide state outside Params, so the fixture clears it before and after each test, and a
// test that wants it must set it before running a driver.
class DirBlurs : public ::testing::Test {
protected:
    void SetUp() override {
        StartEngine(8);
        MP_UI_SetPanoramaMode(0);
    }
    void TearDown() override { MP_UI_SetPanoramaMode(0); }
};

// Slot 0 is read as the glow by the blurs and as the strength by the sharpen driver. The end
// points in slot 1 are fractions of the image's width and height, so the same line has a different
// pixel length on another image size.
Params DirParams(float glow, float x1, float y1, float x2, float y2) {
    Params p = FilterParams();
    p.p[0][0] = glow;
    p.p[1][0] = x1, p.p[1][1] = y1, p.p[1][2] = x2, p.p[1][3] = y2;
    DiagonalCurve(&p, 2);
    p.p[3][1] = 100.0f;
    return p;
}

// Tabulates the masking curve for 16-bit luminance. Slot 2 interleaves its six points, so the even
// entries are passed first and the odd ones after them.
std::vector<float> DirCurve(const Params& p) {
    std::vector<float> lut(65536);
    const float* q = p.p[2];
    MP_FillSplineLUT(0, 65536, lut.data(), q[0], q[2], q[4], q[6], q[8], q[10], q[1], q[3], q[5], q[7], q[9], q[11]);
    return lut;
}

// The segment means of every pixel (m in 0..1), sample positions pixel + offset taken exactly.
std::vector<float> ReferenceSegmentMeans(const std::vector<u16>& src, int w, int h, const Params& p, bool pano) {
    const float dx = (float)w * p.p[1][2] - (float)w * p.p[1][0];
    const float dy = (float)h * p.p[1][3] - (float)h * p.p[1][1];
    const float qx = dx / 4.0f, qy = dy / 4.0f;
    const int L = (int)sqrtf(qx * qx + qy * qy);
    const int Lmax = (int)(p.previewscalingfactor * 500.0f);
    // At least one sample is kept, so a line of length 0 neither divides by zero below nor yields
    // an empty sum.
    const int Ln = std::max(std::min(L, Lmax), 1);
    // The step grows from the uncut length L, not from Ln. With L = 1462 the eighth root of 462 is
    // about 2.15, so the step is 2, and the 500 positions left by the limit give 250 samples.
    const int step = std::max((int)powf(std::max((float)(L - 1000), 0.0f), 0.125f), 1);
    const float f = (float)step / (float)Ln;
    const float ex = dx / 4.0f * f, ey = dy / 4.0f * f;
    std::vector<float> m(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            long sum[3] = {0, 0, 0};
            for (int i = 0; i < Ln; i += step) {
                const int j = i / step;
                // Starting an eighth of the line before the pixel centres the segment on it. The
                // samples stay evenly spread over the whole quarter even when the limit has cut
                // their number.
                const float ox = -dx / 8.0f + (float)j * ex, oy = -dy / 8.0f + (float)j * ey;
                // The cast truncates towards zero, so a position of -0.5 lands on column 0 and
                // does not wrap in panorama mode.
                int col = (int)((double)x + (double)ox), row = (int)((double)y + (double)oy);
                row = std::clamp(row, 0, h - 1);
                // Adding w before the second remainder is needed because % keeps the sign: column
                // -1 of 45 becomes 44. Rows are clamped in both modes.
                col = pano ? ((col % w) + w) % w : std::clamp(col, 0, w - 1);
                for (int k = 0; k < 3; ++k) sum[k] += src[((size_t)row * w + col) * 3 + k];
            }
            // f is step / Ln, the weight of one sample. The bracketed product fixes the rounding,
            // which matters because the results are compared for equality.
            for (int k = 0; k < 3; ++k) m[((size_t)y * w + x) * 3 + k] = (float)sum[k] * (f * MP_SAMPLE_SCALE);
        }
    return m;
}

// Mixes mean and source into a glow, then lets the curve value t at the source's luminance decide
// how much of it replaces the source. For S = m = 0.5 and glow 0.8 the glow part is 0.3535 x 0.8 =
// 0.283 and B about 0.383.
std::vector<u16> ReferenceGlowMix(const std::vector<u16>& src, const std::vector<float>& m, const Params& p) {
    const std::vector<float> curve = DirCurve(p);
    const float glow = p.p[0][0];
    std::vector<u16> out(src.size());
    for (size_t i = 0; i < src.size(); i += 3) {
        const float S[3] = {src[i] * MP_SAMPLE_SCALE, src[i + 1] * MP_SAMPLE_SCALE, src[i + 2] * MP_SAMPLE_SCALE};
        const float l = p.lumr * S[0] + p.lumg * S[1] + p.lumb * S[2];
        const float t = curve[(int)(l * 65535.0f) & 0xFFFF];
        for (int k = 0; k < 3; ++k) {
            const float G = std::min((m[i + k] * m[i + k] + S[k] * S[k]) * 0.707f, 1.0f) * glow;
            const float B = (1.0f - glow) * m[i + k] + G;
            const float E = (1.0f - t) * S[k] + t * B;
            out[i + k] = (u16)(std::clamp(E, 0.0f, 1.0f) * 65535.0f);
        }
    }
    return out;
}

std::vector<u16> ReferenceSharpen(const std::vector<u16>& src, const std::vector<float>& m, const Params& p) {
    const std::vector<float> curve = DirCurve(p);
    const float st = p.p[0][0];
    std::vector<u16> out(src.size());
    for (size_t i = 0; i < src.size(); i += 3) {
        const float S[3] = {src[i] * MP_SAMPLE_SCALE, src[i + 1] * MP_SAMPLE_SCALE, src[i + 2] * MP_SAMPLE_SCALE};
        const float l = p.lumr * S[0] + p.lumg * S[1] + p.lumb * S[2];
        const float t = curve[(int)(l * 65535.0f) & 0xFFFF];
        for (int k = 0; k < 3; ++k) {
            const float d = fabsf(m[i + k] - S[k]);
            // Cutting the difference to whole 16-bit units turns anything under one unit into 0.
            // Without that the power 0.65 would magnify float rounding in the mean.
            const float q = powf((float)std::min((int)(d * 65535.0f), 65535) * MP_SAMPLE_SCALE, 0.65f);
            const float sh = m[i + k] >= S[k] ? S[k] - q : S[k] + q;
            const float P = S[k] * (1.0f - st) + sh * st;
            const float E = t * P + (1.0f - t) * S[k];
            out[i + k] = (u16)(std::clamp(E, 0.0f, 1.0f) * 65535.0f);
        }
    }
    return out;
}

// End points may lie outside 0..1 to make very long lines; preview becomes previewscalingfactor,
// which scales the limit of 500 samples.
struct DirLineCase {
    float x1, y1, x2, y2;
    bool pano;
    float preview;
};
const DirLineCase kDirLines[] = {
    {0.4f, 0.55f, 0.6f, 0.45f, false, 1.0f},  // the default line
    {0.5f, 0.5f, 0.5f, 0.5f, false, 1.0f},    // length 0: the pixel itself
    {0.1f, 0.9f, 0.9f, 0.1f, false, 1.0f},    // long and steep, leaves the image
    {0.9f, 0.2f, 0.1f, 0.3f, true, 1.0f},     // right to left, columns wrap
    {0.0f, 0.0f, 0.3f, 1.0f, false, 0.05f},   // cut to the preview limit of 25 samples
    {0.0f, 0.5f, 130.0f, 0.5f, true, 1.0f},   // 1296 long: step 2, wraps many times
};

TEST_F(DirBlurs, DirectionalBlurMatchesTheReference) {
    const int w = 45, h = 80;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 17);
    for (const DirLineCase& k : kDirLines)
        for (float glow : {0.0f, 0.8f}) {
            SCOPED_TRACE(testing::Message() << k.x1 << "," << k.y1 << " " << k.x2 << "," << k.y2 << " glow " << glow);
            MP_UI_SetPanoramaMode(k.pano ? 1 : 0);
            Params p = DirParams(glow, k.x1, k.y1, k.x2, k.y2);
            p.previewscalingfactor = k.preview;
            const std::vector<float> m = ReferenceSegmentMeans(src, w, h, p, k.pano);
            EXPECT_EQ(RunDriver(MP_calcPixelDirBlur, w, h, src, p), ReferenceGlowMix(src, m, p));
            // The sharpen run keeps the same line and preview factor, so m stays valid; only slot
            // 0 changes, to strength 0.5 or 0.9.
            Params s = p;
            s.p[0][0] = 0.5f + glow * 0.5f;
            EXPECT_EQ(RunDriver(MP_calcPixelDirSharpen, w, h, src, s), ReferenceSharpen(src, m, s));
        }
}

TEST_F(DirBlurs, NeutralSettingsReturnTheSourceThroughTheFloatRoundTrip) {
    const int w = 40, h = 30;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 2);
    Params zero = DirParams(0.0f, 0.5f, 0.5f, 0.5f, 0.5f);
    // A curve flat at 1 makes t = 1 everywhere, so the result is the blur alone and the source
    // cannot hide a wrong mean.
    FlatCurve(&zero, 2, 1.0f);
    EXPECT_EQ(RunDriver(MP_calcPixelDirBlur, w, h, src, zero), RoundTrip(src));
    // Axis blurs with a line under 8 pixels (here 7.9 and 7.5) at glow 0.
    Params hor = DirParams(0.0f, 0.4f, 0.5f, 0.5975f, 0.5f);
    // An eighth of 7.9 pixels truncates to radius 0, which leaves only the pixel itself in the
    // window.
    FlatCurve(&hor, 2, 1.0f);
    EXPECT_EQ(RunDriver(MP_calcPixelHorBlur, w, h, src, hor), RoundTrip(src));
    Params ver = DirParams(0.0f, 0.5f, 0.4f, 0.5f, 0.65f);
    FlatCurve(&ver, 2, 1.0f);
    EXPECT_EQ(RunDriver(MP_calcPixelVerBlur, w, h, src, ver), RoundTrip(src));
    // Sharpen at strength 0 and on a uniform image.
    Params sh = DirParams(0.0f, 0.4f, 0.55f, 0.6f, 0.45f);
    FlatCurve(&sh, 2, 1.0f);
    EXPECT_EQ(RunDriver(MP_calcPixelDirSharpen, w, h, src, sh), RoundTrip(src));
    // At full strength a uniform image must still come back, since its means equal the source and
    // there is no difference to enlarge.
    sh.p[0][0] = 1.0f;
    const std::vector<u16> flat = Uniform(w, h, 20000, 40000, 60000);
    EXPECT_EQ(RunDriver(MP_calcPixelDirSharpen, w, h, flat, sh), RoundTrip(flat));
    // A masking curve at 0 leaves every blur at the source.
    Params off = DirParams(0.8f, 0.1f, 0.5f, 0.9f, 0.5f);
    FlatCurve(&off, 2, 0.0f);
    for (FilterDriver d : {MP_calcPixelDirBlur, MP_calcPixelHorBlur, MP_calcPixelDirSharpen})
        EXPECT_EQ(RunDriver(d, w, h, src, off), RoundTrip(src));
}

TEST_F(DirBlurs, AxisBlursTakeTheBoxMeanOfTheLinesExtent) {
    const int w = 200, h = 120;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 23);
    for (bool vertical : {false, true}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        // Horizontal: the default line gives r = trunc(40 x 0.125) = 5; vertical r = trunc(24 x 0.125) = 3.
        Params p = vertical ? DirParams(0.3f, 0.5f, 0.4f, 0.5f, 0.6f) : DirParams(0.3f, 0.4f, 0.5f, 0.6f, 0.5f);
        const int r = vertical ? 3 : 5;
        std::vector<float> m(src.size());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int k = 0; k < 3; ++k) {
                    long s = 0;
                    for (int d = -r; d <= r; ++d) {
                        // Past the border the edge pixel is counted again, so the divisor stays 2r
                        // + 1 everywhere, 11 for r = 5.
                        const int xx = vertical ? x : std::clamp(x + d, 0, w - 1);
                        const int yy = vertical ? std::clamp(y + d, 0, h - 1) : y;
                        s += src[((size_t)yy * w + xx) * 3 + k];
                    }
                    m[((size_t)y * w + x) * 3 + k] = (float)(s / (2 * r + 1)) * MP_SAMPLE_SCALE;
                }
        const std::vector<u16> out = RunDriver(vertical ? MP_calcPixelVerBlur : MP_calcPixelHorBlur, w, h, src, p);
        // The engine's box blur rounds its means where this reference truncates them; the glow
        // mix may carry that unit on to a second one.
        EXPECT_LE(MaxDiff(out, ReferenceGlowMix(src, m, p)), 2);
    }
}

TEST_F(DirBlurs, RegionsLeaveUncoveredPixelsAtTheSource) {
    const int w = 40, h = 30;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 8);
    for (FilterDriver d : {MP_calcPixelDirBlur, MP_calcPixelHorBlur, MP_calcPixelVerBlur, MP_calcPixelDirSharpen}) {
        // The line is slanted so that both axis blurs have an extent: 32 pixels across give radius
        // 4, 18 down give radius 2.
        Params p = DirParams(0.5f, 0.1f, 0.2f, 0.9f, 0.8f);
        p.geometry_needed = 1;
        CentreRegion(&p, 4);
        const std::vector<u16> out = RunDriver(d, w, h, src, p);
        const std::vector<u16> rt = RoundTrip(src);
        // The first pixel stands for the uncovered area; the inequality below proves that the
        // filter did change something elsewhere.
        for (int ch = 0; ch < 3; ++ch) EXPECT_EQ(out[ch], rt[ch]);
        EXPECT_NE(out, rt);
    }
}

TEST_F(DirBlurs, KernelTableAndContract) {
    const Params d = DirParams(0.8f, 0.4f, 0.55f, 0.6f, 0.45f);
    // Each axis blur gets a line along its own axis, because an extent of 0 would reduce it to the
    // source.
    const Params hz = DirParams(0.3f, 0.3f, 0.5f, 0.7f, 0.5f);
    const Params vt = DirParams(0.3f, 0.5f, 0.1f, 0.5f, 0.7f);
    ExpectRunsByName("MP_calcPixelDirBlur", MP_calcPixelDirBlur, d);
    ExpectRunsByName("MP_calcPixelDirSharpen", MP_calcPixelDirSharpen, d);
    ExpectRunsByName("MP_calcPixelHorBlur", MP_calcPixelHorBlur, hz);
    ExpectRunsByName("MP_calcPixelVerBlur", MP_calcPixelVerBlur, vt);
    ExpectDriverContract(MP_calcPixelDirBlur, d);
    ExpectDriverContract(MP_calcPixelDirSharpen, d);
    ExpectDriverContract(MP_calcPixelHorBlur, hz);
    ExpectDriverContract(MP_calcPixelVerBlur, vt);
    // The directional line also has a horizontal extent, so the same blend settings serve both
    // drivers below.
    Params blended = d;
    blended.p[3][0] = 2.0f;
    blended.p[3][1] = 70.0f;
    ExpectDriverContract(MP_calcPixelDirBlur, blended);
    ExpectDriverContract(MP_calcPixelHorBlur, blended);
}

}  // namespace
