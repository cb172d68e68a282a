// Frame border and black-and-white threshold: plain per-pixel references, the Parts' flat and
// limit cases, the driver contract.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "../filter_byname.h"
#include "../filter_test_util.h"
#include "framework/mp_frame.h"

namespace {

// Compares the frame border and the black-and-white threshold with plain per-pixel references that
// repeat the filters' arithmetic, truncations included, so that most results can be checked for
// equality. The parameter builders fill the record, and both the driver and the reference then
// read that same record. For the threshold the builder also prepares the kernel rows, which the
// reference needs for its window. Panorama mode and the abort flag are set outside the record and
// would outlast a test, so both are reset after each one.
class BorderBW : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
    void TearDown() override {
        MP_UI_SetPanoramaMode(0);
        MP_UI_SetAbort(0);
    }
};

Params BorderParams(float rounding, float width, float r = 1.0f, float g = 1.0f, float b = 1.0f) {
    Params p = FilterParams();
    p.p[0][0] = rounding;
    p.p[1][0] = width;
    p.p[2][2] = r, p.p[2][3] = g, p.p[2][4] = b;
    p.p[3][1] = 100.0f;
    return p;
}

std::vector<u16> BorderReference(const std::vector<u16>& src, int W, int H, const Params& p) {
    // The exponent runs from 0.1 to 0.35 and the relative width from 0.001 to 0.321, so even width
    // 0 leaves a thin strip.
    const float e = p.p[0][0] * 0.25f + 0.1f, w = p.p[1][0] * 0.32f + 0.001f;
    // Distances are measured relative to each side, so the strip is scaled per axis to be equally
    // thick in pixels, namely the longer side times `w`. For 60 x 40 and width 0.05, `w` is 0.017,
    // `bx` 0.017 and `by` 0.0255: 1.02 pixels either way.
    const float bx = (float)H * w / (float)std::min(W, H), by = (float)W * w / (float)std::min(W, H);
    const float col[3] = {p.p[2][2], p.p[2][3], p.p[2][4]};
    std::vector<u16> out(src.size());
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const u16* in = &src[((size_t)y * W + x) * 3];
            u16* o = &out[((size_t)y * W + x) * 3];
            // The last row has distance 0 but the first has 1/H, so the strip is not symmetric.
            // With 40 rows, row 39 gives 0 and row 0 gives 0.025 before the strip is taken off.
            const float dy = 0.5f - std::fabs((float)(H - 1 - y) / (float)H - 0.5f) - by;
            const float dx = 0.5f - std::fabs((float)(W - 1 - x) / (float)W - 0.5f) - bx;
            if (!(dy >= 0 && dy <= 1) || !(dx >= 0 && dx <= 1)) {
                for (int k = 0; k < 3; ++k) o[k] = (u16)(col[k] * 65535.0f);
            } else if (e <= 0.1f) {
                // Rounding 0 gives exactly 0.1f, and the samples are copied without a trip through
                // float.
                for (int k = 0; k < 3; ++k) o[k] = in[k];
            } else {
                // Only `dx` is truncated to a 16-bit step before the power; treating `dy` the same
                // way would change the low bits.
                const float t = powf((float)(int)(dx * 65535.0f) * MP_SAMPLE_SCALE, e);
                float m = std::clamp(powf(dy, e) + t, 0.0f, 1.0f);
                // Three squarings raise the weight to the 8th power, so only corners blend
                // visibly. With an exponent of 0.2 and both distances 0.01 the sum is about 0.8
                // and the source's share about 0.16; halfway along an edge the sum exceeds 1 and
                // the source stays.
                m = m * m, m = m * m, m = m * m;
                for (int k = 0; k < 3; ++k) o[k] = (u16)(((1 - m) * col[k] + m * (in[k] * MP_SAMPLE_SCALE)) * 65535.0f);
            }
        }
    return out;
}

// The kernel rows the per-kernel entry sets for a radius slider of 0..500 px.
Params BwParams(float radius, float white, float curve = 1.0f) {
    Params p = FilterParams();
    p.p[0][0] = radius;
    p.p[1][0] = white;
    FlatCurve(&p, 2, curve);
    p.p[3][1] = 100.0f;
    // The radius is at least 1, so slider 0 still gets valid rows. They end up in `lx`, which the
    // reference reads.
    MP_CalcCircularKernelRows(std::max(1, (int)((float)(int)(radius * 500.0f) * p.unit_kernel_multiplier)), &p);
    return p;
}

