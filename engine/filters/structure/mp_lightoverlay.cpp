#include "filters/structure/mp_lightoverlay.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#include "core/mp_blur.h"
#include "core/mp_buffers.h"
#include "core/mp_progress.h"
#include "core/mp_rotate.h"
#include "core/mp_sampler.h"
#include "core/mp_settings.h"
#include "filters/frame/mp_frame.h"
#include "filters/structure/mp_texture_hsv.h"

namespace {

// The last turned textures: the key (slot, size, turn) and a copy of the 8-bit samples they
// were turned from, so that a slot loaded again or written in place is never served stale.
struct TurnedLight {
    int slot = -1, w = 0, h = 0;
    float turn = 0.0f;
    std::unique_ptr<u8[]> from;
    MP_LightTexture turned;
    u64 used = 0;
};
constexpr int kTurnedLights = 2;
std::mutex g_turnedLock;
TurnedLight g_turned[kTurnedLights];
u64 g_turnedClock = 0;

}  // namespace

int MP_LightPrepareTexture(int slot, float turn, MP_LightTexture* texture, int* tw, int* th) {
    const u8* pixels = static_cast<const u8*>(MP_GetTexturePixels(slot));
    const int w = MP_GetTextureWidth(slot), h = MP_GetTextureHeight(slot);
    if (!pixels || w < 1 || h < 1 || MP_GetTextureBytesPerPixel(slot) != 3) return MP_OUTOFMEMORY;
    const size_t n = (size_t)w * (size_t)h * 3;
    {
        std::lock_guard<std::mutex> lock(g_turnedLock);
        for (TurnedLight& e : g_turned)
            if (e.turned && e.slot == slot && e.w == w && e.h == h && std::memcmp(&e.turn, &turn, sizeof turn) == 0 &&
                std::memcmp(e.from.get(), pixels, n) == 0) {
                e.used = ++g_turnedClock;
                *texture = e.turned;
                *tw = w;
                *th = h;
                return MP_SUCCESS;
            }
    }
    u16* b = static_cast<u16*>(std::malloc(n * sizeof(u16)));
    if (!b) return MP_OUTOFMEMORY;
    MP_LightTexture turned(b, [](const u16* q) { std::free(const_cast<u16*>(q)); });
    for (size_t i = 0; i < n; ++i) b[i] = (u16)(pixels[i] << 8);
    // A failed turn would leave the texture unturned: give up instead.
    const int rc = MP_MT_RotateRGB48(w, h, b, b, turn, 0.5f, 0.0f, 0.5f, 0.5f, 0);
    if (rc != MP_SUCCESS) return rc == MP_ABORTED ? rc : MP_OUTOFMEMORY;
    // Kept for the next run when the copy of the samples can be had (else just not kept).
    std::unique_ptr<u8[]> from(new (std::nothrow) u8[n]);
    if (from) {
        std::memcpy(from.get(), pixels, n);
        std::lock_guard<std::mutex> lock(g_turnedLock);
        TurnedLight* oldest = &g_turned[0];
        for (TurnedLight& e : g_turned)
            if (e.used < oldest->used) oldest = &e;
        oldest->slot = slot;
        oldest->w = w;
        oldest->h = h;
        oldest->turn = turn;
        oldest->from = std::move(from);
        oldest->turned = turned;
        oldest->used = ++g_turnedClock;
    }
    *texture = std::move(turned);
    *tw = w;
    *th = h;
    return MP_SUCCESS;
}

// Context of the light passes: aux the overlay plane, prepared the turned texture; f[0] hue
// shift (turns), f[1] saturation shift, f[2] intensity, f[3] gamma exponent; i[0..3] rectangle
// x0, x1, y0, y1; i[4], i[5] rows ya, yb; i[6], i[7] texture width and height.
void MP_SplineGammaLUTSlot7Worker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    MP_SplineLUTWorkerSlot<7>(job);
    for (u32 i = job.ystart; i < job.yend; ++i) MP_ValueTable[i] = powf((float)i * (1.0f / 65535.0f), c.f[3]);
}

