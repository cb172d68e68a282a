// The finish view of the real main window: every icon button of the post-processing dock shows
// a drawn icon, and on a virtual X server (the real xcb platform) a photograph-like picture the
// test draws is opened, the finish view is opened with the film type, grain and colour tones in
// use and photographed, and the times of opening the view and of a panel change reaching the
// painted preview are logged.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRadioButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <iostream>

#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <functional>
#include <QScrollArea>
#include <algorithm>
#include <cmath>
#include <vector>

#include "app/app_state.h"
#include "docks/hdr_image_preview.h"
#include "docks/hdr_postprocessing_dock.h"
#include "docks/hdr_preset_groupbox.h"
#include "docks/hdr_presets_dock.h"
#include "gui_buttons.h"
#include "gui_inputs.h"
#include "hdrslider.h"
#include "mainwindow/hdr_main_window.h"
#include "mainwindow_test_env.h"
#include "mp_engine.h"
#include "postprocessing/panels/pp_colortones_panel.h"
#include "postprocessing/panels/pp_filmtype_panel.h"
#include "postprocessing/panels/pp_grain_panel.h"
#include "postprocessing/pp_postprocessing.h"
#include "series/exposure_series.h"
#include "gui/gui_spinbox.h"
#include "mainwindow/options/hdr_options_window.h"
#include "lumora_build_paths.h"
#include "virtual_x_rerun.h"

using namespace MainWindowTest;

namespace {

// The buttons that show an icon only (no caption), and the ones among them whose icon is empty.
QStringList EmptyIconButtons(QWidget* root, int* iconOnly) {
    QStringList empty;
    *iconOnly = 0;
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>()) {
        if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) continue;
        if (b->objectName().startsWith(QLatin1String("qt_"))) continue;  // the title bar's, drawn by the style
        if (!b->text().trimmed().isEmpty()) continue;
        // The operator lists' category toggles are colour swatches: their style sheet paints them.
        if (b->icon().name().isEmpty() && b->styleSheet().contains(QLatin1String("background"))) continue;
        ++*iconOnly;
        if (b->icon().isNull() || b->icon().availableSizes().isEmpty())
            empty.append(b->objectName() + " [" + b->icon().name() + "]");
    }
    return empty;
}

// A photograph-like scene: evening sky, sun with a halo, mountain ridges in haze, a lake with the
// sun's reflection, a meadow with grass and a few trees; fine noise gives the grain something to
// act on.
QImage FinishViewPhotograph(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const auto X = [width](double f) { return f * width; };
    const auto Y = [height](double f) { return f * height; };
    QLinearGradient sky(0, 0, 0, Y(0.62));
    sky.setColorAt(0.0, QColor(38, 64, 128));
    sky.setColorAt(0.55, QColor(200, 120, 110));
    sky.setColorAt(1.0, QColor(250, 196, 120));
    p.fillRect(image.rect(), sky);
    QRadialGradient halo(QPointF(X(0.68), Y(0.5)), Y(0.22));
    halo.setColorAt(0.0, QColor(255, 248, 220));
    halo.setColorAt(0.25, QColor(255, 226, 160, 220));
    halo.setColorAt(1.0, QColor(255, 200, 140, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(QPointF(X(0.68), Y(0.5)), Y(0.22), Y(0.22));
    const QColor ridges[3] = {QColor(120, 100, 140), QColor(80, 72, 110), QColor(44, 52, 70)};
    for (int r = 0; r < 3; ++r) {
        QPolygonF ridge;
        ridge << QPointF(0, Y(0.62));
        for (int i = 0; i <= 24; ++i) {
            const double t = i / 24.0;
            const double h = 0.40 + 0.06 * r + 0.07 * std::sin(t * (5 + 2 * r) + r) + 0.03 * std::sin(t * 23 + r * 2);
            ridge << QPointF(X(t), Y(h));
        }
        ridge << QPointF(width, Y(0.62));
        p.setBrush(ridges[r]);
        p.drawPolygon(ridge);
    }
    QLinearGradient lake(0, Y(0.62), 0, Y(0.78));
    lake.setColorAt(0.0, QColor(210, 150, 120));
    lake.setColorAt(1.0, QColor(40, 60, 96));
    p.setBrush(lake);
    p.drawRect(QRectF(0, Y(0.62), width, Y(0.16)));
    p.setBrush(QColor(255, 230, 170, 150));
    for (int i = 0; i < 14; ++i)
        p.drawRect(QRectF(X(0.68) - X(0.04) * (1.0 - i / 16.0), Y(0.625) + i * Y(0.011), X(0.08) * (1.0 - i / 16.0), Y(0.004)));
    QLinearGradient meadow(0, Y(0.76), 0, height);
    meadow.setColorAt(0.0, QColor(86, 110, 52));
    meadow.setColorAt(1.0, QColor(34, 52, 24));
    QPolygonF shore;
    shore << QPointF(0, Y(0.80)) << QPointF(X(0.3), Y(0.76)) << QPointF(X(0.7), Y(0.79)) << QPointF(width, Y(0.77))
          << QPointF(width, height) << QPointF(0, height);
    p.setBrush(meadow);
    p.drawPolygon(shore);
    for (int t = 0; t < 5; ++t) {
        const double x = X(0.08 + 0.07 * t + (t > 2 ? 0.55 : 0.0)), base = Y(0.84 + 0.02 * (t % 2));
        p.setBrush(QColor(70, 48, 30));
        p.drawRect(QRectF(x - X(0.004), base - Y(0.05), X(0.008), Y(0.05)));
        p.setBrush(QColor(28 + 8 * t, 70 + 6 * t, 34));
        p.drawEllipse(QPointF(x, base - Y(0.10)), X(0.035), Y(0.08));
    }
    p.setPen(QPen(QColor(150, 170, 80), 1.5));
    for (int i = 0; i < 900; ++i) {
        const double x = (i * 7919 % 1000) / 1000.0 * width, y = Y(0.86) + (i * 104729 % 1000) / 1000.0 * Y(0.13);
        p.drawLine(QPointF(x, y), QPointF(x + (i % 5) - 2, y - Y(0.015)));
    }
    p.end();
    for (int y = 0; y < height; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int n = int((unsigned(x) * 2654435761u ^ unsigned(y) * 40503u) >> 28) - 8;
            const QRgb c = line[x];
            line[x] = qRgb(std::clamp(qRed(c) + n, 0, 255), std::clamp(qGreen(c) + n, 0, 255), std::clamp(qBlue(c) + n, 0, 255));
        }
    }
    return image;
}

// Watches a widget's paint events.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* widget) : m_pWidget(widget) { widget->installEventFilter(this); }
    ~PaintWatch() override {
        if (m_pWidget) m_pWidget->removeEventFilter(this);
    }
    void Arm() { m_bPainted = false; }
    bool Painted() const { return m_bPainted; }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_pWidget && event->type() == QEvent::Paint) m_bPainted = true;
        return false;
    }

