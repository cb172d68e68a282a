// Polygonise: flat-coloured triangles or quadrilaterals snapped to the edges, merging, outline,
// structure and the wax-painting relief.
#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

#include "../filter_byname.h"
#include "../filter_test_util.h"
#include "framework/mp_frame.h"

namespace {

class Polygonize : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
    void TearDown() override { MP_UI_SetAbort(0); }
};

struct PolySliders {
    float fine = 0.505f, relief = 0.0f, corners = 1.0f, outline = 0.0f, structure = 0.0f, dissolve = 0.0f;
};

Params PolyParams(const PolySliders& v) {
    Params p = FilterParams();
    p.p[0][0] = 0.0f;
    p.p[1][0] = v.fine;
    p.p[2][0] = v.relief;
    p.p[3][0] = v.corners;
    p.p[4][0] = v.outline;
    p.p[5][0] = v.structure;
    p.p[6][0] = v.dissolve;
    p.p[7][2] = p.p[7][3] = p.p[7][4] = 0.1f;
    p.p[8][0] = 0.0f;
    p.p[8][1] = 100.0f;
    MP_CalcCircularKernelRows(1, &p);
    return p;
}

// A smooth colour ramp with a bright disc: edges to snap to, many mean colours.
std::vector<u16> PolyPicture(int w, int h) {
    std::vector<u16> v((size_t)w * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            u16* q = v.data() + ((size_t)y * w + x) * 3;
            const int dx = x - w / 3, dy = y - h / 2;
            const bool disc = dx * dx + dy * dy < (w / 5) * (w / 5);
            q[0] = (u16)(x * 60000 / w);
            q[1] = (u16)(y * 60000 / h);
            q[2] = disc ? 60000 : 5000;
        }
    return v;
}

size_t PolyColours(const std::vector<u16>& v) {
    std::set<std::tuple<u16, u16, u16>> s;
    for (size_t i = 0; i < v.size(); i += 3) s.insert({v[i], v[i + 1], v[i + 2]});
    return s.size();
}

TEST_F(Polygonize, ThinImagesStayTheSource) {
    // Under 2 pixels wide or high no polygon fits; 2 pixels and thin grids of 0 cells run.
    struct Case { int w, h; bool same; };
    for (const Case k : {Case{1, 200, true}, Case{200, 1, true}, Case{1, 1, true}, Case{2, 300, false},
                         Case{300, 2, false}, Case{2, 2, false}}) {
        const std::vector<u16> src = NoiseImage<u16>((size_t)k.w * k.h * 3, 3);
        for (float fine : {0.0f, 1.0f}) {
            PolySliders v;
            v.fine = fine;
            v.relief = 0.5f;
            v.outline = 0.25f;
            int rc = 1;
            const std::vector<u16> out = RunDriver(MP_calcPixelPolygonize, k.w, k.h, src, PolyParams(v), &rc);
            EXPECT_EQ(rc, MP_SUCCESS) << k.w << "x" << k.h;
            if (k.same) {
                EXPECT_EQ(out, src) << k.w << "x" << k.h;
                EXPECT_EQ(RunDriverInPlace(MP_calcPixelPolygonize, k.w, k.h, src, PolyParams(v)), src);
            }
        }
    }
}

TEST_F(Polygonize, CornersAndFineness) {
    // Feinheit 0: 5 x 5 cells on a square image, so at most 25 quadrilateral colours; triangles
    // split each cell in two and show more colours. Feinheit 1 (200 x 200 cells) many more.
    const int w = 120, h = 120;
    const std::vector<u16> src = PolyPicture(w, h);
    PolySliders quads;
    quads.fine = 0.0f;
    PolySliders triangles = quads;
    triangles.corners = 0.5f;
    const size_t q = PolyColours(RunDriver(MP_calcPixelPolygonize, w, h, src, PolyParams(quads)));
    const size_t t = PolyColours(RunDriver(MP_calcPixelPolygonize, w, h, src, PolyParams(triangles)));
    EXPECT_LE(q, 25u);
    EXPECT_GE(q, 20u);
    EXPECT_GT(t, 25u);
    EXPECT_LE(t, 50u);
    PolySliders fine;
    fine.fine = 1.0f;
    EXPECT_GT(PolyColours(RunDriver(MP_calcPixelPolygonize, w, h, src, PolyParams(fine))), 1000u);
}

TEST_F(Polygonize, PointsSnapToTheEdge) {
    // A step from black to white at column 30, between the grid columns 19.8 and 39.6 of
    // Feinheit 0: the second column's points snap to the first edge pixel (29, the first of two
    // equal strengths in reading order), so in every row the polygons change exactly there.
    const int w = 100, h = 60;
    std::vector<u16> src((size_t)w * h * 3, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 30; x < w; ++x)
            for (int k = 0; k < 3; ++k) src[((size_t)y * w + x) * 3 + k] = 60000;
    PolySliders v;
    v.fine = 0.0f;
    const std::vector<u16> out = RunDriver(MP_calcPixelPolygonize, w, h, src, PolyParams(v));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < 29; ++x) ASSERT_EQ(out[((size_t)y * w + x) * 3], 0) << x << "," << y;
        for (int x = 29; x < 40; ++x) ASSERT_GT(out[((size_t)y * w + x) * 3], 55000) << x << "," << y;
    }
}

