// What the main-window benchmarks share: a private home folder, the offscreen platform, the one
// application object and the engine on LUMORA_BENCH_THREADS threads (all by default).
#pragma once

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>
#include <memory>

#include "mp_engine.h"

namespace GuiBench {

struct SApplication {
    // `name` is the program name the application object keeps (a string literal).
    explicit SApplication(const char* name) {
        qputenv("HOME", QFile::encodeName(home.path()));
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char* argv[2] = {nullptr, nullptr};
        argv[0] = const_cast<char*>(name);
        application = std::make_unique<QApplication>(argc, argv);
        const char* env = std::getenv("LUMORA_BENCH_THREADS");
        const int threads = env && std::atoi(env) > 0 ? std::atoi(env) : QThread::idealThreadCount();
        MP_Init("", threads, 1920, 1080);
        MP_UI_SetDebugOutput(0);
    }
    QTemporaryDir home;
    std::unique_ptr<QApplication> application;
};

}  // namespace GuiBench
