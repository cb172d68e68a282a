// The window's image-file helpers: a JPEG with EXIF orientation 6 made here is turned exactly once,
// the orientation fix by its table, the 16-bit grey loader's codes and result, the gradient
// presets' combine modes, the program tags, the colour-profile copy, the resolution, and the
// worker pool's image loader job.
#include <QBuffer>
#include <QCheckBox>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <FreeImage.h>
#include <vector>

#include "app/progress.h"
#include "core/mp_imagefile.h"
#include "mainwindow/hdr_main_window.h"
#include "mainwindow/placeholders/series_placeholders.h"
#include "mainwindow/resultwriter.h"
#include "mainwindow_test_env.h"
#include "mp_engine.h"
#include "series/alignment_thread.h"

namespace {

int ImageFilesDisplayNever() { return 0; }

// A picture w x h: red left half of the top rows, the rest grey; top row first.
FIBITMAP* ImageFilesPicture(int w, int h) {
    FIBITMAP* bitmap = FreeImage_Allocate(w, h, 24);
    for (int y = 0; y < h; ++y) {
        BYTE* row = FreeImage_GetScanLine(bitmap, h - 1 - y);
        for (int x = 0; x < w; ++x) {
            const bool red = y < h / 2 && x < w / 4;
            row[x * 3 + FI_RGBA_RED] = red ? 250 : 128;
            row[x * 3 + FI_RGBA_GREEN] = red ? 0 : 128;
            row[x * 3 + FI_RGBA_BLUE] = red ? 0 : 128;
        }
    }
    return bitmap;
}

// Whether the pixel (x, y), counted from the top, is the red one.
bool ImageFilesIsRed(FIBITMAP* bitmap, int x, int y) {
    RGBQUAD c;
    const int h = int(FreeImage_GetHeight(bitmap));
    FreeImage_GetPixelColor(bitmap, x, h - 1 - y, &c);
    return c.rgbRed > 200 && c.rgbGreen < 60;
}

// A JPEG whose EXIF block says orientation `orientation`: the encoder's file with an APP1 block
// put in after the start marker.
QByteArray ImageFilesJpegWithOrientation(int w, int h, int orientation) {
    FIBITMAP* bitmap = ImageFilesPicture(w, h);
    FIMEMORY* memory = FreeImage_OpenMemory();
    FreeImage_SaveToMemory(FIF_JPEG, bitmap, memory, JPEG_QUALITYSUPERB);
    BYTE* data = nullptr;
    DWORD size = 0;
    FreeImage_AcquireMemory(memory, &data, &size);
    QByteArray jpeg(reinterpret_cast<const char*>(data), int(size));
    FreeImage_CloseMemory(memory);
    FreeImage_Unload(bitmap);
    QByteArray tiff("II*\0\x08\0\0\0", 8);
    const char ifd[] = {1, 0,                      // one entry
                        0x12, 0x01, 3, 0, 1, 0, 0, 0, char(orientation), 0, 0, 0,  // Orientation, SHORT
                        0, 0, 0, 0};               // no next IFD
    tiff.append(ifd, sizeof ifd);
    QByteArray app1("Exif\0\0", 6);
    app1.append(tiff);
    QByteArray segment("\xFF\xE1", 2);
    const int length = app1.size() + 2;
    segment.append(char(length >> 8)).append(char(length & 0xFF)).append(app1);
    jpeg.insert(2, segment);
    return jpeg;
}

class ImageFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        SetProgressDisplayQuery(&ImageFilesDisplayNever);
        window = MainWindowTest::NewMainWindow();
        rotate = MainWindowTest::WindowPart<HDRRAWDevelopmentWindow>(*window, "m_pRAWDevelopmentWindow")
                     ->m_pOrientationCheckBox;
        ASSERT_NE(rotate, nullptr);
    }
    void TearDown() override {
        MainWindowTest::CloseAndDestroy(window);
        SetProgressDisplayQuery(nullptr);
    }
    QString Write(const QString& name, const QByteArray& content) {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }
    QString WriteTiff16(const QString& name, int w, int h, WORD r, WORD g, WORD b) {
        FIBITMAP* bitmap = FreeImage_AllocateT(FIT_RGB16, w, h);
        for (int y = 0; y < h; ++y) {
            FIRGB16* row = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(bitmap, y));
            for (int x = 0; x < w; ++x) row[x] = {r, g, b};
        }
        const QString path = folder.filePath(name);
        EXPECT_TRUE(FreeImage_Save(FIF_TIFF, bitmap, QFile::encodeName(path).constData(), TIFF_NONE));
        FreeImage_Unload(bitmap);
        return path;
    }

    QTemporaryDir folder;
    std::unique_ptr<HDRMainWindow> window;
    QCheckBox* rotate = nullptr;
};

}  // namespace

