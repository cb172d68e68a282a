// HDR merge weight kernels and focus-stacking kernels on a 24-megapixel exposure (6000 x 4000),
// beside the per-pixel average kernel and a memcpy of the exposure in the same run. The
// neighbourhood kernels also run at radii 2, 10 and 25 to show how their cost follows the
// radius.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "hdr_bench_exposure.h"
#include "mp_engine.h"

namespace {

// Times kernels looked up by name in the engine's table, each run writing from one shared exposure
// into one shared map. Both buffers are built on first use and then kept, so the benchmarks must
// run one after another. The engine has to be initialised before the first run and released after
// the last, which is why main is written out and registers the name lists in loops. Every figure
// is also given as megapixels per second, so kernels, blur and copy compare directly.
constexpr int kW = 6000;
constexpr int kH = 4000;

std::vector<u16>& Exposure() {
    static std::vector<u16> img = MakeHdrBenchExposure(kW, kH);
    return img;
}

std::vector<u16>& Map() {
    // One u16 per pixel plus 16 spare elements; each kernel run overwrites what the previous one
    // left.
    static std::vector<u16> m((size_t)kW * kH + 16);
    return m;
}

// Radius r in pixels through slider 0 (r0 = slider 0 x 50 with preview and kernel size factors
// 1); sample-rate multiplier 11 as the per-kernel entry sets it by default.
Params MakeParams(int radius) {
    Params p;
    // Clearing and filling come first, since the assignments below replace some of the values they
    // set.
    MP_ClearParams(&p);
    MP_FillParamsFromSettings(&p);
    p.loopstep = 1;
    p.lumr = 0.299f;
    p.lumg = 0.587f;
    p.lumb = 0.114f;
    p.previewscalingfactor = 1.0f;
    p.unit_kernel_multiplier = 1.0f;
    p.kernel_exponent = 4.0f;
    p.cpu_loopstep_mulitplier = 11.375f;
    p.gpu_loopstep_mulitplier = 11.375f;
    // Radius 2 gives 2.5 / 50 = 0.05, which times 50 is 2.5 again; the added half keeps a cut to
    // an integer at 2 even when the float product falls slightly short.
    p.p[0][0] = ((float)radius + 0.5f) / 50.0f;
    p.p[1][0] = 0.5f;
    p.p[2][0] = 0.5f;
    p.p[3][0] = 0.3f;
    p.p[5][0] = 0.8f;
    MP_CalcCircularKernelRows(radius, &p);
    return p;
}

void BM_Memcpy(benchmark::State& state) {
    std::vector<u16>& src = Exposure();
    // The vector zeroes its elements here, so the first touch of the 144,000,000 bytes falls
    // outside the timed loop.
    std::vector<u16> dst(src.size());
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size() * sizeof(u16));
        benchmark::DoNotOptimize(dst.data());
    }
    // The rate multiplies the 24 megapixels of one iteration by the iteration count and divides by
    // the time: 12 ms per iteration reads as 2000.
    state.counters["Mpix/s"] = benchmark::Counter((double)kW * kH / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void RunKernel(benchmark::State& state, const char* name, int radius) {
    const MP_HDRMergeKernelEntry* e = MP_FindKernelEntry(MP_HDRMergeKernels, name);
    std::vector<u16>& src = Exposure();
    std::vector<u16>& dst = Map();
    Params p = MakeParams(radius);
    for (auto _ : state) {
        const int rc = e->driver(kW, kH, src.data(), dst.data(), 6, 6, &p);
        if (rc != MP_SUCCESS) state.SkipWithError("kernel failed");
        benchmark::DoNotOptimize(dst.data());
    }
    state.counters["Mpix/s"] = benchmark::Counter((double)kW * kH / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

// The 16-bit map blur on a weight map of the same size: slider 0 the radius, one pass.
void BM_Blur(benchmark::State& state) {
    std::vector<u16> src((size_t)kW * kH), dst((size_t)kW * kH);
    // Takes the first channel of each RGB pixel as the weight, so the map holds the same waves and
    // noise as the exposure.
    for (size_t i = 0; i < src.size(); ++i) src[i] = Exposure()[i * 3];
    Params p = MakeParams(1);
    // The blur gets the radius itself in slider 0, 10 for radius 10, not the fraction MakeParams
    // stores for the kernels.
    p.p[0][0] = (float)state.range(0);
    p.p[1][0] = 1.0f;
    for (auto _ : state) {
        MP_calcPixelHDRlinBlurHorVer(kW, kH, src.data(), dst.data(), 2, 2, &p);
        benchmark::DoNotOptimize(dst.data());
    }
    state.counters["Mpix/s"] = benchmark::Counter((double)kW * kH / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

// Names in both lists must match the engine's table and begin with the 12 characters of
// MP_calcPixel, which main cuts off for the label: the first becomes HDRaverage/r0.
const char* kPerPixel[] = {"MP_calcPixelHDRaverage",        "MP_calcPixelFastHDRentropy",
                           "MP_calcPixelFastHDRmaxentropy", "MP_calcPixelFastHDRabsdist",
                           "MP_calcPixelFastHDRrgbabsdist", "MP_calcPixelFastHDRrgrbgb",
                           "MP_calcPixelFastHDRdistance"};
const char* kNeighbourhood[] = {
    "MP_calcPixelHDRlinear",           "MP_calcPixelHDRlumrgb",
    "MP_calcPixelHDRloglinear",        "MP_calcPixelHDRdetail",
    "MP_calcPixelHDRrgbdetail",        "MP_calcPixelHDRquadriclinear",
    "MP_calcPixelHDRsatlig",           "MP_calcPixelHDRlumentropy",
    "MP_calcPixelHDRfocusstacklin",    "MP_calcPixelHDRfocusstacklum",
    "MP_calcPixelHDRfocusstackmce",    "MP_calcPixelHDRfocusstackmse",
    "MP_calcPixelHDRfocusstackvar",    "MP_calcPixelHDRfocusstackrgb",
    "MP_calcPixelHDRfocusstackpyramidmce", "MP_calcPixelHDRfocusstackpyramidmse",
    "MP_calcPixelHDRfocusstackpyramidvar", "MP_calcPixelHDRfocusstackpyramidrgb",
    "MP_calcPixelHDRfocusstackpsflum", "MP_calcPixelHDRfocusstackpsfrgb"};

}  // namespace

int main(int argc, char** argv) {
    // hardware_concurrency may return 0 when the count is unknown; one thread is used then.
    const int threads = (int)std::thread::hardware_concurrency();
    MP_Init("", threads > 0 ? threads : 1, 1920, 1080);
    MP_UI_SetDebugOutput(0);
    // Builds the exposure now, so that its generation falls into no benchmark's time.
    Exposure();

    benchmark::RegisterBenchmark("memcpy_exposure", BM_Memcpy)->Unit(benchmark::kMillisecond)->UseRealTime();
    for (const char* name : kPerPixel)
        benchmark::RegisterBenchmark((std::string(name + 12) + "/r0").c_str(),
                                     [name](benchmark::State& s) { RunKernel(s, name, 0); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinWarmUpTime(0.01);
    // The lambdas run only after these loops have ended, so they capture name and radius by value.
    // 20 kernels at three radii make 60 benchmarks, hence the short minimum time.
    for (int radius : {2, 10, 25})
        for (const char* name : kNeighbourhood)
            benchmark::RegisterBenchmark((std::string(name + 12) + "/r" + std::to_string(radius)).c_str(),
                                         [name, radius](benchmark::State& s) { RunKernel(s, name, radius); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->MinTime(0.3)
                ->MinWarmUpTime(0.01);
    benchmark::RegisterBenchmark("HDRlinBlurHorVer", BM_Blur)
        ->Arg(2)
        ->Arg(10)
        ->Arg(25)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinWarmUpTime(0.01);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    MP_Release();
    return 0;
}
