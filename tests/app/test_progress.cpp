/*
 * Checks how progress reported by working code becomes an overall value and what the progress
 * window does with it. Tests either create an HDRProgressThread and report to it through free
 * functions such as BeginProgressStep and SetStepProgress, or feed an HDRProgressWindow directly.
 * Results are read from the sendMessage signal, from the object's members or from the window's
 * widgets. The current progress object, the display query, the engine settings and the remembered
 * window rectangles are global, so the fixture resets them or checks them around each test.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMutex>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <memory>

#include "app/progress.h"
#include "app/progress_window.h"
#include "app_test_env.h"
#include "core/mp_progress.h"
#include "core/mp_settings.h"

namespace {

// DisplayIndex() reads this at call time, so UseDisplaySetting can change the answer between two
// progress objects of one test.
int g_displayIndex = ePD_NO_OPTIONS_WINDOW;
int DisplayIndex() { return g_displayIndex; }

// Runs the event loop by hand, so that timers and queued signals are delivered while the test
// pretends to work. processEvents returns as soon as nothing is pending; the 5 ms sleep keeps the
// loop from spinning.
void ProcessEventsFor(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
}

// Records the overall progress values a progress object sends to its window.
struct OverallRecorder {
    explicit OverallRecorder(HDRProgressThread& progress) {
        // With a direct connection the lambda runs inside the emitting call and in its thread.
        // Values are therefore complete without an event loop pass, and the lock covers emission
        // from another thread.
        QObject::connect(&progress, &HDRProgressThread::sendMessage, &progress,
                         [this](SMessage message, f32 overall) {
                             QMutexLocker lock(&mutex);
                             values.append(overall);
                             texts.append(message.m_sText);
                         },
                         Qt::DirectConnection);
    }
    QVector<float> Values() {
        QMutexLocker lock(&mutex);
        return values;
    }
    QMutex mutex;
    QVector<float> values;
    QStringList texts;
};

class Progress : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(TestApplication(), nullptr);
        g_displayIndex = ePD_NO_OPTIONS_WINDOW;
        SetProgressDisplayQuery(nullptr);
        MP_SetFixedSettings(4, 1920, 1080);
        // A position kept from an earlier test would otherwise decide where the next window opens.
        g_ProgressWindowInitialRect = g_ProgressWindowUserRect = QRect(-1, -1, -1, -1);
    }
    void TearDown() override {
        SetProgressDisplayQuery(nullptr);
        // Objects local to a test body are destroyed before TearDown, so a pointer left here means
        // a destructor did not deregister its object.
        EXPECT_EQ(g_pCurrentProgressThread, nullptr);
    }
    void UseDisplaySetting(int index) {
        g_displayIndex = index;
        SetProgressDisplayQuery(&DisplayIndex);
    }
};

}  // namespace

TEST_F(Progress, StepWeights) {
    const struct {
        int id;
        float weight;
    } cases[] = {{0, 1.0f}, {3, 0.5f}, {12, 0.5f}, {33, 1.5f}, {34, 4.0f}, {35, 0.25f},
                 {42, 0.001f}, {43, 0.01f}, {46, 2.0f}, {47, 1.0f}, {48, 1.0f}, {-1, 1.0f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(GetStepWeight(c.id), c.weight) << c.id;
}

// Overall progress is the finished weight divided by the weight of all registered steps, plus 1
// for each expected step not yet registered. With steps 3 (0.5) and 5 (1.0) and three expected,
// finishing step 3 gives 0.5 / (1.5 + 1) = 0.2. In the last case more steps are registered than
// expected; nothing is subtracted and the result is 1 / 2.
TEST_F(Progress, OverallProgressWeighsStepsAndCountsMissingOnes) {
    const struct {
        int expected;
        QVector<int> steps;
        int finishedStep;
        float overall;
    } cases[] = {{2, {3, 5}, 3, 1.0f / 3.0f}, {3, {3, 5}, 3, 0.2f}, {4, {5}, 5, 0.25f}, {1, {5, 48}, 48, 0.5f}};
    for (const auto& c : cases) {
        HDRProgressThread progress(c.expected, 60000);
        OverallRecorder recorder(progress);
        for (int id : c.steps) BeginProgressStep(id, false);
        SetStepProgress(c.finishedStep, 1.0f);
        // A single value also shows that BeginProgressStep sends no message of its own.
        ASSERT_EQ(recorder.Values().size(), 1);
        EXPECT_NEAR(recorder.Values().last(), c.overall, 1e-6f);
    }
}

TEST_F(Progress, StepProgressOnlyRisesAndUnregisteredStepsAreDropped) {
    HDRProgressThread progress(1, 60000);
    OverallRecorder recorder(progress);
    BeginProgressStep(5, false);
    SetStepProgress(5, 0.6f);
    SetStepProgress(5, 0.3f);
    PostProgressMessage(5, "text", 0);
    SetStepProgress(7, 1.0f);            // not registered
    PostProgressMessage(7, "hidden", 0);  // not registered
    ReportProgress(-1, 0.9f);             // moves only the engine's own value
    // The lower value 0.3 still sends a message, but with the 0.6 already reached; the text
    // message repeats it as well. Step 7 and id -1 add no entry.
    EXPECT_EQ(recorder.Values(), QVector<float>({0.6f, 0.6f, 0.6f}));
    EXPECT_EQ(recorder.texts, QStringList({"", "", "text"}));
    EXPECT_FLOAT_EQ(progress.findStep(5)->m_fProgress, 0.6f);
}

// Once step 11 is begun as locked, beginning step 5 registers nothing, and beginning 11 again
// makes no second entry.
TEST_F(Progress, LockedStepsKeepNestedStepsOut) {
    HDRProgressThread progress(1, 60000);
    BeginProgressStep(11, true);
    BeginProgressStep(5, false);
    BeginProgressStep(11, true);
    ASSERT_EQ(progress.m_vSteps.size(), 1);
    EXPECT_EQ(progress.m_vSteps[0].m_iId, 11);
}

// While one object is current, a second gets neither window nor thread, even with delay 0.
// Finishing and destroying it must leave the outer object current and unfinished.
TEST_F(Progress, ASecondObjectStaysPassive) {
    HDRProgressThread current(1, 60000);
    {
        HDRProgressThread nested(3, 0);
        EXPECT_EQ(nested.m_pWindow, nullptr);
        EXPECT_FALSE(nested.isRunning());
        EXPECT_EQ(g_pCurrentProgressThread, &current);
        nested.finish();
    }
    EXPECT_EQ(g_pCurrentProgressThread, &current);
    EXPECT_NE(current.m_pWindow, nullptr);
    EXPECT_FALSE(current.m_bFinished);
}

TEST_F(Progress, DisplayOffCreatesNothingButTheEngineValueMoves) {
    UseDisplaySetting(0);
    // The engine's value is global and may hold progress from an earlier test.
    MP_UI_ResetProgress();
    HDRProgressThread progress(1, 0);
    EXPECT_EQ(progress.m_pWindow, nullptr);
    EXPECT_FALSE(progress.isRunning());
    EXPECT_EQ(g_pCurrentProgressThread, nullptr);
    ReportProgress(1, 0.4f);
    EXPECT_FLOAT_EQ(MP_GetProgress(), 0.4f);
}

// A caller delay of 0 stays 0 for ePD_NO_OPTIONS_WINDOW, but becomes 500 for ePD_NO_SELECTOR and
// index 1, and 1000 for index 2. At index 3 the caller's 250 is kept.
TEST_F(Progress, ShowDelayFollowsTheDisplaySetting) {
    const struct {
        int index;
        int callerDelay;
        int delay;
    } cases[] = {{ePD_NO_OPTIONS_WINDOW, 0, 0}, {ePD_NO_SELECTOR, 0, 500}, {1, 0, 500}, {2, 0, 1000}, {3, 250, 250}};
    for (const auto& c : cases) {
        UseDisplaySetting(c.index);
        HDRProgressThread progress(1, c.callerDelay);
        EXPECT_EQ(progress.m_iShowDelay, c.delay) << c.index;
    }
}

TEST_F(Progress, DelayZeroShowsTheWindowBeforeTheWork) {
    UseDisplaySetting(3);
    HDRProgressThread progress(1, 0);
    ASSERT_NE(progress.m_pWindow, nullptr);
    EXPECT_TRUE(progress.m_pWindow->isVisible());
    EXPECT_EQ(progress.m_pWindow->windowTitle(), "Fortschritt");
    SetProgressTitle("Bilder laden");
    QCoreApplication::processEvents();
    EXPECT_EQ(progress.m_pWindow->windowTitle(), "Fortschritt Bilder laden");
}

TEST_F(Progress, WorkShorterThanTheDelayShowsNothingLongerWorkShowsTheWindow) {
    for (const int workMs : {50, 500}) {
        std::atomic<int> shown{0};
        {
            HDRProgressThread progress(1, 200);
            QObject::connect(&progress, &HDRProgressThread::showWindow, &progress, [&] { ++shown; },
                             Qt::DirectConnection);
            ProcessEventsFor(workMs);
            if (workMs > 200) {
                EXPECT_TRUE(progress.m_pWindow->isVisible());
            }
        }
        // Counted after the progress object is gone, so a window shown late, during destruction,
        // would be noticed too.
        EXPECT_EQ(shown.load(), workMs > 200 ? 1 : 0) << workMs;
    }
}

TEST_F(Progress, AnErrorKeepsTheWindowUntilTheUserContinues) {
    bool clicked = false;
    bool errorStateShown = false;
    {
        auto progress = std::make_unique<HDRProgressThread>(1, 60000);
        BeginProgressStep(1, false);
        PostProgressMessage(1, "bad.tif: Datei ist kein Bild", 2);
        QCoreApplication::processEvents();
        HDRProgressWindow* window = progress->m_pWindow;
        // The click has to be scheduled beforehand, because reset() blocks until it comes; the
        // timer fires in the event loop that runs during the destruction. Widget states are stored
        // in a flag here since the window must not be touched after reset().
        QTimer::singleShot(300, [&] {
            errorStateShown = window->m_pContinueButton->isVisible() && window->m_pLog->isVisible() &&
                              !window->m_pWaitIcon->isVisible();
            clicked = true;
            window->m_pContinueButton->click();
        });
        progress.reset();  // returns only after the continue click
        EXPECT_TRUE(clicked);
    }
    EXPECT_TRUE(errorStateShown);
}

// The larger sizes begin at exactly 3840 pixels. The width is set before each window is built.
TEST_F(Progress, WindowSizesFollowTheScreenWidth) {
    const struct {
        int screenWidth;
        QSize bar;
        int button;
        int log;
    } cases[] = {{3839, QSize(400, 24), 34, 200}, {3840, QSize(600, 32), 42, 300}};
    for (const auto& c : cases) {
        MP_SetFixedSettings(4, c.screenWidth, 2160);
        HDRProgressWindow window;
        EXPECT_EQ(window.m_pProgressBar->size(), c.bar);
        EXPECT_EQ(window.m_pContinueButton->size(), QSize(c.button, c.button));
        EXPECT_EQ(window.m_pStopButton->size(), QSize(c.button, c.button));
        EXPECT_EQ(window.m_pWaitIcon->size(), QSize(c.button, c.button));
        EXPECT_EQ(window.m_pLog->height(), c.log);
        EXPECT_EQ(window.windowModality(), Qt::ApplicationModal);
    }
}

TEST_F(Progress, WindowMessages) {
    HDRProgressWindow window;
    SMessage message;
    message.m_iId = 1;
    window.receiveMessage(message, 0.999f);
    // The percentage is cut off, not rounded: 0.999 gives 99, so the bar reads 100 only at
    // completion.
    EXPECT_EQ(window.m_pProgressBar->value(), 99);
    window.receiveMessage(message, 0.0f);  // no progress: the bar stays
    EXPECT_EQ(window.m_pProgressBar->value(), 99);
    window.receiveMessage(message, 1.0f);
    EXPECT_EQ(window.m_pProgressBar->value(), 100);

    message.m_sText = "Achtung";
    message.m_iKind = 1;
    window.receiveMessage(message, 1.0f);
    message.m_sText = "Info";
    message.m_iKind = 0;
    window.receiveMessage(message, 1.0f);
    // The highest kind seen is kept; the later message of kind 0 does not lower it.
    EXPECT_EQ(window.m_iMaxKind, 1u);
    EXPECT_TRUE(window.m_pLog->toPlainText().contains("Achtung\nInfo"));
    EXPECT_FALSE(window.m_pLog->isVisible());
}

TEST_F(Progress, WindowIgnoresCloseRequestsAndShowsTheStopButton) {
    HDRProgressWindow window;
    window.show();
    // close() returns false when the window ignores the close event.
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    QPushButton* stop = window.showStopButton(true);
    EXPECT_EQ(stop, window.m_pStopButton);
    EXPECT_TRUE(stop->isVisible() && stop->isEnabled());
    EXPECT_TRUE(window.m_pLog->isVisible());
    EXPECT_FALSE(window.m_pWaitIcon->isVisible());
    EXPECT_FALSE(window.m_pContinueButton->isVisible());
}

TEST_F(Progress, AWindowDraggedByTheUserReopensThere) {
    QPoint first;
    {
        HDRProgressWindow window;
        window.show();
        QCoreApplication::processEvents();
        first = window.pos();
        window.move(first + QPoint(40, 25));
        // Delivers the move before the window is destroyed, so that the new position can be
        // remembered. The next window has it straight from construction, without being shown.
        QCoreApplication::processEvents();
    }
    HDRProgressWindow next;
    EXPECT_EQ(next.pos(), first + QPoint(40, 25));
}
