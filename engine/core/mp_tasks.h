// Engine task queue: every multi-threaded routine cuts its image into bands and runs one job
// per band. The band runners (MP_RunBands, MP_RunBandsComplete, MP_RunOwnBands) run them on the
// engine's band pool together with the calling thread (core/mp_bandpool.h); single jobs started
// with MP_StartTask run on Qt's global thread pool, in one of 64 task groups.
#pragma once

#include "core/mp_params.h"
#include "core/mp_types.h"

class QRecursiveMutex;

struct TaskFuncParams {
    u32 xstart;
    u32 xend;
    u32 ystart;
    u32 yend;
    u32 jobindex;
    u32 jobcount;
    u64 spare1;
    u64 spare2;
    Params* params;
    void* context;
};

typedef void (*MP_TaskFunc)(TaskFuncParams job);

#define MP_MAX_TASKGROUPS 64
constexpr int MP_JobsPerThread = 1;

// Starts worker(copy of job) on the pool and keeps its future in group 0 (or `group`).
// While the abort flag is set nothing is started.
void MP_StartTask(MP_TaskFunc worker, const TaskFuncParams& job);
void MP_StartGroupTask(MP_TaskFunc worker, const TaskFuncParams& job, int group);
// Waits for every future of the group in submission order, then empties it (capacity stays).
void MP_WaitForAllTasks();
void MP_WaitForGroupTasks(int group);
// Capacity of a group's future list (grows by doubling from 256, never shrinks).
int MP_GetTaskGroupCapacity(int group);

// End row (exclusive) of job j (1-based, 1..N) of pass p (0..P-1) over H rows, computed in
// single precision: min(trunc(j*H/(N*P) + p*H/P), H); the last job of the last pass ends at H.
inline u32 MP_BandEnd(int j, int N, int p, int P, int H) {
    if (j >= N && p >= P - 1) return (u32)H;
    float e = (float)j * (float)H / (float)(N * P) + (float)p * (float)H / (float)P;
    int end = (int)e;
    if (end > H) end = H;
    if (end < 0) end = 0;
    return (u32)end;
}

// Passes of about 64 rows per thread: max(1, trunc(H / (64 * threads))).
int MP_PassesOf64Rows(int H);

// Runs `worker` over H rows in `passes` passes of MP_JobsPerThread * thread-count jobs, each job
// a copy of `templ` with its band in ystart/yend (jobindex/jobcount set too). Waits after every
// pass and reports the kernel progress window when `reportProgress` is set. Empty bands are not
// submitted; a band not started yet while the abort flag is set is left out. Returns MP_SUCCESS,
// or MP_ABORTED when the abort flag stopped it. The run waits for its own bands only: `group`
// no longer matters (tasks started in a group are waited for with MP_WaitForGroupTasks).
[[nodiscard]] int MP_RunBands(MP_TaskFunc worker, const TaskFuncParams& templ, int H, int passes = 1,
                int group = 0, bool reportProgress = true, int jobsPerPass = 0);

// One guard for whole engine operations when several threads reach the engine (batch, RAW
// preview, series workers): job contexts are global, so only one operation may run at a time.
// Every engine routine callable from outside takes it itself (MP_EngineGuard); the display
// routines need none (their state is per call), so showing a picture never waits for a run.
// Whoever holds it never waits for the GUI thread.
QRecursiveMutex& MP_EngineMutex();

// Holds the engine guard for its lifetime. Recursive: an engine routine calling another one
// takes it again.
class MP_EngineGuard {
public:
    MP_EngineGuard();
    ~MP_EngineGuard();
    MP_EngineGuard(const MP_EngineGuard&) = delete;
    MP_EngineGuard& operator=(const MP_EngineGuard&) = delete;
};

// True while the calling thread holds the guard through an MP_EngineGuard: such a thread must
// not wait for the GUI thread.
bool MP_EngineGuardHeldByThisThread();

// Runs `worker` over rows [0, H) in `jobs` bands on the band pool, waits for all of them and
// never skips a band. For routines that run without the engine guard (display conversions) and
// may run on several threads at once. jobs <= 0 means the thread count.
void MP_RunOwnBands(MP_TaskFunc worker, const TaskFuncParams& templ, int H, int jobs = 0);
