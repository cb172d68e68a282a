/*
 * Renders small synthetic images through the crop view, the compare dock, the compare window and
 * the radar, and checks single pixels or whole views against values worked out here. Noise images
 * show which source pixel was read, while uniform dark and light images show which side was drawn.
 * Return codes differ by renderer: the crop view and dock give 1 for success and 0 for missing
 * buffers, the compare window, background fill and radar give 0 for success and -2 for a missing
 * target.
 */
#include <gtest/gtest.h>

#include <vector>

#include "image_test_util.h"

namespace {

// Keeps the high byte of each 16-bit channel and packs them as opaque ARGB, so 0x1000 in all three
// channels becomes 0xFF101010.
u32 CvTop(const u16* p) { return 0xFF000000u | ((u32)(p[0] >> 8) << 16) | ((u32)(p[1] >> 8) << 8) | (p[2] >> 8); }
// Expected colour outside the crop: a grey with green counted twice, lifted by 32 and halved.
// White gives (255 + 32) >> 1 = 143 and black gives 16; the multiplication copies the grey into
// all three colour channels.
u32 CvGreyed(const u16* p) {
    const u32 g = ((((u32)(p[0] >> 8) + 2u * (p[1] >> 8) + (p[2] >> 8)) >> 2) + 32) >> 1;
    return 0xFF000000u | g * 0x010101u;
}

}  // namespace

// Full crop: only the outermost ring of the fitted image is greyed; the letterbox is background.
TEST(CropView, FullCropGreysOnlyTheOuterRing) {
    StartEngine(4);
    const int vw = 40, vh = 20, iw = 20, ih = 20;  // fitted to columns 10..29
    // The 20 x 20 image fits the view at scale 1, so each view pixel inside the rectangle matches
    // exactly one noise pixel and can be compared without interpolation.
    auto img = NoiseImage<u16>((size_t)iw * ih * 3, 3);
    std::vector<u32> out((size_t)vw * vh);
    ASSERT_EQ(MP_UI_RenderScaledARGB32(vw, vh, out.data(), iw, ih, img.data(), 0, 0, 1, 1, nullptr, nullptr, nullptr,
                                       nullptr),
              1);
    for (int y = 0; y < vh; ++y)
        for (int x = 0; x < vw; ++x) {
            const u32 p = out[(size_t)y * vw + x];
            if (x < 10 || x >= 30) {
                ASSERT_EQ(p, ViewBackgroundARGB()) << x << "," << y;
                continue;
            }
            // Subtracting 10 turns a view column into an image column; rows need no shift because
            // the image fills the height.
            const u16* s = &img[((size_t)y * iw + (x - 10)) * 3];
            const bool ring = x == 10 || x == 29 || y == 0 || y == vh - 1;
            ASSERT_EQ(p, ring ? CvGreyed(s) : CvTop(s)) << x << "," << y;
        }
}

