// Region painting (regions grown from ring-ordered seeds, painted with their mean) and the
// comic style.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "../filter_byname.h"
#include "filters/painting/mp_painting.h"

namespace {

class RegionPaint : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
    void TearDown() override { MP_UI_SetPanoramaMode(0); }
};

Params RegionPaintParams(float brush, float sharpness) {
    Params p = FilterParams();
    p.p[0][0] = brush;
    p.p[1][0] = sharpness;
    p.p[2][1] = 100.0f;
    return p;
}

// The fill as a plain recursion, the reference for the driver's stack-based fill.
struct RegionPaintReference {
    int w, h, seed[3];
    const std::vector<u16>* src;
    std::vector<int> labels;
    void fill(int x, int y, int label, int count, int limit, float tol) {
        if (count >= limit) return;
        for (;;) {
            const u16* p = src->data() + ((size_t)y * w + x) * 3;
            const int t = (int)tol;
            for (int k = 0; k < 3; ++k)
                if (std::abs(seed[k] - (int)p[k]) > t) return;
            count += 1;
            tol *= 0.998f;
            labels[(size_t)y * w + x] = label;
            if (y - 1 >= 0 && labels[(size_t)(y - 1) * w + x] < 0) fill(x, y - 1, label, count, limit, tol);
            if (x - 1 >= 0 && labels[(size_t)y * w + x - 1] < 0) fill(x - 1, y, label, count, limit, tol);
            if (x + 1 < w && labels[(size_t)y * w + x + 1] < 0) fill(x + 1, y, label, count, limit, tol);
            if (y + 1 >= h || labels[(size_t)(y + 1) * w + x] >= 0 || count >= limit) return;
            ++y;
        }
    }
    std::vector<u16> run(int limit, float tol0) {
        labels.assign((size_t)w * h, -1);
        const int cx = w >> 1, cy = h >> 1, R = (std::max(w, h) >> 1) + 1;
        int next = 0;
        for (int r = 0; r < R; ++r)
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    if (std::max(std::abs(x - cx), std::abs(y - cy)) != r || labels[(size_t)y * w + x] >= 0) continue;
                    for (int k = 0; k < 3; ++k) seed[k] = (*src)[((size_t)y * w + x) * 3 + k];
                    fill(x, y, next++, 0, limit, tol0);
                }
        std::vector<float> sums((size_t)next * 3, 0.0f);
        std::vector<int> counts(next, 0);
        for (size_t i = 0; i < labels.size(); ++i) {
            for (int k = 0; k < 3; ++k) sums[(size_t)labels[i] * 3 + k] += (float)(*src)[i * 3 + k];
            counts[labels[i]] += 1;
        }
        std::vector<u16> out(src->size());
        for (size_t i = 0; i < labels.size(); ++i)
            for (int k = 0; k < 3; ++k)
                out[i * 3 + k] = (u16)(sums[(size_t)labels[i] * 3 + k] * (1.0f / (float)counts[labels[i]]));
        return out;
    }
};

// Coarse colours, so that regions of several pixels form.
std::vector<u16> RegionPaintQuantised(int w, int h, uint32_t seed) {
    std::vector<u16> v = NoiseImage<u16>((size_t)w * h * 3, seed);
    for (size_t i = 0; i < v.size(); i += 3) {
        const int level = (v[i] >> 14) * 16000;
        for (int k = 0; k < 3; ++k) v[i + k] = (u16)(level + 3000 * k + (v[i + k] & 0x3FF));
    }
    return v;
}

Params ComicParams(float radius = 0.05f) {
    Params p = FilterParams();
    p.unit_kernel_multiplier = 1.0f;
    p.p[0][0] = radius;
    p.p[1][0] = 0.2f;
    p.p[2][0] = 0.15f;
    p.p[3][0] = 0.48f;
    p.p[4][2] = 0.3f;
    p.p[4][3] = 0.5f;
    p.p[4][4] = 0.7f;
    p.p[5][1] = 100.0f;
    MP_CalcCircularKernelRows(std::max((int)(radius * 50.0f), 1), &p);
    return p;
}

}  // namespace

