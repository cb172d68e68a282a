// The image dock tests run headless with an application object in a home folder of their own and
// an engine of four workers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include "gui_widgets.h"
#include "mp_engine.h"
#include "private_home.h"

namespace {

class DocksEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        m_root = MakePrivateHome();
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "docks_tests";
        static char* argv[] = {name, nullptr};
        m_application = new QApplication(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
        GUI::InitCursors();  // as the main window does at start-up
        MP_Init("", 4, 1920, 1080);
    }
    void TearDown() override {
        MP_Release();
        delete m_application;
        delete m_root;
    }

private:
    QTemporaryDir* m_root = nullptr;
    QApplication* m_application = nullptr;
};

const auto* const g_pDocksEnvironment = ::testing::AddGlobalTestEnvironment(new DocksEnvironment);

}  // namespace