std::vector<u16> BwReference(const std::vector<u16>& src, int W, int H, const Params& p, bool pano) {
    int r = 0, st = 0;
    MP_FrameKernelRadius(&p, p.p[0][0], &r, &st);
    // 14-bit fixed-point weights: as long as they add up to no more than 1, the sum stays below
    // 2^30 and fits an int. The shifts by 14 and 8 then give a bin from 0 to 255.
    const int wr = (int)(p.lumr * 16384.0f), wg = (int)(p.lumg * 16384.0f), wb = (int)(p.lumb * 16384.0f);
    std::vector<int> L8((size_t)W * H);
    for (size_t i = 0; i < L8.size(); ++i)
        L8[i] = ((wr * src[i * 3] + wg * src[i * 3 + 1] + wb * src[i * 3 + 2]) >> 14) >> 8;
    const float v = p.p[2][1];  // flat curve
    std::vector<u16> out(src.size());
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const u16* in = &src[((size_t)y * W + x) * 3];
            const float o[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            const float l0 = p.lumr * o[0] + p.lumg * o[1] + p.lumb * o[2];
            int hist[256] = {};
            int n = 0;
            int y1 = -r;
            // Panorama starts at row 0, while the plain mode moves on in whole steps and keeps the
            // grid's phase. With y = 3, r = 10 and a step of 4, panorama starts at row 0 and the
            // plain mode at row 1.
            if (pano)
                y1 = y - r < 0 ? -y : -r;
            else
                while (y + y1 < 0) y1 += st;
            const int y2 = y + r >= H - 1 ? H - 1 - y : r;
            for (int ky = y1; ky <= y2; ky += st) {
                // Row offset 0 sits at index 500, so the radius must not exceed 500.
                const int lx = p.lx[500 + ky];
                int x1 = -lx, x2 = lx;
                if (!pano) {
                    while (x + x1 < 0) x1 += st;
                    if (x + lx >= W - 1) x2 = W - 1 - x;
                }
                // The double modulo wraps negative columns, since % keeps the sign: with W = 33,
                // column -3 becomes 30. Without panorama the range is already clipped and the wrap
                // changes nothing.
                for (int kx = x1; kx <= x2; kx += st, ++n) hist[L8[(size_t)(y + ky) * W + ((x + kx) % W + W) % W]]++;
            }
            const int t = (int)((float)n * p.p[1][0]);
            int sum = 0, b = 0;
            // `b` ends one past the bin where the running count first exceeds `t`. If the white
            // share is 1 the count never does, so `b` reaches 256 and only a luminance of at least
            // 1 turns white.
            while (b < 256) {
                sum += hist[b++];
                if (sum > t) break;
            }
            const float g = (float)b / 256.0f > l0 ? 0.0f : 1.0f;
            for (int k = 0; k < 3; ++k) out[((size_t)y * W + x) * 3 + k] = (u16)(((1 - v) * o[k] + v * g) * 65535.0f);
        }
    return out;
}

}  // namespace

TEST_F(BorderBW, BorderEqualsTheReference) {
    struct Case {
        float rounding, width;
        int w, h;
    };
    // In the last case `by` is 0.642, more than the largest possible distance of 0.5, so the whole
    // picture takes the frame colour.
    const Case cases[] = {{0.4f, 0.05f, 60, 40}, {0.0f, 0.05f, 60, 40}, {1.0f, 0.3f, 31, 47},
                          {0.4f, 0.0f, 50, 50},  {0.7f, 1.0f, 20, 10}};
    // Each case takes its picture from the front of this buffer, so a case may have at most 3000
    // pixels.
    const std::vector<u16> src = NoiseImage<u16>(60 * 50 * 3, 2);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.rounding);
        SCOPED_TRACE(k.width);
        const std::vector<u16> img(src.begin(), src.begin() + (size_t)k.w * k.h * 3);
        const Params p = BorderParams(k.rounding, k.width, 0.2f, 0.5f, 0.9f);
        EXPECT_EQ(RunDriver(MP_calcPixelBorder, k.w, k.h, img, p), BorderReference(img, k.w, k.h, p));
    }
}

TEST_F(BorderBW, BorderWidthAndRoundingZero) {
    // Width 0: a strip of 0.001 x max(W, H), at least the last row and column; rounding 0 keeps
    // the source inside unchanged.
    const int w = 40, h = 30;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 6);
    const std::vector<u16> out = RunDriver(MP_calcPixelBorder, w, h, src, BorderParams(0.0f, 0.0f, 1.0f, 0.0f, 0.0f));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = ((size_t)y * w + x) * 3;
            if (x == w - 1 || y == h - 1) {
                EXPECT_EQ(out[i], 65535);
                EXPECT_EQ(out[i + 1], 0);
            } else {
                EXPECT_EQ(out[i], src[i]) << x << " " << y;
                EXPECT_EQ(out[i + 2], src[i + 2]);
            }
        }
    // Rounding above 0 blends the inner corner: the pixel next to the strip's inner corner is
    // neither the frame colour nor the source.
    const std::vector<u16> grey = Uniform(w, h, 20000, 20000, 20000);
    const std::vector<u16> round = RunDriver(MP_calcPixelBorder, w, h, grey, BorderParams(1.0f, 0.2f, 1.0f, 1.0f, 1.0f));
    // The strip is about 2.6 pixels thick, which makes this pixel (4, 4), just inside it. The
    // source's share there is about 0.15, giving a value near 59000.
    const int edge = (int)std::ceil(0.2f * 0.32f * 40.0f) + 1;
    const u16 v = round[((size_t)edge * w + edge) * 3];
    EXPECT_GT(v, 20000);
    EXPECT_LT(v, 65535);
    EXPECT_EQ(round[((size_t)(h / 2) * w + w / 2) * 3], 20000);
}

