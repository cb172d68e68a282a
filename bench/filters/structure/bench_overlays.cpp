// Texture and light overlays (vignette, film frame, double exposure, projection, light frame,
// exposure fault, light window, spot, firework) with synthetic textures of the library's sizes,
// beside the copy baseline. The aura variants show the blur's cost does not grow with its radius.
#include "../filter_bench.h"

namespace {

using namespace filterbench;

// Times overlay drivers with fixed settings. Each setter writes one effect's values into the slots
// of the parameter block, and each registration at the end joins a driver, the setter call that
// prepares p, and the shared texture list. A setter touches only its own slots, so the rest keep
// what the block already held. The selection slot is the highest one a setter writes, and a
// masking curve, where there is one, sits directly below it.
FILTER_BENCH_COPY_BASELINE()

void textures() {
    // One list serves every textured benchmark in this namespace, so a driver that reads another
    // texture needs its entry here.
    noiseTexture(240, 320, 320, 3);
    noiseTexture(300, 1024, 1024, 3);
    noiseTexture(281, 768, 768, 3);
    noiseTexture(340, 1024, 1024, 3);
    noiseTexture(630, 1000, 1000, 3);
    noiseTexture(680, 1024, 1024, 3);
    noiseTexture(790, 1000, 1000, 3);
    noiseTexture(740, 600, 600, 3);
    noiseTexture(720, 512, 512, 3);
}

void vignette(Params* p) {
    p->p[1][0] = 0.75f;
    p->p[3][0] = p->p[3][1] = 0.5f;
    combo(p, 4);
}
void film(Params* p) {
    p->p[1][0] = 0.7f;
    combo(p, 2);
}
void doubleExposure(Params* p) {
    p->p[0][0] = 1.0f / 11.0f;
    p->p[1][0] = 0.5f;
    p->p[2][0] = p->p[3][0] = 0.5f;
    p->p[4][0] = p->p[4][1] = 0.5f;
    flatCurve(p, 5);
    combo(p, 6);
}
void projection(Params* p) {
    p->p[1][0] = 0.498f;
    p->p[2][0] = 0.7f;
    p->p[3][0] = 1.0f;
    combo(p, 4);
}
// Shared by the light border and the exposure fault. The aura is an argument so that two runs can
// differ in slot 4 alone, which lets a time difference be put down to it.
void border(Params* p, float aura) {
    p->p[3][0] = 0.75f;
    p->p[4][0] = aura;
    p->p[5][0] = p->p[6][0] = 0.5f;
    flatCurve(p, 7);
    combo(p, 8);
}
void window(Params* p, float aura) {
    p->p[3][0] = 0.25f;
    p->p[4][0] = aura;
    flatCurve(p, 5);
    combo(p, 6);
}
void spot(Params* p) {
    p->p[1][0] = 0.5f;
    p->p[2][0] = 0.5f;
    p->p[3][0] = p->p[4][0] = 0.5f;
    p->p[5][0] = 0.5f, p->p[5][1] = 0.25f;
    // Entries 2 to 4 are set as a group; entries 0 and 1 of this slot are left as they were.
    p->p[6][2] = p->p[6][3] = p->p[6][4] = 1.0f;
    combo(p, 7);
}
void firework(Params* p) {
    p->p[1][0] = 0.5f;
    p->p[2][0] = 0.5f;
    p->p[3][0] = 0.5f;
    p->p[4][0] = p->p[5][0] = p->p[6][0] = 0.5f;
    p->p[7][0] = 0.5f, p->p[7][1] = 0.25f;
    combo(p, 8);
}

// The digits in the aura names are tenths: 01 passes 0.1, 02 passes 0.2 and 10 passes 1.0.
FILTER_BENCH_TEXTURED(StructureVignette, MP_calcPixelStructureVignette, vignette(&p), textures)
FILTER_BENCH_TEXTURED(StructureFilmframe, MP_calcPixelStructureFilmframe, film(&p), textures)
FILTER_BENCH_TEXTURED(StructureDouble, MP_calcPixelStructureDouble, doubleExposure(&p), textures)
FILTER_BENCH_TEXTURED(StructureProjection, MP_calcPixelStructureProjection, projection(&p), textures)
FILTER_BENCH_TEXTURED(LightBorderAura01, MP_calcPixelLightBorder, border(&p, 0.1f), textures)
FILTER_BENCH_TEXTURED(LightBorderAura10, MP_calcPixelLightBorder, border(&p, 1.0f), textures)
FILTER_BENCH_TEXTURED(FaultExposure, MP_calcPixelFaultExposure, border(&p, 0.1f), textures)
FILTER_BENCH_TEXTURED(LightWindowAura02, MP_calcPixelLightWindow, window(&p, 0.2f), textures)
FILTER_BENCH_TEXTURED(LightWindowAura10, MP_calcPixelLightWindow, window(&p, 1.0f), textures)
FILTER_BENCH_TEXTURED(StructureSpot, MP_calcPixelStructureSpot, spot(&p), textures)
FILTER_BENCH_TEXTURED(StructureFirework, MP_calcPixelStructureFirework, firework(&p), textures)

}  // namespace

BENCHMARK_MAIN();
