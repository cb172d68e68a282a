#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTemporaryDir>

#include "core/mp_imagefile.h"
#include "core/mp_settings.h"
#include "hostile_corpus.h"

namespace {

class ImageFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QTemporaryDir dir_;
};

// Every reader outcome of the corpus, decoded in this process: the header check refuses the
// declared giants before any allocation, the rest loads, or fails naming the file. The EXR
// library spins on a damaged header; those files are the decoder process's to survive (tested
// with it in the application tests).
TEST_F(ImageFileTest, CorpusInProcessIsRefusedOrLoadedWithinSeconds) {
    const QVector<Hostile::Case> cases = Hostile::MakeImageCorpus(dir_.path() + "/corpus");
    ASSERT_GT(cases.size(), 20);
    for (const Hostile::Case& c : cases) {
        if (c.path.endsWith(".exr") && c.expect == Hostile::Expect::Either) continue;
        SCOPED_TRACE(c.name.toStdString());
        QElapsedTimer timer;
        timer.start();
        const ImageFile::LoadResult r = ImageFile::LoadInProcess(c.path);
        EXPECT_LT(timer.elapsed(), 3000);
        if (r.bitmap) {
            EXPECT_NE(c.expect, Hostile::Expect::Refuse);
            EXPECT_TRUE(r.error.isEmpty());
            EXPECT_LE(qint64(FreeImage_GetWidth(r.bitmap)) * FreeImage_GetHeight(r.bitmap), ImageFile::MaxPicturePixels());
            FreeImage_Unload(r.bitmap);
        } else {
            EXPECT_NE(c.expect, Hostile::Expect::Load) << r.error.toStdString();
            EXPECT_TRUE(r.error.startsWith(QFileInfo(c.path).fileName() + ": ")) << r.error.toStdString();
            if (!c.mentions.isEmpty()) {
                EXPECT_TRUE(r.error.contains(c.mentions)) << r.error.toStdString();
            }
        }
    }
}

// The limit follows the engine's largest picture size; the message names file and size.
TEST_F(ImageFileTest, DeclaredSizeCheckFollowsEngineLimit) {
    const double before = MP_UI_GetMaxMemAllocSize(MP_CALCMODE_CPU);
    MP_UI_SetMaxMemAllocSize(MP_CALCMODE_CPU, 12.0 * 1000 * 1000);  // one megapixel
    EXPECT_EQ(ImageFile::MaxPicturePixels(), 1000000);
    EXPECT_TRUE(ImageFile::CheckDeclaredSize("/x/ok.jpg", 1000, 1000, 24).isEmpty());
    const QString refused = ImageFile::CheckDeclaredSize("/x/big.jpg", 1001, 1000, 24);
    EXPECT_TRUE(refused.startsWith("big.jpg: ")) << refused.toStdString();
    EXPECT_TRUE(refused.contains("1001 x 1000")) << refused.toStdString();
    EXPECT_FALSE(ImageFile::CheckDeclaredSize("/x/zero.png", 0, 10, 24).isEmpty());
    MP_UI_SetMaxMemAllocSize(MP_CALCMODE_CPU, before);

    // The same PNG, small enough under one limit and refused under a smaller one.
    FIBITMAP* dib = Hostile::SamplePicture(FIT_BITMAP, 40, 30);
    const QString path = dir_.filePath("forty.png");
    ASSERT_TRUE(ImageFile::Save(FIF_PNG, dib, path));
    FreeImage_Unload(dib);
    MP_UI_SetMaxMemAllocSize(MP_CALCMODE_CPU, 12.0 * 1199);
    ImageFile::LoadResult r = ImageFile::LoadInProcess(path);
    EXPECT_EQ(r.bitmap, nullptr);
    EXPECT_TRUE(r.error.contains("40 x 30")) << r.error.toStdString();
    MP_UI_SetMaxMemAllocSize(MP_CALCMODE_CPU, 12.0 * 1200);
    r = ImageFile::LoadInProcess(path);
    ASSERT_NE(r.bitmap, nullptr) << r.error.toStdString();
    FreeImage_Unload(r.bitmap);
    MP_UI_SetMaxMemAllocSize(MP_CALCMODE_CPU, before);
}

