// Luminance contrast at its defaults beside the buffer copy (it filters the destination's
// contents in place; the timing does not depend on them).
#include "../filter_bench.h"

namespace filterbench {
FILTER_BENCH_COPY_BASELINE()
FILTER_BENCH(LuminanceContrast, MP_calcPixelLuminanceContrast,
             (p.p[0][0] = 0.5f, p.p[1][0] = 0.5f, p.p[2][0] = 0.5f, flatCurve(&p, 3), combo(&p, 4)))
}  // namespace filterbench

BENCHMARK_MAIN();
