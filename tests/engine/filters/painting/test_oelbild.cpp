// Baroque painting: the grey-plane region fill against a recursive reference, the painted means
// and the wax relief over them, the tolerance and brush limits, the driver contract.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "../filter_byname.h"
#include "../filter_test_util.h"

namespace {

// Checks MP_calcPixelOelbild exactly against OelReference, which grows regions of similar grey
// from the centre outwards, paints each with its mean colour and passes the result to
// MP_calcPixelWaxPaint for the relief. A second test narrows tolerance or brush until each region
// is one pixel, where the result must equal the wax relief of the source. Panorama mode and the
// abort flag are engine-wide settings, so TearDown clears both.
class Oelbild : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
    void TearDown() override {
        MP_UI_SetPanoramaMode(0);
        MP_UI_SetAbort(0);
    }
};

Params OelParams(float relief, float brush, float sharp, float lx = 0.2f, float ly = 0.2f) {
    Params p = FilterParams();
    p.p[0][0] = relief;
    p.p[1][0] = brush;
    p.p[2][0] = sharp;
    p.p[3][0] = lx, p.p[3][1] = ly;
    p.p[4][1] = 100.0f;
    // The radius follows from the relief: 0.2 gives 10 before the multiplier, and it never drops
    // below 1. Changing the relief in the returned parameters afterwards would leave the kernel
    // rows at the old radius.
    MP_CalcCircularKernelRows(std::max(1, (int)((float)(int)(relief * 50.0f) * p.unit_kernel_multiplier)), &p);
    return p;
}

// The painting as defined (recursive fill), then the wax relief through its own driver.
std::vector<u16> OelReference(const std::vector<u16>& src, int W, int H, const Params& p, bool pano) {
    // Limits the recursion depth, not the pixel count of a region. Brush 0 gives 1, so only the
    // seed itself is painted.
    const int L = (int)(powf(p.p[1][0], 1.2f) * 1000.0f * p.previewscalingfactor * p.previewscalingfactor + 1.0f);
    // Sharpness 0.3 gives a tolerance of 2359 grey levels. It must not be negative here: the seed
    // would then be refused, keep label -1 and break the indexing of the sums.
    const int T0 = (int)(p.p[2][0] * 0.04f * 3.0f * 65535.0f);
    std::vector<int> g((size_t)W * H), lab((size_t)W * H, -1);
    for (size_t i = 0; i < g.size(); ++i) g[i] = (src[3 * i] + 2 * src[3 * i + 1] + src[3 * i + 2]) >> 2;
    int label = 0;
    std::function<void(int, int, int, int)> fill = [&](int x, int y, int count, int parent) {
        if (pano) x = x < 0 ? x + W : (x >= W ? x - W : x);
        if (x < 0 || x >= W || y < 0 || y >= H || count >= L) return;
        if (lab[(size_t)y * W + x] >= 0) return;
        const int v = g[(size_t)y * W + x];
        // The comparison is with the calling pixel, not the seed, so a region can follow a slow
        // gradient. The tolerance shrinks by one per step; at 0 even an equal neighbour fails, as
        // 0 > -1.
        if (std::abs(parent - v) > T0 - count) return;
        lab[(size_t)y * W + x] = label;
        std::vector<std::pair<int, int>> nb;  // (grey, code)
        const int dx[8] = {-1, 0, 1, -1, 1, -1, 0, 1}, dy[8] = {-1, -1, -1, 0, 0, 1, 1, 1};
        for (int k = 0; k < 8; ++k) {
            int xx = x + dx[k];
            const int yy = y + dy[k];
            if (pano) xx = (xx + W) % W;
            if (xx < 0 || xx >= W || yy < 0 || yy >= H || lab[(size_t)yy * W + xx] >= 0) continue;
            nb.push_back({g[(size_t)yy * W + xx], k});
        }
        // Darker neighbours are filled first, and ties keep the order of the dx and dy tables. The
        // order decides the depth at which a pixel is reached, and with it the region's shape.
        std::stable_sort(nb.begin(), nb.end(), [](auto a, auto b) { return a.first < b.first; });
        // Deeper calls may have labelled a listed neighbour by now; fill checks the label again
        // and returns.
        for (auto [gv, k] : nb) fill(x + dx[k], y + dy[k], count + 1, v);
    };
    // Seeds are taken ring by ring around the centre. For 30 x 22 the centre is (15, 11) and R is
    // 16, so ring 15 still reaches column 0 and no pixel is left without a label.
    const int cx = W >> 1, cy = H >> 1, R = (std::max(W, H) >> 1) + 1;
    for (int r = 0; r < R; ++r)
        for (int y = std::max(cy - r, 0); y <= std::min(cy + r, H - 1); ++y)
            for (int x = std::max(cx - r, 0); x <= std::min(cx + r, W - 1); ++x) {
                if (std::max(std::abs(x - cx), std::abs(y - cy)) != r || lab[(size_t)y * W + x] >= 0) continue;
                fill(x, y, 0, g[(size_t)y * W + x]);
                ++label;
            }
    std::vector<float> sums((size_t)label * 3, 0.0f);
    std::vector<int> counts(label, 0);
    for (size_t i = 0; i < lab.size(); ++i) {
        for (int k = 0; k < 3; ++k) sums[(size_t)lab[i] * 3 + k] += (float)src[i * 3 + k];
        counts[lab[i]]++;
    }
    std::vector<u16> painted(src.size());
    for (size_t i = 0; i < lab.size(); ++i)
        for (int k = 0; k < 3; ++k)
            painted[i * 3 + k] = (u16)std::min(sums[(size_t)lab[i] * 3 + k] * (1.0f / (float)counts[lab[i]]), 65535.0f);
    Params q = p;
    q.p[1][0] = 0.5f;
    // Maps the light position from 0..1 to 0.35..0.65: 0.1 becomes 0.38 and 0.8 becomes 0.59. The
    // rows from 4 on move up by one for the wax driver.
    q.p[2][0] = p.p[3][0] * 0.3f + 0.35f;
    q.p[2][1] = p.p[3][1] * 0.3f + 0.35f;
    q.p[3][0] = (float)(int)p.p[4][0];
    q.p[3][1] = p.p[4][1] * 0.01f * 100.0f;
    std::copy(std::begin(p.p[5]), std::end(p.p[5]), std::begin(q.p[4]));
    std::vector<u16> out(src.size());
    EXPECT_EQ(MP_calcPixelWaxPaint(W, H, painted.data(), out.data(), 6, 6, &q), MP_SUCCESS);
    return out;
}

