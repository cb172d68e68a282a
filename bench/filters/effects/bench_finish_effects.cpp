// Wax painting, foil, warp rays, halftone, frame, black and white and ageing at their catalogue
// defaults on 24 MP and 2 MP images, on one thread and on all threads, beside a multi-threaded
// copy of the same buffer (MP_MT_CopyRGB48). The ImageMagick peers (shade, lat, ordered dither,
// sepia tone) are timed by peers_finish_effects.sh.
//
// Arguments of each run: image (0 = 24 MP, 1 = 2 MP), threads (1 or 0 = all).
#include "../filter_bench.h"

namespace {

using namespace filterbench;

void waxDefaults(Params* p, float sharp, float lx, float ly) {
    p->p[0][0] = 0.5f;
    p->p[1][0] = sharp;
    p->p[2][0] = lx, p->p[2][1] = ly;
    combo(p, 3);
    kernelRows(p, (int)((float)(int)(0.5f * 50.0f) * 0.5f));
}

}  // namespace

FILTER_BENCH_COPY_BASELINE()
FILTER_BENCH(WaxPaint, MP_calcPixelWaxPaint, waxDefaults(&p, 0.5f, 0.4f, 0.4f))
FILTER_BENCH(Plastics, MP_calcPixelPlastics, waxDefaults(&p, 0.6f, 0.75f, 0.25f))
FILTER_BENCH(Halftone, MP_calcPixelHalftone, (p.p[0][0] = 0.49f, p.p[1][0] = 0.5f, p.p[2][0] = 0.5f, combo(&p, 3)))
FILTER_BENCH(Border, MP_calcPixelBorder,
             (p.p[0][0] = 0.4f, p.p[1][0] = 0.05f, p.p[2][2] = p.p[2][3] = p.p[2][4] = 1.0f, combo(&p, 3)))
FILTER_BENCH(BlackWhite, MP_calcPixelBlackWhite, (radius(&p, 0.5f), p.p[1][0] = 0.5f, flatCurve(&p, 2), combo(&p, 3)))
FILTER_BENCH(Aging, MP_calcPixelAging,
             (p.p[0][0] = 0.5f, p.p[1][0] = 0.5f, p.p[2][2] = 0.7f, p.p[2][3] = 0.5f, p.p[2][4] = 0.2f, combo(&p, 3)))
// The warp averages up to 10 x ray length samples a pixel (2510 at the default length): one run
// at 24 MP takes long, so each configuration runs a few iterations only.
void BM_Warp(benchmark::State& state) {
    Params p = filterbench::base();
    p.p[0][0] = 0.5f, p.p[1][0] = 0.8f, p.p[2][0] = 0.5f, p.p[2][1] = 0.5f;
    flatCurve(&p, 3);
    combo(&p, 4);
    filterbench::run(state, MP_calcPixelWarp, p);
}
BENCHMARK(BM_Warp)->FILTER_BENCH_ARGS->Iterations(2);
BENCHMARK_MAIN();
