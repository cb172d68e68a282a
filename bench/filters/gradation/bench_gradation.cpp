// The four tone curves beside the buffer copy (at most twice the copy), and per-channel curves of
// their own.
#include "../filter_bench.h"

namespace filterbench {
FILTER_BENCH_COPY_BASELINE()
void curves(Params* p, int n) {
    for (int s = 0; s < n; ++s)
        for (int k = 0; k < 6; ++k) p->p[s][2 * k] = 0.2f * (float)k, p->p[s][2 * k + 1] = 0.2f * (float)k;
    for (int s = 0; s < n; ++s) p->p[s][5] = 0.5f;
}
FILTER_BENCH(GradationLagrange, MP_calcPixelGradationLagrange, (curves(&p, 1), combo(&p, 1)))
FILTER_BENCH(LogGradationLagrange, MP_calcPixelLogGradationLagrange, (curves(&p, 1), combo(&p, 1)))
FILTER_BENCH(ColorGradation, MP_calcPixelColorGradation, (curves(&p, 3), combo(&p, 3)))
FILTER_BENCH(LogColorGradation, MP_calcPixelLogColorGradation, (curves(&p, 3), combo(&p, 3)))
// Per-channel curves that differ (the three gain tables of their own).
FILTER_BENCH(ColorGradationOwnCurves, MP_calcPixelColorGradation,
             (curves(&p, 3), p.p[1][5] = 0.45f, p.p[2][5] = 0.55f, combo(&p, 3)))
}  // namespace filterbench

BENCHMARK_MAIN();
