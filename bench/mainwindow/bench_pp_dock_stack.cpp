// The post-processing dock's stack at work: one slider change on a stack row (the dock's own
// cost, with the recompute it asks for timed apart in the counter "recompute_ms"), moving the
// last of 100 rows to the top (the records follow the new order), and the layer-mode browser's
// 81 variants at 1 MP through the dock, each variant a real post-processing run, beside a 1 MP
// copy. LUMORA_BENCH_THREADS=1 gives the single-thread figures.
#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QElapsedTimer>
#include <memory>
#include <vector>

#include "gui_bench_env.h"
#include "docks/hdr_postprocessing_dock.h"
#include "docks/pp_list_widgets.h"
#include "gui/hdrslider.h"
#include "postprocessing/pp_blend_modes.h"
#include "postprocessing/pp_hooks.h"
#include "postprocessing/pp_postprocessing.h"
#include "postprocessing/pp_result_cache.h"

namespace {

constexpr int kW = 1224, kH = 816;  // 1 MP

GuiBench::SApplication& stackBenchApp() {
    static GuiBench::SApplication app("bench_pp_dock_stack");
    return app;
}

const std::vector<u16>& stackBenchPicture() {
    static std::vector<u16> v;
    if (v.empty()) {
        v.resize((size_t)kW * kH * 3);
        uint32_t r = 12345;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                r = r * 1664525u + 1013904223u;
                const size_t i = ((size_t)y * kW + x) * 3;
                v[i] = (u16)(x * 50000 / kW + 8000 + (r >> 28));
                v[i + 1] = (u16)(y * 50000 / kH + 6000 + (r >> 28));
                v[i + 2] = (u16)(30000 + (r >> 26));
            }
    }
    return v;
}

// A dock without a main window, its log silenced, editing `pp`; `recompute` runs on every
// recomputation request.
std::unique_ptr<HDRPostProcessingDockWidget> stackBenchDock(CPostProcessing* pp) {
    stackBenchApp();
    HDRPostProcessingDockWidget::logSink() = [](const QString&) {};
    auto dock = std::make_unique<HDRPostProcessingDockWidget>(QStringLiteral("Expertenmodus"));
    dock->reportUsage = [](const char*) {};
    dock->confirm = [](const QString&, const QString&) { return true; };
    dock->setPostProcessing(pp);
    return dock;
}

// A light point operator of the catalogue (solarize) with a visible plain slider and a visible
// blend-mode combo; else the first entry with both.
int stackBenchEntry(HDRPostProcessingDockWidget& dock, int* slider) {
    PPOperatorCatalogue& c = dock.catalogue();
    const int preferred = c.catalogueIndexOf(PPOperatorId(QStringLiteral("MP_calcPixelColorSolarize")));
    for (int k = -1; k < c.size(); ++k) {
        const int i = k < 0 ? preferred : k;
        int s = 0, found = -1;
        bool combo = false;
        for (const PPCatalogueElement& el : c.elements(i)) {
            if (el.kind == eSLIDER) {
                if (found < 0 && el.visible && !el.hasTexture) found = s;
                ++s;
            }
            combo = combo || (el.kind == eCOMBO && el.visible);
        }
        if (found >= 0 && combo) {
            *slider = found;
            return i;
        }
    }
    return -1;
}

// One run of the current recipe over the 1 MP picture, as the main window's recompute does.
void stackBenchRecompute(CPostProcessing& pp) {
    (void)PPAllocateBuffer(false, stackBenchPicture().data(), kW, kH, kW, kH);
    (void)pp.Process(kW, kH, false);
    pp.m_bModified = false;
}

void BM_CopyRGB48_1MP(benchmark::State& state) {
    stackBenchApp();
    std::vector<u16> out(stackBenchPicture().size());
    for (auto _ : state) MP_MT_CopyRGB48(stackBenchPicture().data(), out.data(), kW, kH);
}
BENCHMARK(BM_CopyRGB48_1MP)->Unit(benchmark::kMillisecond)->UseRealTime();

