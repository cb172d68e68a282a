// Percentile adjustment (a histogram on the driver's thread, then a point pass) and the tonal
// range adjustment at their defaults beside the buffer copy.
#include "../filter_bench.h"

namespace filterbench {
FILTER_BENCH_COPY_BASELINE()
FILTER_BENCH(Percentile, MP_calcPixelpercentbwpoint,
             (p.p[0][0] = 0.0f, p.p[1][0] = 0.5f, p.p[2][0] = 1.0f, combo(&p, 3)))
FILTER_BENCH(AdjustLuminance, MP_calcPixelAdjustLuminance,
             (p.p[0][0] = 0.112f, p.p[1][0] = 0.223f, p.p[2][0] = 0.334f, p.p[3][0] = 0.445f, p.p[4][0] = 0.556f,
              p.p[5][0] = 0.667f, p.p[6][0] = 0.778f, p.p[7][0] = 0.889f, combo(&p, 8)))
}  // namespace filterbench

BENCHMARK_MAIN();
