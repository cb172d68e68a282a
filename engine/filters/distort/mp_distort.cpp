// Sine table of the distortions and of the filter families that share it.
#include "filters/distort/mp_distort.h"

#include <algorithm>
#include <cmath>

#include "core/mp_settings.h"

void MP_RotateSineTableWorker(TaskFuncParams job) {
    for (u32 i = job.ystart; i < job.yend; ++i) MP_ValueTable[i] = sinf((float)i * 9.5875264e-5f);
}

int MP_FillSineTable(MP_TaskFunc worker, int jobs) {
    TaskFuncParams t{};
    const int n = jobs > 0 ? jobs : std::max(1, MP_UI_GetThreadCount());
    return MP_RunBands(worker, t, 65536, 1, 0, false, n);
}
