// Shared set-up of the filter benchmarks: a photo-like RGB48 image of 24 MP and of 2 MP, the
// engine restarted with 1 or all threads, a driver run on a copy of its record, and the copy
// baseline (MP_MT_CopyRGB48 of the same buffer). Arguments of each run: image (0 = 24 MP,
// 1 = 2 MP), threads (1 or 0 = all).
#pragma once

#include <benchmark/benchmark.h>

#include <QThread>
#include <algorithm>
#include <vector>

#include "mp_engine.h"

namespace filter_bench {

struct Size {
    int w, h;
};
constexpr Size kSizes[2] = {{6000, 4000}, {1732, 1155}};

// Fills the picture on the first request for a size and keeps it for the life of the process, so
// callers fetch it before their timed loop. The fixed seed 12345 gives the same pixels in every
// process, which keeps runs comparable.
inline std::vector<u16>& image(int s) {
    static std::vector<u16> imgs[2];
    auto& v = imgs[s];
    if (v.empty()) {
        v.resize((size_t)kSizes[s].w * kSizes[s].h * 3);
        uint32_t r = 12345;
        for (int y = 0; y < kSizes[s].h; ++y)
            for (int x = 0; x < kSizes[s].w; ++x) {
                r = r * 1664525u + 1013904223u;
                const int noise = (int)(r >> 24) - 128;
                const size_t i = ((size_t)y * kSizes[s].w + x) * 3;
                // Red rises from left to right and green from top to bottom. At x = 3000 of 6000
                // the red base is 25000 + 8000 = 33000, and noise of -128 to 127 shifts it by
                // -1024 to 1016.
                v[i] = (u16)std::clamp(x * 50000 / kSizes[s].w + 8000 + noise * 8, 0, 65535);
                v[i + 1] = (u16)std::clamp(y * 50000 / kSizes[s].h + 6000 + noise * 8, 0, 65535);
                v[i + 2] = (u16)std::clamp(30000 + noise * 16, 0, 65535);
            }
    }
    return v;
}
inline std::vector<u16>& output(int s) {
    static std::vector<u16> outs[2];
    if (outs[s].empty()) outs[s].resize((size_t)kSizes[s].w * kSizes[s].h * 3);
    return outs[s];
}

// The static count starts at -1, so the first call always initialises the engine; later calls do
// so only when the thread count changes.
inline void start(const benchmark::State& state) {
    static int current = -1;
    const int threads = state.range(1) == 1 ? 1 : QThread::idealThreadCount();
    if (threads != current) {
        MP_Init("", threads, 1920, 1080);
        MP_UI_SetLuminanceWeights(0.2125f, 0.7154f, 0.0721f);
        current = threads;
    }
}

inline Params base() {
    Params p;
    // Clearing has to come first, as it would otherwise wipe the settings below.
    MP_ClearParams(&p);
    p.loopstep = 1;
    p.lumr = 0.2125f;
    p.lumg = 0.7154f;
    p.lumb = 0.0721f;
    p.previewscalingfactor = 1.0f;
    p.kernel_exponent = 4.0f;
    p.cpu_loopstep_mulitplier = 8.0f;
    p.unit_kernel_multiplier = 0.5f;
    return p;
}

inline void run(benchmark::State& state, MP_FilterDriver driver, const Params& params) {
    const int s = (int)state.range(0);
    start(state);
    auto& src = image(s);
    auto& dst = output(s);
    for (auto _ : state) {
        // The driver takes a non-const record, so each iteration gets a fresh copy and no change
        // carries over to the next.
        Params p = params;
        benchmark::DoNotOptimize(driver(kSizes[s].w, kSizes[s].h, src.data(), dst.data(), 6, 6, &p));
        benchmark::ClobberMemory();
    }
    state.counters["MP"] = (double)kSizes[s].w * kSizes[s].h / 1e6;
}

inline void BM_CopyRGB48(benchmark::State& state) {
    const int s = (int)state.range(0);
    start(state);
    auto& src = image(s);
    auto& dst = output(s);
    for (auto _ : state) {
        MP_MT_CopyRGB48(src.data(), dst.data(), kSizes[s].w, kSizes[s].h);
        benchmark::ClobberMemory();
    }
}

}  // namespace filter_bench

// Follows BENCHMARK(name)-> and registers four runs, both sizes with one and all threads. Wall
// time is reported because CPU time of the calling thread would miss work done on other threads.
#define FILTER_BENCH_ARGS ArgsProduct({{0, 1}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime()
