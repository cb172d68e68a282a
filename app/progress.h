// Progress reporting of long operations: a scoped progress object (HDRProgressThread) with its
// registered, weighted steps, and the free functions through which the work reports texts and
// progress. The window itself (HDRProgressWindow) is only touched on the GUI thread, through
// queued signals; work that reports on the GUI thread itself has them delivered as it reports,
// so that the window shows its title, texts and progress while that thread is busy.
#pragma once

#include <QMetaType>
#include <QMutex>
#include <QString>
#include <QThread>
#include <QVector>
#include <condition_variable>
#include <functional>
#include <mutex>

// The program's name for the 32-bit float type in signal and slot signatures.
typedef float f32;

// One progress message.
struct SMessage {
    int m_iId = 0;           // step id
    QString m_sText;         // empty for pure progress updates
    int m_iKind = 0;         // 0 information, 1 warning, 2 error
    f32 m_fProgress = -1.0f; // the step's progress 0..1, or -1 without progress
};
Q_DECLARE_METATYPE(SMessage)

// One registered step; its progress only rises.
struct SProgressStep {
    int m_iId = 0;
    f32 m_fProgress = 0.0f;
};

class HDRProgressWindow;

class HDRProgressThread : public QThread {
    Q_OBJECT

public:
    HDRProgressThread(int stepCount, int showDelayMs);
    ~HDRProgressThread() override;

    void addStep(int id);
    SProgressStep* findStep(int id);
    // Weighs the message into the overall progress and forwards it to the window; runs on the
    // reporting thread.
    void handleMessage(const SMessage& message);
    // Ends the display; with an error in the log it waits for the user's continue.
    void finish();

    QVector<SProgressStep> m_vSteps;
    int m_iStepCount = 0;
    bool m_bStepsLocked = false;
    // Standard mutex and condition (not Qt's): the thread sanitizer sees their hand-overs.
    std::mutex m_Mutex;
    bool m_bFinished = false;
    bool m_bWaitForUser = false;
    int m_iShowDelay = 0;
    std::condition_variable m_WaitCondition;
    HDRProgressWindow* m_pWindow = nullptr;

signals:
    void showWindow();
    void repaintWindow();
    void sendMessage(SMessage message, f32 overallProgress);
    void updateWindowTitle(QString Title);

public slots:
    void continueClicked();

protected:
    void run() override;

private:
    bool isCurrent() const;
    void runDisplay();
    // On the window's thread: delivers the window's queued show, messages and title and paints it.
    void bringWindowUpToDate();

    bool m_bDisplayOn = false;  // the display setting when this object was made
    QMutex m_StepMutex;         // keeps the steps and the emitted overall progress in order
    double m_dLastWindowUpdate = 0.0;  // when bringWindowUpToDate last ran (window's thread only)
};

// Test seam: called with the window each time a report on the window's own thread brought it up
// to date (null: none).
void SetProgressWindowObserver(std::function<void(const HDRProgressWindow& window)> observer);

extern HDRProgressThread* g_pCurrentProgressThread;
extern double g_dLastProgressRepaint;

// The weight of a step id: fixed for 0..47, 1.0 for every other id.
float GetStepWeight(int stepId);

// The options window's progress display selector. The options window installs a query that
// returns the selector's index 0..3 ("never", "after 1/2 s", "after 1 s", "always"),
// ePD_NO_SELECTOR when it has no selector; without a query the options window does not exist.
enum EProgressDisplay { ePD_NO_OPTIONS_WINDOW = -2, ePD_NO_SELECTOR = -1 };
using ProgressDisplayQuery = int (*)();
void SetProgressDisplayQuery(ProgressDisplayQuery query);
int GetProgressDisplayIndex();
// Off exactly when the options window exists and its selector says "never".
bool IsProgressDisplayOn();

// Connects the engine's progress hook (ReportProgress, SetStepProgress) to the progress objects.
void InstallProgressSink();

// The progress interface of the work; each does nothing without a current progress object or
// with the display off. ReportProgress and SetStepProgress are the engine's (engine/mp_progress.h).
void PostProgressMessage(int stepId, const QString& text, int kind);
void SendProgressMessage(int stepId, const QString& text, int kind, f32 progress);
void BeginProgressStep(int stepId, bool lockSteps);
void SetProgressTitle(const QString& title);
void FinishProgress();
