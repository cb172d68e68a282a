// The start-up offer of work a previous run left behind. A run that met a fatal error wrote the
// recovery project ("Recover.lumoraProject" in the settings folder); a run that was ended from
// outside (killed, power lost) left its undo points ("temp<n>"), whose newest complete one is
// the latest state saved. Either is offered once; afterwards it is removed, loaded or not, and
// a loaded one gets no project path, so that the next save asks for a name.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <iostream>

#include "gui/gui_dialogs.h"
#include "mainwindow/hdr_main_window.h"
#include "mainwindow/project_files.h"
#include "mainwindow/project_folders.h"
#include "mp_engine.h"
#include "series/exposure_series.h"

namespace {

QString RecoveryText(const char* text) { return QCoreApplication::translate("HDRMainWindow", text); }

QString RecoveryProjectPath(const QString& settingsFolder) { return settingsFolder + "Recover" + ".lumoraProject"; }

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

QString HDRMainWindow::recoveryCandidate() const {
    const QString recovery = RecoveryProjectPath(m_sUserSettingsPath);
    if (QFileInfo(recovery).isFile()) return recovery;
    // The newest undo point that is complete and can be opened.
    static const QRegularExpression number("^temp(\\d+)$");
    int newest = -1;
    for (const QFileInfo& folder : RecoveryUndoFolders(m_sUserSettingsPath)) {
        const QRegularExpressionMatch match = number.match(folder.fileName());
        if (!match.hasMatch() || folder.isSymLink()) continue;
        bool ok = false;
        const int index = match.captured(1).toInt(&ok);
        if (!ok || index <= newest) continue;
        if (CProjectFiles::openProblem(folder.absoluteFilePath() + "/undo.lumoraProject").isEmpty()) newest = index;
    }
    return newest < 0 ? QString() : m_sUserSettingsPath + QString::asprintf("temp%d/", newest) + "undo.lumoraProject";
}

bool HDRMainWindow::offerRecovery() {
    const QString candidate = recoveryCandidate();
    const QString recovery = RecoveryProjectPath(m_sUserSettingsPath);
    if (candidate.isEmpty()) {
        // A recovery project whose file is gone leaves nothing to offer; undo folders without a
        // complete point are removed as at a normal close.
        for (const QFileInfo& folder : RecoveryUndoFolders(m_sUserSettingsPath))
            ProjectFolders::RemoveDir(folder.absoluteFilePath());
        return false;
    }
    std::cout << "Recovery offered: " << candidate.toStdString() << std::endl;
    HDRMessageBox box(this, QMessageBox::Question, RecoveryText(QT_TRANSLATE_NOOP("HDRMainWindow", "Automatisch gespeichertes Projekt")),
                      RecoveryText(QT_TRANSLATE_NOOP("HDRMainWindow", "Es wurde ein automatisch gespeichertes Projekt gefunden. Wollen Sie dieses einladen?")),
                      RecoveryText(QT_TRANSLATE_NOOP("HDRMainWindow", "Ja")),
                      RecoveryText(QT_TRANSLATE_NOOP("HDRMainWindow", "Nein")));
    box.setDefaultYes();
    box.setStyleSheet(MP_UI_GetScreenWidth() >= 3840 ? "QPushButton{min-width:110px; min-height: 30px}"
                                                      : "QPushButton{min-width:80px; min-height: 20px}");
    GUI::ExecMessageBox(box);
    const bool accepted = box.isYesClicked();
    bool loaded = false;
    if (accepted) {
        interpretCommandLine(QStringList{candidate}, true);
        loaded = m_pExposureSeries && m_pExposureSeries->Count() > 0 && !m_pProjectFiles->path().isEmpty();
        std::cout << "Recovery " << (loaded ? "loaded" : "not loaded") << std::endl;
    }

    // What was left is removed whatever the answer: the recovery project with its data folder
    // and the earlier run's undo folders (new points start again from 0).
    if (QFileInfo::exists(recovery)) {
        QFile::remove(recovery);
        ProjectFolders::RemoveDir(ProjectFolders::NamesFromPath(recovery).dataFolder);
    }
    for (const QFileInfo& folder : RecoveryUndoFolders(m_sUserSettingsPath))
        ProjectFolders::RemoveDir(folder.absoluteFilePath());
    if (loaded) {
        m_pProjectFiles->setPath(QString());
        enableAction(saveProjectAct, true);
    }
    updateWindowTitle();
    return loaded;
}
