// Oil painting and pencil drawings at their catalogue defaults beside the copy baseline.
#include <algorithm>

#include "../filter_bench.h"

namespace {

using namespace filterbench;

FILTER_BENCH_COPY_BASELINE()

void oil(Params* p, float radius) {
    p->p[0][0] = radius;
    combo(p, 1);
    MP_CalcCircularKernelRows(
        std::max((int)((float)(int)(radius * 500.0f * p->previewscalingfactor) * p->unit_kernel_multiplier), 1), p);
}
void pencil(Params* p) {
    p->p[0][0] = 0.75f;
    p->p[1][0] = 0.5f;
    flatCurve(p, 2);
    combo(p, 3);
    MP_CalcCircularKernelRows(std::max((int)((float)(int)(25.0f * p->previewscalingfactor) * p->unit_kernel_multiplier), 1),
                              p);
}

// Radius 0.25 (62 px at full size, sampled on the loop-step lattice) and 0.01 (2 px, the peer's
// "-paint 4" neighbourhood).
FILTER_BENCH_TEXTURED(Oilpaint, MP_calcPixelOilpaint, oil(&p, 0.25f), nullptr)
FILTER_BENCH_TEXTURED(OilpaintSmall, MP_calcPixelOilpaint, oil(&p, 0.01f), nullptr)
FILTER_BENCH_TEXTURED(PencilPaint, MP_calcPixelPencilPaint, pencil(&p), nullptr)
FILTER_BENCH_TEXTURED(ColorPencilPaint, MP_calcPixelColorPencilPaint, pencil(&p), nullptr)

// Region painting at the catalogue defaults: the region growing runs on one thread (seeds in
// ring order, each fill depends on the labels of all before it); only the mean pass is banded.
void regionPaint(Params* p) {
    p->p[0][0] = 0.5f;
    p->p[1][0] = 0.5f;
    combo(p, 2);
}
// Comic style at its defaults (radius 0.5: 12 px at full size, every second row and column).
void comic(Params* p) {
    p->p[0][0] = 0.5f;
    p->p[1][0] = 0.2f;
    p->p[2][0] = 0.15f;
    p->p[3][0] = 0.48f;
    p->p[4][2] = p->p[4][3] = p->p[4][4] = 0.01f;
    combo(p, 5);
    MP_CalcCircularKernelRows(
        std::max((int)((float)(int)(0.5f * 50.0f * p->previewscalingfactor) * p->unit_kernel_multiplier), 1), p);
}
FILTER_BENCH_TEXTURED(Painting, MP_calcPixelPainting, regionPaint(&p), nullptr)
FILTER_BENCH_TEXTURED(ComicPaint, MP_calcPixelComicPaint, comic(&p), nullptr)

// Chalk at its defaults, with a 512 x 512 paper in slot 510.
void chalk(Params* p) {
    p->p[1][0] = 0.75f;
    p->p[2][0] = 0.5f;
    p->p[3][0] = 1.0f;
    p->p[5][2] = 0.05f;
    p->p[5][3] = 0.25f;
    p->p[5][4] = 0.2f;
    combo(p, 6);
}
void paper() { noiseTexture(510, 512, 512, 3); }
// The engine may already run at this thread count (no restart, no refill): fill the paper here too.
FILTER_BENCH_TEXTURED(ChalkPaint, MP_calcPixelChalkPaint, (chalk(&p), paper()), paper)

}  // namespace

BENCHMARK_MAIN();
