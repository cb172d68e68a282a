// The filter framework: cost of the per-kernel entry on a tiny image, and the colour space
// conversion on a 24-megapixel image through the CPU driver, through the entry on the CPU and
// on the OpenCL CPU device (whole image, stripes, and a slot chain without transfers), each
// beside a memcpy of the same buffer.
#include <benchmark/benchmark.h>

#include <cstring>
#include <thread>
#include <vector>

#include "mp_engine.h"

namespace {

const char* const kCsc = "MP_calcPixelColorSpaceConversion";

struct Setup {
    bool openCL = false;
    double deviceBytes = 0.0;
    OpenCLManager* manager = nullptr;
    Setup() {
        const int threads = (int)std::max(1u, std::thread::hardware_concurrency());
        MP_Init("", threads, 1920, 1080);
        manager = OpenCLManager::instance();
        openCL = manager->loadLibrary() && manager->setMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU) == 0 &&
                 MP_UI_GetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU) > 0 && manager->init(MP_CALCMODE_OPENCL_CPU) == 0;
        deviceBytes = MP_UI_GetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU);
        MP_UI_SetDebugOutput(0);
    }
};

Setup& setup() {
    static Setup s;
    return s;
}

std::vector<u16> image(int w, int h) {
    std::vector<u16> px((size_t)w * h * 3);
    for (size_t i = 0; i < px.size(); ++i) px[i] = (u16)((i * 2654435761u) >> 16);
    return px;
}

Params cscParams() {
    Params p;
    MP_ClearParams(&p);
    MP_FillParamsFromSettings(&p);
    const float m1[9] = {0.4361f, 0.3851f, 0.1431f, 0.2225f, 0.7169f, 0.0606f, 0.0139f, 0.0971f, 0.7141f};
    const float m2[9] = {3.1339f, -1.6169f, -0.4907f, -0.9788f, 1.9161f, 0.0335f, 0.0719f, -0.2290f, 1.4052f};
    for (int j = 0; j < 9; ++j) {
        p.p[3][j] = m1[j];
        p.p[4][j] = m2[j];
    }
    return p;
}

// Mode: 0 the entry forced to the CPU, 1 the OpenCL CPU device, whole image, 2 the device in
// stripes, 3 the device in a slot chain (no transfers after the first run).
void runEntry(benchmark::State& state, int w, int h, int mode) {
    Setup& s = setup();
    if (mode > 0 && !s.openCL) {
        state.SkipWithError("no OpenCL CPU device");
        return;
    }
    std::vector<u16> src = image(w, h), dst(src.size());
    const Params base = cscParams();
    MP_UI_SetCalcForceMode(mode == 0 ? MP_CALCMODE_CPU : MP_CALCMODE_NONE);
    // Stripes: a limit that holds stripes but not the whole image.
    MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU,
                             mode == 2 ? (double)w * h * 12.0 * 0.8 : s.deviceBytes);
    bool first = true;
    for (auto _ : state) {
        Params p = base;
        const unsigned char upload = mode == 3 ? (first ? 1 : 0) : 1;
        const unsigned char download = mode == 3 ? 0 : 1;
        const int r = s.manager->executeKernel(kCsc, w, h, src.data(), dst.data(), 6, 6, &p, -1, 0.0f, 1.0f, upload,
                                               download);
        if (r != 0) state.SkipWithError("kernel failed");
        first = false;
        benchmark::DoNotOptimize(dst.data());
    }
    if (mode == 3) {
        Params p = base;
        if (s.manager->executeKernel(kCsc, w, h, src.data(), dst.data(), 6, 6, &p, -1, 0.0f, 1.0f, 0, 1) != 0)
            state.SkipWithError("download failed");
    }
    MP_UI_SetCalcForceMode(MP_CALCMODE_NONE);
    MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU, s.deviceBytes);
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)src.size() * 2);
}

// --- Tiny image: what the entry adds to a kernel call --------------------------------------

void BM_TinyMemcpy(benchmark::State& state) {
    setup();
    std::vector<u16> src = image(8, 8), dst(src.size());
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size() * 2);
        benchmark::DoNotOptimize(dst.data());
    }
}
BENCHMARK(BM_TinyMemcpy);

void BM_TinyDriverDirect(benchmark::State& state) {
    setup();
    std::vector<u16> src = image(8, 8), dst(src.size());
    const Params base = cscParams();
    for (auto _ : state) {
        Params p = base;
        MP_calcPixelColorSpaceConversion(8, 8, src.data(), dst.data(), 6, 6, &p);
        benchmark::DoNotOptimize(dst.data());
    }
}
BENCHMARK(BM_TinyDriverDirect);

