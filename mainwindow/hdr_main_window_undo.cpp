// Undo points: complete snapshots of the project in the numbered folders "temp<n>" of the user
// settings folder, each with a preview picture ("undo.png"), a raw 160 x 120 thumbnail
// ("undo.dat", RGB48, 115200 bytes) and its caption ("datetime.ini"). Point n is built in a
// hidden folder beside and renamed to "temp<n>" only when complete, so a cut-off save never
// leaves a half point under a number. A point is checked before the open work is discarded
// for it.
#include <QCoreApplication>
#include <algorithm>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSettings>
#include <QScreen>
#include <QStorageInfo>
#include <QTime>
#include <cmath>
#include <iostream>
#include <memory>
#include <new>

#include "app/progress.h"
#include "core/mp_resample.h"
#include "core/mp_settings.h"
#include "docks/compare_dock.h"
#include "docks/hdr_exposure_dock.h"
#include "docks/hdr_presets_dock.h"
#include "docks/hdr_timeline_dock.h"
#include "gui/gui_dialogs.h"
#include "gui/gui_services.h"
#include "mainwindow/hdr_main_window.h"
#include "mainwindow/hdr_statistic.h"
#include "mainwindow/placeholders/module_placeholders.h"
#include "mainwindow/project_files.h"
#include "mainwindow/project_folders.h"

namespace {

QString UndoText(const char* text) { return QCoreApplication::translate("HDRMainWindow", text); }

// The undo folders and the hidden folders of points being built or removed.
bool IsUndoWorkFolder(const QString& name) {
    static const QRegularExpression pattern("^(temp\\d+|\\.temp\\d+\\.(saving|deleting))$");
    return pattern.match(name).hasMatch();
}

int UndoScreenWidth() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int width = screen ? screen->geometry().width() : 0;
    return width > 0 ? width : MP_UI_GetScreenWidth();
}

void UndoWarning(QWidget* parent, const QString& text) {
    std::cout << "Undo: " << text.toStdString() << std::endl;
    HDRMessageBox box(parent, QMessageBox::Warning, UndoText(QT_TRANSLATE_NOOP("HDRMainWindow", "Warnung")), text,
                      QString(), UndoText(QT_TRANSLATE_NOOP("HDRMainWindow", "Ok")));
    box.setStyleSheet(UndoScreenWidth() < 3840 ? "QPushButton{min-width:80px; min-height: 20px}"
                                               : "QPushButton{min-width:110px; min-height: 30px}");
    GUI::ExecMessageBox(box);
}

// Writes bytes through a temporary file renamed over the target.
bool UndoWriteFile(const QString& path, const char* data, qint64 size) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(data, size) != size) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QString UndoCaptionNow() {
    return QDate::currentDate().toString(Qt::TextDate) + " - " + QTime::currentTime().toString(Qt::TextDate);
}

}  // namespace

// ---- Level, actions, sizes -------------------------------------------------------------------

void HDRMainWindow::updateUndoLoadAction(int level) {
    m_iUndoLevel = level < 0 ? -1 : level;
    enableAction(getUndoAct, m_iUndoLevel >= 0);
    if (!getUndoAct) return;
    QString icon = "UndoLaden";
    if (m_iUndoLevel >= 10) icon = "UndoLaden10p";
    else if (m_iUndoLevel >= 0) icon = QString::asprintf("UndoLaden%02d", m_iUndoLevel + 1);
    getUndoAct->setIcon(QIcon::hasThemeIcon(icon) ? QIcon::fromTheme(icon) : QIcon::fromTheme("UndoLaden"));
}

void HDRMainWindow::syncTimelineAction() {
    if (!m_pTimelineDock || !timelineWindowAct) return;
    const bool entries = m_pTimelineDock->entryCount() > 0;
    if (entries != timelineWindowAct->isChecked()) timelineWindowAct->trigger();
    // An unavailable action cannot be triggered; its state follows the timeline all the same.
    if (entries != timelineWindowAct->isChecked()) {
        timelineWindowAct->setChecked(entries);
        OnTimelineWindowAct();
    }
}

