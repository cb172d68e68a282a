// The main window's side of the central preview on the real window with a series made here: the
// preview and real-time switches and the refresh, the border-pixel redisplay, the geometry
// commands, the pictures shown while the right button is held, the save button, the radar that
// follows the pointer and the preset combiner that pauses the tile timer.
#include <QAction>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/app_state.h"
#include "docks/hdr_exposure_dock.h"
#include "docks/hdr_image_preview.h"
#include "docks/hdr_postprocessing_dock.h"
#include "docks/hdr_preset_groupbox.h"
#include "docks/hdr_presets_dock.h"
#include "gui_buttons.h"
#include "mainwindow/hdr_main_window.h"
#include "mainwindow/hdr_statistic.h"
#include "mainwindow_test_env.h"
#include "mp_engine.h"
#include "postprocessing/pp_postprocessing.h"
#include "postprocessing/pp_result_cache.h"
#include "series/exposure_series.h"

namespace {

// Every sample tells its position and channel, so a mirror or rotation is visible anywhere.
void SlotsFill(u16* image, int width, int height, int seed) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                image[((size_t)y * width + x) * 3 + c] = u16((x * 911 + y * 503 + c * 7001 + seed * 2999) % 60000 + 2000);
}

CExposure* SlotsExposure(int width, int height, int seed) {
    auto* e = new CExposure();
    e->m_iWidth = e->m_iPreviewWidth = width;
    e->m_iHeight = e->m_iPreviewHeight = height;
    EXPECT_TRUE(e->Allocate());
    SlotsFill(e->m_pImage, width, height, seed);
    SlotsFill(e->m_pPreviewImage, width, height, seed);
    std::fill(e->m_pPreviewWeightMap, e->m_pPreviewWeightMap + (size_t)width * height, u16(30000));
    if (e->m_pWeightMap) std::fill(e->m_pWeightMap, e->m_pWeightMap + (size_t)width * height, u16(30000));
    e->m_strFileName = QString("s%1.tif").arg(seed);
    return e;
}

// A window with a series of two exposures (64 x 48) in series mode, real-time and preview on.
class PreviewCommands : public ::testing::Test {
protected:
    void SetUp() override {
        window = MainWindowTest::NewMainWindow();
        series = new CExposureSeries();
        series->m_iWidth = series->m_iPreviewWidth = kWidth;
        series->m_iHeight = series->m_iPreviewHeight = kHeight;
        ASSERT_TRUE(series->Allocate());
        SlotsFill(series->m_pImage, kWidth, kHeight, 0);
        SlotsFill(series->m_pPreviewImage, kWidth, kHeight, 0);
        series->m_vecExposures.append(SlotsExposure(kWidth, kHeight, 1));
        series->m_vecExposures.append(SlotsExposure(kWidth, kHeight, 2));
        series->m_pMasterExposure = series->m_vecExposures[0];
        saved = window->exposureSeries();
        window->setExposureSeries(series);
        window->setAppliedPostProcessing(nullptr);
        AppStateSingleton()->m_bPreviewMode = true;
        AppStateSingleton()->m_bRealTimeMode = true;
        preview = MainWindowTest::WindowPart<HDRImagePreview>(*window, "imagePreview");
        preview->m_pPreviewModeButton->setChecked(true);
        preview->m_pRealTimeModeButton->setChecked(true);
        window->updateExposureDisplay(false, true, true);
    }
    void TearDown() override {
        MainWindowTest::WindowPart<HDRExposureDockWidget>(*window, "m_pExposureSeriesDock")
            ->updateSeries(nullptr, true);
        window->setAppliedPostProcessing(nullptr);
        window->setExposureSeries(saved);
        window->standIns().setResultSaveDialog(nullptr);
        window->standIns().setPresetCombinerRun(nullptr);
        delete series;
        AppStateSingleton()->m_bPreviewMode = true;
        AppStateSingleton()->m_bRealTimeMode = true;
        MainWindowTest::CloseAndDestroy(window);
    }
    QImage Shown() const { return preview->pixmap().toImage(); }
    // A preset of the shipped ones that changes the picture, applied in post-processing mode.
    CPostProcessing* ApplyAPreset() {
        HDRPresetsDockWidget* dock = MainWindowTest::WindowPart<HDRPresetsDockWidget>(*window, "m_pPresetsDockWidget");
        for (int i = 0; i < dock->presetGroupBoxCount(); ++i) {
            HDRPresetGroupBox* tile = dock->presetGroupBox(i);
            if (tile->m_bFaulty || !tile->postProcessing()) continue;
            for (const PPOperator& op : tile->postProcessing()->m_vOperators)
                if (op.bActive) {
                    window->setDockMode(3);
                    emit dock->updatePostProcessing(tile->postProcessing(), tile, false);
                    return tile->postProcessing();
                }
        }
        return nullptr;
    }

