// The main road of the program, each beside a baseline in the same run:
// - start to a usable window: building and showing the main window with the drawn texture set
//   loading in the background (arg 0) or loaded before the window counts as usable (arg 1, how
//   the set loaded before), beside showing a plain QMainWindow;
// - the first picture (24 MP, 16-bit TIFF) opened in a new window, the textures loading in the
//   background (arg 0) or waited for (arg 1), beside FreeImage decoding the same file;
// - saving that picture as a 16-bit TIFF and as a JPEG through the window's save command, beside
//   ImageMagick's convert reading and writing the same file (left out when convert-im6.q16 is
//   missing; bench/filters/peers.sh installs it);
// - a slider event on the middle row of a three-row filter stack until the preview has painted
//   the new result (the window's own timing of event to paint: the counter "event_to_paint_ms"),
//   2 MP and 24 MP pictures, beside the multi-threaded copy of the same picture.
// The engine runs with all threads, or with LUMORA_BENCH_THREADS of them; LUMORA_BENCH_LOG=1
// keeps the window's log.
#include <benchmark/benchmark.h>

#include <FreeImage.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMainWindow>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QWindow>
#include <iostream>
#include <map>
#include <memory>
#include <vector>

#include "app/app_state.h"
#include "app/progress.h"
#include "core/mp_buffers.h"
#include "docks/hdr_image_preview.h"
#include "docks/hdr_postprocessing_dock.h"
#include "docks/hdr_presets_dock.h"
#include "gui_bench_env.h"
#include "hdrslider.h"
#include "lumora_build_paths.h"
#include "mainwindow/hdr_main_window.h"
#include "mainwindow/texture_library.h"
#include "mp_engine.h"
#include "postprocessing/pp_catalogue.h"
#include "postprocessing/pp_postprocessing.h"
#include "series/exposure_series.h"

