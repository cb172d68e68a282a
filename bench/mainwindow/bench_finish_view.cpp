// The finish view of the real main window over a 2 MP preview: opening the finish view (the
// click on its button until the film type panel has painted), and a panel change (grain ISO,
// film type) until the preview has painted the new result, beside the multi-threaded copy of the
// same 2 MP image (MP_MT_CopyRGB48) in the same run. The engine runs with all threads, or with
// LUMORA_BENCH_THREADS of them; LUMORA_BENCH_LOG=1 keeps the window's timing log.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <iostream>
#include <memory>
#include <vector>

#include "app/progress.h"
#include "docks/hdr_image_preview.h"
#include "docks/hdr_postprocessing_dock.h"
#include "docks/hdr_presets_dock.h"
#include "gui_bench_env.h"
#include "gui_buttons.h"
#include "gui_inputs.h"
#include "hdrslider.h"
#include "mainwindow/hdr_main_window.h"
#include "mp_engine.h"
#include "postprocessing/panels/pp_filmtype_panel.h"
#include "postprocessing/panels/pp_grain_panel.h"
#include "postprocessing/pp_postprocessing.h"
#include "series/exposure_series.h"

namespace {

int FinishBenchNoProgress() { return 0; }

// Silences the window's log unless LUMORA_BENCH_LOG is set; returns the buffer to restore.
std::streambuf* FinishBenchMute() {
    return qEnvironmentVariableIsSet("LUMORA_BENCH_LOG") ? std::cout.rdbuf() : std::cout.rdbuf(nullptr);
}

// Sets a flag when the watched widget gets a paint event.
class FinishBenchPaintWatch : public QObject {
public:
    explicit FinishBenchPaintWatch(QWidget* widget) : m_pWidget(widget) { widget->installEventFilter(this); }
    ~FinishBenchPaintWatch() override {
        if (m_pWidget) m_pWidget->removeEventFilter(this);
    }
    bool painted = false;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_pWidget && event->type() == QEvent::Paint) painted = true;
        return false;
    }

private:
    QPointer<QWidget> m_pWidget;
};

// The event loop until the widget has painted; false after 5 s without.
bool FinishBenchUntilPainted(const FinishBenchPaintWatch& watch) {
    QElapsedTimer timer;
    timer.start();
    while (!watch.painted && timer.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::processEvents();
    return watch.painted;
}

// A photograph-like picture: sky, sun, hills, a lake, fine noise.
QImage FinishBenchPhotograph(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height * 0.6);
    sky.setColorAt(0, QColor(40, 70, 140));
    sky.setColorAt(1, QColor(245, 190, 120));
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 240, 200));
    p.drawEllipse(QPointF(width * 0.7, height * 0.45), height * 0.05, height * 0.05);
    p.setBrush(QColor(60, 70, 90));
    QPolygonF hills;
    hills << QPointF(0, height * 0.6) << QPointF(width * 0.3, height * 0.4) << QPointF(width * 0.55, height * 0.55)
          << QPointF(width * 0.8, height * 0.42) << QPointF(width, height * 0.6);
    p.drawPolygon(hills);
    p.setBrush(QColor(50, 80, 40));
    p.drawRect(QRectF(0, height * 0.6, width, height * 0.4));
    p.end();
    for (int y = 0; y < height; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int n = int((unsigned(x) * 2654435761u ^ unsigned(y) * 40503u) >> 28) - 8;
            const QRgb c = line[x];
            line[x] = qRgb(qBound(0, qRed(c) + n, 255), qBound(0, qGreen(c) + n, 255), qBound(0, qBlue(c) + n, 255));
        }
    }
    return image;
}

