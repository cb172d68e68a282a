// Kaleidoscope and ornament: the N-fold repeat of a bright spot, a failing contrast step, the
// ornament's mirror symmetry and coverage ends, repeatable runs and the driver contract.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "../filter_byname.h"
#include "../filter_test_util.h"
#include "core/mp_sampler.h"
#include "core/mp_settings.h"
#include "test_threads.h"
#include <cmath>
#include <cstring>

namespace {

class Kaleidoscope : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
    void TearDown() override {
        MP_UI_SetAbort(0);
        MP_SetProgressSink(nullptr);
        MP_KernelProgressId = -1;
    }
};

// Corners N (3..16), twist 0, zoom 1, contrast 0.5, centre (cx, cy).
Params KaleidoParams(int corners, float cx = 0.5f, float cy = 0.5f) {
    Params p = FilterParams();
    p.p[0][0] = ((float)corners - 3.0f) / 13.0f;
    p.p[1][0] = 0.5f;
    p.p[3][0] = 0.5f;
    p.p[4][0] = cx, p.p[4][1] = cy;
    p.p[5][1] = 100.0f;
    return p;
}

// Catalogue defaults of the ornament, with length, extent and colour.
Params OrnamentParams(float length = 0.5f, float extent = 0.35f, float grey = 1.0f) {
    Params p = FilterParams();
    p.p[0][0] = length;
    p.p[1][0] = 0.4f;
    p.p[2][0] = extent;
    p.p[3][0] = 0.75f;
    p.p[4][0] = 0.5f;
    p.p[5][0] = 0.5f;
    p.p[6][0] = 0.5f;
    p.p[7][2] = p.p[7][3] = p.p[7][4] = grey;
    p.p[8][1] = 100.0f;
    return p;
}

// The kaleidoscope written down plainly: N rotation steps, then the weighted black/white point.
std::vector<u16> KaleidoReference(const std::vector<u16>& src, int W, int H, const Params& p) {
    const int N = (int)(p.p[0][0] * 13.0f + 3.05f + 0.001f);
    const float twist = ((1.0f - p.p[1][0]) - 0.5f) * 0.0007f / p.previewscalingfactor;
    const float z = powf(p.p[2][0], 1.8f) + 1.0f;
    const float a0 = (1.0f - (1.0f / (float)N + 0.5f) - 0.75f) * (2.0f * (float)M_PI);
    const float cx = (float)W * p.p[4][0], cy = (float)H * p.p[4][1];
    std::vector<float> sine(65536);
    for (int i = 0; i < 65536; ++i) sine[i] = sinf((float)i * (2.0f * (float)M_PI / 65535.0f));
    std::vector<u16> in = src, out(src.size());
    for (int k = 0; k < N; ++k) {
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const float dx = (float)x - cx, dy = (float)y - cy;
                const float r = sqrtf(dx * dx + dy * dy) * 0.9995f / z;
                const u32 i = (u32)((long long)((atan2f(dy, dx) + a0 + r * twist) * 10430.378f) & 0xFFFF);
                u32 v[3];
                MP_SampleBilinearRGB16WrapToU32(cx - r * sine[i], cy + r * sine[(i + 16384) & 0xFFFF], W, H, in.data(), v);
                for (int c = 0; c < 3; ++c) {
                    const size_t q = ((size_t)y * W + x) * 3 + c;
                    out[q] = (u16)std::max<u32>(v[c], in[q]);
                }
            }
        in = out;
    }
    Params own = p;
    own.p[0][0] = p.p[3][0] * 0.99f + 0.01f;
    own.p[1][0] = 0.0f;
    own.p[1][1] = 100.0f;
    std::memset(own.p[2], 0, sizeof(own.p[2]));
    std::vector<u16> result(src.size());
    EXPECT_EQ(MP_calcPixelWeighedBW(W, H, in.data(), result.data(), 6, 6, &own), MP_SUCCESS);
    return result;
}

u16 KaleidoGreen(const std::vector<u16>& img, int w, int x, int y) { return img[((size_t)y * w + x) * 3 + 1]; }

}  // namespace

