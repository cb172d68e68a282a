// The series' windows in the started program: the load options dialog and the RAW cameras
// window (pictures kept as artefacts, a timed log), the host hand-back of the operator dock.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include "gui_buttons.h"
#include "gui_inputs.h"
#include "mainwindow/hdr_main_window.h"
#include "mainwindow/placeholders/series_placeholders.h"
#include "mainwindow_test_env.h"
#include "mp_engine.h"

using namespace MainWindowTest;

namespace {

QString WindowsArtefactFolder() {
    // The folder comes from the environment variable, or is the current directory when that is
    // unset. mkpath also creates missing parents and succeeds if the folder is already there.
    const QString folder = qEnvironmentVariable("LUMORA_TEST_OUTPUT", QDir::currentPath());
    QDir().mkpath(folder);
    return folder;
}

void AppendTiming(const QString& line) {
    // Append mode keeps the lines of earlier runs. If the file cannot be opened the line is
    // dropped silently, so logging never fails a test.
    QFile f(WindowsArtefactFolder() + "/series_windows_timing.log");
    if (f.open(QIODevice::Append | QIODevice::Text)) QTextStream(&f) << line << "\n";
}

}  // namespace

// The times are only logged, never compared with a limit, so a slow machine does not fail the
// test. What can fail it are the pictures, the dialog's width and its state after closing.
TEST(SeriesWindows, LoadOptionsDialogAndCameraWindowPicturesAndTimes) {
    ClearSettingsFolder();
    auto window = NewMainWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_EQ(g_pRAWDevelopmentWindow, WindowPart<HDRRAWDevelopmentWindow>(*window, "m_pRAWDevelopmentWindow"));
    ASSERT_EQ(g_pHDROperatorDock, WindowPart<HDROperatorDockWidget>(*window, "m_pHDROperatorDock"));

    HDRRAWDevelopmentWindow* dialog = WindowPart<HDRRAWDevelopmentWindow>(*window, "m_pRAWDevelopmentWindow");
    QElapsedTimer timer;
    timer.start();
    // The time covers show() and one round of pending events, and is taken before the wait for
    // exposure, so that wait is not counted. 2,500,000 ns gives 2.5 ms.
    dialog->show();
    QApplication::processEvents();
    const double dialogMs = timer.nsecsElapsed() / 1e6;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    QTest::qWait(100);
    const QImage dialogShot = dialog->grab().toImage();
    EXPECT_TRUE(dialogShot.save(WindowsArtefactFolder() + "/rawdev_dialog.png"));
    EXPECT_GT(dialogShot.width(), 450);
    dialog->close();
    // Closing the dialog does not count as confirming it, yet its settings file must exist
    // afterwards.
    EXPECT_FALSE(dialog->m_bConfirmed);
    EXPECT_TRUE(QFile::exists(SettingsFolder() + "rawdev.ini"));

    HDRRawformatWindow* cameras = window->findChild<HDRRawformatWindow*>("Rawformat window");
    timer.restart();
    cameras->show();
    QApplication::processEvents();
    const double camerasMs = timer.nsecsElapsed() / 1e6;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(cameras));
    QTest::qWait(100);
    const QImage camerasShot = cameras->grab().toImage();
    EXPECT_TRUE(camerasShot.save(WindowsArtefactFolder() + "/rawformat_window.png"));
    double filterMs = 0.0;
    // Index 2 comes before 0 so that the second step is a real change wherever the box started;
    // QComboBox signals nothing when the index stays the same. The slower step is kept: 4.0 and
    // 2.5 ms log 4.0.
    for (int index : {2, 0}) {
        timer.restart();
        cameras->m_pProducerComboBox->setCurrentIndex(index);
        QApplication::processEvents();
        filterMs = std::max(filterMs, timer.nsecsElapsed() / 1e6);
    }
    cameras->close();
    AppendTiming(QString::asprintf("%s load options dialog open %.1f ms, camera window open %.1f ms, filter change "
                                   "%.1f ms (platform %s)",
                                   QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toLatin1().constData(),
                                   dialogMs, camerasMs, filterMs, qPrintable(QGuiApplication::platformName())));
    CloseAndDestroy(window);
}

TEST(SeriesWindows, ImportApplicationShowsTheDockButtonsAndCancelEndsWithoutQuestion) {
    ClearSettingsFolder();
    std::string log;
    auto window = NewMainWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    HDROperatorDockWidget* dock = WindowPart<HDROperatorDockWidget>(*window, "m_pHDROperatorDock");
    {
        // The capture lives only in this block, so its text is copied to the outer string before
        // it ends.
        CCoutCapture capture;
        window->setImportApplication("Photoshop", "FILTER");
        log = capture.Text();
    }
    EXPECT_NE(log.find("Set ImportApplication: Photoshop"), std::string::npos);
    // isHidden() asks for the button's own hidden state, so the result does not depend on whether
    // the dock around it is on screen.
    EXPECT_FALSE(dock->m_pExportPSButton->isHidden());
    EXPECT_FALSE(dock->m_pExportCancelButton->isHidden());
    EXPECT_TRUE(dock->m_pExportLRButton->isHidden());
    window->setImportApplication("none", "");
    EXPECT_TRUE(dock->m_pExportPSButton->isHidden());
    EXPECT_TRUE(dock->m_pExportCancelButton->isHidden());

    // The cancel button ends the program: no question box, the save query switched off.
    int boxes = 0;
    QTimer watcher;
    // A modal box would run its own event loop inside click() and block the test. The timer still
    // fires in that loop, counts the box and closes it, so an unexpected question shows up as a
    // failed count, not a hang.
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ++boxes;
            box->done(0);
        }
    });
    watcher.start(10);
    // Starts at 1 so that the 0 expected below can only come from the cancel button.
    MP_UI_SetSaveQuery(1);
    dock->m_pExportCancelButton->click();
    QApplication::processEvents();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(boxes, 0);
    EXPECT_EQ(MP_UI_GetSaveQuery(), 0);
    // The setting is held outside the window, so it is put back to 1 for whatever runs next.
    MP_UI_SetSaveQuery(1);
    window.reset();
}

// The main window hands the de-ghosting values between the operator dock and the load options
// dialog, both ways.
TEST(SeriesWindows, OperatorDockAndLoadOptionsDialogShareTheDeGhostingValues) {
    ClearSettingsFolder();
    auto window = NewMainWindow();
    HDROperatorDockWidget* dock = WindowPart<HDROperatorDockWidget>(*window, "m_pHDROperatorDock");
    HDRRAWDevelopmentWindow* dialog = WindowPart<HDRRAWDevelopmentWindow>(*window, "m_pRAWDevelopmentWindow");
    ASSERT_NE(dock, nullptr);
    ASSERT_NE(dialog, nullptr);
    dialog->m_pDeGhostLocalComboBox->setCurrentIndex(3);
    dialog->m_pDeGhostSlider->SetRelValue(0.75f);
    dock->SetDeGhostValuesFromRAWDevelopment();
    EXPECT_EQ(dock->m_pDeGhostLocalComboBox->currentIndex(), 3);
    // Compared with the dialog's slider and not with 0.75, so any rounding in the slider does not
    // matter.
    EXPECT_EQ(dock->m_pDeGhostSlider->GetRelValue(), dialog->m_pDeGhostSlider->GetRelValue());
    // The way back uses another index, since a leftover 3 would otherwise pass.
    dock->m_pDeGhostLocalComboBox->setCurrentIndex(1);
    dialog->setDeGhostValues();
    EXPECT_EQ(dialog->m_pDeGhostLocalComboBox->currentIndex(), 1);
    CloseAndDestroy(window);
}
