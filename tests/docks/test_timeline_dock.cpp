// The undo timeline dock on its own (a temporary settings folder, a recording host instead of the
// main window): the title, the frame titles, the clean-up answers, removal and renumbering of the
// folders (also when a rename or deletion fails), reading the entries back from the folders, the
// note, and what the dock asks of its host when an entry is loaded or removed.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QSettings>
#include <QTemporaryDir>
#include <iostream>
#include <vector>

#include "docks/hdr_exposure_label.h"
#include "docks/hdr_timeline_dock.h"
#include "gui_buttons.h"
#include "mainwindow/project_folders.h"

namespace {

// Records the calls of the dock; removes folders as the program does.
class RecordingTimelineHost final : public ITimelineDockHost {
public:
    QString SettingsFolder() const override { return m_sFolder; }
    int UndoLevel() const override { return m_iUndoLevel; }
    void SetUndoLevel(int level) override {
        m_iUndoLevel = level;
        m_Calls << QString("SetUndoLevel %1").arg(level);
    }
    void EntryCountChanged() override { m_Calls << "EntryCountChanged"; }
    int CalculationsSinceUndoPoint() const override { return m_iCalcs; }
    void SaveUndoPoint() override { m_Calls << "SaveUndoPoint"; }
    void LoadUndoPoint(int index) override { m_Calls << QString("LoadUndoPoint %1").arg(index); }
    bool RemoveFolderTree(const QString& folder) override { return ProjectFolders::RemoveDir(folder); }

    QString m_sFolder;
    int m_iUndoLevel = -1;
    int m_iCalcs = 0;
    QStringList m_Calls;
};

class TimelineDock : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_Dir.isValid());
        m_sFolder = m_Dir.path() + "/";
        m_Host.m_sFolder = m_sFolder;
        m_pDock = std::make_unique<HDRTimelineDockWidget>("Timeline Window", m_Host);
        m_pDock->m_sSettingsFolder = m_sFolder;
        m_pDock->m_fnFreeSpaceGB = [this] { return m_dFree; };
        m_pDock->m_fnReportFailure = [this](const QString& text) { m_Reports << text; };
    }
    QString folder(int i) const { return m_sFolder + QString::asprintf("temp%d", i); }
    // Undo point i on disk (a file naming its origin) and its entry.
    void AddPoint(int i, const QString& note, qint64 extraBytes = 0) {
        QDir().mkpath(folder(i));
        WriteMark(i, QString("point %1").arg(i));
        if (extraBytes > 0) {
            QFile big(folder(i) + "/undo.lumoradata.bin");
            ASSERT_TRUE(big.open(QIODevice::WriteOnly));
            ASSERT_TRUE(big.resize(extraBytes));  // sparse: takes no real space
        }
        ASSERT_TRUE(HDRTimelineDockWidget::writeCaption(folder(i), note));
        std::vector<quint16> thumb(HDRTimelineDockWidget::kThumbBytes / 2, quint16(i * 10000));
        m_pDock->addEntry(thumb.data(), i, note, true);
    }
    void WriteMark(int i, const QString& text) {
        QFile f(folder(i) + "/mark");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }
    QString Mark(int i) const {
        QFile f(folder(i) + "/mark");
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString("<none>");
    }
    QStringList Notes() const {
        QStringList notes;
        for (int i = 0; i < m_pDock->entryCount(); ++i) notes << m_pDock->note(i);
        return notes;
    }
    QStringList Folders() const {
        return QDir(m_sFolder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir m_Dir;
    QString m_sFolder;
    RecordingTimelineHost m_Host;
    std::unique_ptr<HDRTimelineDockWidget> m_pDock;
    double m_dFree = 100.0;
    QStringList m_Reports;
};

}  // namespace

