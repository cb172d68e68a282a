// The small settings files, the add-on descriptions, the link information and the other
// programs of the product family.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <functional>

#include "gui_inputs.h"
#include "mainwindow/hdr_main_window.h"
#include "mainwindow/placeholders/module_placeholders.h"
#include "mainwindow_test_env.h"

using namespace MainWindowTest;

namespace {

// Each test gets a new main window that starts without stored settings. Files a test writes later
// are still seen by the store functions, which go to the file when called; what the window
// collects while it is being built needs a new window instead.
class StoresTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearSettingsFolder();
        // The registrations of the family's programs lie below the home folder and are removed
        // separately. This has to happen before the window is created, because it collects them
        // during construction.
        QDir(QDir::homePath() + "/QuorvaneData").removeRecursively();
        m_pWindow = NewMainWindow();
    }
    // Releasing an empty pointer is harmless, so a test may already have destroyed its window
    // itself.
    void TearDown() override { m_pWindow.reset(); }

    std::unique_ptr<HDRMainWindow> m_pWindow;
};

}  // namespace

TEST_F(StoresTest, LastDialogFolder) {
    // Backslashes become slashes before the value is stored. With folderOnly the text is cut at
    // the last slash, so "C:\Images\a.tif" becomes "C:/Images", while "a.tif" has no slash and
    // stays whole.
    const struct {
        const char* value;
        bool folderOnly;
        const char* stored;
    } cases[] = {
        {"C:\\Images\\a.tif", true, "C:/Images"},
        {"C:\\Images\\a.tif", false, "C:/Images/a.tif"},
        {"a.tif", true, "a.tif"},
        {"/home/me/photos/b.png", true, "/home/me/photos"},
    };
    EXPECT_EQ(m_pWindow->getLastSaveValue("lastDialogPath"), "");
    // Asking for a value that was never stored must not create the file.
    EXPECT_FALSE(QFile::exists(SettingsFolder() + "lastsaveformat.ini"));
    for (const auto& c : cases) {
        m_pWindow->setLastSaveValue(c.value, "lastDialogPath", c.folderOnly);
        EXPECT_EQ(m_pWindow->getLastSaveValue("lastDialogPath"), c.stored) << c.value;
    }
    // Writing one key leaves the other one empty, although both belong to the same store.
    EXPECT_EQ(m_pWindow->getLastSaveValue("lastSavedFormat"), "");
}

TEST_F(StoresTest, CollapsibleSectionsAndFileFilters) {
    // A section nobody has stored reads as true. Only hasCollapsibleState() can tell this default
    // from a stored true.
    EXPECT_TRUE(m_pWindow->loadCollapsibleState("PostProcessingDock/Radar"));
    EXPECT_FALSE(m_pWindow->hasCollapsibleState("PostProcessingDock/Radar"));
    // An empty key is refused on writing, and no file appears for it; on reading it gives the
    // default, as checked below.
    m_pWindow->saveCollapsibleState("", false);
    EXPECT_FALSE(QFile::exists(SettingsFolder() + "collapsibles.ini"));
    m_pWindow->saveCollapsibleState("PostProcessingDock/Radar", false);
    EXPECT_TRUE(m_pWindow->hasCollapsibleState("PostProcessingDock/Radar"));
    EXPECT_FALSE(m_pWindow->loadCollapsibleState("PostProcessingDock/Radar"));
    // The part before the slash belongs to the key, so "Radar" in another dock keeps its own
    // state.
    EXPECT_TRUE(m_pWindow->loadCollapsibleState("SelectivePainter/Radar"));
    EXPECT_TRUE(m_pWindow->loadCollapsibleState(""));
    EXPECT_FALSE(m_pWindow->hasCollapsibleState(""));

    EXPECT_EQ(m_pWindow->getLastFileFilter(), "");
    EXPECT_EQ(m_pWindow->getLastVideoFileFilter(), "");
    EXPECT_FALSE(QFile::exists(SettingsFolder() + "lastfilefilter.ini"));
    // Both filters are set before either is read back, so two setters sharing one file and key
    // would be noticed.
    m_pWindow->setLastFileFilter("PNG (*.png)");
    m_pWindow->setLastVideoFileFilter("AVI (*.avi)");
    EXPECT_EQ(m_pWindow->getLastFileFilter(), "PNG (*.png)");
    EXPECT_EQ(m_pWindow->getLastVideoFileFilter(), "AVI (*.avi)");
    EXPECT_EQ(QSettings(SettingsFolder() + "lastvideofilefilter.ini", QSettings::IniFormat).value("FileFilter"),
              "AVI (*.avi)");
}

