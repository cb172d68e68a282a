// Warp rays and halftone: plain per-pixel references, the Parts' cases, the driver contract and
// the missing scratch image.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "../filter_byname.h"
#include "../filter_test_util.h"
#include "framework/mp_frame.h"

namespace {

// Starts the engine before each test and clears the abort flag after it, so that an abort request
// cannot carry over into the next test.
class WarpHalftone : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
    void TearDown() override { MP_UI_SetAbort(0); }
};

// Fills the warp's slots: the centre is given as fractions of width and height, the masking curve
// is flat at one height, and slot 4 holds the opacity in percent.
Params WarpParams(float length, float glow, float cx, float cy, float curve) {
    Params p = FilterParams();
    p.p[0][0] = length;
    p.p[1][0] = glow;
    p.p[2][0] = cx;
    p.p[2][1] = cy;
    FlatCurve(&p, 3, curve);
    p.p[4][1] = 100.0f;
    return p;
}

// The warp as written down, for a flat masking curve v.
std::vector<u16> WarpReference(const std::vector<u16>& src, int W, int H, const Params& p) {
    // Reads the height of the first curve point only, which is enough for a flat curve and for no
    // other.
    const float v = std::clamp(p.p[3][1], 0.0f, 1.0f);
    // Length 0 to 1 becomes 1 to 501, so nmax below runs from 10 to 5010; length 0.5 gives 251 and
    // 2510.
    const float Lr = std::clamp(p.p[0][0], 0.0f, 1.0f) * 500.0f + 1.0f, G = p.p[1][0];
    float cx = (float)W * p.p[2][0], cy = (float)H * p.p[2][1];
    // A centre outside the picture moves to the border: at 45 x 33 the fractions 1.2 and -0.3 give
    // 54 and -9.9, which become 44 and 0. The sample lookup along the ray has no bounds check and
    // relies on this.
    if (cx >= (float)W) cx = (float)(W - 1);
    if (cy >= (float)H) cy = (float)(H - 1);
    cx = std::max(cx, 0.0f), cy = std::max(cy, 0.0f);
    const int nmax = std::max((int)(Lr * 10.0f), 1);
    const float D = std::sqrt((float)W * (float)W + (float)H * (float)H);
    std::vector<u16> out(src.size());
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const u16* in = &src[((size_t)y * W + x) * 3];
            const float d = std::sqrt((cx - (float)x) * (cx - (float)x) + (cy - (float)y) * (cy - (float)y));
            // The sample count grows with the distance from the centre, measured against the
            // diagonal. The floor of 1 covers the centre itself, where d is 0, and keeps the
            // divisions by n defined.
            const int n = std::max((int)(d * (float)nmax / D), 1);
            // Each step covers the share a of the remaining way. A long ray therefore leaves about
            // exp(-0.0003 * nmax) of it, so length 0.5 ends some 53 percent of the way to the
            // centre, whatever the distance. The loop runs only for n of 2 or more, so a stays
            // below 0.76 and no step passes the centre.
            const float a = (float)nmax * 0.0003f / (float)n;
            // The pixel itself is the first of the n samples. n cannot exceed nmax, so a sum stays
            // under 5010 * 65535, about 328 million, and fits in 32 bits.
            unsigned sum[3] = {in[0], in[1], in[2]};
            float px = (float)x, py = (float)y;
            for (int i = 1; i < n; ++i) {
                px += (cx - px) * a;
                py += (cy - py) * a;
                for (int k = 0; k < 3; ++k) sum[k] += src[((size_t)(int)py * W + (int)px) * 3 + k];
            }
            for (int k = 0; k < 3; ++k) {
                const float o = in[k] * MP_SAMPLE_SCALE;
                const float m = (float)sum[k] / (float)n / 65535.0f;
                // The squares darken the midtones: m = o = 0.5 gives 0.35, while two whites give
                // 1.414 and are cut to 1.
                const float g = std::min((m * m + o * o) * 0.707f, 1.0f);
                const float e = v * (G * g + (1.0f - G) * m) + (1.0f - v) * o;
                // The cast truncates. The tests compare for equality, so this and the order of the
                // float operations above must agree with the driver.
                out[((size_t)y * W + x) * 3 + k] = (u16)(std::clamp(e, 0.0f, 1.0f) * 65535.0f);
            }
        }
    return out;
}

