// The variant browser with the layer-mode browser's 81 variants at 1 MP (1224 x 816): opening
// it (the show handling paints six frames to measure the display rate) and closing it again, and
// one animation frame while it is open. The offscreen screen measures 1920 x 1080, so the view
// is 1728 x 864 as on such a desktop.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTimer>
#include <vector>

#include "gui_bench_env.h"
#include "gui_widgets.h"
#include "modules/auxiliary/hdr_algorithm_browser.h"

namespace {

// Measures the browser on a simulated screen with generated pictures, once through its whole modal
// cycle and once for a single animation step. The application object is created on first request
// and shared, so each benchmark asks for it before building a widget. The temporary folder is
// declared ahead of the application and therefore outlives it.
struct BrowserBenchApp {
    QTemporaryDir home;
    std::unique_ptr<QApplication> application;
    BrowserBenchApp() {
        const QString config = home.filePath("screen.json");
        QFile file(config);
        if (file.open(QIODevice::WriteOnly))
            file.write(R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": 1920, "height": 1080,)"
                       R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        file.close();
        // The platform plugin reads these variables while QApplication is constructed, so the
        // screen description must be written and closed, and both variables set, before that.
        qputenv("HOME", QFile::encodeName(home.path()));
        qputenv("QT_QPA_PLATFORM", QFile::encodeName("offscreen:configfile=" + config));
        // QApplication keeps references to argc and argv for its whole life, so they are static
        // rather than locals of the constructor.
        static int argc = 1;
        static char name[] = "bench_algorithm_browser";
        static char* argv[2] = {name, nullptr};
        application = std::make_unique<QApplication>(argc, argv);
        const char* env = std::getenv("LUMORA_BENCH_THREADS");
        // An unset, non-numeric, zero or negative value falls back to Qt's ideal thread count.
        const int threads = env && std::atoi(env) > 0 ? std::atoi(env) : QThread::idealThreadCount();
        MP_Init("", threads, 1920, 1080);
        MP_UI_SetDebugOutput(0);
        GUI::InitCursors();  // as the main window does at start-up
    }
};

BrowserBenchApp& browserBenchApp() {
    static BrowserBenchApp app;
    return app;
}

struct BrowserBenchVariants {
    static constexpr int kWidth = 1224, kHeight = 816, kCount = 81;
    std::vector<std::vector<unsigned char>> pictures;
    QStringList names;
    BrowserBenchVariants() {
        for (int i = 0; i < kCount; ++i) {
            std::vector<unsigned char> p((size_t)kWidth * kHeight * 3);
            // Byte 1 of picture 2 is 7 + 26 = 33. As 13 is odd, the 81 offsets differ modulo 256,
            // so no two pictures are alike.
            for (size_t s = 0; s < p.size(); ++s) p[s] = (unsigned char)((s * 7 + (size_t)i * 13) & 255);
            pictures.push_back(std::move(p));
            names.append(QStringLiteral("Blendmode %1").arg(i));
        }
    }
    void load(HDRAlgorithmBrowser& b) const {
        for (int i = 0; i < kCount; ++i) b.setVariantImage(pictures[(size_t)i].data(), i, kWidth, kHeight);
        b.setVariantCount(kCount);
        b.setCaption(names);
    }
};

void BM_AlgorithmBrowserOpen81Variants_1MP(benchmark::State& state) {
    browserBenchApp();
    // Declared before the browser and so destroyed after it: the pixel pointers passed by load
    // stay valid for the browser's whole life.
    const BrowserBenchVariants variants;
    HDRAlgorithmBrowser browser;
    for (auto _ : state) {
        // Loading is part of the timed iteration, so the figure includes handing over all 81
        // pictures.
        variants.load(browser);
        // Queued before exec because exec returns only once the browser is closed; the timer fires
        // inside its event loop and does that.
        QTimer::singleShot(0, &browser, [&] { browser.exitClicked(); });
        browser.exec();
    }
    state.counters["view_w"] = browser.viewSize().width();
    state.counters["view_h"] = browser.viewSize().height();
    state.counters["sync_ms"] = browser.syncInterval();
}
BENCHMARK(BM_AlgorithmBrowserOpen81Variants_1MP)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AlgorithmBrowserFrame81Variants_1MP(benchmark::State& state) {
    browserBenchApp();
    const BrowserBenchVariants variants;
    HDRAlgorithmBrowser browser;
    variants.load(browser);
    // This browser is never opened, so no display rate is measured and the interval is set by
    // hand, about 60 frames a second.
    browser.setSyncInterval(16.66f);
    for (int i = 0; i < 100; ++i) browser.calcView();  // grown in
    for (auto _ : state) browser.calcView();
    state.counters["view_w"] = browser.viewSize().width();
}
BENCHMARK(BM_AlgorithmBrowserFrame81Variants_1MP)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
