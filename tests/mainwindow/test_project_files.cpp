// The project container with a stub host: the keys and undo copies it writes, what it tells the
// host after a save, a failed save that leaves the previous project and the host's state alone,
// the reader's refusals (box, path, title) and the order of its steps, the copy to another path.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include "app/progress.h"
#include "core/mp_settings.h"
#include "mainwindow/project_files.h"
#include "mainwindow_test_env.h"
#include "project_stub_hosts.h"

using namespace MainWindowTest;

namespace {

int FilesDisplayNever() { return 0; }

// Fixture for the tests below: a fresh temporary folder, a stub host that logs the calls it
// receives, and the container under test bound to that host. The tests drive m_Files, then compare
// the files on disk and the host's log and fields with what they expect.
class ProjectFilesContract : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed assertion here skips the test body, but TearDown still runs.
        ASSERT_TRUE(m_Dir.isValid());
        SetProgressDisplayQuery(&FilesDisplayNever);
        // These settings are process-wide, so TearDown sets them again, to fixed values and not to
        // those found here. The tests read the project back as ini text, and one of them patches
        // that text.
        MP_UI_SetProjectCompression(0);
        MP_UI_SetUndoSave(1);
        m_sPath = m_Dir.path() + "/work/a project.lumoraProject";
        m_sData = m_Dir.path() + "/work/a project.lumoradata";
        m_Files.setPath(m_sPath);
    }
    void TearDown() override {
        SetProgressDisplayQuery(nullptr);
        MP_UI_SetProjectCompression(1);
        MP_UI_SetUndoSave(1);
    }
    QStringList besideTheProject() const {
        // Hidden entries are listed too, so a leftover temporary or backup file shows up. QDir
        // sorts by name ignoring case by default, which puts "lumoradata" before "lumoraProject";
        // a case-sensitive order would swap them.
        return QDir(m_Dir.path() + "/work").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // The declaration order matters: the host's folder is built from m_Dir and the container takes
    // the host. Destruction runs in reverse, so the folder is removed last.
    QTemporaryDir m_Dir;
    CStubProjectHost m_Host{m_Dir.path() + "/settings/"};
    CProjectFiles m_Files{m_Host};
    QString m_sPath, m_sData;
};

}  // namespace

TEST_F(ProjectFilesContract, WriteTakesItsKeysAndUndoCopiesFromTheHostAndMarksTheProjectSaved) {
    // Three undo folders exist while the level is 1, so the copy has to take temp0 and temp1 and
    // stop before temp2.
    for (int i = 0; i < 3; ++i) WriteFile(m_Host.m_sSettingsFolder + QString::asprintf("temp%d/mark", i), "point");
    m_Host.m_iUndoLevel = 1;
    m_Host.m_bPostProcessing = true;
    m_Host.m_bVideoLoaded = true;
    m_Host.m_sVideoPath = "/videos/clip.mp4";
    m_Host.m_bModified = true;
    m_Files.setWritingUndoPoint(true);

    ASSERT_TRUE(m_Files.write()) << m_Files.lastError().toStdString();
    EXPECT_TRUE(m_Files.lastError().isEmpty());
    EXPECT_EQ(m_Files.saveMode(), 8);
    {
        QSettings file(m_sPath, QSettings::IniFormat);
        EXPECT_EQ(file.value("Version").toInt(), 300);
        EXPECT_EQ(file.value("SaveMode").toInt(), 8);
        EXPECT_TRUE(file.value("PostProcessing").toBool());
        EXPECT_TRUE(file.value("IsActualProjectUndo").toBool());
        EXPECT_TRUE(file.value("VideoIsLoaded").toBool());
        EXPECT_EQ(file.value("VideoFilePath").toString(), QString("/videos/clip.mp4"));
    }
    // Points 0..level go along, the one above the level does not.
    EXPECT_EQ(ReadFile(m_sData + "/temp0/mark"), QByteArray("point"));
    EXPECT_EQ(ReadFile(m_sData + "/temp1/mark"), QByteArray("point"));
    EXPECT_FALSE(QFileInfo::exists(m_sData + "/temp2"));
    EXPECT_EQ(QSettings(m_sData + "/timeline.ini", QSettings::IniFormat).value("undolevel").toInt(), 1);
    EXPECT_EQ(besideTheProject(), QStringList({"a project.lumoradata", "a project.lumoraProject"}));
    // The log holds the whole sequence: the modified flag is cleared first, then the title is
    // refreshed, with no other logged call.
    EXPECT_EQ(m_Host.m_Log, QStringList({"modified:0", "title"}));
    EXPECT_FALSE(m_Host.m_bModified);

    // Without undo saving the copies are neither written nor counted.
    MP_UI_SetUndoSave(0);
    m_Files.setWritingUndoPoint(false);
    ASSERT_TRUE(m_Files.write());
    EXPECT_FALSE(QSettings(m_sPath, QSettings::IniFormat).value("IsActualProjectUndo").toBool());
}

