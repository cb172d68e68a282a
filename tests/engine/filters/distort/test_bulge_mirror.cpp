// Magnet, airbag, the two mirrors and the wrap-around offset.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../filter_test_util.h"
#include "../pin_runner.h"
#include "filters/distort/mp_distort.h"
#include "framework/mp_drivers.h"

namespace {

class BulgeMirror : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
};

struct BulgeCase {
    const char* name;
    FilterDriver driver;
    int comboSlot, regionSlot;
    std::vector<float> sliders;  // p[k][0] of the leading sliders
    int positionSlot;            // -1: none
};

const BulgeCase kBulgeCases[] = {
    {"MP_calcPixelMagnet", MP_calcPixelMagnet, 4, 5, {0.25f, 0.5f, 0.0f}, 3},
    {"MP_calcPixelAirbag", MP_calcPixelAirbag, 3, 4, {0.25f, 0.0f}, 2},
    {"MP_calcPixelHorMirror", MP_calcPixelHorMirror, 2, 3, {0.0f}, 1},
    {"MP_calcPixelVerMirror", MP_calcPixelVerMirror, 2, 3, {1.0f}, 1},
    {"MP_calcPixelOffset", MP_calcPixelOffset, 2, 3, {0.3f, 0.8f}, -1},
};

Params BulgeParams(const BulgeCase& d) {
    Params p = FilterParams();
    for (size_t k = 0; k < d.sliders.size(); ++k) p.p[k][0] = d.sliders[k];
    if (d.positionSlot >= 0) p.p[d.positionSlot][0] = p.p[d.positionSlot][1] = 0.5f;
    p.p[d.comboSlot][1] = 100.0f;
    return p;
}

const BulgeCase& BulgeFind(FilterDriver f) {
    for (const BulgeCase& d : kBulgeCases)
        if (d.driver == f) return d;
    return kBulgeCases[0];
}

// A sample through float and back (the mirrors' plain worker).
u16 BulgeRoundTrip(u16 v) { return (u16)((float)v * 1.5259022e-5f * 65535.0f); }

TEST_F(BulgeMirror, MagnetAtZeroStrengthWithoutZoomIsTheIdentity) {
    const int w = 31, h = 24;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 21);
    Params p = BulgeParams(BulgeFind(MP_calcPixelMagnet));
    p.p[0][0] = 0.5f;
    EXPECT_EQ(RunDriver(MP_calcPixelMagnet, w, h, src, p), src);
    // Size 0: no pixel moves either, even at full strength.
    p.p[0][0] = 1.0f;
    p.p[1][0] = 0.0f;
    EXPECT_EQ(RunDriver(MP_calcPixelMagnet, w, h, src, p), src);
    // Full strength pushes the picture out of the disc's middle: a vertical line right of the
    // centre moves further right at d = R/2.
    p.p[1][0] = 1.0f;
    std::vector<u16> line((size_t)w * h * 3, 0);
    for (int y = 0; y < h; ++y)
        for (int c = 0; c < 3; ++c) line[((size_t)y * w + 21) * 3 + c] = 60000;
    const std::vector<u16> out = RunDriver(MP_calcPixelMagnet, w, h, line, p);
    const size_t row = (size_t)12 * w;
    EXPECT_EQ(out[(row + 21) * 3], 0);
    int best = 0, col = -1;
    for (int x = 16; x < w; ++x)
        if (out[(row + x) * 3] > best) best = out[(row + x) * 3], col = x;
    EXPECT_EQ(col, 22);
}

TEST_F(BulgeMirror, AirbagAtZeroIsNearlyTheIdentity) {
    const int w = 40, h = 30;
    std::vector<u16> src((size_t)w * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) src[((size_t)y * w + x) * 3 + c] = (u16)(x * 1500 + y * 100 + c);
    Params p = BulgeParams(BulgeFind(MP_calcPixelAirbag));
    p.p[0][0] = 0.0f;
    const std::vector<u16> out = RunDriver(MP_calcPixelAirbag, w, h, src, p);
    // Within a fraction of a pixel, except where the position falls short of the last column.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = ((size_t)y * w + x) * 3;
            EXPECT_NEAR(out[i], src[i], 1500 / 4 + 100) << x << "," << y;
        }
    EXPECT_EQ(out[((size_t)15 * w + 20) * 3], src[((size_t)15 * w + 20) * 3]) << "the centre samples itself";
    // At full swelling a pixel at r = 0.25 samples at about half its distance from the centre.
    p.p[0][0] = 1.0f;
    const std::vector<u16> swollen = RunDriver(MP_calcPixelAirbag, w, h, src, p);
    EXPECT_NEAR(swollen[((size_t)15 * w + 30) * 3], src[((size_t)15 * w + 25) * 3], 1500);
}

