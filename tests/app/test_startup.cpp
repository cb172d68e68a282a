// Starts the built program as a user would, headless, with a home folder of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QSharedMemory>
#include <QTemporaryDir>
#include <memory>

#include "app_test_env.h"
#include "hostile_corpus.h"
#include "program_run.h"
#include "lumora_build_paths.h"

namespace {

const QString kProgramFolder = QFileInfo(LUMORA_PROGRAM).absolutePath();

}  // namespace

TEST(Startup, FirstStartThenASecondStartHandsItsArgumentsOver) {
    Installation installation;
    auto first = installation.Start({});
    QByteArray output;
    ASSERT_TRUE(WaitForOutput(*first, output, "Startup-Time: ")) << output.toStdString();
    EXPECT_TRUE(QRegularExpression("Startup-Time: \\d+ ms").match(QString::fromUtf8(output)).hasMatch());

    // The settings folder with the log of this start and the files of a start without arguments.
    EXPECT_TRUE(QFileInfo(installation.SettingsFolder()).isDir());
    const QByteArray log = installation.Log();
    for (const char* line :
         {"Programm-ID: LUMORA_QUORVANE_4_3_38D54FE3\n", "Programm-Version: 4.33.3822\n", "Selected Locale: ",
          "Setting IdealThreadCount: ", "Checking availability of calculation methods\n", "lumora-oclprobe = ",
          "siErrorFlag: -1\n", "OpenCL init failed\n", "call MP_UI_SetCalcForceMode(MP_CALCMODE_CPU)\n",
          "OpenCL initialisation finished\n", "Argc: 1 Argv: \n", "Starting...\n"}) {
        EXPECT_TRUE(log.contains(line)) << line << "\n" << log.toStdString();
    }
    EXPECT_FALSE(log.contains("Startup-Time"));  // written after the log was closed
    EXPECT_EQ(installation.Ini("plugin.ini", "ApplicationPath"), kProgramFolder);
    EXPECT_EQ(installation.Ini("plugin.ini", "MaxImages"), "1");
    EXPECT_FALSE(installation.Ini("language.ini", "locale").isEmpty());
    EXPECT_EQ(QSettings(installation.Home() + "/QuorvaneData/Lumora 4 Pro.ini", QSettings::IniFormat)
                  .value("Display_Name")
                  .toString(),
              "lumora");
    EXPECT_TRUE(QFile::exists(installation.Data() + "/mime/packages/application-x-lumora-quorvane-project.xml"));
    EXPECT_TRUE(QFile::exists(installation.Data() + "/applications/lumora.desktop"));

    // A second start hands its arguments to the first and ends.
    QByteArray secondOutput;
    EXPECT_EQ(installation.Run({"/photos/a.tif", "/photos/b c.tif"}, &secondOutput), 0);
    EXPECT_FALSE(secondOutput.contains("Startup-Time"));
    // ... and says so on the terminal, in one line naming what it handed over.
    EXPECT_TRUE(secondOutput.contains(
        "Lumora is already running: handed arguments: /photos/a.tif /photos/b c.tif to the running program\n"))
        << secondOutput.toStdString();
    EXPECT_TRUE(WaitForOutput(*first, output, "Message received: /photos/a.tif /photos/b c.tif\n", 10000))
        << output.toStdString();
    // The second start logs into a file of its own and leaves the running program's log whole.
    const QByteArray secondLog = installation.Read(installation.SettingsFolder() + "handover.log");
    EXPECT_TRUE(secondLog.contains("Application already running: terminating\n"));
    EXPECT_TRUE(secondLog.contains("SendMessage: /photos/a.tif /photos/b c.tif\n"));
    EXPECT_FALSE(secondLog.contains("Starting..."));
    EXPECT_EQ(installation.Log(), log);

    // Without arguments the message is empty.
    EXPECT_EQ(installation.Run({}, &secondOutput), 0);
    EXPECT_TRUE(secondOutput.contains("Lumora is already running: handed no arguments to the running program\n"))
        << secondOutput.toStdString();
    EXPECT_TRUE(WaitForOutput(*first, output, "Message received: \n", 10000)) << output.toStdString();

    EXPECT_TRUE(Terminate(*first));

    // After a normal end the next start is a first start again.
    auto again = installation.Start({"-Lang_DE"});
    QByteArray againOutput;
    EXPECT_TRUE(WaitForOutput(*again, againOutput, "Startup-Time: ")) << againOutput.toStdString();
    EXPECT_TRUE(installation.Log().contains("Argc: 2 Argv: -Lang_DE\n"));  // an ordinary argument here
    EXPECT_TRUE(Terminate(*again));
}

