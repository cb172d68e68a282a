// The user's own presets in the presets dock: the numbering of new files, copy, delete and the
// exchange of two user presets, each with a file operation made to fail.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "docks/hdr_preset_groupbox.h"
#include "docks/hdr_presets_dock.h"
#include "gui_dialogs.h"
#include "postprocessing/pp_hooks.h"
#include "postprocessing/pp_postprocessing.h"
#include "postprocessing/presets/pp_user_presets.h"
#include "presets_test_host.h"
#include "recording_window_services.h"

namespace {

QByteArray UserPresetsText(const QString& category, const QString& name, int stamp = 1,
                           const char* kernel = "MP_calcPixelBasicTools") {
    return "[General]\nCategory=" + category.toUtf8() + "\nDisplayName=" + name.toUtf8() +
           "\nTimeStamp=" + QByteArray::number(stamp) + "\n\n[Operator_000000]\nKernel=" + kernel +
           "\nParameter_0\\eType=0\nParameter_0\\pfValues\\1\\uiValue=600\nParameter_0\\pfValues\\size=1\n"
           "bActive=true\neType=3\n";
}

void UserPresetsWrite(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

QByteArray UserPresetsRead(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class UserPresetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_System = m_Root.path() + "/program/settings/";
        m_User = HDRPresetsDockWidget::userSettingsPath();
        QDir(m_User).removeRecursively();
        QDir().mkpath(m_System);
        QDir().mkpath(m_User);
        m_Sources.systemFolder = m_System;
        m_Sources.userFolder = m_User;
        HDRPresetsDockWidget::setSourcesProvider([this] { return m_Sources; });
        HDRPresetsDockWidget::setMissingPresetsHandler([] {});
        PPResetHooks();
        GUI::SetMessageBoxRunner([this](QMessageBox& box) { m_Messages << box.text(); });
        UserPresetsWrite(m_System + "lumorapp_v3_a_lomo.ini", UserPresetsText("lomo", "Satt"));
        UserPresetsWrite(m_System + "lumorapp_v3_b_vintage.ini", UserPresetsText("vintage", "Braun"));
    }
    void TearDown() override {
        m_pDock.reset();
        PPUserPresets::SetFileOps({});
        GUI::SetMessageBoxRunner(nullptr);
        HDRPresetsDockWidget::setSourcesProvider({});
        HDRPresetsDockWidget::setMissingPresetsHandler({});
        PPResetHooks();
        QDir(m_User).removeRecursively();
    }

    HDRPresetsDockWidget* Build() {
        m_pDock = std::make_unique<HDRPresetsDockWidget>("Voreinstellungen", m_Host, m_Services);
        m_pDock->resize(m_pDock->width(), 900);
        QObject::connect(m_pDock.get(),
                         qOverload<CPostProcessing*, HDRPresetGroupBox*>(&HDRPresetsDockWidget::updatePostProcessing),
                         [this](CPostProcessing*, HDRPresetGroupBox* tile) {
                             m_Applied.push_back(tile);
                             tile->m_bCalculated = true;
                         });
        return m_pDock.get();
    }

    HDRPresetGroupBox* Tile(const QString& fileName) const {
        for (int i = 0; i < m_pDock->presetGroupBoxCount(); ++i)
            if (m_pDock->presetGroupBox(i)->postProcessing()->filePath().endsWith("/" + fileName))
                return m_pDock->presetGroupBox(i);
        return nullptr;
    }
    QStringList CheckedCaptions() const {
        QStringList captions;
        for (int i = 0; i < m_pDock->m_apFilterButtons.size(); ++i)
            if (m_pDock->m_apFilterButtons[i]->isChecked()) captions << m_pDock->m_slCaptions[i];
        return captions;
    }
    QStringList UserFiles() const {
        return QDir(m_User).entryList({"lumorapp_vu_*.ini"}, QDir::Files, QDir::Name);
    }

    QTemporaryDir m_Root;
    QString m_System, m_User;
    SPresetSources m_Sources;
    DockTest::CPresetsTestHost m_Host;
    DockTest::CRecordingWindowServices m_Services;
    std::unique_ptr<HDRPresetsDockWidget> m_pDock;
    std::vector<HDRPresetGroupBox*> m_Applied;
    QStringList m_Messages;
};

}  // namespace

