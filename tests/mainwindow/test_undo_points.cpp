// Undo points of the main window: three points saved and the newest restored (pixels and dock
// state come back, the point is dropped); the removal of the oldest points at the maximum; a
// damaged point refused before the open work is discarded; the dock's copy to the source saving
// a point first; the clean-up at the close keeping folders that are not undo points; a project
// with undo points filling the timeline.
#include <gtest/gtest.h>

#include <FreeImage.h>

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <iostream>
#include <vector>

#include "../app/virtual_display.h"
#include "app/progress.h"
#include "core/mp_settings.h"
#include "docks/hdr_postprocessing_dock.h"
#include "docks/hdr_preset_groupbox.h"
#include "docks/hdr_presets_dock.h"
#include "docks/hdr_timeline_dock.h"
#include "gui_buttons.h"
#include "gui_dialogs.h"
#include "gui_inputs.h"
#include "mainwindow/hdr_main_window.h"
#include "mainwindow/project_files.h"
#include "mainwindow/undo_points.h"
#include "mainwindow/texture_library.h"
#include "mainwindow/placeholders/module_placeholders.h"
#include "mainwindow_test_env.h"
#include "postprocessing/pp_postprocessing.h"
#include "series/exposure_series.h"

using namespace MainWindowTest;

namespace {

constexpr int kUndoWidth = 640;  // the series' smallest side is 500
constexpr int kUndoHeight = 512;

// The pattern depends on position and seed, so the three exposures of a series differ and a
// shifted or swapped picture would not compare equal. The caller receives the bitmap.
FIBITMAP* UndoBitmap(int width, int height, int seed) {
    FIBITMAP* bitmap = FreeImage_AllocateT(FIT_RGB16, width, height);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(bitmap, height - 1 - y));
        for (int x = 0; x < width; ++x) {
            // The modulo keeps the sum within 16 bits. For x = 639 and seed 2 it is 61983 + 10000
            // = 71983, which wraps to 6447.
            row[x].red = u16((x * 97 + seed * 5000) % 65536);
            row[x].green = u16((y * 131 + seed * 3000) % 65536);
            row[x].blue = u16(((x + y) * 53 + seed * 7000) % 65536);
        }
    }
    return bitmap;
}

CExposureSeries* UndoSeries(int width, int height) {
    auto* series = new CExposureSeries();
    for (int i = 0; i < 3; ++i) {
        SExp entry;
        // The pictures come from memory, and the path is just the entry's name: "/pictures/undo
        // 0.tif" for the first, with a space in it.
        entry.m_strFile = QString("/pictures/undo %1.tif").arg(i);
        entry.m_pBitmap = UndoBitmap(width, height, i);
        series->AddExposure(entry);
    }
    // Called once, after all three exposures have been added.
    series->UpdateMaster();
    return series;
}

std::vector<u16> UndoExposurePixels(const CExposureSeries* series, int index) {
    const CExposure* e = series->m_vecExposures[index];
    // A copy, so that later changes to the series leave it alone. The width is widened to size_t
    // before multiplying; 640 x 512 with three channels gives 983040 samples.
    return std::vector<u16>(e->m_pImage, e->m_pImage + size_t(series->m_iWidth) * series->m_iHeight * 3);
}

// Marks a state of the work: exposure 0 filled with a value.
void UndoMarkState(CExposureSeries* series, u16 value) {
    // Writes straight into the exposure's pixels and recalculates nothing; a test that needs the
    // HDR picture to follow has to call CalcHDRImage() afterwards.
    CExposure* e = series->m_vecExposures[0];
    std::fill(e->m_pImage, e->m_pImage + size_t(series->m_iWidth) * series->m_iHeight * 3, value);
}

// Undo points are written with the project compression on, which may move a sample by one step.
bool UndoSameWithinCoding(const std::vector<u16>& a, const std::vector<u16>& b) {
    // The sizes are compared first, as the loop below uses one index for both vectors. A sample of
    // 3000 matches 2999 to 3001, while 3002 fails.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::abs(int(a[i]) - int(b[i])) > 1) return false;
    return true;
}