void HDRMainWindow::getScreenThumbnailSize(int& width, int& height) const {
    width = UndoScreenWidth() / 3;
    height = width * 3 / 4;
}

double HDRMainWindow::undoMinimumFreeGB() const {
    if (m_fnUndoMinimumFreeGB) return m_fnUndoMinimumFreeGB();
    if (m_pOptionsWindow) return m_pOptionsWindow->undoSafetyMemGB();
    QStorageInfo storage(m_sUserSettingsPath);
    if (!storage.isValid() || storage.bytesTotal() <= 0) return 0.0;
    return std::floor(double(storage.bytesTotal()) / (1024.0 * 1048576.0) / 10.0);
}

// ---- Saving ----------------------------------------------------------------------------------

bool HDRMainWindow::saveUndoPoint() {
    const QString userPath = m_pProjectFiles->path();
    const bool userModified = saveProjectAct && saveProjectAct->isEnabled();
    const int undoSave = MP_UI_GetUndoSave();
    MP_UI_SetUndoSave(0);

    const int n = m_iUndoLevel + 1;
    m_iCalcsSinceUndo = 2;
    m_pProjectFiles->setWritingUndoPoint(true);
    const QString stage = m_sUserSettingsPath + QString::asprintf(".temp%d.saving/", n);
    const QString target = m_sUserSettingsPath + QString::asprintf("temp%d", n);
    ProjectFolders::RemoveDir(stage);
    m_pProjectFiles->setPath(stage + "undo.lumoraProject");

    const int compression = MP_UI_GetProjectCompression();
    const int multithreaded = MP_UI_GetMultithreadCompression();
    MP_UI_SetProjectCompression(1);
    MP_UI_SetMultithreadCompression(1);
    bool ok = m_pProjectFiles->write();
    MP_UI_SetProjectCompression(compression);
    MP_UI_SetMultithreadCompression(multithreaded);

    auto restore = [&] {
        m_pProjectFiles->setWritingUndoPoint(false);
        MP_UI_SetUndoSave(undoSave);
        m_pProjectFiles->setPath(userPath);
        enableAction(saveProjectAct, userModified);
        updateWindowTitle();
    };
    if (!ok) {
        const QString error = m_pProjectFiles->lastError();
        ProjectFolders::RemoveDir(stage);
        restore();
        UndoWarning(this, UndoText(QT_TRANSLATE_NOOP("HDRMainWindow", "Der Undo-Punkt konnte nicht gespeichert werden.")) +
                              (error.isEmpty() ? QString() : "\n" + error));
        return false;
    }

    // The picture: the current image (the post-processing result in that stage), fitted into a
    // third of the screen width at 4:3 on the background colour, never enlarged.
    int width = 0, height = 0;
    const quint16* image = m_pExposureSeries ? getCurrentImage(width, height) : nullptr;
    if (!image && m_pExposureSeries) image = getHDRImage(width, height);
    if (!image) width = height = 0;
    int W = 0, H = 0;
    getScreenThumbnailSize(W, H);
    float fw = float(width), fh = float(height);
    while (fw > float(W) || fh > float(H)) {
        fw *= 0.9999f;
        fh *= 0.9999f;
    }
    const int w = int(std::floor(fw + 0.5f));
    const int h = int(std::floor(fh + 0.5f));

    std::unique_ptr<quint16[]> thumbnail;
    QString caption;
    if (W > 0 && H > 0) {
        std::unique_ptr<quint16[]> fitted(w > 0 && h > 0 ? new (std::nothrow) quint16[size_t(w) * h * 3] : nullptr);
        std::unique_ptr<quint16[]> canvas(new (std::nothrow) quint16[size_t(W) * H * 3]);
        thumbnail.reset(new (std::nothrow) quint16[HDRTimelineDockWidget::kThumbBytes / 2]);
        if (canvas && thumbnail && (fitted || w < 1 || h < 1)) {
            const int colour = MP_UI_GetBackgroundColor();
            const quint16 r = quint16(((colour >> 16) & 0xFF) * 256), g = quint16(((colour >> 8) & 0xFF) * 256),
                          b = quint16((colour & 0xFF) * 256);
            for (size_t p = 0; p < size_t(W) * H; ++p) {
                canvas[p * 3] = r;
                canvas[p * 3 + 1] = g;
                canvas[p * 3 + 2] = b;
            }
            if (fitted && image) {
                MP_MT_ResampleRGB48(float(w), float(h), float(w), float(width), float(height), 0.0f, 0.0f,
                                    float(width), float(height), image, fitted.get());
                const int x0 = (W - w) / 2, y0 = (H - h) / 2;
                for (int y = 0; y < h; ++y)
                    std::copy(fitted.get() + size_t(y) * w * 3, fitted.get() + size_t(y + 1) * w * 3,
                              canvas.get() + (size_t(y + y0) * W + x0) * 3);
            }
            if (!writeResultImage(stage + "undo.pn8", canvas.get(), 98, false, nullptr, W, H, QString(), nullptr))
                std::cout << "saveUndoPoint: the preview picture was not written" << std::endl;
            MP_MT_ResampleRGB48(float(HDRTimelineDockWidget::kThumbWidth), float(HDRTimelineDockWidget::kThumbHeight),
                                float(HDRTimelineDockWidget::kThumbWidth), float(W), float(H), 0.0f, 0.0f, float(W),
                                float(H), canvas.get(), thumbnail.get());
            if (!UndoWriteFile(stage + "undo.dat", reinterpret_cast<const char*>(thumbnail.get()),
                               HDRTimelineDockWidget::kThumbBytes))
                std::cout << "saveUndoPoint: undo.dat was not written" << std::endl;
            caption = UndoCaptionNow();
            if (!HDRTimelineDockWidget::writeCaption(stage, UndoCaptionNow()))
                std::cout << "saveUndoPoint: datetime.ini was not written" << std::endl;
        } else {
            thumbnail.reset();
        }
    }

    // Swap in: a folder of this number left by an earlier run goes first.
    if (QFileInfo::exists(target) && !ProjectFolders::RemoveDir(target)) ok = false;
    if (ok && !QDir().rename(m_sUserSettingsPath + QString::asprintf(".temp%d.saving", n), target)) ok = false;
    if (!ok) {
        ProjectFolders::RemoveDir(stage);
        restore();
        UndoWarning(this, UndoText(QT_TRANSLATE_NOOP("HDRMainWindow", "Der Undo-Punkt konnte nicht gespeichert werden.")) +
                              "\n" + target);
        return false;
    }

    updateUndoLoadAction(n);
    // Without preview memory the entry shows an empty picture: entries always match the folders.
    if (m_pTimelineDock)
        m_pTimelineDock->addEntry(thumbnail.get(), n, caption.isEmpty() ? UndoCaptionNow() : caption, true);
    if (m_pHDRStatistic) m_pHDRStatistic->Count("m_iUndoSaved", 1);
    restore();
    syncTimelineAction();
    return true;
}