TEST(CropView, CropEdgesAndGeometryQuery) {
    StartEngine(4);
    const int n = 21;
    auto img = NoiseImage<u16>((size_t)n * n * 3, 4);
    std::vector<u32> out((size_t)n * n, 0x12345678u);
    // Left edge at 0.5: L = round(20 * 0.5) - 1 = 9, so column 10 is the first one inside.
    ASSERT_EQ(MP_UI_RenderScaledARGB32(n, n, out.data(), n, n, img.data(), 0.5f, 0, 1, 1, nullptr, nullptr, nullptr,
                                       nullptr),
              1);
    // Row 5 is well away from the top and bottom rings, so only the left crop edge decides these
    // two pixels.
    EXPECT_EQ(out[5 * n + 9], CvGreyed(&img[(5 * n + 9) * 3]));
    EXPECT_EQ(out[5 * n + 10], CvTop(&img[(5 * n + 10) * 3]));
    // Geometry only: the fitted rectangle as fractions, nothing drawn.
    std::vector<u32> untouched((size_t)40 * 20, 0x12345678u);
    float l = 0, t = 0, r = 0, b = 0;
    // Passing the four output pointers switches the call to a query. The image spans columns 10 to
    // 29 of 40, so left is 10 / 40 and right is 30 / 40.
    ASSERT_EQ(MP_UI_RenderScaledARGB32(40, 20, untouched.data(), 20, 20, img.data(), 0, 0, 1, 1, &l, &t, &r, &b), 1);
    EXPECT_FLOAT_EQ(l, 0.25f);
    EXPECT_FLOAT_EQ(t, 0.0f);
    EXPECT_FLOAT_EQ(r, 0.75f);
    EXPECT_FLOAT_EQ(b, 1.0f);
    for (u32 p : untouched) ASSERT_EQ(p, 0x12345678u);
    // Without an image the query fails, and the outputs are set to -1 rather than keeping the
    // fractions of the previous call.
    EXPECT_EQ(MP_UI_RenderScaledARGB32(40, 20, untouched.data(), 20, 20, nullptr, 0, 0, 1, 1, &l, &t, &r, &b), 0);
    EXPECT_EQ(l, -1.0f);
    EXPECT_EQ(b, -1.0f);
}

namespace {

// Compare dock with A dark and B light; which side each pixel shows.
struct DockRun {
    int vw, vh;
    std::vector<u32> out;
};
// Draws a 20 x 20 pair into a view, 30 x 20 by default, where the fitted rectangle takes columns 5
// to 24. The points (xa, ya) and (xb, yb) are fractions of that rectangle and define the split
// line. The closing arguments 0, 1, 0, 1 are the mark bounds, mark mode off and colour on.
DockRun CvDock(float xa, float ya, float xb, float yb, int swap, int vw = 30, int vh = 20) {
    const int n = 20;
    static const auto A = Uniform(n, n, 0x1000, 0x1000, 0x1000), B = Uniform(n, n, 0xF000, 0xF000, 0xF000);
    DockRun r{vw, vh, std::vector<u32>((size_t)vw * vh, 0x12345678u)};
    // EXPECT is needed here because a fatal ASSERT works only in functions that return void.
    EXPECT_EQ(MP_UI_RenderScaledView(vw, vh, r.out.data(), n, n, A.data(), B.data(), 0, 0, xa, ya, xb, yb, swap, 0, 1, 0, 1),
              1);
    return r;
}
// The high bytes of A (0x10) and B (0xF0) as opaque pixels, so a colour identifies its side.
constexpr u32 kDockA = 0xFF101010u, kDockB = 0xFFF0F0F0u;

}  // namespace

TEST(CompareDock, HorizontalVerticalAndSwappedSplits) {
    StartEngine(4);
    // Horizontal line at half height: rows above show A but for the rectangle's last column.
    auto h = CvDock(0.2f, 0.5f, 0.8f, 0.5f, 0);  // rectangle columns 5..24, split row trunc(19 * 0.5) = 9
    for (int y = 0; y < 20; ++y)
        for (int x = 5; x < 25; ++x) {
            // Row 9 itself already belongs to B, since the comparison with the split row is
            // strict.
            const u32 want = (y < 9 && x < 24) ? kDockA : kDockB;
            ASSERT_EQ(h.out[(size_t)y * 30 + x], want) << x << "," << y;
        }
    EXPECT_EQ(h.out[0], ViewBackgroundARGB());
    EXPECT_EQ(h.out[29], ViewBackgroundARGB());
    // Vertical line at 0.5: every row splits at column trunc(19 * 0.5) + 5 = 14; swap exchanges.
    for (int swap : {0, 1}) {
        auto v = CvDock(0.5f, 0.0f, 0.5f, 1.0f, swap);
        for (int y = 0; y < 20; ++y)
            for (int x = 5; x < 25; ++x) {
                const bool left = x < 14;
                // Swap flips the expected side and leaves the split column where it is.
                ASSERT_EQ(v.out[(size_t)y * 30 + x], (left != (swap == 1)) ? kDockA : kDockB) << x << "," << y;
            }
    }
    // A slanted line: the split column moves monotonically down the rows; point order does not matter.
    auto s1 = CvDock(0.1f, 0.0f, 0.9f, 1.0f, 0), s2 = CvDock(0.9f, 1.0f, 0.1f, 0.0f, 0);
    EXPECT_EQ(s1.out, s2.out);
    int prev = -1;
    for (int y = 0; y < 20; ++y) {
        // Counts the run of A pixels from the rectangle's left edge; the first B column, or 25 if
        // there is none, is the row's split. It may stay equal from row to row but must not move
        // back.
        int first = 5;
        while (first < 25 && s1.out[(size_t)y * 30 + first] == kDockA) ++first;
        EXPECT_GE(first, prev);
        prev = first;
    }
}