// A slider moved on the middle one of three rows; the recompute of the 1 MP picture is timed
// apart, the dock's own work is the rest.
void BM_DockSliderChange_1MP(benchmark::State& state) {
    CPostProcessing pp;
    auto dock = stackBenchDock(&pp);
    PPGetHooks().log = [](const QString&) {};
    int slider = -1;
    const int entry = stackBenchEntry(*dock, &slider);
    if (entry < 0) {
        state.SkipWithError("no catalogue entry with a slider and a blend combo");
        return;
    }
    for (int i = 0; i < 3; ++i) dock->addNewOperator(dock->catalogue().item(entry));
    dock->selectOperator(1);
    auto* control = qobject_cast<HDRSlider*>(dock->catalogue().controls(entry).apSlider[slider]);
    double recomputeNs = 0.0;
    long long recomputes = 0;
    dock->requestUpdate = [&] {
        QElapsedTimer t;
        t.start();
        if (pp.m_bModified) stackBenchRecompute(pp);
        recomputeNs += (double)t.nsecsElapsed();
        ++recomputes;
    };
    bool up = false;
    QElapsedTimer total;
    double totalNs = 0.0;
    for (auto _ : state) {
        total.start();
        control->SetRelValueNoSignal(up ? 0.7f : 0.3f);
        emit control->valueUpdated();
        totalNs += (double)total.nsecsElapsed();
        up = !up;
    }
    const double n = (double)state.iterations();
    state.counters["recompute_ms"] = recomputeNs / n / 1e6;
    state.counters["dock_ms"] = (totalNs - recomputeNs) / n / 1e6;
    state.counters["recomputes"] = (double)recomputes / n;
}
BENCHMARK(BM_DockSliderChange_1MP)->Unit(benchmark::kMillisecond)->UseRealTime();

// The last of 100 rows moved to the top through the stack list; the recompute request is a
// no-op here.
void BM_DockReorder100Rows(benchmark::State& state) {
    CPostProcessing pp;
    auto dock = stackBenchDock(&pp);
    int slider = -1;
    const int entry = stackBenchEntry(*dock, &slider);
    if (entry < 0) {
        state.SkipWithError("no catalogue entry with a slider and a blend combo");
        return;
    }
    dock->requestUpdate = [] {};
    for (int i = 0; i < 100; ++i) dock->addNewOperator(dock->catalogue().item(entry));
    _QListWidget* list = dock->stackList();
    for (auto _ : state) list->moveItem(list->item(99), true);
    if (pp.m_vOperators.size() != 100 || (int)g_stackRowOrder.size() != 100) state.SkipWithError("stack lost rows");
}
BENCHMARK(BM_DockReorder100Rows)->Unit(benchmark::kMillisecond)->UseRealTime();

// The browser over the first row's blend combo: 81 real runs of the one-operator recipe at
// 1 MP, each converted to an 8-bit variant, closed without a choice.
void BM_DockLayerModeBrowser81Variants_1MP(benchmark::State& state) {
    CPostProcessing pp;
    auto dock = stackBenchDock(&pp);
    PPGetHooks().log = [](const QString&) {};
    int slider = -1;
    const int entry = stackBenchEntry(*dock, &slider);
    if (entry < 0) {
        state.SkipWithError("no catalogue entry with a slider and a blend combo");
        return;
    }
    dock->addNewOperator(dock->catalogue().item(entry));
    long long runs = 0;
    dock->requestUpdate = [&] {
        if (!pp.m_bModified) return;
        stackBenchRecompute(pp);
        ++runs;
    };
    dock->viewHooks.previewMode = [] { return true; };
    dock->viewHooks.currentImage = [](int* w, int* h) -> const u16* {
        const auto size = postProcessingBufferSize();
        *w = size.first;
        *h = size.second;
        return postProcessingResultBuffer();
    };
    int variants = 0;
    dock->viewHooks.chooseLayerMode = [&](const std::vector<PPLayerModeVariant>& v, const QStringList&, int) {
        variants = (int)v.size();
        return -1;
    };
    stackBenchRecompute(pp);
    for (auto _ : state) dock->layermodeTypBrowserButtonClicked();
    state.counters["variants"] = variants;
    state.counters["runs"] = (double)runs / (double)state.iterations();
}
BENCHMARK(BM_DockLayerModeBrowser81Variants_1MP)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