void HDRMainWindow::setUndo() {
    if (!saveUndoPoint()) return;
    checkUndoSpace(true);
}

// ---- Loading ---------------------------------------------------------------------------------

bool HDRMainWindow::loadUndoPoint(int index) {
    const QString userPath = m_pProjectFiles->path();
    const bool userModified = saveProjectAct && saveProjectAct->isEnabled();
    const QString path = m_sUserSettingsPath + QString::asprintf("temp%d/", index) + "undo.lumoraProject";
    const QString problem = index < 0 ? UndoText(QT_TRANSLATE_NOOP("HDRMainWindow", "Projektdateien unvollständig."))
                                      : CProjectFiles::openProblem(path);
    if (!problem.isEmpty()) {
        // The open work stays: the point is refused before anything is discarded.
        if (m_pTimelineDock) m_pTimelineDock->m_bKeepEntries = false;
        UndoWarning(this, UndoText(QT_TRANSLATE_NOOP("HDRMainWindow", "Der Undo-Punkt kann nicht geladen werden.")) +
                              "\n" + problem + "\n" + QDir::toNativeSeparators(path));
        return false;
    }

    const int saveQuery = MP_UI_GetSaveQuery();
    MP_UI_SetSaveQuery(0);
    const int compression = MP_UI_GetProjectCompression();
    MP_UI_SetProjectCompression(1);

    const int level = m_iUndoLevel;
    const int timelineLevel = m_pTimelineDock ? m_pTimelineDock->m_iLastIndex : -1;
    const QString importApplication = m_sImportApplication, sourcePath = m_sSourcePath,
                  exportImage = m_sExportImage, pluginType = m_sPluginType, importPath = m_sImportPath,
                  exportPath = m_sExportPath, imageFolder = m_sImageFolder;

    if (m_pCompareDock) m_pCompareDock->SetUpdateLocked(true, false);
    resetProject();
    if (m_pCompareDock) m_pCompareDock->SetUpdateLocked(false, false);

    m_sImportApplication = importApplication;
    m_sSourcePath = sourcePath;
    m_sExportImage = exportImage;
    m_sPluginType = pluginType;
    m_sImportPath = importPath;
    m_sExportPath = exportPath;
    m_sImageFolder = imageFolder;
    setImportApplication(m_sImportApplication, m_sPluginType);

    m_pProjectFiles->setPath(path);
    const bool ok = m_pProjectFiles->read();

    if (m_pTimelineDock) m_pTimelineDock->m_iLastIndex = timelineLevel;
    m_iUndoLevel = level;
    MP_UI_SetProjectCompression(compression);
    MP_UI_SetSaveQuery(saveQuery);

    enableAction(getUndoAct, m_iUndoLevel >= 0);
    enableAction(saveProjectAct, userModified);
    if (m_pHDRStatistic) m_pHDRStatistic->Count("m_iUndoLoaded", 1);
    m_pProjectFiles->setPath(userPath);
    updateWindowTitle();
    if (m_pTimelineDock) m_pTimelineDock->updateEntries();
    syncTimelineAction();
    return ok;
}