    static constexpr int kWidth = 64, kHeight = 48;
    std::unique_ptr<HDRMainWindow> window;
    HDRImagePreview* preview = nullptr;
    CExposureSeries* series = nullptr;
    CExposureSeries* saved = nullptr;
};

}  // namespace

// The two switches store their flags for the whole program; real-time off leaves the result
// alone and only a change enables the refresh, which recomputes once and disables itself.
TEST_F(PreviewCommands, SwitchesStoreTheFlagsAndRefreshRecomputesOnce) {
    preview->m_pPreviewModeButton->click();
    EXPECT_FALSE(AppStateSingleton()->m_bPreviewMode);
    preview->m_pPreviewModeButton->click();
    EXPECT_TRUE(AppStateSingleton()->m_bPreviewMode);
    EXPECT_TRUE(preview->m_pRealTimeModeButton->isChecked());

    preview->m_pRealTimeModeButton->click();
    EXPECT_FALSE(AppStateSingleton()->m_bRealTimeMode);
    EXPECT_FALSE(preview->isRefreshEnabled());

    // A change while real-time is off: the refresh button comes on.
    preview->setRefreshEnabled(true);
    ASSERT_TRUE(preview->isRefreshEnabled());
    preview->setPixmap(QPixmap(4, 4));
    preview->setKeepRefreshState(true);
    preview->m_pRefreshButton->click();
    EXPECT_EQ(Shown(), series->CreatePixmap(-1, -1).toImage());
    EXPECT_FALSE(preview->isRefreshEnabled());
    EXPECT_FALSE(preview->m_bKeepRefreshState);

    // Without a pending change the refresh merges nothing.
    preview->setPixmap(QPixmap(4, 4));
    window->refreshClicked();
    EXPECT_EQ(preview->imageSize(), QSize(4, 4));

    preview->m_pRealTimeModeButton->click();
    EXPECT_TRUE(AppStateSingleton()->m_bRealTimeMode);
    EXPECT_FALSE(preview->isRefreshEnabled());
}

// In post-processing mode the refresh runs the applied preset again, real-time or not.
TEST_F(PreviewCommands, RefreshInPostProcessingRunsTheAppliedPreset) {
    CPostProcessing* pp = ApplyAPreset();
    ASSERT_NE(pp, nullptr);
    const QImage applied = Shown();
    ASSERT_NE(applied, series->CreatePixmap(-1, -1).toImage());
    preview->m_pRealTimeModeButton->click();
    preview->setPixmap(QPixmap(4, 4));
    window->refreshClicked();
    EXPECT_EQ(Shown(), applied);
    EXPECT_FALSE(pp->m_bForceUpdate);
}

// The border-pixel button makes the window show the current image again.
TEST_F(PreviewCommands, BorderPixelSwitchRedisplaysTheImage) {
    preview->showBorderPixelButton();
    preview->setPixmap(QPixmap(4, 4));
    preview->m_pBorderPixelButton->click();
    EXPECT_EQ(preview->imageSize(), QSize(kWidth, kHeight));
    preview->hideBorderPixelButton();
}

