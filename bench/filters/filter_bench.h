// Shared set-up of the filter family benchmarks: the 24 MP and 2 MP photo-like images, the
// engine start per thread count, a base record, the copy baseline (MP_MT_CopyRGB48) and the
// FILTER_BENCH macro (arguments: image 0 = 24 MP / 1 = 2 MP, threads 1 or all).
#pragma once

#include <benchmark/benchmark.h>

#include <QThread>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "mp_engine.h"

namespace filterbench {

struct Size {
    int w, h;
};
constexpr Size kSizes[2] = {{6000, 4000}, {1732, 1155}};

std::vector<u16>& image(int s) {
    static std::vector<u16> imgs[2];
    auto& v = imgs[s];
    if (v.empty()) {
        const size_t n = (size_t)kSizes[s].w * kSizes[s].h * 3;
        v.resize(n);
        // A photo-like image: smooth gradients with fine noise.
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
std::vector<u16>& output(int s) {
    static std::vector<u16> outs[2];
    if (outs[s].empty()) outs[s].resize((size_t)kSizes[s].w * kSizes[s].h * 3);
    return outs[s];
}

void start(int threads) {
    static int current = -1;
    if (threads != current) {
        MP_Init("", threads, 1920, 1080);
        MP_UI_SetLuminanceWeights(0.2125f, 0.7154f, 0.0721f);
        current = threads;
    }
}

Params base() {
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
void flatCurve(Params* p, int slot) {
    for (int k = 0; k < 6; ++k) {
        p->p[slot][2 * k] = 0.2f * (float)k;
        p->p[slot][2 * k + 1] = 1.0f;
    }
}
void combo(Params* p, int slot) { p->p[slot][1] = 100.0f; }
void radius(Params* p, float v) {
    p->p[0][0] = v;
    MP_CalcCircularKernelRows((int)(v * 500.0f * p->previewscalingfactor * p->unit_kernel_multiplier), p);
}

void run(benchmark::State& state, MP_FilterDriver driver, Params params) {
    const int s = (int)state.range(0);
    start(state.range(1) == 1 ? 1 : QThread::idealThreadCount());
    auto& src = image(s);
    auto& dst = output(s);
    for (auto _ : state) {
        Params p = params;
        benchmark::DoNotOptimize(driver(kSizes[s].w, kSizes[s].h, src.data(), dst.data(), 6, 6, &p));
        benchmark::ClobberMemory();
    }
    state.counters["MP"] = (double)kSizes[s].w * kSizes[s].h / 1e6;
}

void BM_CopyRGB48(benchmark::State& state) {
    const int s = (int)state.range(0);
    start(state.range(1) == 1 ? 1 : QThread::idealThreadCount());
    auto& src = image(s);
    auto& dst = output(s);
    for (auto _ : state) {
        MP_MT_CopyRGB48(src.data(), dst.data(), kSizes[s].w, kSizes[s].h);
        benchmark::ClobberMemory();
    }
}

#define FILTER_BENCH(Name, Driver, Setup)                  \
    void BM_##Name(benchmark::State& state) {              \
        Params p = base();                                 \
        Setup;                                             \
        run(state, Driver, p);                             \
    }                                                      \
    BENCHMARK(BM_##Name)->ArgsProduct({{0, 1}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime();


BENCHMARK(BM_CopyRGB48)->ArgsProduct({{0, 1}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace filterbench
