/*
 * Draws markers, grids, lines and whole picker overlays into small in-memory images and compares
 * single pixels or colour counts with values worked out by hand. The primitives write three 16-bit
 * channels per pixel, while the overlay writes one packed 32-bit colour. Small helpers build the
 * buffers and read them back, and the overlay tests start the engine before they render. Some
 * calls carry no expectation and only have to return.
 */
#include <gtest/gtest.h>

#include <vector>

#include "image_test_util.h"

namespace {

std::vector<u16> PkImage(int w, int h) { return std::vector<u16>((size_t)w * h * 3, 0); }
// Reads the first of the three interleaved channels, so a check made through it says nothing about
// the other two.
u16 PkAt(const std::vector<u16>& img, int w, int x, int y) { return img[((size_t)y * w + x) * 3]; }

}  // namespace

TEST(PickerPrimitives, MarkerShapeAndClampedCentre) {
    const int w = 20, h = 20;
    auto img = PkImage(w, h);
    MP_DrawMarkerRGB48(10, 10, w, h, w, 4, img.data());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Size 4 covers a 9 x 9 square without its four corner pixels: white up to distance 3,
            // and a quarter-bright outline where either distance is 4.
            const int ax = std::abs(x - 10), ay = std::abs(y - 10);
            u16 want = 0;
            if (ax <= 4 && ay <= 4 && !(ax == 4 && ay == 4)) want = (ax == 4 || ay == 4) ? 16383 : 65535;
            ASSERT_EQ(PkAt(img, w, x, y), want) << x << "," << y;
        }
    auto corner = PkImage(w, h);
    MP_DrawMarkerRGB48(0, 0, w, h, w, 4, corner.data());  // drawn around (1, 1)
    // With the centre moved to 1, pixel (5, 1) is 4 away and lies on the outline, (5, 5) is one of
    // the omitted corners, and (0, 0) is still inside the white part.
    EXPECT_EQ(PkAt(corner, w, 1, 1), 65535);
    EXPECT_EQ(PkAt(corner, w, 5, 1), 16383);
    EXPECT_EQ(PkAt(corner, w, 5, 5), 0);
    EXPECT_EQ(PkAt(corner, w, 0, 0), 65535);
    // Blended at 0.5 over black: white becomes 32767, the outline 8191.
    auto blend = PkImage(w, h);
    MP_DrawMarkerBlendRGB48(10, 10, w, h, w, 2, blend.data(), 0.5f);
    EXPECT_EQ(PkAt(blend, w, 10, 10), 32767);
    EXPECT_EQ(PkAt(blend, w, 12, 10), 8191);
    // The buffer really holds 20 x 20 pixels but is described as 1 x 1; no pixel is compared
    // afterwards.
    MP_DrawMarkerRGB48(1, 1, 1, 1, 1, 4, blend.data());  // 1 x 1 image: only its pixel
}

TEST(PickerPrimitives, GridOfFourOnHundredAndOne) {
    const int n = 101;
    auto img = PkImage(n, n);
    // Four intervals over 101 pixels put lines at 0, 25, 50, 75 and 100. They are dotted, which is
    // why position 2 is lit while 1 and 3 stay black. The border value is 0.75 x 65535 = 49151
    // after truncation, and half of that over black gives 24575 on the inner lines.
    MP_DrawGridRGB48(img.data(), n, n, n, 4);
    for (int row : {0, 100}) {
        EXPECT_EQ(PkAt(img, n, 2, row), 49151);
        EXPECT_EQ(PkAt(img, n, 3, row), 0);
    }
    for (int row : {25, 50, 75}) {
        EXPECT_EQ(PkAt(img, n, 2, row), 24575);  // lightened halfway toward 0.75 white
        EXPECT_EQ(PkAt(img, n, 3, row), 0);
        EXPECT_EQ(PkAt(img, n, row, 2), 24575);  // the same columns
    }
    EXPECT_EQ(PkAt(img, n, 2, 24), 0);
    EXPECT_EQ(PkAt(img, n, 0, 2), 49151);
    EXPECT_EQ(PkAt(img, n, 100, 2), 49151);
    EXPECT_EQ(PkAt(img, n, 0, 1), 0);
    MP_DrawGridRGB48(img.data(), n, n, n, 0);  // no intervals: nothing
}