TEST_F(ProjectFilesContract, FailedWriteKeepsThePreviousProjectAndTellsTheHostNothing) {
    ASSERT_TRUE(m_Files.write());
    const QByteArray previous = ReadFile(m_sPath);
    // The host now differs from the saved project, so a write that got through would change the
    // bytes compared below.
    m_Host.m_sVideoPath = "/changed.mp4";
    for (const char* stage : {"participants", "undo", "swap-data", "swap-file"}) {
        SCOPED_TRACE(stage);
        m_Host.m_Log.clear();
        // Both are reset each round, because a successful write would clear the flag and log two
        // calls.
        m_Host.m_bModified = true;
        // The check refuses just the named stage and lets the others pass, so each round fails at
        // a different point. It stays installed until the next round replaces it.
        m_Files.setWriteCheck([stage](const QString& s) { return s != QLatin1String(stage); });
        EXPECT_FALSE(m_Files.write());
        EXPECT_TRUE(m_Files.lastError().startsWith("Dateifehler:")) << m_Files.lastError().toStdString();
        EXPECT_EQ(ReadFile(m_sPath), previous);
        // The two entries are the project and its data folder: a failed stage neither loses one
        // nor leaves a working file.
        EXPECT_EQ(besideTheProject().size(), 2);
        EXPECT_TRUE(m_Host.m_Log.isEmpty()) << m_Host.m_Log.join(", ").toStdString();
        EXPECT_TRUE(m_Host.m_bModified);
        EXPECT_EQ(m_Files.path(), m_sPath);
    }
}

