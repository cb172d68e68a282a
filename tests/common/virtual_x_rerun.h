// Runs one test of this test program again on a virtual X server (xvfb-run, xcb platform), for
// tests that photograph or time what a real screen shows. The child writes its artefacts into the
// same folder as the parent.
#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <string>

#include "lumora_build_paths.h"

struct VirtualXRun {
    std::string skip;     // why the run could not take place (no xvfb-run, no X server); empty if it did
    bool finished = false;
    int exitCode = -1;
    QString output;       // standard output and error of the child
};

// `testName` is the gtest filter of the one test to run; `screen` is "<width>x<height>x<depth>".
inline VirtualXRun RerunOnVirtualX(const char* testName, const char* screen) {
    VirtualXRun run;
    const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (xvfbRun.isEmpty()) {
        run.skip = "no virtual X server (xvfb-run) installed";
        return run;
    }
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("LUMORA_TEST_OUTPUT"),
                       qEnvironmentVariable("LUMORA_TEST_OUTPUT", QString(LUMORA_TEST_OUTPUT_DIR)));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(xvfbRun, {QStringLiteral("-a"), QStringLiteral("-s"),
                          QStringLiteral("-screen 0 %1 -nolisten tcp").arg(QLatin1String(screen)),
                          QCoreApplication::applicationFilePath(),
                          QStringLiteral("--gtest_filter=") + QLatin1String(testName)});
    if (!child.waitForStarted(10000)) {
        run.output = QStringLiteral("xvfb-run did not start");
        return run;
    }
    run.finished = child.waitForFinished(180000);
    run.output = QString::fromLocal8Bit(child.readAll());
    if (!run.finished) {
        child.kill();
        child.waitForFinished(5000);
        return run;
    }
    run.exitCode = child.exitCode();
    if (!run.output.contains(QLatin1String("[ RUN      ] ")) && run.exitCode != 0)
        run.skip = "the virtual X server did not start: " + run.output.toStdString();
    return run;
}
