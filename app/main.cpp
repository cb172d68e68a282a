// The process entry: single instance, installer switch, settings folder and start-up log,
// language, splash screen, calculation methods, engine, main window, event loop and shutdown.
#include <QDir>
#include <QPixmap>
#include <QSplashScreen>
#include <QThread>
#include <QTimer>
#include <iostream>

#include "app/app_identity.h"
#include "app/app_state.h"
#include "app/desktop_registration.h"
#include "app/hdr_application.h"
#include "app/instance_arguments.h"
#include "app/opencl_startup.h"
#include "app/progress.h"
#include "app/settings_notices.h"
#include "app/startup.h"
#include "mainwindow/texture_library.h"
#include "gui_desktop.h"
#include "mainwindow/hdr_main_window.h"
#include "core/mp_imagefile.h"
#include "mp_engine.h"

namespace {

const std::string kSeparator(61, '_');

// The calculation methods this machine offers; 0 when the OpenCL GPU path was set up.
int CheckCalculationMethods() {
    int errorFlag = 0;
    std::cout << kSeparator << std::endl;
    std::cout << "Checking availability of calculation methods" << std::endl;
    MP_UI_SetCalcMode(MP_CALCMODE_CPU);
    MP_UI_SetMaxMemAllocSize(MP_CALCMODE_CPU, 1073741824.0);
    std::cout << "CPU -> possible maximum picture size: " << MP_UI_GetMaxPictureSize(MP_CALCMODE_CPU) << " Megapixel"
              << std::endl;

    const int probe = RunOpenCLProbe();
    std::cout << kOpenCLProbeName << " = " << probe << std::endl;
    if (probe != 0) {
        errorFlag = -1;
    } else if (!StartupOpenCL::LoadLibrary()) {
        errorFlag = -1;
    } else {
        const int e = StartupOpenCL::SetMaxMemAllocSize(MP_CALCMODE_OPENCL_GPU);
        std::cout << "g_OpenCLManager.setMaxMemAllocSize finished, error: " << e << std::endl;
        if (e != 0) {
            errorFlag = -1;
        } else {
            std::cout << "call MP_UI_SetCalcMode(MP_CALCMODE_OPENCL_GPU)" << std::endl;
            MP_UI_SetCalcMode(MP_CALCMODE_OPENCL_GPU);
            std::cout << "OpenCL GPU -> possible maximum picture size: "
                      << MP_UI_GetMaxPictureSize(MP_CALCMODE_OPENCL_GPU) << " Megapixel" << std::endl;
            std::cout << "call MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU,0.0)" << std::endl;
            MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU, 0.0);
            std::cout << "call g_OpenCLManager.init(MP_CALCMODE_OPENCL_GPU)" << std::endl;
            if (StartupOpenCL::Init(MP_CALCMODE_OPENCL_GPU) != 0) errorFlag = -1;
        }
    }
    std::cout << "siErrorFlag: " << errorFlag << std::endl;
    if (errorFlag != 0) {
        std::cout << "OpenCL init failed" << std::endl;
        MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU, 0.0);
        MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_GPU, 0.0);
        std::cout << "call MP_UI_SetCalcForceMode(MP_CALCMODE_CPU)" << std::endl;
        MP_UI_SetCalcForceMode(MP_CALCMODE_CPU);
    } else {
        std::cout << "OpenCL init successful" << std::endl;
        std::cout << "call MP_UI_SetCalcForceMode(MP_CALCMODE_NONE)" << std::endl;
        MP_UI_SetCalcForceMode(MP_CALCMODE_NONE);
    }
    std::cout << kSeparator << std::endl;
    std::cout << "OpenCL initialisation finished" << std::endl;
    return errorFlag;
}

}  // namespace

