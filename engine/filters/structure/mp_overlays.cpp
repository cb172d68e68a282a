// Texture overlays of the structure family: the vignette masks, the film frames, the double
// exposure and the projection onto a surface. Each reads one 8-bit RGB texture slot (any size,
// 3 bytes a pixel; another format counts as an empty slot).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/mp_buffers.h"
#include "core/mp_resample.h"
#include "core/mp_sampler.h"
#include "core/mp_settings.h"
#include "filters/frame/mp_frame.h"
#include "filters/structure/mp_texture_hsv.h"
#include "framework/mp_drivers.h"

namespace {

MP_FilterJobContext overlayContext(int width, int height, Params* params, int comboSlot, int geometrySlot) {
    MP_FilterJobContext c = MP_FrameContext(width, height, params, geometrySlot, comboSlot);
    return c;
}

// Runs the rows of an overlay whose context `c` is filled but for the images. A pointwise overlay
// (each output pixel reads only its own source pixel) writes a separate destination directly; any
// other run writes the output block, copied to dst only when every pass ran. `tables` runs after
// MP_JobContext is set (the table passes), `done` after a successful run before the copy.
template <class Tables>
int overlayPasses(MP_FilterJobContext c, int width, int height, u16* src, u16* dst, Params* params,
                  MP_TaskFunc plain, MP_TaskFunc full, bool pointwise, Tables tables) {
    const bool direct = pointwise && src != dst;
    MP_FrameScope scope;
    u16* out = dst;
    if (!direct && !(out = scope.output(width, height))) return MP_OUTOFMEMORY;
    int rc = MP_PrepareGeometrySets(width, height, c.geometrySlot, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    c.source = src;
    c.destination = out;
    MP_JobContext = c;
    if ((rc = tables()) != MP_SUCCESS) return rc;
    const MP_TaskFunc worker = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity) ? full : plain;
    if (direct) return MP_FrameCompletePasses(worker, params, height, false, 4);
    return MP_FrameRowPassesFinish(worker, params, out, dst, width, height, 4);
}
int overlayNoTables() { return MP_SUCCESS; }

inline void overlayCopyBack(const u16* in, u16* out) {
    for (int j = 0; j < 3; ++j) out[j] = (u16)(in[j] * MP_SAMPLE_SCALE * 65535.0f);
}
inline void overlayStoreMixed(const u16* in, float f[3], float w, const MP_FilterJobContext& c, u16* out) {
    const float s[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
    MP_FrameFinalMix(s, f, 1.0f, w, c);
    for (int j = 0; j < 3; ++j) out[j] = (u16)(f[j] * 65535.0f);
}

// ---- Vignette --------------------------------------------------------------------------------
// Context: prepared the texture (i[0] x i[1]); f[0] strength V, f[1] exponent (MP_ValueTable
// holds powf(i / 65535, exponent)), f[2], f[3] position.

void vignettePowTableWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    for (u32 i = job.ystart; i < job.yend; ++i) MP_ValueTable[i] = powf((float)i * (1.0f / 65535.0f), c.f[1]);
}

template <bool Full>
void vignetteWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width, H = (int)c.height, tw = c.i[0], th = c.i[1];
    const u8* tex = reinterpret_cast<const u8*>(c.prepared);
    const float V = c.f[0];
    for (int y = (int)job.ystart; y < (int)job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        const float by = ((float)y / (float)H - 0.5f) * 2.0f;
        float qy = powf(std::fabs(by), c.f[1]);
        if (by < 0.0f) qy = -qy;
        const float ty = ((qy * 0.5f + 0.5f) * 0.75f + (1.0f - c.f[3]) * 0.25f) * (float)th;
        for (int x = 0; x < W; ++x, in += 3, out += 3) {
            const float w = Full ? MP_FrameRegionWeight(x, y, c) : 1.0f;
            if (Full && w <= 0.0f) {
                overlayCopyBack(in, out);
                continue;
            }
            const float bx = ((float)x / (float)W - 0.5f) * 2.0f;
            float qx = MP_ValueTable[(int)(std::fabs(bx) * 65535.0f) & 0xFFFF];
            if (bx < 0.0f) qx = -qx;
            const float tx = ((qx * 0.5f + 0.5f) * 0.75f + (1.0f - c.f[2]) * 0.25f) * (float)tw;
            const float g = (float)MP_SampleBilinearGreen8ToInt(tx, ty, tw, th, tex) * (1.0f / 65535.0f);
            const float f = V >= 0.0f ? g * V + 1.0f - V : (2.0f - g) * -V + 1.0f + V;
            if (!Full) {
                for (int j = 0; j < 3; ++j) {
                    const float o = (float)in[j] * f;
                    out[j] = (u16)(V >= 0.0f ? std::max(o, 0.0f) : MP_ClampF(o, 0.0f, 65535.0f));
                }
                continue;
            }
            float e[3];
            for (int j = 0; j < 3; ++j) {
                const float o = in[j] * MP_SAMPLE_SCALE * f;
                e[j] = V >= 0.0f ? std::max(o, 0.0f) : std::min(o, 1.0f);
            }
            overlayStoreMixed(in, e, w, c, out);
        }
    }
}

