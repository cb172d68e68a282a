// The window's display pipeline on the real main window with a series of a 16-bit image made
// here: real-time off only enables the refresh, nested re-renders stop and restart the tile
// timer once (also after an exception), an applied preset reaches the preview, and an exposure
// or its weight map is shown with its histogram.
#include <QAction>
#include <QImage>
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/app_state.h"
#include "docks/hdr_exposure_dock.h"
#include "docks/hdr_image_preview.h"
#include "gui_buttons.h"
#include "gui_dialogs.h"
#include <QMessageBox>
#include "hdrcollapsible.h"
#include <QCheckBox>
#include "docks/hdr_preset_groupbox.h"
#include "docks/hdr_postprocessing_dock.h"
#include "docks/hdr_presets_dock.h"
#include "mainwindow/hdr_main_window.h"
#include "mainwindow/placeholders/image_dock_placeholders.h"
#include "mainwindow_test_env.h"
#include "mp_engine.h"
#include "postprocessing/pp_postprocessing.h"
#include "postprocessing/pp_result_cache.h"
#include "series/exposure_series.h"

namespace {

// A gradient over a 16-bit RGB image with every sample distinct enough to show any change.
void DisplayFillGradient(u16* image, int width, int height, int seed) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                image[((size_t)y * width + x) * 3 + c] =
                    u16((x * 900 + y * 500 + c * 7000 + seed * 3000) % 60000 + 2000);
}

CExposure* DisplayExposure(int width, int height, int seed, u16 weight) {
    auto* e = new CExposure();
    e->m_iWidth = e->m_iPreviewWidth = width;
    e->m_iHeight = e->m_iPreviewHeight = height;
    EXPECT_TRUE(e->Allocate());
    DisplayFillGradient(e->m_pImage, width, height, seed);
    DisplayFillGradient(e->m_pPreviewImage, width, height, seed);
    std::fill(e->m_pPreviewWeightMap, e->m_pPreviewWeightMap + (size_t)width * height, weight);
    if (e->m_pWeightMap) std::fill(e->m_pWeightMap, e->m_pWeightMap + (size_t)width * height, weight);
    e->m_strFileName = QString("e%1.tif").arg(seed);
    return e;
}

// A series of two exposures with its merged image; the window shows it.
struct SDisplaySeries {
    explicit SDisplaySeries(HDRMainWindow* w) : window(w) {
        series = new CExposureSeries();
        series->m_iWidth = series->m_iPreviewWidth = kWidth;
        series->m_iHeight = series->m_iPreviewHeight = kHeight;
        EXPECT_TRUE(series->Allocate());
        DisplayFillGradient(series->m_pImage, kWidth, kHeight, 0);
        DisplayFillGradient(series->m_pPreviewImage, kWidth, kHeight, 0);
        series->m_vecExposures.append(DisplayExposure(kWidth, kHeight, 1, 12000));
        series->m_vecExposures.append(DisplayExposure(kWidth, kHeight, 2, 50000));
        series->m_pMasterExposure = series->m_vecExposures[0];
        saved = window->exposureSeries();
        window->setExposureSeries(series);
        window->setAppliedPostProcessing(nullptr);
        AppStateSingleton()->m_bPreviewMode = true;
        AppStateSingleton()->m_bRealTimeMode = true;
    }
    ~SDisplaySeries() { Release(); }
    // Gives the window its own series back; call before the window goes.
    void Release() {
        if (!series) return;
        MainWindowTest::WindowPart<HDRExposureDockWidget>(*window, "m_pExposureSeriesDock")
            ->updateSeries(nullptr, true);
        window->setAppliedPostProcessing(nullptr);
        window->standIns().setBeforePostProcessingRun(nullptr);
        window->setExposureSeries(saved);
        delete series;
        series = nullptr;
        // Tests may leave preview mode off; the next test's window starts in the default mode.
        AppStateSingleton()->m_bPreviewMode = true;
        AppStateSingleton()->m_bRealTimeMode = true;
    }
    static constexpr int kWidth = 64, kHeight = 48;
    HDRMainWindow* window;
    CExposureSeries* series = nullptr;
    CExposureSeries* saved = nullptr;
};

