// The undo timeline dock (see hdr_timeline_dock.h).
#include "docks/hdr_timeline_dock.h"

#include <QCloseEvent>
#include <algorithm>
#include <climits>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStorageInfo>
#include <QToolTip>
#include <QVBoxLayout>
#include <cstdio>
#include <iostream>
#include <memory>
#include <new>

#include "core/mp_display.h"
#include "core/mp_progress.h"
#include "core/mp_settings.h"
#include "docks/hdr_exposure_label.h"
#include "gui/gui_buttons.h"
#include "gui/gui_dialogs.h"
#include "gui/gui_services.h"

namespace {

// Shows the undo points as a strip of framed thumbnails with load, note and delete buttons, and
// keeps it in step with the folders temp0, temp1 and so on. An entry's index is its position in
// the parallel lists of widgets, notes and tool tips and also its folder number, so a slot looks
// up its sender in a list and a deletion renames the later folders down. m_iLastIndex holds the
// highest index, -1 when empty, and bounds the size measurement and the clean-up. Loading and
// saving the points themselves is left to the host.
bool TimelineWideScreen() { return MP_UI_GetScreenWidth() >= 3840; }

QString TimelineButtonTip(const QString& text) { return "<H4><p>" + text + "</p></H4><p></p>"; }

constexpr double kTimelineBytesPerGiB = 1024.0 * 1048576.0;

}  // namespace