struct FinishBenchEnvironment {
    FinishBenchEnvironment() {
        SetProgressDisplayQuery(&FinishBenchNoProgress);
        HDRPresetsDockWidget::setMissingPresetsHandler([] {});
        HDRPostProcessingDockWidget::filmTypeFile() =
            QFileInfo(QStringLiteral(__FILE__)).absolutePath() + "/../../resources/program/settings/filmtypes_lumora.xml";
        std::streambuf* saved = FinishBenchMute();
        window = std::make_unique<HDRMainWindow>(true, QString(), QString("bench"));
        window->standIns().setSaveQuestion([] { return 0; });
        MP_UI_SetDebugOutput(0);
        MP_UI_SetPreviewSize(2.0f);
        const QString path = app.home.filePath("photograph.png");
        FinishBenchPhotograph(3000, 2000).save(path);
        window->resize(1600, 1000);
        window->show();
        window->loadImage(path);
        series = window->exposureSeries();
        window->setAppliedPostProcessing(&pp);
        window->setDockMode(4);
        dock = window->findChild<HDRPostProcessingDockWidget*>("m_pPostProcessingDockWidget");
        dock->setPostProcessing(&pp);
        film = qobject_cast<PPFilmTypePanel*>(dock->panel("InitializeFilmtypes"));
        grain = qobject_cast<PPGrainPanel*>(dock->panel("InitializeGrainEngine"));
        QCoreApplication::processEvents();
        std::cout.rdbuf(saved);
        if (series && series->WorkingImage()) {
            width = series->WorkingWidth();
            height = series->WorkingHeight();
            copy.resize(size_t(width) * height * 3);
        }
    }
    GuiBench::SApplication app{"bench_finish_view"};
    std::unique_ptr<HDRMainWindow> window;
    CPostProcessing pp;
    CExposureSeries* series = nullptr;
    HDRPostProcessingDockWidget* dock = nullptr;
    PPFilmTypePanel* film = nullptr;
    PPGrainPanel* grain = nullptr;
    int width = 0, height = 0;
    std::vector<u16> copy;
};

FinishBenchEnvironment& FinishEnv() {
    static FinishBenchEnvironment env;
    return env;
}

bool FinishBenchReady(benchmark::State& state) {
    FinishBenchEnvironment& env = FinishEnv();
    if (env.width * env.height > 0 && env.film && env.grain) {
        state.counters["pixels"] = double(env.width) * env.height;
        return true;
    }
    state.SkipWithError("the window did not open the picture or has no finishing panels");
    return false;
}

// The finish view opened from the expert view, until the film type panel has painted.
void BM_FinishViewOpen(benchmark::State& state) {
    if (!FinishBenchReady(state)) return;
    FinishBenchEnvironment& env = FinishEnv();
    std::streambuf* saved = FinishBenchMute();
    for (auto _ : state) {
        state.PauseTiming();
        env.dock->expertModeButton()->click();
        QCoreApplication::processEvents();
        FinishBenchPaintWatch watch(env.film);
        state.ResumeTiming();
        env.dock->finishModeButton()->click();
        if (!FinishBenchUntilPainted(watch)) state.SkipWithError("the film type panel was not painted");
    }
    std::cout.rdbuf(saved);
}

// A change of the natural grain's ISO until the 2 MP preview has painted the new result; with
// argument 1 a film type is in use as well.
void BM_GrainChangeToPaintedPreview(benchmark::State& state) {
    if (!FinishBenchReady(state)) return;
    FinishBenchEnvironment& env = FinishEnv();
    std::streambuf* saved = FinishBenchMute();
    env.film->comboBox()->setCurrentIndex(state.range(0) ? 3 : 0);
    if (!env.grain->m_pGrainAnalogButton->isChecked()) env.grain->m_pGrainAnalogButton->click();
    static int i = 0;  // a new value in every run of this function: an unchanged one computes nothing
    for (auto _ : state) {
        FinishBenchPaintWatch watch(env.window->findChild<HDRImagePreview*>("imagePreview")->m_pLabel);
        env.grain->m_pGrainAnalogISOSlider->slider()->setValue(200 + 100 * (i++ % 8));
        if (!FinishBenchUntilPainted(watch)) state.SkipWithError("the preview was not painted");
    }
    std::cout.rdbuf(saved);
}

// A change of the film type until the 2 MP preview has painted the new result.
void BM_FilmTypeChangeToPaintedPreview(benchmark::State& state) {
    if (!FinishBenchReady(state)) return;
    FinishBenchEnvironment& env = FinishEnv();
    std::streambuf* saved = FinishBenchMute();
    static int i = 0;
    for (auto _ : state) {
        FinishBenchPaintWatch watch(env.window->findChild<HDRImagePreview*>("imagePreview")->m_pLabel);
        env.film->comboBox()->setCurrentIndex(2 + (i++ % 5));
        if (!FinishBenchUntilPainted(watch)) state.SkipWithError("the preview was not painted");
    }
    std::cout.rdbuf(saved);
}

void BM_FinishCopyRGB48_2MP(benchmark::State& state) {
    if (!FinishBenchReady(state)) return;
    FinishBenchEnvironment& env = FinishEnv();
    for (auto _ : state) {
        MP_MT_CopyRGB48(env.series->WorkingImage(), env.copy.data(), env.width, env.height);
        benchmark::ClobberMemory();
    }
}

}  // namespace

BENCHMARK(BM_FinishCopyRGB48_2MP)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FinishViewOpen)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GrainChangeToPaintedPreview)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FilmTypeChangeToPaintedPreview)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
