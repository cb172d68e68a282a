// Opening a 24-megapixel file (6000 x 4000) through the decoder process against decoding it in
// this process, in the same run: a JPEG (8 bits per channel) and an uncompressed 16-bit TIFF
// (the largest hand-over, 144 MB of pixels). Wall-clock time.
//  - Open: ImageFile::Load of the file and FreeImage_Unload of the bitmap. In process that is
//    the header check, FreeImage_Load (which allocates and fills the bitmap) and the release;
//    through the decoder it is handing the job to the waiting spare decoder (and starting the
//    next spare), the decode in that process straight into shared memory, wrapping those pages
//    and the release (unmap).
//  - OpenAndRead: the same, then one pass reading every byte of the pixels, as any caller's
//    conversion does; through the decoder this includes mapping the shared pages into this
//    process on first touch, which the open alone leaves to the caller.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>
#include <cstring>

#include "core/mp_imagefile.h"
#include "lumora_build_paths.h"

namespace {

constexpr int kW = 6000, kH = 4000;

struct Files {
    QTemporaryDir dir;
    QString jpeg, tiff;
    Files() {
        FIBITMAP* rgb8 = FreeImage_Allocate(kW, kH, 24);
        FIBITMAP* rgb16 = FreeImage_AllocateT(FIT_RGB16, kW, kH);
        quint32 s = 12345;
        for (int y = 0; y < kH; ++y) {
            BYTE* line8 = FreeImage_GetScanLine(rgb8, y);
            auto* line16 = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(rgb16, y));
            for (int x = 0; x < kW; ++x) {
                s = s * 1664525u + 1013904223u;
                const int noise = int(s >> 28);  // a little grain, as in a photograph
                line8[3 * x + 0] = BYTE((x * 255 / kW + noise) & 0xFF);
                line8[3 * x + 1] = BYTE((y * 255 / kH + noise) & 0xFF);
                line8[3 * x + 2] = BYTE(((x + y) * 255 / (kW + kH)) & 0xFF);
                line16[x] = {WORD(x * 10 + noise), WORD(y * 16 + noise), WORD((x + y) * 6)};
            }
        }
        jpeg = dir.filePath("photo.jpg");
        tiff = dir.filePath("photo.tif");
        ImageFile::Save(FIF_JPEG, rgb8, jpeg, JPEG_QUALITYGOOD);
        ImageFile::Save(FIF_TIFF, rgb16, tiff, TIFF_NONE);
        FreeImage_Unload(rgb8);
        FreeImage_Unload(rgb16);
    }
};

Files& TheFiles() {
    static Files files;
    return files;
}

// Sum of every byte of the pixels, eight at a time.
quint64 ReadPixels(FIBITMAP* bitmap) {
    quint64 sum = 0;
    const unsigned line = FreeImage_GetLine(bitmap);
    for (unsigned y = 0; y < FreeImage_GetHeight(bitmap); ++y) {
        const BYTE* row = FreeImage_GetScanLine(bitmap, int(y));
        unsigned x = 0;
        for (; x + 8 <= line; x += 8) {
            quint64 v;
            std::memcpy(&v, row + x, 8);
            sum += v;
        }
        for (; x < line; ++x) sum += row[x];
    }
    return sum;
}

void Open(benchmark::State& state, const QString& path, bool throughDecoder, bool read) {
    ImageFile::SetDecoderProgram(throughDecoder ? QString(LUMORA_IMAGEDECODE) : QString());
    ImageFile::PrepareDecoder();
    for (auto _ : state) {
        ImageFile::LoadResult r = ImageFile::Load(path, FIF_UNKNOWN, path.endsWith(".jpg") ? JPEG_ACCURATE : 0);
        if (!r.bitmap) {
            state.SkipWithError(r.error.toUtf8().constData());
            break;
        }
        if (read) benchmark::DoNotOptimize(ReadPixels(r.bitmap));
        FreeImage_Unload(r.bitmap);
    }
    ImageFile::SetDecoderProgram(QString());
}

void BM_OpenJpeg_InProcess(benchmark::State& state) { Open(state, TheFiles().jpeg, false, false); }
void BM_OpenJpeg_DecoderProcess(benchmark::State& state) { Open(state, TheFiles().jpeg, true, false); }
void BM_OpenTiff16_InProcess(benchmark::State& state) { Open(state, TheFiles().tiff, false, false); }
void BM_OpenTiff16_DecoderProcess(benchmark::State& state) { Open(state, TheFiles().tiff, true, false); }
void BM_OpenAndReadJpeg_InProcess(benchmark::State& state) { Open(state, TheFiles().jpeg, false, true); }
void BM_OpenAndReadJpeg_DecoderProcess(benchmark::State& state) { Open(state, TheFiles().jpeg, true, true); }
void BM_OpenAndReadTiff16_InProcess(benchmark::State& state) { Open(state, TheFiles().tiff, false, true); }
void BM_OpenAndReadTiff16_DecoderProcess(benchmark::State& state) { Open(state, TheFiles().tiff, true, true); }

BENCHMARK(BM_OpenJpeg_InProcess)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenJpeg_DecoderProcess)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenTiff16_InProcess)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenTiff16_DecoderProcess)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenAndReadJpeg_InProcess)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenAndReadJpeg_DecoderProcess)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenAndReadTiff16_InProcess)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenAndReadTiff16_DecoderProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
