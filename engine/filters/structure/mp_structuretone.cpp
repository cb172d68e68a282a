// Structure toning: a small colour texture, turned and stretched over the picture, shifted in hue
// and saturation and rescaled to each pixel's luminance, tints the photograph; shadows and
// highlights are pulled towards mid-grey and a masking curve over the source luminance limits it.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/mp_buffers.h"
#include "core/mp_rotate.h"
#include "core/mp_sampler.h"
#include "filters/frame/mp_frame.h"
#include "filters/structure/mp_texture_hsv.h"
#include "framework/mp_drivers.h"

namespace {

// Context: aux the turned texture (i[0] x i[1]), f[0] intensity, f[1] hue shift in degrees,
// f[2] saturation shift, f[3] shadow pull, f[4] highlight pull, f[5] crop factor.
template <bool Full>
void toneWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const Params* p = c.params;
    const int W = (int)c.width, H = (int)c.height, tw = c.i[0], th = c.i[1];
    const float I = c.f[0], k = c.f[5];
    for (int y = (int)job.ystart; y < (int)job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        const float v = ((float)y / (float)H * k + 0.5f * (1.0f - k)) * (float)th;
        for (int x = 0; x < W; ++x, in += 3, out += 3) {
            const float s[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            const float g = Full ? MP_FrameRegionWeight(x, y, c) : 1.0f;
            const float L = p->lumr * s[0] + p->lumg * s[1] + p->lumb * s[2];
            const float w = MP_CurveLUT[(int)(L * 65535.0f) & 0xFFFF];
            // Outside the regions or under a zero curve the pixel stays exactly as it was.
            if (g <= 0.0f || (!Full && w <= 0.0f)) {
                out[0] = in[0], out[1] = in[1], out[2] = in[2];
                continue;
            }
            const float u = ((float)x / (float)W * k + 0.5f * (1.0f - k)) * (float)tw;
            float t[3];
            MP_SampleBilinearRGB16(t, u, v, tw, th, c.aux);
            float hue, sat, val;
            MP_TextureToHSV(t[0], t[1], t[2], &hue, &sat, &val);
            val = MP_FrameClamp01(val);
            sat = MP_ClampF(sat + c.f[2], 0.001f, 1.0f);
            hue += c.f[1];
            if (hue < 0.0f) hue += 360.0f;
            else if (hue >= 360.0f) hue -= 360.0f;
            MP_TextureFromHSV(hue, sat, val, t);
            for (float& e : t) e *= L;
            const float Lt = p->lumr * t[0] + p->lumg * t[1] + p->lumb * t[2];
            const float q = Lt <= 0.0f ? I : I * L / Lt;
            float m[3];
            for (int i = 0; i < 3; ++i) m[i] = (1.0f - I) * s[i] + q * t[i];
            const float L2 = p->lumr * m[0] + p->lumg * m[1] + p->lumb * m[2] + 0.001f;
            const float a = L2 < 0.5f ? c.f[3] : c.f[4];
            const float f = ((1.0f - a) * L2 + 0.5f * a) * 0.999f / L2;
            float o[3];
            for (int i = 0; i < 3; ++i) {
                o[i] = w * ((m[i] + 0.001f) * f) + (1.0f - w) * s[i];
                o[i] = Full ? std::min(o[i], 1.0f) : MP_FrameClamp01(o[i]);
            }
            if (Full) MP_FrameFinalMix(s, o, 1.0f, g, c);
            for (int i = 0; i < 3; ++i) out[i] = (u16)(o[i] * 65535.0f);
        }
    }
}

}  // namespace

int MP_calcPixelStructureTone(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    // "Typ" outside 0..1 (a preset value) would reach other operators' slots.
    const int slot = MP_FrameTypSlot(params, 140, 31.0f);
    const u16* texture = static_cast<const u16*>(MP_GetTexturePixels(slot));
    const int tw = MP_GetTextureWidth(slot), th = MP_GetTextureHeight(slot);
    if (!texture || tw < 1 || th < 1 || MP_GetTextureBytesPerPixel(slot) != 6) return MP_OUTOFMEMORY;
    u16* turned = static_cast<u16*>(std::malloc((size_t)tw * (size_t)th * 6));
    if (!turned) return MP_OUTOFMEMORY;
    // A failed turn would leave the buffer unwritten: give up instead.
    rc = MP_MT_RotateRGB48(tw, th, texture, turned, 1.0f - params->p[2][0], 0.5f, 0.0f, 0.5f, 0.5f, 0);
    MP_FrameScope scope;
    u16* out = rc == MP_SUCCESS ? scope.output(width, height) : nullptr;
    if (rc == MP_SUCCESS && !out) rc = MP_OUTOFMEMORY;
    if (rc == MP_SUCCESS) {
        rc = MP_PrepareGeometrySets(width, height, 9, params);
        if (rc != MP_OUTOFMEMORY && rc != MP_ABORTED) rc = MP_SUCCESS;
    }
    if (rc == MP_SUCCESS) rc = MP_FrameFillCurve(params, 7);
    if (rc == MP_SUCCESS) {
        MP_FilterJobContext c{};
        c.width = (u32)width;
        c.height = (u32)height;
        c.params = params;
        c.geometrySlot = 9;
        c.curveSlot = 7;
        MP_FrameReadCombo(params, 8, &c.blendMode, &c.opacity);
        c.source = src;
        c.destination = out;
        c.aux = turned;
        c.i[0] = tw;
        c.i[1] = th;
        c.f[0] = params->p[1][0];
        c.f[1] = (params->p[3][0] - 0.5f) * 360.0f;
        c.f[2] = 2.0f * params->p[4][0] - 1.0f;
        c.f[3] = params->p[5][0];
        c.f[4] = params->p[6][0];
        c.f[5] = 0.95f - 0.85f * (0.5f - std::fabs(0.5f - 4.0f * fmodf(std::fabs(0.5f - params->p[2][0]), 0.25f)));
        MP_JobContext = c;
        const bool full = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
        rc = MP_FrameRowPasses(full ? toneWorker<true> : toneWorker<false>, params, height, 4);
        rc = MP_FrameFinish(rc, out, dst, width, height);
        if (rc == MP_SUCCESS) MP_FrameReportDone();
    }
    std::free(turned);
    return rc;
}
