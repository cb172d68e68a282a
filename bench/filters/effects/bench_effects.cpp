// The colour effect kernels at their catalogue defaults on 24 MP and 2 MP images, on one thread
// and on all threads, beside a multi-threaded copy of the same buffer (MP_MT_CopyRGB48). The
// ImageMagick peers (posterize 8, solarize 50 %) are timed by peers_effects.sh.
//
// Arguments of each run: image (0 = 24 MP, 1 = 2 MP, 2 = the first row of the 2 MP image, for the
// fixed cost of a call: name lookup, frame set-up, band hand-over), threads (1 or all).
#include <benchmark/benchmark.h>

#include <QThread>
#include <algorithm>
#include <vector>

#include "../filter_bench.h"
#include "mp_engine.h"

namespace {

using namespace filterbench;

// Width and height of image argument a (2: one row of the 2 MP image).
Size sizeOf(int a) { return a < 2 ? kSizes[a] : Size{kSizes[1].w, 1}; }

// One run of the kernel by name per iteration (as the post-processing run calls it).
void run(benchmark::State& state, const char* kernel, Params params) {
    const int a = (int)state.range(0), s = std::min(a, 1);
    const Size size = sizeOf(a);
    start(threadsOf(state));
    std::vector<u16>& src = image(s);
    std::vector<u16>& dst = output(s);
    for (auto _ : state) {
        Params p = params;
        const int rc = MP_ExecuteKernelCPU(kernel, size.w, size.h, src.data(), dst.data(), 6, 6, &p, -1, 0.0f, 1.0f);
        if (rc != MP_SUCCESS) state.SkipWithError("kernel failed");
    }
    state.counters["MP"] = (double)size.w * size.h / 1e6;
}

// The copy of one row, the baseline of the one-row runs.
void BM_CopyRow(benchmark::State& state) {
    start(threadsOf(state));
    const Size size = sizeOf(2);
    for (auto _ : state) MP_MT_CopyRGB48(image(1).data(), output(1).data(), size.w, size.h);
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

FILTER_BENCH_COPY_BASELINE()
BENCHMARK(BM_Posterize)->ArgsProduct({{0, 1}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Solarize)->ArgsProduct({{0, 1}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Psychedelic)->ArgsProduct({{0, 1}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PopArt)->ArgsProduct({{0, 1}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CopyRow)->ArgsProduct({{2}, {1, 0}})->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_Posterize)->Name("BM_PosterizeRow")->ArgsProduct({{2}, {1, 0}})->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_Solarize)->Name("BM_SolarizeRow")->ArgsProduct({{2}, {1, 0}})->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_MAIN();