TEST(Startup, InstallerSwitchWritesThePluginAndLanguageFilesAndExits) {
    const struct {
        QStringList arguments;
        const char* locale;
    } cases[] = {{{"-InitializeAndExit"}, nullptr},
                 {{"-InitializeAndExit", "-Lang_EN"}, "en_GB"},
                 {{"-InitializeAndExit", "-Lang_DE"}, "de_DE"},
                 {{"-InitializeAndExit", "-Lang_FR"}, "fr_FR"},
                 {{"-InitializeAndExit", "-Lang_it"}, nullptr}};
    for (const auto& c : cases) {
        Installation installation;
        QByteArray output;
        EXPECT_EQ(installation.Run(c.arguments, &output), 0) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(installation.Ini("plugin.ini", "ApplicationPath"), kProgramFolder);
        EXPECT_EQ(installation.Ini("plugin.ini", "MaxImages"), "1");
        EXPECT_EQ(QFile::exists(installation.SettingsFolder() + "language.ini"), c.locale != nullptr);
        if (c.locale) {
            EXPECT_EQ(installation.Ini("language.ini", "locale"), c.locale);
        }
        EXPECT_FALSE(QFile::exists(installation.SettingsFolder() + "startup.log"));
        EXPECT_FALSE(output.contains("Startup-Time"));
        EXPECT_TRUE(QFile::exists(installation.Home() + "/QuorvaneData/Lumora 4 Pro.ini"));
    }
}

TEST(Startup, CorruptSettingsFilesFallBackToDefaults) {
    Installation installation;
    installation.Write(installation.SettingsFolder() + "language.ini", "[General\nlocale=\"fr\n");
    installation.Write(installation.SettingsFolder() + "plugin.ini", "[General\nApplicationPath=\"/nowhere\n");
    auto program = installation.Start({});
    QByteArray output;
    ASSERT_TRUE(WaitForOutput(*program, output, "Startup-Time: ")) << output.toStdString();
    const QByteArray log = installation.Log();
    EXPECT_TRUE(log.contains("language.ini unreadable")) << log.toStdString();
    EXPECT_FALSE(installation.Ini("language.ini", "locale").isEmpty());
    EXPECT_EQ(installation.Ini("plugin.ini", "ApplicationPath"), kProgramFolder);
    EXPECT_TRUE(Terminate(*program));
}

TEST(Startup, AnInstanceOfAnotherUserReceivesNothing) {
    Installation installation;
    // A segment under the program's key whose key file another user owns.
    const QByteArray previousTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(installation.Temp()));
    QSharedMemory foreign("LUMORA_QUORVANE_4_3_38D54FE3");
    const bool created = foreign.create(4096);
    qputenv("TMPDIR", previousTemp);
    ASSERT_TRUE(created);
    ASSERT_EQ(::chown(QFile::encodeName(foreign.nativeKey()).constData(), 54321, 54321), 0);
    static_cast<char*>(foreign.data())[0] = '0';

    auto program = installation.Start({"/photos/private.tif"});
    QByteArray output;
    EXPECT_TRUE(WaitForOutput(*program, output, "Startup-Time: ")) << output.toStdString();
    EXPECT_FALSE(installation.Log().contains("Application already running"));
    EXPECT_EQ(static_cast<const char*>(foreign.constData())[0], '0');
    EXPECT_TRUE(Terminate(*program));
    ::chown(QFile::encodeName(foreign.nativeKey()).constData(), getuid(), getgid());
}

// The window state that crashed the state restore at every start (with the checksum the program
// writes itself): the start it crashes leaves its marker, and every later start skips the state.
TEST(Startup, AWindowStateThatCrashedTheStartIsNotRestoredAgain) {
    SKIP_WITHOUT_HOSTILE_FIXTURES();
    Installation installation;
    installation.Write(installation.SettingsFolder() + "window.ini",
                       installation.Read(Hostile::Fixture("crash-restoreState-window-checked.ini")));
    QByteArray output;
    auto first = installation.Start({});
    if (WaitForOutput(*first, output, "Startup-Time: ")) first->waitForFinished(3500);
    // The first start may crash inside the restore (it did at every start) or live on.
    if (first->state() != QProcess::NotRunning) {
        EXPECT_TRUE(Terminate(*first));
    }

    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        auto again = installation.Start({});
        QByteArray againOutput;
        ASSERT_TRUE(WaitForOutput(*again, againOutput, "Startup-Time: ")) << againOutput.toStdString();
        // The window shows 2.5 s after the start: the program must still run then.
        EXPECT_FALSE(again->waitForFinished(3500)) << "the program ended by itself";
        EXPECT_TRUE(Terminate(*again));
        EXPECT_FALSE(QFile::exists(installation.SettingsFolder() + "window.ini.restoring"));
    }
}
