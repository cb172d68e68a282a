// The LUT stage of a post-processing run: the adjusted table computed from a 33-point LUT and the
// current settings (MP_calcLUTtoLUTCalcWith), then applied to the RGB48 image in place
// (MP_calcLUTtoImage, normal layer), at 24 MP and 2 MP with one and with all threads, beside a
// copy of the same image (MP_MT_CopyRGB48) as the baseline. Arguments: image (0 = 24 MP,
// 1 = 2 MP), threads (1 or 0 = all). Every iteration starts from the same noise image (restored
// outside the timing), so each does the same work.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <vector>

#include "mp_engine.h"
#include "services/mp_lut.h"

namespace {

void LutBenchSize(int image, int* w, int* h) {
    *w = image == 0 ? 6000 : 1732;
    *h = image == 0 ? 4000 : 1155;
}

void LutBenchStart(int threads) {
    static int current = -1;
    const int n = threads == 0 ? QThread::idealThreadCount() : threads;
    if (n != current) {
        MP_Init("", n, 1920, 1080);
        current = n;
    }
}

std::vector<u16>& LutBenchImage(int image) {
    static std::vector<u16> images[2];
    if (images[image].empty()) {
        int w, h;
        LutBenchSize(image, &w, &h);
        images[image].resize(size_t(w) * h * 3);
        for (size_t i = 0; i < images[image].size(); ++i) images[image][i] = u16((i * 2654435761u) >> 16);
    }
    return images[image];
}

void BM_LutStageCopy(benchmark::State& state) {
    LutBenchStart(int(state.range(1)));
    int w, h;
    LutBenchSize(int(state.range(0)), &w, &h);
    std::vector<u16>& in = LutBenchImage(int(state.range(0)));
    std::vector<u16> out(in.size());
    for (auto _ : state) MP_MT_CopyRGB48(in.data(), out.data(), w, h);
}

void BM_LutStage(benchmark::State& state) {
    LutBenchStart(int(state.range(1)));
    int w, h;
    LutBenchSize(int(state.range(0)), &w, &h);
    std::vector<u16> image = LutBenchImage(int(state.range(0)));
    constexpr int n = 33;
    std::vector<float> lut(size_t(n) * n * n * 3), calc(lut.size());
    for (int b = 0; b < n; ++b)
        for (int g = 0; g < n; ++g)
            for (int r = 0; r < n; ++r) {
                float* e = &lut[size_t(r + n * g + n * n * b) * 3];
                e[0] = float(b) / (n - 1);
                e[1] = float(g) / (n - 1);
                e[2] = float(r) / (n - 1);
            }
    SLutCalcSettings s{};
    s.m_fIntensity = 0.8f;
    s.m_fBrightness = s.m_fContrast = s.m_fSaturation = 0.5f;
    s.m_fWhitePoint = 1.0f;
    s.m_fBalanceBlack = s.m_fBalanceWhite = s.m_fBalanceRed = s.m_fBalanceGreen = s.m_fBalanceBlue = 0.5f;
    s.m_fBalanceHue = s.m_fShadowRed = s.m_fShadowGreen = s.m_fShadowBlue = s.m_fShadowHue = 0.5f;
    s.m_fLightRed = s.m_fLightGreen = s.m_fLightBlue = s.m_fLightHue = 0.5f;
    s.m_fBalanceColorTemp = s.m_fShadowColorTemp = s.m_fLightColorTemp = 0.35385185f;
    for (float& t : s.m_fTone) t = 0.5f;
    const int part = (int)state.range(2);
    MP_calcLUTtoLUTCalcWith(n, lut.data(), calc.data(), s);
    const std::vector<u16>& source = LutBenchImage(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        std::copy(source.begin(), source.end(), image.begin());
        state.ResumeTiming();
        if (part != 2) MP_calcLUTtoLUTCalcWith(n, lut.data(), calc.data(), s);
        if (part != 1) MP_calcLUTtoImage(w, h, n, calc.data(), 0, image.data());
    }
}

void LutBenchArgs(benchmark::internal::Benchmark* b) {
    for (int image : {0, 1})
        for (int threads : {1, 0}) b->Args({image, threads});
    b->ArgNames({"image", "threads"})->Unit(benchmark::kMillisecond)->UseRealTime();
}

// The stage's runs with a third argument, part: 0 = both steps, 1 = the table only, 2 = the
// application only.
void LutBenchStageArgs(benchmark::internal::Benchmark* b) {
    for (int image : {0, 1})
        for (int threads : {1, 0})
            for (int part : {0, 1, 2}) b->Args({image, threads, part});
    b->ArgNames({"image", "threads", "part"})->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace

BENCHMARK(BM_LutStageCopy)->Apply(LutBenchArgs);
BENCHMARK(BM_LutStage)->Apply(LutBenchStageArgs);

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
