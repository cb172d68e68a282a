// Light tuner, soft relief and photo reflector at their defaults beside the buffer copy. Each
// pixel walks its neighbourhood of radius r (12 with the usual kernel multiplier 0.5: about 450
// neighbours), so the time grows with r squared.
#include "../filter_bench.h"

namespace filterbench {
FILTER_BENCH_COPY_BASELINE()
FILTER_BENCH(LightTuner, MP_calcPixelLightTuner,
             (p.p[0][0] = 0.5f, p.p[1][0] = 0.5f, p.p[2][0] = p.p[2][1] = 0.4f, combo(&p, 3), kernelRows(&p, 12)))
FILTER_BENCH(SoftRelief, MP_calcPixelSoftRelief,
             (p.p[0][0] = 0.5f, p.p[1][0] = 0.75f, p.p[2][0] = 0.35f, p.p[3][0] = 0.5f, p.p[4][0] = p.p[4][1] = 0.4f,
              p.p[5][2] = 0.47f, p.p[5][3] = 0.33f, p.p[5][4] = 0.16f, combo(&p, 6), kernelRows(&p, 12)))
FILTER_BENCH(AddReflector, MP_calcPixelAddReflector,
             (p.p[0][0] = p.p[0][1] = 0.25f, p.p[1][2] = p.p[1][3] = 0.9f, p.p[1][4] = 0.6f, combo(&p, 2),
              kernelRows(&p, 12)))
}  // namespace filterbench

BENCHMARK_MAIN();
