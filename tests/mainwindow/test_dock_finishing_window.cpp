// The real main window in the finish mode with the film type, film grain and colour tones
// panels in use, photographed as an artefact.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

#include "docks/hdr_postprocessing_dock.h"
#include "gui_buttons.h"
#include "gui_inputs.h"
#include "hdrslider.h"
#include "mainwindow/hdr_main_window.h"
#include "mainwindow_test_env.h"
#include "postprocessing/panels/pp_colortones_panel.h"
#include "postprocessing/panels/pp_filmtype_panel.h"
#include "postprocessing/panels/pp_grain_panel.h"
#include "postprocessing/pp_postprocessing.h"
#include "lumora_build_paths.h"

using namespace MainWindowTest;

// Selects a film, a tone and a grain through the real controls and counts the update requests they
// cause, then saves two pictures of the window at different scroll positions.
TEST(DockFinishingWindow, FinishModeWithFilmTypeGrainAndColourTones) {
    ClearSettingsFolder();
    // The path is shared static state: it has to be set before the window is built and is cleared
    // right after, so later windows do not inherit it.
    HDRPostProcessingDockWidget::filmTypeFile() = QString(LUMORA_TEST_OUTPUT_DIR) + "/../settings/filmtypes_lumora.xml";
    // Declared before the window, so it outlives the dock that is given its address.
    CPostProcessing pp;
    auto window = NewMainWindow();
    HDRPostProcessingDockWidget::filmTypeFile().clear();
    HDRPostProcessingDockWidget* dock = WindowPart<HDRPostProcessingDockWidget>(*window, "m_pPostProcessingDockWidget");
    auto* film = qobject_cast<PPFilmTypePanel*>(dock->panel("InitializeFilmtypes"));
    auto* tones = qobject_cast<PPColorTonesPanel*>(dock->panel("InitializeColorTones"));
    auto* grain = qobject_cast<PPGrainPanel*>(dock->panel("InitializeGrainEngine"));
    ASSERT_TRUE(film && tones && grain);
    QTemporaryDir folder;
    ASSERT_TRUE(ShowOverGradientPicture(*window, 1600, 1200, folder.path()));
    int updates = 0;
    // Replaces the dock's update callback with a counter, set before the preset is handed over so
    // that requests from then on are counted.
    dock->requestUpdate = [&updates] { ++updates; };
    dock->setPostProcessing(&pp);
    ASSERT_FALSE(dock->isExpertMode());
    // A film, a tone and the natural grain: each one recomputation.
    ASSERT_GT(film->comboBox()->count(), 2);
    film->comboBox()->setCurrentIndex(2);
    // Choosing a film may request more than one update, so the count reached here is the base for
    // the exact +1 and +2 below.
    const int afterFilm = updates;
    EXPECT_GE(afterFilm, 1);
    tones->toneButton(2)->click();
    EXPECT_EQ(updates, afterFilm + 1);
    grain->m_pGrainAnalogButton->click();
    EXPECT_EQ(updates, afterFilm + 2);
    EXPECT_GT(dock->currentFilmType(), 0);
    EXPECT_EQ(dock->colorTonesType(), 2);
    QTest::qWait(50);
    EXPECT_TRUE(film->isVisible());
    EXPECT_TRUE(tones->isVisible());
    EXPECT_TRUE(grain->isVisible());
    EXPECT_TRUE(tones->hueSlider()->isVisible());
    if (auto* scroll = dock->findChild<QScrollArea*>()) scroll->ensureWidgetVisible(film, 0, 0);
    QTest::qWait(100);
    // The environment variable, when set, overrides the built-in output folder.
    const QString out = qEnvironmentVariable("LUMORA_TEST_OUTPUT", QString(LUMORA_TEST_OUTPUT_DIR));
    QDir().mkpath(out);
    const QImage shot = window->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(out + "/mainwindow_postprocessing_finish_panels.png"));
    // The colour tones and the grain further down the dock.
    if (auto* scroll = dock->findChild<QScrollArea*>()) {
        // Scrolling to the grain first and the tones last guarantees the tones are in view, with
        // as much of the grain as still fits.
        scroll->ensureWidgetVisible(grain, 0, 0);
        scroll->ensureWidgetVisible(tones, 0, 0);
    }
    QTest::qWait(100);
    const QImage lower = window->grab().toImage();
    ASSERT_FALSE(lower.isNull());
    EXPECT_TRUE(lower.save(out + "/mainwindow_postprocessing_finish_panels_lower.png"));
    // Destroys the window while the counter captured by reference and the picture's folder still
    // exist; at the end of the scope both would go before it.
    window.reset();
}