int UndoDisplayNever() { return 0; }

// Points to the running fixture's message list from SetUp to TearDown. The message box runner
// captures nothing and reaches the list through this pointer, so it must be set before a box can
// appear.
QStringList* s_undoMessages = nullptr;

class UndoPoints : public ::testing::Test {
protected:
    // The message runner and the progress query are put in place before the window is built, so
    // they also cover what happens during its construction.
    void SetUp() override {
        ClearSettingsFolder();
        SetProgressDisplayQuery(&UndoDisplayNever);
        s_undoMessages = &m_Messages;
        // Stands in for showing the box, so no test waits for a user. Each text is recorded; a box
        // that is not an HDRMessageBox, or has no yes button, is recorded and nothing is clicked.
        GUI::SetMessageBoxRunner([](QMessageBox& box) {
            s_undoMessages->append(box.text());
            // Questions are answered yes.
            if (auto* h = dynamic_cast<HDRMessageBox*>(&box); h && h->yesButton()) h->yesButton()->click();
        });
        MP_UI_SetUndoSave(1);
        m_pWindow = NewMainWindow();
        m_pWindow->textures().setSystemTexturesLoaded();
        // The clean-up by free space stays out of these tests unless a test asks for it.
        m_pWindow->undoPoints().setMinimumFreeGB([] { return 0.0; });
    }
    void TearDown() override {
        // The window closes while the runner is still installed, so a box that comes up at the
        // close is still recorded and answered. The check is for tests that have closed the window
        // themselves.
        if (m_pWindow) CloseAndDestroy(m_pWindow);
        GUI::SetMessageBoxRunner(nullptr);
        s_undoMessages = nullptr;
        SetProgressDisplayQuery(nullptr);
        // The setting is not part of the window, so it is put back for the tests that follow.
        MP_UI_SetUndoSave(1);
    }
    // Opens a project without reading files: the series is handed over, its HDR picture
    // calculated, and only then is the workspace shown. The default size is just above the
    // smallest side allowed.
    void OpenSeries(int width = kUndoWidth, int height = kUndoHeight) {
        m_pWindow->setExposureSeries(UndoSeries(width, height));
        m_pWindow->exposureSeries()->CalcHDRImage(true);
        m_pWindow->showWorkspaceAfterLoad(false, false);
    }
    // Asks the window on every call, because a restore may put another series in place of the one
    // held before.
    CExposureSeries* series() { return m_pWindow->exposureSeries(); }
    HDRTimelineDockWidget* timeline() { return WindowPart<HDRTimelineDockWidget>(*m_pWindow, "timeline_window"); }
    // Gives the folder of point i without a closing slash: i = 2 is "temp2" in the settings
    // folder.
    QString folder(int i) const { return SettingsFolder() + QString::asprintf("temp%d", i); }

    std::unique_ptr<HDRMainWindow> m_pWindow;
    QStringList m_Messages;
};

}  // namespace