private:
    QPointer<QWidget> m_pWidget;
    bool m_bPainted = false;
};

// Runs the event loop until the watched widget has painted (and its paint has been flushed to
// the screen with the rest of that event round); milliseconds since `timer` started, or -1.
double UntilPainted(const PaintWatch& watch, const QElapsedTimer& timer) {
    while (!watch.Painted() && timer.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (!watch.Painted()) return -1.0;
    QCoreApplication::processEvents();
    return double(timer.nsecsElapsed()) / 1e6;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1.0 : v[v.size() / 2];
}

// How many distinct colours (4 bits a channel) a region of a picture shows.
int DistinctColours(const QImage& image, const QRect& region) {
    std::vector<bool> seen(1 << 12);
    int n = 0;
    for (int y = region.top(); y <= region.bottom(); y += 2)
        for (int x = region.left(); x <= region.right(); x += 2) {
            const QRgb c = image.pixel(x, y);
            const int k = (qRed(c) >> 4) << 8 | (qGreen(c) >> 4) << 4 | (qBlue(c) >> 4);
            if (!seen[size_t(k)]) seen[size_t(k)] = true, ++n;
        }
    return n;
}

const char* const kFinishViewXTest = "FinishView.OnAVirtualXServer";

// The run of the test under the real xcb platform: the program's view, photographed and timed.
void RunFinishViewOnX() {
    ClearSettingsFolder();
    const float previewSize = MP_UI_GetPreviewSize();
    QTemporaryDir folder;
    const QString path = folder.filePath("evening lake.png");
    ASSERT_TRUE(FinishViewPhotograph(3000, 2000).save(path));
    HDRPostProcessingDockWidget::filmTypeFile() = QString(LUMORA_TEST_OUTPUT_DIR) + "/../settings/filmtypes_lumora.xml";
    auto window = NewMainWindow();
    HDRPostProcessingDockWidget::filmTypeFile().clear();
    // The options' 2 MP preview.
    WindowPart<HDROptionsWindow>(*window, "options_window")->m_pPreviewSizeSpinBox->setValue(2.0);
    WindowPart<HDROptionsWindow>(*window, "options_window")->applyClicked();
    window->resize(1920, 1800);
    window->move(0, 0);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->loadImage(path);
    CExposureSeries* series = window->exposureSeries();
    ASSERT_TRUE(series && series->WorkingImage());
    const int workingPixels = series->WorkingWidth() * series->WorkingHeight();
    EXPECT_NEAR(workingPixels, 2.0e6, 0.05e6);

    // The shipped preset of the fewest operators, applied as a click on its tile applies it: the
    // finish panels then work on its recipe.
    HDRPresetsDockWidget* presets = WindowPart<HDRPresetsDockWidget>(*window, "m_pPresetsDockWidget");
    HDRPresetGroupBox* tile = nullptr;
    for (int i = 0; i < presets->presetGroupBoxCount(); ++i) {
        HDRPresetGroupBox* t = presets->presetGroupBox(i);
        if (t->m_bFaulty || !t->postProcessing()) continue;
        if (!tile || t->postProcessing()->m_vOperators.size() < tile->postProcessing()->m_vOperators.size()) tile = t;
    }
    ASSERT_NE(tile, nullptr);
    HDRPostProcessingDockWidget* dock = WindowPart<HDRPostProcessingDockWidget>(*window, "m_pPostProcessingDockWidget");
    auto* film = qobject_cast<PPFilmTypePanel*>(dock->panel("InitializeFilmtypes"));
    auto* tones = qobject_cast<PPColorTonesPanel*>(dock->panel("InitializeColorTones"));
    auto* grain = qobject_cast<PPGrainPanel*>(dock->panel("InitializeGrainEngine"));
    ASSERT_TRUE(film && tones && grain);
    QTest::qWait(100);
    // The first opening of the finish view after the load, until the film type panel has painted.
    double firstOpening = -1.0;
    {
        PaintWatch watch(film);
        QElapsedTimer timer;
        timer.start();
        window->setDockMode(4);
        firstOpening = UntilPainted(watch, timer);
    }
    EXPECT_GT(firstOpening, 0.0) << "the finish view was not painted";
    emit presets->updatePostProcessing(tile->postProcessing(), tile, false);
    ASSERT_EQ(dock->currentPostProcessing(), tile->postProcessing());
    ASSERT_TRUE(dock->currentPostProcessing());
    QTest::qWait(200);

    // Opening the finish view from the expert view, until the film type panel has painted.
    QStringList log;
    std::vector<double> opening;
    for (int i = 0; i < 5; ++i) {
        dock->expertModeButton()->click();
        QTest::qWait(50);
        PaintWatch watch(film);
        QElapsedTimer timer;
        timer.start();
        dock->finishModeButton()->click();
        opening.push_back(UntilPainted(watch, timer));
        QTest::qWait(50);
    }
    ASSERT_FALSE(dock->isExpertMode());

    // Panel changes until the 2 MP preview has painted: a film, the natural grain's ISO, a tone.
    PaintWatch preview(WindowPart<HDRImagePreview>(*window, "imagePreview")->m_pLabel);
    const auto timedChange = [&](const std::function<void()>& change) {
        QTest::qWait(30);
        preview.Arm();
        QElapsedTimer timer;
        timer.start();
        change();
        return UntilPainted(preview, timer);
    };
    std::vector<double> filmMs, grainMs, toneMs;
    ASSERT_GT(film->comboBox()->count(), 6);
    for (int i = 0; i < 5; ++i) filmMs.push_back(timedChange([&] { film->comboBox()->setCurrentIndex(2 + (i % 4)); }));
    film->comboBox()->setCurrentIndex(8);  // a slide film: bright colours
    grain->m_pGrainAnalogButton->click();
    for (int i = 0; i < 5; ++i) grainMs.push_back(timedChange([&] { grain->m_pGrainAnalogISOSlider->slider()->setValue(200 + 100 * i); }));
    for (int i = 0; i < 5; ++i) toneMs.push_back(timedChange([&] { tones->toneButton(1 + (i % 3))->click(); }));
    tones->toneButton(2)->click();
    // A light toning: the photograph keeps its colours under the tone.
    tones->opacitySlider()->slider()->setValue(tones->opacitySlider()->minimum() +
                                               (tones->opacitySlider()->maximum() - tones->opacitySlider()->minimum()) * 35 / 100);
    for (double v : filmMs) EXPECT_GT(v, 0.0) << "the preview was not painted after a film change";
    for (double v : grainMs) EXPECT_GT(v, 0.0) << "the preview was not painted after a grain change";
    log << QString::asprintf(" %.1f ms - finish view opened after loading the picture, painted", firstOpening)
        << QString::asprintf(" %.1f ms - finish view opened from the expert view, painted (median of 5; first %.1f ms)",
                             Median(opening), opening[0])
        << QString::asprintf(" %.1f ms - film type change to the painted %d x %d preview (median of 5)", Median(filmMs),
                             series->WorkingWidth(), series->WorkingHeight())
        << QString::asprintf(" %.1f ms - grain ISO change to the painted preview (median of 5)", Median(grainMs))
        << QString::asprintf(" %.1f ms - colour tone change to the painted preview (median of 5)", Median(toneMs));
    for (const QString& line : log) std::cout << line.toStdString() << std::endl;
    ::testing::Test::RecordProperty("finish_view_first_opening_ms", std::to_string(firstOpening));
    ::testing::Test::RecordProperty("finish_view_opening_ms", std::to_string(Median(opening)));
    ::testing::Test::RecordProperty("film_change_painted_ms", std::to_string(Median(filmMs)));
    ::testing::Test::RecordProperty("grain_change_painted_ms", std::to_string(Median(grainMs)));
    ::testing::Test::RecordProperty("tone_change_painted_ms", std::to_string(Median(toneMs)));

    // The photograph of the window with the three panels in view.
    if (auto* scroll = dock->findChild<QScrollArea*>()) {
        scroll->ensureWidgetVisible(grain, 0, 0);
        scroll->ensureWidgetVisible(film, 0, 0);
    }
    QTest::qWait(300);
    QScreen* screen = window->screen();
    ASSERT_NE(screen, nullptr);
    const QImage shot = screen->grabWindow(0).toImage();
    ASSERT_FALSE(shot.isNull());
    const QString out = qEnvironmentVariable("LUMORA_TEST_OUTPUT", QString(LUMORA_TEST_OUTPUT_DIR));
    QDir().mkpath(out);
    EXPECT_TRUE(shot.save(out + "/finish_view_xcb.png"));
    QFile timing(out + "/finish_view_xcb_timing.log");
    if (timing.open(QIODevice::WriteOnly | QIODevice::Truncate)) timing.write((log.join('\n') + '\n').toUtf8());
    // The preview shows the photograph (many colours), the dock its panels.
    const QRect previewArea(
        WindowPart<HDRImagePreview>(*window, "imagePreview")->m_pLabel->mapTo(window.get(), QPoint(0, 0)),
        WindowPart<HDRImagePreview>(*window, "imagePreview")->m_pLabel->size());
    const int colours = DistinctColours(shot, previewArea.intersected(shot.rect()).adjusted(0, 0, -1, -1));
    std::cout << "preview colours: " << colours << std::endl;
    EXPECT_GT(colours, 100);
    EXPECT_TRUE(film->isVisible() && grain->isVisible() && tones->isVisible());
    window.reset();
    MP_UI_SetPreviewSize(previewSize);
}

}  // namespace

