/*
 * Redirects std::cout into a log file, writes small ini files in the settings folder, opens a web
 * page on early starts and turns termination signals into an orderly quit. The log functions share
 * the stream and the saved buffer, and closing undoes what opening did. The signal part shares a
 * flag and a socket pair: the handler sets the flag and writes one byte, and a notifier in the
 * event loop reads it and asks the application to quit.
 */
#include "startup.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QSocketNotifier>
#include <QSysInfo>
#include <QTimer>
#include <QUrl>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "app_identity.h"
#include "checked_ini.h"
#include "core/mp_settings.h"
#include "ini_files.h"
#include "helper_files.h"

namespace {

// The process-wide log stream and standard output's previous stream buffer.
std::ofstream g_StartupLog;
// Non-null only while std::cout writes into g_StartupLog.
std::streambuf* g_pSavedStdout = nullptr;

// The signal handler writes to [0] and the event loop reads from [1]; both are -1 until the pair
// exists.
int g_terminationPipe[2] = {-1, -1};

volatile std::sig_atomic_t g_terminationRequested = 0;

void OnTerminationSignal(int) {
    // Set here, not in the event loop: the GUI thread may be busy for long before it runs it.
    // The engine's flags are lock-free atomic words, safe to store from a signal handler; the
    // engine's work stops at its next check, and whatever it computed is dropped.
    g_terminationRequested = 1;
    MP_UI_SetStopRequest(1);
    MP_UI_SetAbort(1);
    const char byte = 1;
    // write() is allowed in a signal handler and Qt calls are not, so a byte carries the request
    // to the event loop.
    [[maybe_unused]] const ssize_t written = ::write(g_terminationPipe[0], &byte, 1);
}

// Settings read from a file that exists but cannot be parsed fall back to their defaults.
void ForgetUnreadable(QSettings& settings, const char* who) {
    if (IniIsReadable(settings)) return;
    std::cout << who << " -> " << QFileInfo(settings.fileName()).fileName().toStdString()
              << " unreadable, using defaults" << std::endl;
    settings.clear();
}

}  // namespace

void OpenStartupLog(const QString& fileName) {
    QDir().mkpath(GetUserSettingsFolder());
    // An open log stays as it is: a second redirect would save the log's own buffer as the
    // previous one, and CloseStartupLog could no longer restore the real output.
    if (g_StartupLog.is_open()) return;
    g_StartupLog.open(QFile::encodeName(GetUserSettingsFolder() + fileName).constData(), std::ios::out | std::ios::trunc);
    if (!g_StartupLog.is_open()) return;
    g_pSavedStdout = std::cout.rdbuf(g_StartupLog.rdbuf());
}

void CloseStartupLog() {
    if (g_pSavedStdout) {
        std::cout.flush();
        // The buffer goes back before the file closes, or later output would go to a closed log.
        std::cout.rdbuf(g_pSavedStdout);
        g_pSavedStdout = nullptr;
    }
    if (g_StartupLog.is_open()) g_StartupLog.close();
}

void PrintFreeImageMessage(FREE_IMAGE_FORMAT fif, const char* message) {
    printf("\n*** ");
    if (fif != FIF_UNKNOWN) {
        const char* format = FreeImage_GetFormatFromFIF(fif);
        printf("%s Format\n", format ? format : "");
    }
    printf("%s\n", message ? message : "");
    printf(" ***\n");
}

QString JoinArguments(int argc, char** argv) {
    QStringList parts;
    for (int i = 1; i < argc; ++i) parts << QString::fromLocal8Bit(argv[i]);
    return parts.join(' ');
}

void WritePluginInfo() {
    // Comes before the QSettings object, which loads the file as it is constructed.
    CheckedIni::Screen(GetUserSettingsFolder() + "plugin.ini", "WritePluginInfo()");
    QSettings settings(GetUserSettingsFolder() + "plugin.ini", QSettings::IniFormat);
    ForgetUnreadable(settings, "WritePluginInfo()");
    settings.setValue("ApplicationPath", QCoreApplication::applicationDirPath());
    settings.setValue("MaxImages", 1);
    settings.sync();
}

