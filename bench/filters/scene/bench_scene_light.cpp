// Lightning, starry sky, moon, lens flare and lens glow at their catalogue defaults beside the
// copy of the same buffer.
#include "../filter_bench.h"

namespace {
using namespace filterbench;

Params flash() {
    Params p = base();
    const float s[] = {0.25f, 0.75f, 0.2f, 0.5f, 0.5f, 0.0f};
    // Fills column 0 of rows 0 to 5; the bound must match the length of s, or the loop reads past
    // the array.
    for (int k = 0; k < 6; ++k) p.p[k][0] = s[k];
    p.p[6][0] = 0.5f;
    p.p[6][1] = 0.1f;
    p.p[6][2] = 0.5f;
    p.p[6][3] = 0.8f;
    p.p[7][2] = 0.31f;
    p.p[7][3] = 0.31f;
    p.p[7][4] = 0.35f;
    // Row 8 follows the last parameter row; only column 1 is written, so column 0 keeps the value
    // from base().
    p.p[8][1] = 100.0f;
    return p;
}

Params stars() {
    Params p = base();
    p.p[0][0] = 0.15f;
    p.p[1][0] = 0.35f;
    p.p[2][0] = 0.5f;
    p.p[3][0] = p.p[3][1] = 0.5f;
    p.p[4][2] = 0.2f;
    p.p[4][3] = 0.3f;
    p.p[4][4] = 0.5f;
    p.p[5][1] = 100.0f;
    return p;
}

Params moon() {
    Params p = base();
    const float s[] = {0.2f, 0.5f, 0.8f, 0.25f, 0.2f};
    for (int k = 0; k < 5; ++k) p.p[k][0] = s[k];
    p.p[5][0] = 0.5f;
    p.p[5][1] = 0.2f;
    p.p[6][1] = 100.0f;
    return p;
}

// One record serves both lens benchmarks: flare picks the values of rows 3 to 6, while rows 0 to 2
// and 7 are the same for both. With flare false, row 6 gets 0.9, 0.9 and 0.7 in columns 2 to 4
// instead of 1.0 throughout.
Params lens(bool flare) {
    Params p = base();
    p.p[0][0] = 0.6f;
    p.p[1][0] = 0.5f;
    p.p[2][0] = 0.5f;
    p.p[3][0] = flare ? 0.15f : 0.2f;
    p.p[4][0] = flare ? 0.2f : 0.3f;
    p.p[5][0] = flare ? 0.75f : 0.5f;
    p.p[5][1] = flare ? 0.35f : 0.5f;
    p.p[6][2] = p.p[6][3] = flare ? 1.0f : 0.9f;
    p.p[6][4] = flare ? 1.0f : 0.7f;
    p.p[7][1] = 100.0f;
    return p;
}

// Handed to run by BM_Moon, the only benchmark here that passes a texture fill; the others call
// run with three arguments.
void moonTexture() { noiseTexture(1, 1000, 1000, 3); }

FILTER_BENCH_COPY_BASELINE()

void BM_Flash(benchmark::State& state) { run(state, MP_calcPixelFlash, flash()); }
BENCHMARK(BM_Flash)->FILTER_BENCH_ARGS;
void BM_Stars(benchmark::State& state) { run(state, MP_calcPixelStars, stars()); }
BENCHMARK(BM_Stars)->FILTER_BENCH_ARGS;
void BM_Moon(benchmark::State& state) { run(state, MP_calcPixelMoon, moon(), moonTexture); }
BENCHMARK(BM_Moon)->FILTER_BENCH_ARGS;
void BM_LensFlare(benchmark::State& state) { run(state, MP_calcPixelLensFlare, lens(true)); }
BENCHMARK(BM_LensFlare)->FILTER_BENCH_ARGS;
void BM_LensGlow(benchmark::State& state) { run(state, MP_calcPixelLensGlow, lens(false)); }
BENCHMARK(BM_LensGlow)->FILTER_BENCH_ARGS;

}  // namespace

BENCHMARK_MAIN();