// Damaged small stores: each is read through the checks, gives its default for what does not
// pass, says so in the log and is repaired (or set aside) so the next start reads a sound file.
TEST_F(StoresTest, DamagedStoresGiveDefaultsAndAreRepaired) {
    const QString collapsibles = SettingsFolder() + "collapsibles.ini";
    const QString lastSave = SettingsFolder() + "lastsaveformat.ini";
    const QString filter = SettingsFolder() + "lastfilefilter.ini";
    const QString video = SettingsFolder() + "lastvideofilefilter.ini";
    // Both lengths are chosen to exceed what the stores accept: 300 characters for a key, and 5000
    // for a text whose limit is 4096.
    const QByteArray longKey(300, 'k');
    const QByteArray longText(5000, 't');
    // One damaged file, the reads to make on it and a fragment the log must contain. The check is
    // a std::function because one of the lambdas captures the long key.
    struct Case {
        const char* what;
        QString path;
        QByteArray content;
        std::function<void(HDRMainWindow*)> check;
        const char* logged;
    };
    // Where a file has a sound entry beside the bad one, the sound one must survive: "A=maybe"
    // falls back to true while "B=false" is kept. The file of more than 2 MiB is different: it is
    // refused by its size alone, so even its valid "/a" is not used.
    const Case cases[] = {
        {"flag not a flag", collapsibles, "[Dock]\nA=maybe\nB=false\n",
         [](HDRMainWindow* w) {
             EXPECT_TRUE(w->loadCollapsibleState("Dock/A"));
             EXPECT_FALSE(w->loadCollapsibleState("Dock/B"));
         },
         "Dock/A=maybe not true or false"},
        {"key too long", collapsibles, "[General]\n" + longKey + "=false\nC=false\n",
         [&](HDRMainWindow* w) {
             EXPECT_FALSE(w->hasCollapsibleState(QString::fromLatin1(longKey)));
             EXPECT_FALSE(w->loadCollapsibleState("C"));
         },
         "unknown keys dropped"},
        {"random bytes", collapsibles, QByteArray("\x00\xff[[=\n\x01\x02=\xfe", 12),
         [](HDRMainWindow* w) { EXPECT_TRUE(w->loadCollapsibleState("Dock/A")); }, "collapsibles.ini"},
        {"huge", lastSave, "[General]\nlastDialogPath=/a\n" + QByteArray(2 * 1024 * 1024, '#'),
         [](HDRMainWindow* w) { EXPECT_EQ(w->getLastSaveValue("lastDialogPath"), ""); },
         "lastsaveformat.ini larger than"},
        {"text too long", lastSave, "[General]\nlastDialogPath=" + longText + "\nlastSavedFormat=tif\n",
         [](HDRMainWindow* w) {
             // On reading, a text of 5000 characters is dropped entirely, not shortened to the
             // limit; the format stored beside it is still returned.
             EXPECT_EQ(w->getLastSaveValue("lastDialogPath"), "");
             EXPECT_EQ(w->getLastSaveValue("lastSavedFormat"), "tif");
         },
         "lastDialogPath longer than 4096"},
        {"filter too long", filter, "[General]\nFileFilter=" + longText + "\nstray=1\n",
         [](HDRMainWindow* w) { EXPECT_EQ(w->getLastFileFilter(), ""); }, "FileFilter longer than"},
        {"filter garbage", video, QByteArray(3000, '\xff'),
         [](HDRMainWindow* w) { EXPECT_EQ(w->getLastVideoFileFilter(), ""); }, "lastvideofilefilter.ini"},
    };
    for (const Case& c : cases) {
        // Only the file of the current case may exist, otherwise the remains of the previous one
        // could add to the log.
        ClearSettingsFolder();
        // The window already exists when the file is written, so the checks pass only if the
        // readers go to the file at each call.
        WriteFile(c.path, c.content);
        CCoutCapture capture;
        c.check(m_pWindow.get());
        EXPECT_NE(capture.Text().find(c.logged), std::string::npos) << c.what << "\n" << capture.Text();
        // Repaired or set aside: a second read is quiet and gives the same.
        CCoutCapture again;
        // The first pass must have left a file, or none, that raises no further message. Were the
        // damage still there, the same complaint would be logged again.
        c.check(m_pWindow.get());
        EXPECT_EQ(again.Text(), "") << c.what;
        const QByteArray now = ReadFile(c.path);
        // Only the file of more than 2 MiB starts above this limit, so this line makes sure that
        // it does not stay in place.
        EXPECT_LE(now.size(), 6000) << c.what;
    }
    // Writing into a damaged store replaces it by the checked values and the new one.
    ClearSettingsFolder();
    // Three entries meet one write: the bad flag and the long key must vanish, B must be carried
    // over and C is added.
    WriteFile(collapsibles, "[Dock]\nA=maybe\nB=false\n" + longKey + "=true\n");
    m_pWindow->saveCollapsibleState("Dock/C", false);
    const QByteArray written = ReadFile(collapsibles);
    EXPECT_FALSE(written.contains("maybe"));
    EXPECT_FALSE(written.contains(longKey));
    EXPECT_FALSE(m_pWindow->loadCollapsibleState("Dock/B"));
    EXPECT_FALSE(m_pWindow->loadCollapsibleState("Dock/C"));
    // The entry for A was dropped and not corrected, so it reads as the default again.
    EXPECT_TRUE(m_pWindow->loadCollapsibleState("Dock/A"));
    m_pWindow->setLastFileFilter(QString(5000, 'f'));
    // Writing shortens an overlong filter to 4096 characters, whereas reading one from a file
    // discards it. What the setter stores therefore passes the check of the reader.
    EXPECT_EQ(m_pWindow->getLastFileFilter().size(), 4096);
}

