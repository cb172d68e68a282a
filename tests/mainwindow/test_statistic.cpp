// Usage counters: "statistic.ini", counting rules, damaged files, several counting threads, the
// report and its window.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QTextBrowser>
#include <QThread>
#include <QTimer>
#include <vector>

#include "mainwindow/hdr_main_window.h"
#include "mainwindow/hdr_statistic.h"
#include "mainwindow/hdr_statistic_window.h"
#include "mainwindow_test_env.h"
#include "mp_engine.h"

using namespace MainWindowTest;

namespace {

// The tests read and damage this file directly. SettingsFolder() has to end with a slash, because
// the name is appended as it stands.
QString StatisticFile() { return SettingsFolder() + "statistic.ini"; }

// HDRStatistic reads and writes its file as soon as it is constructed, so the settings folder is
// cleared before every test. A test that needs a prepared file writes it first, then constructs
// the object, then opens the file through a QSettings of its own to see what was written.
class StatisticTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearSettingsFolder();
        // mkpath creates missing parent folders too, and succeeds when the folder is already
        // there.
        QDir().mkpath(SettingsFolder());
    }
};

}  // namespace

TEST_F(StatisticTest, FirstStartWritesHeaderAndEveryCounter) {
    HDRStatistic statistic(SettingsFolder());
    // No counter has been touched yet, so it must be the constructor that wrote the file.
    ASSERT_TRUE(QFile::exists(StatisticFile()));
    QSettings file(StatisticFile(), QSettings::IniFormat);
    // Header keys and counters are counted together, so a new key of either kind changes this
    // number, here and in the test of the damaged file.
    EXPECT_EQ(file.allKeys().size(), 110);
    EXPECT_EQ(file.value("Title").toString(), "This values are generated for support and debug purposes.");
    EXPECT_EQ(file.value("VERSION_FAMILY").toString(), "Lumora quorvane");
    EXPECT_EQ(file.value("VERSION").toInt(), 300);
    EXPECT_EQ(file.value("VERSION_MAJOR").toInt(), 4);
    EXPECT_EQ(file.value("VERSION_MINOR").toInt(), 33);
    EXPECT_EQ(file.value("VERSION_BUILD").toInt(), 3822);
    EXPECT_EQ(file.value("m_iProgramStarted").toInt(), 0);
    EXPECT_EQ(file.value("m_iHDRstyleSaved").toInt(), 0);
}

TEST_F(StatisticTest, ReadsTheKeysItFindsAndKeepsForeignKeys) {
    // In an ini file QSettings maps the [General] section to keys without a group prefix, which is
    // why these lines are found under their bare names.
    WriteFile(StatisticFile(), "[General]\nm_iImagesSaved=7\nm_iAboutOpened=abc\nVERSION=1\nMyOwnKey=hello\n");
    HDRStatistic statistic(SettingsFolder());
    EXPECT_EQ(statistic.m_iImagesSaved, 7);
    EXPECT_EQ(statistic.m_iAboutOpened, 0);  // not an integer
    EXPECT_EQ(statistic.m_iProgramStarted, 0);
    QSettings file(StatisticFile(), QSettings::IniFormat);
    EXPECT_EQ(file.value("VERSION").toInt(), 300);  // the header is always rewritten
    EXPECT_EQ(file.value("MyOwnKey").toString(), "hello");
    // The prepared file had no such key, so the constructor must have added the missing counters
    // beside those it read.
    EXPECT_TRUE(file.contains("m_iPresetResorted"));
}

TEST_F(StatisticTest, CountingRules) {
    HDRStatistic statistic(SettingsFolder());
    // The steps run in this order on one object, and each expected value builds on the steps
    // before it: m_iUndoSaved goes from 0 to 2 and then, with -1, to 1.
    const struct {
        const char* name;
        int amount;
        int expected;
        bool writes;
    } steps[] = {
        {"m_iHighestPPCalcTime", 1500, 1500, true},
        {"m_iHighestPPCalcTime", 900, 1500, false},   // a maximum keeps the larger value
        {"m_iHighestPPCalcTime", 1500, 1500, false},  // equal is not larger
        {"m_iLargestImageLoaded", 24000000, 24000000, true},
        {"m_iSeriesHighestImageAmount", 3, 3, true},
        {"m_iUndoSaved", 2, 2, true},
        {"m_iUndoSaved", -1, 1, true},  // additive counters may go down
        {"m_iWindowsResetted", -1, -1, true},
    };
    for (const auto& step : steps) {
        // Without the file, its existence after Count() tells whether this very call wrote it. A
        // maximum that is not exceeded must leave the disk alone.
        QFile::remove(StatisticFile());
        statistic.Count(step.name, step.amount);
        EXPECT_EQ(statistic.Value(step.name), step.expected) << step.name << " " << step.amount;
        EXPECT_EQ(QFile::exists(StatisticFile()), step.writes) << step.name << " " << step.amount;
    }
    // Value() also answers -1 for a name it does not know, so the number in the file is what
    // proves that this counter really went below zero.
    EXPECT_EQ(QSettings(StatisticFile(), QSettings::IniFormat).value("m_iWindowsResetted").toInt(), -1);
}

