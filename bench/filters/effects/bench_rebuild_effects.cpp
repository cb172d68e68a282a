// Effects that rebuild the picture from coarse elements (abstract painting, cube mosaic, the
// bubble effects and polygonise) at their catalogue defaults on 24 MP and 2 MP images, on one
// thread and on all threads, beside a multi-threaded copy of the same buffer (MP_MT_CopyRGB48).
// Textures are synthetic noise of the catalogue textures' sizes.
//
// Arguments of each run: image (0 = 24 MP, 1 = 2 MP), threads (1 or 0 = all).
#include "../filter_bench.h"

namespace {

using namespace filterbench;

void cubeTexture() { noiseTexture(3, 512, 512, 6); }
void bubbleTextures() {
    for (int slot = 40; slot < 46; ++slot) noiseTexture(slot, 128, 128, 6);
}
void sprites(Params* p, float size, float intensity, float emitter) {
    p->p[0][0] = 0.495f;
    p->p[1][0] = size;
    p->p[2][0] = intensity;
    p->p[3][0] = emitter;
    p->p[4][0] = 0.5f, p->p[4][1] = 0.5f;
    combo(p, 5);
}

}  // namespace

FILTER_BENCH_COPY_BASELINE()
FILTER_BENCH(Pointilize, MP_calcPixelPointilize, (p.p[0][0] = 0.505f, p.p[1][0] = 0.0f, combo(&p, 2)))
FILTER_BENCH_TEXTURED(Cubify, MP_calcPixelCubify,
                      (p.p[0][0] = 0.43f, p.p[1][0] = 0.0f, p.p[2][0] = 0.125f, flatCurve(&p, 3), combo(&p, 4)),
                      cubeTexture)
FILTER_BENCH(Bubble, MP_calcPixelBubble,
             (p.p[0][0] = 0.25f, p.p[1][0] = 0.5f, p.p[2][0] = 0.65f, p.p[2][1] = 0.35f, combo(&p, 3)))
FILTER_BENCH_TEXTURED(AirBubbles, MP_calcPixelAirBubbles, sprites(&p, 0.495f, 0.3f, 0.1f), bubbleTextures)
FILTER_BENCH_TEXTURED(SoapBubbles, MP_calcPixelSoapBubbles, sprites(&p, 0.8f, 0.5f, 0.85f), bubbleTextures)
// Polygonise at its defaults (relief on), and at Feinheit 1 with Auflösen 0.1: about 80000
// triangles compared pairwise in the merge (few iterations).
void polygonize(Params* p, float fine, float dissolve) {
    p->p[0][0] = 0.0f;
    p->p[1][0] = fine;
    p->p[2][0] = 0.5f;
    p->p[3][0] = 0.0f;
    p->p[4][0] = 0.25f;
    p->p[6][0] = dissolve;
    p->p[7][2] = p->p[7][3] = p->p[7][4] = 0.1f;
    combo(p, 8);
    kernelRows(p, 1);
}
FILTER_BENCH(Polygonize, MP_calcPixelPolygonize, polygonize(&p, 0.505f, 0.0f))
void BM_PolygonizeFineMerge(benchmark::State& state) {
    Params p = filterbench::base();
    polygonize(&p, 1.0f, 0.1f);
    filterbench::run(state, MP_calcPixelPolygonize, p);
}
BENCHMARK(BM_PolygonizeFineMerge)->FILTER_BENCH_ARGS->Iterations(2);
BENCHMARK_MAIN();
