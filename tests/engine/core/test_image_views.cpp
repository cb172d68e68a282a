#include <gtest/gtest.h>

#include <vector>

#include "image_test_util.h"

namespace {

u32 IvGrey(u32 g) { return 0xFF000000u | g * 0x010101u; }

}  // namespace

// No geometry: the plain image; unset regions: half brightness darkened by the opacity; an
// adding region lights its centre.
TEST(MaskView, PlainHalfAndLit) {
    StartEngine(4);
    const int vw = 40, vh = 20, iw = 20, ih = 20;  // rectangle columns 10..29
    const auto img = Uniform(iw, ih, 0x8000, 0x4000, 0x2000);
    std::vector<u32> out((size_t)vw * vh);
    ASSERT_EQ(MP_UI_RenderMaskView(vw, vh, out.data(), iw, ih, img.data(), nullptr, 0, 0.5f), 1);
    EXPECT_EQ(out[5 * vw + 15], 0xFF804020u);
    EXPECT_EQ(out[5 * vw + 5], ViewBackgroundARGB());
    std::vector<float> geometry(256, 0.0f);
    struct Case {
        float opacity;
        u32 want;
    } cases[] = {{0.0f, 0xFF402010u}, {0.5f, 0xFF201008u}, {2.0f, 0xFF000000u}};
    for (const Case& c : cases) {
        ASSERT_EQ(MP_UI_RenderMaskView(vw, vh, out.data(), iw, ih, img.data(), geometry.data(), 256, c.opacity), 1);
        EXPECT_EQ(out[5 * vw + 15], c.want) << c.opacity;
    }
    const float region[8] = {1, 0.3f, 0.3f, 1.0f, 0.5f, 1.0f, 0.5f, 0.5f};  // adds, centred
    std::copy(region, region + 8, geometry.begin());
    ASSERT_EQ(MP_UI_RenderMaskView(vw, vh, out.data(), iw, ih, img.data(), geometry.data(), 256, 1.0f), 1);
    // Full opacity: the image is gone, the region shows toward half white (W >> 17 = 127).
    EXPECT_EQ(out[10 * vw + 20], IvGrey((u32)((65535ull * 256) >> 17)));
    EXPECT_EQ(out[1 * vw + 11], 0xFF000000u);
    // Busy engine, null buffers: nothing drawn.
    std::vector<u32> untouched(out.size(), 0x12345678u);
    MP_UI_SetProcessState(1);
    EXPECT_EQ(MP_UI_RenderMaskView(vw, vh, untouched.data(), iw, ih, img.data(), nullptr, 0, 0.5f), 0);
    MP_UI_SetProcessState(0);
    EXPECT_EQ(MP_UI_RenderMaskView(vw, vh, untouched.data(), iw, ih, nullptr, nullptr, 0, 0.5f), 0);
    for (u32 p : untouched) ASSERT_EQ(p, 0x12345678u);
}

namespace {

void IvLoadTexture(int slot, int w, int h, int bpp, int kind, const std::vector<u8>& bytes) {
    MP_LoadTexture(slot, w, h, bpp, kind);
    std::copy(bytes.begin(), bytes.end(), static_cast<u8*>(MP_GetTexturePixels(slot)));
}

}  // namespace

TEST(TextureThumbnail, KindsCheckerboardAndBadSlots) {
    StartEngine(4);
    const int vw = 32, vh = 16;
    std::vector<u32> out((size_t)vw * vh);
    // 8-bit magenta texture of kind 1 fitted to columns 8..23: the checkerboard follows the view.
    IvLoadTexture(5, 4, 4, 3, 1, std::vector<u8>{255, 0, 255, 255, 0, 255, 255, 0, 255, 255, 0, 255, 255, 0, 255, 255, 0,
                                                 255, 255, 0, 255, 255, 0, 255, 255, 0, 255, 255, 0, 255, 255, 0, 255,
                                                 255, 0, 255, 255, 0, 255, 255, 0, 255, 255, 0, 255, 255, 0, 255});
    ASSERT_EQ(MP_UI_RenderTextureThumbnail(vw, vh, out.data(), 5), 1);
    for (int y = 0; y < vh; ++y)
        for (int x = 0; x < vw; ++x) {
            const u32 want = (x < 8 || x >= 24) ? ViewBackgroundARGB() : IvGrey((((x & 15) < 8) == ((y & 15) < 8)) ? 47 : 79);
            ASSERT_EQ(out[(size_t)y * vw + x], want) << x << "," << y;
        }
    // RGB48 kinds 0, 2 and 3 of a flat colour.
    std::vector<u16> px(4 * 4 * 3);
    for (size_t i = 0; i < px.size(); i += 3) {
        px[i] = 0x8000;
        px[i + 1] = 0x4000;
        px[i + 2] = 0xFFFF;
    }
    std::vector<u8> bytes((u8*)px.data(), (u8*)px.data() + px.size() * 2);
    struct Case {
        int kind;
        u32 want;
    } cases[] = {{0, IvGrey(0x40)},
                 {1, 0xFF8040FFu},
                 {2, 0xFF000000u | ((0x8000u + 32767) >> 9) << 16 | ((0x4000u + 32767) >> 9) << 8 | ((0xFFFFu + 32767) >> 9)},
                 {3, IvGrey((0x8000u + 0x4000u) >> 9)}};
    for (const Case& c : cases) {
        IvLoadTexture(6, 4, 4, 6, c.kind, bytes);
        ASSERT_EQ(MP_UI_RenderTextureThumbnail(vw, vh, out.data(), 6), 1);
        EXPECT_EQ(out[5 * vw + 12], c.want) << c.kind;
    }
    std::vector<u32> untouched(out.size(), 0x12345678u);
    MP_FreeTexture(7);
    for (int slot : {-1, 1280, 7}) EXPECT_EQ(MP_UI_RenderTextureThumbnail(vw, vh, untouched.data(), slot), 0) << slot;
    EXPECT_EQ(MP_UI_RenderTextureThumbnail(vw, vh, nullptr, 6), 0);
    for (u32 p : untouched) ASSERT_EQ(p, 0x12345678u);
    MP_FreeTexture(5);
    MP_FreeTexture(6);
}

