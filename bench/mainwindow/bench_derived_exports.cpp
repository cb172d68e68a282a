// The exports derived from a 24 MP (6000 x 4000) and a 2 MP (1728 x 1152) image on the main
// window: a series of three graded 16-bit TIFFs (exposure value and gamma) and the web
// animation's 14 frames with its page, each beside the result writer alone writing the same files
// from ready buffers in the same run. The series is computed at full size (the preview mode is
// off); the web animation wipes between a post-processing result (the image inverted) and the
// image. The engine runs on LUMORA_BENCH_THREADS threads (all by default).
#include <benchmark/benchmark.h>

#include <FreeImage.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "app/app_state.h"
#include "app/progress.h"
#include "core/mp_resample.h"
#include "core/mp_settings.h"
#include "docks/hdr_presets_dock.h"
#include "gui_bench_env.h"
#include "gui_dialogs.h"
#include "mainwindow/animation_export.h"
#include "mainwindow/exposure_exports.h"
#include "mainwindow/hdr_main_window.h"
#include "mainwindow/texture_library.h"
#include "mainwindow/web_animation_frames.h"
#include "mp_engine.h"
#include "postprocessing/pp_result_cache.h"
#include "series/exposure_series.h"

namespace {

// The image sizes by megapixels (the benchmarks' argument).
void DerivedSize(int megapixels, int* width, int* height) {
    *width = megapixels >= 24 ? 6000 : 1728;
    *height = megapixels >= 24 ? 4000 : 1152;
}

int DerivedBenchNoProgress() { return 0; }

QStringList g_DerivedAnswers;

struct DerivedBenchEnvironment {
    DerivedBenchEnvironment() {
        SetProgressDisplayQuery(&DerivedBenchNoProgress);
        // Started outside the build folder the presets are missing: no modal message that waits for ever.
        HDRPresetsDockWidget::setMissingPresetsHandler([] {});
        GUI::SetMessageBoxRunner([](QMessageBox& box) {
            const QString answer = g_DerivedAnswers.isEmpty() ? QString() : g_DerivedAnswers.takeFirst();
            for (QAbstractButton* button : box.buttons())
                if (button->text() == answer) button->click();
        });
        window = std::make_unique<HDRMainWindow>(true, QString(), QString("bench"));
        window->textures().setSystemTexturesLoaded();
        window->standIns().setSaveQuestion([] { return 0; });
        window->animationExport().setWebAnimationFolderDialog([this] { return files.filePath("web"); });
        window->animationExport().setWebAnimationCropDialog([](SCropData*) { return true; });
        QDir().mkpath(files.filePath("web"));
        MP_UI_SetDebugOutput(0);
    }
    // Opens the image of that many megapixels unless it is open; false when it did not open at
    // full size.
    bool use(int megapixels) {
        DerivedSize(megapixels, &width, &height);
        if (ready()) return true;
        const QString path = files.filePath(QString("photo_%1.tif").arg(megapixels));
        FIBITMAP* bitmap = FreeImage_AllocateT(FIT_RGB16, width, height);
        for (int y = 0; y < height; ++y) {
            auto* line = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(bitmap, y));
            for (int x = 0; x < width; ++x)
                line[x] = FIRGB16{u16(x * 10 + (y & 255)), u16(y * 16 + (x & 127)), u16((x + y) * 5)};
        }
        FreeImage_Save(FIF_TIFF, bitmap, QFile::encodeName(path).constData(), TIFF_NONE);
        FreeImage_Unload(bitmap);
        window->setPreviewModeForSave(false);
        window->loadImage(path);
        AppStateSingleton()->m_bPreviewMode = false;
        return ready();
    }
    bool ready() const {
        CExposureSeries* s = window->exposureSeries();
        return s && s->WorkingImage() && s->WorkingWidth() == width && s->WorkingHeight() == height;
    }
    // A post-processing result for the web animation: the image inverted.
    bool installResult() {
        const u16* image = window->exposureSeries()->WorkingImage();
        std::vector<u16> inverted(image, image + size_t(width) * height * 3);
        for (u16& v : inverted) v = u16(65535 - v);
        return PPAllocateBuffer(false, inverted.data(), width, height, width, height);
    }
    int width = 0, height = 0;
    GuiBench::SApplication app{"bench_derived_exports"};
    QTemporaryDir files;
    std::unique_ptr<HDRMainWindow> window;
};

