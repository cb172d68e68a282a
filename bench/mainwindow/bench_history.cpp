// Building the history lists over 5000 entries (two images each, every fifth entry a project),
// as the history viewer does when it opens.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <vector>

#include "mainwindow/history_store.h"
#include "mp_engine.h"

namespace {

// Times CHistoryStore::createLists on a folder of ini files that a static fixture writes to a
// temporary directory on first use. The benchmark fetches the fixture before its loop, so writing
// the files is not timed. Each pass fills two fresh lists and checks their combined size against
// this constant, which also sets how many entries are written.
constexpr int kEntries = 5000;

struct HistoryFixture {
    HistoryFixture() {
        MP_Init("", 8, 1920, 1080);
        MP_UI_SetDebugOutput(0);
        folder = dir.path() + "/History/";
        QDir().mkpath(folder);
        QDir().mkpath(dir.path() + "/data");
        // Numbers 0 to 199 cover every remainder of % 200 below, so each path stored in an entry
        // names an existing file.
        for (int i = 0; i < 200; ++i) {
            QFile f(dir.path() + QString("/data/img%1.tif").arg(i));
            if (f.open(QIODevice::WriteOnly)) f.write("x");
        }
        for (int n = 1; n <= kEntries; ++n) {
            // Leaving scope flushes each ini file. Entry 30 is a project on img30, with img30 and
            // img10 (210 % 200) as images.
            QSettings ini(folder + QString::asprintf("hist_%09d.ini", n), QSettings::IniFormat);
            const bool project = n % 5 == 0;
            ini.setValue("IsProject", project);
            if (project) ini.setValue("ProjectPath", dir.path() + QString("/data/img%1.tif").arg(n % 200));
            ini.setValue("Date", "Monday, 14 December 2026");
            ini.setValue("Time", "10:00:00 UTC");
            ini.setValue("NumberOfDay", 2461389);
            ini.setValue("ProductFamily", 6);
            ini.setValue("ImagePath_00000", dir.path() + QString("/data/img%1.tif").arg(n % 200));
            ini.setValue("ImagePath_00001", dir.path() + QString("/data/img%1.tif").arg((n * 7) % 200));
            ini.setValue("Images", 2);
        }
        CHistoryStore(folder).setIndex(kEntries);
    }
    QTemporaryDir dir;
    QString folder;
};

HistoryFixture& fixture() {
    static HistoryFixture f;
    return f;
}

void BM_CreateHistoryLists5000(benchmark::State& state) {
    const CHistoryStore store(fixture().folder);
    for (auto _ : state) {
        QStringList projects, images;
        store.createLists(&projects, &images, true, true);
        // The 1000 multiples of five and the 4000 other entries must add up to 5000.
        if (projects.size() + images.size() != kEntries) {
            state.SkipWithError("entries missing");
            break;
        }
        benchmark::DoNotOptimize(projects);
    }
}

}  // namespace

BENCHMARK(BM_CreateHistoryLists5000)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
