// The start-up offer of work a previous run left behind: a run killed after two undo points
// (a real process, ended with SIGKILL) offers its newest point at the next start, which loads
// it without a project path; declining removes what was left; the recovery project written at
// a fatal error is offered and removed the same way; a command line suppresses the offer.
#include <gtest/gtest.h>

#include <FreeImage.h>

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <cstdlib>
#include <iostream>
#include <vector>

#include "app/progress.h"
#include "core/mp_settings.h"
#include "gui_dialogs.h"
#include "mainwindow/hdr_main_window.h"
#include "mainwindow/project_files.h"
#include "mainwindow/recovery_offer.h"
#include "mainwindow/undo_points.h"
#include "mainwindow/texture_library.h"
#include "mainwindow_test_env.h"
#include "series/exposure_series.h"

using namespace MainWindowTest;

namespace {

constexpr int kRecoveryWidth = 640;
constexpr int kRecoveryHeight = 512;
constexpr const char* kRecoveryChildHome = "LUMORA_RECOVERY_CHILD_HOME";

CExposureSeries* RecoverySeries() {
    auto* series = new CExposureSeries();
    SExp entry;
    entry.m_strFile = "/pictures/left behind.tif";
    entry.m_pBitmap = FreeImage_AllocateT(FIT_RGB16, kRecoveryWidth, kRecoveryHeight);
    for (int y = 0; y < kRecoveryHeight; ++y) {
        auto* row = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(entry.m_pBitmap, y));
        for (int x = 0; x < kRecoveryWidth; ++x) row[x] = FIRGB16{u16(x * 97), u16(y * 101), u16((x + y) * 31)};
    }
    series->AddExposure(entry);
    series->UpdateMaster();
    return series;
}

void RecoveryMarkState(CExposureSeries* series, u16 value) {
    CExposure* e = series->m_vecExposures[0];
    std::fill(e->m_pImage, e->m_pImage + size_t(series->m_iWidth) * series->m_iHeight * 3, value);
}

// Samples of exposure 0 all within `tolerance` of value (the project coding moves samples a
// little: one step for undo points, a few for a project of the user's settings).
bool RecoveryStateIs(const CExposureSeries* series, u16 value, int tolerance = 1) {
    if (!series || series->Count() == 0) return false;
    const CExposure* e = series->m_vecExposures[0];
    for (size_t i = 0; i < size_t(series->m_iWidth) * series->m_iHeight * 3; ++i)
        if (std::abs(int(e->m_pImage[i]) - int(value)) > tolerance) return false;
    return true;
}

int RecoveryDisplayNever() { return 0; }

QStringList* s_recoveryMessages = nullptr;
bool s_recoveryAnswerYes = true;

class Recovery : public ::testing::Test {
protected:
    void SetUp() override {
        ClearSettingsFolder();
        SetProgressDisplayQuery(&RecoveryDisplayNever);
        s_recoveryMessages = &m_Messages;
        s_recoveryAnswerYes = true;
        GUI::SetMessageBoxRunner([](QMessageBox& box) {
            s_recoveryMessages->append(box.windowTitle() + ": " + box.text());
            auto* h = dynamic_cast<HDRMessageBox*>(&box);
            if (!h) return;
            if (s_recoveryAnswerYes && h->yesButton()) h->yesButton()->click();
            else if (h->noButton()) h->noButton()->click();
        });
    }
    void TearDown() override {
        if (m_pWindow) CloseAndDestroy(m_pWindow);
        GUI::SetMessageBoxRunner(nullptr);
        s_recoveryMessages = nullptr;
        SetProgressDisplayQuery(nullptr);
    }

    // A run of this test program that opens a picture, saves two undo points (states 1000 and
    // 2000), works on (state 3000) and is then killed.
    void RunAndKillAfterTwoPoints() {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(kRecoveryChildHome, QDir::homePath());
        // The child runs its one test whatever shard of the suite this run is.
        for (const char* name : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE", "GTEST_OUTPUT"})
            environment.remove(name);
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=RecoveryChild.TwoUndoPointsThenWaitsToBeKilled"});
        ASSERT_TRUE(child.waitForStarted(10000));
        QByteArray output;
        while (!output.contains("two undo points saved") && child.state() == QProcess::Running) {
            child.waitForReadyRead(200);
            output += child.readAllStandardOutput();
        }
        ASSERT_TRUE(output.contains("two undo points saved")) << output.toStdString();
        child.kill();  // SIGKILL: no close handler, no clean-up
        ASSERT_TRUE(child.waitForFinished(10000));
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit);
        ASSERT_TRUE(QFileInfo(SettingsFolder() + "temp0/undo.lumoraProject").isFile());
        ASSERT_TRUE(QFileInfo(SettingsFolder() + "temp1/undo.lumoraProject").isFile());
    }

    QStringList undoFoldersLeft() const {
        return QDir(SettingsFolder()).entryList({"temp*", ".temp*"}, QDir::Dirs | QDir::Hidden);
    }

    std::unique_ptr<HDRMainWindow> m_pWindow;
    QStringList m_Messages;
};

const char kRecoveryQuestion[] =
    "Automatisch gespeichertes Projekt: Es wurde ein automatisch gespeichertes Projekt gefunden. Wollen Sie dieses "
    "einladen?";

}  // namespace

