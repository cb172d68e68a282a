// The argument list of a start, as the running program receives it from a later start: every
// argument arrives as it was given (blanks, quotes, non-ASCII letters), relative names are taken
// against the folder of the start, and a message that was cut or is foreign is not a list.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QSharedMemory>
#include <QThread>
#include <unistd.h>

#include "virtual_display.h"
#include "app/hdr_application.h"
#include "app/instance_arguments.h"
#include "program_run.h"
#include "lumora_build_paths.h"

namespace {

struct SArgumentsCase {
    const char* name;
    QStringList arguments;
};

}  // namespace

TEST(InstanceArguments, ListsSurviveTheMessageUnchanged) {
    const SArgumentsCase cases[] = {
        {"none", {}},
        {"one", {"/photos/a.jpg"}},
        {"blanks", {"/My Pictures/a b.tif", "/My Pictures/c.tif"}},
        {"non-ASCII", {QString::fromUtf8("/Bilder/Überbelichtung – 1.jpg"), QString::fromUtf8("/写真/露出.tif")}},
        {"quotes and separators", {"/x/\"a\" 'b'.jpg", "/x/a;b,c.jpg", "/x/back\\slash.jpg", "/x/[1].jpg"}},
        {"option and empty", {"-rawdevelopment", "", "/x/a.nef"}},
        {"line break", {"/x/a\nb.jpg"}},
    };
    for (const SArgumentsCase& c : cases) {
        const QString message = InstanceArguments::Encode(c.arguments);
        QStringList decoded{"stale"};
        EXPECT_TRUE(InstanceArguments::Decode(message, &decoded)) << c.name;
        EXPECT_EQ(decoded, c.arguments) << c.name;
    }
}

TEST(InstanceArguments, MessagesThatAreNoListAreRefused) {
    const QString good = InstanceArguments::Encode({"/photos/a.jpg", "/photos/b.jpg"});
    const QString refused[] = {
        "/photos/a.jpg /photos/b.jpg",  // the joined text of an older start
        good.left(good.size() - 3),     // cut on the way
        "",
        "[\"/a.jpg\", 3]",
        "{\"a\": \"/a.jpg\"}",
        "[\"/a.jpg\"] trailing",
    };
    for (const QString& message : refused) {
        QStringList decoded{"stale"};
        EXPECT_FALSE(InstanceArguments::Decode(message, &decoded)) << message.toStdString();
        EXPECT_TRUE(decoded.isEmpty()) << message.toStdString();
    }
}

TEST(InstanceArguments, RelativeNamesAreTakenAgainstTheStartFolder) {
    const QStringList arguments = {"a.jpg", "sub/../b c.tif", "/abs/c.tif", "-rawdevelopment", "~/d.jpg", "$HOME/e.jpg"};
    const QStringList expected = {"/work/start/a.jpg", "/work/start/sub/../b c.tif", "/abs/c.tif", "-rawdevelopment",
                                  "/work/start/~/d.jpg", "/work/start/$HOME/e.jpg"};
    const QStringList result = InstanceArguments::FromList(arguments, "/work/start");
    ASSERT_EQ(result.size(), expected.size());
    for (int i = 0; i < result.size(); ++i) EXPECT_EQ(QDir::cleanPath(result[i]), QDir::cleanPath(expected[i])) << i;
    // No expansion: "~" and "$HOME" stay names.
    EXPECT_TRUE(result[4].endsWith("/~/d.jpg"));
    EXPECT_TRUE(result[5].endsWith("/$HOME/e.jpg"));
}

TEST(InstanceArguments, ALongListCutByTheChannelIsNoList) {
    QStringList arguments;
    for (int i = 0; i < 200; ++i) arguments << QString("/photos/a rather long folder name/image %1.jpg").arg(i);
    const QString message = InstanceArguments::Encode(arguments);
    ASSERT_GT(message.toUtf8().size(), InstanceMessage::kSegmentSize);
    QSharedMemory segment;
    segment.setNativeKey(QDir::tempPath() + "/lumora-args-test-" + QString::number(QCoreApplication::applicationPid()));
    ASSERT_TRUE(segment.create(InstanceMessage::kSegmentSize));
    InstanceMessage::Write(segment, message);
    QString received;
    ASSERT_TRUE(InstanceMessage::Take(segment, &received));
    QStringList decoded;
    EXPECT_FALSE(InstanceArguments::Decode(received, &decoded));
}

