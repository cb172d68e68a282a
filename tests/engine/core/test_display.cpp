/*
 * Checks how 16-bit RGB samples become display pixels: the full-size conversions to ARGB and
 * RGB24, the preview that samples a region of the source, the weight map, the loupe, and the
 * arithmetic that fits a picture into a view. Expected values are worked out by hand or taken from
 * a second conversion that must agree. Gamma, clipping colours and the response table are
 * engine-wide state shared by the tests, so they are set back after use.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "image_test_util.h"

namespace {

// Repeats one byte in three channels: 32 x 0x010101 = 0x202020. A value above 255 would carry into
// the next channel, so callers pass 8-bit values.
u32 Grey(u32 v) { return 0xFF000000u | (v * 0x010101u); }
u32 Rgb(u32 r, u32 g, u32 b) { return 0xFF000000u | (r << 16) | (g << 8) | b; }

// One preview pixel of a grey RGB48 sample at output size 1 x 1.
u32 PreviewOf(u16 v, int gammaFlag) {
    // Arguments: output width, height and row length in pixels, source width and height, the
    // region's left, top, right and bottom, then the buffers and the gamma flag.
    const u16 px[3] = {v, v, v};
    u32 out = 0;
    MP_UI_ConvertPreviewToARGB32(1, 1, 1, 1, 1, 0, 0, 1, 1, px, &out, gammaFlag);
    return out;
}

}  // namespace

TEST(Display, FullSizeConversionOfKnownValues) {
    StartEngine(8);
    // Three rows with eight threads: five bands are empty, every row is converted.
    const std::vector<u16> src = {0x1234, 0xABCD, 0xFFFF, 0, 255, 256, 65535, 65535, 65535,
                                  0x8000, 0x7FFF, 0x0100, 1, 2, 3, 0xFF00, 0x00FF, 0x0101};
    std::vector<u32> dst(6, 0);
    MP_MT_ConvertRGB48ToARGB32(2, 3, src.data(), dst.data());
    // A channel is the high byte of its sample, cut and not rounded: 0x1234 gives 0x12, 255 gives
    // 0 and 256 gives 1.
    EXPECT_EQ(dst[0], 0xFF12ABFFu);
    EXPECT_EQ(dst[1], 0xFF000001u);
    EXPECT_EQ(dst[2], 0xFFFFFFFFu);
    EXPECT_EQ(dst[3], 0xFF807F01u);
    EXPECT_EQ(dst[4], 0xFF000000u);
    EXPECT_EQ(dst[5], 0xFFFF0001u);
    std::vector<u32> untouched(6, 5);
    MP_MT_ConvertRGB48ToARGB32(2, 3, nullptr, untouched.data());
    MP_MT_ConvertRGB48ToARGB32(0, 3, src.data(), untouched.data());
    EXPECT_EQ(untouched, std::vector<u32>(6, 5));
}

TEST(Display, SameWithOneAndEightThreads) {
    const int w = 131, h = 67;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 71);
    auto [a, b] = WithOneAndEightThreads<u32>([&] {
        std::vector<u32> argb((size_t)w * h);
        MP_MT_ConvertRGB48ToARGB32(w, h, src.data(), argb.data());
        std::vector<u8> rgb((size_t)w * h * 3);
        MP_MT_ConvertRGB48ToRGB24(w, h, w, w * 3, src.data(), rgb.data());
        for (size_t i = 0; i < rgb.size(); ++i) EXPECT_EQ(rgb[i], src[i] >> 8);
        argb.insert(argb.end(), rgb.begin(), rgb.end());
        return argb;
    });
    EXPECT_EQ(a, b);
}

TEST(Display, PreviewOfTheWholeImageEqualsTheFullConversion) {
    StartEngine(8);
    const int w = 23, h = 11;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 72);
    std::vector<u32> full((size_t)w * h), preview((size_t)w * h);
    MP_MT_ConvertRGB48ToARGB32(w, h, src.data(), full.data());
    MP_UI_ConvertPreviewToARGB32(w, h, w, w, h, 0, 0, w, h, src.data(), preview.data(), 0);
    EXPECT_EQ(preview, full);
}

TEST(Display, PreviewZoomsARegionIntoALargerRow) {
    StartEngine(2);
    const int w = 8, h = 6;
    std::vector<u16> src((size_t)w * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Red holds the column and green the row in the high byte, so an output pixel names
            // the source position it was read from.
            src[((size_t)y * w + x) * 3] = (u16)(x << 8);
            src[((size_t)y * w + x) * 3 + 1] = (u16)(y << 8);
        }
    // Region (2, 1)..(8, 5) into 3 x 2 pixels of a 5-pixel row: step 2 in both directions.
    std::vector<u32> dst(5 * 2, 7);
    // Output column 2 reads source column 2 + 2 x 2 = 6, and output row 1 reads source row 1 + 2 =
    // 3. Columns 3 and 4 of the row lie beyond the output width and keep their 7.
    MP_UI_ConvertPreviewToARGB32(3, 2, 5, w, h, 2, 1, 8, 5, src.data(), dst.data(), 0);
    EXPECT_EQ(dst[0], Rgb(2, 1, 0));
    EXPECT_EQ(dst[1], Rgb(4, 1, 0));
    EXPECT_EQ(dst[2], Rgb(6, 1, 0));
    EXPECT_EQ(dst[3], 7u);
    EXPECT_EQ(dst[5 + 0], Rgb(2, 3, 0));
    EXPECT_EQ(dst[5 + 2], Rgb(6, 3, 0));
    // Regions reaching beyond the source read its edge, bad sizes draw nothing.
    std::vector<u32> edge(4);
    // The region is 45 wide for 2 pixels, a step of 22.5: columns -5 and 17.5 are clamped to 0 and
    // 7, rows to 0 and 5.
    MP_UI_ConvertPreviewToARGB32(2, 2, 2, w, h, -5, -5, 40, 40, src.data(), edge.data(), 0);
    EXPECT_EQ(edge[0], Rgb(0, 0, 0));
    EXPECT_EQ(edge[3], Rgb(7, 5, 0));
    std::vector<u32> none(4, 3);
    MP_UI_ConvertPreviewToARGB32(2, 2, 1, w, h, 0, 0, 2, 2, src.data(), none.data(), 0);
    MP_UI_ConvertPreviewToARGB32(0, 2, 2, w, h, 0, 0, 2, 2, src.data(), none.data(), 0);
    MP_UI_ConvertPreviewToARGB32(2, 2, 2, w, h, 0, 0, 2, 2, nullptr, none.data(), 0);
    EXPECT_EQ(none, std::vector<u32>(4, 3));
}

TEST(Display, ClippingColours) {
    StartEngine(4);
    MP_UI_SetShowLimits(1);
    // The cases sit on both sides of the limits: 57344 = 224 x 256 is yellow while 57343 is plain,
    // and 8192 = 32 x 256 is plain while 8191 is magenta. The extremes 65535 and 0 have colours of
    // their own.
    struct Case {
        u16 grey;
        u32 shown;
    } cases[] = {{57344, Rgb(255, 255, 0)}, {65535, Rgb(255, 0, 0)}, {8191, Rgb(255, 0, 255)},
                 {0, Rgb(0, 0, 255)},       {8192, Grey(32)},         {57343, Grey(223)}};
    for (const Case& c : cases) {
        EXPECT_EQ(PreviewOf(c.grey, 0), c.shown) << c.grey;
        EXPECT_EQ(PreviewOf(c.grey, 1), c.shown) << c.grey;  // the gamma flag is ignored
    }
    MP_UI_SetShowLimits(0);
}

TEST(Display, GammaTable) {
    StartEngine(4);
    MP_UI_SetGamma(2.2f);
    // Gamma 2.2 darkens the middle: (32768 / 65535)^2.2 x 65535 is about 14263, high byte 55.
    // Without the flag 32768 >> 8 = 128 remains.
    EXPECT_EQ(PreviewOf(32768, 1), Grey(14263 >> 8));
    EXPECT_EQ(PreviewOf(32768, 0), Grey(128));
    // Gamma 1: the same as the plain mode for every sample value.
    MP_UI_SetGamma(1.0f);
    std::vector<u16> all(65536 * 3);
    for (int v = 0; v < 65536; ++v) all[v * 3] = all[v * 3 + 1] = all[v * 3 + 2] = (u16)v;
    std::vector<u32> plain(65536), gamma(65536);
    MP_UI_ConvertPreviewToARGB32(65536, 1, 65536, 65536, 1, 0, 0, 65536, 1, all.data(), plain.data(), 0);
    MP_UI_ConvertPreviewToARGB32(65536, 1, 65536, 65536, 1, 0, 0, 65536, 1, all.data(), gamma.data(), 1);
    EXPECT_EQ(plain, gamma);
    MP_UI_SetGamma(2.2f);
}

TEST(Display, WeightMapWithGhostMap) {
    StartEngine(4);
    // The table is indexed by 32768 plus the signed ghost value, so ghosts -5, 0 and 5 read these
    // three entries. They are saved because the test overwrites shared data.
    i16 saved[3] = {MP_HDRResponseTable[32768 - 5], MP_HDRResponseTable[32768], MP_HDRResponseTable[32768 + 5]};
    MP_HDRResponseTable[32768 + 5] = 32767;
    MP_HDRResponseTable[32768] = 0;
    MP_HDRResponseTable[32768 - 5] = -32768;
    const u16 weight[4] = {0, 40000, 1000, 65535};
    const i16 ghost[4] = {5, 0, -5, 5};
    u32 out[4] = {};
    MP_UI_ConvertPreviewGrey16ToARGB32(4, 1, 4, 4, 1, 0, 0, 4, 1, weight, ghost, out);
    EXPECT_EQ(out[0], Grey(255));            // (0 + 2 x 32767) >> 8 = 255
    EXPECT_EQ(out[1], Grey(40000 >> 8));
    EXPECT_EQ(out[2], Grey(0));              // negative sum
    EXPECT_EQ(out[3], Grey(255));            // clamped
    // The checks above are EXPECT, not ASSERT, so a wrong pixel does not skip this restore.
    MP_HDRResponseTable[32768 - 5] = saved[0];
    MP_HDRResponseTable[32768] = saved[1];
    MP_HDRResponseTable[32768 + 5] = saved[2];
}

TEST(Display, Rgb24UsesTheSourceRowLength) {
    StartEngine(8);
    const int w = 3, h = 2, stride = 5;
    const std::vector<u16> src = NoiseImage<u16>((size_t)stride * h * 3, 73);
    // One byte more than the packed picture needs: rows placed at the source's length of 5 pixels
    // would run over it and the 9 would be lost.
    std::vector<u8> dst((size_t)w * h * 3 + 1, 9);
    MP_MT_ConvertRGB48ToRGB24(w, h, stride, 0, src.data(), dst.data());
    for (int y = 0; y < h; ++y)
        for (int i = 0; i < w * 3; ++i) EXPECT_EQ(dst[(size_t)y * w * 3 + i], src[(size_t)y * stride * 3 + i] >> 8);
    EXPECT_EQ(dst.back(), 9);
}

TEST(Display, Loupe) {
    std::vector<u32> src(7 * 7);
    for (int i = 0; i < 49; ++i) src[i] = (u32)(i * 0x030201);
    std::vector<u32> dst(105 * 105, 0);
    // 105 / 7 gives cells of 15 pixels: cell n covers columns 15n to 15n + 14, with its middle at
    // 15n + 7. Columns 14 and 15 are the two sides of the border between cells 0 and 1.
    MP_UI_DrawPreviewCursor(105, 105, 7, 7, src.data(), dst.data());
    auto at = [&](int x, int y) { return dst[(size_t)y * 105 + x]; };
    EXPECT_EQ(at(0, 50), 0xFFFFFFFFu);      // outer frame
    EXPECT_EQ(at(104, 3), 0xFFFFFFFFu);
    EXPECT_EQ(at(15, 7), 0xFF2E2E2Eu);      // cell border inside the loupe
    EXPECT_EQ(at(14, 7), 0xFF2E2E2Eu);
    EXPECT_EQ(at(7, 7), 0xFF000000u | src[0]);
    EXPECT_EQ(at(22, 37), 0xFF000000u | src[2 * 7 + 1]);
    EXPECT_EQ(at(45, 50), 0xFFFFFFFFu);     // centre cell (3, 3) has a white border
    EXPECT_EQ(at(52, 52), 0xFF000000u | src[3 * 7 + 3]);
    // 100 x 100 from 7 x 7: cells of 14, columns from 98 on are not written.
    std::vector<u32> part(100 * 100, 1);
    MP_UI_DrawPreviewCursor(100, 100, 7, 7, src.data(), part.data());
    EXPECT_EQ(part[(size_t)50 * 100 + 98], 1u);
    EXPECT_EQ(part[(size_t)99 * 100 + 50], 1u);
    std::vector<u32> tiny(4, 1);
    MP_UI_DrawPreviewCursor(2, 2, 7, 7, src.data(), tiny.data());  // cells of 0 pixels
    EXPECT_EQ(tiny, std::vector<u32>(4, 1));
}

TEST(Display, FitRectangles) {
    // Edges are fractions of the view. 1000 x 500 in 400 x 300 is scaled by 0.4 to 400 x 200,
    // leaving 50 rows above and below; 500 x 1000 is scaled by 0.3 to 150 x 300, leaving 125
    // columns on each side.
    struct Case {
        int vw, vh, iw, ih;
        float l, t, r, b;
    } cases[] = {{400, 300, 1000, 500, 0, 50.f / 300, 1, 250.f / 300},
                 {400, 300, 500, 1000, 125.f / 400, 0, 275.f / 400, 1},
                 {400, 300, 400, 300, 0, 0, 1, 1}};
    for (const Case& c : cases) {
        float l, t, r, b;
        ASSERT_EQ(MP_UI_CalcFitRect(c.vw, c.vh, c.iw, c.ih, &l, &t, &r, &b), 1);
        EXPECT_FLOAT_EQ(l, c.l);
        EXPECT_FLOAT_EQ(t, c.t);
        EXPECT_FLOAT_EQ(r, c.r);
        EXPECT_FLOAT_EQ(b, c.b);
        ASSERT_EQ(MP_UI_CalcFitRectF(c.vw, c.vh, c.iw, c.ih, &l, nullptr, &r, &b), 1);
        EXPECT_FLOAT_EQ(l, c.l);
        EXPECT_FLOAT_EQ(r, c.r);
        EXPECT_FLOAT_EQ(b, c.b);
    }
    float l = 5;
    EXPECT_EQ(MP_UI_CalcFitRect(400, 300, 0, 500, &l, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(MP_UI_CalcFitRectF(0, 300, 10, 10, &l, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(l, 5.0f);
}

TEST(Display, DisplayBandsCoverARowRange) {
    StartEngine(8);
    // The job lambda captures nothing, so it can only reach objects with static storage. Static
    // counters outlive one run of the test and must be cleared first.
    static int rows[40];
    static MP_DisplayJobContext context;
    std::memset(rows, 0, sizeof(rows));
    MP_RunDisplayBands(
        [](TaskFuncParams job) {
            EXPECT_EQ(job.context, &context);
            // A plain increment, which relies on a row belonging to one band only. A row handed
            // out twice would count 2, a skipped one 0.
            for (u32 y = job.ystart; y < job.yend; ++y) ++rows[y];
        },
        5, 8, 0, &context);
    for (int y = 0; y < 40; ++y) EXPECT_EQ(rows[y], (y >= 5 && y < 8) ? 1 : 0) << y;
}

// Preview conversions large enough to run in bands give the single-thread pixels in every mode
// (plain, gamma, clipping colours), whole and zoomed; the plain whole picture is the full
// conversion.
TEST(Display, BandedPreviewEqualsOneThreadInEveryMode) {
    const int w = 300, h = 211;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 73);
    MP_UI_SetGamma(2.2f);
    auto [one, eight] = WithOneAndEightThreads<u32>([&] {
        std::vector<u32> all;
        for (int limits : {0, 1})
            for (int gamma : {0, 1}) {
                MP_UI_SetShowLimits(limits);
                std::vector<u32> whole((size_t)w * h), zoomed((size_t)250 * 180, 9);
                MP_UI_ConvertPreviewToARGB32(w, h, w, w, h, 0, 0, w, h, src.data(), whole.data(), gamma);
                // The steps are fractional, 266.5 / 240 in x and 197.75 / 170 in y, so a band that
                // measured from its own first row would pick other source rows.
                MP_UI_ConvertPreviewToARGB32(240, 170, 250, w, h, 13.5f, 7.25f, 280.0f, 205.0f, src.data(),
                                             zoomed.data(), gamma);
                if (limits == 0 && gamma == 0) {
                    std::vector<u32> full((size_t)w * h);
                    MP_MT_ConvertRGB48ToARGB32(w, h, src.data(), full.data());
                    EXPECT_EQ(whole, full);
                }
                EXPECT_EQ(zoomed[245], 9u) << "the row beyond the output width stays";
                all.insert(all.end(), whole.begin(), whole.end());
                all.insert(all.end(), zoomed.begin(), zoomed.end());
            }
        MP_UI_SetShowLimits(0);
        return all;
    });
    EXPECT_EQ(one, eight);
}