// Soft blobs with a little noise: regions of several pixels.
std::vector<u16> OelPicture(int w, int h) {
    std::vector<u16> v = NoiseImage<u16>((size_t)w * h * 3, 13, 600);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < 3; ++k)
                v[((size_t)y * w + x) * 3 + k] += (u16)(20000 + 15000 * std::sin(x * 0.4f + k) * std::cos(y * 0.3f));
    return v;
}

}  // namespace

TEST_F(Oelbild, EqualsTheReference) {
    struct Case {
        float relief, brush, sharp;
        bool pano;
    };
    const Case cases[] = {{0.2f, 0.5f, 0.3f, false}, {0.1f, 0.1f, 0.05f, false}, {0.3f, 1.0f, 0.6f, true},
                          {0.2f, 0.5f, 0.0f, false}, {0.2f, 0.0f, 0.5f, false}};
    const int w = 30, h = 22;
    const std::vector<u16> src = OelPicture(w, h);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.sharp);
        MP_UI_SetPanoramaMode(k.pano ? 1 : 0);
        const Params p = OelParams(k.relief, k.brush, k.sharp, 0.1f, 0.8f);
        EXPECT_EQ(RunDriver(MP_calcPixelOelbild, w, h, src, p), OelReference(src, w, h, p, k.pano));
    }
}

TEST_F(Oelbild, SeedsAloneGiveTheReliefOfTheSource) {
    // Tolerance 0 (or a brush of one pixel): every region is its seed; the result is the wax
    // relief of the source with the mapped light (0.2 -> 0.41) and sharpness 0.5.
    const int w = 20, h = 16;
    const std::vector<u16> src = OelPicture(w, h);
    // Starts from OelParams so that the kernel rows match relief 0.2; the rows the wax driver
    // reads differently are then overwritten.
    Params q = OelParams(0.2f, 0.5f, 0.0f);
    q.p[1][0] = 0.5f;
    q.p[2][0] = 0.2f * 0.3f + 0.35f, q.p[2][1] = 0.2f * 0.3f + 0.35f;
    q.p[3][0] = 0.0f, q.p[3][1] = 100.0f;
    const std::vector<u16> wax = RunDriver(MP_calcPixelWaxPaint, w, h, src, q);
    EXPECT_EQ(RunDriver(MP_calcPixelOelbild, w, h, src, OelParams(0.2f, 0.5f, 0.0f)), wax);
    EXPECT_EQ(RunDriver(MP_calcPixelOelbild, w, h, src, OelParams(0.2f, 0.0f, 0.5f)), wax);
    // A negative sharpness or an undefined brush paints each seed alone too.
    EXPECT_EQ(RunDriver(MP_calcPixelOelbild, w, h, src, OelParams(0.2f, 0.5f, -1.0f)), wax);
    EXPECT_EQ(RunDriver(MP_calcPixelOelbild, w, h, src, OelParams(0.2f, std::nanf(""), 0.5f)), wax);
    // With a tolerance the regions grow and the painting differs.
    EXPECT_NE(RunDriver(MP_calcPixelOelbild, w, h, src, OelParams(0.2f, 0.5f, 0.3f)), wax);
}

TEST_F(Oelbild, DriverContractAndByName) {
    ExpectDriverContract(MP_calcPixelOelbild, OelParams(0.1f, 0.3f, 0.3f));
    ExpectRunsByName("MP_calcPixelOelbild", MP_calcPixelOelbild, OelParams(0.2f, 0.5f, 0.3f));
}