namespace {

// Stretches the texture over the placement rectangle c.i[0..3] (rows c.i[4]..c.i[5]) into aux;
// Clip leaves the columns whose texture coordinate falls outside the open texture width.
template <bool Clip>
void placeTexture(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width;
    const int x0 = c.i[0], x1 = c.i[1], y0 = c.i[2], y1 = c.i[3];
    const int xa = std::min(std::max(x0, 0), W), xb = std::min(std::max(x1, 0), W);
    const int tw = c.i[6], th = c.i[7];
    u16* plane = const_cast<u16*>(c.aux);
    const int ya = std::max((int)job.ystart, c.i[4]), yb = std::min((int)job.yend, c.i[5]);
    for (int y = ya; y < yb; ++y) {
        const float v = (float)(y - y0) / (float)(y1 - y0) * (float)th;
        if (!(v >= 0.0f && v < (float)(th - 1))) continue;
        u16* row = plane + (size_t)y * W * 3;
        const float step = (1.0f / (float)(x1 - x0)) * (float)tw;
        for (int x = xa; x < xb; ++x) {
            const float u = (float)(x - x0) * step;
            if (!Clip || (u > 0.0f && u < (float)(tw - 1)))
                MP_SampleBilinearRGB16ToU16(u, v, tw, th, c.prepared, row + (size_t)x * 3);
        }
    }
}

}  // namespace

void MP_PlaceTextureWorker(TaskFuncParams job) { placeTexture<true>(job); }
void MP_PlaceStretchedTextureWorker(TaskFuncParams job) { placeTexture<false>(job); }

namespace {

// Hue (degrees), saturation and value of an overlay colour.
inline void hsvSwap(const float o[3], float* h, float* s, float* v) {
    float R = o[0], G = o[1], B = o[2], K = 0.0f;
    if (B > G) {
        std::swap(G, B);
        K = -1.0f;
    }
    if (G > R) {
        std::swap(R, G);
        K = -1.0f / 3.0f - K;
    }
    const float d = R - std::min(G, B);
    *h = 360.0f * std::fabs(K + (G - B) / (6.0f * d + 1e-20f));
    *s = d / (R + 1e-20f);
    *v = R;
}
inline void hsvMaxMin(const float o[3], float* h, float* s, float* v) {
    MP_TextureToHSV(o[0], o[1], o[2], h, s, v);
    *v = MP_FrameClamp01(*v);
}

template <bool MaxMin>
inline void lit(const MP_FilterJobContext& c, const float s[3], const float o[3], float out[3]) {
    float t[3] = {0.0f, 0.0f, 0.0f};
    if (o[0] > 0.0f || o[1] > 0.0f || o[2] > 0.0f) {
        float h, sat, v;
        if (MaxMin) hsvMaxMin(o, &h, &sat, &v);
        else hsvSwap(o, &h, &sat, &v);
        sat += c.f[1];
        sat = sat > 1.0f ? 1.0f : (sat < 0.001f ? 0.001f : sat);
        h += c.f[0] * 360.0f;
        if (h < 0.0f) h += 360.0f;
        if (h >= 360.0f) h -= 360.0f;
        MP_TextureFromHSV(h, sat, v, t);
        if (c.f[1] > 0.0f) {
            const float m3 = (o[0] + o[1] + o[2]) * 0.33333f;
            for (int k = 0; k < 3; ++k) t[k] = (1.0f - m3) * t[k] + m3 * o[k];
        }
    }
    const Params* p = c.params;
    const float w = MP_CurveLUT[(int)((p->lumr * s[0] + p->lumg * s[1] + p->lumb * s[2]) * 65535.0f) & 0xFFFF];
    for (int k = 0; k < 3; ++k) {
        const float L = t[k] * c.f[2];
        const float e = L * MP_ValueTable[(int)(s[k] * 65535.0f)] + (1.0f - L) * s[k] + L;
        out[k] = std::min((1.0f - w) * s[k] + w * e, 1.0f);
    }
}

template <bool MaxMin, bool Full>
void lightWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    MP_LightRows<Full>(job, [&c](const float s[3], const float o[3], float f[3]) { lit<MaxMin>(c, s, o, f); });
}

}  // namespace

