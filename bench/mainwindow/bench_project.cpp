// Saving and loading a project of one 6000 x 4000 exposure through the main window, project
// compression on and off, beside a plain write and read of the same bytes in the same run: the
// bytes the project's data folder holds with that setting (raw: the exposure's RGB48 image and
// its 16-bit map; compressed: the compressed files), written to or read from one file. The save
// includes the staging folder, the participants, the flush and the swap; the load includes the
// reset before it, the series' decoding and previews and the merge that the reader runs. Also
// the load's peak memory over the memory the loaded project holds, and one undo point of the
// same project.
//
// Every timed write and read, the project's and the plain one alike, starts after the dirty
// pages of the earlier ones were written out (sync outside the timing): otherwise a repetition
// pays for flushing what the one before it wrote. Likewise the data folder that the save before
// replaced is gone before the next timed save starts: the save removes it in the background, and
// saves one right after the other would otherwise wait for that removal.
#include <benchmark/benchmark.h>

#include <FreeImage.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <string>
#include <memory>
#include <unistd.h>
#include <vector>

#include "app/progress.h"
#include "core/mp_settings.h"
#include "docks/hdr_presets_dock.h"
#include "mainwindow/hdr_main_window.h"
#include "mainwindow/project_files.h"
#include "mainwindow/undo_points.h"
#include "mainwindow/texture_library.h"
#include "mainwindow/project_folders.h"
#include "gui_bench_env.h"
#include "mp_engine.h"
#include "series/exposure_series.h"

namespace {

constexpr int kProjW = 6000, kProjH = 4000;

int NeverShowProgress() { return 0; }

struct ProjectBenchEnvironment {
    ProjectBenchEnvironment() {
        SetProgressDisplayQuery(&NeverShowProgress);
        // Started outside the build folder the presets are missing: no modal message that waits for ever.
        HDRPresetsDockWidget::setMissingPresetsHandler([] {});
        window = std::make_unique<HDRMainWindow>(true, QString(), QString("bench"));
        window->textures().setSystemTexturesLoaded();
        window->standIns().setSaveQuestion([] { return 0; });
        MP_UI_SetDebugOutput(0);
        MP_UI_SetUndoSave(0);
    }
    // A fresh series of one exposure with a painted map, as after loading a photo.
    void OpenSeries() {
        window->projectFiles().setPath(QString());
        FIBITMAP* bitmap = FreeImage_AllocateT(FIT_RGB16, kProjW, kProjH);
        for (int y = 0; y < kProjH; ++y) {
            auto* row = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(bitmap, y));
            for (int x = 0; x < kProjW; ++x)
                row[x] = FIRGB16{u16(x * 10 + (y & 255)), u16(y * 16 + (x & 127)), u16((x + y) * 5)};
        }
        auto* series = new CExposureSeries();
        SExp entry;
        entry.m_strFile = "/pictures/photo.tif";
        entry.m_pBitmap = bitmap;
        series->AddExposure(entry);
        series->UpdateMaster();
        i16* map = series->m_vecExposures[0]->m_pMWMap;
        for (size_t i = 0; i < size_t(kProjW) * kProjH; ++i) map[i] = i16((i * 37) % 4096);
        window->setExposureSeries(series);
    }
    GuiBench::SApplication app{"bench_project"};
    QTemporaryDir projects;
    std::unique_ptr<HDRMainWindow> window;
};

ProjectBenchEnvironment& ProjectEnv() {
    static ProjectBenchEnvironment env;
    return env;
}

QString ProjectPath(int compression) {
    return ProjectEnv().projects.filePath(QString("bench%1.lumoraProject").arg(compression));
}

// Writes the project with the current compression setting unless it is there.
void EnsureProject(int compression) {
    ProjectBenchEnvironment& env = ProjectEnv();
    if (QFile::exists(ProjectPath(compression))) return;
    env.window->resetProject();
    env.OpenSeries();
    env.window->projectFiles().setPath(ProjectPath(compression));
    env.window->projectFiles().write();
}

// Dirty pages of earlier writes go to the disk outside the timing.
void FlushOutsideTiming(benchmark::State& state) {
    state.PauseTiming();
    ProjectFolders::WaitForAllRemovals();
    ::sync();
    state.ResumeTiming();
}

void BM_ProjectSave(benchmark::State& state) {
    ProjectBenchEnvironment& env = ProjectEnv();
    const int compression = int(state.range(0));
    MP_UI_SetProjectCompression(compression);
    env.window->resetProject();
    env.OpenSeries();
    for (auto _ : state) {
        FlushOutsideTiming(state);
        env.window->projectFiles().setPath(ProjectPath(compression));
        if (!env.window->projectFiles().write()) state.SkipWithError("the project could not be written");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kProjW * kProjH * 8);
}

void BM_ProjectLoad(benchmark::State& state) {
    ProjectBenchEnvironment& env = ProjectEnv();
    const int compression = int(state.range(0));
    MP_UI_SetProjectCompression(compression);
    EnsureProject(compression);
    for (auto _ : state) {
        FlushOutsideTiming(state);
        env.window->resetProject();
        env.window->projectFiles().setPath(ProjectPath(compression));
        if (!env.window->projectFiles().read()) state.SkipWithError("the project could not be read");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kProjW * kProjH * 8);
}

// The merge that the reader runs after the series is in (part of BM_ProjectLoad).
void BM_ProjectLoadMergeOnly(benchmark::State& state) {
    ProjectBenchEnvironment& env = ProjectEnv();
    env.window->resetProject();
    env.OpenSeries();
    for (auto _ : state) {
        env.window->exposureSeries()->HasHDRInputChanged(true);
        env.window->exposureSeries()->CalcHDRImage(true);
    }
}

