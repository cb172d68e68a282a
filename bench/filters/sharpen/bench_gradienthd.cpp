// Gradient-domain HD sharpen and soften at their defaults beside the buffer copy: a contour pass
// over a window of radius 3, the local contrast (radius 25) and the mix. The inner local
// contrast runs alone on the record the filters give it, so the bound is seen beside them; the
// filters' counter "contour_spp" counts the contour window's samples a pixel from the kernel rows.
#include "../filter_bench.h"

namespace filterbench {
FILTER_BENCH_COPY_BASELINE()

void gradientSetup(Params* p) {
    p->p[0][0] = 0.125f, p->p[1][0] = 0.5f, p->p[2][0] = 0.75f, p->p[3][0] = 0.223f;
    flatCurve(p, 4);
    combo(p, 5);
    kernelRows(p, 3);
}
// Samples of the contour window: the circular kernel rows of radius R = trunc(p x 50 x the
// scales), at least 1.
double contourSamples(const Params& p) {
    const int R = std::clamp((int)(p.p[0][0] * 50.0f * p.previewscalingfactor * p.unit_kernel_multiplier), 1, 500);
    double n = 0.0;
    for (int dy = -R; dy <= R; ++dy) n += 2 * std::clamp((int)p.lx[500 + dy], 0, R) + 1;
    return n;
}
void BM_GradientHDSharpen(benchmark::State& state) {
    Params p = base();
    gradientSetup(&p);
    run(state, MP_calcPixelGradientHDSharpen, p);
    state.counters["contour_spp"] = contourSamples(p);
}
void BM_GradientSoften(benchmark::State& state) {
    Params p = base();
    gradientSetup(&p);
    run(state, MP_calcPixelGradientSoften, p);
    state.counters["contour_spp"] = contourSamples(p);
}
// The local contrast the two filters run inside, on the record they give it (sharpening: the
// strength slot 1 at 1; softening at 0 times the same).
void BM_GradientInnerLocalContrast(benchmark::State& state) {
    Params p = base();
    gradientSetup(&p);
    Params P = p;
    P.p[0][0] = 0.1f;
    MP_CalcCircularKernelRows((int)(P.previewscalingfactor * 50.0f * P.unit_kernel_multiplier), &P);
    P.p[1][0] = 1.0f;
    std::copy(std::begin(p.p[4]), std::end(p.p[4]), std::begin(P.p[2]));
    P.p[3][0] = 0.0f;
    P.p[3][1] = 100.0f;
    std::fill(std::begin(P.p[4]), std::end(P.p[4]), 0.0f);
    run(state, MP_calcPixelLocalContrast, P);
}
BENCHMARK(BM_GradientHDSharpen)->FILTER_BENCH_ARGS;
BENCHMARK(BM_GradientSoften)->FILTER_BENCH_ARGS;
BENCHMARK(BM_GradientInnerLocalContrast)->FILTER_BENCH_ARGS;
}  // namespace filterbench

BENCHMARK_MAIN();