// ---- Film frame ------------------------------------------------------------------------------
// Context: prepared the texture (i[0] x i[1]); f[0] intensity I.

template <bool Full>
void filmframeWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width, H = (int)c.height, tw = c.i[0], th = c.i[1];
    const u8* tex = reinterpret_cast<const u8*>(c.prepared);
    const float I = Full ? c.f[0] : MP_ClampF(c.f[0], 0.0f, 1.0f);
    for (int y = (int)job.ystart; y < (int)job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        const float v = (float)y / (float)H * (float)th;
        for (int x = 0; x < W; ++x, in += 3, out += 3) {
            const float w = Full ? MP_FrameRegionWeight(x, y, c) : 1.0f;
            if (Full && w <= 0.0f) {
                overlayCopyBack(in, out);
                continue;
            }
            float fr[3];
            MP_SampleBilinearRGB8(fr, (float)x * ((float)tw / (float)W), v, tw, th, tex);
            float e[3];
            for (int j = 0; j < 3; ++j) {
                const float s = in[j] * MP_SAMPLE_SCALE;
                e[j] = fr[j] * s * I + (1.0f - I) * s;
            }
            if (!Full) {
                for (int j = 0; j < 3; ++j) out[j] = MP_FrameToSample(e[j]);
                continue;
            }
            overlayStoreMixed(in, e, w, c, out);
        }
    }
}

// ---- Double exposure -------------------------------------------------------------------------
// Context: prepared the 8-bit texture (i[0] x i[1]); f[0] intensity I, f[1] contrast K, f[2]
// saturation shift, f[3], f[4] position; MP_CurveLUT the masking curve of slot 5.

