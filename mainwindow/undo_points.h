// Undo points: complete snapshots of the project in the numbered folders "temp<n>" of the user
// settings folder, written through the project files (project_files.h). Implementation in
// undo_points.cpp.
//
//   temp<n>/undo.lumoraProject   the project ("IsActualProjectUndo" set) with its data folder
//   temp<n>/undo.png             a preview of the work: a third of the screen width at 4:3
//   temp<n>/undo.dat             the raw 160 x 120 timeline thumbnail (RGB48, 115200 bytes)
//   temp<n>/datetime.ini         its caption
//
// Point n is built in the hidden folder ".temp<n>.saving" beside and renamed to "temp<n>" only
// when complete, so a cut-off save never leaves a half point under a number; the level (the
// newest point's number, -1 for none) changes only when a point was written. A point is checked
// before the open work is discarded for it. Saving or loading a point leaves the user's project
// path and modified state as they were.
//
// The timeline dock shows one entry per point; the window's actions and boxes, the picture of
// the work and the reset of the open work are asked of the host, which the main window
// implements.
#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

class CProjectFiles;
class HDRTimelineDockWidget;

class IUndoPointsHost {
public:
    virtual ~IUndoPointsHost() = default;

    // The per-user settings folder, ending with "/".
    virtual QString undoSettingsFolder() const = 0;
    // The timeline dock, null when there is none.
    virtual HDRTimelineDockWidget* undoTimeline() const = 0;
    // Whether the open project has changes not saved (the save action's state), and its change;
    // the window title after a change of path or state.
    virtual bool undoProjectModified() const = 0;
    virtual void setUndoProjectModified(bool modified) = 0;
    virtual void updateUndoTitle() = 0;
    // The picture of the work now (RGB48, the post-processing result in that stage, else the
    // merged image); null without a series.
    virtual const quint16* undoPicture(int& width, int& height) = 0;
    // Writes the preview picture (RGB48, under a ".pn8" name); false when it was not written.
    virtual bool writeUndoPreview(const QString& file, const quint16* pixels, int width, int height) = 0;
    // The load action: enabled (enableUndoLoad), or enabled for the level with its icon
    // (showUndoLevel, level -1: none).
    virtual void enableUndoLoad(bool enabled) = 0;
    virtual void showUndoLevel(int level) = 0;
    // The timeline window is open exactly when the timeline holds entries; openUndoTimeline opens it.
    virtual void syncUndoTimeline() = 0;
    virtual void openUndoTimeline() = 0;
    // Adds one to a usage counter ("m_iUndoSaved").
    virtual void countUndoUsage(const QString& counter) = 0;
    // A warning box; a yes/no question whether the oldest points may be removed (true: yes).
    virtual void undoWarning(const QString& text) = 0;
    virtual bool askUndoCleanup() = 0;
    // The options' maximum number of points, and their minimum free space in GB (false without
    // options).
    virtual int undoMaxPoints() const = 0;
    virtual bool undoOptionsFreeGB(double& gigabytes) const = 0;
    // The delay before a progress window shows.
    virtual int undoProgressDelay() const = 0;
    // Discards the open work for a point about to be loaded (the hand-over of a host program stays).
    virtual void discardWorkForUndoPoint() = 0;
    // Stops the preset tile pictures while points are restored in the post-processing stage.
    virtual void pauseUndoPreviews() = 0;
};

class CUndoPoints {
public:
    CUndoPoints(IUndoPointsHost& host, CProjectFiles& project);

    // The newest point's number, -1 when there is none.
    int level() const { return m_iLevel; }
    // Sets the level (negative: -1) and shows it on the load action.
    void showLevel(int level);
    // Sets the level alone (a negative value is kept as -1).
    void setLevel(int level) { m_iLevel = level < 0 ? -1 : level; }
    // Calculations of the work since the last point; a point counts as two.
    int calculationsSincePoint() const { return m_iCalcsSincePoint; }
    int countCalculation() { return ++m_iCalcsSincePoint; }
    // A new project: no points, no calculations (the folders are left to clear()).
    void resetForNewProject() {
        m_iLevel = -1;
        m_iCalcsSincePoint = 0;
    }

    // Saves the open work as the next point with its preview, thumbnail and caption and adds its
    // timeline entry; false when it could not be written (reported; the level is then unchanged).
    bool save();
    // Loads point index as the open work (the project path stays the user's); false, with a
    // message and the open work kept, for a missing or damaged point.
    bool load(int index);
    // Loads the newest point and drops it (its timeline entry and folder).
    void restoreNewest();
    // Removes every undo folder and the hidden folders of points being built or removed (other
    // folders of the settings folder stay) and empties the timeline.
    void clear();
    // Removes the oldest points when there are too many or the disk is getting full (with ask,
    // after the security question when the options ask for it).
    void checkSpace(bool ask);
    // The minimum free space for points in GB: the test seam's, the options', else a tenth of
    // the settings drive's size.
    double minimumFreeGB() const;
    // The undo copies a project brought along in its data folder ("temp<n>" up to the level of
    // "timeline.ini") go back into the settings folder and the timeline.
    void restoreFromProject(const QString& dataFolder);

    // The preview picture's size: a third of the screen width, and three quarters of that.
    static void previewSize(int& width, int& height);

    // Test seam: the minimum free space in GB in place of the options' value.
    void setMinimumFreeGB(std::function<double()> minimumFreeGB) { m_fnMinimumFreeGB = std::move(minimumFreeGB); }

private:
    IUndoPointsHost& m_Host;
    CProjectFiles& m_Project;
    int m_iLevel = -1;
    int m_iCalcsSincePoint = 0;
    std::function<double()> m_fnMinimumFreeGB;
};
