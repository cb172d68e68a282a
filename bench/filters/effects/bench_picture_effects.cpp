// The picture effect kernels (flag and motif overlays, Mandelbrot, retro palette, under-water
// tint, kaleidoscope, ornament, photo and theme mosaics) at their catalogue defaults on 24 MP and
// 2 MP images, on one thread and on all threads, beside the copy of the same buffer.
//
// Arguments of each run: image (0 = 24 MP, 1 = 2 MP), threads (1 or all).
#include <benchmark/benchmark.h>

#include "../filter_bench.h"
#include "mp_engine.h"

namespace {

// Pictures of the sizes the texture library loads, in the slots the defaults read.
void pictureTextures() {
    filterbench::noiseTexture(360, 1024, 768, 6);
    filterbench::noiseTexture(420, 1024, 768, 6);
    filterbench::noiseTexture(480, 1024, 1024, 6);
    filterbench::noiseTexture(540, 384, 384, 6);
}
// The pictures for a run at the thread count already started (a restart refills them itself).
void ensurePictures() {
    if (!MP_GetTexturePixels(540)) pictureTextures();
}

}  // namespace

FILTER_BENCH_COPY_BASELINE()
FILTER_BENCH_TEXTURED(Flags, MP_calcPixelFlags, (p.p[1][0] = 0.25f, filterbench::combo(&p, 2), ensurePictures()), pictureTextures)
FILTER_BENCH_TEXTURED(Motiv, MP_calcPixelMotiv, (p.p[1][0] = 0.25f, filterbench::combo(&p, 2), ensurePictures()), pictureTextures)
FILTER_BENCH_TEXTURED(HWMotiv, MP_calcPixelHWMotiv, (p.p[1][0] = 0.25f, filterbench::combo(&p, 2), ensurePictures()), pictureTextures)
FILTER_BENCH(Mandelbrot, MP_calcPixelMandelbrot,
             (p.p[0][0] = 0.0241f, p.p[2][0] = 0.25f, p.p[3][0] = 0.25f, p.p[4][0] = 0.5f, p.p[6][0] = 0.5f,
              p.p[6][1] = 0.5f, p.p[7][2] = 0.5f, p.p[7][3] = 0.7f, p.p[7][4] = 0.7f, filterbench::combo(&p, 8)))
FILTER_BENCH(C64, MP_calcPixelC64, (p.p[0][0] = 0.2222f, filterbench::combo(&p, 1)))
FILTER_BENCH(UnderWater, MP_calcPixelUnderWater, (p.p[0][0] = 0.3f, filterbench::combo(&p, 1)))
FILTER_BENCH(Kaleidoskop, MP_calcPixelKaleidoskop,
             (p.p[0][0] = 0.25f, p.p[1][0] = 0.5f, p.p[3][0] = 0.5f, p.p[4][0] = 0.5f, p.p[4][1] = 0.5f,
              filterbench::combo(&p, 5)))
FILTER_BENCH(Ornament, MP_calcPixelOrnament,
             (p.p[0][0] = 0.5f, p.p[1][0] = 0.4f, p.p[2][0] = 0.35f, p.p[3][0] = 0.75f, p.p[4][0] = 0.5f,
              p.p[5][0] = 0.5f, p.p[6][0] = 0.5f, p.p[7][2] = 1.0f, p.p[7][3] = 1.0f, p.p[7][4] = 1.0f,
              filterbench::combo(&p, 8)))
FILTER_BENCH(FotoMosaik, MP_calcPixelFotoMosaik,
             (p.p[0][0] = 0.75f, p.p[1][0] = 0.56f, p.p[2][0] = 0.5f, filterbench::combo(&p, 3)))
FILTER_BENCH_TEXTURED(ThemeMosaik, MP_calcPixelThemeMosaik,
                      (p.p[0][0] = 0.0f, p.p[1][0] = 0.75f, p.p[2][0] = 0.5f, filterbench::combo(&p, 3), ensurePictures()), pictureTextures)
BENCHMARK_MAIN();
