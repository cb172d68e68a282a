// Wax painting and foil relief: a plain per-pixel reference, the flat-image cases and the driver
// contract.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "../filter_byname.h"
#include "../filter_test_util.h"
#include "core/mp_simd_level.h"
#include "framework/mp_frame.h"

namespace {

class WaxPaint : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
    void TearDown() override {
        MP_UI_SetPanoramaMode(0);
        MP_UI_SetAbort(0);
    }
};

// Catalogue defaults (radius slider 0.5, sharpness 0.5, light at x, y) with the kernel rows that
// the per-kernel entry sets for them.
Params WaxParams(float radius, float sharp, float lx, float ly, float psf = 1.0f) {
    Params p = FilterParams();
    p.previewscalingfactor = psf;
    p.p[0][0] = radius;
    p.p[1][0] = sharp;
    p.p[2][0] = lx;
    p.p[2][1] = ly;
    p.p[3][1] = 100.0f;
    const int K = std::max(1, (int)((float)(int)(radius * 50.0f * psf) * p.unit_kernel_multiplier));
    MP_CalcCircularKernelRows(K, &p);
    return p;
}

// The filter as written down, pixel by pixel, without regions, blend or opacity.
std::vector<u16> WaxReference(const std::vector<u16>& src, int W, int H, const Params& p, bool foil, bool pano) {
    const float rv = p.p[0][0] * 50.0f * p.previewscalingfactor * p.unit_kernel_multiplier;
    const int r = rv >= 500.0f ? 500 : std::max((int)rv, 1);
    const float e = p.p[1][0] * 2.0f + 0.001f;
    const float Lx = p.p[2][0] - 0.5f, Ly = p.p[2][1] - 0.5f, Lz = 0.1f;
    const float Ll = std::sqrt(Lx * Lx + Ly * Ly + Lz * Lz);
    const int wr = (int)(p.lumr * 16384.0f), wg = (int)(p.lumg * 16384.0f), wb = (int)(p.lumb * 16384.0f);
    std::vector<float> P((size_t)W * H);
    for (size_t i = 0; i < P.size(); ++i)
        P[i] = (float)((wr * src[i * 3] + wg * src[i * 3 + 1] + wb * src[i * 3 + 2]) >> 14) * MP_SAMPLE_SCALE;
    auto d = [r](int k) { return k == 0 ? 0.0f : (k > 0 ? 1.0f : -1.0f) * (float)r / (float)(std::abs(k) + 1); };
    std::vector<u16> out(src.size());
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const u16* in = &src[((size_t)y * W + x) * 3];
            const float o[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            const float l0 = p.lumr * o[0] + p.lumg * o[1] + p.lumb * o[2];
            float Sx = 0, Sy = 0, Ax = 0, Ay = 0;
            const int y2 = y + r >= H - 1 ? H - 1 - y : r;
            for (int ky = std::max(-r, -y); ky <= y2; ++ky) {
                const int lx = p.lx[500 + ky];
                const int x1 = pano ? -lx : std::max(-lx, -x);
                const int x2 = pano ? lx : (x + lx >= W - 1 ? W - 1 - x : lx);
                for (int kx = x1; kx <= x2; ++kx) {
                    const int cx = ((x + kx) % W + W) % W;
                    const float delta = l0 - P[(size_t)(y + ky) * W + cx];
                    Sx += delta * d(kx);
                    Sy += delta * d(ky);
                    Ax += std::fabs(d(kx));
                    Ay += std::fabs(d(ky));
                }
            }
            const float gx = Ax != 0 ? 10.0f * Sx / Ax : 0.0f;
            const float gy = Ay != 0 ? 10.0f * Sy / Ay : 0.0f;
            const float a = (gx * Lx + gy * Ly + Lz) / (std::sqrt(gx * gx + gy * gy + 1.0f) * Ll);
            const int idx = std::min((int)(std::fabs(a) * 65535.0f), 65535);
            const float f = powf((float)idx * MP_SAMPLE_SCALE, e) * (e * 0.5f + 1.0f);
            for (int k = 0; k < 3; ++k) {
                const float v = foil ? std::max(o[k], f) : o[k] * f;
                out[((size_t)y * W + x) * 3 + k] = (u16)std::min(v * 65535.0f, 65535.0f);
            }
        }
    return out;
}

struct WaxCase {
    const char* label;
    float radius, sharp, lx, ly;
    int w, h;
    bool pano;
};

const WaxCase kWaxCases[] = {
    {"defaults", 0.5f, 0.5f, 0.4f, 0.4f, 40, 31, false},
    {"radius 1, light right", 0.0f, 0.2f, 0.9f, 0.5f, 23, 17, false},
    {"radius larger than the image", 1.0f, 0.8f, 0.1f, 0.75f, 12, 9, false},
    {"panorama", 0.3f, 0.5f, 0.25f, 0.25f, 25, 20, true},
    {"wide, radius 2 (vector groups)", 0.1f, 0.5f, 0.4f, 0.4f, 97, 19, false},
    {"wide, radius 12 (vector groups)", 0.5f, 0.7f, 0.8f, 0.3f, 131, 40, false},
};

}  // namespace

