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

}  // namespace

FILTER_BENCH_COPY_BASELINE()
FILTER_BENCH(Pointilize, MP_calcPixelPointilize, (p.p[0][0] = 0.505f, p.p[1][0] = 0.0f, combo(&p, 2)))
FILTER_BENCH_TEXTURED(Cubify, MP_calcPixelCubify,
                      (p.p[0][0] = 0.43f, p.p[1][0] = 0.0f, p.p[2][0] = 0.125f, flatCurve(&p, 3), combo(&p, 4)),
                      cubeTexture)
BENCHMARK_MAIN();