TEST_F(BulgeMirror, LeftRightMirrorAtItsDefaultFollowsTheColumnTable) {
    const int w = 20, h = 5;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 4);
    const std::vector<u16> out = RunDriver(MP_calcPixelHorMirror, w, h, src, BulgeParams(BulgeFind(MP_calcPixelHorMirror)));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                // Columns 1..9 show 19..11; column 0 (mirror column 20 outside) and 10..19 stay.
                const int from = (x >= 1 && x < w / 2) ? w - x : x;
                EXPECT_EQ(out[((size_t)y * w + x) * 3 + c], BulgeRoundTrip(src[((size_t)y * w + from) * 3 + c]))
                    << x << "," << y;
            }
}

TEST_F(BulgeMirror, MirrorLineAtZeroChangesNothing) {
    const int w = 17, h = 13;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 8);
    for (FilterDriver f : {MP_calcPixelHorMirror, MP_calcPixelVerMirror})
        for (float dir : {0.0f, 0.25f, 1.0f}) {
            Params p = BulgeParams(BulgeFind(f));
            p.p[0][0] = dir;
            p.p[1][0] = p.p[1][1] = 0.0f;
            EXPECT_EQ(RunDriver(f, w, h, src, p), RoundTrip(src)) << dir;
        }
}

TEST_F(BulgeMirror, TopBottomMirrorAndHalfStrength) {
    const int w = 6, h = 10;
    std::vector<u16> src((size_t)w * h * 3);
    for (int y = 0; y < h; ++y)
        for (int i = 0; i < w * 3; ++i) src[(size_t)y * w * 3 + i] = (u16)(y * 6000 + i);
    Params p = BulgeParams(BulgeFind(MP_calcPixelVerMirror));  // +100 %: the lower part mirrors the upper
    std::vector<u16> out = RunDriver(MP_calcPixelVerMirror, w, h, src, p);
    for (int y = 0; y < h; ++y) {
        const int from = y > 5 ? 10 - y : y;
        EXPECT_EQ(out[(size_t)y * w * 3 + 4], BulgeRoundTrip(src[(size_t)from * w * 3 + 4])) << y;
    }
    p.p[0][0] = 0.75f;  // +50 %: an even mix
    out = RunDriver(MP_calcPixelVerMirror, w, h, src, p);
    EXPECT_NEAR(out[(size_t)8 * w * 3], (src[(size_t)8 * w * 3] + src[(size_t)2 * w * 3]) / 2, 1);
}

TEST_F(BulgeMirror, MirrorsRoundTripEverySampleValue) {
    // All 65536 values through the row paths (vector and scalar tails) and the per-pixel rule.
    const int w = 257, h = 86;
    std::vector<u16> src((size_t)w * h * 3);
    for (size_t i = 0; i < src.size(); ++i) src[i] = (u16)(i * 7919u);
    for (FilterDriver f : {MP_calcPixelHorMirror, MP_calcPixelVerMirror})
        for (float dir : {0.0f, 0.5f, 1.0f}) {
            Params p = BulgeParams(BulgeFind(f));
            p.p[0][0] = dir;
            p.p[1][0] = p.p[1][1] = 0.0f;
            EXPECT_EQ(RunDriver(f, w, h, src, p), RoundTrip(src)) << dir;
            EXPECT_EQ(RunDriverInPlace(f, w, h, src, p), RoundTrip(src)) << dir;
        }
}

// Every sample value through the vector rows of both mirrors, on every vector level: the columns
// the left-right mirror reads sixteen pixels at a time (528..1023 of 1024, mirror line 512) hold
// all 65536 values, as the rows the top-bottom mirror takes through float and back; each output
// sample equals the float rule of its source sample.
TEST_F(BulgeMirror, MirrorVectorRowsRoundTripEverySampleValueOnEveryLevel) {
    const int w = 1024, h = 48;
    std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 5);
    u32 k = 0;
    for (int y = 0; y < h; ++y)
        for (int i = 528 * 3; i < w * 3; ++i) src[(size_t)y * w * 3 + i] = (u16)(k++ * 40503u);
    ASSERT_GE(k, 65536u);
    std::vector<u16> hor(src.size()), ver(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                const int xm = x >= 1 && x < 512 ? 1024 - x : x, ym = y > 24 ? 48 - y : y;
                hor[((size_t)y * w + x) * 3 + c] = BulgeRoundTrip(src[((size_t)y * w + xm) * 3 + c]);
                ver[((size_t)y * w + x) * 3 + c] = BulgeRoundTrip(src[((size_t)ym * w + x) * 3 + c]);
            }
    for (MP_SimdLevel level : TestSimdLevels()) {
        MP_SimdLevelLimit = level;
        Params p = BulgeParams(BulgeFind(MP_calcPixelHorMirror));  // -100 %: the left side mirrors the right
        EXPECT_EQ(RunDriver(MP_calcPixelHorMirror, w, h, src, p), hor) << (int)level;
        p = BulgeParams(BulgeFind(MP_calcPixelVerMirror));  // +100 %: the lower part mirrors the upper
        EXPECT_EQ(RunDriver(MP_calcPixelVerMirror, w, h, src, p), ver) << (int)level;
    }
    MP_SimdLevelLimit = MP_SimdLevel::AVX512;
}

