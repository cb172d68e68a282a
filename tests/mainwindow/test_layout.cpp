// Closing and starting again: "window.ini", "statistic.ini" and "starttime.ini"; work modes,
// the default layout, full screen, the window title and the workspace after loading.
#include <gtest/gtest.h>

#include <QAction>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTest>
#include <QToolBar>

#include "gui_desktop.h"
#include "helper_files.h"
#include "mainwindow/hdr_main_window.h"
#include "mainwindow/project_files.h"
#include "mainwindow/hdr_statistic.h"
#include "mainwindow/placeholders/image_dock_placeholders.h"
#include "mainwindow/placeholders/postprocessing_placeholders.h"
#include "mainwindow/placeholders/series_placeholders.h"
#include "mainwindow_test_env.h"
#include "mp_engine.h"

using namespace MainWindowTest;

namespace {

// Only the folder is cleared here. The tests build their windows themselves, because several have
// to place files before the start or start more than once.
class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override { ClearSettingsFolder(); }
};

// The names are appended directly, so SettingsFolder() has to end with a separator.
QString WindowIni() { return SettingsFolder() + "window.ini"; }
QString StatisticIni() { return SettingsFolder() + "statistic.ini"; }

}  // namespace

TEST_F(LayoutTest, ClosingKeepsTheLayoutAndTheNextStartCountsOnAndRestoresIt) {
    std::string log;
    auto window = NewMainWindow();
    EXPECT_EQ(window->usageStatistic()->m_iProgramStarted, 1);
    EXPECT_EQ(window->usageStatistic()->m_iWindowsResetted, 0);  // the start's own layout does not count
    // Starting alone does not write the layout file; it appears when the window closes.
    EXPECT_FALSE(QFile::exists(WindowIni()));
    // These states are moved away from what a fresh start shows, so finding them again after the
    // second start proves that they came from the file.
    window->actionByName("showExifAct")->setChecked(true);
    window->actionByName("showHistogramAct")->setChecked(true);
    window->actionByName("compareWindowAct")->setChecked(true);
    window->actionByName("frameColorAct")->toggle();
    WindowPart<HDRImagePreview>(*window, "imagePreview")->setAdditionalChecked(true);
    window->resize(1500, 900);
    // Going through close is essential here: that is where the layout is saved and the closing
    // time is logged.
    CloseAndDestroy(window, &log);
    EXPECT_NE(log.find("Closing  Time: "), std::string::npos) << log;
    EXPECT_NE(log.find(" sec\n"), std::string::npos) << log;

    QSettings ini(WindowIni(), QSettings::IniFormat);
    const QStringList keys = {"window/geometry", "window/state", "presetsdock/width", "presetsdock/height",
                              "infoact/checked", "infodock/width", "infodock/height", "exifact/checked",
                              "histogramact/checked", "framecoloract/checked", "imagepreview/additional/checked",
                              "comparewindowact/checked", "timelinewindowact/checked"};
    // This loop checks only that each key was written. The values are tested by the second start
    // below.
    for (const QString& key : keys) EXPECT_TRUE(ini.contains(key)) << key.toStdString();
    EXPECT_EQ(ini.value("exifact/checked").toBool(), true);
    EXPECT_EQ(QSettings(StatisticIni(), QSettings::IniFormat).value("m_iProgramStarted").toInt(), 1);

    window = NewMainWindow(&log);
    EXPECT_EQ(window->usageStatistic()->m_iProgramStarted, 2);
    // The new count is already in the file while the window is still open, so it does not depend
    // on a later close.
    EXPECT_EQ(QSettings(StatisticIni(), QSettings::IniFormat).value("m_iProgramStarted").toInt(), 2);
    EXPECT_TRUE(window->actionByName("showExifAct")->isChecked());
    EXPECT_TRUE(window->actionByName("showHistogramAct")->isChecked());
    // Only the other histogram action was set before closing; its menu counterpart has to follow
    // it.
    EXPECT_TRUE(window->actionByName("showHistogramMenuAct")->isChecked());
    EXPECT_TRUE(window->actionByName("compareWindowAct")->isChecked());
    EXPECT_TRUE(window->actionByName("frameColorAct")->isChecked());
    // The caption follows the restored state: "Ambient" when checked, "Graukarte" when not.
    EXPECT_EQ(window->actionByName("frameColorAct")->text(), "Rahmenfarbe: Ambient");
    EXPECT_TRUE(WindowPart<HDRImagePreview>(*window, "imagePreview")->isAdditionalChecked());
    EXPECT_EQ(window->size(), QSize(1500, 900));
    // The timeline window is open exactly when there are undo points.
    EXPECT_FALSE(window->actionByName("timelineWindowAct")->isChecked());
    // The start screen stays: the work docks are hidden until something is loaded.
    EXPECT_FALSE(WindowPart<HDRPresetsDockWidget>(*window, "m_pPresetsDockWidget")->isVisibleTo(window.get()));
    // The window is never shown in this test, so isVisible() would be false for every dock.
    // isVisibleTo() asks whether the dock would appear if the window did.
    EXPECT_TRUE(window->findChild<HDRInfoDockWidget*>("m_pInfoDockWidgetStart")->isVisibleTo(window.get()));
    EXPECT_FALSE(window->findChild<HDRInfoDockWidget*>("m_pInfoDockWidget")->isVisibleTo(window.get()));
    window.reset();
}

