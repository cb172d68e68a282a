// The undo points of undo_points.h: saving through the project files with the preview and the
// timeline entry, loading with the checks first, the clean-up and the space rules.
#include "mainwindow/undo_points.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScreen>
#include <QSettings>
#include <QStorageInfo>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>
#include <new>

#include "app/progress.h"
#include "core/mp_resample.h"
#include "core/mp_settings.h"
#include "docks/hdr_timeline_dock.h"
#include "gui/gui_services.h"
#include "mainwindow/project_files.h"
#include "mainwindow/project_folders.h"

namespace {

// The texts are the main window's: they keep its translation context.
QString UndoText(const char* text) { return QCoreApplication::translate("HDRMainWindow", text); }

// The undo folders and the hidden folders of points being built or removed.
bool IsUndoWorkFolder(const QString& name) {
    // The anchors make the whole name count: "temp12" and ".temp12.saving" match, while "temp",
    // "temp3b" and "mytemp3" do not. As clear() deletes whatever matches here, loosening the
    // pattern would put other folders of the settings folder at risk.
    static const QRegularExpression pattern("^(temp\\d+|\\.temp\\d+\\.(saving|deleting))$");
    return pattern.match(name).hasMatch();
}

// Falls back to the engine's screen width when there is no primary screen or it reports no width,
// so that previewSize() does not work from zero merely because Qt knows no screen.
int UndoScreenWidth() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int width = screen ? screen->geometry().width() : 0;
    return width > 0 ? width : MP_UI_GetScreenWidth();
}

// Writes bytes through a temporary file renamed over the target.
bool UndoWriteFile(const QString& path, const char* data, qint64 size) {
    // The target is replaced only by commit(). After a failed open or a short write an existing
    // file keeps its old content, and the caller learns of it through false.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(data, size) != size) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QString UndoCaptionNow() {
    return QDate::currentDate().toString(Qt::TextDate) + " - " + QTime::currentTime().toString(Qt::TextDate);
}

// Gives "temp3" for 3, without zero padding or a trailing slash; callers add the slash where they
// need one. The form has to stay in step with the pattern in IsUndoWorkFolder(), or clear() would
// no longer find the folders.
QString UndoFolderName(int index) { return QString::asprintf("temp%d", index); }

}  // namespace

// Both arguments are kept as references, so the host and the project files must outlive this
// object.
CUndoPoints::CUndoPoints(IUndoPointsHost& host, CProjectFiles& project) : m_Host(host), m_Project(project) {}

// ---- Level and sizes -------------------------------------------------------------------------

void CUndoPoints::showLevel(int level) {
    // The host receives the clamped member instead of the argument: showLevel(-5) stores -1 and
    // shows -1.
    setLevel(level);
    m_Host.showUndoLevel(m_iLevel);
}

// Integer arithmetic rounds down: a screen 1920 wide gives 640 x 480, one 1366 wide gives 455 x
// 341.
void CUndoPoints::previewSize(int& width, int& height) {
    width = UndoScreenWidth() / 3;
    height = width * 3 / 4;
}

// The first source that answers wins: the injected function, the options, then a tenth of the
// drive in whole units of 1024 * 1048576 bytes. A drive of 465 such units gives 46, one below ten
// gives 0, and so does a drive that cannot be queried.
double CUndoPoints::minimumFreeGB() const {
    if (m_fnMinimumFreeGB) return m_fnMinimumFreeGB();
    double options = 0.0;
    if (m_Host.undoOptionsFreeGB(options)) return options;
    QStorageInfo storage(m_Host.undoSettingsFolder());
    if (!storage.isValid() || storage.bytesTotal() <= 0) return 0.0;
    return std::floor(double(storage.bytesTotal()) / (1024.0 * 1048576.0) / 10.0);
}

// ---- Saving ----------------------------------------------------------------------------------

