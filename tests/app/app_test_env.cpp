#include "app_test_env.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/app_identity.h"
#include "app/hdr_application.h"

namespace {

HDRApplication* g_application = nullptr;
QTemporaryDir* g_root = nullptr;

class ApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        g_root = new QTemporaryDir();
        const QString root = g_root->path();
        for (const char* sub : {"home", "tmp", "data", "config", "runtime"}) QDir(root).mkpath(sub);
        QFile::setPermissions(root + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("HOME", QFile::encodeName(root + "/home"));
        qputenv("TMPDIR", QFile::encodeName(root + "/tmp"));
        qputenv("XDG_DATA_HOME", QFile::encodeName(root + "/data"));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + "/config"));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(root + "/runtime"));
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");

        static int argc = 1;
        static char name[] = "app_tests";
        static char* argv[] = {name, nullptr};
        g_application = new HDRApplication(argc, argv, QString("LUMORA_TEST_%1").arg(QCoreApplication::applicationPid()));
    }

    void TearDown() override {
        delete g_application;
        g_application = nullptr;
        delete g_root;
        g_root = nullptr;
    }
};

[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

}  // namespace

HDRApplication* TestApplication() { return g_application; }
QString TestRoot() { return g_root ? g_root->path() : QString(); }
QString TestSettingsFolder() { return GetUserSettingsFolder(); }
