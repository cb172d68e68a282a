// The post-processing dock inside the real main window: built with the window, in expert mode
// with three operators stacked, photographed as an artefact.
#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QImage>
#include <QGroupBox>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <thread>

#include "docks/hdr_postprocessing_dock.h"
#include "docks/pp_list_widgets.h"
#include "mainwindow/hdr_main_window.h"
#include "mainwindow/hdr_statistic.h"
#include "mainwindow_test_env.h"
#include "mp_engine.h"
#include "gui_buttons.h"
#include "gui_inputs.h"
#include "postprocessing/panels/pp_optimizer_panel.h"
#include "postprocessing/pp_hooks.h"
#include "postprocessing/pp_postprocessing.h"

using namespace MainWindowTest;

TEST(PostProcessingDockWindow, ExpertModeWithThreeOperatorsStacked) {
    ClearSettingsFolder();
    CPostProcessing pp;
    auto window = NewMainWindow();
    HDRPostProcessingDockWidget* dock = WindowPart<HDRPostProcessingDockWidget>(*window, "m_pPostProcessingDockWidget");
    ASSERT_EQ(g_pPostProcessingDock, dock);
    // A picture on screen, so that the workspace replaces the start screen.
    QTemporaryDir folder;
    ASSERT_TRUE(ShowOverGradientPicture(*window, 1600, 1000, folder.path()));
    dock->expertModeButton()->click();
    dock->requestUpdate = [] {};  // nothing to compute without an image
    dock->setPostProcessing(&pp);
    PPOperatorCatalogue& c = dock->catalogue();
    for (const char* kernel : {"MP_calcPixelSharpen", "MP_calcPixelVignette", "MP_calcPixelSharpen"})
        ASSERT_NE(dock->addNewOperator(c.item(c.catalogueIndexOf(PPOperatorId(kernel)))), nullptr) << kernel;
    // The stack and the page of the selected operator, scrolled into view.
    QTest::qWait(50);
    if (auto* scroll = dock->findChild<QScrollArea*>()) scroll->ensureWidgetVisible(dock->stackGroupBox(), 0, 0);
    QTest::qWait(100);
    EXPECT_TRUE(dock->isVisible());
    EXPECT_EQ(dock->stackList()->count(), 3);
    EXPECT_EQ(pp.m_vOperators.size(), 3u);
    EXPECT_TRUE(dock->parameterPages()->isVisible());
    const QImage shot = window->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(ArtefactFolder() + "/mainwindow_postprocessing_expert.png"));
    // On a real X server (xvfb-run with QT_QPA_PLATFORM=xcb) also what the screen shows.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        window->raise();
        window->activateWindow();
        QTest::qWait(300);
        const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        ASSERT_FALSE(screen.isNull());
        EXPECT_TRUE(screen.save(ArtefactFolder() + "/mainwindow_postprocessing_expert_xcb.png"));
    }
    window.reset();
    EXPECT_EQ(g_pPostProcessingDock, nullptr);
}

// The optimiser panel in the dock of the real window: its type browser is on while the dock has
// a post-processing, runs every type over the picture the window shows in the window's variant
// browser (a stand-in answers here) and keeps the choice; the panel is photographed.
TEST(PostProcessingDockWindow, OptimizerPanelAndItsTypeBrowser) {
    ClearSettingsFolder();
    CPostProcessing pp;
    auto window = NewMainWindow();
    HDRPostProcessingDockWidget* dock = WindowPart<HDRPostProcessingDockWidget>(*window, "m_pPostProcessingDockWidget");
    QTemporaryDir folder;
    ASSERT_TRUE(ShowOverGradientPicture(*window, 1600, 1000, folder.path()));
    auto* optimizer = qobject_cast<PPOptimizerPanel*>(dock->panel(QStringLiteral("InitializeOptimizerArea")));
    ASSERT_NE(optimizer, nullptr);
    dock->setPostProcessing(nullptr);
    EXPECT_FALSE(optimizer->browserButton()->isEnabled());
    dock->setPostProcessing(&pp);
    EXPECT_TRUE(optimizer->browserButton()->isEnabled());
    // The picture the view shows (the window has no computed result here).
    const int shownWidth = 64, shownHeight = 48;
    std::vector<u16> shown((size_t)shownWidth * shownHeight * 3, 0x4000);
    dock->viewHooks.currentImage = [&](int* w, int* h) -> const u16* {
        *w = shownWidth;
        *h = shownHeight;
        return shown.data();
    };

    optimizer->setAllOptimizersActive();
    for (int e = 0; e < ePP_OPT_COUNT; ++e) optimizer->applyEstimate(e, 0.25f + 0.12f * (float)e);
    int variants = 0, sized = 0;
    QStringList names;
    dock->viewHooks.chooseLayerMode = [&](const std::vector<PPLayerModeVariant>& v, const QStringList& n, int current) {
        variants = (int)v.size();
        for (const PPLayerModeVariant& variant : v)
            sized += variant.width == shownWidth && variant.height == shownHeight && variant.rgb != nullptr;
        names = n;
        EXPECT_EQ(current, 0);
        return 4;
    };
    optimizer->browserButton()->click();
    EXPECT_EQ(variants, 12);
    EXPECT_EQ(sized, 12) << "every type rendered over the shown picture";
    EXPECT_EQ(names.value(4), optimizer->typeComboBox()->itemText(4));
    EXPECT_EQ(optimizer->typeComboBox()->currentIndex(), 4);
    EXPECT_EQ(MP_UI_GetBrowserMode(), 0);

    QTest::qWait(50);
    if (auto* scroll = dock->findChild<QScrollArea*>()) scroll->ensureWidgetVisible(optimizer, 0, 0);
    QTest::qWait(100);
    EXPECT_TRUE(optimizer->isVisible());
    const QImage shot = window->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(ArtefactFolder() + "/mainwindow_optimizer_panel.png"));
    EXPECT_TRUE(optimizer->grab().toImage().save(ArtefactFolder() + "/mainwindow_optimizer_panel_only.png"));
    // On a real X server (xvfb-run with QT_QPA_PLATFORM=xcb) also what the screen shows.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        window->raise();
        window->activateWindow();
        QTest::qWait(300);
        const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        ASSERT_FALSE(screen.isNull());
        EXPECT_TRUE(screen.save(ArtefactFolder() + "/mainwindow_optimizer_panel_xcb.png"));
    }
    dock->setPostProcessing(nullptr);
    window.reset();
}