bool CUndoPoints::save() {
    // The point is written by pointing the shared project object at a staging folder, so the
    // user's path, modified state and engine settings are remembered first and put back on every
    // way out. A failed project write or folder swap ends the save; a failed picture, thumbnail or
    // caption is only logged.
    const QString settingsFolder = m_Host.undoSettingsFolder();
    HDRTimelineDockWidget* timeline = m_Host.undoTimeline();
    const QString userPath = m_Project.path();
    const bool userModified = m_Host.undoProjectModified();
    const int undoSave = MP_UI_GetUndoSave();
    MP_UI_SetUndoSave(0);

    const int n = m_iLevel + 1;
    // Set before the outcome is known, so an attempt that fails also restarts the count.
    m_iCalcsSincePoint = 2;
    m_Project.setWritingUndoPoint(true);
    // The stage lies in the same folder as the target, which lets the finished point be moved into
    // place by a plain rename. With no points yet the level is -1, so the first point is temp0.
    const QString stage = settingsFolder + QString::asprintf(".temp%d.saving/", n);
    const QString target = settingsFolder + UndoFolderName(n);
    // Clears what a cut-off save may have left under this number, so that old files do not end up
    // in the new point.
    ProjectFolders::RemoveDir(stage);
    m_Project.setPath(stage + "undo.lumoraProject");

    // The two compression settings are changed only around write() and put back before its result
    // is looked at, so a failed write cannot leave them altered.
    const int compression = MP_UI_GetProjectCompression();
    const int multithreaded = MP_UI_GetMultithreadCompression();
    MP_UI_SetProjectCompression(1);
    MP_UI_SetMultithreadCompression(1);
    bool ok = m_Project.write();
    MP_UI_SetProjectCompression(compression);
    MP_UI_SetMultithreadCompression(multithreaded);

    // Every exit below this point has to call this once. Path and modified state come before the
    // title update, because the title is refreshed from them.
    auto restore = [&] {
        m_Project.setWritingUndoPoint(false);
        MP_UI_SetUndoSave(undoSave);
        m_Project.setPath(userPath);
        m_Host.setUndoProjectModified(userModified);
        m_Host.updateUndoTitle();
    };
    auto warn = [&](const QString& text) {
        std::cout << "Undo: " << text.toStdString() << std::endl;
        m_Host.undoWarning(text);
    };
    if (!ok) {
        // The error text is fetched before the clean-up and restore() touch the project again. The
        // warning comes last, so the user's path and title are already back while the box is open.
        const QString error = m_Project.lastError();
        ProjectFolders::RemoveDir(stage);
        restore();
        warn(UndoText(QT_TRANSLATE_NOOP("HDRMainWindow", "Der Undo-Punkt konnte nicht gespeichert werden.")) +
             (error.isEmpty() ? QString() : "\n" + error));
        return false;
    }

    // The picture: the current image (the post-processing result in that stage), fitted into a
    // third of the screen width at 4:3 on the background colour, never enlarged.
    int width = 0, height = 0;
    // Without a picture both sizes become 0, the fitting loop does not run and w and h stay 0; the
    // preview is then plain background and the point is still saved.
    const quint16* image = m_Host.undoPicture(width, height);
    if (!image) width = height = 0;
    int W = 0, H = 0;
    previewSize(W, H);
    float fw = float(width), fh = float(height);
    // Both sides shrink by the same factor, which keeps the aspect ratio. A 6000 x 4000 picture in
    // a 640 x 480 frame ends at about 640 x 427; one that already fits skips the loop and keeps
    // its size.
    while (fw > float(W) || fh > float(H)) {
        fw *= 0.9999f;
        fh *= 0.9999f;
    }
    // Rounding to nearest cannot exceed the frame, since fw and fh are at most the whole numbers W
    // and H. The copy into the canvas relies on that.
    const int w = int(std::floor(fw + 0.5f));
    const int h = int(std::floor(fh + 0.5f));

    std::unique_ptr<quint16[]> thumbnail;
    QString caption;
    if (W > 0 && H > 0) {
        // The nothrow allocations turn a lack of memory into null pointers, so only the pictures
        // are lost and the project snapshot is still kept.
        std::unique_ptr<quint16[]> fitted(w > 0 && h > 0 ? new (std::nothrow) quint16[size_t(w) * h * 3] : nullptr);
        std::unique_ptr<quint16[]> canvas(new (std::nothrow) quint16[size_t(W) * H * 3]);
        // The constant counts bytes and the buffer holds 16-bit samples, hence the half: 115200
        // bytes are 57600 samples, or 160 x 120 x 3.
        thumbnail.reset(new (std::nothrow) quint16[HDRTimelineDockWidget::kThumbBytes / 2]);
        // A missing fitted buffer counts as a failure only if there was a picture area to hold;
        // with w or h below 1 it is null on purpose.
        if (canvas && thumbnail && (fitted || w < 1 || h < 1)) {
            const int colour = MP_UI_GetBackgroundColor();
            // Red sits in the top byte of the 24-bit colour. Each 8-bit channel is scaled by 256
            // to 16 bits, so 0xFF becomes 65280.
            const quint16 r = quint16(((colour >> 16) & 0xFF) * 256), g = quint16(((colour >> 8) & 0xFF) * 256),
                          b = quint16((colour & 0xFF) * 256);
            for (size_t p = 0; p < size_t(W) * H; ++p) {
                canvas[p * 3] = r;
                canvas[p * 3 + 1] = g;
                canvas[p * 3 + 2] = b;
            }
            if (fitted && image) {
                MP_MT_ResampleRGB48(float(w), float(h), float(w), float(width), float(height), 0.0f, 0.0f,
                                    float(width), float(height), image, fitted.get());
                // Centres the picture: a height of 427 in 480 leaves 26 rows above it. The copy
                // goes row by row because a canvas row is W pixels long and a fitted row only w.
                const int x0 = (W - w) / 2, y0 = (H - h) / 2;
                for (int y = 0; y < h; ++y)
                    std::copy(fitted.get() + size_t(y) * w * 3, fitted.get() + size_t(y + 1) * w * 3,
                              canvas.get() + (size_t(y + y0) * W + x0) * 3);
            }
            if (!m_Host.writeUndoPreview(stage + "undo.pn8", canvas.get(), W, H))
                std::cout << "saveUndoPoint: the preview picture was not written" << std::endl;
            // The thumbnail is scaled from the finished canvas, not from the picture, so it shows
            // the same background borders as the preview.
            MP_MT_ResampleRGB48(float(HDRTimelineDockWidget::kThumbWidth), float(HDRTimelineDockWidget::kThumbHeight),
                                float(HDRTimelineDockWidget::kThumbWidth), float(W), float(H), 0.0f, 0.0f, float(W),
                                float(H), canvas.get(), thumbnail.get());
            if (!UndoWriteFile(stage + "undo.dat", reinterpret_cast<const char*>(thumbnail.get()),
                               HDRTimelineDockWidget::kThumbBytes))
                std::cout << "saveUndoPoint: undo.dat was not written" << std::endl;
            caption = UndoCaptionNow();
            if (!HDRTimelineDockWidget::writeCaption(stage, UndoCaptionNow()))
                std::cout << "saveUndoPoint: datetime.ini was not written" << std::endl;
        } else {
            // The thumbnail buffer may have been allocated although another allocation failed.
            // Dropping it hands the timeline a null pointer instead of uninitialised pixels.
            thumbnail.reset();
        }
    }

    // Swap in: a folder of this number left by an earlier run goes first.
    if (QFileInfo::exists(target) && !ProjectFolders::RemoveDir(target)) ok = false;
    // This rename is what makes the point exist under its number, so everything belonging to it
    // must be in the stage by now.
    if (ok && !QDir().rename(settingsFolder + QString::asprintf(".temp%d.saving", n), target)) ok = false;
    if (!ok) {
        ProjectFolders::RemoveDir(stage);
        restore();
        warn(UndoText(QT_TRANSLATE_NOOP("HDRMainWindow", "Der Undo-Punkt konnte nicht gespeichert werden.")) + "\n" +
             target);
        return false;
    }

    // Reached only after the rename succeeded, which keeps the level from naming a folder that was
    // not completed.
    showLevel(n);
    // Without preview memory the entry shows an empty picture: entries always match the folders.
    if (timeline) timeline->addEntry(thumbnail.get(), n, caption.isEmpty() ? UndoCaptionNow() : caption, true);
    m_Host.countUndoUsage("m_iUndoSaved");
    restore();
    m_Host.syncUndoTimeline();
    return true;
}

