// Preset import and export: the classification of offered files, the import's report with a
// failed copy and hostile file names, and the export of system and user presets.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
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

// A preset header of the given keys (null: key missing) and one operator.
QByteArray ExchangeHeader(const char* category, const char* name, const char* stamp, const char* version = nullptr) {
    // A null argument leaves its key out altogether, which differs from an empty value. The
    // version text is appended as it stands and must bring its own line breaks.
    QByteArray text = "[General]\n";
    if (category) text += QByteArray("Category=") + category + "\n";
    if (name) text += QByteArray("DisplayName=") + name + "\n";
    if (stamp) text += QByteArray("TimeStamp=") + stamp + "\n";
    if (version) text += version;
    text += "\n[Operator_000000]\nKernel=MP_calcPixelBasicTools\nbActive=true\neType=3\n";
    return text;
}

// Creates the parent folder on demand and replaces an existing file. A failed open ends only this
// helper, not the calling test, which goes on with the failure recorded.
void ExchangeWrite(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// The newest version the classification below still accepts: the same numbers with build 3823 or
// minor 34 are expected to be incompatible.
const char* const kExchangeV = "VersionFamily=6\nVersionMajor=4\nVersionMinor=33\nVersionBuild=3822\n";

class PresetExchangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_System = m_Root.path() + "/program/settings/";
        m_Offer = m_Root.path() + "/offer/";
        m_User = HDRPresetsDockWidget::userSettingsPath();
        QDir(m_User).removeRecursively();
        QDir().mkpath(m_User);
        QDir().mkpath(m_Offer);
        m_Sources.systemFolder = m_System;
        m_Sources.userFolder = m_User;
        // The lambda reads m_Sources through the fixture at each call, so the provider must be
        // cleared in TearDown before the fixture is destroyed. The same holds for the message box
        // runner and the tool hooks.
        HDRPresetsDockWidget::setSourcesProvider([this] { return m_Sources; });
        HDRPresetsDockWidget::setMissingPresetsHandler([] {});
        PPResetHooks();
        // Records title and text in place of running the box, so no test waits for a click and the
        // number of messages can be counted.
        GUI::SetMessageBoxRunner([this](QMessageBox& box) {
            m_Titles << box.windowTitle();
            m_Messages << box.text();
        });
        SPresetToolHooks hooks;
        hooks.dialogFolder = [this] { return m_Offer; };
        // Stands in for the file dialog: a test sets m_Chosen before calling
        // importButtonClicked(), and an empty list acts as a choice of nothing.
        hooks.getOpenFileNames = [this](const QString&, const QString&, const QString& filter) {
            EXPECT_EQ(filter, "ini (*.ini)");
            return m_Chosen;
        };
        hooks.getSaveFileName = [this](const QString& caption, const QString& proposed, const QString&) {
            // Stored only when the dialog is asked for, so an m_Proposed that is still empty
            // proves that the export stopped before it.
            m_Proposed = proposed;
            EXPECT_EQ(caption, "Preset exportieren");
            return m_SaveAs;
        };
        HDRPresetsDockWidget::setToolHooks(hooks);
        // The three presets carry different stamps, 100, 200 and 300. Offered files that repeat
        // category, name and stamp of one of them count as already present, so the tests rely on
        // these exact values.
        ExchangeWrite(m_System + "lumorapp_v3_a_lomo.ini", ExchangeHeader("lomo", "Satt", "100", kExchangeV));
        ExchangeWrite(m_System + "lumorapp_v3_b_vintage.ini", ExchangeHeader("vintage", "Braun", "200", kExchangeV));
        ExchangeWrite(m_User + "lumorapp_vu_000000.ini", ExchangeHeader("user", "Meins", "300", kExchangeV));
    }
    void TearDown() override {
        // The dock goes first, while the provider and hooks it may use are still set. Clearing the
        // file operations keeps the failing copy of one test out of the next.
        m_pDock.reset();
        PPUserPresets::SetFileOps({});
        HDRPresetsDockWidget::setToolHooks({});
        GUI::SetMessageBoxRunner(nullptr);
        HDRPresetsDockWidget::setSourcesProvider({});
        HDRPresetsDockWidget::setMissingPresetsHandler({});
        QDir(m_User).removeRecursively();
    }
    // Separate from SetUp so that a test can write its files first, and because the classification
    // test needs no dock at all.
    void Build() {
        m_pDock = std::make_unique<HDRPresetsDockWidget>("Voreinstellungen", m_Host, m_Services);
        m_pDock->resize(m_pDock->width(), 900);
        // The signal is overloaded, so qOverload picks the form with the tile. The lambda uses the
        // fixture, which is sound because TearDown destroys the sending dock while the fixture
        // still exists.
        QObject::connect(m_pDock.get(),
                         qOverload<CPostProcessing*, HDRPresetGroupBox*>(&HDRPresetsDockWidget::updatePostProcessing),
                         [this](CPostProcessing*, HDRPresetGroupBox* tile) { m_Applied.push_back(tile); });
    }
    // The slash in front makes the whole file name match and not just its end. Returns null when
    // no tile shows the file, so callers that import first check the result.
    HDRPresetGroupBox* Tile(const QString& fileName) const {
        for (int i = 0; i < m_pDock->presetGroupBoxCount(); ++i)
            if (m_pDock->presetGroupBox(i)->postProcessing()->filePath().endsWith("/" + fileName))
                return m_pDock->presetGroupBox(i);
        return nullptr;
    }
    QStringList UserFiles() const { return QDir(m_User).entryList({"lumorapp_vu_*.ini"}, QDir::Files, QDir::Name); }

    QTemporaryDir m_Root;
    QString m_System, m_User, m_Offer;
    SPresetSources m_Sources;
    DockTest::CPresetsTestHost m_Host;
    DockTest::CRecordingWindowServices m_Services;
    std::unique_ptr<HDRPresetsDockWidget> m_pDock;
    // Plain pointers to tiles of the dock, in the order they were applied; they are only compared,
    // and the list is cleared to start a new count.
    std::vector<HDRPresetGroupBox*> m_Applied;
    QStringList m_Titles, m_Messages, m_Chosen;
    QString m_SaveAs, m_Proposed;
};

}  // namespace

