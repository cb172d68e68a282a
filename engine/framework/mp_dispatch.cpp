#include "framework/mp_dispatch.h"
#include "core/mp_tasks.h"

#include <algorithm>
#include <cstring>

#include "core/mp_progress.h"
#include "core/mp_settings.h"

namespace {

// The table's indices ordered by name (byte order, ties in table order), built on first use. The
// names a given name selects (those that start with it) follow each other in this order, from the
// first name not below the given one.
struct KernelNameIndex {
    int order[MP_KERNEL_TABLE_SIZE];
    int count = 0;
    KernelNameIndex() {
        const MP_KernelEntry* table = MP_GetKernelTable();
        for (int i = 0; i < MP_KERNEL_TABLE_SIZE; ++i)
            if (table[i].name) order[count++] = i;
        std::sort(order, order + count, [table](int a, int b) {
            const int c = std::strcmp(table[a].name, table[b].name);
            return c < 0 || (c == 0 && a < b);
        });
    }
};

const KernelNameIndex& kernelNameIndex() {
    static const KernelNameIndex index;
    return index;
}

}  // namespace

int MP_SelectKernels(const char* kernelName, int* indices) {
    if (!kernelName || !*kernelName) return 0;
    const KernelNameIndex& index = kernelNameIndex();
    const MP_KernelEntry* table = MP_GetKernelTable();
    const int* end = index.order + index.count;
    const int* it = std::lower_bound(index.order, end, kernelName, [table](int i, const char* name) {
        return std::strcmp(table[i].name, name) < 0;
    });
    const size_t length = std::strlen(kernelName);
    int count = 0;
    for (; it != end && std::strncmp(kernelName, table[*it].name, length) == 0; ++it) indices[count++] = *it;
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
    if (count == 0) return MP_SUCCESS;
    if (width < 1 || height < 1) return MP_NORESOLUTION;
    const MP_KernelEntry* table = MP_GetKernelTable();
    int result = MP_SUCCESS;
    for (int k = 0; k < count; ++k) {
        if (MP_UI_GetAbort()) return MP_ABORTED;
        const MP_KernelEntry& entry = table[selected[k]];
        if (!entry.driver) {
            result = MP_UNKNOWNKERNEL;
            continue;
        }
        result = entry.driver(width, height, const_cast<u16*>(src), dst, srcBytesPerPixel, dstBytesPerPixel, params);
    }
    return result;
}
