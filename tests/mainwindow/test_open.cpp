// Opening photographs on the real main window: JPEG and TIFF files made here become a series of
// one with its master shown in the central view; names that are no images are dropped; a file
// that cannot be read is named in a message and leaves the open series as it was; a second open
// replaces the first.
#include <gtest/gtest.h>

#include <FreeImage.h>

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>

#include "app/progress.h"
#include "app/progress_window.h"
#include "docks/hdr_image_preview.h"
#include "gui/gui_dialogs.h"
#include "mainwindow/hdr_main_window.h"
#include "mainwindow_test_env.h"
#include "series/exposure_series.h"

using namespace MainWindowTest;

namespace {

int OpenDisplayNever() { return 0; }
int OpenDisplayAlways() { return 3; }

// A 24-bit picture with a horizontal ramp of `level`, saved by the image library.
bool WriteOpenTestImage(const QString& path, FREE_IMAGE_FORMAT format, int width, int height, int level) {
    FIBITMAP* bitmap = FreeImage_Allocate(width, height, 24);
    if (!bitmap) return false;
    for (int y = 0; y < height; ++y) {
        BYTE* row = FreeImage_GetScanLine(bitmap, y);
        for (int x = 0; x < width; ++x) {
            row[x * 3 + FI_RGBA_RED] = BYTE(level);
            row[x * 3 + FI_RGBA_GREEN] = BYTE(x * 255 / width);
            row[x * 3 + FI_RGBA_BLUE] = BYTE(y * 255 / height);
        }
    }
    const bool ok = FreeImage_Save(format, bitmap, QFile::encodeName(path).constData(),
                                   format == FIF_JPEG ? JPEG_QUALITYGOOD : 0) != 0;
    FreeImage_Unload(bitmap);
    return ok;
}

class OpenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearSettingsFolder();
        ASSERT_TRUE(m_Folder.isValid());
        // The loads' own failures stay in the (hidden) progress log; the boxes are this part's.
        SetProgressDisplayQuery(&OpenDisplayNever);
        // Every box is recorded and closed.
        static QStringList* s_messages = nullptr;
        s_messages = &m_Messages;
        GUI::SetMessageBoxRunner([](QMessageBox& box) { s_messages->append(box.text()); });
        m_pWindow = NewMainWindow();
    }
    void TearDown() override {
        m_pWindow.reset();
        GUI::SetMessageBoxRunner(nullptr);
        SetProgressDisplayQuery(nullptr);
    }
    QString Make(const QString& name, FREE_IMAGE_FORMAT format, int width = 640, int height = 520, int level = 120) {
        const QString path = m_Folder.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_TRUE(WriteOpenTestImage(path, format, width, height, level)) << path.toStdString();
        return path;
    }
    // The series holds exactly the file, its master is set and the central view shows it.
    void ExpectShown(const QString& path, int width, int height) {
        CExposureSeries* series = m_pWindow->exposureSeries();
        ASSERT_NE(series, nullptr) << path.toStdString();
        ASSERT_EQ(series->Count(), 1);
        EXPECT_EQ(series->m_vecExposures[0]->m_strFilePath, path);
        ASSERT_NE(series->m_pMasterExposure, nullptr);
        EXPECT_EQ(series->m_pMasterExposure, series->m_vecExposures[0]);
        int w = 0, h = 0;
        EXPECT_NE(m_pWindow->getMasterImage(w, h), nullptr);
        EXPECT_GT(w, 0);
        const QPixmap shown = WindowPart<HDRImagePreview>(*m_pWindow, "imagePreview")->pixmap();
        ASSERT_FALSE(shown.isNull());
        // The view shows the series at its working size (aspect kept).
        EXPECT_NEAR(double(shown.width()) / shown.height(), double(width) / height, 0.02);
        EXPECT_TRUE(WindowPart<HDRImagePreview>(*m_pWindow, "imagePreview")->isVisibleTo(m_pWindow.get()));
    }

    QTemporaryDir m_Folder;
    QStringList m_Messages;
    std::unique_ptr<HDRMainWindow> m_pWindow;
};

}  // namespace

TEST(OpenNames, SkippedEndingsAndFormatEvents) {
    for (const char* name : {"a.ini", "notes.TXT", "b.xmp", "c.Html", "d.docx", "e.xmlx", "f.temp"})
        EXPECT_TRUE(HDRMainWindow::isSkippedImageName(name)) << name;
    for (const char* name : {"a.jpg", "a.tif", "ini", "a.ini.jpg", "a.CR2"})
        EXPECT_FALSE(HDRMainWindow::isSkippedImageName(name)) << name;
    const struct {
        const char* name;
        const char* event;
    } cases[] = {
        {"a.jpg", "0051_Format_jpg"},       {"a.JPEG", "0051_Format_jpg"},     {"a.tiff", "0054_Format_tif"},
        {"a.TIF32", "0054_Format_tif"},     {"a.pict", "0063_Format_pict"},    {"a.pic", "0064_Format_pic"},
        {"a.CR2", "0081_Format_RawCanon"},  {"a.rwl", "0084_Format_RawLeica"}, {"a.arw", "0094_Format_RawSony"},
        {"a.pfm", "0073_Format_pfm"},       {"a.webp", "0099_Format_unknown"}, {"noending", "0099_Format_unknown"},
    };
    for (const auto& c : cases) EXPECT_EQ(HDRMainWindow::formatUsageEvent(c.name), QString(c.event)) << c.name;
}

