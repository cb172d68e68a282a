// The colour effect kernels at their catalogue defaults on 24 MP and 2 MP images, on one thread
// and on all threads, beside a multi-threaded copy of the same buffer (MP_MT_CopyRGB48). The
// ImageMagick peers (posterize 8, solarize 50 %) are timed by peers_effects.sh.
//
// Arguments of each run: image (0 = 24 MP, 1 = 2 MP), threads (1 or all).
#include <benchmark/benchmark.h>

#include <QThread>
#include <algorithm>
#include <vector>

#include "mp_engine.h"

namespace {

struct Size {
    int w, h;
};
constexpr Size kSizes[2] = {{6000, 4000}, {1732, 1155}};

std::vector<u16>& image(int s) {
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
    return p;
}

void run(benchmark::State& state, const char* kernel, Params params) {
    const int s = (int)state.range(0);
    start(state.range(1) == 1 ? 1 : QThread::idealThreadCount());
    std::vector<u16>& src = image(s);
    std::vector<u16>& dst = output(s);
    for (auto _ : state) {
        Params p = params;
        const int rc = MP_ExecuteKernelCPU(kernel, kSizes[s].w, kSizes[s].h, src.data(), dst.data(), 6, 6, &p, -1,
                                           0.0f, 1.0f);
        if (rc != MP_SUCCESS) state.SkipWithError("kernel failed");
    }
    state.counters["MP"] = (double)kSizes[s].w * kSizes[s].h / 1e6;
}

void BM_CopyRGB48(benchmark::State& state) {
    const int s = (int)state.range(0);
    start(state.range(1) == 1 ? 1 : QThread::idealThreadCount());
    std::vector<u16>& src = image(s);
    std::vector<u16>& dst = output(s);
    for (auto _ : state) MP_MT_CopyRGB48(src.data(), dst.data(), kSizes[s].w, kSizes[s].h);
}

void BM_Posterize(benchmark::State& state) {
    Params p = base();
    p.p[0][0] = 0.48f, p.p[1][1] = 100.0f;
    run(state, "MP_calcPixelPosterize", p);
}
void BM_Solarize(benchmark::State& state) {
    Params p = base();
    p.p[0][0] = 0.2f, p.p[1][1] = 100.0f;
    run(state, "MP_calcPixelColorSolarize", p);
}
void BM_Psychedelic(benchmark::State& state) {
    Params p = base();
    p.p[0][0] = 0.5f, p.p[1][0] = 0.5f, p.p[2][0] = 0.25f;
    for (int k = 0; k < 6; ++k) p.p[3][2 * k] = 0.2f * (float)k, p.p[3][2 * k + 1] = 1.0f;
    p.p[4][1] = 100.0f;
    run(state, "MP_calcPixelPsycho", p);
}
void BM_PopArt(benchmark::State& state) {
    Params p = base();
    p.p[0][0] = 0.12f, p.p[1][0] = 0.5f, p.p[2][0] = 0.5f, p.p[3][0] = 0.0f, p.p[4][0] = 1.0f;
    p.p[5][1] = 100.0f;
    run(state, "MP_calcPixelPopart", p);
}

}  // namespace

BENCHMARK(BM_CopyRGB48)->ArgsProduct({{0, 1}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Posterize)->ArgsProduct({{0, 1}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Solarize)->ArgsProduct({{0, 1}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Psychedelic)->ArgsProduct({{0, 1}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PopArt)->ArgsProduct({{0, 1}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
