// CPU kernel dispatcher: runs a filter's CPU driver by its kernel name.
#pragma once

#include "core/mp_params.h"
#include "core/mp_types.h"

// A filter driver: (width, height, source RGB48, destination RGB48, source bytes per pixel,
// destination bytes per pixel, Params*) -> engine return code. Source and destination may be the
// same buffer; width and height are at least 1.
typedef int (*MP_FilterDriver)(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                               int dstBytesPerPixel, Params* params);

struct MP_KernelEntry {
    const char* name;
    MP_FilterDriver driver;  // null while the family has not built it
};

#define MP_KERNEL_TABLE_SIZE 328

// The fixed table of all kernels (MP_KERNEL_TABLE_SIZE entries, in dispatch order).
const MP_KernelEntry* MP_GetKernelTable();

// Writes the table indices of the entries that `kernelName` selects (equal or prefix, as
// MP_KernelNameSelects) to `indices` (room for MP_KERNEL_TABLE_SIZE), in table order, and returns
// their count; a null or empty name selects none. The name index is built once, on first use.
int MP_SelectKernels(const char* kernelName, int* indices);

// Stores the progress window, then runs the driver of every table entry that `kernelName` selects
// (equal or prefix), in table order, on the same buffers; returns the last driver's result.
// A name that selects no entry runs nothing and returns MP_SUCCESS. Errors: MP_ZEROPOINTER for a
// null source or destination, MP_UNKNOWNKERNEL for a null or empty name or a selected entry
// without a driver, MP_NORESOLUTION for a width or height below 1, MP_ABORTED when the abort flag
// is set before a driver starts.
[[nodiscard]] int MP_ExecuteKernelCPU(const char* kernelName, int width, int height, const u16* src, u16* dst,
                        int srcBytesPerPixel, int dstBytesPerPixel, Params* params, int progressId,
                        float progressOffset, float progressScale);
