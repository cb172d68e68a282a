/*
 * Gives the main window tests one process-wide setting: temporary folders for home, settings and
 * data, the application object and the engine. The environment object registers itself during
 * static initialisation, and the test framework runs its SetUp before the first test and its
 * TearDown after the last. The helpers below build on this, since the settings folder is found
 * through the redirected home folder. They create and destroy windows while capturing console
 * output, handle files, and bring a window into a known state with a picture loaded.
 */
#include "mainwindow_test_env.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <iostream>

#include "docks/hdr_presets_dock.h"
#include "mainwindow/hdr_main_window.h"
#include "mp_engine.h"
#include "lumora_build_paths.h"

namespace {

// Deleting this object also removes the folder on disk, so it must outlive everything that may
// still write there.
QTemporaryDir* g_pRoot = nullptr;
QApplication* g_pApplication = nullptr;

// The offscreen platform warns about size hints of every shown window; keep the log readable.
QtMessageHandler g_pDefaultHandler = nullptr;

void FilterMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // Drops only messages with this text; everything else goes on to the handler that was
    // installed before.
    if (message.contains(QLatin1String("propagateSizeHints"))) return;
    if (g_pDefaultHandler) g_pDefaultHandler(type, context, message);
}

class CMainWindowEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        g_pRoot = new QTemporaryDir();
        const QString root = g_pRoot->path();
        for (const char* sub : {"home", "tmp", "data", "config", "runtime"}) QDir(root).mkpath(sub);
        // Qt expects the runtime folder to be accessible to its owner only and warns otherwise.
        QFile::setPermissions(root + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The variables must be set before the application object is created, because Qt reads the
        // platform name and paths from them.
        qputenv("HOME", QFile::encodeName(root + "/home"));
        qputenv("TMPDIR", QFile::encodeName(root + "/tmp"));
        qputenv("XDG_DATA_HOME", QFile::encodeName(root + "/data"));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + "/config"));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(root + "/runtime"));
        // A platform chosen by the caller is kept; offscreen is only the fallback.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");

        // QApplication keeps references to these, so they have to live as long as it does, which
        // static storage ensures.
        static int argc = 1;
        static char name[] = "mainwindow_tests";
        static char* argv[] = {name, nullptr};
        g_pDefaultHandler = qInstallMessageHandler(FilterMessages);
        g_pApplication = new QApplication(argc, argv);
        // Tests close windows one after another, and by default closing the last one would ask the
        // application to quit.
        QApplication::setQuitOnLastWindowClosed(false);
        MP_Init("", 4, 1920, 1080);
        QDir::setCurrent(MainWindowTest::ProgramFolder());
        // A program folder without system presets (the empty-folder tests) must not end the run.
        HDRPresetsDockWidget::setMissingPresetsHandler(
            [] { std::cout << "No post-processing presets found (test run goes on)" << std::endl; });
    }

    // Undoes SetUp in reverse: the engine goes while the application still exists, and the
    // temporary folder goes last.
    void TearDown() override {
        MP_Release();
        delete g_pApplication;
        g_pApplication = nullptr;
        delete g_pRoot;
        g_pRoot = nullptr;
    }
};

// The framework takes ownership of the environment. The variable exists only so that the
// registration runs before main.
[[maybe_unused]] ::testing::Environment* const g_pEnvironment =
    ::testing::AddGlobalTestEnvironment(new CMainWindowEnvironment);

}  // namespace

namespace MainWindowTest {

QString SettingsFolder() { return QDir::homePath() + "/Lumora 4 Pro/"; }

// Deletes whatever folder the current home points to, so it must be called only after SetUp has
// redirected HOME.
void ClearSettingsFolder() { QDir(SettingsFolder()).removeRecursively(); }

// Creates missing parent folders and replaces existing content. A failed assertion leaves only
// this helper; the calling test goes on unless it checks for it.
void WriteFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(content);
}

// A file that cannot be opened gives an empty array, the same result as an empty file.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString ProgramFolder() { return QString(LUMORA_PROGRAM_FILES); }

// Swaps the buffer of std::cout and keeps the old one for the destructor. Nested captures work
// only if they end in reverse order.
CCoutCapture::CCoutCapture() : m_pSaved(std::cout.rdbuf(m_Stream.rdbuf())) {}

CCoutCapture::~CCoutCapture() { std::cout.rdbuf(m_pSaved); }

// Output is captured only during construction and is swallowed if log is null. Later output of the
// window goes to the console again.
std::unique_ptr<HDRMainWindow> NewMainWindow(std::string* log, const QString& commandLine) {
    CCoutCapture capture;
    auto window = std::make_unique<HDRMainWindow>(true, commandLine, QStringLiteral("Test system"));
    if (log) *log = capture.Text();
    return window;
}

void CloseAndDestroy(std::unique_ptr<HDRMainWindow>& window, std::string* log) {
    CCoutCapture capture;
    window->close();
    // Destroyed while the capture is active, so the log covers both closing and destruction. The
    // pointer must not be null on entry and is null afterwards.
    window.reset();
    if (log) *log = capture.Text();
}

QString ArtefactFolder() {
    // Without the variable this is the current folder, which SetUp changes to the program folder.
    const QString folder = qEnvironmentVariable("LUMORA_TEST_OUTPUT", QDir::currentPath());
    QDir().mkpath(folder);
    return folder;
}

::testing::AssertionResult ShowOverGradientPicture(HDRMainWindow& window, int width, int height, const QString& folder) {
    window.resize(width, height);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return ::testing::AssertionFailure() << "the window was not exposed";
    // Red rises from left to right and blue from top to bottom, each from 0 to 254, with green
    // fixed at 120. At x = 450 red is 127, so a colour tells which part of the picture is shown.
    QImage picture(900, 600, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb(x * 255 / 900, 120, y * 255 / 600));
    const QString path = QDir(folder).filePath("gradient.png");
    if (!picture.save(path)) return ::testing::AssertionFailure() << "cannot write " << path.toStdString();
    if (!window.showImageFile(path)) return ::testing::AssertionFailure() << "the window does not show " << path.toStdString();
    window.actionByName("restoreDefaultWindowStateAct")->trigger();
    // Set after the default window state is restored, so that the dock mode is applied on top of
    // it.
    window.setDockMode(4);
    return ::testing::AssertionSuccess();
}

}  // namespace MainWindowTest