TEST_F(BulgeMirror, OffsetCopiesAtTheMiddleAndWrapsHalfAPicture) {
    const int w = 22, h = 14;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 12);
    Params p = BulgeParams(BulgeFind(MP_calcPixelOffset));
    p.p[0][0] = p.p[1][0] = 0.5f;
    EXPECT_EQ(RunDriver(MP_calcPixelOffset, w, h, src, p), src);
    p.p[0][0] = p.p[1][0] = 0.0f;
    const std::vector<u16> out = RunDriver(MP_calcPixelOffset, w, h, src, p);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(out[((size_t)y * w + x) * 3 + c],
                          src[((size_t)((y + h / 2) % h) * w + (x + w / 2) % w) * 3 + c])
                    << x << "," << y;
    // Shift only horizontally, and the same through the region-weighted worker (float path).
    p.p[1][0] = 0.5f;
    p.p[2][1] = 99.999f;
    const std::vector<u16> full = RunDriver(MP_calcPixelOffset, w, h, src, p);
    for (int x = 0; x < w; ++x) EXPECT_NEAR(full[(size_t)x * 3], src[(size_t)((x + w / 2) % w) * 3], 2) << x;
}

// Whole-pixel offsets are rotated copies: on every level and thread count, with two buffers and
// in place, the picture read at ((x + dx) mod w, (y + dy) mod h). Rows of every length modulo a
// vector and starting at many alignments, pieces shorter than a vector, moved rows and columns.
class BulgeOffsetPaths : public PinFixture {};

TEST_F(BulgeOffsetPaths, WholePixelOffsetsAreRotatedCopies) {
    struct WholeCase {
        int w, h;
        float sx, sy;  // the two sliders
        int dx, dy;    // the source pixel's distance
    };
    const WholeCase cases[] = {
        {516, 37, 0.25f, 0.5f, 129, 0}, {517, 40, 0.5f, 0.25f, 0, 10}, {1000, 8, 0.75f, 0.0f, 750, 4},
        {517, 23, 0.5f, 0.5f, 0, 0},    {4, 3, 0.25f, 0.5f, 1, 0},      {28, 6, 0.0f, 1.0f, 14, 3},
    };
    for (const WholeCase& wc : cases) {
        SCOPED_TRACE(wc.w);
        const std::vector<u16> src = NoiseImage<u16>((size_t)wc.w * wc.h * 3, 77);
        std::vector<u16> want(src.size());
        for (int y = 0; y < wc.h; ++y)
            for (int x = 0; x < wc.w; ++x)
                for (int c = 0; c < 3; ++c)
                    want[((size_t)y * wc.w + x) * 3 + c] =
                        src[((size_t)((y + wc.dy) % wc.h) * wc.w + (x + wc.dx) % wc.w) * 3 + c];
        Params p = BulgeParams(BulgeFind(MP_calcPixelOffset));
        p.p[0][0] = wc.sx, p.p[1][0] = wc.sy;
        std::vector<u16> first, firstInPlace;
        ASSERT_TRUE(PinRunEveryPath("offset", MP_calcPixelOffset, wc.w, wc.h, src, p, nullptr, &first, &firstInPlace));
        EXPECT_EQ(first, want);
        EXPECT_EQ(firstInPlace, want);
    }
}

