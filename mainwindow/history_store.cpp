/*
 * Keeps a numbered history as INI files in one folder and holds no entry data in memory between
 * calls. writeEntry() takes the next number from index.ini, writes the entry and its thumbnail,
 * then lets removeDuplicates() and cleanup() thin out the older ones. Those two find entries by
 * walking the numbers up to index(), so the index has to be raised before they run. fileKind()
 * decides whether an entry is usable and of which kind, and the lists, the limits and the validity
 * tests rest on it.
 */
#include "history_store.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <QTime>
#include <cmath>
#include <cstdio>
#include <memory>
#include <new>

#include "core/mp_helpers.h"
#include "core/mp_resample.h"
#include "core/mp_settings.h"
#include "resultwriter.h"

namespace {

// Writer and readers build the key here, so image 3 is stored and looked up as ImagePath_00003; a
// changed format would make existing image entries read as unusable.
QString historyImagePathKey(int k) { return QString::asprintf("ImagePath_%05d", k); }

// The keys the duplicate rule compares; a missing file reads as IsProject false, Images 0 and
// an empty ProjectPath.
struct HistoryEntryIdentity {
    bool isProject = false;
    int images = 0;
    QString projectPath;
};

HistoryEntryIdentity historyIdentityOf(const QString& file) {
    HistoryEntryIdentity id;
    if (!QFileInfo::exists(file)) return id;
    QSettings ini(file, QSettings::IniFormat);
    id.isProject = ini.value("IsProject", false).toBool();
    id.images = ini.value("Images", 0).toInt();
    id.projectPath = ini.value("ProjectPath", QString()).toString();
    return id;
}

void historyRemoveFile(const QString& file) {
    if (QFileInfo::exists(file)) QFile::remove(file);
}

const char* kHistoryRule = "---------------------------------------------------------------";

}  // namespace

CHistoryStore::CHistoryStore(const QString& folder, ThumbnailWriter writer)
    : m_sFolder(folder), m_Writer(std::move(writer)) {
    // File names are appended straight to the folder, so it needs its closing slash; an empty
    // folder stays empty and leads to relative names.
    if (!m_sFolder.isEmpty() && !m_sFolder.endsWith('/')) m_sFolder += '/';
    if (!m_Writer)
        m_Writer = [](const QString& file, const u16* pixels, int width, int height) {
            return CResultWriter().writeResultImage(file, pixels, 100, false, nullptr, width, height, QString(),
                                                    nullptr);
        };
}

QString CHistoryStore::entryFile(int n) const { return m_sFolder + QString::asprintf("hist_%09d.ini", n); }
QString CHistoryStore::thumbnailFile(int n) const { return m_sFolder + QString::asprintf("image_%09d.png", n); }

int CHistoryStore::index() const {
    const QString file = m_sFolder + "index.ini";
    if (!QFileInfo::exists(file)) return 0;
    return QSettings(file, QSettings::IniFormat).value("Index", 0).toInt();
}

// The settings object writes its change when it is destroyed at the end of the call, so the next
// index() reads the new number from the file.
void CHistoryStore::setIndex(int n) const {
    QSettings ini(m_sFolder + "index.ini", QSettings::IniFormat);
    ini.setValue("Index", n);
}

bool CHistoryStore::isEntryProject(int n) const {
    const QString file = entryFile(n);
    if (!QFileInfo::exists(file)) return false;
    return QSettings(file, QSettings::IniFormat).value("IsProject", false).toBool();
}

// -1 for an entry that is not usable, 1 for a usable project entry, 0 for a usable image entry:
// one reading of the entry file.
int CHistoryStore::entryKind(int n) const { return fileKind(entryFile(n)); }

// Returns -1 at the first test that fails: file, kind, product family, then the named files. A
// project needs its one project file; an image entry needs each path from 0 to Images - 1. With
// Images at 0 the loop does not run, so such an entry counts as a usable image entry.
int CHistoryStore::fileKind(const QString& file) {
    if (file.isEmpty() || !QFileInfo::exists(file)) return -1;
    QSettings ini(file, QSettings::IniFormat);
    if (!ini.contains("IsProject")) return -1;
    if (!ini.contains("ProductFamily") || ini.value("ProductFamily").toInt() != kProductFamily) return -1;
    if (ini.value("IsProject").toBool()) {
        if (!ini.contains("ProjectPath")) return -1;
        const QString path = ini.value("ProjectPath").toString();
        return !path.isEmpty() && QFileInfo::exists(path) ? 1 : -1;
    }
    if (!ini.contains("Images")) return -1;
    const int images = ini.value("Images").toInt();
    for (int k = 0; k < images; ++k) {
        const QString key = historyImagePathKey(k);
        if (!ini.contains(key)) return -1;
        const QString path = ini.value(key).toString();
        if (path.isEmpty() || !QFileInfo::exists(path)) return -1;
    }
    return 0;
}