TEST_F(UndoPoints, ThreePointsSavedAndTheNewestRestoredAndDropped) {
    OpenSeries();
    HDRPresetsDockWidget* presets = WindowPart<HDRPresetsDockWidget>(*m_pWindow, "m_pPresetsDockWidget");
    // The test renames the preset at index 1, so there must be at least two.
    ASSERT_GE(presets->presetGroupBoxCount(), 2);
    const QString presetName = presets->presetGroupBox(1)->postProcessing()->m_sDisplayName;
    // The path belongs to the user's project and must survive: saving and restoring points writes
    // project files of its own, and both are followed by a check that this path is unchanged.
    m_pWindow->projectFiles().setPath("/somewhere/users project.lumoraProject");
    m_pWindow->enableAction(m_pWindow->actionByName("saveProjectAct"), true);

    std::vector<std::vector<u16>> states;
    for (int i = 0; i < 3; ++i) {
        // The three states are exposure 0 filled with 1000, 2000 and 3000, each paired with the
        // preset name "Stand 0" to "Stand 2", so pixels and dock state can be told apart after a
        // restore.
        UndoMarkState(series(), u16(1000 * (i + 1)));
        presets->presetGroupBox(1)->postProcessing()->m_sDisplayName = QString("Stand %1").arg(i);
        presets->presetGroupBox(1)->setResetEnabled(true);
        states.push_back(UndoExposurePixels(series(), 0));
        // The action is off before the first point exists and on from then on.
        ASSERT_TRUE(m_pWindow->actionByName("getUndoAct")->isEnabled() == (i > 0));
        ASSERT_TRUE(m_pWindow->saveUndoPoint());
        // The level is the index of the newest point, not the number of points: 0 after the first
        // save, 2 after the third, and -1 when there is none.
        EXPECT_EQ(m_pWindow->undoPoints().level(), i);
    }
    // The user's project path and modified state are untouched by the points.
    EXPECT_EQ(m_pWindow->projectFiles().path(), "/somewhere/users project.lumoraProject");
    EXPECT_TRUE(m_pWindow->actionByName("saveProjectAct")->isEnabled());
    EXPECT_TRUE(m_pWindow->actionByName("getUndoAct")->isEnabled());
    EXPECT_EQ(m_pWindow->undoPoints().calculationsSincePoint(), 2);

    int W = 0, H = 0;
    // Fills both arguments by reference; the size is then used to check the saved preview
    // pictures.
    CUndoPoints::previewSize(W, H);
    for (int i = 0; i < 3; ++i) {
        const QString dir = folder(i) + "/";
        EXPECT_TRUE(QFileInfo(dir + "undo.lumoraProject").isFile()) << i;
        EXPECT_TRUE(QFileInfo(dir + "undo.lumoradata").isDir()) << i;
        // This entry marks the file as an undo point's project rather than one saved by the user.
        EXPECT_TRUE(QSettings(dir + "undo.lumoraProject", QSettings::IniFormat).value("IsActualProjectUndo").toBool());
        EXPECT_FALSE(QFileInfo::exists(dir + "undo.lumoradata/timeline.ini"));
        EXPECT_EQ(QFileInfo(dir + "undo.dat").size(), 115200) << i;
        const QImage preview(dir + "undo.png");
        EXPECT_EQ(preview.size(), QSize(W, H)) << i;
        // The picture sits on the background colour, centred.
        const int background = MP_UI_GetBackgroundColor();
        // pixel() returns the alpha value in its top byte, which the mask removes before the
        // comparison. The left edge at half height must show the background, the centre must not.
        EXPECT_EQ(preview.pixel(0, H / 2) & 0xFFFFFF, QRgb(background)) << i;
        EXPECT_NE(preview.pixel(W / 2, H / 2) & 0xFFFFFF, QRgb(background)) << i;
        EXPECT_FALSE(HDRTimelineDockWidget::readCaption(dir).isEmpty());
    }
    // No hidden building folders remain.
    EXPECT_EQ(QDir(SettingsFolder()).entryList({".temp*"}, QDir::Dirs | QDir::Hidden), QStringList());
    // Folder numbers, level and timeline rows run together: three points are temp0 to temp2, three
    // rows, and a last index of 2.
    ASSERT_EQ(timeline()->entryCount(), 3);
    EXPECT_EQ(timeline()->m_iLastIndex, 2);
    EXPECT_TRUE(m_pWindow->actionByName("timelineWindowAct")->isChecked());

    // Work goes on, then the newest point comes back and is dropped.
    UndoMarkState(series(), 9);
    // Neither this name nor the fill value 9 is in any saved point, so both must be gone after the
    // restore.
    presets->presetGroupBox(1)->postProcessing()->m_sDisplayName = "Später";
    m_pWindow->actionByName("getUndoAct")->trigger();
    ASSERT_NE(series(), nullptr);
    // The pixels have been through a file, so they are compared with a tolerance of one step.
    EXPECT_TRUE(UndoSameWithinCoding(UndoExposurePixels(series(), 0), states[2]));
    EXPECT_EQ(presets->presetGroupBox(1)->postProcessing()->m_sDisplayName, "Stand 2");
    // The restored point is used up: temp2 is deleted, temp1 becomes the newest, and the timeline
    // loses a row.
    EXPECT_EQ(m_pWindow->undoPoints().level(), 1);
    EXPECT_FALSE(QFileInfo::exists(folder(2)));
    EXPECT_TRUE(QFileInfo::exists(folder(1)));
    EXPECT_EQ(timeline()->entryCount(), 2);
    EXPECT_EQ(timeline()->m_iLastIndex, 1);
    EXPECT_EQ(m_pWindow->projectFiles().path(), "/somewhere/users project.lumoraProject");
    EXPECT_TRUE(m_Messages.isEmpty()) << m_Messages.join("\n").toStdString();

    // An older point from the timeline: the stack stays as it is.
    m_Messages.clear();
    // Loading from the timeline differs from the undo action: the pixels of point 0 come back, but
    // no point is dropped, so the level is still 1 with two rows.
    timeline()->loadButton(0)->click();
    EXPECT_TRUE(m_Messages.isEmpty()) << m_Messages.join("\n").toStdString();
    EXPECT_TRUE(UndoSameWithinCoding(UndoExposurePixels(series(), 0), states[0]));
    EXPECT_EQ(m_pWindow->undoPoints().level(), 1);
    EXPECT_EQ(timeline()->entryCount(), 2);
    Q_UNUSED(presetName);
}

