// The project container: the project file (INI, "<name>.lumoraProject") with its data folder
// beside it ("<name>.lumoradata"), written and read with the participants (IProject) in their
// order. Implementation in project_files.cpp.
//
//   project file   "Version" (300), "VersionMajor", "VersionMinor", "VersionBuild" (4.33.3822),
//                  "PostProcessing", "SaveMode" (8; 3 when missing), "IsActualProjectUndo",
//                  "VideoIsLoaded", "VideoFilePath", "VideoFrameNr", "VideoDuration", then the
//                  participants' groups
//   data folder    the participants' files and folders; with undo saving on, "temp<n>" copies of
//                  the undo points 0..level and "timeline.ini" ("undolevel")
//
// A save never touches the previous project until the new one is complete: file and folder are
// built under hidden names beside them (".<file>.saving", ".<base>.lumoradata.saving"), the data
// folder is swapped in with the previous one kept as ".previous" until the project file has been
// renamed over the old one, and the previous data is removed in the background (as ".removing").
// A failure at any point removes what was built and leaves the previous project loading as
// before. The project file and its data folder carry the same stamp ("DataStamp", the folder's
// file "datastamp"): a program killed between the renames leaves the previous project file
// with its data under the backup name, which the reader and the next save put back in place.
// A save never removes the only complete copy of the project's data.
//
// What the container needs of the rest of the program (the series, the docks, the window's
// actions and boxes) it asks of its host, which the main window implements.
#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

class CExposureSeries;

class IProjectFilesHost {
public:
    virtual ~IProjectFilesHost() = default;

    // The per-user settings folder, ending with "/" (the undo points' folders are in it).
    virtual QString projectSettingsFolder() const = 0;
    // The open series, null without one.
    virtual CExposureSeries* projectSeries() const = 0;
    // Whether the work is in the post-processing stage (the "PostProcessing" key).
    virtual bool projectInPostProcessing() const = 0;
    // The newest undo point (-1: none); its points are copied along when undo saving is on.
    virtual int projectUndoLevel() const = 0;
    // The video the series was taken from.
    virtual void projectVideo(bool& loaded, QString& path) const = 0;
    virtual void setProjectVideo(bool loaded, const QString& path) = 0;
    // Whether the open project has changes not saved (the save action's state), and its change.
    virtual bool projectModified() const = 0;
    virtual void setProjectModified(bool modified) = 0;
    // The window title names the project path and its modified state.
    virtual void updateProjectTitle() = 0;
    // The delay before a progress window shows.
    virtual int projectProgressDelay() const = 0;
    // A refusal of the reader: a plain warning box with a cancel button (incompleteBox: files
    // missing) or the styled one-button warning.
    virtual void projectWarning(const QString& text, bool incompleteBox) = 0;

    // The steps of a read, in their order: a new empty series replaces any open one; the
    // operator dock's operator goes into it; a project without exposures starts a new project
    // instead; a loaded one is merged and shown; the undo points saved with it go back to the
    // settings folder; the docks finish the load.
    virtual void startProjectSeries() = 0;
    virtual void applyProjectOperator() = 0;
    virtual void startEmptyProject() = 0;
    virtual void showLoadedProject(bool inPostProcessing) = 0;
    virtual void restoreProjectUndoPoints(const QString& dataFolder) = 0;
    virtual void finishProjectLoad() = 0;
};

class CProjectFiles {
public:
    // Container format and program version written into every project file.
    static constexpr int kContainerVersion = 300;
    static constexpr int kWrittenSaveMode = 8;
    static constexpr int kMissingSaveMode = 3;

    explicit CProjectFiles(IProjectFilesHost& host);

    // The project file of the open work; empty when it has none (a save then asks for one).
    QString path() const { return m_sPath; }
    void setPath(const QString& path) { m_sPath = path; }
    // The save mode of the last project written or read (the series' data files are coded with it).
    int saveMode() const { return m_iSaveMode; }
    // Why the last write or read failed, empty when it did not.
    QString lastError() const { return m_sLastError; }
    // The next write is an undo point ("IsActualProjectUndo").
    void setWritingUndoPoint(bool undoPoint) { m_bWritingUndoPoint = undoPoint; }
    bool isWritingUndoPoint() const { return m_bWritingUndoPoint; }

    // Writes the project file and data folder of path(). False on failure (reported in the
    // progress window and lastError(); the previous project stays as it was). On success the
    // project counts as saved.
    bool write();
    // Reads the project of path() into a new series and the participants; false when it was
    // refused or could not be read (path() is then empty, lastError() says why).
    bool read();
    // Why the project file cannot be opened (the reader's refusal text), empty when it can.
    static QString openProblem(const QString& path);
    // openProblem, kept as lastError() when there is one (an open refused before anything of
    // the open work is discarded).
    QString checkBeforeOpen(const QString& path);
    // Writes a copy of the open work to path when there is one to save (canSave), keeping path()
    // and the modified state; true then, also when the write failed.
    bool writeCopy(const QString& path, bool canSave);

    // Test seam: a check called at the stages of write ("participants", "undo", "swap-data",
    // "swap-file") that fails the save by returning false.
    void setWriteCheck(std::function<bool(const QString& stage)> check) { m_fnWriteCheck = std::move(check); }
    // Test seam: called after each step of write on the disk ("staged", "data-aside", "data-in",
    // "file-in", "discarded"); false stops the save right there, as a killed program would stop:
    // nothing more is written, renamed or removed.
    void setStepHook(std::function<bool(const QString& step)> hook) { m_fnStepHook = std::move(hook); }
    // Test seam: the free bytes of the disk that holds a folder (QStorageInfo's when not set); a
    // failed write with less than a megabyte free is reported as a full disk.
    static void setFreeSpaceQuery(std::function<qint64(const QString& folder)> query);

private:
    IProjectFilesHost& m_Host;
    QString m_sPath;
    int m_iSaveMode = kWrittenSaveMode;
    bool m_bWritingUndoPoint = false;
    QString m_sLastError;
    std::function<bool(const QString& stage)> m_fnWriteCheck;
    std::function<bool(const QString& step)> m_fnStepHook;
};
