// Opening the texture selector with the whole system texture library loaded, on a 1920 x 1080
// screen: layout, one thumbnail per texture of the slider's range, the frame, the icons and the
// dialog's show until its event loop runs (it closes at once). Beside it, the same thumbnails
// rendered alone (baseline, same run). Ranges: the 32 tone textures (128 x 128), the 30 film
// frames (1024 x 1024) and the 18 grain textures (64 x 64) of the operators' texture sliders.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/mp_image_views.h"
#include "gui/gui_desktop.h"
#include "gui/hdrslider.h"
#include "mainwindow/hdr_main_window.h"
#include "mainwindow/texture_library.h"
#include "modules/auxiliary/texture_selector.h"
#include "mp_engine.h"
#include "lumora_build_paths.h"

namespace {

struct SelectorEnvironment {
    SelectorEnvironment() {
        qputenv("HOME", QFile::encodeName(home.path()));
        // One offscreen screen of 1920 x 1080 pixels, the selector's area is 70 % of it.
        const QString config = home.path() + "/screens.json";
        QFile file(config);
        if (file.open(QIODevice::WriteOnly))
            file.write(R"({"screens":[{"name":"bench","x":0,"y":0,"width":1920,"height":1080,)"
                       R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})");
        file.close();
        qputenv("QT_QPA_PLATFORM", QFile::encodeName("offscreen:configfile=" + config));
        static int argc = 1;
        static char name[] = "bench_texture_selector";
        static char* argv[] = {name, nullptr};
        application = std::make_unique<QApplication>(argc, argv);
        const char* env = std::getenv("LUMORA_BENCH_THREADS");
        const int threads = env && std::atoi(env) > 0 ? std::atoi(env) : QThread::idealThreadCount();
        MP_Init("", threads, 1920, 1080);
        window = std::make_unique<HDRMainWindow>(true, QString(), QStringLiteral("bench"));
        MP_UI_SetDebugOutput(0);
        QDir::setCurrent(QFileInfo(QString(LUMORA_TEXTURE_DIR)).absolutePath());
        TagTextureSliderSlots();
        window->textures().loadSystemTextures();
        selector = window->findChild<CTextureSelector*>(QStringLiteral("texture_selector_window"));
    }
    QTemporaryDir home;
    std::unique_ptr<QApplication> application;
    std::unique_ptr<HDRMainWindow> window;
    CTextureSelector* selector = nullptr;
};

SelectorEnvironment& Env() {
    static SelectorEnvironment environment;
    return environment;
}

std::unique_ptr<HDRSlider> RangeSlider(int minimum, int maximum) {
    auto slider = std::make_unique<HDRSlider>(nullptr, QStringLiteral("Typ"), QString(), QString(), QString(), minimum,
                                              maximum, 5, 1, false, QStringLiteral(" "), false, 1);
    slider->SetValue(minimum);
    return slider;
}

void BM_OpenTextureSelector(benchmark::State& state) {
    CTextureSelector* selector = Env().selector;
    if (!selector || QGuiApplication::primaryScreen()->geometry().width() != 1920) {
        state.SkipWithError("no texture selector or no 1920 x 1080 screen");
        return;
    }
    auto slider = RangeSlider(int(state.range(0)), int(state.range(1)));
    int result = 0;
    for (auto _ : state) {
        QTimer::singleShot(0, selector, [selector] { selector->reject(); });
        result = selector->SelectFromSlider(slider.get());
    }
    benchmark::DoNotOptimize(result);
    state.counters["icon_px"] = selector->layout(selector->layoutIndex()).iIconSize;
    state.counters["textures"] = double(state.range(1) - state.range(0) + 1);
}
BENCHMARK(BM_OpenTextureSelector)->Args({140, 171})->Args({300, 329})->Args({900, 917})->Unit(benchmark::kMillisecond);

// Baseline: the thumbnails alone, at the icon size the selector chooses for the range.
void BM_RenderThumbnailsAlone(benchmark::State& state) {
    Env();
    const int minimum = int(state.range(0)), maximum = int(state.range(1));
    STextureSelectorLayout table[CTextureSelector::kLayoutCount];
    const QRect screen = GUI::GetScreenGeometry();
    CTextureSelector::BuildLayoutTable(int(screen.width() * 0.7), int(screen.height() * 0.7), table);
    const int size = table[CTextureSelector::ChooseLayout(table, maximum - minimum + 1)].iIconSize;
    std::vector<unsigned int> pixels(size_t(size) * size);
    for (auto _ : state)
        for (int n = minimum; n <= maximum && n < minimum + 50; ++n)
            benchmark::DoNotOptimize(MP_UI_RenderTextureThumbnail(size, size, pixels.data(), n));
    state.counters["icon_px"] = size;
}
BENCHMARK(BM_RenderThumbnailsAlone)->Args({140, 171})->Args({300, 329})->Args({900, 917})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
