// Kirlian glow at its catalogue defaults, and the gradient field that steers it alone, beside the
// copy of the same buffer.
#include "../filter_bench.h"
#include "core/mp_blur.h"
#include "filters/glow/mp_glowfield.h"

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

// The field at the drivers' default radius, into buffers kept across the iterations.
void BM_GlowField(benchmark::State& state) {
    const int s = (int)state.range(0);
    start(threadsOf(state));
    Params p = base();
    const int r = std::max((int)(25.0f * p.unit_kernel_multiplier), 1);
    MP_CalcCircularKernelRows(r, &p);
    auto& src = image(s);
    auto& field = output(s);
    std::vector<float> plane((size_t)kSizes[s].w * kSizes[s].h);
    for (auto _ : state) {
        Params q = p;
        if (MP_GlowGradientField(kSizes[s].w, kSizes[s].h, src.data(), field.data(), plane.data(), r, &q) !=
            MP_SUCCESS) {
            state.SkipWithError("field failed");
            break;
        }
        benchmark::ClobberMemory();
    }
}

// The field's blur as Kirlian runs it at its defaults (five passes of radius 10, in place) on a
// copy of the picture made before the timed loop; each iteration blurs the last one's result.
void BM_GlowBlur(benchmark::State& state) {
    const int s = (int)state.range(0);
    start(threadsOf(state));
    auto& field = output(s);
    field = image(s);
    for (auto _ : state) {
        if (MP_MT_BlurRGB48Glow(50, 5, kSizes[s].w, kSizes[s].h, field.data(), field.data(), 6, 6) != MP_SUCCESS) {
            state.SkipWithError("blur failed");
            break;
        }
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_CopyRGB48)->FILTER_BENCH_ARGS;
BENCHMARK(BM_GlowField)->FILTER_BENCH_ARGS;
BENCHMARK(BM_GlowBlur)->FILTER_BENCH_ARGS;
BENCHMARK(BM_Kirlian)->Args({1, 1})->Args({1, 0})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
