// The main window's history: an image entry with its thumbnail after a series was built from
// image files, a project entry after a save that worked (none after one that failed), repeated
// saves kept once, the switches that stop recording, the viewer's lists and clearing.
#include <gtest/gtest.h>

#include <FreeImage.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <vector>

#include "app/app_state.h"
#include "app/progress.h"
#include "core/mp_settings.h"
#include "gui/gui_dialogs.h"
#include "mainwindow/hdr_main_window.h"
#include "mainwindow/project_files.h"
#include "mainwindow/texture_library.h"
#include "mainwindow/history_store.h"
#include "mainwindow/placeholders/module_placeholders.h"
#include "mainwindow_test_env.h"
#include "series/exposure_series.h"

using namespace MainWindowTest;

namespace {

// Holds no state, so it can be installed as a plain function pointer; TearDown replaces it with
// nullptr.
int HistMemDisplayNever() { return 0; }

// The tests act on the window and then check what reached the disk: a new CHistoryStore on
// getHistoryPath() for the numbering, and Entry() and Thumb() for the files themselves. Exact
// entry numbers are compared, so each test must start from an empty history.
class HistoryMembers : public ::testing::Test {
protected:
    void SetUp() override {
        ClearSettingsFolder();
        // Removes the history with its index, so the first entry of a test gets number 1.
        QDir(SettingsFolder() + "History").removeRecursively();
        ASSERT_TRUE(m_Dir.isValid());
        SetProgressDisplayQuery(&HistMemDisplayNever);
        GUI::SetMessageBoxRunner([](QMessageBox&) {});
        // Both switches live outside the fixture and outlast a test. They are set here and again
        // in TearDown, so a test that ends while recording is off does not affect the next one.
        MP_UI_SetBatchMode(0);
        MP_UI_SetHistoryEnabled(1);
        m_pWindow = NewMainWindow();
        m_pWindow->textures().setSystemTexturesLoaded();
    }
    void TearDown() override {
        // The window is destroyed before the folder is removed, so that anything it might still
        // write on the way out goes too.
        m_pWindow.reset();
        QDir(SettingsFolder() + "History").removeRecursively();
        MP_UI_SetBatchMode(0);
        MP_UI_SetHistoryEnabled(1);
        GUI::SetMessageBoxRunner(nullptr);
        SetProgressDisplayQuery(nullptr);
    }
    // An 8-bit picture with a gradient.
    QString Picture(const QString& name, int width, int height) {
        const QString path = m_Dir.filePath(name);
        FIBITMAP* bitmap = FreeImage_Allocate(width, height, 24);
        for (int y = 0; y < height; ++y) {
            BYTE* row = FreeImage_GetScanLine(bitmap, y);
            for (int x = 0; x < width; ++x) {
                // The casts wrap at 256, so x = 300 gives 44. FreeImage counts rows from the
                // bottom, so y grows upwards; the tests need only the size and the path, not these
                // values.
                row[x * 3] = BYTE(x);
                row[x * 3 + 1] = BYTE(y);
                row[x * 3 + 2] = BYTE(x + y);
            }
        }
        // FreeImage_Save takes a char path, so the name is brought into the local file encoding
        // first.
        EXPECT_TRUE(FreeImage_Save(FIF_TIFF, bitmap, QFile::encodeName(path).constData(), 0));
        FreeImage_Unload(bitmap);
        return path;
    }
    // The number is padded to nine digits: 1 gives "hist_000000001.ini". getHistoryPath() already
    // ends with a slash, so the name is simply appended.
    QString Entry(int n) const { return m_pWindow->getHistoryPath() + QString::asprintf("hist_%09d.ini", n); }
    QString Thumb(int n) const { return m_pWindow->getHistoryPath() + QString::asprintf("image_%09d.png", n); }

