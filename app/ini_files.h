// Reading the program's small INI files.
#pragma once

#include <QSettings>

// True when the settings file could be parsed (a missing file is readable and empty). QSettings
// parses lazily, so the file is read here before its status is asked.
inline bool IniIsReadable(QSettings& settings) {
    (void)settings.allKeys();
    return settings.status() == QSettings::NoError;
}

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

// Moves a freshly written INI file over `target` in one step. QSettings keeps a parsed copy of
// every file it has read and parses the file again only when its size or modification time (in
// milliseconds) has changed; a file rewritten within the clock's granularity at the same size
// would be served from that stale copy. The new file therefore gets a modification time after
// the target's before it replaces it.
inline bool IniReplaceFile(const QString& written, const QString& target) {
    const QFileInfo old(target);
    if (old.exists()) {
        const QDateTime before = old.lastModified();
        if (QFileInfo(written).lastModified() <= before) {
            QFile file(written);
            if (file.open(QIODevice::ReadWrite))
                file.setFileTime(before.addMSecs(1), QFileDevice::FileModificationTime);
        }
    }
    return std::rename(QFile::encodeName(written).constData(), QFile::encodeName(target).constData()) == 0;
}
