// Stub hosts of the project files, the undo points and the recovery offer: each records what it
// was asked in one log ("modified:0", "title", "warning:<text>", ...) and answers from fields a
// test sets, so that the collaborators run without a main window.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "mainwindow/project_files.h"
#include "mainwindow/recovery_offer.h"
#include "mainwindow/undo_points.h"
#include "series/exposure_series.h"

namespace MainWindowTest {

// Lets the project, undo and recovery collaborators run on canned answers and leaves a trace a
// test can compare. The undo stub keeps a reference to the project stub and writes to its log and
// modified flag, so calls through both hosts appear in one sequence. In the other direction, a
// test may point the project stub at the real undo points, which then supply the level and do the
// restoring. The recovery stub shares nothing with the other two and has its own log. Getters that
// only report state leave no entry.
class CStubProjectHost : public IProjectFilesHost {
public:
    explicit CStubProjectHost(QString settingsFolder) : m_sSettingsFolder(std::move(settingsFolder)) {}

    QString projectSettingsFolder() const override { return m_sSettingsFolder; }
    // The stub keeps ownership. The pointer is null until a series exists and goes stale once the
    // series is replaced, emptied or discarded.
    CExposureSeries* projectSeries() const override { return m_pSeries.get(); }
    bool projectInPostProcessing() const override { return m_bPostProcessing; }
    // With m_pUndo set, m_iUndoLevel is ignored, so a test sets one or the other.
    int projectUndoLevel() const override { return m_pUndo ? m_pUndo->level() : m_iUndoLevel; }
    void projectVideo(bool& loaded, QString& path) const override {
        loaded = m_bVideoLoaded;
        path = m_sVideoPath;
    }
    void setProjectVideo(bool loaded, const QString& path) override {
        m_bVideoLoaded = loaded;
        m_sVideoPath = path;
        m_Log << "video";
    }
    bool projectModified() const override { return m_bModified; }
    // Logs on each call, even when the value stays the same, so repeated calls show up as repeated
    // entries.
    void setProjectModified(bool modified) override {
        m_bModified = modified;
        m_Log << QString("modified:%1").arg(int(modified));
    }
    void updateProjectTitle() override { m_Log << "title"; }
    int projectProgressDelay() const override { return 0; }
    // The text "x" gives "incomplete:x" with the flag and "warning:x" without it; undo warnings
    // use the second prefix too.
    void projectWarning(const QString& text, bool incompleteBox) override {
        m_Log << QString(incompleteBox ? "incomplete:" : "warning:") + text;
    }
    void startProjectSeries() override {
        m_pSeries = std::make_unique<CExposureSeries>();
        m_Log << "series";
    }
    void applyProjectOperator() override { m_Log << "operator"; }
    void startEmptyProject() override {
        m_pSeries.reset();
        m_Log << "empty";
    }
    // The flag is only logged. projectInPostProcessing() goes on answering from m_bPostProcessing,
    // which the test sets.
    void showLoadedProject(bool inPostProcessing) override { m_Log << QString("shown:%1").arg(int(inPostProcessing)); }
    void restoreProjectUndoPoints(const QString& dataFolder) override {
        // Logged before forwarding, so whatever the restore logs through the undo stub follows the
        // "undo:" entry.
        m_Log << "undo:" + dataFolder;
        if (m_pUndo) m_pUndo->restoreFromProject(dataFolder);
    }
    void finishProjectLoad() override { m_Log << "finished"; }

    QString m_sSettingsFolder;
    std::unique_ptr<CExposureSeries> m_pSeries;
    bool m_bPostProcessing = false;
    int m_iUndoLevel = -1;
    // When set, the undo level and the restore of a project's points are the undo points'.
    CUndoPoints* m_pUndo = nullptr;
    bool m_bVideoLoaded = false;
    QString m_sVideoPath;
    bool m_bModified = false;
    QStringList m_Log;
};

// Shares the project host's modified state and log; without a timeline dock.
class CStubUndoHost : public IUndoPointsHost {
public:
    // Holds a reference, so the project stub must outlive this one.
    explicit CStubUndoHost(CStubProjectHost& project) : m_Project(project) {}

