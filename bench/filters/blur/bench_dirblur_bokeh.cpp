// Directional, axis, radial and bokeh blurs and the motion-blur reduction at their defaults
// beside the buffer copy, and the axis blurs over their radius at 2 MP. Samples a pixel: the
// directional blur and sharpen n = a quarter of the line's length (the default line gives 316
// at 24 MP, 91 at 2 MP; at most 500), summed as integer rows; the axis blurs a running box sum
// whatever the radius; the radial blur n = 200 x p = 60 at the default; the bokeh blurs up to
// 64 x 64 kernel samples on the image reduced to 40 % (the disc of the texture set covers about
// 3200 of them).
#include <cmath>

#include "../filter_bench.h"
#include "filters/blur/mp_bokeh.h"

namespace filterbench {
FILTER_BENCH_COPY_BASELINE()

void lineSetup(Params* p, float glow, float x1, float y1, float x2, float y2) {
    p->p[0][0] = glow;
    p->p[1][0] = x1, p->p[1][1] = y1, p->p[1][2] = x2, p->p[1][3] = y2;
    flatCurve(p, 2);
    combo(p, 3);
}
void radialSetup(Params* p) {
    p->p[0][0] = 0.3f;
    p->p[1][0] = 0.55f;
    combo(p, 2);
}
void bokehSetup(Params* p, float glow) {
    p->p[0][0] = 0.0f;
    p->p[1][0] = 0.5f;
    p->p[2][0] = 0.5f;
    p->p[3][0] = glow;
    p->p[4][0] = 0.5f;
    p->p[5][0] = 0.5f;
    combo(p, 6);
}
// A disc kernel of radius 28 in a 64 x 64 RGB48 slot, as the texture set's round apertures.
void discKernels() {
    for (int slot : {68, 660}) {
        MP_LoadTexture(slot, 64, 64, 6, 0);
        u16* px = static_cast<u16*>(MP_GetTexturePixels(slot));
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const int dx = x - 32, dy = y - 32;
                const u16 v = dx * dx + dy * dy <= 28 * 28 ? 65535 : 0;
                for (int c = 0; c < 3; ++c) px[(y * 64 + x) * 3 + c] = v;
            }
    }
}