// Only as the child of the tests below: it never returns on its own.
TEST(RecoveryChild, TwoUndoPointsThenWaitsToBeKilled) {
    const QByteArray home = qgetenv(kRecoveryChildHome);
    if (home.isEmpty()) GTEST_SKIP() << "runs only as the child of the recovery tests";
    qputenv("HOME", home);
    SetProgressDisplayQuery(&RecoveryDisplayNever);
    MP_UI_SetUndoSave(1);
    std::unique_ptr<HDRMainWindow> window = NewMainWindow();
    window->textures().setSystemTexturesLoaded();
    window->undoPoints().setMinimumFreeGB([] { return 0.0; });
    window->setExposureSeries(RecoverySeries());
    window->exposureSeries()->CalcHDRImage(true);
    window->showWorkspaceAfterLoad(false, false);
    RecoveryMarkState(window->exposureSeries(), 1000);
    ASSERT_TRUE(window->saveUndoPoint());
    RecoveryMarkState(window->exposureSeries(), 2000);
    ASSERT_TRUE(window->saveUndoPoint());
    RecoveryMarkState(window->exposureSeries(), 3000);
    std::cout << "two undo points saved" << std::endl;
    for (;;) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 1000);
}

TEST_F(Recovery, KilledRunOffersItsNewestUndoPointAtTheNextStart) {
    RunAndKillAfterTwoPoints();
    m_pWindow = NewMainWindow();
    ASSERT_EQ(m_Messages, QStringList{kRecoveryQuestion});
    // The newest point (the second) is loaded, as work without a project path.
    ASSERT_NE(m_pWindow->exposureSeries(), nullptr);
    EXPECT_EQ(m_pWindow->exposureSeries()->m_iWidth, kRecoveryWidth);
    EXPECT_TRUE(RecoveryStateIs(m_pWindow->exposureSeries(), 2000));
    EXPECT_TRUE(m_pWindow->projectFiles().path().isEmpty());
    EXPECT_TRUE(m_pWindow->actionByName("saveProjectAct")->isEnabled());
    EXPECT_EQ(m_pWindow->undoPoints().level(), -1);
    // What the killed run left is gone: the next start asks nothing.
    EXPECT_EQ(undoFoldersLeft(), QStringList());
    CloseAndDestroy(m_pWindow);
    m_Messages.clear();
    m_pWindow = NewMainWindow();
    EXPECT_EQ(m_Messages, QStringList());
    EXPECT_EQ(m_pWindow->exposureSeries(), nullptr);
}

TEST_F(Recovery, DecliningStartsEmptyAndRemovesWhatWasLeft) {
    RunAndKillAfterTwoPoints();
    s_recoveryAnswerYes = false;
    m_pWindow = NewMainWindow();
    EXPECT_EQ(m_Messages, QStringList{kRecoveryQuestion});
    EXPECT_EQ(m_pWindow->exposureSeries(), nullptr);
    EXPECT_EQ(undoFoldersLeft(), QStringList());
}

TEST_F(Recovery, IncompletePointsAreSkippedAndTheRecoveryProjectComesFirst) {
    // A point without its project file (cut off) is not offered; the one before it is.
    {
        m_pWindow = NewMainWindow();
        m_pWindow->textures().setSystemTexturesLoaded();
        m_pWindow->undoPoints().setMinimumFreeGB([] { return 0.0; });
        m_pWindow->setExposureSeries(RecoverySeries());
        m_pWindow->exposureSeries()->CalcHDRImage(true);
        m_pWindow->showWorkspaceAfterLoad(false, false);
        RecoveryMarkState(m_pWindow->exposureSeries(), 500);
        ASSERT_TRUE(m_pWindow->saveUndoPoint());
        RecoveryMarkState(m_pWindow->exposureSeries(), 600);
        ASSERT_TRUE(m_pWindow->saveUndoPoint());
        EXPECT_EQ(m_pWindow->recoveryOffer().candidate(), SettingsFolder() + "temp1/undo.lumoraProject");
        ASSERT_TRUE(QFile::remove(SettingsFolder() + "temp1/undo.lumoraProject"));
        EXPECT_EQ(m_pWindow->recoveryOffer().candidate(), SettingsFolder() + "temp0/undo.lumoraProject");
        // The recovery project, written at a fatal error, is the newer state.
        RecoveryMarkState(m_pWindow->exposureSeries(), 700);
        m_pWindow->enableAction(m_pWindow->actionByName("saveProjectAsAct"), true);
        ASSERT_TRUE(m_pWindow->saveRecoveryProject(SettingsFolder() + "Recover.lumoraProject"));
        EXPECT_EQ(m_pWindow->recoveryOffer().candidate(), SettingsFolder() + "Recover.lumoraProject");
        // The window goes without its close handler, as a crashed run would.
        m_pWindow.reset();
    }
    m_pWindow = NewMainWindow();
    EXPECT_EQ(m_Messages, QStringList{kRecoveryQuestion});
    ASSERT_NE(m_pWindow->exposureSeries(), nullptr);
    ASSERT_GT(m_pWindow->exposureSeries()->Count(), 0);
    EXPECT_TRUE(RecoveryStateIs(m_pWindow->exposureSeries(), 700, 20))
        << m_pWindow->exposureSeries()->m_vecExposures[0]->m_pImage[0];
    EXPECT_TRUE(m_pWindow->projectFiles().path().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(SettingsFolder() + "Recover.lumoraProject"));
    EXPECT_FALSE(QFileInfo::exists(SettingsFolder() + "Recover.lumoradata"));
    EXPECT_EQ(undoFoldersLeft(), QStringList());
}

TEST_F(Recovery, CommandLineSuppressesTheOffer) {
    QDir().mkpath(SettingsFolder() + "temp0/undo.lumoradata");
    WriteFile(SettingsFolder() + "temp0/undo.lumoraProject", "[General]\nVersion=1\n");
    m_pWindow = NewMainWindow(nullptr, SettingsFolder() + "missing picture.jpg");
    QCoreApplication::processEvents();
    EXPECT_FALSE(m_Messages.contains(kRecoveryQuestion));
    EXPECT_TRUE(QFileInfo::exists(SettingsFolder() + "temp0/undo.lumoraProject"));
}