void HDRMainWindow::getUndo() {
    const int level = m_iUndoLevel;
    if (level < 0) return;
    if (m_pTimelineDock) m_pTimelineDock->m_bKeepEntries = true;
    if (!loadUndoPoint(level)) {
        if (m_pTimelineDock) m_pTimelineDock->m_bKeepEntries = false;
        return;
    }
    if (m_pTimelineDock && level < m_pTimelineDock->entryCount()) {
        m_pTimelineDock->removeEntry(level);
    } else if (ProjectFolders::RemoveDir(m_sUserSettingsPath + QString::asprintf("temp%d", level))) {
        updateUndoLoadAction(level - 1);
        if (m_pTimelineDock) m_pTimelineDock->m_iLastIndex = level - 1;
    }
}

// ---- Clean-up --------------------------------------------------------------------------------

void HDRMainWindow::clearUndo() {
    const QFileInfoList entries =
        QDir(m_sUserSettingsPath).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
    HDRProgressThread progress(1, getProgressDelay());
    BeginProgressStep(17, false);
    SetProgressTitle(QCoreApplication::translate("ProgressWindowTitle",
                                                 QT_TRANSLATE_NOOP("ProgressWindowTitle", "Undo-Daten bereinigen")));
    for (int k = 0; k < entries.size(); ++k) {
        // Only undo folders and the hidden folders of points being built or removed: other
        // folders of the settings folder whose names merely contain "temp" are the user's.
        if (IsUndoWorkFolder(entries[k].fileName())) {
            const QString path = entries[k].absoluteFilePath();
            if (!ProjectFolders::RemoveDir(path)) std::cout << "removeDir failed: " << path.toStdString() << std::endl;
            else std::cout << "removeDir: " << path.toStdString() << std::endl;
        }
        SendProgressMessage(17, QString(), 0, float(k + 1) / float(entries.size()));
    }
    FinishProgress();
    if (m_pTimelineDock) {
        m_pTimelineDock->m_bKeepEntries = false;
        m_pTimelineDock->clear();
    }
}

