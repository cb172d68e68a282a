/*
 * Fills two lookup tables, turns a stencil mode number into four shape values and frees shared
 * work buffers. Its results live in the global variables below, so the fill functions have to run
 * before the tables are read. The HSV table is computed in planes on the worker pool, the normal
 * table in one loop on the calling thread. No function here takes a lock or allocates the buffers;
 * they are released with std::free, so they must come from the malloc family.
 */
#include "services/mp_module_services.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/mp_bands.h"
#include "core/mp_helpers.h"
#include "core/mp_settings.h"

// Cell (r, g, b) starts at ((r x STEPS + g) x STEPS + b) x 3, blue fastest.
u16 MP_HSVTable[MP_HSVTABLE_STEPS * MP_HSVTABLE_STEPS * MP_HSVTABLE_STEPS * 3];
u32 MP_NormalTable[32 * 32 * 32];
int MP_StencilCircles = 5;
float MP_StencilInnerFactor = 0.75f;
float MP_StencilOuterFactor = 1.0f;
float MP_StencilDensity = 0.25f;
void* MP_AutoAdaptBuffers[2] = {nullptr, nullptr};
u64 MP_AutoAdaptBufferSize = 0;
u16* MP_CreateMaskBuffer = nullptr;
int MP_CreateMaskBufferWidth = 0;
// Height -1 together with width 0 stands for no buffer; MP_UI_ReleaseCreateMaskBuffer restores
// both.
int MP_CreateMaskBufferHeight = -1;

namespace {

// Red planes ystart..yend of the HSV grid.
void hsvPlaneWorker(TaskFuncParams job) {
    const float step = 0.007874016f;  // 1 / 127
    for (u32 r = job.ystart; r < job.yend; ++r) {
        // Planes don't overlap, so bands need no locking.
        u16* cell = MP_HSVTable + (size_t)r * MP_HSVTABLE_STEPS * MP_HSVTABLE_STEPS * 3;
        for (int g = 0; g < MP_HSVTABLE_STEPS; ++g)
            for (int b = 0; b < MP_HSVTABLE_STEPS; ++b, cell += 3) {
                float h = 0, s = 0, v = 0;
                MP_RGBToHSV((float)r * step, (float)g * step, (float)b * step, &h, &s, &v);
                cell[0] = (u16)(int)MP_ClampF(h * 65535.0f, 0.0f, 65535.0f);
                cell[1] = (u16)(int)MP_ClampF(s * 65535.0f, 0.0f, 65535.0f);
                cell[2] = (u16)(int)MP_ClampF(v * 65535.0f, 0.0f, 65535.0f);
            }
    }
}

}  // namespace

// Every cell on its own: the planes are filled on the pool (the engine start waits for it).
void MP_CalcHSVTable() {
    TaskFuncParams job{};
    MP_RunBandsComplete(hsvPlaneWorker, job, MP_HSVTABLE_STEPS);
}

void MP_CalcNormalTable() {
    u32* entry = MP_NormalTable;
    for (int i = 0; i < 32; ++i)
        for (int j = 0; j < 32; ++j)
            for (int k = 0; k < 32; ++k) {
                const float x = (float)i * 0.03125f, y = (float)j * 0.03125f, z = (float)k * 0.03125f;
                // The added 0.001 prevents 0 / 0 at the origin and keeps the quotients below 1.
                // For (16, 0, 0) it gives 255 x 0.5 / 0.501, truncated to 254.
                const float L = sqrtf(x * x + y * y + z * z) + 0.001f;
                *entry++ = ((u32)(int)(255.0f * x / L) << 16) | ((u32)(int)(255.0f * y / L) << 8) |
                           (u32)(int)(255.0f * z / L);
            }
}

void MP_SetStencilModePreset(int mode) {
    int n;
    float inner = 0.75f, outer, density;
    if (mode <= 0 || mode == 100) {
        n = 3; outer = 1.0f; density = 0.2f;
    } else if (mode == 1) {
        n = 5; outer = 1.0f; density = 0.25f;
    } else if (mode == 2) {
        n = 7; outer = 1.0f; density = 0.3f;
    } else if (mode == 3) {
        n = 9; outer = 1.1f; density = 0.35f;
    } else if (mode == 4) {
        n = 11; outer = 1.2f; density = 0.4f;
    } else if (mode == 99) {
        n = 2; outer = 1.0f; density = 0.1f;
    } else {
        // An unknown mode, such as 5, keeps the preset in force; the values are stored only after
        // a match.
        return;
    }
    MP_StencilCircles = n;
    MP_StencilInnerFactor = inner;
    MP_StencilOuterFactor = outer;
    MP_StencilDensity = density;
}

void MP_FreeAutoAdaptBuffers() {
    // Iterating by reference clears the global pointers themselves, so a second call frees nothing
    // twice.
    for (void*& b : MP_AutoAdaptBuffers) {
        if (b) std::free(b);
        b = nullptr;
    }
    MP_AutoAdaptBufferSize = 0;
}

void MP_UI_ReleaseCreateMaskBuffer() {
    if (MP_CreateMaskBuffer) std::free(MP_CreateMaskBuffer);
    MP_CreateMaskBuffer = nullptr;
    MP_CreateMaskBufferWidth = 0;
    MP_CreateMaskBufferHeight = -1;
    if (MP_UI_GetDebugOutput() == 1) MP_DebugPrintf("MP ---> MP_UI_ReleaseCreateMaskBuffer \r\n");
}