// A value of /proc/self/status in kB ("VmRSS", "VmHWM"), -1 when it cannot be read.
long ProjectStatusKB(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, key.size() + 1, key + ":") == 0) return std::strtol(line.c_str() + key.size() + 1, nullptr, 10);
    return -1;
}

// Sets the resident peak back to the current size (Linux: 5 into clear_refs).
bool ProjectResetPeak() {
    std::ofstream refs("/proc/self/clear_refs");
    refs << "5";
    refs.flush();
    return bool(refs);
}

// The resident peak during a load (the reset before it excluded) beside the memory the loaded
// project then holds: peak_over_held is the goal figure (at most 2).
void BM_ProjectLoadPeakMemory(benchmark::State& state) {
    ProjectBenchEnvironment& env = ProjectEnv();
    const int compression = int(state.range(0));
    MP_UI_SetProjectCompression(compression);
    EnsureProject(compression);
    double held = 0.0, peak = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        env.window->resetProject();
        malloc_trim(0);
        const long before = ProjectStatusKB("VmRSS");
        if (before < 0 || !ProjectResetPeak()) {
            state.SkipWithError("the resident peak cannot be measured here");
            break;
        }
        state.ResumeTiming();
        env.window->projectFiles().setPath(ProjectPath(compression));
        if (!env.window->projectFiles().read()) state.SkipWithError("the project could not be read");
        state.PauseTiming();
        held = double(ProjectStatusKB("VmRSS") - before) / 1024.0;
        peak = double(ProjectStatusKB("VmHWM") - before) / 1024.0;
        state.ResumeTiming();
    }
    state.counters["held_MB"] = held;
    state.counters["peak_MB"] = peak;
    state.counters["peak_over_held"] = held > 0.0 ? peak / held : 0.0;
}

// One undo point of the project (written compressed, with its picture and thumbnail); the
// points are removed between the iterations.
void BM_ProjectUndoPoint(benchmark::State& state) {
    ProjectBenchEnvironment& env = ProjectEnv();
    env.window->resetProject();
    env.OpenSeries();
    env.window->exposureSeries()->CalcHDRImage(true);
    env.window->undoPoints().setMinimumFreeGB([] { return 0.0; });
    for (auto _ : state) {
        FlushOutsideTiming(state);
        if (!env.window->saveUndoPoint()) state.SkipWithError("the undo point could not be written");
        state.PauseTiming();
        env.window->clearUndo();
        env.window->undoPoints().setLevel(-1);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kProjW * kProjH * 8);
}

// The bytes of the project's data files with that compression setting, one after the other.
std::vector<char>& PlainBytes(int compression) {
    static std::vector<char> bytes[2];
    std::vector<char>& b = bytes[compression ? 1 : 0];
    if (!b.empty()) return b;
    ProjectEnv();  // the window sets the options it starts with
    MP_UI_SetProjectCompression(compression);
    EnsureProject(compression);
    const QString base = QFileInfo(ProjectPath(compression)).completeBaseName();
    const QDir data(ProjectEnv().projects.filePath(base + ".lumoradata"));
    for (const QFileInfo& entry : data.entryInfoList(QDir::Files, QDir::Name)) {
        QFile file(entry.filePath());
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QByteArray all = file.readAll();
        b.insert(b.end(), all.constData(), all.constData() + all.size());
    }
    return b;
}

QString PlainPath(int compression) { return ProjectEnv().projects.filePath(QString("plain%1.dat").arg(compression)); }

// The project's data bytes written to one file (over the file of the run before, left in the page cache).
void BM_PlainWrite(benchmark::State& state) {
    const int compression = int(state.range(0));
    const std::vector<char>& bytes = PlainBytes(compression);
    for (auto _ : state) {
        FlushOutsideTiming(state);
        QFile file(PlainPath(compression));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()))
            state.SkipWithError("write failed");
        file.flush();
        file.close();
    }
    state.counters["MB"] = double(bytes.size()) / 1048576.0;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

// The same bytes written the way each part of the project is: into a temporary file in the same
// folder, synced to the disk and renamed over the target (QSaveFile). The project's save also
// syncs each part before it counts; the plain write above leaves its bytes in the page cache.
void BM_PlainSavedWrite(benchmark::State& state) {
    const int compression = int(state.range(0));
    const std::vector<char>& bytes = PlainBytes(compression);
    for (auto _ : state) {
        FlushOutsideTiming(state);
        QSaveFile file(PlainPath(compression));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()) ||
            !file.commit())
            state.SkipWithError("write failed");
    }
    state.counters["MB"] = double(bytes.size()) / 1048576.0;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

// And read back into a buffer that is there already.
void BM_PlainRead(benchmark::State& state) {
    const int compression = int(state.range(0));
    const std::vector<char>& bytes = PlainBytes(compression);
    if (!QFile::exists(PlainPath(compression))) {
        QFile file(PlainPath(compression));
        if (file.open(QIODevice::WriteOnly)) file.write(bytes.data(), qint64(bytes.size()));
    }
    std::vector<char> target(bytes.size());
    for (auto _ : state) {
        FlushOutsideTiming(state);
        QFile file(PlainPath(compression));
        if (!file.open(QIODevice::ReadOnly) || file.read(target.data(), qint64(target.size())) != qint64(target.size()))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(target.data());
    }
    state.counters["MB"] = double(bytes.size()) / 1048576.0;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(target.size()));
}

}  // namespace

BENCHMARK(BM_PlainWrite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_PlainSavedWrite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ProjectSave)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_PlainRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ProjectLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ProjectLoadPeakMemory)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_ProjectUndoPoint)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ProjectLoadMergeOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

BENCHMARK_MAIN();
