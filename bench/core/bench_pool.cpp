// What one hand-over to the worker pool costs, and what it weighs in the small point filters: an
// empty band run (every band posted, picked up and waited for, no work in it), the 2 MP copy
// (MP_MT_CopyRGB48, which runs on the same pool) and the 2 MP point filters whose budget is
// twice that copy (posterise, solarise, tone curve, brightness/contrast/gamma).
//
// The same after the pool has been idle for 2 ms (its threads asleep, as when a slider moves
// after a pause): only the run itself is timed.
//
// Arguments of each run: threads (1 or 0 = all), the empty runs then their band count (0 = one
// band per thread); the copy and the filters take the image first (1 = 2 MP), as in the filter
// benchmarks. Run under `taskset -c 0,1` the pool has two threads.
#include <benchmark/benchmark.h>

#include <QThread>
#include <chrono>
#include <thread>
#include <vector>

#include "../filters/filter_bench.h"
#include "core/mp_bands.h"
#include "framework/mp_frame.h"
#include "mp_engine.h"

namespace {

using namespace filterbench;

constexpr int kSmall = 1;  // the 2 MP image of the filter benchmarks

int threadsOfArg(const benchmark::State& state) {
    return state.range(0) == 1 ? 1 : QThread::idealThreadCount();
}

void emptyBand(TaskFuncParams job) { benchmark::DoNotOptimize(job.ystart); }

// One band per row, so that every band of the count is posted.
void BM_EmptyRunBands(benchmark::State& state) {
    start(threadsOfArg(state));
    const int bands = state.range(1) > 0 ? (int)state.range(1) : MP_BandJobs();
    TaskFuncParams templ{};
    for (auto _ : state)
        if (MP_RunBands(emptyBand, templ, bands, 1, 0, false, bands) != MP_SUCCESS) {
            state.SkipWithError("aborted");
            break;
        }
}
void BM_EmptyRunBandsComplete(benchmark::State& state) {
    start(threadsOfArg(state));
    const int bands = state.range(1) > 0 ? (int)state.range(1) : MP_BandJobs();
    TaskFuncParams templ{};
    for (auto _ : state) MP_RunBandsComplete(emptyBand, templ, bands, 1, bands);
}

// The settings of the filter family benchmarks (effects, gradation, tone).
Params posterizeParams() {
    Params p = base();
    p.p[0][0] = 0.48f, p.p[1][1] = 100.0f;
    return p;
}
void BM_Posterize2MP(benchmark::State& state) { filterbench::run(state, MP_calcPixelPosterize, posterizeParams()); }
void BM_Solarize2MP(benchmark::State& state) {
    Params p = base();
    p.p[0][0] = 0.2f, p.p[1][1] = 100.0f;
    filterbench::run(state, MP_calcPixelColorSolarize, p);
}
void BM_ToneCurve2MP(benchmark::State& state) {
    Params p = base();
    for (int k = 0; k < 6; ++k) p.p[0][2 * k] = 0.2f * (float)k, p.p[0][2 * k + 1] = 0.2f * (float)k;
    p.p[0][5] = 0.5f;
    combo(&p, 1);
    filterbench::run(state, MP_calcPixelGradationLagrange, p);
}
void BM_BasicTools2MP(benchmark::State& state) {
    Params p = base();
    p.p[0][0] = 0.6f, p.p[1][0] = 0.6f, p.p[2][0] = 0.4f;
    flatCurve(&p, 3);
    combo(&p, 4);
    filterbench::run(state, MP_calcPixelBasicTools, p);
}

// Times `run` once per iteration after 2 ms of sleep.
template <class Run>
void afterIdle(benchmark::State& state, Run run) {
    start(threadsOfArg(state));
    for (auto _ : state) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const auto t0 = std::chrono::steady_clock::now();
        run();
        const auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
}
void BM_EmptyAfterIdle(benchmark::State& state) {
    TaskFuncParams templ{};
    afterIdle(state, [&] {
        const int bands = MP_BandJobs();
        MP_RunBandsComplete(emptyBand, templ, bands, 1, bands);
    });
}
void BM_Copy2MPAfterIdle(benchmark::State& state) {
    auto& src = image(kSmall);
    auto& dst = output(kSmall);
    afterIdle(state, [&] { MP_MT_CopyRGB48(src.data(), dst.data(), kSizes[kSmall].w, kSizes[kSmall].h); });
}
void BM_Posterize2MPAfterIdle(benchmark::State& state) {
    const Params params = posterizeParams();
    auto& src = image(kSmall);
    auto& dst = output(kSmall);
    afterIdle(state, [&] {
        Params p = params;
        if (MP_calcPixelPosterize(kSizes[kSmall].w, kSizes[kSmall].h, src.data(), dst.data(), 6, 6, &p) != MP_SUCCESS)
            state.SkipWithError("driver failed");
    });
}

// The frame's row passes of a driver writing through its output block (in place, or with the
// full mix): an empty worker over the 2 MP image's rows (9 passes of 64 rows a thread on two
// threads), and the fractional offset in place on its own copy of the image (the passes, then
// the copy back).
void BM_EmptyRowPasses2MP(benchmark::State& state) {
    start(threadsOfArg(state));
    Params p = base();
    for (auto _ : state)
        if (MP_FrameRowPasses(emptyBand, &p, kSizes[kSmall].h, 0) != MP_SUCCESS) {
            state.SkipWithError("aborted");
            break;
        }
}
void BM_OffsetInPlace2MP(benchmark::State& state) {
    start(threadsOfArg(state));
    static std::vector<u16> buffer = image(kSmall);
    Params params = base();
    params.p[0][0] = 0.3f, params.p[1][0] = 0.8f, params.p[2][1] = 100.0f;
    for (auto _ : state) {
        Params p = params;
        if (MP_calcPixelOffset(kSizes[kSmall].w, kSizes[kSmall].h, buffer.data(), buffer.data(), 6, 6, &p) != MP_SUCCESS) {
            state.SkipWithError("driver failed");
            break;
        }
        benchmark::ClobberMemory();
    }
}

}  // namespace

BENCHMARK(BM_EmptyAfterIdle)->Arg(1)->Arg(0)->Iterations(300)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_Copy2MPAfterIdle)->Arg(1)->Arg(0)->Iterations(300)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_Posterize2MPAfterIdle)->Arg(1)->Arg(0)->Iterations(300)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_EmptyRunBands)->ArgsProduct({{1, 0}, {0, 8}})->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_EmptyRunBandsComplete)->ArgsProduct({{1, 0}, {0, 8}})->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(filterbench::BM_CopyRGB48)->Args({kSmall, 1})->Args({kSmall, 0})->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_Posterize2MP)->Args({kSmall, 1})->Args({kSmall, 0})->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_Solarize2MP)->Args({kSmall, 1})->Args({kSmall, 0})->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ToneCurve2MP)->Args({kSmall, 1})->Args({kSmall, 0})->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_BasicTools2MP)->Args({kSmall, 1})->Args({kSmall, 0})->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_EmptyRowPasses2MP)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_OffsetInPlace2MP)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_MAIN();
