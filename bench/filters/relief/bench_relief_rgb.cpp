// Colour reliefs (paper, metal, wave, puzzle) and the stone overlay, with synthetic textures of
// the library's sizes, beside the copy baseline.
#include "../filter_bench.h"

namespace {

using namespace filterbench;

FILTER_BENCH_COPY_BASELINE()

void textures() {
    noiseTexture(18, 512, 512, 3);
    noiseTexture(25, 512, 512, 3);
    // The one texture here that is not square: swapping the two sizes would keep the pixel count
    // but change the row length.
    noiseTexture(33, 1024, 768, 3);
    noiseTexture(200, 512, 512, 3);
    noiseTexture(400, 1024, 1024, 3);
}

void paper(Params* p) {
    p->p[1][0] = 0.1f;
    p->p[2][0] = 0.5f;
    // Columns 2 to 4 get the same value; columns 0 and 1 of this row are left as they came in.
    p->p[3][2] = p->p[3][3] = p->p[3][4] = 1.0f;
    combo(p, 4);
}
void metal(Params* p) {
    p->p[1][0] = 0.1f;
    p->p[2][0] = 0.5f;
    p->p[3][0] = 0.25f;
    // Row 4 holds a pair, so combo moves on to row 5, one further than in the paper and wave
    // setups.
    p->p[4][0] = 0.75f, p->p[4][1] = 0.25f;
    combo(p, 5);
}
void wave(Params* p) {
    p->p[1][0] = 0.5f;
    p->p[2][0] = 0.5f;
    p->p[3][0] = 0.75f, p->p[3][1] = 0.25f;
    combo(p, 4);
}
void puzzle(Params* p) {
    // Rows 0 and 1 stay untouched, while the other setups start writing at row 1.
    p->p[2][0] = 0.5f;
    p->p[3][0] = 0.9f, p->p[3][1] = 0.1f;
    combo(p, 4);
}
void stone(Params* p) {
    p->p[1][0] = 0.25f;
    p->p[2][0] = 0.5f;
    p->p[3][0] = 0.25f;
    p->p[4][0] = 0.3f;
    p->p[5][0] = p->p[5][1] = 0.5f;
    combo(p, 6);
}

FILTER_BENCH_TEXTURED(StructurePaper, MP_calcPixelStructurePaper, paper(&p), textures)
FILTER_BENCH_TEXTURED(StructureMetal, MP_calcPixelStructureMetal, metal(&p), textures)
FILTER_BENCH_TEXTURED(StructureWave, MP_calcPixelStructureWave, wave(&p), textures)
FILTER_BENCH_TEXTURED(StructurePuzzle, MP_calcPixelStructurePuzzle, puzzle(&p), textures)
FILTER_BENCH_TEXTURED(StructureStone, MP_calcPixelStructureStone, stone(&p), textures)

}  // namespace

BENCHMARK_MAIN();