TEST_F(LayoutTest, StartTimesAreKeptAndAClockSetBackGivesNoDifference) {
    const quint32 now = Helper::GetCurrentUtcTime();
    // A stored start 100 before now is the normal case: it is logged as it stands and the
    // difference must not be 0.
    WriteFile(SettingsFolder() + "starttime.ini", QString("[General]\nStartTime=%1\n").arg(now - 100).toUtf8());
    std::string log;
    auto window = NewMainWindow(&log);
    EXPECT_NE(log.find("Start at Last Time   : " + std::to_string(now - 100)), std::string::npos) << log;
    EXPECT_EQ(log.find("Start at Difference  : 0\n"), std::string::npos);
    window.reset();
    // Here the stored start lies 5000 in the future. Plain subtraction of unsigned 32-bit times
    // would wrap to 4294962296, whereas the log has to say 0.
    WriteFile(SettingsFolder() + "starttime.ini", QString("[General]\nStartTime=%1\n").arg(now + 5000).toUtf8());
    window = NewMainWindow(&log);
    EXPECT_NE(log.find("Start at Difference  : 0\n"), std::string::npos) << log;
    EXPECT_GE(QSettings(SettingsFolder() + "starttime.ini", QSettings::IniFormat).value("StartTime").toUInt(), now);
    // The same rule applies to the running time logged on close: a start later than the end counts
    // as 0 seconds.
    window->startupFacts().startTime = Helper::GetCurrentUtcTime() + 1000;  // started "after" it closes
    CloseAndDestroy(window, &log);
    EXPECT_NE(log.find("Difference   : 0 sec"), std::string::npos) << log;
}