TEST_F(WaxPaint, EqualsTheReference) {
    for (const bool vectors : {true, false})
    for (const WaxCase& k : kWaxCases) {
        SCOPED_TRACE(k.label);
        SCOPED_TRACE(vectors ? "AVX2 where the processor has it" : "SSE2");
        MP_SimdLevelLimit = vectors ? MP_SimdLevel::AVX512 : MP_SimdLevel::Scalar;
        MP_UI_SetPanoramaMode(k.pano ? 1 : 0);
        const Params p = WaxParams(k.radius, k.sharp, k.lx, k.ly);
        const std::vector<u16> src = NoiseImage<u16>((size_t)k.w * k.h * 3, 21);
        EXPECT_EQ(RunDriver(MP_calcPixelWaxPaint, k.w, k.h, src, p), WaxReference(src, k.w, k.h, p, false, k.pano));
        EXPECT_EQ(RunDriver(MP_calcPixelPlastics, k.w, k.h, src, p), WaxReference(src, k.w, k.h, p, true, k.pano));
        // The layer step with its regions: pixels of a group outside the region keep the source.
        Params q = p;
        CentreRegion(&q, 4);
        q.geometry_needed = 1;
        const std::vector<u16> layer = RunDriver(MP_calcPixelWaxPaint, k.w, k.h, src, q);
        EXPECT_EQ(layer[0], RoundTrip(src)[0]);
    }
    MP_SimdLevelLimit = MP_SimdLevel::AVX512;
}

TEST_F(WaxPaint, FlatImages) {
    // Radius 2: the pixels two away from every edge see the whole, symmetric neighbourhood, so
    // the slope is 0 there (the float and the fixed-point luminance differ by a constant).
    const int w = 16, h = 12;
    const std::vector<u16> grey = Uniform(w, h, 30000, 30000, 30000);
    auto inner = [&](const std::vector<u16>& img, float expect) {
        for (int y = 2; y < h - 2; ++y)
            for (int x = 2; x < w - 2; ++x)
                for (int k = 0; k < 3; ++k) EXPECT_NEAR(img[((size_t)y * w + x) * 3 + k], expect, 3.0f) << x << " " << y;
    };
    // Default light (0.4, 0.4): a = 0.1 / sqrt(0.03), the grey scaled by a^e (e/2 + 1), e = 1.001.
    const float e = 1.001f;
    const float f = powf(0.1f / std::sqrt(0.03f), e) * (e / 2 + 1);
    inner(RunDriver(MP_calcPixelWaxPaint, w, h, grey, WaxParams(0.1f, 0.5f, 0.4f, 0.4f)), 30000.0f * f);
    // Foil at the same light lifts the grey to f (above 30000 / 65535).
    inner(RunDriver(MP_calcPixelPlastics, w, h, grey, WaxParams(0.1f, 0.5f, 0.4f, 0.4f)), 65535.0f * f);
    // Light straight above: a = 1, wax scales by 1 + e/2, foil turns white.
    inner(RunDriver(MP_calcPixelWaxPaint, w, h, grey, WaxParams(0.1f, 0.5f, 0.5f, 0.5f)),
          std::min(30000.0f * (1 + e / 2), 65535.0f));
    EXPECT_EQ(RunDriver(MP_calcPixelPlastics, w, h, grey, WaxParams(0.5f, 0.5f, 0.5f, 0.5f)),
              Uniform(w, h, 65535, 65535, 65535));
    // Black stays black under wax painting whatever the light.
    EXPECT_EQ(RunDriver(MP_calcPixelWaxPaint, w, h, Uniform(w, h, 0, 0, 0), WaxParams(0.5f, 0.5f, 0.4f, 0.4f)),
              Uniform(w, h, 0, 0, 0));
}

TEST_F(WaxPaint, RadiusIsClampedToTheTables) {
    // A preview scale that asks for a radius of 1250 runs with 500.
    const int w = 9, h = 7;
    const Params p = WaxParams(1.0f, 0.5f, 0.3f, 0.6f, 50.0f);
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 4);
    EXPECT_EQ(RunDriver(MP_calcPixelWaxPaint, w, h, src, p), WaxReference(src, w, h, p, false, false));
}

TEST_F(WaxPaint, LayerStepWithFullOpacityEqualsTheFastPath) {
    const int w = 30, h = 70;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 8);
    Params p = WaxParams(0.3f, 0.5f, 0.4f, 0.4f);
    for (FilterDriver d : {MP_calcPixelWaxPaint, MP_calcPixelPlastics}) {
        const std::vector<u16> fast = RunDriver(d, w, h, src, p);
        Params q = p;
        q.p[3][1] = 99.9999f;
        EXPECT_LE(MaxDiff(fast, RunDriver(d, w, h, src, q)), 1);
        q.p[3][1] = 0.0f;
        EXPECT_LE(MaxDiff(src, RunDriver(d, w, h, src, q)), 1);
        // A region at the centre keeps the corner.
        q = p;
        CentreRegion(&q, 4);
        q.geometry_needed = 1;
        const std::vector<u16> out = RunDriver(d, w, h, src, q);
        EXPECT_EQ(out[0], RoundTrip(src)[0]);
    }
}

TEST_F(WaxPaint, DriverContractAndByName) {
    ExpectDriverContract(MP_calcPixelWaxPaint, WaxParams(0.2f, 0.5f, 0.4f, 0.4f));
    ExpectDriverContract(MP_calcPixelPlastics, WaxParams(0.2f, 0.6f, 0.75f, 0.25f));
    ExpectRunsByName("MP_calcPixelWaxPaint", MP_calcPixelWaxPaint, WaxParams(0.5f, 0.5f, 0.4f, 0.4f));
    ExpectRunsByName("MP_calcPixelPlastics", MP_calcPixelPlastics, WaxParams(0.5f, 0.6f, 0.75f, 0.25f));
}
