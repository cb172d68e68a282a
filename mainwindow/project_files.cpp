// The project container of project_files.h: the staged write with its swap, the checks before an
// open and the read with the participants in their order.
#include "mainwindow/project_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSettings>
#include <QStorageInfo>
#include <algorithm>
#include <cstdio>
#include <iostream>

#include "app/app_identity.h"
#include "app/progress.h"
#include "app/project.h"
#include "core/mp_settings.h"
#include "mainwindow/project_folders.h"
#include "series/exposure_series.h"
#include "series/series_options.h"

namespace {

QString ProjectProgressTitle(const char* text) { return QCoreApplication::translate("ProgressWindowTitle", text); }
// True when the project's program version is valid and not newer than this program's.
bool ProjectVersionFits(const QSettings& settings) {
    return AppIdentity::StoredVersionFits(settings, AppIdentity::kVersionNumber);
}

// The container's texts are the main window's: they keep its translation context.
QString ProjectText(const char* text) { return QCoreApplication::translate("HDRMainWindow", text); }

// The series' data files are coded with the project's save mode: the reader installs the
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

bool IsProjectUndoFolderName(const QString& name) {
    static const QRegularExpression pattern("^temp\\d+$");
    return pattern.match(name).hasMatch();
}

QString ProjectUndoFolder(const QString& parent, int index) { return parent + QString::asprintf("temp%d", index); }

// The stamp that ties a project file to the data folder written with it: the key "DataStamp" in
// the file, the same text in the folder's file "datastamp". Projects of older versions have
// neither (an empty stamp).
constexpr const char* kStampKey = "DataStamp";
constexpr const char* kStampFile = "/datastamp";

// Read from the text, not through QSettings: its cache may answer for a file replaced within the
// same second with the same size.
QString ProjectFileStamp(const QString& projectPath) {
    QFile file(projectPath);
    if (!file.open(QIODevice::ReadOnly)) return QString();
    static const QRegularExpression line(QStringLiteral("(?m)^DataStamp=([0-9a-f]+)\\s*$"));
    const QRegularExpressionMatch match = line.match(QString::fromUtf8(file.read(1 << 20)));
    return match.hasMatch() ? match.captured(1) : QString();
}

QString DataFolderStamp(const QString& dataFolder) {
    QFile file(dataFolder + kStampFile);
    if (!file.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(file.read(64)).trimmed();
}

QString BackupDataFolder(const ProjectFolders::SProjectNames& names) {
    return names.folder + "/." + names.base + ".lumoradata.previous";
}
QString DiscardedDataFolder(const ProjectFolders::SProjectNames& names) {
    return names.folder + "/." + names.base + ".lumoradata.removing";
}

// The data folder that belongs to the project file: the one of its own name, or the backup a
// save cut off between its renames left behind (the data the file still names by its stamp).
// Without a match the folder of its own name when there is one, else the backup.
QString MatchingDataFolder(const QString& projectPath) {
    const ProjectFolders::SProjectNames names = ProjectFolders::NamesFromPath(projectPath);
    const QString backup = BackupDataFolder(names);
    // Without a project file there is no previous project to keep.
    if (!QFileInfo(projectPath).isFile()) return names.dataFolder;
    const QString stamp = ProjectFileStamp(projectPath);
    for (const QString& folder : {names.dataFolder, backup})
        if (QFileInfo(folder).isDir() && DataFolderStamp(folder) == stamp) return folder;
    if (QFileInfo(names.dataFolder).isDir() || !QFileInfo(backup).isDir()) return names.dataFolder;
    return backup;
}

// Puts the data of the project file back under its own name when a cut-off save left it as the
// backup. The folder in its place goes aside first, so that the complete copy is under one of
// the two names at every instant. Returns the folder to read: the backup itself when it cannot
// be renamed.
QString RestoreDataFolder(const QString& projectPath) {
    const ProjectFolders::SProjectNames names = ProjectFolders::NamesFromPath(projectPath);
    const QString backup = BackupDataFolder(names);
    const QString discarded = DiscardedDataFolder(names);
    const QString folder = MatchingDataFolder(projectPath);
    if (folder != backup) return folder;
    ProjectFolders::WaitForRemoval(discarded);
    ProjectFolders::RemoveDir(discarded);
    const bool inPlace = QFileInfo::exists(names.dataFolder) || QFileInfo(names.dataFolder).isSymLink();
    if (inPlace && !QDir().rename(names.dataFolder, discarded)) return backup;
    if (!QDir().rename(backup, names.dataFolder)) return backup;
    std::cout << "Project data restored from " << backup.toStdString() << std::endl;
    if (inPlace) ProjectFolders::RemoveDirLater(discarded);
    return names.dataFolder;
}

std::function<qint64(const QString&)> g_fnFreeSpace;

// Why a write into the folder failed, as far as the folder tells: a full disk or a folder that
// may not be written; empty when neither.
QString WriteFailureReason(const QString& folder) {
    QString existing = folder;
    while (!existing.isEmpty() && !QFileInfo(existing).isDir()) existing = QFileInfo(existing).path();
    if (existing.isEmpty()) return QString();
    const qint64 free = g_fnFreeSpace ? g_fnFreeSpace(existing) : QStorageInfo(existing).bytesAvailable();
    if (free >= 0 && free < (qint64(1) << 20))
        return ProjectText(QT_TRANSLATE_NOOP("HDRMainWindow", "Auf dem Datenträger ist nicht genug Platz."));
    if (!QFileInfo(existing).isWritable())
        return ProjectText(QT_TRANSLATE_NOOP("HDRMainWindow", "Die Datei oder ihr Ordner ist schreibgeschützt."));
    return QString();
}

}  // namespace

void CProjectFiles::setFreeSpaceQuery(std::function<qint64(const QString& folder)> query) {
    g_fnFreeSpace = std::move(query);
}

CProjectFiles::CProjectFiles(IProjectFilesHost& host) : m_Host(host) {}

// ---- Writing ---------------------------------------------------------------------------------

bool CProjectFiles::write() {
    m_iSaveMode = kWrittenSaveMode;
    m_sLastError.clear();
    const ProjectFolders::SProjectNames names = ProjectFolders::NamesFromPath(m_sPath);
    const QString stageFile = names.folder + "/." + names.fileName + ".saving";
    const QString stageData = names.folder + "/." + names.base + ".lumoradata.saving";
    const QString backupData = BackupDataFolder(names);
    const QString discardedData = DiscardedDataFolder(names);

    HDRProgressThread progress(1, m_Host.projectProgressDelay());
    BeginProgressStep(9, false);
    SetProgressTitle(ProjectProgressTitle(QT_TRANSLATE_NOOP("ProgressWindowTitle", "Projekt speichern")));
    SendProgressMessage(9, QString(), 0, 0.001f);

    auto fileError = [&](const QString& what, QString detail = QString()) {
        if (detail.isEmpty()) detail = WriteFailureReason(names.folder);
        m_sLastError = ProjectText(QT_TRANSLATE_NOOP("HDRMainWindow", "Dateifehler:")) + " " + what + " " +
                       ProjectText(QT_TRANSLATE_NOOP("HDRMainWindow", "konnte nicht erstellt werden")) +
                       (detail.isEmpty() ? QString() : " (" + detail + ")");
        PostProgressMessage(9, m_sLastError, 2);
        std::cout << "writeProject: " << m_sLastError.toStdString() << std::endl;
    };
    auto discardStage = [&] {
        QFile::remove(stageFile);
        ProjectFolders::RemoveDir(stageData);
    };
    auto check = [&](const char* stage) { return !m_fnWriteCheck || m_fnWriteCheck(QString(stage)); };
    auto reached = [&](const char* step) { return !m_fnStepHook || m_fnStepHook(QString(step)); };

    // The data the last save replaced is gone before this save may replace data again; what a
    // removal cut off left behind goes now.
    ProjectFolders::WaitForRemoval(discardedData);
    ProjectFolders::RemoveDir(discardedData);
    // A save that was cut off between its renames may have left the data of the project file in
    // place under the backup name: it goes back to its own name. The backup is removed only
    // when the project's data is under its own name, never as the only complete copy.
    if (RestoreDataFolder(m_sPath) != backupData) ProjectFolders::RemoveDir(backupData);
    discardStage();
    const QString stamp = QString::number(QRandomGenerator::global()->generate64(), 16);

    bool ok = true;
    {
        // The project's folder is created with missing parents (undo points rely on this).
        QDir().mkpath(names.folder);
        QSettings settings(stageFile, QSettings::IniFormat);
        if (!settings.isWritable()) {
            fileError(m_sPath);
            FinishProgress();
            return false;
        }
        bool videoLoaded = false;
        QString videoPath;
        m_Host.projectVideo(videoLoaded, videoPath);
        settings.clear();
        settings.setValue("Version", kContainerVersion);
        settings.setValue("VersionMajor", AppIdentity::kVersionMajor);
        settings.setValue("VersionMinor", AppIdentity::kVersionMinor);
        settings.setValue("VersionBuild", AppIdentity::kVersionBuild);
        settings.setValue("PostProcessing", m_Host.projectInPostProcessing());
        settings.setValue("SaveMode", m_iSaveMode);
        settings.setValue("IsActualProjectUndo", m_bWritingUndoPoint);
        settings.setValue("VideoIsLoaded", videoLoaded);
        settings.setValue("VideoFilePath", videoPath);
        settings.setValue("VideoFrameNr", MP_UI_GetVideoFrame());
        settings.setValue("VideoDuration", QVariant(float(MP_UI_GetVideoDuration())));
        settings.setValue(kStampKey, stamp);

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
                if (undoSave && IsProjectUndoFolderName(entry.fileName())) continue;
                if (!ProjectFolders::CopyDir(entry.filePath(), stageData + "/" + entry.fileName(), true)) {
                    fileError(stageData + "/" + entry.fileName());
                    ok = false;
                    break;
                }
            }
        }

