// Baroque painting at its catalogue defaults on 24 MP and 2 MP images, on one thread and on all
// threads, beside a multi-threaded copy of the same buffer (MP_MT_CopyRGB48).
#include "../filter_bench.h"

FILTER_BENCH_COPY_BASELINE()
FILTER_BENCH(Oelbild, MP_calcPixelOelbild,
             (p.p[0][0] = 0.2f, p.p[1][0] = 0.5f, p.p[2][0] = 0.3f, p.p[3][0] = 0.2f, p.p[3][1] = 0.2f, filterbench::combo(&p, 4),
              filterbench::kernelRows(&p, (int)((float)(int)(0.2f * 50.0f) * 0.5f))))
BENCHMARK_MAIN();