// The geometry buttons transform every exposure of the series, merge again and show it.
TEST_F(PreviewCommands, GeometryButtonsTransformTheSeries) {
    struct Case {
        const char* name;
        GUI::CPushButton* HDRImagePreview::*button;
        const char* counter;
        bool swapsSides;
        // Where the source pixel (x, y) of a w x h image lands.
        QPoint (*to)(int x, int y, int w, int h);
    };
    const Case cases[] = {
        {"mirror", &HDRImagePreview::m_pMirrorButton, "m_iHMirrorClicked", false,
         [](int x, int y, int w, int) { return QPoint(w - 1 - x, y); }},
        {"flip", &HDRImagePreview::m_pFlipButton, "m_iVMirrorClicked", false,
         [](int x, int y, int, int h) { return QPoint(x, h - 1 - y); }},
        {"rotate left", &HDRImagePreview::m_pRotateLeftButton, "m_iRotateLeftClicked", true,
         [](int x, int y, int w, int) { return QPoint(y, w - 1 - x); }},
        {"rotate right", &HDRImagePreview::m_pRotateRightButton, "m_iRotateRightClicked", true,
         [](int x, int y, int, int h) { return QPoint(h - 1 - y, x); }},
    };
    preview->m_pAdditionalButton->setChecked(true);  // the geometry buttons are shown
    window->setDockMode(1);  // series mode: the merged image is shown again after each command
    for (const Case& c : cases) {
        CExposure* master = series->m_pMasterExposure;
        const int w = master->m_iWidth, h = master->m_iHeight;
        const std::vector<u16> before(master->m_pImage, master->m_pImage + size_t(w) * h * 3);
        HDRStatistic* statistic = window->usageStatistic();
        const int counted = statistic ? statistic->Value(c.counter) : 0;
        (preview->*c.button)->click();
        const int nw = c.swapsSides ? h : w, nh = c.swapsSides ? w : h;
        ASSERT_EQ(QSize(master->m_iWidth, master->m_iHeight), QSize(nw, nh)) << c.name;
        EXPECT_EQ(QSize(series->m_iWidth, series->m_iHeight), QSize(nw, nh)) << c.name;
        for (const QPoint p : {QPoint(0, 0), QPoint(5, 1), QPoint(w - 1, h - 2)}) {
            const QPoint q = c.to(p.x(), p.y(), w, h);
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(master->m_pImage[(size_t(q.y()) * nw + q.x()) * 3 + k], before[(size_t(p.y()) * w + p.x()) * 3 + k])
                    << c.name << " " << p.x() << "," << p.y();
        }
        EXPECT_EQ(preview->imageSize(), QSize(nw, nh)) << c.name;
        EXPECT_EQ(Shown(), series->CreatePixmap(-1, -1).toImage()) << c.name;
        if (statistic) {
            EXPECT_EQ(statistic->Value(c.counter), counted + 1) << c.name;
        }
    }
}

// The dock's real-time playback counts in the window's usage statistics.
TEST_F(PreviewCommands, DockPlaybackCountsInTheStatistics) {
    HDRStatistic* statistic = window->usageStatistic();
    ASSERT_TRUE(statistic);
    const auto& hooks =
        MainWindowTest::WindowPart<HDRPostProcessingDockWidget>(*window, "m_pPostProcessingDockWidget")->viewHooks;
    ASSERT_TRUE(hooks.countAnimMode);
    const int before = statistic->Value("m_iAnimModeUsed");
    hooks.countAnimMode();
    EXPECT_EQ(statistic->Value("m_iAnimModeUsed"), before + 1);
}

