// The language of the real program: chosen from the system locale or the installer switch at
// start-up, with the shipped translation files of the program folder; pictures of the program
// on a virtual X server in English and French are kept as artefacts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QThread>

#include "virtual_display.h"
#include "app_test_env.h"
#include "program_run.h"
#include "lumora_build_paths.h"

namespace {

// Sets the system locale of the program as a desktop session does.
void SetSystemLocale(Installation& installation, const QString& locale) {
    installation.SetEnvironment("LANG", locale + ".UTF-8");
    installation.SetEnvironment("LC_ALL", locale + ".UTF-8");
    installation.SetEnvironment("LANGUAGE", "");
}

// Starts the program, waits until its start-up is complete and ends it; returns its log.
QByteArray StartOnce(Installation& installation) {
    auto process = installation.Start({});
    QByteArray output;
    EXPECT_TRUE(WaitForOutput(*process, output, "Startup-Time: ")) << output.toStdString();
    EXPECT_TRUE(Terminate(*process));
    return installation.Log();
}

// A virtual X server for the life of the object, on display numbers of this program's own.
class VirtualDisplay : public TestVirtualDisplay {
public:
    VirtualDisplay() : TestVirtualDisplay(150, 50, 260) {}
};

// A picture of the whole virtual screen, saved under the artefact folder; null on failure.
QImage GrabScreen(const QString& display, const QString& name) {
    const QString folder = qEnvironmentVariable("LUMORA_TEST_OUTPUT", QDir::currentPath());
    QDir().mkpath(folder);
    const QString path = folder + "/" + name + ".png";
    QProcess grab;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", display);
    grab.setProcessEnvironment(environment);
    grab.start(LUMORA_SCREEN_GRAB, {path});
    if (!grab.waitForFinished(20000) || grab.exitCode() != 0) return QImage();
    return QImage(path);
}

// How many distinct grey levels a picture shows: a blank screen has one.
int GreyLevels(const QImage& image) {
    QSet<int> levels;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3) levels.insert(qGray(image.pixel(x, y)));
    return int(levels.size());
}

}  // namespace

TEST(Languages, TheSystemLocaleChoosesTheTranslationAndAMissingOneFallsBack) {
    const struct {
        const char* system;
        const char* selected;
    } cases[] = {
        {"en_US", "en_US"},  // most Linux desktops
        {"en_AU", "en_GB"},  // a regional variant
        {"fr_CA", "fr_FR"},
        {"ja_JP", "en_GB"},  // outside the table
        {"it_IT", "de_DE"},  // in the table without a file: the first usable language
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.system);
        Installation installation;
        SetSystemLocale(installation, c.system);
        const QByteArray log = StartOnce(installation);
        EXPECT_TRUE(log.contains(QByteArray("Selected Locale: ") + c.selected + "\n")) << log.toStdString();
        EXPECT_EQ(installation.Ini("language.ini", "locale"), c.selected);

        // The start-up log times the choice and loading of the language (its cost is read there,
        // not judged here: a loaded test machine says nothing about it).
        EXPECT_TRUE(QRegularExpression("\\n\\d+\\.\\d ms - language\\n").match(QString::fromUtf8(log)).hasMatch())
            << log.toStdString();
    }
}

TEST(Languages, TheInstallerSwitchSelectsFrenchOnAnEnglishSystem) {
    Installation installation;
    SetSystemLocale(installation, "en_US");
    EXPECT_EQ(installation.Run({"-InitializeAndExit", "-Lang_FR"}), 0);
    EXPECT_EQ(installation.Ini("language.ini", "locale"), "fr_FR");
    EXPECT_TRUE(StartOnce(installation).contains("Selected Locale: fr_FR\n"));
}

TEST(Languages, TheRealProgramShowsItselfInEnglishAndInFrench) {
    VirtualDisplay display;
    if (display.Display().isEmpty()) GTEST_SKIP() << "no virtual X server (Xvfb) could be started";
    for (const char* language : {"en_US", "fr_FR"}) {
        SCOPED_TRACE(language);
        Installation installation;
        SetSystemLocale(installation, "en_US");
        installation.SetEnvironment("DISPLAY", display.Display());
        installation.SetEnvironment("QT_QPA_PLATFORM", "xcb");
        if (QByteArray(language) == "fr_FR") {
            ASSERT_EQ(installation.Run({"-InitializeAndExit", "-Lang_FR"}), 0);
        }

        auto process = installation.Start({});
        QByteArray output;
        ASSERT_TRUE(WaitForOutput(*process, output, "Startup-Time: ")) << output.toStdString();
        // The splash screen shows until the main window appears 2.5 s after the start.
        const QImage splash = GrabScreen(display.Display(), QString("program_%1_splash").arg(language));
        QThread::msleep(4000);
        const QImage window = GrabScreen(display.Display(), QString("program_%1_window").arg(language));
        EXPECT_TRUE(Terminate(*process));

        EXPECT_TRUE(installation.Log().contains(QByteArray("Selected Locale: ") + language + "\n"));
        ASSERT_FALSE(splash.isNull());
        ASSERT_FALSE(window.isNull());
        EXPECT_EQ(window.size(), QSize(1600, 1000));
        EXPECT_GT(GreyLevels(window), 20);  // a window with menus, tool bars and the start page
    }
}