TEST_F(RegionPaint, MatchesTheRecursiveFill) {
    // The region growing visits pixels as the recursion up, left, right, then down does, with
    // the count and tolerance of each chain: the same regions and means, several sizes.
    struct Case {
        int w, h;
        float brush, sharpness;
    };
    for (const Case c : {Case{23, 17, 0.02f, 0.1f}, Case{40, 9, 0.3f, 0.06f}, Case{7, 31, 1.0f, 0.2f},
                         Case{16, 16, 0.05f, 0.0f}}) {
        const std::vector<u16> src = RegionPaintQuantised(c.w, c.h, 3 + c.w);
        RegionPaintReference ref{c.w, c.h, {0, 0, 0}, &src, {}};
        const int limit = (int)(powf(c.brush, 1.2f) * 1000.0f + 1.0f);
        const std::vector<u16> expected = ref.run(limit, c.sharpness * 0.6f * 65535.0f);
        EXPECT_EQ(RunDriver(MP_calcPixelPainting, c.w, c.h, src, RegionPaintParams(c.brush, c.sharpness)), expected)
            << c.w << "x" << c.h;
        if (c.sharpness > 0.0f) {
            EXPECT_NE(expected, src);
        }
    }
}

TEST_F(RegionPaint, EdgeCases) {
    const std::vector<u16> noise = NoiseImage<u16>(29 * 13 * 3, 8);
    // Brush 0: each region is its seed alone, the source exactly.
    EXPECT_EQ(RunDriver(MP_calcPixelPainting, 29, 13, noise, RegionPaintParams(0.0f, 1.0f)), noise);
    // Sharpness 0: only the seed's exact colour joins; a picture of uniform patches stays as it is,
    // one code value off is a region of its own.
    const int w = 20, h = 12;
    std::vector<u16> patches((size_t)w * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < 3; ++k) patches[((size_t)y * w + x) * 3 + k] = (u16)(x < 7 ? 10000 : y < 5 ? 30000 : 50000);
    patches[((size_t)3 * w + 3) * 3] = 10001;
    EXPECT_EQ(RunDriver(MP_calcPixelPainting, w, h, patches, RegionPaintParams(1.0f, 0.0f)), patches);
    // ... while a tolerance merges it into the mean of its patch.
    const std::vector<u16> merged = RunDriver(MP_calcPixelPainting, w, h, patches, RegionPaintParams(1.0f, 0.01f));
    EXPECT_EQ(merged[((size_t)3 * w + 3) * 3], 10000);
    EXPECT_EQ(merged[((size_t)3 * w + 4) * 3], 10000);
    // A 1 x 1 image is one region.
    const std::vector<u16> one = {123, 45678, 65535};
    EXPECT_EQ(RunDriver(MP_calcPixelPainting, 1, 1, one, RegionPaintParams(0.5f, 0.5f)), one);
}

TEST_F(RegionPaint, PanoramaContinuesAcrossTheEdges) {
    // The first column 10000, the last 10100, stripes far from both between them: only in
    // panorama mode the two edge columns form one region with the mean 10050.
    const int w = 12, h = 3;
    std::vector<u16> src((size_t)w * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < 3; ++k)
                src[((size_t)y * w + x) * 3 + k] = (u16)(x == 0 ? 10000 : x == w - 1 ? 10100 : 40000 + (x % 2) * 20000);
    const Params p = RegionPaintParams(1.0f, 0.01f);
    const std::vector<u16> flat = RunDriver(MP_calcPixelPainting, w, h, src, p);
    EXPECT_EQ(flat[0], 10000);
    EXPECT_EQ(flat[(size_t)(w - 1) * 3], 10100);
    MP_UI_SetPanoramaMode(1);
    const std::vector<u16> pano = RunDriver(MP_calcPixelPainting, w, h, src, p);
    for (int y = 0; y < h; ++y) {
        EXPECT_EQ(pano[((size_t)y * w) * 3], 10050);
        EXPECT_EQ(pano[((size_t)y * w + w - 1) * 3], 10050);
        EXPECT_EQ(pano[((size_t)y * w + 1) * 3], 40000 + 20000);
    }
    MP_UI_SetPanoramaMode(0);
}

