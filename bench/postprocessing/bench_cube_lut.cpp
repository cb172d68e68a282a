// Writing and reading a cube LUT file of 64 points per axis (262,144 data lines, about 7 MB)
// in a temporary folder, beside a multi-threaded 2 MP copy (MP_MT_CopyRGB48) as the baseline.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <vector>

#include "mp_engine.h"
#include "postprocessing/lut/pp_cube_lut.h"

namespace {

// 1732 * 1155 gives 2,000,460 pixels, the 2 MP of the copy.
constexpr int kW = 1732, kH = 1155;

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

std::vector<float> table64() {
    std::vector<float> t((size_t)CCurrentLut::kTableFloats);
    // Scattered but repeatable values from 0 to just below 1: entry 0 is 0, entry 1 is 2654435761
    // % 1000003 = 427799, so about 0.4278, and entry 2 about 0.8556.
    for (size_t i = 0; i < t.size(); ++i) t[i] = (float)((i * 2654435761u) % 1000003u) / 1000003.0f;
    return t;
}

void BM_CopyRGB48(benchmark::State& state) {
    std::vector<u16> in((size_t)kW * kH * 3, 1000), out(in.size());
    for (auto _ : state) MP_MT_CopyRGB48(in.data(), out.data(), kW, kH);
}

// The table is made before the loop and each pass writes the same path again, so only
// writeCubeLutFile is timed.
void BM_CubeWrite64(benchmark::State& state) {
    CCurrentLut lut;
    lut.m_iLUTSize = 64;
    lut.m_sLUTTitle = "bench";
    const std::vector<float> t = table64();
    const QString path = folder().filePath("w.cube");
    for (auto _ : state)
        if (!lut.writeCubeLutFile(path, t.data())) state.SkipWithError("write failed");
}

void BM_CubeRead64(benchmark::State& state) {
    CCurrentLut lut;
    lut.m_iLUTSize = 64;
    std::vector<float> t = table64();
    const QString path = folder().filePath("r.cube");
    // Writes its own input, so the benchmark also works when a filter leaves BM_CubeWrite64 out.
    if (!lut.writeCubeLutFile(path, t.data())) state.SkipWithError("write failed");
    for (auto _ : state)
        if (!lut.LoadLUTFromFile(path, t.data(), false)) state.SkipWithError("read failed");
}

}  // namespace

BENCHMARK(BM_CopyRGB48)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CubeWrite64)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CubeRead64)->Unit(benchmark::kMillisecond)->UseRealTime();

// Written out instead of BENCHMARK_MAIN because the application object and the engine's threads
// have to be set up before the first benchmark runs. Initialize comes before the run, as it reads
// the filter and the other benchmark flags.
int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    MP_Init("", QThread::idealThreadCount(), 1920, 1080);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
