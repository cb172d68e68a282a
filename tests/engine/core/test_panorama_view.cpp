#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "image_test_util.h"

namespace {

// Texture whose pixel (x, y) carries x in the red top byte and y in the green top byte.
constexpr int kPanoTexW = 256, kPanoTexH = 128;
std::vector<u16> PanoramaCoordTexture() {
    std::vector<u16> t((size_t)kPanoTexW * kPanoTexH * 3);
    for (int y = 0; y < kPanoTexH; ++y)
        for (int x = 0; x < kPanoTexW; ++x) {
            u16* p = &t[((size_t)y * kPanoTexW + x) * 3];
            p[0] = (u16)(x << 8 | 0x80);
            p[1] = (u16)(y << 8 | 0x80);
            p[2] = 0x8080;
        }
    return t;
}

// The ray of view pixel (x, y) and its texture position, straight from the camera model.
void PanoramaReference(float yaw, float pitch, float zoom, int w, int h, int x, int y, double* u, double* v) {
    const double ca = std::cos(yaw), sa = std::sin(yaw), cb = std::cos(pitch), sb = std::sin(pitch);
    const double R[3] = {ca, 0, sa}, U[3] = {sa * sb, -cb, -ca * sb}, F[3] = {-sa * cb, -sb, ca * cb};
    const double xs = (2.0 * x / w - 1.0) / zoom, ys = (1.0 * y / h - 0.5) / zoom;
    double d[3];
    for (int k = 0; k < 3; ++k) d[k] = xs * R[k] + ys * U[k] + 0.7 * F[k];
    const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    *u = (0.5 - std::atan2(d[2], d[0]) / (2 * M_PI)) * kPanoTexW;
    *v = (0.5 - std::asin(d[1] / len) / M_PI) * kPanoTexH;
}

int WrapDistance(int a, int b) {
    const int d = std::abs(a - b) % kPanoTexW;
    return std::min(d, kPanoTexW - d);
}

std::vector<u32> RenderPanorama(float yaw, float pitch, float zoom, int w, int h, int row, const std::vector<u16>& tex) {
    std::vector<u32> out((size_t)row * h, 0x12345678u);
    MP_UI_RenderPanoramaView(yaw, pitch, zoom, w, h, row, kPanoTexW, kPanoTexH, tex.data(), out.data());
    return out;
}

}  // namespace

TEST(PanoramaView, CentreOfViewAtYawAndPitchZero) {
    StartEngine(4);
    const auto tex = PanoramaCoordTexture();
    const int w = 64, h = 32;
    auto out = RenderPanorama(0.0f, 0.0f, 1.0f, w, h, w, tex);
    const u32 c = out[(size_t)(h / 2) * w + w / 2];
    EXPECT_NEAR((int)(c >> 16 & 255), kPanoTexW / 4, 1);
    EXPECT_NEAR((int)(c >> 8 & 255), kPanoTexH / 2, 1);
    // A positive pitch looks down (larger rows).
    out = RenderPanorama(0.0f, 0.5f, 1.0f, w, h, w, tex);
    EXPECT_GT((int)(out[(size_t)(h / 2) * w + w / 2] >> 8 & 255), kPanoTexH / 2 + 10);
}