        if (ok) {
            QFile stampFile(stageData + kStampFile);
            if (!stampFile.open(QIODevice::WriteOnly) || stampFile.write(stamp.toUtf8()) != stamp.size() ||
                !stampFile.flush()) {
                fileError(stageData + kStampFile);
                ok = false;
            }
        }
        if (ok) {
            CScopedSaveMode mode(m_iSaveMode);
            IProject::SaveAll(settings, stageData);
            const CExposureSeries* series = m_Host.projectSeries();
            if (series && !series->LastProjectError().isEmpty()) {
                fileError(stageData, series->LastProjectError());
                ok = false;
            } else if (!check("participants")) {
                fileError(stageData);
                ok = false;
            }
        }

        if (ok && undoSave) {
            const int undoLevel = m_Host.projectUndoLevel();
            const QString settingsFolder = m_Host.projectSettingsFolder();
            for (int i = 0; ok && i <= undoLevel; ++i) {
                const QString source = ProjectUndoFolder(settingsFolder, i);
                const QString destination = ProjectUndoFolder(stageData + "/", i);
                std::cout << "copyDir: " << source.toStdString() << " -> " << destination.toStdString() << std::endl;
                if (!ProjectFolders::CopyDir(source, destination, true)) {
                    fileError(destination);
                    ok = false;
                }
                SendProgressMessage(9, QString(), 0, 0.75f + 0.25f * float(i + 1) / float(undoLevel + 1));
            }
            if (ok) {
                QSettings timeline(stageData + "/timeline.ini", QSettings::IniFormat);
                timeline.setValue("undolevel", undoLevel);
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
                fileError(m_sPath);
                ok = false;
            }
        }
    }

    // Swap in: the data folder first (the previous one kept as backup), then the project file.
    // Until the file is renamed it names the previous data by its stamp, which an open finds
    // under either name (RestoreDataFolder). A step hook that stops the save leaves the disk as a
    // killed program would.
    bool abandoned = false;
    auto stop = [&](const char* step) {
        abandoned = !reached(step);
        return abandoned;
    };
    if (ok && !stop("staged")) {
        const bool hadData = QFileInfo(names.dataFolder).isDir();
        if (!check("swap-data") || (hadData && !QDir().rename(names.dataFolder, backupData))) {
            fileError(names.dataFolder);
            ok = false;
        } else if (hadData && stop("data-aside")) {
        } else if (!QDir().rename(stageData, names.dataFolder)) {
            if (hadData) QDir().rename(backupData, names.dataFolder);
            fileError(names.dataFolder);
            ok = false;
        } else if (stop("data-in")) {
        } else if (!check("swap-file") ||
                   std::rename(QFile::encodeName(stageFile).constData(), QFile::encodeName(m_sPath).constData()) !=
                       0) {
            // The new data folder goes back to its stage name, the previous one into its place.
            QDir().rename(names.dataFolder, stageData);
            if (hadData) QDir().rename(backupData, names.dataFolder);
            fileError(m_sPath);
            ok = false;
        } else if (stop("file-in")) {
        } else if (hadData && QDir().rename(backupData, discardedData)) {
            // The new project is complete and in place: the previous data goes off the caller's path.
            if (!stop("discarded")) ProjectFolders::RemoveDirLater(discardedData);
        } else {
            ProjectFolders::RemoveDir(backupData);
        }
    }
    if (abandoned) {
        FinishProgress();
        return false;
    }
    if (!ok) {
        discardStage();
        FinishProgress();
        return false;
    }

    SendProgressMessage(9, QString(), 0, 1.0f);
    FinishProgress();
    m_Host.setProjectModified(false);
    m_Host.updateProjectTitle();
    return true;
}