// One bright spot at radius 15 right of the centre: after N steps it shows at the N rotated
// places and not half-way between them.
TEST_F(Kaleidoscope, SpotRepeatsNFold) {
    const int n = 61, c = 30;
    struct Case {
        int corners;
        std::vector<std::pair<int, int>> lit, dark;
    };
    const Case cases[] = {
        {4, {{45, 30}, {30, 45}, {15, 30}, {30, 15}}, {{41, 41}, {19, 19}, {41, 19}}},
        {3, {{45, 30}, {23, 43}, {23, 17}}, {{15, 30}, {30, 45}, {30, 15}}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.corners);
        std::vector<u16> src = Uniform(n, n, 3000, 3000, 3000);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                for (int ch = 0; ch < 3; ++ch) src[((size_t)(c + dy) * n + (c + 15 + dx)) * 3 + ch] = 60000;
        int rc = 0;
        const std::vector<u16> out = RunDriver(MP_calcPixelKaleidoskop, n, n, src, KaleidoParams(t.corners), &rc);
        ASSERT_EQ(rc, MP_SUCCESS);
        const u16 top = *std::max_element(out.begin(), out.end());
        const u16 floor = KaleidoGreen(out, n, 5, 5);
        EXPECT_GT(top, floor);
        for (auto [x, y] : t.lit) EXPECT_GT(KaleidoGreen(out, n, x, y), (top + floor) / 2) << x << "," << y;
        for (auto [x, y] : t.dark) EXPECT_EQ(KaleidoGreen(out, n, x, y), floor) << x << "," << y;
    }
}

// Bit for bit the plain reference, over corners, twist, zoom and centre, at 1 and 8 threads.
TEST_F(Kaleidoscope, MatchesPlainReference) {
    struct Case {
        int corners;
        float twist, zoom, cx, cy;
        int w, h;
    };
    const Case cases[] = {{3, 0.5f, 0.0f, 0.5f, 0.5f, 41, 29}, {4, 0.2f, 0.4f, 0.3f, 0.7f, 37, 70},
                          {6, 0.9f, 1.0f, 0.0f, 1.0f, 50, 33}, {16, 0.5f, 0.7f, 0.9f, 0.1f, 23, 40}};
    for (const Case& t : cases) {
        SCOPED_TRACE(t.corners);
        Params p = KaleidoParams(t.corners, t.cx, t.cy);
        p.p[1][0] = t.twist;
        p.p[2][0] = t.zoom;
        const std::vector<u16> src = NoiseImage<u16>((size_t)t.w * t.h * 3, (uint32_t)t.corners);
        const std::vector<u16> ref = KaleidoReference(src, t.w, t.h, p);
        for (int threads : {1, 8}) {
            SetThreads(threads);
            EXPECT_EQ(RunDriver(MP_calcPixelKaleidoskop, t.w, t.h, src, p), ref) << threads;
        }
    }
}

// The sampling wraps at the edges: with the centre at the left edge, the right edge's colour
// reaches the left half of the picture.
TEST_F(Kaleidoscope, SamplesWrapAtTheEdges) {
    const int w = 40, h = 30;
    std::vector<u16> src = Uniform(w, h, 2000, 2000, 2000);
    for (int y = 0; y < h; ++y)
        for (int x = w - 4; x < w; ++x) src[((size_t)y * w + x) * 3] = 65000;
    const std::vector<u16> atEdge = RunDriver(MP_calcPixelKaleidoskop, w, h, src, KaleidoParams(4, 0.0f, 0.5f));
    const std::vector<u16> centred = RunDriver(MP_calcPixelKaleidoskop, w, h, src, KaleidoParams(4, 0.5f, 0.5f));
    EXPECT_NE(atEdge, centred);
    int redLeft = 0;
    for (int y = 0; y < h; ++y) redLeft += atEdge[((size_t)y * w + 2) * 3] > atEdge[((size_t)y * w + 2) * 3 + 1];
    EXPECT_GT(redLeft, 0);
}

// An abort raised when the rotation steps are done stops the contrast step: its code is returned
// and the destination stays as it was.
TEST_F(Kaleidoscope, FailingContrastStepReturnsItsError) {
    const int w = 30, h = 20;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 8);
    for (bool inPlace : {false, true}) {
        MP_SetProgressSink([](int, float v) {
            if (v >= 0.8f) MP_UI_SetAbort(1);
        });
        MP_KernelProgressId = 0;
        std::vector<u16> img = src, out(src.size(), 7);
        Params p = KaleidoParams(5);
        const int rc = MP_calcPixelKaleidoskop(w, h, img.data(), inPlace ? img.data() : out.data(), 6, 6, &p);
        MP_UI_SetAbort(0);
        MP_SetProgressSink(nullptr);
        MP_KernelProgressId = -1;
        EXPECT_EQ(rc, MP_ABORTED);
        EXPECT_EQ(img, src);
        if (!inPlace) {
            EXPECT_EQ(out, std::vector<u16>(src.size(), 7));
        }
    }
}