TEST_F(StoresTest, AddonDescriptions) {
    const QString path = SettingsFolder() + "Addons/test.qvaddon";
    WriteFile(path, "[Addon]\nname=Textures One\n");
    SAddonInformation info;
    // These two values are set in advance to show that reading overwrites the whole structure,
    // even fields the file does not mention.
    info.accepted = true;
    info.status = 2;
    ReadAddonInformation(path, info);
    EXPECT_EQ(info.name, "Textures One");
    EXPECT_FALSE(info.accepted);
    EXPECT_FALSE(info.textures_2d || info.textures_3d || info.textures_lum || info.textures_li || info.textures_nat ||
                 info.textures_cd0 || info.textures_cd2);
    // Version numbers missing from the file read as -1, which keeps them apart from a real 0; hash
    // and status fall back to 0.
    EXPECT_EQ(info.addonversion, -1);
    EXPECT_EQ(info.family, -1);
    EXPECT_EQ(info.majorversion, -1);
    EXPECT_EQ(info.minorversion, -1);
    EXPECT_EQ(info.buildversion, -1);
    EXPECT_EQ(info.hash, 0);
    EXPECT_EQ(info.status, 0);

    WriteFile(path, "[Addon]\nname=Full\ntextures_li=true\nppxml=pp.xml\npresets=p.ini\nfamily=6\nmajorversion=4\n"
                    "minorversion=33\nbuildversion=3822\nhash=77\naddonversion=2\n");
    // The same structure is used again, so values from the first reading must not linger.
    ReadAddonInformation(path, info);
    EXPECT_TRUE(info.textures_li);
    EXPECT_EQ(info.ppxml, "pp.xml");
    EXPECT_EQ(info.presets, "p.ini");
    EXPECT_EQ(info.family, 6);
    EXPECT_EQ(info.buildversion, 3822);
    EXPECT_EQ(info.hash, 77);
    // A file that does not exist resets the structure too: "Full" and family 6 from the reading
    // before have to be gone.
    ReadAddonInformation(SettingsFolder() + "missing.qvaddon", info);
    EXPECT_EQ(info.name, "");
    EXPECT_EQ(info.family, -1);

    m_pWindow->addonInformation(5).accepted = true;
    m_pWindow->addonInformation(5).ppxml = "a.xml";
    m_pWindow->addonInformation(5).presets = "b.ini";
    EXPECT_TRUE(m_pWindow->isAddonAccepted(5));
    EXPECT_EQ(m_pWindow->getAddonPPXml(5), "a.xml");
    EXPECT_EQ(m_pWindow->getAddonPresets(5), "b.ini");
    // None of these numbers names a slot. The getters have to check the index themselves and
    // answer as if no add-on were accepted.
    for (int slot : {-1, 128, 200}) {
        EXPECT_FALSE(m_pWindow->isAddonAccepted(slot));
        EXPECT_EQ(m_pWindow->getAddonPPXml(slot), "");
        EXPECT_EQ(m_pWindow->getAddonPresets(slot), "");
    }
}

TEST_F(StoresTest, LinkInformation) {
    const QString link = ProgramFolder() + "/settings/link_lumora.ini";
    // The test writes this file and deletes it afterwards, so it must not run where one already
    // exists.
    ASSERT_FALSE(QFile::exists(link));
    m_pWindow->LoadAllLinkIniInformation();
    EXPECT_EQ(m_pWindow->windowTexts().caption, "");

    // The destructor deletes the file however the test is left. The guard is set up before the
    // first write.
    struct CRemove {
        QString path;
        ~CRemove() { QFile::remove(path); }
    } remove{link};
    // An empty text must leave the caption empty, without the " - " that is put before a real one.
    WriteFile(link, "[General]\ncaptiontext=\n");
    m_pWindow->LoadAllLinkIniInformation();
    EXPECT_EQ(m_pWindow->windowTexts().caption, "");
    WriteFile(link, "[General]\ncaptiontext=Partner Edition\n");
    m_pWindow->LoadAllLinkIniInformation();
    EXPECT_EQ(m_pWindow->windowTexts().caption, " - Partner Edition");
}

