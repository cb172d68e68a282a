// A picture just loaded has no look: the plain recipe (an empty filter stack) is applied, the
// expert lists add filters to it at once, and nothing that refreshes the tile pictures (a
// film-type or LUT change, a save) chooses a preset on the user's behalf. The commands that need
// a picture are enabled with it; about and the shortcut list always.
#include <gtest/gtest.h>

#include <FreeImage.h>

#include <QAction>
#include <QDialog>
#include <QDockWidget>
#include <QFile>
#include <QTemporaryDir>
#include <utility>
#include <vector>

#include "app/progress.h"
#include "docks/hdr_postprocessing_dock.h"
#include "docks/hdr_presets_dock.h"
#include "docks/pp_list_widgets.h"
#include "mainwindow/hdr_main_window.h"
#include "mainwindow/texture_library.h"
#include "mainwindow_test_env.h"
#include "postprocessing/pp_postprocessing.h"
#include "postprocessing/pp_result_cache.h"
#include "series/exposure_series.h"

using namespace MainWindowTest;

namespace {

int LoadedPictureDisplayNever() { return 0; }

class LoadedPicture : public ::testing::Test {
protected:
    void SetUp() override {
        ClearSettingsFolder();
        ASSERT_TRUE(m_Dir.isValid());
        SetProgressDisplayQuery(&LoadedPictureDisplayNever);
        m_pWindow = NewMainWindow();
        m_pWindow->textures().setSystemTexturesLoaded();
        const int width = 301, height = 203;
        const QString photo = m_Dir.filePath("photo.tif");
        FIBITMAP* bitmap = FreeImage_AllocateT(FIT_RGB16, width, height);
        ASSERT_NE(bitmap, nullptr);
        for (int y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(bitmap, y));
            for (int x = 0; x < width; ++x) row[x] = FIRGB16{u16(x * 200), u16(y * 300), u16((x + y) * 100)};
        }
        ASSERT_TRUE(FreeImage_Save(FIF_TIFF, bitmap, QFile::encodeName(photo).constData(), 0));
        FreeImage_Unload(bitmap);
        m_pWindow->loadImage(photo);
        ASSERT_NE(m_pWindow->exposureSeries(), nullptr);
        m_pDock = WindowPart<HDRPostProcessingDockWidget>(*m_pWindow, "m_pPostProcessingDockWidget");
        m_pPresets = WindowPart<HDRPresetsDockWidget>(*m_pWindow, "m_pPresetsDockWidget");
        ASSERT_TRUE(m_pDock && m_pPresets);
    }
    void TearDown() override {
        m_pWindow.reset();
        SetProgressDisplayQuery(nullptr);
    }
    // The shown result equals the series' picture.
    bool showsThePicture() const {
        CExposureSeries* series = m_pWindow->exposureSeries();
        const int width = series->WorkingWidth(), height = series->WorkingHeight();
        const u16* shown = postProcessingResultBuffer();
        if (!shown || postProcessingBufferSize() != std::make_pair(width, height)) return false;
        return std::equal(shown, shown + size_t(width) * height * 3, series->WorkingImage());
    }

    QTemporaryDir m_Dir;
    std::unique_ptr<HDRMainWindow> m_pWindow;
    HDRPostProcessingDockWidget* m_pDock = nullptr;
    HDRPresetsDockWidget* m_pPresets = nullptr;
};

}  // namespace

