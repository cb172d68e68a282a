// The application object of the widget tests, created once before the first test.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QIcon>

#include "gui_test_support.h"
#include "gui_widgets.h"
#include "mp_engine.h"

namespace {

// The offscreen platform warns about size hints of every shown window; keep the log readable.
QtMessageHandler g_pDefaultHandler = nullptr;

void FilterMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains(QLatin1String("propagateSizeHints"))) return;
    if (g_pDefaultHandler) g_pDefaultHandler(type, context, message);
}

// Both hooks run once for the whole test program, so every widget test shares the application
// object and engine state set up here.
class CGuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // The platform plugin is chosen while QApplication is constructed, so the default must be
        // in the environment before that. A value set from outside wins.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        // QApplication keeps a reference to argc and the argv pointer for its whole life, hence
        // static storage instead of locals of SetUp.
        static int argc = 1;
        static char name[] = "gui_tests";
        static char* argv[] = {name, nullptr};
        g_pDefaultHandler = qInstallMessageHandler(FilterMessages);
        m_pApp = new QApplication(argc, argv);
        QApplication::setStyle(QStringLiteral("Fusion"));
        MP_Init("", 4, 1920, 1080);
        GUI::InitWidgetResources();
        QIcon::setThemeName(QStringLiteral("silk"));
    }
    void TearDown() override {
        delete m_pApp;
        m_pApp = nullptr;
    }

private:
    QApplication* m_pApp = nullptr;
};

// Googletest takes ownership of the environment. The constant exists so that its initializer
// registers it before main runs the tests.
const auto* const g_pEnvironment = ::testing::AddGlobalTestEnvironment(new CGuiEnvironment);

}  // namespace

namespace TestSupport {

QString ArtifactFolder() {
    QString folder = qEnvironmentVariable("LUMORA_TEST_OUTPUT");
    if (folder.isEmpty()) folder = QDir::currentPath() + "/test-artifacts";
    QDir().mkpath(folder);
    return folder;
}

CLogCapture::CLogCapture() : m_bActive(true) { ::testing::internal::CaptureStdout(); }

// Ends a capture that is still running, because googletest allows just one stdout capture at a
// time.
CLogCapture::~CLogCapture() { Text(); }

QString CLogCapture::Text() {
    // The first call ends the capture and stores the text. Later calls return the same text,
    // without lines written since.
    if (m_bActive) {
        m_sText = QString::fromStdString(::testing::internal::GetCapturedStdout());
        m_bActive = false;
    }
    return m_sText;
}

}  // namespace TestSupport
