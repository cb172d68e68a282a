/*
 * Names and numbers user preset files, classifies files offered for import, and builds the HTML
 * for the import report and the gallery page. In an import, ClassifyPresetFile yields a class,
 * CImportReport::addClass files it under a section, and html() joins the sections that have
 * entries. File changes go through a replaceable table of operations, reached by FileOps and
 * altered by SetFileOps. The rest reads the disk or works on text alone.
 */
#include "postprocessing/presets/pp_user_presets.h"

#include "postprocessing/pp_postprocessing.h"

#include "app/app_identity.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QUrl>
#include <cstdio>

namespace PPUserPresets {

namespace {

// UserPresetFileName spells the same prefix and suffix inside its format string; the two must stay
// in step, or UserPresetNumber no longer recognises the names made there.
const QString kUserPrefix = QStringLiteral("lumorapp_vu_");
const QString kIniSuffix = QStringLiteral(".ini");

bool DefaultRemove(const QString& path) { return QFile::remove(path); }
bool DefaultRename(const QString& from, const QString& to) {
    // QFile::rename refuses an existing target.
    return !QFileInfo::exists(to) && QFile::rename(from, to);
}
bool DefaultCopy(const QString& from, const QString& to) { return !QFileInfo::exists(to) && QFile::copy(from, to); }
// Makes no check for an existing target, unlike the rename and copy above. On POSIX systems
// std::rename replaces the target in one step. encodeName gives the path in the file system's own
// encoding.
bool DefaultReplace(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// A function-local static is built on first use, so the table is ready even for a call during
// static initialisation.
SFileOps& OpsSlot() {
    static SFileOps ops{DefaultRemove, DefaultRename, DefaultCopy, DefaultReplace};
    return ops;
}

// The context has to equal the one in the QT_TRANSLATE_NOOP marks in html(); with another one the
// lookup would fall back to the source text.
QString Tr(const char* text) { return QCoreApplication::translate("HDRPresetsDockWidget", text); }

// The three values that identify a preset, as text.
struct SIdentity {
    QString timeStamp, displayName, category;
    // All three texts must match exactly, case included; a preset with the same name but another
    // time stamp counts as a different one.
    bool operator==(const SIdentity& o) const {
        return timeStamp == o.timeStamp && displayName == o.displayName && category == o.category;
    }
};

// A missing key reads as an empty text, so the caller checks that the keys exist before it relies
// on the identity.
SIdentity ReadIdentity(const QString& path) {
    QSettings ini(path, QSettings::IniFormat);
    return {ini.value(QStringLiteral("TimeStamp")).toString(), ini.value(QStringLiteral("DisplayName")).toString(),
            ini.value(QStringLiteral("Category")).toString()};
}

// Opens the matching files one by one and stops at the first with the same identity. A folder that
// does not exist lists no files and gives false.
bool FolderHolds(const QString& folder, const QString& pattern, const SIdentity& identity) {
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QStringList{pattern}, QDir::Files, QDir::Name))
        if (ReadIdentity(dir.filePath(name)) == identity) return true;
    return false;
}

}  // namespace

// Pads to at least six digits: 12 gives lumorapp_vu_000012.ini, while 1234567 keeps its seven.
QString UserPresetFileName(int number) { return QString::asprintf("lumorapp_vu_%06i.ini", number); }

