// The project container: the project file (INI) with its data folder beside it, written and read
// with the participants in their order; the folder functions; and the reset to a new project.
//
// A save never touches the previous project until the new one is complete: the project file and
// the data folder are built under hidden names beside them, then the data folder is swapped in
// (the previous one kept under a backup name until the project file has been renamed over the
// old one) and the backup renamed once more and removed in the background (the next save of the
// project and the end of the program wait for that). A failure at any point removes what was
// built and leaves the previous project loading as before. The reader only ever opens the data
// folder of the project's own name: what a save cut off leaves beside it is never read.
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <cstdio>
#include <iostream>

#include "app/app_state.h"
#include "app/progress.h"
#include "app/project.h"
#include "core/mp_buffers.h"
#include "core/mp_helpers.h"
#include "core/mp_presmooth.h"
#include "core/mp_settings.h"
#include "docks/compare_dock.h"
#include "docks/compare_window.h"
#include "docks/panorama_view.h"
#include "gui_dialogs.h"
#include "mainwindow/hdr_main_window.h"
#include "mainwindow/hdr_statistic.h"
#include "mainwindow/placeholders/image_dock_placeholders.h"
#include "mainwindow/placeholders/module_placeholders.h"
#include "modules/tools/crop_window.h"
#include "modules/tools/geometry_painter.h"
#include "mainwindow/placeholders/postprocessing_placeholders.h"
#include "mainwindow/placeholders/series_placeholders.h"
#include "mainwindow/project_folders.h"
#include "mainwindow/web_animation_frames.h"
#include "series/exposure_series.h"
#include "series/series_options.h"
#include "services/mp_module_services.h"

namespace {

// Container format and program version written into every project file.
constexpr int kContainerVersion = 300;
constexpr int kVersionMajor = 4;
constexpr int kVersionMinor = 33;
constexpr int kVersionBuild = 3822;
constexpr qint64 kProgramVersion = (qint64(kVersionMajor) * 100 + kVersionMinor) * 100000 + kVersionBuild;
// Every file this program writes carries this save mode; files without the key were written with 3.
constexpr int kWrittenSaveMode = 8;
constexpr int kMissingSaveMode = 3;

QString ProgressTitle(const char* text) { return QCoreApplication::translate("ProgressWindowTitle", text); }
QString MainText(const char* text) { return QCoreApplication::translate("HDRMainWindow", text); }

// The series' data files are coded with the main window's save mode: the reader installs the
// mode of the file for the time of the load; every other question goes to the host in place.
class CProjectSaveModeHost : public ISeriesHost {
public:
    CProjectSaveModeHost(ISeriesHost* inner, int mode) : m_pInner(inner), m_iMode(mode) {}
    int weightPresetIndex() override { return m_pInner->weightPresetIndex(); }
    void mergeStarted() override { m_pInner->mergeStarted(); }
    void fitPreviewToScreenOnce() override { m_pInner->fitPreviewToScreenOnce(); }
    QSize previewViewArea() override { return m_pInner->previewViewArea(); }
    void refreshCompareDock() override { m_pInner->refreshCompareDock(); }
    void countLargestImageLoaded(qint64 pixels) override { m_pInner->countLargestImageLoaded(pixels); }
    int projectSaveMode() override { return m_iMode; }
    bool isFilterMode() override { return m_pInner->isFilterMode(); }
    FIBITMAP* loadImageToFiBitmap(const QString& path, float* luminance) override {
        return m_pInner->loadImageToFiBitmap(path, luminance);
    }
    void applyLuminanceWeights() override { m_pInner->applyLuminanceWeights(); }
    bool createLuminanceRGBFromMaster(const u16* image, int width, int height, int multithreaded) override {
        return m_pInner->createLuminanceRGBFromMaster(image, width, height, multithreaded);
    }
    float estimateDeNoise(int width, int height, const u16* image, int mode) override {
        return m_pInner->estimateDeNoise(width, height, image, mode);
    }
    int renderHistogram(const u16* source, u32* destination, int rowLength, int sourceWidth, int sourceHeight,
                        int width, int height, bool luminance, bool red, bool green, bool blue, bool cumulative,
                        int gridMode) override {
        return m_pInner->renderHistogram(source, destination, rowLength, sourceWidth, sourceHeight, width, height,
                                         luminance, red, green, blue, cumulative, gridMode);
    }

private:
    ISeriesHost* m_pInner;
    int m_iMode;
};

class CScopedSaveMode {
public:
    explicit CScopedSaveMode(int mode) : m_pPrevious(SeriesHost()), m_Host(m_pPrevious, mode) {
        SetSeriesHost(&m_Host);
    }
    ~CScopedSaveMode() { SetSeriesHost(m_pPrevious); }

private:
    ISeriesHost* m_pPrevious;
    CProjectSaveModeHost m_Host;
};

bool IsUndoFolderName(const QString& name) {
    static const QRegularExpression pattern("^temp\\d+$");
    return pattern.match(name).hasMatch();
}

QString UndoFolder(const QString& parent, int index) { return parent + QString::asprintf("temp%d", index); }

// One-button box of the project reader ("Warnung").
void ShowProjectWarning(QWidget* parent, const QString& text) {
    HDRMessageBox box(parent, QMessageBox::Warning, MainText(QT_TRANSLATE_NOOP("HDRMainWindow", "Warnung")), text, QString(), MainText(QT_TRANSLATE_NOOP("HDRMainWindow", "Ok")));
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int width = screen ? screen->geometry().width() : 0;
    box.setStyleSheet(width < 3840 ? "QPushButton{min-width:50px; min-height: 20px}"
                                   : "QPushButton{min-width:80px; min-height: 30px}");
    box.exec();
}

}  // namespace