Params HalftoneParams(float size, float intensity, float sharpness) {
    Params p = FilterParams();
    p.p[0][0] = size;
    p.p[1][0] = intensity;
    p.p[2][0] = sharpness;
    p.p[3][1] = 100.0f;
    return p;
}

// The halftone as written down, every disc reading the unchanged source.
std::vector<u16> HalftoneReference(const std::vector<u16>& src, int W, int H, const Params& p) {
    // Size 0.49 at preview scale 1 gives f = 25.52 and r = 25. Size 0 still gives r = 2, so the
    // grid step of 2r does not become 0.
    const float psf = p.previewscalingfactor, f = p.p[0][0] * 48.0f * psf + 2.0f, I = p.p[1][0];
    const int r = (int)(f + 0.05f);
    const float s = (p.p[2][0] + 1) * (p.p[2][0] + 1);
    std::vector<u16> out = src;
    // u shifts alternate rows by r, and the grid starts outside the picture so that discs centred
    // beyond the border still reach in. With r = 25 the row at y = 50 has centres at x = -25, 25
    // and 75.
    int u = 1;
    for (int cy = -2 * r; cy < H + 2 * r; cy += 2 * r, u = 1 - u)
        for (int cx = (u - 2) * r; cx < W + 2 * r; cx += 2 * r) {
            long long sum = 0, cnt = 0;
            // Averages a square of 2r + 1 pixels a side, clipped to the picture; cnt counts only
            // the pixels inside, so clipped cells do not come out darker.
            for (int y = std::max(cy - r, 0); y <= std::min(cy + r, H - 1); ++y)
                for (int x = std::max(cx - r, 0); x <= std::min(cx + r, W - 1); ++x, ++cnt) {
                    const u16* q = &src[((size_t)y * W + x) * 3];
                    sum += (q[0] + 2 * q[1] + q[2]) >> 2;
                }
            // A cell wholly outside the picture has no pixels to average and would divide by zero.
            if (!cnt) continue;
            const int A = (int)(sum / cnt);
            // Black gives the largest radius, 1.414 * f: about 36 for f = 25.52, so discs 50 apart
            // overlap. Grey 30000 with sharpness 0.5 (exponent 2.25) gives about 9.1.
            const float rho = powf((float)(65535 - A) / 65535.0f, s) * f * 1.414f;
            // A white cell has radius 0 and ends here, before the division by rho squared.
            if (!(rho > psf)) continue;
            const int ri = (int)rho, r2 = (int)(rho * rho);
            for (int y = std::max(cy - ri, 0); y <= std::min(cy + ri, H - 1); ++y)
                for (int x = std::max(cx - ri, 0); x <= std::min(cx + ri, W - 1); ++x) {
                    const int d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
                    if (d2 >= r2) continue;
                    const int k = (int)((float)d2 * (1.0f / (rho * rho)) * I * 16384.0f + (1.0f - I) * 16384.0f);
                    // Each disc overwrites out with a value computed from src, so where discs
                    // overlap the last one drawn decides and the factors do not multiply.
                    for (int c = 0; c < 3; ++c)
                        out[((size_t)y * W + x) * 3 + c] = (u16)((src[((size_t)y * W + x) * 3 + c] * k) >> 14);
                }
        }
    return out;
}

}  // namespace