void MP_LightOverlayWorker(TaskFuncParams job) { lightWorker<false, false>(job); }
void MP_LightOverlayRegionWorker(TaskFuncParams job) { lightWorker<false, true>(job); }
void MP_StructureLaserWorker(TaskFuncParams job) { lightWorker<true, false>(job); }
void MP_StructureLaserRegionWorker(TaskFuncParams job) { lightWorker<true, true>(job); }

void MP_LightRectangle(const MP_LightRun& run, int rect[4]) {
    rect[0] = (int)(run.cx - run.hx);
    rect[1] = (int)(run.cx + run.hx);
    rect[2] = (int)(run.cy - run.hy);
    rect[3] = (int)(run.cy + run.hy);
}

int MP_RunLightGlow(int width, int height, u16* src, u16* dst, Params* params, const MP_LightRun& run) {
    float regions[MP_MAX_PARAMETERSETS];
    std::memcpy(regions, params->p[run.geometrySlot], sizeof(regions));
    const size_t image = (size_t)width * (size_t)height * 6;
    MP_FrameScope scope;
    // Output block: the result; after it the overlay plane and the blur's work space.
    u16* out = scope.output(width, height, 2 * ((image + 15) & ~(size_t)15));
    if (!out) return MP_OUTOFMEMORY;
    u16* plane = static_cast<u16*>(scope.extra());
    u16* work = plane + ((image + 15) & ~(size_t)15) / sizeof(u16);
    std::memset(plane, 0, image);

    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.geometrySlot = run.geometrySlot;
    c.curveSlot = run.curveSlot;
    MP_FrameReadCombo(params, run.comboSlot, &c.blendMode, &c.opacity);
    c.aux = plane;
    c.prepared = run.texture;
    c.f[0] = run.hueShift;
    c.f[1] = run.saturationShift;
    c.f[2] = run.intensity0;
    c.f[3] = run.gamma;
    MP_LightRectangle(run, c.i);
    c.i[4] = std::min(std::max(c.i[2], 0), height);
    c.i[5] = std::min(std::max(c.i[3], 0), height);
    c.i[6] = run.tw;
    c.i[7] = run.th;
    MP_JobContext = c;
    int rc = MP_FrameTablePass(MP_SplineGammaLUTSlot7Worker, params, MP_FrameTableJobs());
    if (rc == MP_SUCCESS && c.i[5] > c.i[4])
        rc = MP_FrameOnePass(run.placeWorker ? run.placeWorker : MP_PlaceTextureWorker, params, height);
    if (rc != MP_SUCCESS) return rc;
    MP_ReportKernelProgress(0.25f);

    const bool full = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
    const MP_TaskFunc worker =
        full ? (run.swapRegion ? MP_LightOverlayRegionWorker : MP_StructureLaserRegionWorker)
             : (run.maxMinPlain ? MP_StructureLaserWorker : MP_LightOverlayWorker);
    // Each pass prepares the regions again from the values taken before anything ran.
    auto pass = [&](const u16* from, float intensity, int blendMode, float opacity) {
        std::memcpy(params->p[run.geometrySlot], regions, sizeof(regions));
        int r = MP_PrepareGeometrySets(width, height, run.geometrySlot, params);
        if (r == MP_OUTOFMEMORY || r == MP_ABORTED) return r;
        c.source = from;
        c.destination = out;
        c.f[2] = intensity;
        c.blendMode = blendMode;
        c.opacity = opacity;
        MP_JobContext = c;
        return MP_FrameRowPasses(worker, params, height, 0);
    };
    rc = pass(src, run.intensity0, c.blendMode, c.opacity);
    if (rc != MP_SUCCESS) return rc;
    MP_ReportKernelProgress(0.5f);
    rc = MP_MT_BoxBlurRGB48Ex((int)run.blurRadius, run.blurIterations, width, height, plane, plane, 6, 6, work);
    if (rc != MP_SUCCESS) return MP_UI_GetAbort() ? MP_ABORTED : rc;
    MP_ReportKernelProgress(0.75f);
    // The blurred layer: the sharp result lit again, in place (a worker reads only its own pixel).
    rc = pass(out, run.intensity1, 0, run.opacity1);
    rc = MP_FrameFinish(rc, out, dst, width, height);
    if (rc == MP_SUCCESS) MP_FrameReportDone();
    return rc;
}