TEST(CompareDock, HatchGammaAndGrey) {
    StartEngine(4);
    const int n = 16;
    const auto white = Uniform(n, n, 65535, 65535, 65535), mid = Uniform(n, n, 32768, 32768, 32768);
    const auto red = Uniform(n, n, 0xFF00, 0x0000, 0x3000);
    std::vector<u32> out((size_t)n * n);
    // Mark mode 2 with bounds 0.9..1.0 hatches the highlights on the lattice of period 4.
    ASSERT_EQ(MP_UI_RenderScaledView(n, n, out.data(), n, n, white.data(), white.data(), 0, 0, 0.5f, 0, 0.5f, 1, 0,
                                     0.9f, 1.0f, 2, 1),
              1);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // The two conditions are the crossing diagonals of a 4 x 4 cell: row 0 is black at
            // columns 0 and 2, row 1 at column 1 only, and the pattern repeats every 4 pixels.
            const bool hatch = (x & 3) == (y & 3) || ((x + y) & 3) == 2;
            ASSERT_EQ(out[(size_t)y * n + x], hatch ? 0xFF000000u : 0xFFFFFFFFu) << x << "," << y;
        }
    // The mid grey is outside 0.9..1.0: no hatch. Gamma 2.2 shows 32768 as 55 on the gamma side only.
    MP_UI_SetGamma(2.2f);
    // The 1, 0 after the image pointers turn gamma on for A and off for B. The split falls at
    // column trunc(15 * 0.5) = 7, so columns 2 and 12 lie on different sides.
    ASSERT_EQ(MP_UI_RenderScaledView(n, n, out.data(), n, n, mid.data(), mid.data(), 1, 0, 0.5f, 0, 0.5f, 1, 0, 0.9f,
                                     1.0f, 2, 1),
              1);
    EXPECT_EQ(out[3 * n + 2], 0xFF373737u);    // left: A with gamma
    EXPECT_EQ(out[3 * n + 12], 0xFF808080u);   // right: B plain
    // Colour flag 0: the mean of the top bytes.
    ASSERT_EQ(MP_UI_RenderScaledView(n, n, out.data(), n, n, red.data(), red.data(), 0, 0, 0.5f, 0, 0.5f, 1, 0, 0, 1,
                                     0, 0),
              1);
    // This grey is an unweighted mean, unlike the green-weighted one outside a crop: (255 + 0 +
    // 48) / 3 = 101.
    EXPECT_EQ(out[0], 0xFF000000u | (u32)((255 + 0 + 0x30) / 3) * 0x010101u);
    EXPECT_EQ(MP_UI_RenderScaledView(n, n, nullptr, n, n, red.data(), red.data(), 0, 0, 0.5f, 0, 0.5f, 1, 0, 0, 1, 0, 0), 0);
    EXPECT_EQ(MP_UI_RenderScaledView(n, n, out.data(), n, n, red.data(), nullptr, 0, 0, 0.5f, 0, 0.5f, 1, 0, 0, 1, 0, 0), 0);
}

