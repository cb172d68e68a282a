// The sampled bilateral filters (banding, colour clouds, hue smoothing, channel smoothing,
// veiling glare, the edge enhancers) at a small and at the largest radius beside the copy
// baseline. Their disc is sampled in steps of t = 1 + k0 / 8 (cpu_loopstep_mulitplier 8), so
// the samples per pixel stay bounded while the radius grows: the counter "spp" gives the samples
// of an inner pixel, "r" the radius.
//
// The "Sums" runs take the catalogue defaults with the grouped sums (four pixels at a time in
// SIMD lanes) and with the per-pixel sums they replace, for a comparison in one run (best with
// --benchmark_enable_random_interleaving on a busy machine).
//
// Arguments of each run: image (0 = 24 MP, 1 = 2 MP), threads (1 or all).
#include "../filter_bench.h"
#include "framework/mp_frame.h"
#include "filters/smooth/mp_smooth.h"

namespace {

using namespace filterbench;

FILTER_BENCH_COPY_BASELINE()

// Radius slider v with its circular kernel rows.
Params withRadius(float v) {
    Params p = base();
    radius(&p, v);
    return p;
}

// Samples of an inner pixel: the rows -r .. r and in each the columns of its half-width, both in
// steps of t.
int samplesPerPixel(const Params& p) {
    int r = 1, t = 1;
    MP_FrameKernelRadius(&p, p.p[0][0], &r, &t);
    int n = 0;
    for (int ky = -r; ky <= r; ky += t) {
        const int hw = std::min<int>(p.lx[500 + ky], 501);
        n += 2 * (hw / t) + 1;
    }
    return n;
}

void runRadius(benchmark::State& state, MP_FilterDriver driver, Params p) {
    run(state, driver, p);
    int r = 1, t = 1;
    MP_FrameKernelRadius(&p, p.p[0][0], &r, &t);
    state.counters["r"] = r;
    state.counters["spp"] = samplesPerPixel(p);
}

#define RADIUS_BENCH(Name, Driver, Setup)                                  \
    void BM_##Name##_small(benchmark::State& state) {                      \
        Params p = withRadius(0.1f);                                       \
        Setup;                                                             \
        runRadius(state, Driver, p);                                       \
    }                                                                      \
    void BM_##Name##_large(benchmark::State& state) {                      \
        Params p = withRadius(1.0f);                                       \
        Setup;                                                             \
        runRadius(state, Driver, p);                                       \
    }                                                                      \
    BENCHMARK(BM_##Name##_small)->FILTER_BENCH_ARGS;                       \
    BENCHMARK(BM_##Name##_large)->FILTER_BENCH_ARGS;

RADIUS_BENCH(DeNoiseBanding, MP_calcPixelDeNoiseBanding, (p.p[1][0] = 0.5f, flatCurve(&p, 2), combo(&p, 3)))
RADIUS_BENCH(ColorClouds, MP_calcPixelColorClouds, (p.p[1][0] = 0.5f, flatCurve(&p, 2), combo(&p, 3)))
RADIUS_BENCH(ColorSmooth, MP_calcPixelColorSmooth,
             (p.p[1][0] = 0.5f, p.p[2][2] = p.p[2][3] = p.p[2][4] = 1.0f, combo(&p, 3)))
RADIUS_BENCH(SkySmooth, MP_calcPixelSkySmooth,
             (p.p[1][0] = 0.5f, p.p[2][2] = 0.3f, p.p[2][3] = 0.6f, p.p[2][4] = 1.0f, combo(&p, 3)))
RADIUS_BENCH(ChannelSmooth, MP_calcPixelChannelSmooth, (p.p[1][0] = p.p[2][0] = p.p[3][0] = 0.5f, combo(&p, 4)))
RADIUS_BENCH(VeilingGlare, MP_calcPixelVeilingGlare, (p.p[1][0] = 0.5f, flatCurve(&p, 2), combo(&p, 3)))
RADIUS_BENCH(Enhance, MP_calcPixelEnhance, (p.p[1][0] = 0.6f, p.p[2][0] = 0.1f, flatCurve(&p, 3), combo(&p, 4)))
RADIUS_BENCH(ArtworkEnhance, MP_calcPixelArtworkEnhance, (p.p[1][0] = 0.5f, combo(&p, 2)))

// Catalogue defaults (as bench_colour_point / bench_filters), grouped and per pixel.
#define SUMS_BENCH(Name, Driver, Setup)                                    \
    void BM_Sums_##Name##_grouped(benchmark::State& state) {              \
        Params p = base();                                                 \
        Setup;                                                             \
        MP_NeighbourhoodGroupedSums = true;                                \
        run(state, Driver, p);                                             \
    }                                                                      \
    void BM_Sums_##Name##_perPixel(benchmark::State& state) {             \
        Params p = base();                                                 \
        Setup;                                                             \
        MP_NeighbourhoodGroupedSums = false;                               \
        run(state, Driver, p);                                             \
        MP_NeighbourhoodGroupedSums = true;                                \
    }                                                                      \
    BENCHMARK(BM_Sums_##Name##_grouped)->FILTER_BENCH_ARGS;                \
    BENCHMARK(BM_Sums_##Name##_perPixel)->FILTER_BENCH_ARGS;

SUMS_BENCH(DeNoiseVariance, MP_calcPixelDeNoiseVariance,
           (p.p[0][0] = 0.2f, p.p[1][0] = 0.25f, flatCurve(&p, 2), combo(&p, 3), kernelRows(&p, 5)))
SUMS_BENCH(DeNoiseBanding, MP_calcPixelDeNoiseBanding,
           (p.p[0][0] = 1.0f, p.p[1][0] = 0.5f, flatCurve(&p, 2), combo(&p, 3), kernelRows(&p, 250)))
SUMS_BENCH(ColorClouds, MP_calcPixelColorClouds,
           (p.p[0][0] = 0.5f, p.p[1][0] = 0.5f, flatCurve(&p, 2), combo(&p, 3), kernelRows(&p, 125)))
SUMS_BENCH(ColorSmooth, MP_calcPixelColorSmooth,
           (p.p[0][0] = 0.5f, p.p[1][0] = 0.5f, p.p[2][2] = p.p[2][3] = p.p[2][4] = 1.0f, combo(&p, 3),
            kernelRows(&p, 125)))
SUMS_BENCH(ChannelSmooth, MP_calcPixelChannelSmooth,
           (p.p[0][0] = 0.5f, p.p[1][0] = p.p[2][0] = p.p[3][0] = 0.5f, combo(&p, 4), kernelRows(&p, 125)))
SUMS_BENCH(VeilingGlare, MP_calcPixelVeilingGlare,
           (p.p[0][0] = 0.75f, p.p[1][0] = 0.5f, flatCurve(&p, 2), combo(&p, 3), kernelRows(&p, 187)))
SUMS_BENCH(ChromaticAberration, MP_calcPixelChromaticAberration,
           (p.p[0][0] = 0.4f, p.p[1][0] = 0.5f, combo(&p, 2), kernelRows(&p, 6)))
SUMS_BENCH(Enhance, MP_calcPixelEnhance,
           (radius(&p, 0.7f), p.p[1][0] = 0.6f, p.p[2][0] = 0.1f, flatCurve(&p, 3), combo(&p, 4)))
SUMS_BENCH(ArtworkEnhance, MP_calcPixelArtworkEnhance, (radius(&p, 0.5f), p.p[1][0] = 0.5f, combo(&p, 2)))

}  // namespace

BENCHMARK_MAIN();
