// The history of the work: one small INI entry file (and a thumbnail) per exposure series built
// from image files and per saved project, in the folder "History/" of the user settings folder.
//
//   index.ini              "Index": the highest entry number handed out (0 when missing)
//   hist_%09d.ini          one entry: "IsProject", "ProjectPath" (projects), "Date", "Time",
//                          "NumberOfDay", "ProductFamily" (6), "ImagePath_%05d" x "Images",
//                          "CameraData", "Width", "Height"
//   image_%09d.png         its thumbnail of about 50 000 pixels (may be missing)
//
// Entry numbers are never reused; removing entries leaves gaps, clearing the history starts at 1
// again. An entry is usable when it says what it is ("IsProject"), belongs to this product family
// and names files that still exist; entries that are not usable are left out of the lists and of
// the limits, and stay on disk until the history is cleared. Nothing is kept in memory: every
// operation reads the files anew.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/mp_types.h"

// What one entry records, gathered by the main window.
struct SHistoryEntryContent {
    bool isProject = false;
    QString projectPath;          // project entries: the project file just saved
    bool hasSeries = false;       // an exposure series is open
    QStringList imagePaths;       // its listed exposures, already without synthetic ones
    bool hasMaster = false;       // the series has a master exposure
    QString cameraData;
    unsigned width = 0, height = 0;  // full size of the master exposure
    // Thumbnail source (null: no thumbnail), RGB48 of sourceWidth x sourceHeight; only read.
    const u16* pixels = nullptr;
    int sourceWidth = 0, sourceHeight = 0;
};

class CHistoryStore {
public:
    static constexpr int kProductFamily = 6;
    static constexpr int kMaxProjectEntries = 100;
    static constexpr int kMaxImageEntries = 250;

    // Writes an 8-bit thumbnail (RGB48 pixels, width x height) under the given ".pn8" name; the
    // default is the central result-image writer (stored as ".png").
    using ThumbnailWriter = std::function<bool(const QString& file, const u16* pixels, int width, int height)>;
    // Reports the progress of the list building (0..1); absent: no progress.
    using Progress = std::function<void(float fraction)>;

    explicit CHistoryStore(const QString& folder, ThumbnailWriter writer = nullptr);

    QString folder() const { return m_sFolder; }
    QString entryFile(int n) const;
    QString thumbnailFile(int n) const;

    int index() const;
    void setIndex(int n) const;
    bool isEntryProject(int n) const;
    bool isEntryValid(int n) const;
    // The validity test on an entry file: this product family's entry that says what it is and
    // whose project file, or every listed image, exists.
    static bool isFileValid(const QString& entryFile);

    // The labels of an entry file for the history viewer; missing keys read as the defaults.
    static QString entryDateTime(const QString& entryFile);    // "Date" + ", " + "Time"
    static int entryImageCount(const QString& entryFile);      // "Images", 1 when absent
    static int entryNumberOfDay(const QString& entryFile);     // 2^27 - 1 when absent
    static QString entryCameraData(const QString& entryFile);  // empty when absent
    static int entryWidth(const QString& entryFile);           // -1 when absent
    static int entryHeight(const QString& entryFile);          // -1 when absent
    static QString entryProjectPath(const QString& entryFile);  // empty when absent
    // Deletes the entry file of every other entry up to Index that records the same kind, project
    // and images as entry n (thumbnails stay).
    void removeDuplicates(int n) const;

    // Writes the next entry (number Index + 1), its thumbnail, removes its duplicates and applies
    // the limits. Returns the entry number.
    int writeEntry(const SHistoryEntryContent& content) const;
    // The paths an entry lists of a series' exposures (path, synthetic flag) in their order:
    // synthetic exposures and paths containing `automaticText` (the translated "Automatic
    // exposure", case-sensitive) are left out.
    static QStringList listedImagePaths(const QList<QPair<QString, bool>>& exposures, const QString& automaticText);
    // Thumbnail size of a source: about 50 000 pixels of the source's aspect; 0 x 0 for a source
    // without pixels.
    static void thumbnailSize(int width, int height, int* thumbWidth, int* thumbHeight);

    // Keeps the newest 100 usable project and 250 usable image entries: the older ones are
    // deleted with their thumbnails. Its report lines go to standard output.
    void cleanup() const;
    // Appends the paths of the usable entry files, oldest first: project entries to `projects`,
    // image entries to `images` (a null list or a false flag leaves that kind out; the lists are
    // not emptied).
    void createLists(QStringList* projects, QStringList* images, bool wantProjects, bool wantImages,
                     const Progress& progress = nullptr) const;
    // "ImagePath_%05d" for k < "Images" of an entry file (a missing path reads as empty).
    static QStringList entryImagePaths(const QString& entryFile);
    // Deletes every file of the history folder, the index included.
    void clear() const;

private:
    int entryKind(int n) const;
    static int fileKind(const QString& entryFile);

    QString m_sFolder;
    ThumbnailWriter m_Writer;
};