HDRTimelineDockWidget::HDRTimelineDockWidget(const QString& title, ITimelineDockHost& host, QWidget* parent,
                                             Qt::WindowFlags flags)
    : QDockWidget(title, parent, flags), m_Host(host) {
    for (auto* v : {&m_vecNotes, &m_vecToolTips}) v->reserve(100);
    m_vecLabels.reserve(100);
    m_vecLoadButtons.reserve(100);
    m_vecNoteButtons.reserve(100);
    m_vecDeleteButtons.reserve(100);
    m_vecFrames.reserve(100);

    setAllowedAreas(Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    setContentsMargins(0, 0, 0, 0);
    setMinimumWidth(640);
    setFixedHeight(TimelineWideScreen() ? 203 : 193);

    // Created without a parent: setWidget hands it to the scroll area, which then owns it. Its
    // layout is installed before that call, as QScrollArea requires for the content to show.
    m_pContent = new QWidget();
    m_pStrip = new QHBoxLayout(m_pContent);
    m_pStrip->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pScrollArea = new QScrollArea(this);
    m_pScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Always shown, so the height left for the strip does not change when entries come or go; the
    // dock's height is fixed.
    m_pScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_pScrollArea->horizontalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    m_pScrollArea->setWidgetResizable(true);
    m_pScrollArea->setWidget(m_pContent);
    setWidget(m_pScrollArea);

    m_iLastIndex = -1;
    // updateEntries builds the window title from this name, so it has to be set first.
    m_sName = title;
    updateEntries();
    m_bKeepEntries = false;
}

HDRTimelineDockWidget::~HDRTimelineDockWidget() = default;

// ---- Helpers ----------------------------------------------------------------------------------

QString HDRTimelineDockWidget::settingsFolder() const {
    if (!m_sSettingsFolder.isEmpty()) return m_sSettingsFolder;
    return m_Host.SettingsFolder();
}

// The number is appended directly, so the settings folder has to end with a slash: "/data/" and 2
// give "/data/temp2/".
QString HDRTimelineDockWidget::undoFolder(int index) const {
    return settingsFolder() + QString::asprintf("temp%d/", index);
}

// A shortened title is as long as the longest full one: 25 characters stay as they are, 26 become
// the first 22 plus three dots.
QString HDRTimelineDockWidget::frameTitle(const QString& note) {
    return note.size() > 25 ? note.left(22) + "..." : note;
}

// Writes the text to a hidden file beside the target and renames it over the target when it is
// complete. A failure at either step removes the hidden file, returns false and leaves the
// previous caption in place.
bool HDRTimelineDockWidget::writeCaption(const QString& folder, const QString& text) {
    QString dir = folder;
    if (!dir.endsWith('/')) dir += '/';
    const QString target = dir + "datetime.ini";
    const QString stage = dir + ".datetime.ini.saving";
    // QSettings would load a file left by an interrupted save and merge its keys into the new one.
    QFile::remove(stage);
    {
        // The inner block destroys this object before the rename, so it no longer has the file in
        // use when the file changes its name.
        QSettings settings(stage, QSettings::IniFormat);
        settings.setValue("datetime", text);
        settings.sync();
        if (settings.status() != QSettings::NoError) {
            QFile::remove(stage);
            return false;
        }
    }
    // QFile::rename refuses an existing target. On POSIX systems std::rename replaces it in one
    // step, so a reader finds either the old or the new caption.
    if (std::rename(QFile::encodeName(stage).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(stage);
        return false;
    }
    return true;
}

// A missing or unreadable file gives an empty string, the same as an empty note, so an entry can
// still be shown without its caption.
QString HDRTimelineDockWidget::readCaption(const QString& folder) {
    QString dir = folder;
    if (!dir.endsWith('/')) dir += '/';
    if (!QFileInfo(dir + "datetime.ini").isFile()) return QString();
    QSettings settings(dir + "datetime.ini", QSettings::IniFormat);
    if (settings.status() != QSettings::NoError) return QString();
    return settings.value("datetime", QString()).toString();
}

// A set function takes the place of the real file operation, here and in removeFolder. Both report
// success as true, and removeEntry decides by that whether to go on or to roll back.
bool HDRTimelineDockWidget::renameFolder(const QString& from, const QString& to) {
    if (m_fnRenameFolder) return m_fnRenameFolder(from, to);
    return QDir().rename(from, to);
}

bool HDRTimelineDockWidget::removeFolder(const QString& folder) {
    if (m_fnRemoveFolder) return m_fnRemoveFolder(folder);
    return m_Host.RemoveFolderTree(folder);
}

// The console line is written in either case; a set handler then replaces only the message box.
void HDRTimelineDockWidget::reportFailure(const QString& text) {
    std::cout << "HDRTimelineDockWidget: " << text.toStdString() << std::endl;
    if (m_fnReportFailure) {
        m_fnReportFailure(text);
        return;
    }
    HDRMessageBox box(this, QMessageBox::Warning, tr("Warnung"), text, QString(), tr("Ok"));
    box.setStyleSheet(TimelineWideScreen() ? "QPushButton{min-width:110px; min-height: 30px}"
                                           : "QPushButton{min-width:80px; min-height: 20px}");
    GUI::ExecMessageBox(box);
}

// Compares addresses one by one. The result is -1 for a sender that is not in the list and for
// none at all, as when a slot is called directly instead of by a signal, so callers have to test
// it.
template <typename T>
int HDRTimelineDockWidget::indexOfSender(const QVector<T*>& list, QObject* sender) {
    if (!sender) return -1;
    for (int i = 0; i < list.size(); ++i)
        if (list[i] == sender) return i;
    return -1;
}

// This and the getters below return an empty value or null for an index outside their list, so
// callers may ask for an entry that is already gone.
QString HDRTimelineDockWidget::toolTipText(int index) const {
    return index >= 0 && index < m_vecToolTips.size() ? m_vecToolTips[index] : QString();
}
QGroupBox* HDRTimelineDockWidget::frame(int index) const {
    return index >= 0 && index < m_vecFrames.size() ? m_vecFrames[index] : nullptr;
}
HDRExposureLabel* HDRTimelineDockWidget::label(int index) const {
    return index >= 0 && index < m_vecLabels.size() ? m_vecLabels[index] : nullptr;
}
GUI::CPushButton* HDRTimelineDockWidget::loadButton(int index) const {
    return index >= 0 && index < m_vecLoadButtons.size() ? m_vecLoadButtons[index] : nullptr;
}
GUI::CPushButton* HDRTimelineDockWidget::noteButton(int index) const {
    return index >= 0 && index < m_vecNoteButtons.size() ? m_vecNoteButtons[index] : nullptr;
}
GUI::CPushButton* HDRTimelineDockWidget::deleteButton(int index) const {
    return index >= 0 && index < m_vecDeleteButtons.size() ? m_vecDeleteButtons[index] : nullptr;
}

// ---- Entries ----------------------------------------------------------------------------------

void HDRTimelineDockWidget::addEntry(const quint16* thumbnail, int index, const QString& note, bool updateTitle) {
    // Entries are only ever appended, so the index passed in must be the next free position;
    // otherwise the tool tip and the later slots would point to another folder.
    const bool wide = TimelineWideScreen();
    auto* frame = new QGroupBox(this);
    auto* row = new QHBoxLayout();
    row->setContentsMargins(1, wide ? 11 : 6, 1, 1);
    frame->setLayout(row);
    frame->setTitle(frameTitle(note));
    m_pStrip->addWidget(frame);
    m_vecFrames.append(frame);

    auto* label = new HDRExposureLabel(this);
    row->addWidget(label);
    label->resize(kThumbWidth, kThumbHeight);
    label->setFixedSize(kThumbWidth, kThumbHeight);
    label->setHighlighted(false);

    QString tip;
    QImage picture;
    if (thumbnail) {
        // The image stays null without a thumbnail or if its memory cannot be had. Such an entry
        // gets no picture, tool tip or hover signals, but can still be clicked, loaded and
        // deleted.
        picture = QImage(kThumbWidth, kThumbHeight, QImage::Format_ARGB32);
        if (!picture.isNull())
            MP_MT_ConvertRGB48ToARGB32(kThumbWidth, kThumbHeight, thumbnail,
                                       reinterpret_cast<u32*>(picture.bits()));
    }
    label->m_iBorderWidth = 2;
    label->m_bKeepHighlight = true;
    label->m_bIgnoreClicks = true;
    if (!picture.isNull()) {
        label->setScaledContents(true);
        label->setPixmap(QPixmap::fromImage(picture));
        tip = buildToolTip(index, note);
        connect(label, &HDRExposureLabel::entered, this, &HDRTimelineDockWidget::labelEntered);
        connect(label, &HDRExposureLabel::left, this, &HDRTimelineDockWidget::labelLeft);
    }
    connect(label, &HDRExposureLabel::clicked, this, &HDRTimelineDockWidget::labelClicked);
    connect(label, &HDRExposureLabel::doubleClicked, this, &HDRTimelineDockWidget::labelDoubleClicked);

    // The new entry is not in the lists yet, so this renews only the earlier tips; its own was
    // built above. A bulk load would repeat the work for every entry and therefore does it once at
    // the end.
    if (!m_bBulkLoad) updateToolTips();
    // Every list, those of frames and buttons included, has to grow by one in each call, or the
    // positions no longer describe the same entry.
    m_vecLabels.append(label);
    m_vecNotes.append(note);
    m_vecToolTips.append(tip);

    auto* buttons = new QVBoxLayout();
    row->addLayout(buttons);
    const int side = wide ? 32 : 26;
    auto makeButton = [&](const char* icon, const QString& text, Qt::Alignment alignment) {
        auto* button = new GUI::CPushButton(QIcon::fromTheme(icon), QString(), this);
        button->setCheckable(false);
        button->setFixedSize(side, side);
        button->setToolTip(TimelineButtonTip(text));
        buttons->addWidget(button, 0, alignment);
        return button;
    };
    GUI::CPushButton* load =
        makeButton("TimelineLoad", tr("tooltip Timeline-Punkt einladen"), Qt::AlignHCenter | Qt::AlignTop);
    connect(load, &QPushButton::clicked, this, &HDRTimelineDockWidget::loadButtonClicked);
    m_vecLoadButtons.append(load);
    GUI::CPushButton* edit = makeButton("TimelineEdit", tr("tooltip Timeline-Notiz editieren"), Qt::AlignCenter);
    connect(edit, &QPushButton::clicked, this, &HDRTimelineDockWidget::noteButtonClicked);
    m_vecNoteButtons.append(edit);
    GUI::CPushButton* remove =
        makeButton("TimelineDelete", tr("tooltip Timeline-Punkt löschen"), Qt::AlignHCenter | Qt::AlignBottom);
    connect(remove, &QPushButton::clicked, this, &HDRTimelineDockWidget::deleteButtonClicked);
    m_vecDeleteButtons.append(remove);

    // Only labels whose state changes get a new style sheet (parsing one is not cheap).
    for (HDRExposureLabel* other : m_vecLabels)
        if (other->m_bHighlighted != (other == label) || other == label) other->setHighlighted(other == label);

    if (!m_bBulkLoad) scrollToNewest();

    m_iLastIndex = index;
    // The title needs the size of all undo folders, which means a walk over the disk. A caller
    // that adds several entries passes false and refreshes it once.
    if (updateTitle) updateEntries();
}

// The scroll bar learns its new maximum only when the layout has been processed, so that is forced
// first; otherwise the strip would stop short of the new entry. User input is held back meanwhile,
// so no click can start a slot in the middle of an insertion.
void HDRTimelineDockWidget::scrollToNewest() {
    m_pContent->adjustSize();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_pScrollArea->horizontalScrollBar()->setValue(m_pScrollArea->horizontalScrollBar()->maximum());
}

// The index must be valid. The label and buttons are children of the frame through its layout, so
// they go first: deleting the frame earlier would destroy them and leave their pointers dangling
// in the lists.
void HDRTimelineDockWidget::removeEntryWidgets(int index) {
    delete m_vecLabels.takeAt(index);
    delete m_vecLoadButtons.takeAt(index);
    delete m_vecNoteButtons.takeAt(index);
    delete m_vecDeleteButtons.takeAt(index);
    delete m_vecFrames.takeAt(index);
    m_vecNotes.removeAt(index);
    m_vecToolTips.removeAt(index);
}

// Moves the folder aside, shifts the later ones down by one, deletes the one set aside and only
// then updates strip and host. Deleting 1 of 0 to 3 renames temp2 to temp1 and temp3 to temp2.
// False means either that nothing was removed or that the entry is gone but its old folder could
// not be deleted.
bool HDRTimelineDockWidget::removeEntry(int index) {
    if (index < 0 || index >= entryCount()) return false;
    const int last = std::max(m_iLastIndex, index);
    auto folder = [this](int i) { return settingsFolder() + QString::asprintf("temp%d", i); };
    // The name does not fit the tempN pattern, so a rebuild from the folders never takes it for an
    // entry.
    const QString aside = settingsFolder() + QString::asprintf(".temp%d.deleting", index);

    // The point's folder goes aside first: the numbering changes only once the later folders
    // have moved down.
    if (QFileInfo::exists(aside)) removeFolder(aside);
    // An entry whose folder is missing can still be taken off the strip; the steps for its own
    // folder are then skipped.
    const bool hadFolder = QFileInfo(folder(index)).isDir();
    if (hadFolder && !renameFolder(folder(index), aside)) {
        reportFailure(tr("Der Undo-Punkt konnte nicht gelöscht werden:") + " " + folder(index));
        return false;
    }
    // Ascending order matters: each folder moves into the number that the step before has vacated.
    // Missing folders are skipped.
    for (int k = index; k < last; ++k) {
        if (!QFileInfo(folder(k + 1)).isDir()) continue;
        if (renameFolder(folder(k + 1), folder(k))) continue;
        // Put back what moved, so that entries and folders still match.
        bool restored = true;
        // Runs backwards for the same reason. With index 1 and a failure at temp4, temp2 returns
        // to temp3, then temp1 to temp2, and last the folder set aside to temp1. The rename stands
        // before "&& restored", so the remaining folders are tried even after one has failed.
        for (int j = k - 1; j >= index; --j)
            if (QFileInfo(folder(j)).isDir()) restored = renameFolder(folder(j), folder(j + 1)) && restored;
        if (hadFolder) restored = renameFolder(aside, folder(index)) && restored;
        reportFailure(tr("Die Undo-Punkte konnten nicht umbenannt werden:") + " " + folder(k + 1));
        if (!restored) {
            // The folders could not all be put back: the strip shows what is on disk now.
            std::cout << "HDRTimelineDockWidget: renaming back failed, entries rebuilt from the folders" << std::endl;
            // The rebuild ends at the first missing number, so the host gets the last index
            // actually found, which may be lower than before.
            const int rebuilt = loadEntriesFromFolders(last);
            m_Host.SetUndoLevel(rebuilt);
            m_Host.EntryCountChanged();
        }
        return false;
    }
    bool ok = true;
    // The numbering is already right at this point, so a failure is reported but not rolled back.
    // The leftover is tried again when an entry with this index is next deleted.
    if (hadFolder && !removeFolder(aside)) {
        reportFailure(tr("Der Undo-Punkt konnte nicht gelöscht werden:") + " " + aside);
        ok = false;
    }

    removeEntryWidgets(index);
    m_Host.SetUndoLevel(m_Host.UndoLevel() - 1);
    m_iLastIndex = last - 1;
    updateEntries();
    m_Host.EntryCountChanged();
    // Each tip holds the path of its folder, and the later entries have just changed theirs.
    updateToolTips();
    return ok;
}

// Adds up the files in temp0 to the last index, with hidden files and subfolders but without
// symbolic links. It reads the disk at every call, so avoid calling it once per entry.
double HDRTimelineDockWidget::undoDataSizeGB() const {
    qint64 bytes = 0;
    for (int i = 0; i <= m_iLastIndex; ++i) {
        QDirIterator it(undoFolder(i), QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            bytes += it.fileInfo().size();
        }
    }
    // The two factors together divide by 1073741824, so 3221225472 bytes give 3.0.
    return double(bytes) * (1.0 / 1024.0) * (1.0 / 1048576.0);
}

// Returns -1.0 when the space cannot be determined. The title then leaves the figure out, and the
// clean-up does nothing instead of deleting on a guess.
double HDRTimelineDockWidget::freeSpaceGB() const {
    if (m_fnFreeSpaceGB) return m_fnFreeSpaceGB();
    const QString folder = settingsFolder();
    if (folder.isEmpty()) return -1.0;
    QStorageInfo storage(folder);
    if (!storage.isValid() || !storage.isReady() || storage.bytesAvailable() < 0) return -1.0;
    return double(storage.bytesAvailable()) / kTimelineBytesPerGiB;
}

// Three entries give, untranslated, "name - 3 Undo-Einträge - 1.50 GB (20.00 GB verfügbar)". A
// part whose figure is unknown or, for the used size, zero is left out.
void HDRTimelineDockWidget::updateEntries() {
    QString title = m_sName;
    const int count = entryCount();
    if (count > 0) {
        title += QString::asprintf(" - %d ", count) + (count == 1 ? tr("Undo-Eintrag") : tr("Undo-Einträge"));
        const double used = undoDataSizeGB();
        if (used > 0.0) title += QString::asprintf(" - %.2f GB ", used);
        const double free = freeSpaceGB();
        if (free >= 0.0) title += QString::asprintf("(%.2f GB ", free) + tr("verfügbar") + ")";
    }
    setWindowTitle(title);
}

// Estimates how many of the oldest entries have to go; -1 means none, or that the sizes could not
// be measured. At least two entries are needed, as the last one is never given up.
int HDRTimelineDockWidget::entriesToRemove(int maxCount, double minFreeGB) {
    const double used = undoDataSizeGB();
    const double free = freeSpaceGB();
    if (!(used > 0.0 && free > 0.0)) return -1;
    if (free >= minFreeGB && m_iLastIndex < maxCount) return -1;
    if (m_iLastIndex < 1) return -1;
    // With last index 10 and a maximum of 8 this gives 3, which leaves indices 0 to 7, that is 8
    // entries.
    const int byCount = m_iLastIndex >= maxCount ? m_iLastIndex - maxCount + 1 : 0;
    // Divides the missing space by the average entry size. With 12 entries using 6 GB, one takes
    // 0.5 GB; 3 GB free where 5 are wanted then gives 4. The fraction is cut off below.
    const double space = minFreeGB > free ? (minFreeGB - free) / (used / double(m_iLastIndex + 1)) : 0.0;
    // Converting a double beyond the range of int is undefined, so huge values are capped first.
    const int bySpace = space >= double(INT_MAX) ? INT_MAX : int(space);
    return std::max(byCount, bySpace);
}

// Deletes from the front until both limits are met, measuring again before each step because
// entries differ in size. The estimate only scales the progress display and, at zero or below,
// ends the call before it could become a divisor.
int HDRTimelineDockWidget::removeOldestEntries(int maxCount, double minFreeGB, int estimate) {
    if (estimate <= 0) return 0;
    int removed = 0;
    for (;;) {
        const double used = undoDataSizeGB();
        const double free = freeSpaceGB();
        if (!(used > 0.0 && free > 0.0 && (minFreeGB > free || m_iLastIndex >= maxCount) && m_iLastIndex >= 1))
            break;
        // A failed removal stops the clean-up (it was reported).
        if (!removeEntry(0)) break;
        ++removed;
        SetStepProgress(17, float(removed) / float(estimate));
    }
    SetStepProgress(17, 1.0f);
    return removed;
}

// Normally removes all widgets, from the back so that nothing has to shift. With m_bKeepEntries
// set they stay and only the index is reset. The flag works for one call: it is cleared here in
// either case.
void HDRTimelineDockWidget::clear() {
    if (!m_bKeepEntries) {
        while (!m_vecLabels.isEmpty()) removeEntryWidgets(m_vecLabels.size() - 1);
    }
    m_iLastIndex = -1;
    m_bKeepEntries = false;
    updateEntries();
}

void HDRTimelineDockWidget::resetHighlights() {
    for (HDRExposureLabel* label : m_vecLabels) label->setHighlighted(false);
}

// Adds a highlight without taking away the others; call resetHighlights first if only one is
// wanted.
void HDRTimelineDockWidget::highlightEntry(int index) {
    if (index >= 0 && index < m_vecLabels.size()) m_vecLabels[index]->setHighlighted(true);
}

void HDRTimelineDockWidget::adjustFloatingSize(bool adjust) {
    if (isFloating() && adjust) adjustSize();
}

// The tip is HTML, so note and path are escaped. The path stands in single quotes, which
// toHtmlEscaped does not touch, so an apostrophe in a folder name is replaced separately or it
// would end the attribute. The PNG is preferred; otherwise the JPG is named without a test.
QString HDRTimelineDockWidget::buildToolTip(int index, const QString& note) const {
    const QString folder = undoFolder(index);
    const QString picture = QFileInfo::exists(folder + "undo.png") ? folder + "undo.png" : folder + "undo.jpg";
    return "<H3>" + note.toHtmlEscaped() + "<br/>" + "</H3>" + "<img src = '" +
           picture.toHtmlEscaped().replace('\'', "&#39;") + "'" + ">";
}

// An empty tip marks an entry without a picture and stays empty.
void HDRTimelineDockWidget::updateToolTips() {
    for (int i = 0; i < m_vecToolTips.size() && i < m_vecNotes.size(); ++i)
        if (!m_vecToolTips[i].isEmpty()) m_vecToolTips[i] = buildToolTip(i, m_vecNotes[i]);
}

int HDRTimelineDockWidget::loadEntriesFromFolders(int lastIndex) {
    // A set flag would make clear() leave the old widgets, and the new entries would be added
    // behind them. It is therefore switched off here and given back at the end.
    const bool keep = m_bKeepEntries;
    m_bKeepEntries = false;
    clear();
    // One buffer serves all entries, as addEntry converts the pixels before it returns. If it
    // cannot be allocated, the entries appear without pictures.
    std::unique_ptr<quint16[]> pixels(new (std::nothrow) quint16[kThumbBytes / 2]);
    int last = -1;
    // The strip is laid out and scrolled once, after the last entry.
    m_bBulkLoad = true;
    for (int i = 0; i <= lastIndex; ++i) {
        const QString folder = undoFolder(i);
        // Entries have to be numbered without gaps, so folders behind a missing one are not shown.
        if (!QFileInfo(folder).isDir()) break;
        bool have = false;
        QFile file(folder + "undo.dat");
        // Only a file of exactly the expected size is read; a truncated one would leave pixels of
        // the previous entry in the buffer.
        if (pixels && file.open(QIODevice::ReadOnly) && file.size() == kThumbBytes)
            have = file.read(reinterpret_cast<char*>(pixels.get()), kThumbBytes) == kThumbBytes;
        addEntry(have ? pixels.get() : nullptr, i, readCaption(folder), false);
        last = i;
    }
    m_bBulkLoad = false;
    updateToolTips();
    scrollToNewest();
    m_iLastIndex = last;
    m_bKeepEntries = keep;
    updateEntries();
    return last;
}

// ---- Slots ------------------------------------------------------------------------------------

void HDRTimelineDockWidget::labelEntered() {
    const int index = indexOfSender(m_vecLabels, sender());
    if (index < 0) return;
    // Centred on the window the dock belongs to, also while it floats.
    QWidget* window = parentWidget() ? parentWidget()->window() : this->window();
    const QRect g = window->geometry();
    // QRect::right() is left plus width minus one, hence the added 1.
    const int cx = g.left() + (g.right() - g.left() + 1) / 2;
    const int cy = g.top() + (g.bottom() - g.top() + 1) / 2;
    // The tip is assumed to be a third of the screen wide in 4:3 format, plus a margin. At 3840
    // pixels that is 1280 by 960, so it starts 650 pixels left of and 495 above the centre.
    const int tw = MP_UI_GetScreenWidth() / 3;
    const int th = tw * 3 / 4;
    QToolTip::showText(QPoint(cx - (tw + 20) / 2, cy - (th + 30) / 2), m_vecToolTips[index], m_vecLabels[index]);
}

void HDRTimelineDockWidget::labelLeft() {}

void HDRTimelineDockWidget::labelClicked() {
    const int index = indexOfSender(m_vecLabels, sender());
    if (index < 0) return;
    for (int i = 0; i < m_vecLabels.size(); ++i) m_vecLabels[i]->setHighlighted(i == index);
}

// Saves the current state first if more calculations than the threshold have run since the last
// undo point, so that loading does not lose them. This comes before the index test and so also
// happens for -1.
void HDRTimelineDockWidget::loadEntry(int index, int saveThreshold) {
    if (m_Host.CalculationsSinceUndoPoint() > saveThreshold) m_Host.SaveUndoPoint();
    if (index < 0) return;
    // Should the load lead to a clear() of this dock, the strip keeps its widgets. The flag is
    // cleared afterwards in case no clear() used it up.
    m_bKeepEntries = true;
    m_Host.LoadUndoPoint(index);
    m_bKeepEntries = false;
    for (int i = 0; i < m_vecLabels.size(); ++i) m_vecLabels[i]->setHighlighted(i == index);
}

void HDRTimelineDockWidget::loadButtonClicked() { loadEntry(indexOfSender(m_vecLoadButtons, sender()), 3); }

void HDRTimelineDockWidget::labelDoubleClicked() {
    const int index = indexOfSender(m_vecLabels, sender());
    if (index >= 0) highlightEntry(index);
    // Saves from the third calculation on, where the load button waits for the fourth.
    loadEntry(index, 2);
}

bool HDRTimelineDockWidget::writeNote(int index, const QString& text) {
    if (!writeCaption(undoFolder(index), text)) {
        reportFailure(tr("Die Notiz konnte nicht gespeichert werden:") + " " + undoFolder(index) + "datetime.ini");
        return false;
    }
    return true;
}

// The note goes to the file first; title, list and tool tip follow only if that worked, so the
// strip does not show a text that would be gone after a reload.
void HDRTimelineDockWidget::noteButtonClicked() {
    const int index = indexOfSender(m_vecNoteButtons, sender());
    if (index < 0 || index >= m_vecFrames.size() || !m_vecFrames[index]) return;
    QString text = m_vecNotes[index];
    if (m_fnAskNote) {
        // The handler edits the text in place and returns false to cancel, which leaves everything
        // as it was.
        if (!m_fnAskNote(text)) return;
    } else {
        HDRInputDialog dialog(this, tr("Notiz eintragen"), tr("Geben Sie eine Notiz ein:"), text, tr("OK"),
                              tr("Abbrechen"));
        dialog.setStyleSheet(TimelineWideScreen()
                                 ? "QPushButton{min-width:110px; min-height: 30px} QLineEdit{min-height: 30px};"
                                 : "QPushButton{min-width:80px; min-height: 25px} QLineEdit{min-height: 22px};");
        if (dialog.exec() != QDialog::Accepted) return;
        text = dialog.textValue();
    }
    if (!writeNote(index, text)) return;
    m_vecFrames[index]->setTitle(frameTitle(text));
    m_vecNotes[index] = text;
    updateToolTips();
}

void HDRTimelineDockWidget::deleteButtonClicked() {
    // Looked up before the question is shown, because sender() is only meaningful while the slot
    // is handling its signal.
    const int index = indexOfSender(m_vecDeleteButtons, sender());
    if (index < 0) return;
    if (!GUI::SettingsProvider().AlwaysShowSecurityQueries()) {
        removeEntry(index);
        return;
    }
    HDRMessageBox box(this, QMessageBox::Question, tr("Löschen eines Undo-Punktes"),
                      tr("Soll dieser Undo-Punkt wirklich gelöscht werden?"), tr("Ja"), tr("Nein"));
    box.setStyleSheet(TimelineWideScreen() ? "QPushButton{min-width:110px; min-height: 30px}"
                                           : "QPushButton{min-width:80px; min-height: 20px}");
    GUI::ExecMessageBox(box);
    if (box.isYesClicked()) removeEntry(index);
}

void HDRTimelineDockWidget::closeEvent(QCloseEvent* event) {
    // Emitted before the base class handles the event, so listeners run while the dock has not
    // been closed yet.
    emit SigClosed();
    QDockWidget::closeEvent(event);
}