TEST_F(TimelineDock, TitleCountsEntriesSpaceAndFreeSpace) {
    EXPECT_EQ(m_pDock->windowTitle(), "Timeline Window");
    AddPoint(0, "eins", 512 * 1024 * 1024);
    EXPECT_EQ(m_pDock->windowTitle(), "Timeline Window - 1 Undo-Eintrag - 0.50 GB (100.00 GB verfügbar)");
    AddPoint(1, "zwei", 512 * 1024 * 1024);
    EXPECT_EQ(m_pDock->windowTitle(), "Timeline Window - 2 Undo-Einträge - 1.00 GB (100.00 GB verfügbar)");
    // Free space unknown: the title leaves it out.
    m_dFree = -1.0;
    m_pDock->updateEntries();
    EXPECT_EQ(m_pDock->windowTitle(), "Timeline Window - 2 Undo-Einträge - 1.00 GB ");
    m_pDock->clear();
    EXPECT_EQ(m_pDock->windowTitle(), "Timeline Window");
    EXPECT_EQ(m_pDock->entryCount(), 0);
    EXPECT_TRUE(QFileInfo::exists(folder(1)));  // clear() leaves the folders
}

TEST_F(TimelineDock, FrameTitlesShortenLongNotes) {
    const QString note25 = QString(25, 'a');
    const QString note26 = QString(25, 'a') + "b";
    AddPoint(0, note25);
    AddPoint(1, note26);
    EXPECT_EQ(m_pDock->frame(0)->title(), note25);
    EXPECT_EQ(m_pDock->frame(1)->title(), QString(22, 'a') + "...");
    EXPECT_EQ(m_pDock->note(1), note26);
    // The newest entry is the highlighted one.
    EXPECT_FALSE(m_pDock->label(0)->m_bHighlighted);
    EXPECT_TRUE(m_pDock->label(1)->m_bHighlighted);
}

TEST_F(TimelineDock, EntriesToRemoveByCountAndBySpace) {
    struct SCase {
        int points;
        qint64 bytesEach;
        double free;
        int maxCount;
        double minFree;
        int expected;
    } cases[] = {
        {11, 1024, 100.0, 10, 2.0, 1},                // one too many
        {10, 1024, 100.0, 10, 2.0, -1},               // exactly the maximum
        {10, 512LL * 1024 * 1024, 1.0, 20, 2.01, 2}, // 1 GB missing, points of 0.5 GB
        {1, 1024, 0.5, 1, 50.0, -1},                  // a single point stays
        {3, 1024, -1.0, 1, 2.0, -1},                  // free space unknown
    };
    for (const SCase& c : cases) {
        m_pDock->clear();
        QDir(m_sFolder).removeRecursively();
        QDir().mkpath(m_sFolder);
        m_dFree = c.free;
        for (int i = 0; i < c.points; ++i) AddPoint(i, "p", c.bytesEach);
        EXPECT_EQ(m_pDock->entriesToRemove(c.maxCount, c.minFree), c.expected)
            << c.points << " points, free " << c.free;
    }
}

TEST_F(TimelineDock, RemovingAnEntryRenumbersFoldersEntriesAndToolTips) {
    for (int i = 0; i < 5; ++i) AddPoint(i, QString("note %1").arg(i));
    QFile(folder(3) + "/undo.png").open(QIODevice::WriteOnly);
    EXPECT_TRUE(m_pDock->removeEntry(2));
    EXPECT_EQ(Notes(), QStringList({"note 0", "note 1", "note 3", "note 4"}));
    EXPECT_EQ(Folders(), QStringList({"temp0", "temp1", "temp2", "temp3"}));
    EXPECT_EQ(Mark(2), "point 3");
    EXPECT_EQ(Mark(3), "point 4");
    EXPECT_EQ(m_pDock->m_iLastIndex, 3);
    // The tool tip of the former point 3 shows the picture under its new number.
    EXPECT_TRUE(m_pDock->toolTipText(2).contains(folder(2) + "/undo.png")) << m_pDock->toolTipText(2).toStdString();
    EXPECT_TRUE(m_pDock->toolTipText(3).contains(folder(3) + "/undo.jpg"));
    EXPECT_TRUE(m_Reports.isEmpty());
}