void HDRMainWindow::checkUndoSpace(bool bAsk) {
    if (!m_pTimelineDock) return;
    const int maxCount = m_pOptionsWindow ? m_pOptionsWindow->maxUndoPoints() : HDROptionsWindow::UndoPointsForIndex(5);
    const double minFree = undoMinimumFreeGB();
    const int count = m_pTimelineDock->entriesToRemove(maxCount, minFree);
    if (count <= 0) return;
    if (bAsk && GUI::SettingsProvider().AlwaysShowSecurityQueries()) {
        HDRMessageBox box(this, QMessageBox::Question, tr("Undo-Speicherplatz"),
                          tr("Es steht nur noch wenig Speicher für weitere Undo-Punkte zur Verfügung. Wollen Sie die "
                             "Undo-Punkte automatisch bereinigen lassen?"),
                          tr("Ja"), tr("Nein"));
        box.setDefaultYes();
        box.setStyleSheet(UndoScreenWidth() >= 3840 ? "QPushButton{min-width:110px; min-height: 30px}"
                                                    : "QPushButton{min-width:80px; min-height: 20px}");
        GUI::ExecMessageBox(box);
        if (!box.isYesClicked()) return;
    }
    HDRProgressThread progress(1, 0);
    BeginProgressStep(17, false);
    SetProgressTitle(QCoreApplication::translate("ProgressWindowTitle",
                                                 QT_TRANSLATE_NOOP("ProgressWindowTitle", "Undo-Daten bereinigen")));
    m_pTimelineDock->removeOldestEntries(maxCount, minFree, count);
    FinishProgress();
}

// ---- Undo points of a project ----------------------------------------------------------------

void HDRMainWindow::restoreUndoPointsOfProject(const QString& dataFolder) {
    if (postProcessingAct && postProcessingAct->isChecked() && m_pPresetsDockWidget)
        m_pPresetsDockWidget->stopPreviewGeneration();
    QSettings timeline(dataFolder + "/timeline.ini", QSettings::IniFormat);
    int level = timeline.value("undolevel", -1).toInt();
    // Only undo copies that are there count.
    int present = 0;
    while (present <= level && QFileInfo(dataFolder + "/" + QString::asprintf("temp%d", present)).isDir()) ++present;
    level = std::min(level, present - 1);
    m_iUndoLevel = std::max(-1, level);
    enableAction(getUndoAct, m_iUndoLevel >= 0);
    if (m_iUndoLevel >= 0 && timelineWindowAct && !timelineWindowAct->isChecked()) timelineWindowAct->trigger();
    HDRProgressThread progress(1, getProgressDelay());
    BeginProgressStep(16, false);
    SetProgressTitle(QT_TRANSLATE_NOOP("ProgressWindowTitle", "Undo recovery"));
    for (int i = 0; i <= m_iUndoLevel; ++i) {
        const QString source = dataFolder + "/" + QString::asprintf("temp%d", i);
        const QString destination = m_sUserSettingsPath + QString::asprintf("temp%d", i);
        std::cout << "copyDir: " << source.toStdString() << " -> " << destination.toStdString() << std::endl;
        ProjectFolders::RemoveDir(destination);
        ProjectFolders::CopyDir(source, destination, true);
        SendProgressMessage(16, QString(), 0, 0.8f * float(i + 1) / float(m_iUndoLevel + 1));
    }
    // The timeline shows the restored points (thumbnail from "undo.dat", note from
    // "datetime.ini"); a point that is not there ends the list.
    if (m_pTimelineDock) {
        m_pTimelineDock->m_bKeepEntries = false;
        updateUndoLoadAction(m_pTimelineDock->loadEntriesFromFolders(m_iUndoLevel));
        syncTimelineAction();
    }
    SendProgressMessage(16, QString(), 0, 1.0f);
    FinishProgress();
    checkUndoSpace(false);
}
