// The files behind the user's own presets: their numbering, the checked file operations the
// presets dock uses to copy, delete and reorder them, the classification and report of an
// import, and the pages of the HTML preset gallery. Nothing here touches a widget.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

namespace PPUserPresets {

// "lumorapp_vu_%06i.ini".
QString UserPresetFileName(int number);
// The number of a user preset file name ("lumorapp_vu_000012.ini" -> 12); -1 for any other name
// (no digits, other characters, a number too large).
int UserPresetNumber(const QString& fileName);
// The path of the next user preset in `folder` (ending with "/"): one above the highest number
// of the folder's user preset files (0 without any). Names that are not numbered change nothing;
// a path that exists in any form (file, folder) is skipped, so nothing is ever overwritten.
QString NextUserPresetPath(const QString& folder);

// The file operations of the dock. Every member must report failure; rename and copy never
// replace an existing target, replace swaps a complete file in atomically. Tests install their
// own to inject failures; an empty member keeps the default.
struct SFileOps {
    std::function<bool(const QString& path)> remove;
    std::function<bool(const QString& from, const QString& to)> rename;
    std::function<bool(const QString& from, const QString& to)> copy;
    std::function<bool(const QString& from, const QString& to)> replace;
};
const SFileOps& FileOps();
void SetFileOps(const SFileOps& ops);  // a default-constructed set restores the defaults

// Classes of a file offered for import.
enum EImportClass {
    eImportNew = 0,
    eImportNoTimeStamp = 1,
    eImportNoDisplayName = 2,
    eImportNoCategory = 3,
    eImportIncompatible = 4,
    eImportPresent = 5,
    eImportAddon = 6,
};
// The version number of the preset files this program writes: (4 x 100 + 33) x 100000 + 3822.
constexpr long long kPresetVersionNumber = 43303822LL;
// Classifies the preset file at `path`; presets are compared with the system presets
// ("lumorapp_v3_*.ini" in systemFolder) and the user presets ("lumorapp_vu_*.ini" in userFolder).
// An unreadable file counts as faulty (no category).
int ClassifyPresetFile(const QString& path, const QString& systemFolder, const QString& userFolder);

// The import's report: one section a kind of outcome, file names HTML-escaped.
class CImportReport {
public:
    enum ESection { eImported, ePresent, eIncompatible, eFaulty, eAddon, eFailed, eSectionCount };
    // Adds `fileName` to the section of import class `importClass`.
    void addClass(int importClass, const QString& fileName);
    // A file of class 0 whose copy failed.
    void addFailed(const QString& fileName) { add(eFailed, fileName); }
    void add(ESection section, const QString& fileName);
    int count(ESection section) const { return m_aiCounts[section]; }
    // The sections that hold files, in the order imported, already present, incompatible,
    // faulty, add-on, failed; each closed by "</font>" and separated by "<br/><br/>".
    QString html() const;

private:
    QString m_asEntries[eSectionCount];
    int m_aiCounts[eSectionCount] = {};
};

// ---- HTML gallery ---------------------------------------------------------------------------

// A file or folder name made from a preset title or category caption: no "/", "\\", control
// characters or other characters that break a path or a relative link, no ".." and no leading
// dot; an empty result becomes "_".
QString SanitizeFileName(const QString& text);
// "<program> Gallery <yyyyMMdd>_<hhmmss>".
QString GalleryFolderName(const QString& programName, const QDateTime& when);
// The category part C of the gallery: the sanitised caption, or "gallery" below 2 characters.
QString GalleryCategory(const QString& caption);

struct SGalleryPage {
    QString title;        // the program's name and version (T)
    QString galleryWord;  // "Gallery" translated (G)
    QString category;     // C
    QString imageFolder;  // R: "images/" + C + "/"
    QString cameraWord;   // "Kamera" translated
    QString isoWord;      // "ISO" translated
    QString cameraModel;
    int iso = 0;
    QStringList files;    // image file names, the unprocessed image first
    QString footer;       // text before " - " in the footer
    QString date;         // the date of the footer
};
// The gallery page: tables of four images, relative links; every text escaped.
QString GalleryPageHtml(const SGalleryPage& page);
// The caption of an image file name: without the number prefix "000_" and the ".jpg".
QString GalleryCaption(const QString& fileName);

}  // namespace PPUserPresets
