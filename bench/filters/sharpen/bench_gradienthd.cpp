// Gradient-domain HD sharpen and soften at their defaults beside the buffer copy: a contour pass
// over a window of radius 3, the local contrast (radius 25) and the mix.
#include "../filter_bench.h"

namespace filterbench {
FILTER_BENCH_COPY_BASELINE()
FILTER_BENCH(GradientHDSharpen, MP_calcPixelGradientHDSharpen,
             (p.p[0][0] = 0.125f, p.p[1][0] = 0.5f, p.p[2][0] = 0.75f, p.p[3][0] = 0.223f, flatCurve(&p, 4),
              combo(&p, 5), kernelRows(&p, 3)))
FILTER_BENCH(GradientSoften, MP_calcPixelGradientSoften,
             (p.p[0][0] = 0.125f, p.p[1][0] = 0.5f, p.p[2][0] = 0.75f, p.p[3][0] = 0.223f, flatCurve(&p, 4),
              combo(&p, 5), kernelRows(&p, 3)))
}  // namespace filterbench

BENCHMARK_MAIN();
