// Image stacking of light frames with the sharpness check on (load, check, match, turn, align,
// sum), beside loading and converting the same frames alone in the same run, at 24 MP and 2 MP,
// on one thread and on all. The frames are 16-bit TIFFs written once into a temporary folder:
// LUMORA_STACK_FRAMES_24MP (default 6) and LUMORA_STACK_FRAMES_2MP (default 20) of them, kept for
// later runs in LUMORA_STACK_FRAME_DIR when that is set.
// The counter PeakMB is the highest resident memory above the start of the run; LimitMB is the
// sum plus two frames per block slot plus 10 %.
#include <benchmark/benchmark.h>

#include <FreeImage.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QAbstractButton>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "app/progress.h"
#include "core/mp_settings.h"
#include "gui_bench_env.h"
#include "gui_dialogs.h"
#include "mainwindow/image_stacking.h"
#include "series/alignment_thread.h"
#include "series/bitmap_conversion.h"

namespace {

GuiBench::SApplication& StackApp() {
    static GuiBench::SApplication app("bench_image_stacking");
    return app;
}

int FrameCount(int mp) {
    const char* env = std::getenv(mp == 24 ? "LUMORA_STACK_FRAMES_24MP" : "LUMORA_STACK_FRAMES_2MP");
    const int n = env ? std::atoi(env) : 0;
    return n > 0 ? n : (mp == 24 ? 6 : 20);
}

void SizeOf(int mp, int* w, int* h) {
    *w = mp == 24 ? 6000 : 1732;
    *h = mp == 24 ? 4000 : 1155;
}

// Frames of a textured picture, each moved by a few pixels and with its own noise. With
// LUMORA_STACK_FRAME_DIR set they are kept in "<mp>mp/" below that folder and reused by later runs
// (so that a timed run does not spend its time writing them).
void WriteFrame(const QString& name, int w, int h, int i) {
    FIBITMAP* bmp = FreeImage_AllocateT(FIT_RGB16, w, h);
    const int dx = (i * 3) % 7 - 3, dy = (i * 5) % 7 - 3;
    u32 s = 777u + u32(i);
    for (int y = 0; y < h; ++y) {
        FIRGB16* row = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(bmp, h - 1 - y));
        for (int x = 0; x < w; ++x) {
            s = s * 1664525u + 1013904223u;
            const int X = x - dx, Y = y - dy;
            const int pattern = ((X / 37 + Y / 29) & 1) * 16000 + ((X * 7 + Y * 3) & 1023) * 8;
            const u16 v = u16(20000 + pattern + int(s >> 28) * 64);
            row[x].red = v;
            row[x].green = u16(v * 0.9f);
            row[x].blue = u16(v * 0.8f);
        }
    }
    const QString part = name + ".part";
    FreeImage_Save(FIF_TIFF, bmp, QFile::encodeName(part).constData(), TIFF_NONE);
    FreeImage_Unload(bmp);
    QFile::rename(part, name);
}

struct StackFrames {
    QTemporaryDir dir;
    QString folder;
    QStringList names;
    StackFrames(int w, int h, int n, const QString& keptIn = QString()) {
        folder = keptIn.isEmpty() ? dir.path() : keptIn;
        QDir().mkpath(folder);
        for (int i = 0; i < n; ++i) {
            const QString name = folder + QString("/frame_%1.tif").arg(i, 3, 10, QChar('0'));
            if (keptIn.isEmpty() || !QFileInfo::exists(name)) WriteFrame(name, w, h, i);
            names << name;
        }
    }
};

StackFrames& Frames(int mp) {
    auto make = [](int size) {
        int w = 0, h = 0;
        SizeOf(size, &w, &h);
        const char* kept = std::getenv("LUMORA_STACK_FRAME_DIR");
        return new StackFrames(w, h, FrameCount(size),
                               kept ? QString::fromLocal8Bit(kept) + QString("/%1mp").arg(size) : QString());
    };
    if (mp == 24) {
        static StackFrames* f24 = make(24);
        return *f24;
    }
    static StackFrames* f2 = make(2);
    return *f2;
}