// Positions beyond the picture are black, also in blocks whose pixels read on both sides of its
// edges: the lanes outside must not keep the corner they read in place of their own (the
// picture's first pixel, not black here). Every path against the plain one: pushed out by the
// magnet (a disc over the whole picture, or one about a centre near a corner), on
// pictures of whole blocks and a rest.
TEST_F(BulgeOffsetPaths, MagnetIsBlackWherePositionsLeaveThePicture) {
    struct EdgeCase {
        std::vector<float> sliders;
        float cx, cy;
        int w, h;
    };
    const EdgeCase cases[] = {
        {{0.0f, 3.0f, 0.0f}, 0.5f, 0.5f, 67, 29},
        {{0.0f, 1.0f, 0.0f}, 0.9f, 0.1f, 61, 33},
        {{0.0f, 2.0f, 0.0f}, 0.4f, 0.6f, 37, 64},
    };
    const BulgeCase& d = BulgeFind(MP_calcPixelMagnet);
    for (const EdgeCase& ec : cases) {
        SCOPED_TRACE(ec.w);
        std::vector<u16> src = NoiseImage<u16>((size_t)ec.w * ec.h * 3, 5);
        for (u16& v : src) v = (u16)(v | 0x100);  // no black sample anywhere
        Params p = BulgeParams(d);
        for (size_t k = 0; k < ec.sliders.size(); ++k) p.p[k][0] = ec.sliders[k];
        p.p[d.positionSlot][0] = ec.cx, p.p[d.positionSlot][1] = ec.cy;
        std::vector<u16> first, firstInPlace;
        ASSERT_TRUE(PinRunEveryPath(d.name, MP_calcPixelMagnet, ec.w, ec.h, src, p, nullptr, &first, &firstInPlace));
        EXPECT_EQ(first, firstInPlace);
        size_t black = 0;
        for (size_t i = 0; i < first.size(); i += 3) black += first[i] == 0 && first[i + 1] == 0 && first[i + 2] == 0;
        EXPECT_GT(black, 0u);
        EXPECT_LT(black, first.size() / 6);
    }
}

TEST_F(BulgeMirror, ContractOfEveryKernel) {
    for (const BulgeCase& d : kBulgeCases) {
        SCOPED_TRACE(d.name);
        Params p = BulgeParams(d);
        ExpectDriverContract(d.driver, p);
        p.p[d.comboSlot][0] = 3.0f;
        p.p[d.comboSlot][1] = 60.0f;
        ExpectDriverContract(d.driver, p);
        p = BulgeParams(d);
        CentreRegion(&p, d.regionSlot);
        p.geometry_needed = 1;
        ExpectDriverContract(d.driver, p);
    }
}

TEST_F(BulgeMirror, RunByNameThroughTheDispatcherAndTheManager) {
    const int w = 19, h = 13;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 17);
    for (const BulgeCase& d : kBulgeCases) {
        Params p = BulgeParams(d);
        const std::vector<u16> direct = RunDriver(d.driver, w, h, src, p);
        EXPECT_NE(direct, src) << d.name;
        std::vector<u16> a(src.size(), 1), b(src.size(), 1);
        Params q = p;
        ASSERT_EQ(MP_ExecuteKernelCPU(d.name, w, h, src.data(), a.data(), 6, 6, &q, -1, 0.0f, 1.0f), MP_SUCCESS);
        EXPECT_EQ(a, direct) << d.name;
        q = p;
        ASSERT_EQ(OpenCLManager::instance()->executeKernel(d.name, w, h, src.data(), b.data(), 6, 6, &q, -1, 0.0f,
                                                           1.0f, 1, 1),
                  MP_SUCCESS)
            << d.name;
        if (MP_IsKernelActive(d.name, &p)) {
            EXPECT_EQ(b, direct) << d.name;
        }
    }
}

}  // namespace

// The offset keeps its column tables for the next run of the same width and offset: each case
// run again at once, and after runs with another offset, a whole-pixel one (a rotation) or
// another width, gives the picture of a run whose tables were made anew.
TEST_F(BulgeMirror, OffsetKeptTablesFollowTheWidthAndOffset) {
    const int h = 9;
    const auto run = [&](int w, float sx, float sy) {
        Params p = BulgeParams(BulgeFind(MP_calcPixelOffset));
        p.p[0][0] = sx, p.p[1][0] = sy;
        return RunDriver(MP_calcPixelOffset, w, h, NoiseImage<u16>((size_t)w * h * 3, 31), p);
    };
    struct Case {
        int w;
        float sx, sy;  // sy 0.5: whole rows, where a rotation copies them
    };
    const Case cases[] = {{100, 0.3f, 0.5f}, {100, 0.7f, 0.3f}, {100, 0.25f, 0.5f}, {67, 0.3f, 0.5f}};
    std::vector<std::vector<u16>> made;
    for (const Case& c : cases) {
        run(13, 0.4f, 0.5f);  // another width first: nothing is kept for the case
        made.push_back(run(c.w, c.sx, c.sy));
    }
    EXPECT_NE(made[0], made[1]);
    EXPECT_NE(made[0], made[2]);
    for (int round = 0; round < 2; ++round)
        for (size_t i = 0; i < std::size(cases); ++i)
            for (int again = 0; again < 2; ++again)
                EXPECT_EQ(run(cases[i].w, cases[i].sx, cases[i].sy), made[i]) << "case " << i << " round " << round;
}
