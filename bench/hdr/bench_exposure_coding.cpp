// The coding of a project's exposure image (save mode 8, every project written) on a
// 24-megapixel exposure (6000 x 4000), from the image into a coded copy and back, and the
// Adler-32 of a compressed part over the coded image, each with the vector loops off (0) and on
// (1), beside a copy of the same image in the same run. The destinations are faulted in before
// the timing: the first touch of fresh memory is the save's, not the coding's.
#include <benchmark/benchmark.h>

#include <thread>
#include <vector>

#include "core/mp_datafile.h"
#include "core/mp_simd_level.h"
#include "framework/mp_frame.h"
#include "hdr/mp_exposure_coding.h"
#include "hdr_bench_exposure.h"
#include "mp_engine.h"

namespace {

constexpr int kCodingW = 6000;
constexpr int kCodingH = 4000;

const std::vector<u16>& CodingImage() {
    static const std::vector<u16> img = MakeHdrBenchExposure(kCodingW, kCodingH);
    return img;
}

void BM_CopyRGB48(benchmark::State& state) {
    const std::vector<u16>& image = CodingImage();
    std::vector<u16> out(image.size(), 1);
    for (auto _ : state) {
        MP_MT_CopyRGB48(image.data(), out.data(), kCodingW, kCodingH);
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_EncodeExposureCopy(benchmark::State& state) {
    MP_SimdLevelLimit = (state.range(0) != 0) ? MP_SimdLevel::AVX512 : MP_SimdLevel::Scalar;
    const std::vector<u16>& image = CodingImage();
    std::vector<u16> coded(image.size(), 1);
    for (auto _ : state)
        if (MP_EncodeExposureCopy(image.data(), coded.data(), kCodingW, kCodingH, MP_SAVEMODE_WRITTEN) != 0)
            state.SkipWithError("coding failed");
    MP_SimdLevelLimit = MP_SimdLevel::AVX512;
}

void BM_DecodeExposureCopy(benchmark::State& state) {
    const std::vector<u16>& image = CodingImage();
    std::vector<u16> coded(image.size(), 1), decoded(image.size(), 1);
    if (MP_EncodeExposureCopy(image.data(), coded.data(), kCodingW, kCodingH, MP_SAVEMODE_WRITTEN) != 0)
        state.SkipWithError("coding failed");
    MP_SimdLevelLimit = (state.range(0) != 0) ? MP_SimdLevel::AVX512 : MP_SimdLevel::Scalar;
    for (auto _ : state)
        if (MP_DecodeExposureCopy(coded.data(), decoded.data(), kCodingW, kCodingH, MP_SAVEMODE_WRITTEN) != 0)
            state.SkipWithError("decoding failed");
    MP_SimdLevelLimit = MP_SimdLevel::AVX512;
}

// One thread, as each part's writer sums its own part.
void BM_Adler32(benchmark::State& state) {
    MP_SimdLevelLimit = (state.range(0) != 0) ? MP_SimdLevel::AVX512 : MP_SimdLevel::Scalar;
    const std::vector<u16>& image = CodingImage();
    u32 sum = 0;
    for (auto _ : state) {
        sum = MP_Adler32(1, image.data(), image.size() * 2);
        benchmark::DoNotOptimize(sum);
    }
    MP_SimdLevelLimit = MP_SimdLevel::AVX512;
}

}  // namespace

BENCHMARK(BM_CopyRGB48)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EncodeExposureCopy)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecodeExposureCopy)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Adler32)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    const int threads = (int)std::thread::hardware_concurrency();
    MP_Init("", threads > 0 ? threads : 1, 1920, 1080);
    MP_UI_SetDebugOutput(0);
    CodingImage();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
