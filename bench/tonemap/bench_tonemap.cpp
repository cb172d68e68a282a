// Every tone-mapping kernel at its catalogue defaults on a 24-megapixel image (6000 x 4000) and on
// a 2-megapixel preview of it, with one thread and with all threads, beside a banded copy of the
// same image (MP_MT_CopyRGB48) in the same run. The surround filter of the Retinex kernels is timed
// at sigma 2 and sigma 127 to show that its cost does not depend on sigma.
//
// The scene is a dark room with a bright window, 16 stops, stored in 16 bits. Sliders: radius
// 0.5, strength 0.65, light compression 0.25 (the "Tonemapping Fattal" catalogue defaults, used
// for every operator), masking curve at 1, no blend, no regions; quality setting and sample rate
// at their engine defaults.
#include <benchmark/benchmark.h>

#include <QThread>
#include <sys/resource.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "mp_engine.h"

namespace {

struct Size {
    int width;
    int height;
    float previewScaling;
};
const Size kFull{6000, 4000, 1.0f};
const Size kPreview{1732, 1155, 1732.0f / 6000.0f};

// Same scene as the tests: room 2^-14 .. 2^-9 of the sky with a fine checker, a window with a
// sky gradient, window cross and a tree.
std::vector<u16> makeScene(int w, int h) {
    std::vector<u16> img((size_t)w * h * 3);
    const int wx0 = w * 5 / 8, wx1 = w * 7 / 8, wy0 = h / 8, wy1 = h * 5 / 8;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float r, g, b;
            const bool window = x >= wx0 && x < wx1 && y >= wy0 && y < wy1;
            const bool frame = window && (std::abs(x - (wx0 + wx1) / 2) < 2 || std::abs(y - (wy0 + wy1) / 2) < 2);
            if (window && !frame) {
                const float t = (float)(y - wy0) / (float)(wy1 - wy0);
                r = 0.80f + 0.15f * t;
                g = 0.88f + 0.10f * t;
                b = 1.0f;
                const int tx = (x - wx0) - (wx1 - wx0) / 3, ty = (y - wy0) - (wy1 - wy0) * 2 / 3;
                if (tx * tx + ty * ty < (w / 24) * (w / 24)) r = 0.05f, g = 0.08f, b = 0.04f;
            } else {
                const float base = 0.00006f + 0.0012f * (float)x / (float)w * (float)(h - y) / (float)h;
                r = g = b = base * (((x / 2 + y / 2) & 1) ? 1.25f : 0.75f);
            }
            u16* p = &img[((size_t)y * w + x) * 3];
            p[0] = (u16)std::lround(std::fmin(std::fmax(r, 1.0f / 65535.0f), 1.0f) * 65535.0f);
            p[1] = (u16)std::lround(std::fmin(std::fmax(g, 1.0f / 65535.0f), 1.0f) * 65535.0f);
            p[2] = (u16)std::lround(std::fmin(std::fmax(b, 1.0f / 65535.0f), 1.0f) * 65535.0f);
        }
    return img;
}

struct Images {
    std::vector<u16> src;
    std::vector<u16> dst;
};
Images& imagesOf(const Size& s) {
    static std::unique_ptr<Images> full, preview;
    std::unique_ptr<Images>& slot = s.width == kFull.width ? full : preview;
    if (!slot) {
        slot = std::make_unique<Images>();
        slot->src = makeScene(s.width, s.height);
        slot->dst.assign(slot->src.size(), 0);
    }
    return *slot;
}

// A record as the per-kernel entry fills it for a tone-mapping kernel.
Params makeParams(const Size& s, float loopstepFactor) {
    Params p;
    MP_ClearParams(&p);
    MP_FillParamsFromSettings(&p);
    p.previewscalingfactor = s.previewScaling;
    p.unit_kernel_multiplier = MP_UI_GetUnitKernelMultiplier();
    p.cpu_loopstep_mulitplier = p.gpu_loopstep_mulitplier = loopstepFactor * MP_UI_GetSampleRate() * 17.5f;
    p.tmedgeprotectexp = MP_UI_GetTMEdgeProtectExp();
    p.tmedgeprotectmul = MP_UI_GetTMEdgeProtectMul();
    p.p[0][0] = 0.5f;
    p.p[1][0] = 0.65f;
    p.p[2][0] = 0.25f;
    for (int i = 0; i < 6; ++i) {
        p.p[5][2 * i] = 0.2f * (float)i;
        p.p[5][2 * i + 1] = 1.0f;
    }
    p.p[6][1] = 100.0f;
    const int r = (int)(p.p[0][0] * 500.0f * p.previewscalingfactor);
    MP_CalcCircularKernelRows(std::max(1, (int)((float)std::max(1, r) * p.unit_kernel_multiplier)), &p);
    return p;
}

void setThreads(int threads) {
    MP_Init("", threads, 1920, 1080);
    MP_UI_SetDebugOutput(0);
}

int allThreads() { return std::max(1, QThread::idealThreadCount()); }

// Processor time of the whole process (all threads), in milliseconds. On a shared machine the
// wall time depends on the other load; the processor time per run divided by the thread count is
// what the run would take with the cores to itself.
double processCpuMs() {
    rusage u;
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-3;
}