namespace {

// Fills a record that shows the whole image, split at half the view width. It stores bare pointers
// into the three vectors, so they must outlive the record and must not be resized while it is in
// use. Fields not set here, such as mode and bilinear, stay zero from the value initialisation.
MP_CompareRecord CvRecord(const std::vector<u16>& a, int aw, int ah, const std::vector<u16>& b, int bw, int bh,
                          std::vector<u32>& out, int vw, int vh) {
    MP_CompareRecord r{};
    r.imageA = a.data();
    r.widthA = aw;
    r.heightA = ah;
    r.imageB = b.data();
    r.widthB = bw;
    r.heightB = bh;
    r.dst = out.data();
    r.viewWidth = vw;
    r.viewHeight = vh;
    r.split = vw / 2;
    r.top = 0;
    r.left = 0;
    r.bottom = 1;
    r.right = 1;
    return r;
}

}  // namespace

TEST(CompareWindow, ModesSidesAndTransparentOutside) {
    StartEngine(4);
    // The two images differ in size on purpose of the region being given in fractions: one region
    // serves both.
    const auto A = Uniform(10, 10, 0x1000, 0x1000, 0x1000), B = Uniform(12, 8, 0xF000, 0xF000, 0xF000);
    const int vw = 40, vh = 10;
    std::vector<u32> out((size_t)vw * vh);
    for (u32 bilinear : {0u, 1u})
        for (u32 mode : {0u, 1u, 2u, 3u}) {
            SCOPED_TRACE(mode);
            auto r = CvRecord(A, 10, 10, B, 12, 8, out, vw, vh);
            r.mode = mode;
            r.bilinear = bilinear;
            r.right = 1.5f;  // the region reaches past the image's right edge
            ASSERT_EQ(MP_UI_RenderSuReView(&r), 0);
            // Modes 1 and 3 put A in the first half, modes 0 and 2 put B there.
            const bool aFirst = mode == 1 || mode == 3;
            for (int y = 0; y < vh; ++y)
                for (int x = 0; x < vw; ++x) {
                    const bool first = x < 20;
                    // In modes 2 and 3 the second half starts again at the region's left edge, so
                    // view column 25 shows the same place as column 5. In modes 0 and 1 one
                    // picture runs across the whole view.
                    const int px = (mode >= 2 && !first) ? x - 20 : x;
                    // Position in image widths: in mode 0, column 39 gives 39 * 1.5 / 40 = 1.46,
                    // past the right edge, and the side's own colour is still expected there.
                    const float u = (float)px * 1.5f / vw;
                    u32 want = (first == aFirst) ? kDockA : kDockB;
                    if (mode >= 2 && u > 1.0f) want = 0;
                    ASSERT_EQ(out[(size_t)y * vw + x], want) << x << "," << y;
                }
        }
    // A region left of and above the image reads its edges.
    auto r = CvRecord(A, 10, 10, B, 12, 8, out, vw, vh);
    r.left = -0.5f;
    r.top = -0.5f;
    for (u32 bilinear : {0u, 1u}) {
        r.bilinear = bilinear;
        EXPECT_EQ(MP_UI_RenderSuReView(&r), 0);
    }
    r.dst = nullptr;
    EXPECT_EQ(MP_UI_RenderSuReView(&r), -2);
    EXPECT_EQ(MP_UI_RenderSuReView(nullptr), -2);
}

