// The enhance and smooth filter kernels at their catalogue defaults on 24 MP and 2 MP images,
// on one thread and on all threads, beside a multi-threaded copy of the same buffer
// (MP_MT_CopyRGB48). Also the Gaussian smoothing and the aura at radius 2 and 200 pixels.
//
// Arguments of each run: image (0 = 24 MP, 1 = 2 MP), threads (1 or all).
#include <benchmark/benchmark.h>

#include <QThread>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "filters/smooth/mp_smooth.h"
#include "mp_engine.h"

namespace {

struct Size {
    int w, h;
};
constexpr Size kSizes[2] = {{6000, 4000}, {1732, 1155}};

std::vector<u16>& image(int s) {
    static std::vector<u16> imgs[2];
    auto& v = imgs[s];
    if (v.empty()) {
        const size_t n = (size_t)kSizes[s].w * kSizes[s].h * 3;
        v.resize(n);
        // A photo-like image: smooth gradients with fine noise.
        uint32_t r = 12345;
        for (int y = 0; y < kSizes[s].h; ++y)
            for (int x = 0; x < kSizes[s].w; ++x) {
                r = r * 1664525u + 1013904223u;
                const int noise = (int)(r >> 24) - 128;
                const size_t i = ((size_t)y * kSizes[s].w + x) * 3;
                v[i] = (u16)std::clamp(x * 50000 / kSizes[s].w + 8000 + noise * 8, 0, 65535);
                v[i + 1] = (u16)std::clamp(y * 50000 / kSizes[s].h + 6000 + noise * 8, 0, 65535);
                v[i + 2] = (u16)std::clamp(30000 + noise * 16, 0, 65535);
            }
    }
    return v;
}
std::vector<u16>& output(int s) {
    static std::vector<u16> outs[2];
    if (outs[s].empty()) outs[s].resize((size_t)kSizes[s].w * kSizes[s].h * 3);
    return outs[s];
}

void start(int threads) {
    static int current = -1;
    if (threads != current) {
        MP_Init("", threads, 1920, 1080);
        MP_UI_SetLuminanceWeights(0.2125f, 0.7154f, 0.0721f);
        current = threads;
    }
}

Params base() {
    Params p;
    MP_ClearParams(&p);
    p.loopstep = 1;
    p.lumr = 0.2125f;
    p.lumg = 0.7154f;
    p.lumb = 0.0721f;
    p.previewscalingfactor = 1.0f;
    p.kernel_exponent = 4.0f;
    p.cpu_loopstep_mulitplier = 8.0f;
    p.unit_kernel_multiplier = 0.5f;
    return p;
}
void flatCurve(Params* p, int slot) {
    for (int k = 0; k < 6; ++k) {
        p->p[slot][2 * k] = 0.2f * (float)k;
        p->p[slot][2 * k + 1] = 1.0f;
    }
}
void combo(Params* p, int slot) { p->p[slot][1] = 100.0f; }
void radius(Params* p, float v) {
    p->p[0][0] = v;
    MP_CalcCircularKernelRows((int)(v * 500.0f * p->previewscalingfactor * p->unit_kernel_multiplier), p);
}

void run(benchmark::State& state, MP_FilterDriver driver, Params params) {
    const int s = (int)state.range(0);
    start(state.range(1) == 1 ? 1 : QThread::idealThreadCount());
    auto& src = image(s);
    auto& dst = output(s);
    for (auto _ : state) {
        Params p = params;
        benchmark::DoNotOptimize(driver(kSizes[s].w, kSizes[s].h, src.data(), dst.data(), 6, 6, &p));
        benchmark::ClobberMemory();
    }
    state.counters["MP"] = (double)kSizes[s].w * kSizes[s].h / 1e6;
}

void BM_CopyRGB48(benchmark::State& state) {
    const int s = (int)state.range(0);
    start(state.range(1) == 1 ? 1 : QThread::idealThreadCount());
    auto& src = image(s);
    auto& dst = output(s);
    for (auto _ : state) {
        MP_MT_CopyRGB48(src.data(), dst.data(), kSizes[s].w, kSizes[s].h);
        benchmark::ClobberMemory();
    }
}

#define FILTER_BENCH(Name, Driver, Setup)                  \
    void BM_##Name(benchmark::State& state) {              \
        Params p = base();                                 \
        Setup;                                             \
        run(state, Driver, p);                             \
    }                                                      \
    BENCHMARK(BM_##Name)->ArgsProduct({{0, 1}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK(BM_CopyRGB48)->ArgsProduct({{0, 1}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime();

FILTER_BENCH(bwpoint, MP_calcPixelbwpoint, (p.lummin = 0.1f, p.lummax = 0.9f))
FILTER_BENCH(manualbwpoint, MP_calcPixelmanualbwpoint, (p.p[1][0] = 1.0f, combo(&p, 2)))
FILTER_BENCH(automaticbwpoint, MP_calcPixelautomaticbwpoint, (p.lummin = 0.05f, p.lummax = 0.95f, combo(&p, 0)))
FILTER_BENCH(ManualRGBpoint, MP_calcPixelManualRGBpoint,
             (p.p[1][0] = p.p[3][0] = p.p[5][0] = 1.0f, combo(&p, 6)))
FILTER_BENCH(SubDeNoiseAverage, MP_calcPixelSubDeNoiseAverage, (p.p[0][0] = p.p[1][0] = 0.5f))
FILTER_BENCH(CombinedPrePass, MP_calcPixelCombinedPrePass, ({
                 p.p[0][0] = p.p[1][0] = 0.5f;
                 p.p[2][0] = p.p[2][1] = p.p[2][2] = 1.0f;
                 for (int i = 0; i < 3; ++i) p.p[3][4 * i] = p.p[4][4 * i] = 1.0f;
             }))
FILTER_BENCH(DeNoiseMinMax, MP_calcPixelDeNoiseMinMax, (p.p[0][0] = 0.5f, flatCurve(&p, 1), combo(&p, 2)))
FILTER_BENCH(DeNoiseAverage, MP_calcPixelDeNoiseAverage, (p.p[0][0] = 0.1f, flatCurve(&p, 1), combo(&p, 2)))
FILTER_BENCH(Enhance, MP_calcPixelEnhance,
             (radius(&p, 0.7f), p.p[1][0] = 0.6f, p.p[2][0] = 0.1f, flatCurve(&p, 3), combo(&p, 4)))
FILTER_BENCH(ColorEnhance, MP_calcPixelColorEnhance, ({
                 radius(&p, 0.7f), p.p[1][0] = 0.5f, p.p[2][0] = 0.2f, combo(&p, 4);
                 p.p[3][2] = p.p[3][3] = p.p[3][4] = 1.0f;
             }))
FILTER_BENCH(ArtworkEnhance, MP_calcPixelArtworkEnhance, (radius(&p, 0.5f), p.p[1][0] = 0.5f, combo(&p, 2)))
FILTER_BENCH(ColorIntensity, MP_calcPixelColorIntensity, (p.p[0][0] = 0.5625f, flatCurve(&p, 1), combo(&p, 2)))
FILTER_BENCH(ColorVibrance, MP_calcPixelColorVibrance, (p.p[0][0] = 0.5f, flatCurve(&p, 1), combo(&p, 2)))
FILTER_BENCH(SmartColorVibrance, MP_calcPixelSmartColorVibrance, (p.p[0][0] = 0.5f, flatCurve(&p, 1), combo(&p, 2)))
FILTER_BENCH(LightShadow, MP_calcPixelLightShadow, (p.p[0][0] = 1.0f, p.p[2][0] = p.p[3][0] = 0.5f, combo(&p, 4)))
FILTER_BENCH(RGBTransform, MP_calcPixelRGBTransform, ({
                 for (int c = 0; c < 3; ++c) p.p[3 * c + 1][0] = 0.5f, p.p[3 * c + 2][0] = 1.0f;
                 combo(&p, 9);
             }))
FILTER_BENCH(LocalContrast, MP_calcPixelLocalContrast,
             (radius(&p, 0.5f), p.p[1][0] = 0.5f, flatCurve(&p, 2), combo(&p, 3)))
FILTER_BENCH(ImageSmooth, MP_calcPixelImageSmooth,
             (radius(&p, 0.5f), p.p[1][0] = 0.25f, flatCurve(&p, 2), combo(&p, 3)))
FILTER_BENCH(GaussSmooth, MP_calcPixelGaussSmooth, (p.p[0][0] = 0.1f, combo(&p, 1)))
FILTER_BENCH(GaussSaturationSmooth, MP_calcPixelGaussSaturationSmooth, (p.p[0][0] = 0.25f, combo(&p, 1)))
FILTER_BENCH(GaussAura, MP_calcPixelGaussAura, (p.p[0][0] = 0.2f, p.p[1][0] = 0.5f, combo(&p, 3)))
FILTER_BENCH(ImageBloom, MP_calcPixelImageBloom,
             (radius(&p, 0.5f), p.p[1][0] = 0.5f, p.p[2][0] = 0.387097f, flatCurve(&p, 3), combo(&p, 4)))

// Gaussian smoothing and aura at a blur radius of about 2 and 200 pixels on the 2 MP image
// (r = min(w, h) x v^1.3 x 0.48): the cost must not depend on the radius.
float sliderForRadius(float r) { return powf(r / (1155.0f * 0.48f), 1.0f / 1.3f); }
void BM_GaussRadius(benchmark::State& state) {
    Params p = base();
    p.p[0][0] = sliderForRadius((float)state.range(2));
    combo(&p, 1);
    run(state, MP_calcPixelGaussSmooth, p);
}
void BM_AuraRadius(benchmark::State& state) {
    Params p = base();
    p.p[0][0] = sliderForRadius((float)state.range(2));
    p.p[1][0] = 0.5f;
    combo(&p, 3);
    run(state, MP_calcPixelGaussAura, p);
}
BENCHMARK(BM_GaussRadius)->Args({1, 0, 8})->Args({1, 0, 200})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AuraRadius)->Args({1, 0, 8})->Args({1, 0, 200})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
