// The composite filters at their defaults beside the buffer copy.
#include "../filter_bench.h"

namespace filterbench {
FILTER_BENCH_COPY_BASELINE()
void bw(Params* p) {
    // Sets all eight sliders to 0.5 first; slot 0 is then replaced by 0.7, so the loop must stay
    // ahead of that line.
    for (int i = 0; i < 8; ++i) p->p[i][0] = 0.5f;
    p->p[0][0] = 0.7f;
    combo(p, 8);
}
// Each setup writes only the slots it names: DynamicLuminance sets slot 0 and passes 2 to combo,
// so slot 1 keeps its earlier value.
FILTER_BENCH(WeighedBW, MP_calcPixelWeighedBW, (p.p[0][0] = 0.0f, combo(&p, 1)))
FILTER_BENCH(HalfWeighedBW, MP_calcPixelHalfWeighedBW, (p.p[0][0] = 0.0f, combo(&p, 1)))
FILTER_BENCH(ReduceFog, MP_calcPixelReduceFog, (p.p[0][0] = 0.5f, combo(&p, 1)))
FILTER_BENCH(AutoRGBTransform, MP_calcPixelAutoRGBTransform, (p.p[0][0] = 0.15f, p.p[1][0] = 0.5f, combo(&p, 2)))
FILTER_BENCH(DynamicLuminance, MP_calcPixelDynamicLuminance, (p.p[0][0] = 0.7f, combo(&p, 2)))
FILTER_BENCH(DoubleDynamicLuminance, MP_calcPixelDoubleDynamicLuminance, (p.p[0][0] = 0.7f, combo(&p, 2)))
FILTER_BENCH(Pastell, MP_calcPixelPastell, (p.p[0][0] = 0.75f, p.p[1][0] = p.p[2][0] = 0.5f, combo(&p, 3)))
FILTER_BENCH(BWcorrection, MP_calcPixelBWcorrection, bw(&p))
}  // namespace filterbench

BENCHMARK_MAIN();