// The JPEG reader turns the pixels by the orientation; the tag then says "upright", so the
// orientation fix (switched on) leaves the picture as it is: turned once, clockwise.
TEST_F(ImageFiles, JpegWithOrientationSixIsTurnedOnce) {
    const QString path = Write("turned.jpg", ImageFilesJpegWithOrientation(64, 32, 6));
    rotate->setChecked(true);
    float luminance = 0.0f;
    FIBITMAP* bitmap = window->LoadImageToFiBitmap(path, &luminance);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(luminance, -1.0f);
    EXPECT_EQ(QSize(int(FreeImage_GetWidth(bitmap)), int(FreeImage_GetHeight(bitmap))), QSize(32, 64));
    EXPECT_LE(ImageFile::ExifOrientation(bitmap), 1);
    bitmap = window->applyExifOrientation(bitmap);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(QSize(int(FreeImage_GetWidth(bitmap)), int(FreeImage_GetHeight(bitmap))), QSize(32, 64));
    // The red block (top left of the stored picture) is top right after a clockwise turn.
    EXPECT_TRUE(ImageFilesIsRed(bitmap, 32 - 4, 4));
    EXPECT_FALSE(ImageFilesIsRed(bitmap, 4, 4));
    FreeImage_Unload(bitmap);

    // Not a known format: nothing, and -1 as luminance.
    luminance = 0.0f;
    EXPECT_EQ(window->LoadImageToFiBitmap(Write("noise.bin", QByteArray(100, 'x')), &luminance), nullptr);
    EXPECT_EQ(luminance, -1.0f);
    EXPECT_EQ(window->LoadImageToFiBitmap(folder.filePath("missing.jpg"), nullptr), nullptr);
}