QImage DisplayPreviewImage(HDRMainWindow* window) {
    return MainWindowTest::WindowPart<HDRImagePreview>(*window, "imagePreview")->pixmap().toImage();
}

// The first tile whose preset changes the picture: one that has active operators.
HDRPresetGroupBox* DisplayTileWithOperators(HDRMainWindow* window) {
    HDRPresetsDockWidget* dock = MainWindowTest::WindowPart<HDRPresetsDockWidget>(*window, "m_pPresetsDockWidget");
    for (int i = 0; i < dock->presetGroupBoxCount(); ++i) {
        HDRPresetGroupBox* tile = dock->presetGroupBox(i);
        if (tile->m_bFaulty || !tile->postProcessing()) continue;
        for (const PPOperator& op : tile->postProcessing()->m_vOperators)
            if (op.bActive) return tile;
    }
    return nullptr;
}

}  // namespace

// A preset tile applied through the dock's signal reaches the preview: the pixels change, the
// histogram dock gets a picture and the preset becomes the current one. Applying the same tile
// again without the force flag recomputes nothing.
TEST(MainWindowDisplay, AppliedPresetReachesThePreview) {
    auto window = MainWindowTest::NewMainWindow();
    SDisplaySeries s(window.get());
    HDRPresetGroupBox* tile = DisplayTileWithOperators(window.get());
    ASSERT_NE(tile, nullptr) << "no system preset with operators";

    window->updateExposureDisplay(false, true, true);
    const QImage merged = DisplayPreviewImage(window.get());
    ASSERT_FALSE(merged.isNull());

    window->findChild<HDRHistogramDockWidget*>("m_pHistogramDock")->setPixmap(QPixmap());
    emit MainWindowTest::WindowPart<HDRPresetsDockWidget>(*window, "m_pPresetsDockWidget")
        ->updatePostProcessing(tile->postProcessing(), tile, false);
    EXPECT_EQ(window->appliedPostProcessing(), tile->postProcessing());
    EXPECT_TRUE(tile->m_bCalculated);
    const QImage applied = DisplayPreviewImage(window.get());
    ASSERT_EQ(applied.size(), merged.size());
    EXPECT_NE(applied, merged);
    EXPECT_FALSE(window->findChild<HDRHistogramDockWidget*>("m_pHistogramDock")->pixmap().isNull());
    EXPECT_EQ(HDRMainWindow::busyCount(), 0);

    // The same tile again: the previous result stays (a changed preview would show a new run).
    MainWindowTest::WindowPart<HDRImagePreview>(*window, "imagePreview")->setPixmap(QPixmap::fromImage(merged));
    emit MainWindowTest::WindowPart<HDRPresetsDockWidget>(*window, "m_pPresetsDockWidget")
        ->updatePostProcessing(tile->postProcessing(), tile, false);
    EXPECT_EQ(DisplayPreviewImage(window.get()), merged);
    // With the force flag it is recomputed, and the flag is cleared.
    tile->postProcessing()->m_bForceUpdate = true;
    emit MainWindowTest::WindowPart<HDRPresetsDockWidget>(*window, "m_pPresetsDockWidget")
        ->updatePostProcessing(tile->postProcessing(), tile, false);
    EXPECT_EQ(DisplayPreviewImage(window.get()), applied);
    EXPECT_FALSE(tile->postProcessing()->m_bForceUpdate);
    s.Release();
    MainWindowTest::CloseAndDestroy(window);
}