TEST(CompareViews, BandedViewsSameAtOneAndEightThreads) {
    const int iw = 97, ih = 61;
    auto a = NoiseImage<u16>((size_t)iw * ih * 3, 7), b = NoiseImage<u16>((size_t)iw * ih * 3, 8);
    // The lambda collects all its views in one vector, so a single comparison of the two runs
    // covers every pixel. The sizes go from a single pixel, and two rows for up to eight threads,
    // to views larger than the 97 x 61 image in one direction or both.
    auto [one, eight] = WithOneAndEightThreads<u32>([&] {
        std::vector<u32> all;
        for (auto [vw, vh] : {std::pair{1, 1}, {3, 2}, {131, 77}, {50, 203}}) {
            std::vector<u32> out((size_t)vw * vh);
            MP_UI_RenderScaledARGB32(vw, vh, out.data(), iw, ih, a.data(), 0.1f, 0.2f, 0.7f, 0.9f, nullptr, nullptr,
                                     nullptr, nullptr);
            // The same buffer is drawn into three times, so each result has to be copied before
            // the next renderer overwrites it.
            all.insert(all.end(), out.begin(), out.end());
            MP_UI_RenderScaledView(vw, vh, out.data(), iw, ih, a.data(), b.data(), 1, 0, 0.3f, 0.1f, 0.6f, 0.8f, 0,
                                   0.2f, 0.4f, 1, 1);
            all.insert(all.end(), out.begin(), out.end());
            MP_CompareRecord r = CvRecord(a, iw, ih, b, iw, ih, out, vw, vh);
            r.left = 0.2f;
            r.right = 0.7f;
            r.top = 0.1f;
            r.bottom = 0.5f;
            r.mode = 2;
            r.bilinear = 1;
            MP_UI_RenderSuReView(&r);
            all.insert(all.end(), out.begin(), out.end());
        }
        return all;
    });
    EXPECT_EQ(one, eight);
}

TEST(Radar, EmptyAndSmallImageCentred) {
    StartEngine(2);
    // Rows are 42 pixels apart but only 40 wide; the two spare pixels at the end of each row must
    // stay as they were.
    const int w = 40, h = 30, row = 42;
    std::vector<u32> out((size_t)row * h, 0x12345678u);
    const u32 bg = ViewBackgroundARGB();
    const u32 grid = (u32)MP_UI_GetGridColor(2);
    // Halves both colours before adding, so a channel reaches at most 127 + 127 = 254 and cannot
    // carry into its neighbour. Adding first and halving later would round odd values differently.
    auto blend = [](u32 p, u32 g) {
        u32 o = 0xFF000000u;
        for (int s = 16; s >= 0; s -= 8) o |= ((((p >> s) & 255) >> 1) + (((g >> s) & 255) >> 1)) << s;
        return o;
    };
    ASSERT_EQ(MP_UI_FillBackground(out.data(), w, h, row), 0);
    EXPECT_EQ(out[5 * row + 3], bg);
    // Column 20, the middle of the view, carries a grid line mixed half and half with the
    // background; column 3 above lies between lines.
    EXPECT_EQ(out[5 * row + 20], blend(bg, grid));
    EXPECT_EQ(out[5 * row + w], 0x12345678u);
    EXPECT_EQ(MP_UI_FillBackground(nullptr, w, h, row), -2);

    // A 10 x 6 image in mode 0 is centred: ox = (10 - 40) / 2 = -15, oy = (6 - 30) / 2 = -12.
    const auto before = NoiseImage<u16>(10 * 6 * 3, 1), after = NoiseImage<u16>(10 * 6 * 3, 2);
    ASSERT_EQ(MP_UI_RenderRadarView(out.data(), w, h, row, 0.5f, 0.5f, 10, 6, before.data(), after.data(), 0, 0), 0);
    EXPECT_EQ(out[5 * row + 5], 0x3F000000u);                              // uncovered
    EXPECT_EQ(out[12 * row + 15], CvTop(&before[(0 * 10 + 0) * 3]));         // image pixel (0, 0)
    // Subtracting the offsets gives the image pixel: 22 - 15 = 7 and 14 - 12 = 2. Column 22 is
    // past the middle at 20, so it comes from the second image.
    EXPECT_EQ(out[14 * row + 22], CvTop(&after[(2 * 10 + 7) * 3]));          // right half shows "after"
    EXPECT_EQ(out[0], 0x3F000000u);                                         // halved black stays black
    // Frame: dashed grid colour level 3 on the 3-pixel border.
    ASSERT_EQ(MP_UI_RenderRadarView(out.data(), w, h, row, 0.5f, 0.5f, 10, 6, before.data(), after.data(), 0, 1), 0);
    // The grid colour's own top byte is masked off and replaced, so dashes are opaque even over
    // uncovered pixels.
    const u32 dash = 0xFF000000u | ((u32)MP_UI_GetGridColor(3) & 0xFFFFFFu);
    EXPECT_EQ(out[0 * row + 0], dash);
    EXPECT_EQ(out[0 * row + 5], 0x3F000000u);  // (5 + 0) & 7 = 5: a gap
    // Dashes follow x + y, so they run diagonally through the border: (2 + 1) & 7 = 3 is drawn.
    EXPECT_EQ(out[1 * row + 2], dash);
    EXPECT_EQ(MP_UI_RenderRadarView(nullptr, w, h, row, 0.5f, 0.5f, 10, 6, before.data(), after.data(), 0, 1), -2);
}

