// Speed of the shared image routines on a 24-megapixel RGB48 image (6000 x 4000), each beside a
// memcpy of the same 144 MB buffer in the same run. Wall-clock time: the work runs on the
// engine's worker pool.
#include <benchmark/benchmark.h>

#include <QThread>
#include <cstring>
#include <vector>

#include "mp_engine.h"
#include "../filters/filter_bench.h"

namespace {

constexpr int kW = 6000, kH = 4000;
constexpr size_t kSamples = (size_t)kW * kH * 3;

struct Images {
    std::vector<u16> src, dst, temp;
    std::vector<u32> argb;
    Images() : src(kSamples), dst(kSamples), temp(kSamples), argb((size_t)kW * kH) {
        MP_Init("", QThread::idealThreadCount(), 1920, 1080);
        MP_UI_SetDebugOutput(0);
        u32 s = 12345;
        for (u16& v : src) {
            s = s * 1664525u + 1013904223u;
            v = (u16)(s >> 16);
        }
        std::memcpy(dst.data(), src.data(), kSamples * sizeof(u16));
        std::memcpy(temp.data(), src.data(), kSamples * sizeof(u16));
        std::fill(argb.begin(), argb.end(), 0u);
    }
};

Images& images() {
    static Images im;
    return im;
}

void BM_Memcpy_RGB48_24MP(benchmark::State& state) {
    Images& im = images();
    for (auto _ : state) {
        std::memcpy(im.dst.data(), im.src.data(), kSamples * sizeof(u16));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)(kSamples * sizeof(u16)));
}

// The blur in place, as its callers use it; allocates its temporary image per call.
void BM_BoxBlurRGB48(benchmark::State& state) {
    Images& im = images();
    const int R = (int)state.range(0);
    for (auto _ : state) {
        const int rc = MP_MT_BoxBlurRGB48(R, 1, kW, kH, im.dst.data(), im.dst.data(), 6, 6);
        if (rc != MP_SUCCESS) state.SkipWithError("blur failed");
        benchmark::ClobberMemory();
    }
}

// The same with the caller's temporary image.
void BM_BoxBlurRGB48Ex(benchmark::State& state) {
    Images& im = images();
    const int R = (int)state.range(0);
    for (auto _ : state) {
        const int rc = MP_MT_BoxBlurRGB48Ex(R, 1, kW, kH, im.dst.data(), im.dst.data(), 6, 6, im.temp.data());
        if (rc != MP_SUCCESS) state.SkipWithError("blur failed");
        benchmark::ClobberMemory();
    }
}

// The two halves of one pass on their own: horizontal (rows) and vertical (column strips).
void BM_BoxBlurRGB48FirstPass(benchmark::State& state) {
    Images& im = images();
    for (auto _ : state) {
        if (MP_MT_BoxBlurRGB48FirstPass((int)state.range(0), kW, kH, im.src.data(), im.dst.data()) != MP_SUCCESS)
            state.SkipWithError("failed");
        benchmark::ClobberMemory();
    }
}

void BM_BoxBlurRGB48SecondPass(benchmark::State& state) {
    Images& im = images();
    for (auto _ : state) {
        if (MP_MT_BoxBlurRGB48SecondPass((int)state.range(0), kW, kH, im.src.data(), im.dst.data()) != MP_SUCCESS)
            state.SkipWithError("failed");
        benchmark::ClobberMemory();
    }
}

void BM_BilinearDownscaleBy2(benchmark::State& state) {
    Images& im = images();
    for (auto _ : state) {
        MP_MT_ResampleRGB48Bilinear(kW / 2, kH / 2, kW / 2, kW, kH, 0, 0, kW, kH, im.src.data(), im.dst.data());
        benchmark::ClobberMemory();
    }
}

void BM_AreaAverageDownscaleBy2(benchmark::State& state) {
    Images& im = images();
    for (auto _ : state) {
        MP_MT_ResampleRGB48Box(kW / 2, kH / 2, kW / 2, kW, kH, 0, 0, kW, kH, im.src.data(), im.dst.data());
        benchmark::ClobberMemory();
    }
}

// The web animation's reduction (6000 x 4000 to 1280 x 853, by 4.69): argument 0 the plain
// loop, 1 the lanes with gathered loads, 2 the lanes on split rows.
void BM_AreaAverageWebFrame(benchmark::State& state) {
    Images& im = images();
    MP_ResampleAllowAVX512 = state.range(0) > 0;
    MP_ResampleAllowSplitRows = state.range(0) > 1;
    for (auto _ : state) {
        MP_MT_ResampleRGB48Box(1280, 853, 1280, kW, kH, 0, 0, kW, kH, im.src.data(), im.dst.data());
        benchmark::ClobberMemory();
    }
    MP_ResampleAllowAVX512 = true;
    MP_ResampleAllowSplitRows = true;
}

void BM_ConvertRGB48ToARGB32(benchmark::State& state) {
    Images& im = images();
    for (auto _ : state) {
        MP_MT_ConvertRGB48ToARGB32(kW, kH, im.src.data(), im.argb.data());
        benchmark::ClobberMemory();
    }
}

// The blur in place at 24 MP and 2 MP on 1 and all threads (arguments: image, threads as in the
// filter benchmarks, then the radius), beside the copy of the same buffer; with `temp` the
// caller's temporary image.
void blurSizes(benchmark::State& state, bool temp) {
    const int s = (int)state.range(0), R = (int)state.range(2);
    filterbench::start(state);
    const filterbench::Size sz = filterbench::kSizes[s];
    auto& buf = filterbench::output(s);
    std::memcpy(buf.data(), filterbench::image(s).data(), buf.size() * sizeof(u16));
    static std::vector<u16> work;
    if (temp) work.resize(buf.size());
    for (auto _ : state) {
        const int rc = temp ? MP_MT_BoxBlurRGB48Ex(R, 1, sz.w, sz.h, buf.data(), buf.data(), 6, 6, work.data())
                            : MP_MT_BoxBlurRGB48(R, 1, sz.w, sz.h, buf.data(), buf.data(), 6, 6);
        if (rc != MP_SUCCESS) state.SkipWithError("blur failed");
        benchmark::ClobberMemory();
    }
}
void BM_BoxBlurRGB48Sizes(benchmark::State& state) { blurSizes(state, false); }
void BM_BoxBlurRGB48ExSizes(benchmark::State& state) { blurSizes(state, true); }

}  // namespace

BENCHMARK(BM_Memcpy_RGB48_24MP)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BoxBlurRGB48)->Arg(2)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BoxBlurRGB48Ex)->Arg(2)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BoxBlurRGB48FirstPass)->Arg(2)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BoxBlurRGB48SecondPass)->Arg(2)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BilinearDownscaleBy2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AreaAverageDownscaleBy2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AreaAverageWebFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ConvertRGB48ToARGB32)->Unit(benchmark::kMillisecond)->UseRealTime();

// Last, so that the images' engine start above comes before the first restart by thread count.
FILTER_BENCH_COPY_BASELINE()
BENCHMARK(BM_BoxBlurRGB48Sizes)->ArgsProduct({{0, 1}, {1, 0}, {2, 64}})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BoxBlurRGB48ExSizes)->ArgsProduct({{0, 1}, {1, 0}, {2, 64}})->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