TEST_F(UndoPoints, GetUndoWithoutPointsChangesNothing) {
    OpenSeries();
    // Keeping the old pointer shows that the series was not replaced by an equal one, which the
    // pixel comparison alone could not tell.
    CExposureSeries* before = series();
    const auto pixels = UndoExposurePixels(before, 0);
    EXPECT_FALSE(m_pWindow->actionByName("getUndoAct")->isEnabled());
    // Called directly, because triggering a disabled action does nothing and would not reach this
    // function.
    m_pWindow->getUndo();
    EXPECT_EQ(series(), before);
    EXPECT_TRUE(UndoExposurePixels(series(), 0) == pixels);
    EXPECT_EQ(m_pWindow->undoPoints().level(), -1);
    EXPECT_TRUE(m_Messages.isEmpty());
}

TEST_F(UndoPoints, TheOldestPointsGoAtTheMaximum) {
    OpenSeries();
    WindowPart<HDROptionsWindow>(*m_pWindow, "options_window")->m_pUndoMaxAmount->setCurrentIndex(1);  // 5 points
    // Makes sure that index 1 of the list really stands for five points, as the numbers below
    // depend on it.
    ASSERT_EQ(WindowPart<HDROptionsWindow>(*m_pWindow, "options_window")->maxUndoPoints(), 5);
    for (int i = 0; i < 6; ++i) {
        UndoMarkState(series(), u16(100 + i));
        // Up to the fifth call each point gets a new folder. The sixth exceeds the maximum: the
        // oldest point goes, the others move down by one, and the level is 4 again.
        m_pWindow->setUndo();
        // Each point's folder is recognised later by a file of its own.
        WriteFile(SettingsFolder() + QString::asprintf("temp%d/mark", m_pWindow->undoPoints().level()),
                  QByteArray::number(i));
    }
    // The question (when the options ask it) came with the sixth point and was answered yes.
    EXPECT_LE(m_Messages.size(), 1);
    // The marks show which points survived. Point 0 is gone, so temp0 holds mark 1, temp1 mark 2
    // and so on up to temp4 with mark 5.
    EXPECT_EQ(m_pWindow->undoPoints().level(), 4);
    EXPECT_EQ(timeline()->entryCount(), 5);
    EXPECT_FALSE(QFileInfo::exists(folder(5)));
    // The sixth point's mark was written after the clean-up moved the points down.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ReadFile(folder(i) + "/mark"), QByteArray::number(i + 1)) << i;
    EXPECT_EQ(ReadFile(folder(4) + "/mark"), QByteArray::number(5));

    // A single point is never removed, however little space is free.
    WindowPart<HDROptionsWindow>(*m_pWindow, "options_window")->m_pUndoMaxAmount->setCurrentIndex(0);  // 1 point
    // Asks for far more free space than the 0.5 GB reported below, so the space check sees a
    // shortage at every call.
    m_pWindow->undoPoints().setMinimumFreeGB([] { return 1.0e9; });
    timeline()->m_fnFreeSpaceGB = [] { return 0.5; };
    // The first call goes from five points to one; the second, with the shortage unchanged, must
    // leave that one alone.
    m_pWindow->undoPoints().checkSpace(false);
    EXPECT_EQ(m_pWindow->undoPoints().level(), 0);
    EXPECT_EQ(timeline()->entryCount(), 1);
    m_pWindow->undoPoints().checkSpace(false);
    EXPECT_EQ(timeline()->entryCount(), 1);
    EXPECT_TRUE(QFileInfo::exists(folder(0)));
}

