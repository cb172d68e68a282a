// Opening a 24-megapixel file (6000 x 4000) through the decoder process against decoding it in
// this process, in the same run: a JPEG (8 bits per channel) and an uncompressed 16-bit TIFF
// (the largest hand-over, 144 MB of pixels). Wall-clock time.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include "core/mp_imagefile.h"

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

void Open(benchmark::State& state, const QString& path, bool throughDecoder) {
    ImageFile::SetDecoderProgram(throughDecoder ? QString(LUMORA_IMAGEDECODE) : QString());
    for (auto _ : state) {
        ImageFile::LoadResult r = ImageFile::Load(path, FIF_UNKNOWN, path.endsWith(".jpg") ? JPEG_ACCURATE : 0);
        if (!r.bitmap) {
            state.SkipWithError(r.error.toUtf8().constData());
            break;
        }
        FreeImage_Unload(r.bitmap);
    }
    ImageFile::SetDecoderProgram(QString());
}

void BM_OpenJpeg_InProcess(benchmark::State& state) { Open(state, TheFiles().jpeg, false); }
void BM_OpenJpeg_DecoderProcess(benchmark::State& state) { Open(state, TheFiles().jpeg, true); }
void BM_OpenTiff16_InProcess(benchmark::State& state) { Open(state, TheFiles().tiff, false); }
void BM_OpenTiff16_DecoderProcess(benchmark::State& state) { Open(state, TheFiles().tiff, true); }

BENCHMARK(BM_OpenJpeg_InProcess)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenJpeg_DecoderProcess)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenTiff16_InProcess)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenTiff16_DecoderProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
