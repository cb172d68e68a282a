// Per-pixel framework helpers over a 24-megapixel RGB48 image, each beside a memcpy of the same
// buffer in the same run: the pre-smoothing pass, a blend-and-region worker as the filters run it,
// and the luminance plane.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "mp_engine.h"

namespace {

constexpr int W = 6000;
constexpr int H = 4000;
constexpr size_t kSamples = (size_t)W * H * 3;

// Owns the buffers and parameters that all the benchmarks below share; building it also starts the
// engine, so each benchmark fetches it before its timed loop.
struct Fixture {
    std::vector<u16> src;
    std::vector<u16> dst;
    std::vector<u16> lum;
    std::unique_ptr<Params> params;
    Fixture() : src(kSamples), dst(kSamples), lum((size_t)W * H), params(std::make_unique<Params>()) {
        // hardware_concurrency may return 0 when the count is unknown; one thread is used then.
        int threads = (int)std::thread::hardware_concurrency();
        MP_Init("", threads > 0 ? threads : 1, 1920, 1080);
        // A photo-like picture: smooth gradients per channel with a little noise.
        u32 s = 1;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                // Unsigned arithmetic wraps by definition, and the fixed seed gives the same
                // picture in every run.
                s = s * 214013u + 2531011u;
                // Nine bits, 0 to 511, shifted to the range -256 to 255.
                const int noise = (int)((s >> 16) & 511) - 256;
                u16* px = &src[((size_t)y * W + x) * 3];
                // The product stays within int (at most 5999 * 65535), and x = 3000 gives 32767
                // before noise. Without the clamp, noise of -256 at x = 0 would wrap to 65280 in
                // the cast.
                px[0] = (u16)std::clamp(x * 65535 / W + noise, 0, 65535);
                px[1] = (u16)std::clamp(y * 65535 / H + noise, 0, 65535);
                px[2] = (u16)std::clamp((x + y) * 65535 / (W + H) + noise, 0, 65535);
            }
        MP_ClearParams(params.get());
        // Set after the clear, so that it cannot overwrite them; the three weights add up to 1.
        params->lumr = 0.299f;
        params->lumg = 0.587f;
        params->lumb = 0.114f;
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// Writes four records of eight values one after the other into p[9], record i starting at element
// 8 * i, so elements 0 to 31 are used and the rest stay zero.
void setRegions(Params* p) {
    const float sets[4][8] = {{1, 0.3f, 0.3f, 0.5f, 0.5f, 1.0f, 0.3f, 0.4f},
                              {1, 0.2f, 0.4f, 0.2f, 0.8f, 0.7f, 0.7f, 0.6f},
                              {2, 0.1f, 0.1f, 0.5f, 0.5f, 0.8f, 0.35f, 0.45f},
                              {2, 0.15f, 0.1f, 0.9f, 0.3f, 0.5f, 0.7f, 0.5f}};
    std::memset(p->p[9], 0, sizeof(p->p[9]));
    for (int i = 0; i < 4; ++i) std::memcpy(&p->p[9][8 * i], sets[i], sizeof(sets[i]));
}

struct BlendContext {
    const u16* src;
    u16* dst;
    int mode;
    float opacity;
};
// The jobs carry a pointer to this, so it must stay unchanged until MP_RunBands returns.
BlendContext g_blend;

// The tail of a filter worker: effect colour (here the inverted source), blend mode and
// opacity, then the region weight.
void blendRegionWorker(TaskFuncParams job) {
    const BlendContext& c = *static_cast<const BlendContext*>(job.context);
    const Params* p = job.params;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.src + (size_t)y * W * 3;
        u16* out = c.dst + (size_t)y * W * 3;
        for (int x = 0; x < W; ++x, in += 3, out += 3) {
            // Without regions the weight is a constant 1, which spares the call for each pixel and
            // also skips the mix below.
            const float w = p->geometry_needed ? MP_CalcGeometryMethodOpacity(x, (int)y, W, H, 9, p) : 1.0f;
            // Copying the integers leaves the pixel exactly as it was and saves the conversion to
            // float and the blend.
            if (w == 0.0f) {
                out[0] = in[0];
                out[1] = in[1];
                out[2] = in[2];
                continue;
            }
            // a keeps the source colour for both the blend and the region mix, while b starts as
            // the effect and is then updated in place.
            const float a[3] = {in[0] * MP_U16_TO_F, in[1] * MP_U16_TO_F, in[2] * MP_U16_TO_F};
            float b[3] = {1.0f - a[0], 1.0f - a[1], 1.0f - a[2]};
            MP_BlendPixelWithOpacity(b, a, b, c.mode, c.opacity);
            if (w < 1.0f) MP_MixRGB(a, b, w);
            // The cast truncates: 0.5 becomes 32767, not 32768. It relies on b lying within 0 to
            // 1.
            out[0] = (u16)(int)(b[0] * 65535.0f);
            out[1] = (u16)(int)(b[1] * 65535.0f);
            out[2] = (u16)(int)(b[2] * 65535.0f);
        }
    }
}

void BM_Memcpy24MP(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        std::memcpy(f.dst.data(), f.src.data(), kSamples * sizeof(u16));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)(kSamples * sizeof(u16)));
}

