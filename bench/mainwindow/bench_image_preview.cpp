// The central preview's paint path: a new 2 MP display pixmap set, fitted and painted; a zoom step
// and a pan step at 1000 % over a 24 MP pixmap, each with the paint of the view's exposed part
// (at most 1600 x 1000 pixels); smooth display quality as the preview starts with it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMainWindow>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <memory>

#include "core/mp_settings.h"
#include "docks/hdr_image_preview.h"
#include "gui_window_services.h"
#include "gui_widgets.h"
#include "hdrslider.h"
#include "mp_engine.h"

namespace {

QPixmap PreviewBenchPixmap(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, w, h);
    g.setColorAt(0, QColor(30, 60, 140));
    g.setColorAt(1, QColor(240, 180, 100));
    p.fillRect(image.rect(), g);
    p.setPen(Qt::white);
    for (int x = 0; x < w; x += 97) p.drawLine(x, 0, w - x, h);
    p.end();
    return QPixmap::fromImage(image);
}

struct PreviewBenchEnvironment {
    PreviewBenchEnvironment() {
        qputenv("HOME", QFile::encodeName(home.path()));
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "bench_image_preview";
        static char* argv[] = {name, nullptr};
        application = std::make_unique<QApplication>(argc, argv);
        GUI::InitCursors();  // as the main window does at start-up
        MP_Init("", 1, 1920, 1080);
        MP_UI_SetDebugOutput(0);
        window = std::make_unique<QMainWindow>();
        auto* toolBar = new QToolBar(window.get());
        window->addToolBar(toolBar);
        preview = new HDRImagePreview(window.get(), toolBar, host, services);
        window->setCentralWidget(preview);
        preview->m_pScrollArea->setFixedSize(1604, 1004);  // 2-pixel frame around 1600 x 1000
        window->resize(1900, 1300);
        window->show();
        for (int i = 0; i < 20; ++i) QApplication::processEvents();
        twoMP = std::make_unique<QPixmap>(PreviewBenchPixmap(1632, 1224));
        twentyFourMP = std::make_unique<QPixmap>(PreviewBenchPixmap(6000, 4000));
    }
    QTemporaryDir home;
    std::unique_ptr<QApplication> application;
    CNullImagePreviewHost host;
    GUI::CDefaultWindowServices services;
    std::unique_ptr<QMainWindow> window;
    HDRImagePreview* preview = nullptr;
    QImage target{1600, 1000, QImage::Format_ARGB32_Premultiplied};
    std::unique_ptr<QPixmap> twoMP, twentyFourMP;  // made once the application exists
};

// Paints the part of the label inside the 1600 x 1000 view, as a repaint of the view does.
void PaintView(PreviewBenchEnvironment& env);

PreviewBenchEnvironment& PreviewEnv() {
    static PreviewBenchEnvironment environment;
    return environment;
}

void PaintView(PreviewBenchEnvironment& env) {
    QWidget* label = env.preview->m_pLabel;
    const QRect view(env.preview->m_pScrollArea->horizontalScrollBar()->value(),
                     env.preview->m_pScrollArea->verticalScrollBar()->value(), 1600, 1000);
    const QRect exposed = view & label->rect();
    label->render(&env.target, QPoint(), QRegion(exposed), QWidget::DrawChildren);
    benchmark::DoNotOptimize(env.target.constBits());
}

// What the main window does after a recomputation: setPixmap, then the view is painted.
void BM_Preview_SetPixmapAndRepaint_2MP(benchmark::State& state) {
    PreviewBenchEnvironment& env = PreviewEnv();
    env.preview->setPixmap(*env.twoMP);
    env.preview->fitToScreen();
    for (auto _ : state) {
        env.preview->setPixmap(*env.twoMP);
        PaintView(env);
    }
}
BENCHMARK(BM_Preview_SetPixmapAndRepaint_2MP)->Unit(benchmark::kMillisecond)->UseRealTime();

// One zoom step (in and out alternately) around 1000 % over 24 MP, with the repaint.
void BM_Preview_ZoomStepAndRepaint_24MP(benchmark::State& state) {
    PreviewBenchEnvironment& env = PreviewEnv();
    env.preview->setPixmap(*env.twentyFourMP);
    env.preview->m_pZoomSlider->SetValue(975);
    env.preview->sliderValueUpdated();
    bool in = true;
    for (auto _ : state) {
        if (in)
            env.preview->zoomInClicked();
        else
            env.preview->zoomOutClicked();
        in = !in;
        PaintView(env);
    }
}
BENCHMARK(BM_Preview_ZoomStepAndRepaint_24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

// A pan frame at 1000 % over 24 MP: the view moves 40 pixels and is painted again entirely.
void BM_Preview_PanFrame1000_24MP(benchmark::State& state) {
    PreviewBenchEnvironment& env = PreviewEnv();
    env.preview->setPixmap(*env.twentyFourMP);
    env.preview->m_pZoomSlider->SetValue(1000);
    env.preview->sliderValueUpdated();
    QScrollBar* bar = env.preview->m_pScrollArea->horizontalScrollBar();
    int step = 40;
    for (auto _ : state) {
        if (bar->value() + step > bar->maximum() || bar->value() + step < 0) step = -step;
        env.preview->cursorDrag(step, 0, quint32(bar->value()), 0);
        PaintView(env);
    }
}
BENCHMARK(BM_Preview_PanFrame1000_24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same full view painted at 1000 % with nearest sampling (display quality off).
void BM_Preview_RepaintNearest1000_24MP(benchmark::State& state) {
    PreviewBenchEnvironment& env = PreviewEnv();
    env.preview->setPixmap(*env.twentyFourMP);
    env.preview->m_pZoomSlider->SetValue(1000);
    env.preview->sliderValueUpdated();
    MP_UI_SetDisplayQuality(0);
    for (auto _ : state) PaintView(env);
    MP_UI_SetDisplayQuality(1);
}
BENCHMARK(BM_Preview_RepaintNearest1000_24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
