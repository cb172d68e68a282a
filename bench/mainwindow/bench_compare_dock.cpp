// The compare dock's render path: a 2 MP before/after pair fitted into a 532 x 532 split view
// (the view renders, converts to a pixmap and sets it), beside the engine's renderer alone and a
// plain copy of the view's pixels. LUMORA_BENCH_THREADS=1 gives the single-thread figures.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "core/mp_compare_views.h"
#include "docks/compare_dock.h"
#include "gui_bench_env.h"
#include "mp_engine.h"

namespace {

constexpr int kImageW = 1632, kImageH = 1224, kView = 532;

// The before/after pair of the benchmark as the dock's host.
struct CompareBenchHost : ICompareDockHost {
    SCompareSources CompareSources() override {
        SCompareSources s;
        s.gammaView = true;
        s.before = {before->data(), kImageW, kImageH};
        s.after = {after->data(), kImageW, kImageH};
        return s;
    }
    const std::vector<quint16>* before = nullptr;
    const std::vector<quint16>* after = nullptr;
};

struct CompareBenchEnvironment {
    CompareBenchEnvironment() {
        before.resize(size_t(kImageW) * kImageH * 3);
        after.resize(before.size());
        for (size_t i = 0; i < before.size(); ++i) {
            before[i] = quint16((i * 37) & 0xFFFF);
            after[i] = quint16((i * 91 + 12345) & 0xFFFF);
        }
        host.before = &before;
        host.after = &after;
        view = std::make_unique<CCompareLabel>(host, nullptr);
        view->resize(kView, kView);
        view->State().compareMode = 3;
        view->State().splitPosition.SetValue(0.4f);
        strip = std::make_unique<CLuminanceLabel>(nullptr);
    }
    GuiBench::SApplication app{"bench_compare_dock"};
    std::vector<quint16> before, after;
    CompareBenchHost host;
    std::unique_ptr<CCompareLabel> view;
    std::unique_ptr<CLuminanceLabel> strip;
};

CompareBenchEnvironment& CompareEnv() {
    static CompareBenchEnvironment environment;
    return environment;
}

// The dock's path: render, pixmap, set; luminance marking on (lo..hi), diagonal split.
void BM_CompareView_DockPath_532(benchmark::State& state) {
    CompareBenchEnvironment& env = CompareEnv();
    for (auto _ : state) env.view->Render(2, false, false, env.strip.get());
}
BENCHMARK(BM_CompareView_DockPath_532)->Unit(benchmark::kMillisecond)->UseRealTime();

// The engine's renderer alone into the same view size.
void BM_CompareView_EngineOnly_532(benchmark::State& state) {
    CompareBenchEnvironment& env = CompareEnv();
    std::vector<u32> dst(size_t(kView) * kView);
    for (auto _ : state) {
        MP_UI_RenderScaledView(kView, kView, dst.data(), kImageW, kImageH, env.before.data(), env.after.data(), 1, 1,
                               1.0f, 0.0f, 0.0f, 1.0f, 0, 0.2f, 0.8f, 2, 1);
        benchmark::DoNotOptimize(dst.data());
    }
}
BENCHMARK(BM_CompareView_EngineOnly_532)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: copying the view's pixels once.
void BM_CompareView_CopyBaseline_532(benchmark::State& state) {
    std::vector<u32> src(size_t(kView) * kView, 0xFF102030u), dst(src.size());
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size() * sizeof(u32));
        benchmark::DoNotOptimize(dst.data());
    }
}
BENCHMARK(BM_CompareView_CopyBaseline_532)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