// The optimiser's estimates reach the dock's optimiser panel: at once from the GUI thread, and
// from another thread through the event queue without waiting for it. The run's other hooks of
// the window: the catalogue for presets, the statistic, the progress.
TEST(PostProcessingDockWindow, OptimizerEstimatesAndRunHooksReachTheWindow) {
    ClearSettingsFolder();
    auto window = NewMainWindow();
    HDRPostProcessingDockWidget* dock = WindowPart<HDRPostProcessingDockWidget>(*window, "m_pPostProcessingDockWidget");
    auto* optimizer = qobject_cast<PPOptimizerPanel*>(dock->panel(QStringLiteral("InitializeOptimizerArea")));
    ASSERT_NE(optimizer, nullptr);
    ASSERT_TRUE(PPGetHooks().optimizerEstimate);
    // Presets keep the catalogue's operators only; the statistic keeps the longest run.
    ASSERT_TRUE(PPGetHooks().knowsKernel);
    EXPECT_TRUE(PPGetHooks().knowsKernel(QStringLiteral("MP_calcPixelPosterize")));
    EXPECT_FALSE(PPGetHooks().knowsKernel(QStringLiteral("MP_calcPixelNoSuchKernel")));
    // Every system preset holds only operators the dock shows: each loads whole.
    const QFileInfoList presets =
        QDir(ProgramFolder() + "/settings").entryInfoList({QStringLiteral("lumorapp_v3_*.ini")}, QDir::Files);
    EXPECT_GE(presets.size(), 14);
    for (const QFileInfo& file : presets) {
        CPostProcessing preset;
        preset.setFilePath(file.absoluteFilePath());
        EXPECT_TRUE(preset.load()) << file.fileName().toStdString();
        EXPECT_FALSE(preset.m_vOperators.empty()) << file.fileName().toStdString();
    }
    ASSERT_TRUE(PPGetHooks().countStatistic);
    PPGetHooks().countStatistic("m_iHighestPPCalcTime", 1234567);
    PPGetHooks().countStatistic("m_iHighestPPCalcTime", 5);
    EXPECT_EQ(window->usageStatistic()->Value(QStringLiteral("m_iHighestPPCalcTime")), 1234567);
    EXPECT_TRUE(PPGetHooks().progressMessage);
    PPGetHooks().optimizerEstimate(ePP_OPT_COLOR, 0.3f);
    EXPECT_FLOAT_EQ(optimizer->estimate(ePP_OPT_COLOR), 0.3f);
    std::thread run([] { PPGetHooks().optimizerEstimate(ePP_OPT_SHARPEN, 0.7f); });
    run.join();
    EXPECT_FLOAT_EQ(optimizer->estimate(ePP_OPT_SHARPEN), 0.5f) << "not before the GUI thread takes it";
    QCoreApplication::processEvents();
    EXPECT_FLOAT_EQ(optimizer->estimate(ePP_OPT_SHARPEN), 0.7f);
    window.reset();
    // A panel that is gone takes nothing.
    PPGetHooks().optimizerEstimate(ePP_OPT_COLOR, 0.1f);
    QCoreApplication::processEvents();
    PPResetHooks();
}