// ---- Folder functions ------------------------------------------------------------------------

bool HDRMainWindow::copyDir(const QString& source, const QString& destination, bool override) {
    return ProjectFolders::CopyDir(source, destination, override);
}

bool HDRMainWindow::removeDir(const QString& dirName) { return ProjectFolders::RemoveDir(dirName); }

bool HDRMainWindow::removeAllFilesInDir(const QString& dirName) { return ProjectFolders::RemoveAllFilesInDir(dirName); }

// ---- Writing ---------------------------------------------------------------------------------

bool HDRMainWindow::writeProject() {
    m_iSaveMode = kWrittenSaveMode;
    m_sLastProjectError.clear();
    const ProjectFolders::SProjectNames names = ProjectFolders::NamesFromPath(m_sProjectPath);
    const QString stageFile = names.folder + "/." + names.fileName + ".saving";
    const QString stageData = names.folder + "/." + names.base + ".lumoradata.saving";
    const QString backupData = names.folder + "/." + names.base + ".lumoradata.previous";
    const QString discardedData = names.folder + "/." + names.base + ".lumoradata.removing";

    HDRProgressThread progress(1, getProgressDelay());
    BeginProgressStep(9, false);
    SetProgressTitle(ProgressTitle(QT_TRANSLATE_NOOP("ProgressWindowTitle", "Projekt speichern")));
    SendProgressMessage(9, QString(), 0, 0.001f);

    auto fileError = [&](const QString& what, const QString& detail = QString()) {
        m_sLastProjectError = MainText(QT_TRANSLATE_NOOP("HDRMainWindow", "Dateifehler:")) + " " + what + " " + MainText(QT_TRANSLATE_NOOP("HDRMainWindow", "konnte nicht erstellt werden")) +
                              (detail.isEmpty() ? QString() : " (" + detail + ")");
        PostProgressMessage(9, m_sLastProjectError, 2);
        std::cout << "writeProject: " << m_sLastProjectError.toStdString() << std::endl;
    };
    auto discardStage = [&] {
        QFile::remove(stageFile);
        ProjectFolders::RemoveDir(stageData);
    };
    auto check = [&](const char* stage) { return !m_fnProjectWriteCheck || m_fnProjectWriteCheck(QString(stage)); };

    // A save that was cut off between the two renames left the previous data folder under its
    // backup name: it belongs to the project file that is still in place.
    if (!QFileInfo::exists(names.dataFolder) && QFileInfo(backupData).isDir())
        QDir().rename(backupData, names.dataFolder);
    ProjectFolders::RemoveDir(backupData);
    // The data the last save replaced is gone before this save may replace data again; what a
    // removal cut off left behind goes now.
    ProjectFolders::WaitForRemoval(discardedData);
    ProjectFolders::RemoveDir(discardedData);
    discardStage();

    bool ok = true;
    {
        // The project's folder is created with missing parents (undo points rely on this).
        QDir().mkpath(names.folder);
        QSettings settings(stageFile, QSettings::IniFormat);
        if (!settings.isWritable()) {
            fileError(m_sProjectPath);
            FinishProgress();
            return false;
        }
        settings.clear();
        settings.setValue("Version", kContainerVersion);
        settings.setValue("VersionMajor", kVersionMajor);
        settings.setValue("VersionMinor", kVersionMinor);
        settings.setValue("VersionBuild", kVersionBuild);
        settings.setValue("PostProcessing", !(m_pExposureSeriesDock && m_pExposureSeriesDock->isVisible()));
        settings.setValue("SaveMode", m_iSaveMode);
        settings.setValue("IsActualProjectUndo", m_bIsActualProjectUndo);
        settings.setValue("VideoIsLoaded", m_bVideoIsLoaded);
        settings.setValue("VideoFilePath", m_sVideoFilePath);
        settings.setValue("VideoFrameNr", MP_UI_GetVideoFrame());
        settings.setValue("VideoDuration", QVariant(float(MP_UI_GetVideoDuration())));

        // The new data folder starts with the subfolders of the previous one (the participants'
        // own folders and, when undo points are not saved now, the earlier undo copies); the
        // files directly inside are written anew.
        const bool undoSave = MP_UI_GetUndoSave() != 0;
        if (!QDir().mkdir(stageData)) {
            fileError(names.folder);
            ok = false;
        }
        if (ok && QFileInfo(names.dataFolder).isDir()) {
            const QFileInfoList entries = QDir(names.dataFolder)
                                              .entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden |
                                                             QDir::NoSymLinks);
            for (const QFileInfo& entry : entries) {
                if (undoSave && IsUndoFolderName(entry.fileName())) continue;
                if (!ProjectFolders::CopyDir(entry.filePath(), stageData + "/" + entry.fileName(), true)) {
                    fileError(stageData + "/" + entry.fileName());
                    ok = false;
                    break;
                }
            }
        }

        if (ok) {
            CScopedSaveMode mode(m_iSaveMode);
            IProject::SaveAll(settings, stageData);
            if (m_pExposureSeries && !m_pExposureSeries->LastProjectError().isEmpty()) {
                fileError(stageData, m_pExposureSeries->LastProjectError());
                ok = false;
            } else if (!check("participants")) {
                fileError(stageData);
                ok = false;
            }
        }

        if (ok && undoSave) {
            for (int i = 0; ok && i <= m_iUndoLevel; ++i) {
                const QString source = UndoFolder(m_sUserSettingsPath, i);
                const QString destination = UndoFolder(stageData + "/", i);
                std::cout << "copyDir: " << source.toStdString() << " -> " << destination.toStdString() << std::endl;
                if (!ProjectFolders::CopyDir(source, destination, true)) {
                    fileError(destination);
                    ok = false;
                }
                SendProgressMessage(9, QString(), 0, 0.75f + 0.25f * float(i + 1) / float(m_iUndoLevel + 1));
            }
            if (ok) {
                QSettings timeline(stageData + "/timeline.ini", QSettings::IniFormat);
                timeline.setValue("undolevel", m_iUndoLevel);
                timeline.sync();
                if (timeline.status() != QSettings::NoError) {
                    fileError(stageData + "/timeline.ini");
                    ok = false;
                }
            }
            if (ok && !check("undo")) {
                fileError(stageData);
                ok = false;
            }
        }

        if (ok) {
            settings.sync();
            if (settings.status() != QSettings::NoError) {
                fileError(m_sProjectPath);
                ok = false;
            }
        }
    }

    // Swap in: the data folder first (the previous one kept as backup), then the project file.
    if (ok) {
        const bool hadData = QFileInfo(names.dataFolder).isDir();
        if (!check("swap-data") || (hadData && !QDir().rename(names.dataFolder, backupData))) {
            fileError(names.dataFolder);
            ok = false;
        } else if (!QDir().rename(stageData, names.dataFolder)) {
            if (hadData) QDir().rename(backupData, names.dataFolder);
            fileError(names.dataFolder);
            ok = false;
        } else if (!check("swap-file") ||
                   std::rename(QFile::encodeName(stageFile).constData(),
                               QFile::encodeName(m_sProjectPath).constData()) != 0) {
            // The new data folder goes back to its stage name, the previous one into its place.
            QDir().rename(names.dataFolder, stageData);
            if (hadData) QDir().rename(backupData, names.dataFolder);
            fileError(m_sProjectPath);
            ok = false;
        } else if (hadData && QDir().rename(backupData, discardedData)) {
            // The new project is complete and in place: the previous data goes off the caller's path.
            ProjectFolders::RemoveDirLater(discardedData);
        } else {
            ProjectFolders::RemoveDir(backupData);
        }
    }
    if (!ok) {
        discardStage();
        FinishProgress();
        return false;
    }

    SendProgressMessage(9, QString(), 0, 1.0f);
    FinishProgress();
    enableAction(saveProjectAct, false);
    updateWindowTitle();
    return true;
}

