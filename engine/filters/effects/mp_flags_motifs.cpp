// Picture overlays: a flag mixed into the photograph, or a football or Halloween motif multiplied
// onto it. The "Typ" slider picks the picture's texture slot (RGB48); a flag is stretched over the
// whole image, a motif is scaled to cover it, centred, with what sticks out cut off.
//
// The effect is built in the frame's output block and copied to the destination only when every
// pass ran, so an abort or a missing picture leaves the destination as it was.
#include "core/mp_sampler.h"
#include "framework/mp_frame.h"
#include "framework/mp_drivers.h"

namespace {

constexpr int kOverlayCombo = 2, kOverlayGeometry = 3;

// Context: aux the picture (i[0] x i[1]), f[0] intensity; f[1], f[2] the motif's fit factors.
template <bool Motif, bool Full>
void overlayWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width, H = (int)c.height, tw = c.i[0], th = c.i[1];
    const float I = c.f[0], fx = c.f[1], fy = c.f[2];
    for (int y = (int)job.ystart; y < (int)job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        const float sy = Motif ? (((float)y / (float)H - 0.5f) * fy + 0.5f) * (float)th
                               : (float)y * (1.0f / (float)H) * 1.0f * (float)th;
        for (int x = 0; x < W; ++x, in += 3, out += 3) {
            float o[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            const float w = Full ? MP_FrameRegionWeight(x, y, c) : 1.0f;
            float e[3] = {o[0], o[1], o[2]};
            if (w > 0.0f) {
                const float sx = Motif ? (((float)x / (float)W - 0.5f) * fx + 0.5f) * (float)tw
                                       : (float)x * (1.0f / (float)W) * 1.0f * (float)tw;
                float t[3];
                MP_SampleBilinearRGB16Wrap(t, sx, sy, tw, th, c.aux);
                for (int k = 0; k < 3; ++k) e[k] = Motif ? (1.0f - I) * o[k] + I * (t[k] * o[k]) : (1.0f - I) * o[k] + I * t[k];
                if (Full) MP_FrameFinalMix(o, e, 1.0f, w, c);
            }
            for (int k = 0; k < 3; ++k) out[k] = (u16)(MP_FrameClamp01(e[k]) * 65535.0f);
        }
    }
}

template <bool Motif>
int runOverlay(int width, int height, u16* src, u16* dst, Params* params, int base, float span) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const int slot = MP_FrameTypSlot(params, base, span);
    const u16* picture = static_cast<const u16*>(MP_GetTexturePixels(slot));
    const int tw = MP_GetTextureWidth(slot), th = MP_GetTextureHeight(slot);
    if (!picture || tw < 1 || th < 1 || MP_GetTextureBytesPerPixel(slot) != 6) return MP_OUTOFMEMORY;
    MP_FrameScope scope;
    u16* out = scope.output(width, height);
    if (!out) return MP_OUTOFMEMORY;
    rc = MP_PrepareGeometrySets(width, height, kOverlayGeometry, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    MP_FilterJobContext c = MP_FrameContext(width, height, params, kOverlayGeometry, kOverlayCombo);
    c.source = src;
    c.destination = out;
    c.aux = picture;
    c.i[0] = tw;
    c.i[1] = th;
    c.f[0] = params->p[1][0];
    // Cover fit of the motif: the side that is relatively longer in the picture is cut.
    const float a = (float)width / (float)height, b = (float)tw / (float)th;
    c.f[1] = a >= b ? 1.0f : a / b;
    c.f[2] = a >= b ? b / a : 1.0f;
    MP_JobContext = c;
    const bool full = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
    return MP_FrameRowPassesFinish(full ? overlayWorker<Motif, true> : overlayWorker<Motif, false>, params, out, dst,
                                   width, height, 4);
}

}  // namespace

int MP_calcPixelFlags(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return runOverlay<false>(width, height, src, dst, params, 360, 31.0f);
}

int MP_calcPixelMotiv(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return runOverlay<true>(width, height, src, dst, params, 420, 9.0f);
}

int MP_calcPixelHWMotiv(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return runOverlay<true>(width, height, src, dst, params, 480, 17.0f);
}
