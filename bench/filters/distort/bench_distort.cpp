// The distortions at their catalogue defaults (rotation at 30 degrees, twirl at full twist,
// lens correction towards barrel) beside the copy of the same buffer. Peers in the same run:
// bench/filters/peers.sh (convert -distort SRT 30, vips rotate 30, convert -swirl 90,
// convert -distort Barrel 0,0,-0.2).
#include <initializer_list>

#include "../filter_bench.h"

namespace {
using namespace filterbench;

Params withSliders(std::initializer_list<float> v, int centre, int combo) {
    Params p = base();
    int k = 0;
    for (float x : v) p.p[k++][0] = x;
    if (centre >= 0) p.p[centre][0] = p.p[centre][1] = 0.5f;
    p.p[combo][1] = 100.0f;
    return p;
}

#define DISTORT_BENCH(Name, Driver, Params_)                  \
    void BM_##Name(benchmark::State& state) { run(state, Driver, Params_); } \
    BENCHMARK(BM_##Name)->FILTER_BENCH_ARGS;

BENCHMARK(BM_CopyRGB48)->FILTER_BENCH_ARGS;
DISTORT_BENCH(Rotate30, MP_calcPixelRotate, withSliders({0.5f - 30.0f / 360.0f, 0.5f, 0.0f}, 3, 4))
DISTORT_BENCH(Horizon, MP_calcPixelHorizon, withSliders({0.8f, 0.0f}, 2, 3))
DISTORT_BENCH(Twirl, MP_calcPixelTwirl, withSliders({0.5f, 1.0f, 0.0f}, 3, 4))
DISTORT_BENCH(Scissor, MP_calcPixelScissor, withSliders({0.6f, 0.4f, 0.0f}, 3, 4))
DISTORT_BENCH(Stretch, MP_calcPixelStretch, withSliders({0.6f, 0.4f, 0.0f}, 3, 4))
DISTORT_BENCH(AddFrame, MP_calcPixelAddFrame, withSliders({0.9f}, 1, 2))
DISTORT_BENCH(Perspective, MP_calcPixelPerspective, withSliders({0.6f, 0.4f, 0.0f}, 3, 4))
DISTORT_BENCH(Trapez, MP_calcPixelTrapez, withSliders({0.3f, 0.6f, 0.5f, 0.5f}, -1, 4))
DISTORT_BENCH(LensCorrection, MP_calcPixelLensCorrection, withSliders({0.3f}, 1, 2))
DISTORT_BENCH(ChromaticMove, MP_calcPixelChromaticMove, withSliders({0.3f, 1.0f, 0.0f, 0.0f}, 4, 5))

}  // namespace

BENCHMARK_MAIN();