// ---- Reading ---------------------------------------------------------------------------------

QString HDRMainWindow::projectOpenProblem(const QString& path) const {
    const ProjectFolders::SProjectNames names = ProjectFolders::NamesFromPath(path);
    if (!QFileInfo(path).isFile() || !QFileInfo(names.dataFolder).isDir())
        return MainText(QT_TRANSLATE_NOOP("HDRMainWindow", "Projektdateien unvollständig."));
    QSettings settings(path, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return MainText(QT_TRANSLATE_NOOP("HDRMainWindow", "Projektdatei ist beschädigt."));
    if (settings.value("Version", 0).toInt() > kContainerVersion)
        return MainText(QT_TRANSLATE_NOOP("HDRMainWindow", "Projektdateien sind nicht kompatibel."));
    const qint64 version = (settings.value("VersionMajor", 0).toLongLong() * 100 +
                            settings.value("VersionMinor", 0).toLongLong()) * 100000 +
                           settings.value("VersionBuild", 0).toLongLong();
    if (version > kProgramVersion)
        return MainText(QT_TRANSLATE_NOOP("HDRMainWindow", "Projektversion ist nicht kompatibel."));
    // A file cut short loses the series' keys while its exposures or data files remain.
    if (!settings.contains("ExposureSeries/Size") &&
        (settings.childGroups().contains("Exposure0000") || QFileInfo::exists(names.dataFolder + "/CMap0000.dat")))
        return MainText(QT_TRANSLATE_NOOP("HDRMainWindow", "Projektdatei ist beschädigt."));
    // The data files are checked here, before the open work is discarded for them: their sizes
    // and every stored byte against its check block.
    const QString data = CExposureSeries::ProjectDataProblem(settings, names.dataFolder, true);
    if (!data.isEmpty()) return MainText(QT_TRANSLATE_NOOP("HDRMainWindow", "Projektdatei ist beschädigt.")) + "\n" + data;
    return QString();
}

bool HDRMainWindow::readProject() {
    m_sLastProjectError.clear();
    const ProjectFolders::SProjectNames names = ProjectFolders::NamesFromPath(m_sProjectPath);
    auto refuse = [&](const QString& text, bool updateTitle) {
        m_sLastProjectError = text;
        std::cout << "readProject: " << text.toStdString() << std::endl;
        m_sProjectPath.clear();
        if (updateTitle) updateWindowTitle();
    };

    if (!QFileInfo(m_sProjectPath).isFile() || !QFileInfo(names.dataFolder).isDir()) {
        const QString text = MainText(QT_TRANSLATE_NOOP("HDRMainWindow", "Projektdateien unvollständig."));
        QMessageBox box(QMessageBox::Warning, MainText(QT_TRANSLATE_NOOP("HDRMainWindow", "Warnung")), text, QMessageBox::Cancel, this);
        box.exec();
        refuse(text, true);
        return false;
    }

    QSettings settings(m_sProjectPath, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError) {
        const QString text = MainText(QT_TRANSLATE_NOOP("HDRMainWindow", "Projektdatei ist beschädigt."));
        ShowProjectWarning(this, text);
        refuse(text, true);
        return false;
    }
    m_iSaveMode = kMissingSaveMode;
    if (settings.contains("SaveMode")) m_iSaveMode = settings.value("SaveMode").toInt();
    std::cout << "Loading with Mode: " << m_iSaveMode << std::endl;

    if (settings.value("Version", 0).toInt() > kContainerVersion) {
        const QString text = MainText(QT_TRANSLATE_NOOP("HDRMainWindow", "Projektdateien sind nicht kompatibel."));
        ShowProjectWarning(this, text);
        refuse(text, false);
        return false;
    }
    const qint64 version = (settings.value("VersionMajor", 0).toLongLong() * 100 +
                            settings.value("VersionMinor", 0).toLongLong()) * 100000 +
                           settings.value("VersionBuild", 0).toLongLong();
    if (version > kProgramVersion) {
        const QString text = MainText(QT_TRANSLATE_NOOP("HDRMainWindow", "Projektversion ist nicht kompatibel."));
        ShowProjectWarning(this, text);
        refuse(text, false);
        return false;
    }

    m_bVideoIsLoaded = settings.value("VideoIsLoaded", false).toBool();
    m_sVideoFilePath = settings.value("VideoFilePath", QString()).toString();
    MP_UI_SetVideoFrame(settings.value("VideoFrameNr", 0).toInt());
    MP_UI_SetVideoDuration(settings.value("VideoDuration", 1.0f).toFloat());

    // The caller has discarded the previous project; a series still here goes now.
    delete m_pExposureSeries;
    m_pExposureSeries = new CExposureSeries();
    {
        HDRProgressThread progress(1, getProgressDelay());
        BeginProgressStep(10, false);
        SetProgressTitle(ProgressTitle(QT_TRANSLATE_NOOP("ProgressWindowTitle", "Projekt laden")));
        SendProgressMessage(10, QString(), 0, 0.001f);
        CScopedSaveMode mode(m_iSaveMode);
        IProject::LoadAll(settings, names.dataFolder);
        FinishProgress();
    }

    if (m_pHDROperatorDock) {
        float parameters[11][256];
        m_pHDROperatorDock->currentOperatorParameters(&parameters[0][0]);
        m_pExposureSeries->SetOperator(m_pHDROperatorDock->currentOperatorName(), parameters);
    }
    if (m_pExposureSeries->Count() == 0) {
        // A damaged or truncated project says so; an empty one simply starts a new project.
        QString detail = m_pExposureSeries->LastProjectError();
        // A file cut short loses the series' keys while its exposures or data files remain.
        if (detail.isEmpty() && (settings.childGroups().contains("Exposure0000") ||
                                 QFileInfo::exists(names.dataFolder + "/CMap0000.dat")))
            detail = "ExposureSeries: the exposures of the project are incomplete";
        newProject();
        if (!detail.isEmpty()) {
            const QString text = MainText(QT_TRANSLATE_NOOP("HDRMainWindow", "Projektdatei ist beschädigt."));
            ShowProjectWarning(this, text + "\n" + detail);
            m_sLastProjectError = text + " " + detail;
            return false;
        }
        return true;
    }

    {
        HDRProgressThread progress(1, getProgressDelay());
        m_pExposureSeries->HasHDRInputChanged(true);
        m_pExposureSeries->CalcHDRImage(true);
        FinishProgress();
    }
    showWorkspaceAfterLoad(true, settings.value("PostProcessing", false).toBool());
    enableAction(saveProjectAct, false);

    // Undo points saved with the project go back into the user settings folder.
    const QString timelinePath = names.dataFolder + "/timeline.ini";
    if (QFileInfo(timelinePath).isFile()) {
        if (postProcessingAct && postProcessingAct->isChecked() && m_pPresetsDockWidget)
            m_pPresetsDockWidget->stopPreviewGeneration();
        QSettings timeline(timelinePath, QSettings::IniFormat);
        int level = timeline.value("undolevel", -1).toInt();
        // Only undo copies that are there count.
        int present = 0;
        while (present <= level && QFileInfo(UndoFolder(names.dataFolder + "/", present)).isDir()) ++present;
        level = std::min(level, present - 1);
        m_iUndoLevel = std::max(-1, level);
        enableAction(getUndoAct, m_iUndoLevel >= 0);
        if (m_iUndoLevel >= 0 && timelineWindowAct && !timelineWindowAct->isChecked()) timelineWindowAct->trigger();
        HDRProgressThread progress(1, getProgressDelay());
        BeginProgressStep(16, false);
        SetProgressTitle(QT_TRANSLATE_NOOP("ProgressWindowTitle", "Undo recovery"));
        for (int i = 0; i <= m_iUndoLevel; ++i) {
            const QString source = UndoFolder(names.dataFolder + "/", i);
            const QString destination = UndoFolder(m_sUserSettingsPath, i);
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
    // The presets dock restored its selection, filter and scroll positions: in post-processing
    // mode the selected preset is applied and the tile pictures start again.
    if (m_pPresetsDockWidget) {
        m_pPresetsDockWidget->stopPreviewGeneration();
        if (isPostProcessingMode()) m_pPresetsDockWidget->invalidatePreviews();
    }
    updateWindowTitle();
    return true;
}

// ---- Commands --------------------------------------------------------------------------------

void HDRMainWindow::saveProject() {
    if (m_sProjectPath.isEmpty()) {
        saveProjectAs();
        return;
    }
    if (m_bExampleProject) return;
    if (writeProject()) writeHistoryEntry(true);
}

void HDRMainWindow::saveProjectAs() {
    QString folder = getLastSaveValue("lastDialogPath");
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
    QString name;
    if (m_bVideoIsLoaded)
        name = QFileInfo(m_sVideoFilePath).completeBaseName();
    else if (m_pExposureSeries)
        name = m_pExposureSeries->BuildResultFileName(30, false);
    if (name.isEmpty()) name = tr("MyProject");
    QString path = QFileDialog::getSaveFileName(this, tr("Projekt speichern"), folder + "/" + name,
                                                m_sProjectFileFilter);
    if (path.isEmpty()) return;
    setLastSaveValue(path, "lastDialogPath", true);
    if (!path.endsWith(".lumoraProject")) path += ".lumoraProject";
    m_sProjectPath = path;
    if (m_pHDRStatistic) m_pHDRStatistic->Count("m_iProjectsSaved", 1);
    if (writeProject()) writeHistoryEntry(true);
}

int HDRMainWindow::askSaveProject() {
    if (m_bExampleProject) return 0;
    int answer = 0;
    if (m_fnSaveQuestion) {
        answer = m_fnSaveQuestion();
    } else {
        QMessageBox box(this);
        QPushButton* yes = box.addButton(MainText(QT_TRANSLATE_NOOP("HDRMainWindow", "Ja")), QMessageBox::YesRole);
        QPushButton* no = box.addButton(MainText(QT_TRANSLATE_NOOP("HDRMainWindow", "Nein")), QMessageBox::NoRole);
        QPushButton* cancel = box.addButton(MainText(QT_TRANSLATE_NOOP("HDRMainWindow", "Abbrechen")), QMessageBox::RejectRole);
        setRedButtonStyle(cancel);
        box.setIcon(QMessageBox::Question);
        box.setText(MainText(QT_TRANSLATE_NOOP("HDRMainWindow", "Warnung")));
        box.setInformativeText(MainText(QT_TRANSLATE_NOOP("HDRMainWindow", "Projekt nicht gespeichert. Speichern?")));
        const QScreen* screen = QGuiApplication::primaryScreen();
        const bool large = screen && screen->geometry().width() >= 3840;
        QString style =
            "QLabel { color: #STYLE_TEXTCOLOR; } QMessageBox { background-color: #STYLE_BACKGROUND; } QPushButton { "
            "min-width:85px; min-height: 20px;  background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 "
            "#STYLE_BACKGROUND+3, stop: 1 #STYLE_BACKGROUND+2); border: 1px solid qlineargradient(x1: 0, y1: 0, x2: "
            "0, y2: 1, stop: 0 #STYLE_BORDERCOLOR+1, stop: 1 #STYLE_BORDERCOLOR+3); border-radius: "
            "STYLE_BORDERRADIUS-1; color: #STYLE_TEXTCOLOR+1; } QPushButton:hover { background-color: "
            "qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #STYLE_MAINCOLOR-2, stop: 1 #STYLE_MAINCOLOR-2); "
            "border-radius: STYLE_BORDERRADIUS-1; border: 1px solid #STYLE_MAINCOLOR+3; }";
        if (large) style.replace("min-width:85px; min-height: 20px;", "min-width:115px; min-height: 30px;");
        box.setStyleSheet(resolveStyleTokens(style));
        box.exec();
        answer = box.clickedButton() == yes ? 1 : box.clickedButton() == no ? 0 : -1;
        Q_UNUSED(cancel);
    }
    if (answer == 1) {
        // The answer stands for a save: when it fails, the project is kept as if cancelled.
        if (m_sProjectPath.isEmpty() || m_bExampleProject) return answer;
        if (!writeProject()) return -1;
    }
    return answer;
}

bool HDRMainWindow::saveRecoveryProject(const QString& path) {
    if (!saveProjectAsAct || !saveProjectAsAct->isEnabled()) return false;
    // The recovery copy goes to its own path; the user's project path stays as it was.
    const QString userPath = m_sProjectPath;
    const bool userModified = saveProjectAct && saveProjectAct->isEnabled();
    m_sProjectPath = path;
    writeProject();
    m_sProjectPath = userPath;
    enableAction(saveProjectAct, userModified);
    updateWindowTitle();
    return true;
}

// ---- Reset to a new project ------------------------------------------------------------------

bool HDRMainWindow::newProject() {
    if (m_pCompareDock) m_pCompareDock->SetUpdateLocked(true, false);
    const bool result = resetProject();
    if (m_pCompareDock) m_pCompareDock->SetUpdateLocked(false, false);
    return result;
}

bool HDRMainWindow::resetProject() {
    const bool debug = MP_UI_GetDebugOutput() != 0;
    const char* const dashes = "--------------------------------------------------";
    if (debug) {
        std::cout << dashes << std::endl << "----------------- newProject() -------------------" << std::endl
                  << dashes << std::endl;
    }
    double timer = MP_TimerNow();
    auto step = [&](const char* label) {
        if (debug) std::cout << QString::asprintf(" %11.4f ms - %s \r\n", MP_TimerElapsedMs(timer), label).toStdString();
    };

    // Tool windows.
    for (QDialog* dialog : std::initializer_list<QDialog*>{
             m_pPanoramaView, m_pAboutWindow, m_pShortcutWindow, m_pRawformatWindow, m_pStyleSelectWindow,
             m_pGrainDefaultWindow, m_pGradientWindow, m_pHistoryView})
        if (dialog && dialog->isVisible()) dialog->reject();
    for (QDialog* dialog : std::initializer_list<QDialog*>{m_pPresetCombineWindow, m_pBenchmarkWindow,
                                                            m_pOptionsWindow})
        if (dialog && dialog->isVisible()) dialog->close();
    // The variant browser's caller sees the cancel and changes nothing.
    if (m_pAlgorithmBrowser && m_pAlgorithmBrowser->isVisible()) m_pAlgorithmBrowser->cancel();
    // Module windows.
    for (QDialog* dialog : std::initializer_list<QDialog*>{m_pRawModule, m_pSequencePlayer, m_pSRCompareWindow,
                                                            m_pSelectivePainter})
        if (dialog && dialog->isVisible()) dialog->close();
    if (m_pCropWindow) m_pCropWindow->CloseAll();
    for (QDialog* dialog : std::initializer_list<QDialog*>{m_pStencilPainter, m_pGeometryPainter})
        if (dialog && dialog->isVisible()) dialog->close();
    if (showFullscreenAct && showFullscreenAct->isChecked()) showFullscreenAct->trigger();
    step("CloseControlled()");

    if (!m_pExposureSeries) return true;

    if (MP_UI_GetSaveQuery() && saveProjectAct && saveProjectAct->isEnabled() && askSaveProject() == -1)
        return false;

    m_bVideoIsLoaded = false;
    m_sVideoFilePath.clear();
    MP_UI_SetVideoFrame(0);
    SeriesHost()->applyLuminanceWeights();
    MP_UI_SetEditMode(0);
    timer = MP_TimerNow();
    step("endPaintMode()");
    // The HDR operator dock's de-ghosting controls follow the load options once they exist.
    step("SetDeGhostValuesFromRAWDevelopment()");
    if (postProcessingAct && postProcessingAct->isChecked() && m_pPresetsDockWidget)
        m_pPresetsDockWidget->stopPreviewGeneration();

    m_bExampleProject = false;
    m_sSourcePath.clear();
    m_sExportImage.clear();
    m_sPluginType.clear();
    m_sImportPath.clear();
    m_sExportPath.clear();
    m_sImageFolder.clear();
    setImportApplication("none", QString());

    if (m_pPostProcessingDockWidget) {
        // The options' two reset choices are checked until the options window has its controls.
        m_pPostProcessingDockWidget->resetGrainControls();
        m_pPostProcessingDockWidget->updateGrainControls();
        m_pPostProcessingDockWidget->resetVirtualDetail();
    }
    step("Reset Areas");
    m_bFitPreviewOnce = true;
    timer = MP_TimerNow();
    step("FreeAllTextures()");
    if (m_pPresetsDockWidget) m_pPresetsDockWidget->clearSearchFilter();
    if (m_pExposureSeriesDock) m_pExposureSeriesDock->clearGroupBoxHighlight(m_pExposureSeries);
    step("ClearAllSelectedExposureDockStates()");
    delete m_pExposureSeries;
    m_pExposureSeries = nullptr;
    step("SAFE_DELETE(m_pExposureSeries)");
    MP_UI_SetEditMode(0);
    if (m_pImagePreview) m_pImagePreview->clear();
    step("editExposureLatitude()");
    hideWorkspaceDocks();
    step("hideAllSubWindows()");
    MP_UI_ReleaseScratchBuffer();
    CWebAnimationFrames::ReleaseKeptMemory();
    step("MP_ClearBuffer()");
    MP_FreeAutoAdaptBuffers();
    step("MP_ClearAutoAdaptBuffer()");
    MP_ReleasePreSmoothCache();
    step("MP_free_TMcalcColmap()");
    AppStateSingleton()->Init();
    if (m_pImagePreview) m_pImagePreview->reset();
    step("g_Options.init()");
    enableAction(frameColorAct, false);
    if (m_pPresetsDockWidget) m_pPresetsDockWidget->reloadAllPresets();
    step("ResetAllPresets()");
    if (m_pPresetsDockWidget) m_pPresetsDockWidget->clearPreviews();
    step("ClearAllPreviews()");
    if (m_pPostProcessingDockWidget) m_pPostProcessingDockWidget->resetForNewProject();
    step("ResetRadar, POI, SelectivePainter");
    if (m_pHDROperatorDock) m_pHDROperatorDock->ResetPreset();
    step("m_pHDROperatorDock->ResetPreset()");
    if (m_pHDROperatorDock) m_pHDROperatorDock->resetDepthMap();
    step("Reset DepthMap");
    if (m_pExposureSeriesDock) m_pExposureSeriesDock->ResetPresetToIndex(1);

    if (m_pExifDock) m_pExifDock->resetSections();
    if (m_pPanoramaView) m_pPanoramaView->resetClicked();
    if (m_pCropWindow) m_pCropWindow->Reset(true, false);
    if (m_pCompareDock) m_pCompareDock->Reset();
    if (m_pTimelineDock) m_pTimelineDock->clear();
    if (m_pStencilPainter) m_pStencilPainter->Reset();
    if (m_pSequencePlayer) m_pSequencePlayer->Reset();
    if (m_pSelectivePainter) m_pSelectivePainter->Clear();
    if (m_pColorModule) m_pColorModule->Clear();
    if (m_pRawModule) m_pRawModule->Clear();
    if (m_pSRCompareWindow) m_pSRCompareWindow->Reset();
    step("Reset SubWindows");

    enableAction(saveProjectAct, false);
    enableAction(saveProjectAsAct, false);
    m_sProjectPath.clear();
    if (timelineWindowAct && m_pTimelineDock) timelineWindowAct->setChecked(m_pTimelineDock->entryCount() > 0);
    m_iUndoLevel = -1;
    enableAction(getUndoAct, false);
    m_iCalcsSinceUndo = 0;
    enableAction(setUndoAct, false);
    enableAction(getUndoAct, false);
    enableAction(timelineWindowAct, false);
    updateToolBar(false);
    setDockMode(0);
    step("updateDockWidgets(eNONE)");
    if (m_pInfoDockWidget) {
        m_pInfoDockWidget->setDockedSizeConstraint(false);
        m_pInfoDockWidget->hide();
        m_pInfoDockWidget->setInfoText(m_sStartText);
    }
    enableAction(showInfoAct, false);
    if (m_pInfoDockWidgetStart) {
        m_pInfoDockWidgetStart->setInfoText(m_sStartText);
        m_pInfoDockWidgetStart->show();
    }
    updateWindowTitle();
    if (debug) std::cout << dashes << std::endl;
    return true;
}
