// A virtual X server (Xvfb) for the life of the object, for tests that start the real program
// on the xcb platform. Display() is empty when none could start.
#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QThread>
#include <unistd.h>

class TestVirtualDisplay {
public:
    // Tries the display numbers from `first` + (process id mod `spread`) up to `last`, so that
    // test programs running side by side pick different ones.
    TestVirtualDisplay(int first, int spread, int last) {
        for (int n = first + getpid() % spread; n < last; ++n) {
            if (QFile::exists(QString("/tmp/.X%1-lock").arg(n)) || QFile::exists(QString("/tmp/.X11-unix/X%1").arg(n)))
                continue;
            m_Server.start("Xvfb", {QString(":%1").arg(n), "-screen", "0", "1600x1000x24", "-nolisten", "tcp"});
            if (!m_Server.waitForStarted(5000)) return;
            QElapsedTimer timer;
            timer.start();
            while (timer.elapsed() < 10000 && m_Server.state() == QProcess::Running) {
                // The socket alone does not say whose server it is: a server started for the same
                // number by another test program at the same moment may have won, and ours is
                // leaving. The lock file names the pid of the server that holds the display.
                if (QFile::exists(QString("/tmp/.X11-unix/X%1").arg(n))) {
                    if (OwnsDisplay(n)) {
                        m_sDisplay = QString(":%1").arg(n);
                        return;
                    }
                    break;
                }
                QThread::msleep(50);
            }
            // Another server took the number first: try the next one.
            if (m_Server.state() != QProcess::NotRunning) m_Server.kill();
            m_Server.waitForFinished();
        }
    }
    ~TestVirtualDisplay() {
        if (m_Server.state() == QProcess::NotRunning) return;
        m_Server.terminate();
        if (!m_Server.waitForFinished(5000)) {
            m_Server.kill();
            m_Server.waitForFinished();
        }
    }
    TestVirtualDisplay(const TestVirtualDisplay&) = delete;
    TestVirtualDisplay& operator=(const TestVirtualDisplay&) = delete;
    QString Display() const { return m_sDisplay; }

private:
    bool OwnsDisplay(int n) {
        QFile lock(QString("/tmp/.X%1-lock").arg(n));
        if (!lock.open(QIODevice::ReadOnly)) return false;
        bool ok = false;
        const qint64 pid = lock.readAll().trimmed().toLongLong(&ok);
        return ok && pid == m_Server.processId() && m_Server.state() == QProcess::Running;
    }

    QProcess m_Server;
    QString m_sDisplay;
};
