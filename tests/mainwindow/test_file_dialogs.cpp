// The main window's file dialogs of the texture library and the image and curve choosers: the
// start folder (last dialog folder, the options' folders, the fallbacks, the hand-over folder),
// title, filter and proposed name, and when the chosen folder is remembered; the curve picker's
// buttons through them; and the two export slots of the docks that no control reaches.
#include <gtest/gtest.h>

#include <FreeImage.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <limits>
#include <vector>

#include "app/progress.h"
#include "docks/hdr_lut_area.h"
#include "docks/hdr_position_picker.h"
#include "docks/hdr_postprocessing_dock.h"
#include "gui/gui_dialogs.h"
#include "gui/gui_inputs.h"
#include "gui/hdrslider.h"
#include "helper_files.h"
#include "mainwindow/hdr_main_window.h"
#include "mainwindow/texture_library.h"
#include "mainwindow/options/hdr_options_window.h"
#include "mainwindow_test_env.h"
#include "core/mp_settings.h"
#include "postprocessing/panels/pp_web_anim_panel.h"
#include "series/exposure_series.h"
#include "docks/hdr_operator_dock.h"

using namespace MainWindowTest;

namespace {

// SetUp installs this as the progress display query, so every query during a test gets 0; TearDown
// removes it again.
int FileDialogDisplayNever() { return 0; }

struct SFileDialogCall {
    bool save;
    QString caption, path, filter;
};

// One of the five dialogs: which options field decides, which folder replaces the last one,
// where it starts without any folder, and what it shows.
struct SFileDialogCase {
    const char* name;
    // A pointer to member, so one loop can drive all five dialogs through the same steps.
    QString (HDRMainWindow::*select)();
    bool save;
    int conditionField;     // options path field: 2 single images, 4 presets
    // Used as an index into fieldFolder of the table test, which holds a folder only at 2 and 4;
    // another number would make the test expect an empty folder.
    int replacementField;
    enum { eNONE, ePICTURES, eSETTINGS } fallback;
    const char* caption;
    const char* filter;     // null: the window's image filter
    // Has to be set wherever save is true, because Expected() appends it. Open entries leave it
    // null, and Expected() returns before reading it.
    const char* defaultName;
};

// The two texture entries are the ones whose fields differ: field 2 decides, yet the dialog then
// starts in the folder of field 4. Image and curve entries use one field for both.
const SFileDialogCase kFileDialogCases[] = {
    {"texture database save", &HDRMainWindow::selectTextureDatabaseSaveFile, true, 2, 4, SFileDialogCase::eNONE,
     "Texturdatenbank speichern", "Texture Database (*.tdb)", "My Texturdatabase"},
    {"texture database open", &HDRMainWindow::selectTextureDatabaseOpenFile, false, 2, 4, SFileDialogCase::eNONE,
     "Texturdatenbank einladen", "Texture Database (*.tdb)", nullptr},
    {"image open", &HDRMainWindow::selectImageFileToOpen, false, 2, 2, SFileDialogCase::ePICTURES, "Bild einladen",
     nullptr, nullptr},
    {"curve open", &HDRMainWindow::selectCurveFileToOpen, false, 4, 4, SFileDialogCase::eSETTINGS,
     "Kurvendatei einladen", "Kuvendatei (*.ini)", nullptr},
    {"curve save", &HDRMainWindow::selectCurveFileToSave, true, 4, 4, SFileDialogCase::eSETTINGS,
     "Kurvendatei speichern", "Kuvendatei (*.ini)", "My Curve"},
};

class FileDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        ClearSettingsFolder();
        ASSERT_TRUE(m_Dir.isValid());
        SetProgressDisplayQuery(&FileDialogDisplayNever);
        // The empty runner neither shows nor answers a message box, so no test can hang waiting
        // for a click.
        GUI::SetMessageBoxRunner([](QMessageBox&) {});
        m_pWindow = NewMainWindow();
        m_pWindow->textures().setSystemTexturesLoaded();
        m_pWindow->standIns().setSaveFileName([this](const QString& caption, const QString& path,
                                                     const QString& filter, QString*) {
            m_Calls.push_back({true, caption, path, filter});
            return m_sAnswer;
        });
        m_pWindow->standIns().setOpenFileName(
            [this](const QString& caption, const QString& folder, const QString& filter) {
                m_Calls.push_back({false, caption, folder, filter});
                return m_sAnswer;
            });
        // The folders really exist on disk, as the curve and depth map tests write files into
        // "chosen".
        for (const char* name : {"last", "chosen", "single", "presets", "handed over"}) QDir().mkpath(Folder(name));
    }
    void TearDown() override {
        m_pWindow.reset();
        GUI::SetMessageBoxRunner(nullptr);
        SetProgressDisplayQuery(nullptr);
    }
    QString Folder(const char* name) const { return m_Dir.filePath(name); }
    // Options path fields 2 (single images) and 4 (presets), empty or a folder.
    void SetOptionsFolders(bool set) {
        WindowPart<HDROptionsWindow>(*m_pWindow, "options_window")
            ->m_pPathLineEdit[2]
            ->setText(set ? Folder("single") : QString());
        WindowPart<HDROptionsWindow>(*m_pWindow, "options_window")
            ->m_pPathLineEdit[4]
            ->setText(set ? Folder("presets") : QString());
    }
    void SetLastFolder(const QString& folder) {
        // The stored value is a file path but reads back as its folder: ".../last/picked.file"
        // gives ".../last". That is why a made-up file name is appended here; an empty folder is
        // stored as an empty string and reads back empty.
        m_pWindow->setLastSaveValue(folder.isEmpty() ? QString() : folder + "/picked.file", "lastDialogPath",
                                    !folder.isEmpty());
        ASSERT_EQ(m_pWindow->getLastSaveValue("lastDialogPath"), folder);
    }
    void OpenPicture() {
        const QString picture = m_Dir.filePath("picture.tif");
        FIBITMAP* bitmap = FreeImage_Allocate(64, 48, 24);
        // FreeImage takes a narrow-character path, hence encodeName. The picture has to be a real
        // file because the window loads it from disk by its path.
        ASSERT_TRUE(FreeImage_Save(FIF_TIFF, bitmap, QFile::encodeName(picture).constData(), 0));
        FreeImage_Unload(bitmap);
        m_pWindow->loadExposureLatitude({picture});
        // A fatal assertion in a helper leaves only the helper; the calling test goes on.
        ASSERT_NE(m_pWindow->exposureSeries(), nullptr);
    }
    // What the dialog of a case was handed for a start folder.
    QString Expected(const SFileDialogCase& c, const QString& folder) const {
        if (!c.save) return folder;
        // ".../last" with "My Curve" gives ".../last/My Curve", and a folder already ending in a
        // slash gets no second one. An empty folder gives "/My Texturdatabase", which is what the
        // texture save dialog is expected to propose when it has no folder at all.
        return (folder.endsWith('/') ? folder : folder + "/") + c.defaultName;
    }

    // Declared first and therefore destroyed last; the directory and all files written by the test
    // are deleted with it.
    QTemporaryDir m_Dir;
    std::unique_ptr<HDRMainWindow> m_pWindow;
    std::vector<SFileDialogCall> m_Calls;
    // An empty string stands for a cancelled dialog.
    QString m_sAnswer;
};

}  // namespace