// The next number is one above the highest numbered file; gaps stay, other names count for
// nothing, and an existing path of that name (even a folder) is never reused.
TEST_F(UserPresetsTest, NextNumberFollowsTheHighestNumberedFile) {
    struct SNumberCase {
        QStringList files;
        QStringList folders;
        const char* expected;
    };
    const SNumberCase cases[] = {
        {{}, {}, "lumorapp_vu_000000.ini"},
        {{"lumorapp_vu_000000.ini", "lumorapp_vu_000001.ini", "lumorapp_vu_000003.ini", "lumorapp_vu_000004.ini"},
         {},
         "lumorapp_vu_000005.ini"},
        {{"lumorapp_vu_000000.ini", "lumorapp_vu_000004.ini", "lumorapp_vu_zzz.ini", "lumorapp_vu_000009x.ini"},
         {},
         "lumorapp_vu_000005.ini"},
        {{"lumorapp_vu_abc.ini"}, {}, "lumorapp_vu_000000.ini"},
        {{"lumorapp_vu_000041.ini", "lumorapp_v3_x.ini", "temp.ini"}, {"lumorapp_vu_000042.ini"},
         "lumorapp_vu_000043.ini"},
        {{"lumorapp_vu_1234567.ini"}, {}, "lumorapp_vu_1234568.ini"},
    };
    for (const SNumberCase& c : cases) {
        QDir(m_User).removeRecursively();
        QDir().mkpath(m_User);
        for (const QString& f : c.files) UserPresetsWrite(m_User + f, UserPresetsText("user", f));
        for (const QString& d : c.folders) QDir().mkpath(m_User + d);
        EXPECT_EQ(PPUserPresets::NextUserPresetPath(m_User), m_User + c.expected) << c.files.join(",").toStdString();
    }
    // Through the dock: 000000 to 000004 with 000002 deleted gives 000005.
    QDir(m_User).removeRecursively();
    for (int i = 0; i < 5; ++i) UserPresetsWrite(m_User + PPUserPresets::UserPresetFileName(i), UserPresetsText("user", "U"));
    Build();
    m_pDock->deletePresetClicked(Tile("lumorapp_vu_000002.ini"));
    EXPECT_FALSE(QFileInfo::exists(m_User + "lumorapp_vu_000002.ini"));
    EXPECT_EQ(m_pDock->createNewPresetFilePath(), m_User + "lumorapp_vu_000005.ini");
}

// A copy of a system preset becomes the next user preset with the given name and category
// "user", a new time stamp, shown under "Benutzer", applied and highlighted; the scratch file is
// gone. From "Vintage" the view switches to "Benutzer" and only the copy is applied.
TEST_F(UserPresetsTest, CopyWritesTheNextUserPresetAndShowsIt) {
    UserPresetsWrite(m_User + "lumorapp_vu_000003.ini", UserPresetsText("user", "Alt"));
    Build();
    m_pDock->show();
    m_pDock->m_apFilterButtons[4]->click();  // Vintage
    m_Applied.clear();
    HDRPresetGroupBox* source = Tile("lumorapp_v3_b_vintage.ini");
    const QByteArray systemBefore = UserPresetsRead(source->postProcessing()->filePath());
    m_pDock->copyPresetClicked(source, "Meine Kopie");

    EXPECT_EQ(UserFiles(), QStringList({"lumorapp_vu_000003.ini", "lumorapp_vu_000004.ini"}));
    EXPECT_FALSE(QFileInfo::exists(m_User + "temp.ini"));
    EXPECT_EQ(UserPresetsRead(source->postProcessing()->filePath()), systemBefore);
    QSettings copy(m_User + "lumorapp_vu_000004.ini", QSettings::IniFormat);
    EXPECT_EQ(copy.value("DisplayName").toString(), "Meine Kopie");
    EXPECT_EQ(copy.value("Category").toString(), "user");
    EXPECT_GT(copy.value("TimeStamp").toInt(), 1000000000);
    EXPECT_EQ(copy.value("TimeStamp").toInt(), source->postProcessing()->m_iTimeStamp);

    HDRPresetGroupBox* tile = Tile("lumorapp_vu_000004.ini");
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(tile->m_bUser);
    EXPECT_EQ(m_pDock->presetGroupBox(m_pDock->presetGroupBoxCount() - 1), tile);
    EXPECT_EQ(CheckedCaptions(), QStringList({"Benutzer"}));
    ASSERT_EQ(m_Applied.size(), 1u);
    EXPECT_EQ(m_Applied[0], tile);
    EXPECT_TRUE(tile->isHighlighted());
    EXPECT_EQ(m_pDock->selectedPresetGroupBox(), tile);
    EXPECT_TRUE(m_Messages.isEmpty());

    // With "Alle" checked a copy keeps "Alle".
    m_pDock->m_apFilterButtons[0]->click();
    m_pDock->copyPresetClicked(Tile("lumorapp_v3_a_lomo.ini"), "Zweite");
    EXPECT_EQ(CheckedCaptions(), QStringList({"Alle"}));
    EXPECT_TRUE(Tile("lumorapp_vu_000005.ini"));
}