// A truncated JPEG would show a grey lower part: it is refused, saying that the file ends early.
// The whole file loads without a word.
TEST_F(ImageFileTest, TruncatedJpegIsRefusedNamingWhatIsMissing) {
    FIBITMAP* dib = Hostile::SamplePicture(FIT_BITMAP, 256, 256);
    const QString whole = dir_.filePath("whole.jpg");
    ASSERT_TRUE(ImageFile::Save(FIF_JPEG, dib, whole, JPEG_QUALITYGOOD));
    FreeImage_Unload(dib);
    const QString cut = dir_.filePath("cut short.jpg");
    ASSERT_TRUE(Hostile::WriteFile(cut, Hostile::ReadFile(whole).chopped(Hostile::ReadFile(whole).size() / 2)));

    const ImageFile::LoadResult r = ImageFile::LoadInProcess(cut);
    EXPECT_EQ(r.bitmap, nullptr);
    EXPECT_TRUE(r.error.startsWith("cut short.jpg: ")) << r.error.toStdString();
    EXPECT_TRUE(r.error.contains("Die Datei endet, bevor die Bilddaten vollständig sind")) << r.error.toStdString();

    const ImageFile::LoadResult clean = ImageFile::LoadInProcess(whole);
    ASSERT_NE(clean.bitmap, nullptr);
    FreeImage_Unload(clean.bitmap);
    EXPECT_TRUE(clean.warnings.isEmpty());
}

// A JPEG of `width` x `height` in the given mode, its bytes.
QByteArray JpegBytes(const QString& scratch, int width, int height, int flags) {
    FIBITMAP* dib = Hostile::SamplePicture(FIT_BITMAP, width, height);
    const bool saved = ImageFile::Save(FIF_JPEG, dib, scratch, flags);
    FreeImage_Unload(dib);
    return saved ? Hostile::ReadFile(scratch) : QByteArray();
}

// The JPEG with the entropy-coded data after its scan header replaced by noise free of markers.
QByteArray GarbageScan(QByteArray jpeg) {
    const qsizetype sos = jpeg.indexOf("\xFF\xDA");
    if (sos < 0) return QByteArray();
    const qsizetype start = sos + 2 + (quint8(jpeg[sos + 2]) << 8 | quint8(jpeg[sos + 3]));
    quint32 state = 12345;
    for (qsizetype i = start; i + 2 < jpeg.size(); ++i) {
        state = state * 1103515245u + 12345u;
        jpeg[i] = char((state >> 16) % 255);  // never 0xFF
    }
    return jpeg;
}

