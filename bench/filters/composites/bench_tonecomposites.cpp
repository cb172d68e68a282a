// Tone calibration, brightness flattening and histogram equalisation at their defaults beside
// the buffer copy. The composites run their sub-filters (two tone curves; colour intensity and
// soft detail; one tone curve) and an intermediate image.
#include "../filter_bench.h"

namespace filterbench {
FILTER_BENCH_COPY_BASELINE()
FILTER_BENCH(ToneCalibrate, MP_calcPixelToneCalibrate,
             (p.p[0][0] = 0.7f, p.p[1][0] = 0.5f, p.p[2][0] = 0.4f, p.p[3][0] = 0.5f, p.p[4][0] = 0.5f,
              p.p[6][2] = p.p[6][3] = p.p[6][4] = 0.5f, combo(&p, 7)))
FILTER_BENCH(FlattenLuminance, MP_calcPixelFlattenLuminance,
             (p.p[0][0] = 0.75f, p.p[1][0] = 0.2f, p.p[2][0] = 0.5f, p.p[3][2] = p.p[3][3] = p.p[3][4] = 0.15f,
              combo(&p, 4)))
FILTER_BENCH(HistogramEqualize, MP_calcPixelHistogramEqualize, (p.p[0][0] = 0.5f, combo(&p, 1)))
}  // namespace filterbench

BENCHMARK_MAIN();
