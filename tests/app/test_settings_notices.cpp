// What the user is told about the settings files: a file set aside (defaults used) and a folder
// that cannot be written, each kind once per run, naming the files.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include "app/checked_ini.h"
#include "app/settings_notices.h"

namespace {

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

}  // namespace

// An oversized or unparseable settings file is renamed, never deleted, before QSettings reads
// it; a sound one is left as it is. The user is told once, naming every file set aside.
TEST(SettingsNotices, FilesSetAsideAreToldOnceByName) {
    SettingsNotices::Reset();
    QTemporaryDir dir;
    const QByteArray oversized = "[General]\nkey=" + QByteArray(int(CheckedIni::kMaxBytes), 'x') + "\n";
    const QByteArray damaged = "[General\nlocale=\"fr\n";
    const QByteArray sound = "[General]\nlocale=fr_FR\n";
    const struct {
        const char* name;
        QByteArray content;
        bool setAside;
    } cases[] = {{"options.ini", oversized, true}, {"language.ini", damaged, true}, {"plugin.ini", sound, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(c.name);
        WriteBytes(path, c.content);
        CheckedIni::Screen(path, "test");
        EXPECT_EQ(QFileInfo::exists(path), !c.setAside);
        QFile aside(path + ".damaged");
        EXPECT_EQ(aside.exists(), c.setAside);
        if (c.setAside) {
            ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
            EXPECT_EQ(aside.readAll(), c.content);
        }
    }
    const QStringList pending = SettingsNotices::TakePending();
    ASSERT_EQ(pending.size(), 1);
    EXPECT_TRUE(pending[0].contains("options.ini") && pending[0].contains("language.ini")) << pending[0].toStdString();
    EXPECT_FALSE(pending[0].contains("plugin.ini"));

    // Once told, another file set aside in the same run is logged, not told again.
    WriteBytes(dir.filePath("oem.ini"), damaged);
    CheckedIni::Screen(dir.filePath("oem.ini"), "test");
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("oem.ini.damaged")));
    EXPECT_TRUE(SettingsNotices::TakePending().isEmpty());
    SettingsNotices::Reset();
}

// A settings folder that cannot be written is told once, whether found at start-up or by a
// settings file that could not be written.
TEST(SettingsNotices, AFolderThatCannotBeWrittenIsToldOnce) {
    SettingsNotices::Reset();
    QTemporaryDir dir;
    EXPECT_TRUE(SettingsNotices::CheckFolderWritable(dir.path()));
    EXPECT_TRUE(SettingsNotices::TakePending().isEmpty());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());  // the probe is gone

    // A "folder" that is a file cannot hold files, whoever runs the program (root included).
    const QString blocked = dir.filePath("Lumora 4 Pro");
    WriteBytes(blocked, "not a folder");
    EXPECT_FALSE(SettingsNotices::CheckFolderWritable(blocked));
    EXPECT_FALSE(CheckedIni::WriteValues(blocked + "/options.ini", {{"key", 1}}));
    QStringList pending = SettingsNotices::TakePending();
    ASSERT_EQ(pending.size(), 1);
    EXPECT_TRUE(pending[0].contains(QDir::toNativeSeparators(blocked))) << pending[0].toStdString();
    EXPECT_FALSE(CheckedIni::WriteValues(blocked + "/window.ini", {{"key", 1}}));
    EXPECT_TRUE(SettingsNotices::TakePending().isEmpty());
    SettingsNotices::Reset();
}
