// The presets dock at scale: building the dock over the shipped system presets and 1000 user
// presets, a filter change over those tiles, and one tile picture (a shipped three-operator
// preset rendered from a 2 MP preview source into the tile's picture) beside a plain 2 MP copy.
// LUMORA_BENCH_THREADS=1 gives the single-thread figures.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "docks/hdr_preset_groupbox.h"
#include "docks/hdr_presets_dock.h"
#include "docks/hdr_presets_dock_host.h"
#include "gui/gui_window_services.h"
#include "lumora_build_paths.h"
#include "mp_engine.h"
#include "postprocessing/pp_postprocessing.h"
#include "series/exposure.h"

namespace {

constexpr int kUserPresets = 1000;

// A host with no images, browser or preview, as the dock has while no photo is open.
struct PresetsBenchHost : IPresetsDockHost {
    void ApplyPreset(CPostProcessing*, HDRPresetGroupBox*) override {}
    void ApplyPreset(CPostProcessing*, HDRPresetGroupBox*, bool) override {}
    std::vector<SPresetAddon> AddonPresets() const override { return {}; }
    void OpenHomepage() override {}
    QString DialogFolder() const override { return QDir::homePath(); }
    quint16* CurrentImage(int& width, int& height) override { return width = height = 0, nullptr; }
    quint16* MasterImage(int& width, int& height) override { return width = height = 0, nullptr; }
    bool WriteImage(const QString&, const quint16*, int, int) override { return false; }
    IVariantBrowser* AlgorithmBrowser() override { return nullptr; }
    void TogglePreviewMode() override {}
    void SaveViewState() override {}
    void RestoreViewState() override {}
};

PresetsBenchHost g_host;

// The window services name the user folder the environment below made (asked once it exists).
GUI::CDefaultWindowServices& Services() {
    static GUI::CDefaultWindowServices services(HDRPresetsDockWidget::userSettingsPath());
    return services;
}
constexpr int kPreviewW = 1632, kPreviewH = 1224;

struct PresetsBenchEnvironment {
    PresetsBenchEnvironment() {
        qputenv("HOME", QFile::encodeName(home.path()));
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "bench_presets_dock";
        static char* argv[] = {name, nullptr};
        application = new QApplication(argc, argv);
        const char* env = std::getenv("LUMORA_BENCH_THREADS");
        threads = env && std::atoi(env) > 0 ? std::atoi(env) : QThread::idealThreadCount();
        MP_Init("", threads, 1920, 1080);
        MP_UI_SetDebugOutput(0);

        // The source's shipped presets (a path relative to this file's name does not hold: the
        // compiler cache hands the compiler relative source names).
        const QString system = QString(LUMORA_PROGRAM_FILES) + "/settings/";
        const QString user = HDRPresetsDockWidget::userSettingsPath();
        QDir().mkpath(user);
        QFile shipped(system + "lumorapp_v3_003_vintage_summer.ini");
        if (!shipped.open(QIODevice::ReadOnly)) {
            std::cerr << "missing shipped preset " << shipped.fileName().toStdString() << std::endl;
            std::exit(1);
        }
        QByteArray text = shipped.readAll();
        text.replace("Category=vintage", "Category=user");
        for (int i = 0; i < kUserPresets; ++i) {
            QFile file(user + QString("lumorapp_vu_%1.ini").arg(i, 6, 10, QChar('0')));
            file.open(QIODevice::WriteOnly);
            file.write(text);
        }
        HDRPresetsDockWidget::setSourcesProvider([system, user] {
            SPresetSources s;
            s.systemFolder = system;
            s.userFolder = user;
            return s;
        });

        exposure.m_iWidth = kPreviewW * 2;
        exposure.m_iHeight = kPreviewH * 2;
        exposure.m_iPreviewWidth = kPreviewW;
        exposure.m_iPreviewHeight = kPreviewH;
        exposure.m_pPreviewImage = AllocRGB48(kPreviewW, kPreviewH);
        copy = AllocRGB48(kPreviewW, kPreviewH);
        for (size_t i = 0; i < size_t(kPreviewW) * kPreviewH * 3; ++i)
            exposure.m_pPreviewImage[i] = u16((i * 2654435761u) >> 16);
        g_pPostProcessingSource = &exposure;
    }
    ~PresetsBenchEnvironment() { delete[] copy; }
    QTemporaryDir home;
    // Never destroyed: at the program's exit the GUI library's own statics are already gone, and
    // the application object's clean-up routines then crashed after the last figure.
    QApplication* application = nullptr;
    int threads = 1;
    CExposure exposure;
    u16* copy = nullptr;
};

PresetsBenchEnvironment& PresetsEnv() {
    static PresetsBenchEnvironment env;
    return env;
}

// The whole construction: discovery, 1014 tiles with their preset files, counts and tags.
void BM_PresetsDockBuild1000(benchmark::State& state) {
    PresetsEnv();
    std::streambuf* saved = std::cout.rdbuf(nullptr);
    for (auto _ : state) {
        auto dock = std::make_unique<HDRPresetsDockWidget>("Voreinstellungen", g_host, Services());
        benchmark::DoNotOptimize(dock->presetGroupBoxCount());
        state.PauseTiming();
        dock.reset();
        state.ResumeTiming();
    }
    std::cout.rdbuf(saved);
}
BENCHMARK(BM_PresetsDockBuild1000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// One category click over 1014 tiles (the user category and back to all), shown and placed.
void BM_PresetsFilterChange1000(benchmark::State& state) {
    PresetsEnv();
    std::streambuf* saved = std::cout.rdbuf(nullptr);
    auto dock = std::make_unique<HDRPresetsDockWidget>("Voreinstellungen", g_host, Services());
    dock->resize(dock->width(), 1000);
    dock->show();
    QApplication::processEvents();
    int i = 0;
    for (auto _ : state) {
        dock->m_apFilterButtons[(i++ & 1) ? 0 : 1]->click();
        QApplication::processEvents();
    }
    dock.reset();
    std::cout.rdbuf(saved);
}
BENCHMARK(BM_PresetsFilterChange1000)->Unit(benchmark::kMillisecond)->UseRealTime();

// One scroll step of the tile list over 1014 tiles, the measure of smooth scrolling: a wheel
// notch (three single steps) down and the tile area repainted at once, from the top again after
// the end. The tile pictures are not being rendered meanwhile (their timer is stopped).
void BM_PresetsScrollStep1000(benchmark::State& state) {
    PresetsEnv();
    std::streambuf* saved = std::cout.rdbuf(nullptr);
    auto dock = std::make_unique<HDRPresetsDockWidget>("Voreinstellungen", g_host, Services());
    dock->resize(dock->width(), 1000);
    dock->show();
    QApplication::processEvents();
    dock->stopPreviewGeneration();
    QScrollBar* bar = dock->m_pTilesArea->verticalScrollBar();
    const int step = 3 * bar->singleStep();
    for (auto _ : state) {
        bar->setValue(bar->value() + step > bar->maximum() ? 0 : bar->value() + step);
        dock->m_pTilesArea->viewport()->repaint();
        QApplication::processEvents();
    }
    state.counters["range"] = bar->maximum();
    dock.reset();
    std::cout.rdbuf(saved);
}
BENCHMARK(BM_PresetsScrollStep1000)->Unit(benchmark::kMillisecond)->UseRealTime();

// One tile picture from the 2 MP preview source: fit into the picture, the preset's stack, pixmap.
void BM_PresetTilePicture2MP(benchmark::State& state) {
    PresetsEnv();
    std::streambuf* saved = std::cout.rdbuf(nullptr);
    auto dock = std::make_unique<HDRPresetsDockWidget>("Voreinstellungen", g_host, Services());
    HDRPresetGroupBox* tile = dock->presetGroupBox(2);  // "Sommer 1970": three operators
    for (auto _ : state) benchmark::DoNotOptimize(tile->renderPreview());
    dock.reset();
    std::cout.rdbuf(saved);
}
BENCHMARK(BM_PresetTilePicture2MP)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CopyRGB48_2MP(benchmark::State& state) {
    PresetsEnv();
    for (auto _ : state) MP_MT_CopyRGB48(PresetsEnv().exposure.m_pPreviewImage, PresetsEnv().copy, kPreviewW, kPreviewH);
}
BENCHMARK(BM_CopyRGB48_2MP)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