// A copy whose rename or scratch write fails leaves no file and no tile, and says so.
TEST_F(UserPresetsTest, FailedCopyLeavesNothingAndIsReported) {
    Build();
    const int tiles = m_pDock->presetGroupBoxCount();
    struct SCopyFailure {
        const char* name;
        bool failRename;
        bool blockScratch;  // a folder where the scratch file should go
    };
    const SCopyFailure cases[] = {{"rename", true, false}, {"scratch", false, true}};
    for (const SCopyFailure& c : cases) {
        m_Messages.clear();
        PPUserPresets::SFileOps ops;
        if (c.failRename) ops.rename = [](const QString&, const QString&) { return false; };
        PPUserPresets::SetFileOps(ops);
        if (c.blockScratch) QDir().mkpath(m_User + "temp.ini");
        m_pDock->copyPresetClicked(Tile("lumorapp_v3_a_lomo.ini"), "X");
        EXPECT_TRUE(UserFiles().isEmpty()) << c.name;
        EXPECT_EQ(m_pDock->presetGroupBoxCount(), tiles) << c.name;
        EXPECT_EQ(m_Messages.size(), 1) << c.name;
        if (!c.blockScratch) {
            EXPECT_FALSE(QFileInfo::exists(m_User + "temp.ini")) << c.name;
        }
        QDir(m_User + "temp.ini").removeRecursively();
        PPUserPresets::SetFileOps({});
    }
}

// Delete: the file and the tile go together; a file that cannot be removed keeps its tile.
// The last user preset under "Benutzer" and a highlighted tile choose a new view or selection.
TEST_F(UserPresetsTest, DeleteRemovesFileAndTileOrReportsAndKeepsBoth) {
    UserPresetsWrite(m_User + "lumorapp_vu_000000.ini", UserPresetsText("user", "Eins"));
    UserPresetsWrite(m_User + "lumorapp_vu_000001.ini", UserPresetsText("user", "Zwei"));
    Build();
    m_pDock->show();

    PPUserPresets::SFileOps failing;
    failing.remove = [](const QString&) { return false; };
    PPUserPresets::SetFileOps(failing);
    m_pDock->deletePresetClicked(Tile("lumorapp_vu_000000.ini"));
    EXPECT_TRUE(QFileInfo::exists(m_User + "lumorapp_vu_000000.ini"));
    EXPECT_TRUE(Tile("lumorapp_vu_000000.ini"));
    EXPECT_EQ(m_Messages.size(), 1);
    PPUserPresets::SetFileOps({});

    m_pDock->m_apFilterButtons[1]->click();  // Benutzer: applies and highlights "Eins"
    ASSERT_EQ(m_pDock->selectedPresetGroupBox(), Tile("lumorapp_vu_000000.ini"));
    m_Applied.clear();
    m_pDock->deletePresetClicked(Tile("lumorapp_vu_000000.ini"));
    EXPECT_FALSE(QFileInfo::exists(m_User + "lumorapp_vu_000000.ini"));
    EXPECT_EQ(Tile("lumorapp_vu_000000.ini"), nullptr);
    // The highlighted tile went: the first shown one is selected and applied.
    ASSERT_EQ(m_Applied.size(), 1u);
    EXPECT_EQ(m_Applied[0], Tile("lumorapp_vu_000001.ini"));
    EXPECT_EQ(CheckedCaptions(), QStringList({"Benutzer"}));
    // The last user preset: "Benutzer" is empty, "Alle" shows.
    m_pDock->deletePresetClicked(Tile("lumorapp_vu_000001.ini"));
    EXPECT_EQ(CheckedCaptions(), QStringList({"Alle"}));
    EXPECT_TRUE(UserFiles().isEmpty());
    EXPECT_EQ(m_pDock->presetGroupBoxCount(), 2);
    EXPECT_EQ(m_Messages.size(), 1);
}

