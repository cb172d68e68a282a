// Texture reliefs and the micro-structure (synthetic 512 x 512 textures) beside the copy
// baseline.
#include "../filter_bench.h"

namespace {

using namespace filterbench;

FILTER_BENCH_COPY_BASELINE()

void textures() {
    // One fill serves all four benchmarks below, so it covers ten slots: 4, 11 and 46 here, then
    // 1000 to 1006.
    for (int s : {4, 11, 46}) noiseTexture(s, 512, 512, 3);
    for (int k = 0; k < 7; ++k) noiseTexture(1000 + k, 512, 512, 3);
}

void relief(Params* p) {
    p->p[1][0] = 0.1f;
    p->p[2][0] = 0.5f;
    p->p[3][0] = 0.25f;
    combo(p, 4);
}
void micro(Params* p) {
    p->p[1][0] = 0.5f;
    // Rows 2 to 8 repeat the value of row 1, which makes 9 the next free row for combo; the index
    // must move if a row is added.
    for (int k = 2; k <= 8; ++k) p->p[k][0] = 0.5f;
    combo(p, 9);
}

FILTER_BENCH_TEXTURED(StructureCloth, MP_calcPixelStructureCloth, relief(&p), textures)
FILTER_BENCH_TEXTURED(StructureLinen, MP_calcPixelStructureLinen, relief(&p), textures)
FILTER_BENCH_TEXTURED(StructureCrack, MP_calcPixelStructureCrack, relief(&p), textures)
FILTER_BENCH_TEXTURED(AddMicroStructure, MP_calcPixelAddMicroStructure, micro(&p), textures)

}  // namespace

BENCHMARK_MAIN();
