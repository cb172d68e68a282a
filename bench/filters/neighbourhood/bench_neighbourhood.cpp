// Erosion, dilation, Doppler, artefact reduction and dithering at their defaults beside the
// buffer copy. Samples a pixel: erosion and dilation 9 per pass (the default radius 1.0 runs one
// full pass; the second, at strength 0, is a copy); Doppler (2q + 1)^2, 49 at the default q = 3;
// artefact reduction 1 + 9 + 49 + 64 = 123 at the default spread 3 (at most 507), then its
// sequential error diffusion; dithering is sequential by its algorithm (one thread whatever the
// thread count).
#include "../filter_bench.h"

namespace filterbench {
FILTER_BENCH_COPY_BASELINE()

void morphSetup(Params* p) {
    p->p[0][0] = 0.1f;
    p->p[1][0] = 0.75f;
    flatCurve(p, 2);
    combo(p, 3);
}
void dopplerSetup(Params* p) {
    p->p[0][0] = 0.223f;
    p->p[1][0] = 0.3f;
    flatCurve(p, 2);
    combo(p, 3);
}
void artifactSetup(Params* p) {
    p->p[0][0] = 0.3f;
    p->p[1][0] = 0.3f;
    p->p[2][0] = 0.0f;
    combo(p, 3);
}
void ditherSetup(Params* p) {
    p->p[0][0] = 0.5f;
    combo(p, 1);
}
FILTER_BENCH(Erode, MP_calcPixelErode, morphSetup(&p))
FILTER_BENCH(Dilate, MP_calcPixelDilate, morphSetup(&p))

// Samples a full-size pixel as counters: "spp", and "s/sample" the run's time over all samples
// of the image.
void neighbourhoodSampleCounters(benchmark::State& state, double spp) {
    const int s = (int)state.range(0);
    state.counters["spp"] = spp;
    state.counters["s/sample"] =
        benchmark::Counter((double)kSizes[s].w * kSizes[s].h * spp,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// Mean neighbours a pixel of the Doppler window (2q + 1)^2, q = trunc(p x 9 + 1.01), cut at the
// image's edges: the rows in range times the columns in range, summed over the image.
double dopplerSamplesPerPixel(const Params& p, int width, int height) {
    const int q = (int)(p.p[0][0] * 9.0f + 1.01f);
    const auto inRange = [q](int n) {
        double sum = 0.0;
        for (int i = 0; i < n; ++i) sum += std::min(n - 1, i + q) - std::max(0, i - q) + 1;
        return sum;
    };
    return inRange(width) * inRange(height) / ((double)width * height);
}
// Samples a pixel of the artefact reduction's smoothing: per level k = 0..s the square of half
// width 2^k - 1 taken every step-th pixel (step 1 under 4, 2 under 8, ..), levels up to 2^s;
// edges repeat their pixels, so every pixel takes the same count.
double artefactSamplesPerPixel(const Params& p, int width) {
    const int s = std::clamp((int)(p.p[1][0] * 8.0f + 1.0f), 1, 9);
    double n = 0.0;
    for (int k = 0; k <= s; ++k) {
        const int r = (1 << k) - 1;
        if (r > (1 << s) || r >= width) break;
        int d = 1;
        while (d < 256 && r >= 4 * d) d *= 2;
        const int side = (2 * r) / d + 1;
        n += side * side;
    }
    return n;
}
void BM_Doppler(benchmark::State& state) {
    Params p = base();
    dopplerSetup(&p);
    run(state, MP_calcPixelDoppler, p);
    const Size z = kSizes[state.range(0)];
    neighbourhoodSampleCounters(state, dopplerSamplesPerPixel(p, z.w, z.h));
}
// The sequential error diffusion that follows is not counted (see DitherFS for its cost).
void BM_RemoveArtifacts(benchmark::State& state) {
    Params p = base();
    artifactSetup(&p);
    run(state, MP_calcPixelRemoveArtifacts, p);
    neighbourhoodSampleCounters(state, artefactSamplesPerPixel(p, kSizes[state.range(0)].w));
}
BENCHMARK(BM_Doppler)->FILTER_BENCH_ARGS;
BENCHMARK(BM_RemoveArtifacts)->FILTER_BENCH_ARGS;
FILTER_BENCH(DitherFS, MP_calcPixelDitherFS, ditherSetup(&p))
}  // namespace filterbench

BENCHMARK_MAIN();
