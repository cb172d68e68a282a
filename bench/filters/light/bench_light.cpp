// Vignetting, centre light and the two gradients at their defaults beside the buffer copy (at
// most twice the copy).
#include "../filter_bench.h"

namespace filterbench {
FILTER_BENCH_COPY_BASELINE()
FILTER_BENCH(Vignette, MP_calcPixelVignette,
             (p.p[0][0] = 0.45f, p.p[1][0] = 0.1f, p.p[2][0] = 0.5f, p.p[3][0] = p.p[3][1] = 0.5f,
              p.p[4][2] = p.p[4][3] = p.p[4][4] = 1.0f, combo(&p, 5)))
FILTER_BENCH(CenterLight, MP_calcPixelCenterLight,
             (p.p[0][0] = 0.6f, p.p[1][0] = 0.4f, p.p[2][0] = 0.5f, p.p[3][0] = p.p[3][1] = 0.5f, combo(&p, 4)))
// Centre light with only the centre moved (the edges' slider at the middle leaves the outer zone
// at exponent 1).
FILTER_BENCH(CenterLightCentreOnly, MP_calcPixelCenterLight,
             (p.p[0][0] = 0.6f, p.p[1][0] = 0.5f, p.p[2][0] = 0.5f, p.p[3][0] = p.p[3][1] = 0.5f, combo(&p, 4)))
FILTER_BENCH(TiltColor, MP_calcPixelTiltColor,
             (p.p[0][0] = 0.5f, p.p[1][0] = 0.5f, p.p[2][0] = 0.1f, p.p[2][1] = 0.4f, p.p[2][2] = 0.9f,
              p.p[2][3] = 0.6f, p.p[3][2] = 0.9f, p.p[3][3] = 0.8f, p.p[3][4] = 0.45f, combo(&p, 4)))
FILTER_BENCH(TiltGamma, MP_calcPixelTiltGamma,
             (p.p[0][0] = 0.25f, p.p[1][0] = 0.5f, p.p[2][0] = 0.1f, p.p[2][1] = 1.0f, p.p[2][2] = 0.9f,
              p.p[2][3] = 1.0f, combo(&p, 3)))
// Centre light with the centre near a corner: the far side of the image lies in the outer zone,
// where every pixel has the same exponent.
FILTER_BENCH(CenterLightOffCentre, MP_calcPixelCenterLight,
             (p.p[0][0] = 0.6f, p.p[1][0] = 0.4f, p.p[2][0] = 0.5f, p.p[3][0] = 0.1f, p.p[3][1] = 0.15f, combo(&p, 4)))
}  // namespace filterbench

BENCHMARK_MAIN();