// ---- Loading ---------------------------------------------------------------------------------

bool CUndoPoints::load(int index) {
    // Loading borrows the project object in the same way as save(): the path is redirected to the
    // point, and the user's path and modified state return afterwards. All checks come before the
    // open work is discarded.
    HDRTimelineDockWidget* timeline = m_Host.undoTimeline();
    const QString userPath = m_Project.path();
    const bool userModified = m_Host.undoProjectModified();
    const QString path = m_Host.undoSettingsFolder() + UndoFolderName(index) + "/" + "undo.lumoraProject";
    // A negative index is refused without looking at the disk; otherwise openProblem() decides
    // whether the point can be opened.
    const QString problem = index < 0 ? UndoText(QT_TRANSLATE_NOOP("HDRMainWindow", "Projektdateien unvollständig."))
                                      : CProjectFiles::openProblem(path);
    if (!problem.isEmpty()) {
        // The open work stays: the point is refused before anything is discarded.
        if (timeline) timeline->m_bKeepEntries = false;
        const QString text = UndoText(QT_TRANSLATE_NOOP("HDRMainWindow", "Der Undo-Punkt kann nicht geladen werden.")) +
                             "\n" + problem + "\n" + QDir::toNativeSeparators(path);
        std::cout << "Undo: " << text.toStdString() << std::endl;
        m_Host.undoWarning(text);
        return false;
    }

    // The save query is switched off and the compression setting changed for the discard and the
    // read together; both are put back below whether or not the read succeeds.
    const int saveQuery = MP_UI_GetSaveQuery();
    MP_UI_SetSaveQuery(0);
    const int compression = MP_UI_GetProjectCompression();
    MP_UI_SetProjectCompression(1);

    // The level and the timeline's last index are held across the discard and the read and written
    // back, so loading point 1 of 0..4 leaves the level at 4 and the newer points reachable.
    const int level = m_iLevel;
    const int timelineLevel = timeline ? timeline->m_iLastIndex : -1;
    m_Host.discardWorkForUndoPoint();

    m_Project.setPath(path);
    // The result is kept instead of returned at once, because a failed read needs the same
    // restoring steps as a good one.
    const bool ok = m_Project.read();

    if (timeline) timeline->m_iLastIndex = timelineLevel;
    m_iLevel = level;
    MP_UI_SetProjectCompression(compression);
    MP_UI_SetSaveQuery(saveQuery);

    m_Host.enableUndoLoad(m_iLevel >= 0);
    m_Host.setUndoProjectModified(userModified);
    m_Host.countUndoUsage("m_iUndoLoaded");
    m_Project.setPath(userPath);
    m_Host.updateUndoTitle();
    if (timeline) timeline->updateEntries();
    m_Host.syncUndoTimeline();
    return ok;
}

