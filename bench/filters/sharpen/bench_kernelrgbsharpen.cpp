// Colour shake reduction at its defaults beside the copy of the same buffer and the luminance
// shake reduction (about three times its cost), at 24 MP and 2 MP on one and all threads.
#include "../filter_bench.h"

namespace {
using namespace filterbench;

Params rgbSharpenDefaults() {
    Params p = base();
    const float v[7] = {0.5f, 0.0f, 0.5f, 0.499f, 0.4975f, 0.75f, 0.5f};
    for (int k = 0; k < 7; ++k) p.p[k][0] = v[k];
    p.p[7][1] = 100.0f;
    return p;
}

void BM_KernelSharpenLuminance(benchmark::State& state) { run(state, MP_calcPixelKernelSharpen, rgbSharpenDefaults()); }
void BM_KernelRGBSharpen(benchmark::State& state) { run(state, MP_calcPixelKernelRGBSharpen, rgbSharpenDefaults()); }

BENCHMARK(BM_CopyRGB48)->FILTER_BENCH_ARGS;
BENCHMARK(BM_KernelSharpenLuminance)->FILTER_BENCH_ARGS;
BENCHMARK(BM_KernelRGBSharpen)->FILTER_BENCH_ARGS;

}  // namespace

BENCHMARK_MAIN();