TEST_F(LoadedPicture, TheExpertListAddsFiltersRightAfterALoad) {
    ASSERT_TRUE(m_pWindow->isPostProcessingMode());
    CPostProcessing* plain = m_pPresets->plainPostProcessing();
    EXPECT_EQ(m_pWindow->appliedPostProcessing(), plain);
    EXPECT_EQ(m_pDock->currentPostProcessing(), plain);
    EXPECT_EQ(m_pPresets->selectedPresetGroupBox(), nullptr);
    EXPECT_TRUE(showsThePicture());

    m_pDock->expertModeButton()->click();
    HDRPostProcessListWidget* effects = m_pDock->effectList();
    ASSERT_GT(effects->count(), 0);
    emit effects->itemDoubleClicked(effects->item(0));
    EXPECT_EQ(m_pDock->stackList()->count(), 1);
    EXPECT_EQ(plain->m_vOperators.size(), 1u);
    EXPECT_EQ(m_pWindow->appliedPostProcessing(), plain);
    EXPECT_EQ(m_pPresets->selectedPresetGroupBox(), nullptr);
}

// A film-type or LUT change recomputes the applied recipe and then has the tile pictures
// rendered again: that refresh keeps the plain recipe applied.
TEST_F(LoadedPicture, ARefreshOfTheTilePicturesChoosesNoPreset) {
    m_pPresets->invalidatePreviews();
    m_pPresets->stopPreviewGeneration();
    EXPECT_EQ(m_pPresets->selectedPresetGroupBox(), nullptr);
    EXPECT_EQ(m_pWindow->appliedPostProcessing(), m_pPresets->plainPostProcessing());
    EXPECT_TRUE(showsThePicture());
    // So does a save, and the picture is still what is shown.
    EXPECT_TRUE(m_pWindow->saveResultImage(m_Dir.filePath("saved.tiff")));
    EXPECT_EQ(m_pPresets->selectedPresetGroupBox(), nullptr);
    EXPECT_TRUE(showsThePicture());
}

TEST_F(LoadedPicture, TheCommandsThatNeedAPictureAreEnabledWithIt) {
    for (const char* name : {"postProcessingAct", "rawModuleAct", "saveResultImageAct", "showExifAct",
                             "showHistogramAct", "showHistogramMenuAct"}) {
        QAction* action = m_pWindow->actionByName(name);
        ASSERT_NE(action, nullptr) << name;
        EXPECT_TRUE(action->isEnabled()) << name;
    }
    // The histogram button shows the histogram dock.
    auto* histogram = m_pWindow->findChild<QDockWidget*>("m_pHistogramDock");
    ASSERT_NE(histogram, nullptr);
    const bool hidden = histogram->isHidden();
    m_pWindow->actionByName("showHistogramAct")->trigger();
    EXPECT_NE(histogram->isHidden(), hidden);
    // The post-processing action keeps the post-processing docks.
    m_pWindow->actionByName("postProcessingAct")->trigger();
    EXPECT_TRUE(m_pWindow->isPostProcessingMode());
    EXPECT_FALSE(m_pDock->isHidden());
}

TEST(WindowCommands, AboutAndTheShortcutListOpenWithoutAPicture) {
    ClearSettingsFolder();
    auto window = NewMainWindow();
    QStringList opened;
    window->standIns().setExecDialog([&opened](QDialog* dialog) {
        opened << dialog->objectName();
        return int(QDialog::Accepted);
    });
    for (const char* name : {"aboutAct", "shortcutWindowAct"}) {
        QAction* action = window->actionByName(name);
        ASSERT_NE(action, nullptr) << name;
        EXPECT_TRUE(action->isEnabled()) << name;
        action->trigger();
    }
    EXPECT_EQ(opened, QStringList({"about_window", "shortcut_window"}));
}

// A picture just loaded is no unsaved change; the first filter the user adds is one, so that
// closing the window asks to save the project.
TEST_F(LoadedPicture, AnEditIsAnUnsavedChangeOfTheProject) {
    EXPECT_FALSE(m_pWindow->isProjectModified());
    m_pDock->expertModeButton()->click();
    HDRPostProcessListWidget* effects = m_pDock->effectList();
    ASSERT_GT(effects->count(), 0);
    emit effects->itemDoubleClicked(effects->item(0));
    ASSERT_EQ(m_pDock->stackList()->count(), 1);
    EXPECT_TRUE(m_pWindow->isProjectModified());
}
