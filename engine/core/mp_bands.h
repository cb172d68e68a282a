// Band runner for routines that must finish once they have started writing their destination.
#pragma once

#include "core/mp_tasks.h"

// Runs `worker` over H rows like MP_RunBands (same split, one wait per pass, jobindex and
// jobcount set, empty bands skipped), but never leaves a band undone: a band that the queue
// did not start because the abort flag was raised is run on the calling thread after the
// wait. Used for the last stage of a routine, the one that writes its destination, so that
// the destination is either untouched or complete. jobsPerPass <= 0 means the thread count;
// at most 256 jobs per pass.
void MP_RunBandsComplete(MP_TaskFunc worker, const TaskFuncParams& templ, int H, int passes = 1,
                         int jobsPerPass = 0);

// Worker thread count (MP_UI_GetThreadCount) times MP_JobsPerThread, capped to 1..256.
int MP_BandJobs();

// Float to int with truncation toward zero, saturated to +-2^30; NaN gives 0. Used where a
// position or size from a caller becomes an index, so that no value leads to undefined
// behaviour.
inline int MP_SafeTrunc(float f) {
    if (!(f == f)) return 0;
    if (f >= 1073741824.0f) return 1073741824;
    if (f <= -1073741824.0f) return -1073741824;
    return (int)f;
}