namespace {

int RoadNoProgress() { return 0; }
// The options window's default: the progress window after half a second.
int RoadProgressAfterHalfASecond() { return 1; }

// Silences the window's log unless LUMORA_BENCH_LOG is set; returns the buffer to restore.
std::streambuf* RoadMute() {
    return qEnvironmentVariableIsSet("LUMORA_BENCH_LOG") ? std::cout.rdbuf() : std::cout.rdbuf(nullptr);
}

// The event loop until the window is exposed (at most 5 s).
bool RoadUntilExposed(QWidget* window) {
    QElapsedTimer timer;
    timer.start();
    while (!window->isVisible() || !window->windowHandle() || !window->windowHandle()->isExposed()) {
        if (timer.elapsed() > 5000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Sets a flag when the watched widget gets a paint event.
class RoadPaintWatch : public QObject {
public:
    explicit RoadPaintWatch(QWidget* widget) : m_pWidget(widget) { widget->installEventFilter(this); }
    ~RoadPaintWatch() override {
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

bool RoadUntilPainted(const RoadPaintWatch& watch) {
    QElapsedTimer timer;
    timer.start();
    while (!watch.painted && timer.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return watch.painted;
}

// A window with the 24 MP picture open, for the saves.
struct RoadSaveWindow {
    std::unique_ptr<HDRMainWindow> window;
    QString source;
};

// A window with a picture open and a three-row stack in post-processing mode.
struct RoadStackWindow {
    std::unique_ptr<HDRMainWindow> window;
    CPostProcessing pp;
    HDRPostProcessingDockWidget* dock = nullptr;
    HDRSlider* slider = nullptr;
    int pixels = 0;
};

struct RoadEnvironment {
    RoadEnvironment() {
        SetProgressDisplayQuery(&RoadNoProgress);
        HDRPresetsDockWidget::setMissingPresetsHandler([] {});
        // The program's folder: the drawn texture set in its textures/ folder.
        QDir::setCurrent(QFileInfo(QString(LUMORA_TEXTURE_DIR)).absolutePath());
    }
    // The 16-bit TIFF of that many megapixels, written once.
    QString picture(int megapixels) {
        const int w = megapixels >= 24 ? 6000 : 1732, h = megapixels >= 24 ? 4000 : 1155;
        const QString path = app.home.filePath(QString("photo_%1.tif").arg(megapixels));
        if (QFileInfo::exists(path)) return path;
        FIBITMAP* bitmap = FreeImage_AllocateT(FIT_RGB16, w, h);
        for (int y = 0; y < h; ++y) {
            auto* line = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(bitmap, y));
            for (int x = 0; x < w; ++x) {
                const unsigned n = (unsigned(x) * 2654435761u ^ unsigned(y) * 40503u) >> 24;
                line[x] = FIRGB16{u16(x * 60000 / w + n), u16(y * 60000 / h + n), u16(20000 + (x ^ y) % 20000)};
            }
        }
        FreeImage_Save(FIF_TIFF, bitmap, QFile::encodeName(path).constData(), TIFF_NONE);
        FreeImage_Unload(bitmap);
        return path;
    }
    // A new main window, shown; the textures of a window before are freed, none is loading.
    std::unique_ptr<HDRMainWindow> newWindow() {
        std::streambuf* saved = RoadMute();
        auto window = std::make_unique<HDRMainWindow>(true, QString(), QString("bench"));
        window->m_fnSaveQuestion = [] { return 0; };
        MP_UI_SetDebugOutput(0);
        window->resize(1600, 1000);
        window->show();
        (void)RoadUntilExposed(window.get());
        std::cout.rdbuf(saved);
        return window;
    }
    static void dropWindow(std::unique_ptr<HDRMainWindow>& window) {
        if (window) window->textures().waitForSystemTextures();
        window.reset();
        for (int slot = 0; slot < MP_MAX_TEXTURESLOTS; ++slot) MP_FreeTexture(slot);
    }
    ~RoadEnvironment() {
        for (auto& [size, made] : stacks) made.reset();
        if (save) dropWindow(save->window);
    }
    GuiBench::SApplication app{"bench_responsiveness"};
    // The windows the save and slider benchmarks keep, gone before the application object.
    std::unique_ptr<RoadSaveWindow> save;
    std::map<int, std::unique_ptr<RoadStackWindow>> stacks;
};

RoadEnvironment& RoadEnv() {
    static RoadEnvironment env;
    return env;
}

// ---- Start to a usable window ----------------------------------------------------------------

void BM_PlainWindowShown(benchmark::State& state) {
    RoadEnv();
    for (auto _ : state) {
        QMainWindow window;
        window.resize(1600, 1000);
        window.show();
        if (!RoadUntilExposed(&window)) state.SkipWithError("not shown");
    }
}

void BM_MainWindowUsable(benchmark::State& state) {
    RoadEnvironment& env = RoadEnv();
    const bool waitForTextures = state.range(0) == 1;
    for (auto _ : state) {
        std::unique_ptr<HDRMainWindow> window = env.newWindow();
        window->textures().ensureSystemTexturesLoaded();
        if (waitForTextures) window->textures().waitForSystemTextures();
        state.PauseTiming();
        RoadEnvironment::dropWindow(window);
        state.ResumeTiming();
    }
}

// ---- The first picture -----------------------------------------------------------------------

void BM_PlainDecode24MP(benchmark::State& state) {
    const QString path = RoadEnv().picture(24);
    for (auto _ : state) {
        FIBITMAP* bitmap = FreeImage_Load(FIF_TIFF, QFile::encodeName(path).constData(), 0);
        if (!bitmap) state.SkipWithError("not decoded");
        FreeImage_Unload(bitmap);
    }
}

void BM_FirstPicture24MP(benchmark::State& state) {
    RoadEnvironment& env = RoadEnv();
    const QString path = env.picture(24);
    const bool waitForTextures = state.range(0) == 1;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<HDRMainWindow> window = env.newWindow();
        std::streambuf* saved = RoadMute();
        state.ResumeTiming();
        window->loadImage(path);
        RoadPaintWatch watch(window->findChild<HDRImagePreview*>("imagePreview")->m_pLabel);
        if (!RoadUntilPainted(watch)) state.SkipWithError("the picture was not painted");
        if (waitForTextures) window->textures().waitForSystemTextures();
        state.PauseTiming();
        std::cout.rdbuf(saved);
        if (!window->m_pExposureSeries || window->m_pExposureSeries->Count() != 1) state.SkipWithError("not opened");
        RoadEnvironment::dropWindow(window);
        state.ResumeTiming();
    }
}

// ---- Saving ------------------------------------------------------------------------------------

RoadSaveWindow& RoadSave() {
    RoadEnvironment& env = RoadEnv();
    if (!env.save) {
        env.save = std::make_unique<RoadSaveWindow>();
        RoadSaveWindow& save = *env.save;
        save.source = env.picture(24);
        save.window = env.newWindow();
        std::streambuf* saved = RoadMute();
        save.window->loadImage(save.source);
        save.window->textures().waitForSystemTextures();
        std::cout.rdbuf(saved);
    }
    return *env.save;
}

void BM_SaveThroughWindow(benchmark::State& state, const char* ending) {
    RoadSaveWindow& save = RoadSave();
    const QString target = RoadEnv().app.home.filePath(QString("saved") + ending);
    std::streambuf* saved = RoadMute();
    for (auto _ : state) {
        if (!save.window->saveResultImage(target)) state.SkipWithError("not saved");
    }
    std::cout.rdbuf(saved);
}

void BM_ConvertReadWrite(benchmark::State& state, const char* ending) {
    RoadSaveWindow& save = RoadSave();
    const QString convert = QStandardPaths::findExecutable("convert-im6.q16");
    if (convert.isEmpty()) {
        state.SkipWithError("convert-im6.q16 is not installed (bench/filters/peers.sh installs it)");
        return;
    }
    const QString target = RoadEnv().app.home.filePath(QString("convert") + ending);
    QStringList arguments{save.source};
    if (QString(ending) == ".jpg") arguments << "-quality" << "95";
    else arguments << "-depth" << "16" << "-compress" << "None";
    arguments << target;
    for (auto _ : state) {
        if (QProcess::execute(convert, arguments) != 0) state.SkipWithError("convert failed");
    }
}

// ---- Slider event to the painted preview -----------------------------------------------------------

// The catalogue entry of `id` and its first visible slider without a texture; -1 without one.
int RoadEntry(PPOperatorCatalogue& c, const char* id, int* slider) {
    const int i = c.catalogueIndexOf(PPOperatorId(QString::fromLatin1(id)));
    if (i < 0) return -1;
    int s = 0;
    for (const PPCatalogueElement& el : c.elements(i)) {
        if (el.kind != eSLIDER) continue;
        if (el.visible && !el.hasTexture) {
            *slider = s;
            return i;
        }
        ++s;
    }
    return -1;
}

RoadStackWindow* RoadStack(int megapixels) {
    RoadEnvironment& env = RoadEnv();
    auto& made = env.stacks[megapixels];
    if (made) return made.get();
    made = std::make_unique<RoadStackWindow>();
    RoadStackWindow& s = *made;
    const QString path = env.picture(megapixels);
    s.window = env.newWindow();
    std::streambuf* saved = RoadMute();
    s.window->loadImage(path);
    s.window->textures().waitForSystemTextures();
    s.window->m_pPostProcessing = &s.pp;
    s.window->setDockMode(4);
    s.dock = s.window->findChild<HDRPostProcessingDockWidget*>("m_pPostProcessingDockWidget");
    if (s.dock) {
        s.dock->setPostProcessing(&s.pp);
        PPOperatorCatalogue& c = s.dock->catalogue();
        // Three rows: solarisation, sharpening (its slider moved) and local contrast.
        const char* ids[3] = {"MP_calcPixelColorSolarize", "MP_calcPixelSharpen", "MP_calcPixelLocalContrast"};
        int sliders[3] = {-1, -1, -1}, entries[3] = {-1, -1, -1};
        for (int i = 0; i < 3; ++i) entries[i] = RoadEntry(c, ids[i], &sliders[i]);
        if (entries[0] >= 0 && entries[1] >= 0 && entries[2] >= 0) {
            for (int i = 0; i < 3; ++i) s.dock->addNewOperator(c.item(entries[i]));
            s.dock->selectOperator(1);
            s.slider = qobject_cast<HDRSlider*>(c.controls(entries[1]).apSlider[sliders[1]]);
        }
    }
    QCoreApplication::processEvents();
    std::cout.rdbuf(saved);
    if (s.window->m_pExposureSeries) s.pixels = s.window->m_pExposureSeries->WorkingWidth() *
                                                s.window->m_pExposureSeries->WorkingHeight();
    return made.get();
}

void BM_CopyPicture(benchmark::State& state) {
    RoadStackWindow* s = RoadStack(int(state.range(0)));
    CExposureSeries* series = s->window->m_pExposureSeries;
    if (!series || !series->WorkingImage()) {
        state.SkipWithError("no picture");
        return;
    }
    std::vector<u16> copy(size_t(s->pixels) * 3);
    for (auto _ : state) {
        MP_MT_CopyRGB48(series->WorkingImage(), copy.data(), series->WorkingWidth(), series->WorkingHeight());
        benchmark::ClobberMemory();
    }
    state.counters["shown_pixels"] = s->pixels;
}

void BM_SliderEventToPaintedPreview(benchmark::State& state) {
    RoadStackWindow* s = RoadStack(int(state.range(0)));
    if (!s->slider || !s->dock) {
        state.SkipWithError("no three-row stack with a slider");
        return;
    }
    HDRImagePreview* preview = s->window->findChild<HDRImagePreview*>("imagePreview");
    std::streambuf* saved = RoadMute();
    // As in the program: every run has its progress object, shown only after its delay.
    SetProgressDisplayQuery(&RoadProgressAfterHalfASecond);
    double eventToPaint = 0.0;
    static int i = 0;  // a new value on every run: an unchanged one computes nothing
    for (auto _ : state) {
        RoadPaintWatch watch(preview->m_pLabel);
        const double start = MP_TimerNow();
        s->slider->SetRelValueNoSignal((i++ % 2) ? 0.3f : 0.7f);
        emit s->slider->valueUpdated();
        if (!RoadUntilPainted(watch)) state.SkipWithError("the preview was not painted");
        eventToPaint += MP_TimerElapsedMs(start);
    }
    SetProgressDisplayQuery(&RoadNoProgress);
    std::cout.rdbuf(saved);
    state.counters["event_to_paint_ms"] = eventToPaint / double(state.iterations());
    state.counters["shown_pixels"] = double(preview->pixmap().width()) * preview->pixmap().height();
}

}  // namespace

BENCHMARK(BM_PlainWindowShown)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_MainWindowUsable)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_PlainDecode24MP)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_FirstPicture24MP)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK_CAPTURE(BM_ConvertReadWrite, tiff16, ".tiff")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(BM_SaveThroughWindow, tiff16, ".tiff")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(BM_ConvertReadWrite, jpeg, ".jpg")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(BM_SaveThroughWindow, jpeg, ".jpg")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_CopyPicture)->Arg(2)->Arg(24)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SliderEventToPaintedPreview)
    ->Arg(2)
    ->Arg(24)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10);

BENCHMARK_MAIN();
