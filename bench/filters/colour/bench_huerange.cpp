// Hue range shift and exposure and the key-colour looks at their defaults beside the buffer
// copy (point filters: at most about twice the copy).
#include "../filter_bench.h"

namespace filterbench {
FILTER_BENCH_COPY_BASELINE()
FILTER_BENCH(HueShift, MP_calcPixelHueShift,
             (p.p[0][0] = 0.6f, p.p[1][0] = 0.5f, p.p[2][0] = 0.4f, p.p[3][0] = 0.5f, p.p[4][0] = 0.7f,
              p.p[5][0] = 0.5f, combo(&p, 6)))
FILTER_BENCH(HueExpose, MP_calcPixelHueExpose,
             (p.p[0][0] = 0.6f, p.p[1][0] = 0.5f, p.p[2][0] = 0.4f, p.p[3][0] = 0.5f, p.p[4][0] = 0.7f,
              p.p[5][0] = 0.5f, combo(&p, 6)))
FILTER_BENCH(SinCity, MP_calcPixelSinCity,
             (flatCurve(&p, 0), p.p[0][1] = 0.0f, p.p[0][11] = 1.0f, p.p[1][2] = 0.43f, p.p[1][3] = 0.2f,
              p.p[1][4] = 0.2f, combo(&p, 2)))
FILTER_BENCH(InvSinCity, MP_calcPixelInvSinCity,
             (flatCurve(&p, 0), p.p[0][1] = 0.0f, p.p[0][11] = 1.0f, p.p[1][2] = 0.43f, p.p[1][3] = 0.2f,
              p.p[1][4] = 0.2f, combo(&p, 2)))
}  // namespace filterbench

BENCHMARK_MAIN();