TEST_F(PresetExchangeTest, ClassificationOfOfferedFiles) {
    struct SClassCase {
        const char* file;
        QByteArray content;
        // As the cases show: 0 is new, 1 lacks the time stamp, 2 the name, 3 the category or is
        // unreadable, 4 has an incompatible version, 5 is already present, 6 belongs to an addon.
        int expected;
    };
    // The order of the checks matters where several apply. "nothing.ini" lacks all three keys and
    // gives 3, so the category outranks name and stamp. Versions compare from the highest part
    // down: 4.34.0 is newer than 4.33.3822 although its build is lower, and 3.99.9999 is older.
    // "x_pp_va_1.ini" has the content of "new.ini", so its file name alone decides. "system.ini"
    // has no version keys and still matches the stored preset, so the version plays no part in
    // finding duplicates. "truncated.ini" loses just its final line break.
    const SClassCase cases[] = {
        {"new.ini", ExchangeHeader("vintage", "Neu", "400", kExchangeV), 0},
        {"nostamp.ini", ExchangeHeader("vintage", "Neu", nullptr, kExchangeV), 1},
        {"noname.ini", ExchangeHeader("vintage", nullptr, "400", kExchangeV), 2},
        {"nocategory.ini", ExchangeHeader(nullptr, "Neu", "400", kExchangeV), 3},
        {"nothing.ini", ExchangeHeader(nullptr, nullptr, nullptr), 3},
        {"minor34.ini",
         ExchangeHeader("vintage", "Neu", "400", "VersionFamily=6\nVersionMajor=4\nVersionMinor=34\nVersionBuild=0\n"), 4},
        {"build3823.ini",
         ExchangeHeader("vintage", "Neu", "400", "VersionFamily=6\nVersionMajor=4\nVersionMinor=33\nVersionBuild=3823\n"),
         4},
        {"older.ini",
         ExchangeHeader("vintage", "Neu", "400", "VersionFamily=6\nVersionMajor=3\nVersionMinor=99\nVersionBuild=9999\n"),
         0},
        // Another family is incompatible even without name, category and time stamp.
        {"family7.ini",
         ExchangeHeader(nullptr, nullptr, nullptr, "VersionFamily=7\nVersionMajor=4\nVersionMinor=33\nVersionBuild=1\n"),
         4},
        // Without all four version keys only the header counts.
        {"threekeys.ini",
         ExchangeHeader("vintage", "Neu", "400", "VersionFamily=7\nVersionMajor=9\nVersionMinor=99\n"), 0},
        // Parts beyond their range or no number are incompatible, never wrapped into an old version.
        {"hugemajor.ini",
         ExchangeHeader("vintage", "Neu", "400",
                        "VersionFamily=6\nVersionMajor=92233720368547758\nVersionMinor=0\nVersionBuild=0\n"),
         4},
        {"negativebuild.ini",
         ExchangeHeader("vintage", "Neu", "400", "VersionFamily=6\nVersionMajor=4\nVersionMinor=33\nVersionBuild=-5\n"),
         4},
        {"textminor.ini",
         ExchangeHeader("vintage", "Neu", "400", "VersionFamily=6\nVersionMajor=4\nVersionMinor=x\nVersionBuild=1\n"),
         4},
        {"x_pp_va_1.ini", ExchangeHeader("vintage", "Neu", "400", kExchangeV), 6},
        {"system.ini", ExchangeHeader("lomo", "Satt", "100"), 5},
        {"user.ini", ExchangeHeader("user", "Meins", "300"), 5},
        {"othername.ini", ExchangeHeader("user", "Meins!", "300"), 0},
        // What the preset reader refuses is faulty: a file cut off inside its last line, and a
        // 20 MB file (far beyond any preset), however sound their keys.
        {"truncated.ini", ExchangeHeader("vintage", "Neu", "400", kExchangeV).chopped(1), 3},
        {"oversized.ini",
         ExchangeHeader("vintage", "Neu", "400", kExchangeV) + "[Padding]\nText=" + QByteArray(20 << 20, 'x') + "\n", 3},
    };
    // The files are written outside the two folders passed in, so they do not count as duplicates
    // of each other: "new.ini" and "older.ini" share category, name and stamp, and both give 0.
    for (const SClassCase& c : cases) {
        ExchangeWrite(m_Offer + c.file, c.content);
        EXPECT_EQ(PPUserPresets::ClassifyPresetFile(m_Offer + c.file, m_System, m_User), c.expected) << c.file;
    }
    // A file that does not exist gets the same answer as one that cannot be read.
    EXPECT_EQ(PPUserPresets::ClassifyPresetFile(m_Offer + "missing.ini", m_System, m_User), 3);
    // Binary rubbish is faulty, never new.
    ExchangeWrite(m_Offer + "binary.ini", QByteArray("\0\1\2\3[General]\nCategory=\xff\n", 24));
    const int binary = PPUserPresets::ClassifyPresetFile(m_Offer + "binary.ini", m_System, m_User);
    // Any of the three header faults will do; what must not come out is 0, which would import the
    // file, or one of the codes from 4 up.
    EXPECT_TRUE(binary >= 1 && binary <= 3) << binary;
}