TEST_F(FileDialogs, StartFolderTitleFilterAndFolderMemory) {
    // Indexed by options field number, with the same folders that SetOptionsFolders(true) enters.
    const QString fieldFolder[5] = {QString(), QString(), Folder("single"), QString(), Folder("presets")};
    for (const SFileDialogCase& c : kFileDialogCases) {
        SCOPED_TRACE(c.name);
        const QString filter = c.filter ? QString(c.filter) : m_pWindow->fileFilters().image;
        const QString chosen = Folder("chosen") + "/file of " + c.name;

        // Without option folders: the last folder, and the choice becomes the next one.
        SetOptionsFolders(false);
        // Set anew in each round, since the previous case ends with an empty last folder.
        SetLastFolder(Folder("last"));
        m_Calls.clear();
        m_sAnswer = chosen;
        // unique_ptr has no ->* operator, so the call goes through the raw pointer.
        EXPECT_EQ((m_pWindow.get()->*c.select)(), chosen);
        // Fatal, because the lines below index m_Calls[0].
        ASSERT_EQ(m_Calls.size(), 1u);
        EXPECT_EQ(m_Calls[0].save, c.save);
        EXPECT_EQ(m_Calls[0].caption, c.caption);
        EXPECT_EQ(m_Calls[0].filter, filter);
        EXPECT_EQ(m_Calls[0].path, Expected(c, Folder("last")));
        EXPECT_EQ(m_pWindow->getLastSaveValue("lastDialogPath"), Folder("chosen"));

        // Cancelled: nothing returned, nothing stored.
        SetLastFolder(Folder("last"));
        // The last folder was put back just before, as the accepted choice above had moved it to
        // "chosen"; otherwise a wrongly kept value could not be told from an untouched one.
        m_sAnswer.clear();
        EXPECT_EQ((m_pWindow.get()->*c.select)(), QString());
        EXPECT_EQ(m_pWindow->getLastSaveValue("lastDialogPath"), Folder("last"));

        // With the option folders: the replacement folder, and the last folder stays.
        SetOptionsFolders(true);
        m_Calls.clear();
        m_sAnswer = chosen;
        EXPECT_EQ((m_pWindow.get()->*c.select)(), chosen);
        ASSERT_EQ(m_Calls.size(), 1u);
        // Both fields are filled here, so this checks only which folder is used: "presets" for the
        // texture and curve dialogs, "single" for the image dialog. Which field decides is checked
        // in the next test.
        EXPECT_EQ(m_Calls[0].path, Expected(c, fieldFolder[c.replacementField]));
        EXPECT_EQ(m_pWindow->getLastSaveValue("lastDialogPath"), Folder("last"));

        // No folder at all: the fallback of the kind.
        SetOptionsFolders(false);
        SetLastFolder(QString());
        m_Calls.clear();
        m_sAnswer.clear();
        (m_pWindow.get()->*c.select)();
        ASSERT_EQ(m_Calls.size(), 1u);
        const QString fallback = c.fallback == SFileDialogCase::ePICTURES   ? Helper::GetPicturesLocation()
                                 : c.fallback == SFileDialogCase::eSETTINGS ? m_pWindow->getUserSettingsPath()
                                                                            : QString();
        EXPECT_EQ(m_Calls[0].path, Expected(c, fallback));
    }
}