TEST_F(Polygonize, DissolveMergesSimilarPolygons) {
    // A ramp spanning less than 4096 in every channel: Auflösen 1 merges every polygon into the
    // first one (one colour, the mean of the whole image); at 0 none merge.
    const int w = 90, h = 60;
    std::vector<u16> src((size_t)w * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            u16* q = src.data() + ((size_t)y * w + x) * 3;
            q[0] = (u16)(30000 + x * 40), q[1] = (u16)(20000 + y * 40), q[2] = 10000;
        }
    PolySliders v;
    const size_t none = PolyColours(RunDriver(MP_calcPixelPolygonize, w, h, src, PolyParams(v)));
    EXPECT_GT(none, 100u);
    v.dissolve = 1.0f;
    const std::vector<u16> merged = RunDriver(MP_calcPixelPolygonize, w, h, src, PolyParams(v));
    EXPECT_EQ(PolyColours(merged), 1u);
    EXPECT_NEAR(merged[0], 30000 + 89 * 40 / 2, 2);
    EXPECT_NEAR(merged[1], 20000 + 59 * 40 / 2, 2);
    // A small tolerance merges some.
    v.dissolve = 0.05f;
    const size_t some = PolyColours(RunDriver(MP_calcPixelPolygonize, w, h, src, PolyParams(v)));
    EXPECT_LT(some, none);
    EXPECT_GT(some, 1u);
}

TEST_F(Polygonize, OutlineColourAndPreviewScale) {
    // A uniform image: every polygon has its colour M; Umranden 1 paints the polygon borders
    // exactly in the outline colour, Umranden 0 or a zero preview scale none.
    const int w = 64, h = 48;
    const std::vector<u16> src = Uniform(w, h, 40000, 30000, 20000);
    PolySliders v;
    v.outline = 1.0f;
    const std::vector<u16> lined = RunDriver(MP_calcPixelPolygonize, w, h, src, PolyParams(v));
    std::set<std::tuple<u16, u16, u16>> colours;
    for (size_t i = 0; i < lined.size(); i += 3) colours.insert({lined[i], lined[i + 1], lined[i + 2]});
    const u16 e = (u16)(0.1f * 65535.0f);
    EXPECT_EQ(colours, (std::set<std::tuple<u16, u16, u16>>{{40000, 30000, 20000}, {e, e, e}}));
    Params zeroScale = PolyParams(v);
    zeroScale.previewscalingfactor = 0.0f;
    EXPECT_EQ(RunDriver(MP_calcPixelPolygonize, w, h, src, zeroScale), src);
    v.outline = 0.0f;
    EXPECT_EQ(RunDriver(MP_calcPixelPolygonize, w, h, src, PolyParams(v)), src);
}

TEST_F(Polygonize, StructureAndRelief) {
    const int w = 80, h = 60;
    const std::vector<u16> src = PolyPicture(w, h);
    PolySliders flat;
    flat.fine = 0.0f;
    const std::vector<u16> plain = RunDriver(MP_calcPixelPolygonize, w, h, src, PolyParams(flat));
    // Struktur 1 brings the photograph's luminance back: closer to the source than the flat
    // polygons.
    PolySliders structured = flat;
    structured.structure = 1.0f;
    const std::vector<u16> st = RunDriver(MP_calcPixelPolygonize, w, h, src, PolyParams(structured));
    auto lumDiff = [&](const std::vector<u16>& v) {
        double d = 0.0;
        for (size_t i = 0; i < v.size(); i += 3)
            d += std::abs(0.2125 * (v[i] - src[i]) + 0.7154 * (v[i + 1] - src[i + 1]) + 0.0721 * (v[i + 2] - src[i + 2]));
        return d;
    };
    EXPECT_LT(lumDiff(st), lumDiff(plain) * 0.5);
    // Relief: the catalogue default embosses, and the same image twice gives the same result.
    PolySliders relief = flat;
    relief.relief = 0.5f;
    const std::vector<u16> a = RunDriver(MP_calcPixelPolygonize, w, h, src, PolyParams(relief));
    EXPECT_NE(a, plain);
    EXPECT_EQ(RunDriver(MP_calcPixelPolygonize, w, h, src, PolyParams(relief)), a);
    // Huge preview scales clamp the edge and relief radii to 500.
    Params big = PolyParams(relief);
    big.p[0][0] = 1.0f;
    big.previewscalingfactor = 100.0f;
    MP_CalcCircularKernelRows(500, &big);
    int rc = 1;
    RunDriver(MP_calcPixelPolygonize, 30, 20, NoiseImage<u16>(30 * 20 * 3, 1), big, &rc);
    EXPECT_EQ(rc, MP_SUCCESS);
}

TEST_F(Polygonize, ContractAndByName) {
    PolySliders v;
    v.relief = 0.5f;
    v.outline = 0.25f;
    v.structure = 0.3f;
    v.dissolve = 0.1f;
    ExpectDriverContract(MP_calcPixelPolygonize, PolyParams(v));
    Params layer = PolyParams(v);
    layer.p[8][0] = 2.0f;
    layer.p[8][1] = 70.0f;
    CentreRegion(&layer, 9);
    ExpectDriverContract(MP_calcPixelPolygonize, layer);
    ExpectRunsByName("MP_calcPixelPolygonize", MP_calcPixelPolygonize, PolyParams(v), 41, 23, false);
}

}  // namespace
