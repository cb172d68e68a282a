// The re-render after an edit (updateCurrentPostProcessing) at 2 MP with a preset of no operators:
// the buffer refill, the empty run, the preview pixmap and the histogram, beside the
// multi-threaded copy of the same image (MP_MT_CopyRGB48) in the same run. The engine runs with
// all threads, or with LUMORA_BENCH_THREADS of them.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/app_state.h"
#include "app/progress.h"
#include "core/mp_image.h"
#include "core/mp_settings.h"
#include "docks/hdr_presets_dock.h"
#include "mainwindow/hdr_main_window.h"
#include "gui_bench_env.h"
#include "mp_engine.h"
#include "postprocessing/pp_postprocessing.h"
#include "series/exposure_series.h"

namespace {

constexpr int kDisplayW = 1732, kDisplayH = 1155;  // 2 MP

int DisplayNeverShowProgress() { return 0; }

struct DisplayBenchEnvironment {
    DisplayBenchEnvironment() {
        SetProgressDisplayQuery(&DisplayNeverShowProgress);
        HDRPresetsDockWidget::setMissingPresetsHandler([] {});
        window = std::make_unique<HDRMainWindow>(true, QString(), QString("bench"));
        MP_UI_SetDebugOutput(0);

        series = new CExposureSeries();
        series->m_iWidth = series->m_iPreviewWidth = kDisplayW;
        series->m_iHeight = series->m_iPreviewHeight = kDisplayH;
        series->Allocate();
        for (size_t i = 0; i < size_t(kDisplayW) * kDisplayH * 3; ++i) {
            series->m_pImage[i] = u16((i * 2654435761u) >> 16);
            series->m_pPreviewImage[i] = series->m_pImage[i];
        }
        window->setExposureSeries(series);
        window->setAppliedPostProcessing(&empty);
        AppStateSingleton()->m_bPreviewMode = true;
        AppStateSingleton()->m_bRealTimeMode = true;
        copy.resize(size_t(kDisplayW) * kDisplayH * 3);
    }
    GuiBench::SApplication app{"bench_display"};
    std::unique_ptr<HDRMainWindow> window;
    CExposureSeries* series = nullptr;
    CPostProcessing empty;
    std::vector<u16> copy;
};

DisplayBenchEnvironment& DisplayEnv() {
    static DisplayBenchEnvironment env;
    return env;
}

void BM_UpdateCurrentPostProcessingEmpty(benchmark::State& state) {
    DisplayBenchEnvironment& env = DisplayEnv();
    for (auto _ : state) {
        env.empty.m_bModified = true;
        env.window->updateCurrentPostProcessing();
    }
}

void BM_DisplayCopyRGB48(benchmark::State& state) {
    DisplayBenchEnvironment& env = DisplayEnv();
    for (auto _ : state) {
        MP_MT_CopyRGB48(env.series->m_pImage, env.copy.data(), kDisplayW, kDisplayH);
        benchmark::ClobberMemory();
    }
}

}  // namespace

BENCHMARK(BM_DisplayCopyRGB48)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UpdateCurrentPostProcessingEmpty)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