// Samples a full-size pixel as counters: "spp", and "s/sample" the run's time over all samples
// of the image (the bound: a run cannot take less than the samples times this cost).
void sampleCounters(benchmark::State& state, double spp) {
    const int s = (int)state.range(0);
    state.counters["spp"] = spp;
    state.counters["s/sample"] =
        benchmark::Counter((double)kSizes[s].w * kSizes[s].h * spp,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Points of the directional blur's segment at the line of slot 1 (a quarter of its length, at
// most 500 x the preview scale; lines over 1,000 pixels take every step-th point).
double dirSegmentPoints(const Params& p, int width, int height) {
    const float dx = (float)width * (p.p[1][2] - p.p[1][0]), dy = (float)height * (p.p[1][3] - p.p[1][1]);
    const float qx = dx / 4.0f, qy = dy / 4.0f;
    const int L = (int)sqrtf(qx * qx + qy * qy);
    const int Ln = std::clamp(std::min(L, (int)(p.previewscalingfactor * 500.0f)), 1, 65536);
    const int step = std::max((int)powf(std::max((float)(L - 1000), 0.0f), 0.125f), 1);
    return (double)((Ln + step - 1) / step);
}

// Kernel samples a reduced pixel of the bokeh gather, counted on the mask the driver builds
// from the bench's kernel: the columns between each row's first and last set entry, at a
// kernel size equal to the texture's (s = 64 x the blur factor 1.0 of the bench's settings).
// Times the reduced image's share of the pixels gives the samples a full-size pixel.
double bokehSamplesPerPixel(const Params& p, int slot, int width, int height) {
    const int texW = MP_GetTextureWidth(slot), texH = MP_GetTextureHeight(slot);
    std::vector<u16> copy((size_t)texW * texH * 3);
    std::vector<u8> mask((size_t)(texH + 2) * texW);
    MP_BokehRotateKernel(texW, texH, static_cast<const u16*>(MP_GetTexturePixels(slot)), copy.data(),
                         1.0f - p.p[2][0] - 0.0166f);
    MP_BokehKernelMask(copy.data(), mask.data(), texW, texH);
    const u8* L = mask.data() + (size_t)texW * texH;
    const u8* R = L + texH;
    double n = 0.0;
    for (int row = 0; row < texH; ++row)
        if (L[row] < texW && L[row] <= R[row]) n += R[row] - L[row] + 1;
    const float q = std::clamp(p.p[5][0] * 0.2f + 0.3f, 0.01f, 1.0f);
    const double reduced = (double)(int)((float)width * q) * (int)((float)height * q);
    return n * reduced / ((double)width * height);
}

FILTER_BENCH(HorBlur, MP_calcPixelHorBlur, lineSetup(&p, 0.0f, 0.4f, 0.5f, 0.6f, 0.5f))
FILTER_BENCH(VerBlur, MP_calcPixelVerBlur, lineSetup(&p, 0.0f, 0.5f, 0.4f, 0.5f, 0.6f))

void BM_DirBlur(benchmark::State& state) {
    Params p = base();
    lineSetup(&p, 0.8f, 0.4f, 0.55f, 0.6f, 0.45f);
    run(state, MP_calcPixelDirBlur, p);
    const Size z = kSizes[state.range(0)];
    sampleCounters(state, dirSegmentPoints(p, z.w, z.h));
}
void BM_DirSharpen(benchmark::State& state) {
    Params p = base();
    lineSetup(&p, 0.5f, 0.4f, 0.55f, 0.6f, 0.45f);
    run(state, MP_calcPixelDirSharpen, p);
    const Size z = kSizes[state.range(0)];
    sampleCounters(state, dirSegmentPoints(p, z.w, z.h));
}
// Samples of the arc: trunc(p x 200 x the preview scale) for every pixel (those beyond the
// image are tested and left out).
void BM_RadialBlur(benchmark::State& state) {
    Params p = base();
    radialSetup(&p);
    run(state, MP_calcPixelRadialBlur, p);
    sampleCounters(state, (double)(int)(p.p[0][0] * 200.0f * p.previewscalingfactor));
}
void BM_BokehBlur(benchmark::State& state) {
    Params p = base();
    bokehSetup(&p, 0.25f);
    run(state, MP_calcPixelBokehBlur, p, discKernels);
    const Size z = kSizes[state.range(0)];
    sampleCounters(state, bokehSamplesPerPixel(p, 68, z.w, z.h));
}
void BM_BokehLight(benchmark::State& state) {
    Params p = base();
    bokehSetup(&p, 0.625f);
    run(state, MP_calcPixelBokehLight, p, discKernels);
    const Size z = kSizes[state.range(0)];
    sampleCounters(state, bokehSamplesPerPixel(p, 660, z.w, z.h));
}
BENCHMARK(BM_DirBlur)->FILTER_BENCH_ARGS;
BENCHMARK(BM_DirSharpen)->FILTER_BENCH_ARGS;
BENCHMARK(BM_RadialBlur)->FILTER_BENCH_ARGS;
BENCHMARK(BM_BokehBlur)->FILTER_BENCH_ARGS;
BENCHMARK(BM_BokehLight)->FILTER_BENCH_ARGS;

// Axis blurs over the line's length at 2 MP (argument 2: the line's extent in percent of the
// width or height): the time does not grow with the radius.
void BM_HorBlurRadius(benchmark::State& state) {
    Params p = base();
    const float e = (float)state.range(2) * 0.01f;
    lineSetup(&p, 0.0f, 0.5f - e * 0.5f, 0.5f, 0.5f + e * 0.5f, 0.5f);
    run(state, MP_calcPixelHorBlur, p);
}
void BM_VerBlurRadius(benchmark::State& state) {
    Params p = base();
    const float e = (float)state.range(2) * 0.01f;
    lineSetup(&p, 0.0f, 0.5f, 0.5f - e * 0.5f, 0.5f, 0.5f + e * 0.5f);
    run(state, MP_calcPixelVerBlur, p);
}
BENCHMARK(BM_HorBlurRadius)->ArgsProduct({{1}, {0}, {5, 20, 50, 100}})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VerBlurRadius)->ArgsProduct({{1}, {0}, {5, 20, 50, 100}})->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace filterbench

BENCHMARK_MAIN();
