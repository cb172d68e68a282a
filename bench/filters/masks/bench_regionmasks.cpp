// Texture, geometric and colour-region mask operators at their defaults beside the copy of the
// same buffer, at 24 MP and 2 MP, on one and on all threads.
#include "../filter_bench.h"
#include "filters/masks/mp_regionmasks.h"

namespace {
using namespace filterbench;

Params regionDefaults(int kind) {
    Params p = base();
    p.p[0][0] = 0.5f;
    if (kind == 0) {  // texture: "Maske glätten" 0.10, "Luminanz addieren" 0.50
        p.p[1][0] = 0.1f;
        p.p[2][0] = 0.5f;
    } else if (kind == 1) {  // line band
        p.p[3][0] = 0.1f;
        p.p[3][1] = 0.5f;
        p.p[3][2] = 0.9f;
        p.p[3][3] = 0.5f;
    } else if (kind == 4) {  // slanted line band: no two rows or neighbouring columns alike
        p.p[3][0] = 0.2f;
        p.p[3][1] = 0.1f;
        p.p[3][2] = 0.7f;
        p.p[3][3] = 0.95f;
    } else if (kind == 2) {  // vignette
        p.p[3][0] = p.p[3][1] = 0.5f;
    } else {  // colour regions, horizon in the middle
        p.p[4][0] = p.p[4][1] = 0.5f;
    }
    return p;
}

template <MP_FilterDriver D, int Kind>
void BM_Region(benchmark::State& state) {
    const int s = (int)state.range(0);
    MP_AllocMaskCache(kSizes[s].w, kSizes[s].h, 1);
    run(state, D, regionDefaults(Kind));
}

BENCHMARK(BM_CopyRGB48)->FILTER_BENCH_ARGS;
BENCHMARK(BM_Region<MP_calcPixelMaskDetail, 0>)->FILTER_BENCH_ARGS;
BENCHMARK(BM_Region<MP_calcPixelMaskNonDetail, 0>)->FILTER_BENCH_ARGS;
BENCHMARK(BM_Region<MP_calcPixelMaskArtifacts, 0>)->FILTER_BENCH_ARGS;
BENCHMARK(BM_Region<MP_calcPixelMaskGradient, 1>)->FILTER_BENCH_ARGS;
BENCHMARK(BM_Region<MP_calcPixelMaskGradient, 4>)->FILTER_BENCH_ARGS;
BENCHMARK(BM_Region<MP_calcPixelMaskVignette, 2>)->FILTER_BENCH_ARGS;
BENCHMARK(BM_Region<MP_calcPixelMaskSkin, 3>)->FILTER_BENCH_ARGS;
BENCHMARK(BM_Region<MP_calcPixelMaskSky, 3>)->FILTER_BENCH_ARGS;
BENCHMARK(BM_Region<MP_calcPixelMaskGrass, 3>)->FILTER_BENCH_ARGS;

}  // namespace

BENCHMARK_MAIN();