// A move exchanges the contents of two user preset files (names stay), so the order holds after
// the next start; it never touches a system preset, and a failed replacement changes no file.
TEST_F(UserPresetsTest, MovesExchangeOnlyUserPresetsAndSurviveAFailure) {
    UserPresetsWrite(m_System + "lumorapp_v3_c_user.ini", UserPresetsText("user", "System als Benutzer"));
    UserPresetsWrite(m_User + "lumorapp_vu_000000.ini", UserPresetsText("user", "Eins", 11));
    UserPresetsWrite(m_User + "lumorapp_vu_000001.ini", UserPresetsText("user", "Zwei", 22));
    Build();
    const QString systemPath = m_System + "lumorapp_v3_c_user.ini";
    const QByteArray systemBefore = UserPresetsRead(systemPath);
    HDRPresetGroupBox* one = Tile("lumorapp_vu_000000.ini");
    HDRPresetGroupBox* two = Tile("lumorapp_vu_000001.ini");

    struct SMoveCase {
        const char* name;
        HDRPresetGroupBox* tile;
        bool up;
        bool exchanged;
    };
    // Up of the first user preset: its neighbour is a system preset of the same category.
    const SMoveCase cases[] = {
        {"first up", one, true, false},
        {"last down", two, false, false},
        {"system down", nullptr, false, false},
    };
    for (const SMoveCase& c : cases) {
        HDRPresetGroupBox* tile = c.tile ? c.tile : Tile("lumorapp_v3_c_user.ini");
        if (c.up)
            m_pDock->movePresetUpClicked(tile);
        else
            m_pDock->movePresetDownClicked(tile);
        EXPECT_EQ(UserPresetsRead(systemPath), systemBefore) << c.name;
        EXPECT_EQ(QSettings(m_User + "lumorapp_vu_000000.ini", QSettings::IniFormat).value("DisplayName").toString(),
                  "Eins")
            << c.name;
    }

    // A failed replacement: both files as they were, the order unchanged, reported.
    PPUserPresets::SFileOps failing;
    int replaces = 0;
    failing.replace = [&replaces](const QString& from, const QString& to) {
        if (++replaces == 2) return false;
        return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
    };
    PPUserPresets::SetFileOps(failing);
    m_pDock->movePresetDownClicked(one);
    PPUserPresets::SetFileOps({});
    EXPECT_EQ(m_Messages.size(), 1);
    EXPECT_EQ(QSettings(m_User + "lumorapp_vu_000000.ini", QSettings::IniFormat).value("DisplayName").toString(), "Eins");
    EXPECT_EQ(QSettings(m_User + "lumorapp_vu_000001.ini", QSettings::IniFormat).value("DisplayName").toString(), "Zwei");
    EXPECT_EQ(Tile("lumorapp_vu_000000.ini"), one);
    EXPECT_EQ(UserFiles(), QStringList({"lumorapp_vu_000000.ini", "lumorapp_vu_000001.ini"}));
    EXPECT_FALSE(QDir(m_User).entryList({"*.move"}, QDir::Files).size());

    // Down of "Eins": the two files exchange contents and the tiles their places.
    const auto& tiles = m_pDock->m_vPresetGroupBoxes;
    const int before = int(std::find(tiles.begin(), tiles.end(), one) - tiles.begin());
    m_pDock->movePresetDownClicked(one);
    EXPECT_EQ(m_pDock->presetGroupBox(before), two);
    EXPECT_EQ(m_pDock->presetGroupBox(before + 1), one);
    EXPECT_EQ(one->postProcessing()->filePath(), m_User + "lumorapp_vu_000001.ini");
    EXPECT_EQ(QSettings(m_User + "lumorapp_vu_000000.ini", QSettings::IniFormat).value("DisplayName").toString(), "Zwei");
    EXPECT_EQ(QSettings(m_User + "lumorapp_vu_000001.ini", QSettings::IniFormat).value("DisplayName").toString(), "Eins");
    EXPECT_EQ(QSettings(m_User + "lumorapp_vu_000001.ini", QSettings::IniFormat).value("TimeStamp").toInt(), 11);
    EXPECT_EQ(UserPresetsRead(systemPath), systemBefore);
    // A new dock lists them in the new order.
    m_pDock.reset();
    Build();
    EXPECT_EQ(Tile("lumorapp_vu_000000.ini")->postProcessing()->displayName(), "Zwei");
    EXPECT_EQ(m_Messages.size(), 1);
}