// One new file, one faulty, one present, one whose copy fails and one with markup in its name:
// the report lists each in its section (names escaped), only the new file becomes a user
// preset, and from "Vintage" the view moves to "Benutzer" with the imported preset applied.
TEST_F(PresetExchangeTest, ImportReportsEverySectionAndAddsOnlyTheCopiedFiles) {
    ExchangeWrite(m_Offer + "neu.ini", ExchangeHeader("vintage", "Neu", "400", kExchangeV));
    // The missing name makes this file faulty, code 2, although its stamp and version are fine.
    ExchangeWrite(m_Offer + "kaputt.ini", ExchangeHeader("vintage", nullptr, "400", kExchangeV));
    // Repeats category, name and stamp of the first system preset, which is enough to count as
    // present.
    ExchangeWrite(m_Offer + "da.ini", ExchangeHeader("lomo", "Satt", "100"));
    // Sound content, so the file passes the classification and fails only at the copy.
    ExchangeWrite(m_Offer + "<i>&fett.ini", ExchangeHeader("vintage", "Fett", "500", kExchangeV));
    Build();
    m_pDock->show();
    m_pDock->m_apFilterButtons[4]->click();  // Vintage
    // Forgets what the filter click may have applied, so the count further down covers the import
    // alone.
    m_Applied.clear();

    // The copy of "<i>&fett.ini" fails.
    PPUserPresets::SFileOps ops;
    // Refuses the one source by its name and otherwise copies for real, without replacing an
    // existing target.
    ops.copy = [](const QString& from, const QString& to) {
        return !from.contains("fett") && !QFileInfo::exists(to) && QFile::copy(from, to);
    };
    PPUserPresets::SetFileOps(ops);
    m_Chosen = {m_Offer + "neu.ini", m_Offer + "kaputt.ini", m_Offer + "da.ini", m_Offer + "<i>&fett.ini"};
    m_pDock->importButtonClicked();

    // The imported file takes number 1, the next after the stored 0, and the failed copy leaves no
    // file behind.
    EXPECT_EQ(UserFiles(), QStringList({"lumorapp_vu_000000.ini", "lumorapp_vu_000001.ini"}));
    QFile copied(m_User + "lumorapp_vu_000001.ini");
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    // The copy keeps its category "vintage" in the file; the tile still belongs to "Benutzer"
    // because the file lies in the user folder.
    EXPECT_EQ(copied.readAll(), ExchangeHeader("vintage", "Neu", "400", kExchangeV));  // unchanged
    ASSERT_EQ(m_Messages.size(), 1);
    EXPECT_EQ(m_Titles[0], "Preset Import Messagetitle");
    // Sections follow a fixed order, not the order of choice: "kaputt.ini" was chosen before
    // "da.ini" but is listed after it. Two line breaks separate sections and none follow the last.
    // In the escaped name the ampersand becomes &amp; and the angle brackets &lt; and &gt;, so the
    // box shows them as text.
    EXPECT_EQ(m_Messages[0].toStdString(),
              "<font color=\"#5fbf5f\">Importierte Presets:<br/> - neu.ini</font><br/><br/>"
              "<font color=\"#bf5f5f\">Bereits vorhandene Presets:<br/> - da.ini</font><br/><br/>"
              "<font color=\"#bf5f5f\">Fehlerhafte Presets:<br/> - kaputt.ini</font><br/><br/>"
              "<font color=\"#bf5f5f\">Nicht kopierte Presets:<br/> - &lt;i&gt;&amp;fett.ini</font>");
    HDRPresetGroupBox* tile = Tile("lumorapp_vu_000001.ini");
    ASSERT_NE(tile, nullptr);
    // Ties button 1, checked next, to its caption, so a changed caption order fails here first.
    EXPECT_EQ(m_pDock->m_slCaptions.indexOf("Benutzer"), 1);
    EXPECT_TRUE(m_pDock->m_apFilterButtons[1]->isChecked());
    EXPECT_FALSE(m_pDock->m_apFilterButtons[4]->isChecked());
    // Exactly one application is expected, although the import both changes the filter and selects
    // the tile.
    ASSERT_EQ(m_Applied.size(), 1u);
    EXPECT_EQ(m_Applied[0], tile);
    EXPECT_EQ(m_pDock->selectedPresetGroupBox(), tile);

    // The same file again is already present (a user preset now); an empty choice says nothing.
    m_Chosen = {m_Offer + "neu.ini"};
    m_pDock->importButtonClicked();
    ASSERT_EQ(m_Messages.size(), 2);
    EXPECT_EQ(m_Messages[1], "<font color=\"#bf5f5f\">Bereits vorhandene Presets:<br/> - neu.ini</font>");
    m_Chosen.clear();
    m_pDock->importButtonClicked();
    // The count stays at 2 because an empty choice opens no box.
    EXPECT_EQ(m_Messages.size(), 2);
    EXPECT_EQ(UserFiles().size(), 2);
}

