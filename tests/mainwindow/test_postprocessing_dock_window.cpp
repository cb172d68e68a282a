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

#include "docks/hdr_postprocessing_dock.h"
#include "docks/pp_list_widgets.h"
#include "mainwindow/hdr_main_window.h"
#include "mainwindow_test_env.h"
#include "postprocessing/pp_postprocessing.h"

using namespace MainWindowTest;

TEST(PostProcessingDockWindow, ExpertModeWithThreeOperatorsStacked) {
    ClearSettingsFolder();
    CPostProcessing pp;
    auto window = NewMainWindow();
    HDRPostProcessingDockWidget* dock = window->m_pPostProcessingDockWidget;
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
