// A photograph of the real program on a virtual X server in the post-processing mode: a 16-bit
// TIFF drawn here is opened, the post-processing command is given, a preset is applied and the
// histogram dock is opened; the screen is kept in the test artefacts.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <iostream>

#include <FreeImage.h>

#include "virtual_x_rerun.h"
#include "app/progress.h"
#include "docks/hdr_image_preview.h"
#include "docks/hdr_preset_groupbox.h"
#include "docks/hdr_presets_dock.h"
#include "mainwindow/hdr_main_window.h"
#include "mainwindow/placeholders/image_dock_placeholders.h"
#include "mainwindow_test_env.h"
#include "postprocessing/pp_postprocessing.h"
#include "series/exposure_series.h"

namespace {

// Photographs the main window in post-processing mode and checks what the picture shows. The test
// body runs in two processes: on a platform other than xcb it starts itself again by this name on
// a virtual X server and judges only the outcome, and under xcb it plays the scenario. There a
// drawn TIFF is loaded, an active preset applied, the histogram opened and the screen grabbed, in
// that order, since each step needs the state left by the one before.
constexpr const char* kPostProcessingScreenTest = "PostProcessingScreen.OnAVirtualXServer";

// Sky, sun and hills, written as a 16-bit RGB TIFF.
bool WriteScreenLandscape(const QString& path) {
    QImage image(1200, 800, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 800);
    sky.setColorAt(0, QColor(40, 90, 170));
    sky.setColorAt(0.6, QColor(240, 170, 110));
    p.fillRect(image.rect(), sky);
    p.setBrush(QColor(255, 230, 160));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(820, 420), 70, 70);
    p.setBrush(QColor(50, 70, 45));
    QPolygonF hills;
    // The outline runs down to y = 800, just past the last row 799, so the hills fill the picture
    // to its bottom edge.
    hills << QPointF(0, 800) << QPointF(0, 520) << QPointF(300, 430) << QPointF(560, 560) << QPointF(900, 470)
          << QPointF(1200, 600) << QPointF(1200, 800);
    p.drawPolygon(hills);
    p.end();
    FIBITMAP* bitmap = FreeImage_AllocateT(FIT_RGB16, image.width(), image.height());
    if (!bitmap) return false;
    for (int y = 0; y < image.height(); ++y) {
        FIRGB16* row = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(bitmap, image.height() - 1 - y));
        const QRgb* source = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        // The factor 257 spreads 8 bits over the full 16-bit range: 0 stays 0, 128 becomes 32896
        // and 255 becomes 65535.
        for (int x = 0; x < image.width(); ++x)
            row[x] = {WORD(qRed(source[x]) * 257), WORD(qGreen(source[x]) * 257), WORD(qBlue(source[x]) * 257)};
    }
    const bool ok = FreeImage_Save(FIF_TIFF, bitmap, QFile::encodeName(path).constData(), TIFF_NONE) != 0;
    FreeImage_Unload(bitmap);
    return ok;
}

// Samples every third pixel in both directions. QRect's bottom() and right() are inclusive, hence
// the <=; the area must lie inside the image, and an empty one gives 0.
int ScreenDistinctColours(const QImage& image, const QRect& area) {
    QSet<QRgb> colours;
    for (int y = area.top(); y <= area.bottom(); y += 3)
        for (int x = area.left(); x <= area.right(); x += 3) colours.insert(image.pixel(x, y));
    return int(colours.size());
}

