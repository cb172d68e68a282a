// The post-processing tests run with an application object (pixmaps, the dock's panels) in a
// home folder of their own, and an engine of four workers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include "mp_engine.h"

namespace {

class PostProcessingEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        m_root = new QTemporaryDir();
        const QString root = m_root->path();
        for (const char* sub : {"home", "config"}) QDir(root).mkpath(sub);
        qputenv("HOME", QFile::encodeName(root + "/home"));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + "/config"));
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "postprocessing_tests";
        static char* argv[] = {name, nullptr};
        m_application = new QApplication(argc, argv);
        MP_Init(nullptr, 4, 1920, 1080);
    }
    void TearDown() override {
        MP_Release();
        delete m_application;
        delete m_root;
    }

private:
    QApplication* m_application = nullptr;
    QTemporaryDir* m_root = nullptr;
};

[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new PostProcessingEnvironment);

}  // namespace
