/*
 * Turns reports from long operations into one weighted overall value and drives the window that
 * shows it. The free functions and the engine's sink end in handleMessage of the current progress
 * object, which sends queued signals to the window. That object is a thread whose run only times
 * the showing of the window and keeps the display open until finish and, after an error, the
 * user's continue. One object at a time is current; one made meanwhile stays passive. Steps have
 * to be registered before messages for them count.
 */
#include "progress.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutexLocker>
#include <QPushButton>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <iostream>

#include "core/mp_helpers.h"
#include "core/mp_progress.h"
#include "core/mp_settings.h"
#include "gui_services.h"
#include "gui_style.h"
#include "progress_window.h"

// Set by the constructor of the object that owns the window and cleared by its destructor; null
// makes the free reporting functions return without effect.
HDRProgressThread* g_pCurrentProgressThread = nullptr;
// Time of the last repaint request; being global, it limits the rate across successive progress
// objects too.
double g_dLastProgressRepaint = 0.0;

namespace {

// Indexed by step id. The weights are relative: step 34 with 4.0 moves the bar forty times as far
// as step 39 with 0.1.
constexpr float kStepWeights[48] = {
    1.0f, 1.0f, 1.0f, 0.5f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,   // 0..9
    1.0f, 1.0f, 0.5f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,   // 10..19
    1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,   // 20..29
    1.0f, 1.0f, 0.5f, 1.5f, 4.0f, 0.25f, 0.25f, 1.0f, 1.0f, 0.1f, // 30..39
    1.0f, 0.1f, 0.001f, 0.01f, 1.0f, 1.0f, 2.0f, 1.0f,            // 40..47
};

// Atomic because reports on worker threads read it through IsProgressDisplayOn.
std::atomic<ProgressDisplayQuery> g_displayQuery{nullptr};
std::function<void(const HDRProgressWindow&)> g_windowObserver;

// Receives the engine's progress calls. The empty text and kind 0 mean that it moves the bar
// without adding to the log.
void ProgressSink(int stepId, float value) {
    if (!IsProgressDisplayOn()) return;
    SendProgressMessage(stepId, QString(), 0, value);
}

// Queued signals copy their arguments by registered type, f32 under its own name as the signatures
// spell it. The static initializer makes this happen once, however many progress objects are
// built.
void RegisterProgressMetaTypes() {
    static const bool registered = [] {
        qRegisterMetaType<SMessage>("SMessage");
        qRegisterMetaType<f32>("f32");
        return true;
    }();
    (void)registered;
}

}  // namespace

// The cast turns a negative id into a huge unsigned number, so one comparison covers both ends: -1
// and 48 both give 1.0.
float GetStepWeight(int stepId) {
    if (unsigned(stepId) < 48u) return kStepWeights[stepId];
    return 1.0f;
}

void SetProgressDisplayQuery(ProgressDisplayQuery query) { g_displayQuery.store(query); }

void SetProgressWindowObserver(std::function<void(const HDRProgressWindow& window)> observer) {
    g_windowObserver = std::move(observer);
}

int GetProgressDisplayIndex() {
    const ProgressDisplayQuery query = g_displayQuery.load();
    return query ? query() : ePD_NO_OPTIONS_WINDOW;
}

// The negative indices, for no options window or no selector, count as on; only index 0 turns the
// display off.
bool IsProgressDisplayOn() { return GetProgressDisplayIndex() != 0; }

void InstallProgressSink() { MP_SetProgressSink(&ProgressSink); }

