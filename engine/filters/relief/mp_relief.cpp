// Texture relief overlays (cloth, linen, cracks): a tiled grey texture, centred on the picture
// and repeated across its shorter side, displaces where the source is read (along the diagonal)
// and scales the brightness of what is read (the embossing).
#include <algorithm>

#include "core/mp_buffers.h"
#include "core/mp_sampler.h"
#include "filters/frame/mp_frame.h"
#include "framework/mp_drivers.h"

namespace {

// Context: prepared the 8-bit texture (i[0] x i[1]), f[0] texels per picture pixel, f[1]
// embossing E, f[2] displacement D.
template <bool Full>
void reliefWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width, H = (int)c.height, tw = c.i[0], th = c.i[1];
    const u8* tex = reinterpret_cast<const u8*>(c.prepared);
    const float sx = (float)tw * c.f[0], sy = (float)th * c.f[0];
    const float E = c.f[1], D = c.f[2];
    for (int y = (int)job.ystart; y < (int)job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        const float v = (float)y * sy - (float)H * 0.5f * sy;
        for (int x = 0; x < W; ++x, in += 3, out += 3) {
            const float w = Full ? MP_FrameRegionWeight(x, y, c) : 1.0f;
            if (Full && w <= 0.0f) {
                for (int k = 0; k < 3; ++k) out[k] = (u16)(in[k] * MP_SAMPLE_SCALE * 65535.0f);
                continue;
            }
            const float u = (float)x * sx - (float)W * 0.5f * sx;
            const float t = MP_SampleBilinearGreen8Wrap(u, v, tw, th, tex);
            const float d = (2.0f * t - 1.0f) * D;
            float rgb[3];
            MP_SampleBilinearRGB16(rgb, (float)x - d, (float)y + d, W, H, c.source);
            const float g = t * 1.8f * E + (1.0f - E);
            if (!Full) {
                for (int k = 0; k < 3; ++k) out[k] = (u16)MP_ClampF(rgb[k] * (g * 65535.0f), 0.0f, 65535.0f);
                continue;
            }
            const float s[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            float f[3] = {rgb[0] * g, rgb[1] * g, rgb[2] * g};
            MP_FrameFinalMix(s, f, 1.0f, w, c);
            for (int k = 0; k < 3; ++k) out[k] = (u16)(f[k] * 65535.0f);
        }
    }
}

int runRelief(int width, int height, u16* src, u16* dst, Params* params, int base) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    // "Typ" outside 0..1 (a preset value) stays within the operator's seven slots.
    const int slot = MP_FrameTypSlot(params, base, 6.0f);
    const void* tex = MP_GetTexturePixels(slot);
    const int tw = MP_GetTextureWidth(slot), th = MP_GetTextureHeight(slot);
    if (!tex || tw < 1 || th < 1 || MP_GetTextureBytesPerPixel(slot) != 3) return MP_OUTOFMEMORY;
    MP_FilterJobContext c = MP_FrameContext(width, height, params, 5, 4);
    c.prepared = static_cast<const u16*>(tex);
    c.i[0] = tw;
    c.i[1] = th;
    c.f[0] = (params->p[1][0] * 5.0f + 1.0f) / (float)std::min(width, height);
    c.f[1] = params->p[2][0];
    c.f[2] = params->p[3][0] * 20.0f * params->previewscalingfactor;
    MP_FrameScope scope;
    u16* out = scope.output(width, height);
    if (!out) return MP_OUTOFMEMORY;
    rc = MP_PrepareGeometrySets(width, height, 5, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    c.source = src;
    c.destination = out;
    MP_JobContext = c;
    const bool full = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
    return MP_FrameRowPassesFinish(full ? reliefWorker<true> : reliefWorker<false>, params, out, dst, width, height, 4);
}

}  // namespace

int MP_calcPixelStructureCloth(int w, int h, u16* src, u16* dst, int, int, Params* p) {
    return runRelief(w, h, src, dst, p, 4);
}
int MP_calcPixelStructureLinen(int w, int h, u16* src, u16* dst, int, int, Params* p) {
    return runRelief(w, h, src, dst, p, 46);
}
int MP_calcPixelStructureCrack(int w, int h, u16* src, u16* dst, int, int, Params* p) {
    return runRelief(w, h, src, dst, p, 11);
}
