// The result writer against FreeImage's own save of the same bitmap: a 6000 x 4000 image as
// 16-bit TIFF, 8-bit JPEG and OpenEXR. The writer's time includes a new bitmap, filling it from
// the RGB48 buffer (the float conversion for OpenEXR), the thumbnail, the temporary file, its
// flush to the disk and the rename. Two baselines in the same run: FreeImage_Save of a bitmap
// that is already filled, and the plain use of the library (allocate, fill, save, unload).
#include <cstdlib>
#include <benchmark/benchmark.h>

#include <FreeImage.h>

#include <QDir>
#include <QTemporaryDir>
#include <cstring>
#include <vector>

#include "mainwindow/resultwriter.h"
#include "mp_engine.h"

namespace {

// One picture is 72 million u16 samples, 144 MB. The gradients in the Fixture constructor are
// scaled to these sizes so that they fit in 16 bits.
constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

// Built once by F() and shared. The constructor fills the RGB48 buffer first and derives the three
// bitmaps from it, so all the benchmarks save the same picture.
struct Fixture {
    Fixture() {
        MP_Init("", 8, 1920, 1080);
        MP_UI_SetDebugOutput(0);
        image.resize((size_t)kWidth * kHeight * 3);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                u16* p = &image[((size_t)y * kWidth + x) * 3];
                // Gradients with a fine ripple, and no sample wraps: red peaks at 5999 * 10 + 255
                // = 60245, green at 3999 * 16 + 127 = 64111 and blue at 9998 * 5 = 49990.
                p[0] = (u16)(x * 10 + (y & 255));
                p[1] = (u16)(y * 16 + (x & 127));
                p[2] = (u16)((x + y) * 5);
            }
        // The depth argument counts only for FIT_BITMAP; the other two types fix their own pixel
        // size, so the 8 has no effect.
        bitmap16 = FreeImage_AllocateT(FIT_RGB16, kWidth, kHeight, 8);
        bitmap24 = FreeImage_AllocateT(FIT_BITMAP, kWidth, kHeight, 24);
        bitmapF = FreeImage_AllocateT(FIT_RGBF, kWidth, kHeight, 8);
        for (int y = 0; y < kHeight; ++y) {
            const u16* src = &image[(size_t)(kHeight - 1 - y) * kWidth * 3];
            FIRGB16* l16 = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(bitmap16, y));
            BYTE* l24 = FreeImage_GetScanLine(bitmap24, y);
            for (int x = 0; x < kWidth; ++x, src += 3) {
                l16[x] = FIRGB16{src[0], src[1], src[2]};
                // The high byte becomes the 8-bit sample, so 60245 gives 235. The FI_RGBA
                // constants carry the channel order, which depends on the platform.
                l24[x * 3 + FI_RGBA_RED] = (BYTE)(src[0] >> 8);
                l24[x * 3 + FI_RGBA_GREEN] = (BYTE)(src[1] >> 8);
                l24[x * 3 + FI_RGBA_BLUE] = (BYTE)(src[2] >> 8);
            }
        }
        if (MP_MT_ConvertRGB48ToFloatBitmap(kWidth, kHeight, bitmapF, image.data()) != MP_SUCCESS) std::abort();
    }
    QString path(const char* name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    std::vector<u16> image;
    FIBITMAP* bitmap16 = nullptr;
    FIBITMAP* bitmap24 = nullptr;
    FIBITMAP* bitmapF = nullptr;
};

// The first caller pays for the construction, so each benchmark calls this before its timed loop.
Fixture& F() {
    static Fixture f;
    return f;
}

// The options' defaults: TIFF uncompressed, JPEG quality 95.
void BM_Writer(benchmark::State& state, const char* name) {
    Fixture& f = F();
    const CResultWriter writer;
    for (auto _ : state) {
        // Only the file name differs between the three registrations, so its extension decides the
        // format.
        const bool ok = writer.writeResultImage(f.path(name), f.image.data(), 100, false, nullptr, kWidth, kHeight,
                                                QString(), nullptr);
        if (!ok) state.SkipWithError("write failed");
    }
}