HDRProgressThread::HDRProgressThread(int stepCount, int showDelayMs) : QThread(nullptr) {
    m_bDisplayOn = IsProgressDisplayOn();
    if (!m_bDisplayOn) return;
    // With m_bDisplayOn false, this object makes no window, starts no thread, and its finish and
    // destructor return at once.
    if (g_pCurrentProgressThread) {
        // Another operation owns the window: this object stays passive.
        m_bDisplayOn = false;
        return;
    }
    InstallProgressSink();
    g_pCurrentProgressThread = this;
    m_iStepCount = stepCount;
    m_bStepsLocked = m_bFinished = m_bWaitForUser = false;
    m_iShowDelay = showDelayMs;
    // A selector at 1 or a missing selector gives 500 ms and 2 gives 1000 ms. Index 3, or no
    // options window, keeps the caller's delay.
    const int index = GetProgressDisplayIndex();
    if (index != ePD_NO_OPTIONS_WINDOW) {
        if (index == ePD_NO_SELECTOR || index == 1) m_iShowDelay = 500;
        else if (index == 2) m_iShowDelay = 1000;
    }

    m_pWindow = new HDRProgressWindow();
    m_pWindow->m_sTitle = QCoreApplication::translate("HDRProgressThread", "Fortschritt");
    m_pWindow->setWindowTitle(m_pWindow->m_sTitle);
    if (GUI::MainWindowServices()) {
        m_pWindow->setStyleSheet(GUI::StyleResolver().ResolveStyleTokens("QWidget { background-color: #STYLE_BACKGROUND; }"));
    }

    RegisterProgressMetaTypes();
    connect(this, &HDRProgressThread::showWindow, m_pWindow, &QWidget::show, Qt::QueuedConnection);
    connect(this, &HDRProgressThread::repaintWindow, m_pWindow, qOverload<>(&QWidget::update), Qt::QueuedConnection);
    connect(this, &HDRProgressThread::sendMessage, m_pWindow, &HDRProgressWindow::receiveMessage, Qt::QueuedConnection);
    connect(this, &HDRProgressThread::updateWindowTitle, m_pWindow, &HDRProgressWindow::updateWindowTitle,
            Qt::QueuedConnection);
    // The slot runs in the thread that created this object, not in run(), so that thread has to
    // process events for a click to arrive.
    connect(m_pWindow->m_pContinueButton, &QAbstractButton::clicked, this, &HDRProgressThread::continueClicked,
            Qt::QueuedConnection);

    // Without a delay the window appears before the work begins; user input stays queued so that
    // it cannot start something else from inside this constructor.
    if (m_iShowDelay == 0) {
        emit showWindow();
        emit repaintWindow();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    // Comes last because run reads the delay, the flags and the window set above.
    start();
}

// finish waits for the display thread to end, so nothing emits from it once the window is deleted.
// The current pointer is cleared first, which lets the next progress object take over.
HDRProgressThread::~HDRProgressThread() {
    if (!m_bDisplayOn || !isCurrent()) return;
    finish();
    g_pCurrentProgressThread = nullptr;
    QElapsedTimer timer;
    timer.start();
    delete m_pWindow;
    m_pWindow = nullptr;
    if (MP_UI_GetDebugOutput()) {
        std::cout << "ProgressBar->hide(): " << timer.nsecsElapsed() / 1000000.0 << " ms" << std::endl;
    }
}

bool HDRProgressThread::isCurrent() const { return g_pCurrentProgressThread == this; }

// A repeated id is ignored, which keeps its progress and stops its weight from counting twice.
void HDRProgressThread::addStep(int id) {
    QMutexLocker lock(&m_StepMutex);
    for (const SProgressStep& step : m_vSteps) {
        if (step.m_iId == id) return;
    }
    m_vSteps.append(SProgressStep{id, 0.0f});
}

// Takes no lock itself: the caller holds m_StepMutex, and the pointer is good only until m_vSteps
// changes, since an append may move the elements.
SProgressStep* HDRProgressThread::findStep(int id) {
    for (SProgressStep& step : m_vSteps) {
        if (step.m_iId == id) return &step;
    }
    return nullptr;
}

void HDRProgressThread::handleMessage(const SMessage& message) {
    {
        QMutexLocker lock(&m_StepMutex);
        SProgressStep* step = findStep(message.m_iId);
        // A message for an unregistered step is dropped whole, its text included.
        if (!step) return;
        // A text message carries -1 and leaves the step's progress alone; a lower value than
        // before is ignored, so the bar does not run backwards.
        if (message.m_fProgress >= 0.0f && message.m_fProgress >= step->m_fProgress) {
            step->m_fProgress = message.m_fProgress;
        }
        float weighted = 0.0f;
        float total = 0.0f;
        for (const SProgressStep& s : m_vSteps) {
            const float w = GetStepWeight(s.m_iId);
            weighted += w * s.m_fProgress;
            total += w;
        }
        // Announced steps not yet registered count with weight 1.0. With three steps announced,
        // step 34 at 0.5 and step 33 at 0 give 4.0 * 0.5 = 2.0 of 4.0 + 1.5 + 1.0 = 6.5, about
        // 0.31.
        for (int i = int(m_vSteps.size()); i < m_iStepCount; ++i) total += 1.0f;
        const float overall = std::clamp(weighted / std::max(0.001f, total), 0.0f, 1.0f);
        emit sendMessage(message, overall);

        if (MP_TimerElapsedMs(g_dLastProgressRepaint) >= double(MP_UI_GetProgressBarUpdateDelayTime())) {
            emit repaintWindow();
            g_dLastProgressRepaint = MP_TimerNow();
        }
    }
    // The window learns of it through the queued signals: no event loop runs from here, since
    // this is called from inside engine operations (and from their worker threads). Work on the
    // window's own thread keeps that thread busy until it ends, so there the window's own
    // events are delivered now, no other object's.
    // A text starts a stage and shows at once; progress alone at most once per repaint delay.
    if (m_pWindow && QThread::currentThread() == m_pWindow->thread() &&
        (!message.m_sText.isEmpty() || m_dLastWindowUpdate == 0.0 ||
         MP_TimerElapsedMs(m_dLastWindowUpdate) >= double(MP_UI_GetProgressBarUpdateDelayTime()))) {
        m_dLastWindowUpdate = MP_TimerNow();
        bringWindowUpToDate();
    }
}

void HDRProgressThread::bringWindowUpToDate() {
    // Restricting this to MetaCall events for the window delivers the queued signals and leaves
    // input and other objects' events waiting.
    QCoreApplication::sendPostedEvents(m_pWindow, QEvent::MetaCall);
    // repaint draws immediately, whereas update would wait for an event loop that the busy thread
    // is not running.
    if (m_pWindow->isVisible()) m_pWindow->repaint();
    if (g_windowObserver) g_windowObserver(*m_pWindow);
}

namespace {
// Hand-over edge the thread sanitizer can see (QThread::wait synchronises inside libQt6Core): a
// release when the display thread's run ends, an acquire after finish() waited for it.
std::atomic<unsigned> g_progressRunEnded{0};
}  // namespace

// runDisplay has several early returns; counting here covers them all.
void HDRProgressThread::run() {
    runDisplay();
    g_progressRunEnded.fetch_add(1, std::memory_order_release);
}

// Waits out the delay, shows the window and then holds the thread. An operation that finishes
// without an error within the delay, say 300 ms of 500, shows no window from here.
void HDRProgressThread::runDisplay() {
    if (!m_bDisplayOn || !g_pCurrentProgressThread) return;
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        if (m_bFinished && !m_bWaitForUser) return;
        // A finish wakes the wait early; one that came before the wait began is seen in the flag.
        m_WaitCondition.wait_for(lock, std::chrono::milliseconds(std::max(0, m_iShowDelay)),
                                 [this] { return m_bFinished; });
        if (m_bFinished && !m_bWaitForUser) return;
    }
    if (m_pWindow) emit showWindow();
    // The flags are checked again after each wake-up, so a spurious one or a timeout does not end
    // the display early.
    std::unique_lock<std::mutex> lock(m_Mutex);
    while (!m_bFinished) m_WaitCondition.wait_for(lock, std::chrono::milliseconds(250));
    while (m_bWaitForUser) m_WaitCondition.wait_for(lock, std::chrono::milliseconds(250));
}

