/*
 * Resolves a kernel name to table indices through a name index, then runs the matching drivers one
 * after another on the same pair of buffers.
 */
#include "framework/mp_dispatch.h"
#include "core/mp_tasks.h"

#include <algorithm>
#include <cstring>

#include "core/mp_progress.h"
#include "core/mp_settings.h"
#include "framework/mp_name_index.h"

namespace {

const MP_NameIndex& kernelNameIndex() {
    // C++ initialises a function-local static once, even when several threads make the first call
    // together.
    static const MP_NameIndex index(MP_KERNEL_TABLE_SIZE, [](size_t i) { return MP_GetKernelTable()[i].name; });
    return index;
}

}  // namespace

int MP_SelectKernels(const char* kernelName, int* indices) {
    int count = 0;
    kernelNameIndex().forEach(kernelName, [&](int i) { indices[count++] = i; });
    // Ascending indices give table order, on which both the run order and the returned result
    // depend.
    std::sort(indices, indices + count);
    return count;
}

int MP_ExecuteKernelCPU(const char* kernelName, int width, int height, const u16* src, u16* dst,
                        int srcBytesPerPixel, int dstBytesPerPixel, Params* params, int progressId,
                        float progressOffset, float progressScale) {
    MP_EngineGuard guard;
    MP_KernelProgressId = progressId;
    MP_KernelProgressOffset = progressOffset;
    MP_KernelProgressScale = progressScale;

    if (!src || !dst) return MP_ZEROPOINTER;
    // An empty name would select every entry by the prefix rule; it runs nothing.
    if (!kernelName || !*kernelName) return MP_UNKNOWNKERNEL;

    int selected[MP_KERNEL_TABLE_SIZE];
    const int count = MP_SelectKernels(kernelName, selected);
    // Tested before the size, so an unmatched name succeeds even with width 0.
    if (count == 0) return MP_SUCCESS;
    if (width < 1 || height < 1) return MP_NORESOLUTION;
    const MP_KernelEntry* table = MP_GetKernelTable();
    int result = MP_SUCCESS;
    for (int k = 0; k < count; ++k) {
        // An abort here keeps what earlier drivers wrote to dst.
        if (MP_UI_GetAbort()) return MP_ABORTED;
        const MP_KernelEntry& entry = table[selected[k]];
        if (!entry.driver) {
            result = MP_UNKNOWNKERNEL;
            continue;
        }
        // Each driver gets the caller's src, so effects build on each other when src and dst are
        // the same buffer.
        result = entry.driver(width, height, const_cast<u16*>(src), dst, srcBytesPerPixel, dstBytesPerPixel, params);
    }
    return result;
}
