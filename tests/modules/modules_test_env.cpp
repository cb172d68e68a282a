// The environment of the module and auxiliary window tests: one application object with the program's icon
// theme, a home folder of its own and an engine of four workers. Another environment of this
// program may have made the application and started the engine already; then this one keeps them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QTemporaryDir>

#include "gui_widgets.h"
#include "mp_engine.h"
#include "private_home.h"

namespace {

// The offscreen platform warns about the size hints of every shown window; keep the log readable.
QtMessageHandler g_pAuxiliaryDefaultHandler = nullptr;

void AuxiliaryFilterMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains(QLatin1String("propagateSizeHints"))) return;
    if (g_pAuxiliaryDefaultHandler) g_pAuxiliaryDefaultHandler(type, context, message);
}

class CAuxiliaryDialogsEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (!QCoreApplication::instance()) {
            m_pRoot = MakePrivateHome();
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
            static int argc = 1;
            static char name[] = "modules_tests";
            static char* argv[] = {name, nullptr};
            g_pAuxiliaryDefaultHandler = qInstallMessageHandler(AuxiliaryFilterMessages);
            m_pApplication = new QApplication(argc, argv);
            QApplication::setQuitOnLastWindowClosed(false);
            GUI::InitCursors();
            MP_Init("", 4, 1920, 1080);
        }
        GUI::InitWidgetResources();
        QIcon::setThemeName(QStringLiteral("silk"));
    }
    void TearDown() override {
        if (!m_pApplication) return;
        MP_Release();
        delete m_pApplication;
        delete m_pRoot;
    }

private:
    QTemporaryDir* m_pRoot = nullptr;
    QApplication* m_pApplication = nullptr;
};

const auto* const g_pAuxiliaryDialogsEnvironment = ::testing::AddGlobalTestEnvironment(new CAuxiliaryDialogsEnvironment);

}  // namespace