bool CProjectFiles::writeCopy(const QString& path, bool canSave) {
    if (!canSave) return false;
    // The copy goes to its own path; the user's project path stays as it was.
    const QString userPath = m_sPath;
    const bool userModified = m_Host.projectModified();
    m_sPath = path;
    write();
    m_sPath = userPath;
    m_Host.setProjectModified(userModified);
    m_Host.updateProjectTitle();
    return true;
}

// ---- Reading ---------------------------------------------------------------------------------

QString CProjectFiles::openProblem(const QString& path) {
    const QString dataFolder = MatchingDataFolder(path);
    if (!QFileInfo(path).isFile() || !QFileInfo(dataFolder).isDir())
        return ProjectText(QT_TRANSLATE_NOOP("HDRMainWindow", "Projektdateien unvollständig."));
    QSettings settings(path, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return ProjectText(QT_TRANSLATE_NOOP("HDRMainWindow", "Projektdatei ist beschädigt."));
    if (settings.value("Version", 0).toInt() > kContainerVersion)
        return ProjectText(QT_TRANSLATE_NOOP("HDRMainWindow", "Projektdateien sind nicht kompatibel."));
    if (!ProjectVersionFits(settings))
        return ProjectText(QT_TRANSLATE_NOOP("HDRMainWindow", "Projektversion ist nicht kompatibel."));
    // A file cut short loses the series' keys while its exposures or data files remain.
    if (!settings.contains("ExposureSeries/Size") &&
        (settings.childGroups().contains("Exposure0000") || QFileInfo::exists(dataFolder + "/CMap0000.dat")))
        return ProjectText(QT_TRANSLATE_NOOP("HDRMainWindow", "Projektdatei ist beschädigt."));
    // The data files are checked here, before the open work is discarded for them: their sizes
    // and every stored byte against its check block.
    const QString data = CExposureSeries::ProjectDataProblem(settings, dataFolder, true);
    if (!data.isEmpty())
        return ProjectText(QT_TRANSLATE_NOOP("HDRMainWindow", "Projektdatei ist beschädigt.")) + "\n" + data;
    return QString();
}

QString CProjectFiles::checkBeforeOpen(const QString& path) {
    const QString problem = openProblem(path);
    if (!problem.isEmpty()) m_sLastError = problem;
    return problem;
}

bool CProjectFiles::read() {
    m_sLastError.clear();
    // The data of the project file, also where a cut-off save left it under the backup name.
    const QString dataFolder = QFileInfo(m_sPath).isFile() ? RestoreDataFolder(m_sPath)
                                                           : ProjectFolders::NamesFromPath(m_sPath).dataFolder;
    auto refuse = [&](const QString& text, bool updateTitle) {
        m_sLastError = text;
        std::cout << "readProject: " << text.toStdString() << std::endl;
        m_sPath.clear();
        if (updateTitle) m_Host.updateProjectTitle();
    };

    if (!QFileInfo(m_sPath).isFile() || !QFileInfo(dataFolder).isDir()) {
        const QString text = ProjectText(QT_TRANSLATE_NOOP("HDRMainWindow", "Projektdateien unvollständig."));
        m_Host.projectWarning(text, true);
        refuse(text, true);
        return false;
    }

    QSettings settings(m_sPath, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError) {
        const QString text = ProjectText(QT_TRANSLATE_NOOP("HDRMainWindow", "Projektdatei ist beschädigt."));
        m_Host.projectWarning(text, false);
        refuse(text, true);
        return false;
    }
    m_iSaveMode = kMissingSaveMode;
    if (settings.contains("SaveMode")) m_iSaveMode = settings.value("SaveMode").toInt();
    std::cout << "Loading with Mode: " << m_iSaveMode << std::endl;

    if (settings.value("Version", 0).toInt() > kContainerVersion) {
        const QString text = ProjectText(QT_TRANSLATE_NOOP("HDRMainWindow", "Projektdateien sind nicht kompatibel."));
        m_Host.projectWarning(text, false);
        refuse(text, false);
        return false;
    }
    if (!ProjectVersionFits(settings)) {
        const QString text = ProjectText(QT_TRANSLATE_NOOP("HDRMainWindow", "Projektversion ist nicht kompatibel."));
        m_Host.projectWarning(text, false);
        refuse(text, false);
        return false;
    }

    m_Host.setProjectVideo(settings.value("VideoIsLoaded", false).toBool(),
                           settings.value("VideoFilePath", QString()).toString());
    MP_UI_SetVideoFrame(settings.value("VideoFrameNr", 0).toInt());
    MP_UI_SetVideoDuration(settings.value("VideoDuration", 1.0f).toFloat());

    // The caller has discarded the previous project; a series still there goes now.
    m_Host.startProjectSeries();
    {
        HDRProgressThread progress(1, m_Host.projectProgressDelay());
        BeginProgressStep(10, false);
        SetProgressTitle(ProjectProgressTitle(QT_TRANSLATE_NOOP("ProgressWindowTitle", "Projekt laden")));
        SendProgressMessage(10, QString(), 0, 0.001f);
        CScopedSaveMode mode(m_iSaveMode);
        IProject::LoadAll(settings, dataFolder);
        FinishProgress();
    }

    m_Host.applyProjectOperator();
    CExposureSeries* series = m_Host.projectSeries();
    if (series->Count() == 0) {
        // What the participants loaded goes with the new project that starts instead.
        IProject::TakeLoadProblems();
        // A damaged or truncated project says so; an empty one simply starts a new project.
        QString detail = series->LastProjectError();
        // A file cut short loses the series' keys while its exposures or data files remain.
        if (detail.isEmpty() && (settings.childGroups().contains("Exposure0000") ||
                                 QFileInfo::exists(dataFolder + "/CMap0000.dat")))
            detail = "ExposureSeries: the exposures of the project are incomplete";
        m_Host.startEmptyProject();
        if (!detail.isEmpty()) {
            const QString text = ProjectText(QT_TRANSLATE_NOOP("HDRMainWindow", "Projektdatei ist beschädigt."));
            m_Host.projectWarning(text + "\n" + detail, false);
            m_sLastError = text + " " + detail;
            return false;
        }
        return true;
    }

    {
        HDRProgressThread progress(1, m_Host.projectProgressDelay());
        series = m_Host.projectSeries();
        series->HasHDRInputChanged(true);
        series->CalcHDRImage(true);
        FinishProgress();
    }
    m_Host.showLoadedProject(settings.value("PostProcessing", false).toBool());
    m_Host.setProjectModified(false);

    // Undo points saved with the project go back into the user settings folder.
    if (QFileInfo(dataFolder + "/timeline.ini").isFile()) m_Host.restoreProjectUndoPoints(dataFolder);
    m_Host.finishProjectLoad();
    m_Host.updateProjectTitle();
    // Parts the participants could not load are told once the project is open.
    const QStringList problems = IProject::TakeLoadProblems();
    if (!problems.isEmpty()) m_Host.projectWarning(problems.join("\n\n"), false);
    return true;
}