TEST_F(FileDialogs, TextureDatabaseDialogsFollowTheSingleImagesFolder) {
    // Only the single-images field decides: a presets folder alone changes nothing.
    SetLastFolder(Folder("last"));
    WindowPart<HDROptionsWindow>(*m_pWindow, "options_window")->m_pPathLineEdit[4]->setText(Folder("presets"));
    m_sAnswer = Folder("chosen") + "/textures.tdb";
    EXPECT_EQ(m_pWindow->selectTextureDatabaseOpenFile(), m_sAnswer);
    ASSERT_EQ(m_Calls.size(), 1u);
    EXPECT_EQ(m_Calls[0].path, Folder("last"));
    EXPECT_EQ(m_pWindow->getLastSaveValue("lastDialogPath"), Folder("chosen"));
    // With it the dialogs start in the presets folder and never store the choice.
    WindowPart<HDROptionsWindow>(*m_pWindow, "options_window")->m_pPathLineEdit[2]->setText(Folder("single"));
    // This answer lies outside the remembered folder "chosen", so storing it by mistake would show
    // up in the last check.
    m_sAnswer = Folder("last") + "/other.tdb";
    EXPECT_EQ(m_pWindow->selectTextureDatabaseSaveFile(), m_sAnswer);
    ASSERT_EQ(m_Calls.size(), 2u);
    EXPECT_EQ(m_Calls[1].path, Folder("presets") + "/My Texturdatabase");
    EXPECT_EQ(m_pWindow->getLastSaveValue("lastDialogPath"), Folder("chosen"));
}

