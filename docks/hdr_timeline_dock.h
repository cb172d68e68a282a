// The undo timeline: one entry per undo point, oldest on the left, each a framed 160 x 120
// thumbnail titled with its note and three buttons (load, edit note, delete). Entry i always
// shows the undo point in the folder "temp<i>" of the user settings folder: removing an entry
// renumbers the later folders and entries alike. The title tells how many points there are, the
// disk space they take and the space left on their drive. The dock also decides how many of
// the oldest points must go when there are too many or the disk is getting full.
#pragma once

#include <QDockWidget>
#include <QString>
#include <QVector>
#include <functional>

class QGroupBox;
class QHBoxLayout;
class QScrollArea;
class HDRExposureLabel;
namespace GUI {
class CPushButton;
}

// What the undo timeline asks of the program: where the undo points live, the undo level and
// the undo points themselves, which the program saves and loads.
class ITimelineDockHost {
public:
    virtual ~ITimelineDockHost() = default;
    // The user settings folder (ending with "/") that holds the undo folders "temp<i>/".
    virtual QString SettingsFolder() const = 0;
    // The highest undo point that can be loaded, -1 when there is none.
    virtual int UndoLevel() const = 0;
    // The highest loadable undo point changed to `level` (-1: none): the program's undo command
    // follows it.
    virtual void SetUndoLevel(int level) = 0;
    // The number of entries changed: the program's timeline switch follows whether there are any.
    virtual void EntryCountChanged() = 0;
    // How many recomputations ran since the last undo point was saved.
    virtual int CalculationsSinceUndoPoint() const = 0;
    // Saves the current state as a new undo point (its entry is appended through addEntry).
    virtual void SaveUndoPoint() = 0;
    // Loads undo point `index` into the program.
    virtual void LoadUndoPoint(int index) = 0;
    // Removes the folder and everything below it without following symbolic links; true when
    // it does not exist. Stops at the first entry that cannot be removed and answers false.
    virtual bool RemoveFolderTree(const QString& folder) = 0;
};

class HDRTimelineDockWidget : public QDockWidget {
    Q_OBJECT
public:
    HDRTimelineDockWidget(const QString& title, ITimelineDockHost& host, QWidget* parent = nullptr,
                          Qt::WindowFlags flags = {});
    ~HDRTimelineDockWidget() override;

    // Size of an undo point's raw thumbnail (160 x 120 RGB48).
    static constexpr int kThumbWidth = 160;
    static constexpr int kThumbHeight = 120;
    static constexpr qint64 kThumbBytes = qint64(kThumbWidth) * kThumbHeight * 6;

    // Appends the entry of undo point index; thumbnail is 160 x 120 RGB48 (null: an empty picture).
    void addEntry(const quint16* thumbnail, int index, const QString& note, bool updateTitle);
    // Deletes undo point index (its folder) and its entry; the later folders and entries move
    // down by one. The folder is first renamed aside, then the later ones renamed down, then
    // the set-aside folder deleted. A failed rename stops, puts back what was renamed and is
    // reported: entries and folders stay as they were. False on any failure (a failed final
    // deletion is reported too; the point is then gone from the numbering all the same).
    bool removeEntry(int index);
    // Removes the oldest points while there are too many or too little space is free, always
    // keeping one; returns how many went.
    int removeOldestEntries(int maxCount, double minFreeGB, int estimate);
    // How many of the oldest points should go, -1 when none.
    int entriesToRemove(int maxCount, double minFreeGB);
    int entryCount() const { return m_vecLabels.size(); }
    // Deletes all entries (not the folders) unless m_bKeepEntries is set.
    void clear();
    void resetHighlights();
    void highlightEntry(int index);
    // Rebuilds the window title.
    void updateEntries();
    // Disk space of the undo folders 0..m_iLastIndex in GiB.
    double undoDataSizeGB() const;
    // Free space of the settings folder's drive in GiB, -1 when it cannot be determined.
    double freeSpaceGB() const;
    void adjustFloatingSize(bool adjust);
    QString buildToolTip(int index, const QString& note) const;
    void updateToolTips();
    // Replaces the entries with those of the points 0..lastIndex in the settings folder (thumbnail
    // from "undo.dat", note from "datetime.ini"); stops at the first missing folder. A thumbnail
    // file of any other size than 115200 bytes gives an empty picture. Returns the last index.
    int loadEntriesFromFolders(int lastIndex);

    // The folder of undo point index, with a closing "/".
    QString undoFolder(int index) const;
    // The frame title of a note: notes longer than 25 characters are cut to 22 and "...".
    static QString frameTitle(const QString& note);
    // Writes "datetime.ini" (key "datetime") of an undo folder through a temporary file.
    static bool writeCaption(const QString& folder, const QString& text);
    // The note of an undo folder's "datetime.ini" (empty when missing or unreadable).
    static QString readCaption(const QString& folder);

    // Read access for the main window and tests.
    QString note(int index) const { return index >= 0 && index < m_vecNotes.size() ? m_vecNotes[index] : QString(); }
    QString toolTipText(int index) const;
    QGroupBox* frame(int index) const;
    HDRExposureLabel* label(int index) const;
    GUI::CPushButton* loadButton(int index) const;
    GUI::CPushButton* noteButton(int index) const;
    GUI::CPushButton* deleteButton(int index) const;
    QScrollArea* scrollArea() const { return m_pScrollArea; }

    int m_iLastIndex = -1;
    bool m_bKeepEntries = false;
    // The user settings folder (with "/"); the host's unless set.
    QString m_sSettingsFolder;
    // Seams: the free space in GiB, folder renames and removals, the report of a failure and
    // the note dialog (true with the entered text when accepted).
    std::function<double()> m_fnFreeSpaceGB;
    std::function<bool(const QString& from, const QString& to)> m_fnRenameFolder;
    std::function<bool(const QString& folder)> m_fnRemoveFolder;
    std::function<void(const QString& text)> m_fnReportFailure;
    std::function<bool(QString& text)> m_fnAskNote;

public slots:
    void loadButtonClicked();
    void noteButtonClicked();
    void deleteButtonClicked();
    void labelEntered();
    void labelLeft();
    void labelClicked();
    void labelDoubleClicked();

signals:
    void SigClosed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QString settingsFolder() const;
    bool renameFolder(const QString& from, const QString& to);
    bool removeFolder(const QString& folder);
    void reportFailure(const QString& text);
    void removeEntryWidgets(int index);
    void scrollToNewest();
    void loadEntry(int index, int saveThreshold);
    bool writeNote(int index, const QString& text);
    template <typename T>
    static int indexOfSender(const QVector<T*>& list, QObject* sender);

    ITimelineDockHost& m_Host;
    QString m_sName;
    bool m_bBulkLoad = false;
    QScrollArea* m_pScrollArea = nullptr;
    QWidget* m_pContent = nullptr;
    QHBoxLayout* m_pStrip = nullptr;
    QVector<HDRExposureLabel*> m_vecLabels;
    QVector<QString> m_vecNotes;
    QVector<GUI::CPushButton*> m_vecLoadButtons;
    QVector<GUI::CPushButton*> m_vecNoteButtons;
    QVector<GUI::CPushButton*> m_vecDeleteButtons;
    QVector<QGroupBox*> m_vecFrames;
    QVector<QString> m_vecToolTips;
};
