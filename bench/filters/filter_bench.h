// Shared set-up of the filter family benchmarks: a photo-like RGB48 image of 24 MP and 2 MP, the
// engine restarted with 1 or all threads, a record with the usual settings, one timed driver run
// per iteration on a copy of its record, and the multi-threaded copy of the same buffer
// (MP_MT_CopyRGB48) as the baseline of every run.
//
// Arguments of each run: image (0 = 24 MP, 1 = 2 MP), threads (1 or 0 = all). FILTER_BENCH
// defines and registers one driver's run; the including file registers the copy baseline
// (FILTER_BENCH_COPY_BASELINE) once.
#pragma once

#include <benchmark/benchmark.h>

#include <QThread>
#include <sys/resource.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "mp_engine.h"

namespace filterbench {

struct Size {
    int w, h;
};
constexpr Size kSizes[2] = {{6000, 4000}, {1732, 1155}};

// Smooth gradients with fine noise.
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

inline int threadsOf(const benchmark::State& state) {
    return state.range(1) == 1 ? 1 : QThread::idealThreadCount();
}

// Restarts the engine when the thread count changes. `textures` fills the slots on every call
// (outside the timed loop): a start empties them, and a filtered run may have started the
// engine from an untextured benchmark of the same thread count.
inline void start(int threads, const std::function<void()>& textures = nullptr) {
    static int current = -1;
    if (threads != current) {
        MP_Init("", threads, 1920, 1080);
        MP_UI_SetLuminanceWeights(0.2125f, 0.7154f, 0.0721f);
        current = threads;
    }
    if (textures) textures();
}
inline void start(const benchmark::State& state) { start(threadsOf(state)); }

inline Params base() {
    Params p;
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
inline void flatCurve(Params* p, int slot) {
    for (int k = 0; k < 6; ++k) {
        p->p[slot][2 * k] = 0.2f * (float)k;
        p->p[slot][2 * k + 1] = 1.0f;
    }
}
inline void combo(Params* p, int slot) { p->p[slot][1] = 100.0f; }
// Radius slider v and the circular kernel rows it gives.
inline void radius(Params* p, float v) {
    p->p[0][0] = v;
    MP_CalcCircularKernelRows((int)(v * 500.0f * p->previewscalingfactor * p->unit_kernel_multiplier), p);
}
// Circular kernel rows of radius r with the usual multipliers.
inline void kernelRows(Params* p, int r) {
    p->unit_kernel_multiplier = 0.5f;
    p->cpu_loopstep_mulitplier = 8.0f;
    MP_CalcCircularKernelRows(r, p);
}

// An 8-bit RGB (bytes 3) or RGB48 (bytes 6) noise texture in `slot`.
inline void noiseTexture(int slot, int w, int h, int bytes) {
    MP_LoadTexture(slot, w, h, bytes, 0);
    uint32_t r = (uint32_t)slot * 2654435761u;
    const size_t n = (size_t)w * h * 3;
    if (bytes == 3) {
        u8* p = static_cast<u8*>(MP_GetTexturePixels(slot));
        for (size_t i = 0; i < n; ++i) p[i] = (u8)((r = r * 1664525u + 1013904223u) >> 24);
    } else {
        u16* p = static_cast<u16*>(MP_GetTexturePixels(slot));
        for (size_t i = 0; i < n; ++i) p[i] = (u16)((r = r * 1664525u + 1013904223u) >> 16);
    }
}

// Minor page faults of the process so far: a driver that takes fresh memory on every run pays
// a fault per new page, which the "faults" counter (average per run) shows.
inline double minorFaults() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (double)u.ru_minflt;
}

// One driver run per iteration; a failing driver ends the benchmark with an error.
inline void run(benchmark::State& state, MP_FilterDriver driver, const Params& params,
                const std::function<void()>& textures = nullptr) {
    const int s = (int)state.range(0);
    start(threadsOf(state), textures);
    auto& src = image(s);
    auto& dst = output(s);
    const double faults0 = minorFaults();
    for (auto _ : state) {
        Params p = params;
        if (driver(kSizes[s].w, kSizes[s].h, src.data(), dst.data(), 6, 6, &p) != MP_SUCCESS) {
            state.SkipWithError("driver failed");
            break;
        }
        benchmark::ClobberMemory();
    }
    state.counters["MP"] = (double)kSizes[s].w * kSizes[s].h / 1e6;
    state.counters["faults"] = benchmark::Counter(minorFaults() - faults0, benchmark::Counter::kAvgIterations);
}

inline void BM_CopyRGB48(benchmark::State& state) {
    const int s = (int)state.range(0);
    start(threadsOf(state));
    auto& src = image(s);
    auto& dst = output(s);
    const double faults0 = minorFaults();
    for (auto _ : state) {
        MP_MT_CopyRGB48(src.data(), dst.data(), kSizes[s].w, kSizes[s].h);
        benchmark::ClobberMemory();
    }
    state.counters["faults"] = benchmark::Counter(minorFaults() - faults0, benchmark::Counter::kAvgIterations);
}

}  // namespace filterbench

#define FILTER_BENCH_ARGS ArgsProduct({{0, 1}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime()
#define FILTER_BENCH_COPY_BASELINE() BENCHMARK(filterbench::BM_CopyRGB48)->FILTER_BENCH_ARGS;
#define FILTER_BENCH_TEXTURED(Name, Driver, Setup, Textures)   \
    void BM_##Name(benchmark::State& state) {                  \
        Params p = filterbench::base();                        \
        Setup;                                                 \
        filterbench::run(state, Driver, p, Textures);          \
    }                                                          \
    BENCHMARK(BM_##Name)->FILTER_BENCH_ARGS;
#define FILTER_BENCH(Name, Driver, Setup) FILTER_BENCH_TEXTURED(Name, Driver, Setup, nullptr)