// Touches the window directly and may process events, so it belongs on the window's thread. It
// returns once the display thread has ended.
void HDRProgressThread::finish() {
    if (!m_bDisplayOn || !isCurrent()) return;
    bool waitForUser = false;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_bFinished = true;
        // Kind 2 is an error; information and warnings let the window go without asking.
        if (m_pWindow && m_pWindow->m_iMaxKind >= 2) {
            m_pWindow->showErrorState();
            m_bWaitForUser = true;
        }
        waitForUser = m_bWaitForUser;
        m_WaitCondition.notify_all();
    }
    if (waitForUser && isRunning()) {
        // The user reads the log; the continue button's click arrives through this event loop.
        while (isRunning()) {
            {
                std::unique_lock<std::mutex> lock(m_Mutex);
                m_WaitCondition.wait_for(lock, std::chrono::milliseconds(50));
            }
            // Runs with m_Mutex released, because continueClicked locks it and would otherwise
            // deadlock on this same thread.
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
    }
    wait();
    g_progressRunEnded.load(std::memory_order_acquire);
}

// Clears the flag that keeps runDisplay in its last loop; the thread then ends, and with it the
// loop in finish.
void HDRProgressThread::continueClicked() {
    if (!m_bDisplayOn) return;
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_bWaitForUser = false;
    m_WaitCondition.notify_all();
}

void PostProgressMessage(int stepId, const QString& text, int kind) { SendProgressMessage(stepId, text, kind, -1.0f); }

// Calls handleMessage directly, so the weighing happens on the caller's thread.
void SendProgressMessage(int stepId, const QString& text, int kind, f32 progress) {
    if (!IsProgressDisplayOn() || !g_pCurrentProgressThread) return;
    SMessage message;
    message.m_iId = stepId;
    message.m_sText = text;
    message.m_iKind = kind;
    message.m_fProgress = progress;
    g_pCurrentProgressThread->handleMessage(message);
}

// The step that sets the lock is still registered; later calls are ignored until the object is
// gone, so a nested operation cannot add steps to the outer one's total.
void BeginProgressStep(int stepId, bool lockSteps) {
    if (!IsProgressDisplayOn() || !g_pCurrentProgressThread) return;
    if (g_pCurrentProgressThread->m_bStepsLocked) return;
    g_pCurrentProgressThread->addStep(stepId);
    g_pCurrentProgressThread->m_bStepsLocked = lockSteps;
}

void SetProgressTitle(const QString& title) {
    if (!IsProgressDisplayOn() || !g_pCurrentProgressThread) return;
    emit g_pCurrentProgressThread->updateWindowTitle(title);
    emit g_pCurrentProgressThread->repaintWindow();
}

// The object stays current until it is destroyed, so a progress object made before then is still
// passive.
void FinishProgress() {
    if (!IsProgressDisplayOn() || !g_pCurrentProgressThread) return;
    g_pCurrentProgressThread->finish();
}
