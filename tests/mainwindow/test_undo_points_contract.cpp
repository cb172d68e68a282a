// The undo points with stub hosts and no timeline dock: a point's files and what the host is
// told, a failed save leaving the level and the user's project alone, a refused point keeping
// the open work, the newest point restored and dropped, the clean-up sparing foreign folders,
// the points a project brings along, the sources of the minimum free space.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <utility>

#include "app/progress.h"
#include "core/mp_settings.h"
#include "mainwindow/project_files.h"
#include "mainwindow/undo_points.h"
#include "mainwindow_test_env.h"
#include "project_stub_hosts.h"

using namespace MainWindowTest;

namespace {

// Installed by SetUp() through a free function, so it would outlast the fixture if TearDown() did
// not put nullptr back.
int PointsDisplayNever() { return 0; }

class UndoPointsContract : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_Dir.isValid());
        SetProgressDisplayQuery(&PointsDisplayNever);
        MP_UI_SetProjectCompression(0);
        MP_UI_SetUndoSave(1);
        QDir().mkpath(m_Project.m_sSettingsFolder);
        // The host and the points refer to each other. m_Project is built first, so its pointer
        // back can only be set here, once both exist.
        m_Project.m_pUndo = &m_Points;
        // The user's own project, not saved yet.
        m_Files.setPath(m_sUserPath);
        // Set directly on the field, so it leaves no entry in the log that the first test compares
        // in full.
        m_Project.m_bModified = true;
        // A 64 x 48 picture of the work.
        m_UndoHost.m_iPictureWidth = 64;
        m_UndoHost.m_iPictureHeight = 48;
        // Three 16-bit samples per pixel, 64 * 48 * 3 = 9216 in all, each 40000.
        m_UndoHost.m_Picture.assign(size_t(64) * 48 * 3, 40000);
    }
    // These settings are reached through free functions and not through the fixture, so values
    // left from one test would carry over into the next.
    void TearDown() override {
        SetProgressDisplayQuery(nullptr);
        MP_UI_SetProjectCompression(1);
        MP_UI_SetUndoSave(1);
    }
    // The settings folder ends with a slash and the result does not: folder(1) is
    // ".../settings/temp1", so callers add "/" before a file name.
    QString folder(int i) const { return m_Project.m_sSettingsFolder + QString::asprintf("temp%d", i); }
    QStringList& log() { return m_Project.m_Log; }

    // The order of these members matters, as C++ builds them from top to bottom and destroys them
    // in reverse. The project takes its folder from m_Dir, the undo host and the files take the
    // project, and the points take both of those.
    QTemporaryDir m_Dir;
    CStubProjectHost m_Project{m_Dir.path() + "/settings/"};
    CStubUndoHost m_UndoHost{m_Project};
    CProjectFiles m_Files{m_Project};
    CUndoPoints m_Points{m_UndoHost, m_Files};
    const QString m_sUserPath = "/users/own work.lumoraProject";
};

}  // namespace

TEST_F(UndoPointsContract, SavedPointHasItsFilesAndLeavesTheUsersProjectAlone) {
    m_Points.countCalculation();
    ASSERT_TRUE(m_Points.save());
    EXPECT_EQ(m_Points.level(), 0);
    // After a single countCalculation() the count is 2 once the point is saved, so save() does not
    // set it back to zero. resetForNewProject() does, as the last test expects.
    EXPECT_EQ(m_Points.calculationsSincePoint(), 2);
    const QString dir = folder(0) + "/";
    EXPECT_TRUE(QSettings(dir + "undo.lumoraProject", QSettings::IniFormat).value("IsActualProjectUndo").toBool());
    EXPECT_TRUE(QFileInfo(dir + "undo.lumoradata").isDir());
    EXPECT_EQ(QFileInfo(dir + "undo.dat").size(), 115200);
    EXPECT_TRUE(QFileInfo(dir + "datetime.ini").isFile());
    // The points of the settings folder are not copied into a point.
    EXPECT_FALSE(QFileInfo::exists(dir + "undo.lumoradata/timeline.ini"));
    // The point is built in ".temp0.saving" and ends up as "temp0", so no dot folder may remain.
    // Without QDir::Hidden a leftover would be missed where dot names count as hidden.
    EXPECT_EQ(QDir(m_Project.m_sSettingsFolder).entryList({".temp*"}, QDir::Dirs | QDir::Hidden), QStringList());

    int W = 0, H = 0;
    CUndoPoints::previewSize(W, H);
    // The expected path lies in the build folder: the preview is written before the point gets its
    // final name.
    const QString preview = QString("preview:%1x%2:").arg(W).arg(H) + m_Project.m_sSettingsFolder +
                            ".temp0.saving/undo.pn8";
    // The project write's own report comes first; the user's state is put back last.
    EXPECT_EQ(log(), QStringList({"modified:0", "title", preview, "level:0", "count:m_iUndoSaved", "modified:1",
                                  "title", "sync"}));
    EXPECT_EQ(m_Files.path(), m_sUserPath);
    EXPECT_FALSE(m_Files.isWritingUndoPoint());
    EXPECT_EQ(MP_UI_GetUndoSave(), 1);

    // A second save takes the next number, level 0 + 1, and so lands in "temp1".
    ASSERT_TRUE(m_Points.save());
    EXPECT_EQ(m_Points.level(), 1);
    EXPECT_TRUE(QFileInfo(folder(1) + "/undo.lumoraProject").isFile());
}