TEST_F(StoresTest, OtherProgramsOfTheFamilyInTheirOrder) {
    const QString family = QDir::homePath() + "/QuorvaneData/";
    const QString programs = QDir::homePath() + "/programs";
    // Writes the registration of one program and, if asked, the program file it points to. The
    // first arg() fills both %1 and %2, the next two calls fill the remaining numbers in ascending
    // order.
    auto registration = [&](const char* file, const char* name, int familyNumber, int product, bool exists) {
        WriteFile(family + file, QString("[General]\nApplication=%1/%2\nPath=%1\nDisplay_Name=%2\nVersion_Family=%3\n"
                                         "Version_Version=%4\n")
                                     .arg(programs, name)
                                     .arg(familyNumber)
                                     .arg(product)
                                     .toUtf8());
        if (exists) {
            WriteFile(programs + "/" + name, "#!/bin/sh\n");
            QFile::setPermissions(programs + "/" + name, QFile::ReadOwner | QFile::ExeOwner | QFile::WriteOwner);
        }
    };
    // Three of these seven may remain. Family 2 comes before family 6 although "b.ini" is the
    // earlier file, and the two programs with equal numbers keep the order of their files. "Fancy
    // VIDEO" has the same numbers as "Two Zero", so it is its name that rules it out; "Missing"
    // has no program file.
    registration("a.ini", "Itself", 6, 3, true);
    registration("b.ini", "Six Four", 6, 4, true);
    registration("c.ini", "Two Zero", 2, 0, true);
    registration("d.ini", "Fancy VIDEO", 2, 0, true);
    registration("e.ini", "Five", 2, 5, true);
    registration("f.ini", "Missing", 2, 1, false);
    registration("g.ini", "Two Zero B", 2, 0, true);

    // The window from SetUp() was built before the registrations existed. It is released first,
    // because a plain assignment would build the new window while the old one is still alive.
    m_pWindow.reset();
    m_pWindow = NewMainWindow();
    EXPECT_EQ(m_pWindow->siblingPrograms().displayNames, QStringList({"Two Zero", "Two Zero B", "Six Four"}));
    // The paths are kept in a list of their own, which must be as long as that of the names.
    EXPECT_EQ(m_pWindow->siblingPrograms().applications.size(), 3);
    // The family's combo box is a child of the window only while the full tool bar holds it.
    m_pWindow->updateToolBar(true);
    auto* siblings = m_pWindow->findChild<GUI::CComboBox*>("m_pSelectedQuorvaneComboBox");
    ASSERT_NE(siblings, nullptr);
    EXPECT_EQ(siblings->count(), 3);

    // The choice is stored by name and restored; with equal names the later item wins.
    siblings->setCurrentIndex(2);
    EXPECT_EQ(QSettings(SettingsFolder() + "selectedexternal.ini", QSettings::IniFormat).value("Selected"),
              "Six Four");
    // Now "Six Four" stands at positions 0 and 2. With signals blocked, moving to position 1 does
    // not store a new choice, so the restoring call still looks for "Six Four" and has to settle
    // on 2.
    siblings->setItemText(0, "Six Four");
    siblings->blockSignals(true);
    siblings->setCurrentIndex(1);
    siblings->blockSignals(false);
    m_pWindow->restoreSelectedExternalProduct();
    EXPECT_EQ(siblings->currentIndex(), 2);
    // SetUp() clears only the registrations; the folder with the program files would otherwise
    // stay in the home folder.
    QDir(family).removeRecursively();
    QDir(programs).removeRecursively();
}

TEST_F(StoresTest, UndoPointsByTheOptionsEntry) {
    const int expected[] = {1, 5, 10, 20, 50, 134217727};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(HDROptionsWindow::UndoPointsForIndex(i), expected[i]) << i;
    // An index outside the six entries gives the smallest number, 1.
    EXPECT_EQ(HDROptionsWindow::UndoPointsForIndex(-1), 1);
    EXPECT_EQ(HDROptionsWindow::UndoPointsForIndex(6), 1);
    // A window without stored options starts with the last entry, not the first.
    EXPECT_EQ(WindowPart<HDROptionsWindow>(*m_pWindow, "options_window")->maxUndoPoints(), 134217727);
}
