// Alignment of a 24-megapixel exposure (6000 x 4000) to its master: by shift, by rotation, by
// zoom and by mesh warp, each against a plain copy of the same image in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "../../tests/engine/hdr/align_scene.h"
#include "mp_engine.h"

namespace {

// Builds one synthetic master and four altered exposures of it, then times the alignment function
// that matches each alteration. The images, the master's bitmap and the work buffers live in a
// single Series that is made on first use and shared by all benchmarks. Each timed step gets the
// exposure in the work buffer, which is refilled before every iteration, and reports its result
// and its before and after values as counters. Because the buffers are shared, the benchmarks must
// not run at the same time.
constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
// Used both for rendering the scenes and as the engine's thread count, so the timings don't follow
// the machine's core count.
constexpr int kThreads = 8;
constexpr size_t kSamples = (size_t)kWidth * kHeight * 3;

// Renders the scene on all threads: pixel (x, y) shows the scene at map(x, y).
std::vector<u16> render(const align_test::Scene& scene, const std::function<void(float, float, float*, float*)>& map,
                        float gain) {
    std::vector<u16> img(kSamples);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // Rows are dealt out in turn: thread 0 takes 0, 8, 16 and thread 1 takes 1, 9, 17. No
            // row has two writers, so no lock is needed, but map and scene.at are called from all
            // threads at once.
            for (int y = t; y < kHeight; y += kThreads)
                for (int x = 0; x < kWidth; ++x) {
                    float u, v, c[3];
                    map((float)x, (float)y, &u, &v);
                    scene.at(u, v, c);
                    // The clamp matters for gains above 1: 0.9 at gain 1.2 gives about 70778,
                    // which doesn't fit in 16 bits and is held at 65535.
                    for (int k = 0; k < 3; ++k)
                        img[((size_t)y * kWidth + x) * 3 + k] = (u16)std::clamp(c[k] * gain * 65535.0f, 0.0f, 65535.0f);
                }
        });
    // The threads hold references to img, scene and map, so all must finish before the function
    // returns.
    for (auto& th : threads) th.join();
    return img;
}

struct Series {
    std::vector<u16> master, shifted, rotated, zoomed, warped;
    std::vector<u8> referenceBitmap;
    std::vector<u8> scratch;
    std::vector<u16> work;

    Series() {
        // The engine settings come first because the bitmap calls further down already run in the
        // engine.
        MP_SetFixedSettings(kThreads, 1920, 1080);
        MP_UI_SetDebugOutput(0);
        MP_UI_CalcZoomTable(1);
        MP_UI_SetAlignMTBSize(4);
        MP_UI_SetAlignQuality(1);
        // A scene at the scale of a photograph of this size.
        align_test::Scene scene(kWidth / 2, kHeight / 2, 2024u);
        // The scene is 3000 x 2000, half the image size, so every map works in image pixels and
        // scales by s last.
        const float s = 1.0f / 2.0f;
        const float cx = kWidth / 2.0f, cy = kHeight / 2.0f;
        master = render(scene, [=](float x, float y, float* u, float* v) { *u = x * s; *v = y * s; }, 1.0f);
        // Pixel (137, 77) shows what the master has at (100, 100): the content moves 37 pixels
        // right and 23 up, and is darkened to 0.6.
        shifted = render(scene, [=](float x, float y, float* u, float* v) {
            *u = (x - 37.0f) * s;
            *v = (y + 23.0f) * s;
        }, 0.6f);
        // 1.25 degrees is about 0.0218 radians; the turn is about the image centre.
        const float a = 1.25f / 180.0f * 3.14159265f, ca = std::cos(a), sa = std::sin(a);
        rotated = render(scene, [=](float x, float y, float* u, float* v) {
            *u = (cx + (x - cx) * ca - (y - cy) * sa) * s;
            *v = (cy + (x - cx) * sa + (y - cy) * ca) * s;
        }, 0.8f);
        // A pixel 1000 from the centre shows the master's point at 1030, so the content appears
        // about 3 percent smaller.
        zoomed = render(scene, [=](float x, float y, float* u, float* v) {
            *u = (cx + (x - cx) * 1.03f) * s;
            *v = (cy + (y - cy) * 1.03f) * s;
        }, 1.2f);
        warped = render(scene, [=](float x, float y, float* u, float* v) {
            // The bump is 0 along the borders and 1 in the centre, where the offset is 6 pixels in
            // x and -4 in y. At (1500, 2000) it is about 0.71, giving 4.2 and -2.8. No single
            // shift, turn or zoom undoes this.
            const float bump = std::sin(x / kWidth * 3.14159f) * std::sin(y / kHeight * 3.14159f);
            *u = (x + 6.0f * bump) * s;
            *v = (y - 4.0f * bump) * s;
        }, 0.9f);
        referenceBitmap.resize((size_t)kWidth * kHeight);
        std::vector<u8> tmp((size_t)kWidth * kHeight);
        // The master's bitmap is made and smoothed once here and handed to every alignment call,
        // so its cost is not in the timings.
        MP_CalcMTBByMode(1, master.data(), referenceBitmap.data(), kWidth, kHeight, nullptr, nullptr, nullptr);
        MP_SmoothMTB(1, 2, kWidth, kHeight, referenceBitmap.data(), tmp.data());
        // Eight bytes for each pixel, 192 million in total, shared by all steps. Sizing it here
        // also touches the memory before any timing starts.
        scratch.resize((size_t)8 * kWidth * kHeight);
        work.resize(kSamples);
    }
};

