// The preset combiner over a dock of presets with two operators each: the combos, the combined
// operators and name, and what cancelling and confirming leave in the user settings folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "docks/hdr_preset_combine_window.h"
#include "docks/hdr_preset_groupbox.h"
#include "docks/hdr_presets_dock.h"
#include "gui_inputs.h"
#include "postprocessing/pp_hooks.h"
#include "postprocessing/pp_postprocessing.h"
#include "presets_test_host.h"
#include "recording_window_services.h"

namespace {

// A preset whose operators carry the given kernels, in order.
QByteArray CombinerPreset(const char* category, const char* name, const QStringList& kernels) {
    // The time stamp is the same for each preset built here, so they differ only by category, name
    // and kernels. QSettings reads the keys under [General] back without a group prefix.
    QByteArray text = QByteArray("[General]\nCategory=") + category + "\nDisplayName=" + name + "\nTimeStamp=7\n";
    // Sections are numbered from zero with six digits, so the second kernel lands in
    // [Operator_000001]. An empty list gives a header without operators.
    for (int i = 0; i < kernels.size(); ++i)
        text += "\n[" + QString::asprintf("Operator_%06i", i).toUtf8() + "]\nKernel=" + kernels[i].toUtf8() +
                "\nbActive=true\neType=3\n";
    return text;
}

// Parent folders are created first, since the system folder below the temporary root does not
// exist at the first write. A failed open ends only this helper; the calling SetUp goes on with
// the failure recorded.
void CombinerWrite(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// Reads through CPostProcessing instead of QSettings, so the list holds what the preset reader
// makes of the file, in operator order.
QStringList CombinerKernels(const QString& path) {
    CPostProcessing pp;
    pp.setFilePath(path);
    pp.load();
    QStringList kernels;
    for (const PPOperator& op : pp.m_vOperators) kernels << op.Kernel;
    return kernels;
}

// Answers the next name dialog with `text` (null: cancelled).
void CombinerAnswerName(const QString& text) {
    // The timer fires only once an event loop runs, here that of the modal dialog opened by
    // confirmClicked(). It must therefore be queued before that call, which would otherwise wait
    // for input. The text is captured by value because the lambda runs after this function has
    // returned.
    QTimer::singleShot(0, [text] {
        auto* input = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!input) return;
        // Null and empty differ: QString() rejects the dialog, while "" would be accepted as an
        // empty name.
        if (text.isNull()) {
            input->reject();
        } else {
            input->setTextValue(text);
            input->accept();
        }
    });
}

class PresetCombinerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_System = m_Root.path() + "/program/settings/";
        // This folder comes from the dock and not from m_Root, so QTemporaryDir does not clear it.
        // It is emptied here and in TearDown, as leftover presets would shift the indexes and file
        // numbers the tests expect.
        m_User = HDRPresetsDockWidget::userSettingsPath();
        QDir(m_User).removeRecursively();
        QDir().mkpath(m_User);
        SPresetSources sources;
        sources.systemFolder = m_System;
        sources.userFolder = m_User;
        HDRPresetsDockWidget::setSourcesProvider([sources] { return sources; });
        HDRPresetsDockWidget::setMissingPresetsHandler([] {});
        PPResetHooks();
        CombinerWrite(m_System + "lumorapp_v3_a.ini", CombinerPreset("lomo", "Satt", {"MP_calcA1", "MP_calcA2"}));
        // The explicit length of 8 keeps the bytes after the leading zero. The file still takes
        // index 1 in the dock, so dock indexes and combo rows differ from there on.
        CombinerWrite(m_System + "lumorapp_v3_b.ini", QByteArray("\0\1binary", 8));  // faulty: not offered
        CombinerWrite(m_System + "lumorapp_v3_c.ini", CombinerPreset("vintage", "Braun", {"MP_calcC1", "MP_calcC2"}));
        CombinerWrite(m_User + "lumorapp_vu_000004.ini", CombinerPreset("user", "Meins", {"MP_calcU1"}));
        m_pDock = std::make_unique<HDRPresetsDockWidget>("Voreinstellungen", m_Host, m_Services);
        m_pWindow = std::make_unique<HDRPresetCombineWindow>(nullptr, m_pDock.get(), m_Services);
    }
    void TearDown() override {
        // The window holds a plain pointer to the dock, so it goes first. Both are gone before the
        // static provider and handler are cleared.
        m_pWindow.reset();
        m_pDock.reset();
        HDRPresetsDockWidget::setSourcesProvider({});
        HDRPresetsDockWidget::setMissingPresetsHandler({});
        QDir(m_User).removeRecursively();
    }
    QStringList UserFiles() const { return QDir(m_User).entryList({"*.ini"}, QDir::Files, QDir::Name); }

    QTemporaryDir m_Root;
    QString m_System, m_User;
    DockTest::CPresetsTestHost m_Host;
    DockTest::CRecordingWindowServices m_Services;
    std::unique_ptr<HDRPresetsDockWidget> m_pDock;
    std::unique_ptr<HDRPresetCombineWindow> m_pWindow;
};

}  // namespace

