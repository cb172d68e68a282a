#include "project_folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <iostream>

namespace ProjectFolders {

SProjectNames NamesFromPath(const QString& projectPath) {
    SProjectNames names;
    const qsizetype slash = projectPath.lastIndexOf('/');
    names.folder = slash >= 0 ? projectPath.left(slash) : QString();
    names.fileName = slash >= 0 ? projectPath.mid(slash + 1) : projectPath;
    const qsizetype dot = names.fileName.lastIndexOf('.');
    names.base = dot >= 0 ? names.fileName.left(dot) : names.fileName;
    names.dataFolder = names.folder + "/" + names.base + ".lumoradata";
    return names;
}

namespace {

constexpr QDir::Filters kAllEntries =
    QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;

// A link (to a folder, a file or nothing) is an entry of its own, never what it points to.
bool IsLink(const QFileInfo& info) { return info.isSymLink(); }

}  // namespace

bool CopyDir(const QString& source, const QString& destination, bool override) {
    const QFileInfo sourceInfo(source);
    if (IsLink(sourceInfo) || !sourceInfo.isDir()) return false;
    if (!QDir().mkpath(destination)) return false;
    bool ok = true;
    const QDir sourceDir(source);
    const QFileInfoList entries = sourceDir.entryInfoList(kAllEntries, QDir::DirsFirst | QDir::Name);
    for (const QFileInfo& entry : entries) {
        const QString target = destination + "/" + entry.fileName();
        if (IsLink(entry)) {
            std::cout << "copyDir: symbolic link not followed: " << entry.filePath().toStdString() << std::endl;
            continue;
        }
        if (entry.isDir()) {
            if (!QDir().mkpath(target) || !CopyDir(entry.filePath(), target, override)) ok = false;
            continue;
        }
        const QFileInfo targetInfo(target);
        if (targetInfo.exists() || IsLink(targetInfo)) {
            if (!override || targetInfo.isDir() || !QFile::remove(target)) {
                ok = false;
                continue;
            }
        }
        if (!QFile::copy(entry.filePath(), target)) ok = false;
    }
    return ok;
}

bool RemoveDir(const QString& dirName) {
    const QFileInfo info(dirName);
    // A link in the place of the folder: only the link goes.
    if (IsLink(info)) return QFile::remove(dirName);
    if (!info.isDir()) return true;
    const QFileInfoList entries = QDir(dirName).entryInfoList(kAllEntries, QDir::DirsFirst);
    for (const QFileInfo& entry : entries) {
        const bool removed = (!IsLink(entry) && entry.isDir()) ? RemoveDir(entry.filePath())
                                                               : QFile::remove(entry.filePath());
        if (!removed) return false;
    }
    return QDir().rmdir(dirName);
}

bool RemoveAllFilesInDir(const QString& dirName) {
    const QFileInfo info(dirName);
    if (IsLink(info) || !info.isDir()) return true;
    const QFileInfoList entries = QDir(dirName).entryInfoList(kAllEntries, QDir::DirsFirst);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir()) continue;  // folders, and links to folders, stay
        if (!QFile::remove(entry.filePath())) return false;
    }
    return true;
}

}  // namespace ProjectFolders
