// The module and auxiliary window tests run headless with one application object in a home
// folder of their own and an engine of four workers (a screen width of 1920 for its sizes).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include "gui_widgets.h"
#include "mp_engine.h"

namespace {

class ModulesEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // Another environment of this program may have made the application already.
        if (QCoreApplication::instance()) return;
        m_root = new QTemporaryDir();
        const QString root = m_root->path();
        for (const char* sub : {"home", "config", "runtime"}) QDir(root).mkpath(sub);
        QFile::setPermissions(root + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("HOME", QFile::encodeName(root + "/home"));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + "/config"));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(root + "/runtime"));
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "modules_tests";
        static char* argv[] = {name, nullptr};
        m_application = new QApplication(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
        GUI::InitCursors();  // as the main window does at start-up
        MP_Init("", 4, 1920, 1080);
    }
    void TearDown() override {
        if (!m_application) return;
        MP_Release();
        delete m_application;
        delete m_root;
    }

private:
    QTemporaryDir* m_root = nullptr;
    QApplication* m_application = nullptr;
};

const auto* const g_pModulesEnvironment = ::testing::AddGlobalTestEnvironment(new ModulesEnvironment);

}  // namespace