long ResidentKB() {
    FILE* f = std::fopen("/proc/self/statm", "r");
    long pages = 0, resident = 0;
    if (f) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Samples the resident memory while it lives.
class PeakSampler {
public:
    PeakSampler() : m_Base(ResidentKB()), m_Peak(m_Base) {
        m_Thread = std::thread([this] {
            while (!m_Stop.load()) {
                m_Peak = std::max(m_Peak.load(), ResidentKB());
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
    }
    ~PeakSampler() { Stop(); }
    double Stop() {
        if (m_Thread.joinable()) {
            m_Stop = true;
            m_Thread.join();
        }
        return double(m_Peak.load() - m_Base) / 1024.0;
    }

private:
    long m_Base;
    std::atomic<long> m_Peak;
    std::atomic<bool> m_Stop{false};
    std::thread m_Thread;
};

void StartThreads(int threads) {
    MP_Init("", threads > 0 ? threads : QThread::idealThreadCount(), 1920, 1080);
    MP_UI_SetDebugOutput(0);
}

QStringList* g_benchAnswers = nullptr;
void BenchRunner(QMessageBox& box) {
    if (!g_benchAnswers || g_benchAnswers->isEmpty()) return;
    const QString answer = g_benchAnswers->takeFirst();
    for (QAbstractButton* b : box.buttons())
        if (b->text() == answer) {
            b->click();
            return;
        }
}

// One stacking run of the frames with the sharpness check on; the peak resident memory above its
// start (MB) when asked.
int StackOnce(const QStringList& names, double* peak) {
    QTemporaryDir settings;
    QStringList answers{"Lightframes", "Schärfe prüfen", "nicht entfernen"};
    g_benchAnswers = &answers;
    SStackingHost host = DefaultStackingHost(settings.path() + "/");
    host.openFileNames = [&names](const QString&, const QString&, const QString&) { return names; };
    CImageStacker stacker(host);
    {
        PeakSampler sampler;
        stacker.Run();
        const double p = sampler.Stop();
        if (peak) *peak = std::max(*peak, p);
    }
    g_benchAnswers = nullptr;
    return stacker.m_iBlockSize;
}

void BM_StackLightFramesWithCheck(benchmark::State& state) {
    StackApp();
    const int mp = int(state.range(0));
    StackFrames& frames = Frames(mp);
    StartThreads(int(state.range(1)));
    SetProgressDisplayQuery([]() { return 0; });
    GUI::SetMessageBoxRunner(BenchRunner);
    {
        // What the first run of the process sets up once (message boxes, fonts, the workers) is not
        // the stacking's memory: two small frames are stacked before the measured runs.
        static StackFrames warmUp(64, 48, 2);
        StackOnce(warmUp.names, nullptr);
    }
    double peak = 0.0;
    int block = 1;
    for (auto _ : state) block = StackOnce(frames.names, &peak);
    GUI::SetMessageBoxRunner(nullptr);
    int w = 0, h = 0;
    SizeOf(mp, &w, &h);
    const double pixels = double(w) * h;
    state.counters["Frames"] = FrameCount(mp);
    state.counters["PeakMB"] = peak;
    state.counters["LimitMB"] = (pixels * 12 + 2.0 * block * pixels * 6) * 1.1 / 1048576.0;
}

// Loading and converting the same frames alone, block by block as the run does.
void BM_LoadFramesAlone(benchmark::State& state) {
    StackApp();
    const int mp = int(state.range(0));
    StackFrames& frames = Frames(mp);
    StartThreads(int(state.range(1)));
    const int T = std::clamp(MP_UI_GetThreadCount(), 1, 64);
    for (auto _ : state) {
        SetLoadImageJobFunction(LoadStackingFrame);
        for (int i = 0; i < frames.names.size(); i += T) {
            CAlignmentThreadPool pool;
            for (int j = i; j < std::min<int>(i + T, frames.names.size()); ++j)
                pool.AddJob(eJOB_LOAD_IMAGE)->m_strPath = frames.names[j];
            pool.RunAll();
            for (int k = 0; k < pool.Count(); ++k) {
                FIBITMAP* b = pool.Job(k)->m_pBitmap;
                if (!b) continue;
                std::vector<u16> buffer(size_t(FreeImage_GetWidth(b)) * FreeImage_GetHeight(b) * 3);
                benchmark::DoNotOptimize(ConvertBitmapToRGB48(b, buffer.data(), true));
                FreeImage_Unload(b);
            }
        }
        SetLoadImageJobFunction(nullptr);
    }
    state.counters["Frames"] = FrameCount(mp);
}

void StackArgs(benchmark::internal::Benchmark* b) {
    for (int mp : {24, 2})
        for (int threads : {1, 0}) b->Args({mp, threads});
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
}

BENCHMARK(BM_LoadFramesAlone)->Apply(StackArgs);
BENCHMARK(BM_StackLightFramesWithCheck)->Apply(StackArgs);

}  // namespace

BENCHMARK_MAIN();