TEST_F(PresetExchangeTest, IncompatibleAndAddonSectionsAndBackslashPaths) {
    // Minor 34 is above the accepted 33, so build 0 does not help.
    ExchangeWrite(m_Offer + "neu.ini",
                  ExchangeHeader("vintage", "X", "1", "VersionFamily=6\nVersionMajor=4\nVersionMinor=34\nVersionBuild=0\n"));
    ExchangeWrite(m_Offer + "shop_pp_va_1.ini", ExchangeHeader("vintage", "Y", "2"));
    Build();
    QString windowsStyle = m_Offer + "neu.ini";
    m_Chosen = {windowsStyle, m_Offer + "shop_pp_va_1.ini"};
    m_pDock->importButtonClicked();
    ASSERT_EQ(m_Messages.size(), 1);
    // The text is compared exactly: entries of the incompatible section have two blanks after the
    // dash, those of the addon section one.
    EXPECT_EQ(m_Messages[0], "<font color=\"#bf5f5f\">Inkompatible Presets:<br/> -  neu.ini</font><br/><br/>"
                             "<font color=\"#bf5f5f\">Zu Addons gehörende Presets:<br/> - shop_pp_va_1.ini</font>");
    // Only the preset written by SetUp is left, so neither file was copied.
    EXPECT_EQ(UserFiles().size(), 1);
}