void BM_FreeImage(benchmark::State& state, const char* name, FREE_IMAGE_FORMAT fif, int which, int flags) {
    Fixture& f = F();
    // The value is the bits per channel: 16 and 8 pick the integer bitmaps, and the 32 of the
    // OpenEXR run falls through to the float one.
    FIBITMAP* dib = which == 16 ? f.bitmap16 : which == 8 ? f.bitmap24 : f.bitmapF;
    const QByteArray target = f.path(name).toUtf8();
    for (auto _ : state) {
        if (!FreeImage_Save(fif, dib, target.constData(), flags)) state.SkipWithError("save failed");
    }
}

// Allocate, fill from the RGB48 buffer as the writer does, save, unload.
void BM_Plain(benchmark::State& state, const char* name, FREE_IMAGE_FORMAT fif, int which, int flags) {
    Fixture& f = F();
    const QByteArray target = f.path(name).toUtf8();
    for (auto _ : state) {
        // Allocated and unloaded in each pass, so both costs are timed and this benchmark holds
        // only one bitmap of its own at a time, at most 288 MB for the float type.
        FIBITMAP* dib = FreeImage_AllocateT(which == 16 ? FIT_RGB16 : which == 8 ? FIT_BITMAP : FIT_RGBF, kWidth,
                                            kHeight, which == 8 ? 24 : 8);
        if (which == 32) {
            if (MP_MT_ConvertRGB48ToFloatBitmap(kWidth, kHeight, dib, f.image.data()) != MP_SUCCESS) std::abort();
        } else {
            for (int y = 0; y < kHeight; ++y) {
                const u16* src = &f.image[(size_t)(kHeight - 1 - y) * kWidth * 3];
                BYTE* line = FreeImage_GetScanLine(dib, y);
                if (which == 16) {
                    // FIRGB16 holds red, green and blue in the buffer's order, so a whole row of
                    // 6000 * 6 = 36000 bytes goes over in one copy.
                    std::memcpy(line, src, (size_t)kWidth * 6);
                } else {
                    for (int x = 0; x < kWidth; ++x, src += 3) {
                        line[x * 3 + FI_RGBA_RED] = (BYTE)(src[0] >> 8);
                        line[x * 3 + FI_RGBA_GREEN] = (BYTE)(src[1] >> 8);
                        line[x * 3 + FI_RGBA_BLUE] = (BYTE)(src[2] >> 8);
                    }
                }
            }
        }
        if (!FreeImage_Save(fif, dib, target.constData(), flags)) state.SkipWithError("save failed");
        FreeImage_Unload(dib);
    }
}

}  // namespace

// Real time, since the work of pool threads and the wait for the disk do not show in the main
// thread's CPU time. Each registration has its own file name, so none replaces another's file.
BENCHMARK_CAPTURE(BM_Plain, tiff16, "plain.tiff", FIF_TIFF, 16, TIFF_NONE)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK_CAPTURE(BM_Plain, jpeg8, "plain.jpg", FIF_JPEG, 8, 95)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK_CAPTURE(BM_Plain, exr, "plain.exr", FIF_EXR, 32, EXR_NONE)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK_CAPTURE(BM_FreeImage, tiff16, "lib.tiff", FIF_TIFF, 16, TIFF_NONE)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK_CAPTURE(BM_Writer, tiff16, "writer.tiff")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK_CAPTURE(BM_FreeImage, jpeg8, "lib.jpg", FIF_JPEG, 8, 95)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK_CAPTURE(BM_Writer, jpeg8, "writer.jpg")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK_CAPTURE(BM_FreeImage, exr, "lib.exr", FIF_EXR, 32, EXR_NONE)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK_CAPTURE(BM_Writer, exr, "writer.exr")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

BENCHMARK_MAIN();
