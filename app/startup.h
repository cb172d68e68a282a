// The pieces of the program's start-up and shutdown that live outside main: the start-up log,
// the installer's and the plug-ins' files, the first-start web page and the calculation-method
// checks.
#pragma once

#include <FreeImage.h>

#include <QString>
#include <QStringList>

// The log of a start that hands its arguments to the running program: it has a file of its own,
// so that it never cuts the running program's "startup.log".
inline constexpr const char* kHandOverLogName = "handover.log";

// Creates the settings folder when missing and points standard output (std::cout) at a new log
// file of that name in it ("startup.log" unless given), keeping the previous stream buffer.
void OpenStartupLog(const QString& fileName = QStringLiteral("startup.log"));
// Gives standard output its previous stream buffer back and closes the log; safe to call twice.
void CloseStartupLog();

// FreeImage's message callback: writes to the C standard output, not into the start-up log.
void PrintFreeImageMessage(FREE_IMAGE_FORMAT fif, const char* message);

// argv[1] .. argv[argc-1] joined by one blank each.
QString JoinArguments(int argc, char** argv);

// "plugin.ini" in the settings folder: the program folder and the image limit for the plug-ins.
void WritePluginInfo();
// Copies the program folder's "LightroomPlugin" into Lightroom's modules folder when both exist.
void CopyLightroomPlugin();
// The locale of an installer language switch ("-Lang_DE", "-Lang_EN", "-Lang_FR"); empty otherwise.
QString InstallerLocale(const QString& languageSwitch);
// Stores the locale as "locale" in "language.ini".
void WriteInstallerLanguage(const QString& locale);

// Opens the installation's web page on the first two starts that see one in "link_lumora.ini".
void OpenFirstStartPage();

// The operating-system description logged at start-up and kept by the main window.
QString OperatingSystemDescription();

// The probe of the calculation methods: a small program next to this one that exits with 0
// exactly when OpenCL can be used.
inline const char* kOpenCLProbeName = "lumora-oclprobe";
// Runs the probe and returns its exit code (-2: it could not be started, -1: it crashed).
int RunOpenCLProbe();

// Ends the event loop on SIGTERM, SIGINT and SIGHUP so that shutdown runs in its order; a signal
// that comes before the event loop runs, or while the main window refuses to close, ends it as
// soon as the window may close.
void InstallTerminationHandler();
// True once such a signal has arrived: long work on the GUI thread that cannot see the event
// loop (loading the system textures, for one) asks this and stops early, so that the program
// ends within moments whatever it was doing.
bool TerminationRequested();