TEST_F(WarpHalftone, WarpEqualsTheReference) {
    struct Case {
        float length, glow, cx, cy, curve;
    };
    // The cases include length 0, no glow at all, and a centre outside the picture on both axes.
    const Case cases[] = {{0.5f, 0.8f, 0.5f, 0.5f, 1.0f}, {1.0f, 0.0f, 0.1f, 0.9f, 0.6f}, {0.0f, 1.0f, 0.5f, 0.5f, 1.0f},
                          {0.3f, 0.5f, 1.2f, -0.3f, 0.8f}};
    const int w = 45, h = 33;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 31);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.cx);
        const Params p = WarpParams(k.length, k.glow, k.cx, k.cy, k.curve);
        EXPECT_EQ(RunDriver(MP_calcPixelWarp, w, h, src, p), WarpReference(src, w, h, p));
    }
}

TEST_F(WarpHalftone, WarpCentreAndCurveLimits) {
    const int w = 20, h = 10;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 3);
    // The centre pixel (10, 5): one sample, its colour mixed only with its own glow.
    const std::vector<u16> out = RunDriver(MP_calcPixelWarp, w, h, src, WarpParams(0.5f, 0.8f, 0.5f, 0.5f, 1.0f));
    for (int k = 0; k < 3; ++k) {
        const float o = src[(5 * w + 10) * 3 + k] * MP_SAMPLE_SCALE;
        // Dividing by 1.0f mirrors the sample count n = 1 at the centre.
        const float m = (float)src[(5 * w + 10) * 3 + k] / 1.0f / 65535.0f;
        const float g = std::min((m * m + o * o) * 0.707f, 1.0f);
        EXPECT_EQ(out[(5 * w + 10) * 3 + k], (u16)((0.8f * g + 0.2f * m) * 65535.0f));
    }
    // An all-zero masking curve returns the source.
    EXPECT_EQ(RunDriver(MP_calcPixelWarp, w, h, src, WarpParams(0.5f, 0.8f, 0.3f, 0.5f, 0.0f)), RoundTrip(src));
    // Far from the centre pixels average many samples: a long ray smooths a noisy picture.
    const std::vector<u16> rays = RunDriver(MP_calcPixelWarp, w, h, src, WarpParams(1.0f, 0.0f, 0.0f, 0.0f, 1.0f));
    // This corner averages about 4710 samples. The margin of 8000 is needed because the single
    // source sample may already lie close to mid-grey by chance.
    EXPECT_LT(std::abs((int)rays[((h - 1) * w + w - 1) * 3] - 32767), std::abs((int)src[((h - 1) * w + w - 1) * 3] - 32767) + 8000);
}

TEST_F(WarpHalftone, HalftoneEqualsTheReference) {
    struct Case {
        float size, intensity, sharpness;
    };
    // At preview scale 1 these sizes give r = 25, 2, 11 and 50; the last cell is wider than the
    // whole picture.
    const Case cases[] = {{0.49f, 0.5f, 0.5f}, {0.0f, 1.0f, 0.0f}, {0.2f, 0.8f, 1.0f}, {1.0f, 0.3f, 0.2f}};
    const int w = 70, h = 55;
    std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 17);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w / 2; ++x)
            for (int k = 0; k < 3; ++k) src[((size_t)y * w + x) * 3 + k] /= 3;  // a darker left half
    for (const Case& k : cases) {
        SCOPED_TRACE(k.size);
        const Params p = HalftoneParams(k.size, k.intensity, k.sharpness);
        const std::vector<u16> ref = HalftoneReference(src, w, h, p);
        EXPECT_EQ(RunDriver(MP_calcPixelHalftone, w, h, src, p), ref);
        EXPECT_EQ(RunDriverInPlace(MP_calcPixelHalftone, w, h, src, p), ref) << "overlapping discs read the source";
    }
}