TEST_F(UndoPoints, ADamagedPointIsRefusedAndTheWorkStays) {
    OpenSeries();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(m_pWindow->saveUndoPoint());
    CExposureSeries* open = series();
    // Filled after the three saves, so the open work differs from every point and a restore by
    // mistake would show in the pixels.
    UndoMarkState(open, 77);
    const auto pixels = UndoExposurePixels(open, 0);

    struct SDamage {
        const char* what;
        std::function<void(const QString&)> apply;
    } cases[] = {
        {"data folder missing", [](const QString& dir) { QDir(dir + "/undo.lumoradata").removeRecursively(); }},
        {"project file missing", [](const QString& dir) { QFile::remove(dir + "/undo.lumoraProject"); }},
        {"newer project version",
         [](const QString& dir) {
             // The settings object writes its change to the file when it is destroyed at the end
             // of this function, before getUndo() reads the project.
             QSettings s(dir + "/undo.lumoraProject", QSettings::IniFormat);
             s.setValue("Version", 999999);
         }},
    };
    // Each damage on the newest point: getUndo refuses it, the work and the point stay.
    for (const SDamage& c : cases) {
        // Each case uses up one point: the first damages level 2, the second level 1 and the third
        // level 0. The number of cases must therefore not exceed the number of points saved above.
        const int level = m_pWindow->undoPoints().level();
        ASSERT_GE(level, 0);
        c.apply(folder(level));
        // Emptied for each case, so that the count below covers this refusal alone.
        m_Messages.clear();
        m_pWindow->getUndo();
        EXPECT_EQ(series(), open) << c.what;
        EXPECT_TRUE(UndoExposurePixels(series(), 0) == pixels) << c.what;
        EXPECT_EQ(m_pWindow->undoPoints().level(), level) << c.what;
        EXPECT_TRUE(QFileInfo::exists(folder(level))) << c.what;
        EXPECT_EQ(timeline()->entryCount(), level + 1) << c.what;
        ASSERT_EQ(m_Messages.size(), 1) << c.what;
        EXPECT_TRUE(m_Messages[0].contains("Undo")) << m_Messages[0].toStdString();
        // The damaged point is deleted in the timeline; the next case damages the one before.
        EXPECT_TRUE(timeline()->removeEntry(level));
        // Removing the row in the timeline also lowers the level kept by the undo points, so the
        // next case finds the point before as the newest.
        EXPECT_EQ(m_pWindow->undoPoints().level(), level - 1);
    }
}

TEST_F(UndoPoints, CopyToTheSourceSavesAPointFirst) {
    OpenSeries();
    const auto before = UndoExposurePixels(series(), 0);
    std::vector<u16> written;
    // Looks into the middle of the writing: when the undo point reaches this stage, the exposure's
    // pixels are copied. If the copy to the source had run first, they would already differ from
    // those taken before the click.
    m_pWindow->projectFiles().setWriteCheck([&](const QString& stage) {
        if (stage == "participants" && m_pWindow->projectFiles().isWritingUndoPoint())
            written = UndoExposurePixels(series(), 0);
        return true;
    });
    QPushButton* copy = WindowPart<HDRPostProcessingDockWidget>(*m_pWindow, "m_pPostProcessingDockWidget")
                            ->findChild<QPushButton*>(QStringLiteral("Copy2Original"));
    ASSERT_NE(copy, nullptr);
    copy->click();
    // The check refers to local variables of this test, while the window lives on until TearDown,
    // so it is taken out here.
    m_pWindow->projectFiles().setWriteCheck(nullptr);
    EXPECT_EQ(m_pWindow->undoPoints().level(), 0);
    EXPECT_TRUE(QFileInfo::exists(folder(0) + "/undo.lumoraProject"));
    // An empty vector means that the stage was never reached during an undo point, which is a
    // different failure from wrong pixels.
    ASSERT_FALSE(written.empty());
    // Compared exactly, because these samples were read from memory and have not been through the
    // compressed file.
    EXPECT_TRUE(written == before);
    EXPECT_EQ(timeline()->entryCount(), 1);
}