// The point is dropped only after it loaded; if load() fails, its folder and entry stay.
void CUndoPoints::restoreNewest() {
    const int level = m_iLevel;
    if (level < 0) return;
    HDRTimelineDockWidget* timeline = m_Host.undoTimeline();
    // Has to be set before load(), which discards the open work; a refused or failed load clears
    // it again.
    if (timeline) timeline->m_bKeepEntries = true;
    if (!load(level)) {
        if (timeline) timeline->m_bKeepEntries = false;
        return;
    }
    // If the timeline has an entry with this number, removal is left to it. Otherwise, say level 3
    // with only three entries (0 to 2), the folder is removed here, and the level falls to 2 only
    // if that worked.
    if (timeline && level < timeline->entryCount()) {
        timeline->removeEntry(level);
    } else if (ProjectFolders::RemoveDir(m_Host.undoSettingsFolder() + UndoFolderName(level))) {
        showLevel(level - 1);
        if (timeline) timeline->m_iLastIndex = level - 1;
    }
}

// ---- Clean-up --------------------------------------------------------------------------------

void CUndoPoints::clear() {
    // The hidden flag is needed to list the dot-named stage folders. The list is taken before any
    // deletion, so removing folders does not disturb the loop.
    const QFileInfoList entries = QDir(m_Host.undoSettingsFolder())
                                      .entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
    HDRProgressThread progress(1, m_Host.undoProgressDelay());
    BeginProgressStep(17, false);
    SetProgressTitle(QCoreApplication::translate("ProgressWindowTitle",
                                                 QT_TRANSLATE_NOOP("ProgressWindowTitle", "Undo-Daten bereinigen")));
    for (int k = 0; k < entries.size(); ++k) {
        // Only undo folders and the hidden folders of points being built or removed: other
        // folders of the settings folder whose names merely contain "temp" are the user's.
        if (IsUndoWorkFolder(entries[k].fileName())) {
            const QString path = entries[k].absoluteFilePath();
            if (!ProjectFolders::RemoveDir(path)) std::cout << "removeDir failed: " << path.toStdString() << std::endl;
            else std::cout << "removeDir: " << path.toStdString() << std::endl;
        }
        // Progress counts all listed folders, including those skipped; with an empty list the loop
        // body, and so the division, is not reached.
        SendProgressMessage(17, QString(), 0, float(k + 1) / float(entries.size()));
    }
    FinishProgress();
    if (HDRTimelineDockWidget* timeline = m_Host.undoTimeline()) {
        timeline->m_bKeepEntries = false;
        timeline->clear();
    }
}

