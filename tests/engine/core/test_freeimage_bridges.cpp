/*
 * Checks the path between 16-bit engine images and FreeImage bitmaps, in both directions and
 * through real TIFF, PNG, JPEG and EXR files, and the blend of two images. Engine images start
 * with the top row and FreeImage bitmaps with the bottom scanline, so rows are flipped on the way.
 * 8-bit samples are widened by a shift of 8 and 48-bit ones pass unchanged. Float bitmaps go
 * through the engine gamma and, on loading, are also normalised to their own range.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "image_test_util.h"

namespace {

// Ties a bitmap to a scope, so that it is unloaded even when an ASSERT returns early. unique_ptr
// does not call it for null, so a failed load needs no special case.
struct BitmapDeleter {
    void operator()(FIBITMAP* b) const { FreeImage_Unload(b); }
};
using Bitmap = std::unique_ptr<FIBITMAP, BitmapDeleter>;

// Gives each test a folder of its own, which QTemporaryDir removes with the fixture. If the folder
// cannot be made, the ASSERT in SetUp keeps the test body from running.
class FreeImageBridges : public ::testing::Test {
protected:
    void SetUp() override {
        StartEngine(8);
        ASSERT_TRUE(dir_.isValid());
    }
    std::string Path(const char* name) const { return dir_.filePath(name).toUtf8().toStdString(); }

    // Writes `dib` as `name` in the test's folder and loads it back.
    Bitmap RoundTrip(FIBITMAP* dib, FREE_IMAGE_FORMAT fif, const char* name, int flags = 0) const {
        const std::string p = Path(name);
        EXPECT_TRUE(FreeImage_Save(fif, dib, p.c_str(), flags)) << name;
        // Loads with flags 0 whatever the save flags were. A failed load gives an empty Bitmap, so
        // callers assert the result before using it.
        return Bitmap(FreeImage_Load(fif, p.c_str(), 0));
    }

    QTemporaryDir dir_;
};

// A 48-bit bitmap of an engine image: engine row y on scanline h - 1 - y.
Bitmap Bitmap48Of(const std::vector<u16>& img, int w, int h) {
    Bitmap dib(FreeImage_AllocateT(FIT_RGB16, w, h, 48));
    for (int y = 0; y < h; ++y) {
        FIRGB16* s = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(dib.get(), h - 1 - y));
        for (int x = 0; x < w; ++x) {
            const u16* p = &img[((size_t)y * w + x) * 3];
            s[x].red = p[0];
            s[x].green = p[1];
            s[x].blue = p[2];
        }
    }
    return dib;
}

std::vector<u16> Load48(FIBITMAP* dib) {
    const int w = (int)FreeImage_GetWidth(dib), h = (int)FreeImage_GetHeight(dib);
    std::vector<u16> out((size_t)w * h * 3, 1);
    // The pitch is passed apart from the width because scanlines are padded to 4 bytes: 37 pixels
    // of 6 bytes take 222 bytes in a pitch of 224.
    EXPECT_EQ(MP_MT_ConvertBitmap48ToRGB48(w, h, dib, (int)FreeImage_GetPitch(dib), out.data()), MP_SUCCESS);
    return out;
}

std::vector<u16> Load24(FIBITMAP* dib) {
    const int w = (int)FreeImage_GetWidth(dib), h = (int)FreeImage_GetHeight(dib);
    // Loaded samples are multiples of 256, so a leftover 1 marks a sample that was not written.
    std::vector<u16> out((size_t)w * h * 3, 1);
    EXPECT_EQ(MP_MT_ConvertBitmap24ToRGB48(w, h, dib, (int)FreeImage_GetPitch(dib), out.data()), MP_SUCCESS);
    return out;
}

// Expected engine image of an 8-bit bitmap: byte << 8, rows flipped.
std::vector<u16> Expected24(FIBITMAP* dib) {
    const int w = (int)FreeImage_GetWidth(dib), h = (int)FreeImage_GetHeight(dib);
    // 3 or 4 bytes per pixel. The FI_RGBA constants give a channel's place in the platform's byte
    // order; the fourth byte is not read.
    const int b = (int)FreeImage_GetBPP(dib) / 8;
    std::vector<u16> out((size_t)w * h * 3);
    for (int y = 0; y < h; ++y) {
        const BYTE* s = FreeImage_GetScanLine(dib, h - 1 - y);
        for (int x = 0; x < w; ++x) {
            out[((size_t)y * w + x) * 3] = (u16)(s[x * b + FI_RGBA_RED] << 8);
            out[((size_t)y * w + x) * 3 + 1] = (u16)(s[x * b + FI_RGBA_GREEN] << 8);
            out[((size_t)y * w + x) * 3 + 2] = (u16)(s[x * b + FI_RGBA_BLUE] << 8);
        }
    }
    return out;
}

Bitmap Bitmap8Of(int w, int h, int bpp, uint32_t seed) {
    Bitmap dib(FreeImage_Allocate(w, h, bpp));
    // Four bytes per pixel are made for both depths; at 24 bits a row uses only the first 3 x w of
    // its 4 x w bytes.
    const std::vector<u8> bytes = NoiseImage<u8>((size_t)w * h * 4, seed, 255);
    for (int y = 0; y < h; ++y) {
        BYTE* s = FreeImage_GetScanLine(dib.get(), y);
        for (int i = 0; i < w * bpp / 8; ++i) s[i] = bytes[(size_t)y * w * 4 + i];
    }
    return dib;
}

}  // namespace

TEST_F(FreeImageBridges, SixteenBitTiffKeepsEveryPixel) {
    const int w = 37, h = 23;
    std::vector<u16> img = NoiseImage<u16>((size_t)w * h * 3, 61);
    img[((size_t)(h - 1) * w) * 3] = 65535;  // bottom-left pixel pure red
    img[((size_t)(h - 1) * w) * 3 + 1] = 0;
    img[((size_t)(h - 1) * w) * 3 + 2] = 0;
    Bitmap written = Bitmap48Of(img, w, h);
    Bitmap loaded = RoundTrip(written.get(), FIF_TIFF, "sixteen.tif", TIFF_NONE);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(FreeImage_GetImageType(loaded.get()), FIT_RGB16);
    const std::vector<u16> back = Load48(loaded.get());
    EXPECT_EQ(back, img);
    // The bottom scanline is the engine's last row.
    const FIRGB16* bottom = reinterpret_cast<const FIRGB16*>(FreeImage_GetScanLine(loaded.get(), 0));
    EXPECT_EQ(bottom[0].red, 65535);
    EXPECT_EQ(bottom[0].green, 0);
}

TEST_F(FreeImageBridges, EightBitPngAndJpeg) {
    const int w = 29, h = 17;
    for (int bpp : {24, 32}) {
        Bitmap written = Bitmap8Of(w, h, bpp, (uint32_t)bpp);
        Bitmap png = RoundTrip(written.get(), FIF_PNG, bpp == 24 ? "rgb.png" : "rgba.png");
        ASSERT_TRUE(png);
        ASSERT_EQ((int)FreeImage_GetBPP(png.get()), bpp);
        // PNG is lossless: the loaded engine image is the written bytes << 8.
        EXPECT_EQ(Load24(png.get()), Expected24(written.get())) << bpp;
    }
    Bitmap written = Bitmap8Of(w, h, 24, 5);
    Bitmap jpeg = RoundTrip(written.get(), FIF_JPEG, "photo.jpg", JPEG_QUALITYSUPERB);
    ASSERT_TRUE(jpeg);
    // JPEG is lossy, so the expected image comes from the loaded bitmap and not from the written
    // one: this checks the conversion, not the codec.
    EXPECT_EQ(Load24(jpeg.get()), Expected24(jpeg.get()));

    // White loads as 65280, the fourth byte of a 32-bit pixel is ignored.
    Bitmap white(FreeImage_Allocate(2, 1, 32));
    std::memset(FreeImage_GetBits(white.get()), 255, FreeImage_GetPitch(white.get()));
    const std::vector<u16> px = Load24(white.get());
    EXPECT_EQ(px, std::vector<u16>(6, 65280));
}

TEST_F(FreeImageBridges, FloatTiffAndExrRoundTripThroughTheGamma) {
    const int w = 31, h = 19;
    std::vector<u16> img = NoiseImage<u16>((size_t)w * h * 3, 62);
    img[0] = 0;  // the loader normalises by the minimum and maximum: give it 0 and 1
    img[1] = 65535;
    for (auto [fif, name] : {std::pair{FIF_TIFF, "float.tif"}, std::pair{FIF_EXR, "float.exr"}}) {
        if (!FreeImage_FIFSupportsExportType(fif, FIT_RGBF)) continue;
        Bitmap dib(FreeImage_AllocateT(FIT_RGBF, w, h, 96));
        ASSERT_EQ(MP_MT_ConvertRGB48ToFloatBitmap(w, h, dib.get(), img.data()), MP_SUCCESS);
        // EXR_FLOAT keeps 32-bit samples; the default half floats have 11 significant bits, too
        // few for a tolerance of 2 in 65535.
        Bitmap loaded = RoundTrip(dib.get(), fif, name, fif == FIF_EXR ? EXR_FLOAT : 0);
        ASSERT_TRUE(loaded) << name;
        ASSERT_EQ(FreeImage_GetImageType(loaded.get()), FIT_RGBF);
        std::vector<u16> back((size_t)w * h * 3);
        ASSERT_EQ(MP_MT_ConvertFloatBitmapToRGB48(w, h, loaded.get(), (int)FreeImage_GetPitch(loaded.get()), back.data()), MP_SUCCESS);
        // Saving raises samples to the power g and loading to 1 / g. With a maximum of 1 the
        // loader's extra term ln(ln 1 + 1) is 0, so the two cancel up to rounding.
        for (size_t i = 0; i < img.size(); ++i) ASSERT_NEAR(back[i], img[i], 2) << name << " " << i;
    }
}

TEST_F(FreeImageBridges, FloatLoaderNormalisesAndEncodes) {
    MP_UI_SetGamma(2.2f);
    // Runs the samples through a bitmap one row high and returns what the bitmap holds afterwards,
    // because the loader also changes its input. The returned vector is copied from s before dib
    // is unloaded.
    auto load = [](std::vector<float> samples, std::vector<u16>* out) {
        const int w = (int)samples.size() / 3;
        Bitmap dib(FreeImage_AllocateT(FIT_RGBF, w, 1, 96));
        float* s = reinterpret_cast<float*>(FreeImage_GetBits(dib.get()));
        std::copy(samples.begin(), samples.end(), s);
        out->assign(samples.size(), 1);
        EXPECT_EQ(MP_MT_ConvertFloatBitmapToRGB48(w, 1, dib.get(), (int)FreeImage_GetPitch(dib.get()), out->data()), MP_SUCCESS);
        return std::vector<float>(s, s + samples.size());
    };
    std::vector<u16> out;
    // -0.5 .. 0.5: negatives cleared (also in the bitmap), min 0, max 0.5, exponent 1/g.
    std::vector<float> after = load({-0.5f, 0.5f, 0.125f}, &out);
    EXPECT_EQ(after[0], 0.0f);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 65535);
    // 0.125 / 0.5 = 0.25, and 0.25^(1 / 2.2) is about 0.5325; times 65535 and cut down, this gives
    // 34898.
    EXPECT_EQ(out[2], 34898);
    // 0 .. 10: exponent 1 / (g + ln(ln 10 + 1)).
    load({0.0f, 10.0f, 5.0f}, &out);
    const float e = 1.0f / (2.2f + (float)std::log(std::log(10.0) + 1.0));
    EXPECT_EQ(out[2], (u16)(std::pow(0.5f, e) * 65535.0f));
    // A constant image: max = min + 0.001, every sample 0.
    load({0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f}, &out);
    // The added 0.001 keeps the divisor from being 0: a sample becomes (0.3 - 0.3) / 0.001 = 0.
    EXPECT_EQ(out, std::vector<u16>(6, 0));
}

TEST_F(FreeImageBridges, SavingRemovesTheGamma) {
    MP_UI_SetGamma(2.2f);
    const int w = 2, h = 2;
    const std::vector<u16> img = {65535, 32768, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    Bitmap dib(FreeImage_AllocateT(FIT_RGBF, w, h, 96));
    ASSERT_EQ(MP_MT_ConvertRGB48ToFloatBitmap(w, h, dib.get(), img.data()), MP_SUCCESS);
    const float* top = reinterpret_cast<const float*>(FreeImage_GetScanLine(dib.get(), h - 1));
    EXPECT_EQ(top[0], 1.0f);
    EXPECT_NEAR(top[1], 0.218f, 1e-3);
    EXPECT_EQ(top[2], 0.0f);
    // Six samples per row: 0.5, 1 and 2 are the top-left pixel, and 0.25 starts the second row,
    // which lands on scanline 0. The 2 lies above the 0..1 range and must come out as 2^2.2, not
    // clipped to 1.
    const std::vector<float> f = {0.5f, 1.0f, 2.0f, 0, 0, 0, 0.25f, 0, 0, 0, 0, 0};
    ASSERT_EQ(MP_MT_ConvertFloatToFloatBitmap(w, h, dib.get(), f.data()), MP_SUCCESS);
    const float* bottom = reinterpret_cast<const float*>(FreeImage_GetScanLine(dib.get(), 0));
    top = reinterpret_cast<const float*>(FreeImage_GetScanLine(dib.get(), h - 1));
    EXPECT_FLOAT_EQ(top[0], std::pow(0.5f, 2.2f));
    EXPECT_FLOAT_EQ(top[2], std::pow(2.0f, 2.2f));
    EXPECT_FLOAT_EQ(bottom[0], std::pow(0.25f, 2.2f));
}

TEST_F(FreeImageBridges, WrongBitmapsAreLeftAlone) {
    std::vector<u16> dst(4 * 4 * 3, 7);
    Bitmap rgb24(FreeImage_Allocate(4, 4, 24));
    Bitmap small48(FreeImage_AllocateT(FIT_RGB16, 2, 2, 48));
    Bitmap grey(FreeImage_Allocate(4, 4, 8));
    // Refused in turn: 24 bits where 48 are asked for, 2 x 2 pixels where 4 x 4 are asked for, no
    // bitmap, 8 bits for a 24-bit load, 24 bits for a float load, a 48-bit target for a float
    // save, and no output buffer.
    EXPECT_NE(MP_MT_ConvertBitmap48ToRGB48(4, 4, rgb24.get(), (int)FreeImage_GetPitch(rgb24.get()), dst.data()), MP_SUCCESS);
    EXPECT_NE(MP_MT_ConvertBitmap48ToRGB48(4, 4, small48.get(), (int)FreeImage_GetPitch(small48.get()), dst.data()), MP_SUCCESS);
    EXPECT_NE(MP_MT_ConvertBitmap48ToRGB48(4, 4, nullptr, 24, dst.data()), MP_SUCCESS);
    EXPECT_NE(MP_MT_ConvertBitmap24ToRGB48(4, 4, grey.get(), 4, dst.data()), MP_SUCCESS);
    EXPECT_NE(MP_MT_ConvertFloatBitmapToRGB48(4, 4, rgb24.get(), 48, dst.data()), MP_SUCCESS);
    EXPECT_NE(MP_MT_ConvertRGB48ToFloatBitmap(4, 4, small48.get(), dst.data()), MP_SUCCESS);
    EXPECT_NE(MP_MT_ConvertBitmap24ToRGB48(4, 4, rgb24.get(), 12, nullptr), MP_SUCCESS);
    EXPECT_EQ(dst, std::vector<u16>(dst.size(), 7));
}

// Rows filled in pieces land on their scanlines as a whole-image fill would put them (48-bit:
// samples unchanged; 24-bit: high bytes in B, G, R order), padding untouched; the single-threaded
// conversions read them back; bad arguments change nothing.
TEST_F(FreeImageBridges, BitmapRowsFromRGB48InPieces) {
    const int w = 7, h = 11;
    const std::vector<u16> img = NoiseImage<u16>((size_t)w * h * 3, 71);
    for (const int bytesPerPixel : {6, 3}) {
        Bitmap dib(FreeImage_AllocateT(bytesPerPixel == 6 ? FIT_RGB16 : FIT_BITMAP, w, h, bytesPerPixel * 8));
        const unsigned pitch = FreeImage_GetPitch(dib.get());
        BYTE* bits = FreeImage_GetBits(dib.get());
        std::memset(bits, 0xAB, (size_t)pitch * h);
        // Rows count from the top of the image, and img.data() is the whole image for each piece.
        // 4 + 0 + 6 + 1 = 11 rows; a piece of 0 rows is accepted as a success.
        for (const auto& [first, rows] : {std::pair{0, 4}, std::pair{4, 0}, std::pair{4, 6}, std::pair{10, 1}})
            EXPECT_EQ(MP_MT_FillBitmapRowsFromRGB48(w, h, first, rows, img.data(), bits, pitch, bytesPerPixel),
                      MP_SUCCESS);
        std::vector<u16> back((size_t)w * h * 3, 1), again(back.size(), 2);
        if (bytesPerPixel == 6) {
            EXPECT_EQ(MP_MT_ConvertBitmap48ToRGB48(w, h, dib.get(), (int)pitch, back.data()), MP_SUCCESS);
            EXPECT_EQ(MP_ConvertBitmap48ToRGB48(w, h, dib.get(), (int)pitch, again.data()), MP_SUCCESS);
            EXPECT_EQ(back, img);
        } else {
            EXPECT_EQ(MP_MT_ConvertBitmap24ToRGB48(w, h, dib.get(), (int)pitch, back.data()), MP_SUCCESS);
            EXPECT_EQ(MP_ConvertBitmap24ToRGB48(w, h, dib.get(), (int)pitch, again.data()), MP_SUCCESS);
            // A trip through 8 bits keeps only the high byte: 0x1234 comes back as 0x1200.
            for (size_t i = 0; i < img.size(); ++i) ASSERT_EQ(back[i], u16(img[i] & 0xFF00)) << i;
        }
        EXPECT_EQ(again, back);
        // 7 pixels take 42 or 21 bytes in a pitch of 44 or 24, so the last 2 or 3 bytes of a
        // scanline must still hold 0xAB.
        for (int y = 0; y < h; ++y)
            for (size_t b = (size_t)w * bytesPerPixel; b < pitch; ++b) EXPECT_EQ(bits[(size_t)y * pitch + b], 0xAB);
        const std::vector<BYTE> before(bits, bits + (size_t)pitch * h);
        // In turn: 4 bytes per pixel, a negative first row, a piece ending at row 12 of 11, a
        // pitch one byte shorter than the pixels need, and no source image.
        const struct {
            int first, rows, bpp;
            unsigned pitch;
            bool buffers;
        } bad[] = {{0, h, 4, pitch, true}, {-1, 2, bytesPerPixel, pitch, true}, {10, 2, bytesPerPixel, pitch, true},
                   {0, h, bytesPerPixel, unsigned(w * bytesPerPixel - 1), true}, {0, h, bytesPerPixel, pitch, false}};
        for (const auto& c : bad)
            EXPECT_NE(MP_MT_FillBitmapRowsFromRGB48(w, h, c.first, c.rows, c.buffers ? img.data() : nullptr, bits,
                                                    c.pitch, c.bpp),
                      MP_SUCCESS);
        EXPECT_TRUE(std::equal(before.begin(), before.end(), bits));
    }
}

TEST(BlendRGB48, MixesTowardsTheSource) {
    StartEngine(8);
    // Factor 0 gives the first image and 1 leaves the second, which is also the output; factors
    // outside 0..1 extrapolate and the result is clamped. 60000 + 2 x 5000 = 70000 becomes 65535,
    // and 100 - 4900 = -4800 becomes 0. In the last case the floor of -1 gives 3 - 1 = 2.
    struct Case {
        float factor;
        u16 a, b, expect;
    } cases[] = {
        {0.5f, 1000, 3000, 2000}, {0.5f, 3000, 1000, 2000}, {2.0f, 60000, 65000, 65535},
        {1.0f, 123, 4567, 4567},  {0.0f, 123, 4567, 123},   {-1.0f, 100, 5000, 0},
        {0.25f, 0, 3, 0},         {0.25f, 3, 0, 2},  // (-3 x 2048) >> 13 floors to -1
    };
    for (const Case& c : cases) {
        std::vector<u16> src(5 * 3 * 3, c.a), res(src.size(), c.b);
        MP_MT_BlendRGB48(src.data(), res.data(), 5, 3, c.factor);
        EXPECT_EQ(res, std::vector<u16>(res.size(), c.expect)) << c.factor << " " << c.a << " " << c.b;
    }
}

TEST(BlendRGB48, SameWithOneAndEightThreads) {
    const int w = 77, h = 45;
    const std::vector<u16> a = NoiseImage<u16>((size_t)w * h * 3, 63), b = NoiseImage<u16>(a.size(), 64);
    auto [one, eight] = WithOneAndEightThreads<u16>([&] {
        // The blend writes over its second image, so each run starts from a fresh copy.
        std::vector<u16> r = b;
        MP_MT_BlendRGB48(a.data(), r.data(), w, h, 0.37f);
        return r;
    });
    EXPECT_EQ(one, eight);
}

TEST(FreeImageBridgesThreads, SameWithOneAndEightThreads) {
    const int w = 53, h = 37;
    Bitmap rgb = Bitmap8Of(w, h, 24, 9);
    const std::vector<u16> img = NoiseImage<u16>((size_t)w * h * 3, 65);
    auto [one, eight] = WithOneAndEightThreads<u16>([&] {
        std::vector<u16> out = Load24(rgb.get());
        // Made anew for each run because the float loader can write to the bitmap it reads. Its
        // minimum and maximum belong to the whole image, so they must not depend on how the rows
        // are split between threads.
        Bitmap f(FreeImage_AllocateT(FIT_RGBF, w, h, 96));
        EXPECT_EQ(MP_MT_ConvertRGB48ToFloatBitmap(w, h, f.get(), img.data()), MP_SUCCESS);
        std::vector<u16> back(img.size());
        EXPECT_EQ(MP_MT_ConvertFloatBitmapToRGB48(w, h, f.get(), (int)FreeImage_GetPitch(f.get()), back.data()), MP_SUCCESS);
        out.insert(out.end(), back.begin(), back.end());
        return out;
    });
    EXPECT_EQ(one, eight);
}