TEST_F(Kaleidoscope, KaleidoscopeContract) {
    Params defaults = KaleidoParams(6, 0.4f, 0.6f);
    defaults.p[1][0] = 0.3f;
    defaults.p[2][0] = 0.5f;
    ExpectRunsByName("MP_calcPixelKaleidoskop", MP_calcPixelKaleidoskop, defaults);
    ExpectDriverContract(MP_calcPixelKaleidoskop, defaults);
    Params layer = defaults;
    layer.p[5][0] = 4.0f;
    layer.p[5][1] = 60.0f;
    CentreRegion(&layer, 6);
    ExpectRunsByName("MP_calcPixelKaleidoskop", MP_calcPixelKaleidoskop, layer);
    ExpectDriverContract(MP_calcPixelKaleidoskop, layer);
    // A tiny preview scale makes the twist so large that the angle leaves the 32-bit range.
    Params twisted = defaults;
    twisted.p[1][0] = 0.0f;
    twisted.previewscalingfactor = 1e-9f;
    ExpectDriverContract(MP_calcPixelKaleidoskop, twisted);
}

// Length 0 or extent 0: one path step a ray, of radius 0; nothing is drawn and the fast path gives
// the source back exactly.
TEST_F(Kaleidoscope, OrnamentCoverageZero) {
    const int w = 33, h = 21;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 12);
    for (auto [length, extent] : {std::pair{0.0f, 0.35f}, std::pair{0.5f, 0.0f}}) {
        int rc = 0;
        EXPECT_EQ(RunDriver(MP_calcPixelOrnament, w, h, src, OrnamentParams(length, extent), &rc), src);
        EXPECT_EQ(rc, MP_SUCCESS);
    }
}

// White over black shows the coverage plane: mirrored into the four quadrants and, on a square
// image, across the diagonal; the same in every run and at any thread count. Near a disc
// centre the coverage is nearly full. Previews at half scale: the discs shrink with the picture
// (a quarter of the pixels to draw), the paths and their bands stay.
TEST_F(Kaleidoscope, OrnamentMirroredAndRepeatable) {
    struct Case {
        int w, h;
    };
    for (const Case& t : {Case{60, 60}, Case{30, 70}, Case{75, 35}}) {
        SCOPED_TRACE(testing::Message() << t.w << "x" << t.h);
        const std::vector<u16> black((size_t)t.w * t.h * 3, 0);
        Params p = OrnamentParams(0.6f, 0.6f);
        p.previewscalingfactor = 0.5f;
        SetThreads(8);
        const std::vector<u16> eight = RunDriver(MP_calcPixelOrnament, t.w, t.h, black, p);
        if (TestOneThreadRuns()) {
            SetThreads(1);
            EXPECT_EQ(RunDriver(MP_calcPixelOrnament, t.w, t.h, black, p), eight);
            SetThreads(8);
        }
        for (int k = 0; k < 3; ++k) EXPECT_EQ(RunDriver(MP_calcPixelOrnament, t.w, t.h, black, p), eight);
        int covered = 0;
        for (int y = 0; y < t.h; ++y)
            for (int x = 0; x < t.w; ++x) {
                const u16 v = KaleidoGreen(eight, t.w, x, y);
                covered += v > 0;
                ASSERT_EQ(v, KaleidoGreen(eight, t.w, t.w - 1 - x, y));
                ASSERT_EQ(v, KaleidoGreen(eight, t.w, x, t.h - 1 - y));
                if (t.w == t.h) {
                    ASSERT_EQ(v, KaleidoGreen(eight, t.w, y, x));
                }
            }
        EXPECT_GT(covered, 0);
        EXPECT_LT(covered, t.w * t.h);
        EXPECT_GE(*std::max_element(eight.begin(), eight.end()), 64000);
    }
}

