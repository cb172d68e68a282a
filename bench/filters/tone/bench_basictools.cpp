// Brightness, contrast and gamma beside the buffer copy (at most twice the copy).
#include "../filter_bench.h"

namespace filterbench {
FILTER_BENCH_COPY_BASELINE()
FILTER_BENCH(BasicTools, MP_calcPixelBasicTools,
             (p.p[0][0] = 0.6f, p.p[1][0] = 0.6f, p.p[2][0] = 0.4f, flatCurve(&p, 3), combo(&p, 4)))

// The same run in place (one buffer): the picture is put back before each run, outside the
// timing, and one run before the timed ones takes the engine's kept memory (the sample table and
// any block a run in place keeps), so that the figure is the steady one.
void BM_BasicToolsInPlace(benchmark::State& state) {
    const int s = (int)state.range(0);
    start(threadsOf(state));
    Params params = base();
    params.p[0][0] = 0.6f, params.p[1][0] = 0.6f, params.p[2][0] = 0.4f;
    flatCurve(&params, 3);
    combo(&params, 4);
    auto& buffer = output(s);
    {
        buffer = image(s);
        Params p = params;
        if (MP_calcPixelBasicTools(kSizes[s].w, kSizes[s].h, buffer.data(), buffer.data(), 6, 6, &p) != MP_SUCCESS) {
            state.SkipWithError("driver failed");
            return;
        }
    }
    const double faults0 = minorFaults();
    for (auto _ : state) {
        state.PauseTiming();
        buffer = image(s);
        state.ResumeTiming();
        Params p = params;
        if (MP_calcPixelBasicTools(kSizes[s].w, kSizes[s].h, buffer.data(), buffer.data(), 6, 6, &p) != MP_SUCCESS) {
            state.SkipWithError("driver failed");
            break;
        }
        benchmark::ClobberMemory();
    }
    state.counters["faults"] = benchmark::Counter(minorFaults() - faults0, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BasicToolsInPlace)->FILTER_BENCH_ARGS;
}  // namespace filterbench

BENCHMARK_MAIN();