template <bool Full>
void doubleWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const Params* p = c.params;
    const int W = (int)c.width, H = (int)c.height, tw = c.i[0], th = c.i[1];
    const u8* tex = reinterpret_cast<const u8*>(c.prepared);
    const float I = c.f[0], K = c.f[1];
    for (int y = (int)job.ystart; y < (int)job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        const float v = ((float)y / (float)H * 0.5f + (1.0f - c.f[4]) * 0.5f) * (float)th;
        for (int x = 0; x < W; ++x, in += 3, out += 3) {
            const float w = Full ? MP_FrameRegionWeight(x, y, c) : 1.0f;
            if (Full && w <= 0.0f) {
                overlayCopyBack(in, out);
                continue;
            }
            const float s[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            const float L = p->lumr * s[0] + p->lumg * s[1] + p->lumb * s[2];
            const float m = MP_CurveLUT[(int)(L * 65535.0f) & 0xFFFF];
            const float u = ((float)x * (0.5f / (float)W) + (1.0f - c.f[3]) * 0.5f) * (float)tw;
            float t[3];
            MP_SampleBilinearRGB8(t, u, v, tw, th, tex);
            float hue, sat, val;
            MP_TextureToHSV(t[0], t[1], t[2], &hue, &sat, &val);
            MP_TextureFromHSV(hue, MP_ClampF(sat + c.f[2], 0.001f, 1.0f), val, t);
            float e[3];
            for (int j = 0; j < 3; ++j) {
                const float ct = (t[j] - 0.5f) * K + 0.5f;
                float mix = (1.0f - I) * s[j] + I * ct;
                if (!Full) mix = MP_ClampF(mix, 0.0f, 1.0f);
                e[j] = (1.0f - m) * s[j] + m * mix;
            }
            if (!Full) {
                for (int j = 0; j < 3; ++j) out[j] = (u16)(e[j] * 65535.0f);
                continue;
            }
            for (int j = 0; j < 3; ++j) e[j] = std::min(e[j], 1.0f);
            MP_FrameFinalMix(s, e, 1.0f, w, c);
            for (int j = 0; j < 3; ++j) out[j] = (u16)(e[j] * 65535.0f);
        }
    }
}

// ---- Projection ------------------------------------------------------------------------------
// Context: prepared the surface (i[0] x i[1]); f[0] exposure e, f[1] perspective P, i[2] mirror.

template <bool Full>
void projectionWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width, H = (int)c.height, tw = c.i[0], th = c.i[1];
    const u8* tex = reinterpret_cast<const u8*>(c.prepared);
    const float e = c.f[0], P = c.f[1];
    for (int y = (int)job.ystart; y < (int)job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        const float fy = (float)y / (float)H;
        for (int x = 0; x < W; ++x, in += 3, out += 3) {
            const float w = Full ? MP_FrameRegionWeight(x, y, c) : 1.0f;
            if (Full && w <= 0.0f) {
                overlayCopyBack(in, out);
                continue;
            }
            const float fx = (float)x / (float)W;
            float t[2];
            MP_SampleBilinearRG8(t, fx * (float)tw, fy * (float)th, tw, th, tex);
            const float z = 1.0f / (1.0f + P + t[1]);
            float sx = (fx - 0.5f) * z + 0.5f, sy = (fy - 0.5f) * z + 0.5f;
            if (c.i[2]) {
                sx = 1.0f - sx;
                sy = 1.0f - sy;
            }
            float col[3] = {0.0f, 0.0f, 0.0f};
            // The far edge counts as inside: the mirrored first row and column (position 1) read
            // the last ones instead of turning black.
            if (sx >= 0.0f && sx <= 1.0f && sy >= 0.0f && sy <= 1.0f)
                MP_SampleBilinearRGB16(col, sx * (float)W, sy * (float)H, W, H, c.source);
            const float shade = (1.0f - t[1]) * 0.5f + 0.5f;
            float f[3];
            for (int j = 0; j < 3; ++j) f[j] = (col[j] * e + (1.0f - e) * t[0]) * shade;
            if (!Full) {
                for (int j = 0; j < 3; ++j) out[j] = MP_FrameToSample(f[j]);
                continue;
            }
            overlayStoreMixed(in, f, w, c, out);
        }
    }
}

}  // namespace

int MP_calcPixelStructureVignette(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    int tw = 0, th = 0;
    const u8* tex = MP_FrameTextureRGB8(MP_FrameTypSlot(params, 240, 20.0f), &tw, &th);
    if (!tex) return MP_OUTOFMEMORY;
    MP_FilterJobContext c = overlayContext(width, height, params, 4, 5);
    c.prepared = reinterpret_cast<const u16*>(tex);
    c.i[0] = tw;
    c.i[1] = th;
    c.f[0] = 4.0f * params->p[1][0] - 2.0f;
    c.f[1] = 1.0f + params->p[2][0];
    c.f[2] = params->p[3][0];
    c.f[3] = params->p[3][1];
    return overlayPasses(c, width, height, src, dst, params, vignetteWorker<false>, vignetteWorker<true>, true,
                         [params] { return MP_FrameTablePass(vignettePowTableWorker, params, MP_FrameAllThreadJobs()); });
}

