// Structure toning, glow and laser (textures of the library's sizes, synthetic) and the texture
// turn beside the copy baseline.
#include "../filter_bench.h"
#include "core/mp_rotate.h"

namespace {

using namespace filterbench;

// Times structure drivers with fixed parameters, then a plain image rotation. Setters fill the
// parameter block and the registrations join them with a driver and the texture list. Two drivers
// are registered a second time with a rising curve written over their flat one, so the pairs
// differ only in the masking curve. The rotation bypasses the parameter block and calls its
// function directly on the shared images.
FILTER_BENCH_COPY_BASELINE()

void textures() {
    noiseTexture(140, 128, 128, 6);
    noiseTexture(600, 1000, 1000, 3);
    noiseTexture(930, 1000, 1000, 3);
    noiseTexture(61, 512, 512, 6);
    noiseTexture(110, 512, 512, 6);
}

void tone(Params* p) {
    p->p[1][0] = 0.5f;
    p->p[2][0] = 0.4f;
    p->p[3][0] = p->p[4][0] = 0.5f;
    p->p[5][0] = p->p[6][0] = 0.1f;
    flatCurve(p, 7);
    combo(p, 8);
}
// Glow and laser share one slot layout, so the flag only picks the values of slots 1 to 4; the
// centre values, curve and selection are the same for both.
void light(Params* p, bool laser) {
    p->p[1][0] = laser ? 0.0f : 0.25f;
    p->p[2][0] = laser ? 0.0f : 0.5f;
    p->p[3][0] = laser ? 0.5f : 0.75f;
    p->p[4][0] = laser ? 0.15f : 0.5f;
    p->p[5][0] = 0.5f;
    p->p[6][0] = p->p[6][1] = 0.5f;
    flatCurve(p, 7);
    combo(p, 8);
}

FILTER_BENCH_TEXTURED(StructureTone, MP_calcPixelStructureTone, tone(&p), textures)
FILTER_BENCH_TEXTURED(StructureGlow, MP_calcPixelStructureGlow, light(&p, false), textures)
FILTER_BENCH_TEXTURED(StructureLaser, MP_calcPixelStructureLaser, light(&p, true), textures)

// Dust and structure light at their catalogue defaults.
void dust(Params* p) {
    p->p[1][0] = 0.4f;
    p->p[2][0] = 0.25f;
    p->p[3][0] = 0.9f;
    p->p[4][0] = p->p[5][0] = p->p[5][1] = 0.5f;
    combo(p, 6);
}
void structureLight(Params* p) {
    p->p[1][0] = p->p[2][0] = p->p[3][0] = 0.5f;
    p->p[4][0] = p->p[4][1] = 0.5f;
    flatCurve(p, 5);
    combo(p, 6);
}
FILTER_BENCH_TEXTURED(StructureDust, MP_calcPixelStructureDust, dust(&p), textures)
FILTER_BENCH_TEXTURED(StructureLight, MP_calcPixelStructureLight, structureLight(&p), textures)

// The same two under a masking curve that is not flat: every pixel reads its curve weight.
void risingCurve(Params* p, int slot) {
    // Six points as x, y pairs: k = 0 gives (0, 0.3), k = 2 gives (0.4, 0.58) and k = 5 gives (1,
    // 1).
    for (int k = 0; k < 6; ++k) {
        p->p[slot][2 * k] = 0.2f * (float)k;
        p->p[slot][2 * k + 1] = 0.3f + 0.14f * (float)k;
    }
}
// The comma order matters: the setter writes a flat curve first and risingCurve then replaces it.
// The slot must be the one that setter gives to flatCurve, 7 for tone and 5 for structureLight.
FILTER_BENCH_TEXTURED(StructureToneCurve, MP_calcPixelStructureTone, (tone(&p), risingCurve(&p, 7)), textures)
FILTER_BENCH_TEXTURED(StructureLightCurve, MP_calcPixelStructureLight, (structureLight(&p), risingCurve(&p, 5)),
                      textures)

void BM_RotateRGB48(benchmark::State& state) {
    const int s = (int)state.range(0);
    // The second argument is 1 for a single thread; 0 takes the thread count Qt suggests for the
    // machine.
    start(state.range(1) == 1 ? 1 : QThread::idealThreadCount());
    auto& src = image(s);
    auto& dst = output(s);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            MP_MT_RotateRGB48(kSizes[s].w, kSizes[s].h, src.data(), dst.data(), 0.3f, 0.5f, 0.0f, 0.5f, 0.5f, 0));
        // Makes the compiler treat the pixels in dst as used, so the writes can't be dropped.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RotateRGB48)->ArgsProduct({{0, 1}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