TEST_F(ProjectFilesContract, ReaderRefusalsShowTheirBoxClearThePathAndKeepTheWork) {
    ASSERT_TRUE(m_Files.write());
    const QByteArray saved = ReadFile(m_sPath);
    struct Case {
        const char* what;
        const char* key;  // set to the value below; null: the data folder is removed
        // The long values probe the number range. 92233720368547758 fits a signed 64-bit integer,
        // and so does 100 times it, but not 1000 times it; 922337203685477580799 has 21 digits and
        // cannot be held at all.
        const char* value;
        // The expected host calls, joined with "|" in the order they were made.
        const char* log;
    } cases[] = {
        {"missing data folder", nullptr, nullptr, "incomplete:Projektdateien unvollständig.|title"},
        {"newer container", "Version", "999", "warning:Projektdateien sind nicht kompatibel."},
        {"newer program", "VersionMajor", "999", "warning:Projektversion ist nicht kompatibel."},
        // Values whose product overflowed the combined version and passed as an old one.
        {"major overflowing", "VersionMajor", "92233720368547758", "warning:Projektversion ist nicht kompatibel."},
        {"major beyond 64 bits", "VersionMajor", "922337203685477580799", "warning:Projektversion ist nicht kompatibel."},
        {"negative major", "VersionMajor", "-1", "warning:Projektversion ist nicht kompatibel."},
        {"minor out of range", "VersionMinor", "100", "warning:Projektversion ist nicht kompatibel."},
        {"build not a number", "VersionBuild", "3822x", "warning:Projektversion ist nicht kompatibel."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The key is raised in the text: a QSettings on the same path may answer from the cache of
        // the previous case's file when the rewrite keeps its size and time.
        QString text = QString::fromUtf8(saved);
        if (c.key) {
            // With (?m) the anchors match at each line, and the "=" right after the key keeps
            // "Version" from matching "VersionMajor=". The assertion below guards against a
            // missing key, where the replacement would silently change nothing.
            const QRegularExpression line(QStringLiteral("(?m)^%1=.*$").arg(QLatin1String(c.key)));
            ASSERT_TRUE(text.contains(line));
            text.replace(line, QStringLiteral("%1=%2").arg(QLatin1String(c.key), QLatin1String(c.value)));
        }
        WriteFile(m_sPath, text.toUtf8());
        // The first case removes the data folder, so it is recreated, empty, for the cases after
        // it.
        QDir().mkpath(m_sData);
        if (!c.key) QDir(m_sData).removeRecursively();
        m_Host.m_Log.clear();
        // A refused read clears the path, so each case has to set it again.
        m_Files.setPath(m_sPath);
        EXPECT_FALSE(m_Files.read());
        EXPECT_EQ(m_Host.m_Log.join("|"), QString::fromUtf8(c.log));
        EXPECT_TRUE(m_Files.path().isEmpty());
        EXPECT_FALSE(m_Files.lastError().isEmpty());
        // No series has reached the host, so the refusal came before that step.
        EXPECT_EQ(m_Host.m_pSeries, nullptr);
    }
}

TEST_F(ProjectFilesContract, ProjectWithoutExposuresStartsAnEmptyProjectAfterItsSteps) {
    m_Host.m_bVideoLoaded = true;
    m_Host.m_sVideoPath = "/videos/clip.mp4";
    ASSERT_TRUE(m_Files.write());
    {
        // The inner scope matters: the QSettings destructor writes the removal to disk before
        // read() opens the file.
        QSettings file(m_sPath, QSettings::IniFormat);
        file.remove("SaveMode");
    }
    // The host is emptied after the save, so the video state checked below can only come from the
    // file.
    m_Host.m_bVideoLoaded = false;
    m_Host.m_sVideoPath.clear();
    m_Host.m_Log.clear();
    EXPECT_TRUE(m_Files.read());
    EXPECT_EQ(m_Host.m_Log, QStringList({"video", "series", "operator", "empty"}));
    EXPECT_TRUE(m_Host.m_bVideoLoaded);
    EXPECT_EQ(m_Host.m_sVideoPath, QString("/videos/clip.mp4"));
    // A file without the key was written with the old save mode.
    EXPECT_EQ(m_Files.saveMode(), 3);
    EXPECT_TRUE(m_Files.lastError().isEmpty());
}

TEST_F(ProjectFilesContract, CopyKeepsThePathAndTheModifiedState) {
    const QString copy = m_Dir.path() + "/recovery/Recover.lumoraProject";
    m_Host.m_bModified = true;
    // The same target is tried with false first, which creates no file and makes no host call; the
    // results further down therefore belong to the second call.
    EXPECT_FALSE(m_Files.writeCopy(copy, false));
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_TRUE(m_Host.m_Log.isEmpty());

    EXPECT_TRUE(m_Files.writeCopy(copy, true));
    EXPECT_TRUE(QFileInfo(copy).isFile());
    // The project itself was not saved in this test, so a file here would mean the copy went to
    // the wrong path.
    EXPECT_FALSE(QFileInfo::exists(m_sPath));
    EXPECT_EQ(m_Files.path(), m_sPath);
    // Unlike write(), the copy leaves the flag set although it also ends with a title refresh.
    EXPECT_TRUE(m_Host.m_bModified);
    EXPECT_EQ(m_Host.m_Log.last(), "title");
}

TEST_F(ProjectFilesContract, CheckBeforeOpenKeepsOnlyARefusalAsTheLastError) {
    ASSERT_TRUE(m_Files.write());
    EXPECT_EQ(m_Files.checkBeforeOpen(m_sPath), QString());
    EXPECT_TRUE(m_Files.lastError().isEmpty());
    const QString missing = m_Dir.path() + "/none.lumoraProject";
    // An accepted project gives an empty string, a refused one the message, which lastError() then
    // repeats.
    EXPECT_EQ(m_Files.checkBeforeOpen(missing), QString::fromUtf8("Projektdateien unvollständig."));
    EXPECT_EQ(m_Files.lastError(), QString::fromUtf8("Projektdateien unvollständig."));
    // The refused open leaves the project path as it was.
    EXPECT_EQ(m_Files.path(), m_sPath);
}
