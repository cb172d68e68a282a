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
#include "filter_bench.h"
#include "mp_engine.h"

namespace {

using namespace filterbench;


FILTER_BENCH_COPY_BASELINE()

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
// Light/shadow with both curves moved off exponent 1 (every sample read from both tables) and
// with only the highlight curve moved.
FILTER_BENCH(LightShadowCurves, MP_calcPixelLightShadow, (p.p[0][0] = 1.0f, p.p[2][0] = 0.3f, p.p[3][0] = 0.7f, combo(&p, 4)))
FILTER_BENCH(LightShadowHighlight, MP_calcPixelLightShadow, (p.p[0][0] = 1.0f, p.p[2][0] = 0.3f, p.p[3][0] = 0.5f, combo(&p, 4)))
FILTER_BENCH(RGBTransform, MP_calcPixelRGBTransform, ({
                 for (int c = 0; c < 3; ++c) p.p[3 * c + 1][0] = 0.5f, p.p[3 * c + 2][0] = 1.0f;
                 combo(&p, 9);
             }))
// Moved gammas: the curves are powers, looked up in the three tables.
FILTER_BENCH(RGBTransformCurves, MP_calcPixelRGBTransform, ({
                 const float gamma[3] = {0.3f, 0.4f, 0.6f};
                 for (int c = 0; c < 3; ++c) p.p[3 * c + 1][0] = gamma[c], p.p[3 * c + 2][0] = 1.0f;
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
