// Kirlian glow at its catalogue defaults beside the copy of the same buffer.
#include "../filter_bench.h"

namespace {
using namespace filterbench;

void BM_Kirlian(benchmark::State& state) {
    Params p = base();
    const float v[7] = {0.4f, 0.5f, 0.35f, 1.0f, 1.0f, 0.5f, 0.0f};
    for (int k = 0; k < 7; ++k) p.p[k][0] = v[k];
    p.p[7][2] = p.p[7][3] = p.p[7][4] = 1.0f;
    p.p[8][1] = 100.0f;
    MP_CalcCircularKernelRows(std::max((int)(25.0f * p.unit_kernel_multiplier), 1), &p);
    run(state, MP_calcPixelKirlian, p);
}

BENCHMARK(BM_CopyRGB48)->Args({1, 1})->Args({1, 0})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Kirlian)->Args({1, 1})->Args({1, 0})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
