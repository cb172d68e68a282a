// Documents that arrive by a drop on the window, from a history entry or from the stacking
// dialog: which opening operation each one reaches (a table of drops), the refusal of several
// files and of drops in filter-plug-in mode, history entries of both kinds with recording
// switched off meanwhile, and the question after stacking. One drop of a real photo goes all
// the way into a series.
#include <gtest/gtest.h>

#include <FreeImage.h>

#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMessageBox>
#include <QMimeData>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>

#include "app/progress.h"
#include "core/mp_settings.h"
#include "gui/gui_dialogs.h"
#include "hdr/mp_align.h"
#include "mainwindow/hdr_main_window.h"
#include "mainwindow/texture_library.h"
#include "mainwindow_test_env.h"
#include "series/exposure.h"
#include "series/exposure_series.h"

using namespace MainWindowTest;

namespace {

// Answers 0 on each call. SetUp installs it as the progress display query and TearDown takes it
// out again, so it holds only while a test of this fixture runs.
int DropDisplayNever() { return 0; }

struct SDropCall {
    QString operation;
    QStringList arguments;
    int historyEnabled = -1;
};

// Each test drives a real main window whose opening operations are recorded in m_Calls and whose
// message boxes are answered by text, so the choice of operation can be checked without loading a
// document.
class DropHistory : public ::testing::Test {
protected:
    void SetUp() override {
        ClearSettingsFolder();
        ASSERT_TRUE(m_Dir.isValid());
        SetProgressDisplayQuery(&DropDisplayNever);
        // The box runner captures nothing and reaches the fixture through this static pointer.
        // GoogleTest builds a new fixture object for each test, so the pointer has to be set again
        // in each SetUp.
        static DropHistory* s_test = nullptr;
        s_test = this;
        // Notes the box text, then clicks the button whose caption equals m_sAnswer. If no caption
        // matches, the box ends without a clicked button.
        GUI::SetMessageBoxRunner([](QMessageBox& box) {
            s_test->m_Boxes << box.text();
            for (QAbstractButton* button : box.buttons())
                if (button->text() == s_test->m_sAnswer) button->click();
        });
        m_pWindow = NewMainWindow();
        m_pWindow->textures().setSystemTexturesLoaded();
        // The lambda holds this fixture's pointer, which is valid because TearDown destroys the
        // window before the fixture goes.
        m_pWindow->standIns().setOpenDocument([this](const QString& operation, const QStringList& arguments) {
            m_Calls.push_back({operation, arguments, MP_UI_GetHistoryEnabled()});
        });
        // Starting from 1 gives the history test a known value to find again after each load.
        MP_UI_SetHistoryEnabled(1);
    }
    void TearDown() override {
        // The window goes first, while the box runner and the display query it may still use are
        // in place.
        m_pWindow.reset();
        GUI::SetMessageBoxRunner(nullptr);
        SetProgressDisplayQuery(nullptr);
        MP_UI_SetHistoryEnabled(1);
    }
    // Drops the paths on the window; whether the drop was accepted.
    bool Drop(const QStringList& paths) {
        // The event keeps only a pointer to the mime data, so the data must live until dropEvent
        // has returned.
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
        data.setUrls(urls);
        QDropEvent event(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Clearing the flag first means that a true result can only come from the window's own
        // handler.
        event.setAccepted(false);
        m_pWindow->dropEvent(&event);
        return event.isAccepted();
    }
    QString Photo(const QString& name) {
        const QString path = m_Dir.filePath(name);
        FIBITMAP* bitmap = FreeImage_Allocate(160, 120, 24);
        for (int y = 0; y < 120; ++y) {
            // No channel value overflows a byte: x ends at 159 and 2 * y at 238.
            BYTE* row = FreeImage_GetScanLine(bitmap, y);
            for (int x = 0; x < 160; ++x) row[x * 3] = BYTE(x), row[x * 3 + 1] = BYTE(2 * y), row[x * 3 + 2] = 60;
        }
        EXPECT_TRUE(FreeImage_Save(FIF_JPEG, bitmap, QFile::encodeName(path).constData(), 0));
        FreeImage_Unload(bitmap);
        return path;
    }
    QString Entry(const QString& name, const QMap<QString, QVariant>& keys) {
        const QString path = m_Dir.filePath(name);
        // The file is written at the latest when this local object is destroyed, so it is complete
        // once the caller has the path. Values add to a file that already exists, which is why
        // each case uses its own name.
        QSettings ini(path, QSettings::IniFormat);
        for (auto it = keys.begin(); it != keys.end(); ++it) ini.setValue(it.key(), it.value());
        return path;
    }

    // Declared first and so destroyed last; the folder is removed with its files at that point.
    QTemporaryDir m_Dir;
    std::unique_ptr<HDRMainWindow> m_pWindow;
    std::vector<SDropCall> m_Calls;
    QStringList m_Boxes;
    QString m_sAnswer;
};

TEST_F(DropHistory, EachDroppedThingReachesItsOperation) {
    QDir().mkpath(m_Dir.filePath("Urlaub 2024"));
    const struct {
        const char* name;
        const char* operation;
        // A null usage leaves the event of that row unchecked.
        const char* usage;
    } cases[] = {
        {"Abend.lumoraProject", "openProject", "0115_DragDropLoadProject"},
        // The endings are compared as they stand: an upper-case project goes on to the image.
        {"ABEND.LUMORAPROJECT", "loadImage", "0112_DragDropLoadImage"},
        {"Farben.qvaddon", "importAddon", nullptr},
        {"handover.lif", "interpretCommandLine", nullptr},
        {"Urlaub 2024", "browseFolder", "0114_DragDropLoadFolder"},
        {"IMG_0001.JPG", "loadImage", "0112_DragDropLoadImage"},
    };
    for (const auto& c : cases) {
        m_Calls.clear();
        const QString path = m_Dir.filePath(c.name);
        EXPECT_TRUE(Drop({path})) << c.name;
        // Must stop the test on failure, because the next checks read m_Calls[0].
        ASSERT_EQ(m_Calls.size(), 1u) << c.name;
        EXPECT_EQ(m_Calls[0].operation, c.operation) << c.name;
        EXPECT_EQ(m_Calls[0].arguments, QStringList{path}) << c.name;
        if (c.usage) {
            EXPECT_EQ(m_pWindow->lastUsageEvent(), c.usage) << c.name;
        }
    }
    EXPECT_TRUE(m_Boxes.isEmpty());
}

TEST_F(DropHistory, SeveralFilesOrFilterModeLoadNothing) {
    // Two files count as an accepted drop although nothing is opened, while the drop in filter
    // mode below is left unaccepted. Both show one message.
    EXPECT_TRUE(Drop({m_Dir.filePath("a.jpg"), m_Dir.filePath("b.jpg")}));
    EXPECT_TRUE(m_Calls.empty());
    EXPECT_EQ(m_Boxes, QStringList{"Bitte nur eine Datei einladen."});

    m_Boxes.clear();
    m_pWindow->startupFacts().startMode = "FILTER";
    EXPECT_FALSE(Drop({m_Dir.filePath("a.jpg")}));
    EXPECT_TRUE(m_Calls.empty());
    EXPECT_EQ(m_Boxes, QStringList{"Neue Bilddaten können im Filter-Plugin-Modus nicht eingeladen werden."});
    m_pWindow->loadAndStackImages();
    EXPECT_TRUE(m_Calls.empty());
}

TEST_F(DropHistory, ADroppedPhotoOpensAsASeries) {
    m_pWindow->standIns().setOpenDocument(nullptr);
    const QString photo = Photo("Abendlicht.jpg");
    EXPECT_TRUE(Drop({photo}));
    ASSERT_NE(m_pWindow->exposureSeries(), nullptr);
    ASSERT_EQ(m_pWindow->exposureSeries()->Count(), 1);
    EXPECT_EQ(m_pWindow->exposureSeries()->m_vecExposures[0]->GetFilePath(), photo);
}

TEST_F(DropHistory, HistoryEntriesOfBothKinds) {
    const QString project = m_Dir.filePath("Abend.lumoraProject");
    // The length of the argument list follows "Images", not the paths found: with 3 images and
    // paths 0 and 2, the middle argument is an empty string. A count of -4 gives the same empty
    // list as 0.
    const struct {
        const char* file;
        QMap<QString, QVariant> keys;
        const char* operation;
        QStringList arguments;
        const char* usage;
    } cases[] = {
        {"hist_000000001.ini", {{"IsProject", true}, {"ProjectPath", project}}, "openProject", {project},
         "0111_HistoryLoadProject"},
        // An empty project path goes on as it is (the project command then asks for a file).
        {"hist_000000002.ini", {{"IsProject", true}}, "openProject", {QString()}, "0111_HistoryLoadProject"},
        {"hist_000000003.ini",
         {{"IsProject", false}, {"Images", 3}, {"ImagePath_00000", "/p/a.jpg"}, {"ImagePath_00002", "/p/c.jpg"}},
         "loadExposureLatitude", {"/p/a.jpg", QString(), "/p/c.jpg"}, "0110_HistoryLoadImage"},
        // No "IsProject" and no images: the image-sequence dialog opens (an empty list).
        {"hist_000000004.ini", {{"Images", 0}}, "loadExposureLatitude", {}, "0110_HistoryLoadImage"},
        {"hist_000000005.ini", {{"Images", -4}}, "loadExposureLatitude", {}, "0110_HistoryLoadImage"},
    };
    for (const auto& c : cases) {
        m_Calls.clear();
        m_pWindow->loadFromHistory(Entry(c.file, c.keys));
        ASSERT_EQ(m_Calls.size(), 1u) << c.file;
        EXPECT_EQ(m_Calls[0].operation, c.operation) << c.file;
        EXPECT_EQ(m_Calls[0].arguments, c.arguments) << c.file;
        // 0 during the opening and 1 after the return show that recording is off just for the load
        // and then restored.
        EXPECT_EQ(m_Calls[0].historyEnabled, 0) << c.file;
        EXPECT_EQ(MP_UI_GetHistoryEnabled(), 1) << c.file;
        EXPECT_EQ(m_pWindow->lastUsageEvent(), c.usage) << c.file;
    }
}

TEST_F(DropHistory, StackedImageIsOfferedAfterTheDialog) {
    const int mtb = MP_UI_GetAlignMTBSize();
    QString stacked;
    int runs = 0;
    m_pWindow->standIns().setImageStackingRun([&] {
        ++runs;
        // The new value differs from the old one in either case, so finding `mtb` again afterwards
        // proves that it was restored.
        MP_UI_SetAlignMTBSize(mtb == 512 ? 1024 : 512);  // the dialog changes it
        return stacked;
    });
    // Cancelled stacking: no question.
    m_pWindow->loadAndStackImages();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(MP_UI_GetAlignMTBSize(), mtb);
    EXPECT_TRUE(m_Boxes.isEmpty());
    EXPECT_TRUE(m_Calls.empty());

    stacked = m_Dir.filePath("stacked.tif");
    m_sAnswer = "Nein";
    m_pWindow->loadAndStackImages();
    // The list still covers the cancelled run, so exactly one entry also shows that cancelling
    // asked nothing.
    EXPECT_EQ(m_Boxes, QStringList{"Wollen Sie das gestapelte Ergebnisbild einladen?"});
    EXPECT_TRUE(m_Calls.empty());
    EXPECT_EQ(MP_UI_GetAlignMTBSize(), mtb);

    m_sAnswer = "Ja";
    m_pWindow->loadAndStackImages();
    // One call in total: the refusal before added none, and the list was not cleared in between.
    ASSERT_EQ(m_Calls.size(), 1u);
    EXPECT_EQ(m_Calls[0].operation, "loadImage");
    EXPECT_EQ(m_Calls[0].arguments, QStringList{stacked});
}

}  // namespace