TEST_F(WarpHalftone, HalftoneLimits) {
    const int w = 100, h = 80;
    // White: no disc, the picture unchanged.
    const std::vector<u16> white = Uniform(w, h, 65535, 65535, 65535);
    EXPECT_EQ(RunDriver(MP_calcPixelHalftone, w, h, white, HalftoneParams(0.49f, 0.5f, 0.5f)), white);
    // At intensity 0 the factor is exactly 16384 and the shift restores each value, so the result
    // is compared with src itself and not with its round trip.
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 5);
    // Intensity 0 leaves every pixel as it was.
    EXPECT_EQ(RunDriver(MP_calcPixelHalftone, w, h, src, HalftoneParams(0.49f, 0.0f, 0.5f)), src);
    // Intensity 1: disc centres turn black (cell spacing r = 25: (25, 50) is a centre).
    const std::vector<u16> grey = Uniform(w, h, 30000, 30000, 30000);
    const std::vector<u16> out = RunDriver(MP_calcPixelHalftone, w, h, grey, HalftoneParams(0.49f, 1.0f, 0.5f));
    EXPECT_EQ(out[(50 * w + 25) * 3], 0);
    EXPECT_EQ(out[(50 * w + 25) * 3 + 2], 0);
    // The layer step with opacity 0 returns the source.
    Params q = HalftoneParams(0.49f, 1.0f, 0.5f);
    q.p[3][1] = 0.0f;
    EXPECT_EQ(RunDriver(MP_calcPixelHalftone, w, h, grey, q), RoundTrip(grey));
}

TEST_F(WarpHalftone, WithoutScratchNothingIsWritten) {
    const std::vector<u16> src = NoiseImage<u16>(10 * 10 * 3, 2);
    // The scopes hold their blocks until the test ends, so they must stay declared ahead of both
    // loops.
    MP_FrameScope a, b, c, d;  // every output block taken
    for (FilterDriver drv : {MP_calcPixelWarp, MP_calcPixelHalftone}) {
        int rc = 0;
        const Params p = drv == MP_calcPixelWarp ? WarpParams(0.5f, 0.8f, 0.5f, 0.5f, 1.0f) : HalftoneParams(0.49f, 0.5f, 0.5f);
        // The output starts filled with 7, so a buffer still full of 7 shows that the driver
        // failed before writing.
        const std::vector<u16> out = RunDriver(drv, 10, 10, src, p, &rc, 7);
        EXPECT_EQ(rc, MP_OUTOFMEMORY);
        EXPECT_EQ(out, std::vector<u16>(src.size(), 7));
    }
    // The relief and threshold filters need the block for their planes.
    Params p = FilterParams();
    p.p[0][0] = 0.5f, p.p[1][0] = 0.5f, p.p[2][0] = 0.4f, p.p[2][1] = 0.4f, p.p[3][1] = 100.0f;
    MP_CalcCircularKernelRows(6, &p);
    for (FilterDriver drv : {MP_calcPixelWaxPaint, MP_calcPixelPlastics, MP_calcPixelBlackWhite}) {
        int rc = 0;
        EXPECT_EQ(RunDriver(drv, 10, 10, src, p, &rc, 7), std::vector<u16>(src.size(), 7));
        EXPECT_EQ(rc, MP_OUTOFMEMORY);
    }
}

TEST_F(WarpHalftone, DriverContractAndByName) {
    // The short length limits a ray to about 260 samples, against 2510 at length 0.5.
    ExpectDriverContract(MP_calcPixelWarp, WarpParams(0.05f, 0.8f, 0.4f, 0.6f, 1.0f));
    ExpectDriverContract(MP_calcPixelHalftone, HalftoneParams(0.1f, 0.5f, 0.5f));
    ExpectRunsByName("MP_calcPixelWarp", MP_calcPixelWarp, WarpParams(0.5f, 0.8f, 0.5f, 0.5f, 1.0f));
    ExpectRunsByName("MP_calcPixelHalftone", MP_calcPixelHalftone, HalftoneParams(0.2f, 0.5f, 0.5f));
}