// The inverse of UserPresetFileName: lumorapp_vu_000012.ini gives 12, and a name of another form
// gives -1.
int UserPresetNumber(const QString& fileName) {
    if (!fileName.startsWith(kUserPrefix) || !fileName.endsWith(kIniSuffix)) return -1;
    // Prefix and suffix cannot overlap, as one ends in an underscore and the other starts with a
    // dot, so this length is never negative.
    const QString digits = fileName.mid(kUserPrefix.size(), fileName.size() - kUserPrefix.size() - kIniSuffix.size());
    // Nine digits at most keep the value below the int limit, so toInt cannot overflow.
    if (digits.isEmpty() || digits.size() > 9) return -1;
    for (const QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return -1;
    return digits.toInt();
}

// The folder must end with a separator, because the file name is appended directly.
QString NextUserPresetPath(const QString& folder) {
    int next = 0;
    const QStringList names =
        QDir(folder).entryList(QStringList{kUserPrefix + QStringLiteral("*") + kIniSuffix}, QDir::Files, QDir::Name);
    // One above the highest number in use; gaps are not filled, so 3 and 7 give 8. An unrecognised
    // name yields -1 + 1 = 0 and changes nothing.
    for (const QString& name : names) next = std::max(next, UserPresetNumber(name) + 1);
    // exists() follows links and reports false for a dangling one, so links are tested separately.
    // The loop moves on until the name is free of both.
    QString path = folder + UserPresetFileName(next);
    while (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) path = folder + UserPresetFileName(++next);
    return path;
}

// Returns a reference to the live table, so operations set later show through it as well.
const SFileOps& FileOps() { return OpsSlot(); }

// An empty entry selects the default instead of keeping an earlier override, so a table of empty
// entries restores all four defaults.
void SetFileOps(const SFileOps& ops) {
    SFileOps& slot = OpsSlot();
    slot.remove = ops.remove ? ops.remove : DefaultRemove;
    slot.rename = ops.rename ? ops.rename : DefaultRename;
    slot.copy = ops.copy ? ops.copy : DefaultCopy;
    slot.replace = ops.replace ? ops.replace : DefaultReplace;
}

// The checks run in a fixed order and later ones may override earlier ones: a version mismatch
// outranks a missing key, while the addon and duplicate tests apply only to a file still classed
// as new.
int ClassifyPresetFile(const QString& path, const QString& systemFolder, const QString& userFolder) {
    // A folder or a missing path ends in the same class as a preset without a category, which the
    // report lists as faulty.
    if (!QFileInfo(path).isFile()) return eImportNoCategory;
    // What the preset reader refuses is faulty here too, before QSettings reads any of it.
    if (!CPostProcessing::fileProblem(path).isEmpty()) return eImportNoCategory;
    QSettings ini(path, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError) return eImportNoCategory;
    // Only the first missing key is reported, in the order Category, DisplayName, TimeStamp.
    int result = eImportNew;
    if (!ini.contains(QStringLiteral("Category")))
        result = eImportNoCategory;
    else if (!ini.contains(QStringLiteral("DisplayName")))
        result = eImportNoDisplayName;
    else if (!ini.contains(QStringLiteral("TimeStamp")))
        result = eImportNoTimeStamp;

    const QStringList versionKeys{QStringLiteral("VersionFamily"), QStringLiteral("VersionMajor"),
                                  QStringLiteral("VersionMinor"), QStringLiteral("VersionBuild")};
    bool allVersionKeys = true;
    for (const QString& key : versionKeys) allVersionKeys = allVersionKeys && ini.contains(key);
    // The version is judged only when all four keys are present; with one missing, the file passes
    // on without this test.
    if (allVersionKeys) {
        bool familyNumber = false;
        const long long family = ini.value(versionKeys[0]).toString().trimmed().toLongLong(&familyNumber);
        // The family must parse as a whole number: " 6 " is accepted after trimming, "6x" is not.
        if (!familyNumber || family != 6) result = eImportIncompatible;
        // Returns at once, so a version that does not fit wins over whatever class was found so
        // far.
        if (!AppIdentity::StoredVersionFits(ini, kPresetVersionNumber)) return eImportIncompatible;
    }
    if (result == eImportNew && path.contains(QLatin1String("pp_va_"))) result = eImportAddon;
    // Done last because it may open every matching preset in both folders. All three identity keys
    // are known to exist at this point.
    if (result == eImportNew) {
        const SIdentity identity{ini.value(QStringLiteral("TimeStamp")).toString(),
                                 ini.value(QStringLiteral("DisplayName")).toString(),
                                 ini.value(QStringLiteral("Category")).toString()};
        // The first pattern becomes lumorapp_v3_*.ini, which does not match the lumorapp_vu_ names
        // of user presets.
        if (FolderHolds(systemFolder, QStringLiteral("lumorapp_v%1_*.ini").arg(3), identity) ||
            FolderHolds(userFolder, kUserPrefix + QStringLiteral("*") + kIniSuffix, identity))
            result = eImportPresent;
    }
    return result;
}

// ---- Import report ----------------------------------------------------------------------------

void CImportReport::addClass(int importClass, const QString& fileName) {
    // Three different defects share the faulty section, and an unknown class value lands there
    // too, so no file drops out of the report.
    switch (importClass) {
        case eImportNew: add(eImported, fileName); break;
        case eImportNoTimeStamp:
        case eImportNoDisplayName:
        case eImportNoCategory: add(eFaulty, fileName); break;
        case eImportIncompatible: add(eIncompatible, fileName); break;
        case eImportPresent: add(ePresent, fileName); break;
        case eImportAddon: add(eAddon, fileName); break;
        default: add(eFaulty, fileName); break;
    }
}

// The section indexes both arrays directly and must be below eSectionCount. Names are escaped
// here, since html() inserts the collected entries unchanged.
void CImportReport::add(ESection section, const QString& fileName) {
    // The incompatible section has two blanks after its dash.
    m_asEntries[section] += (section == eIncompatible ? QStringLiteral("<br/> -  ") : QStringLiteral("<br/> - ")) +
                            fileName.toHtmlEscaped();
    ++m_aiCounts[section];
}

QString CImportReport::html() const {
    const QString green = QStringLiteral("<font color=\"#5fbf5f\">");
    const QString red = QStringLiteral("<font color=\"#bf5f5f\">");
    // Indexed by ESection, so the order of the headings has to follow that enum. Each heading
    // opens a font tag that the loop below closes after the entries.
    const QString heads[eSectionCount] = {
        green + Tr(QT_TRANSLATE_NOOP("HDRPresetsDockWidget", "Importierte Presets:")),
        red + Tr(QT_TRANSLATE_NOOP("HDRPresetsDockWidget", "Bereits vorhandene Presets:")),
        red + Tr(QT_TRANSLATE_NOOP("HDRPresetsDockWidget", "Inkompatible Presets:")),
        red + Tr(QT_TRANSLATE_NOOP("HDRPresetsDockWidget", "Fehlerhafte Presets:")),
        red + Tr(QT_TRANSLATE_NOOP("HDRPresetsDockWidget", "Zu Addons gehörende Presets:")),
        red + Tr(QT_TRANSLATE_NOOP("HDRPresetsDockWidget", "Nicht kopierte Presets:")),
    };
    QString text;
    bool first = true;
    for (int s = 0; s < eSectionCount; ++s) {
        if (m_aiCounts[s] == 0) continue;
        // The blank line goes between sections only, so skipped empty ones leave no gap at the
        // start. A report without entries gives an empty text.
        if (!first) text += QStringLiteral("<br/><br/>");
        first = false;
        text += heads[s] + m_asEntries[s] + QStringLiteral("</font>");
    }
    return text;
}

// ---- Gallery ----------------------------------------------------------------------------------

QString SanitizeFileName(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Covers control characters, path separators, characters that file systems or links treat
        // specially, and invisible format characters such as direction marks.
        const bool bad = u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0) || c == QLatin1Char('/') ||
                         c == QLatin1Char('\\') || c == QLatin1Char(':') || c == QLatin1Char('*') ||
                         c == QLatin1Char('?') || c == QLatin1Char('"') || c == QLatin1Char('<') ||
                         c == QLatin1Char('>') || c == QLatin1Char('|') || c == QLatin1Char('#') ||
                         c == QLatin1Char('%') || c.category() == QChar::Other_Format;
        // Each bad character becomes one underscore, so the length is unchanged up to here. With
        // the dot rule below, "a/b:c..." ends as "a_b_c_.".
        out += bad ? QLatin1Char('_') : c;
    }
    while (out.contains(QLatin1String(".."))) out.replace(QLatin1String(".."), QLatin1String("_"));
    while (out.startsWith(QLatin1Char('.'))) out[0] = QLatin1Char('_');
    // Text that is empty or all blanks becomes a single underscore, so the result always has at
    // least one character.
    out = out.trimmed();
    return out.isEmpty() ? QStringLiteral("_") : out;
}

