// Local shake reduction beside the copy of the same buffer. The patch comparison costs about
// (2r + 1)^4 operations per channel and 2 x 2 block: r = 1 (radius slider 0) and r = 4 (0.2).
#include "../filter_bench.h"

namespace {
using namespace filterbench;

Params localSharpen(float radius) {
    Params p = base();
    const float v[4] = {radius, 0.5f, 0.5f, 0.5f};
    for (int k = 0; k < 4; ++k) p.p[k][0] = v[k];
    p.p[4][1] = 100.0f;
    return p;
}

void BM_LocalKernelSharpenR1(benchmark::State& state) { run(state, MP_calcPixelLocalKernelSharpen, localSharpen(0.0f)); }
void BM_LocalKernelSharpenR4(benchmark::State& state) { run(state, MP_calcPixelLocalKernelSharpen, localSharpen(0.2f)); }

FILTER_BENCH_COPY_BASELINE()
BENCHMARK(BM_LocalKernelSharpenR1)->FILTER_BENCH_ARGS;
BENCHMARK(BM_LocalKernelSharpenR4)->FILTER_BENCH_ARGS;

}  // namespace

BENCHMARK_MAIN();
