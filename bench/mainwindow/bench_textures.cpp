// Loading the always-loaded texture set: the main window's whole library load (the list and the
// 64 user slots, each file decoded, converted to RGB48 and, for most, reduced to 8 bits on the
// worker pool) against the plain decoding of the same files with FreeImage (baseline, same run).
#include <benchmark/benchmark.h>

#include <FreeImage.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

#include "docks/hdr_presets_dock.h"
#include "mainwindow/hdr_main_window.h"
#include "mainwindow/system_texture_list.h"
#include "mainwindow/texture_library.h"
#include "mp_engine.h"
#include "lumora_build_paths.h"

namespace {

struct Environment {
    Environment() {
        qputenv("HOME", QFile::encodeName(home.path()));
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "bench_textures";
        static char* argv[] = {name, nullptr};
        application = std::make_unique<QApplication>(argc, argv);
        MP_Init("", 8, 1920, 1080);
        // Outside the build folder the presets are missing: no modal message that waits for ever.
        HDRPresetsDockWidget::setMissingPresetsHandler([] {});
        window = std::make_unique<HDRMainWindow>(true, QString(), QStringLiteral("bench"));
        MP_UI_SetDebugOutput(0);
        QDir::setCurrent(QFileInfo(QString(LUMORA_TEXTURE_DIR)).absolutePath());
        TagTextureSliderSlots();
    }
    QTemporaryDir home;
    std::unique_ptr<QApplication> application;
    std::unique_ptr<HDRMainWindow> window;
};

Environment& Env() {
    static Environment environment;
    return environment;
}

void BM_LoadSystemTextures(benchmark::State& state) {
    HDRMainWindow* window = Env().window.get();
    for (auto _ : state) window->textures().loadSystemTextures();
    state.counters["MB"] = MP_GetTextureMemorySize() / 1048576.0;
}
BENCHMARK(BM_LoadSystemTextures)->Unit(benchmark::kMillisecond)->Iterations(3);

// Baseline: decoding every always-loaded file once, nothing else.
void BM_DecodeAlwaysFilesWithFreeImage(benchmark::State& state) {
    Env();
    const QString folder = QString(LUMORA_TEXTURE_DIR) + "/";
    for (auto _ : state) {
        for (const SystemTextures::SRow& row : SystemTextures::kRows) {
            if (row.flag != SystemTextures::eAlways) continue;
            for (int i = 0; i < row.count; ++i) {
                QString path = folder + QString::fromStdString(SystemTextures::BaseName(SystemTextures::FileName(row, i)));
                path += QFileInfo::exists(path + ".tif") ? ".tif" : ".jpg";
                const QByteArray name = path.toUtf8();
                FIBITMAP* bitmap = FreeImage_Load(FreeImage_GetFileType(name.constData()), name.constData());
                benchmark::DoNotOptimize(bitmap);
                FreeImage_Unload(bitmap);
            }
        }
    }
}
BENCHMARK(BM_DecodeAlwaysFilesWithFreeImage)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