// The time is taken with colons and then stripped of them, so 14:05:09 on 7 March 2024 ends the
// name with "20240307_140509".
QString GalleryFolderName(const QString& programName, const QDateTime& when) {
    const QDate d = when.date();
    const QString time = when.time().toString(QStringLiteral("hh:mm:ss")).remove(QLatin1Char(':'));
    return SanitizeFileName(programName + QStringLiteral(" Gallery ") +
                            QString::asprintf("%04d%02d%02d", d.year(), d.month(), d.day()) + QLatin1Char('_') + time);
}

QString GalleryCategory(const QString& caption) {
    // A caption of fewer than two characters falls back to the fixed word.
    return caption.size() < 2 ? QStringLiteral("gallery") : SanitizeFileName(caption);
}

// Cuts four characters from each end, a prefix and an extension with its dot: "001_Vivid.jpg"
// gives "Vivid".
QString GalleryCaption(const QString& fileName) { return fileName.mid(4, fileName.size() - 8); }

// Builds the whole page as text and writes no file. Texts from the page record are escaped before
// they go into the markup.
QString GalleryPageHtml(const SGalleryPage& page) {
    QString h;
    auto line = [&h](const QString& text) { h += text + QLatin1Char('\n'); };
    const QString title = page.title.toHtmlEscaped(), gallery = page.galleryWord.toHtmlEscaped();
    line(QStringLiteral("<!DOCTYPE html>"));
    line(QStringLiteral("    <html>"));
    line(QStringLiteral("    <font face=\"Arial\">"));
    line(QStringLiteral("    <head>"));
    line(QStringLiteral("        <title>") + title + QStringLiteral(" - ") + gallery + QStringLiteral("</title>"));
    line(QStringLiteral("    </head>"));
    line(QString());
    line(QStringLiteral("    <h1 align=\"center\">") + title + QStringLiteral(" - ") + gallery + QStringLiteral(" '") +
         page.category.toHtmlEscaped() + QStringLiteral("'") + QStringLiteral("</h1>"));
    line(QStringLiteral("    <hr>"));
    line(QString());
    // A model name counts only from two characters up and an ISO value only above zero. With
    // neither, the camera paragraph is left out; the dash appears only with both.
    const bool model = page.cameraModel.size() > 1, iso = page.iso > 0;
    if (model || iso) {
        QString camera = QStringLiteral("    <p align=\"center\">") + page.cameraWord.toHtmlEscaped() + QStringLiteral(": ");
        if (model) camera += page.cameraModel.toHtmlEscaped();
        if (model && iso) camera += QStringLiteral(" - ");
        if (iso) camera += page.isoWord.toHtmlEscaped() + QLatin1Char(' ') + QString::number(page.iso);
        line(camera + QStringLiteral("</p>"));
        line(QString());
    }
    line(QStringLiteral("    <body bgcolor=\"#bebebe\">"));
    const int m = page.files.size();
    for (int j = 0; j < m; ++j) {
        // Every group of four pictures gets a table of its own with a single row; six files give
        // one table of four and one of two.
        if (j % 4 == 0 && j != 0) line(QString());
        if (j % 4 == 0) {
            line(QStringLiteral("        <table border=\"2\" bordercolor=\"#2e2e2e\" cellspacing=\"4\" align=\"center\">"));
            line(QStringLiteral("            <tr>"));
        }
        const QString& file = page.files[j];
        // Links are relative and percent-encoded; the visible texts are escaped.
        const QString link =
            QString::fromUtf8(QUrl::toPercentEncoding(page.imageFolder + file, "/")).toHtmlEscaped();
        line(QStringLiteral("                <td align=\"center\">") + QStringLiteral("<a href=\"") + link +
             QStringLiteral("\">") + QStringLiteral("<img border=\"0\" src=\"") + link + QStringLiteral("\" alt=\"") +
             file.toHtmlEscaped() + QStringLiteral("\" width=\"400\">") + QStringLiteral("</a>"));
        line(QStringLiteral("                    <br/> <a href=\"") + link + QStringLiteral("\">") +
             GalleryCaption(file).toHtmlEscaped() + QStringLiteral("</a>"));
        line(QStringLiteral("                </td>"));
        // Closes the table after its fourth picture or after the last file, so a short final row
        // is closed too: with six files at j = 3 and j = 5.
        if (j % 4 == 3 || j == m - 1) {
            line(QStringLiteral("            </tr>"));
            line(QStringLiteral("        </table>"));
        }
    }
    line(QStringLiteral("    </body>"));
    line(QString());
    line(QStringLiteral("    <hr>"));
    line(QStringLiteral("    <p align=\"center\">") + page.footer.toHtmlEscaped() + QStringLiteral(" - ") +
         page.date.toHtmlEscaped() + QStringLiteral("</p>"));
    line(QString());
    line(QStringLiteral("</font>"));
    line(QStringLiteral("</html>"));
    return h;
}

}  // namespace PPUserPresets
