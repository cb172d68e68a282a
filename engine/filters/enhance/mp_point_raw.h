// Simple (unmixed) row worker of point filters whose fast path works on the raw 16-bit samples:
// Filter::fast(c, in, out) writes the three output samples of one pixel.
#pragma once

#include "filters/frame/mp_frame.h"

template <class Filter>
void MP_PointRawWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t n = (size_t)c.width * 3;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * n;
        u16* out = c.destination + (size_t)y * n;
        for (size_t i = 0; i < n; i += 3) Filter::fast(c, in + i, out + i);
    }
}