// Files cut short or lying about their size, of every format whose layout can be checked: each
// is refused, naming what is wrong, and its intact twin loads.
TEST_F(ImageFileTest, TruncatedAndLyingFilesAreRefusedWithTheirReason) {
    const QByteArray jpeg = JpegBytes(dir_.filePath("scratch.jpg"), 600, 400, 90);
    const QByteArray progressive = JpegBytes(dir_.filePath("scratch.jpg"), 600, 400, 90 | JPEG_PROGRESSIVE);
    const QByteArray tiff8 = Hostile::TiffStripsFirst(64, 48, 8, 8);
    const QByteArray tiff16 = Hostile::TiffStripsFirst(64, 48, 16, 8);
    const QByteArray pastTheEnd = Hostile::TiffStripsFirst(64, 48, 8, 8, 1u << 20);
    const QByteArray ppm = Hostile::Netpbm("P6\n# a comment\n40 30\n255\n", 40 * 30 * 3);
    const QByteArray pfm = Hostile::Netpbm("PF\n40 30\n-1.0\n", 40 * 30 * 12);
    const QByteArray pgm16 = Hostile::Netpbm("P5 40 30 65535\n", 40 * 30 * 2);
    const struct {
        const char* name;
        QByteArray bytes;
        const char* mentions;  // empty: loads
    } rows[] = {
        {"whole.jpg", jpeg, ""},
        {"truncated.jpg", jpeg.left(jpeg.size() / 2), "endet, bevor die Bilddaten vollständig sind"},
        {"truncated-progressive.jpg", progressive.left(progressive.size() / 2), "endet, bevor die Bilddaten"},
        {"garbage_scan.jpg", GarbageScan(jpeg), "beschädigt"},
        {"whole.tif", tiff8, ""},
        {"truncated.tif", tiff8.left(4000), "(4000 von 9416 Bytes)"},
        {"truncated16.tif", tiff16.left(8000), "(8000 von 18632 Bytes)"},
        {"strip-past-end.tif", pastTheEnd, "(9416 von 1050112 Bytes)"},
        {"whole-count-on-last-strip.tif", Hostile::TiffStripsFirst(64, 50, 8, 8, 0, true), ""},
        {"truncated-last-strip.tif", Hostile::TiffStripsFirst(64, 50, 8, 8, 0, true).chopped(1), "von 9808 Bytes)"},
        {"whole.ppm", ppm, ""},
        {"768 bytes.ppm", Hostile::Netpbm("P6\n4000 3000\n255\n", 768 - 17), "(768 von 36000017 Bytes)"},
        {"negative.ppm", Hostile::Netpbm("P6\n-40 -30\n255\n", 40 * 30 * 3), "keine gültige Bildgröße"},
        {"huge.ppm", Hostile::Netpbm("P6\n4294967295 4294967295\n255\n", 3), "4294967295 x 4294967295"},
        {"truncated.ppm", ppm.chopped(1), "(3624 von 3625 Bytes)"},
        {"text.ppm", Hostile::Netpbm("P3\n4000 3000\n255\n", 100), "endet, bevor"},
        {"whole.pfm", pfm, ""},
        {"truncated.pfm", pfm.chopped(12), "(14402 von 14414 Bytes)"},
        {"whole.pgm", pgm16, ""},
        {"truncated.pgm", pgm16.left(1000), "(1000 von 2415 Bytes)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_FALSE(row.bytes.isEmpty());
        const QString path = dir_.filePath(row.name);
        ASSERT_TRUE(Hostile::WriteFile(path, row.bytes));
        QElapsedTimer timer;
        timer.start();
        const ImageFile::LoadResult r = ImageFile::LoadInProcess(path);
        EXPECT_LT(timer.elapsed(), 3000);
        if (*row.mentions == '\0') {
            ASSERT_NE(r.bitmap, nullptr) << r.error.toStdString();
            EXPECT_TRUE(r.warnings.isEmpty()) << r.warnings.join(" | ").toStdString();
            FreeImage_Unload(r.bitmap);
            continue;
        }
        EXPECT_EQ(r.bitmap, nullptr);
        if (r.bitmap) FreeImage_Unload(r.bitmap);
        EXPECT_TRUE(r.error.startsWith(QString(row.name) + ": ")) << r.error.toStdString();
        EXPECT_TRUE(r.error.contains(QString::fromUtf8(row.mentions))) << r.error.toStdString();
    }
}

// A PFM stores its rows bottom first: the file's first row is the picture's bottom row (FreeImage's
// scan line 0), and saving writes them back in that order.
TEST_F(ImageFileTest, PfmRowsAreReadAndWrittenBottomFirst) {
    const int width = 3, height = 4;
    QByteArray pfm("PF\n3 4\n-1.0\n");
    for (int row = 0; row < height; ++row)  // the first row in the file red, the others grey
        for (int x = 0; x < width; ++x) {
            const float pixel[3] = {row == 0 ? 0.9f : 0.25f, 0.25f, row == 0 ? 0.0f : 0.25f};
            pfm.append(reinterpret_cast<const char*>(pixel), sizeof pixel);
        }
    const QString path = dir_.filePath("bottom-red.pfm");
    ASSERT_TRUE(Hostile::WriteFile(path, pfm));
    const ImageFile::LoadResult r = ImageFile::LoadInProcess(path);
    ASSERT_NE(r.bitmap, nullptr) << r.error.toStdString();
    ASSERT_EQ(FreeImage_GetImageType(r.bitmap), FIT_RGBF);
    const auto* bottom = reinterpret_cast<const FIRGBF*>(FreeImage_GetScanLine(r.bitmap, 0));
    const auto* top = reinterpret_cast<const FIRGBF*>(FreeImage_GetScanLine(r.bitmap, height - 1));
    EXPECT_FLOAT_EQ(bottom[1].red, 0.9f);
    EXPECT_FLOAT_EQ(top[1].red, 0.25f);

    const QString saved = dir_.filePath("saved.pfm");
    ASSERT_TRUE(ImageFile::Save(FIF_PFM, r.bitmap, saved));
    const int dataBytes = width * height * 12;
    EXPECT_EQ(Hostile::ReadFile(saved).right(dataBytes), pfm.right(dataBytes));
    FreeImage_Unload(r.bitmap);
}

// The shared BMP bomb is refused from its header alone (its 1.9 GB are never allocated).
TEST_F(ImageFileTest, SharedBmpBombRefusedFromHeader) {
    SKIP_WITHOUT_HOSTILE_FIXTURES();
    const ImageFile::LoadResult r = ImageFile::LoadInProcess(Hostile::Fixture("bmp-bomb-37x16776983.bmp"));
    EXPECT_EQ(r.bitmap, nullptr);
    EXPECT_TRUE(r.error.contains("bmp-bomb-37x16776983.bmp: ")) << r.error.toStdString();
    EXPECT_TRUE(r.error.contains("37 x 16776983")) << r.error.toStdString();
}

TEST_F(ImageFileTest, FileTypeRefusesWhatIsNoRegularFile) {
    QDir(dir_.path()).mkpath("looks like.png");
    EXPECT_EQ(ImageFile::FileType(dir_.filePath("looks like.png")), FIF_UNKNOWN);
    EXPECT_EQ(ImageFile::FileType(dir_.filePath("absent.png")), FIF_UNKNOWN);
    EXPECT_EQ(ImageFile::FormatFromName("a/b.TIF"), FIF_TIFF);
}

}  // namespace
