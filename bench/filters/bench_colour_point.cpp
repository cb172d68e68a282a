// The exposure kernels, the colour and tone point filters, RAW geometry and the de-noise and
// channel-smoothing family at their catalogue defaults on 24 MP and 2 MP images, on one thread
// and on all threads, beside a multi-threaded copy of the same buffer (MP_MT_CopyRGB48). A point
// filter should cost at most twice the copy.
//
// Arguments of each run: image (0 = 24 MP, 1 = 2 MP), threads (1 or all).
#include <benchmark/benchmark.h>

#include <QThread>
#include <algorithm>
#include <vector>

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
        v.resize((size_t)kSizes[s].w * kSizes[s].h * 3);
        uint32_t r = 12345;  // smooth gradients with fine noise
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
    return p;
}
void flatCurve(Params* p, int slot) {
    for (int k = 0; k < 6; ++k) {
        p->p[slot][2 * k] = 0.2f * (float)k;
        p->p[slot][2 * k + 1] = 1.0f;
    }
}
void combo(Params* p, int slot) { p->p[slot][1] = 100.0f; }
void kernelRows(Params* p, int r) {
    p->unit_kernel_multiplier = 0.5f;
    p->cpu_loopstep_mulitplier = 8.0f;
    MP_CalcCircularKernelRows(r, p);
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
BENCHMARK(BM_CopyRGB48)->ArgsProduct({{0, 1}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime();

#define FILTER_BENCH(Name, Driver, Setup)     \
    void BM_##Name(benchmark::State& state) { \
        Params p = base();                    \
        Setup;                                \
        run(state, Driver, p);                \
    }                                         \
    BENCHMARK(BM_##Name)->ArgsProduct({{0, 1}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime();

FILTER_BENCH(SyntheticExposePicture, MP_calcPixelSyntheticExposePicture, (p.p[0][0] = 0.7f))
FILTER_BENCH(ReExposePicture, MP_calcPixelReExposePicture, (p.p[0][0] = 0.5f, p.p[1][0] = 0.7f))
FILTER_BENCH(ColorMix, MP_calcPixelColorMix,
             (p.p[0][0] = 0.5f, p.p[1][2] = 0.9f, p.p[1][3] = 0.7f, p.p[1][4] = 0.3f, combo(&p, 2)))
FILTER_BENCH(ColorTemperature, MP_calcPixelColorTemperature, (p.p[0][0] = 0.6f, flatCurve(&p, 1), combo(&p, 2)))
FILTER_BENCH(ColorFilter, MP_calcPixelColorFilter, (p.p[1][0] = 0.3f, combo(&p, 3)))
FILTER_BENCH(Greyscale, MP_calcPixelGreyscale, ({
                 for (int k = 0; k < 6; ++k) p.p[k][0] = 0.5f;
                 combo(&p, 6);
             }))
FILTER_BENCH(OriginalBlend, MP_calcPixelOriginalBlend, (p.p[0][0] = 0.7f, flatCurve(&p, 1), combo(&p, 2)))
FILTER_BENCH(ColorTint, MP_calcPixelColorTint, (p.p[0][0] = 0.1f, flatCurve(&p, 1), combo(&p, 2)))
FILTER_BENCH(ColorLightShadow, MP_calcPixelColorLightShadow, (p.p[0][0] = p.p[1][0] = 0.5f, combo(&p, 2)))
FILTER_BENCH(BalanceShadowLight, MP_calcPixelBalanceShadowLight, (p.p[0][0] = p.p[1][0] = 0.5f, combo(&p, 2)))
FILTER_BENCH(BalanceRGBShadowLight, MP_calcPixelBalanceRGBShadowLight, ({
                 for (int k = 0; k < 6; ++k) p.p[k][0] = 0.5f;
                 combo(&p, 6);
             }))
FILTER_BENCH(WeighedRGB, MP_calcPixelWeighedRGB, (p.p[0][0] = p.p[1][0] = p.p[2][0] = 0.05f, combo(&p, 3)))
FILTER_BENCH(DeNoiseMedian, MP_calcPixelDeNoiseMedian, (p.p[0][0] = 0.5f, flatCurve(&p, 1), combo(&p, 2)))

FILTER_BENCH(RAWGeometry, MP_calcPixelRAWGeometry, ({
                 for (int k : {0, 1, 2, 3, 5}) p.p[k][0] = 0.5f;
                 p.p[6][0] = p.p[6][1] = p.p[7][0] = p.p[7][1] = 0.5f;
                 for (int i = 0; i < 4; ++i) p.p[9][i] = 0.5f;
                 p.p[3][0] = 0.6f;
                 p.p[8][0] = 1.0f;
             }))
FILTER_BENCH(DeNoiseVariance, MP_calcPixelDeNoiseVariance,
             (p.p[0][0] = 0.2f, p.p[1][0] = 0.25f, flatCurve(&p, 2), combo(&p, 3), kernelRows(&p, 5)))
FILTER_BENCH(DeNoiseIterative, MP_calcPixelDeNoiseIterative,
             (p.p[0][0] = 0.2f, p.p[1][0] = 0.334f, p.p[2][0] = 0.25f, flatCurve(&p, 3), combo(&p, 4),
              kernelRows(&p, 5)))
FILTER_BENCH(DeNoiseGapfill, MP_calcPixelDeNoiseGapfill,
             (p.p[0][0] = 0.25f, p.p[1][0] = 0.3f, flatCurve(&p, 3), combo(&p, 4)))
FILTER_BENCH(DeNoiseBanding, MP_calcPixelDeNoiseBanding,
             (p.p[0][0] = 1.0f, p.p[1][0] = 0.5f, flatCurve(&p, 2), combo(&p, 3), kernelRows(&p, 250)))
FILTER_BENCH(DeNoiseColor, MP_calcPixelDeNoiseColor,
             (p.p[0][0] = 1.0f, p.p[1][0] = 1.0f, flatCurve(&p, 2), combo(&p, 3), kernelRows(&p, 8)))
FILTER_BENCH(ColorClouds, MP_calcPixelColorClouds,
             (p.p[0][0] = 0.5f, p.p[1][0] = 0.5f, flatCurve(&p, 2), combo(&p, 3), kernelRows(&p, 125)))
FILTER_BENCH(ColorSmooth, MP_calcPixelColorSmooth,
             (p.p[0][0] = 0.5f, p.p[1][0] = 0.5f, p.p[2][2] = p.p[2][3] = p.p[2][4] = 1.0f, combo(&p, 3),
              kernelRows(&p, 125)))
FILTER_BENCH(ChannelSmooth, MP_calcPixelChannelSmooth,
             (p.p[0][0] = 0.5f, p.p[1][0] = p.p[2][0] = p.p[3][0] = 0.5f, combo(&p, 4), kernelRows(&p, 125)))
FILTER_BENCH(VeilingGlare, MP_calcPixelVeilingGlare,
             (p.p[0][0] = 0.75f, p.p[1][0] = 0.5f, flatCurve(&p, 2), combo(&p, 3), kernelRows(&p, 187)))
FILTER_BENCH(NeonLight, MP_calcPixelNeonLight,
             (p.p[0][0] = 0.5f, p.p[1][0] = 0.5f, p.p[2][0] = 0.1f, p.p[3][2] = 1.0f, p.p[3][3] = p.p[3][4] = 0.2f,
              combo(&p, 4)))
FILTER_BENCH(ChromaticAberration, MP_calcPixelChromaticAberration,
             (p.p[0][0] = 0.4f, p.p[1][0] = 0.5f, combo(&p, 2), kernelRows(&p, 6)))

}  // namespace

BENCHMARK_MAIN();
