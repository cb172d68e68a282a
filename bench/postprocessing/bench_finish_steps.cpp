// The fixed finishing steps of the run (film type, colour tones, Virtual Detail) at 24 and 2 MP,
// 1 and all threads, beside the copy of the same buffer. Each iteration runs the step in place
// on the working buffer, as the run does.
#include <QApplication>
#include <cstring>

#include "bench/filters/filter_bench.h"
#include "postprocessing/pp_finish_steps.h"
#include "postprocessing/pp_hooks.h"
#include "postprocessing/pp_postprocessing.h"

namespace {

// A film type with a palette shift, gradation, contrast, sharpening, saturation, warmth, grain,
// vignette and a black point: ten kernels.
PPFilmTypeRecord benchFilmRow() {
    PPFilmTypeRecord r;
    const float v[kPPFilmTypeFields] = {0.15f, 0.52f, 0.6f, 0.2f, 0.62f, 0.45f, 0.3f, 0.4f, 0.7f, 0.5f, 0.4f,
                                        0.5f,  0.5f,  0.6f, 0.5f, 0.5f,  0.0f,  0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                        0.3f,  0.03f, 0.97f};
    std::memcpy(r.value, v, sizeof(v));
    return r;
}

void microTextures() {
    for (int slot = 1000; slot < 1056; ++slot) filterbench::noiseTexture(slot, 256, 256, 3);
}

void installReader() {
    PPFinishPanelReader& r = PPFinishPanels();
    r.filmTypeRow = [](int, PPFilmTypeRecord* row) {
        *row = benchFilmRow();
        return true;
    };
    r.colorTonesHue = [] { return 0.08f; };
    r.virtualDetailCategories = [] { return 0x06; };
    r.virtualDetailValues = [](float v[8]) {
        for (int i = 0; i < 8; ++i) v[i] = 0.5f;
        v[0] = 0.7f;
    };
}

template <typename Step>
void runStep(benchmark::State& state, Step step) {
    const int s = (int)state.range(0);
    filterbench::start(filterbench::threadsOf(state), microTextures);
    const filterbench::Size size = filterbench::kSizes[s];
    auto& image = filterbench::output(s);
    MP_MT_CopyRGB48(filterbench::image(s).data(), image.data(), size.w, size.h);
    CPostProcessing pp;
    pp.setFilmType(1, 0.8f, 0.25f);
    for (auto _ : state) {
        step(pp, image.data(), size.w, size.h);
        benchmark::ClobberMemory();
    }
    state.counters["MP"] = (double)size.w * size.h / 1e6;
}

void BM_FinishFilmType(benchmark::State& state) {
    runStep(state, [](CPostProcessing& pp, u16* image, int w, int h) { pp.processFilmType(w, h, image, w, h); });
}
void BM_FinishColorTones(benchmark::State& state) {
    runStep(state, [](CPostProcessing& pp, u16* image, int w, int h) {
        pp.processColorTones(w, h, image, w, h, 5, 0.6f, 0.5f);
    });
}
void BM_FinishVirtualDetail(benchmark::State& state) {
    runStep(state, [](CPostProcessing& pp, u16* image, int w, int h) {
        pp.processVirtualDetail(w, h, false, image, w, h);
    });
}

}  // namespace

FILTER_BENCH_COPY_BASELINE()
BENCHMARK(BM_FinishFilmType)->FILTER_BENCH_ARGS;
BENCHMARK(BM_FinishColorTones)->FILTER_BENCH_ARGS;
BENCHMARK(BM_FinishVirtualDetail)->FILTER_BENCH_ARGS;

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    PPGetHooks().log = [](const QString&) {};
    installReader();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
