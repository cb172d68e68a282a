// Sharpen and sub-sharpen at their defaults beside the buffer copy.
#include "../filter_bench.h"

namespace filterbench {
FILTER_BENCH_COPY_BASELINE()
FILTER_BENCH(Sharpen, MP_calcPixelSharpen, (p.p[0][0] = 0.5f, flatCurve(&p, 1), combo(&p, 2)))
FILTER_BENCH(SubSharpen, MP_calcPixelSubSharpen, (p.p[0][0] = 0.5f, p.p[1][0] = 0.5f))
}  // namespace filterbench

BENCHMARK_MAIN();
