// Opening a 6000 x 4000 TIFF (8 and 16 bits per channel) through the main window's loadImage
// (probe, decode, series preparation, merge, preview) beside a plain decode of the same file
// by the image library in the same run.
#include <benchmark/benchmark.h>

#include <FreeImage.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>
#include <memory>

#include "app/progress.h"
#include "core/mp_settings.h"
#include "mainwindow/hdr_main_window.h"
#include "mainwindow/texture_library.h"
#include "gui_bench_env.h"
#include "mp_engine.h"
#include "series/exposure_series.h"

namespace {

// Compares two ways of reading one generated TIFF: a bare FreeImage_Load and the main window's
// loadImage. Both benchmarks take the file from the same static environment, which creates the
// application and window on first use and writes each bit depth on first request. This happens
// before the timed loops, so neither start-up nor file writing counts in the results.
constexpr int kOpenW = 6000, kOpenH = 4000;

int OpenBenchNoProgress() { return 0; }

struct OpenBenchEnvironment {
    OpenBenchEnvironment() {
        SetProgressDisplayQuery(&OpenBenchNoProgress);
        window = std::make_unique<HDRMainWindow>(true, QString(), QString("bench"));
        window->textures().setSystemTexturesLoaded();
        window->standIns().setSaveQuestion([] { return 0; });
        MP_UI_SetDebugOutput(0);
    }
    // The test photo of `bits` per channel, written once.
    QString Tiff(int bits) {
        const QString path = files.filePath(QString("photo %1.tif").arg(bits));
        // The second benchmark finds the file of the first here, so both read identical data.
        if (QFile::exists(path)) return path;
        FIBITMAP* bitmap = bits == 16 ? FreeImage_AllocateT(FIT_RGB16, kOpenW, kOpenH)
                                      : FreeImage_Allocate(kOpenW, kOpenH, 24);
        for (int y = 0; y < kOpenH; ++y) {
            BYTE* line = FreeImage_GetScanLine(bitmap, y);
            for (int x = 0; x < kOpenW; ++x) {
                if (bits == 16) {
                    // The largest values are 60245, 64111 and 49990 (x = 5999, y = 3999 for the
                    // last), so no channel wraps in 16 bits.
                    reinterpret_cast<FIRGB16*>(line)[x] =
                        FIRGB16{u16(x * 10 + (y & 255)), u16(y * 16 + (x & 127)), u16((x + y) * 5)};
                } else {
                    // Only this channel wraps, every 256 steps of x + y; the other two end at 249
                    // (3999 / 16 and 5999 / 24).
                    line[x * 3 + 0] = BYTE(x + y);
                    line[x * 3 + 1] = BYTE(y / 16);
                    line[x * 3 + 2] = BYTE(x / 24);
                }
            }
        }
        FreeImage_Save(FIF_TIFF, bitmap, QFile::encodeName(path).constData(), TIFF_NONE);
        FreeImage_Unload(bitmap);
        return path;
    }
    // Members are destroyed in reverse order, so the window goes before the application it needs;
    // keep app declared first.
    GuiBench::SApplication app{"bench_open"};
    QTemporaryDir files;
    std::unique_ptr<HDRMainWindow> window;
};

OpenBenchEnvironment& OpenEnv() {
    static OpenBenchEnvironment env;
    return env;
}

void BM_PlainFreeImageLoad(benchmark::State& state) {
    const QString path = OpenEnv().Tiff(int(state.range(0)));
    for (auto _ : state) {
        FIBITMAP* bitmap = FreeImage_Load(FIF_TIFF, QFile::encodeName(path).constData(), 0);
        if (!bitmap) state.SkipWithError("the file could not be read");
        // Freed within the loop, so the timing includes the release and at most one decoded
        // picture is held.
        FreeImage_Unload(bitmap);
    }
}

void BM_LoadImage(benchmark::State& state) {
    OpenBenchEnvironment& env = OpenEnv();
    const QString path = env.Tiff(int(state.range(0)));
    for (auto _ : state) {
        env.window->loadImage(path);
        // One opened file must give a series of exactly one exposure.
        if (!env.window->exposureSeries() || env.window->exposureSeries()->Count() != 1)
            state.SkipWithError("the file did not open");
    }
}

}  // namespace

// The arguments are the bits per channel passed to Tiff. Wall-clock time is reported, so work on
// other threads that the call waits for counts too.
BENCHMARK(BM_PlainFreeImageLoad)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_LoadImage)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

BENCHMARK_MAIN();
