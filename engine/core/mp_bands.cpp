/*
 * Cuts H rows into passes of at most 256 bands and waits for each pass, leaving no band out when
 * the abort flag is set.
 */
#include "core/mp_bands.h"

#include <algorithm>

#include "core/mp_bandpool.h"
#include "core/mp_settings.h"

namespace {

constexpr int kMaxJobs = 256;

}  // namespace

int MP_BandJobs() { return std::clamp(MP_JobsPerThread * MP_UI_GetThreadCount(), 1, kMaxJobs); }

void MP_RunBandsComplete(MP_TaskFunc worker, const TaskFuncParams& templ, int H, int passes,
                         int jobsPerPass) {
    if (!worker || H <= 0) return;
    const int N = std::clamp(jobsPerPass > 0 ? jobsPerPass : MP_BandJobs(), 1, kMaxJobs);
    const int P = std::max(1, passes);
    MP_BandList bands(N);
    TaskFuncParams job = templ;
    job.jobcount = (u32)N;
    // Carried across passes: fill moves it to the last band's end, where the next pass begins.
    u32 ystart = 0;
    for (int p = 0; p < P; ++p) {
        const int count = bands.fill(N, p, P, H, ystart);
        MP_RunBandList(worker, job, bands.data(), count, false);
    }
}