TEST_F(OpenTest, JpegTiffAndAPathWithBlanksOpenAsASeriesOfOne) {
    const struct {
        QString name;
        FREE_IMAGE_FORMAT format;
        const char* event;
    } cases[] = {
        {"photo.jpg", FIF_JPEG, "0051_Format_jpg"},
        {"photo.tif", FIF_TIFF, "0054_Format_tif"},
        {"my photos/a photo with blanks.jpg", FIF_JPEG, "0051_Format_jpg"},
    };
    for (const auto& c : cases) {
        const QString path = Make(c.name, c.format);
        m_pWindow->loadImage(path);
        ExpectShown(path, 640, 520);
        EXPECT_EQ(m_pWindow->lastUsageEvent(), QString(c.event));
        EXPECT_TRUE(m_Messages.isEmpty()) << m_Messages.join('|').toStdString();
    }
}

TEST_F(OpenTest, ASecondOpenReplacesTheFirst) {
    const QString first = Make("first.jpg", FIF_JPEG, 640, 520, 40);
    const QString second = Make("second.tif", FIF_TIFF, 700, 560, 200);
    m_pWindow->loadImage(first);
    ExpectShown(first, 640, 520);
    m_pWindow->loadExposureLatitude({second});
    ExpectShown(second, 700, 560);
    EXPECT_EQ(m_pWindow->exposureSeries()->m_iWidth, 700);
    EXPECT_EQ(g_pCurrentSource, static_cast<IExposure*>(m_pWindow->exposureSeries()));
}

// A series holds one loaded photograph. Of two opened together, whether exposed differently or
// alike, the first in the list makes the series; the second is left out (its note goes to the
// progress log only).
TEST_F(OpenTest, TwoPhotosOpenedTogetherMakeASeriesOfTheFirst) {
    const QString dark = Make("dark.jpg", FIF_JPEG, 640, 520, 40);
    const QString bright = Make("bright.tif", FIF_TIFF, 640, 520, 200);
    const QString twin = Make("dark twin.jpg", FIF_JPEG, 640, 520, 40);
    const struct {
        QString first, second;
    } cases[] = {{dark, bright}, {bright, dark}, {twin, dark}};
    for (const auto& c : cases) {
        m_Messages.clear();
        m_pWindow->loadExposureLatitude({c.first, c.second});
        ExpectShown(c.first, 640, 520);
        EXPECT_EQ(m_pWindow->exposureSeries()->Count(), 1) << c.first.toStdString();
        EXPECT_TRUE(m_Messages.isEmpty()) << m_Messages.join('|').toStdString();
    }
}

// The progress window of a load shows its title and its progress while the load runs, though
// no event loop runs meanwhile.
TEST_F(OpenTest, TheLoadsProgressWindowShowsItsTitleAndProgress) {
    const QString photo = Make("large.jpg", FIF_JPEG, 2400, 1600);
    SetProgressDisplayQuery(&OpenDisplayAlways);
    QStringList titles;
    int highest = 0;
    SetProgressWindowObserver([&](const HDRProgressWindow& window) {
        if (!window.isVisible()) return;
        titles << window.windowTitle();
        highest = std::max(highest, window.m_pProgressBar->value());
    });
    m_pWindow->loadImage(photo);
    SetProgressWindowObserver(nullptr);
    SetProgressDisplayQuery(&OpenDisplayNever);
    ExpectShown(photo, 2400, 1600);
    ASSERT_FALSE(titles.isEmpty());
    EXPECT_TRUE(titles.filter("Ladevorgang").size() + titles.filter("Bildvorbereitung").size() > 0)
        << titles.join('|').toStdString();
    EXPECT_GT(highest, 0);
}

TEST_F(OpenTest, NamesThatAreNoImagesAreDroppedSilently) {
    const QString photo = Make("a.jpg", FIF_JPEG);
    QFile::copy(photo, m_Folder.filePath("b.xmp"));
    WriteFile(m_Folder.filePath("notes.TXT"), "text");
    m_pWindow->loadExposureLatitude({m_Folder.filePath("b.xmp")});
    EXPECT_EQ(m_pWindow->exposureSeries(), nullptr);
    EXPECT_TRUE(m_Messages.isEmpty());
    m_pWindow->loadExposureLatitude({photo, m_Folder.filePath("notes.TXT"), m_Folder.filePath("b.xmp")});
    ExpectShown(photo, 640, 520);
    EXPECT_EQ(m_pWindow->lastUsageEvent(), QString("0051_Format_jpg"));
    EXPECT_TRUE(m_Messages.isEmpty());
}

