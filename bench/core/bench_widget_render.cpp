// Speed of the widget and view renderers, each beside a memcpy of its output buffer in the same
// run: the white-balance swatch (the dialog's 100 x 30 strip and a 4000 x 1000 strip), the
// panorama view (1600 x 800 from a 6000 x 3000 panorama; goal under 10 ms), the compare dock's
// split view into 532 x 532 from a 2 MP and a 24 MP pair (goal under 5 ms).
#include <benchmark/benchmark.h>

#include <QThread>
#include <cstdlib>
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
        // LUMORA_BENCH_THREADS=1 gives the single-thread figures.
        const char* env = std::getenv("LUMORA_BENCH_THREADS");
        const int threads = env && std::atoi(env) > 0 ? std::atoi(env) : QThread::idealThreadCount();
        MP_Init("", threads, 1920, 1080);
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

const std::vector<u16>& PanoramaTexture() {
    static const std::vector<u16> tex = [] {
        std::vector<u16> t((size_t)6000 * 3000 * 3);
        u32 s = 12345;
        for (auto& v : t) v = (u16)((s = s * 1664525u + 1013904223u) >> 16);
        return t;
    }();
    return tex;
}

void BM_RenderPanoramaView(benchmark::State& state) {
    StartOnce();
    const int w = int(state.range(0)), h = int(state.range(1));
    const auto& tex = PanoramaTexture();
    std::vector<u32> out((size_t)w * h);
    float yaw = 0.0f;
    for (auto _ : state) {
        MP_UI_RenderPanoramaView(yaw, 0.35f, 1.2f, w, h, w, 6000, 3000, tex.data(), out.data());
        yaw += 0.05f;  // the viewer's animation: the seam passes through the view now and then
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_RenderCompareView(benchmark::State& state) {
    StartOnce();
    const int iw = int(state.range(0)), ih = int(state.range(1)), vw = 532, vh = 532;
    static std::vector<u16> a, b;
    a.assign((size_t)iw * ih * 3, 0x5000);
    b.assign((size_t)iw * ih * 3, 0xA000);
    std::vector<u32> out((size_t)vw * vh);
    for (auto _ : state) {
        benchmark::DoNotOptimize(MP_UI_RenderScaledView(vw, vh, out.data(), iw, ih, a.data(), b.data(), 1, 0, 0.3f,
                                                        0.0f, 0.6f, 1.0f, 0, 0.9f, 1.0f, 2, 1));
    }
}

}  // namespace

BENCHMARK(BM_RenderCompareView)->Args({1920, 1080})->Args({6000, 4000})->UseRealTime();
BENCHMARK(BM_Memcpy_Swatch)->Args({532, 532})->UseRealTime();
BENCHMARK(BM_RenderPanoramaView)->Args({1600, 800})->UseRealTime();
BENCHMARK(BM_Memcpy_Swatch)->Args({1600, 800})->UseRealTime();
BENCHMARK(BM_Memcpy_Swatch)->Args({100, 30})->Args({4000, 1000})->UseRealTime();
BENCHMARK(BM_RenderWhiteBalanceSwatch)->Args({100, 30})->Args({4000, 1000})->UseRealTime();
BENCHMARK_MAIN();
