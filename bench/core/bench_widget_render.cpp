// Speed of the white-balance swatch renderer: the dialog's 100 x 30 strip and a large strip
// (4000 x 1000 ARGB32, 16 MB), each beside a memcpy of the same buffer in the same run.
#include <benchmark/benchmark.h>

#include <QThread>
#include <cstring>
#include <vector>

#include "core/mp_widget_render.h"
#include "mp_engine.h"

namespace {

struct Strip {
    std::vector<u32> a, b;
    Strip(int w, int h) : a((size_t)w * h, 0x12345678u), b((size_t)w * h) {}
};

void StartOnce() {
    static bool started = [] {
        MP_Init("", QThread::idealThreadCount(), 1920, 1080);
        MP_UI_SetDebugOutput(0);
        return true;
    }();
    (void)started;
}

void BM_Memcpy_Swatch(benchmark::State& state) {
    StartOnce();
    const int w = int(state.range(0)), h = int(state.range(1));
    Strip s(w, h);
    for (auto _ : state) {
        std::memcpy(s.b.data(), s.a.data(), s.a.size() * sizeof(u32));
        benchmark::DoNotOptimize(s.b.data());
    }
}

void BM_RenderWhiteBalanceSwatch(benchmark::State& state) {
    StartOnce();
    const int w = int(state.range(0)), h = int(state.range(1));
    Strip s(w, h);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            MP_UI_RenderWhiteBalanceSwatch(s.b.data(), w, h, w, 1000.0f, 16500.0f, 0.35f));
    }
}

}  // namespace

BENCHMARK(BM_Memcpy_Swatch)->Args({100, 30})->Args({4000, 1000})->UseRealTime();
BENCHMARK(BM_RenderWhiteBalanceSwatch)->Args({100, 30})->Args({4000, 1000})->UseRealTime();
BENCHMARK_MAIN();