TEST(Radar, CutOutAroundThePositionAndEdges) {
    StartEngine(2);
    const int iw = 200, ih = 100, w = 40, h = 20;
    const auto before = NoiseImage<u16>((size_t)iw * ih * 3, 5), after = NoiseImage<u16>((size_t)iw * ih * 3, 6);
    std::vector<u32> out((size_t)w * h);
    // Mode 0 at (0.5, 0.5): ox = 100 - 20 = 80, oy = 50 - 10 = 40.
    ASSERT_EQ(MP_UI_RenderRadarView(out.data(), w, h, w, 0.5f, 0.5f, iw, ih, before.data(), after.data(), 0, 0), 0);
    // View pixel (7, 5) reads image pixel (80 + 7, 40 + 5) = (87, 45); in this mode the right half
    // simply continues, so column 27 reads 107.
    EXPECT_EQ(out[5 * w + 7], CvTop(&before[((size_t)45 * iw + 87) * 3]));
    EXPECT_EQ(out[5 * w + 27], CvTop(&after[((size_t)45 * iw + 107) * 3]));
    const u32 edge = CvTop(&before[((size_t)40 * iw + 87) * 3]);
    // The mask clears the bit that the shift moves from one channel into the top of the next,
    // leaving each channel halved on its own.
    EXPECT_EQ(out[0 * w + 7], 0xFF000000u | ((edge >> 1) & 0x7F7F7Fu));  // first row halved
    // Mode 1 shows the same cut-out twice: ox = 100 - 10 = 90.
    ASSERT_EQ(MP_UI_RenderRadarView(out.data(), w, h, w, 0.5f, 0.5f, iw, ih, before.data(), after.data(), 1, 0), 0);
    EXPECT_EQ(out[5 * w + 7], CvTop(&before[((size_t)45 * iw + 97) * 3]));
    // Each half is 20 wide and starts at image column 90, so view columns 7 and 27 both read
    // column 97, one from each image.
    EXPECT_EQ(out[5 * w + 27], CvTop(&after[((size_t)45 * iw + 97) * 3]));
    // Positions far outside, tiny views and missing images stay inside the buffers.
    for (auto [fx, fy] : {std::pair{-5.0f, 9.0f}, {1e30f, -1e30f}, {std::nanf(""), 0.5f}})
        for (int mode : {0, 1}) {
            EXPECT_EQ(MP_UI_RenderRadarView(out.data(), w, h, w, fx, fy, iw, ih, before.data(), after.data(), mode, 1), 0);
            EXPECT_EQ(MP_UI_RenderRadarView(out.data(), 1, 1, 1, fx, fy, iw, ih, before.data(), after.data(), mode, 1), 0);
        }
    // A missing source image is not an error, unlike a missing target: the call returns 0 and its
    // half looks like uncovered area.
    EXPECT_EQ(MP_UI_RenderRadarView(out.data(), w, h, w, 0.5f, 0.5f, iw, ih, nullptr, after.data(), 0, 0), 0);
    EXPECT_EQ(out[5 * w + 7], 0x3F000000u);
}
