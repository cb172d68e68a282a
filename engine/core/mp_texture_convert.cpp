/*
 * Cuts 16-bit RGB samples down to 8 bits by keeping the high byte. Both entry points make the same
 * checks and feed the same row worker through a context on the stack: one splits the rows into
 * bands under the engine mutex, the other calls the worker once for the whole height.
 */
#include "core/mp_texture_convert.h"

#include <QMutexLocker>
#include <QRecursiveMutex>
#include <algorithm>

#include "core/mp_settings.h"
#include "core/mp_tasks.h"

namespace {

struct SReduceJob {
    int width;
    int srcRowLength;
    const u16* src;
    u8* dst;
};

void reduceWorker(TaskFuncParams job) {
    const SReduceJob& r = *static_cast<const SReduceJob*>(job.context);
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = r.src + (size_t)y * (size_t)r.srcRowLength * 3;
        u8* out = r.dst + (size_t)y * (size_t)r.width * 3;
        // A plain shift, so 0xFFFF becomes 255 and 0x00FF becomes 0.
        for (int i = 0; i < r.width * 3; ++i) out[i] = (u8)(in[i] >> 8);
    }
}

}  // namespace

int MP_UI_RenderTextureToRGB24(int width, int height, int srcRowLength, int /*srcHeight*/, const u16* src, u8* dst) {
    if (!src || !dst) return MP_ZEROPOINTER;
    if (width < 1 || height < 1 || srcRowLength < width) return MP_NORESOLUTION;
    QMutexLocker lock(&MP_EngineMutex());
    const double pixels = (double)width * (double)height;
    const int cap = pixels < 250000.0 ? 8 : (pixels < 1000000.0 ? 16 : 32);
    // The height limit keeps jobs from outnumbering rows: a 400 x 4 image has a cap of 8 but gets
    // at most 4 jobs.
    const int jobs = std::max(1, std::min(cap, std::min(height, MP_UI_GetThreadCount())));
    SReduceJob context{width, srcRowLength, src, dst};
    TaskFuncParams templ{};
    templ.context = &context;
    return MP_RunBands(reduceWorker, templ, height, 1, 0, false, jobs);
}

int MP_ReduceTextureToRGB24(int width, int height, int srcRowLength, const u16* src, u8* dst) {
    if (!src || !dst) return MP_ZEROPOINTER;
    if (width < 1 || height < 1 || srcRowLength < width) return MP_NORESOLUTION;
    SReduceJob context{width, srcRowLength, src, dst};
    TaskFuncParams all{};
    all.context = &context;
    all.yend = (u32)height;
    all.jobcount = 1;
    reduceWorker(all);
    return MP_SUCCESS;
}
