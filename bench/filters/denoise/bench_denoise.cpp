// Non-local-means de-noise and sharpen at their catalogue defaults beside the copy baseline.
// The cost grows with the search diamond (2L^2 + 2L + 1 candidates) times the patch (5 or 13
// pixels): the counter "cand" gives the candidates per pixel of each run.
#include "../filter_bench.h"
#include "core/mp_simd_level.h"
#include "filters/denoise/mp_denoise.h"
#include "framework/mp_frame.h"

namespace {

using namespace filterbench;

FILTER_BENCH_COPY_BASELINE()

Params nlm(float strength, float quality) {
    Params p = base();
    p.p[0][0] = strength;
    p.p[1][0] = quality;
    flatCurve(&p, 2);
    combo(&p, 3);
    return p;
}
Params masked() {
    Params p = base();
    p.p[0][0] = 0.3f;
    p.p[1][0] = 0.223f;
    p.p[2][0] = 0.5f;
    p.p[3][0] = 0.1f;
    p.p[4][0] = 0.5f;
    p.p[5][0] = 1.0f;
    flatCurve(&p, 7);
    combo(&p, 8);
    return p;
}

FILTER_BENCH_TEXTURED(DeNoiseHD, MP_calcPixelDeNoiseHD, (p = nlm(0.3f, 0.223f)), nullptr)
FILTER_BENCH_TEXTURED(DeNoiseUHD, MP_calcPixelDeNoiseUHD, (p = nlm(0.3f, 0.5f)), nullptr)
FILTER_BENCH_TEXTURED(DeNoiseU2HD, MP_calcPixelDeNoiseU2HD, (p = nlm(0.3f, 0.195f)), nullptr)
FILTER_BENCH_TEXTURED(DeNoiseLumHD, MP_calcPixelDeNoiseLumHD, (p = nlm(0.3f, 0.223f)), nullptr)
FILTER_BENCH_TEXTURED(DeNoiseLumUHD, MP_calcPixelDeNoiseLumUHD, (p = nlm(0.3f, 0.5f)), nullptr)
FILTER_BENCH_TEXTURED(DeNoiseLumU2HD, MP_calcPixelDeNoiseLumU2HD, (p = nlm(0.3f, 0.195f)), nullptr)
FILTER_BENCH_TEXTURED(DeNoiseLumIterHD, MP_calcPixelDeNoiseLumIterHD, (p = nlm(0.3f, 0.223f), flatCurve(&p, 3), combo(&p, 4)),
                    nullptr)
FILTER_BENCH_TEXTURED(HDLumSharpen, MP_calcPixelHDLumSharpen, (p = nlm(0.5f, 0.223f)), nullptr)
FILTER_BENCH_TEXTURED(UHDLumSharpen, MP_calcPixelUHDLumSharpen, (p = nlm(0.5f, 0.5f)), nullptr)
FILTER_BENCH_TEXTURED(U2HDLumSharpen, MP_calcPixelU2HDLumSharpen, (p = nlm(0.5f, 0.195f)), nullptr)
FILTER_BENCH_TEXTURED(HDSharpen, MP_calcPixelHDSharpen, (p = nlm(0.5f, 0.223f)), nullptr)
FILTER_BENCH_TEXTURED(MaskHDLumSharpen, MP_calcPixelMaskHDLumSharpen, (p = masked(), p.p[0][0] = 0.5f, p.p[5][0] = 0.0f),
                    nullptr)
FILTER_BENCH_TEXTURED(MaskDeNoiseLumHD, MP_calcPixelMaskDeNoiseLumHD, (p = masked()), nullptr)
FILTER_BENCH_TEXTURED(MaskDeNoiseArtifactsLumHD, MP_calcPixelMaskDeNoiseArtifactsLumHD,
                    (p = masked(), p.p[1][0] = 0.112f, p.p[2][0] = 0.8f, p.p[3][0] = 0.0f, p.p[5][0] = 0.0f), nullptr)

// The luminance de-noise on the 2 MP image at every HD level, all threads: cost per pixel.
void BM_DeNoiseLumHDLevels(benchmark::State& state) {
    const float q = (float)state.range(2) / 9.0f;
    const int L = (int)(q * 9.0f + 0.1f) + 1;
    run(state, MP_calcPixelDeNoiseLumHD, nlm(0.3f, q));
    state.counters["cand"] = (double)(2 * L * L + 2 * L + 1);
    state.counters["ns/px"] = benchmark::Counter((double)kSizes[1].w * kSizes[1].h * (double)state.iterations() / 1e9,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DeNoiseLumHDLevels)->ArgsProduct({{1}, {0}, {0, 2, 5, 9}})->Unit(benchmark::kMillisecond)->UseRealTime();

// The row paths in one run on the 2 MP image: 0 the plain loop, 1 AVX2 (8 pixels at a time),
// 2 AVX-512 (16); the luminance de-noise and the colour sharpen (argument 3: 0 and 1), 1 and
// all threads.
void BM_NLMRowPaths(benchmark::State& state) {
    const int path = (int)state.range(2);
    MP_SimdLevelLimit = (path > 0) ? MP_SimdLevel::AVX512 : MP_SimdLevel::Scalar;
    MP_NLMAllowAVX512 = path > 1;
    if (state.range(3) == 0) run(state, MP_calcPixelDeNoiseLumHD, nlm(0.3f, 0.223f));
    else run(state, MP_calcPixelHDSharpen, nlm(0.5f, 0.223f));
    MP_SimdLevelLimit = MP_SimdLevel::AVX512;
    MP_NLMAllowAVX512 = true;
}
BENCHMARK(BM_NLMRowPaths)->ArgsProduct({{1}, {1, 0}, {0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
