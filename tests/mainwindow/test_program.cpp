// The built program started twice as a user would, headless, with a home folder of its own.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include "mainwindow_test_env.h"
#include "lumora_build_paths.h"

namespace {

#ifdef LUMORA_PROGRAM
// Runs the program until its start is complete, then ends it as the system would at logout;
// returns its start-up log.
QByteArray StartAndEnd(const QString& home, const QStringList& arguments = {}) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home);
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(environment);
    process.start(LUMORA_PROGRAM, arguments);
    EXPECT_TRUE(process.waitForStarted(10000));
    QByteArray output;
    QElapsedTimer timer;
    timer.start();
    while (!output.contains("Startup-Time: ") && timer.elapsed() < 30000 && process.state() == QProcess::Running) {
        process.waitForReadyRead(200);
        output += process.readAllStandardOutput();
    }
    EXPECT_TRUE(output.contains("Startup-Time: ")) << output.toStdString();
    // The window appears 2.5 s after the start; ending the program then closes it like the user.
    EXPECT_FALSE(process.waitForFinished(3500)) << "the program ended by itself";
    process.terminate();
    EXPECT_TRUE(process.waitForFinished(20000));
    EXPECT_EQ(process.exitCode(), 0);
    QFile log(home + "/Lumora 4 Pro/startup.log");
    return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
}
#endif

}  // namespace

TEST(Program, StartsLogsItsStepsKeepsItsLayoutAndCountsItsStarts) {
#ifndef LUMORA_PROGRAM
    GTEST_SKIP() << "the program is not part of this build";
#else
    QTemporaryDir home;
    const QString settings = home.path() + "/Lumora 4 Pro/";
    const QByteArray log = StartAndEnd(home.path());
    for (const char* step : {"LoadAllProductSeriesIniInformation", "Create m_pHDRStatistic", "setStyleSheetFromCSS",
                             "createToolBars", "createPostProcessingDock", "createInfoDockStart", "createColorModule",
                             "createImagePreview", "createShortCuts", "MainWindow Init"})
        EXPECT_TRUE(QRegularExpression(QString("\\n\\d+ ms - %1\\n").arg(step)).match(QString::fromUtf8(log)).hasMatch())
            << step << "\n" << log.toStdString();
    EXPECT_TRUE(QFile::exists(settings + "window.ini"));
    EXPECT_EQ(QSettings(settings + "statistic.ini", QSettings::IniFormat).value("m_iProgramStarted").toInt(), 1);

    StartAndEnd(home.path());
    EXPECT_EQ(QSettings(settings + "statistic.ini", QSettings::IniFormat).value("m_iProgramStarted").toInt(), 2);
    EXPECT_TRUE(QSettings(settings + "window.ini", QSettings::IniFormat).contains("window/state"));
#endif
}

// A photo given on the command line opens behind the progress window before the main window
// shows; the progress window closing must not end the program.
TEST(Program, StaysOpenWithAPhotoGivenOnTheCommandLine) {
#ifndef LUMORA_PROGRAM
    GTEST_SKIP() << "the program is not part of this build";
#else
    QTemporaryDir home;
    QImage photo(320, 200, QImage::Format_RGB32);
    photo.fill(QColor(180, 120, 60));
    const QString path = home.path() + "/photo.jpg";
    ASSERT_TRUE(photo.save(path));
    const QByteArray log = StartAndEnd(home.path(), {path});
    EXPECT_FALSE(log.isEmpty());
#endif
}