// Coverage a over a source s gives (s (16384 - a/4) + a/4 x colour) >> 14: with colour 0 every pixel
// darkens by the same factor as a white pixel at coverage a, and a grey source never brightens.
TEST_F(Kaleidoscope, OrnamentPaintsThroughTheCoverage) {
    const int w = 90, h = 90;
    const std::vector<u16> black((size_t)w * h * 3, 0);
    const std::vector<u16> cover = RunDriver(MP_calcPixelOrnament, w, h, black, OrnamentParams(0.6f, 0.6f));
    const std::vector<u16> grey = Uniform(w, h, 40000, 40000, 40000);
    const std::vector<u16> dark = RunDriver(MP_calcPixelOrnament, w, h, grey, OrnamentParams(0.6f, 0.6f, 0.0f));
    for (size_t i = 0; i < cover.size(); i += 3) {
        // White over black: (a14 x 65535) >> 14; the same a14 darkens grey to (40000 (16384 - a14)) >> 14.
        int a14 = -1;
        for (int a = 0; a < 16384 && a14 < 0; ++a)
            if ((int)(((u32)a * 65535u) >> 14) == cover[i] && (int)((40000u * (16384u - (u32)a)) >> 14) == dark[i]) a14 = a;
        ASSERT_GE(a14, 0) << i;
    }
}

// The drawing pinned bit for bit (64-bit FNV-1a of the samples, taken from the drawing that
// visited every disc pixel, also those outside the plane): square, wide, tall and tiny images,
// long paths far outside the image, large and small discs, on 1 and 8 threads.
static std::uint64_t OrnamentHash(const std::vector<u16>& v) {
    std::uint64_t h = 1469598103934665603ull;
    for (u16 x : v) {
        h = (h ^ (x & 0xFF)) * 1099511628211ull;
        h = (h ^ (x >> 8)) * 1099511628211ull;
    }
    return h;
}

TEST_F(Kaleidoscope, OrnamentPinnedSamples) {
    struct Case {
        int w, h;
        float length, extent, disc, rays, freq;
        std::uint64_t hash;
    };
    const Case cases[] = {
        {64, 64, 0.3f, 0.6f, 0.4f, 0.3f, 0.5f, 0x2aee7867b9376ddfull},
        {60, 140, 0.25f, 1.0f, 0.3f, 0.5f, 0.5f, 0x120625a0367c7405ull},
        {150, 70, 0.2f, 1.0f, 0.1f, 0.3f, 1.0f, 0xee71c9b602b9f21bull},
        {7, 3, 0.3f, 0.9f, 0.6f, 0.5f, 0.2f, 0x1b5fd651832e9473ull},
        {97, 41, 0.3f, 0.2f, 0.0f, 0.0f, 0.0f, 0x78eac88caffc979eull},
    };
    const std::vector<u16> tones = NoiseImage<u16>(150 * 140 * 3, 77);
    for (const Case& t : cases) {
        Params p = OrnamentParams(t.length, t.extent, 0.3f);
        p.p[1][0] = t.disc;
        p.p[3][0] = t.rays;
        p.p[4][0] = t.freq;
        const std::vector<u16> src(tones.begin(), tones.begin() + (size_t)t.w * t.h * 3);
        for (int threads : TestThreadCounts({1, 8})) {
            SetThreads(threads);
            EXPECT_EQ(OrnamentHash(RunDriver(MP_calcPixelOrnament, t.w, t.h, src, p)), t.hash)
                << t.w << "x" << t.h << " length " << t.length << " threads " << threads << std::hex << " hash 0x"
                << OrnamentHash(RunDriver(MP_calcPixelOrnament, t.w, t.h, src, p));
        }
    }
}

TEST_F(Kaleidoscope, OrnamentContract) {
    const Params defaults = OrnamentParams(0.5f, 0.35f, 0.8f);
    ExpectRunsByName("MP_calcPixelOrnament", MP_calcPixelOrnament, defaults, 60, 50);
    ExpectDriverContract(MP_calcPixelOrnament, defaults, 60, 150);
    Params layer = defaults;
    layer.p[8][0] = 1.0f;
    layer.p[8][1] = 50.0f;
    CentreRegion(&layer, 9);
    ExpectRunsByName("MP_calcPixelOrnament", MP_calcPixelOrnament, layer, 60, 50);
    ExpectDriverContract(MP_calcPixelOrnament, layer, 60, 150);
}
