// The project container of project_files.h: the staged write with its swap, the checks before an
// open and the read with the participants in their order.
#include "mainwindow/project_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <algorithm>
#include <cstdio>
#include <iostream>

#include "app/progress.h"
#include "app/project.h"
#include "core/mp_settings.h"
#include "mainwindow/project_folders.h"
#include "series/exposure_series.h"
#include "series/series_options.h"

namespace {

// The program version written into every project file.
constexpr int kVersionMajor = 4;
constexpr int kVersionMinor = 33;
constexpr int kVersionBuild = 3822;
constexpr qint64 kProgramVersion = (qint64(kVersionMajor) * 100 + kVersionMinor) * 100000 + kVersionBuild;

QString ProjectProgressTitle(const char* text) { return QCoreApplication::translate("ProgressWindowTitle", text); }
// One part of the program version a project file was written with: a missing key counts as 0, a
// value that is no whole number or lies outside 0..highest makes the version invalid.
bool VersionPart(const QSettings& settings, const char* key, qint64 highest, qint64* part) {
    *part = 0;
    if (!settings.contains(key)) return true;
    bool ok = false;
    *part = settings.value(key).toString().trimmed().toLongLong(&ok);
    return ok && *part >= 0 && *part <= highest;
}

// True when the project's program version is valid and not newer than this program's. The parts
// are bounded before they are combined, so that no value can overflow the comparison.
bool ProjectVersionFits(const QSettings& settings) {
    qint64 major = 0, minor = 0, build = 0;
    if (!VersionPart(settings, "VersionMajor", 99999, &major) || !VersionPart(settings, "VersionMinor", 99, &minor) ||
        !VersionPart(settings, "VersionBuild", 99999, &build))
        return false;
    return (major * 100 + minor) * 100000 + build <= kProgramVersion;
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

}  // namespace

CProjectFiles::CProjectFiles(IProjectFilesHost& host) : m_Host(host) {}

// ---- Writing ---------------------------------------------------------------------------------

bool CProjectFiles::write() {
    m_iSaveMode = kWrittenSaveMode;
    m_sLastError.clear();
    const ProjectFolders::SProjectNames names = ProjectFolders::NamesFromPath(m_sPath);
    const QString stageFile = names.folder + "/." + names.fileName + ".saving";
    const QString stageData = names.folder + "/." + names.base + ".lumoradata.saving";
    const QString backupData = names.folder + "/." + names.base + ".lumoradata.previous";
    const QString discardedData = names.folder + "/." + names.base + ".lumoradata.removing";

    HDRProgressThread progress(1, m_Host.projectProgressDelay());
    BeginProgressStep(9, false);
    SetProgressTitle(ProjectProgressTitle(QT_TRANSLATE_NOOP("ProgressWindowTitle", "Projekt speichern")));
    SendProgressMessage(9, QString(), 0, 0.001f);

    auto fileError = [&](const QString& what, const QString& detail = QString()) {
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
            fileError(m_sPath);
            FinishProgress();
            return false;
        }
        bool videoLoaded = false;
        QString videoPath;
        m_Host.projectVideo(videoLoaded, videoPath);
        settings.clear();
        settings.setValue("Version", kContainerVersion);
        settings.setValue("VersionMajor", kVersionMajor);
        settings.setValue("VersionMinor", kVersionMinor);
        settings.setValue("VersionBuild", kVersionBuild);
        settings.setValue("PostProcessing", m_Host.projectInPostProcessing());
        settings.setValue("SaveMode", m_iSaveMode);
        settings.setValue("IsActualProjectUndo", m_bWritingUndoPoint);
        settings.setValue("VideoIsLoaded", videoLoaded);
        settings.setValue("VideoFilePath", videoPath);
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
                if (undoSave && IsProjectUndoFolderName(entry.fileName())) continue;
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
                   std::rename(QFile::encodeName(stageFile).constData(), QFile::encodeName(m_sPath).constData()) !=
                       0) {
            // The new data folder goes back to its stage name, the previous one into its place.
            QDir().rename(names.dataFolder, stageData);
            if (hadData) QDir().rename(backupData, names.dataFolder);
            fileError(m_sPath);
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
    const ProjectFolders::SProjectNames names = ProjectFolders::NamesFromPath(path);
    if (!QFileInfo(path).isFile() || !QFileInfo(names.dataFolder).isDir())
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
        (settings.childGroups().contains("Exposure0000") || QFileInfo::exists(names.dataFolder + "/CMap0000.dat")))
        return ProjectText(QT_TRANSLATE_NOOP("HDRMainWindow", "Projektdatei ist beschädigt."));
    // The data files are checked here, before the open work is discarded for them: their sizes
    // and every stored byte against its check block.
    const QString data = CExposureSeries::ProjectDataProblem(settings, names.dataFolder, true);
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
    const ProjectFolders::SProjectNames names = ProjectFolders::NamesFromPath(m_sPath);
    auto refuse = [&](const QString& text, bool updateTitle) {
        m_sLastError = text;
        std::cout << "readProject: " << text.toStdString() << std::endl;
        m_sPath.clear();
        if (updateTitle) m_Host.updateProjectTitle();
    };

    if (!QFileInfo(m_sPath).isFile() || !QFileInfo(names.dataFolder).isDir()) {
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
        IProject::LoadAll(settings, names.dataFolder);
        FinishProgress();
    }

    m_Host.applyProjectOperator();
    CExposureSeries* series = m_Host.projectSeries();
    if (series->Count() == 0) {
        // A damaged or truncated project says so; an empty one simply starts a new project.
        QString detail = series->LastProjectError();
        // A file cut short loses the series' keys while its exposures or data files remain.
        if (detail.isEmpty() && (settings.childGroups().contains("Exposure0000") ||
                                 QFileInfo::exists(names.dataFolder + "/CMap0000.dat")))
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
    if (QFileInfo(names.dataFolder + "/timeline.ini").isFile()) m_Host.restoreProjectUndoPoints(names.dataFolder);
    m_Host.finishProjectLoad();
    m_Host.updateProjectTitle();
    return true;
}