void runCopy(benchmark::State& state, Size size, int threads) {
    setThreads(threads);
    Images& im = imagesOf(size);
    const double cpu0 = processCpuMs();
    for (auto _ : state) {
        MP_MT_CopyRGB48(im.src.data(), im.dst.data(), size.width, size.height);
        benchmark::ClobberMemory();
    }
    state.counters["cpu_all_ms"] = (processCpuMs() - cpu0) / (double)state.iterations();
    state.counters["threads"] = threads;
    state.counters["MP"] = (double)size.width * size.height / 1e6;
}

void runKernel(benchmark::State& state, const MP_ToneMappingKernel* kernel, Size size, int threads) {
    setThreads(threads);
    Images& im = imagesOf(size);
    const bool iterative = std::strstr(kernel->name, "TMiter") != nullptr;
    const Params base = makeParams(size, iterative ? 0.9f : 1.0f);
    auto record = std::make_unique<Params>();
    // One untimed run first: the engine's scratch block grows to the image once and stays, as it
    // does while the user moves a slider.
    *record = base;
    int rc = kernel->driver(size.width, size.height, im.src.data(), im.dst.data(), 6, 6, record.get());
    const double cpu0 = processCpuMs();
    for (auto _ : state) {
        *record = base;
        rc = kernel->driver(size.width, size.height, im.src.data(), im.dst.data(), 6, 6, record.get());
        benchmark::ClobberMemory();
    }
    state.counters["cpu_all_ms"] = (processCpuMs() - cpu0) / (double)state.iterations();
    if (rc != MP_SUCCESS) state.SkipWithError("kernel failed");
    state.counters["threads"] = threads;
    state.counters["MP"] = (double)size.width * size.height / 1e6;
    // The neighbourhood the algorithm samples per pixel at these sliders.
    const float rf = base.p[0][0] * 500.0f * base.previewscalingfactor * base.unit_kernel_multiplier;
    const int r0 = (int)rf;
    const int st = MP_ScaleRadius(base.loopstep, r0, &base);
    const int r = std::max(1, r0 - r0 % st);
    long samples = 0;
    for (int dy = -r; dy <= r; dy += st) samples += 2 * std::min<int>(base.lx[500 + dy], 500) / st + 1;
    state.counters["radius"] = r;
    state.counters["step"] = st;
    state.counters["samples_px"] = (double)samples;
}

// The surround filter on a 24-megapixel float plane (rows, then columns).
void runGauss(benchmark::State& state, float sigma, int threads) {
    setThreads(threads);
    const int w = kFull.width, h = kFull.height;
    std::vector<float> a((size_t)w * h, 1000.0f), b((size_t)w * h);
    for (size_t i = 0; i < a.size(); i += 7) a[i] = 2000.0f;
    MP_Gauss3Coefficients coefs;
    MP_Gauss3Coefs(&coefs, sigma);
    const size_t n = MP_Gauss3WorkBufferFloats(std::max(w, h));
    std::vector<std::vector<float>> w1(threads, std::vector<float>(n)), w2(threads, std::vector<float>(n));
    MP_Gauss3Pass rows{a.data(), b.data(), w, 1, w, &coefs}, cols{b.data(), a.data(), h, w, 1, &coefs};
    auto pass = [&](MP_Gauss3Pass& p, int lines) {
        TaskFuncParams job{};
        job.context = &p;
        for (int i = 0; i < threads; ++i) {
            job.ystart = (u32)((float)i * lines / threads);
            job.yend = (u32)std::min<float>((float)(i + 1) * lines / threads, lines);
            job.spare1 = (u64)(uintptr_t)w1[i].data();
            job.spare2 = (u64)(uintptr_t)w2[i].data();
            MP_StartTask(MP_Gauss3LinesWorker, job);
        }
        MP_WaitForAllTasks();
    };
    const double cpu0 = processCpuMs();
    for (auto _ : state) {
        pass(rows, h);
        pass(cols, w);
        benchmark::ClobberMemory();
    }
    state.counters["cpu_all_ms"] = (processCpuMs() - cpu0) / (double)state.iterations();
    state.counters["threads"] = threads;
    state.counters["sigma"] = sigma;
}

void registerAll() {
    const int all = allThreads();
    const int threadCounts[2] = {1, all};
    for (const Size* s : {&kFull, &kPreview}) {
        const char* sizeName = s == &kFull ? "24MP" : "2MP";
        for (int t : threadCounts) {
            char name[160];
            std::snprintf(name, sizeof(name), "MP_MT_CopyRGB48/%s/threads:%d", sizeName, t);
            benchmark::RegisterBenchmark(name, runCopy, *s, t)->Unit(benchmark::kMillisecond)->UseRealTime();
            for (int k = 0; k < MP_ToneMappingKernelCount; ++k) {
                const MP_ToneMappingKernel* kernel = &MP_ToneMappingKernels[k];
                std::snprintf(name, sizeof(name), "%s/%s/threads:%d", kernel->name, sizeName, t);
                auto* b = benchmark::RegisterBenchmark(name, runKernel, kernel, *s, t)
                              ->Unit(benchmark::kMillisecond)
                              ->UseRealTime();
                if (s == &kFull) b->Iterations(t == 1 ? 1 : 3);
                else b->Iterations(t == 1 ? 3 : 10);
            }
        }
    }
    for (float sigma : {2.0f, 127.0f})
        for (int t : threadCounts) {
            char name[96];
            std::snprintf(name, sizeof(name), "MP_Gauss3Surround/24MP/sigma:%g/threads:%d", sigma, t);
            benchmark::RegisterBenchmark(name, runGauss, sigma, t)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
        }
}

const bool g_registered = (registerAll(), true);

}  // namespace

BENCHMARK_MAIN();
