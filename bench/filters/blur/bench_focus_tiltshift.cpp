// Focus and tilt shift at their defaults beside the buffer copy, and over the radius at 2 MP.
// The loop step grows with the radius (step = 1 + r / 8 at the usual loop-step multiplier 8), so
// both visit about (2 x 8)^2 = 256 samples a pixel whatever the radius (focus: r 168, step 24 at
// its default: 15 rows of 16 columns) and their time levels off; tilt shift reads two prefix
// entries a kernel row instead of the row's samples.
#include "../filter_bench.h"

namespace filterbench {
FILTER_BENCH_COPY_BASELINE()

void focusSetup(Params* p, float r) {
    radius(p, r);
    p->p[1][0] = 0.5f;
    p->p[2][0] = p->p[2][1] = 0.5f;
    combo(p, 3);
}
void tiltShiftSetup(Params* p, float r) {
    radius(p, r);
    p->p[1][0] = 0.5f;
    p->p[2][0] = 0.5f;
    p->p[3][0] = 0.1f, p->p[3][1] = 0.4f, p->p[3][2] = 0.9f, p->p[3][3] = 0.6f;
    combo(p, 4);
}
FILTER_BENCH(Focus, MP_calcPixelFocus, focusSetup(&p, 0.75f))
FILTER_BENCH(TiltShift, MP_calcPixelTiltShift, tiltShiftSetup(&p, 0.35f))

// Radius series at 2 MP (argument 2: the radius slider in percent), 1 and all threads.
void BM_FocusRadius(benchmark::State& state) {
    Params p = base();
    focusSetup(&p, (float)state.range(2) * 0.01f);
    run(state, MP_calcPixelFocus, p);
}
void BM_TiltShiftRadius(benchmark::State& state) {
    Params p = base();
    tiltShiftSetup(&p, (float)state.range(2) * 0.01f);
    run(state, MP_calcPixelTiltShift, p);
}
BENCHMARK(BM_FocusRadius)->ArgsProduct({{1}, {1, 0}, {5, 10, 25, 50, 75, 100}})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TiltShiftRadius)
    ->ArgsProduct({{1}, {1, 0}, {5, 10, 25, 50, 75, 100}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
}  // namespace filterbench

BENCHMARK_MAIN();