TEST_F(FileDialogs, ImageDialogStartsInTheHandOverFolderUntilTheProjectIsReset) {
    SetLastFolder(Folder("last"));
    // With the last folder and the options' folders all set, the hand-over folder has to win over
    // both.
    SetOptionsFolders(true);
    m_pWindow->sessionPaths().imageFolder = Folder("handed over");
    m_sAnswer.clear();
    m_pWindow->selectImageFileToOpen();
    ASSERT_EQ(m_Calls.size(), 1u);
    EXPECT_EQ(m_Calls[0].path, Folder("handed over"));
    // The other dialogs do not use it.
    m_pWindow->selectCurveFileToOpen();
    ASSERT_EQ(m_Calls.size(), 2u);
    EXPECT_EQ(m_Calls[1].path, Folder("presets"));

    // The reset of an open series empties it.
    OpenPicture();
    // Set again after loading, so that the check below depends on the reset alone, whatever the
    // load did to the value.
    m_pWindow->sessionPaths().imageFolder = Folder("handed over");
    // The save query setting is not part of the window, so its old value is put back right after
    // the reset and does not carry over into later tests.
    const int query = MP_UI_GetSaveQuery();
    MP_UI_SetSaveQuery(0);
    EXPECT_TRUE(m_pWindow->resetProject());
    MP_UI_SetSaveQuery(query);
    EXPECT_EQ(m_pWindow->sessionPaths().imageFolder, QString());
    m_pWindow->selectImageFileToOpen();
    ASSERT_EQ(m_Calls.size(), 3u);
    // The options' folders are still set, so the dialog falls back to "single" and not to the last
    // folder.
    EXPECT_EQ(m_Calls[2].path, Folder("single"));
}

TEST_F(FileDialogs, CurvePickerButtonsUseTheWindowsDialogs) {
    SetLastFolder(Folder("last"));
    HDRPositionPicker picker(3, "Kurve", nullptr, 0);
    // Only the saving picker gets the preset; the second one stays as constructed and has to take
    // its positions from the file.
    picker.setPreset(0, 6);
    m_sAnswer = Folder("chosen") + "/mine.ini";
    picker.curveButton(4)->click();  // save
    ASSERT_EQ(m_Calls.size(), 1u);
    EXPECT_TRUE(m_Calls[0].save);
    EXPECT_EQ(m_Calls[0].caption, "Kurvendatei speichern");
    EXPECT_EQ(m_Calls[0].path, Folder("last") + "/My Curve");
    EXPECT_TRUE(QFileInfo::exists(m_sAnswer));
    EXPECT_EQ(m_pWindow->getLastSaveValue("lastDialogPath"), Folder("chosen"));

    HDRPositionPicker other(3, "Kurve", nullptr, 0);
    other.curveButton(5)->click();  // load
    ASSERT_EQ(m_Calls.size(), 2u);
    EXPECT_FALSE(m_Calls[1].save);
    EXPECT_EQ(m_Calls[1].caption, "Kurvendatei einladen");
    // The save above remembered "chosen", so the load starts there; m_sAnswer still names the file
    // just written.
    EXPECT_EQ(m_Calls[1].path, Folder("chosen"));
    float saved[HDRPositionPicker::kFloatCount], loaded[HDRPositionPicker::kFloatCount];
    picker.getPositions(saved);
    other.getPositions(loaded);
    // Compared exactly, without tolerance: writing these 12 values to the file and reading them
    // back must not change them.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(loaded[i], saved[i]) << i;
}

TEST_F(FileDialogs, LutAreaAsksForImagesThroughTheWindow) {
    auto* lut = qobject_cast<HDRLutArea*>(
        WindowPart<HDRPostProcessingDockWidget>(*m_pWindow, "m_pPostProcessingDockWidget")->panel("InitializeLUTArea"));
    ASSERT_NE(lut, nullptr);
    SetLastFolder(Folder("last"));
    // Cancelling ends the slot after the request, which is all this test looks at.
    m_sAnswer.clear();
    lut->lutLoadFromHaldImageButtonClicked();
    ASSERT_EQ(m_Calls.size(), 1u);
    EXPECT_FALSE(m_Calls[0].save);
    EXPECT_EQ(m_Calls[0].caption, "Bild einladen");
    EXPECT_EQ(m_Calls[0].path, Folder("last"));
    EXPECT_EQ(m_Calls[0].filter, m_pWindow->fileFilters().image);
}

