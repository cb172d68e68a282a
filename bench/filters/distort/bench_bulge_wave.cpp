// Magnet, airbag, mirrors, offset, dissolve, glass pane and wave distortion at their catalogue
// defaults (the offset by half a picture and by a fraction, the dissolve also at radius 0)
// beside the copy of the same buffer. Peers in the same run: bench/filters/distort/peers_distort.sh
// (convert -implode -0.5, -roll +3000+0, -flop, -spread 3, -wave 20x200; gmic water 30).
#include <initializer_list>

#include "../filter_bench.h"

namespace {
using namespace filterbench;

Params sliders(std::initializer_list<float> v, int position, float px, float py, int combo) {
    Params p = base();
    int k = 0;
    for (float x : v) p.p[k++][0] = x;
    if (position >= 0) {
        p.p[position][0] = px;
        p.p[position][1] = py;
    }
    p.p[combo][1] = 100.0f;
    return p;
}

Params wave() {
    Params p = sliders({0.3f, 0.3f, 0.3f, 0.3f, 0.0f}, -1, 0, 0, 6);
    flatCurve(&p, 5);
    return p;
}

void glassTexture() { noiseTexture(2, 993, 993, 6); }

#define BULGE_BENCH(Name, Driver, Params_)                                    \
    void BM_##Name(benchmark::State& state) { run(state, Driver, Params_); } \
    BENCHMARK(BM_##Name)->FILTER_BENCH_ARGS;

FILTER_BENCH_COPY_BASELINE()
BULGE_BENCH(Magnet, MP_calcPixelMagnet, sliders({0.25f, 0.5f, 0.0f}, 3, 0.5f, 0.5f, 4))
BULGE_BENCH(Airbag, MP_calcPixelAirbag, sliders({0.25f, 0.0f}, 2, 0.5f, 0.5f, 3))
BULGE_BENCH(HorMirror, MP_calcPixelHorMirror, sliders({0.0f}, 1, 0.5f, 0.5f, 2))
BULGE_BENCH(VerMirror, MP_calcPixelVerMirror, sliders({1.0f}, 1, 0.5f, 0.5f, 2))
BULGE_BENCH(OffsetHalf, MP_calcPixelOffset, sliders({0.0f, 0.5f}, -1, 0, 0, 2))
BULGE_BENCH(OffsetFraction, MP_calcPixelOffset, sliders({0.3f, 0.8f}, -1, 0, 0, 2))
BULGE_BENCH(Dissolve, MP_calcPixelDissolve, sliders({0.505f, 0.5f, 0.25f}, -1, 0, 0, 3))
BULGE_BENCH(DissolveRadius0, MP_calcPixelDissolve, sliders({0.0f, 0.5f, 0.0f}, -1, 0, 0, 3))
BULGE_BENCH(WaveDistort, MP_calcPixelWaveDistort, wave())

void BM_GlasStruct(benchmark::State& state) {
    run(state, MP_calcPixelGlasStruct, sliders({0.2f, 0.5f}, 2, 0.9f, 0.1f, 3), glassTexture);
}
BENCHMARK(BM_GlasStruct)->FILTER_BENCH_ARGS;

}  // namespace

BENCHMARK_MAIN();
