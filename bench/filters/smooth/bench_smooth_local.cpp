// Vignette reduction, masked local contrast, local contour, colour contrast, chroma balance and
// the flatten and detail-restore de-noise at their catalogue defaults beside the buffer copy; the
// radius filters also at a small and a large radius.
#include "../filter_bench.h"

namespace filterbench {
FILTER_BENCH_COPY_BASELINE()
FILTER_BENCH(ReduceVignette, MP_calcPixelReduceVignette, (p.p[0][0] = 0.5f, p.p[1][0] = 0.251f, combo(&p, 2)))
// The blur radius follows the strength: 0.2 and 0.9 give radii of about a tenth and 0.42 of the
// shorter side, at the same cost.
FILTER_BENCH(ReduceVignetteStrength02, MP_calcPixelReduceVignette, (p.p[0][0] = 0.2f, p.p[1][0] = 0.251f, combo(&p, 2)))
FILTER_BENCH(ReduceVignetteStrength09, MP_calcPixelReduceVignette, (p.p[0][0] = 0.9f, p.p[1][0] = 0.251f, combo(&p, 2)))
void maskedDefaults(Params* p) {
    p->p[1][0] = 0.5f;
    p->p[2][0] = 0.5f;
    p->p[3][0] = 0.2f;
    p->p[4][0] = 0.5f;
    flatCurve(p, 7);
    combo(p, 8);
}
FILTER_BENCH(MaskLocalContrast, MP_calcPixelMaskLocalContrast, (radius(&p, 0.5f), maskedDefaults(&p)))
FILTER_BENCH(LocalContour, MP_calcPixelLocalContour, (radius(&p, 0.2f), p.p[1][0] = 0.75f, flatCurve(&p, 2), combo(&p, 3)))
FILTER_BENCH(LocalContourRadius005, MP_calcPixelLocalContour,
             (radius(&p, 0.05f), p.p[1][0] = 0.75f, flatCurve(&p, 2), combo(&p, 3)))
FILTER_BENCH(LocalContourRadius10, MP_calcPixelLocalContour,
             (radius(&p, 1.0f), p.p[1][0] = 0.75f, flatCurve(&p, 2), combo(&p, 3)))
FILTER_BENCH(ColorContrast, MP_calcPixelColorContrast, (radius(&p, 0.5f), p.p[1][0] = 0.5f, flatCurve(&p, 2), combo(&p, 3)))
FILTER_BENCH(ColorContrastRadius01, MP_calcPixelColorContrast,
             (radius(&p, 0.1f), p.p[1][0] = 0.5f, flatCurve(&p, 2), combo(&p, 3)))
FILTER_BENCH(ColorContrastRadius10, MP_calcPixelColorContrast,
             (radius(&p, 1.0f), p.p[1][0] = 0.5f, flatCurve(&p, 2), combo(&p, 3)))
FILTER_BENCH(BalanceChroma, MP_calcPixelBalanceChroma, (p.p[0][0] = 0.5f, p.p[1][0] = 0.49f, flatCurve(&p, 2), combo(&p, 3)))
// One iteration instead of ten: the loads, look-ups and stores around the iterations.
FILTER_BENCH(BalanceChromaOneIteration, MP_calcPixelBalanceChroma,
             (p.p[0][0] = 0.5f, p.p[1][0] = 0.0f, flatCurve(&p, 2), combo(&p, 3)))
// Flatten and restore: radius slider 1 of 50 px (r0 = 25 at the usual multipliers).
FILTER_BENCH(DeNoiseFlatten, MP_calcPixelDeNoiseFlatten,
             (p.p[0][0] = 1.0f, kernelRows(&p, 25), p.p[1][0] = 0.75f, flatCurve(&p, 2), combo(&p, 3)))
// The restore reads the image to correct from the destination, which holds the image before the
// first run.
void BM_DeNoiseRecover(benchmark::State& state) {
    Params p = base();
    p.p[0][0] = 1.0f;
    kernelRows(&p, 25);
    p.p[1][0] = 0.5f;
    flatCurve(&p, 2);
    combo(&p, 3);
    output((int)state.range(0)) = image((int)state.range(0));
    run(state, MP_calcPixelDeNoiseRecover, p);
}
BENCHMARK(BM_DeNoiseRecover)->FILTER_BENCH_ARGS;
}  // namespace filterbench

BENCHMARK_MAIN();
