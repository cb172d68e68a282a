// Red eyes, exposure value, automatic local white balance and the colour scheme from a reference
// picture at their catalogue defaults beside the buffer copy.
#include "../filter_bench.h"

namespace filterbench {
FILTER_BENCH_COPY_BASELINE()
FILTER_BENCH(RedEyes, MP_calcPixelRedEyes, (p.p[0][0] = 0.5f, combo(&p, 1)))
FILTER_BENCH(ExposureValue, MP_calcPixelExposureValue, (p.p[0][0] = 0.5f, p.p[1][0] = 0.5f, combo(&p, 2)))
// Darkening measures the image's range in a pass of its own.
FILTER_BENCH(ExposureValueDarken, MP_calcPixelExposureValue, (p.p[0][0] = 0.4f, p.p[1][0] = 0.5f, combo(&p, 2)))
FILTER_BENCH(LocalWhitebalance, MP_calcPixelLocalWhitebalance, (radius(&p, 0.5f), p.p[1][0] = 0.5f, combo(&p, 2)))
FILTER_BENCH(LocalWhitebalanceRadius01, MP_calcPixelLocalWhitebalance,
             (radius(&p, 0.1f), p.p[1][0] = 0.5f, combo(&p, 2)))
FILTER_BENCH(LocalWhitebalanceRadius10, MP_calcPixelLocalWhitebalance,
             (radius(&p, 1.0f), p.p[1][0] = 0.5f, combo(&p, 2)))

// The colour scheme reads a 512 x 341 RGB48 reference from slot 950 and its input from the
// destination, which holds the image before the first run.
void BM_ColorHarmonic(benchmark::State& state) {
    Params p = base();
    p.p[1][0] = 1.0f;
    p.p[2][0] = p.p[3][0] = p.p[4][0] = 0.5f;
    p.p[5][0] = p.p[6][0] = 1.0f;
    combo(&p, 7);
    output((int)state.range(0)) = image((int)state.range(0));
    // The engine may already run with this thread count (no restart, no texture callback).
    start(threadsOf(state));
    if (!MP_GetTexturePixels(950)) noiseTexture(950, 512, 341, 6);
    run(state, MP_calcPixelColorHarmonic, p, [] { noiseTexture(950, 512, 341, 6); });
}
BENCHMARK(BM_ColorHarmonic)->FILTER_BENCH_ARGS;
}  // namespace filterbench

BENCHMARK_MAIN();
