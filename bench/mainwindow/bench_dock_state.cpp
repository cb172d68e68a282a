// The post-processing dock's project state with every finishing panel plugged in: writing all
// its keys (and "lut.cube") and loading them into a dock as the project reset leaves it.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QSettings>
#include <memory>

#include "docks/hdr_postprocessing_dock.h"
#include "gui_bench_env.h"
#include "gui_services.h"
#include "mainwindow/placeholders/module_placeholders.h"

namespace {

// Times a project save and a project load of the dock through an ini file and a folder in the
// application's temporary home. Each benchmark builds its own dock, while the application and the
// settings provider belong to main and must exist before the first dock is made. Loading first
// writes a project of its own, so it does not depend on the save benchmark having run.
class StateBenchSettings : public GUI::ISettingsProvider {};

struct StateBenchDock {
    CStencilPainter painter;
    std::unique_ptr<HDRPostProcessingDockWidget> dock;
    StateBenchDock() {
        HDRPostProcessingDockWidget::plugFinishingPanels();
        // The sink is static and shared by all docks: silenced only while this one is constructed,
        // then reset.
        HDRPostProcessingDockWidget::logSink() = [](const QString&) {};
        dock = std::make_unique<HDRPostProcessingDockWidget>(QStringLiteral("Expertenmodus"));
        HDRPostProcessingDockWidget::logSink() = nullptr;
        dock->requestUpdate = [] {};
        // The callback holds this object's address, so the struct must not be moved; the painter
        // is declared first and outlives the dock.
        dock->stencilPainter = [this] { return &painter; };
        for (int i = 0; i < 20; ++i) painter.SetStencil(i, SStencil());
    }
};

GuiBench::SApplication* g_stateApp = nullptr;

void BM_DockStateSave(benchmark::State& state) {
    StateBenchDock d;
    const QString folder = g_stateApp->home.filePath(QStringLiteral("save"));
    QDir().mkpath(folder);
    for (auto _ : state) {
        // A new settings object per iteration; the ini file stays, so later iterations write over
        // existing keys.
        QSettings s(folder + QStringLiteral(".ini"), QSettings::IniFormat);
        d.dock->SaveProject(s, folder);
        s.sync();
    }
}

void BM_DockStateLoad(benchmark::State& state) {
    const QString folder = g_stateApp->home.filePath(QStringLiteral("load"));
    QDir().mkpath(folder);
    {
        // The inner scope ends the saving dock and its settings object, whose destructor writes
        // pending keys, before any load is timed.
        StateBenchDock saved;
        QSettings s(folder + QStringLiteral(".ini"), QSettings::IniFormat);
        saved.dock->SaveProject(s, folder);
    }
    // One dock takes all loads: the first meets a fresh dock, later ones a dock already holding
    // the same state.
    StateBenchDock d;
    for (auto _ : state) {
        QSettings s(folder + QStringLiteral(".ini"), QSettings::IniFormat);
        d.dock->LoadProject(s, folder);
    }
}

}  // namespace

BENCHMARK(BM_DockStateSave)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DockStateLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    GuiBench::SApplication app("bench_dock_state");
    g_stateApp = &app;
    StateBenchSettings settings;
    GUI::SetSettingsProvider(&settings);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Unregistered before the local provider is destroyed, so no dangling pointer remains.
    GUI::SetSettingsProvider(nullptr);
    return 0;
}