bool CHistoryStore::isEntryValid(int n) const { return entryKind(n) >= 0; }

bool CHistoryStore::isFileValid(const QString& entryFile) { return fileKind(entryFile) >= 0; }

namespace {

QVariant historyValue(const QString& file, const char* key, const QVariant& absent) {
    if (file.isEmpty() || !QFileInfo::exists(file)) return absent;
    return QSettings(file, QSettings::IniFormat).value(key, absent);
}

}  // namespace

QString CHistoryStore::entryDateTime(const QString& file) {
    return historyValue(file, "Date", QString()).toString() + ", " + historyValue(file, "Time", QString()).toString();
}
int CHistoryStore::entryImageCount(const QString& file) { return historyValue(file, "Images", 1).toInt(); }
int CHistoryStore::entryNumberOfDay(const QString& file) {
    // (1 << 27) - 1 is 134 217 727, far above a present-day Julian day number of about 2.46
    // million, so an entry without a date cannot be taken for a real day.
    return historyValue(file, "NumberOfDay", (1 << 27) - 1).toInt();
}
QString CHistoryStore::entryCameraData(const QString& file) {
    return historyValue(file, "CameraData", QString()).toString();
}
int CHistoryStore::entryWidth(const QString& file) { return historyValue(file, "Width", -1).toInt(); }
int CHistoryStore::entryHeight(const QString& file) { return historyValue(file, "Height", -1).toInt(); }
QString CHistoryStore::entryProjectPath(const QString& file) {
    return historyValue(file, "ProjectPath", QString()).toString();
}

// Compares in two stages: kind, image count and project path first, then the image paths one by
// one in their order. The same images listed in another order therefore count as a different
// entry. Entry n itself is passed over, so the newest record survives when writeEntry() calls this
// with the number just written.
void CHistoryStore::removeDuplicates(int n) const {
    const QString own = entryFile(n);
    const HistoryEntryIdentity id = historyIdentityOf(own);
    const QStringList ownPaths = entryImagePaths(own);
    const int last = index();
    for (int j = 0; j <= last; ++j) {
        if (j == n) continue;
        const QString file = entryFile(j);
        if (!QFileInfo::exists(file)) continue;
        const HistoryEntryIdentity other = historyIdentityOf(file);
        if (other.isProject != id.isProject || other.images != id.images || other.projectPath != id.projectPath)
            continue;
        QSettings ini(file, QSettings::IniFormat);
        bool same = true;
        for (int k = 0; k < id.images && same; ++k)
            same = ini.value(historyImagePathKey(k), QString()).toString() == ownPaths.value(k);
        if (same) historyRemoveFile(file);
    }
}

QStringList CHistoryStore::listedImagePaths(const QList<QPair<QString, bool>>& exposures,
                                            const QString& automaticText) {
    QStringList paths;
    for (const auto& e : exposures) {
        if (e.second) continue;
        // Each string contains the empty string, so without the first test an empty automaticText
        // would drop every path.
        if (!automaticText.isEmpty() && e.first.contains(automaticText, Qt::CaseSensitive)) continue;
        paths.append(e.first);
    }
    return paths;
}

// Divides both sides by the square root of the area over 50 000. For 6000 x 4000 the quotient is
// 480 and its root about 21.9, which gives 273 x 182 or 49 686 pixels. A source below 50 000
// pixels is enlarged by the same formula, and a very narrow one can round down to a side of 0.
void CHistoryStore::thumbnailSize(int width, int height, int* thumbWidth, int* thumbHeight) {
    int tw = 0, th = 0;
    if (width > 0 && height > 0) {
        const float s = sqrtf((float)width * (float)height / 50000.0f);
        tw = (int)((float)width / s);
        th = (int)((float)height / s);
    }
    if (thumbWidth) *thumbWidth = tw;
    if (thumbHeight) *thumbHeight = th;
}

