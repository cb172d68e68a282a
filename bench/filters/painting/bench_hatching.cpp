// Hatching and light drawing beside the copy baseline; the light drawing at two preview scales
// (glow blur radius 30 and 9) shows the blur's cost does not grow with its radius.
#include "../filter_bench.h"

namespace {

using namespace filterbench;

FILTER_BENCH_COPY_BASELINE()

void hatching(Params* p) {
    p->p[0][0] = 0.495f;
    p->p[1][0] = 0.7f;
    p->p[2][0] = 0.28f;
    p->p[3][0] = 0.5f;
    combo(p, 4);
}
void lightPaint(Params* p, float scale) {
    p->p[0][0] = 0.75f;
    p->p[1][0] = 0.25f;
    p->p[2][0] = 0.5f;
    p->p[3][0] = 0.223f;
    combo(p, 5);
    p->previewscalingfactor = scale;
}

FILTER_BENCH(Hatching, MP_calcPixelHatching, hatching(&p))
FILTER_BENCH(LightPaintRadius30, MP_calcPixelLightPaint, lightPaint(&p, 1.0f))
FILTER_BENCH(LightPaintRadius9, MP_calcPixelLightPaint, lightPaint(&p, 0.3f))

}  // namespace

BENCHMARK_MAIN();