void BM_PreSmooth24MP(benchmark::State& state) {
    Fixture& f = fixture();
    // An engine-wide setting, made outside the timed loop and put back to 0 afterwards so that
    // later benchmarks do not inherit it.
    MP_UI_SetSupersampling(0x2221);
    for (auto _ : state) {
        MP_PreSmoothImage(0.25f, f.src.data(), f.dst.data(), W, H, 0, 0);
        benchmark::ClobberMemory();
    }
    MP_UI_SetSupersampling(0);
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)(kSamples * sizeof(u16)));
}

void BM_BlendRegions24MP(benchmark::State& state) {
    Fixture& f = fixture();
    const int mode = (int)state.range(0);
    const bool regions = state.range(1) != 0;
    g_blend = BlendContext{f.src.data(), f.dst.data(), mode, 0.8f};
    for (auto _ : state) {
        if (regions) {
            // Written again in each iteration, so every preparation starts from the same values;
            // both steps are part of the measured time.
            setRegions(f.params.get());
            if (MP_PrepareGeometrySets(W, H, 9, f.params.get()) != MP_SUCCESS) state.SkipWithError("no regions");
        } else {
            // The parameters are shared, so a flag left by an earlier run with regions has to be
            // cleared here.
            f.params->geometry_needed = 0;
        }
        TaskFuncParams templ{};
        templ.params = f.params.get();
        templ.context = &g_blend;
        if (MP_RunBands(blendRegionWorker, templ, H, 1, 0, false) != MP_SUCCESS) state.SkipWithError("aborted");
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)(kSamples * sizeof(u16)));
}

void BM_LuminancePlane24MP(benchmark::State& state) {
    Fixture& f = fixture();
    MP_BandWorkerContext ctx{};
    ctx.width = W;
    ctx.height = H;
    ctx.source = f.src.data();
    // One sample per pixel, a third of the source's count.
    ctx.luminance = f.lum.data();
    for (auto _ : state) {
        TaskFuncParams templ{};
        templ.params = f.params.get();
        templ.context = &ctx;
        if (MP_RunBands(MP_LuminancePlaneWorker, templ, H, 1, 0, false) != MP_SUCCESS) state.SkipWithError("aborted");
        benchmark::ClobberMemory();
    }
    // Counts the RGB source, 144 MB, rather than the smaller plane written, so the rate compares
    // with the memcpy's.
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)(kSamples * sizeof(u16)));
}

}  // namespace

BENCHMARK(BM_Memcpy24MP)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PreSmooth24MP)->Unit(benchmark::kMillisecond)->UseRealTime();
// The first argument is the blend mode and the second switches the regions on, so each mode is
// timed without and with the region weight.
BENCHMARK(BM_BlendRegions24MP)
    ->Args({13, 0})
    ->Args({13, 1})
    ->Args({52, 0})
    ->Args({52, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_LuminancePlane24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
