// Shake reduction at its catalogue defaults beside the copy of the same buffer, at 24 MP and 2 MP on
// one and all threads. Peer in the same run: bench/filters/peers.sh (gmic deblur_richardsonlucy 2,10).
#include "../filter_bench.h"

namespace {
using namespace filterbench;

void BM_KernelSharpen(benchmark::State& state) {
    Params p = base();
    const float v[7] = {0.5f, 0.0f, 0.5f, 0.499f, 0.4975f, 0.75f, 0.5f};
    for (int k = 0; k < 7; ++k) p.p[k][0] = v[k];
    p.p[7][1] = 100.0f;
    run(state, MP_calcPixelKernelSharpen, p);
}

BENCHMARK(BM_CopyRGB48)->FILTER_BENCH_ARGS;
BENCHMARK(BM_KernelSharpen)->FILTER_BENCH_ARGS;

}  // namespace

BENCHMARK_MAIN();
