// The post-processing catalogue and layer controls: reading and loading the embedded operator
// catalogue (part of the dock's construction), filling one layer combo with the blend-mode list,
// and the layer-mode browser's own work for 81 variants at 1 MP (the recomputes of the stack are
// left out: the combo's change renders nothing here) beside a copy of the same image.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QThread>
#include <vector>

#include "mp_engine.h"
#include "postprocessing/pp_blend_modes.h"
#include "postprocessing/pp_catalogue.h"

namespace {

constexpr int kW = 1224, kH = 816;  // 1 MP

const std::vector<u16>& picture() {
    static std::vector<u16> v;
    if (v.empty()) {
        v.resize((size_t)kW * kH * 3);
        uint32_t r = 12345;
        for (u16& s : v) {
            r = r * 1664525u + 1013904223u;
            s = (u16)(r >> 16);
        }
    }
    return v;
}

void BM_CopyRGB48_1MP(benchmark::State& state) {
    std::vector<u16> out(picture().size());
    for (auto _ : state) MP_MT_CopyRGB48(picture().data(), out.data(), kW, kH);
}
BENCHMARK(BM_CopyRGB48_1MP)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadEmbeddedCatalogue(benchmark::State& state) {
    for (auto _ : state) {
        PPOperatorCatalogue catalogue;
        catalogue.log = [](const QString&) {};
        catalogue.loadOperatorCatalogue(PPOperatorCatalogue::embeddedDocument());
        benchmark::DoNotOptimize(catalogue.size());
    }
}
BENCHMARK(BM_LoadEmbeddedCatalogue)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FillBlendModeCombo(benchmark::State& state) {
    for (auto _ : state) {
        QComboBox combo;
        PPFillBlendModeComboBox(&combo);
        benchmark::DoNotOptimize(combo.count());
    }
}
BENCHMARK(BM_FillBlendModeCombo)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_LayerModeBrowser81Variants_1MP(benchmark::State& state) {
    QComboBox combo;
    PPFillBlendModeComboBox(&combo);
    PPLayerModeBrowserHooks hooks;
    hooks.previewMode = [] { return true; };
    hooks.currentImage = [](const u16** p, int* w, int* h) {
        *p = picture().data();
        *w = kW;
        *h = kH;
        return true;
    };
    hooks.choose = [](const std::vector<PPLayerModeVariant>& v, const QStringList&, int) { return (int)v.size() - 1; };
    hooks.log = [](const QString&) {};
    for (auto _ : state) benchmark::DoNotOptimize(PPRunLayerModeBrowser(&combo, hooks));
}
BENCHMARK(BM_LayerModeBrowser81Variants_1MP)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    MP_Init("", QThread::idealThreadCount(), 1920, 1080);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    MP_Release();
    return 0;
}