// Returns 0 without touching the folder in batch mode or while the history is switched off.
int CHistoryStore::writeEntry(const SHistoryEntryContent& content) const {
    if (MP_UI_GetBatchMode() || MP_UI_GetHistoryEnabled() != 1) return 0;
    QDir().mkpath(m_sFolder);
    const int n = index() + 1;
    // The number is taken before the entry is written, so a failed write leaves a gap and the
    // number is not handed out twice.
    setIndex(n);
    {
        QSettings ini(entryFile(n), QSettings::IniFormat);
        ini.setValue("IsProject", content.isProject);
        if (content.isProject) ini.setValue("ProjectPath", content.projectPath);
        const QDate today = QDate::currentDate();
        ini.setValue("Date", QLocale::system().toString(today, QLocale::LongFormat));
        ini.setValue("Time", QLocale::system().toString(QTime::currentTime(), QLocale::LongFormat));
        ini.setValue("NumberOfDay", (int)today.toJulianDay());
        ini.setValue("ProductFamily", kProductFamily);
        if (content.hasSeries) {
            for (int k = 0; k < content.imagePaths.size(); ++k) ini.setValue(historyImagePathKey(k), content.imagePaths[k]);
            ini.setValue("Images", (int)content.imagePaths.size());
            if (content.hasMaster) {
                ini.setValue("CameraData", content.cameraData);
                ini.setValue("Width", content.width);
                ini.setValue("Height", content.height);
            }
        }
        // The entry must be on disk before removeDuplicates() and cleanup() open the files by
        // name, hence the sync and the inner block that ends the settings object.
        ini.sync();
    }
    int tw = 0, th = 0;
    if (content.hasSeries && content.pixels) thumbnailSize(content.sourceWidth, content.sourceHeight, &tw, &th);
    if (tw > 0 && th > 0) {
        // Three 16-bit samples a pixel, 149 058 for a thumbnail of 273 x 182; when the allocation
        // fails the entry is kept without a thumbnail.
        std::unique_ptr<u16[]> thumb(new (std::nothrow) u16[(size_t)tw * th * 3]);
        if (thumb) {
            MP_MT_ResampleRGB48((float)tw, (float)th, (float)tw, (float)content.sourceWidth,
                                (float)content.sourceHeight, 0.0f, 0.0f, (float)content.sourceWidth,
                                (float)content.sourceHeight, content.pixels, thumb.get());
            m_Writer(m_sFolder + QString::asprintf("image_%09d.pn8", n), thumb.get(), tw, th);
        }
    }
    // Duplicates go first, so that they do not use up places in the limits cleanup() applies.
    removeDuplicates(index());
    cleanup();
    return n;
}

void CHistoryStore::cleanup() const {
    const bool debug = MP_UI_GetDebugOutput() != 0;
    if (debug) std::printf("%s\nCleanupHistoryEntries\n", kHistoryRule);
    QStringList projects, images;
    createLists(&projects, &images, true, true);
    std::printf("Project entries found: %d - %d allowed\n", (int)projects.size(), kMaxProjectEntries);
    std::printf("Image entries found: %d - %d allowed\n", (int)images.size(), kMaxImageEntries);
    auto trim = [](const QStringList& list, int limit) {
        // The list runs from oldest to newest, so the surplus is at its front: 253 entries with a
        // limit of 250 lose indexes 0, 1 and 2. Below the limit the bound is negative and nothing
        // is removed.
        for (int i = 0; i < list.size() - limit; ++i) {
            // The thumbnail shares the entry's number: hist_000000012.ini leads to
            // image_000000012.png.
            QString thumb = list[i];
            thumb.replace(".ini", ".png", Qt::CaseInsensitive);
            thumb.replace("hist_", "image_", Qt::CaseInsensitive);
            std::printf("Remove: %s\n", list[i].toLocal8Bit().constData());
            std::printf("Remove: %s\n", thumb.toLocal8Bit().constData());
            historyRemoveFile(list[i]);
            historyRemoveFile(thumb);
        }
    };
    trim(projects, kMaxProjectEntries);
    trim(images, kMaxImageEntries);
    if (debug) std::printf("%s\n", kHistoryRule);
    std::fflush(stdout);
}

// Ascending numbers give the oldest-first order that cleanup() depends on.
void CHistoryStore::createLists(QStringList* projects, QStringList* images, bool wantProjects, bool wantImages,
                                const Progress& progress) const {
    const double start = MP_TimerNow();
    const int last = index();
    for (int n = 1; n <= last; ++n) {
        const int kind = entryKind(n);
        if (kind == 1) {
            if (projects && wantProjects) projects->append(entryFile(n));
        } else if (kind == 0 && images && wantImages) {
            images->append(entryFile(n));
        }
        if (progress && (n % 64 == 0 || n == last)) progress((float)n / (float)last);
    }
    if (progress) progress(1.0f);
    if (MP_UI_GetDebugOutput()) std::printf("CreateHistoryLists: %f ms\n", MP_TimerElapsedMs(start));
}

QStringList CHistoryStore::entryImagePaths(const QString& entryFile) {
    QStringList paths;
    if (!QFileInfo::exists(entryFile)) return paths;
    QSettings ini(entryFile, QSettings::IniFormat);
    const int images = ini.value("Images", 0).toInt();
    // The position in the list is the image number, so a missing path is kept as an empty string
    // and the later ones do not move up.
    for (int k = 0; k < images; ++k) paths.append(ini.value(historyImagePathKey(k), QString()).toString());
    return paths;
}

void CHistoryStore::clear() const {
    QDir dir(m_sFolder);
    const QStringList files = dir.entryList(QStringList() << "*.*", QDir::Files, QDir::Name);
    for (const QString& f : files) dir.remove(f);
}