TEST_F(TimelineDock, TheHostFollowsRemovalsAndLoadsSavingFirstAfterEnoughRecomputations) {
    for (int i = 0; i < 3; ++i) AddPoint(i, QString("note %1").arg(i));
    // A removal lowers the loadable level by one and then reports the new count.
    m_Host.m_iUndoLevel = 2;
    EXPECT_TRUE(m_pDock->removeEntry(1));
    EXPECT_EQ(m_Host.m_Calls, QStringList({"SetUndoLevel 1", "EntryCountChanged"}));
    // Loading saves the current state first only past the threshold: 3 recomputations for the
    // load button, 2 for a double click on the picture.
    const struct {
        int calcs;
        bool doubleClick;
        bool saves;
    } cases[] = {{3, false, false}, {4, false, true}, {2, true, false}, {3, true, true}};
    for (const auto& c : cases) {
        m_Host.m_Calls.clear();
        m_Host.m_iCalcs = c.calcs;
        if (c.doubleClick)
            emit m_pDock->label(1)->doubleClicked();
        else
            m_pDock->loadButton(1)->click();
        QStringList expected;
        if (c.saves) expected << "SaveUndoPoint";
        expected << "LoadUndoPoint 1";
        EXPECT_EQ(m_Host.m_Calls, expected) << c.calcs << " " << c.doubleClick;
    }
}

TEST_F(TimelineDock, AFailedRenameStopsIsReportedAndChangesNothing) {
    for (int i = 0; i < 5; ++i) AddPoint(i, QString("note %1").arg(i));
    const QStringList notes = Notes();
    // Each case fails one rename of the removal of entry 1: the first (setting the point
    // aside), one in the middle (point 3 to 2) and the last (point 4 to 3).
    for (const QString& failing : {folder(1), folder(3), folder(4)}) {
        m_Reports.clear();
        m_pDock->m_fnRenameFolder = [failing](const QString& from, const QString& to) {
            return from != failing && QDir().rename(from, to);
        };
        EXPECT_FALSE(m_pDock->removeEntry(1)) << failing.toStdString();
        EXPECT_EQ(m_Reports.size(), 1) << failing.toStdString();
        EXPECT_EQ(Notes(), notes);
        EXPECT_EQ(Folders(), QStringList({"temp0", "temp1", "temp2", "temp3", "temp4"})) << failing.toStdString();
        for (int i = 0; i < 5; ++i) EXPECT_EQ(Mark(i), QString("point %1").arg(i)) << failing.toStdString();
        EXPECT_EQ(m_pDock->m_iLastIndex, 4);
    }
    // When even the way back fails, the strip is rebuilt from what is on disk.
    m_Reports.clear();
    int calls = 0;
    m_pDock->m_fnRenameFolder = [&](const QString& from, const QString& to) {
        ++calls;
        if (calls == 3 || calls == 4) return false;  // 3 -> 2 fails, and so does 2 -> 3 back
        return QDir().rename(from, to);
    };
    EXPECT_FALSE(m_pDock->removeEntry(1));
    EXPECT_FALSE(m_Reports.isEmpty());
    for (int i = 0; i < m_pDock->entryCount(); ++i) {
        EXPECT_TRUE(QFileInfo(folder(i)).isDir()) << i;
        EXPECT_EQ(m_pDock->note(i), HDRTimelineDockWidget::readCaption(folder(i))) << i;
    }
    EXPECT_EQ(m_pDock->m_iLastIndex, m_pDock->entryCount() - 1);
}

TEST_F(TimelineDock, AFailedDeletionIsReportedAndTheNumberingStillMatches) {
    for (int i = 0; i < 3; ++i) AddPoint(i, QString("note %1").arg(i));
    m_pDock->m_fnRemoveFolder = [](const QString&) { return false; };
    EXPECT_FALSE(m_pDock->removeEntry(0));
    EXPECT_EQ(m_Reports.size(), 1);
    EXPECT_EQ(Notes(), QStringList({"note 1", "note 2"}));
    EXPECT_EQ(Mark(0), "point 1");
    EXPECT_EQ(Mark(1), "point 2");
    EXPECT_FALSE(QFileInfo::exists(folder(2)));
}

TEST_F(TimelineDock, TheOldestGoWhileTooManyAndOneAlwaysStays) {
    for (int i = 0; i < 7; ++i) AddPoint(i, QString("note %1").arg(i), 1024);
    EXPECT_EQ(m_pDock->removeOldestEntries(5, 1.0, m_pDock->entriesToRemove(5, 1.0)), 2);
    EXPECT_EQ(Notes(), QStringList({"note 2", "note 3", "note 4", "note 5", "note 6"}));
    EXPECT_EQ(Mark(0), "point 2");
    EXPECT_EQ(Mark(4), "point 6");
    // Far too little space: everything but the newest goes.
    m_dFree = 0.001;
    EXPECT_EQ(m_pDock->removeOldestEntries(50, 1000.0, 99), 4);
    EXPECT_EQ(Notes(), QStringList({"note 6"}));
    EXPECT_EQ(m_pDock->removeOldestEntries(50, 1000.0, 99), 0);
    EXPECT_EQ(Mark(0), "point 6");
}

