// The grain kernels at their defaults beside the buffer copy (film grain with a synthetic
// texture in slot 900).
#include <cstdlib>

#include "../filter_bench.h"

namespace filterbench {
FILTER_BENCH_COPY_BASELINE()
void grainTexture() {
    if (MP_GetTexturePixels(900)) return;
    u16* px = static_cast<u16*>(std::malloc(64 * 64 * 6));
    for (int i = 0; i < 64 * 64 * 3; ++i) px[i] = (u16)((i * 2654435761u) >> 16);
    MP_SetTexture(900, 64, 64, px, 6);
}
void fractal(Params* p) { p->p[0][0] = 0.125f, p->p[1][0] = 0.5f, p->p[2][0] = 0.5125f, flatCurve(p, 3), combo(p, 4); }
void film(benchmark::State& state, Params* p) {
    // The engine start clears the texture slots: start first, then fill the slot.
    start(state.range(1) == 1 ? 1 : QThread::idealThreadCount());
    grainTexture();
    p->p[0][0] = 0.0f, p->p[1][0] = 0.125f, p->p[2][0] = 0.251f, p->p[3][0] = 0.5f;
    flatCurve(p, 4);
    p->p[5][2] = p->p[5][3] = p->p[5][4] = 1.0f;
    combo(p, 6);
}
FILTER_BENCH(AddGrain, MP_calcPixelAddGrain, (p.p[0][0] = 0.5f, p.p[1][0] = 0.1f, flatCurve(&p, 2), combo(&p, 3)))
FILTER_BENCH(FractalGrain, MP_calcPixelFractalGrain, fractal(&p))
FILTER_BENCH(FractalHSVGrain, MP_calcPixelFractalHSVGrain, fractal(&p))
FILTER_BENCH(FractalHSLGrain, MP_calcPixelFractalHSLGrain, fractal(&p))
FILTER_BENCH(AnalogGrain, MP_calcPixelAnalogGrain, film(state, &p))
FILTER_BENCH(AnalogHSVGrain, MP_calcPixelAnalogHSVGrain, film(state, &p))
FILTER_BENCH(AnalogHSLGrain, MP_calcPixelAnalogHSLGrain, film(state, &p))
}  // namespace filterbench

BENCHMARK_MAIN();