TEST_F(PresetCombinerTest, CombinesTheOperatorsOfAThenBUnderTheJoinedName) {
    // The window has existed since SetUp, so the selection made here can only reach combo A when
    // the window is shown.
    m_pDock->presetGroupBox(2)->setHighlighted(true);  // "vintage Braun" selected in the dock
    m_pWindow->show();
    // Numbers 0 to 3 are free, yet 5 is expected: the new file counts on from the highest number
    // present, 4, and fills no gap.
    const QString result = m_User + "lumorapp_vu_000005.ini";
    EXPECT_EQ(m_pWindow->m_sResultPath, result);
    // Three loadable presets are offered; A opens on the selected one, B on the first.
    ASSERT_EQ(m_pWindow->m_pComboA->count(), 3);
    EXPECT_EQ(m_pWindow->m_pComboA->itemText(0), "lomo Satt");
    // The item data is the dock index, not the combo row: "vintage Braun" is row 1 here but index
    // 2 in the dock, because the faulty preset in between is left out.
    EXPECT_EQ(m_pWindow->m_pComboA->currentData().toInt(), 2);
    EXPECT_EQ(m_pWindow->m_pComboB->currentData().toInt(), 0);
    EXPECT_EQ(m_pWindow->windowTitle(), "Voreinstellungen kombinieren");
    EXPECT_EQ(m_pWindow->m_pTabWidget->tabText(0), "Addieren");

    struct SCombineCase {
        // Combo rows, not dock indexes: 0 is Satt, 1 is Braun, 2 is Meins.
        int a, b;
        const char* name;
        QStringList kernels;
    };
    // The first two cases swap A and B to pin the order of both name and kernels. The last two
    // choose one preset twice, which must double its operators and not merge them. Each case
    // overwrites the same result file.
    const SCombineCase cases[] = {
        {1, 0, "Braun + Satt", {"MP_calcC1", "MP_calcC2", "MP_calcA1", "MP_calcA2"}},
        {0, 1, "Satt + Braun", {"MP_calcA1", "MP_calcA2", "MP_calcC1", "MP_calcC2"}},
        {2, 2, "Meins + Meins", {"MP_calcU1", "MP_calcU1"}},
        {0, 0, "Satt + Satt", {"MP_calcA1", "MP_calcA2", "MP_calcA1", "MP_calcA2"}},
    };
    for (const SCombineCase& c : cases) {
        m_pWindow->m_pComboA->setCurrentIndex(c.a);
        m_pWindow->m_pComboB->setCurrentIndex(c.b);
        // Called directly because setCurrentIndex() signals no change when the row stays the same,
        // as in the first case, where the combos already stand on rows 1 and 0.
        m_pWindow->presetSelected(0);
        QSettings ini(result, QSettings::IniFormat);
        EXPECT_EQ(ini.value("DisplayName").toString(), c.name);
        EXPECT_EQ(ini.value("Category").toString(), "user");
        EXPECT_EQ(CombinerKernels(result), c.kernels) << c.name;
        EXPECT_EQ(m_pWindow->m_pResultTile->postProcessing()->filePath(), result);
    }
    // Has to be checked before cancelling, while the scratch files are still in use.
    EXPECT_TRUE(QFileInfo::exists(HDRPresetCombineWindow::tempPathA()));
    EXPECT_TRUE(QFileInfo::exists(HDRPresetCombineWindow::tempPathB()));

    // Cancel: the result and both scratch files go; the dock's presets stay.
    m_pWindow->cancelClicked();
    EXPECT_FALSE(m_pWindow->isVisible());
    EXPECT_EQ(UserFiles(), QStringList({"lumorapp_vu_000004.ini"}));
    // Three loadable presets plus the faulty one; the cancelled result has left no tile behind.
    EXPECT_EQ(m_pDock->presetGroupBoxCount(), 4);
}

TEST_F(PresetCombinerTest, ConfirmKeepsExactlyOneNewUserPreset) {
    m_pWindow->show();
    // Kept in a local because showing the window again later replaces m_sResultPath.
    const QString result = m_pWindow->m_sResultPath;
    // The name dialog cancelled: the combiner stays with the result unchanged.
    CombinerAnswerName(QString());
    m_pWindow->confirmClicked();
    EXPECT_TRUE(m_pWindow->isVisible());
    // Nothing was highlighted in the dock, so both combos opened on the first preset and the
    // result carries its name twice.
    EXPECT_EQ(QSettings(result, QSettings::IniFormat).value("DisplayName").toString(), "Satt + Satt");

    CombinerAnswerName("Doppelt satt");
    m_pWindow->confirmClicked();
    EXPECT_FALSE(m_pWindow->isVisible());
    EXPECT_EQ(UserFiles(), QStringList({"lumorapp_vu_000004.ini", "lumorapp_vu_000005.ini"}));
    EXPECT_EQ(QSettings(result, QSettings::IniFormat).value("DisplayName").toString(), "Doppelt satt");
    // Stops the test if the tile is missing, since index 4, the place after the four existing
    // tiles, is used next.
    ASSERT_EQ(m_pDock->presetGroupBoxCount(), 5);
    HDRPresetGroupBox* added = m_pDock->presetGroupBox(4);
    EXPECT_EQ(added->postProcessing()->filePath(), result);
    EXPECT_TRUE(added->m_bUser);
    EXPECT_TRUE(added->isHighlighted());

    // Opening again chooses the next path and combines at once.
    m_pWindow->show();
    // The confirmed file now holds number 5, so the next result gets 6.
    EXPECT_EQ(m_pWindow->m_sResultPath, m_User + "lumorapp_vu_000006.ini");
    EXPECT_TRUE(QFileInfo::exists(m_pWindow->m_sResultPath));
    m_pWindow->cancelClicked();
    EXPECT_FALSE(QFileInfo::exists(m_User + "lumorapp_vu_000006.ini"));
}
