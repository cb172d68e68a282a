// The post-processing run at 2 MP beside a copy of the same buffer: the empty stack (buffer
// filled from the source and run), a tone mapping with two effects, the intensity blend and the
// display pixmap, and a secondary run into a 0.05 MP preset tile.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QThread>
#include <algorithm>
#include <vector>

#include "mp_engine.h"
#include "postprocessing/pp_hooks.h"
#include "postprocessing/pp_postprocessing.h"
#include "postprocessing/pp_result_cache.h"

namespace {

// Times whole Process() runs on one generated picture. Each of those iterations first refills the
// working buffer through PPAllocateBuffer(), so the refill is part of the measured time. picture()
// and stack() build their data on first use and hand the same objects to later callers. The
// published panel snapshot outlives a benchmark, so each one that calls Process() publishes the
// snapshot it needs before its loop.
constexpr int kW = 1732, kH = 1155;
constexpr int kTileW = 272, kTileH = 182;  // 0.05 MP

const std::vector<u16>& picture() {
    static std::vector<u16> v;
    if (v.empty()) {
        v.resize((size_t)kW * kH * 3);
        uint32_t r = 12345;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                r = r * 1664525u + 1013904223u;
                // The top byte gives -128 to 127, so red and green move by -1024 to 1016 around
                // their ramps and blue by -2048 to 2032 around 30000. At x = 1731 the red ramp is
                // 49971 + 8000 = 57971, so the clamp does not bite at this size.
                const int noise = (int)(r >> 24) - 128;
                const size_t i = ((size_t)y * kW + x) * 3;
                v[i] = (u16)std::clamp(x * 50000 / kW + 8000 + noise * 8, 0, 65535);
                v[i + 1] = (u16)std::clamp(y * 50000 / kH + 6000 + noise * 8, 0, 65535);
                v[i + 2] = (u16)std::clamp(30000 + noise * 16, 0, 65535);
            }
    }
    return v;
}

// Parameters are appended in a fixed order: the sliders, then eCOMBO, then eGEO. Six sliders
// therefore give eight parameters, and one slider gives three.
PPOperator op(const char* kernel, std::initializer_list<float> sliders) {
    PPOperator o;
    o.Kernel = kernel;
    o.name = kernel;
    for (float s : sliders) o.addParameter(eSLIDER)->pfValues[0] = s;
    o.addParameter(eCOMBO)->pfValues[1] = 100.0f;
    o.addParameter(eGEO);
    return o;
}

CPostProcessing& stack() {
    static CPostProcessing pp;
    if (pp.m_vOperators.empty()) {
        pp.m_vOperators = {op("MP_calcPixelTMmeanlin", {0.5f, 0.5f, 0.5f, 0.3f, 0.3f, 0.5f}),
                           op("MP_calcPixelPosterize", {0.48f}), op("MP_calcPixelColorSolarize", {0.2f})};
    }
    return pp;
}

void BM_CopyRGB48(benchmark::State& state) {
    // Sizing the output calls picture() first, which keeps generating the image out of the timing.
    std::vector<u16> out(picture().size());
    for (auto _ : state) MP_MT_CopyRGB48(picture().data(), out.data(), kW, kH);
}

void BM_EmptyStack(benchmark::State& state) {
    PPPublishPanelSnapshot(PPPanelSnapshot());
    CPostProcessing pp;
    for (auto _ : state) {
        (void)PPAllocateBuffer(false, picture().data(), kW, kH, kW, kH);
        (void)pp.Process(kW, kH, false);
    }
}

void BM_ToneMappingTwoEffectsPixmap(benchmark::State& state) {
    PPPanelSnapshot panels;
    panels.stackIntensity = 0.7f;
    PPPublishPanelSnapshot(panels);
    for (auto _ : state) {
        (void)PPAllocateBuffer(false, picture().data(), kW, kH, kW, kH);
        (void)stack().Process(kW, kH, false);
        benchmark::DoNotOptimize(postProcessingPixmap(true, false));
    }
    // Puts the default snapshot back, so the 0.7 intensity does not carry over into later runs.
    PPPublishPanelSnapshot(PPPanelSnapshot());
}

void BM_SecondaryTile(benchmark::State& state) {
    PPPublishPanelSnapshot(PPPanelSnapshot());
    for (auto _ : state) {
        (void)PPAllocateBuffer(true, picture().data(), kW, kH, kTileW, kTileH);
        (void)stack().Process(kW, kH, true);
    }
}

}  // namespace

// Wall time is reported because the processor time of the calling thread would miss work done on
// engine threads.
BENCHMARK(BM_CopyRGB48)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EmptyStack)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ToneMappingTwoEffectsPixmap)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SecondaryTile)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    // Must precede the QApplication constructor, which picks the platform plugin. A value already
    // set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    MP_Init("", QThread::idealThreadCount(), 1920, 1080);
    MP_UI_SetLuminanceWeights(0.2125f, 0.7154f, 0.0721f);
    PPGetHooks().log = [](const QString&) {};
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
