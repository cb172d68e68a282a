// Damaged, hostile and oversized settings files: every value is checked, a bad one takes its
// default with a log line, the repaired file is written back whole without unknown keys, and a
// file past the size bound is set aside as "<name>.damaged".
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <random>

#include "app/checked_ini.h"
#include "app/settings_notices.h"
#include "hostile_corpus.h"
#include "mainwindow/hdr_main_window.h"
#include "mainwindow/hdr_statistic.h"
#include "mainwindow_test_env.h"

using namespace MainWindowTest;

namespace {

class SettingsChecks : public ::testing::Test {
protected:
    void SetUp() override { ClearSettingsFolder(); }
};

QString Settings(const char* name) { return SettingsFolder() + name; }

QByteArray RandomBytes(int size, unsigned seed) {
    std::mt19937 random(seed);
    QByteArray bytes(size, '\0');
    for (char& c : bytes) c = char(random() & 0xFF);
    return bytes;
}

// Each bad value of "stylecode.ini" takes its default with a log line; the file is repaired.
TEST_F(SettingsChecks, StyleValuesAreCheckedAndTheFileRepaired) {
    const QString longName(20000, 'F');
    const struct {
        const char* line;
        const char* logged;
        int code, color, fontSize;
        QString family;
    } rows[] = {
        {"stylecolor=notanumber", "stylecolor=notanumber not a number", 0, 0x5D564F, 0, ""},
        {"stylecolor=16777216", "stylecolor=16777216 out of range", 0, 0x5D564F, 0, ""},
        {"stylefontsize=99999", "stylefontsize=99999 out of range", 0, 0, 2, ""},
        {"stylecode=-2147483648", "stylecode=-2147483648 out of range", 99, 0, 0, ""},
        {"stylecode=42", "stylecode=42 unknown, using 99", 99, 0, 0, ""},
        {"stylecode=4\nstylecolor=0x123456\nstylefontsize=1\nstylefontfamily=DejaVu Sans", nullptr, 4, 0x123456, 1,
         "DejaVu Sans"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        WriteFile(Settings("stylecode.ini"), QByteArray("[General]\n") + row.line + "\nunknownkey=1\n");
        std::string log;
        auto window = NewMainWindow(&log);
        if (row.logged) {
            EXPECT_NE(log.find(row.logged), std::string::npos) << log;
        }
        EXPECT_EQ(window->styleSettings().code, row.code);
        EXPECT_EQ(window->styleSettings().color, row.color);
        EXPECT_EQ(window->styleSettings().fontSize, row.fontSize);
        EXPECT_EQ(window->styleSettings().fontFamily, row.family);
        window.reset();
        const QByteArray written = ReadFile(Settings("stylecode.ini"));
        EXPECT_FALSE(written.contains("unknownkey")) << written.toStdString();
        if (row.logged) {
            EXPECT_FALSE(written.contains(QByteArray(row.line).split('=').last())) << written.toStdString();
        }
    }

    // A 20,000-character font name is not taken, and not written back.
    WriteFile(Settings("stylecode.ini"), "[General]\nstylecode=99\nstylefontfamily=" + longName.toUtf8() + "\n");
    std::string log;
    auto window = NewMainWindow(&log);
    EXPECT_NE(log.find("stylefontfamily longer than 64 characters"), std::string::npos) << log;
    EXPECT_TRUE(window->styleSettings().fontFamily.isEmpty());
    window->storeStyleSettings(99, 0x102030, false, 2, longName);
    EXPECT_LT(QFileInfo(Settings("stylecode.ini")).size(), 1000);
}

// Statistics: garbage counts start at 0 with a log line, an oversized file is set aside, and
// neither slows the start down.
TEST_F(SettingsChecks, StatisticFileOfGarbageOrHugeSizeIsRepaired) {
    const struct {
        const char* name;
        QByteArray content;
        const char* logged;
        int setAside;  // -1: either
    } rows[] = {
        {"wrong types", "[General]\nm_iProgramStarted=many\nm_iSingleImagesLoaded=-5\nm_iWindowsResetted=7\n",
         "m_iProgramStarted=many not a number", 0},
        {"random bytes", RandomBytes(4096, 7), "HDRStatistic::Load() -> ", -1},
        {"2 MB", "[General]\nm_iProgramStarted=41\n" + QByteArray(2 * 1024 * 1024, 'x'), "set aside as statistic.ini.damaged",
         1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ClearSettingsFolder();
        QFile::remove(Settings("statistic.ini.damaged"));
        WriteFile(Settings("statistic.ini"), row.content);
        std::string log;
        QElapsedTimer timer;
        timer.start();
        auto window = NewMainWindow(&log);
        EXPECT_LT(timer.elapsed(), 10000);
        EXPECT_NE(log.find(row.logged), std::string::npos) << log;
        if (row.setAside >= 0) {
            EXPECT_EQ(QFile::exists(Settings("statistic.ini.damaged")), row.setAside == 1);
        }
        EXPECT_GE(window->usageStatistic()->m_iProgramStarted, 1);

        window.reset();
        EXPECT_LT(QFileInfo(Settings("statistic.ini")).size(), 8192);
        EXPECT_EQ(QSettings(Settings("statistic.ini"), QSettings::IniFormat).status(), QSettings::NoError);
    }
    // The valid count of the first row survives its damaged neighbours.
    ClearSettingsFolder();
    WriteFile(Settings("statistic.ini"), "[General]\nm_iWindowsResetted=7\nm_iProgramStarted=x\n");
    auto window = NewMainWindow();
    EXPECT_EQ(window->usageStatistic()->m_iWindowsResetted, 7);
}

// A saved window state that does not check out gives the default layout, never a crash; one
// the program saved itself is restored; dock sizes out of range are ignored.
TEST_F(SettingsChecks, WindowStateIsCheckedBeforeItIsRestored) {
    std::string log;
    auto window = NewMainWindow();
    window->resize(1500, 900);
    CloseAndDestroy(window);
    QByteArray saved = ReadFile(Settings("window.ini"));
    ASSERT_TRUE(saved.contains("statecheck"));
    window = NewMainWindow(&log);
    EXPECT_EQ(window->size(), QSize(1500, 900));
    EXPECT_EQ(log.find("does not check out"), std::string::npos) << log;
    window.reset();

    // The same file with a state that does not match its checksum.
    const qsizetype at = saved.indexOf("statecheck=") + 11;
    ASSERT_GT(at, 11);
    saved[at] = saved[at] == 'a' ? 'b' : 'a';
    saved.replace("presetsdock\\width=", "presetsdock\\width=99999");
    saved.replace("[presetsdock]\nheight=", "[presetsdock]\nheight=99999");
    WriteFile(Settings("window.ini"), saved);
    window = NewMainWindow(&log);
    EXPECT_NE(log.find("the saved window state does not check out, using the default layout"), std::string::npos)
        << log;
    window.reset();

    // The shared file that crashed the state restore at every start.
    if (!Hostile::FixtureFolder().isEmpty()) {
        ClearSettingsFolder();
        WriteFile(Settings("window.ini"), Hostile::ReadFile(Hostile::Fixture("crash-restoreState-window.ini")));
        window = NewMainWindow(&log);
        EXPECT_TRUE(log.find("does not check out") != std::string::npos ||
                    log.find("window.ini unreadable, using defaults") != std::string::npos)
            << log;
        CloseAndDestroy(window);
        window = NewMainWindow(&log);
        EXPECT_EQ(log.find("does not check out"), std::string::npos) << log;
    }
}

// A window state whose restore did not return (the marker written before it is still there, as
// after a crash inside it) is never restored again: it is dropped with a log line, the marker goes,
// and the next state the program saves is restored as usual.
TEST_F(SettingsChecks, AWindowStateWhoseRestoreDidNotFinishIsDropped) {
    const QString marker = Settings("window.ini.restoring");
    auto window = NewMainWindow();
    window->resize(1500, 900);
    CloseAndDestroy(window);
    ASSERT_TRUE(ReadFile(Settings("window.ini")).contains("statecheck"));
    window = NewMainWindow();
    EXPECT_EQ(window->size(), QSize(1500, 900));
    EXPECT_FALSE(QFile::exists(marker));  // a restore that returned leaves no marker
    window.reset();

    WriteFile(marker, "");
    std::string log;
    window = NewMainWindow(&log);
    EXPECT_NE(window->size(), QSize(1500, 900));
    EXPECT_NE(log.find("restoring the saved window state did not finish at the last start, using the default layout"),
              std::string::npos)
        << log;
    EXPECT_FALSE(QFile::exists(marker));
    EXPECT_TRUE(QSettings(Settings("window.ini"), QSettings::IniFormat).value("window/state").toByteArray().isEmpty());
    window->resize(1400, 800);
    CloseAndDestroy(window);

    window = NewMainWindow(&log);
    EXPECT_EQ(window->size(), QSize(1400, 800));
    EXPECT_EQ(log.find("did not finish"), std::string::npos) << log;
}

// An options file far beyond any real one (a 150 MB file delayed the window by 43 s) or one that
// cannot be parsed is set aside whole before it is read; the options start from their defaults,
// and the user is told once.
TEST_F(SettingsChecks, AnOversizedOrDamagedOptionsFileIsSetAsideAndToldOnce) {
    const struct {
        const char* what;
        QByteArray content;
    } cases[] = {
        {"20 MB", "[external]\nsaveformat=1\n[padding]\ntext=" + QByteArray(20 << 20, 'x') + "\n"},
        {"damaged", "[external\nsaveformat=\"1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClearSettingsFolder();
        SettingsNotices::Reset();
        WriteFile(Settings("options.ini"), c.content);
        std::string log;
        auto window = NewMainWindow(&log);
        EXPECT_EQ(QFileInfo(Settings("options.ini.damaged")).size(), c.content.size());
        EXPECT_TRUE(QFileInfo(Settings("options.ini")).isFile());  // the defaults, written anew
        EXPECT_LT(QFileInfo(Settings("options.ini")).size(), CheckedIni::kMaxBytes);
        const QStringList told = SettingsNotices::TakePending();
        ASSERT_EQ(told.size(), 1) << told.join('\n').toStdString();
        EXPECT_TRUE(told[0].contains("options.ini")) << told[0].toStdString();
        window.reset();
    }
    SettingsNotices::Reset();
}

// Files of the product family with out-of-range numbers are refused, at once.
TEST_F(SettingsChecks, FamilyFilesWithOutOfRangeNumbersAreRefused) {
    const QString folder = QDir::homePath() + "/QuorvaneData/";
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const QString program = QDir::homePath() + "/family-programs";
    QDir().mkpath(program);
    WriteFile(program + "/Sibling", "#!/bin/sh\n");
    QFile::setPermissions(program + "/Sibling", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray sibling = "[General]\nApplication=Sibling\nPath=" + program.toUtf8() + "\nDisplay_Name=Sibling\n";
    WriteFile(folder + "huge.ini", sibling + "Version_Family=2147483647\nVersion_Version=0\n");
    WriteFile(folder + "negative.ini", sibling + "Version_Family=-4\nVersion_Version=1\n");
    WriteFile(folder + "version.ini", sibling + "Version_Family=1\nVersion_Version=99999\n");
    WriteFile(folder + "good.ini", sibling + "Version_Family=3\nVersion_Version=2\n");
    if (!Hostile::FixtureFolder().isEmpty()) QFile::copy(Hostile::Fixture("family-ini/product.ini"), folder + "product.ini");

    std::string log;
    QElapsedTimer timer;
    timer.start();
    auto window = NewMainWindow(&log);
    EXPECT_LT(timer.elapsed(), 10000);
    for (const char* file : {"huge.ini", "negative.ini", "version.ini"})
        EXPECT_NE(log.find(std::string(file) + " refused"), std::string::npos) << file << "\n" << log;
    EXPECT_EQ(window->siblingPrograms().displayNames, QStringList{"Sibling"});
    window.reset();
    QDir(folder).removeRecursively();
}

// The reader itself: types, ranges, lengths, unknown keys and the size bound.
TEST(CheckedIniTest, ValuesAreCheckedAndWrittenBackWhole) {
    QTemporaryDir dir;
    const QString path = dir.filePath("values.ini");
    WriteFile(path, "[General]\nnumber=12\nbad=12abc\nhex=0x10\nflag=yes\ntext=hello\nstray=1\n[group]\nwide=70000\n");
    CheckedIni ini(path, "test");
    EXPECT_EQ(ini.Int("number", 5, 0, 100), 12);
    EXPECT_EQ(ini.Int("bad", 5, 0, 100), 5);
    EXPECT_EQ(ini.Int("hex", 5, 0, 100), 16);
    EXPECT_EQ(ini.Int("group/wide", 5, 0, 65535), 5);
    EXPECT_EQ(ini.Int("missing", 9, 0, 100), 9);
    EXPECT_TRUE(ini.Bool("flag", true));
    EXPECT_EQ(ini.String("text", "x", 3), "x");
    EXPECT_TRUE(ini.NeedsWriteBack());
    ini.RepairIfNeeded();
    const QByteArray written = ReadFile(path);
    EXPECT_FALSE(written.contains("stray"));
    EXPECT_FALSE(written.contains("12abc"));
    EXPECT_TRUE(written.contains("number=12"));
    EXPECT_FALSE(QFile::exists(path + ".writing"));
    CheckedIni again(path, "test");
    EXPECT_EQ(again.Int("bad", 0, 0, 100), 5);

    WriteFile(path, QByteArray(CheckedIni::kMaxBytes + 1, 'a'));
    CheckedIni huge(path, "test");
    EXPECT_FALSE(huge.Contains("a"));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(QFileInfo(path + ".damaged").size(), CheckedIni::kMaxBytes + 1);

    const QString folderLike = dir.filePath("folder.ini");
    QDir().mkpath(folderLike);
    CheckedIni folder(folderLike, "test");
    EXPECT_FALSE(folder.Exists());
}

}  // namespace