    QString undoSettingsFolder() const override { return m_Project.m_sSettingsFolder; }
    HDRTimelineDockWidget* undoTimeline() const override { return nullptr; }
    bool undoProjectModified() const override { return m_Project.m_bModified; }
    // Goes through the project stub's setter, so it leaves the same "modified:" entry as a direct
    // call.
    void setUndoProjectModified(bool modified) override { m_Project.setProjectModified(modified); }
    void updateUndoTitle() override { m_Project.m_Log << "title"; }
    // Without a picture the result is null and width and height stay untouched. Otherwise the
    // pointer refers to m_Picture and holds only until that vector is changed.
    const quint16* undoPicture(int& width, int& height) override {
        if (m_Picture.empty()) return nullptr;
        width = m_iPictureWidth;
        height = m_iPictureHeight;
        return m_Picture.data();
    }
    // Writes no file and ignores the pixels, yet reports success. A 10 x 2 picture logs
    // "preview:10x2:" and the file name.
    bool writeUndoPreview(const QString& file, const quint16*, int width, int height) override {
        m_Project.m_Log << QString("preview:%1x%2:").arg(width).arg(height) + file;
        return true;
    }
    void enableUndoLoad(bool enabled) override { m_Project.m_Log << QString("load:%1").arg(int(enabled)); }
    void showUndoLevel(int level) override { m_Project.m_Log << QString("level:%1").arg(level); }
    void syncUndoTimeline() override { m_Project.m_Log << "sync"; }
    void openUndoTimeline() override { m_Project.m_Log << "timeline"; }
    void countUndoUsage(const QString& counter) override { m_Project.m_Log << "count:" + counter; }
    void undoWarning(const QString& text) override { m_Project.m_Log << "warning:" + text; }
    bool askUndoCleanup() override {
        m_Project.m_Log << "ask";
        return m_bCleanupAnswer;
    }
    int undoMaxPoints() const override { return 10; }
    // A negative value returns false and leaves the argument alone; 0.0 still counts as a set
    // option.
    bool undoOptionsFreeGB(double& gigabytes) const override {
        if (m_dOptionsFreeGB < 0.0) return false;
        gigabytes = m_dOptionsFreeGB;
        return true;
    }
    int undoProgressDelay() const override { return 0; }
    // Drops the project stub's series, so projectSeries() returns null afterwards.
    void discardWorkForUndoPoint() override {
        m_Project.m_pSeries.reset();
        m_Project.m_Log << "discard";
    }
    void pauseUndoPreviews() override { m_Project.m_Log << "pause"; }

    CStubProjectHost& m_Project;
    // Its length is not checked against the two sizes below; a test sets the three together.
    std::vector<quint16> m_Picture;
    int m_iPictureWidth = 0, m_iPictureHeight = 0;
    bool m_bCleanupAnswer = true;
    double m_dOptionsFreeGB = -1.0;  // negative: no options
};

class CStubRecoveryHost : public IRecoveryHost {
public:
    explicit CStubRecoveryHost(QString settingsFolder) : m_sSettingsFolder(std::move(settingsFolder)) {}

    QString recoverySettingsFolder() const override { return m_sSettingsFolder; }
    bool askLoadRecovery() override {
        m_Log << "ask";
        return m_bAnswer;
    }
    // Opens nothing: the path is logged whatever the outcome, and m_bLoads decides the result.
    bool openRecoveredProject(const QString& path) override {
        m_Log << "open:" + path;
        return m_bLoads;
    }
    void recoveryFinished(bool loaded) override { m_Log << QString("finished:%1").arg(int(loaded)); }

    QString m_sSettingsFolder;
    bool m_bAnswer = true;
    bool m_bLoads = true;
    QStringList m_Log;
};

}  // namespace MainWindowTest