TEST_F(OpenTest, AFileThatCannotBeReadIsNamedAndLeavesTheSeries) {
    const QString photo = Make("kept photo.jpg", FIF_JPEG);
    m_pWindow->loadImage(photo);
    ExpectShown(photo, 640, 520);
    CExposureSeries* before = m_pWindow->exposureSeries();
    const QImage shownBefore = WindowPart<HDRImagePreview>(*m_pWindow, "imagePreview")->pixmap().toImage();

    // Not an image at all (dropped by the probe), missing, and an image cut short (the probe
    // passes, the read fails).
    WriteFile(m_Folder.filePath("garbage.dat"), QByteArray(4096, 'x'));
    QByteArray cut = ReadFile(Make("source.jpg", FIF_JPEG));
    cut.truncate(300);
    WriteFile(m_Folder.filePath("cut short.jpg"), cut);
    for (const QString& name : {QString("garbage.dat"), QString("missing.jpg"), QString("cut short.jpg")}) {
        m_Messages.clear();
        const QString path = m_Folder.filePath(name);
        m_pWindow->loadImage(path);
        EXPECT_EQ(m_pWindow->exposureSeries(), before) << name.toStdString();
        ASSERT_NE(m_pWindow->exposureSeries(), nullptr);
        EXPECT_EQ(m_pWindow->exposureSeries()->Count(), 1);
        EXPECT_EQ(m_pWindow->exposureSeries()->m_vecExposures[0]->m_strFilePath, photo);
        EXPECT_EQ(g_pCurrentSource, static_cast<IExposure*>(before));
        EXPECT_EQ(WindowPart<HDRImagePreview>(*m_pWindow, "imagePreview")->pixmap().toImage(), shownBefore)
            << name.toStdString();
        ASSERT_EQ(m_Messages.size(), 1) << name.toStdString();
        EXPECT_TRUE(m_Messages[0].contains(name)) << m_Messages[0].toStdString();
    }
}

// A damaged file opened with a good one: the good one makes the series, and the window says
// which file was left out and why.
TEST_F(OpenTest, ADamagedFileBesideAGoodOneIsNamedWithItsReason) {
    const QString photo = Make("good photo.jpg", FIF_JPEG);
    const QByteArray bytes = ReadFile(Make("source.jpg", FIF_JPEG));
    WriteFile(m_Folder.filePath("cut short.jpg"), bytes.left(bytes.size() / 2));
    m_pWindow->loadExposureLatitude({m_Folder.filePath("cut short.jpg"), photo});
    ExpectShown(photo, 640, 520);
    ASSERT_EQ(m_Messages.size(), 1) << m_Messages.join('|').toStdString();
    EXPECT_TRUE(m_Messages[0].contains("cut short.jpg: Die Datei endet, bevor die Bilddaten vollständig sind"))
        << m_Messages[0].toStdString();
}

TEST_F(OpenTest, FilterModeRefusesNewImages) {
    const QString photo = Make("a.jpg", FIF_JPEG);
    m_pWindow->startupFacts().startMode = "FILTER";
    m_pWindow->loadImage(photo);
    m_pWindow->loadExposureLatitudeFromAction({photo});
    EXPECT_EQ(m_pWindow->exposureSeries(), nullptr);
    ASSERT_EQ(m_Messages.size(), 2);
    EXPECT_TRUE(m_Messages[0].contains("Filter-Plugin-Modus"));
}

TEST_F(OpenTest, ScreenshotAfterOpeningAPhoto) {
    // A picture with some shape: a bright disc on a ramp.
    const QString path = m_Folder.filePath("opened photo.jpg");
    QImage picture(1200, 800, QImage::Format_RGB32);
    for (int y = 0; y < 800; ++y)
        for (int x = 0; x < 1200; ++x) {
            const bool sun = (x - 820) * (x - 820) + (y - 380) * (y - 380) < 90 * 90;
            picture.setPixel(x, y, sun ? qRgb(255, 230, 160) : qRgb(40 + y / 5, 90 + y / 8, 170 - y / 10));
        }
    ASSERT_TRUE(picture.save(path, "JPG", 92));
    m_pWindow->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pWindow.get()));
    m_pWindow->loadImage(path);
    ExpectShown(path, 1200, 800);
    QTest::qWait(100);
    const QImage shot = m_pWindow->grab().toImage();
    const QString folder = qEnvironmentVariable("LUMORA_TEST_OUTPUT", QDir::currentPath());
    QDir().mkpath(folder);
    EXPECT_TRUE(shot.save(folder + "/mainwindow_opened_series.png"));
    // The bright disc is on screen.
    long bright = 0;
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2)
            if (qRed(shot.pixel(x, y)) > 240 && qGreen(shot.pixel(x, y)) > 200) ++bright;
    EXPECT_GT(bright, 200);
}