namespace {

struct IvExposure {
    std::vector<u16> image, weight;
    std::vector<i16> ghost;
    IvExposure(int w, int h, u16 level, u16 wgt) : image(Uniform(w, h, level, level, level)), weight((size_t)w * h, wgt), ghost((size_t)w * h, 0) {}
};

u32 IvFrame(const IvExposure& a, const IvExposure& b, float position, float strength, int fade) {
    u32 out = 0;
    EXPECT_EQ(MP_UI_RenderSequenceFrame(1, 1, a.image.data(), a.weight.data(), a.ghost.data(), b.image.data(),
                                        b.weight.data(), b.ghost.data(), 1, 1, &out, position, strength, 1, fade),
              0);
    return out;
}

}  // namespace

TEST(SequenceFrame, CutFadeAndWeights) {
    StartEngine(2);
    MP_CalcHDRResponseTable(1.0f);
    ASSERT_EQ(MP_HDRResponseTable[32768], 0);
    const IvExposure a(1, 1, 0x2000, 43776), b(1, 1, 0xE000, 0);  // weight of A: g = 171, k2 = 256
    // Hard cut: only A below 0.5, only B from 0.5 on.
    EXPECT_EQ(IvFrame(a, b, 0.49f, 0.0f, 0), IvGrey(0x20));
    EXPECT_EQ(IvFrame(a, b, 0.5f, 0.0f, 0), IvGrey(0xE0));
    // Smooth cross-fade at a quarter: C = (A * 192 + B * 64) >> 8.
    EXPECT_EQ(IvFrame(a, b, 0.25f, 0.0f, 1), IvGrey(((0x2000u * 192 + 0xE000u * 64) >> 8) >> 8));
    // Full strength: weight 171 keeps the picture, weight 0 is black.
    EXPECT_EQ(IvFrame(a, b, 0.0f, 1.0f, 1), IvGrey(0x20));
    EXPECT_EQ(IvFrame(b, a, 0.0f, 1.0f, 1), IvGrey(0));
    u32 out;
    EXPECT_EQ(MP_UI_RenderSequenceFrame(1, 1, nullptr, a.weight.data(), a.ghost.data(), b.image.data(), b.weight.data(),
                                        b.ghost.data(), 1, 1, &out, 0, 0, 1, 1),
              -2);
}

TEST(SequenceViews, BandedViewsSameAtOneAndEightThreads) {
    const int sw = 53, sh = 31;
    auto imgA = NoiseImage<u16>((size_t)sw * sh * 3, 1), imgB = NoiseImage<u16>((size_t)sw * sh * 3, 2);
    auto wA = NoiseImage<u16>((size_t)sw * sh, 3), wB = NoiseImage<u16>((size_t)sw * sh, 4);
    std::vector<i16> gA((size_t)sw * sh), gB((size_t)sw * sh);
    for (size_t i = 0; i < gA.size(); ++i) {
        gA[i] = (i16)(i * 37 - 500);
        gB[i] = (i16)(300 - i * 11);
    }
    std::vector<float> geometry(256, 0.0f);
    const float region[8] = {1, 0.4f, 0.2f, 0.5f, 0.5f, 0.8f, 0.3f, 0.6f};
    std::copy(region, region + 8, geometry.begin());
    auto [one, eight] = WithOneAndEightThreads<u32>([&] {
        MP_CalcHDRResponseTable(0.7f);
        std::vector<u32> all;
        for (auto [w, h] : {std::pair{1, 1}, {2, 3}, {97, 45}, {30, 101}}) {
            std::vector<u32> out((size_t)w * h);
            MP_UI_RenderSequenceFrame(sw, sh, imgA.data(), wA.data(), gA.data(), imgB.data(), wB.data(), gB.data(), w,
                                      h, out.data(), 0.3f, 0.6f, 1, 1);
            all.insert(all.end(), out.begin(), out.end());
            MP_UI_RenderMaskView(w, h, out.data(), sw, sh, imgA.data(), geometry.data(), 256, 0.4f);
            all.insert(all.end(), out.begin(), out.end());
        }
        return all;
    });
    EXPECT_EQ(one, eight);
}