TEST_F(UndoPoints, CloseDeletesOnlyTheUndoFolders) {
    OpenSeries();
    ASSERT_TRUE(m_pWindow->saveUndoPoint());
    ASSERT_TRUE(m_pWindow->saveUndoPoint());
    // Both this name and the next begin like an undo folder without being one: "templates" has no
    // number, and "temp12x" has a letter after it.
    WriteFile(SettingsFolder() + "templates/mine.ini", "keep");
    WriteFile(SettingsFolder() + "temp12x/mine.ini", "keep");
    // A hidden building folder that was never finished; the close has to remove it along with
    // temp0 and temp1.
    WriteFile(SettingsFolder() + ".temp4.saving/undo.dat", "left by a cut-off save");
    std::string log;
    // The clean-up runs during the close, so the folders can be checked only after this call,
    // which also hands back the log.
    CloseAndDestroy(m_pWindow, &log);
    EXPECT_FALSE(QFileInfo::exists(folder(0)));
    EXPECT_FALSE(QFileInfo::exists(folder(1)));
    EXPECT_FALSE(QFileInfo::exists(SettingsFolder() + ".temp4.saving"));
    EXPECT_EQ(ReadFile(SettingsFolder() + "templates/mine.ini"), QByteArray("keep"));
    EXPECT_EQ(ReadFile(SettingsFolder() + "temp12x/mine.ini"), QByteArray("keep"));
    EXPECT_NE(log.find("removeDir: "), std::string::npos);
}

TEST_F(UndoPoints, AProjectWithUndoPointsFillsTheTimeline) {
    OpenSeries();
    ASSERT_TRUE(m_pWindow->saveUndoPoint());
    ASSERT_TRUE(m_pWindow->saveUndoPoint());
    // Read before the folders are deleted below, to be compared with the note after loading.
    const QString caption = HDRTimelineDockWidget::readCaption(folder(1));
    QTemporaryDir dir;
    m_pWindow->projectFiles().setPath(dir.path() + "/with points.lumoraProject");
    ASSERT_TRUE(m_pWindow->projectFiles().write()) << m_pWindow->projectFiles().lastError().toStdString();
    ASSERT_TRUE(m_pWindow->resetProject());
    EXPECT_EQ(timeline()->entryCount(), 0);
    // With the folders gone, the points found after reading can only have come from the saved
    // project.
    for (int i = 0; i < 2; ++i) QDir(folder(i)).removeRecursively();

    // The path is set again because the project has been reset since it was written.
    m_pWindow->projectFiles().setPath(dir.path() + "/with points.lumoraProject");
    ASSERT_TRUE(m_pWindow->projectFiles().read());
    EXPECT_EQ(m_pWindow->undoPoints().level(), 1);
    ASSERT_EQ(timeline()->entryCount(), 2);
    // Checks the second row, so the captions must also have come back in the right order.
    EXPECT_EQ(timeline()->note(1), caption);
    EXPECT_TRUE(m_pWindow->actionByName("getUndoAct")->isEnabled());
}