TEST_F(LayoutTest, DamagedFilesFallBackToDefaultsAndAreRewrittenWholeOnClose) {
    // The sample joins several kinds of damage: section headers without a closing bracket, control
    // characters and a line without an equals sign.
    const QByteArray damaged("[window\n\x01\x02\x03\nno equals sign\n[histogramact\n");
    WriteFile(WindowIni(), damaged);
    WriteFile(StatisticIni(), damaged);
    std::string log;
    auto window = NewMainWindow(&log);
    EXPECT_NE(log.find("window.ini unreadable, using defaults"), std::string::npos) << log;
    EXPECT_NE(log.find("statistic.ini unreadable"), std::string::npos) << log;
    // With the old count unreadable, counting begins anew, so this start is number 1.
    EXPECT_EQ(window->usageStatistic()->m_iProgramStarted, 1);
    EXPECT_FALSE(window->actionByName("showExifAct")->isChecked());
    EXPECT_TRUE(window->findChild<HDRInfoDockWidget*>("m_pInfoDockWidgetStart")->isVisibleTo(window.get()));
    // One state is changed so that the rewritten file holds a value that can be told from the
    // defaults.
    window->actionByName("showExifAct")->setChecked(true);
    CloseAndDestroy(window);

    for (const QString& path : {WindowIni(), StatisticIni()}) {
        // NoError shows that the file parses again, and the search for the old text shows that the
        // damaged lines were replaced rather than kept beside the new ones.
        QSettings settings(path, QSettings::IniFormat);
        EXPECT_EQ(settings.status(), QSettings::NoError) << path.toStdString();
        EXPECT_FALSE(ReadFile(path).contains("no equals sign")) << path.toStdString();
    }
    EXPECT_TRUE(QSettings(WindowIni(), QSettings::IniFormat).value("exifact/checked").toBool());
    window = NewMainWindow(&log);
    // The second start reads the rewritten files without complaint and counts on from 1 to 2.
    EXPECT_EQ(log.find("unreadable"), std::string::npos) << log;
    EXPECT_TRUE(window->actionByName("showExifAct")->isChecked());
    EXPECT_EQ(window->usageStatistic()->m_iProgramStarted, 2);
}

TEST_F(LayoutTest, PartialWindowFileRestoresOnlyWhatItHolds) {
    // A well-formed file with only two sections and no geometry or state. Missing keys must not be
    // taken for damage, so the log stays free of the warning.
    WriteFile(WindowIni(), "[presetsdock]\nwidth=123\n[framecoloract]\nchecked=false\n");
    std::string log;
    auto window = NewMainWindow(&log);
    EXPECT_EQ(log.find("unreadable"), std::string::npos);
    EXPECT_FALSE(window->actionByName("frameColorAct")->isChecked());
    EXPECT_EQ(window->actionByName("frameColorAct")->text(), "Rahmenfarbe: Graukarte");
}

