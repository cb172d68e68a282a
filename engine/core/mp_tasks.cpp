#include "core/mp_tasks.h"

#include <QFuture>
#include <QRecursiveMutex>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "core/mp_bandpool.h"
#include "core/mp_progress.h"
#include "core/mp_settings.h"

namespace {

constexpr size_t kInitialGroupCapacity = 256;

// Hand-over edges that the thread sanitizer can see (the pool's own locks live in a library it
// does not instrument): a release before a job is queued and an acquire when it starts, a
// release when it ends and an acquire after the wait. One atomic per group or call.
void runHandedOver(MP_TaskFunc worker, TaskFuncParams job, std::atomic<unsigned>* handOver) {
    handOver->load(std::memory_order_acquire);
    worker(job);
    handOver->fetch_add(1, std::memory_order_release);
}

// A group's future list is shared by every thread that starts or waits on the group (routines
// that run without the engine guard, such as the image-file conversions on loader threads, use
// group 0 too), so it is only touched under the group's lock. A waiter waits on copies of the
// futures outside the lock and then drops the finished ones: a future leaves the list only once
// it has finished, so no thread's wait returns before the jobs it started are done.
struct MP_TaskGroup {
    std::mutex lock;
    std::vector<QFuture<void>> futures;
    std::atomic<unsigned> handOver{0};
    MP_TaskGroup() { futures.reserve(kInitialGroupCapacity); }
    void append(QFuture<void>&& f) {
        std::lock_guard<std::mutex> hold(lock);
        if (futures.size() == futures.capacity()) futures.reserve(futures.capacity() * 2);
        futures.push_back(std::move(f));
    }
    void waitAll() {
        // A local list: waiting may run a queued job on this thread, and that job may wait on a
        // group itself.
        std::vector<QFuture<void>> waiting;
        {
            std::lock_guard<std::mutex> hold(lock);
            waiting.assign(futures.begin(), futures.end());
        }
        if (waiting.empty()) {
            handOver.load(std::memory_order_acquire);  // jobs another waiter saw finish
            return;
        }
        for (QFuture<void>& f : waiting) f.waitForFinished();
        handOver.load(std::memory_order_acquire);
        std::lock_guard<std::mutex> hold(lock);
        // Keeps the storage; futures started meanwhile by other threads stay listed.
        futures.erase(std::remove_if(futures.begin(), futures.end(),
                                     [](const QFuture<void>& f) { return f.isFinished(); }),
                      futures.end());
    }
    int capacity() {
        std::lock_guard<std::mutex> hold(lock);
        return (int)futures.capacity();
    }
};

MP_TaskGroup g_groups[MP_MAX_TASKGROUPS];

void startInGroup(MP_TaskFunc worker, const TaskFuncParams& job, int group) {
    if (!worker || group < 0 || group >= MP_MAX_TASKGROUPS) return;
    if (MP_UI_GetAbort()) return;
    TaskFuncParams copy = job;
    MP_TaskGroup& g = g_groups[group];
    g.handOver.fetch_add(1, std::memory_order_release);
    g.append(QtConcurrent::run(runHandedOver, worker, copy, &g.handOver));
}

}  // namespace

void MP_StartTask(MP_TaskFunc worker, const TaskFuncParams& job) { startInGroup(worker, job, 0); }
void MP_StartGroupTask(MP_TaskFunc worker, const TaskFuncParams& job, int group) {
    startInGroup(worker, job, group);
}
void MP_WaitForAllTasks() { g_groups[0].waitAll(); }
void MP_WaitForGroupTasks(int group) {
    if (group >= 0 && group < MP_MAX_TASKGROUPS) g_groups[group].waitAll();
}
int MP_GetTaskGroupCapacity(int group) {
    if (group < 0 || group >= MP_MAX_TASKGROUPS) return 0;
    return g_groups[group].capacity();
}

int MP_PassesOf64Rows(int H) { return std::max(1, H / (64 * MP_UI_GetThreadCount())); }

int MP_RunBands(MP_TaskFunc worker, const TaskFuncParams& templ, int H, int passes, int /*group*/,
                bool reportProgress, int jobsPerPass) {
    const int N = jobsPerPass > 0 ? jobsPerPass : MP_JobsPerThread * MP_UI_GetThreadCount();
    const int P = std::max(1, passes);
    MP_BandList bands(N);
    TaskFuncParams job = templ;
    job.jobcount = (u32)N;
    u32 ystart = 0;
    for (int p = 0; p < P; ++p) {
        if (MP_UI_GetAbort()) return MP_ABORTED;
        const int count = bands.fill(N, p, P, H, ystart);
        MP_RunBandList(worker, job, bands.data(), count, true);
        if (reportProgress && H > 0) MP_ReportKernelProgress((float)ystart / (float)H);
    }
    return MP_UI_GetAbort() ? MP_ABORTED : MP_SUCCESS;
}

QRecursiveMutex& MP_EngineMutex() {
    static QRecursiveMutex mutex;
    return mutex;
}

namespace {
thread_local int t_guardDepth = 0;
}

MP_EngineGuard::MP_EngineGuard() {
    MP_EngineMutex().lock();
    ++t_guardDepth;
}
MP_EngineGuard::~MP_EngineGuard() {
    --t_guardDepth;
    MP_EngineMutex().unlock();
}
bool MP_EngineGuardHeldByThisThread() { return t_guardDepth > 0; }

void MP_RunOwnBands(MP_TaskFunc worker, const TaskFuncParams& templ, int H, int jobs) {
    if (!worker || H <= 0) return;
    const int N = std::clamp(jobs > 0 ? jobs : MP_JobsPerThread * MP_UI_GetThreadCount(), 1, 256);
    MP_BandList bands(N);
    TaskFuncParams job = templ;
    job.jobcount = (u32)N;
    u32 ystart = 0;
    const int count = bands.fill(N, 0, 1, H, ystart);
    MP_RunBandList(worker, job, bands.data(), count, false);
}