TEST(PickerPrimitives, LinePoints) {
    const int w = 16, h = 8;
    auto img = PkImage(w, h);
    EXPECT_EQ(MP_DrawLineRGB48(img.data(), w, h, 0, 0, 10, 0, 65535, 1, 2), 0);
    // The end point is left out: a line from x = 0 to x = 10 paints pixels 0 to 9.
    for (int x = 0; x < w; ++x) EXPECT_EQ(PkAt(img, w, x, 0), x < 10 ? 65535 : 0) << x;
    img = PkImage(w, h);
    MP_DrawLineRGB48(img.data(), w, h, 5, 5, 5, 5, 7, 7, 7);  // zero length: the start pixel
    EXPECT_EQ(PkAt(img, w, 5, 5), 7);
    // The colour 7, 7, 7 has no zero channel, so three nonzero values mean that exactly one pixel
    // was written.
    EXPECT_EQ(std::count(img.begin(), img.end(), 0), (long)img.size() - 3);
    // A line from far away crosses the image and costs only its visible part.
    img = PkImage(w, h);
    MP_DrawLineRGB48(img.data(), w, h, -1e6f, 3.0f, 1e6f, 3.0f, 9, 9, 9);
    for (int x = 0; x < w; ++x) EXPECT_EQ(PkAt(img, w, x, 3), 9) << x;
    // No expectation follows these two calls: a line wholly outside the image and one with a NaN
    // start only have to return.
    MP_DrawLineRGB48(img.data(), w, h, -1e9f, -1e9f, -1e9f + 5, -1e9f, 9, 9, 9);
    MP_DrawLineRGB48(img.data(), w, h, std::nanf(""), 0, 3, 3, 9, 9, 9);
    // The 3 x 3 pen and the blended line.
    img = PkImage(w, h);
    MP_DrawLine3x3RGB48(img.data(), w, h, 0, 0, 4, 0, 100, 100, 100);
    // The line's own points are x = 0 to 3 and the pen reaches one pixel around each, so column 4
    // and row 1 are painted while row 2 is not.
    EXPECT_EQ(PkAt(img, w, 4, 1), 100);
    EXPECT_EQ(PkAt(img, w, 0, 1), 100);
    EXPECT_EQ(PkAt(img, w, 0, 2), 0);
    MP_DrawLineBlendRGB48(img.data(), w, h, 0, 6, 4, 6, 65535, 65535, 65535, 0.4f);
    EXPECT_EQ(PkAt(img, w, 2, 6), (u16)(65535.0f * 0.4f));
    EXPECT_EQ(MP_DrawLineRGB48(nullptr, w, h, 0, 0, 1, 1, 0, 0, 0), -2);
    EXPECT_EQ(MP_DrawLineBlendRGB48(nullptr, w, h, 0, 0, 1, 1, 0, 0, 0, 1), -2);
    EXPECT_EQ(MP_DrawLine3x3RGB48(nullptr, w, h, 0, 0, 1, 1, 0, 0, 0), -2);
}

namespace {

// The overlay arguments that vary between tests. They all default to zero, so a test sets just the
// mode it is about.
struct PkModes {
    int point = 0, line = 0, triangle = 0, curve = 0, colour = 0, style = 0, tint = 0, diagonal = 0;
};

// Renders without a source image, passing null and a size of 0 x 0. The output is prefilled with a
// recognisable value, so pixels the renderer skipped can be told from drawn ones. The return code
// is dropped unless the caller passes rc.
std::vector<u32> PkOverlay(int w, int h, const std::vector<float>& p, PkModes m, int* rc = nullptr) {
    std::vector<u32> out((size_t)w * h, 0x12345678u);
    const int r = MP_UI_RenderPositionPickerOverlay(0, 0, nullptr, w, h, out.data(), p.data(), 11776, 11776, 11776, 1, 0,
                                                    m.point, m.line, m.triangle, m.curve, m.colour, m.style, m.tint,
                                                    m.diagonal);
    if (rc) *rc = r;
    return out;
}

int PkCount(const std::vector<u32>& v, u32 colour) { return (int)std::count(v.begin(), v.end(), colour); }

}  // namespace

