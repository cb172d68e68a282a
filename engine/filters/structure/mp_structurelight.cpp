// Structure light: a coloured light texture (leaks, flares, light patterns), magnified two times
// and moved by the position, shifted in hue and saturation, is added to the picture with an
// intensity and masked by a curve over the source luminance. The automatic black and white point
// then spreads the brightened result back over the full tonal range, with the same blend mode,
// opacity and regions.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "core/mp_buffers.h"
#include "core/mp_helpers.h"
#include "core/mp_image.h"
#include "core/mp_sampler.h"
#include "filters/frame/mp_frame.h"
#include "filters/structure/mp_structurelight.h"
#include "framework/mp_drivers.h"

namespace {

// Context: table the texture (i[0] x i[1], RGB48), f[0] intensity I, f[1] hue shift in degrees,
// f[2] saturation shift, f[3] posX, f[4] posY.
template <bool Full>
void lightWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width, H = (int)c.height;
    const int tw = c.i[0], th = c.i[1];
    const float I = c.f[0], shift = c.f[1], sigma = c.f[2];
    const float u0 = (1.0f - c.f[3]) * 0.5f, v0 = (1.0f - c.f[4]) * 0.5f;
    const Params* p = c.params;
    for (int y = (int)job.ystart; y < (int)job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        const float v = ((float)y / (float)H * 0.5f + v0) * (float)th;
        for (int x = 0; x < W; ++x, in += 3, out += 3) {
            const float s[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            const float g = Full ? MP_FrameRegionWeight(x, y, c) : 1.0f;
            if (Full && g <= 0.0f) {
                for (int k = 0; k < 3; ++k) out[k] = (u16)(s[k] * 65535.0f);
                continue;
            }
            const float L = p->lumr * s[0] + p->lumg * s[1] + p->lumb * s[2];
            const float wCurve = MP_CurveLUT[(int)(L * 65535.0f) & 0xFFFF];
            float smp[3];
            MP_SampleBilinearRGB16(smp, ((float)x * (0.5f / (float)W) + u0) * (float)tw, v, tw, th, c.table);
            float hue, sat, val;
            if (!Full) {
                // Branch-free hue, saturation and value.
                float r = smp[0], gg = smp[1], b = smp[2], K = 0.0f;
                if (b > gg) std::swap(gg, b), K = -1.0f;
                if (gg > r) std::swap(r, gg), K = -1.0f / 3.0f - K;
                const float chroma = r - std::min(gg, b);
                hue = std::fabs(K + (gg - b) / (6.0f * chroma + 1e-20f)) * 360.0f;
                sat = chroma / (r + 1e-20f);
                val = r;
            } else {
                const float mx = std::max(smp[0], std::max(smp[1], smp[2]));
                const float mn = std::min(smp[0], std::min(smp[1], smp[2]));
                float chroma = mx - mn;
                if (chroma <= 0.0f) chroma = 0.001f;
                if (mx == 0.0f) {
                    hue = sat = val = 0.0f;
                } else {
                    sat = chroma / mx;
                    if (smp[0] == mx) hue = 60.0f * ((smp[1] - smp[2]) / chroma);
                    else if (smp[1] == mx) hue = 60.0f * ((smp[2] - smp[0]) / chroma + 2.0f);
                    else hue = 60.0f * ((smp[0] - smp[1]) / chroma + 4.0f);
                    if (hue < 0.0f) hue += 360.0f;
                    val = MP_FrameClamp01(mx);
                }
            }
            sat = std::clamp(sat + sigma, 0.001f, 1.0f);
            hue += shift;
            if (hue < 0.0f) hue += 360.0f;
            else if (hue >= 360.0f) hue -= 360.0f;
            float t[3];
            MP_HSVToRGB(hue / 360.0f, sat, val, &t[0], &t[1], &t[2]);
            if (sigma > 0.0f) {
                // Bright parts of the texture keep their own colour.
                const float m = (smp[0] + smp[1] + smp[2]) * 0.33333f;
                for (int k = 0; k < 3; ++k) t[k] = (1.0f - m) * t[k] + m * smp[k];
            }
            float o[3];
            for (int k = 0; k < 3; ++k) o[k] = std::min((1.0f - wCurve) * s[k] + wCurve * (I * t[k] + s[k]), 1.0f);
            if (Full) MP_FrameFinalMix(s, o, 1.0f, g, c);
            for (int k = 0; k < 3; ++k) out[k] = (u16)(MP_FrameClamp01(o[k]) * 65535.0f);
        }
    }
}

}  // namespace

int MP_calcPixelStructureLight(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const int slot = 110 + std::clamp((int)(params->p[0][0] * 29.0f + 0.05f), 0, 29);
    const u16* tex = static_cast<const u16*>(MP_GetTexturePixels(slot));
    const int tw = MP_GetTextureWidth(slot), th = MP_GetTextureHeight(slot);
    if (!tex || tw < 1 || th < 1 || MP_GetTextureBytesPerPixel(slot) != 6) return MP_OUTOFMEMORY;

    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.geometrySlot = 7;
    c.curveSlot = 5;
    MP_FrameReadCombo(params, 6, &c.blendMode, &c.opacity);
    MP_FrameScope scope;
    u16* out = scope.output(width, height);
    // The black and white point runs on a copy of the record, in which its slots are set.
    std::unique_ptr<Params> bw(new (std::nothrow) Params);
    if (!out || !bw) return MP_OUTOFMEMORY;
    std::memcpy(bw.get(), params, sizeof(Params));
    // The regions as the caller gave them: preparing them turns slot 7 into working form.
    float geometry[MP_MAX_PARAMETERSETS];
    std::memcpy(geometry, params->p[7], sizeof(geometry));
    rc = MP_PrepareGeometrySets(width, height, 7, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    rc = MP_FrameTablePass(MP_SplineLUTSlot5Worker, params, MP_FrameAllThreadJobs());
    if (rc == MP_SUCCESS) {
        c.source = src;
        c.destination = out;
        c.table = tex;
        c.i[0] = tw;
        c.i[1] = th;
        c.f[0] = params->p[1][0];
        c.f[1] = (params->p[2][0] - 0.5f) * 360.0f;
        c.f[2] = 2.0f * params->p[3][0] - 1.0f;
        c.f[3] = params->p[4][0];
        c.f[4] = params->p[4][1];
        MP_JobContext = c;
        const bool full = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
        rc = MP_FrameRowPasses(full ? lightWorker<true> : lightWorker<false>, params, height, 4);
    }
    if (rc == MP_SUCCESS) {
        // Automatic black and white point over the result: blend mode and opacity in its slot 0,
        // the regions (as the caller gave them) in its slot 1.
        for (int k = 0; k <= 10; ++k) std::memset(bw->p[k], 0, sizeof(bw->p[k]));
        bw->p[0][0] = (float)c.blendMode;
        bw->p[0][1] = c.opacity * 100.0f;
        std::memcpy(bw->p[1], geometry, sizeof(geometry));
        MP_MT_CalcLuminanceMinMax((float)width, (float)height, out, &bw->lummin, &bw->lummax);
        rc = MP_calcPixelautomaticbwpoint(width, height, out, out, 6, 6, bw.get());
    }
    rc = MP_FrameFinish(rc, out, dst, width, height);
    if (rc == MP_SUCCESS) MP_FrameReportDone();
    return rc;
}
