#include "mp_init.h"
#include "core/mp_tasks.h"

#include <cstdio>
#include <string>

#include "hdr/mp_align.h"
#include "core/mp_buffers.h"
#include "core/mp_helpers.h"
#include "services/mp_module_services.h"
#include "core/mp_regions.h"
#include "core/mp_settings.h"
#include "core/mp_tables.h"

namespace {
std::string g_texturePath;
// The tables that depend on nothing but constants (HSV grid, normal directions, the exp, root,
// log and cosine tables, the colour wheel) are computed at the first start only: nothing else
// writes them, so a later start (a new thread count, as tests do hundreds of times) finds them
// as the first one left them.
bool g_constantTablesReady = false;
// The Mandelbrot picture likewise: the driver paints it from fixed sliders on settings the start
// has just reset, so every later rendering gives the same bits. Only a rendering that failed (an
// abort raised, no memory) is tried again at the next start.
bool g_mandelbrotReady = false;
}

const char* MP_GetTexturePath() { return g_texturePath.c_str(); }

void MP_Init(const char* texturePath, int threads, int screenWidth, int screenHeight) {
    MP_EngineGuard guard;
    g_texturePath = texturePath ? texturePath : "";
    MP_SetFixedSettings(threads, screenWidth, screenHeight);  // threads clamped to 1..64
    MP_TimerStart();
    MP_ResetSettings();
    MP_DebugPrintf("MP_UI_SetVideoResolutionModulo(%d) \r\n", 2);
    MP_DebugPrintf("MP_UI_SetProgressBarUpdateDelayTime(%d) \r\n", MP_UI_GetProgressBarUpdateDelayTime());
    MP_SetStencilModePreset(1);
    if (!g_constantTablesReady) MP_CalcHSVTable();
    MP_SetPreviewReduction(1);
    MP_ShakeKernelRadiusMax = 50;
    MP_ShakeSampleDivisor = 93;
    MP_UI_SetAlignQuality(1);
    MP_FreeGeometryTables();
    MP_ClearImageBufferRecord();
    MP_InitTextureSlots();
    if (!g_constantTablesReady) {
        MP_CalcLookupTables();
        MP_CalcNormalTable();
    }
    MP_UI_CalcZoomTable(1);
    if (!g_constantTablesReady) MP_RenderColorWheelImage();
    g_constantTablesReady = true;
    if (!g_mandelbrotReady) g_mandelbrotReady = MP_RenderMandelbrotImage() == MP_SUCCESS;
}

void MP_Release() {
    MP_EngineGuard guard;
    MP_UI_ReleaseScratchBuffer();
    MP_FreeAutoAdaptBuffers();
    MP_FreeAllTextures();
    MP_FreeGeometryTables();
    MP_UI_ReleaseCreateMaskBuffer();
    MP_FreeMaskCache(0);
}