// Every pixel lands within a pixel or two of the exact mapping: at the seam, at the poles, in
// ordinary views; tiled interpolation never smears across the seam.
TEST(PanoramaView, FollowsTheExactMappingEverywhere) {
    StartEngine(4);
    const auto tex = PanoramaCoordTexture();
    struct Case {
        float yaw, pitch, zoom;
        int w, h;
    } cases[] = {{0.0f, 0.0f, 1.0f, 320, 160},      {1.5707964f, 0.0f, 1.0f, 320, 160},  // seam in the middle
                 {1.5707964f, 1.5707964f, 1.0f, 320, 160},                             // looking at a pole
                 {-2.0f, -1.2f, 2.5f, 96, 64},      {0.3f, 0.2f, 0.7f, 1600, 96},      // 32-pixel tiles
                 {0.3f, 0.2f, 0.7f, 1568, 96}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        SCOPED_TRACE(c.yaw);
        auto out = RenderPanorama(c.yaw, c.pitch, c.zoom, c.w, c.h, c.w, tex);
        int worst = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                double u, v;
                PanoramaReference(c.yaw, c.pitch, c.zoom, c.w, c.h, x, y, &u, &v);
                const u32 p = out[(size_t)y * c.w + x];
                ASSERT_EQ(p >> 24, 0xFFu);
                const int col = (int)(p >> 16 & 255), row = (int)(p >> 8 & 255);
                const int eu = (int)std::floor(u) & (kPanoTexW - 1);
                const int ev = std::clamp((int)std::floor(v), 0, kPanoTexH - 1);
                // Toward the poles the columns converge (a pixel spans many of them): compare
                // the columns in the middle band of rows.
                const int du = (ev > kPanoTexH / 5 && ev < kPanoTexH * 4 / 5) ? WrapDistance(col, eu) : 0;
                worst = std::max({worst, du, std::abs(row - ev)});
            }
        EXPECT_LE(worst, 3);  // linear interpolation inside a tile
    }
}

// Sizes off the tile grid: every pixel of the view is written, nothing beside it.
TEST(PanoramaView, OffGridSizesStayInsideTheBuffer) {
    StartEngine(8);
    const auto tex = PanoramaCoordTexture();
    for (auto [w, h] : {std::pair{1, 1}, {2, 1}, {1, 3}, {37, 23}, {1601, 17}, {15, 33}, {100, 290}}) {
        SCOPED_TRACE(w);
        const int row = w + 3;
        auto out = RenderPanorama(0.4f, -0.3f, 1.3f, w, h, row, tex);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) ASSERT_EQ(out[(size_t)y * row + x] >> 24, 0xFFu) << x << "," << y;
            for (int x = w; x < row; ++x) ASSERT_EQ(out[(size_t)y * row + x], 0x12345678u);
        }
    }
}

TEST(PanoramaView, SameAtOneEightAndSixtyFourThreads) {
    const auto tex = PanoramaCoordTexture();
    auto run = [&] { return RenderPanorama(2.9f, 0.6f, 1.1f, 576, 288, 576, tex); };
    StartEngine(1);
    const auto one = run();
    StartEngine(8);
    EXPECT_EQ(run(), one);
    StartEngine(64);  // 9 blocks of 32 rows: most bands empty
    EXPECT_EQ(run(), one);
    StartEngine(4);
}

TEST(PanoramaView, RefusesBadArguments) {
    StartEngine(2);
    const auto tex = PanoramaCoordTexture();
    std::vector<u32> out(64, 0x12345678u);
    MP_UI_RenderPanoramaView(0, 0, 1, 8, 8, 8, kPanoTexW, kPanoTexH, nullptr, out.data());
    MP_UI_RenderPanoramaView(0, 0, 1, 8, 8, 7, kPanoTexW, kPanoTexH, tex.data(), out.data());
    MP_UI_RenderPanoramaView(0, 0, 1, 0, 8, 8, kPanoTexW, kPanoTexH, tex.data(), out.data());
    MP_UI_RenderPanoramaView(0, 0, 1, 8, 8, 8, kPanoTexW, 0, tex.data(), out.data());
    MP_UI_RenderPanoramaView(0, 0, 1, 8, 8, 8, kPanoTexW, kPanoTexH, tex.data(), nullptr);
    for (u32 p : out) EXPECT_EQ(p, 0x12345678u);
    // Degenerate cameras draw without reading outside the texture.
    for (float zoom : {0.0f, -1.0f, std::nanf(""), INFINITY}) {
        MP_UI_RenderPanoramaView(0.1f, 0.2f, zoom, 8, 8, 8, kPanoTexW, kPanoTexH, tex.data(), out.data());
        for (u32 p : out) EXPECT_EQ(p >> 24, 0xFFu);
    }
}
