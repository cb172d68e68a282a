// Median de-noise: the 3x3 per-channel median mixed in by the median share and the masking curve.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../filter_test_util.h"

namespace {

// Runs the median de-noise on small pictures and checks its samples against hand-worked values,
// against a reference that picks the median by partial sorting, and against the shared driver
// contract. MedianParams builds the settings for every test and RunDriver returns the filtered
// picture. Panorama is a global mode and this fixture has no TearDown, so the tests that turn it
// on also switch it off.
class DeNoiseMedian : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
};

Params MedianParams(float share, float curve = 1.0f, float opacity = 100.0f) {
    Params p = FilterParams();
    p.p[0][0] = share;
    FlatCurve(&p, 1, curve);
    p.p[2][1] = opacity;
    return p;
}

// Reference median of channel k at (x, y): clamped rows, clamped or wrapped columns.
u16 ReferenceMedian(const std::vector<u16>& img, int w, int h, int x, int y, int k, bool pano) {
    std::vector<u16> v;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int yy = std::clamp(y + dy, 0, h - 1);
            // In C++ -1 % w is -1, so w is added before the second remainder: at x = 0 with w = 9
            // the left neighbour becomes column 8.
            const int xx = pano ? ((x + dx) % w + w) % w : std::clamp(x + dx, 0, w - 1);
            v.push_back(img[((size_t)yy * w + xx) * 3 + k]);
        }
    // Of nine samples, index 4 is the middle one; nth_element puts it in place without sorting the
    // rest.
    std::nth_element(v.begin(), v.begin() + 4, v.end());
    return v[4];
}

}  // namespace

TEST_F(DeNoiseMedian, Table) {
    std::vector<u16> field = Uniform(7, 5, 20000, 20000, 20000);
    field[(2 * 7 + 3) * 3] = 65535;  // a lone hot pixel in red
    struct Case {
        const char* what;
        Params p;
        int centre;  // expected red at the hot pixel
    };
    const Case cases[] = {
        {"s = 1 removes the lone pixel", MedianParams(1.0f), 20000},
        {"s = 0 leaves it (fast path, exact)", MedianParams(0.0f), 65535},
        {"s = 0.5 halves it", MedianParams(0.5f), (int)(20000 * 0.5f + 0.5f * 65535.0f)},
        {"a zero curve leaves it", MedianParams(1.0f, 0.0f), 65535},
        {"the mixing path removes it too", MedianParams(1.0f, 1.0f, 99.999f), 20000},
    };
    for (const Case& c : cases) {
        const std::vector<u16> out = RunDriver(MP_calcPixelDeNoiseMedian, 7, 5, field, c.p);
        EXPECT_NEAR(out[(2 * 7 + 3) * 3], c.centre, 2) << c.what;
        // Pixel (0, 0) lies outside the 3x3 window around the hot pixel at (3, 2), so it must keep
        // the field value in every case.
        EXPECT_NEAR(out[0], 20000, 1) << c.what;
    }
}

TEST_F(DeNoiseMedian, ExactMedianAtEdgesAndInPanorama) {
    const int w = 9, h = 6;
    const std::vector<u16> src = NoiseImage<u16>(w * h * 3, 41);
    for (int pano = 0; pano <= 1; ++pano) {
        MP_UI_SetPanoramaMode(pano);
        // Full share, a flat curve at 1 and opacity 100 leave the pure median, which is why the
        // comparison below allows no tolerance.
        const std::vector<u16> out = RunDriver(MP_calcPixelDeNoiseMedian, w, h, src, MedianParams(1.0f));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int k = 0; k < 3; ++k)
                    ASSERT_EQ(out[((size_t)y * w + x) * 3 + k], ReferenceMedian(src, w, h, x, y, k, pano))
                        << x << "," << y << " pano " << pano;
    }
    // One pixel high: every window is the one row three times.
    const std::vector<u16> row = NoiseImage<u16>(w * 3, 42);
    // The loop above leaves panorama on, so this run wraps its columns and the reference is called
    // with pano true.
    const std::vector<u16> out = RunDriver(MP_calcPixelDeNoiseMedian, w, 1, row, MedianParams(1.0f));
    MP_UI_SetPanoramaMode(0);
    for (int x = 0; x < w; ++x) ASSERT_EQ(out[x * 3], ReferenceMedian(row, w, 1, x, 0, 0, true)) << x;
}

TEST_F(DeNoiseMedian, Contract) {
    Params p = MedianParams(0.8f, 0.6f, 80.0f);
    CentreRegion(&p, 3);
    ExpectDriverContract(MP_calcPixelDeNoiseMedian, p);
    MP_UI_SetPanoramaMode(1);
    ExpectDriverContract(MP_calcPixelDeNoiseMedian, MedianParams(0.7f), 29, 140, 9);
    MP_UI_SetPanoramaMode(0);
}
