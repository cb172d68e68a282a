// Shared pieces of the neighbourhood filters (erosion, dilation, Doppler, artefact reduction,
// dithering): the finer row passes of the filters whose pixels cost many samples, and the
// blending step of their full workers.
#pragma once

#include <algorithm>

#include "core/mp_settings.h"
#include "filters/frame/mp_frame.h"

// Row passes of T x 16 rows each (max(trunc(H / (T x 16)), 1) passes of T bands; empty bands
// are not submitted). onPass(k, end) runs after pass k has finished, end being the last band
// end; MP_ABORTED when the abort flag stops the passes, else MP_SUCCESS.
template <class OnPass>
[[nodiscard]] int MP_NbRowPasses16(MP_TaskFunc worker, Params* params, int height, OnPass onPass) {
    const int T = std::max(1, MP_UI_GetThreadCount());
    const int P = std::max((int)((float)height / (float)(T * 16)), 1);
    TaskFuncParams job{};
    job.params = params;
    job.context = &MP_JobContext;
    job.jobcount = (u32)T;
    job.ystart = 0;
    for (int k = 0; k < P; ++k) {
        if (MP_UI_GetAbort()) return MP_ABORTED;
        for (int i = 1; i <= T; ++i) {
            job.yend = MP_BandEnd(i, T, k, P, height);
            job.jobindex = (u32)(i - 1);
            if (job.yend > job.ystart) {
                MP_StartTask(worker, job);
                job.ystart = job.yend;
            }
        }
        MP_WaitForAllTasks();
        onPass(k, (int)job.ystart);
    }
    return MP_UI_GetAbort() ? MP_ABORTED : MP_SUCCESS;
}

// The frame's blending steps for an effect colour e (0..1) over the source s with region
// weight w > 0: blend mode and opacity with s as base, clamp, region mix; returns the samples.
inline void MP_NbBlendStore(const float s[3], float e[3], float w, const MP_FilterJobContext& c, u16* out) {
    MP_FrameFinalMix(s, e, 1.0f, w, c);
    out[0] = MP_FrameToSample(e[0]);
    out[1] = MP_FrameToSample(e[1]);
    out[2] = MP_FrameToSample(e[2]);
}
