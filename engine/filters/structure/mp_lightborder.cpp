// Light frame and exposure fault: a light texture stretched over the whole picture (magnified
// about the centre by the size), laid on sharp and then blurred as an aura.
#include <algorithm>

#include "framework/mp_frame.h"
#include "filters/structure/mp_lightoverlay.h"
#include "framework/mp_drivers.h"

namespace {

int runLightBorder(int width, int height, u16* src, u16* dst, Params* params, bool fault) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    // "Typ" outside 0..1 (a preset value) stays on the operator's own slots.
    const float typ = MP_FrameClamp01(params->p[0][0]);
    const int slot = fault ? 680 + (int)(typ * 9.0f + 0.05f) : 630 + (int)(typ * 23.0f + 0.05f);
    MP_LightTexture texture;
    int tw = 0, th = 0;
    rc = MP_LightPrepareTexture(slot, 1.0f - (params->p[2][0] + 0.5f), &texture, &tw, &th);
    if (rc != MP_SUCCESS) return rc;
    MP_LightRun run{};
    run.texture = texture.get();
    run.tw = tw;
    run.th = th;
    run.comboSlot = 8;
    run.geometrySlot = 9;
    run.curveSlot = 7;
    const float W = (float)width, H = (float)height;
    float size = params->p[1][0] * 0.5f + 1.0f;
    if (fault) size = MP_ClampF(size, 1.0f, 1.5f);
    const float I = params->p[3][0], A = params->p[4][0] * 3.0f;
    run.gamma = 1.2f * I + 1.0f;
    run.intensity0 = I;
    MP_LightCentred(run, params, W, H, tw, th, size, A);
    run.maxMinPlain = false;
    run.swapRegion = true;
    run.placeWorker = fault ? MP_PlaceStretchedTextureWorker : nullptr;
    return MP_RunLightGlow(width, height, src, dst, params, run);
}

}  // namespace

int MP_calcPixelLightBorder(int w, int h, u16* src, u16* dst, int, int, Params* p) {
    return runLightBorder(w, h, src, dst, p, false);
}
int MP_calcPixelFaultExposure(int w, int h, u16* src, u16* dst, int, int, Params* p) {
    return runLightBorder(w, h, src, dst, p, true);
}