TEST_F(RegionPaint, PaintingContractAndRunByName) {
    Params p = RegionPaintParams(0.2f, 0.3f);
    ExpectDriverContract(MP_calcPixelPainting, p);
    Params r = p;
    CentreRegion(&r, 3);
    r.p[2][1] = 60.0f;
    ExpectDriverContract(MP_calcPixelPainting, r);
    // Regions, opacity: a corner pixel of weight 0 keeps its source.
    const std::vector<u16> src = RegionPaintQuantised(15, 11, 4);
    const std::vector<u16> out = RunDriver(MP_calcPixelPainting, 15, 11, src, r);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(out[k], (u16)((float)src[k] * MP_SAMPLE_SCALE * 65535.0f));
    ExpectRunsByName("MP_calcPixelPainting", MP_calcPixelPainting, p);
}

TEST_F(RegionPaint, ComicFlatAreaShowsItsPosterisedMean) {
    // Grey 30000: plane value c = (30000 x 16383) >> 14, solarised brightness l, the normalised
    // grey scaled to l, log2(1 + l) posterised by the step of "Abstufungen".
    const Params p = ComicParams();
    const int c = (30000 * ((int)(p.lumr * 16384.0f) + (int)(p.lumg * 16384.0f) + (int)(p.lumb * 16384.0f))) >> 14;
    const float x = (float)c * 1.5259022e-5f;
    float l = fmodf(x * 1.3f, 2.0f);
    if (l > 1.0f) l = 2.0f - l;
    const float q = (0.3f - 0.3f * 0.48f) * 0.99f + 0.005f;
    const float pst = std::max(0.001f, x - fmodf(x, q)) / std::max(0.001f, x);
    const float m = 0.57735f * ((1.0f / 0.57735f) * l);
    const float e = logf((float)(int)(m * 65535.0f) * 1.5259022e-5f + 1.0f) * (1.0f / logf(2.0f)) * pst;
    const std::vector<u16> out = RunDriver(MP_calcPixelComicPaint, 9, 7, Uniform(9, 7, 30000, 30000, 30000), p);
    for (u16 v : out) ASSERT_NEAR(v, (int)(e * 65535.0f), 2);
}

TEST_F(RegionPaint, ComicContourAndBlackPixel) {
    const int w = 9, h = 9;
    const size_t centre = ((size_t)4 * w + 4) * 3;
    // Radius 1: the lattice of every second row and column misses the centre.
    // A black dot on white: every sample differs fully (S = 1), the dot takes the line colour,
    // posterised by Pst[0] = 1.
    std::vector<u16> dot = Uniform(w, h, 65535, 65535, 65535);
    dot[centre] = dot[centre + 1] = dot[centre + 2] = 0;
    const std::vector<u16> a = RunDriver(MP_calcPixelComicPaint, w, h, dot, ComicParams(0.03f));
    EXPECT_EQ(a[centre], (u16)(0.3f * 65535.0f));
    EXPECT_EQ(a[centre + 1], (u16)(0.5f * 65535.0f));
    EXPECT_EQ(a[centre + 2], (u16)(0.7f * 65535.0f));
    // A black pixel among dark red ones: no contour, and Sol[0] = 0 keeps its mean colour as it
    // is (dark red), where normalising would have scaled it to 0.
    std::vector<u16> red = Uniform(w, h, 1000, 0, 0);
    red[centre] = red[centre + 1] = red[centre + 2] = 0;
    const std::vector<u16> b = RunDriver(MP_calcPixelComicPaint, w, h, red, ComicParams(0.03f));
    EXPECT_NEAR(b[centre], 1431, 8);
    EXPECT_EQ(b[centre + 1], 0);
    EXPECT_EQ(b[centre + 2], 0);
}

TEST_F(RegionPaint, ComicContractPanoramaAndRunByName) {
    const Params p = ComicParams(0.2f);
    ExpectDriverContract(MP_calcPixelComicPaint, p);
    Params r = p;
    CentreRegion(&r, 6);
    r.p[5][0] = 3.0f;
    r.p[5][1] = 70.0f;
    ExpectDriverContract(MP_calcPixelComicPaint, r);
    MP_UI_SetPanoramaMode(1);
    ExpectDriverContract(MP_calcPixelComicPaint, p);
    MP_UI_SetPanoramaMode(0);
    // The manager sets the kernel rows of this radius filter itself.
    ExpectRunsByName("MP_calcPixelComicPaint", MP_calcPixelComicPaint, p, 41, 23, false);
}
