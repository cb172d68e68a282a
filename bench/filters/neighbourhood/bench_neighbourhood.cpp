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
FILTER_BENCH(Doppler, MP_calcPixelDoppler, dopplerSetup(&p))
FILTER_BENCH(RemoveArtifacts, MP_calcPixelRemoveArtifacts, artifactSetup(&p))
FILTER_BENCH(DitherFS, MP_calcPixelDitherFS, ditherSetup(&p))
}  // namespace filterbench

BENCHMARK_MAIN();
