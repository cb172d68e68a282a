// Chalk drawing: smoothed edges stamped as discs, paper texture, chalk over tinted paper.
#include <gtest/gtest.h>

#include <vector>

#include "../filter_byname.h"

namespace {

// Runs MP_calcPixelChalkPaint on flat and patterned pictures and checks the tinted paper, the
// chalk along edges, the error for unusable paper, and equal output across thread counts and in
// place. SetUp loads no paper: each test fills slot 510 itself, after any engine start, so that
// one test can leave it empty. TearDown frees the slot for the next test.
class ChalkPaint : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
    void TearDown() override { MP_FreeAllTextures(); }
};

// Paper in slot 510: a fine 8-bit grain in green, or an RGB48 picture where none belongs.
void ChalkFillPaper(int bytes = 3) {
    const int n = 64;
    MP_LoadTexture(510, n, n, bytes, 0);
    void* px = MP_GetTexturePixels(510);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            for (int c = 0; c < 3; ++c) {
                // The grain stays within 160 to 255, so it fits a byte; the 16-bit variant reaches
                // at most 255 * 256 = 65280. Pixel (1, 1) gets 160 + 20 = 180.
                const int v = 160 + ((x * 7 + y * 13) % 96);
                const size_t i = ((size_t)y * n + x) * 3 + c;
                if (bytes == 3) static_cast<u8*>(px)[i] = (u8)v;
                else static_cast<u16*>(px)[i] = (u16)(v * 256);
            }
}

Params ChalkParams(float mix) {
    Params p = FilterParams();
    p.p[0][0] = 0.0f;
    p.p[1][0] = 0.75f;
    p.p[2][0] = 0.5f;
    p.p[3][0] = 1.0f;
    p.p[4][0] = mix;
    // The paper tint as red, green and blue fractions. UniformPictureIsPurePaper and
    // EdgesDrawBleachedChalk repeat these numbers in their expectations, so change them together.
    p.p[5][2] = 0.05f;
    p.p[5][3] = 0.25f;
    p.p[5][4] = 0.2f;
    p.p[6][1] = 100.0f;
    return p;
}

// Black shapes on white: edges for the chalk.
std::vector<u16> ChalkShapes(int w, int h) {
    // Blocks of 9 x 11 pixels, one in three along each row and column of blocks, are dark (5000,
    // 8000, 11000) on a ground of 60000.
    std::vector<u16> v((size_t)w * h * 3, 60000);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((x / 9 + y / 11) % 3 == 0)
                for (int k = 0; k < 3; ++k) v[((size_t)y * w + x) * 3 + k] = (u16)(5000 + 3000 * k);
    return v;
}

}  // namespace

TEST_F(ChalkPaint, UniformPictureIsPurePaper) {
    ChalkFillPaper();
    const int w = 24, h = 16;
    const u16 in[3] = {30000, 20000, 10000};
    const float tint[3] = {0.05f, 0.25f, 0.2f};
    for (float k : {0.0f, 0.3f, 1.0f}) {
        const std::vector<u16> out = RunDriver(MP_calcPixelChalkPaint, w, h, Uniform(w, h, in[0], in[1], in[2]), ChalkParams(k));
        // Without edges no chalk is drawn and the grain must not show. The mix k weighs the source
        // against the tint: red at k = 0.3 is 9000 + 2293.7, truncated to 11293. The comparison is
        // exact, so the expression keeps its float order.
        for (size_t i = 0; i < out.size(); i += 3)
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(out[i + c], (u16)(((float)in[c] * k + (1.0f - k) * tint[c] * 65535.0f) * 1.0f)) << k;
    }
}

TEST_F(ChalkPaint, EdgesDrawBleachedChalk) {
    ChalkFillPaper();
    const int w = 60, h = 44;
    const std::vector<u16> src = ChalkShapes(w, h);
    const std::vector<u16> out = RunDriver(MP_calcPixelChalkPaint, w, h, src, ChalkParams(0.0f));
    // Bleach 1: the chalk is white; the paper is the tint. Chalk raises red well above the tint.
    const u16 paperRed = (u16)(0.05f * 65535.0f);
    size_t chalk = 0;
    for (size_t i = 0; i < out.size(); i += 3) chalk += out[i] > paperRed + 20000;
    // Of the 60 * 44 = 2640 pixels, more than 7920 / 30 = 264, a tenth, must exceed the paper red
    // of 3276 by over 20000.
    EXPECT_GT(chalk, out.size() / 30);
}

TEST_F(ChalkPaint, MissingOrWrongPaperGivesMinusOne) {
    const int w = 12, h = 9;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 2);
    // 0 leaves the slot empty and 6 loads an RGB48 picture; both must fail and leave the output at
    // its fill value 7.
    for (int bytes : {0, 6}) {
        MP_FreeAllTextures();
        if (bytes) ChalkFillPaper(bytes);
        int rc = 0;
        EXPECT_EQ(RunDriver(MP_calcPixelChalkPaint, w, h, src, ChalkParams(0.2f), &rc, 7), std::vector<u16>(src.size(), 7));
        EXPECT_EQ(rc, MP_OUTOFMEMORY) << bytes;
    }
}

TEST_F(ChalkPaint, ContractAndRunByName) {
    // Tall enough for several bands whose discs meet across the band borders.
    const int w = 37, h = 150;
    const std::vector<u16> src = ChalkShapes(w, h);
    // The first pass works on the whole picture at full opacity, the second on a centred region at
    // 70 percent.
    for (int pass = 0; pass < 2; ++pass) {
        Params q = ChalkParams(0.3f);
        q.p[2][0] = 0.1f;
        if (pass) {
            CentreRegion(&q, 7);
            q.p[6][1] = 70.0f;
        }
        StartEngine(1);
        ChalkFillPaper();
        int rc = 1;
        const std::vector<u16> one = RunDriver(MP_calcPixelChalkPaint, w, h, src, q, &rc);
        ASSERT_EQ(rc, MP_SUCCESS);
        StartEngine(8);
        ChalkFillPaper();
        EXPECT_EQ(RunDriver(MP_calcPixelChalkPaint, w, h, src, q), one);
        EXPECT_EQ(RunDriverInPlace(MP_calcPixelChalkPaint, w, h, src, q), one);
        MP_UI_SetAbort(1);
        EXPECT_EQ(RunDriver(MP_calcPixelChalkPaint, w, h, src, q, &rc), std::vector<u16>(src.size(), 7));
        MP_UI_SetAbort(0);
        EXPECT_EQ(rc, MP_ABORTED);
    }
    ExpectRunsByName("MP_calcPixelChalkPaint", MP_calcPixelChalkPaint, ChalkParams(0.3f));
}
