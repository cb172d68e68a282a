// The recovery offer of recovery_offer.h.
#include "mainwindow/recovery_offer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRegularExpression>
#include <iostream>

#include "mainwindow/project_files.h"
#include "mainwindow/project_folders.h"

namespace {

// The undo folders a run leaves and the hidden folders of points it was building or removing.
QList<QFileInfo> RecoveryUndoFolders(const QString& settingsFolder) {
    static const QRegularExpression pattern("^(temp\\d+|\\.temp\\d+\\.(saving|deleting))$");
    QList<QFileInfo> folders;
    for (const QFileInfo& entry :
         QDir(settingsFolder).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System))
        if (pattern.match(entry.fileName()).hasMatch()) folders.append(entry);
    return folders;
}

}  // namespace

QString CRecoveryOffer::recoveryProjectPath(const QString& settingsFolder) {
    return settingsFolder + "Recover" + ".lumoraProject";
}

QString CRecoveryOffer::candidate() const {
    const QString settingsFolder = m_Host.recoverySettingsFolder();
    const QString recovery = recoveryProjectPath(settingsFolder);
    if (QFileInfo(recovery).isFile()) return recovery;
    // The newest undo point that is complete and can be opened.
    static const QRegularExpression number("^temp(\\d+)$");
    int newest = -1;
    for (const QFileInfo& folder : RecoveryUndoFolders(settingsFolder)) {
        const QRegularExpressionMatch match = number.match(folder.fileName());
        if (!match.hasMatch() || folder.isSymLink()) continue;
        bool ok = false;
        const int index = match.captured(1).toInt(&ok);
        if (!ok || index <= newest) continue;
        if (CProjectFiles::openProblem(folder.absoluteFilePath() + "/undo.lumoraProject").isEmpty()) newest = index;
    }
    return newest < 0 ? QString() : settingsFolder + QString::asprintf("temp%d/", newest) + "undo.lumoraProject";
}

bool CRecoveryOffer::offer() {
    const QString settingsFolder = m_Host.recoverySettingsFolder();
    const QString found = candidate();
    const QString recovery = recoveryProjectPath(settingsFolder);
    if (found.isEmpty()) {
        // A recovery project whose file is gone leaves nothing to offer; undo folders without a
        // complete point are removed as at a normal close.
        for (const QFileInfo& folder : RecoveryUndoFolders(settingsFolder))
            ProjectFolders::RemoveDir(folder.absoluteFilePath());
        return false;
    }
    std::cout << "Recovery offered: " << found.toStdString() << std::endl;
    bool loaded = false;
    if (m_Host.askLoadRecovery()) {
        loaded = m_Host.openRecoveredProject(found);
        std::cout << "Recovery " << (loaded ? "loaded" : "not loaded") << std::endl;
    }

    // What was left is removed whatever the answer: the recovery project with its data folder
    // and the earlier run's undo folders (new points start again from 0).
    if (QFileInfo::exists(recovery)) {
        QFile::remove(recovery);
        ProjectFolders::RemoveDir(ProjectFolders::NamesFromPath(recovery).dataFolder);
    }
    for (const QFileInfo& folder : RecoveryUndoFolders(settingsFolder))
        ProjectFolders::RemoveDir(folder.absoluteFilePath());
    m_Host.recoveryFinished(loaded);
    return loaded;
}