// The timeline decides how many points must go, so without one nothing is removed. The question
// appears only if the caller asks for it and the options want security queries; a "no" leaves all
// points in place.
void CUndoPoints::checkSpace(bool ask) {
    HDRTimelineDockWidget* timeline = m_Host.undoTimeline();
    if (!timeline) return;
    const int maxCount = m_Host.undoMaxPoints();
    const double minFree = minimumFreeGB();
    const int count = timeline->entriesToRemove(maxCount, minFree);
    if (count <= 0) return;
    if (ask && GUI::SettingsProvider().AlwaysShowSecurityQueries() && !m_Host.askUndoCleanup()) return;
    HDRProgressThread progress(1, 0);
    BeginProgressStep(17, false);
    SetProgressTitle(QCoreApplication::translate("ProgressWindowTitle",
                                                 QT_TRANSLATE_NOOP("ProgressWindowTitle", "Undo-Daten bereinigen")));
    timeline->removeOldestEntries(maxCount, minFree, count);
    FinishProgress();
}

// ---- Points of a project ---------------------------------------------------------------------

void CUndoPoints::restoreFromProject(const QString& dataFolder) {
    m_Host.pauseUndoPreviews();
    QSettings timelineFile(dataFolder + "/timeline.ini", QSettings::IniFormat);
    // A missing file or key yields -1, which restores no points.
    int level = timelineFile.value("undolevel", -1).toInt();
    // Only undo copies that are there count.
    int present = 0;
    while (present <= level && QFileInfo(dataFolder + "/" + UndoFolderName(present)).isDir()) ++present;
    // Only an unbroken run from temp0 counts: with undolevel 4 and folders 0, 1 and 3 present, the
    // count stops at 2 and the level becomes 1.
    level = std::min(level, present - 1);
    m_iLevel = std::max(-1, level);
    m_Host.enableUndoLoad(m_iLevel >= 0);
    // Opened before the dock is requested from the host further down.
    if (m_iLevel >= 0) m_Host.openUndoTimeline();
    HDRProgressThread progress(1, m_Host.undoProgressDelay());
    BeginProgressStep(16, false);
    SetProgressTitle(QT_TRANSLATE_NOOP("ProgressWindowTitle", "Undo recovery"));
    const QString settingsFolder = m_Host.undoSettingsFolder();
    for (int i = 0; i <= m_iLevel; ++i) {
        const QString source = dataFolder + "/" + UndoFolderName(i);
        const QString destination = settingsFolder + UndoFolderName(i);
        std::cout << "copyDir: " << source.toStdString() << " -> " << destination.toStdString() << std::endl;
        // An older folder of the same number goes first, so its files do not mix with the copied
        // ones.
        ProjectFolders::RemoveDir(destination);
        ProjectFolders::CopyDir(source, destination, true);
        // Copying fills the first 80 percent of the bar; the first of two points brings it to 0.4.
        // The rest is left for filling the timeline.
        SendProgressMessage(16, QString(), 0, 0.8f * float(i + 1) / float(m_iLevel + 1));
    }
    // The timeline shows the restored points (thumbnail from "undo.dat", note from
    // "datetime.ini"); a point that is not there ends the list.
    if (HDRTimelineDockWidget* timeline = m_Host.undoTimeline()) {
        timeline->m_bKeepEntries = false;
        // The level is set again from what the timeline could load, which may be fewer points than
        // were copied.
        showLevel(timeline->loadEntriesFromFolders(m_iLevel));
        m_Host.syncUndoTimeline();
    }
    SendProgressMessage(16, QString(), 0, 1.0f);
    FinishProgress();
    // The restored points may exceed the limits on this machine; the surplus is removed here
    // without the question.
    checkSpace(false);
}
