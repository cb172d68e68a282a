// The review's hostile inputs: ../shared/fixtures/hostile next to the repository (or the folder
// that LUMORA_HOSTILE_FIXTURES names). Tests copy what they need into a temporary folder and
// skip with a message when the folder is absent.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include "hostile_corpus.h"

inline QString HostileInputsDir() { return Hostile::FixtureFolder(); }

// Copies a file or a folder (its files) of the hostile inputs into `target`; false when absent.
inline bool CopyHostileInput(const QString& name, const QString& target) {
    const QString root = HostileInputsDir();
    if (root.isEmpty()) return false;
    const QFileInfo source(root + "/" + name);
    if (source.isFile()) {
        QFile::remove(target);
        return QFile::copy(source.filePath(), target) &&
               QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    if (!source.isDir() || !QDir().mkpath(target)) return false;
    for (const QFileInfo& f : QDir(source.filePath()).entryInfoList(QDir::Files)) {
        const QString to = target + "/" + f.fileName();
        QFile::remove(to);
        if (!QFile::copy(f.filePath(), to) || !QFile::setPermissions(to, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return false;
    }
    return true;
}

#define SKIP_WITHOUT_HOSTILE_INPUTS()                                                                  \
    do {                                                                                               \
        if (HostileInputsDir().isEmpty())                                                              \
            GTEST_SKIP() << "hostile inputs not found (../shared/fixtures/hostile next to the "       \
                            "repository, or LUMORA_HOSTILE_FIXTURES)";                                 \
    } while (0)