// The edit cases of updateCurrentPostProcessing on the applied preset.
TEST(MainWindowDisplay, RealTimeAndEditKinds) {
    auto window = MainWindowTest::NewMainWindow();
    SDisplaySeries s(window.get());
    HDRPresetGroupBox* tile = DisplayTileWithOperators(window.get());
    ASSERT_NE(tile, nullptr);
    CPostProcessing* pp = tile->postProcessing();
    const struct {
        const char* name;
        bool realTime, modified, panel, force;
        bool computed;          // the preview shows a new result
        bool tileButtons;       // the tile's restore button is enabled
        bool panelFlagAfter;    // m_bPanelModified after the call
    } cases[] = {
        {"real-time off, operator-list edit", false, true, false, false, false, true, false},
        {"real-time off, panel edit", false, true, true, false, false, false, true},
        {"real-time, operator-list edit", true, true, false, false, true, true, false},
        {"real-time, panel edit", true, true, true, false, true, false, false},
        {"real-time, forced refresh", true, false, false, true, true, false, false},
        {"real-time, nothing changed", true, false, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window->setAppliedPostProcessing(pp);
        MainWindowTest::WindowPart<HDRPresetsDockWidget>(*window, "m_pPresetsDockWidget")->resetLabelHighlights();
        tile->setHighlighted(true);
        tile->setResetEnabled(false);
        MainWindowTest::WindowPart<HDRImagePreview>(*window, "imagePreview")->setRefreshEnabled(false);
        const QPixmap marker(8, 8);
        MainWindowTest::WindowPart<HDRImagePreview>(*window, "imagePreview")->setPixmap(marker);
        AppStateSingleton()->m_bRealTimeMode = c.realTime;
        pp->m_bModified = c.modified;
        pp->m_bPanelModified = c.panel;
        pp->m_bForceUpdate = c.force;

        window->updateCurrentPostProcessing();

        EXPECT_EQ(MainWindowTest::WindowPart<HDRImagePreview>(*window, "imagePreview")->pixmap().size() != QSize(8, 8),
                  c.computed);
        EXPECT_EQ(tile->m_pResetButton->isEnabled(), c.tileButtons);
        EXPECT_EQ(pp->m_bPanelModified, c.panelFlagAfter);
        if (!c.realTime) {
            EXPECT_TRUE(MainWindowTest::WindowPart<HDRImagePreview>(*window, "imagePreview")->isRefreshEnabled());
        }
        EXPECT_EQ(HDRMainWindow::busyCount(), 0);
    }
    pp->m_bModified = pp->m_bPanelModified = pp->m_bForceUpdate = false;
    s.Release();
    MainWindowTest::CloseAndDestroy(window);
}

// A re-render that triggers another one: the tile timer is stopped once and restarted once, with
// 20 ms, when the outermost call ends; also when the inner or the outer run throws.
TEST(MainWindowDisplay, NestedRerendersRestartTheTileTimerOnce) {
    auto window = MainWindowTest::NewMainWindow();
    SDisplaySeries s(window.get());
    HDRPresetGroupBox* tile = DisplayTileWithOperators(window.get());
    ASSERT_NE(tile, nullptr);
    window->setAppliedPostProcessing(tile->postProcessing());
    QTimer& timer = MainWindowTest::WindowPart<HDRPresetsDockWidget>(*window, "m_pPresetsDockWidget")->m_PreviewTimer;
    const struct {
        const char* name;
        bool throwInner, throwOuter;
    } cases[] = {{"plain", false, false}, {"inner throws", true, false}, {"outer throws", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        timer.start(500);
        int depth = 0, innerBusy = -1;
        bool activeInside = true;
        window->standIns().setBeforePostProcessingRun([&] {
            ++depth;
            if (depth == 1) {
                activeInside = timer.isActive();
                try {
                    window->updateCurrentPostProcessing();
                } catch (const std::runtime_error&) {
                    // The inner run's exception ends the inner bracket only.
                    EXPECT_EQ(HDRMainWindow::busyCount(), 1);
                }
                EXPECT_FALSE(timer.isActive());
                if (c.throwOuter) throw std::runtime_error("outer");
            } else {
                innerBusy = HDRMainWindow::busyCount();
                if (c.throwInner) throw std::runtime_error("inner");
            }
        });
        const int restarts = HDRMainWindow::busyTimerRestarts();
        if (c.throwOuter)
            EXPECT_THROW(window->updateCurrentPostProcessing(), std::runtime_error);
        else
            window->updateCurrentPostProcessing();
        EXPECT_FALSE(activeInside);
        EXPECT_EQ(innerBusy, 2);
        EXPECT_EQ(HDRMainWindow::busyCount(), 0);
        EXPECT_EQ(HDRMainWindow::busyTimerRestarts(), restarts + 1);
        EXPECT_TRUE(timer.isActive());
        EXPECT_EQ(timer.interval(), 20);
    }
    timer.stop();
    s.Release();
    MainWindowTest::CloseAndDestroy(window);
}

// Missing objects end the run silently and release the bracket.
TEST(MainWindowDisplay, MissingObjectsEndSilently) {
    auto window = MainWindowTest::NewMainWindow();
    const int restarts = HDRMainWindow::busyTimerRestarts();
    window->updateCurrentPostProcessing();  // no series, no preset
    window->updatePostProcessing(nullptr, nullptr, false);
    window->updateHistogram();
    window->showHistogram();
    EXPECT_EQ(HDRMainWindow::busyCount(), 0);
    EXPECT_EQ(HDRMainWindow::busyTimerRestarts(), restarts + 2);
    MainWindowTest::CloseAndDestroy(window);
}

// An exposure's colour image and weight map go into the preview with their histogram; clicking
// the shown view again returns to the merged image.
TEST(MainWindowDisplay, ExposureAndWeightMapShown) {
    auto window = MainWindowTest::NewMainWindow();
    SDisplaySeries s(window.get());
    CExposure* e = s.series->m_vecExposures[1];

    window->displayExposureWeightmap(e);
    EXPECT_EQ(window->displayedExposure(), e);
    EXPECT_FALSE(window->isDisplayedExposureColour());
    EXPECT_EQ(DisplayPreviewImage(window.get()), e->CreateMapPixmap(-1, -1).toImage());
    EXPECT_FALSE(window->findChild<HDRHistogramDockWidget*>("m_pHistogramDock")->pixmap().isNull());

    window->displayExposureColour(e);  // from weight map to colour
    EXPECT_EQ(window->displayedExposure(), e);
    EXPECT_TRUE(window->isDisplayedExposureColour());
    EXPECT_EQ(DisplayPreviewImage(window.get()), e->CreatePixmap(-1, -1).toImage());

    window->displayExposureColour(e);  // the same view again: back to the merged image
    EXPECT_EQ(window->displayedExposure(), nullptr);
    EXPECT_EQ(DisplayPreviewImage(window.get()), s.series->CreatePixmap(-1, -1).toImage());

    // Keeping the selection repaints the displayed weight map; without it the merged image.
    window->displayExposureWeightmap(e);
    MainWindowTest::WindowPart<HDRImagePreview>(*window, "imagePreview")->setPixmap(QPixmap(4, 4));
    window->updateExposureDisplay(true, true, false);
    EXPECT_EQ(window->displayedExposure(), e);
    EXPECT_EQ(DisplayPreviewImage(window.get()), e->CreateMapPixmap(-1, -1).toImage());
    window->updateExposureDisplay(false, true, false);
    EXPECT_EQ(window->displayedExposure(), nullptr);
    EXPECT_EQ(DisplayPreviewImage(window.get()), s.series->CreatePixmap(-1, -1).toImage());
    // The result actions are enabled where this build has their command.
    for (QAction* a : {window->actionByName("saveResultImageAct"), window->actionByName("postProcessingAct"),
                       window->actionByName("showExifAct"), window->actionByName("showHistogramAct"),
                       window->actionByName("showFullscreenAct")})
        EXPECT_EQ(a->isEnabled(), window->isActionAvailable(a)) << window->actionName(a).toStdString();
    s.Release();
    MainWindowTest::CloseAndDestroy(window);
}

// A series without exposures clears the preview and disables the result actions.
TEST(MainWindowDisplay, EmptySeriesDisablesTheResultActions) {
    auto window = MainWindowTest::NewMainWindow();
    SDisplaySeries s(window.get());
    window->updateExposureDisplay(false, true, true);
    for (CExposure* e : s.series->m_vecExposures) delete e;
    s.series->m_vecExposures.clear();
    s.series->m_pMasterExposure = nullptr;
    window->actionByName("showHistogramAct")->setIcon(QIcon());
    window->updateExposureDisplay(false, true, true);
    for (QAction* a : {window->actionByName("saveResultImageAct"), window->actionByName("postProcessingAct"),
                       window->actionByName("showExifAct"), window->actionByName("showHistogramAct"),
                       window->actionByName("showHistogramMenuAct"), window->actionByName("showFullscreenAct")})
        EXPECT_FALSE(a->isEnabled()) << window->actionName(a).toStdString();
    EXPECT_TRUE(MainWindowTest::WindowPart<HDRImagePreview>(*window, "imagePreview")->pixmap().isNull());
    s.Release();
    MainWindowTest::CloseAndDestroy(window);
}

// The preview is fitted once after a new series or project, never in batch mode.
TEST(MainWindowDisplay, FitPreviewOnceOnlyOutsideBatchMode) {
    auto window = MainWindowTest::NewMainWindow();
    EXPECT_TRUE(window->documentState().fitPreviewOnce);
    const int batch = MP_UI_GetBatchMode();
    MP_UI_SetBatchMode(1);
    window->fitPreviewToScreenOnce();
    EXPECT_TRUE(window->documentState().fitPreviewOnce);
    MP_UI_SetBatchMode(0);
    window->fitPreviewToScreenOnce();
    EXPECT_FALSE(window->documentState().fitPreviewOnce);
    MP_UI_SetBatchMode(batch);
    MainWindowTest::CloseAndDestroy(window);
}

// The dock's copy of the result to the sources reaches the window's series: the normal exposure
// takes the current picture, the dark one keeps its own; the real-time switch stands as before.
TEST(MainWindowDisplay, CopyToOriginalReachesTheSeries) {
    auto window = MainWindowTest::NewMainWindow();
    SDisplaySeries s(window.get());
    AppStateSingleton()->m_bPreviewMode = false;
    CExposure* normal = s.series->m_vecExposures[0];
    CExposure* dark = s.series->m_vecExposures[1];
    dark->m_bDark = true;
    int w = 0, h = 0;
    const u16* current = window->getCurrentImage(w, h);
    ASSERT_NE(current, nullptr);
    ASSERT_EQ(w, SDisplaySeries::kWidth);
    ASSERT_EQ(h, SDisplaySeries::kHeight);
    const size_t samples = (size_t)w * h * 3;
    const std::vector<u16> expected(current, current + samples);
    const std::vector<u16> darkBefore(dark->m_pImage, dark->m_pImage + samples);
    ASSERT_NE(expected, std::vector<u16>(normal->m_pImage, normal->m_pImage + samples));
    const bool realTime =
        MainWindowTest::WindowPart<HDRImagePreview>(*window, "imagePreview")->m_pRealTimeModeButton->isChecked();

    QPushButton* copy = MainWindowTest::WindowPart<HDRPostProcessingDockWidget>(*window, "m_pPostProcessingDockWidget")
                            ->findChild<QPushButton*>(QStringLiteral("Copy2Original"));
    ASSERT_NE(copy, nullptr);
    copy->click();
    EXPECT_EQ(std::vector<u16>(normal->m_pImage, normal->m_pImage + samples), expected);
    EXPECT_EQ(std::vector<u16>(normal->m_pPreviewImage, normal->m_pPreviewImage + samples), expected);
    EXPECT_EQ(std::vector<u16>(dark->m_pImage, dark->m_pImage + samples), darkBefore);
    EXPECT_FALSE(AppStateSingleton()->m_bPreviewMode);
    EXPECT_EQ(MainWindowTest::WindowPart<HDRImagePreview>(*window, "imagePreview")->m_pRealTimeModeButton->isChecked(),
              realTime);
    s.Release();
}

// The histogram dock's switches redraw its picture through the main window, a click on the
// picture shows the histogram large in the preview, and the EXIF dock follows the exposure on
// display (the series' master with the merged image). The actions that show the docks are
// usable once a series is shown.
TEST(MainWindowDisplay, HistogramAndExifDocksFollowTheImageOnDisplay) {
    // Work an earlier test left behind is not taken up.
    GUI::SetMessageBoxRunner([](QMessageBox&) {});
    auto window = MainWindowTest::NewMainWindow();
    GUI::SetMessageBoxRunner(nullptr);
    SDisplaySeries s(window.get());
    s.series->m_vecExposures[0]->m_strFileName = "master.jpg";
    s.series->m_vecExposures[1]->m_strFileName = "second.jpg";
    for (CExposure* e : s.series->m_vecExposures) e->m_bExifLoaded = true;
    s.series->m_vecExposures[1]->m_mapExifTitles = {{1, "Exif - main info"}};
    s.series->m_vecExposures[1]->m_mapExifTables = {{1, "<table><TR><TD>Make</TD><TD>X</TD></TR></table>"}};
    window->updateExposureDisplay(false, true, true);
    EXPECT_TRUE(window->actionByName("showHistogramAct")->isEnabled());
    EXPECT_TRUE(window->actionByName("showExifAct")->isEnabled());
    window->show();
    MainWindowTest::WindowPart<HDRExposureDockWidget>(*window, "m_pExposureSeriesDock")->show();

    const QImage before = window->findChild<HDRHistogramDockWidget*>("m_pHistogramDock")->pixmap().toImage();
    ASSERT_FALSE(before.isNull());
    // Drawn at the label's size, never larger than the picture.
    EXPECT_EQ(before.width(),
              std::min(window->findChild<HDRHistogramDockWidget*>("m_pHistogramDock")->labelSize().width(),
                       s.series->WorkingWidth()));
    window->findChild<HDRHistogramDockWidget*>("m_pHistogramDock")->checkBox(4)->click();  // cumulative
    const QImage cumulative = window->findChild<HDRHistogramDockWidget*>("m_pHistogramDock")->pixmap().toImage();
    EXPECT_NE(cumulative, before);
    window->findChild<HDRHistogramDockWidget*>("m_pHistogramDock")->checkBox(4)->click();
    EXPECT_EQ(window->findChild<HDRHistogramDockWidget*>("m_pHistogramDock")->pixmap().toImage(), before);

    emit window->findChild<HDRHistogramDockWidget*>("m_pHistogramDock")->showHistogram();
    EXPECT_EQ(DisplayPreviewImage(window.get()).size(), QSize(s.series->WorkingWidth(), s.series->WorkingHeight()));
    EXPECT_TRUE(MainWindowTest::WindowPart<HDRImagePreview>(*window, "imagePreview")->refitFlag());

    CExposure* second = s.series->m_vecExposures[1];
    window->displayExposureColour(second);
    EXPECT_EQ(window->findChild<HDRExifDockwidget*>("m_pExifDock")->windowTitle(),
              QString("Exif-Informationen: second.jpg"));
    EXPECT_FALSE(window->findChild<HDRExifDockwidget*>("m_pExifDock")->section(1)->isHidden());
    window->showResultImage();
    EXPECT_EQ(window->findChild<HDRExifDockwidget*>("m_pExifDock")->windowTitle(),
              QString("Exif-Informationen: master.jpg"));
    EXPECT_TRUE(window->findChild<HDRExifDockwidget*>("m_pExifDock")->section(1)->isHidden());
    // The master has no position: the dock's map button stays hidden.
    EXPECT_FALSE(window->findChild<HDRExifDockwidget*>("m_pExifDock")->m_fnMasterGps().present());
}