void CopyLightroomPlugin() {
    const QString source = QCoreApplication::applicationDirPath() + "/LightroomPlugin";
    const QString appData = Helper::GetAppDataPath();
    // With an empty path the target below would become "/Adobe/Lightroom" at the root of the file
    // system.
    if (appData.isEmpty()) return;
    const QString targetParent = appData + "/Adobe/Lightroom";
    if (QDir(source).exists() && QDir(targetParent).exists()) {
        Helper::CopyRecursively(source, targetParent + "/Modules", true, true);
    }
}

QString InstallerLocale(const QString& languageSwitch) {
    if (languageSwitch == "-Lang_DE") return "de_DE";
    if (languageSwitch == "-Lang_EN") return "en_GB";
    if (languageSwitch == "-Lang_FR") return "fr_FR";
    return QString();
}

void WriteInstallerLanguage(const QString& locale) {
    CheckedIni::Screen(GetUserSettingsFolder() + "language.ini", "WriteInstallerLanguage()");
    QSettings settings(GetUserSettingsFolder() + "language.ini", QSettings::IniFormat);
    ForgetUnreadable(settings, "WriteInstallerLanguage()");
    settings.setValue("locale", locale);
    settings.sync();
}

void OpenFirstStartPage() {
    const QString linkFile = QDir::currentPath() + "/settings/" + "link_lumora.ini";
    if (!QFile::exists(linkFile)) return;
    QSettings link(linkFile, QSettings::IniFormat);
    ForgetUnreadable(link, "OpenFirstStartPage()");
    const QString page = link.value("openbrowserpage").toString();
    if (page.isEmpty()) return;

    const QString oemFile = GetUserSettingsFolder() + "oem.ini";
    bool open = true;
    CheckedIni::Screen(oemFile, "OpenFirstStartPage()");
    QSettings oem(oemFile, QSettings::IniFormat);
    // QSettings creates no file until it syncs, so this still tells a first start from a later
    // one. The page opens at counts 1 and 2 and stays shut from 3 on; an unreadable file starts
    // again at 1.
    if (QFile::exists(oemFile)) {
        ForgetUnreadable(oem, "OpenFirstStartPage()");
        const quint32 loaded = oem.value("loaded", 0u).toUInt() + 1u;
        oem.setValue("loaded", loaded);
        open = loaded <= 2;
    } else {
        oem.setValue("loaded", 1u);
    }
    oem.sync();
    if (open) QDesktopServices::openUrl(QUrl(page));
}

QString OperatingSystemDescription() {
    return QSysInfo::prettyProductName() + " (" + QSysInfo::currentCpuArchitecture() + ")";
}

int RunOpenCLProbe() {
    // Blocks the caller until the probe ends.
    return QProcess::execute(QCoreApplication::applicationDirPath() + "/" + kOpenCLProbeName, QStringList());
}

bool TerminationRequested() { return g_terminationRequested != 0; }

// Needs the application object, which owns the notifier. A second call finds the pair in place and
// does nothing.
void InstallTerminationHandler() {
    if (g_terminationPipe[0] >= 0) return;
    // On failure no handler is set and the signals keep their previous action.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_terminationPipe) != 0) return;
    auto* notifier = new QSocketNotifier(g_terminationPipe[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier] {
        char byte = 0;
        // Takes the byte out, or the notifier would fire again and again.
        [[maybe_unused]] const ssize_t got = ::read(g_terminationPipe[1], &byte, 1);
        // A request to quit does nothing before the event loop runs and is refused while the
        // main window may not close (a calculation runs): it is asked again until it is taken.
        if (!notifier->findChild<QTimer*>()) {
            auto* retry = new QTimer(notifier);
            QObject::connect(retry, &QTimer::timeout, [] { QCoreApplication::quit(); });
            retry->start(200);
        }
        QCoreApplication::quit();
    });
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets many interrupted system calls resume instead of failing with EINTR. The
    // handlers go in last, when the pair and its reader exist.
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}
