#include "core/mp_tasks.h"

#include <QFuture>
#include <QRecursiveMutex>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <vector>

#include "core/mp_progress.h"
#include "core/mp_settings.h"

namespace {

constexpr size_t kInitialGroupCapacity = 256;

struct MP_TaskGroup {
    std::vector<QFuture<void>> futures;
    MP_TaskGroup() { futures.reserve(kInitialGroupCapacity); }
    void append(QFuture<void>&& f) {
        if (futures.size() == futures.capacity()) futures.reserve(futures.capacity() * 2);
        futures.push_back(std::move(f));
    }
    void waitAll() {
        for (QFuture<void>& f : futures) f.waitForFinished();
        futures.clear();  // keeps the storage
    }
};

MP_TaskGroup g_groups[MP_MAX_TASKGROUPS];

void startInGroup(MP_TaskFunc worker, const TaskFuncParams& job, int group) {
    if (!worker || group < 0 || group >= MP_MAX_TASKGROUPS) return;
    if (MP_UI_GetAbort()) return;
    TaskFuncParams copy = job;
    g_groups[group].append(QtConcurrent::run(worker, copy));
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
    return (int)g_groups[group].futures.capacity();
}

int MP_PassesOf64Rows(int H) { return std::max(1, H / (64 * MP_UI_GetThreadCount())); }

int MP_RunBands(MP_TaskFunc worker, const TaskFuncParams& templ, int H, int passes, int group,
                bool reportProgress, int jobsPerPass) {
    const int N = jobsPerPass > 0 ? jobsPerPass : MP_JobsPerThread * MP_UI_GetThreadCount();
    const int P = std::max(1, passes);
    TaskFuncParams job = templ;
    job.ystart = 0;
    job.jobcount = (u32)N;
    for (int p = 0; p < P; ++p) {
        if (MP_UI_GetAbort()) return MP_ABORTED;
        for (int j = 1; j <= N; ++j) {
            job.yend = MP_BandEnd(j, N, p, P, H);
            job.jobindex = (u32)(j - 1);
            if (job.yend > job.ystart) {
                MP_StartGroupTask(worker, job, group);
                job.ystart = job.yend;
            }
        }
        MP_WaitForGroupTasks(group);
        if (reportProgress && H > 0) MP_ReportKernelProgress((float)job.ystart / (float)H);
    }
    return MP_UI_GetAbort() ? MP_ABORTED : MP_SUCCESS;
}

QRecursiveMutex& MP_EngineMutex() {
    static QRecursiveMutex mutex;
    return mutex;
}