TEST(PositionPicker, ModesDrawTheirParts) {
    StartEngine(2);
    MP_UI_SetMarkerSize(4);
    const int w = 120, h = 90;
    // 52000 >> 8 is 203, repeated in the three colour bytes below an opaque top byte: 0xFFCBCBCB.
    const u32 guide = 0xFF000000u | (52000u >> 8) * 0x010101u;
    // Line mode: two coincident points draw only their markers, two distinct ones the guide line.
    PkModes line;
    line.line = 1;
    EXPECT_EQ(PkCount(PkOverlay(w, h, {0.5f, 0.5f, 0.5f, 0.5f}, line), guide), 0);
    // The threshold is 360 pixels, more than three for each of the 120 columns, though the two
    // points lie only 60 columns apart.
    EXPECT_GT(PkCount(PkOverlay(w, h, {0.2f, 0.3f, 0.7f, 0.6f}, line), guide), 3 * w);
    // Point mode, style 0: the marker centre is white.
    PkModes point;
    point.point = 1;
    auto out = PkOverlay(w, h, {0.5f, 0.5f}, point);
    // The point (0.5, 0.5) lands on x = 0.5 x 120 = 60 and y = 0.5 x 90 = 45.
    EXPECT_EQ(out[(size_t)45 * w + 60], 0xFFFFFFFFu);
    // Colour mode: a quarter diamond of radius 30 in the colour in every corner.
    PkModes colour;
    colour.colour = 1;
    out = PkOverlay(w, h, {0.5f, 0.5f, 1.0f, 0.5f, 0.0f}, colour);
    // The colour comes from the third to fifth values of the point list: 1.0, 0.5 and 0.0 become
    // 255, 127 and 0, with 127.5 truncated.
    const u32 c = 0xFF000000u | (255u << 16) | (127u << 8);
    for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}, {30, 0}, {15, 15}, {w - 1, h - 31}})
        EXPECT_EQ(out[(size_t)y * w + x], c) << x << "," << y;
    // A pixel belongs to the diamond while its horizontal plus vertical distance from the corner
    // is at most 30. So (30, 0) and (15, 15) are inside, while 31 + 0 and 15 + 16 are just
    // outside.
    EXPECT_NE(out[(size_t)0 * w + 31], c);
    EXPECT_NE(out[(size_t)16 * w + 15], c);
    // Tone-curve mode: a control point above 1 turns the curve orange where it exceeds 1.
    PkModes curve;
    curve.curve = 1;
    const u32 orange = 0xFF000000u | ((52000u >> 8) << 16) | ((22000u >> 8) << 8) | (16000u >> 8);
    const u32 inRange = 0xFF000000u | (52000u >> 8) * 0x010101u;
    std::vector<float> flat = {0, 0, 0.2f, 0.2f, 0.4f, 0.4f, 0.6f, 0.6f, 0.8f, 0.8f, 1, 1};
    out = PkOverlay(w, h, flat, curve);
    EXPECT_EQ(PkCount(out, orange), 0);
    EXPECT_GT(PkCount(out, inRange), w);
    std::vector<float> high = flat;
    // The list holds x, y pairs, so index 7 is the height of the fourth point, the one at x = 0.6.
    high[7] = 1.6f;
    out = PkOverlay(w, h, high, curve);
    EXPECT_GT(PkCount(out, orange), 10);
    // The grey preview stays at most half bright above the gradient bar (table clamped at 1).
    std::vector<u16> white((size_t)w * h * 3, 65535);
    std::vector<u32> img((size_t)w * h);
    ASSERT_EQ(MP_UI_RenderPositionPickerOverlay(w, h, white.data(), w, h, img.data(), high.data(), 0, 0, 0, 0, 1, 0, 0, 0,
                                                1, 0, 0, 0, 0),
              0);
    const u32 preview = img[(size_t)40 * w + 7] & 255;
    EXPECT_LE(preview, 127u);
    EXPECT_GT(preview, 110u);
}

// Every mode at sizes from 1 x 1, views lower than the gradient bar, odd sizes and hostile
// points: nothing outside the destination is touched.
TEST(PositionPicker, SmallAndOddViewsStayInside) {
    StartEngine(2);
    // Twelve values are what the tone-curve test supplies as six points; the same arrays serve the
    // other modes too.
    const std::vector<float> points = {0.0f, 1.0f, 1.0f, 0.0f, -3.0f, 4.0f, 0.6f, 2.0f, 0.8f, -1.0f, 1.0f, 1.0f};
    const std::vector<float> hostile = {std::nanf(""), 1e30f, -1e30f, INFINITY, 0.5f, 0.5f, 0.3f, 0.3f, 0.2f, 0.9f, 0.1f, 0.0f};
    for (auto [w, h] : {std::pair{1, 1}, {2, 1}, {1, 5}, {7, 11}, {33, 12}, {64, 3}})
        for (int mode = 0; mode < 5; ++mode)
            for (int style = 0; style < 4; ++style)
                for (const auto* p : {&points, &hostile}) {
                    PkModes m;
                    (mode == 0 ? m.point : mode == 1 ? m.line : mode == 2 ? m.triangle : mode == 3 ? m.curve : m.colour) = 1;
                    m.style = style;
                    // Tint follows style as 0, 2, 4 and 6, so the two change together and not in
                    // every combination.
                    m.tint = style * 2;
                    m.diagonal = 1;
                    // One element more than the image needs: it keeps its start value unless the
                    // renderer writes just past the end.
                    std::vector<u32> out((size_t)w * h + 1, 0x12345678u);
                    ASSERT_EQ(MP_UI_RenderPositionPickerOverlay(0, 0, nullptr, w, h, out.data(), p->data(), 11776, 11776,
                                                                11776, 1, 0, m.point, m.line, m.triangle, m.curve,
                                                                m.colour, m.style, m.tint, m.diagonal),
                              0);
                    ASSERT_EQ(out.back(), 0x12345678u);
                }
    EXPECT_EQ(MP_UI_RenderPositionPickerOverlay(0, 0, nullptr, 8, 8, nullptr, points.data(), 0, 0, 0, 1, 0, 1, 0, 0, 0,
                                                0, 0, 0, 0),
              -2);
}