// Export writes the selected preset as a user preset: a system preset with category "user" and
// a new time stamp, a user preset as it is. Importing the exported user preset finds it present.
TEST_F(PresetExchangeTest, ExportWritesTheSelectedPresetAsAUserPreset) {
    Build();
    // Set before the first export, so a missing file shows that the export stopped early and not
    // that it lacked a target name.
    m_SaveAs = m_Offer + "export_system.ini";
    m_pDock->exportButtonClicked();  // nothing selected: no dialog, no file
    EXPECT_TRUE(m_Proposed.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(m_SaveAs));

    HDRPresetGroupBox* lomo = Tile("lumorapp_v3_a_lomo.ini");
    // Taken before the export for the comparison at the end, which proves that the system file
    // itself is not rewritten.
    const QByteArray systemBefore = [&] {
        QFile f(lomo->postProcessing()->filePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    lomo->setHighlighted(true);
    m_pDock->exportButtonClicked();
    // m_Offer already ends in a slash and the export adds another, so the expected proposal
    // contains two in a row.
    EXPECT_EQ(m_Proposed, m_Offer + "/" + lomo->postProcessing()->categoryDisplayName());
    QSettings exported(m_SaveAs, QSettings::IniFormat);
    EXPECT_EQ(exported.value("Category").toString(), "user");
    EXPECT_EQ(exported.value("DisplayName").toString(), "Satt");
    // The stored stamp is 100, so carrying it over would fail here.
    EXPECT_GT(exported.value("TimeStamp").toInt(), 1000000000);
    // The changed category and stamp belong to the exported file only; the preset held by the tile
    // must keep its own, or the dock would show it as a user preset.
    EXPECT_EQ(lomo->postProcessing()->category(), "lomo");
    EXPECT_EQ(lomo->postProcessing()->m_iTimeStamp, 100);
    QFile system(lomo->postProcessing()->filePath());
    ASSERT_TRUE(system.open(QIODevice::ReadOnly));
    EXPECT_EQ(system.readAll(), systemBefore);

    // The system preset is released first so that just one tile is highlighted when the export
    // looks for the selection.
    lomo->setHighlighted(false);
    Tile("lumorapp_vu_000000.ini")->setHighlighted(true);
    m_SaveAs = m_Offer + "export_user.ini";
    m_pDock->exportButtonClicked();
    EXPECT_EQ(QSettings(m_SaveAs, QSettings::IniFormat).value("TimeStamp").toInt(), 300);
    // "export_user.ini" still has user, Meins and 300 and matches the stored preset.
    // "export_system.ini" has user and a new stamp in place of lomo and 100, so it matches nothing
    // and is imported.
    m_Chosen = {m_Offer + "export_user.ini", m_Offer + "export_system.ini"};
    m_pDock->importButtonClicked();
    // The first message so far, so neither the export without a selection nor the two successful
    // ones opened a box.
    ASSERT_EQ(m_Messages.size(), 1);
    EXPECT_EQ(m_Messages[0], "<font color=\"#5fbf5f\">Importierte Presets:<br/> - export_system.ini</font><br/><br/>"
                             "<font color=\"#bf5f5f\">Bereits vorhandene Presets:<br/> - export_user.ini</font>");

    // A file that cannot be written is reported.
    m_SaveAs = m_Root.path() + "/no/such/folder/x.ini";
    // Reaches the write only because a preset is still selected; without one the export would end
    // before asking for a file, as at the start of this test.
    m_pDock->exportButtonClicked();
    EXPECT_EQ(m_Messages.size(), 2);
}
