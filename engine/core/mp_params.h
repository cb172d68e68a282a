// The operator parameter record handed to every filter kernel, on the CPU and, as the same
// bytes, in a read-only OpenCL buffer. Its layout is a binary format shared with the kernel
// source: offsets are fixed and checked at compile time.
#pragma once

#include <cstddef>
#include <cstring>

#include "core/mp_types.h"

#define MP_MAX_PARAMETER 11
#define MP_MAX_PARAMETERSETS 256
#define MP_MAX_GEOMETRYSETS 32
#define MP_MAX_KERNEL_HEIGHT 500

struct Params {
    i32 loopstep;
    float lumr;
    float lumg;
    float lumb;
    float lummin;
    float lummax;
    float previewscalingfactor;
    float kernel_exponent;
    float anim_count;
    float videoposinseconds;
    float videodurationinseconds;
    float gpu_loopstep_mulitplier;
    float cpu_loopstep_mulitplier;
    float unit_kernel_multiplier;
    float tmedgeprotectexp;
    float tmedgeprotectmul;
    i32 panoramamode;
    i32 geometry_needed;
    i32 geometry_addidx[MP_MAX_GEOMETRYSETS];
    i32 geometry_addam;
    i32 geometry_subidx[MP_MAX_GEOMETRYSETS];
    i32 geometry_subam;
    i32 width;
    i32 height;
    i32 y_offset;
    float a[7];
    float b[7];
    float c[7];
    float d[7];
    float xp[7];
    float p[MP_MAX_PARAMETER][MP_MAX_PARAMETERSETS];
    i16 lx[2 * MP_MAX_KERNEL_HEIGHT + 1];
    i16 lx_max;
    i32 depthmapwidth;
    i32 depthmapheight;
    void* depthmap;
};

static_assert(sizeof(Params) == 13776, "Params must keep its binary size");
static_assert(offsetof(Params, lumr) == 4);
static_assert(offsetof(Params, previewscalingfactor) == 24);
static_assert(offsetof(Params, gpu_loopstep_mulitplier) == 44);
static_assert(offsetof(Params, panoramamode) == 64);
static_assert(offsetof(Params, geometry_needed) == 68);
static_assert(offsetof(Params, geometry_addidx) == 72);
static_assert(offsetof(Params, geometry_addam) == 200);
static_assert(offsetof(Params, geometry_subidx) == 204);
static_assert(offsetof(Params, geometry_subam) == 332);
static_assert(offsetof(Params, width) == 336);
static_assert(offsetof(Params, y_offset) == 344);
static_assert(offsetof(Params, a) == 348);
static_assert(offsetof(Params, b) == 376);
static_assert(offsetof(Params, c) == 404);
static_assert(offsetof(Params, d) == 432);
static_assert(offsetof(Params, xp) == 460);
static_assert(offsetof(Params, p) == 488);
static_assert(offsetof(Params, lx) == 11752);
static_assert(offsetof(Params, lx_max) == 13754);
static_assert(offsetof(Params, depthmapwidth) == 13756);
static_assert(offsetof(Params, depthmapheight) == 13760);
static_assert(offsetof(Params, depthmap) == 13768);

// Clears a record to zero (step 1 of filling a record for one kernel call).
inline void MP_ClearParams(Params* params) { std::memset(params, 0, sizeof(Params)); }

// Fills the caller's part of a record from the engine settings: loopstep, luminance weights,
// preview scaling factor and kernel exponent. The rest stays as it is.
void MP_FillParamsFromSettings(Params* params);

// Kernel-name comparison: `given` selects `literal` when the first strlen(given) characters are
// equal (case-sensitive), i.e. given equals literal or is a prefix of it. An empty name
// selects nothing.
inline bool MP_KernelNameSelects(const char* given, const char* literal) {
    if (!given || !literal || !*given) return false;
    return std::strncmp(given, literal, std::strlen(given)) == 0;
}

// Looks `given` up in a table of entries with a `const char* name` member: every entry is
// tested and the last match wins. Returns null when nothing matches.
template <typename Entry, size_t N>
const Entry* MP_FindKernelEntry(const Entry (&table)[N], const char* given) {
    const Entry* found = nullptr;
    for (size_t i = 0; i < N; ++i)
        if (MP_KernelNameSelects(given, table[i].name)) found = &table[i];
    return found;
}
template <typename Entry>
const Entry* MP_FindKernelEntry(const Entry* table, size_t count, const char* given) {
    const Entry* found = nullptr;
    for (size_t i = 0; i < count; ++i)
        if (MP_KernelNameSelects(given, table[i].name)) found = &table[i];
    return found;
}
