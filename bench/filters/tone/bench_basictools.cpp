// Brightness, contrast and gamma beside the buffer copy (at most twice the copy).
#include "../filter_bench.h"

namespace filterbench {
FILTER_BENCH_COPY_BASELINE()
FILTER_BENCH(BasicTools, MP_calcPixelBasicTools,
             (p.p[0][0] = 0.6f, p.p[1][0] = 0.6f, p.p[2][0] = 0.4f, flatCurve(&p, 3), combo(&p, 4)))
}  // namespace filterbench

BENCHMARK_MAIN();