#ifdef LUMORA_PROGRAM
// The real program twice: the second start hands its list to the first, which opens the named
// image; a name with blanks and non-ASCII letters arrives as one argument.
TEST(InstanceArguments, ASecondStartHandsItsListToTheFirst) {
    Installation installation;
    const QString folder = installation.Temp() + QString::fromUtf8("/Meine Bilder ü");
    QDir().mkpath(folder);
    const QString photo = folder + QString::fromUtf8("/Blüte am Abend.bmp");
    {
        QImage image(64, 48, QImage::Format_RGB888);
        image.fill(QColor(200, 120, 40));
        ASSERT_TRUE(image.save(photo, "BMP"));
    }
    auto first = installation.Start({});
    QByteArray output;
    ASSERT_TRUE(WaitForOutput(*first, output, "Startup-Time: ")) << output.toStdString();

    QByteArray secondOutput;
    EXPECT_EQ(installation.Run({photo, "-unknown"}, &secondOutput), 0) << secondOutput.toStdString();
    const QByteArray expected = ("Message received: " + photo + " -unknown\n").toUtf8();
    EXPECT_TRUE(WaitForOutput(*first, output, expected, 10000)) << output.toStdString();
    EXPECT_TRUE(WaitForOutput(*first, output, "InterpretReceivedMessage: ", 30000)) << output.toStdString();
    EXPECT_TRUE(output.contains("Command line: unknown option: -unknown\n")) << output.toStdString();
    EXPECT_TRUE(output.contains(("Command Line Load:" + photo + "\n").toUtf8())) << output.toStdString();
    EXPECT_TRUE(Terminate(*first));
}

// The program asked to end (as at logout) at the moments of its start where it cannot end at
// once: as its event loop starts, and while it opens a photo, loads the system textures and
// renders the preset previews (the main window refuses to close during a calculation). It ends
// normally in each case, within moments: under load the texture loading alone outlasted 20 s.
TEST(InstanceArguments, AnEndRequestDuringTheStartEndsTheProgram) {
    Installation installation;
    const QString photo = installation.Temp() + "/Harbour.bmp";
    {
        QImage image(640, 400, QImage::Format_RGB888);
        image.fill(QColor(90, 140, 190));
        ASSERT_TRUE(image.save(photo, "BMP"));
    }
    for (const char* moment : {"Startup-Time: ", "Command Line Load:"}) {
        SCOPED_TRACE(moment);
        auto process = installation.Start({photo});
        QByteArray output;
        ASSERT_TRUE(WaitForOutput(*process, output, moment)) << output.toStdString();
        QElapsedTimer timer;
        timer.start();
        EXPECT_TRUE(Terminate(*process)) << output.toStdString();
        EXPECT_LT(timer.elapsed(), 5000) << output.toStdString();
    }
}

#ifdef LUMORA_SCREEN_GRAB
namespace {

// A virtual X server for the life of the object, on display numbers of this program's own.
class CmdLineDisplay : public TestVirtualDisplay {
public:
    CmdLineDisplay() : TestVirtualDisplay(270, 40, 340) {}
};

}  // namespace

// The real program on a virtual screen, started with a photograph on its command line: the
// picture of the screen is kept as an artefact.
TEST(InstanceArguments, AProgramStartedWithAPhotoShowsIt) {
    CmdLineDisplay display;
    if (display.Display().isEmpty()) GTEST_SKIP() << "no virtual X server (Xvfb) could be started";
    Installation installation;
    installation.SetEnvironment("DISPLAY", display.Display());
    installation.SetEnvironment("QT_QPA_PLATFORM", "xcb");
    const QString photo = installation.Temp() + "/Evening sky.bmp";
    {
        QImage image(1200, 800, QImage::Format_RGB888);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixelColor(x, y, QColor(40 + y * 180 / 800, 60 + x * 120 / 1200, 160 - y * 100 / 800));
        ASSERT_TRUE(image.save(photo, "BMP"));
    }
    auto process = installation.Start({photo});
    QByteArray output;
    ASSERT_TRUE(WaitForOutput(*process, output, "Startup-Time: ")) << output.toStdString();
    EXPECT_TRUE(WaitForOutput(*process, output, ("Command Line Load:" + photo + "\n").toUtf8(), 30000))
        << output.toStdString();
    QThread::msleep(4500);  // the main window appears 2.5 s after the start
    const QString folder = qEnvironmentVariable("LUMORA_TEST_OUTPUT", QDir::currentPath());
    QDir().mkpath(folder);
    const QString path = folder + "/program_command_line_photo.png";
    QProcess grab;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", display.Display());
    grab.setProcessEnvironment(environment);
    grab.start(LUMORA_SCREEN_GRAB, {path});
    EXPECT_TRUE(grab.waitForFinished(20000) && grab.exitCode() == 0)
        << "screen grab on " << display.Display().toStdString() << ": "
        << grab.readAllStandardError().toStdString();
    EXPECT_TRUE(Terminate(*process));
    const QImage screen(path);
    ASSERT_FALSE(screen.isNull());
    EXPECT_EQ(screen.size(), QSize(1600, 1000));
}
#endif
#endif
