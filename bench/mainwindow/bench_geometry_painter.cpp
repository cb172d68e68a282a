// The geometry painter's redraw as a mouse move over its view does it: the hover test, the
// engine's rendering of the fitted picture with the region weights of three geometries (all
// shown) or without them (none shown), the panels' enabled states and the painting of the view
// with its markers, handles and boxes. A 1536 x 864 dialog (a 1920 x 1080 screen) over a 24 MP
// and a 2 MP picture, beside the copy of such a picture. Threads: LUMORA_BENCH_THREADS (all by default).
#include <benchmark/benchmark.h>

#include <QEnterEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>
#include <memory>
#include <vector>

#include "docks/hdr_position_picker.h"
#include "gui_bench_env.h"
#include "gui_widgets.h"
#include "core/mp_image.h"
#include "modules/tools/geometry_painter.h"

namespace {

struct GeoBenchPicture {
    int width, height;
    std::vector<quint16> pixels;
    GeoBenchPicture(int w, int h) : width(w), height(h), pixels(size_t(w) * size_t(h) * 3) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c)
                    pixels[(size_t(y) * w + x) * 3 + c] = quint16(x * 36000 / w + y * 24000 / h + c * 2000);
    }
};

// The painter's image: the benchmark's picture of the moment.
class GeoBenchHost : public IGeometryPainterHost {
public:
    explicit GeoBenchHost(const std::unique_ptr<GeoBenchPicture>& picture) : m_Picture(picture) {}
    const quint16* GeometryImage(int& w, int& h) override {
        w = m_Picture->width;
        h = m_Picture->height;
        return m_Picture->pixels.data();
    }

private:
    const std::unique_ptr<GeoBenchPicture>& m_Picture;
};

struct GeoBenchEnvironment {
    GeoBenchEnvironment() : app("bench_geometry_painter") {
        GUI::InitCursors();
        painter = std::make_unique<CGeometryPainter>(host);
        painter->setFixedSize(1536, 864);
        picker = std::make_unique<HDRPositionPicker>(5, QStringLiteral("Geometrie"));
        picker->setGeometry(1, 0.3f, 0.25f, 0.5f, 0.5f, 1, 0.35f, 0.45f, 0);
        picker->setGeometry(2, 0.12f, 0.2f, 0.8f, 0.9f, 1, 0.7f, 0.6f, 1);
        picker->setGeometry(1, 0.1f, 0.1f, 0.2f, 0.1f, 0.7f, 0.8f, 0.2f, 2);
        for (int i = 0; i < CGeometryLabel::kCount; ++i) painter->View()->Geometry(i)->LoadFromPicker(picker.get());
        painter->View()->SelectGeometry(0);
    }
    // Shows the painter for the picture (the view records its size when shown).
    void Open(int w, int h) {
        painter->hide();
        picture = std::make_unique<GeoBenchPicture>(w, h);
        painter->show();
        for (int i = 0; i < 10; ++i) QApplication::processEvents();
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(painter.get(), &enter);
        target = QImage(painter->View()->size(), QImage::Format_ARGB32_Premultiplied);
    }
    GuiBench::SApplication app;
    std::unique_ptr<GeoBenchPicture> picture;
    GeoBenchHost host{picture};
    std::unique_ptr<CGeometryPainter> painter;
    std::unique_ptr<HDRPositionPicker> picker;
    QImage target;
};

GeoBenchEnvironment& GeoEnv() {
    static GeoBenchEnvironment environment;
    return environment;
}

// Arguments: picture width, height, display mode (0 none, 2 all).
void BM_GeometryPainter_MouseMoveRedraw(benchmark::State& state) {
    GeoBenchEnvironment& env = GeoEnv();
    env.Open(int(state.range(0)), int(state.range(1)));
    const int mode = int(state.range(2));
    env.painter->BottomControls()->Button(mode == 2 ? CGePaBottomControls::eSHOW_ALL : CGePaBottomControls::eSHOW_NONE)
        ->click();
    CGeometryLabel* view = env.painter->View();
    if (!view->HasPixmap() || view->RenderedWithTable() != (mode == 2)) {
        state.SkipWithError("the view did not render");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        const QPointF p(300 + (step++ % 40), 300);
        QMouseEvent move(QEvent::MouseMove, p, view->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view, &move);  // renders anew through the painter's refresh
        view->render(&env.target);
        benchmark::DoNotOptimize(env.target.constBits());
    }
    state.counters["view_w"] = view->Pixmap().width();
    state.counters["view_h"] = view->Pixmap().height();
}
BENCHMARK(BM_GeometryPainter_MouseMoveRedraw)
    ->Args({6000, 4000, 2})
    ->Args({6000, 4000, 0})
    ->Args({1632, 1224, 2})
    ->Args({1632, 1224, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The copy baseline of the same run: one RGB48 picture of the size copied on the worker pool.
void BM_GeometryPainter_CopyBaseline(benchmark::State& state) {
    GeoBenchEnvironment& env = GeoEnv();
    const int w = int(state.range(0)), h = int(state.range(1));
    const GeoBenchPicture source(w, h);
    std::vector<quint16> destination(source.pixels.size());
    (void)env;
    for (auto _ : state) {
        MP_MT_CopyRGB48(source.pixels.data(), destination.data(), w, h);
        benchmark::DoNotOptimize(destination.data());
    }
}
BENCHMARK(BM_GeometryPainter_CopyBaseline)->Args({6000, 4000})->Args({1632, 1224})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