TEST_F(LayoutTest, WorkModes) {
    auto window = NewMainWindow();
    // Modes 1 and 2 show the two series docks, 3 and 4 the two post-processing docks, and 0 and 7
    // neither pair.
    const struct {
        int mode;
        bool series, postProcessing;
    } modes[] = {{1, true, false}, {2, true, false}, {3, false, true}, {4, false, true}, {0, false, false},
                 {7, false, false}};
    for (const auto& m : modes) {
        // All modes run on the same window, so each step also has to hide what the one before it
        // showed, as from 2 to 3.
        window->setDockMode(m.mode);
        EXPECT_EQ(WindowPart<HDRExposureDockWidget>(*window, "m_pExposureSeriesDock")->isVisibleTo(window.get()),
                  m.series)
            << m.mode;
        EXPECT_EQ(WindowPart<HDROperatorDockWidget>(*window, "m_pHDROperatorDock")->isVisibleTo(window.get()), m.series)
            << m.mode;
        EXPECT_EQ(WindowPart<HDRPresetsDockWidget>(*window, "m_pPresetsDockWidget")->isVisibleTo(window.get()),
                  m.postProcessing)
            << m.mode;
        EXPECT_EQ(
            WindowPart<HDRPostProcessingDockWidget>(*window, "m_pPostProcessingDockWidget")->isVisibleTo(window.get()),
            m.postProcessing)
            << m.mode;
        EXPECT_EQ(window->actionByName("postProcessingAct")->isChecked(), m.postProcessing) << m.mode;
        // The ">> " in front of a title marks the dock that the mode puts forward: the presets in
        // mode 3, the post-processing dock in mode 4. The other modes mark neither.
        EXPECT_EQ(WindowPart<HDRPresetsDockWidget>(*window, "m_pPresetsDockWidget")->windowTitle().startsWith(">> "),
                  m.mode == 3)
            << m.mode;
        EXPECT_EQ(WindowPart<HDRPostProcessingDockWidget>(*window, "m_pPostProcessingDockWidget")
                      ->windowTitle()
                      .startsWith(">> "),
                  m.mode == 4)
            << m.mode;
    }
    // Showing the presets dock (as clicking its tab does) switches to mode 3.
    window->show();
    // The loop ended with mode 7, where all four docks are hidden. Showing this one alone
    // therefore has to bring its partner along and set the mark.
    WindowPart<HDRPresetsDockWidget>(*window, "m_pPresetsDockWidget")->show();
    EXPECT_TRUE(
        WindowPart<HDRPostProcessingDockWidget>(*window, "m_pPostProcessingDockWidget")->isVisibleTo(window.get()));
    EXPECT_TRUE(WindowPart<HDRPresetsDockWidget>(*window, "m_pPresetsDockWidget")->windowTitle().startsWith(">> "));
    // The way back: showing a series dock hides the post-processing pair and brings the operator
    // dock.
    WindowPart<HDRExposureDockWidget>(*window, "m_pExposureSeriesDock")->show();
    EXPECT_FALSE(WindowPart<HDRPresetsDockWidget>(*window, "m_pPresetsDockWidget")->isVisibleTo(window.get()));
    EXPECT_TRUE(WindowPart<HDROperatorDockWidget>(*window, "m_pHDROperatorDock")->isVisibleTo(window.get()));
    window->hideWorkspaceDocks();
    EXPECT_FALSE(WindowPart<HDRExposureDockWidget>(*window, "m_pExposureSeriesDock")->isVisibleTo(window.get()));
    EXPECT_FALSE(WindowPart<HDROperatorDockWidget>(*window, "m_pHDROperatorDock")->isVisibleTo(window.get()));
}

TEST_F(LayoutTest, DefaultLayoutCountsAsAReset) {
    auto window = NewMainWindow();
    window->actionByName("restoreDefaultWindowStateAct")->trigger();
    // The count goes from 0 to 1 because the layout applied at the start is not counted, while the
    // command is.
    EXPECT_EQ(window->usageStatistic()->m_iWindowsResetted, 1);
    EXPECT_EQ(window->dockWidgetArea(WindowPart<HDRPostProcessingDockWidget>(*window, "m_pPostProcessingDockWidget")),
              Qt::RightDockWidgetArea);
    EXPECT_EQ(window->dockWidgetArea(window->findChild<HDRInfoDockWidget*>("m_pInfoDockWidget")),
              Qt::BottomDockWidgetArea);
    // The default layout also resets the info and frame colour switches, not just the positions of
    // the docks.
    EXPECT_FALSE(window->actionByName("showInfoAct")->isChecked());
    EXPECT_FALSE(window->actionByName("frameColorAct")->isChecked());
    // The offscreen screen is smaller than the window's minimum size: its top left stays visible.
    EXPECT_GE(window->frameGeometry().left(), GUI::GetAvailableScreenGeometry().left());
    EXPECT_GE(window->frameGeometry().top(), GUI::GetAvailableScreenGeometry().top());
}