DerivedBenchEnvironment& DerivedEnv() {
    static DerivedBenchEnvironment env;
    return env;
}

void BM_ExposureSeriesExport(benchmark::State& state) {
    DerivedBenchEnvironment& env = DerivedEnv();
    if (!env.use(int(state.range(1)))) {
        state.SkipWithError("the image did not open at full size");
        return;
    }
    const bool gamma = state.range(0) == 1;
    for (auto _ : state) {
        g_DerivedAnswers = {"Drei", "(-2 .. 0 EV .. +2)", gamma ? "Gamma Korrektur" : "Belichtung (EV)", "Nein"};
        env.window->exposureExports().createExposureSeries(env.files.filePath("series.tiff"));
        if (env.window->exposureExports().lastExportedFiles().size() != 3)
            state.SkipWithError("the series was not written");
    }
}

// The writer alone: the same three files from the ready image.
void BM_ExposureSeriesWriterAlone(benchmark::State& state) {
    DerivedBenchEnvironment& env = DerivedEnv();
    if (!env.use(int(state.range(0)))) {
        state.SkipWithError("the image did not open at full size");
        return;
    }
    const u16* image = env.window->exposureSeries()->WorkingImage();
    for (auto _ : state)
        for (int i = 1; i <= 3; ++i)
            env.window->writeResultImage(env.files.filePath(QString("plain_%1.tiff").arg(i)), image, 100, false,
                                         nullptr, env.width, env.height, QString(), nullptr);
}

// Second argument 0: the area averages of the frames read gathered samples instead of split rows.
void BM_WebAnimationExport(benchmark::State& state) {
    DerivedBenchEnvironment& env = DerivedEnv();
    if (!env.use(int(state.range(0))) || !env.installResult()) {
        state.SkipWithError("the image did not open at full size");
        return;
    }
    MP_ResampleAllowSplitRows = state.range(1) != 0;
    for (auto _ : state) {
        env.window->createWebAnimation(90, "Bench", "Web");
        if (env.window->animationExport().lastWebAnimationPage().isEmpty())
            state.SkipWithError("the page was not written");
    }
    MP_ResampleAllowSplitRows = true;
    freePostProcessingBuffers();
}

// The writer alone: the animation's 14 frames, made beforehand.
void BM_WebAnimationWriterAlone(benchmark::State& state) {
    DerivedBenchEnvironment& env = DerivedEnv();
    if (!env.use(int(state.range(0))) || !env.installResult()) {
        state.SkipWithError("the image did not open at full size");
        return;
    }
    int w = 0, h = 0;
    CAnimationExport::WebAnimationSize(env.width, env.height, &w, &h);
    CWebAnimationFrames frames;
    if (!frames.Allocate(env.width, env.height, w, h)) {
        state.SkipWithError("no memory for the frames");
        return;
    }
    frames.Prepare(postProcessingResultBuffer(), env.window->exposureSeries()->WorkingImage());
    std::vector<std::vector<u16>> ready;
    for (int k = 0; k < CWebAnimationFrames::kFrames; ++k) {
        const u16* frame = frames.Frame(k);
        ready.emplace_back(frame, frame + size_t(w) * h * 3);
    }
    freePostProcessingBuffers();
    QDir().mkpath(env.files.filePath("plainweb"));
    for (auto _ : state)
        for (int k = 0; k < CWebAnimationFrames::kFrames; ++k)
            env.window->writeResultImage(env.files.filePath(QString::asprintf("plainweb/%04d.jpg", k)),
                                         ready[size_t(k)].data(), 90, false, nullptr, w, h, QString(), nullptr);
}

}  // namespace

// All of the 24 MP image first, then the 2 MP image: each is opened once.
BENCHMARK(BM_ExposureSeriesWriterAlone)->Arg(24)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ExposureSeriesExport)->Args({0, 24})->Args({1, 24})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_WebAnimationWriterAlone)->Arg(24)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_WebAnimationExport)->Args({24, 1})->Args({24, 0})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ExposureSeriesWriterAlone)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ExposureSeriesExport)->Args({0, 2})->Args({1, 2})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_WebAnimationWriterAlone)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_WebAnimationExport)->Args({2, 1})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

BENCHMARK_MAIN();