// Under the offscreen platform the test runs itself again on a virtual X server (xvfb-run) with
// the xcb platform; skipped where no virtual X server is installed.
TEST(FinishView, OnAVirtualXServer) {
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        RunFinishViewOnX();
        return;
    }
    const VirtualXRun run = RerunOnVirtualX(kFinishViewXTest, "1920x1800x24");
    if (!run.skip.empty()) GTEST_SKIP() << run.skip;
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    const QString& output = run.output;
    for (const QString& line : output.split('\n'))
        if (line.contains(QLatin1String(" ms - "))) std::cout << line.toStdString() << std::endl;
    // The program's own timing lines: the mode switch and a recompute until the preview has painted.
    EXPECT_TRUE(output.contains(QLatin1String(" ms - SetupDockWidgetByMode (finish)")));
    EXPECT_TRUE(output.contains(QLatin1String(" ms - updateCurrentPostProcessing to the painted preview")));
    EXPECT_EQ(run.exitCode, 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QLatin1String("[  PASSED  ] 1 test"))) << output.toStdString();
}

TEST(FinishView, EveryIconButtonOfTheDockShowsAnIcon) {
    ClearSettingsFolder();
    HDRPostProcessingDockWidget::filmTypeFile() = QString(LUMORA_TEST_OUTPUT_DIR) + "/../settings/filmtypes_lumora.xml";
    auto window = NewMainWindow();
    HDRPostProcessingDockWidget::filmTypeFile().clear();
    int iconOnly = 0;
    const QStringList empty =
        EmptyIconButtons(WindowPart<HDRPostProcessingDockWidget>(*window, "m_pPostProcessingDockWidget"), &iconOnly);
    EXPECT_GT(iconOnly, 40);
    EXPECT_TRUE(empty.isEmpty()) << empty.size() << " of " << iconOnly << ":\n" << empty.join('\n').toStdString();
    window.reset();
}
