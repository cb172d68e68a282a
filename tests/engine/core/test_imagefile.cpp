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

// A truncated JPEG still shows what it has, and says so with the file's name.
TEST_F(ImageFileTest, TruncatedJpegLoadsWithWarningNamingTheFile) {
    FIBITMAP* dib = Hostile::SamplePicture(FIT_BITMAP, 256, 256);
    const QString whole = dir_.filePath("whole.jpg");
    ASSERT_TRUE(ImageFile::Save(FIF_JPEG, dib, whole, JPEG_QUALITYGOOD));
    FreeImage_Unload(dib);
    const QString cut = dir_.filePath("cut short.jpg");
    ASSERT_TRUE(Hostile::WriteFile(cut, Hostile::ReadFile(whole).chopped(Hostile::ReadFile(whole).size() / 2)));

    const ImageFile::LoadResult r = ImageFile::LoadInProcess(cut);
    ASSERT_NE(r.bitmap, nullptr) << r.error.toStdString();
    FreeImage_Unload(r.bitmap);
    ASSERT_FALSE(r.warnings.isEmpty());
    EXPECT_TRUE(r.warnings.first().startsWith("cut short.jpg: ")) << r.warnings.first().toStdString();

    const ImageFile::LoadResult clean = ImageFile::LoadInProcess(whole);
    ASSERT_NE(clean.bitmap, nullptr);
    FreeImage_Unload(clean.bitmap);
    EXPECT_TRUE(clean.warnings.isEmpty());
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