TEST_F(UndoPointsContract, FailedSaveKeepsTheLevelAndRemovesWhatWasBuilt) {
    ASSERT_TRUE(m_Points.save());
    log().clear();
    // Makes the project write fail at one stage and lets the others pass. It is installed after
    // the first save, so there is a level 0 to keep.
    m_Files.setWriteCheck([](const QString& stage) { return stage != "participants"; });
    EXPECT_FALSE(m_Points.save());
    EXPECT_EQ(m_Points.level(), 0);
    EXPECT_FALSE(QFileInfo::exists(folder(1)));
    EXPECT_EQ(QDir(m_Project.m_sSettingsFolder).entryList({".temp*"}, QDir::Dirs | QDir::Hidden), QStringList());
    // Stops the test here if an entry is missing, since log()[2] is read below. The warning is
    // compared by its beginning only, because the text after "Dateifehler:" is left open.
    ASSERT_EQ(log().size(), 3);
    EXPECT_EQ(log().mid(0, 2), QStringList({"modified:1", "title"}));
    EXPECT_TRUE(log()[2].startsWith("warning:Der Undo-Punkt konnte nicht gespeichert werden.\nDateifehler:"))
        << log()[2].toStdString();
    EXPECT_EQ(m_Files.path(), m_sUserPath);
    EXPECT_FALSE(m_Files.isWritingUndoPoint());
}