// Saving one undo point of a 2-megapixel project (a timed log line, not a pass condition).
TEST_F(UndoPoints, SavingOnePointOfATwoMegapixelProjectIsTimed) {
    // 1732 x 1155 is 2000460 pixels. At three 16-bit channels that is about 12 MB for each
    // exposure and 36 MB for all three.
    OpenSeries(1732, 1155);
    QElapsedTimer timer;
    timer.start();
    // The clock starts after the series has been opened, so only the saving is measured.
    ASSERT_TRUE(m_pWindow->saveUndoPoint());
    std::cout << "[ timing ] one undo point of a 2 MP project (3 exposures): " << timer.elapsed() << " ms"
              << std::endl;
}

// The timeline with three undo points, photographed on a virtual X server: this test starts
// its own program again on the X server, where the child below builds the window and grabs it.
TEST(UndoTimelineShot, OnTheVirtualScreen) {
    // The child is started with a filter for the other test only; this check also keeps it from
    // starting a further child if it ever gets here.
    if (!qEnvironmentVariableIsEmpty("LUMORA_TIMELINE_SHOT")) GTEST_SKIP() << "inside the child";
    TestVirtualDisplay display(350, 40, 420);
    if (display.Display().isEmpty()) GTEST_SKIP() << "no virtual X server (Xvfb) could be started";
    const QString folder = qEnvironmentVariable("LUMORA_TEST_OUTPUT", QDir::currentPath());
    QDir().mkpath(folder);
    const QString png = folder + "/timeline_three_points.png";
    // A picture from an earlier run would otherwise pass the checks below even if the child wrote
    // none.
    QFile::remove(png);
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DISPLAY", display.Display());
    // Hands the child the path for its picture, and its presence also tells the child that it may
    // run.
    env.insert("LUMORA_TIMELINE_SHOT", png);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=UndoTimelineShot.Child"});
    // Waits up to two minutes. The virtual display is a local object, so it stays up until the
    // child has ended.
    ASSERT_TRUE(child.waitForFinished(120000));
    const QByteArray output = child.readAll();
    ASSERT_EQ(child.exitCode(), 0) << output.toStdString();
    const QImage shot(png);
    // A skipped test also ends with exit code 0, so it is the picture that proves the child did
    // its work.
    ASSERT_FALSE(shot.isNull()) << output.toStdString();
    EXPECT_EQ(shot.size(), QSize(1600, 1000));
}

TEST(UndoTimelineShot, Child) {
    const QString png = qEnvironmentVariable("LUMORA_TIMELINE_SHOT");
    if (png.isEmpty()) GTEST_SKIP() << "started by OnTheVirtualScreen only";
    ClearSettingsFolder();
    // This test does not use the fixture, so the same preparation of progress query, textures and
    // free space is repeated by hand.
    SetProgressDisplayQuery(&UndoDisplayNever);
    auto window = NewMainWindow();
    window->textures().setSystemTexturesLoaded();
    window->undoPoints().setMinimumFreeGB([] { return 0.0; });
    window->setExposureSeries(UndoSeries(kUndoWidth, kUndoHeight));
    window->showWorkspaceAfterLoad(false, false);
    window->showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    for (int i = 0; i < 3; ++i) {
        // 15000, 30000 and 45000 fit into 16 bits and lie far enough apart for the three points to
        // look different in the timeline.
        UndoMarkState(window->exposureSeries(), u16(15000 * (i + 1)));
        // The order counts: the fill changes only the exposure, so the HDR picture is recalculated
        // and put into the preview before the point is saved.
        window->exposureSeries()->CalcHDRImage(true);
        window->showSeriesInPreview();
        ASSERT_TRUE(window->saveUndoPoint());
    }
    WindowPart<HDRTimelineDockWidget>(*window, "timeline_window")->show();
    QTest::qWait(500);
    // Window 0 stands for the whole screen, so the picture has the size of the virtual display,
    // which the parent checks.
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    ASSERT_FALSE(shot.isNull());
    ASSERT_TRUE(shot.save(png));
    // Checked after the picture is saved, so the artefact exists even when the count is wrong.
    EXPECT_EQ(WindowPart<HDRTimelineDockWidget>(*window, "timeline_window")->entryCount(), 3);
    SetProgressDisplayQuery(nullptr);
    CloseAndDestroy(window);
}
