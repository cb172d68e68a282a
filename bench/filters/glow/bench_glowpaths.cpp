// Kirlian soft blur, liquify, fire and smoke at their catalogue defaults beside the copy of the
// same buffer.
#include "../filter_bench.h"

namespace {
using namespace filterbench;

Params glowBase() {
    Params p = base();
    // The usual multiplier 0.5 gives 25 * 0.5 = 12.5, cut to radius 12; the lower bound of 1 keeps
    // a small multiplier from giving radius 0.
    MP_CalcCircularKernelRows(std::max((int)(25.0f * p.unit_kernel_multiplier), 1), &p);
    return p;
}
Params kirlianPaths(float smoothing, float length, float cohesion) {
    Params p = glowBase();
    p.p[0][0] = smoothing;
    p.p[1][0] = length;
    p.p[2][0] = cohesion;
    p.p[3][1] = 100.0f;
    return p;
}
// The seven values go to element 0 of slots 0 to 6, slot 7 takes a triple in elements 2 to 4, and
// slot 8 holds the 100 that combo() would set.
Params fire() {
    Params p = glowBase();
    const float v[7] = {0.25f, 0.5f, 0.4f, 0.5f, 0.5f, 0.5f, 0.0f};
    for (int k = 0; k < 7; ++k) p.p[k][0] = v[k];
    p.p[7][2] = 0.7f, p.p[7][3] = 0.22f, p.p[7][4] = 0.05f;
    p.p[8][1] = 100.0f;
    return p;
}
Params smoke() {
    Params p = glowBase();
    const float v[7] = {0.25f, 0.5f, 0.75f, 0.5f, 0.4f, 0.7f, 0.0f};
    for (int k = 0; k < 7; ++k) p.p[k][0] = v[k];
    p.p[7][2] = p.p[7][3] = p.p[7][4] = 0.1f;
    p.p[8][1] = 100.0f;
    return p;
}

// The record is built once, before run() starts timing, and run() copies it for each iteration.
void BM_SoftKirlian(benchmark::State& state) { run(state, MP_calcPixelSoftKirlian, kirlianPaths(0.4f, 0.495f, 0.25f)); }
void BM_FluidKirlian(benchmark::State& state) { run(state, MP_calcPixelFluidKirlian, kirlianPaths(0.35f, 0.748f, 0.95f)); }
void BM_Fire(benchmark::State& state) { run(state, MP_calcPixelFire, fire()); }
void BM_Smoke(benchmark::State& state) { run(state, MP_calcPixelSmoke, smoke()); }

// The macro brings its own semicolon and names the copy benchmark with its namespace, so it also
// works inside this unnamed one.
FILTER_BENCH_COPY_BASELINE()
BENCHMARK(BM_SoftKirlian)->FILTER_BENCH_ARGS;
BENCHMARK(BM_FluidKirlian)->FILTER_BENCH_ARGS;
BENCHMARK(BM_Fire)->FILTER_BENCH_ARGS;
BENCHMARK(BM_Smoke)->FILTER_BENCH_ARGS;

}  // namespace

BENCHMARK_MAIN();
