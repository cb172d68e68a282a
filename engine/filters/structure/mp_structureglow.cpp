// Structure glow and laser: a light texture laid onto the picture sharp and then blurred into a
// glow. The glow is placed freely and scaled by the picture's longer side; the laser is stretched
// over the whole picture and its aura sets the strength and the blur of the second layer.
#include <algorithm>
#include <cstdlib>

#include "framework/mp_frame.h"
#include "filters/structure/mp_lightoverlay.h"
#include "framework/mp_drivers.h"

namespace {

// "Typ" outside 0..1 (a preset value) is clamped to the operator's own slots.
int textureSlot(const Params* p, int first, int count) {
    return first + (int)(MP_FrameClamp01(p->p[0][0]) * (float)(count - 1) + 0.05f);
}

int runGlow(int width, int height, u16* src, u16* dst, Params* params, bool laser) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const int slot = laser ? textureSlot(params, 930, 12) : textureSlot(params, 600, 24);
    const float turn = laser ? 1.0f - (params->p[2][0] + 0.5f) : 1.0f - params->p[2][0];
    MP_LightTexture texture;
    int tw = 0, th = 0;
    rc = MP_LightPrepareTexture(slot, turn, &texture, &tw, &th);
    if (rc != MP_SUCCESS) return rc;
    MP_LightRun run = MP_StructureGlowRun(params, laser, width, height, tw, th);
    run.texture = texture.get();
    return MP_RunLightGlow(width, height, src, dst, params, run);
}

}  // namespace

MP_LightRun MP_StructureGlowRun(const Params* params, bool laser, int width, int height, int tw, int th) {
    MP_LightRun run{};
    run.comboSlot = 8;
    run.geometrySlot = 9;
    run.curveSlot = 7;
    run.tw = tw;
    run.th = th;
    const float I = params->p[3][0];
    run.gamma = 1.2f * I + 1.0f;
    run.intensity0 = I;
    const float W = (float)width, H = (float)height;
    if (laser) {
        const float size = params->p[1][0] * 0.999f + 1.0f;
        const float A = params->p[4][0] * 3.0f;
        MP_LightCentred(run, params, W, H, tw, th, size, A);
        run.maxMinPlain = true;
    } else {
        const float size = params->p[1][0] * 2.49f + 0.01f;
        const float k = std::max(W, H) * size / (float)tw;
        run.hueShift = params->p[4][0] - 0.5f;
        run.saturationShift = params->p[5][0] * 2.0f - 1.0f;
        run.cx = W * params->p[6][0];
        run.cy = H * params->p[6][1];
        run.hx = (float)tw * 0.5f * k;
        run.hy = (float)th * 0.5f * k;
        run.blurRadius = std::min(W, H) * 0.48f;
        run.blurIterations = 3;
        run.intensity1 = I;
        run.opacity1 = params->p[8][1] * 0.01f;
        run.maxMinPlain = false;
    }
    return run;
}

int MP_calcPixelStructureGlow(int w, int h, u16* src, u16* dst, int, int, Params* p) {
    return runGlow(w, h, src, dst, p, false);
}
int MP_calcPixelStructureLaser(int w, int h, u16* src, u16* dst, int, int, Params* p) {
    return runGlow(w, h, src, dst, p, true);
}
