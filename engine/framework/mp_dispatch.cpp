#include "framework/mp_dispatch.h"
#include "core/mp_tasks.h"

#include "core/mp_progress.h"
#include "core/mp_settings.h"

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

    const MP_KernelEntry* table = MP_GetKernelTable();
    int result = MP_SUCCESS;
    bool sizeChecked = false;
    for (int i = 0; i < MP_KERNEL_TABLE_SIZE; ++i) {
        if (!MP_KernelNameSelects(kernelName, table[i].name)) continue;
        if (!sizeChecked) {
            if (width < 1 || height < 1) return MP_NORESOLUTION;
            sizeChecked = true;
        }
        if (MP_UI_GetAbort()) return MP_ABORTED;
        if (!table[i].driver) {
            result = MP_UNKNOWNKERNEL;
            continue;
        }
        result = table[i].driver(width, height, const_cast<u16*>(src), dst, srcBytesPerPixel,
                                 dstBytesPerPixel, params);
    }
    return result;
}
