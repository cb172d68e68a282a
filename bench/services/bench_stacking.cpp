// The stack accumulation and the stacking dialog's measures beside the multi-threaded copy of the
// same image (24 MP and 2 MP, 1 and all threads).
#include <benchmark/benchmark.h>

#include <vector>

#include "../filters/filter_bench.h"
#include "mp_engine.h"

namespace {

// Times stacking and image measures on shared noise images, with the size index taken from the
// first benchmark argument. Buffers are fetched before each loop, so allocating and filling them
// is not timed. The accumulator for a size is zeroed only when first created, so its contents
// carry over between iterations and thread counts. It holds three u32 per pixel, about 288 MB at
// 24 MP.
std::vector<u32>& stackAccumulator(int s) {
    static std::vector<u32> acc[2];
    if (acc[s].empty()) acc[s].assign((size_t)filterbench::kSizes[s].w * filterbench::kSizes[s].h * 3, 0u);
    return acc[s];
}

void BM_CalcStackingPass(benchmark::State& state) {
    const int s = (int)state.range(0);
    filterbench::start(state);
    const auto& img = filterbench::image(s);
    auto& acc = stackAccumulator(s);
    for (auto _ : state) {
        if (MP_MT_CalcStackingPass(filterbench::kSizes[s].w, filterbench::kSizes[s].h, acc.data(), img.data()) !=
            MP_SUCCESS) {
            // SkipWithError() only marks the run as failed; a range-based loop must still be left
            // with break.
            state.SkipWithError("stacking pass failed");
            break;
        }
        benchmark::ClobberMemory();
    }
}

void BM_CreateLuminanceRGBFromMaster(benchmark::State& state) {
    const int s = (int)state.range(0);
    filterbench::start(state);
    const auto& img = filterbench::image(s);
    for (auto _ : state) {
        // No result comes back here, so ClobberMemory() makes the compiler treat memory as read
        // after each call.
        MP_MT_CreateLuminanceRGBFromMaster(img.data(), filterbench::kSizes[s].w, filterbench::kSizes[s].h, 1);
        benchmark::ClobberMemory();
    }
}

// The stacking dialog's pair of measures of one frame.
void BM_EstimateImageCompareAndGamma(benchmark::State& state) {
    const int s = (int)state.range(0);
    filterbench::start(state);
    const auto& img = filterbench::image(s);
    const int w = filterbench::kSizes[s].w, h = filterbench::kSizes[s].h;
    for (auto _ : state) {
        // Both results pass through DoNotOptimize() so that neither call can be dropped as unused.
        // The reported time is the sum of the two.
        benchmark::DoNotOptimize(MP_EstimateSharpenImageCompare(w, h, 1, img.data(), 7));
        benchmark::DoNotOptimize(MP_EstimateGamma(w, h, img.data()));
    }
}

// The optimiser's set of measures.
void BM_EstimateOptimizerSet(benchmark::State& state) {
    const int s = (int)state.range(0);
    filterbench::start(state);
    const auto& img = filterbench::image(s);
    const int w = filterbench::kSizes[s].w, h = filterbench::kSizes[s].h;
    for (auto _ : state) {
        // The four measures run one after another on the same unchanged image, so the figure is
        // the cost of one full set, not of a single measure.
        benchmark::DoNotOptimize(MP_EstimateDeNoise(w, h, img.data(), 2));
        benchmark::DoNotOptimize(MP_EstimateColor(w, h, img.data()));
        benchmark::DoNotOptimize(MP_EstimateSharpen(w, h, 3, img.data()));
        benchmark::DoNotOptimize(MP_EstimateContrast(w, h, img.data(), 1.0f));
    }
}

}  // namespace

FILTER_BENCH_COPY_BASELINE()
BENCHMARK(BM_CalcStackingPass)->FILTER_BENCH_ARGS;
BENCHMARK(BM_CreateLuminanceRGBFromMaster)->FILTER_BENCH_ARGS;
BENCHMARK(BM_EstimateImageCompareAndGamma)->FILTER_BENCH_ARGS;
BENCHMARK(BM_EstimateOptimizerSet)->FILTER_BENCH_ARGS;

BENCHMARK_MAIN();