TEST_F(StatisticTest, NamesThatAreNoCounterChangeNothing) {
    HDRStatistic statistic(SettingsFolder());
    statistic.Count("m_iProgramStarted", 1);
    // Names are compared exactly: wrong case, a missing prefix, an empty name, a header key and a
    // trailing space all have to be ignored. If one of them matched, the counter would read 6
    // instead of 1.
    for (const char* name : {"m_iprogramstarted", "ProgramStarted", "", "Title", "m_iProgramStarted "})
        statistic.Count(name, 5);
    EXPECT_EQ(statistic.m_iProgramStarted, 1);
    // -1 is the answer for a name that is no counter, even if the file has a key of that name.
    EXPECT_EQ(statistic.Value("Title"), -1);
    EXPECT_EQ(QSettings(StatisticFile(), QSettings::IniFormat).value("Title").toString(),
              "This values are generated for support and debug purposes.");
}

TEST_F(StatisticTest, CountersSaturateInsteadOfWrapping) {
    // Both values lie so close to the limits of int that a step of 5 crosses them: 2147483646 + 5
    // would be 2147483651, and -2147483647 - 5 would be -2147483652.
    WriteFile(StatisticFile(), "[General]\nm_iHelpOpened=2147483646\nm_iAboutOpened=-2147483647\n");
    HDRStatistic statistic(SettingsFolder());
    statistic.Count("m_iHelpOpened", 5);
    statistic.Count("m_iAboutOpened", -5);
    EXPECT_EQ(statistic.m_iHelpOpened, 2147483647);
    // The smallest int is written as a subtraction because 2147483648 does not fit an int as a
    // literal, and the minus sign is applied only afterwards.
    EXPECT_EQ(statistic.m_iAboutOpened, -2147483647 - 1);
}

TEST_F(StatisticTest, DamagedFileStartsFromZeroWithALogLineAndIsReplacedWhole) {
    // The section header lacks its closing bracket. The 41 looks usable, but it must not be
    // salvaged from a file that is damaged as a whole.
    WriteFile(StatisticFile(), QByteArray("[General\nm_iProgramStarted=41\n\x01\x02 garbage without equals\n"));
    // The capture has to exist before the constructor runs, because the message is printed while
    // the file is being read.
    CCoutCapture capture;
    HDRStatistic statistic(SettingsFolder());
    EXPECT_NE(capture.Text().find("statistic.ini unreadable"), std::string::npos) << capture.Text();
    EXPECT_EQ(statistic.m_iProgramStarted, 0);
    statistic.Count("m_iProgramStarted", 1);
    QSettings file(StatisticFile(), QSettings::IniFormat);
    EXPECT_EQ(file.status(), QSettings::NoError);
    EXPECT_EQ(file.allKeys().size(), 110);
    // One count on top of zero gives 1; a salvaged 41 would show up here as 42.
    EXPECT_EQ(file.value("m_iProgramStarted").toInt(), 1);
    EXPECT_FALSE(ReadFile(StatisticFile()).contains("garbage"));
}

TEST_F(StatisticTest, SeveralThreadsCountWithoutLosingCounts) {
    HDRStatistic statistic(SettingsFolder());
    constexpr int kThreads = 4;
    constexpr int kCounts = 40;
    std::vector<QThread*> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value because the loop changes it before the threads
        // run. The statistic is shared by reference, so it has to outlive all of them, which the
        // wait() calls below ensure.
        threads.push_back(QThread::create([&statistic, t] {
            for (int i = 0; i < kCounts; ++i) {
                statistic.Count("m_iImagesSaved", 1);
                // Each thread raises the maximum within its own range. The largest value comes
                // from the last thread: 3 * 1000 + 39 = 3039.
                statistic.Count("m_iHighestPPCalcTime", t * 1000 + i);
            }
        }));
    }
    for (QThread* thread : threads) thread->start();
    for (QThread* thread : threads) {
        // A QThread must not be deleted while it runs, and create() leaves the deletion to the
        // caller. After the last wait() the fields can be read without locking.
        thread->wait();
        delete thread;
    }
    EXPECT_EQ(statistic.m_iImagesSaved, kThreads * kCounts);
    EXPECT_EQ(statistic.m_iHighestPPCalcTime, (kThreads - 1) * 1000 + kCounts - 1);
    QSettings file(StatisticFile(), QSettings::IniFormat);
    // The file written last has to hold the full 160 as well. A thread that saved an older state
    // after a newer one would fail here, although the count in memory is right.
    EXPECT_EQ(file.value("m_iImagesSaved").toInt(), kThreads * kCounts);
}

