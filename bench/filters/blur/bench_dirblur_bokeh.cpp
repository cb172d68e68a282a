// Directional, axis, radial and bokeh blurs and the motion-blur reduction at their defaults
// beside the buffer copy, and the axis blurs over their radius at 2 MP. Samples a pixel: the
// directional blur and sharpen n = a quarter of the line's length (the default line gives 316
// at 24 MP, 91 at 2 MP; at most 500), summed as integer rows; the axis blurs a running box sum
// whatever the radius; the radial blur n = 200 x p = 60 at the default; the bokeh blurs up to
// 64 x 64 kernel samples on the image reduced to 40 % (the disc of the texture set covers about
// 3200 of them).
#include "../filter_bench.h"

namespace filterbench {
FILTER_BENCH_COPY_BASELINE()

void lineSetup(Params* p, float glow, float x1, float y1, float x2, float y2) {
    p->p[0][0] = glow;
    p->p[1][0] = x1, p->p[1][1] = y1, p->p[1][2] = x2, p->p[1][3] = y2;
    flatCurve(p, 2);
    combo(p, 3);
}
void radialSetup(Params* p) {
    p->p[0][0] = 0.3f;
    p->p[1][0] = 0.55f;
    combo(p, 2);
}
void bokehSetup(Params* p, float glow) {
    p->p[0][0] = 0.0f;
    p->p[1][0] = 0.5f;
    p->p[2][0] = 0.5f;
    p->p[3][0] = glow;
    p->p[4][0] = 0.5f;
    p->p[5][0] = 0.5f;
    combo(p, 6);
}
// A disc kernel of radius 28 in a 64 x 64 RGB48 slot, as the texture set's round apertures.
void discKernels() {
    for (int slot : {68, 660}) {
        MP_LoadTexture(slot, 64, 64, 6, 0);
        u16* px = static_cast<u16*>(MP_GetTexturePixels(slot));
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const int dx = x - 32, dy = y - 32;
                const u16 v = dx * dx + dy * dy <= 28 * 28 ? 65535 : 0;
                for (int c = 0; c < 3; ++c) px[(y * 64 + x) * 3 + c] = v;
            }
    }
}

FILTER_BENCH(DirBlur, MP_calcPixelDirBlur, lineSetup(&p, 0.8f, 0.4f, 0.55f, 0.6f, 0.45f))
FILTER_BENCH(DirSharpen, MP_calcPixelDirSharpen, lineSetup(&p, 0.5f, 0.4f, 0.55f, 0.6f, 0.45f))
FILTER_BENCH(HorBlur, MP_calcPixelHorBlur, lineSetup(&p, 0.0f, 0.4f, 0.5f, 0.6f, 0.5f))
FILTER_BENCH(VerBlur, MP_calcPixelVerBlur, lineSetup(&p, 0.0f, 0.5f, 0.4f, 0.5f, 0.6f))
FILTER_BENCH(RadialBlur, MP_calcPixelRadialBlur, radialSetup(&p))
FILTER_BENCH_TEXTURED(BokehBlur, MP_calcPixelBokehBlur, bokehSetup(&p, 0.25f), discKernels)
FILTER_BENCH_TEXTURED(BokehLight, MP_calcPixelBokehLight, bokehSetup(&p, 0.625f), discKernels)

// Axis blurs over the line's length at 2 MP (argument 2: the line's extent in percent of the
// width or height): the time does not grow with the radius.
void BM_HorBlurRadius(benchmark::State& state) {
    Params p = base();
    const float e = (float)state.range(2) * 0.01f;
    lineSetup(&p, 0.0f, 0.5f - e * 0.5f, 0.5f, 0.5f + e * 0.5f, 0.5f);
    run(state, MP_calcPixelHorBlur, p);
}
void BM_VerBlurRadius(benchmark::State& state) {
    Params p = base();
    const float e = (float)state.range(2) * 0.01f;
    lineSetup(&p, 0.0f, 0.5f, 0.5f - e * 0.5f, 0.5f, 0.5f + e * 0.5f);
    run(state, MP_calcPixelVerBlur, p);
}
BENCHMARK(BM_HorBlurRadius)->ArgsProduct({{1}, {0}, {5, 20, 50, 100}})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VerBlurRadius)->ArgsProduct({{1}, {0}, {5, 20, 50, 100}})->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace filterbench

BENCHMARK_MAIN();
