/*
 * Builds the private home and then the one application object before the first test, and takes
 * both down after the last. The accessors hand them to the tests; before SetUp and after TearDown
 * they give null and an empty path.
 */
#include "app_test_env.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/app_identity.h"
#include "app/hdr_application.h"
#include "private_home.h"

namespace {

HDRApplication* g_application = nullptr;
QTemporaryDir* g_root = nullptr;

class ApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        g_root = MakePrivateHome(true, true);
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");

        // Qt keeps references to argc and argv, so they must outlive the application object; hence
        // static.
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

// googletest owns the registered environment and deletes it itself.
[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

}  // namespace

HDRApplication* TestApplication() { return g_application; }
QString TestRoot() { return g_root ? g_root->path() : QString(); }
QString TestSettingsFolder() { return GetUserSettingsFolder(); }