int MP_calcPixelStructureFilmframe(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    int tw = 0, th = 0;
    const u8* tex = MP_FrameTextureRGB8(MP_FrameTypSlot(params, 300, 29.0f), &tw, &th);
    if (!tex) return MP_OUTOFMEMORY;
    MP_FilterJobContext c = overlayContext(width, height, params, 2, 3);
    c.prepared = reinterpret_cast<const u16*>(tex);
    c.i[0] = tw;
    c.i[1] = th;
    c.f[0] = params->p[1][0];
    return overlayPasses(c, width, height, src, dst, params, filmframeWorker<false>, filmframeWorker<true>, true,
                         overlayNoTables);
}

int MP_calcPixelStructureDouble(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const int slot = MP_FrameTypSlot(params, 280, 11.0f);
    int tw = 0, th = 0;
    u8* tex = const_cast<u8*>(MP_FrameTextureRGB8(slot, &tw, &th));
    if (!tex) return MP_OUTOFMEMORY;
    // Type 0 is the picture itself: reduced to the slot's size into private buffers first; the
    // slot takes it over only when the run succeeds.
    struct Buffers {
        u16* wide = nullptr;
        u8* bytes = nullptr;
        ~Buffers() {
            std::free(wide);
            std::free(bytes);
        }
    } own;
    const size_t n = (size_t)tw * (size_t)th * 3;
    const u8* read = tex;
    if (slot == 280) {
        own.wide = static_cast<u16*>(std::malloc(n * sizeof(u16)));
        own.bytes = static_cast<u8*>(std::malloc(n));
        if (!own.wide || !own.bytes) return MP_OUTOFMEMORY;
        MP_MT_ResampleRGB48((float)tw, (float)th, (float)tw, (float)width, (float)height, 0.0f, 0.0f, (float)width,
                            (float)height, src, own.wide);
        if (MP_UI_GetAbort()) return MP_ABORTED;
        for (size_t i = 0; i < n; ++i) own.bytes[i] = (u8)(own.wide[i] >> 8);
        read = own.bytes;
    }
    MP_FilterJobContext c = overlayContext(width, height, params, 6, 7);
    c.prepared = reinterpret_cast<const u16*>(read);
    c.i[0] = tw;
    c.i[1] = th;
    c.f[0] = 0.75f * params->p[1][0];
    c.f[1] = 2.0f * params->p[2][0];
    c.f[2] = 2.0f * params->p[3][0] - 1.0f;
    c.f[3] = params->p[4][0];
    c.f[4] = params->p[4][1];
    rc = overlayPasses(c, width, height, src, dst, params, doubleWorker<false>, doubleWorker<true>, true,
                       [params] { return MP_FrameFillCurve(params, 5); });
    if (rc == MP_SUCCESS && own.bytes) std::memcpy(tex, own.bytes, n);
    return rc;
}

int MP_calcPixelStructureProjection(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    int tw = 0, th = 0;
    const u8* tex = MP_FrameTextureRGB8(MP_FrameTypSlot(params, 340, 5.0f), &tw, &th);
    if (!tex) return MP_OUTOFMEMORY;
    MP_FilterJobContext c = overlayContext(width, height, params, 4, 5);
    c.prepared = reinterpret_cast<const u16*>(tex);
    c.i[0] = tw;
    c.i[1] = th;
    c.f[0] = 0.8f * params->p[1][0] + 0.1f;
    c.f[1] = 1.0f - std::sqrt(0.9f * params->p[2][0] + 0.1f);
    c.i[2] = params->p[3][0] > 0.5f ? 1 : 0;
    return overlayPasses(c, width, height, src, dst, params, projectionWorker<false>, projectionWorker<true>, false,
                         overlayNoTables);
}
