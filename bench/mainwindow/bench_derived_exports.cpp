// The exports derived from a 24 MP image (6000 x 4000) on the main window: a series of three
// graded 16-bit TIFFs (exposure value and gamma) and the web animation's 14 frames with its page,
// each beside the result writer alone writing the same files from a ready buffer in the same
// run. The series is computed at full size (the preview mode is off).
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
#include "core/mp_settings.h"
#include "gui_bench_env.h"
#include "gui_dialogs.h"
#include "mainwindow/hdr_main_window.h"
#include "mp_engine.h"
#include "series/exposure_series.h"

namespace {

constexpr int kDerivedW = 6000, kDerivedH = 4000;

int DerivedBenchNoProgress() { return 0; }

QStringList g_DerivedAnswers;

struct DerivedBenchEnvironment {
    DerivedBenchEnvironment() {
        SetProgressDisplayQuery(&DerivedBenchNoProgress);
        GUI::SetMessageBoxRunner([](QMessageBox& box) {
            const QString answer = g_DerivedAnswers.isEmpty() ? QString() : g_DerivedAnswers.takeFirst();
            for (QAbstractButton* button : box.buttons())
                if (button->text() == answer) button->click();
        });
        window = std::make_unique<HDRMainWindow>(true, QString(), QString("bench"));
        window->m_bSystemTexturesLoaded = true;
        window->m_fnSaveQuestion = [] { return 0; };
        window->m_fnWebAnimationFolder = [this] { return files.filePath("web"); };
        window->m_fnWebAnimationCrop = [](SCropData*) { return true; };
        QDir().mkpath(files.filePath("web"));
        MP_UI_SetDebugOutput(0);
        const QString path = files.filePath("photo.tif");
        FIBITMAP* bitmap = FreeImage_AllocateT(FIT_RGB16, kDerivedW, kDerivedH);
        for (int y = 0; y < kDerivedH; ++y) {
            auto* line = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(bitmap, y));
            for (int x = 0; x < kDerivedW; ++x)
                line[x] = FIRGB16{u16(x * 10 + (y & 255)), u16(y * 16 + (x & 127)), u16((x + y) * 5)};
        }
        FreeImage_Save(FIF_TIFF, bitmap, QFile::encodeName(path).constData(), TIFF_NONE);
        FreeImage_Unload(bitmap);
        window->setPreviewModeForSave(false);
        window->loadImage(path);
        AppStateSingleton()->m_bPreviewMode = false;
    }
    bool ready() const {
        CExposureSeries* s = window->m_pExposureSeries;
        return s && s->WorkingImage() && s->WorkingWidth() == kDerivedW && s->WorkingHeight() == kDerivedH;
    }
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
    if (!env.ready()) {
        state.SkipWithError("the image did not open at full size");
        return;
    }
    const bool gamma = state.range(0) == 1;
    for (auto _ : state) {
        g_DerivedAnswers = {"Drei", "(-2 .. 0 EV .. +2)", gamma ? "Gamma Korrektur" : "Belichtung (EV)", "Nein"};
        env.window->createExposureSeries(env.files.filePath("series.tiff"));
        if (env.window->lastExportedFiles().size() != 3) state.SkipWithError("the series was not written");
    }
}

// The writer alone: the same three files from the ready image.
void BM_ExposureSeriesWriterAlone(benchmark::State& state) {
    DerivedBenchEnvironment& env = DerivedEnv();
    if (!env.ready()) {
        state.SkipWithError("the image did not open at full size");
        return;
    }
    const u16* image = env.window->m_pExposureSeries->WorkingImage();
    for (auto _ : state)
        for (int i = 1; i <= 3; ++i)
            env.window->writeResultImage(env.files.filePath(QString("plain_%1.tiff").arg(i)), image, 100, false,
                                         nullptr, kDerivedW, kDerivedH, QString(), nullptr);
}

void BM_WebAnimationExport(benchmark::State& state) {
    DerivedBenchEnvironment& env = DerivedEnv();
    if (!env.ready()) {
        state.SkipWithError("the image did not open at full size");
        return;
    }
    for (auto _ : state) {
        env.window->createWebAnimation(90, "Bench", "Web");
        if (env.window->lastWebAnimationPage().isEmpty()) state.SkipWithError("the page was not written");
    }
}

// The writer alone: 14 frames of the animation's size from a ready buffer.
void BM_WebAnimationWriterAlone(benchmark::State& state) {
    DerivedBenchEnvironment& env = DerivedEnv();
    int w = 0, h = 0;
    HDRMainWindow::WebAnimationSize(kDerivedW, kDerivedH, &w, &h);
    std::vector<u16> frame(size_t(w) * h * 3);
    for (size_t i = 0; i < frame.size(); ++i) frame[i] = u16((i * 37) & 0xFFFF);
    QDir().mkpath(env.files.filePath("plainweb"));
    for (auto _ : state)
        for (int k = 0; k < 14; ++k)
            env.window->writeResultImage(env.files.filePath(QString::asprintf("plainweb/%04d.jpg", k)), frame.data(),
                                         90, false, nullptr, w, h, QString(), nullptr);
}

}  // namespace

BENCHMARK(BM_ExposureSeriesWriterAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ExposureSeriesExport)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_WebAnimationWriterAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_WebAnimationExport)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

BENCHMARK_MAIN();