TEST_F(UndoPointsContract, MissingOrDamagedPointIsRefusedBeforeTheWorkIsDiscarded) {
    ASSERT_TRUE(m_Points.save());
    WriteFile(folder(1) + "/undo.lumoraProject", "[General]\nVersion=999\n");
    // With its data folder in place, the handmade point 1 is refused for its version and not as
    // incomplete. It was not made by save(), so the level stays 0.
    QDir().mkpath(folder(1) + "/undo.lumoradata");
    struct Case {
        int index;
        const char* problem;
    } cases[] = {{-1, "Projektdateien unvollständig."},
                 {1, "Projektdateien sind nicht kompatibel."},
                 {5, "Projektdateien unvollständig."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        log().clear();
        EXPECT_FALSE(m_Points.load(c.index));
        // The warning is the only entry. A "discard" beside it would mean that the open work had
        // gone before the point was checked.
        ASSERT_EQ(log().size(), 1);
        const QString expected = "warning:Der Undo-Punkt kann nicht geladen werden.\n" + QString::fromUtf8(c.problem);
        EXPECT_TRUE(log()[0].startsWith(expected)) << log()[0].toStdString();
        EXPECT_EQ(m_Points.level(), 0);
        EXPECT_EQ(m_Files.path(), m_sUserPath);
    }
}

TEST_F(UndoPointsContract, NewestPointIsLoadedThenDropped) {
    ASSERT_TRUE(m_Points.save());
    ASSERT_TRUE(m_Points.save());
    log().clear();
    // Two saves gave level 1, so this loads "temp1", removes it and steps down to level 0, while
    // "temp0" stays for the next undo.
    m_Points.restoreNewest();
    // The open work goes first; the level and the user's project stay through the load.
    ASSERT_GE(log().size(), 2);
    EXPECT_EQ(log().first(), "discard");
    EXPECT_TRUE(log().contains("count:m_iUndoLoaded"));
    EXPECT_EQ(log().last(), "level:0");
    EXPECT_EQ(m_Points.level(), 0);
    EXPECT_FALSE(QFileInfo::exists(folder(1)));
    EXPECT_TRUE(QFileInfo::exists(folder(0)));
    EXPECT_EQ(m_Files.path(), m_sUserPath);
    EXPECT_TRUE(m_Project.m_bModified);

    // Without points there is nothing to restore.
    m_Points.setLevel(-7);
    // Levels below -1 are raised to -1, which stands for no points at all.
    EXPECT_EQ(m_Points.level(), -1);
    log().clear();
    m_Points.restoreNewest();
    EXPECT_TRUE(log().isEmpty());
}

TEST_F(UndoPointsContract, ClearRemovesOnlyUndoFolders) {
    const QString settings = m_Project.m_sSettingsFolder;
    // The first four names are removed, finished points as well as the ".saving" and ".deleting"
    // ones. The rest only look similar: "temp" has no number, "my temp0" has text before it and
    // "temp1x" has text after it.
    for (const char* name : {"temp0", "temp12", ".temp3.saving", ".temp4.deleting", "temp", "my temp0", "temp1x",
                             "History"})
        QDir().mkpath(settings + name);
    m_Points.clear();
    QStringList left = QDir(settings).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    // Sorted so that the comparison does not depend on the listing order; capitals come before
    // small letters, hence "History" first.
    left.sort();
    EXPECT_EQ(left, QStringList({"History", "my temp0", "temp", "temp1x"}));
}

TEST_F(UndoPointsContract, ProjectPointsComeBackUpToTheLastOneThere) {
    const QString data = m_Dir.path() + "/project.lumoradata";
    for (int i = 0; i < 2; ++i) WriteFile(data + QString::asprintf("/temp%d/mark", i), QByteArray::number(i));
    // The ini claims level 3 but only temp0 and temp1 exist, so the level comes back as 1. The
    // temporary QSettings writes its file when it is destroyed at the end of this statement,
    // before the points read it.
    QSettings(data + "/timeline.ini", QSettings::IniFormat).setValue("undolevel", 3);
    m_Points.restoreFromProject(data);
    EXPECT_EQ(m_Points.level(), 1);
    EXPECT_EQ(ReadFile(folder(0) + "/mark"), QByteArray("0"));
    EXPECT_EQ(ReadFile(folder(1) + "/mark"), QByteArray("1"));
    EXPECT_EQ(log(), QStringList({"pause", "load:1", "timeline"}));

    // No copies there: no points, and the timeline is not opened.
    log().clear();
    const QString none = m_Dir.path() + "/none.lumoradata";
    QSettings(none + "/timeline.ini", QSettings::IniFormat).setValue("undolevel", 2);
    m_Points.restoreFromProject(none);
    EXPECT_EQ(m_Points.level(), -1);
    EXPECT_EQ(log(), QStringList({"pause", "load:0"}));
}

TEST_F(UndoPointsContract, MinimumFreeSpaceComesFromTheSeamTheOptionsOrTheDrive) {
    // Nothing is set yet and the value depends on the machine, so only its sign can be checked.
    EXPECT_GE(m_Points.minimumFreeGB(), 0.0);
    m_UndoHost.m_dOptionsFreeGB = 7.0;
    EXPECT_EQ(m_Points.minimumFreeGB(), 7.0);
    // The host's 7.0 still stands, so getting 2.5 shows that the function set here goes before the
    // options.
    m_Points.setMinimumFreeGB([] { return 2.5; });
    EXPECT_EQ(m_Points.minimumFreeGB(), 2.5);
}

TEST_F(UndoPointsContract, LevelShownOnTheActionIsNeverBelowNone) {
    // The host must be told the corrected level as well: -3 is kept as -1 and logged as
    // "level:-1", while 0 and 11 pass unchanged.
    for (const auto& [given, kept] : {std::pair{-3, -1}, std::pair{0, 0}, std::pair{11, 11}}) {
        log().clear();
        m_Points.showLevel(given);
        EXPECT_EQ(m_Points.level(), kept);
        EXPECT_EQ(log(), QStringList{QString("level:%1").arg(kept)});
    }
    // Raises the count above zero first, and the loop has left level 11, so both checks after the
    // reset see a real change.
    m_Points.countCalculation();
    m_Points.resetForNewProject();
    EXPECT_EQ(m_Points.level(), -1);
    EXPECT_EQ(m_Points.calculationsSincePoint(), 0);
}
