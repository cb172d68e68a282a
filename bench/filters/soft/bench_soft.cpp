// The soft family at its defaults beside the buffer copy, and soft contrast at a small and a
// large smoothing on the 2 MP image (the blur must not depend on the radius).
#include "../filter_bench.h"

namespace filterbench {
FILTER_BENCH_COPY_BASELINE()
FILTER_BENCH(SoftAstroDetail, MP_calcPixelSoftAstroDetail, (p.p[0][0] = 0.5f, p.p[1][0] = 0.3f, combo(&p, 2)))
FILTER_BENCH(SoftContrast, MP_calcPixelSoftContrast, (p.p[0][0] = 0.75f, p.p[1][0] = 0.375f, flatCurve(&p, 2), combo(&p, 3)))
FILTER_BENCH(SoftDetail, MP_calcPixelSoftDetail, (p.p[0][0] = 0.4f, p.p[1][0] = 0.75f, flatCurve(&p, 2), combo(&p, 3)))
FILTER_BENCH(SoftContour, MP_calcPixelSoftContour, (p.p[0][0] = 0.498f, p.p[1][0] = 0.25f, flatCurve(&p, 2), combo(&p, 3)))
FILTER_BENCH(SoftRGBContrast, MP_calcPixelSoftRGBContrast, (p.p[0][0] = 0.5f, p.p[1][0] = 0.5f, flatCurve(&p, 2), combo(&p, 3)))
FILTER_BENCH(SoftBorderlight, MP_calcPixelSoftBorderlight, ({
                 p.p[0][0] = 0.75f, p.p[1][0] = 0.05f;
                 for (int s = 2; s <= 5; ++s) p.p[s][0] = 0.25f;
                 flatCurve(&p, 6), combo(&p, 7);
             }))
void BM_SoftContrastSmoothing(benchmark::State& state) {
    Params p = base();
    p.p[0][0] = (float)state.range(2) / 100.0f;
    p.p[1][0] = 0.375f;
    flatCurve(&p, 2);
    combo(&p, 3);
    run(state, MP_calcPixelSoftContrast, p);
}
BENCHMARK(BM_SoftContrastSmoothing)->Args({1, 0, 2})->Args({1, 0, 100})->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace filterbench

BENCHMARK_MAIN();
