// The row worker of a filter with a sixteen-lane loop beside its plain one.
#pragma once

#include "core/mp_simd_level.h"
#include "framework/mp_frame.h"

// Rows(context, first row, end row) when AVX-512 is in use (processor and MP_SimdLevelLimit),
// else the plain worker; both give the same samples.
template <MP_TaskFunc Plain, void (*Rows)(const MP_FilterJobContext&, int, int)>
void MP_FrameWideRowWorker(TaskFuncParams job) {
    if (MP_SimdLevelInUse() != MP_SimdLevel::AVX512) {
        Plain(job);
        return;
    }
    Rows(*static_cast<const MP_FilterJobContext*>(job.context), (int)job.ystart, (int)job.yend);
}
