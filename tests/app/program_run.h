// Runs the built program as a user would, headless, with a home folder of its own.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <memory>
#include "lumora_build_paths.h"

class Installation {
public:
    Installation() {
        const QString root = m_root.path();
        for (const char* sub : {"home", "tmp", "data", "config", "runtime"}) QDir(root).mkpath(sub);
        QFile::setPermissions(root + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert("HOME", root + "/home");
        m_environment.insert("TMPDIR", root + "/tmp");
        m_environment.insert("XDG_DATA_HOME", root + "/data");
        m_environment.insert("XDG_CONFIG_HOME", root + "/config");
        m_environment.insert("XDG_RUNTIME_DIR", root + "/runtime");
        m_environment.insert("QT_QPA_PLATFORM", "offscreen");
    }

    std::unique_ptr<QProcess> Start(const QStringList& arguments) {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(m_environment);
        process->setProcessChannelMode(QProcess::SeparateChannels);
        process->start(LUMORA_PROGRAM, arguments);
        EXPECT_TRUE(process->waitForStarted(10000));
        return process;
    }

    // Runs the program to its end; returns its exit code (-1 when it did not end in time).
    int Run(const QStringList& arguments, QByteArray* output = nullptr) {
        auto process = Start(arguments);
        if (!process->waitForFinished(30000)) {
            process->kill();
            process->waitForFinished();
            return -1;
        }
        if (output) *output = process->readAllStandardOutput();
        return process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
    }

    // Sets a variable of the program's environment (locale, display, platform).
    void SetEnvironment(const QString& name, const QString& value) { m_environment.insert(name, value); }

    QString Temp() const { return m_root.path() + "/tmp"; }
    QString SettingsFolder() const { return m_root.path() + "/home/Lumora 4 Pro/"; }
    QString Home() const { return m_root.path() + "/home"; }
    QString Data() const { return m_root.path() + "/data"; }

    QByteArray Read(const QString& path) const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QByteArray Log() const { return Read(SettingsFolder() + "startup.log"); }
    QString Ini(const QString& file, const QString& key) const {
        return QSettings(SettingsFolder() + file, QSettings::IniFormat).value(key).toString();
    }
    void Write(const QString& path, const QByteArray& content) const {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

private:
    QTemporaryDir m_root;
    QProcessEnvironment m_environment;
};

// Reads the process's standard output until it holds the text; everything read is kept.
inline bool WaitForOutput(QProcess& process, QByteArray& output, const QByteArray& text, int timeoutMs = 30000) {
    QElapsedTimer timer;
    timer.start();
    while (!output.contains(text)) {
        if (timer.elapsed() > timeoutMs || process.state() == QProcess::NotRunning) return false;
        process.waitForReadyRead(200);
        output += process.readAllStandardOutput();
    }
    return true;
}

// Ends a running program as the system would at logout; true when it shut down normally.
inline bool Terminate(QProcess& process) {
    process.terminate();
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