void BM_TinyDispatcher(benchmark::State& state) {
    setup();
    std::vector<u16> src = image(8, 8), dst(src.size());
    const Params base = cscParams();
    for (auto _ : state) {
        Params p = base;
        if (MP_ExecuteKernelCPU(kCsc, 8, 8, src.data(), dst.data(), 6, 6, &p, -1, 0, 1) != MP_SUCCESS)
            state.SkipWithError("kernel failed");
        benchmark::DoNotOptimize(dst.data());
    }
}
BENCHMARK(BM_TinyDispatcher);

// The entry's own work (name copies, predicates and property tables, spline and row widths, mode
// choice, dispatcher scan) for a name that selects no kernel, so no driver runs.
void BM_TinyEntryBookkeeping(benchmark::State& state) {
    Setup& s = setup();
    std::vector<u16> src = image(8, 8), dst(src.size());
    const Params base = cscParams();
    MP_UI_SetCalcForceMode(MP_CALCMODE_CPU);
    for (auto _ : state) {
        Params p = base;
        // Fails on purpose (no such kernel): only the bookkeeping before the refusal is timed.
        benchmark::DoNotOptimize(
            s.manager->executeKernel("MP_calcPixelNoSuchKernel", 8, 8, src.data(), dst.data(), 6, 6, &p, -1, 0.0f, 1.0f, 1, 1));
        benchmark::DoNotOptimize(dst.data());
    }
    MP_UI_SetCalcForceMode(MP_CALCMODE_NONE);
}
BENCHMARK(BM_TinyEntryBookkeeping);

// The dispatcher's table scan alone for the same name.
void BM_TinyDispatcherScan(benchmark::State& state) {
    setup();
    std::vector<u16> src = image(8, 8), dst(src.size());
    Params p = cscParams();
    for (auto _ : state) {
        benchmark::DoNotOptimize(MP_ExecuteKernelCPU("MP_calcPixelNoSuchKernel", 8, 8, src.data(), dst.data(), 6, 6, &p,
                                                     -1, 0, 1));
    }
}
BENCHMARK(BM_TinyDispatcherScan);

void BM_TinyEntryCpu(benchmark::State& state) { runEntry(state, 8, 8, 0); }
BENCHMARK(BM_TinyEntryCpu);

void BM_TinyEntryOpenCLCpu(benchmark::State& state) { runEntry(state, 8, 8, 1); }
BENCHMARK(BM_TinyEntryOpenCLCpu)->Unit(benchmark::kMicrosecond);

// --- 24 megapixels (6000 x 4000) ------------------------------------------------------------

constexpr int kW = 6000, kH = 4000;

void BM_24MP_Memcpy(benchmark::State& state) {
    setup();
    std::vector<u16> src = image(kW, kH), dst(src.size());
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size() * 2);
        benchmark::DoNotOptimize(dst.data());
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)src.size() * 2);
}
BENCHMARK(BM_24MP_Memcpy)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_24MP_CpuDriver(benchmark::State& state) {
    setup();
    std::vector<u16> src = image(kW, kH), dst(src.size());
    const Params base = cscParams();
    for (auto _ : state) {
        Params p = base;
        MP_calcPixelColorSpaceConversion(kW, kH, src.data(), dst.data(), 6, 6, &p);
        benchmark::DoNotOptimize(dst.data());
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)src.size() * 2);
}
BENCHMARK(BM_24MP_CpuDriver)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_24MP_EntryCpu(benchmark::State& state) { runEntry(state, kW, kH, 0); }
BENCHMARK(BM_24MP_EntryCpu)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_24MP_OpenCLCpuWhole(benchmark::State& state) { runEntry(state, kW, kH, 1); }
BENCHMARK(BM_24MP_OpenCLCpuWhole)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(4);

void BM_24MP_OpenCLCpuStripes(benchmark::State& state) { runEntry(state, kW, kH, 2); }
BENCHMARK(BM_24MP_OpenCLCpuStripes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(4);

void BM_24MP_OpenCLCpuChain(benchmark::State& state) { runEntry(state, kW, kH, 3); }
BENCHMARK(BM_24MP_OpenCLCpuChain)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(12);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    setup();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    OpenCLManager::destroyInstance();
    return 0;
}