// Film strip: thumbnails of the right frames, perforation, one thumbnail when the strip is narrow.
TEST(FilmStrip, ThumbnailsPerforationAndNarrowStrip) {
    StartEngine(4);
    const int fw = 20, fh = 10;
    const auto f0 = Uniform(fw, fh, 0x1000, 0x1000, 0x1000), f1 = Uniform(fw, fh, 0x8000, 0x8000, 0x8000),
               f2 = Uniform(fw, fh, 0xF000, 0xF000, 0xF000);
    const u16* frames[3] = {f0.data(), f1.data(), f2.data()};
    const int sw = 200, sh = 20;  // thumbnails 40 wide, 5 of them
    std::vector<u32> out((size_t)sw * sh);
    ASSERT_EQ(MP_UI_RenderSequenceImage(fw, fh, sw, sh, 3, frames, out.data(), 0), 0);
    EXPECT_EQ(out[10 * sw + 5], IvGrey(0x10));     // left end: frame 0
    EXPECT_EQ(out[10 * sw + 195], IvGrey(0xF0));   // right end: frame 2
    EXPECT_EQ(out[0 * sw + 0], IvGrey(46));        // perforation: grey between the holes
    EXPECT_EQ(out[0 * sw + 3], IvGrey(0x10));      // a hole shows the picture
    EXPECT_EQ(out[6 * sw + 3], IvGrey(46));        // row 6 grey throughout
    EXPECT_EQ(out[(sh - 1) * sw + 3], IvGrey(0x10));
    EXPECT_EQ(out[(sh - 7) * sw + 3], IvGrey(46));
    // Blended: the left end is frame 0, the right end approaches frame 2.
    ASSERT_EQ(MP_UI_RenderSequenceImage(fw, fh, sw, sh, 3, frames, out.data(), 1), 0);
    EXPECT_EQ(out[10 * sw + 5], IvGrey(0x10));
    const u32 right = out[10 * sw + 195] & 255;
    EXPECT_GT(right, 0x80u);
    EXPECT_LE(right, 0xF0u);
    // A strip narrower than one thumbnail: one thumbnail at column 0.
    std::vector<u32> narrow(30 * 20);
    ASSERT_EQ(MP_UI_RenderSequenceImage(fw, fh, 30, 20, 3, frames, narrow.data(), 1), 0);
    EXPECT_EQ(narrow[10 * 30 + 29], IvGrey(0x10));
}

TEST(FilmStrip, ZeroSizesAndMissingFrames) {
    StartEngine(4);
    const auto f0 = Uniform(4, 4, 0x1000, 0x1000, 0x1000);
    const u16* frames[2] = {f0.data(), nullptr};
    std::vector<u32> out(64 * 16, 0x12345678u);
    for (auto [fw, fh, sw, sh, n] : {std::tuple{0, 4, 64, 16, 2}, {4, 0, 64, 16, 2}, {4, 4, 0, 16, 2}, {4, 4, 64, 0, 2},
                                     {4, 4, 64, 16, 0}})
        EXPECT_EQ(MP_UI_RenderSequenceImage(fw, fh, sw, sh, n, frames, out.data(), 1), 0);
    for (u32 p : out) ASSERT_EQ(p, 0x12345678u);
    EXPECT_EQ(MP_UI_RenderSequenceImage(4, 4, 64, 16, 2, nullptr, out.data(), 1), -2);
    EXPECT_EQ(MP_UI_RenderSequenceImage(4, 4, 64, 16, 2, frames, nullptr, 1), -2);
    // A very flat and a very tall frame (thumbnail width 0 before the guard), each frame buffer as
    // large as its stated size, then a 1 x 1 strip and a missing frame.
    const auto flat = Uniform(1000, 1, 0x1000, 0x1000, 0x1000);
    const u16* flatFrames[2] = {flat.data(), nullptr};
    EXPECT_EQ(MP_UI_RenderSequenceImage(1000, 1, 64, 16, 2, flatFrames, out.data(), 0), 0);
    EXPECT_EQ(MP_UI_RenderSequenceImage(1, 1000, 64, 16, 2, flatFrames, out.data(), 1), 0);
    EXPECT_EQ(MP_UI_RenderSequenceImage(4, 4, 1, 1, 2, frames, out.data(), 1), 0);
    EXPECT_EQ(MP_UI_RenderSequenceImage(4, 4, 64, 16, 2, frames, out.data(), 0), 0);
    EXPECT_EQ(out[8 * 64 + 60], IvGrey(46));  // the missing frame's thumbnail stays grey
}