void RunPostProcessingScreen() {
    MainWindowTest::ClearSettingsFolder();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("landscape16.tif");
    ASSERT_TRUE(WriteScreenLandscape(path));
    auto window = MainWindowTest::NewMainWindow();
    window->resize(1700, 1000);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->loadImage(path);
    ASSERT_NE(window->exposureSeries(), nullptr);
    QTest::qWait(100);

    // The post-processing command, then the first preset tile that changes the picture.
    window->actionByName("postProcessingAct")->setEnabled(true);
    // Triggering a checkable action toggles it, so it has to start unchecked to end up checked.
    window->actionByName("postProcessingAct")->setChecked(false);
    window->actionByName("postProcessingAct")->trigger();
    ASSERT_TRUE(window->actionByName("postProcessingAct")->isChecked());
    HDRPresetsDockWidget* presets = MainWindowTest::WindowPart<HDRPresetsDockWidget>(*window, "m_pPresetsDockWidget");
    HDRPresetGroupBox* chosen = nullptr;
    for (int i = 0; i < presets->presetGroupBoxCount() && !chosen; ++i) {
        HDRPresetGroupBox* tile = presets->presetGroupBox(i);
        if (tile->m_bFaulty || !tile->postProcessing()) continue;
        // One active operator is enough; a preset with none would leave the picture as it is.
        for (const PPOperator& op : tile->postProcessing()->m_vOperators)
            if (op.bActive) chosen = tile;
    }
    ASSERT_NE(chosen, nullptr);
    window->updatePostProcessing(chosen->postProcessing(), chosen);
    // Compares pointers: the window must hold the tile's own post-processing object.
    ASSERT_EQ(window->appliedPostProcessing(), chosen->postProcessing());
    window->actionByName("showHistogramAct")->setEnabled(true);
    window->actionByName("showHistogramAct")->setChecked(false);
    window->actionByName("showHistogramAct")->trigger();
    ASSERT_TRUE(window->findChild<HDRHistogramDockWidget*>("m_pHistogramDock")->isVisible());
    window->updateHistogram();
    // Runs the event loop so that pending repaints reach the screen before it is grabbed.
    QTest::qWait(400);

    QScreen* screen = window->screen();
    ASSERT_NE(screen, nullptr);
    const QImage shot = screen->grabWindow(0).toImage();
    ASSERT_FALSE(shot.isNull());
    // The environment variable wins; the compiled-in folder is used when it is not set.
    const QString out = qEnvironmentVariable("LUMORA_TEST_OUTPUT", QString(LUMORA_TEST_OUTPUT_DIR));
    QDir().mkpath(out);
    EXPECT_TRUE(shot.save(out + "/postprocessing_mode_xcb.png"));
    // The preview shows the photograph, the histogram dock its picture.
    const QRect previewArea(MainWindowTest::WindowPart<HDRImagePreview>(*window, "imagePreview")
                                ->m_pLabel->mapTo(window.get(), QPoint(0, 0)),
                            MainWindowTest::WindowPart<HDRImagePreview>(*window, "imagePreview")->m_pLabel->size());
    // A blank or evenly coloured preview would give only a few colours, while the sky gradient
    // gives far more than 100.
    EXPECT_GT(ScreenDistinctColours(shot, previewArea.intersected(shot.rect()).adjusted(0, 0, -1, -1)), 100);
    EXPECT_FALSE(window->findChild<HDRHistogramDockWidget*>("m_pHistogramDock")->pixmap().isNull());
    EXPECT_FALSE(window->isSeriesDockShown());
    window.reset();
}

}  // namespace

// Under the offscreen platform the test runs itself again on a virtual X server with the xcb
// platform; skipped where no virtual X server is installed.
TEST(PostProcessingScreen, OnAVirtualXServer) {
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        RunPostProcessingScreen();
        return;
    }
    // The virtual screen is larger than the 1700 x 1000 window, so the whole window fits on it.
    const VirtualXRun run = RerunOnVirtualX(kPostProcessingScreenTest, "1920x1200x24");
    if (!run.skip.empty()) GTEST_SKIP() << run.skip;
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    // Exit code 0 is not enough: a run that skipped its test also ends with 0, but reports no
    // passed test.
    EXPECT_TRUE(run.output.contains(QLatin1String("[  PASSED  ] 1 test"))) << run.output.toStdString();
}
