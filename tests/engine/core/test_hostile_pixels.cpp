// The review's hostile pictures at the engine's FreeImage bridges: refused pixel types leave the
// destination alone with an error, and one infinite sample does not whiten the picture.
#include <gtest/gtest.h>

#include <FreeImage.h>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

#include "hostile_inputs.h"
#include "image_test_util.h"

namespace {

// Owns the bitmap and unloads it on every way out, including the early return of a failed ASSERT.
// It must not be copied, since both copies would unload the same bitmap.
struct Loaded {
    FIBITMAP* dib = nullptr;
    ~Loaded() {
        if (dib) FreeImage_Unload(dib);
    }
};

// Copies the named input into the temporary directory and loads it from there. The result is null
// when the copy, the type detection or the load fails; otherwise the caller must unload it.
FIBITMAP* LoadCopy(const QTemporaryDir& dir, const char* name) {
    const QString path = dir.filePath(name);
    if (!CopyHostileInput(name, path)) return nullptr;
    const QByteArray local = path.toLocal8Bit();
    const FREE_IMAGE_FORMAT fif = FreeImage_GetFileType(local.constData(), 0);
    return fif == FIF_UNKNOWN ? nullptr : FreeImage_Load(fif, local.constData(), 0);
}

}  // namespace

TEST(HostilePixels, RefusedPixelTypesAreAnErrorAndLeaveTheDestination) {
    SKIP_WITHOUT_HOSTILE_INPUTS();
    StartEngine(4);
    QTemporaryDir dir;
    const struct {
        const char* file;
        FREE_IMAGE_TYPE type;
    } cases[] = {{"int16-512x512.tif", FIT_INT16}, {"uint32-512x512.tif", FIT_UINT32}, {"double-512x512.tif", FIT_DOUBLE}};
    for (const auto& c : cases) {
        Loaded image;
        image.dib = LoadCopy(dir, c.file);
        ASSERT_NE(image.dib, nullptr) << c.file;
        // Confirms that the loader kept the unusual sample type, since a refusal proves nothing
        // about a picture that was converted on loading.
        ASSERT_EQ(FreeImage_GetImageType(image.dib), c.type) << c.file;
        const int w = (int)FreeImage_GetWidth(image.dib), h = (int)FreeImage_GetHeight(image.dib);
        const int pitch = (int)FreeImage_GetPitch(image.dib);
        // 4242 marks every sample, so even a partial write before the refusal is noticed.
        std::vector<u16> dst((size_t)w * h * 3, 4242);
        EXPECT_EQ(MP_MT_ConvertBitmap48ToRGB48(w, h, image.dib, pitch, dst.data()), MP_WRONGFORMAT) << c.file;
        EXPECT_EQ(MP_MT_ConvertBitmap24ToRGB48(w, h, image.dib, pitch, dst.data()), MP_WRONGFORMAT) << c.file;
        EXPECT_EQ(MP_MT_ConvertFloatBitmapToRGB48(w, h, image.dib, pitch, dst.data()), MP_WRONGFORMAT) << c.file;
        EXPECT_TRUE(std::all_of(dst.begin(), dst.end(), [](u16 v) { return v == 4242; })) << c.file;
    }
}

TEST(HostilePixels, OneInfiniteSampleClipsInsteadOfWhiteningThePicture) {
    SKIP_WITHOUT_HOSTILE_INPUTS();
    MP_UI_SetGamma(2.2f);
    QTemporaryDir dir;
    for (int threads : {1, 4}) {
        StartEngine(threads);
        Loaded image;
        image.dib = LoadCopy(dir, "one-inf-64x48.pfm");
        ASSERT_NE(image.dib, nullptr);
        ASSERT_EQ(FreeImage_GetImageType(image.dib), FIT_RGBF);
        const int w = (int)FreeImage_GetWidth(image.dib), h = (int)FreeImage_GetHeight(image.dib);
        // Where the infinite sample is, and the finite maximum.
        size_t infAt = 0, samples = (size_t)w * h * 3;
        float finiteMax = 0;
        for (int y = 0; y < h; ++y) {
            const float* row = reinterpret_cast<const float*>(FreeImage_GetScanLine(image.dib, y));
            for (int i = 0; i < w * 3; ++i) {
                if (std::isinf(row[i])) infAt = (size_t)(h - 1 - y) * w * 3 + i;
                else finiteMax = std::max(finiteMax, row[i]);
            }
        }
        ASSERT_GT(finiteMax, 0.0f);
        std::vector<u16> out(samples, 0);
        ASSERT_EQ(MP_MT_ConvertFloatBitmapToRGB48(w, h, image.dib, (int)FreeImage_GetPitch(image.dib), out.data()),
                  MP_SUCCESS);
        EXPECT_EQ(out[infAt], 65535);
        // Both limits are needed: for 64 x 48 pixels there are 9216 samples, of which fewer than
        // 921 may be full white and more than 4608 must stay below 60000.
        const size_t white = (size_t)std::count(out.begin(), out.end(), (u16)65535);
        EXPECT_LT(white, samples / 10) << "the picture turned white";
        const size_t dark = (size_t)std::count_if(out.begin(), out.end(), [](u16 v) { return v < 60000; });
        EXPECT_GT(dark, samples / 2) << threads;
    }
}

// Each setter first gets a valid value, which must survive the NaN that follows. A stored NaN
// would fail the comparison, as it equals nothing, not even itself. No input files are needed, so
// nothing is skipped here.
TEST(HostilePixels, NotANumberNeverReachesTheSettings) {
    MP_ResetSettings();
    MP_UI_SetPreviewScalingFactor(0.5f);
    MP_UI_SetPreviewScalingFactor(std::nanf(""));
    EXPECT_EQ(MP_UI_GetPreviewScalingFactor(), 0.5f);
    MP_UI_SetGamma(1.8f);
    MP_UI_SetGamma(std::nanf(""));
    EXPECT_EQ(MP_UI_GetGamma(), 1.8f);
    MP_UI_SetPreviewSize(2.0f);
    MP_UI_SetPreviewSize(std::nanf(""));
    EXPECT_EQ(MP_UI_GetPreviewSize(), 2.0f);
}