TEST_F(StatisticTest, ReportShowsTheSelectionWithItsFormats) {
    HDRStatistic statistic(SettingsFolder());
    QString report = statistic.CreateReport();
    EXPECT_TRUE(report.startsWith("<center><font size=\"5\">")) << report.toStdString();
    EXPECT_TRUE(report.endsWith("</font></center>"));
    // The build number is padded to five digits, so 3822 appears as 03822.
    EXPECT_TRUE(report.contains(" - V4.33.03822 - Statistik<br/><br/></font><font size=\"4\">"));
    EXPECT_TRUE(report.contains("Programmstarts: 0<br/><br/><b>Laden & Speichern</b><br/><br/>"));
    // The number is set six characters wide after one blank: 0.00 follows three blanks, 24.00
    // below only two.
    EXPECT_TRUE(report.contains("Größte geladene Bilddatei (in Megapixel):   0.00<br/><br/>"));
    EXPECT_TRUE(report.contains("Aufwendigste Berechnung (in Sekunden): 0.00<br/>"));
    EXPECT_TRUE(report.contains("Addons entfernt: 0<br/><br/><br/>"));

    statistic.Count("m_iLargestImageLoaded", 24000000);
    // Times are counted in thousandths of a second and shown with two decimals, so 1234 becomes
    // 1.23.
    statistic.Count("m_iHighestPPCalcTime", 1234);
    // Saved and loaded points get different numbers, so that two swapped rows would be noticed.
    statistic.Count("m_iUndoSaved", 3);
    statistic.Count("m_iUndoLoaded", 5);
    statistic.Count("m_iSCPZoom100", 9);  // not part of the report
    report = statistic.CreateReport();
    EXPECT_TRUE(report.contains("(in Megapixel):  24.00<br/>"));
    EXPECT_TRUE(report.contains("(in Sekunden): 1.23<br/>"));
    EXPECT_TRUE(report.contains("Gesicherte Wiederherstellungspunkte: 3<br/>"));
    EXPECT_TRUE(report.contains("Geladene Wiederherstellungspunkte: 5<br/>"));
    // No counter shown in the report holds 9 at this point, so the text could only come from the
    // zoom counter.
    EXPECT_FALSE(report.contains(": 9<br/>"));
    EXPECT_EQ(report.count("<b>"), 4);
    // Heading, the start row with its empty line, four section titles, 46 rows and 19 empty lines.
    EXPECT_EQ(report.count("<br/>"), 2 + 2 + 4 * 2 + 46 + 19);
}

TEST_F(StatisticTest, WindowShowsAFreshReportEachTimeAndScalesWithTheScreen) {
    auto window = NewMainWindow();
    HDRStatisticWindow* statisticWindow = window->findChild<HDRStatisticWindow*>("statistic_window");
    ASSERT_NE(statisticWindow, nullptr);
    EXPECT_EQ(statisticWindow->objectName(), "statistic_window");
    EXPECT_EQ(statisticWindow->textBrowser()->size(), QSize(600, 600));
    EXPECT_EQ(statisticWindow->exitButton()->size(), QSize(76, 34));

    statisticWindow->show();
    // Creating the main window has already counted one program start.
    EXPECT_TRUE(statisticWindow->textBrowser()->toPlainText().contains("Programmstarts: 1"));
    statisticWindow->exitButton()->click();
    EXPECT_FALSE(statisticWindow->isVisible());
    // The count changes while the window is hidden, so the 2 can appear only if show() builds the
    // report again.
    window->usageStatistic()->Count("m_iProgramStarted", 1);
    statisticWindow->show();
    EXPECT_TRUE(statisticWindow->textBrowser()->toPlainText().contains("Programmstarts: 2"));
    statisticWindow->close();

    // The larger layout begins at a width of exactly 3840; 3839 still gets the small one.
    for (const auto& c : {std::pair{3840, QSize(800, 800)}, std::pair{3839, QSize(600, 600)}}) {
        MP_SetFixedSettings(4, c.first, 2160);
        // The sizes are checked without showing the window, so they are settled in the
        // constructor, and each width needs a new window.
        HDRStatisticWindow sized(window.get(), nullptr);
        EXPECT_EQ(sized.textBrowser()->size(), c.second) << c.first;
        EXPECT_EQ(sized.exitButton()->size(), c.first >= 3840 ? QSize(106, 42) : QSize(76, 34));
    }
    // The screen size is set outside the window objects and would otherwise carry over into the
    // tests that follow.
    MP_SetFixedSettings(4, 1920, 1080);
}
