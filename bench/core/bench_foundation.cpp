// One banded per-pixel pass through the task queue against a plain single-threaded memcpy of
// the same buffer.
#include <benchmark/benchmark.h>

#include <QThread>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "mp_engine.h"

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
// The cast comes first so that the whole product is taken in size_t: 72,000,000 samples, or
// 144,000,000 bytes.
constexpr size_t kSamples = (size_t)kWidth * kHeight * 3;

struct InvertContext {
    const u16* src;
    u16* dst;
    int width;
};
// Filled before the bands start and only read by them, so the workers share it without a lock.
InvertContext g_ctx;

// Handles the half-open row range ystart to yend; bands that do not overlap write separate parts
// of dst.
void invertBand(TaskFuncParams job) {
    const size_t row = (size_t)g_ctx.width * 3;
    const u16* s = g_ctx.src + job.ystart * row;
    u16* d = g_ctx.dst + job.ystart * row;
    const size_t n = (job.yend - job.ystart) * row;
    for (size_t i = 0; i < n; ++i) d[i] = (u16)(65535 - s[i]);
}

std::vector<u16>& source() {
    static std::vector<u16> buf = [] {
        std::vector<u16> b(kSamples);
        // The product is shifted, not the constant, and the cast keeps bits 16 to 31: i = 1 gives
        // 40503.
        for (size_t i = 0; i < kSamples; ++i) b[i] = (u16)(i * 2654435761u >> 16);
        return b;
    }();
    return buf;
}
std::vector<u16>& destination() {
    // Filling the vector touches its pages here, so the first timed write does not pay for them.
    static std::vector<u16> buf(kSamples, 1);
    return buf;
}

void BM_Memcpy(benchmark::State& state) {
    auto& src = source();
    auto& dst = destination();
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), kSamples * sizeof(u16));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * (int64_t)(kSamples * sizeof(u16)));
}

double nowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Median time of a plain memcpy of the image, measured in the same run as the banded pass.
double memcpyBaselineMs() {
    std::vector<double> times;
    for (int i = 0; i < 9; ++i) {
        double t = nowMs();
        std::memcpy(destination().data(), source().data(), kSamples * sizeof(u16));
        benchmark::ClobberMemory();
        times.push_back(nowMs() - t);
    }
    std::sort(times.begin(), times.end());
    // Nine sorted times, so index 4 is the median and a single slow copy does not shift it.
    return times[times.size() / 2];
}

void BM_BandedInvert(benchmark::State& state) {
    MP_Init("", (int)state.range(0), 1920, 1080);
    MP_UI_SetDebugOutput(0);
    // These calls also build both buffers on first use, which keeps their filling out of the
    // baseline and the timed loop.
    g_ctx = {source().data(), destination().data(), kWidth};
    const double baseline = memcpyBaselineMs();
    TaskFuncParams templ{};
    const double start = nowMs();
    for (auto _ : state) {
        if (MP_RunBands(invertBand, templ, kHeight, 1, 0, false) != MP_SUCCESS) state.SkipWithError("aborted");
        benchmark::ClobberMemory();
    }
    const double perIteration = (nowMs() - start) / (double)state.iterations();
    // A pass of 12 ms against a copy of 4 ms reports 3.
    state.counters["x_memcpy"] = perIteration / baseline;
    state.counters["threads"] = MP_UI_GetThreadCount();
    state.SetBytesProcessed(state.iterations() * (int64_t)(kSamples * sizeof(u16)));
}

}  // namespace

BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond)->UseRealTime();
// The argument is the thread count handed to MP_Init: one thread, then as many as Qt suggests.
BENCHMARK(BM_BandedInvert)->Arg(1)->Arg(QThread::idealThreadCount())->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