// Holding the right button shows the "before" picture, letting go the "after" one: the master
// exposure and the merge in series mode, the merge and the preset's result in post-processing.
TEST_F(PreviewCommands, RightButtonSwapsBeforeAndAfter) {
    const QImage merged = series->CreatePixmap(-1, -1).toImage();
    preview->OnSwapImage(true);
    EXPECT_EQ(Shown(), series->m_pMasterExposure->CreatePixmap(-1, -1).toImage());
    preview->OnSwapImage(false);
    EXPECT_EQ(Shown(), merged);

    ASSERT_NE(ApplyAPreset(), nullptr);
    const QImage applied = Shown();
    preview->OnSwapImage(true);
    EXPECT_EQ(Shown(), merged);
    preview->OnSwapImage(false);
    EXPECT_EQ(Shown(), applied);
    int w = 0, h = 0;
    EXPECT_EQ(window->getCurrentImage(w, h), postProcessingResultBuffer());
    EXPECT_EQ(QSize(w, h), QSize(kWidth, kHeight));
}

// The save button writes the current result under the name the dialog gives; no name, no file.
TEST_F(PreviewCommands, SaveButtonWritesTheResult) {
    QTemporaryDir folder;
    const QString file = folder.path() + "/ergebnis.png";
    window->standIns().setResultSaveDialog([] { return QString(); });
    preview->m_pSaveButton->click();
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
    window->standIns().setResultSaveDialog([file] { return file; });
    preview->m_pSaveButton->click();
    const QImage written(file);
    ASSERT_FALSE(written.isNull());
    EXPECT_EQ(written.size(), QSize(kWidth, kHeight));
}

// The pointer over the preview moves the radar of the post-processing dock to the relative
// position of the pixel centre, in the preview or the full image by the preview flag.
TEST_F(PreviewCommands, RadarFollowsThePointer) {
    ASSERT_NE(g_pPostProcessingDock, nullptr);
    series->m_iWidth = 2 * kWidth;
    series->m_iHeight = 2 * kHeight;
    struct Case {
        bool previewFlag;
        QPoint pos;
        float x, y;
    };
    const Case cases[] = {{true, {31, 23}, 31.5f / 64, 23.5f / 48},
                          {true, {0, 0}, 0.5f / 64, 0.5f / 48},
                          {false, {31, 23}, 31.5f / 128, 23.5f / 96},
                          {false, {127, 95}, 127.5f / 128, 95.5f / 96}};
    for (const Case& c : cases) {
        AppStateSingleton()->m_bPreviewMode = c.previewFlag;
        preview->updateStatusBar(c.pos, 0);
        EXPECT_FLOAT_EQ(g_pPostProcessingDock->radarState().lastX, c.x);
        EXPECT_FLOAT_EQ(g_pPostProcessingDock->radarState().lastY, c.y);
    }
    series->m_iWidth = kWidth;
    series->m_iHeight = kHeight;
    // Without a series nothing moves.
    window->setExposureSeries(nullptr);
    preview->updateStatusBar(QPoint(3, 3), 0);
    EXPECT_FLOAT_EQ(g_pPostProcessingDock->radarState().lastX, 127.5f / 128);
    window->setExposureSeries(series);
}

// The combiner runs with the tile timer stopped and restarts it at 20 ms afterwards; its use is
// counted and reported.
TEST_F(PreviewCommands, PresetCombinerPausesTheTileTimer) {
    HDRPresetsDockWidget* dock = MainWindowTest::WindowPart<HDRPresetsDockWidget>(*window, "m_pPresetsDockWidget");
    dock->m_PreviewTimer.start(1000);
    int runs = 0;
    bool timerDuringRun = true;
    window->standIns().setPresetCombinerRun([&] {
        if (++runs > 1) return;
        timerDuringRun = dock->m_PreviewTimer.isActive();
        // A nested pause (a modal window opened from the combiner) does not restart it early.
        window->presetCombineClicked();
        timerDuringRun = timerDuringRun || dock->m_PreviewTimer.isActive();
    });
    dock->m_pCombinerButton->click();
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(timerDuringRun);
    EXPECT_TRUE(dock->m_PreviewTimer.isActive());
    EXPECT_EQ(dock->m_PreviewTimer.interval(), 20);
    EXPECT_EQ(window->lastUsageEvent(), "0405_PresetCombiner");
    dock->m_PreviewTimer.stop();
}