TEST_F(TimelineDock, EntriesReadBackFromTheFolders) {
    for (int i = 0; i < 3; ++i) AddPoint(i, QString("note %1").arg(i));
    std::vector<quint16> thumb(HDRTimelineDockWidget::kThumbBytes / 2, 30000);
    QFile dat(folder(0) + "/undo.dat");
    ASSERT_TRUE(dat.open(QIODevice::WriteOnly));
    dat.write(reinterpret_cast<const char*>(thumb.data()), HDRTimelineDockWidget::kThumbBytes);
    dat.close();
    // Damage: a short thumbnail, a caption file that is no INI file.
    QFile(folder(1) + "/undo.dat").open(QIODevice::WriteOnly);
    QFile bad(folder(2) + "/datetime.ini");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
    bad.write(QByteArray("\x00\xff[[[=\n", 7));
    bad.close();
    QDir(folder(2)).rename(folder(2), folder(3));  // a gap ends the list

    EXPECT_EQ(m_pDock->loadEntriesFromFolders(9), 1);
    ASSERT_EQ(m_pDock->entryCount(), 2);
    EXPECT_EQ(Notes(), QStringList({"note 0", "note 1"}));
    EXPECT_FALSE(m_pDock->label(0)->pixmap().isNull());
    EXPECT_TRUE(m_pDock->label(1)->pixmap().isNull());
    EXPECT_TRUE(m_pDock->toolTipText(1).isEmpty());
    QDir(folder(3)).rename(folder(3), folder(2));
    EXPECT_EQ(m_pDock->loadEntriesFromFolders(2), 2);
    EXPECT_EQ(m_pDock->entryCount(), 3);
}

TEST_F(TimelineDock, TheNoteIsWrittenToTheFolder) {
    for (int i = 0; i < 2; ++i) AddPoint(i, QString("note %1").arg(i));
    m_pDock->m_fnAskNote = [](QString& text) {
        EXPECT_EQ(text, "note 1");
        text = "Vor dem Nachschärfen, ziemlich langer Text";
        return true;
    };
    m_pDock->noteButton(1)->click();
    EXPECT_EQ(HDRTimelineDockWidget::readCaption(folder(1)), "Vor dem Nachschärfen, ziemlich langer Text");
    EXPECT_EQ(m_pDock->note(1), "Vor dem Nachschärfen, ziemlich langer Text");
    EXPECT_EQ(m_pDock->frame(1)->title(), "Vor dem Nachschärfen, ...");
    EXPECT_TRUE(m_pDock->toolTipText(1).contains("Vor dem Nachsch"));
    EXPECT_FALSE(QFileInfo::exists(folder(1) + "/.datetime.ini.saving"));
    // Cancelled: nothing changes.
    m_pDock->m_fnAskNote = [](QString&) { return false; };
    m_pDock->noteButton(0)->click();
    EXPECT_EQ(HDRTimelineDockWidget::readCaption(folder(0)), "note 0");
}

// Opening a timeline of 50 undo points (a timed log line, not a pass condition).
TEST_F(TimelineDock, FiftyPointsOpenTimed) {
    std::vector<quint16> thumb(HDRTimelineDockWidget::kThumbBytes / 2, 20000);
    for (int i = 0; i < 50; ++i) {
        QDir().mkpath(folder(i));
        QFile dat(folder(i) + "/undo.dat");
        ASSERT_TRUE(dat.open(QIODevice::WriteOnly));
        dat.write(reinterpret_cast<const char*>(thumb.data()), HDRTimelineDockWidget::kThumbBytes);
        dat.close();
        ASSERT_TRUE(HDRTimelineDockWidget::writeCaption(folder(i), QString("Punkt %1").arg(i)));
    }
    m_pDock->show();
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(m_pDock->loadEntriesFromFolders(49), 49);
    QCoreApplication::processEvents();
    const qint64 ms = timer.elapsed();
    EXPECT_EQ(m_pDock->entryCount(), 50);
    std::cout << "[ timing ] timeline of 50 undo points opened in " << ms << " ms" << std::endl;
}