TEST(WebAnimPanel, JpegQualityOfTheSliderValue) {
    // The expected values follow 10 + 90 * relative, cut to a whole number and limited to 1..100:
    // 0.5 gives 55, 0.999 gives 99.91 and so 99, -0.2 gives -8 and so 1, 1.5 gives 145 and so 100.
    const struct {
        float relative;
        int quality;
    } cases[] = {{0.0f, 10}, {0.5f, 55}, {1.0f, 100}, {0.999f, 99}, {-0.2f, 1}, {1.5f, 100}, {-1000.0f, 1}};
    for (const auto& c : cases) EXPECT_EQ(PPWebAnimPanel::jpegQuality(c.relative), c.quality) << c.relative;
    // NaN fails every ordered comparison and has no defined conversion to int, so it needs a fixed
    // result, here the lowest quality.
    EXPECT_EQ(PPWebAnimPanel::jpegQuality(std::numeric_limits<float>::quiet_NaN()), 1);
}

TEST_F(FileDialogs, AnimationSlotsHandThePanelsQualityAndTextsToTheWindow) {
    HDRPostProcessingDockWidget* dock =
        WindowPart<HDRPostProcessingDockWidget>(*m_pWindow, "m_pPostProcessingDockWidget");
    ASSERT_NE(dock, nullptr);
    auto* panel = qobject_cast<PPWebAnimPanel*>(dock->panel("InitializeWebAnimArea"));
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isVisible());
    QStringList calls;
    // The hooks take the place of the exports and only record their arguments. The two-string
    // arg() fills %2 and %3 in one pass, so a percent marker inside the author text would not be
    // replaced.
    dock->createAnimationVideo = [&calls](int q, const QString& a, const QString& t) {
        calls << QString("video %1 %2 %3").arg(q).arg(a, t);
    };
    dock->createWebAnimation = [&calls](int q, const QString& a, const QString& t) {
        calls << QString("web %1 %2 %3").arg(q).arg(a, t);
    };
    panel->m_pWebAnimAuthorLineEdit->setText("Ann");
    panel->m_pWebAnimTitleLineEdit->setText("Lake");
    for (int value : {0, 50, 100}) {
        panel->m_pWebAnimQualitySlider->SetValue(value);
        dock->webAnimVideoSaveButtonClicked();
        dock->webAnimSaveButtonClicked();
    }
    // Each slider position yields the video call before the web call; position 50 is relative 0.5
    // and arrives as quality 55.
    EXPECT_EQ(calls, QStringList({"video 10 Ann Lake", "web 10 Ann Lake", "video 55 Ann Lake", "web 55 Ann Lake",
                                  "video 100 Ann Lake", "web 100 Ann Lake"}));

    // Without the hook the video slot reaches the window's export, which asks for the movie.
    dock->createAnimationVideo = nullptr;
    OpenPicture();
    // Cleared after loading the picture, so only the dialog of the export is counted; the empty
    // answer then cancels it.
    m_Calls.clear();
    m_sAnswer.clear();
    dock->webAnimVideoSaveButtonClicked();
    ASSERT_EQ(m_Calls.size(), 1u);
    EXPECT_EQ(m_Calls[0].caption, "Video speichern");
}

TEST_F(FileDialogs, DepthMapSlotOfTheOperatorDockSavesThroughTheWindow) {
    HDROperatorDockWidget* dock = WindowPart<HDROperatorDockWidget>(*m_pWindow, "m_pHDROperatorDock");
    ASSERT_NE(dock, nullptr);
    EXPECT_FALSE(dock->m_pDepthmapGroupBox->isVisible());
    auto* series = new CExposureSeries();
    // Kept because the window must get its own series back before the test's one is deleted.
    CExposureSeries* previous = m_pWindow->exposureSeries();
    m_pWindow->setExposureSeries(series);
    const int w = 5, h = 3;
    series->m_iDepthMapWidth = w;
    series->m_iDepthMapHeight = h;
    // Three values per pixel: 5 * 3 * 3 = 45 entries, matching the width and height set above.
    series->m_vDepthMap.assign(size_t(w) * h * 3, 4321);
    m_sAnswer = Folder("chosen") + "/depth.tiff";
    dock->depthmapSaveButtonClicked();
    ASSERT_EQ(m_Calls.size(), 1u);
    EXPECT_EQ(m_Calls[0].caption, "Tiefenkarte speichern");
    EXPECT_TRUE(QFileInfo::exists(m_sAnswer));
    // The order matters: deleting first would leave the window holding a dangling pointer.
    m_pWindow->setExposureSeries(previous);
    delete series;
}