Series& series() {
    // Built on the first call. The benchmarks call this before their timing loops, so rendering
    // isn't measured.
    static Series s;
    return s;
}

void BM_CopyBaseline(benchmark::State& state) {
    Series& s = series();
    for (auto _ : state) {
        std::memcpy(s.work.data(), s.shifted.data(), kSamples * sizeof(u16));
        benchmark::ClobberMemory();
    }
}

// Runs one alignment step per iteration on a fresh copy of the exposure (the copy is not timed).
template <typename Step>
void runStep(benchmark::State& state, const std::vector<u16>& exposure, Step step) {
    Series& s = series();
    int result = 0;
    float before = 0, after = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Without the refill, a second iteration would start from whatever the previous step left
        // in the work buffer.
        std::memcpy(s.work.data(), exposure.data(), kSamples * sizeof(u16));
        state.ResumeTiming();
        result = step(s, &before, &after);
        benchmark::ClobberMemory();
    }
    // The counters show the last iteration only; as each one starts from the same input, they
    // describe the alignment and not an average.
    state.counters["result"] = result;
    state.counters["before"] = before;
    state.counters["after"] = after;
}

void BM_AlignScroll(benchmark::State& state) {
    runStep(state, series().shifted, [](Series& s, float* before, float* after) {
        int x0, y0, x1, y1;
        return AlignScroll(1, s.scratch.data(), s.master.data(), s.work.data(), kWidth, kHeight, 1.0f, 1.0f, before,
                           after, &x0, &y0, &x1, &y1, s.referenceBitmap.data());
    });
}

void BM_AlignRotate(benchmark::State& state) {
    runStep(state, series().rotated, [](Series& s, float* before, float* after) {
        // The rectangle goes in as the full frame, 0, 0 to 6000, 4000, and is passed by pointer so
        // that the call can change it.
        int x0 = 0, y0 = 0, x1 = kWidth, y1 = kHeight;
        return AlignRotate(1, 1, s.scratch.data(), s.master.data(), s.work.data(), kWidth, kHeight, 1, 1.0f, 0.1f,
                           0.9f, before, after, &x0, &y0, &x1, &y1, s.referenceBitmap.data());
    });
}

void BM_AlignZoom(benchmark::State& state) {
    runStep(state, series().zoomed, [](Series& s, float* before, float* after) {
        int x0 = 0, y0 = 0, x1 = kWidth, y1 = kHeight;
        return AlignZoom(1, 1, s.scratch.data(), s.master.data(), s.work.data(), kWidth, kHeight, 1, 1.0f, 0.1f,
                         0.9f, before, after, &x0, &y0, &x1, &y1, s.referenceBitmap.data());
    });
}

void BM_AlignDetail(benchmark::State& state) {
    runStep(state, series().warped, [](Series& s, float* before, float* after) {
        return AlignDetail(1, s.scratch.data(), s.master.data(), s.work.data(), kWidth, kHeight, 1, 0.5f, 1.0f, 64,
                           0.9f, before, after, s.referenceBitmap.data());
    });
}

}  // namespace

// Wall time is used because the work is spread over threads, and the CPU time of the calling
// thread would miss most of it. The fixed iteration counts keep the run short, since each untimed
// refill copies 144 million bytes.
BENCHMARK(BM_CopyBaseline)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_AlignScroll)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_AlignRotate)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_AlignZoom)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_AlignDetail)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK_MAIN();
