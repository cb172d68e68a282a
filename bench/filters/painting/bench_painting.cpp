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

}  // namespace

BENCHMARK_MAIN();