TEST_F(LayoutTest, FullScreenHidesTheInterfaceAndBringsItBack) {
    auto window = NewMainWindow();
    window->show();
    // This brings up the post-processing docks, so that full screen has something to hide and to
    // restore.
    window->showWorkspaceAfterLoad(false, false);
    window->actionByName("showFullscreenAct")->setEnabled(true);
    // setChecked() does not emit triggered(), so the slot is called by hand afterwards. The check
    // mark is set first each time, as it would be after a click.
    window->actionByName("showFullscreenAct")->setChecked(true);
    window->showFullscreenClicked();
    EXPECT_FALSE(window->findChild<QToolBar*>("toolBar")->isVisible());
    EXPECT_FALSE(WindowPart<HDRPresetsDockWidget>(*window, "m_pPresetsDockWidget")->isVisible());
    // The commands that change the layout are disabled as long as full screen lasts, and are
    // enabled again on leaving.
    EXPECT_FALSE(window->actionByName("restoreDefaultWindowStateAct")->isEnabled());
    EXPECT_FALSE(window->actionByName("showInfoAct")->isEnabled());
    window->actionByName("showFullscreenAct")->setChecked(false);
    window->showFullscreenClicked();
    EXPECT_TRUE(window->findChild<QToolBar*>("toolBar")->isVisible());
    EXPECT_TRUE(WindowPart<HDRPresetsDockWidget>(*window, "m_pPresetsDockWidget")->isVisible());
    EXPECT_TRUE(window->actionByName("restoreDefaultWindowStateAct")->isEnabled());
    EXPECT_TRUE(window->actionByName("showInfoAct")->isEnabled());
    EXPECT_TRUE(window->actionByName("postProcessingAct")->isEnabled());
    EXPECT_FALSE(WindowPart<HDRImagePreview>(*window, "imagePreview")->isFitToScreen());  // leaving always shows 1:1
}

TEST_F(LayoutTest, WorkspaceAfterLoading) {
    auto window = NewMainWindow();
    window->show();
    // Switched on before loading. The info dock has to appear with the workspace, while the Exif
    // dock, which was not switched on, stays hidden.
    window->actionByName("showInfoAct")->setChecked(true);
    // With true as the first argument the series docks open; with false, as in the loop below, the
    // post-processing docks do.
    window->showWorkspaceAfterLoad(true, false);
    EXPECT_TRUE(WindowPart<HDRExposureDockWidget>(*window, "m_pExposureSeriesDock")->isVisible());
    EXPECT_TRUE(WindowPart<HDROperatorDockWidget>(*window, "m_pHDROperatorDock")->isVisible());
    EXPECT_FALSE(WindowPart<HDRPostProcessingDockWidget>(*window, "m_pPostProcessingDockWidget")->isVisible());
    EXPECT_TRUE(WindowPart<HDRImagePreview>(*window, "imagePreview")->isVisible());
    EXPECT_TRUE(window->findChild<QToolBar*>("toolBarImage")->isVisible());
    EXPECT_FALSE(window->findChild<HDRInfoDockWidget*>("m_pInfoDockWidgetStart")->isVisible());
    EXPECT_TRUE(window->findChild<HDRInfoDockWidget*>("m_pInfoDockWidget")->isVisible());
    EXPECT_TRUE(window->actionByName("showInfoAct")->isEnabled());
    EXPECT_TRUE(window->actionByName("frameColorAct")->isEnabled());
    EXPECT_FALSE(window->findChild<HDRExifDockwidget*>("m_pExifDock")
                     ->isVisible());  // only docks the user switched on come back
    EXPECT_EQ(window->actionName(window->findChild<QToolBar*>("toolBar")->actions().first()), "newProjectAct");

    // The second argument makes no difference to these docks, so both values must give the same
    // result.
    for (bool second : {false, true}) {
        window->showWorkspaceAfterLoad(false, second);
        EXPECT_FALSE(WindowPart<HDRExposureDockWidget>(*window, "m_pExposureSeriesDock")->isVisible());
        EXPECT_TRUE(WindowPart<HDRPresetsDockWidget>(*window, "m_pPresetsDockWidget")->isVisible());
        EXPECT_TRUE(WindowPart<HDRPostProcessingDockWidget>(*window, "m_pPostProcessingDockWidget")->isVisible());
    }
}

