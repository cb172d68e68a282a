// Adaptive gradient sharpening beside the copy of the same buffer, at 24 MP and 2 MP on one and
// all threads, and at "Glättung" 0.05 and 1.0 on 2 MP (the smoothing cost must not depend on it).
#include "../filter_bench.h"

namespace {
using namespace filterbench;

Params gradientDefaults(float smoothing) {
    Params p = base();
    p.p[0][0] = 0.5f;
    p.p[1][0] = 0.5f;
    p.p[2][0] = smoothing;
    p.p[3][0] = 0.75f;
    p.p[4][0] = 0.75f;
    p.p[5][0] = 0.5f;
    p.p[6][1] = 100.0f;
    return p;
}

void BM_GradientSharpen(benchmark::State& state) { run(state, MP_calcPixelGradientSharpen, gradientDefaults(0.5f)); }
void BM_GradientSharpenSmoothing(benchmark::State& state) {
    run(state, MP_calcPixelGradientSharpen, gradientDefaults((float)state.range(2) / 100.0f));
}

BENCHMARK(BM_CopyRGB48)->FILTER_BENCH_ARGS;
BENCHMARK(BM_GradientSharpen)->FILTER_BENCH_ARGS;
BENCHMARK(BM_GradientSharpenSmoothing)->Args({1, 0, 5})->Args({1, 0, 100})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
