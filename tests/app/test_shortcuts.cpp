/*
 * Checks how a shortcut table turns the entries of an ini file into key sequences, window
 * shortcuts and a registry of what was read. The fixture writes a fresh ini file before each test,
 * and each test opens its own table on a path and selects a group before it expects results.
 * Reading has a side effect: a sequence that is found is also registered under its group and
 * action. Entries that yield nothing give an empty sequence, or a null shortcut, instead of an
 * error.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QShortcut>
#include <QTemporaryDir>
#include <QWidget>

#include "app/shortcut_table.h"
#include "app_test_env.h"

namespace {

class Shortcuts : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(TestApplication(), nullptr);
        m_path = m_dir.filePath("shortcuts.ini");
        // The local file is closed by its destructor when SetUp returns, so the text is on disk
        // before a test builds its table.
        QFile file(m_path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(
            "[Menu]\n"
            "newProjectAct=QKeySequence::New\n"
            "openAct=QKeySequence::Open\n"
            "leftAct=Qt::Key_Left\n"
            "helpAct=Qt::Key_F1\n"
            "saveAct=Ctrl+Alt+S\n"
            "unknownStd=QKeySequence::FullScreen\n"
            "emptyAct=\n"
            "[Crop]\n"
            "plusAct=Qt::Key_Plus\n");
    }
    // Removed with its contents when the fixture is destroyed, so a test may overwrite the ini
    // file without affecting the others.
    QTemporaryDir m_dir;
    QString m_path;
};

}  // namespace

TEST_F(Shortcuts, ReadsTheThreeFormsWithVariants) {
    CShortcutTable table(m_path);
    table.SetGroup("Menu");
    // Variant 0 is the plain key, 1 adds Shift and 2 adds Ctrl: leftAct gives Left, Shift+Left and
    // Ctrl+Left. The last four rows share one empty result, whether the name is not accepted, the
    // value is blank or the entry is absent.
    const struct {
        const char* action;
        int variant;
        QKeySequence expected;
    } cases[] = {
        {"openAct", 0, QKeySequence(QKeySequence::Open)},
        {"openAct", 1, QKeySequence(QKeySequence::Open)},  // standard keys ignore the variant
        {"newProjectAct", 2, QKeySequence(QKeySequence::New)},
        {"leftAct", 0, QKeySequence(Qt::Key_Left)},
        {"leftAct", 1, QKeySequence(Qt::SHIFT | Qt::Key_Left)},
        {"leftAct", 2, QKeySequence(Qt::CTRL | Qt::Key_Left)},
        {"saveAct", 0, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S)},
        {"saveAct", 2, QKeySequence::fromString("Ctrl+Ctrl+Alt+S", QKeySequence::PortableText)},
        {"saveAct", 1, QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::ALT | Qt::Key_S)},
        {"helpAct", 0, QKeySequence()},
        {"unknownStd", 0, QKeySequence()},
        {"emptyAct", 0, QKeySequence()},
        {"missingAct", 0, QKeySequence()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(table.ReadShortcut(c.action, c.variant), c.expected) << c.action << " " << c.variant;
    }
    // If the platform had no binding for Open, the openAct rows would compare empty with empty and
    // prove nothing.
    EXPECT_FALSE(QKeySequence(QKeySequence::Open).isEmpty());
}

TEST_F(Shortcuts, RegistryCountsEachSequenceOnce) {
    CShortcutTable table(m_path);
    table.SetGroup("Menu");
    table.ReadShortcut("leftAct", 0);
    table.ReadShortcut("leftAct", 0);
    table.ReadShortcut("leftAct", 1);
    table.ReadShortcut("helpAct", 0);
    // Three reads leave two entries, because the repeated variant 0 is stored once; index 1 is
    // then the Shift form, in order of first reading.
    EXPECT_EQ(table.GetShortcutCount("Menu", "leftAct"), 2);
    EXPECT_EQ(table.GetShortcut("Menu", "leftAct", 1), QKeySequence(Qt::SHIFT | Qt::Key_Left));
    EXPECT_EQ(table.GetShortcut("Menu", "leftAct", -1), QKeySequence());
    EXPECT_EQ(table.GetShortcut("Menu", "leftAct", 2), QKeySequence());
    // The read of helpAct gave an empty sequence, and those are not registered.
    EXPECT_EQ(table.GetShortcutCount("Menu", "helpAct"), 0);
    EXPECT_EQ(table.GetShortcutCount("Never", "leftAct"), 0);
    table.ClearRegistry();
    EXPECT_EQ(table.GetShortcutCount("Menu", "leftAct"), 0);
}

TEST_F(Shortcuts, WithoutAGroupNothingIsReadOrRegistered) {
    CShortcutTable table(m_path);
    EXPECT_EQ(table.ReadShortcut("openAct", 0), QKeySequence());
    // Even a direct registration with a valid key is dropped while no group is set.
    table.Register("openAct", QKeySequence(Qt::Key_A));
    EXPECT_EQ(table.GetShortcutCount("", "openAct"), 0);
}

TEST_F(Shortcuts, CreatesWindowShortcutsOnlyForEntriesWithASequence) {
    CShortcutTable table(m_path);
    table.SetGroup("Crop");
    // Declared after the table, so it is destroyed first and deletes its child shortcut while the
    // table still exists.
    QWidget window;
    QShortcut* plus = table.CreateShortcut(&window, "plusAct", 2);
    ASSERT_NE(plus, nullptr);
    EXPECT_EQ(plus->parent(), &window);
    EXPECT_EQ(plus->context(), Qt::WindowShortcut);
    EXPECT_EQ(plus->key(), QKeySequence(Qt::CTRL | Qt::Key_Plus));
    EXPECT_EQ(table.CreateShortcut(&window, "openAct", 0), nullptr);  // belongs to another group
}

TEST_F(Shortcuts, MissingOrCorruptFilesGiveNoShortcuts) {
    CShortcutTable missing(m_dir.filePath("none.ini"));
    missing.SetGroup("Menu");
    EXPECT_EQ(missing.ReadShortcut("openAct", 0), QKeySequence());

    QFile file(m_path);
    // WriteOnly truncates, so nothing of the valid file from SetUp remains.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Menu\nopenAct=\"QKeySequence::Open\n");
    // The file object is still in scope here, so it must be closed explicitly to flush the text
    // before the table reads it.
    file.close();
    CShortcutTable corrupt(m_path);
    corrupt.SetGroup("Menu");
    EXPECT_EQ(corrupt.ReadShortcut("openAct", 0), QKeySequence());
}