TEST_F(LayoutTest, WindowTitle) {
    auto window = NewMainWindow();
    EXPECT_EQ(window->windowTitle(), "Lumora Pro (64-Bit) - V4.33.03822");
    // From here on the sources are added one after another and never removed, so each new title
    // shows which one wins: the project over the image, the video over the project.
    window->documentState().shownImagePath = "/photos/a.tif";
    window->updateWindowTitle();
    EXPECT_EQ(window->windowTitle(), "Lumora Pro (64-Bit) - V4.33.03822 - /photos/a.tif");
    window->projectFiles().setPath("/projects/p.lumoraProject");
    // With the save command enabled, the project path is shown with an asterisk in front.
    window->actionByName("saveProjectAct")->setEnabled(true);
    window->updateWindowTitle();
    EXPECT_EQ(window->windowTitle(), "Lumora Pro (64-Bit) - V4.33.03822 - */projects/p.lumoraProject");
    window->documentState().videoIsLoaded = true;
    window->documentState().videoFilePath = "/videos/v.mov";
    window->updateWindowTitle();
    EXPECT_EQ(window->windowTitle(), "Lumora Pro (64-Bit) - V4.33.03822 - /videos/v.mov");
    // A start mode of "FILTER" outranks every path: image, project and video are all still set,
    // yet only the program name remains.
    window->startupFacts().startMode = "FILTER";
    window->updateWindowTitle();
    EXPECT_EQ(window->windowTitle(), "Lumora Pro (64-Bit) - V4.33.03822");
    // Batch mode is switched on before the start mode is cleared. Without it the update would put
    // the video path back into the title.
    MP_UI_SetBatchMode(1);
    window->startupFacts().startMode.clear();
    window->updateWindowTitle();
    EXPECT_EQ(window->windowTitle(), "Lumora Pro (64-Bit) - V4.33.03822");  // unchanged in batch mode
    // The flag belongs to the engine and would otherwise carry over into later tests.
    MP_UI_SetBatchMode(0);
}

// Closing while a calculation or playback runs (inside the event that closes) is put off: the run
// is asked to stop, nothing is saved meanwhile, and the window closes by itself once it has ended.
TEST_F(LayoutTest, ClosingWaitsForARunningCalculationToStop) {
    auto window = NewMainWindow();
    window->show();
    // Both requests are engine-wide, so they are cleared first. The ones read below can then only
    // come from close().
    MP_UI_SetStopRequest(0);
    MP_UI_SetAbort(0);
    // No calculation really runs; the state flag alone makes the window believe in one.
    MP_UI_SetProcessState(1);
    // Catches the output from here on. The closing report must not appear while the close is put
    // off.
    CCoutCapture capture;
    // close() returns false because the window does not accept the event yet. The stop and abort
    // requests have to be set by the time it returns.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(MP_UI_GetStopRequest(), 1);
    EXPECT_EQ(MP_UI_GetAbort(), 1);
    // qWait() keeps the event loop running, so a close that came too early would have its chance
    // to happen here.
    QTest::qWait(300);  // still running: the close keeps waiting
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(capture.Text().empty()) << capture.Text();
    EXPECT_FALSE(QFile::exists(WindowIni()));
    // The calculation ends and playback begins without any events handled in between, so the
    // waiting close never sees an idle moment. Playback alone has to hold it back too.
    MP_UI_SetProcessState(0);
    MP_UI_SetAnimMode(1);
    QTest::qWait(300);
    EXPECT_TRUE(window->isVisible());
    // A second request while the first one is waiting is put off in the same way.
    EXPECT_FALSE(window->close());
    MP_UI_SetAnimMode(0);
    // The run has returned: the window closes within the promised time without another request.
    QElapsedTimer timer;
    // The loop polls every 20 ms for at most two seconds, so a window that never closes fails the
    // check below instead of hanging the test.
    timer.start();
    while (window->isVisible() && timer.elapsed() < 2000) QTest::qWait(20);
    EXPECT_FALSE(window->isVisible());
    // The delayed close saves the layout just as an immediate one does.
    EXPECT_TRUE(QFile::exists(WindowIni()));
    // Cleared again, so that the stop requests do not reach calculations in later tests.
    MP_UI_SetStopRequest(0);
    MP_UI_SetAbort(0);
}
