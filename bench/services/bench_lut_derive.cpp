// LUTs made from pictures beside the multi-threaded copy of the same image (24 MP and 2 MP, 1 and
// all threads): the 64-point LUT of a loaded picture (brought to the 1000 x 1000 working size,
// then its statistics), the 64-point LUT learnt from an image and its result, and the Hald
// identity of 64 points with its table read back.
#include <benchmark/benchmark.h>

#include <vector>

#include "../filters/filter_bench.h"
#include "mp_engine.h"
#include "services/mp_lut_derive.h"

namespace {

std::vector<float>& lutBenchTable() {
    static std::vector<float> t((size_t)64 * 64 * 64 * 3);
    return t;
}

void BM_LUTFromPicture64(benchmark::State& state) {
    const int s = (int)state.range(0);
    filterbench::start(state);
    const auto& img = filterbench::image(s);
    const float w = (float)filterbench::kSizes[s].w, h = (float)filterbench::kSizes[s].h;
    static std::vector<u16> picture((size_t)1000 * 1000 * 3);
    for (auto _ : state) {
        MP_MT_ResampleRGB48(1000.0f, 1000.0f, 1000.0f, w, h, 0.0f, 0.0f, w, h, img.data(), picture.data());
        if (MP_LUTFromImageStatistics(1000, 1000, picture.data(), 64, 2, lutBenchTable().data()) != MP_SUCCESS) {
            state.SkipWithError("statistics failed");
            break;
        }
        benchmark::ClobberMemory();
    }
}

void BM_LUTFromImageDifference(benchmark::State& state) {
    const int s = (int)state.range(0);
    filterbench::start(state);
    const auto& img = filterbench::image(s);
    auto& result = filterbench::output(s);
    for (size_t i = 0; i < result.size(); ++i) result[i] = (u16)(img[i] / 2 + (i % 3 == 0 ? 20000 : 0));
    for (auto _ : state) {
        if (MP_LUTFromImageDifference(filterbench::kSizes[s].w, filterbench::kSizes[s].h, result.data(), img.data(),
                                      lutBenchTable().data()) != MP_SUCCESS) {
            state.SkipWithError("difference failed");
            break;
        }
        benchmark::ClobberMemory();
    }
}

void BM_HaldIdentityAndRead64(benchmark::State& state) {
    filterbench::start(state);
    static std::vector<u16> hald((size_t)512 * 512 * 3);
    int n = 0;
    for (auto _ : state) {
        if (MP_FillHaldIdentity(8, hald.data()) != MP_SUCCESS ||
            MP_HaldToLUT(hald.data(), 512, lutBenchTable().data(), &n) != MP_SUCCESS) {
            state.SkipWithError("hald failed");
            break;
        }
        benchmark::ClobberMemory();
    }
}

}  // namespace

FILTER_BENCH_COPY_BASELINE()
BENCHMARK(BM_LUTFromPicture64)->FILTER_BENCH_ARGS;
BENCHMARK(BM_LUTFromImageDifference)->FILTER_BENCH_ARGS;
BENCHMARK(BM_HaldIdentityAndRead64)->ArgsProduct({{1}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