// The orientation fix by the tag's text, only when switched on; the tag then reads upright.
TEST_F(ImageFiles, OrientationTable) {
    const struct {
        int orientation;
        bool on;
        QSize size;
        QPoint red;  // a pixel of the red block afterwards
    } cases[] = {
        {1, true, {40, 20}, {2, 2}},  {3, true, {40, 20}, {37, 17}}, {6, true, {20, 40}, {17, 2}},
        {8, true, {20, 40}, {2, 37}}, {6, false, {40, 20}, {2, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.orientation);
        rotate->setChecked(c.on);
        // A TIFF keeps its tag through the load without turning anything itself.
        FIBITMAP* bitmap = ImageFilesPicture(40, 20);
        FITAG* tag = FreeImage_CreateTag();
        const WORD value = WORD(c.orientation);
        FreeImage_SetTagKey(tag, "Orientation");
        FreeImage_SetTagID(tag, 0x0112);
        FreeImage_SetTagType(tag, FIDT_SHORT);
        FreeImage_SetTagCount(tag, 1);
        FreeImage_SetTagLength(tag, 2);
        FreeImage_SetTagValue(tag, &value);
        FreeImage_SetMetadata(FIMD_EXIF_MAIN, bitmap, "Orientation", tag);
        FreeImage_DeleteTag(tag);
        bitmap = window->applyExifOrientation(bitmap);
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(QSize(int(FreeImage_GetWidth(bitmap)), int(FreeImage_GetHeight(bitmap))), c.size);
        EXPECT_TRUE(ImageFilesIsRed(bitmap, c.red.x(), c.red.y()));
        // A second call changes nothing.
        bitmap = window->applyExifOrientation(bitmap);
        EXPECT_EQ(QSize(int(FreeImage_GetWidth(bitmap)), int(FreeImage_GetHeight(bitmap))), c.size);
        FreeImage_Unload(bitmap);
    }
    EXPECT_EQ(window->applyExifOrientation(nullptr), nullptr);
}

// The grey loader: its codes, the untouched target on failure and (R + G + B) / 3 at the size
// asked for.
TEST_F(ImageFiles, Mono16LoaderCodesAndResult) {
    const QString tiff = WriteTiff16("grey.tif", 8, 4, 300, 600, 903);
    std::vector<quint16> target(4 * 2, 7);
    const struct {
        QString file;
        int w, h;
        bool target;
        int code;
    } cases[] = {
        {tiff, 4, 2, false, -2}, {tiff, 0, 2, true, -7}, {tiff, 4, -1, true, -7},
        {QString(), 4, 2, true, -8}, {folder.filePath("missing.tif"), 4, 2, true, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(window->loadImageToMono16(c.file, c.w, c.h, c.target ? target.data() : nullptr), c.code);
        EXPECT_EQ(target, std::vector<quint16>(8, 7));
    }
    ASSERT_EQ(window->loadImageToMono16(tiff, 4, 2, target.data()), 0);
    for (quint16 v : target) EXPECT_NEAR(v, 601, 1);
}

// Presets outside 1..56 and unknown modes leave the target alone; the modes replace, keep the
// larger or the smaller value.
TEST_F(ImageFiles, GradientPresetModes) {
    constexpr int w = 40, h = 30;
    const std::vector<quint16> start(w * h, 30000);
    std::vector<quint16> target = start;
    for (int preset : {0, 57, -1}) {
        window->createGradientFromPreset(preset, target.data(), w, h, 0);
        EXPECT_EQ(target, start) << preset;
    }
    window->createGradientFromPreset(1, target.data(), w, h, 3);
    EXPECT_EQ(target, start);
    window->createGradientFromPreset(1, nullptr, w, h, 0);

    std::vector<quint16> replaced = start;
    window->createGradientFromPreset(1, replaced.data(), w, h, 0);
    ASSERT_NE(replaced, start);
    // The preset is a gradient: not one value everywhere.
    EXPECT_NE(*std::min_element(replaced.begin(), replaced.end()), *std::max_element(replaced.begin(), replaced.end()));
    for (int mode : {1, 2}) {
        std::vector<quint16> combined = start;
        window->createGradientFromPreset(1, combined.data(), w, h, mode);
        for (size_t i = 0; i < combined.size(); ++i)
            ASSERT_EQ(combined[i], mode == 1 ? std::max(start[i], replaced[i]) : std::min(start[i], replaced[i])) << i;
    }
}

// The two program tags in the IPTC model, the colour profile copy and the resolution.
TEST_F(ImageFiles, TagsProfileAndResolution) {
    FIBITMAP* bitmap = FreeImage_Allocate(4, 4, 24);
    SetProgramMetadataTags(bitmap);
    FITAG* tag = nullptr;
    ASSERT_TRUE(FreeImage_GetMetadata(FIMD_IPTC, bitmap, "OriginatingProgram", &tag));
    EXPECT_EQ(FreeImage_GetTagType(tag), FIDT_ASCII);
    const QString program = QString::fromUtf8(static_cast<const char*>(FreeImage_GetTagValue(tag)));
    EXPECT_FALSE(program.isEmpty());
    EXPECT_EQ(FreeImage_GetTagLength(tag), DWORD(program.toUtf8().size() + 1));
    ASSERT_TRUE(FreeImage_GetMetadata(FIMD_IPTC, bitmap, "ProgramVersion", &tag));
    EXPECT_TRUE(QString::fromUtf8(static_cast<const char*>(FreeImage_GetTagValue(tag))).contains(' '));

    FIBITMAP* source = FreeImage_Allocate(4, 4, 24);
    const char profile[] = "a colour profile of some bytes";
    FIICCPROFILE* made = FreeImage_CreateICCProfile(source, const_cast<char*>(profile), long(sizeof profile));
    made->flags = FIICC_COLOR_IS_CMYK;
    CloneIccProfile(nullptr, bitmap);
    EXPECT_EQ(FreeImage_GetICCProfile(bitmap)->size, 0u);
    CloneIccProfile(source, bitmap);
    const FIICCPROFILE* copied = FreeImage_GetICCProfile(bitmap);
    ASSERT_EQ(copied->size, DWORD(sizeof profile));
    EXPECT_EQ(QByteArray(static_cast<const char*>(copied->data), int(copied->size)), QByteArray(profile, sizeof profile));
    EXPECT_EQ(copied->flags, FIICC_COLOR_IS_CMYK);

    const struct {
        int dpi;
        unsigned dpm;
    } resolutions[] = {{300, 11811}, {72, 2834}, {96, 3779}, {0, 0}};
    for (const auto& r : resolutions) {
        SetDotsPerInch(bitmap, r.dpi);
        EXPECT_EQ(FreeImage_GetDotsPerMeterX(bitmap), r.dpm) << r.dpi;
        EXPECT_EQ(FreeImage_GetDotsPerMeterY(bitmap), r.dpm) << r.dpi;
    }
    SetDotsPerInch(nullptr, 300);
    FreeImage_Unload(source);
    FreeImage_Unload(bitmap);
}

// The worker pool's image loader job reaches the window's loader; the image-file calls read and
// write a file whose name is not plain ASCII.
TEST_F(ImageFiles, LoaderJobAndWideNames) {
    const QString tiff = WriteTiff16(QString::fromUtf8("Grün über.tif"), 6, 5, 1000, 2000, 3000);
    EXPECT_EQ(ImageFile::FileType(tiff), FIF_TIFF);
    EXPECT_EQ(ImageFile::FormatFromName(tiff), FIF_TIFF);
    FIBITMAP* direct = ImageFile::LoadInProcess(tiff, FIF_TIFF).bitmap;
    ASSERT_NE(direct, nullptr);
    EXPECT_EQ(FreeImage_GetWidth(direct), 6u);
    const QString copy = folder.filePath(QString::fromUtf8("Kopie ä.tif"));
    EXPECT_TRUE(ImageFile::Save(FIF_TIFF, direct, copy));
    EXPECT_TRUE(QFile::exists(copy));
    FreeImage_Unload(direct);

    CAlignmentThreadPool pool;
    float luminance = 0.0f;
    CAlignmentThread* job = pool.AddJob(eJOB_LOAD_IMAGE);
    job->m_strPath = tiff;
    job->m_pLuminance = &luminance;
    CAlignmentThread* missing = pool.AddJob(eJOB_LOAD_IMAGE);
    missing->m_strPath = folder.filePath("none.tif");
    pool.RunAll();
    ASSERT_NE(job->m_pBitmap, nullptr);
    EXPECT_EQ(QSize(int(FreeImage_GetWidth(job->m_pBitmap)), int(FreeImage_GetHeight(job->m_pBitmap))), QSize(6, 5));
    EXPECT_EQ(luminance, -1.0f);
    EXPECT_EQ(missing->m_pBitmap, nullptr);
    FreeImage_Unload(job->m_pBitmap);
}
