#include "core/mp_bands.h"

#include <algorithm>
#include <atomic>

#include "core/mp_settings.h"

namespace {

constexpr int kMaxJobs = 256;

struct CompleteContext {
    MP_TaskFunc inner;
    void* innerContext;
    std::atomic<unsigned char> done[kMaxJobs];
};

void completeWorker(TaskFuncParams job) {
    CompleteContext* c = static_cast<CompleteContext*>(job.context);
    job.context = c->innerContext;
    c->inner(job);
    c->done[job.jobindex].store(1, std::memory_order_release);
}

}  // namespace

int MP_BandJobs() { return std::clamp(MP_JobsPerThread * MP_UI_GetThreadCount(), 1, kMaxJobs); }

void MP_RunBandsComplete(MP_TaskFunc worker, const TaskFuncParams& templ, int H, int passes,
                         int jobsPerPass) {
    if (!worker || H <= 0) return;
    const int N = std::clamp(jobsPerPass > 0 ? jobsPerPass : MP_BandJobs(), 1, kMaxJobs);
    const int P = std::max(1, passes);
    CompleteContext ctx;
    ctx.inner = worker;
    ctx.innerContext = templ.context;
    TaskFuncParams job = templ;
    job.context = &ctx;
    job.ystart = 0;
    job.jobcount = (u32)N;
    u32 starts[kMaxJobs], ends[kMaxJobs];
    for (int p = 0; p < P; ++p) {
        for (int j = 0; j < N; ++j) ctx.done[j].store(0, std::memory_order_relaxed);
        for (int j = 1; j <= N; ++j) {
            job.yend = MP_BandEnd(j, N, p, P, H);
            job.jobindex = (u32)(j - 1);
            starts[j - 1] = job.ystart;
            ends[j - 1] = job.yend;
            if (job.yend > job.ystart) {
                MP_StartTask(completeWorker, job);
                job.ystart = job.yend;
            } else {
                ctx.done[j - 1].store(1, std::memory_order_relaxed);
            }
        }
        MP_WaitForAllTasks();
        for (int j = 0; j < N; ++j) {
            if (ctx.done[j].load(std::memory_order_acquire)) continue;
            TaskFuncParams own = templ;
            own.ystart = starts[j];
            own.yend = ends[j];
            own.jobindex = (u32)j;
            own.jobcount = (u32)N;
            worker(own);
        }
    }
}
