// Speed of the per-exposure work of the series on a 24-megapixel exposure (6000 x 4000): the
// lossless transforms of the four buffers (image, de-ghosting map and their previews) and the
// conversion of a loaded bitmap into RGB48, each beside a memcpy of the 144 MB full-size image in
// the same run (and, for the rotations, which need a temporary block, a copy into a fresh one).
#include <benchmark/benchmark.h>

#include <FreeImage.h>

#include <QThread>
#include <cstring>
#include <vector>

#include "mp_engine.h"
#include "series/bitmap_conversion.h"
#include "series/exposure.h"

namespace {

constexpr int kW = 6000, kH = 4000;
constexpr size_t kSamples = size_t(kW) * kH * 3;

struct Fixture {
    CExposure exposure;
    std::vector<u16> copy;
    FIBITMAP* bitmap = nullptr;
    Fixture() : copy(kSamples) {
        MP_Init("", QThread::idealThreadCount(), 1920, 1080);
        MP_UI_SetDebugOutput(0);
        exposure.m_iWidth = kW;
        exposure.m_iHeight = kH;
        PreviewSizeFor(kW, kH, 1.0f, &exposure.m_iPreviewWidth, &exposure.m_iPreviewHeight);
        if (!exposure.Allocate()) return;
        u32 s = 12345;
        for (size_t i = 0; i < kSamples; ++i) {
            s = s * 1664525u + 1013904223u;
            exposure.m_pImage[i] = u16(s >> 16);
        }
        bitmap = FreeImage_Allocate(kW, kH, 24);
        for (int y = 0; y < kH; ++y) std::memset(FreeImage_GetScanLine(bitmap, y), y & 255, size_t(kW) * 3);
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_Memcpy_RGB48_24MP(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        std::memcpy(f.copy.data(), f.exposure.m_pImage, kSamples * sizeof(u16));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kSamples * sizeof(u16)));
}

// The same copy into a freshly allocated block, as a rotation needs one: first-touch page faults
// of the new block are part of the cost.
void BM_FreshBlockCopy_RGB48_24MP(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        u16* block = new u16[kSamples];
        std::memcpy(block, f.exposure.m_pImage, kSamples * sizeof(u16));
        benchmark::DoNotOptimize(block);
        delete[] block;
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kSamples * sizeof(u16)));
}

void BM_ExposureMirror(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        f.exposure.Mirror();
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kSamples * sizeof(u16)));
}

void BM_ExposureFlip(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        f.exposure.Flip();
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kSamples * sizeof(u16)));
}

void BM_ExposureRotateLeft(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        f.exposure.RotateLeft();
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kSamples * sizeof(u16)));
}

void BM_ConvertBitmap24ToRGB48(benchmark::State& state) {
    Fixture& f = fixture();
    const bool multithreaded = state.range(0) != 0;
    for (auto _ : state) {
        if (!ConvertBitmapToRGB48(f.bitmap, f.copy.data(), multithreaded)) state.SkipWithError("refused");
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kSamples * sizeof(u16)));
}

}  // namespace

BENCHMARK(BM_Memcpy_RGB48_24MP)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FreshBlockCopy_RGB48_24MP)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExposureMirror)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExposureFlip)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExposureRotateLeft)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ConvertBitmap24ToRGB48)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
