/*
 * Derives a project's folder and file names from its path, and copies and deletes folder trees
 * entry by entry through Qt. Copying carries on past a failed entry and reports it at the end,
 * while deletion stops at the first failure. Background deletion runs the same RemoveDir on one
 * thread per folder, held in a single process-wide registry keyed by folder path. Code about to
 * reuse a folder name has to wait for that folder's removal first, since the thread deletes by
 * path.
 */
#include "project_folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <iostream>
#include <map>
#include <mutex>
#include <thread>

namespace ProjectFolders {

// Only the last dot is cut: "/a/b/night.v2.lumoraProject" gives the base "night.v2" and the data
// folder "/a/b/night.v2.lumoradata".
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

// Hidden and System also list dot files and, on Unix, broken links; an entry left out of the list
// would keep its folder non-empty and make the final rmdir fail. NoDotAndDotDot keeps the
// recursion from entering the folder itself or its parent.
constexpr QDir::Filters kAllEntries =
    QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;

// A link (to a folder, a file or nothing) is an entry of its own, never what it points to.
bool IsLink(const QFileInfo& info) { return info.isSymLink(); }

}  // namespace

bool CopyDir(const QString& source, const QString& destination, bool override) {
    const QFileInfo sourceInfo(source);
    // Tested before mkpath, so a refused source leaves no empty destination behind.
    if (IsLink(sourceInfo) || !sourceInfo.isDir()) return false;
    if (!QDir().mkpath(destination)) return false;
    bool ok = true;
    const QDir sourceDir(source);
    const QFileInfoList entries = sourceDir.entryInfoList(kAllEntries, QDir::DirsFirst | QDir::Name);
    for (const QFileInfo& entry : entries) {
        const QString target = destination + "/" + entry.fileName();
        if (IsLink(entry)) {
            std::cout << "copyDir: symbolic link not followed: " << entry.filePath().toStdString() << std::endl;
            // A skipped link does not count as a failure; the result can still be true.
            continue;
        }
        if (entry.isDir()) {
            if (!QDir().mkpath(target) || !CopyDir(entry.filePath(), target, override)) ok = false;
            continue;
        }
        const QFileInfo targetInfo(target);
        // exists() follows links and is false for a broken one, so the link test is needed to
        // notice that the name is taken.
        if (targetInfo.exists() || IsLink(targetInfo)) {
            // QFile::copy never overwrites, so the old file has to go first. A folder, or a link
            // to one, is not replaced even with override.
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
    // A plain file under this name also gives true and is left in place.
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

namespace {

// The background removals by folder; the program waits for all of them before it ends.
class CRemovals {
public:
    ~CRemovals() { WaitAll(); }
    void Start(const QString& dirName) {
        // Must come before the lock: Wait takes the same mutex, which is not recursive.
        Wait(dirName);
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Started again meanwhile from another thread: that removal does the work.
        if (m_Threads.count(dirName)) return;
        // Copied under the lock, so the thread never reads m_Hook while SetHook changes it.
        std::function<void(const QString&)> hook = m_Hook;
        m_Threads[dirName] = std::thread([dirName, hook] {
            if (hook) hook(dirName);
            if (!RemoveDir(dirName))
                std::cout << "removeDir: could not remove " << dirName.toStdString() << std::endl;
        });
    }
    void Wait(const QString& dirName) {
        std::thread thread;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            const auto it = m_Threads.find(dirName);
            if (it == m_Threads.end()) return;
            // Moved out under the lock but joined after it is released, so a long removal does not
            // block calls for other folders.
            thread = std::move(it->second);
            m_Threads.erase(it);
        }
        thread.join();
    }
    void WaitAll() {
        std::map<QString, std::thread> threads;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            // Removals started after this swap are not waited for by this call.
            threads.swap(m_Threads);
        }
        for (auto& entry : threads) entry.second.join();
    }
    int Pending() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return int(m_Threads.size());
    }
    void SetHook(std::function<void(const QString&)> hook) {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Hook = std::move(hook);
    }

private:
    std::mutex m_Mutex;
    // A finished thread stays here until it is waited for, so Pending counts it too. Keys are
    // compared as text: two spellings of one path count as two folders.
    std::map<QString, std::thread> m_Threads;
    std::function<void(const QString&)> m_Hook;
};

CRemovals& Removals() {
    // Built on first use and destroyed at normal program exit, where the destructor joins what is
    // left; destroying a std::thread still joinable would terminate the program.
    static CRemovals removals;
    return removals;
}

}  // namespace

void RemoveDirLater(const QString& dirName) { Removals().Start(dirName); }

void WaitForRemoval(const QString& dirName) { Removals().Wait(dirName); }

void WaitForAllRemovals() { Removals().WaitAll(); }

int PendingRemovals() { return Removals().Pending(); }

void SetRemovalHook(std::function<void(const QString&)> hook) { Removals().SetHook(std::move(hook)); }

}  // namespace ProjectFolders