TEST_F(BorderBW, BorderWorkersAgree) {
    const int w = 33, h = 70;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 3);
    const Params p = BorderParams(0.4f, 0.1f, 0.3f, 0.6f, 0.1f);
    const std::vector<u16> fast = RunDriver(MP_calcPixelBorder, w, h, src, p);
    Params q = p;
    q.p[3][1] = 99.9999f;  // opacity-only worker
    EXPECT_LE(MaxDiff(fast, RunDriver(MP_calcPixelBorder, w, h, src, q)), 1);
    q.p[3][1] = 0.0f;
    EXPECT_EQ(RunDriver(MP_calcPixelBorder, w, h, src, q), RoundTrip(src));
    q = p;
    q.geometry_needed = 1;  // layer worker, regions prepared but none set
    CentreRegion(&q, 4);
    const std::vector<u16> layer = RunDriver(MP_calcPixelBorder, w, h, src, q);
    // Without the region this corner would lie in the strip and show the frame colour.
    EXPECT_EQ(layer[0], RoundTrip(src)[0]) << "weight 0 keeps the source";
}

TEST_F(BorderBW, BlackWhiteEqualsTheReference) {
    struct Case {
        float radius, white;
        int w, h;
        bool pano;
    };
    // Slider 0.5 means 250 pixels before the multiplier, so such windows reach far past these
    // small pictures and exercise the clipping.
    const Case cases[] = {{0.5f, 0.5f, 40, 30, false}, {0.02f, 0.3f, 25, 19, false}, {0.1f, 0.9f, 33, 20, true},
                          {1.0f, 1.0f, 17, 12, false}, {0.0f, 0.0f, 9, 9, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.radius);
        // The reference gets the mode as an argument but the driver gets it from the engine, so it
        // has to be set before the run.
        MP_UI_SetPanoramaMode(k.pano ? 1 : 0);
        const std::vector<u16> src = NoiseImage<u16>((size_t)k.w * k.h * 3, 12);
        // Curve 1 leaves only black and white, while 0.6 mixes in 40 % of the source.
        for (float curve : {1.0f, 0.6f}) {
            const Params p = BwParams(k.radius, k.white, curve);
            EXPECT_EQ(RunDriver(MP_calcPixelBlackWhite, k.w, k.h, src, p), BwReference(src, k.w, k.h, p, k.pano));
        }
    }
}

// For grey 40000 the bin is 156, so the threshold is 157 / 256 = 0.613, above the luminance of
// 0.610.
TEST_F(BorderBW, BlackWhiteFlatAndCurveZero) {
    const int w = 20, h = 16;
    // A uniform image lies below (its bin + 1) / 256: black.
    EXPECT_EQ(RunDriver(MP_calcPixelBlackWhite, w, h, Uniform(w, h, 40000, 40000, 40000), BwParams(0.1f, 0.5f)),
              Uniform(w, h, 0, 0, 0));
    // An all-zero masking curve returns the source (through the float round trip).
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 5);
    EXPECT_EQ(RunDriver(MP_calcPixelBlackWhite, w, h, src, BwParams(0.1f, 0.5f, 0.0f)), RoundTrip(src));
    // Otherwise only black and white remain.
    for (u16 v : RunDriver(MP_calcPixelBlackWhite, w, h, src, BwParams(0.1f, 0.5f))) EXPECT_TRUE(v == 0 || v == 65535);
}

TEST_F(BorderBW, RadiusIsClampedTo500) {
    Params p = BwParams(1.0f, 0.5f);
    p.previewscalingfactor = 8.0f;  // asks for 2000
    int r = 0, st = 0;
    MP_FrameKernelRadius(&p, 1.0f, &r, &st);
    // A larger radius would take the reference outside the `lx` entries centred on index 500.
    EXPECT_LE(r, 500);
    const std::vector<u16> src = NoiseImage<u16>(12 * 9 * 3, 8);
    EXPECT_EQ(RunDriver(MP_calcPixelBlackWhite, 12, 9, src, p), BwReference(src, 12, 9, p, false));
}

TEST_F(BorderBW, DriverContractAndByName) {
    ExpectDriverContract(MP_calcPixelBorder, BorderParams(0.4f, 0.05f));
    ExpectDriverContract(MP_calcPixelBlackWhite, BwParams(0.05f, 0.5f));
    ExpectRunsByName("MP_calcPixelBorder", MP_calcPixelBorder, BorderParams(0.4f, 0.05f, 0.1f, 0.2f, 0.3f));
    ExpectRunsByName("MP_calcPixelBlackWhite", MP_calcPixelBlackWhite, BwParams(0.05f, 0.5f));
}
