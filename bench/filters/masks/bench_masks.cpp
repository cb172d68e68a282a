// Mask operations and mask operators beside the copy of the same buffer (the mask display and
// the detail mask also on their AVX2 loops); the blur of a mask at radius 1 (one pass, through
// the work buffer), 2, 50 and 200 (two passes in place) at both sizes and thread counts (its cost
// must not depend on the radius); a masked section of the post-processing chain at 24 MP: a mask
// operator, then three operators each followed by the blend by the mask.
#include <vector>

#include "../filter_bench.h"
#include "filters/masks/mp_masks.h"

namespace {
using namespace filterbench;

std::vector<u16>& mask(int s) {
    static std::vector<u16> m[2];
    if (m[s].empty()) {
        m[s].resize((size_t)kSizes[s].w * kSizes[s].h);
        for (size_t i = 0; i < m[s].size(); ++i) m[s][i] = (u16)(i * 7919 % 65536);
    }
    return m[s];
}

// A second mask for the operations that combine two.
std::vector<u16>& maskB(int s) {
    static std::vector<u16> m[2];
    if (m[s].empty()) {
        m[s].resize((size_t)kSizes[s].w * kSizes[s].h);
        for (size_t i = 0; i < m[s].size(); ++i) m[s][i] = (u16)(i * 104729 % 65536);
    }
    return m[s];
}

// Stops the benchmark when an operation did not run.
void checked(benchmark::State& state, int rc) {
    if (rc != MP_SUCCESS) state.SkipWithError("operation failed");
}

void BM_NormalizeMask(benchmark::State& state) {
    const int s = (int)state.range(0);
    start(state);
    auto& m = mask(s);
    for (auto _ : state) checked(state, MP_MT_NormalizeMask(m.data(), kSizes[s].w, kSizes[s].h, nullptr));
}
void BM_BlendImagesByMask(benchmark::State& state) {
    const int s = (int)state.range(0);
    start(state);
    // Buffers made before the timing.
    (void)mask(s), (void)maskB(s), (void)image(s), (void)output(s);
    for (auto _ : state)
        checked(state,
                MP_MT_BlendImagesByMask(kSizes[s].w, kSizes[s].h, image(s).data(), output(s).data(), mask(s).data()));
}
void BM_ShapeMask(benchmark::State& state) {
    const int s = (int)state.range(0);
    start(state);
    (void)mask(s);
    std::vector<u16> out(mask(s).size());
    for (auto _ : state)
        checked(state, MP_MT_ShapeMask(0.5f, 0.0f, 1.0f, 0, kSizes[s].w, kSizes[s].h, mask(s).data(), out.data(),
                                       nullptr));
}
// The remaining per-pixel operations, each on buffers of the image's size.
void BM_CalcLuminancePlane(benchmark::State& state) {
    const int s = (int)state.range(0);
    start(state);
    // Buffers made before the timing.
    (void)mask(s), (void)maskB(s), (void)image(s), (void)output(s);
    Params p = base();
    p.lumr = 0.2125f;
    p.lumg = 0.7154f;
    p.lumb = 0.0721f;
    std::vector<u16> plane(mask(s).size());
    for (auto _ : state)
        checked(state, 
            MP_MT_CalcLuminancePlane(image(s).data(), nullptr, plane.data(), kSizes[s].w, kSizes[s].h, &p));
}
void BM_InvertMask(benchmark::State& state) {
    const int s = (int)state.range(0);
    start(state);
    // Buffers made before the timing.
    (void)mask(s), (void)maskB(s), (void)image(s), (void)output(s);
    for (auto _ : state)
        checked(state, MP_MT_InvertMask(mask(s).data(), kSizes[s].w, kSizes[s].h, 1, nullptr));
}
void BM_SetMaskStrength(benchmark::State& state) {
    const int s = (int)state.range(0);
    start(state);
    // Buffers made before the timing.
    (void)mask(s), (void)maskB(s), (void)image(s), (void)output(s);
    std::vector<u16> m = maskB(s);
    for (auto _ : state)
        checked(state, MP_MT_SetMaskStrength(m.data(), kSizes[s].w, kSizes[s].h, 0.5f, nullptr));
}
void BM_ShowMask(benchmark::State& state) {
    const int s = (int)state.range(0);
    start(state);
    // Buffers made before the timing.
    (void)mask(s), (void)maskB(s), (void)image(s), (void)output(s);
    for (auto _ : state)
        checked(state, 
            MP_MT_ShowMask(output(s).data(), mask(s).data(), kSizes[s].w, kSizes[s].h, 8192, nullptr));
}
void BM_IntersectMask(benchmark::State& state) {
    const int s = (int)state.range(0);
    start(state);
    // Buffers made before the timing.
    (void)mask(s), (void)maskB(s), (void)image(s), (void)output(s);
    std::vector<u16> m = maskB(s);
    for (auto _ : state)
        checked(state, MP_MT_IntersectMask(m.data(), mask(s).data(), kSizes[s].w, kSizes[s].h, nullptr));
}
void BM_DotScreenMask(benchmark::State& state) {
    const int s = (int)state.range(0);
    start(state);
    // Buffers made before the timing.
    (void)mask(s), (void)maskB(s), (void)image(s), (void)output(s);
    std::vector<u16> out(mask(s).size());
    for (auto _ : state)
        checked(state, MP_MT_DotScreenMask(0.5f, 0.3f, 1.0f, 0, kSizes[s].w, kSizes[s].h, mask(s).data(),
                                                     out.data(), nullptr));
}
void BM_BlurMaskRadius(benchmark::State& state) {
    const int s = (int)state.range(0);
    start(state);
    // Buffers made before the timing.
    (void)mask(s), (void)maskB(s), (void)image(s), (void)output(s);
    std::vector<u16> work(mask(s).size());
    for (auto _ : state)
        benchmark::DoNotOptimize(
            MP_BlurMaskWithBuffer(mask(s).data(), kSizes[s].w, kSizes[s].h, (float)state.range(2), work.data()));
}

// The mask display and the detail mask on their AVX2 loops, as on a processor without AVX-512.
void BM_ShowMaskAvx2(benchmark::State& state) {
    MP_MaskAllowAVX512 = false;
    BM_ShowMask(state);
    MP_MaskAllowAVX512 = true;
}
void BM_ShapeMaskAvx2(benchmark::State& state) {
    MP_MaskAllowAVX512 = false;
    BM_ShapeMask(state);
    MP_MaskAllowAVX512 = true;
}

Params maskDefaults() {
    Params p = base();
    p.p[0][0] = 0.5f;
    p.p[1][0] = 0.1f;
    p.p[2][0] = 0.5f;
    return p;
}
void BM_MaskLuminance(benchmark::State& state) {
    MP_AllocMaskCache(kSizes[state.range(0)].w, kSizes[state.range(0)].h, 1);
    run(state, MP_calcPixelMaskLuminance, maskDefaults());
}
void BM_MaskSaturation(benchmark::State& state) {
    MP_AllocMaskCache(kSizes[state.range(0)].w, kSizes[state.range(0)].h, 1);
    run(state, MP_calcPixelMaskSaturation, maskDefaults());
}

// Mask operator, then three point operators, each mixed back by the current mask and saved.
void BM_MaskedSection(benchmark::State& state) {
    const int s = (int)state.range(0), w = kSizes[s].w, h = kSizes[s].h;
    start(state);
    MP_AllocMaskCache(w, h, 1);
    std::vector<u16> img = image(s);
    u16* saved = MP_GetMaskCacheRGB48();
    for (auto _ : state) {
        Params p = maskDefaults();
        MP_MT_CopyRGB48(img.data(), saved, w, h);
        benchmark::DoNotOptimize(MP_calcPixelMaskLuminance(w, h, img.data(), img.data(), 6, 6, &p));
        for (int op = 0; op < 3; ++op) {
            Params q = base();
            MP_FilterDriver d = op == 1 ? MP_calcPixelLightShadow : (op == 0 ? MP_calcPixelColorVibrance
                                                                             : MP_calcPixelColorIntensity);
            q.p[0][0] = op == 1 ? 1.0f : 0.5625f;
            q.p[2][0] = q.p[3][0] = 0.5f;
            if (op != 1)
                for (int k = 0; k < 6; ++k) q.p[1][2 * k] = 0.2f * k, q.p[1][2 * k + 1] = 1.0f;
            q.p[op == 1 ? 4 : 2][0] = 0.0f;
            q.p[op == 1 ? 4 : 2][1] = 100.0f;
            benchmark::DoNotOptimize(d(w, h, img.data(), img.data(), 6, 6, &q));
            MP_MT_BlendImagesByMask(w, h, saved, img.data(), MP_GetMaskCacheGrey16A());
            MP_MT_CopyRGB48(img.data(), saved, w, h);
        }
    }
}

BENCHMARK(BM_CopyRGB48)->FILTER_BENCH_ARGS;
BENCHMARK(BM_NormalizeMask)->FILTER_BENCH_ARGS;
BENCHMARK(BM_BlendImagesByMask)->FILTER_BENCH_ARGS;
BENCHMARK(BM_ShapeMask)->FILTER_BENCH_ARGS;
BENCHMARK(BM_ShapeMaskAvx2)->FILTER_BENCH_ARGS;
BENCHMARK(BM_CalcLuminancePlane)->FILTER_BENCH_ARGS;
BENCHMARK(BM_InvertMask)->FILTER_BENCH_ARGS;
BENCHMARK(BM_SetMaskStrength)->FILTER_BENCH_ARGS;
BENCHMARK(BM_ShowMask)->FILTER_BENCH_ARGS;
BENCHMARK(BM_ShowMaskAvx2)->FILTER_BENCH_ARGS;
BENCHMARK(BM_IntersectMask)->FILTER_BENCH_ARGS;
BENCHMARK(BM_DotScreenMask)->FILTER_BENCH_ARGS;
BENCHMARK(BM_BlurMaskRadius)->ArgsProduct({{0, 1}, {1, 0}, {1, 2, 50, 200}})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MaskLuminance)->FILTER_BENCH_ARGS;
BENCHMARK(BM_MaskSaturation)->FILTER_BENCH_ARGS;
BENCHMARK(BM_MaskedSection)->Args({0, 0})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