int main(int argc, char** argv) {
    const double startTime = MP_TimerNow();

    const QString key = AppIdentity::SingleInstanceKey();
    HDRApplication app(argc, argv, key);
    // Taken after the application removed its own options. Relative file names are taken against
    // the folder the program was started in (the working folder changes to the program's below).
    const QStringList arguments = InstanceArguments::FromProcess(argc, argv);
    QCoreApplication::setOrganizationName(AppIdentity::kOrganisationName);

    WriteFamilyInstallInfo();

    const QString firstArgument = argc >= 2 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (argc < 2 || firstArgument == "-InitializeAndExit") {
        WritePluginInfo();
        CopyLightroomPlugin();
    }
    if (firstArgument == "-InitializeAndExit") {
        const QString locale = argc >= 3 ? InstallerLocale(QString::fromLocal8Bit(argv[2])) : QString();
        if (!locale.isEmpty()) WriteInstallerLanguage(locale);
        return 0;
    }

    OpenStartupLog(app.isRunning() ? QString::fromLatin1(kHandOverLogName) : QStringLiteral("startup.log"));
    std::cout << "Programm-ID: " << key.toStdString() << std::endl;
    std::cout << "Programm-Version: " << AppIdentity::VersionText().toStdString() << std::endl;

    if (app.isRunning()) {
        const QString text = JoinArguments(argc, argv);
        const QString message = InstanceArguments::Encode(arguments);
        std::cout << "Application already running: terminating" << std::endl;
        std::cout << "SendMessage: " << text.toStdString() << std::endl;
        // A list that does not fit into the channel whole is not sent (a cut list would name
        // other files).
        const bool fits = message.toUtf8().size() < InstanceMessage::kSegmentSize - 1;
        const bool handed = fits && app.sendMessage(message);
        CloseStartupLog();
        // On the terminal as well: the start ends at once, and says why and with what.
        const QString shown = text.isEmpty() ? QString("no arguments") : "arguments: " + text;
        if (!fits) {
            std::cout << "Lumora is already running, but the " << shown.toStdString()
                      << " are too long to hand over" << std::endl;
            return 1;
        }
        if (handed) {
            std::cout << "Lumora is already running: handed " << shown.toStdString() << " to the running program"
                      << std::endl;
            return 0;
        }
        std::cout << "Lumora is already running, but it could not be reached: " << shown.toStdString() << " not handed over"
                  << std::endl;
        return 1;
    }

    QDir().mkpath(GetUserSettingsFolder());
    SettingsNotices::CheckFolderWritable(GetUserSettingsFolder());
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    InstallTerminationHandler();

    OpenFirstStartPage();

    const double languageStart = MP_TimerNow();
    AppStateSingleton()->Init();
    app.installTranslator(&AppStateSingleton()->m_Translator);
    std::cout << QString::number(MP_TimerElapsedMs(languageStart), 'f', 1).toStdString() << " ms - language"
              << std::endl;
    std::cout << std::endl;

    auto* splashPixmap = new QPixmap(QDir::currentPath() + "/images/" + "lumora" + "startuppro.png");
    auto* splash = new QSplashScreen(*splashPixmap);
    splash->show();
    splash->showMessage(QCoreApplication::translate("SplashScreen", "Initialisiere System"), Qt::Alignment(0x44),
                        QColor(150, 150, 150, 255));
    app.processEvents();

    const QString operatingSystem = OperatingSystemDescription();
    std::cout << operatingSystem.toStdString() << std::endl;
    std::cout << "QSysInfo::kernelVersion: " << QSysInfo::kernelVersion().toStdString() << std::endl;

    const QRect screen = GUI::GetScreenGeometry();
    MP_Init((QDir::currentPath() + "/textures/").toLocal8Bit().constData(), QThread::idealThreadCount(), screen.width(),
            screen.height());
    InstallProgressSink();
    std::cout << "Setting IdealThreadCount: " << MP_UI_GetThreadCount()
              << " (ReadValue: " << QThread::idealThreadCount() << ")" << std::endl;
    std::cout << "Setting Screen Resolution: " << MP_UI_GetScreenWidth() << " x " << MP_UI_GetScreenHeight()
              << std::endl;

    const int errorFlag = CheckCalculationMethods();

    ImageFile::InstallMessageHook();
    ImageFile::PrepareDecoder();  // the first picture opened need not wait for the decoder to start

    if (errorFlag == 0) {
        if (!StartupOpenCL::LoadKernelSettings()) {
            StartupOpenCL::CompareKernelSpeeds();
            StartupOpenCL::SaveKernelSettings();
        }
        StartupOpenCL::CalcMaxPixelPerKernelPack();
    }

    std::cout << "Argc: " << argc << " Argv: " << JoinArguments(argc, argv).toStdString() << std::endl;

    RegisterProjectFileType();

    auto* mainWindow = new HDRMainWindow(errorFlag, arguments, operatingSystem);
    // Queued: a message handled inside the poll timer's own call could not let the timer deliver
    // the next one while it shows a box.
    QObject::connect(&app, &HDRApplication::messageAvailable, mainWindow, &HDRMainWindow::receiveMessage,
                     Qt::QueuedConnection);

    // Until the main window shows, the splash and the progress window of a file given on the
    // command line are the only windows: the last of them closing must not end the program.
    app.setQuitOnLastWindowClosed(false);
    // The window shows as soon as the event loop runs; the texture set then loads on the pool in
    // the background (a filter that needs a texture waits for its slot).
    QTimer::singleShot(0, mainWindow, [&app, mainWindow, splash] {
        mainWindow->show();
        splash->close();
        app.setQuitOnLastWindowClosed(true);
        // What went wrong with the settings files so far is told once, now that the window shows.
        SettingsNotices::ShowPending(mainWindow);
        mainWindow->textures().ensureSystemTexturesLoaded();
    });

    std::cout << kSeparator << std::endl;
    std::cout << "Starting..." << std::endl;
    CloseStartupLog();
    std::cout << "Startup-Time: " << int(MP_TimerElapsedMs(startTime)) << " ms" << std::endl;

    const int result = app.exec();

    MP_Release();
    CAppState::DestroyInstance();
    StartupOpenCL::DestroyInstance();
    CGlobalState::Uninstall();
    delete mainWindow;
    delete splash;
    delete splashPixmap;
    return result;
}
