/*
 * Wraps Qt's file, standard-path and clock calls in stateless functions that signal failure
 * through their return value. CopyRecursively calls itself for each folder entry; the others stand
 * alone.
 */
#include "helper_files.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace Helper {

bool FileExists(const QString& path) { return !path.isEmpty() && QFile::exists(path); }

bool RemoveFile(const QString& path) {
    if (path.isEmpty() || !QFile::exists(path)) return false;
    return QFile::remove(path);
}

// The target names the copy itself, not the folder to put it in. An existing target folder is
// merged into, and the first failure stops the copy, leaving what was already copied.
bool CopyRecursively(const QString& source, const QString& target, bool overwrite, bool createPath) {
    if (source.isEmpty() || target.isEmpty()) return false;
    const QFileInfo sourceInfo(source);
    if (!sourceInfo.exists()) return false;

    if (!sourceInfo.isDir()) {
        if (QFileInfo::exists(target)) {
            // A kept file counts as success, so a folder copy goes on past it.
            if (!overwrite) return true;
            // QFile::copy refuses to replace an existing file.
            if (!QFile::remove(target)) return false;
        }
        return QFile::copy(source, target);
    }

    const QFileInfo targetInfo(target);
    QDir parent = targetInfo.absoluteDir();
    // Creates the parents only; mkdir below adds the last folder and fails if its parent is
    // missing.
    if (createPath && !targetInfo.exists() && !QDir().mkpath(parent.absolutePath())) return false;
    if (!targetInfo.exists() && !parent.mkdir(targetInfo.fileName())) return false;

    const QDir sourceDir(source);
    // Leaving out "." and ".." keeps the recursion from endlessly re-entering the same folders.
    const QStringList entries =
        sourceDir.entryList(QDir::Dirs | QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString& name : entries) {
        if (!CopyRecursively(source + "/" + name, target + "/" + name, overwrite, createPath)) return false;
    }
    return true;
}

QString GetAppDataPath() { return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation); }

QString GetPicturesLocation() { return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation); }

QString GetMoviesLocation() { return QStandardPaths::writableLocation(QStandardPaths::MoviesLocation); }

uint32_t GetCurrentUtcTime() { return uint32_t(QDateTime::currentSecsSinceEpoch()); }

}  // namespace Helper