    QTemporaryDir m_Dir;
    std::unique_ptr<HDRMainWindow> m_pWindow;
};

TEST_F(HistoryMembers, LoadingImagesWritesAnImageEntryWithItsThumbnail) {
    const QString photo = Picture("Harbour at dawn.tif", 640, 520);
    m_pWindow->loadExposureLatitude({photo});
    CExposureSeries* series = m_pWindow->exposureSeries();
    ASSERT_NE(series, nullptr);

    // The store is built from the path alone, so this is the number kept in the folder and not a
    // value cached by the window.
    EXPECT_EQ(CHistoryStore(m_pWindow->getHistoryPath()).index(), 1);
    ASSERT_TRUE(QFileInfo::exists(Entry(1)));
    QSettings ini(Entry(1), QSettings::IniFormat);
    EXPECT_FALSE(ini.value("IsProject").toBool());
    EXPECT_FALSE(ini.contains("ProjectPath"));
    EXPECT_EQ(ini.value("ProductFamily").toInt(), 6);
    EXPECT_EQ(ini.value("Images").toInt(), 1);
    EXPECT_EQ(ini.value("ImagePath_00000").toString(), photo);
    EXPECT_EQ(ini.value("Width").toUInt(), 640u);
    EXPECT_EQ(ini.value("Height").toUInt(), 520u);
    EXPECT_FALSE(ini.value("CameraData").toString().isEmpty());
    EXPECT_TRUE(CHistoryStore(m_pWindow->getHistoryPath()).isEntryValid(1));
    EXPECT_FALSE(CHistoryStore(m_pWindow->getHistoryPath()).isEntryProject(1));
    EXPECT_EQ(CHistoryStore::entryImagePaths(Entry(1)), QStringList{photo});

    // The thumbnail: about 50 000 pixels of the picture shown now (preview or full size).
    const bool preview = AppStateSingleton()->m_bPreviewMode;
    int tw = 0, th = 0;
    // Uses the same choice of preview or full size for both sides; mixing them could shift the
    // expected size by a pixel through rounding.
    CHistoryStore::thumbnailSize(preview ? series->m_iPreviewWidth : series->m_iWidth,
                                 preview ? series->m_iPreviewHeight : series->m_iHeight, &tw, &th);
    const QImage thumb(Thumb(1));
    ASSERT_FALSE(thumb.isNull());
    EXPECT_EQ(thumb.width(), tw);
    EXPECT_EQ(thumb.height(), th);
    // Cutting both sides to whole pixels costs a little: 640 x 520 gives 248 x 201 = 49848 pixels.
    // The loss stays below the sum of the two sides, about 450, which the tolerance of 600 covers.
    EXPECT_NEAR(tw * th, 50000, 600);

    QStringList projects, images;
    m_pWindow->CreateHistoryLists(&projects, &images, true, true, true);
    EXPECT_TRUE(projects.isEmpty());
    EXPECT_EQ(images, QStringList{Entry(1)});

    // The same picture again: one entry, the newer; the older thumbnail stays.
    m_pWindow->loadExposureLatitude({photo});
    // The repeated picture does not reuse number 1: it is written as entry 2, and then the older
    // entry file with the same image list goes.
    EXPECT_FALSE(QFileInfo::exists(Entry(1)));
    EXPECT_TRUE(QFileInfo::exists(Entry(2)));
    EXPECT_TRUE(QFileInfo::exists(Thumb(1)));
    // Emptied so that the comparison sees only what the second call delivers; the null pointer
    // leaves the projects out.
    images.clear();
    m_pWindow->CreateHistoryLists(nullptr, &images, true, true, false);
    EXPECT_EQ(images, QStringList{Entry(2)});
}

TEST_F(HistoryMembers, OnlyAProjectSaveThatWorkedIsRecorded) {
    const QString photo = Picture("Bridge.tif", 600, 500);
    MP_UI_SetHistoryEnabled(0);  // the load itself is not the subject here
    m_pWindow->loadExposureLatitude({photo});
    MP_UI_SetHistoryEnabled(1);
    ASSERT_NE(m_pWindow->exposureSeries(), nullptr);
    EXPECT_EQ(CHistoryStore(m_pWindow->getHistoryPath()).index(), 0);

    const QString project = m_Dir.filePath("Bridge.lumoraProject");
    m_pWindow->projectFiles().setPath(project);
    // A write check that refuses every path makes the save fail in a controlled way. Passing
    // nullptr further down takes it out again, so the second save differs from the first in
    // nothing else.
    m_pWindow->projectFiles().setWriteCheck([](const QString&) { return false; });
    m_pWindow->saveProject();
    EXPECT_EQ(CHistoryStore(m_pWindow->getHistoryPath()).index(), 0) << "a failed save is not recorded";

    m_pWindow->projectFiles().setWriteCheck(nullptr);
    m_pWindow->saveProject();
    ASSERT_TRUE(QFileInfo::exists(project));
    // Number 1 shows that the failed save did not use up a number either.
    ASSERT_EQ(CHistoryStore(m_pWindow->getHistoryPath()).index(), 1);
    QSettings ini(Entry(1), QSettings::IniFormat);
    EXPECT_TRUE(ini.value("IsProject").toBool());
    EXPECT_EQ(ini.value("ProjectPath").toString(), project);
    EXPECT_EQ(ini.value("ImagePath_00000").toString(), photo);
    EXPECT_TRUE(QFileInfo::exists(Thumb(1)));

    // Saving the same project again keeps one entry; the viewer's project list is rebuilt.
    m_pWindow->findChild<HDRHistoryView*>("history_window")->m_fProjectListState = 0.5f;
    m_pWindow->findChild<HDRHistoryView*>("history_window")->m_fImageListState = 0.5f;
    m_pWindow->saveProject();
    EXPECT_FALSE(QFileInfo::exists(Entry(1)));
    EXPECT_TRUE(QFileInfo::exists(Entry(2)));
    EXPECT_EQ(m_pWindow->findChild<HDRHistoryView*>("history_window")->m_fProjectListState, -1.0f);
    EXPECT_EQ(m_pWindow->findChild<HDRHistoryView*>("history_window")->m_fImageListState, 0.5f);
    QStringList projects;
    m_pWindow->CreateHistoryLists(&projects, nullptr, true, true, false);
    EXPECT_EQ(projects, QStringList{Entry(2)});
}

TEST_F(HistoryMembers, SwitchesStopRecordingAndClearingStartsAgain) {
    const QString photo = Picture("Field.tif", 500, 500);
    // Each case blocks recording on its own: batch mode with the switch on, then the switch at 0
    // and at 2 without batch mode. The last one shows that the switch is not a plain test for
    // nonzero; 1 is the value that records.
    struct Case {
        int batch, enabled;
    } cases[] = {{1, 1}, {0, 0}, {0, 2}};
    for (const Case& c : cases) {
        MP_UI_SetBatchMode(c.batch);
        MP_UI_SetHistoryEnabled(c.enabled);
        m_pWindow->writeHistoryEntry(false);
        EXPECT_EQ(CHistoryStore(m_pWindow->getHistoryPath()).index(), 0) << c.batch << " " << c.enabled;
    }
    MP_UI_SetBatchMode(0);
    MP_UI_SetHistoryEnabled(1);
    m_pWindow->loadExposureLatitude({photo});
    m_pWindow->writeHistoryEntry(false);
    // The load writes entry 1 and the explicit call entry 2. The index counts the numbers given
    // out, not the files left, so the removal of the duplicate does not lower it.
    EXPECT_EQ(CHistoryStore(m_pWindow->getHistoryPath()).index(), 2);
    m_pWindow->clearHistory();
    // No file at all may remain, the stored index included; that is why the next entry gets number
    // 1 again.
    EXPECT_TRUE(QDir(m_pWindow->getHistoryPath()).entryList(QDir::Files).isEmpty());
    m_pWindow->writeHistoryEntry(false);
    EXPECT_EQ(CHistoryStore(m_pWindow->getHistoryPath()).index(), 1);
}

TEST_F(HistoryMembers, SeriesWithoutPixelsGetsNoThumbnail) {
    // A series with no image yet (width and height 0 or unset): the entry is written, without a
    // thumbnail, and nothing is read from a missing buffer.
    auto* empty = new CExposureSeries();
    CExposureSeries* previous = m_pWindow->exposureSeries();
    m_pWindow->setExposureSeries(empty);
    // Real memory behind both image pointers, so a missing thumbnail is due to the width alone and
    // not to a null pointer. It holds one column of seven pixels.
    std::vector<u16> pixels(7 * 3, 1000);
    empty->m_pImage = empty->m_pPreviewImage = pixels.data();
    // The height stays valid at 7, so the width has to be rejected by itself, once as 0 and once
    // as a negative number.
    for (int size : {0, -1}) {
        empty->m_iWidth = empty->m_iPreviewWidth = size;
        empty->m_iHeight = empty->m_iPreviewHeight = 7;
        m_pWindow->writeHistoryEntry(false);
    }
    // The vector owns the pixels. The pointers are cleared before the series is deleted, so the
    // series cannot release or touch memory that is not its own.
    empty->m_pImage = empty->m_pPreviewImage = nullptr;
    m_pWindow->setExposureSeries(previous);
    delete empty;
    // Both rounds were recorded: a series without pixels costs the entry its thumbnail but not its
    // number.
    EXPECT_EQ(CHistoryStore(m_pWindow->getHistoryPath()).index(), 2);
    EXPECT_TRUE(QFileInfo::exists(Entry(2)));
    EXPECT_FALSE(QFileInfo::exists(Thumb(1)));
    EXPECT_FALSE(QFileInfo::exists(Thumb(2)));
    QSettings ini(Entry(2), QSettings::IniFormat);
    EXPECT_EQ(ini.value("Images").toInt(), 0);
}

}  // namespace
